/*
 * Draws allowance lines inside a flat outline, shifts stretches of the outline sideways, and fits
 * a stretch to a model curve. The allowance line is built on copies: a stretch is offset, pulled
 * inside the outline, cut at sharp turns, extended where its ends are straight, and added as a
 * trace. The overlap and the adjustment do move outline points, and both work out the new
 * positions on copies before set_XY writes them back. The closed outline polygon ends with a copy
 * of its first point, so its index 0 and its last index name one place, which much of the index
 * handling here has to allow for.
 */
#include "flat_panels/image_base.h"

#include "foundation/list_ops.h"
#include "foundation/planar_mapping.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "platform/contracts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <optional>
#include <vector>

namespace tv {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Corners near the ends of an allowance: within 5 points and a fifth of the stretch's chord
// beyond the allowance, turning by more than 0.1745 and twice the end's own turn.
constexpr int32_t kAllowanceCornerSearch = 5;
constexpr float kAllowanceCornerChordParts = 5.0f;
constexpr float kAllowanceCornerTurn = 0.1745f;
// Not a distance: a vertex turning by this much or more gives no allowance point.
constexpr float kAllowanceMaxTurn = 2.8274334f; // 0.9 pi
// Points of the allowance line outside the outline are brought this far towards the crossing.
constexpr float kAllowanceInsideShare = 0.95f;
// The allowance line is cut where it turns by more than pi/3, and extended to the outline where
// its end turns by less than pi/5, unless the outline lies closer than kAllowanceMinExtension.
constexpr float kAllowanceCutTurn = 1.0471976f;
constexpr float kAllowanceStraightEnd = 0.6283185f;
constexpr float kAllowanceMinExtension = 0.001f;
constexpr float kAllowanceNoExtension = -10.0f;

// Overlaps: outline points within 1e-5 are one, directions below 0.0002 are none, and sides
// within 0.1 of parallel keep the plain normal.
constexpr float kOverlapSamePoint = 1e-5f;
constexpr float kOverlapNoDirection = 0.0002f;
// Compared with two measures in PoserRecou: the sine between two sides at the ends of the stretch,
// where 0.1 is about 5.7 degrees, and one minus the cosine at the points between, where 0.1 is
// about 25.8 degrees. Changing it moves both limits.
constexpr float kOverlapParallel = 0.1f;

// The crossings of the segment [A, B] with the polyline, in its segment order.
std::vector<t_vect2> segment_crossings(const t_polygone_2d& p_polyline, t_vect2 A, t_vect2 B) {
    std::vector<t_vect2> crossings;
    // Each search starts on the segment after the last hit, so a segment gives at most one
    // crossing.
    for (int32_t from = 0; from + 1 < p_polyline.GetCount();) {
        bool found = false;
        t_vect2 point{};
        int32_t segment = from;
        SegmentCrossingWithPolylineFrom(p_polyline, A, B, 0.0f, from, found, point, segment);
        if (!found)
            break;
        crossings.push_back(point);
        from = segment + 1;
    }
    return crossings;
}

// The point p_share of the way from the inside point towards the single crossing of their segment
// with the outline; nothing when the segment does not cross it exactly once.
std::optional<t_vect2> towards_crossing(const t_polygone_2d& O, t_vect2 p_inside, t_vect2 p_outside) {
    const std::vector<t_vect2> crossings = segment_crossings(O, p_inside, p_outside);
    // With no crossing or several, there is no single place where the segment leaves the outline,
    // so the caller decides what becomes of the outside point.
    if (crossings.size() != 1)
        return std::nullopt;
    // For a crossing 1.0 away the result lies 0.95 from the inside point, so it stops short of the
    // outline instead of on it.
    return vect2_add_scaled(p_inside, vect2_sub(p_inside, crossings.front()), kAllowanceInsideShare);
}

// The corner that replaces an allowance end: searched from p_start, one way round the outline
// (the closing copy skipped), within kAllowanceCornerSearch points, before p_param and within r.
int32_t ChercherCoinProche(const t_polygone_2d& O, int32_t p_start, bool p_forward, int32_t p_param,
                           float r) {
    // The last index holds the closing copy of point 0, so both ways wrap at count - 2. With 10
    // items, 0 follows 8 going forward and 8 follows 0 going backward.
    const int32_t last = O.GetCount() - 2;
    const float a0 = std::fabs(O.AngleAuPoint(p_start, true, true));
    int32_t k = p_start;
    for (int32_t n = 0; n < kAllowanceCornerSearch; ++n) {
        k = p_forward ? (k >= last ? 0 : k + 1) : (k <= 0 ? last : k - 1);
        // Leaving the radius ends the search for good, even if the outline comes back within it
        // later.
        if (k == p_param || vect2_distance_sq(O.Items(k), O.Items(p_start)) >= r * r)
            break;
        // The first corner that passes is taken, not the sharpest. A start that turns by 0.05
        // gives way to a corner over 0.1745, one that turns by 0.3 only to a corner over 0.6. When
        // none passes, p_start itself comes back.
        const float a = std::fabs(O.AngleAuPoint(k, true, true));
        if (a > kAllowanceCornerTurn && a > 2.0f * a0)
            return k;
    }
    return p_start;
}

// The point of the allowance line for point k of the stretch S, or nothing where it turns too
// sharply: the offset of the end segments at the ends, the mitred corner inside; neighbours
// that coincide are looked past once.
std::optional<t_vect2> allowance_point(const std::vector<t_vect2>& S, int32_t k, bool p_left, float p_recou) {
    const int32_t m = int32_t(S.size()) - 1;
    const auto coincide = [&S](int32_t i, int32_t j) {
        return vect2_distance_sq(S[size_t(i)], S[size_t(j)]) < kAllowanceCoincidentSq;
    };
    const t_vect2 V = S[size_t(k)];
    if (k == 0) {
        // An end has only one side to offset from, so V stands in for the missing neighbour. If
        // the other neighbour lies on V, that side has no direction, and the point beyond it is
        // used when the stretch has one.
        const int32_t next = coincide(0, 1) && m > 1 ? 2 : 1;
        return vect2_offset_polyline_vertex(V, V, S[size_t(next)], p_left, true, false, p_recou);
    }
    if (k == m) {
        const int32_t previous = coincide(m - 1, m) && m > 1 ? m - 2 : m - 1;
        return vect2_offset_polyline_vertex(S[size_t(previous)], V, V, p_left, false, true, p_recou);
    }
    int32_t previous = k - 1;
    int32_t next = k + 1;
    // A coinciding neighbour would give a side without length and so no turn to measure. The step
    // past it is taken only while the index stays within 0 to m.
    if (m >= 3) {
        if (coincide(previous, k) && previous >= 1)
            previous = k - 2;
        if (coincide(k, next) && next + 1 <= m)
            next = k + 2;
    }
    // h is the turn from the incoming to the outgoing side. A mitre lengthens as 1 / cos(h / 2):
    // at 0.9 pi it would already reach about 6.4 times the offset, so sharper turns yield no
    // point.
    const float h = vect2_angle(vect2_sub(S[size_t(previous)], V), vect2_sub(V, S[size_t(next)]));
    if (std::fabs(h) >= kAllowanceMaxTurn)
        return std::nullopt;
    return vect2_offset_polyline_vertex(S[size_t(previous)], V, S[size_t(next)], p_left, false, false,
                                        p_recou);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Seam-allowance lines
// ---------------------------------------------------------------------------------------------

void t_ImageBase::PoserTraceRecouSpeciale(float Recou, int32_t p_i1, int32_t p_i2, bool /*p_coinsRecou*/,
                                          int32_t p_param, const std::string& p_ElemIdent,
                                          bool p_adjustCornerPosition) {
    if (p_i1 == p_i2 || std::fabs(Recou) < kNoAllowance)
        return;
    const std::unique_ptr<t_polygone_2d> outline = GetPolyContourType1Mode1(nullptr);
    const t_polygone_2d& O = *outline;
    const int32_t c = O.GetCount();
    // c counts the closing copy, so 4 items are a triangle, the smallest outline with an inside.
    if (c < 4)
        return;
    TV_EXPECTS(p_i1 >= 0 && p_i1 < c && p_i2 >= 0 && p_i2 < c && p_param >= 0 && p_param < c);
    const bool ccw = O.SensRotationIsTrigo();

    // p_param picks which of the two ways between p_i1 and p_i2 gets the line: forward is true
    // when increasing indices meet it before p_i2. If it is one of the ends it cannot tell, and
    // the way with fewer index steps wins: with c = 10, ends 2 and 5 are 3 apart against 7. An
    // even split, such as 2 and 7, gives the way from 7 through the closure to 2, whichever end
    // comes first.
    bool forward = false;
    if (p_param == p_i1 || p_param == p_i2) {
        if (p_i1 < p_i2)
            forward = p_i2 - p_i1 < c + p_i1 - p_i2;
        else
            forward = !(p_i1 - p_i2 < c - p_i1 + p_i2);
    } else {
        const auto stop = [c](int32_t k) { return k == c - 1 ? 0 : k; };
        for (int32_t k = stop(p_i1), steps = 0; steps < c; k = O.IndiceSuivant(k, true, true), ++steps) {
            if (k == stop(p_param)) {
                forward = true;
                break;
            }
            if (k == stop(p_i2))
                break;
        }
    }

    int32_t i1 = p_i1;
    int32_t i2 = p_i2;
    if (p_adjustCornerPosition) {
        // Both searches run into the stretch, one from each end and in opposite directions, so a
        // corner found shortens it. An allowance of 0.02 on a chord of 1 gives a radius of 0.02 +
        // 0.2 = 0.22.
        const float r = Recou + vect2_distance(O.Items(p_i1), O.Items(p_i2)) / kAllowanceCornerChordParts;
        i1 = ChercherCoinProche(O, p_i1, forward, p_param, r);
        i2 = ChercherCoinProche(O, p_i2, !forward, p_param, r);
    }
    // As in stop above, an end on the closing copy is renamed to point 0, so that the walk below
    // can meet lastIndex.
    if (i1 == c - 1)
        i1 = 0;
    if (i2 == c - 1)
        i2 = 0;
    // The stretch is collected in increasing index order whatever the order of p_i1 and p_i2. The
    // side of the offset can then depend on the outline's rotation alone: the left of a
    // counter-clockwise outline is its inside.
    const int32_t first = forward ? i1 : i2;
    const int32_t lastIndex = forward ? i2 : i1;
    std::vector<t_vect2> S;
    for (int32_t k = first, steps = 0; steps < c; k = O.IndiceSuivant(k, true, true), ++steps) {
        S.push_back(O.Items(k));
        if (k == lastIndex)
            break;
    }

    // Sharp turns yield no point, so L can be shorter than S and its indices need not match. The
    // stages below test L's own count.
    t_polygone_2d L;
    if (S.size() >= 2)
        for (int32_t k = 0; k < int32_t(S.size()); ++k)
            if (const std::optional<t_vect2> p = allowance_point(S, k, ccw, Recou))
                L.Ajouter(*p);

    // Keep the line inside the outline.
    if (L.GetCount() >= 2) {
        const auto inside = [&O](t_vect2 p) {
            return O.est_interieur(p) || O.est_interieur_eps(p, kAllowanceInsideTolerance);
        };
        const int32_t n = L.GetCount();
        // Which points lie inside is settled for the whole line first, so that replacing a point
        // does not change the answer for its neighbours.
        std::vector<bool> in(static_cast<size_t>(n));
        for (int32_t k = 0; k < n; ++k)
            in[size_t(k)] = inside(L.Items(k));
        t_polygone_2d kept;
        for (int32_t k = 0; k < n; ++k) {
            const t_vect2 P = L.Items(k);
            if (in[size_t(k)]) {
                kept.Ajouter(P);
                continue;
            }
            // An outside point becomes up to two points, one towards each inside neighbour:
            // inside, outside, inside turns from three points into four. With no inside neighbour
            // it is dropped. Where the crossing on one side is not single the point itself is kept
            // instead, except on the next side when the previous side has already given a point.
            const bool prevIn = k > 0 && in[size_t(k - 1)];
            const bool nextIn = k + 1 < n && in[size_t(k + 1)];
            if (prevIn) {
                const std::optional<t_vect2> q = towards_crossing(O, L.Items(k - 1), P);
                kept.Ajouter(q ? *q : P);
            }
            if (nextIn) {
                const std::optional<t_vect2> q = towards_crossing(O, L.Items(k + 1), P);
                if (q)
                    kept.Ajouter(*q);
                else if (!prevIn)
                    kept.Ajouter(P);
            }
        }
        L.transfererFrom(kept);
    }
    L.retirer_doublons_consecutif(kFlatLineDuplicate, false, false);

    // Cut the line where it turns sharply, on both sides of the point nearest its middle.
    if (L.GetCount() > 2) {
        // The last point is left out of the search, so that the anchor has a point after it.
        t_liste_vect2 allButLast;
        for (int32_t k = 0; k + 1 < L.GetCount(); ++k)
            allButLast.Ajouter(L.Items(k));
        const int32_t anchor = Rechercher_indice_point_le_plus_proche(allButLast, L.GetBaryPoints(), true);
        // The far end is cut first because that leaves the anchor's index valid; the turning point
        // itself stays as the new end. With 10 points, anchor 4 and sharp turns at 2 and 7, this
        // loop drops 8 and 9, the next one drops 0 and 1, and the old points 2 to 7 remain.
        for (int32_t k = anchor + 1; k + 1 < L.GetCount(); ++k) {
            if (std::fabs(L.AngleAuPoint(k, false, false)) > kAllowanceCutTurn) {
                auto edit = L.Edit();
                edit->erase(edit->begin() + k + 1, edit->end());
                break;
            }
        }
        for (int32_t k = anchor; k >= 1; --k) {
            if (k + 1 < L.GetCount() && std::fabs(L.AngleAuPoint(k, false, false)) > kAllowanceCutTurn) {
                auto edit = L.Edit();
                edit->erase(edit->begin(), edit->begin() + k);
                break;
            }
        }
    }

    // Extend the straight ends to the outline.
    if (L.GetCount() > 2) {
        // The end's line is not limited to one direction and can meet the outline on both sides of
        // it, so of two extreme crossings the one nearer the end is taken.
        const auto nearer_crossing = [&O](t_vect2 p_end, t_vect2 p_dir) -> std::optional<t_vect2> {
            t_res_idpoly res;
            LineExtremeCrossingsWithPolyline(O, p_end, p_dir, res);
            if (res.nombre <= 0)
                return std::nullopt;
            if (res.nombre == 1)
                return res.point[0];
            return vect2_distance_sq(res.point[0], p_end) <= vect2_distance_sq(res.point[1], p_end)
                       ? res.point[0]
                       : res.point[1];
        };
        const t_vect2 P0 = L.Items(0);
        const t_vect2 P1 = L.Items(1);
        if (vect2_angle(vect2_sub(P0, P1), vect2_sub(P1, L.Items(2))) < kAllowanceStraightEnd)
            if (const std::optional<t_vect2> X = nearer_crossing(P0, vect2_sub(P0, P1)))
                if (vect2_distance(*X, P0) > kAllowanceMinExtension)
                    L.inserer(*X, 0);
        // Counted only now, since a point inserted at the front has moved the others up by one.
        const int32_t n = L.GetCount();
        const t_vect2 Pn = L.Items(n - 1);
        const t_vect2 Pm = L.Items(n - 2);
        if (vect2_angle(vect2_sub(Pn, Pm), vect2_sub(Pm, L.Items(n - 3))) < kAllowanceStraightEnd)
            if (const std::optional<t_vect2> X = nearer_crossing(Pn, vect2_sub(Pn, Pm)))
                if (vect2_distance(*X, Pn) > kAllowanceMinExtension)
                    L.Ajouter(*X);
    }

    PoseTraceInterne(L, nullptr, nullptr, kAllowanceNoExtension, std::string(), p_ElemIdent, false, 0.0f,
                     0.0f, std::string(), false, true, true, 0.0f, kDefaultPointColour, nullptr, nullptr,
                     false, true, -1.0f, false, false, std::string(), false);
}

// ---------------------------------------------------------------------------------------------
// Overlaps
// ---------------------------------------------------------------------------------------------

void t_ImageBase::PoserRecou(float Recou, int32_t p_i1, int32_t p_i2, bool p_coinsRecou, int32_t /*p_param*/,
                             bool /*p_ajoutTrace*/, bool /*p_conserveAlignementCoteAdjacent*/,
                             bool /*p_seuilConserveAlignementCoteAdjacentAugmente*/,
                             const std::string& /*p_layerTraceRecou*/,
                             bool /*p_retirerBoucleAuxExtremites*/) {
    const int32_t d = DerPtContour();
    if (GetCount() < 3 || d < 2)
        return;
    TV_EXPECTS(p_i1 >= 0 && p_i1 <= d && p_i2 >= 0 && p_i2 <= d);
    // The end of a closed contour may be given as 0. With d = 8 and p_i1 = 6 the stretch then runs
    // from 6 to 8, instead of from 0 to 6 with the shift reversed.
    if (p_i2 == 0 && std::fabs(point(d).X - point(0).X) < kOverlapSamePoint &&
        std::fabs(point(d).Y - point(0).Y) < kOverlapSamePoint)
        p_i2 = d;
    const int32_t a = std::min(p_i1, p_i2);
    const int32_t b = std::max(p_i1, p_i2);
    // The work below runs in increasing index order, so the order of the ends survives only in
    // this sign: ends 5 and 2 with an overlap of 0.02 shift by -0.02.
    const float f = p_i2 < p_i1 ? -1.0f : 1.0f;
    const float shift = Recou * f;

    // The stretch is copied as a trace where it stands, before it moves. The copies go to the end
    // of the points, so indices 0 to d stay valid.
    for (int32_t k = a; k <= b; ++k)
        Ajoute(kTipeTrace, kModeOrdinary, point(k).X, point(k).Y);
    set_mode(GetCount() - 1, kModeElementEnd);

    const auto corner_copy = [this](int32_t k) {
        auto record = std::make_unique<t_pointQuorsel>();
        record->X = point(k).X;
        record->Y = point(k).Y;
        record->Tipe = kTipeOutline;
        record->Mode = kModeOrdinary;
        return record;
    };
    // Taken before set_XY overwrites the two ends, as they hold the old corner positions.
    std::unique_ptr<t_pointQuorsel> cornerA = corner_copy(a);
    std::unique_ptr<t_pointQuorsel> cornerB = corner_copy(b);

    // Every move is computed from the points as they were.
    std::vector<t_vect2> P;
    for (int32_t k = 0; k <= d; ++k)
        P.push_back(get_pointXY(k));
    const auto at = [&P](int32_t k) { return P[size_t(k)]; };
    std::vector<t_vect2> moved = P;

    {
        // The start slides along the side before it, so that side keeps its line and only changes
        // length. With no such side, because a is 0 or the previous point lies on this one, it
        // moves along the normal of the stretch's first side.
        t_vect2 u = vect2_sub(a > 0 ? at(a - 1) : at(a), at(a));
        if (vect2_length(u) < kOverlapNoDirection) {
            const t_vect2 firstSide = vect2_sub(at(a), at(a < d ? a + 1 : a));
            moved[size_t(a)] =
                vect2_add_scaled(at(a), vect2_unit(vect2_perpendicular(firstSide, true)), shift);
        } else {
            // q points back along the first side, so w is the sine between the two sides, and
            // sliding by shift / w puts the moved side at distance shift from the old one. At a
            // right angle the slide is as long as the shift; at 30 degrees it is twice that. The
            // limit on w keeps it within ten times.
            const t_vect2 q = vect2_unit(vect2_sub(a < d ? at(a + 1) : at(a), at(a)));
            u = vect2_unit(u);
            const float w = vect2_cross(u, q);
            if (std::fabs(w) < kOverlapParallel)
                moved[size_t(a)] = vect2_add_scaled(at(a), vect2_perpendicular(u, true), shift);
            else
                moved[size_t(a)] = vect2_add_scaled(at(a), u, shift / w);
        }
    }
    for (int32_t j = a + 1; j <= b - 1; ++j) {
        const t_vect2 u = vect2_unit(vect2_sub(at(j - 1), at(j)));
        const t_vect2 v = vect2_unit(vect2_sub(at(j), at(j + 1)));
        const float B = vect2_dot(u, v);
        const t_vect2 n = vect2_perpendicular(u, true);
        // Nearly straight, or turning back on itself where the mitre has no finite length: the
        // plain normal of the incoming side.
        if (std::fabs(1.0f - B) < kOverlapParallel ||
            std::fabs(vect2_angle(u, v)) > kPi - kOffsetReversalTurn)
            moved[size_t(j)] = vect2_add_scaled(at(j), n, shift);
        else
            moved[size_t(j)] =
                vect2_offset_polyline_vertex(at(j - 1), at(j), at(j + 1), true, false, false, shift);
    }
    {
        const t_vect2 q = vect2_unit(vect2_sub(at(b - 1 >= 0 ? b - 1 : b), at(b)));
        t_vect2 t = vect2_sub(at(b), b < d ? at(b + 1) : at(b));
        if (vect2_length(t) < kOverlapNoDirection) {
            moved[size_t(b)] = vect2_add_scaled(at(b), vect2_unit(vect2_perpendicular(q, true)), shift);
        } else {
            t = vect2_unit(t);
            // q runs along the last side here, not back along it as at the start, so the cross
            // product changes sign and the slide becomes -shift / B towards the same side.
            const float B = vect2_cross(t, q);
            if (std::fabs(B) < kOverlapParallel)
                moved[size_t(b)] = vect2_add_scaled(at(b), vect2_perpendicular(t, true), shift);
            else
                moved[size_t(b)] = vect2_add_scaled(at(b), t, -shift / B);
        }
    }
    for (int32_t k = a; k <= b; ++k)
        set_XY(k, moved[size_t(k)]);

    if (!p_coinsRecou)
        return;
    // The two corners go in before the moved start and after the moved end; the followed
    // indices keep naming their points.
    t_liste_indice saved = SauverIndicesASuivre(nullptr);
    // Each insertion moves the later points up by one, so the saved indices are adjusted after
    // each. With a = 2 and b = 4 the first corner goes in at 2, the moved points then stand at 3
    // to 5, and the second corner goes in at 6, which is b + 2.
    Insere(a, std::move(cornerA));
    follow_insertion(saved, a);
    set_tipe(a + 1, kTipeOutline);
    // Verifi sets this mode back to ordinary unless an arc point follows.
    set_mode(a + 1, kModeArcStart);
    Insere(b + 2, std::move(cornerB));
    follow_insertion(saved, b + 2);
    set_tipe(b + 1, kTipeOutline);
    set_mode(b + 1, kModeOrdinary);
    RestaurerIndicesASuivre(saved, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Seam-to-seam adjustment
// ---------------------------------------------------------------------------------------------

void t_ImageBase::AjustementContourSeamToSeamPlus(t_vect2 p_PtMaille0Ext, t_vect2 p_PtMaille1Ext,
                                                  t_vect2 p_PtMaille0Ref, t_vect2 p_PtMaille1Ref,
                                                  const t_polygone_2d& p_polyModele,
                                                  t_liste_vect2& p_listePtsAvantAjustement,
                                                  t_liste_vect2& p_listePtsApresAjustement) {
    if (p_polyModele.GetCount() < 3)
        return;
    std::unique_ptr<t_polygone_2d> O = GetPolyContourType1Mode1(nullptr);
    const int32_t c = O->GetCount();
    if (c < 4)
        return;
    int32_t i0 = O->trouveIndicePointPlusProche(p_PtMaille0Ext);
    int32_t i1 = O->trouveIndicePointPlusProche(p_PtMaille1Ext);
    int32_t r = O->trouveIndicePointPlusProche(p_PtMaille0Ref);
    // The reference point only tells the two ways round apart, which it cannot do when it falls on
    // the start; the second one is tried then.
    if (r == i0)
        r = O->trouveIndicePointPlusProche(p_PtMaille1Ref);
    // The walk takes the way that does not pass r. With i0 = 2, i1 = 6 and r = 4 it goes backward,
    // through 0 and the closure. If r falls on i1, it stays between the two indices without
    // crossing the closure.
    const bool forward = i0 < i1 ? !(i0 < r && r < i1) : (i1 < r && r < i0);

    t_polygone_2d model(p_polyModele);
    model.AccrochePolyOuvertSurPoints(O->Items(i0), O->Items(i1));
    model.retirer_doublons_consecutif(kModelDuplicate, false, false);

    if (forward) {
        // An end on the closure is given whichever of its two indices spares the walk a step
        // between the two copies of one place.
        if (i0 == c - 1)
            i0 = 0;
        if (i1 == 0)
            i1 = c - 1;
    } else {
        if (i0 == 0)
            i0 = c - 1;
        if (i1 == c - 1)
            i1 = 0;
    }
    std::vector<int32_t> walk;
    // A walk across the closure visits both c - 1 and 0, so both copies are adjusted: with c = 10,
    // going forward from 8 to 1 gives 8, 9, 0, 1. The step limit ends the loop if i1 is not met.
    for (int32_t k = i0, steps = 0; steps <= c; ++steps) {
        walk.push_back(k);
        if (k == i1)
            break;
        k = forward ? (k == c - 1 ? 0 : k + 1) : (k == 0 ? c - 1 : k - 1);
    }
    t_polygone_2d V;
    for (int32_t k : walk)
        V.Ajouter(O->Items(k));
    for (const t_vect2& p : V.Elements())
        p_listePtsAvantAjustement.Ajouter(p);
    V.ProjetePolySurModele(0, V.GetCount() - 1, model, 0, model.GetCount() - 1, -1);
    for (const t_vect2& p : V.Elements())
        p_listePtsApresAjustement.Ajouter(p);

    // This needs the projection to keep V's points in number and order, as entry w of walk names
    // the outline index of V's point w.
    for (size_t w = 0; w < walk.size(); ++w)
        O->set_element(walk[w], V.Items(int32_t(w)));
    // The closing copy at c - 1 has no point of its own to write. The loop relies on the outline
    // being the shape's first c - 1 points, in the same order.
    for (int32_t k = 0; k <= c - 2; ++k)
        set_XY(k, O->Items(k));
}

} // namespace tv
