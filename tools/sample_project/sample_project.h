// The sample boat the program opens when it is given no project: a sloop whose rig is made of
// the program's own element kinds (deck anchors, a mast and a boom, a pair of spreaders,
// shrouds, forestay and backstay, the mast support and one chord positioning per sail) and two
// sails assembled from their skeletons, a mainsail and a genoa. It is written by the project's
// own writer, so the file is the same wherever it is made.
#pragma once

#include <memory>
#include <string>

namespace tv {

class t_TarvanoViewerProject;

inline constexpr const char* kSampleProjectComment = "Sample boat: a mainsail and a genoa";

// The sample project in memory, its sails fitted onto the rig. The element kinds and operation
// tables of the program must be registered first.
std::unique_ptr<t_TarvanoViewerProject> make_sample_project();

// Writes the sample project file (atomically).
void write_sample_project(const std::string& p_fileName);

} // namespace tv
