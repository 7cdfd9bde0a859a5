// The viewer's zoom and pan: the wheel steps, the point under the cursor kept, the look-around
// angle, the pan drag.
#include "view/render/viewer_renderer.h"

#include "foundation/vect_math.h"
#include "platform/offscreen_context.h"
#include "view/render/gl_control_setup.h"
#include "view/render/opengl_values.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tv {
namespace {

// A viewer that drew one 400 x 300 frame, looking from (12, -5, 4) at (1, 2, 0.5).
class ViewerZoomTest : public testing::Test {
protected:
    void SetUp() override {
        // The eye lies (11, -7, 3.5) from the target, a distance of 13.5. The tests work out their
        // expected positions from these numbers.
        viewer.GetPositionOeil().Setxyz({12, -5, 4});
        viewer.GetPositionVisee().Setxyz({1, 2, 0.5f});
        viewer.GetPositionHaut().Setxyz({0, 0, 1});
        gl_control_setup(GlControlSettings{}, 400, 300);
        viewer.InitGL();
        gl_control_clear();
        viewer.Paint(400, 300);
    }
    // Runs before the members are destroyed, so the context is still there when the viewer gives
    // up its GL objects.
    void TearDown() override { viewer.FreeGL(); }

    // The point of the near plane under a pixel. In perspective the line from the eye through it
    // is the line of sight of that pixel; in orthographic projection the point itself shifts with
    // the pixel.
    t_vect3 NearPoint(TPoint p_pixel) const {
        t_vect3 point{};
        t_vect3 direction{};
        viewer.GetRayonSouris(p_pixel, point, direction);
        return point;
    }

    // Must stay above the viewer: members are destroyed in reverse order, so the context outlives
    // it.
    OffscreenContext context{400, 300};
    ViewerRenderer viewer;
};

TEST_F(ViewerZoomTest, AWheelStepOutsideTheViewChangesNothing) {
    const t_viewPoint before = viewer.GetViewPoint();
    // Each point is just outside one edge. Pixels run from 0 to 399 and from 0 to 299, so 400 and
    // 300 are the first ones beyond.
    for (const TPoint outside : {TPoint{-1, 10}, TPoint{10, -1}, TPoint{400, 10}, TPoint{10, 300}}) {
        EXPECT_FALSE(viewer.WheelZoomIn(outside));
        EXPECT_FALSE(viewer.WheelZoomOut(outside));
    }
    EXPECT_EQ(viewer.GetViewPoint(), before);
    EXPECT_EQ(viewer.GetRayonSphere(), 4);
}

TEST_F(ViewerZoomTest, OneWheelStepScalesWidthRadiusAndDistance) {
    viewer.SetFactMouvement(1);
    const double distance =
        vect3_distance(viewer.GetPositionOeil().Getxyz(), viewer.GetPositionVisee().Getxyz());
    ASSERT_TRUE(viewer.WheelZoomIn({200, 150}));
    // One step in scales by 0.8227: the width goes from 10 to 8.227, the radius from 4 to 3.2908
    // and the distance from 13.5 to about 11.106. A step out scales by 1.2155, which nearly undoes
    // it: 8.227 * 1.2155 is about 9.9999.
    EXPECT_NEAR(viewer.GetLargeurChampOrtho(), 10 * 0.8227, 1e-3);
    EXPECT_NEAR(viewer.GetRayonSphere(), 4 * 0.8227, 1e-3);
    // At the centre the eye comes straight closer.
    EXPECT_NEAR(vect3_distance(viewer.GetPositionOeil().Getxyz(), viewer.GetPositionVisee().Getxyz()),
                distance * 0.8227, 1e-3);
    ASSERT_TRUE(viewer.WheelZoomOut({0, 0}));
    EXPECT_NEAR(viewer.GetLargeurChampOrtho(), 10 * 0.8227 * 1.2155, 1e-3);
}

TEST_F(ViewerZoomTest, TheGrabbedPointStaysUnderTheCursorInBothProjections) {
    const TPoint pixel{330, 40};
    // Perspective: the point of the target's plane under the cursor.
    t_vect3 eye = viewer.GetPositionOeil().Getxyz();
    const t_vect3 target = viewer.GetPositionVisee().Getxyz();
    // vect3_sub(a, b) yields b - a, so n points from the eye to the target and ray from the eye to
    // the near plane. Swapping the arguments in only one of them would put the grabbed point
    // behind the eye.
    t_vect3 n = vect3_sub(eye, target);
    vect3_normalize(n);
    const t_vect3 ray = vect3_sub(eye, NearPoint(pixel));
    // Cuts the line of sight with the plane through the target square to n: the distance to that
    // plane along n, divided by the part of ray along n, tells how many times ray must be taken
    // from the eye.
    const t_vect3 grabbed =
        vect3_add_scaled(eye, ray, vect3_dot(n, vect3_sub(eye, target)) / vect3_dot(n, ray));
    ASSERT_TRUE(viewer.WheelZoomIn(pixel));
    eye = viewer.GetPositionOeil().Getxyz();
    t_vect3 toGrabbed = vect3_sub(eye, grabbed);
    t_vect3 rayAfter = vect3_sub(eye, NearPoint(pixel));
    vect3_normalize(toGrabbed);
    vect3_normalize(rayAfter);
    // Both vectors have length 1, so the length of their cross product is the sine of the angle
    // between them; near 0 means the cursor's line of sight still passes through the grabbed
    // point.
    EXPECT_LT(vect3_length(vect3_cross(toGrabbed, rayAfter)), 1e-4);
    // The view direction is kept.
    t_vect3 nAfter = vect3_sub(eye, viewer.GetPositionVisee().Getxyz());
    vect3_normalize(nAfter);
    EXPECT_LT(vect3_length(vect3_cross(n, nAfter)), 1e-5);

    // Orthographic: the near-plane point under the cursor stays on the same line of sight.
    viewer.SetModeProjection(t_modeProjection::MPOrtho);
    const t_vect3 before = NearPoint(pixel);
    ASSERT_TRUE(viewer.WheelZoomOut(pixel));
    // n is a unit vector along the view, so the cross product measures only the shift across the
    // line of sight; a shift along it is allowed.
    EXPECT_LT(vect3_length(vect3_cross(vect3_sub(before, NearPoint(pixel)), n)), 1e-4);
}

TEST_F(ViewerZoomTest, WithoutCentringTheEyeMovesAlongTheAxis) {
    // An amount of 25 moves the eye away to 1.05 times its offset from the target: x = 1 + 11.55 =
    // 12.55, y = 2 - 7.35 = -5.35, z = 0.5 + 3.675 = 4.175. The target must stay exactly as it
    // was.
    viewer.ZoomVue3D(25, false, 0, 0);
    const t_vect3 eye = viewer.GetPositionOeil().Getxyz();
    EXPECT_NEAR(eye[0], 1 + 11 * 1.05f, 1e-4);
    EXPECT_NEAR(eye[1], 2 - 7 * 1.05f, 1e-4);
    EXPECT_NEAR(eye[2], 0.5f + 3.5f * 1.05f, 1e-4);
    EXPECT_EQ(viewer.GetPositionVisee().Getxyz(), (t_vect3{1, 2, 0.5f}));
}

TEST_F(ViewerZoomTest, LookAroundModeChangesOnlyTheAngleWithinItsLimits) {
    viewer.SetModeRotation(t_modeRotation::MRBougePointVise);
    t_viewPoint before = viewer.GetViewPoint();
    ASSERT_TRUE(viewer.WheelZoomIn({50, 50}));
    t_viewPoint after = viewer.GetViewPoint();
    EXPECT_EQ(after.posOeil, before.posOeil);
    EXPECT_EQ(after.posVisee, before.posVisee);
    EXPECT_EQ(after.posHaut, before.posHaut);
    EXPECT_NEAR(viewer.GetAnglePerspectiveY(), 45 * 0.8227, 1e-3);
    // Starts close enough to the limit for one step to cross it: 179 * 1.2155 is about 217.6 and
    // is held at 179.9. Below, 1.0001e-4 * 0.8227 would fall under 1e-4 and is held there.
    viewer.SetAnglePerspectiveY(179);
    viewer.WheelZoomOut({50, 50});
    EXPECT_DOUBLE_EQ(viewer.GetAnglePerspectiveY(), 179.9);
    viewer.SetAnglePerspectiveY(1.0001e-4);
    viewer.WheelZoomIn({50, 50});
    EXPECT_DOUBLE_EQ(viewer.GetAnglePerspectiveY(), 1e-4);
}

TEST_F(ViewerZoomTest, APanDragKeepsTheGrabbedPointUnderTheCursorInBothProjections) {
    for (const t_modeProjection mode : {t_modeProjection::MPPerspective, t_modeProjection::MPOrtho}) {
        SCOPED_TRACE(int(mode));
        viewer.SetModeProjection(mode);
        // The drag of the previous projection moved eye and target, so both are put back before
        // the next one.
        viewer.GetPositionOeil().Setxyz({12, -5, 4});
        viewer.GetPositionVisee().Setxyz({1, 2, 0.5f});
        // The point of the target's plane under the start pixel.
        const TPoint start{120, 200};
        t_vect3 eye = viewer.GetPositionOeil().Getxyz();
        t_vect3 target = viewer.GetPositionVisee().Getxyz();
        t_vect3 n = vect3_sub(eye, target);
        t_vect3 point{};
        t_vect3 ray{};
        viewer.GetRayonSouris(start, point, ray);
        // Orthographic lines of sight are parallel and start at the pixel's own near-plane point;
        // in perspective they all start at the eye.
        const t_vect3 from = mode == t_modeProjection::MPOrtho ? point : eye;
        // n is not normalised here: its length appears above and below the division and cancels.
        const t_vect3 grabbed =
            vect3_add_scaled(from, ray, vect3_dot(n, vect3_sub(from, target)) / vect3_dot(n, ray));
        viewer.StartPanScene(start.x, start.y);
        // StartPanScene is called once, and each PanScene gets the cursor's own position, not a
        // step. The grabbed point has to be right after every jump, so errors may not add up.
        for (const TPoint pixel : {TPoint{180, 150}, TPoint{390, 10}, TPoint{5, 290}}) {
            viewer.PanScene(pixel.x, pixel.y);
            // The grabbed point projects back to the cursor within half a pixel.
            gl_control_clear();
            // scene_to_window_point is given no viewer and works from the GL state, so the moved
            // view must be drawn before the point is projected.
            viewer.Paint(400, 300);
            double x = 0, y = 0;
            ASSERT_TRUE(scene_to_window_point(grabbed[0], grabbed[1], grabbed[2], x, y));
            EXPECT_NEAR(x, pixel.x, 0.5);
            EXPECT_NEAR(y, pixel.y, 0.5);
        }
        // Eye and target must have moved by the same vector, which keeps the view direction and
        // the distance during a pan.
        const t_vect3 moved = vect3_sub(eye, viewer.GetPositionOeil().Getxyz());
        const t_vect3 movedTarget = vect3_sub(target, viewer.GetPositionVisee().Getxyz());
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(moved[i], movedTarget[i], 1e-4);
    }
}

} // namespace
} // namespace tv
