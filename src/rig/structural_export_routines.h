// Routines the structural exports of the spars share (the node a spar hangs on, the IQ rotation
// blocking of a node, a local frame on a spar's axis, IQ rigid bodies) and the position of an
// induced anchor on a deformed rig, from a structural model and its solver results.
#pragma once

#include "curves/listes_polygones.h"
#include "curves/polygone_3d.h"
#include "foundation/listes.h"
#include "foundation/mat44.h"
#include "foundation/types.h"
#include "rig/structural_elements.h"
#include "rig/structural_model.h"

#include <cstdint>
#include <string>

namespace tv {

// The node a spar hangs on. With an element name, that element's node p_nomPoint; without one,
// the node of the spar's mast frame (its reference's node in reference mode, its "MovePt" in
// rotation mode), nil without a frame. In MT_IQ models a relative node lying on its parent
// (offset below kIQMergedNodeOffsetSq) stands for its parent, and the "iq_" names are accepted.
// The mass and centre of a spar from the physical beams it exports into a finite-element model of
// its own: each beam segment weighs its length times its section's linear mass and sits at its
// middle. The centre comes back in the spar's frame and is then carried by p_repere. Nothing
// (mass 0, centre at the origin) when the spar exports no beam.
void MassOfExportedPhysicalBeams(t_element3D& p_spar, const t_mat44& p_repere, t_elt3d_complexe* p_racine,
                                 float& pv_masse, t_vect3& pv_barycentre);

t_CST_PT* FindCSTAttachmentNode(t_SuiviModelFile& p_suivi, t_element3D* p_spar,
                                const std::string& p_nomElement, const std::string& p_nomPoint);

// Replaces the IQ rotation blocking of a node by the three axes and flags, or removes it where
// the node needs none: a fixed position node keeps one only with an axis blocked; a free one and
// a relative node of a rigid body only with an axis left free; other relative nodes always.
// Other objects are left as they are.
void SetCSTPointRotationBlocking(t_element3D* p_noeud, t_vect3 p_axeX, t_vect3 p_axeY, t_vect3 p_axeZ,
                                 bool p_bloqueX, bool p_bloqueY, bool p_bloqueZ);

// The frame at the vertex of the spar's axis nearest the node: X the unit tangent there, Z
// across it and the vertex's reference vector, Y completing them. A tangent along the reference
// vector leaves Y and Z zero, as does a vertex without a reference vector.
void GetCSTLocalFrameOnPolyline(const t_element3D* p_noeud, const t_polygone_3d& p_axe,
                                const t_liste_vect3& p_vecteursRef, t_vect3& pv_X, t_vect3& pv_Y,
                                t_vect3& pv_Z);

// Appends to p_destination an IQ rigid body named p_nom, connected to p_connecte, whose first
// node is p_reference and whose first part holds it and the relative nodes of p_noeuds. Each
// relative node of p_extra whose parent is already in the body joins it with a part of the two;
// one whose parent is not is reported ("Warning, Orphen node! (Elem: " name ")") and left out.
// Release codes: 1 releases X, Y and Z; 2 Y and Z; 3 Z; 4 Y; 5 X; 6 X and Z; 7 X and Y; any
// other none.
t_CST_IQRigidBody& AddCSTIQRigidBody(t_element3D* p_connecte, t_element3D* p_reference,
                                     const ElementRefs& p_noeuds, t_CST_listeObject& p_destination,
                                     const std::string& p_nom, const t_liste_polygone_3d* p_generatrices,
                                     t_vect3 p_centreGravite, float p_masse, t_vect3 p_axeReleaseX,
                                     t_vect3 p_axeReleaseY, t_vect3 p_axeReleaseZ, int32_t p_codeRelease,
                                     const ElementRefs* p_extra);

// Where the anchor p_nomAncrage (rotation p_rotAncrage) of an element lies on a deformed rig:
// its relative node in p_listeDeformee, positioned by the solver's results when given (position
// and quaternion of the node, or of its parent for the quaternion), else by the model itself.
// The results come back in the element's frame (p_placement is the scene-to-model placement).
// False, and the outputs untouched, when the list, the node or a result is missing; a node
// without rotation node takes no rotation and is reported.
bool GetDeformedInducedAnchor(const std::string& p_nomAncrage, const t_mat44& p_rotAncrage,
                              t_element3D* p_scene, const std::string& p_classe, const std::string& p_ident,
                              bool p_positionnementGlobal, t_modelType p_modelType,
                              const t_mat44& p_placement, const t_liste_PointsAndQuats* p_resultats,
                              t_elt3d_complexe* p_listeDeformee, const t_element3D& p_element,
                              t_vect3& pv_position, t_mat44& pv_rotation);

// What a spar keeps of a deformed rig (the lists are not owned) so that its later builds publish
// their anchors where that rig has them.
struct t_DeformedRigLink {
    t_elt3d_complexe* f_ListeObjRigDeforme = nullptr;
    const t_liste_PointsAndQuats* f_ListePointsAndQuatsRigDeforme = nullptr;
    t_mat44 f_MatMiseEnPlaceCSTRigDeforme = mat44_identity();
    t_modelType f_modelTypeRigDeforme = t_modelType::MT_ZIZURODU;

    // The lists, a copy of the placement and the model type of the integer.
    void Set(t_elt3d_complexe* p_ListeObjRigDeforme, const t_liste_PointsAndQuats* p_resultats,
             const t_mat44& p_placement, int32_t p_modelType);
    // What a copied element keeps: the placement and the model type, not the lists.
    t_DeformedRigLink CopyWithoutLists() const;
    // GetDeformedInducedAnchor for the anchor of p_element, of class p_classe.
    bool FindAnchor(const std::string& p_nomAncrage, const t_mat44& p_rotAncrage, t_element3D* p_scene,
                    const std::string& p_classe, bool p_positionnementGlobal, const t_element3D& p_element,
                    t_vect3& pv_position, t_mat44& pv_rotation) const;
};

} // namespace tv
