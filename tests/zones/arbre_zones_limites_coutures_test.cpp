/*
 * Tests the adjustment of seam ends near the corners of a zone's outline and of seams that cross.
 * SquarePlan provides a unit square with both end switches on, add puts a seam between two outline
 * segments, and AdjustSeamLimits or its recursive form then moves the ends. The tests compare
 * control points before and after, and also cover what follows from a move: a script's seam that
 * is removed, panel records that stay in place and branches that take a new outline.
 */
#include "zones/arbre_zones.h"

#include "zone_fixtures.h"

#include "support/float_matchers.h"

#include "curves/courbe.h"
#include "seams/couture.h"
#include "zones/info_panneau.h"
#include "zones/plan_de_coupe.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tv {
namespace {

using test::NearVec;
using test::seam_on_segments;
using test::unit_square;

// Far below the distances that the ends move, such as 0.05 to a corner, so an end that stayed
// cannot pass for one that snapped.
constexpr float kTolLimites = 1e-5f;

// The unit square (plane coordinates -0.5..0.5, outline segment 0 the bottom edge, 1 the right
// one, 2 the top, 3 the left) as the root of a panels plan, its switches on with the threshold.
struct SquarePlan {
    explicit SquarePlan(float p_threshold) {
        plan.f_arbre_zones = unit_square(&plan);
        root().SetadjustSeamStart(true);
        root().SetadjustSeamEnd(true);
        root().SetSeamAdjustementThreshold(p_threshold);
    }
    t_arbre_zones& root() { return *plan.f_arbre_zones; }
    // Each point comes with the outline segment it lies on: (0, 0.5) goes with segment 2, the top
    // edge.
    t_couture& add(t_vect2 p_1, int32_t p_ip1, t_vect2 p_2, int32_t p_ip2, bool p_script = false) {
        auto seam = seam_on_segments(root(), p_1, p_ip1, p_2, p_ip2, true);
        seam->SetCreeFromScript(p_script);
        // The zone owns the seam after the move, so the reference is fetched back through the
        // index that ajouter_couture returns.
        return *root().get_couture(root().ajouter_couture(std::move(seam)));
    }
    t_plan_de_coupe plan{nullptr, kPlanKindPanels};
};

t_vect2 start_of(const t_couture& p_seam) {
    return p_seam.Getcourbe()->get_point_controle(0);
}

// Control points 0 and 2 are the ends; point 1 between them shapes the curve.
t_vect2 end_of(const t_couture& p_seam) {
    return p_seam.Getcourbe()->get_point_controle(2);
}

TEST(SeamLimits, EndsSnapToCornersWithinTheThresholdAndTurn) {
    struct Cas {
        const char* name;
        t_vect2 start;
        t_vect2 end;
        int32_t endSegment;
        float threshold;
        t_vect2 expectedStart;
        t_vect2 expectedEnd;
    };
    const t_vect2 corner{-0.5f, -0.5f};
    const t_vect2 near{-0.45f, -0.5f};
    const t_vect2 top{0, 0.5f};
    // The distance must be strictly below the threshold. From (-0.25, -0.5) to the corner it is
    // 0.25, exact in binary floating point, so 0.25 leaves the end and 0.2501 moves it. In the
    // short seam both ends are in reach, at 0.05 and 0.04, but moving both would shrink it to a
    // point.
    for (const Cas& c : std::vector<Cas>{
             {"start 0.05 from the corner", near, top, 2, 0.1f, corner, top},
             // The start would turn the seam by 51 degrees, the end by 39.
             {"short seam across the corner", near, {-0.5f, -0.46f}, 3, 0.1f, near, corner},
             {"exactly the threshold away", {-0.25f, -0.5f}, top, 2, 0.25f, {-0.25f, -0.5f}, top},
             {"just within the threshold", {-0.25f, -0.5f}, top, 2, 0.2501f, corner, top},
         }) {
        SCOPED_TRACE(c.name);
        SquarePlan p(c.threshold);
        t_couture& seam = p.add(c.start, 0, c.end, c.endSegment);
        // The plan's forced threshold does not count while the zone's switches decide.
        p.root().AdjustSeamLimitsRecurse(true, kSeamLimitsOwnSwitches, kSeamLimitsPlanThreshold, nullptr);
        EXPECT_THAT(start_of(seam), NearVec(c.expectedStart, kTolLimites));
        EXPECT_THAT(end_of(seam), NearVec(c.expectedEnd, kTolLimites));
    }
}

TEST(SeamLimits, SwitchesOffLeaveTheZoneUnlessForced) {
    SquarePlan p(0.1f);
    p.root().SetadjustSeamStart(false);
    p.root().SetadjustSeamEnd(false);
    t_couture& seam = p.add({-0.45f, -0.5f}, 0, {0, 0.5f}, 2);
    // With -1 the zone's own switches decide, and both are off, so the end stays although it is
    // 0.05 from the corner. With 0 below, the adjustment is forced and the same end moves.
    p.root().AdjustSeamLimits(true, -1, 0.1f, nullptr);
    EXPECT_THAT(start_of(seam), NearVec(t_vect2{-0.45f, -0.5f}, kTolLimites));
    p.root().AdjustSeamLimits(true, 0, 0.1f, nullptr);
    EXPECT_THAT(start_of(seam), NearVec(t_vect2{-0.5f, -0.5f}, kTolLimites));
}

// The starts lie 0.05 and 0.08 from the corner, both within 0.1. The first seam stays although a
// script made it; the later seam is removed if it comes from a script, and otherwise shares the
// corner.
TEST(SeamLimits, ASecondSeamOnTheSameCornerGoesWhenAScriptMadeIt) {
    for (bool script : {true, false}) {
        SCOPED_TRACE(script ? "script" : "by hand");
        SquarePlan p(0.1f);
        t_couture& first = p.add({-0.45f, -0.5f}, 0, {-0.1f, 0.5f}, 2, true);
        // This reference is valid after the adjustment just when the seam was added by hand, so
        // the script case must not read it.
        t_couture& second = p.add({-0.42f, -0.5f}, 0, {0.3f, 0.5f}, 2, script);
        // Two seams make three panels. The names show later which record went with the removed
        // seam.
        for (int32_t i = 0; i < 3; ++i)
            p.root().Getliste_infosPanneaux().get_InfoPanneau(i)->f_GroupeTissu = "P" + std::to_string(i);
        p.root().AdjustSeamLimits(true, -1, 0.0f, nullptr);
        EXPECT_EQ(p.root().get_couture(0), &first);
        EXPECT_THAT(start_of(first), NearVec(t_vect2{-0.5f, -0.5f}, kTolLimites));
        if (script) {
            ASSERT_EQ(p.root().NbCoutures(), 1);
            // The records keep their place: the panel after the first seam is still P1.
            ASSERT_EQ(p.root().Getliste_infosPanneaux().GetCount(), 2);
            EXPECT_EQ(p.root().Getliste_infosPanneaux().get_InfoPanneau(1)->f_GroupeTissu, "P1");
        } else {
            ASSERT_EQ(p.root().NbCoutures(), 2);
            EXPECT_THAT(start_of(second), NearVec(t_vect2{-0.5f, -0.5f}, kTolLimites));
        }
    }
}

// The seams cross at (0, -0.05). With the check on, the second keeps its start and takes the end
// of the first, so they meet on the right edge instead of crossing. The small threshold keeps
// corners out of it: the nearest is 0.3 away.
TEST(SeamLimits, ConsecutiveCrossingSeamsShareAnEndOfTheFirst) {
    for (bool check : {true, false}) {
        SCOPED_TRACE(check);
        SquarePlan p(0.001f);
        t_couture& first = p.add({-0.5f, -0.2f}, 3, {0.5f, 0.1f}, 1);
        t_couture& second = p.add({-0.5f, 0.1f}, 3, {0.5f, -0.2f}, 1);
        p.root().AdjustSeamLimits(check, -1, 0.0f, nullptr);
        EXPECT_THAT(start_of(second), NearVec(t_vect2{-0.5f, 0.1f}, kTolLimites));
        EXPECT_THAT(end_of(second), NearVec(check ? end_of(first) : t_vect2{0.5f, -0.2f}, kTolLimites));
    }
}

TEST(SeamLimits, AZoneSeamEndNearACornerSnapsAndTheBranchesFollow) {
    SquarePlan p(0.1f);
    // The seam cuts the zone here instead of being added to it, so moving its end also changes the
    // outlines of both branches.
    p.root().Couper_Zone(seam_on_segments(p.root(), {-0.45f, -0.5f}, 0, {0, 0.5f}, 2, true), 0.0f, false);
    p.root().AdjustSeamLimits(true, -1, 0.0f, nullptr);
    t_couture& zoneSeam = *p.root().Getcouture_fille();
    EXPECT_THAT(start_of(zoneSeam), NearVec(t_vect2{-0.5f, -0.5f}, kTolLimites));
    // Each branch lies on an outline that ends at the moved seam end.
    for (t_arbre_zones* branch : {p.root().Getbranche_a(), p.root().Getbranche_b()}) {
        // Getpolygone gives 3D points, in which the corner at plane coordinates (-0.5, -0.5) is
        // the origin. Before the move the seam started 0.05 to its right, so just the left branch
        // had this corner; now both must have it.
        bool atCorner = false;
        for (t_vect3 v : *branch->Getcontour_zone()->Getpolygone())
            atCorner = atCorner || (std::abs(v[0]) < kTolLimites && std::abs(v[1]) < kTolLimites);
        EXPECT_TRUE(atCorner) << branch->GetidentificateurZone();
    }
}

} // namespace
} // namespace tv
