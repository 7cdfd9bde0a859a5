// The program started on a display for its tests: the program's notifier with its progress
// dialog, which records the steps it shows and fails the test on a message or a question, the
// windows made and started as the program makes them on a project, and pictures of the screen.
#pragma once

#include "display_start.h"

#include "foundation/ui/dialogs.h"
#include "platform/folders.h"
#include "platform/notifier.h"
#include "shell/main_window.h"
#include "shell/program_windows.h"
#include "support/source_paths.h"
#include "support/temp_dir.h"
#include "view/window3d/form_visu_skeleton.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPixmap>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QString>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace tv::test {

// The program's notifier (its progress dialog, and the event gate of its progress steps); a
// message to the user fails the test instead of waiting for an answer.
class DisplayNotifier : public QtNotifier {
public:
    void ShowMessage(const std::string& p_text) override {
        ADD_FAILURE() << "unexpected message: " << p_text;
    }
    TModalResult MessageDlg(const std::string& p_message, TMsgDlgType, const TMsgDlgButtons&,
                            TMsgDlgBtn p_default) override {
        ADD_FAILURE() << "unexpected question: " << p_message;
        return modal_result_of(p_default);
    }
    TModalResult MessageDlgCaptions(const std::string& p_message, TMsgDlgType, const TMsgDlgButtons&,
                                    const std::vector<std::string>&, TMsgDlgBtn p_default) override {
        ADD_FAILURE() << "unexpected question: " << p_message;
        return modal_result_of(p_default);
    }
    void Notice(const std::string& p_text) override {
        if (!noticesExpected)
            ADD_FAILURE() << "unexpected notice: " << p_text;
        notices.push_back(p_text);
    }
    bool Progress(const std::string& p_text, int p_percent) override {
        if (!inStep)
            steps.emplace_back();
        inStep = true;
        steps.back().push_back(p_percent);
        labels.insert(p_text);
        reports.push_back(p_text);
        return QtNotifier::Progress(p_text, p_percent);
    }
    void ProgressEnd() override {
        inStep = false;
        ended.start();
        QtNotifier::ProgressEnd();
    }

    bool noticesExpected = false;
    std::vector<std::string> notices;
    // The values each step's bar was given, the labels shown, every label in the order given, and
    // the time since the last step ended.
    std::vector<std::vector<int>> steps;
    bool inStep = false;
    std::set<std::string> labels;
    std::vector<std::string> reports;
    QElapsedTimer ended;

    // The reports from the p_from-th on whose label begins with p_prefix.
    int64_t ReportsOf(const std::string& p_prefix, size_t p_from = 0) const {
        return std::count_if(reports.begin() + static_cast<std::ptrdiff_t>(std::min(p_from, reports.size())),
                             reports.end(),
                             [&](const std::string& p_text) { return p_text.starts_with(p_prefix); });
    }
};

// Runs the event loop until p_done holds or p_milliseconds have passed; whether it holds.
inline bool run_until(const std::function<bool()>& p_done, int p_milliseconds) {
    QDeadlineTimer deadline(p_milliseconds);
    while (!p_done() && !deadline.hasExpired())
        QTest::qWait(20);
    return p_done();
}

// The screen as it is, into $TV_TEST_OUTPUT/<p_name>.png when TV_DISPLAY_SHOTS is set.
inline void screen_shot(const char* p_name) {
    const char* wanted = std::getenv("TV_DISPLAY_SHOTS");
    const char* output = std::getenv("TV_TEST_OUTPUT");
    if (wanted == nullptr || output == nullptr)
        return;
    QTest::qWait(300);
    const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
    screen.save(QString::fromStdString(std::string(output) + "/" + p_name + ".png"));
}

// A click on the dialog's Cancel as the window system brings it: a window the platform blocks
// (under a modal form it does not belong to) never gets it.
inline void click_cancel(QProgressDialog& p_dialog) {
    auto* cancel = p_dialog.findChild<QPushButton*>();
    ASSERT_NE(cancel, nullptr);
    QTest::mouseClick(p_dialog.windowHandle(), Qt::LeftButton, {},
                      cancel->mapTo(&p_dialog, cancel->rect().center()));
}

// The user's folders and the program's settings of its own (under the registry root p_registryRoot)
// for each test, and the program's notifier installed.
class ProgramDisplayTest : public testing::Test {
protected:
    explicit ProgramDisplayTest(const char* p_registryRoot) : f_registryRoot(p_registryRoot) {}

    void SetUp() override { prepare_display_start(temp, f_registryRoot); }
    void TearDown() override { clear_folder_overrides(); }

    MainWindowOptions options(const std::string& p_project = TV_SHELL_SAMPLE) const {
        MainWindowOptions result;
        result.parameters = {p_project};
        result.programFolder = temp.path();
        result.runProgram = [](const std::string&, const std::vector<std::string>&) { return true; };
        return result;
    }

    // The windows made as the program makes them, kept off the network, post-created and shown.
    static void start(ProgramWindows& p_windows) {
        p_windows.GetMainWindow().f_internetConnected = [] { return false; };
        p_windows.PostCreate();
        p_windows.GetMainWindow().resize(856, 537);
        p_windows.GetMainWindow().show();
    }

    // The start is over: the project shown with its sail, the splash gone, no build running.
    static bool started(ProgramWindows& p_windows) {
        TFormTarvanoProjectViewer& main = p_windows.GetMainWindow();
        return main.GetProject() != nullptr && main.GetCurrentSail() != nullptr &&
               main.GetSplash() == nullptr && !p_windows.GetVisuSkeleton().GetScene().IsBuilding() &&
               progress_depth() == 0;
    }

    TempDir temp;
    DisplayNotifier notifier;
    ScopedNotifier useNotifier{notifier};

private:
    const char* f_registryRoot;
};

} // namespace tv::test
