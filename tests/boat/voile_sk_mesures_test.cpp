/*
 * Checks the figures a sail reports about itself and the variables that drive its layouts, on a
 * flat sail where plane geometry gives the expected values. Two tests read the computed
 * measurements and the shortest geodesic to a line. The others bind names to hems and panel
 * quantities, collect them with FillVariableListVSK and send values back with UpdateVariables.
 * Results come as parallel lists, so an index found among the names serves the other columns only
 * while their counts agree.
 */
#include "boat/sail/voile_sk.h"

#include "boat/voile_sk_fixtures.h"
#include "foundation/units.h"
#include "foundation/vect_math.h"
#include "support/recording_notifier.h"
#include "support/string_lists.h"
#include "surface/contour.h"
#include "surface/skeleton.h"
#include "zones/additional_panels.h"
#include "zones/arbre_zones.h"
#include "zones/plan_de_coupe.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace tv {
namespace {

// The flat sail: tack (0, 0), clew (-5, 0), head points (-4.5, 12) and (-5, 12).
TEST(SailMeasurements, ComputedMeasurementsOfTheFlatSail) {
    const auto sail = test::sail_with_plans();
    TStringList noms;
    t_liste_reels valeurs;
    TStringList textes;
    t_liste_Boolean recalcul;
    sail->AjouterCalculatedVars(noms, &valeurs, &textes, &recalcul, nullptr);
    ASSERT_EQ(noms.GetCount(), 23);
    ASSERT_EQ(valeurs.GetCount(), 23);
    ASSERT_EQ(recalcul.GetCount(), 23);
    auto valeur = [&](const std::string& p_nom) { return valeurs.GET_valeur(noms.IndexOf(p_nom)); };
    const float luff = std::hypot(4.5f, 12.0f);
    EXPECT_NEAR(valeur("Luff"), luff, 1e-4f);
    EXPECT_NEAR(valeur("Leech"), 12.0f, 1e-3f);
    EXPECT_NEAR(valeur("Foot"), 5.0f, 1e-3f);
    EXPECT_NEAR(valeur("Head"), 0.5f, 1e-4f);
    // The middles are (-2.25, 6) and (-5, 6), hence 5 - 2.25 = 2.75.
    EXPECT_NEAR(valeur("SHW"), 2.75f, 2e-3f);       // middle of the luff to middle of the leech
    // The triangle of tack, clew and forward head point has twice its area equal to 5 * 12 = 60;
    // divided by the luff, about 12.816, that gives a height of about 4.68.
    EXPECT_NEAR(valeur("LP"), 60.0f / luff, 2e-3f); // the clew's distance to the luff
    // A trapezium 12 high, 5 wide at the foot and 0.5 at the head: (5 + 0.5) / 2 * 12 = 33.
    EXPECT_NEAR(valeur("MouldArea"), 33.0f, 0.05f);
    EXPECT_NEAR(valeur("ClewAngle"), std::numbers::pi_v<float> / 2, 2e-3f);
    // The foot leaves the tack along -x, so the cosine is 4.5 / 12.816, about 0.351, and the angle
    // about 1.21 radians.
    EXPECT_NEAR(valeur("TackAngle"), std::acos(4.5f / luff), 2e-3f);
    for (const char* coin : {"TackAngle", "ClewAngle", "HeadFwdAngle", "HeadAftAngle"})
        EXPECT_NEAR(valeur(coin), valeur(std::string("Geometry") + coin), 2e-3f) << coin;
    EXPECT_EQ(textes[noms.IndexOf("Head")], "0.5000");
    EXPECT_TRUE(recalcul.GET_valeur(noms.IndexOf("CurveLength")));
    EXPECT_FALSE(recalcul.GET_valeur(noms.IndexOf("Luff")));

    // Only names, or only the values asked for.
    TStringList seulement;
    // The filter ignores case: HEAD selects the measurement listed as Head.
    seulement.Add("HEAD");
    t_liste_reels une;
    sail->AjouterCalculatedVars(noms, nullptr, nullptr, nullptr, nullptr);
    // The call appends without clearing, so the 23 names already there become 46. A null list
    // leaves that column out.
    EXPECT_EQ(noms.GetCount(), 46);
    sail->AjouterCalculatedVars(noms, &une, nullptr, nullptr, &seulement);
    // The filter limits the values, not the names: 23 more names arrive but a single value, so
    // noms and une do not share indices.
    EXPECT_EQ(noms.GetCount(), 69);
    ASSERT_EQ(une.GetCount(), 1);
    EXPECT_NEAR(une.GET_valeur(0), 0.5f, 1e-4f);

    // No perpendicular on a symmetric sail.
    sail->Getskeleton()->SetSymetrique(true);
    TStringList lp;
    lp.Add("LP");
    t_liste_reels valeurLp;
    sail->AjouterCalculatedVars(noms, &valeurLp, nullptr, nullptr, &lp);
    ASSERT_EQ(valeurLp.GetCount(), 1);
    // The measurement stays listed, with 0.001 in place of the 4.68 found before the sail was made
    // symmetric.
    EXPECT_FLOAT_EQ(valeurLp.GET_valeur(0), 0.001f);
}

TEST(SailMeasurements, ShortestGeodesicToALine) {
    const auto sail = test::sail_with_plans();
    const t_Contour& c = sail->Getskeleton()->Getcontour();
    const t_vect3 clew = c.GetPolygone_chute().premier();
    int32_t indice = -1;
    const auto g = sail->calculShortestGeodesicDistance(clew, &c.GetPolygone_guindant(), false, indice);
    ASSERT_TRUE(g);
    const float luff = std::hypot(4.5f, 12.0f);
    // On a flat sail the geodesic is a straight segment, so its developed length is the plane
    // distance from clew to luff.
    EXPECT_NEAR(g->longueur_dev(), 60.0f / luff, 1e-3f);
    // It reaches the luff at the foot of the perpendicular, in the segment found.
    const t_vect3 pied = vect3_scale({-4.5f / luff, 12.0f / luff, 0}, 22.5f / luff);
    // pied is the clew projected on the luff: (-5, 0) dotted with the luff's direction gives 22.5
    // / 12.816, about 1.756, which lands near (-0.616, 1.644). The tolerance is wider than for the
    // length because a small shift along the luff barely changes the distance there.
    EXPECT_LT(vect3_distance(g->dernier(), pied), 2e-2f);
    const t_polygone_3d& guindant = c.GetPolygone_guindant();
    ASSERT_GE(indice, 0);
    // The luff's points rise from the tack, so the heights of the segment's two ends must enclose
    // that of pied.
    EXPECT_LE(guindant.get_element(indice)[1], pied[1] + 1e-3f);
    EXPECT_GE(guindant.get_element(indice + 1)[1], pied[1] - 1e-3f);

    // A target of one point: the geodesic to it, index 0.
    t_polygone_3d point;
    point.ajouter({-3, 6, 0});
    indice = -1;
    const auto direct = sail->calculShortestGeodesicDistance(clew, &point, false, indice);
    ASSERT_TRUE(direct);
    EXPECT_EQ(indice, 0);
    EXPECT_NEAR(direct->longueur_dev(), std::hypot(2.0f, 6.0f), 1e-3f);
    EXPECT_FALSE(sail->calculShortestGeodesicDistance(clew, nullptr, false, indice));
}

TEST(SailVariables, UncheckedNamesAndTheModifiedSail) {
    const auto sail = test::sail_with_plans();
    // Cleared first, so that the flag seen afterwards comes from UpdateVariables, which sets it
    // even when given empty lists.
    sail->SetVoileModified(false);
    TStringList noms;
    t_liste_reels valeurs;
    TStringList textes;
    t_liste_Boolean recalcul;
    TStringList decoches;
    decoches.Add("Depth");
    sail->UpdateVariables(noms, valeurs, textes, recalcul, &decoches);
    EXPECT_TRUE(sail->GetVoileModified());
    ASSERT_EQ(sail->GetlisteVariableNamesUnChecked().GetCount(), 1);

    t_listeTypeMesure types;
    t_listeUniteMesure unites;
    t_liste_Boolean grandes;
    TStringList lus;
    TStringList nonTries;
    // A leftover entry, to show that the fill clears this list, unlike AjouterCalculatedVars,
    // which appends to its own.
    nonTries.Add("old");
    sail->FillVariableListVSK(noms, valeurs, textes, types, unites, grandes, nullptr, &lus, nullptr, nullptr,
                              nullptr, &nonTries);
    EXPECT_EQ(noms.GetCount(), 0); // empty layouts
    EXPECT_EQ(nonTries.GetCount(), 0);
    ASSERT_EQ(lus.GetCount(), 1);
    EXPECT_EQ(lus[0], "Depth");
}

// Every layout's root zone binds a hem to a variable. The cut plan also binds its head hem to the
// battens' variable and an additional panel's quantity; the patch plan binds a formula and a
// quantity.
struct LayoutVariables {
    // Each hem value is different, so a value read back tells which setting it came from. The cut
    // plan's head hem gets only the name zHem, whose listed value then comes from the battens'
    // 0.03.
    LayoutVariables() {
        lattes.SetLeechHemming(0.03f);
        lattes.SetVariableLeechHemming("zHem");
        coupe.SetVariableHeadHemming("zHem");
        coupe.SetLuffHemming(0.04f);
        coupe.SetVariableLuffHemming("Alpha");
        ajouterPanneau(coupe, "P1", 2, "beta");
        patches.SetFootHemming(0.05f);
        // The formula counts as a name in its own right and Gamma inside it as another, so this
        // one setting yields two entries.
        patches.SetVariableFootHemming("=[Gamma]*2");
        ajouterPanneau(patches, "P2", 1, "delta");
        fibres.SetHeadHemming(0.06f);
        fibres.SetVariableHeadHemming("Yarn");
        habillage.SetLuffHemming(0.07f);
        habillage.SetVariableLuffHemming("Detail");
    }
    // Replaces the zone's panel list with a new one holding just this panel; a second call on the
    // same zone would drop the first panel. quantite reads that single element, so this must run
    // before it.
    static void ajouterPanneau(t_arbre_zones& p_zone, const std::string& p_ident, int32_t p_qte,
                               const std::string& p_variable) {
        auto panneau = t_additionalPanel::create();
        panneau->f_ident = p_ident;
        panneau->f_Qty = p_qte;
        panneau->f_VariableQty = p_variable;
        p_zone.f_AdditionalPanelList = std::make_unique<t_additionalPanelList>();
        p_zone.f_AdditionalPanelList->ajouter(std::move(panneau));
    }
    static int32_t quantite(const t_arbre_zones& p_zone) {
        return p_zone.GetAdditionalPanelList()->get_element(0)->f_Qty;
    }

    // Must stay declared before the references: members are initialised in declaration order, and
    // each reference below is bound through this pointer. The constructor's body runs after them
    // all.
    std::unique_ptr<t_VoileSk> sail = test::sail_with_plans();
    t_arbre_zones& lattes = *sail->GetPlanDeLattes()->Getarbre_zones();
    t_arbre_zones& coupe = *sail->GetPlanDeCoupe()->Getarbre_zones();
    t_arbre_zones& patches = *sail->GetPlanDePatches()->Getarbre_zones();
    t_arbre_zones& fibres = *sail->GetPlanFibres()->Getarbre_zones();
    t_arbre_zones& habillage = *sail->GetPlanHabillage()->Getarbre_zones();
};

TEST(SailVariables, LayoutVariablesInLayoutOrderThenSortedWithTheirMeasures) {
    LayoutVariables v;
    TStringList noms;
    TStringList textes;
    TStringList nonTries;
    TStringList utilisePar;
    t_liste_reels valeurs;
    t_listeTypeMesure types;
    t_listeUniteMesure unites;
    t_liste_Boolean grandes;
    t_liste_Boolean formules;
    t_liste_liste_reels valeursUtilisees;
    t_liste_liste_Boolean dansFormule;
    v.sail->FillVariableListVSK(noms, valeurs, textes, types, unites, grandes, &formules, nullptr,
                                &utilisePar, &valeursUtilisees, &dansFormule, &nonTries);

    // Battens, cut, patch, fibre and details plans in turn, each zone's settings before its
    // additional panels; a name met again is listed once.
    EXPECT_THAT(test::lines_of(nonTries), ::testing::ElementsAre("zHem", "Alpha", "beta", "=[Gamma]*2",
                                                                 "Gamma", "delta", "Yarn", "Detail"));
    const std::string sep = " \xC2\xA4 ";
    // One entry for each name, in the unsorted order. The two uses of zHem are joined by |;|, and
    // the patch plan's foot hem comes twice in a row, once for the formula and once for Gamma
    // inside it.
    EXPECT_THAT(test::lines_of(utilisePar),
                ::testing::ElementsAre(
                    "BattensLayout_ZoneA" + sep + "LeechHemming|;|SeamsLayout_ZoneA" + sep + "HeadHemming",
                    "SeamsLayout_ZoneA" + sep + "LuffHemming",
                    "SeamsLayout_ZoneA" + sep + "AdditionalPanels_P1_qty",
                    "PatchesLayout_ZoneA" + sep + "FootHemming", "PatchesLayout_ZoneA" + sep + "FootHemming",
                    "PatchesLayout_ZoneA" + sep + "AdditionalPanels_P2_qty",
                    "YarnsLayout_ZoneA" + sep + "HeadHemming", "DetailsLayout_ZoneA" + sep + "LuffHemming"));
    EXPECT_EQ(valeursUtilisees.GetCount(), 8);
    EXPECT_EQ(dansFormule.GetCount(), 8);

    // Sorted without regard to case, every column following the names. The formula's own
    // variable comes without a kind and is listed as a plain number.
    struct Entree {
        const char* nom;
        t_TypeMesure type;
        t_Unite unite;
        float valeur;
        bool formule;
    };
    // The equals sign sorts before the letters, and with case ignored beta comes before Detail; a
    // plain byte order would put Detail, Gamma and Yarn ahead of beta. Only Gamma is flagged as
    // found inside a formula, and it is listed with the value 0.
    const std::vector<Entree> attendues{
        {"=[Gamma]*2", TM_LONGUEUR, TU_MM, 0.05f, false}, {"Alpha", TM_LONGUEUR, TU_MM, 0.04f, false},
        {"beta", TM_SANSUNITE, TU_NOUNIT, 2.0f, false},   {"delta", TM_SANSUNITE, TU_NOUNIT, 1.0f, false},
        {"Detail", TM_LONGUEUR, TU_MM, 0.07f, false},     {"Gamma", TM_SANSUNITE, TU_NOUNIT, 0.0f, true},
        {"Yarn", TM_LONGUEUR, TU_MM, 0.06f, false},       {"zHem", TM_LONGUEUR, TU_MM, 0.03f, false}};
    ASSERT_EQ(noms.GetCount(), int32_t(attendues.size()));
    ASSERT_EQ(valeurs.GetCount(), noms.GetCount());
    ASSERT_EQ(textes.GetCount(), noms.GetCount());
    ASSERT_EQ(types.GetCount(), noms.GetCount());
    ASSERT_EQ(unites.GetCount(), noms.GetCount());
    ASSERT_EQ(grandes.GetCount(), noms.GetCount());
    ASSERT_EQ(formules.GetCount(), noms.GetCount());
    for (int32_t i = 0; i < noms.GetCount(); ++i) {
        const Entree& e = attendues[size_t(i)];
        EXPECT_EQ(noms[i], e.nom);
        EXPECT_EQ(types.get_element(i), e.type) << e.nom;
        EXPECT_EQ(unites.get_element(i), e.unite) << e.nom;
        EXPECT_FLOAT_EQ(valeurs.GET_valeur(i), e.valeur) << e.nom;
        EXPECT_EQ(formules.GET_valeur(i) != 0, e.formule) << e.nom;
    }
}

TEST(SailVariables, ValuesReachEveryLayoutAndARecalculationUpdatesItsLayoutOnceMore) {
    LayoutVariables v;
    TStringList noms;
    t_liste_reels valeurs;
    TStringList textes;
    t_liste_Boolean recalcul;
    const auto donner = [&](const std::string& p_nom, float p_valeur, bool p_recalcul) {
        noms.Add(p_nom);
        valeurs.Ajouter(p_valeur);
        textes.Add("");
        recalcul.ajouter(p_recalcul);
    };
    donner("zHem", 0.02f, false);
    donner("Alpha", 0.045f, false);
    donner("beta", 5000.0f, true); // the cut plan's quantity needs recalculating
    // Reaches the patch plan through its formula: 0.01 * 2 gives the foot hem of 0.02 checked
    // below.
    donner("Gamma", 0.01f, false);
    // This 3000 and the 5000 of beta both exceed kMaxAdditionalPanelQty, so each quantity ends at
    // that limit.
    donner("delta", 3000.0f, false);
    donner("Yarn", 0.065f, false);
    donner("Detail", 0.075f, false);
    TStringList decoches;
    // Unchecked, so the 0.075 given above must not replace the hem's 0.07.
    decoches.Add("Detail");

    // Each resolution of a quantity past the limit leaves a line in the log.
    test::RecordingNotifier journal;
    v.sail->UpdateVariables(noms, valeurs, textes, recalcul, &decoches);

    EXPECT_FLOAT_EQ(v.lattes.GetLeechHemming(), 0.02f);
    EXPECT_FLOAT_EQ(v.coupe.GetHeadHemming(), 0.02f);
    EXPECT_FLOAT_EQ(v.coupe.GetLuffHemming(), 0.045f);
    EXPECT_NEAR(v.patches.GetFootHemming(), 0.02f, 1e-6f);
    EXPECT_FLOAT_EQ(v.fibres.GetHeadHemming(), 0.065f);
    EXPECT_FLOAT_EQ(v.habillage.GetLuffHemming(), 0.07f); // unchecked: kept
    EXPECT_EQ(LayoutVariables::quantite(v.coupe), kMaxAdditionalPanelQty);
    EXPECT_EQ(LayoutVariables::quantite(v.patches), kMaxAdditionalPanelQty);
    const auto lignes = [&](const std::string& p_debut) {
        return std::count_if(journal.logs.begin(), journal.logs.end(),
                             [&](const std::string& l) { return l.starts_with(p_debut); });
    };
    // P1 is resolved once with the other layouts and once more because beta asked for a
    // recalculation; P2, whose delta did not, is resolved once.
    EXPECT_EQ(lignes("Additional panel P1:"), 2);
    EXPECT_EQ(lignes("Additional panel P2:"), 1);
    EXPECT_TRUE(v.sail->GetVoileModified());
}

} // namespace
} // namespace tv
