#include "triangulator/locator.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace tv::triangulator
