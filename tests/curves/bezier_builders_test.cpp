/*
 * Builds Bezier paths from arcs, circles, ellipse arcs, segments, smooth continuations and
 * offsets, and compares their nodes and handles with values worked out by hand. The identifiers
 * passed to a path's get_point_controle follow a scheme: 0 is the first node, 1 the last, and 10 *
 * i the node where element i starts, so 240 is the start of the 25th element. On a single element
 * the same call counts plainly from 0 to 3, with the ends at 0 and 3. BezierAddArc adds to what
 * the path already holds, so cases that count elements start from a fresh path or from
 * polyline_path.
 */
#include "curves/bezier_builders.h"

#include "foundation/vect_math.h"
#include "support/float_matchers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <numbers>

namespace tv {
namespace {

using test::NearVec;

constexpr double kDeg = std::numbers::pi / 180.0;

// Angles run counter-clockwise from the x axis. The products are formed in double and narrowed
// once, so an expected point carries little more than float rounding.
t_vect2 on_circle(double degrees, float r = 1.0f) {
    return {static_cast<float>(r * std::cos(degrees * kDeg)),
            static_cast<float>(r * std::sin(degrees * kDeg))};
}

// One straight element joins each pair of successive points: three points give two elements, whose
// nodes are 0, 10 and 1.
std::unique_ptr<t_bezier> polyline_path(std::initializer_list<t_vect2> points) {
    t_polygone_2d poly;
    for (const t_vect2& p : points)
        poly.Ajouter(p);
    auto b = std::make_unique<t_bezier>();
    BezierFromPolyline(poly, *b);
    return b;
}

// Every element joins the next, and its middle lies on the circle of radius r about the origin
// (up to the 0.03 % by which the cubic handles overshoot).
void expect_on_circle(const t_bezier& b, float r) {
    for (int32_t i = 0; i < b.GetCount(); ++i) {
        EXPECT_NEAR(vect2_length(b.get_element(i)->coordonnees(0.5f)), r, 3e-4 * r) << i;
        // The last element has no successor to compare with; the closing join of a closed path is
        // therefore not checked here.
        if (i + 1 < b.GetCount()) {
            EXPECT_THAT(b.get_element(i + 1)->get_point_controle(0),
                        NearVec(b.get_element(i)->get_point_controle(3), 1e-5))
                << i;
        }
    }
}

// With the flag set, the result is other + t * t * (target - other): for target 4, other 2 and t
// 0.5 that is 2 + 0.25 * 2 = 2.5. Without it the target comes back whatever t is.
TEST(EaseQuadratic, FromTheOtherValueTowardsTheTarget) {
    EXPECT_FLOAT_EQ(EaseQuadratic(true, 4, 2, 0.5f), 2.5f);
    EXPECT_FLOAT_EQ(EaseQuadratic(false, 4, 2, 0.5f), 4);
    EXPECT_FLOAT_EQ(EaseQuadratic(true, 4, 2, 1), 4);
    EXPECT_FLOAT_EQ(EaseQuadratic(true, 4, 2, 0), 2);
}

TEST(BezierAddArc, PieceCountsAndEnds) {
    struct Case {
        double degrees;
        int32_t pieces;
    };
    // The counts are the angle over 11.25 degrees, rounded up: 80 / 11.25 = 7.1 gives 8 pieces and
    // 359.5 / 11.25 = 31.96 gives 32. The angles stay off exact multiples, where float rounding
    // would decide the count.
    for (const Case& c :
         {Case{100, 9}, Case{5, 1}, Case{11.25 - 0.01, 1}, Case{359.5, 32}, Case{80, 8}, Case{90.01, 9}}) {
        t_bezier b;
        // The first flag runs the arc from the first point to the second, the next one appends it
        // to the path. Either way the arc itself is the counter-clockwise one from the first point
        // to the second.
        BezierAddArc({0, 0}, on_circle(0, 2), on_circle(c.degrees, 2), true, true, b);
        ASSERT_EQ(b.GetCount(), c.pieces) << c.degrees;
        EXPECT_THAT(b.get_point_controle(0), NearVec(on_circle(0, 2), 1e-6));
        EXPECT_THAT(b.get_point_controle(1), NearVec(on_circle(c.degrees, 2), 1e-6));
        expect_on_circle(b, 2);
    }
    // Run the other way: from C to B, still counter-clockwise arc between them.
    t_bezier back;
    BezierAddArc({0, 0}, on_circle(0), on_circle(100), false, true, back);
    ASSERT_EQ(back.GetCount(), 9);
    EXPECT_THAT(back.get_point_controle(0), NearVec(on_circle(100), 1e-6));
    EXPECT_THAT(back.get_point_controle(1), NearVec(on_circle(0), 1e-6));
    EXPECT_THAT(back.coordonnees(0.5f), NearVec(on_circle(50), 1e-3));
    expect_on_circle(back, 1);
    // The first handle leaves the start clockwise along the circle's tangent.
    const t_vect2 handle = vect2_sub(back.get_point_controle(0), back.get_point_controle(3));
    // The dot product with the radius shows only that the handle is perpendicular to it; the sign
    // of x then tells the clockwise tangent from its opposite.
    EXPECT_NEAR(vect2_dot(handle, on_circle(100)), 0, 1e-6);
    EXPECT_GT(handle[0], 0);
}

TEST(BezierAddArc, NotAppendingPutsTheArcInFront) {
    auto b = polyline_path({{1, 0}, {5, 0}});
    // The 270 degrees make 24 pieces, which push the existing segment from element 0 to element
    // 24. Its start is then node 240, where the arc must end, and the path still finishes at (5,
    // 0).
    BezierAddArc({0, 0}, on_circle(90), on_circle(0), true, false, *b); // 270 degrees to (1, 0)
    ASSERT_EQ(b->GetCount(), 25);
    EXPECT_THAT(b->get_point_controle(0), NearVec(on_circle(90), 1e-6));
    EXPECT_THAT(b->get_point_controle(240), NearVec(t_vect2{1, 0}, 1e-6));
    EXPECT_THAT(b->get_point_controle(1), NearVec(t_vect2{5, 0}, 0));
}

TEST(BezierCircle, FourQuartersFromTheLeftThroughTheTop) {
    t_bezier b;
    // The second argument is a point on the circle and sets only the radius here: the path starts
    // at the opposite point, (-2, 0), and reaches (2, 0) halfway, running clockwise.
    BezierCircle({0, 0}, {2, 0}, b);
    ASSERT_EQ(b.GetCount(), 4);
    EXPECT_THAT(b.get_point_controle(0), NearVec(t_vect2{-2, 0}, 0));
    EXPECT_THAT(b.get_point_controle(10), NearVec(t_vect2{0, 2}, 0));
    EXPECT_THAT(b.get_point_controle(20), NearVec(t_vect2{2, 0}, 0));
    EXPECT_THAT(b.get_point_controle(1), NearVec(t_vect2{-2, 0}, 0));
    expect_on_circle(b, 2);
    EXPECT_TRUE(b.isFerme());
}

TEST(BezierFromEllipseArc, StraightPiecesOfTheEllipse) {
    t_bezier b;
    // Ratio, then start and end parameters: a quarter of an ellipse 4 by 2.
    BezierFromEllipseArc({0, 0}, {4, 0}, t_vect3{0, 0, 1}, 0.5f, 0.0f, 1.5707964f, b);
    // One straight element per degree, as in the 91 points of the quarter polyline. The minor half
    // axis is 4 * 0.5 = 2, hence the end at (0, 2).
    ASSERT_EQ(b.GetCount(), 90);
    EXPECT_TRUE(b.get_element(0)->GetSegment());
    EXPECT_THAT(b.get_point_controle(0), NearVec(t_vect2{4, 0}, 1e-5));
    EXPECT_THAT(b.get_point_controle(1), NearVec(t_vect2{0, 2}, 1e-5));
    t_bezier none;
    BezierFromPolyline(t_polygone_2d(), none);
    EXPECT_EQ(none.GetCount(), 0);
}

TEST(BezierAddSegment, StraightWithItsEndValues) {
    t_bezier b;
    // The four trailing values go to the start node and then to the end node; they all differ so
    // that a swapped pair would show. Both inner points sit on the midpoint, (1, 2).
    BezierAddSegment({0, 0}, {2, 4}, b, 1, 2, 3, 4);
    ASSERT_EQ(b.GetCount(), 1);
    const t_element_bezier& e = *b.get_element(0);
    EXPECT_TRUE(e.GetSegment());
    EXPECT_THAT(e.get_point_controle(1), NearVec(t_vect2{1, 2}, 0));
    EXPECT_THAT(e.get_point_controle(2), NearVec(t_vect2{1, 2}, 0));
    EXPECT_EQ(e.GetDensiteP0Av(), 1);
    EXPECT_EQ(e.GetDensiteP0Ap(), 2);
    EXPECT_EQ(e.GetDensiteP3Av(), 3);
    EXPECT_EQ(e.GetDensiteP3Ap(), 4);
}

TEST(BezierArcsThroughPoint, TwoTangentArcsOrAStraightElement) {
    t_bezier flat;
    // With C on the chord no circle passes through the three points, so a single straight element
    // is made. Coincident ends, below, also give one element and not an empty path.
    BezierArcsThroughPoint({0, 0}, {2, 0}, {1, 0}, flat);
    ASSERT_EQ(flat.GetCount(), 1);
    EXPECT_TRUE(flat.get_element(0)->GetSegment());
    t_bezier none;
    BezierArcsThroughPoint({1, 1}, {1, 1}, {3, 3}, none);
    EXPECT_EQ(none.GetCount(), 1);

    for (float side : {1.0f, -1.0f}) {
        t_bezier b;
        // C is one unit off the middle of the chord, so the chord is a diameter. The path turns
        // clockwise for side 1 and counter-clockwise for side -1.
        const t_vect2 C{1, side};
        BezierArcsThroughPoint({0, 0}, {2, 0}, C, b);
        // Two quarter circles about (1, 0): 9 pieces each (8 would need less than 90 degrees).
        ASSERT_EQ(b.GetCount(), 18) << side;
        EXPECT_THAT(b.get_point_controle(0), NearVec(t_vect2{0, 0}, 1e-6));
        EXPECT_THAT(b.get_point_controle(90), NearVec(C, 1e-6));
        EXPECT_THAT(b.get_point_controle(1), NearVec(t_vect2{2, 0}, 1e-6));
        // The tangent at C is horizontal.
        EXPECT_NEAR(b.get_point_controle(91)[1], side, 1e-6);
        EXPECT_NEAR(b.get_point_controle(92)[1], side, 1e-6);
        // 91 is the handle arriving at node 90 and 92 the one leaving it. They must lie on
        // opposite sides of C: a path folding back there would have level handles too.
        EXPECT_LT(b.get_point_controle(91)[0], 1.0f);
        EXPECT_GT(b.get_point_controle(92)[0], 1.0f);
    }
    // An unequal split: C above x = 0.5 of a chord of 2.
    t_bezier b;
    BezierArcsThroughPoint({0, 0}, {2, 0}, {0.5f, 0.5f}, b);
    EXPECT_THAT(b.get_point_controle(1), NearVec(t_vect2{2, 0}, 1e-5));
    const t_polygone_2d& poly = b.GetPolygone();
    // The number of pieces before C depends on the angle of the first arc, so C is looked up as
    // the nearest vertex of the flattened path. The tight tolerance proves it is a node and not
    // merely close to the curve.
    const int32_t top = poly.trouveIndicePointPlusProche({0.5f, 0.5f});
    EXPECT_THAT(poly.get_element(top), NearVec(t_vect2{0.5f, 0.5f}, 1e-6));
}

TEST(BezierAppendSmooth, ContinuesTheEndTangent) {
    auto b = polyline_path({{0, 0}, {3, 0}});
    BezierAppendSmooth({6, 3}, *b);
    ASSERT_EQ(b->GetCount(), 2);
    const t_element_bezier& e = *b->get_element(1);
    // The chord from (3, 0) to (6, 3) is 4.243 long, and the first handle goes a third of that,
    // 1.414, along the old end tangent to (4.414, 0).
    const float c = std::sqrt(18.0f);
    EXPECT_THAT(e.get_point_controle(0), NearVec(t_vect2{3, 0}, 0));
    EXPECT_THAT(e.get_point_controle(1), NearVec(t_vect2{3 + c / 3, 0}, 1e-5));
    EXPECT_THAT(e.get_point_controle(2), NearVec(t_vect2{2 + c / 3, 2}, 1e-5));
    EXPECT_THAT(e.get_point_controle(3), NearVec(t_vect2{6, 3}, 0));
    t_bezier empty;
    // An empty path has no end tangent to continue, so nothing is added.
    BezierAppendSmooth({1, 1}, empty);
    EXPECT_EQ(empty.GetCount(), 0);
}

TEST(BezierOffsetPortion, ParallelOnEitherSide) {
    auto source = polyline_path({{0, 0}, {1, 0}, {2, 0}});
    // Equal identifiers at an end of an open path select all of it. Type 1 moves it to the left of
    // its direction, type 3 to the right.
    auto left = BezierOffsetPortion(*source, 0, 0, 1.0f, 1, false, 0.0f);
    ASSERT_EQ(left->GetCount(), 2);
    EXPECT_THAT(left->get_point_controle(0), NearVec(t_vect2{0, 1}, 1e-6));
    EXPECT_THAT(left->get_point_controle(10), NearVec(t_vect2{1, 1}, 1e-6));
    EXPECT_THAT(left->get_point_controle(1), NearVec(t_vect2{2, 1}, 1e-6));
    EXPECT_TRUE(left->get_element(0)->GetSegment());
    EXPECT_TRUE(left->get_element(1)->GetSegment());

    auto right = BezierOffsetPortion(*source, 1, 1, 0.5f, 3, false, 0.0f);
    EXPECT_THAT(right->get_point_controle(10), NearVec(t_vect2{1, -0.5f}, 1e-6));
    // The order of the identifiers does not matter: 10 and 0 select the element between those
    // nodes, still run from its start.
    auto part = BezierOffsetPortion(*source, 10, 0, 1.0f, 1, false, 0.0f);
    ASSERT_EQ(part->GetCount(), 1);
    EXPECT_THAT(part->get_point_controle(1), NearVec(t_vect2{1, 1}, 1e-6));

    // Eased: 1 at the start, 3 at the end; the middle node at its share of the way along the
    // polyline of the moved ends and the unmoved node, (0, 1) (1, 0) (2, 3).
    auto eased = BezierOffsetPortion(*source, 0, 1, 1.0f, 1, true, 3.0f);
    EXPECT_THAT(eased->get_point_controle(0), NearVec(t_vect2{0, 1}, 1e-6));
    // The two stretches measure 1.414 and 3.162, so the middle node is 0.309 of the way along and
    // s is 0.691. Its offset is 3 - 2 * 0.477 = 2.045.
    const float s = 1.0f - std::sqrt(2.0f) / (std::sqrt(2.0f) + std::sqrt(10.0f));
    EXPECT_THAT(eased->get_point_controle(10), NearVec(t_vect2{1, 3 + s * s * (1 - 3)}, 1e-5));
    EXPECT_THAT(eased->get_point_controle(1), NearVec(t_vect2{2, 3}, 1e-6));
    // Type 2 eases the other way.
    auto eased_back = BezierOffsetPortion(*source, 0, 1, 1.0f, 2, true, 3.0f);
    EXPECT_THAT(eased_back->get_point_controle(0), NearVec(t_vect2{0, 3}, 1e-6));
    EXPECT_THAT(eased_back->get_point_controle(1), NearVec(t_vect2{2, 1}, 1e-6));

    // Identifiers that are no node of this path, negative, past its end or naming a handle, give
    // an empty path and not a null pointer.
    for (auto [id1, id2] : {std::pair{5, 0}, std::pair{0, 20}, std::pair{-10, 1}, std::pair{3, 1}})
        EXPECT_EQ(BezierOffsetPortion(*source, id1, id2, 1.0f, 1, false, 0.0f)->GetCount(), 0) << id1 << id2;
    EXPECT_EQ(BezierOffsetPortion(t_bezier(), 0, 1, 1.0f, 1, false, 0.0f)->GetCount(), 0);
}

TEST(BezierOffsetPortion, CornersAreMitredAndClosedPathsWrap) {
    auto square = polyline_path({{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}});
    // The right and top sides, inside by 1.
    auto inside = BezierOffsetPortion(*square, 10, 30, 1.0f, 1, false, 0.0f);
    ASSERT_EQ(inside->GetCount(), 2);
    EXPECT_THAT(inside->get_point_controle(10), NearVec(t_vect2{3, 3}, 1e-5));
    // Only the distance from each end's own side is checked; how far along that side the end stops
    // is left open.
    EXPECT_NEAR(inside->get_point_controle(0)[0], 3, 1e-5);
    EXPECT_NEAR(inside->get_point_controle(1)[1], 3, 1e-5);
    // Type 2: the left and bottom sides, wrapping over the closing node.
    auto wrapped = BezierOffsetPortion(*square, 10, 30, 1.0f, 2, false, 0.0f);
    ASSERT_EQ(wrapped->GetCount(), 2);
    EXPECT_THAT(wrapped->get_point_controle(10), NearVec(t_vect2{1, 1}, 1e-5));
    EXPECT_NEAR(wrapped->get_point_controle(0)[0], 1, 1e-5);
    EXPECT_NEAR(wrapped->get_point_controle(1)[1], 1, 1e-5);
    // Type 3 offsets outside.
    auto outside = BezierOffsetPortion(*square, 10, 30, 1.0f, 3, false, 0.0f);
    EXPECT_THAT(outside->get_point_controle(10), NearVec(t_vect2{5, 5}, 1e-5));
}

TEST(BezierOffsetPortion, EndsAreTrimmedWhereTheSourceIsCrossed) {
    // The offset of the first two elements, 1 to the left, runs into the third element at (7, 1).
    auto source = polyline_path({{0, 0}, {5, 0}, {10, 0}, {4, 2}});
    auto offset = BezierOffsetPortion(*source, 0, 20, 1.0f, 1, false, 0.0f);
    ASSERT_EQ(offset->GetCount(), 2);
    EXPECT_THAT(offset->get_point_controle(0), NearVec(t_vect2{0, 1}, 1e-6));
    EXPECT_THAT(offset->get_point_controle(1), NearVec(t_vect2{7, 1}, 0.02));
    // Untrimmed, the offset would run on to x = 10. It has to stop just short of the crossing, not
    // beyond it.
    EXPECT_LT(offset->get_point_controle(1)[0], 7.0f);
}

} // namespace
} // namespace tv
