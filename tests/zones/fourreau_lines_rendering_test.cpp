/*
 * Draws a cambered sail's sleeve panel, its line with the constraint pairs and the sail's outline
 * into an offscreen picture, and compares that with a stored reference. The line and the fairing
 * get their own constraint records, and the fairing's are derived from the line's. Both are
 * invalidated before the meshes are requested, and the panel is drawn lit while the rest is drawn
 * unlit.
 */
#include "zones/fourreau.h"

#include "surface/sail_surface_fixtures.h"

#include "foundation/mat44.h"
#include "platform/offscreen_context.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire_3d.h"
#include "support/picture_compare.h"
#include "support/source_paths.h"
#include "surface/contour.h"

#include <gtest/gtest.h>

#include <string>

namespace tv {
namespace {

TEST(SleeveLinesRendering, TheLineWithItsConstraintPairsAndTheSleevePanelMatchTheReferencePicture) {
    // Created first, so the context is there before anything is drawn and is destroyed after the
    // sail and the sleeve.
    OffscreenContext context(120, 200);
    test::SailWithSurface sail;
    test::SkeletonSpec spec;
    spec.depths.bordure = 0.05f;
    spec.sections = {{0.25f, 0.25f, 0.12f}, {0.5f, 0.5f, 0.1f}, {0.75f, 0.75f, 0.08f}};
    sail.Prendre(test::skeleton_from(spec, &sail));
    t_fourreau f(&sail);
    t_cams& cams = f.Getcams();
    // Offsets are stored as fractions of the luff length, so 0.8 / L stands for an offset of 0.8.
    const float L = sail.sk().Getcontour().Getguindant().Getrond().GetLc();
    cams.f_CamAuto.vider();
    cams.f_contraintes.vider();
    const t_CamContraintes records[] = {
        {0, 0, 0.1f, 0.8f / L, 0}, {0, 0, 0.5f, 1.2f / L, 0}, {0, 0, 0.9f, 0.3f / L, 0}};
    // The fairing: the same offsets, a quarter of them, with margins of 0.3.
    t_cams& carenage = f.Getcarenage();
    carenage.f_CamAuto.vider();
    carenage.f_contraintes.vider();
    for (int32_t i = 0; i < 3; ++i) {
        cams.f_CamAuto.set_element(i, records[i]);
        // Every record needs its triple in f_contraintes; the zeros are replaced by values when
        // the line is built.
        cams.f_contraintes.ajouter({0, 0, 0});
        t_CamContraintes marge = records[i];
        // The fairing's offsets become 0.2, 0.3 and 0.075.
        marge.ratioValeur /= 4;
        marge.MargeLargeur = 0.3f;
        carenage.f_CamAuto.set_element(i, marge);
        carenage.f_contraintes.ajouter({0, 0, 0});
    }
    // The lists were changed directly, so lines built earlier have to be dropped by hand.
    cams.invalider();
    carenage.invalider();
    carenage.GetPolygone3d();
    ASSERT_NE(f.GetMaillage_fourreau(), nullptr);

    test::begin_lit_ortho_picture(-5.5, 0.5, -0.5, 12.5, -10, 10);
    f.GetMaillage_fourreau()->glDessiner3d_Tout(mat44_identity(), false, false, t_ensemble_a_dessiner::All(),
                                                false, false, true, true, true, true, false, 0);
    // The panel above is shaded; the lines below must show their plain colours.
    glDisable(GL_LIGHTING);
    f.GetMaillage_ligneCams().glDessiner3d_Tout(mat44_identity(), false, false, t_ensemble_a_dessiner::All(),
                                                false, false, true, true, true, true, false, 0);
    sail.sk().Getcontour().GetMaillage_contour().glDessiner3d_Tout(mat44_identity(), false, false,
                                                                   t_ensemble_a_dessiner::All(), false, false,
                                                                   true, true, true, true, false, 0);

    EXPECT_TRUE(test::matches_reference(context.ReadPixels(),
                                        std::string(TV_ZONES_TEST_DATA) + "/sleeve_line_picture.png",
                                        "sleeve_line_picture", 8));
}

} // namespace
} // namespace tv
