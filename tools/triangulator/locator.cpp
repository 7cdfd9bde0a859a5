#include "triangulator/locator.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tv::triangulator {

namespace {

// Barycentric coordinates down to this (relative) amount below 0 still count as inside, so that
// points on a shared edge find one of its two triangles despite rounding.
constexpr double kInsideTolerance = 1e-9;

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
    : points_(points), triangles_(triangles) {
    if (triangles_.empty())
        return;
    double max_x = -std::numeric_limits<double>::infinity(), max_y = max_x;
    min_x_ = std::numeric_limits<double>::infinity();
    min_y_ = min_x_;
    for (const Triangle& t : triangles_)
        for (int v : t) {
            min_x_ = std::min(min_x_, points_[v].x);
            min_y_ = std::min(min_y_, points_[v].y);
            max_x = std::max(max_x, points_[v].x);
            max_y = std::max(max_y, points_[v].y);
        }
    double w = max_x - min_x_, h = max_y - min_y_;
    double extent = std::max(w, h);
    if (!(extent > 0))
        extent = 1;
    double n = double(triangles_.size());
    // A triangle is listed in every bucket its frame overlaps: with long or overlapping triangles (a
    // fan, a strip of slivers) small buckets would take memory quadratic in the triangle count.
    // Buckets at least this large keep the entries to a few per triangle.
    double frame_area = 0, frame_sides = 0;
    for (const Triangle& t : triangles_) {
        double x0 = std::min({points_[t[0]].x, points_[t[1]].x, points_[t[2]].x});
        double x1 = std::max({points_[t[0]].x, points_[t[1]].x, points_[t[2]].x});
        double y0 = std::min({points_[t[0]].y, points_[t[1]].y, points_[t[2]].y});
        double y1 = std::max({points_[t[0]].y, points_[t[1]].y, points_[t[2]].y});
        frame_area += (x1 - x0) * (y1 - y0);
        frame_sides += (x1 - x0) + (y1 - y0);
    }
    constexpr double kEntriesPerTriangle = 8;
    // About one triangle per bucket for an evenly spread mesh.
    cell_ = std::max({std::sqrt(w * h / n), extent / n, std::sqrt(frame_area / (kEntriesPerTriangle * n)),
                      frame_sides / (kEntriesPerTriangle * n)});
    nx_ = long(w / cell_) + 1;
    ny_ = long(h / cell_) + 1;

    std::vector<long> ranges(triangles_.size() * 4);
    cell_start_.assign(size_t(nx_ * ny_) + 1, 0);
    for (size_t i = 0; i < triangles_.size(); ++i) {
        const Triangle& t = triangles_[i];
        long x0 = nx_, y0 = ny_, x1 = -1, y1 = -1;
        for (int v : t) {
            long cx, cy;
            cell_of(points_[v], cx, cy);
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
                ++cell_start_[size_t(y * nx_ + x) + 1];
    }
    for (size_t c = 1; c < cell_start_.size(); ++c)
        cell_start_[c] += cell_start_[c - 1];
    cell_items_.resize(cell_start_.back());
    std::vector<size_t> fill(cell_start_.begin(), cell_start_.end() - 1);
    for (size_t i = 0; i < triangles_.size(); ++i)
        for (long y = ranges[4 * i + 1]; y <= ranges[4 * i + 3]; ++y)
            for (long x = ranges[4 * i]; x <= ranges[4 * i + 2]; ++x)
                cell_items_[fill[size_t(y * nx_ + x)]++] = int(i);
}

void TriangleLocator::cell_of(Point2 p, long& cx, long& cy) const {
    double fx = std::floor((p.x - min_x_) / cell_);
    double fy = std::floor((p.y - min_y_) / cell_);
    cx = long(std::clamp(fx, 0.0, double(nx_ - 1)));
    cy = long(std::clamp(fy, 0.0, double(ny_ - 1)));
}

std::array<double, 3> TriangleLocator::raw_weights(int t, Point2 p) const {
    const Point2& a = points_[triangles_[t][0]];
    const Point2& b = points_[triangles_[t][1]];
    const Point2& c = points_[triangles_[t][2]];
    double d = cross(a, b, c);
    double wb = cross(a, p, c) / d; // (p - a) x (c - a) / (b - a) x (c - a)
    double wc = cross(a, b, p) / d;
    return {1 - wb - wc, wb, wc};
}

double TriangleLocator::distance(int t, Point2 p) const {
    auto w = raw_weights(t, p);
    if (w[0] >= 0 && w[1] >= 0 && w[2] >= 0)
        return 0;
    double best = std::numeric_limits<double>::infinity();
    for (int k = 0; k < 3; ++k) {
        Point2 a = points_[triangles_[t][k]], b = points_[triangles_[t][(k + 1) % 3]];
        best = std::min(best, distance2(p, closest_on_segment(p, a, b)));
    }
    return std::sqrt(best);
}

int TriangleLocator::find(Point2 p) const {
    if (triangles_.empty() || !std::isfinite(p.x) || !std::isfinite(p.y))
        return -1;
    double margin = cell_ * 1e-6;
    if (p.x < min_x_ - margin || p.y < min_y_ - margin || p.x > min_x_ + double(nx_) * cell_ + margin ||
        p.y > min_y_ + double(ny_) * cell_ + margin)
        return -1;
    long cx, cy;
    cell_of(p, cx, cy);
    size_t c = size_t(cy * nx_ + cx);
    int best = -1;
    double best_min = -kInsideTolerance;
    for (size_t k = cell_start_[c]; k < cell_start_[c + 1]; ++k) {
        int t = cell_items_[k];
        auto w = raw_weights(t, p);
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
    auto w = raw_weights(t, p);
    return std::min({w[0], w[1], w[2]}) > kInsideTolerance;
}

int TriangleLocator::find_nearest(Point2 p) const {
    int inside = find(p);
    if (inside >= 0 || triangles_.empty())
        return inside;
    long cx, cy;
    cell_of(p, cx, cy);
    int best = -1;
    double best_distance = std::numeric_limits<double>::infinity();
    long rings = std::max(nx_, ny_);
    for (long r = 0; r <= rings; ++r) {
        for (long y = cy - r; y <= cy + r; ++y) {
            if (y < 0 || y >= ny_)
                continue;
            bool edge_row = y == cy - r || y == cy + r;
            for (long x = cx - r; x <= cx + r; x += (edge_row ? 1 : 2 * r)) {
                if (x >= 0 && x < nx_) {
                    size_t c = size_t(y * nx_ + x);
                    for (size_t k = cell_start_[c]; k < cell_start_[c + 1]; ++k) {
                        double d = distance(cell_items_[k], p);
                        if (d < best_distance) {
                            best_distance = d;
                            best = cell_items_[k];
                        }
                    }
                }
                if (r == 0)
                    break;
            }
        }
        // Buckets of the next ring lie at least r cells away from the one holding p.
        if (best >= 0 && best_distance <= double(r) * cell_)
            break;
    }
    return best;
}

std::array<double, 3> TriangleLocator::weights(int t, Point2 p) const {
    auto w = raw_weights(t, p);
    if (w[0] >= 0 && w[1] >= 0 && w[2] >= 0)
        return w;
    Point2 q = p;
    double best = std::numeric_limits<double>::infinity();
    for (int k = 0; k < 3; ++k) {
        Point2 a = points_[triangles_[t][k]], b = points_[triangles_[t][(k + 1) % 3]];
        Point2 c = closest_on_segment(p, a, b);
        double d = distance2(p, c);
        if (d < best) {
            best = d;
            q = c;
        }
    }
    w = raw_weights(t, q);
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

bool TriangleLocator::interpolate(Point2 p, const std::vector<double>& values, int count, double* out) const {
    int t = find_nearest(p);
    if (t < 0)
        return false;
    auto w = weights(t, p);
    for (int k = 0; k < count; ++k) {
        double v = 0;
        for (int i = 0; i < 3; ++i)
            v += w[i] * values[size_t(triangles_[t][i]) * size_t(count) + size_t(k)];
        out[k] = v;
    }
    return true;
}

} // namespace tv::triangulator
