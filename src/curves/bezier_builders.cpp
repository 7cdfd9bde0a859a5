/*
 * Builds cubic elements from points, arcs and polylines and hands them to a t_bezier, which takes
 * ownership of each one. Straight pieces all pass through BezierAddSegment, and the arcs through a
 * point pass through BezierAddArc; no state is kept between calls. BezierOffsetPortion works in
 * stages on its own new path: it copies elements, moves the ends, then the inner nodes, and trims
 * last, since trimming renumbers the nodes. Point ids on a path are 0 for the start, 1 for the
 * end, 3 and 4 for the handles next to them, 10n for inner node n, and 10n+1 and 10n+2 for the
 * handles before and after it.
 */
#include "curves/bezier_builders.h"

#include "curves/arc_polylines.h"
#include "curves/crossings2d.h"
#include "foundation/lines2d.h"
#include "foundation/numeric.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "foundation/vect_value.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace tv {

namespace {

constexpr double kPi = std::numbers::pi;
// Handle length of a quarter circle of radius 1 drawn as one cubic element.
const double kQuarterHandle = 4.0 / 3.0 * (std::numbers::sqrt2 - 1.0);
// At pi/16 per piece, 32 pieces make one whole turn.
constexpr int32_t kMaxArcPieces = 32;
// Not a distance: the trimmed ends stay this far (in path parameter) inside the crossing.
constexpr float kTrimMargin = 0.001f;

std::unique_ptr<t_element_bezier> curved(const t_4_points& p_points) {
    auto e = std::make_unique<t_element_bezier>();
    e->SetP(p_points);
    return e;
}

} // namespace

// Without the flag s is ignored. With it s = 1 gives p_to and s = 0 gives p_from, and the square
// makes the value change slowly near p_from. s is not clamped.
float EaseQuadratic(bool p_flag, float p_to, float p_from, float s) {
    return p_flag ? p_from + s * s * (p_to - p_from) : p_to;
}

void BezierAddSegment(t_vect2 p_debut, t_vect2 p_fin, t_bezier& p_bezier, float p_densiteP0Av,
                      float p_densiteP0Ap, float p_densiteP3Av, float p_densiteP3Ap) {
    auto e = std::make_unique<t_element_bezier>();
    e->SetSegment(true);
    // On a single element 0 and 3 index its four cubic points, so 3 is the end here, while on a
    // path the end is id 1.
    e->set_point_controle(0, p_debut);
    e->set_point_controle(3, p_fin);
    e->SetDensiteP0Av(p_densiteP0Av);
    e->SetDensiteP0Ap(p_densiteP0Ap);
    e->SetDensiteP3Av(p_densiteP3Av);
    e->SetDensiteP3Ap(p_densiteP3Ap);
    p_bezier.ajoute(std::move(e));
}

void BezierFromPolyline(const t_polygone_2d& p_poly, t_bezier& p_bezier) {
    // The last point is not joined back to the first: 4 points give 3 elements.
    for (int32_t i = 0; i + 1 < p_poly.GetCount(); ++i)
        BezierAddSegment(p_poly.get_element(i), p_poly.get_element(i + 1), p_bezier, 0, 0, 0, 0);
}

void BezierAddArc(t_vect2 A, t_vect2 B, t_vect2 C, bool p_direction, bool p_ajouter, t_bezier& p_bezier,
                  double p_sweep) {
    const t_vect2 AB = point2d_difference(B, A);
    const t_vect2 AC = point2d_difference(C, A);
    double theta = p_sweep;
    // Written as a negation so that zero, negative and NaN sweeps all fall back to the measured
    // angle, which is then brought up from negative values by a whole turn.
    if (!(theta > 0.0)) {
        theta = vect2_angle(AB, AC);
        if (theta < 0.0)
            theta += 2.0 * kPi;
    }
    const double r = vect2_length(AB);
    int32_t N = kMaxArcPieces;
    // Takes the smallest n whose n * pi/16 exceeds theta. The comparison is strict, so a quarter
    // turn gets 9 pieces of 10 degrees rather than 8; a whole turn passes no test and keeps the
    // cap of 32.
    for (int32_t n = 1; n < kMaxArcPieces; ++n) {
        if (theta < n * kPi / 16.0) {
            N = n;
            break;
        }
    }
    const double h = theta / N;
    // The quarter-circle handle is scaled by the piece's share of a right angle: r = 10 and h =
    // pi/18 give 10 * 0.5523 / 9, about 0.61.
    const float k = static_cast<float>(kQuarterHandle * r * h / (kPi / 2.0));
    // Gathers the pieces when they go in front. Inserting them one by one at the start would
    // reverse their order.
    t_bezier front;
    for (int32_t i = 0; i < N; ++i) {
        // Start points are rotated from one end of the arc and end points back from the other, so
        // the outer ends fall on B and C without accumulated rotation error. Neighbouring pieces
        // meet because N * h equals theta, which also requires a given p_sweep to match the real
        // angle.
        const float from_start = static_cast<float>(i * h);
        const float to_end = static_cast<float>((N - 1 - i) * h);
        const t_vect2 S = p_direction ? vect2_add(A, vect2_rotate(AB, from_start))
                                      : vect2_add(A, vect2_rotate(AC, -from_start));
        const t_vect2 T =
            p_direction ? vect2_add(A, vect2_rotate(AC, -to_end)) : vect2_add(A, vect2_rotate(AB, to_end));
        const t_vect2 P1 =
            vect2_add_scaled(S, vect2_perpendicular(vect2_unit(point2d_difference(S, A)), p_direction), k);
        const t_vect2 P2 =
            vect2_add_scaled(T, vect2_perpendicular(vect2_unit(point2d_difference(T, A)), !p_direction), k);
        auto e = curved({S, P1, P2, T});
        if (p_ajouter)
            p_bezier.ajoute(std::move(e));
        else
            front.ajoute(std::move(e));
    }
    if (!p_ajouter)
        p_bezier.InsereBezierAuDebut(front, false);
}

void BezierCircle(t_vect2 p_centre, t_vect2 p_point, t_bezier& p_bezier) {
    const float r = vect2_distance(p_centre, p_point);
    const float k = static_cast<float>(kQuarterHandle * r);
    const float cx = p_centre[0], cy = p_centre[1];
    p_bezier.ajoute(curved({t_vect2{cx - r, cy}, {cx - r, cy + k}, {cx - k, cy + r}, {cx, cy + r}}));
    p_bezier.ajoute(curved({t_vect2{cx, cy + r}, {cx + k, cy + r}, {cx + r, cy + k}, {cx + r, cy}}));
    p_bezier.ajoute(curved({t_vect2{cx + r, cy}, {cx + r, cy - k}, {cx + k, cy - r}, {cx, cy - r}}));
    p_bezier.ajoute(curved({t_vect2{cx, cy - r}, {cx - k, cy - r}, {cx - r, cy - k}, {cx - r, cy}}));
}

void BezierFromEllipseArc(t_vect2 p_centre, t_vect2 p_finGrandAxe, t_vect3 p_normale, float p_rapport,
                          float p_paramDebut, float p_paramFin, t_bezier& p_bezier) {
    const auto arc = PolyEllipseArc3d(vect2_to_vect3(p_centre, 0.0f), vect2_to_vect3(p_finGrandAxe, 0.0f),
                                      p_normale, p_rapport, p_paramDebut, p_paramFin);
    t_polygone_2d flat;
    flat.SetCapacity(arc->GetCount());
    for (int32_t i = 0; i < arc->GetCount(); ++i)
        flat.Ajouter(vect3_to_vect2(arc->get_element(i)));
    BezierFromPolyline(flat, p_bezier);
}

// Each arc's centre lies on the perpendicular to AB through C, which gives both arcs the same
// tangent there. F is the foot of C on the chord, l and m its distances from A and B along it, and
// o the depth of C. With A = (0,0), B = (10,0), C = (4,-2): l = 4, m = 6, o = 2, so r1 = 20/4 = 5
// and r2 = 40/4 = 10, with centres (4,3) and (4,8).
void BezierArcsThroughPoint(t_vect2 A, t_vect2 B, t_vect2 C, t_bezier& p_bezier) {
    const t_vect2 AB = point2d_difference(B, A);
    const float g = vect2_length(AB);
    if (g <= kMinChord) {
        BezierAddSegment(A, B, p_bezier, 0, 0, 0, 0);
        return;
    }
    const t_vect2 u = vect2_scale(AB, 1.0f / g);
    const t_vect2 AC = point2d_difference(C, A);
    const float l = vect2_dot(AC, u);
    const t_vect2 F = vect2_add_scaled(A, u, l);
    const float m = g - l;
    const float h = AC[0] * u[1] - AC[1] * u[0];
    const float o = vect2_distance(F, C);
    if (o / g < kMinRelativeDepth || std::fabs(h / m) < kMinDepthRatio) {
        BezierAddSegment(A, B, p_bezier, 0, 0, 0, 0);
        return;
    }
    const t_vect2 w = vect2_unit(point2d_difference(F, C));
    const float r1 = (l * l + o * o) / (2.0f * o);
    const float r2 = (m * m + o * o) / (2.0f * o);
    const t_vect2 O1 = vect2_add_scaled(C, w, r1);
    const t_vect2 O2 = vect2_add_scaled(C, w, r2);
    // h is positive when C lies to the right of A->B, where the way through C is
    // counter-clockwise. On the left the arguments are swapped and the direction cleared, so the
    // path still runs A, C, B.
    if (h >= 0.0f) {
        BezierAddArc(O1, A, C, true, true, p_bezier);
        BezierAddArc(O2, C, B, true, true, p_bezier);
    } else {
        BezierAddArc(O1, C, A, false, true, p_bezier);
        BezierAddArc(O2, B, C, false, true, p_bezier);
    }
}

void BezierAppendSmooth(t_vect2 P, t_bezier& p_bezier) {
    if (p_bezier.GetCount() == 0)
        return;
    const t_vect2 E = p_bezier.get_point_controle(1);
    const t_vect2 H = p_bezier.get_point_controle(4);
    // Points forward out of the path, from the last handle to the end, so that H1 continues the
    // tangent at a third of the distance to P.
    const t_vect2 t = vect2_unit(point2d_difference(E, H));
    const float c = vect2_distance(E, P);
    const t_vect2 H1 = vect2_add_scaled(E, t, c / 3.0f);
    const t_vect2 F = vect2_foot_on_line(P, H1, E);
    const t_vect2 H2 =
        vect2_add(vect2_add_scaled(E, point2d_difference(P, E), 2.0f / 3.0f), point2d_difference(H1, F));
    p_bezier.ajoute(curved({E, H1, H2, P}));
}

namespace {

// A node id of the offset: 0, 1, or 10n for an inner node.
bool names_node(int32_t p_id, int32_t m) {
    // With 4 elements the inner ids are 10, 20 and 30; 40 is refused because that node is the end,
    // id 1.
    return p_id == 0 || p_id == 1 || (p_id % 10 == 0 && p_id / 10 >= 1 && p_id / 10 <= m - 1);
}

void normalise_ends(int32_t& p, int32_t& q) {
    if (p == 1)
        p = 0;
    if (q == 0)
        q = 1;
}

// Cuts the offset path back to the crossing X: from the end when X lies nearer the last point
// of the untrimmed polygon, else from the start.
void trim_at(t_bezier& p_path, t_vect2 X, t_vect2 p_first, t_vect2 p_last) {
    // The parameter is looked up on the path as it now stands, so a second cut still works after
    // the first has changed the parameters.
    const float t = p_path.temps_correspondant(X);
    if (vect2_distance(X, p_last) <= vect2_distance(X, p_first)) {
        // Splitting adds a node, so GetCount is read only afterwards. If a path of 3 elements is
        // split in its second one, the new node is 20 of 4 elements, and 4 - 2 = 2 removals from
        // the end make it the last point.
        const int32_t node = static_cast<int32_t>(Round(p_path.diviser(t - kTrimMargin) / 10.0));
        for (int32_t n = p_path.GetCount() - node; n > 0; --n)
            p_path.supprimer_point(1);
    } else {
        const int32_t node = static_cast<int32_t>(Round(p_path.diviser(t + kTrimMargin) / 10.0));
        for (int32_t n = node; n > 0; --n)
            p_path.supprimer_point(0);
    }
}

} // namespace

std::unique_ptr<t_bezier> BezierOffsetPortion(const t_bezier& p_source, int32_t p_id1, int32_t p_id2,
                                              float p_D, int32_t p_type, bool p_ease, float p_E) {
    auto result = std::make_unique<t_bezier>();
    const int32_t m = p_source.GetCount();
    if (m == 0 || !names_node(p_id1, m) || !names_node(p_id2, m))
        return result;

    // 1. The portion's start p and end q; the end id 1 counts as the largest.
    int32_t p = p_id1, q = p_id2;
    if ((p_id1 > p_id2 && p_id2 != 1) || p_id1 == 1) {
        p = p_id2;
        q = p_id1;
    }
    if ((p_id1 == 0 && p_id2 == 0) || (p_id1 == 1 && p_id2 == 1)) {
        p = 0;
        q = 1;
    }
    normalise_ends(p, q);
    // 2. Side and way round.
    const float sigma = (p_type == 3 || p_type == 4) ? -1.0f : 1.0f;
    // Swapping start and end selects the complementary portion: 10 to 30 becomes 30 to 10 through
    // the path's end. The whole path is swapped back, as it has no complement.
    if (p_type == 2 || p_type == 4) {
        std::swap(p, q);
        if (p == 1 && q == 0)
            std::swap(p, q);
        normalise_ends(p, q);
    }
    // 3. The offset along the way.
    const bool eased_back = p_type == 2 && p_ease;
    const auto offset = [&](float s) { return sigma * EaseQuadratic(p_ease, p_D, p_E, s); };

    // 4, 5. Copies of the portion's elements, wrapping from the last element to the first; the
    // node closing the wrap is the source's start.
    const int32_t first = p / 10;
    const int32_t stop = q / 10 == 0 ? m : q / 10;
    // With m = 4, start 30 and end 10 give 4 - 3 + 1 = 2 elements, numbers 3 and 0. Equal inner
    // ids give count = m, one full round from that node.
    const int32_t count = stop > first ? stop - first : m - first + stop;
    std::vector<bool> straight;
    straight.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        const int32_t j = (first + i) % m;
        const t_element_bezier& src = *p_source.get_element(j);
        t_4_points P = src.GetP();
        if (j == m - 1 && i + 1 < count)
            P[3] = p_source.get_element(0)->get_point_controle(0);
        straight.push_back(src.GetSegment());
        result->ajoute(curved(P));
    }

    // 6. The ends, moved to the left of the running direction.
    const t_vect2 start = result->get_point_controle(0);
    const t_vect2 N0 =
        vect2_perpendicular(vect2_unit(point2d_difference(result->get_point_controle(3), start)), true);
    result->set_point_controle(0, vect2_add_scaled(start, N0, offset(eased_back ? 0.0f : 1.0f)));
    const t_vect2 end = result->get_point_controle(1);
    const t_vect2 N1 =
        vect2_perpendicular(vect2_unit(point2d_difference(result->get_point_controle(4), end)), false);
    result->set_point_controle(1, vect2_add_scaled(end, N1, offset(eased_back ? 1.0f : 0.0f)));

    // 7. The inner nodes, each at the crossing of its two offset handle lines.
    std::vector<float> along(static_cast<size_t>(count + 1), 0.0f);
    for (int32_t n = 1; n <= count; ++n)
        along[static_cast<size_t>(n)] = along[static_cast<size_t>(n - 1)] +
                                        vect2_distance(result->get_point_controle(10 * (n - 1)),
                                                       result->get_point_controle(n == count ? 1 : 10 * n));
    const float total = along[static_cast<size_t>(count)];
    for (int32_t n = 1; n < count; ++n) {
        float s = 1.0f;
        if (p_ease) {
            // s falls from 1 at the start to 0 at the end. With p_D = 10 and p_E = 4, a node a
            // quarter of the way along has s = 0.75 and offset 4 + 0.5625 * 6 = 7.375; type 2
            // turns s into 0.25, giving 4.375.
            s = total > 0.0f ? 1.0f - along[static_cast<size_t>(n)] / total : 1.0f;
            if (p_type == 2)
                s = 1.0f - s;
        }
        const t_vect2 node = result->get_point_controle(10 * n);
        const t_vect2 vb = point2d_difference(result->get_point_controle(10 * n + 1), node);
        const t_vect2 va = point2d_difference(result->get_point_controle(10 * n + 2), node);
        const float d = offset(s);
        // The handle before the node points backwards, so its right side is the left of the
        // running direction; hence the opposite flags for the two handles. For a path going right
        // and then up through (0,0) with d = 1, the lines y = 1 and x = -1 meet at (-1,1).
        const t_vect2 Ab = vect2_add_scaled(node, vect2_perpendicular(vect2_unit(vb), false), d);
        const t_vect2 Ba = vect2_add_scaled(node, vect2_perpendicular(vect2_unit(va), true), d);
        t_vect2 moved = Ab;
        // Nearly parallel handles have no usable crossing, so a smooth node just moves sideways to
        // Ab. The cross product is of unnormalised handles, so very short ones, or one of zero
        // length, also take this way.
        if (std::fabs(vect2_cross(vb, va)) >= kParallelHandles)
            moved = line2d_intersection(Ab, vb, Ba, va);
        result->set_point_controle(10 * n, moved);
    }

    // 8. Straight source elements stay straight.
    for (int32_t i = 0; i < count; ++i)
        if (straight[static_cast<size_t>(i)])
            result->get_element(i)->SetSegment(true);
    result->invalider_courbe();

    // 9. Trimming at the crossings with the source, first the earliest along the new path, then
    // the latest, both judged against the untrimmed polygon.
    if (result->GetCount() > 1) {
        // A copy, so the first and last points used to choose the side stay the untrimmed ones
        // while the path is cut.
        const t_polygone_2d poly = result->GetPolygone();
        t_liste_indice ids_source, ids_new;
        t_liste_vect2 points;
        PolylineCrossingsWithPolygon(p_source.GetPolygone(), poly, ids_source, ids_new, points);
        if (poly.GetCount() > 0 && points.GetCount() > 0) {
            const t_vect2 poly_first = poly.premier();
            const t_vect2 poly_last = poly.dernier();
            trim_at(*result, points.get_element(0), poly_first, poly_last);
            // Removing the first crossing keeps a lone one from being trimmed twice.
            points.supprimer_element(0);
            if (points.GetCount() > 0)
                trim_at(*result, points.get_element(points.GetCount() - 1), poly_first, poly_last);
        }
    }
    return result;
}

} // namespace tv
