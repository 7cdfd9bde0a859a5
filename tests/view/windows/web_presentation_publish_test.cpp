// Publishing a web presentation: the list of a configuration's files, the remote folder names,
// and "Save && Publish" against a scripted web server on the loopback.
#include "view/windows/web_presentation_publish.h"

#include "platform/jpeg_codec.h"
#include "settings/tarvano_software.h"
#include "support/local_http_server.h"
#include "support/recording_notifier.h"
#include "support/temp_dir.h"
#include "support/text_files.h"
#include "support/ui/when_modal.h"
#include "view/windows/form_web_presentation.h"

#include <QApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tv {
namespace {

namespace fs = std::filesystem;
using test::LocalHttpServer;
using test::RecordedRequest;
using test::ScriptedAnswer;

// A real JPEG of one even colour. The same input gives the same bytes each time, so an upload can
// be compared with a fresh call.
std::string small_jpeg() {
    RgbaPicture picture;
    picture.width = 8;
    picture.height = 6;
    // Four bytes for each pixel, so 8 x 6 x 4 = 192 bytes.
    picture.pixels.assign(8 * 6 * 4, 120);
    const std::vector<uint8_t> jpeg = encode_jpeg(picture, 50);
    // Copied by range because JPEG data can hold zero bytes, which would cut a C string short.
    return {jpeg.begin(), jpeg.end()};
}

TEST(PublishFileList, FilesOfAFolderComeBeforeItsSubFoldersAndLinksAreNotFollowed) {
    test::TempDir temp;
    test::write_text(temp.file("site/Upwind/config.jpg"), "j");
    test::write_text(temp.file("site/Upwind/config.htm"), "h");
    test::write_text(temp.file("site/Upwind/images/config_001.jpg"), "1");
    test::write_text(temp.file("outside/secret.txt"), "s");
    // One link to a folder and one to a file, both leading out of the site: following either would
    // publish files the user never put there.
    fs::create_directory_symlink(temp.file("outside"), temp.file("site/Upwind/images/linked"));
    fs::create_symlink(temp.file("outside/secret.txt"), temp.file("site/Upwind/secret.txt"));

    // Both lists start with one entry to show that the call appends. They stay in step: files[i]
    // goes into subFolders[i].
    std::vector<std::string> files = {"index"};
    std::vector<std::string> subFolders = {""};
    // The first folder is the root from which the sub-folder names are counted, the second is
    // where the walk starts, hence "Upwind" and not an empty name.
    ListFilesRecursive(temp.file("site"), temp.file("site/Upwind"), files, subFolders);
    // Names are in order within a folder: config.htm comes before config.jpg, although it was
    // written second.
    EXPECT_EQ(files, (std::vector<std::string>{"index", temp.file("site/Upwind/config.htm"),
                                               temp.file("site/Upwind/config.jpg"),
                                               temp.file("site/Upwind/images/config_001.jpg")}));
    EXPECT_EQ(subFolders, (std::vector<std::string>{"", "Upwind", "Upwind", "Upwind/images"}));
}

TEST(PublishFileList, RemoteFolderNamesAndTheirForm) {
    // The name begins with the number in four upper-case hexadecimal digits, so 0xAB gives 00AB,
    // followed by an underscore and a part that differs from call to call.
    const std::string name = make_remote_folder_name(0xAB);
    EXPECT_EQ(name.substr(0, 5), "00AB_");
    EXPECT_TRUE(is_remote_folder_name(name)) << name;
    EXPECT_NE(make_remote_folder_name(0xAB), name);
    // A number with more than four hexadecimal digits must still give a name of the accepted form.
    EXPECT_TRUE(is_remote_folder_name(make_remote_folder_name(0xFEDCBA9876543210)));
    // Each breaks the form in its own way: empty, a path upwards, too short, lower-case digits,
    // three digits, a slash or dots in the last part, and a slash in place of the underscore.
    for (const char* bad : {"", "../x", "00AB_abc", "00ab_abcdefghijkl", "0AB_abcdefghijkl",
                            "00AB_abcdefghijk/", "00AB_abcdefghij..", "00AB/abcdefghijkl"})
        EXPECT_FALSE(is_remote_folder_name(bad)) << bad;
    // Backslashes become slashes and the one at the end goes. An empty part on either side leaves
    // no stray slash.
    EXPECT_EQ(upload_sub_folder("AB12_x", "Upwind\\images\\"), "AB12_x/Upwind/images");
    EXPECT_EQ(upload_sub_folder("AB12_x/", ""), "AB12_x");
    EXPECT_EQ(upload_sub_folder("", "Upwind"), "Upwind");
}

// A presentation "Demo" with a logo and one configuration "Upwind" holding a page, a picture and
// one picture of a series; the maker's site is the local server over plain http.
class PublishWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // The configuration is shared by the whole program, so it is copied before the reset and
        // put back in TearDown.
        f_saved = config();
        tarvano_software().ResetSettings("Software\\TarvanoViewerTests\\");
        config().Param3DScreenShotOptions.WebSite = f_server.Site();
        config().Param3DScreenShotOptions.WebSiteUseSSL = false;
        // Its last four digits, 00C3, are what new remote folder names must begin with.
        config().Misc.InstallationNumber = "00000000000000C3";
        // Only pictures and the description are written here. The pages Demo.htm and config.htm,
        // which turn up among the uploads, come from the code under test.
        test::write_text(f_temp.file("logo.jpg"), small_jpeg());
        test::write_text(f_temp.file("site/Upwind/config.jpg"), small_jpeg());
        test::write_text(f_temp.file("site/Upwind/images/config_001.jpg"), small_jpeg());
        t_webPresentation presentation;
        presentation.f_projectName = "Demo boat";
        presentation.f_projectLogoFilename = f_temp.file("logo.jpg");
        presentation.AddConfiguration("Upwind", config_file_name("Upwind"), config_file_name_web("Upwind"),
                                      "", "notes", 8, 6, 1, true, 0, 2000);
        WriteDescription(presentation);
        // Made after the settings are in place, and loaded only after the description has been
        // written beside the page.
        f_window = std::make_unique<TFormWebPresentation>();
        // Short limits, so that a server that does not answer makes a test fail instead of holding
        // it up.
        f_window->f_folderRequestOptions.timeout_ms = 5000;
        f_window->f_uploadOptions.timeout_ms = 5000;
        f_window->LoadPresentation(f_temp.file("site/Demo.htm"));
    }
    void TearDown() override { config() = f_saved; }
    static t_configRecord& config() { return tarvano_software().GetSettings().f_config; }

    void WriteDescription(const t_webPresentation& p_presentation) {
        write_wcfg(p_presentation, f_temp.file("site/Demo.wcfg"));
    }
    // A presentation published before into p_folder (never published when empty).
    void PublishedBefore(const std::string& p_folder) {
        // Changes the description on disk and loads it again, so the window and the file agree
        // before the test begins.
        t_webPresentation presentation = read_wcfg(f_temp.file("site/Demo.wcfg"));
        presentation.f_remoteRootFolder = p_folder;
        // The earlier address names another host, so a test can tell an address that was kept from
        // one built for the local server.
        presentation.f_urlPublish =
            p_folder.empty() ? std::string() : "http://earlier.example.org/upload/" + p_folder + "/Demo.htm";
        WriteDescription(presentation);
        f_window->LoadPresentation(f_temp.file("site/Demo.htm"));
    }
    // Picks out the requests for one script, in the order they arrived.
    std::vector<RecordedRequest> Requests(const std::string& p_path) const {
        std::vector<RecordedRequest> found;
        for (const RecordedRequest& request : f_server.Requests())
            if (request.path == p_path)
                found.push_back(request);
        return found;
    }
    void ExpectWindowRestored() const {
        // isHidden reads the widget's own flag. isVisible would be false for all of these, because
        // most tests never show the window.
        EXPECT_TRUE(f_window->GetProgressBarPublish()->isHidden());
        EXPECT_FALSE(f_window->GetEditWebLink()->isHidden());
        EXPECT_FALSE(f_window->GetBitBtnCopyLink()->isHidden());
        EXPECT_FALSE(f_window->GetBitBtnGoToUrl()->isHidden());
        // As many ends as begins: no path through the publication may leave the busy state on.
        EXPECT_EQ(f_notifier.busy_begins, f_notifier.busy_ends);
    }

    test::TempDir f_temp;
    LocalHttpServer f_server;
    test::RecordingNotifier f_notifier;
    // Declared after the folder, the server and the notifier, so it is destroyed before them.
    std::unique_ptr<TFormWebPresentation> f_window;

private:
    t_configRecord f_saved;
};

TEST_F(PublishWindow, ANewPresentationGetsAFolderAndEveryFileInOrder) {
    // Returns only when the publication is over, so everything below can be checked at once.
    f_window->ButtonPublishClick();

    const auto folders = Requests("/CreateRF.php");
    ASSERT_EQ(folders.size(), 1U);
    const std::string folder = folders[0].Field("uploadsubfolder").content;
    EXPECT_EQ(folder.substr(0, 5), "00C3_");
    EXPECT_TRUE(is_remote_folder_name(folder)) << folder;

    const auto uploads = Requests("/uploadFormTN.php");
    std::vector<std::pair<std::string, std::string>> sent;
    // Each file comes in a request of its own, with the target folder in a second field.
    for (const RecordedRequest& request : uploads) {
        sent.emplace_back(request.Field("upload").file_name, request.Field("uploadsubfolder").content);
        EXPECT_EQ(request.Field("upload").content_type, "multipart/form-data");
    }
    // The page goes first, then the description and the logo, then the configuration's files, with
    // those of its images folder last.
    EXPECT_EQ(sent, (std::vector<std::pair<std::string, std::string>>{
                        {"Demo.htm", folder},
                        {"Demo.wcfg", folder},
                        {"logo.jpg", folder},
                        {"config.htm", folder + "/Upwind"},
                        {"config.jpg", folder + "/Upwind"},
                        {"config_001.jpg", folder + "/Upwind/images"}}));
    ASSERT_FALSE(uploads.empty());
    // The logo arrives byte for byte.
    EXPECT_EQ(uploads[2].Field("upload").content, small_jpeg());
    // The description file names the logo by its copy beside the page, not by a folder of this
    // machine; the one on disk keeps the logo it was given.
    const std::string sentDescription = uploads[1].Field("upload").content;
    EXPECT_NE(sentDescription.find("Val=\"logo.jpg\""), std::string::npos) << sentDescription;
    EXPECT_EQ(sentDescription.find(f_temp.path()), std::string::npos);
    EXPECT_EQ(read_wcfg(f_temp.file("site/Demo.wcfg")).f_projectLogoFilename, f_temp.file("logo.jpg"));
    for (const RecordedRequest& request : f_server.Requests()) {
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.Header("Accept"), "text/html, */*");
        EXPECT_EQ(request.Header("User-Agent"), "Mozilla/3.0 (compatible; Indy Library)");
    }

    const std::string address = f_server.Url() + "upload/" + folder + "/Demo.htm";
    // The new address and folder are kept in three places that must agree: the presentation in
    // memory, the link shown in the window and the description on disk.
    EXPECT_EQ(f_window->GetPresentation().f_urlPublish, address);
    EXPECT_EQ(f_window->GetPresentation().f_remoteRootFolder, folder);
    EXPECT_EQ(f_window->GetEditWebLink()->text().toStdString(), address);
    const t_webPresentation stored = read_wcfg(f_temp.file("site/Demo.wcfg"));
    EXPECT_EQ(stored.f_urlPublish, address);
    EXPECT_EQ(stored.f_remoteRootFolder, folder);
    EXPECT_EQ(f_notifier.messages,
              (std::vector<std::string>{"Warning: the publish process can take more than one minute!",
                                        "Presentation published!"}));
    EXPECT_EQ(f_notifier.busy_begins, 1);
    ExpectWindowRestored();
}

TEST_F(PublishWindow, TheFolderRequestIsAskedAgainOnlyWhileTheAnswerIsError) {
    // One text serves all the failures below, whether the server keeps saying "error", says
    // something else or answers with status 500.
    const std::string connection = "Error: Impossible to connect to " + f_server.Site() + " server!";
    struct FolderAnswersCase {
        std::vector<ScriptedAnswer> answers; // the last one repeats
        size_t requests;
        bool published;
    };
    // Two errors and then OK take three requests, and the OK counts despite its capitals and the
    // space around it. An answer that stays "error" is given up after ten. "busy" is not asked
    // again, and status 500 fails even though its text is "ok".
    const std::vector<FolderAnswersCase> cases = {
        {{{200, "error"}, {200, "error"}, {200, " OK \r\n"}}, 3, true},
        {{{200, "error"}}, 10, false},
        {{{200, "busy"}}, 1, false},
        {{{500, "ok"}}, 1, false},
    };
    for (const FolderAnswersCase& c : cases) {
        // Each case starts as never published. After the first one succeeds, the next would
        // otherwise ask whether to overwrite it.
        PublishedBefore("");
        // The counter is shared because the server keeps the script beyond this statement, and a
        // lambda's own copy could not be changed.
        auto answered = std::make_shared<size_t>(0);
        f_server.SetScript([c, answered](const RecordedRequest& request) {
            if (request.path != "/CreateRF.php")
                return ScriptedAnswer{};
            // The index stops at the last answer: with a single one it stays 0, so "error" is
            // repeated for all ten requests.
            const size_t index = std::min((*answered)++, c.answers.size() - 1);
            return c.answers[index];
        });
        // The server's record grows over all the cases, so each counts only from here.
        const size_t before = f_server.Requests().size();
        f_notifier.messages.clear();
        f_window->ButtonPublishClick();

        const auto all = f_server.Requests();
        std::set<std::string> names;
        size_t folderRequests = 0, uploads = 0;
        for (size_t i = before; i < all.size(); ++i) {
            if (all[i].path == "/CreateRF.php") {
                ++folderRequests;
                names.insert(all[i].Field("uploadsubfolder").content);
            } else {
                ++uploads;
            }
        }
        EXPECT_EQ(folderRequests, c.requests);
        EXPECT_EQ(names.size(), c.requests) << "each request names a new folder";
        EXPECT_EQ(uploads > 0, c.published);
        EXPECT_EQ(f_window->GetPresentation().f_urlPublish.empty(), !c.published);
        // The failure is the only message. The warning about the duration is therefore told only
        // once the server has accepted a folder.
        if (!c.published) {
            EXPECT_EQ(f_notifier.messages, std::vector<std::string>{connection});
        }
        ExpectWindowRestored();
    }
}

TEST_F(PublishWindow, ARefusedFileEndsThePublicationAndChangesNothing) {
    PublishedBefore("00C3_abcdefghijkl");
    f_notifier.Answer(mrNo); // "Publish to new presentation"
    // The description is the second file, so the page has already been sent when the refusal
    // comes.
    f_server.SetScript([](const RecordedRequest& request) {
        if (request.Field("upload").file_name == "Demo.wcfg")
            return ScriptedAnswer{500, "failed"};
        return ScriptedAnswer{};
    });
    f_window->ButtonPublishClick();

    ASSERT_EQ(f_notifier.dialogs.size(), 1U);
    EXPECT_EQ(f_notifier.dialogs[0].message,
              "Do you want to overwrite the last published presentation or publish to a new one?");
    // The new folder was accepted before the files, yet the presentation must not take its name
    // until all of them have arrived.
    EXPECT_EQ(Requests("/CreateRF.php").size(), 1U);
    EXPECT_EQ(Requests("/uploadFormTN.php").size(), 2U) << "nothing goes after the refused file";
    ASSERT_FALSE(f_notifier.messages.empty());
    // The message names the file without its local folder.
    EXPECT_EQ(f_notifier.messages.back(), "Error while publishing Demo.wcfg: HTTP 500");
    // The earlier folder and address still hold, in memory and on disk, so the link the user gave
    // out stays valid.
    EXPECT_EQ(f_window->GetPresentation().f_remoteRootFolder, "00C3_abcdefghijkl");
    EXPECT_EQ(f_window->GetPresentation().f_urlPublish,
              "http://earlier.example.org/upload/00C3_abcdefghijkl/Demo.htm");
    EXPECT_EQ(read_wcfg(f_temp.file("site/Demo.wcfg")).f_remoteRootFolder, "00C3_abcdefghijkl");
    ExpectWindowRestored();
}

TEST_F(PublishWindow, OverwritingSendsToTheKnownFolderWithoutAskingTheServerForOne) {
    PublishedBefore("00C3_abcdefghijkl");
    f_notifier.Answer(mrYes); // "Overwrite"
    f_window->ButtonPublishClick();
    EXPECT_TRUE(Requests("/CreateRF.php").empty());
    const auto uploads = Requests("/uploadFormTN.php");
    // The same six files as for a first publication: overwriting sends everything again.
    ASSERT_EQ(uploads.size(), 6U);
    EXPECT_EQ(uploads[0].Field("uploadsubfolder").content, "00C3_abcdefghijkl");
    // Built from the site set now, not from the earlier address, so the host changes while the
    // folder stays.
    EXPECT_EQ(f_window->GetPresentation().f_urlPublish, f_server.Url() + "upload/00C3_abcdefghijkl/Demo.htm");

    // Closing the question stops before anything is sent.
    const size_t before = f_server.Requests().size();
    f_notifier.Answer(mrCancel);
    f_window->ButtonPublishClick();
    EXPECT_EQ(f_server.Requests().size(), before);
}

TEST_F(PublishWindow, AnEditedNameOrAStrangeStoredFolderGetsANewFolderWithoutAQuestion) {
    PublishedBefore("00C3_abcdefghijkl");
    // A changed name makes it another presentation, so it must not land in the folder of the old
    // one.
    f_window->GetEditProjectName()->setText("Renamed boat");
    f_window->ButtonPublishClick();
    EXPECT_TRUE(f_notifier.dialogs.empty());
    ASSERT_EQ(Requests("/CreateRF.php").size(), 1U);
    EXPECT_NE(f_window->GetPresentation().f_remoteRootFolder, "00C3_abcdefghijkl");

    // Such a name could lead out of the upload folder on the server. It fails the form test, so it
    // is neither offered for overwriting nor sent.
    PublishedBefore("../x");
    f_window->ButtonPublishClick();
    EXPECT_TRUE(f_notifier.dialogs.empty());
    // Two in all: one from the renamed presentation above and one from this publication.
    EXPECT_EQ(Requests("/CreateRF.php").size(), 2U);
    for (const RecordedRequest& request : f_server.Requests())
        EXPECT_EQ(request.Field("uploadsubfolder").content.find(".."), std::string::npos);
}

TEST_F(PublishWindow, ACancelledPublicationChangesNothingAndTellsNothing) {
    PublishedBefore("00C3_abcdefghijkl");
    f_notifier.Answer(mrYes); // "Overwrite"
    f_server.SetScript([](const RecordedRequest& request) {
        // The logo never gets its answer.
        return ScriptedAnswer{200, "", request.Field("upload").file_name == "logo.jpg" ? 600000 : 0};
    });
    // Shows the cancel dialog at once, since the helper below can cancel only when the dialog is
    // there.
    f_window->GetExchange().SetDialogDelay(0);
    // Cancelled while the logo waits, however long the files before it took.
    test::cancel_exchange_when_shown([this] { return Requests("/uploadFormTN.php").size() == 3; });
    // The cancelling is arranged beforehand because this call does not return until the
    // publication has ended.
    f_window->ButtonPublishClick();
    EXPECT_FALSE(f_window->GetExchange().IsRunning());
    // The page, the description and the logo, which was already under way.
    EXPECT_EQ(Requests("/uploadFormTN.php").size(), 3U) << "nothing goes after the cancel";
    // Only the warning from the start: neither an error nor a success is told, since the user
    // knows of the cancel.
    EXPECT_EQ(f_notifier.messages,
              std::vector<std::string>{"Warning: the publish process can take more than one minute!"});
    EXPECT_EQ(f_window->GetPresentation().f_urlPublish,
              "http://earlier.example.org/upload/00C3_abcdefghijkl/Demo.htm");
    EXPECT_EQ(read_wcfg(f_temp.file("site/Demo.wcfg")).f_urlPublish,
              "http://earlier.example.org/upload/00C3_abcdefghijkl/Demo.htm");
    ExpectWindowRestored();
}

TEST(PublishRequests, ASecureUploadIsNeverRedirectedToPlainHttp) {
    test::TempDir temp;
    LocalHttpServer secure(temp.path());
    LocalHttpServer plain;
    // Status 307 asks the client to repeat the same POST with its body, so a client that followed
    // it would send the file unencrypted.
    secure.SetScript([&plain](const RecordedRequest&) {
        ScriptedAnswer answer{307, ""};
        answer.location = plain.Url() + "uploadFormTN.php";
        return answer;
    });
    test::write_text(temp.file("Demo.htm"), "<html></html>");
    HttpOptions options = publish_http_options(true);
    // Makes the client accept the test server's certificate. Without it the upload would fail
    // before the redirect and prove nothing.
    options.ca_file = secure.CaFile();
    try {
        HttpUploadFile(temp.file("Demo.htm"), secure.Site() + kUploadScript, "", true, "00C3_abcdefghijkl",
                       options);
        ADD_FAILURE() << "the upload followed the redirect";
    } catch (const EHttpError& error) {
        // The error must name the scheme it refused. Any other connection error would raise the
        // same type, so the type alone is not enough.
        EXPECT_NE(std::string(error.what()).find("\"http\""), std::string::npos) << error.what();
    }
    // The folder request runs into the same redirect and must be refused in the same way.
    EXPECT_THROW(
        HttpUploadFolderRequest("00C3_abcdefghijkl", secure.Site() + kCreateFolderScript, true, options),
        EHttpError);
    // One request for each call reached the secure server and neither reached the plain one, so
    // the redirect was seen and not followed.
    EXPECT_EQ(secure.Requests().size(), 2U);
    EXPECT_TRUE(plain.Requests().empty());
}

TEST_F(PublishWindow, AStoppedServerOrNoSiteStopsWithItsMessage) {
    f_server.Stop();
    f_window->ButtonPublishClick();
    ASSERT_EQ(f_notifier.messages.size(), 1U);
    // Only the presence of a text is checked, not its wording.
    EXPECT_FALSE(f_notifier.messages[0].empty());
    EXPECT_TRUE(f_window->GetPresentation().f_urlPublish.empty());
    EXPECT_TRUE(f_window->GetPresentation().f_remoteRootFolder.empty());
    ExpectWindowRestored();

    // A name made only of a space counts as no site at all, and publishing stops with a message of
    // its own.
    config().Param3DScreenShotOptions.WebSite = " ";
    f_notifier.messages.clear();
    f_window->ButtonPublishClick();
    EXPECT_EQ(f_notifier.messages,
              std::vector<std::string>{"No web site is set for publishing presentations."});
}

TEST_F(PublishWindow, PictureForALookWhilePublishing) {
    // A helper for looking at the window, not a check: it runs only when the variable names a
    // folder for the pictures.
    const char* out = std::getenv("TV_TEST_OUTPUT");
    if (out == nullptr)
        GTEST_SKIP() << "TV_TEST_OUTPUT names the folder of the pictures";
    f_window->show();
    // Lets the window finish showing before the timer is set, so the timer is still waiting when
    // the publication starts.
    QApplication::processEvents();
    // Taken between two files, when the progress bar stands in for the web link.
    QTimer::singleShot(0, f_window.get(), [this, out] {
        // The zero timer fires from the events handled while the publication waits for the server,
        // which is why it is set before the click.
        f_window->grab().save(QString::fromStdString(std::string(out) + "/web_presentation_publishing.png"));
    });
    f_window->ButtonPublishClick();
    // Taken after the call has returned, when the web link is back in place of the progress bar.
    f_window->grab().save(QString::fromStdString(std::string(out) + "/web_presentation_published.png"));
}

} // namespace
} // namespace tv
