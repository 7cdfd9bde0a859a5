// The progress callback of panel development: called after every developed strip with the
// development job as sender. The mesh to develop, the list of meshes and the cutting plan hold it
// and hand it on; none of them calls it.
#pragma once

#include <functional>

namespace tv {

class t_mizaplat;

using t_ProgressEvent = std::function<void(t_mizaplat& p_sender)>;

} // namespace tv
