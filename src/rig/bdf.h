// A spreader (element keyword "BDF"): a symmetric pair of arms whose common centre hangs on an
// anchor of another element, normally a mast. Arm 0 reaches out to starboard along the local +z,
// arm 1 is its mirror along -z; x runs along the section chord and y is the axis of the sweep.
// Each arm is described straight, from its root at the origin to its tip at (0, 0, ±Longueur),
// optionally bent towards +x, and then mapped into the spreader's frame by its orientation angles
// and the half mast width. The spreader publishes its tips "Anc_0" and "Anc_1" and its centre
// "Anc_C" as anchors.
#pragma once

#include "curves/courbe.h"
#include "foundation/types.h"
#include "rig/element_rig_sur_reference.h"
#include "rig/pbdf.h"
#include "rig/structural_export_routines.h"
#include "scene/des_vocabulary.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tv {

// The keyword "[BDF".
inline constexpr DesElementKind kDesKindBdf = 50;
// Stations along each arm in the mesh.
inline constexpr int32_t kBdfStations = 21;
// The ring of section points is resampled from a circle of at least this many points.
inline constexpr int32_t kBdfCirclePoints = 500;

// The ends of the two connection axes of an arm's root.
struct BdfConnectionAxes {
    t_vect3 F_in{};
    t_vect3 A_in{};
    t_vect3 F_out{};
    t_vect3 A_out{};
};

class t_Bdf : public t_ElementRigSurReference<t_pBdf> {
public:
    // Takes the parameters and applies them.
    explicit t_Bdf(std::unique_ptr<t_pBdf> p_pBdf);
    ~t_Bdf() override;
    t_Bdf& operator=(const t_Bdf&) = delete;

    std::string_view GetClassName() const override { return "t_Bdf"; }
    std::unique_ptr<t_element3D> get_copy() const override;
    t_pElt* GetpElt() const override;
    t_pBdf& GetpBdf() const { return *f_pBdf; }
    // Stations per arm and points per ring of the last build.
    int32_t GetNbSecGlob() const { return f_NbSecGlob; }
    int32_t GetNptsPerSec() const { return f_NptsPerSec; }

    // "[BDF", the base lines, the colour, position and angles lines, at most one code line (never
    // the mirror code), the description line, "]".
    void Ecrire_DansStringList(TStringList& p_liste, const std::string& p_cheminDestination,
                               const TStringList* p_genresNonSauves, bool p_sauverSeulementVisibles,
                               bool p_inclureMaillagesCaches) override;
    // The framework's re-initialisation, then, in a scene, the placement on the reference; the
    // placement from angles and posi.
    void ReInitFromParams(bool p_recurse) override;
    // The mesh and the ring of section points.
    void invalider3D() override;
    // Lengths, sections and the set connection-axis values; posi unless the spreader is the fixed
    // element. Angles, ratios and mechanical values stay. The spreader is built again.
    void ScaleElem(float p_facteur, t_element3D* p_elementFixe) override;
    bool GetExcludedFromTrimmingPreProcess() const override;

    // Two developable zones, each between two ring polylines of arm 0.
    t_infosZones GetInfosZones() const override;

    // Publishes the anchor where the deformed rig has it, when it has it; else as given.
    t_vect3 AjouterAncrageInduit(const std::string& p_nom, t_vect3 p_ancrage,
                                 const t_mat44& p_rotAncrage) override;

    // Both arms (rings, bands, longitudinal lines, end caps, the connection axes in rotation mode
    // 3) mapped into the spreader's frame, then the anchors. While a deformed rig is held and the
    // spreader is not excluded from the trimming pre-process, only the anchors.
    void BuildMesh() override;

    // The spreader's row of the rig's spreader table, after the header row when asked.
    void ExportToReport(TStringList& p_rapport, bool p_ajouterEntete) override;

    // The arms' physical beams of a throw-away MT_EF model summed segment by segment (length times
    // linear mass), the barycentre in p_repere (the identity for a globally positioned spreader).
    // Hidden, or excluded from the trimming pre-process while p_modeInclusion is set: 0 kg at the
    // origin.
    void CalculeMasseEtBarycentre(const t_mat44& p_repere, int32_t p_modeInclusion,
                                  t_elt3d_complexe* p_racine, float& pv_masse,
                                  t_vect3& pv_barycentre) override;

    // Hangs the spreader on its reference's anchor: posi, and angles with the orientation flag,
    // in the frame of the composite holding it. False, and nothing changed, without a reference,
    // when the element is not found or the scene does not give its frame. An anchor the element
    // does not publish gives its origin and axes.
    bool PlacerSurReference();

    // ---- the arm geometry ----------------------------------------------------------------------
    // A point of arm p_bras's straight coordinates in the spreader's frame: distortion, twist,
    // sweep and tilt (per the angle mode), then the half mast width along the arm.
    t_vect3 TransformerPointBras(t_vect3 p_point, int32_t p_bras) const;
    // A direction of the arm's straight coordinates in the spreader's frame: the difference of
    // the images of its end and of the origin.
    t_vect3 TransformDirection(t_vect3 p_direction, int32_t p_bras) const;
    // The bend curve of arm 0, or nil for straight arms (a depth of 1e-5 or less, or a deepest
    // point within 0.001 of an end).
    std::unique_ptr<t_courbe> MakeBendCurve() const;
    // The centre and the angle about y of station k of n on arm p_bras (along the bend when there
    // is one).
    void GetStationCentre(const t_courbe* p_cintre, int32_t p_k, int32_t p_n, int32_t p_bras,
                          t_vect3& pv_centre, float& pv_angle) const;
    // Point j of a ring of P points, counter-clockwise from +x, on the ellipse of the given chord
    // (x) and thickness (y) semi-axes; z 0. The ring is cached in the parameters for P.
    t_vect3 GetPointSection(int32_t p_j, int32_t p_P, float p_epaisseur, float p_corde);
    // The ends of the front and aft connection axes of arm p_bras, from the origin along the arm
    // direction Z and the chord X, turning about Y (mirrored for arm 1 with p_miroir).
    BdfConnectionAxes CalculerAxesConnexion(t_vect3 p_O, t_vect3 p_Z, t_vect3 p_X, t_vect3 p_Y,
                                            int32_t p_modeAxe, bool p_miroir, int32_t p_bras) const;

protected:
    // ---- the structural model (bdf_export.cpp) ----------------------------------------------------
    // Per arm a chain of nodes hung on the node of the reference anchor (directly, through a joint
    // or through two connection axes, per the rotation mode), its sections and beams (one physical
    // beam per arm in MT_EF), its windage; then a node for each induced anchor, between two
    // separators. False when already exported, for an IQ model without IQ system, or when the
    // framework's walk refuses the spreader.
    bool RefusesCSTExport(const CSTExportContext& p_export) const override;
    bool ExportCSTObjects(const CSTExportContext& p_export) override;

    // copie: the anchors and mesh, a copy of the parameters; the deformed rig's matrix and model
    // type but not its lists.
    t_Bdf(const t_Bdf& p_source);

private:
    void AddArm(int32_t p_bras, const t_courbe* p_cintre, int32_t p_P);
    void AddConnectionAxisCylinder(t_vect3 p_P1, t_vect3 p_P2, t_vect3 p_haut, float p_rayon);

    std::unique_ptr<t_pBdf> f_pBdf;
    int32_t f_NbSecGlob = 0;
    int32_t f_NptsPerSec = 0;
};

// The name an IQ model gives an arm: an identifier "spreader..." (letter case ignored) of at least
// three characters ending with a digit keeps the digit last, after the side word
// ("Spreader1", "outbabor" -> "Spreaderoutbabor1"); any other identifier is followed by the word.
std::string NomIQBras(const std::string& p_ident, const std::string& p_cote);

} // namespace tv
