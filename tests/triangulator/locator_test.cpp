#include "triangulator/locator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace tv::triangulator {
namespace {

// A fan from one apex over many points on a line, and a strip of long slivers: every triangle's
// frame spans a large part of the whole, which must not multiply the buckets' entries.
TEST(TriangleLocator, LongTrianglesKeepFewBucketEntriesAndAreStillFound) {
    constexpr int kCount = 2000;
    struct Shape {
        const char* name;
        std::vector<Point2> points;
        std::vector<Triangle> triangles;
    };
    Shape fan{"fan", {}, {}};
    for (int i = 0; i <= kCount; ++i)
        fan.points.push_back({double(i), 0});
    fan.points.push_back({kCount / 2.0, double(kCount)});
    for (int i = 0; i < kCount; ++i)
        fan.triangles.push_back({i, i + 1, kCount + 1});
    Shape strip{"strip", {}, {}};
    for (int i = 0; i <= kCount / 2; ++i) {
        strip.points.push_back({0, double(i) / kCount});
        strip.points.push_back({double(kCount), double(i) / kCount});
    }
    for (int i = 0; i < kCount / 2; ++i) {
        strip.triangles.push_back({2 * i, 2 * i + 1, 2 * i + 3});
        strip.triangles.push_back({2 * i, 2 * i + 3, 2 * i + 2});
    }
    for (const Shape& shape : {fan, strip}) {
        TriangleLocator locator(shape.points, shape.triangles);
        EXPECT_LE(locator.GetBucketEntries(), 20 * locator.GetSize()) << shape.name;
        for (size_t t = 0; t < shape.triangles.size(); t += 97) {
            const Triangle& tri = shape.triangles[t];
            Point2 c{(shape.points[tri[0]].x + shape.points[tri[1]].x + shape.points[tri[2]].x) / 3,
                     (shape.points[tri[0]].y + shape.points[tri[1]].y + shape.points[tri[2]].y) / 3};
            EXPECT_EQ(locator.Find(c), int(t)) << shape.name;
        }
    }
}

// Two triangles sharing the diagonal of a unit square: points on the diagonal belong to both, and
// only points clear of every side count as strictly inside.
TEST(TriangleLocator, StrictlyInsideLeavesOutTheSides) {
    std::vector<Point2> points{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    std::vector<Triangle> triangles{{0, 1, 2}, {0, 2, 3}};
    TriangleLocator locator(points, triangles);
    EXPECT_TRUE(locator.strictly_inside(0, {0.7, 0.2}));
    EXPECT_FALSE(locator.strictly_inside(1, {0.7, 0.2}));
    EXPECT_FALSE(locator.strictly_inside(0, {0.5, 0.5})); // on the diagonal
    EXPECT_FALSE(locator.strictly_inside(1, {0.5, 0.5}));
    EXPECT_FALSE(locator.strictly_inside(0, {1, 0.5})); // on an outer side
    EXPECT_EQ(locator.Find({0.7, 0.2}), 0);
    EXPECT_EQ(locator.Find({0.2, 0.7}), 1);
    EXPECT_GE(locator.Find({0.5, 0.5}), 0);
    EXPECT_EQ(locator.Find({1.5, 0.5}), -1);
}

// What a search from a bucket can give: the triangle holding a point is listed in the point's
// bucket, and so is the nearest triangle of a point a hair outside the mesh (as rounding leaves the
// corners of new faces) unless the point lies at a bucket's border, when it is listed in a
// neighbouring bucket. Bounds taken over those buckets rely on it.
TEST(TriangleLocator, AnswersComeFromThePointsBucketOrItsNeighbours) {
    // A jittered 30 x 20 grid, each cell split into two triangles of varied shapes.
    std::vector<Point2> points;
    constexpr int kColumns = 30, kRows = 20;
    for (int y = 0; y <= kRows; ++y)
        for (int x = 0; x <= kColumns; ++x) {
            bool inner = x > 0 && y > 0 && x < kColumns && y < kRows;
            double jx = inner ? 0.3 * std::sin(x * 1.7 + y * 0.3) : 0;
            double jy = inner ? 0.3 * std::cos(x * 0.4 + y * 2.1) : 0;
            points.push_back({x + jx, (y + jy) * 0.7});
        }
    std::vector<Triangle> triangles;
    auto at = [](int x, int y) { return y * (kColumns + 1) + x; };
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kColumns; ++x) {
            if ((x + y) % 3 == 0) {
                triangles.push_back({at(x, y), at(x + 1, y), at(x + 1, y + 1)});
                triangles.push_back({at(x, y), at(x + 1, y + 1), at(x, y + 1)});
            } else {
                triangles.push_back({at(x, y), at(x + 1, y), at(x, y + 1)});
                triangles.push_back({at(x + 1, y), at(x + 1, y + 1), at(x, y + 1)});
            }
        }
    TriangleLocator locator(points, triangles);
    auto listed = [&](size_t cell, int t) {
        for (int u : locator.CellTriangles(cell))
            if (u == t)
                return true;
        return false;
    };
    // Listed in bucket `cell` when p is clear of its border, else in it or a neighbour.
    auto answers_from = [&](Point2 p, int t) {
        bool near_border = false;
        const size_t cell = locator.CellNear(p, near_border);
        if (!near_border)
            return cell == locator.CellIndex(p) && listed(cell, t);
        const long columns = locator.GetColumns(), cx = long(cell) % columns, cy = long(cell) / columns;
        const long rows = long(locator.GetCellCount()) / columns;
        for (long y = std::max(cy - 1, 0L); y <= std::min(cy + 1, rows - 1); ++y)
            for (long x = std::max(cx - 1, 0L); x <= std::min(cx + 1, columns - 1); ++x)
                if (listed(size_t(y * columns + x), t))
                    return true;
        return false;
    };
    for (size_t t = 0; t < triangles.size(); ++t) {
        const Point2 &a = points[size_t(triangles[t][0])], &b = points[size_t(triangles[t][1])],
                     &c = points[size_t(triangles[t][2])];
        // Inside, on the sides and on the corners.
        for (auto [wa, wb] :
             {std::pair{0.2, 0.3}, {0.9, 0.05}, {0.5, 0.5}, {0.0, 0.5}, {1.0, 0.0}, {0.0, 0.0}}) {
            double wc = 1 - wa - wb;
            Point2 p{wa * a.x + wb * b.x + wc * c.x, wa * a.y + wb * b.y + wc * c.y};
            int found = locator.Find(p);
            ASSERT_GE(found, 0) << t;
            EXPECT_TRUE(listed(locator.CellIndex(p), found)) << t;
            EXPECT_TRUE(answers_from(p, found)) << t;
        }
    }
    // A hair outside every side of the outline.
    int at_border = 0;
    for (double s = 0; s <= 1; s += 0.013) {
        for (Point2 p : {Point2{s * kColumns, -1e-12}, Point2{s * kColumns, kRows * 0.7 + 1e-12},
                         Point2{-1e-12, s * kRows * 0.7}, Point2{kColumns + 1e-12, s * kRows * 0.7}}) {
            int nearest = locator.FindNearest(p);
            ASSERT_GE(nearest, 0);
            bool near_border = false;
            locator.CellNear(p, near_border);
            at_border += near_border;
            EXPECT_TRUE(answers_from(p, nearest)) << p.x << " " << p.y;
        }
    }
    EXPECT_GT(at_border, 0); // the points outside the grid
}

} // namespace
} // namespace tv::triangulator
