#include "zones/plan_de_coupe.h"

#include "zone_fixtures.h"

#include "seams/a_developper.h"
#include "seams/couture.h"
#include "seams/liste_coutures.h"
#include "zones/arbre_zones.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::seam_between;

// A sail of five plans, each with a root zone on the 4 x 4 square: the battens plan holds an
// ordinary seam at y = 1 and a batten at y = 1.5, the fibres plan a seam at y = 2, the panels
// plan an internal patch seam at y = 2.5.
class FivePlansSail : public test::PlansSail {
public:
    FivePlansSail() {
        for (int32_t kind :
             {kPlanKindPanels, kPlanKindBattens, kPlanKindPatches, kPlanKindFibres, kPlanKindDetails}) {
            t_plan_de_coupe& p = add_plan(kind);
            p.f_arbre_zones = test::square_zone(&p);
        }
        add(kPlanKindBattens, 1.0f, t_TypeCouture::H_Null);
        add(kPlanKindBattens, 1.5f, t_TypeCouture::H_Batten);
        add(kPlanKindFibres, 2.0f, t_TypeCouture::H_Null);
        t_arbre_zones& panneaux = *plan(kPlanKindPanels).f_arbre_zones;
        panneaux.ajouter_couture_patchInterne(seam_between(panneaux, {0.5f, 2.5f, 0}, {3.5f, 2.5f, 0}, true));
    }
    void add(int32_t p_kind, float p_y, t_TypeCouture p_type) {
        t_arbre_zones& z = *plan(p_kind).f_arbre_zones;
        auto s = seam_between(z, {0.5f, p_y, 0}, {3.5f, p_y, 0}, true);
        s->SetTypeCouture(p_type);
        z.f_coutures->ajouter(std::move(s));
    }
};

// What the marks of the panels' meshes show: "layer@y" for lines and "layer@y ends" for rows of
// two nodes.
std::set<std::string> shown(const t_3dAdevelopper& p_m) {
    std::set<std::string> out;
    for (int32_t r = 0; r < p_m.Getmailles_internes().GetCount(); ++r) {
        const t_liste_Infopoint& row = *p_m.Getmailles_internes().GetMaille(r);
        const float y = p_m.Getnoeuds_internes().Items(row.Items(0).numero)[1];
        out.insert(p_m.GetIdent_Mailles_internes()[r] + "@" + std::to_string(std::lround(y * 10.0f)) +
                   (row.GetCount() == 2 ? " ends" : ""));
    }
    return out;
}

TEST(PlanMarks, ForceValuesOrThePlansOptions) {
    FivePlansSail voile;
    t_plan_de_coupe& panneaux = voile.plan(kPlanKindPanels);
    t_liste_vect3 points;
    TStringList noms;
    voile.plan(kPlanKindBattens)
        .f_arbre_zones->get_couture(1)
        ->Remplir_liste_point_marquage_reference(points, noms, 0);
    ASSERT_GT(noms.GetCount(), 0);
    std::set<std::string> references;
    for (int32_t i = 0; i < noms.GetCount(); ++i)
        references.insert(noms[i] + "@15");

    struct Switch {
        const char* cas;
        void (t_plan_de_coupe::*option)(bool);
        int32_t argument; // which force value
        std::set<std::string> marks;
    };
    const Switch switches[] = {
        // The ordinary seam's line and the batten's stripe.
        {"battens", &t_plan_de_coupe::SetmarquageLattes, 0, {"Stripe@10", "Batten@15"}},
        {"fibres", &t_plan_de_coupe::SetmarquageFibres, 1, {"yarn_manual@20"}},
        {"patch outlines", &t_plan_de_coupe::SetmarquageContourPatchs, 3, {"Stripe@25"}},
        // Only zone seams are cut to their ends: the internal patch seam is marked whole.
        {"patch outline ends", &t_plan_de_coupe::SetmarquageContourPatchsExtremites, 4, {"Stripe@25"}},
        {"reference points", &t_plan_de_coupe::SetmarquageFibresPtsReference, 6, references},
    };
    for (const Switch& s : switches)
        for (const bool option : {true, false})
            for (const int32_t force : {1, -1, 0, 2}) {
                SCOPED_TRACE(testing::Message() << s.cas << " option " << option << " force " << force);
                for (const Switch& other : switches)
                    (panneaux.*other.option)(false);
                (panneaux.*s.option)(option);
                std::array<int32_t, 10> forces{};
                forces[static_cast<size_t>(s.argument)] = force;
                t_3dAdevelopper a;
                t_3dAdevelopper b;
                t_liste_3dAdevelopper liste;
                liste.ajouter(&a);
                liste.ajouter(&b);
                panneaux.ConfigurerListeMaillagePourTracesInternes(
                    liste, true, forces[0], forces[1], forces[2], forces[3], forces[4], forces[5], forces[6],
                    forces[7], forces[8], forces[9]);
                const bool on = force == 1 || (force != -1 && option);
                EXPECT_EQ(shown(a), on ? s.marks : std::set<std::string>{});
                EXPECT_EQ(shown(b), shown(a));
            }
}

TEST(PlanMarks, EveryMeshTakesThePlansDevelopmentOptions) {
    FivePlansSail voile;
    t_plan_de_coupe& p = voile.plan(kPlanKindPanels);
    p.SetmarquageLattes(true);
    p.SetPoseTraceRecouvrement(false);
    p.SetPoseTraceRecouvrementZone(false);
    p.SetMarkToCross(true);
    p.SetUseDifferentMarks(false);
    p.SetCrossSize(0.007f);
    p.SetlissageYarns(true);
    p.SetlissageYarnsHautePrecision(true);
    p.SetcoeffLissageYarns1(0.3f);
    p.SetcoeffLissageYarns2(0.4f);
    p.SetminimumYarnLength(0.5f);
    p.SetmaxNodeSpacingOnPasses(0.6f);
    p.SetAllowFiberPathToStopInTheMiddleOfAPanel(true);
    std::array<t_3dAdevelopper, 2> meshes;
    t_liste_3dAdevelopper liste;
    for (t_3dAdevelopper& m : meshes) {
        // Marks laid before are emptied first.
        m.Ajouter_Noeud_interne({9, 9, 9}, {0, 0, 1}, 0);
        liste.ajouter(&m);
    }
    // Without marks asked for, only the options.
    p.ConfigurerListeMaillagePourTracesInternes(liste, false, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1);
    for (const t_3dAdevelopper& m : meshes) {
        EXPECT_EQ(m.Getnoeuds_internes_count(), 0);
        EXPECT_FALSE(m.GetposeRecouvrement());
        EXPECT_FALSE(m.GetposeRecouvrementZone());
        EXPECT_TRUE(m.GetMarkToCross());
        EXPECT_FALSE(m.GetUseDifferentMarks());
        EXPECT_EQ(m.GetCrossSize(), 0.007f);
        EXPECT_TRUE(m.GetlissageYarns());
        EXPECT_TRUE(m.GetlissageYarnsHautePrecision());
        EXPECT_EQ(m.GetcoeffLissage1(), 0.3f);
        EXPECT_EQ(m.GetcoeffLissage2(), 0.4f);
        EXPECT_EQ(m.GetminimumYarnLength(), 0.5f);
        EXPECT_EQ(m.GetmaxNodeSpacingOnPasses(), 0.6f);
        EXPECT_TRUE(m.GetAllowFiberPathToStopInTheMiddleOfAPanel());
    }
    // A plan of its own, without sail, marks nothing.
    t_plan_de_coupe seul(nullptr, kPlanKindPanels);
    seul.f_arbre_zones = test::square_zone(&seul);
    seul.ConfigurerListeMaillagePourTracesInternes(liste, true, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1);
    EXPECT_EQ(meshes[0].Getnoeuds_internes_count(), 0);
}

} // namespace
} // namespace tv
