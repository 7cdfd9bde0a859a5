/*
 * Uses a trial connection as the test; only a successful one needs closing.
 */
#include "shell/mouse_service.h"

#include <spnav.h>

namespace tv {

bool mouse_service_answers() {
    if (spnav_open() != 0)
        return false;
    spnav_close();
    return true;
}

} // namespace tv
