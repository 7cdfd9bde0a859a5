/*
 * Checks operations that work out names, script lists and cuts for a zone of a flat sail, where
 * expected positions can be read off as plain coordinates. The vertical curve comes back as a
 * loose seam and leaves the zone's seam list empty. The cut above the foot instead changes the
 * zone: it stores a daughter seam and a branch in it and returns that branch, or the zone itself
 * if no cut was possible. Script gathering walks the tree of branches and layers and collects
 * pointers to scripts that the zones go on owning.
 */
#include "script_operations/zone_surface_operations.h"

#include "surface_zone_fixtures.h"

#include "curves/courbe.h"
#include "seams/couture.h"
#include "seams/couture_geo.h"
#include "seams/script_string_sail.h"
#include "seams/seam_dispositions.h"
#include "surface/contour_zone.h"
#include "zones/arbre_zones.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

// The flag chooses the prefix, YarnTape or Yarn, followed by the zone's identifier and the layer
// index. The index is written without padding, so 12 gives layout12.
TEST(ZoneSurfaceOperations, LayerIdentifiers) {
    test::FlatSailZone z({{-4, 1, 0}, {-1, 1, 0}, {-1, 9, 0}, {-4, 9, 0}});
    z.zone().SetidentificateurZone("Z3");
    EXPECT_EQ(GetIdentScriptForLayers(z.zone(), 2, true), "YarnTape_Z3_layout2");
    z.zone().SetidentificateurZone("Z1");
    EXPECT_EQ(GetIdentScriptForLayers(z.zone(), 0, false), "Yarn_Z1_layout0");
    EXPECT_EQ(GetIdentScriptForLayers(z.zone(), 12, false), "Yarn_Z1_layout12");
}

// Gives the zone p_count scripts and returns them in order.
std::vector<t_ScriptStringSail*> add_scripts(t_arbre_zones& p_zone, int p_count) {
    std::vector<t_ScriptStringSail*> scripts;
    // The zone's script list may not exist yet and is made on demand; an existing one is extended.
    if (!p_zone.f_ListeScriptStringSail)
        p_zone.f_ListeScriptStringSail = std::make_unique<t_liste_ScriptStringSail>();
    for (int i = 0; i < p_count; ++i) {
        auto script = std::make_unique<t_ScriptStringSail>();
        // The address has to be taken before the move, which empties the unique_ptr. The zone's
        // list owns the script from then on, so these pointers are good as long as the zone keeps
        // it.
        scripts.push_back(script.get());
        p_zone.f_ListeScriptStringSail->ajouter(std::move(script));
    }
    return scripts;
}

TEST(ZoneSurfaceOperations, ScriptCollectionIsDepthFirst) {
    test::FlatSailZone z({{-4, 1, 0}, {-1, 1, 0}, {-1, 9, 0}, {-4, 9, 0}});
    t_arbre_zones& root = z.zone();
    // The seam and both branches are set by hand, so the shape of the tree does not depend on the
    // cutting code.
    root.f_couture_fille = test::seam_between(root, {-5, 5, 0}, {0, 5, 0}, true);
    root.f_branche_a = test::polygon_zone(&z.plan, {{-4, 5, 0}, {-1, 5, 0}, {-1, 9, 0}, {-4, 9, 0}});
    root.f_branche_b = test::polygon_zone(&z.plan, {{-4, 1, 0}, {-1, 1, 0}, {-1, 5, 0}, {-4, 5, 0}});
    root.GetLayers().ajouter(test::polygon_zone(&z.plan, {{-4, 1, 0}, {-1, 1, 0}, {-1, 9, 0}}));
    root.GetLayers().ajouter(test::polygon_zone(&z.plan, {{-4, 1, 0}, {-1, 9, 0}, {-4, 9, 0}}));
    // A layer of branch A's comes inside branch A's subtree, before branch B.
    root.f_branche_a->GetLayers().ajouter(test::polygon_zone(&z.plan, {{-4, 5, 0}, {-1, 5, 0}, {-1, 9, 0}}));

    t_arbre_zones* layerOfA = root.f_branche_a->GetLayers().get_element(0);
    t_arbre_zones* layer0 = root.GetLayers().get_element(0);
    t_arbre_zones* layer1 = root.GetLayers().get_element(1);
    std::vector<t_ScriptStringSail*> expected;
    std::vector<t_arbre_zones*> expectedZones;
    // A zone is recorded once per script, not once per visit: the root, with two scripts, appears
    // twice in expectedZones.
    const auto expect = [&](t_arbre_zones& p_zone, int p_count) {
        for (t_ScriptStringSail* s : add_scripts(p_zone, p_count)) {
            expected.push_back(s);
            expectedZones.push_back(&p_zone);
        }
    };
    // The order of these calls is the expected walk: the zone itself, branch A with its own
    // layers, branch B, then the zone's layers. That makes eight scripts in all.
    expect(root, 2);
    expect(*root.f_branche_a, 1);
    expect(*layerOfA, 1);
    expect(*root.f_branche_b, 2);
    expect(*layer0, 1);
    expect(*layer1, 1);

    // A gathering list refers to scripts that the zones own, which is why the same scripts can be
    // collected a second time below.
    t_liste_ScriptStringSail gathered(t_liste_ScriptStringSail::Ownership::Gathers);
    std::vector<t_arbre_zones*> zones;
    FillList_ScriptStringSailRecurse(root, gathered, &zones);
    // The count is asserted first because the loop uses the same index in both lists.
    ASSERT_EQ(gathered.GetCount(), static_cast<int32_t>(expected.size()));
    for (int32_t i = 0; i < gathered.GetCount(); ++i)
        EXPECT_EQ(gathered.get_ScriptStringSail(i), expected[static_cast<size_t>(i)]) << i;
    // The zone list runs parallel to the gathered scripts, so entry i names the zone that holds
    // script i.
    EXPECT_EQ(zones, expectedZones);

    // Without the zone list only the scripts are gathered.
    t_liste_ScriptStringSail again(t_liste_ScriptStringSail::Ownership::Gathers);
    FillList_ScriptStringSailRecurse(root, again, nullptr);
    EXPECT_EQ(again.GetCount(), gathered.GetCount());
}

// On a sail 5 wide and 10 high the middles lie at x = -2.5 and at y = 0, 2.5, 5, 7.5 and 10. The
// outer two are the curve's ends, the inner three its poles. Both values of the flag must give
// this same curve here.
TEST(FindVerticalCurveAtMidSail, FiveMidPointsUpTheFlatSail) {
    for (const bool withFootRoach : {true, false}) {
        SCOPED_TRACE(withFootRoach);
        test::FlatSailZone z({{-5, 0, 0}, {0, 0, 0}, {0, 10, 0}, {-5, 10, 0}});
        t_contour_zone& contour = *z.zone().Getcontour_zone();
        t_dispoContraintes constraints;
        const std::unique_ptr<t_couture> seam =
            FindVerticalCurveAtMidSail(z.zone(), 0.3f, constraints, withFootRoach);
        ASSERT_TRUE(seam);
        EXPECT_EQ(seam->Getcourbe()->GetType_courbe(), t_type_courbe::spolaire);
        // The 0.3 passed in does not become the seam's overlap, which has to be zero.
        EXPECT_EQ(seam->Getrecouvrement(), 0.0f);
        EXPECT_EQ(z.zone().NbCoutures(), 0);
        // The ends lie on the outline at the foot and at the head.
        const t_vect3 start = contour.Coord3D_PointProjete(seam->Getcourbe()->get_point_controle(0));
        const t_vect3 end = contour.Coord3D_PointProjete(seam->Getcourbe()->get_point_controle(2));
        EXPECT_NEAR(start[0], -2.5f, 1e-3f);
        EXPECT_NEAR(end[0], -2.5f, 1e-3f);
        EXPECT_NEAR(std::min(start[1], end[1]), 0.0f, 1e-3f);
        EXPECT_NEAR(std::max(start[1], end[1]), 10.0f, 1e-3f);
        // Poles 1 to 3 at the three middles between.
        for (int32_t j = 1; j <= 3; ++j) {
            // The inner poles are found at indices 10, 20 and 30, apart from the ends at 0 and 2.
            const t_vect3 pole = contour.Coord3D_PointProjete(seam->Getcourbe()->get_point_controle(10 * j));
            EXPECT_NEAR(pole[0], -2.5f, 1e-2f) << j;
            // The curve may start at the foot or at the head, so heights are measured from its
            // start. If it starts at the head, pole 1 is expected at y = 7.5, which is 2.5 away
            // from 10.
            EXPECT_NEAR(std::fabs(pole[1] - (start[1] < end[1] ? 0.0f : 10.0f)), 2.5f * float(j), 1e-2f) << j;
        }
    }
}

TEST(FindVerticalCurveAtMidSail, AGeodesicThatFailsDropsItsPoint) {
    // The tack and the clew coincide: the geodesic across the foot has no length.
    t_triangle pointed;
    pointed.amure = {0, 0, 0};
    pointed.drisse = {0, 10, 0};
    pointed.ecoute = {0, 0, 0};
    pointed.corne = {-5, 10, 0};
    // The sail is 5 wide at the head and shrinks to a point at the foot, so of the five levels the
    // lowest is the one without a width.
    test::FlatSailZone z({{0, 0, 0}, {0, 10, 0}, {-5, 10, 0}}, pointed);
    const std::unique_ptr<t_couture> seam =
        FindVerticalCurveAtMidSail(z.zone(), 0.0f, t_dispoContraintes{}, false);
    ASSERT_TRUE(seam);
    // Five levels less the failed one leave four control points; the failure must not cost the
    // whole seam.
    EXPECT_EQ(seam->Getcourbe()->GetNbPointsControle(), 4);
}

// A zone on the whole flat sail whose luff (x = 0) and leech (x = p_width) are p_height long.
test::FlatSailZone whole_sail(float p_width, float p_height) {
    // The width is negated to put the sail between x = -p_width and x = 0. Outline and corners
    // come from the same numbers, so the zone covers the sail exactly.
    return test::FlatSailZone(test::rectangle_outline(-p_width, p_height),
                              test::rectangle_sail_corners(-p_width, p_height));
}

TEST(CreateZoneSansRondBordure, CutsJustAboveTheFoot) {
    // The cut height is not simply proportional to the luff: 5 gives 0.0005, but 15 gives 0.001
    // and not 0.0015. The two rows pin down both values.
    struct Case {
        float luff;
        float cutHeight;
    };
    for (const Case c : {Case{5.0f, 0.0005f}, Case{15.0f, 0.001f}}) {
        SCOPED_TRACE(c.luff);
        test::FlatSailZone z = whole_sail(4.0f, c.luff);
        t_arbre_zones& zone = z.zone();
        // The reference is to a branch held by the zone, so it is good no longer than z itself.
        t_arbre_zones& upper = CreateZoneSansRondBordure(zone);
        ASSERT_NE(zone.Getcouture_fille(), nullptr);
        EXPECT_EQ(&upper, zone.Getbranche_a());
        EXPECT_NE(dynamic_cast<t_couture_Geo*>(zone.Getcouture_fille()), nullptr);
        EXPECT_EQ(zone.Getcouture_fille()->Getrecouvrement(), 0.0f);

        t_contour_zone& contour = *zone.Getcontour_zone();
        const t_courbe& cut = *zone.Getcouture_fille()->Getcourbe();
        // The tolerance of 2e-5 has to stay well below the heights tested, 5e-4 and 1e-3, or a cut
        // lying on the foot would pass.
        for (const int32_t end : {0, 2})
            EXPECT_NEAR(contour.Coord3D_PointProjete(cut.get_point_controle(end))[1], c.cutHeight, 2e-5f)
                << end;
        // Branch A is the sail above the cut: it holds the head, and nothing below the cut.
        const t_polygone_3d& outline = *upper.Getcontour_zone()->Getpolygone();
        // Both bounds start beyond the sail's range, so the first outline point replaces them.
        float lowest = 1e9f;
        float highest = -1e9f;
        for (int32_t i = 0; i < outline.GetCount(); ++i) {
            lowest = std::min(lowest, outline.Items(i)[1]);
            highest = std::max(highest, outline.Items(i)[1]);
        }
        EXPECT_NEAR(lowest, c.cutHeight, 2e-5f);
        EXPECT_NEAR(highest, c.luff, 1e-4f);
    }
}

TEST(CreateZoneSansRondBordure, NoSeamLeavesTheZoneUncut) {
    // The zone stands clear of the foot: the line just above it misses the zone.
    test::FlatSailZone z({{-4, 1, 0}, {-1, 1, 0}, {-1, 9, 0}, {-4, 9, 0}});
    // Addresses are compared: the very same zone must come back, not an equal one. A caller can
    // use this to tell that nothing was cut.
    EXPECT_EQ(&CreateZoneSansRondBordure(z.zone()), &z.zone());
    EXPECT_EQ(z.zone().Getcouture_fille(), nullptr);
    EXPECT_EQ(z.zone().Getbranche_a(), nullptr);
}

} // namespace
} // namespace tv
