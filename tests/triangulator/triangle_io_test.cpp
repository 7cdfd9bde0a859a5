/*
 * Tests the readers and writers of the .node, .ele, .poly and .area text formats on strings, with
 * the file name passed along only for use in messages. Vertex numbers in the text may start at 0
 * or 1, while segments and triangles in memory hold indices from 0, so first_number of the
 * NodeTable is needed to translate in both directions. A .poly text without vertices gets its
 * table from a callback. Malformed text must end in an Error that names the file and, where one
 * line is at fault, that line.
 */
#include "triangulator/triangle_io.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

namespace tv::triangulator {
namespace {

using ::testing::HasSubstr;

// Passed as the callback where the .poly text lists its own vertices. If read_poly asked for a
// companion file all the same, the Error would fail the test.
NodeTable no_companion() {
    throw Error("no .node file expected");
}

// A closed square and a square hole, laid out as the sail geometry writes its input graph:
// comment lines, "%0.8f" coordinates, the vertex number as attribute, blank lines between parts.
const char* kCallerPoly = "# input.poly\n"
                          "# les polys\n"
                          "8 2 1 1\n"
                          "# Closed Poly\n"
                          "0 0.00000000 0.00000000 0 2\n"
                          "1 10.00000000 0.00000000 1 2\n"
                          "2 10.00000000 10.00000000 2 2\n"
                          "3 0.00000000 10.00000000 3 2\n"
                          "# Closed Hole\n"
                          "4 4.00000000 4.00000000 4 3\n"
                          "5 6.00000000 4.00000000 5 3\n"
                          "6 6.00000000 6.00000000 6 3\n"
                          "7 4.00000000 6.00000000 7 3\n"
                          "\n"
                          "# segments\n"
                          "8 1\n"
                          "# Closed Poly\n"
                          "0 0 1 2\n"
                          "1 1 2 2\n"
                          "2 2 3 2\n"
                          "3 3 0 2\n"
                          "# Closed Hole\n"
                          "4 4 5 3\n"
                          "5 5 6 3\n"
                          "6 6 7 3\n"
                          "7 7 4 3\n"
                          "\n"
                          "# holes\n"
                          "1\n"
                          "0 5.00000000 4.04000000\n"
                          "\n"
                          "# of regional attributes and/or area constraints\n"
                          "0\n";

// Looks at entries where a slip in the columns would show: the segment that closes each ring, 3 to
// 0 and 7 to 4, and markers on both sides of the change from outline (2) to hole (3).
TEST(TriangleFiles, ReadsThePolyGraphAsTheSailGeometryWritesIt) {
    PolyFile poly = read_poly(kCallerPoly, "input.poly", no_companion);
    ASSERT_EQ(poly.nodes.size(), 8u);
    EXPECT_EQ(poly.nodes.first_number, 0);
    EXPECT_EQ(poly.nodes.attribute_count, 1);
    EXPECT_TRUE(poly.nodes.has_markers);
    EXPECT_FALSE(poly.vertices_in_node_file);
    EXPECT_EQ(poly.nodes.points[2].x, 10.0);
    EXPECT_EQ(poly.nodes.points[2].y, 10.0);
    // The attribute equals the vertex number, so it would expose a mix-up between the attribute
    // and marker columns, where vertex 6 has marker 3.
    EXPECT_EQ(poly.nodes.AttributesOf(6)[0], 6.0);
    EXPECT_EQ(poly.nodes.markers[3], 2);
    EXPECT_EQ(poly.nodes.markers[4], 3);
    ASSERT_EQ(poly.segments.size(), 8u);
    EXPECT_EQ(poly.segments[3].a, 3);
    EXPECT_EQ(poly.segments[3].b, 0);
    EXPECT_EQ(poly.segments[3].marker, 2);
    EXPECT_EQ(poly.segments[7].a, 7);
    EXPECT_EQ(poly.segments[7].b, 4);
    EXPECT_EQ(poly.segments[7].marker, 3);
    ASSERT_EQ(poly.holes.size(), 1u);
    EXPECT_DOUBLE_EQ(poly.holes[0].y, 4.04);
}

// Packs several liberties of the format into one text. The file may also end after the hole count,
// without the line for regions.
TEST(TriangleFiles, ToleratesCrLfTabsTrailingCommentsAndNumbersFromOne) {
    const char* text = "3\t2 0 0   # three vertices\r\n"
                       "1 0 0\r\n"
                       "\r\n"
                       "2 +1.5e1 0 # exponent and sign\r\n"
                       "3 0 2\r\n"
                       "3 0\r\n"
                       "1 1 2\r\n2 2 3\r\n3 3 1\r\n"
                       "0\r\n"; // no region line at all
    PolyFile poly = read_poly(text, "t.poly", no_companion);
    // The numbering is taken from the first vertex line, not from a header field.
    EXPECT_EQ(poly.nodes.first_number, 1);
    EXPECT_FALSE(poly.nodes.has_markers);
    // Even when the header announces no markers, the table has one per vertex, all 0, so that
    // markers can be indexed like points.
    EXPECT_EQ(poly.nodes.markers, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(poly.nodes.points[1].x, 15.0);
    ASSERT_EQ(poly.segments.size(), 3u);
    EXPECT_EQ(poly.segments[2].a, 2); // vertex number 3 is index 2
    EXPECT_EQ(poly.segments[2].b, 0);
    EXPECT_TRUE(poly.holes.empty());
}

// A vertex count of 0 in the header makes the reader call for the companion. Its numbering then
// applies to the segments as well: "1 3 1 5" is segment 1 from vertex 3 to vertex 1 with marker 5,
// that is indices 2 and 0.
TEST(TriangleFiles, PolyWithoutVerticesTakesThemFromTheNodeFile) {
    NodeTable companion;
    companion.first_number = 1;
    companion.points = {{0, 0}, {1, 0}, {0, 1}};
    companion.markers = {0, 0, 0};
    int calls = 0;
    PolyFile poly = read_poly("0 2 0 1\n1 1\n1 3 1 5\n0\n", "x.1.poly", [&] {
        ++calls;
        return companion;
    });
    // The callback may read a file, so it should run just once.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(poly.vertices_in_node_file);
    EXPECT_EQ(poly.nodes.size(), 3u);
    ASSERT_EQ(poly.segments.size(), 1u);
    EXPECT_EQ(poly.segments[0].a, 2);
    EXPECT_EQ(poly.segments[0].b, 0);
    EXPECT_EQ(poly.segments[0].marker, 5);
}

// Writes tables and reads them back, expecting equal values and not merely close ones. The very
// small and very large numbers and 1/3 would show any loss of digits.
TEST(TriangleFiles, RoundTripsThroughTheWriters) {
    NodeTable nodes;
    nodes.first_number = 1;
    nodes.attribute_count = 2;
    nodes.has_markers = true;
    // Negative zero is written as "0", which still passes below because the two zeros compare
    // equal.
    nodes.points = {{0.1, -2.5}, {1e-300, 123456789.125}, {-0.0, 1.0 / 3.0}};
    // Attributes lie in one flat list, vertex by vertex: with two for each of the three vertices,
    // 0 and 0.7 belong to the first.
    nodes.attributes = {0, 0.7, 1, -1e10, 2, std::numeric_limits<double>::max()};
    nodes.markers = {2, 0, -4};

    NodeTable back = read_node(write_node(nodes), "n");
    EXPECT_EQ(back.first_number, 1);
    EXPECT_EQ(back.attribute_count, 2);
    ASSERT_EQ(back.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(back.points[i].x, nodes.points[i].x);
        EXPECT_EQ(back.points[i].y, nodes.points[i].y);
        EXPECT_EQ(back.markers[i], nodes.markers[i]);
    }
    EXPECT_EQ(back.attributes, nodes.attributes);

    std::vector<Triangle> triangles = {{0, 1, 2}, {2, 1, 0}};
    // Triangles are numbered from the same first number as the vertices. With 1 as the start, the
    // second triangle {2, 1, 0} becomes "2 3 2 1": its own number 2, then corners 3, 2 and 1.
    EXPECT_EQ(write_ele(triangles, 1), "2 3 0\n1 1 2 3\n2 3 2 1\n");
    EXPECT_EQ(read_ele(write_ele(triangles, 1), "e", nodes), triangles);

    PolyFile poly;
    poly.nodes = nodes;
    poly.segments = {{0, 1, 7}, {1, 2, 0}};
    poly.holes = {{0.25, 0.5}};
    // Covers both forms of a .poly file: vertices written in it, and vertices left to the .node
    // file, where reading back has to go through the callback.
    for (bool vertices_in_node_file : {false, true}) {
        poly.vertices_in_node_file = vertices_in_node_file;
        PolyFile again = read_poly(write_poly(poly), "p", [&] { return nodes; });
        EXPECT_EQ(again.vertices_in_node_file, vertices_in_node_file);
        EXPECT_EQ(again.nodes.size(), 3u);
        ASSERT_EQ(again.segments.size(), 2u);
        EXPECT_EQ(again.segments[0].b, 1);
        EXPECT_EQ(again.segments[0].marker, 7);
        ASSERT_EQ(again.holes.size(), 1u);
        EXPECT_EQ(again.holes[0].x, 0.25);
    }
}

// format_number gives the fewest digits that still read back as the same value, so 0.1 stays
// "0.1", and it drops the sign of a negative zero.
TEST(TriangleFiles, NumbersAreWrittenLocaleFreeAndShortest) {
    EXPECT_EQ(format_number(0.1), "0.1");
    EXPECT_EQ(format_number(-0.0), "0");
    EXPECT_EQ(format_number(3), "3");
    EXPECT_EQ(format_number(1e-7), "1e-07");
    NodeTable nodes;
    // has_markers is not set here, yet the expected header ends in 1 and the marker 2 follows the
    // attribute 4 on the vertex line.
    nodes.attribute_count = 1;
    nodes.points = {{1.5, -2}};
    nodes.attributes = {4};
    nodes.markers = {2};
    // Single blanks only: the reader on the other side splits lines at blanks.
    EXPECT_EQ(write_node(nodes), "1 2 1 1\n0 1.5 -2 4 2\n");
}

// Areas are matched to triangles by their place in the file, so the numbers at the start of the
// lines need not agree with those of the mesh. The count, however, must.
TEST(TriangleFiles, AreaFileIsReadInOrderWhateverItsNumbering) {
    // Numbered from 0 against a mesh numbered from 1, as the sail geometry writes it.
    std::vector<double> areas = read_area("# areas\n3\n0 0.5000\n1 -1\n2 0.0000\n", "a", 3);
    // The -1 is returned as 0, so callers have a single value that stands for no limit.
    EXPECT_EQ(areas, (std::vector<double>{0.5, 0, 0}));
    try {
        read_area("2\n0 1\n1 1\n", "x.1.area", 3);
        FAIL() << "a count that differs from the mesh must be refused";
    } catch (const Error& e) {
        EXPECT_THAT(e.what(), HasSubstr("x.1.area:1: the area file gives 2 triangles but the mesh has 3"));
    }
}

// A malformed text, the reader it is meant for ("poly", "node" or "ele") and a part of the message
// expected from it.
struct BadFile {
    const char* kind;
    const char* text;
    const char* message;
};

// Names each case after its expected message, so that test listings read as the cases do.
void PrintTo(const BadFile& bad, std::ostream* os) {
    *os << bad.kind << ": " << bad.message;
}

class TriangleFilesRejects : public ::testing::TestWithParam<BadFile> {};

// Every case must be refused with its own message; another Error, raised for a different reason,
// does not pass.
TEST_P(TriangleFilesRejects, WithFileAndLine) {
    const BadFile& bad = GetParam();
    NodeTable nodes;
    // Three vertices numbered from 0 for the "ele" cases, which is why corner 3 is out of range
    // there. The other readers do not use them.
    nodes.points = {{0, 0}, {1, 0}, {0, 1}};
    nodes.markers = {0, 0, 0};
    try {
        // Held as a std::string so that == compares the text; on two plain character pointers it
        // would compare addresses.
        std::string kind = bad.kind;
        if (kind == "poly")
            read_poly(bad.text, "f", no_companion);
        else if (kind == "node")
            read_node(bad.text, "f");
        else
            read_ele(bad.text, "f", nodes);
        FAIL() << "accepted: " << bad.text;
    } catch (const Error& e) {
        EXPECT_THAT(e.what(), HasSubstr(bad.message));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TriangleFilesRejects,
    ::testing::Values(
        BadFile{"node", "1000000000 2 0 0\n0 0 0\n", "f:1: vertex count 1000000000 but only 1 lines follow"},
        BadFile{"node", "1 3 0 0\n0 0 0\n", "f:1: dimension must be 2"},
        BadFile{"node", "2 2 0 0\n0 0 0\n0 1 1\n", "f:3: vertex number 0 where 1 was expected"},
        BadFile{"node", "1 2 0 0\n0 1,5 0\n", "f:2: bad x \"1,5\""},
        BadFile{"node", "2 2 0 0\n2147483647 0 0\n-2147483648 1 0\n",
                "f:3: vertex number -2147483648 where 2147483648 was expected"},
        BadFile{"node", "1 2 0 0\n0 nan 0\n", "f:2: bad x \"nan\""},
        BadFile{"node", "1 2 1 1\n0 0 0 7\n", "f:2: missing boundary marker"},
        BadFile{"node", "1 2 0 2\n0 0 0\n", "f:1: boundary marker count must be 0 or 1"},
        BadFile{"node", "# nothing\n\n", "f: unexpected end of file: missing header line"},
        BadFile{"poly", "2 2 0 0\n0 0 0\n1 1 0\n1 0\n0 0 2\n0\n",
                "f:5: segment endpoint 2 is not a vertex number (0 to 1)"},
        BadFile{"poly", "2 2 0 0\n0 0 0\n1 1 0\n1 0\n0 0 1\n2\n0 1 1\n",
                "f:6: hole count 2 but only 1 lines follow"},
        BadFile{"poly", "2 2 0 0\n0 0 0\n1 1 0\n0 0\n0\n1\n0 0.5 0.5 1 0.1\n",
                "f:6: regional attributes and area constraints are not supported"},
        BadFile{"poly", "2 2 0 0\n0 0 0\n1 1 0\n0 0\n", "unexpected end of file: missing hole count line"},
        BadFile{"ele", "1 3 0\n0 0 1 3\n", "f:2: triangle corner 3 is not a vertex number (0 to 2)"},
        BadFile{"ele", "1 3 0\n0 0 1 1\n", "f:2: triangle uses a vertex twice"},
        BadFile{"ele", "1 6 0\n0 0 1 2 0 1 2\n", "f:1: only triangles of 3 corners are supported"},
        BadFile{"ele", "-1 3 0\n", "f:1: negative triangle count"}));

} // namespace
} // namespace tv::triangulator
