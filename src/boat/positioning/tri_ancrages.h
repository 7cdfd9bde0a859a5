// The attachment positioning (element keyword "GEOATTACH"): places a sail between named attachment
// points that other rig elements publish — the tack, head and clew attachments, and optionally a
// gaff attachment, each an element name and the name of one of its anchors. From them, margins,
// forestay angles, a luff slides offset and a sheeting direction it computes the sail's corners
// and takes its placement from them, a frame at the clew.
//
// The free operations below are shared with the asymmetric positionings and the genoa
// measurement sheet.
#pragma once

#include "boat/positioning/triangulation.h"
#include "foundation/types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tv {

// The keyword "[GEOATTACH".
inline constexpr DesElementKind kDesKindTriAncrages = 40;

inline constexpr std::string_view kMessageCalculAncrages =
    "Anchorage geometry calculation error; invalid input.";

class t_ptri_ancrages : public t_pElt {
public:
    // No attachments, a head of 0.01, the sheet aiming at the middle of the luff; named
    // "NewAnchorageGeometry".
    t_ptri_ancrages();
    t_ptri_ancrages(const t_ptri_ancrages& p_source) = default;
    t_ptri_ancrages& operator=(const t_ptri_ancrages&) = delete;

    std::unique_ptr<t_pElt> get_copy() const override;
    // The values of the line: names upper-cased (the elements' names and the gaff's anchor
    // trimmed too), the angles in degrees, a missing slides mode 1, any other missing number 0.
    void DES_InitFromLigneDescription(std::string_view p_ligne) override;
    // Values separated by ", ", but "," after the clew element and after Hl, Ha and Ht.
    std::string GetLigneDescription() const;
    bool AvecCorne() const { return !f_RefCo.empty(); }

    std::string f_RefEc; // elements carrying the clew, head, tack and gaff attachments
    std::string f_RefDr;
    std::string f_RefAm;
    std::string f_RefCo;
    std::string f_RefInterneEc; // the anchors within them
    std::string f_RefInterneDr;
    std::string f_RefInterneAm;
    std::string f_RefInterneCo;
    float f_longueur_corne = 0.01f; // Hl
    float f_angle_corne = 0;        // Ha
    float f_twist_corne = 0;        // Ht
    float f_marge_Amure = 0;        // the tack above its attachment along the luff
    float f_marge_Drisse = 0;       // the head below its attachment
    float f_marge_Ecoute = 0;       // the clew in front of its attachment
    float f_dirEcoute = 0.5f;       // the sheet aims at this part of the luff from the tack
    float f_twistEcoute = 0;        // clew twist about the luff
    float f_marge_Corne = 0;        // the aft head point from the gaff attachment
    float f_angle_marge_corne = 0;
    float f_twist_marge_corne = 0;
    std::string f_RefSupport;              // kept and written only
    float f_incidence = 0;                 // foot angle
    float f_LuffSlidesOffset = 0;          // the luff moved towards the clew
    int32_t f_LuffSlidesOffsetMode = 0;    // 1: the offset head follows the gaff or the head twist
    float f_LuffSlidesRotationAxisPos = 0; // the other slides: kept and written only
    float f_HeadSlidesOffset = 0;
    int32_t f_HeadSlidesOffsetMode = 0;
    float f_HeadSlidesRotationAxisPos = 0;
    float f_FootSlidesOffset = 0;
    int32_t f_FootSlidesOffsetMode = 0;
    float f_FootSlidesRotationAxisPos = 0;
    float f_LeechSlidesOffset = 0;
    int32_t f_LeechSlidesOffsetMode = 0;
    float f_LeechSlidesRotationAxisPos = 0;
    float f_ForestayTopAngle = 0; // the head turned about its attachment
    float f_ForestayTopTwist = 0;
    float f_ForestayBottomAngle = 0; // the tack turned about its attachment
    float f_ForestayBottomTwist = 0;
};

// The attachment point of the anchor p_nomAncrage of the element named p_nomElement: the anchor
// (the origin when the element publishes none of that name) in the element's frame, found
// through p_scene from the frame p_placement. The origin for an empty name; the origin of
// p_placement for a name the scene does not know.
t_vect3 FindAttachmentPoint(const std::string& p_nomElement, const std::string& p_nomAncrage,
                            t_element3D* p_scene, const t_mat44& p_placement);

// The sail's tack and head from the tack, head and clew attachments: before and after the luff
// slides offset, and the luff's direction.
struct t_coinsGuindant {
    t_vect3 amure{0, 0, 0};
    t_vect3 drisse{0, 0, 0};
    t_vect3 amureAvantOffset{0, 0, 0};
    t_vect3 drisseAvantOffset{0, 0, 0};
    t_vect3 guindant{0, 1, 0};
};
// The margins along the luff, then the tack turned about its attachment by the forestay's bottom
// angle (about the normal of the attachments' plane) and twist (about the luff), the head
// likewise by the top angle and twist; then the luff slides offset.
t_coinsGuindant ComputeLuffCornersFromAttachments(t_vect3 p_ancrageAmure, t_vect3 p_ancrageDrisse,
                                                  t_vect3 p_ancrageEcoute, const t_ptri_ancrages& p_params,
                                                  t_vect3 p_ancrageCorne);
// Moves the tack towards the clew side of the luff by the luff slides offset, and the head too:
// with a gaff towards the gaff's side in mode 1 (else the clew's); without one, in mode 1, the
// moved head then turns about the luff through the head by the head twist.
void ApplyLuffSlidesOffset(t_vect3& pv_amure, t_vect3& pv_drisse, t_vect3 p_ancrageEcoute,
                           t_vect3 p_ancrageCorne, const t_ptri_ancrages& p_params);

// The clew from its attachment: the sheet aims from the attachment at the luff point p_dirEcoute
// times the luff length from the tack along p_guindant; the clew lies p_margeEcoute from the
// attachment towards it, turned by -p_twist about the axis through the attachment along the luff.
t_vect3 ComputeClewFromAttachment(t_vect3 p_ancrageEcoute, t_vect3 p_amure, t_vect3 p_drisse, float p_twist,
                                  float p_margeEcoute, float p_dirEcoute, t_vect3 p_guindant);

class t_tri_ancrages : public t_triangulation {
public:
    // The indexes of the values.
    enum t_indiceAncrages : int32_t {
        Longueur_corne = 1,
        Angle_corne = 2,
        Twist_corne = 3,
        marge_Amure = 4,
        marge_Drisse = 5,
        marge_Ecoute = 6,
        dirEcoute = 7,
        twistEcoute = 8,
        ForestayTopAngle = 9,
        ForestayTopTwist = 10,
        ForestayBottomAngle = 11,
        ForestayBottomTwist = 12,
        marge_Corne = 13,
        angle_marge_Corne = 14,
        twist_marge_Corne = 15,
        LuffSlidesOffset = 16,
        LuffSlidesOffsetMode = 17, // whole number
        LuffSlidesRotationAxisPos = 18,
        HeadSlidesOffset = 19,
        HeadSlidesOffsetMode = 20, // whole number
        HeadSlidesRotationAxisPos = 21,
        FootSlidesOffset = 22,
        FootSlidesOffsetMode = 23, // whole number
        FootSlidesRotationAxisPos = 24,
        LeechSlidesOffset = 25,
        LeechSlidesOffsetMode = 26, // whole number
        LeechSlidesRotationAxisPos = 27,
    };

    explicit t_tri_ancrages(std::unique_ptr<t_ptri_ancrages> p_ptri_ancrages);
    t_tri_ancrages& operator=(const t_tri_ancrages&) = delete;
    ~t_tri_ancrages() override;

    std::string_view GetClassName() const override { return "t_tri_ancrages"; }
    std::unique_ptr<t_element3D> get_copy() const override;
    t_ptri_ancrages& GetpTriAncrages() const;

    // The values by index; the slides modes as floats. 0 for any other index.
    float GetParam(int32_t p_indice) const;
    // Stores at a known index (a slides mode rounded); the corners become stale whatever the index.
    void SetParam(int32_t p_indice, float p_valeur);
    // The slides modes; 0 for any other index.
    int32_t GetParamEntier(int32_t p_indice) const;
    void SetParamEntier(int32_t p_indice, int32_t p_valeur);

    // The tack, head and gaff attachment before the slides offset, in the element's frame.
    t_vect3 GetAmureAvantSlidesOffset();
    t_vect3 GetDrisseAvantSlidesOffset();
    t_vect3 GetCorneAvantSlidesOffset();

    // The element's placement from its own position and angles, then the clew, tack, gaff and
    // head attachment points found from it.
    void RechercherAncrages(t_vect3& pv_AncEc, t_vect3& pv_AncAm, t_vect3& pv_AncCoIfUsed, t_vect3& pv_AncDr);

    // The corners from the attachment points, the placement a frame at the clew. Attachment
    // points that coincide, a missing clew, tack or head name, and a computation that raises (its
    // message shown once) all leave the positioning invalid and computed.
    void calculer_triangulation() override;
    // The placement is the frame at the clew that the computation sets: it is computed again, so
    // that placing the element anew never leaves it at its parameters' position.
    void ReInitFromParams(bool p_recurse) override;
    bool PlacerSurSupport() override { return false; }
    void UpdateAngleTetiere(float p_AngleTetiereDegre) override;
    void UpdateAngleBordure(float p_AngleBordureDegre) override;
    // With a gaff, measured on the computed aft head point; else as stored.
    void GetInfosTetieres(float& pv_longueurCorne, float& pv_angleCorne, float& pv_twistCorne) override;

    // The tack, head and clew element names, then the gaff's when there is one.
    void GetRefElementDependants(TStringList& pv_noms, bool p_recurse, bool p_seulementSiVisible,
                                 TStringList* pv_nomsElementsCorrespondants) override;
    // Their anchor names, in step.
    void GetRefInterneElementDependants(TStringList& pv_noms, bool p_recurse,
                                        bool p_seulementSiVisible) override;
    // Indexes 0 to 3: tack, head, clew, gaff; the corners are then computed again.
    void SetNomRefElementDependant(int32_t p_indice, const std::string& p_nouveauNom) override;
    void SetNomRefInterneElementDependant(int32_t p_indice, const std::string& p_nouveauNom) override;

    // The lengths and the stored points, not the position; no re-initialisation.
    void ScaleElem(float p_facteur, t_element3D* p_elementFixe) override;
    // Only for a valid positioning: corners, attachments and ticks in the scene's frame, the
    // four corner anchors.
    void BuildMesh() override;

protected:
    t_tri_ancrages(const t_tri_ancrages& p_source);
    DesElementKind GetKindCode() const override { return kDesKindTriAncrages; }
    std::string LigneDescription() const override;
    void ScaleParametres(float p_facteur) override;

private:
    t_vect3 f_AmureAvantSlidesOffset{0, 0, 0};
    t_vect3 f_DrisseAvantSlidesOffset{0, 0, 0};
    t_vect3 f_CorneAvantSlidesOffset{0, 0, 0};
};

} // namespace tv
