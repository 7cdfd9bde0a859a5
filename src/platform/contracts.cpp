#include "platform/contracts.h"

#include <cstdio>
#include <cstdlib>

namespace tv {

void contract_violation(const char* condition, const char* file, int line) noexcept {
    // No notifier here: the program is in a state its own code did not foresee, and the message
    // is for whoever reads the log of the crash.
    std::fprintf(stderr, "%s:%d: precondition failed: %s\n", file, line, condition);
    std::fflush(stderr);
    std::abort();
}

} // namespace tv
