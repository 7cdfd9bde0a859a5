#include "foundation/triangle3d.h"

#include "foundation/vect_math.h"

#include "support/float_matchers.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <random>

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

// A box of triangles may be passed over only when the line test rejects every triangle in it. That
// test reaches furthest outside a triangle for a line almost in its plane, the determinant just
// above the parallel limit, where the edge tolerance is about 1 % of the edges; a sliver stretches
// that reach along its long side. Lines aimed at the corners of the reach, for slivers and plain
// triangles from 1 mm to 10 cm, are accepted outside the triangle's own box and must meet the box.
TEST(LineTriangleBox, PassesOverOnlyWhatTheLineTestRejects) {
    using V = std::array<double, 3>;
    auto add = [](V a, V b, double k) { return V{a[0] + k * b[0], a[1] + k * b[1], a[2] + k * b[2]}; };
    auto cross = [](V a, V b) {
        return V{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    };
    auto norm = [](V a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); };
    auto unit = [&](V a) { return add({0, 0, 0}, a, 1.0 / norm(a)); };
    auto f = [](V a) { return t_vect3{float(a[0]), float(a[1]), float(a[2])}; };
    auto d = [](t_vect3 a) { return V{a[0], a[1], a[2]}; };
    std::mt19937 rng(211);
    std::uniform_real_distribution<double> u01(0, 1);
    auto random_unit = [&]() { return unit({u01(rng) - 0.5, u01(rng) - 0.5, u01(rng) - 0.5}); };
    int32_t hits = 0;
    int32_t outsideTheBox = 0;
    for (int32_t q = 0; q < 30000; ++q) {
        const t_vect3 A = f({2 * u01(rng) - 1, 2 * u01(rng) - 1, 2 * u01(rng) - 1});
        const V a1 = random_unit();
        const V a2 = unit(cross(a1, random_unit()));
        const double len = std::pow(10.0, -3 + 2 * u01(rng));
        const double angle = 0.3 + 2.5 * u01(rng);
        const V e2 = q % 2 == 0 ? add(add({0, 0, 0}, a1, -len * (0.5 + u01(rng))), a2, 0.01 * len)
                                : add(add({0, 0, 0}, a1, len * std::cos(angle)), a2, len * std::sin(angle));
        const t_vect3 B = f(add(d(A), a1, len));
        const t_vect3 C = f(add(d(A), e2, 1.0));
        // The edges and normal as the line test sees them.
        const V E1 = d(vect3_sub(A, B));
        const V E2 = d(vect3_sub(A, C));
        const V n = cross(E1, E2);
        const double det = 1e-7 * (1.0 + 0.3 * u01(rng));
        const double phi = 6.3 * u01(rng);
        const t_vect3 D =
            f(add(add(add({0, 0, 0}, a1, std::cos(phi)), a2, std::sin(phi)), n, det / (norm(n) * norm(n))));
        // A corner of the reach, a little inside or outside it.
        const double eps = 1e-9 / det * (0.9 + 0.2 * u01(rng));
        const double corners[3][2] = {{-eps, -eps}, {1.0, -eps}, {-eps, 1.0 + eps}};
        const double* bc = corners[q % 3];
        const V Y = add(add(d(A), E1, bc[0]), E2, bc[1]);
        const t_vect3 P = f(add(Y, d(D), len * (2 * u01(rng) - 1)));
        t_vect3 X{};
        if (!line_triangle_intersection(P, D, A, B, C, X))
            continue;
        ++hits;
        t_vect3 lo{};
        t_vect3 hi{};
        triangle_bounds(A, B, C, lo, hi);
        bool outside = false;
        for (size_t i = 0; i < 3; ++i)
            outside = outside || X[i] < lo[i] || X[i] > hi[i];
        outsideTheBox += outside ? 1 : 0;
        const float edgeL1 = (hi[0] - lo[0]) + (hi[1] - lo[1]) + (hi[2] - lo[2]);
        ASSERT_TRUE(line_may_meet_triangles_in_box(P, D, lo, hi, edgeL1)) << "line " << q;
    }
    EXPECT_GT(hits, 5000);
    EXPECT_GT(outsideTheBox, 3000);
}

TEST(LineTriangleBox, LinesBesideTheBoxAndValuesWithoutABound) {
    const t_vect3 lo{0, 0, 0};
    const t_vect3 hi{1, 1, 0};
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Through the box, beside it by a tenth of the side, and parallel to its plane above it.
    EXPECT_TRUE(line_may_meet_triangles_in_box({0.5f, 0.5f, 1}, {0, 0, 1}, lo, hi, 2));
    EXPECT_TRUE(line_may_meet_triangles_in_box({1.01f, 0.5f, 1}, {0, 0, 1}, lo, hi, 2));
    EXPECT_FALSE(line_may_meet_triangles_in_box({1.1f, 0.5f, 1}, {0, 0, 1}, lo, hi, 2));
    EXPECT_FALSE(line_may_meet_triangles_in_box({-1, -1, 1}, {1, 1, 1}, lo, hi, 2));
    EXPECT_FALSE(line_may_meet_triangles_in_box({0.5f, 0.5f, 0.1f}, {1, 0, 0}, lo, hi, 2));
    // Nothing can be proven: the triangles are tried.
    EXPECT_TRUE(line_may_meet_triangles_in_box({nan, 0.5f, 1}, {0, 0, 1}, lo, hi, 2));
    EXPECT_TRUE(line_may_meet_triangles_in_box({5, 5, 1}, {0, nan, 1}, lo, hi, 2));
    EXPECT_TRUE(line_may_meet_triangles_in_box({5, 5, 1}, {0, 0, 1}, lo, hi, inf));
    EXPECT_TRUE(line_may_meet_triangles_in_box({5, 5, 1}, {0, 0, 1}, lo, {inf, 1, 0}, 2));
}

} // namespace
} // namespace tv
