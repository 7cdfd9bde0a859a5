/*
 * Computes where lines, segments and planes meet or come closest, in 2D and 3D, and clips segments
 * to a rectangle. 2D crossings are found either from cross products of point and direction vectors
 * or from the slope form of two points each. The slope and closest-point forms serve lines and
 * segments with one routine and differ in the range tests. Many products are taken in double and
 * the results rounded back to 32-bit floats. As used here, vect2_sub(A, B) and vect3_sub(A, B) run
 * from A to B. Several functions leave their outputs unwritten when they find nothing, so test the
 * result first.
 */
#include "foundation/intersections.h"

#include "foundation/listes.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tv {

namespace {

double sq(double v) {
    return v * v;
}

// Compares the components and not the length. Callers use it before projecting, where a segment
// without length has no direction to project on.
bool degenerate2(t_vect2 A, t_vect2 B) {
    return std::fabs(double(B[0]) - A[0]) < kPointEdgeComponent &&
           std::fabs(double(B[1]) - A[1]) < kPointEdgeComponent;
}

bool degenerate3(t_vect3 A, t_vect3 B) {
    return std::fabs(double(B[0]) - A[0]) < kPointEdgeComponent &&
           std::fabs(double(B[1]) - A[1]) < kPointEdgeComponent &&
           std::fabs(double(B[2]) - A[2]) < kPointEdgeComponent;
}

// Squared distance computed in double, so that the 1e-20 coincidence threshold is not lost to
// the underflow of a 32-bit square.
double dist_sq2(t_vect2 a, t_vect2 b) {
    return sq(double(b[0]) - a[0]) + sq(double(b[1]) - a[1]);
}

bool within(double v, double lo, double hi) {
    return lo <= v && v <= hi;
}

// Parallel segments meet only where an end of one touches an end of the other; the two far
// ends are deliberately not compared.
bool parallel_vectors_touch(t_vect2 P, t_vect2 D, t_vect2 Q, t_vect2 E, t_vect2& X) {
    const t_vect2 QE = vect2_add(Q, E);
    if (dist_sq2(P, Q) < kPairEps || dist_sq2(P, QE) < kPairEps) {
        X = P;
        return true;
    }
    if (dist_sq2(Q, vect2_add(P, D)) < kPairEps) {
        X = Q;
        return true;
    }
    return false;
}

// Slope form of a segment: vertical, or y = m*x + c.
struct SlopeLine {
    bool vertical;
    double m;
    double c;
};

// The test is on the absolute x difference, so a segment shrunk to a point also counts as
// vertical. For (1, 2) and (3, 6) m is 2 and c is 2 - 1*2 = 0.
SlopeLine slope_line(t_vect2 P1, t_vect2 P2) {
    const double dx = double(P2[0]) - P1[0];
    if (std::fabs(dx) < kSlopeEps)
        return {true, 0.0, 0.0};
    const double m = (double(P2[1]) - P1[1]) / dx;
    return {false, m, double(P1[1]) - double(P1[0]) * m};
}

double lo(float a, float b) {
    return std::min<double>(a, b);
}
double hi(float a, float b) {
    return std::max<double>(a, b);
}

// The five cases shared by the line and segment forms. with_ranges adds the segment tests.
bool slope_intersection(t_vect2 A1, t_vect2 A2, t_vect2 B1, t_vect2 B2, bool with_ranges, t_vect2& X) {
    // X is written in every case: a false from the range tests still leaves the crossing of the
    // infinite lines in it, and parallel lines at a distance leave (0, 0).
    const SlopeLine a = slope_line(A1, A2);
    const SlopeLine b = slope_line(B1, B2);

    if (!a.vertical && b.vertical) {
        const double x = B1[0];
        const double y = a.c + a.m * x;
        X = {float(x), float(y)};
        if (!with_ranges)
            return true;
        return within(x, lo(A1[0], A2[0]), hi(A1[0], A2[0])) && within(y, lo(B1[1], B2[1]), hi(B1[1], B2[1]));
    }
    if (a.vertical && !b.vertical) {
        const double x = A1[0];
        const double y = b.c + b.m * x;
        X = {float(x), float(y)};
        if (!with_ranges)
            return true;
        return within(x, lo(B1[0], B2[0]), hi(B1[0], B2[0])) && within(y, lo(A1[1], A2[1]), hi(A1[1], A2[1]));
    }
    if (!a.vertical && !b.vertical) {
        if (std::fabs(b.m - a.m) >= kSlopeEps) {
            // For y = x and y = 4 - x this gives (0 - 4) / (-1 - 1) = 2. Testing x alone is enough
            // for the segments, since y follows from it on lines that are not vertical.
            const double x = (a.c - b.c) / (b.m - a.m);
            X = {float(x), float(a.c + a.m * x)};
            if (!with_ranges)
                return true;
            return within(x, lo(A1[0], A2[0]), hi(A1[0], A2[0])) &&
                   within(x, lo(B1[0], B2[0]), hi(B1[0], B2[0]));
        }
        if (std::fabs(b.c - a.c) < kSlopeEps) {
            // The same line: the middle of the common x range, or of the gap between the ranges.
            const double from = std::max(lo(A1[0], A2[0]), lo(B1[0], B2[0]));
            const double to = std::min(hi(A1[0], A2[0]), hi(B1[0], B2[0]));
            // Ranges 0..4 and 2..6 give from 2, to 4 and x 3; ranges 0..1 and 3..4 give from 3, to
            // 1 and x 2. The strict test below does not report collinear segments that share just
            // an end point.
            const double x = (from + to) / 2.0;
            X = {float(x), float(a.c + a.m * x)};
            if (!with_ranges)
                return true;
            return lo(A1[0], A2[0]) < hi(B1[0], B2[0]) && lo(B1[0], B2[0]) < hi(A1[0], A2[0]);
        }
        X = {0.0f, 0.0f};
        return false;
    }
    // Both vertical.
    const double aLo = lo(A1[1], A2[1]), aHi = hi(A1[1], A2[1]);
    const double bLo = lo(B1[1], B2[1]), bHi = hi(B1[1], B2[1]);
    if (std::fabs(double(A1[0]) - B1[0]) < kSlopeEps && aLo < bHi && bLo < aHi) {
        X = {A1[0], float((std::max(aLo, bLo) + std::min(aHi, bHi)) / 2.0)};
        return true;
    }
    X = {0.0f, 0.0f};
    return false;
}

enum class ClosestMode { Segments, LineSegment };

// B is the segment from B1 to B2 in both modes; in mode LineSegment the general case takes A as
// the whole line through A1 and A2 and so does not test sA. tA and tB count in multiples of A2 -
// A1 and B2 - B1.
bool closest_points(ClosestMode mode, t_vect3 A1, t_vect3 A2, t_vect3 B1, t_vect3 B2, t_vect3& XA,
                    t_vect3& XB, float& tA, float& tB) {
    const t_vect3 u = vect3_sub(A1, A2);
    const t_vect3 v = vect3_sub(B1, B2);
    const double LA = sq(u[0]) + sq(u[1]) + sq(u[2]);
    const double LB = sq(v[0]) + sq(v[1]) + sq(v[2]);

    if (LA < kPairEps && LB < kPairEps) {
        XA = A1;
        XB = B1;
        tA = 0.0f;
        tB = 0.0f;
        return true;
    }
    if (LA < kPairEps) {
        XA = A1;
        tA = 0.0f;
        XB = vect3_closest_point_on_segment(A1, B1, B2);
        tB = float(vect3_distance(B1, XB) / std::sqrt(LB));
        return 0.0f <= tB && tB <= 1.0f;
    }
    if (LB < kPairEps) {
        XB = B1;
        tB = 0.0f;
        XA = vect3_closest_point_on_segment(B1, A1, A2);
        tA = float(vect3_distance(A1, XA) / std::sqrt(LA));
        if (mode == ClosestMode::LineSegment)
            return true;
        return 0.0f <= tA && tA <= 1.0f;
    }

    const t_vect3 w = vect3_sub(B1, A1);
    const auto dot = [](t_vect3 p, t_vect3 q) {
        return double(p[0]) * q[0] + double(p[1]) * q[1] + double(p[2]) * q[2];
    };
    // With A from (0, 0, 0) to (2, 0, 0) and B from (1, -1, 1) to (1, 1, 1), a and c are 4, b is
    // 0, d is -2 and e is 2. Then den is 16, sA and sB are 0.5, and the points are (1, 0, 0) and
    // (1, 0, 1).
    const double a = dot(u, u), b = dot(u, v), c = dot(v, v), d = dot(w, u), e = dot(w, v);
    const double den = a * c - b * b;
    // den is |u|^2 * |v|^2 times the squared sine of the angle between them, so it vanishes for
    // parallel lines. The outputs are not written then.
    if (std::fabs(den) < kPairEps)
        return false;
    const double sA = (b * e - c * d) / den;
    const double sB = (b * sA + e) / c;
    tA = float(sA);
    tB = float(sB);
    // The points are not clamped: when the result is false they belong to the infinite lines and
    // may lie beyond the ends.
    XA = vect3_add_scaled(A1, u, tA);
    XB = vect3_add_scaled(B1, v, tB);
    const bool onB = 0.0 <= sB && sB <= 1.0;
    if (mode == ClosestMode::LineSegment)
        return onB;
    return onB && 0.0 <= sA && sA <= 1.0;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// 2D lines and segments
// ---------------------------------------------------------------------------------------------

int32_t vect2_line_segment_intersection(t_vect2 P, t_vect2 A, t_vect2 B, t_vect2 W, t_vect2& X, float& s,
                                        float& t) {
    const t_vect2 AB = vect2_sub(A, B);
    const float c = vect2_cross(W, AB);
    // A segment of zero length also ends here, which keeps the division for t valid. X, s and t
    // stay unwritten.
    if (c == 0.0f)
        return kLineSegParallel;
    // Solves P + s*W = A + t*AB for s; t then comes from projecting the rounded point onto AB.
    // With P (0, 0), W (1, 0), A (2, -1) and B (2, 3), s is 2, X is (2, 0) and t is 4 / 16 = 0.25.
    const float sv = float(double(vect2_cross(AB, vect2_sub(A, P))) / c);
    const t_vect2 Xv = vect2_add_scaled(P, W, sv);
    const t_vect2 AX = vect2_sub(A, Xv);
    const float tv = float((double(AX[0]) * AB[0] + double(AX[1]) * AB[1]) /
                           (double(AB[0]) * AB[0] + double(AB[1]) * AB[1]));
    X = Xv;
    s = sv;
    t = tv;
    // The slack lets a crossing that rounding puts just past an end still count as within.
    if (double(tv) < -kSegmentParamSlack)
        return kLineSegBeforeA;
    if (double(tv) > 1.0 + kSegmentParamSlack)
        return kLineSegBeyondB;
    return kLineSegWithin;
}

bool vect2_segment_vectors_intersection(t_vect2 P, t_vect2 D, t_vect2 Q, t_vect2 E, t_vect2& X) {
    const double den = double(vect2_cross(D, E));
    if (std::fabs(den) <= kSlopeEps)
        return parallel_vectors_touch(P, D, Q, E, X);
    const t_vect2 PQ = vect2_sub(P, Q);
    const double t = double(vect2_cross(PQ, E)) / den;
    const double s = double(vect2_cross(PQ, D)) / den;
    if (!(within(t, 0.0, 1.0) && within(s, 0.0, 1.0)))
        return false;
    X = vect2_add_scaled(P, D, float(t));
    return true;
}

bool vect2_line_vectors_intersection(t_vect2 P, t_vect2 D, t_vect2 Q, t_vect2 E, t_vect2& X) {
    // Equal vectors are refused before the touch test, so only parallel pairs of another length or
    // sense can still give a shared end.
    if (vect2_equal_tol(D, E, geom_tolerance))
        return false;
    const double den = double(vect2_cross(D, E));
    if (std::fabs(den) <= kSlopeEps)
        return parallel_vectors_touch(P, D, Q, E, X);
    const double t = double(vect2_cross(vect2_sub(P, Q), E)) / den;
    X = vect2_add_scaled(P, D, float(t));
    return true;
}

bool vect2_lines_intersection(t_vect2 A1, t_vect2 A2, t_vect2 B1, t_vect2 B2, t_vect2& X) {
    return slope_intersection(A1, A2, B1, B2, false, X);
}

bool vect2_segments_intersection(t_vect2 A1, t_vect2 A2, t_vect2 B1, t_vect2 B2, t_vect2& X) {
    return slope_intersection(A1, A2, B1, B2, true, X);
}

t_vect2 vect2_closest_point_on_segment(t_vect2 P, t_vect2 A, t_vect2 B) {
    if (degenerate2(A, B))
        return A;
    const t_vect2 F = vect2_project_on_line(P, A, vect2_sub(A, B));
    // The foot F lies between A and B when the vectors from both ends to it do not point the same
    // way. For A (0, 0) and B (4, 0), F (1, 0) gives -3 and is kept, while F (6, 0) gives 12 and
    // the nearer end B is returned.
    if (vect2_dot(vect2_sub(F, A), vect2_sub(F, B)) <= 0.0f)
        return F;
    return vect2_distance_sq(P, B) <= vect2_distance_sq(P, A) ? B : A;
}
void vect2_closest_point_on_segment(t_vect2 P, t_vect2 A, t_vect2 B, t_vect2& X) {
    X = vect2_closest_point_on_segment(P, A, B);
}

// Makes the same choices as vect2_closest_point_on_segment without returning the point, so the two
// have to be changed together.
float vect2_distance_sq_to_segment(t_vect2 P, t_vect2 A, t_vect2 B) {
    if (degenerate2(A, B))
        return vect2_distance_sq(P, A);
    const t_vect2 F = vect2_project_on_line(P, A, vect2_sub(A, B));
    if (vect2_dot(vect2_sub(F, A), vect2_sub(F, B)) <= 0.0f)
        return vect2_distance_sq(P, F);
    return std::min(vect2_distance_sq(P, A), vect2_distance_sq(P, B));
}

t_vect3 segment2_to_segment3_point(t_vect2 A2, t_vect2 B2, t_vect2 P, t_vect3 A3, t_vect3 B3) {
    const t_vect2 d = vect2_sub(A2, B2);
    double t = 0.0;
    if (vect2_length(d) != 0.0f) {
        // Dividing by the larger component avoids a zero divisor and loses the least precision. P
        // is read in that one coordinate only, so it should lie on the 2D line. t is not clamped:
        // P beyond B2 maps beyond B3. A zero length gives A3.
        if (std::fabs(d[1]) >= std::fabs(d[0]))
            t = (double(P[1]) - A2[1]) / d[1];
        else
            t = (double(P[0]) - A2[0]) / d[0];
    }
    return vect3_add_scaled(A3, vect3_sub(A3, B3), float(t));
}
void segment2_to_segment3_point(t_vect2 A2, t_vect2 B2, t_vect2 P, t_vect3 A3, t_vect3 B3, t_vect3& X) {
    X = segment2_to_segment3_point(A2, B2, P, A3, B3);
}

// ---------------------------------------------------------------------------------------------
// Clipping to a rectangle
// ---------------------------------------------------------------------------------------------

int32_t clip_outcode(t_vect2 Min, t_vect2 Max, float x, float y) {
    // Bits 1 and 2 stand for left and right, 4 and 8 for below and above, so a corner region has
    // two bits, such as 9 for above left. A point on an edge has code 0.
    int32_t code = 0;
    if (x < Min[0])
        code |= 1;
    if (x > Max[0])
        code |= 2;
    if (y < Min[1])
        code |= 4;
    if (y > Max[1])
        code |= 8;
    return code;
}

bool vect2_in_rect(t_vect2 P, t_vect2 Min, t_vect2 Max) {
    return clip_outcode(Min, Max, P[0], P[1]) == 0;
}

// The ends are moved in place, one side at a time, until both have code 0. in0 and in1 tell
// whether the ends were inside before any clipping. On a false result an end may already have been
// moved.
bool clip_segment_to_rect(t_vect2& P0, t_vect2& P1, t_vect2 Min, t_vect2 Max, float margin, bool& in0,
                          bool& in1) {
    // A negative margin would push clipped ends outside again and the clipping would never end.
    const double m = margin > 0.0f ? margin : 0.0;
    int32_t c0 = clip_outcode(Min, Max, P0[0], P0[1]);
    int32_t c1 = clip_outcode(Min, Max, P1[0], P1[1]);
    in0 = c0 == 0;
    in1 = c1 == 0;
    // Each end crosses at most two sides, and once more per side when a margin moved it off the
    // segment's line; beyond that the margin cannot fit inside the rectangle.
    constexpr int kMaxSteps = 16;
    int steps = 0;
    while (c0 != 0 || c1 != 0) {
        // A shared bit puts both ends beyond the same side, so no part of the segment can be
        // inside.
        if ((c0 & c1) != 0)
            return false;
        if (++steps > kMaxSteps)
            return false;
        const bool first = c0 != 0;
        const int32_t c = first ? c0 : c1;
        const double x0 = P0[0], y0 = P0[1], x1 = P1[0], y1 = P1[1];
        double x, y;
        // The divisors cannot be 0: this end is beyond the side and the other, sharing no bit, is
        // not, so they differ in that coordinate. With the left side at 0, the segment (-5, 5) to
        // (5, 5) is cut to start at (0, 5), or at (m, 5) with a margin.
        if (c & 8) {
            x = x0 + (x1 - x0) * (double(Max[1]) - y0) / (y1 - y0);
            y = double(Max[1]) - m;
        } else if (c & 4) {
            x = x0 + (x1 - x0) * (double(Min[1]) - y0) / (y1 - y0);
            y = double(Min[1]) + m;
        } else if (c & 2) {
            y = y0 + (y1 - y0) * (double(Max[0]) - x0) / (x1 - x0);
            x = double(Max[0]) - m;
        } else {
            y = y0 + (y1 - y0) * (double(Min[0]) - x0) / (x1 - x0);
            x = double(Min[0]) + m;
        }
        if (first) {
            P0 = {float(x), float(y)};
            c0 = clip_outcode(Min, Max, P0[0], P0[1]);
        } else {
            P1 = {float(x), float(y)};
            c1 = clip_outcode(Min, Max, P1[0], P1[1]);
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// 3D points, segments and lines
// ---------------------------------------------------------------------------------------------

t_vect3 vect3_closest_point_on_segment(t_vect3 P, t_vect3 A, t_vect3 B) {
    if (degenerate3(A, B))
        return A;
    t_vect3 u = vect3_sub(A, B);
    // u becomes a unit vector and L keeps its former length, so e is the distance of the foot from
    // A and can be compared with L.
    const float L = vect3_normalize(u);
    const float e = vect3_dot(u, vect3_sub(A, P));
    if (e > L)
        return B;
    if (e >= 0.0f)
        return vect3_add_scaled(A, u, e);
    return A;
}
void vect3_closest_point_on_segment(t_vect3 P, t_vect3 A, t_vect3 B, t_vect3& X) {
    X = vect3_closest_point_on_segment(P, A, B);
}

float vect3_distance_sq_to_segment(t_vect3 P, t_vect3 A, t_vect3 B) {
    if (degenerate3(A, B))
        return vect3_distance_sq(P, A);
    t_vect3 u = vect3_sub(A, B);
    const float L = vect3_normalize(u);
    const float e = vect3_dot(u, vect3_sub(A, P));
    if (e <= 0.0f)
        return vect3_distance_sq(P, A);
    if (e < L)
        return vect3_distance_sq(P, vect3_add_scaled(A, u, e));
    return vect3_distance_sq(P, B);
}

float vect3_line_line_distance(t_vect3 P1, t_vect3 D1, t_vect3 P2, t_vect3 D2) {
    return std::sqrt(vect3_line_line_distance_sq(P1, D1, P2, D2));
}

float vect3_line_line_distance_sq(t_vect3 P1, t_vect3 D1, t_vect3 P2, t_vect3 D2) {
    const t_vect3 n = vect3_cross(D1, D2);
    const t_vect3 w = vect3_sub(P1, P2);
    const float nn = vect3_length_sq(n);
    // With n perpendicular to both lines the distance is |n.w| / |n|: directions (1, 0, 0) and (0,
    // 1, 0) with w (0, 0, 3) give 9 squared. Parallel lines have no such n, so the distance of P2
    // from the first line is taken, which needs a nonzero D1.
    if (nn != 0.0f)
        return float(sq(vect3_dot(n, w)) / nn);
    return float(double(vect3_length_sq(vect3_cross(w, D1))) / vect3_length_sq(D1));
}

bool vect3_segment_closest_points(t_vect3 A1, t_vect3 A2, t_vect3 B1, t_vect3 B2, t_vect3& XA, t_vect3& XB,
                                  float& tA, float& tB) {
    return closest_points(ClosestMode::Segments, A1, A2, B1, B2, XA, XB, tA, tB);
}

bool vect3_line_segment_closest_points(t_vect3 A1, t_vect3 A2, t_vect3 B1, t_vect3 B2, t_vect3& XA,
                                       t_vect3& XB, float& tA, float& tB) {
    return closest_points(ClosestMode::LineSegment, A1, A2, B1, B2, XA, XB, tA, tB);
}

// ---------------------------------------------------------------------------------------------
// Planes
// ---------------------------------------------------------------------------------------------

int32_t vect3_line_plane_intersection(t_vect3 P, t_vect3 D, float a, float b, float c, float d, t_vect3& X) {
    const double e = double(a) * D[0] + double(b) * D[1] + double(c) * D[2];
    // A line lying in the plane also counts as parallel, and X is not written.
    if (e == 0.0)
        return kPlaneParallel;
    // Puts P + t*D into a*x + b*y + c*z + d = 0. For the plane (0, 0, 1, -2), P (1, 1, 0) and D
    // (0, 0, 4), t is -(0 - 2) / 4 = 0.5 and X is (1, 1, 2).
    const double t = -(double(a) * P[0] + double(b) * P[1] + double(c) * P[2] + d) / e;
    X = vect3_add_scaled(P, D, float(t));
    return kPlaneFound;
}

int32_t vect3_points_plane_intersection(t_vect3 P1, t_vect3 P2, float a, float b, float c, float d,
                                        t_vect3& X) {
    // The points only fix the line: the crossing may lie outside the stretch between them.
    return vect3_line_plane_intersection(P1, vect3_sub(P1, P2), a, b, c, d, X);
}

int32_t vect3_points_plane_intersection_normal(t_vect3 P1, t_vect3 P2, t_vect3 Q, t_vect3 N, t_vect3& X) {
    return vect3_points_plane_intersection(P1, P2, N[0], N[1], N[2], -vect3_dot(N, Q), X);
}

int32_t vect3_points_plane_intersection_span(t_vect3 P1, t_vect3 P2, t_vect3 Q, t_vect3 U, t_vect3 V,
                                             t_vect3& X) {
    const double tol = geom_tolerance;
    // Nearly parallel or very short spanning vectors have a cross product close to zero, whose
    // direction is no usable normal.
    if (std::fabs(std::sin(double(vect3_angle(U, V)))) < tol || double(vect3_length_sq(U)) < tol * tol ||
        double(vect3_length_sq(V)) < tol * tol)
        return kPlaneParallel;
    return vect3_points_plane_intersection_normal(P1, P2, Q, vect3_cross(U, V), X);
}

bool vect3_line_plane_intersection_span(t_vect3 O, t_vect3 U, t_vect3 V, t_vect3 L1, t_vect3 L2, t_vect3& X,
                                        float& t) {
    const t_vect3 n = vect3_cross(U, V);
    const t_vect3 L = vect3_sub(L1, L2);
    const float e = vect3_dot(n, L);
    if (e == 0.0f) {
        t = 0.0f;
        X = {0.0f, 0.0f, 0.0f};
        return false;
    }
    // t is 0 at L1 and 1 at L2 and is not limited to that range.
    t = float(-double(vect3_dot(n, vect3_sub(O, L1))) / e);
    X = vect3_add_scaled(L1, L, t);
    return true;
}

// Finds a point of the common line by setting one coordinate to 0 and solving the two plane
// equations for the others. Planes z = 2 and x = 3 with normals (0, 0, 1) and (1, 0, 0) set y to 0
// and give D (0, 1, 0) and X (3, 0, 2). For parallel planes D is the zero vector and X has no
// meaning.
void vect3_plane_plane_intersection(t_vect3 P1, t_vect3 N1, t_vect3 P2, t_vect3 N2, t_vect3& D, t_vect3& X) {
    const t_vect3 dir = vect3_cross(N1, N2);
    const double d1 = -double(vect3_dot(N1, P1));
    const double d2 = -double(vect3_dot(N2, P2));
    const double n1x = N1[0], n1y = N1[1], n1z = N1[2];
    const double n2x = N2[0], n2y = N2[1], n2z = N2[2];
    D = dir;

    int zeroed;
    if (std::fabs(n1x) < kSlopeEps && std::fabs(n2x) < kSlopeEps)
        zeroed = 0;
    else if (std::fabs(n1y) < kSlopeEps && std::fabs(n2y) < kSlopeEps)
        zeroed = 1;
    else if (std::fabs(n1z) < kSlopeEps && std::fabs(n2z) < kSlopeEps)
        zeroed = 2;
    else
        zeroed = 0;
    // Setting a coordinate to 0 finds no point when the line runs parallel to that coordinate
    // plane (D has no component along it), though the planes do meet: take the coordinate along
    // which the line runs most steeply.
    if (dir[zeroed] == 0.0f && (dir[0] != 0.0f || dir[1] != 0.0f || dir[2] != 0.0f)) {
        const double ax = std::fabs(dir[0]), ay = std::fabs(dir[1]), az = std::fabs(dir[2]);
        zeroed = (ax >= ay && ax >= az) ? 0 : (ay >= az ? 1 : 2);
    }

    // The third coordinate comes from the plane with the larger coefficient (plane 2 on a tie).
    const bool useFirstForZ = std::fabs(n1z) > std::fabs(n2z);
    const bool useFirstForY = std::fabs(n1y) > std::fabs(n2y);
    double x = 0.0, y = 0.0, z = 0.0;
    if (zeroed == 0) {
        // The divisor is, up to sign, the component of dir along the zeroed coordinate, which is
        // why that component must not be 0.
        y = (n2z * d1 - n1z * d2) / (n1z * n2y - n2z * n1y);
        z = useFirstForZ ? (-d1 - n1y * y) / n1z : (-d2 - n2y * y) / n2z;
    } else if (zeroed == 1) {
        x = (n2z * d1 - n1z * d2) / (n1z * n2x - n2z * n1x);
        z = useFirstForZ ? (-d1 - n1x * x) / n1z : (-d2 - n2x * x) / n2z;
    } else {
        x = (n2y * d1 - n1y * d2) / (n1y * n2x - n2y * n1x);
        y = useFirstForY ? (-d1 - n1x * x) / n1y : (-d2 - n2x * x) / n2y;
    }
    X = {float(x), float(y), float(z)};
}

// ---------------------------------------------------------------------------------------------
// A 3D polyline seen from above
// ---------------------------------------------------------------------------------------------

void poly3d_two_crossings(const t_liste_vect3& p_polygon, t_vect2 W, t_vect2 P, t_vect3& X1, t_vect3& X2) {
    // Walks the edges in order and stops at the second distinct crossing; the last point is not
    // joined to the first. Edges parallel to W are passed over.
    int found = 0;
    t_vect3 first{}, second{};
    const int32_t count = p_polygon.GetCount();
    for (int32_t j = 0; j + 1 < count && found < 2; ++j) {
        const t_vect3 a = p_polygon.get_element(j);
        const t_vect3 b = p_polygon.get_element(j + 1);
        t_vect2 X;
        float s = 0.0f, t = 0.0f;
        if (vect2_line_segment_intersection(P, {a[0], a[1]}, {b[0], b[1]}, W, X, s, t) != kLineSegWithin)
            continue;
        const t_vect3 crossing{X[0], X[1], float(double(a[2]) + double(t) * (double(b[2]) - a[2]))};
        // A line through a shared vertex crosses both edges there; the repeat is dropped so that
        // the second crossing is a different point.
        if (found == 1 && vect2_equal_tol(X, {first[0], first[1]}, geom_tolerance))
            continue;
        (found == 0 ? first : second) = crossing;
        ++found;
    }
    if (found == 2) {
        // The sign of the step from first to second along W orders them, so X1 comes before X2 in
        // the direction of W. With one crossing X2 is not written, and with none X1 stays as it
        // was too.
        const double along = (double(second[0]) - first[0]) * W[0] + (double(second[1]) - first[1]) * W[1];
        if (along < 0.0)
            std::swap(first, second);
        X2 = second;
    }
    if (found >= 1)
        X1 = first;
}

} // namespace tv
