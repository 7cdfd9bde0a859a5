/*
 * Checks the signed double area of three 2D points and the two turn tests built on its sign, over
 * a table of cases and then with a NaN coordinate.
 */
#include "rig/records/orientation2d.h"

#include <gtest/gtest.h>

#include <limits>

namespace tv {
namespace {

TEST(Orientation2D, SidesOfADirectedLine) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        t_vect2 a, b, c;
        float area;
        bool ccw, cw;
    };
    const Case cases[] = {
        {{0, 0}, {1, 0}, {0, 1}, 1.0f, true, false},
        {{0, 0}, {0, 1}, {1, 0}, -1.0f, false, true},
        {{0, 0}, {1, 1}, {2, 2}, 0.0f, false, false},
        {{3, 4}, {3, 4}, {7, 1}, 0.0f, false, false},
        // Large coordinates: the products are formed in double, so the small area survives.
        {{1e4f, 1e4f}, {1e4f + 1, 1e4f}, {1e4f, 1e4f + 1}, 1.0f, true, false},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(SignedDoubleArea2D(k.a, k.b, k.c), k.area);
        EXPECT_EQ(IsCounterClockwise2D(k.a, k.b, k.c), k.ccw);
        EXPECT_EQ(IsClockwise2D(k.a, k.b, k.c), k.cw);
    }
    const t_vect2 broken{nan, 0};
    // A NaN makes both tests answer true, whereas collinear points make both answer false, so
    // neither function can replace the negation of the other.
    EXPECT_TRUE(IsCounterClockwise2D({0, 0}, {1, 0}, broken));
    EXPECT_TRUE(IsClockwise2D({0, 0}, {1, 0}, broken));
}

} // namespace
} // namespace tv
