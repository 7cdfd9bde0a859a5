// Lines, segments and triangles in 3D: crossing tests on bare points. The scene's meshes and the
// sail surface's triangle mesh both use them, which is why they live below both.
#pragma once

#include <array>

#include "foundation/types.h"

namespace tv {

// The unbounded line P + t D against the triangle ABC. True when the line crosses the triangle
// (edges included within a small tolerance); X is then the point where the line meets the
// triangle's plane. A line whose determinant lies within 1e-7 of zero (parallel to the triangle,
// or a triangle without area) never crosses. X is written only on a crossing.
bool line_triangle_intersection(t_vect3 P, t_vect3 D, t_vect3 A, t_vect3 B, t_vect3 C, t_vect3& X);
// The same test with the triangle given by its first vertex A, its edges e1 = B - A and
// e2 = C - A and a normal N of its plane (any length; the crossing point is where the line meets
// the plane through A normal to N).
bool line_triangle_intersection_edges(t_vect3 P, t_vect3 D, t_vect3 A, t_vect3 e1, t_vect3 e2, t_vect3 N,
                                      t_vect3& X);
// False only when line_triangle_intersection_edges accepts the line P + t D against no triangle
// whose vertices lie in the box [p_lo, p_hi] and whose vertex differences are at most p_edgeL1 long
// as sums of coordinate magnitudes, its edges given as the rounded differences of its vertices.
// The test's tolerances and its rounding let a crossing lie a little outside a triangle: the box
// is grown by a bound of that reach before the line is tried against it. True (the triangles must
// be tried) whenever the bound cannot be made, for non-finite or extreme values.
bool line_may_meet_triangles_in_box(t_vect3 P, t_vect3 D, t_vect3 p_lo, t_vect3 p_hi, float p_edgeL1);
// The product e2 x e1 of a triangle's edges, in doubles: line_triangle_intersection_edges's
// determinant is D . (e2 x e1), up to rounding.
std::array<double, 3> triangle_edges_cross(t_vect3 e1, t_vect3 e2);
// False only when line_triangle_intersection_edges finds the direction D parallel (determinant
// within its bound) to every triangle whose edge product e2 x e1 lies in the box [p_lo, p_hi] and
// whose edges are at most p_edgeL1 long as sums of coordinate magnitudes: a line along a flat
// stretch of the mesh crosses none of its triangles, however many of their boxes it passes
// through. True whenever the bound cannot be made.
bool line_may_cross_planes_in_box(t_vect3 D, const std::array<double, 3>& p_lo,
                                  const std::array<double, 3>& p_hi, float p_edgeL1);

// True when the line through P1 and P2 crosses the triangle ABC between P1 and P2 (ends included).
bool segment_triangle_crossing(t_vect3 P1, t_vect3 P2, t_vect3 A, t_vect3 B, t_vect3 C);

// The axis-aligned box of the triangle ABC.
void triangle_bounds(t_vect3 A, t_vect3 B, t_vect3 C, t_vect3& pv_min, t_vect3& pv_max);

// True when the triangles A1 B1 C1 and A2 B2 C2 intersect: an edge of one crosses the other.
// Two coplanar triangles never do (no edge crosses a plane it lies in).
bool triangles_intersect(t_vect3 A1, t_vect3 B1, t_vect3 C1, t_vect3 A2, t_vect3 B2, t_vect3 C2);

} // namespace tv
