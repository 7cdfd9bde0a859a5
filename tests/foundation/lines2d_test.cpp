/*
 * Checks 2D line helpers that describe a line by a point and a direction vector. Intersection is
 * run both through an output argument and as a return value, and parallel input must throw and
 * still zero that argument. Projection is pinned to its unnormalised formula, so the true foot of
 * the perpendicular needs a unit direction.
 */
#include "foundation/lines2d.h"

#include "support/float_matchers.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

using test::NearVec;

TEST(Lines2d, IntersectionOfCrossingLines) {
    struct Case {
        t_vect2 p1, d1, p2, d2, x;
    };
    // In the third row (1,1) + 1*(2,0) and (3,-4) + 10*(0,0.5) both give (3,1).
    const Case cases[] = {
        {{0, 0}, {1, 0}, {2, 5}, {0, 1}, {2, 0}},
        {{0, 0}, {1, 1}, {4, 0}, {-1, 1}, {2, 2}},
        {{1, 1}, {2, 0}, {3, -4}, {0, 0.5f}, {3, 1}}, // directions need not be unit
    };
    for (const Case& c : cases) {
        t_vect2 x{9, 9};
        line2d_intersection(c.p1, c.d1, c.p2, c.d2, x);
        EXPECT_THAT(x, NearVec(c.x, 1e-6));
        EXPECT_THAT(line2d_intersection(c.p1, c.d1, c.p2, c.d2), NearVec(c.x, 1e-6));
    }
}

TEST(Lines2d, ParallelLinesRaiseAndClearTheOutput) {
    struct Case {
        t_vect2 p1, d1, p2, d2;
    };
    const Case cases[] = {
        {{0, 0}, {1, 0}, {0, 1}, {1, 0}},  // parallel
        {{0, 0}, {1, 0}, {5, 0}, {-2, 0}}, // coincident, opposite directions
        {{0, 0}, {0, 0}, {1, 1}, {0, 1}},  // zero direction
    };
    for (const Case& c : cases) {
        // Starts away from zero, so the check after the catch proves that the output is cleared
        // although the call throws.
        t_vect2 x{7, 7};
        try {
            line2d_intersection(c.p1, c.d1, c.p2, c.d2, x);
            ADD_FAILURE() << "no exception";
        } catch (const Eintersection_droites_paralleles& e) {
            EXPECT_EQ(e.Message(), "droite : intersection de droites paralleles");
        }
        EXPECT_EQ(x, make_vect2(0, 0));
    }
}

// The result is P0 + D * dot(D, P - P0), without dividing by the squared length of D. For D =
// (2,0) and P - P0 = (3,5) the dot is 6, hence x = 1 + 6*2 = 13.
TEST(Lines2d, ProjectionUsesTheDirectionAsGiven) {
    const t_vect2 p0 = make_vect2(1, 1), p = make_vect2(4, 6);
    EXPECT_THAT(line2d_project_point(p0, make_vect2(1, 0), p), NearVec(make_vect2(4, 1), 1e-6));
    // A direction of length 2 lands four times as far from P0.
    EXPECT_THAT(line2d_project_point(p0, make_vect2(2, 0), p), NearVec(make_vect2(13, 1), 1e-6));
    // The same variable is input point and output, so the input must be read before the result is
    // stored.
    t_vect2 x = p;
    line2d_project_point(p0, make_vect2(0, 1), x, x);
    EXPECT_THAT(x, NearVec(make_vect2(1, 6), 1e-6));
}

TEST(Lines2d, PointAtAndDistances) {
    EXPECT_EQ(line2d_point_at(make_vect2(1, 2), make_vect2(3, -1), 2), make_vect2(7, 0));
    EXPECT_EQ(point2d_distance(make_vect2(1, 1), make_vect2(4, 5)), 5.0f);
    EXPECT_EQ(point2d_distance_sq(make_vect2(1, 1), make_vect2(4, 5)), 25.0f);
}

} // namespace
} // namespace tv
