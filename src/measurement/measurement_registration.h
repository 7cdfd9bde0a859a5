// What the measurement library installs before a project is read: the factory of the projects'
// sail order form lists, and the measurement-sheet classes the project re-creates by name.
// The program, batch mode and the tests call it at start-up.
#pragma once

namespace tv {

// Calling it again installs the same again.
void register_measurement_classes();

} // namespace tv
