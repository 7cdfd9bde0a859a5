/*
 * Lays 3D points out in a flat drawing, measures angles in a plane, maps rectangles onto
 * quadrilaterals and offsets polyline vertices. The flattening functions share one scheme: split a
 * point into an abscissa along a 3D edge and a distance from it, then rebuild it from the edge's
 * flat image. The triangle form picks a base edge and hands over to the edge form. Throughout,
 * vect2_sub(P, Q) and vect3_sub(P, Q) serve as the vector from P to Q, so swapping their arguments
 * reverses directions.
 */
#include "foundation/planar_mapping.h"

#include "foundation/vect_math.h"

#include <cmath>
#include <numbers>

namespace tv {

namespace {

t_vect2 image_in_plane(t_vect3 N, t_vect3 X, t_vect3 Y, t_vect3 Q) {
    const t_vect3 projected = vect3_project_on_plane({0.0f, 0.0f, 0.0f}, N, Q);
    return {vect3_dot(X, projected), vect3_dot(Y, projected)};
}

} // namespace

void flatten_point_by_segment(t_vect3 A3, t_vect3 B3, t_vect3 R, t_vect2 A2, t_vect2 B2, bool left,
                              t_vect2& X, float& dist) {
    t_vect3 u3 = vect3_sub(A3, B3);
    vect3_normalize(u3);
    const t_vect3 AR = vect3_sub(A3, R);
    // u3 has unit length, so the dot product is the abscissa and the length of the cross product
    // is the distance from the line. Both keep their 3D size even if the flat segment has another
    // length. With A3 = (0,0,0), B3 = (2,0,0), R = (1,3,0), A2 = (0,0) and B2 = (1,0), g = 1 and h
    // = 3, so X is (1,-3), or (1,3) when left is set.
    const float g = vect3_dot(AR, u3);
    const float h = vect3_length(vect3_cross(AR, u3));
    t_vect2 u2 = vect2_sub(A2, B2);
    vect2_normalize(u2);
    const float side = left ? -1.0f : 1.0f;
    const t_vect2 right{u2[1], -u2[0]};
    X = vect2_add_scaled(vect2_add_scaled(A2, u2, g), right, side * h);
    dist = h;
}

t_vect2 flatten_point_by_edge(t_vect3 A3, t_vect3 B3, t_vect3 C3, t_vect3 R, t_vect2 A2, t_vect2 B2,
                              t_vect2 C2) {
    t_vect3 u3 = vect3_sub(A3, B3);
    vect3_normalize(u3);
    const t_vect3 AR = vect3_sub(A3, R);
    // b and c are both perpendicular to the edge, so the sign of their dot product tells whether R
    // lies on C3's side. The length of b is the full 3D distance from the edge, also when R is off
    // the triangle's plane.
    const t_vect3 b = vect3_cross(AR, u3);
    const t_vect3 c = vect3_cross(vect3_sub(A3, C3), u3);
    t_vect2 u2 = vect2_sub(A2, B2);
    vect2_normalize(u2);
    t_vect2 n = vect2_perpendicular(u2, true);
    // Turning n toward C2 makes the result independent of whether the flat triangle is mirrored.
    if (vect2_dot(vect2_sub(A2, C2), n) < 0.0f)
        n = vect2_scale(n, -1.0f);
    const float g = vect3_dot(AR, u3);
    const float len = vect3_length(b);
    const float e = vect3_dot(b, c) >= 0.0f ? len : -len;
    return vect2_add_scaled(vect2_add_scaled(A2, u2, g), n, e);
}
void flatten_point_by_edge(t_vect3 A3, t_vect3 B3, t_vect3 C3, t_vect3 R, t_vect2 A2, t_vect2 B2, t_vect2 C2,
                           t_vect2& X) {
    X = flatten_point_by_edge(A3, B3, C3, R, A2, B2, C2);
}

t_vect2 flatten_point_by_triangle(t_vect3 A3, t_vect3 B3, t_vect3 C3, t_vect3 R, t_vect2 A2, t_vect2 B2,
                                  t_vect2 C2) {
    // The longest edge makes the best-conditioned base.
    const float ab = vect3_distance_sq(A3, B3);
    const float bc = vect3_distance_sq(B3, C3);
    const float ca = vect3_distance_sq(C3, A3);
    // Squared distances are enough to rank the edges. The 3D corners and their flat images must be
    // rotated together, or R would be laid off against the wrong edge. With squares 9, 16 and 25
    // for AB, BC and CA, both tests fail and CA is used.
    if (ab > bc && ab > ca)
        return flatten_point_by_edge(A3, B3, C3, R, A2, B2, C2);
    if (bc > ca && bc > ab)
        return flatten_point_by_edge(B3, C3, A3, R, B2, C2, A2);
    return flatten_point_by_edge(C3, A3, B3, R, C2, A2, B2);
}
void flatten_point_by_triangle(t_vect3 A3, t_vect3 B3, t_vect3 C3, t_vect3 R, t_vect2 A2, t_vect2 B2,
                               t_vect2 C2, t_vect2& X) {
    X = flatten_point_by_triangle(A3, B3, C3, R, A2, B2, C2);
}

float plane_angle_at_vertex(t_vect3 N, t_vect3 X, t_vect3 Y, t_vect3 V, t_vect3 P1, t_vect3 P2) {
    // Differences of two images cancel the position relative to the origin, which
    // plane_angle_between_points does depend on.
    const t_vect2 v = image_in_plane(N, X, Y, V);
    return vect2_angle(vect2_sub(v, image_in_plane(N, X, Y, P1)), vect2_sub(v, image_in_plane(N, X, Y, P2)));
}

float plane_angle_between_segments(t_vect3 N, t_vect3 X, t_vect3 Y, t_vect3 A1, t_vect3 A2, t_vect3 B1,
                                   t_vect3 B2) {
    const t_vect2 a = vect2_sub(image_in_plane(N, X, Y, A1), image_in_plane(N, X, Y, A2));
    const t_vect2 b = vect2_sub(image_in_plane(N, X, Y, B1), image_in_plane(N, X, Y, B2));
    return vect2_angle(a, b);
}

float plane_angle_between_points(t_vect3 N, t_vect3 X, t_vect3 Y, t_vect3 P1, t_vect3 P2) {
    return vect2_angle(image_in_plane(N, X, Y, P1), image_in_plane(N, X, Y, P2));
}

t_vect2 vect2_bilinear_map(t_vect2 P, t_vect2 O, t_vect2 S, t_vect2 Q00, t_vect2 Q10, t_vect2 Q01,
                           t_vect2 Q11) {
    const float u = float((double(P[0]) - O[0]) / S[0]);
    const float v = float((double(P[1]) - O[1]) / S[1]);
    // Interpolates along the two sides in u, then between them in v. For P = (3,1), O = (1,0) and
    // S = (4,2), u and v are both 0.5, and the result is the mean of the four corners.
    const t_vect2 L0 = vect2_add_scaled(Q00, vect2_sub(Q00, Q10), u);
    const t_vect2 L1 = vect2_add_scaled(Q01, vect2_sub(Q01, Q11), u);
    return vect2_add_scaled(L0, vect2_sub(L0, L1), v);
}
void vect2_bilinear_map(t_vect2 P, t_vect2 O, t_vect2 S, t_vect2 Q00, t_vect2 Q10, t_vect2 Q01, t_vect2 Q11,
                        t_vect2& X) {
    X = vect2_bilinear_map(P, O, S, Q00, Q10, Q01, Q11);
}

t_vect2 vect2_offset_polyline_vertex(t_vect2 P, t_vect2 V, t_vect2 Q, bool left, bool first, bool last,
                                     float d) {
    // When both flags are set, first wins and the direction comes from V to Q.
    if (first || last) {
        t_vect2 u = first ? vect2_sub(V, Q) : vect2_sub(P, V);
        vect2_normalize(u);
        return vect2_add_scaled(V, vect2_perpendicular(u, left), d);
    }
    const float turn = vect2_angle(vect2_sub(P, V), vect2_sub(V, Q));
    t_vect2 u = vect2_sub(V, Q);
    vect2_normalize(u);
    const t_vect2 offset = vect2_add_scaled(V, vect2_perpendicular(u, left), d);
    // At a reversal the two offset lines are (nearly) parallel on opposite sides of the path and
    // their meeting point runs off without bound.
    if (std::fabs(double(turn)) > std::numbers::pi - kOffsetReversalTurn)
        return offset;
    // Slides the offset point along the next segment to the meeting point of the offset lines. For
    // P = (-1,0), V = (0,0), Q = (0,1), d = 2 and left set, the turn is a quarter, offset is
    // (-2,0) and f is 2, giving (-2,2). On the right side the slide has the opposite sign, giving
    // (2,-2).
    const float f = float(std::tan(double(turn) / 2.0) * d);
    return vect2_add_scaled(offset, u, left ? f : -f);
}
void vect2_offset_polyline_vertex(t_vect2 P, t_vect2 V, t_vect2 Q, bool left, bool first, bool last, float d,
                                  t_vect2& X) {
    X = vect2_offset_polyline_vertex(P, V, Q, left, first, last, d);
}

} // namespace tv
