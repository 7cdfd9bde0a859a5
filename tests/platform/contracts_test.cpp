/*
 * Tests TV_EXPECTS in both builds: with TV_CONTRACTS a breach ends the program, without it the
 * condition isn't even evaluated.
 */
#include "platform/contracts.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

int halve_even(int n) {
    TV_EXPECTS(n % 2 == 0);
    return n / 2;
}

#if defined(TV_CONTRACTS)

TEST(Contracts, BreachStopsTheProgramAndNamesThePlace) {
    EXPECT_EQ(halve_even(4), 2);
    EXPECT_DEATH(halve_even(3), "contracts_test\\.cpp:[0-9]+: precondition failed: n % 2 == 0");
}

#else

TEST(Contracts, ConditionIsNotEvaluatedWhenOff) {
    int evaluated = 0;
    TV_EXPECTS(++evaluated > 0);
    EXPECT_EQ(evaluated, 0);
    // The odd argument goes through unchecked, and 3 / 2 truncates to 1.
    EXPECT_EQ(halve_even(3), 1);
}

#endif

} // namespace
} // namespace tv
