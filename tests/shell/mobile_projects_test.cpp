/*
 * Drives the mobile projects dialog against a local HTTP server and checks its lists, messages,
 * local files and project records. The fixture scripts the server's answers from its own fields,
 * so a test changes a field to make the next request slow, failing or different. Control runs from
 * a dialog call or a button click through an HTTP request to the scripted answer, and comes back
 * as widget text, files on disk or an exception. The test bodies block inside those calls, so
 * whatever has to happen meanwhile, such as a cancel, is armed beforehand. The last test adds a
 * separate top-level window to follow when a close requested during a download takes effect.
 */
#include "shell/mobile_projects_dialog.h"

#include "platform/notifier.h"
#include "shell/work_progress.h"
#include "support/local_http_server.h"
#include "support/recording_notifier.h"
#include "support/temp_dir.h"
#include "support/text_files.h"
#include "support/ui/when_modal.h"
#include "support/ui/window_system.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::LocalHttpServer;
using test::RecordedRequest;
using test::ScriptedAnswer;

// The local file of a medium of an answer; a missing answer or medium fails the test.
std::string medium_file_name(const t_AppProject& p_project, int32_t p_answer, int32_t p_medium) {
    // Both numbers are positions counted from 0, while file names and error messages count from 1:
    // answer 2, medium 11 is the file TempMedia_003_012.
    const t_AppReponse* answer = p_project.f_AppReponseList.GetReponse(p_answer);
    const t_AppMedia* medium = answer != nullptr ? answer->f_listeMedias.GetMedia(p_medium) : nullptr;
    // A missing answer leaves the medium null as well, so this one check covers both cases.
    if (medium == nullptr) {
        // ADD_FAILURE records the failure without leaving the function, so a value must still be
        // returned. The text below matches neither a path nor an empty name, so the caller's
        // comparison fails too.
        ADD_FAILURE() << "no medium " << p_medium << " in answer " << p_answer;
        return "(no medium)";
    }
    return medium->f_LocalFilename;
}

// One user record as JSON text. The date is a string of milliseconds since 1970: 1700000039600 is
// 22:13:59.6 UTC on 2023-11-14, and the tests expect 22:14 in the user list, so merely cutting off
// the seconds would show 22:13 and fail.
std::string mobile_fake_user(int p_id, const std::string& p_first, const std::string& p_role,
                             int p_projects) {
    return R"({"id": )" + std::to_string(p_id) + R"(, "firstname": ")" + p_first + R"(", "lastname": "Smith",
               "role": ")" +
           p_role + R"(", "nbProjects": )" + std::to_string(p_projects) +
           R"(, "lastProjectDate": "1700000039600"})";
}

// The third answer carries twelve media.
std::string mobile_fake_project() {
    // Builds the entries media/p1.JPG to media/p12.JPG, with a comma before each but the first.
    // The capital extension matters: the local files are expected to end in .jpg.
    std::string media;
    for (int i = 1; i <= 12; ++i)
        media += std::string(i > 1 ? "," : "") + R"({"id": )" + std::to_string(i) + R"(, "path": "media/p)" +
                 std::to_string(i) + R"(.JPG"})";
    // The js delimiter is needed because the text contains a parenthesis followed by a quote,
    // after "Luff (mm", which would end a plain raw string. The answers hold 1, 0 and 12 media,
    // hence the 13 that the tests count.
    return R"js({"id": 17, "name": "Full", "projectForms": [{"id": 1, "sailmakerForm": {"form": {"morvelData": "boat",
        "questions": [{"id": 5, "morvelData": "Luff (mm)"}]}}}],
        "responses": [{"id": 1, "medias": [{"id": 1, "path": "media/a.png"}]}, {"id": 2, "comments": "c"},
                      {"id": 3, "medias": [)js" +
           media + "]}]}";
}

// The service as the dialog sees it: a log-in ("admin" logs in as an administrator), the users
// (as many as the test sets), three projects per user and their media.
class MobileProjectsDialogTest : public test::TempDirTest {
protected:
    void SetUp() override {
        // The checks run in order and the first match answers, so the special cases stand before
        // the general ones. The fields are read at each request, which lets a test change them
        // between two calls.
        server.SetScript([this](const RecordedRequest& request) {
            // A body set by the test replaces the default log-in record below; without one the
            // request falls through to it.
            if (request.path == "/api/lmv-login" && !loginAnswer.body.empty())
                return loginAnswer;
            // Stands before the failing path, so with a delay set every medium comes late, the
            // failing one included.
            if (request.path.starts_with("/api/media/") && mediaDelayMs > 0)
                return ScriptedAnswer{200, "late", mediaDelayMs};
            // Must come before the general media answer further down, or the chosen path would
            // succeed like the others.
            if (request.path == failingMedia)
                return ScriptedAnswer{500, "down"};
            // The name is searched with its quotes, so only the exact JSON string "admin" gives
            // user 1 with the Admin role. A log-in as "admin2" or "ann" gives user 7.
            if (request.path == "/api/lmv-login")
                return ScriptedAnswer{200, request.body.find("\"admin\"") != std::string::npos
                                               ? mobile_fake_user(1, "Boss", "Admin", 0)
                                               : mobile_fake_user(7, "Ann", "user", 3)};
            // An exact match, so a path such as /api/users/3/projects goes on to the next check.
            if (request.path == "/api/users")
                return ScriptedAnswer{200, users};
            // The dates arrive as 1000, 3000, 2000, so a list that kept the order of arrival would
            // not pass for one sorted by date.
            if (request.path.starts_with("/api/users/"))
                return ScriptedAnswer{200, R"([{"id": 15, "name": "Old", "updatedDate": "1000"},
                                              {"id": 17, "name": "New", "updatedDate": "3000"},
                                              {"id": 16, "name": "Mid", "updatedDate": "2000"}])"};
            // Only project 17 has a record here; asking for 15 or 16 ends in the 404 below.
            if (request.path == "/api/projects/17")
                return ScriptedAnswer{200, mobile_fake_project(), projectDelayMs};
            // The body repeats the path, so a test can tell from a file's content which medium it
            // was fetched from.
            if (request.path.starts_with("/api/media/"))
                return ScriptedAnswer{200, "bytes of " + request.path};
            return ScriptedAnswer{404, "none"};
        });
        // The base address ends in "api" without a slash, which is why the tests append
        // "/media/..." to it.
        dialog = std::make_unique<TFormMorvelAppProjects>(nullptr, server.Url() + "api");
        dialog->GetExchange().SetDialogDelay(0);
        dialog->GetSslBox()->setChecked(false);
        dialog->f_completeDelayMs = 0;
    }

    std::vector<std::string> project_names() const {
        std::vector<std::string> names;
        for (int i = 0; i < dialog->GetProjectList()->topLevelItemCount(); ++i)
            names.push_back(dialog->GetProjectList()->topLevelItem(i)->text(0).toStdString());
        return names;
    }

    // Includes the prompt "Select a user..." at position 0, so the count is one more than the
    // number of users.
    std::vector<std::string> combo_texts() const {
        std::vector<std::string> texts;
        for (int i = 0; i < dialog->GetUserCombo()->count(); ++i)
            texts.push_back(dialog->GetUserCombo()->itemText(i).toStdString());
        return texts;
    }

    // Goes through the button, so the click's own handling of errors and cancellation is tested as
    // well. The button is found by its object name, which must stay "ButtonLogin": findChild gives
    // null for an unknown name.
    void ClickLogin() {
        dialog->GetUserEdit()->setText("ann");
        dialog->GetPasswordEdit()->setText("pw");
        dialog->findChild<QPushButton*>("ButtonLogin")->click();
    }

    // Members are destroyed in reverse order, so the dialog, declared last, goes before the
    // notifier and the server.
    LocalHttpServer server;
    // A single user by default, the case in which the administrator's list selects its user
    // without being asked.
    std::string users = "[" + mobile_fake_user(3, "Eve", "user", 1) + "]";
    // When set, the log-in's answer; when above 0, how late the media come.
    ScriptedAnswer loginAnswer{200, ""};
    int mediaDelayMs = 0;
    // How late the record of project 17 comes, in milliseconds.
    int projectDelayMs = 0;
    // The path of a medium the service fails to give.
    std::string failingMedia;
    test::RecordingNotifier notifier;
    std::unique_ptr<TFormMorvelAppProjects> dialog;
};

TEST_F(MobileProjectsDialogTest, AdministratorWithOneUserSeesItSelectedAndItsProjectsByDate) {
    dialog->ToggleLog();
    dialog->GetUserEdit()->setText("admin");
    dialog->GetPasswordEdit()->setText("Secr3t!");
    dialog->Login();

    EXPECT_TRUE(dialog->GetLoginPanel()->isHidden());
    EXPECT_EQ(dialog->GetWelcomeLabel()->text().toStdString(), "Welcome Boss Smith");
    EXPECT_EQ(dialog->GetProjectsCaption()->text().toStdString(), "Projects of:");
    EXPECT_EQ(combo_texts(), (std::vector<std::string>{"Select a user...",
                                                       "Eve Smith  [1 project, latest: 2023-11-14 22:14]"}));
    // Position 0 is the prompt, so 1 is the first and only user.
    EXPECT_EQ(dialog->GetUserCombo()->currentIndex(), 1);
    EXPECT_EQ(dialog->f_selectedUserId, 3);
    EXPECT_EQ(project_names(), (std::vector<std::string>{"New", "Mid", "Old"}));
    EXPECT_EQ(server.Requests().back().path, "/api/users/3/projects");

    // The log may show the shortened form of the password's digest, but neither the password nor
    // the full digest.
    const std::string log = dialog->GetLogMemo()->toPlainText().toStdString();
    EXPECT_EQ(log.find("Secr3t!"), std::string::npos);
    EXPECT_NE(log.find(mobile_digest_for_log(mobile_password_digest("Secr3t!"))), std::string::npos);
    EXPECT_EQ(log.find(mobile_password_digest("Secr3t!")), std::string::npos);
    EXPECT_NE(log.find("JSON Object: "), std::string::npos);

    dialog->Logout();
    EXPECT_FALSE(dialog->GetLoginPanel()->isHidden());
    EXPECT_EQ(dialog->GetProjectList()->topLevelItemCount(), 0);
    // The three requests are the log-in, the user list and the projects of user 3.
    EXPECT_EQ(server.Requests().size(), 3U); // logging out asks nothing
}

TEST_F(MobileProjectsDialogTest, StoredLogInListsTheSelectedUsersProjectsAndOkLoadsTheChosenOne) {
    users = "[" + mobile_fake_user(3, "Eve", "user", 1) + "," + mobile_fake_user(4, "Max", "user", 2) + "]";
    int32_t userId = 1;
    // User 4 is the second of the two users, so behind the prompt the combo box should stand at
    // position 2.
    int32_t selected = 4;
    std::string first = "Boss", last = "Smith", role = "ADMIN", login = "admin";
    bool onlyPictures = false;
    t_AppProject project;
    // Stands in for the modal loop: Execute calls it once the lists are filled and takes its
    // return value as the dialog's result. Accepted makes Execute load the chosen project.
    dialog->f_showModal = [&](TFormMorvelAppProjects& p_dialog) {
        EXPECT_EQ(combo_texts().size(), 3U);
        EXPECT_EQ(combo_texts()[2], "Max Smith  [2 projects, latest: 2023-11-14 22:14]");
        EXPECT_EQ(p_dialog.GetUserCombo()->currentIndex(), 2);
        EXPECT_TRUE(p_dialog.GetOnlyPicturesBox()->isHidden());
        // The first row is the newest project, number 17, the one whose record the server can
        // give.
        p_dialog.GetProjectList()->setCurrentItem(p_dialog.GetProjectList()->topLevelItem(0));
        // Changed while the dialog is open, so that the new name must come back through the login
        // argument.
        p_dialog.GetUserEdit()->setText("admin2");
        return static_cast<int>(QDialog::Accepted);
    };
    ASSERT_TRUE(dialog->Execute(userId, first, last, role, selected, project, login, false, onlyPictures));
    EXPECT_EQ(login, "admin2");
    EXPECT_EQ(selected, 4);
    EXPECT_EQ(project.f_projectId, 17);
    // "Full" is the name in the project's own record; the list calls the same project "New". This
    // shows that the record was fetched and not filled from the list.
    EXPECT_EQ(project.f_projectName, "Full");
    EXPECT_EQ(project.f_AppFormList.GetCount(), 1);
    EXPECT_EQ(dialog->GetMediaCount(project), 13);
    // The project's record is the last thing requested, so Execute leaves the media to a later
    // download.
    EXPECT_EQ(server.Requests().back().path, "/api/projects/17");
}

TEST_F(MobileProjectsDialogTest, UnreachableServerWithAStoredLogInStillOpensTheDialog) {
    // Stopped before Execute, so the stored log-in meets a server that no longer answers.
    server.Stop();
    int32_t userId = 7;
    int32_t selected = -1;
    std::string first = "Ann", last = "Smith", role = "user", login = "ann";
    bool onlyPictures = false;
    t_AppProject project;
    // The expectations in the callback count only if it runs, so the flag proves that the dialog
    // was opened at all.
    bool shown = false;
    dialog->f_showModal = [&](TFormMorvelAppProjects& p_dialog) {
        shown = true;
        EXPECT_FALSE(p_dialog.GetLoginPanel()->isHidden());
        EXPECT_FALSE(p_dialog.GetLoginError()->isHidden());
        EXPECT_FALSE(p_dialog.GetLoginError()->text().isEmpty());
        EXPECT_FALSE(p_dialog.GetLogMemo()->toPlainText().isEmpty());
        return static_cast<int>(QDialog::Rejected);
    };
    EXPECT_FALSE(dialog->Execute(userId, first, last, role, selected, project, login, true, onlyPictures));
    EXPECT_TRUE(shown);
    EXPECT_EQ(login, "ann");
    // The failure is told on the log-in panel alone, without a message dialog on top.
    EXPECT_TRUE(notifier.dialogs.empty());
}

TEST_F(MobileProjectsDialogTest, MediaAreDownloadedUnderTheirAnswerAndMediumNumbers) {
    namespace fs = std::filesystem;
    t_AppProject project;
    ASSERT_TRUE(mobile_read_project(mobile_fake_project(), project));
    const std::string tmp = temp.file("Morvel/tmp/");
    fs::create_directories(tmp + "17");
    // One file inside the project's folder and one beside it: a completed download clears the
    // first away and must not touch the second.
    test::write_text(tmp + "17/stale.jpg", "old");
    test::write_text(tmp + "other.jpg", "kept");

    dialog->DownloadAllReponseMedia(dialog->GetBaseAddress(), tmp, project);
    // Three-digit numbers of the answer and the medium, counted from 1, with the extension in
    // lower case.
    const std::string twelfth = tmp + "17/TempMedia_003_012.jpg";
    EXPECT_EQ(test::read_text(twelfth), "bytes of /api/media/p12.JPG");
    EXPECT_EQ(medium_file_name(project, 2, 11), twelfth);
    EXPECT_TRUE(fs::exists(tmp + "17/TempMedia_001_001.png"));
    EXPECT_FALSE(fs::exists(tmp + "17/stale.jpg"));
    EXPECT_EQ(dialog->f_FormWorkProgressStatus->textInfo(), "Download complete! (13 files)");

    // A project without an id goes into the folder itself, which is never emptied.
    project.f_projectId = -1;
    dialog->DownloadAllReponseMedia(dialog->GetBaseAddress(), tmp, project);
    EXPECT_TRUE(fs::exists(tmp + "TempMedia_003_012.jpg"));
    EXPECT_TRUE(fs::exists(tmp + "other.jpg"));
    // The download without an id leaves the folder of project 17 from the earlier run alone.
    EXPECT_TRUE(fs::exists(tmp + "17/TempMedia_003_012.jpg"));

    const std::string single = temp.file("one.png");
    // Fetches one address into the given file, with no project involved; the closing text
    // therefore carries no number of files.
    dialog->DownloadMedia(dialog->GetBaseAddress() + "/media/one.png", single, true);
    EXPECT_EQ(test::read_text(single), "bytes of /api/media/one.png");
    EXPECT_EQ(dialog->f_FormWorkProgressStatus->textInfo(), "Download complete!");
    EXPECT_TRUE(dialog->f_FormWorkProgressStatus->isHidden());
}

TEST_F(MobileProjectsDialogTest, AFailedDownloadLosesNoFileAndNamesTheMediumThatFailed) {
    namespace fs = std::filesystem;
    t_AppProject project;
    // These media have no ids, so the numbers in their file names can only come from their
    // positions.
    ASSERT_TRUE(mobile_read_project(R"({"id": 17, "responses": [{"id": 1, "medias": [{"path": "media/a.png"},
        {"path": "media/b.png"}, {"path": "media/c.png"}]}]})",
                                    project));
    const auto local_name = [&project](int p_medium) { return medium_file_name(project, 0, p_medium); };
    const std::string tmp = temp.file("Morvel/tmp/");
    const std::string folder = tmp + "17/";
    fs::create_directories(folder);
    // The first two media already have a file of their name, the third has none, and stale.jpg
    // belongs to no medium. Each is a different case for a download that stops at the second
    // medium.
    std::map<std::string, std::string> earlier = {{"TempMedia_001_001.png", "old first"},
                                                  {"TempMedia_001_002.png", "old second"},
                                                  {"stale.jpg", "old"}};
    for (const auto& [name, content] : earlier)
        test::write_text(folder + name, content);
    // Reads the map when called, so erasing an entry later also drops that file from the check.
    const auto expect_earlier_files = [&] {
        for (const auto& [name, content] : earlier)
            EXPECT_EQ(test::read_text(folder + name), content) << name;
    };
    failingMedia = "/api/media/b.png";
    // Returns the error's text, or "no failure", which matches none of the expected fragments. An
    // exception of another type passes through and fails the test.
    const auto failure_of_download = [&] {
        try {
            dialog->DownloadAllReponseMedia(dialog->GetBaseAddress(), tmp, project);
        } catch (const EMobileApiError& error) {
            return std::string(error.what());
        }
        return std::string("no failure");
    };
    std::string told = failure_of_download();
    EXPECT_THAT(told, testing::HasSubstr("medium 2 of answer 1 (\"media/b.png\")")) << told;
    EXPECT_THAT(told, testing::HasSubstr("HTTP status 500")) << told;
    expect_earlier_files();
    EXPECT_FALSE(fs::exists(folder + "TempMedia_001_003.png"));
    // No working folder may be left beside the project's folder after a failure.
    EXPECT_FALSE(fs::exists(tmp + "17.download"));
    // The first medium came, but a file has its name: the medium keeps none.
    EXPECT_EQ(local_name(0), "");
    EXPECT_TRUE(dialog->f_FormWorkProgressStatus->isHidden());

    // Where no file has its name, a medium fetched before the failure takes its place.
    fs::remove(folder + "TempMedia_001_001.png");
    earlier.erase("TempMedia_001_001.png");
    told = failure_of_download();
    EXPECT_THAT(told, testing::HasSubstr("medium 2 of answer 1 (\"media/b.png\")")) << told;
    expect_earlier_files();
    EXPECT_EQ(test::read_text(folder + "TempMedia_001_001.png"), "bytes of /api/media/a.png");
    EXPECT_EQ(local_name(0), folder + "TempMedia_001_001.png");
    // The second medium has no local name although a file called TempMedia_001_002.png is there:
    // that file is from earlier and not from this download.
    EXPECT_EQ(local_name(1), "");

    // One medium alone: the file it had stays when the download fails.
    const std::string single = folder + "TempMedia_001_002.png";
    EXPECT_THROW(dialog->DownloadMedia(dialog->GetBaseAddress() + "/media/b.png", single, true),
                 EMobileApiError);
    EXPECT_EQ(test::read_text(single), "old second");
    EXPECT_TRUE(dialog->f_FormWorkProgressStatus->isHidden());
}

// Every medium came, but one file cannot take its place: the folder keeps every file the new ones
// do not replace, and the failure names the medium.
TEST_F(MobileProjectsDialogTest, ADownloadWhoseFileCannotTakeItsPlaceLosesNoFile) {
    namespace fs = std::filesystem;
    t_AppProject project;
    ASSERT_TRUE(mobile_read_project(mobile_fake_project(), project));
    const auto local_name = [&project](int p_answer, int p_medium) {
        return medium_file_name(project, p_answer, p_medium);
    };
    const std::string tmp = temp.file("Morvel/tmp/");
    const std::string folder = tmp + "17/";
    // A folder takes the name of the twelfth file. With a file inside it, it can be neither
    // overwritten by a file nor removed as an empty folder.
    fs::create_directories(folder + "TempMedia_003_012.jpg");
    test::write_text(folder + "TempMedia_003_012.jpg/inside.txt", "in the way");
    test::write_text(folder + "stale.jpg", "old");
    test::write_text(folder + "TempMedia_001_001.png", "old first");

    try {
        dialog->DownloadAllReponseMedia(dialog->GetBaseAddress(), tmp, project);
        // Reached only if the download returned without throwing.
        ADD_FAILURE() << "no failure";
    } catch (const EMobileApiError& error) {
        EXPECT_THAT(error.what(), testing::HasSubstr("medium 12 of answer 3 (\"media/p12.JPG\")"));
    }
    EXPECT_EQ(test::read_text(folder + "stale.jpg"), "old");
    EXPECT_EQ(test::read_text(folder + "TempMedia_003_012.jpg/inside.txt"), "in the way");
    // The files that did take their places are the media's.
    EXPECT_EQ(test::read_text(folder + "TempMedia_001_001.png"), "bytes of /api/media/a.png");
    EXPECT_EQ(local_name(0, 0), folder + "TempMedia_001_001.png");
    EXPECT_EQ(test::read_text(folder + "TempMedia_003_011.jpg"), "bytes of /api/media/p11.JPG");
    // The blocked medium gets no local name, so nobody is sent to the folder that stands in its
    // way.
    EXPECT_EQ(local_name(2, 11), "");
    EXPECT_FALSE(fs::exists(tmp + "17.download"));
    EXPECT_TRUE(dialog->f_FormWorkProgressStatus->isHidden());

    // With the way clear, the folder holds the new files alone.
    fs::remove_all(folder + "TempMedia_003_012.jpg");
    dialog->DownloadAllReponseMedia(dialog->GetBaseAddress(), tmp, project);
    EXPECT_FALSE(fs::exists(folder + "stale.jpg"));
    EXPECT_EQ(test::read_text(folder + "TempMedia_003_012.jpg"), "bytes of /api/media/p12.JPG");
    EXPECT_EQ(local_name(2, 11), folder + "TempMedia_003_012.jpg");
    // Counts the entries of the folder: 1 file of the first answer and 12 of the third, with
    // nothing older left.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 13);
}

TEST_F(MobileProjectsDialogTest, LogInAnswersThatAreNoUserAreToldInTheDialog) {
    // Each body is paired with a fragment of the message it should cause: a record cut off inside
    // a string, arrays nested 300000 deep, and an HTML page in place of JSON.
    const std::vector<std::pair<std::string, std::string>> answers = {
        {R"({"id": 7, "firstname": "An)", "incomplete"},
        {std::string(300000, '[') + std::string(300000, ']'), "nests deeper"},
        {"<!DOCTYPE html><html><body>Down for maintenance</body></html>", "web page"},
    };
    for (const auto& [body, told] : answers) {
        SCOPED_TRACE(told);
        // Cleared in each round, so that the count of one below speaks for this answer alone.
        notifier.dialogs.clear();
        loginAnswer = ScriptedAnswer{200, body};
        ClickLogin();
        // -1 stands for no user logged in.
        EXPECT_EQ(dialog->f_User.f_UserId, -1);
        EXPECT_FALSE(dialog->GetLoginPanel()->isHidden());
        // ASSERT and not EXPECT, because the next line reads the first entry and must not run on
        // an empty list.
        ASSERT_EQ(notifier.dialogs.size(), 1u);
        EXPECT_NE(notifier.dialogs[0].message.find(told), std::string::npos) << notifier.dialogs[0].message;
        EXPECT_FALSE(dialog->GetLoginError()->isHidden());
        EXPECT_NE(dialog->GetLoginError()->text().toStdString().find(told), std::string::npos);
    }
    // A user record without an id is a refused log-in, told on the panel.
    notifier.dialogs.clear();
    loginAnswer = ScriptedAnswer{200, R"({"error": "wrong password"})"};
    ClickLogin();
    EXPECT_EQ(dialog->f_User.f_UserId, -1);
    EXPECT_TRUE(notifier.dialogs.empty());
    EXPECT_EQ(dialog->GetLoginError()->text().toStdString(), "The mobile service did not accept the log-in.");
}

TEST_F(MobileProjectsDialogTest, ACancelledRequestOrDownloadChangesNothing) {
    namespace fs = std::filesystem;
    // 600000 ms are ten minutes, so the test ends in reasonable time only if cancelling really
    // breaks off the wait.
    loginAnswer = ScriptedAnswer{200, mobile_fake_user(7, "Ann", "user", 3), 600000};
    // Armed before the click, since the click returns only when the exchange has ended.
    test::cancel_exchange_when_shown();
    ClickLogin();
    EXPECT_EQ(dialog->f_User.f_UserId, -1);
    EXPECT_TRUE(notifier.dialogs.empty());
    EXPECT_FALSE(dialog->GetExchange().IsRunning());

    // Media that never come: the download window's Cancel leaves the folder as it was.
    t_AppProject project;
    ASSERT_TRUE(mobile_read_project(mobile_fake_project(), project));
    const std::string tmp = temp.file("Morvel/tmp/");
    fs::create_directories(tmp + "17");
    test::write_text(tmp + "17/stale.jpg", "old");
    mediaDelayMs = 600000;
    TFormWorkProgressStatus& progress = *dialog->f_FormWorkProgressStatus;
    // Fires from the events that run while the download waits, so it must be set before the
    // blocking call. No medium can have arrived by then: 200 ms against ten minutes.
    QTimer::singleShot(200, [&progress] { progress.GetCancelButton()->click(); });
    // Here the cancellation reaches the caller as an exception, whereas the log-in button above
    // ends it quietly.
    EXPECT_THROW(dialog->DownloadAllReponseMedia(dialog->GetBaseAddress(), tmp, project), EExchangeCancelled);
    EXPECT_TRUE(fs::exists(tmp + "17/stale.jpg"));
    EXPECT_FALSE(fs::exists(tmp + "17/TempMedia_001_001.png"));
    EXPECT_FALSE(fs::exists(tmp + "17.download"));
    EXPECT_TRUE(medium_file_name(project, 0, 0).empty());
    EXPECT_TRUE(progress.isHidden());

    const std::string single = temp.file("one.png");
    test::write_text(single, "kept");
    QTimer::singleShot(200, [&progress] { progress.GetCancelButton()->click(); });
    EXPECT_THROW(dialog->DownloadMedia(dialog->GetBaseAddress() + "/media/one.png", single, true),
                 EExchangeCancelled);
    EXPECT_EQ(test::read_text(single), "kept");
    EXPECT_TRUE(notifier.dialogs.empty());

    // The chosen project that never comes: the record the caller holds stays as it was.
    projectDelayMs = 600000;
    // Drops the delayed answer, so that this log-in succeeds as user 7 and fills the project list.
    loginAnswer = ScriptedAnswer{200, ""};
    ClickLogin();
    ASSERT_EQ(dialog->GetProjectList()->topLevelItemCount(), 3);
    // The first row is project 17, the one whose record is now delayed.
    dialog->GetProjectList()->setCurrentItem(dialog->GetProjectList()->topLevelItem(0));
    test::cancel_exchange_when_shown();
    EXPECT_THROW(dialog->LoadSelectedProject(project), EExchangeCancelled);
    // The values are those read from the text earlier in this test; a record cleared before the
    // request would lose them.
    EXPECT_EQ(project.f_projectId, 17);
    EXPECT_EQ(project.f_AppReponseList.GetCount(), 3);
}

// The program's window, closed by the user while the download's exchange waits: the download's
// "Download complete!" shows a while (its own events run), and the window closes once, after
// the command that downloaded has returned to the event loop.
class ProgramWindow : public QWidget {
public:
    bool commandReturned = false;
    // One entry for each close event, telling whether the command had returned by then. A single
    // true is the wanted result; an early close would leave a false.
    std::vector<bool> closes;

protected:
    void closeEvent(QCloseEvent* p_event) override {
        closes.push_back(commandReturned);
        // The base class accepts the event, so the window really closes and isVisible turns false.
        QWidget::closeEvent(p_event);
    }
};

TEST_F(MobileProjectsDialogTest, AWindowClosedDuringTheDownloadClosesOnceTheCommandHasReturned) {
    t_AppProject project;
    ASSERT_TRUE(mobile_read_project(mobile_fake_project(), project));
    ProgramWindow window;
    window.resize(200, 100);
    window.show();
    // Long enough for the closing text to run events of its own, a moment at which a pending close
    // could slip through too early.
    dialog->f_completeDelayMs = 300;
    // Each medium takes 50 ms, so the close requested after 20 ms falls while the first one is
    // still awaited.
    mediaDelayMs = 50;
    bool openAfterTheDownload = false;
    QEventLoop program;
    // Started from the event loop, as a command of the program would be, so that there is a loop
    // to return to before the window closes.
    QTimer::singleShot(0, [&] {
        // ask_close is expected to give false: the window does not close at the moment it is
        // asked.
        QTimer::singleShot(20, [&] { EXPECT_FALSE(test::ask_close(window)); });
        dialog->DownloadAllReponseMedia(dialog->GetBaseAddress(), temp.file("Morvel/tmp/"), project);
        // Taken directly after the download and before the command goes on: the window must still
        // be open, with no close event so far.
        openAfterTheDownload = window.isVisible() && window.closes.empty();
        // The command goes on with events of its own.
        dialog->f_FormWorkProgressStatus->setPositionTextAndUpdate(0, "More");
        window.commandReturned = true;
    });
    // Ends the loop after 20 s if the window never closes, so that a failure shows in the checks
    // below and does not hang the run.
    QDeadlineTimer deadline(20000);
    QTimer watch;
    // Looks every 20 ms and leaves the loop only when the command has returned and the window is
    // gone, since either alone would end the test too soon.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if ((window.commandReturned && !window.isVisible()) || deadline.hasExpired())
            program.quit();
    });
    watch.start(20);
    program.exec();
    EXPECT_TRUE(openAfterTheDownload);
    EXPECT_EQ(window.closes, std::vector<bool>{true});
    EXPECT_FALSE(window.isVisible());
    // The text set after the download is still there, so the command could go on using the
    // progress window while the close was pending.
    EXPECT_EQ(dialog->f_FormWorkProgressStatus->textInfo(), "More");
}

} // namespace
} // namespace tv
