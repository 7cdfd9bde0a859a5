#include "boat/sail/voile_sk.h"

#include "boat/voile_sk_fixtures.h"
#include "foundation/vect_math.h"
#include "surface/contour.h"
#include "surface/skeleton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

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
    EXPECT_NEAR(valeur("SHW"), 2.75f, 2e-3f);       // middle of the luff to middle of the leech
    EXPECT_NEAR(valeur("LP"), 60.0f / luff, 2e-3f); // the clew's distance to the luff
    EXPECT_NEAR(valeur("MouldArea"), 33.0f, 0.05f);
    EXPECT_NEAR(valeur("ClewAngle"), std::numbers::pi_v<float> / 2, 2e-3f);
    EXPECT_NEAR(valeur("TackAngle"), std::acos(4.5f / luff), 2e-3f);
    for (const char* coin : {"TackAngle", "ClewAngle", "HeadFwdAngle", "HeadAftAngle"})
        EXPECT_NEAR(valeur(coin), valeur(std::string("Geometry") + coin), 2e-3f) << coin;
    EXPECT_EQ(textes[noms.IndexOf("Head")], "0.5000");
    EXPECT_TRUE(recalcul.GET_valeur(noms.IndexOf("CurveLength")));
    EXPECT_FALSE(recalcul.GET_valeur(noms.IndexOf("Luff")));

    // Only names, or only the values asked for.
    TStringList seulement;
    seulement.Add("HEAD");
    t_liste_reels une;
    sail->AjouterCalculatedVars(noms, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(noms.GetCount(), 46);
    sail->AjouterCalculatedVars(noms, &une, nullptr, nullptr, &seulement);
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
    EXPECT_NEAR(g->longueur_dev(), 60.0f / luff, 1e-3f);
    // It reaches the luff at the foot of the perpendicular, in the segment found.
    const t_vect3 pied = vect3_scale({-4.5f / luff, 12.0f / luff, 0}, 22.5f / luff);
    EXPECT_LT(vect3_distance(g->dernier(), pied), 2e-2f);
    const t_polygone_3d& guindant = c.GetPolygone_guindant();
    ASSERT_GE(indice, 0);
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
    nonTries.Add("old");
    sail->FillVariableListVSK(noms, valeurs, textes, types, unites, grandes, nullptr, &lus, nullptr, nullptr,
                              nullptr, &nonTries);
    EXPECT_EQ(noms.GetCount(), 0); // empty layouts
    EXPECT_EQ(nonTries.GetCount(), 0);
    ASSERT_EQ(lus.GetCount(), 1);
    EXPECT_EQ(lus[0], "Depth");
}

} // namespace
} // namespace tv
