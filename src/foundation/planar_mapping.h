// Carrying points between 3D and a flat layout: laying a 3D point off against a segment, an
// edge or a triangle whose flat image is known, angles measured in a plane, the bilinear map of
// a rectangle onto a quadrilateral, and the vertices of an offset polyline.
//
// Nothing is reported. Zero-length segments leave their unit vectors at zero, which puts the
// result at the flat start point plus the abscissa term, or at the vertex itself.
#pragma once

#include "foundation/types.h"

namespace tv {

// Lays R off against the 3D segment A3->B3 whose flat image is A2->B2: X keeps R's abscissa
// along the segment and its (unsigned) distance dist from the line, placed right of A2->B2
// when left is clear and left of it when set.
void flatten_point_by_segment(t_vect3 A3, t_vect3 B3, t_vect3 R, t_vect2 A2, t_vect2 B2, bool left,
                              t_vect2& X, float& dist);

// Lays R off against the edge A3->B3 of the 3D triangle (A3, B3, C3) whose flat image is
// (A2, B2, C2): on C2's side of A2->B2 when R lies on C3's side of A3->B3 (or on it), on the
// other side otherwise.
void flatten_point_by_edge(t_vect3 A3, t_vect3 B3, t_vect3 C3, t_vect3 R, t_vect2 A2, t_vect2 B2, t_vect2 C2,
                           t_vect2& X);
t_vect2 flatten_point_by_edge(t_vect3 A3, t_vect3 B3, t_vect3 C3, t_vect3 R, t_vect2 A2, t_vect2 B2,
                              t_vect2 C2);

// flatten_point_by_edge on the longest edge of the 3D triangle. The comparisons are strict: on
// a tie between AB and BC, and on any tie involving CA, the edge CA is the base.
void flatten_point_by_triangle(t_vect3 A3, t_vect3 B3, t_vect3 C3, t_vect3 R, t_vect2 A2, t_vect2 B2,
                               t_vect2 C2, t_vect2& X);
t_vect2 flatten_point_by_triangle(t_vect3 A3, t_vect3 B3, t_vect3 C3, t_vect3 R, t_vect2 A2, t_vect2 B2,
                                  t_vect2 C2);

// Angles in the plane through the origin with unit normal N: each 3D point is projected on the
// plane and given the 2D coordinates (X.Q', Y.Q') along the plane's unit axes X and Y; the
// angle is then the signed 2D angle (counter-clockwise positive, in (-pi, pi]).

// The angle at V from P1 to P2.
float plane_angle_at_vertex(t_vect3 N, t_vect3 X, t_vect3 Y, t_vect3 V, t_vect3 P1, t_vect3 P2);
// The angle from the segment A1->A2 to the segment B1->B2.
float plane_angle_between_segments(t_vect3 N, t_vect3 X, t_vect3 Y, t_vect3 A1, t_vect3 A2, t_vect3 B1,
                                   t_vect3 B2);
// The angle from P1 to P2 taken as vectors from the origin.
float plane_angle_between_points(t_vect3 N, t_vect3 X, t_vect3 Y, t_vect3 P1, t_vect3 P2);

// Maps P from the axis-parallel rectangle with corner O and size S into the quadrilateral whose
// corners Q00, Q10, Q01, Q11 are the images of O, O + (S.x, 0), O + (0, S.y) and O + S. Points
// outside the rectangle are extrapolated; a zero size gives non-finite values.
void vect2_bilinear_map(t_vect2 P, t_vect2 O, t_vect2 S, t_vect2 Q00, t_vect2 Q10, t_vect2 Q01, t_vect2 Q11,
                        t_vect2& X);
t_vect2 vect2_bilinear_map(t_vect2 P, t_vect2 O, t_vect2 S, t_vect2 Q00, t_vect2 Q10, t_vect2 Q01,
                           t_vect2 Q11);

// The vertex of the polyline offset by d (to the left when left is set, else to the right)
// that corresponds to V, with P the previous and Q the next vertex. At a first vertex (first
// set) the offset follows the next segment, at a last vertex (last set) the previous one; at an
// inner vertex it is the mitred corner where the two offset lines meet.
//
// Where the polyline turns back on itself (a turn within kOffsetReversalTurn of a half turn)
// the two offset lines no longer meet at a usable distance: the vertex is then offset along the
// next segment's normal only, V + d*n, as at a first vertex. Not a distance: an angle in radians.
inline constexpr float kOffsetReversalTurn = 1e-3f;
void vect2_offset_polyline_vertex(t_vect2 P, t_vect2 V, t_vect2 Q, bool left, bool first, bool last, float d,
                                  t_vect2& X);
t_vect2 vect2_offset_polyline_vertex(t_vect2 P, t_vect2 V, t_vect2 Q, bool left, bool first, bool last,
                                     float d);

} // namespace tv
