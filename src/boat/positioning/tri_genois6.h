// The genoa positioning with furling gear and spreaders (element keyword "GEOGENOA6"): from a
// measurement sheet of the boat — every fitting located by its distances to the stem, to the
// halyard at maximum hoist and to the centre line — it rebuilds in space the forestay with an
// optional furling gear, the mast section at deck, two genoa tracks, the lower and cap shroud
// chainplates with up to four spreaders, an inhauler and two outboard leads, then places the sail
// on the forestay between its margins and finds the clew either at a given sheet length from the
// lead or at a given LP.
//
// Points are in space: x forward, y up, z to the side; the stem is the origin while the fittings
// are found, then the whole rig is turned and raised to match the sheer heights. It never stands on
// a support, names no other element, and has no foot-angle value of its own.
#pragma once

#include "boat/positioning/tri_voile_avant.h"

#include <array>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

// The keyword "[GEOGENOA6".
inline constexpr DesElementKind kDesKindTriGenois6 = 84;

inline constexpr std::string_view kMessageCalculGenois6 =
    "Genoa(6) geometry calculation error; invalid input.";

class t_ptri_genois6 : public t_pElt {
public:
    // A 9.7 m forestay over a 3.1 m foredeck, two spreaders; named "NewGenoaGeometry".
    t_ptri_genois6();
    t_ptri_genois6(const t_ptri_genois6& p_source) = default;
    t_ptri_genois6& operator=(const t_ptri_genois6&) = delete;

    // A copy of the base parameters and of every field.
    std::unique_ptr<t_pElt> get_copy() const override;
    // The 69 values of the line: any missing number or whole number 0 (so a short line sheets
    // through the first outboard lead), the luff reduction and the vertical sheeting in percent,
    // the angles in degrees; the LP goes to both LP fields.
    void DES_InitFromLigneDescription(std::string_view p_ligne) override;
    std::string GetLigneDescription() const;

    float f_longueur_corne = 0.05f; // Hl: head length
    float f_angle_corne = 0;        // Ha: head angle
    float f_twist_corne = 0;        // Ht: head twist
    // M is the halyard at maximum hoist.
    float c_MaxHoistToDeckMastInterFwd = 8.9f; // to the front of the mast at deck
    float c_MaxHoistToTackPin = 9.6f;          // kept and written; places nothing
    float c_MaxHoistToFurlingShackle = 9.3f;   // down to the furling shackle
    float c_MaxHoistToStem = 9.7f;
    float c_MaxLuffTopShackleToBottomShackle = 8.8f;
    float c_StemToDeckMastInterFwd = 3.1f;
    float c_StemToTackPinOrBottomShackle = 0.05f; // along the forestay
    // Fittings by their distances to the stem, to M and to the centre line.
    float c_DeckMidPtOnSheerLineToStem = 1.6f;
    float c_DeckMidPtOnSheerLineToMaxHoist = 9.4f;
    float c_DeckMidPtOnSheerLineToCenterLine = 1.0f;
    float c_Track1FrontToStem = 2.8f;
    float c_Track1FrontToMaxHoist = 9.2f;
    float c_Track1FrontToCenterLine = 1.05f;
    float c_Track1BackToStem = 4.3f;
    float c_Track1BackToMaxHoist = 9.15f;
    float c_Track1BackToCenterLine = 1.1f;
    float c_Track2FrontToStem = 4.0f;
    float c_Track2FrontToMaxHoist = 9.1f;
    float c_Track2FrontToCenterLine = 1.2f;
    float c_Track2BackToStem = 6.0f;
    float c_Track2BackToMaxHoist = 9.3f;
    float c_Track2BackToCenterLine = 1.2f;
    float c_FwdLowerShroudToStem = 3.1f;
    float c_FwdLowerShroudToMaxHoist = 9.25f;
    float c_FwdLowerShroudToCenterLine = 1.0f;
    float c_AftLowerShroudToStem = 3.9f;
    float c_AftLowerShroudToMaxHoist = 9.2f;
    float c_AftLowerShroudToCenterLine = 1.0f;
    float c_CapShroudToStem = 3.6f;
    float c_CapShroudToMaxHoist = 9.1f;
    float c_CapShroudToCenterLine = 1.2f;
    float c_InHaulerToStem = 3.4f;
    float c_InHaulerToMaxHoist = 8.9f;
    float c_InHaulerToCenterLine = 0.6f;
    float c_OutBoardLead1ToStem = 3.6f;
    float c_OutBoardLead1ToMaxHoist = 8.6f;
    float c_OutBoardLead1ToCenterLine = 1.3f;
    float c_OutBoardLead2ToStem = 3.6f;
    float c_OutBoardLead2ToMaxHoist = 8.6f;
    float c_OutBoardLead2ToCenterLine = 1.5f;
    float c_MastSectionWidth = 0.2f; // fore and aft
    float c_SheerAtStem = 1.0f;
    float c_SheerAtCapShroud = 1.0f;
    int32_t c_nbSpreaders = 2; // pairs, 0 to 4
    // Each spreader tip to the tack pin, and the halyard length the tip takes off the distance from
    // M to the tack pin.
    float c_Spreader1TipToTackPin = 0;
    float c_Spreader2TipToTackpin = 0;
    float c_Spreader3TipToTackpin = 0;
    float c_Spreader4TipToTackpin = 0;
    float c_Spreader1UnhookDownToTackPin = 0;
    float c_Spreader2UnhookDownToTackPin = 0;
    float c_Spreader3UnhookDownToTackPin = 0;
    float c_Spreader4UnhookDownToTackPin = 0;
    int32_t c_idTrackUsed = 0;         // 1: the second track; any other value the first
    int32_t c_idOutBoardLeadUsed = -1; // 0, 1: through that outboard lead; other: from the car
    float c_LuffReduc = 0.015f;        // part of the luff
    float c_SheetDirVert = 0.42f;      // part of the luff the sheet aims at
    float c_SheetDirLat = static_cast<float>(15 * std::numbers::pi / 180); // about the lead's vertical
    float c_TrackPosFromFront = 0.9f;                                      // the car on the used track
    float c_SheetLength = 0.3f;                                            // lead to clew
    float c_2DLP = 2.7f;         // copy of the LP as read; kept only
    float c_LP = 2.7f;           // the clew's distance from the forestay line
    float c_2DClewHeight = 0.3f; // the clew above the track, LP mode
    int32_t c_ClewMode = 0;      // 1: LP mode; other: sheet-length mode
    int32_t c_modeFurling = 0;   // 1: the luff runs between the furling shackles
    float c_HeadMargin = 0;
    float c_TackMargin = 0;
    // Head-point convention, handed unchanged to the head-point construction.
    int32_t f_ModeCalculCorne = 1;
};

class t_tri_genois6 : public t_tri_voileAvant {
public:
    // The indexes of the values.
    enum t_indiceGenois6 : int32_t {
        longueur_corne = 1,
        angle_corne,
        twist_corne,
        MaxHoistToDeckMastInterFwd,
        MaxHoistToTackPin,
        MaxHoistToFurlingShackle,
        MaxHoistToStem,
        MaxLuffTopShackleToBottomShackle,
        StemToDeckMastInterFwd,
        StemToTackPinOrBottomShackle,
        DeckMidPtOnSheerLineToStem,
        DeckMidPtOnSheerLineToMaxHoist,
        DeckMidPtOnSheerLineToCenterLine,
        Track1FrontToStem,
        Track1FrontToMaxHoist,
        Track1FrontToCenterLine,
        Track1BackToStem,
        Track1BackToMaxHoist,
        Track1BackToCenterLine,
        Track2FrontToStem,
        Track2FrontToMaxHoist,
        Track2FrontToCenterLine,
        Track2BackToStem,
        Track2BackToMaxHoist,
        Track2BackToCenterLine,
        FwdLowerShroudToStem,
        FwdLowerShroudToMaxHoist,
        FwdLowerShroudToCenterLine,
        AftLowerShroudToStem,
        AftLowerShroudToMaxHoist,
        AftLowerShroudToCenterLine,
        CapShroudToStem,
        CapShroudToMaxHoist,
        CapShroudToCenterLine,
        InHaulerToStem,
        InHaulerToMaxHoist,
        InHaulerToCenterLine,
        OutBoardLead1ToStem,
        OutBoardLead1ToMaxHoist,
        OutBoardLead1ToCenterLine,
        OutBoardLead2ToStem,
        OutBoardLead2ToMaxHoist,
        OutBoardLead2ToCenterLine,
        MastSectionWidth,
        SheerAtStem,
        SheerAtCapShroud,
        nbSpreaders = 47,        // whole number
        idTrackUsed = 48,        // whole number
        idOutBoardLeadUsed = 49, // whole number
        LuffReduc = 50,
        TrackPosFromFront = 51,
        SheetDirVert = 52,
        SheetDirLat = 53,
        SheetLength = 54,
        modeFurling = 55, // whole number
        HeadMargin = 56,
        TackMargin = 57,
        ClewMode = 58, // whole number
        LP = 59,
        ClewHeight = 60,
        Spreader1TipToTackPin = 61,
        Spreader2TipToTackpin,
        Spreader3TipToTackpin,
        Spreader4TipToTackpin,
        Spreader1UnhookDownToTackPin = 65,
        Spreader2UnhookDownToTackPin,
        Spreader3UnhookDownToTackPin,
        Spreader4UnhookDownToTackPin,
    };

    explicit t_tri_genois6(std::unique_ptr<t_ptri_genois6> p_ptri_genois6);
    t_tri_genois6& operator=(const t_tri_genois6&) = delete;
    ~t_tri_genois6() override;

    std::string_view GetClassName() const override { return "t_tri_genois6"; }
    std::unique_ptr<t_element3D> get_copy() const override;
    t_ptri_genois6& GetpTriGenois6() const;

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
    // Corners, forestay and furling gear, mast section, shrouds over the spreaders, tracks, sheet
    // and deck marks in the element's own frame; the corner, forestay and spreader anchors when
    // the positioning is valid.
    void BuildMesh() override;

    // As last computed (after the sheer adjustment).
    t_vect3 GetPtStem() const { return f_PtStem; }
    t_vect3 GetPtMaxHoist() const { return f_PtMaxHoist; }
    t_vect3 GetPtCapShroudCp() const { return f_ptCapShroudCp; }
    t_vect3 GetPtCarPos() const { return f_ptCarPos; }
    t_vect3 GetPtSpreaderBase(int32_t p_numero) const;
    t_vect3 GetPtSpreaderTip(int32_t p_numero) const;
    // The data of the last LP search: the raised front end, the track direction, stem and M.
    t_vect3 GetDichoPtFrontTrackDecClewHeight() const { return f_Dicho_PtFrontTrackDecClewHeight; }

protected:
    // copie: placed by its own position and angles.
    t_tri_genois6(const t_tri_genois6& p_source);
    DesElementKind GetKindCode() const override { return kDesKindTriGenois6; }
    std::string LigneDescription() const override;
    float* ChampReel(int32_t p_indice) const override;
    int32_t* ChampEntier(int32_t p_indice) const override;
    t_indicesTetiere IndicesTetiere() const override;
    std::vector<int32_t> IndicesLongueurs() const override;
    // The listed lengths, and the LP copy that no index reaches.
    void ScaleParametres(float p_facteur) override;
    std::string MessageEchec() const override { return std::string(kMessageCalculGenois6); }

private:
    // The point of each spreader base and tip, spreader 1 first.
    std::array<t_vect3*, 4> Bases();
    std::array<t_vect3*, 4> Tips();
    // Places the spreaders from the mast centre at deck, the mast direction, the cap shroud's foot
    // on the mast line and its offset from it.
    void PlacerBarres(t_vect3 p_centreMat, t_vect3 p_directionMat, t_vect3 p_piedCapelage,
                      t_vect3 p_decalage);

    t_vect3 f_PtStem{0, 0, 0};
    t_vect3 f_PtDeckMastInterFwd{0, 0, 0}; // front of the mast at deck
    t_vect3 f_PtMaxHoist{0, 0, 0};         // M
    t_vect3 f_PtBottomFurlingShackle{0, 0, 0};
    t_vect3 f_PtBottomShackle{0, 0, 0};
    t_vect3 f_PtTackPinOrBottomShackleCheck{0, 0, 0}; // the luff's bottom found from its top
    t_vect3 f_PtTopFurlingShackle{0, 0, 0};
    t_vect3 f_PtDeckMid{0, 0, 0};
    t_vect3 f_ptTrack1Front{0, 0, 0};
    t_vect3 f_ptTrack1Back{0, 0, 0};
    t_vect3 f_ptTrack2Front{0, 0, 0};
    t_vect3 f_ptTrack2Back{0, 0, 0};
    t_vect3 f_ptFwdLowerShroudCp{0, 0, 0};
    t_vect3 f_ptAftLowerShroudCp{0, 0, 0};
    t_vect3 f_ptCapShroudCp{0, 0, 0};
    t_vect3 f_ptInHauler{0, 0, 0};
    t_vect3 f_ptOutBoardLead1{0, 0, 0};
    t_vect3 f_ptOutBoardLead2{0, 0, 0};
    t_vect3 f_ptCarPos{0, 0, 0};
    t_vect3 f_PtDeckMastInterAft{0, 0, 0};
    t_vect3 f_PtTopMastAft{0, 0, 0};
    t_vect3 f_ptSpreaderBase1{0, 0, 0};
    t_vect3 f_ptSpreaderBase2{0, 0, 0};
    t_vect3 f_ptSpreaderBase3{0, 0, 0};
    t_vect3 f_ptSpreaderBase4{0, 0, 0};
    t_vect3 f_ptSpreaderTip1{0, 0, 0};
    t_vect3 f_ptSpreaderTip2{0, 0, 0};
    t_vect3 f_ptSpreaderTip3{0, 0, 0};
    t_vect3 f_ptSpreaderTip4{0, 0, 0};
    bool f_ptFwdLowerShroudCpOk = false;
    bool f_ptAftLowerShroudCpOk = false;
    bool f_PtDeckMidOk = false;
    t_vect3 f_Dicho_PtFrontTrackDecClewHeight{0, 0, 0};
    t_vect3 f_Dicho_vecTrackNorme{0, 0, 0};
    t_vect3 f_Dicho_PtStem{0, 0, 0};
    t_vect3 f_Dicho_PtMaxHoist{0, 0, 0};
};

} // namespace tv
