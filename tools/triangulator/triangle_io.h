// Readers and writers of the plain-text mesh exchange files: .node (vertices), .poly (planar
// straight-line graph: vertices, segments, holes), .ele (triangles) and .area (per-triangle maximum
// areas). Every number in a file counts from the number of the first vertex; in memory, vertices
// and triangles are indexed from 0.
#pragma once

#include <array>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tv::triangulator {

// Any failure the program reports to its caller: unreadable files, bad switches, meshing limits.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Point2 {
    double x = 0;
    double y = 0;
};

// A vertex table, either a .node file or the vertex part of a .poly file.
struct NodeTable {
    int first_number = 0;
    int attribute_count = 0;
    bool has_markers = false;
    std::vector<Point2> points;
    std::vector<double> attributes; // attribute_count values per vertex, vertex after vertex
    std::vector<int> markers;       // one per vertex, 0 when the file carries none

    size_t size() const { return points.size(); }
    const double* AttributesOf(size_t i) const { return attributes.data() + i * size_t(attribute_count); }
};

struct Segment {
    int a = 0; // vertex indices, from 0
    int b = 0;
    int marker = 0;
};

using Triangle = std::array<int, 3>; // vertex indices, from 0, counter-clockwise

struct PolyFile {
    NodeTable nodes;
    bool vertices_in_node_file = false; // the .poly lists no vertex: they come from the .node file
    bool has_segment_markers = false;
    std::vector<Segment> segments;
    std::vector<Point2> holes;
};

// `name` only labels error messages ("name:line: what").
NodeTable read_node(std::string_view text, const std::string& name);

// When the .poly lists no vertices, `companion_nodes` is called once for the .node file's table.
PolyFile read_poly(std::string_view text, const std::string& name,
                   const std::function<NodeTable()>& companion_nodes);

// Triangle corners are checked against `nodes`, whose first number they count from.
std::vector<Triangle> read_ele(std::string_view text, const std::string& name, const NodeTable& nodes);

// One maximum area per triangle of the .ele file, in file order; 0 where the file sets no bound.
std::vector<double> read_area(std::string_view text, const std::string& name, size_t triangle_count);

std::string write_node(const NodeTable& nodes);
std::string write_ele(const std::vector<Triangle>& triangles, int first_number);
// Writes the vertices inline unless `poly.vertices_in_node_file`; segment markers are always written.
std::string write_poly(const PolyFile& poly);

// Shortest text that reads back to the same double, "." as decimal separator in every locale.
std::string format_number(double value);

} // namespace tv::triangulator
