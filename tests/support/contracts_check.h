// Tests that breach a stated precondition on purpose (death tests): only a build with contracts on
// (TV_CONTRACTS) checks preconditions and stops at a breach; in another build the breach would run
// on into undefined behaviour, so the test skips and says why. The first statement of such a test.
#pragma once

#include <gtest/gtest.h>

#if defined(TV_CONTRACTS)
#define TV_SKIP_UNLESS_CONTRACTS() static_cast<void>(0)
#else
#define TV_SKIP_UNLESS_CONTRACTS()                                                                           \
    GTEST_SKIP() << "preconditions are not checked in this build (configure with -DTV_CONTRACTS=ON)"
#endif
