/*
 * Checks which side of a polygon or polyline a point lies on, and where lines, segments and
 * circles cross one. Tests build small shapes with poly and run tables of named cases, so a
 * failure prints its row. The later tests also pin how results are reported: segment i runs from
 * point i to point i+1, and crossings carry that index. Output variables are filled beforehand
 * with values that differ from the expected ones, which separates a value written by the routine
 * from one left alone. Each test builds its own polygons and shares only the constant outlines and
 * the prefilled record.
 */
#include "curves/polygone_2d.h"

#include "support/float_matchers.h"
#include "support/polygons.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

namespace tv {
namespace {

using test::poly;

using test::NearVec;

// Counter-clockwise and closed by repeating the first point, so segment 0 is the bottom, 1 the
// right side, 2 the top and 3 the left side. The crossing tests rely on this numbering: changing
// the start point or the direction changes their expected indices.
const std::vector<t_vect2> kCarre = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};

// A result record with values no routine would write, to see what was left untouched.
t_res_idpoly sentinelle() {
    // The two slots hold different values so that a check can tell which one survived. inter_Ok
    // starts true because the failing cases expect false, which then has to be written by the
    // routine.
    t_res_idpoly r;
    r.point = {t_vect2{-7, -7}, t_vect2{-8, -8}};
    r.indice = {-7, -8};
    r.nombre = 42;
    r.inter_Ok = true;
    r.position = 3.5f;
    return r;
}

TEST(Polygone2dInside, EdgeRulesOfTheEvenOddTest) {
    struct Case {
        const char* what;
        t_vect2 M;
        bool attendu;
    };
    // The rule is half-open: left and bottom edges are out, right and top edges are in. Two
    // squares side by side therefore never both claim a point of their common edge.
    const Case cases[] = {
        {"centre", {0.5f, 0.5f}, true},
        {"left edge: outside", {0, 0.5f}, false},
        {"right edge: inside", {1, 0.5f}, true},
        {"top edge: inside", {0.5f, 1}, true},
        {"bottom edge: outside", {0.5f, 0}, false},
        {"right of the square", {1.5f, 0.5f}, false},
        {"left of the square", {-0.5f, 0.5f}, false},
        {"level with a vertex, outside", {2, 1}, false},
        {"just inside the left edge", {1e-4f, 0.5f}, true},
    };
    // Closed by repetition or not: the closing edge is implied.
    const t_polygone_2d ferme = poly(kCarre);
    const t_polygone_2d ouvert = poly({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    for (const Case& c : cases) {
        EXPECT_EQ(ferme.est_interieur(c.M), c.attendu) << c.what;
        EXPECT_EQ(ouvert.est_interieur(c.M), c.attendu) << c.what << " (without closing point)";
    }
    EXPECT_FALSE(t_polygone_2d().est_interieur({0, 0}));

    // A ray through a vertex of a diamond counts it once.
    const t_polygone_2d losange = poly({{0, -1}, {1, 0}, {0, 1}, {-1, 0}, {0, -1}});
    // At y = 0 a horizontal ray leaves through (1, 0) or (-1, 0), each shared by two segments.
    // Counting both segments would give two crossings, an even number, and report this inner point
    // as outside.
    EXPECT_TRUE(losange.est_interieur({0.5f, 0}));
    EXPECT_FALSE(losange.est_interieur({1.5f, 0}));
    // The notch of a concave outline is outside.
    const t_polygone_2d u = poly({{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}, {0, 0}});
    // At y = 2 the outline is crossed at x = 0, 1, 2 and 3. From x = 1.5 two crossings lie on
    // either side, an even number, hence outside; from 0.5 and 2.5 the split is one and three,
    // hence inside.
    EXPECT_FALSE(u.est_interieur({1.5f, 2}));
    EXPECT_TRUE(u.est_interieur({0.5f, 2}));
    EXPECT_TRUE(u.est_interieur({2.5f, 2}));
}

TEST(Polygone2dInside, WithATolerance) {
    const t_polygone_2d p = poly(kCarre);
    struct Case {
        const char* what;
        t_vect2 M;
        float eps;
        bool attendu;
    };
    // The corner row lies about 0.0014 from (0, 0), diagonally, and is still accepted with 0.01.
    // With a tolerance of zero the edge results are those of the plain test: left out, right in.
    const Case cases[] = {
        {"0.001 right of the square", {1.001f, 0.5f}, 0.01f, true},
        {"0.001 left of the square", {-0.001f, 0.5f}, 0.01f, true},
        {"0.001 below a corner", {-0.001f, -0.001f}, 0.01f, true},
        {"far outside", {1.5f, 0.5f}, 0.01f, false},
        {"on the left edge without tolerance", {0, 0.5f}, 0.0f, false},
        {"on the right edge without tolerance", {1, 0.5f}, 0.0f, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(p.est_interieur_eps(c.M, c.eps), c.attendu) << c.what;
}

TEST(Polygone2dInside, PolygonInsideAndOverlaps) {
    const t_polygone_2d grand = poly({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    const t_polygone_2d petit = poly({{4, 4}, {6, 4}, {6, 6}, {4, 6}, {4, 4}});
    const t_polygone_2d croise = poly({{5, 5}, {15, 5}, {15, 15}, {5, 15}, {5, 5}});
    const t_polygone_2d loin = poly({{20, 0}, {30, 0}, {30, 10}, {20, 10}, {20, 0}});
    // Edges cross but neither has a vertex inside the other.
    const t_polygone_2d barre = poly({{-1, 4}, {11, 4}, {11, 6}, {-1, 6}, {-1, 4}});

    EXPECT_TRUE(grand.poly_est_interieur(petit));
    EXPECT_FALSE(petit.poly_est_interieur(grand));
    EXPECT_FALSE(grand.poly_est_interieur(croise));
    // A polygon without points counts as inside, since it has no vertex that could lie outside.
    EXPECT_TRUE(grand.poly_est_interieur(t_polygone_2d()));

    // One-sided: only this polygon's vertices are tested against the other.
    EXPECT_FALSE(grand.OverlapsPolygon(petit));
    EXPECT_TRUE(petit.OverlapsPolygon(grand));
    EXPECT_TRUE(grand.OverlapsPolygon(croise));
    EXPECT_TRUE(croise.OverlapsPolygon(grand));
    // The corners of the large square have y = 0 or 10 and the bar spans y = 4 to 6, so no vertex
    // test can succeed here. The result has to come from the crossing edges.
    EXPECT_TRUE(grand.OverlapsPolygon(barre));
    EXPECT_FALSE(grand.OverlapsPolygon(loin));
    // Both points lie inside the large square, yet neither order of the call reports an overlap: a
    // two-point polyline has no interior and is refused on either side.
    EXPECT_FALSE(grand.OverlapsPolygon(poly({{1, 1}, {2, 2}})));
    EXPECT_FALSE(poly({{1, 1}, {2, 2}}).OverlapsPolygon(grand));
}

TEST(Polygone2dSides, RightOfTheNearestSegment) {
    const t_polygone_2d coude = poly({{0, 0}, {10, 0}, {10, 10}});
    struct Case {
        t_vect2 M;
        bool attendu;
    };
    // Right means right of the direction of travel, and a point exactly on the line, such as (3,
    // 0), counts as right. For (11, 9) the deciding segment climbs along x = 10, so x = 11 is on
    // its right and x = 9 on its left.
    const Case cases[] = {
        {{3, -1}, true},
        {{3, 1}, false},
        {{3, 0}, true},
        // Nearest vertex is the last one: the segment before it decides.
        {{11, 9}, true},
        {{9, 9}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(coude.est_a_droite(c.M), c.attendu) << c.M[0] << "," << c.M[1];
    // With a single point there is no segment to give a direction, and the answer is true by
    // convention.
    EXPECT_TRUE(poly({{0, 0}}).est_a_droite({0, 5}));
}

TEST(Polygone2dSides, SideOfAnOpenPolyline) {
    const t_polygone_2d coude = poly({{0, 0}, {10, 0}, {10, 10}}); // turns left at (10, 0)
    struct Case {
        const char* what;
        t_vect2 M;
        bool attendu;
    };
    // Before the start and past the end, the end segment counts as prolonged: (-5, -1) is below
    // the line y = 0 and so on the right, while (8, 12) is left of the line x = 10.
    const Case cases[] = {
        {"beside the first segment, right", {5, -1}, true},
        {"beside the first segment, left", {5, 1}, false},
        {"on the first segment", {5, 0}, true},
        {"beside the second segment, right", {11, 5}, true},
        {"beside the second segment, left", {9, 11}, false},
        {"in the wedge outside the bend", {11, -1}, true},
        {"before the start", {-5, -1}, true},
        {"before the start, left", {-5, 1}, false},
        {"past the end", {12, 12}, true},
        {"past the end, left", {8, 12}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(coude.PointSideOfPolyline(c.M), c.attendu) << c.what;

    // A right turn: the wedge outside the bend is left of one segment, so not on the right.
    const t_polygone_2d droite = poly({{0, 0}, {10, 0}, {10, -10}});
    EXPECT_FALSE(droite.PointSideOfPolyline({11, 1}));
    // Inside the bend of the right turn the point is right of both segments: below y = 0 for the
    // first, and at x < 10 for the second, which runs downwards.
    EXPECT_TRUE(droite.PointSideOfPolyline({9, -1}));

    EXPECT_TRUE(poly({{0, 0}, {1, 0}}).PointSideOfPolyline({5, -1}));
    EXPECT_FALSE(poly({{0, 0}, {1, 0}}).PointSideOfPolyline({5, 1}));
}

TEST(Polygone2dSides, PointOnTheOutline) {
    const t_polygone_2d coude = poly({{0, 0}, {10, 0}, {10, 10}});
    int32_t seg = -1;
    EXPECT_TRUE(coude.PointIsOnPolygone({10.05f, 5}, 0.1f, seg));
    EXPECT_EQ(seg, 1);
    // The index is written even when the answer is false. It was 1 after the previous call and
    // becomes 0, the nearest segment, although the point is 0.2 away with a limit of 0.1.
    EXPECT_FALSE(coude.PointIsOnPolygone({5, 0.2f}, 0.1f, seg));
    EXPECT_EQ(seg, 0);
    EXPECT_FALSE(coude.PointIsOnPolygone({5, 0.5f}, 0.5f)); // strict
    EXPECT_TRUE(coude.PointIsOnPolygone({5, 0.25f}, 0.5f));
    EXPECT_FALSE(t_polygone_2d().PointIsOnPolygone({0, 0}, 1));
    // A single point is treated by its distance alone, with the same strict limit: 0.5 is under 1,
    // whereas a distance of exactly 1 is refused.
    EXPECT_TRUE(poly({{1, 1}}).PointIsOnPolygone({1.5f, 1}, 1));
    EXPECT_FALSE(poly({{1, 1}}).PointIsOnPolygone({2, 1}, 1));
}

TEST(Polygone2dOrientation, CounterClockwiseTest) {
    struct Case {
        const char* what;
        std::vector<t_vect2> pts;
        bool attendu;
    };
    // The lowest vertex of an outline is convex, so its turn gives the direction of the whole
    // loop. The concave row shows why another vertex would not do: it runs clockwise but turns
    // left at (1, 1) and (2, 1). Repeated points there give edges of zero length with no
    // direction, so they have to be stepped over.
    const Case cases[] = {
        {"square, counter-clockwise", kCarre, true},
        {"square, clockwise", {{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}}, false},
        {"fewer than three points", {{0, 0}, {1, 0}}, true},
        {"coincident points at the lowest vertex", {{0, 0}, {0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, true},
        // Straight through the lowest vertex: the bottom edge's direction decides.
        {"flat bottom, counter-clockwise", {{1, 0}, {2, 0}, {2, 1}, {0, 1}, {0, 0}, {1, 0}}, true},
        {"flat bottom, clockwise", {{1, 0}, {0, 0}, {0, 1}, {2, 1}, {2, 0}, {1, 0}}, false},
        {"concave, clockwise",
         {{0, 0}, {0, 3}, {1, 3}, {1, 1}, {2, 1}, {2, 3}, {3, 3}, {3, 0}, {0, 0}},
         false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(poly(c.pts).SensRotationIsTrigo(), c.attendu) << c.what;
}

TEST(Polygone2dCrossings, EveryCrossingOfALine) {
    struct Case {
        const char* what;
        std::vector<t_vect2> pts;
        t_vect2 Q, D;
        std::vector<t_vect2> points;
        std::vector<int32_t> indices;
    };
    // Crossings come in segment order, whatever the direction of the line. A segment owns its end
    // point but not its start: on the diagonal, (1, 1) belongs to segment 1 and (0, 0) to segment
    // 3. The first point of an open polyline ends no segment, so a line through it alone finds
    // nothing.
    const Case cases[] = {
        {"horizontal through the square", kCarre, {0.5f, 0.5f}, {1, 0}, {{1, 0.5f}, {0, 0.5f}}, {1, 3}},
        // Each vertex once, from the segment that ends there.
        {"diagonal through two vertices", kCarre, {0, 0}, {1, 1}, {{1, 1}, {0, 0}}, {1, 3}},
        {"through the first point of an open polyline", {{0, 0}, {2, 2}, {4, 0}}, {0, 5}, {0, 1}, {}, {}},
        // The line along a segment: the crossing where the polyline arrives on it.
        {"along a segment", {{0, 1}, {0, 0}, {1, 0}, {1, 1}}, {5, 0}, {1, 0}, {{0, 0}}, {0}},
        {"missing", kCarre, {0, 2}, {1, 0}, {}, {}},
    };
    for (const Case& c : cases) {
        t_liste_indice indices;
        t_liste_vect2 points;
        indices.ajouter(99); // emptied first
        points.Ajouter({99, 99});
        LineCrossingsWithPolyline(poly(c.pts), c.Q, c.D, indices, points);
        // This must stop the test on a mismatch, because the loop below uses the same index in the
        // expected points.
        ASSERT_EQ(points.GetCount(), int32_t(c.points.size())) << c.what;
        for (int32_t i = 0; i < points.GetCount(); ++i)
            EXPECT_THAT(points.get_element(i), NearVec(c.points[size_t(i)], 1e-6)) << c.what;
        EXPECT_EQ(indices.Elements(), c.indices) << c.what;
    }
}

// A zigzag crossing the x axis four times, at x = 0.5, 1.5, 2.5 and 3.5 (segments 0 to 3).
const std::vector<t_vect2> kZigzag = {{0, 1}, {1, -1}, {2, 1}, {3, -1}, {4, 1}};

TEST(Polygone2dCrossings, ExtremeAndNearestCrossings) {
    struct Case {
        const char* what;
        bool extremes;
        std::vector<t_vect2> pts;
        t_vect2 Q;
        t_vect2 p0, p1;
        int32_t i0, i1;
    };
    // Reversed, the zigzag starts at (4, 1), so its segment 0 is the one crossing at x = 3.5. The
    // expected points swap while the indices remain 0 and 3.
    const std::vector<t_vect2> inverse(kZigzag.rbegin(), kZigzag.rend());
    // From x = 3.4 the distances to the four crossings are 2.9, 1.9, 0.9 and 0.1. The two nearest
    // are 3.5 and then 2.5, but they are stored by segment, so 2.5 on segment 2 comes first.
    const Case cases[] = {
        {"extremes", true, kZigzag, {2, 0}, {0.5f, 0}, {3.5f, 0}, 0, 3},
        {"extremes, reversed polyline", true, inverse, {2, 0}, {3.5f, 0}, {0.5f, 0}, 0, 3},
        {"nearest, equal distances: the first found", false, kZigzag, {2, 0}, {1.5f, 0}, {2.5f, 0}, 1, 2},
        {"nearest, put in segment order", false, kZigzag, {3.4f, 0}, {2.5f, 0}, {3.5f, 0}, 2, 3},
        {"nearest at the start", false, kZigzag, {0, 0}, {0.5f, 0}, {1.5f, 0}, 0, 1},
    };
    for (const Case& c : cases) {
        t_res_idpoly r = sentinelle();
        if (c.extremes)
            LineExtremeCrossingsWithPolyline(poly(c.pts), c.Q, {1, 0}, r);
        else
            LineNearestCrossingsWithPolyline(poly(c.pts), c.Q, {1, 0}, r);
        // The line meets the zigzag four times; the count covers only the two crossings kept.
        EXPECT_EQ(r.nombre, 2) << c.what;
        EXPECT_TRUE(r.inter_Ok) << c.what;
        // The record started with 3.5, so zero shows that the routine resets this field.
        EXPECT_EQ(r.position, 0.0f) << c.what;
        EXPECT_THAT(r.point[0], NearVec(c.p0, 1e-6)) << c.what;
        EXPECT_THAT(r.point[1], NearVec(c.p1, 1e-6)) << c.what;
        EXPECT_EQ(r.indice[0], c.i0) << c.what;
        EXPECT_EQ(r.indice[1], c.i1) << c.what;
    }
}

TEST(Polygone2dCrossings, FewCrossingsAndShortPolylines) {
    for (const bool extremes : {true, false}) {
        const auto appel = [&](const t_polygone_2d& p, t_vect2 Q, t_vect2 D, t_res_idpoly& r) {
            if (extremes)
                LineExtremeCrossingsWithPolyline(p, Q, D, r);
            else
                LineNearestCrossingsWithPolyline(p, Q, D, r);
        };
        // Fewer than two points: untouched.
        t_res_idpoly r = sentinelle();
        appel(poly({{0, 0}}), {0, 0}, {1, 0}, r);
        EXPECT_EQ(r.nombre, 42);
        EXPECT_TRUE(r.inter_Ok);
        // One crossing: slot 0 only.
        r = sentinelle();
        // The crossing is at x = 0, behind the starting point x = 5 for the direction (1, 0). The
        // line extends both ways, so it still counts.
        appel(poly({{0, -1}, {0, 1}}), {5, 0}, {1, 0}, r);
        EXPECT_EQ(r.nombre, 1);
        EXPECT_FALSE(r.inter_Ok);
        EXPECT_THAT(r.point[0], NearVec(t_vect2{0, 0}, 1e-6));
        EXPECT_EQ(r.indice[0], 0);
        EXPECT_EQ(r.indice[1], -8);
        // Two crossings, in segment order.
        r = sentinelle();
        appel(poly(kCarre), {0.5f, 0.5f}, {1, 0}, r);
        EXPECT_EQ(r.nombre, 2);
        EXPECT_TRUE(r.inter_Ok);
        EXPECT_EQ(r.indice[0], 1);
        EXPECT_EQ(r.indice[1], 3);
        // None.
        r = sentinelle();
        appel(poly(kCarre), {0, 5}, {1, 0}, r);
        EXPECT_EQ(r.nombre, 0);
        EXPECT_FALSE(r.inter_Ok);
    }
}

TEST(Polygone2dCrossings, NearestCrossingsOrderedAlongTheLine) {
    t_res_idpoly r = sentinelle();
    // The two slots follow the direction of the line here, not the segment order: x = 0 is half a
    // unit behind the point and x = 1 half a unit ahead, so segment 3 comes before segment 1.
    IntersectLineWithPolylineNearPoint(poly(kCarre), {0.5f, 0.5f}, {1, 0}, r);
    EXPECT_TRUE(r.inter_Ok);
    EXPECT_EQ(r.point[0], (t_vect2{0, 0.5f}));
    EXPECT_EQ(r.indice[0], 3);
    EXPECT_EQ(r.point[1], (t_vect2{1, 0.5f}));
    EXPECT_EQ(r.indice[1], 1);

    r = sentinelle();
    // Reversing the direction puts x = 1 behind the point, so segment 1 now fills the first slot.
    IntersectLineWithPolylineNearPoint(poly(kCarre), {0.5f, 0.5f}, {-1, 0}, r);
    EXPECT_TRUE(r.inter_Ok);
    EXPECT_EQ(r.indice[0], 1);

    // Touching at one point only.
    r = sentinelle();
    // The line touches the tip of the V, shared by both segments. Only the segment ending there
    // reports it, which gives one crossing instead of two.
    IntersectLineWithPolylineNearPoint(poly({{-1, 1}, {0, 0}, {1, 1}}), {0, 0}, {1, 0}, r);
    EXPECT_FALSE(r.inter_Ok);
    EXPECT_EQ(r.nombre, 1);

    // Two crossings closer than 1e-5 are not usable.
    r = sentinelle();
    // Segment 0 crosses at x = 0 and segment 1 halfway back up, at x = 1e-6. Both are counted, but
    // the pair is flagged unusable, so callers have to test inter_Ok and not just the count.
    IntersectLineWithPolylineNearPoint(poly({{0, 1}, {0, -1}, {2e-6f, 1}}), {0, 0}, {1, 0}, r);
    EXPECT_EQ(r.nombre, 2);
    EXPECT_FALSE(r.inter_Ok);

    // Fewer than two points: reset, nothing else.
    r = sentinelle();
    // Unlike the extreme and nearest searches, which leave the record as it was for a single
    // point, this one clears the count and the flag. The index slots keep their old values.
    IntersectLineWithPolylineNearPoint(poly({{0, 0}}), {0, 0}, {1, 0}, r);
    EXPECT_EQ(r.nombre, 0);
    EXPECT_FALSE(r.inter_Ok);
    EXPECT_EQ(r.indice[0], -7);
}

TEST(Polygone2dCrossings, FirstCrossingOfASegment) {
    const t_polygone_2d p = poly({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    struct Case {
        const char* what;
        t_vect2 A, B;
        float tol;
        int32_t depart;
        bool trouve;
        t_vect2 X;
        int32_t k;
    };
    // Four points give segments 0 to 2. Starting at 3 examines nothing, so the point and the index
    // keep the -1 set before the call; in the other failing rows both are overwritten, so only the
    // flag tells whether a crossing was found.
    const Case cases[] = {
        {"across the first segment", {5, -5}, {5, 5}, 0, 0, true, {5, 0}, 0},
        {"ending on the polyline", {5, -5}, {5, 0}, 0, 0, true, {5, 0}, 0},
        // Both ends lie strictly below segment 0, then strictly below segment 2: the index
        // reports the last segment examined.
        {"short of the polyline", {5, -5}, {5, -0.1f}, 1, 0, false, {5, 10}, 2},
        // Segment 2 is examined and rejected: the index still reports it.
        {"from segment 1, nothing reached", {5, -5}, {5, 5}, 0, 1, false, {5, 10}, 2},
        {"from segment 1", {5, 5}, {5, 15}, 0, 1, true, {5, 10}, 2},
        {"beyond the last segment", {5, 5}, {5, 15}, 0, 3, false, {-1, -1}, -1},
    };
    for (const Case& c : cases) {
        // Starting from the opposite of the expected answer makes the check fail if the routine
        // does not write the flag.
        bool trouve = !c.trouve;
        t_vect2 X{-1, -1};
        int32_t k = -1;
        SegmentCrossingWithPolylineFrom(p, c.A, c.B, c.tol, c.depart, trouve, X, k);
        EXPECT_EQ(trouve, c.trouve) << c.what;
        EXPECT_THAT(X, NearVec(c.X, 1e-5)) << c.what;
        EXPECT_EQ(k, c.k) << c.what;
    }
    bool trouve = true;
    t_vect2 X{};
    int32_t k = 0;
    SegmentCrossingWithPolylineFrom(poly({{0, 0}}), {0, -1}, {0, 1}, 0, 0, trouve, X, k);
    EXPECT_FALSE(trouve);
    // A negative starting segment is neither clamped to 0 nor ignored: it raises the list error.
    EXPECT_THROW(SegmentCrossingWithPolylineFrom(p, {5, -5}, {5, 5}, 0, -1, trouve, X, k), EListError);
}

TEST(Polygone2dCrossings, FirstCircleCrossing) {
    struct Case {
        const char* what;
        std::vector<t_vect2> pts;
        t_vect2 C;
        float r;
        bool attendu;
        t_vect2 X;
    };
    // The circle round (10, 5) with radius 6 cuts y = 0 at 10 plus or minus sqrt(36 - 25), about
    // 6.68 and 13.32. Only the first lies on the segment between x = 0 and x = 10, whichever way
    // it is travelled.
    const float x = 10.0f - std::sqrt(11.0f);
    const Case cases[] = {
        {"leaving the circle", {{0, 0}, {10, 0}, {10, 10}}, {0, 0}, 5, true, {5, 0}},
        {"entering the circle: the nearer root", {{0, 0}, {10, 0}, {10, 10}}, {10, 5}, 6, true, {x, 0}},
        {"leaving it: the root inside the segment", {{10, 0}, {0, 0}}, {10, 5}, 6, true, {x, 0}},
        {"no segment crosses", {{0, 0}, {10, 0}, {10, 10}}, {10, 5}, 2, false, {0, 0}},
        {"empty", {}, {0, 0}, 1, false, {0, 0}},
    };
    for (const Case& c : cases) {
        // The failing rows expect (0, 0), so the output point is written even when no crossing is
        // found.
        t_vect2 X{-1, -1};
        EXPECT_EQ(poly(c.pts).FirstCircleCrossing(c.C, c.r, X), c.attendu) << c.what;
        EXPECT_THAT(X, NearVec(c.X, 1e-5)) << c.what;
    }
}

TEST(Polygone2dInteriorCentre, InsideEvenWhenTheCentroidIsNot) {
    // A C shape: its centroid lies in the notch.
    const t_polygone_2d c =
        poly({{0, 0}, {10, 0}, {10, 2}, {2, 2}, {2, 8}, {10, 8}, {10, 10}, {0, 10}, {0, 0}});
    // The test proves something only while the centroid is outside. The area centroid of this C is
    // near (4.1, 5), in the notch, which spans x from 2 to 10 and y from 2 to 8.
    ASSERT_FALSE(c.est_interieur(c.GetBaryCentre()));
    const t_vect2 centre = c.GetCentreInterieur();
    EXPECT_TRUE(c.est_interieur(centre));
    // The expected 1.0 is the middle of the upright part, which spans x from 0 to 2.
    EXPECT_NEAR(centre[0], 1.0f, 0.05f);
    // The comparison is exact: a repeated call has to return the very same point.
    EXPECT_EQ(c.GetCentreInterieur(), centre);

    const t_polygone_2d carre = poly(kCarre);
    EXPECT_THAT(carre.GetCentreInterieur(), NearVec(t_vect2{0.5f, 0.5f}, 1e-6));
    // Three points or fewer: the centroid.
    const t_polygone_2d tri = poly({{0, 0}, {3, 0}, {0, 3}});
    // The triangle has no closing point, so its count is three and the centroid is returned
    // unchanged, hence the exact comparison.
    EXPECT_EQ(tri.GetCentreInterieur(), tri.GetBaryCentre());
    EXPECT_EQ(t_polygone_2d().GetCentreInterieur(), (t_vect2{0, 0}));
}

} // namespace
} // namespace tv
