// Points and lines laid on a test mesh with their triangles, over a flat grid of plane patches.
#pragma once

#include "support/analytic_patches.h"

#include "curves/polygone_3d.h"
#include "surface/surface_tarv.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace tv::test {

// The plane z = 0 over [0, 2] x [0, 2]: 2 x 2 unit patches of 4 x 4 square cells.
inline std::unique_ptr<ShapeSurface> flat_grid() {
    return patch_grid(2, 2, 5, 5,
                      [](int32_t id, int32_t row, int32_t col) { return plane_patch(id, col, row, 1, 1); });
}

// A point of the mesh with its triangle.
struct Placed {
    t_vect3 P{};
    ptr_triangleSurface T = nullptr;
};

// Where the line through A along D meets the mesh (expected to meet it).
inline Placed place(t_surface_tarv& s, t_vect3 A, t_vect3 D) {
    s.resetCurrentTriangle();
    Placed p;
    EXPECT_TRUE(s.intersectionDroite(A, D, p.P, p.T, false));
    return p;
}

inline Placed on_flat(t_surface_tarv& s, float x, float y) {
    return place(s, {x, y, 1}, {0, 0, -1});
}

// A line of points laid on the mesh, each with its triangle.
struct Line {
    t_polygone_3d points;
    std::vector<ptr_triangleSurface> triangles;
    void Add(const Placed& p) {
        points.ajouter(p.P);
        triangles.push_back(p.T);
    }
};

} // namespace tv::test
