// The seam's design variables: the settings it links to named variables, registered with their
// measure and default, given the values their references resolve to, and renamed; and the five
// lengths the seam publishes itself.
#include "seams/couture.h"

#include "foundation/listes.h"
#include "foundation/units.h"
#include "foundation/vect_math.h"
#include "platform/number_text.h"
#include "platform/string_list.h"
#include "platform/text_utils.h"
#include "seams/variable_references.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace tv {

namespace {

// How a linked setting is measured and its value when registered.
struct Mesure {
    t_TypeMesure type;
    t_Unite unite;
    // Longueur sets this for metres and leaves it false for millimetres; the other measures built
    // here leave it false too.
    bool grandeUnite;
    float valeur;
    // Empty for the numeric measures except the delete switch, which FillVariableList registers
    // with both 1.0 and the text "1.0".
    std::string texte;
};

// The value is stored exactly as given, with no conversion; the unit travels beside it.
Mesure Longueur(t_Unite p_unite, float p_valeur) {
    return {TM_LONGUEUR, p_unite, p_unite == TU_M, p_valeur, {}};
}
Mesure Pourcentage(float p_valeur) {
    return {TM_SANSUNITE, TU_PERCENT, false, p_valeur, {}};
}
Mesure Nombre(float p_valeur) {
    return {TM_SANSUNITE, TU_NOUNIT, false, p_valeur, {}};
}
// A text carries 0 as its number, since its content is in texte.
Mesure Texte(const std::string& p_texte) {
    return {TM_TEXT, TU_NOUNIT, false, 0.0f, p_texte};
}
Mesure Masse(float p_valeur) {
    return {TM_MASS, TU_MASS_KG, false, p_valeur, {}};
}

// Position modes of an end that carry a developed distance, and those that carry a ratio.
constexpr uint8_t kModeLongueurMin = 1;
// Modes 3 and 4 fall between the two ranges and modes from 25 up lie above them, so an end in one
// of those modes neither registers nor takes a position variable.
constexpr uint8_t kModeLongueurMax = 2;
constexpr uint8_t kModeRatioMin = 5;
constexpr uint8_t kModeRatioMax = 24;
constexpr uint8_t kModeHomothetique = 0;

// The measure of an end's position variable; false for the modes that publish none.
bool MesurePosition(uint8_t p_mode, float p_longDev, float p_ratio, bool p_angleCstAutre, float p_angleAutre,
                    Mesure& pv_mesure) {
    // The branch order matters little for modes 1 to 24, but mode 0 needs two branches: with the
    // other end's angle held constant the variable measures that angle in radians, otherwise the
    // ratio. On false, pv_mesure is left untouched, so the caller must not read it.
    if (p_mode >= kModeLongueurMin && p_mode <= kModeLongueurMax)
        pv_mesure = Longueur(TU_M, p_longDev);
    else if (p_mode >= kModeRatioMin && p_mode <= kModeRatioMax)
        pv_mesure = Pourcentage(p_ratio);
    else if (p_mode == kModeHomothetique && p_angleCstAutre)
        pv_mesure = {TM_ANGLE, TU_RADIAN, false, p_angleAutre, {}};
    else if (p_mode == kModeHomothetique)
        pv_mesure = Pourcentage(p_ratio);
    else
        return false;
    return true;
}

// The field an end's resolved position goes to; nil for the modes that take none.
float* ChampPosition(uint8_t p_mode, float& p_longDev, float& p_ratio, bool p_angleCstAutre,
                     float& p_angleAutre) {
    // These cases must mirror MesurePosition, so that a resolved value lands in the field whose
    // value was registered. Mode 2 gives the developed distance, mode 7 the ratio, and mode 0
    // either the other end's angle or the ratio.
    if (p_mode >= kModeLongueurMin && p_mode <= kModeLongueurMax)
        return &p_longDev;
    if (p_mode >= kModeRatioMin && p_mode <= kModeRatioMax)
        return &p_ratio;
    if (p_mode == kModeHomothetique)
        return p_angleCstAutre ? &p_angleAutre : &p_ratio;
    // UpdateVariables tests this pointer first, so for such a mode the reference is not even
    // looked up.
    return nullptr;
}

// A count from a resolved value: the nearest integer, halves to even, kept in the field's range.
int16_t Compte(float p_valeur) {
    // The clamp is done in 64 bits, before narrowing: 40000 becomes 32767, where a bare cast to
    // int16_t would wrap to -25536. Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives
    // 4.
    return int16_t(std::clamp<int64_t>(Round(double(p_valeur)), std::numeric_limits<int16_t>::min(),
                                       std::numeric_limits<int16_t>::max()));
}

} // namespace

// Registers each linked setting with its current value as default, the delete switch excepted. The
// conditions on seam type, end mode and eyelet list decide which settings are offered, and they
// need to stay in step with those in UpdateVariables; otherwise a variable could be registered
// with one unit and read back into a field that uses another.
void t_couture::FillVariableList(const t_VariableTables& p_tables, const std::string& p_reference) {
    // Without a reference for the seam, or when it was created from a script, the variables are
    // registered with an empty label.
    const bool sansLibelle = p_reference.empty() || f_CreeFromScript;
    auto publier = [&](const std::string& p_variable, const std::string& p_suffixe, const Mesure& p_mesure) {
        // A name made only of blanks counts as no link. The trim serves this test alone: the name
        // is passed on as it was typed.
        if (trim_view(p_variable).empty())
            return;
        // The label joins the seam's reference and the suffix: reference "S1" with "_Width" gives
        // "S1_Width".
        AddVariableReference(p_variable, p_mesure.texte, p_mesure.type, p_mesure.valeur, p_mesure.unite,
                             p_mesure.grandeUnite, p_tables,
                             sansLibelle ? std::string() : p_reference + p_suffixe);
    };
    // A null list and an empty one mean the same here: the seam's own eyelet count and offsets
    // apply. Once the list has an entry, those settings are neither registered nor, in
    // UpdateVariables, resolved.
    const bool sansListeOeillets = !f_listeReefEyeletProp || f_listeReefEyeletProp->GetCount() == 0;
    const t_dispoContraintes& d = f_dispoContraintes;
    Mesure m;

    publier(f_VariableRecouvrement, "_Width", Longueur(TU_MM, f_recouvrement));
    // The angle arguments are crossed on purpose: the first end is passed the second end's
    // constant flag and angle, and the second end those of the first. In mode 0 the variable of
    // one end can therefore drive the angle of the other.
    if (MesurePosition(d.modeP1, d.longDevToP1, d.ratioP1, d.AngleCstP2, d.AngleP2, m))
        publier(d.VariablePosP1, "_PosBluePt", m);
    if (MesurePosition(d.modeP2, d.longDevToP2, d.ratioP2, d.AngleCstP1, d.AngleP1, m))
        publier(d.VariablePosP2, "_PosRedPt", m);
    publier(f_PrintedTextCustomVariable, "_PrintedText", Texte(f_PrintedTextCustom));
    publier(f_CutAwayABVariable, "_CutAwayAB", Longueur(TU_MM, f_CutAwayAB));
    publier(f_CutAwayBCVariable, "_CutAwayBC", Longueur(TU_MM, f_CutAwayBC));
    publier(f_CutAwayADVariable, "_CutAwayAD", Longueur(TU_MM, f_CutAwayAD));
    publier(f_CutAwayDCVariable, "_CutAwayDC", Longueur(TU_MM, f_CutAwayDC));
    publier(f_InternalPatchQuantityVariable, "_InternalPatchQty", Nombre(float(f_InternalPatchQuantity)));
    if (sansListeOeillets)
        publier(f_VariableNbOeilletsRis, "_ReefEyeletsNb", Nombre(float(f_NbOeilletsRis)));
    // The default is a fixed 1 and not the field's present value. UpdateVariables stops on a
    // negative value, so a newly registered variable starts on the side that lets the update go
    // on.
    publier(f_DeleteIfVarNegativeVariable, "_Delete", {TM_SANSUNITE, TU_NOUNIT, false, 1.0f, "1.0"});
    // The seam stores a radius but the variable is a diameter: a radius of 4 is registered as 8,
    // and UpdateVariables halves the resolved value again.
    publier(f_DiametreLatteVariable, "_BattenDiameter", Longueur(TU_MM, 2.0f * f_rayonLatte));
    // The same field holds either a ratio or a length in metres; f_TypeParamLongueurLatte selects
    // which, with 0 meaning the length.
    if (f_TypeCouture == t_TypeCouture::H_Batten)
        publier(f_LongueurLatteVariable, "_BattenLength",
                f_TypeParamLongueurLatte != 0 ? Pourcentage(f_ParamLongueurLatte)
                                              : Longueur(TU_M, f_ParamLongueurLatte));
    publier(f_LatteCalibreeFournisseurVariable, "_BattenManufacturer", Texte(f_LatteCalibreeFournisseur));
    if (sansListeOeillets) {
        publier(f_VariableOffsetOeilletRisVert, "_ReefEyeletsOffset",
                Longueur(TU_MM, f_OffsetOeilletRisVert));
        publier(f_VariableOffsetOeilletExtremitesRisLat, "_ReefFirstEyeletLatOffset",
                Longueur(TU_MM, f_OffsetOeilletExtremitesRisLat));
        publier(f_VariableOffsetOeilletExtremitesRisVert, "_ReefFirstEyeletVertOffset",
                Longueur(TU_MM, f_OffsetOeilletExtremitesRisVert));
        publier(f_VariableOffsetOeilletExtremitesRis2Lat, "_ReefLastEyeletLatOffset",
                Longueur(TU_MM, f_OffsetOeilletExtremitesRis2Lat));
        publier(f_VariableOffsetOeilletExtremitesRis2Vert, "_ReefLastEyeletVertOffset",
                Longueur(TU_MM, f_OffsetOeilletExtremitesRis2Vert));
    }
    // The window position has no ratio flag of its own here: f_DistPremierPenonIsRatio, which also
    // governs the first telltale distance, decides between percent and millimetres.
    if (f_TypeCouture == t_TypeCouture::H_Fenetre) {
        publier(f_VariablePosElem, "_WindowOrLogoPosition",
                f_DistPremierPenonIsRatio ? Pourcentage(f_PositionFenetre)
                                          : Longueur(TU_MM, f_PositionFenetre));
        publier(f_VariableWidthElem, "_WindowOrLogoWidth", Longueur(TU_MM, f_LargeurFenetre));
        publier(f_VariableHeightElem, "_WindowOrLogoHeight", Longueur(TU_MM, f_HauteurFenetre));
    }
    publier(f_VariableNbPenons, "_TelltaleNb", Nombre(float(f_NbPenons)));
    // For this seam type two telltale variables change role: the spacing variable stands for the
    // length held in f_ParamLongueurLatte, and the plain lengths are given in metres. In the other
    // types the same variables are measured in millimetres when they are not ratios.
    if (f_TypeCouture == t_TypeCouture::H_BandeVisu) {
        publier(f_VariableDistPremierPenon, "_ShapeStripeStartPos",
                f_DistPremierPenonIsRatio ? Pourcentage(f_DistPremierPenon)
                                          : Longueur(TU_M, f_DistPremierPenon));
        publier(f_VariableEspacementPenons, "_ShapeStripeLength",
                f_TypeParamLongueurLatte != 0 ? Pourcentage(f_ParamLongueurLatte)
                                              : Longueur(TU_M, f_ParamLongueurLatte));
    } else {
        publier(f_VariableDistPremierPenon, "_TelltaleFirstPos",
                f_DistPremierPenonIsRatio ? Pourcentage(f_DistPremierPenon)
                                          : Longueur(TU_MM, f_DistPremierPenon));
        publier(f_VariableEspacementPenons, "_TelltaleSpace",
                f_espacementPenonsIsRatio ? Pourcentage(f_espacementPenons)
                                          : Longueur(TU_MM, f_espacementPenons));
    }
    if (f_additionalMassSettings) {
        const t_additionalMassSettings& s = *f_additionalMassSettings;
        publier(s.f_VariableStartExtMass, "_SeamStartExtMass", Masse(s.f_StartExtMassKG));
        publier(s.f_VariableEndExtMass, "_SeamEndExtMass", Masse(s.f_EndExtMassKG));
        publier(s.f_VariableLinearMass, "_SeamLinearMass", Masse(s.f_LinearMassKGpM));
    }
    // The values come from the curve itself, so without a curve the control point links are not
    // registered.
    if (f_ListeVariablePointControle && f_courbe) {
        for (int32_t i = 0; i < f_ListeVariablePointControle->GetCount(); ++i) {
            const t_VariablePointControle& v = *f_ListeVariablePointControle->get_element(i);
            int32_t idCourbe = -1;
            if (!PointControleVariable(v.f_PointId, idCourbe))
                continue;
            const t_vect2 relatif = f_courbe->get_point_controle_adim(idCourbe);
            // The label uses the global point id, not the index on the curve: id 2 gives
            // "_CtrlPt2Pos" and "_CtrlPt2Val".
            const std::string prefixe = "_CtrlPt" + std::to_string(v.f_PointId);
            publier(v.f_VariablePos, prefixe + "Pos", Pourcentage(relatif[0]));
            publier(v.f_VariableCreux, prefixe + "Val", Pourcentage(relatif[1]));
        }
    }
}

// Translates a global control point id to its index on the curve, for both registering and
// resolving. pv_idCourbe is meaningful only when the result is true, as the conversion may already
// have written a negative index.
bool t_couture::PointControleVariable(int32_t p_idGlobal, int32_t& pv_idCourbe) const {
    // The first and last global points are refused along with ids out of range: with 5 global
    // points, ids 1, 2 and 3 pass. A curve with two points or fewer accepts none.
    if (!f_courbe || p_idGlobal <= 0 || p_idGlobal >= f_courbe->GetNbPtsControlGlobal() - 1)
        return false;
    f_courbe->ConvertIdPointDeControle_idGlobal_To_idCourbe(p_idGlobal, pv_idCourbe, false);
    return pv_idCourbe >= 0;
}

// Brings the linked settings up to date from the variable values. A setting whose reference is
// blank or does not resolve keeps its present value. The sequence is fixed at the start: the
// seam's own lengths are stored first, then the delete switch is tested, then the remaining
// settings are resolved.
void t_couture::UpdateVariables(const TStringList& p_variableList, t_liste_reels& p_variableValues,
                                TStringList& p_variableValuesText,
                                const t_liste_Boolean& p_variableNeedRecalc, bool& pv_needRecalc,
                                const TStringList* p_listeVarsUnChecked) {
    // Must come before any lookup, because the references below read the same value lists. The
    // lengths are therefore measured on the seam as it stands before this call changes its
    // settings.
    CalculateSeamPropVariables(p_variableList, p_variableValues, p_variableValuesText);
    // The value of a reference into p_valeur (and its text), when it resolves.
    std::string texte;
    // Returns whether a value was obtained, so that callers can hold back side effects. The text
    // of the lookup goes to the shared texte, which the next lookup may overwrite, so it has to be
    // copied at once.
    auto resoudre = [&](std::string& p_variable, float& p_valeur) {
        if (trim_view(p_variable).empty())
            return false;
        // The lookup works on a copy that starts from the current value; if it fails, whatever it
        // did to the copy is dropped and the setting stays as it was.
        float valeur = p_valeur;
        if (!GetVariableReferenceValue(p_variable, p_variableList, p_variableValues, p_listeVarsUnChecked,
                                       pv_needRecalc, texte, valeur, p_variableNeedRecalc,
                                       p_variableValuesText))
            return false;
        p_valeur = valeur;
        return true;
    };
    // The number is a throwaway that the lookup requires; the text is taken only on success, so a
    // leftover from an earlier lookup never reaches the setting.
    auto resoudreTexte = [&](std::string& p_variable, std::string& p_texte) {
        float valeur = 0.0f;
        if (resoudre(p_variable, valeur))
            p_texte = texte;
    };
    // Goes through a float because lookups give floats, then rounds and clamps: a resolved 3.5
    // stores 4. On failure the count is not replaced by the initial 0.
    auto resoudreCompte = [&](std::string& p_variable, int16_t& p_compte) {
        float valeur = 0.0f;
        if (resoudre(p_variable, valeur))
            p_compte = Compte(valeur);
    };
    const bool sansListeOeillets = !f_listeReefEyeletProp || f_listeReefEyeletProp->GetCount() == 0;

    resoudre(f_DeleteIfVarNegativeVariable, f_DeleteIfVarNegative);
    // Zero lets the update continue; only a value below zero stops it, leaving the other settings
    // as they were. The test reads the field, so a negative value kept from before also stops it
    // when the reference no longer resolves.
    if (f_DeleteIfVarNegative < 0.0f)
        return;
    // The new value goes through Setrecouvrement instead of being written into the member, hence
    // the local copy and the call only on success.
    float recouvrement = f_recouvrement;
    if (resoudre(f_VariableRecouvrement, recouvrement))
        Setrecouvrement(recouvrement);
    t_dispoContraintes& d = f_dispoContraintes;
    // The mode chooses the destination, with the same crossed angle arguments as in
    // FillVariableList; a null field skips the lookup.
    if (float* champ = ChampPosition(d.modeP1, d.longDevToP1, d.ratioP1, d.AngleCstP2, d.AngleP2))
        resoudre(d.VariablePosP1, *champ);
    if (float* champ = ChampPosition(d.modeP2, d.longDevToP2, d.ratioP2, d.AngleCstP1, d.AngleP1))
        resoudre(d.VariablePosP2, *champ);
    resoudreTexte(f_PrintedTextCustomVariable, f_PrintedTextCustom);
    resoudre(f_CutAwayABVariable, f_CutAwayAB);
    resoudre(f_CutAwayBCVariable, f_CutAwayBC);
    resoudre(f_CutAwayADVariable, f_CutAwayAD);
    resoudre(f_CutAwayDCVariable, f_CutAwayDC);
    resoudreCompte(f_InternalPatchQuantityVariable, f_InternalPatchQuantity);
    if (sansListeOeillets)
        resoudreCompte(f_VariableNbOeilletsRis, f_NbOeilletsRis);
    // The initial 0 never reaches the radius, which changes only on success: a resolved diameter
    // of 12 gives 6.
    float diametre = 0.0f;
    if (resoudre(f_DiametreLatteVariable, diametre))
        f_rayonLatte = diametre / 2.0f;
    // The number is stored as it comes, and is then read as a ratio or a length according to
    // f_TypeParamLongueurLatte, which is not changed here.
    if (f_TypeCouture == t_TypeCouture::H_Batten)
        resoudre(f_LongueurLatteVariable, f_ParamLongueurLatte);
    resoudreTexte(f_LatteCalibreeFournisseurVariable, f_LatteCalibreeFournisseur);
    if (sansListeOeillets) {
        resoudre(f_VariableOffsetOeilletRisVert, f_OffsetOeilletRisVert);
        resoudre(f_VariableOffsetOeilletExtremitesRisLat, f_OffsetOeilletExtremitesRisLat);
        resoudre(f_VariableOffsetOeilletExtremitesRisVert, f_OffsetOeilletExtremitesRisVert);
        resoudre(f_VariableOffsetOeilletExtremitesRis2Lat, f_OffsetOeilletExtremitesRis2Lat);
        resoudre(f_VariableOffsetOeilletExtremitesRis2Vert, f_OffsetOeilletExtremitesRis2Vert);
    }
    if (f_TypeCouture == t_TypeCouture::H_Fenetre) {
        resoudre(f_VariablePosElem, f_PositionFenetre);
        resoudre(f_VariableWidthElem, f_LargeurFenetre);
        resoudre(f_VariableHeightElem, f_HauteurFenetre);
    }
    resoudreCompte(f_VariableNbPenons, f_NbPenons);
    resoudre(f_VariableDistPremierPenon, f_DistPremierPenon);
    // The destination follows the role the variable was registered under: the stripe length for
    // H_BandeVisu, the telltale spacing otherwise.
    resoudre(f_VariableEspacementPenons,
             f_TypeCouture == t_TypeCouture::H_BandeVisu ? f_ParamLongueurLatte : f_espacementPenons);
    if (f_additionalMassSettings) {
        t_additionalMassSettings& s = *f_additionalMassSettings;
        resoudre(s.f_VariableStartExtMass, s.f_StartExtMassKG);
        resoudre(s.f_VariableEndExtMass, s.f_EndExtMassKG);
        resoudre(s.f_VariableLinearMass, s.f_LinearMassKGpM);
    }
    if (f_ListeVariablePointControle && f_courbe) {
        for (int32_t i = 0; i < f_ListeVariablePointControle->GetCount(); ++i) {
            t_VariablePointControle& v = *f_ListeVariablePointControle->get_element(i);
            int32_t idCourbe = -1;
            if (!PointControleVariable(v.f_PointId, idCourbe))
                continue;
            // Both coordinates are read first, so when just one of the two references resolves,
            // the other coordinate is written back unchanged.
            t_vect2 relatif = f_courbe->get_point_controle_adim(idCourbe);
            // The two lookups are kept as separate statements: joined directly with ||, a success
            // on the position would skip the second one.
            const bool position = resoudre(v.f_VariablePos, relatif[0]);
            const bool creux = resoudre(v.f_VariableCreux, relatif[1]);
            // The curve is written to only if at least one coordinate was resolved.
            if (position || creux)
                f_courbe->set_point_controle_adim(idCourbe, relatif);
        }
    }
}

// Writes the five lengths into the slots that bear their names in p_variableList. A name that is
// not in the list is passed over, and nothing is ever added to it.
void t_couture::CalculateSeamPropVariables(const TStringList& p_variableList, t_liste_reels& p_variableValues,
                                           TStringList& p_variableValuesText) {
    // The computation is passed as a callable, so the geometry is measured only after a slot has
    // been found for the name.
    auto stocker = [&](const char* p_nom, auto p_calcul) {
        const int indice = p_variableList.IndexOf(p_nom);
        // Names and values are separate lists, so a name found beyond the end of the values has no
        // slot to write to.
        if (indice < 0 || indice >= p_variableValues.GetCount())
            return;
        p_variableValues.SET_valeur(indice, p_calcul());
        // Clears the text paired with the slot, so that no earlier text stays beside the new
        // number. The text list may be shorter than the values, hence its own bound.
        if (indice < p_variableValuesText.GetCount())
            p_variableValuesText.SetStrings(indice, "");
    };
    stocker("CurveLength", [&] { return Getpolygone3d().longueur_dev(); });
    // The straight distance between the two ends of the curve; fewer than two points give 0
    // instead of reading ends that are not there.
    stocker("CurveChordLength", [&] {
        const t_polygone_3d& P = Getpolygone3d();
        return P.GetCount() >= 2 ? vect3_distance(P.premier(), P.dernier()) : 0.0f;
    });
    stocker("ElementLength", [&] {
        t_polygone_3d element;
        FillPolyLatteOrElemLongueurReelle(element, nullptr, 0.0f, 0.0f);
        return element.longueur_dev();
    });
    // Both end positions come from one measure against the corners.
    bool mesure = false;
    float positions[2] = {0.0f, 0.0f};
    // The measure runs on the first request and its two results are kept for the second. If
    // neither end's name is listed, it does not run at all.
    auto position = [&](int32_t p_extremite) {
        if (!mesure) {
            float longueurCoteP1 = 0.0f;
            float longueurCoteP2 = 0.0f;
            // The corner indices, like the two side lengths, are outputs the call requires; they
            // are not used afterwards.
            int32_t coins[4] = {-1, -1, -1, -1};
            get_PositionExtremitesParRapportAuxCoinsEtRetourneIndicesCoins(
                positions[0], longueurCoteP1, positions[1], longueurCoteP2, coins[0], coins[1], coins[2],
                coins[3]);
            mesure = true;
        }
        return positions[p_extremite];
    };
    stocker("BluePtEdgeDevLength", [&] { return position(0); });
    stocker("RedPtEdgeDevLength", [&] { return position(1); });
}

// Gathers pointers to the seam's references, then rewrites them in one loop. Unlike registering
// and resolving, it ignores seam type, end modes and the eyelet list, so a link that is inactive
// at the moment still follows the rename. A new linked setting has to be added here as well as in
// FillVariableList and UpdateVariables.
void t_couture::RenameVariable(const std::string& p_oldName, const std::string& p_newName) {
    std::vector<std::string*> references{&f_VariableRecouvrement,
                                         &f_dispoContraintes.VariablePosP1,
                                         &f_dispoContraintes.VariablePosP2,
                                         &f_PrintedTextCustomVariable,
                                         &f_CutAwayABVariable,
                                         &f_CutAwayBCVariable,
                                         &f_CutAwayADVariable,
                                         &f_CutAwayDCVariable,
                                         &f_InternalPatchQuantityVariable,
                                         &f_VariableNbOeilletsRis,
                                         &f_DeleteIfVarNegativeVariable,
                                         &f_DiametreLatteVariable,
                                         &f_LongueurLatteVariable,
                                         &f_LatteCalibreeFournisseurVariable,
                                         &f_VariableOffsetOeilletRisVert,
                                         &f_VariableOffsetOeilletExtremitesRisLat,
                                         &f_VariableOffsetOeilletExtremitesRisVert,
                                         &f_VariableOffsetOeilletExtremitesRis2Lat,
                                         &f_VariableOffsetOeilletExtremitesRis2Vert,
                                         &f_VariablePosElem,
                                         &f_VariableWidthElem,
                                         &f_VariableHeightElem,
                                         &f_VariableNbPenons,
                                         &f_VariableDistPremierPenon,
                                         &f_VariableEspacementPenons};
    // The mass settings are optional, so their members can be pointed to only once the object is
    // known to exist.
    if (f_additionalMassSettings) {
        references.push_back(&f_additionalMassSettings->f_VariableStartExtMass);
        references.push_back(&f_additionalMassSettings->f_VariableEndExtMass);
        references.push_back(&f_additionalMassSettings->f_VariableLinearMass);
    }
    // No curve is needed here, since only the names change; points that PointControleVariable
    // would refuse are renamed too.
    if (f_ListeVariablePointControle) {
        for (int32_t i = 0; i < f_ListeVariablePointControle->GetCount(); ++i) {
            t_VariablePointControle& v = *f_ListeVariablePointControle->get_element(i);
            references.push_back(&v.f_VariablePos);
            references.push_back(&v.f_VariableCreux);
        }
    }
    // The pointers lead straight into the members, so nothing may add or remove control point
    // entries before this loop ends.
    for (std::string* reference : references) {
        std::string renomme;
        // The result replaces the reference unconditionally, so the code relies on renomme
        // receiving the full text even when the old name does not occur in it.
        RenameVariableInReference(*reference, p_oldName, p_newName, renomme);
        *reference = std::move(renomme);
    }
}

} // namespace tv
