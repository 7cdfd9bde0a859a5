/*
 * Checks the plane and space intersection, closest point and clipping routines on small figures
 * whose answers can be worked out by hand. Outputs are usually filled with sentinels before a
 * call, which tells a routine that wrote nothing from one that wrote a wrong value. That matters
 * because the routines differ when they find no answer: some leave the outputs alone, some write
 * zeros, and some deliver the computed point together with false. Results are compared within a
 * tolerance, untouched outputs exactly.
 */
#include "foundation/intersections.h"

#include "foundation/listes.h"
#include "support/float_matchers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tv {
namespace {

using test::NearVec;

// Values an output keeps when a routine must not write it.
constexpr t_vect2 kSentinel2Intersections{-777.0f, 555.0f};
constexpr t_vect3 kSentinel3Intersections{-777.0f, 555.0f, 333.0f};
// Lies far from the parameters that occur in these tests, so it cannot be mistaken for a computed
// s or t.
constexpr float kSentinelFIntersections = -999.0f;

// The line is P + s * W and the segment A + t * (B - A). Only t decides the code; s may be
// negative, as the line has no ends.
TEST(LineSegmentIntersection, CodesFollowTheSegmentParameter) {
    struct Case {
        const char* what;
        t_vect2 P, A, B, W;
        int32_t code;
        t_vect2 X;
        float t;
    };
    // In the first row P = (1, -1) reaches y = 0 at s = 1, and x = 1 is half of the segment, so t
    // = 0.5. In the tolerance row t = 2.00001 / 2 = 1.000005 still counts as within, and both t
    // and X are delivered without being pulled back to B.
    const Case cases[] = {
        {"through the middle", {1, -1}, {0, 0}, {2, 0}, {0, 1}, kLineSegWithin, {1, 0}, 0.5f},
        {"through end B", {2, 5}, {0, 0}, {2, 0}, {0, -1}, kLineSegWithin, {2, 0}, 1.0f},
        {"through end A", {0, 5}, {0, 0}, {2, 0}, {0, -1}, kLineSegWithin, {0, 0}, 0.0f},
        {"just beyond B within tolerance",
         {2.00001f, 3},
         {0, 0},
         {2, 0},
         {0, 1},
         kLineSegWithin,
         {2.00001f, 0},
         1.000005f},
        {"beyond B", {3, 3}, {0, 0}, {2, 0}, {0, 1}, kLineSegBeyondB, {3, 0}, 1.5f},
        {"before A", {-1, 3}, {0, 0}, {2, 0}, {0, 1}, kLineSegBeforeA, {-1, 0}, -0.5f},
    };
    for (const Case& c : cases) {
        t_vect2 X = kSentinel2Intersections;
        float s = kSentinelFIntersections, t = kSentinelFIntersections;
        EXPECT_EQ(vect2_line_segment_intersection(c.P, c.A, c.B, c.W, X, s, t), c.code) << c.what;
        EXPECT_THAT(X, NearVec(c.X, 1e-6)) << c.what;
        EXPECT_NEAR(t, c.t, 1e-6) << c.what;
        // Rebuilds the point from s, which checks that output without a column of its own. In the
        // row beyond B, P = (3, 3) and W = (0, 1) need s = -3.
        EXPECT_THAT(X, NearVec(t_vect2{c.P[0] + s * c.W[0], c.P[1] + s * c.W[1]}, 1e-6)) << c.what;
    }
}

// The line runs along y = 1 and the segment along y = 0. No parameter exists, so the three outputs
// must stay exactly as they were.
TEST(LineSegmentIntersection, ParallelLeavesOutputsUntouched) {
    t_vect2 X = kSentinel2Intersections;
    float s = kSentinelFIntersections, t = kSentinelFIntersections;
    EXPECT_EQ(vect2_line_segment_intersection({0, 1}, {0, 0}, {2, 0}, {-3, 0}, X, s, t), kLineSegParallel);
    EXPECT_EQ(X, kSentinel2Intersections);
    EXPECT_EQ(s, kSentinelFIntersections);
    EXPECT_EQ(t, kSentinelFIntersections);
}

// Each segment is a start point and a vector, not two end points: P to P + D and Q to Q + E.
TEST(SegmentVectorsIntersection, CrossingTouchingAndMissing) {
    struct Case {
        const char* what;
        t_vect2 P, D, Q, E;
        bool hit;
        t_vect2 X;
    };
    // Collinear segments hit when a start point is shared or when one's end is the other's start.
    // Two far ends that coincide do not count: 0 + 1 and 2 - 1 both arrive at (1, 0), yet the
    // answer is false.
    const Case cases[] = {
        {"crossing", {0, 0}, {2, 2}, {0, 2}, {2, -2}, true, {1, 1}},
        {"meeting at an end point", {0, 0}, {2, 0}, {2, -1}, {0, 2}, true, {2, 0}},
        {"collinear, end to start", {0, 0}, {1, 0}, {1, 0}, {1, 0}, true, {1, 0}},
        {"collinear, same start", {0, 0}, {1, 0}, {0, 0}, {-1, 0}, true, {0, 0}},
        {"collinear, start on the other's end", {1, 0}, {1, 0}, {0, 0}, {1, 0}, true, {1, 0}},
        {"collinear, only the far ends shared",
         {0, 0},
         {1, 0},
         {2, 0},
         {-1, 0},
         false,
         kSentinel2Intersections},
        {"collinear, apart", {0, 0}, {1, 0}, {3, 0}, {1, 0}, false, kSentinel2Intersections},
        {"lines cross beyond the first", {0, 0}, {1, 0}, {2, -1}, {0, 2}, false, kSentinel2Intersections},
        {"lines cross before the second", {0, 0}, {4, 0}, {2, 1}, {0, 2}, false, kSentinel2Intersections},
    };
    for (const Case& c : cases) {
        t_vect2 X = kSentinel2Intersections;
        EXPECT_EQ(vect2_segment_vectors_intersection(c.P, c.D, c.Q, c.E, X), c.hit) << c.what;
        // On a miss the expected value is the sentinel, so this line also proves that nothing was
        // written.
        EXPECT_THAT(X, NearVec(c.X, 1e-6)) << c.what;
    }
}

// The inputs are again points and vectors, but the parameters may take any value.
TEST(LineVectorsIntersection, IgnoresRangesButRefusesEqualDirections) {
    t_vect2 X = kSentinel2Intersections;
    // The second line reaches y = 0 at parameter 2 and the first reaches x = 5 at parameter 5,
    // both past the ends of their vectors.
    EXPECT_TRUE(vect2_line_vectors_intersection({0, 0}, {1, 0}, {5, -1}, {0, 0.5f}, X));
    EXPECT_THAT(X, NearVec(t_vect2{5, 0}, 1e-6));

    // The directions differ by only 0.000001 and are taken as equal, so the call refuses although
    // both lines start at the same point.
    X = kSentinel2Intersections;
    EXPECT_FALSE(vect2_line_vectors_intersection({0, 0}, {1, 0}, {0, 0}, {1.000001f, 0}, X));
    EXPECT_EQ(X, kSentinel2Intersections);

    // Opposite directions are parallel but not equal: touching ends still count.
    EXPECT_TRUE(vect2_line_vectors_intersection({0, 0}, {1, 0}, {0, 0}, {-1, 0}, X));
    EXPECT_THAT(X, NearVec(t_vect2{0, 0}, 0));
}

// Here the four points are end points. One table serves both routines: the lines column ignores
// the ends of the segments, the segments column demands that the point lies on both.
TEST(SlopeFormIntersections, LinesAndSegmentsTable) {
    struct Case {
        const char* what;
        t_vect2 A1, A2, B1, B2;
        bool lines;
        bool segments;
        t_vect2 X;
    };
    // For two pieces of one sloped line the point is the middle of the inner two ends: overlap
    // from (2, 2) to (4, 4) gives (3, 3), and the gap from (1, 1) to (3, 3) gives (2, 2). Pieces
    // that only touch are no segment hit. Verticals are handled apart: there touching pieces fail
    // even the lines test and give (0, 0), while an overlap from y = 2 to y = 4 gives y = 3.
    const Case cases[] = {
        {"crossing", {0, 0}, {2, 2}, {0, 2}, {2, 0}, true, true, {1, 1}},
        {"crossing at an end point", {0, 0}, {2, 2}, {2, 2}, {4, 0}, true, true, {2, 2}},
        {"crossing outside the segments", {0, 0}, {1, 1}, {3, 0}, {4, -1}, true, false, {1.5f, 1.5f}},
        {"A sloped, B vertical", {0, 0}, {4, 2}, {2, -1}, {2, 5}, true, true, {2, 1}},
        {"A sloped, B vertical but too short", {0, 0}, {4, 2}, {2, 3}, {2, 5}, true, false, {2, 1}},
        {"A vertical, B sloped", {1, -5}, {1, 5}, {0, 0}, {2, 2}, true, true, {1, 1}},
        {"the same line, overlapping", {0, 0}, {4, 4}, {2, 2}, {6, 6}, true, true, {3, 3}},
        {"the same line, apart", {0, 0}, {1, 1}, {3, 3}, {4, 4}, true, false, {2, 2}},
        {"the same line, touching only", {0, 0}, {1, 1}, {1, 1}, {2, 2}, true, false, {1, 1}},
        {"distinct parallels", {0, 0}, {1, 1}, {0, 1}, {1, 2}, false, false, {0, 0}},
        {"the same vertical, overlapping", {1, 0}, {1, 4}, {1, 2}, {1, 8}, true, true, {1, 3}},
        {"the same vertical, touching only", {1, 0}, {1, 4}, {1, 4}, {1, 8}, false, false, {0, 0}},
        {"distinct verticals", {1, 0}, {1, 4}, {2, 0}, {2, 4}, false, false, {0, 0}},
    };
    for (const Case& c : cases) {
        t_vect2 X = kSentinel2Intersections;
        EXPECT_EQ(vect2_lines_intersection(c.A1, c.A2, c.B1, c.B2, X), c.lines) << c.what;
        // A refusal writes (0, 0) here instead of leaving the output alone, so the sentinel must
        // be gone in either case.
        EXPECT_THAT(X, NearVec(c.lines ? c.X : t_vect2{0, 0}, 1e-5)) << c.what;
        // A fresh sentinel keeps the result of the first call from passing as that of the second.
        t_vect2 Y = kSentinel2Intersections;
        EXPECT_EQ(vect2_segments_intersection(c.A1, c.A2, c.B1, c.B2, Y), c.segments) << c.what;
        // The computed point is delivered even when a range test fails.
        EXPECT_THAT(Y, NearVec(c.X, 1e-5)) << c.what;
    }
}

TEST(ClosestPointOnSegment2D, FootEndsTiesAndDegenerate) {
    struct Case {
        const char* what;
        t_vect2 P, A, B, X;
    };
    // A foot outside the segment is replaced by the nearer end. In the last row 1 + 1e-11f rounds
    // to 1 in a float, so both ends are equal and the answer is that point, with no division by a
    // zero length.
    const Case cases[] = {
        {"foot inside", {1, 3}, {0, 0}, {4, 0}, {1, 0}},
        {"foot on an end", {4, 3}, {0, 0}, {4, 0}, {4, 0}},
        {"beyond B", {6, 1}, {0, 0}, {4, 0}, {4, 0}},
        {"before A", {-2, 1}, {0, 0}, {4, 0}, {0, 0}},
        {"degenerate", {3, 3}, {1, 1}, {1 + 1e-11f, 1}, {1, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_THAT(vect2_closest_point_on_segment(c.P, c.A, c.B), NearVec(c.X, 1e-6)) << c.what;
        // The expected squared distance follows from the expected point. Beyond B it is 2 * 2 + 1
        // * 1 = 5, from (6, 1) to (4, 0).
        const float dx = c.P[0] - c.X[0], dy = c.P[1] - c.X[1];
        EXPECT_NEAR(vect2_distance_sq_to_segment(c.P, c.A, c.B), dx * dx + dy * dy, 1e-4) << c.what;
    }
}

// Takes the position of a point along a plane segment and returns the point at the same fraction
// of a space segment.
TEST(Segment2ToSegment3Point, CarriesTheParameter) {
    const t_vect3 A3{0, 0, 0}, B3{4, 8, 12};
    // The plane segment runs from x = 1 down to x = 0, so 0.25 lies at (0.25 - 1) / (0 - 1) =
    // 0.75, and 0.75 of (4, 8, 12) is (3, 6, 9). In the next call y has the larger extent, so the
    // fraction is 1 / 4 and the stray x = 100 has no effect.
    EXPECT_THAT(segment2_to_segment3_point({1, 0}, {0, 0}, {0.25f, 0}, A3, B3),
                NearVec(t_vect3{3, 6, 9}, 1e-6));
    // The larger extent decides: here y.
    EXPECT_THAT(segment2_to_segment3_point({0, 0}, {1, 4}, {100, 1}, A3, B3),
                NearVec(t_vect3{1, 2, 3}, 1e-6));
    // A plane segment of no length has no fraction to carry. The overload with an output argument
    // then writes A3, so the sentinel does not survive.
    t_vect3 X = kSentinel3Intersections;
    segment2_to_segment3_point({2, 2}, {2, 2}, {7, 7}, A3, B3, X);
    EXPECT_THAT(X, NearVec(A3, 0));
}

TEST(Clipping, OutcodesAndInsideTest) {
    const t_vect2 Min{0, 0}, Max{10, 5};
    // The sides are bits: 1 for left, 2 for right, 4 for below and 8 for above. A corner region
    // joins two of them, as in 1 + 8 = 9 for (-1, 6). Points on the border, such as (10, 5), count
    // as inside and give 0.
    EXPECT_EQ(clip_outcode(Min, Max, 0, 0), 0);
    EXPECT_EQ(clip_outcode(Min, Max, 10, 5), 0);
    EXPECT_EQ(clip_outcode(Min, Max, -1, 2), 1);
    EXPECT_EQ(clip_outcode(Min, Max, 11, 2), 2);
    EXPECT_EQ(clip_outcode(Min, Max, 5, -1), 4);
    EXPECT_EQ(clip_outcode(Min, Max, 5, 6), 8);
    EXPECT_EQ(clip_outcode(Min, Max, -1, 6), 9);
    EXPECT_TRUE(vect2_in_rect({10, 2}, Min, Max));
    EXPECT_FALSE(vect2_in_rect({10.001f, 2}, Min, Max));
}

// The end points are changed in place, while in0 and in1 report whether each end was inside before
// clipping.
TEST(Clipping, SegmentsAgainstTheRectangle) {
    const t_vect2 Min{0, 0}, Max{10, 10};
    struct Case {
        const char* what;
        t_vect2 P0, P1;
        float margin;
        bool visible, in0, in1;
        t_vect2 Q0, Q1;
    };
    // The margin pulls a clipped end inwards, 10 - 0.5 = 9.5, and leaves an unclipped end alone.
    // It acts after the crossing is found: the last diagonal meets y = 10 at x = 10, and only y
    // then drops to 9.9. In the corner row the first end meets x = 0 at y = 10 and moves to (1,
    // 10); the new line meets y = 10 at x = 1, and the margin takes that end to (1, 9).
    const Case cases[] = {
        {"wholly inside", {1, 1}, {9, 9}, 0, true, true, true, {1, 1}, {9, 9}},
        {"wholly left", {-5, 1}, {-1, 9}, 0, false, false, false, {-5, 1}, {-1, 9}},
        {"crossing the right side", {5, 5}, {15, 5}, 0, true, true, false, {5, 5}, {10, 5}},
        {"crossing the right side with a margin",
         {5, 5},
         {15, 5},
         0.5f,
         true,
         true,
         false,
         {5, 5},
         {9.5f, 5}},
        {"negative margin counts as none", {5, 5}, {15, 5}, -0.5f, true, true, false, {5, 5}, {10, 5}},
        {"across, both ends clipped", {-10, 5}, {20, 5}, 0, true, false, false, {0, 5}, {10, 5}},
        // The margin moves the first end off the line, and the second is clipped on the new line.
        {"through a corner region", {-5, 5}, {5, 15}, 1, true, false, false, {1, 10}, {1, 9}},
        {"diagonal across the top", {5, 5}, {15, 15}, 0.1f, true, true, false, {5, 5}, {10, 9.9f}},
    };
    for (const Case& c : cases) {
        t_vect2 P0 = c.P0, P1 = c.P1;
        // The flags start as the opposite of the expected values, so a flag that is not written
        // fails the row.
        bool in0 = !c.in0, in1 = !c.in1;
        EXPECT_EQ(clip_segment_to_rect(P0, P1, Min, Max, c.margin, in0, in1), c.visible) << c.what;
        EXPECT_EQ(in0, c.in0) << c.what;
        EXPECT_EQ(in1, c.in1) << c.what;
        // For an invisible segment the contents of the end points are not part of the contract
        // tested here.
        if (c.visible) {
            EXPECT_THAT(P0, NearVec(c.Q0, 1e-5)) << c.what;
            EXPECT_THAT(P1, NearVec(c.Q1, 1e-5)) << c.what;
        }
    }
}

// With a margin of 15 on a height of 10, the top clip lands at 10 - 15 = -5, outside the bottom,
// and a bottom clip would land at 15, outside the top. The call must still return, with false, and
// the flags must still describe the original ends.
TEST(Clipping, MarginWiderThanTheRectangleEnds) {
    t_vect2 P0{5, 5}, P1{5, 20};
    bool in0 = false, in1 = false;
    EXPECT_FALSE(clip_segment_to_rect(P0, P1, {0, 0}, {10, 10}, 15.0f, in0, in1));
    EXPECT_TRUE(in0);
    EXPECT_FALSE(in1);
}

TEST(ClosestPointOnSegment3D, FootEndsAndDegenerate) {
    struct Case {
        const char* what;
        t_vect3 P, A, B, X;
    };
    // The same rules as in the plane: a foot beyond an end is replaced by that end, and a segment
    // of no length answers with its single point.
    const Case cases[] = {
        {"foot inside", {1, 2, 2}, {0, 0, 0}, {4, 0, 0}, {1, 0, 0}},
        {"beyond B", {6, 1, 0}, {0, 0, 0}, {4, 0, 0}, {4, 0, 0}},
        {"before A", {-2, 1, 1}, {0, 0, 0}, {4, 0, 0}, {0, 0, 0}},
        {"degenerate", {3, 3, 3}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_THAT(vect3_closest_point_on_segment(c.P, c.A, c.B), NearVec(c.X, 1e-6)) << c.what;
        // For the foot inside, (1, 2, 2) to (1, 0, 0) gives 0 + 4 + 4 = 8.
        const float dx = c.P[0] - c.X[0], dy = c.P[1] - c.X[1], dz = c.P[2] - c.X[2];
        EXPECT_NEAR(vect3_distance_sq_to_segment(c.P, c.A, c.B), dx * dx + dy * dy + dz * dz, 1e-5) << c.what;
    }
}

// Each line is a point and a direction.
TEST(LineLineDistance, SkewAndParallelLines) {
    // One line is the x axis, the other runs along z through x = 5, y = 3. Only the y offset of 3
    // separates them, because x and z can be made equal by moving along the lines.
    EXPECT_NEAR(vect3_line_line_distance({0, 0, 0}, {1, 0, 0}, {5, 3, 2}, {0, 0, 1}), 3.0f, 1e-6);
    EXPECT_NEAR(vect3_line_line_distance_sq({0, 0, 0}, {1, 0, 0}, {5, 3, 2}, {0, 0, 1}), 9.0f, 1e-5);
    // Parallel directions have a zero cross product and need another formula. Of the offset (7, 3,
    // 4) the part along x drops out, which leaves the root of 9 + 16, so 5. The directions have
    // different lengths and opposite signs, and neither may matter.
    EXPECT_NEAR(vect3_line_line_distance({0, 0, 0}, {2, 0, 0}, {7, 3, 4}, {-1, 0, 0}), 5.0f, 1e-6);
    EXPECT_NEAR(vect3_line_line_distance_sq({0, 0, 0}, {2, 0, 0}, {7, 3, 4}, {-1, 0, 0}), 25.0f, 1e-5);
}

// Both segments are given by their end points. True means that both parameters lie on their
// segments; false alone does not tell whether the outputs were written, as the second and third
// calls show.
TEST(SegmentClosestPoints, CrossingSkewParallelAndDegenerate) {
    t_vect3 XA = kSentinel3Intersections, XB = kSentinel3Intersections;
    float tA = kSentinelFIntersections, tB = kSentinelFIntersections;

    EXPECT_TRUE(vect3_segment_closest_points({0, 0, 0}, {2, 0, 0}, {1, -1, 0}, {1, 1, 0}, XA, XB, tA, tB));
    EXPECT_THAT(XA, NearVec(t_vect3{1, 0, 0}, 1e-6));
    EXPECT_THAT(XB, NearVec(t_vect3{1, 0, 0}, 1e-6));
    EXPECT_NEAR(tA, 0.5f, 1e-6);
    EXPECT_NEAR(tB, 0.5f, 1e-6);

    // Skew, closest points outside the first segment: written, but false.
    EXPECT_FALSE(vect3_segment_closest_points({0, 0, 0}, {1, 0, 0}, {3, -1, 1}, {3, 1, 1}, XA, XB, tA, tB));
    EXPECT_THAT(XA, NearVec(t_vect3{3, 0, 0}, 1e-6));
    EXPECT_THAT(XB, NearVec(t_vect3{3, 0, 1}, 1e-6));
    // The parameter is not limited to the segment: x = 3 on a segment of length 1 gives 3.
    EXPECT_NEAR(tA, 3.0f, 1e-6);

    // The earlier calls have written these outputs, so the sentinels are set again. Parallel
    // segments return false and write nothing, unlike the false result before.
    XA = XB = kSentinel3Intersections;
    tA = tB = kSentinelFIntersections;
    EXPECT_FALSE(vect3_segment_closest_points({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, XA, XB, tA, tB));
    EXPECT_EQ(XA, kSentinel3Intersections);
    EXPECT_EQ(XB, kSentinel3Intersections);
    EXPECT_EQ(tA, kSentinelFIntersections);
    EXPECT_EQ(tB, kSentinelFIntersections);

    // A point against a segment.
    EXPECT_TRUE(vect3_segment_closest_points({1, 1, 0}, {1, 1, 0}, {0, 0, 0}, {4, 0, 0}, XA, XB, tA, tB));
    // A segment without length has no parameter of its own and reports exactly 0. The other side
    // is an ordinary closest point, here x = 1 of 4, so tB = 0.25.
    EXPECT_EQ(tA, 0.0f);
    EXPECT_THAT(XA, NearVec(t_vect3{1, 1, 0}, 0));
    EXPECT_THAT(XB, NearVec(t_vect3{1, 0, 0}, 1e-6));
    EXPECT_NEAR(tB, 0.25f, 1e-6);

    EXPECT_TRUE(vect3_segment_closest_points({0, 0, 0}, {4, 0, 0}, {3, 2, 0}, {3, 2, 0}, XA, XB, tA, tB));
    // The same case with the arguments exchanged: now tB is the fixed 0, and tA = 3 / 4.
    EXPECT_EQ(tB, 0.0f);
    EXPECT_NEAR(tA, 0.75f, 1e-6);

    // Two points.
    EXPECT_TRUE(vect3_segment_closest_points({1, 2, 3}, {1, 2, 3}, {4, 5, 6}, {4, 5, 6}, XA, XB, tA, tB));
    // Two points are returned as they are, with true, whatever their distance.
    EXPECT_THAT(XA, NearVec(t_vect3{1, 2, 3}, 0));
    EXPECT_THAT(XB, NearVec(t_vect3{4, 5, 6}, 0));
}

// Differs from the segment version in the range test: tA may take any value, while tB must still
// lie on the edge.
TEST(LineSegmentClosestPoints, TheFirstPairSpansAnUnboundedLine) {
    t_vect3 XA = kSentinel3Intersections, XB = kSentinel3Intersections;
    float tA = kSentinelFIntersections, tB = kSentinelFIntersections;
    // A picking ray passing beside an edge, its closest point far beyond A2.
    EXPECT_TRUE(
        vect3_line_segment_closest_points({0, 0, 0}, {1, 0, 0}, {5, -1, 1}, {5, 1, 1}, XA, XB, tA, tB));
    // The same kind of layout that gave false for two segments now gives true.
    EXPECT_NEAR(tA, 5.0f, 1e-6);
    EXPECT_THAT(XB, NearVec(t_vect3{5, 0, 1}, 1e-6));
    // The edge itself is still bounded.
    EXPECT_FALSE(
        vect3_line_segment_closest_points({0, 0, 0}, {1, 0, 0}, {5, 1, 1}, {5, 2, 1}, XA, XB, tA, tB));
    // The edge runs from y = 1 to y = 2 and the line lies at y = 0, so tB = (0 - 1) / (2 - 1) = -1
    // and the call returns false, with tB written.
    EXPECT_NEAR(tB, -1.0f, 1e-6);
    // A degenerate edge: no test of the line parameter.
    EXPECT_TRUE(
        vect3_line_segment_closest_points({0, 0, 0}, {1, 0, 0}, {7, 1, 0}, {7, 1, 0}, XA, XB, tA, tB));
    // Against an edge of no length XA stays at the end point A2 instead of going on to x = 7, so
    // here the first pair behaves like a segment.
    EXPECT_THAT(XA, NearVec(t_vect3{1, 0, 0}, 1e-6));
}

// The plane comes as a, b, c, d with a * x + b * y + c * z + d = 0, so 0, 0, 1, -2 is z = 2. The
// first routine takes a point and a direction, the ones with points in their name take two points
// of the line.
TEST(LinePlaneIntersection, FoundAndParallel) {
    t_vect3 X = kSentinel3Intersections;
    // The plane z = 2.
    EXPECT_EQ(vect3_line_plane_intersection({1, 1, 0}, {1, 0, 1}, 0, 0, 1, -2, X), kPlaneFound);
    // z rises by 1 for each step along the direction, so z = 2 is met after 2 steps, at x = 1 + 2
    // = 3.
    EXPECT_THAT(X, NearVec(t_vect3{3, 1, 2}, 1e-6));

    X = kSentinel3Intersections;
    EXPECT_EQ(vect3_line_plane_intersection({1, 1, 0}, {1, 1, 0}, 0, 0, 1, -2, X), kPlaneParallel);
    EXPECT_EQ(X, kSentinel3Intersections);

    EXPECT_EQ(vect3_points_plane_intersection({0, 0, 0}, {0, 0, 4}, 0, 0, 1, -2, X), kPlaneFound);
    EXPECT_THAT(X, NearVec(t_vect3{0, 0, 2}, 1e-6));

    // The third argument is a point of the plane and the fourth its normal, which need not have
    // length 1: (0, 0, 3) through (0, 0, 1) is the plane z = 1.
    EXPECT_EQ(vect3_points_plane_intersection_normal({0, 0, 0}, {2, 2, 2}, {0, 0, 1}, {0, 0, 3}, X),
              kPlaneFound);
    EXPECT_THAT(X, NearVec(t_vect3{1, 1, 1}, 1e-6));

    X = kSentinel3Intersections;
    EXPECT_EQ(vect3_points_plane_intersection_normal({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0, 1}, X),
              kPlaneParallel);
    EXPECT_EQ(X, kSentinel3Intersections);
}

TEST(LinePlaneIntersection, SpannedPlanes) {
    t_vect3 X = kSentinel3Intersections;
    // The plane is given by a point and two axes, whose lengths of 2 and 3 do not affect where the
    // line meets it.
    EXPECT_EQ(
        vect3_points_plane_intersection_span({0, 0, -1}, {0, 0, 1}, {0, 0, 0.5f}, {2, 0, 0}, {0, 3, 0}, X),
        kPlaneFound);
    EXPECT_THAT(X, NearVec(t_vect3{0, 0, 0.5f}, 1e-6));

    struct Case {
        const char* what;
        t_vect3 U, V;
    };
    // Axes that span no usable plane are reported as parallel. With the short U the cross product
    // still points along z, the direction of the line, so the refusal comes from the tiny axis and
    // not from the line's direction.
    for (const Case& c :
         {Case{"parallel axes", {1, 0, 0}, {-2, 0, 0}}, Case{"short U", {1e-6f, 0, 0}, {0, 1, 0}},
          Case{"short V", {1, 0, 0}, {0, 0, 1e-6f}}}) {
        X = kSentinel3Intersections;
        EXPECT_EQ(vect3_points_plane_intersection_span({0, 0, -1}, {0, 0, 1}, {0, 0, 0}, c.U, c.V, X),
                  kPlaneParallel)
            << c.what;
        EXPECT_EQ(X, kSentinel3Intersections) << c.what;
    }

    // This routine takes the plane first, then two points of the line, and also returns the line
    // parameter: z = 1 on the way from 0 to 4 is t = 0.25.
    float t = kSentinelFIntersections;
    EXPECT_TRUE(
        vect3_line_plane_intersection_span({0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {5, 5, 0}, {5, 5, 4}, X, t));
    EXPECT_NEAR(t, 0.25f, 1e-6);
    EXPECT_THAT(X, NearVec(t_vect3{5, 5, 1}, 1e-6));
    // Parallel: this one does write, t = 0 and the origin.
    X = kSentinel3Intersections;
    EXPECT_FALSE(
        vect3_line_plane_intersection_span({0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {5, 5, 0}, {6, 5, 0}, X, t));
    EXPECT_EQ(t, 0.0f);
    EXPECT_THAT(X, NearVec(t_vect3{0, 0, 0}, 0));
}

// A line has endlessly many points and the routine may return any of them, so the test puts X into
// both plane equations instead of expecting fixed coordinates.
TEST(PlanePlaneIntersection, TheLineLiesInBothPlanes) {
    struct Case {
        const char* what;
        t_vect3 P1, N1, P2, N2;
    };
    // Rows two to four each lack one coordinate in both normals, which leaves it free along the
    // line. In the fifth the planes are x + y + z = 1 and 2x + y + z = 3; their difference is x =
    // 2, so no point with x = 0 exists although both normals have an x part.
    const Case cases[] = {
        {"general", {1, 2, 3}, {1, 2, 2}, {-1, 0, 4}, {3, -1, 1}},
        {"both normals without x", {0, 0, 1}, {0, 0, 1}, {0, 2, 0}, {0, 1, 0}},
        {"both normals without y", {0, 0, 1}, {0, 0, 1}, {3, 0, 0}, {1, 0, 0}},
        {"both normals without z", {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {1, -1, 0}},
        // The line runs at constant x: setting x to 0 finds no point.
        {"line parallel to the plane x = 0", {1, 0, 0}, {1, 1, 1}, {1, 1, 0}, {2, 1, 1}},
        {"mid-planes of a tilted circle", {0.5f, 0.5f, 0.5f}, {1, 1, 1}, {1.5f, 1, 1}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        t_vect3 D = kSentinel3Intersections, X = kSentinel3Intersections;
        vect3_plane_plane_intersection(c.P1, c.N1, c.P2, c.N2, D, X);
        // Gives 0 for a point in the plane. The normal is not scaled to length 1, so this is the
        // distance multiplied by its length.
        const auto on_plane = [](t_vect3 Q, t_vect3 P, t_vect3 N) {
            return (Q[0] - P[0]) * N[0] + (Q[1] - P[1]) * N[1] + (Q[2] - P[2]) * N[2];
        };
        ASSERT_TRUE(std::isfinite(X[0]) && std::isfinite(X[1]) && std::isfinite(X[2])) << c.what;
        EXPECT_NEAR(on_plane(X, c.P1, c.N1), 0.0f, 1e-5) << c.what;
        EXPECT_NEAR(on_plane(X, c.P2, c.N2), 0.0f, 1e-5) << c.what;
        // The direction is expected as N1 x N2, unscaled and with its sign, so exchanging the
        // planes would turn it round.
        const t_vect3 cross{c.N1[1] * c.N2[2] - c.N1[2] * c.N2[1], c.N1[2] * c.N2[0] - c.N1[0] * c.N2[2],
                            c.N1[0] * c.N2[1] - c.N1[1] * c.N2[0]};
        EXPECT_THAT(D, NearVec(cross, 1e-6)) << c.what;
    }
}

// Fixes which point is chosen: x = 0 where possible, otherwise the coordinate that both normals
// lack. In the first call x = 0 leaves 2y + 2z = 11 and z - y = 1, so y = 2.25 and z = 3.25. In
// the second the line is x = 3, z = 1, so y is the one that can be set to 0.
TEST(PlanePlaneIntersection, SetsXToZeroInTheGeneralCase) {
    t_vect3 D, X;
    vect3_plane_plane_intersection({1, 2, 3}, {1, 2, 2}, {-1, 0, 4}, {3, -1, 1}, D, X);
    EXPECT_EQ(X[0], 0.0f);
    vect3_plane_plane_intersection({0, 0, 1}, {0, 0, 1}, {3, 0, 0}, {1, 0, 0}, D, X);
    EXPECT_EQ(X[1], 0.0f);
    vect3_plane_plane_intersection({1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {1, -1, 0}, D, X);
    EXPECT_EQ(X[2], 0.0f);
}

// The cross product of parallel normals is zero, and at least one coordinate of X is then not
// finite. A caller has to look at D before using X.
TEST(PlanePlaneIntersection, ParallelPlanesGiveNoDirection) {
    t_vect3 D, X;
    vect3_plane_plane_intersection({0, 0, 0}, {0, 0, 1}, {0, 0, 1}, {0, 0, 2}, D, X);
    EXPECT_THAT(D, NearVec(t_vect3{0, 0, 0}, 0));
    EXPECT_FALSE(std::isfinite(X[0]) && std::isfinite(X[1]) && std::isfinite(X[2]));
}

// Three sides of a square seen from above, listed without a return to the first vertex. The height
// z climbs by 4 from vertex to vertex, so the z of a crossing shows which edge was met and where.
t_liste_vect3 u_shape() {
    t_liste_vect3 poly;
    for (t_vect3 p : {t_vect3{0, 0, 0}, t_vect3{4, 0, 4}, t_vect3{4, 4, 8}, t_vect3{0, 4, 12}})
        poly.ajouter(p);
    return poly;
}

TEST(Poly3dTwoCrossings, OrderedAlongTheDirectionWithInterpolatedHeights) {
    const t_liste_vect3 poly = u_shape();
    t_vect3 X1 = kSentinel3Intersections, X2 = kSentinel3Intersections;
    // The direction comes first, then a point of the line, here x = 2 going up. It meets the first
    // edge halfway, z = (0 + 4) / 2 = 2, and the third halfway, z = (8 + 12) / 2 = 10.
    poly3d_two_crossings(poly, {0, 1}, {2, -1}, X1, X2);
    EXPECT_THAT(X1, NearVec(t_vect3{2, 0, 2}, 1e-6));
    EXPECT_THAT(X2, NearVec(t_vect3{2, 4, 10}, 1e-6));

    // The other way along the same line: the crossings are exchanged.
    poly3d_two_crossings(poly, {0, -1}, {2, 5}, X1, X2);
    EXPECT_THAT(X1, NearVec(t_vect3{2, 4, 10}, 1e-6));
    EXPECT_THAT(X2, NearVec(t_vect3{2, 0, 2}, 1e-6));
}

TEST(Poly3dTwoCrossings, AVertexCountsOnceAndMissingCrossingsKeepTheOutputs) {
    const t_liste_vect3 poly = u_shape();
    // Through the corner (4, 0), shared by two edges, and no other edge.
    t_vect3 X1 = kSentinel3Intersections, X2 = kSentinel3Intersections;
    // The corner is the end of one edge and the start of the next. Counting it for both would fill
    // X2 with the same point.
    poly3d_two_crossings(poly, {1, 1}, {4, 0}, X1, X2);
    EXPECT_THAT(X1, NearVec(t_vect3{4, 0, 4}, 1e-6));
    EXPECT_EQ(X2, kSentinel3Intersections);

    X1 = kSentinel3Intersections;
    // The line y = 10 passes above the shape. X2 still holds its sentinel from the call before, so
    // only X1 is set again.
    poly3d_two_crossings(poly, {1, 0}, {10, 10}, X1, X2);
    EXPECT_EQ(X1, kSentinel3Intersections);
    EXPECT_EQ(X2, kSentinel3Intersections);

    // A single vertex forms no edge, so nothing can be crossed and X1 keeps its value.
    t_liste_vect3 single;
    single.ajouter({0, 0, 0});
    poly3d_two_crossings(single, {0, 1}, {0, -1}, X1, X2);
    EXPECT_EQ(X1, kSentinel3Intersections);
}

} // namespace
} // namespace tv
