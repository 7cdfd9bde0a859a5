// The zone tree's design variables: every setting of the zone, its script blocks, its elements
// and its sub-zones that is bound to a named variable or a formula, gathered into the sail's
// variable table under its owner label, renamed, and given the values the table resolves.
#include "zones/arbre_zones.h"

#include "foundation/units.h"
#include "layout_scripts/script_slides.h"
#include "platform/number_text.h"
#include "platform/string_list.h"
#include "platform/text_utils.h"
#include "seams/liste_coutures.h"
#include "seams/script_string_sail.h"
#include "seams/variable_references.h"
#include "zones/additional_panels.h"
#include "zones/script_decoupe.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace tv {

namespace {

// Between the owner's reference and the setting's key: a blank, the currency sign, a blank.
constexpr char kSeparateurLibelle[] = " \u00A4 ";

// How a bound setting is registered.
struct Mesure {
    // These four fields go as they stand to AddVariableReference, which publier calls; Longueur,
    // Angle, Pourcentage and Nombre keep the type and the unit consistent with each other.
    t_TypeMesure type;
    t_Unite unite;
    // True for lengths given in metres and for nothing else here.
    bool grandeUnite;
    // The setting's value at the moment the measure is built, a copy that doesn't follow later
    // changes to the field.
    float valeur;
};

// No conversion takes place: p_valeur is passed on as it is and the unit only travels beside it.
// TU_M also raises grandeUnite, so a panel width in TU_M gets true and a seam width in TU_MM gets
// false.
Mesure Longueur(t_Unite p_unite, float p_valeur) {
    return {TM_LONGUEUR, p_unite, p_unite == TU_M, p_valeur};
}
Mesure Angle(float p_valeur) {
    return {TM_ANGLE, TU_DEGRE, false, p_valeur};
}
// A percentage is registered as a quantity without dimension, like a count; only the unit tells
// the two apart.
Mesure Pourcentage(float p_valeur) {
    return {TM_SANSUNITE, TU_PERCENT, false, p_valeur};
}
Mesure Nombre(float p_valeur) {
    return {TM_SANSUNITE, TU_NOUNIT, false, p_valeur};
}

// Block kinds whose offset is a length: the radial ones and the radial patches; the others turn.
bool decalage_en_longueur(T_TypeDecoupe p_type) {
    // The test works on the numeric order of the enumerators, so moving or inserting a kind in
    // T_TypeDecoupe can change the unit its offset is listed in. TD_VerticalGD itself lies outside
    // the first range, while both patch kinds named below belong to the second.
    const int32_t t = static_cast<int32_t>(p_type);
    return t < static_cast<int32_t>(T_TypeDecoupe::TD_VerticalGD) ||
           (t >= static_cast<int32_t>(T_TypeDecoupe::TD_PatchRadialBG) &&
            t <= static_cast<int32_t>(T_TypeDecoupe::TD_PatchRadialHD));
}

// The overlap lines as one number: 3 not traced, else 2 on both sides, 0 on the right, 1 on the
// left.
constexpr int64_t kLignesRecouDroite = 0;
constexpr int64_t kLignesRecouDeuxCotes = 2;
constexpr int64_t kLignesRecouAucune = 3;

float position_lignes_recou(const T_BlocScriptDecoupe& p_bloc) {
    // The order of the tests sets the priority: an untraced overlap gives 3 whatever the two side
    // flags hold, and the two-sided flag wins over the right-hand one. A traced block with both
    // flags set gives 2, with only f_recouADroite set 0, with neither 1.
    if (!p_bloc.f_traceRecous)
        return float(kLignesRecouAucune);
    if (p_bloc.f_recou2Cotes)
        return float(kLignesRecouDeuxCotes);
    return p_bloc.f_recouADroite ? float(kLignesRecouDroite) : 1.0f;
}

// One bound setting of a block: its text, the suffix of its label and how it is registered.
struct LigneBloc {
    // Points at the text inside the block, which lets RenameVariable write through it. A line is
    // therefore valid only as long as its block stays alive and in place.
    std::string* variable;
    // Begins with the bracket that closes the block's number: the caller supplies "CuttingScript["
    // and the rank, so "]_Qty" on the first block gives "CuttingScript[1]_Qty".
    const char* suffixe;
    // Carries the value read when the list was built, so the list has to be built anew after a
    // block changes.
    Mesure mesure;
};

// The twenty bound settings of a block, in the order they are listed.
std::vector<LigneBloc> lignes_bloc(T_BlocScriptDecoupe& b) {
    // FillVariableList and RenameVariable both walk this table, but UpdateVariables names the
    // block fields one by one, so a new bound setting has to be added in both places. The script
    // offset changes unit with the block kind, the linear mass spells out its measure because no
    // helper above covers masses, and the panel flip is listed as 1 or -1, the sign that
    // UpdateVariables reads back.
    return {
        {&b.f_VariableRecouvrement, "]_SeamWidth", Longueur(TU_MM, b.f_recouvrement)},
        {&b.f_VariableDecallageScript, "]_Offset",
         decalage_en_longueur(b.f_typeDecoupe) ? Longueur(TU_MM, b.f_decallageScript)
                                               : Angle(b.f_decallageScript)},
        {&b.f_VariableDecallageAngulaireEntreCoutures, "]_AngleBetweenSeams",
         Angle(b.f_decallageAngulaireEntreCoutures)},
        {&b.f_VariableLargeurPanneau, "]_PanelWidth", Longueur(TU_M, b.f_largeurPanneau)},
        {&b.f_VariableNPanneau, "]_PanelNumber", Nombre(float(b.f_nombrePanneauDansZone))},
        {&b.f_VariableDivisionEdge, "]_DivideEdgeBy", Nombre(float(b.f_nombreDivisionEdge))},
        {&b.f_VariableDistanceDivisionEdge, "]_EdgeDivisionDistance",
         Longueur(TU_M, b.f_distanceDivisionEdge)},
        {&b.f_VariableQtyDecoupe, "]_Qty", Nombre(float(b.f_QtyDecoupe))},
        {&b.f_VariableVerticalOffset, "]_VerticalOffset", Longueur(TU_MM, b.f_CenterVerticalOffset)},
        {&b.f_VariableHorizontalOffset, "]_HorizontalOffset", Longueur(TU_MM, b.f_CenterHorizontalOffset)},
        {&b.f_VariablePatchDoigtsRatio, "]_BaseVsHeadRatio", Pourcentage(b.f_PatchDoigtsRatio)},
        {&b.f_VariablePatchDoigtsOuBlockThicknessOffset, "]_ThicknessOffset",
         Longueur(TU_MM, b.f_PatchDoigtsOuBlockThicknessOffset)},
        {&b.f_VariablePatchDoigtsOuBlockThicknessOffsetCount, "]_ThicknessOffsetCount",
         Nombre(float(b.f_PatchDoigtsOuBlockThicknessOffsetPanelCount))},
        {&b.f_VariableTAOffset, "]_TAOffset", Angle(b.f_offsetAngleDroitFil)},
        {&b.f_VariableFlipPanels, "]_FlipPanels", Nombre(b.f_flipPanels ? 1.0f : -1.0f)},
        {&b.f_VariableAdvancedXCutPosPremiereCouture, "]_AdvancedXcutFirstSeamExtPos",
         Pourcentage(b.f_CoeffPosPremiereCoutureAdvancedXcutScript)},
        {&b.f_VariablePreNestingMinY, "]_PreNestingMinY", Longueur(TU_M, b.f_PreNestingMinY)},
        {&b.f_VariablePreNestingMaxY, "]_PreNestingMaxY", Longueur(TU_M, b.f_PreNestingMaxY)},
        {&b.f_VariableSeamsLinearMass,
         "]_SeamsLinearMass",
         {TM_MASS, TU_MASS_KG, false, b.f_SeamsLinearMassKGpM}},
        {&b.f_VariablePosRecou, "]_SeamLinePos", Nombre(position_lignes_recou(b))},
    };
}

// A count from a resolved value: the nearest integer, halves to even, within the field's range.
int32_t compte(float p_valeur) {
    // The clamp is done on 64 bits, before the narrowing: 3000000000 becomes 2147483647 instead of
    // wrapping to a negative count. Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives
    // 4.
    return int32_t(std::clamp<int64_t>(Round(double(p_valeur)), std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max()));
}

// Turns an index counted from 0 into the number shown in labels: index 0 reads "1".
std::string rang(int32_t p_indice) {
    return std::to_string(p_indice + 1);
}

} // namespace

// Hands out pointers to the zone's own eighteen texts so that RenameVariable can treat them in one
// loop. The same texts are named singly in FillVariableList and UpdateVariables, so a new one
// belongs in all three. The pointers are good only while the zone lives.
std::vector<std::string*> t_arbre_zones::ReferencesVariablesZone() {
    return {&f_VariableLeechHemming,
            &f_VariableHeadHemming,
            &f_VariableLuffHemming,
            &f_VariableFootHemming,
            &f_VariableLeechOutline,
            &f_VariableHeadOutline,
            &f_VariableLuffOutline,
            &f_VariableFootOutline,
            &f_VariableUVParamsDiametreTubeEnroulement,
            &f_VariableUVParamsDeltaDiametrePremierTour,
            &f_VariableUVParamsDeltaDiametreMoyen,
            &f_VariableUVParamsCoeffMargeFixeLeech,
            &f_VariableUVParamsCoeffMargeFixeExtraTopLeech,
            &f_VariableUVParamsCoeffMargeLeech,
            &f_VariableUVParamsCoeffMargeFixeFoot,
            &f_VariableUVParamsCoeffMargeFoot,
            &f_VariableSlideMinDistanceFromReef,
            &f_VariableSlideMinDistanceFromFullBatten};
}

// Walks the zone, its elements, then its branches and layers, registering each bound setting under
// a label that grows with the depth. p_reference is the label of this zone before its alias is
// added, and p_isZoneRoot opens the settings listed for the root alone; the recursive calls pass
// false. Only the tables are filled here, no setting is changed.
void t_arbre_zones::FillVariableList(const t_VariableTables& p_tables, bool p_isZoneRoot,
                                     const std::string& p_reference) {
    // The alias joins the reference itself, so the labels of everything below carry it too: "Main"
    // with the alias "Top" becomes "Main(Top)", and its first branch starts from "Main(Top)_A". An
    // alias made of blanks counts as none; any other is inserted untrimmed.
    const std::string reference =
        trim_view(f_alias_utilisateur).empty() ? p_reference : p_reference + "(" + f_alias_utilisateur + ")";
    const auto libelle = [&](const std::string& p_cle) { return reference + kSeparateurLibelle + p_cle; };
    const auto publier = [&](const std::string& p_variable, const std::string& p_cle,
                             const Mesure& p_mesure) {
        // An empty or blank text means the setting is a plain number, bound to nothing, so it gets
        // no entry.
        if (trim_view(p_variable).empty())
            return;
        // The label goes last, apart from the variable's text: one variable used by several
        // settings is passed once for each, with a different label each time.
        AddVariableReference(p_variable, "", p_mesure.type, p_mesure.valeur, p_mesure.unite,
                             p_mesure.grandeUnite, p_tables, libelle(p_cle));
    };
    // An element's own pass under the element's label.
    const auto element = [&](auto& p_element, const std::string& p_cle) {
        // The element receives a complete label as its own reference, for example "Main ¤
        // Seam[1]", and extends it or not by its own rule.
        p_element.FillVariableList(p_tables, libelle(p_cle));
    };
    const auto sous_zone = [&](t_arbre_zones& p_zone, const std::string& p_referenceSousZone) {
        // False keeps the furling settings and the additional panels out of the branches and
        // layers.
        p_zone.FillVariableList(p_tables, false, p_referenceSousZone);
    };

    // 1. The zone's own settings; the furling strip is the root's.
    publier(f_VariableLeechHemming, "LeechHemming", Longueur(TU_MM, f_LeechHemming));
    publier(f_VariableHeadHemming, "HeadHemming", Longueur(TU_MM, f_HeadHemming));
    publier(f_VariableLuffHemming, "LuffHemming", Longueur(TU_MM, f_LuffHemming));
    publier(f_VariableFootHemming, "FootHemming", Longueur(TU_MM, f_FootHemming));
    // The outline keys stand for the EdgeDrawingSize fields, the same ones UpdateVariables writes
    // for these texts.
    publier(f_VariableLeechOutline, "LeechOutline", Longueur(TU_MM, f_LeechEdgeDrawingSize));
    publier(f_VariableHeadOutline, "HeadOutline", Longueur(TU_MM, f_HeadEdgeDrawingSize));
    publier(f_VariableLuffOutline, "LuffOutline", Longueur(TU_MM, f_LuffEdgeDrawingSize));
    publier(f_VariableFootOutline, "FootOutline", Longueur(TU_MM, f_FootEdgeDrawingSize));
    if (p_isZoneRoot) {
        publier(f_VariableUVParamsDiametreTubeEnroulement, "UVFurlingTubeDiameter",
                Longueur(TU_MM, f_UVParamsDiametreTubeEnroulement));
        publier(f_VariableUVParamsDeltaDiametrePremierTour, "UVFirstDiameterIncrement",
                Longueur(TU_MM, f_UVParamsDeltaDiametrePremierTour));
        publier(f_VariableUVParamsDeltaDiametreMoyen, "UVAverageDiameterIncrement",
                Longueur(TU_MM, f_UVParamsDeltaDiametreMoyen));
        // The keys with "Fixed" are lengths in millimetres although they end in "Coeff"; the two
        // margin coefficients without it are percentages.
        publier(f_VariableUVParamsCoeffMargeFixeLeech, "UVLeechFixedMarginCoeff",
                Longueur(TU_MM, f_UVParamsCoeffMargeFixeLeech));
        publier(f_VariableUVParamsCoeffMargeFixeExtraTopLeech, "UVLeechFixedExtraTopMarginCoeff",
                Longueur(TU_MM, f_UVParamsCoeffMargeFixeExtraTopLeech));
        publier(f_VariableUVParamsCoeffMargeLeech, "UVLeechMarginCoeff",
                Pourcentage(f_UVParamsCoeffMargeLeech));
        publier(f_VariableUVParamsCoeffMargeFixeFoot, "UVFootFixedMarginCoeff",
                Longueur(TU_MM, f_UVParamsCoeffMargeFixeFoot));
        publier(f_VariableUVParamsCoeffMargeFoot, "UVFootMarginCoeff", Pourcentage(f_UVParamsCoeffMargeFoot));
    }
    publier(f_VariableSlideMinDistanceFromReef, "SlideMinDistanceFromReef",
            Longueur(TU_MM, f_SlideMinDistanceFromReef));
    publier(f_VariableSlideMinDistanceFromFullBatten, "SlideMinDistanceFromFullBatten",
            Longueur(TU_MM, f_SlideMinDistanceFromFullBatten));

    // 2. The elements, numbered from 1.
    for (int32_t i = 0; i < NbCoutures(); ++i)
        element(*get_couture(i), "Seam[" + rang(i) + "]");
    for (int32_t i = 0; i < NbPatchesInternes(); ++i)
        element(*get_PatchInterne(i), "InternalPatch[" + rang(i) + "]");
    // The table is rebuilt for each block, and the temporary vector lives until the inner loop
    // ends, so the pointers in its lines stay usable there.
    for (int32_t i = 0; i < f_scriptDecoupe->GetCount(); ++i)
        for (const LigneBloc& l : lignes_bloc(*f_scriptDecoupe->get_element(i)))
            publier(*l.variable, "CuttingScript[" + rang(i) + l.suffixe, l.mesure);
    for (int32_t i = 0; i < f_ListeScriptStringSail->GetCount(); ++i)
        element(*f_ListeScriptStringSail->get_ScriptStringSail(i), "ThreadScript[" + rang(i) + "]");
    for (int32_t i = 0; i < NbCourbeStringSail(); ++i)
        element(*get_courbeStringSail(i), "ShapeCurve[" + rang(i) + "]");

    // 3. The zone seam and the branches, the layers, then the slide scripts and the additional
    // panels.
    if (EstCoupee()) {
        // The zone seam and both branches are dereferenced without a test of their own; EstCoupee
        // is what guards them, here as in the two methods below.
        element(*f_couture_fille, "ZoneSeam");
        sous_zone(*f_branche_a, reference + "_A");
        sous_zone(*f_branche_b, reference + "_B");
    }
    // Layers are the exception to the numbering from 1: the index is used as it is, so the first
    // layer is "_Layer[0]".
    for (int32_t j = 0; j < f_layers->GetCount(); ++j)
        sous_zone(*f_layers->get_element(j), reference + "_Layer[" + std::to_string(j) + "]");
    element(*f_scriptSlidesHead, "HeadSlidersScript");
    element(*f_scriptSlidesLuff, "LuffSlidersScript");
    element(*f_scriptSlidesFoot, "FootSlidersScript");
    element(*f_scriptSlidesLeech, "LeechSlidersScript");
    // Needs both conditions: the list may be absent, and a branch or layer that has one doesn't
    // publish it.
    if (p_isZoneRoot && f_AdditionalPanelList)
        element(*f_AdditionalPanelList, "AdditionalPanels");
}

// Replaces a variable's name in the whole subtree, in step with what FillVariableList lists. It
// takes no root flag: the furling texts are renamed in every zone visited, even where they are
// neither published nor resolved.
void t_arbre_zones::RenameVariable(const std::string& p_oldName, const std::string& p_newName) {
    const auto renommer = [&](const std::string& p_reference) {
        // The renamed text is built in a separate string and the source is left alone, so
        // StockerReglageZone can still compare the old text with the new one.
        std::string renomme;
        RenameVariableInReference(p_reference, p_oldName, p_newName, renomme);
        return renomme;
    };
    // The zone's texts go through the rule of their setters: a changed text invalidates the zone.
    for (std::string* reference : ReferencesVariablesZone())
        StockerReglageZone(*reference, renommer(*reference));
    for (int32_t i = 0; i < NbCoutures(); ++i)
        get_couture(i)->RenameVariable(p_oldName, p_newName);
    for (int32_t i = 0; i < NbPatchesInternes(); ++i)
        get_PatchInterne(i)->RenameVariable(p_oldName, p_newName);
    // Block texts are written directly through the table's pointers, without the invalidation rule
    // applied to the zone's own texts above.
    for (int32_t i = 0; i < f_scriptDecoupe->GetCount(); ++i)
        for (const LigneBloc& l : lignes_bloc(*f_scriptDecoupe->get_element(i)))
            *l.variable = renommer(*l.variable);
    for (int32_t i = 0; i < f_ListeScriptStringSail->GetCount(); ++i)
        f_ListeScriptStringSail->get_ScriptStringSail(i)->RenameVariable(p_oldName, p_newName);
    for (int32_t i = 0; i < NbCourbeStringSail(); ++i)
        get_courbeStringSail(i)->RenameVariable(p_oldName, p_newName);
    if (EstCoupee()) {
        f_couture_fille->RenameVariable(p_oldName, p_newName);
        f_branche_a->RenameVariable(p_oldName, p_newName);
        f_branche_b->RenameVariable(p_oldName, p_newName);
    }
    for (int32_t j = 0; j < f_layers->GetCount(); ++j)
        f_layers->get_element(j)->RenameVariable(p_oldName, p_newName);
    for (T_ScriptSlides* script : {f_scriptSlidesHead.get(), f_scriptSlidesLuff.get(),
                                   f_scriptSlidesFoot.get(), f_scriptSlidesLeech.get()})
        script->RenameVariable(p_oldName, p_newName);
    // Only the presence of the list is tested here, not whether the zone is the root.
    if (f_AdditionalPanelList)
        f_AdditionalPanelList->RenameVariable(p_oldName, p_newName);
}

// Resolves the bound texts against the sail's table and stores the results, zone first, then
// elements, then branches and layers. An unbound or unresolved setting keeps its value.
// pv_needRecalc is one flag handed by reference to each lookup and each recursive call, so the
// caller reads it once for the whole tree. The pass can also change the structure, since seams may
// be removed and branches merged along the way.
void t_arbre_zones::UpdateVariables(const TStringList& p_variableList, t_liste_reels& p_variableValues,
                                    TStringList& p_variableValuesText,
                                    const t_liste_Boolean& p_variableNeedRecalc, bool p_isZoneRoot,
                                    bool& pv_needRecalc, const TStringList* p_listeVarsUnChecked) {
    // The value of a bound setting into pv_valeur, when its reference resolves.
    const auto resoudre = [&](std::string& p_variable, float& pv_valeur) {
        // A blank text ends here, before the lookup, so an unbound setting can't touch
        // pv_needRecalc.
        if (trim_view(p_variable).empty())
            return false;
        std::string texte;
        // The lookup works on a copy, so a failed one can't leave a half-made value in the
        // setting.
        float valeur = pv_valeur;
        if (!GetVariableReferenceValue(p_variable, p_variableList, p_variableValues, p_listeVarsUnChecked,
                                       pv_needRecalc, texte, valeur, p_variableNeedRecalc,
                                       p_variableValuesText))
            return false;
        pv_valeur = valeur;
        return true;
    };
    // Through the setter, which decides what to invalidate.
    const auto appliquer = [&](std::string& p_variable, float p_actuelle,
                               void (t_arbre_zones::*p_setter)(float)) {
        // The field is passed by value and still holds its old number when the setter runs, which
        // lets the setter compare old and new. When nothing resolves, the setter isn't called at
        // all.
        float valeur = p_actuelle;
        if (resoudre(p_variable, valeur))
            (this->*p_setter)(valeur);
    };
    const auto resoudre_compte = [&](std::string& p_variable, int32_t& pv_compte) {
        // The starting 0 never reaches the count: it is stored only after a successful lookup.
        float valeur = 0.0f;
        if (resoudre(p_variable, valeur))
            pv_compte = compte(valeur);
    };
    // An element's own pass.
    const auto element = [&](auto& p_element) {
        p_element.UpdateVariables(p_variableList, p_variableValues, p_variableValuesText,
                                  p_variableNeedRecalc, pv_needRecalc, p_listeVarsUnChecked);
    };
    const auto sous_zone = [&](t_arbre_zones& p_zone) {
        p_zone.UpdateVariables(p_variableList, p_variableValues, p_variableValuesText, p_variableNeedRecalc,
                               false, pv_needRecalc, p_listeVarsUnChecked);
    };

    // The zone's own settings.
    appliquer(f_VariableLeechHemming, f_LeechHemming, &t_arbre_zones::SetLeechHemming);
    appliquer(f_VariableHeadHemming, f_HeadHemming, &t_arbre_zones::SetHeadHemming);
    appliquer(f_VariableLuffHemming, f_LuffHemming, &t_arbre_zones::SetLuffHemming);
    appliquer(f_VariableFootHemming, f_FootHemming, &t_arbre_zones::SetFootHemming);
    // The four outline sizes are written straight into their fields, without a setter and so
    // without the invalidation a setter may bring.
    resoudre(f_VariableLeechOutline, f_LeechEdgeDrawingSize);
    resoudre(f_VariableHeadOutline, f_HeadEdgeDrawingSize);
    resoudre(f_VariableLuffOutline, f_LuffEdgeDrawingSize);
    resoudre(f_VariableFootOutline, f_FootEdgeDrawingSize);
    // Same root condition as in FillVariableList: what a branch or layer doesn't publish, it
    // doesn't resolve either.
    if (p_isZoneRoot) {
        appliquer(f_VariableUVParamsDiametreTubeEnroulement, f_UVParamsDiametreTubeEnroulement,
                  &t_arbre_zones::SetUVParamsDiametreTubeEnroulement);
        appliquer(f_VariableUVParamsDeltaDiametrePremierTour, f_UVParamsDeltaDiametrePremierTour,
                  &t_arbre_zones::SetUVParamsDeltaDiametrePremierTour);
        appliquer(f_VariableUVParamsDeltaDiametreMoyen, f_UVParamsDeltaDiametreMoyen,
                  &t_arbre_zones::SetUVParamsDeltaDiametreMoyen);
        appliquer(f_VariableUVParamsCoeffMargeFixeLeech, f_UVParamsCoeffMargeFixeLeech,
                  &t_arbre_zones::SetUVParamsCoeffMargeFixeLeech);
        appliquer(f_VariableUVParamsCoeffMargeFixeExtraTopLeech, f_UVParamsCoeffMargeFixeExtraTopLeech,
                  &t_arbre_zones::SetUVParamsCoeffMargeFixeExtraTopLeech);
        appliquer(f_VariableUVParamsCoeffMargeLeech, f_UVParamsCoeffMargeLeech,
                  &t_arbre_zones::SetUVParamsCoeffMargeLeech);
        appliquer(f_VariableUVParamsCoeffMargeFixeFoot, f_UVParamsCoeffMargeFixeFoot,
                  &t_arbre_zones::SetUVParamsCoeffMargeFixeFoot);
        appliquer(f_VariableUVParamsCoeffMargeFoot, f_UVParamsCoeffMargeFoot,
                  &t_arbre_zones::SetUVParamsCoeffMargeFoot);
    }
    appliquer(f_VariableSlideMinDistanceFromReef, f_SlideMinDistanceFromReef,
              &t_arbre_zones::SetSlideMinDistanceFromReef);
    appliquer(f_VariableSlideMinDistanceFromFullBatten, f_SlideMinDistanceFromFullBatten,
              &t_arbre_zones::SetSlideMinDistanceFromFullBatten);

    // The seams; those whose deletion value turned negative go.
    for (int32_t i = 0; i < NbCoutures(); ++i)
        element(*get_couture(i));
    // Removal waits until all seams are updated and runs from the last to the first, so the seams
    // still to be tested keep their index. With five seams, dropping number 3 leaves 0 to 2 where
    // they were; going upwards, the seam that slid into place 3 would be skipped. A deletion value
    // of exactly 0 keeps the seam.
    for (int32_t i = NbCoutures() - 1; i >= 0; --i)
        if (get_couture(i)->GetDeleteIfVarNegative() < 0.0f)
            retirer_couture(i, true);
    for (int32_t i = 0; i < NbPatchesInternes(); ++i)
        element(*get_PatchInterne(i));

    // The script blocks: values as they come, counts rounded, the flip and the overlap lines
    // from their numbers.
    for (int32_t i = 0; i < f_scriptDecoupe->GetCount(); ++i) {
        T_BlocScriptDecoupe& b = *f_scriptDecoupe->get_element(i);
        // Block fields are filled directly, in the unit lignes_bloc lists them with. The script
        // offset is taken as a bare number, whether the block kind makes it a length or an angle.
        resoudre(b.f_VariableRecouvrement, b.f_recouvrement);
        resoudre(b.f_VariableDecallageScript, b.f_decallageScript);
        resoudre(b.f_VariableDecallageAngulaireEntreCoutures, b.f_decallageAngulaireEntreCoutures);
        resoudre(b.f_VariableLargeurPanneau, b.f_largeurPanneau);
        resoudre_compte(b.f_VariableNPanneau, b.f_nombrePanneauDansZone);
        resoudre_compte(b.f_VariableDivisionEdge, b.f_nombreDivisionEdge);
        resoudre(b.f_VariableDistanceDivisionEdge, b.f_distanceDivisionEdge);
        resoudre_compte(b.f_VariableQtyDecoupe, b.f_QtyDecoupe);
        resoudre(b.f_VariableVerticalOffset, b.f_CenterVerticalOffset);
        resoudre(b.f_VariableHorizontalOffset, b.f_CenterHorizontalOffset);
        resoudre(b.f_VariablePatchDoigtsRatio, b.f_PatchDoigtsRatio);
        resoudre(b.f_VariablePatchDoigtsOuBlockThicknessOffset, b.f_PatchDoigtsOuBlockThicknessOffset);
        resoudre_compte(b.f_VariablePatchDoigtsOuBlockThicknessOffsetCount,
                        b.f_PatchDoigtsOuBlockThicknessOffsetPanelCount);
        resoudre(b.f_VariableTAOffset, b.f_offsetAngleDroitFil);
        // A local number stands in because the setting is a flag; without a resolved value the
        // flag stays as it was.
        float flip = 0.0f;
        // The sign decides after rounding, so 0 counts as flipped, and so does -0.4, which rounds
        // to 0; -1 clears the flag.
        if (resoudre(b.f_VariableFlipPanels, flip))
            b.f_flipPanels = Round(double(flip)) >= 0;
        resoudre(b.f_VariableAdvancedXCutPosPremiereCouture, b.f_CoeffPosPremiereCoutureAdvancedXcutScript);
        resoudre(b.f_VariablePreNestingMinY, b.f_PreNestingMinY);
        resoudre(b.f_VariablePreNestingMaxY, b.f_PreNestingMaxY);
        resoudre(b.f_VariableSeamsLinearMass, b.f_SeamsLinearMassKGpM);
        float position = 0.0f;
        if (resoudre(b.f_VariablePosRecou, position)) {
            // Rounding comes before the comparison, so a formula that yields 1.98 is still read as
            // 2.
            const int64_t n = Round(double(position));
            if (n == kLignesRecouAucune) {
                b.f_traceRecous = false;
            } else {
                // The value 2 sets both flags, 0 only the right-hand one. The left has no test of
                // its own: 1, like any other number that gets here, clears both.
                b.f_recouADroite = n == kLignesRecouDroite || n == kLignesRecouDeuxCotes;
                b.f_recou2Cotes = n == kLignesRecouDeuxCotes;
            }
        }
    }

    for (int32_t i = 0; i < f_ListeScriptStringSail->GetCount(); ++i)
        element(*f_ListeScriptStringSail->get_ScriptStringSail(i));
    for (int32_t i = 0; i < NbCourbeStringSail(); ++i)
        element(*get_courbeStringSail(i));

    // A zone seam whose deletion value turned negative merges the branches back.
    if (EstCoupee()) {
        // The zone seam is updated before its deletion value is read, so the decision rests on
        // this pass's value and not on the previous one.
        element(*f_couture_fille);
        if (f_couture_fille->GetDeleteIfVarNegative() < 0.0f) {
            Coller_Zones();
        } else {
            // Branches are visited only when the seam stays; after a merge they must not be used
            // here.
            sous_zone(*f_branche_a);
            sous_zone(*f_branche_b);
        }
    }
    for (int32_t j = 0; j < f_layers->GetCount(); ++j)
        sous_zone(*f_layers->get_element(j));
    // The four slide scripts are dereferenced without a test, so each zone must own all of them,
    // unlike the additional panels, which may be absent.
    for (T_ScriptSlides* script : {f_scriptSlidesHead.get(), f_scriptSlidesLuff.get(),
                                   f_scriptSlidesFoot.get(), f_scriptSlidesLeech.get()})
        element(*script);
    // Called directly and not through the element helper, because this list also takes the zone
    // itself as a last argument.
    if (p_isZoneRoot && f_AdditionalPanelList)
        f_AdditionalPanelList->UpdateVariables(p_variableList, p_variableValues, p_variableValuesText,
                                               p_variableNeedRecalc, pv_needRecalc, p_listeVarsUnChecked,
                                               this);
}

} // namespace tv
