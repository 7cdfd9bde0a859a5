// The 3D mouse is reached through its service (spacenavd); the service's client header brings the
// X11 macros, so it stays out of every source that sees Qt.
#pragma once

namespace tv {

// True when the 3D mouse service accepts a connection; the connection is closed at once.
bool mouse_service_answers();

} // namespace tv
