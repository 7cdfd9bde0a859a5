#include "curves/arc_polylines.h"

#include "foundation/list_ops.h"
#include "foundation/vect_math.h"
#include "support/float_matchers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>
#include <utility>

namespace tv {
namespace {

using test::NearVec;

constexpr t_vect3 kZ{0, 0, 1};
constexpr t_vect3 kO{0, 0, 0};

struct PieceCase {
    double angle;
    int32_t pieces;
};

TEST(ArcPieceCount, NearestEvenWithFourForTinyAndNonFiniteAngles) {
    const PieceCase cases[] = {
        {1.5707963, 90},
        {0.017453, 4},
        {0.0, 4},
        {-1.0, 4},
        {1.5 * kArcDegree, 2}, // halves go to the even neighbour
        {2.5 * kArcDegree, 2},
        {3.5 * kArcDegree, 4},
        {5.5 * kArcDegree, 6},
        {1e9, kArcMaxPieces}, // a damaged file cannot ask for a billion points
        {std::numeric_limits<double>::infinity(), 4},
        {std::numeric_limits<double>::quiet_NaN(), 4},
    };
    for (const PieceCase& c : cases)
        EXPECT_EQ(arc_piece_count(c.angle), c.pieces) << c.angle;
}

TEST(PolyArc3d, QuarterTurnOneDegreeAndSwappedEnds) {
    const t_vect3 A{1, 0, 0}, B{0, 1, 0};
    auto quarter = PolyArc3d(kO, A, B, kZ);
    ASSERT_EQ(quarter->GetCount(), 91);
    EXPECT_EQ(quarter->premier(), A);
    EXPECT_EQ(quarter->dernier(), B);
    EXPECT_THAT(quarter->get_element(45), NearVec(t_vect3{std::sqrt(0.5f), std::sqrt(0.5f), 0}, 1e-4));

    const float one_degree = 0.01745329f;
    const t_vect3 C{std::cos(one_degree), std::sin(one_degree), 0};
    EXPECT_EQ(PolyArc3d(kO, A, C, kZ)->GetCount(), 5);

    auto three_quarters = PolyArc3d(kO, B, A, kZ);
    ASSERT_EQ(three_quarters->GetCount(), 271);
    // Counter-clockwise from (0, 1) passes (-1, 0) first.
    EXPECT_THAT(three_quarters->get_element(90), NearVec(t_vect3{-1, 0, 0}, 1e-3));

    // Seen from -Z the same ends turn the other way.
    EXPECT_EQ(PolyArc3d(kO, A, B, t_vect3{0, 0, -1})->GetCount(), 271);
    // The normal's length does not matter.
    EXPECT_EQ(PolyArc3d(kO, A, B, t_vect3{0, 0, 5})->GetCount(), 91);
}

TEST(PolyArc3dFromBulge, HalfCirclesRunFromStartToEnd) {
    const t_vect3 A{0, 0, 0}, B{2, 0, 0};
    auto ccw = PolyArc3dFromBulge(A, B, kZ, 1.0f);
    ASSERT_EQ(ccw->GetCount(), 181);
    EXPECT_THAT(ccw->premier(), NearVec(A, 1e-6));
    EXPECT_THAT(ccw->dernier(), NearVec(B, 1e-6));
    EXPECT_THAT(ccw->get_element(90), NearVec(t_vect3{1, -1, 0}, 1e-4));

    auto cw = PolyArc3dFromBulge(A, B, kZ, -1.0f);
    ASSERT_EQ(cw->GetCount(), 181);
    EXPECT_THAT(cw->premier(), NearVec(A, 1e-6));
    EXPECT_THAT(cw->dernier(), NearVec(B, 1e-6));
    EXPECT_THAT(cw->get_element(90), NearVec(t_vect3{1, 1, 0}, 1e-4));

    // A quarter bulge of tan(pi/8): a quarter circle of radius sqrt(2) about (1, 1).
    auto quarter = PolyArc3dFromBulge(A, B, kZ, static_cast<float>(std::tan(std::numbers::pi / 8)));
    EXPECT_EQ(quarter->GetCount(), 91);
    for (int32_t i = 0; i < quarter->GetCount(); ++i)
        EXPECT_NEAR(vect3_distance(quarter->get_element(i), t_vect3{1, 1, 0}), std::sqrt(2.0f), 1e-4);

    auto straight = PolyArc3dFromBulge(A, B, kZ, 0.0f);
    ASSERT_EQ(straight->GetCount(), 2);
    EXPECT_EQ(straight->premier(), A);
    EXPECT_EQ(straight->dernier(), B);
}

TEST(PolyCircles, ThreeHundredSixtyOnePointsClosed) {
    auto c3 = PolyCircle3d(t_vect3{1, 1, 1}, t_vect3{3, 1, 1}, kZ);
    ASSERT_EQ(c3->GetCount(), 361);
    EXPECT_EQ(c3->premier(), c3->dernier());
    EXPECT_THAT(c3->get_element(90), NearVec(t_vect3{1, 3, 1}, 1e-4));

    auto c2 = PolyCircle2d(t_vect2{1, 1}, t_vect2{3, 1});
    ASSERT_EQ(c2->GetCount(), 361);
    EXPECT_EQ(c2->premier(), c2->dernier());
    EXPECT_THAT(c2->get_element(90), NearVec(t_vect2{1, 3}, 1e-4));
    EXPECT_THAT(c2->get_element(180), NearVec(t_vect2{-1, 1}, 1e-4));
}

TEST(PolyEllipseArc3d, RatioOneIsACircleAndTheAxesFollowTheNormal) {
    auto circle = PolyEllipseArc3d(kO, t_vect3{2, 0, 0}, kZ, 1.0f, 0.0f, 6.2831855f);
    ASSERT_EQ(circle->GetCount(), 361);
    EXPECT_THAT(circle->dernier(), NearVec(circle->premier(), 1e-5));

    // Major axis along x of length 2, minor along z x x = y of length 1: a quarter ends at (0, 1).
    auto quarter = PolyEllipseArc3d(t_vect3{1, 1, 0}, t_vect3{3, 1, 0}, kZ, 0.5f, 0.0f, 1.5707964f);
    ASSERT_EQ(quarter->GetCount(), 91);
    EXPECT_THAT(quarter->premier(), NearVec(t_vect3{3, 1, 0}, 1e-5));
    EXPECT_THAT(quarter->dernier(), NearVec(t_vect3{1, 2, 0}, 1e-5));

    EXPECT_EQ(PolyEllipseArc3d(kO, t_vect3{2, 0, 0}, kZ, 1.0f, 0.0f, std::numeric_limits<float>::infinity())
                  ->GetCount(),
              5);
    // Parameters are angles: a huge one is an angle within a turn.
    EXPECT_LE(PolyEllipseArc3d(kO, t_vect3{2, 0, 0}, kZ, 1.0f, 0.0f, 1e30f)->GetCount(), 361);
}

// An end parameter below the start runs counter-clockwise through 2 pi, as CAD programs draw it:
// from 1 to 0 is the arc of 2 pi - 1 through parameter 0 at its very end, never the arc of 1 back.
TEST(PolyEllipseArc3d, AnArcThroughParameterZeroRunsCounterClockwise) {
    const auto arc = PolyEllipseArc3d(kO, t_vect3{2, 0, 0}, kZ, 0.5f, 5.0f, 1.0f);
    ASSERT_EQ(arc->GetCount(), arc_piece_count(2.0 * std::numbers::pi - 4.0) + 1);
    EXPECT_THAT(arc->premier(), NearVec(t_vect3{2 * std::cos(5.0f), 0.5f * 2 * std::sin(5.0f), 0}, 1e-5));
    EXPECT_THAT(arc->dernier(), NearVec(t_vect3{2 * std::cos(1.0f), 0.5f * 2 * std::sin(1.0f), 0}, 1e-5));
    const auto through_zero = std::find_if(arc->Elements().begin(), arc->Elements().end(),
                                           [](t_vect3 p) { return std::fabs(p[1]) < 0.01f && p[0] > 1.99f; });
    EXPECT_NE(through_zero, arc->Elements().end());
    // Equal ends, or a whole turn apart, go round once.
    EXPECT_EQ(PolyEllipseArc3d(kO, t_vect3{2, 0, 0}, kZ, 1.0f, 1.0f, 1.0f)->GetCount(), 361);
    EXPECT_EQ(PolyEllipseArc3d(kO, t_vect3{2, 0, 0}, kZ, 1.0f, 3.0f, 3.0f + 6.2831855f)->GetCount(), 361);
}

TEST(ArcSweepDegrees, WithinAWholeTurnAndAWholeTurnWithinFloatPrecision) {
    constexpr double kTurn = 2.0 * std::numbers::pi;
    EXPECT_DOUBLE_EQ(ArcSweepDegrees(0, 90), kTurn / 4);
    EXPECT_DOUBLE_EQ(ArcSweepDegrees(270, 0), kTurn / 4);
    EXPECT_DOUBLE_EQ(ArcSweepDegrees(90, 0), 3 * kTurn / 4);
    EXPECT_DOUBLE_EQ(ArcSweepDegrees(-90, 720), kTurn / 4);
    for (const double end : {360.0, 0.0, double(359.99999427f), 720.0, double(360.00002f)})
        EXPECT_EQ(ArcSweepDegrees(0, end), kTurn) << end;
    EXPECT_EQ(ArcSweepDegrees(270, double(269.99999f)), kTurn);
    // Two angles close together are a tiny arc, not a turn.
    EXPECT_NEAR(ArcSweepDegrees(10, double(10.0001f)), 0.0001 * kTurn / 360, 1e-8);
}

// Ends that coincide say nothing of the turn; the sweep does.
TEST(PolyArc3dSweep, AWholeTurnIsTheCircle) {
    const auto circle = PolyArc3dSweep(kO, t_vect3{2, 0, 0}, t_vect3{2, 0, 0}, kZ, 2.0 * std::numbers::pi);
    ASSERT_EQ(circle->GetCount(), 361);
    EXPECT_THAT(circle->Items(90), NearVec(t_vect3{0, 2, 0}, 1e-3));
    EXPECT_THAT(circle->Items(180), NearVec(t_vect3{-2, 0, 0}, 1e-3));
    EXPECT_EQ(circle->dernier(), circle->premier());
}

// The box of a polyline's points, as the lists give it.
t_box3 polyline_box(const t_polygone_3d& p_poly) {
    t_box3 box;
    GetRange(p_poly, box.mini, box.maxi);
    return box;
}

// A box without its polyline is the box of that polyline to the last bit: a drawing's extents are
// written from it and compared with those of the drawing read back. The circle's turns worked
// out once are the turns vect3_rotate_axis makes.
TEST(BoxOfCurves, TheBoxOfThePolylineTheSameNumbersMake) {
    struct Curve {
        t_vect3 centre, debut, fin, normale;
    };
    const t_vect3 oblique = vect3_unit(t_vect3{0.3f, -0.7f, 0.65f});
    // Planar and oblique, large and tiny, far from the origin, a normal of no unit length.
    for (const Curve& c : {Curve{kO, {2, 0, 0}, {0, 2, 0}, kZ},
                           Curve{{1e5f, -3e4f, 7}, {1e5f + 0.001f, -3e4f, 7}, {1e5f, -3e4f + 0.001f, 7}, kZ},
                           Curve{{1, 2, 3}, {1.5f, 2.9f, 4.2f}, {0.2f, 2.1f, 3.3f}, oblique},
                           Curve{{-4, 5, 0}, {-4, 5 + 3.3f, 0}, {-4 - 3.3f, 5, 0}, {0, 0, -2.5f}}}) {
        const auto circle = PolyCircle3d(c.centre, c.debut, c.normale);
        const t_vect3 axis = vect3_unit(c.normale);
        for (int32_t k = 1; k < 360; ++k)
            ASSERT_EQ(circle->Items(k),
                      vect3_rotate_axis(c.centre, axis, c.debut, static_cast<float>(k) * 6.2831855f / 360))
                << k;
        const t_box3 want_circle = polyline_box(*circle);
        const t_box3 circle_box = BoxOfCircle3d(c.centre, c.debut, c.normale);
        EXPECT_EQ(circle_box.mini, want_circle.mini);
        EXPECT_EQ(circle_box.maxi, want_circle.maxi);
        for (const double sweep : {0.3, 2.0, 5.5, 2.0 * std::numbers::pi}) {
            const t_box3 want = polyline_box(*PolyArc3dSweep(c.centre, c.debut, c.fin, c.normale, sweep));
            const t_box3 box = BoxOfArc3dSweep(c.centre, c.debut, c.fin, c.normale, sweep);
            EXPECT_EQ(box.mini, want.mini) << sweep;
            EXPECT_EQ(box.maxi, want.maxi) << sweep;
        }
        for (const auto& [debut, fin] :
             {std::pair{0.0f, 6.2831855f}, std::pair{5.0f, 1.0f}, std::pair{-2.0f, 0.1f}}) {
            const t_box3 want =
                polyline_box(*PolyEllipseArc3d(c.centre, c.debut, c.normale, 0.4f, debut, fin));
            const t_box3 box = BoxOfEllipseArc3d(c.centre, c.debut, c.normale, 0.4f, debut, fin);
            EXPECT_EQ(box.mini, want.mini) << debut;
            EXPECT_EQ(box.maxi, want.maxi) << debut;
        }
    }
}

// The same over curves of every size and place, in every plane and in none, the boxes compared
// bit for bit (a zero's sign, a coordinate that is no number): drawings hold tiny arcs far from
// the origin, circles in the planes of the axes, turns of a hair over a whole one.
TEST(BoxOfCurves, TheBoxOfThePolylineForCurvesOfEverySizeAndPlace) {
    std::mt19937 random(2446);
    const auto pick = [&](std::initializer_list<double> p_values) {
        return *(p_values.begin() + std::uniform_int_distribution<size_t>(0, p_values.size() - 1)(random));
    };
    const auto uniform = [&](double p_low, double p_high) {
        return std::uniform_real_distribution<double>(p_low, p_high)(random);
    };
    const auto point = [&](double p_size) {
        t_vect3 p{};
        for (float& c : p)
            c = static_cast<float>(pick({0.0, -0.0, 1.0}) == 1.0 ? uniform(-p_size, p_size)
                                                                 : pick({0.0, -0.0}));
        return p;
    };
    const auto normal = [&]() -> t_vect3 {
        const double tilt = pick({0.0, 1e-7, 1e-4, 0.3});
        switch (std::uniform_int_distribution<int>(0, 5)(random)) {
        case 0:
            return {0, 0, 1};
        case 1:
            return {0, 0, -1};
        case 2:
            return {1, 0, 0};
        case 3:
            return {static_cast<float>(tilt), 0, 1};
        case 4:
            return {0, 0, 0};
        default:
            return point(1);
        }
    };
    const auto bits = [](const t_box3& p_box) {
        std::array<uint32_t, 6> b{};
        for (size_t k = 0; k < 3; ++k) {
            b[k] = std::bit_cast<uint32_t>(p_box.mini[k]);
            b[k + 3] = std::bit_cast<uint32_t>(p_box.maxi[k]);
        }
        return b;
    };
    for (int32_t i = 0; i < 3000; ++i) {
        const t_vect3 centre = point(pick({1.0, 1e4, 1e7}));
        const t_vect3 n = normal();
        const double radius = pick({0.0, 1e-6, 1e-3, 1.0, 1e3});
        // A start point in the plane through the centre when the normal is an axis.
        t_vect3 debut = vect3_add(centre, point(radius));
        t_vect3 fin = vect3_add(centre, point(radius));
        for (size_t k = 0; k < 3; ++k)
            if (n[k] != 0 && n[(k + 1) % 3] == 0 && n[(k + 2) % 3] == 0 && pick({0.0, 1.0}) == 1.0) {
                debut[k] = centre[k];
                fin[k] = centre[k];
            }
        if (i % 500 == 7)
            debut[static_cast<size_t>(i) % 3] = std::numeric_limits<float>::quiet_NaN();
        const double sweep = pick({uniform(0, 2 * std::numbers::pi), 1e-9, 2 * std::numbers::pi,
                                   2.01 * std::numbers::pi, uniform(0.001, 0.2)});
        const float ratio = static_cast<float>(pick({0.0, 0.4, 1.0, uniform(0, 2)}));
        const float start = static_cast<float>(pick({0.0, uniform(-7, 7), 1e3, 1e6}));
        const float end = static_cast<float>(pick({start, uniform(-7, 7), start + 6.2831855, 1e30}));
        ASSERT_EQ(bits(BoxOfCircle3d(centre, debut, n)), bits(polyline_box(*PolyCircle3d(centre, debut, n))))
            << i;
        ASSERT_EQ(bits(BoxOfArc3dSweep(centre, debut, fin, n, sweep)),
                  bits(polyline_box(*PolyArc3dSweep(centre, debut, fin, n, sweep))))
            << i;
        ASSERT_EQ(bits(BoxOfEllipseArc3d(centre, debut, n, ratio, start, end)),
                  bits(polyline_box(*PolyEllipseArc3d(centre, debut, n, ratio, start, end))))
            << i;
    }
}

TEST(PolySegment3d, ExactlyItsTwoPoints) {
    auto s = PolySegment3d(t_vect3{1, 2, 3}, t_vect3{4, 5, 6});
    ASSERT_EQ(s->GetCount(), 2);
    EXPECT_EQ(s->get_element(0), (t_vect3{1, 2, 3}));
    EXPECT_EQ(s->get_element(1), (t_vect3{4, 5, 6}));
}

} // namespace
} // namespace tv
