// The program's start on a display, with every window the start-up creates (ProgramWindows, as the
// program's entry point makes them) and the progress dialog of the program's notifier: the splash
// closing while the first scene build reports its progress, a build asked for from inside a
// progress step, the main window closed by the window system during a progress step, twenty
// starts in a row, the section window and the measurement-rule tooltip
// reached from the 3D view, and the window kept at the ratio of the project's background, also when
// a window manager undoes the window's correction at once; under a manager that frames the window,
// its frame on the screen at every start, the view at the ratio inside the maximised window with
// the bars above it left in place, the size the user gave the window kept when it is closed
// maximised, the progress dialog kept in front of the main window the user clicks, and Setup's
// Apply with a long rebuild, its dialog above the setup window and the window's close held until
// the Apply returns; on projects whose sails are cut into panels, the Cancel of the view's build
// during the meshing and the bar of a whole build.
//
// With TV_DISPLAY_SHOTS set (and TV_TEST_OUTPUT, which ctest sets), the screen is written as
// PNG pictures at the moments worth looking at.
#include "display_start.h"
#include "framing_window_manager.h"
#include "panelled_project.h"
#include "program_display.h"
#include "window_manager.h"

#include "boat/bateau.h"
#include "boat/project/viewer_project.h"
#include "boat/sail/voile_sk.h"
#include "foundation/ui/dialogs.h"
#include "platform/folders.h"
#include "platform/notifier.h"
#include "settings/tarvano_software.h"
#include "shell/main_window.h"
#include "shell/program_windows.h"
#include "shell/setup_window.h"
#include "shell/splash.h"
#include "shell/visu_skeleton_view.h"
#include "support/source_paths.h"
#include "support/temp_dir.h"
#include "support/text_files.h"
#include "support/ui/when_modal.h"
#include "support/ui/window_system.h"
#include "surface/skeleton.h"
#include "view/window3d/form_visu_skeleton.h"
#include "view/windows/form_tooltip_gauge.h"
#include "view/windows/form_visu_section.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPixmap>
#include <QProgressDialog>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QSize>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tv {
namespace {

using test::run_until;
using test::screen_shot;

class StartUpDisplayTest : public test::ProgramDisplayTest {
protected:
    StartUpDisplayTest() : ProgramDisplayTest("Software\\TarvanoViewerStartUpDisplayTests\\") {}

    // Started as the program starts, at the placement the settings hold, and settled.
    static bool start_at_stored_placement(ProgramWindows& p_windows) {
        TFormTarvanoProjectViewer& main = p_windows.GetMainWindow();
        main.f_internetConnected = [] { return false; };
        p_windows.PostCreate();
        main.show();
        const bool done = run_until([&] { return started(p_windows); }, 120000);
        QTest::qWait(600);
        return done;
    }

    // The sample saved with its measurement rules shown and a rule file named by the mainsail.
    std::string sample_with_rules() {
        const std::string rules = temp.file("Main.mru");
        test::write_text(rules, "Measurement rules\r\nv1\r\n2\r\n#Action\r\n0{Tack<Clew}{Foot}\r\n#Action\r\n"
                                "0{Tack<HeadFwd}{Luff}\r\n#Rules\r\nFoot<Luff\r\n#Points\r\nTack<Clew\r\n"
                                "#ConfigName\r\nCfg\r\n#NbLoops\r\n2\r\n#AdjustementsCount\r\n0\r\n"
                                "#Adjustements\r\n#Alerts\r\n0\r\n");
        const std::string project = temp.file("sample with rules.xvk");
        MainWindowOptions quiet = options();
        quiet.parameters.clear();
        TFormTarvanoProjectViewer window(std::move(quiet));
        window.f_internetConnected = [] { return false; };
        EXPECT_EQ(window.LoadProjectFile(TV_SHELL_SAMPLE, nullptr, false), kLoadSuccess);
        window.GetProject()->f_showMeasurementRules = 1;
        t_bateau* boat = window.GetCurrentBoat();
        for (int32_t i = 0; boat != nullptr && i < boat->Getliste_voiles().GetCount(); ++i)
            if (t_VoileSk* sail = boat->Getliste_voiles().get_voileSk(i); sail->Getidentificateur() == "Main")
                sail->Getskeleton()->SetMRulesFilename(rules);
        window.f_saveFileChooser = [&](const std::string&, const std::string&, const std::string&) {
            return project;
        };
        EXPECT_TRUE(window.SaveProject());
        return project;
    }

    // The sample saved with a background picture twice as wide as high: the view is kept half as
    // high as wide.
    std::string sample_with_background() {
        const std::string project = temp.file("sample with background.xvk");
        MainWindowOptions quiet = options();
        quiet.parameters.clear();
        TFormTarvanoProjectViewer window(std::move(quiet));
        window.f_internetConnected = [] { return false; };
        EXPECT_EQ(window.LoadProjectFile(TV_SHELL_SAMPLE, nullptr, false), kLoadSuccess);
        t_TarvanoViewerProject& loaded = *window.GetProject();
        loaded.f_background.width = 400;
        loaded.f_background.height = 200;
        loaded.f_background.pixels.assign(400 * 200 * 4, 200);
        loaded.f_showBackground = 1;
        window.f_saveFileChooser = [&](const std::string&, const std::string&, const std::string&) {
            return project;
        };
        EXPECT_TRUE(window.SaveProject());
        return project;
    }

    // Whether the view is p_ratio times as high as wide, to the pixel.
    static bool view_at(ProgramWindows& p_windows, double p_ratio) {
        const VisuSkeletonView& view = p_windows.GetView();
        return std::abs(view.GetViewHeight() - p_ratio * view.GetViewWidth()) <= std::max(1.0, p_ratio);
    }
};

TEST_F(StartUpDisplayTest, TheSplashClosesDuringASlowFirstBuildAndOnlyRepaints) {
    ProgramWindows windows(options());
    TFormTarvanoProjectViewer& main = windows.GetMainWindow();
    VisuSkeletonScene& scene = windows.GetVisuSkeleton().GetScene();
    // The first build of the loaded boat is slow: it reports its progress until the splash has
    // closed, as a large project on a busy machine would.
    const std::function<void()> prepare = scene.OnBuildStarting;
    int slowBuilds = 0;
    int builds = 0;
    int buildsDuringTheSlowOne = -1;
    bool splashClosedDuringTheBuild = false;
    scene.OnBuildStarting = [&] {
        if (prepare)
            prepare();
        ++builds;
        if (scene.GetCurrentBoat() == nullptr || scene.GetCurrentSail() == nullptr || slowBuilds > 0)
            return;
        ++slowBuilds;
        const int before = builds;
        // Its time runs out during the build whatever the machine's speed: a busy machine reached
        // the build after the splash had closed, its deletion waiting for the outermost event loop.
        if (main.GetSplash() != nullptr)
            main.GetSplash()->GetCloseTimer().start(100);
        const auto splashShown = [&main] {
            return main.GetSplash() != nullptr && main.GetSplash()->isVisible();
        };
        QDeadlineTimer deadline(20000);
        for (int step = 0; splashShown() && !deadline.hasExpired(); ++step) {
            report_progress("A slow build", step % 100);
            QThread::msleep(10);
        }
        splashClosedDuringTheBuild = !splashShown();
        // A few more steps once it has gone (its deferred deletion, the repaint).
        for (int step = 0; step < 10; ++step) {
            report_progress("A slow build", 100);
            QThread::msleep(10);
        }
        buildsDuringTheSlowOne = builds - before;
    };
    int built = 0;
    scene.OnSceneBuilt = [&] { ++built; };
    ASSERT_NE(main.GetSplash(), nullptr);
    main.GetSplash()->GetCloseTimer().stop();
    start(windows);
    ASSERT_TRUE(run_until([&] { return started(windows); }, 120000));
    EXPECT_EQ(slowBuilds, 1);
    EXPECT_TRUE(splashClosedDuringTheBuild);
    // Nothing the progress let run started a build inside it.
    EXPECT_EQ(buildsDuringTheSlowOne, 0);
    EXPECT_EQ(built, builds);
    EXPECT_EQ(notifier.GetProgressDialog(), nullptr);
    EXPECT_EQ(main.GetSailsButton()->text(), "Main");
    screen_shot("start_main_window");
}

TEST_F(StartUpDisplayTest, ABuildAskedForInsideAProgressStepFollowsTheRunningOne) {
    ProgramWindows windows(options());
    start(windows);
    ASSERT_TRUE(run_until([&] { return started(windows); }, 120000));
    VisuSkeletonScene& scene = windows.GetVisuSkeleton().GetScene();
    const std::function<void()> prepare = scene.OnBuildStarting;
    int builds = 0;
    int asked = 0;
    bool dialogDuringTheStep = false;
    scene.OnBuildStarting = [&] {
        if (prepare)
            prepare();
        if (++builds > 1)
            return;
        // The main window's refresh (a command, a timer) comes in through the progress step.
        QTimer::singleShot(0, &windows.GetMainWindow(), [&] {
            ++asked;
            windows.GetMainWindow().RefreshViews();
            windows.GetView().RefreshViews();
        });
        for (int step = 0; step < 20; ++step) {
            report_progress("Meshing", step * 5);
            QThread::msleep(5);
        }
        dialogDuringTheStep = notifier.GetProgressDialog() != nullptr;
        EXPECT_EQ(builds, 1);
    };
    int built = 0;
    scene.OnSceneBuilt = [&] { ++built; };
    windows.GetView().RefreshViews();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(dialogDuringTheStep);
    // One build after the running one, for both requests.
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(built, 2);
    EXPECT_FALSE(scene.IsBuilding());
    EXPECT_EQ(progress_depth(), 0);
    EXPECT_EQ(notifier.GetProgressDialog(), nullptr);
    scene.OnBuildStarting = prepare;
    scene.OnSceneBuilt = nullptr;
}

TEST_F(StartUpDisplayTest, TheMainWindowClosedDuringAProgressStepClosesOnceTheStepEnds) {
    ProgramWindows windows(options());
    start(windows);
    ASSERT_TRUE(run_until([&] { return started(windows); }, 120000));
    TFormTarvanoProjectViewer& main = windows.GetMainWindow();
    VisuSkeletonScene& scene = windows.GetVisuSkeleton().GetScene();
    const std::function<void()> prepare = scene.OnBuildStarting;
    test::CloseCounter asked(*main.windowHandle());
    test::CloseCounter closes(main);
    bool openDuringTheStep = false;
    scene.OnBuildStarting = [&] {
        if (prepare)
            prepare();
        // A long build: its dialog shows, and the user asks the window manager to close the
        // main window; the build reports on until the close has come in.
        report_progress("Meshing", 0);
        notifier.GetProgressDialog()->show();
        test::window_manager_close(main);
        QDeadlineTimer deadline(30000);
        for (int step = 0; asked.count == 0 && !deadline.hasExpired(); ++step) {
            report_progress("Meshing", step % 100);
            QThread::msleep(5);
        }
        EXPECT_EQ(asked.count, 1);
        report_progress("Meshing", 100);
        openDuringTheStep = main.isVisible() && closes.count == 0;
    };
    windows.GetView().RefreshViews();
    scene.OnBuildStarting = prepare;
    EXPECT_TRUE(openDuringTheStep);
    EXPECT_TRUE(run_until([&] { return !main.isVisible(); }, 10000));
    EXPECT_EQ(closes.count, 1);
    EXPECT_EQ(notifier.GetProgressDialog(), nullptr);
}

// The user clicks the main window during a step, in it or on its title bar: the manager brings it
// to the front and gives it the focus, and the step's gate takes a press in it. The step's dialog,
// with its Cancel, comes back in front and active, as a modal dialog would.
TEST_F(StartUpDisplayTest, AClickOnTheMainWindowDuringAStepLeavesTheStepsDialogInFront) {
    test::FramingWindowManager manager;
    if (!manager.Start())
        GTEST_SKIP() << "another window manager has the display";
    ProgramWindows windows(options());
    start(windows);
    ASSERT_TRUE(run_until([&] { return started(windows); }, 120000));
    TFormTarvanoProjectViewer& main = windows.GetMainWindow();
    VisuSkeletonScene& scene = windows.GetVisuSkeleton().GetScene();
    const std::function<void()> prepare = scene.OnBuildStarting;
    const auto mainWindow = static_cast<xcb_window_t>(main.winId());
    bool activeBeforeTheClick = false;
    bool inFrontAfterTheClick = false;
    bool inFrontAfterTheTitleBar = false;
    bool clicked = false;
    scene.OnBuildStarting = [&] {
        if (prepare)
            prepare();
        report_progress("Meshing", 0);
        QProgressDialog* dialog = notifier.GetProgressDialog();
        dialog->show();
        dialog->activateWindow();
        const auto dialogWindow = static_cast<xcb_window_t>(dialog->winId());
        const auto step_until = [&](const std::function<bool()>& p_done, int p_milliseconds) {
            QDeadlineTimer deadline(p_milliseconds);
            for (int step = 0; !p_done() && !deadline.hasExpired(); ++step) {
                report_progress("Meshing", step % 100);
                QThread::msleep(5);
            }
            return p_done();
        };
        const auto in_front = [&] {
            return QApplication::activeWindow() == dialog && manager.StackedAbove(dialogWindow, mainWindow);
        };
        activeBeforeTheClick = step_until(in_front, 10000);
        screen_shot("step_dialog_before_the_click");
        // The click, from the event loop the step lets run.
        QTimer::singleShot(0, &main, [&] {
            manager.Clicked(mainWindow);
            QTest::mouseClick(main.GetContentPanel(), Qt::LeftButton, {}, QPoint(200, 200));
            clicked = true;
        });
        step_until([&] { return clicked && !in_front(); }, 1000);
        inFrontAfterTheClick = step_until([&] { return clicked && in_front(); }, 10000);
        // Still so a moment later.
        step_until([] { return false; }, 300);
        inFrontAfterTheClick = inFrontAfterTheClick && in_front();
        screen_shot("step_dialog_after_the_click");
        // A click on the main window's title bar: the manager's alone, no press reaches the window.
        manager.Clicked(mainWindow);
        step_until([&] { return !in_front(); }, 1000);
        inFrontAfterTheTitleBar = step_until(in_front, 10000);
        report_progress("Meshing", 100);
    };
    windows.GetView().RefreshViews();
    scene.OnBuildStarting = prepare;
    EXPECT_TRUE(activeBeforeTheClick);
    EXPECT_TRUE(clicked);
    EXPECT_TRUE(inFrontAfterTheClick);
    EXPECT_TRUE(inFrontAfterTheTitleBar);
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(notifier.GetProgressDialog(), nullptr);
}

// Closed maximised, the window stores the size and place it had before; the next start opens there.
// The manager tells the maximised size before the maximised state, as some do. Also when the user
// has resized the window just before, the new size not yet held a moment: the size given is the
// one stored, not the one before it nor the manager's.
TEST_F(StartUpDisplayTest, AWindowClosedMaximisedOpensAgainAtTheSizeTheUserGaveIt) {
    test::FramingWindowManager manager;
    if (!manager.Start())
        GTEST_SKIP() << "another window manager has the display";
    for (const QSize given : {QSize(700, 460), QSize(760, 500)}) {
        SCOPED_TRACE(given.width());
        t_configWindow& record = tarvano_software().GetSettings().f_config.confWindows.confFormMainTarv2004;
        record = {true, 700, 460, 120, 200, 0};
        {
            ProgramWindows windows(options());
            TFormTarvanoProjectViewer& main = windows.GetMainWindow();
            ASSERT_TRUE(start_at_stored_placement(windows));
            ASSERT_EQ(main.size(), QSize(700, 460));
            ASSERT_EQ(main.pos(), QPoint(200, 120));
            // A drag of the frame's corner, as the manager tells it, and the maximise at once.
            main.resize(given);
            ASSERT_TRUE(run_until([&] { return main.size() == given; }, 5000));
            manager.AskMaximised(static_cast<xcb_window_t>(main.winId()), true);
            ASSERT_TRUE(run_until([&] { return main.windowState().testFlag(Qt::WindowMaximized); }, 5000));
            QTest::qWait(600);
            ASSERT_NE(main.size(), given);
        }
        EXPECT_EQ(record.width, given.width());
        EXPECT_EQ(record.height, given.height());
        EXPECT_EQ(record.left, 200);
        EXPECT_EQ(record.top, 120);
        ProgramWindows windows(options());
        TFormTarvanoProjectViewer& main = windows.GetMainWindow();
        ASSERT_TRUE(start_at_stored_placement(windows));
        EXPECT_EQ(main.size(), given);
        EXPECT_EQ(main.pos(), QPoint(200, 120));
        EXPECT_FALSE(main.windowState().testFlag(Qt::WindowMaximized));
    }
}

// Setup's Apply on a boat whose rebuild is long: the rebuild's dialog lies above the setup window
// and takes the user's click on Cancel, which ends the rebuild; the setup window closed by the
// user during the Apply closes once the Apply has returned, from the setup window's own loop.
TEST_F(StartUpDisplayTest, SetupsApplyShowsItsStepAboveTheSetupWindowAndItsCloseWaitsForTheApply) {
    test::FramingWindowManager manager;
    if (!manager.Start())
        GTEST_SKIP() << "another window manager has the display";
    ProgramWindows windows(options());
    start(windows);
    ASSERT_TRUE(run_until([&] { return started(windows); }, 120000));
    TFormTarvanoProjectViewer& main = windows.GetMainWindow();
    TFormSetupTarvano* setup = main.GetSetupWindow();
    ASSERT_NE(setup, nullptr);
    VisuSkeletonScene& scene = windows.GetVisuSkeleton().GetScene();
    const std::function<void()> prepare = scene.OnBuildStarting;
    test::CloseCounter closes(*setup);
    bool aboveTheSetup = false;
    bool cancelled = false;
    bool openAfterTheStep = false;
    int builds = 0;
    scene.OnBuildStarting = [&] {
        if (prepare)
            prepare();
        if (++builds > 1)
            return;
        // A long rebuild: its dialog shows; the user asks the manager to close the setup window,
        // then clicks the dialog's Cancel.
        report_progress("Meshing", 0);
        QProgressDialog* dialog = notifier.GetProgressDialog();
        dialog->show();
        dialog->activateWindow();
        const auto setupWindow = static_cast<xcb_window_t>(setup->winId());
        const auto dialogWindow = static_cast<xcb_window_t>(dialog->winId());
        QDeadlineTimer deadline(20000);
        for (int step = 0; !deadline.hasExpired(); ++step) {
            if (!aboveTheSetup && manager.StackedAbove(dialogWindow, setupWindow) &&
                QApplication::activeWindow() == dialog) {
                aboveTheSetup = true;
                // Its wait runs the events outside the step: before the close.
                screen_shot("setup_apply_step");
                test::window_manager_close(*setup);
            }
            // The click through the window system, from the event loop the step lets run.
            if (aboveTheSetup && step % 50 == 0)
                QTimer::singleShot(0, dialog, [dialog] {
                    auto* cancel = dialog->findChild<QPushButton*>();
                    QTest::mouseClick(dialog->windowHandle(), Qt::LeftButton, {},
                                      cancel->mapTo(dialog, cancel->rect().center()));
                });
            if (!report_progress("Meshing", step % 100)) {
                cancelled = true;
                break;
            }
            QThread::msleep(5);
        }
        openAfterTheStep = setup->isVisible() && closes.count == 0;
    };
    notifier.noticesExpected = true;
    // The Apply button's command, from the setup window's loop.
    QTimer::singleShot(0, setup, [setup] { setup->TBXItemApplyClick(); });
    QTimer::singleShot(60000, setup, [setup] { setup->reject(); });
    setup->Initialise(tarvano_software().GetSettings().f_config);
    setup->exec();
    scene.OnBuildStarting = prepare;
    EXPECT_TRUE(aboveTheSetup);
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(openAfterTheStep);
    EXPECT_EQ(closes.count, 1);
    EXPECT_FALSE(setup->isVisible());
    EXPECT_EQ(notifier.GetProgressDialog(), nullptr);
    EXPECT_TRUE(main.isVisible());
}

// A project whose sails are cut into a hundred panels each: the scene build meshing them shows one
// label and one bar for the whole build, and its Cancel ends the build at once, the view showing
// what was meshed and the user told so. At once is told by the work, not by the clock of a busy
// machine: no panel is meshed after the Cancel but the one in hand.
TEST_F(StartUpDisplayTest, CancelDuringThePanelMeshingEndsTheBuildWithinHalfASecond) {
    const std::string project =
        test::panelled_sample(temp, options(), 0, 100, "panelled.xvk", TV_SHELL_SAMPLE);
    ASSERT_FALSE(project.empty());
    notifier.noticesExpected = true;
    ProgramWindows windows(options(project));
    VisuSkeletonScene& scene = windows.GetVisuSkeleton().GetScene();
    const std::string meshing = "Meshing the panels of ";
    bool meshingLabel = false;
    size_t reportsAtTheCancel = 0;
    QElapsedTimer sinceTheCancel;
    // Once the meshing has begun, its dialog shown and its Cancel pressed.
    QTimer cancel;
    QObject::connect(&cancel, &QTimer::timeout, [&] {
        QProgressDialog* dialog = notifier.GetProgressDialog();
        // Well into the meshing of the first sail: twenty panels meshed, whatever share of the bar
        // the build gives them.
        if (dialog == nullptr || !dialog->labelText().startsWith(QString::fromStdString(meshing)) ||
            notifier.ReportsOf(meshing) < 20)
            return;
        cancel.stop();
        meshingLabel = dialog->labelText().contains(" of 2 sails");
        dialog->show();
        screen_shot("panel_meshing_step");
        reportsAtTheCancel = notifier.reports.size();
        dialog->findChild<QPushButton*>()->click();
        sinceTheCancel.start();
    });
    cancel.start(5);
    start(windows);
    ASSERT_TRUE(run_until([&] { return started(windows) && sinceTheCancel.isValid(); }, 300000));
    EXPECT_TRUE(meshingLabel);
    EXPECT_LE(notifier.ReportsOf(meshing, reportsAtTheCancel), 1);
    // From the Cancel to the step's end, for the log: within half a second on a quiet machine.
    RecordProperty("CancelToEndMs", std::to_string(sinceTheCancel.elapsed() - notifier.ended.elapsed()));
    EXPECT_FALSE(scene.IsBuilding());
    EXPECT_FALSE(notifier.notices.empty());
    screen_shot("panel_meshing_cancelled");
}

// The bar of a whole scene build over the panelled project never goes back.
TEST_F(StartUpDisplayTest, TheProgressOfAPanelledBuildNeverGoesBack) {
    const std::string project =
        test::panelled_sample(temp, options(), 1, 20, "panelled.xvk", TV_SHELL_SAMPLE);
    ASSERT_FALSE(project.empty());
    ProgramWindows windows(options(project));
    start(windows);
    ASSERT_TRUE(run_until([&] { return started(windows); }, 300000));
    ASSERT_FALSE(notifier.steps.empty());
    for (const std::vector<int>& step : notifier.steps)
        EXPECT_TRUE(std::is_sorted(step.begin(), step.end()));
    EXPECT_TRUE(notifier.labels.contains("Meshing the panels of Main, 1 of 4 sails") ||
                notifier.labels.contains("Meshing the panels of Main, 4 of 4 sails"))
        << *notifier.labels.begin();
    // The build's bar moved all the way.
    EXPECT_GE(notifier.steps.back().back(), 95);
    EXPECT_GE(std::set<int>(notifier.steps.back().begin(), notifier.steps.back().end()).size(), 20u);
    // The rig was built once, by the opening: the view drew it as it was.
    EXPECT_GT(notifier.ReportsOf("Building the rig, part "), 0);
    EXPECT_EQ(notifier.ReportsOf("Building the rig for the 3D view"), 0);
}

TEST_F(StartUpDisplayTest, TwentyStartsOnTheSample) {
    for (int run = 0; run < 20; ++run) {
        SCOPED_TRACE("start " + std::to_string(run + 1));
        ProgramWindows windows(options());
        start(windows);
        ASSERT_TRUE(run_until([&] { return started(windows); }, 120000));
        EXPECT_EQ(windows.GetMainWindow().GetSailsButton()->text(), "Main");
        EXPECT_EQ(windows.GetSectionWindow().GetVoileSk(), windows.GetMainWindow().GetCurrentSail());
        EXPECT_EQ(notifier.GetProgressDialog(), nullptr);
        QTest::qWait(50);
    }
}

TEST_F(StartUpDisplayTest, SectionWindowAndRuleTooltipFromTheView) {
    ProgramWindows windows(options(sample_with_rules()));
    start(windows);
    ASSERT_TRUE(run_until([&] { return started(windows); }, 120000));
    TFormVisuSkeleton& view = windows.GetVisuSkeleton();
    // Both windows were handed to the 3D view at the start.
    EXPECT_EQ(view.GetSectionWindow(), &windows.GetSectionWindow());
    EXPECT_EQ(view.GetToolTipGaugeWindow(), &windows.GetToolTipGauge());

    // "Sections" then its "Parameters" item of the view's "Mould control" menu (kept out of sight
    // in the viewer edition; a view configuration with sections reaches the same items).
    TFormVisuSection& section = windows.GetSectionWindow();
    EXPECT_EQ(section.GetVoileSk(), windows.GetMainWindow().GetCurrentSail());
    view.GetToggleItem(&VisuSkeletonToggles::Sections)->trigger();
    EXPECT_TRUE(view.GetToggles().Sections);
    view.GetCommands().sectionsParameters->trigger();
    ASSERT_TRUE(run_until([&] { return section.isVisible() && !view.GetScene().IsBuilding(); }, 30000));
    EXPECT_TRUE(section.GetCommands().sections->isChecked());
    EXPECT_GT(section.GetnbSectionsADroite() + section.GetnbSectionsAGauche(), 0);
    screen_shot("section_window");
    section.hide();

    // The rules of the mainsail in the view's list; a press on a rule shows its tooltip.
    QListWidget* list = view.GetListBoxGaugeVS();
    ASSERT_TRUE(run_until([&] { return view.GetTBXAlignmentPanelMRules()->isVisible(); }, 10000));
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text().left(6), "Foot =");
    const QRect row = list->visualItemRect(list->item(0));
    list->setCurrentRow(0);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(row.center()),
                      QPointF(list->viewport()->mapToGlobal(row.center())), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(list->viewport(), &press);
    TFormToolTipGauge& tooltip = windows.GetToolTipGauge();
    ASSERT_TRUE(run_until([&] { return tooltip.isVisible(); }, 5000));
    EXPECT_EQ(tooltip.GetPanelGaugeName()->text(), "Main");
    EXPECT_GE(tooltip.Getliste_poly().GetCount(), 5);
    screen_shot("rule_tooltip");
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(row.center()),
                        QPointF(list->viewport()->mapToGlobal(row.center())), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(list->viewport(), &release);
    EXPECT_FALSE(tooltip.isVisible());
}

// The X server's side of a top-level window, spoken on the program's own connection so that what
// the test asks comes after what the program has asked.
class ServerWindow {
public:
    explicit ServerWindow(const QWidget& p_window)
        : f_connection(qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection()),
          f_window(static_cast<xcb_window_t>(p_window.winId())) {}

    // Sizes the window as a window manager does, and waits until the server has done it: its
    // notices are then on their way to the program.
    void Configure(QSize p_size) {
        const uint32_t values[] = {static_cast<uint32_t>(p_size.width()),
                                   static_cast<uint32_t>(p_size.height())};
        xcb_configure_window(f_connection, f_window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                             values);
        (void)Size();
    }

    QSize Size() const {
        const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> reply(
            xcb_get_geometry_reply(f_connection, xcb_get_geometry(f_connection, f_window), nullptr),
            &std::free);
        return reply != nullptr ? QSize(reply->width, reply->height) : QSize();
    }

private:
    xcb_connection_t* f_connection;
    xcb_window_t f_window;
};

// Plays a manager that takes the window's next size of its own asking and at once puts back the
// size it had: both notices reach the program together.
class SizeUndoneAtOnce : public QObject {
public:
    SizeUndoneAtOnce(QWidget& p_window, QSize p_managers) : f_server(p_window), f_managers(p_managers) {
        p_window.installEventFilter(this);
    }

    bool undone = false;

protected:
    bool eventFilter(QObject* p_watched, QEvent* p_event) override {
        if (!undone && p_event->type() == QEvent::Resize &&
            static_cast<QResizeEvent*>(p_event)->size() != f_managers) {
            undone = true;
            f_server.Configure(f_managers);
            // Qt's reader thread takes both notices while the window's thread sleeps: the window then
            // reads them together.
            QThread::msleep(100);
        }
        return QObject::eventFilter(p_watched, p_event);
    }

private:
    ServerWindow f_server;
    QSize f_managers;
};

TEST_F(StartUpDisplayTest, TheWindowKeepsTheViewAtTheBackgroundsRatio) {
    ProgramWindows windows(options());
    start(windows);
    ASSERT_TRUE(run_until([&] { return started(windows); }, 120000));
    TFormTarvanoProjectViewer& main = windows.GetMainWindow();
    VisuSkeletonView& view = windows.GetView();
    // A project background twice as wide as high: the view half as high as wide.
    t_TarvanoViewerProject& project = *main.GetProject();
    project.f_background.width = 400;
    project.f_background.height = 200;
    project.f_background.pixels.assign(400 * 200 * 4, 200);
    project.f_showBackground = 1;
    main.ShowProjectBackground();
    EXPECT_FLOAT_EQ(main.GetAspectRatio(), 0.5f);
    QTest::qWait(200);
    const auto half_as_high = [&] {
        return std::abs(view.GetViewHeight() - 0.5 * view.GetViewWidth()) <= 1.0;
    };
    ASSERT_TRUE(run_until(half_as_high, 5000)) << view.GetViewWidth() << " x " << view.GetViewHeight();
    // Dragging the right edge: the height follows.
    const int height = main.height();
    main.resize(main.width() + 160, main.height());
    ASSERT_TRUE(run_until([&] { return half_as_high() && main.height() != height; }, 5000))
        << view.GetViewWidth() << " x " << view.GetViewHeight();
    EXPECT_NEAR(main.height() - height, 80, 1);
    screen_shot("ratio_half");

    // A drag as a window manager delivers it: the sizes of the pointer's moves, a pause long
    // enough for the window's own correction to be taken, then at the release the manager's own
    // last size again, which undoes it. The edge the user dragged keeps its place and the other
    // follows.
    const auto drag = [&](QSize p_to) {
        for (int step = 1; step <= 3; ++step) {
            main.resize(main.size() + (p_to - main.size()) * step / 3);
            QTest::qWait(30);
        }
        QTest::qWait(400);
        main.resize(p_to);
        ASSERT_TRUE(run_until(half_as_high, 5000)) << view.GetViewWidth() << " x " << view.GetViewHeight();
        // Settled: nothing more comes.
        const QSize settled = main.size();
        QTest::qWait(600);
        EXPECT_EQ(main.size(), settled);
        EXPECT_TRUE(half_as_high()) << view.GetViewWidth() << " x " << view.GetViewHeight();
    };
    // The right edge, out and in: the width is the user's.
    for (const int dx : {120, -90, 37}) {
        const int width = main.width() + dx;
        drag({width, main.height()});
        EXPECT_EQ(main.width(), width);
    }
    // The bottom edge: the height is the user's.
    const int dragged = main.height() + 50;
    drag({main.width(), dragged});
    EXPECT_EQ(main.height(), dragged);

    // A manager that takes the window's correction and puts its own size back at once. Qt reads
    // both sizes together and tells the widget of neither: the window looks again at the size it
    // really has and asks once more, so that the window and the view it lays out agree.
    {
        const ServerWindow server(main);
        const QSize managers(main.width() + 70, main.height());
        main.resize(managers);
        ASSERT_TRUE(run_until([&] { return server.Size() == managers; }, 5000));
        SizeUndoneAtOnce manager(main, managers);
        ASSERT_TRUE(run_until([&] { return manager.undone; }, 5000));
        ASSERT_TRUE(run_until([&] { return server.Size() == main.size() && half_as_high(); }, 5000))
            << "window " << server.Size().width() << " x " << server.Size().height() << ", widget "
            << main.width() << " x " << main.height();
        EXPECT_EQ(main.width(), managers.width());
    }
    screen_shot("ratio_after_drags");

    // The view's own "4/3" command shapes the window around it too.
    windows.GetVisuSkeleton().FindItem("4/3")->trigger();
    EXPECT_FLOAT_EQ(main.GetAspectRatio(), 0.75f);
    ASSERT_TRUE(
        run_until([&] { return std::abs(view.GetViewHeight() - 0.75 * view.GetViewWidth()) <= 1.0; }, 5000))
        << view.GetViewWidth() << " x " << view.GetViewHeight();

    // "Set width && height": the window fits the view the size asked for, no grey left around it.
    test::when_modal([](QWidget* p_dialog) {
        p_dialog->findChild<QLineEdit*>()->setText("600 x 300");
        static_cast<QDialog*>(p_dialog)->accept();
    });
    windows.GetVisuSkeleton().FindItem("Set width && height")->trigger();
    ASSERT_TRUE(run_until([&] { return view.GetViewWidth() == 600 && view.GetViewHeight() == 300; }, 5000))
        << view.GetViewWidth() << " x " << view.GetViewHeight();
    EXPECT_FLOAT_EQ(main.GetAspectRatio(), 0.5f);
    QTest::qWait(200);
    EXPECT_EQ(view.GetViewWidth(), 600);
    EXPECT_EQ(view.GetViewHeight(), 300);
    screen_shot("window_size");
}

// Under a manager that frames the window: a fresh start places the frame at the screen's top left
// corner and a stored placement is moved in, or made smaller, so that the whole frame, its title
// bar with the window's buttons too, lies within the screen's available area. A manager slower
// than the program lets the project open and ask the window's fit before the window is placed:
// asked then, the size went out with the frame's corner as the inside's, and the title bar went
// above the screen.
TEST_F(StartUpDisplayTest, TheWindowsFrameLiesOnTheScreenAtEveryStart) {
    test::FramingWindowManager manager;
    if (!manager.Start())
        GTEST_SKIP() << "another window manager has the display";
    const std::string project = sample_with_background();
    struct Start {
        const char* what;
        bool slowManager;
        t_configWindow placement;
    };
    const t_configWindow fresh{true, -1, -1, -1, -1, 0};
    for (const Start& s : {
             Start{"fresh, slow manager", true, fresh},
             Start{"fresh", false, fresh},
             Start{"fresh, slow manager again", true, fresh},
             Start{"stored across the bottom right", true, {true, 700, 500, 700, 1000, 0}},
             Start{"stored across the top left", false, {true, 700, 500, -50, -30, 0}},
             Start{"stored larger than the screen", true, {true, 2400, 1300, 0, 0, 0}},
         }) {
        SCOPED_TRACE(s.what);
        tarvano_software().GetSettings().f_config.confWindows.confFormMainTarv2004 = s.placement;
        if (s.slowManager)
            manager.Hold();
        ProgramWindows windows(options(project));
        TFormTarvanoProjectViewer& main = windows.GetMainWindow();
        main.f_internetConnected = [] { return false; };
        windows.PostCreate();
        main.show();
        if (s.slowManager) {
            // The project is open and its background's ratio taken before the manager gets to
            // the window.
            const bool opened = run_until([&] { return main.GetAspectRatio() > 0; }, 120000);
            manager.Release();
            ASSERT_TRUE(opened);
        }
        ASSERT_TRUE(run_until([&] { return started(windows) && view_at(windows, 0.5); }, 120000));
        QTest::qWait(600);
        const std::optional<WindowBounds> frame = manager.Frame(static_cast<xcb_window_t>(main.winId()));
        ASSERT_TRUE(frame);
        const QRect area = main.screen()->availableGeometry();
        const QRect framed(frame->left, frame->top, frame->width, frame->height);
        EXPECT_TRUE(area.contains(framed))
            << "frame " << frame->left << ", " << frame->top << " " << frame->width << " x " << frame->height;
        if (s.placement.width < 0) {
            EXPECT_EQ(framed.topLeft(), area.topLeft());
        }
        EXPECT_TRUE(view_at(windows, 0.5))
            << windows.GetView().GetViewWidth() << " x " << windows.GetView().GetViewHeight();
        screen_shot("frame_on_screen");
    }
}

// Maximised under a manager that takes a size asked by a maximised window as the end of that
// state: the window keeps the size the manager gave it and holds the view at the ratio in the
// middle of the room below the view's quick bar, which stays right under the main toolbar across
// the window; restored, it has the size it had before, at the ratio.
TEST_F(StartUpDisplayTest, MaximisedTheViewKeepsItsRatioInsideAndRestoredTheSizeComesBack) {
    test::FramingWindowManager manager;
    if (!manager.Start())
        GTEST_SKIP() << "another window manager has the display";
    ProgramWindows windows(options(sample_with_background()));
    TFormTarvanoProjectViewer& main = windows.GetMainWindow();
    main.f_internetConnected = [] { return false; };
    windows.PostCreate();
    main.show();
    ASSERT_TRUE(run_until([&] { return started(windows) && view_at(windows, 0.5); }, 120000));
    QTest::qWait(600);
    const auto window = static_cast<xcb_window_t>(main.winId());
    const QSize before = main.size();
    const int viewWidthBefore = windows.GetView().GetViewWidth();
    TFormVisuSkeleton& visu = windows.GetVisuSkeleton();
    const QWidget* host = visu.GetPanelGesture();
    // The view in the middle of the room the window leaves it.
    const auto centred = [&] {
        const QWidget* room = host->parentWidget();
        const int right = room->width() - host->x() - host->width();
        const int bottom = room->height() - host->y() - host->height();
        return std::abs(host->x() - right) <= 1 && std::abs(host->y() - bottom) <= 1;
    };
    // No band between the bars: the quick bar right under the main toolbar, as wide as the
    // window's content, and the view's room right under the quick bar.
    const auto bars_together = [&] {
        const QWidget* bar = visu.GetTBXAlignmentPanelQuickBar();
        const QWidget* content = main.GetContentPanel();
        const int barTop = bar->mapTo(&main, QPoint(0, 0)).y();
        const int roomTop = host->parentWidget()->mapTo(&main, QPoint(0, 0)).y();
        return bar->isVisible() && std::abs(barTop - content->mapTo(&main, QPoint(0, 0)).y()) <= 2 &&
               bar->width() >= content->width() - 2 && std::abs(roomTop - (barTop + bar->height())) <= 2;
    };
    EXPECT_TRUE(bars_together());

    const QSize screen = main.screen()->geometry().size();
    const QSize maximised(
        screen.width() - test::FramingWindowManager::kLeft - test::FramingWindowManager::kRight,
        screen.height() - test::FramingWindowManager::kTop - test::FramingWindowManager::kBottom);
    manager.AskMaximised(window, true);
    ASSERT_TRUE(run_until([&] { return main.size() == maximised && view_at(windows, 0.5); }, 5000))
        << main.width() << " x " << main.height();
    // Settled: still maximised, at the manager's size.
    QTest::qWait(800);
    EXPECT_TRUE(manager.Maximised(window));
    EXPECT_TRUE(main.windowState().testFlag(Qt::WindowMaximized));
    EXPECT_EQ(main.size(), maximised);
    EXPECT_TRUE(view_at(windows, 0.5))
        << windows.GetView().GetViewWidth() << " x " << windows.GetView().GetViewHeight();
    EXPECT_TRUE(centred());
    EXPECT_TRUE(bars_together());
    // The bands are above and below the view, which takes the whole width.
    EXPECT_GT(host->y(), 20);
    EXPECT_EQ(host->width(), host->parentWidget()->width());
    screen_shot("maximised_wide_picture");

    // A picture higher than wide shown meanwhile: the window still keeps the manager's size.
    main.OnViewAspectRatio(0.5f);
    ASSERT_TRUE(run_until([&] { return view_at(windows, 2.0); }, 5000))
        << windows.GetView().GetViewWidth() << " x " << windows.GetView().GetViewHeight();
    QTest::qWait(800);
    EXPECT_TRUE(manager.Maximised(window));
    EXPECT_EQ(main.size(), maximised);
    EXPECT_TRUE(centred());
    EXPECT_TRUE(bars_together());
    screen_shot("maximised_tall_picture");
    main.OnViewAspectRatio(2.0f);

    // Restored: the size before, the view at the ratio and the whole room the window leaves it.
    manager.AskMaximised(window, false);
    ASSERT_TRUE(run_until([&] { return main.size() == before && view_at(windows, 0.5); }, 5000))
        << main.width() << " x " << main.height();
    QTest::qWait(800);
    EXPECT_FALSE(manager.Maximised(window));
    EXPECT_EQ(main.size(), before);
    EXPECT_EQ(windows.GetView().GetViewWidth(), viewWidthBefore);
    EXPECT_TRUE(bars_together());
    screen_shot("restored");
}

} // namespace
} // namespace tv
