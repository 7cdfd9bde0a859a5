/*
 * Provides scalar minimum and maximum, and 2D and 3D vector products, lengths, unit vectors and
 * angles on plain values. Angles are found by passing a dot and a cross product to an arctangent,
 * so lengths need not be normalised first in 2D. Sums of products are formed in double and
 * narrowed to float on return, except where the exact cross product is asked for. Apart from
 * point3d_normalize, which changes its argument, the routines leave the caller's variables alone,
 * and none keeps state.
 */
#include "foundation/vect_value.h"

#include "foundation/tolerances.h"

#include <cmath>
#include <numbers>

namespace tv {

namespace {
// Returned for the angle with a zero vector; kept as the two-decimal value callers compare against.
constexpr float kZeroVectorAngle = 3.14f;
} // namespace

// With a NaN in either argument the comparison is false, so a comes back; max_single behaves the
// same way.
float min_single(float a, float b) {
    return b < a ? b : a;
}
float max_single(float a, float b) {
    return b > a ? b : a;
}
int32_t min_int(int32_t a, int32_t b) {
    return b < a ? b : a;
}
int32_t max_int(int32_t a, int32_t b) {
    return b > a ? b : a;
}

bool real_near_zero(float x) {
    return std::fabs(x) < kNearZeroBound;
}

float point2d_atan2(float x, float y) {
    // A tolerance and not an exact zero test: a tiny x counts as lying on the y axis, which avoids
    // a huge quotient.
    if (real_near_zero(x)) {
        if (real_near_zero(y))
            return 0.0f;
        return float(y > 0.0f ? std::numbers::pi / 2 : -std::numbers::pi / 2);
    }
    const double t = std::atan(double(y) / x);
    if (x > 0.0f)
        return float(t);
    // For negative x the arctangent is half a turn off. (-1, 1) gives -pi/4 + pi = 3pi/4. The
    // strict test on y sends y = 0 to the subtraction, which is what makes opposite vectors give
    // -pi.
    return float(y > 0.0f ? t + std::numbers::pi : t - std::numbers::pi);
}

t_vect2 point2d_vector_to(t_vect2 a, t_vect2 b) {
    // The arguments are exchanged because point2d_difference subtracts its second from its first.
    return point2d_difference(b, a);
}
float point2d_dot(t_vect2 a, t_vect2 b) {
    return float(double(a[0]) * b[0] + double(a[1]) * b[1]);
}
float point2d_cross(t_vect2 a, t_vect2 b) {
    return float(point2d_cross_exact(a, b));
}
// The product of two floats fits a double exactly, so only the final subtraction can round.
double point2d_cross_exact(t_vect2 a, t_vect2 b) {
    return double(a[0]) * b[1] - double(a[1]) * b[0];
}
float point2d_length_sq(t_vect2 v) {
    return float(double(v[0]) * v[0] + double(v[1]) * v[1]);
}
float point2d_length(t_vect2 v) {
    return float(std::sqrt(double(v[0]) * v[0] + double(v[1]) * v[1]));
}

t_vect2 point2d_normalize(t_vect2 v) {
    const double len = std::sqrt(double(v[0]) * v[0] + double(v[1]) * v[1]);
    // Written as a negation so that a NaN length also returns v unchanged.
    if (!(len > 0.0))
        return v;
    return {float(v[0] / len), float(v[1] / len)};
}

// The dot product stands for x and the cross product for y. Both grow with the vector lengths, so
// the near-zero bound applies to these products: two very short vectors can give 0 whatever their
// directions.
float point2d_angle_between(t_vect2 a, t_vect2 b) {
    return point2d_atan2(point2d_dot(a, b), point2d_cross(a, b));
}

t_vect3 point3d_make(float x, float y, float z) {
    return {x, y, z};
}
t_vect3 point3d_add(t_vect3 a, t_vect3 b) {
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}
t_vect3 point3d_vector_to(t_vect3 a, t_vect3 b) {
    return point3d_sub(b, a);
}
t_vect3 point3d_scale(t_vect3 v, float k) {
    return {k * v[0], k * v[1], k * v[2]};
}

t_vect3 point3d_cross(t_vect3 a, t_vect3 b) {
    return {float(double(a[1]) * b[2] - double(a[2]) * b[1]),
            float(double(a[2]) * b[0] - double(a[0]) * b[2]),
            float(double(a[0]) * b[1] - double(a[1]) * b[0])};
}

float point3d_dot(t_vect3 a, t_vect3 b) {
    return float(double(a[0]) * b[0] + double(a[1]) * b[1] + double(a[2]) * b[2]);
}

float point3d_length_sq(t_vect3 v) {
    return float(double(v[0]) * v[0] + double(v[1]) * v[1] + double(v[2]) * v[2]);
}

float point3d_length(t_vect3 v) {
    return float(std::sqrt(double(v[0]) * v[0] + double(v[1]) * v[1] + double(v[2]) * v[2]));
}

float point3d_angle_between(t_vect3 a, t_vect3 b) {
    // Multiplied in double, so that two long vectors do not overflow the product of their lengths.
    const double l = double(point3d_length(a)) * point3d_length(b);
    if (l == 0.0)
        return kZeroVectorAngle;
    // Dividing by l turns the arguments into the sine and cosine of the angle. The sine is a
    // length and so not negative, which keeps the result in the upper half turn.
    return float(std::atan2(point3d_length(point3d_cross(a, b)) / l, point3d_dot(a, b) / l));
}

void point3d_normalize(t_vect3& v) {
    // Kept in double and divided into each component directly, so a component is rounded only
    // once; vect3_normalize multiplies by a rounded inverse and may differ in the last bit.
    const double len = std::sqrt(double(v[0]) * v[0] + double(v[1]) * v[1] + double(v[2]) * v[2]);
    if (len > 0.0)
        v = {float(v[0] / len), float(v[1] / len), float(v[2] / len)};
}

} // namespace tv
