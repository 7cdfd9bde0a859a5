#include "foundation/triangle3d.h"

#include "foundation/vect_math.h"

#include <algorithm>
#include <cmath>

namespace tv {

namespace {

// Not a distance: the determinant of the line against the triangle (a volume-like product of the
// direction and the two edges) at or below which the line counts as parallel to the triangle.
constexpr double kParallelDeterminant = 1e-7;
// Not a distance: how far the barycentric products may stray outside the triangle, so that a
// line through an edge or a vertex shared by two triangles hits both.
constexpr double kEdgeTolerance = 1e-9;
// Not a distance: a bound of the relative rounding of the test's products and sums of three
// products in doubles of float values (about 8 units in the last place), with room to spare.
constexpr double kRounding = 1e-15;
// Not a distance: relative slack for the rounding of the box test itself, far above it.
constexpr double kBoxTestSlack = 1e-12;
// Not a distance: relative slack for edges rounded to floats (2^-24 per coordinate).
constexpr double kFloatEdgeSlack = 1e-6;

struct D3 {
    double x, y, z;
};

D3 d3(t_vect3 v) {
    return {v[0], v[1], v[2]};
}
D3 sub(D3 a, D3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
double dot(D3 a, D3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
D3 cross(D3 a, D3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

} // namespace

bool line_triangle_intersection_edges(t_vect3 P, t_vect3 D, t_vect3 A, t_vect3 e1, t_vect3 e2, t_vect3 N,
                                      t_vect3& X) {
    const D3 d = d3(D);
    const D3 E1 = d3(e1);
    const D3 p = cross(d, d3(e2));
    const double det = dot(E1, p);
    const D3 s = sub(d3(P), d3(A));
    const double u = dot(s, p);
    const double v = dot(d, cross(s, E1));
    if (det > kParallelDeterminant) {
        if (u < -kEdgeTolerance || u > det || v < -kEdgeTolerance || u + v > det)
            return false;
    } else if (det < -kParallelDeterminant) {
        if (u < det || u > kEdgeTolerance || v > kEdgeTolerance || u + v < det)
            return false;
    } else {
        return false;
    }
    const D3 n = d3(N);
    const double nd = dot(n, d);
    if (nd == 0.0)
        return false;
    const double t = -dot(n, s) / nd;
    X = {float(P[0] + t * d.x), float(P[1] + t * d.y), float(P[2] + t * d.z)};
    return true;
}

// The reach of the test. With det, u and v computed from e1, e2, D and s = P - A, each off its
// exact value by at most kRounding times the product of the L1 lengths of its factors (L bounds
// |e1|, |e2|, S bounds |s|, all L1):
//   |det error| <= Edet = kRounding L^2 |D|,  |u|, |v|, |u + v| errors together <= E - Edet with
//   E = kRounding |D| L (L + 4 S).
// An accepted line has |det| > 1e-7, so the exact determinant is at least 1e-7 - Edet (required
// to be half of it), and the exact barycentric coordinates b = u / det, c = v / det of its
// crossing with the plane satisfy b >= -eps, c >= -eps, b + c <= 1 + eps with
//   eps = (1e-9 + E) / (1e-7 - Edet).
// That region is the triangle with corners (-eps, -eps), (1 + 2 eps, -eps), (-eps, 1 + 2 eps),
// each within 3 eps L of a corner of the triangle spanned by the rounded edges, which lie within
// 1e-6 L of the vertices: the crossing lies within (3 eps + 1e-6) L of the triangle, so in the
// box grown by that much. The line misses the grown box when one of the axes D x (unit axis)
// separates them, tested with a slack above the rounding of that test.
bool line_may_meet_triangles_in_box(t_vect3 P, t_vect3 D, t_vect3 p_lo, t_vect3 p_hi, float p_edgeL1) {
    const double L = double(p_edgeL1) * (1.0 + kFloatEdgeSlack);
    double c[3];
    double h[3];
    double pc[3];
    double d1 = 0.0;
    double S = 0.0;
    for (size_t i = 0; i < 3; ++i) {
        c[i] = (double(p_lo[i]) + double(p_hi[i])) / 2.0;
        h[i] = (double(p_hi[i]) - double(p_lo[i])) / 2.0;
        pc[i] = double(P[i]) - c[i];
        d1 += std::fabs(double(D[i]));
        S += std::fabs(pc[i]) + h[i];
    }
    const double eDet = kRounding * L * L * d1;
    if (!(eDet <= kParallelDeterminant / 2.0))
        return true;
    const double e = kRounding * d1 * L * (L + 4.0 * S);
    const double eps = (kEdgeTolerance + e) / (kParallelDeterminant - eDet);
    const double m = (3.0 * eps + kFloatEdgeSlack) * L * (1.0 + kBoxTestSlack);
    if (!std::isfinite(m) || !std::isfinite(S))
        return true;
    const double dx = D[0];
    const double dy = D[1];
    const double dz = D[2];
    // D x X, D x Y, D x Z.
    const double axes[3][3] = {{0.0, dz, -dy}, {-dz, 0.0, dx}, {dy, -dx, 0.0}};
    for (const auto& a : axes) {
        double projection = 0.0;
        double radius = 0.0;
        double magnitude = 0.0;
        for (size_t i = 0; i < 3; ++i) {
            projection += a[i] * pc[i];
            radius += std::fabs(a[i]) * (h[i] + m);
            magnitude += std::fabs(a[i]) * (std::fabs(pc[i]) + std::fabs(c[i]) + h[i] + m);
        }
        if (std::fabs(projection) > radius + kBoxTestSlack * magnitude)
            return false;
    }
    return true;
}

std::array<double, 3> triangle_edges_cross(t_vect3 e1, t_vect3 e2) {
    const D3 c = cross(d3(e2), d3(e1));
    return {c.x, c.y, c.z};
}

// The determinant is dot(e1, D x e2) = D . (e2 x e1). Each product of two floats is exact in a
// double; the sums round, so that the computed determinant lies within Edet = kRounding L^2 |D| of
// the exact one (as above), and so does D . c for the computed product c: the determinant of a
// triangle whose product lies in the box is at most max |D . c| over the box, reached at a corner,
// plus twice that. The line crosses none of them when that stays within kParallelDeterminant.
bool line_may_cross_planes_in_box(t_vect3 D, const std::array<double, 3>& p_lo,
                                  const std::array<double, 3>& p_hi, float p_edgeL1) {
    const double L = double(p_edgeL1) * (1.0 + kFloatEdgeSlack);
    double centre = 0.0;
    double spread = 0.0;
    double d1 = 0.0;
    // What the rounding of these sums is relative to.
    double magnitude = 0.0;
    for (size_t i = 0; i < 3; ++i) {
        const double d = D[i];
        centre += d * (p_lo[i] + p_hi[i]) / 2.0;
        spread += std::fabs(d) * (p_hi[i] - p_lo[i]) / 2.0;
        d1 += std::fabs(d);
        magnitude += std::fabs(d) * (std::fabs(p_lo[i]) + std::fabs(p_hi[i]));
    }
    const double eDet = kRounding * L * L * d1;
    const double most = std::fabs(centre) + spread + kBoxTestSlack * magnitude + 3.0 * eDet;
    return !(most <= kParallelDeterminant * (1.0 - kBoxTestSlack));
}

bool line_triangle_intersection(t_vect3 P, t_vect3 D, t_vect3 A, t_vect3 B, t_vect3 C, t_vect3& X) {
    const t_vect3 e1 = vect3_sub(A, B);
    const t_vect3 e2 = vect3_sub(A, C);
    const D3 n = cross(d3(e1), d3(e2));
    return line_triangle_intersection_edges(P, D, A, e1, e2, {float(n.x), float(n.y), float(n.z)}, X);
}

bool segment_triangle_crossing(t_vect3 P1, t_vect3 P2, t_vect3 A, t_vect3 B, t_vect3 C) {
    t_vect3 X{};
    if (!line_triangle_intersection(P1, vect3_sub(P1, P2), A, B, C, X))
        return false;
    // Both ends see the crossing on the side of the other end.
    return vect3_dot(vect3_sub(P1, P2), vect3_sub(P1, X)) >= 0.0f &&
           vect3_dot(vect3_sub(P2, P1), vect3_sub(P2, X)) >= 0.0f;
}

void triangle_bounds(t_vect3 A, t_vect3 B, t_vect3 C, t_vect3& pv_min, t_vect3& pv_max) {
    for (size_t c = 0; c < 3; ++c) {
        pv_min[c] = std::min({A[c], B[c], C[c]});
        pv_max[c] = std::max({A[c], B[c], C[c]});
    }
}

bool triangles_intersect(t_vect3 A1, t_vect3 B1, t_vect3 C1, t_vect3 A2, t_vect3 B2, t_vect3 C2) {
    t_vect3 min1{};
    t_vect3 max1{};
    t_vect3 min2{};
    t_vect3 max2{};
    triangle_bounds(A1, B1, C1, min1, max1);
    triangle_bounds(A2, B2, C2, min2, max2);
    for (size_t c = 0; c < 3; ++c)
        if (min1[c] > max2[c] || min2[c] > max1[c])
            return false;
    const t_vect3 first[3] = {A1, B1, C1};
    const t_vect3 second[3] = {A2, B2, C2};
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        if (segment_triangle_crossing(first[i], first[j], A2, B2, C2) ||
            segment_triangle_crossing(second[i], second[j], A1, B1, C1))
            return true;
    }
    return false;
}

} // namespace tv
