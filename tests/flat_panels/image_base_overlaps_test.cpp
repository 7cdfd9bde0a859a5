/*
 * Checks three operations that work along a stretch of an outline. PoserTraceRecouSpeciale adds an
 * inner parallel as trace points and leaves the outline alone. PoserRecou shifts the stretch
 * itself and keeps its old course as a trace. AjustementContourSeamToSeamPlus takes the ends as
 * coordinates, bends the stretch to the shape of a model and reports the points before and after.
 * New trace points are appended behind the outline, so the tests find them from the old point
 * count onward.
 */
#include "flat_panels/image_base.h"

#include "clipper_offset.h"
#include "panel_fixtures.h"
#include "support/float_matchers.h"
#include "support/polygons.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::clipper_offset;
using test::has_vertex_near;
using test::NearVec;
using test::outline_panel;
using test::poly;
using test::rectangle_corners;

// ---- seam allowances ----------------------------------------------------------------------------

TEST(ImageBaseAllowance, AlongTheBottomOfEitherRectangle) {
    for (bool counterClockwise : {true, false}) {
        SCOPED_TRACE(counterClockwise ? "ccw" : "cw");
        auto panel = outline_panel(rectangle_corners(counterClockwise), false);
        // The clockwise rectangle reaches its bottom last, from point 3 at (10, 0) over the
        // closing point back to 0.
        const int32_t i1 = counterClockwise ? 0 : 3;
        const int32_t i2 = counterClockwise ? 1 : 0;
        panel->PoserTraceRecouSpeciale(0.02f, i1, i2, false, i1, "SeamAllowance", false);
        const std::vector<t_pointQuorsel> trace = test::points_after(*panel, 4);
        ASSERT_EQ(trace.size(), 2u);
        // Taking the minimum and the maximum makes the check independent of the end at which the
        // trace starts.
        EXPECT_NEAR(std::fmin(trace[0].X, trace[1].X), 0.0f, 1e-6);
        EXPECT_NEAR(std::fmax(trace[0].X, trace[1].X), 10.0f, 1e-6);
        for (const t_pointQuorsel& p : trace) {
            // The trace lies above the bottom for both directions of the outline, so the side is
            // chosen by where the inside of the panel is, not by the direction of travel.
            EXPECT_NEAR(p.Y, 0.02f, 1e-6);
            EXPECT_EQ(p.Tipe, kTipeTrace);
            EXPECT_EQ(p.ElemIdent, "SeamAllowance");
        }
        EXPECT_EQ(trace[1].Mode, kModeElementEnd);
    }
    auto panel = outline_panel(rectangle_corners(true), false);
    // A stretch with equal ends and a width of practically zero each add nothing, so the four
    // corners remain alone.
    panel->PoserTraceRecouSpeciale(0.02f, 1, 1, false, 1, "", false);
    panel->PoserTraceRecouSpeciale(1e-9f, 0, 1, false, 0, "", false);
    EXPECT_EQ(panel->GetCount(), 4);
}

// The five vertices of the stretch give seven trace points. The middle three, 2 to 4, must be
// vertices of the inward offset, for which clipper_offset takes a negative distance. The first and
// last are tested by X alone, against the positions of the stretch's own ends.
TEST(ImageBaseAllowance, AlongAGentleStretchTheMitredInwardOffsetUpToTheSides) {
    const std::vector<t_vect2> corners = test::gentle_corners();
    auto panel = outline_panel(corners, false);
    panel->PoserTraceRecouSpeciale(0.02f, 0, 4, false, 2, "SeamAllowance", false);
    const std::vector<t_pointQuorsel> trace = test::points_after(*panel, int32_t(corners.size()));
    ASSERT_EQ(trace.size(), 7u);
    const t_polygone_2d inward = clipper_offset(corners, -0.02);
    for (size_t i = 2; i + 2 < trace.size(); ++i)
        EXPECT_TRUE(has_vertex_near(inward, {trace[i].X, trace[i].Y}, 1e-4)) << i;
    EXPECT_NEAR(trace.front().X, 0.0f, 1e-5);
    EXPECT_NEAR(trace.back().X, corners[4][0], 1e-5);
}

TEST(ImageBaseAllowance, EndsNearACornerMoveOntoIt) {
    // Given one point up each vertical side, beyond the bottom corners.
    auto panel = outline_panel(test::unit_rectangle_points(), false);
    // Points 29 and 11 are (0, 1) and (10, 1). The trace must still run at height 0.02 from X = 0
    // to X = 10, as if points 0 and 10 had been given, with nothing along the vertical sides.
    panel->PoserTraceRecouSpeciale(0.02f, 29, 11, false, 5, "", true);
    const std::vector<t_pointQuorsel> trace = test::points_after(*panel, 30);
    ASSERT_GE(trace.size(), 2u);
    for (const t_pointQuorsel& p : trace)
        EXPECT_NEAR(p.Y, 0.02f, 1e-6);
    EXPECT_NEAR(trace.front().X, 0.0f, 1e-6);
    EXPECT_NEAR(trace.back().X, 10.0f, 1e-6);
}

// ---- overlaps -----------------------------------------------------------------------------------

// (0, 0), (5, 0), (10, 0), (10, 5), (0, 5), counter-clockwise.
std::unique_ptr<t_ImageBase> overlap_panel() {
    // The middle point (5, 0) gives the bottom stretch 0 to 2 an inner vertex, which the tests
    // name as its third index.
    return outline_panel({{0, 0}, {5, 0}, {10, 0}, {10, 5}, {0, 5}}, false);
}

TEST(ImageBaseOverlaps, PoserRecouWithCornersOnTheBottom) {
    auto panel = overlap_panel();
    // These indices cover the whole outline. The ends of the stretch follow their moved copies,
    // not the unmoved corners: 0 becomes 1, 1 becomes 2 and 2 becomes 3, while 3 and 4 go up by
    // two.
    panel->Setpoints_coutures({3, 4, 0, 2, 1, 4});
    panel->PoserRecou(0.5f, 0, 2, true, 1, true, false, false, "", false);
    const std::vector<std::tuple<t_vect2, int32_t, int32_t>> expected = {
        {{0, 0}, kTipeOutline, kModeOrdinary},     // the unmoved start
        {{0, 0.5f}, kTipeOutline, kModeArcStart},  // the moved start
        {{5, 0.5f}, kTipeOutline, kModeOrdinary},  // a moved inner point
        {{10, 0.5f}, kTipeOutline, kModeOrdinary}, // the moved end, on the next side
        {{10, 0}, kTipeOutline, kModeOrdinary},    // the unmoved end
        {{10, 5}, kTipeOutline, kModeOrdinary},    {{0, 5}, kTipeOutline, kModeOrdinary},
        {{0, 0}, kTipeTrace, kModeOrdinary}, // the stretch as it was
        {{5, 0}, kTipeTrace, kModeOrdinary},       {{10, 0}, kTipeTrace, kModeElementEnd},
    };
    ASSERT_EQ(panel->GetCount(), int32_t(expected.size()));
    for (int32_t i = 0; i < panel->GetCount(); ++i) {
        const auto& [xy, tipe, mode] = expected[size_t(i)];
        EXPECT_THAT(panel->get_pointXY(i), NearVec(xy, 1e-6)) << i;
        EXPECT_EQ(panel->get_element(i).Tipe, tipe) << i;
        EXPECT_EQ(panel->get_element(i).Mode, mode) << i;
    }
    // Indices after the insertions still name their points: (10, 5) and (0, 5) moved to 5 and 6.
    EXPECT_EQ(panel->Getpoints_coutures(), (t_indice_points_coutures{5, 6, 1, 3, 2, 6}));
}

// Here the shift goes to the left of the direction in which the stretch is given, so swapping the
// ends turns +0.5 into -0.5. Without corners nothing is inserted and the stretch keeps indices 0
// to 2.
TEST(ImageBaseOverlaps, PoserRecouBackwardsTakesTheOtherSide) {
    auto forward = overlap_panel();
    forward->PoserRecou(0.5f, 0, 2, false, 1, true, false, false, "", false);
    auto backward = overlap_panel();
    backward->PoserRecou(0.5f, 2, 0, false, 1, true, false, false, "", false);
    for (int32_t i = 0; i <= 2; ++i) {
        EXPECT_NEAR(forward->get_pointXY(i)[1], 0.5f, 1e-6) << i;
        EXPECT_NEAR(backward->get_pointXY(i)[1], -0.5f, 1e-6) << i;
    }
    EXPECT_EQ(backward->GetCount(), 8); // no corners: the trace only
}

// At (4, 0) the outline reverses. The shifted lines of the two sides, Y = 0.5 and Y = -0.5, are
// parallel and have no meeting point, so the vertex takes the shift of the side that arrives
// there.
TEST(ImageBaseOverlaps, PoserRecouWhereTheOutlineTurnsBackStaysFinite) {
    auto panel = outline_panel({{0, 0}, {4, 0}, {2, 0}, {2, 3}, {0, 3}}, false);
    panel->PoserRecou(0.5f, 0, 3, false, 1, true, false, false, "", false);
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_TRUE(std::isfinite(panel->get_pointXY(i)[0])) << i;
        EXPECT_TRUE(std::isfinite(panel->get_pointXY(i)[1])) << i;
    }
    EXPECT_THAT(panel->get_pointXY(1), NearVec(t_vect2{4.0f, 0.5f}, 1e-6));
}

// ---- seam-to-seam adjustment --------------------------------------------------------------------

TEST(ImageBaseSeamToSeam, AStraightModelPutsTheStretchOnItsLine) {
    struct Case {
        const char* name;
        t_vect2 ext0;
        t_vect2 ext1;
        // The stretch's points, and the line the adjusted ones lie on (a x + b y = c).
        std::vector<int32_t> stretch;
        float a;
        float b;
        float c;
    };
    // Index 0 stands twice in the last stretch because the lists hold the first point on both
    // sides of the closing point. The line x + y = 3 joins its ends (0, 3) and (3, 0).
    const std::vector<Case> cases = {
        {"forward", {0, 0}, {10, 0}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0, 1, 0},
        {"backward", {10, 0}, {0, 0}, {10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}, 0, 1, 0},
        {"across the closing point", {0, 3}, {3, 0}, {27, 28, 29, 0, 0, 1, 2, 3}, 1, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<t_vect2> points = test::unit_rectangle_points();
        // Bend the bottom and the left side off their lines, all ends of the stretches kept.
        for (int32_t i : {1, 2, 4, 5, 6, 7, 8, 9})
            points[size_t(i)][1] = 0.3f * std::sin(float(i));
        // Point 27 is left out as an end of the third stretch, just as 3 is in the loop above.
        for (int32_t i : {26, 28, 29})
            points[size_t(i)][0] = -0.2f;
        auto panel = outline_panel(points, false);
        t_liste_vect2 before;
        t_liste_vect2 after;
        // The model is two units long and the stretches are longer, yet the points must land on
        // the line between the stretch's own ends: the model gives the shape, not the size or
        // place.
        panel->AjustementContourSeamToSeamPlus(c.ext0, c.ext1, {5, 5}, {6, 5}, poly({{0, 0}, {1, 0}, {2, 0}}),
                                               before, after);
        ASSERT_EQ(before.GetCount(), int32_t(c.stretch.size()));
        ASSERT_EQ(after.GetCount(), int32_t(c.stretch.size()));
        for (size_t k = 0; k < c.stretch.size(); ++k)
            EXPECT_THAT(before.get_element(int32_t(k)), NearVec(points[size_t(c.stretch[k])], 0.0)) << k;
        EXPECT_THAT(panel->get_pointXY(c.stretch.front()), NearVec(points[size_t(c.stretch.front())], 0.0));
        EXPECT_THAT(panel->get_pointXY(c.stretch.back()), NearVec(points[size_t(c.stretch.back())], 0.0));
        for (int32_t k : c.stretch) {
            const t_vect2 p = panel->get_pointXY(k);
            EXPECT_NEAR(c.a * p[0] + c.b * p[1], c.c, 1e-4) << k;
        }
        // Outside the stretch nothing moves.
        EXPECT_THAT(panel->get_pointXY(20), NearVec(points[20], 0.0));
    }
}

// Three points are enough of a model in the test above; with two, the call returns without filling
// the lists or moving a point.
TEST(ImageBaseSeamToSeam, ATwoPointModelChangesNothing) {
    const std::vector<t_vect2> points = test::unit_rectangle_points();
    auto panel = outline_panel(points, false);
    t_liste_vect2 before;
    t_liste_vect2 after;
    panel->AjustementContourSeamToSeamPlus({0, 0}, {10, 0}, {5, 5}, {6, 5}, poly({{0, 1}, {10, 1}}), before,
                                           after);
    EXPECT_EQ(before.GetCount(), 0);
    for (int32_t i = 0; i < 30; ++i)
        EXPECT_THAT(panel->get_pointXY(i), NearVec(points[size_t(i)], 0.0));
}

} // namespace
} // namespace tv
