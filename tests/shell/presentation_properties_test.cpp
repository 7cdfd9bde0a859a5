/*
 * Exercises the presentation properties window as the go-between for the project, the stored
 * settings and the user. Project values enter the widgets through InitMaterials and
 * FillInterfaceFromTNProjet and return through FillTNProjetFromInterface, so a test changes one
 * end and reads the other. Construction also reads switches, picture files and placement from the
 * settings, and choosing a logo or confirming writes some of them back. For that reason the
 * fixture resets those settings before it lets a test make a window. Its boat pointer refers into
 * the project it owns and lasts only as long as that project.
 */
#include "shell_fixtures.h"

#include "boat/project/viewer_project.h"
#include "boat/sail/voile_sk.h"
#include "platform/bmp_codec.h"
#include "platform/jpeg_codec.h"
#include "platform/stream.h"
#include "sample_project/sample_project.h"
#include "settings/tarvano_software.h"
#include "shell/presentation_properties.h"
#include "shell/start_up.h"
#include "support/ui/when_modal.h"
#include "surface/groupe_tissu.h"
#include "view/window3d/form_visu_skeleton_windows.h"
#include "view/windows/form_import_html.h"
#include "view/windows/form_import_picture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tv::test {
namespace {

// Fills everything with 255 and then overwrites the first byte of each four-byte pixel, so green,
// blue and alpha stay at 255. A picture of 2 by 1 has 8 bytes, of which bytes 0 and 4 take p_red.
RgbaPicture flat_picture(int32_t p_width, int32_t p_height, uint8_t p_red) {
    RgbaPicture picture;
    picture.width = p_width;
    picture.height = p_height;
    // Each factor is widened before multiplying, so the byte count is not computed in 32 bits.
    picture.pixels.assign(static_cast<size_t>(p_width) * static_cast<size_t>(p_height) * 4, 255);
    for (size_t i = 0; i < picture.pixels.size(); i += 4)
        picture.pixels[i] = p_red;
    return picture;
}

void write_bytes(const std::string& p_file, const std::vector<uint8_t>& p_bytes) {
    write_file_atomically(p_file, p_bytes.data(), p_bytes.size());
}

// The sample project, each sail given material groups of its own.
class PresentationPropertiesTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        register_program_services();
        // The settings are reached through a global accessor and the window's constructor reads
        // them, so they are put into a known state before any test makes a window.
        tarvano_software().GetSettings().f_config.confWindows.confFormPresentation.width = -1;
        tarvano_software().GetSettings().f_config.PresentationProperties = {};
        project = make_sample_project();
        boat = project->GetBoat0();
        ASSERT_NE(boat, nullptr);
        ASSERT_EQ(boat->Getliste_voiles().GetCount(), 2);
        // Sail 0 gets three groups and sail 1 two. The tests refer to these names and to this
        // order of sails.
        const std::vector<std::vector<std::string>> groups = {{"Dacron", "Mylar", "Patch"},
                                                              {"Laminate", "Tape"}};
        for (int32_t i = 0; i < 2; ++i) {
            auto list = std::make_unique<t_listeGroupTissu>();
            for (const std::string& name : groups[static_cast<size_t>(i)]) {
                t_groupTissu group;
                group.nom = name;
                list->Ajouter(group);
            }
            // The sail takes ownership of the list, so it is handed over only once it has been
            // filled.
            boat->Getliste_voiles().get_voileSk(i)->SetListeGroupeTissu(std::move(list));
        }
    }

    // The window made and filled from the project as the publishing command does.
    std::unique_ptr<TFormPresentationProperties> filled_window() {
        auto window = std::make_unique<TFormPresentationProperties>();
        // The sails go in before the project, so that the project's stored choices apply to
        // materials the window already knows.
        window->InitMaterials(boat->Getliste_voiles());
        window->FillInterfaceFromTNProjet(*project, boat);
        return window;
    }

    // Reads through at(), so a sail without a list raises an exception instead of reading past the
    // end of the vector. The names are copied out so that they can be compared as plain strings.
    static std::vector<std::string> offered(const t_TarvanoViewerProject& p_project, size_t p_sail) {
        std::vector<std::string> names;
        const TStringList& list = p_project.f_sailMaterialLists.at(p_sail);
        for (int i = 0; i < list.GetCount(); ++i)
            names.push_back(list[i]);
        return names;
    }

    std::unique_ptr<t_TarvanoViewerProject> project;
    t_bateau* boat = nullptr;
};

TEST_F(PresentationPropertiesTest, ProjectToWindowToProjectKeepsEveryField) {
    // Starts at 0 so that the 1 read from the copy shows that the window sets it itself instead of
    // carrying it over.
    project->f_propertiesSet = 0;
    project->f_author = "Ann";
    project->f_designerEmail = "ann@example.org";
    project->f_comment = "For the regatta";
    project->f_passwordProtected = 1;
    project->f_password = "pw";
    project->f_materialSelection = 1;
    project->f_sameMaterialForPatches = 0;
    project->f_sailMaterialLists.resize(2);
    project->f_sailMaterialLists[0].Add("Mylar");
    project->f_sailMaterialLists[1].Add("Laminate");
    project->f_sailMaterialLists[1].Add("Tape");
    project->f_showLogo = 1;
    // The logo, background and picture differ in size and in red value, so swapping two of them on
    // the way would be noticed.
    project->f_logo = flat_picture(20, 10, 1);
    project->f_showBackground = 1;
    project->f_background = flat_picture(30, 40, 2);
    project->f_jpegQuality = 55;
    project->f_showMeasurementRules = 1;
    project->f_showMeasurementTools = 0;
    project->f_allowRigEdition = 1;
    project->f_includeShadows = 1;
    project->f_showPicture = 1;
    project->f_picture = flat_picture(8, 8, 3);
    project->f_showHTML = 1;
    project->f_html.Add("<b>hello</b>");
    // A chart has to exist here, or its absence at the end of the test would prove nothing.
    project->f_sailChart = std::make_unique<t_SailChart>();

    auto window = filled_window();
    EXPECT_EQ(window->windowTitle(), "Presentation properties");
    EXPECT_TRUE(window->GetEditPassword()->isEnabled());
    EXPECT_TRUE(window->GetTreeMaterials()->isEnabled());

    // The values are written to a second project, so that what is found there came through the
    // window and was not simply left from the first one.
    auto copy = make_sample_project();
    window->FillTNProjetFromInterface(*copy, boat);
    EXPECT_EQ(copy->f_propertiesSet, 1);
    EXPECT_EQ(copy->f_author, "Ann");
    EXPECT_EQ(copy->f_designerEmail, "ann@example.org");
    EXPECT_EQ(copy->f_comment, "For the regatta");
    EXPECT_EQ(copy->f_passwordProtected, 1);
    EXPECT_EQ(copy->f_password, "pw");
    EXPECT_EQ(copy->f_materialSelection, 1);
    EXPECT_EQ(copy->f_sameMaterialForPatches, 0);
    EXPECT_EQ(offered(*copy, 0), std::vector<std::string>{"Mylar"});
    EXPECT_EQ(offered(*copy, 1), (std::vector<std::string>{"Laminate", "Tape"}));
    EXPECT_EQ(copy->f_showLogo, 1);
    EXPECT_EQ(copy->f_logo, project->f_logo);
    EXPECT_EQ(copy->f_showBackground, 1);
    EXPECT_EQ(copy->f_background, project->f_background);
    EXPECT_EQ(copy->f_jpegQuality, 55);
    EXPECT_EQ(copy->f_showMeasurementRules, 1);
    EXPECT_EQ(copy->f_showMeasurementTools, 0);
    EXPECT_EQ(copy->f_allowRigEdition, 1);
    EXPECT_EQ(copy->f_includeShadows, 1);
    EXPECT_EQ(copy->f_showPicture, 1);
    EXPECT_EQ(copy->f_picture, project->f_picture);
    EXPECT_EQ(copy->f_showHTML, 1);
    EXPECT_EQ(copy->f_html.GetText(), project->f_html.GetText());

    // Confirming always removes the presentation chart.
    window->FillTNProjetFromInterface(*project, boat);
    EXPECT_EQ(project->f_sailChart, nullptr);
}

TEST_F(PresentationPropertiesTest, AnUncheckedPasswordIsEmptiedAndItsEditDisabled) {
    project->f_passwordProtected = 1;
    project->f_password = "pw";
    auto window = filled_window();
    window->GetCheckBoxPassword()->setChecked(false);
    EXPECT_FALSE(window->GetEditPassword()->isEnabled());
    // Setting the text from code works on a disabled edit too. The check box therefore decides
    // what is stored, whatever the edit still holds.
    window->GetEditPassword()->setText("still typed");
    window->FillTNProjetFromInterface(*project, boat);
    EXPECT_EQ(project->f_passwordProtected, 0);
    EXPECT_EQ(project->f_password, "");
}

// One trip through the window: the quality held by the project, what the spin box makes of it, and
// what is written back on confirming.
struct PresentationCompressionCase {
    uint8_t stored;
    int shown;
    uint8_t storedBack;
};

TEST_F(PresentationPropertiesTest, CompressionIsBroughtIntoItsRange) {
    // The range is 1 to 100, so 150 comes down to 100 and 0 goes up to 1. The corrected number is
    // also what returns to the project, so confirming without an edit can still change a stored
    // value.
    const PresentationCompressionCase cases[] = {{150, 100, 100}, {0, 1, 1}, {55, 55, 55}, {100, 100, 100}};
    for (const PresentationCompressionCase& item : cases) {
        // The cast makes the trace print a number; an 8-bit value would be printed as a character.
        SCOPED_TRACE(int(item.stored));
        project->f_jpegQuality = item.stored;
        auto window = filled_window();
        EXPECT_EQ(window->GetSpinEditCompression()->value(), item.shown);
        window->FillTNProjetFromInterface(*project, boat);
        EXPECT_EQ(project->f_jpegQuality, item.storedBack);
    }
    // A window not yet filled from a project shows the starting value of 80.
    TFormPresentationProperties fresh;
    EXPECT_EQ(fresh.GetSpinEditCompression()->value(), 80);
    EXPECT_EQ(fresh.GetSpinEditCompression()->maximum(), 100);
}

TEST_F(PresentationPropertiesTest, PicturesReadFromFilesShowAtTheirSizeOrStretched) {
    // The two sizes lie on either side of a 105 by 105 space. 100 by 80 fits and is shown as it
    // is; 100 by 120 is too tall, so the label becomes 105 by 105 while the bitmap keeps its 120
    // rows.
    write_bytes(temp.file("small.bmp"), encode_bmp(flat_picture(100, 80, 9)));
    write_bytes(temp.file("tall.bmp"), encode_bmp(flat_picture(100, 120, 9)));
    write_bytes(temp.file("photo.JPG"), encode_jpeg(flat_picture(50, 60, 200), 90));
    write_bytes(temp.file("broken.jpg"), {1, 2, 3});
    TFormPresentationProperties window;
    window.LoadLogoImage(temp.file("small.bmp"), nullptr);
    EXPECT_EQ(window.GetImageLogo()->size(), QSize(100, 80));
    EXPECT_EQ(window.f_BitmapLogo.width, 100);
    window.LoadLogoImage(temp.file("tall.bmp"), nullptr);
    EXPECT_EQ(window.GetImageLogo()->size(), QSize(105, 105));
    EXPECT_EQ(window.f_BitmapLogo.height, 120);
    // JPEG by its extension, whatever its case.
    window.LoadBackgroundImage(temp.file("photo.JPG"), nullptr);
    EXPECT_EQ(window.f_BitmapBackground.width, 50);
    EXPECT_EQ(window.GetImageBackground()->size(), QSize(50, 60));
    // A stream holds a bitmap file.
    TMemoryStream stream;
    const std::vector<uint8_t> bmp = encode_bmp(flat_picture(12, 7, 4));
    stream.WriteBuffer(bmp.data(), static_cast<int64_t>(bmp.size()));
    // Writing leaves the position at the end of the data; without this step the reader would find
    // nothing left to read.
    stream.SetPosition(0);
    // When a stream is given, the file name is not used, not even its extension: the content is
    // read as a bitmap despite the ".jpg".
    window.LoadLogoImage("ignored.jpg", &stream);
    EXPECT_EQ(window.f_BitmapLogo.width, 12);
    // What does not read is ignored.
    window.LoadBackgroundImage(temp.file("broken.jpg"), nullptr);
    window.LoadBackgroundImage(temp.file("missing.bmp"), nullptr);
    // A failed read does not keep the earlier picture: the 50 by 60 photo loaded above is gone.
    EXPECT_TRUE(window.f_BitmapBackground.Empty());
}

TEST_F(PresentationPropertiesTest, CreationTakesThePlacementAndTheSettingsDefaults) {
    ConfigPresentationPropertiesGroup& settings =
        tarvano_software().GetSettings().f_config.PresentationProperties;
    settings.ShowMeasurementTools = true;
    settings.DisplayBackground = true;
    write_bytes(temp.file("logo.bmp"), encode_bmp(flat_picture(30, 20, 5)));
    // Spaces around the stored name have to be trimmed before the file is opened, otherwise the
    // logo would not be found.
    settings.LogoFilename = "  " + temp.file("logo.bmp") + " ";
    settings.BackgroundFilename = temp.file("missing.jpg");
    {
        // The window is destroyed at the end of this inner block, and by then its position has to
        // be in the settings that are read below.
        TFormPresentationProperties window;
        EXPECT_EQ(window.pos(), QPoint(390, 53));
        EXPECT_EQ(window.f_inputMode, 1);
        EXPECT_FALSE(window.GetCheckBoxShowMeasurementRules()->isChecked());
        EXPECT_TRUE(window.GetCheckBoxShowMeasurementTools()->isChecked());
        EXPECT_FALSE(window.GetCheckBoxDisplayLogo()->isChecked());
        EXPECT_TRUE(window.GetCheckBoxDisplayBackground()->isChecked());
        // The logo is loaded although its display switch is off, so turning the switch on later
        // has a picture to show.
        EXPECT_EQ(window.f_BitmapLogo.width, 30);
        EXPECT_TRUE(window.f_BitmapBackground.Empty());
        // Select... follows its box and the input mode.
        EXPECT_FALSE(window.GetButtonSelectLogo()->isEnabled());
        EXPECT_TRUE(window.GetButtonSelectBackground()->isEnabled());
        // A Select button needs both its check box and input mode 1. The background's box is still
        // checked here, so the mode alone disables the button.
        window.SetInputMode(0);
        EXPECT_FALSE(window.GetButtonSelectBackground()->isEnabled());
        window.move(12, 34);
    }
    const t_configWindow& record = tarvano_software().GetSettings().f_config.confWindows.confFormPresentation;
    EXPECT_EQ(record.left, 12);
    EXPECT_EQ(record.top, 34);
}

TEST_F(PresentationPropertiesTest, ChosenLogoReachesTheSettingsEvenWhenCancelled) {
    // The setting names a file, but the chooser is offered its folder, here "logos".
    tarvano_software().GetSettings().f_config.FabrikSheet.LogoPath = temp.file("logos/old.bmp");
    write_bytes(temp.file("new.bmp"), encode_bmp(flat_picture(16, 16, 7)));
    TFormPresentationProperties window;
    std::string offeredFolder;
    // Replaces the file dialog, so the test can check what it is asked and answer at once. The
    // lambda holds references to locals and the fixture, so it must not be called after the test
    // has ended.
    window.f_pictureFileChooser = [&](const std::string& p_title, const std::string& p_folder,
                                      const std::string& p_filter) {
        EXPECT_EQ(p_title, "Select image file");
        EXPECT_EQ(p_filter, "*.bmp; *.jpg; *.jpeg|*.bmp; *.jpeg; *.jpg");
        offeredFolder = p_folder;
        return temp.file("new.bmp");
    };
    window.show();
    // The handler is called directly because the logo box is still clear, which leaves the button
    // disabled, and Qt would not deliver a click to it.
    window.ButtonSelectLogoClick();
    EXPECT_EQ(offeredFolder, temp.file("logos"));
    // Choosing a file checks the display box by itself, and that in turn enables the button.
    EXPECT_TRUE(window.GetCheckBoxDisplayLogo()->isChecked());
    EXPECT_TRUE(window.GetButtonSelectLogo()->isEnabled());
    EXPECT_EQ(window.f_BitmapLogo.width, 16);
    // Escape leaves the window without confirming. The file name and the logo switch are in the
    // settings all the same, so they do not wait for OK.
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.f_sortieOk);
    const ConfigPresentationPropertiesGroup& settings =
        tarvano_software().GetSettings().f_config.PresentationProperties;
    EXPECT_EQ(settings.LogoFilename, temp.file("new.bmp"));
    EXPECT_TRUE(settings.DisplayLogo);
}

TEST_F(PresentationPropertiesTest, OkStoresTheSwitchesAndShowingClearsTheExit) {
    auto window = filled_window();
    // Set beforehand so that the reset is visible: without it, an OK from an earlier use would
    // still count when the window is shown again.
    window->f_sortieOk = true;
    window->show();
    EXPECT_FALSE(window->f_sortieOk);
    // Checked only after show(), because in Qt a child of a hidden window is not visible in any
    // case and the test would prove nothing.
    EXPECT_FALSE(window->GetCheckBoxShowSailChart()->isVisible());
    EXPECT_FALSE(window->GetButtonEditSailChart()->isVisible());
    window->GetCheckBoxShowMeasurementRules()->setChecked(true);
    window->GetCheckBoxAllowRigEdition()->setChecked(true);
    window->GetCheckBoxDisplayBackground()->setChecked(true);
    // Return pressed in an edit field confirms the window just as OK does.
    QTest::keyClick(window->GetEditAuthor(), Qt::Key_Return);
    EXPECT_TRUE(window->f_sortieOk);
    EXPECT_FALSE(window->isVisible());
    const ConfigPresentationPropertiesGroup& settings =
        tarvano_software().GetSettings().f_config.PresentationProperties;
    EXPECT_TRUE(settings.ShowMeasurementRules);
    EXPECT_TRUE(settings.AllowRigEdition);
    EXPECT_TRUE(settings.DisplayBackground);
    // The logo box was not touched, so its switch stays off: each box is stored under its own
    // setting.
    EXPECT_FALSE(settings.DisplayLogo);
}

TEST_F(PresentationPropertiesTest, MaterialStatesToggleAndSailNodesStay) {
    // Material selection has to be on, as a disabled tree would ignore the keys and clicks sent
    // below.
    project->f_materialSelection = 1;
    auto window = filled_window();
    QTreeWidget& tree = *window->GetTreeMaterials();
    ASSERT_EQ(tree.topLevelItemCount(), 2);
    QTreeWidgetItem* sail = tree.topLevelItem(0);
    EXPECT_TRUE(sail->isExpanded());
    EXPECT_EQ(TFormPresentationProperties::MaterialState(*sail), kMaterialNoState);
    // The sample's panels bring a group of their own besides the three given.
    QTreeWidgetItem* mylar = nullptr;
    // Looked up by its text because the extra group makes a fixed child index unreliable.
    for (int c = 0; c < sail->childCount(); ++c)
        if (sail->child(c)->text(0) == "Mylar")
            mylar = sail->child(c);
    ASSERT_NE(mylar, nullptr);
    EXPECT_EQ(TFormPresentationProperties::MaterialState(*mylar), kMaterialAvailable);

    // Keys, clicks and item rectangles need a window that is shown and laid out.
    window->show();
    tree.setCurrentItem(mylar);
    QTest::keyClick(&tree, Qt::Key_Space);
    // Without a stored list the material starts as available, so the first press of Space takes it
    // away. The check mark has to follow the state.
    EXPECT_EQ(TFormPresentationProperties::MaterialState(*mylar), kMaterialUnavailable);
    EXPECT_EQ(mylar->checkState(0), Qt::Unchecked);
    window->ToggleMaterial(mylar);
    EXPECT_EQ(TFormPresentationProperties::MaterialState(*mylar), kMaterialAvailable);
    tree.setCurrentItem(sail);
    // Space reaches a sail node too, but such a node has no state to toggle and must not gain one.
    QTest::keyClick(&tree, Qt::Key_Space);
    EXPECT_EQ(TFormPresentationProperties::MaterialState(*sail), kMaterialNoState);

    // A click on the state mark toggles; one on the text does not.
    const QRect row = tree.visualItemRect(mylar);
    // Two pixels inside the right edge of the row is well clear of the check mark, so this click
    // may select the row but leaves the state alone.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, QPoint(row.right() - 2, row.center().y()));
    EXPECT_EQ(TFormPresentationProperties::MaterialState(*mylar), kMaterialAvailable);
    QStyleOptionViewItem option;
    option.initFrom(&tree);
    option.rect = row;
    // The style reserves room for a check mark only when this feature is set; without it the
    // rectangle requested next would not be where the mark is drawn.
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect mark = tree.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &tree);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, mark.center());
    EXPECT_EQ(TFormPresentationProperties::MaterialState(*mylar), kMaterialUnavailable);
}

TEST_F(PresentationPropertiesTest, PictureAndHtmlAreEditedInTheirImportWindows) {
    TFormPresentationProperties window;
    const RgbaPicture picture = flat_picture(6, 5, 3);
    // A size of 6 by 5 is given here so that the import window can be seen to open with the
    // current picture.
    window.SetBitmapPicture(&picture);
    TStringList lines;
    lines.Add("<p>one</p>");
    window.SetStringListHTML(&lines);
    // Cancelled: nothing changes; confirmed: the windows' contents come back.
    when_modal([](QWidget* p_modal) {
        auto* import = dynamic_cast<TFormImportPicture*>(p_modal);
        ASSERT_NE(import, nullptr);
        EXPECT_EQ(import->GetBitmap().size(), QSize(6, 5));
        import->SetBitmap(QImage(9, 4, QImage::Format_ARGB32));
        import->reject();
    });
    // This call returns only once the modal window has closed, so the action that is to run inside
    // that window has to be registered before it.
    window.ButtonEditPictureClick();
    EXPECT_EQ(window.f_BitmapPicture, picture);
    when_modal([](QWidget* p_modal) {
        auto* import = dynamic_cast<TFormImportPicture*>(p_modal);
        ASSERT_NE(import, nullptr);
        // A new QImage has undefined pixels, so it is filled before one of them is compared.
        QImage other(9, 4, QImage::Format_ARGB32);
        other.fill(Qt::blue);
        import->SetBitmap(other);
        import->ButtonOKClick();
    });
    window.ButtonEditPictureClick();
    EXPECT_EQ(window.f_BitmapPicture.width, 9);
    // Pixels are stored as red, green, blue and alpha, so index 2 is the blue byte.
    EXPECT_EQ(window.f_BitmapPicture.At(0, 0)[2], 255);
    when_modal([](QWidget* p_modal) {
        auto* import = dynamic_cast<TFormImportHTML*>(p_modal);
        ASSERT_NE(import, nullptr);
        // Trimmed because the list's text can end in a line break that is not part of the markup.
        EXPECT_EQ(import->GetMemoHTML()->toPlainText().trimmed(), "<p>one</p>");
        import->GetMemoHTML()->setPlainText("<p>two</p>\n<p>three</p>");
        import->ButtonOKClick();
    });
    window.ButtonEditHTMLClick();
    // The memo's text is split at the line break, so two paragraphs come back as two entries.
    ASSERT_EQ(window.f_StringListHTML.GetCount(), 2);
    EXPECT_EQ(window.f_StringListHTML[1], "<p>three</p>");
    destroy_secondary_windows();
}

TEST_F(PresentationPropertiesTest, SailsWithoutAStoredListKeepAllTheirMaterials) {
    // One list for two sails: sail 0 is limited to "Patch" and sail 1 has nothing stored.
    project->f_sailMaterialLists.resize(1);
    project->f_sailMaterialLists[0].Add("Patch");
    auto window = filled_window();
    window->FillTNProjetFromInterface(*project, boat);
    // Writing back brings the lists up to one for each sail, so the project no longer depends on a
    // list being absent.
    ASSERT_EQ(project->f_sailMaterialLists.size(), 2u);
    EXPECT_EQ(offered(*project, 0), std::vector<std::string>{"Patch"});
    std::vector<std::string> all;
    // The expected names are read from the sail itself, because its panels add a group to the two
    // that the fixture gives it.
    const t_listeGroupTissu& groups = *boat->Getliste_voiles().get_voileSk(1)->GetListeGroupeTissu();
    for (int32_t g = 0; g < groups.GetCount(); ++g)
        all.push_back(groups.get_GroupTissu(g).nom);
    // Checking the count first keeps the comparison below from passing on two empty lists.
    EXPECT_EQ(all.size(), 3u);
    EXPECT_EQ(offered(*project, 1), all);
}

} // namespace
} // namespace tv::test
