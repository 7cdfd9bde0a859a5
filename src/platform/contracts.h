// Preconditions: what a header says its callers must never do. TV_EXPECTS(condition) checks one
// in builds with contracts on (the ci and dev presets, option TV_CONTRACTS): a breach is a fault
// of the calling code, so the program stops at once and names the place, rather than computing on
// from values that mean nothing. Without contracts the condition is not evaluated at all, so it
// must have no effect the program relies on.
//
// What comes from outside (files, user input, other programs) is never checked this way: that is
// a clear error the caller can handle, thrown as an exception.
#pragma once

namespace tv {

// Writes "<file>:<line>: precondition failed: <condition>" to standard error and aborts.
[[noreturn]] void contract_violation(const char* condition, const char* file, int line) noexcept;

} // namespace tv

#if defined(TV_CONTRACTS)
#define TV_EXPECTS(condition)                                                                                \
    ((condition) ? static_cast<void>(0) : ::tv::contract_violation(#condition, __FILE__, __LINE__))
#else
#define TV_EXPECTS(condition) static_cast<void>(sizeof(static_cast<bool>(condition)))
#endif
