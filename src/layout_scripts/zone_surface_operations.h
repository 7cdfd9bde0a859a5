// Zone operations around the sail surface that the string-sail layouts and the surface
// construction use, and the installation of the layout-script operations into the zone tree's
// slots.
#pragma once

namespace tv {

// Puts the layout-script operations into the zone tree's operation slots, keeping the slots
// other code filled. Called once at start-up, before any thread runs.
void register_layout_script_operations();

} // namespace tv
