// The 3D view window's mouse over the viewer: the press flag and its end by a drag (not with
// Alt), the move and click rays, the elements kept at a release, the callbacks and the hook, and
// where the magnifier goes.
#include "view/window3d/form_visu_skeleton.h"

#include "scene/elt3d_complexe.h"
#include "settings/tarvano_software.h"
#include "support/hand_mesh.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace tv {
namespace {

void send_window_mouse(QWidget& p_widget, QEvent::Type p_type, QPoint p_at, Qt::MouseButton p_button,
                       Qt::KeyboardModifiers p_keys = Qt::NoModifier) {
    const Qt::MouseButtons held =
        p_type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(p_button);
    QMouseEvent event(p_type, QPointF(p_at), QPointF(p_widget.mapToGlobal(p_at)), p_button, held, p_keys);
    QApplication::sendEvent(&p_widget, &event);
}

class FormVisuMouseTest : public testing::Test {
protected:
    void SetUp() override {
        f_saved = config();
        tarvano_software().ResetSettings("Software\\TarvanoViewerTests\\");
        config().confWindows.confFormVisuSkeleton = {false, 40, 53, 480, 400, 0};
        config().confWindows.isreset = true;
        config().View3D.SoftViewpointMovement = false;
    }
    void TearDown() override {
        config() = f_saved;
        tarvano_software().OnViewMouseUp = nullptr;
    }
    static t_configRecord& config() { return tarvano_software().GetSettings().f_config; }

    static void ShowAt400x300(TFormVisuSkeleton& p_window) {
        p_window.show();
        p_window.SetClientSizeForView(400, 300);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        p_window.GetViewer().grabFramebuffer();
    }

    // The mouse turns nothing; the eye 10 above the origin, the y axis up the view.
    static void LookDownOnTheOrigin(ViewerRenderer& p_renderer) {
        p_renderer.SetRotationAllowed(false);
        t_viewPoint vp = p_renderer.GetViewPoint();
        vp.modeProjection = t_modeProjection::MPPerspective;
        vp.posOeil = {0, 0, 10};
        vp.posVisee = {0, 0, 0};
        vp.posHaut = {0, 1, 0};
        p_renderer.SetViewPoint(vp);
    }

private:
    t_configRecord f_saved;
};

TEST_F(FormVisuMouseTest, AReleaseKeepsWhatWasPickedOnlyWhenTheMouseWasNotDraggedWithoutAlt) {
    TFormVisuSkeleton window;
    ShowAt400x300(window);
    TVisionneuse3D& viewer = window.GetViewer();
    ViewerRenderer& renderer = viewer.GetRenderer();
    LookDownOnTheOrigin(renderer);
    // A fine mesh across the whole view, seen from above: a rubber band meets its edges too.
    auto facet = std::make_unique<test::HandMesh>("facet");
    facet->grid(-6, 6, -6, 6, 60, [](float, float) { return 0.0f; });
    const t_element3D* element = facet.get();
    renderer.GetScene().ajouter_element(std::move(facet));
    std::vector<void*> senders;
    tarvano_software().OnViewMouseUp = [&](void* p_sender) { senders.push_back(p_sender); };
    std::vector<std::string> calls;
    window.f_OnViewMouseUp = [&](TFormVisuSkeleton&, Qt::MouseButton p_button, Qt::KeyboardModifiers,
                                 int32_t p_x, int32_t p_y) {
        calls.push_back("up " + std::to_string(p_button == Qt::RightButton) + " " + std::to_string(p_x) +
                        " " + std::to_string(p_y));
    };
    window.f_OnViewMouseMove = [&](TFormVisuSkeleton&, Qt::KeyboardModifiers, int32_t p_x, int32_t p_y) {
        calls.push_back("move " + std::to_string(p_x) + " " + std::to_string(p_y));
    };

    struct MousePickCase {
        const char* name;
        Qt::KeyboardModifiers keys;
        bool dragged;
        int kept;
        int32_t releaseX; // each case ends somewhere else: a move to the last position is none
    };
    const MousePickCase cases[] = {
        {"click", Qt::NoModifier, false, 1, 120},
        {"drag", Qt::NoModifier, true, 0, 160},
        {"drag with Alt", Qt::AltModifier, true, 1, 170},
    };
    for (const MousePickCase& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        send_window_mouse(viewer, QEvent::MouseButtonPress, {120, 80}, Qt::LeftButton, c.keys);
        EXPECT_TRUE(window.f_mouseDownInView);
        if (c.dragged)
            send_window_mouse(viewer, QEvent::MouseMove, {c.releaseX, 90}, Qt::LeftButton, c.keys);
        send_window_mouse(viewer, QEvent::MouseButtonRelease, {c.releaseX, 90}, Qt::LeftButton, c.keys);
        ASSERT_EQ(window.f_pickedElements.GetCount(), c.kept);
        if (c.kept == 1) {
            EXPECT_EQ(window.f_pickedElements.get_element(0), element);
        }
        EXPECT_FALSE(window.f_mouseDownInView);
        EXPECT_EQ(calls.back(), "up 0 " + std::to_string(c.releaseX) + " 90");
        EXPECT_EQ(calls.size(), c.dragged ? 2u : 1u);
    }
    EXPECT_EQ(senders, std::vector<void*>(3, &window));

    // The rays are the viewer's own at the last move and the last release.
    t_vect3 origin{}, direction{};
    send_window_mouse(viewer, QEvent::MouseMove, {30, 40}, Qt::NoButton);
    renderer.GetRayonSouris({30, 40}, origin, direction);
    EXPECT_EQ(window.f_moveRay.origine, origin);
    EXPECT_EQ(window.f_moveRay.direction, direction);
    send_window_mouse(viewer, QEvent::MouseButtonPress, {250, 200}, Qt::RightButton);
    send_window_mouse(viewer, QEvent::MouseButtonRelease, {250, 200}, Qt::RightButton);
    renderer.GetRayonSouris({250, 200}, origin, direction);
    EXPECT_EQ(window.f_clickRay.origine, origin);
    EXPECT_EQ(window.f_clickRay.direction, direction);
    EXPECT_EQ(calls.back(), "up 1 250 200");
}

TEST_F(FormVisuMouseTest, TheMagnifierShowsTheCursorsNeighbourhoodAsTheViewShowsIt) {
    TFormVisuSkeleton window;
    ShowAt400x300(window);
    TVisionneuse3D& viewer = window.GetViewer();
    ViewerRenderer& renderer = viewer.GetRenderer();
    LookDownOnTheOrigin(renderer);
    // A see-through facet over the right half of the view: what it leaves in the frame's alpha
    // is no part of what the view shows.
    auto facet = std::make_unique<test::HandMesh>("facet");
    facet->square(0, 20, -20, 20, 0);
    facet->SetcouleurAlpha(100);
    renderer.GetScene().ajouter_element(std::move(facet));
    renderer.GetScene().SetUseTransparency(true);
    window.GetToggleItem(&VisuSkeletonToggles::ZoomPanel)->trigger();
    QWidget& panel = *window.GetTBXAlignmentPanelZoom();
    ASSERT_TRUE(panel.isVisible());
    // The view as the screen shows it, once it has been drawn.
    viewer.grabFramebuffer();
    viewer.update();
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const QPoint corner = viewer.mapToGlobal(QPoint(0, 0));
    const QImage shown = viewer.screen()
                             ->grabWindow(0, corner.x(), corner.y(), 400, 300)
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    ASSERT_NE(shown.pixel(150, 100), shown.pixel(250, 100)) << "the facet's edge is in the middle";

    send_window_mouse(viewer, QEvent::MouseMove, {200, 150}, Qt::NoButton);
    EXPECT_EQ(panel.geometry(), magnifier_panel_rect(400, 300, 200, 150).translated(viewer.pos()));
    // Over the view, not under it: a later sibling is drawn on top.
    ASSERT_EQ(panel.parentWidget(), viewer.parentWidget());
    const QObjectList& layers = panel.parentWidget()->children();
    EXPECT_GT(layers.indexOf(&panel), layers.indexOf(&viewer));
    const QImage picture = window.GetImageZoom()->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    // The 50 pixels around the cursor twice as large: on each side of the edge, what the view
    // shows there.
    ASSERT_EQ(picture.size(), QSize(100, 100));
    for (const QPoint at : {QPoint(10, 10), QPoint(30, 80), QPoint(70, 20), QPoint(90, 90)}) {
        const QRgb seen = picture.pixel(at);
        const QRgb under = shown.pixel(QPoint(175, 125) + at / 2);
        EXPECT_EQ(qAlpha(seen), 255) << at.x() << "," << at.y();
        EXPECT_EQ(qRgb(qRed(seen), qGreen(seen), qBlue(seen)), qRgb(qRed(under), qGreen(under), qBlue(under)))
            << at.x() << "," << at.y() << ": " << std::hex << seen << " " << under;
    }
    // The black cross through the middle.
    for (const QPoint at : {QPoint(50, 10), QPoint(50, 90), QPoint(10, 50), QPoint(90, 50)})
        EXPECT_EQ(picture.pixel(at), qRgb(0, 0, 0)) << at.x() << "," << at.y();
}

TEST_F(FormVisuMouseTest, TheMagnifierLeavesTheCornerTheCursorComesTo) {
    TFormVisuSkeleton window;
    ShowAt400x300(window);
    TVisionneuse3D& viewer = window.GetViewer();
    window.GetToggleItem(&VisuSkeletonToggles::ZoomPanel)->trigger();
    QWidget& panel = *window.GetTBXAlignmentPanelZoom();
    send_window_mouse(viewer, QEvent::MouseMove, {100, 80}, Qt::NoButton);
    ASSERT_EQ(panel.geometry(), magnifier_panel_rect(400, 300, 100, 80).translated(viewer.pos()));
    // The pointer lands on the panel, as when it comes back into the window at the lower right
    // corner: the window routes the move to what lies under the pointer, and the view hears of it.
    const QPoint over(350, 250);
    QMouseEvent move(QEvent::MouseMove, QPointF(viewer.mapTo(&window, over)),
                     QPointF(viewer.mapToGlobal(over)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(window.windowHandle(), &move);
    EXPECT_EQ(panel.geometry(), magnifier_panel_rect(400, 300, 350, 250).translated(viewer.pos()));
}

TEST(MagnifierPanel, GoesToTheCornerAwayFromTheCursor) {
    struct MagnifierCornerCase {
        int32_t x, y;
        QRect expected;
    };
    const MagnifierCornerCase cases[] = {
        {10, 10, {300, 200, 100, 100}},   // upper left: lower right corner
        {390, 10, {0, 200, 100, 100}},    // upper right: lower left
        {10, 290, {300, 0, 100, 100}},    // lower left: upper right
        {390, 290, {0, 0, 100, 100}},     // lower right: upper left
        {200, 150, {300, 200, 100, 100}}, // the exact middle counts as the upper left half
    };
    for (const MagnifierCornerCase& c : cases)
        EXPECT_EQ(magnifier_panel_rect(400, 300, c.x, c.y), c.expected) << c.x << "," << c.y;
    EXPECT_EQ(magnifier_panel_rect(301, 302, 0, 0).width(), 100);
    EXPECT_EQ(magnifier_panel_rect(302, 305, 0, 0).width(), 101);
}

} // namespace
} // namespace tv
