#include "panels/panel_driver.h"

#include "panel_fixtures.h"
#include "support/recording_notifier.h"
#include "zones/zone_fixtures.h"

#include "curves/listes_polygones.h"
#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"
#include "foundation/listes.h"
#include "platform/notifier.h"
#include "platform/string_list.h"
#include "seams/a_developper.h"
#include "seams/couture.h"
#include "seams/development_records.h"
#include "zones/arbre_zones.h"
#include "zones/plan_de_coupe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

// The 4 x 4 square with a point in the middle of each side (corners at outline points 0, 2, 4,
// 6), cut by seams across it at the plane heights given (the plane runs -2..2 both ways).
std::unique_ptr<t_arbre_zones> banded_square(t_plan_de_coupe* p_plan, const std::vector<float>& p_heights) {
    auto zone = test::polygon_zone(
        p_plan, {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {4, 2, 0}, {4, 4, 0}, {2, 4, 0}, {0, 4, 0}, {0, 2, 0}},
        {0, 2, 4, 6});
    zone->SetidentificateurZone("B1");
    for (const float y : p_heights)
        zone->ajouter_couture(
            test::seam_on_segments(*zone, {2, y}, y < 0 ? 2 : 3, {-2, y}, y < 0 ? 7 : 6, true));
    return zone;
}

struct Counters {
    int32_t iNoeud = 0;
    int32_t iExt = 0;
    int32_t numPano = 0;
};

void mesh_panels(t_arbre_zones& p_zone, t_3dAdevelopper& pv_mesh, Counters& pv_counters,
                 bool p_force = false) {
    p_zone.calculer_panneaux(pv_mesh, pv_counters.iNoeud, pv_counters.iExt, pv_counters.numPano, false,
                             p_force);
}

std::vector<std::string> lines(const TStringList& p_list) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < p_list.GetCount(); ++i)
        out.push_back(p_list[i]);
    return out;
}

TEST(PanelDriver, PanelsPlanMeshesEveryPanelInTurn) {
    t_plan_de_coupe plan(nullptr, kPlanKindPanels);
    auto zone = banded_square(&plan, {-1.0f, 0.0f, 1.0f});
    zone->SetAlias_utilisateur("bands");
    test::RecordingNotifier notifier;
    t_3dAdevelopper mesh;
    Counters counters;
    counters.numPano = 5;
    mesh_panels(*zone, mesh, counters);

    // Two seam rows, two extremity rows, an overlap entry and a post-modification entry per
    // panel, the nodes numbered once from the counters.
    const int32_t n = 4;
    EXPECT_EQ(mesh.GetMailles_coutures().GetCount(), 2 * n);
    EXPECT_EQ(mesh.Getmailles_extremites().GetCount(), 2 * n);
    EXPECT_EQ(mesh.Getliste_liste_recouvrement().GetCount(), n);
    EXPECT_EQ(mesh.Getliste_liste_PostModifPanneau().GetCount(), n);
    EXPECT_EQ(counters.iNoeud, mesh.GetNoeuds_coutures().GetCount());
    EXPECT_EQ(counters.iExt, mesh.Getnoeuds_extremites().GetCount());
    EXPECT_EQ(counters.numPano, 5);
    // Each panel's rows name nodes of its own, numbered on from the previous panel's.
    int32_t last = -1;
    for (int32_t row = 0; row < 2 * n; row += 2) {
        int32_t low = counters.iNoeud;
        int32_t high = -1;
        for (int32_t side = 0; side < 2; ++side) {
            const t_liste_Infopoint& nodes = *mesh.GetMailles_coutures().GetMaille(row + side);
            for (int32_t k = 0; k < nodes.GetCount(); ++k) {
                low = std::min(low, nodes.Items(k).numero);
                high = std::max(high, nodes.Items(k).numero);
            }
        }
        EXPECT_GT(low, last) << row;
        EXPECT_LT(high, counters.iNoeud) << row;
        last = high;
    }

    // One identity entry per panel.
    const std::string global = zone->GetidentificateurZoneGlobal();
    EXPECT_EQ(lines(mesh.Getinfo_Panneaux()),
              (std::vector<std::string>{global + "_0", global + "_1", global + "_2", global + "_3"}));
    EXPECT_EQ(lines(mesh.Getinfo_Panneaux_IdentZone()), std::vector<std::string>(n, "B1"));
    EXPECT_EQ(lines(mesh.Getinfo_PanneauxComp()), std::vector<std::string>(n, "bands"));
    EXPECT_EQ(lines(mesh.Getinfo_yarnPatches()), std::vector<std::string>(n, ""));
    ASSERT_EQ(mesh.Getinfo_Panneaux_Type_Plan().GetCount(), n);
    EXPECT_EQ(mesh.Getinfo_Panneaux_Type_Plan().Items(3), kPlanKindPanels);
    EXPECT_EQ(mesh.Getinfo_Panneaux_TypeDelimitationPanneau().Items(3), 0);

    // Progress after each panel, ending at the whole, then one end.
    std::vector<int> shares;
    for (const test::RecordedProgress& p : notifier.progress_reports) {
        EXPECT_EQ(p.text, "Meshing the panels of zone B1");
        shares.push_back(p.percent);
    }
    EXPECT_EQ(shares, (std::vector<int>{25, 50, 75, 100}));
    EXPECT_EQ(notifier.progress_ends, 1);
    EXPECT_TRUE(notifier.messages.empty());
}

// Cancel asked after the second of four panels: the meshing ends there, with no message, and a
// step cancelled before a zone begins meshes nothing of it.
TEST(PanelDriver, ACancelEndsTheMeshingAfterThePanelInHand) {
    t_plan_de_coupe plan(nullptr, kPlanKindPanels);
    auto zone = banded_square(&plan, {-1.0f, 0.0f, 1.0f});
    test::RecordingNotifier notifier;
    notifier.cancel_at_percent = 50;
    t_3dAdevelopper mesh;
    Counters counters;
    mesh_panels(*zone, mesh, counters);
    EXPECT_EQ(mesh.GetMailles_coutures().GetCount(), 2 * 2);
    EXPECT_EQ(mesh.Getinfo_Panneaux().GetCount(), 2);
    EXPECT_EQ(notifier.progress_reports.size(), 2u);
    EXPECT_TRUE(progress_cancelled());
    EXPECT_TRUE(notifier.messages.empty());

    notifier.cancel_at_percent = 0;
    const ScopedProgress step;
    EXPECT_FALSE(report_progress("Build", 0));
    t_3dAdevelopper none;
    Counters again;
    mesh_panels(*zone, none, again);
    EXPECT_EQ(none.GetMailles_coutures().GetCount(), 0);
    EXPECT_EQ(none.Getinfo_Panneaux().GetCount(), 0);
    EXPECT_TRUE(notifier.messages.empty());
}

TEST(PanelDriver, APanelThatFailsStopsTheMeshingAndIsToldOnce) {
    t_plan_de_coupe plan(nullptr, kPlanKindPanels);
    auto zone = banded_square(&plan, {-1.0f, 1.0f});
    // Panel 1's contours are built, then emptied.
    for (int32_t i = 0; i < 3; ++i)
        (void)zone->get_contour_interne(i);
    zone->f_contoursInternes->set_element(1, std::make_unique<t_polygone_2d>());
    zone->f_contoursInternes3D->set_element(1, std::make_unique<t_polygone_3d>());

    test::RecordingNotifier notifier;
    t_3dAdevelopper mesh;
    Counters counters;
    mesh_panels(*zone, mesh, counters);
    // Panel 0 has its rows; panel 2 is not meshed, yet every panel has its records.
    EXPECT_LT(mesh.GetMailles_coutures().GetCount(), 6);
    EXPECT_GE(mesh.GetMailles_coutures().GetCount(), 2);
    EXPECT_EQ(mesh.Getinfo_Panneaux().GetCount(), 3);
    EXPECT_EQ(mesh.Getliste_liste_recouvrement().GetCount(), 3);
    EXPECT_EQ(mesh.Getliste_liste_PostModifPanneau().GetCount(), 3);
    EXPECT_EQ(notifier.logs.size(), 1u);
    ASSERT_EQ(notifier.messages.size(), 1u);
    EXPECT_EQ(notifier.messages[0],
              std::string(kPanelCalcErrorMessage) + "B1 / " + zone->GetidentificateurZoneGlobal());
}

TEST(PanelDriver, PatchesPlanZoneOfOnePanelMeshesOnlyWhenForced) {
    const struct {
        std::vector<float> seams;
        bool force;
        int32_t panels;
    } cases[] = {{{}, false, 0}, {{}, true, 1}, {{0.0f}, false, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.seams.size()) + (c.force ? " forced" : ""));
        t_plan_de_coupe plan(nullptr, kPlanKindPatches);
        auto zone = banded_square(&plan, c.seams);
        zone->SetSmoothBroadseamsEnd(true);
        test::RecordingNotifier notifier;
        t_3dAdevelopper mesh;
        Counters counters;
        mesh_panels(*zone, mesh, counters, c.force);
        EXPECT_EQ(mesh.GetMailles_coutures().GetCount(), 2 * c.panels);
        EXPECT_EQ(mesh.Getinfo_Panneaux().GetCount(), c.panels);
        EXPECT_EQ(mesh.Getliste_liste_PostModifPanneau().GetCount(), c.panels);
        // The settings the flattening reads come with each panel.
        EXPECT_EQ(mesh.GetSmoothBroadseamsEnd(), c.panels > 0);
        EXPECT_TRUE(notifier.messages.empty());
    }
}

TEST(PanelDriver, InternalPatchesMeshEverySubPatchTheyAreCutInto) {
    t_plan_de_coupe plan(nullptr, kPlanKindPatches);
    auto zone = banded_square(&plan, {0.0f});
    // No slot lays the sub-patches: the driver has them laid all the same.
    const test::ScopedZoneOperations none{ZonePanelOperations{}};
    // A free patch and one laid over the panels, both the strip x = 1..2 across the panel seam.
    for (const int8_t kind : {int8_t{0}, int8_t{1}}) {
        auto seam = test::seam_on_segments(*zone, {1, -2}, 1, {1, 2}, 4, true);
        seam->SetType_Couture_Patch_Interne(kind);
        zone->ajouter_couture_patchInterne(std::move(seam));
    }

    test::RecordingNotifier notifier;
    t_3dAdevelopper mesh;
    Counters counters;
    zone->calculer_patchInterne(mesh, counters.iNoeud, counters.iExt, counters.numPano, false);
    // One sub-patch for the free patch, one per panel for the other, each with its rows and
    // records.
    EXPECT_EQ(mesh.GetMailles_coutures().GetCount(), 6);
    EXPECT_EQ(mesh.Getmailles_extremites().GetCount(), 6);
    EXPECT_EQ(counters.iNoeud, mesh.GetNoeuds_coutures().GetCount());
    const std::string global = zone->GetidentificateurZoneGlobal();
    EXPECT_EQ(lines(mesh.Getinfo_Panneaux()),
              (std::vector<std::string>{"P" + global + "_0", "P" + global + "_1_0", "P" + global + "_1_1"}));
    EXPECT_EQ(mesh.Getinfo_coutures().GetCount(), 3);
    EXPECT_EQ(mesh.Getinfo_indiceNoeudDroitFil().GetCount(), 6);
    // Only the patch laid over the panels takes overlaps, in the entries of its sub-patches.
    EXPECT_EQ(mesh.Getliste_liste_recouvrement().GetCount(), 3);
    std::vector<int> shares;
    for (const test::RecordedProgress& p : notifier.progress_reports)
        shares.push_back(p.percent);
    EXPECT_EQ(shares, (std::vector<int>{33, 66, 100}));
    EXPECT_EQ(notifier.progress_ends, 1);
    EXPECT_TRUE(notifier.messages.empty());

    // A sub-patch the mesher cannot take is told once; the ones after it keep their records.
    zone->f_contoursPatchesInternes3D->set_poly(1, 0, std::make_unique<t_polygone_3d>());
    t_3dAdevelopper failed;
    Counters again;
    zone->calculer_patchInterne(failed, again.iNoeud, again.iExt, again.numPano, false);
    EXPECT_EQ(failed.GetMailles_coutures().GetCount(), 2);
    EXPECT_EQ(failed.Getinfo_Panneaux().GetCount(), 3);
    ASSERT_EQ(notifier.messages.size(), 1u);
    EXPECT_EQ(notifier.messages[0], std::string(kInternalPatchCalcErrorMessage) + "B1 / " + global);
}

} // namespace
} // namespace tv
