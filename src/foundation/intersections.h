// Intersections and closest points of lines, segments and planes in 2D and 3D, and clipping of
// a 2D segment to a rectangle.
//
// Nothing here throws. Each routine reports a miss through its result (a Boolean, or an integer
// code) and then leaves the outputs it names as unwritten exactly as the caller passed them:
// callers rely on their own prior values there. Divisions that are not guarded (a zero-length
// segment where no test catches it, parallel planes) give infinities or NaN.
//
// Notation: a line is P + t*D; a segment given by two points A, B runs from t = 0 at A to t = 1
// at B; a segment given by a point and a vector, P + t*D, runs over t in [0, 1].
#pragma once

#include "foundation/types.h"

#include <cstdint>

namespace tv {

class t_liste_vect3;

// ---------------------------------------------------------------------------------------------
// 2D lines and segments
// ---------------------------------------------------------------------------------------------

// Results of vect2_line_segment_intersection.
inline constexpr int32_t kLineSegBeforeA = 0;
inline constexpr int32_t kLineSegWithin = 1;
inline constexpr int32_t kLineSegBeyondB = 2;
inline constexpr int32_t kLineSegParallel = 3;

// The line P + s*W against the segment A + t*(B - A). Returns kLineSegParallel (3) when the
// cross product of W and B - A is exactly 0, and then writes nothing. Otherwise writes the
// crossing X = P + s*W, s and t, and returns kLineSegWithin (1) for -1e-5 <= t <= 1.00001,
// kLineSegBeyondB (2) beyond and kLineSegBeforeA (0) before.
int32_t vect2_line_segment_intersection(t_vect2 P, t_vect2 A, t_vect2 B, t_vect2 W, t_vect2& X, float& s,
                                        float& t);

// Segments P + t*D and Q + s*E, both parameters in [0, 1] with the bounds included. Parallel
// directions (|cross| <= 1e-8) only meet where an end coincides (squared distance below 1e-20):
// X = P when P touches Q or Q + E, else X = Q when Q touches P + D; the two far ends P + D and
// Q + E are not compared. X is written only on success.
bool vect2_segment_vectors_intersection(t_vect2 P, t_vect2 D, t_vect2 Q, t_vect2 E, t_vect2& X);

// As vect2_segment_vectors_intersection without the range test, so the crossing of the two
// unbounded lines; refuses directions equal within 1e-5 per coordinate.
bool vect2_line_vectors_intersection(t_vect2 P, t_vect2 D, t_vect2 Q, t_vect2 E, t_vect2& X);

// Crossing of the lines through A1, A2 and through B1, B2, in slope form (a segment is vertical
// when its x extent is below 1e-8). The same line given twice yields the middle of the common
// x range (or of the gap between the x ranges). Distinct parallels yield false and X = (0, 0).
// X is always written.
bool vect2_lines_intersection(t_vect2 A1, t_vect2 A2, t_vect2 B1, t_vect2 B2, t_vect2& X);

// As vect2_lines_intersection with range tests on both segments, bounds included. When a range
// test fails the result is false and X still holds the computed point.
bool vect2_segments_intersection(t_vect2 A1, t_vect2 A2, t_vect2 B1, t_vect2 B2, t_vect2& X);

// The point of the segment [A, B] nearest P: the foot of the perpendicular when it falls between
// the ends (ends included), otherwise the nearer end, B on a tie. A degenerate segment (both
// coordinate differences below 1e-10) gives A.
void vect2_closest_point_on_segment(t_vect2 P, t_vect2 A, t_vect2 B, t_vect2& X);
t_vect2 vect2_closest_point_on_segment(t_vect2 P, t_vect2 A, t_vect2 B);

// Squared distance from P to the segment [A, B]; |P - A|^2 for a degenerate segment.
float vect2_distance_sq_to_segment(t_vect2 P, t_vect2 A, t_vect2 B);

// The point of the 3D segment A3->B3 at the parameter P has on the 2D segment A2->B2, read on
// the larger coordinate of B2 - A2 (y on a tie); A3 when A2 = B2.
void segment2_to_segment3_point(t_vect2 A2, t_vect2 B2, t_vect2 P, t_vect3 A3, t_vect3 B3, t_vect3& X);
t_vect3 segment2_to_segment3_point(t_vect2 A2, t_vect2 B2, t_vect2 P, t_vect3 A3, t_vect3 B3);

// ---------------------------------------------------------------------------------------------
// Clipping to a rectangle
// ---------------------------------------------------------------------------------------------

// Cohen-Sutherland code of (x, y) against the rectangle [Min, Max]: 1 left, 2 right, 4 below,
// 8 above. Points on the border are inside (code 0).
int32_t clip_outcode(t_vect2 Min, t_vect2 Max, float x, float y);

bool vect2_in_rect(t_vect2 P, t_vect2 Min, t_vect2 Max);

// Clips the segment P0-P1 to the rectangle [Min, Max] in place and returns whether any part of
// it is visible. in0 and in1 tell whether each end was inside before clipping. A clipped end
// is pulled inside the crossed side by margin, its other coordinate staying that of the
// crossing with the side itself. A negative margin counts as 0. A margin so large that the
// pulled ends keep leaving the rectangle (wider than the rectangle itself) ends the clipping
// after a bounded number of steps with the result false.
bool clip_segment_to_rect(t_vect2& P0, t_vect2& P1, t_vect2 Min, t_vect2 Max, float margin, bool& in0,
                          bool& in1);

// ---------------------------------------------------------------------------------------------
// 3D points, segments and lines
// ---------------------------------------------------------------------------------------------

// The point of the segment [A, B] nearest P; A for a segment below 1e-10 in every coordinate.
void vect3_closest_point_on_segment(t_vect3 P, t_vect3 A, t_vect3 B, t_vect3& X);
t_vect3 vect3_closest_point_on_segment(t_vect3 P, t_vect3 A, t_vect3 B);

// Squared distance from P to the segment [A, B]; |P - A|^2 for a degenerate segment.
float vect3_distance_sq_to_segment(t_vect3 P, t_vect3 A, t_vect3 B);

// Distance between the lines (P1, D1) and (P2, D2); for parallel lines the distance of P2 from
// the first line.
float vect3_line_line_distance(t_vect3 P1, t_vect3 D1, t_vect3 P2, t_vect3 D2);
float vect3_line_line_distance_sq(t_vect3 P1, t_vect3 D1, t_vect3 P2, t_vect3 D2);

// Closest points XA = A1 + tA*(A2 - A1) and XB = B1 + tB*(B2 - B1) of two segments. True when
// both parameters lie in [0, 1]. Parallel segments (|determinant| below 1e-20) give false and
// write nothing; non-parallel ones write all four outputs even when the result is false. A
// segment of squared length below 1e-20 is taken as its first point.
bool vect3_segment_closest_points(t_vect3 A1, t_vect3 A2, t_vect3 B1, t_vect3 B2, t_vect3& XA, t_vect3& XB,
                                  float& tA, float& tB);

// As vect3_segment_closest_points with A1, A2 spanning an unbounded line: only tB must lie in
// [0, 1]. Used to test a picking ray against the edges of a mesh.
bool vect3_line_segment_closest_points(t_vect3 A1, t_vect3 A2, t_vect3 B1, t_vect3 B2, t_vect3& XA,
                                       t_vect3& XB, float& tA, float& tB);

// ---------------------------------------------------------------------------------------------
// Planes
// ---------------------------------------------------------------------------------------------

// Results of the line-plane routines.
inline constexpr int32_t kPlaneFound = 0;
inline constexpr int32_t kPlaneParallel = 1;

// The line P + t*D against the plane a*x + b*y + c*z + d = 0. Returns kPlaneFound with X, or
// kPlaneParallel when D lies in the plane's direction (X not written).
int32_t vect3_line_plane_intersection(t_vect3 P, t_vect3 D, float a, float b, float c, float d, t_vect3& X);

// The line through P1 and P2 against the plane a*x + b*y + c*z + d = 0.
int32_t vect3_points_plane_intersection(t_vect3 P1, t_vect3 P2, float a, float b, float c, float d,
                                        t_vect3& X);

// The line through P1 and P2 against the plane through Q with normal N.
int32_t vect3_points_plane_intersection_normal(t_vect3 P1, t_vect3 P2, t_vect3 Q, t_vect3 N, t_vect3& X);

// The line through P1 and P2 against the plane through Q spanned by U and V. kPlaneParallel,
// without result, also when U and V do not span a plane (parallel, or either shorter than
// geom_tolerance).
int32_t vect3_points_plane_intersection_span(t_vect3 P1, t_vect3 P2, t_vect3 Q, t_vect3 U, t_vect3 V,
                                             t_vect3& X);

// The line L1 + t*(L2 - L1) against the plane through O with normal U x V. Unlike the routines
// above it always writes its outputs: t = 0 and X = (0, 0, 0) when the line is parallel.
bool vect3_line_plane_intersection_span(t_vect3 O, t_vect3 U, t_vect3 V, t_vect3 L1, t_vect3 L2, t_vect3& X,
                                        float& t);

// The line common to the planes (P1, N1) and (P2, N2): direction D = N1 x N2 (not normalised)
// and a point X of it with one coordinate set to 0 (x, unless both normals lack x, or y, or z).
// When the line runs parallel to the plane where that coordinate is 0, the coordinate along
// which D is largest is set to 0 instead. Parallel planes give D = 0 and a non-finite X:
// callers test D first.
void vect3_plane_plane_intersection(t_vect3 P1, t_vect3 N1, t_vect3 P2, t_vect3 N2, t_vect3& D, t_vect3& X);

// ---------------------------------------------------------------------------------------------
// A 3D polyline seen from above
// ---------------------------------------------------------------------------------------------

// The first two distinct crossings of the line through P along W with the edges of the open
// polyline (a t_polygone_3d, read through its point list) seen from above (x, y), each with z interpolated
// along the crossed edge. An edge counts when the line meets it within its ends
// (vect2_line_segment_intersection's code 1); a second crossing within 1e-5 in x and y of the first (a line
// through a vertex) is the same one, and the scan goes on. With two crossings X1 is the one that comes first
// along W. An output that receives no crossing keeps its value: with a single crossing only X1 is written.
void poly3d_two_crossings(const t_liste_vect3& p_polygon, t_vect2 W, t_vect2 P, t_vect3& X1, t_vect3& X2);

} // namespace tv
