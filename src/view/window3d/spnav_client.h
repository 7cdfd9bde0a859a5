// The connection to the 3D mouse service (spacenavd) through its client library. The library's
// header brings the X11 macros, so it stays out of every source that sees Qt: this header is free
// of it.
#pragma once

namespace tv {

// One motion report of the 3D mouse: the cap's push (x, y, z) and turn (rx, ry, rz), in the
// device's units.
struct SpnavMotion {
    int x = 0;
    int y = 0;
    int z = 0;
    int rx = 0;
    int ry = 0;
    int rz = 0;
};

// Opens the connection; false when no service answers. One connection per process.
bool spnav_client_open();
void spnav_client_close();
// The connection's descriptor, readable when reports wait; -1 without a connection.
int spnav_client_fd();
// The next waiting motion report, skipping the others (buttons, devices); false when none waits.
bool spnav_client_next_motion(SpnavMotion& pv_motion);

} // namespace tv
