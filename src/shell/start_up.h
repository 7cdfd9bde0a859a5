// What the program registers before it reads anything: the element kinds the scene-description
// reader re-creates (rig, scene objects, boat positionings) and the operation tables the sail's
// zones call (panels, layout scripts), the DXF writer of the 3D polyline lists, and the sail
// order-form list and measurement-sheet classes of projects. The program, batch mode and the
// tests call it first.
#pragma once

namespace tv {

// Registers into ElementKindRegistry::Current() and fills the operation tables. Calling it again
// registers the same again.
void register_program_services();

} // namespace tv
