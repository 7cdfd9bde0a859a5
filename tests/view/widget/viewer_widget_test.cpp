// The 3D view as a window on a display: the context, its set-up and free steps, nested
// make-current requests and the picture the widget draws.
#include "view/render/view_scene.h"
#include "view/visionneuse3d.h"

#include "qimage_picture.h"
#include "support/picture_compare.h"
#include "support/source_paths.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>

namespace tv {
namespace {

struct Counts {
    int init = 0;
    int free = 0;
    int paint = 0;
};

// Each handler refers to p_counts itself, so the test sees the counts grow without asking the
// viewer. Handlers set before are replaced.
void count_events(TVisionneuse3D& p_viewer, Counts& p_counts) {
    p_viewer.onOpenGLInit = [&p_counts](TOpenGLControl&) { ++p_counts.init; };
    p_viewer.onOpenGLFree = [&p_counts](TOpenGLControl&) { ++p_counts.free; };
    p_viewer.onOpenGLPaint = [&p_counts](TOpenGLControl&) { ++p_counts.paint; };
}

using test::to_picture;

TEST(ViewerWidget, FirstShowInitialisesOnceInACompatibilityContext) {
    TVisionneuse3D viewer;
    Counts counts;
    count_events(viewer, counts);
    EXPECT_EQ(viewer.width(), 100);
    EXPECT_FALSE(viewer.Getinitialise());
    viewer.show();
    viewer.grabFramebuffer();
    viewer.grabFramebuffer();
    QApplication::processEvents();
    EXPECT_EQ(counts.init, 1);
    // Each grab draws a frame and the event loop may add more, so the paint count has only a lower
    // bound while the set-up count is exact.
    EXPECT_GE(counts.paint, 2);
    ASSERT_NE(viewer.context(), nullptr);
    const QSurfaceFormat format = viewer.context()->format();
    // A context may report no profile at all, so the test excludes the core profile instead of
    // asking for the compatibility one.
    EXPECT_NE(format.profile(), QSurfaceFormat::CoreProfile);
    EXPECT_GE(format.stencilBufferSize(), 8);
    EXPECT_TRUE(viewer.GetUsable());
    EXPECT_GT(viewer.GetRenderer().GetFonteBitmapListIndex(), 0);
}

TEST(ViewerWidget, NestedMakeCurrent) {
    TVisionneuse3D viewer;
    viewer.show();
    viewer.grabFramebuffer();
    // Starts from no current context, so that the changes below come from the counted requests
    // alone.
    viewer.doneCurrent();
    ASSERT_EQ(QOpenGLContext::currentContext(), nullptr);
    // Requests are counted: two requests give 2, the first release leaves 1 and the context stays
    // current, the second reaches 0 and lets it go.
    viewer.makeCurrent(true);
    viewer.makeCurrent(true);
    EXPECT_EQ(QOpenGLContext::currentContext(), viewer.context());
    viewer.makeCurrent(false);
    EXPECT_EQ(QOpenGLContext::currentContext(), viewer.context());
    EXPECT_TRUE(viewer.GetisCurrent());
    viewer.makeCurrent(false);
    EXPECT_EQ(QOpenGLContext::currentContext(), nullptr);
    // An unpaired release is ignored: the next request still makes the context current.
    viewer.makeCurrent(false);
    EXPECT_FALSE(viewer.GetisCurrent());
    {
        // The guard requests the context and releases it at the end of the block. Had the extra
        // release above been counted as -1, this request would reach only 0.
        TOpenGLControl::CurrentGuard guard(viewer);
        EXPECT_EQ(QOpenGLContext::currentContext(), viewer.context());
    }
    EXPECT_EQ(QOpenGLContext::currentContext(), nullptr);
}

TEST(ViewerWidget, ReparentingRunsTheFreeStepAndTheSetUpAgain) {
    QWidget first, second;
    // Owned by its parent widget: first to begin with, second after setParent.
    auto* viewer = new TVisionneuse3D(&first);
    Counts counts;
    count_events(*viewer, counts);
    first.show();
    viewer->grabFramebuffer();
    ASSERT_EQ(counts.init, 1);
    // Under another top-level window the widget gets a new context. What belongs to the old one is
    // freed first, which is why one free step and a second set-up are expected.
    viewer->setParent(&second);
    second.show();
    // setParent hides a widget, so it must be shown again itself.
    viewer->show();
    viewer->grabFramebuffer();
    QApplication::processEvents();
    EXPECT_EQ(counts.free, 1);
    EXPECT_EQ(counts.init, 2);
    EXPECT_TRUE(viewer->Getinitialise());
}

TEST(ViewerWidget, PictureMatchesTheOffscreenRendering) {
    TVisionneuse3D viewer;
    viewer.resize(320, 240);
    viewer.SetLightOn(true);
    // The scene is filled before the first show, so no context exists yet at this point.
    test::fill_reference_scene(viewer.GetRenderer());
    viewer.show();
    // The second frame: the first one starts from the fresh context's state.
    viewer.grabFramebuffer();
    const RgbaPicture picture = to_picture(viewer.grabFramebuffer());
    const char* out = std::getenv("TV_TEST_OUTPUT");
    if (out != nullptr)
        test::write_png(std::string(out) + "/widget_scene.png", picture);
    // The window's context draws the unlit isolated points black where the offscreen context draws
    // them white; everything else agrees with the offscreen picture, so the widget keeps a picture
    // of its own.
    EXPECT_TRUE(test::matches_reference(picture, std::string(TV_VIEW_TEST_DATA) + "/viewer_scene_widget.png",
                                        "widget_scene", 8));
}

void send_viewer_mouse(QWidget& p_widget, QEvent::Type p_type, QPoint p_at, Qt::MouseButton p_button,
                       Qt::KeyboardModifiers p_keys = Qt::NoModifier) {
    // Qt gives the buttons still held after the event, so a release of the single button leaves
    // none.
    const Qt::MouseButtons held =
        p_type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(p_button);
    QMouseEvent event(p_type, QPointF(p_at), QPointF(p_widget.mapToGlobal(p_at)), p_button, held, p_keys);
    QApplication::sendEvent(&p_widget, &event);
}

TEST(ViewerWidget, ARotationDragHidesTheCursorPutsItBackAndRestoresItOnRelease) {
    TVisionneuse3D viewer;
    viewer.resize(320, 240);
    viewer.show();
    viewer.grabFramebuffer();
    ViewerRenderer& renderer = viewer.GetRenderer();
    renderer.SetModeRotation(t_modeRotation::MRPhotoModeler);
    renderer.SetHideMouseOn3DViewRotation(true);
    // The eye on the x axis with z up makes a sideways drag turn the camera about z, which keeps
    // the eye's z at 0.
    renderer.GetPositionOeil().Setxyz({10, 0, 0});
    renderer.GetPositionVisee().Setxyz({0, 0, 0});
    renderer.GetPositionHaut().Setxyz({0, 0, 1});
    viewer.setCursor(Qt::CrossCursor);
    int moves = 0;
    int releases = 0;
    viewer.onMouseMove = [&](TVisionneuse3D&, const QMouseEvent&, int32_t, int32_t) { ++moves; };
    viewer.onMouseUp = [&](TVisionneuse3D&, const QMouseEvent&, int32_t, int32_t) { ++releases; };

    send_viewer_mouse(viewer, QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton);
    send_viewer_mouse(viewer, QEvent::MouseMove, {145, 100}, Qt::LeftButton);
    EXPECT_EQ(viewer.cursor().shape(), Qt::BlankCursor);
    // Wayland does not let a program place the pointer, so its return to the pressed point is
    // checked only elsewhere.
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        EXPECT_EQ(QCursor::pos(), viewer.mapToGlobal(QPoint(100, 100)));
    }
    // 45 pixels: an eighth of a turn about the screen's up direction.
    const t_vect3 eye = renderer.GetPositionOeil().Getxyz();
    EXPECT_NEAR(eye[2], 0, 1e-4);
    // One degree per pixel: the eye goes from (10, 0) to about (7.07, 7.07) in x and y, sign of y
    // apart, and atan2 gives 45. Either direction passes.
    EXPECT_NEAR(std::atan2(std::abs(eye[1]), eye[0]) * 180 / std::numbers::pi, 45, 1e-3);
    // The same position again is no move at all.
    send_viewer_mouse(viewer, QEvent::MouseMove, {145, 100}, Qt::LeftButton);
    EXPECT_EQ(moves, 1);
    send_viewer_mouse(viewer, QEvent::MouseButtonRelease, {145, 100}, Qt::LeftButton);
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(viewer.cursor().shape(), Qt::CrossCursor);
    EXPECT_FALSE(renderer.GetDeplacementEnCours());
    // Turning the handling off is not possible: it stays attached.
    viewer.EnableGesture(false);
    // With Alt the same drag draws a selection rectangle instead of turning the camera; the flag
    // is on during the drag and off after the release.
    send_viewer_mouse(viewer, QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::AltModifier);
    send_viewer_mouse(viewer, QEvent::MouseMove, {150, 120}, Qt::LeftButton, Qt::AltModifier);
    EXPECT_TRUE(renderer.GetDrawFenSelect());
    send_viewer_mouse(viewer, QEvent::MouseButtonRelease, {150, 120}, Qt::LeftButton, Qt::AltModifier);
    EXPECT_FALSE(renderer.GetDrawFenSelect());
}

} // namespace
} // namespace tv
