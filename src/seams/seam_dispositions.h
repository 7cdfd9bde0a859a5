// The kinds of seams and the records that say how a seam's ends are found again when its zone
// changes shape.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

namespace tv {

// What a seam stands for; one byte, the ordinal is stored.
enum class t_TypeCouture : uint8_t {
    H_Null = 0,          // ordinary seam between two panels
    H_Ris = 1,           // reef line with its eyelets
    H_BandeVisu = 2,     // shape stripe
    H_Fenetre = 3,       // window or logo
    H_Penon = 4,         // telltale line
    H_FullBatten = 5,    // full batten
    H_Batten = 6,        // batten
    H_Slide = 7,         // slide along an edge
    H_CutAwayClew = 8,   // cut-away at the clew
    H_CutAwayTack = 9,   // cut-away at the tack
    H_CutAwayHead = 10,  // cut-away at the head
    H_KosmetikSeam = 11, // cosmetic seam
    H_PrintedText = 12,  // printed text along the seam
    H_RecoveryPatch = 13,
    H_Sangle = 14, // webbing strap
};

inline constexpr int32_t kNbTypesCouture = 15;

// A set of seam kinds.
class t_setTypeCouture {
public:
    constexpr t_setTypeCouture() = default;
    constexpr t_setTypeCouture(std::initializer_list<t_TypeCouture> p_types) {
        for (t_TypeCouture t : p_types)
            Include(t);
    }
    constexpr bool Contains(t_TypeCouture p_type) const { return (f_bits & Bit(p_type)) != 0; }
    constexpr void Include(t_TypeCouture p_type) { f_bits = static_cast<uint16_t>(f_bits | Bit(p_type)); }
    constexpr void Exclude(t_TypeCouture p_type) { f_bits = static_cast<uint16_t>(f_bits & ~Bit(p_type)); }
    constexpr bool IsEmpty() const { return f_bits == 0; }
    friend constexpr bool operator==(const t_setTypeCouture&, const t_setTypeCouture&) = default;

private:
    static constexpr uint16_t Bit(t_TypeCouture p_type) {
        return static_cast<uint16_t>(1u << static_cast<uint8_t>(p_type));
    }
    uint16_t f_bits = 0;
};

// The two batten kinds, which share their settings and their colour.
inline constexpr t_setTypeCouture kTypesLatte{t_TypeCouture::H_FullBatten, t_TypeCouture::H_Batten};
// The three cut-aways, at the clew, the tack and the head.
inline constexpr t_setTypeCouture kTypesCutAway{t_TypeCouture::H_CutAwayClew, t_TypeCouture::H_CutAwayTack,
                                                t_TypeCouture::H_CutAwayHead};

// The kinds of elements whose named points seams refer to (batten, reef, slide).
inline constexpr int32_t kElemRefLatte = 1;
inline constexpr int32_t kElemRefRis = 2;
inline constexpr int32_t kElemRefSlide = 3;

// How each end of a seam is placed on its side of the zone: the position mode and its values,
// the constant angle, the patch construction, the spreader patch and the reference element. Each
// field of end 1 has a twin of end 2, except ContraintesActives and the spreader fields.
struct t_dispoContraintes {
    bool ContraintesActives = false;
    uint8_t modeP1 = 0;
    uint8_t modeP2 = 0;
    bool AngleCstP1 = false;
    bool AngleCstP2 = false;
    float ratioP1 = 0.0f;
    float ratioP2 = 0.0f;
    float longDevToP1 = 0.0f;
    float longDevToP2 = 0.0f;
    float AngleP1 = 0.0f;
    float AngleP2 = 0.0f;
    uint8_t RefAngleP1 = 0;
    uint8_t RefAngleP2 = 0;
    float PatchDefP1Angle1 = 0.0f;
    float PatchDefP2Angle1 = 0.0f;
    float PatchDefP1Distance = 0.0f;
    float PatchDefP2Distance = 0.0f;
    float PatchDefP1Angle2 = 0.0f;
    float PatchDefP2Angle2 = 0.0f;
    int8_t SpreaderPatchDefSpreaderID = 0;
    float SpreaderPatchDefFrontOffsetRelative = 0.0f;
    float SpreaderPatchDefLowerSideAngle = 0.0f;
    std::string VariablePosP1;
    std::string VariablePosP2;
    int8_t P1_idTypeElemRef = 0;
    int16_t P1_idElemRef = 0;
    int8_t P1_idElemRefInterne = 0;
    int8_t P2_idTypeElemRef = 0;
    int16_t P2_idElemRef = 0;
    int8_t P2_idElemRefInterne = 0;

    friend bool operator==(const t_dispoContraintes&, const t_dispoContraintes&) = default;
};

// The tangent constraint at one end of a Bezier seam.
struct t_dispoContraintesTgteBezier {
    bool Active = false;
    int32_t idPolySupport = 0;
    float posPolySupportPercentLDev = 0.0f;
    float ratio = 0.0f;

    friend bool operator==(const t_dispoContraintesTgteBezier&,
                           const t_dispoContraintesTgteBezier&) = default;
};

// The dispositions seams start from: active, both ends in mode 0 at half their side, no
// constant angle, no patch, no spreader (-1, front offset 0.5), no reference element (-1).
// p_actives false gives what the seams of a dart plan's zones get.
inline t_dispoContraintes MakeDispoContraintesDefaut(bool p_actives) {
    t_dispoContraintes d;
    d.ContraintesActives = p_actives;
    d.ratioP1 = 0.5f;
    d.ratioP2 = 0.5f;
    d.SpreaderPatchDefSpreaderID = -1;
    d.SpreaderPatchDefFrontOffsetRelative = 0.5f;
    d.P1_idTypeElemRef = -1;
    d.P1_idElemRef = -1;
    d.P1_idElemRefInterne = -1;
    d.P2_idTypeElemRef = -1;
    d.P2_idElemRef = -1;
    d.P2_idElemRefInterne = -1;
    return d;
}

inline const t_dispoContraintes kDispoContraintesDefaut = MakeDispoContraintesDefaut(true);
inline const t_dispoContraintes kDispoContraintesDefautInactives = MakeDispoContraintesDefaut(false);

// ---- position modes -------------------------------------------------------------------------
// An end lies on its side, the stretch of outline between two corners, of developed length L.
// Its position mode says how its developed distance from the side's start corner is found: from
// the start (offset from start + a distance) or from the end (L - offset from end - a distance),
// the distance being its ratio times a reference length (L itself, or one of the sail's edge
// lengths) or, in modes 1 and 2, its developed distance. The offsets are those of the end's
// reference element on the side, 0 without one.

// The modes, by their codes.
inline constexpr uint8_t kModePatchCoin = 4; // placed by the corner-patch construction
inline constexpr uint8_t kModeDernierValide = 24;
// A length: a side or a reference length below this gives no ratio.
inline constexpr float kLongueurRefMin = 1e-12f;

// The sail's reference length that a mode measures its ratio against.
enum class ModeReferenceLength : uint8_t {
    Cote,          // the side's own length
    CordeChuteFwd, // clew to forward head point
    CordeChuteAft, // clew to aft head point
    CordeGuindant, // tack to forward head point
    CordeBordure,  // tack to clew
    CordeTetiere,  // forward to aft head point
    ChuteDev,      // developed leech
    GuindantDev,   // developed luff
    BordureDev,    // developed foot
    TetiereDev,    // developed head
};

ModeReferenceLength reference_length_of_mode(uint8_t p_mode);
// Modes measured from the side's end corner.
bool mode_measured_from_end(uint8_t p_mode);
// The distance from the side's start corner at which the mode puts the end. Mode 4 (whose patch
// construction replaces the end afterwards) measures like mode 0 and codes above 24 give 0, so
// that every caller has a provisional place.
float seam_end_distance(uint8_t p_mode, float p_longueurCote, float p_posFromDeb, float p_posFromFin,
                        float p_ratio, float p_longDevTo, float p_longueurRef);
// The inverse: the distance measured from the mode's corner (p_position - p_posFromDeb from the
// start, p_longueurCote - p_position - p_posFromFin from the end).
float seam_end_measured_distance(uint8_t p_mode, float p_longueurCote, float p_position, float p_posFromDeb,
                                 float p_posFromFin);
// The ratio of an end at p_position: its measured distance over the mode's reference length
// (the side's length for modes 0 to 4, 21, 22 and codes above 24). False, pv_ratio untouched,
// when that length is below 1e-12: there is no ratio to store.
bool seam_end_ratio(uint8_t p_mode, float p_longueurCote, float p_position, float p_posFromDeb,
                    float p_posFromFin, float p_longueurRef, float& pv_ratio);

} // namespace tv
