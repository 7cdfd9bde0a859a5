/*
 * Checks the display TestContoursInternes builds from the contours of a zone tree's panels: its
 * nesting, its cache, its colours and its final picture. Each test makes its own sail, whose root
 * zone is cut into two branches of two panels. A request on the root returns a composite with one
 * entry per zone shown, and each entry holds the wireframes of that zone's panels. The wireframes
 * are kept on the zone that owns the panels, so what an earlier request built affects later ones
 * until the zone is invalidated.
 */
#include "zones/arbre_zones.h"

#include "zones/zone_fixtures.h"

#include "support/picture_compare.h"
#include "support/source_paths.h"
#include "support/test_sails.h"

#include "curves/polygone_3d.h"
#include "platform/offscreen_context.h"
#include "scene/element3d.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire_3d.h"
#include "seams/couture.h"
#include "surface/groupe_tissu.h"
#include "surface/zone_enums.h"
#include "zones/info_panneau.h"
#include "zones/plan_de_coupe.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tv {
namespace {

using test::seam_between;
using test::seam_on_segments;
using test::unit_square;

// A sail knowing the material group "Red"; its panels plan's root, the unit square, is cut by
// the zone seam x = 0.5, and each branch holds a seam across it at y = 0.5 (two panels each).
struct GroupSail : test::TestSail {
    GroupSail() {
        t_groupTissu rouge;
        rouge.nom = "Red";
        rouge.couleur = 0x000000C8; // (200, 0, 0)
        // Divided by 255 these give 102 / 255 = 0.4 and 51 / 255 = 0.2, the alpha and specular
        // expected of a panel in this group.
        rouge.couleurAlpha = 102;
        rouge.couleurSpec = 51;
        groupes.Ajouter(rouge);
        plan.f_arbre_zones = unit_square(&plan);
        // The cut creates the two branches, so it must come before the loop that adds a seam to
        // each; a() and Getbranche_b() have nothing to reach until then.
        root().Couper_Zone(seam_on_segments(root(), {0, -0.5f}, 0, {0, 0.5f}, 2, true), 0.0f, false);
        for (t_arbre_zones* b : {&a(), root().Getbranche_b()})
            b->ajouter_couture(seam_between(*b, {0.25f, 0.5f, 0}, {0.75f, 0.5f, 0}, true));
    }
    const t_listeGroupTissu* GetListeGroupeTissu() const override { return &groupes; }
    t_arbre_zones& root() { return *plan.f_arbre_zones; }
    t_arbre_zones& a() { return *root().Getbranche_a(); }

    t_listeGroupTissu groupes;
    // Receives the sail's address before the constructor body runs, while groupes is still empty.
    t_plan_de_coupe plan{this, kPlanKindPanels};
};

// The cast is unchecked: element i must itself be a composite, as the zone entries of a display
// are. Use wire for the level below.
const t_elt3d_complexe& child(const t_elt3d_complexe& p_element, int32_t i) {
    return static_cast<const t_elt3d_complexe&>(*p_element.Getelements().get_element(i));
}

t_3dFilaire& wire(const t_elt3d_complexe& p_element, int32_t i) {
    return static_cast<t_3dFilaire&>(*p_element.Getelements().get_element(i));
}

// One entry per branch and one wireframe per panel give 2 entries of 2. The root, being the
// parent, gets neither an entry nor a cache of its own.
TEST(TestContoursInternes, RecursiveTreeShowsBothBranchesAndNotTheirParent) {
    GroupSail s;
    const t_elt3d_complexe& d = s.root().TestContoursInternes(s.root(), true, -1, true, false);
    EXPECT_EQ(d.Getidentificateur(), "ee");
    EXPECT_EQ(d.Getgenre(), "tt");
    EXPECT_TRUE(d.Getensemble_a_dessiner().Contains(DrawPart::DMAILLAGE));
    EXPECT_FALSE(d.Getensemble_a_dessiner().Contains(DrawPart::DFACETTE));
    ASSERT_EQ(d.Getelements().GetCount(), 2);
    for (int32_t i = 0; i < 2; ++i)
        EXPECT_EQ(child(d, i).Getelements().GetCount(), 2) << i;
    EXPECT_EQ(s.root().f_elt3d_complexe_ContoursInternesLoc, nullptr);

    // Each wireframe is one polyline through the panel's contour with overlaps.
    t_3dFilaire& w = wire(child(d, 0), 0);
    const t_polygone_3d& contour = *s.a().get_contour_interne3D(0);
    ASSERT_EQ(w.GetNoeuds().GetCount(), contour.GetCount());
    for (int32_t i = 0; i < contour.GetCount(); ++i)
        EXPECT_EQ(w.GetNoeuds().get_element(i), contour.get_element(i)) << i;
    ASSERT_EQ(w.GetMailles().GetCount(), 1);
    // The single polyline uses every node, so its length equals the contour's point count.
    EXPECT_EQ(w.GetMailles().GET_count(0), contour.GetCount());
}

TEST(TestContoursInternes, CacheServesEveryRequestUntilInvalidated) {
    GroupSail s;
    s.root().TestContoursInternes(s.a(), false, -1, true, false);
    // Kept only to compare addresses: the same pointer after the next request shows that the
    // wireframes were not rebuilt.
    const t_element3D* cache = s.a().f_elt3d_complexe_ContoursInternesLoc.get();
    // Asked again for one panel with its corners: a new display, the same two cached wireframes.
    const t_elt3d_complexe& second = s.root().TestContoursInternes(s.a(), false, 0, true, true);
    EXPECT_EQ(s.a().f_elt3d_complexe_ContoursInternesLoc.get(), cache);
    ASSERT_EQ(second.Getelements().GetCount(), 1);
    // Panel 0 with corners was asked for, yet both panels come back without corners, because the
    // cache keeps what the first request built.
    EXPECT_EQ(child(second, 0).Getelements().GetCount(), 2);
    EXPECT_NE(&child(second, 0), cache);

    // After an invalidation the corners add one wireframe per panel.
    s.a().invaliderZone(t_type_invalidation::INVALIDE_ALL, nullptr, t_propagation_invalidation::PI_ALL);
    const t_elt3d_complexe& troisieme = s.root().TestContoursInternes(s.a(), false, -1, true, true);
    // Two panels, each with a contour and a corner wireframe: 2 * 2 = 4.
    EXPECT_EQ(child(troisieme, 0).Getelements().GetCount(), 4);
}

TEST(TestContoursInternes, PanelsTakeTheirGroupsColoursOrTheUnknownGroupsOnes) {
    GroupSail s;
    // The groups are set before the first request, since a cached display would be served as it
    // was.
    s.a().Getliste_infosPanneaux().get_InfoPanneau(0)->f_GroupeTissu = "red";
    s.a().Getliste_infosPanneaux().get_InfoPanneau(1)->f_GroupeTissu = "Missing";
    const t_elt3d_complexe& d = s.root().TestContoursInternes(s.a(), false, -1, true, false);
    struct Cas {
        t_coulRGB colour;
        float alpha;
        float specular;
    };
    // Row i belongs to panel i. "red" finds the group "Red" despite the different case, while
    // "Missing" matches no group and takes the fallback colour, alpha and specular.
    const Cas attendus[] = {{{200, 0, 0}, 0.4f, 0.2f}, {{89, 89, 127}, 0.8f, 242.0f / 255.0f}};
    for (int32_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const t_3dFilaire& w = wire(child(d, 0), i);
        const Cas& c = attendus[i];
        EXPECT_EQ(w.Getcouleur(), c.colour);
        const t_coul4 ambient = w.GetCouleurAmbiante();
        EXPECT_FLOAT_EQ(ambient[0], static_cast<float>(c.colour.R) / 255.0f);
        EXPECT_FLOAT_EQ(ambient[2], static_cast<float>(c.colour.B) / 255.0f);
        EXPECT_FLOAT_EQ(ambient[3], c.alpha);
        EXPECT_EQ(w.GetCouleurDiffuse(), ambient);
        EXPECT_FLOAT_EQ(w.GetCouleurSpeculaire()[1], c.specular);
        EXPECT_FLOAT_EQ(w.GetCouleurSpeculaire()[3], 0.99f);
        EXPECT_EQ(w.GetCouleurEmission(), (t_coul4{0, 0, 0, 0}));
    }
}

TEST(TestContoursInternes, DisplayMatchesTheReferencePicture) {
    // Created first so that a GL context exists before any drawing, and therefore destroyed last,
    // after the sail.
    OffscreenContext context(120, 120);
    GroupSail s;
    s.a().Getliste_infosPanneaux().get_InfoPanneau(1)->f_GroupeTissu = "Red";
    t_elt3d_complexe& d = s.root().TestContoursInternes(s.root(), true, -1, true, true);
    // The unit square with a margin of 0.1 spans 1.2 units over 120 pixels, or 100 pixels per
    // unit, so the zone seam x = 0.5 falls at (0.5 + 0.1) * 100 = 60.
    test::begin_lit_ortho_picture(-0.1, 1.1, -0.1, 1.1, -10, 10);
    // With lighting off, GL draws in the current colour and ignores the ambient, diffuse and
    // specular materials.
    glDisable(GL_LIGHTING);
    d.glDessiner3d_Tout(mat44_identity(), false, false, t_ensemble_a_dessiner::All(), false, false, true,
                        true, true, true, false, 0);
    EXPECT_TRUE(test::matches_reference(context.ReadPixels(),
                                        std::string(TV_PANELS_TEST_DATA) + "/internal_contours_picture.png",
                                        "internal_contours_picture", 8));
}

} // namespace
} // namespace tv
