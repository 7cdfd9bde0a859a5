#include "triangulator/locator.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tv::triangulator {

namespace {

// Not a distance: barycentric coordinates down to this (relative) amount below 0 still count as
// inside, so that points on a shared edge find one of its two triangles despite rounding.
constexpr double kInsideTolerance = 1e-9;
// Not a distance: a point outside the grid by less than this fraction of a cell is still looked
// for in it.
constexpr double kGridMarginCells = 1e-6;

double cross(Point2 o, Point2 a, Point2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

Point2 closest_on_segment(Point2 p, Point2 a, Point2 b) {
    double dx = b.x - a.x, dy = b.y - a.y;
    double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return {a.x + t * dx, a.y + t * dy};
}

double distance2(Point2 a, Point2 b) {
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

} // namespace

TriangleLocator::TriangleLocator(const std::vector<Point2>& points, const std::vector<Triangle>& triangles)
    : f_points(points), f_triangles(triangles) {
    if (f_triangles.empty())
        return;
    double max_x = -std::numeric_limits<double>::infinity(), max_y = max_x;
    f_minX = std::numeric_limits<double>::infinity();
    f_minY = f_minX;
    for (const Triangle& t : f_triangles)
        for (int v : t) {
            f_minX = std::min(f_minX, f_points[v].x);
            f_minY = std::min(f_minY, f_points[v].y);
            max_x = std::max(max_x, f_points[v].x);
            max_y = std::max(max_y, f_points[v].y);
        }
    double w = max_x - f_minX, h = max_y - f_minY;
    double extent = std::max(w, h);
    if (!(extent > 0))
        extent = 1;
    double n = double(f_triangles.size());
    // A triangle is listed in every bucket its frame overlaps: with long or overlapping triangles (a
    // fan, a strip of slivers) small buckets would take memory quadratic in the triangle count.
    // Buckets at least this large keep the entries to a few per triangle.
    double frame_area = 0, frame_sides = 0;
    for (const Triangle& t : f_triangles) {
        double x0 = std::min({f_points[t[0]].x, f_points[t[1]].x, f_points[t[2]].x});
        double x1 = std::max({f_points[t[0]].x, f_points[t[1]].x, f_points[t[2]].x});
        double y0 = std::min({f_points[t[0]].y, f_points[t[1]].y, f_points[t[2]].y});
        double y1 = std::max({f_points[t[0]].y, f_points[t[1]].y, f_points[t[2]].y});
        frame_area += (x1 - x0) * (y1 - y0);
        frame_sides += (x1 - x0) + (y1 - y0);
    }
    constexpr double kEntriesPerTriangle = 8;
    // About one triangle per bucket for an evenly spread mesh.
    f_cell = std::max({std::sqrt(w * h / n), extent / n, std::sqrt(frame_area / (kEntriesPerTriangle * n)),
                       frame_sides / (kEntriesPerTriangle * n)});
    f_inverseCell = 1 / f_cell;
    f_nx = long(w / f_cell) + 1;
    f_ny = long(h / f_cell) + 1;

    std::vector<long> ranges(f_triangles.size() * 4);
    f_cellStart.assign(size_t(f_nx * f_ny) + 1, 0);
    for (size_t i = 0; i < f_triangles.size(); ++i) {
        const Triangle& t = f_triangles[i];
        long x0 = f_nx, y0 = f_ny, x1 = -1, y1 = -1;
        for (int v : t) {
            long cx, cy;
            CellOf(f_points[v], cx, cy);
            x0 = std::min(x0, cx);
            y0 = std::min(y0, cy);
            x1 = std::max(x1, cx);
            y1 = std::max(y1, cy);
        }
        ranges[4 * i] = x0;
        ranges[4 * i + 1] = y0;
        ranges[4 * i + 2] = x1;
        ranges[4 * i + 3] = y1;
        for (long y = y0; y <= y1; ++y)
            for (long x = x0; x <= x1; ++x)
                ++f_cellStart[size_t(y * f_nx + x) + 1];
    }
    for (size_t c = 1; c < f_cellStart.size(); ++c)
        f_cellStart[c] += f_cellStart[c - 1];
    f_cellItems.resize(f_cellStart.back());
    std::vector<size_t> fill(f_cellStart.begin(), f_cellStart.end() - 1);
    for (size_t i = 0; i < f_triangles.size(); ++i)
        for (long y = ranges[4 * i + 1]; y <= ranges[4 * i + 3]; ++y)
            for (long x = ranges[4 * i]; x <= ranges[4 * i + 2]; ++x)
                f_cellItems[fill[size_t(y * f_nx + x)]++] = int(i);
}

void TriangleLocator::CellOf(Point2 p, long& cx, long& cy) const {
    double fx = std::floor((p.x - f_minX) / f_cell);
    double fy = std::floor((p.y - f_minY) / f_cell);
    cx = long(std::clamp(fx, 0.0, double(f_nx - 1)));
    cy = long(std::clamp(fy, 0.0, double(f_ny - 1)));
}

size_t TriangleLocator::CellIndex(Point2 p) const {
    long cx, cy;
    CellOf(p, cx, cy);
    return size_t(cy * f_nx + cx);
}

size_t TriangleLocator::CellNear(Point2 p, bool& near_border) const {
    // A product in place of CellOf's quotient differs from it by a rounding, which moves a point
    // across a border only when it lies at one; far along a grid of millions of buckets that
    // rounding outgrows the border's margin, so that there every point counts as at a border.
    constexpr double kBorder = 1e-9, kFarthest = 0x1p22;
    double x = (p.x - f_minX) * f_inverseCell, y = (p.y - f_minY) * f_inverseCell;
    double fx = std::floor(x), fy = std::floor(y);
    near_border =
        !(x - fx >= kBorder && x - fx <= 1 - kBorder && y - fy >= kBorder && y - fy <= 1 - kBorder &&
          fx >= 0 && fx < double(f_nx) && fy >= 0 && fy < double(f_ny) && x < kFarthest && y < kFarthest);
    // Written so that NaN falls into the first bucket.
    long cx = fx >= 0 ? long(std::min(fx, double(f_nx - 1))) : 0;
    long cy = fy >= 0 ? long(std::min(fy, double(f_ny - 1))) : 0;
    return size_t(cy * f_nx + cx);
}

std::array<double, 3> TriangleLocator::RawWeights(int t, Point2 p) const {
    const Point2& a = f_points[f_triangles[t][0]];
    const Point2& b = f_points[f_triangles[t][1]];
    const Point2& c = f_points[f_triangles[t][2]];
    double d = cross(a, b, c);
    double wb = cross(a, p, c) / d; // (p - a) x (c - a) / (b - a) x (c - a)
    double wc = cross(a, b, p) / d;
    return {1 - wb - wc, wb, wc};
}

double TriangleLocator::Distance(int t, Point2 p) const {
    auto w = RawWeights(t, p);
    if (w[0] >= 0 && w[1] >= 0 && w[2] >= 0)
        return 0;
    double best = std::numeric_limits<double>::infinity();
    for (int k = 0; k < 3; ++k) {
        Point2 a = f_points[f_triangles[t][k]], b = f_points[f_triangles[t][(k + 1) % 3]];
        best = std::min(best, distance2(p, closest_on_segment(p, a, b)));
    }
    return std::sqrt(best);
}

int TriangleLocator::Find(Point2 p) const {
    if (f_triangles.empty() || !std::isfinite(p.x) || !std::isfinite(p.y))
        return -1;
    double margin = f_cell * kGridMarginCells;
    if (p.x < f_minX - margin || p.y < f_minY - margin || p.x > f_minX + double(f_nx) * f_cell + margin ||
        p.y > f_minY + double(f_ny) * f_cell + margin)
        return -1;
    size_t c = CellIndex(p);
    int best = -1;
    double best_min = -kInsideTolerance;
    for (size_t k = f_cellStart[c]; k < f_cellStart[c + 1]; ++k) {
        int t = f_cellItems[k];
        auto w = RawWeights(t, p);
        double m = std::min({w[0], w[1], w[2]});
        // Clearly inside: where triangles do not overlap, no other one comes close to holding p.
        if (m > kInsideTolerance)
            return t;
        if (m >= best_min) { // NaN (flat triangle) never passes
            best_min = m;
            best = t;
        }
    }
    return best;
}

bool TriangleLocator::strictly_inside(int t, Point2 p) const {
    auto w = RawWeights(t, p);
    return std::min({w[0], w[1], w[2]}) > kInsideTolerance;
}

int TriangleLocator::FindNearest(Point2 p) const {
    int inside = Find(p);
    if (inside >= 0 || f_triangles.empty())
        return inside;
    long cx, cy;
    CellOf(p, cx, cy);
    int best = -1;
    double best_distance = std::numeric_limits<double>::infinity();
    long rings = std::max(f_nx, f_ny);
    for (long r = 0; r <= rings; ++r) {
        for (long y = cy - r; y <= cy + r; ++y) {
            if (y < 0 || y >= f_ny)
                continue;
            bool edge_row = y == cy - r || y == cy + r;
            for (long x = cx - r; x <= cx + r; x += (edge_row ? 1 : 2 * r)) {
                if (x >= 0 && x < f_nx) {
                    size_t c = size_t(y * f_nx + x);
                    for (size_t k = f_cellStart[c]; k < f_cellStart[c + 1]; ++k) {
                        double d = Distance(f_cellItems[k], p);
                        if (d < best_distance) {
                            best_distance = d;
                            best = f_cellItems[k];
                        }
                    }
                }
                if (r == 0)
                    break;
            }
        }
        // Buckets of the next ring lie at least r cells away from the one holding p.
        if (best >= 0 && best_distance <= double(r) * f_cell)
            break;
    }
    return best;
}

std::array<double, 3> TriangleLocator::Weights(int t, Point2 p) const {
    auto w = RawWeights(t, p);
    if (w[0] >= 0 && w[1] >= 0 && w[2] >= 0)
        return w;
    Point2 q = p;
    double best = std::numeric_limits<double>::infinity();
    for (int k = 0; k < 3; ++k) {
        Point2 a = f_points[f_triangles[t][k]], b = f_points[f_triangles[t][(k + 1) % 3]];
        Point2 c = closest_on_segment(p, a, b);
        double d = distance2(p, c);
        if (d < best) {
            best = d;
            q = c;
        }
    }
    w = RawWeights(t, q);
    double sum = 0;
    for (double& x : w) {
        x = std::clamp(std::isfinite(x) ? x : 0.0, 0.0, 1.0);
        sum += x;
    }
    if (sum > 0)
        for (double& x : w)
            x /= sum;
    else
        w = {1, 0, 0};
    return w;
}

bool TriangleLocator::Interpolate(Point2 p, const std::vector<double>& values, int count, double* out) const {
    int t = FindNearest(p);
    if (t < 0)
        return false;
    auto w = Weights(t, p);
    for (int k = 0; k < count; ++k) {
        double v = 0;
        for (int i = 0; i < 3; ++i)
            v += w[i] * values[size_t(f_triangles[t][i]) * size_t(count) + size_t(k)];
        out[k] = v;
    }
    return true;
}

} // namespace tv::triangulator
