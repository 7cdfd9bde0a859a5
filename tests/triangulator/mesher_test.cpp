#include "triangulator/mesher.h"

#include "mesh_checks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

namespace tv::triangulator {
namespace {

using namespace test;
using ::testing::HasSubstr;

MeshOptions quality(double min_angle, double max_area, SteinerLimit steiner = SteinerLimit::None) {
    MeshOptions o;
    o.quality = true;
    o.min_angle = min_angle;
    o.max_area = max_area;
    o.steiner = steiner;
    return o;
}

bool inside_box(Point2 p, double x0, double y0, double x1, double y1) {
    return p.x > x0 && p.x < x1 && p.y > y0 && p.y < y1;
}

// Every input vertex keeps its row: same place, same attribute; a non-zero marker stays.
void expect_input_vertices_kept(const MeshInput& in, const MeshResult& out) {
    ASSERT_GE(out.nodes.size(), in.nodes.size());
    EXPECT_EQ(out.nodes.first_number, in.nodes.first_number);
    for (size_t i = 0; i < in.nodes.size(); ++i) {
        EXPECT_EQ(out.nodes.points[i].x, in.nodes.points[i].x) << i;
        EXPECT_EQ(out.nodes.points[i].y, in.nodes.points[i].y) << i;
        EXPECT_EQ(out.nodes.AttributesOf(i)[0], in.nodes.AttributesOf(i)[0]) << i;
        if (in.nodes.markers[i] != 0) {
            EXPECT_EQ(out.nodes.markers[i], in.nodes.markers[i]) << i;
        }
    }
}

void expect_quality(const MeshResult& out, double min_angle, double max_area) {
    for (const Triangle& t : out.triangles) {
        EXPECT_GE(min_angle_of(out.nodes, t), min_angle - 1e-9);
        if (max_area > 0) {
            EXPECT_LE(area_of(out.nodes, t), max_area * (1 + 1e-12));
        }
    }
}

TEST(Mesher, SquareWithHoleMeetsAngleAndAreaAndLeavesTheHoleEmpty) {
    MeshInput in = square_with_hole();
    MeshResult out = triangulate(in, quality(20, 0.5));
    EXPECT_TRUE(out.notes.empty());
    expect_input_vertices_kept(in, out);
    EXPECT_TRUE(all_counter_clockwise(out));
    expect_quality(out, 20, 0.5);
    EXPECT_NEAR(total_area(out), 96.0, 1e-9);
    for (const Triangle& t : out.triangles)
        EXPECT_FALSE(inside_box(centroid_of(out.nodes, t), 4, 4, 6, 6));
    EXPECT_GE(out.triangles.size(), 192u); // 96 / 0.5

    // The result's segments are the outline and the hole's ring, cut into pieces.
    std::map<int, double> length_by_marker;
    for (const Segment& s : out.segments)
        length_by_marker[s.marker] += segment_length(out.nodes, s);
    EXPECT_NEAR(length_by_marker[2], 40.0, 1e-9);
    EXPECT_NEAR(length_by_marker[3], 8.0, 1e-9);
    EXPECT_EQ(length_by_marker.size(), 2u);
}

TEST(Mesher, AddedVerticesGetInterpolatedAttributesAndTheMarkerOfTheirSegment) {
    // A linear attribute is reproduced exactly by linear interpolation, wherever a vertex lands.
    MeshInput in = square_with_hole();
    for (size_t i = 0; i < in.nodes.size(); ++i)
        in.nodes.attributes[i] = 2 * in.nodes.points[i].x - 3 * in.nodes.points[i].y + 1;
    MeshResult out = triangulate(in, quality(20, 0.5));
    ASSERT_GT(out.nodes.size(), in.nodes.size());
    int on_outline = 0, on_hole = 0, inside = 0;
    for (size_t i = 0; i < out.nodes.size(); ++i) {
        Point2 p = out.nodes.points[i];
        EXPECT_NEAR(out.nodes.AttributesOf(i)[0], 2 * p.x - 3 * p.y + 1, 1e-9) << i;
        if (i < in.nodes.size())
            continue;
        bool outline = p.x == 0 || p.x == 10 || p.y == 0 || p.y == 10;
        bool hole = (p.x == 4 || p.x == 6) && p.y >= 4 && p.y <= 6;
        hole = hole || ((p.y == 4 || p.y == 6) && p.x >= 4 && p.x <= 6);
        int expected = outline ? 2 : hole ? 3 : 0;
        EXPECT_EQ(out.nodes.markers[i], expected) << p.x << " " << p.y;
        (outline ? on_outline : hole ? on_hole : inside)++;
    }
    EXPECT_GT(on_outline, 0);
    EXPECT_GT(on_hole, 0);
    EXPECT_GT(inside, 0);
}

TEST(Mesher, OpenPolylineAndInternalPointsInsideAnOutline) {
    GraphBuilder g;
    g.add_path({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 2, true);
    std::vector<int> line = g.add_path({{2, 2}, {5, 6}, {8, 3}}, 3, false);
    int p1 = g.add_point(7, 8, 0);
    int p2 = g.add_point(3, 8.5, 0);
    MeshResult out = triangulate(g.input, quality(20, 2));
    expect_input_vertices_kept(g.input, out);
    expect_quality(out, 20, 2);
    EXPECT_NEAR(total_area(out), 100.0, 1e-9);

    // The polyline stays in the mesh as constrained edges, whole or in pieces, with its marker.
    double line_length = 0;
    for (const Segment& s : out.segments)
        if (s.marker == 3) {
            line_length += segment_length(out.nodes, s);
            Point2 a = out.nodes.points[s.a], b = out.nodes.points[s.b];
            Point2 mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
            double d =
                std::min(distance_to_segment(mid, {2, 2}, {5, 6}), distance_to_segment(mid, {5, 6}, {8, 3}));
            EXPECT_LT(d, 1e-9);
        }
    EXPECT_NEAR(line_length, 5.0 + std::hypot(3.0, 3.0), 1e-9);
    EXPECT_EQ(out.nodes.markers[line[1]], 3);

    // Internal points are corners of triangles and keep marker 0.
    for (int p : {p1, p2}) {
        bool used = false;
        for (const Triangle& t : out.triangles)
            used = used || t[0] == p || t[1] == p || t[2] == p;
        EXPECT_TRUE(used) << p;
        EXPECT_EQ(out.nodes.markers[size_t(p)], 0);
    }
}

TEST(Mesher, LShapeLeavesItsNotchEmpty) {
    GraphBuilder g;
    g.add_path({{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 10}, {0, 10}}, 2, true);
    MeshResult out = triangulate(g.input, quality(20, 1));
    expect_quality(out, 20, 1);
    EXPECT_NEAR(total_area(out), 75.0, 1e-9);
    for (const Triangle& t : out.triangles)
        EXPECT_FALSE(inside_box(centroid_of(out.nodes, t), 5, 5, 10, 10));
}

TEST(Mesher, WithoutSwitchesItIsTheConstrainedTriangulationOfTheInput) {
    MeshInput in = square_with_hole();
    MeshResult out = triangulate(in, MeshOptions{});
    EXPECT_EQ(out.nodes.size(), 8u);
    EXPECT_EQ(out.triangles.size(), 8u); // 8 vertices, two boundary rings
    EXPECT_EQ(out.segments.size(), 8u);
    EXPECT_NEAR(total_area(out), 96.0, 1e-9);
}

TEST(Mesher, MinimumAngleAboveTheSafeLimitIsLowered) {
    GraphBuilder g;
    g.add_path({{0, 0}, {10, 0}, {10, 1}, {0, 3}}, 2, true);
    MeshResult out = triangulate(g.input, quality(30, 0));
    ASSERT_EQ(out.notes.size(), 1u);
    EXPECT_THAT(out.notes[0], HasSubstr("minimum angle 30 degrees lowered to 20.7 degrees"));
    expect_quality(out, kLargestMinimumAngle, 0);
}

// The outline square, and a diagonal segment inside it that is not on the boundary.
MeshInput square_with_diagonal() {
    GraphBuilder g;
    g.add_path({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 2, true);
    g.add_path({{1, 1}, {9, 8}}, 4, false);
    return g.input;
}

// Count of added vertices that lie on the given input segment.
int vertices_added_on(const MeshInput& in, const MeshResult& out, Point2 a, Point2 b) {
    int count = 0;
    for (size_t i = in.nodes.size(); i < out.nodes.size(); ++i)
        if (distance_to_segment(out.nodes.points[i], a, b) < 1e-9)
            ++count;
    return count;
}

TEST(Mesher, SteinerLimitsKeepSegmentsWholeAndStillHonourAreas) {
    struct Case {
        SteinerLimit steiner;
        bool outline_split, diagonal_split;
    };
    MeshInput in = square_with_diagonal();
    for (Case c : {Case{SteinerLimit::None, true, true}, Case{SteinerLimit::Boundary, false, true},
                   Case{SteinerLimit::EverySegment, false, false}}) {
        MeshResult out = triangulate(in, quality(20, 0.2, c.steiner));
        int outline =
            vertices_added_on(in, out, {0, 0}, {10, 0}) + vertices_added_on(in, out, {10, 0}, {10, 10}) +
            vertices_added_on(in, out, {10, 10}, {0, 10}) + vertices_added_on(in, out, {0, 10}, {0, 0});
        int diagonal = vertices_added_on(in, out, {1, 1}, {9, 8});
        EXPECT_EQ(outline > 0, c.outline_split) << int(c.steiner);
        EXPECT_EQ(diagonal > 0, c.diagonal_split) << int(c.steiner);
        // Area bounds hold even beside segments that may not be split.
        expect_quality(out, 0, 0.2);
        EXPECT_NEAR(total_area(out), 100.0, 1e-9);
        expect_input_vertices_kept(in, out);
    }
}

TEST(Mesher, KeptSegmentsThatBlockQualityAreReported) {
    MeshInput in = square_with_hole();
    MeshResult out = triangulate(in, quality(20, 0, SteinerLimit::EverySegment));
    EXPECT_EQ(out.segments.size(), 8u);
    EXPECT_EQ(out.nodes.size(), 8u);
    ASSERT_EQ(out.notes.size(), 1u);
    EXPECT_THAT(out.notes[0], HasSubstr("triangles keep an angle below 20 degrees"));
}

// Whether no vertex lies strictly inside the circumcircle of any triangle.
bool is_delaunay(const MeshResult& out) {
    for (const Triangle& t : out.triangles) {
        const Point2 &a = out.nodes.points[t[0]], &b = out.nodes.points[t[1]], &c = out.nodes.points[t[2]];
        for (size_t i = 0; i < out.nodes.size(); ++i) {
            const Point2& d = out.nodes.points[i];
            double adx = a.x - d.x, ady = a.y - d.y, bdx = b.x - d.x, bdy = b.y - d.y, cdx = c.x - d.x,
                   cdy = c.y - d.y;
            double det = (adx * adx + ady * ady) * (bdx * cdy - cdx * bdy) -
                         (bdx * bdx + bdy * bdy) * (adx * cdy - cdx * ady) +
                         (cdx * cdx + cdy * cdy) * (adx * bdy - bdx * ady);
            if (det > 1e-9)
                return false;
        }
    }
    return true;
}

TEST(Mesher, ConformingDelaunaySplitsSegmentsUntilEveryTriangleIsDelaunay) {
    // A long segment with points just above and below it: its constrained triangles are not
    // Delaunay until the segment is split.
    GraphBuilder g;
    g.add_path({{0, 0}, {10, 0}, {10, 4}, {0, 4}}, 2, true);
    g.add_path({{1, 2}, {9, 2}}, 3, false);
    g.add_point(5, 2.3, 0);
    g.add_point(4, 1.8, 0);
    MeshResult plain = triangulate(g.input, MeshOptions{});
    EXPECT_FALSE(is_delaunay(plain));
    MeshOptions conforming;
    conforming.conforming = true;
    MeshResult out = triangulate(g.input, conforming);
    EXPECT_TRUE(is_delaunay(out));
    EXPECT_NEAR(total_area(out), 40.0, 1e-9);
    expect_input_vertices_kept(g.input, out);

    // Kept whole, the segment cannot be made Delaunay, and the caller hears of it.
    conforming.steiner = SteinerLimit::EverySegment;
    MeshResult kept = triangulate(g.input, conforming);
    EXPECT_EQ(vertices_added_on(g.input, kept, {1, 2}, {9, 2}), 0);
    EXPECT_THAT(kept.notes, ::testing::ElementsAre(HasSubstr("1 segments kept whole lie between triangles "
                                                             "that are not Delaunay")));
}

// Area of the earlier triangle that holds p, -1 when none does.
int holding_triangle(const MeshResult& mesh, Point2 p) {
    for (size_t k = 0; k < mesh.triangles.size(); ++k) {
        const Triangle& t = mesh.triangles[k];
        const Point2 &a = mesh.nodes.points[t[0]], &b = mesh.nodes.points[t[1]], &c = mesh.nodes.points[t[2]];
        if (signed_area(a, b, p) >= -1e-12 && signed_area(b, c, p) >= -1e-12 &&
            signed_area(c, a, p) >= -1e-12)
            return int(k);
    }
    return -1;
}

TEST(Mesher, RefinementWithPerTriangleAreasMakesTheRequestedTrianglesSmaller) {
    MeshInput first = square_with_hole();
    MeshResult base = triangulate(first, quality(20, 4));

    MeshInput again;
    again.refine = true;
    again.nodes = base.nodes;
    again.segments = base.segments;
    again.mesh = base.triangles;
    // A quarter of its own area for every triangle left of x = 5, no bound on the right.
    for (const Triangle& t : base.triangles)
        again.mesh_max_area.push_back(centroid_of(base.nodes, t).x < 5 ? area_of(base.nodes, t) / 4 : 0);
    MeshResult out = triangulate(again, quality(20, 0));

    expect_input_vertices_kept(again, out);
    EXPECT_NEAR(total_area(out), 96.0, 1e-9);
    double left_before = 0, left_after = 0;
    for (const Triangle& t : base.triangles)
        if (centroid_of(base.nodes, t).x < 5)
            left_before = std::max(left_before, area_of(base.nodes, t));
    for (const Triangle& t : out.triangles) {
        Point2 c = centroid_of(out.nodes, t);
        EXPECT_FALSE(inside_box(c, 4, 4, 6, 6));
        int k = holding_triangle(base, c);
        ASSERT_GE(k, 0);
        double bound = again.mesh_max_area[size_t(k)];
        if (bound > 0) {
            EXPECT_LE(area_of(out.nodes, t), bound * (1 + 1e-12));
            left_after = std::max(left_after, area_of(out.nodes, t));
        }
    }
    EXPECT_LE(left_after, left_before / 4 * (1 + 1e-12));
    EXPECT_GT(out.triangles.size(), base.triangles.size());
}

// An earlier mesh is meshed again in spatial order, not in the order of its rows: every row still
// keeps its place, and of two rows at the same place the one listed first stays, whichever of the
// two the spatial order reaches first (several vertices and both listings, so that both happen).
TEST(Mesher, RefinementOfScrambledRowsKeepsEveryRowAndTheFirstOfCoincidentVertices) {
    MeshResult base = triangulate(square_with_hole(), quality(20, 0.5));
    const size_t n = base.nodes.size();
    ASSERT_NE(n % 37, 0u);         // the scrambling below is then a permutation
    std::vector<size_t> row_of(n); // new row of each old one
    for (size_t i = 0; i < n; ++i)
        row_of[i] = (i * 37) % n;
    for (size_t triangle : {0u, 5u, 11u, 23u})
        for (bool duplicate_first : {false, true}) {
            // Rows in the scrambled order, and a copy of one triangle's first corner listed before
            // every row or after them all; that triangle takes the copy in place of the original.
            const size_t shift = duplicate_first ? 1 : 0;
            MeshInput again;
            again.refine = true;
            NodeTable& nodes = again.nodes;
            nodes.attribute_count = 1;
            nodes.points.resize(n + 1);
            nodes.attributes.resize(n + 1);
            nodes.markers.resize(n + 1);
            for (size_t i = 0; i < n; ++i) {
                size_t r = row_of[i] + shift;
                nodes.points[r] = base.nodes.points[i];
                nodes.attributes[r] = base.nodes.AttributesOf(i)[0];
                nodes.markers[r] = base.nodes.markers[i];
            }
            auto row = [&](int old) { return int(row_of[size_t(old)] + shift); };
            for (const Triangle& t : base.triangles)
                again.mesh.push_back({row(t[0]), row(t[1]), row(t[2])});
            for (const Segment& s : base.segments)
                again.segments.push_back({row(s.a), row(s.b), s.marker});
            const size_t original = size_t(again.mesh[triangle][0]);
            const size_t copy = duplicate_first ? 0 : n;
            nodes.points[copy] = nodes.points[original];
            nodes.attributes[copy] = -1;
            nodes.markers[copy] = 9;
            again.mesh[triangle][0] = int(copy);

            MeshResult out = triangulate(again, quality(20, 0));
            SCOPED_TRACE("triangle " + std::to_string(triangle) + (duplicate_first ? ", copy first" : ""));
            expect_input_vertices_kept(again, out);
            EXPECT_GE(out.nodes.size(), n + 1);
            EXPECT_NEAR(total_area(out), 96.0, 1e-9);
            const size_t kept = std::min(original, copy), left_out = std::max(original, copy);
            EXPECT_THAT(out.notes,
                        ::testing::ElementsAre(HasSubstr("vertex " + std::to_string(left_out) +
                                                         " lies on vertex " + std::to_string(kept))));
            for (const Triangle& t : out.triangles)
                for (int v : t)
                    EXPECT_NE(size_t(v), left_out);
        }
}

TEST(Mesher, PerTriangleAreasHoldWhereTheEarlierDiagonalIsNotKept) {
    // A unit square split along 0-2; the new triangulation may take the other diagonal, whose faces
    // have their centroids on the old diagonal and still cover the small-bounded triangle.
    GraphBuilder g;
    g.add_path({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 2, true);
    MeshInput in = g.input;
    in.refine = true;
    in.mesh = {Triangle{0, 1, 2}, Triangle{0, 2, 3}};
    in.mesh_max_area = {0.01, 0};
    MeshResult out = triangulate(in, quality(20, 0));
    for (Point2 deep : {Point2{0.9, 0.1}, Point2{0.6, 0.3}, Point2{0.95, 0.7}}) {
        int k = holding_triangle(out, deep);
        ASSERT_GE(k, 0);
        EXPECT_LE(area_of(out.nodes, out.triangles[size_t(k)]), 0.01 * (1 + 1e-12))
            << deep.x << " " << deep.y;
    }
}

// A tiny triangle listed twice with different bounds overlaps itself by less than rounding can
// tell from the whole: the bound of the copy listed first holds, whichever way the copies go.
TEST(Mesher, ATriangleListedTwiceTakesTheBoundOfItsFirstRow) {
    GraphBuilder g;
    g.add_path({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 2, true);
    for (Point2 p : {Point2{0.5, 0.5}, Point2{0.50001, 0.5}, Point2{0.5, 0.50001}})
        g.add_point(p.x, p.y, 0);
    MeshInput in = g.input;
    in.refine = true;
    in.mesh = {{6, 4, 5}, {4, 0, 1}, {5, 4, 1}, {3, 0, 4}, {2, 5, 1}, {2, 6, 5}, {3, 6, 2}, {3, 4, 6}};
    const Point2 tiny{0.5 + 0.00001 / 3, 0.5 + 0.00001 / 3};
    for (double first : {1e-11, 1.0}) {
        MeshInput again = in;
        again.mesh.push_back(again.mesh.front());
        again.mesh_max_area.assign(again.mesh.size(), 0);
        again.mesh_max_area.front() = first;
        again.mesh_max_area.back() = first < 1 ? 1.0 : 1e-11;
        MeshResult out = triangulate(again, quality(0, 0));
        int k = holding_triangle(out, tiny);
        ASSERT_GE(k, 0);
        double area = area_of(out.nodes, out.triangles[size_t(k)]);
        if (first < 1)
            EXPECT_LE(area, first * (1 + 1e-9));
        else
            EXPECT_GT(area, 1e-11); // left whole
    }
}

TEST(Mesher, RefinementKeepsSegmentsWholeUnderEverySegmentLimit) {
    MeshInput first = square_with_hole();
    MeshResult base = triangulate(first, quality(20, 2, SteinerLimit::EverySegment));
    MeshInput again;
    again.refine = true;
    again.nodes = base.nodes;
    again.segments = base.segments;
    again.mesh = base.triangles;
    MeshResult out = triangulate(again, quality(20, 0.25, SteinerLimit::EverySegment));
    EXPECT_EQ(out.segments.size(), base.segments.size());
    expect_quality(out, 0, 0.25);
    EXPECT_NEAR(total_area(out), 96.0, 1e-9);
}

TEST(Mesher, RefinementInNarrowCornersBetweenKeptSegmentsEnds) {
    // A zigzag polyline whose segments meet at about 10 and 13 degrees: between segments that may
    // not be split, circumcenters land near vertices hidden behind the other segment, and
    // refinement must give up there instead of crowding the corner without end.
    GraphBuilder g;
    g.add_path({{-4, -5}, {3, -5}, {3, 2}, {-4, 2}}, 2, true);
    g.add_path({{-3.2698623, 0.3059966},
                {-1.90315636, -1.09734648},
                {-3.49461954, 1.20945125},
                {2.19978261, -3.92598437}},
               3, false);
    MeshOptions options = quality(20, 0.05, SteinerLimit::EverySegment);
    options.max_vertices = 5000; // several times what the mesh needs
    MeshResult base = triangulate(g.input, options);
    expect_quality(base, 0, 0.05);
    EXPECT_EQ(base.segments.size(), 7u);

    MeshInput again;
    again.refine = true;
    again.nodes = base.nodes;
    again.segments = base.segments;
    again.mesh = base.triangles;
    again.mesh_max_area.assign(base.triangles.size(), 0.02);
    MeshResult out = triangulate(again, options);
    expect_quality(out, 0, 0.02);
    EXPECT_EQ(out.segments.size(), 7u);
    EXPECT_NEAR(total_area(out), 49.0, 1e-9);
}

TEST(Mesher, CrossingSegmentsMeetAtAnInterpolatedVertex) {
    GraphBuilder g;
    g.add_path({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 2, true);
    g.add_path({{2, 2}, {8, 8}}, 3, false);
    g.add_path({{2, 8}, {8, 2}}, 4, false);
    for (size_t i = 0; i < g.input.nodes.size(); ++i)
        g.input.nodes.attributes[i] = g.input.nodes.points[i].x + 10 * g.input.nodes.points[i].y;
    MeshResult out = triangulate(g.input, MeshOptions{});
    ASSERT_EQ(out.nodes.size(), g.input.nodes.size() + 1);
    Point2 crossing = out.nodes.points.back();
    EXPECT_NEAR(crossing.x, 5, 1e-12);
    EXPECT_NEAR(crossing.y, 5, 1e-12);
    EXPECT_NEAR(out.nodes.attributes.back(), 55, 1e-9);
    EXPECT_EQ(out.nodes.markers.back(), 3); // the first segment through it
    EXPECT_EQ(out.segments.size(), 8u);
}

TEST(Mesher, InputProblemsAreReportedNotHidden) {
    GraphBuilder g;
    g.add_path({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, 2, true);
    g.add_point(4, 4, 0); // the same place as vertex 2
    MeshResult duplicate = triangulate(g.input, MeshOptions{});
    EXPECT_EQ(duplicate.nodes.size(), 5u); // its row stays, no triangle uses it
    for (const Triangle& t : duplicate.triangles)
        EXPECT_TRUE(t[0] != 4 && t[1] != 4 && t[2] != 4);
    EXPECT_THAT(duplicate.notes, ::testing::ElementsAre(HasSubstr("vertex 4 lies on vertex 2")));

    GraphBuilder open;
    open.add_path({{0, 0}, {4, 0}, {4, 4}}, 3, false);
    MeshResult none = triangulate(open.input, quality(20, 1));
    EXPECT_TRUE(none.triangles.empty());
    EXPECT_EQ(none.nodes.size(), 3u);
    EXPECT_THAT(none.notes, ::testing::Contains(HasSubstr("no region is enclosed by segments")));

    GraphBuilder line; // every vertex on one line: the triangulation has no face at all
    line.add_path({{0, 0}, {2, 0}, {4, 0}}, 2, false);
    for (const MeshOptions& options : {MeshOptions{}, quality(20, 1)}) {
        MeshResult flat = triangulate(line.input, options);
        EXPECT_TRUE(flat.triangles.empty());
        EXPECT_TRUE(flat.segments.empty());
        EXPECT_THAT(flat.notes, ::testing::Contains(HasSubstr("no region is enclosed by segments")));
    }
}

TEST(Mesher, RefusesAreaBoundsThatWouldExhaustMemory) {
    MeshInput in = square_with_hole();
    try {
        triangulate(in, quality(20, 1e-9));
        FAIL() << "a tiny maximum area must be refused";
    } catch (const Error& e) {
        EXPECT_THAT(e.what(), HasSubstr("the maximum area is too small"));
    }
    MeshOptions capped = quality(20, 0.5); // passes the estimate, needs about 170 vertices
    capped.max_vertices = 100;
    try {
        triangulate(in, capped);
        FAIL() << "refinement past the vertex limit must stop";
    } catch (const Error& e) {
        EXPECT_THAT(e.what(), HasSubstr("refinement stopped after adding 100 vertices"));
    }
}

} // namespace
} // namespace tv::triangulator
