// The chord positioning (element keyword "GEOCHORD"): places a sail triangle from its luff, leech
// and foot chords by Heron's formula, adds the head (a head board or gaff of given length, angle
// and twist) and derives the rig attachment points from margins and a sheeting direction. Every
// sail has one as its native positioning; in a rig it may also stand on a support, as a mainsail
// (its tack at the boom, its luff along the mast's aft face) or as a genoa (its luff on the
// forestay reaching the mast's front face).
//
// Its 2D construction has x forward and y up: the tack fitting at the origin, the foot's
// attachment line along -x.
#pragma once

#include "boat/positioning/triangulation.h"
#include "foundation/tokenisers.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tv {

// The keyword "[GEOCHORD".
inline constexpr DesElementKind kDesKindTriCordes = 39;

// The fifteen values both chord positionings keep in their description line, in its order: the
// three chords, the head (length, then angle and twist in degrees), the incidence in degrees, the
// support and sail-type names, the three margins, the sheeting direction, its twist in degrees and
// the head mode (0 when missing).
template <class ChordParams> void read_chord_description_values(ChordParams& p, std::string_view p_ligne) {
    std::string ligne(p_ligne);
    if (!skip_to_open_bracket(ligne))
        ligne.clear();
    p.f_Gu = des_next_float(ligne);
    p.f_Ch = des_next_float(ligne);
    p.f_Bo = des_next_float(ligne);
    p.f_longueur_corne = des_next_float(ligne);
    p.f_angle_corne = des_next_degrees(ligne);
    p.f_twist_corne = des_next_degrees(ligne);
    p.f_incidence = des_next_degrees(ligne);
    p.f_RefSupport = des_next_name(ligne);
    p.f_RefTypeVoile = des_next_name(ligne);
    p.f_marge_Amure = des_next_float(ligne);
    p.f_marge_Drisse = des_next_float(ligne);
    p.f_marge_Ecoute = des_next_float(ligne);
    p.f_dirEcoute = des_next_float(ligne);
    p.f_twistEcoute = des_next_degrees(ligne);
    p.f_ModeCalculCorne = des_next_int(ligne, 0);
}

template <class ChordParams> std::string chord_description_line(const ChordParams& p) {
    return des_description_line(
        {des_number(p.f_Gu), des_number(p.f_Ch), des_number(p.f_Bo), des_number(p.f_longueur_corne),
         des_degrees(p.f_angle_corne), des_degrees(p.f_twist_corne), des_degrees(p.f_incidence),
         escape_list_text(p.f_RefSupport), escape_list_text(p.f_RefTypeVoile), des_number(p.f_marge_Amure),
         des_number(p.f_marge_Drisse), des_number(p.f_marge_Ecoute), des_number(p.f_dirEcoute),
         des_degrees(p.f_twistEcoute), std::to_string(p.f_ModeCalculCorne)});
}

class t_ptri_cordes : public t_pElt {
public:
    // Chords 10, 9.5 and 3.4 with a head of 0.01; named "NewChordGeometry".
    t_ptri_cordes();
    t_ptri_cordes(const t_ptri_cordes& p_source) = default;
    t_ptri_cordes& operator=(const t_ptri_cordes&) = delete;

    std::unique_ptr<t_pElt> get_copy() const override;
    // The 15 values of the line; the four angles in degrees, the two texts upper-cased, the mode
    // 0 when missing. The symmetric flag is never stored in the line and reads as false.
    void DES_InitFromLigneDescription(std::string_view p_ligne) override;
    std::string GetLigneDescription() const;

    float f_longueur_corne = 0.01f; // Hl: head length
    float f_angle_corne = 0;        // Ha: head angle, in the convention of the mode
    float f_twist_corne = 0;        // Ht: head twist about the luff
    float f_Gu = 10.0f;             // luff chord
    float f_Ch = 9.5f;              // leech chord
    float f_Bo = 3.4f;              // foot chord
    float f_marge_Amure = 0;        // Tm: the tack fitting below the tack along the luff
    float f_marge_Drisse = 0;       // Hm: the halyard point above the head
    float f_marge_Ecoute = 0;       // Cm: the sheet point beyond the clew
    // Cd: the sheet line passes through the luff point at Cd·Gu from the tack.
    float f_dirEcoute = 0;
    float f_twistEcoute = 0; // kept and written, used by nothing
    float f_incidence = 0;   // foot angle: turn of the whole positioning about its luff
    std::string f_RefSupport;
    std::string f_RefTypeVoile; // "MAINSAIL" or "GENOA" on a support
    // 0: the head angle and twist are given in the other convention and converted once.
    int32_t f_ModeCalculCorne = 1;
    // The leech and head angle follow from the luff, foot and head length; no twist.
    bool f_Symmetrique = false;
};

class t_tri_Cordes : public t_triangulation {
public:
    // The indexes of the chord values.
    enum t_indiceCorde : int32_t {
        CordeGu = 1,
        CordeCh = 2,
        CordeBo = 3,
        Longueur_corne = 4,
        Angle_corne = 5,
        Twist_corne = 6,
        Incidence = 7,
    };

    explicit t_tri_Cordes(std::unique_ptr<t_ptri_cordes> p_ptri_cordes);
    t_tri_Cordes& operator=(const t_tri_Cordes&) = delete;
    ~t_tri_Cordes() override;

    std::string_view GetClassName() const override { return "t_tri_Cordes"; }
    std::unique_ptr<t_element3D> get_copy() const override;
    t_ptri_cordes& GetpTriCordes() const;

    // The chord values by index (t_indiceCorde); 0 for any other index.
    float GetByIndex(int32_t p_indice) const;
    // Stores the value at a known index, then the corners become stale (whatever the index).
    void SetChordParam(int32_t p_indice, float p_valeur);
    // The three chords, the head and the foot angle; then the corners become stale.
    void SetParams(float p_cordeGu, float p_cordeCh, float p_cordeBo, float p_longCorne, float p_angleCorne,
                   float p_TwistCorne, float p_angleBordure);
    // Takes the chords, head length, head angle and twist of a triangle; foot angle 0.
    void Adapte(const t_triangle& p_triangle);

    void ReInitFromParams(bool p_recurse) override;
    void calculer_triangulation() override;
    // On a support: "MAINSAIL" with its tack fitting at the boom point and its luff along the
    // aft face, "GENOA" with its luff on the forestay reaching the front face; any other type
    // keeps the placement of its parameters. False without a support or when it is not one.
    bool PlacerSurSupport() override;
    // "LONGUEUR_CORNE", "ANGLE_CORNE", "TWIST_CORNE", "GU", "CH", "BO", "INCIDENCE"; exact names.
    float valeurParam(const std::string& p_param) override;
    // The same names; the corners are not made stale.
    void modifParam(const std::string& p_param, float p_val) override;
    // The head twist, from degrees.
    void UpdateAngleTetiere(float p_AngleTetiereDegre) override;
    void UpdateAngleBordure(float p_AngleBordureDegre) override;
    void GetInfosTetieres(float& pv_longueurCorne, float& pv_angleCorne, float& pv_twistCorne) override;

    // Nodes clew, aft head, head, tack, tack fitting, halyard point, sheet point in the scene's
    // frame; the sail outline and the three attachment lines; the seven anchors when the
    // positioning is valid.
    void BuildMesh() override;

protected:
    t_tri_Cordes(const t_tri_Cordes& p_source) = default;
    std::string* RefSupport() const override;
    DesElementKind GetKindCode() const override { return kDesKindTriCordes; }
    std::string LigneDescription() const override;
    void ScaleParametres(float p_facteur) override;
};

// The inputs a failed chord computation names.
struct ChordFailureValues {
    float Lu, Le, F, Tm, Hm, Cm, Cd, Ha, Hl, Ht;
};
// The words, then the inputs on three lines, "%0.5f" each.
std::string chord_failure_text(std::string_view p_titre, const ChordFailureValues& p_valeurs);
// The message of a computation that failed: the words and every input.
std::string chord_failure_message(const t_ptri_cordes& p_params);

} // namespace tv
