// The node chain of a tube in a structural model: how its foot is tied to the node it stands on,
// one node per station with its rotation node, the spring and rotation lock of a foot that is
// free to move or to rotate, and the sections and beams that carry the tube's stiffness and mass
// between these nodes.
#pragma once

#include "curves/polygone_3d.h"
#include "foundation/listes.h"
#include "foundation/types.h"
#include "rig/section_properties.h"
#include "rig/structural_elements.h"
#include "rig/structural_model.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tv {

class t_pMat;

// What the chain reads of one station of the tube, every point and axis in model coordinates.
struct t_TubeStationFrame {
    t_vect3 S{0, 0, 0};  // the point of the neutral axis
    t_vect3 A1{1, 0, 0}; // the chord direction
    t_vect3 A2{0, 1, 0}; // athwartships
    t_vect3 Fr{0, 0, 0}; // the point of the front face
    t_vect3 Af{0, 0, 0}; // the point of the aft face
    t_vect3 T{0, 0, 1};  // the unit tangent, up the tube
    t_vect3 Cg{0, 0, 0}; // the point of the custom generatrix (the aft point without one)
    t_sectionProperties P;
    t_liste_vect2 Outline;     // closed, relative to the centroid
    t_polygone_3d HalfSection; // the outline from the front point to the track's target point
    float Height = 0.0f;       // along the straight tube
    bool Forced = false;       // a station that must stay a node of the model
};

// An induced anchor of the tube: its name and where it lies, model coordinates.
struct t_TubeAnchor {
    std::string Nom;
    t_vect3 Position{0, 0, 0};
};

inline constexpr const char* kTubeHighCompressionStiffnessWarning =
    "Warning (2014/05/22): One tube has a high compression stiffness. It requires the latest "
    "Zizurodu/ZURU update!";

// Builds the nodes of one tube into p_liste. The station node list holds two entries per station:
// the station's node, then its rotation node (nil where the node takes its rotation elsewhere);
// it refers to objects that p_liste owns.
class t_TubeNodeChain {
public:
    t_TubeNodeChain(const std::string& p_ident, const t_pMat& p_params, t_SuiviModelFile& p_suivi,
                    t_CST_listeObject& p_liste, std::vector<t_TubeStationFrame> p_stations,
                    int32_t p_stationBas, int32_t p_iSailSystem);

    // The foot attachment on p_attache (nil when the tube stands on nothing: it gets foot nodes of
    // its own) and the station nodes. Gives the IQ attachment node of a rigid tube, nil otherwise;
    // the foot's rotation lock, when one is made, is FootLock(). Shows the compression stiffness
    // warning once when a station node had to hang rigidly on its neighbour.
    t_CST_PT* BuildTubeNodeChain(t_CST_PT* p_attache);

    // The node of station i built from the node of the neighbouring station j.
    void CreateTubeStationNode(int32_t p_i, int32_t p_j);
    // The translation spring of the foot between A and K.
    t_CST_LSN& CreateTubeLink(t_element3D* p_A, t_element3D* p_K);
    // The rotation lock of the foot for the tube's rotation mode; nil where the mode needs none.
    t_CST_LSQ* CreateTubeRotationLock(t_element3D* p_R0, t_element3D* p_FR, int32_t p_s);
    // The MT_EF anchorage node on A at station s with the rotational freedom of the rotation mode.
    t_CST_PTD& CreateTubeAnchorageEF(t_element3D* p_A, int32_t p_s);
    // The IQ rotation blocking of the anchorage node K for the rotation mode.
    void SetTubeAnchorageRotationBlocking(t_element3D* p_K, int32_t p_s) const;

    // After the chain: the beam sections (shared by consecutive stations that are alike), then
    // one physical beam in an MT_EF build or one beam per segment in the others, the windage of
    // an MT_EF tube with a drag coefficient, a separator, and the cable of an integrated mast
    // jack. Nothing below two stations.
    void BuildTubeSectionsAndBeams();

    // The nodes of the tube's induced anchors, each on the station node it belongs to: the one
    // the rig-tuning result list hangs it on when given, else the nearest. An anchor named
    // "BLSEG..." also gets its contact line segment. The relative nodes made are Anchors().
    void ExportTubeInducedAnchors(const std::vector<t_TubeAnchor>& p_ancres,
                                  t_elt3d_complexe* p_ListeObjResultDockTune);

    // The IQ beam releases of a deformable tube: one per integer of the parameter's start list
    // (blank-separated; an item that is no integer gives axis 0) on the first beam, and likewise
    // for the end list on the last beam. Nothing without beams.
    void CreateTubeBeamReleases();

    const ElementRefs& StationNodes() const { return f_stationNodes; }
    // The station node (position or relative node, never a rotation node) nearest p_point within
    // the squared distance pv_distMinSq, which is lowered to it; pv_rotation takes its rotation
    // node. Nil and nil when none.
    t_CST_PT* NearestStationNode(t_vect3 p_point, float& pv_distMinSq, t_CST_PTS*& pv_rotation) const;
    // A relative node named p_nom at p_point (model coordinates) on the station node nearest it,
    // in the frame of that node's rotation node; appended to the list. Nil without station nodes.
    t_CST_PTD* AppendNodeOnNearestStation(const std::string& p_nom, t_vect3 p_point);
    // The relative nodes of the induced anchors, in order.
    const ElementRefs& Anchors() const { return f_anchors; }
    const std::vector<t_TubeStationFrame>& Stations() const { return f_stations; }
    const std::string& Ident() const { return f_ident; }
    int32_t ISailSystem() const { return f_iSailSystem; }
    // The beams of the segments, in order (none in an MT_EF build).
    const std::vector<t_CST_PRL*>& Beams() const { return f_beams; }
    t_CST_PhysicalBeam* PhysicalBeam() const { return f_physicalBeam; }
    t_CST_LSQ* FootLock() const { return f_footLock; }
    bool UsedRigidLink() const { return f_rigidLink; }
    // The tube axis at station s: towards the next station at the first, from the previous one
    // elsewhere; not normalised.
    t_vect3 TubeAxis(int32_t p_s) const;

private:
    std::string name(const std::string& p_point) const;
    std::string station_name(const std::string& p_prefixe, int32_t p_i, const std::string& p_suffixe) const;
    t_CST_PTS& append_pts(const std::string& p_nom, t_NaturePTS p_nature, int32_t p_liberte, t_vect3 p_pos);
    t_CST_PTD& append_ptd(const std::string& p_nom, t_element3D* p_parent, t_CST_PTS* p_rotation,
                          t_vect3 p_offsetModele);
    void build_deformable(t_CST_PT* p_A, t_CST_PTS* p_R0);
    t_CST_PT* build_rigid(t_CST_PT* p_A, t_CST_PTS* p_R0);
    // The section of station i (its end section with p_fin) with the outline of station
    // p_contour and the means of the two records.
    std::unique_ptr<t_CST_SCM> make_section(int32_t p_i, bool p_fin, int32_t p_contour,
                                            const t_sectionProperties& p_PL, const t_sectionProperties& p_PU);
    // The previous section when the new one is alike (the new one is freed), else the new one,
    // appended.
    t_CST_SCM& keep_section(std::unique_ptr<t_CST_SCM> p_section, t_CST_SCM*& pv_precedente);

    std::string f_ident;
    const t_pMat& f_params;
    t_SuiviModelFile& f_suivi;
    t_CST_listeObject& f_liste;
    std::vector<t_TubeStationFrame> f_stations;
    int32_t f_stationBas;
    int32_t f_iSailSystem;
    ElementRefs f_stationNodes;
    ElementRefs f_anchors;
    t_CST_LSQ* f_footLock = nullptr;
    bool f_rigidLink = false;
    std::vector<t_CST_PRL*> f_beams;
    t_CST_PhysicalBeam* f_physicalBeam = nullptr;
    double f_jackStiffness = 0.0;
};

} // namespace tv
