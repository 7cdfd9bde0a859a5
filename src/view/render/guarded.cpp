/*
 * Turns a std::exception from the given work into the result true and, when asked, a log line;
 * normal completion gives false.
 */
#include "view/render/guarded.h"

#include "platform/notifier.h"

#include <exception>
#include <string>

namespace tv {

bool run_guarded(const char* p_prefix, const char* p_what, const std::function<void()>& p_work, bool p_log) {
    try {
        p_work();
        return false;
    } catch (const std::exception& e) {
        if (p_log)
            Log(std::string("3D view: ") + p_prefix + p_what + " failed: " + e.what());
    }
    return true;
}

} // namespace tv
