#include "curves/triangle_tools.h"

#include "support/float_matchers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace tv {
namespace {

using test::NearVec;

constexpr float kPiTriangleTools = std::numbers::pi_v<float>;

// A frame in the plane z = 0: x along +y (A -> B), y along -x (towards C), n along +z.
const t_vect3 kA{0, 0, 0}, kB{0, 10, 0}, kC{-4, 2, 0};
const t_vect3 kX{0, 1, 0}, kY{-1, 0, 0}, kN{0, 0, 1};

t_vect3 at(t_vect3 base, t_vect3 dir, float k) {
    return {base[0] + k * dir[0], base[1] + k * dir[1], base[2] + k * dir[2]};
}

TEST(TriangleFrameAngles, PointsOnTheFrameAxes) {
    struct Case {
        const char* what;
        t_vect3 P;
        float inPlane, axis;
    };
    const Case cases[] = {
        {"along y", at(kB, kY, 3), 0, 0},
        {"along n", at(kB, kN, 3), 0, kPiTriangleTools / 2},
        {"against n", at(kB, kN, -3), 0, -kPiTriangleTools / 2},
        {"along x, in the plane", at(at(kB, kY, 2), kX, 2), -kPiTriangleTools / 4, 0},
        {"away from AB, below the foot", at(at(kB, kY, 2), kX, -2), kPiTriangleTools / 4, 0},
    };
    for (const Case& c : cases) {
        float inPlane = -99, axis = -99;
        TriangleFrameAnglesOfPoint(kA, kB, kC, kB, c.P, inPlane, axis);
        EXPECT_NEAR(inPlane, c.inPlane, 1e-5) << c.what;
        EXPECT_NEAR(axis, c.axis, 1e-5) << c.what;
    }
    // The other orientation of the same corners turns the normal over.
    float inPlane, axis;
    TriangleFrameAnglesOfPoint(kA, kB, {4, 2, 0}, kB, at(kB, kN, 3), inPlane, axis);
    EXPECT_NEAR(axis, -kPiTriangleTools / 2, 1e-5);
}

TEST(TriangleFramePointFromAngles, ModesTurnAboutTheRightAxes) {
    const float d = 2;
    t_vect3 P;
    // No angles: the start point B + d*y in every mode.
    for (int32_t mode : {0, 1, 2, 7}) {
        TriangleFramePointFromAngles(kA, kB, kC, d, 0, 0, mode, P);
        EXPECT_THAT(P, NearVec(at(kB, kY, d), 1e-6)) << mode;
    }
    // alpha turns counter-clockwise about n in mode 1, clockwise in modes 2 and 0.
    TriangleFramePointFromAngles(kA, kB, kC, d, kPiTriangleTools / 2, 0, 1, P);
    EXPECT_THAT(P, NearVec(at(kB, kX, -d), 1e-5));
    TriangleFramePointFromAngles(kA, kB, kC, d, kPiTriangleTools / 2, 0, 2, P);
    EXPECT_THAT(P, NearVec(at(kB, kX, d), 1e-5));
    TriangleFramePointFromAngles(kA, kB, kC, d, kPiTriangleTools / 2, 0, 0, P);
    EXPECT_THAT(P, NearVec(at(kB, kX, d), 1e-5));
    // beta turns about x in modes 1 and 2: from y towards n.
    TriangleFramePointFromAngles(kA, kB, kC, d, 0, kPiTriangleTools / 2, 1, P);
    EXPECT_THAT(P, NearVec(at(kB, kN, d), 1e-5));
    // In mode 0 beta lifts the turned radius straight out of the plane.
    TriangleFramePointFromAngles(kA, kB, kC, d, kPiTriangleTools / 2, kPiTriangleTools / 2, 0, P);
    EXPECT_THAT(P, NearVec(at(kB, kN, d), 1e-5));
    TriangleFramePointFromAngles(kA, kB, kC, d, kPiTriangleTools / 2, kPiTriangleTools / 2, 1, P);
    EXPECT_THAT(P, NearVec(at(kB, kX, -d), 1e-5));
}

TEST(TriangleFramePointFromAngles, Mode0KeepsTheRadiusDirectionAndTilt) {
    // A general frame in space.
    const t_vect3 A{1, 2, 0}, B{2, 5, 6}, C{-3, 4, 2};
    const float d = 3, alpha = 0.6f, beta = 0.4f;
    t_vect3 P, flat;
    TriangleFramePointFromAngles(A, B, C, d, alpha, beta, 0, P);
    TriangleFramePointFromAngles(A, B, C, d, alpha, 0, 0, flat);
    const t_vect3 v{P[0] - B[0], P[1] - B[1], P[2] - B[2]};
    const t_vect3 w{flat[0] - B[0], flat[1] - B[1], flat[2] - B[2]};
    EXPECT_NEAR(std::hypot(v[0], v[1], v[2]), d, 1e-5);
    // The angle between the lifted and the flat radius is beta.
    const float cosang = (v[0] * w[0] + v[1] * w[1] + v[2] * w[2]) / (d * d);
    EXPECT_NEAR(std::acos(cosang), beta, 1e-4);
}

TEST(TriangleAnglesFromModes, AnglesComeBack) {
    const t_vect3 A{1, 2, 0}, B{2, 5, 6}, C{-3, 4, 2};
    struct Case {
        float alpha, beta;
    };
    for (Case c : {Case{0.3f, 0}, Case{-1.2f, 0}, Case{0.7f, 0.5f}, Case{-0.2f, -1.1f}}) {
        float inPlane = -99, axis = -99;
        TriangleAnglesFromMode2(A, B, C, 2.5f, c.alpha, c.beta, inPlane, axis);
        EXPECT_NEAR(inPlane, -c.alpha, 1e-4) << c.alpha << " " << c.beta;
        EXPECT_NEAR(axis, c.beta, 1e-4) << c.alpha << " " << c.beta;
    }
    // Beyond a quarter turn the point crosses AB: the axis angle becomes a half turn.
    float inPlane, axis;
    TriangleAnglesFromMode2(kA, kB, kC, 2, 2.0f, 0, inPlane, axis);
    EXPECT_NEAR(std::fabs(axis), kPiTriangleTools, 1e-4);

    // Mode 0 without tilt matches mode 2; with tilt alone the axis angle is the tilt.
    TriangleAnglesFromMode0(A, B, C, 2.5f, 0.3f, 0, inPlane, axis);
    EXPECT_NEAR(inPlane, -0.3f, 1e-4);
    EXPECT_NEAR(axis, 0.0f, 1e-4);
    TriangleAnglesFromMode0(A, B, C, 2.5f, 0, 0.8f, inPlane, axis);
    EXPECT_NEAR(inPlane, 0.0f, 1e-4);
    EXPECT_NEAR(axis, 0.8f, 1e-4);
}

TEST(TriangleIsParallelogram, Shapes) {
    struct Case {
        const char* what;
        t_triangle t;
        bool result;
    };
    const Case cases[] = {
        {"rectangle", {{0, 0, 0}, {0, 10, 0}, {4, 0, 0}, {4, 10, 0}}, true},
        {"rectangle, corne moved 0.01 along the head line",
         {{0, 0, 0}, {0, 10, 0}, {4, 0, 0}, {4.01f, 10, 0}},
         false},
        {"rectangle, corne moved within the tolerance",
         {{0, 0, 0}, {0, 10, 0}, {4, 0, 0}, {4.002f, 10, 0}},
         true},
        {"symmetric trapezoid", {{0, 0, 0}, {1, 10, 0}, {6, 0, 0}, {5, 10, 0}}, true},
        {"sheared parallelogram", {{0, 0, 0}, {2, 10, 0}, {4, 0, 0}, {6, 10, 0}}, false},
        {"leg too long", {{0, 0, 0}, {0, 10, 0}, {4, 0, 0}, {4, 10.01f, 0}}, false},
        // The top tilted by two degrees, the legs still equal.
        {"top not parallel", {{0, 0, 0}, {0, 10, 0}, {4, 0, 0}, {3.99756f, 10, 0.1396f}}, false},
        {"rectangle standing in space", {{1, 1, 1}, {1, 1, 11}, {1, 5, 1}, {1, 5, 11}}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TriangleIsParallelogram(c.t), c.result) << c.what;
}

TEST(TrianglesEqualTol, CornerByCorner) {
    const t_triangle a{{0, 0, 0}, {0, 10, 0}, {4, 0, 0}, {4, 10, 0}};
    EXPECT_TRUE(TrianglesEqualTol(a, a, 0));
    t_triangle b = a;
    b.corne[2] = 1e-6f;
    EXPECT_FALSE(TrianglesEqualTol(a, b, 0));
    EXPECT_TRUE(TrianglesEqualTol(a, b, 1e-5f));
    // Each corner is compared with its own counterpart.
    for (int k = 0; k < 4; ++k) {
        t_triangle c = a;
        t_vect3* corners[] = {&c.amure, &c.drisse, &c.ecoute, &c.corne};
        (*corners[k])[0] += 0.5f;
        EXPECT_FALSE(TrianglesEqualTol(a, c, 0.4f)) << k;
        EXPECT_TRUE(TrianglesEqualTol(a, c, 0.5f)) << k;
    }
}

} // namespace
} // namespace tv
