// The genoa positioning on tracks (element keyword "GEOGENOA"): places a headsail from what a
// sailmaker measures on a boat with a forestay, a halyard swivel and a genoa sheet track — the
// distances from the tack fitting and from the swivel to both ends of the track, the forestay
// length, the LP, the sheeting height and the part of the luff the sheet aims at. Besides the
// corners it gives the track ends, the traveller on the track, the chainplates and the angles of
// the two sheet lines to the track ends with the leech.
//
// Its 2D construction is the fore-triangle plane, x forward and y up, the forestay's tack fitting
// at the origin and the deck line (tack fitting to the front track end) along x. On a support the
// forestay is turned about the fitting until its extension to the hounds meets the mast.
#pragma once

#include "boat/positioning/tri_voile_avant.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

// The keyword "[GEOGENOA".
inline constexpr DesElementKind kDesKindTriGenois3 = 37;

inline constexpr std::string_view kMessageCalculGenois3 =
    "Genoa(3) geometry calculation error; invalid input.";

class t_ptri_genois3 : public t_pElt {
public:
    // A 7.4 m forestay over a 3.3 to 4.25 m track; named "NewGenoaGeometry".
    t_ptri_genois3();
    t_ptri_genois3(const t_ptri_genois3& p_source) = default;
    t_ptri_genois3& operator=(const t_ptri_genois3&) = delete;

    std::unique_ptr<t_pElt> get_copy() const override;
    // The 19 values of the line: lengths 0 when missing, the three angles in degrees, the support
    // reference upper-cased, the head-angle mode 0, the sheet aim in percent 40, its mode 0 and
    // the hounds distance 0 when missing.
    void DES_InitFromLigneDescription(std::string_view p_ligne) override;
    std::string GetLigneDescription() const;

    float f_longueur_corne = 0.02f;              // Hl: head length
    float f_angle_corne = 0;                     // Ha: head angle
    float f_twist_corne = 0;                     // Ht: head twist
    float f_Amure_RailAvant = 3.3f;              // A1: tack fitting to the front end of the track
    float f_Amure_RailArriere = 4.25f;           // A2: tack fitting to the aft end
    float f_EmerillonDrisse_RailAvant = 7.2f;    // S1: swivel at full hoist to the front end
    float f_EmerillonDrisse_RailArriere = 7.42f; // S2: swivel to the aft end
    float f_longueur_etais = 7.4f;               // E: forestay, tack fitting to swivel
    float f_marge_Amure = 0.1f;                  // Tm: the sail's tack above the fitting
    float f_marge_Drisse = 0.1f;                 // Hm: the sail's head below the swivel
    float f_CapelageToEmerillon = 0;             // Cs: swivel up to the forestay hounds
    float f_hauteur_ecoute = 0.25f;              // hs: the clew above the track line
    float f_Lp = 3.43f;                          // LP: the clew's distance from the forestay
    float f_Amure_BasHaubans = 2.1f;             // Ac: tack fitting aft to the lower shroud chainplates
    float f_AngleTire = 0.4f;                    // k: part of the luff the sheet aims at
    float f_incidence = 0;                       // foot angle: turn about the luff
    std::string f_RefSupport;                    // a support element, upper case; empty: none
    // 1: k measured along the luff between the margins; 0: along the whole forestay.
    int32_t f_angleTireMode = 1;
    // 0: the head angle and twist are given in the other convention and converted once.
    int32_t f_ModeCalculCorne = 1;
};

class t_tri_genois3 : public t_tri_voileAvant {
public:
    // The indexes of the values.
    enum t_indiceGenois3 : int32_t {
        Amure_RailAvant = 1,
        Amure_RailArriere = 2,
        EmerillonDrisse_RailAvant = 3,
        EmerillonDrisse_RailArriere = 4,
        longueur_etais = 5,
        Lp = 6,
        hauteur_ecoute = 7,
        Marge_amure = 8,
        Marge_drisse = 9,
        Amure_BasHaubans = 10,
        Longueur_corne = 11,
        Angle_corne = 12,
        Twist_corne = 13,
        incidence = 14,
        AngleTire = 15,
        angleTireMode = 16, // whole number
        CapelageToEmerillon = 17,
    };

    explicit t_tri_genois3(std::unique_ptr<t_ptri_genois3> p_ptri_genois3);
    t_tri_genois3& operator=(const t_tri_genois3&) = delete;
    ~t_tri_genois3() override;

    std::string_view GetClassName() const override { return "t_tri_genois3"; }
    std::unique_ptr<t_element3D> get_copy() const override;
    t_ptri_genois3& GetpTriGenois3() const;

    // Computed first when stale.
    t_vect2 Getrail_avant();
    t_vect2 Getrail_arriere();
    t_vect2 GetEmerillonDrisse();
    t_vect2 GetAncEtai();
    float GetAngleChRav();
    float GetAngleChRar();
    float GetPosEcouteSurRail();
    // As last computed.
    t_vect2 Getcadenes() const { return f_cadenes; }
    t_vect2 GetposClewSurRail() const { return f_posClewSurRail; }
    t_vect2 GetclewDirSurLuff() const { return f_clewDirSurLuff; }

    // The foot angle from the parameters, placed on the support when the reference names one.
    void ReInitFromParams(bool p_recurse) override;
    // Impossible measurements give corners that are not numbers, without a message; so does a
    // sheeting line parallel to the LP line (the clew then stays at the origin): both leave the
    // positioning invalid.
    void calculer_triangulation() override;
    // On the support its reference names, the forestay turned about its fitting until it reaches
    // the mast at the hounds, then the whole turned by the foot angle about the luff. False
    // without a reference, a support, or its frame.
    bool PlacerSurSupport() override;
    // Corners, forestay, track, sheet lines and the dashed chainplates line (in the scene's frame
    // on a support); the ten anchors when the positioning is valid.
    void BuildMesh() override;

protected:
    // copie: the placement mode of the source too.
    t_tri_genois3(const t_tri_genois3& p_source);
    std::string* RefSupport() const override;
    DesElementKind GetKindCode() const override { return kDesKindTriGenois3; }
    std::string LigneDescription() const override;
    float* ChampReel(int32_t p_indice) const override;
    int32_t* ChampEntier(int32_t p_indice) const override;
    t_indicesTetiere IndicesTetiere() const override;
    std::vector<int32_t> IndicesLongueurs() const override;
    std::string MessageEchec() const override { return std::string(kMessageCalculGenois3); }

private:
    t_vect2 f_rail_avant{0, 0};
    t_vect2 f_rail_arriere{0, 0};
    t_vect2 f_EmerillonDrisse{0, 0};
    t_vect2 f_AncEtai{0, 0};
    t_vect2 f_cadenes{0, 0};
    t_vect2 f_posClewSurRail{0, 0};
    t_vect2 f_clewDirSurLuff{0, 0};
    float f_AnglChRar = 0; // degrees, leech to the sheet line to the aft track end
    float f_AnglChRav = 0; // the same to the front end
    float f_PosEcouteSurRail = 0;
};

} // namespace tv
