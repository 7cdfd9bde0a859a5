// Point location in a fixed set of triangles through a uniform grid of buckets. It answers which
// triangle of an earlier mesh a point falls in: to interpolate vertex attributes, to look up
// per-triangle area bounds and to tell the meshed region from its holes.
#pragma once

#include "triangulator/triangle_io.h"

#include <array>
#include <vector>

namespace tv::triangulator {

class TriangleLocator {
public:
    // Keeps references to `points` and `triangles`: both must outlive the locator.
    TriangleLocator(const std::vector<Point2>& points, const std::vector<Triangle>& triangles);

    // The triangle that holds p (boundary included, within a relative tolerance), or -1.
    int find(Point2 p) const;
    // The triangle that holds p, else the one nearest to it; -1 only when there is no triangle.
    int find_nearest(Point2 p) const;
    // Whether p lies inside triangle t, clear of its sides by more than find's tolerance: where the
    // triangles do not overlap, find then gives t too, which spares the search for points near the
    // previous one.
    bool strictly_inside(int t, Point2 p) const;
    // Barycentric coordinates of p in triangle t, clamped onto the triangle when p lies outside it.
    std::array<double, 3> weights(int t, Point2 p) const;

    // Linear interpolation of `count` values per vertex (vertex after vertex in `values`) at p, into
    // `out`; the nearest triangle serves when p lies outside every triangle. Returns false when
    // there is no triangle at all.
    bool interpolate(Point2 p, const std::vector<double>& values, int count, double* out) const;

    size_t size() const { return triangles_.size(); }
    // Triangle entries over all buckets: a few per triangle whatever the mesh's shape.
    size_t bucket_entries() const { return cell_items_.size(); }

private:
    std::array<double, 3> raw_weights(int t, Point2 p) const;
    double distance(int t, Point2 p) const;
    void cell_of(Point2 p, long& cx, long& cy) const;

    const std::vector<Point2>& points_;
    const std::vector<Triangle>& triangles_;
    double min_x_ = 0, min_y_ = 0, cell_ = 1;
    long nx_ = 0, ny_ = 0;
    std::vector<size_t> cell_start_; // nx_*ny_+1 offsets into cell_items_
    std::vector<int> cell_items_;
};

} // namespace tv::triangulator
