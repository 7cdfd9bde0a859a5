/*
 * Drives the main window's order-file import and checks what it leaves in the project, the
 * temporary folder and the notifier. The fixture points the settings' temporary folder at a
 * scratch directory before it makes the window, and writes an order that is a bare root element.
 * The tests call ImportOrderFile, then read the outcome back through Boat0, SailCount and Said.
 * Notifier records add up during a test, so a check that a question was not asked has to stand
 * before the step that asks it.
 */
#include "boat/bateau.h"
#include "boat/project/viewer_project.h"
#include "measurement/boat_sheet.h"
#include "measurement/measurement_taking.h"
#include "measurement/sail_order.h"
#include "scene/elt3d_complexe.h"
#include "settings/tarvano_software.h"
#include "shell/close_dialog.h"
#include "shell_fixtures.h"
#include "support/text_files.h"

#include <filesystem>
#include <string>

namespace tv {
namespace {

class OrderImportTest : public test::MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        std::filesystem::create_directories(temp.file("tmp"));
        t_configRecord& config = tarvano_software().GetSettings().f_config;
        config.Paths.TempFolder = temp.file("tmp");
        config.PersonalInformation.AgentName = "Ann Agent";
        window = make_window();
        order = temp.file("order.xml");
        test::write_text(order, "<order/>");
    }

    // Searches plain messages and dialogs alike, so a test need not know which way a text was
    // shown. The whole text has to match, not a part of it.
    bool Said(const std::string& p_message) const {
        for (const std::string& m : notifier.messages)
            if (m == p_message)
                return true;
        for (const auto& d : notifier.dialogs)
            if (d.message == p_message)
                return true;
        return false;
    }

    const t_bateau* Boat0() const {
        const t_TarvanoViewerProject* project = window->GetProject();
        return project != nullptr ? project->GetBoat0() : nullptr;
    }

    // A missing boat also counts as 0, so a zero does not prove that a boat is still there; check
    // Boat0 as well where that matters.
    int32_t SailCount() const {
        const t_bateau* boat = Boat0();
        return boat == nullptr ? 0 : boat->Getliste_voiles().GetCount();
    }

    std::unique_ptr<TFormTarvanoProjectViewer> window;
    std::string order;
};

// Said compares whole strings, so this has to equal the window's wording exactly. If the two drift
// apart, the checks that the question was not asked would pass without testing anything.
constexpr const char* kOrderSailsQuestion =
    "Importing this order file removes the sails of the current project. Continue?";

TEST_F(OrderImportTest, EmptyWindowGetsABoatSheetAndTheReport) {
    // A path with no file behind it ends the import silently: no project is made and no message
    // shown.
    window->ImportOrderFile(temp.file("missing.xsc"));
    EXPECT_EQ(window->GetProject(), nullptr);
    EXPECT_TRUE(notifier.messages.empty());

    window->ImportOrderFile(order);
    ASSERT_NE(window->GetProject(), nullptr);
    const t_ListePriseCotesOD& sheets = window->GetProject()->f_sheets;
    ASSERT_EQ(sheets.GetCount(), 1);
    EXPECT_EQ(GetSheetSailType(sheets.PriseCotesOD(0)), kSailTypeBoat);
    // The agent's name is a field of the derived sheet, so the sail type checked above is not
    // enough to reach it.
    const auto* boatSheet = dynamic_cast<const t_BoatGenOD*>(sheets.PriseCotesOD(0));
    ASSERT_NE(boatSheet, nullptr);
    EXPECT_EQ(boatSheet->f_AgentName, "Ann Agent");
    // The order carries no data, so the report is its heading line alone, ended by CR LF.
    EXPECT_EQ(test::read_text(temp.file("tmp/MorvelInfoFromKrn.txt")), "Morvel infos:\r\n");
    EXPECT_TRUE(Said("Error! Excel file for automatic process not defined."));
    EXPECT_FALSE(Said(kOrderSailsQuestion));
}

TEST_F(OrderImportTest, LoadedProjectLosesItsSailsOnlyWhenTheUserAgrees) {
    ASSERT_EQ(window->LoadProjectFile(test::project_files().plain, nullptr, true), 0);
    const t_bateau* boat = Boat0();
    ASSERT_NE(boat, nullptr);
    // Counts are taken before any import so that the later checks compare with the project as
    // loaded.
    const int32_t boats = window->GetProject()->f_boats.GetCount();
    const int32_t rigElements = boat->Getrig().Getelements().GetCount();
    const int32_t sheets = window->GetProject()->f_sheets.GetCount();
    ASSERT_GT(SailCount(), 0);
    ASSERT_GT(rigElements, 0);

    // A modified project first asks to be saved; Cancel keeps everything.
    window->SetModified(true);
    // A default-constructed answer acts as Cancel, so the import stops before it reaches the
    // question about the sails.
    window->f_closeQuestion = [](const std::string&, const std::string&) { return CloseDialogAnswer{}; };
    window->ImportOrderFile(order);
    EXPECT_EQ(SailCount(), 2);
    EXPECT_FALSE(Said(kOrderSailsQuestion));

    // With the flag cleared the save question is not in the way, and the answer queued next goes
    // to the sails question.
    window->SetModified(false);
    notifier.Answer(mrNo);
    window->ImportOrderFile(order);
    EXPECT_TRUE(Said(kOrderSailsQuestion));
    EXPECT_EQ(SailCount(), 2);
    EXPECT_EQ(window->GetProject()->f_sheets.GetCount(), sheets);
    // A refused import stops before the report is written, not only before the sails are removed.
    EXPECT_FALSE(std::filesystem::exists(temp.file("tmp/MorvelInfoFromKrn.txt")));

    notifier.Answer(mrYes);
    window->ImportOrderFile(order);
    EXPECT_EQ(SailCount(), 0);
    EXPECT_EQ(window->GetProject()->f_boats.GetCount(), boats);
    // The boat is fetched again because the pointer taken before the import need not still be
    // valid.
    const t_bateau* kept = Boat0();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->Getrig().Getelements().GetCount(), rigElements);
    // However many sheets the project had, one is left after an accepted import.
    EXPECT_EQ(window->GetProject()->f_sheets.GetCount(), 1);
    EXPECT_TRUE(std::filesystem::exists(temp.file("tmp/MorvelInfoFromKrn.txt")));
}

TEST_F(OrderImportTest, WorkbookIsWrittenUnderItsOwnNameInTheTemporaryFolder) {
    t_ListeSailSpec& library = window->GetLibrary();
    // Only the part after the last backslash counts: this name yields "auto.xlsx", and neither the
    // folder nor the ".." affects where the file lands.
    library.f_ExcelFileName = "C:\\Templates\\..\\auto.xlsx";
    library.f_ExcelFile.Write("PK", 2);
    // The old content is longer than the new, so a write that failed to truncate would leave
    // "PKder" instead of "PK".
    test::write_text(temp.file("tmp/auto.xlsx"), "older");
    const std::string path = window->WriteAutomaticProcessWorkbook();
    EXPECT_EQ(path, temp.file("tmp/auto.xlsx"));
    EXPECT_EQ(test::read_text(path), "PK");

    // The import writes it and removes it again.
    window->ImportOrderFile(order);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(notifier.messages.empty());

    // Neither value leaves a file name to write to: the first is only a parent folder, the second
    // ends in its separator. Both give an empty path.
    for (const char* unusable : {"..", "C:\\Templates\\"}) {
        library.f_ExcelFileName = unusable;
        EXPECT_EQ(window->WriteAutomaticProcessWorkbook(), "") << unusable;
    }
    EXPECT_TRUE(std::filesystem::exists(temp.file("tmp")));
    library.f_ExcelFileName = "auto.xlsx";
    // The file name is usable again, so the failure comes from the folder alone. It is not created
    // on demand; the user gets a message with the full path.
    tarvano_software().GetSettings().f_config.Paths.TempFolder = temp.file("no/such/folder");
    EXPECT_EQ(window->WriteAutomaticProcessWorkbook(), "");
    EXPECT_TRUE(Said("Error! impossible to create file: " + temp.file("no/such/folder/auto.xlsx")));
}

} // namespace
} // namespace tv
