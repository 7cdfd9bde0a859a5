#include "support/analytic_patches.h"

#include "foundation/intersections.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "surface/surface_triangles.h"

#include "support/float_matchers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <numbers>
#include <random>
#include <utility>
#include <vector>

namespace tv {
namespace {

using test::AnalyticPatch;
using test::Margins;
using test::NearVec;
using test::ShapeSurface;
using test::v3;

constexpr double kPi = std::numbers::pi;
const t_vect3 kNoPoint{-1, -1, -1};
const t_vect3 kUp{0, 0, 1};

std::vector<std::unique_ptr<AnalyticPatch>> patches(std::unique_ptr<AnalyticPatch> a,
                                                    std::unique_ptr<AnalyticPatch> b = nullptr) {
    std::vector<std::unique_ptr<AnalyticPatch>> list;
    list.push_back(std::move(a));
    if (b)
        list.push_back(std::move(b));
    return list;
}

// A band of the unit sphere: polar angle from p_from to p_to, azimuth from a0 to a1.
std::unique_ptr<AnalyticPatch> sphere_band(int32_t p_id, double p_from, double p_to, double a0, double a1) {
    auto point = [=](double s, double t) {
        const double th = p_from + s * (p_to - p_from);
        const double ph = a0 + t * (a1 - a0);
        return v3(std::sin(th) * std::cos(ph), std::sin(th) * std::sin(ph), std::cos(th));
    };
    return std::make_unique<AnalyticPatch>(p_id, point, point);
}

// The same point to the bit (a value that is no number included).
bool same_bits(t_vect3 p_a, t_vect3 p_b) {
    for (size_t k = 0; k < 3; ++k)
        if (std::bit_cast<uint32_t>(p_a[k]) != std::bit_cast<uint32_t>(p_b[k]))
            return false;
    return true;
}

struct Query {
    bool ok = false;
    t_vect3 X{};
    ptr_triangleSurface triangle = nullptr;
    bool onMould = false;
};

Query nearest(t_surface_tarv& s, t_vect3 P, t_vect3 D, bool p_fallback, bool p_excludeMargin = false,
              float p_threshold = 1e6f) {
    Query q;
    q.triangle = reinterpret_cast<ptr_triangleSurface>(&q); // overwritten either way
    q.onMould = true;
    q.ok = s.GetIntersectionLaPlusProche(P, D, q.X, q.triangle, q.onMould, p_threshold, p_fallback,
                                         p_excludeMargin);
    return q;
}

// ---------------------------------------------------------------------------------------------
// Patch level
// ---------------------------------------------------------------------------------------------

TEST(PatchIntersection, WalkReachesTheLineFromAnyStartOrFails) {
    auto p = test::plane_patch(0, 0, 0, 1, 1);
    p->genererMaillagePatchSurface(8, 8, {}, {}, {}, {}, false, {}, false, {});
    p->updateTrianglesList();
    for (t_triangleSurface* start : {&p->f_triangles.front(), &p->f_triangles.back()}) {
        bool error = true;
        int32_t iterations = 3;
        ptr_triangleSurface t = start;
        const t_vect3 X = p->intersectWithLine2({0.62f, 0.31f, 4}, {0, 0, -1}, error, iterations, t, false);
        EXPECT_FALSE(error);
        EXPECT_THAT(X, NearVec(t_vect3{0.62f, 0.31f, 0}, 1e-6));
        ASSERT_NE(t, nullptr);
        t_vect3 again{};
        EXPECT_TRUE(line_triangle_intersection({0.62f, 0.31f, 4}, {0, 0, -1}, *t, again));
        EXPECT_EQ(p->f_currentTriangle, t);
        EXPECT_GT(iterations, 4);
        EXPECT_LE(iterations, 3 + 26);
    }
    // A line beside the patch: the walk ends at the border.
    bool error = false;
    int32_t iterations = 0;
    ptr_triangleSurface t = &p->f_triangles[40];
    EXPECT_THAT(p->intersectWithLine2({3, 0.5f, 1}, {0, 0, 1}, error, iterations, t, false),
                NearVec(kNoPoint, 0));
    EXPECT_TRUE(error);
    EXPECT_EQ(t, nullptr);
    EXPECT_NE(p->f_currentTriangle, nullptr);
    // Without a start triangle the walk starts from the patch's current one.
    p->f_currentTriangle = &p->f_triangles[0];
    t = nullptr;
    p->intersectWithLine2({0.3f, 0.3f, 1}, {0, 0, 1}, error, iterations, t, false);
    EXPECT_FALSE(error);
}

TEST(PatchIntersection, WalkAlongALineAlmostInTheSurface) {
    // The centres lie almost equally near such a line: from the corner they lead next to it, and
    // the walk goes on straight in the plane that holds the line. From beyond the crossing the
    // walk, which never turns back through the edge it came in by, may go astray: the surface's
    // search over all triangles still finds the crossing.
    ShapeSurface s(patches(test::plane_patch(0, 0, 0, 1, 1)), 1, 12, 12);
    t_patch* p = s.GetPatch(0);
    const t_vect3 D = vect3_unit({1, 0.3f, 0.02f});
    const t_vect3 through{0.53f, 0.47f, 0};
    const t_vect3 A = vect3_add_scaled(through, D, -0.4f);
    bool error = true;
    int32_t iterations = 0;
    ptr_triangleSurface t = &p->f_triangles[0];
    EXPECT_THAT(p->intersectWithLine2(A, D, error, iterations, t, false), NearVec(through, 1e-5));
    EXPECT_FALSE(error);
    for (size_t start : {size_t(0), size_t(21), p->f_triangles.size() - 1}) {
        s.f_currentTriangle = &p->f_triangles[start];
        const Query q = nearest(s, A, D, false);
        EXPECT_TRUE(q.ok) << start;
        EXPECT_THAT(q.X, NearVec(through, 1e-5)) << start;
    }
}

TEST(PatchIntersection, ExhaustiveSearchInIndexOrderAndMargins) {
    auto p = test::plane_patch(0, 0, 0, 1, 1);
    p->genererMaillagePatchSurface(3, 3, {}, {}, {true, 0.5f}, {}, false, {}, false, {});
    p->updateTrianglesList();
    // On the diagonal of the first inner cell: both of its triangles are hit, the first one wins.
    bool error = true;
    int32_t iterations = 0;
    ptr_triangleSurface t = nullptr;
    const t_vect3 X = p->intersectWithLine2_all({0.25f, 0.25f, 1}, kUp, error, iterations, t, false);
    ASSERT_FALSE(error);
    EXPECT_THAT(X, NearVec(t_vect3{0.25f, 0.25f, 0}, 1e-6));
    EXPECT_EQ(t, &p->f_triangles[2]);
    EXPECT_EQ(iterations, 3);
    EXPECT_EQ(p->f_currentTriangle, t);

    // In the margin: found only when margins count.
    iterations = 0;
    p->intersectWithLine2_all({-0.3f, 0.7f, 1}, kUp, error, iterations, t, false);
    EXPECT_FALSE(error);
    EXPECT_TRUE(t->isTriangleMarge);
    iterations = 0;
    const t_vect3 none = p->intersectWithLine2_all({-0.3f, 0.7f, 1}, kUp, error, iterations, t, true);
    EXPECT_TRUE(error);
    EXPECT_EQ(t, nullptr);
    EXPECT_THAT(none, NearVec(kNoPoint, 0));
    EXPECT_EQ(iterations, p->GetNbTriangles() * 2 / 3); // the margin column is a third of the cells
    EXPECT_EQ(p->f_currentTriangle, &p->f_triangles.back());
    // A walk starting in the margin with margins excluded does not stop there either.
    t = &p->f_triangles[0];
    p->intersectWithLine2({-0.3f, 0.2f, 1}, kUp, error, iterations, t, true);
    EXPECT_TRUE(error);
}

// The search passes over the runs of triangles a line cannot hit: what it finds, counts and leaves
// as the patch's current triangle is what trying every triangle in order gives, also for lines the
// test accepts only through its tolerances (almost in the surface's plane, through vertices and
// edges, crossing just outside the patch).
TEST(PatchIntersection, ExhaustiveSearchPassesOverRunsAsIfItTriedEveryTriangle) {
    struct Outcome {
        bool error = true;
        t_vect3 X{};
        ptr_triangleSurface found = nullptr;
        int32_t iterations = 0;
        ptr_triangleSurface current = nullptr;
        bool operator==(const Outcome&) const = default;
    };
    auto every = [](t_patch& p, t_vect3 A, t_vect3 D, bool exclude) {
        Outcome o;
        o.current = p.f_currentTriangle;
        o.X = kNoPoint;
        for (t_triangleSurface& t : p.f_triangles) {
            if (exclude && t.isTriangleMarge)
                continue;
            o.current = &t;
            ++o.iterations;
            t_vect3 X{};
            if (line_triangle_intersection(A, D, t, X)) {
                o = {false, X, &t, o.iterations, &t};
                break;
            }
        }
        return o;
    };
    auto search = [](t_patch& p, t_vect3 A, t_vect3 D, bool exclude) {
        Outcome o;
        o.X = p.intersectWithLine2_all(A, D, o.error, o.iterations, o.found, exclude);
        o.current = p.f_currentTriangle;
        return o;
    };
    const Margins all{{true, 0.05f}, {true, 0.05f}, {true, 0.05f}, {true, 0.05f}};
    std::vector<std::unique_ptr<AnalyticPatch>> shapes;
    shapes.push_back(test::plane_patch(0, 0, 0, 1, 1));
    shapes.push_back(sphere_band(1, 0.3, 1.2, 0.2, 1.4));
    std::mt19937 rng(211);
    std::uniform_real_distribution<double> unit01(0, 1);
    int32_t hits = 0;
    for (auto& p : shapes) {
        p->genererMaillagePatchSurface(15, 15, all.bas, all.haut, all.gauche, all.droite, false, {}, false,
                                       {});
        p->updateTrianglesList();
        const int32_t rows = p->f_tailleMaillageForS;
        const int32_t cols = p->f_tailleMaillageForT;
        auto grid = [&](int32_t r, int32_t c) { return p->GetPoint(r, c); };
        for (int32_t q = 0; q < 4000; ++q) {
            // A point and a line through it: inside the patch, through a grid point, or beyond the
            // outer grid points by up to 3 % of a cell; steep, or almost in the surface (1e-9 to
            // 1e-2 out of it, where the determinant is small and the tolerance wide).
            const double s = unit01(rng);
            const double t = unit01(rng);
            t_vect3 through = p->Surface(s, t);
            t_vect3 n = p->calculNormale(s, t);
            if (q % 4 == 1) {
                through = p->f_vertex[static_cast<size_t>(q) % p->f_vertex.size()];
            } else if (q % 4 == 2) {
                const auto k = static_cast<int32_t>(unit01(rng) * (std::max(rows, cols) - 1));
                t_vect3 edge{};
                t_vect3 inner{};
                int32_t r = k % rows;
                int32_t c = k % cols;
                int32_t ri = r;
                int32_t ci = c;
                switch (q / 4 % 4) {
                case 0:
                    r = 0, ri = 1;
                    break;
                case 1:
                    r = rows - 1, ri = rows - 2;
                    break;
                case 2:
                    c = 0, ci = 1;
                    break;
                default:
                    c = cols - 1, ci = cols - 2;
                    break;
                }
                edge = grid(r, c);
                inner = grid(ri, ci);
                // Rows and columns 1 to 15 hold the patch's parameters 0 to 1.
                n = p->calculNormale(std::clamp((r - 1) / 14.0, 0.0, 1.0),
                                     std::clamp((c - 1) / 14.0, 0.0, 1.0));
                through =
                    vect3_add_scaled(edge, vect3_sub(inner, edge), static_cast<float>(0.03 * unit01(rng)));
            }
            const double a = 2 * kPi * unit01(rng);
            const t_vect3 inPlane = vect3_unit(vect3_cross(n, v3(std::cos(a), std::sin(a), 0.3)));
            const double out = q % 3 == 0 ? 1.0 : std::pow(10.0, -9 + 7 * unit01(rng));
            const t_vect3 D = vect3_unit(vect3_add_scaled(inPlane, n, static_cast<float>(out)));
            const t_vect3 A = vect3_add_scaled(through, D, static_cast<float>(-3 + 6 * unit01(rng)));
            for (const bool exclude : {false, true}) {
                p->f_currentTriangle = nullptr;
                const Outcome expected = every(*p, A, D, exclude);
                p->f_currentTriangle = nullptr;
                const Outcome got = search(*p, A, D, exclude);
                ASSERT_EQ(got, expected)
                    << "patch " << p->f_id << " line " << q << (exclude ? " without margins" : "");
                p->f_currentTriangle = nullptr;
                Outcome byRuns;
                byRuns.X = p->intersectWithLine2_inOrder(A, D, byRuns.error, byRuns.iterations, byRuns.found,
                                                         exclude);
                byRuns.current = p->f_currentTriangle;
                ASSERT_EQ(byRuns, expected)
                    << "patch " << p->f_id << " line " << q << (exclude ? " without margins" : "");
                hits += expected.error ? 0 : 1;
            }
        }
    }
    EXPECT_GT(hits, 2000);
}

// The nearest-triangle and nearest-outline searches pass over runs and patches whose boxes lie
// beyond the nearest found so far: they must find what measuring every triangle and every outline
// segment finds, to the bit, for lines near and far, steep and grazing, with a direction shorter
// than unit and with coordinates far beyond a sail's.
TEST(PatchIntersection, NearestSearchesPassOverBoxesAsIfTheyMeasuredEverything) {
    struct Nearest {
        float distance = 0.0f;
        ptr_triangleSurface found = nullptr;
        bool operator==(const Nearest&) const = default;
    };
    // The point of the edge line nearest the line lies on the edge.
    auto within = [](t_vect3 P, t_vect3 E, t_vect3 A, t_vect3 u) {
        const t_vect3 n = vect3_cross(E, u);
        if (vect3_length_sq(n) <= kParallelCrossSq)
            return false;
        const t_vect3 m = vect3_cross(u, n);
        const float k = vect3_dot(m, vect3_sub(P, A));
        return k >= 0.0f && k <= vect3_dot(m, E);
    };
    auto every = [&](t_patch& p, t_vect3 A, t_vect3 u, float p_bound) {
        double bound = double(p_bound) * double(p_bound);
        Nearest o;
        for (t_triangleSurface& t : p.f_triangles) {
            for (int32_t e = 0; e < 3; ++e) {
                const t_vect3 P = *t.vertex[static_cast<size_t>(e)];
                const double d = vect3_line_line_distance_sq(A, u, P, t.edges(e));
                if (d < bound && within(P, t.edges(e), A, u)) {
                    bound = d;
                    o.found = &t;
                }
            }
            for (const t_vect3* v : t.vertex) {
                const double d = vect3_distance_sq_to_line_dir(*v, A, u);
                if (d < bound) {
                    bound = d;
                    o.found = &t;
                }
            }
        }
        o.distance = static_cast<float>(std::sqrt(bound));
        return o;
    };
    std::vector<std::unique_ptr<AnalyticPatch>> shapes;
    shapes.push_back(test::plane_patch(0, 0, 0, 1, 1));
    shapes.push_back(sphere_band(1, 0.3, 1.2, 0.2, 1.4));
    shapes.push_back(test::plane_patch(2, 3e8, -2e8, 5e7, 5e7));
    // Meshes of a damaged design: vertices with a coordinate that is no number, in most of the
    // first rows and here and there; and all of them.
    shapes.push_back(test::plane_patch(3, 0, 0, 1, 1));
    shapes.push_back(test::plane_patch(4, 0, 0, 1, 1));
    std::mt19937 rng(208);
    std::uniform_real_distribution<double> unit01(0, 1);
    for (auto& p : shapes) {
        p->genererMaillagePatchSurface(15, 15, {}, {}, {}, {}, false, {}, false, {});
        p->updateTrianglesList();
        for (size_t k = 0; p->f_id >= 3 && k < p->f_vertex.size(); ++k)
            if (p->f_id == 4 || k < 100 || k % 7 == 0)
                p->f_vertex[k][k % 3] = std::numeric_limits<float>::quiet_NaN();
        const t_vect3 centre = p->Surface(0.5, 0.5);
        const float size = vect3_distance(p->Surface(0, 0), p->Surface(1, 1));
        for (int32_t q = 0; q < 3000; ++q) {
            // Through the patch, beside it, or far from it; steep, grazing or along the surface.
            const double reach = q % 3 == 0 ? 0.2 : q % 3 == 1 ? 2.0 : 50.0;
            const t_vect3 off = v3(unit01(rng) - 0.5, unit01(rng) - 0.5, unit01(rng) - 0.5);
            const t_vect3 A = vect3_add_scaled(centre, off, static_cast<float>(reach * size));
            t_vect3 u = vect3_unit(v3(unit01(rng) - 0.5, unit01(rng) - 0.5, unit01(rng) - 0.5));
            if (q % 5 == 0)
                u = vect3_unit(vect3_cross(p->calculNormale(unit01(rng), unit01(rng)), u));
            if (q % 7 == 0)
                u = vect3_scale(u, 0.6f);
            const float bound = q % 4 == 0 ? 0.3f * size : 1e10f;
            Nearest got{bound, nullptr};
            p->findNearestTriangle(A, u, got.distance, got.found);
            ASSERT_EQ(got, every(*p, A, u, bound)) << "patch " << p->f_id << " line " << q;
            ASSERT_LE(p->DistanceMinDroiteContourPatch(A, u), p->findDistanceDroiteContourPatch(A, u))
                << "patch " << p->f_id << " line " << q;
        }
    }
}

TEST(PatchIntersection, NearestTriangleOutlineDistanceAndStartChoice) {
    auto p = test::plane_patch(0, 0, 0, 1, 1);
    p->genererMaillagePatchSurface(3, 3, {}, {}, {}, {}, false, {}, false, {});
    p->updateTrianglesList();

    // A line along y at height 0.3 above the right side x = 1: nearest by the edges of that side.
    float distance = 10.0f;
    ptr_triangleSurface t = nullptr;
    p->findNearestTriangle({1, -5, 0.3f}, {0, 1, 0}, distance, t);
    ASSERT_NE(t, nullptr);
    EXPECT_NEAR(distance, 0.3f, 1e-6);
    // The edge parallel to the line has no nearest point; a crossing edge reaching x = 1 does.
    bool touchesSide = false;
    for (const t_vect3* v : t->vertex)
        touchesSide = touchesSide || (*v)[0] == 1.0f;
    EXPECT_TRUE(touchesSide);
    // Nothing nearer than the bound: both stay.
    distance = 0.2f;
    t = nullptr;
    p->findNearestTriangle({1, -5, 0.3f}, {0, 1, 0}, distance, t);
    EXPECT_EQ(t, nullptr);
    EXPECT_FLOAT_EQ(distance, 0.2f);
    // A vertical line beside a corner: nearest by the corner vertex.
    distance = 1e10f;
    p->findNearestTriangle({1.3f, 1.4f, 0}, kUp, distance, t);
    EXPECT_NEAR(distance, 0.5f, 1e-6);

    EXPECT_NEAR(p->findDistanceDroiteContourPatch({1.3f, 1.4f, 0}, kUp), 0.5f, 1e-6);
    EXPECT_NEAR(p->findDistanceDroiteContourPatch({0.5f, 1.25f, 0}, kUp), 0.25f, 1e-6);
    EXPECT_NEAR(p->findDistanceDroiteContourPatch({0.5f, 0.5f, 2}, {1, 0, 0}), 2.0f, 1e-6);

    // The middle triangle's first vertex is the grid point of row 1, column 0: (0, 0.5).
    float bound = 1.0f;
    EXPECT_TRUE(p->ImAmTheNearestOfLine({0.3f, 0.5f, 0}, kUp, bound));
    EXPECT_EQ(p->f_currentTriangle, &p->f_triangles[4]);
    EXPECT_NEAR(bound, 0.09f, 1e-6);
    EXPECT_FALSE(p->ImAmTheNearestOfLine({0.4f, 0.5f, 0}, kUp, bound));
    bound = 1.0f;
    EXPECT_FALSE(p->ImAmTheNearestOfLineAndPoint({0.3f, 0.5f, 5}, kUp, bound, 1.0f)); // point too far
    EXPECT_TRUE(p->ImAmTheNearestOfLineAndPoint({0.3f, 0.5f, 0.5f}, kUp, bound, 1.0f));
}

// ---------------------------------------------------------------------------------------------
// Surface level
// ---------------------------------------------------------------------------------------------

TEST(SurfaceIntersection, LineThroughAPatchCentreIsFoundByTheWalk) {
    test::GridSurface s;
    s.Mesh(2, 2, 5, 5);
    const Query q = nearest(s, {1.5f, 0.5f, 3}, {0, 0, -1}, false);
    ASSERT_TRUE(q.ok);
    EXPECT_TRUE(q.onMould);
    EXPECT_THAT(q.X, NearVec(t_vect3{1.5f, 0.5f, 0}, 1e-6));
    EXPECT_EQ(q.triangle->idPatch, 1);
    EXPECT_EQ(s.f_currentTriangle, q.triangle);
    EXPECT_EQ(s.f_debug.nbIntersectionAppele, 1);
    EXPECT_EQ(s.f_debug.nbIterationMethodPCC, 1);
    EXPECT_EQ(s.f_debug.nbIterationRechercheBrutale, 0);
    EXPECT_GE(s.f_debug.nbIterationTriangle, 1);
    EXPECT_LE(s.f_debug.nbIterationTriangle, 6);

    // The next query walks on from there, across the patch border.
    const Query next = nearest(s, {0.8f, 1.2f, 3}, {0, 0, -1}, false);
    ASSERT_TRUE(next.ok);
    EXPECT_EQ(next.triangle->idPatch, 2);
    EXPECT_EQ(s.f_debug.nbIterationRechercheBrutale, 0);
}

TEST(SurfaceIntersection, LineMissingTheSailWithAndWithoutTheNearestTriangle) {
    test::GridSurface s;
    s.Mesh(2, 2, 5, 5);
    const Query fallback = nearest(s, {2.5f, 0.4f, 1}, kUp, true);
    ASSERT_TRUE(fallback.ok);
    EXPECT_FALSE(fallback.onMould);
    EXPECT_THAT(fallback.X, NearVec(t_vect3{2.5f, 0.4f, 0}, 1e-6));
    EXPECT_EQ(fallback.triangle->idPatch, 1);
    EXPECT_EQ(s.f_currentTriangle, fallback.triangle);
    EXPECT_EQ(s.f_debug.nbIterationRechercheBrutale, 1);
    EXPECT_EQ(s.f_debug.nbIterationMethodPCC, 0);

    const Query miss = nearest(s, {2.5f, 0.4f, 1}, kUp, false);
    EXPECT_FALSE(miss.ok);
    EXPECT_FALSE(miss.onMould);
    EXPECT_THAT(miss.X, NearVec(kNoPoint, 0));
    EXPECT_EQ(miss.triangle, nullptr);
    EXPECT_EQ(s.f_currentTriangle, nullptr);

    // A line parallel to the sail misses even the nearest triangle's plane.
    EXPECT_FALSE(nearest(s, {0.5f, 0.5f, 1}, {1, 0, 0}, true).ok);

    // intersectionDroite always falls back to the nearest triangle, however far.
    t_vect3 X{};
    ptr_triangleSurface t = nullptr;
    ASSERT_TRUE(s.intersectionDroite({40, 0.4f, 1}, kUp, X, t, false));
    EXPECT_THAT(X, NearVec(t_vect3{40, 0.4f, 0}, 1e-5));
    EXPECT_EQ(s.f_currentTriangle, t);
    EXPECT_FALSE(s.intersectionDroite({0.5f, 0.5f, 1}, {1, 0, 0}, X, t, false));
    EXPECT_THAT(X, NearVec(kNoPoint, 0));
    EXPECT_EQ(t, nullptr);
    EXPECT_EQ(s.f_currentTriangle, nullptr);
}

TEST(SurfaceIntersection, ExcludedMarginIsNeverHitByWalkOrSearch) {
    ShapeSurface s(patches(test::plane_patch(0, 0, 0, 1, 1)), 1, 5, 5, {{}, {}, {true, 0.4f}, {}});
    const t_vect3 inMargin{-0.2f, 0.5f, 1};
    const Query excluded = nearest(s, inMargin, kUp, false, true);
    EXPECT_FALSE(excluded.ok);
    EXPECT_EQ(s.f_debug.nbIterationRechercheBrutale, 1);
    const Query withFallback = nearest(s, inMargin, kUp, true, true);
    ASSERT_TRUE(withFallback.ok);
    EXPECT_FALSE(withFallback.onMould);
    const Query included = nearest(s, inMargin, kUp, false, false);
    ASSERT_TRUE(included.ok);
    EXPECT_TRUE(included.onMould);
    EXPECT_TRUE(included.triangle->isTriangleMarge);
}

TEST(SurfaceIntersection, StrayWalksEndInTheOrderedSearch) {
    // One patch of a fine grid: the walk from the far corner needs more than 26 triangles.
    ShapeSurface fine(patches(test::plane_patch(0, 0, 0, 1, 1)), 1, 40, 40);
    fine.f_currentTriangle = &fine.GetPatch(0)->f_triangles.front();
    Query q = nearest(fine, {0.97f, 0.98f, 1}, kUp, false);
    ASSERT_TRUE(q.ok);
    EXPECT_TRUE(q.onMould);
    EXPECT_THAT(q.X, NearVec(t_vect3{0.97f, 0.98f, 0}, 1e-6));
    EXPECT_EQ(fine.f_debug.nbIterationRechercheBrutale, 1);
    EXPECT_GT(fine.f_debug.nbIterationTriangle, 26);

    // A walk that starts among excluded margin triangles is blocked at once.
    ShapeSurface margins(patches(test::plane_patch(0, 0, 0, 1, 1)), 1, 6, 6,
                         {{true, 0.3f}, {}, {true, 0.3f}, {}});
    margins.f_currentTriangle = &margins.GetPatch(0)->f_triangles.front();
    q = nearest(margins, {0.5f, 0.5f, 1}, kUp, false, true);
    ASSERT_TRUE(q.ok);
    EXPECT_TRUE(q.onMould);
    EXPECT_FALSE(q.triangle->isTriangleMarge);
    EXPECT_EQ(margins.f_debug.nbIterationRechercheBrutale, 1);
}

TEST(SurfaceIntersection, CylinderCrossedTwiceGivesTheCrossingNearTheLastHit) {
    // A half cylinder of radius 1 over z >= 0 in two patches; the line y = 0.5, z = 0.5 along x
    // crosses it at x = +-sqrt(0.75).
    ShapeSurface s(
        patches(test::cylinder_band(0, 1, 0, 1, 0, kPi / 2), test::cylinder_band(1, 1, 0, 1, kPi / 2, kPi)),
        2, 6, 12);
    const float x = std::sqrt(0.75f);
    const t_vect3 P{2, 0.5f, 0.5f};
    const t_vect3 D{-1, 0, 0};
    const float chord = 2e-2f;

    const Query fresh = nearest(s, P, D, false);
    ASSERT_TRUE(fresh.ok);
    EXPECT_NEAR(std::fabs(fresh.X[0]), x, chord);
    // The last hit on the other side decides which crossing is found.
    for (float side : {-1.0f, 1.0f}) {
        ASSERT_TRUE(nearest(s, {side * x, 0.5f, 3}, {0, 0, -1}, false).ok);
        const Query q = nearest(s, P, D, false);
        ASSERT_TRUE(q.ok);
        EXPECT_NEAR(q.X[0], side * x, chord);
        EXPECT_EQ(q.triangle->idPatch, side < 0 ? 1 : 0);
    }
    s.resetCurrentTriangle();
    EXPECT_THAT(nearest(s, P, D, false).X, NearVec(fresh.X, 0));

    // intersectionDroite follows the same cache.
    t_vect3 X{};
    ptr_triangleSurface t = nullptr;
    ASSERT_TRUE(s.intersectionDroite({-x, 0.5f, 3}, {0, 0, -1}, X, t, false));
    ASSERT_TRUE(s.intersectionDroite(P, D, X, t, false));
    EXPECT_NEAR(X[0], -x, chord);
    EXPECT_EQ(s.f_currentTriangle, t);
}

TEST(SurfaceIntersection, RandomLinesThroughASphereCapHitTheirTriangle) {
    // Polar angles 0.2 to 1 in two patches side by side; the grid step is at most 0.25 rad,
    // whose chord lies within 1 - cos(0.125) of the sphere.
    ShapeSurface s(patches(sphere_band(0, 0.2, 1.0, 0, kPi), sphere_band(1, 0.2, 1.0, kPi, 2 * kPi)), 2, 8,
                   14);
    const float chordError = static_cast<float>(1 - std::cos(0.125)) + 1e-5f;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unitRange(0.0f, 1.0f);
    std::uniform_real_distribution<float> tilt(-0.5f, 0.5f);
    for (int i = 0; i < 200; ++i) {
        const double th = 0.25 + 0.7 * unitRange(random);
        const double ph = 2 * kPi * unitRange(random);
        const t_vect3 Q = v3(std::sin(th) * std::cos(ph), std::sin(th) * std::sin(ph), std::cos(th));
        const t_vect3 D = vect3_unit({Q[0] + tilt(random), Q[1] + tilt(random), Q[2] + tilt(random)});
        const t_vect3 P = vect3_add_scaled(Q, D, 0.5f * (unitRange(random) - 0.5f));
        for (bool droite : {false, true}) {
            t_vect3 X{};
            ptr_triangleSurface t = nullptr;
            bool onMould = false;
            const bool ok = droite ? s.intersectionDroite(P, D, X, t, false)
                                   : s.GetIntersectionLaPlusProche(P, D, X, t, onMould, 0.05f, false, false);
            ASSERT_TRUE(ok) << i;
            ASSERT_NE(t, nullptr);
            EXPECT_NEAR(vect3_dot(t->normal, vect3_sub(*t->vertex[0], X)), 0.0f, 1e-5f) << i;
            // Inside its edges: every edge sees X on the side of the triangle's normal.
            for (size_t e = 0; e < 3; ++e) {
                const t_vect3 side =
                    vect3_cross(t->edges(static_cast<int32_t>(e)), vect3_sub(*t->vertex[e], X));
                EXPECT_GE(vect3_dot(side, t->normal), -1e-6f) << i << " edge " << e;
            }
            EXPECT_NEAR(vect3_length(X), 1.0f, chordError) << i;
            EXPECT_NEAR(vect3_length(vect3_cross(vect3_sub(P, X), D)), 0.0f, 1e-5f) << i;
        }
    }
}

// The same queries, in the same order, on two copies of a surface: one searches every triangle
// through the patches' trees of boxes, the other by the loop over the runs in order. Every answer
// (the point to the bit, the triangle, whether it lies on the mould, the counts) must agree, also
// where the walk from the last hit decides between two crossings and where the fall-back on the
// nearest triangle answers.
TEST(SurfaceIntersection, TreeSearchAnswersAsTheLoopInOrder) {
    struct Line {
        t_vect3 P;
        t_vect3 D;
        bool fallback;
        bool excludeMargin;
        // Forget the last hit first, so that the walk starts afresh (and often goes astray).
        bool reset;
    };
    struct Case {
        const char* name;
        std::function<std::unique_ptr<t_surface_tarv>()> make;
        std::vector<Line> lines;
    };
    const Margins margins{{true, 0.1f}, {true, 0.1f}, {true, 0.1f}, {true, 0.1f}};
    auto shape = [](auto&&... p_args) {
        return std::make_unique<ShapeSurface>(std::forward<decltype(p_args)>(p_args)...);
    };
    std::vector<Case> cases;
    // Four unit squares of a fine grid with margins: lines through grid vertices shared by four
    // triangles or by patches (ties the first triangle in order wins), inside margins, beside the
    // surface, parallel to it, grazing.
    cases.push_back({"plane grid",
                     [&] {
                         std::vector<std::unique_ptr<AnalyticPatch>> list;
                         for (int32_t j = 0; j < 2; ++j)
                             for (int32_t i = 0; i < 2; ++i)
                                 list.push_back(test::plane_patch(2 * j + i, i, j, 1, 1));
                         return shape(std::move(list), 2, 30, 30, margins);
                     },
                     {{{0.5f, 0.5f, 1}, kUp, false, false, true},
                      {{1, 1, 1}, kUp, false, false, true},
                      {{1, 0.5f, -1}, kUp, false, false, true},
                      {{1.5f, 1.5f, 1}, vect3_unit({1, 1, -1}), false, false, false},
                      {{-0.05f, 0.3f, 1}, kUp, false, false, true},
                      {{-0.05f, 0.3f, 1}, kUp, false, true, true},
                      {{-0.05f, 0.3f, 1}, kUp, true, true, true},
                      {{3, 3, 1}, kUp, false, false, true},
                      {{3, 3, 1}, kUp, true, false, true},
                      {{0.5f, 0.5f, 1}, {1, 0, 0}, true, false, true},
                      {{-1, 0.5f, 0}, {1, 0, 0}, false, false, true},
                      {{0.2f, 0.7f, 1e-4f}, vect3_unit({1, 0.2f, -1e-6f}), false, false, true},
                      {{1.9f, 1.9f, 1}, kUp, false, false, false},
                      {{0.1f, 0.1f, 1}, kUp, false, false, false}}});
    // The same grid whose first patch holds vertices that are no number, as a damaged design's
    // mould may: its triangles are never crossed, and a line in the plane crosses none.
    cases.push_back({"plane grid with no numbers",
                     [&] {
                         std::vector<std::unique_ptr<AnalyticPatch>> list;
                         for (int32_t j = 0; j < 2; ++j)
                             for (int32_t i = 0; i < 2; ++i)
                                 list.push_back(test::plane_patch(2 * j + i, i, j, 1, 1));
                         auto s = shape(std::move(list), 2, 30, 30, margins);
                         std::vector<t_vect3>& vertices = s->GetPatch(0)->f_vertex;
                         for (size_t k = 0; k < vertices.size(); k += k < vertices.size() / 2 ? 1 : 7)
                             vertices[k][k % 3] = std::numeric_limits<float>::quiet_NaN();
                         return s;
                     },
                     {{{0.5f, 0.5f, 1}, kUp, false, false, true},
                      {{0.5f, 0.9f, 1}, kUp, true, false, true},
                      {{1.5f, 0.5f, 1}, kUp, false, false, true},
                      {{-1, 0.5f, 0}, {1, 0, 0}, true, false, true},
                      {{0.3f, 0.8f, 1}, kUp, false, false, false}}});
    // A half cylinder in two patches: the line along x crosses it twice, and the last hit on
    // either side decides which crossing is found.
    const float x = std::sqrt(0.75f);
    cases.push_back({"cylinder",
                     [&] {
                         return shape(patches(test::cylinder_band(0, 1, 0, 1, 0, kPi / 2),
                                              test::cylinder_band(1, 1, 0, 1, kPi / 2, kPi)),
                                      2, 20, 40);
                     },
                     {{{2, 0.5f, 0.5f}, {-1, 0, 0}, false, false, true},
                      {{-x, 0.5f, 3}, {0, 0, -1}, false, false, false},
                      {{2, 0.5f, 0.5f}, {-1, 0, 0}, false, false, false},
                      {{x, 0.5f, 3}, {0, 0, -1}, false, false, false},
                      {{2, 0.5f, 0.5f}, {-1, 0, 0}, false, false, false},
                      {{2, 0.5f, 0.5f}, {1, 0, 0}, false, false, true},
                      {{0, 0.5f, 0}, {0, 0, 1}, false, false, true},
                      {{0, 0.5f, 0}, {0, 1, 0}, true, false, true},
                      {{0, 3, 0.5f}, {1, 0, 0}, true, false, true}}});
    // A sphere cap in two patches: random lines through it and beside it.
    cases.push_back(
        {"sphere cap",
         [&] {
             return shape(patches(sphere_band(0, 0.2, 1.0, 0, kPi), sphere_band(1, 0.2, 1.0, kPi, 2 * kPi)),
                          2, 16, 28);
         },
         {}});
    std::mt19937 random(245);
    std::uniform_real_distribution<float> unitRange(0.0f, 1.0f);
    for (int32_t i = 0; i < 300; ++i) {
        const float th = 1.4f * unitRange(random);
        const float ph = 6.3f * unitRange(random);
        const t_vect3 Q{std::sin(th) * std::cos(ph), std::sin(th) * std::sin(ph), std::cos(th)};
        const t_vect3 D =
            vect3_unit({unitRange(random) - 0.5f, unitRange(random) - 0.5f, unitRange(random) - 0.5f});
        cases.back().lines.push_back({Q, D, i % 3 == 0, i % 5 == 0, i % 2 == 0});
    }

    for (const Case& c : cases) {
        std::unique_ptr<t_surface_tarv> tree = c.make();
        std::unique_ptr<t_surface_tarv> loop = c.make();
        loop->f_lineSearchByTree = false;
        // A triangle named by its patch and its place there, the same in both copies.
        auto where = [](t_surface_tarv& p_s, ptr_triangleSurface p_t) -> std::pair<int32_t, ptrdiff_t> {
            if (p_t == nullptr)
                return {-1, -1};
            return {p_t->idPatch, p_t - p_s.GetPatch(p_t->idPatch)->f_triangles.data()};
        };
        int32_t searched = 0;
        for (size_t i = 0; i < c.lines.size(); ++i) {
            const Line& l = c.lines[i];
            if (l.reset) {
                tree->resetCurrentTriangle();
                loop->resetCurrentTriangle();
            }
            const Query a = nearest(*tree, l.P, l.D, l.fallback, l.excludeMargin);
            const Query b = nearest(*loop, l.P, l.D, l.fallback, l.excludeMargin);
            ASSERT_EQ(a.ok, b.ok) << c.name << " line " << i;
            EXPECT_EQ(a.onMould, b.onMould) << c.name << " line " << i;
            EXPECT_TRUE(same_bits(a.X, b.X)) << c.name << " line " << i;
            EXPECT_EQ(where(*tree, a.triangle), where(*loop, b.triangle)) << c.name << " line " << i;
            EXPECT_EQ(tree->f_debug.nbIterationTriangle, loop->f_debug.nbIterationTriangle) << c.name << i;
            for (int32_t k = 0; k < tree->GetNbPatchs(); ++k)
                EXPECT_EQ(where(*tree, tree->GetPatch(k)->f_currentTriangle),
                          where(*loop, loop->GetPatch(k)->f_currentTriangle))
                    << c.name << " line " << i << " patch " << k;
            searched = tree->f_debug.nbIterationRechercheBrutale;
        }
        EXPECT_EQ(searched, loop->f_debug.nbIterationRechercheBrutale) << c.name;
        EXPECT_GT(searched, 0) << c.name;
    }
}

TEST(SurfaceIntersection, NoPatchesAndStaleCachesFailCleanly) {
    class Bare : public t_surface_tarv {};
    Bare bare;
    const Query q = nearest(bare, {0, 0, 1}, kUp, true);
    EXPECT_FALSE(q.ok);
    EXPECT_THAT(q.X, NearVec(kNoPoint, 0));
    EXPECT_EQ(q.triangle, nullptr);
    t_vect3 X{};
    ptr_triangleSurface t = nullptr;
    EXPECT_FALSE(bare.intersectionDroite({0, 0, 1}, kUp, X, t, false));
    EXPECT_THAT(bare.CalculNormaleLocaleApprox({0, 0, 1}), NearVec(kUp, 0));

    // A triangle kept from before a rebuild is never walked from.
    test::GridSurface s;
    s.Mesh(2, 2, 5, 5);
    ASSERT_TRUE(nearest(s, {0.5f, 0.5f, 1}, kUp, false).ok);
    const ptr_triangleSurface old = s.f_currentTriangle;
    s.Mesh(2, 2, 6, 6);
    EXPECT_EQ(s.f_currentTriangle, nullptr);
    s.f_currentTriangle = old;
    const Query after = nearest(s, {1.5f, 1.5f, 1}, kUp, false);
    ASSERT_TRUE(after.ok);
    EXPECT_TRUE(s.HoldsTriangle(after.triangle));
    EXPECT_FALSE(s.HoldsTriangle(
        reinterpret_cast<const t_triangleSurface*>(reinterpret_cast<const char*>(after.triangle) + 4)));

    // A direction that is no number, or a zero one (a damaged file's plane), fails at once,
    // without trying every triangle of every patch.
    for (const t_vect3 lost :
         {t_vect3{0, std::numeric_limits<float>::quiet_NaN(), 1}, t_vect3{0, -0.0f, 0}}) {
        const int32_t tried = s.f_debug.nbIterationTriangle;
        const Query none = nearest(s, {1.5f, 1.5f, 1}, lost, true);
        EXPECT_FALSE(none.ok);
        EXPECT_EQ(none.triangle, nullptr);
        EXPECT_FALSE(s.intersectionDroite({1.5f, 1.5f, 1}, lost, X, t, false));
        EXPECT_EQ(t, nullptr);
        EXPECT_EQ(s.f_debug.nbIterationTriangle, tried);
    }
}

TEST(SurfaceIntersection, PointAndNormalQueries) {
    test::GridSurface s;
    s.Mesh(2, 2, 5, 5);
    bool out = false;
    bool onMould = false;
    EXPECT_THAT(s.Point_SurfaceLePlusProche({0.3f, 1.2f, 5}, kUp, out, onMould, 1.0f, false),
                NearVec(t_vect3{0.3f, 1.2f, 0}, 1e-6));
    EXPECT_FALSE(out);
    EXPECT_TRUE(onMould);
    s.Point_SurfaceLePlusProche({7, 7, 5}, kUp, out, onMould, 1.0f, false);
    EXPECT_TRUE(out);

    ShapeSurface cylinder(patches(test::cylinder_band(0, 1, 0, 1, 0, kPi / 2)), 1, 6, 12);
    const t_vect3 n = cylinder.CalculNormaleLocaleApprox({0.6f, 0.5f, 0});
    EXPECT_THAT(n, NearVec(t_vect3{0.6f, 0, 0.8f}, 0.08));
    EXPECT_NEAR(vect3_length(n), 1.0f, 1e-6f);
}

TEST(SurfaceIntersection, ProjectingAPolylineVertically) {
    // A flat patch, and beside it a wall standing along the projection direction.
    auto wall = std::make_unique<AnalyticPatch>(
        1, [](double s, double t) { return v3(3, t, s); }, [](double, double) { return v3(-1, 0, 0); });
    ShapeSurface s(patches(test::plane_patch(0, 0, 0, 1, 1), std::move(wall)), 2, 4, 4, {}, false);
    t_polygone_3d poly;
    poly.ajouter({0.5f, 0.5f, 5});
    poly.ajouter({3.1f, 0.5f, 0.5f});
    poly.ajouter({0.2f, 0.7f, -2});
    std::vector<ptr_triangleSurface> triangles{nullptr, nullptr, nullptr, nullptr, nullptr};
    EXPECT_FALSE(s.ProjeterPoly3DSurSurface(poly, triangles));
    ASSERT_EQ(triangles.size(), 3u);
    EXPECT_THAT(poly.Items(0), NearVec(t_vect3{0.5f, 0.5f, 0}, 1e-6));
    EXPECT_THAT(poly.Items(1), NearVec(t_vect3{3.1f, 0.5f, 0.5f}, 0));
    EXPECT_THAT(poly.Items(2), NearVec(t_vect3{0.2f, 0.7f, 0}, 1e-6));
    EXPECT_NE(triangles[0], nullptr);
    EXPECT_EQ(triangles[1], nullptr);
    EXPECT_NE(triangles[2], nullptr);

    t_polygone_3d onFlat;
    onFlat.ajouter({0.1f, 0.1f, 1});
    EXPECT_TRUE(s.ProjeterPoly3DSurSurface(onFlat, triangles));
    EXPECT_EQ(triangles.size(), 1u);
}

} // namespace
} // namespace tv
