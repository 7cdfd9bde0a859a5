// The cable (element keyword "CABLE"): a stay, shroud, runner or link of the rig that runs
// through the elements it refers to. Each build takes its points from those elements (an anchor
// of each, or its origin), draws the segments and, above a minimum diameter, a tube of rings
// (with a ball at each end of a link), and publishes the cable's own anchors along its length.
// The cable is positioned globally: its points, mesh and anchors are in scene coordinates.
#pragma once

#include "foundation/types.h"
#include "rig/element_rig.h"
#include "scene/des_vocabulary.h"
#include "scene_objects/pcable.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tv {

// The keyword "[CABLE".
inline constexpr DesElementKind kDesKindCable = 49;

// A cable of this diameter (metres) or less is drawn as its segment lines only.
inline constexpr float kCableMinTubeDiameter = 0.001f;
// Points per ring of the tube: plain cables, and links (whose rings meet the balls' meridians).
inline constexpr int32_t kCableRingPoints = 11;
inline constexpr int32_t kCableLinkRingPoints = 13;
// The balls at the ends of a link: latitudes from pole to pole, and points per latitude.
inline constexpr int32_t kCableBallLatitudes = 7;
inline constexpr int32_t kCableBallLatitudePoints = 13;

class t_Cable : public t_ElementRig {
public:
    // Takes the parameters and applies them; the cable is positioned globally.
    explicit t_Cable(std::unique_ptr<t_pCable> p_pCable);
    ~t_Cable() override;
    t_Cable& operator=(const t_Cable&) = delete;

    std::string_view GetClassName() const override { return "t_Cable"; }
    std::unique_ptr<t_element3D> get_copy() const override;
    t_pElt* GetpElt() const override;
    t_pCable& GetpCable() const { return *f_pCable; }

    // "[CABLE", the base lines, the appearance lines, the anchor line (when the cable has own
    // anchors), "tailleancragesinduits=", the description line, "]".
    void Ecrire_DansStringList(TStringList& p_liste, const std::string& p_cheminDestination,
                               const TStringList* p_genresNonSauves, bool p_sauverSeulementVisibles,
                               bool p_inclureMaillagesCaches) override;
    // The marker size, the own anchors' values and the diameter (not the mechanical data); the
    // cable is built again.
    void ScaleElem(float p_facteur, t_element3D* p_elementFixe) override;
    bool GetExcludedFromTrimmingPreProcess() const override;

    // Every reference in order and, with a list for them, the cable's name once per reference;
    // nothing for a hidden cable when only visible ones are asked for.
    void GetRefElementDependants(TStringList& pv_noms, bool p_recurse, bool p_seulementSiVisible,
                                 TStringList* pv_nomsElementsCorrespondants) override;
    // The anchor of each reference, in step with them.
    void GetRefInterneElementDependants(TStringList& pv_noms, bool p_recurse,
                                        bool p_seulementSiVisible) override;
    // An index outside the references changes nothing.
    void SetNomRefElementDependant(int32_t p_indice, const std::string& p_nouveauNom) override;
    void SetNomRefInterneElementDependant(int32_t p_indice, const std::string& p_nouveauNom) override;

    // The mesh emptied and built again.
    void Recalculer();
    // The point of the cable at developed distance p_point.x from its first point (from its last
    // with p_inverse); with p_peutDepasser a distance before the start or past the end lies on the
    // extension of the first or last segment, else on the nearest end. The origin for a cable
    // without points.
    t_vect3 TrouvePointSurCable(t_vect3 p_point, bool p_peutDepasser, bool p_inverse) const;

    // Points from the referenced elements (the origin for a name not found), segment lines, the
    // tube and the balls, the cable's own anchors with their markers. A cable without points
    // publishes no anchors.
    void BuildMesh() override;

    // Visible and counted: the sum over the segments of length x linear mass, centred at the
    // mass-weighted segment midpoints, in scene coordinates. Hidden, or excluded from the trimming
    // pre-process while p_modeInclusion is set: 0 kg at the origin.
    void CalculeMasseEtBarycentre(const t_mat44& p_repere, int32_t p_modeInclusion,
                                  t_elt3d_complexe* p_racine, float& pv_masse,
                                  t_vect3& pv_barycentre) override;
    // The cable's row of the rig's cable table, after the header row when asked.
    void ExportToReport(TStringList& p_rapport, bool p_ajouterEntete) override;

protected:
    // The cable in a structural model (cable_export.cpp): its end and intermediate points become
    // nodes, shared by name with the nodes of the elements it hangs on; a link becomes a spring
    // (with a rotation lock when welded), any other cable a cable element with its properties
    // (split into sub-elements in an IQ model) and its windage. False when already exported, for
    // an IQ model without IQ system, or when the framework's walk refuses the cable; a Nastran
    // model takes nothing of it.
    bool RefusesCSTExport(const CSTExportContext& p_export) const override;
    bool ExportCSTObjects(const CSTExportContext& p_export) override;

    // copie: the mesh, the anchors and base fields, and a copy of the parameters.
    t_Cable(const t_Cable& p_source);

private:
    void AddTube();
    void AddBall(t_vect3 p_centre, float p_rayon);
    void AddOwnAnchors();

    std::unique_ptr<t_pCable> f_pCable;
};

} // namespace tv
