// The last steps of a tube's structural export, what the sails and the fluid solvers need of it:
// the sail-track line its sail's edge slides on, an aerodynamic membrane of triangles spanning
// its profile, named reference and curve points along the track, the mast's half width, and the
// rigid body of a rigid tube in an IQ model. They read the station data and the nodes of the
// tube's node chain.
#pragma once

#include "curves/listes_polygones.h"
#include "curves/polygone_3d.h"
#include "foundation/types.h"
#include "rig/mast_node_chain.h"
#include "rig/structural_elements.h"
#include "rig/structural_model.h"

#include <cstdint>
#include <vector>

namespace tv {

class t_pMat;

// Orientations of a tube's front face for the membrane's point type codes.
enum class t_TubeAeroOrientation : uint8_t { Horizontal, HorizontalReversed, Vertical };

// What the steps work on: the chain (its stations, station nodes, beams and anchors), the build
// and the list filled, and the faces' indices on a section outline.
struct t_TubeTrackContext {
    t_TubeNodeChain& chain;
    const t_pMat& params;
    t_SuiviModelFile& suivi;
    t_CST_listeObject& liste;
    int32_t front = 0;
    int32_t aft = 0;
    int32_t custom = -1;
};

// The track line of a track mode above 0 (none in MT_NASTRAN): on the physical beam in MT_EF, on
// every beam otherwise, with the points of the mode's polyline for modes 1 to 4. Nil when none.
t_CST_RLS* CreateTubeTrackLine(const t_TubeTrackContext& p_ctx);

// The membrane of an aerodynamic mode of 0 or above: the graded points across each station as
// relative nodes named with their type codes and, unless merged, the material, two triangles per
// cell, the sail record and the wing record.
void BuildTubeAeroMembrane(const t_TubeTrackContext& p_ctx);

// The "**refPt_" and "**curvePt_" nodes of a track mode above 0, and the half width of a mast
// named "mast".
void CreateTubeReferencePoints(const t_TubeTrackContext& p_ctx);

// The IQ rigid body of a rigid tube: on the IQ attachment node, in the frame of the neutral axis
// there, holding the station nodes and the anchors, with the tube's mass and centre.
t_CST_IQRigidBody* BuildTubeIQRigidBody(const t_TubeTrackContext& p_ctx, t_CST_PT* p_attacheIQ,
                                        const t_liste_polygone_3d& p_generatrices, float p_masse,
                                        t_vect3 p_centre);

// ---- the membrane's rules -------------------------------------------------------------------------

// The points across the chord: r from the definition d (|d| + 1; merged |d|, at least 2; not
// merged at least 3 and odd); outline mode for d below 0 with r above 4.
int32_t TubeAeroPointCount(int32_t p_d, bool p_merged);
bool TubeAeroOutlineMode(int32_t p_d, bool p_merged);
// The orientation of a front face whose chord is p_corde.
t_TubeAeroOrientation TubeAeroOrientation(t_vect3 p_corde);
// The type code of point k of r at station i of n.
int32_t TubeAeroPointType(t_TubeAeroOrientation p_orientation, int32_t p_i, int32_t p_n, int32_t p_k,
                          int32_t p_r);
// The r points of one station from the front point p to the end point e (already chosen: the aft
// or custom point), graded as the definition, merging and chord ratio ask; in outline mode along
// the half section H.
std::vector<t_vect3> TubeAeroStationPoints(t_vect3 p_p, t_vect3 p_e, const t_polygone_3d& p_H, int32_t p_d,
                                           bool p_merged, float p_ratio);
// (Nx, Ny) of the sail record for an accuracy mode and a width factor.
void TubeAeroMeshSize(int32_t p_accuracyMode, float p_widthFactor, int32_t& pv_Nx, int32_t& pv_Ny);

} // namespace tv
