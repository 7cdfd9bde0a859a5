/*
 * Builds two flat zones side by side, one cut into panels by seams and one with a hand-laid
 * internal patch, and draws the 3D elements each zone derives from them. Element counts and
 * colours are checked first, then the offscreen pixels are compared with a stored picture.
 */
#include "zones/arbre_zones.h"

#include "panel_fixtures.h"

#include "foundation/mat44.h"
#include "platform/offscreen_context.h"
#include "scene/elt3d_complexe.h"
#include "seams/couture.h"
#include "support/picture_compare.h"
#include "support/source_paths.h"
#include "zones/info_panneau.h"
#include "zones/plan_de_coupe.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tv {
namespace {

void draw(t_elt3d_complexe& p_element) {
    p_element.glDessiner3d_Tout(mat44_identity(), false, false, t_ensemble_a_dessiner::All(), false, false,
                                true, true, true, true, false, 0);
}

TEST(PanelElementsPicture, PanelsAndPatchesMatchTheReferencePicture) {
    OffscreenContext context(160, 200);
    test::GroupedFlatSail sail;
    // A panels-plan zone cut into three panels, the middle one of the sail's material group.
    t_plan_de_coupe panels(&sail, kPlanKindPanels);
    std::unique_ptr<t_arbre_zones> banded =
        test::polygon_zone(&panels, {{-4, 1, 0}, {-1, 1, 0}, {-1, 9, 0}, {-4, 9, 0}});
    banded->SetidentificateurZone("P1");
    // Both seams overshoot the zone, whose sides are at x = -4 and -1, so they cross it fully and
    // split its height 1 to 9 at 3.5 and 6.
    for (const float y : {3.5f, 6.0f})
        banded->ajouter_couture(test::seam_between(*banded, {-5, y, 0}, {0, y, 0}));
    // Differs in case from the sail's "Dacron"; the colour expected below holds only if the group
    // is still found.
    banded->Getliste_infosPanneaux().get_InfoPanneau(1)->f_GroupeTissu = "dacron";
    // A patches-plan zone beside it with an internal patch laid over its middle.
    t_plan_de_coupe patches(&sail, kPlanKindPatches);
    std::unique_ptr<t_arbre_zones> patched =
        test::polygon_zone(&patches, {{-7.5f, 1, 0}, {-4.5f, 1, 0}, {-4.5f, 9, 0}, {-7.5f, 9, 0}});
    patched->SetidentificateurZone("Q1");
    patched->ajouter_couture_patchInterne(test::seam_between(*patched, {-8, 5, 0}, {-4, 5, 0}));
    // Fills sub-patch 0 of patch 0, so it follows the seam that adds the patch and precedes the
    // element's first read.
    test::lay_sub_patch(*patched, 0, {-7, 3}, {-5, 7});

    t_elt3d_complexe& panelElement = banded->elt3d_complexe_panneaux_finaux();
    t_elt3d_complexe& patchElement = patched->elt3d_complexe_patchesInternes_finaux();
    EXPECT_EQ(panelElement.Getelements().GetCount(), 3);
    EXPECT_EQ(patchElement.Getelements().GetCount(), 1);
    // The group's 0x00302010 holds red in its low byte, giving 0x10, 0x20, 0x30.
    EXPECT_EQ(panelElement.Getelements().get_element(1)->Getcouleur(), (t_coulRGB{0x10, 0x20, 0x30}));
    EXPECT_EQ(panelElement.Getelements().get_element(0)->Getcouleur(), (t_coulRGB{89, 89, 127}));

    // 8 by 10 units on 160 by 200 pixels gives 20 pixels per unit both ways, without distortion.
    test::begin_lit_ortho_picture(-8, 0, 0, 10, -10, 10);
    draw(panelElement);
    draw(patchElement);
    EXPECT_TRUE(test::matches_reference(context.ReadPixels(),
                                        std::string(TV_PANELS_TEST_DATA) + "/panel_elements_picture.png",
                                        "panel_elements_picture", 8));
}

} // namespace
} // namespace tv
