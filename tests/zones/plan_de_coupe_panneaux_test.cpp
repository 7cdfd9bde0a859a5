#include "zones/plan_de_coupe.h"

#include "zone_fixtures.h"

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
struct PanelSail {
    explicit PanelSail(int32_t p_kind) : plan(&voile, p_kind) {
        t_triangle t;
        t.amure = {0, 0, 0};
        t.ecoute = {4, 0, 0};
        t.drisse = {0, 8, 0};
        t.corne = {4, 8, 0};
        voile.f_triangle = t;
        voile.f_moule = &moule;
        voile.f_skeleton = test::assemble(t, {}, nullptr, &voile);
        plan.f_arbre_zones = test::polygon_zone(&plan, {{4, 0, 0}, {4, 8, 0}, {0, 8, 0}, {0, 0, 0}});
        plan.f_arbre_zones->f_coutures->ajouter(seam_between(*plan.f_arbre_zones, {0, 4, 0}, {4, 4, 0}));
    }
    ~PanelSail() {
        plan.f_arbre_zones.reset();
        voile.f_skeleton.reset();
    }
    test::PlaneMould moule{0.0f, -1, -1, 6, 10};
    test::TestSail voile;
    t_plan_de_coupe plan;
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

TEST(PlanPanels, DevelopedPanelsByPlanKind) {
    for (const int32_t kind : {kPlanKindBattens, kPlanKindDetails}) {
        SCOPED_TRACE(kind);
        PanelSail s(kind);
        s.plan.invaliderRepresentation3d(false);
        EXPECT_EQ(s.plan.Getliste_panneaux_developpes(), nullptr);
        EXPECT_TRUE(s.plan.f_liste_panneaux_aplat_ok);
    }
    PanelSail panneaux(kPlanKindPanels);
    const t_liste_ImageBase* liste = panneaux.plan.Getliste_panneaux_developpes();
    ASSERT_NE(liste, nullptr);
    // The panels plan's own panels are not flagged as patches; its internal patches have no
    // node and add none.
    for (int32_t i = 0; i < liste->GetCount(); ++i)
        EXPECT_FALSE(liste->get_element(i)->GetIsPatch());
    EXPECT_EQ(panneaux.plan.Getliste_panneaux_developpes(), liste);
    // An option of the developed panels makes them anew.
    panneaux.plan.SetCrossSize(0.009f);
    EXPECT_FALSE(panneaux.plan.f_liste_panneaux_aplat_ok);
    EXPECT_EQ(panneaux.plan.liste_infoPanneauxOld().GetCount(), 0);
    EXPECT_TRUE(panneaux.plan.f_liste_panneaux_aplat_ok);
}

} // namespace
} // namespace tv
