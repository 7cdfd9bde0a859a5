// A mast, boom, pole or any other tube of the rig (element keyword "MAT"). The tube is described
// straight (tube coordinates: x fore-and-aft, y athwartships, z along it from its start) and bent
// along a bend curve that lives in its own frame, the curve frame: the tube runs up the curve
// frame's Y axis and bends in its XY plane towards +X, Z athwartships. The element's local frame
// is the curve frame moved so that the image of the lower connection point is its origin and
// turned about Z by the orientation angle; the mesh, the face lines and the anchors are given in
// it.
//
// The mast stands on an anchor of another element, publishes its foot ("Anc_0"), its top
// ("Anc_1") and its named points (the connection points "LOWERCON" and "UPPERCON" among them) as
// anchors, builds its skin from its section rings along the bend, and describes itself in the
// rig's HTML report.
//
// A mast with fewer than two sections, or whose last section does not stand above its first,
// has no length: it builds no stations, skin or face-line points, its anchors stand at its origin
// with identity frames, and its inverse image is the origin.
#pragma once

#include "curves/courbe.h"
#include "curves/listes_polygones.h"
#include "curves/polygone_3d.h"
#include "foundation/listes.h"
#include "foundation/types.h"
#include "rig/element_rig_sur_reference.h"
#include "rig/mast_export.h"
#include "rig/pmat.h"
#include "rig/structural_export_routines.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tv {

// The precision of the bend curve and the parameter step of its tangents.
inline constexpr int32_t kMatPrecisionCintre = 200;
inline constexpr float kMatPasTangente = 0.001f;
// The inverse image stops when its bracket is narrower than the bend's length over this, or after
// kMatMaxBisections halvings.
inline constexpr float kMatDivisionBissection = 50000.0f;
inline constexpr int32_t kMatMaxBisections = 64;
// Station count limits of the skin and the corner angle its normals are smoothed up to (25
// degrees, in radians).
inline constexpr int32_t kMatMaxSousElements = 500;
// The largest half-section point count: rings of 2 x 251 - 1 = 501 points, as many as a wing's
// section may hold; finer than any section is drawn, and 2n - 1 cannot overflow.
inline constexpr int32_t kMatMaxPointsDemiSection = 251;
inline constexpr float kMatAngleLissage = 0.4363323f;
// A section barycentre beyond this in magnitude is not given.
inline constexpr float kMatBarycentreNonDonne = 100000.0f;

// The points of every ring of the skin and of the exported tube: twice the half-section's points
// less one when given (at most kMatMaxPointsDemiSection), else those of the first section's
// outline, else 37; three at least.
int32_t PointsParAnneauMat(const t_pMat& p_params);

class t_Mat : public t_ElementRigSurReference<t_pMat> {
public:
    // Takes the parameters (one property record per section is made sure of) and applies them:
    // the bend curve is built; no mesh yet.
    explicit t_Mat(std::unique_ptr<t_pMat> p_pMat);
    ~t_Mat() override;
    t_Mat& operator=(const t_Mat&) = delete;

    std::string_view GetClassName() const override { return "t_Mat"; }
    std::unique_ptr<t_element3D> get_copy() const override;
    t_pElt* GetpElt() const override;
    t_pMat& GetpMat() const { return *f_pMat; }
    const t_courbe& GetCintre() const { return *f_cintre; }

    // "[MAT", the base lines, the mast's block, "]".
    void Ecrire_DansStringList(TStringList& p_liste, const std::string& p_cheminDestination,
                               const TStringList* p_genresNonSauves, bool p_sauverSeulementVisibles,
                               bool p_inclureMaillagesCaches) override;

    // The framework's re-initialisation, then, in a scene, the placement on the reference's
    // anchor; the placement from angles and posi; the bend curve rebuilt.
    void ReInitFromParams(bool p_recurse) override;
    // The mesh emptied, the face lines dropped, then re-initialised.
    void invalider3D() override;
    // The mesh rebuilt, then re-initialised.
    void Recalculer3D() override;
    // Scales the mesh and every length of the parameters (ScaleParametres), then re-initialises.
    void ScaleElem(float p_facteur, t_element3D* p_elementFixe) override;
    // Every length of the parameters; posi too unless the mast is the fixed element.
    void ScaleParametres(float p_facteur, const t_element3D* p_elementFixe);
    bool GetExcludedFromTrimmingPreProcess() const override;

    // Publishes the anchor where the deformed rig has it, when it has it (the position is then
    // in the element frame); else as given.
    t_vect3 AjouterAncrageInduit(const std::string& p_nom, t_vect3 p_ancrage,
                                 const t_mat44& p_rotAncrage) override;

    void BuildMesh() override;
    // The rings of the sections, p_N points each (3 at least).
    void DiscretiserSections(int32_t p_N, t_liste_polygone_2d& pv_anneaux);

    // The face lines and the bend line, one point per station, element frame; built when missing.
    const t_polygone_3d& Getpoly3dFaceAvant();
    const t_polygone_3d& Getpoly3dFaceArriere();
    const t_polygone_3d& Getpoly3dRefLine();
    int32_t GetNbSecGlob() const { return f_NbSecGlob; }
    int32_t GetNptsPerSec() const { return f_NptsPerSec; }
    float GetOrientation() const { return f_Orientation; }
    t_vect3 GetPLowerCon() const { return f_PLowerCon; }
    t_vect3 GetPUpperCon() const { return f_PUpperCon; }
    const t_liste_polygone_3d& GetlistePolysGeneratrices3DPourIQ() const {
        return f_listePolysGeneratrices3DPourIQ;
    }
    // Whether a rig-tuning result (a deformed rig) was handed to the mast.
    bool HasDeformedRig() const { return f_rigDeforme.f_ListeObjRigDeforme != nullptr; }

    // The report: identity, bend, structural settings, sections and internal points.
    void ExportToReport(TStringList& p_rapport, bool p_ajouterEntete) override;

    // The sum over the physical beam of its own MT_EF model of segment length times linear mass,
    // the barycentre in p_repere (the scene axes for a mast positioned globally). 0 kg at the
    // origin when hidden, or excluded from the trimming pre-process with p_modeInclusion not 0.
    void CalculeMasseEtBarycentre(const t_mat44& p_repere, int32_t p_modeInclusion,
                                  t_elt3d_complexe* p_racine, float& pv_masse,
                                  t_vect3& pv_barycentre) override;
    // The stations of the export, p_placement taking element coordinates to model ones;
    // f_listePolysGeneratrices3DPourIQ is refilled. None for a tube without length.
    t_TubeStationSet ComputeTubeStations(const t_mat44& p_placement);

    // ---- the bend ----------------------------------------------------------------------------
    // Fewer than two sections, or a last section not above the first.
    bool IsDegenerate() const;
    // The curve parameter at which the developed length from the curve's start is p_distance.
    float ParametreALongueur(float p_distance) const;
    // The image, curve frame, of a tube point: along the curve within 0..L, beyond its ends
    // along the end tangents (with p_peutDepasserLimites) or clamped there. pv_dir takes the
    // curve's tangent and pv_rotationLocale the bent tube's local frame there.
    t_vect3 GetImagePoint(t_vect3 p_point, bool p_peutDepasserLimites, float p_LdevCintre, float p_delta,
                          t_mat44& pv_rotationLocale, t_vect3& pv_dir) const;
    // The tube point whose image is the point of the element frame.
    t_vect3 GetInverseImagePoint(t_vect3 p_point3d) const;
    // Curve frame to element frame and back; the turn about Z.
    static t_vect3 VersRepereElement(t_vect3 p_point, t_vect3 p_origine, float p_angle);
    static t_vect3 VersRepereCintre(t_vect3 p_point, t_vect3 p_origine, float p_angle);
    static t_mat44 TournerRepereOrientation(const t_mat44& p_rotation, float p_angle);
    static t_vect3 TournerVecteurOrientation(t_vect3 p_vecteur, float p_angle);
    // Places the mast on its reference's anchor (posi, and angles with the orientation flag), in
    // the frame of the composite holding it. False, and nothing changed, without a reference or
    // when the element is not found.
    bool PlacerSurAncrageRef();

protected:
    // ---- the structural model (mat_export.cpp) -------------------------------------------------
    // Writes the tube into the build: the stations, the node chain on the node it stands on, the
    // nodes of its anchors, its sections and beams (one physical beam in MT_EF). Nothing when it
    // is already exported, in MT_IQ without a sail system, or when the walk leaves it out; a
    // tube without length takes part in the walk and writes nothing.
    bool RefusesCSTExport(const CSTExportContext& p_export) const override;
    bool ExportCSTObjects(const CSTExportContext& p_export) override;

    // copie: the parameters and the bend copied; no deformed rig list nor results, no face lines.
    t_Mat(const t_Mat& p_source);

private:
    void ConstruireCintre();
    // The curve point at a parameter.
    t_vect3 PointCintre(float p_t) const;

    // The steps of BuildMesh (mat_mesh.cpp), which hand their working state on explicitly.
    struct MaillageEnCours;
    void ReinitialiserMaillage();
    void PublierAncre(MaillageEnCours& pv_m, const std::string& p_nom, t_vect3 p_point,
                      const t_mat44& p_rotation, t_coul4Byte p_couleur, bool p_couleurElement);
    void PublierAncresALOrigine(MaillageEnCours& pv_m);
    void PublierPiedEtTete(MaillageEnCours& pv_m);
    void PlacerConnexion(const MaillageEnCours& p_m, bool p_specifique, std::string& p_ref,
                         t_vect3& p_connexion, const char* p_nomBase, t_vect3& pv_reference,
                         t_vect3& pv_image);
    void PublierPointsNommes(MaillageEnCours& pv_m);
    void ConstruireStations(MaillageEnCours& pv_m, const std::vector<t_vect2>& p_axeNeutre);
    void MaillerPeau(const MaillageEnCours& p_m);
    void MaillerAxeNeutre(const MaillageEnCours& p_m);
    void RamenerAncresDeformeesAuCintre(MaillageEnCours& pv_m);
    void PoserMarqueurs(const MaillageEnCours& p_m);
    void PasserAuRepereElement();

    std::unique_ptr<t_pMat> f_pMat;
    std::unique_ptr<t_courbe> f_cintre;
    t_vect3 f_PLowerCon{0, 0, 0};
    t_vect3 f_PUpperCon{0, 0, 0};
    float f_Orientation = 0.0f;
    std::unique_ptr<t_polygone_3d> f_poly3dFaceAvant;
    std::unique_ptr<t_polygone_3d> f_poly3dFaceArriere;
    std::unique_ptr<t_polygone_3d> f_poly3dRefLine;
    t_liste_polygone_3d f_listePolysGeneratrices3DPourIQ;
    int32_t f_NbSecGlob = 0;
    int32_t f_NptsPerSec = 0;
    // During a build: whether each anchor published so far was placed by the deformed rig.
    std::vector<bool> f_ancresDeformees;
};

} // namespace tv
