// The removal of close points where a closed polygon runs on almost straight must leave exactly
// what the loop over the polygon did when AngleAuPoint stepped over the coincident neighbours one
// at a time while the points moved down at each removal. That loop is kept here as the reference,
// and both run on polygons with piles of coincident points, points at the coincidence distance or
// a hair from it, and points that are no numbers or infinite.
#include "curves/polygone_2d_close_points.h"

#include "foundation/tolerances.h"
#include "foundation/vect_math.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace tv {
namespace {

constexpr float kProcheSq = 1e-7f;
constexpr float kAngleMax = std::numbers::pi_v<float> / 4.0f;

void reference_remove(t_polygone_2d& p_poly, float p_procheSq, float p_angleMax) {
    int32_t i = 0;
    while (i <= p_poly.GetCount() - 2) {
        if (vect2_distance_sq(p_poly.Items(i), p_poly.Items(i + 1)) >= p_procheSq) {
            ++i;
        } else if (std::fabs(p_poly.AngleAuPoint(i + 1, true, true)) < p_angleMax) {
            p_poly.supprimer_element(i + 1);
        } else if (std::fabs(p_poly.AngleAuPoint(i, true, true)) < p_angleMax) {
            p_poly.supprimer_element(i);
        } else {
            ++i;
        }
    }
}

t_polygone_2d polygon_of(const std::vector<t_vect2>& p_points) {
    t_polygone_2d poly;
    for (const t_vect2& p : p_points)
        poly.Ajouter(p);
    return poly;
}

// Both removals; the points left are compared bit for bit.
void expect_same_removal(const std::vector<t_vect2>& p_points) {
    t_polygone_2d now = polygon_of(p_points);
    t_polygone_2d before = polygon_of(p_points);
    remove_close_points_on_straight_runs(now, kProcheSq, kAngleMax);
    reference_remove(before, kProcheSq, kAngleMax);
    ASSERT_EQ(now.GetCount(), before.GetCount());
    for (int32_t i = 0; i < now.GetCount(); ++i)
        for (int32_t c = 0; c < 2; ++c)
            ASSERT_EQ(std::bit_cast<uint32_t>(now.Items(i)[size_t(c)]),
                      std::bit_cast<uint32_t>(before.Items(i)[size_t(c)]))
                << "point " << i;
}

// A closed polygon of p_corners corners on a circle of radius p_radius round (p_centre, p_centre),
// its first point repeated at the end, with piles of points at some corners: copies of the corner
// moved by a few last bits, by a hair less or more than the coincidence distance, or further
// within the closeness distance; now and then a point that is no number or infinite.
std::vector<t_vect2> piled_polygon(std::mt19937& p_random, int32_t p_corners, float p_radius, float p_centre,
                                   int32_t p_pile) {
    const auto uniform = [&](int32_t a, int32_t b) {
        return std::uniform_int_distribution<int32_t>(a, b)(p_random);
    };
    const auto nudge = [&](float v, int32_t bits) {
        for (int32_t k = 0; k < std::abs(bits); ++k)
            v = std::nextafter(v, bits > 0 ? 1e30f : -1e30f);
        return v;
    };
    const float hair = std::sqrt(kCoincidentDistanceSq);
    std::vector<t_vect2> points;
    for (int32_t c = 0; c < p_corners; ++c) {
        const double a = 2 * std::numbers::pi * c / p_corners;
        const t_vect2 corner{p_centre + p_radius * float(std::cos(a)),
                             p_centre + p_radius * float(std::sin(a))};
        points.push_back(corner);
        if (uniform(0, 2) != 0)
            continue;
        const int32_t pile = uniform(1, p_pile);
        for (int32_t k = 0; k < pile; ++k) {
            switch (uniform(0, 9)) {
            case 0:
                points.push_back({corner[0] + hair, corner[1]});
                break;
            case 1:
                points.push_back({nudge(corner[0] + hair, uniform(-2, 2)), corner[1]});
                break;
            case 2:
                points.push_back(
                    {corner[0] + 2e-4f * float(uniform(-1, 1)), corner[1] + 1e-4f * float(uniform(-1, 1))});
                break;
            case 3:
                if (uniform(0, 40) == 0) {
                    points.push_back({std::numeric_limits<float>::quiet_NaN(), corner[1]});
                    break;
                }
                if (uniform(0, 40) == 0) {
                    points.push_back({std::numeric_limits<float>::infinity(), corner[1]});
                    break;
                }
                [[fallthrough]];
            default:
                points.push_back({nudge(corner[0], uniform(-3, 3)), nudge(corner[1], uniform(-3, 3))});
                break;
            }
        }
    }
    if (!points.empty())
        points.push_back(points.front());
    return points;
}

TEST(CloseStraightPoints, SameAsStepByStepOnPiledPolygons) {
    std::mt19937 random(231);
    for (int32_t round = 0; round < 400; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int32_t corners = std::uniform_int_distribution<int32_t>(1, round % 5 == 0 ? 4 : 60)(random);
        // Corners close enough that the polygon turns little at each, or far apart; near the
        // origin, where the last bits are small, or some metres off.
        const float radius = round % 2 == 0 ? 0.01f : 3.0f;
        const float centre = round % 3 == 0 ? 0.0f : 6.0f;
        expect_same_removal(piled_polygon(random, corners, radius, centre, round % 4 == 0 ? 200 : 6));
        if (HasFatalFailure())
            return;
    }
}

TEST(CloseStraightPoints, SameAsStepByStepOnDegeneratePolygons) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // A pile that is all the polygon: every walk goes round it and ends on its first stop.
    std::vector<t_vect2> pile;
    std::mt19937 random(7);
    for (int32_t k = 0; k < 300; ++k) {
        t_vect2 p{2, 3};
        for (int32_t c = 0; c < 2; ++c)
            for (int32_t b = std::uniform_int_distribution<int32_t>(0, 3)(random); b > 0; --b)
                p[size_t(c)] = std::nextafter(p[size_t(c)], 10.0f);
        pile.push_back(p);
    }
    const std::vector<std::vector<t_vect2>> polygons = {
        pile,
        {},
        {{1, 1}},
        {{1, 1}, {1, 1}},
        {{0, 0}, {1e-4f, 0}, {0, 0}},
        {{0, 0}, {1e-4f, 0}, {2e-4f, 1e-4f}, {0, 0}},
        std::vector<t_vect2>(500, t_vect2{2, 3}),
        std::vector<t_vect2>(300, t_vect2{nan, nan}),
        std::vector<t_vect2>(300, t_vect2{inf, 1}),
        {{inf, inf}, {-inf, inf}, {inf, inf}, {1, 2}, {inf, inf}},
    };
    for (size_t k = 0; k < polygons.size(); ++k) {
        SCOPED_TRACE("polygon " + std::to_string(k));
        expect_same_removal(polygons[k]);
    }
}

} // namespace
} // namespace tv
