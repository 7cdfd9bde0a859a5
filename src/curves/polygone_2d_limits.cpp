// Fitting open 2D polylines to other geometry: extending and shortening their ends, extending
// them up to a contour, cutting them where they leave a contour, and projecting a stretch of them
// onto a model polyline.
#include "curves/crossings2d.h"
#include "curves/curve_helpers.h"
#include "curves/polygone_2d.h"

#include "foundation/numeric.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

namespace tv {

using namespace curve_helpers;

namespace {

// Not a distance, an angle in radians: the largest turn that an extension keeping the curvature
// may accumulate (30 degrees).
constexpr float kMaxExtensionTurnRad = 0.5235988f;
// A distance: the length of the second, straight extension when the first one found no crossing.
constexpr float kSecondExtension = 100.0f;
// Not a distance: a model stretch deeper than this share of its chord is curved, and is followed
// by the curved projection.
constexpr float kCurvedModelDepth = 0.05f;
// A cap on the points one extension may add, so that a degenerate end cannot run away.
constexpr int32_t kMaxExtensionPoints = 1000000;

// Index of the end being worked on and its inward neighbours, so that one routine extends
// either end: at the start the points are inserted in front, at the end appended.
struct EndAccess {
    t_polygone_2d& poly;
    bool start;

    int32_t EndIndex() const { return start ? 0 : poly.GetCount() - 1; }
    // The next point inwards that does not coincide with point i.
    int32_t Inwards(int32_t i) const {
        return start ? poly.IndicePointSuivantNonConfondu(i, false, true)
                     : poly.IndicePointPrecedentNonConfondu(i, false, true);
    }
    void AddBeyond(t_vect2 p) {
        if (start)
            poly.inserer(p, 0);
        else
            poly.Ajouter(p);
    }
};

// Extension keeping the curvature: steps that shrink like the last two segments and turn less
// and less like the last two turns, never against the polyline's overall bend, up to the length c.
void extend_keeping_curvature(t_polygone_2d& p_poly, bool p_start, float p_length, float p_referenceTurn) {
    EndAccess end{p_poly, p_start};
    const int32_t i0 = end.EndIndex();
    const int32_t i1 = end.Inwards(i0);
    const int32_t i2 = end.Inwards(i1);
    const int32_t i3 = end.Inwards(i2);
    const t_vect2 P0 = p_poly.get_element(i0);
    const t_vect2 P1 = p_poly.get_element(i1);
    const t_vect2 P2 = p_poly.get_element(i2);
    const t_vect2 P3 = p_poly.get_element(i3);
    const float d01 = vect2_distance(P0, P1);
    const float d12 = vect2_distance(P1, P2);
    float ratio = d01 / d12;
    if (!std::isfinite(ratio))
        ratio = 1.0f;
    float m = vect2_angle(vect2_sub(P2, P1), vect2_sub(P1, P0));
    const float o = vect2_angle(vect2_sub(P3, P2), vect2_sub(P2, P1));
    float q = (o * m > kTurnNegligible && std::fabs(o) > kTurnNegligible) ? m / o : 1.0f;
    q = std::min(q, 1.0f) * 0.75f;
    t_vect2 w = vect2_sub(P1, P0);
    float step = d01;
    float covered = 0.0f;
    float turn = 0.0f;
    t_vect2 tip = P0;
    for (int32_t added = 0; p_length > covered && added < kMaxExtensionPoints; ++added) {
        m *= q;
        if (std::fabs(turn) > kMaxExtensionTurnRad)
            m = 0.0f;
        if (p_start ? p_referenceTurn * m > 0.0f : p_referenceTurn * m < 0.0f)
            m = 0.0f;
        step = std::max(step * ratio, 0.001f);
        w = vect2_rotate(vect2_scale(vect2_unit(w), step), m);
        tip = vect2_add(tip, w);
        end.AddBeyond(tip);
        covered += step;
        turn += m;
    }
}

// Straight extension: the end moves by a tiny step along its end segment, then points are added
// with doubling steps while the doubling segment length stays below c (so the end moves far less
// than c, which callers rely on).
void extend_straight(t_polygone_2d& p_poly, bool p_start, float p_length) {
    EndAccess end{p_poly, p_start};
    const int32_t i0 = end.EndIndex();
    const t_vect2 P0 = p_poly.get_element(i0);
    const t_vect2 N = p_poly.get_element(end.Inwards(i0));
    float h = vect2_distance(P0, N);
    if (!(h > 0.0f))
        return;
    const float e0 = std::min(h / 100.0f, kStraightStepMax);
    t_vect2 w = vect2_scale(vect2_sub(N, P0), e0 / h);
    t_vect2 tip = vect2_add(P0, w);
    p_poly.set_element(i0, tip);
    for (int32_t added = 0; p_length > h && added < kMaxExtensionPoints; ++added) {
        tip = vect2_add(tip, w);
        end.AddBeyond(tip);
        w = vect2_scale(w, 2.0f);
        h *= 2.0f;
    }
}

// The first crossing of the segment [a, b] with the contour, examined from contour segment 0.
std::optional<std::pair<t_vect2, int32_t>> segment_crossing(const t_polygone_2d& p_contour, t_vect2 a,
                                                            t_vect2 b, float p_tolerance) {
    bool found = false;
    t_vect2 point{};
    int32_t segment = 0;
    SegmentCrossingWithPolylineFrom(p_contour, a, b, p_tolerance, 0, found, point, segment);
    if (!found)
        return std::nullopt;
    return std::make_pair(point, segment);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Extending and shortening by a length
// ---------------------------------------------------------------------------------------------

void t_polygone_2d::prolongerDe(float p_distance, bool p_start, bool p_end) {
    if (GetCount() < 2)
        return;
    if (p_distance > 0.0f) {
        if (p_start)
            set_element(0,
                        vect2_add_scaled(get_element(0),
                                         vect2_unit(vect2_sub(get_element(1), get_element(0))), p_distance));
        if (p_end) {
            const int32_t n = GetCount();
            set_element(n - 1, vect2_add_scaled(get_element(n - 1),
                                                vect2_unit(vect2_sub(get_element(n - 2), get_element(n - 1))),
                                                p_distance));
        }
        return;
    }
    const float cut = std::fabs(p_distance);
    if (p_start) {
        const float length = longueur_dev();
        if (length > kLengthNegligible) {
            int32_t k = 0;
            const t_vect2 q = PointaRel(cut / length, length, k, false);
            for (int32_t i = k; i >= 0; --i)
                supprimer_element(i);
            inserer(q, 0);
            if (GetCount() > 2 && coincide(get_element(0), get_element(1)))
                supprimer_element(1);
        }
    }
    if (p_end) {
        const float length = longueur_dev();
        if (length > kLengthNegligible) {
            int32_t k = 0;
            const t_vect2 q = PointaRel(1.0f - cut / length, length, k, false);
            while (GetCount() > k + 1)
                supprimer_element(GetCount() - 1);
            Ajouter(q);
            const int32_t n = GetCount();
            if (n >= 3 && coincide(get_element(n - 1), get_element(n - 2)))
                supprimer_element(n - 2);
        }
    }
}

void t_polygone_2d::prolongerLegerement() {
    if (GetCount() < 2)
        return;
    const auto lengthen = [this](int32_t p_end, int32_t p_neighbour) {
        const t_vect2 neighbour = get_element(p_neighbour);
        set_element(p_end, vect2_add_scaled(neighbour, vect2_sub(neighbour, get_element(p_end)), 1.1f));
    };
    lengthen(0, 1);
    lengthen(GetCount() - 1, GetCount() - 2);
}

void t_polygone_2d::racourcirLegerement(float p_distMax) {
    if (GetCount() < 2)
        return;
    const auto shorten = [this, p_distMax](int32_t p_end, int32_t p_neighbour) {
        t_vect2 v = vect2_scale(vect2_sub(get_element(p_end), get_element(p_neighbour)), 0.1f);
        if (p_distMax > 0.0f && vect2_length(v) > p_distMax)
            v = vect2_scale(vect2_unit(v), p_distMax);
        set_element(p_end, vect2_add(get_element(p_end), v));
    };
    shorten(0, 1);
    shorten(GetCount() - 1, GetCount() - 2);
}

// ---------------------------------------------------------------------------------------------
// Extending up to a contour
// ---------------------------------------------------------------------------------------------

void t_polygone_2d::ProlongerJusquAuContour(bool p_debut, const t_polygone_2d& p_contour,
                                            bool p_useInterExtremes) {
    const int32_t n = GetCount();
    if (n == 0 || p_contour.GetCount() < 2)
        return;
    const t_vect2 end = p_debut ? get_element(0) : get_element(n - 1);
    const t_vect2 neighbour =
        p_debut ? PointSuivantNonConfondu(0, false, true) : PointPrecedentNonConfondu(n - 1, false, true);
    const t_vect2 direction = vect2_sub(neighbour, end);
    if (vect2_length_sq(direction) == 0.0f)
        return;
    t_res_idpoly res;
    if (p_useInterExtremes)
        LineExtremeCrossingsWithPolyline(p_contour, end, direction, res);
    else
        LineNearestCrossingsWithPolyline(p_contour, end, direction, res);
    if (res.nombre < 1)
        return;
    const auto ahead = [&](t_vect2 x) { return vect2_dot(direction, vect2_sub(end, x)) > 0.0f; };
    t_vect2 crossing;
    if (ahead(res.point[0]))
        crossing = res.point[0];
    else if (res.nombre >= 2 && ahead(res.point[1]))
        crossing = res.point[1];
    else
        return;
    if (p_debut)
        inserer(crossing, 0);
    else
        Ajouter(crossing);
}

// ---------------------------------------------------------------------------------------------
// Limiting to a contour with extension
// ---------------------------------------------------------------------------------------------

namespace {

// The working state of LimiterAuContour: the polyline's ends before any change, which of them
// already lay on the contour, the vertex from which crossings are searched outwards, and the
// crossing found for each end (q, r: the polyline segment crossed, -1 while none; X1, X2: the
// crossing points; ip1, ip2: the contour segment crossed, or the contour vertex an end lay on).
struct ContourLimit {
    t_polygone_2d& poly;
    const t_polygone_2d& contour;
    int32_t& ip1;
    int32_t& ip2;
    t_vect2 S;
    t_vect2 E;
    bool start_on = false;
    bool end_on = false;
    t_vect2 middle_point{};
    bool extreme = false;
    int32_t middle = 0;
    int32_t q = -1;
    int32_t r = -1;
    t_vect2 X1{};
    t_vect2 X2{};
};

// An end lies on the contour when the contour vertex nearest it coincides with it; pv_index then
// takes that vertex's index.
bool end_on_contour(const t_polygone_2d& p_contour, t_vect2 p, int32_t& pv_index) {
    const int32_t k = p_contour.trouveIndicePointPlusProche(p);
    if (k < 0 || !coincide(p_contour.get_element(k), p))
        return false;
    pv_index = k;
    return true;
}

// The turn from the first segment to the last one: an extension keeping the curvature never
// bends against it.
float overall_turn(const ContourLimit& p_st) {
    const int32_t n = p_st.poly.GetCount();
    const t_vect2 n0 = p_st.poly.PointSuivantNonConfondu(0, false, false);
    const t_vect2 n1 = p_st.poly.PointPrecedentNonConfondu(n - 1, false, false);
    return vect2_angle(vect2_sub(p_st.S, n0), vect2_sub(n1, p_st.E));
}

// The point from which the crossings are searched outwards: the middle vertex, or the one a
// quarter or three quarters along when the middle one lies outside the contour. It is remembered
// as a point because the extensions renumber the vertices.
t_vect2 inner_middle_point(const ContourLimit& p_st) {
    const t_polygone_2d& poly = p_st.poly;
    const int32_t n = poly.GetCount();
    int32_t m = n / 2;
    if (!p_st.contour.est_interieur(poly.get_element(m)))
        m = static_cast<int32_t>(Round(n / 4.0));
    if (!p_st.contour.est_interieur(poly.get_element(std::min(m, n - 1))))
        m = static_cast<int32_t>(Round(3.0 * n / 4.0));
    m = std::min(m, n - 1);
    return poly.get_element(m);
}

// Each end that does not lie on the contour is extended by p_length, keeping its curvature when
// asked and there are points enough to measure it.
void extend_free_ends(ContourLimit& p_st, float p_length, float p_referenceTurn, bool p_curvedStart,
                      bool p_curvedEnd) {
    if (!p_st.start_on) {
        if (p_curvedStart && p_st.poly.GetCount() >= 4)
            extend_keeping_curvature(p_st.poly, true, p_length, p_referenceTurn);
        else
            extend_straight(p_st.poly, true, p_length);
    }
    if (!p_st.end_on) {
        if (p_curvedEnd && p_st.poly.GetCount() >= 4)
            extend_keeping_curvature(p_st.poly, false, p_length, p_referenceTurn);
        else
            extend_straight(p_st.poly, false, p_length);
    }
}

// Crossings are searched from the ends inwards in extreme mode, otherwise outwards from the
// vertex nearest the remembered middle point; a middle vertex outside the contour forces the
// extreme mode.
void choose_search_mode(ContourLimit& p_st, bool p_intersectionsExtremes) {
    p_st.extreme = p_intersectionsExtremes;
    if (!p_st.extreme) {
        p_st.middle = p_st.poly.trouveIndicePointPlusProche(p_st.middle_point);
        if (!p_st.contour.est_interieur(p_st.poly.get_element(p_st.middle)))
            p_st.extreme = true;
    }
}

void search_start_crossing(ContourLimit& p_st) {
    const t_polygone_2d& poly = p_st.poly;
    const int32_t count = poly.GetCount();
    const auto try_segment = [&](int32_t b) {
        if (auto hit = segment_crossing(p_st.contour, poly.get_element(b), poly.get_element(b + 1),
                                        kCrossingTolerance)) {
            p_st.X1 = hit->first;
            p_st.ip1 = hit->second;
            p_st.q = b;
            return true;
        }
        return false;
    };
    if (p_st.extreme) {
        for (int32_t b = 0; b + 1 < count; ++b)
            if (try_segment(b))
                return;
    } else {
        for (int32_t b = p_st.middle; b >= 1; --b)
            if (try_segment(b - 1))
                return;
    }
}

void search_end_crossing(ContourLimit& p_st) {
    const t_polygone_2d& poly = p_st.poly;
    const int32_t count = poly.GetCount();
    if (p_st.extreme) {
        for (int32_t b = count - 2; b >= 0; --b)
            if (auto hit = segment_crossing(p_st.contour, poly.get_element(b + 1), poly.get_element(b),
                                            kCrossingTolerance)) {
                p_st.X2 = hit->first;
                p_st.ip2 = hit->second;
                p_st.r = b;
                return;
            }
    } else {
        for (int32_t b = p_st.middle; b + 1 < count; ++b)
            if (auto hit = segment_crossing(p_st.contour, poly.get_element(b), poly.get_element(b + 1),
                                            kCrossingTolerance)) {
                p_st.X2 = hit->first;
                p_st.ip2 = hit->second;
                p_st.r = b;
                return;
            }
    }
}

// The first search: an end on the contour counts as crossed where it lies.
void search_crossings(ContourLimit& p_st) {
    if (p_st.start_on)
        p_st.q = 0;
    else
        search_start_crossing(p_st);
    if (p_st.end_on)
        p_st.r = p_st.poly.GetCount() - 1;
    else
        search_end_crossing(p_st);
}

// One crossing found from both sides belongs to the end that lay nearer to it.
void give_shared_crossing_to_nearer_end(ContourLimit& p_st) {
    if (p_st.q >= 0 && p_st.r >= 0 && vect2_distance_sq(p_st.X1, p_st.X2) <= kSameCrossingSq) {
        if (vect2_distance_sq(p_st.X2, p_st.E) <= vect2_distance_sq(p_st.X1, p_st.S))
            p_st.q = -1;
        else
            p_st.r = -1;
    }
}

// When an end found no crossing, the ends off the contour are searched again, those that found
// none after a second, longer straight extension.
void search_again_after_second_extension(ContourLimit& p_st, bool p_intersectionsExtremes) {
    if (p_st.q >= 0 && p_st.r >= 0)
        return;
    const bool start_missing = p_st.q < 0;
    const bool end_missing = p_st.r < 0;
    if (!p_st.start_on) {
        p_st.q = -1;
        if (start_missing)
            extend_straight(p_st.poly, true, kSecondExtension);
    }
    if (!p_st.end_on) {
        p_st.r = -1;
        if (end_missing)
            extend_straight(p_st.poly, false, kSecondExtension);
    }
    choose_search_mode(p_st, p_intersectionsExtremes);
    if (!p_st.start_on)
        search_start_crossing(p_st);
    if (!p_st.end_on)
        search_end_crossing(p_st);
    if (p_st.end_on)
        p_st.r = p_st.poly.GetCount() - 1;
}

void cut_start_at_crossing(ContourLimit& p_st) {
    for (int32_t i = 0; i < p_st.q; ++i)
        p_st.poly.supprimer_element(0);
    p_st.poly.set_element(0, p_st.X1);
}

void cut_end_at_crossing(ContourLimit& p_st) {
    t_polygone_2d& poly = p_st.poly;
    const int32_t remove = poly.GetCount() - p_st.r - 2;
    for (int32_t i = 0; i < remove; ++i)
        poly.supprimer_element(poly.GetCount() - 1);
    poly.set_element(poly.GetCount() - 1, p_st.X2);
}

// Both crossings on one segment cut only on the side of the shorter part; otherwise the polyline
// keeps what lies between the two crossings, in its own order.
void cut_at_crossings(ContourLimit& p_st) {
    if (p_st.q >= 0 && p_st.q == p_st.r) {
        if (p_st.poly.GetCount() - 1 - p_st.q > p_st.q) {
            if (!p_st.start_on)
                cut_start_at_crossing(p_st);
            p_st.ip2 = 0;
        } else {
            if (!p_st.end_on)
                cut_end_at_crossing(p_st);
            p_st.ip1 = 0;
        }
    } else if (p_st.q >= 0 && p_st.r >= 0) {
        if (p_st.r < p_st.q) {
            std::swap(p_st.q, p_st.r);
            std::swap(p_st.ip1, p_st.ip2);
            std::swap(p_st.X1, p_st.X2);
        }
        if (!p_st.start_on) {
            cut_start_at_crossing(p_st);
            p_st.r -= p_st.q;
        }
        if (!p_st.end_on)
            cut_end_at_crossing(p_st);
    }
}

// Nothing met the contour: take the extensions off again.
void undo_extensions(ContourLimit& p_st) {
    t_polygone_2d& poly = p_st.poly;
    const int32_t first = poly.trouveIndicePointPlusProche(p_st.S);
    for (int32_t i = 0; i < first; ++i)
        poly.supprimer_element(0);
    const int32_t last = poly.trouveIndicePointPlusProche(p_st.E);
    while (last >= 0 && poly.GetCount() > last + 1)
        poly.supprimer_element(poly.GetCount() - 1);
}

// The old ends that the extensions left as inner vertices are taken out.
void remove_old_ends(ContourLimit& p_st) {
    t_polygone_2d& poly = p_st.poly;
    const auto remove_old_end = [&](t_vect2 p_old) {
        const int32_t k = poly.trouveIndicePointPlusProche(p_old);
        if (k > 0 && k < poly.GetCount() - 1 && coincide(poly.get_element(k), p_old))
            poly.supprimer_element(k);
    };
    if (!p_st.start_on)
        remove_old_end(p_st.S);
    if (!p_st.end_on)
        remove_old_end(p_st.E);
}

} // namespace

void t_polygone_2d::LimiterAuContour(const t_polygone_2d& p_contour, int32_t& p_ip1, int32_t& p_ip2,
                                     bool p_intersectionsExtremes,
                                     bool p_prolongerDebutPolyEnConservantCourbure,
                                     bool p_prolongerFinPolyEnConservantCourbure,
                                     bool p_supprimeAnciennesExtremites) {
    p_ip1 = 0;
    p_ip2 = 0;
    if (GetCount() < 2)
        return;
    ContourLimit st{*this, p_contour, p_ip1, p_ip2, premier(), dernier()};
    st.X1 = st.S;
    st.X2 = st.E;
    st.start_on = end_on_contour(p_contour, st.S, p_ip1);
    st.end_on = end_on_contour(p_contour, st.E, p_ip2);

    const float c1 = vect2_distance(st.S, st.E) / 2.0f;
    const float reference_turn = overall_turn(st);
    st.middle_point = inner_middle_point(st);
    extend_free_ends(st, c1, reference_turn, p_prolongerDebutPolyEnConservantCourbure,
                     p_prolongerFinPolyEnConservantCourbure);

    choose_search_mode(st, p_intersectionsExtremes);
    search_crossings(st);
    give_shared_crossing_to_nearer_end(st);
    search_again_after_second_extension(st, p_intersectionsExtremes);
    cut_at_crossings(st);

    if (st.q < 0 && st.r < 0)
        undo_extensions(st);
    else if (p_supprimeAnciennesExtremites)
        remove_old_ends(st);
}

// ---------------------------------------------------------------------------------------------
// Limiting to a contour without extension
// ---------------------------------------------------------------------------------------------

namespace {

// The crossings of [a, b] with the contour in order from a, crossings within p_seuil of an end
// or of each other merged. p_depth bounds the recursion where rounding stops the pieces from
// shrinking.
void collect_crossings(const t_polygone_2d& p_contour, t_vect2 a, t_vect2 b, float p_seuil, int32_t p_depth,
                       std::vector<t_vect2>& pv_out) {
    const auto hit = segment_crossing(p_contour, a, b, 0.0f);
    if (!hit)
        return;
    const t_vect2 x = hit->first;
    const float seuil_sq = p_seuil * p_seuil;
    const bool recurse = p_seuil > 0.0f && p_depth < 1000;
    if (vect2_distance_sq(x, a) > seuil_sq && recurse)
        collect_crossings(p_contour, a, vect2_add_scaled(x, vect2_unit(vect2_sub(x, a)), p_seuil), p_seuil,
                          p_depth + 1, pv_out);
    if (vect2_distance_sq(x, a) > seuil_sq && vect2_distance_sq(x, b) > seuil_sq)
        pv_out.push_back(x);
    if (vect2_distance_sq(x, b) > seuil_sq && recurse)
        collect_crossings(p_contour, vect2_add_scaled(x, vect2_unit(vect2_sub(x, b)), p_seuil), b, p_seuil,
                          p_depth + 1, pv_out);
}

} // namespace

void t_polygone_2d::LimiterAuContourSansProlonger(const t_polygone_2d& p_contour, float p_seuil, bool p_debut,
                                                  bool p_fin) {
    if (GetCount() == 0)
        return;
    const float seuil_sq = p_seuil * p_seuil;
    if (p_debut && p_fin) {
        for (int32_t i = 0; i + 1 < GetCount(); ++i) {
            std::vector<t_vect2> crossings;
            collect_crossings(p_contour, get_element(i), get_element(i + 1), p_seuil, 0, crossings);
            for (const t_vect2& x : crossings)
                inserer(x, ++i);
        }
        for (int32_t i = GetCount() - 1; i >= 0; --i)
            if (!p_contour.est_interieur_eps(get_element(i), p_seuil))
                supprimer_element(i);
        return;
    }
    if (p_debut) {
        int32_t inside = -1;
        for (int32_t i = 0; i < GetCount() && inside < 0; ++i)
            if (p_contour.est_interieur(get_element(i)))
                inside = i;
        if (inside <= 0)
            return;
        for (int32_t i = 0; i < inside - 1; ++i)
            supprimer_element(0);
        const auto hit = segment_crossing(p_contour, get_element(0), get_element(1), 0.0f);
        if (!hit || vect2_distance_sq(hit->first, get_element(0)) <= seuil_sq)
            return;
        if (vect2_distance_sq(hit->first, get_element(1)) > seuil_sq)
            inserer(hit->first, 1);
        supprimer_element(0);
        return;
    }
    if (p_fin) {
        int32_t inside = -1;
        for (int32_t i = GetCount() - 1; i >= 0 && inside < 0; --i)
            if (p_contour.est_interieur(get_element(i)))
                inside = i;
        if (inside < 0 || inside == GetCount() - 1)
            return;
        while (GetCount() > inside + 2)
            supprimer_element(GetCount() - 1);
        const int32_t n = GetCount();
        const auto hit = segment_crossing(p_contour, get_element(n - 1), get_element(n - 2), 0.0f);
        if (!hit || vect2_distance_sq(hit->first, get_element(n - 1)) <= seuil_sq)
            return;
        if (vect2_distance_sq(hit->first, get_element(n - 2)) > seuil_sq)
            inserer(hit->first, n - 1);
        supprimer_element(GetCount() - 1);
    }
}

// ---------------------------------------------------------------------------------------------
// Projection onto a model stretch
// ---------------------------------------------------------------------------------------------

void t_polygone_2d::ProjetePolySurModele(int32_t p_idStart, int32_t p_idEnd,
                                         const t_polygone_2d& p_polyModele, int32_t p_idStartModele,
                                         int32_t p_idEndModele, int32_t p_modeProjection) {
    constexpr float kCornerRad = 0.17453292f; // 10 degrees
    constexpr float kSpikeMargin = 0.157f;
    constexpr int32_t kAttempts = 9;
    const int32_t n = GetCount();
    if (n == 0)
        return;
    const t_liste_vect2 saved(*this);
    float bisector_tolerance = 0.7853982f; // 45 degrees
    bool split = false;
    int32_t kM = 0;
    int32_t kS = 0;
    for (int32_t attempt = 1; attempt <= kAttempts; ++attempt) {
        if (p_idStart + 1 < p_idEnd && p_idStartModele + 1 < p_idEndModele) {
            int32_t model_corner = 0;
            const float a_m =
                p_polyModele.AngleAuPointMax(model_corner, p_idStartModele, p_idEndModele, false, false);
            if (std::fabs(a_m) > kCornerRad) {
                const t_vect2 bisector = p_polyModele.GetVecteurBissectricePolyOuvert(model_corner);
                // The model's corner index is taken as an index of this polyline too.
                const int32_t lo = std::clamp(std::max(p_idStart, model_corner - 5), 0, n - 1);
                const int32_t hi = std::clamp(std::min(p_idEnd, model_corner + 5), 0, n - 1);
                int32_t own_corner = 0;
                const float a_s =
                    lo <= hi ? AngleAuPointMax(own_corner, lo, hi, false, false, bisector, bisector_tolerance)
                             : 0.0f;
                if (std::fabs(a_s) > kCornerRad && a_s * a_m > 0.0f &&
                    std::abs(model_corner - own_corner) < 5) {
                    split = true;
                    kM = model_corner;
                    kS = own_corner;
                }
            }
        }
        bool failed = false;
        if (split) {
            const auto fit_back = [&](int32_t p_from, int32_t p_to, t_vect2 p_a, t_vect2 p_b) {
                t_polygone_2d part;
                for (int32_t i = p_from; i <= p_to; ++i)
                    part.Ajouter(get_element(i % n));
                part.AccrochePolyOuvertSurPoints(p_a, p_b);
                for (int32_t i = p_from; i <= p_to; ++i)
                    set_element(i % n, part.get_element(i - p_from));
            };
            const t_vect2 corner = p_polyModele.get_element(kM);
            fit_back(p_idStart, kS, get_element(p_idStart % n), corner);
            fit_back(kS, p_idEnd, corner, get_element(p_idEnd % n));
            // Only strictly shorter stretches are handed down, so the recursion ends.
            if (kS - p_idStart < p_idEnd - p_idStart)
                ProjetePolySurModele(p_idStart, kS, p_polyModele, p_idStartModele, kM, p_modeProjection);
            if (p_idEnd - kS < p_idEnd - p_idStart)
                ProjetePolySurModele(kS, p_idEnd, p_polyModele, kM, p_idEndModele, p_modeProjection);
        } else {
            const auto model = p_polyModele.fragment(p_idStartModele, p_idEndModele, false, true);
            int32_t mode = p_modeProjection;
            if (mode < 0) {
                mode = 0;
                const float chord = model->longueur_corde();
                if (model->GetCount() >= 3 && chord > kModelChordMin) {
                    const t_vect2 deepest = model->get_element(model->iPointCreuxMax());
                    const float depth =
                        std::fabs(vect2_signed_distance_to_line(deepest, model->premier(), model->dernier()));
                    if (depth / chord > kCurvedModelDepth)
                        mode = 1;
                }
            }
            const t_vect2 across = vect2_perpendicular(model->VectCorde(), true);
            for (int32_t i = p_idStart + 1; i < p_idEnd; ++i) {
                const t_vect2 p = get_element(i);
                if (mode == 1) {
                    t_res_idpoly res;
                    IntersectLineWithPolylineNearPoint(*model, p, across, res);
                    if (res.nombre >= 1)
                        set_element(i, res.point[0]);
                    else
                        failed = true;
                } else {
                    set_element(i, ProjectPointOnPolyline(p, *model));
                }
            }
        }
        if (attempt == kAttempts)
            break;
        bool spike = false;
        for (int32_t i = p_idStart + 1; i < p_idEnd && !spike; ++i)
            spike = std::fabs(std::fabs(AngleAuPoint(i, false, false)) - std::numbers::pi_v<float>) <=
                    kSpikeMargin;
        if (!failed && !spike)
            break;
        transfererFrom(saved);
        bisector_tolerance *= 1.1f;
    }
}

} // namespace tv
