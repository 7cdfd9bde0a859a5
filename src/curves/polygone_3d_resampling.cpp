/*
 * Rebuilds polylines with a different set of vertices: evenly respaced, thinned to the significant
 * points, or cleaned of duplicates and spikes. The respacing routines copy the source, empty the
 * destination and refill it while walking segments and rising targets together in one forward
 * pass. Thinning either removes the least significant point again and again, or keeps the points
 * that stray too far from a chord. The cleaning methods delete in place and read the live count
 * after each removal.
 */
#include "curves/polygone_3d.h"

#include "curves/curve_helpers.h"
#include "foundation/numeric.h"
#include "foundation/scalar.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "foundation/vect_value.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <queue>
#include <utility>

namespace tv {

using namespace curve_helpers;

namespace {

// Not a distance, an angle in radians: the bend above which a point of a thinned polyline counts
// as a corner.
constexpr float kCornerBend = 0.52f;
// Most points kept by ReEchantilloner.
constexpr int32_t kMostKeptPoints = 20;
// Not a distance: the ends of a polyline close it when they lie closer than its developed length
// divided by this.
constexpr float kClosedLengthDivisor = 1e5f;
// Not a distance: points of a corner search closer than the developed length divided by this are
// one point.
constexpr float kCornerGapDivisor = 1e4f;

} // namespace

// ---------------------------------------------------------------------------------------------
// Equal spacing
// ---------------------------------------------------------------------------------------------

void t_polygone_3d::discretiserSansTenirCompteDesCoins(int32_t p_nbSecs) {
    // A section count below one has no spacing; a negative one would never reach the end.
    if (GetCount() < 2 || p_nbSecs < 1)
        return;
    const std::vector<t_vect3> src = Elements();
    const float L = longueur_dev();
    auto edit = Edit();
    std::vector<t_vect3>& dst = *edit;
    dst.clear();
    const t_vect3 first = src.front();
    const t_vect3 last = src.back();
    if (std::fabs(L) < kNegligibleLength) {
        dst.push_back(first);
        const t_vect3 step = point3d_scale(point3d_sub(last, first), 1.0f / float(p_nbSecs));
        for (int32_t k = 1; k < p_nbSecs; ++k)
            dst.push_back(point3d_add(first, step));
        dst.push_back(last);
        return;
    }
    // Targets are computed as s * k rather than by adding s repeatedly, so rounding does not build
    // up. A length of 12 in 3 sections gives inner targets 4 and 8.
    const double s = double(L) / p_nbSecs;
    dst.push_back(first);
    int32_t k = 1;
    double T = s;
    double c = 0.0;
    // Only the inner targets are walked. The last one is the end itself: reached by summing
    // lengths, rounding may put it just past the last segment, and a curled-back outline may
    // bring the target before it within half a section of the end, so the end would be lost.
    for (size_t i = 0; i + 1 < src.size() && k < p_nbSecs; ++i) {
        const double len = vect3_distance(src[i], src[i + 1]);
        if (T <= c + len) {
            const t_vect3 u = vect3_unit(point3d_sub(src[i + 1], src[i]));
            while (k < p_nbSecs && T <= c + len) {
                dst.push_back(along(src[i], u, T - c));
                ++k;
                T = s * k;
            }
        }
        c += len;
    }
    dst.push_back(last);
}

// Gives one point for each value of p_repartition, a fraction of the chord from first to last
// vertex. The walk does not step back, so the fractions must rise, and the ends appear only if
// asked for.
void t_polygone_3d::ReEchantillonerSuivantCorde(const t_liste_reels& p_repartition, bool p_ExtendOutOfCurve) {
    const int32_t n = GetCount();
    if (n < 2)
        return;
    const std::vector<t_vect3> src = Elements();
    auto edit = Edit();
    std::vector<t_vect3>& dst = *edit;
    dst.clear();
    const t_vect3 P0 = src.front();
    t_vect3 D = point3d_sub(src.back(), P0);
    const float Lc = vect3_normalize(D);
    const auto position = [&](int32_t k) {
        return std::fabs(double(vect3_dot(point3d_sub(src[size_t(k)], P0), D)));
    };
    int32_t k = 1;
    double b = 0.0;
    for (float r : p_repartition) {
        double e = double(Lc) * r;
        if (!p_ExtendOutOfCurve)
            e = std::clamp(e, 0.0, double(Lc));
        double f = position(k);
        // Leaves b and f as the chord positions of vertices k - 1 and k. With positions 0, 4 and
        // 10 and r = 0.7, e is 7 and t becomes (7 - 4) / (10 - 4) = 0.5.
        while (e >= f && k < n - 1) {
            b = f;
            ++k;
            f = position(k);
        }
        // A segment that makes no useful progress along the chord is taken at its end, which also
        // avoids dividing by zero.
        double t = f - b < kNoStep ? 1.0 : (e - b) / (f - b);
        if (!p_ExtendOutOfCurve && e > f)
            t = 1.0;
        dst.push_back(lerp(src[size_t(k - 1)], src[size_t(k)], t));
    }
}

void t_polygone_3d::ReEchantillonerSuivantLongueurDev(int32_t p_nbPts, t_polygone_3d& p_dest) const {
    // Working from a copy keeps the source intact when the destination is this very polyline.
    const std::vector<t_vect3> src = Elements();
    const int32_t n = int32_t(src.size());
    auto edit = p_dest.Edit();
    std::vector<t_vect3>& dst = *edit;
    dst.clear();
    // A source of fewer than two vertices is copied as it is; otherwise one wanted point gives the
    // first vertex, and zero or fewer give an empty result.
    if (n < 2 || p_nbPts < 2) {
        if (n < 2)
            dst = src;
        else if (p_nbPts == 1)
            dst.push_back(src.front());
        return;
    }
    double L = 0.0;
    for (int32_t i = 0; i + 1 < n; ++i)
        L += vect3_distance(src[size_t(i)], src[size_t(i + 1)]);
    // As a float, L can come out slightly above the sum walked below, so the last target may lie
    // past the final segment. The fallback to src.back() and the closing assignment cover that.
    L = float(L);
    const double pas = L / (p_nbPts - 1);
    int32_t i = 0;
    double a = 0.0;
    for (int32_t k = 0; k < p_nbPts; ++k) {
        const double T = pas * k;
        bool place = false;
        while (i < n - 1) {
            const t_vect3 A = src[size_t(i)];
            const t_vect3 B = src[size_t(i + 1)];
            const double len = vect3_distance(A, B);
            if (a + len < T) {
                a += len;
                ++i;
                continue;
            }
            dst.push_back(along(A, vect3_unit(point3d_sub(B, A)), T - a));
            place = true;
            break;
        }
        if (!place)
            dst.push_back(src.back());
    }
    if (dst.size() > 1)
        dst.back() = src.back();
}

// The ends are written directly and only the N - 2 points between them are walked. For N of 2 or
// less the loop does not run, so N - 1 is not used as a zero divisor.
void t_polygone_3d::ResampleEqualLength(int32_t N) {
    const int32_t n = GetCount();
    if (n == 0)
        return;
    if (n == 1) {
        const t_vect3 P = Items(0);
        auto edit = Edit();
        while (int32_t(edit->size()) < N)
            edit->push_back(P);
        return;
    }
    const std::vector<t_vect3> src = Elements();
    const double L = longueur_dev();
    auto edit = Edit();
    std::vector<t_vect3>& dst = *edit;
    dst.clear();
    dst.push_back(src.front());
    int32_t i = 0;
    double c = 0.0;
    for (int32_t k = 1; k <= N - 2; ++k) {
        const double T = L * k / (N - 1);
        while (i < n - 1) {
            const double len = vect3_distance(src[size_t(i)], src[size_t(i + 1)]);
            if (T > c + len) {
                c += len;
                ++i;
                continue;
            }
            dst.push_back(lerp(src[size_t(i)], src[size_t(i + 1)], len != 0.0 ? (T - c) / len : 0.0));
            break;
        }
    }
    dst.push_back(src.back());
}

// ---------------------------------------------------------------------------------------------
// Thinning to the significant points
// ---------------------------------------------------------------------------------------------

void t_polygone_3d::ReEchantilloner(bool p_increaseDefinitionWhereNeeded) {
    if (GetCount() < 4)
        return;
    const float L = longueur_dev();
    std::vector<t_vect3> pts = Elements();
    if (p_increaseDefinitionWhereNeeded) {
        // Splitting segments longer than a tenth of the length gives long straight parts more
        // points to keep. With L = 100 and a segment of 25, m is 2 and the new points stand at 1/3
        // and 2/3.
        const float dixieme = L / 10.0f;
        std::vector<t_vect3> denser;
        denser.reserve(pts.size());
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
            denser.push_back(pts[i]);
            const float len = vect3_distance(pts[i], pts[i + 1]);
            if (len > dixieme) {
                const int64_t m = trunc_snapped(double(len) / dixieme);
                for (int64_t j = 1; j <= m; ++j)
                    denser.push_back(lerp(pts[i], pts[i + 1], double(j) / double(m + 1)));
            }
        }
        denser.push_back(pts.back());
        pts = std::move(denser);
    }
    // The closing vertex is taken off so that the ring holds that position once; it is put back at
    // the end.
    const bool ferme = vect3_distance(pts.front(), pts.back()) < L / kClosedLengthDivisor;
    if (ferme)
        pts.pop_back();

    // The remaining points form a chain (a ring when closed) over their original positions, so
    // that a removal touches only its two neighbours; equal significances go to the first point
    // in order, which is also the smallest position.
    const int32_t total = int32_t(pts.size());
    std::vector<int32_t> prev(static_cast<size_t>(total)), next(static_cast<size_t>(total));
    for (int32_t i = 0; i < total; ++i) {
        prev[size_t(i)] = i - 1;
        next[size_t(i)] = i + 1;
    }
    int32_t head = 0;
    int32_t tail = total - 1;
    std::vector<float> sig(size_t(total), 0.0f);
    const auto significance = [&](int32_t i) -> float {
        // Far above any length share plus the corner bonus, so the ends of an open polyline
        // outlast inner points with a finite key.
        if (!ferme && (i == head || i == tail))
            return 1000000.0f;
        const t_vect3 P = pts[size_t(i)];
        const t_vect3 avant = pts[size_t(i == head ? tail : prev[size_t(i)])];
        const t_vect3 apres = pts[size_t(i == tail ? head : next[size_t(i)])];
        const t_vect3 in = point3d_sub(P, avant);
        const t_vect3 out = point3d_sub(apres, P);
        // The share of the length held by the two adjoining segments, so points in crowded
        // stretches go first. Segments of 3 and 5 on a length of 100 give 0.08, or 10.08 at a
        // corner. Shares hardly exceed 1, so the bonus ranks corners above flat points.
        float s = L > 0.0f ? (vect3_length(in) + vect3_length(out)) / L : 0.0f;
        if (vect3_angle(in, out) > kCornerBend)
            s += 10.0f;
        // The ordering below needs comparable keys: a point with no usable value goes last.
        return std::isnan(s) ? std::numeric_limits<float>::infinity() : s;
    };
    // Least first. A refreshed point keeps its former entry, which no longer matches its
    // significance and is passed over when it comes up; so is any entry of a removed point.
    using Entry = std::pair<float, int32_t>;
    std::vector<Entry> entries;
    // A removal adds at most two entries and fewer than total points are removed, so three per
    // point is enough.
    entries.reserve(size_t(total) * 3);
    for (int32_t i = 0; i < total; ++i) {
        sig[size_t(i)] = significance(i);
        entries.emplace_back(sig[size_t(i)], i);
    }
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> ordre(std::greater<>{},
                                                                         std::move(entries));
    std::vector<bool> removed(size_t(total), false);
    const auto refresh = [&](int32_t i) {
        sig[size_t(i)] = significance(i);
        ordre.push({sig[size_t(i)], i});
    };
    int32_t count = total;
    // The queue does not run dry, because refresh pushes an entry for each new value and a
    // remaining point thus has one that matches. Replacing NaN matters here too: it never equals
    // itself, so its entries would be skipped.
    while (count > kMostKeptPoints) {
        const auto [s, r] = ordre.top();
        ordre.pop();
        if (removed[size_t(r)] || s != sig[size_t(r)])
            continue;
        removed[size_t(r)] = true;
        const int32_t p = prev[size_t(r)];
        const int32_t q = next[size_t(r)];
        if (p >= 0)
            next[size_t(p)] = q;
        if (q < total)
            prev[size_t(q)] = p;
        if (r == head)
            head = q;
        if (r == tail)
            tail = p;
        --count;
        // The point now at the removed place (the first one when the last was removed) and the
        // one before it (the last one when the first was removed).
        const int32_t a = q < total ? q : head;
        const int32_t b = a == head ? tail : prev[size_t(a)];
        refresh(a);
        if (b != a)
            refresh(b);
    }
    auto edit = Edit();
    std::vector<t_vect3>& dst = *edit;
    dst.clear();
    for (int32_t i = head; i < total; i = next[size_t(i)])
        dst.push_back(pts[size_t(i)]);
    // Repeating the first point closes the ring again, so a closed result can hold one more than
    // kMostKeptPoints.
    if (ferme)
        dst.push_back(dst.front());
}

// ---------------------------------------------------------------------------------------------
// Respacing that keeps the corners
// ---------------------------------------------------------------------------------------------

void ResamplePoly3dKeepingCorners(t_liste_vect3& p_poly, int32_t p_nbPoints, float p_seuilAngle) {
    // Fewer than two wanted points can never hold both ends.
    if (p_nbPoints < 2)
        return;
    const int32_t n = p_poly.GetCount();
    if (n == 0)
        return;
    if (n == 1) {
        const t_vect3 P = p_poly.get_element(0);
        auto edit = p_poly.Edit();
        while (int32_t(edit->size()) < p_nbPoints)
            edit->push_back(P);
        return;
    }
    // Q is a separate copy, so P and the measurements still refer to the old vertices while p_poly
    // is emptied and refilled.
    t_polygone_3d Q;
    Q.Edit().Points() = p_poly.Elements();
    const std::vector<t_vect3>& P = Q.Elements();
    const float L = Q.longueur_dev();
    const float ecartMin = (L / kCornerGapDivisor) * (L / kCornerGapDivisor);

    std::vector<int32_t> coins;
    float a = p_seuilAngle;
    bool premiereRecherche = true;
    // Ends at the latest when doubling takes the threshold past pi, which no angle between two
    // vectors exceeds. Just the two ends then remain, and p_nbPoints is at least 2. A start of 0.4
    // is tried as 0.4, 0.8, 1.6 and 3.2.
    while (true) {
        if (!premiereRecherche) {
            // Too many corners: raise the threshold. A threshold that doubling cannot raise
            // starts again from a small positive angle.
            a = a > 0.0f ? a * 2.0f : 0.01f;
        }
        premiereRecherche = false;
        coins.clear();
        coins.push_back(0);
        for (int32_t i = 1; i <= n - 2; ++i) {
            if (!(std::fabs(Q.AngleAuPoint(i, false, true)) > a))
                continue;
            // The bend is measured again over the neighbouring segments, to tell a lasting turn
            // from a jog. A single segment turning by 1.0 rad and straight back averages (1.0 + 0)
            // / 2 = 0.5 at its start and fails a threshold of 0.6, while a lasting turn between
            // straight sides keeps its 1.0.
            const t_vect3 inAvant =
                i == 1 ? point3d_sub(P[1], P[0]) : point3d_sub(P[size_t(i - 1)], P[size_t(i - 2)]);
            const float a1 = point3d_angle_between(inAvant, point3d_sub(P[size_t(i + 1)], P[size_t(i)]));
            const int32_t j = i < n - 2 ? i + 1 : i;
            const float a2 = point3d_angle_between(point3d_sub(P[size_t(i)], P[size_t(i - 1)]),
                                                   point3d_sub(P[size_t(j + 1)], P[size_t(j)]));
            if (!((a1 + a2) / 2.0f > a))
                continue;
            // The gap is measured to the nearby end for the first and last inner vertices,
            // elsewhere to the corner accepted last, so bunched points do not use up the wanted
            // count.
            const t_vect3 ref = i == 1 ? P[0] : (i == n - 2 ? P[size_t(n - 1)] : P[size_t(coins.back())]);
            if (vect3_distance_sq(P[size_t(j)], ref) > ecartMin)
                coins.push_back(i);
        }
        coins.push_back(n - 1);
        if (int32_t(coins.size()) <= p_nbPoints)
            break;
    }

    auto edit = p_poly.Edit();
    std::vector<t_vect3>& dst = *edit;
    dst.clear();
    int32_t R = p_nbPoints - int32_t(coins.size());
    float F = L;
    for (size_t k = 0; k + 1 < coins.size(); ++k) {
        const int32_t c0 = coins[k];
        const int32_t c1 = coins[k + 1];
        const float l = Q.longueur_dev_entre(c0, c1);
        // A span gets its share of the points left according to its share of the length left, and
        // the last span takes the remainder, so the total is exact. With R = 6 and spans of 10, 20
        // and 30, m is 1, then 5 * 20 / 50 = 2, then 3.
        int32_t m = 0;
        if (k + 2 == coins.size())
            m = R;
        else if (F > kNegligibleLength)
            m = int32_t(std::min<int64_t>(R, Round(double(float(R) * l / F))));
        R -= m;
        F -= l;
        dst.push_back(P[size_t(c0)]);
        // The m inner points cut the span into m + 1 equal parts: 3 points on a span of 20 stand
        // at 5, 10 and 15.
        for (int32_t u = 1; u <= m; ++u) {
            int32_t indice = 0;
            dst.push_back(Q.TrouvePointAPos(float(double(u) * l / (m + 1)), c0, c1, indice, false));
        }
    }
    dst.push_back(P[size_t(n - 1)]);
}

// ---------------------------------------------------------------------------------------------
// Douglas-Peucker
// ---------------------------------------------------------------------------------------------

void DouglasPeucker3d(const t_polygone_3d& p_source, t_polygone_3d& p_dest, t_liste_indice* p_indices,
                      float p_seuilDistance, float p_seuilAngle, bool p_keepCorners, int64_t* pv_workLeft) {
    // A copy, so that the destination may be the source itself.
    const std::vector<t_vect3> P = p_source.Elements();
    const int32_t n = int32_t(P.size());
    std::vector<bool> garde(size_t(n), false);
    if (n < 3) {
        garde.assign(size_t(n), true);
    } else {
        garde.front() = true;
        garde.back() = true;
        // Corners are marked as kept but do not split the spans. Their angles come from p_source,
        // so they must be read before p_dest, possibly the same object, is edited.
        if (p_keepCorners)
            for (int32_t i = 1; i < n - 1; ++i)
                if (std::fabs(p_source.AngleAuPoint(i, false, true)) > p_seuilAngle)
                    garde[size_t(i)] = true;
        const double seuil = double(p_seuilDistance) * p_seuilDistance;
        // Each span is split independently of the others, so a stack of spans replaces the
        // recursion (long polylines would otherwise nest deeply).
        std::vector<std::pair<int32_t, int32_t>> spans{{0, n - 1}};
        while (!spans.empty()) {
            const auto [first, last] = spans.back();
            spans.pop_back();
            if (first + 1 >= last)
                continue;
            // The budget counts inner points examined, and a span too large for what is left keeps
            // its points, so running out costs thinning and not accuracy. With 100 for 82
            // vertices, the first span uses 80; split at vertex 41, its halves hold 40 and 39
            // against 20 left and stay whole.
            if (pv_workLeft != nullptr) {
                if (*pv_workLeft < last - first - 1) {
                    std::fill(garde.begin() + first + 1, garde.begin() + last, true);
                    continue;
                }
                *pv_workLeft -= last - first - 1;
            }
            const t_vect3 A = P[size_t(first)];
            const double AB[3] = {double(P[size_t(last)][0]) - A[0], double(P[size_t(last)][1]) - A[1],
                                  double(P[size_t(last)][2]) - A[2]};
            const double L2 = AB[0] * AB[0] + AB[1] * AB[1] + AB[2] * AB[2];
            double dMax = 0.0;
            int32_t kMax = -1;
            for (int32_t k = first + 1; k < last; ++k) {
                const double AP[3] = {double(P[size_t(k)][0]) - A[0], double(P[size_t(k)][1]) - A[1],
                                      double(P[size_t(k)][2]) - A[2]};
                const double t = AP[0] * AB[0] + AP[1] * AB[1] + AP[2] * AB[2];
                // Vector from the nearest point of the span's chord to P[k].
                double w = 0.0;
                // Clamping measures to the chord itself, not to its endless line: for a chord from
                // (0,0,0) to (4,0,0), the point (6,1,0) has t = 24 above L2 = 16, so w is 1 and d
                // is 5. When the span's ends coincide, t is 0 and the division by L2 is not
                // reached.
                if (t <= 0.0)
                    w = 0.0;
                else if (t > L2)
                    w = 1.0;
                else
                    w = t / L2;
                double d = 0.0;
                for (int c = 0; c < 3; ++c) {
                    const double e = AP[c] - AB[c] * w;
                    d += e * e;
                }
                if (d > dMax) {
                    dMax = d;
                    kMax = k;
                }
            }
            if (kMax < 0 || !(dMax > seuil))
                continue;
            garde[size_t(kMax)] = true;
            // The first half is pushed last and so handled first, which spends the budget from the
            // start of the polyline onward.
            spans.push_back({kMax, last});
            spans.push_back({first, kMax});
        }
    }
    auto edit = p_dest.Edit();
    std::vector<t_vect3>& dst = *edit;
    dst.clear();
    if (p_indices != nullptr)
        p_indices->vider();
    for (int32_t i = 0; i < n; ++i) {
        if (!garde[size_t(i)])
            continue;
        dst.push_back(P[size_t(i)]);
        if (p_indices != nullptr)
            p_indices->ajouter(i);
    }
}

// Builds the result in a separate polyline before taking it over. pv_workLeft is passed on
// unchanged, so several calls can draw on one budget.
void t_polygone_3d::OptimiserNombrePtsMethodeDouglasPeuckers(float p_seuilDistance, float p_seuilAngle,
                                                             bool p_keepCorners, int64_t* pv_workLeft) {
    t_polygone_3d resultat;
    DouglasPeucker3d(*this, resultat, nullptr, p_seuilDistance, p_seuilAngle, p_keepCorners, pv_workLeft);
    transfererFrom(resultat);
    invalider();
}

// ---------------------------------------------------------------------------------------------
// Cleaning
// ---------------------------------------------------------------------------------------------

void t_polygone_3d::retirer_doublons(bool p_consecutifs,
                                     const std::function<void(int32_t)>& p_retirerObjAssoc) {
    // The callback gets the index the vertex had just before its removal, so a parallel list must
    // delete its entry at once to stay in step with later indices.
    auto edit = Edit();
    const auto retirer = [&](int32_t i) {
        edit.Delete(i);
        if (p_retirerObjAssoc)
            p_retirerObjAssoc(i);
    };
    if (GetCount() >= 2) {
        if (p_consecutifs) {
            int32_t i = 0;
            while (i < GetCount() - 1) {
                // If the pair includes the last vertex, the earlier one goes, so the end stays. i
                // does not advance after a removal, because the following vertex must be compared
                // from the same place.
                if (vect3_equal_eps(Items(i), Items(i + 1)))
                    retirer(i + 1 == GetCount() - 1 ? i : i + 1);
                else
                    ++i;
            }
        } else {
            // Vertex 0 is not used as a reference, so a closing vertex is not removed for
            // repeating it. Running j downward keeps a removal from shifting vertices still to be
            // checked.
            for (int32_t i = 1; i <= GetCount() - 2; ++i) {
                const t_vect3 ref = Items(i);
                for (int32_t j = GetCount() - 1; j >= i + 1; --j)
                    if (vect3_equal_eps(Items(j), ref))
                        retirer(j);
            }
        }
    }
}

// The threshold is a squared distance: 0.01 merges vertices closer than 0.1. Each test is against
// the vertex kept so far, so a run of tiny steps is thinned rather than collapsed into one point.
void t_polygone_3d::retirer_doublons_consecutifs_seuilCarre(float p_seuilCarre) {
    auto edit = Edit();
    int32_t i = 0;
    while (i < GetCount() - 1) {
        if (vect3_distance_sq(Items(i), Items(i + 1)) < p_seuilCarre)
            edit.Delete(i + 1 == GetCount() - 1 ? i : i + 1);
        else
            ++i;
    }
}

// Removes vertices where the path turns back on itself, its bend lying within p_angleRadMin of pi:
// from about 3.04 on with 0.1. The two end vertices are not candidates.
void t_polygone_3d::retirer_pointes(float p_angleRadMin) {
    constexpr float kPi = std::numbers::pi_v<float>;
    std::vector<float> a(static_cast<size_t>(GetCount()));
    for (int32_t k = 0; k < GetCount(); ++k)
        a[size_t(k)] = std::fabs(AngleAuPoint(k, false, true));
    auto edit = Edit();
    int32_t i = 1;
    while (i < GetCount() - 1 && GetCount() > 2) {
        if (std::fabs(a[size_t(i)] - kPi) < p_angleRadMin) {
            edit.Delete(i);
            // The cached angles lose the same entry to stay aligned, and the two vertices beside
            // the gap have a new segment, so theirs are computed again.
            a.erase(a.begin() + i);
            a[size_t(i - 1)] = std::fabs(AngleAuPoint(i - 1, false, true));
            a[size_t(i)] = std::fabs(AngleAuPoint(i, false, true));
            // Steps back one vertex, since the removal may have turned it into a spike, but not
            // below 1, as vertex 0 stays.
            i = std::max(i - 1, 1);
        } else {
            ++i;
        }
    }
}

} // namespace tv
