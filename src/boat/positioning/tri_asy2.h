// The asymmetric spinnaker positioning (element keyword "GEOASY2"): places an asymmetric
// spinnaker from the measurements of its sheet — the heights above the waterline of the tack
// point, the cabin top and the forestay's deck fitting, the distances from the halyard's maximum
// hoist to the tack point, to the mast front and to the sheet point, the mast front to the tack
// point, the tack point to the sheet point and the sheet point's distance off the centre line —
// with the sail's margins, sheeting direction and head. Some values of the sheet (pole, rating
// measurements, what the tack is fixed to) are kept and written only.
//
// The tack point, the mast and the maximum hoist lie in the centre plane (x forward, y above the
// waterline, z 0); the sheet point lies off it, so the triangle is 3D. The element is always
// placed by its own position and angles; its foot angle is kept but never turns the placement.
#pragma once

#include "boat/positioning/tri_voile_avant.h"

#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

// The keyword "[GEOASY2".
inline constexpr DesElementKind kDesKindTriAsy2 = 86;

class t_ptri_Asy2 : public t_pElt {
public:
    // The sheet of a 10.7 m hoist; named "NewAsyGeometry".
    t_ptri_Asy2();
    t_ptri_Asy2(const t_ptri_Asy2& p_source) = default;
    t_ptri_Asy2& operator=(const t_ptri_Asy2&) = delete;

    std::unique_ptr<t_pElt> get_copy() const override;
    // The 29 values of the line: numbers 0 when missing, the four angles in degrees, the tack's
    // fixing one upper-cased text (blanks kept).
    void DES_InitFromLigneDescription(std::string_view p_ligne) override;
    // The tack's fixing with every "," written "_".
    std::string GetLigneDescription() const;

    float f_MaxHoistToPoleEndOrTackPoint = 10.7f; // Hp: maximum hoist to the tack point
    float f_MaxHoistToCabinTop = 9.2f;            // Hc: maximum hoist to the mast front at cabin top
    float f_MaxHoistToSheetPoint = 9.7f;          // Hs: maximum hoist to the sheet point
    float f_MeasuredJ = 3.2f;                     // J: mast front to the forestay's deck fitting
    float f_FrontSideOfMastToTackPoint = 4.5f;    // Mt: mast front at cabin top to the tack point
    float f_ForestayDeckToSheetPoint = 7.0f;      // kept and written only
    float f_EndProdToSheetPoint = 8.0f;           // Es: tack point to the sheet point
    float f_BowPulpitHeight = 0.6f;               // Bp: drawn only
    float f_PoleHeightAboveStem = 1.8f;           // kept and written only
    std::string f_TacksTo;                        // kept and written only, upper case
    float f_SpinnakerPoleLength = 3.4f;           // kept and written only
    float f_CenterLineToSheetPoint = 1.2f;        // Cl: the sheet point off the centre line
    float f_WaterLineDistToTackPoint = 1.0f;      // Wt
    float f_WaterLineDistToCabinTop = 1.4f;       // Wc
    float f_WaterLineDistToForestayDeck = 1.0f;   // Wf
    float f_P4Luff = 0;                           // rating measurements, kept and written only
    float f_P4Foot = 0;
    float f_P4Leech = 0;
    float f_P4SMG = 0;
    float f_P4Area = 0;
    float f_marge_Amure = 0.2f;     // Tm: the sail's tack above the tack point along the luff
    float f_marge_Ecoute = 2.0f;    // Cm: the clew from the sheet point towards the luff
    float f_marge_Drisse = 0.1f;    // Hm: the sail's head below the maximum hoist
    float f_incidence = 0;          // foot angle: kept, never applied
    float f_longueur_corne = 0.02f; // Hl
    float f_angle_corne = 0;        // Ha, frame convention
    float f_twist_corne = 0;        // Ht
    float f_dirEcoute = 0.4f;       // Cd: the sheet aims at Cd times the luff from the sail's tack
    float f_twistEcoute = static_cast<float>(20 * std::numbers::pi / 180); // Ct: clew twist about the luff
};

class t_tri_Asy2 : public t_tri_voileAvant {
public:
    // The indexes of the values.
    enum t_indiceAsy2 : int32_t {
        MaxHoistToPoleEndOrTackPoint = 1,
        MaxHoistToCabinTop = 2,
        MaxHoistToSheetPoint = 3,
        MeasuredJ = 4,
        FrontSideOfMastToTackPoint = 5,
        ForestayDeckToSheetPoint = 6,
        EndProdToSheetPoint = 7,
        BowPulpitHeight = 8,
        PoleHeightAboveStem = 9,
        TacksTo = 10, // text
        SpinnakerPoleLength = 11,
        CenterLineToSheetPoint = 12,
        WaterLineDistToTackPoint = 13,
        WaterLineDistToCabinTop = 14,
        WaterLineDistToForestayDeck = 15,
        P4Luff = 16,
        P4Foot = 17,
        P4Leech = 18,
        P4SMG = 19,
        P4Area = 20,
        marge_Amure = 100,
        marge_Ecoute = 101,
        marge_Drisse = 102,
        Longueur_corne = 103,
        Angle_corne = 104,
        Twist_corne = 105,
        incidence = 106,
        dirEcoute = 107,
        twistEcoute = 108,
    };

    explicit t_tri_Asy2(std::unique_ptr<t_ptri_Asy2> p_ptri_Asy2);
    t_tri_Asy2& operator=(const t_tri_Asy2&) = delete;
    ~t_tri_Asy2() override;

    std::string_view GetClassName() const override { return "t_tri_Asy2"; }
    std::unique_ptr<t_element3D> get_copy() const override;
    t_ptri_Asy2& GetpTriAsy2() const;

    // The tack's fixing (index 10); empty for any other index.
    std::string GetParamTexte(int32_t p_indice) const;
    // Stores only at index 10; the corners become stale whatever the index.
    void SetParamTexte(int32_t p_indice, const std::string& p_valeur);

    // As last computed: the mast front at cabin top, the forestay's deck fitting.
    t_vect2 GetFaceAvantPiedMat() const { return f_FaceAvantPiedMat; }
    t_vect2 GetAncForestayDeck() const { return f_AncForestayDeck; }

    // No foot angle in the placement, always local.
    void ReInitFromParams(bool p_recurse) override;
    // Impossible measurements give corners that are not numbers, without a message, and leave
    // the positioning invalid.
    void calculer_triangulation() override;
    // Never on a support.
    bool PlacerSurSupport() override;
    // This kind names no element.
    void GetRefElementDependants(TStringList& pv_noms, bool p_recurse, bool p_seulementSiVisible,
                                 TStringList* pv_nomsElementsCorrespondants) override;
    // Corners, attachment lines, corner marks, mast front and bow pulpit in the element's own
    // frame; the four corner anchors when the positioning is valid.
    void BuildMesh() override;

protected:
    // copie: the placement mode of the source too.
    t_tri_Asy2(const t_tri_Asy2& p_source);
    DesElementKind GetKindCode() const override { return kDesKindTriAsy2; }
    std::string LigneDescription() const override;
    float* ChampReel(int32_t p_indice) const override;
    t_indicesTetiere IndicesTetiere() const override;
    std::vector<int32_t> IndicesLongueurs() const override;
    std::string MessageEchec() const override;

private:
    t_vect2 f_AncForestayDeck{0, 0};
    t_vect2 f_PulpitCorner1{0, 0};
    t_vect2 f_PulpitCorner2{0, 0};
    t_vect2 f_PulpitCorner3{0, 0};
    t_vect2 f_FaceAvantPiedMat{0, 0};
};

} // namespace tv
