// The value-passing vector family: every routine works on copies of its arguments and returns
// its result. It overlaps with vect_math.h, but its edge rules differ and are kept apart on
// purpose (opposite 2D vectors give -pi here and +pi there; point3d_sub is a - b while vect3_sub
// is b - a; the 3D angle with a zero vector is 3.14 here). Callers pick the family whose rule
// their code was written against.
#pragma once

#include "foundation/types.h"

#include <cstdint>

namespace tv {

// Scalars

// The smaller / larger of two floats; on equality a.
float min_single(float a, float b);
float max_single(float a, float b);
int32_t min_int(int32_t a, int32_t b);
int32_t max_int(int32_t a, int32_t b);
// |x| < kNearZeroBound
bool real_near_zero(float x);
// Direction of (x, y) in [-pi, pi): note the argument order (x first). Near-zero x gives 0 when y
// is near zero too, else +-pi/2; (-1, 0) gives -pi.
float point2d_atan2(float x, float y);

// 2D

// a - b: the program's one spelling of a difference of points, read as written. The geometry calls
// it by the million, so it is defined here.
inline t_vect2 point2d_difference(t_vect2 a, t_vect2 b) {
    return {a[0] - b[0], a[1] - b[1]};
}
// b - a
t_vect2 point2d_vector_to(t_vect2 a, t_vect2 b);
// Rounded to 32 bits.
float point2d_dot(t_vect2 a, t_vect2 b);
// a.x*b.y - a.y*b.x, rounded to 32 bits.
float point2d_cross(t_vect2 a, t_vect2 b);
// The same product at full working precision, where the sign of nearly parallel directions matters.
double point2d_cross_exact(t_vect2 a, t_vect2 b);
float point2d_length_sq(t_vect2 v);
float point2d_length(t_vect2 v);
// v / |v|; a zero vector comes back unchanged.
t_vect2 point2d_normalize(t_vect2 v);
// Signed angle from a to b in [-pi, pi): opposite vectors give -pi; 0 when both the dot and the
// cross product are near zero.
float point2d_angle_between(t_vect2 a, t_vect2 b);

// 3D

t_vect3 point3d_make(float x, float y, float z);
t_vect3 point3d_add(t_vect3 a, t_vect3 b);
// a - b, read as written (vect3_sub(a, b) is the vector from a to b, b - a).
inline t_vect3 point3d_sub(t_vect3 a, t_vect3 b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
// b - a
t_vect3 point3d_vector_to(t_vect3 a, t_vect3 b);
// k * v
t_vect3 point3d_scale(t_vect3 v, float k);
// a x b
t_vect3 point3d_cross(t_vect3 a, t_vect3 b);
// Rounded to 32 bits.
float point3d_dot(t_vect3 a, t_vect3 b);
float point3d_length_sq(t_vect3 v);
float point3d_length(t_vect3 v);
// Unsigned angle in [0, pi]; 3.14 (not pi) when either vector is zero.
float point3d_angle_between(t_vect3 a, t_vect3 b);
// In place: each component divided by |v| when |v| > 0; a zero vector stays as it is.
void point3d_normalize(t_vect3& v);

} // namespace tv
