// The folder in which scene objects let helper programs (the triangulator) work.
#pragma once

#include <string>

namespace tv {

// The path settings' temporary folder; without one (no settings loaded), the program's temporary
// folder in the user's cache, made for the user alone when missing.
std::string scene_objects_work_folder();

} // namespace tv
