/*
 * Checks how 2D polylines are lengthened, shortened, clipped to a closed contour and projected
 * onto a model polyline. The tests build polylines from point lists, call methods that change them
 * in place, then compare point counts and positions. The clipping tests share one square as
 * contour, and some also read back two indices naming the contour segments where the first and
 * last ends landed. Tolerances carry meaning: 0 demands that a point was kept exactly, while small
 * values allow for computed positions.
 */
#include "curves/polygone_2d.h"

#include "support/float_matchers.h"
#include "support/polygons.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace tv {
namespace {

using test::poly;

using test::NearVec;

// The square 0..10 counter-clockwise, closed by repetition; segment 1 is the right-hand side and
// segment 3 the left-hand side.
t_polygone_2d carre() {
    // Segment i runs from point i to point i + 1, so the five points give segments 0 to 3. The
    // expected ip1 and ip2 values below depend on this order.
    return poly({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
}

TEST(Polygone2dLimits, ProlongerDeByALength) {
    struct Case {
        float distance;
        int32_t count;
        float length;
    };
    // The distance applies to both ends: 10 + 2 + 2 = 14 and 10 - 2 - 2 = 6. Taking off more than
    // the whole length leaves one point and length 0.
    const Case cases[] = {{2, 2, 14}, {-2, 2, 6}, {-20, 1, 0}};
    for (const Case& c : cases) {
        t_polygone_2d p = poly({{0, 0}, {10, 0}});
        p.prolongerDe(c.distance, true, true);
        EXPECT_EQ(p.GetCount(), c.count) << c.distance;
        EXPECT_NEAR(p.longueur_dev(), c.length, 1e-5) << c.distance;
    }
    t_polygone_2d p = poly({{0, 0}, {4, 0}, {4, 4}});
    // Shortening can use up whole segments: of the 5 taken from the end, 4 remove the last segment
    // and 1 comes off the first, leaving (3, 0). The first flag selects the start, the second the
    // end.
    p.prolongerDe(-5, false, true);
    EXPECT_EQ(p.GetCount(), 2);
    EXPECT_THAT(p.dernier(), NearVec(t_vect2{3, 0}, 1e-6));
    p.prolongerDe(1, true, false);
    EXPECT_THAT(p.premier(), NearVec(t_vect2{-1, 0}, 1e-6));
}

TEST(Polygone2dLimits, SlightExtensionAndShortening) {
    t_polygone_2d p = poly({{0, 0}, {10, 0}, {10, 10}});
    // Each end moves by 1 along its own segment, so the first point goes left and the last goes
    // up.
    p.prolongerLegerement();
    EXPECT_THAT(p.premier(), NearVec(t_vect2{-1, 0}, 1e-5));
    EXPECT_THAT(p.dernier(), NearVec(t_vect2{10, 11}, 1e-5));
    t_polygone_2d q = poly({{0, 0}, {10, 0}, {10, 10}});
    q.racourcirLegerement(0.5f);
    EXPECT_THAT(q.premier(), NearVec(t_vect2{0.5f, 0}, 1e-6));
    EXPECT_THAT(q.dernier(), NearVec(t_vect2{10, 9.5f}, 1e-6));
    t_polygone_2d two = poly({{0, 0}, {10, 0}});
    // With 0 the expected step is a tenth of the end segment: 10 gives 1, then the remaining 9
    // gives 0.9, so the last point stops at 9.1.
    two.racourcirLegerement(0);
    EXPECT_THAT(two.premier(), NearVec(t_vect2{1, 0}, 1e-6));
    EXPECT_THAT(two.dernier(), NearVec(t_vect2{9.1f, 0}, 1e-5)); // from the moved first point
}

TEST(Polygone2dLimits, ProlongerJusquAuContour) {
    t_polygone_2d p = poly({{2, 5}, {5, 5}});
    // The leading false lengthens the last end and true the first. Each call adds a point on the
    // contour instead of moving the old end, hence 4 points.
    p.ProlongerJusquAuContour(false, carre(), false);
    p.ProlongerJusquAuContour(true, carre(), true);
    ASSERT_EQ(p.GetCount(), 4);
    EXPECT_THAT(p.premier(), NearVec(t_vect2{0, 5}, 1e-6));
    EXPECT_THAT(p.dernier(), NearVec(t_vect2{10, 5}, 1e-6));

    // Going on from the last end leads away from the square, so nothing is added. The first end
    // would have met the side x = 10.
    t_polygone_2d away = poly({{12, 5}, {15, 5}});
    away.ProlongerJusquAuContour(false, carre(), false);
    EXPECT_EQ(away.GetCount(), 2);
    t_polygone_2d no_contour = poly({{2, 5}, {5, 5}});
    // A contour of one point has no segment to meet, so the polyline keeps its two points.
    no_contour.ProlongerJusquAuContour(false, poly({{0, 0}}), false);
    EXPECT_EQ(no_contour.GetCount(), 2);
}

TEST(Polygone2dLimits, LimiterAuContourEndsOnContourVertices) {
    t_polygone_2d p = poly({{10, 0}, {5, 4}, {0, 10}});
    // -1 is no segment number, so the values expected below must have been written by the call.
    int32_t ip1 = -1;
    int32_t ip2 = -1;
    p.LimiterAuContour(carre(), ip1, ip2, false, false, false, true);
    // A contour vertex belongs to two segments; the index expected is that of the segment starting
    // there: 1 for (10, 0) and 3 for (0, 10).
    EXPECT_EQ(ip1, 1);
    EXPECT_EQ(ip2, 3);
    ASSERT_EQ(p.GetCount(), 3);
    EXPECT_THAT(p.premier(), NearVec(t_vect2{10, 0}, 0));
    EXPECT_THAT(p.dernier(), NearVec(t_vect2{0, 10}, 0));
}

TEST(Polygone2dLimits, LimiterAuContourCutsACrossingPolyline) {
    t_polygone_2d p = poly({{-2, 5}, {3, 5}, {7, 5}, {12, 5}});
    int32_t ip1 = -1;
    int32_t ip2 = -1;
    p.LimiterAuContour(carre(), ip1, ip2, false, false, false, false);
    // The outside points at x = -2 and x = 12 give way to the crossings at x = 0 and x = 10, so
    // the count stays 4.
    ASSERT_EQ(p.GetCount(), 4);
    EXPECT_THAT(p.premier(), NearVec(t_vect2{0, 5}, 1e-5));
    EXPECT_THAT(p.get_element(1), NearVec(t_vect2{3, 5}, 0));
    EXPECT_THAT(p.dernier(), NearVec(t_vect2{10, 5}, 1e-5));
    EXPECT_EQ(ip1, 3);
    EXPECT_EQ(ip2, 1);
}

TEST(Polygone2dLimits, LimiterAuContourSeamShortOfTheContour) {
    // Flags off: the straight extension moves the ends by millionths, so the seam stays short
    // and comes back as it was.
    t_polygone_2d short_seam = poly({{3, 5}, {5, 5}, {5.5f, 5}, {7, 5}});
    int32_t ip1 = -1;
    int32_t ip2 = -1;
    short_seam.LimiterAuContour(carre(), ip1, ip2, false, false, false, true);
    ASSERT_EQ(short_seam.GetCount(), 4);
    EXPECT_THAT(short_seam.premier(), NearVec(t_vect2{3, 5}, 1e-3));
    EXPECT_THAT(short_seam.dernier(), NearVec(t_vect2{7, 5}, 1e-3));
    // Both indices are set to 0 although no end met the contour. Since 0 is also the number of the
    // bottom side, the index alone does not tell the two cases apart.
    EXPECT_EQ(ip1, 0);
    EXPECT_EQ(ip2, 0);

    // Curvature flags on: both ends reach the contour and are cut there; the old ends go.
    t_polygone_2d seam = poly({{3, 5}, {5, 5}, {5.5f, 5}, {7, 5}});
    // The indices still hold 0 from the previous call, so 3 and 1 can only come from this one.
    seam.LimiterAuContour(carre(), ip1, ip2, false, true, true, true);
    ASSERT_EQ(seam.GetCount(), 4);
    EXPECT_THAT(seam.premier(), NearVec(t_vect2{0, 5}, 1e-5));
    EXPECT_THAT(seam.get_element(1), NearVec(t_vect2{5, 5}, 0));
    EXPECT_THAT(seam.dernier(), NearVec(t_vect2{10, 5}, 1e-5));
    EXPECT_EQ(ip1, 3);
    EXPECT_EQ(ip2, 1);
}

TEST(Polygone2dLimits, LimiterAuContourNeverMeetingTheContourTakesTheExtensionsOff) {
    // Carried straight back, the first segment passes (10, 18) and runs above the square.
    t_polygone_2d p = poly({{20, 20}, {25, 21}, {30, 20}, {35, 22}});
    int32_t ip1 = -1;
    int32_t ip2 = -1;
    p.LimiterAuContour(carre(), ip1, ip2, true, true, true, false);
    ASSERT_EQ(p.GetCount(), 4);
    EXPECT_THAT(p.premier(), NearVec(t_vect2{20, 20}, 1e-3));
    EXPECT_THAT(p.dernier(), NearVec(t_vect2{35, 22}, 1e-3));
}

TEST(Polygone2dLimits, LimiterAuContourSansProlonger) {
    t_polygone_2d both = poly({{-5, 5}, {5, 5}, {15, 5}});
    both.LimiterAuContourSansProlonger(carre(), 0.01f, true, true);
    ASSERT_EQ(both.GetCount(), 3);
    EXPECT_THAT(both.premier(), NearVec(t_vect2{0, 5}, 1e-5));
    EXPECT_THAT(both.dernier(), NearVec(t_vect2{10, 5}, 1e-5));

    // Both points left of the square go and one cut point comes in: 4 - 2 + 1 = 3. The next case
    // mirrors this at the last end.
    t_polygone_2d start = poly({{-5, 5}, {-3, 5}, {5, 5}, {8, 5}});
    start.LimiterAuContourSansProlonger(carre(), 0.01f, true, false);
    ASSERT_EQ(start.GetCount(), 3);
    EXPECT_THAT(start.premier(), NearVec(t_vect2{0, 5}, 1e-5));

    t_polygone_2d end = poly({{2, 5}, {5, 5}, {13, 5}, {15, 5}});
    end.LimiterAuContourSansProlonger(carre(), 0.01f, false, true);
    ASSERT_EQ(end.GetCount(), 3);
    EXPECT_THAT(end.dernier(), NearVec(t_vect2{10, 5}, 1e-5));

    // A crossing within the threshold of the inside point replaces the outside point only.
    t_polygone_2d near = poly({{-1, 5}, {0.005f, 5}, {5, 5}});
    near.LimiterAuContourSansProlonger(carre(), 0.01f, true, false);
    // The crossing (0, 5) is 0.005 from the inside point, under the 0.01 threshold, so no cut
    // point is added and 3 points become 2.
    ASSERT_EQ(near.GetCount(), 2);
    EXPECT_THAT(near.premier(), NearVec(t_vect2{0.005f, 5}, 0));
}

TEST(Polygone2dLimits, ProjetePolySurModeleStraightModel) {
    const t_polygone_2d model = poly({{0, 0}, {5, 0}, {10, 0}});
    t_polygone_2d p = poly({{0, 0}, {2, 1}, {5, -1}, {8, 2}, {10, 0}});
    // The index pairs 0, 4 and 0, 2 span the whole of p and of the model. On a straight model each
    // point keeps its x and drops to y = 0.
    p.ProjetePolySurModele(0, 4, model, 0, 2, 0);
    EXPECT_THAT(p.get_element(1), NearVec(t_vect2{2, 0}, 1e-6));
    EXPECT_THAT(p.get_element(2), NearVec(t_vect2{5, 0}, 1e-6));
    EXPECT_THAT(p.get_element(3), NearVec(t_vect2{8, 0}, 1e-6));
    EXPECT_THAT(p.get_element(4), NearVec(t_vect2{10, 0}, 0));
}

TEST(Polygone2dLimits, ProjetePolySurModeleMatchesCorners) {
    const t_polygone_2d model = poly({{0, 0}, {2.5f, 0}, {5, 0}, {5, 2.5f}, {5, 5}});
    t_polygone_2d p = poly({{0, 0}, {2.5f, 0.5f}, {6, 1}, {5.5f, 2.5f}, {5, 5}});
    p.ProjetePolySurModele(0, 4, model, 0, 4, 0);
    // The model point nearest to (6, 1) is (5, 1), so reaching (5, 0) shows that the bend of p is
    // paired with the model's corner.
    EXPECT_THAT(p.get_element(2), NearVec(t_vect2{5, 0}, 1e-5));
    // Points between corners are checked only across their leg of the model; where they land along
    // it is left open.
    EXPECT_NEAR(p.get_element(1)[1], 0.0f, 1e-5);
    EXPECT_NEAR(p.get_element(3)[0], 5.0f, 1e-5);
}

} // namespace
} // namespace tv
