#include "zones/plan_de_coupe.h"

#include "zone_fixtures.h"

#include "support/recording_notifier.h"

#include "flat_panels/image_base.h"
#include "scene/elt3d_complexe.h"
#include "seams/couture.h"
#include "seams/info_panneaux_old.h"
#include "seams/liste_coutures.h"
#include "zones/arbre_zones.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace tv {
namespace {

using test::seam_between;

// The 4 x 8 rectangle sail on a plane mould with a plan of kind p_kind whose root zone holds a
// seam across at y = 4.
struct PanelSail : test::RectangleSail {
    explicit PanelSail(int32_t p_kind) : test::RectangleSail(4, 8, p_kind, true) {
        t_arbre_zones& zone = root(8);
        zone.ajouter_couture(seam_between(zone, {0, 4, 0}, {4, 4, 0}));
    }
};

TEST(PlanPanels, DisplayObjectsByPlanKind) {
    struct Row {
        int32_t kind;
        bool objects;
        bool primary;
    };
    for (const Row& r : {Row{kPlanKindPanels, true, false}, Row{kPlanKindPatches, true, true},
                         Row{kPlanKindBattens, false, false}, Row{kPlanKindDetails, false, false}}) {
        SCOPED_TRACE(r.kind);
        PanelSail s(r.kind);
        t_elt3d_complexe* panneaux = s.plan.Getmaillage_panneaux();
        t_elt3d_complexe* patches = s.plan.Getmaillage_patchesInternes();
        ASSERT_EQ(panneaux != nullptr, r.objects);
        ASSERT_EQ(patches != nullptr, r.objects);
        if (!r.objects)
            continue;
        EXPECT_EQ(panneaux->Getidentificateur(), "MaillagePanneaux");
        EXPECT_EQ(patches->Getidentificateur(), "MaillagePatchesInternes");
        EXPECT_EQ(patches->GetDessinGroupeIsElemSecondaire(), 0);
        EXPECT_NE(patches->GetLayerEclatement(), 0);
        EXPECT_EQ(panneaux->GetLayerEclatement() != 0, r.primary);
        // Kept until the plan is invalidated.
        EXPECT_EQ(s.plan.Getmaillage_panneaux(), panneaux);
        EXPECT_EQ(s.plan.Getmaillage_panneaux_tri()->Getidentificateur(), "MaillagePanneauxTri");
        EXPECT_EQ(s.plan.Getmaillage_patchesInternes_tri()->Getidentificateur(),
                  "MaillagePatchesInternesTri");
    }
}

TEST(PlanPanels, PanelCheckObjectOfTheZoneTree) {
    PanelSail s(kPlanKindPanels);
    t_elt3d_complexe* check = s.plan.Getmaillage_check_panel();
    ASSERT_NE(check, nullptr);
    // The root zone's two panels, refined and coloured by their distance to the mould.
    EXPECT_EQ(check->Getidentificateur().rfind("DiffPanel_", 0), 0u) << check->Getidentificateur();
    EXPECT_EQ(check->Getelements().GetCount(), 2);
    EXPECT_EQ(s.plan.Getmaillage_check_panel(), check);
    s.plan.invaliderCouleurMaillageCheckPanel();
    ASSERT_NE(s.plan.Getmaillage_check_panel(), nullptr);
    EXPECT_EQ(s.plan.Getmaillage_check_panel()->Getelements().GetCount(), 2);
}

TEST(PlanPanels, DevelopedPanelsByPlanKind) {
    for (const int32_t kind : {kPlanKindBattens, kPlanKindDetails}) {
        SCOPED_TRACE(kind);
        PanelSail s(kind);
        s.plan.invaliderRepresentation3d(false);
        EXPECT_EQ(s.plan.Getliste_panneaux_developpes(), nullptr);
        EXPECT_TRUE(s.plan.f_liste_panneaux_aplat_ok);
    }
    PanelSail panneaux(kPlanKindPanels);
    test::RecordingNotifier notifier;
    const t_liste_ImageBase* liste = panneaux.plan.Getliste_panneaux_developpes();
    ASSERT_NE(liste, nullptr);
    // The root zone's two panels, laid flat without a failure.
    EXPECT_EQ(liste->GetCount(), 2);
    EXPECT_TRUE(notifier.logs.empty()) << notifier.logs.front();
    // The panels plan's own panels are not flagged as patches; it has no internal patch.
    for (int32_t i = 0; i < liste->GetCount(); ++i)
        EXPECT_FALSE(liste->get_element(i)->GetIsPatch());
    EXPECT_EQ(panneaux.plan.Getliste_panneaux_developpes(), liste);
    // An option of the developed panels makes them anew.
    panneaux.plan.SetCrossSize(0.009f);
    EXPECT_FALSE(panneaux.plan.f_liste_panneaux_aplat_ok);
    EXPECT_EQ(panneaux.plan.liste_infoPanneauxOld().GetCount(), 0);
    EXPECT_TRUE(panneaux.plan.f_liste_panneaux_aplat_ok);
}

TEST(PlanPanels, DevelopedInternalPatchesAndPatchesPlanLayout) {
    // A panels plan with an internal patch over the middle of its two panels: the panels, then
    // the patch's sub-patches flagged as patches.
    PanelSail panneaux(kPlanKindPanels);
    t_arbre_zones& racine = *panneaux.plan.f_arbre_zones;
    auto patch = seam_between(racine, {1, 0, 0}, {1, 8, 0});
    patch->SetType_Couture_Patch_Interne(1);
    racine.ajouter_couture_patchInterne(std::move(patch));
    test::RecordingNotifier notifier;
    const t_liste_ImageBase& liste = *panneaux.plan.Getliste_panneaux_developpes();
    const int32_t sousPatches = racine.get_NbContourPatchInterne(0);
    ASSERT_GT(sousPatches, 0);
    ASSERT_EQ(liste.GetCount(), 2 + sousPatches);
    for (int32_t i = 0; i < liste.GetCount(); ++i)
        EXPECT_EQ(liste.get_element(i)->GetIsPatch(), i >= 2) << i;

    // The same panels in a patches plan lie beside the sail, one and a half of its widths (4)
    // along x, and are flagged as patches.
    PanelSail patches(kPlanKindPatches);
    PanelSail seuls(kPlanKindPanels);
    const t_liste_ImageBase& decales = *patches.plan.Getliste_panneaux_developpes();
    const t_liste_ImageBase& places = *seuls.plan.Getliste_panneaux_developpes();
    ASSERT_EQ(decales.GetCount(), 2);
    ASSERT_EQ(places.GetCount(), 2);
    for (int32_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(decales.get_element(i)->GetIsPatch());
        const t_vect2 a = places.get_element(i)->Getorigine_RepVoile();
        const t_vect2 b = decales.get_element(i)->Getorigine_RepVoile();
        EXPECT_NEAR(b[0] - a[0], 6.0f, 1e-4f) << i;
        EXPECT_NEAR(b[1] - a[1], 0.0f, 1e-4f) << i;
    }
    EXPECT_TRUE(notifier.logs.empty()) << notifier.logs.front();
}

} // namespace
} // namespace tv
