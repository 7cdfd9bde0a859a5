// The triangulator's exchange files: .node, .poly, .ele and .area text, the first byte picking
// which. What reads is written, read again and written again: the two writes agree (.area files
// have no writer and are only read).
#include "fuzz_support.h"
#include "round_trip.h"

#include "triangulator/triangle_io.h"

#include <functional>

namespace {

namespace tri = tv::triangulator;

// The vertices .poly files without their own and .ele files refer to: a unit square numbered
// from 1.
const tri::NodeTable& square() {
    static const tri::NodeTable table = [] {
        tri::NodeTable t;
        t.first_number = 1;
        t.points = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        t.markers = {0, 0, 0, 0};
        return t;
    }();
    return table;
}

std::string poly_read_written(std::string_view p_text) {
    return tri::write_poly(tri::read_poly(p_text, "fuzz.poly", [] { return square(); }));
}

struct TriangulatorKind {
    const char* name;
    // The text the writer makes of what was read; empty for a file without writer.
    std::function<std::string(std::string_view)> read_write;
};

const std::vector<TriangulatorKind>& kinds() {
    static const std::vector<TriangulatorKind> table = {
        {".node", [](std::string_view t) { return tri::write_node(tri::read_node(t, "fuzz.node")); }},
        {".poly", poly_read_written},
        {".ele",
         [](std::string_view t) {
             return tri::write_ele(tri::read_ele(t, "fuzz.ele", square()), square().first_number);
         }},
        {".area",
         [](std::string_view t) {
             tri::read_area(t, "fuzz.area", 2);
             return std::string();
         }},
    };
    return table;
}

tv::fuzz::Bytes picked(uint8_t p_kind, std::string_view p_text) {
    return tv::fuzz::with_first_byte(p_kind, p_text);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    tri::NodeTable nodes = square();
    nodes.attribute_count = 1;
    nodes.attributes = {0.5, 1.5, 2.5, 3.5};
    nodes.has_markers = true;
    nodes.markers = {1, 0, 2, 0};
    tri::PolyFile poly;
    poly.nodes = square();
    poly.has_segment_markers = true;
    poly.segments = {{0, 1, 1}, {1, 2, 0}, {2, 3, 0}, {3, 0, 2}};
    poly.holes = {{0.5, 0.5}};
    tri::PolyFile outside = poly;
    outside.vertices_in_node_file = true;
    tv::fuzz::set_up(argc, argv,
                     {picked(0, tri::write_node(nodes)), picked(1, tri::write_poly(poly)),
                      picked(1, tri::write_poly(outside)),
                      picked(2, tri::write_ele({{0, 1, 2}, {0, 2, 3}}, 1)),
                      picked(3, "2 0\n1 0.25\n2 -1\n")});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const TriangulatorKind& kind = kinds()[data[0] % kinds().size()];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string first;
    try {
        first = kind.read_write(text);
    } catch (const tri::Error&) {
        return 0;
    }
    if (first.empty())
        return 0;
    std::string second;
    try {
        second = kind.read_write(first);
    } catch (const tri::Error& e) {
        tv::fuzz::written_not_read(kind.name, e.what());
    }
    tv::fuzz::same_writes(tv::fuzz::bytes_of(first), tv::fuzz::bytes_of(second), kind.name);
    return 0;
}
