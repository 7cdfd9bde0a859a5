#include "foundation/triangle3d.h"

#include "support/float_matchers.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

using test::NearVec;

const t_vect3 kCornerA{0, 0, 0};
const t_vect3 kCornerB{1, 0, 0};
const t_vect3 kCornerC{0, 1, 0};

TEST(LineTriangle, CrossingsOnBothWindingsAndAlongTheWholeLine) {
    struct Case {
        t_vect3 P, D;
        bool clockwise; // the triangle given as A C B, so the determinant changes sign
        bool hit;
        t_vect3 X;
    };
    const Case cases[] = {
        {{0.25f, 0.25f, 1}, {0, 0, -1}, false, true, {0.25f, 0.25f, 0}},
        {{0.25f, 0.25f, 1}, {0, 0, -1}, true, true, {0.25f, 0.25f, 0}},
        // Behind the point: the line is unbounded.
        {{0.25f, 0.25f, -3}, {0, 0, -1}, false, true, {0.25f, 0.25f, 0}},
        // Exactly on a vertex and on the hypotenuse, for both windings.
        {{0, 0, 1}, {0, 0, 1}, false, true, {0, 0, 0}},
        {{0.5f, 0.5f, 1}, {0, 0, 1}, true, true, {0.5f, 0.5f, 0}},
        // Oblique.
        {{0, 0, 1}, {0.1961161f, 0.1961161f, -0.9607689f}, false, true, {0.2041241f, 0.2041241f, 0}},
        {{0.6f, 0.6f, 1}, {0, 0, -1}, false, false, {}},
        {{-0.01f, 0.5f, 1}, {0, 0, -1}, true, false, {}},
        // In the triangle's plane.
        {{-1, 0.2f, 0}, {1, 0, 0}, false, false, {}},
    };
    for (const Case& c : cases) {
        t_vect3 X{9, 9, 9};
        const bool hit = c.clockwise ? line_triangle_intersection(c.P, c.D, kCornerA, kCornerC, kCornerB, X)
                                     : line_triangle_intersection(c.P, c.D, kCornerA, kCornerB, kCornerC, X);
        EXPECT_EQ(hit, c.hit) << c.P[0] << " " << c.P[1] << " " << c.P[2];
        if (c.hit)
            EXPECT_THAT(X, NearVec(c.X, 1e-6));
        else
            EXPECT_THAT(X, NearVec(t_vect3{9, 9, 9}, 0.0));
    }
}

TEST(LineTriangle, DeterminantAtTheParallelLimitIsNoCrossing) {
    // det = |e1 x e2| * (D . n): with e1 x e2 = (0, 0, 1), the vertical component of the direction.
    const t_vect3 P{0.25f, 0.25f, 0};
    t_vect3 X{};
    EXPECT_FALSE(line_triangle_intersection(P, {1, 0, 0.99e-7f}, kCornerA, kCornerB, kCornerC, X));
    EXPECT_FALSE(line_triangle_intersection(P, {1, 0, -0.99e-7f}, kCornerA, kCornerB, kCornerC, X));
    EXPECT_TRUE(line_triangle_intersection(P, {1, 0, 1.2e-7f}, kCornerA, kCornerB, kCornerC, X));
}

TEST(SegmentTriangle, CountsOnlyCrossingsBetweenTheEnds) {
    EXPECT_TRUE(segment_triangle_crossing({0.2f, 0.2f, 1}, {0.2f, 0.2f, -1}, kCornerA, kCornerB, kCornerC));
    EXPECT_TRUE(segment_triangle_crossing({0.2f, 0.2f, 0}, {0.2f, 0.2f, -1}, kCornerA, kCornerB,
                                          kCornerC)); // end on it
    EXPECT_FALSE(segment_triangle_crossing({0.2f, 0.2f, 2}, {0.2f, 0.2f, 1}, kCornerA, kCornerB, kCornerC));
    EXPECT_FALSE(segment_triangle_crossing({0.2f, 0.2f, -1}, {0.2f, 0.2f, -2}, kCornerA, kCornerB, kCornerC));
}

TEST(TrianglesIntersect, CrossingTouchingAndApart) {
    t_vect3 lo{};
    t_vect3 hi{};
    triangle_bounds({1, -2, 3}, {-1, 5, 0}, {0, 0, 7}, lo, hi);
    EXPECT_THAT(lo, NearVec(t_vect3{-1, -2, 0}, 0.0));
    EXPECT_THAT(hi, NearVec(t_vect3{1, 5, 7}, 0.0));

    // A vertical triangle piercing the flat one.
    EXPECT_TRUE(triangles_intersect(kCornerA, kCornerB, kCornerC, {0.2f, 0.2f, -1}, {0.2f, 0.2f, 1},
                                    {0.3f, 0.1f, 1}));
    // Touching at a single vertex: the vertical triangle stands on the flat one's corner B.
    EXPECT_TRUE(triangles_intersect(kCornerA, kCornerB, kCornerC, {1, 0, 0}, {2, 0, 1}, {2, 1, 1}));
    // Boxes overlap, but the vertical triangle passes beside the hypotenuse.
    EXPECT_FALSE(triangles_intersect(kCornerA, kCornerB, kCornerC, {0.8f, 0.8f, -1}, {0.8f, 0.8f, 1},
                                     {0.9f, 0.7f, 1}));
    // Boxes apart on z only.
    EXPECT_FALSE(
        triangles_intersect(kCornerA, kCornerB, kCornerC, {0.2f, 0.2f, 1}, {0.3f, 0.2f, 2}, {0.2f, 0.3f, 2}));
}

} // namespace
} // namespace tv
