// The seams' display elements of F1's battens plan and dressing plan, drawn through the scene's
// drawing and compared with reference pictures.
#include "seam_fixtures.h"

#include "support/picture_compare.h"
#include "support/source_paths.h"
#include "support/wire_cube_markers.h"

#include "foundation/mat44.h"
#include "platform/offscreen_context.h"
#include "scene/elt3d_complexe.h"
#include "seams/liste_coutures.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tv {
namespace {

using test::SeamProbe;
using test::TestZone;
using enum t_TypeCouture;

// The list owns the seams, while the zone keeps plain pointers to them. It is declared last so
// that the seams are destroyed before the zone and the sail they refer to.
struct Plan {
    std::unique_ptr<test::SeamSail> voile = test::f1_sail();
    TestZone zone{*voile};
    t_liste_coutures coutures;

    explicit Plan(int32_t p_type) {
        // The zone acts as the root of its own plan, because marker sizes such as the eyelets'
        // come from the root's outline.
        zone.f_zoneRacine = &zone;
        zone.f_typePlan = p_type;
    }
    // A seam of the kind from the luff (segment, fraction) to the leech (segment, fraction).
    SeamProbe& seam(t_TypeCouture p_type, int32_t p_luff, float p_tLuff, int32_t p_leech, float p_tLeech,
                    t_coulRGB p_couleur) {
        t_contour_zone& c = *zone.Getcontour();
        auto s = std::make_unique<SeamProbe>(&zone,
                                             test::ends(test::on_projected(c, p_luff, p_tLuff), p_luff,
                                                        test::on_projected(c, p_leech, p_tLeech), p_leech),
                                             0.01f, t_type_courbe::parabolik, kDispoContraintesDefaut, false,
                                             false, false, 60);
        s->SetTypeCouture(p_type);
        s->SetcouleurMaillage(p_couleur);
        // Moving the unique_ptr hands over ownership without moving the seam, so this reference
        // and the zone's pointer both stay valid once the list owns it.
        SeamProbe& ref = *s;
        zone.f_coutures.push_back(&ref);
        coutures.ajouter(std::move(s));
        return ref;
    }
    void draw() {
        t_elt3d_complexe maillage;
        coutures.calculer_Maillage_coutures(maillage, zone.f_typePlan);
        maillage.SetUseTransparency(false);
        maillage.glDessiner3d_Tout(mat44_identity(), false, false, t_ensemble_a_dessiner::All(), false, false,
                                   true, true, true, true, false, 0);
    }
};

void begin_f1_picture() {
    // F1 is 4 wide and 8 high; the view leaves half a unit free around it.
    test::begin_lit_ortho_picture(-0.5, 4.5, -0.5, 8.5, -20, 20);
}

TEST(CoutureMaillagePicture, BattensPlan) {
    test::WireCubeMarkers cubes;
    Plan plan(kTypePlanLattes);
    SeamProbe& latte = plan.seam(H_Batten, 7, 0.5f, 5, 0.5f, {230, 200, 60});
    latte.SetRayonLatte(0.12f);
    SeamProbe& slide = plan.seam(H_Slide, 8, 0.5f, 4, 0.5f, {60, 200, 230});
    slide.SetLongueurLatte(1.0f);
    // OpenGL calls need a current context, so it is created before the picture is begun and has to
    // outlive the reading of the pixels.
    OffscreenContext context(120, 200);
    begin_f1_picture();
    plan.draw();
    EXPECT_TRUE(test::matches_reference(context.ReadPixels(),
                                        std::string(TV_SEAMS_TEST_DATA) + "/battens_plan_picture.png",
                                        "battens_plan_picture", 8));
}

TEST(CoutureMaillagePicture, DressingPlan) {
    test::WireCubeMarkers cubes;
    Plan plan(kTypePlanHabillage);
    // Segment 8 runs down the luff from y = 4, so the stripe starts at y = 1 and the window, at
    // fraction 0.25, at y = 3.
    plan.seam(H_BandeVisu, 8, 0.75f, 4, 0.75f, {230, 60, 60}).Setrecouvrement(0.2f);
    SeamProbe& fenetre = plan.seam(H_Fenetre, 8, 0.25f, 4, 0.25f, {60, 230, 60});
    // The count's meaning depends on the kind: here it selects the window's shape, for the
    // telltales it is their number, and for the patch 3 asks for rays and ring.
    fenetre.SetNbPenons(1);
    fenetre.SetPositionFenetre(1.0f);
    fenetre.SetLargeurFenetre(1.0f);
    fenetre.SetHauteurFenetre(0.8f);
    SeamProbe& penons = plan.seam(H_Penon, 7, 0.75f, 5, 0.75f, {230, 230, 60});
    penons.SetNbPenons(3);
    penons.SetDistPremierPenon(0.3f);
    penons.SetespacementPenons(0.6f);
    penons.SetRayonLatte(0.06f);
    SeamProbe& patch = plan.seam(H_RecoveryPatch, 7, 0.25f, 5, 0.25f, {60, 60, 230});
    patch.SetNbPenons(3);
    // The patch is centred 0.8 along its seam and its rays are 0.5 long.
    patch.SetDistPremierPenon(0.8f);
    patch.SetespacementPenons(0.5f);
    OffscreenContext context(120, 200);
    begin_f1_picture();
    plan.draw();
    EXPECT_TRUE(test::matches_reference(context.ReadPixels(),
                                        std::string(TV_SEAMS_TEST_DATA) + "/dressing_plan_picture.png",
                                        "dressing_plan_picture", 8));
}

} // namespace
} // namespace tv
