/*
 * Wraps the spnav library's calls so that callers see only plain integers, booleans and
 * SpnavMotion.
 */
#include "view/window3d/spnav_client.h"

#include <spnav.h>

namespace tv {

bool spnav_client_open() {
    return spnav_open() == 0;
}

void spnav_client_close() {
    spnav_close();
}

int spnav_client_fd() {
    return spnav_fd();
}

bool spnav_client_next_motion(SpnavMotion& pv_motion) {
    spnav_event event{};
    // Events of other types are taken off the queue and dropped; without a motion report pv_motion
    // stays unchanged.
    while (spnav_poll_event(&event) != 0) {
        if (event.type != SPNAV_EVENT_MOTION)
            continue;
        pv_motion = {event.motion.x,  event.motion.y,  event.motion.z,
                     event.motion.rx, event.motion.ry, event.motion.rz};
        return true;
    }
    return false;
}

} // namespace tv
