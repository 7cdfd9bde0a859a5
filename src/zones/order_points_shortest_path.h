// Chaining points that lie between two known ends into one short path.
#pragma once

#include "foundation/listes.h"
#include "foundation/types.h"

#include <cstdint>

namespace tv {

// Reorders p_points in place so that the polyline p_A, points, p_B is short; p_A and p_B are not
// added. Up to ten points the order is the shortest one (a depth-first search over the orders,
// seeded with the nearest-neighbour path and pruned by the distance from B to its nearest point);
// above ten, the shorter of a planar insertion path and the points sorted along A -> B. With
// p_forward false the order is written from B's side to A's side. An empty list stays empty.
// Returns 1: the search always delivers an order.
int32_t OrderPointsShortestPath(t_vect3 p_A, t_vect3 p_B, t_liste_vect3& p_points, bool p_forward);

} // namespace tv
