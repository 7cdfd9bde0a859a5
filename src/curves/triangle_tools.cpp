/*
 * Measures a point as two angles in a frame built on three corners, rebuilds a point from two
 * angles and a distance, and compares records of four corners. Both directions take their axes
 * from the same helper, so their signs agree. The two mode conversions chain them: they build the
 * point, then measure it from B. No state is kept between calls.
 */
#include "curves/triangle_tools.h"

#include "curves/curve_helpers.h"
#include "foundation/vect_math.h"

#include <cmath>
#include <numbers>

namespace tv {

using namespace curve_helpers;

namespace {

struct Frame {
    t_vect3 x;
    t_vect3 y;
    t_vect3 n;
};

Frame frame_of(t_vect3 A, t_vect3 B, t_vect3 C) {
    Frame f;
    // The header's x = unit(B - A) means that vect3_sub(p, q) reads as q - p; keep that operand
    // order throughout.
    f.x = vect3_unit(vect3_sub(A, B));
    f.n = vect3_unit(vect3_cross(f.x, vect3_unit(vect3_sub(A, C))));
    f.y = vect3_unit(vect3_cross(f.n, f.x));
    return f;
}

} // namespace

void TriangleFrameAnglesOfPoint(t_vect3 A, t_vect3 B, t_vect3 C, t_vect3 Q, t_vect3 P, float& p_inPlaneAngle,
                                float& p_axisAngle) {
    const Frame f = frame_of(A, B, C);
    const t_vect3 F = vect3_project_on_plane(P, f.x, Q);
    const float axis = vect3_signed_angle(f.y, vect3_sub(F, P), f.x);
    // Turned back by the axis angle, P lands on y's side of AB, so the in-plane angle stays within
    // a quarter turn either way.
    const t_vect3 inPlane = vect3_rotate_axis(B, f.x, P, -axis);
    p_axisAngle = axis;
    p_inPlaneAngle = vect3_signed_angle(f.y, vect3_sub(B, inPlane), f.n);
}

void TriangleFramePointFromAngles(t_vect3 A, t_vect3 B, t_vect3 C, float d, float alpha, float beta,
                                  int32_t mode, t_vect3& P) {
    const Frame f = frame_of(A, B, C);
    const t_vect3 S = vect3_add_scaled(B, f.y, d);
    if (mode == 0) {
        const t_vect3 turned = vect3_rotate_axis(B, f.n, S, -alpha);
        const t_vect3 across = vect3_unit(vect3_cross(vect3_sub(B, turned), f.n));
        P = vect3_rotate_axis(B, across, turned, beta);
        return;
    }
    const float a = mode == 2 ? -alpha : alpha;
    const t_vect3 turned = vect3_rotate_axis(B, f.n, S, a);
    P = vect3_rotate_axis(B, f.x, turned, beta);
}

void TriangleAnglesFromMode2(t_vect3 A, t_vect3 B, t_vect3 C, float d, float alpha, float beta,
                             float& p_inPlaneAngle, float& p_axisAngle) {
    t_vect3 P;
    TriangleFramePointFromAngles(A, B, C, d, alpha, beta, 2, P);
    TriangleFrameAnglesOfPoint(A, B, C, B, P, p_inPlaneAngle, p_axisAngle);
}

// The second turn is not about AB, so both angles change: alpha 60 and beta 45 degrees with d > 0
// give about -37.8 in plane and 63.4 about the axis.
void TriangleAnglesFromMode0(t_vect3 A, t_vect3 B, t_vect3 C, float d, float alpha, float beta,
                             float& p_inPlaneAngle, float& p_axisAngle) {
    t_vect3 P;
    TriangleFramePointFromAngles(A, B, C, d, alpha, beta, 0, P);
    TriangleFrameAnglesOfPoint(A, B, C, B, P, p_inPlaneAngle, p_axisAngle);
}

bool TriangleIsParallelogram(const t_triangle& p_triangle) {
    const t_triangle& t = p_triangle;
    const double L = vect3_distance(t.amure, t.drisse);
    const double tol = L / 4000.0;

    if (std::fabs(L - vect3_distance(t.ecoute, t.corne)) > tol)
        return false;

    const float angle = vect3_angle(vect3_sub(t.drisse, t.corne), vect3_sub(t.amure, t.ecoute));
    if (double(angle) > std::numbers::pi / 180.0)
        return false;

    const double top = vect3_distance(t.drisse, t.corne);
    // Usually stricter than one degree: with L = 8 and top = 4, tol is 0.002 and the angle may
    // reach only about 0.0005 rad. A top no longer than tol skips this test.
    if (top > tol && tol < std::fabs(top * std::sin(double(angle))))
        return false;

    // Rejects shear: a top edge slid sideways by 1 puts the foot 1 away from its midpoint.
    const t_vect3 foot =
        vect3_project_on_line(vect3_middle(t.amure, t.ecoute), t.corne, vect3_sub(t.corne, t.drisse));
    return double(vect3_distance(foot, vect3_middle(t.corne, t.drisse))) <= tol;
}

bool TrianglesEqualTol(const t_triangle& p_a, const t_triangle& p_b, float p_tolerance) {
    // Squared to match the squared distances; the bound is inclusive, and the sign of the
    // tolerance has no effect.
    const double tol2 = double(p_tolerance) * p_tolerance;
    return vect3_distance_sq(p_a.amure, p_b.amure) <= tol2 &&
           vect3_distance_sq(p_a.drisse, p_b.drisse) <= tol2 &&
           vect3_distance_sq(p_a.ecoute, p_b.ecoute) <= tol2 &&
           vect3_distance_sq(p_a.corne, p_b.corne) <= tol2;
}

} // namespace tv
