// The corner points that place a sail in the rig, and the description of a point relative to
// the plane of three corners by two angles and a distance.
//
// The frame of three points A, B, C: x = unit(B - A); n = unit(x x unit(C - A)), the normal of
// their plane; y = unit(n x x), in the plane, perpendicular to AB, on C's side. Angles are
// radians. A degenerate frame (A = B, or C on the line AB) has no normal: callers pass real
// sail corners.
#pragma once

#include "foundation/types.h"

#include <cstdint>

namespace tv {

struct t_triangle {
    t_vect3 amure{};  // tack
    t_vect3 drisse{}; // head
    t_vect3 ecoute{}; // clew
    t_vect3 corne{};  // a fourth corner (the peak of a four-sided sail)
    friend bool operator==(const t_triangle&, const t_triangle&) = default;
};

// The two angles of P in the frame of A, B, C, with Q a point of the line AB (callers pass B).
// The axis angle is the turn about AB that takes the frame's plane onto P: the signed angle
// from y to P - F about x, F being the foot of P on AB. The in-plane angle is then the signed
// angle about n from y to P' - B, with P' the point P turned back into the plane about the line
// through B along x.
void TriangleFrameAnglesOfPoint(t_vect3 A, t_vect3 B, t_vect3 C, t_vect3 Q, t_vect3 P, float& p_inPlaneAngle,
                                float& p_axisAngle);

// The point at distance d from B built from the angles alpha and beta. It starts at B + d*y;
// mode 1 (and any mode other than 0 and 2) turns it by alpha about the line through B along n,
// then by beta about the line through B along x; mode 2 does the same with -alpha; mode 0 turns
// it by -alpha about n, then by beta about the in-plane direction perpendicular to the turned
// radius, unit((S - B) x n).
void TriangleFramePointFromAngles(t_vect3 A, t_vect3 B, t_vect3 C, float d, float alpha, float beta,
                                  int32_t mode, t_vect3& P);

// The angles (TriangleFrameAnglesOfPoint, with Q = B) of the point built in mode 2 or mode 0.
void TriangleAnglesFromMode2(t_vect3 A, t_vect3 B, t_vect3 C, float d, float alpha, float beta,
                             float& p_inPlaneAngle, float& p_axisAngle);
void TriangleAnglesFromMode0(t_vect3 A, t_vect3 B, t_vect3 C, float d, float alpha, float beta,
                             float& p_inPlaneAngle, float& p_axisAngle);

// Whether the four corners form a parallelogram-like shape within L/4000, L = |amure - drisse|:
// ecoute-corne as long as amure-drisse, corne - drisse parallel to ecoute - amure within one
// degree (and within the tolerance across its length), and the midpoint of amure and ecoute
// facing the midpoint of corne and drisse. Rectangles and symmetric trapezoids pass, sheared
// parallelograms do not.
bool TriangleIsParallelogram(const t_triangle& p_triangle);

// Whether each corner of one record lies within p_tolerance of the same corner of the other.
bool TrianglesEqualTol(const t_triangle& p_a, const t_triangle& p_b, float p_tolerance);

} // namespace tv
