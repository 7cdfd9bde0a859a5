// The geometry of fitting a sail onto a positioning: the luff tape shift of a positioning's
// triangle, the rigid placement of a sail attached to a positioning at two corners, and the frame
// that brings a reefed sail's triangle into the sail's own orientation.
//
// Corner numbers: 0 tack, 1 head, 2 clew, 3 peak. A sail triangle is expressed with its tack at
// the origin, its clew on -x and its head on the +y side.
#pragma once

#include "curves/triangle_tools.h"
#include "foundation/types.h"

#include <cstdint>

namespace tv {

// The corner of that number (0..3).
t_vect3 coin_triangle(const t_triangle& p_triangle, int32_t p_coin);
t_vect3& coin_triangle(t_triangle& p_triangle, int32_t p_coin);

// Moves the luff line parallel to itself by p_decalage towards the clew: the tack along the foot,
// the head along the leech. Nothing below 0.000001; a corner whose angle has no sine stays.
t_triangle DecalerGuindant(const t_triangle& p_triangle, float p_decalage);

// The corner placed with the fixed corner p_fixe and the orientation corner p_orientation; -1
// when the two do not name two different corners.
int32_t TroisiemeCoinAttache(int32_t p_fixe, int32_t p_orientation);

// The placement that carries the sail triangle p_voile rigidly onto the target triangle p_cible
// (in the frame p_placement of the positioning): the fixed corner on its target, the orientation
// corner towards its target, the third corner in the target's plane. The corners must be two
// different corners of 0..3 (TroisiemeCoinAttache).
t_mat44 PlacementAttache(const t_mat44& p_placement, const t_triangle& p_cible, const t_triangle& p_voile,
                         int32_t p_fixe, int32_t p_orientation);

// The frame that brings the reef triangle p_ris, rebuilt with the native triangle's foot and
// head, to the tack at the origin and the sail's own orientation.
t_mat44 RepereRis(const t_triangle& p_ris, const t_triangle& p_native);

} // namespace tv
