#include "support/analytic_patches.h"

#include "surface/surface_triangles.h"

#include "support/float_matchers.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tv {
namespace {

using test::NearVec;

bool has_vertex(const t_triangleSurface& t, const t_vect3* v) {
    return std::find(t.vertex.begin(), t.vertex.end(), v) != t.vertex.end();
}

TEST(SurfaceTriangles, StepForwardThenBackwardComesBackAboutTheSameVertex) {
    auto p = test::plane_patch(0, 0, 0, 1, 1);
    p->genererMaillagePatchSurface(4, 5, {}, {}, {}, {}, false, {}, false, {});
    p->updateTrianglesList();
    int steps = 0;
    for (t_triangleSurface& t : p->f_triangles)
        for (int32_t e = 0; e < 3; ++e) {
            int32_t k = e;
            ptr_triangleSurface n = triangle_step_edge(&t, k, true);
            EXPECT_EQ(k, (e + 1) % 3);
            if (n == nullptr)
                continue;
            ++steps;
            // The vertex turned about keeps its place as index k in the neighbour.
            EXPECT_EQ(n->vertex[static_cast<size_t>(k)], t.vertex[static_cast<size_t>(e)]);
            ptr_triangleSurface back = triangle_step_edge(n, k, false);
            EXPECT_EQ(back, &t);
            EXPECT_EQ(k, e);
        }
    EXPECT_GT(steps, 0);
}

TEST(SurfaceTriangles, SkipMarginTurnsPastMarginTrianglesOrStays) {
    // Margin cells on the left column of a 3 x 4 grid.
    auto p = test::plane_patch(0, 0, 0, 1, 1);
    p->genererMaillagePatchSurface(3, 4, {}, {}, {true, 0.1f}, {}, false, {}, false, {});
    p->updateTrianglesList();
    // Cell (row 1, column 0), first triangle: a margin triangle whose vertex 2 is an inner
    // grid point shared with the margin triangle below and the inner cells.
    ptr_triangleSurface start = &p->f_triangles[static_cast<size_t>(2 * (p->f_tailleMaillageForT - 1))];
    ASSERT_TRUE(start->isTriangleMarge);
    const t_vect3* pivot = start->vertex[2];
    ptr_triangleSurface found = triangle_skip_margin(start, 2);
    ASSERT_NE(found, start);
    EXPECT_FALSE(found->isTriangleMarge);
    EXPECT_TRUE(has_vertex(*found, pivot));
    // Vertex 0 of the bottom-left triangle is the grid's corner: the border comes first.
    EXPECT_EQ(triangle_skip_margin(&p->f_triangles[0], 0), &p->f_triangles[0]);
}

TEST(SurfaceTriangles, NearestVertexAndEdgeWithinTheLimit) {
    t_vect3 v[3] = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}};
    t_triangleSurface other{};
    t_triangleSurface t{};
    t.vertex = {&v[0], &v[1], &v[2]};
    t.CalculerGeometrie();
    t.neighbours = {nullptr, &other, nullptr};

    EXPECT_EQ(triangle_nearest_vertex(t, {1.9f, 0.2f, 0}, 1.0f), 1);
    EXPECT_EQ(triangle_nearest_vertex(t, {1.9f, 0.2f, 0}, 0.04f), -1); // 0.05 is not below
    EXPECT_EQ(triangle_nearest_vertex(t, {1, 1, 0}, 100.0f), 0);       // ties keep the first

    // (1.2, 1.2) is 0.2 * sqrt(2) from the hypotenuse (edge 1) and 1.2 from the others.
    EXPECT_EQ(triangle_nearest_edge(t, {1.2f, 1.2f, 0}, false, 10.0f), 1);
    EXPECT_EQ(triangle_nearest_edge(t, {1.2f, 1.2f, 0}, false, 0.05f), -1);
    EXPECT_EQ(triangle_nearest_edge(t, {0.5f, -0.1f, 0}, false, 10.0f), 0);
    EXPECT_EQ(triangle_nearest_edge(t, {0.5f, -0.1f, 0}, true, 10.0f), 1);
    EXPECT_EQ(triangle_nearest_edge(t, {0.5f, -0.1f, 0}, true, 1.0f), -1);

    EXPECT_THAT(triangle_edge_closest_point(t, {2, 2, 1}, 1), NearVec(t_vect3{1, 1, 0}, 1e-6));
    EXPECT_THAT(triangle_edge_closest_point(t, {5, -1, 0}, 0), NearVec(t_vect3{2, 0, 0}, 1e-6));
}

} // namespace
} // namespace tv
