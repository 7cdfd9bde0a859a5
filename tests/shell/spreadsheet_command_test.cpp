// The main window's "Export to spreadsheet" command on the project's measurement sheets.
#include "shell_fixtures.h"

#include "boat/project/viewer_project.h"
#include "measurement/mainsail_sheet.h"
#include "measurement/sail_order.h"
#include "settings/tarvano_software.h"
#include "shell/spreadsheet/xlsx_reader.h"

#include <QAction>

#include <filesystem>
#include <gtest/gtest.h>

namespace tv::test {
namespace {

TEST_F(MainWindowTest, SpreadsheetExportWritesTheProjectsSheetsIntoTheExportFolderInAgentMode) {
    // A sail order form whose definition places the user name and one value; no template.
    t_SailSpec spec;
    auto param = t_SailSpecParam::create();
    param->f_Name = "Luff";
    spec.f_Params.Add(std::move(param));
    auto definition = std::make_unique<t_SailSpecExcelExport>();
    definition->f_Name = "Default";
    auto sheet = std::make_unique<t_GvLmvOD>();
    // Names and cells are parallel lists in which equal indexes belong together. The loop fills
    // the leading 4 + GetExcelVarsPriseCotesNb() slots, and slot 2 carries the user name to A1.
    for (int32_t k = 0; k < 4 + sheet->GetExcelVarsPriseCotesNb(); ++k) {
        definition->f_VariableNames.Add("v" + std::to_string(k));
        definition->f_Cells.Add(k == 2 ? "A1" : "");
    }
    // Comes after the leading slots; the value 9.5 added below is read back from B2, which is {1,
    // 1}.
    definition->f_VariableNames.Add("Luff");
    definition->f_Cells.Add("B2");
    spec.f_ExcelExports.Add(std::move(definition));
    // Takes the address of a local that is declared before window and is therefore destroyed after
    // it.
    sheet->f_SailSpec = &spec;
    sheet->AddSailSpecValue("9.5");

    auto window = make_window();
    ASSERT_EQ(window->LoadProjectFile(project_files().plain, nullptr, true), 0);
    window->GetProject()->AddMeasurementSheet(std::move(sheet), 0);
    auto& config = tarvano_software().GetSettings().f_config;
    config.Paths.ExportPath = temp.file("exports");
    config.PersonalInformation.AgentName = "Ann Agent";
    std::vector<std::string> opened;
    // Captures opened by reference, so the number of recorded paths tells how often an export got
    // as far as opening its file.
    window->SetSpreadsheetOpener([&](const std::string& p_path) { opened.push_back(p_path); });

    QAction* command = window->GetCommands().spreadsheetExport;
    command->trigger();
    EXPECT_TRUE(opened.empty()) << "outside agent mode the export does nothing";

    window->SetAgentMode(true);
    command->trigger();
    ASSERT_EQ(opened.size(), 1u);
    // A project file boat.xvk would give boat_export.xlsx.
    const std::string stem = std::filesystem::path(project_files().plain).stem().string();
    EXPECT_EQ(opened[0], temp.file("exports") + "/" + stem + "_export.xlsx");
    const Workbook back = read_xlsx_file(opened[0]);
    ASSERT_EQ(back.GetSheetCount(), 1);
    EXPECT_EQ(back.GetSheet(0)->GetText({0, 0}), "Ann Agent");
    EXPECT_EQ(back.GetSheet(0)->GetText({1, 1}), "9.5");
    // Covers both triggers, so the one outside agent mode must be silent too.
    EXPECT_TRUE(notifier.messages.empty());
}

} // namespace
} // namespace tv::test
