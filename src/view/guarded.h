// The one way the 3D view runs work that may throw where nothing may leave: a Qt handler, or one
// drawing call of a frame.
#pragma once

#include <functional>

namespace tv {

// Runs p_work and swallows what it raises. When p_log, a failure is logged as "3D view: " +
// p_prefix + p_what + " failed", followed by ": " and the exception's text when it has one.
// Returns whether p_work raised.
bool run_guarded(const char* p_prefix, const char* p_what, const std::function<void()>& p_work,
                 bool p_log = true);

} // namespace tv
