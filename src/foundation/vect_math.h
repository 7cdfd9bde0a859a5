// Vector math on t_vect2 and t_vect3 values, the routines every geometric layer calls.
//
// Each routine that delivers a vector has two forms: one writing into an output parameter
// (the output may be the same variable as any input, as callers often work in place) and one
// returning the result. Nothing here throws or traps: degenerate input gives the documented
// values, and unguarded divisions give infinities or NaN.
//
// The small helpers are defined here, inline: the geometry calls them by the million.
//
// Conventions: angles in radians; in 2D a positive angle turns counter-clockwise with y up, and
// P is left of A->B when vect2_cross(B - A, P - A) > 0. Note the argument order of the
// differences: vect2_sub(a, b) and vect3_sub(a, b) give b - a, the vector from a to b.
#pragma once

#include "foundation/tolerances.h"
#include "foundation/types.h"

#include <cmath>

namespace tv {

// ---------------------------------------------------------------------------------------------
// 2D
// ---------------------------------------------------------------------------------------------

// a + b
void vect2_add(t_vect2 a, t_vect2 b, t_vect2& out);
inline t_vect2 vect2_add(t_vect2 a, t_vect2 b) {
    return {a[0] + b[0], a[1] + b[1]};
}
void vect2_plus(t_vect2 a, t_vect2 b, t_vect2& out);
t_vect2 vect2_plus(t_vect2 a, t_vect2 b);
// a := a + b
void vect2_add_in_place(t_vect2& a, t_vect2 b);
// b - a: the vector from a to b.
void vect2_sub(t_vect2 a, t_vect2 b, t_vect2& out);
inline t_vect2 vect2_sub(t_vect2 a, t_vect2 b) {
    return {b[0] - a[0], b[1] - a[1]};
}
// k * v
void vect2_scale(t_vect2 v, float k, t_vect2& out);
inline t_vect2 vect2_scale(t_vect2 v, float k) {
    return {k * v[0], k * v[1]};
}
void vect2_times(t_vect2 v, float k, t_vect2& out);
t_vect2 vect2_times(t_vect2 v, float k);
// P + t * D
void vect2_add_scaled(t_vect2 P, t_vect2 D, float t, t_vect2& out);
inline t_vect2 vect2_add_scaled(t_vect2 P, t_vect2 D, float t) {
    return {float(double(P[0]) + double(t) * D[0]), float(double(P[1]) + double(t) * D[1])};
}
// v - len * unit(v); a zero v comes back unchanged.
void vect2_shorten(t_vect2 v, float len, t_vect2& out);
t_vect2 vect2_shorten(t_vect2 v, float len);
// (a + b) * 0.5
void vect2_middle(t_vect2 a, t_vect2 b, t_vect2& out);
inline t_vect2 vect2_middle(t_vect2 a, t_vect2 b) {
    return {float((double(a[0]) + b[0]) * 0.5), float((double(a[1]) + b[1]) * 0.5)};
}
void vect2_mean(t_vect2 a, t_vect2 b, t_vect2& out);
t_vect2 vect2_mean(t_vect2 a, t_vect2 b);
// C + 0.6666667 * (middle(A, B) - C), that is (A + B + C) / 3.
void vect2_triangle_centroid(t_vect2 A, t_vect2 B, t_vect2 C, t_vect2& out);
t_vect2 vect2_triangle_centroid(t_vect2 A, t_vect2 B, t_vect2 C);

inline float vect2_dot(t_vect2 a, t_vect2 b) {
    return float(double(a[0]) * b[0] + double(a[1]) * b[1]);
}
// a.x*b.y - a.y*b.x, the z of the 3D cross product.
inline float vect2_cross(t_vect2 a, t_vect2 b) {
    return float(double(a[0]) * b[1] - double(a[1]) * b[0]);
}
float vect2_length(t_vect2 v);
inline float vect2_length_sq(t_vect2 v) {
    return float(double(v[0]) * v[0] + double(v[1]) * v[1]);
}
float vect2_distance(t_vect2 a, t_vect2 b);
inline float vect2_distance_sq(t_vect2 a, t_vect2 b) {
    return vect2_length_sq(vect2_sub(a, b));
}
// Scales v to unit length in place and returns its former length. A zero vector stays zero
// and 0 is returned: callers test the result to detect a degenerate direction.
float vect2_normalize(t_vect2& v);
// v scaled to unit length as vect2_normalize scales it; a zero vector comes back zero.
inline t_vect2 vect2_unit(t_vect2 v) {
    vect2_normalize(v);
    return v;
}
// v with each coordinate divided by its length, in float: the last bit may differ from
// vect2_unit's, which multiplies by the rounded inverse. A length that is not above 0 (zero, or
// not a number) gives the zero vector.
inline t_vect2 vect2_unit_by_division(t_vect2 v) {
    const float length = vect2_length(v);
    return length > 0.0f ? t_vect2{v[0] / length, v[1] / length} : t_vect2{};
}
// ccw: (-v.y, v.x), turned +90 degrees; otherwise (v.y, -v.x), turned -90 degrees.
void vect2_perpendicular(t_vect2 v, bool ccw, t_vect2& out);
t_vect2 vect2_perpendicular(t_vect2 v, bool ccw);
// vect2_cross(P - A, unit(B - A)): positive when P is right of A->B, negative when left,
// 0 when A = B.
float vect2_signed_distance_to_line(t_vect2 P, t_vect2 A, t_vect2 B);
// vect2_dot(P - A, unit(B - A)): abscissa of P's projection measured from A; 0 when A = B.
float vect2_abscissa_on_line(t_vect2 P, t_vect2 A, t_vect2 B);
// True when C is right of A->B or on the line.
bool vect2_right_of_line(t_vect2 A, t_vect2 B, t_vect2 C);
// A + D * (D.(P - A)) / (D.D); D need not be unit; a zero D gives NaN coordinates.
void vect2_project_on_line(t_vect2 P, t_vect2 A, t_vect2 D, t_vect2& out);
t_vect2 vect2_project_on_line(t_vect2 P, t_vect2 A, t_vect2 D);
// Foot of the perpendicular from P on the line AB, computed from the slope of AB; a vertical
// line (A.x = B.x exactly) gives (A.x, P.y).
void vect2_foot_on_line(t_vect2 P, t_vect2 A, t_vect2 B, t_vect2& out);
t_vect2 vect2_foot_on_line(t_vect2 P, t_vect2 A, t_vect2 B);
// Mirror image of P across the line through Q with unit direction D.
void vect2_mirror_across_line(t_vect2 P, t_vect2 Q, t_vect2 D, t_vect2& out);
t_vect2 vect2_mirror_across_line(t_vect2 P, t_vect2 Q, t_vect2 D);
// |a.x - b.x| < tol and |a.y - b.y| < tol (strict).
bool vect2_equal_tol(t_vect2 a, t_vect2 b, float tol);
bool vect2_within_tol(t_vect2 a, t_vect2 b, float tol);
// Signed angle from a to b in (-pi, pi]; opposite vectors give +pi; 0 when either vector has
// both coordinates below 1e-12 in magnitude.
float vect2_angle(t_vect2 a, t_vect2 b);
// vect2_angle(B - A, C - B): turning angle at B of the path A->B->C, positive for a left turn.
float vect2_turn_angle(t_vect2 A, t_vect2 B, t_vect2 C);
// Direction of (x, y) in [0, 2*pi); (0, 0) gives pi.
float polar_angle(float x, float y);
// The angle a in [0, 2 pi) of the direction (cos a, sin a) held in p_cosSin.
float angle_from_cos_sin(const t_vect2& p_cosSin);
// v turned counter-clockwise by angle.
void vect2_rotate(t_vect2 v, float angle, t_vect2& out);
t_vect2 vect2_rotate(t_vect2 v, float angle);
void vect2_rotate_copy(t_vect2 v, float angle, t_vect2& out);
t_vect2 vect2_rotate_copy(t_vect2 v, float angle);
// cw: v turned clockwise by angle; otherwise as vect2_rotate.
void vect2_rotate_dir(t_vect2 v, bool cw, float angle, t_vect2& out);
t_vect2 vect2_rotate_dir(t_vect2 v, bool cw, float angle);
// C + vect2_rotate(P - C, angle): P turned counter-clockwise about the centre C.
void vect2_rotate_about(t_vect2 C, t_vect2 P, float angle, t_vect2& out);
t_vect2 vect2_rotate_about(t_vect2 C, t_vect2 P, float angle);
void vect2_swap(t_vect2& a, t_vect2& b);
// (v.x, v.y)
void vect3_to_vect2(t_vect3 v, t_vect2& out);
t_vect2 vect3_to_vect2(t_vect3 v);
// (v.x, v.y, z)
void vect2_to_vect3(t_vect2 v, float z, t_vect3& out);
t_vect3 vect2_to_vect3(t_vect2 v, float z);

// ---------------------------------------------------------------------------------------------
// 3D
// ---------------------------------------------------------------------------------------------

// a + b
void vect3_add(t_vect3 a, t_vect3 b, t_vect3& out);
inline t_vect3 vect3_add(t_vect3 a, t_vect3 b) {
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}
// b - a: the vector from a to b (point3d_sub has the opposite order).
void vect3_sub(t_vect3 a, t_vect3 b, t_vect3& out);
inline t_vect3 vect3_sub(t_vect3 a, t_vect3 b) {
    return {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
}
// k * v
void vect3_scale(t_vect3 v, float k, t_vect3& out);
inline t_vect3 vect3_scale(t_vect3 v, float k) {
    return {k * v[0], k * v[1], k * v[2]};
}
// P + t * D
void vect3_add_scaled(t_vect3 P, t_vect3 D, float t, t_vect3& out);
inline t_vect3 vect3_add_scaled(t_vect3 P, t_vect3 D, float t) {
    return {float(double(P[0]) + double(t) * D[0]), float(double(P[1]) + double(t) * D[1]),
            float(double(P[2]) + double(t) * D[2])};
}
// (a.x*b.x, a.y*b.y, a.z*b.z)
void vect3_multiply_components(t_vect3 a, t_vect3 b, t_vect3& out);
t_vect3 vect3_multiply_components(t_vect3 a, t_vect3 b);
// (a + b) * 0.5
void vect3_middle(t_vect3 a, t_vect3 b, t_vect3& out);
inline t_vect3 vect3_middle(t_vect3 a, t_vect3 b) {
    return {float((double(a[0]) + b[0]) * 0.5), float((double(a[1]) + b[1]) * 0.5),
            float((double(a[2]) + b[2]) * 0.5)};
}
void vect3_mean(t_vect3 a, t_vect3 b, t_vect3& out);
t_vect3 vect3_mean(t_vect3 a, t_vect3 b);
inline float vect3_dot(t_vect3 a, t_vect3 b) {
    return float(double(a[0]) * b[0] + double(a[1]) * b[1] + double(a[2]) * b[2]);
}
// a x b
void vect3_cross(t_vect3 a, t_vect3 b, t_vect3& out);
inline t_vect3 vect3_cross(t_vect3 a, t_vect3 b) {
    return {float(double(a[1]) * b[2] - double(a[2]) * b[1]),
            float(double(a[2]) * b[0] - double(a[0]) * b[2]),
            float(double(a[0]) * b[1] - double(a[1]) * b[0])};
}
// b x a when swap is set, else a x b.
void vect3_cross_ordered(t_vect3 a, t_vect3 b, bool swap, t_vect3& out);
t_vect3 vect3_cross_ordered(t_vect3 a, t_vect3 b, bool swap);
inline float vect3_length(t_vect3 v) {
    return float(std::sqrt(double(v[0]) * v[0] + double(v[1]) * v[1] + double(v[2]) * v[2]));
}
inline float vect3_length_sq(t_vect3 v) {
    return float(double(v[0]) * v[0] + double(v[1]) * v[1] + double(v[2]) * v[2]);
}
inline float vect3_distance(t_vect3 a, t_vect3 b) {
    return vect3_length(vect3_sub(a, b));
}
inline float vect3_distance_sq(t_vect3 a, t_vect3 b) {
    return vect3_length_sq(vect3_sub(a, b));
}
// Scales v to unit length in place and returns its former length; a zero vector stays zero
// and 0 is returned.
inline float vect3_normalize(t_vect3& v) {
    const float len = vect3_length(v);
    if (len > 0.0f) {
        const float inv = float(1.0 / len);
        v = {v[0] * inv, v[1] * inv, v[2] * inv};
    }
    return len;
}
// v scaled to unit length as vect3_normalize scales it; a zero vector comes back zero.
inline t_vect3 vect3_unit(t_vect3 v) {
    vect3_normalize(v);
    return v;
}
// Distance of P from the line AB; 0 when A = B.
float vect3_distance_to_line(t_vect3 P, t_vect3 A, t_vect3 B);
// |(P - A) x D|^2: the squared distance of P from the line (A, D) when D is a unit vector
// (|D|^2 times it otherwise).
float vect3_distance_sq_to_line_dir(t_vect3 P, t_vect3 A, t_vect3 D);
// A + D * (D.(P - A)) / (D.D); D need not be unit; a zero D gives NaN coordinates.
void vect3_project_on_line(t_vect3 P, t_vect3 A, t_vect3 D, t_vect3& out);
t_vect3 vect3_project_on_line(t_vect3 P, t_vect3 A, t_vect3 D);
// Projection of Q on the plane through O with unit normal N.
void vect3_project_on_plane(t_vect3 O, t_vect3 N, t_vect3 Q, t_vect3& out);
t_vect3 vect3_project_on_plane(t_vect3 O, t_vect3 N, t_vect3 Q);
// (P - O).N >= 0: P on the side N points to, or on the plane.
bool vect3_on_positive_side(t_vect3 O, t_vect3 N, t_vect3 P);
// Every component differs by less than tol (strict).
bool vect3_equal_tol(t_vect3 a, t_vect3 b, float tol);
bool vect3_within_tol(t_vect3 a, t_vect3 b, float tol);
// vect3_equal_tol with geom_tolerance.
bool vect3_equal_eps(t_vect3 a, t_vect3 b);
// |b - a| < geom_tolerance (strict).
bool real_equal_eps(float a, float b);
// Unsigned angle between a and b in [0, pi].
float vect3_angle(t_vect3 a, t_vect3 b);
// Unsigned angle between a and b in [0, pi], given c = a x b.
float vect3_angle_from_cross(t_vect3 a, t_vect3 b, t_vect3 c);
// vect3_angle(a, b), negated when (a x b).N < 0 (kept positive when that product is 0).
float vect3_signed_angle(t_vect3 a, t_vect3 b, t_vect3 N);
// v turned counter-clockwise about the z axis.
void vect3_rotate_z(t_vect3 v, float angle, t_vect3& out);
t_vect3 vect3_rotate_z(t_vect3 v, float angle);
// P turned by angle about the axis through A with unit direction D (right-hand rule). D is
// used as given, not normalised.
void vect3_rotate_axis(t_vect3 A, t_vect3 D, t_vect3 P, float angle, t_vect3& out);
t_vect3 vect3_rotate_axis(t_vect3 A, t_vect3 D, t_vect3 P, float angle);
// The same turn given the cosine and sine the angle has in single precision: a curve that turns
// many points by the same angles works them out once. Inline, as curves call it point by point.
inline t_vect3 vect3_rotate_axis_by(t_vect3 A, t_vect3 D, t_vect3 P, float c, float s) {
    // Matrix terms and row sums stay in 32-bit floats on purpose: rotated points are compared
    // with stored ones, and the float accumulation is what those were made with.
    const float t = 1.0f - c;
    const float x = D[0], y = D[1], z = D[2];
    const t_vect3 q = vect3_sub(A, P);
    const float m00 = c + t * x * x, m01 = t * x * y - s * z, m02 = t * x * z + s * y;
    const float m10 = t * x * y + s * z, m11 = c + t * y * y, m12 = t * y * z - s * x;
    const float m20 = t * x * z - s * y, m21 = t * y * z + s * x, m22 = c + t * z * z;
    float r0 = m00 * q[0];
    r0 += m01 * q[1];
    r0 += m02 * q[2];
    float r1 = m10 * q[0];
    r1 += m11 * q[1];
    r1 += m12 * q[2];
    float r2 = m20 * q[0];
    r2 += m21 * q[1];
    r2 += m22 * q[2];
    return {r0 + A[0], r1 + A[1], r2 + A[2]};
}

// (-v.x, v.z, v.y)
void vect3_flip_x_swap_yz(t_vect3 v, t_vect3& out);
t_vect3 vect3_flip_x_swap_yz(t_vect3 v);
void vect3_swap(t_vect3& a, t_vect3& b);

} // namespace tv
