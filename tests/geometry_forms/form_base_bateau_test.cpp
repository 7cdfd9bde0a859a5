// The boat library dialog: reading the library in its encodings and separators, searching,
// editing and writing one line back, the model file of a boat and the seed file.
#include "geometry_forms/form_base_bateau.h"

#include "form_folders.h"
#include "support/recording_notifier.h"
#include "support/temp_dir.h"
#include "support/text_files.h"
#include "support/ui/when_modal.h"
#include "url_recorder.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>

namespace tv {
namespace {

const std::string kHeadings = "Boat type;Version;Rig;Rules;Comment;I;J;P;E;LP;I1;J1;I2;J2;Morvel file\r\n"
                              ";;;;;m;m;m;m;m;m;m;m;m;\r\n";

// The temporary folder belongs to the base class, so it exists before the folder overrides that
// point into it. Both are in place before a test body builds its dialog, and the overrides are
// cleared before the folder's own member is destroyed.
class BoatLibraryTest : public test::TempDirTest {
protected:
    std::string library() const { return temp.file("docs/Morvel/boat.csv"); }
    // FormFolders creates only the documents and program folders, so the Morvel folder has to be
    // made here. Tests that skip this helper start with no library at all.
    void write_library(const std::string& bytes) const {
        std::filesystem::create_directories(temp.file("docs/Morvel"));
        test::write_text(library(), bytes);
    }
    // Searches and selects the first line found.
    static void select_first(TFormBaseBateau& dialog, const QString& words) {
        // An ASSERT leaves only the function it stands in and needs a void return type, hence a
        // helper that returns nothing. Setting the current item is what makes the dialog take the
        // boat as selected.
        dialog.JvComboBoxNomBateau->setEditText(words);
        dialog.SearchBoats();
        ASSERT_GT(dialog.JvListViewBateau->topLevelItemCount(), 0);
        dialog.JvListViewBateau->setCurrentItem(dialog.JvListViewBateau->topLevelItem(0));
    }
    static QStringList found_types(const TFormBaseBateau& dialog) {
        QStringList types;
        for (int i = 0; i < dialog.JvListViewBateau->topLevelItemCount(); ++i)
            types << dialog.JvListViewBateau->topLevelItem(i)->text(0);
        return types;
    }

    test::FormFolders folders{temp};
    test::RecordingNotifier notifier;
};

TEST_F(BoatLibraryTest, LibraryIsReadInItsEncodingAndSeparator) {
    struct LibraryCase {
        const char* name;
        std::string bytes;
        const char* separator;
        int boats;
        const char* type;
        float i;
    };
    // Each case gives the bytes and the separator expected from them. The units line decides the
    // separator, and the headings line serves when the units line is empty. The comma case also
    // puts spaces around V1 and 12.5, and the number must still read as 12.5.
    const LibraryCase cases[] = {
        {"semicolons with a byte-order mark",
         "\xEF\xBB\xBF" + kHeadings + "Caf\xC3\xA9 40;V1;Sloop;IRC;Nice;12.5;4;11;3.8;;;;;;abc.xvka\r\n", ";",
         1, "Caf\xC3\xA9 40", 12.5f},
        {"commas without mark",
         "Boat type,Version,Rig\r\n,,,,,m,m\r\nAbc 40, V1 ,Sloop,IRC,Nice, 12.5 ,4,11,3.8\r\nB,,,,,1\r\n",
         ",", 2, "Abc 40", 12.5f},
        {"Windows-1252", kHeadings + "Caf\xE9 30;V;Sloop;;;10;3;9;3;;;;;;\r\n", ";", 1, "Caf\xC3\xA9 30",
         10.0f},
        {"line 0 when line 1 is empty", "a,b,c\r\n\r\nX,,,,,2\r\n", ",", 1, "X", 2.0f},
        {"headings only", kHeadings, ";", 0, "", 0.0f},
    };
    for (const LibraryCase& c : cases) {
        SCOPED_TRACE(c.name);
        write_library(c.bytes);
        TFormBaseBateau dialog;
        EXPECT_EQ(dialog.f_separateurColonnesFichierSource, c.separator);
        ASSERT_EQ(dialog.f_listBateau.GetCount(), c.boats);
        if (c.boats > 0) {
            const t_BoatGenOD* boat = dialog.f_listBateau.get_PriseCoteBoatGenOD(0);
            EXPECT_EQ(boat->f_type, c.type);
            EXPECT_FLOAT_EQ(boat->f_I, c.i);
            // The library has no column for this field, so it holds -1000 whatever the line says.
            EXPECT_FLOAT_EQ(boat->f_BASRoof, -1000.0f);
            EXPECT_EQ(dialog.f_listPosBateauDansFichier.Items(0), 2);
        }
        // No type contains these letters, so the label shows zero found over the number of boats
        // read, which is 0/0 for the library with headings only.
        dialog.JvComboBoxNomBateau->setEditText("zzz");
        dialog.SearchBoats();
        EXPECT_EQ(dialog.labelNbBoat->text(), QStringLiteral("0/%1").arg(c.boats));
    }
    EXPECT_TRUE(notifier.messages.empty());
}

TEST_F(BoatLibraryTest, AllColumnsOfALineMakeTheBoat) {
    write_library(kHeadings + "Abc 40;V1;Fractional;IRC;Nice;12.5;4;11;3.8;13;10;3.5;9;3;abc.xvka\r\n");
    TFormBaseBateau dialog;
    ASSERT_EQ(dialog.f_listBateau.GetCount(), 1);
    const t_BoatGenOD* boat = dialog.f_listBateau.get_PriseCoteBoatGenOD(0);
    // The boat's name is filled from the second column, headed Version, while the first column
    // goes to f_type.
    EXPECT_EQ(boat->f_nomBateau, "V1");
    EXPECT_EQ(boat->f_greement, "Fractional");
    EXPECT_EQ(boat->f_jauge, "IRC");
    EXPECT_EQ(boat->f_COMMENT, "Nice");
    // The nine dimensions follow the column order I, J, P, E, LP, I1, J1, I2, J2. Their values
    // differ from one another except 13, 10 and the like being unique too, so two swapped columns
    // would show.
    const float expected[] = {12.5f, 4, 11, 3.8f, 13, 10, 3.5f, 9, 3};
    const float actual[] = {boat->f_I,  boat->f_J,  boat->f_P,  boat->f_E, boat->f_LP,
                            boat->f_I1, boat->f_J1, boat->f_I2, boat->f_J2};
    for (int d = 0; d < 9; ++d)
        EXPECT_FLOAT_EQ(actual[d], expected[d]) << d;
    EXPECT_EQ(boat->f_MorvelModelFilename, "abc.xvka");
    EXPECT_EQ(dialog.windowTitle(), "Boat database (local)");
    EXPECT_EQ(dialog.JvListViewBateau->columnCount(), 15);
    EXPECT_EQ(dialog.JvListViewBateau->columnWidth(0), 190);
    EXPECT_EQ(dialog.JvListViewBateau->columnWidth(14), 185);
}

TEST_F(BoatLibraryTest, BadNumberEndsTheReadingAndNamesItsPlace) {
    write_library(kHeadings + "Good;v;r;j;c;12;4\r\nBad;v;r;j;c;12;abc\r\nLater;v;r;j;c;1\r\n");
    TFormBaseBateau dialog;
    ASSERT_EQ(notifier.messages.size(), 1u);
    EXPECT_NE(notifier.messages[0].find("'abc'"), std::string::npos) << notifier.messages[0];
    EXPECT_NE(notifier.messages[0].find("line 4, column 7"), std::string::npos) << notifier.messages[0];
    ASSERT_EQ(dialog.f_listBateau.GetCount(), 1);
    EXPECT_EQ(dialog.f_listBateau.get_PriseCoteBoatGenOD(0)->f_type, "Good");
    // The search box is filled with the boats read before the error; findText gives -1 for a
    // missing text.
    EXPECT_GE(dialog.JvComboBoxNomBateau->findText("Good"), 0);
}

TEST_F(BoatLibraryTest, SearchFindsEveryWordAnywhereInTheType) {
    write_library(kHeadings + "Abc 4;a;;;;1\r\nXabc 400;b;;;;2\r\nAbc 40;c;;;;3.456\r\n40 ABC;d;;;;4\r\n");
    TFormBaseBateau dialog;
    EXPECT_EQ(dialog.JvComboBoxNomBateau->itemText(0), "40 ABC"); // the search box's items, sorted
    // The text splits into the words abc and 40, with case and extra spaces ignored. Abc 4 lacks
    // 40 and drops out, while Xabc 400 contains both inside longer words and stays. The result is
    // sorted by type, not in file order.
    dialog.JvComboBoxNomBateau->setEditText("  abc   40 ");
    dialog.SearchBoats();
    EXPECT_EQ(found_types(dialog), (QStringList{"40 ABC", "Abc 40", "Xabc 400"}));
    EXPECT_EQ(dialog.labelNbBoat->text(), "3/4");
    EXPECT_EQ(dialog.JvListViewBateau->topLevelItem(1)->text(5), "3.46");

    // The selected boat is found again by the next search.
    dialog.JvListViewBateau->setCurrentItem(dialog.JvListViewBateau->topLevelItem(1));
    // The pointer is kept to check that the next search ends on the same boat object, not merely
    // on one with the same text. The list rounds 3.456 to 3.46, but the edit shows the full value.
    t_BoatGenOD* selected = dialog.f_boatSelected;
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(dialog.EditBoatSelected->text(), "Abc 40");
    EXPECT_EQ(dialog.EditDimensions[0]->text(), "3.456");
    dialog.JvComboBoxNomBateau->setEditText("ABC");
    dialog.SearchBoats();
    EXPECT_EQ(found_types(dialog).size(), 4);
    EXPECT_EQ(dialog.f_boatSelected, selected);
    ASSERT_NE(dialog.JvListViewBateau->currentItem(), nullptr);
    EXPECT_EQ(dialog.JvListViewBateau->currentItem()->text(0), "Abc 40");

    // No word: no line, no boat.
    dialog.JvComboBoxNomBateau->setEditText("   ");
    // Blank text finds nothing rather than everything, and it also drops the selected boat and
    // clears its edit.
    dialog.SearchBoats();
    EXPECT_EQ(dialog.JvListViewBateau->topLevelItemCount(), 0);
    EXPECT_EQ(dialog.f_boatSelected, nullptr);
    EXPECT_EQ(dialog.EditBoatSelected->text(), "");
}

TEST_F(BoatLibraryTest, SavingRewritesOnlyTheEditedLine) {
    // The raw E9 byte must come back unchanged: a save that converted the whole file to another
    // encoding would alter this line too.
    const std::string others = kHeadings + "Caf\xE9 30;V;Sloop;;;10;3;9;3;;;;;;\r\n";
    write_library(others + "Abc 40;V1;Sloop;IRC;Old;12.5;4;11;3.8;0;0;0;0;0;abc.xvka\r\nLast;;;;;1\r\n");
    TFormBaseBateau dialog;
    select_first(dialog, "abc");
    EXPECT_TRUE(dialog.ButtonSelectBoat->isEnabled());
    EXPECT_FALSE(dialog.EditComment->isEnabled());

    // One button does both jobs: the first click enters edit mode, the second saves and leaves it.
    // Choosing and cancelling are disabled in between.
    dialog.EditSaveClick();
    EXPECT_TRUE(dialog.f_editMode);
    EXPECT_EQ(dialog.ButtonEditSave->text(), "Save");
    EXPECT_FALSE(dialog.ButtonSelectBoat->isEnabled());
    EXPECT_FALSE(dialog.ButtonCancel->isEnabled());
    EXPECT_TRUE(dialog.EditComment->isEnabled());
    EXPECT_FALSE(dialog.EditBoatSelected->isReadOnly());
    // The semicolon is this file's separator, so it is written as a comma to keep the line at its
    // fifteen columns. The boat in memory keeps the text as typed.
    dialog.EditComment->setText("reef; new");
    // A dimension that does not read keeps the stored 12.5, without a message, while the valid
    // 4.25 beside it is saved.
    dialog.EditDimensions[0]->setText("not a number");
    dialog.EditDimensions[1]->setText("4.25");
    dialog.EditSaveClick();

    EXPECT_FALSE(dialog.f_editMode);
    EXPECT_EQ(dialog.ButtonEditSave->text(), "Edit");
    EXPECT_EQ(test::read_text(library()),
              others + "Abc 40;V1;Sloop;IRC;reef, new;12.5;4.25;11;3.8;0;0;0;0;0;abc.xvka\r\nLast;;;;;1\r\n");
    ASSERT_NE(dialog.f_boatSelected, nullptr);
    EXPECT_FLOAT_EQ(dialog.f_boatSelected->f_I, 12.5f);
    EXPECT_EQ(dialog.EditComment->text(), "reef; new");
    EXPECT_EQ(dialog.EditDimensions[1]->text(), "4.25");
    EXPECT_TRUE(notifier.messages.empty());

    // Cancelling an edit shows the stored values again.
    dialog.EditSaveClick();
    dialog.EditVersion->setText("changed");
    dialog.CancelEditBoatClick();
    EXPECT_EQ(dialog.EditVersion->text(), "V1");
}

TEST_F(BoatLibraryTest, ModelFileIsAskedForAndWrittenIntoTheLine) {
    write_library(kHeadings + "Abc 40;V1;;;;12.5\r\n");
    TFormBaseBateau dialog;
    // The menu entry is updated each time the menu opens, so the popup handler is called once
    // without a boat and again after the selection.
    dialog.AdvancedMenuPopup();
    EXPECT_FALSE(dialog.ActionDefineMorvelFile->isVisible());
    select_first(dialog, "abc");
    dialog.AdvancedMenuPopup();
    EXPECT_TRUE(dialog.ActionDefineMorvelFile->isVisible());
    EXPECT_EQ(dialog.ActionDefineMorvelFile->text(), "Define Morvel file for \"Abc 40\"");

    QString offered;
    QString caption;
    // The answer is set up before the click, because the input dialog is modal and has to be
    // filled in and accepted while the click is still running.
    test::when_modal([&](QWidget* modal) {
        caption = modal->windowTitle();
        auto* edit = modal->findChild<QLineEdit*>();
        offered = edit->text();
        edit->setText("  model.xvka ");
        static_cast<QDialog*>(modal)->accept();
    });
    dialog.DefineMorvelFileClick();
    EXPECT_EQ(caption, "Morvel file input");
    EXPECT_EQ(offered, "MorvelFilename.xvka");
    EXPECT_EQ(dialog.f_listBateau.get_PriseCoteBoatGenOD(0)->f_MorvelModelFilename, "model.xvka");
    // The line had six fields and is written with all fifteen: the eight dimensions after 12.5
    // become 0, the empty texts stay empty, and the model name is trimmed of its spaces.
    EXPECT_EQ(test::read_text(library()), kHeadings + "Abc 40;V1;;;;12.5;0;0;0;0;0;0;0;0;model.xvka\r\n");
    EXPECT_EQ(dialog.EditMorvelFile->text(), "model.xvka");
}

TEST_F(BoatLibraryTest, ChoosingABoatClosesTheDialog) {
    write_library(kHeadings + "Abc 40;V1;;;;12.5\r\n");
    TFormBaseBateau dialog;
    EXPECT_FALSE(dialog.ButtonSelectBoat->isEnabled());
    select_first(dialog, "abc");
    dialog.ButtonSelectBoat->click();
    EXPECT_TRUE(dialog.f_sortieOK);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The dialog object outlives its closing, so cancelling afterwards must reset the flag that
    // choosing had set.
    dialog.ButtonCancel->click();
    EXPECT_FALSE(dialog.f_sortieOK);
}

TEST_F(BoatLibraryTest, SeedFileStartsAMissingLibrary) {
    // Only the seed in the program folder exists. Building the dialog copies it byte for byte to
    // the library's path, creating the Morvel folder on the way, and a library with no boats
    // raises no message.
    test::write_text(temp.file("prog/boatinicsv.dat"), kHeadings);
    TFormBaseBateau dialog;
    EXPECT_TRUE(notifier.messages.empty());
    EXPECT_EQ(dialog.f_boatFilePath, library());
    EXPECT_EQ(test::read_text(library()), kHeadings);
    EXPECT_EQ(dialog.f_listBateau.GetCount(), 0);
}

TEST_F(BoatLibraryTest, MissingLibraryWithoutSeedIsSaid) {
    TFormBaseBateau dialog;
    EXPECT_EQ(notifier.messages, (std::vector<std::string>{"No boat file found. "}));
    EXPECT_EQ(dialog.f_listBateau.GetCount(), 0);
    // Without a seed the dialog only reports the problem; it leaves no empty library behind.
    EXPECT_FALSE(std::filesystem::exists(library()));
}

TEST_F(BoatLibraryTest, LibraryAndFolderOpenOnTheDesktop) {
    write_library(kHeadings);
    test::UrlRecorder recorder;
    TFormBaseBateau dialog;
    dialog.EditBoatListClick();
    // A folder that does not exist is not opened, so the three calls record two addresses: the
    // library file and the existing folder.
    dialog.f_XVKALibraryFolder = temp.file("no such folder");
    dialog.ExploreLibraryClick();
    dialog.f_XVKALibraryFolder = temp.file("prog");
    dialog.ExploreLibraryClick();
    EXPECT_EQ(recorder.urls, (QList<QUrl>{QUrl::fromLocalFile(QString::fromStdString(library())),
                                          QUrl::fromLocalFile(QString::fromStdString(temp.file("prog")))}));
}

} // namespace
} // namespace tv
