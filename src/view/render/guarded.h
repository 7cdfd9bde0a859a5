// The one way the 3D view runs work that may throw where nothing may leave: a Qt handler, or one
// drawing call of a frame.
#pragma once

#include <functional>

namespace tv {

// Runs p_work and keeps a standard exception it raises from going further. When p_log, the failure
// is logged as "3D view: " + p_prefix + p_what + " failed: " and the exception's text. Returns
// whether p_work raised. Anything else thrown is no error this program raises: it passes on.
bool run_guarded(const char* p_prefix, const char* p_what, const std::function<void()>& p_work,
                 bool p_log = true);

} // namespace tv
