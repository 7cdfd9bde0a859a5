/*
 * Checks rounding to 64-bit integers, number text and division by zero after the numeric
 * environment is set up, and the small vector builders. Tests that depend on that environment call
 * init_numeric_environment first.
 */
#include "foundation/numeric.h"
#include "foundation/types.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace tv {
namespace {

TEST(Round, HalvesGoToTheEvenNeighbour) {
    struct Case {
        double in;
        int64_t out;
    };
    // A tie goes to the even side, so 1.5 and 2.5 both give 2. The last input is exactly -2^63,
    // for which INT64_MIN is the true result.
    for (Case c : {Case{0.5, 0},
                   {1.5, 2},
                   {2.5, 2},
                   {3.5, 4},
                   {-2.5, -2},
                   {-0.5, 0},
                   {-1.5, -2},
                   {0.49999, 0},
                   {0.50001, 1},
                   {-3.7, -4},
                   {1e9 + 0.5, 1000000000},
                   {-9.2233720368547758e18, INT64_MIN}}) {
        EXPECT_EQ(Round(c.in), c.out) << c.in;
    }
}

TEST(Round, ValuesWithoutAnIntegerGiveTheIndefiniteValue) {
    // Callers cannot tell this result from a genuine -2^63.
    for (double v : {std::nan(""), std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity(), 1e19, -1e300})
        EXPECT_EQ(Round(v), INT64_MIN) << v;
}

TEST(NumericEnvironment, NumberTextIsLocaleFree) {
    init_numeric_environment();
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", 1234.5);
    EXPECT_STREQ(text, "1234.500000");
    char* end = nullptr;
    // Parsing must stop at the comma, leaving 1.0 and the end pointer on it.
    EXPECT_EQ(std::strtod("1,5", &end), 1.0);
    EXPECT_EQ(*end, ',');
}

TEST(NumericEnvironment, DivisionByZeroGivesInfinityAndNaNWithoutTrap) {
    init_numeric_environment();
    // volatile keeps the divisions at run time instead of letting the compiler fold them.
    volatile double zero = 0.0;
    EXPECT_TRUE(std::isnan(zero / zero));
    EXPECT_EQ(1.0 / zero, std::numeric_limits<double>::infinity());
    EXPECT_EQ(get_decimal_separator(), '.');
    EXPECT_EQ(get_thousand_separator(), '\0');
}

TEST(ValueTypes, BuildersKeepArgumentOrder) {
    t_vect3 v = make_vect3(1, 0, 0);
    EXPECT_EQ(v[0], 1.0f);
    EXPECT_EQ(v[1], 0.0f);
    EXPECT_EQ(v[2], 0.0f);
    t_vect4 q = make_vect4(1, 2, 3, 4);
    EXPECT_EQ(q[3], 4.0f);
    EXPECT_EQ(make_vect2(5, 6), (t_vect2{5, 6}));
    EXPECT_EQ(make_vect5(1, 2, 3, 4, 5), (t_vect5{1, 2, 3, 4, 5}));
}

} // namespace
} // namespace tv
