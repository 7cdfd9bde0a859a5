// The genoa positioning from the fore-triangle (element keyword "GEOGENOA4"): places a headsail
// from the dimensions of a sail plan — fore-triangle height I and base J, mast rake, height of the
// forestay's deck fitting above the mast foot — with the forestay hardware (tack set, strap,
// pennant, maximum luff and its margin), the two ends of the genoa track measured from the tack
// (or the deck) and from the top of the luff, the clew height, the LP and the luff tape offset.
//
// Its 2D construction is the fore-triangle plane, x forward and y up, the forestay's deck fitting
// at the origin. It never stands on a support: it is placed by its own position and angles and
// its mesh stays in its own frame.
#pragma once

#include "boat/positioning/tri_voile_avant.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

// The keyword "[GEOGENOA4".
inline constexpr DesElementKind kDesKindTriGenois4 = 67;

inline constexpr std::string_view kMessageCalculGenois4 =
    "Genoa(4) geometry calculation error; invalid input.";

class t_ptri_genois4 : public t_pElt {
public:
    // An 11.8 by 4 fore-triangle with a 12 m maximum luff; named "NewGenoaGeometry".
    t_ptri_genois4();
    t_ptri_genois4(const t_ptri_genois4& p_source) = default;
    t_ptri_genois4& operator=(const t_ptri_genois4&) = delete;

    std::unique_ptr<t_pElt> get_copy() const override;
    // The 26 values of the line: any missing number 0 (the sheet aim too), the luff margin and
    // the sheet aim in percent, the rake and the three angles in degrees, the support reference
    // upper-cased.
    void DES_InitFromLigneDescription(std::string_view p_ligne) override;
    std::string GetLigneDescription() const;

    float f_longueur_corne = 0.02f;      // Hl: head length
    float f_angle_corne = 0;             // Ha: head angle
    float f_twist_corne = 0;             // Ht: head twist
    float f_I = 11.8f;                   // mast foot to mast head, vertical
    float f_J = 4.0f;                    // deck fitting (origin) forward of the mast foot
    float f_SheerlineHeightDiff = 0.15f; // the origin above the mast foot
    float f_LuffMax = 12.0f;             // tack point to the highest head point
    float f_MargeLuff = 0.012f;          // luff margin, part of LuffMax
    float f_Sangle = 0.04f;              // strap at the tack and at the head
    float f_Estrope = 0;                 // tack pennant
    float f_TackSet = 0.3f;              // origin to the tack point along the forestay
    float f_R1 = 5.0f;                   // front track end to the tack point (or the origin)
    float f_R2 = 7.0f;                   // aft track end to the same point
    float f_D1 = 11.3f;                  // front track end to the highest head point
    float f_D2 = 11.6f;                  // aft track end to the highest head point
    float f_HeightClewPt = 0.4f;         // the clew above the track line
    float f_LP = 5.6f;                   // the clew's distance from the forestay
    float f_AngleTire = 0.4f;            // k: part of the luff the sheet aims at
    float f_Quete = 0;                   // mast rake
    float f_LuffTapeOffset = 0;          // the sail's luff aft of the forestay
    float f_incidence = 0;               // foot angle about the luff
    std::string f_RefSupport;            // listed as a reference; places nothing
    // 1: k along the sail's own luff; 0: along LuffMax from the tack point.
    int32_t f_angleTireMode = 1;
    // 1: R1 and R2 measured from the origin; 0: from the tack point.
    int32_t f_refMesureTrackIsDeck = 0;
    float f_trackExt = 0; // the track beyond its aft end
    // 0: the head angle and twist are given in the other convention and converted once.
    int32_t f_ModeCalculCorne = 1;
};

class t_tri_genois4 : public t_tri_voileAvant {
public:
    // The indexes of the values.
    enum t_indiceGenois4 : int32_t {
        I = 1,
        J = 2,
        LuffMax = 3,
        MargeLuff = 4,
        Sangle = 5,
        Estrope = 6,
        TackSet = 7,
        R1 = 8,
        R2 = 9,
        D1 = 10,
        D2 = 11,
        HeightClewPt = 12,
        LP = 13,
        AngleTire = 14,
        Quete = 15,
        Longueur_corne = 16,
        Angle_corne = 17,
        Twist_corne = 18,
        incidence = 19,
        SheerlineHeightDiff = 20,
        refMesureTrackIsDeck = 21, // whole number
        trackExt = 22,
        angleTireMode = 23, // whole number
        LuffTapeOffset = 24,
    };

    explicit t_tri_genois4(std::unique_ptr<t_ptri_genois4> p_ptri_genois4);
    t_tri_genois4& operator=(const t_tri_genois4&) = delete;
    ~t_tri_genois4() override;

    std::string_view GetClassName() const override { return "t_tri_genois4"; }
    std::unique_ptr<t_element3D> get_copy() const override;
    t_ptri_genois4& GetpTriGenois4() const;

    // The traveller along the track, 0 at the front end, 1 at the aft end plus the extension;
    // computed first when stale.
    float GetPosEcouteSurRail();

    void ReInitFromParams(bool p_recurse) override;
    // Impossible measurements give corners that are not numbers, without a message, and leave
    // the positioning invalid.
    void calculer_triangulation() override;
    // Never on a support.
    bool PlacerSurSupport() override { return false; }
    // Corners, mast, forestay points, track and deck line in the element's own frame, the track
    // extension when there is one; the four corner anchors when the positioning is valid.
    void BuildMesh() override;

protected:
    // copie: placed by its own position and angles.
    t_tri_genois4(const t_tri_genois4& p_source);
    std::string* RefSupport() const override;
    DesElementKind GetKindCode() const override { return kDesKindTriGenois4; }
    std::string LigneDescription() const override;
    float* ChampReel(int32_t p_indice) const override;
    int32_t* ChampEntier(int32_t p_indice) const override;
    t_indicesTetiere IndicesTetiere() const override;
    std::vector<int32_t> IndicesLongueurs() const override;
    std::string MessageEchec() const override { return std::string(kMessageCalculGenois4); }

private:
    t_vect2 f_origine{0, 0};
    t_vect2 f_MastFoot{0, 0};
    t_vect2 f_MastHead{0, 0};
    t_vect2 f_amureBrute{0, 0};  // tack point on the forestay
    t_vect2 f_DrisseBrute{0, 0}; // highest head point
    t_vect2 f_DrisseNet{0, 0};   // head point after the luff margin
    t_vect2 f_posRav{0, 0};      // front track end
    t_vect2 f_posRap{0, 0};      // aft track end
    t_vect2 f_posClewSurRail{0, 0};
    t_vect2 f_clewDirSurLuff{0, 0};
    t_vect2 f_AmureAvantLuffTapeOffset{0, 0};
    t_vect2 f_DrisseAvantLuffTapeOffset{0, 0};
    t_vect2 f_WaterLineBack{0, 0};
    t_vect2 f_WaterLineFront{0, 0};
    float f_PosEcouteSurRail = 0;
};

} // namespace tv
