#include "zones/order_points_shortest_path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <utility>
#include <vector>

namespace tv {
namespace {

t_liste_vect3 list_of(const std::vector<t_vect3>& p_points) {
    t_liste_vect3 list;
    for (const t_vect3& P : p_points)
        list.ajouter(P);
    return list;
}

double dist(t_vect3 a, t_vect3 b) {
    return std::hypot(double(b[0]) - a[0], double(b[1]) - a[1], double(b[2]) - a[2]);
}

double path_length(t_vect3 A, t_vect3 B, const std::vector<t_vect3>& p_points) {
    double total = 0.0;
    t_vect3 current = A;
    for (const t_vect3& P : p_points) {
        total += dist(current, P);
        current = P;
    }
    return total + dist(current, B);
}

// The shortest A -> all points -> B length over every order, by dynamic programming over subsets.
double shortest_length(t_vect3 A, t_vect3 B, const std::vector<t_vect3>& P) {
    const size_t n = P.size();
    const size_t full = (size_t(1) << n) - 1;
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<std::vector<double>> best(full + 1, std::vector<double>(n, inf));
    for (size_t j = 0; j < n; ++j)
        best[size_t(1) << j][j] = dist(A, P[j]);
    for (size_t mask = 1; mask <= full; ++mask)
        for (size_t last = 0; last < n; ++last) {
            if (best[mask][last] == inf)
                continue;
            for (size_t next = 0; next < n; ++next)
                if ((mask & (size_t(1) << next)) == 0) {
                    double& slot = best[mask | (size_t(1) << next)][next];
                    slot = std::min(slot, best[mask][last] + dist(P[last], P[next]));
                }
        }
    double result = inf;
    for (size_t last = 0; last < n; ++last)
        result = std::min(result, best[full][last] + dist(P[last], B));
    return result;
}

std::vector<t_vect3> random_points(std::mt19937& gen, size_t n) {
    std::vector<t_vect3> points;
    auto coord = [&gen] { return float(gen() % 2000) / 100.0f - 10.0f; };
    for (size_t i = 0; i < n; ++i)
        points.push_back({coord(), coord(), coord() / 4.0f});
    return points;
}

std::vector<t_vect3> ordered(t_vect3 A, t_vect3 B, const std::vector<t_vect3>& p_points, bool p_forward) {
    t_liste_vect3 list = list_of(p_points);
    EXPECT_EQ(OrderPointsShortestPath(A, B, list, p_forward), 1);
    return list.Elements();
}

bool same_points(std::vector<t_vect3> a, std::vector<t_vect3> b) {
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

TEST(OrderPointsShortestPath, UpToTenPointsTheOrderIsTheShortest) {
    std::mt19937 gen(20261214);
    const t_vect3 A{-12.0f, 0.0f, 0.0f};
    const t_vect3 B{12.0f, 1.0f, 0.0f};
    for (size_t n : {2u, 3u, 5u, 7u, 8u, 8u, 8u, 10u}) {
        const std::vector<t_vect3> points = random_points(gen, n);
        const std::vector<t_vect3> result = ordered(A, B, points, true);
        ASSERT_TRUE(same_points(result, points)) << n;
        EXPECT_NEAR(path_length(A, B, result), shortest_length(A, B, points), 1e-4) << n << " points";
    }
}

TEST(OrderPointsShortestPath, ElevenPointsUseTheHeuristic) {
    // A set where the planar heuristic misses the shortest order: proof that eleven points no
    // longer go through the exact search, while its first ten points still do.
    std::mt19937 gen(7);
    const t_vect3 A{-12.0f, 0.0f, 0.0f};
    const t_vect3 B{12.0f, 1.0f, 0.0f};
    bool missed = false;
    for (int attempt = 0; attempt < 20 && !missed; ++attempt) {
        const std::vector<t_vect3> points = random_points(gen, 11);
        const std::vector<t_vect3> result = ordered(A, B, points, true);
        ASSERT_TRUE(same_points(result, points));
        missed = path_length(A, B, result) > shortest_length(A, B, points) + 1e-3;
    }
    EXPECT_TRUE(missed);
}

TEST(OrderPointsShortestPath, PointsOnTheSegmentComeOutSortedAlongIt) {
    // A slanted segment, and one along an axis whose points lie exactly on one line (a chain
    // without a mean plane).
    const std::vector<std::pair<t_vect3, t_vect3>> segments{{{1.0f, 2.0f, 3.0f}, {11.0f, 7.0f, -2.0f}},
                                                            {{0.0f, 0.0f, 0.0f}, {16.0f, 0.0f, 0.0f}}};
    for (const auto& [A, B] : segments)
        for (size_t n : {10u, 11u, 15u}) {
            std::vector<t_vect3> along;
            for (size_t i = 0; i < n; ++i) {
                const float t = float(i + 1) / float(n + 1);
                along.push_back(
                    {A[0] + t * (B[0] - A[0]), A[1] + t * (B[1] - A[1]), A[2] + t * (B[2] - A[2])});
            }
            std::vector<t_vect3> shuffled = along;
            std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(unsigned(n)));
            EXPECT_EQ(ordered(A, B, shuffled, true), along) << n << " points";
            std::reverse(along.begin(), along.end());
            EXPECT_EQ(ordered(A, B, shuffled, false), along) << n << " points, backwards";
        }
}

TEST(OrderPointsShortestPath, BackwardsIsTheForwardOrderReversed) {
    std::mt19937 gen(3);
    const t_vect3 A{-12.0f, 0.0f, 0.0f};
    const t_vect3 B{12.0f, 0.0f, 0.0f};
    for (size_t n : {6u, 13u}) {
        const std::vector<t_vect3> points = random_points(gen, n);
        std::vector<t_vect3> forward = ordered(A, B, points, true);
        std::reverse(forward.begin(), forward.end());
        EXPECT_EQ(ordered(A, B, points, false), forward) << n << " points";
    }
}

TEST(OrderPointsShortestPath, HeuristicFollowsAnArc) {
    // Points along a half circle from A to B, given in scrambled order: the path runs along it.
    const t_vect3 A{-5.0f, 0.0f, 0.0f};
    const t_vect3 B{5.0f, 0.0f, 0.0f};
    std::vector<t_vect3> arc;
    for (int i = 1; i <= 15; ++i) {
        const double angle = M_PI - M_PI * i / 16.0;
        arc.push_back({float(5.0 * std::cos(angle)), float(5.0 * std::sin(angle)), 0.5f});
    }
    std::vector<t_vect3> scrambled = arc;
    std::shuffle(scrambled.begin(), scrambled.end(), std::mt19937(5));
    EXPECT_EQ(ordered(A, B, scrambled, true), arc);
}

TEST(OrderPointsShortestPath, OneOrNoPointStaysAsItIs) {
    const t_vect3 A{0.0f, 0.0f, 0.0f};
    const t_vect3 B{1.0f, 0.0f, 0.0f};
    const std::vector<t_vect3> one{{5.0f, 5.0f, 5.0f}};
    EXPECT_EQ(ordered(A, B, one, true), one);
    EXPECT_EQ(ordered(A, B, one, false), one);
    EXPECT_TRUE(ordered(A, B, {}, true).empty());
}

} // namespace
} // namespace tv
