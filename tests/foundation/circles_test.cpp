/*
 * Checks helpers for arcs, circles, spheres, ellipses and triangles against figures that can be
 * worked out by hand. Several tests run a table of named cases through one function and print the
 * case name on failure. Output variables are often filled with sentinels before a call, so a
 * result that was not written shows up, and a miss that must leave the outputs alone is checked by
 * comparing with the same sentinels. Tolerances cover float rounding, while exact comparisons mark
 * degenerate inputs with a fixed answer. The tests share constants and two pure helpers, so they
 * do not depend on their order.
 */
#include "foundation/circles.h"

#include "support/float_matchers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace tv {
namespace {

using test::NearVec;

// The sentinels must stay far from every result expected below, otherwise an output that was never
// written could pass for a computed one.
constexpr t_vect2 kSentinel2{-777.0f, 555.0f};
constexpr t_vect3 kSentinel3{-777.0f, 555.0f, 333.0f};
constexpr float kSentinelF = -999.0f;
const float kSqrt3 = std::sqrt(3.0f);
constexpr float kPi = std::numbers::pi_v<float>;

float dist(t_vect2 a, t_vect2 b) {
    return std::hypot(a[0] - b[0], a[1] - b[1]);
}
// Gives twice the signed area of the triangle a, b, c, positive when c lies left of the direction
// a to b. For (0,0), (1,0), (0,1) it is 1 * 1 - 0 * 0 = 1.
float cross(t_vect2 a, t_vect2 b, t_vect2 c) {
    return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
}

TEST(ArcPoint, SideOfTheCentreAndDirectionOfTravel) {
    const t_vect2 P{0, 0}, Q{2, 0};
    struct Case {
        const char* what;
        float r;
        bool ccw;
        t_vect2 centre;
        bool above; // the arc's inner points lie above the chord
        bool turnsLeft;
    };
    // The chord is 2 long and |r| is 2, so the centre sits sqrt(4 - 1) = sqrt 3 from the midpoint
    // (1, 0). The sign of r picks the side: positive puts the centre right of P to Q, negative
    // left. The direction of travel then decides between the 60 degree and the 300 degree arc.
    const Case cases[] = {
        {"r > 0, clockwise: short arc above", 2, false, {1, -kSqrt3}, true, false},
        {"r > 0, counter-clockwise: long arc below", 2, true, {1, -kSqrt3}, false, true},
        {"r < 0, counter-clockwise: short arc below", -2, true, {1, kSqrt3}, false, true},
        {"r < 0, clockwise: long arc above", -2, false, {1, kSqrt3}, true, false},
    };
    const int n = 4;
    for (const Case& c : cases) {
        EXPECT_THAT(arc_point(P, Q, n, c.r, 0, c.ccw), NearVec(P, 1e-6)) << c.what;
        EXPECT_THAT(arc_point(P, Q, n, c.r, n, c.ccw), NearVec(Q, 1e-5)) << c.what;
        // Starting at P makes the first turn run from P to the first inner point. The sign test
        // needs steps below 180 degrees; the long arc has 300 / 4 = 75.
        t_vect2 prev = P;
        for (int i = 1; i < n; ++i) {
            // Inner points go through the overload that writes into a reference, the end points
            // above through the one that returns the point, so both are covered.
            t_vect2 X;
            arc_point(P, Q, n, c.r, i, c.ccw, X);
            EXPECT_NEAR(dist(X, c.centre), 2.0f, 1e-5) << c.what << " i=" << i;
            // The chord lies on the x axis, so the sign of y alone tells the side. The end points
            // are left out of the loop because their y is about 0.
            EXPECT_EQ(X[1] > 0, c.above) << c.what << " i=" << i;
            // Travel about the centre: positive cross product is a counter-clockwise step.
            EXPECT_EQ(cross(c.centre, prev, X) > 0, c.turnsLeft) << c.what << " i=" << i;
            prev = X;
        }
    }
}

TEST(ArcPoint, EvenlySpacedInAngle) {
    // Quarter of the long arc: 300 degrees in four steps of 75 around (1, -sqrt 3).
    const t_vect2 C{1, -kSqrt3};
    // Seen from C, the start lies at 120 degrees, so the first counter-clockwise step should land
    // at 195.
    const t_vect2 X = arc_point({0, 0}, {2, 0}, 4, 2, 1, true);
    const float start = std::atan2(0 - C[1], 0 - C[0]);
    const float got = std::atan2(X[1] - C[1], X[0] - C[0]);
    // atan2 reports 195 degrees as -165, which makes the plain difference -285. The remainder
    // folds it back to 75; without it the wrap at 180 degrees would fail the test.
    EXPECT_NEAR(std::remainder(got - start, 2 * kPi), 75 * kPi / 180, 1e-5);
}

TEST(ArcPoint, HalfCirclesTraceTheWholeCircle) {
    // A radius equal to (or below) half the chord puts the centre on the midpoint.
    for (float r : {1.0f, 0.5f}) {
        // Half the chord is 1, so r = 0.5 cannot reach both ends. The points are still expected at
        // distance 1 from M, which means the radius is in effect raised to half the chord.
        const t_vect2 P{0, 0}, Q{2, 0}, M{1, 0};
        const int n = 5;
        bool sawAbove = false, sawBelow = false;
        for (int i = 0; i <= n; ++i) {
            const t_vect2 X = arc_point(P, Q, n, r, i, true);
            const t_vect2 Y = arc_point(Q, P, n, r, i, true);
            EXPECT_NEAR(dist(X, M), 1.0f, 1e-5);
            EXPECT_NEAR(dist(Y, M), 1.0f, 1e-5);
            if (i > 0 && i < n) {
                // Counter-clockwise from P to Q goes below the chord, back from Q to P above.
                EXPECT_LT(X[1], 0.0f);
                EXPECT_GT(Y[1], 0.0f);
                sawBelow = true;
                sawAbove = true;
            }
        }
        EXPECT_TRUE(sawAbove && sawBelow);
        EXPECT_THAT(arc_point(P, Q, n, r, n, true), NearVec(Q, 1e-5));
        EXPECT_THAT(arc_point(Q, P, n, r, n, true), NearVec(P, 1e-5));
        // Clockwise takes the other half.
        EXPECT_GT(arc_point(P, Q, n, r, 2, false)[1], 0.0f);
    }
}

// A chord of length 0 gives no direction in which to place a centre. Each step must then return
// the start point exactly, hence the tolerance of 0, even though the radius is 1.5.
TEST(ArcPoint, CoincidentEndsGiveTheStart) {
    for (int i = 0; i <= 3; ++i)
        EXPECT_THAT(arc_point({3, 4}, {3, 4}, 3, 1.5f, i, true), NearVec(t_vect2{3, 4}, 0));
}

TEST(CircleThroughThreePoints, SlopeCases) {
    struct Case {
        const char* what;
        t_vect2 A, B, C, centre;
        float radius;
    };
    // In the first two cases the right angle makes the hypotenuse a diameter, so the centre is its
    // midpoint (1, 1) and the radius sqrt 2. In the general case the points all lie 5 from the
    // origin, as 3 * 3 + 4 * 4 = 25. A horizontal chord has a vertical bisector, which has no
    // finite slope.
    const Case cases[] = {
        {"AB horizontal", {0, 0}, {2, 0}, {0, 2}, {1, 1}, std::sqrt(2.0f)},
        {"BC horizontal", {0, 2}, {0, 0}, {2, 0}, {1, 1}, std::sqrt(2.0f)},
        {"general", {5, 0}, {0, 5}, {-3, -4}, {0, 0}, 5},
    };
    for (const Case& c : cases) {
        // Set anew for each case, so that the result of the previous case cannot stand in for a
        // missing one.
        t_vect2 centre = kSentinel2;
        float radius = kSentinelF;
        circle_through_three_points(c.A, c.B, c.C, centre, radius);
        EXPECT_THAT(centre, NearVec(c.centre, 1e-5)) << c.what;
        EXPECT_NEAR(radius, c.radius, 1e-5) << c.what;
    }
}

// Three points on one horizontal line have no common circle. The centre passed in is kept, and the
// radius becomes its distance to the first point: from (0, 3) to (4, 0) is 5, whereas the other
// two points would give sqrt 10 and sqrt 13.
TEST(CircleThroughThreePoints, BothChordsHorizontalKeepTheCallersCentre) {
    t_vect2 centre{0, 3};
    float radius = kSentinelF;
    circle_through_three_points({4, 0}, {1, 0}, {2, 0}, centre, radius);
    EXPECT_THAT(centre, NearVec(t_vect2{0, 3}, 0));
    EXPECT_NEAR(radius, 5.0f, 1e-6);
}

// No expected centres are tabulated; the result is tested by its properties instead: equal
// distance to the three points, and a unit normal at right angles to the radii. Either sign of the
// normal passes.
TEST(CircleThroughThreePoints3D, CentreRadiusAndNormal) {
    struct Case {
        const char* what;
        t_vect3 A, B, C;
    };
    const Case cases[] = {
        {"in the plane z = 2", {1, 0, 2}, {0, 1, 2}, {-1, 0, 2}},
        {"tilted", {0, 0, 0}, {1, 1, 1}, {2, 1, 1}},
        {"general", {3, -1, 2}, {0, 4, 1}, {-2, 0, 5}},
    };
    for (const Case& c : cases) {
        t_vect3 centre = kSentinel3, normal = kSentinel3;
        float radius = kSentinelF;
        EXPECT_EQ(vect3_circle_through_three_points(c.A, c.B, c.C, centre, radius, normal), 0) << c.what;
        for (t_vect3 V : {c.A, c.B, c.C}) {
            const float d = std::hypot(V[0] - centre[0], V[1] - centre[1], V[2] - centre[2]);
            // The tolerance grows with the radius because float error does. In the tilted case the
            // radius is 1.5, so 3e-5 is allowed.
            EXPECT_NEAR(d, radius, 2e-5 * std::max(1.0f, radius)) << c.what;
            // The normal is perpendicular to every radius.
            const float dot = (V[0] - centre[0]) * normal[0] + (V[1] - centre[1]) * normal[1] +
                              (V[2] - centre[2]) * normal[2];
            EXPECT_NEAR(dot, 0.0f, 1e-4) << c.what;
        }
        EXPECT_NEAR(std::hypot(normal[0], normal[1], normal[2]), 1.0f, 1e-6) << c.what;
    }
}

TEST(EllipsePointAtAngle, AxesAndDegenerateRadii) {
    EXPECT_THAT(ellipse_point_at_angle(3, 2, 0), NearVec(t_vect2{3, 0}, 1e-6));
    EXPECT_THAT(ellipse_point_at_angle(3, 2, kPi / 2), NearVec(t_vect2{0, 2}, 1e-6));
    EXPECT_THAT(ellipse_point_at_angle(3, 2, kPi), NearVec(t_vect2{-3, 0}, 1e-6));
    // The angle is the polar direction of the point, not the ellipse parameter. Taking 0.7 as the
    // parameter would give (3 cos 0.7, 2 sin 0.7), whose direction is only about 0.51.
    const t_vect2 X = ellipse_point_at_angle(3, 2, 0.7f);
    EXPECT_NEAR(X[0] * X[0] / 9 + X[1] * X[1] / 4, 1.0f, 1e-6);
    EXPECT_NEAR(std::atan2(X[1], X[0]), 0.7f, 1e-6);
    t_vect2 Y;
    // With one radius 0 the point is still expected at the distance of the other radius, so the
    // result does not collapse to the origin.
    ellipse_point_at_angle(0, 2, kPi / 4, Y);
    EXPECT_NEAR(dist(Y, {0, 0}), 2.0f, 1e-6);
    ellipse_point_at_angle(3, 0, kPi / 4, Y);
    EXPECT_NEAR(dist(Y, {0, 0}), 3.0f, 1e-6);
}

TEST(LineCircleIntersection, ThroughTheCentreTangentAndBeside) {
    t_vect2 X1 = kSentinel2, X2 = kSentinel2;
    EXPECT_TRUE(vect2_line_circle_intersection({1, 1}, {-5, 1}, {2, 0}, 2, X1, X2));
    // The direction (2, 0) is not a unit vector. From (-5, 1) it reaches x = -1 at parameter 2 and
    // x = 3 at parameter 4, which fixes the order of the outputs.
    EXPECT_THAT(X1, NearVec(t_vect2{-1, 1}, 1e-6));
    EXPECT_THAT(X2, NearVec(t_vect2{3, 1}, 1e-6));
    // Reversed direction: the smaller parameter comes first again.
    EXPECT_TRUE(vect2_line_circle_intersection({1, 1}, {-5, 1}, {-1, 0}, 2, X1, X2));
    // Along (-1, 0), x = 3 lies at parameter -8 and x = -1 at -4. Points behind the starting point
    // count too: the line is unbounded both ways.
    EXPECT_THAT(X1, NearVec(t_vect2{3, 1}, 1e-6));
    EXPECT_THAT(X2, NearVec(t_vect2{-1, 1}, 1e-6));

    // The line y = 2 touches the circle of radius 2. Touching counts as a hit, and both outputs
    // receive the same point.
    EXPECT_TRUE(vect2_line_circle_intersection({0, 0}, {-5, 2}, {1, 0}, 2, X1, X2));
    EXPECT_THAT(X1, NearVec(t_vect2{0, 2}, 1e-6));
    EXPECT_THAT(X2, NearVec(t_vect2{0, 2}, 1e-6));

    // The calls above have overwritten both points, so the sentinels are needed again before the
    // miss.
    X1 = X2 = kSentinel2;
    EXPECT_FALSE(vect2_line_circle_intersection({0, 0}, {-5, 2.5f}, {1, 0}, 2, X1, X2));
    EXPECT_EQ(X1, kSentinel2);
    EXPECT_EQ(X2, kSentinel2);
}

TEST(CircleTouchesSegment, Cases) {
    struct Case {
        const char* what;
        t_vect2 C, A, B;
        float r, margin;
        bool touches;
    };
    // The margin shortens the reach: 2 - 0.6 = 1.4 is less than the distance 1.5, so that case
    // does not touch. Beyond the end of the segment the distance to the end point (10, 0) decides:
    // sqrt 2 from (11, 1) is within 2, sqrt 10 from (13, 1) is not.
    const Case cases[] = {
        {"foot inside, close", {5, 1}, {0, 0}, {10, 0}, 2, 0, true},
        {"foot inside, too far", {5, 3}, {0, 0}, {10, 0}, 2, 0, false},
        {"margin pushes it out", {5, 1.5f}, {0, 0}, {10, 0}, 2, 0.6f, false},
        {"foot beyond, end within reach", {11, 1}, {0, 0}, {10, 0}, 2, 0, true},
        {"foot beyond, end out of reach", {13, 1}, {0, 0}, {10, 0}, 2, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vect2_circle_touches_segment(c.C, c.A, c.B, c.r, c.margin), c.touches) << c.what;
}

TEST(CircleCircleIntersection, LeftPointFirstApartAndNested) {
    t_vect2 X1 = kSentinel2, X2 = kSentinel2;
    EXPECT_EQ(vect2_circle_circle_intersection({0, 0}, {2, 0}, 2, 2, X1, X2), 1);
    EXPECT_THAT(X1, NearVec(t_vect2{1, kSqrt3}, 1e-6));
    EXPECT_THAT(X2, NearVec(t_vect2{1, -kSqrt3}, 1e-6));

    // Unequal radii: 3-4-5 triangle.
    EXPECT_EQ(vect2_circle_circle_intersection({0, 0}, {0, 5}, 3, 4, X1, X2), 1);
    // Both distances are checked on the same point, since one alone would hold anywhere on one of
    // the circles.
    EXPECT_NEAR(dist(X1, {0, 0}), 3, 1e-5);
    EXPECT_NEAR(dist(X1, {0, 5}), 4, 1e-5);
    EXPECT_LT(X1[0], 0.0f); // left of the upward direction P->Q
    EXPECT_GT(X2[0], 0.0f);

    X1 = X2 = kSentinel2;
    EXPECT_EQ(vect2_circle_circle_intersection({0, 0}, {3, 0}, 1, 1, X1, X2), 0);
    EXPECT_EQ(X1, kSentinel2);
    EXPECT_EQ(X2, kSentinel2);

    // The circle of radius 1 lies wholly inside the one of radius 5, yet the return value is 1
    // with both outputs equal. Only circles too far apart give 0 here, so a caller cannot take 1
    // as proof of two distinct crossings.
    EXPECT_EQ(vect2_circle_circle_intersection({0, 0}, {1, 0}, 5, 1, X1, X2), 1);
    EXPECT_EQ(X1, X2);
}

TEST(SphereSphereIntersection, CircleOfTwoSpheres) {
    t_vect3 centre = kSentinel3, axis = kSentinel3;
    float radius = kSentinelF;
    EXPECT_TRUE(vect3_sphere_sphere_intersection({0, 0, 0}, {0, 0, 1}, 1, 1, centre, radius, axis));
    EXPECT_NEAR(radius, kSqrt3 / 2, 1e-6);
    EXPECT_THAT(centre, NearVec(t_vect3{0, 0, 0.5f}, 1e-6));
    EXPECT_THAT(axis, NearVec(t_vect3{0, 0, 1}, 1e-6));

    // 3-4-5: the circle lies 1.8 from the first centre whichever sphere is larger.
    for (bool swap : {false, true}) {
        const float r1 = swap ? 4.0f : 3.0f, r2 = swap ? 3.0f : 4.0f;
        EXPECT_TRUE(vect3_sphere_sphere_intersection({0, 0, 0}, {5, 0, 0}, r1, r2, centre, radius, axis));
        // The centres and a point of the circle form a right triangle, so the radius is 3 * 4 / 5
        // = 2.4. The centre lies r1 * r1 / 5 along the axis: 9 / 5 = 1.8, or 16 / 5 = 3.2 once the
        // first sphere is the larger.
        EXPECT_NEAR(radius, 2.4f, 1e-5);
        EXPECT_THAT(centre, NearVec(t_vect3{swap ? 3.2f : 1.8f, 0, 0}, 1e-5));
    }

    centre = axis = kSentinel3;
    radius = kSentinelF;
    EXPECT_FALSE(vect3_sphere_sphere_intersection({0, 0, 0}, {0, 3, 0}, 1, 1, centre, radius, axis));
    EXPECT_EQ(centre, kSentinel3);
    EXPECT_EQ(axis, kSentinel3);
    EXPECT_EQ(radius, kSentinelF);
}

TEST(CirclePlaneIntersection, CrossingAndBeside) {
    // Unit circle around (0, 0, 1) in the plane z = 1, against the plane x = 0.5.
    t_vect3 X1 = kSentinel3, X2 = kSentinel3;
    // The plane is given by a point and a normal. Its y and z of 7 have no effect because the
    // normal is (1, 0, 0). At x = 0.5 the unit circle has y = +-sqrt(1 - 0.25).
    EXPECT_TRUE(vect3_circle_plane_intersection({0, 0, 1}, {0, 0, 1}, {0.5f, 7, 7}, 1, {1, 0, 0}, X1, X2));
    EXPECT_NEAR(X1[0], 0.5f, 1e-6);
    EXPECT_NEAR(X2[0], 0.5f, 1e-6);
    EXPECT_NEAR(X1[2], 1.0f, 1e-6);
    EXPECT_NEAR(X2[2], 1.0f, 1e-6);
    // Which of the two points comes first is left open: the size of y is checked here, and the
    // next line requires opposite signs.
    EXPECT_NEAR(std::fabs(X1[1]), kSqrt3 / 2, 1e-6);
    EXPECT_NEAR(X1[1], -X2[1], 1e-6);

    X1 = X2 = kSentinel3;
    EXPECT_FALSE(vect3_circle_plane_intersection({0, 0, 1}, {0, 0, 1}, {1.5f, 0, 0}, 1, {1, 0, 0}, X1, X2));
    EXPECT_EQ(X1, kSentinel3);
    EXPECT_EQ(X2, kSentinel3);
}

TEST(TriangleFromSides, AreasHeightsAndApex) {
    // Half the perimeter is 6, and sqrt(6 * 3 * 2 * 1) = 6. For sides 1, 1, 3 the product under
    // the root is negative, and the answer must be 0 rather than NaN.
    EXPECT_NEAR(heron_area(3, 4, 5), 6.0f, 1e-6);
    EXPECT_EQ(heron_area(1, 1, 3), 0.0f);
    EXPECT_EQ(heron_area(1, 1, 2), 0.0f);
    EXPECT_NEAR(vect2_triangle_area({0, 0}, {4, 0}, {0, 3}), 6.0f, 1e-6);
    EXPECT_NEAR(vect3_triangle_area({0, 0, 1}, {0, 4, 1}, {3, 0, 1}), 6.0f, 1e-6);

    // The last argument is the base: twice the area over the base is 12 / 5 = 2.4. A base of 0
    // gives 0 instead of a division by zero.
    EXPECT_NEAR(triangle_height_from_sides(3, 4, 5, 5), 2.4f, 1e-6);
    EXPECT_EQ(triangle_height_from_sides(3, 4, 5, 0), 0.0f);

    float h = kSentinelF, foot = kSentinelF, rest = kSentinelF;
    triangle_apex_from_sides(4, 3, 3, h, foot, rest);
    EXPECT_NEAR(foot, 2.0f, 1e-6);
    EXPECT_NEAR(rest, 2.0f, 1e-6);
    EXPECT_NEAR(h, std::sqrt(5.0f), 1e-6);
    // A base of 0 must overwrite the three outputs with 0; values from the call above may not
    // survive.
    triangle_apex_from_sides(0, 3, 3, h, foot, rest);
    EXPECT_EQ(h, 0.0f);
    EXPECT_EQ(foot, 0.0f);
    EXPECT_EQ(rest, 0.0f);

    // The first argument is the known leg, the second the hypotenuse. A leg as long as the
    // hypotenuse or longer gives 0, not the root of a negative number.
    EXPECT_EQ(other_leg_length(5, 3), 0.0f);
    EXPECT_EQ(other_leg_length(3, 3), 0.0f);
    EXPECT_NEAR(other_leg_length(3, 5), 4.0f, 1e-6);
}

TEST(TriangleSolveSas, ThirdSideAndAngles) {
    float a1 = kSentinelF, a2 = kSentinelF;
    EXPECT_NEAR(triangle_solve_sas(1, 1, kPi / 2, a1, a2), std::sqrt(2.0f), 1e-6);
    EXPECT_NEAR(a1, kPi / 4, 1e-6);
    EXPECT_NEAR(a2, kPi / 4, 1e-6);

    // 3-4-5 with the right angle at the origin.
    EXPECT_NEAR(triangle_solve_sas(4, 3, kPi / 2, a1, a2), 5.0f, 1e-5);
    // The first angle lies opposite the second side, about 36.9 degrees here, and the second
    // opposite the first side, about 53.1. The equal sides above could not reveal a swap.
    EXPECT_NEAR(a1, std::atan2(3.0f, 4.0f), 1e-6);
    EXPECT_NEAR(a2, std::atan2(4.0f, 3.0f), 1e-6);
}

TEST(PointInTriangle, InsideEdgesOrientationAndDistance) {
    const t_vect2 A{0, 0}, B{4, 0}, C{0, 4};
    struct Case {
        const char* what;
        t_vect2 P;
        bool inside;
        float dist_sq;
    };
    // Distances are squared and run to the nearest edge or vertex. From (5, 5) to the edge x + y =
    // 4 it is 6 / sqrt 2, squared 18; from (-3, -4) to the vertex (0, 0) it is 5, squared 25.
    const Case cases[] = {
        {"inside", {1, 1}, true, 1},
        {"on a vertex", {4, 0}, true, 0},
        {"on an edge", {2, 2}, true, 0},
        {"outside", {5, 5}, false, 18},
        {"outside beyond a vertex", {-3, -4}, false, 25},
    };
    for (const Case& c : cases) {
        // Swapping B and C reverses the orientation, which may change neither the verdict nor the
        // distance.
        for (bool reversed : {false, true}) {
            float d = kSentinelF;
            const bool inside = reversed ? vect2_point_in_triangle(c.P, A, C, B, false, true, d)
                                         : vect2_point_in_triangle(c.P, A, B, C, false, true, d);
            EXPECT_EQ(inside, c.inside) << c.what << (reversed ? " reversed" : "");
            EXPECT_NEAR(d, c.dist_sq, 1e-5) << c.what;
        }
    }
}

TEST(PointInTriangle, DistanceOnlyWhenAskedAndDegenerateEdges) {
    float d = kSentinelF;
    // The first flag skips the distance for a point inside, and the second asks for a distance at
    // all. In both calls that skip it, d must keep its sentinel.
    EXPECT_TRUE(vect2_point_in_triangle({1, 1}, {0, 0}, {4, 0}, {0, 4}, true, true, d));
    EXPECT_EQ(d, kSentinelF);
    EXPECT_FALSE(vect2_point_in_triangle({5, 5}, {0, 0}, {4, 0}, {0, 4}, true, false, d));
    EXPECT_EQ(d, kSentinelF);
    // Outside and skip_if_inside: the distance is still wanted.
    EXPECT_FALSE(vect2_point_in_triangle({5, 0}, {0, 0}, {4, 0}, {0, 4}, true, true, d));
    EXPECT_NEAR(d, 1.0f, 1e-6);

    // Two corners coincide, so the triangle has no area. The point is reported outside although it
    // sits on a corner.
    EXPECT_FALSE(vect2_point_in_triangle({0, 0}, {0, 0}, {0, 0}, {0, 4}, false, false, d));
}

} // namespace
} // namespace tv
