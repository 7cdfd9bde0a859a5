// Geometry checks and fixtures shared by the triangulator tests.
#pragma once

#include "triangulator/mesher.h"
#include "triangulator/triangle_io.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace tv::triangulator::test {

inline double signed_area(Point2 a, Point2 b, Point2 c) {
    return 0.5 * ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
}

inline double area_of(const NodeTable& nodes, const Triangle& t) {
    return signed_area(nodes.points[t[0]], nodes.points[t[1]], nodes.points[t[2]]);
}

inline Point2 centroid_of(const NodeTable& nodes, const Triangle& t) {
    const Point2 &a = nodes.points[t[0]], &b = nodes.points[t[1]], &c = nodes.points[t[2]];
    return {(a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3};
}

// Smallest interior angle of the triangle, in degrees.
inline double min_angle_of(const NodeTable& nodes, const Triangle& t) {
    double smallest = 180;
    for (int i = 0; i < 3; ++i) {
        Point2 p = nodes.points[t[i]], q = nodes.points[t[(i + 1) % 3]], r = nodes.points[t[(i + 2) % 3]];
        double ux = q.x - p.x, uy = q.y - p.y, vx = r.x - p.x, vy = r.y - p.y;
        double angle = std::atan2(std::fabs(ux * vy - uy * vx), ux * vx + uy * vy) * 180 / std::numbers::pi;
        smallest = std::min(smallest, angle);
    }
    return smallest;
}

inline double total_area(const MeshResult& r) {
    double sum = 0;
    for (const Triangle& t : r.triangles)
        sum += area_of(r.nodes, t);
    return sum;
}

inline double segment_length(const NodeTable& nodes, const Segment& s) {
    return std::hypot(nodes.points[s.b].x - nodes.points[s.a].x, nodes.points[s.b].y - nodes.points[s.a].y);
}

// Distance from p to the segment ab.
inline double distance_to_segment(Point2 p, Point2 a, Point2 b) {
    double dx = b.x - a.x, dy = b.y - a.y;
    double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y);
}

// A vertex table with one attribute per vertex (its own index, as the sail geometry writes it)
// and one marker per vertex.
struct GraphBuilder {
    MeshInput input;

    GraphBuilder() {
        input.nodes.attribute_count = 1;
        input.nodes.has_markers = true;
    }
    int add_point(double x, double y, int marker) {
        int index = int(input.nodes.points.size());
        input.nodes.points.push_back({x, y});
        input.nodes.attributes.push_back(double(index));
        input.nodes.markers.push_back(marker);
        return index;
    }
    // A closed ring (outline or hole) or an open polyline of segments with the points' marker.
    std::vector<int> add_path(const std::vector<Point2>& points, int marker, bool closed) {
        std::vector<int> indices;
        for (Point2 p : points)
            indices.push_back(add_point(p.x, p.y, marker));
        size_t n = indices.size();
        for (size_t i = 0; i + 1 < n + (closed ? 1 : 0); ++i)
            input.segments.push_back({indices[i], indices[(i + 1) % n], marker});
        return indices;
    }
};

// The square 0..10 with the square hole 4..6, as the sail geometry writes it: markers 2 for the
// outline and 3 for the hole, the hole point next to the hole's first edge.
inline MeshInput square_with_hole() {
    GraphBuilder g;
    g.add_path({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 2, true);
    g.add_path({{4, 4}, {6, 4}, {6, 6}, {4, 6}}, 3, true);
    g.input.holes.push_back({5, 4.04});
    return g.input;
}

// Every triangle's corners are counter-clockwise and no triangle is flat.
inline bool all_counter_clockwise(const MeshResult& r) {
    for (const Triangle& t : r.triangles)
        if (!(area_of(r.nodes, t) > 0))
            return false;
    return true;
}

// A private folder for files, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        const char* root = std::getenv("TV_TEST_OUTPUT");
        std::filesystem::path base =
            root ? std::filesystem::path(root) : std::filesystem::temp_directory_path();
        std::filesystem::create_directories(base);
        std::string pattern = (base / "triangulator-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a temporary folder");
        f_path = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(f_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string file(const std::string& name) const { return (f_path / name).string(); }

private:
    std::filesystem::path f_path;
};

inline void save(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

inline std::string load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace tv::triangulator::test
