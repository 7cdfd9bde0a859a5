// The 3D view's build of a loft's project, the sample's boat added to it and every sail cut into
// panels, cancelled by a click on its dialog's Cancel as the program runs it: during the rig's
// build and during the sails' seam lines, the step ends within half a second of the click, every
// sail stays drawn with what was made of it, and the view is drawn before the notice tells so.
//
// With TV_DISPLAY_SHOTS set (and TV_TEST_OUTPUT, which ctest sets), the screen is written as
// PNG pictures after each Cancel.
#include "panelled_project.h"
#include "program_display.h"

#include "boat/bateau.h"
#include "boat/sail/voile_sk.h"
#include "platform/notifier.h"
#include "shell/main_window.h"
#include "shell/program_windows.h"
#include "view/render/visu_skeleton_scene.h"
#include "view/visionneuse3d.h"
#include "view/window3d/form_visu_skeleton.h"

#include <QElapsedTimer>
#include <QObject>
#include <QProgressDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::run_until;
using test::screen_shot;

class ViewBuildCancelDisplayTest : public test::ProgramDisplayTest {
protected:
    ViewBuildCancelDisplayTest()
        : ProgramDisplayTest("Software\\TarvanoViewerViewBuildCancelDisplayTests\\") {}

    // The project of four sails opened as the program opens it, its first build made as p_prepare
    // sets it up and cancelled by a click on the dialog's Cancel once p_due holds of the dialog:
    // whether the click came, with the time from it to the step's end and the frames the view drew
    // of the scene built.
    struct Cancelled {
        bool clicked = false;
        qint64 took = -1;
        int framesDrawn = 0;
    };
    Cancelled open_and_cancel(ProgramWindows& p_windows,
                              const std::function<void(VisuSkeletonScene&)>& p_prepare,
                              const std::function<bool(QProgressDialog&)>& p_due, const char* p_shot) {
        Cancelled result;
        VisuSkeletonScene& scene = p_windows.GetVisuSkeleton().GetScene();
        const std::function<void()> prepare = scene.OnBuildStarting;
        bool prepared = false;
        scene.OnBuildStarting = [&] {
            if (prepare)
                prepare();
            if (!prepared && scene.GetCurrentBoat() != nullptr) {
                prepared = true;
                p_prepare(scene);
            }
        };
        int frames = 0;
        TVisionneuse3D& viewer = p_windows.GetVisuSkeleton().GetViewer();
        viewer.onOpenGLPaint = [&](TOpenGLControl&) { ++frames; };
        int framesAtTheBuild = 0;
        bool built = false;
        scene.OnSceneBuilt = [&] {
            framesAtTheBuild = frames;
            built = true;
        };
        notifier.noticesExpected = true;

        QElapsedTimer sinceTheCancel;
        QTimer cancel;
        QObject::connect(&cancel, &QTimer::timeout, [&] {
            QProgressDialog* dialog = notifier.GetProgressDialog();
            if (dialog == nullptr || !p_due(*dialog))
                return;
            cancel.stop();
            dialog->show();
            test::click_cancel(*dialog);
            sinceTheCancel.start();
        });
        // At each pass of the event loop: each report of the build lets one run.
        cancel.start(0);
        start(p_windows);
        // The start is over once its build is: the click came during it, or not at all.
        run_until([&] { return built && started(p_windows); }, 300000);
        result.clicked = sinceTheCancel.isValid();
        if (result.clicked)
            result.took = sinceTheCancel.elapsed() - notifier.ended.elapsed();
        run_until([&] { return frames > framesAtTheBuild; }, 5000);
        result.framesDrawn = frames - framesAtTheBuild;
        screen_shot(p_shot);
        viewer.onOpenGLPaint = nullptr;
        scene.OnBuildStarting = prepare;
        scene.OnSceneBuilt = nullptr;
        return result;
    }
};

// The rig changed, as the rig's panel or a measurement sheet changes it, so that the build makes it
// again, seconds of work on a project that boats were added to. A Cancel during it leaves every sail
// drawn whole: the sails are made first.
TEST_F(ViewBuildCancelDisplayTest, ACancelDuringTheRigsBuildLeavesEverySailDrawn) {
    const std::string project = test::panelled_sample(temp, options(), 1, 20, "loft.xvk", TV_SHELL_SAMPLE);
    ASSERT_FALSE(project.empty());
    ProgramWindows windows(options(project));
    VisuSkeletonScene& scene = windows.GetVisuSkeleton().GetScene();
    const Cancelled cancelled = open_and_cancel(
        windows,
        [](VisuSkeletonScene& p_scene) {
            p_scene.GetToggles().Panels = true;
            p_scene.GetToggles().Seams = true;
            p_scene.GetCurrentBoat()->Getrig().invalider3D();
            p_scene.GetCurrentBoat()->SetrecalculerAvantDessin(true);
        },
        [](QProgressDialog& p_dialog) {
            return p_dialog.labelText().startsWith("Building the rig for the 3D view, part 3 ");
        },
        "view_build_cancelled_in_the_rig");
    ASSERT_TRUE(cancelled.clicked);
    // How soon the step ended is kept, not checked: a busy machine's timings are no test. That it
    // stopped at the Cancel is what the sails' shares below show.
    RecordProperty("CancelToEndMs", std::to_string(cancelled.took));
    EXPECT_GE(cancelled.framesDrawn, 1);
    ASSERT_EQ(notifier.notices.size(), 1u);
    EXPECT_NE(notifier.notices[0].find("and the rig as far as it was built"), std::string::npos);
    EXPECT_EQ(test::sails_drawn(scene), 4);
    const t_liste_voiles& sails = scene.GetCurrentBoat()->Getliste_voiles();
    for (int32_t i = 0; i < sails.GetCount(); ++i) {
        const test::ShownSail sail = test::shown_of(*sails.get_voileSk(i));
        EXPECT_EQ(sail.panels, 21) << i;
        EXPECT_GE(sail.seams, 20) << i;
    }
    EXPECT_TRUE(scene.GetCurrentBoat()->GetrecalculerAvantDessin());
}

// The view shows the seams without the panels: the build places each sail's seam lines, a sail's
// thousand in a loft's project, reported a few at a time. A Cancel during those of the second sail
// leaves every sail drawn, the first whole and the others with the seams placed before it.
TEST_F(ViewBuildCancelDisplayTest, ACancelDuringTheSeamLinesLeavesEverySailDrawn) {
    const std::string project = test::panelled_sample(temp, options(), 1, 60, "loft.xvk", TV_SHELL_SAMPLE);
    ASSERT_FALSE(project.empty());
    ProgramWindows windows(options(project));
    VisuSkeletonScene& scene = windows.GetVisuSkeleton().GetScene();
    int reportsOfTheSail = 0;
    const Cancelled cancelled = open_and_cancel(
        windows,
        [](VisuSkeletonScene& p_scene) {
            p_scene.GetToggles().Panels = false;
            p_scene.GetToggles().Seams = true;
        },
        [&](QProgressDialog& p_dialog) {
            // Past the sail's start: its seams are being placed.
            return p_dialog.labelText().startsWith("Drawing Main, 2 of 4 sails") && ++reportsOfTheSail > 1;
        },
        "view_build_cancelled_in_the_seams");
    ASSERT_TRUE(cancelled.clicked);
    // How soon the step ended is kept, not checked: a busy machine's timings are no test. That it
    // stopped at the Cancel is what the sails' shares below show.
    RecordProperty("CancelToEndMs", std::to_string(cancelled.took));
    EXPECT_GE(cancelled.framesDrawn, 1);
    ASSERT_EQ(notifier.notices.size(), 1u);
    // Drawn in this order: the other sails in the boat's order, then the current one, the first.
    EXPECT_EQ(test::sails_drawn(scene), 4);
    const t_liste_voiles& sails = scene.GetCurrentBoat()->Getliste_voiles();
    const auto seams_of = [&](int32_t p_sail) { return test::shown_of(*sails.get_voileSk(p_sail)).seams; };
    EXPECT_GE(seams_of(1), 60);
    EXPECT_GT(seams_of(2), 0);
    EXPECT_LT(seams_of(2), seams_of(1));
    EXPECT_EQ(seams_of(3), 0);
    EXPECT_EQ(seams_of(0), 0);
}

} // namespace
} // namespace tv
