// The mainsail positioning (element keyword "GEOMAIN"): places a mainsail from the classic rig
// measurements, P along the mast, E along the boom and the leech, with the mast rake, the head and
// clew margins, the mast-head crane, the backstay base, an estimated mast bend and the luff slides
// offset. Besides the corners it gives the rig points that check the roach against the backstay
// ("LuffPt", "BackStayPt") and the estimated bent-mast line.
//
// Its 2D construction has x forward and y up, the tack at the mast at the origin. The mast runs
// along d, the raked vertical, and u = (-d.y, d.x) points aft of it.
#pragma once

#include "boat/positioning/triangulation.h"
#include "curves/polygone_2d.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tv {

// The keyword "[GEOMAIN".
inline constexpr DesElementKind kDesKindTriGv3 = 34;

// What the mainsail kinds show once per change of their inputs when their computation fails.
inline constexpr std::string_view kMessageCalculGrandVoile =
    "Mainsail(3) geometry calculation error; invalid input.";

// The sail's tack and head in 3D once moved aft of the mast track by the slides offset (along u,
// aft of the mast). With the slides mode 1 the tack then swings about the luff axis (T, W) by the
// foot angle and the head by the foot angle plus the head twist. Last, the tack moves up towards
// the head by the tack offset.
struct MainsailSlides {
    t_vect2 T{0, 0};    // tack at the mast
    t_vect2 G{0, 0};    // the sail's head before the offset
    t_vect2 u{0, 0};    // aft of the mast
    t_vect3 W{0, 1, 0}; // unit luff axis through T
    float offset = 0;
    int32_t mode = 0;
    float incidence = 0;
    float twist = 0;
    float tackVertOffset = 0;
};
void mainsail_slides_offset(const MainsailSlides& p_slides, t_vect3& pv_amure, t_vect3& pv_drisse);

class t_ptri_gV3 : public t_pElt {
public:
    // P 10, E 3.8, leech 10.7; named "NewMainsailGeometry".
    t_ptri_gV3();
    t_ptri_gV3(const t_ptri_gV3& p_source) = default;
    t_ptri_gV3& operator=(const t_ptri_gV3&) = delete;

    std::unique_ptr<t_pElt> get_copy() const override;
    // The 25 values of the line; the four angles in degrees, the batten count, the head-angle
    // mode and the slides mode whole numbers, the support reference upper-cased. Missing: mode
    // 0, slides mode 1, bend position 0.5, any other number 0.
    void DES_InitFromLigneDescription(std::string_view p_ligne) override;
    std::string GetLigneDescription() const;

    float f_longueur_corne = 0.15f; // Hl: head length
    float f_angle_corne = 0;        // Ha: head angle
    float f_twist_corne = 0;        // Ht: head twist
    float f_P = 10.0f;              // luff length along the mast from the tack
    float f_E = 3.8f;               // foot length
    float f_Dist_Amu_Pata = 4.3f;   // from the tack aft to the backstay base
    float f_Dist_PtoTopMast = 0;    // from the top of P to the mast head
    float f_Long_potence = 0.15f;   // mast-head crane length
    float f_haut_potence = 0;       // crane height: kept and written only
    float f_long_chute = 10.7f;     // leech length
    float f_marge_Ecoute = 0.1f;    // the sail's clew in front of the boom end
    float f_marge_Drisse = 0.1f;    // the sail's head below the top of P
    float f_quete = 0;              // mast rake
    float f_bome90deg = 0;          // a whole number; kept and written only
    float f_incidence = 0;          // foot angle: the boom's swing about the luff
    float f_SlidesOffset = 0;       // the sail's luff aft of the mast track
    float f_TackVertOffset = 0;     // the tack moved up the luff
    int32_t f_SlidesOffsetMode = 0; // 1: the offset luff swings with the boom too
    int32_t f_NbLattes = 0;         // battens: kept and written only
    std::string f_RefSupport;       // a support element, upper case; empty: none
    // 0: the head angle and twist are given in the other convention and converted once.
    int32_t f_ModeCalculCorne = 1;
    float f_LuffBackStayEval_LuffPercent = 0;     // the luff check point, a fraction of the luff
    float f_LuffBackStayEval_BackstayPercent = 0; // the backstay check point, base to crane end
    float f_EstimatedMastBend = 0;                // bend depth, metres
    float f_EstimatedMastBendPosRelative = 0.5f;  // where the bend is deepest, 0 tack, 1 top of P
};

class t_tri_gv3 : public t_triangulation {
public:
    // The indexes of the values.
    enum t_indiceGv3 : int32_t {
        P = 1,
        E = 2,
        Dist_Amu_Pata = 3,
        Long_potence = 4,
        haut_potence = 5,
        long_chute = 6,
        marge_Ecoute = 7,
        marge_Drisse = 8,
        quete = 9,
        Longueur_corne = 10,
        Angle_corne = 11,
        Twist_corne = 12,
        Bome90deg = 13,
        incidence = 14,
        LuffBackStayEval_LuffPercent = 15,
        LuffBackStayEval_BackstayPercent = 16,
        Dist_PtoTopMast = 17,
        SlidesOffset = 18,
        TackVertOffset = 19,
        SlidesOffsetMode = 20,
        EstimatedMastBend = 21,
        EstimatedMastBendPosRelative = 22,
    };

    explicit t_tri_gv3(std::unique_ptr<t_ptri_gV3> p_ptri);
    t_tri_gv3& operator=(const t_tri_gv3&) = delete;
    ~t_tri_gv3() override;

    std::string_view GetClassName() const override { return "t_tri_gv3"; }
    std::unique_ptr<t_element3D> get_copy() const override;
    t_ptri_gV3& GetpTriGv3() const;

    // The values by index (t_indiceGv3); 0 for any other index. The slides mode reads as a float.
    float GetParam(int32_t p_indice) const;
    // Stores the value at a known index (the slides mode rounded), then the corners become stale
    // (whatever the index).
    void SetParam(int32_t p_indice, float p_valeur);
    // The slides mode as a whole number; 0 for any other index.
    int32_t GetParamEntier(int32_t p_indice) const;
    void SetParamEntier(int32_t p_indice, int32_t p_valeur);

    // Computed first: the distance between the luff and backstay check points, where the bend is
    // deepest along the bend line's chord, the tack and head before the slides offset.
    float GetDistLuffBackStay();
    float GetPosMaxCamberMast();
    t_vect3 GetAmureAvSlidesOffset();
    t_vect3 GetDrisseAvSlidesOffset();

    // The rig points, computed first.
    t_vect2 GetbasePotence() {
        calculer_triangulation();
        return f_basePotence;
    }
    t_vect2 GetextPotence() {
        calculer_triangulation();
        return f_extPotence;
    }
    t_vect2 GetbasePatarasMat() {
        calculer_triangulation();
        return f_basePataras;
    }
    t_vect2 GetLuffPt() {
        calculer_triangulation();
        return f_LuffPt;
    }
    t_vect2 GetBackPt() {
        calculer_triangulation();
        return f_BackPt;
    }
    t_vect2 GetPMark() {
        calculer_triangulation();
        return f_PMark;
    }
    t_vect3 GetextBome3D() {
        calculer_triangulation();
        return f_extBome3D;
    }
    const t_polygone_2d& GetpolyEstimatedMast() {
        calculer_triangulation();
        return f_polyEstimatedMast;
    }

    void ReInitFromParams(bool p_recurse) override;
    // Heron on P, E and the leech; no triangle leaves every corner at the origin and the
    // positioning invalid, without a message.
    void calculer_triangulation() override;
    // On the support its reference names, as a mainsail at the boom with its luff along the aft
    // face; the foot angle is in the corners already. False without a reference or a support.
    bool PlacerSurSupport() override;
    // The head twist, from degrees.
    void UpdateAngleTetiere(float p_AngleTetiereDegre) override;
    // The foot angle, from degrees; also kept as the element's foot angle.
    void UpdateAngleBordure(float p_AngleBordureDegre) override;
    void GetInfosTetieres(float& pv_longueurCorne, float& pv_angleCorne, float& pv_twistCorne) override;

    // Corners, rig points and the bend line (in the scene's frame when placed on a support); the
    // six anchors, at the computed points, when the positioning is valid.
    void BuildMesh() override;

protected:
    // copie: the bend line and the placement mode too.
    t_tri_gv3(const t_tri_gv3& p_source);
    std::string* RefSupport() const override;
    DesElementKind GetKindCode() const override { return kDesKindTriGv3; }
    std::string LigneDescription() const override;
    void ScaleParametres(float p_facteur) override;

private:
    t_vect2 f_basePotence{0, 0};
    t_vect2 f_extPotence{0, 0};
    // The backstay base in the kind's plane; the base class keeps its own 3D one.
    t_vect2 f_basePataras{0, 0};
    t_vect2 f_LuffPt{0, 0};
    t_vect2 f_BackPt{0, 0};
    t_vect2 f_PMark{0, 0};
    t_vect3 f_extBome3D{0, 0, 0};
    t_vect3 f_AmureAvOffset{0, 0, 0};
    t_vect3 f_DrisseAvOffset{0, 0, 0};
    t_polygone_2d f_polyEstimatedMast;
};

} // namespace tv
