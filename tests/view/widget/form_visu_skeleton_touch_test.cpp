// The 3D view window's other inputs on a display: touch gestures and the pan/rotate bar, the 3D
// mouse's reports in both modes, keys typed in any control, dropped files and deactivation.
#include "view/window3d/form_visu_skeleton.h"

#include "foundation/vect_math.h"
#include "settings/tarvano_software.h"

#include <QApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

// Uses EXPECT, so all three components are reported when a vector is wrong; p_what and the index
// name the failing one.
void expect_touch_vect(const t_vect3& p_actual, const t_vect3& p_expected, const char* p_what) {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(p_actual[i], p_expected[i], 1e-3) << p_what << " [" << i << "]";
}

// Gives each test a shown window with a 400 by 300 view and a known camera. The settings are
// shared by the whole process, so they are saved, changed freely by the tests and put back
// afterwards.
class FormVisuTouchTest : public testing::Test {
protected:
    void SetUp() override {
        // Taken before the reset, so that TearDown brings back what stood there before this test.
        f_saved = config();
        tarvano_software().ResetSettings("Software\\TarvanoViewerTests\\");
        config().confWindows.confFormVisuSkeleton = {false, 40, 53, 480, 400, 0};
        config().confWindows.isreset = true;
        config().View3D.SoftViewpointMovement = false;
        window = std::make_unique<TFormVisuSkeleton>();
        window->show();
        window->SetClientSizeForView(400, 300);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        window->GetViewer().grabFramebuffer();
        SetCamera(t_modeProjection::MPPerspective);
    }
    void TearDown() override {
        // The window goes before the settings come back, so that nothing it writes while closing
        // outlives the test.
        window.reset();
        config() = f_saved;
        // The handlers refer to locals of the test that set them, and the shared object lives on.
        tarvano_software().OnKeyPress3D = nullptr;
        tarvano_software().OnWindowMessage = nullptr;
    }
    static t_configRecord& config() { return tarvano_software().GetSettings().f_config; }

    // From +x at the origin, z up, 10 away.
    void SetCamera(t_modeProjection p_mode) {
        // Starts from the current view point, so the fields not set here keep their values.
        t_viewPoint vp = Renderer().GetViewPoint();
        vp.modeProjection = p_mode;
        vp.posOeil = {10, 0, 0};
        vp.posVisee = {0, 0, 0};
        vp.posHaut = {0, 0, 1};
        vp.largeurChampOrtho = 8;
        Renderer().SetViewPoint(vp);
    }
    ViewerRenderer& Renderer() { return window->GetViewer().GetRenderer(); }
    t_vect3 Eye() { return Renderer().GetPositionOeil().Getxyz(); }
    t_vect3 Target() { return Renderer().GetPositionVisee().Getxyz(); }
    t_vect3 Up() { return Renderer().GetPositionHaut().Getxyz(); }

    std::unique_ptr<TFormVisuSkeleton> window;

private:
    t_configRecord f_saved;
};

TEST_F(FormVisuTouchTest, APanGestureRotatesOrPansAsTheBarSays) {
    // The window starts in rotation mode: no bar click is needed before this 30-pixel drag.
    window->GesturePan(true, {200, 150});
    window->GesturePan(false, {230, 150});
    // Rotating: about the target.
    EXPECT_NEAR(vect3_length(Eye()), 10, 1e-3);
    expect_touch_vect(Target(), {0, 0, 0}, "target after a rotation");
    EXPECT_GT(std::fabs(Eye()[1]), 0.1);

    SetCamera(t_modeProjection::MPPerspective);
    window->PanRotateBarClick(false);
    window->GesturePan(true, {200, 150});
    window->GesturePan(false, {230, 150});
    // Panning: eye and target move together, sideways.
    const t_vect3 shift = vect3_sub(Target(), t_vect3{0, 0, 0});
    EXPECT_GT(std::fabs(shift[1]), 0.1);
    // The expected vector runs from target to eye. It is still (10, 0, 0), so both moved by the
    // same amount and the view direction is unchanged.
    expect_touch_vect(vect3_sub(Target(), Eye()), {10, 0, 0}, "eye to target after a pan");
}

TEST_F(FormVisuTouchTest, TheZoomAndRotateGesturesWorkFromTheirFirstValues) {
    SetCamera(t_modeProjection::MPOrtho);
    window->GestureZoom(true, 100);
    // The first call only records the starting distance; the width of 8 stays.
    EXPECT_DOUBLE_EQ(Renderer().GetLargeurChampOrtho(), 8);
    window->GestureZoom(false, 150);
    EXPECT_EQ(window->f_gestureZoomDistance, 150);
    const double zoomed = Renderer().GetLargeurChampOrtho();
    EXPECT_LT(zoomed, 8);
    // Each step is measured from the distance before it: 100 to 150 narrows the field, 150 to 100
    // undoes that.
    window->GestureZoom(false, 100);
    EXPECT_NEAR(Renderer().GetLargeurChampOrtho(), 8, 1e-3);

    // A leftover value, to show that the first call of a gesture resets the angle.
    window->f_gestureAngle = 5;
    window->GestureRotate(true, 0);
    EXPECT_EQ(window->f_gestureAngle, 0);
    window->GestureRotate(false, 0.25f);
    // The values are angles since the start of the gesture, not steps. Only the difference of 0.25
    // is applied here; applying 0.5 would give 0.75 in all.
    window->GestureRotate(false, 0.5f);
    // Half a radian in all: the up vector turned about the view direction.
    EXPECT_NEAR(std::acos(std::clamp(Up()[2] / vect3_length(Up()), -1.0f, 1.0f)), 0.5, 1e-3);
    // The camera looks along x, so a turn about the view direction leaves the up vector without an
    // x part.
    EXPECT_NEAR(Up()[0], 0, 1e-4);
}

TEST_F(FormVisuTouchTest, TheBarShowsWithTheTabletModeAndItsPicturesFollowTheChoice) {
    EXPECT_FALSE(window->IsPanRotateBarVisible());
    window->SetPanRotateBarVisible(true);
    EXPECT_TRUE(window->IsPanRotateBarVisible());
    EXPECT_TRUE(window->GetTBXAlignmentPanelPanRotate()->isVisible());
    const QImage rotateOn = window->GetImageRotate()->pixmap().toImage();
    const QImage panOff = window->GetImagePan()->pixmap().toImage();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window->GetImagePan(), &press);
    EXPECT_FALSE(window->f_gestureRotate);
    EXPECT_NE(window->GetImageRotate()->pixmap().toImage(), rotateOn);
    EXPECT_NE(window->GetImagePan()->pixmap().toImage(), panOff);
    QApplication::sendEvent(window->GetImageRotate(), &press);
    EXPECT_TRUE(window->f_gestureRotate);
    EXPECT_EQ(window->GetImageRotate()->pixmap().toImage(), rotateOn);
    window->SetPanRotateBarVisible(false);
    EXPECT_FALSE(window->IsPanRotateBarVisible());
}

TEST_F(FormVisuTouchTest, SensorReportsMoveTheCameraOrTheModel) {
    // Mode 1 moves the camera and mode 0 the model, which is the camera moved the other way: a
    // push to the right gives +0.5 on y in mode 1 and -0.5 in mode 0.
    struct SensorCase {
        const char* name;
        int32_t mode;
        TSensor::t_translation translation;
        TSensor::t_rotation rotation;
        t_vect3 eye;
        t_vect3 target;
    };
    // 45000 units of angle are a quarter turn; 1000 units of push are half a unit at 10 away.
    const SensorCase cases[] = {
        {"camera pushed right", 1, {1000, 0, 0}, {}, {10, 0.5f, 0}, {0, 0.5f, 0}},
        {"camera pushed up", 1, {0, 1000, 0}, {}, {10, 0, 0.5f}, {0, 0, 0.5f}},
        {"camera turned about its up", 1, {}, {0, 1, 0, 45000}, {10, 0, 0}, {10, -10, 0}},
        {"model pushed right", 0, {1000, 0, 0}, {}, {10, -0.5f, 0}, {0, -0.5f, 0}},
        {"model turned about the up", 0, {}, {0, 1, 0, 45000}, {0, -10, 0}, {0, 0, 0}},
    };
    for (const SensorCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same camera, so no case depends on the one before.
        SetCamera(t_modeProjection::MPPerspective);
        config().View3D.Device3DConnexionMode = c.mode;
        window->SensorInput(c.translation, c.rotation);
        expect_touch_vect(Eye(), c.eye, "eye");
        expect_touch_vect(Target(), c.target, "target");
        expect_touch_vect(Up(), {0, 0, 1}, "up");
    }
    // The model pushed towards the screen: a zoom, the camera comes closer.
    SetCamera(t_modeProjection::MPPerspective);
    config().View3D.Device3DConnexionMode = 0;
    window->SensorInput({0, 0, 1000}, {});
    EXPECT_LT(vect3_distance(Eye(), Target()), 10);
}

TEST_F(FormVisuTouchTest, WithoutAServiceTheDeviceIsMadeButNotConnected) {
    // No 3D mouse service runs here: the device exists, unconnected, without a sensor.
    config().View3D.Use3DConnexionDevice = true;
    // Cleared first, so that the true value found below must come from building the window.
    config().View3D.TdxInputDLLRegistered = false;
    TFormVisuSkeleton withDevice;
    ASSERT_NE(withDevice.f_device, nullptr);
    EXPECT_FALSE(withDevice.f_device->IsConnected());
    EXPECT_EQ(withDevice.f_sensor, nullptr);
    EXPECT_TRUE(config().View3D.TdxInputDLLRegistered);

    config().View3D.Use3DConnexionDevice = false;
    // The device is made or left out when a window is built, so the changed setting needs a new
    // window.
    TFormVisuSkeleton withoutDevice;
    EXPECT_EQ(withoutDevice.f_device, nullptr);
}

TEST_F(FormVisuTouchTest, KeysOfAnyControlAreSeenOnceAndDroppedFilesGoToTheMainWindow) {
    std::vector<char16_t> forwarded;
    tarvano_software().OnKeyPress3D = [&](void*, char16_t& p_key) { forwarded.push_back(p_key); };
    Renderer().SetFactMouvement(1);
    QKeyEvent plus(QEvent::KeyPress, Qt::Key_Plus, Qt::NoModifier, "+");
    QApplication::sendEvent(&window->GetViewer(), &plus);
    // 1.5 proves that the key was handled once, though it reached the viewer inside the window; a
    // second handling would have raised it again.
    EXPECT_FLOAT_EQ(Renderer().GetFactMouvement(), 1.5f);
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(&window->GetViewer(), &letter);
    // The plus was used up by the window, so the letter alone is passed on, and once.
    EXPECT_EQ(forwarded, std::vector<char16_t>{u'a'});

    std::vector<std::string> dropped;
    tarvano_software().OnWindowMessage = [&](TMessage& p_message) {
        ASSERT_EQ(p_message.Msg, kMessageDropFiles);
        // The message carries only the address of the list, so the names are copied out during the
        // call.
        dropped = *reinterpret_cast<const std::vector<std::string>*>(p_message.LParam);
    };
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile("/tmp/one.xvk"), QUrl("https://example.org/x.xvk"),
                  QUrl::fromLocalFile("/tmp/two.tvk")});
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Straight to the window's handler: the application delivers drops only during a drag.
    static_cast<QObject*>(window.get())->event(&drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(dropped, (std::vector<std::string>{"/tmp/one.xvk", "/tmp/two.tvk"}));

    window->f_deactivated = false;
    QEvent change(QEvent::ActivationChange);
    // Whether the test window is active depends on the desktop. The handler is checked only where
    // it is inactive, since an active window is not being deactivated.
    if (!window->isActiveWindow()) {
        QApplication::sendEvent(window.get(), &change);
        EXPECT_TRUE(window->f_deactivated);
    }
}

} // namespace
} // namespace tv
