/*
 * Fits one cubic element to a polyline with FitPolyMethod3 and checks the four control points it
 * leaves. Most polylines are sampled from a known cubic, so the fit can be compared with the
 * control points they came from; the others are straight, too short, coincident or empty. The
 * arguments after the polyline are the number of powers tried for the parameters, the iterations
 * shared among them, and three flags: simplify first, level the first handle, level the last
 * handle.
 */
#include "curves/bezier.h"

#include "foundation/vect_math.h"
#include "support/float_matchers.h"
#include "support/polygons.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tv {
namespace {

using test::NearVec;

// Evaluates the Bernstein form in double and narrows at the end. At t = 0 and t = 1 the other
// terms vanish, so the samples begin and end exactly on P[0] and P[3].
t_vect2 cubic_point(const t_4_points& P, double t) {
    const double s = 1.0 - t;
    t_vect2 r{};
    for (size_t c = 0; c < 2; ++c)
        r[c] = static_cast<float>(s * s * s * P[0][c] + 3 * s * s * t * P[1][c] + 3 * s * t * t * P[2][c] +
                                  t * t * t * P[3][c]);
    return r;
}

// Gives intervals + 1 points at equal steps of t, not of length, so they crowd together where the
// curve moves slowly. The count must be at least 1, since 0 / 0 would make the only point NaN.
t_polygone_2d sampled(const t_4_points& P, int32_t intervals) {
    t_polygone_2d poly;
    for (int32_t k = 0; k <= intervals; ++k)
        poly.Ajouter(cubic_point(P, double(k) / intervals));
    return poly;
}

// Coincident points have a total chord length of zero, and dividing by it would put NaN into the
// handles.
void expect_finite(const t_element_bezier& e) {
    for (const t_vect2& p : e.GetP())
        EXPECT_TRUE(std::isfinite(p[0]) && std::isfinite(p[1]));
}

TEST(FitPolyMethod3, DenselySampledCubicsGiveTheirControlPointsBack) {
    // The alternation of Newton steps and least squares closes in slowly: after the callers' 200
    // iterations a handle may still be a few hundredths of the size away, most where the
    // sampling is uneven along the curve.
    struct Case {
        t_4_points cubic;
        double tolerance;
    };
    const std::vector<Case> cases{
        {{t_vect2{0, 0}, {0.2f, 0.3f}, {0.7f, 0.25f}, {1, 0}}, 0.005},     // a section profile
        {{t_vect2{0, 0}, {1, 2}, {3, 2}, {4, 0}}, 0.02},                   // a symmetric arch
        {{t_vect2{-1, 1}, {0, 3}, {2, -2}, {3, 1}}, 0.04},                 // an S
        {{t_vect2{0, 0}, {0.05f, 0.15f}, {0.5f, 0.2f}, {1, 0.05f}}, 0.03}, // skewed, ends not level
    };
    for (const Case& c : cases) {
        const t_polygone_2d poly = sampled(c.cubic, 100);
        t_element_bezier e;
        e.FitPolyMethod3(poly, 200, 200, false, false, false);
        for (int32_t i = 0; i < 4; ++i)
            EXPECT_THAT(e.get_point_controle(i), NearVec(c.cubic[static_cast<size_t>(i)], c.tolerance))
                << "control point " << i << " of the cubic from (" << c.cubic[0][0] << ", " << c.cubic[0][1]
                << ")";
    }
}

TEST(FitPolyMethod3, SimplifiedSectionStillFitsAndLeavesThePolylineAlone) {
    const t_4_points cubic{t_vect2{0, 0}, {0.2f, 0.3f}, {0.7f, 0.25f}, {1, 0}};
    const t_polygone_2d poly = sampled(cubic, 400);
    // The copy is compared exactly after the fit: thinning out the 401 points must not touch the
    // caller's list.
    const t_polygone_2d before(poly);
    t_element_bezier e;
    e.FitPolyMethod3(poly, 200, 200, true, false, false);
    EXPECT_EQ(poly.Elements(), before.Elements());
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_THAT(e.get_point_controle(i), NearVec(cubic[static_cast<size_t>(i)], 5e-3));
}

TEST(FitPolyMethod3, StraightPolylineGivesInnerPointsOnTheLine) {
    // Unevenly spaced points, so that the parameters are not simply evenly spread.
    const t_polygone_2d poly = test::poly({{1, 1}, {1.5f, 2}, {1.75f, 2.5f}, {3, 5}, {3.1f, 5.2f}, {4, 7}});
    t_element_bezier e;
    e.FitPolyMethod3(poly, 20, 40, false, false, false);
    EXPECT_THAT(e.get_point_controle(0), NearVec(t_vect2{1, 1}, 0));
    EXPECT_THAT(e.get_point_controle(3), NearVec(t_vect2{4, 7}, 0));
    for (int32_t i = 1; i <= 2; ++i)
        EXPECT_NEAR(vect2_signed_distance_to_line(e.get_point_controle(i), {1, 1}, {4, 7}), 0.0, 1e-4) << i;
}

// Solving for two handles takes at least two different inner parameters. With fewer, the least
// squares have no single answer, and each handle goes to its own end, which makes the element a
// straight line.
TEST(FitPolyMethod3, WithoutInnerPointsTheHandlesSitOnTheEnds) {
    struct Case {
        const char* what;
        t_polygone_2d poly;
        int32_t loops;
        int32_t subLoops;
    };
    const std::vector<Case> cases{
        {"two points", test::poly({{0, 0}, {2, 1}}), 200, 200},
        {"three points, one inner parameter", test::poly({{0, 0}, {1, 1}, {2, 0}}), 10, 10},
        {"coincident points", test::poly({{3, 4}, {3, 4}, {3, 4}, {3, 4}}), 10, 10},
        {"coincident points, one power", test::poly({{3, 4}, {3, 4}, {3, 4}}), 1, 0},
    };
    for (const Case& c : cases) {
        t_element_bezier e;
        // A handle left from earlier use must be overwritten, not kept, when there is nothing to
        // solve.
        e.set_point_controle(1, {9, 9});
        e.FitPolyMethod3(c.poly, c.loops, c.subLoops, false, false, false);
        expect_finite(e);
        EXPECT_EQ(e.get_point_controle(0), c.poly.premier()) << c.what;
        EXPECT_EQ(e.get_point_controle(1), c.poly.premier()) << c.what;
        EXPECT_EQ(e.get_point_controle(2), c.poly.dernier()) << c.what;
        EXPECT_EQ(e.get_point_controle(3), c.poly.dernier()) << c.what;
    }
}

TEST(FitPolyMethod3, TangentConstraintsLevelOnlyTheFinalHandles) {
    // Ends that rise and fall, so that an unconstrained fit has sloping handles.
    const t_4_points cubic{t_vect2{0, 0}, {0.1f, 0.3f}, {0.8f, 0.3f}, {1, 0}};
    const t_polygone_2d poly = sampled(cubic, 60);
    struct Case {
        bool first;
        bool last;
    };
    for (const Case c : {Case{true, false}, Case{false, true}, Case{true, true}}) {
        t_element_bezier e;
        e.FitPolyMethod3(poly, 20, 40, false, c.first, c.last);
        const t_4_points& P = e.GetP();
        // A levelled handle takes exactly the height of its end, hence the exact comparison. The
        // other must stay above 0.2, near the 0.3 of the sampled cubic, which shows that each flag
        // acts on its own end alone.
        if (c.first)
            EXPECT_EQ(P[1][1], P[0][1]);
        else
            EXPECT_GT(P[1][1], 0.2f);
        if (c.last)
            EXPECT_EQ(P[2][1], P[3][1]);
        else
            EXPECT_GT(P[2][1], 0.2f);
    }
}

TEST(FitPolyMethod3, LoopCountsBelowTheCallersRunOneFitWithThePowerOne) {
    // Below two powers there is no range to search: one constrained fit with the plain
    // chord-length parameters; below one iteration, one.
    const t_polygone_2d poly = sampled({t_vect2{0, 0}, {1, 1}, {2, 1}, {3, 0}}, 60);
    auto fit = [&](int32_t loops, int32_t subLoops, bool firstHoriz) {
        t_element_bezier e;
        e.FitPolyMethod3(poly, loops, subLoops, false, firstHoriz, false);
        expect_finite(e);
        return e.GetP();
    };
    // Each call fits a fresh element and the computation is repeatable, so counts raised to the
    // same minimum give identical points. The later inequality shows that the iteration count does
    // matter above one.
    EXPECT_EQ(fit(1, 0, false), fit(0, 1, false));
    EXPECT_EQ(fit(0, 5, false), fit(1, 5, false));
    EXPECT_NE(fit(1, 5, false), fit(1, 1, false));
    // The single fit made without a search must still obey the constraint: the first point is at
    // height 0, and so is its handle.
    const t_4_points constrained = fit(1, 5, true);
    EXPECT_EQ(constrained[1][1], 0.0f);
    // Two powers with a single iteration each (half of one rounds to even, 0, taken as one).
    const t_4_points two = fit(2, 1, false);
    EXPECT_EQ(two[0], poly.premier());
    EXPECT_EQ(two[3], poly.dernier());
}

TEST(FitPolyMethod3, StraightElementKeepsItsInnerPointsOnTheMidpoint) {
    t_element_bezier e;
    e.SetSegment(true);
    e.Setprecision(7);
    // The samples arch up to y = 0.75, yet a straight element takes only their ends and puts both
    // inner points at (1.5, 0). Its straight flag and its precision must survive the fit.
    e.FitPolyMethod3(sampled({t_vect2{0, 0}, {1, 1}, {2, 1}, {3, 0}}, 30), 10, 10, false, false, false);
    EXPECT_THAT(e.get_point_controle(1), NearVec(t_vect2{1.5f, 0}, 0));
    EXPECT_THAT(e.get_point_controle(2), NearVec(t_vect2{1.5f, 0}, 0));
    EXPECT_TRUE(e.GetSegment());
    EXPECT_EQ(e.Getprecision(), 7);
}

TEST(FitPolyMethod3, EmptyPolylineLeavesTheElement) {
    t_element_bezier e;
    const t_4_points P{t_vect2{0, 0}, {1, 1}, {2, 1}, {3, 0}};
    e.SetP(P);
    // Without points there are no ends to take, so the element keeps its control points, even with
    // simplification asked for.
    e.FitPolyMethod3(t_polygone_2d(), 10, 10, true, false, false);
    EXPECT_EQ(e.GetP(), P);
}

} // namespace
} // namespace tv
