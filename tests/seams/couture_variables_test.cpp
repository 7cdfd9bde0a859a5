/*
 * Checks the exchange between a seam and a set of parallel variable tables: a seam publishes its
 * linked settings into them and later takes resolved values back from them. lierTout first gives
 * the seam its names, since a setting is matched to a table row through the name it carries. One
 * index describes one variable across the tables, so the tests look a name up and then read the
 * other columns at that index. Filling and updating both leave their results behind, so each
 * scenario builds its own seam and tables.
 */
#include "seams/couture.h"

#include "seam_fixtures.h"

#include "foundation/listes.h"
#include "foundation/units.h"
#include "platform/string_list.h"
#include "seams/variable_references.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::SeamProbe;
using test::TestZone;

// The variable tables a seam registers into.
struct Tables {
    TStringList noms, textes, libelles;
    t_liste_reels valeurs;
    t_listeTypeMesure types;
    t_listeUniteMesure unites;
    t_liste_Boolean grandes, formules;
    t_liste_liste_reels valeursUtilisees;
    t_liste_liste_Boolean dansFormule;

    // p_reference becomes the prefix of the labels: with "S1" the overlap row is labelled
    // "S1_Width".
    void remplir(t_couture& p_couture, const std::string& p_reference) {
        p_couture.FillVariableList({noms, valeurs, textes, types, unites, grandes, formules, &libelles,
                                    &valeursUtilisees, &dansFormule},
                                   p_reference);
    }
    std::vector<std::string> listeNoms() const {
        std::vector<std::string> r;
        for (int i = 0; i < noms.GetCount(); ++i)
            r.push_back(noms[i]);
        return r;
    }
    // The value of p_nom given to a seam's update.
    void donner(const std::string& p_nom, float p_valeur, const std::string& p_texte = "") {
        // One entry goes into each of the four lists that the update reads. Leaving one out would
        // shift the later rows against their names.
        noms.Add(p_nom);
        valeurs.Ajouter(p_valeur);
        textes.Add(p_texte);
        besoins.ajouter(false);
    }
    // The tables go in as they stand and the update may write to them, as it does for the
    // "CurveLength" row. The recalculation flag is dropped, so callers judge the outcome by the
    // seam and the tables.
    void mettreAJour(t_couture& p_couture) {
        bool recalcul = false;
        p_couture.UpdateVariables(noms, valeurs, textes, besoins, recalcul, nullptr);
    }
    // Filled by donner only. remplir does not pass it on, so it stays empty when a seam publishes.
    t_liste_Boolean besoins;
};

struct SeamFixture {
    // Keep this member order: the zone is built on the sail and the seam on the zone. Destruction
    // runs in reverse, so the seam goes first and the sail last.
    std::unique_ptr<test::SeamSail> voile = test::f1_sail();
    TestZone zone{*voile};
    std::unique_ptr<SeamProbe> couture = SeamProbe::on(zone);
};

// Every reference of the seam set to the name given, the kind a batten.
void lierTout(SeamProbe& p_c) {
    p_c.SetTypeCouture(t_TypeCouture::H_Batten);
    p_c.SetVariableRecouvrement("Recou");
    p_c.f_dispoContraintes.modeP1 = 1;
    p_c.f_dispoContraintes.longDevToP1 = 0.7f;
    p_c.f_dispoContraintes.VariablePosP1 = "PosP1";
    // Unlike mode 1 on the other end, mode 3 neither publishes its name nor accepts a value for
    // it. The name is set here so that the tests can show it being ignored.
    p_c.f_dispoContraintes.modeP2 = 3;
    p_c.f_dispoContraintes.VariablePosP2 = "PosP2";
    p_c.SetPrintedTextCustom("abc");
    p_c.SetPrintedTextCustomVariable("Texte");
    p_c.SetCutAwayABVariable("AB");
    p_c.SetCutAwayBCVariable("BC");
    p_c.SetCutAwayADVariable("AD");
    p_c.SetCutAwayDCVariable("DC");
    p_c.SetInternalPatchQuantityVariable("Qte");
    p_c.SetVariableNbOeilletsRis("NbOeillets");
    p_c.SetDeleteIfVarNegativeVariable("Suppr");
    // The seam stores a radius while the linked variable is a diameter: 0.01 is published as 0.02,
    // and an incoming 0.05 is stored as 0.025.
    p_c.SetRayonLatte(0.01f);
    p_c.SetDiametreLatteVariable("Diam");
    p_c.SetParamLongueurLatte(1.5f);
    p_c.SetLongueurLatteVariable("LongLatte");
    p_c.SetLatteCalibreeFournisseurVariable("Fourn");
    p_c.SetVariableOffsetOeilletRisVert("O1");
    p_c.SetVariableOffsetOeilletExtremitesRisLat("O2");
    p_c.SetVariableOffsetOeilletExtremitesRisVert("O3");
    p_c.SetVariableOffsetOeilletExtremitesRis2Lat("O4");
    p_c.SetVariableOffsetOeilletExtremitesRis2Vert("O5");
    p_c.SetVariablePosElem("PosFenetre");
    p_c.SetNbPenons(3);
    p_c.SetVariableNbPenons("NbPenons");
    p_c.SetVariableDistPremierPenon("DistPenon");
    p_c.SetVariableEspacementPenons("EspPenons");
    // The mass settings and the control point list are separate objects owned by the seam, so they
    // are created before their names can be set.
    p_c.f_additionalMassSettings = std::make_unique<t_additionalMassSettings>();
    p_c.f_additionalMassSettings->f_LinearMassKGpM = 0.25f;
    p_c.f_additionalMassSettings->f_VariableStartExtMass = "M1";
    p_c.f_additionalMassSettings->f_VariableEndExtMass = "M2";
    p_c.f_additionalMassSettings->f_VariableLinearMass = "M3";
    p_c.f_ListeVariablePointControle = std::make_unique<t_ListeVariablePointControle>();
    // Ids 0 and 2 are the ends and 1 is the inner point. Only the inner one is published, but a
    // renaming reaches the ends as well.
    for (int32_t id : {0, 1, 2}) {
        auto v = std::make_unique<t_VariablePointControle>();
        v->f_PointId = id;
        v->f_VariablePos = "Pos" + std::to_string(id);
        v->f_VariableCreux = "Creux" + std::to_string(id);
        p_c.f_ListeVariablePointControle->ajouter(std::move(v));
    }
}

TEST(CoutureVariables, EachLinkedSettingIsRegisteredWithItsMeasure) {
    SeamFixture f;
    lierTout(*f.couture);
    Tables t;
    // The comparison below covers the whole list, so it fixes the order of registration and also
    // fails on a name too many.
    t.remplir(*f.couture, "S1");
    // Not the end in mode 3, not the window rows of a batten, not the end control points.
    EXPECT_EQ(t.listeNoms(),
              (std::vector<std::string>{
                  "Recou",    "PosP1",     "Texte",     "AB",    "BC", "AD", "DC",   "Qte",   "NbOeillets",
                  "Suppr",    "Diam",      "LongLatte", "Fourn", "O1", "O2", "O3",   "O4",    "O5",
                  "NbPenons", "DistPenon", "EspPenons", "M1",    "M2", "M3", "Pos1", "Creux1"}));
    struct Row {
        const char* nom;
        const char* libelle;
        t_TypeMesure type;
        t_Unite unite;
        bool grande;
        float valeur;
        const char* texte;
    };
    // A sample of the rows, chosen to cover the different measures and units. The 0.01 of "Recou"
    // is the seam's starting overlap, which lierTout leaves alone, and a printed text travels in
    // the text column with a value of 0.
    const Row rows[] = {
        {"Recou", "S1_Width", TM_LONGUEUR, TU_MM, false, 0.01f, ""},
        {"PosP1", "S1_PosBluePt", TM_LONGUEUR, TU_M, true, 0.7f, ""},
        {"Texte", "S1_PrintedText", TM_TEXT, TU_NOUNIT, false, 0.0f, "abc"},
        {"Suppr", "S1_Delete", TM_SANSUNITE, TU_NOUNIT, false, 1.0f, "1.0"},
        {"Diam", "S1_BattenDiameter", TM_LONGUEUR, TU_MM, false, 0.02f, ""},
        {"LongLatte", "S1_BattenLength", TM_LONGUEUR, TU_M, true, 1.5f, ""},
        {"NbPenons", "S1_TelltaleNb", TM_SANSUNITE, TU_NOUNIT, false, 3.0f, ""},
        {"EspPenons", "S1_TelltaleSpace", TM_LONGUEUR, TU_MM, false, 0.0f, ""},
        {"M3", "S1_SeamLinearMass", TM_MASS, TU_MASS_KG, false, 0.25f, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.nom);
        const int i = t.noms.IndexOf(r.nom);
        // A missing name gives a negative index, so the test stops here before reading the columns
        // with it.
        ASSERT_GE(i, 0);
        EXPECT_EQ(t.libelles[i], r.libelle);
        EXPECT_EQ(t.types.get_element(i), r.type);
        EXPECT_EQ(t.unites.get_element(i), r.unite);
        EXPECT_EQ(t.grandes.GET_valeur(i), r.grande);
        EXPECT_NEAR(t.valeurs.GET_valeur(i), r.valeur, 1e-6);
        EXPECT_EQ(t.textes[i], r.texte);
    }
    // The inner control point by its place along and across the chord.
    const t_vect2 relatif = f.couture->Getcourbe()->get_point_controle_adim(1);
    // The first letter picks the expectation: "Pos1" needs the label "S1_CtrlPt1Pos" and component
    // 0, "Creux1" needs "S1_CtrlPt1Val" and component 1.
    for (const char* nom : {"Pos1", "Creux1"}) {
        SCOPED_TRACE(nom);
        const int i = t.noms.IndexOf(nom);
        ASSERT_GE(i, 0);
        EXPECT_EQ(t.libelles[i], std::string("S1_CtrlPt1") + (nom[0] == 'P' ? "Pos" : "Val"));
        EXPECT_EQ(t.unites.get_element(i), TU_PERCENT);
        EXPECT_FLOAT_EQ(t.valeurs.GET_valeur(i), relatif[nom[0] == 'P' ? 0 : 1]);
    }
}

TEST(CoutureVariables, ScriptSeamsAndEyeletListsPublishLess) {
    {
        SCOPED_TRACE("laid by a script");
        TestZone zone;
        auto c = SeamProbe::on(zone, t_type_courbe::parabolik, true);
        // The seam carries the same names as in the other tests, so an empty table comes from the
        // way it was made and not from missing links.
        lierTout(*c);
        Tables t;
        t.remplir(*c, "S1");
        EXPECT_EQ(t.noms.GetCount(), 0);
    }
    {
        SCOPED_TRACE("eyelet list");
        SeamFixture f;
        lierTout(*f.couture);
        f.couture->f_listeReefEyeletProp = std::make_unique<t_listeReefEyeletProp>();
        // One entry in the list is enough to withhold the eyelet count and the five offsets.
        // "Recou" must still appear, which shows that the rest of the seam was published.
        f.couture->f_listeReefEyeletProp->ajouter(std::make_unique<t_reefEyeletProp>());
        Tables t;
        t.remplir(*f.couture, "S1");
        for (const char* nom : {"NbOeillets", "O1", "O2", "O3", "O4", "O5"})
            EXPECT_LT(t.noms.IndexOf(nom), 0) << nom;
        EXPECT_GE(t.noms.IndexOf("Recou"), 0);
    }
}

TEST(CoutureVariables, UpdatesTakeTheResolvedValues) {
    SeamFixture f;
    SeamProbe& c = *f.couture;
    lierTout(c);
    c.SetVariablePosElem("");
    Tables t;
    t.donner("Recou", 0.03f);
    t.donner("PosP1", 1.25f);
    t.donner("PosP2", 0.9f);
    t.donner("Texte", 0.0f, "hello");
    t.donner("Diam", 0.05f);
    // Both 2.5 and 3.5 lie halfway between two integers and go to the even one, 2 and 4. Rounding
    // halves up would give 3 and 4, so the first value is the one that tells the rules apart.
    t.donner("NbPenons", 2.5f);
    t.donner("NbOeillets", 3.5f);
    t.donner("EspPenons", 0.4f);
    t.donner("M3", 0.5f);
    t.donner("Pos1", 0.3f);
    // This row is an output: no setting is linked to it, and the seam replaces both the 0 and the
    // old text.
    t.donner("CurveLength", 0.0f, "stale");
    t.mettreAJour(c);
    EXPECT_FLOAT_EQ(c.Getrecouvrement(), 0.03f);
    EXPECT_FLOAT_EQ(c.f_dispoContraintes.longDevToP1, 1.25f);
    // The 0.9 supplied for "PosP2" is ignored and the ratio keeps its 0.5.
    EXPECT_FLOAT_EQ(c.f_dispoContraintes.ratioP2, 0.5f) << "mode 3 takes no value";
    EXPECT_EQ(c.GetPrintedTextCustom(), "hello");
    EXPECT_FLOAT_EQ(c.GetRayonLatte(), 0.025f);
    EXPECT_EQ(c.GetNbPenons(), 2) << "halves go to the even count";
    EXPECT_EQ(c.GetNbOeilletsRis(), 4);
    EXPECT_FLOAT_EQ(c.GetespacementPenons(), 0.4f);
    EXPECT_FLOAT_EQ(c.f_additionalMassSettings->f_LinearMassKGpM, 0.5f);
    EXPECT_NEAR(c.Getcourbe()->get_point_controle_adim(1)[0], 0.3f, 1e-5);
    // The seam's own length, its text emptied.
    const int i = t.noms.IndexOf("CurveLength");
    EXPECT_NEAR(t.valeurs.GET_valeur(i), c.Getpolygone3d().longueur_dev(), 1e-5);
    EXPECT_GT(t.valeurs.GET_valeur(i), 0.0f);
    EXPECT_EQ(t.textes[i], "");
}

TEST(CoutureVariables, ANegativeDeletionValueStopsTheUpdate) {
    SeamFixture f;
    SeamProbe& c = *f.couture;
    lierTout(c);
    Tables t;
    // The -1 itself is stored, but the rows after it are not applied: the overlap stays at 0.01
    // instead of 0.03 and the telltale count at 3 instead of 7.
    t.donner("Suppr", -1.0f);
    t.donner("Recou", 0.03f);
    t.donner("NbPenons", 7.0f);
    t.mettreAJour(c);
    EXPECT_FLOAT_EQ(c.GetDeleteIfVarNegative(), -1.0f);
    EXPECT_FLOAT_EQ(c.Getrecouvrement(), 0.01f);
    EXPECT_EQ(c.GetNbPenons(), 3);
}

TEST(CoutureVariables, RenamingReachesEveryReference) {
    SeamFixture f;
    SeamProbe& c = *f.couture;
    lierTout(c);
    c.SetVariableRecouvrement("Old");
    // The name is in lower case on purpose: inside a formula the match ignores case, and only the
    // bracketed name changes, so "*2" survives.
    c.SetVariableWidthElem("=[old]*2");
    c.f_additionalMassSettings->f_VariableEndExtMass = "Old";
    // These point at the list's own entries, so the edits below are what RenameVariable sees and
    // its changes can be read back through them.
    auto* first = c.f_ListeVariablePointControle->get_element(0);
    auto* third = c.f_ListeVariablePointControle->get_element(2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(third, nullptr);
    first->f_VariableCreux = "=[Old]+[Other]";
    third->f_VariablePos = "Old";
    c.RenameVariable("Old", "New");
    EXPECT_EQ(c.GetVariableRecouvrement(), "New");
    EXPECT_EQ(c.GetVariableWidthElem(), "=[New]*2");
    EXPECT_EQ(c.f_additionalMassSettings->f_VariableEndExtMass, "New");
    EXPECT_EQ(first->f_VariableCreux, "=[New]+[Other]");
    EXPECT_EQ(third->f_VariablePos, "New");
    // A name that does not match is left as it was.
    EXPECT_EQ(c.GetCutAwayABVariable(), "AB");
}

} // namespace
} // namespace tv
