// A progress step's dialog on a real display under a window manager that frames the windows: run
// from inside a modal form, the dialog lies above the form and its Cancel, clicked through the
// window system, ends the step; begun while the splash shows, the dialog is on top and the splash
// has gone.
#include "framing_window_manager.h"
#include "program_display.h"

#include "foundation/ui/dialogs.h"
#include "platform/notifier.h"
#include "shell/splash.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <functional>

namespace tv {
namespace {

xcb_window_t x_window(const QWidget& p_widget) {
    return static_cast<xcb_window_t>(p_widget.winId());
}

// Reports the step's progress until p_done holds or p_milliseconds have passed; whether it holds.
bool step_until(const std::function<bool()>& p_done, int p_milliseconds) {
    QDeadlineTimer deadline(p_milliseconds);
    for (int step = 0; !p_done() && !deadline.hasExpired(); ++step) {
        report_progress("Applying the settings", step % 100);
        QThread::msleep(5);
    }
    return p_done();
}

using test::click_cancel;

// A window of the program under the framing manager, and the program's notifier.
class StepDialogDisplay : public testing::Test {
protected:
    void SetUp() override {
        if (!manager.Start())
            GTEST_SKIP() << "another window manager has the display";
        main.resize(640, 420);
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    }

    test::FramingWindowManager manager;
    QtNotifier notifier;
    const ScopedNotifier useNotifier{notifier};
    QWidget main;
};

TEST_F(StepDialogDisplay, AStepInsideAModalFormShowsItsDialogAboveTheFormAndItsCancelEndsTheStep) {
    QDialog form(&main);
    form.resize(320, 240);
    bool aboveTheForm = false;
    bool stayedAboveTheForm = false;
    bool cancelled = false;
    qint64 endedAfterTheClick = -1;
    // The form's command, as its Apply: a long step.
    QTimer::singleShot(0, &form, [&] {
        {
            const ScopedProgress step;
            report_progress("Applying the settings", 0);
            QProgressDialog* dialog = notifier.GetProgressDialog();
            ASSERT_NE(dialog, nullptr);
            // As after its delay.
            dialog->show();
            dialog->activateWindow();
            stayedAboveTheForm = dialog->windowHandle()->transientParent() == form.windowHandle();
            aboveTheForm = step_until(
                [&] {
                    return QApplication::activeWindow() == dialog &&
                           manager.StackedAbove(x_window(*dialog), x_window(form));
                },
                10000);
            // A click on the form, which the manager brings to the front: the dialog comes back.
            manager.Clicked(x_window(form));
            step_until([&] { return !manager.StackedAbove(x_window(*dialog), x_window(form)); }, 1000);
            aboveTheForm =
                aboveTheForm && step_until(
                                    [&] {
                                        return QApplication::activeWindow() == dialog &&
                                               manager.StackedAbove(x_window(*dialog), x_window(form));
                                    },
                                    10000);
            click_cancel(*dialog);
            QElapsedTimer sinceTheClick;
            sinceTheClick.start();
            QDeadlineTimer deadline(10000);
            for (int done = 0; !deadline.hasExpired(); ++done) {
                if (!report_progress("Applying the settings", done % 100)) {
                    cancelled = true;
                    break;
                }
                QThread::msleep(5);
            }
            endedAfterTheClick = sinceTheClick.elapsed();
        }
        form.accept();
    });
    QTimer::singleShot(60000, &form, [&form] { form.reject(); });
    EXPECT_EQ(form.exec(), QDialog::Accepted);
    EXPECT_TRUE(stayedAboveTheForm);
    EXPECT_TRUE(aboveTheForm);
    EXPECT_TRUE(cancelled);
    EXPECT_GE(endedAfterTheClick, 0);
    EXPECT_LT(endedAfterTheClick, 500);
    EXPECT_EQ(notifier.GetProgressDialog(), nullptr);
}

TEST_F(StepDialogDisplay, AStepBegunWhileTheSplashShowsHasItsDialogOnTop) {
    QPointer<TFormSplashTNViewer> splash = new TFormSplashTNViewer(&main);
    splash->GetCloseTimer().stop();
    splash->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(splash.data()));
    bool onTop = false;
    bool splashGone = false;
    {
        const ScopedProgress step;
        report_progress("Reading the sails", 0);
        QProgressDialog* dialog = notifier.GetProgressDialog();
        ASSERT_NE(dialog, nullptr);
        dialog->show();
        dialog->activateWindow();
        const TFormSplashTNViewer* const shown = splash.data();
        splashGone = shown == nullptr || !shown->isVisible();
        onTop = step_until([&] { return manager.OnTop(x_window(*dialog)); }, 10000);
        report_progress("Reading the sails", 100);
    }
    EXPECT_TRUE(splashGone);
    EXPECT_TRUE(onTop);
    QTest::qWait(50);
    EXPECT_TRUE(splash.isNull()) << "the splash freed itself";
}

} // namespace
} // namespace tv
