/*
 * Checks the contours, corners and seam positions a zone derives from its seams on a patches plan
 * and on a fibres plan. The zone is a 4 x 4 square centred on the origin, with eight outline
 * segments, and each seam names the two segments its ends belong to. Seams go in first, then the
 * results are read back by panel index. Seam positions are indices into a contour, so points are
 * looked up through them.
 */
#include "panels/panel_contour.h"

#include "panels/panel_fixtures.h"

#include "foundation/vect_math.h"
#include "seams/couture.h"
#include "surface/contour_zone.h"
#include "zones/arbre_zones.h"
#include "zones/plan_de_coupe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace tv {
namespace {

using test::square8;

// A slanted seam from the right side at y = -1 to the left side at y = -0.5: the line across its
// middle leaves the square at (-0.16, -2) below and (0.34, 2) above.
std::unique_ptr<t_couture> slanted(t_arbre_zones& z) {
    return test::seam_on_segments(z, {2, -1}, 2, {-2, -0.5f}, 7, true);
}

TEST(PatchBlockContours, FacingIndexLooksTowardTheReferencePoint) {
    auto z = square8(nullptr);
    auto s = slanted(*z);
    const t_polygone_2d& O = z->Getcontour()->Getpolygone_projete();
    const struct {
        int32_t reference;
        int32_t facing;
    } cases[] = {{0, 1}, {5, 5}, {-1, 5}, {99, 5}};
    // Reference 0 lies below the seam and gives 1, the outline point by the lower crossing; 5 lies
    // above and gives itself. The out-of-range references -1 and 99 both end on the upper side.
    for (const auto& c : cases)
        EXPECT_EQ(FindContourIndexFacingSeamMiddle(O, *s, c.reference), c.facing) << c.reference;

    // A line across the middle that leaves through no outline point gives the reference back.
    auto outside = test::seam_on_segments(*z, {12, 10}, 2, {8, 10}, 7, true);
    // The seam's middle is (10, 10), so the line across it is x = 10, clear of a square that ends
    // at x = 2.
    EXPECT_EQ(FindContourIndexFacingSeamMiddle(O, *outside, 3), 3);
}

TEST(PatchBlockContours, ZoneThenOnePatchPerSeam) {
    t_plan_de_coupe plan(nullptr, kPlanKindPatches);
    const struct {
        const char* name;
        int32_t reference;
        float patchArea;
    } cases[] = {{"reference below", 0, 5.0f}, {"reference above", 5, 11.0f}};
    // The seam meets the sides 1 and 1.5 above the bottom edge, so the part below it measures 4 x
    // 1.25 = 5 and the part above 16 - 5 = 11. The patch is the part on the reference point's
    // side.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto z = square8(&plan);
        z->SetTypeDelimitationPanneauPourPose(2);
        z->ajouter_couture(slanted(*z));
        z->ajouter_couture(test::seam_on_segments(*z, {2, 1}, 3, {-2, 1}, 6, true));
        z->f_IndicePointDansContourProjetePourReferencePanneauPourPose2 = c.reference;
        ASSERT_EQ(z->GetNbPanneaux(), 3);

        // Panel 0 is the zone, with two virtual seams on opposite sides.
        EXPECT_EQ(z->get_contour_interne(0).GetCount(), 9);
        EXPECT_NEAR(z->get_contour_interne(0).Getsurface(), 16.0f, 1e-4f);
        EXPECT_EQ(z->Get_indicesPositionsCoutureSurContourInterne(0).GetCount(), 0);
        // Four positions are two ends for each virtual seam; the five corners below are the
        // square's four with the first repeated to close.
        EXPECT_EQ(z->Get_indicesPositionCoutureVirtuelleSurContourInterne(0).GetCount(), 4);
        EXPECT_EQ(z->get_coins_interne(0).GetCount(), 5);

        const t_polygone_2d& patch = z->get_contour_interne(1);
        EXPECT_NEAR(std::fabs(patch.Getsurface()), c.patchArea, 1e-4f);
        EXPECT_TRUE(vect2_equal_tol(patch.premier(), patch.dernier(), 1e-6f));
        // The patch contour starts on the seam, hence position 0; the second position finds the
        // seam's other end.
        const t_liste_entiers& pos = z->Get_indicesPositionsCoutureSurContourInterne(1);
        ASSERT_EQ(pos.GetCount(), 2);
        EXPECT_EQ(pos.get_valeur(0), 0);
        EXPECT_TRUE(vect2_equal_tol(patch.get_element(pos.get_valeur(1)), {-2, -0.5f}, 1e-5f));
        EXPECT_EQ(z->get_contour_interneSansRecou(1).GetCount(), patch.GetCount());
        // The corners repeat only the first one, at the end.
        const t_polygone_2d& coins = z->get_coins_interne(1);
        for (int32_t i = 1; i < coins.GetCount(); ++i)
            for (int32_t j = i + 1; j < coins.GetCount(); ++j)
                EXPECT_FALSE(vect2_equal_tol(coins.get_element(i), coins.get_element(j), 1e-5f))
                    << i << " " << j;
        EXPECT_EQ(z->get_coins_interne3D(1).GetCount(), coins.GetCount());
    }
}

TEST(PatchBlockContours, StrapRectangle) {
    t_plan_de_coupe plan(nullptr, kPlanKindFibres);
    auto z = square8(&plan);
    auto strap = test::seam_on_segments(*z, {-0.75f, 0.5f}, 7, {0.75f, 0.5f}, 3, true);
    strap->SetTypeCouture(t_TypeCouture::H_Sangle);
    strap->Setrecouvrement(0.04f);
    z->ajouter_couture(std::move(strap));
    ASSERT_EQ(z->GetTypeDelimitationPanneau(), 3);
    const t_polygone_2d& C = z->get_contour_interne(0);
    ASSERT_EQ(C.GetCount(), 9);
    // Half the 0.04 overlap goes to each side of y = 0.5, giving 0.52 and 0.48 along the seam's
    // length of 1.5.
    const t_vect2 expected[] = {{-0.75f, 0.5f}, {-0.75f, 0.52f}, {0, 0.52f},
                                {0.75f, 0.52f}, {0.75f, 0.5f},   {0.75f, 0.48f},
                                {0, 0.48f},     {-0.75f, 0.48f}, {-0.75f, 0.5f}};
    for (int32_t i = 0; i < 9; ++i) {
        // Either side may come first, by the normal the seam has.
        const t_vect2 P = C.get_element(i);
        const t_vect2 E = expected[i];
        EXPECT_NEAR(P[0], E[0], 1e-5f) << i;
        EXPECT_NEAR(std::fabs(P[1] - 0.5f), std::fabs(E[1] - 0.5f), 1e-5f) << i;
    }
    EXPECT_NEAR(std::fabs(C.Getsurface()), 1.5f * 0.04f, 1e-5f);
    // Nine contour points less the two at x = 0, which lie inside the long sides, leave seven
    // corners; corner 3 is therefore contour point 4, the seam's far end.
    EXPECT_EQ(z->get_coins_interne(0).GetCount(), 7);
    EXPECT_EQ(z->get_coins_interne(0).get_element(3), C.get_element(4));
    const t_liste_entiers& pos = z->Get_indicesPositionsCoutureSurContourInterne(0);
    ASSERT_EQ(pos.GetCount(), 2);
    EXPECT_EQ(pos.get_valeur(0), 0);
    EXPECT_EQ(pos.get_valeur(1), 4);
    EXPECT_EQ(z->Get_indicesPositionCoutureVirtuelleSurContourInterne(0).GetCount(), 0);
}

} // namespace
} // namespace tv
