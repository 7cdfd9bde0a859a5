#include "curves/polygone_2d_close_points.h"

#include "foundation/remaining_indices.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace tv {

namespace {

// The stops a walk takes one by one before it looks in the tree.
constexpr int32_t kStepsBeforeTree = 4;

bool far_from(t_vect2 p, t_vect2 r) {
    return vect2_distance_sq(p, r) >= kCoincidentDistanceSq;
}

bool finite_point(t_vect2 p) {
    return std::isfinite(p[0]) && std::isfinite(p[1]);
}

// The points of a closed polygon as points leave it, and the next and previous non-coincident
// points of AngleAuPoint (ends skipped, closed) found without stepping over the coincident ones
// one at a time. A tree over the points keeps, for every run of them, how many remain and the box
// round the remaining ones that are numbers; a run whose box lies within the coincidence distance
// of the point walked from is passed at once. The distance to the box's farthest corner, computed
// as the distance to a point is, is at least that of any point inside (each step of that
// computation keeps order), so the decisions are those of the walk point by point.
class CoincidentWalks {
public:
    explicit CoincidentWalks(const std::vector<t_vect2>& p_points);

    int32_t Count() const { return f_count[1]; }
    int32_t First() const { return f_remaining.First(); }
    int32_t Last() const { return f_remaining.Last(); }
    int32_t Next(int32_t p) const { return f_remaining.Next(p); }
    t_vect2 Point(int32_t p) const { return f_points[size_t(p)]; }
    void Remove(int32_t p);
    // AngleAuPoint(position of p, true, true) on the remaining points.
    float Turn(int32_t p);
    std::vector<t_vect2> Remaining() const;

private:
    struct Box {
        float minX = 0;
        float minY = 0;
        float maxX = 0;
        float maxY = 0;
        bool any = false;
    };

    int32_t Position(int32_t p) const;
    int32_t AtPosition(int32_t k) const;
    int32_t Stop(int32_t p, bool p_forward) const;
    int32_t Walk(int32_t p, bool p_forward) const;
    bool Passes(size_t node, t_vect2 r) const;
    int32_t Far(size_t node, int32_t nlo, int32_t nhi, int32_t lo, int32_t hi, t_vect2 r, bool p_first) const;
    void Update(size_t node);

    std::vector<t_vect2> f_points;
    RemainingIndices f_remaining;
    // Leaves from f_leaves on; node k has the children 2k and 2k + 1.
    size_t f_leaves = 1;
    std::vector<int32_t> f_count;
    std::vector<Box> f_box;
    // The last two turns given, by point; dropped at every removal.
    std::array<std::pair<int32_t, float>, 2> f_turns{{{-1, 0.0f}, {-1, 0.0f}}};
    size_t f_nextTurn = 0;
};

size_t leaves_for(size_t p_points) {
    size_t leaves = 1;
    while (leaves < p_points)
        leaves *= 2;
    return leaves;
}

CoincidentWalks::CoincidentWalks(const std::vector<t_vect2>& p_points)
    : f_points(p_points), f_remaining(p_points.size()), f_leaves(leaves_for(p_points.size())),
      f_count(2 * f_leaves, 0), f_box(2 * f_leaves) {
    for (size_t i = 0; i < f_points.size(); ++i) {
        const t_vect2 p = f_points[i];
        f_count[f_leaves + i] = 1;
        // A point that is no number coincides with every point for the walk: it never stops it.
        if (!std::isnan(p[0]) && !std::isnan(p[1]))
            f_box[f_leaves + i] = {p[0], p[1], p[0], p[1], true};
    }
    for (size_t node = f_leaves - 1; node >= 1; --node)
        Update(node);
}

void CoincidentWalks::Update(size_t node) {
    f_count[node] = f_count[2 * node] + f_count[2 * node + 1];
    const Box& a = f_box[2 * node];
    const Box& b = f_box[2 * node + 1];
    if (!a.any || !b.any) {
        f_box[node] = a.any ? a : b;
        return;
    }
    f_box[node] = {std::min(a.minX, b.minX), std::min(a.minY, b.minY), std::max(a.maxX, b.maxX),
                   std::max(a.maxY, b.maxY), true};
}

void CoincidentWalks::Remove(int32_t p) {
    f_turns = {{{-1, 0.0f}, {-1, 0.0f}}};
    f_remaining.Remove(p);
    size_t node = f_leaves + size_t(p);
    f_count[node] = 0;
    f_box[node] = Box{};
    for (node /= 2; node >= 1; node /= 2)
        Update(node);
}

int32_t CoincidentWalks::Position(int32_t p) const {
    int32_t before = 0;
    for (size_t node = f_leaves + size_t(p); node > 1; node /= 2)
        if (node % 2 == 1)
            before += f_count[node - 1];
    return before;
}

int32_t CoincidentWalks::AtPosition(int32_t k) const {
    size_t node = 1;
    while (node < f_leaves) {
        if (f_count[2 * node] > k) {
            node = 2 * node;
        } else {
            k -= f_count[2 * node];
            node = 2 * node + 1;
        }
    }
    return int32_t(node - f_leaves);
}

// Whether every remaining point under the node coincides with r for the walk.
bool CoincidentWalks::Passes(size_t node, t_vect2 r) const {
    const Box& b = f_box[node];
    if (!b.any)
        return true;
    if (b.minX == b.maxX && b.minY == b.maxY)
        return !far_from({b.minX, b.minY}, r);
    // Beside a point at infinity the differences stop keeping order.
    if (!finite_point(r))
        return false;
    const float x = std::fabs(b.minX - r[0]) > std::fabs(b.maxX - r[0]) ? b.minX : b.maxX;
    const float y = std::fabs(b.minY - r[1]) > std::fabs(b.maxY - r[1]) ? b.minY : b.maxY;
    return !far_from({x, y}, r);
}

// The first (p_first) or last remaining point of [lo, hi] under the node, which covers
// [nlo, nhi], that does not coincide with r; -1 for none. At a leaf Passes is the walk's own test.
int32_t CoincidentWalks::Far(size_t node, int32_t nlo, int32_t nhi, int32_t lo, int32_t hi, t_vect2 r,
                             bool p_first) const {
    if (nhi < lo || nlo > hi || f_count[node] == 0 || Passes(node, r))
        return -1;
    if (nlo == nhi)
        return nlo;
    const int32_t mid = nlo + (nhi - nlo) / 2;
    const auto child = [&](bool p_left) {
        return p_left ? Far(2 * node, nlo, mid, lo, hi, r, p_first)
                      : Far(2 * node + 1, mid + 1, nhi, lo, hi, r, p_first);
    };
    const int32_t near = child(p_first);
    return near >= 0 ? near : child(!p_first);
}

// The next (previous) stop from p: the points but the last, round and round, as IndiceSuivant and
// IndicePrecedent step with the ends skipped on the closed polygon.
int32_t CoincidentWalks::Stop(int32_t p, bool p_forward) const {
    const RemainingIndices& r = f_remaining;
    if (p_forward)
        return p != r.Last() && r.Next(p) != r.Last() ? r.Next(p) : r.First();
    return p != r.First() ? r.Previous(p) : r.Previous(r.Last());
}

int32_t CoincidentWalks::Walk(int32_t p, bool p_forward) const {
    const int32_t n = Count();
    const t_vect2 r = f_points[size_t(p)];
    if (n <= kStepsBeforeTree + 1) {
        // Few enough points to take the steps themselves, where a step may stay put.
        int32_t courant = Position(p);
        for (int32_t pas = 1;; ++pas) {
            const int32_t j = p_forward ? (courant < n - 2 ? courant + 1 : 0)
                                        : (courant > 0 ? courant - 1 : std::max(n - 2, 0));
            if (far_from(f_points[size_t(AtPosition(j))], r) || j == courant || pas >= n)
                return AtPosition(j);
            courant = j;
        }
    }
    // Most walks stop at once: the first few stops are taken from the list itself.
    int32_t courant = p;
    for (int32_t pas = 1; pas <= kStepsBeforeTree; ++pas) {
        const int32_t j = Stop(courant, p_forward);
        if (far_from(f_points[size_t(j)], r))
            return j;
        courant = j;
    }
    const int32_t top = int32_t(f_leaves) - 1;
    const auto first_far = [&](int32_t a, int32_t b) {
        return Far(1, 0, top, AtPosition(a), AtPosition(b), r, true);
    };
    const auto last_far = [&](int32_t a, int32_t b) {
        return Far(1, 0, top, AtPosition(a), AtPosition(b), r, false);
    };
    const int32_t position = Position(p);
    int32_t far = -1;
    int32_t start = 0;
    // A point that is no number coincides with none.
    if (p_forward) {
        start = position < n - 2 ? position + 1 : 0;
        if (!std::isnan(r[0]) && !std::isnan(r[1])) {
            far = first_far(start, n - 2);
            if (far < 0 && start > 0)
                far = first_far(0, start - 1);
        }
    } else {
        start = position > 0 ? position - 1 : n - 2;
        if (!std::isnan(r[0]) && !std::isnan(r[1])) {
            far = last_far(0, start);
            if (far < 0 && start < n - 2)
                far = last_far(start + 1, n - 2);
        }
    }
    return far >= 0 ? far : AtPosition(start);
}

float CoincidentWalks::Turn(int32_t p) {
    // The loop asks for the turn at a point again one step later; nothing was removed between
    // unless the turns were dropped.
    for (const auto& [point, turn] : f_turns)
        if (point == p)
            return turn;
    const t_vect2 B = f_points[size_t(p)];
    const t_vect2 A = f_points[size_t(Walk(p, false))];
    const t_vect2 C = f_points[size_t(Walk(p, true))];
    const float turn = vect2_angle(vect2_sub(A, B), vect2_sub(B, C));
    f_turns[f_nextTurn] = {p, turn};
    f_nextTurn = 1 - f_nextTurn;
    return turn;
}

std::vector<t_vect2> CoincidentWalks::Remaining() const {
    std::vector<t_vect2> out;
    out.reserve(size_t(Count()));
    for (int32_t p = f_remaining.First(); p >= 0; p = f_remaining.Next(p))
        out.push_back(f_points[size_t(p)]);
    return out;
}

} // namespace

void remove_close_points_on_straight_runs(t_polygone_2d& p_poly, float p_procheSq, float p_angleMax) {
    if (p_poly.GetCount() < 2)
        return;
    CoincidentWalks points(p_poly.Elements());
    bool removed = false;
    int32_t i = points.First();
    while (i != points.Last()) {
        const int32_t j = points.Next(i);
        if (vect2_distance_sq(points.Point(i), points.Point(j)) >= p_procheSq) {
            i = j;
        } else if (std::fabs(points.Turn(j)) < p_angleMax) {
            points.Remove(j);
            removed = true;
        } else if (std::fabs(points.Turn(i)) < p_angleMax) {
            points.Remove(i);
            removed = true;
            i = j;
        } else {
            i = j;
        }
    }
    if (removed)
        *p_poly.Edit() = points.Remaining();
}

} // namespace tv
