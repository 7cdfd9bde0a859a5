#include "zones/order_points_shortest_path.h"

#include "curves/polygone_3d.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <vector>

namespace tv {

namespace {

// Above this count the exact search would visit too many orders.
constexpr size_t kExactSearchMaxPoints = 10;

struct Vec2d {
    double x = 0.0;
    double y = 0.0;
};

Vec2d sub(Vec2d a, Vec2d b) {
    return {a.x - b.x, a.y - b.y};
}
double dot(Vec2d a, Vec2d b) {
    return a.x * b.x + a.y * b.y;
}
double cross(Vec2d a, Vec2d b) {
    return a.x * b.y - a.y * b.x;
}
double length(Vec2d a) {
    return std::sqrt(dot(a, a));
}

double distance3_sq(t_vect3 a, t_vect3 b) {
    const double dx = double(b[0]) - a[0];
    const double dy = double(b[1]) - a[1];
    const double dz = double(b[2]) - a[2];
    return dx * dx + dy * dy + dz * dz;
}

double distance3(t_vect3 a, t_vect3 b) {
    return std::sqrt(distance3_sq(a, b));
}

// ---------------------------------------------------------------------------------------------
// Exact search
// ---------------------------------------------------------------------------------------------

class ExactSearch {
public:
    ExactSearch(t_vect3 p_A, t_vect3 p_B, const std::vector<t_vect3>& p_points)
        : f_A(p_A), f_B(p_B), f_points(p_points), f_used(p_points.size(), false) {}

    std::vector<size_t> Run() {
        GreedyPath();
        double nearestSq = 1e10;
        for (const t_vect3& P : f_points)
            nearestSq = std::min(nearestSq, distance3_sq(f_B, P));
        f_bound = std::sqrt(nearestSq);
        f_order.clear();
        Explore(0.0);
        return f_best;
    }

private:
    // From A, always on to the nearest point not yet visited; the first of equal candidates wins.
    void GreedyPath() {
        const size_t n = f_points.size();
        std::vector<bool> visited(n, false);
        f_best.clear();
        f_bestLength = 0.0;
        t_vect3 current = f_A;
        for (size_t step = 0; step < n; ++step) {
            double bestSq = 1e20;
            size_t chosen = n;
            for (size_t j = 0; j < n; ++j) {
                if (visited[j])
                    continue;
                const double d2 = distance3_sq(current, f_points[j]);
                if (d2 < bestSq) {
                    bestSq = d2;
                    chosen = j;
                }
            }
            if (chosen == n) // only distances beyond any bound: keep list order
                chosen = size_t(std::find(visited.begin(), visited.end(), false) - visited.begin());
            visited[chosen] = true;
            f_bestLength += distance3(current, f_points[chosen]);
            f_best.push_back(chosen);
            current = f_points[chosen];
        }
        f_bestLength += distance3(current, f_B);
    }

    void Explore(double p_partial) {
        const size_t n = f_points.size();
        if (f_order.size() == n) {
            const double total = p_partial + distance3(f_points[f_order.back()], f_B);
            if (total < f_bestLength) {
                f_bestLength = total;
                f_best = f_order;
            }
            return;
        }
        for (size_t j = 0; j < n; ++j) {
            if (f_used[j])
                continue;
            const double partial = f_order.empty()
                                       ? distance3(f_A, f_points[j])
                                       : p_partial + distance3(f_points[f_order.back()], f_points[j]);
            f_order.push_back(j);
            f_used[j] = true;
            // No way on from here can end below partial + r: B is at least r from every point.
            if (f_bestLength > partial + f_bound)
                Explore(partial);
            f_used[j] = false;
            f_order.pop_back();
        }
    }

    t_vect3 f_A;
    t_vect3 f_B;
    const std::vector<t_vect3>& f_points;
    std::vector<bool> f_used;
    std::vector<size_t> f_order;
    std::vector<size_t> f_best;
    double f_bestLength = 0.0;
    double f_bound = 0.0;
};

// ---------------------------------------------------------------------------------------------
// Insertion heuristic
// ---------------------------------------------------------------------------------------------

// An orthonormal frame of the plane that best holds A, the points and B. The mean plane has no
// normal when every point lies on one line; the frame then takes that line as its first axis,
// so that positions along it still tell the points apart.
void chain_plane(const t_polygone_3d& p_chain, t_vect3& pv_origin, t_vect3& pv_U, t_vect3& pv_V) {
    t_vect3 N;
    p_chain.GetPlanMoyen(pv_origin, pv_U, pv_V, N, false, 0, 0);
    if (vect3_length_sq(pv_U) > 0.5f && vect3_length_sq(pv_V) > 0.5f)
        return;
    const int32_t iFar = p_chain.trouveIndicePointPlusLoin(pv_origin);
    pv_U = iFar >= 0 ? vect3_sub(pv_origin, p_chain.Items(iFar)) : t_vect3{1.0f, 0.0f, 0.0f};
    if (vect3_normalize(pv_U) == 0.0f)
        pv_U = {1.0f, 0.0f, 0.0f};
    // Any direction across the line completes the frame.
    const t_vect3 helper = std::fabs(pv_U[0]) < 0.9f ? t_vect3{1.0f, 0.0f, 0.0f} : t_vect3{0.0f, 1.0f, 0.0f};
    pv_V = vect3_cross(pv_U, helper);
    vect3_normalize(pv_V);
}

// Whether the ray from q through F meets a segment of the path nearer to q than F, by more than
// the foot tolerance.
bool ray_hidden(const std::vector<Vec2d>& p_path, Vec2d q, Vec2d F) {
    const Vec2d d = sub(F, q);
    const double footDist = length(d);
    for (size_t i = 0; i + 1 < p_path.size(); ++i) {
        const Vec2d S0 = p_path[i];
        const Vec2d e = sub(p_path[i + 1], S0);
        const double denom = cross(d, e);
        if (denom == 0.0)
            continue; // parallel: no single crossing
        const Vec2d w = sub(S0, q);
        const double t = cross(w, e) / denom; // along the ray, in units of |F - q|
        const double s = cross(w, d) / denom; // along the segment
        if (t < 0.0 || s < 0.0 || s > 1.0)
            continue;
        if (t * footDist < footDist - double(kPathFootDistance))
            return true;
    }
    return false;
}

// The segment of the path on which q projects with nothing of the path in between, nearest first;
// -1 when none.
int32_t best_projection_segment(const std::vector<Vec2d>& p_path, Vec2d q) {
    int32_t best = -1;
    double bestSq = 0.0;
    for (size_t i = 0; i + 1 < p_path.size(); ++i) {
        const Vec2d S0 = p_path[i];
        const Vec2d e = sub(p_path[i + 1], S0);
        const double len = length(e);
        const double c = len > 0.0 ? dot(sub(q, S0), e) / len : 0.0;
        if (c < 0.0 || c > len)
            continue;
        const Vec2d F = len > 0.0 ? Vec2d{S0.x + e.x * c / len, S0.y + e.y * c / len} : S0;
        const double distSq = dot(sub(F, q), sub(F, q));
        const bool onSegment = std::sqrt(distSq) < double(kPathFootDistance);
        if (!onSegment && ray_hidden(p_path, q, F))
            continue;
        if (best < 0 || distSq < bestSq) {
            best = int32_t(i);
            bestSq = distSq;
        }
    }
    return best;
}

double unsigned_angle(Vec2d a, Vec2d b) {
    return std::fabs(std::atan2(cross(a, b), dot(a, b)));
}

double developed_length(const std::vector<Vec2d>& p_path) {
    double total = 0.0;
    for (size_t i = 0; i + 1 < p_path.size(); ++i)
        total += length(sub(p_path[i + 1], p_path[i]));
    return total;
}

std::vector<size_t> insertion_order(t_vect3 p_A, t_vect3 p_B, const std::vector<t_vect3>& p_points) {
    const size_t n = p_points.size();
    t_polygone_3d chain;
    {
        auto edit = chain.Edit();
        edit->push_back(p_A);
        edit->insert(edit->end(), p_points.begin(), p_points.end());
        edit->push_back(p_B);
    }
    t_vect3 G, U, V;
    chain_plane(chain, G, U, V);
    auto planar = [&](t_vect3 P) {
        const t_vect3 d = vect3_sub(G, P);
        return Vec2d{double(vect3_dot(d, U)), double(vect3_dot(d, V))};
    };
    std::vector<Vec2d> q(n);
    for (size_t i = 0; i < n; ++i)
        q[i] = planar(p_points[i]);
    const Vec2d A2 = planar(p_A);
    const Vec2d B2 = planar(p_B);

    std::vector<Vec2d> path{A2, B2};
    // The path's points by their list index; the two ends carry no index.
    constexpr size_t kEnd = static_cast<size_t>(-1);
    std::vector<size_t> ids{kEnd, kEnd};
    std::vector<size_t> remaining(n);
    std::iota(remaining.begin(), remaining.end(), size_t(0));

    auto insert_at = [&](size_t p_position, size_t p_point) {
        path.insert(path.begin() + std::ptrdiff_t(p_position), q[p_point]);
        ids.insert(ids.begin() + std::ptrdiff_t(p_position), p_point);
    };

    while (!remaining.empty()) {
        // Points that see a segment of the path square on go in there; the last remaining entry
        // waits for the vertex insertion below.
        bool inserted = true;
        while (inserted) {
            inserted = false;
            size_t pos = 0;
            while (pos + 1 < remaining.size()) {
                const int32_t seg = best_projection_segment(path, q[remaining[pos]]);
                if (seg >= 0) {
                    insert_at(size_t(seg) + 1, remaining[pos]);
                    remaining.erase(remaining.begin() + std::ptrdiff_t(pos));
                    inserted = true;
                }
                ++pos;
            }
        }
        if (remaining.empty())
            break;
        const size_t point = remaining.front();
        const Vec2d Q = q[point];
        size_t k = 0;
        double nearestSq = 0.0;
        for (size_t i = 0; i < path.size(); ++i) {
            const double d2 = dot(sub(path[i], Q), sub(path[i], Q));
            if (i == 0 || d2 < nearestSq) {
                nearestSq = d2;
                k = i;
            }
        }
        const bool last = k + 1 == path.size();
        bool after = k == 0;
        if (!after && !last) {
            const Vec2d toK = sub(path[k], Q);
            after = unsigned_angle(sub(path[k + 1], Q), toK) > unsigned_angle(sub(path[k - 1], Q), toK);
        }
        insert_at(after ? k + 1 : k, point);
        remaining.erase(remaining.begin());
    }
    const double insertionLength = developed_length(path);

    // The points sorted along A -> B, kept when they give a path no longer than the insertion.
    const Vec2d axis = sub(B2, A2);
    const double axisLength = length(axis);
    std::vector<size_t> sorted(n);
    std::iota(sorted.begin(), sorted.end(), size_t(0));
    std::vector<double> abscissa(n);
    for (size_t i = 0; i < n; ++i)
        abscissa[i] = axisLength > 0.0 ? dot(sub(q[i], A2), axis) / axisLength : 0.0;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](size_t a, size_t b) { return abscissa[a] < abscissa[b]; });
    std::vector<Vec2d> sortedPath{A2};
    for (size_t i : sorted)
        sortedPath.push_back(q[i]);
    sortedPath.push_back(B2);
    const double sortedLength = developed_length(sortedPath);

    if (sortedLength > insertionLength)
        return {ids.begin() + 1, ids.end() - 1};
    return sorted;
}

} // namespace

int32_t OrderPointsShortestPath(t_vect3 p_A, t_vect3 p_B, t_liste_vect3& p_points, bool p_forward) {
    const std::vector<t_vect3> points = p_points.Elements();
    if (points.empty())
        return 1;
    std::vector<size_t> order;
    if (points.size() <= kExactSearchMaxPoints)
        order = ExactSearch(p_A, p_B, points).Run();
    else
        order = insertion_order(p_A, p_B, points);
    if (!p_forward)
        std::reverse(order.begin(), order.end());
    auto edit = p_points.Edit();
    for (size_t i = 0; i < order.size(); ++i)
        (*edit)[i] = points[order[i]];
    return 1;
}

} // namespace tv
