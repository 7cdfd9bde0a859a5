/*
 * Checks the smoothing of a pass, a 2D polyline that may carry two density lists, av and ap, with
 * one value for each point. The first tests call the whole operations, which change the pass and
 * its lists in place: tape straightening, smoothing and end spacing. The later ones wrap points
 * and lists in a Pass, run single steps on it and read the result from those same points and
 * lists. A rule that many of the checks share is that a list given to an operation stays as long
 * as the pass; a null pointer means there is no such list.
 */
#include "flat_panels/pass_smoothing.h"

#include "flat_panels/pass_smoothing_steps.h"
#include "foundation/vect_math.h"
#include "support/float_matchers.h"
#include "support/polygons.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

namespace tv {
namespace {

using pass_smoothing::Pass;
using test::NearVec;
using test::poly;
using ::testing::ElementsAre;

t_liste_reels reals(const std::vector<float>& p_values) {
    t_liste_reels list;
    for (float v : p_values)
        list.Ajouter(v);
    return list;
}

std::vector<float> values(const t_liste_reels& p_list) {
    return {p_list.begin(), p_list.end()};
}

// A pass along x with a seeded wiggle, its densities rising along it.
struct WigglyPass {
    t_polygone_2d points;
    t_liste_reels av;
    t_liste_reels ap;
};

// Needs at least two points, since x is divided by p_points - 1. With 40 points the step in x is
// 10 / 39, about 0.256, and the x jitter is at most 0.01 either way, so the pass never turns back
// on itself. The same seed gives the same pass on each run.
WigglyPass wiggly_pass(int32_t p_points, uint32_t p_seed) {
    std::mt19937 random(p_seed);
    std::uniform_real_distribution<float> jitter(-0.02f, 0.02f);
    WigglyPass pass;
    for (int32_t i = 0; i < p_points; ++i) {
        const float x = float(i) * 10.0f / float(p_points - 1);
        pass.points.Ajouter({x + jitter(random) * 0.5f, 0.3f * std::sin(x * 0.7f) + jitter(random)});
        pass.av.Ajouter(float(i));
        pass.ap.Ajouter(float(i) + 0.5f);
    }
    return pass;
}

// ---- tape straightening -------------------------------------------------------------------------

TEST(PassSmoothing, TapeBecomesThreeCollinearPointsThroughACleanedMiddleVertex) {
    const t_polygone_2d contour = poly({{0, 0}, {10, 0}, {10, 2}, {0, 2}, {0, 0}});
    // Ten points along y = 1: point 3 lies outside the contour, point 6 is a spike.
    t_polygone_2d tape;
    t_liste_reels av;
    t_liste_reels ap;
    for (int32_t i = 0; i < 10; ++i) {
        float y = 1.0f;
        if (i == 3)
            y = 3.0f;
        if (i == 6)
            y = 1.5f;
        tape.Ajouter({0.5f + float(i), y});
        av.Ajouter(float(i));
        ap.Ajouter(10.0f + float(i));
    }
    CorrectionSpecialeYarnTapes(tape, &av, &ap, contour);
    // Cleaned: x = 0.5 1.5 2.5 4.5 5.5 7.5 8.5 9.5; the vertex nearest the chord's middle is 4.5.
    ASSERT_EQ(tape.GetCount(), 3);
    EXPECT_THAT(tape.Items(0), NearVec(t_vect2{0.5f, 1.0f}, 1e-5));
    // The chord runs from x = 0.5 to 9.5, so its middle is 5 and the vertices at 4.5 and 5.5 are
    // equally near: the earlier one is expected.
    EXPECT_THAT(tape.Items(1), NearVec(t_vect2{4.5f, 1.0f}, 1e-5));
    EXPECT_THAT(tape.Items(2), NearVec(t_vect2{9.5f, 1.0f}, 1e-5));
    // The middle vertex was point 4 of the ten, so its densities are 4 and 14: values must stay
    // with their own points when points 3 and 6 are dropped.
    EXPECT_THAT(values(av), ElementsAre(0.0f, 4.0f, 9.0f));
    EXPECT_THAT(values(ap), ElementsAre(10.0f, 14.0f, 19.0f));

    // Two points leave no middle vertex to choose, so the count stays at two; null lists must be
    // accepted.
    t_polygone_2d two = poly({{1, 1}, {2, 1}});
    CorrectionSpecialeYarnTapes(two, nullptr, nullptr, contour);
    EXPECT_EQ(two.GetCount(), 2);
}

// ---- smoothing ----------------------------------------------------------------------------------

TEST(PassSmoothing, ShortTurningBackOrUnstiffPassesStayAsTheyAre) {
    struct Case {
        const char* name;
        t_polygone_2d pass;
        float stiffness;
    };
    // One case for each reason to leave a pass alone: only four points, a step against the pass (x
    // falls from 2 to -0.5) and a stiffness of zero.
    const std::vector<Case> cases = {
        {"four points", poly({{0, 0}, {1, 0.3f}, {2, -0.2f}, {3, 0}}), 0.005f},
        {"turning back", poly({{0, 0}, {1, 0.5f}, {2, 0.2f}, {-0.5f, 0.4f}, {3, 0}}), 0.005f},
        {"no stiffness", poly({{0, 0}, {1, 0.3f}, {2, -0.2f}, {3, 0.1f}, {4, 0}}), 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // LisserPasse works in place, so the case keeps its own points to compare with, float for
        // float.
        t_polygone_2d pass(c.pass);
        LisserPasse(pass, nullptr, nullptr, c.stiffness, true, 0.1f);
        EXPECT_EQ(pass.Elements(), c.pass.Elements());
    }
}

TEST(PassSmoothing, StraightPassesStayOnTheirLineWithTheirEnds) {
    // The gaps are uneven, from 0.2 to 1.4, so points may be moved, added or dropped, but just
    // along y = 0.5 x + 1.
    const std::vector<float> xs = {0.0f, 0.3f, 1.1f, 1.5f, 2.8f, 3.0f, 4.4f, 5.0f};
    for (bool highPrecision : {false, true}) {
        SCOPED_TRACE(highPrecision ? "high precision" : "plain");
        t_polygone_2d pass;
        for (float x : xs)
            pass.Ajouter({x, 0.5f * x + 1.0f});
        t_liste_reels av = reals(std::vector<float>(xs.size(), 1.0f));
        LisserPasse(pass, &av, nullptr, 0.005f, highPrecision, 0.0f);
        ASSERT_GE(pass.GetCount(), 2);
        EXPECT_EQ(av.GetCount(), pass.GetCount());
        // A tolerance of zero: the ends must be the very floats put in, while the points between
        // may be off the line by 1e-4.
        EXPECT_THAT(pass.premier(), NearVec(t_vect2{0.0f, 1.0f}, 0.0));
        EXPECT_THAT(pass.dernier(), NearVec(t_vect2{5.0f, 3.5f}, 0.0));
        for (const t_vect2& p : pass.Elements())
            EXPECT_NEAR(p[1], 0.5f * p[0] + 1.0f, 1e-4) << p[0];
    }
}

TEST(PassSmoothing, WigglyPassesKeepOneDensityPerPoint) {
    // Wide enough for the whole wiggle: y stays within 0.3 + 0.02 = 0.32 of the axis and x between
    // -0.01 and 10.01.
    const t_polygone_2d contour = poly({{-1, -2}, {11, -2}, {11, 2}, {-1, 2}, {-1, -2}});
    for (uint32_t seed : {1u, 2u, 3u}) {
        for (bool highPrecision : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "seed " << seed << (highPrecision ? " high" : " plain"));
            WigglyPass w = wiggly_pass(40, seed);
            LisserPasse(w.points, &w.av, &w.ap, 0.01f, highPrecision, 0.2f);
            EXPECT_EQ(w.av.GetCount(), w.points.GetCount());
            EXPECT_EQ(w.ap.GetCount(), w.points.GetCount());
            // The densities still rise along the pass: every inserted value is a mean of two
            // neighbours.
            for (int32_t i = 1; i < w.av.GetCount(); ++i)
                EXPECT_GE(w.av.GET_valeur(i), w.av.GET_valeur(i - 1));
            // The operations run one after another on the same pass, so each must leave the lists
            // in step for the next.
            EspacerNoeudsExtremites(w.points, &w.av, &w.ap, 0.2f, 0.05f);
            EXPECT_EQ(w.av.GetCount(), w.points.GetCount());
            CorrectionSpecialeYarnTapes(w.points, &w.av, &w.ap, contour);
            EXPECT_EQ(w.points.GetCount(), 3);
            EXPECT_EQ(w.av.GetCount(), 3);
            EXPECT_EQ(w.ap.GetCount(), 3);
        }
    }
}

TEST(PassSmoothing, SmoothingFollowsACurvedPassAndBoundsItsSpacing) {
    // Twelve points on an arc of radius 5, each pushed off it a little.
    t_polygone_2d pass;
    // Neighbours are about 5 * 0.05 = 0.25 apart, more than the 0.1 passed last to LisserPasse, so
    // the result must have more than these 12 points.
    for (int32_t i = 0; i < 12; ++i) {
        const double a = 0.3 + 0.05 * i;
        const double r = 5.0 + ((i % 2) != 0 ? 0.01 : -0.01);
        pass.Ajouter({float(r * std::cos(a)), float(r * std::sin(a))});
    }
    t_liste_reels av = reals(std::vector<float>(12, 2.0f));
    LisserPasse(pass, &av, nullptr, 0.001f, true, 0.1f);
    EXPECT_EQ(av.GetCount(), pass.GetCount());
    EXPECT_GT(pass.GetCount(), 12);
    for (const t_vect2& p : pass.Elements())
        EXPECT_NEAR(vect2_length(p), 5.0, 0.02);
}

// ---- end spacing --------------------------------------------------------------------------------

TEST(PassSmoothing, EndSpacingNeverLeavesFewerThanThreePoints) {
    struct Case {
        float factor;
        float maxSpacing;
        int32_t kept;
    };
    // Eleven points 1 apart (length 10).
    const std::vector<Case> cases = {{0.05f, 0.0f, 11}, {0.15f, 0.0f, 9}, {0.15f, 1.5f, 9},
                                     {0.5f, 1.5f, 9},   {0.5f, 0.0f, 3},  {10.0f, -1.0f, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.factor << " " << c.maxSpacing);
        t_polygone_2d pass;
        for (int32_t i = 0; i <= 10; ++i)
            pass.Ajouter({float(i), 0.0f});
        t_liste_reels av = reals(std::vector<float>(11, 0.0f));
        EspacerNoeudsExtremites(pass, &av, nullptr, c.maxSpacing, c.factor);
        EXPECT_EQ(pass.GetCount(), c.kept);
        EXPECT_EQ(av.GetCount(), c.kept);
        EXPECT_THAT(pass.premier(), NearVec(t_vect2{0.0f, 0.0f}, 0.0));
        EXPECT_THAT(pass.dernier(), NearVec(t_vect2{10.0f, 0.0f}, 0.0));
    }
    // Four points stay four, though those at 0.01 and 0.02 lie well inside a gap of 0.5 * 5 = 2.5.
    t_polygone_2d four = poly({{0, 0}, {0.01f, 0}, {0.02f, 0}, {5, 0}});
    EspacerNoeudsExtremites(four, nullptr, nullptr, 0.0f, 0.5f);
    EXPECT_EQ(four.GetCount(), 4);
}

// ---- steps --------------------------------------------------------------------------------------

TEST(PassSmoothingSteps, SubdivisionHalvesLongSegmentsWithMeanDensities) {
    t_polygone_2d points = poly({{0, 0}, {1, 0}, {1.01f, 0}});
    t_liste_reels av = reals({0.0f, 1.0f, 1.0f});
    t_liste_reels ap = reals({4.0f, 0.0f, 0.0f});
    Pass pass(points, &av, &ap);
    // Both ends of the range name point 1, which must be followed to its new index, 32, as points
    // are inserted before it.
    pass_smoothing::ProjectedRange range{1, 1};
    pass_smoothing::subdivide(pass, 0.05f, range);
    // Halving stops at 1 / 32 = 0.03125, the first part not above 0.05, as 1 / 16 = 0.0625 is
    // still too long. That makes 33 points, and the last one is the 34th.
    ASSERT_EQ(points.GetCount(), 34); // 32 parts of the first segment, the short one kept
    for (int32_t k = 0; k <= 32; ++k) {
        EXPECT_FLOAT_EQ(points.Items(k)[0], float(k) / 32.0f);
        EXPECT_FLOAT_EQ(av.GET_valeur(k), float(k) / 32.0f);
        EXPECT_FLOAT_EQ(ap.GET_valeur(k), 4.0f - 4.0f * float(k) / 32.0f);
    }
    EXPECT_EQ(range.a, 32);
    EXPECT_EQ(range.b, 32);
}

TEST(PassSmoothingSteps, SubdivisionBelowTheFloatSpacingEnds) {
    // Eight float steps long: split into single steps, whose middles are their ends.
    const float step = std::nextafter(1.0f, 2.0f) - 1.0f;
    t_polygone_2d shortPass = poly({{1, 0}, {1.0f + 8.0f * step, 0}});
    Pass pass(shortPass, nullptr, nullptr);
    pass_smoothing::ProjectedRange range{1, 0};
    // The limit of 1e-9 lies far below one float step at 1, about 1.2e-7, so length can never end
    // the halving here. Eight steps make nine points.
    pass_smoothing::subdivide(pass, 1e-9f, range);
    EXPECT_EQ(shortPass.GetCount(), 9);

    // A unit segment would need millions of parts: splitting stops at the bound.
    t_polygone_2d longPass = poly({{1, 0}, {2, 0}});
    Pass bounded(longPass, nullptr, nullptr);
    pass_smoothing::subdivide(bounded, 1e-9f, range);
    EXPECT_EQ(longPass.GetCount(), pass_smoothing::kMaxSubdividedPoints);
    EXPECT_THAT(longPass.dernier(), NearVec(t_vect2{2.0f, 0.0f}, 0.0));
}

TEST(PassSmoothingSteps, ThinningDropsCrowdedPointsOnStraightStretches) {
    // A corner at (5, 0) between straight stretches crowded with points.
    t_polygone_2d points;
    for (int32_t i = 0; i <= 50; ++i)
        points.Ajouter({float(i) * 0.1f, 0.0f});
    for (int32_t i = 1; i <= 50; ++i)
        points.Ajouter({5.0f, float(i) * 0.1f});
    t_liste_reels av = reals(std::vector<float>(101, 1.0f));
    Pass pass(points, &av, nullptr);
    pass_smoothing::thin(pass);
    EXPECT_LT(points.GetCount(), 101);
    EXPECT_EQ(av.GetCount(), points.GetCount());
    bool corner = false;
    // The exact comparison works because 50 * 0.1f rounds to exactly 5 as a float.
    for (const t_vect2& p : points.Elements())
        corner = corner || (p[0] == 5.0f && p[1] == 0.0f);
    EXPECT_TRUE(corner);
}

TEST(PassSmoothingSteps, BackTurnsAreFoldedOntoThePass) {
    // x runs 0, 1, 0.5: the pass overshoots at its start and comes back. Afterwards vertex 1
    // stands where the third point was.
    t_polygone_2d ends = poly({{0, 0}, {1, 0}, {0.5f, 0.1f}, {2, 0.1f}, {3, 0.1f}});
    Pass endPass(ends, nullptr, nullptr);
    pass_smoothing::fix_end_back_turns(endPass);
    EXPECT_THAT(ends.Items(1), NearVec(t_vect2{0.5f, 0.1f}, 1e-6));

    // Here the turn is inside the pass, x running 0, 2, 1, 3. The two middle points end at thirds
    // of the stretch from (0, 0) to (3, 0), in rising order, and lose their sideways offset.
    t_polygone_2d inner = poly({{0, 0}, {2, 0}, {1, 0.5f}, {3, 0}, {4, 0}});
    Pass innerPass(inner, nullptr, nullptr);
    pass_smoothing::fix_back_turns(innerPass);
    ASSERT_EQ(inner.GetCount(), 5);
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_THAT(inner.Items(i), NearVec(t_vect2{float(i), 0.0f}, 1e-6));

    // Point 1 moves halfway between point 0 and the point it coincides with: (0 + 1) / 2 = 0.5.
    t_polygone_2d coincident = poly({{0, 0}, {1, 0}, {1, 0}, {3, 0}});
    Pass coincidentPass(coincident, nullptr, nullptr);
    pass_smoothing::spread_coincident(coincidentPass);
    EXPECT_THAT(coincident.Items(1), NearVec(t_vect2{0.5f, 0.0f}, 1e-6));
    // Point 2 is taken as it stands once point 1 moved: no longer coincident.
    EXPECT_THAT(coincident.Items(2), NearVec(t_vect2{1.0f, 0.0f}, 1e-6));
}

TEST(PassSmoothingSteps, RefinementPutsCurvePointsAroundSharpVertices) {
    // Four points on the unit circle 30 degrees apart, and the circle finely sampled.
    t_polygone_2d arc;
    for (int32_t i = 0; i <= 1000; ++i) {
        const double a = std::numbers::pi / 2.0 * i / 1000.0;
        arc.Ajouter({float(std::cos(a)), float(std::sin(a))});
    }
    for (bool highPrecision : {false, true}) {
        SCOPED_TRACE(highPrecision ? "high precision" : "plain");
        t_polygone_2d points;
        for (int32_t i = 0; i < 4; ++i) {
            const double a = std::numbers::pi / 6.0 * i;
            points.Ajouter({float(std::cos(a)), float(std::sin(a))});
        }
        // The absolute value is compared because the sign of a turn depends on its direction.
        const float before = std::fabs(points.AngleAuPointMax(false));
        t_liste_reels av = reals({0.0f, 1.0f, 2.0f, 3.0f});
        Pass pass(points, &av, nullptr);
        pass_smoothing::refine_angles(pass, arc, 0.017453292f, highPrecision, 0.0f);
        EXPECT_GT(points.GetCount(), 4);
        EXPECT_EQ(av.GetCount(), points.GetCount());
        EXPECT_LT(std::fabs(points.AngleAuPointMax(false)), before);
        // Inserted points must come from the arc and not from the chords: the middle of a 30
        // degree chord lies at cos(15 degrees), about 0.966 from the centre, far outside this
        // tolerance.
        for (const t_vect2& p : points.Elements())
            EXPECT_NEAR(vect2_length(p), 1.0, 1e-3);
        for (int32_t i = 1; i < av.GetCount(); ++i)
            EXPECT_GE(av.GET_valeur(i), av.GET_valeur(i - 1));
    }
}

} // namespace
} // namespace tv
