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
