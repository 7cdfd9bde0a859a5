/*
 * Saves projects from the main window into a temporary folder and checks the outcome through the
 * modified flag, the settings and the files on disk. Callbacks set on the window answer the file
 * chooser and the close question, while message dialogs are recorded by the notifier and take
 * answers queued beforehand. The settings are global, so a test writes the fields it depends on
 * before it acts.
 */
#include "shell_fixtures.h"
#include "support/ui/when_modal.h"

#include "boat/project/viewer_project.h"
#include "settings/tarvano_software.h"
#include "shell/setup_window.h"

#include <QAction>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace tv::test {
namespace {

using SaveProjectTest = MainWindowTest;

TEST_F(SaveProjectTest, SavedProjectOpensAgainAndClearsModified) {
    auto window = make_window();
    ASSERT_EQ(window->LoadProjectFile(project_files().other, nullptr, true), 0);
    ConfigPathsGroup& paths = tarvano_software().GetSettings().f_config.Paths;
    // With no last saved file the chooser must be offered the folder of the opened project; a
    // leftover path would change the folder expected below.
    paths.LastSavedFile.clear();
    std::string offeredFolder;
    const std::string target = temp.file("saved"); // the extension is added
    window->f_saveFileChooser = [&](const std::string& p_title, const std::string& p_folder,
                                    const std::string& p_filter) {
        EXPECT_EQ(p_title, "Save project...");
        EXPECT_EQ(p_filter, "Tarvano project (*.XVK) (*.xvk)");
        offeredFolder = p_folder;
        return target;
    };
    window->SetModified(true);
    window->GetCommand("TBXItemSave")->trigger();
    EXPECT_FALSE(window->GetModified());
    EXPECT_EQ(offeredFolder, std::filesystem::path(project_files().other).parent_path().string());
    EXPECT_EQ(paths.LastSavedFile, target + ".xvk");

    // A second window reads the file back from disk, so the comment cannot come from the first
    // window's memory.
    auto reopened = make_window();
    ASSERT_EQ(reopened->LoadProjectFile(target + ".xvk", nullptr, true), 0);
    EXPECT_EQ(reopened->GetProject()->f_comment, "Another boat");

    // The next save starts in the folder of the last saved file.
    window->SaveProject();
    EXPECT_EQ(offeredFolder, temp.path());
}

TEST_F(SaveProjectTest, CancelOrAFailedWriteKeepsTheProjectModified) {
    auto window = make_window();
    ASSERT_EQ(window->LoadProjectFile(project_files().plain, nullptr, true), 0);
    window->SetModified(true);
    // An empty path is how the chooser reports a cancel. It must stay silent: the single dialog
    // counted below belongs to the failed write.
    window->f_saveFileChooser = [](const std::string&, const std::string&, const std::string&) {
        return std::string();
    };
    EXPECT_FALSE(window->SaveProject());
    EXPECT_TRUE(window->GetModified());
    window->f_saveFileChooser = [this](const std::string&, const std::string&, const std::string&) {
        return temp.file("missing/folder/p.xvk");
    };
    EXPECT_FALSE(window->SaveProject());
    EXPECT_TRUE(window->GetModified());
    ASSERT_EQ(notifier.dialogs.size(), 1u);
    // rfind with position 0 tests for a prefix; the text after it depends on the failure.
    EXPECT_EQ(notifier.dialogs[0].message.rfind("Error saving the project: ", 0), 0u)
        << notifier.dialogs[0].message;
}

TEST_F(SaveProjectTest, SaveAndCloseClosesAfterASave) {
    auto window = make_window();
    ASSERT_EQ(window->LoadProjectFile(project_files().plain, nullptr, true), 0);
    window->show();
    window->SetModified(true);
    window->f_closeQuestion = [](const std::string&, const std::string&) {
        CloseDialogAnswer answer;
        answer.answer = kCloseAnswerSave;
        return answer;
    };
    // This name already ends in .xvk, and the file is expected under exactly that name, with no
    // second extension.
    window->f_saveFileChooser = [this](const std::string&, const std::string&, const std::string&) {
        return temp.file("closing.xvk");
    };
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(std::filesystem::exists(temp.file("closing.xvk")));
}

TEST_F(SaveProjectTest, ServerUrlCheck) {
    auto window = make_window();
    TFormSetupTarvano setup;
    window->SetSetupWindow(&setup);
    std::string& url = tarvano_software().GetSettings().f_config.MorvelConnection.ServerURL;
    // The scheme is compared without regard to case, so upper-case HTTPS passes without a dialog.
    url = "HTTPS://x";
    EXPECT_TRUE(window->CheckServerUrl());
    EXPECT_TRUE(notifier.dialogs.empty());

    url = "ftp://x";
    // Declining gives two dialogs, the question and then the error. The answer is queued first
    // because the check asks while it runs.
    notifier.Answer(mrNo);
    EXPECT_FALSE(window->CheckServerUrl());
    ASSERT_EQ(notifier.dialogs.size(), 2u);
    EXPECT_EQ(notifier.dialogs[0].message,
              "Your server URL is not defined in the setup or is not valid.\rDo you want define it now?");
    EXPECT_EQ(notifier.dialogs[1].message, "Error: your server URL is not valid.");

    // Yes: the address is corrected on the settings window's connection page.
    notifier.Answer(mrYes);
    when_modal([&setup](QWidget*) {
        EXPECT_EQ(setup.GetActivePage(), kSetupPageConnection);
        setup.findChild<QLineEdit*>("EditServerURL")->setText("http://orders.example");
        setup.TBXItemOKClick();
    });
    EXPECT_TRUE(window->CheckServerUrl());
    EXPECT_EQ(url, "http://orders.example");
    // The window holds a plain pointer to the local setup, which is destroyed before the window,
    // so it is detached here.
    window->SetSetupWindow(nullptr);
}

} // namespace
} // namespace tv::test
