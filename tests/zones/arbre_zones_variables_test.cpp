/*
 * Checks the exchange of named variables between a zone tree and the sail's tables:
 * FillVariableList registers names, labels, values and units, UpdateVariables writes values back
 * into the settings, and RenameVariable changes the names held. Most tests start from
 * VariableTree, which has one of nearly every part that can carry a variable, and name just the
 * settings they need. Tables holds parallel lists, used in one direction per instance: filled by
 * the tree, or loaded by donner and then applied. The root flag matters in both directions, since
 * some settings are handled at the root alone.
 */
#include "zones/arbre_zones.h"

#include "zone_fixtures.h"

#include "foundation/listes.h"
#include "foundation/units.h"
#include "layout_scripts/script_slides.h"
#include "platform/string_list.h"
#include "seams/couture.h"
#include "seams/script_string_sail.h"
#include "seams/variable_references.h"
#include "zones/additional_panels.h"
#include "zones/plan_de_coupe.h"
#include "zones/script_decoupe.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::seam_between;
using test::unit_square;
using ::testing::ElementsAre;

// The sail's variable table, filled by a zone tree and read back by it.
struct Tables {
    // The lists run in parallel: index i in each of them describes the same variable, which is how
    // entree puts an entry together from a name.
    TStringList noms, textes, libelles;
    t_liste_reels valeurs;
    t_listeTypeMesure types;
    t_listeUniteMesure unites;
    t_liste_Boolean grandes, formules, besoins;
    t_liste_liste_reels valeursUtilisees;
    t_liste_liste_Boolean dansFormule;

    // The root flag is passed by hand, so a test can treat the same zone as a root or as part of a
    // larger tree.
    void remplir(t_arbre_zones& p_zone, const std::string& p_reference, bool p_racine = true) {
        p_zone.FillVariableList({noms, valeurs, textes, types, unites, grandes, formules, &libelles,
                                 &valeursUtilisees, &dansFormule},
                                p_racine, p_reference);
    }
    std::vector<std::string> liste(const TStringList& p_liste) const {
        std::vector<std::string> r;
        for (int i = 0; i < p_liste.GetCount(); ++i)
            r.push_back(p_liste[i]);
        return r;
    }
    // The registered variable p_nom: its value, kind, unit and large-unit flag.
    struct Entree {
        float valeur;
        t_TypeMesure type;
        t_Unite unite;
        bool grande;
    };
    Entree entree(const std::string& p_nom) const {
        const int i = noms.IndexOf(p_nom);
        EXPECT_GE(i, 0) << p_nom;
        // EXPECT_GE reports a missing name but lets the test go on, so this return keeps -1 from
        // being used as an index. The caller then compares against a zeroed entry.
        if (i < 0)
            return {};
        return {valeurs.GET_valeur(i), types.get_element(i), unites.get_element(i),
                grandes.GET_valeur(i) != 0};
    }
    // The value of p_nom handed to an update.
    void donner(const std::string& p_nom, float p_valeur) {
        noms.Add(p_nom);
        valeurs.Ajouter(p_valeur);
        textes.Add("");
        besoins.ajouter(false);
    }
    void mettreAJour(t_arbre_zones& p_zone, bool p_racine = true) {
        // The recalculation result is dropped: these tests look at the settings themselves. The
        // table keeps its values, so it can be applied again.
        bool recalcul = false;
        p_zone.UpdateVariables(noms, valeurs, textes, besoins, p_racine, recalcul, nullptr);
    }
};

// A panels-plan root cut along x = 0.5, with seams, an internal patch, a script block, a thread
// script, a shape curve, one layer and an additional panel.
struct VariableTree {
    VariableTree() {
        root = unit_square(&plan);
        // The cut comes first, because the seams added to the branches further down need the
        // branches to exist.
        root->Couper_Zone(seam_between(*root, {0.5f, 0, 0}, {0.5f, 1, 0}), 0, true);
        root->ajouter_couture(seam_between(*root, {0, 0.5f, 0}, {1, 0.5f, 0}));
        root->ajouter_couture_patchInterne(seam_between(*root, {0, 0.3f, 0}, {1, 0.3f, 0}));
        root->ajouter_courbeStringSail(seam_between(*root, {0, 0.7f, 0}, {1, 0.7f, 0}));
        root->GetscriptDecoupe().Ajouter(std::make_unique<T_BlocScriptDecoupe>());
        root->f_ListeScriptStringSail->ajouter(std::make_unique<t_ScriptStringSail>());
        for (t_arbre_zones* b : {A(), B()})
            b->ajouter_couture(seam_between(*b, {0, 0.5f, 0}, {1, 0.5f, 0}));
        auto l = unit_square(&plan);
        l->SetLayerReference(root.get());
        root->GetLayers().ajouter(std::move(l));
        root->f_AdditionalPanelList = std::make_unique<t_additionalPanelList>();
        auto panel = std::make_unique<t_additionalPanel>();
        // The identifier becomes part of the variable's label, as in AdditionalPanels_Patch1_qty.
        panel->f_ident = "Patch1";
        root->f_AdditionalPanelList->ajouter(std::move(panel));
    }
    t_arbre_zones* A() const { return root->Getbranche_a(); }
    t_arbre_zones* B() const { return root->Getbranche_b(); }
    t_arbre_zones& layer() const { return *root->GetLayers().get_element(0); }
    T_BlocScriptDecoupe& bloc() const { return *root->GetscriptDecoupe().get_element(0); }

    // Declared before the root, so the zones are destroyed while the plan they point to still
    // exists.
    t_plan_de_coupe plan{nullptr, 0};
    std::unique_ptr<t_arbre_zones> root;
};

// " ¤ " as the bytes the labels hold: a blank, U+00A4 in UTF-8, a blank.
const std::string kSep = " \xC2\xA4 ";

TEST(ZoneVariables, OwnerLabelsCarryTheAliasAndTheSubZonePath) {
    t_plan_de_coupe plan{nullptr, 0};
    auto z = unit_square(&plan);
    z->SetAlias_utilisateur("Top");
    z->SetVariableLuffHemming("Hem");
    Tables t;
    t.remplir(*z, "P");
    // A single label comes out, as settings without a variable name are not registered. The alias
    // follows the reference in brackets.
    EXPECT_THAT(t.liste(t.libelles), ElementsAre("P(Top)" + kSep + "LuffHemming"));

    VariableTree v;
    // Seams are counted from 0 in the code and from 1 in the label, so this one appears as
    // Seam[1]. The branch adds _A to the reference it was reached by.
    v.A()->get_couture(0)->SetVariableRecouvrement("W");
    Tables u;
    u.remplir(*v.root, "P");
    EXPECT_THAT(u.liste(u.libelles), ElementsAre("P_A" + kSep + "Seam[1]_Width"));
}

TEST(ZoneVariables, LabelsInTheOrderOfThePasses) {
    VariableTree v;
    t_arbre_zones& r = *v.root;
    // The names are numbered in the order in which they should come out, so a pass that moves
    // shows up as a number out of place. The zone's own settings come first, then its seams,
    // patches and scripts, then the zone seam and the branches.
    r.SetVariableLuffHemming("V01");
    r.SetVariableUVParamsDiametreTubeEnroulement("V02");
    r.SetVariableSlideMinDistanceFromReef("V03");
    r.get_couture(0)->SetVariableRecouvrement("V04");
    r.get_PatchInterne(0)->SetVariableRecouvrement("V05");
    v.bloc().f_VariableRecouvrement = "V06";
    v.bloc().f_VariablePosRecou = "V07";
    r.f_ListeScriptStringSail->get_ScriptStringSail(0)->f_VariableNbPassesReel = "V08";
    r.get_courbeStringSail(0)->SetVariableRecouvrement("V09");
    r.Getcouture_fille()->SetVariableRecouvrement("V10");
    v.A()->SetVariableFootHemming("V11");
    v.A()->get_couture(0)->SetVariableRecouvrement("V12");
    // Branches are never root: their furling strip is not listed.
    v.B()->SetVariableUVParamsCoeffMargeLeech("V13");
    // Layers come after both branches and, unlike seams, keep their index from 0 in the label.
    v.layer().SetVariableLeechOutline("V14");
    // The slide scripts and the additional panels belong to the root, yet they are listed after
    // its branches and layers.
    r.GetScriptSlidesHead().f_OffSetVariable = "V15";
    r.GetAdditionalPanelList()->get_element(0)->f_VariableQty = "V16";

    Tables t;
    t.remplir(r, "P");
    EXPECT_THAT(t.liste(t.noms), ElementsAre("V01", "V02", "V03", "V04", "V05", "V06", "V07", "V08", "V09",
                                             "V10", "V11", "V12", "V14", "V15", "V16"));
    EXPECT_THAT(t.liste(t.libelles),
                ElementsAre("P" + kSep + "LuffHemming", "P" + kSep + "UVFurlingTubeDiameter",
                            "P" + kSep + "SlideMinDistanceFromReef", "P" + kSep + "Seam[1]_Width",
                            "P" + kSep + "InternalPatch[1]_Width", "P" + kSep + "CuttingScript[1]_SeamWidth",
                            "P" + kSep + "CuttingScript[1]_SeamLinePos",
                            "P" + kSep + "ThreadScript[1]_PassNumber", "P" + kSep + "ShapeCurve[1]_Width",
                            "P" + kSep + "ZoneSeam_Width", "P_A" + kSep + "FootHemming",
                            "P_A" + kSep + "Seam[1]_Width", "P_Layer[0]" + kSep + "LeechOutline",
                            "P" + kSep + "HeadSlidersScript_Offset",
                            "P" + kSep + "AdditionalPanels_Patch1_qty"));

    // The same tree below the root lists neither the furling strip nor the additional panels.
    Tables sousRacine;
    // The same zone and names are used again, with the root flag off as the one difference.
    sousRacine.remplir(r, "P", false);
    EXPECT_EQ(sousRacine.noms.IndexOf("V02"), -1);
    EXPECT_EQ(sousRacine.noms.IndexOf("V16"), -1);
}

TEST(ZoneVariables, BlockSettingsWithTheirKindsUnitsAndValues) {
    VariableTree v;
    T_BlocScriptDecoupe& b = v.bloc();
    // The kind of block decides how its offset is read: for this one it is a length in
    // millimetres, for the cross-cut below an angle in degrees.
    b.f_typeDecoupe = T_TypeDecoupe::TD_PatchRadialHG;
    b.f_decallageScript = 0.25f;
    b.f_VariableDecallageScript = "Offset";
    b.f_nombrePanneauDansZone = 7;
    b.f_VariableNPanneau = "Panels";
    b.f_largeurPanneau = 1.2f;
    b.f_VariableLargeurPanneau = "Width";
    // A switch is registered as a number, 1 when set and -1 when clear. The block starts with its
    // panels not flipped, hence the -1 below.
    b.f_VariableFlipPanels = "Flip";
    b.f_VariableSeamsLinearMass = "Mass";
    Tables t;
    t.remplir(*v.root, "P");
    const auto offset = t.entree("Offset");
    EXPECT_EQ(offset.type, TM_LONGUEUR);
    EXPECT_EQ(offset.unite, TU_MM);
    EXPECT_EQ(offset.valeur, 0.25f);
    EXPECT_EQ(t.entree("Panels").valeur, 7.0f);
    EXPECT_EQ(t.entree("Panels").unite, TU_NOUNIT);
    // The large-unit flag goes with metres here, while the offset, also a length, is given in
    // millimetres.
    EXPECT_TRUE(t.entree("Width").grande);
    EXPECT_EQ(t.entree("Width").unite, TU_M);
    EXPECT_EQ(t.entree("Flip").valeur, -1.0f);
    EXPECT_EQ(t.entree("Mass").type, TM_MASS);

    // A cross-cut turns: its offset is an angle.
    b.f_typeDecoupe = T_TypeDecoupe::TD_CrossCut;
    b.f_flipPanels = true;
    // A new table is used so that looking up Offset cannot find the entry of the first pass.
    Tables u;
    u.remplir(*v.root, "P");
    EXPECT_EQ(u.entree("Offset").type, TM_ANGLE);
    EXPECT_EQ(u.entree("Offset").unite, TU_DEGRE);
    EXPECT_EQ(u.entree("Flip").valeur, 1.0f);

    // The overlap lines as a number.
    const struct {
        // Three switches fold into one number, tested in this order: no lines gives 3 whatever the
        // others say, both sides gives 2 whatever the right-hand switch says, then 0 for the right
        // and 1 for the other side. The first two rows set the lesser switches so as to show that
        // they are ignored.
        bool trace, deuxCotes, droite;
        float valeur;
    } lignes[] = {
        {false, true, true, 3}, {true, true, false, 2}, {true, false, true, 0}, {true, false, false, 1}};
    b.f_VariablePosRecou = "Lines";
    for (const auto& c : lignes) {
        b.f_traceRecous = c.trace;
        b.f_recou2Cotes = c.deuxCotes;
        b.f_recouADroite = c.droite;
        Tables w;
        w.remplir(*v.root, "P");
        EXPECT_EQ(w.entree("Lines").valeur, c.valeur);
    }
}

TEST(ZoneVariables, UpdatesRoundCountsAndSetSwitchesFromNumbers) {
    VariableTree v;
    T_BlocScriptDecoupe& b = v.bloc();
    b.f_VariableNPanneau = "Panels";
    b.f_VariableQtyDecoupe = "Qty";
    b.f_VariableFlipPanels = "Flip";
    b.f_VariablePosRecou = "Lines";
    // This name is not put in the table, so the width has no value to take.
    b.f_VariableLargeurPanneau = "Missing";
    b.f_largeurPanneau = 1.37f;
    v.root->SetVariableLuffHemming("Hem");

    Tables t;
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Cutting off the fraction would
    // give 3 for the second, and rounding halves up would give 3 for the first.
    t.donner("Panels", 2.5f);
    t.donner("Qty", 3.5f);
    // Zero counts as set; the switch is cleared by a value below 0.
    t.donner("Flip", 0.0f);
    t.donner("Lines", 3.0f);
    t.donner("Hem", 0.04f);
    t.mettreAJour(*v.root);
    EXPECT_EQ(b.f_nombrePanneauDansZone, 2);
    EXPECT_EQ(b.f_QtyDecoupe, 4);
    EXPECT_TRUE(b.f_flipPanels);
    EXPECT_FALSE(b.f_traceRecous);
    // Unresolved: kept.
    EXPECT_EQ(b.f_largeurPanneau, 1.37f);
    EXPECT_EQ(v.root->GetLuffHemming(), 0.04f);

    // Flip cleared below 0; the right side after "no lines" leaves the lines off.
    Tables u;
    u.donner("Flip", -1.0f);
    // The value 0 chooses the side but does not switch the lines back on, so reading the variable
    // after this update would still give 3.
    u.donner("Lines", 0.0f);
    u.mettreAJour(*v.root);
    EXPECT_FALSE(b.f_flipPanels);
    EXPECT_FALSE(b.f_traceRecous);
    EXPECT_TRUE(b.f_recouADroite);
    EXPECT_FALSE(b.f_recou2Cotes);

    Tables w;
    // The value 2 turns on both sides and leaves the right-hand switch true, as the step before
    // had set it. The value 1 below clears the two of them, so these steps depend on their order.
    w.donner("Lines", 2.0f);
    w.mettreAJour(*v.root);
    EXPECT_TRUE(b.f_recouADroite);
    EXPECT_TRUE(b.f_recou2Cotes);
    Tables x;
    x.donner("Lines", 1.0f);
    x.mettreAJour(*v.root);
    EXPECT_FALSE(b.f_recouADroite);
    EXPECT_FALSE(b.f_recou2Cotes);
}

TEST(ZoneVariables, FurlingStripIsAppliedAtTheRootOnly) {
    VariableTree v;
    // Both zones carry the same name, so the branch could take the value as well. It keeps its
    // starting diameter of 0.05 because the walk does not treat it as the root.
    for (t_arbre_zones* z : {v.root.get(), v.A()})
        z->SetVariableUVParamsDiametreTubeEnroulement("Tube");
    Tables t;
    t.donner("Tube", 0.09f);
    t.mettreAJour(*v.root);
    EXPECT_EQ(v.root->GetUVParamsDiametreTubeEnroulement(), 0.09f);
    EXPECT_EQ(v.A()->GetUVParamsDiametreTubeEnroulement(), 0.05f);
}

TEST(ZoneVariables, NegativeDeleteValuesRemoveSeamsAndMergeZones) {
    VariableTree v;
    t_couture* garde = v.root->get_couture(0);
    auto seconde = seam_between(*v.root, {0, 0.8f, 0}, {1, 0.8f, 0});
    // The variable sets no dimension: a negative value removes the seam that names it.
    seconde->SetDeleteIfVarNegativeVariable("Gone");
    v.root->ajouter_couture(std::move(seconde));
    Tables t;
    t.donner("Gone", -1.0f);
    t.mettreAJour(*v.root);
    ASSERT_EQ(v.root->NbCoutures(), 1);
    // The remaining seam must be the same object as before, not a copy, so pointers to it stay
    // valid when its neighbour goes.
    EXPECT_EQ(v.root->get_couture(0), garde);
    EXPECT_NE(v.root->Getcouture_fille(), nullptr);

    // The zone seam had no such variable during the first update and so survived it. Now the same
    // value of -1, still in the table, removes the seam and with it the division: the branches go
    // too, and pointers to them must not be kept.
    v.root->Getcouture_fille()->SetDeleteIfVarNegativeVariable("Gone");
    t.mettreAJour(*v.root);
    EXPECT_EQ(v.root->Getcouture_fille(), nullptr);
    EXPECT_EQ(v.root->Getbranche_a(), nullptr);
}

TEST(ZoneVariables, RenamingReachesEveryReference) {
    VariableTree v;
    t_arbre_zones& r = *v.root;
    r.SetVariableLuffHemming("Old");
    // A name may stand alone or in square brackets inside a formula. Renaming has to change the
    // bracketed part and leave the rest of the text as it is.
    r.SetVariableUVParamsCoeffMargeFoot("=[Old]*2");
    T_BlocScriptDecoupe& b = v.bloc();
    // The same list of pointers writes the old name and later checks the new one, so a field
    // cannot be set without being checked. A new variable field of the block has to be added here
    // to be covered.
    std::vector<std::string*> textesBloc{&b.f_VariableRecouvrement,
                                         &b.f_VariableLargeurPanneau,
                                         &b.f_VariableNPanneau,
                                         &b.f_VariableDivisionEdge,
                                         &b.f_VariableDistanceDivisionEdge,
                                         &b.f_VariableDecallageScript,
                                         &b.f_VariableVerticalOffset,
                                         &b.f_VariableHorizontalOffset,
                                         &b.f_VariableDecallageAngulaireEntreCoutures,
                                         &b.f_VariableQtyDecoupe,
                                         &b.f_VariablePatchDoigtsRatio,
                                         &b.f_VariablePatchDoigtsOuBlockThicknessOffset,
                                         &b.f_VariablePatchDoigtsOuBlockThicknessOffsetCount,
                                         &b.f_VariableTAOffset,
                                         &b.f_VariableFlipPanels,
                                         &b.f_VariableAdvancedXCutPosPremiereCouture,
                                         &b.f_VariablePosRecou,
                                         &b.f_VariablePreNestingMinY,
                                         &b.f_VariablePreNestingMaxY,
                                         &b.f_VariableSeamsLinearMass};
    for (std::string* texte : textesBloc)
        *texte = "Old";
    v.A()->get_couture(0)->SetVariableRecouvrement("Old");
    v.layer().SetVariableHeadHemming("Old");
    r.GetScriptSlidesLuff().f_TotalNbSlidesVariable = "Old";
    // The flag is set by hand so that the rename can be seen to clear it, which tells that the
    // seam display has to be built again.
    r.f_elt3d_complexe_coutures_ok = true;

    // One call on the root has to reach its own settings, the script block, a branch's seam, the
    // layer and the slide script.
    r.RenameVariable("Old", "New");

    EXPECT_EQ(r.GetVariableLuffHemming(), "New");
    EXPECT_EQ(r.GetVariableUVParamsCoeffMargeFoot(), "=[New]*2");
    EXPECT_FALSE(r.f_elt3d_complexe_coutures_ok);
    for (std::string* texte : textesBloc)
        EXPECT_EQ(*texte, "New");
    EXPECT_EQ(v.A()->get_couture(0)->GetVariableRecouvrement(), "New");
    EXPECT_EQ(v.layer().GetVariableHeadHemming(), "New");
    EXPECT_EQ(r.GetScriptSlidesLuff().f_TotalNbSlidesVariable, "New");

    // Nothing to rename: the zone stays valid.
    r.f_elt3d_complexe_coutures_ok = true;
    // No text holds this name, so nothing changes and the flag must stay set; clearing it would
    // cause a needless rebuild.
    r.RenameVariable("Absent", "Other");
    EXPECT_TRUE(r.f_elt3d_complexe_coutures_ok);
}

} // namespace
} // namespace tv
