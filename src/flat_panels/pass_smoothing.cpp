/*
 * Smooths a pass through a spline, straightens a tape into three points and thins the nodes next
 * to the ends. Each entry point wraps the polyline and its two optional density lists in a Pass,
 * whose edits keep them at the same length, so that an index means the same node in all three.
 * Smoothing samples a spline into a dense curve, projects the pass on it, thins it, repairs back
 * turns and coincident points, and last inserts curve points where the pass still turns too much.
 * Refinement comes last so that nothing thins or moves its points afterwards.
 */
#include "flat_panels/pass_smoothing.h"

#include "curves/splines.h"
#include "flat_panels/pass_smoothing_steps.h"
#include "foundation/list_ops.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "platform/contracts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace tv {

namespace {

constexpr double kHalfPi = std::numbers::pi / 2.0;

// Tape straightening: turns sharper than this are kinks.
constexpr float kTapeSharpTurn = 0.5235988f; // pi / 6
// Tape straightening: segments shorter than this part of the mean spacing are merged.
constexpr double kTapeShortSegmentPart = 0.1;
// Tape straightening: the turn given to an end of the search for the flattest middle vertex.
constexpr float kNoNeighbourTurn = 1e10f;

// Spline preparation: an end segment this many times shorter (squared: 64) than the next one is
// too short to steer the end, so the spline continues it as it stands; otherwise an eighth of it.
constexpr float kShortEndRatioSq = 64.0f;
// This scale and kEndPointFar cancel, as 0.125 * 8 = 1: a scaled direction puts the extra point as
// far beyond the end as the neighbour lies inside it.
constexpr float kEndDirectionScale = 0.125f;
constexpr float kEndPointFar = 8.0f;
// Spline preparation: the repeated end points that pin the spline, and the shortest reach of
// its extra end points.
constexpr int32_t kRepeatedEnds = 20;
constexpr float kMinEndReach = 0.001f;
constexpr float kEndReachShrink = 0.75f;

// Sampling of the spline.
constexpr float kHighPrecisionTurn = 0.012217305f; // 0.7 degree
constexpr float kPlainTurn = 0.017453292f;         // 1 degree
constexpr std::array<int32_t, 5> kHighPrecisionSamples = {51, 101, 251, 501, 1001};
constexpr std::array<int32_t, 4> kPlainSamples = {101, 251, 501, 1001};

// Thinning: points closer together than a fiftieth of the pass, on a stretch turning by less
// than kThinStraightTurn, or tiny ones (squared spacing below kThinTinySq) turning by less than
// kThinTinyTurn.
constexpr float kThinPartsOfLength = 50.0f;
// A squared spacing of 1e-4 is a distance of 0.01 in the units of the points.
constexpr float kThinTinySq = 1e-4f;
constexpr float kThinTinyTurn = 0.009f;
constexpr float kThinStraightTurn = 0.0009f;

// Angle refinement with high precision: a squared spacing below this part of the pass's length
// (at least kRefineMinSpacing) needs no more points.
constexpr float kRefineLengthParts = 5000.0f;
constexpr float kRefineMinSpacing = 1e-10f;
// Bounds the sweeps, since points inserted in one sweep can be marked for the next.
constexpr int32_t kRefineIterations = 10;

} // namespace

namespace pass_smoothing {

namespace {

// Drops the sign, as the thresholds limit the size of a turn to either side.
float turn_at(const t_polygone_2d& p_points, int32_t i) {
    return std::fabs(p_points.AngleAuPoint(i, false, true));
}

// The point of segment [A, B] nearest P (A for a segment without length).
t_vect2 nearest_on_segment(t_vect2 A, t_vect2 B, t_vect2 P) {
    // vect2_sub(A, B) is B - A, so ab leads from A to B. With A = (0, 0), B = (4, 0) and P = (1,
    // 2) the product is 4 and len2 is 16, so t = 0.25 and the result is (1, 0). The clamp turns a
    // P beyond an end into that end.
    const t_vect2 ab = vect2_sub(A, B);
    const float len2 = vect2_length_sq(ab);
    if (len2 <= 0.0f)
        return A;
    const float t = std::clamp(vect2_dot(vect2_sub(A, P), ab) / len2, 0.0f, 1.0f);
    return vect2_add_scaled(A, ab, t);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The pass and its densities
// ---------------------------------------------------------------------------------------------

Pass::Pass(t_polygone_2d& p_points, t_liste_reels* p_densiteAv, t_liste_reels* p_densiteAp)
    : f_points(p_points), f_av(p_densiteAv), f_ap(p_densiteAp) {
    // Either list may be null, but a list that is given needs one value per point; the edits below
    // rely on this and preserve it.
    TV_EXPECTS(f_av == nullptr || f_av->GetCount() == f_points.GetCount());
    TV_EXPECTS(f_ap == nullptr || f_ap->GetCount() == f_points.GetCount());
}

// An absent list reads as 0, so callers can form means without testing for it; SetDensities and
// Insert then drop the value.
float Pass::Av(int32_t i) const {
    return f_av != nullptr ? f_av->GET_valeur(i) : 0.0f;
}

float Pass::Ap(int32_t i) const {
    return f_ap != nullptr ? f_ap->GET_valeur(i) : 0.0f;
}

void Pass::SetDensities(int32_t i, float p_av, float p_ap) {
    if (f_av != nullptr)
        f_av->SET_valeur(i, p_av);
    if (f_ap != nullptr)
        f_ap->SET_valeur(i, p_ap);
}

// Points and lists change at the same index in one call; changing the points alone would shift the
// densities against their nodes.
void Pass::Insert(int32_t i, t_vect2 p_point, float p_av, float p_ap) {
    f_points.inserer(p_point, i);
    if (f_av != nullptr)
        f_av->inserer(p_av, i);
    if (f_ap != nullptr)
        f_ap->inserer(p_ap, i);
}

// j and k are indices from before the insertion: the means are worked out as arguments, before
// Insert shifts anything.
void Pass::InsertWithMeans(int32_t i, t_vect2 p_point, int32_t j, int32_t k) {
    Insert(i, p_point, (Av(j) + Av(k)) / 2.0f, (Ap(j) + Ap(k)) / 2.0f);
}

void Pass::Remove(int32_t i) {
    f_points.supprimer_element(i);
    if (f_av != nullptr)
        f_av->supprime(i);
    if (f_ap != nullptr)
        f_ap->supprime(i);
}

// i, j and k index the lists as they are on entry. The three values are copied out before the list
// is emptied, and points and lists all end with three entries.
void Pass::ReplaceByThree(t_vect2 p0, t_vect2 p1, t_vect2 p2, int32_t i, int32_t j, int32_t k) {
    const auto three = [i, j, k](t_liste_reels* p_list) {
        if (p_list == nullptr)
            return;
        const std::array<float, 3> kept = {p_list->GET_valeur(i), p_list->GET_valeur(j),
                                           p_list->GET_valeur(k)};
        p_list->vider();
        for (float v : kept)
            p_list->Ajouter(v);
    };
    three(f_av);
    three(f_ap);
    f_points.vider();
    f_points.Ajouter(p0);
    f_points.Ajouter(p1);
    f_points.Ajouter(p2);
}

// ---------------------------------------------------------------------------------------------
// Steps of the smoothing
// ---------------------------------------------------------------------------------------------

void subdivide(Pass& p_pass, float p_maxSpacing, ProjectedRange& p_range) {
    // Halves a segment until its parts fit, since i stays put after an insertion: with a limit of
    // 1, a segment of length 3 becomes two of 1.5 and then four of 0.75.
    const float limitSq = p_maxSpacing * p_maxSpacing;
    int32_t i = 0;
    // The point limit bounds the work for a very small spacing; segments not reached by then stay
    // as they are.
    while (i < p_pass.Count() - 1 && p_pass.Count() < kMaxSubdividedPoints) {
        const t_vect2 A = p_pass.Point(i);
        const t_vect2 B = p_pass.Point(i + 1);
        const t_vect2 middle = vect2_middle(A, B);
        // A middle equal to an end means float has no value left between the two, and further
        // halving would just add copies.
        if (vect2_distance_sq(A, B) <= limitSq || middle == A || middle == B) {
            ++i;
            continue;
        }
        p_pass.InsertWithMeans(i + 1, middle, i, i + 1);
        // Keeps the range on the same nodes. For a range of 1 to 3, a point put into segment 0
        // gives 2 to 4, one put into segment 1 gives 1 to 4, and one put into segment 3 changes
        // nothing.
        if (p_range.a >= i + 1) {
            ++p_range.a;
            ++p_range.b;
        } else if (i < p_range.b) {
            ++p_range.b;
        }
    }
}

// One sweep over the inner points; both ends stay. A pass of length 10 has part = 0.2 and t =
// 0.04, so a point with a neighbour 0.2 or more away is kept whatever its turn.
void thin(Pass& p_pass) {
    if (p_pass.Count() < 2)
        return;
    const float part = p_pass.Points().longueur_dev() / kThinPartsOfLength;
    const float t = part * part;
    int32_t i = 1;
    bool s1Known = false;
    float s1 = 0.0f;
    while (i < p_pass.Count() - 1) {
        if (!s1Known)
            s1 = vect2_distance_sq(p_pass.Point(i - 1), p_pass.Point(i));
        const float s2 = vect2_distance_sq(p_pass.Point(i), p_pass.Point(i + 1));
        bool remove = false;
        if (s1 < t && s2 < t) {
            const float alpha = turn_at(p_pass.Points(), i);
            // In that pass of length 10, a point turning by 0.005 goes when both spacings are
            // 0.005, since they are tiny and the turn is below kThinTinyTurn. With spacings of
            // 0.05 it stays, because there the turn has to be below kThinStraightTurn.
            if (s1 >= kThinTinySq || s2 >= kThinTinySq || alpha >= kThinTinyTurn)
                remove = alpha < kThinStraightTurn;
            else
                remove = true;
        }
        if (remove) {
            // i stays, as the next point moves into it. Its spacing to the point before has
            // changed and is measured again, so a run of close points is not removed whole: the
            // gap widens until it reaches the limit.
            p_pass.Remove(i);
            s1Known = false;
        } else {
            s1 = s2;
            s1Known = true;
            ++i;
        }
    }
}

// Looks at the first and last inner points, each from its own end inwards; the ends stay. With
// four points the second call reads the point that the first may have moved.
void fix_end_back_turns(Pass& p_pass) {
    const int32_t n = p_pass.Count();
    if (n < 4)
        return;
    // Moves the point between its two neighbours when the pass turns back at it.
    const auto fix = [&p_pass](int32_t end, int32_t moved, int32_t next) {
        const t_vect2 P0 = p_pass.Point(end);
        const t_vect2 P1 = p_pass.Point(moved);
        const t_vect2 P2 = p_pass.Point(next);
        // A negative product is a turn of more than 90 degrees. P0 = (0, 0), P1 = (2, 0), P2 = (1,
        // 0) gives 2 * -1 = -2, and if both segments are long enough P1 moves to (1, 0), the
        // nearest point between P0 and P2.
        if (vect2_dot(vect2_sub(P0, P1), vect2_sub(P1, P2)) >= 0.0f)
            return;
        if (vect2_distance_sq(P0, P1) <= kBackTurnMinSq || vect2_distance_sq(P2, P1) <= kBackTurnMinSq)
            p_pass.SetPoint(moved, vect2_middle(P0, P2));
        else
            p_pass.SetPoint(moved, nearest_on_segment(P0, P2, P1));
    };
    fix(0, 1, 2);
    fix(n - 1, n - 2, n - 3);
}

// Lays the points down again one by one. Each round adds exactly one point, appended or inserted,
// so laid holds i + 1 points when round i starts and n at the end, which is what allows the copy
// back by index.
void fix_back_turns(Pass& p_pass) {
    const int32_t n = p_pass.Count();
    if (n < 3)
        return;
    t_polygone_2d laid;
    laid.Ajouter(p_pass.Point(0));
    laid.Ajouter(p_pass.Point(1));
    bool replaced = false;
    for (int32_t i = 1; i <= n - 2; ++i) {
        const t_vect2 A = laid.Items(i - 1);
        const t_vect2 B = laid.Items(i);
        const t_vect2 C = p_pass.Point(i + 1);
        if (vect2_dot(vect2_sub(A, B), vect2_sub(B, C)) < 0.0f && vect2_distance_sq(A, B) > kBackTurnMinSq &&
            vect2_distance_sq(C, B) > kBackTurnMinSq) {
            // C itself is not laid: its nearest point on the closest laid segment goes between the
            // ends of that segment, so the laid line keeps its path.
            const int32_t j = laid.trouveIndiceDepSegmentPlusProche(C);
            laid.inserer(nearest_on_segment(laid.Items(j), laid.Items(j + 1), C), j + 1);
            replaced = true;
        } else {
            laid.Ajouter(C);
        }
    }
    if (!replaced)
        return;
    for (int32_t i = 0; i < n; ++i)
        p_pass.SetPoint(i, laid.Items(i));
}

// Works in place from the start, so a point is judged against a previous one that may have just
// moved. The back-turn repairs before it can put a point on top of a neighbour, and this draws the
// two apart again.
void spread_coincident(Pass& p_pass) {
    for (int32_t i = 1; i < p_pass.Count() - 1; ++i) {
        const t_vect2 A = p_pass.Point(i - 1);
        const t_vect2 B = p_pass.Point(i);
        const t_vect2 C = p_pass.Point(i + 1);
        if (vect2_distance_sq(A, B) < kCoincidentSq || vect2_distance_sq(B, C) < kCoincidentSq)
            p_pass.SetPoint(i, vect2_middle(A, C));
    }
}

namespace {

// A single sweep: points inserted here are not examined again.
void refine_plain(Pass& p_pass, const t_polygone_2d& Q, float p_threshold) {
    int32_t i = 1;
    while (i < p_pass.Count() - 1) {
        if (turn_at(p_pass.Points(), i) <= p_threshold) {
            ++i;
            continue;
        }
        // Both curve points are worked out before either goes in, because an insertion shifts the
        // indices.
        const t_vect2 before =
            CoordPointLePlusProcheProjete(Q, vect2_middle(p_pass.Point(i - 1), p_pass.Point(i)));
        const t_vect2 after =
            CoordPointLePlusProcheProjete(Q, vect2_middle(p_pass.Point(i), p_pass.Point(i + 1)));
        p_pass.InsertWithMeans(i, before, i - 1, i);
        // After the first insertion the sharp point is at i + 1 and its old next at i + 2, so the
        // second point goes in at i + 2 with the means of those two. Adding 3 then lands on the
        // old next point.
        p_pass.InsertWithMeans(i + 2, after, i + 1, i + 2);
        i += 3;
    }
}

// The high-precision refinement, with the turn and the mark of every point kept beside it.
class HighPrecisionRefinement {
public:
    HighPrecisionRefinement(Pass& p_pass, const t_polygone_2d& p_curve, float p_threshold)
        : f_pass(p_pass), f_curve(p_curve), f_threshold(p_threshold) {
        // A length of 5 gives 0.001, which is compared with squared distances, so points up to
        // about 0.032 apart count as close.
        const float part = p_pass.Points().longueur_dev() / kRefineLengthParts;
        f_closeSq = std::max(part, kRefineMinSpacing);
        const int32_t n = p_pass.Count();
        f_turn.assign(size_t(n), 0.0f);
        f_bad.assign(size_t(n), false);
        for (int32_t i = 1; i < n - 1; ++i) {
            f_turn[size_t(i)] = turn_at(p_pass.Points(), i);
            f_bad[size_t(i)] = f_turn[size_t(i)] > f_threshold;
        }
    }

    // Sweeps over the marked points until no mark is left, a sweep inserts nothing or the limit is
    // reached. Points marked on insertion wait for the next sweep.
    void Run() {
        bool inserted = true;
        for (int32_t iteration = 0; iteration < kRefineIterations && inserted && AnyBad(); ++iteration) {
            inserted = false;
            int32_t N = 1;
            while (N < f_pass.Count() - 1) {
                if (!f_bad[size_t(N)]) {
                    ++N;
                    continue;
                }
                // Visit has to stand first: after the or it would be skipped once inserted is
                // true, N would stop moving and the loop would not end.
                inserted = Visit(N) || inserted;
            }
        }
    }

private:
    bool AnyBad() const { return std::find(f_bad.begin(), f_bad.end(), true) != f_bad.end(); }

    float TurnAt(int32_t i) const {
        return i > 0 && i < f_pass.Count() - 1 ? turn_at(f_pass.Points(), i) : 0.0f;
    }

    // The turn is taken after the insertion, when the point has both its neighbours.
    // p_neighboursSq is the squared length of the segment being split; if that was already short,
    // the new point gets no mark.
    void InsertPoint(int32_t i, t_vect2 p_point, float p_av, float p_ap, float p_neighboursSq) {
        f_pass.Insert(i, p_point, p_av, p_ap);
        const float turn = TurnAt(i);
        f_turn.insert(f_turn.begin() + i, turn);
        f_bad.insert(f_bad.begin() + i, !(turn <= f_threshold || p_neighboursSq <= f_closeSq));
    }

    // Refreshes the turn of a neighbour of a new point and clears its mark when it now turns
    // little or lies close to the new point.
    void Refresh(int32_t i, t_vect2 p_newPoint) {
        if (i <= 0 || i >= f_pass.Count() - 1)
            return;
        f_turn[size_t(i)] = TurnAt(i);
        if (f_turn[size_t(i)] <= f_threshold || vect2_distance_sq(f_pass.Point(i), p_newPoint) <= f_closeSq)
            f_bad[size_t(i)] = false;
    }

    // Visits the bad point N: inserts the curve points before and after it where they lower
    // its turn without sharpening the neighbours'. Moves N past it; true when a point went in.
    bool Visit(int32_t& N) {
        // The old neighbours and their means are read now, as the insertions below shift the
        // indices.
        const int32_t n = f_pass.Count();
        const t_vect2 B = f_pass.Point(N);
        const t_vect2 A0 = f_pass.Point(N - 1);
        const t_vect2 A1 = f_pass.Point(N + 1);
        // Without a second neighbour on a side, the first one is an end of the pass and has no
        // turn to protect.
        const bool hasBefore2 = N >= 2;
        const bool hasAfter2 = N + 2 <= n - 1;
        const t_vect2 Am2 = hasBefore2 ? f_pass.Point(N - 2) : t_vect2{};
        const t_vect2 A2 = hasAfter2 ? f_pass.Point(N + 2) : t_vect2{};
        const t_vect2 X0 = CoordPointLePlusProcheProjete(f_curve, vect2_middle(A0, B));
        const t_vect2 X1 = CoordPointLePlusProcheProjete(f_curve, vect2_middle(B, A1));
        const float X0av = (f_pass.Av(N - 1) + f_pass.Av(N)) / 2.0f;
        const float X0ap = (f_pass.Ap(N - 1) + f_pass.Ap(N)) / 2.0f;
        const float X1av = (f_pass.Av(N) + f_pass.Av(N + 1)) / 2.0f;
        const float X1ap = (f_pass.Ap(N) + f_pass.Ap(N + 1)) / 2.0f;
        const float turnBefore = f_turn[size_t(N)];
        bool inserted = false;

        // The turn B would have with X0 in front of it. X0 goes in when this is less than the
        // present turn and the turn at A0 falls as well.
        const float beta = std::fabs(vect2_angle(vect2_sub(X0, B), vect2_sub(B, A1)));
        const bool beforeOk =
            !hasBefore2 ||
            f_turn[size_t(N - 1)] > std::fabs(vect2_angle(vect2_sub(Am2, A0), vect2_sub(A0, X0)));
        if (f_turn[size_t(N)] > beta && beforeOk) {
            InsertPoint(N, X0, X0av, X0ap, vect2_distance_sq(A0, B));
            if (N - 1 > 1)
                Refresh(N - 1, X0);
            // B has moved up by one and N follows it, so f_turn[N] and f_bad[N] are B's again.
            ++N;
            inserted = true;
        }

        // Measured from A0 even when X0 has just gone in, and compared with the turn B had on
        // entry, which f_turn[N] still holds.
        const float betaAfter = std::fabs(vect2_angle(vect2_sub(A0, B), vect2_sub(B, X1)));
        const bool afterOk = !hasAfter2 || f_turn[size_t(N + 1)] >
                                               std::fabs(vect2_angle(vect2_sub(X1, A1), vect2_sub(A1, A2)));
        bool insertedAfter = false;
        if (f_turn[size_t(N)] > betaAfter && afterOk) {
            InsertPoint(N + 1, X1, X1av, X1ap, vect2_distance_sq(B, A1));
            Refresh(N + 2, X1);
            inserted = true;
            insertedAfter = true;
        }

        // The turn with the new points in place. The mark goes when the turn is small enough, when
        // it has not fallen, or when B's neighbours are close together; otherwise B is visited
        // again in the next sweep.
        const float turnNow = TurnAt(N);
        f_turn[size_t(N)] = turnNow;
        if (turnNow <= f_threshold || turnNow >= turnBefore)
            f_bad[size_t(N)] = false;
        else if (vect2_distance_sq(f_pass.Point(N - 1), f_pass.Point(N + 1)) <= f_closeSq)
            f_bad[size_t(N)] = false;
        // Steps over X1 too when it went in. N grows by at least one in each visit, so a sweep
        // comes to its end.
        N += insertedAfter ? 2 : 1;
        return inserted;
    }

    Pass& f_pass;
    const t_polygone_2d& f_curve;
    float f_threshold;
    float f_closeSq = 0.0f;
    // f_turn and f_bad hold one entry per point at the index it has in the pass, and InsertPoint
    // extends them together with it.
    std::vector<float> f_turn;
    std::vector<bool> f_bad;
};

} // namespace

void refine_angles(Pass& p_pass, const t_polygone_2d& p_curve, float p_threshold, bool p_highPrecision,
                   float p_largestSampleTurn) {
    if (!p_highPrecision) {
        refine_plain(p_pass, p_curve, p_threshold);
        return;
    }
    // The threshold is raised to the sharpest turn of the sampled curve, since the pass is refined
    // with points of that curve and should not be held to less.
    HighPrecisionRefinement refinement(p_pass, p_curve, std::max(p_threshold, p_largestSampleTurn));
    refinement.Run();
}

namespace {

// The copy of the pass the spline is filled with: each end repeated 21 times behind an extra
// point that gives the spline its end direction, drawn in while the copy is not single-valued.
t_polygone_2d spline_support(const t_polygone_2d& P) {
    // Needs at least three points, as each end looks two points inwards; LisserPasse calls it with
    // five or more.
    const int32_t n = P.GetCount();
    const auto end_direction = [](t_vect2 p_end, t_vect2 p_next, t_vect2 p_after) {
        // Points from the neighbour out past the end: P0 = (0, 0) and P1 = (1, 0) give (-1, 0),
        // scaled to (-0.125, 0), and eight times that puts the extra point at (-1, 0).
        const t_vect2 v = vect2_sub(p_next, p_end);
        if (vect2_distance_sq(p_next, p_after) < vect2_distance_sq(p_end, p_next) / kShortEndRatioSq)
            return v;
        return vect2_scale(v, kEndDirectionScale);
    };
    const t_vect2 P0 = P.Items(0);
    const t_vect2 L1 = P.Items(n - 1);
    const t_vect2 v = end_direction(P0, P.Items(1), P.Items(2));
    const t_vect2 w = end_direction(L1, P.Items(n - 2), P.Items(n - 3));
    // The reach down to which an extra point may be drawn in. The minimum keeps it above zero, so
    // the loop below ends.
    const float m0 = std::max(vect2_distance(P.Items(1), P.Items(2)), kMinEndReach);
    const float m1 = std::max(vect2_distance(P.Items(n - 2), P.Items(n - 3)), kMinEndReach);

    t_polygone_2d S;
    {
        // A pass of 5 points gives 1 + 21 + 3 + 21 + 1 = 47. The block lets go of the edit before
        // S is read again.
        auto edit = S.Edit();
        edit->push_back(vect2_add_scaled(P0, v, kEndPointFar));
        edit->insert(edit->end(), size_t(kRepeatedEnds) + 1, P0);
        edit->insert(edit->end(), P.Elements().begin() + 1, P.Elements().end() - 1);
        edit->insert(edit->end(), size_t(kRepeatedEnds) + 1, L1);
        edit->push_back(vect2_add_scaled(L1, w, kEndPointFar));
    }
    t_vect2 u0 = vect2_sub(P0, S.premier());
    float l0 = vect2_normalize(u0);
    t_vect2 u1 = vect2_sub(L1, S.dernier());
    float l1 = vect2_normalize(u1);
    // Each round cuts a quarter off a reach still above its limit, so the loop ends even if S does
    // not become single-valued. With l0 = 1 and m0 = 0.5 the reach goes to 0.75, 0.5625 and
    // 0.4219, then stops.
    while (!S.QuickTestPolyBijectif() && !(m0 >= l0 && m1 >= l1)) {
        if (l0 > m0) {
            l0 *= kEndReachShrink;
            S.set_element(0, vect2_add_scaled(P0, u0, l0));
        }
        if (l1 > m1) {
            l1 *= kEndReachShrink;
            S.set_element(S.GetCount() - 1, vect2_add_scaled(L1, u1, l1));
        }
    }
    return S;
}

// Moves the points strictly between the end and the range towards their projection on Q, the
// more the further they lie from the end.
void blend_end(Pass& p_pass, const t_polygone_2d& Q, int32_t p_end, int32_t p_rangeEnd) {
    const t_vect2 E = p_pass.Point(p_end);
    t_vect2 u = vect2_sub(E, p_pass.Point(p_rangeEnd));
    const float L = vect2_normalize(u);
    // Also keeps the division by L below away from zero.
    if (L <= kBlendMinLength)
        return;
    // Ordering the indices makes this work from either end of the pass. When the range starts
    // right next to the end, the loop has no rounds.
    const int32_t first = std::min(p_end, p_rangeEnd) + 1;
    const int32_t last = std::max(p_end, p_rangeEnd) - 1;
    for (int32_t j = first; j <= last; ++j) {
        const t_vect2 Pj = p_pass.Point(j);
        const t_vect2 R = CoordPointLePlusProcheProjete(Q, Pj);
        // The weight grows along u from 0 at the end over sin(pi / 4) = 0.707 halfway to 1 at the
        // range, so the pass leaves its end gradually and joins the projected part.
        const double weight = std::sin(kHalfPi * double(vect2_dot(vect2_sub(E, Pj), u)) / double(L));
        p_pass.SetPoint(j, vect2_add_scaled(Pj, vect2_sub(Pj, R), float(weight)));
    }
}

} // namespace

} // namespace pass_smoothing

using pass_smoothing::Pass;

// ---------------------------------------------------------------------------------------------
// Tape straightening
// ---------------------------------------------------------------------------------------------

void CorrectionSpecialeYarnTapes(t_polygone_2d& P, t_liste_reels* Dv, t_liste_reels* Dp,
                                 const t_polygone_2d& C) {
    Pass pass(P, Dv, Dp);
    if (pass.Count() >= 3) {
        const int32_t n0 = pass.Count();
        // Taken before any point goes: ends 10 apart with 11 points have a mean spacing of 1, so
        // segments under 0.1 count as short.
        const double s = double(vect2_distance(P.premier(), P.dernier())) / (n0 - 1) * kTapeShortSegmentPart;
        const float shortSq = float(s * s);

        int32_t inside = 0;
        for (const t_vect2& p : P.Elements())
            if (C.est_interieur(p))
                ++inside;
        // With fewer than two points inside C nothing is cut, as what remained would not make a
        // line. Going from the back keeps the indices still to be visited valid.
        if (inside >= 2)
            for (int32_t i = pass.Count() - 1; i >= 0; --i)
                if (!C.est_interieur(pass.Point(i)))
                    pass.Remove(i);

        // Signed turns, 0 at both ends, kept beside the pass so that a removal costs at most two
        // new angles.
        std::vector<float> a(size_t(pass.Count()), 0.0f);
        const auto angle_at = [&P](int32_t i) { return P.AngleAuPoint(i, false, false); };
        for (int32_t i = 1; i < pass.Count() - 1; ++i)
            a[size_t(i)] = angle_at(i);
        // Taking out i changes the turn of the point before it and of the point that moves into i.
        const auto remove_with_angles = [&](int32_t i) {
            pass.Remove(i);
            a.erase(a.begin() + i);
            if (i - 1 >= 1)
                a[size_t(i - 1)] = angle_at(i - 1);
            if (i < pass.Count() - 1)
                a[size_t(i)] = angle_at(i);
        };

        // Removes the kinks. A removal changes the turn of the point before, so the sweep steps
        // back to test it again, though not as far as the end at 0.
        int32_t i = 1;
        while (i < pass.Count() - 1) {
            if (std::fabs(a[size_t(i)]) <= kTapeSharpTurn) {
                ++i;
                continue;
            }
            remove_with_angles(i);
            if (i >= 2)
                --i;
        }
        // Removes points that turn against both neighbours, such as -0.2 between 0.1 and 0.1. The
        // bounds leave out the first and last inner points, whose outer neighbours have no turn.
        i = 2;
        while (i < pass.Count() - 2) {
            if (a[size_t(i)] * a[size_t(i - 1)] >= 0.0f || a[size_t(i)] * a[size_t(i + 1)] >= 0.0f) {
                ++i;
                continue;
            }
            remove_with_angles(i);
            if (i >= 3)
                --i;
        }
        // Merges short segments. Next to an end the inner point goes and the end keeps its place;
        // elsewhere the two points become their middle, and i stays so that the merged point is
        // tested against the next one. The angles in a are not kept up from here, as nothing below
        // reads them.
        i = 0;
        while (i < pass.Count() - 1) {
            const int32_t n = pass.Count();
            if (vect2_distance_sq(pass.Point(i), pass.Point(i + 1)) >= shortSq || n < 3) {
                ++i;
            } else if (i == 0) {
                pass.Remove(1);
            } else if (i == n - 2) {
                pass.Remove(n - 2);
            } else {
                pass.SetPoint(i, vect2_middle(pass.Point(i), pass.Point(i + 1)));
                pass.SetDensities(i, (pass.Av(i) + pass.Av(i + 1)) / 2.0f,
                                  (pass.Ap(i) + pass.Ap(i + 1)) / 2.0f);
                pass.Remove(i + 1);
            }
        }
    }

    const int32_t n = pass.Count();
    if (n < 3)
        return;
    // Starts at the node nearest position 0.5 and moves at most one node, to a neighbour that
    // turns less than both this node and the other neighbour: turns of 0.05, 0.2 and 0.1 move it
    // back by one. The huge turn given to an end keeps it from being chosen.
    int32_t k = P.trouveIndicePointPlusProche(P.PointaPos(0.5f, true));
    if (k >= 1 && k < n - 1) {
        const auto turn = [&P](int32_t i) { return std::fabs(P.AngleAuPoint(i, true, true)); };
        const float c = turn(k);
        const float p = k < 2 ? kNoNeighbourTurn : turn(k - 1);
        const float q = k >= n - 2 ? kNoNeighbourTurn : turn(k + 1);
        if (p < c && p < q)
            --k;
        else if (q < c && q < p)
            ++k;
    }
    if (k < 1 || k >= n - 1)
        return;
    // Everything is taken while P is whole, since ReplaceByThree empties it. The new ends are set
    // off from M along one tangent by the distances of the old ends, so the three points lie on a
    // line.
    const t_vect2 M = P.Items(k);
    const t_vect2 T = P.GetTangenteLocale(k, false, false);
    const float d1 = vect2_distance(P.premier(), M);
    const float d2 = vect2_distance(P.dernier(), M);
    pass.ReplaceByThree(vect2_add_scaled(M, T, -d1), M, vect2_add_scaled(M, T, d2), 0, k, n - 1);
}

// ---------------------------------------------------------------------------------------------
// Smoothing
// ---------------------------------------------------------------------------------------------

void LisserPasse(t_polygone_2d& P, t_liste_reels* Dv, t_liste_reels* Dp, float p_raideur,
                 bool p_hautePrecision, float p_maxSpacing) {
    Pass pass(P, Dv, Dp);
    const int32_t n = pass.Count();
    // Without stiffness the spline through the repeated ends cannot be solved and would pull the
    // pass onto its chord.
    if (n < 5 || !P.estBijectif() || p_raideur <= 0.0f)
        return;
    // The inner points, which are the ones projected outright. subdivide shifts the range so that
    // it still spans the same nodes.
    pass_smoothing::ProjectedRange range{1, n - 2};

    t_polygone_2d Q;
    float threshold = kPlainTurn;
    float largestTurn = 0.0f;
    {
        T_Spolaire spline;
        spline.RemplirAvec(pass_smoothing::spline_support(P));
        spline.SetRhoSpline(p_raideur);
        const auto spacing_ok = [&Q, p_maxSpacing] {
            return p_maxSpacing <= 0.0f || Q.DistPointsMax() < p_maxSpacing;
        };
        // Sample counts go from coarse to fine until the curve passes the tests; if none does, the
        // curve of 1001 samples is used. The plain branch tests the spacing alone and leaves
        // largestTurn at 0.
        if (p_hautePrecision) {
            threshold = kHighPrecisionTurn;
            for (int32_t samples : kHighPrecisionSamples) {
                spline.FillPolyCourbe(samples, Q);
                largestTurn = std::fabs(Q.AngleAuPointMax(false));
                if (largestTurn <= threshold && spacing_ok())
                    break;
            }
        } else {
            for (int32_t samples : kPlainSamples) {
                spline.FillPolyCourbe(samples, Q);
                if (spacing_ok())
                    break;
            }
        }
    }

    // Q is finished and was built from a copy, so changing P from here on does not affect it.
    if (p_maxSpacing > 0.0f)
        pass_smoothing::subdivide(pass, p_maxSpacing, range);
    // Points that subdivision put between an end and the range are blended, while the range itself
    // is projected. The weights at the start use the range's first point before its projection,
    // and those at the other end use its last point after it.
    pass_smoothing::blend_end(pass, Q, 0, range.a);
    for (int32_t j = range.a; j <= range.b; ++j)
        pass.SetPoint(j, CoordPointLePlusProcheProjete(Q, pass.Point(j)));
    pass_smoothing::blend_end(pass, Q, pass.Count() - 1, range.b);
    // Projection can crowd points together or make the pass turn back, so thinning and the repairs
    // follow it.
    pass_smoothing::thin(pass);
    pass_smoothing::fix_end_back_turns(pass);
    pass_smoothing::fix_back_turns(pass);
    pass_smoothing::spread_coincident(pass);
    pass_smoothing::refine_angles(pass, Q, threshold, p_hautePrecision, largestTurn);
}

// ---------------------------------------------------------------------------------------------
// End spacing
// ---------------------------------------------------------------------------------------------

void EspacerNoeudsExtremites(t_polygone_2d& P, t_liste_reels* Dv, t_liste_reels* Dp, float p_maxSpacing,
                             float p_facteur) {
    Pass pass(P, Dv, Dp);
    if (pass.Count() < 5)
        return;
    // A length of 10 and a factor of 0.1 give d = 1, which a p_maxSpacing of 0.5 lowers to 0.5; a
    // p_maxSpacing of zero or less sets no cap.
    float d = P.longueur_dev() * p_facteur;
    if (p_maxSpacing > 0.0f && p_maxSpacing < d)
        d = p_maxSpacing;
    const float dSq = d * d;
    // The end stays and its neighbour goes, until the gap is at least d or three nodes are left.
    // The start is done first, so the nodes it takes are no longer there for the other end.
    while (pass.Count() > 3 && vect2_distance_sq(pass.Point(0), pass.Point(1)) < dSq)
        pass.Remove(1);
    while (pass.Count() > 3 &&
           vect2_distance_sq(pass.Point(pass.Count() - 1), pass.Point(pass.Count() - 2)) < dSq)
        pass.Remove(pass.Count() - 2);
}

} // namespace tv
