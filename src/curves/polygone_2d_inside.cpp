// Inside tests, sides, orientation, the interior centre, and the crossings of lines, segments
// and circles with a 2D polyline.
//
// Zone contours, panel outlines and the margin operations are built on these tie-breaks (which
// edge counts when a point lies on it, which crossings are kept when there are more than two):
// they decide shapes further up and must not drift.
#include "curves/polygone_2d.h"

#include "curves/curve_helpers.h"
#include "foundation/intersections.h"
#include "foundation/list_ops.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tv {

// ---------------------------------------------------------------------------------------------
// Inside tests
// ---------------------------------------------------------------------------------------------

bool t_polygone_2d::est_interieur(t_vect2 p_M) const {
    // Even-odd test: a ray runs from p_M towards smaller x and each edge it crosses flips the
    // answer, so an odd number of crossings means inside.
    const auto& p = Elements();
    const size_t n = p.size();
    if (n == 0)
        return false;
    const float mx = p_M[0];
    const float my = p_M[1];
    bool dedans = false;
    // Edges (P[n-1], P0), (P0, P1), ...: the polygon is closed implicitly; a repeated closing
    // point only adds an edge of zero length, which never counts.
    size_t i = n - 1;
    for (size_t j = 0; j < n; i = j++) {
        const t_vect2 a = p[i];
        const t_vect2 b = p[j];
        // The lower end of the edge is excluded and the upper one included, so that a ray
        // through a vertex counts it once.
        const bool franchit = (a[1] < my && my <= b[1]) || (b[1] < my && my <= a[1]);
        // An edge with both ends to the right of the point cannot meet the ray. The crossing test
        // also guarantees ends of different height, so the division below never has a zero
        // divisor.
        if (!franchit || !(mx >= a[0] || mx >= b[0]))
            continue;
        const double X = a[0] + (double(my) - a[1]) / (double(b[1]) - a[1]) * (double(b[0]) - a[0]);
        // The strict comparison settles points on an edge: in the unit square (0, 0.5) is outside,
        // because the left edge does not count, while (1, 0.5) is inside, because only the left
        // edge does.
        if (mx > X)
            dedans = !dedans;
    }
    return dedans;
}

bool t_polygone_2d::est_interieur_eps(t_vect2 p_M, float p_eps) const {
    const float e = p_eps;
    // Only the eight shifted points are tested, not p_M itself. The diagonal ones lie about 1.41
    // times p_eps away, so the tolerance reaches a little farther at corners than along the axes.
    const t_vect2 decalages[8] = {{e, 0.0f},  {e, e},   {0.0f, e},  {-e, e},
                                  {-e, 0.0f}, {-e, -e}, {0.0f, -e}, {e, -e}};
    for (const t_vect2& d : decalages) {
        if (est_interieur(vect2_add(p_M, d)))
            return true;
    }
    return false;
}

bool t_polygone_2d::poly_est_interieur(const t_polygone_2d& p_poly) const {
    // Only vertices are tested, not the edges between them: an edge that leaves a concave outline
    // between two inside vertices goes unnoticed. A polygon without points gives true.
    for (const t_vect2& P : p_poly.Elements()) {
        if (!est_interieur(P))
            return false;
    }
    return true;
}

bool t_polygone_2d::OverlapsPolygon(const t_polygone_2d& p_other) const {
    if (GetCount() <= 2 || p_other.GetCount() <= 2)
        return false;
    const t_cadre c = cadre(true);
    const t_cadre o = p_other.cadre(true);
    // The frames rule out distant polygons before the costlier tests. Frames that merely touch are
    // not ruled out, since the comparisons are strict.
    if (o.minX > c.MaxX || o.MaxX < c.minX || o.minY > c.MaxY || o.MaxY < c.minY)
        return false;
    const auto& p = Elements();
    const auto& q = p_other.Elements();
    for (const t_vect2& P : p) {
        if (p_other.est_interieur(P))
            return true;
    }
    // Two bars laid as a plus sign cross without a vertex of one lying in the other, so the
    // segments between stored points are compared pair by pair as well.
    for (size_t i = 0; i + 1 < p.size(); ++i) {
        for (size_t j = 0; j + 1 < q.size(); ++j) {
            t_vect2 X;
            if (vect2_segments_intersection(p[i], p[i + 1], q[j], q[j + 1], X))
                return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Sides and points on the outline
// ---------------------------------------------------------------------------------------------

bool t_polygone_2d::est_a_droite(t_vect2 p_M) const {
    const int32_t n = GetCount();
    // With no segment to judge by, the answer is true by convention, here as in
    // PointSideOfPolyline.
    if (n < 2)
        return true;
    int32_t k = trouveIndicePointPlusProche(p_M);
    // A point beyond the reach of the nearest-vertex search is judged by the first segment.
    if (k < 0)
        k = 0;
    // The segment that starts at the nearest vertex decides, except at the last vertex, where none
    // starts: with n = 4 and k = 3 it is the segment from 2 to 3.
    const t_vect2 A = k == n - 1 ? Items(k - 1) : Items(k);
    const t_vect2 B = k == n - 1 ? Items(k) : Items(k + 1);
    return vect2_right_of_line(A, B, p_M);
}

bool t_polygone_2d::PointSideOfPolyline(t_vect2 p_point) const {
    const auto& p = Elements();
    const int32_t n = GetCount();
    if (n < 2)
        return true;
    if (n == 2)
        return vect2_right_of_line(p[0], p[1], p_point);

    // Ties the side of the point to where its projection falls along one segment; x below 0 lies
    // before the start, x above L beyond the end.
    struct Segment {
        bool droite; // right of the directed segment, or on its line
        float x;     // abscissa of the projection, from the segment's start
        float L;     // length
        bool projeteDessus() const { return 0.0f <= x && x <= L; }
    };
    const auto segment = [&](int32_t s) {
        const t_vect2 A = p[size_t(s)];
        const t_vect2 B = p[size_t(s + 1)];
        return Segment{vect2_right_of_line(A, B, p_point), vect2_abscissa_on_line(p_point, A, B),
                       vect2_distance(A, B)};
    };

    // Neighbouring segments are examined in outline order, and the first onto which the point
    // projects gives the side, even if a later one is closer. The wedge test needs both segments
    // of a bend, hence the pairs.
    for (int32_t s = 0; s + 2 <= n - 1; ++s) {
        const Segment prec = segment(s);
        const Segment cour = segment(s + 1);
        if (prec.projeteDessus())
            return prec.droite;
        if (cour.projeteDessus())
            return cour.droite;
        // In the wedge outside a bend: right only when right of both segments.
        if (prec.x > prec.L && cour.x <= 0.0f)
            return prec.droite && cour.droite;
    }
    // Reached when no segment and no wedge has decided: a point before the start is judged by the
    // first segment, any other by the last.
    const Segment premier = segment(0);
    if (premier.x < 0.0f)
        return premier.droite;
    return segment(n - 2).droite;
}

bool t_polygone_2d::PointIsOnPolygone(t_vect2 p_point, float p_seuil, int32_t& p_idSeg) const {
    float dist = 0.0f;
    // The segment index is written whatever the answer, so it can be read even when the point is
    // farther than p_seuil.
    p_idSeg = trouveIndiceDepSegmentPlusProche(p_point, dist);
    return dist < p_seuil;
}

bool t_polygone_2d::PointIsOnPolygone(t_vect2 p_point, float p_seuil) const {
    const int32_t n = GetCount();
    // Zero or one point makes no segment, so both cases are settled before the segment search. A
    // distance equal to p_seuil does not count as on the outline.
    if (n == 0)
        return false;
    if (n == 1)
        return vect2_distance(Items(0), p_point) < p_seuil;
    int32_t seg = -1;
    return PointIsOnPolygone(p_point, p_seuil, seg);
}

// ---------------------------------------------------------------------------------------------
// Orientation
// ---------------------------------------------------------------------------------------------

bool t_polygone_2d::SensRotationIsTrigo() const {
    const int32_t n = GetCount();
    if (n < 3)
        return true;
    // The lowest vertex is convex, so the turn there gives the orientation.
    const auto& p = Elements();
    int32_t l = 0;
    for (int32_t i = 1; i < n; ++i) {
        // Of several lowest vertices the first is taken; the flat case below deals with a
        // neighbour at the same height.
        if (p[size_t(i)][1] < p[size_t(l)][1])
            l = i;
    }
    const t_vect2 L = p[size_t(l)];
    int32_t a = l;
    // Coincident points are passed over because a zero vector has no direction to measure a turn
    // from. The count ends the walk even if all the points coincide.
    for (int32_t pas = 0; pas < n; ++pas) {
        a = IndicePrecedent(a, true, true);
        if (vect2_distance_sq(L, p[size_t(a)]) > kCoincidentDistanceSq)
            break;
    }
    int32_t c = l;
    for (int32_t pas = 0; pas < n; ++pas) {
        c = IndiceSuivant(c, true, true);
        if (vect2_distance_sq(L, p[size_t(c)]) > kCoincidentDistanceSq)
            break;
    }
    const t_vect2 Pa = p[size_t(a)];
    const t_vect2 Pc = p[size_t(c)];
    const float angle = vect2_angle(vect2_sub(Pa, L), vect2_sub(L, Pc));
    // Straight through the lowest point: a flat bottom edge, run along it.
    if (std::fabs(angle) < kNoTurnAngle)
        return Pc[0] - Pa[0] > 0.0f;
    return angle > 0.0f;
}

// ---------------------------------------------------------------------------------------------
// Circle crossing and interior centre
// ---------------------------------------------------------------------------------------------

bool t_polygone_2d::FirstCircleCrossing(t_vect2 p_centre, float p_radius, t_vect2& pv_point) const {
    // The zero point is what the caller finds when the result is false.
    pv_point = {0.0f, 0.0f};
    const auto& p = Elements();
    const double r2 = double(p_radius) * p_radius;
    const auto dist2 = [&](t_vect2 P) {
        const double dx = double(P[0]) - p_centre[0];
        const double dy = double(P[1]) - p_centre[1];
        return dx * dx + dy * dy;
    };
    for (size_t i = 0; i + 1 < p.size(); ++i) {
        const double d0 = dist2(p[i]);
        const double d1 = dist2(p[i + 1]);
        // One end must lie within the circle and the other outside. A vertex exactly on the circle
        // is counted by the segment that starts there, not by the one that ends there. A segment
        // that cuts through with both ends outside is passed over.
        if (!((d0 <= r2 && r2 < d1) || (d1 < r2 && r2 <= d0)))
            continue;
        const double sx = double(p[i + 1][0]) - p[i][0];
        const double sy = double(p[i + 1][1]) - p[i][1];
        // The crossing solves g t² + e t + (d0 - r2) = 0, where t runs from 0 at the segment's
        // start to 1 at its end. Since d0 and d1 differ, g is not zero.
        const double e = 2.0 * ((double(p[i][0]) - p_centre[0]) * sx + (double(p[i][1]) - p_centre[1]) * sy);
        const double g = sx * sx + sy * sy;
        const double delta = e * e - 4.0 * g * (d0 - r2);
        if (delta < 0.0)
            return false;
        const double t1 = (-e - std::sqrt(delta)) / (2.0 * g);
        const double t2 = (std::sqrt(delta) - e) / (2.0 * g);
        // The smaller root is the entry and the larger the exit. For radius 1 about the origin and
        // the segment from (0, 0) to (2, 0), the roots are -0.5 and 0.5, so the second is taken
        // and gives (1, 0).
        const double t = (t1 < 0.0 || t1 > 1.0) ? t2 : t1;
        pv_point = {float(p[i][0] + t * sx), float(p[i][1] + t * sy)};
        return true;
    }
    return false;
}

t_vect2 t_polygone_2d::CalculerCentreInterieur() const {
    const t_vect2 B = GetBaryCentre();
    // A triangle contains its own centroid, so there is no chord to look for.
    if (GetCount() <= 3)
        return B;
    const int32_t f = trouveIndicePointPlusLoin(B);
    if (f < 0)
        return B;
    // vect2_sub gives the vector from its first argument to its second, so d points from the
    // centroid to the farthest vertex.
    t_vect2 d = vect2_sub(B, Items(f));
    vect2_normalize(d);
    // Across the polygon at its centroid, perpendicular to its longest reach: the middle of
    // the first chord found there lies inside even for concave outlines.
    t_liste_indice indices;
    t_liste_vect2 points;
    LineCrossingsWithPolyline(*this, B, vect2_perpendicular(d, true), indices, points);
    // The crossings arrive in outline order, where the first two need not bound a chord. Sorted
    // along the line at 0, 3, 5 and 8, the first pair gives 1.5, between two neighbouring
    // crossings.
    trierPointsAlignes(points, indices);
    if (points.GetCount() >= 2)
        return vect2_middle(points.get_element(0), points.get_element(1));
    return B;
}

// ---------------------------------------------------------------------------------------------
// Crossings of lines and segments with a polyline
// ---------------------------------------------------------------------------------------------

bool LineCrossingWithSegment(t_vect2 p_A, t_vect2 p_B, t_vect2 p_Q, t_vect2 p_D, t_vect2& pv_point) {
    // a and b tell on which side of the line each end lies; opposite signs mean a crossing. For a
    // horizontal line through the origin and a segment from (0, -1) to (0, 1) they are opposite,
    // and t below comes to 0.5.
    const float a = vect2_cross(vect2_sub(p_Q, p_A), p_D);
    const float b = vect2_cross(vect2_sub(p_Q, p_B), p_D);
    // A start exactly on the line never counts: a crossing at a vertex is reported once, by
    // the segment that ends there.
    if (!((a > 0.0f && b <= 0.0f) || (a < 0.0f && b >= 0.0f)))
        return false;
    const t_vect2 S = vect2_sub(p_A, p_B);
    if (vect2_length_sq(S) < kCoincidentDistanceSq)
        return false;
    const double r = double(S[0]) * p_D[1] - double(S[1]) * p_D[0];
    // The side test ran in float and the position is worked out in double, so the two can disagree
    // slightly. That is why t is still checked against 0, and a t above 1 gives p_B.
    if (r != 0.0) {
        const double qax = double(p_A[0]) - p_Q[0];
        const double qay = double(p_A[1]) - p_Q[1];
        const double t = (double(p_D[0]) * qay - double(p_D[1]) * qax) / r;
        if (t < 0.0)
            return false;
        pv_point = t <= 1.0 ? t_vect2{float(p_A[0] + t * S[0]), float(p_A[1] + t * S[1])} : p_B;
        return true;
    }
    // The segment is parallel to the line although its ends tested on different sides. It counts
    // only if it lies exactly on the line, and its middle then stands for the crossing.
    const double aqx = double(p_Q[0]) - p_A[0];
    const double aqy = double(p_Q[1]) - p_A[1];
    if (aqx * p_D[1] - aqy * p_D[0] != 0.0)
        return false;
    pv_point = vect2_middle(p_A, p_B);
    return true;
}

void LineCrossingsWithPolyline(const t_liste_vect2& p_polyline, t_vect2 p_Q, t_vect2 p_D,
                               t_liste_indice& p_indices, t_liste_vect2& p_points) {
    // The two lists are parallel: entry k of one belongs to entry k of the other, and the index is
    // that of the segment's start. Whatever sorts or deletes in one must do the same in the other.
    p_indices.vider();
    p_points.vider();
    const auto& p = p_polyline.Elements();
    for (size_t i = 1; i < p.size(); ++i) {
        t_vect2 X;
        if (!LineCrossingWithSegment(p[i - 1], p[i], p_Q, p_D, X))
            continue;
        p_points.Ajouter(X);
        p_indices.ajouter(int32_t(i - 1));
    }
}

namespace {

// Fills the slots with up to two crossings in segment order.
void remplir_dans_l_ordre(const t_liste_indice& indices, const t_liste_vect2& points, t_res_idpoly& res) {
    // With fewer than two crossings the remaining slots keep what they held, so nombre has to be
    // read before the slots.
    for (int32_t k = 0; k < points.GetCount() && k < 2; ++k) {
        res.point[size_t(k)] = points.get_element(k);
        res.indice[size_t(k)] = indices.get_valeur(k);
    }
}

} // namespace

void LineExtremeCrossingsWithPolyline(const t_liste_vect2& p_polyline, t_vect2 p_Q, t_vect2 p_D,
                                      t_res_idpoly& pv_res) {
    // Here pv_res is left untouched, so its earlier contents remain for a polyline without a
    // segment.
    if (p_polyline.GetCount() < 2)
        return;
    t_liste_indice indices;
    t_liste_vect2 points;
    LineCrossingsWithPolyline(p_polyline, p_Q, p_D, indices, points);
    ExtremeCrossingsOf(indices, points, pv_res);
}

void ExtremeCrossingsOf(t_liste_indice& p_indices, t_liste_vect2& p_points, t_res_idpoly& pv_res) {
    const int32_t m = p_points.GetCount();
    pv_res.nombre = m;
    pv_res.position = 0.0f;
    if (m > 2) {
        // Sorting along the line brings the two outermost crossings to the ends of the lists. It
        // reorders the caller's own lists.
        trierPointsAlignes(p_points, p_indices);
        const int32_t f = 0;
        const int32_t l = m - 1;
        // The two extremes are returned in outline order, not line order: sorted crossings on
        // segments 7, 2 and 4 give 4 and then 7.
        const bool dernierEnTete = p_indices.get_valeur(l) <= p_indices.get_valeur(f);
        const int32_t s0 = dernierEnTete ? l : f;
        const int32_t s1 = dernierEnTete ? f : l;
        pv_res.point = {p_points.get_element(s0), p_points.get_element(s1)};
        pv_res.indice = {p_indices.get_valeur(s0), p_indices.get_valeur(s1)};
        pv_res.nombre = 2;
    } else {
        remplir_dans_l_ordre(p_indices, p_points, pv_res);
    }
    // Exactly two crossings are needed; a line that meets the polyline once or not at all is
    // reported as not ok.
    pv_res.inter_Ok = pv_res.nombre == 2;
}

void LineNearestCrossingsWithPolyline(const t_liste_vect2& p_polyline, t_vect2 p_Q, t_vect2 p_D,
                                      t_res_idpoly& pv_res) {
    if (p_polyline.GetCount() < 2)
        return;
    t_liste_indice indices;
    t_liste_vect2 points;
    LineCrossingsWithPolyline(p_polyline, p_Q, p_D, indices, points);
    pv_res.nombre = points.GetCount();
    pv_res.position = 0.0f;
    if (pv_res.nombre > 2) {
        // Finds the crossing closest to p_Q among those still in the lists; the earlier one wins a
        // tie, and -1 means that none lies below the limit.
        const auto plus_proche = [&]() {
            float best = 1e20f;
            int32_t k = -1;
            for (int32_t i = 0; i < points.GetCount(); ++i) {
                const float d = vect2_distance_sq(points.get_element(i), p_Q);
                if (d < best) {
                    best = d;
                    k = i;
                }
            }
            return k;
        };
        for (size_t slot = 0; slot < 2; ++slot) {
            const int32_t k = plus_proche();
            // Every crossing farther than 1e10 from the line point: keep the first ones.
            const int32_t pris = k < 0 ? 0 : k;
            pv_res.point[slot] = points.get_element(pris);
            pv_res.indice[slot] = indices.get_valeur(pris);
            // Taking the chosen crossing out lets the next round find the second closest. Both
            // lists lose the same position, so they stay matched.
            points.supprimer_element(pris);
            indices.supprimer_element(pris);
        }
        // The picks come by distance but are returned by segment: crossings on segments 0, 3 and 5
        // at squared distances 9, 4 and 1 are picked as 5 and 3, then swapped to 3 and 5.
        if (pv_res.indice[1] < pv_res.indice[0]) {
            std::swap(pv_res.point[0], pv_res.point[1]);
            std::swap(pv_res.indice[0], pv_res.indice[1]);
        }
        pv_res.nombre = 2;
    } else {
        remplir_dans_l_ordre(indices, points, pv_res);
    }
    pv_res.inter_Ok = pv_res.nombre == 2;
}

void IntersectLineWithPolylineNearPoint(const t_liste_vect2& p_polyline, t_vect2 p_Q, t_vect2 p_D,
                                        t_res_idpoly& pv_res) {
    // Cleared before the size test, since the search called below leaves the result as it was for
    // a polyline of fewer than two points.
    pv_res.nombre = 0;
    pv_res.inter_Ok = false;
    if (p_polyline.GetCount() < 2)
        return;
    LineNearestCrossingsWithPolyline(p_polyline, p_Q, p_D, pv_res);
    pv_res.inter_Ok = pv_res.nombre == 2;
    // The search returns the pair in segment order; with two crossings they are rearranged here
    // with respect to p_D, so that order no longer holds for the caller.
    if (pv_res.inter_Ok)
        curve_helpers::order_crossings_along(pv_res, p_D);
}

void SegmentCrossingWithPolylineFrom(const t_liste_vect2& p_polyline, t_vect2 p_A, t_vect2 p_B, float p_tol,
                                     int32_t p_segDepart, bool& pv_trouve, t_vect2& pv_point,
                                     int32_t& pv_segment) {
    // Passing the point count as the end puts no limit on the search, which then runs to the last
    // segment.
    SegmentCrossingWithPolylineBetween(p_polyline, p_A, p_B, p_tol, p_segDepart, p_polyline.GetCount(),
                                       pv_trouve, pv_point, pv_segment);
}

void SegmentCrossingWithPolylineBetween(const t_liste_vect2& p_polyline, t_vect2 p_A, t_vect2 p_B,
                                        float p_tol, int32_t p_segDepart, int32_t p_segFin, bool& pv_trouve,
                                        t_vect2& pv_point, int32_t& pv_segment) {
    pv_trouve = false;
    const auto& p = p_polyline.Elements();
    // p_segFin is itself not searched: from 1 to 4, the segments 1, 2 and 3 are tested. An end
    // past the polyline is cut to its last point.
    const int32_t n = std::min(p_polyline.GetCount(), p_segFin + 1);
    if (p_polyline.GetCount() < 2)
        return;
    // Only a negative start throws; one past the last segment leaves the loop empty and pv_trouve
    // false.
    if (p_segDepart < 0)
        throw EListError::IndexOutOfBounds(p_segDepart);
    const t_vect2 D = vect2_sub(p_A, p_B);
    for (int32_t i = p_segDepart + 1; i < n; ++i) {
        const t_vect2 P0 = p[size_t(i - 1)];
        const t_vect2 P1 = p[size_t(i)];
        const float a = vect2_cross(vect2_sub(p_A, P0), D);
        const float b = vect2_cross(vect2_sub(p_A, P1), D);
        // p_tol is compared with a cross product, which grows with the length of [A, B]: for a
        // length of 10, a tolerance of 0.01 allows an end 0.001 off the line.
        if (!((a >= -p_tol && b <= p_tol) || (a <= p_tol && b >= -p_tol)))
            continue;
        const t_vect2 S = vect2_sub(P0, P1);
        if (vect2_length_sq(S) < kDegenerateSegmentSq)
            continue;
        const double sxd = double(S[0]) * D[1] - double(S[1]) * D[0];
        // A segment almost parallel to [A, B] is skipped, as the division by sxd would throw the
        // point far off.
        if (std::fabs(sxd) <= kLineSegmentParallelCross)
            continue;
        const double apx = double(P0[0]) - p_A[0];
        const double apy = double(P0[1]) - p_A[1];
        const double t = (double(D[0]) * apy - double(D[1]) * apx) / sxd;
        const t_vect2 X{float(P0[0] + t * S[0]), float(P0[1] + t * S[1])};
        // Point and segment are written before the last tests, so after a failed search they can
        // hold a rejected candidate. They mean a crossing only when pv_trouve is true.
        pv_point = X;
        pv_segment = i - 1;
        // Both ends of [A, B] strictly on one side of the segment's line: no crossing.
        const auto cote = [&](t_vect2 M) {
            // A distance below the limit becomes exactly 0, which makes the product below 0 too:
            // an end of [A, B] resting on the segment's line still counts as touching.
            const float d = vect2_signed_distance_to_line(M, P0, P1);
            return std::fabs(d) < kOnLineDistance ? 0.0f : d;
        };
        if (cote(p_A) * cote(p_B) > 0.0f)
            continue;
        // The vectors from X to the two ends of a segment point the same way only when X lies
        // outside it: with ends at 0 and 10 and X at 12, -12 times -2 is positive. X has to lie
        // within both segments.
        if (vect2_dot(vect2_sub(X, p_A), vect2_sub(X, p_B)) > 0.0f ||
            vect2_dot(vect2_sub(X, P0), vect2_sub(X, P1)) > 0.0f)
            continue;
        // The search ends at the first crossing in polyline order, which need not be the one
        // nearest to p_A.
        pv_trouve = true;
        return;
    }
}

} // namespace tv
