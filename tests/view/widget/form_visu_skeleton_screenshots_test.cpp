// The 3D view's screenshot series on a display: the names and count of the pictures per mode,
// what a picture that cannot be written does, the window put back after a series (even one that
// fails), the refused turn step; and the screenshot options window.
#include "view/window3d/form_3d_screenshot_options.h"
#include "view/window3d/form_visu_skeleton.h"
#include "view/windows/form_web_presentation.h"

#include "view/render/view_boat.h"

#include "platform/jpeg_codec.h"
#include "platform/stream.h"
#include "settings/tarvano_software.h"
#include "support/recording_notifier.h"
#include "support/temp_dir.h"
#include "support/text_files.h"
#include "support/ui/when_modal.h"
#include "view/windows/sortable_string_grid.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QToolBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace tv {
namespace {

namespace fs = std::filesystem;

// Runs picture series into a temporary folder and compares the files, the reported numbers and the
// window's state afterwards. The settings are shared by the process, so they are saved in SetUp
// and put back in TearDown.
class ScreenshotsTest : public testing::Test {
protected:
    void SetUp() override {
        f_saved = config();
        tarvano_software().ResetSettings("Software\\TarvanoViewerTests\\");
        config().confWindows.confFormVisuSkeleton = {false, 40, 53, 480, 400, 0};
        config().confWindows.isreset = true;
        config().View3D.SoftViewpointMovement = false;
        // Stored display configurations and viewpoints are emptied, so that nothing kept in the
        // settings affects the pictures.
        config().confVisu.configArray.clear();
        config().View3D.viewPointsArray.clear();
    }
    void TearDown() override { config() = f_saved; }
    static t_configRecord& config() { return tarvano_software().GetSettings().f_config; }

    // The window showing the boat.
    void ShowBoat(TFormVisuSkeleton& p_window) {
        // A docked window is shown along with its container, so showing it here on its own is left
        // out.
        if (!p_window.IsDocked())
            p_window.show();
        // The show and resize events are handled before the boat is put into the scene, and those
        // that this causes before the caller reads the view.
        QApplication::processEvents();
        test::show_boat_picture(p_window.GetScene(), f_boat);
        QApplication::processEvents();
    }

    // The values SaveScreenShots returns through its reference parameters; a refused series leaves
    // the frame count at 0.
    struct Series {
        bool single = false;
        int32_t height = 0;
        int32_t width = 0;
        int32_t frames = 0;
    };
    static Series Save(TFormVisuSkeleton& p_window, const std::string& p_filename, int32_t p_mode,
                       double p_step = 90, int32_t p_framesPerMove = 4) {
        Series s;
        // The order is easy to mix up: the frames per move come before the step, and the requested
        // size is width, height (160, 120) while the results come back as height, width. The
        // numbers 250, 0, 200 are the background colour.
        p_window.SaveScreenShots(p_filename, "jpg", 75, p_mode, p_framesPerMove, p_step, 250, 0, 200, 160,
                                 120, s.single, s.height, s.width, s.frames);
        return s;
    }

    test::TempDir f_temp;
    test::ViewBoat f_boat = test::view_boat();

private:
    t_configRecord f_saved;
};

// The files under a folder, relative to it, sorted.
std::vector<std::string> files_under(const std::string& p_folder) {
    std::vector<std::string> names;
    // A folder that was never made counts as empty; the directory iterator would throw on it.
    if (!fs::exists(p_folder))
        return names;
    for (const auto& entry : fs::recursive_directory_iterator(p_folder))
        if (entry.is_regular_file())
            names.push_back(fs::relative(entry.path(), p_folder).string());
    // The order in which a directory is read is not defined, so the names are sorted to be
    // comparable.
    std::sort(names.begin(), names.end());
    return names;
}

RgbaPicture decoded(const std::string& p_path) {
    const std::vector<uint8_t> bytes = read_file_bytes(p_path);
    RgbaPicture picture;
    std::string error;
    // A failure is recorded with the path and the decoder's error but does not stop the test, so
    // callers have to cope with a picture that holds nothing.
    EXPECT_TRUE(decode_jpeg(bytes.data(), bytes.size(), picture, &error)) << p_path << ": " << error;
    return picture;
}

t_visuViewPoint named_view(const t_viewPoint& p_base, float p_eyeX, const char* p_name) {
    t_visuViewPoint vp{p_base, p_name};
    // Only the eye moves and the target stays, so views with different p_eyeX look at the same
    // point from different places.
    vp.viewPoint.posOeil[0] += p_eyeX;
    return vp;
}

TEST_F(ScreenshotsTest, NamesAndFramesOfEachMode) {
    TFormVisuSkeleton window;
    ShowBoat(window);
    const t_viewPoint base = window.GetViewer().GetViewPoint();
    // One series and what it must yield. Mode 0 takes a single picture, 1 turns round the boat by
    // step degrees per picture, and 2 tours the stored viewpoints.
    struct SeriesCase {
        const char* what;
        int32_t mode;
        double step;
        int32_t viewPoints;
        bool single;
        int32_t frames;
        std::vector<std::string> files; // empty: only counted
    };
    // A full turn takes 360 divided by the size of the step: 4 pictures at 90 degrees, 36 at 10
    // and 3 at -120, where the sign only gives the direction. A tour of one viewpoint also reports
    // a single picture, but its file is numbered and goes into "images" like those of a longer
    // series.
    const std::vector<SeriesCase> cases{
        {"single picture", 0, 90, 0, true, 1, {"config.jpg"}},
        {"a turn in four",
         1,
         90,
         0,
         false,
         4,
         {"images/config_001.jpg", "images/config_002.jpg", "images/config_003.jpg",
          "images/config_004.jpg"}},
        {"a turn by ten degrees", 1, 10, 0, false, 36, {}},
        {"a turn backwards", 1, -120, 0, false, 3, {}},
        {"a tour of one viewpoint", 2, 90, 1, true, 1, {"images/config_001.jpg"}},
        {"a tour of three viewpoints", 2, 90, 3, false, 13, {}},
    };
    int n = 0;
    for (const SeriesCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The tour is read from the options window, which lives through all the cases, so the
        // viewpoints of the previous case are removed first.
        t_listeVisuViewPoint& tour = window.GetForm3DScreenshotOptions().GetListeViewPoints();
        tour.vider();
        for (int32_t i = 0; i < c.viewPoints; ++i)
            tour.ajouter(named_view(base, static_cast<float>(i), "v"));
        // A folder for each case keeps the files of one series out of the count of the next.
        const std::string folder = f_temp.file("demo" + std::to_string(n++));
        // The page's name supplies the folder and the stem of the pictures: "config.htm" becomes
        // "config.jpg" beside it or "images/config_001.jpg" below it.
        const Series s = Save(window, folder + "/config.htm", c.mode, c.step);
        EXPECT_EQ(s.single, c.single);
        EXPECT_EQ(s.frames, c.frames);
        EXPECT_EQ(s.width, 160);
        EXPECT_EQ(s.height, 120);
        const std::vector<std::string> files = files_under(folder);
        if (!c.files.empty()) {
            EXPECT_EQ(files, c.files);
        }
        // The reported number must match the files on disk, which also covers the cases that list
        // no names.
        EXPECT_EQ(files.size(), static_cast<size_t>(c.frames));
        for (const std::string& file : files) {
            const RgbaPicture picture = decoded(folder + "/" + file);
            EXPECT_EQ(picture.width, 160) << file;
            EXPECT_EQ(picture.height, 120) << file;
        }
    }
}

TEST_F(ScreenshotsTest, TheTurnShowsTheBoatFromAroundAndOnTheChosenBackground) {
    TFormVisuSkeleton window;
    ShowBoat(window);
    const std::string folder = f_temp.file("turn");
    Save(window, folder + "/config.htm", 1, 90);
    const RgbaPicture first = decoded(folder + "/images/config_001.jpg");
    const RgbaPicture second = decoded(folder + "/images/config_002.jpg");
    ASSERT_FALSE(first.Empty());
    // Two pictures a quarter turn apart must differ; equal pixels would mean that the view did not
    // turn between the frames.
    EXPECT_NE(first.pixels, second.pixels);
    // A corner shows the background (250, 0, 200), give or take the JPEG's loss.
    const uint8_t* corner = first.At(2, 2);
    EXPECT_NEAR(corner[0], 250, 12);
    EXPECT_NEAR(corner[1], 0, 12);
    EXPECT_NEAR(corner[2], 200, 12);
    // The picture is copied out for a person to look at, and only when the variable names a
    // folder; no check depends on it.
    if (const char* out = std::getenv("TV_TEST_OUTPUT"))
        fs::copy_file(folder + "/images/config_002.jpg", std::string(out) + "/screenshot_turn_002.jpg",
                      fs::copy_options::overwrite_existing);
}

TEST_F(ScreenshotsTest, AFolderThatCannotBeMadeIsToldForEachFrameAndTheSeriesGoesOn) {
    TFormVisuSkeleton window;
    ShowBoat(window);
    // A file where the folder should be.
    test::write_text(f_temp.file("blocked"), "x");
    test::RecordingNotifier notifier;
    const Series s = Save(window, f_temp.file("blocked/demo/config.htm"), 1, 90);
    // The count covers the frames gone through, not the files written: it is 4 although no picture
    // could be saved.
    EXPECT_EQ(s.frames, 4);
    std::vector<std::string> expected;
    // One message for each frame, from config_001 to config_004. The fixed "00" in front gives
    // three digits as long as the number stays below 10.
    for (int i = 1; i <= 4; ++i)
        expected.push_back("Error saving file: " + f_temp.file("blocked/demo/images/config_00") +
                           std::to_string(i) + ".jpg");
    EXPECT_EQ(notifier.messages, expected);
}

TEST_F(ScreenshotsTest, ATurnStepBelowATenthOfADegreeIsRefused) {
    TFormVisuSkeleton window;
    ShowBoat(window);
    test::RecordingNotifier notifier;
    const QSize before = window.size();
    const std::string folder = f_temp.file("zero");
    // The size of the step counts and not its sign: -0.09 is refused like 0.05, while -120 is a
    // valid turn. A step of 0 would never complete one.
    for (double step : {0.0, 0.05, -0.09}) {
        const Series s = Save(window, folder + "/config.htm", 1, step);
        EXPECT_EQ(s.frames, 0);
    }
    EXPECT_EQ(notifier.messages, std::vector<std::string>(3, "The rotation step must be at least 0.1°."));
    // The refusal comes before anything is written or resized: no files exist and the window keeps
    // its size.
    EXPECT_TRUE(files_under(folder).empty());
    EXPECT_EQ(window.size(), before);
}

// Throws from the first message: a capture that fails halfway through a series.
class ThrowingNotifier : public test::RecordingNotifier {
public:
    void ShowMessage(const std::string& p_text) override {
        // The message is recorded before the throw, so the test can count how far the series got.
        RecordingNotifier::ShowMessage(p_text);
        throw std::runtime_error("stop");
    }
};

// The parts of the window that a series could leave changed, taken before and after it and
// compared as one value.
struct WindowLook {
    bool quickBar;
    bool optionsBar;
    bool logo;
    QSize size;
    Qt::WindowFlags flags;
    TCouleurVisu background;
    bool operator==(const WindowLook& p_other) const {
        return quickBar == p_other.quickBar && optionsBar == p_other.optionsBar && logo == p_other.logo &&
               size == p_other.size && flags == p_other.flags && background.R == p_other.background.R &&
               background.G == p_other.background.G && background.B == p_other.background.B;
    }
};

WindowLook look_of(TFormVisuSkeleton& p_window) {
    // isHidden tells whether a bar itself was hidden, whatever the state of its parents; isVisible
    // would also depend on whether the window is on screen.
    return {!p_window.GetTBXAlignmentPanelQuickBar()->isHidden(),
            !p_window.GetTBXToolbarOptions()->isHidden(),
            !p_window.GetTBXAlignmentPanelLogo()->isHidden(),
            p_window.size(),
            p_window.windowFlags(),
            p_window.GetViewer().GetRenderer().GetCouleurFond()};
}

TEST_F(ScreenshotsTest, TheWindowIsPutBackAfterASeriesAndAfterOneThatFails) {
    // Bars that are hidden from the start would prove nothing about being shown again, so the
    // quick bar is switched on here and checked below.
    config().View3D.ShowQuickBar = true;
    // Differs from the series' own background of (250, 0, 200), so a colour that is not put back
    // is noticed.
    config().View3D.BackGroundColor = 0x336699;
    TFormVisuSkeleton window;
    ShowBoat(window);
    window.GetViewer().GetRenderer().SetCouleurFond(colour_from_setting(config().View3D.BackGroundColor));
    const WindowLook before = look_of(window);
    ASSERT_TRUE(before.quickBar);
    ASSERT_TRUE(before.optionsBar);
    Save(window, f_temp.file("a/config.htm"), 1, 120);
    EXPECT_TRUE(look_of(window) == before);

    test::write_text(f_temp.file("blocked"), "x");
    {
        ThrowingNotifier throwing;
        // The folder's path leads through a file, so the first frame fails and its message throws
        // out of the middle of the series. The window must be restored on this way out as well.
        EXPECT_THROW(Save(window, f_temp.file("blocked/config.htm"), 1, 120), std::runtime_error);
        // One message means that the exception ended the series at its first frame instead of
        // being swallowed for the others.
        EXPECT_EQ(throwing.messages.size(), 1u);
    }
    EXPECT_TRUE(look_of(window) == before);
}

TEST_F(ScreenshotsTest, ADockedWindowGoesBackIntoItsPlace) {
    QWidget container;
    container.resize(500, 400);
    // Created with new because the container becomes its parent on docking, and a Qt parent
    // deletes its children.
    auto* window = new TFormVisuSkeleton;
    window->DockInto(container);
    container.show();
    ShowBoat(*window);
    // Read after ShowBoat has run the events, so this is the place the layout gave the window.
    const QRect geometry = window->geometry();
    const Series s = Save(*window, f_temp.file("d/config.htm"), 0);
    EXPECT_EQ(s.width, 160);
    EXPECT_EQ(s.height, 120);
    // Lets the container's layout place the returned window before its geometry is compared.
    QApplication::processEvents();
    EXPECT_EQ(window->parentWidget(), &container);
    // Having the old parent again is not enough: the window must also be back in the layout, or it
    // would no longer follow the container's size.
    EXPECT_EQ(container.layout()->indexOf(window), 0);
    EXPECT_EQ(window->geometry(), geometry);
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(ScreenshotsTest, TheWebPresentationTakesItsScreenshotsHere) {
    TFormVisuSkeleton window;
    ShowBoat(window);
    TFormWebPresentation& web = window.GetFormWebPresentation();
    // The presentation window is made once and kept; a second call returns the same object, so
    // what was set on it is not lost.
    EXPECT_EQ(&web, &window.GetFormWebPresentation());
    EXPECT_EQ(web.windowTitle().toStdString(), "Web presentation");
    // Both windows share one options window, so the list of viewpoints is the same for either.
    EXPECT_EQ(web.f_form3DScreenshotOptions, &window.GetForm3DScreenshotOptions());
    ASSERT_TRUE(web.f_SaveScreenShots);
    Series s;
    // Takes the same arguments in the same order as SaveScreenShots, with the results again as
    // height before width.
    web.f_SaveScreenShots(f_temp.file("w/config.htm"), "jpg", 60, 0, 1, 5, 1, 2, 3, 160, 120, s.single,
                          s.height, s.width, s.frames);
    EXPECT_TRUE(s.single);
    EXPECT_EQ(s.frames, 1);
    EXPECT_EQ(decoded(f_temp.file("w/config.jpg")).width, 160);
}

// ---- the options window ----

class ScreenshotOptionsTest : public ScreenshotsTest {
protected:
    // A reference to the live settings: writing to it sets what the form will read, and a copy has
    // to be taken to compare with later.
    static ConfigParam3DScreenShotOptionsGroup& options() { return config().Param3DScreenShotOptions; }
};

TEST_F(ScreenshotOptionsTest, OkWithoutChangesStoresTheSameSettingsAndTellsTheOwner) {
    TFormVisuSkeleton window;
    TForm3DScreenshotOptions& form = window.GetForm3DScreenshotOptions();
    EXPECT_EQ(&form, &window.GetForm3DScreenshotOptions());
    options().ScreenShotMode = 2;
    options().RotationStepDegree = 7.5f;
    options().ExportGIF = true;
    // A copy and not a reference, so it keeps the values from before OK.
    const ConfigParam3DScreenShotOptionsGroup stored = options();
    int told = 0;
    form.SetOnSave3DViewScreenshots([&](TForm3DScreenshotOptions& p_sender) {
        // The flag is already set when the owner is called, so the handler can rely on it.
        EXPECT_TRUE(p_sender.GetSortieOk());
        ++told;
    });
    form.show();
    form.InitFromTNSettings();
    // Mode 2 corresponds to the "Custom" button.
    EXPECT_TRUE(form.GetRadioButtonCustom()->isChecked());
    EXPECT_EQ(form.GetEditRotationStep()->text().toStdString(), "7.5");
    EXPECT_EQ(form.GetLabelJpegQuality()->text().toStdString(), "80");
    EXPECT_FALSE(form.GetSortieOk());
    form.GetTBXItemOK()->click();
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(form.GetSortieOk());
    EXPECT_FALSE(form.isVisible());
    // Values make the round trip through the edits unchanged; 7.5 is shown as "7.5" and reads back
    // as the same number.
    EXPECT_EQ(options(), stored);
    // Showing again clears the exit flag.
    form.show();
    EXPECT_FALSE(form.GetSortieOk());
    form.GetTBXItemCancel()->click();
    EXPECT_FALSE(form.GetSortieOk());
    // Cancel closes without calling the owner, so the count stays at the one OK.
    EXPECT_EQ(told, 1);
}

TEST_F(ScreenshotOptionsTest, WhatDoesNotReadKeepsTheStoredValuesAndQualityStaysInRange) {
    TFormVisuSkeleton window;
    TForm3DScreenshotOptions& form = window.GetForm3DScreenshotOptions();
    form.InitFromTNSettings();
    const ConfigParam3DScreenShotOptionsGroup stored = options();
    // A number has to make up the whole text: "12a" is refused although it starts with one, and
    // "1.5" does not pass as a whole number of pixels.
    form.GetEditAnimationDuration()->setText("12a");
    form.GetEditNbFramesPerViewPointSwitch()->setText("");
    form.GetEditWidth()->setText("1.5");
    form.GetEditHeight()->setText("wide");
    form.GetEditRotationStep()->setText("ten");
    // The slider and its label accept 0, but storing raises it to 1, the lowest quality kept.
    form.GetTrackBarJpegQuality()->setValue(0);
    EXPECT_EQ(form.GetLabelJpegQuality()->text().toStdString(), "0");
    form.GetRadioButtonRotating()->setChecked(true);
    form.GetTBXItemOK()->click();
    // Built from the stored values with just the mode and the quality changed, so the comparison
    // shows that the five unreadable edits left their settings alone.
    ConfigParam3DScreenShotOptionsGroup expected = stored;
    expected.ScreenShotMode = 1;
    expected.JpegQuality = 1;
    EXPECT_EQ(options(), expected);

    // A space in front of the number is accepted, and a negative step is stored as it is, for a
    // turn the other way.
    form.GetEditWidth()->setText(" 320");
    form.GetEditRotationStep()->setText("-15");
    form.GetTBXItemOK()->click();
    EXPECT_EQ(options().ImageWidth, 320);
    EXPECT_FLOAT_EQ(options().RotationStepDegree, -15.0f);
}

TEST_F(ScreenshotOptionsTest, SetSizesTheViewToTheEdits) {
    TFormVisuSkeleton window;
    window.show();
    QApplication::processEvents();
    TForm3DScreenshotOptions& form = window.GetForm3DScreenshotOptions();
    form.GetEditWidth()->setText("300");
    form.GetEditHeight()->setText("210");
    form.GetButtonSet3DViewFormSize()->click();
    QApplication::processEvents();
    int32_t width = 0, height = 0;
    // The size is read from the view's client area, not from the whole window, which also holds
    // the bars.
    window.GetViewClientSize(width, height);
    EXPECT_EQ(width, 300);
    EXPECT_EQ(height, 210);
    // A height that does not read keeps the view's own.
    form.GetEditWidth()->setText("260");
    form.GetEditHeight()->setText("x");
    form.GetButtonSet3DViewFormSize()->click();
    QApplication::processEvents();
    window.GetViewClientSize(width, height);
    // The two edits are read independently: 260 is applied although the height beside it is
    // refused and stays at 210.
    EXPECT_EQ(width, 260);
    EXPECT_EQ(height, 210);
}

// Answers the next name dialog: checks the proposal, then accepts it.
void accept_proposed_name(const std::string& p_proposed) {
    // Must be called before the action that opens the dialog, since that action returns only once
    // the dialog is closed. The text is captured by value because this function has long returned
    // by then.
    test::when_modal([p_proposed](QWidget* p_dialog) {
        EXPECT_EQ(p_dialog->windowTitle().toStdString(), "Viewpoint name");
        auto* edit = p_dialog->findChild<QLineEdit*>();
        auto* dialog = static_cast<QDialog*>(p_dialog);
        if (edit != nullptr) {
            EXPECT_EQ(edit->text().toStdString(), p_proposed);
        }
        // Reached even if no edit was found; otherwise the dialog would stay open and the test
        // would hang.
        dialog->accept();
    });
}

TEST_F(ScreenshotOptionsTest, ViewPointsAreAddedDeletedAndRenamedInTheGrid) {
    TFormVisuSkeleton window;
    ShowBoat(window);
    TForm3DScreenshotOptions& form = window.GetForm3DScreenshotOptions();
    form.show();
    TSortableStringGrid& grid = *form.GetSortableStringGridViewPoints();
    // Empty: a header row and one blank row.
    EXPECT_EQ(grid.GetRowCount(), 2);
    // GetCells takes the column first and then the row, while setCurrentCell, used further down,
    // takes the row first.
    EXPECT_EQ(grid.GetCells(0, 0), "#");
    EXPECT_EQ(grid.GetCells(1, 0), "Name");
    EXPECT_EQ(grid.GetCells(1, 1), "");

    t_listeVisuViewPoint& list = form.GetListeViewPoints();
    const t_viewPoint base = window.GetViewer().GetViewPoint();
    // These go straight into the list with their eyes shifted by 1 and 2, so the entry added by
    // the button can be recognised by its unshifted viewpoint.
    list.ajouter(named_view(base, 1, "Bow"));
    list.ajouter(named_view(base, 2, "Stern"));
    accept_proposed_name("View 2");
    form.GetTBXItemAddViewPoint()->trigger();
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.get_element(2).nom, "View 2");
    EXPECT_EQ(list.get_element(2).viewPoint, base);
    // The header and three viewpoints. The button refreshes the whole grid, so the two added
    // directly appear as well.
    EXPECT_EQ(grid.GetRowCount(), 4);
    EXPECT_EQ(grid.GetCells(0, 3), "3");
    EXPECT_EQ(grid.GetCells(1, 3), "View 2");

    // The header row selected: nothing goes.
    grid.setCurrentCell(0, 1);
    // Row 0 is the header and matches no viewpoint; the list index is the row less 1.
    form.GetTBXItemDeleteViewPoint()->trigger();
    EXPECT_EQ(list.GetCount(), 3);
    // The second row: "Stern" goes.
    grid.setCurrentCell(2, 1);
    // Row 2 is list index 1.
    form.GetTBXItemDeleteViewPoint()->trigger();
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.get_element(1).nom, "View 2");
    EXPECT_EQ(grid.GetRowCount(), 3);

    // Editing a name cell renames that viewpoint.
    grid.setCurrentCell(1, 1);
    // Opening the editor creates a line edit inside the grid, which is why it can be found as a
    // child; closing it commits the text and renames the viewpoint.
    grid.SetEditorMode(true);
    auto* editor = grid.findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText("Bow quarter");
    grid.SetEditorMode(false);
    EXPECT_EQ(list.get_element(0).nom, "Bow quarter");
    EXPECT_EQ(list.get_element(1).nom, "View 2");
}

TEST_F(ScreenshotOptionsTest, PictureForALook) {
    const char* out = std::getenv("TV_TEST_OUTPUT");
    if (out == nullptr)
        GTEST_SKIP() << "TV_TEST_OUTPUT names the folder of the pictures";
    TFormVisuSkeleton window;
    TForm3DScreenshotOptions& form = window.GetForm3DScreenshotOptions();
    // The grid shows the name alone, so an empty viewpoint will do. Adding to the list does not
    // update the grid, hence the refresh that follows.
    form.GetListeViewPoints().ajouter({{}, "Side"});
    form.RefreshViewPointGrid();
    form.show();
    form.InitFromTNSettings();
    QApplication::processEvents();
    form.grab().save(QString::fromStdString(std::string(out) + "/screenshot_options.png"));
    // The second picture shows the form without its file format panel, filled from the settings
    // again after the change.
    form.GetTBXAlignmentPanelFileFormat()->hide();
    form.InitFromTNSettings();
    QApplication::processEvents();
    form.grab().save(QString::fromStdString(std::string(out) + "/screenshot_options_web.png"));
}

} // namespace
} // namespace tv
