// The web presentation window: choosing the presentation file, adding configurations through the
// screenshot options (a fake series writes small pictures), renaming and removing them, saving,
// a description file that does not read, and the web link.
#include "view/windows/form_web_presentation.h"

#include "platform/jpeg_codec.h"
#include "settings/tarvano_software.h"
#include "support/recording_notifier.h"
#include "support/temp_dir.h"
#include "support/text_files.h"
#include "support/ui/when_modal.h"
#include "view/window3d/form_3d_screenshot_options.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

namespace fs = std::filesystem;

// Drives a real TFormWebPresentation without any user: the fixture replaces the hooks the window
// calls out through, so files land in a temporary folder and dialogs are answered by code.
// AddConfiguration follows one path from start to end: it arms the dialog answers, triggers the
// menu action, accepts the options window, and the window then calls the fake picture writer and
// fills its presentation. The tests read the result back through Presentation(), the widgets and
// the files on disk. The window keeps its options in the process-wide settings, which are saved
// and reset before each test and put back after it. A presentation file must be loaded or chosen
// before a configuration can be added.
class WebPresentationWindow : public test::TempDirTest {
protected:
    // The settings are copied before ResetSettings clears them; the other way round, TearDown
    // would put back the reset values. The options are set before the window is constructed, so it
    // never sees other ones.
    void SetUp() override {
        f_saved = config();
        tarvano_software().ResetSettings("Software\\TarvanoViewerTests\\");
        config().Param3DScreenShotOptions.ScreenShotMode = 1;
        config().Param3DScreenShotOptions.AnimationDuration = 2000;
        config().Param3DScreenShotOptions.WebSite = "presentations.example.org";
        f_window = std::make_unique<TFormWebPresentation>();
        // The window only borrows this pointer, so the fixture stays the owner of the options
        // form.
        f_window->f_form3DScreenshotOptions = &f_options;
        // The series: four small pictures, or one, as the screenshot window writes them.
        f_window->f_SaveScreenShots = [this](const std::string& p_filename, const std::string& p_ext, int32_t,
                                             int32_t p_mode, int32_t, double, uint8_t, uint8_t, uint8_t,
                                             int32_t, int32_t, bool& pv_single, int32_t& pv_height,
                                             int32_t& pv_width, int32_t& pv_frames) {
            // The requested page path is recorded first, so the tests can check both how often and
            // for which folder the series was asked.
            f_seriesNames.push_back(p_filename);
            EXPECT_EQ(p_ext, "jpg");
            const fs::path pagePath(p_filename);
            RgbaPicture picture;
            picture.width = 8;
            picture.height = 6;
            // Four bytes for each of the 8 x 6 pixels, 192 in all.
            picture.pixels.assign(8 * 6 * 4, 90);
            const std::vector<uint8_t> jpeg = encode_jpeg(picture, 50);
            const std::string bytes(jpeg.begin(), jpeg.end());
            // Mode 0 writes one config.jpg beside the page. Any other mode writes config_001.jpg
            // to config_004.jpg in the images subfolder and reports 4 frames; SetUp chooses mode
            // 1, so the tests get the series of four.
            pv_single = p_mode == 0;
            pv_frames = pv_single ? 1 : 4;
            for (int32_t i = 1; i <= pv_frames; ++i)
                test::write_text(pv_single ? (pagePath.parent_path() / "config.jpg").string()
                                           : (pagePath.parent_path() / "images" /
                                              ("config_00" + std::to_string(i) + ".jpg"))
                                                 .string(),
                                 bytes);
            // Size and frame count go back through the reference parameters, and the tests expect
            // to find them in the presentation's lists.
            pv_width = 8;
            pv_height = 6;
        };
    }
    void TearDown() override { config() = f_saved; }
    // Returns a reference into the settings, so assigning through it changes what the window
    // itself reads.
    static t_configRecord& config() { return tarvano_software().GetSettings().f_config; }

    // "New configuration", the name dialog answered with each of p_answers in turn (the prompts it
    // showed kept), then "Ok" in the screenshot options.
    void AddConfiguration(const std::vector<std::string>& p_answers) {
        // The answer has to be armed before trigger(), because the name dialog runs inside that
        // call and nothing after it executes until the dialog is closed.
        AnswerName(p_answers, 0);
        f_window->GetTBXItemAddConfiguration()->trigger();
        // The options window appears only once a name has been accepted, and it does not block:
        // trigger() has already returned when its OK button is clicked here.
        if (f_options.isVisible())
            f_options.GetTBXItemOK()->click();
    }
    // Answers one dialog, and arms the answer of the next one before closing it.
    void AnswerName(const std::vector<std::string>& p_answers, size_t p_index) {
        // Ends the recursion: after the last answer no further dialog is awaited.
        if (p_index >= p_answers.size())
            return;
        // The answers are captured by value because the callback runs after this function has
        // returned.
        test::when_modal([this, p_answers, p_index](QWidget* p_dialog) {
            EXPECT_EQ(p_dialog->windowTitle().toStdString(), "Enter a configuration name");
            std::string prompt;
            // The texts of all labels are joined, so comparing a prompt for equality also proves
            // that the dialog shows no other text.
            for (QLabel* label : p_dialog->findChildren<QLabel*>())
                prompt += label->text().toStdString();
            f_prompts.push_back(prompt);
            if (auto* edit = p_dialog->findChild<QLineEdit*>())
                edit->setText(QString::fromStdString(p_answers[p_index]));
            static_cast<QDialog*>(p_dialog)->accept();
            // accept() only asks the dialog's event loop to end. The loop returns once this
            // callback has finished, so the next answer is in place before the window can open
            // another dialog.
            AnswerName(p_answers, p_index + 1);
        });
    }
    // The file does not have to exist: most tests load a name in an empty folder and so start a
    // new presentation there.
    void Load(const std::string& p_name) { f_window->LoadPresentation(temp.file(p_name)); }
    const t_webPresentation& Presentation() const { return f_window->GetPresentation(); }

    // Declared before f_window and therefore destroyed after it, so the window's plain pointer to
    // this form stays valid for the window's whole life.
    TForm3DScreenshotOptions f_options{nullptr};
    std::unique_ptr<TFormWebPresentation> f_window;
    std::vector<std::string> f_seriesNames;
    std::vector<std::string> f_prompts;

private:
    t_configRecord f_saved;
};

TEST_F(WebPresentationWindow, ANewFileNameIsSanitisedAndItsDescriptionFileGoesBesideIt) {
    f_window->f_presentationFileChooser = [this](const std::string& p_title, const std::string& p_folder,
                                                 const std::string& p_name, const std::string& p_filter) {
        EXPECT_EQ(p_title, "Select presentation file");
        EXPECT_EQ(p_folder, config().Paths.ExportPath);
        EXPECT_EQ(p_name, "WebPresentation.htm");
        EXPECT_EQ(p_filter, "htm File (*.htm)|*.htm");
        return temp.file("My boat v1.2");
    };
    f_window->SelectPresentationFile();
    // The space and the dot each become an underscore and the extension is added: "My boat v1.2"
    // gives My_boat_v1_2.htm. The dot must not be taken for the start of an extension, or "2"
    // would be lost.
    EXPECT_EQ(f_window->GetPresentationFilename(), temp.file("My_boat_v1_2.htm"));
    EXPECT_EQ(config().Param3DScreenShotOptions.ScreenshotsPath, temp.file("My_boat_v1_2.htm"));
    test::RecordingNotifier notifier;
    EXPECT_TRUE(f_window->SavePresentation(false));
    EXPECT_TRUE(notifier.messages.empty());
    EXPECT_TRUE(fs::exists(temp.file("My_boat_v1_2.wcfg")));
    // No configuration: the frame shows an empty page.
    EXPECT_NE(test::read_text(temp.file("My_boat_v1_2.htm")).find("src=\"about:blank\""), std::string::npos);

    // The next choice starts from the file chosen before.
    f_window->f_presentationFileChooser = [this](const std::string&, const std::string& p_folder,
                                                 const std::string& p_name, const std::string&) {
        EXPECT_EQ(p_folder, temp.path());
        EXPECT_EQ(p_name, "My_boat_v1_2.htm");
        return std::string();
    };
    f_window->SelectPresentationFile();
}

TEST_F(WebPresentationWindow, WithoutAPresentationFileNothingIsSavedOrAdded) {
    test::RecordingNotifier notifier;
    EXPECT_FALSE(f_window->SavePresentation(false));
    f_window->GetTBXItemAddConfiguration()->trigger();
    // One message from the save and one from the add. No name dialog is armed, so adding has to
    // stop before it asks for a name.
    EXPECT_EQ(notifier.messages, std::vector<std::string>(2, "Please select a presentation file first."));
    EXPECT_FALSE(f_options.isVisible());
}

TEST_F(WebPresentationWindow, AddingAsksUntilTheNameIsNewAndItsFolderFree) {
    Load("site/Demo.htm");
    AddConfiguration({"Upwind_12"});
    ASSERT_EQ(Presentation().GetCount(), 1);
    EXPECT_EQ(f_seriesNames, (std::vector<std::string>{temp.file("site/Upwind_12/config.htm")}));
    // The fake series writes pictures only, so this page has to come from the code under test.
    EXPECT_TRUE(fs::exists(temp.file("site/Upwind_12/config.htm")));
    // The presentation keeps parallel lists with one entry per configuration. Frames, width and
    // height are the values the fake series reported, while the duration is the AnimationDuration
    // set in SetUp.
    EXPECT_EQ(Presentation().f_listeNbFrames, (std::vector<int32_t>{4}));
    EXPECT_EQ(Presentation().f_listeWidth, (std::vector<int32_t>{8}));
    EXPECT_EQ(Presentation().f_listeHeight, (std::vector<int32_t>{6}));
    EXPECT_EQ(Presentation().f_listeDuration, (std::vector<int32_t>{2000}));
    EXPECT_EQ(Presentation().f_listeNotes[0], config().Param3DScreenShotOptions.WebNotes);
    // The options window was made ready for a turn, without its file formats.
    EXPECT_TRUE(f_options.GetTBXAlignmentPanelFileFormat()->isHidden());

    // The first addition recorded its own prompt, which would spoil the count of four below.
    f_prompts.clear();
    // The same name in other letters, an empty one, one whose folder is taken: asked again.
    AddConfiguration({"UPWIND_12", "", "Upwind 12", "..."});
    ASSERT_EQ(f_prompts.size(), 4u);
    EXPECT_EQ(f_prompts[0], "Please enter a new configuration name");
    for (size_t i = 1; i < 4; ++i)
        EXPECT_EQ(f_prompts[i], "The configuration name you entered is invalid or already exists.\nPlease "
                                "enter a new configuration name");
    ASSERT_EQ(Presentation().GetCount(), 2);
    EXPECT_EQ(Presentation().f_listeConfigNames[1], "...");
    // The dots turn into underscores for the folder name only; the displayed name keeps them.
    EXPECT_EQ(Presentation().f_listeConfigFileNames[1], "___\\config.htm");
    EXPECT_TRUE(fs::exists(temp.file("site/___/config.htm")));
    EXPECT_EQ(f_window->GetListBoxConfigurations()->count(), 2);
    EXPECT_EQ(f_window->GetListBoxConfigurations()->currentRow(), 1);
    EXPECT_EQ(f_window->GetEditConfigurationName()->text().toStdString(), "...");

    // Saved and loaded again: the same presentation.
    const t_webPresentation before = Presentation();
    // The description file is what carries the data across the reload, including the name made
    // only of dots and the path with its backslash.
    ASSERT_TRUE(f_window->SavePresentation(false));
    Load("site/Demo.htm");
    EXPECT_EQ(Presentation(), before);
}

TEST_F(WebPresentationWindow, CancellingTheOptionsAddsNothing) {
    Load("site/Demo.htm");
    // The dialog is accepted without typing anything, so the name the window proposes must itself
    // be valid for the options to open.
    test::when_modal([](QWidget* p_dialog) { static_cast<QDialog*>(p_dialog)->accept(); });
    f_window->GetTBXItemAddConfiguration()->trigger();
    ASSERT_TRUE(f_options.isVisible());
    f_options.GetTBXItemCancel()->click();
    EXPECT_EQ(Presentation().GetCount(), 0);
    EXPECT_TRUE(f_seriesNames.empty());
}

TEST_F(WebPresentationWindow, RenamingMovesTheFolderUnlessTheTargetExists) {
    Load("site/Demo.htm");
    AddConfiguration({"Reach"});
    // Only a folder is created, with no configuration of that name, so the refusal below can come
    // from nothing but the disk.
    fs::create_directories(temp.file("site/Taken"));
    // Setting the text is enough to start a rename; no button or focus change is involved.
    f_window->GetEditConfigurationName()->setText("Taken");
    EXPECT_EQ(Presentation().f_listeConfigNames[0], "Reach");
    EXPECT_TRUE(fs::exists(temp.file("site/Reach/config.htm")));

    f_window->GetEditConfigurationName()->setText("Broad reach");
    EXPECT_EQ(Presentation().f_listeConfigNames[0], "Broad reach");
    // Two forms of the same path are kept, one with a backslash and one with a slash for links,
    // and a rename has to update both.
    EXPECT_EQ(Presentation().f_listeConfigFileNames[0], "Broad_reach\\config.htm");
    EXPECT_EQ(Presentation().f_listeConfigFileNamesWeb[0], "Broad_reach/config.htm");
    EXPECT_EQ(f_window->GetListBoxConfigurations()->item(0)->text().toStdString(), "Broad reach");
    EXPECT_FALSE(fs::exists(temp.file("site/Reach")));
    // The fourth picture of the series proves that the folder was moved with its contents and not
    // created anew.
    EXPECT_TRUE(fs::exists(temp.file("site/Broad_reach/images/config_004.jpg")));
}

TEST_F(WebPresentationWindow, RemovingKeepsTheFolderThatTheSameNameUsesAgain) {
    Load("site/Demo.htm");
    AddConfiguration({"Run"});
    AddConfiguration({"Beat"});
    // Adding selects the new entry, so without this line "Beat" would be removed instead of "Run".
    f_window->GetListBoxConfigurations()->setCurrentRow(0);
    f_window->GetTBXItemDeleteConfiguration()->trigger();
    EXPECT_EQ(Presentation().f_listeConfigNames, (std::vector<std::string>{"Beat"}));
    EXPECT_EQ(Presentation().f_listeWidth.size(), 1u);
    EXPECT_EQ(f_window->GetListBoxConfigurations()->currentRow(), 0);
    EXPECT_TRUE(fs::exists(temp.file("site/Run/images/config_001.jpg")));
    // The folder Run is still on disk, yet the name is taken at the first attempt: only one answer
    // is armed. An existing folder stops a rename, but not this addition.
    AddConfiguration({"Run"});
    EXPECT_EQ(Presentation().f_listeConfigNames, (std::vector<std::string>{"Beat", "Run"}));
    EXPECT_EQ(f_seriesNames.back(), temp.file("site/Run/config.htm"));

    // "Run" was just added and is selected, so it goes first. The selection must then fall on
    // "Beat" by itself for the second call to empty the list.
    f_window->GetTBXItemDeleteConfiguration()->trigger();
    f_window->GetTBXItemDeleteConfiguration()->trigger();
    EXPECT_EQ(Presentation().GetCount(), 0);
    EXPECT_FALSE(f_window->GetPanelConfiguration()->isEnabled());
    EXPECT_TRUE(f_window->GetEditConfigurationName()->text().isEmpty());
}

TEST_F(WebPresentationWindow, ADescriptionFileThatDoesNotReadLeavesThePresentationAsItWas) {
    Load("site/Demo.htm");
    AddConfiguration({"Kept"});
    // A copy, because Presentation() returns a reference to the object that the loads below could
    // change.
    const t_webPresentation before = Presentation();
    // The first text is XML that breaks off; the second is well-formed, but its width "12a" is not
    // a whole number. Both must be refused in full.
    for (const char* text :
         {"<wcfg><general>",
          R"(<wcfg><configurations><Key><Key Name="width" Val="12a" /></Key></configurations></wcfg>)"}) {
        test::write_text(temp.file("other/Bad.wcfg"), text);
        test::RecordingNotifier notifier;
        Load("other/Bad.htm");
        ASSERT_EQ(notifier.messages.size(), 1u);
        // rfind with position 0 tests for a prefix, which leaves room for a reason after the file
        // name.
        EXPECT_EQ(notifier.messages[0].rfind(
                      "The presentation description file cannot be read: " + temp.file("other/Bad.wcfg"), 0),
                  0u)
            << notifier.messages[0];
        EXPECT_EQ(Presentation(), before);
        EXPECT_EQ(f_window->GetPresentationFilename(), temp.file("site/Demo.htm"));
    }
}

TEST_F(WebPresentationWindow, EditsReachTheSelectedConfiguration) {
    Load("site/Demo.htm");
    // The project name belongs to the whole presentation and can be set before any configuration
    // exists; notes and picture go to the selected one.
    f_window->GetEditProjectName()->setText("Demo");
    AddConfiguration({"One"});
    f_window->GetMemoWebNotes()->setPlainText("first\nsecond");
    f_window->GetEditHTMLLogoFilename()->setText("/pictures/p.png");
    EXPECT_EQ(Presentation().f_projectName, "Demo");
    EXPECT_EQ(Presentation().f_listeNotes[0], "first\nsecond");
    EXPECT_EQ(Presentation().f_listePictureFileNames[0], "/pictures/p.png");
    // The next configuration starts with the last one's picture and notes.
    AddConfiguration({"Two"});
    EXPECT_EQ(Presentation().f_listeNotes[1], "first\nsecond");
    EXPECT_EQ(Presentation().f_listePictureFileNames[1], "/pictures/p.png");
    EXPECT_EQ(Presentation().GetCount(), 2);
    ASSERT_TRUE(f_window->SavePresentation(false));
    const std::string index = test::read_text(temp.file("site/Demo.htm"));
    // The address is built from the host name in the WebSite setting, with https put in front and
    // the image path behind.
    EXPECT_NE(index.find("url('https://presentations.example.org/images/back.gif')"), std::string::npos);
    EXPECT_NE(index.find("<li><a href=\"Two/config.htm\" target=\"ifviewer\">Two</a>"), std::string::npos);
    EXPECT_EQ(config().Param3DScreenShotOptions.WebNotes, "first\nsecond");
}

TEST_F(WebPresentationWindow, OnlyWebLinksAreOpened) {
    std::vector<std::string> opened;
    // The fake opener records the address and reports success, so no browser is started.
    f_window->f_urlOpener = [&opened](const QUrl& p_url) {
        opened.push_back(p_url.toString().toStdString());
        return true;
    };
    test::RecordingNotifier notifier;
    for (const char* link : {"https://example.org/p/x.htm", "file:///home/user/notes.txt",
                             "javascript:alert(1)", "http:///nohost", ""}) {
        f_window->GetEditWebLink()->setText(link);
        f_window->BitBtnGoToUrlClick();
    }
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/p/x.htm"}));
    EXPECT_EQ(notifier.messages.size(), 4u);
}

TEST_F(WebPresentationWindow, PreviewsAreAtMostNinetyPixelsAndNeverEnlarged) {
    struct PreviewCase {
        int32_t width;
        int32_t height;
        QSize shown;
    };
    // A child widget counts as visible only while its window is shown, so the checks on the
    // preview would fail without this.
    f_window->show();
    QLineEdit* edit = f_window->GetEditProjectLogoFilename();
    // The longer side is limited to 90 with the proportions kept: 200 x 100 is scaled by 0.45 to
    // 90 x 45, and 60 x 300 by 0.3 to 18 x 90. 30 x 20 already fits and stays as it is.
    for (const PreviewCase& c :
         std::vector<PreviewCase>{{200, 100, {90, 45}}, {30, 20, {30, 20}}, {60, 300, {18, 90}}}) {
        RgbaPicture picture;
        picture.width = c.width;
        picture.height = c.height;
        picture.pixels.assign(static_cast<size_t>(c.width * c.height * 4), 128);
        const std::vector<uint8_t> bytes = encode_jpeg(picture, 80);
        const std::string file = temp.file("p" + std::to_string(c.width) + ".jpg");
        test::write_text(file, std::string(bytes.begin(), bytes.end()));
        edit->setText(QString::fromStdString(file));
        QEvent enter(QEvent::Enter);
        // sendEvent delivers the event before it returns, so the preview can be checked at once,
        // without a real pointer or an event loop.
        QApplication::sendEvent(edit, &enter);
        ASSERT_TRUE(f_window->GetImagePreview()->isVisible());
        EXPECT_EQ(f_window->GetImagePreview()->pixmap().size(), c.shown) << c.width;
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(edit, &leave);
        EXPECT_FALSE(f_window->GetImagePreview()->isVisible());
    }
    // No picture, no preview.
    edit->setText(QString::fromStdString(temp.file("missing.png")));
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(edit, &enter);
    EXPECT_FALSE(f_window->GetImagePreview()->isVisible());
}

TEST_F(WebPresentationWindow, PictureForALook) {
    const char* out = std::getenv("TV_TEST_OUTPUT");
    // Makes a picture for a person to look at and checks nothing, so it is skipped unless a folder
    // is given.
    if (out == nullptr)
        GTEST_SKIP() << "TV_TEST_OUTPUT names the folder of the pictures";
    Load("site/Demo.htm");
    f_window->GetEditProjectName()->setText("Demo boat");
    AddConfiguration({"Upwind 12 kn"});
    f_window->show();
    // Lets the pending layout and paint events run before the window is grabbed.
    QApplication::processEvents();
    f_window->grab().save(QString::fromStdString(std::string(out) + "/web_presentation.png"));
}

} // namespace
} // namespace tv
