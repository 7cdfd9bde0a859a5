// Point location in a fixed set of triangles through a uniform grid of buckets. It answers which
// triangle of an earlier mesh a point falls in: to interpolate vertex attributes, to look up
// per-triangle area bounds and to tell the meshed region from its holes.
#pragma once

#include "triangulator/triangle_io.h"

#include <array>
#include <span>
#include <vector>

namespace tv::triangulator {

class TriangleLocator {
public:
    // Keeps references to `points` and `triangles`: both must outlive the locator.
    TriangleLocator(const std::vector<Point2>& points, const std::vector<Triangle>& triangles);

    // The triangle that holds p (boundary included, within a relative tolerance), or -1.
    int Find(Point2 p) const;
    // The triangle that holds p, else the one nearest to it; -1 only when there is no triangle.
    int FindNearest(Point2 p) const;
    // Whether p lies inside triangle t, clear of its sides by more than find's tolerance: where the
    // triangles do not overlap, find then gives t too, which spares the search for points near the
    // previous one.
    bool strictly_inside(int t, Point2 p) const;
    // Barycentric coordinates of p in triangle t, clamped onto the triangle when p lies outside it.
    std::array<double, 3> Weights(int t, Point2 p) const;

    // Linear interpolation of `count` values per vertex (vertex after vertex in `values`) at p, into
    // `out`; the nearest triangle serves when p lies outside every triangle. Returns false when
    // there is no triangle at all.
    bool Interpolate(Point2 p, const std::vector<double>& values, int count, double* out) const;

    // The bucket that Find searches for p, among GetCellCount() buckets laid out row after row of
    // GetColumns().
    size_t CellIndex(Point2 p) const;
    // The same bucket, found faster, where p lies clear of its border; `near_border` tells whether
    // p lies within a billionth of a bucket's width of a border, or outside the grid, when the
    // bucket may be one next to Find's.
    size_t CellNear(Point2 p, bool& near_border) const;
    size_t GetCellCount() const { return f_cellStart.empty() ? 0 : f_cellStart.size() - 1; }
    long GetColumns() const { return f_nx; }
    // The triangles listed in bucket c: every triangle whose frame overlaps it.
    std::span<const int> CellTriangles(size_t c) const {
        return {f_cellItems.data() + f_cellStart[c], f_cellStart[c + 1] - f_cellStart[c]};
    }

    size_t GetSize() const { return f_triangles.size(); }
    const std::vector<Triangle>& GetTriangles() const { return f_triangles; }
    // Triangle entries over all buckets: a few per triangle whatever the mesh's shape.
    size_t GetBucketEntries() const { return f_cellItems.size(); }

private:
    std::array<double, 3> RawWeights(int t, Point2 p) const;
    double Distance(int t, Point2 p) const;
    void CellOf(Point2 p, long& cx, long& cy) const;

    const std::vector<Point2>& f_points;
    const std::vector<Triangle>& f_triangles;
    double f_minX = 0, f_minY = 0, f_cell = 1, f_inverseCell = 1;
    long f_nx = 0, f_ny = 0;
    std::vector<size_t> f_cellStart; // f_nx*f_ny+1 offsets into f_cellItems
    std::vector<int> f_cellItems;
};

} // namespace tv::triangulator
