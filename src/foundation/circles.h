// Circles and arcs (points along an arc, circles through three points, intersections with lines,
// circles, spheres and planes, the polar point of an ellipse) and triangles (areas and heights
// from three sides, solving from two sides and the included angle, point in triangle).
//
// Angles are radians, positive counter-clockwise; the left of P->Q is the side of its
// counter-clockwise normal. A routine that reports a miss (false or 0) leaves the outputs it
// did not compute as the caller passed them. Degenerate input without a test (collinear points,
// coincident centres) gives infinities or NaN.
#pragma once

#include "foundation/types.h"

#include <cstdint>

namespace tv {

// Point i of n (n >= 1; i = 0 gives P, i = n gives Q) on the circular arc of radius |r| from P
// to Q, evenly spaced in angle. The centre lies right of P->Q for r >= 0 and left for r < 0;
// ccw set makes the arc run counter-clockwise, clear makes it run clockwise, whichever of the
// short and long arcs that is. P = Q gives P.
//
// When |r| is not larger than half the chord the centre is the midpoint of PQ and the arc is a
// half circle: it runs counter-clockwise when ccw is set, clockwise when clear. Two calls with
// the same arguments, one from P to Q and one from Q to P, thus trace the two halves of the
// whole circle.
void arc_point(t_vect2 P, t_vect2 Q, int32_t n, float r, int32_t i, bool ccw, t_vect2& X);
t_vect2 arc_point(t_vect2 P, t_vect2 Q, int32_t n, float r, int32_t i, bool ccw);

// Circle through three points, from the perpendicular bisectors in slope form. When both AB
// and BC are horizontal the centre is not written (it keeps the caller's value) and the radius
// is measured from it. Collinear points otherwise give non-finite values.
void circle_through_three_points(t_vect2 A, t_vect2 B, t_vect2 C, t_vect2& centre, float& radius);

// Circle through three 3D points: centre, radius and the unit normal of its plane. Always
// returns 0; collinear points give non-finite values.
int32_t vect3_circle_through_three_points(t_vect3 A, t_vect3 B, t_vect3 C, t_vect3& centre, float& radius,
                                          t_vect3& normal);

// The point of the ellipse with semi-axes rx (along x) and ry (along y), seen from its centre
// at polar angle a. A zero rx gives the radius ry, a zero ry the radius rx.
void ellipse_point_at_angle(float rx, float ry, float a, t_vect2& X);
t_vect2 ellipse_point_at_angle(float rx, float ry, float a);

// The line P + t*D against the circle (C, r): X1 at the smaller t, X2 at the larger (equal for
// a tangent). False when they do not meet; the outputs are then not written.
bool vect2_line_circle_intersection(t_vect2 C, t_vect2 P, t_vect2 D, float r, t_vect2& X1, t_vect2& X2);

// Whether the disk (C, r) reaches the segment [A, B] when the line's distance is increased by
// margin.
bool vect2_circle_touches_segment(t_vect2 C, t_vect2 A, t_vect2 B, float r, float margin);

// Circles (P, rP) and (Q, rQ): returns 0 when they are too far apart (outputs not written),
// else 1 with X1 left of P->Q and X2 right of it. One circle inside the other gives X1 = X2 on
// the line of centres.
int32_t vect2_circle_circle_intersection(t_vect2 P, t_vect2 Q, float rP, float rQ, t_vect2& X1, t_vect2& X2);

// The circle where the spheres (C1, r1) and (C2, r2) meet: its centre, radius and axis
// unit(C2 - C1). False when the spheres are too far apart (outputs not written).
bool vect3_sphere_sphere_intersection(t_vect3 C1, t_vect3 C2, float r1, float r2, t_vect3& centre,
                                      float& radius, t_vect3& axis);

// The circle (centre O, radius r, in the plane through O with normal N1) against the plane
// through P2 with normal N2: its two points on that plane. False when the plane passes beside
// the circle (outputs not written).
bool vect3_circle_plane_intersection(t_vect3 O, t_vect3 N1, t_vect3 P2, float r, t_vect3 N2, t_vect3& X1,
                                     t_vect3& X2);

// Area of the triangle with sides a, b, c; 0 for an impossible triangle.
float heron_area(float a, float b, float c);
float vect2_triangle_area(t_vect2 A, t_vect2 B, t_vect2 C);
float vect3_triangle_area(t_vect3 A, t_vect3 B, t_vect3 C);

// Height over the side base of the triangle with sides a, b, c; 0 when base is 0.
float triangle_height_from_sides(float a, float b, float c, float base);

// The apex of the triangle with base d from S to E, side e from S and side f from E: its height
// h over the base, the abscissa foot of its projection measured from S, and rest = d - foot.
// A zero base gives h = 0 and foot = 0.
void triangle_apex_from_sides(float d, float e, float f, float& h, float& foot, float& rest);

// The triangle O = (0, 0), V1 = (c, 0), V2 = b*(cos a, sin a): returns |V2 - V1| with angle1
// the signed angle at V1 and angle2 the signed angle at V2 (both positive interior angles for
// a > 0).
float triangle_solve_sas(float c, float b, float a, float& angle1, float& angle2);

// The other leg of the right triangle with the given leg and hypotenuse; 0 when leg >= hyp.
float other_leg_length(float leg, float hyp);

// Whether P lies in the triangle ABC (edges included, either orientation); false when an edge
// is degenerate. When want_distance is set and not (inside and skip_if_inside), dist_sq
// receives the squared distance from P to the nearest edge; otherwise it is not written.
bool vect2_point_in_triangle(t_vect2 P, t_vect2 A, t_vect2 B, t_vect2 C, bool skip_if_inside,
                             bool want_distance, float& dist_sq);

} // namespace tv
