// The 3D view window's input on a display: the move-speed keys, the wheel's roll, the roll about
// the view direction or the cursor ray, and the status bar.
#include "view/window3d/form_visu_skeleton.h"

#include "view/render/view_boat.h"

#include "foundation/vect_math.h"
#include "scene/elt3d_complexe.h"
#include "scene_objects/camera.h"
#include "settings/tarvano_software.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

namespace tv {
namespace {

// Drives a real view window through its public calls and through Qt events sent straight to it,
// then reads back the viewpoint, the move factor and the status labels. The settings belong to the
// whole process, so each test starts from reset ones with a fixed window placement and hands back
// the earlier ones at the end. ShowWithCamera gives a test a known eye, target and frame size,
// from which the expected coordinates are worked out by hand.
class FormVisuInputTest : public testing::Test {
protected:
    void SetUp() override {
        // Taken before the reset, so TearDown restores the state from before the test and not the
        // defaults.
        f_saved = config();
        tarvano_software().ResetSettings("Software\\TarvanoViewerTests\\");
        config().confWindows.confFormVisuSkeleton = {false, 40, 53, 480, 400, 0};
        config().confWindows.isreset = true;
        // The tests read the viewpoint right after an input, so a movement spread over time would
        // be caught halfway.
        config().View3D.SoftViewpointMovement = false;
    }
    void TearDown() override {
        config() = f_saved;
        // The hook set by a test captures that test's locals by reference and must not outlive
        // them.
        tarvano_software().OnKeyPress3D = nullptr;
    }
    static t_configRecord& config() { return tarvano_software().GetSettings().f_config; }

    // The window shown with one frame drawn at 400 x 300, looking from +x at the origin, z up.
    static void ShowWithCamera(TFormVisuSkeleton& p_window, t_modeProjection p_mode) {
        p_window.show();
        p_window.SetClientSizeForView(400, 300);
        // Showing and resizing take effect through queued events; the cursor positions in the
        // tests count on a 400 x 300 view.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        // Both the orthographic width and the perspective angle are set, so a test can switch
        // projection without setting up the camera again.
        t_viewPoint vp;
        vp.modeProjection = p_mode;
        vp.posOeil = {10, 0, 0};
        vp.posVisee = {0, 0, 0};
        vp.posHaut = {0, 0, 1};
        vp.largeurChampOrtho = 8;
        vp.anglePerspectiveY = 40;
        p_window.GetViewer().SetViewPoint(vp);
    }

private:
    t_configRecord f_saved;
};

void expect_vect(const t_vect3& p_actual, const t_vect3& p_expected, const char* p_what) {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(p_actual[i], p_expected[i], 1e-4) << p_what << " [" << i << "]";
}

struct MoveFactorKeyCase {
    float before;
    char16_t key;
    float after;
};

// Plus multiplies the factor by 1.5 and minus divides by it: 0.9 gives 1.35 and 1.125 gives 0.75.
// A result closer than 0.25 to 1 becomes 1, and 20 would reach 30 but is held at the cap.
TEST_F(FormVisuInputTest, PlusAndMinusStepTheMoveFactorWithRoundingSnapAndCaps) {
    TFormVisuSkeleton window;
    const MoveFactorKeyCase cases[] = {
        {0.8f, u'+', 1},       // 1.2 lies within 0.25 of 1
        {0.9f, u'+', 1.35f},   // 1.35 stays
        {1.125f, u'-', 0.75f}, // exactly 0.25 from 1 stays
        {20, u'+', 25.63f},    // capped
        {0.1f, u'-', 0.09f},   // the floor 0.08779, two decimals
        {1, u'+', 1.5f},
    };
    for (const MoveFactorKeyCase& c : cases) {
        window.GetViewer().GetRenderer().SetFactMouvement(c.before);
        char16_t key = c.key;
        window.KeyPress(key);
        EXPECT_FLOAT_EQ(window.GetViewer().GetRenderer().GetFactMouvement(), c.after)
            << c.before << " " << char(c.key);
    }
    // The label reflects the last case, 1 to 1.5, so that row has to stay at the end of the table.
    EXPECT_EQ(window.GetStatusPanel(0)->text().toStdString(), "x1.50");
}

TEST_F(FormVisuInputTest, OtherKeysGoToTheApplicationAndLeaveTheFactor) {
    TFormVisuSkeleton window;
    void* sender = nullptr;
    char16_t seen = 0;
    tarvano_software().OnKeyPress3D = [&](void* p_sender, char16_t& p_key) {
        sender = p_sender;
        seen = p_key;
    };
    window.GetViewer().GetRenderer().SetFactMouvement(2);
    // Sent as a Qt event rather than through KeyPress, so the window's own key handling is covered
    // too.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(&window, &press);
    EXPECT_EQ(sender, &window);
    EXPECT_EQ(seen, u'a');
    EXPECT_FLOAT_EQ(window.GetViewer().GetRenderer().GetFactMouvement(), 2);
    QKeyEvent plus(QEvent::KeyPress, Qt::Key_Plus, Qt::NoModifier, "+");
    QApplication::sendEvent(&window, &plus);
    EXPECT_FLOAT_EQ(window.GetViewer().GetRenderer().GetFactMouvement(), 3);
    // Still the earlier key: the window used the plus itself and did not pass it on.
    EXPECT_EQ(seen, u'a');
}

TEST_F(FormVisuInputTest, RollAboutTheViewDirectionTurnsOnlyTheUpVector) {
    TFormVisuSkeleton window;
    ShowWithCamera(window, t_modeProjection::MPPerspective);
    window.RollView(false, {0, 0}, std::numbers::pi / 2);
    const t_viewPoint vp = window.GetViewer().GetViewPoint();
    expect_vect(vp.posOeil, {10, 0, 0}, "eye");
    expect_vect(vp.posVisee, {0, 0, 0}, "target");
    // A quarter turn about -x takes z to +y.
    expect_vect(vp.posHaut, {0, 1, 0}, "up");
}

TEST_F(FormVisuInputTest, RollIsATenthWhileASceneCameraIsSelected) {
    // Declared before the window, which is handed a plain pointer to the boat, so the boat is
    // destroyed after it.
    test::ViewBoat b = test::view_boat();
    auto p = std::make_unique<t_pCamera>();
    p->nom = "CAM1";
    p->f_ptOeil = {1, 2, 3};
    p->posi = {1, 2, 3};
    // The camera looks straight down from (1, 2, 3) with y up, so a roll turns the up vector
    // within the xy plane and its z stays 0.
    p->f_ptViseeOuDir = {1, 2, 0};
    p->f_vectHaut = {0, 1, 0};
    p->f_angleVision = std::numbers::pi_v<float> / 6;
    t_elt3d_complexe& rig = b.boat->Getrig();
    rig.ajouter_element(std::make_unique<t_Camera>(std::move(p)));
    rig.reassigne_scene(&rig);
    TFormVisuSkeleton window;
    window.SetCurrentBoat(b.boat.get());
    window.RebuildScene();
    window.SelectCamera(0);
    // Makes sure the camera is really selected; without one the roll would be the full quarter
    // turn.
    ASSERT_EQ(window.GetCameraName(), "CAM1");
    window.RollView(false, {0, 0}, std::numbers::pi / 2);
    const t_vect3 up = window.GetViewer().GetViewPoint().posHaut;
    // A tenth of the 90 degrees asked for, 9 degrees in radians.
    const double nine = std::numbers::pi / 20;
    // Only the size of the sideways part is checked, not which way the roll goes.
    EXPECT_NEAR(std::fabs(up[0]), std::sin(nine), 1e-4);
    EXPECT_NEAR(up[1], std::cos(nine), 1e-4);
    EXPECT_NEAR(up[2], 0, 1e-4);
}

TEST_F(FormVisuInputTest, RollAboutTheCursorRayTurnsTheTargetUnlessTheRayIsTheViewAxis) {
    TFormVisuSkeleton window;
    ShowWithCamera(window, t_modeProjection::MPPerspective);
    // The point (200, 150) is the centre, and its ray the view axis, only if the frame really is
    // 400 wide.
    ASSERT_EQ(window.GetViewer().GetRenderer().GetFrameWidth(), 400);
    // Through the centre the ray is the view axis: the same as the plain roll.
    window.RollView(true, {200, 150}, std::numbers::pi / 2);
    t_viewPoint vp = window.GetViewer().GetViewPoint();
    expect_vect(vp.posVisee, {0, 0, 0}, "target");
    expect_vect(vp.posHaut, {0, 1, 0}, "up");
    // Off the centre the target leaves the axis, the eye stays and the up vector keeps its length.
    window.RollView(true, {20, 20}, 0.3);
    vp = window.GetViewer().GetViewPoint();
    expect_vect(vp.posOeil, {10, 0, 0}, "eye");
    // The ray passes through the eye, so turning about it moves the target along a circle: the
    // target shifts, but its distance of 10 from the eye holds.
    EXPECT_GT(vect3_length(vp.posVisee), 0.1f);
    EXPECT_NEAR(vect3_distance(vp.posOeil, vp.posVisee), 10, 1e-4);
    EXPECT_NEAR(vect3_length(vp.posHaut), 1, 1e-5);
}

// A wheel event over the centre of the viewer.
void send_wheel(TFormVisuSkeleton& p_window, int p_delta, Qt::KeyboardModifiers p_modifiers) {
    // The event goes to the window and not to the viewer, so the point must be in window
    // coordinates.
    const QPointF centre = p_window.GetViewer().mapTo(&p_window, QPointF(200, 150));
    QWheelEvent wheel(centre, p_window.mapToGlobal(centre), {}, {0, p_delta}, Qt::NoButton, p_modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&p_window, &wheel);
    EXPECT_TRUE(wheel.isAccepted());
}

// One wheel notch is 120, so 5400 is 45 notches of 2 degrees each.
TEST_F(FormVisuInputTest, ShiftWheelRollsWithoutZooming) {
    TFormVisuSkeleton window;
    ShowWithCamera(window, t_modeProjection::MPPerspective);
    // 5400 / 60 = 90 degrees.
    send_wheel(window, 5400, Qt::ShiftModifier);
    const t_viewPoint vp = window.GetViewer().GetViewPoint();
    expect_vect(vp.posHaut, {0, 1, 0}, "up");
    expect_vect(vp.posOeil, {10, 0, 0}, "eye");
    EXPECT_FLOAT_EQ(vp.largeurChampOrtho, 8);
}

// The factor multiplies the visible width, so below 1 is closer. The two factors are inverses: a
// notch each way returns to the start.
struct WheelZoomCase {
    bool invert;
    int delta;
    double factor;
};

TEST_F(FormVisuInputTest, PlainWheelZoomsInOrOutAsTheSettingSays) {
    const WheelZoomCase cases[] = {
        {false, -120, 0.8227}, // down: closer
        {false, 120, 1.2155},
        {true, -120, 1.2155},
        {true, 120, 0.8227},
    };
    for (const WheelZoomCase& c : cases) {
        config().Misc.InvertMouseWheelZoom = c.invert;
        // A new window for each case, so every zoom starts from a width of 8: one notch leads to
        // 6.58 m or 9.72 m.
        TFormVisuSkeleton window;
        ShowWithCamera(window, t_modeProjection::MPOrtho);
        window.GetViewer().GetRenderer().SetFactMouvement(1);
        send_wheel(window, c.delta, Qt::NoModifier);
        EXPECT_NEAR(window.GetViewer().GetRenderer().GetLargeurChampOrtho(), 8 * c.factor, 1e-3)
            << c.invert << " " << c.delta;
        EXPECT_EQ(window.GetStatusPanel(1)->text().toStdString(),
                  QString::number(8 * c.factor, 'f', 2).toStdString() + "m");
    }
}

// The second panel shows the visible width in orthographic projection and the viewing angle in
// perspective; the cursor's position is given only in orthographic.
TEST_F(FormVisuInputTest, StatusBarInBothProjections) {
    TFormVisuSkeleton window;
    ShowWithCamera(window, t_modeProjection::MPOrtho);
    window.GetViewer().GetRenderer().SetFactMouvement(1.5f);
    // 8 m over 400 pixels: 100 pixels right of the centre is 2 m to the right (+y seen from +x),
    // 50 pixels up is 1 m up.
    window.UpdateStatusBar(300, 100);
    EXPECT_EQ(window.GetStatusPanel(2)->text().toStdString(), "0.0000;2.0000;1.0000 / ");
    EXPECT_EQ(window.GetStatusPanel(0)->text().toStdString(), "x1.50");
    EXPECT_EQ(window.GetStatusPanel(1)->text().toStdString(), "8.00m");
    t_viewPoint vp = window.GetViewer().GetViewPoint();
    vp.modeProjection = t_modeProjection::MPPerspective;
    window.GetViewer().SetViewPoint(vp);
    window.UpdateStatusBar(300, 100);
    EXPECT_EQ(window.GetStatusPanel(2)->text().toStdString(), "");
    EXPECT_EQ(window.GetStatusPanel(1)->text(), QString::fromUtf8("40.00°"));
}

} // namespace
} // namespace tv
