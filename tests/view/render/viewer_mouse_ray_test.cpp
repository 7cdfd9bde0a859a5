// The viewer's mouse ray against OpenGL's own un-projection of the frame just drawn.
#include "view/render/viewer_renderer.h"

#include "foundation/vect_math.h"
#include "platform/offscreen_context.h"
#include "view/render/gl_control_setup.h"
#include "view/render/opengl_values.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// The reference un-projection takes only a pixel and reads the rest from the state the last frame
// left in OpenGL, so each mode gets its own set-up, paint and release before any pixel is
// compared.
TEST(ViewerMouseRay, NearPlanePointMatchesTheUnProjectionInBothProjections) {
    OffscreenContext context(400, 300);
    ViewerRenderer viewer;
    viewer.GetPositionOeil().Setxyz({12, -5, 4});
    viewer.GetPositionVisee().Setxyz({1, 2, 0.5f});
    viewer.GetPositionHaut().Setxyz({0, 0.3f, 1});
    for (const t_modeProjection mode : {t_modeProjection::MPPerspective, t_modeProjection::MPOrtho}) {
        viewer.SetModeProjection(mode);
        gl_control_setup(GlControlSettings{}, 400, 300);
        viewer.InitGL();
        gl_control_clear();
        viewer.Paint(400, 300);
        // The centre alone would not do: with y flipped, 150 stays 150 in a height of 300, while
        // 17 and 288 land elsewhere.
        for (const TPoint pixel : {TPoint{0, 0}, TPoint{200, 150}, TPoint{399, 17}, TPoint{31, 288}}) {
            SCOPED_TRACE(testing::Message() << "mode " << int(mode) << " at " << pixel.x << "," << pixel.y);
            double x = 0, y = 0, z = 0;
            ASSERT_TRUE(window_point_to_scene(pixel.x, pixel.y, x, y, z));
            t_vect3 point{};
            t_vect3 direction{};
            viewer.GetRayonSouris(pixel, point, direction);
            EXPECT_NEAR(point[0], x, 1e-4);
            EXPECT_NEAR(point[1], y, 1e-4);
            EXPECT_NEAR(point[2], z, 1e-4);
            // The direction is not normalised. In orthographic mode it is target minus eye, (1 -
            // 12, 2 + 5, 0.5 - 4) = (-11, 7, -3.5), whatever the pixel; in perspective it runs
            // from the eye to the near plane point.
            const t_vect3 expected = mode == t_modeProjection::MPOrtho
                                         ? t_vect3{-11, 7, -3.5f}
                                         : t_vect3{point[0] - 12, point[1] + 5, point[2] - 4};
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(direction[i], expected[i], 1e-4);
        }
        viewer.FreeGL();
    }
}

} // namespace
} // namespace tv
