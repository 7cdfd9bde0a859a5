// Small operations on the linked triangles of a surface mesh: turning about a vertex across
// neighbours, and the vertex or edge of a triangle nearest a point. A triangle and its neighbour
// across edge e both number their shared edge e, which is what makes the turning work.
#pragma once

#include "foundation/triangle3d.h"
#include "surface/surface_records.h"

#include <cstdint>

namespace tv {

// One step about a vertex. Forward: the neighbour across edge pv_edge, and pv_edge becomes
// pv_edge + 1 (modulo 3), the index of the same vertex and of the next edge about it in that
// neighbour. Backward: the neighbour across edge pv_edge - 1 (modulo 3), and pv_edge becomes that
// index. Nil on the outer border (pv_edge is updated all the same).
ptr_triangleSurface triangle_step_edge(ptr_triangleSurface p_triangle, int32_t& pv_edge, bool p_forward);

// Turns forward about vertex p_vertex of p_triangle past margin triangles: the first triangle
// reached that is not a margin triangle, or p_triangle itself when the border is reached or the
// turn comes back round.
ptr_triangleSurface triangle_skip_margin(ptr_triangleSurface p_triangle, int32_t p_vertex);

// The index (0 to 2) of the vertex nearest P whose squared distance to P lies below p_limitSq;
// -1 when none does.
int32_t triangle_nearest_vertex(const t_triangleSurface& p_triangle, t_vect3 P, float p_limitSq);

// The index of the edge (vertex i to vertex i + 1) nearest P whose squared distance to P lies
// below p_limitSq, among the edges with a neighbour only when p_onlyWithNeighbour is set; -1 when
// none does.
int32_t triangle_nearest_edge(const t_triangleSurface& p_triangle, t_vect3 P, bool p_onlyWithNeighbour,
                              float p_limitSq);

// The point of edge p_edge (vertex i to vertex i + 1) nearest P.
t_vect3 triangle_edge_closest_point(const t_triangleSurface& p_triangle, t_vect3 P, int32_t p_edge);

// The line P + t D against a mesh triangle, with the triangle's stored edges and normal.
bool line_triangle_intersection(t_vect3 P, t_vect3 D, const t_triangleSurface& p_triangle, t_vect3& X);

} // namespace tv
