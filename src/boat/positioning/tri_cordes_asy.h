// The chord positioning of an asymmetric sail (element keyword "GEOCHORDASY"): its three chords
// are those of the attachment triangle — tack fitting, halyard point and sheet point — and the
// sail lies inside it, the tack above the fitting, the head below the halyard point and the clew
// found from the sheet point. On a support it stands as a mainsail, a genoa or an asymmetric sail.
//
// Its 2D construction has x forward and y up: the tack fitting at the origin, the sheet point on
// the negative x axis.
#pragma once

#include "boat/positioning/tri_voile_avant.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

// The keyword "[GEOCHORDASY".
inline constexpr DesElementKind kDesKindTriCordesAsy = 76;

class t_ptri_cordesAsy : public t_pElt {
public:
    // Chords 10, 9.5 and 3.4 as a genoa; named "NewAsyChordGeometry".
    t_ptri_cordesAsy();
    t_ptri_cordesAsy(const t_ptri_cordesAsy& p_source) = default;
    t_ptri_cordesAsy& operator=(const t_ptri_cordesAsy&) = delete;

    std::unique_ptr<t_pElt> get_copy() const override;
    // The 15 values of the line; the four angles in degrees, the two texts upper-cased, the mode
    // 0 when missing.
    void DES_InitFromLigneDescription(std::string_view p_ligne) override;
    std::string GetLigneDescription() const;

    float f_longueur_corne = 0.01f; // Hl: head length
    float f_angle_corne = 0;        // Ha: head angle, in the convention of the mode
    float f_twist_corne = 0;        // Ht: head twist
    float f_Gu = 10.0f;             // tack fitting to halyard point
    float f_Ch = 9.5f;              // halyard point to sheet point
    float f_Bo = 3.4f;              // tack fitting to sheet point
    float f_marge_Amure = 0;        // Tm: the sail's tack above the fitting along the luff
    float f_marge_Drisse = 0;       // Hm: the sail's head below the halyard point
    float f_marge_Ecoute = 0;       // Cm: the clew from the sheet point towards the luff
    float f_dirEcoute = 0;          // Cd: the sheet aims at Cd times the luff from the sail's tack
    float f_twistEcoute = 0;        // Ct: clew twist about the luff
    float f_incidence = 0;          // foot angle about the luff
    std::string f_RefSupport;
    std::string f_RefTypeVoile = "GENOA"; // containing "MAINSAIL", "GENOA" or "ASY" on a support
    // 0: the head angle and twist are given in the other convention and converted once.
    int32_t f_ModeCalculCorne = 1;
};

class t_tri_CordesAsy : public t_tri_voileAvant {
public:
    // The indexes of the values.
    enum t_indiceCordeAsy : int32_t {
        CordeGu = 1,
        CordeCh = 2,
        CordeBo = 3,
        Longueur_corne = 4,
        Angle_corne = 5,
        Twist_corne = 6,
        Incidence = 7,
        MargeAmure = 8,
        MargeDrisse = 9,
        MargeEcoute = 10,
        DirEcoute = 11,
        TwistEcoute = 12,
    };

    explicit t_tri_CordesAsy(std::unique_ptr<t_ptri_cordesAsy> p_ptri_cordesAsy);
    t_tri_CordesAsy& operator=(const t_tri_CordesAsy&) = delete;
    ~t_tri_CordesAsy() override;

    std::string_view GetClassName() const override { return "t_tri_CordesAsy"; }
    std::unique_ptr<t_element3D> get_copy() const override;
    t_ptri_cordesAsy& GetpTriCordesAsy() const;

    void ReInitFromParams(bool p_recurse) override;
    // Heron on the chords; impossible chords give corners that are not numbers, without a message,
    // and leave the positioning invalid.
    void calculer_triangulation() override;
    // On the support its reference names: a sail type containing "MAINSAIL" at the boom along the
    // aft face; else one containing "GENOA" or "ASY" with its luff chord reaching the front face;
    // any other type keeps its own placement. False without a reference, a support or its frame.
    bool PlacerSurSupport() override;
    // The sail outline and the three attachment lines (in the scene's frame on a support); the
    // four corner anchors when the positioning is valid.
    void BuildMesh() override;

protected:
    // copie: the placement mode of the source too.
    t_tri_CordesAsy(const t_tri_CordesAsy& p_source);
    std::string* RefSupport() const override;
    DesElementKind GetKindCode() const override { return kDesKindTriCordesAsy; }
    std::string LigneDescription() const override;
    float* ChampReel(int32_t p_indice) const override;
    t_indicesTetiere IndicesTetiere() const override;
    std::vector<int32_t> IndicesLongueurs() const override;
    std::string MessageEchec() const override;
};

} // namespace tv
