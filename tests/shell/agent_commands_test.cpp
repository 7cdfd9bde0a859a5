/*
 * Drives the main window through its agent commands: the start value of agent mode, the new-sail
 * menu, projects taken from the boat library, and the boat form that edits sail sheets. The tests
 * set their conditions on the fixture first, then make a window and trigger its commands. Modal
 * dialogs are answered without a user: answer_boat_form arms a reply before the command that opens
 * the boat form, and queued notifier answers serve message dialogs. The results are then read from
 * the window, its menus and its project.
 */
#include "shell_fixtures.h"

#include "boat/bateau.h"
#include "boat/project/viewer_project.h"
#include "boat/sail/voile_sk.h"
#include "geometry_forms/form_base_bateau.h"
#include "geometry_forms/form_geometry_boat_lmv.h"
#include "measurement/boat_sheet.h"
#include "measurement/measurement_taking.h"
#include "measurement/sail_order.h"
#include "platform/folders.h"
#include "settings/tarvano_software.h"
#include "support/text_files.h"
#include "support/ui/when_modal.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tv::test {
namespace {

// The documents folder of the tests moved to p_documents, the other folders kept.
void move_documents(const TempDir& p_temp, const std::string& p_documents) {
    FolderOverrides overrides;
    overrides.documents = p_documents;
    overrides.executable = p_temp.file("bin");
    overrides.data_home = p_temp.file("data");
    overrides.config_home = p_temp.file("config");
    set_folder_overrides(overrides);
}

// Puts one spec into the library and leaves the stream unread; its signature is the one the
// fixture's fill_library takes. The list receives the spec by move, so nothing here owns it
// afterwards.
void add_spec(t_ListeSailSpec& pv_library, TMemoryStream&) {
    auto spec = t_SailSpec::create();
    spec->f_Name = "Mainsail";
    pv_library.Add(std::move(spec));
}

// Runs the four combinations of edition and sail spec; agent mode is expected on in the last one,
// where both are present.
TEST_F(MainWindowTest, AgentModeAtStartNeedsTheAgentEditionAndASailSpec) {
    struct AgentStartCase {
        bool edition;
        bool spec;
        bool agent;
    };
    for (const AgentStartCase& item :
         {AgentStartCase{false, false, false}, AgentStartCase{false, true, false},
          AgentStartCase{true, false, false}, AgentStartCase{true, true, true}}) {
        SCOPED_TRACE(std::to_string(item.edition) + std::to_string(item.spec));
        agent_edition = item.edition;
        // Edition and library filler are set before make_window, because the test reads the mode
        // the window has right after it is made. A null filler is the case without a sail spec.
        fill_library = item.spec ? add_spec : nullptr;
        auto window = make_window();
        EXPECT_EQ(window->GetAgentMode(), item.agent);
        EXPECT_EQ(window->GetCommands().newSail->isVisible(), item.agent);
        // "Open mobile project" is shown and enabled exactly in agent mode, from the start on.
        QAction* mobile = window->GetCommands().openMobileProject;
        EXPECT_EQ(mobile->isVisible(), item.agent);
        EXPECT_EQ(mobile->isEnabled(), item.agent);
        // A load gives agent mode back its start value.
        window->SetAgentMode(!item.agent);
        // The mode was just flipped away from its start value, so the load that follows has
        // something to restore. With edition and spec both true it goes from true to false and
        // back to true.
        EXPECT_EQ(mobile->isVisible(), !item.agent);
        EXPECT_EQ(mobile->isEnabled(), !item.agent);
        ASSERT_EQ(window->LoadProjectFile(project_files().plain, nullptr, false), kLoadSuccess);
        EXPECT_EQ(window->GetAgentMode(), item.agent);
        EXPECT_EQ(mobile->isVisible(), item.agent);
        EXPECT_EQ(mobile->isEnabled(), item.agent);
    }
}

TEST_F(MainWindowTest, NewSailMenuListsTheSailTypesThenTheBoatLibrary) {
    // The fourth line of the settings file, "B", ends up as the suffix of the library folder,
    // giving LibraryB. It is written before the window is made.
    write_text(temp.file("bin/TarvanoViewerSettings.txt"), "\r\n\r\n\r\nB\r\n");
    auto window = make_window();
    const std::string folder = temp.file("docs") + "/TarvanoViewer/LibraryB";
    EXPECT_EQ(window->GetBoatLibraryFolder(), folder);
    QMenu& menu = *window->GetNewSailMenu();
    // Made again at each opening.
    window->TBXSubmenuItemNewSailPopup();
    window->TBXSubmenuItemNewSailPopup();
    const QList<QAction*> items = menu.actions();
    // Five sail types, one separator and the library entry make seven. The popup handler ran
    // twice, so a handler that appended without clearing would leave 14 here.
    ASSERT_EQ(items.size(), 7);
    const char* captions[] = {"Mainsail", "Genoa", "Asy / Gennaker / Code", "Symmetrical spinaker",
                              "Gaff sail"};
    const char* shortNames[] = {"Mainsail", "Genoa", "Asy", "Spi", "Gaff sails"};
    for (int type = 0; type < 5; ++type) {
        const QAction* item = items[type];
        EXPECT_EQ(item->text().toStdString(), captions[type]);
        EXPECT_EQ(item->toolTip().toStdString(), shortNames[type]);
        // Position in the menu, sail type and the action's data are the same number, 0 for
        // Mainsail up to 4 for Gaff sail, so reordering the entries changes which type a position
        // triggers.
        EXPECT_EQ(item->data().toInt(), type);
        EXPECT_TRUE(item->isEnabled());
        EXPECT_FALSE(item->icon().isNull());
    }
    EXPECT_TRUE(items[5]->isSeparator());
    const QAction* library = items[6];
    EXPECT_EQ(library->text(), "Create new project from boat library");
    EXPECT_EQ(library->toolTip(), "Create a new project from a project saved in the boat library");
    EXPECT_TRUE(library->isEnabled());
    EXPECT_TRUE(std::filesystem::is_directory(folder)) << "the folder is made when missing";
}

TEST_F(MainWindowTest, BoatLibraryItemDisabledWhenItsFolderCannotBeMade) {
    // The documents folder lies under a file: nothing can be made there.
    write_text(temp.file("blocker"), "a file");
    // Comes before make_window, so the window and its menu work with the unusable folder from the
    // start.
    move_documents(temp, temp.file("blocker/docs"));
    auto window = make_window();
    window->BuildNewSailMenu();
    const QAction* library = window->GetNewSailMenu()->actions().back();
    EXPECT_FALSE(library->isEnabled());
    // The tooltip gives the full path that was tried. It ends in plain "Library", without a
    // suffix, as this test writes no settings file.
    EXPECT_EQ(library->toolTip().toStdString(),
              "XVKA library folder not found (" + temp.file("blocker/docs") + "/TarvanoViewer/Library)");
}

// Each case picks a boat in the library dialog and checks the exact sequence of messages, then
// whether the project was replaced. The project loaded beforehand is told from the library model
// by its comment, "Another boat".
TEST_F(MainWindowTest, ProjectFromBoatLibraryLoadsTheChosenBoatsModel) {
    const std::string folder = temp.file("docs/TarvanoViewer/Library");
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(project_files().plain, folder + "/model.xvka");
    // One case: the boat's model file name, the replies queued in the order the dialogs ask for
    // them, the messages expected in that order, and whether the model ends up loaded.
    struct LibraryCase {
        const char* model;
        std::vector<TModalResult> answers;
        std::vector<std::string> dialogs;
        bool loaded;
    };
    const std::string noModel = "The library does not contain any morvel file for this boat.\r\n\r\nSelect "
                                "another boat from the library or create a new project from scratch.";
    const std::string question = "Load the associated data from the library?\r\n(Warning, this will reset "
                                 "all the data of this project!)";
    const std::string replace = "Add project to current one or replace the current one?";
    for (const LibraryCase& item : {
             // An empty model name stops at a single message, with no question asked. A name whose
             // file is missing is noticed after the user has agreed to load.
             LibraryCase{"", {}, {noModel}, false},
             LibraryCase{"missing.xvka",
                         {mrYes},
                         {question, "Error! file not found: " + folder + "/missing.xvka"},
                         false},
             LibraryCase{"model.xvka", {mrNo}, {question}, false},
             // The loader asks whether to add or replace; "Replace".
             LibraryCase{"model.xvka", {mrYes, mrNo}, {question, replace}, true},
         }) {
        SCOPED_TRACE(std::string(item.model) + " " + std::to_string(item.answers.size()));
        auto window = make_window();
        ASSERT_EQ(window->LoadProjectFile(project_files().other, nullptr, false), kLoadSuccess);
        // Clears what the preparatory load may have recorded, so the comparison below covers the
        // command's own dialogs.
        notifier.dialogs.clear();
        for (TModalResult answer : item.answers)
            notifier.Answer(answer);
        // The dialog gets a plain pointer to this boat, so it has to live until
        // CreateProjectFromBoatLibrary returns.
        t_BoatGenOD boat;
        boat.f_MorvelModelFilename = item.model;
        int runs = 0;
        // Stands in for showing the library dialog: it selects the boat and returns true, as if
        // the user had accepted. It captures locals by reference, so it must not run after this
        // round of the loop.
        window->f_runBoatLibraryDialog = [&](TFormBaseBateau& p_dialog) {
            ++runs;
            EXPECT_EQ(p_dialog.f_XVKALibraryFolder, folder);
            p_dialog.f_boatSelected = &boat;
            return true;
        };
        window->CreateProjectFromBoatLibrary();
        EXPECT_EQ(runs, 1);
        std::vector<std::string> shown;
        for (const RecordedDialog& dialog : notifier.dialogs)
            shown.push_back(dialog.message);
        EXPECT_EQ(shown, item.dialogs);
        // Compares two truth values: the old comment must survive exactly when nothing was loaded.
        EXPECT_EQ(window->GetProject()->f_comment == "Another boat", !item.loaded);
        // After a library load the project has no current file name, so it is not tied to the
        // library's copy. In the refused cases the name of the earlier project stays.
        EXPECT_EQ(window->GetCurrentFileName().empty(), item.loaded);
        // A library model is never the file opened last.
        EXPECT_NE(tarvano_software().GetSettings().f_config.Paths.LastOpenedFile, folder + "/model.xvka");
        // Replies left unused must not answer a dialog of the next case.
        notifier.answers.clear();
    }
}

// The boat form, once shown modally, answered with p_result; the sheet its sail form shows is
// handed back through pv_shown.
void answer_boat_form(TModalResult p_result, t_PriseCotesOD** pv_shown = nullptr) {
    // Must be armed before the command that opens the form. The captures are by value because the
    // callback runs after this function has returned; the variable behind pv_shown has to live
    // until then.
    when_modal([p_result, pv_shown](QWidget* p_modal) {
        auto* form = dynamic_cast<TFormGeometryBoatLmv*>(p_modal);
        ASSERT_NE(form, nullptr);
        if (pv_shown != nullptr)
            *pv_shown =
                form->f_formGeometryVoile != nullptr ? form->f_formGeometryVoile->f_geometry : nullptr;
        form->SetModalResult(p_result);
    });
}

TEST_F(MainWindowTest, NewSailOpensTheFormsOnceMadeAndAnAcceptedEditModifiesTheProject) {
    auto window = make_window();
    window->SetAgentMode(true);
    window->BuildNewSailMenu();
    // Cancelled: nothing changes.
    answer_boat_form(mrCancel);
    window->GetNewSailMenu()->actions()[1]->trigger();
    TFormGeometryBoatLmv* form = window->GetBoatForm();
    ASSERT_NE(form, nullptr);
    // Entry 1 is the Genoa, and the class name tells which sail form was put into the boat form
    // for that type.
    EXPECT_STREQ(form->f_formGeometryVoile->metaObject()->className(), "tv::TFormGeometryGeLmv");
    EXPECT_FALSE(window->GetModified());
    EXPECT_EQ(window->GetProject(), nullptr);

    // Accepted: the sheets are applied (a library without a mould builds no sail) and the project
    // counts as modified. The same boat form serves again.
    answer_boat_form(mrOk);
    window->TBXItemNewClick(0);
    // Compares pointers: the form made for the cancelled Genoa is reused for a Mainsail, not made
    // anew.
    EXPECT_EQ(window->GetBoatForm(), form);
    EXPECT_TRUE(window->GetModified());
    ASSERT_NE(window->GetProject(), nullptr);
    EXPECT_EQ(notifier.messages,
              std::vector<std::string>{"Invalid library. Missing mould data. Please contact support."});
}

TEST_F(MainWindowTest, BoatFormShowsTheHintUnderTheMouse) {
    auto window = make_window();
    answer_boat_form(mrCancel);
    window->TBXItemNewClick(1);
    TFormGeometryBoatLmv& form = *window->GetBoatForm();
    QWidget& control = *form.ButtonClose;
    control.setToolTip("Close the form");
    // The event is sent straight to the control, so no real mouse is needed, and the same object
    // serves for all three sends.
    QEvent enter(QEvent::Enter);
    // Hidden: the label keeps its text.
    QCoreApplication::sendEvent(&control, &enter);
    EXPECT_TRUE(form.LabelHint->text().isEmpty());
    form.show();
    QCoreApplication::sendEvent(&control, &enter);
    EXPECT_EQ(form.LabelHint->text(), "Close the form");
    // A control without a hint of its own shows the one of the control holding it.
    control.setToolTip({});
    form.PanelBottom->setToolTip("Buttons");
    QCoreApplication::sendEvent(&control, &enter);
    EXPECT_EQ(form.LabelHint->text(), "Buttons");
    form.hide();
}

TEST_F(MainWindowTest, SailsAreEditedAndDuplicatedThroughTheirSheets) {
    auto window = make_window();
    ASSERT_EQ(window->LoadProjectFile(project_files().plain, nullptr, false), kLoadSuccess);
    window->SetAgentMode(true);
    t_TarvanoViewerProject& project = *window->GetProject();
    t_bateau& boat = *window->GetCurrentBoat();
    ASSERT_GE(boat.Getliste_voiles().GetCount(), 2);
    t_VoileSk& sail = *boat.Getliste_voiles().get_voileSk(1);
    std::unique_ptr<t_PriseCotesOD> owned = CreateMeasurementSheet(1);
    // Ownership passes to the project below; this plain pointer is kept to check later that the
    // form shows this very sheet and not a copy.
    t_PriseCotesOD* sheet = owned.get();
    sheet->f_identificateur = "G";
    project.AddMeasurementSheet(std::move(owned), 1);

    // A sail without a sheet offers no "Edit" and opens nothing.
    window->SetCurrentSail(boat.Getliste_voiles().get_voileSk(0), false);
    window->TBXItemEditCurrentSailClick();
    EXPECT_EQ(window->GetBoatForm(), nullptr);
    // Nor does a sail boat 0 does not hold (index -1), which is how the boat sheet is paired.
    project.AddMeasurementSheet(CreateMeasurementSheet(5), -1);
    window->EditSailMeasurements(-1);
    EXPECT_EQ(window->GetBoatForm(), nullptr);
    window->BuildSailsMenu();
    // Finds the submenu by its object name, which ends in the sail's index, and reads the visible
    // flag of the action itself, so the menu need not be open. A submenu without an "Edit" entry
    // also counts as false.
    auto edit_visible = [&](int p_sail) {
        for (QAction* item :
             window->GetSailsMenu()->findChild<QMenu*>(QString("TBXSubmenuSail%1").arg(p_sail))->actions())
            if (item->text() == "Edit")
                return item->isVisible();
        return false;
    };
    EXPECT_FALSE(edit_visible(0));
    EXPECT_TRUE(edit_visible(1));

    // "Edit" makes the sail current and shows its sheet; cancelled, nothing is modified.
    t_PriseCotesOD* shown = nullptr;
    answer_boat_form(mrCancel, &shown);
    window->SailEditClick(sail);
    EXPECT_EQ(window->GetCurrentSail(), &sail);
    EXPECT_EQ(shown, sheet);
    EXPECT_FALSE(window->GetModified());

    // "Duplicate" copies sail and sheet and edits the copy: modified even when the edit is cancelled.
    const int32_t sails = boat.Getliste_voiles().GetCount();
    answer_boat_form(mrCancel, &shown);
    window->SailDuplicateClick(sail);
    EXPECT_EQ(boat.Getliste_voiles().GetCount(), sails + 1);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->f_identificateur, "G_copy");
    // The count taken before the copy is also the index of the new sail: with two sails, the copy
    // is sail 2 and the count becomes 3. The newest sheet must be paired with that index.
    EXPECT_EQ(project.GetSailIndexOfSheet(project.f_sheets.GetCount() - 1), sails);
    EXPECT_TRUE(window->GetModified());
}

TEST_F(MainWindowTest, MobileProjectSheetsOpenInTheirForms) {
    auto window = make_window();
    std::unique_ptr<t_PriseCotesOD> sheet = CreateMeasurementSheet(3);
    t_PriseCotesOD* shown = nullptr;
    answer_boat_form(mrCancel, &shown);
    // A cancelled edit is reported as false. The sheet belongs to this test and no project is
    // loaded; type 3 brings up the spinnaker form.
    EXPECT_FALSE(window->f_editMobileSheet(3, *sheet));
    EXPECT_EQ(shown, sheet.get());
    EXPECT_STREQ(window->GetBoatForm()->f_formGeometryVoile->metaObject()->className(),
                 "tv::TFormGeometrySpiLmv");
}

} // namespace
} // namespace tv::test
