// The genoa positioning from measured distances (element keyword "GEOGENOA5"): places a headsail
// in space from a numbered list of tape measurements taken on the boat (c1 to c25): the halyard's
// maximum hoist, the distances from that point and from the forestay to the chainplates and to
// both ends of the genoa track, the off-centre distances of those fittings, the sheer heights, then
// the sail's own settings (luff reduction, car position on the track, vertical and lateral sheeting
// direction, clew height).
//
// Its points are in space: x forward, y up, z to the side of the chainplates and tracks, the
// origin on the reference level of the sheer heights. It never stands on a support, names no other
// element, and has no foot-angle value of its own.
#pragma once

#include "boat/positioning/tri_voile_avant.h"

#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

// The keyword "[GEOGENOA5".
inline constexpr DesElementKind kDesKindTriGenois5 = 71;

inline constexpr std::string_view kMessageCalculGenois5 =
    "Genoa(5) geometry calculation error; invalid input.";

class t_ptri_genois5 : public t_pElt {
public:
    // A 9.2 m hoist on a 3.7 m foredeck; named "NewGenoaGeometry".
    t_ptri_genois5();
    t_ptri_genois5(const t_ptri_genois5& p_source) = default;
    t_ptri_genois5& operator=(const t_ptri_genois5&) = delete;

    std::unique_ptr<t_pElt> get_copy() const override;
    // The 30 values of the line: any missing number or mode 0, the luff reduction and the
    // vertical sheeting in percent, the lateral sheeting and the head angles in degrees.
    void DES_InitFromLigneDescription(std::string_view p_ligne) override;
    std::string GetLigneDescription() const;

    float f_longueur_corne = 0.02f; // Hl: head length
    float f_angle_corne = 0;        // Ha: head angle
    float f_twist_corne = 0;        // Ht: head twist
    // The sail tack to the halyard at full hoist (the tack lies c17 up the forestay).
    float c1_MaxHoist = 9.2f;
    float c2_MaxHoistToFrontGenoaTrack = 9.0f;
    float c3_MaxHoistToAftGenoaTrack = 9.2f;
    float c4_MaxHoistToChainplatesAtDeckLevel = 8.95f;
    // Spreader distances: kept and written, they place nothing.
    float c5_Spreader1ToChainplatesAtDeckLevel = 2.0f;
    float c6_Spreader2ToChainplatesAtDeckLevel = 4.0f;
    float c7_Spreader3ToChainplatesAtDeckLevel = 6.0f;
    float c8_Spreader4ToChainplatesAtDeckLevel = 0;
    float c9_ForedeckLength = 3.0f;                  // forestay foot to mast foot
    float c10_ForestayToChainplates = 3.7f;          // forestay foot to the chainplates
    float c11_ForestayToFrontGenoaTrack = 4.0f;      // forestay foot to the front track end
    float c12_ForestayToAftGenoaTrack = 5.0f;        // forestay foot to the aft track end
    float c13_ForestayToBackstayAtDeckLevel = 10.0f; // horizontally
    float c14_ChainplatesOffCenterLine = 0.9f;
    float c15_FrontGenoaTrackOffCenterLine = 0.93f;
    float c16_AftGenoaTrackOffCenterLine = 0.93f;
    float c17_TackOffset = 0.3f;          // the sail tack up the forestay from its foot
    float c18_ClewHeightAboveDeck = 0.1f; // across the track, in its vertical plane
    float c19_SheerAtBow = 0.7f;          // height of the forestay foot
    float c20_SheerAtMast = 0.6f;         // height of the chainplates
    float c21_SheerAtAftTrack = 0.6f;     // height of the backstay base
    float c22_LuffReduc = 0.015f;         // part of the tack to maximum hoist distance
    float c23_TrackPos = 0.1f;            // the car from the front end of the track
    float c24_SheetDirVert = 0.4f;        // part of the luff the sheet aims at
    // The sheet's turn about the vertical through the car, 15 degrees.
    float c25_SheetDirLat = static_cast<float>(15 * std::numbers::pi / 180);
    float f_LuffTapeOffset = 0; // the luff towards the clew, in the sail's plane
    // 0: the head angle and twist are given in the other measured convention, converted once.
    int32_t f_ModeCalculCorne = 1;
};

class t_tri_genois5 : public t_tri_voileAvant {
public:
    // The indexes of the values: c1 to c25 at their own number.
    enum t_indiceGenois5 : int32_t {
        c1_MaxHoist = 1,
        c2_MaxHoistToFrontGenoaTrack,
        c3_MaxHoistToAftGenoaTrack,
        c4_MaxHoistToChainplatesAtDeckLevel,
        c5_Spreader1ToChainplatesAtDeckLevel,
        c6_Spreader2ToChainplatesAtDeckLevel,
        c7_Spreader3ToChainplatesAtDeckLevel,
        c8_Spreader4ToChainplatesAtDeckLevel,
        c9_ForedeckLength,
        c10_ForestayToChainplates,
        c11_ForestayToFrontGenoaTrack,
        c12_ForestayToAftGenoaTrack,
        c13_ForestayToBackstayAtDeckLevel,
        c14_ChainplatesOffCenterLine,
        c15_FrontGenoaTrackOffCenterLine,
        c16_AftGenoaTrackOffCenterLine,
        c17_TackOffset,
        c18_ClewHeightAboveDeck,
        c19_SheerAtBow,
        c20_SheerAtMast,
        c21_SheerAtAftTrack,
        c22_LuffReduc,
        c23_TrackPos,
        c24_SheetDirVert,
        c25_SheetDirLat,
        Longueur_corne = 26,
        Angle_corne = 27,
        Twist_corne = 28,
        LuffTapeOffset = 29,
    };

    explicit t_tri_genois5(std::unique_ptr<t_ptri_genois5> p_ptri_genois5);
    t_tri_genois5& operator=(const t_tri_genois5&) = delete;
    ~t_tri_genois5() override;

    std::string_view GetClassName() const override { return "t_tri_genois5"; }
    std::unique_ptr<t_element3D> get_copy() const override;
    t_ptri_genois5& GetpTriGenois5() const;

    // Impossible measurements give corners that are not numbers, without a message, and leave
    // the positioning invalid.
    void calculer_triangulation() override;
    // Never on a support.
    bool PlacerSurSupport() override { return false; }
    // The foot angle only turns the next placement: no value holds it, nothing becomes stale and
    // it is not written.
    void UpdateAngleBordure(float p_AngleBordureDegre) override;
    // This kind names no element and lists no internal reference.
    void GetRefElementDependants(TStringList& pv_noms, bool p_recurse, bool p_seulementSiVisible,
                                 TStringList* pv_nomsElementsCorrespondants) override;
    void GetRefInterneElementDependants(TStringList& pv_noms, bool p_recurse,
                                        bool p_seulementSiVisible) override;
    void SetNomRefElementDependant(int32_t p_indice, const std::string& p_nouveauNom) override;
    // Corners, forestay, mast foot, track, chainplates, backstay base and the deck line in the
    // element's own frame; the four corner anchors when the positioning is valid.
    void BuildMesh() override;

protected:
    // copie: placed by its own position and angles.
    t_tri_genois5(const t_tri_genois5& p_source);
    DesElementKind GetKindCode() const override { return kDesKindTriGenois5; }
    std::string LigneDescription() const override;
    float* ChampReel(int32_t p_indice) const override;
    t_indicesTetiere IndicesTetiere() const override;
    std::vector<int32_t> IndicesLongueurs() const override;
    std::string MessageEchec() const override { return std::string(kMessageCalculGenois5); }

private:
    t_vect3 f_origine{0, 0, 0};
    t_vect3 f_TrackPos{0, 0, 0}; // the car
    t_vect3 f_BackStayBase{0, 0, 0};
    t_vect3 f_MastFoot{0, 0, 0};
    t_vect3 f_FrontGenoaTrack{0, 0, 0};
    t_vect3 f_AftGenoaTrack{0, 0, 0};
    t_vect3 f_MaxHoistPos{0, 0, 0}; // the halyard at full hoist
    t_vect3 f_ChainPlates{0, 0, 0};
    t_vect3 f_BottomForestay{0, 0, 0};
    t_vect3 f_AmureAvantLuffTapeOffset{0, 0, 0};
    t_vect3 f_DrisseAvantLuffTapeOffset{0, 0, 0};
};

} // namespace tv
