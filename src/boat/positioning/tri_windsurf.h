// The windsurf positioning (element keyword "TRIWINDSURF"): places a windsurf sail on its mast
// chord, the tack at the mast foot, the head on the chord at its length, the clew by its distance
// aft of the chord and its height along it, and the wishbone point where that height meets the
// chord. It is always placed by its own position and angles.
//
// Its frame: x forward, y up along the mast chord, the mast foot at the origin.
#pragma once

#include "boat/positioning/triangulation.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tv {

// The keyword "[TRIWINDSURF".
inline constexpr DesElementKind kDesKindTriWindsurf = 83;

class t_ptri_windsurf : public t_pElt {
public:
    // A 4.55 chord, the clew 1.75 aft at 1.5 up, a head of 0.7 at -16 degrees twisted by 20;
    // named "NewWindsurfGeometry".
    t_ptri_windsurf();
    t_ptri_windsurf(const t_ptri_windsurf& p_source) = default;
    t_ptri_windsurf& operator=(const t_ptri_windsurf&) = delete;

    std::unique_ptr<t_pElt> get_copy() const override;
    // The 8 values of the line; the three angles in degrees, the mode 0 when missing.
    void DES_InitFromLigneDescription(std::string_view p_ligne) override;
    std::string GetLigneDescription() const;

    float f_longueur_corne = 0.7f;        // Hl: head length
    float f_angle_corne = -0.279253f;     // Ha: head angle
    float f_twist_corne = 0.349066f;      // Ht: head twist
    float f_MastChordLength = 4.55f;      // from the mast foot to the head
    float f_ClewToMastChord = 1.75f;      // the clew aft of the chord
    float f_ClewHeightOnMastChord = 1.5f; // the clew's (and the wishbone's) height along the chord
    // Foot angle: read, written and taken as the element's foot angle at construction, but no
    // computation swings the sail by it.
    float f_incidence = 0;
    // 0: the head angle and twist are given in the other convention and converted once.
    int32_t f_ModeCalculCorne = 1;
};

class t_tri_windsurf : public t_triangulation {
public:
    // The indexes of the values.
    enum t_indiceWindsurf : int32_t {
        Longueur_corne = 1,
        Angle_corne = 2,
        Twist_corne = 3,
        MastChordLength = 4,
        ClewToMastChord = 5,
        ClewHeightOnMastChord = 6,
        incidence = 7,
    };

    explicit t_tri_windsurf(std::unique_ptr<t_ptri_windsurf> p_ptri);
    t_tri_windsurf& operator=(const t_tri_windsurf&) = delete;
    ~t_tri_windsurf() override;

    std::string_view GetClassName() const override { return "t_tri_windsurf"; }
    std::unique_ptr<t_element3D> get_copy() const override;
    t_ptri_windsurf& GetpTriWindsurf() const;

    // The values by index (t_indiceWindsurf); 0 for any other index.
    float GetParam(int32_t p_indice) const;
    // Stores the value at a known index, then the corners become stale (whatever the index).
    void SetParam(int32_t p_indice, float p_valeur);

    // The wishbone point of the last computation.
    t_vect3 GetWishPt() const { return f_WishPt; }

    void ReInitFromParams(bool p_recurse) override;
    void calculer_triangulation() override;
    // Never on a support: local placement, false.
    bool PlacerSurSupport() override;
    // The head angle (not the twist), from degrees.
    void UpdateAngleTetiere(float p_AngleTetiereDegre) override;
    void GetInfosTetieres(float& pv_longueurCorne, float& pv_angleCorne, float& pv_twistCorne) override;

    // Corner ticks and the lines from the wishbone point to the three corners, in the element's
    // frame; the five anchors when the positioning is valid.
    void BuildMesh() override;

protected:
    // copie: local placement.
    t_tri_windsurf(const t_tri_windsurf& p_source);
    DesElementKind GetKindCode() const override { return kDesKindTriWindsurf; }
    std::string LigneDescription() const override;
    void ScaleParametres(float p_facteur) override;

private:
    t_vect3 f_WishPt{0, 0, 0};
};

} // namespace tv
