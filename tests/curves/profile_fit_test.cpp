#include "curves/profile_fit.h"

#include "curves/courbe_bezier.h"
#include "curves/courbe_cubik.h"
#include "curves/courbe_parabolik.h"
#include "support/float_matchers.h"
#include "support/polygons.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tv {
namespace {

using test::NearVec;
using test::poly;

// Chord (0,0,0) -> (2,0,0): a chord of length 2, so that depths relative to the chord and
// absolute depths differ.
t_courbe_cubik cubik() {
    return t_courbe_cubik({0, 0, 0}, {2, 0, 0}, {0, 2, 0});
}

// The section drawn by a cubic curve of the given parameters, in the frame of the chord above.
t_polygone_2d section_of(float va, float po, float c1, float c2, float tav, float tar, int32_t mode,
                         int32_t intervals) {
    t_courbe_cubik c = cubik();
    c.SetMode(mode);
    c.set_VaPoC1C2TavTarPotavPotar(va, po, c1, c2, tav, tar, 1.0f, 1.0f);
    c.SetprecisionCourbe(intervals);
    return c.GetPolygone2d();
}

// (chord position, relative depth) of the deepest of 1000 stations of the section.
t_vect2 deepest_of(const t_polygone_2d& section) {
    t_vect2 best{0, 0};
    for (int i = 1; i < 1000; ++i) {
        const float t = float(i) / 1000;
        const float depth = section.Creux_a(t) / section.longueur_corde();
        if (std::fabs(depth) > std::fabs(best[1]))
            best = {t, depth};
    }
    return best;
}

// Fits with only the given mode and flags that vary between the tests.
struct Flags {
    bool tangentIter = false;
    bool keepPo = false;
    float toleranceKeepPo = 0.0f;
    bool clampFactors = false;
    bool clampTangents = false;
    bool customResidual = false;
    bool setTav = true;
    bool setTar = true;
    int32_t mode = 0;
    bool smooth = false;
    bool scanPo = false;
};

bool fit(t_courbe& c, const t_polygone_2d& section, const Flags& f) {
    return FitCourbeToProfilePoly(c, section, f.tangentIter, f.keepPo, f.toleranceKeepPo, f.clampFactors,
                                  f.clampTangents, f.customResidual, f.setTav, f.setTar, f.mode, f.smooth,
                                  f.scanPo);
}

TEST(ProfileAngleToCubikTangent, ModesScaleAndDegenerateFactors) {
    struct Case {
        int32_t mode;
        float angle;
        float camber;
        float draft;
        float front;
        float scale;
        float expected;
    };
    const std::vector<Case> cases{
        {0, 45, 0.1f, 0.4f, 0.5f, 1, 4},   {1, 45, 0.1f, 0.4f, 0.5f, 3, 4},
        {2, 45, 0.1f, 0.4f, 0.5f, 2, 8},   {4, 45, 0.1f, 0.4f, 0.5f, 1, 4},
        {3, 45, 0.1f, 0.4f, 0.5f, 1, 4},   {3, 45, 0.1f, 0.4f, 0.0001f, 2, 8},
        {5, 45, 0.1f, 0.4f, 0.5f, 1, 0},   {-1, 45, 0.1f, 0.4f, 0.5f, 1, 0},
        {0, 45, 0.1f, 0.4f, 1e-8f, 1, 0},  {3, 45, -1e-8f, 0.4f, 0.5f, 1, 0},
        {0, -45, -0.1f, 0.4f, 0.5f, 1, 4}, {0, 0, 0.1f, 0.4f, 0.5f, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ProfileAngleToCubikTangent(c.mode, c.angle, c.camber, c.draft, c.front, c.scale),
                    c.expected, 1e-5)
            << "mode " << c.mode << " front " << c.front << " camber " << c.camber;
}

TEST(FitErrorProfile, MeasuresTheDepthMissedAtThirtyNineStations) {
    t_courbe_cubik c = cubik();
    c.set_VaPoC1C2TavTarPotavPotar(0.1f, 0.4f, 0.75f, 0.75f, 1.2f, 1.2f, 1, 1);
    // Against its own dense section the curve misses nothing.
    EXPECT_LT(FitErrorProfile(section_of(0.1f, 0.4f, 0.75f, 0.75f, 1.2f, 1.2f, 0, 400), c), 1e-6f);
    // A flat section and a bare chord both miss the whole depth, counted in absolute units
    // (the chord is 2 long).
    double expected = 0;
    for (int i = 1; i < 40; ++i)
        expected += std::pow(2.0 * c.Creux_a(float(i) / 40), 2);
    EXPECT_NEAR(FitErrorProfile(poly({{0, 0}, {1, 0}, {2, 0}}), c), expected, 1e-4);
    EXPECT_NEAR(FitErrorProfile(poly({{0, 0}, {2, 0}}), c), expected, 1e-4);
}

TEST(FitCourbeToProfilePoly, FlatSectionGivesMidDraftAndNoDepth) {
    for (const bool tangentIter : {false, true}) {
        t_courbe_cubik c = cubik();
        c.set_VaPoC1C2TavTarPotavPotar(0.1f, 0.3f, 0.75f, 0.75f, 1.2f, 1.2f, 1, 1);
        Flags f;
        f.tangentIter = tangentIter;
        fit(c, poly({{0, 0}, {0.5f, 0}, {1.2f, 0}, {2, 0}}), f);
        EXPECT_EQ(c.GetPo(), 0.5f);
        EXPECT_EQ(c.GetVa(), 0.0f);
        EXPECT_EQ(c.GetTav(), 0.0f);
        EXPECT_EQ(c.GetTar(), 0.0f);
    }
}

TEST(FitCourbeToProfilePoly, DirectFitTakesTheSectionsDepthAndDraft) {
    const t_polygone_2d section = section_of(0.12f, 0.42f, 0.7f, 0.8f, 1.5f, 1.5f, 0, 300);
    t_courbe_cubik c = cubik();
    c.SetMode(1);
    fit(c, section, Flags{});
    const t_vect2 deepest = deepest_of(section);
    EXPECT_EQ(c.GetMode(), 0);
    EXPECT_NEAR(c.GetVa(), deepest[1], 1e-4);
    EXPECT_NEAR(c.GetPo(), deepest[0], 1e-2);
    EXPECT_EQ(c.GetPoTav(), 1.0f);
    EXPECT_EQ(c.GetPoTar(), 1.0f);
    EXPECT_GT(c.GetTav(), 0.0f);
    EXPECT_GT(c.GetTar(), 0.0f);

    // Tangent factors not asked for stay as they were.
    t_courbe_cubik kept = cubik();
    Flags f;
    f.setTav = false;
    f.setTar = false;
    f.tangentIter = true;
    fit(kept, section, f);
    EXPECT_EQ(kept.GetTav(), 1.2f);
    EXPECT_EQ(kept.GetTar(), 1.2f);
}

TEST(FitCourbeToProfilePoly, TangentIterationMeetsTheSectionNearTheEnds) {
    // Sections on either side of the chord: the step direction follows the side.
    for (const float va : {0.1f, -0.1f}) {
        const t_polygone_2d section = section_of(va, 0.4f, 0.6f, 0.9f, 2.5f, 0.6f, 0, 400);
        t_courbe_cubik c = cubik();
        Flags f;
        f.tangentIter = true;
        fit(c, section, f);
        const float po = c.GetPo();
        const float tolerance = std::fabs(c.GetVa()) / 10000 * 1.01f;
        EXPECT_NEAR(c.Creux_a(po / 6), section.Creux_a(po / 6) / 2, tolerance) << va;
        EXPECT_NEAR(c.Creux_a(1 - (1 - po) / 6), section.Creux_a(1 - (1 - po) / 6) / 2, tolerance) << va;
    }
}

TEST(FitCourbeToProfilePoly, KeepPoHoldsTheCurrentDraftOnlyWhenTheSectionIsFarFromIt) {
    const t_polygone_2d section = section_of(0.1f, 0.4f, 0.75f, 0.75f, 1.2f, 1.2f, 0, 300);
    struct Case {
        float tolerance;
        bool kept;
    };
    // The section is deepest near 0.43.
    for (const Case k : {Case{0.03f, true}, Case{0.2f, false}}) {
        t_courbe_cubik c = cubik();
        c.SetPo(0.5f);
        Flags f;
        f.keepPo = true;
        f.toleranceKeepPo = k.tolerance;
        fit(c, section, f);
        if (k.kept) {
            EXPECT_EQ(c.GetPo(), 0.5f);
            // The depth is then taken at the kept draft, below the maximum.
            EXPECT_NEAR(c.GetVa(), section.Creux_a(0.5f) / 2, 1e-4);
        } else {
            EXPECT_NEAR(c.GetPo(), deepest_of(section)[0], 1e-2);
        }
    }
}

TEST(FitCourbeToProfilePoly, ClampsLimitFactorsAndTangents) {
    // A section rising almost vertically from its leading point: an entry angle near 90 degrees.
    const t_polygone_2d section =
        poly({{0, 0}, {0.001f, 0.1f}, {0.4f, 0.2f}, {1, 0.2f}, {1.6f, 0.12f}, {2, 0}});
    t_courbe_cubik free = cubik();
    fit(free, section, Flags{});
    ASSERT_GT(free.GetTav(), 50.0f);
    t_courbe_cubik clamped = cubik();
    Flags f;
    f.clampTangents = true;
    f.clampFactors = true;
    fit(clamped, section, f);
    EXPECT_EQ(clamped.GetTav(), 49.99f);
    EXPECT_EQ(clamped.GetTar(), free.GetTar());
    EXPECT_LE(std::fabs(clamped.GetC1()), 19.99f);
}

TEST(FitCourbeToProfilePoly, ScanChoosesADraftInHundredths) {
    const t_polygone_2d section = section_of(0.1f, 0.37f, 0.7f, 0.8f, 1.4f, 1.1f, 0, 60);
    t_courbe_cubik c = cubik();
    Flags f;
    f.scanPo = true;
    fit(c, section, f);
    const float po = c.GetPo();
    EXPECT_GE(po, 0.1f);
    EXPECT_LE(po, 0.9f);
    EXPECT_EQ(po, std::nearbyint(po * 100) / 100.0f);
    EXPECT_NEAR(po, 0.37, 0.05);
    // The scan's choice fits at least as well as the direct fit at its neighbours.
    const float best = FitErrorProfile(section, c);
    for (const float other : {po - 0.01f, po + 0.01f}) {
        t_courbe_cubik d = cubik();
        d.SetPo(other);
        Flags g;
        g.tangentIter = true;
        g.keepPo = true;
        fit(d, section, g);
        EXPECT_LE(best, FitErrorProfile(section, d) * 1.0001f) << other;
    }
}

TEST(FitCourbeToProfilePoly, CustomResidualMakesTheCurvePassThroughTheSection) {
    const t_polygone_2d section =
        poly({{0, 0}, {0.2f, 0.12f}, {0.5f, 0.2f}, {0.8f, 0.23f}, {1.2f, 0.2f}, {1.6f, 0.14f}, {2, 0}});
    // Without an added profile, and with one from an earlier fit to another section: the fit
    // replaces it and does not measure against it.
    t_courbe_cubik bare = cubik();
    t_courbe_cubik earlier = cubik();
    const t_polygone_2d added = poly({{0, 0}, {0.3f, 0.05f}, {0.6f, -0.04f}, {1, 0}});
    earlier.DefineCustomData(&added);
    for (t_courbe_cubik* c : {&bare, &earlier}) {
        c->SetTypeCourbeCustomAjouteAdim(-1);
        Flags f;
        f.customResidual = true;
        fit(*c, section, f);
        ASSERT_NE(c->GetPtsControlCourbeCustomAjouteAdim(), nullptr);
        EXPECT_EQ(c->GetTypeCourbeCustomAjouteAdim(), 0);
        for (int32_t i = 1; i + 1 < section.GetCount(); ++i) {
            const t_vect2 p = section.Items(i);
            EXPECT_NEAR(c->Creux_a(p[0] / 2), p[1] / 2, 2e-3) << i;
        }
    }
    // Fitted again to the same section, the curve keeps its values to the last bit.
    t_courbe_cubik again(bare);
    Flags f;
    f.customResidual = true;
    fit(again, section, f);
    EXPECT_EQ(again.GetPo(), bare.GetPo());
    EXPECT_EQ(again.GetTav(), bare.GetTav());
    const t_polygone_2d& kept = *bare.GetPtsControlCourbeCustomAjouteAdim();
    const t_polygone_2d& refitted = *again.GetPtsControlCourbeCustomAjouteAdim();
    ASSERT_EQ(refitted.GetCount(), kept.GetCount());
    for (int32_t i = 0; i < kept.GetCount(); ++i) {
        EXPECT_EQ(refitted.Items(i)[0], kept.Items(i)[0]) << i;
        EXPECT_EQ(refitted.Items(i)[1], kept.Items(i)[1]) << i;
    }
}

TEST(FitCourbeToProfilePoly, TwoBezierModeOnTwoPointsGivesTheDefaultShape) {
    t_courbe_cubik c = cubik();
    c.set_VaPoC1C2TavTarPotavPotar(0.1f, 0.3f, 0.75f, 0.75f, 1.7f, 1.9f, 1, 1);
    Flags f;
    f.mode = 3;
    fit(c, poly({{0, 0}, {2, 0}}), f);
    EXPECT_EQ(c.GetMode(), 3);
    EXPECT_EQ(c.GetPo(), 0.5f);
    EXPECT_EQ(c.GetVa(), 0.0f);
    EXPECT_NEAR(c.GetC1(), 0.2f, 1e-6);
    EXPECT_NEAR(c.GetC2(), 0.2f, 1e-6);
    EXPECT_EQ(c.GetTav(), 1.7f);
    EXPECT_EQ(c.GetTar(), 1.9f);
}

TEST(FitCourbeToProfilePoly, TwoBezierModeFollowsATwoPieceSection) {
    // A section drawn by the two-piece mode itself, fitted back, raw and smoothed.
    for (const bool smooth : {false, true}) {
        const t_polygone_2d section = section_of(0.11f, 0.45f, 0.5f, 0.4f, 1.0f, 1.0f, 3, smooth ? 60 : 200);
        t_courbe_cubik c = cubik();
        Flags f;
        f.mode = 3;
        f.smooth = smooth;
        fit(c, section, f);
        EXPECT_NEAR(c.GetVa(), 0.11f, 2e-3) << smooth;
        EXPECT_NEAR(c.GetPo(), 0.45f, 2e-2) << smooth;
        // The curve levels the handles at the maximum depth while the fit, after its 200
        // iterations, still leaves them a little off level: a few hundredths of the depth.
        for (int i = 1; i < 20; ++i) {
            const float t = float(i) / 20;
            EXPECT_NEAR(c.Creux_a(t), section.Creux_a(t) / 2, 8e-3) << smooth << " " << t;
        }
    }
}

TEST(FitCourbeToProfilePoly, TwoBezierModeDropsASharpTurnAtTheEnds) {
    // Hooks at both edges (the second and the next-to-last points turn sharply) are dropped, so
    // the fit is the one of the clean section without those two points.
    const t_polygone_2d clean = section_of(0.1f, 0.45f, 0.6f, 0.6f, 1.0f, 1.0f, 3, 40);
    t_polygone_2d hooked(clean);
    t_polygone_2d trimmed(clean);
    {
        auto editor = hooked.Edit();
        auto& points = editor.Points();
        points[1] = {0.01f, -0.05f};
        points[points.size() - 2] = {1.99f, -0.05f};
    }
    trimmed.supprimer_element(trimmed.GetCount() - 2);
    trimmed.supprimer_element(1);
    Flags f;
    f.mode = 3;
    t_courbe_cubik fromHooked = cubik();
    t_courbe_cubik fromTrimmed = cubik();
    fit(fromHooked, hooked, f);
    fit(fromTrimmed, trimmed, f);
    EXPECT_EQ(fromHooked.GetTav(), fromTrimmed.GetTav());
    EXPECT_EQ(fromHooked.GetTar(), fromTrimmed.GetTar());
    EXPECT_EQ(fromHooked.GetPoTar(), fromTrimmed.GetPoTar());
    EXPECT_EQ(fromHooked.GetC2(), fromTrimmed.GetC2());
}

TEST(FitCourbeToProfilePoly, BezierPoleCurveTakesTheDimensionlessPoints) {
    t_courbe_bezier c({0, 0, 0}, {10, 0, 0}, {0, 10, 0});
    EXPECT_TRUE(fit(c, poly({{1, 1}, {2, 2}, {3, 2}, {5, 1}}), Flags{}));
    ASSERT_EQ(c.GetListePoles().GetCount(), 4);
    EXPECT_THAT(c.get_le_pole(1).P[1], NearVec(t_vect2{0.25f, 0.25f}, 1e-6));
    EXPECT_THAT(c.get_le_pole(2).P[1], NearVec(t_vect2{0.5f, 0.25f}, 1e-6));
}

TEST(FitCourbeToProfilePoly, SectionsWithoutChordAndOtherKindsChangeNothing) {
    const std::vector<t_polygone_2d> sections{poly({{1, 1}}), poly({{0, 0}, {1, 1}, {0, 0}}),
                                              t_polygone_2d()};
    for (const t_polygone_2d& section : sections) {
        t_courbe_cubik c = cubik();
        c.set_VaPoC1C2TavTarPotavPotar(0.1f, 0.3f, 0.7f, 0.8f, 1.7f, 1.9f, 1, 1);
        c.SetMode(2);
        Flags f;
        f.mode = 3;
        EXPECT_FALSE(fit(c, section, f));
        EXPECT_EQ(c.GetMode(), 2);
        EXPECT_EQ(c.GetVa(), 0.1f);
        EXPECT_EQ(c.GetPo(), 0.3f);
        EXPECT_EQ(c.GetTar(), 1.9f);
    }
    t_courbe_parabolik p({0, 0, 0}, {2, 0, 0}, {0, 2, 0});
    const float before = p.Creux_a(0.3f);
    EXPECT_FALSE(fit(p, poly({{0, 0}, {1, 0.5f}, {2, 0}}), Flags{}));
    EXPECT_EQ(p.Creux_a(0.3f), before);
}

} // namespace
} // namespace tv
