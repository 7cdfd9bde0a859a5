/*
 * Exercises two ways of reshaping a flat panel's edge: take-ups, which pull a seam's corner inward
 * and bend the seam towards it, and overlaps, which push the edge outward. Each case builds a
 * small panel, assigns its seam points by index, reads the contour, sets the values and then makes
 * the call that applies them. Results are checked on the vertices of the contour's polygon and on
 * the internal traces the call leaves behind. The contour is altered in place, so cases that need
 * an untouched outline build a new panel.
 */
#include "flat_panels/image_base_canvas.h"

#include "panel_fixtures.h"

#include "curves/bezier.h"
#include "curves/polygone_2d.h"
#include "foundation/vect_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace tv {
namespace {

// The 10 x 5 rectangle with a point every unit, counter-clockwise from the origin, read as a
// Bezier panel: its bottom seam from (0, 0) to (10, 0), its top seam from (0, 5) to (10, 5).
std::unique_ptr<t_ImageBase_canvas> take_up_rectangle() {
    const std::unique_ptr<t_ImageBase> flat = test::outline_panel(test::unit_rectangle_points(), false);
    std::unique_ptr<t_ImageBase_canvas> canvas = t_ImageBase_canvas::copie(*flat, false);
    // Indices into the unit-spaced outline, counted from the origin: 0 is (0, 0), 10 is (10, 0),
    // 25 is (0, 5) and 15 is (10, 5), so both seams run left to right although the outline passes
    // along the top from right to left. The last two, 5 and 20, are the seam middles (5, 0) and
    // (5, 5).
    canvas->Setpoints_coutures({0, 10, 25, 15, 5, 20});
    canvas->LireFromTypePoint(false, false);
    return canvas;
}

// Whether the contour's polygon passes within 1e-4 of p_point.
bool take_up_has_point(const t_ImageBase_canvas& p_panel, t_vect2 p_point) {
    // Vertices are compared, not the edges between them, so a point halfway along a straight side
    // counts as absent unless a vertex lies there.
    for (const t_vect2& q : p_panel.Getcontour()->GetPolygone())
        if (vect2_distance(q, p_point) < 1e-4f)
            return true;
    return false;
}

TEST(ImageBaseCanvasTakeUps, APositiveTakeUpPullsTheCornerAndBendsTheSeamSide) {
    std::unique_ptr<t_ImageBase_canvas> panel = take_up_rectangle();
    panel->SetTakeUpValue_Bas_StartPt(0.5f);
    panel->SetTakeUpDistance_Bas_StartPt(4.5f);
    // Starts nonzero and below the take-up: the 0.5 expected back shows that the call replaces the
    // value, since adding to it would give 0.7.
    float largest = 0.2f;
    panel->ApplyTakeUps(true, largest, false);
    EXPECT_FLOAT_EQ(largest, 0.5f);
    // The corner 0.5 up the left side; the seam vertices at s from it raised by
    // 0.5 (1 - s / 4)^2 up to the node inserted at 4.5.
    EXPECT_FALSE(take_up_has_point(*panel, {0, 0}));
    // At s = 1 the rise is 0.5 x 0.75^2 = 0.28125, and at s = 2 it is 0.5 x 0.5^2 = 0.125. It
    // reaches zero at 4, the last unit vertex before the node at 4.5, so the stretch from 4 to 4.5
    // stays on the old seam. The other three corners must not move.
    for (const t_vect2 p : std::vector<t_vect2>{{0, 0.5f},
                                                {1, 0.28125f},
                                                {2, 0.125f},
                                                {3, 0.03125f},
                                                {4, 0},
                                                {4.5f, 0},
                                                {10, 0},
                                                {10, 5},
                                                {0, 5}})
        EXPECT_TRUE(take_up_has_point(*panel, p)) << p[0] << " " << p[1];
    const t_bezier& contour = *panel->Getcontour();
    for (int32_t i = 0; i < contour.GetCount(); ++i)
        EXPECT_TRUE(contour.get_element(i)->GetSegment()) << i;
}

TEST(ImageBaseCanvasTakeUps, ACurvedContourIsTakenUpAsStraightElements) {
    // The left side bulges out through (-1, 2.5): an arc element.
    const std::unique_ptr<t_ImageBase> flat = test::panel_of({{kTipeOutline, kModeOrdinary, 0, 0},
                                                              {kTipeOutline, kModeOrdinary, 5, 0},
                                                              {kTipeOutline, kModeOrdinary, 10, 0},
                                                              {kTipeOutline, kModeOrdinary, 10, 5},
                                                              {kTipeOutline, kModeOrdinary, 0, 5},
                                                              {kTipeOutlineArc, kModeOrdinary, -1, 2.5f}});
    std::unique_ptr<t_ImageBase_canvas> panel = t_ImageBase_canvas::copie(*flat, false);
    panel->Setpoints_coutures({0, 2, 4, 3, 1, 1});
    panel->LireFromTypePoint(false, false);
    // Confirms that the arc was read as a curved element; without this, the final loop could pass
    // on a contour that was straight from the start.
    bool curved = false;
    for (int32_t i = 0; i < panel->Getcontour()->GetCount(); ++i)
        curved = curved || !panel->Getcontour()->get_element(i)->GetSegment();
    ASSERT_TRUE(curved);
    panel->SetTakeUpValue_Bas_EndPt(0.5f);
    panel->SetTakeUpDistance_Bas_EndPt(4.5f);
    float largest = 0.0f;
    panel->ApplyTakeUps(false, largest, false);
    EXPECT_FLOAT_EQ(largest, 0.5f);
    // The end corner pulled 0.5 up the right side.
    EXPECT_TRUE(take_up_has_point(*panel, {10, 0.5f}));
    EXPECT_FALSE(take_up_has_point(*panel, {10, 0}));
    for (int32_t i = 0; i < panel->Getcontour()->GetCount(); ++i)
        EXPECT_TRUE(panel->Getcontour()->get_element(i)->GetSegment()) << i;
}

TEST(ImageBaseCanvasTakeUps, ANegativeTakeUpAddsATaperedTraceOnly) {
    for (bool force : {false, true}) {
        SCOPED_TRACE(force);
        std::unique_ptr<t_ImageBase_canvas> panel = take_up_rectangle();
        // A copy, because the same panel's polygon is changed or kept by the call below and has to
        // be compared with its earlier state.
        const std::vector<t_vect2> before(panel->Getcontour()->GetPolygone().Elements().begin(),
                                          panel->Getcontour()->GetPolygone().Elements().end());
        panel->SetTakeUpValue_Bas_StartPt(-0.3f);
        panel->SetTakeUpDistance_Bas_StartPt(4.5f);
        panel->SetTakeUpRecouIni_Bas(0.1f);
        float largest = 0.0f;
        panel->ApplyTakeUps(true, largest, force);
        if (force) {
            // Forced, it is a positive take-up of 0.3.
            EXPECT_FLOAT_EQ(largest, 0.3f);
            EXPECT_TRUE(take_up_has_point(*panel, {0, 0.3f}));
            continue;
        }
        EXPECT_FLOAT_EQ(largest, 0.0f);
        const t_polygone_2d& after = panel->Getcontour()->GetPolygone();
        // Fatal on a mismatch, since the loop below indexes the saved points by the new polygon's
        // count.
        ASSERT_EQ(static_cast<size_t>(after.GetCount()), before.size());
        for (int32_t i = 0; i < after.GetCount(); ++i)
            EXPECT_EQ(after.get_element(i), before[static_cast<size_t>(i)]) << i;
        // The trace runs along the bottom from 0.4 off it at the corner to 0.1 off it at 4.5.
        ASSERT_NE(panel->Gettraces_internes(), nullptr);
        ASSERT_EQ(panel->Gettraces_internes()->GetCount(), 1);
        const t_bezier& trace = *panel->Gettraces_internes()->get_element(0);
        EXPECT_EQ(trace.GetBezierLayerIdent(), "");
        const t_polygone_2d& line = trace.GetPolygone();
        ASSERT_GE(line.GetCount(), 2);
        // The 0.4 is the 0.1 base offset plus the 0.3 take-up, which has tapered away at 4.5 and
        // leaves 0.1. The absolute value leaves open on which side of the seam the trace lies.
        EXPECT_NEAR(std::fabs(line.premier()[1]), 0.4f, 1e-3f);
        EXPECT_NEAR(std::fabs(line.dernier()[1]), 0.1f, 1e-3f);
        EXPECT_NEAR(line.dernier()[0], 4.5f, 1e-3f);
    }
}

TEST(ImageBaseCanvasTakeUps, TakeUpsNearZeroChangeNothing) {
    std::unique_ptr<t_ImageBase_canvas> panel = take_up_rectangle();
    // Each end has one usable number and one near zero: a tiny value over a normal distance, then
    // a normal value over a tiny distance. Either one alone must cancel the take-up.
    panel->SetTakeUpValue_Bas_StartPt(5e-7f);
    panel->SetTakeUpDistance_Bas_StartPt(4.5f);
    panel->SetTakeUpValue_Haut_EndPt(0.5f);
    panel->SetTakeUpDistance_Haut_EndPt(5e-7f);
    float largest = 0.0f;
    panel->ApplyTakeUps(true, largest, false);
    // This is the check that catches the first case, as a corner moved by 5e-7 would still be
    // within the 1e-4 tolerance of the point test.
    EXPECT_FLOAT_EQ(largest, 0.0f);
    EXPECT_TRUE(take_up_has_point(*panel, {0, 0}));
    EXPECT_TRUE(take_up_has_point(*panel, {10, 5}));
}

TEST(ImageBaseCanvasOverlaps, DoubleOverlapsWidenTheTopSeamAtBothEndsWithARunOut) {
    std::unique_ptr<t_ImageBase_canvas> panel = take_up_rectangle();
    panel->SetDoubleRecouLargeur(0.02f);
    panel->SetDoubleRecouLongueur(0.5f);
    panel->SetDoubleRecou2Largeur(0.02f);
    panel->SetDoubleRecou2Longueur(0.5f);
    panel->PlaceDoubleOverlaps();
    // 0.02 out over 0.5 from each corner, the sides prolonged to it, straight back to the seam
    // 0.06 further on; the seam line there is kept as traces.
    for (const t_vect2 p :
         std::vector<t_vect2>{{0, 5.02f}, {0.5f, 5.02f}, {0.56f, 5}, {10, 5.02f}, {9.5f, 5.02f}, {9.44f, 5}})
        EXPECT_TRUE(take_up_has_point(*panel, p)) << p[0] << " " << p[1];
    // The seam's former vertices at the overlap ends have to be gone, otherwise the edge would
    // still touch the old line there.
    EXPECT_FALSE(take_up_has_point(*panel, {0.5f, 5}));
    EXPECT_FALSE(take_up_has_point(*panel, {9.5f, 5}));
    ASSERT_NE(panel->Gettraces_internes(), nullptr);
    ASSERT_EQ(panel->Gettraces_internes()->GetCount(), 2);
    for (int32_t i = 0; i < 2; ++i) {
        const t_bezier& trace = *panel->Gettraces_internes()->get_element(i);
        EXPECT_EQ(trace.GetBezierLayerIdent(), "");
        // Only the 0.5 under the full-width part is traced; the 0.06 run-out is not included.
        EXPECT_NEAR(trace.GetLdev(), 0.5f, 1e-4f);
    }

    // Too narrow or too short: nothing.
    for (const t_vect2 size : std::vector<t_vect2>{{0.0005f, 0.5f}, {0.02f, 0.005f}}) {
        std::unique_ptr<t_ImageBase_canvas> same = take_up_rectangle();
        same->PlaceDoubleOverlap(false, size[0], size[1]);
        // The untouched polygon: 30 unit points around a perimeter of 30, plus one that closes it.
        EXPECT_EQ(same->Getcontour()->GetPolygone().GetCount(), 31);
        // A missing list and an empty one both count as no trace.
        EXPECT_TRUE(same->Gettraces_internes() == nullptr || same->Gettraces_internes()->GetCount() == 0);
    }
}

TEST(ImageBaseCanvasOverlaps, AnOverlapFromTheStartToTheStartCoversTheWholeContour) {
    std::unique_ptr<t_ImageBase_canvas> panel = take_up_rectangle();
    // Start and end are both point 0, which has to be taken as a full turn and not as an empty
    // stretch.
    panel->PoserRecou(0.02f, 0, 0, false, 3, true, true, false, "Seam", true);
    for (const t_vect2 p :
         std::vector<t_vect2>{{10.02f, -0.02f}, {10.02f, 5.02f}, {-0.02f, 5.02f}, {5, -0.02f}})
        EXPECT_TRUE(take_up_has_point(*panel, p)) << p[0] << " " << p[1];
    // Nothing is left inside the former outline, which the trace keeps.
    for (const t_vect2& q : panel->Getcontour()->GetPolygone())
        EXPECT_FALSE(q[0] > 1e-4f && q[0] < 10 - 1e-4f && q[1] > 1e-4f && q[1] < 5 - 1e-4f)
            << q[0] << " " << q[1];
    ASSERT_NE(panel->Gettraces_internes(), nullptr);
    const t_bezier& trace = *panel->Gettraces_internes()->get_element(0);
    EXPECT_EQ(trace.GetBezierLayerIdent(), "Seam");
    // The full perimeter, 2 x (10 + 5), so the trace goes round once without a gap.
    EXPECT_NEAR(trace.GetLdev(), 30.0f, 1e-3f);
}

} // namespace
} // namespace tv
