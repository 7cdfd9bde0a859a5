#include "foundation/planar_mapping.h"

#include "support/float_matchers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace tv {
namespace {

using test::NearVec;

constexpr float kPiPlanarMapping = std::numbers::pi_v<float>;

// An orthonormal frame tilted in space, to carry flat figures into 3D congruently.
struct Frame {
    t_vect3 O{1, -2, 3};
    t_vect3 e1{2.0f / 3, 1.0f / 3, 2.0f / 3};
    t_vect3 e2{-1.0f / 3, -2.0f / 3, 2.0f / 3};
    t_vect3 lift(t_vect2 p) const {
        return {O[0] + p[0] * e1[0] + p[1] * e2[0], O[1] + p[0] * e1[1] + p[1] * e2[1],
                O[2] + p[0] * e1[2] + p[1] * e2[2]};
    }
};

TEST(FlattenPointBySegment, AbscissaAndDistanceOnTheChosenSide) {
    const Frame f;
    const t_vect3 A3 = f.lift({0, 0}), B3 = f.lift({4, 0});
    // The flat image runs along y from (10, 10).
    const t_vect2 A2{10, 10}, B2{10, 20};

    t_vect2 X;
    float dist = -1;
    flatten_point_by_segment(A3, B3, f.lift({2.5f, 0}), A2, B2, false, X, dist);
    EXPECT_THAT(X, NearVec(t_vect2{10, 12.5f}, 1e-5));
    EXPECT_NEAR(dist, 0.0f, 1e-5);

    // A point 3 off the segment: right of A2->B2 is +x, left is -x, whichever side it came from.
    for (float side : {3.0f, -3.0f}) {
        flatten_point_by_segment(A3, B3, f.lift({1, side}), A2, B2, false, X, dist);
        EXPECT_THAT(X, NearVec(t_vect2{13, 11}, 1e-5));
        EXPECT_NEAR(dist, 3.0f, 1e-5);
        flatten_point_by_segment(A3, B3, f.lift({1, side}), A2, B2, true, X, dist);
        EXPECT_THAT(X, NearVec(t_vect2{7, 11}, 1e-5));
    }
}

TEST(FlattenPointByEdge, CongruentImageIsReproducedOnBothSides) {
    const Frame f;
    const t_vect2 A2{0, 0}, B2{5, 0}, C2{1, 3};
    const t_vect3 A3 = f.lift(A2), B3 = f.lift(B2), C3 = f.lift(C2);
    for (t_vect2 R : {t_vect2{2, 1}, t_vect2{4, 2}, t_vect2{-1, 0.5f}, t_vect2{2, -1.5f}, t_vect2{6, -3}}) {
        EXPECT_THAT(flatten_point_by_edge(A3, B3, C3, f.lift(R), A2, B2, C2), NearVec(R, 1e-5))
            << R[0] << "," << R[1];
        t_vect2 X;
        flatten_point_by_triangle(A3, B3, C3, f.lift(R), A2, B2, C2, X);
        EXPECT_THAT(X, NearVec(R, 1e-5)) << R[0] << "," << R[1];
    }
}

TEST(FlattenPointByEdge, FlatImageMayBeMirrored) {
    // The flat triangle has C on the other side of AB than the 3D one has in the frame: points
    // follow C's side.
    const Frame f;
    const t_vect3 A3 = f.lift({0, 0}), B3 = f.lift({5, 0}), C3 = f.lift({1, 3});
    const t_vect2 X = flatten_point_by_edge(A3, B3, C3, f.lift({2, 1}), {0, 0}, {5, 0}, {1, -3});
    EXPECT_THAT(X, NearVec(t_vect2{2, -1}, 1e-5));
    const t_vect2 Y = flatten_point_by_edge(A3, B3, C3, f.lift({2, -1}), {0, 0}, {5, 0}, {1, -3});
    EXPECT_THAT(Y, NearVec(t_vect2{2, 1}, 1e-5));
}

TEST(FlattenPointByTriangle, LongestEdgeIsTheBase) {
    // Flat images that are not congruent make the chosen base visible.
    const t_vect2 A2{0, 0}, B2{3, 0}, C2{0, 7};
    const t_vect3 R{0.3f, 0.2f, 0.4f};
    struct Case {
        const char* what;
        t_vect3 A3, B3, C3;
        int base; // 0: AB, 1: BC, 2: CA
    };
    const Case cases[] = {
        {"AB longest", {0, 0, 0}, {5, 0, 0}, {1, 1, 0}, 0},
        {"BC longest", {0, 0, 0}, {1, 0, 0}, {0, 5, 0}, 1},
        {"CA longest", {0, 0, 0}, {1, 1, 0}, {0, 5, 0}, 2},
        // |AB| = |BC| > |CA|: the tie falls to CA.
        {"AB and BC tied", {-1, 0, 0}, {0, 3, 0}, {1, 0, 0}, 2},
        {"AB and CA tied", {0, 0, 0}, {3, 4, 0}, {5, 0, 0}, 2},
    };
    for (const Case& c : cases) {
        const t_vect2 expected = c.base == 0   ? flatten_point_by_edge(c.A3, c.B3, c.C3, R, A2, B2, C2)
                                 : c.base == 1 ? flatten_point_by_edge(c.B3, c.C3, c.A3, R, B2, C2, A2)
                                               : flatten_point_by_edge(c.C3, c.A3, c.B3, R, C2, A2, B2);
        EXPECT_THAT(flatten_point_by_triangle(c.A3, c.B3, c.C3, R, A2, B2, C2), NearVec(expected, 0))
            << c.what;
    }
}

TEST(PlaneAngles, InTheXYPlaneTheyAreThe2DAngles) {
    const t_vect3 N{0, 0, 1}, X{1, 0, 0}, Y{0, 1, 0};
    // Heights are dropped by the projection.
    EXPECT_NEAR(plane_angle_at_vertex(N, X, Y, {1, 1, 5}, {2, 1, -3}, {1, 2, 9}), kPiPlanarMapping / 2, 1e-6);
    EXPECT_NEAR(plane_angle_at_vertex(N, X, Y, {1, 1, 0}, {1, 2, 0}, {2, 1, 0}), -kPiPlanarMapping / 2, 1e-6);
    EXPECT_NEAR(plane_angle_at_vertex(N, X, Y, {0, 0, 0}, {1, 0, 0}, {-1, 0, 0}), kPiPlanarMapping, 1e-6);
    EXPECT_NEAR(plane_angle_between_segments(N, X, Y, {0, 0, 1}, {1, 0, 2}, {5, 5, 3}, {6, 6, 0}),
                kPiPlanarMapping / 4, 1e-6);
    EXPECT_NEAR(plane_angle_between_points(N, X, Y, {0, 1, 7}, {1, 0, -7}), -kPiPlanarMapping / 2, 1e-6);
}

TEST(PlaneAngles, TiltedPlaneUsesItsOwnAxes) {
    // The plane x = 0 seen with X along y and Y along z.
    const t_vect3 N{1, 0, 0}, X{0, 1, 0}, Y{0, 0, 1};
    EXPECT_NEAR(plane_angle_between_points(N, X, Y, {4, 1, 0}, {-4, 0, 1}), kPiPlanarMapping / 2, 1e-6);
    EXPECT_NEAR(plane_angle_at_vertex(N, X, Y, {3, 0, 0}, {0, 0, 1}, {9, 1, 1}), -kPiPlanarMapping / 4, 1e-6);
}

TEST(BilinearMap, IdentityCentreAndExtrapolation) {
    const t_vect2 O{0, 0}, S{1, 1};
    for (t_vect2 P : {t_vect2{0.25f, 0.75f}, t_vect2{0, 0}, t_vect2{1, 1}, t_vect2{0.5f, 0.1f}})
        EXPECT_THAT(vect2_bilinear_map(P, O, S, {0, 0}, {1, 0}, {0, 1}, {1, 1}), NearVec(P, 1e-6));

    const t_vect2 Q00{1, 1}, Q10{5, 2}, Q01{0, 4}, Q11{6, 7};
    const t_vect2 centre = vect2_bilinear_map({12, 23}, {10, 20}, {4, 6}, Q00, Q10, Q01, Q11);
    EXPECT_THAT(centre, NearVec(t_vect2{3, 3.5f}, 1e-5));
    EXPECT_THAT(vect2_bilinear_map({14, 20}, {10, 20}, {4, 6}, Q00, Q10, Q01, Q11), NearVec(Q10, 1e-5));
    EXPECT_THAT(vect2_bilinear_map({10, 26}, {10, 20}, {4, 6}, Q00, Q10, Q01, Q11), NearVec(Q01, 1e-5));

    // Outside the rectangle the map goes on linearly along each edge.
    t_vect2 X;
    vect2_bilinear_map({18, 20}, {10, 20}, {4, 6}, Q00, Q10, Q01, Q11, X);
    EXPECT_THAT(X, NearVec(t_vect2{9, 3}, 1e-5));
}

TEST(OffsetPolylineVertex, MitredCornersAndEnds) {
    struct Case {
        const char* what;
        t_vect2 P, V, Q;
        bool left, first, last;
        float d;
        t_vect2 X;
    };
    const Case cases[] = {
        {"left turn, left side", {0, 0}, {1, 0}, {1, 1}, true, false, false, 0.1f, {0.9f, 0.1f}},
        {"left turn, right side", {0, 0}, {1, 0}, {1, 1}, false, false, false, 0.1f, {1.1f, -0.1f}},
        {"right turn, left side", {0, 0}, {1, 0}, {1, -1}, true, false, false, 0.1f, {1.1f, 0.1f}},
        {"straight on", {0, 0}, {1, 0}, {2, 0}, true, false, false, 0.5f, {1, 0.5f}},
        {"first vertex follows the next segment",
         {9, 9},
         {0, 0},
         {0, 2},
         true,
         true,
         false,
         0.1f,
         {-0.1f, 0}},
        {"last vertex follows the previous segment",
         {0, 0},
         {2, 0},
         {9, 9},
         false,
         false,
         true,
         0.1f,
         {2, -0.1f}},
        // Both flags: the first wins.
        {"first and last", {0, 0}, {2, 0}, {2, 3}, true, true, true, 1, {1, 0}},
    };
    for (const Case& c : cases) {
        t_vect2 X;
        vect2_offset_polyline_vertex(c.P, c.V, c.Q, c.left, c.first, c.last, c.d, X);
        EXPECT_THAT(X, NearVec(c.X, 1e-6)) << c.what;
    }
}

TEST(OffsetPolylineVertex, MitreLiesOnBothOffsetLines) {
    const t_vect2 P{0, 0}, V{3, 1}, Q{4, 5};
    const float d = 0.7f;
    for (bool left : {true, false}) {
        const t_vect2 X = vect2_offset_polyline_vertex(P, V, Q, left, false, false, d);
        // Signed distances from both segments' lines, positive on the left.
        const auto side = [](t_vect2 A, t_vect2 B, t_vect2 R) {
            const float dx = B[0] - A[0], dy = B[1] - A[1];
            return (dx * (R[1] - A[1]) - dy * (R[0] - A[0])) / std::hypot(dx, dy);
        };
        EXPECT_NEAR(side(P, V, X), left ? d : -d, 1e-5);
        EXPECT_NEAR(side(V, Q, X), left ? d : -d, 1e-5);
    }
}

TEST(OffsetPolylineVertex, ReversalStaysBesideTheVertex) {
    // The path comes back on itself: the offset follows the returning segment's normal.
    const t_vect2 X = vect2_offset_polyline_vertex({0, 0}, {2, 0}, {1, 0}, true, false, false, 0.1f);
    EXPECT_THAT(X, NearVec(t_vect2{2, -0.1f}, 1e-6));
    // Nearly back on itself as well.
    const t_vect2 Y = vect2_offset_polyline_vertex({0, 0}, {2, 0}, {1, 1e-4f}, true, false, false, 0.1f);
    EXPECT_LT(std::hypot(Y[0] - 2, Y[1]), 0.11f);
    // A sharp but real corner keeps its mitre.
    const t_vect2 Z = vect2_offset_polyline_vertex({0, 0}, {2, 0}, {1, 0.1f}, true, false, false, 0.1f);
    EXPECT_GT(std::hypot(Z[0] - 2, Z[1]), 1.0f);
}

} // namespace
} // namespace tv
