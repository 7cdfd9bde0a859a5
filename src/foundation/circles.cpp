/*
 * Computes circle, sphere, ellipse and triangle geometry without shared state. The circle-circle
 * and sphere-sphere intersections are solved as triangles of known sides by the helpers further
 * down, which rest on heron_area and its zero for impossible sides. Inputs and results are floats,
 * with most squares and products formed in double to limit rounding. Here vect2_sub(A, B) and
 * vect3_sub(A, B) stand for the vector from A to B, which decides the signs of normals and angles.
 */
#include "foundation/circles.h"

#include "foundation/intersections.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tv {

namespace {

constexpr double kPi = std::numbers::pi;

double sq(double v) {
    return v * v;
}

// Both components must be small; the length is not measured.
bool tiny_edge(t_vect2 A, t_vect2 B) {
    return std::fabs(double(B[0]) - A[0]) < kPointEdgeComponent &&
           std::fabs(double(B[1]) - A[1]) < kPointEdgeComponent;
}

} // namespace

// Places the centre at distance k from the middle of the chord, then turns the vector from centre
// to P by i/n of the whole turn. P = (0, 0), Q = (2, 0), r = 1.4142 puts the centre near (1, -1);
// the turn is 90 degrees clockwise, or 270 counter-clockwise with ccw set.
t_vect2 arc_point(t_vect2 P, t_vect2 Q, int32_t n, float r, int32_t i, bool ccw) {
    const float h = vect2_distance(P, Q) / 2.0f;
    const float R = std::fabs(r);
    const bool half_circle = !(h != 0.0f && h < R);
    const float k = half_circle ? 0.0f : float(std::sqrt(double(R) * R - double(h) * h));

    t_vect2 u = vect2_sub(P, Q);
    vect2_normalize(u);
    const t_vect2 m = vect2_perpendicular(u, r < 0.0f);
    const t_vect2 C = vect2_add_scaled(vect2_add_scaled(P, u, h), m, k);

    double theta;
    if (half_circle) {
        // Opposite radii give no turning sense of their own: the direction flag decides.
        theta = ccw ? kPi : -kPi;
    } else {
        // This is the short turn, negative for r > 0 and positive for r < 0; if the caller wants
        // the other direction, a full turn is added or taken off to go the long way round.
        theta = vect2_angle(vect2_sub(C, P), vect2_sub(C, Q));
        if (ccw && r > 0.0f)
            theta += 2.0 * kPi;
        else if (!ccw && r < 0.0f)
            theta -= 2.0 * kPi;
        // Near a half turn rounding can give the short turn the wrong sign; the direction of
        // travel is what the caller asked for.
        if (ccw && theta <= 0.0)
            theta += 2.0 * kPi;
        else if (!ccw && theta >= 0.0)
            theta -= 2.0 * kPi;
    }
    const float angle = float(double(i) * theta / double(n));
    return vect2_add(C, vect2_rotate_copy(vect2_sub(C, P), angle));
}
void arc_point(t_vect2 P, t_vect2 Q, int32_t n, float r, int32_t i, bool ccw, t_vect2& X) {
    X = arc_point(P, Q, n, r, i, ccw);
}

// Writes each bisector as y = g * x + c and intersects the two. A(0, 0), B(2, 2), C(4, 0) give y =
// -x + 2 and y = x - 2, hence centre (2, 0) and radius 2. A horizontal chord has a vertical
// bisector without slope, so its middle x is used directly.
void circle_through_three_points(t_vect2 A, t_vect2 B, t_vect2 C, t_vect2& centre, float& radius) {
    const double dAB = double(B[1]) - A[1];
    const double dBC = double(C[1]) - B[1];
    double g1 = 0, c1 = 0, g2 = 0, c2 = 0;
    if (dAB != 0.0) {
        g1 = -(double(B[0]) - A[0]) / dAB;
        c1 = (double(A[1]) + B[1]) / 2.0 - g1 * (double(A[0]) + B[0]) / 2.0;
    }
    if (dBC != 0.0) {
        g2 = -(double(C[0]) - B[0]) / dBC;
        c2 = (double(B[1]) + C[1]) / 2.0 - g2 * (double(B[0]) + C[0]) / 2.0;
    }
    if (dAB != 0.0 && dBC != 0.0) {
        const double x = (c2 - c1) / (g1 - g2);
        centre = {float(x), float(c1 + g1 * x)};
    } else if (dAB == 0.0 && dBC != 0.0) {
        const double x = (double(A[0]) + B[0]) / 2.0;
        centre = {float(x), float(g2 * x + c2)};
    } else if (dBC == 0.0 && dAB != 0.0) {
        const double x = (double(B[0]) + C[0]) / 2.0;
        centre = {float(x), float(c1 + g1 * x)};
    }
    radius = vect2_distance(centre, A);
}

int32_t vect3_circle_through_three_points(t_vect3 A, t_vect3 B, t_vect3 C, t_vect3& centre, float& radius,
                                          t_vect3& normal) {
    t_vect3 n1 = vect3_sub(A, B);
    vect3_normalize(n1);
    t_vect3 n2 = vect3_sub(B, C);
    vect3_normalize(n2);
    t_vect3 D, X;
    // The planes halving AB and BC at right angles meet in the circle's axis. A and C both project
    // onto it at the centre; taking the middle of the two evens out rounding.
    vect3_plane_plane_intersection(vect3_middle(A, B), n1, vect3_middle(B, C), n2, D, X);
    normal = D;
    vect3_normalize(normal);
    centre = vect3_middle(vect3_project_on_line(A, X, D), vect3_project_on_line(C, X, D));
    radius = vect3_distance(centre, A);
    return 0;
}

// The angle is the true direction of the point, not the ellipse parameter: rx = 4, ry = 3 at 45
// degrees gives rho = 3.394 and the point (2.4, 2.4).
t_vect2 ellipse_point_at_angle(float rx, float ry, float a) {
    const double c = std::cos(double(a));
    const double s = std::sin(double(a));
    double rho;
    if (rx == 0.0f)
        rho = ry;
    else if (ry == 0.0f)
        rho = rx;
    else
        rho = double(rx) * ry / std::sqrt(sq(ry * c) + sq(rx * s));
    return {float(rho * c), float(rho * s)};
}
void ellipse_point_at_angle(float rx, float ry, float a, t_vect2& X) {
    X = ellipse_point_at_angle(rx, ry, a);
}

// Solves a quadratic in t, so D need not be a unit vector. With a circle of radius 1 at the
// origin, P = (-3, 0) and D = (2, 0) give t = 1 and 2, hence (-1, 0) and (1, 0).
bool vect2_line_circle_intersection(t_vect2 C, t_vect2 P, t_vect2 D, float r, t_vect2& X1, t_vect2& X2) {
    const double wx = double(P[0]) - C[0], wy = double(P[1]) - C[1];
    const double a = sq(D[0]) + sq(D[1]);
    const double b = 2.0 * (wx * D[0] + wy * D[1]);
    const double c = sq(wx) + sq(wy) - sq(r);
    const double disc = b * b - 4.0 * a * c;
    if (disc < 0.0)
        return false;
    const double root = std::sqrt(disc);
    X1 = vect2_add_scaled(P, D, float((-b - root) / (2.0 * a)));
    X2 = vect2_add_scaled(P, D, float((-b + root) / (2.0 * a)));
    return true;
}

bool vect2_circle_touches_segment(t_vect2 C, t_vect2 A, t_vect2 B, float r, float margin) {
    const t_vect2 F = vect2_project_on_line(C, A, vect2_sub(A, B));
    if (double(vect2_distance(C, F)) + margin >= r)
        return false;
    // A negative product means the foot F lies between A and B. Otherwise only an end can be
    // reached, and that test ignores margin.
    if (vect2_dot(vect2_sub(F, A), vect2_sub(F, B)) < 0.0f)
        return true;
    const double r2 = sq(r);
    return double(vect2_distance_sq(C, A)) <= r2 || double(vect2_distance_sq(C, B)) <= r2;
}

int32_t vect2_circle_circle_intersection(t_vect2 P, t_vect2 Q, float rP, float rQ, t_vect2& X1, t_vect2& X2) {
    t_vect2 u = vect2_sub(P, Q);
    const float d = vect2_normalize(u);
    if (double(d) > double(rP) + rQ)
        return 0;
    const t_vect2 n = vect2_perpendicular(u, true);
    float h, f, rest;
    // The triangle P, Q, X has sides d, rP and rQ; its apex mirrored over the base gives the
    // second point.
    triangle_apex_from_sides(d, rP, rQ, h, f, rest);
    const t_vect2 F = vect2_add_scaled(P, u, f);
    X1 = vect2_add_scaled(F, n, h);
    X2 = vect2_add_scaled(F, n, -h);
    return 1;
}

bool vect3_sphere_sphere_intersection(t_vect3 C1, t_vect3 C2, float r1, float r2, t_vect3& centre,
                                      float& radius, t_vect3& axis) {
    t_vect3 u = vect3_sub(C1, C2);
    const float d = vect3_normalize(u);
    if (double(d) > double(r1) + r2)
        return false;
    // The roots below give only a distance, not a side, so the origin must be a centre whose side
    // is known. For r1 = 5, r2 = 3, d = 3 the circle lies 4.17 from C1, beyond C2.
    const float rho = triangle_height_from_sides(d, r1, r2, d);
    // Measured from the centre of the larger sphere, the circle's centre lies towards the other.
    if (r1 > r2)
        centre = vect3_add_scaled(C1, u, float(std::sqrt(sq(r1) - sq(rho))));
    else
        centre = vect3_add_scaled(C2, u, -float(std::sqrt(sq(r2) - sq(rho))));
    radius = rho;
    axis = u;
    return true;
}

bool vect3_circle_plane_intersection(t_vect3 O, t_vect3 N1, t_vect3 P2, float r, t_vect3 N2, t_vect3& X1,
                                     t_vect3& X2) {
    t_vect3 D, X;
    vect3_plane_plane_intersection(O, N1, P2, N2, D, X);
    t_vect3 b = vect3_cross(D, N1);
    vect3_normalize(b);
    t_vect3 c = vect3_cross(N1, b);
    vect3_normalize(c);
    // The line shared by both planes lies at signed distance e from O along b; c runs along that
    // line, and t is half the chord.
    const float e = vect3_dot(b, vect3_sub(O, X));
    if (std::fabs(e) > r)
        return false;
    const float t = float(std::sqrt(sq(r) - sq(e)));
    const t_vect3 F = vect3_add_scaled(O, b, e);
    X1 = vect3_add_scaled(F, c, t);
    X2 = vect3_add_scaled(F, c, -t);
    return true;
}

// Sides such as 1, 1, 3 make the product negative; the zero returned keeps the heights derived
// from it finite.
float heron_area(float a, float b, float c) {
    const float s = float((double(a) + b + c) / 2.0);
    const double p = double(s) * (double(s) - a) * (double(s) - b) * (double(s) - c);
    return p > 0.0 ? float(std::sqrt(p)) : 0.0f;
}

float vect2_triangle_area(t_vect2 A, t_vect2 B, t_vect2 C) {
    return heron_area(vect2_distance(A, B), vect2_distance(B, C), vect2_distance(C, A));
}

float vect3_triangle_area(t_vect3 A, t_vect3 B, t_vect3 C) {
    return heron_area(vect3_distance(A, B), vect3_distance(B, C), vect3_distance(C, A));
}

float triangle_height_from_sides(float a, float b, float c, float base) {
    if (base == 0.0f)
        return 0.0f;
    return float(2.0 * heron_area(a, b, c) / base);
}

// The foot comes from the law of cosines: d = 5, e = 3, f = 4 gives foot 1.8, rest 3.2 and h 2.4.
// It is negative when the angle at S is obtuse.
void triangle_apex_from_sides(float d, float e, float f, float& h, float& foot, float& rest) {
    if (d == 0.0f) {
        h = 0.0f;
        foot = 0.0f;
    } else {
        h = float(2.0 * heron_area(d, e, f) / d);
        foot = float((sq(d) + sq(e) - sq(f)) / (2.0 * d));
    }
    rest = d - foot;
}

float triangle_solve_sas(float c, float b, float a, float& angle1, float& angle2) {
    const t_vect2 O{0.0f, 0.0f};
    const t_vect2 V1{c, 0.0f};
    const t_vect2 V2{float(b * std::cos(double(a))), float(b * std::sin(double(a)))};
    angle1 = vect2_angle(vect2_sub(V1, V2), vect2_sub(V1, O));
    angle2 = vect2_angle(vect2_sub(V2, O), vect2_sub(V2, V1));
    return vect2_distance(V1, V2);
}

float other_leg_length(float leg, float hyp) {
    if (leg >= hyp)
        return 0.0f;
    return float(std::sqrt(sq(hyp) - sq(leg)));
}

bool vect2_point_in_triangle(t_vect2 P, t_vect2 A, t_vect2 B, t_vect2 C, bool skip_if_inside,
                             bool want_distance, float& dist_sq) {
    bool inside = false;
    // Zero-length edges make zero cross products, which the sign test would accept for points
    // anywhere.
    if (!tiny_edge(A, B) && !tiny_edge(B, C) && !tiny_edge(C, A)) {
        const float c1 = vect2_cross(vect2_sub(A, B), vect2_sub(A, P));
        const float c2 = vect2_cross(vect2_sub(C, A), vect2_sub(C, P));
        const float c3 = vect2_cross(vect2_sub(B, C), vect2_sub(B, P));
        inside = (c1 <= 0.0f && c2 <= 0.0f && c3 <= 0.0f) || (c1 >= 0.0f && c2 >= 0.0f && c3 >= 0.0f);
    }
    // Distances are also computed for degenerate triangles, since inside is then false.
    if (want_distance && !(inside && skip_if_inside)) {
        dist_sq = std::min({vect2_distance_sq_to_segment(P, A, B), vect2_distance_sq_to_segment(P, A, C),
                            vect2_distance_sq_to_segment(P, C, B)});
    }
    return inside;
}

} // namespace tv
