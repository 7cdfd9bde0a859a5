/*
 * Checks how a zone's closed outline is cut along a seam into two branches, how the branches are
 * merged back, and which cuts a clean-up pass then removes. Most tests build a unit square or
 * rectangle on a local plan or sail, cut it with Couper_Zone, and compare the branches with
 * hand-worked outlines through expect_outline. The seam is moved into the zone, so a test that
 * needs it later takes a raw pointer first or asks the zone for it. The clean-up tests cut first,
 * run supprimerCouturesFillesNonXCut on the root, and read the outcome from whether the root still
 * holds its seam.
 */
#include "zones/arbre_zones.h"

#include "zone_fixtures.h"

#include "support/float_matchers.h"
#include "support/test_sails.h"

#include "curves/polygone_3d.h"
#include "seams/couture.h"
#include "seams/liste_coutures.h"
#include "surface/contour_zone.h"
#include "zones/plan_de_coupe.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::NearVec;
using test::seam_between;
using test::seam_on_segments;
using test::unit_square;

// Bounds the error when outline and corner points are compared; indices, flags and overlaps are
// compared exactly.
constexpr float kTolArbreZonesRefente = 1e-6f;

std::vector<t_vect3> points_of(const t_polygone_3d& p_poly) {
    return {p_poly.begin(), p_poly.end()};
}

std::vector<int32_t> indices_of(const t_liste_indice& p_indices) {
    return {p_indices.begin(), p_indices.end()};
}

// The branch outline is p_points closed, with corners at p_corners with and without overlap,
// and the corner polylines hold the outline's points at those corners.
void expect_outline(t_arbre_zones& p_branch, const std::vector<t_vect3>& p_points,
                    const std::vector<int32_t>& p_corners) {
    // The corner numbers index the closed list, so the last one may equal p_points.size(). With
    // four points, corner 4 is the closing copy of point 0.
    const t_contour_zone& c = *p_branch.Getcontour_zone();
    std::vector<t_vect3> closed = p_points;
    closed.push_back(p_points.front());
    const std::vector<t_vect3> outline = points_of(*c.Getpolygone());
    // A size mismatch leaves this helper at once, which keeps the indexing below in range, but the
    // calling test carries on with its next line.
    ASSERT_EQ(outline.size(), closed.size());
    for (size_t i = 0; i < closed.size(); ++i)
        EXPECT_THAT(outline[i], NearVec(closed[i], kTolArbreZonesRefente)) << "point " << i;
    EXPECT_EQ(indices_of(*c.Getindices_coins()), p_corners);
    EXPECT_EQ(indices_of(*c.Getindices_coinsAvecRecou()), p_corners);
    // The count is checked before Items(k) is read for each expected corner.
    ASSERT_EQ(c.Getcoins()->GetCount(), static_cast<int32_t>(p_corners.size()));
    for (size_t k = 0; k < p_corners.size(); ++k) {
        EXPECT_THAT(c.Getcoins()->Items(static_cast<int32_t>(k)),
                    NearVec(closed[size_t(p_corners[k])], kTolArbreZonesRefente));
        EXPECT_THAT(c.GetcoinsAvecRecou()->Items(static_cast<int32_t>(k)),
                    NearVec(closed[size_t(p_corners[k])], kTolArbreZonesRefente));
    }
}

// The unit square's plane is centred on (0.5, 0.5) along x and y.
TEST(CouperZone, BranchOutlinesWalkTheOutlineBackwardsFromEachEnd) {
    t_plan_de_coupe plan(nullptr, 0);
    auto z = unit_square(&plan);
    auto seam = seam_between(*z, {0.5f, 0, 0}, {0.5f, 1, 0});
    // Segment i runs from outline point i to point i + 1. The square goes (0,0), (1,0), (1,1),
    // (0,1), so the bottom edge is segment 0 and the top edge segment 2.
    ASSERT_EQ(seam->Getip1(), 0);
    ASSERT_EQ(seam->Getip2(), 2);
    // Taken before the move, since the unique pointer is empty afterwards; it lets the test check
    // that the zone holds this same seam object.
    t_couture* kept = seam.get();
    z->Couper_Zone(std::move(seam), 0.02f, true);

    EXPECT_EQ(z->Getcouture_fille(), kept);
    EXPECT_EQ(kept->Getrecouvrement(), 0.02f);
    EXPECT_EQ(z->Getcontour_zone()->Getrecou_zone(), 0.02f);
    ASSERT_NE(z->Getbranche_a(), nullptr);
    ASSERT_NE(z->Getbranche_b(), nullptr);
    // A starts at the seam's first end on segment 0, steps back to point 0, wraps to point 3 and
    // stops at the second end. B starts at that second end and steps back through points 2 and 1.
    // Both seam ends count as corners, hence 0 and 3, plus the closing point 4.
    expect_outline(*z->Getbranche_a(), {{0.5f, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0.5f, 1, 0}}, {0, 1, 2, 3, 4});
    expect_outline(*z->Getbranche_b(), {{0.5f, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0.5f, 0, 0}}, {0, 1, 2, 3, 4});
    for (t_arbre_zones* b : {z->Getbranche_a(), z->Getbranche_b()}) {
        // The parent is the plan, not the zone that was cut.
        EXPECT_EQ(b->Getparent(), &plan);
        EXPECT_EQ(b->NbCoutures(), 0);
        EXPECT_EQ(b->Getcouture_fille(), nullptr);
    }
}

TEST(CouperZone, SeamEndsOnVerticesAreNotRepeated) {
    t_plan_de_coupe plan(nullptr, 0);
    // From the vertex (1, 0), given as the start of segment 1, to the middle of the top edge.
    auto z = unit_square(&plan);
    // In plane coordinates (0.5, -0.5) is the vertex (1, 0). Walking back from segment 1 first
    // meets point 1, the same place as the seam end, so A would hold it twice if it were not
    // skipped. B stops at that vertex and has three points, not four.
    z->Couper_Zone(seam_on_segments(*z, {0.5f, -0.5f}, 1, {0, 0.5f}, 2), 0, true);
    expect_outline(*z->Getbranche_a(), {{1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0.5f, 1, 0}}, {0, 1, 2, 3, 4});
    expect_outline(*z->Getbranche_b(), {{0.5f, 1, 0}, {1, 1, 0}, {1, 0, 0}}, {0, 1, 2, 3});

    // From the middle of the bottom edge to the vertex (1, 1), given as the end of segment 1.
    auto w = unit_square(&plan);
    // Here the clash is at the far end of A: going back through points 0, 3 and 2 reaches (1, 1),
    // which is also where the seam ends.
    w->Couper_Zone(seam_on_segments(*w, {0, -0.5f}, 0, {0.5f, 0.5f}, 1), 0, true);
    expect_outline(*w->Getbranche_a(), {{0.5f, 0, 0}, {0, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {0, 1, 2, 3, 4});
    expect_outline(*w->Getbranche_b(), {{1, 1, 0}, {1, 0, 0}, {0.5f, 0, 0}}, {0, 1, 2, 3});
}

TEST(CouperZone, CornersAreMetInWalkingOrderWhateverTheStart) {
    t_plan_de_coupe plan(nullptr, 0);
    // A hexagon with corners at 0, 2 and 4 only, cut from segment 3 to segment 0.
    auto z = test::polygon_zone(&plan, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {0, 1, 0}},
                                {0, 2, 4});
    // Corner numbers are positions in the new outline, not in the old one. In B the old corner 4,
    // at (1, 1), becomes position 3, after the seam end, (0, 0) and (0, 1).
    z->Couper_Zone(seam_between(*z, {2, 0.5f, 0}, {0.5f, 0, 0}), 0, true);
    ASSERT_EQ(z->Getcouture_fille()->Getip1(), 2);
    ASSERT_EQ(z->Getcouture_fille()->Getip2(), 0);
    // A: the end on the right edge, back through (2, 0) and (1, 0), to the bottom; (2, 0) is
    // corner 2.
    expect_outline(*z->Getbranche_a(), {{2, 0.5f, 0}, {2, 0, 0}, {1, 0, 0}, {0.5f, 0, 0}}, {0, 1, 3, 4});
    // B: from the bottom back through (0, 0), (0, 1), (1, 1), (2, 1), corners 0 and 4 in turn.
    expect_outline(*z->Getbranche_b(),
                   {{0.5f, 0, 0}, {0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {2, 0.5f, 0}}, {0, 1, 3, 5, 6});
}

TEST(CouperZone, CuttingAgainKeepsTheBranchesAndTheirSeams) {
    t_plan_de_coupe plan(nullptr, 0);
    auto z = unit_square(&plan);
    z->SetidentificateurZone("A");
    z->Couper_Zone(seam_between(*z, {0.5f, 0, 0}, {0.5f, 1, 0}), 0, true);
    t_arbre_zones* a = z->Getbranche_a();
    t_arbre_zones* b = z->Getbranche_b();
    EXPECT_EQ(a->GetidentificateurZone(), "A_A");
    EXPECT_EQ(b->GetidentificateurZone(), "A_B");
    // Gives A something to lose, so the second cut can show that the branch object is updated in
    // place and not rebuilt.
    a->ajouter_couture(test::seam_between(*a, {0, 0.5f, 0}, {0.5f, 0.5f, 0}));

    // The cut moves from x = 0.5 to x = 0.25: both branch pointers stay valid while their outlines
    // change.
    z->Couper_Zone(seam_between(*z, {0.25f, 0, 0}, {0.25f, 1, 0}), 0, true);
    EXPECT_EQ(z->Getbranche_a(), a);
    EXPECT_EQ(z->Getbranche_b(), b);
    EXPECT_EQ(a->NbCoutures(), 1);
    expect_outline(*a, {{0.25f, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0.25f, 1, 0}}, {0, 1, 2, 3, 4});
    // Called with no seam, the zone is cut again along the one it holds.
    t_couture* held = z->Getcouture_fille();
    // The outline of B is checked after this call, so it must still end at x = 0.25.
    z->Couper_Zone(nullptr, 0, true);
    EXPECT_EQ(z->Getcouture_fille(), held);
    expect_outline(*b, {{0.25f, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0.25f, 0, 0}}, {0, 1, 2, 3, 4});
}

TEST(CouperZone, BranchesInheritTheSplitState) {
    t_plan_de_coupe plan(nullptr, 0);
    auto ancestor = unit_square(&plan);
    // A zone that is itself split becomes the reference for its branches; otherwise they take over
    // the reference the zone had from its ancestor, or null if there was none.
    const struct {
        const char* name;
        bool split;
        bool parentSplit;
        bool expectedParentSplit;
        bool refIsZone;
        bool refIsAncestor;
    } cases[] = {
        {"zone split", true, false, true, true, false},
        {"ancestor split", false, true, true, false, true},
        {"neither", false, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto z = unit_square(&plan);
        z->f_ZoneRefendue = c.split;
        z->f_ParentZoneRefendue = c.parentSplit;
        if (c.parentSplit)
            z->f_RefParentZoneRefendue = ancestor.get();
        z->Couper_Zone(seam_between(*z, {0.5f, 0, 0}, {0.5f, 1, 0}), 0, true);
        for (t_arbre_zones* b : {z->Getbranche_a(), z->Getbranche_b()}) {
            EXPECT_EQ(b->GetParentZoneRefendue(), c.expectedParentSplit);
            const t_arbre_zones* expectedRef = c.refIsZone       ? z.get()
                                               : c.refIsAncestor ? ancestor.get()
                                                                 : nullptr;
            EXPECT_EQ(b->GetRefParentZoneRefendue(), expectedRef);
            // The zone's own split flag is not copied: a branch learns of the split through the
            // parent flag and reference.
            EXPECT_FALSE(b->GetZoneRefendue());
        }
    }
}

TEST(CouperZone, SeamEndingOffTheOutlineIsRefusedAndTheZoneKept) {
    t_plan_de_coupe plan(nullptr, 0);
    auto z = unit_square(&plan);
    z->SetidentificateurZone("A_B");
    // The square has segments 0 to 3. The pairs try a first end far past the range, a second end
    // just past it (4 is the closing point, which starts no segment) and a negative first end.
    for (const auto& [ip1, ip2] : {std::pair{7, 2}, std::pair{0, 4}, std::pair{-1, 2}}) {
        SCOPED_TRACE(std::to_string(ip1) + " " + std::to_string(ip2));
        try {
            z->Couper_Zone(seam_on_segments(*z, {0, -0.5f}, ip1, {0, 0.5f}, ip2), 0.01f, true);
            ADD_FAILURE() << "no error";
        } catch (const EZoneSeamOffOutline& e) {
            // The message has to name the zone, so that the failing one can be found.
            EXPECT_THAT(e.Message(), testing::HasSubstr("A_B"));
        }
        // The requested overlap was 0.01, so reading 0 shows that a refused cut leaves no trace.
        // The loop also relies on this, as the same zone serves the next pair.
        EXPECT_EQ(z->Getcouture_fille(), nullptr);
        EXPECT_EQ(z->Getbranche_a(), nullptr);
        EXPECT_EQ(z->Getcontour_zone()->Getrecou_zone(), 0.0f);
    }
}

TEST(CollerZones, LeavesALeafWithEverythingInvalid) {
    t_plan_de_coupe plan(nullptr, 0);
    auto z = unit_square(&plan);
    z->Couper_Zone(seam_between(*z, {0.5f, 0, 0}, {0.5f, 1, 0}), 0, true);
    // Set to true by hand, so that finding them false afterwards is the work of Coller_Zones and
    // not a leftover state.
    z->f_contoursEtCoinsInternes_ok->SET_valeur(0, true);
    z->f_elt3d_complexe_coutures_ok = true;
    z->f_ListeInfosLatte_ok = true;
    z->Coller_Zones();
    EXPECT_EQ(z->Getbranche_a(), nullptr);
    EXPECT_EQ(z->Getbranche_b(), nullptr);
    EXPECT_EQ(z->Getcouture_fille(), nullptr);
    EXPECT_FALSE(z->f_contoursEtCoinsInternes_ok->GET_valeur(0));
    EXPECT_FALSE(z->f_elt3d_complexe_coutures_ok);
    EXPECT_FALSE(z->f_ListeInfosLatte_ok);
}

// ---------------------------------------------------------------------------------------------
// Cross-cut clean-up
// ---------------------------------------------------------------------------------------------

TEST(SupprimerCouturesFillesNonXCut, OrdinaryZoneKeepsLuffToLeechCuts) {
    // The luff is the edge x = 0, the leech x = 1, the foot y = 0 and the head y = 1. Both
    // directions of the luff to leech cut are tried, as the order of the ends must not matter.
    const struct {
        const char* name;
        t_vect3 a, b;
        bool kept;
    } cases[] = {
        {"luff to leech", {0, 0.25f, 0}, {1, 0.75f, 0}, true},
        {"leech to luff", {1, 0.75f, 0}, {0, 0.25f, 0}, true},
        {"luff to foot", {0, 0.5f, 0}, {0.5f, 0, 0}, false},
        {"foot to head", {0.5f, 0, 0}, {0.5f, 1, 0}, false},
    };
    for (bool reversed : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (reversed ? ", reversed outline" : ""));
            // Each case needs a new sail because the cuts and the clean-up change its root zone; z
            // refers into s and must not outlive it.
            test::RectangleSail s(1, 1);
            t_arbre_zones& z = s.root(1, reversed);
            z.Couper_Zone(seam_between(z, c.a, c.b, true), 0, true);
            // A cut down the middle of branch A ends on the seam or the foot, never on both the
            // luff and the leech: it goes in any case.
            t_arbre_zones& a = *z.Getbranche_a();
            // The mean x puts the cut inside the branch whichever side A is on: a branch spanning
            // x = 0 to 0.5 is cut at 0.25.
            const t_vect3 m = a.Getcontour_zone()->Getpolygone()->GetBaryPointsSaufDernier();
            a.Couper_Zone(seam_between(a, {m[0], 0, 0}, {m[0], 1, 0}, true), 0, true);
            // Called on the root alone, yet the cut inside branch A must go too, so the clean-up
            // works down the tree.
            z.supprimerCouturesFillesNonXCut();
            EXPECT_EQ(z.Getcouture_fille() != nullptr, c.kept);
            if (c.kept) {
                // Looked at when the root keeps its seam, because a merged zone has no branch A to
                // follow.
                EXPECT_EQ(z.Getbranche_a()->Getcouture_fille(), nullptr);
            }
        }
}

TEST(SupprimerCouturesFillesNonXCut, SplitZoneKeepsCutsWithinFortyFiveDegreesOfTheFoot) {
    // The plane runs from the clew to the tack and up: plane (0.5 - x, y - 0.5). The luff is
    // outline segment 2, the head segment 1; the ends are given exactly.
    const float x46 = 0.75f / std::tan(46.0f * std::numbers::pi_v<float> / 180.0f);
    // Each seam rises 0.75, from -0.25 to 0.5. A run of 0.75 gives exactly 45 degrees, which is
    // still kept; at 46 degrees the run is about 0.724, ending near x = -0.224, and the cut goes.
    const struct {
        const char* name;
        t_vect2 p1;
        int32_t ip1;
        t_vect2 p2;
        int32_t ip2;
        bool kept;
    } cases[] = {
        {"45 degrees", {0.5f, -0.25f}, 2, {-0.25f, 0.5f}, 1, true},
        {"45 degrees, head end first", {-0.25f, 0.5f}, 1, {0.5f, -0.25f}, 2, true},
        {"46 degrees", {0.5f, -0.25f}, 2, {0.5f - x46, 0.5f}, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::RectangleSail s(1, 1);
        t_arbre_zones& z = s.root(1);
        // Confirms the plane mapping the cases rely on: (0, 0.25) gives (0.5 - 0, 0.25 - 0.5).
        // Exact comparison works because these values are exact in binary.
        ASSERT_EQ(z.Getcontour_zone()->Projeter_Point3d_Sur_PlanRef({0, 0.25f, 0}), (t_vect2{0.5f, -0.25f}));
        // Selects the angle rule. These cuts run from luff to head, so the luff to leech rule of
        // an ordinary zone would not keep them.
        z.f_ZoneRefendue = true;
        z.Couper_Zone(seam_on_segments(z, c.p1, c.ip1, c.p2, c.ip2, true), 0, true);
        z.supprimerCouturesFillesNonXCut();
        EXPECT_EQ(z.Getcouture_fille() != nullptr, c.kept);
    }
}

TEST(SupprimerCouturesFillesNonXCut, NothingWithoutASkeleton) {
    test::TestSail sail;
    t_plan_de_coupe plan(&sail, 0);
    plan.f_arbre_zones = unit_square(&plan);
    t_arbre_zones& z = *plan.f_arbre_zones;
    // A foot to head cut, which the clean-up removes from an ordinary zone on a RectangleSail; its
    // survival here shows that the pass did nothing.
    z.Couper_Zone(seam_between(z, {0.5f, 0, 0}, {0.5f, 1, 0}, true), 0, true);
    z.supprimerCouturesFillesNonXCut();
    EXPECT_NE(z.Getcouture_fille(), nullptr);
}

} // namespace
} // namespace tv
