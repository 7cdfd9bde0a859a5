/*
 * Does the arithmetic behind planar and spatial vector geometry: lengths, projections, mirror
 * images, angles and turns. The forms with an output parameter hand over to the form that returns
 * a value and assign its result in one step, so a formula is changed in one place only. Distances,
 * sides and angles are built from difference vectors fed into dot and cross products, so the
 * argument order of the subtraction decides the signs. Most sums are formed in double and rounded
 * to float at the end. No state is kept between calls.
 */
#include "foundation/vect_math.h"

#include "foundation/tolerances.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace tv {

namespace {

// Double precision, so that adding it to an arctangent rounds only once, when the sum is narrowed
// to float.
constexpr double kPi = std::numbers::pi;
// Stored constants of the angle routines, kept at their 32-bit values.
constexpr float kHalfPiF = std::numbers::pi_v<float> / 2.0f;
// What polar_angle returns for the negative y axis, where y / x cannot be formed.
constexpr float kThreeHalfPiF = 4.712389f;

} // namespace

// Inputs are taken by value everywhere, so an output that aliases an input is written only after
// every input has been read.

// ---------------------------------------------------------------------------------------------
// 2D
// ---------------------------------------------------------------------------------------------

void vect2_add(t_vect2 a, t_vect2 b, t_vect2& out) {
    // Two arguments select the inline overload that returns a vector, so this is not a recursive
    // call. The other output forms work the same way.
    out = vect2_add(a, b);
}
t_vect2 vect2_plus(t_vect2 a, t_vect2 b) {
    return vect2_add(a, b);
}
void vect2_plus(t_vect2 a, t_vect2 b, t_vect2& out) {
    out = vect2_add(a, b);
}
void vect2_add_in_place(t_vect2& a, t_vect2 b) {
    a = vect2_add(a, b);
}

void vect2_sub(t_vect2 a, t_vect2 b, t_vect2& out) {
    out = vect2_sub(a, b);
}

void vect2_scale(t_vect2 v, float k, t_vect2& out) {
    out = vect2_scale(v, k);
}
t_vect2 vect2_times(t_vect2 v, float k) {
    return vect2_scale(v, k);
}
void vect2_times(t_vect2 v, float k, t_vect2& out) {
    out = vect2_scale(v, k);
}

void vect2_add_scaled(t_vect2 P, t_vect2 D, float t, t_vect2& out) {
    out = vect2_add_scaled(P, D, t);
}

// The direction is taken from a normalised copy while the subtraction starts from the untouched v.
// With v = (3, 4) and len = 5 the result is about (0, 0); a len above the length of v carries on
// past the origin, so len = 10 gives about (-3, -4).
t_vect2 vect2_shorten(t_vect2 v, float len) {
    t_vect2 u = v;
    if (vect2_normalize(u) == 0.0f)
        return v;
    return {float(double(v[0]) - double(len) * u[0]), float(double(v[1]) - double(len) * u[1])};
}
void vect2_shorten(t_vect2 v, float len, t_vect2& out) {
    out = vect2_shorten(v, len);
}

void vect2_middle(t_vect2 a, t_vect2 b, t_vect2& out) {
    out = vect2_middle(a, b);
}
t_vect2 vect2_mean(t_vect2 a, t_vect2 b) {
    return vect2_middle(a, b);
}
void vect2_mean(t_vect2 a, t_vect2 b, t_vect2& out) {
    out = vect2_middle(a, b);
}

// Goes two thirds of the way from C along the median to the middle of AB. For A = (0, 0), B = (6,
// 0), C = (0, 6) the middle is (3, 0) and the result is (2, 2) up to rounding.
t_vect2 vect2_triangle_centroid(t_vect2 A, t_vect2 B, t_vect2 C) {
    const t_vect2 m = vect2_middle(A, B);
    // A float literal widened to double: the factor keeps its 32-bit value, which is not the
    // double nearest to 2/3.
    const double k = 0.6666667f;
    return {float(C[0] + k * (double(m[0]) - C[0])), float(C[1] + k * (double(m[1]) - C[1]))};
}
void vect2_triangle_centroid(t_vect2 A, t_vect2 B, t_vect2 C, t_vect2& out) {
    out = vect2_triangle_centroid(A, B, C);
}

// Squaring in double keeps large float coordinates from overflowing: 1e30 squared does not fit a
// float but does fit a double.
float vect2_length(t_vect2 v) {
    return float(std::sqrt(double(v[0]) * v[0] + double(v[1]) * v[1]));
}
float vect2_distance(t_vect2 a, t_vect2 b) {
    return vect2_length(vect2_sub(a, b));
}

// Callers such as vect2_shorten rely on both effects, the changed v and the returned old length.
float vect2_normalize(t_vect2& v) {
    const float len = vect2_length(v);
    // Also false for a NaN length, so such a vector is left as it was.
    if (len > 0.0f) {
        // The inverse is rounded to float before it multiplies the coordinates, so the new length
        // can differ from 1 in the last bits. Dividing directly would give slightly different
        // results.
        const float inv = float(1.0 / len);
        v = {v[0] * inv, v[1] * inv};
    }
    return len;
}

t_vect2 vect2_perpendicular(t_vect2 v, bool ccw) {
    if (ccw)
        return {-v[1], v[0]};
    return {v[1], -v[0]};
}
void vect2_perpendicular(t_vect2 v, bool ccw, t_vect2& out) {
    out = vect2_perpendicular(v, ccw);
}

// The cross product with a unit direction is the distance itself. For A = (0, 0), B = (2, 0), P =
// (1, -3) the unit direction is (1, 0) and the result is 1 * 0 - (-3) * 1 = 3, positive because P
// lies to the right. When A = B the direction stays zero and so does the result.
float vect2_signed_distance_to_line(t_vect2 P, t_vect2 A, t_vect2 B) {
    t_vect2 u = vect2_sub(A, B);
    vect2_normalize(u);
    return vect2_cross(vect2_sub(A, P), u);
}

float vect2_abscissa_on_line(t_vect2 P, t_vect2 A, t_vect2 B) {
    t_vect2 u = vect2_sub(A, B);
    vect2_normalize(u);
    return vect2_dot(vect2_sub(A, P), u);
}

// Only the sign is needed, so AB is not normalised. When A = B the product is 0 and the answer is
// true for finite points.
bool vect2_right_of_line(t_vect2 A, t_vect2 B, t_vect2 C) {
    return vect2_cross(vect2_sub(A, C), vect2_sub(A, B)) >= 0.0f;
}

// Dividing by D.D makes up for the length of D, once for the dot product and once for the step
// along D, which is why no square root is needed.
t_vect2 vect2_project_on_line(t_vect2 P, t_vect2 A, t_vect2 D) {
    const double k = double(vect2_dot(D, vect2_sub(A, P))) / double(vect2_dot(D, D));
    return {float(A[0] + D[0] * k), float(A[1] + D[1] * k)};
}
void vect2_project_on_line(t_vect2 P, t_vect2 A, t_vect2 D, t_vect2& out) {
    out = vect2_project_on_line(P, A, D);
}

// Solves for the crossing of the line with slope m and the perpendicular through P. For A = (0,
// 0), B = (1, 1), P = (2, 0): m = 1, x = 2 / 2 = 1 and y = 2 / 2 = 1.
t_vect2 vect2_foot_on_line(t_vect2 P, t_vect2 A, t_vect2 B) {
    // Keeps the slope from dividing by zero. Coincident points A = B also end up here and are
    // treated as a vertical line.
    if (A[0] == B[0])
        return {A[0], P[1]};
    const double m = (double(B[1]) - A[1]) / (double(B[0]) - A[0]);
    const double mm = m * m;
    const double x = (P[0] + m * (double(P[1]) - A[1]) + mm * A[0]) / (1.0 + mm);
    const double y = (A[1] - m * A[0] + m * P[0] + mm * P[1]) / (1.0 + mm);
    return {float(x), float(y)};
}
void vect2_foot_on_line(t_vect2 P, t_vect2 A, t_vect2 B, t_vect2& out) {
    out = vect2_foot_on_line(P, A, B);
}

// Splits P - Q into a part along D and a part across it, then rebuilds the point with the across
// part negated. With Q = (0, 0), D = (1, 0), P = (3, 2) the parts are 3 and 2, giving (3, -2). D
// must have unit length, as both parts are otherwise scaled by its squared length.
t_vect2 vect2_mirror_across_line(t_vect2 P, t_vect2 Q, t_vect2 D) {
    const t_vect2 n = vect2_perpendicular(D, true);
    const t_vect2 w = vect2_sub(Q, P);
    const double along = vect2_dot(w, D);
    const double across = vect2_dot(w, n);
    return {float(Q[0] + D[0] * along - n[0] * across), float(Q[1] + D[1] * along - n[1] * across)};
}
void vect2_mirror_across_line(t_vect2 P, t_vect2 Q, t_vect2 D, t_vect2& out) {
    out = vect2_mirror_across_line(P, Q, D);
}

// The strict comparison means a tol of 0 is false even for identical points, and a NaN coordinate
// never compares equal.
bool vect2_equal_tol(t_vect2 a, t_vect2 b, float tol) {
    return std::fabs(a[0] - b[0]) < tol && std::fabs(a[1] - b[1]) < tol;
}
bool vect2_within_tol(t_vect2 a, t_vect2 b, float tol) {
    return vect2_equal_tol(a, b, tol);
}

float vect2_angle(t_vect2 a, t_vect2 b) {
    const auto is_zero = [](t_vect2 v) {
        return std::fabs(v[0]) < kZeroVectorComponent && std::fabs(v[1]) < kZeroVectorComponent;
    };
    // Must come before the products: two zero vectors would otherwise reach the perpendicular case
    // below and give -pi/2.
    if (is_zero(a) || is_zero(b))
        return 0.0f;
    const float d = vect2_dot(a, b);
    const float c = vect2_cross(a, b);
    double r;
    // The arctangent covers only the half plane where the dot product is positive; a perpendicular
    // pair has no quotient and takes its sign from the cross product.
    if (d != 0.0f)
        r = std::atan(double(c) / d);
    else
        r = c <= 0.0f ? -double(kHalfPiF) : double(kHalfPiF);
    // A negative dot product means more than a quarter turn, so r is moved by half a turn. For a =
    // (1, 0), b = (-1, 1): d = -1, c = 1, r = -pi/4, and the result is 3pi/4.
    if (d >= 0.0f)
        return float(r);
    // Opposite vectors (c = 0, r = -0) land on +pi, never -pi.
    return float(r > 0.0 ? r - kPi : r + kPi);
}

float vect2_turn_angle(t_vect2 A, t_vect2 B, t_vect2 C) {
    return vect2_angle(vect2_sub(A, B), vect2_sub(B, C));
}

// The sign of the sine picks the half turn and the sign of the cosine the quarter within the lower
// half. For (0, -1) the second case gives 2pi - pi/2 = 3pi/2. Both values must lie in [-1, 1],
// since the inverse functions give NaN outside it.
float angle_from_cos_sin(const t_vect2& p_cosSin) {
    const double c = p_cosSin[0];
    const double s = p_cosSin[1];
    double a;
    // A NaN sine is sent here on purpose, so the angle then comes from the cosine alone.
    if (s >= 0 || std::isnan(s))
        a = std::acos(c);
    else if (c >= 0)
        a = 2.0 * std::numbers::pi - std::asin(-s);
    else
        a = std::numbers::pi + std::asin(-s);
    return static_cast<float>(a);
}

float polar_angle(float x, float y) {
    if (x == 0.0f && y == 0.0f)
        return float(kPi);
    if (x == 0.0f)
        return y > 0.0f ? kHalfPiF : kThreeHalfPiF;
    // Has to precede the general case, where x > 0 with y = 0 would fall into the branch that adds
    // a full turn and yield 2pi instead of 0.
    if (y == 0.0f)
        return x > 0.0f ? 0.0f : float(kPi);
    // Here neither coordinate is zero. (1, -1) gives t = -pi/4 and 7pi/4 after the full turn is
    // added; (-1, -1) gives t = pi/4 and 5pi/4 after the half turn.
    const double t = std::atan(double(y) / x);
    if (x > 0.0f)
        return float(y > 0.0f ? t : t + 2.0 * kPi);
    return float(t + kPi);
}

t_vect2 vect2_rotate(t_vect2 v, float angle) {
    const double c = std::cos(double(angle));
    const double s = std::sin(double(angle));
    return {float(c * v[0] - s * v[1]), float(s * v[0] + c * v[1])};
}
void vect2_rotate(t_vect2 v, float angle, t_vect2& out) {
    out = vect2_rotate(v, angle);
}
t_vect2 vect2_rotate_copy(t_vect2 v, float angle) {
    return vect2_rotate(v, angle);
}
void vect2_rotate_copy(t_vect2 v, float angle, t_vect2& out) {
    out = vect2_rotate(v, angle);
}

t_vect2 vect2_rotate_dir(t_vect2 v, bool cw, float angle) {
    if (!cw)
        return vect2_rotate(v, angle);
    // The same matrix as vect2_rotate with the sine terms negated, which is a turn by -angle: (1,
    // 0) turned by pi/2 becomes (0, -1) up to rounding.
    const double c = std::cos(double(angle));
    const double s = std::sin(double(angle));
    return {float(c * v[0] + s * v[1]), float(-s * v[0] + c * v[1])};
}
void vect2_rotate_dir(t_vect2 v, bool cw, float angle, t_vect2& out) {
    out = vect2_rotate_dir(v, cw, angle);
}

t_vect2 vect2_rotate_about(t_vect2 C, t_vect2 P, float angle) {
    return vect2_add(C, vect2_rotate(vect2_sub(C, P), angle));
}
void vect2_rotate_about(t_vect2 C, t_vect2 P, float angle, t_vect2& out) {
    out = vect2_rotate_about(C, P, angle);
}

void vect2_swap(t_vect2& a, t_vect2& b) {
    std::swap(a, b);
}

t_vect2 vect3_to_vect2(t_vect3 v) {
    return {v[0], v[1]};
}
void vect3_to_vect2(t_vect3 v, t_vect2& out) {
    out = vect3_to_vect2(v);
}
t_vect3 vect2_to_vect3(t_vect2 v, float z) {
    return {v[0], v[1], z};
}
void vect2_to_vect3(t_vect2 v, float z, t_vect3& out) {
    out = vect2_to_vect3(v, z);
}

// ---------------------------------------------------------------------------------------------
// 3D
// ---------------------------------------------------------------------------------------------

void vect3_add(t_vect3 a, t_vect3 b, t_vect3& out) {
    out = vect3_add(a, b);
}

void vect3_sub(t_vect3 a, t_vect3 b, t_vect3& out) {
    out = vect3_sub(a, b);
}

void vect3_scale(t_vect3 v, float k, t_vect3& out) {
    out = vect3_scale(v, k);
}

void vect3_add_scaled(t_vect3 P, t_vect3 D, float t, t_vect3& out) {
    out = vect3_add_scaled(P, D, t);
}

t_vect3 vect3_multiply_components(t_vect3 a, t_vect3 b) {
    return {a[0] * b[0], a[1] * b[1], a[2] * b[2]};
}
void vect3_multiply_components(t_vect3 a, t_vect3 b, t_vect3& out) {
    out = vect3_multiply_components(a, b);
}

void vect3_middle(t_vect3 a, t_vect3 b, t_vect3& out) {
    out = vect3_middle(a, b);
}
t_vect3 vect3_mean(t_vect3 a, t_vect3 b) {
    return vect3_middle(a, b);
}
void vect3_mean(t_vect3 a, t_vect3 b, t_vect3& out) {
    out = vect3_middle(a, b);
}

void vect3_cross(t_vect3 a, t_vect3 b, t_vect3& out) {
    out = vect3_cross(a, b);
}

// Swapping the operands reverses the direction of the result, so the flag chooses which way a
// normal points.
t_vect3 vect3_cross_ordered(t_vect3 a, t_vect3 b, bool swap) {
    return swap ? vect3_cross(b, a) : vect3_cross(a, b);
}
void vect3_cross_ordered(t_vect3 a, t_vect3 b, bool swap, t_vect3& out) {
    out = vect3_cross_ordered(a, b, swap);
}

// With u of unit length, the length of the cross product is the distance. Coincident A and B leave
// u zero, hence 0.
float vect3_distance_to_line(t_vect3 P, t_vect3 A, t_vect3 B) {
    t_vect3 u = vect3_sub(A, B);
    vect3_normalize(u);
    return vect3_length(vect3_cross(u, vect3_sub(A, P)));
}

float vect3_distance_sq_to_line_dir(t_vect3 P, t_vect3 A, t_vect3 D) {
    return vect3_length_sq(vect3_cross(vect3_sub(A, P), D));
}

t_vect3 vect3_project_on_line(t_vect3 P, t_vect3 A, t_vect3 D) {
    const double k = double(vect3_dot(D, vect3_sub(A, P))) / double(vect3_dot(D, D));
    return {float(A[0] + D[0] * k), float(A[1] + D[1] * k), float(A[2] + D[2] * k)};
}
void vect3_project_on_line(t_vect3 P, t_vect3 A, t_vect3 D, t_vect3& out) {
    out = vect3_project_on_line(P, A, D);
}

// The difference runs from Q to O, so k is the signed step that brings Q back to the plane. For O
// at the origin, N = (0, 0, 1), Q = (1, 2, 5): k = -5 and the result is (1, 2, 0). A normal that
// is not of unit length makes the step too long or too short.
t_vect3 vect3_project_on_plane(t_vect3 O, t_vect3 N, t_vect3 Q) {
    const float k = vect3_dot(vect3_sub(Q, O), N);
    if (k == 0.0f)
        return Q;
    return vect3_add_scaled(Q, N, k);
}
void vect3_project_on_plane(t_vect3 O, t_vect3 N, t_vect3 Q, t_vect3& out) {
    out = vect3_project_on_plane(O, N, Q);
}

bool vect3_on_positive_side(t_vect3 O, t_vect3 N, t_vect3 P) {
    return vect3_dot(vect3_sub(O, P), N) >= 0.0f;
}

bool vect3_equal_tol(t_vect3 a, t_vect3 b, float tol) {
    return std::fabs(a[0] - b[0]) < tol && std::fabs(a[1] - b[1]) < tol && std::fabs(a[2] - b[2]) < tol;
}
bool vect3_within_tol(t_vect3 a, t_vect3 b, float tol) {
    return vect3_equal_tol(a, b, tol);
}
bool vect3_equal_eps(t_vect3 a, t_vect3 b) {
    return vect3_equal_tol(a, b, geom_tolerance);
}
bool real_equal_eps(float a, float b) {
    return std::fabs(b - a) < geom_tolerance;
}

// The length of c carries no sign, so the result is unsigned and c may be either a x b or b x a.
float vect3_angle_from_cross(t_vect3 a, t_vect3 b, t_vect3 c) {
    const float d = vect3_dot(a, b);
    double r;
    if (d != 0.0f)
        r = std::atan(double(vect3_length(c)) / d);
    else
        r = kHalfPiF;
    // A negative dot product makes the arctangent zero or negative; adding pi brings it into the
    // upper quarter. With d = -1 and a cross length of 1, -pi/4 becomes 3pi/4, and opposite
    // vectors give pi.
    if (d < 0.0f && r <= 0.0)
        r += kPi;
    return float(r);
}

float vect3_angle(t_vect3 a, t_vect3 b) {
    return vect3_angle_from_cross(a, b, vect3_cross(a, b));
}

float vect3_signed_angle(t_vect3 a, t_vect3 b, t_vect3 N) {
    const float angle = vect3_angle(a, b);
    return vect3_dot(vect3_cross(a, b), N) < 0.0f ? -angle : angle;
}

t_vect3 vect3_rotate_z(t_vect3 v, float angle) {
    const double c = std::cos(double(angle));
    const double s = std::sin(double(angle));
    return {float(c * v[0] - s * v[1]), float(s * v[0] + c * v[1]), v[2]};
}
void vect3_rotate_z(t_vect3 v, float angle, t_vect3& out) {
    out = vect3_rotate_z(v, angle);
}

t_vect3 vect3_rotate_axis(t_vect3 A, t_vect3 D, t_vect3 P, float angle) {
    // The cosine and sine are rounded to float before the call, so turning a point here gives the
    // same result as passing precomputed single-precision values to vect3_rotate_axis_by.
    return vect3_rotate_axis_by(A, D, P, float(std::cos(double(angle))), float(std::sin(double(angle))));
}

void vect3_rotate_axis(t_vect3 A, t_vect3 D, t_vect3 P, float angle, t_vect3& out) {
    out = vect3_rotate_axis(A, D, P, angle);
}

// Applying it twice restores v. It is a half turn and not a reflection, so right-handed axes stay
// right-handed.
t_vect3 vect3_flip_x_swap_yz(t_vect3 v) {
    return {-v[0], v[2], v[1]};
}
void vect3_flip_x_swap_yz(t_vect3 v, t_vect3& out) {
    out = vect3_flip_x_swap_yz(v);
}

void vect3_swap(t_vect3& a, t_vect3& b) {
    std::swap(a, b);
}

} // namespace tv
