// Crossings of lines and polylines with 2D polylines and polygons.
#include "curves/crossings2d.h"

#include "curves/curve_helpers.h"
#include "foundation/intersections.h"
#include "foundation/lines2d.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "platform/contracts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace tv {

namespace {

// Consecutive segments of a polyline taken together when a segment is searched for crossings.
constexpr int32_t kSegmentsPerRun = 16;
// A distance: beyond this in magnitude a coordinate lets no bound be proven; its runs are searched.
constexpr double kBoundedCoordinate = 1e18;

// A point of the plane and the half-width of a square about it, in doubles.
struct Square {
    double x = 0.0;
    double y = 0.0;
    double half = std::numeric_limits<double>::infinity();
};

// The square that holds every point X at which a crossing with the segment [P, Q] can be accepted:
// the search asks that the products (X - P).(X - Q), computed in floats, be at most 0, so X lies in
// the disc on [P, Q] but for their rounding (a relative 1e-5 of slack on the radius, far above it,
// and an absolute 1e-20 for products that fall below the smallest float). Infinite, to be searched
// always, for coordinates too large or not finite.
Square crossing_square(t_vect2 P, t_vect2 Q) {
    const double bound = std::max(std::max(std::fabs(double(P[0])), std::fabs(double(P[1]))),
                                  std::max(std::fabs(double(Q[0])), std::fabs(double(Q[1]))));
    if (!(bound <= kBoundedCoordinate))
        return {};
    const double dx = double(Q[0]) - P[0];
    const double dy = double(Q[1]) - P[1];
    return {(double(P[0]) + Q[0]) / 2.0, (double(P[1]) + Q[1]) / 2.0,
            std::sqrt(dx * dx + dy * dy) / 2.0 * (1.0 + 1e-5) + 1e-20};
}

// The squares of runs of kSegmentsPerRun segments of a polyline, each holding those of its segments,
// so that a segment whose square lies apart from a run's cannot cross any segment of the run.
class SegmentRuns {
public:
    explicit SegmentRuns(const t_liste_vect2& p_polyline) {
        const auto& p = p_polyline.Elements();
        const auto segments = static_cast<int32_t>(p.size()) - 1;
        for (int32_t first = 0; first < segments; first += kSegmentsPerRun) {
            Box box;
            for (int32_t i = first; i < std::min(segments, first + kSegmentsPerRun); ++i) {
                const Square q = crossing_square(p[size_t(i)], p[size_t(i + 1)]);
                box.lo[0] = std::min(box.lo[0], q.x - q.half);
                box.lo[1] = std::min(box.lo[1], q.y - q.half);
                box.hi[0] = std::max(box.hi[0], q.x + q.half);
                box.hi[1] = std::max(box.hi[1], q.y + q.half);
                box.unbounded = box.unbounded || !std::isfinite(q.half);
            }
            f_boxes.push_back(box);
        }
    }
    int32_t Count() const { return static_cast<int32_t>(f_boxes.size()); }
    // False only when no point of the square lies in the run's box; the comparison keeps a
    // relative slack above the rounding of its sums.
    bool MayMeet(int32_t p_run, const Square& p_square) const {
        const Box& b = f_boxes[size_t(p_run)];
        if (b.unbounded || !std::isfinite(p_square.half))
            return true;
        const double centre[2] = {p_square.x, p_square.y};
        for (size_t i = 0; i < 2; ++i) {
            const double slack =
                1e-9 * (std::fabs(centre[i]) + p_square.half + std::fabs(b.lo[i]) + std::fabs(b.hi[i]));
            if (centre[i] + p_square.half < b.lo[i] - slack || centre[i] - p_square.half > b.hi[i] + slack)
                return false;
        }
        return true;
    }

private:
    struct Box {
        double lo[2] = {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
        double hi[2] = {-std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
        bool unbounded = false;
    };
    std::vector<Box> f_boxes;
};

bool chevauche(float s1, float s2) {
    return (s1 > 0.0f && s2 <= 0.0f) || (s1 < 0.0f && s2 >= 0.0f);
}

void echanger(t_res_idpoly& p_res) {
    std::swap(p_res.point[0], p_res.point[1]);
    std::swap(p_res.indice[0], p_res.indice[1]);
}

// Index of the first point after i at least p_seuil from point i (squared distances compared
// with p_seuil2), or of the last point.
size_t suivant_distinct(const std::vector<t_vect2>& p, size_t i, float p_seuil2) {
    size_t j = i + 1;
    while (j + 1 < p.size() && vect2_distance_sq(p[i], p[j]) < p_seuil2)
        ++j;
    return j;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Line crossings
// ---------------------------------------------------------------------------------------------

void IntersectLineWithPolyline(const t_liste_vect2& p_poly, t_vect2 p_point, t_vect2 p_dir,
                               t_res_idpoly& p_res) {
    p_res.nombre = 0;
    p_res.inter_Ok = false;
    if (p_poly.GetCount() < 2)
        return;
    LineExtremeCrossingsWithPolyline(p_poly, p_point, p_dir, p_res);
    p_res.inter_Ok = p_res.nombre == 2;
    if (p_res.inter_Ok)
        curve_helpers::order_crossings_along(p_res, p_dir);
}

LineCrossingsIndex::LineCrossingsIndex(const t_liste_vect2& p_poly, t_vect2 p_dir)
    : f_poly(&p_poly), f_dir(p_dir) {
    const auto& p = p_poly.Elements();
    f_usable = std::isfinite(p_dir[0]) && std::isfinite(p_dir[1]);
    f_position.reserve(p.size());
    for (const t_vect2& P : p) {
        f_usable = f_usable && std::isfinite(P[0]) && std::isfinite(P[1]);
        f_extent = std::max({f_extent, std::fabs(double(P[0])), std::fabs(double(P[1]))});
        // Products of two floats are exact in double.
        f_position.push_back(double(P[0]) * p_dir[1] - double(P[1]) * p_dir[0]);
    }
    if (!f_usable || p.size() < 2)
        return;
    // Greedy runs: a run takes its way at its first change of position and ends before the
    // first point that would turn it back.
    Run run{0, 0, true};
    int way = 0;
    for (int32_t i = 1; i < static_cast<int32_t>(p.size()); ++i) {
        const double step = f_position[size_t(i)] - f_position[size_t(i - 1)];
        const int here = step > 0.0 ? 1 : step < 0.0 ? -1 : 0;
        if (way != 0 && here != 0 && here != way) {
            run.last = i - 1;
            run.rising = way > 0;
            f_runs.push_back(run);
            run = {i - 1, i - 1, true};
            way = 0;
        }
        if (here != 0)
            way = here;
    }
    run.last = static_cast<int32_t>(p.size()) - 1;
    run.rising = way >= 0;
    f_runs.push_back(run);
    for (Run& r : f_runs) {
        r.buckets = f_buckets.size();
        FillBuckets(r);
    }
}

void LineCrossingsIndex::FillBuckets(Run& p_run) {
    const int32_t buckets = p_run.last - p_run.first;
    const double low = Key(p_run, size_t(p_run.first));
    const double high = Key(p_run, size_t(p_run.last));
    p_run.low = low;
    p_run.scale = high > low ? buckets / (high - low) : 0.0;
    // Edges grow with k (each step of the sum rounds the same way), so the starts never fall.
    int32_t i = p_run.first;
    for (int32_t k = 0; k < buckets; ++k) {
        const double edge = low + (high - low) * k / buckets;
        while (i <= p_run.last && Key(p_run, size_t(i)) < edge)
            ++i;
        f_edges.push_back(edge);
        f_buckets.push_back(i);
    }
    f_edges.push_back(0.0); // never read: the last bucket is open above
    f_buckets.push_back(p_run.last + 1);
}

int32_t LineCrossingsIndex::FirstReaching(const Run& p_run, double p_key, bool p_strict) const {
    if (p_key < p_run.low)
        return p_run.first;
    // The bucket whose edges hold the key, the last one open above: every point before its start
    // lies below the key and the start of the next reaches beyond it, so the answer lies between.
    // The guess may be off by rounding; the edges themselves decide.
    const int32_t last = p_run.last - p_run.first - 1;
    const double* edge = f_edges.data() + p_run.buckets;
    const double guess = (p_key - p_run.low) * p_run.scale;
    int32_t k = guess < last ? static_cast<int32_t>(guess) : last;
    while (k > 0 && edge[k] > p_key)
        --k;
    while (k < last && edge[k + 1] <= p_key)
        ++k;
    int32_t lo = f_buckets[p_run.buckets + size_t(k)];
    int32_t hi = f_buckets[p_run.buckets + size_t(k) + 1];
    while (lo < hi) {
        const int32_t mid = lo + (hi - lo) / 2;
        const double key = Key(p_run, size_t(mid));
        if (p_strict ? key <= p_key : key < p_key)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

void LineCrossingsIndex::Segments(const Run& p_run, double p_low, double p_high, int32_t& pv_from,
                                  int32_t& pv_to) const {
    // Segment i of the run joins points i - 1 and i (first < i <= last); its positions span
    // [position(i - 1), position(i)] on a rising run, the reverse on a falling one. In keys: the
    // first segment ending at or above the low key, the last starting at or below the high key.
    const double lowKey = p_run.rising ? p_low : -p_high;
    const double highKey = p_run.rising ? p_high : -p_low;
    pv_from = std::max(FirstReaching(p_run, lowKey, false), p_run.first + 1);
    pv_to = std::min(FirstReaching(p_run, highKey, true), p_run.last);
}

void LineCrossingsIndex::Intersect(t_vect2 p_point, t_vect2 p_dir, t_res_idpoly& p_res) const {
    p_res.nombre = 0;
    p_res.inter_Ok = false;
    if (f_poly == nullptr)
        return;
    if (!f_usable || p_dir != f_dir) {
        IntersectLineWithPolyline(*f_poly, p_point, p_dir, p_res);
        return;
    }
    const auto& p = f_poly->Elements();
    if (p.size() < 2)
        return;
    // The side tests round each difference to float and their cross product from double: their
    // error stays below 4 float ulps of the largest coordinate times |Dx| + |Dy|; segments whose
    // positions lie farther from the line's are straddled by no test.
    const double extent = std::max({f_extent, std::fabs(double(p_point[0])), std::fabs(double(p_point[1]))});
    const double slack = 1e-6 * extent * (std::fabs(double(p_dir[0])) + std::fabs(double(p_dir[1]))) + 1e-30;
    const double at = double(p_point[0]) * p_dir[1] - double(p_point[1]) * p_dir[0];
    if (!std::isfinite(slack) || !std::isfinite(at)) {
        IntersectLineWithPolyline(*f_poly, p_point, p_dir, p_res);
        return;
    }
    // Most lines cross once or twice: those crossings are kept aside, and only a line with more
    // goes through the lists that choose the outermost two.
    int32_t found = 0;
    std::array<t_vect2, 2> first{};
    std::array<int32_t, 2> firstIndex{};
    t_liste_indice indices;
    t_liste_vect2 points;
    for (const Run& run : f_runs) {
        int32_t from = 0;
        int32_t to = -1;
        Segments(run, at - slack, at + slack, from, to);
        for (int32_t i = from; i <= to; ++i) {
            t_vect2 X;
            if (!LineCrossingWithSegment(p[size_t(i - 1)], p[size_t(i)], p_point, p_dir, X))
                continue;
            if (found < 2) {
                first[size_t(found)] = X;
                firstIndex[size_t(found)] = i - 1;
            } else {
                if (found == 2)
                    for (size_t k = 0; k < 2; ++k) {
                        points.Ajouter(first[k]);
                        indices.ajouter(firstIndex[k]);
                    }
                points.Ajouter(X);
                indices.ajouter(i - 1);
            }
            ++found;
        }
    }
    if (found > 2) {
        ExtremeCrossingsOf(indices, points, p_res);
    } else {
        p_res.nombre = found;
        p_res.position = 0.0f;
        for (size_t k = 0; k < size_t(found); ++k) {
            p_res.point[k] = first[k];
            p_res.indice[k] = firstIndex[k];
        }
    }
    p_res.inter_Ok = p_res.nombre == 2;
    if (p_res.inter_Ok)
        curve_helpers::order_crossings_along(p_res, p_dir);
}

void IntersectLineWithPolygon2d(const t_polygone_2d& p_poly, t_vect2 p_point, t_vect2 p_dir,
                                t_res_idpoly& p_res) {
    IntersectLineWithPolyline(p_poly, p_point, p_dir, p_res);
}

void ResIdPolyNearestFirst(t_vect2 p_ref, const t_res_idpoly& p_res, t_vect2& pv_ptProche, t_vect2& pv_ptLoin,
                           int32_t& pv_idProche, int32_t& pv_idLoin, bool& pv_interOk) {
    if (p_res.nombre == 2) {
        const float d0 = vect2_distance_sq(p_ref, p_res.point[0]);
        const float d1 = vect2_distance_sq(p_ref, p_res.point[1]);
        const size_t proche = d1 > d0 ? 0 : 1;
        pv_ptProche = p_res.point[proche];
        pv_idProche = p_res.indice[proche];
        pv_ptLoin = p_res.point[1 - proche];
        pv_idLoin = p_res.indice[1 - proche];
    } else if (p_res.nombre == 1) {
        pv_ptProche = pv_ptLoin = p_res.point[0];
        pv_idProche = pv_idLoin = p_res.indice[0];
    }
    pv_interOk = p_res.inter_Ok;
}

void ResIdPolySwap(t_res_idpoly& p_res) {
    if (p_res.nombre == 2)
        echanger(p_res);
}

// ---------------------------------------------------------------------------------------------
// Polyline crossings
// ---------------------------------------------------------------------------------------------

void IntersectPolylinesBoth(const t_polygone_2d& p_polyA, const t_polygone_2d& p_polyB, t_res_idpoly& p_resA,
                            t_res_idpoly& p_resB) {
    p_resA.position = -1.0f;
    p_resA.inter_Ok = false;
    p_resA.nombre = 0;
    if (p_polyA.GetCount() < 3 || p_polyB.GetCount() < 2)
        return;
    const t_cadre fa = p_polyA.cadre(true);
    const t_cadre fb = p_polyB.cadre(true);
    if (fb.minX > fa.MaxX || fb.MaxX < fa.minX || fb.minY > fa.MaxY || fb.MaxY < fa.minY)
        return;

    struct Croisement {
        t_vect2 X;
        int32_t f;
        int32_t g;
    };
    std::vector<Croisement> trouves;
    const auto& a = p_polyA.Elements();
    const auto& b = p_polyB.Elements();
    // Coincident points are one point: the segment runs on to the next distinct one.
    for (size_t f = 0; f + 1 < a.size(); ++f) {
        const t_vect2 P = a[f];
        const t_vect2 Q = a[suivant_distinct(a, f, kCoincidentDistanceSq)];
        const float minX = std::min(P[0], Q[0]), maxX = std::max(P[0], Q[0]);
        const float minY = std::min(P[1], Q[1]), maxY = std::max(P[1], Q[1]);
        for (size_t g = 0; g + 1 < b.size(); ++g) {
            const t_vect2 R = b[g];
            const t_vect2 S = b[suivant_distinct(b, g, kCoincidentDistanceSq)];
            const double den =
                double(S[1] - R[1]) * double(Q[0] - P[0]) - double(S[0] - R[0]) * double(Q[1] - P[1]);
            if (std::fabs(den) <= kSegmentsParallelCross)
                continue;
            if ((R[0] > maxX && S[0] > maxX) || (R[0] < minX && S[0] < minX) ||
                (R[1] > maxY && S[1] > maxY) || (R[1] < minY && S[1] < minY))
                continue;
            const double ua =
                (double(S[0] - R[0]) * double(P[1] - R[1]) - double(P[0] - R[0]) * double(S[1] - R[1])) / den;
            const double ub =
                (double(Q[0] - P[0]) * double(P[1] - R[1]) - double(Q[1] - P[1]) * double(P[0] - R[0])) / den;
            if (ua < 0.0 || ua > 1.0 || ub < 0.0 || ub > 1.0)
                continue;
            const t_vect2 X{float(P[0] + double(Q[0] - P[0]) * ua), float(P[1] + double(Q[1] - P[1]) * ua)};
            // A crossing that repeats the first one (met again through a shared vertex) is dropped.
            if (trouves.empty() || vect2_distance_sq(X, trouves[0].X) > kRepeatedCrossingSq)
                trouves.push_back({X, int32_t(f), int32_t(g)});
        }
    }

    // Once the frames overlap, B's record follows A's even when nothing crosses.
    if (trouves.empty()) {
        p_resB = p_resA;
        return;
    }
    size_t premier = 0;
    size_t second = 1;
    if (trouves.size() == 1) {
        p_resA.nombre = 1;
    } else {
        p_resA.nombre = 2;
        if (trouves.size() > 2) {
            float dMax = kDistinctCrossingsSq;
            for (size_t i = 0; i < trouves.size(); ++i) {
                for (size_t j = 0; j < trouves.size(); ++j) {
                    const float d = vect2_distance_sq(trouves[i].X, trouves[j].X);
                    if (d > dMax) {
                        dMax = d;
                        premier = i;
                        second = j;
                    }
                }
            }
        }
    }
    p_resA.point[0] = trouves[premier].X;
    p_resA.indice[0] = trouves[premier].f;
    if (p_resA.nombre == 2) {
        p_resA.point[1] = trouves[second].X;
        p_resA.indice[1] = trouves[second].f;
    }
    p_resA.inter_Ok = p_resA.nombre == 2;
    p_resB = p_resA;
    p_resB.indice[0] = trouves[premier].g;
    if (p_resA.nombre == 2)
        p_resB.indice[1] = trouves[second].g;
}

t_res_idpoly IntersectPolylines(const t_polygone_2d& p_polyA, const t_polygone_2d& p_polyB) {
    t_res_idpoly resA;
    t_res_idpoly resB;
    IntersectPolylinesBoth(p_polyA, p_polyB, resA, resB);
    return resA;
}

void FirstCrossingAlongPolyline(const t_polygone_2d& p_polygon, const t_liste_vect2& p_polyline,
                                t_res_idpoly& p_res) {
    p_res.position = -1.0f;
    p_res.inter_Ok = false;
    p_res.nombre = 0;
    // A crossing of a segment joined over points too close to each other, kept in case no
    // ordinary segment crosses.
    t_res_idpoly repli = p_res;

    const auto& pl = p_polyline.Elements();
    const auto& pg = p_polygon.Elements();
    const float tol2 = geom_tolerance * geom_tolerance;
    bool direct = false;
    for (size_t i = 0; i + 1 < pl.size() && !direct; ++i) {
        const t_vect2 A = pl[i];
        const size_t iB = suivant_distinct(pl, i, tol2);
        const t_vect2 B = pl[iB];
        const bool joint = iB != i + 1;
        const t_vect2 d = vect2_sub(A, B);
        for (size_t c = pg.size() >= 2 ? pg.size() - 1 : 0; c-- > 0;) {
            const t_vect2 C = pg[c];
            size_t iE = c + 1;
            while (iE + 1 < pg.size() && vect2_distance_sq(C, pg[iE]) <= kShortEdgeSq)
                ++iE;
            const t_vect2 E = pg[iE];
            const t_vect2 e = vect2_sub(C, E);
            if (!chevauche(vect2_cross(vect2_sub(A, C), d), vect2_cross(vect2_sub(A, E), d)))
                continue;
            if (!chevauche(vect2_cross(vect2_sub(C, A), e), vect2_cross(vect2_sub(C, B), e)))
                continue;
            t_vect2 X;
            try {
                line2d_intersection(A, d, C, e, X);
            } catch (const Eintersection_droites_paralleles&) {
                continue;
            }
            t_res_idpoly trouve;
            trouve.point[0] = X;
            trouve.point[1] = p_res.point[1];
            trouve.indice[0] = int32_t(c);
            trouve.indice[1] = int32_t(i);
            trouve.nombre = 1;
            trouve.position = vect2_dot(vect2_sub(C, X), e) / vect2_length_sq(e);
            if (joint) {
                repli = trouve;
            } else {
                p_res = trouve;
                p_res.inter_Ok = true;
                direct = true;
            }
            break;
        }
    }
    if (!direct && repli.nombre > 0) {
        p_res = repli;
        p_res.inter_Ok = true;
    }
}

void PolylineCrossingsWithPolygon(const t_polygone_2d& p_polygon, const t_polygone_2d& p_polyline,
                                  t_liste_indice& pv_idsPolygone, t_liste_indice& pv_idsPolyline,
                                  t_liste_vect2& pv_points) {
    pv_idsPolygone.vider();
    pv_idsPolyline.vider();
    pv_points.vider();
    const auto& pl = p_polyline.Elements();
    // The polygon's segments in index order as before, passing over the runs the segment cannot meet.
    const SegmentRuns runs(p_polygon);
    for (size_t i = 0; i + 1 < pl.size(); ++i) {
        const t_vect2 A = pl[i];
        const t_vect2 B = pl[i + 1];
        const Square square = crossing_square(A, B);
        int32_t depart = 0;
        // The same segment is searched again past each crossing found.
        for (;;) {
            bool trouve = false;
            t_vect2 X{};
            int32_t j = -1;
            for (int32_t r = depart / kSegmentsPerRun; r < runs.Count() && !trouve; ++r) {
                if (runs.MayMeet(r, square))
                    SegmentCrossingWithPolylineBetween(p_polygon, A, B, 0.0f,
                                                       std::max(depart, r * kSegmentsPerRun),
                                                       (r + 1) * kSegmentsPerRun, trouve, X, j);
            }
            if (!trouve)
                break;
            pv_idsPolygone.ajouter(j);
            pv_idsPolyline.ajouter(int32_t(i));
            pv_points.Ajouter(X);
            // Crossings of one segment in order of distance from its start.
            for (int32_t k = pv_points.GetCount() - 1;
                 k > 0 && pv_idsPolyline.get_valeur(k - 1) == int32_t(i) &&
                 vect2_distance_sq(pv_points.get_element(k - 1), A) >
                     vect2_distance_sq(pv_points.get_element(k), A);
                 --k) {
                {
                    auto edit = pv_points.Edit();
                    std::swap(edit.Items(k - 1), edit.Items(k));
                }
                pv_idsPolygone.Exchange(k - 1, k);
            }
            depart = j + 1;
        }
    }
}

void PolylineCrossingsWithPolygon(const t_polygone_2d& p_polygon, const t_polygone_2d& p_polyline,
                                  std::unique_ptr<t_liste_indice>& pv_idsPolygone,
                                  std::unique_ptr<t_liste_indice>& pv_idsPolyline,
                                  std::unique_ptr<t_liste_vect2>& pv_points) {
    if (!pv_idsPolygone)
        pv_idsPolygone = std::make_unique<t_liste_indice>();
    if (!pv_idsPolyline)
        pv_idsPolyline = std::make_unique<t_liste_indice>();
    if (!pv_points)
        pv_points = std::make_unique<t_liste_vect2>();
    PolylineCrossingsWithPolygon(p_polygon, p_polyline, *pv_idsPolygone, *pv_idsPolyline, *pv_points);
}

void SegmentCrossingWithPolyline(const t_polygone_2d& p_poly, t_vect2 p_A, t_vect2 p_B, int32_t& pv_idSeg,
                                 t_vect2& pv_point, bool& pv_trouve) {
    SegmentCrossingWithPolylineFrom(p_poly, p_A, p_B, 0.0f, 0, pv_trouve, pv_point, pv_idSeg);
}

// ---------------------------------------------------------------------------------------------
// Points
// ---------------------------------------------------------------------------------------------

void ProjectPointOnPolylineIdx(t_vect2 p_point, const t_liste_vect2& p_poly, int32_t& pv_idSeg,
                               t_vect2& pv_projete) {
    float best = 1e8f;
    pv_projete = p_point;
    pv_idSeg = -1;
    const auto& p = p_poly.Elements();
    for (size_t i = 0; i + 1 < p.size(); ++i) {
        const t_vect2 X = vect2_closest_point_on_segment(p_point, p[i], p[i + 1]);
        const float d = vect2_distance_sq(X, p_point);
        if (d < best) {
            best = d;
            pv_projete = X;
            pv_idSeg = int32_t(i);
        }
    }
}

t_vect2 ProjectPointOnPolyline(t_vect2 p_point, const t_liste_vect2& p_poly) {
    int32_t idSeg = -1;
    t_vect2 projete{};
    ProjectPointOnPolylineIdx(p_point, p_poly, idSeg, projete);
    return projete;
}

void SegmentFrameCoordsAdim(t_vect2 p_A, t_vect2 p_B, t_vect2 p_C, float& pv_v, float& pv_u) {
    TV_EXPECTS(p_A != p_B);
    t_vect2 a = vect2_sub(p_A, p_B);
    const float L = vect2_normalize(a);
    const t_vect2 n = vect2_perpendicular(a, true);
    const t_vect2 AC = vect2_sub(p_A, p_C);
    pv_u = vect2_dot(AC, a) / L;
    pv_v = vect2_dot(AC, n) / L;
}

} // namespace tv
