// How a rig element's structural nodes are tied to what carries it. An element inside a mast
// frame hangs on the node that frame exported (the reference's node in reference mode, the
// frame's free node in rotation mode); an element without one is clamped on fixed nodes of its
// own. Also two small numeric routines the spar exports share.
#pragma once

#include "foundation/types.h"
#include "rig/structural_elements.h"

#include <cstdint>
#include <string>

namespace tv {

class t_repere_mat;
class t_listeSectionProperties;

// An attachment in the structural model; each node may be nil.
struct CSTAttachment {
    // The node found for the frame, or the fixed position node made in its place.
    t_CST_PT* noeud = nullptr;
    // The node relative nodes hang on (their lienP).
    t_element3D* position = nullptr;
    // The rotation node relative nodes take their frame from (their lienPr).
    t_CST_PTS* rotation = nullptr;
};

// The mast frame containing the element: the element itself when it is one, else the nearest
// composite holding it in its scene that is one; nil when none is.
t_repere_mat* FindParentMastFrame(t_element3D* p_element);

// The node the element's mast frame exported: the frame's "MovePt" in rotation mode, else the
// node of the frame's reference (none when that has no name in this model). A relative node
// gives its independent node and its rotation node; a position node itself and its associated
// rotation node. A position node without one gets, outside MT_EF models, a fixed rotation node
// "quat" of the element's own, appended to p_liste and not linked (each element hanging there
// gets its own). Everything nil without a frame or a node.
CSTAttachment FindCSTMastFrameAttachment(t_element3D& p_element, t_SuiviModelFile& p_suivi,
                                         t_CST_listeObject& p_liste);

// A fixed position node named after the element and p_nomPoint at p_position (model frame) and
// its fixed rotation node "quat", linked, both appended to p_liste.
struct CSTFixedPoints {
    t_CST_PTS* position = nullptr;
    t_CST_PTS* rotation = nullptr;
};
CSTFixedPoints CreateCSTFixedAttachmentPoints(const t_element3D& p_element, const t_SuiviModelFile& p_suivi,
                                              t_CST_listeObject& p_liste, t_vect3 p_position,
                                              const std::string& p_nomPoint, int32_t p_iSailSystem);

// The frame's attachment, or, when there is none, fixed points made as above, the position node
// standing for the attachment node too.
CSTAttachment GetOrCreateCSTAttachmentPoints(t_element3D& p_element, t_SuiviModelFile& p_suivi,
                                             t_CST_listeObject& p_liste, t_vect3 p_position,
                                             const std::string& p_nomPoint, int32_t p_iSailSystem);

// True when there is no attachment node, or when it is a fixed position node (no custom
// freedom) whose associated rotation node is p_rotation and fixed too; the caller then clamps
// its own nodes. The position node is not looked at.
bool IsCSTAttachmentFixed(const t_CST_PT* p_noeud, const t_element3D* p_position,
                          const t_CST_PTS* p_rotation);
bool IsCSTAttachmentFixed(const CSTAttachment& p_attache);

// A node of the element tied to its attachment, as every rig export ties them: on a fixed (or
// absent) attachment, a fixed position node named after the element and p_nomPoint at p_position
// with its fixed rotation node "quat", linked; otherwise a relative node of that name hung on the
// attachment's position node, in the frame of its rotation node, at p_position. Positions are in
// the model frame; the nodes take the sail system and are appended to p_liste. Gives the node and,
// for a fixed one, its rotation node.
struct CSTAttachedNode {
    t_CST_PT* noeud = nullptr;
    t_CST_PTS* rotation = nullptr;
};
CSTAttachedNode add_cst_node_on_attachment(const t_element3D& p_element, const t_SuiviModelFile& p_suivi,
                                           t_CST_listeObject& p_liste, const CSTAttachment& p_attache,
                                           t_vect3 p_position, const std::string& p_nomPoint,
                                           int32_t p_iSailSystem);

// A node with coordinates of its own (source, one name, nature, freedom, position, sail system),
// appended to the list.
t_CST_PTS& append_cst_pts(t_CST_listeObject& p_liste, const std::string& p_source, const std::string& p_nom,
                          t_NaturePTS p_nature, int32_t p_liberte, t_vect3 p_pos, int32_t p_iSailSystem);
// A relative node (source, one name, sail system) hung on p_parent in the frame of p_rotation,
// p_offset from it in model axes (turned into the node's frame); its links are checked for the
// model type and it is appended to the list.
t_CST_PTD& append_cst_ptd_with_offset(t_CST_listeObject& p_liste, const std::string& p_source,
                                      const std::string& p_nom, t_element3D* p_parent, t_CST_PTS* p_rotation,
                                      t_vect3 p_offset, int32_t p_iSailSystem, t_modelType p_type);
// The same node at p_position, a point of the model frame.
t_CST_PTD& append_cst_ptd(t_CST_listeObject& p_liste, const std::string& p_source, const std::string& p_nom,
                          t_element3D* p_parent, t_CST_PTS* p_rotation, t_vect3 p_position,
                          int32_t p_iSailSystem, t_modelType p_type);

// Mass and centre of mass of a polyline whose linear mass (kg/m) varies linearly along each
// segment: Sec_ML of the section properties at its ends when a list is given, else p_masseLineique
// everywhere. Each segment is summed over ten midpoints. Below 1e-5 kg the centre is the first
// point (the origin for an empty polyline); fewer than two points weigh nothing.
void ComputePolylineMassAndCentre(const t_polygone_3d& p_polyligne,
                                  const t_listeSectionProperties* p_proprietes, float p_masseLineique,
                                  float& pv_masse, t_vect3& pv_centre);

// The point between P0 (at value sA) and P1 (at value sB) at the value s, extrapolated beyond
// them; P0 when the two values are equal.
t_vect2 InterpolateVect2AtValue(t_vect2 p_P0, t_vect2 p_P1, float p_s, float p_sA, float p_sB);

} // namespace tv
