/*
 * Runs whole spreadsheet exports and checks the saved workbook by reading it back. The tests build
 * sheets in memory with a sail order form, a template and placed values, hand them with the
 * fixture's settings to SpreadsheetExport and call Run, which returns the path written. The result
 * is judged by the cells of that file, by the messages the notifier recorded and in places by the
 * paths given to the opener or the files left on disk. Sheets are passed as bare pointers, so each
 * ExportedSheet has to stay alive while the exporter runs.
 */
#include "shell/spreadsheet/spreadsheet_export.h"

#include "measurement/boat_sheet.h"
#include "measurement/mainsail_sheet.h"
#include "measurement/sail_order.h"
#include "platform/stream.h"
#include "shell/spreadsheet/xlsx_reader.h"
#include "support/recording_notifier.h"
#include "support/temp_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

using ::testing::ElementsAre;

// A template's bytes: texts at the given cells of its first sheet "Form", a name "Luff" on H3.
std::vector<uint8_t> export_template_bytes(const std::string& p_folder,
                                           const std::map<std::string, std::string>& p_cells) {
    // The file name is fixed, so a second call for the same folder overwrites the first file;
    // callers keep just the returned bytes.
    const std::string path = p_folder + "/made.xlsx";
    lxw_workbook* workbook = workbook_new(path.c_str());
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Form");
    for (const auto& [cell, text] : p_cells)
        worksheet_write_string(sheet, lxw_name_to_row(cell.c_str()), lxw_name_to_col(cell.c_str()),
                               text.c_str(), nullptr);
    workbook_define_name(workbook, "Luff", "=Form!$H$3");
    // libxlsxwriter writes the file when the workbook is closed, so the bytes can be read only
    // after this call, which also frees the workbook and its sheets.
    EXPECT_EQ(workbook_close(workbook), LXW_NO_ERROR);
    return read_file_bytes(path);
}

// A sheet with a sail order form of its own: its parameters are the names, its values the texts,
// and one "Default" definition whose cells place the values.
struct ExportedSheet {
    std::unique_ptr<t_PriseCotesOD> sheet;
    t_SailSpec spec;
    t_SailSpecExcelExport* definition = nullptr;

    // The sheet gets a pointer to spec, and definition points at an object owned by spec's list,
    // so an ExportedSheet has to stay where it was built.
    ExportedSheet(std::unique_ptr<t_PriseCotesOD> p_sheet, const std::string& p_definitionName = "Default")
        : sheet(std::move(p_sheet)) {
        spec.f_Name = sheet->typeVoile();
        auto added = std::make_unique<t_SailSpecExcelExport>();
        added->f_Name = p_definitionName;
        definition = added.get();
        spec.f_ExcelExports.Add(std::move(added));
        sheet->f_SailSpec = &spec;
        // The general and the kind's own variables place nothing unless asked.
        for (int32_t k = 0; k < 4 + sheet->GetExcelVarsPriseCotesNb(); ++k) {
            // Names and cells are matched by position: four general entries, then the kind's own,
            // then what Place appends. Without these blanks the placed values would fall on the
            // wrong variables.
            definition->f_VariableNames.Add("general" + std::to_string(k));
            definition->f_Cells.Add("");
        }
    }

    // A value of the sail order form placed at the cell text; a condition on it when given.
    void Place(const std::string& p_name, const std::string& p_value, const std::string& p_cell,
               const std::string& p_condition = "") {
        // Each call adds one parameter, one value, one name and one cell. The value is handed over
        // without its name, so only the order ties it to its parameter.
        auto param = t_SailSpecParam::create();
        param->f_Name = p_name;
        param->f_Condition = p_condition;
        spec.f_Params.Add(std::move(param));
        sheet->AddSailSpecValue(p_value);
        definition->f_VariableNames.Add(p_name);
        definition->f_Cells.Add(p_cell);
    }

    void UseTemplate(const std::string& p_name, const std::vector<uint8_t>& p_bytes) {
        definition->f_TemplateFileName = p_name;
        // Without the clear, a second call would leave bytes of the earlier template in the
        // stream.
        definition->f_Template.Clear();
        definition->f_Template.WriteBuffer(p_bytes.data(), static_cast<int64_t>(p_bytes.size()));
    }
};

class SpreadsheetExportTest : public test::TempDirTest {
protected:
    SpreadsheetExportSettings Settings() {
        SpreadsheetExportSettings settings;
        settings.agentName = "Ann Agent";
        settings.agentEmail = "ann@example.org";
        settings.tempFolder = temp.file("tmp");
        settings.exportFolder = temp.file("exports");
        settings.projectBaseName = "Boat";
        // Opening is replaced by noting the path, so no spreadsheet program starts. The lambda
        // refers to the fixture, which outlives an exporter built in the test body.
        settings.opener = [this](const std::string& p_path) { opened.push_back(p_path); };
        fs_make(settings.tempFolder);
        return settings;
    }
    static void fs_make(const std::string& p_folder) { std::filesystem::create_directories(p_folder); }

    std::vector<std::string> opened;
    // The order of these two members matters: use is built from notifier, and it is destroyed
    // first.
    test::RecordingNotifier notifier;
    ScopedNotifier use{notifier};
};

// R> walks down and C> walks right to the first empty cell: B2 and B3 are filled, so v1 goes to
// B4, and v3 goes to C7. With a minus the walk ends on the last filled cell and replaces it, here
// C3. A plus joins the value to the text found there, before or after it, with a blank between.
TEST_F(SpreadsheetExportTest, TargetsWalkJoinAndReportAsTheirSyntaxSays) {
    ExportedSheet main(std::make_unique<t_GvLmvOD>());
    main.UseTemplate("Form.xlsx", export_template_bytes(temp.path(), {{"B2", "b2"},
                                                                      {"B3", "b3"},
                                                                      {"C2", "c2"},
                                                                      {"C3", "c3"},
                                                                      {"D2", "old"},
                                                                      {"E2", "old"},
                                                                      {"F2", "f2"},
                                                                      {"F3", "f3"},
                                                                      {"A7", "a7"},
                                                                      {"B7", "b7"}}));
    // Position 2 is the general entry that receives the agent's name; the blanks around A20 are
    // ignored.
    main.definition->f_Cells.SetStrings(2, " A20 ");
    main.Place("Down", "v1", "R>B2");
    main.Place("LastDown", "v2", "r->C2");
    main.Place("Before", "new", "+D2");
    main.Place("After", "new", "E2+");
    main.Place("AfterLast", "new", "R+>F2");
    main.Place("Right", "v3", "C>A7");
    main.Place("Named", "12.5", "Luff");
    // No sheet has this name, so the value is reported and left out, while the values after it are
    // still written.
    main.Place("Missing", "x", "Nowhere!B2");
    main.Place("Formula", "=1+1", "I1");
    // Reef has no cell and writes nothing, yet the next two conditions read its value: "no" fails
    // the first, so J1 stays empty, and meets the second, so J2 gets "s".
    main.Place("Reef", "no", "");
    main.Place("Hidden", "h", "J1", "[Reef] = 'yes'");
    main.Place("Shown", "s", "J2", "[Reef] = 'no'");

    SpreadsheetExport exporter({main.sheet.get()}, Settings());
    const std::string written = exporter.Run();

    EXPECT_THAT(notifier.messages, ElementsAre("Error: field \"Nowhere!B2\" not found."));
    EXPECT_EQ(written, temp.file("exports") + "/Boat_export.xlsx");
    EXPECT_THAT(opened, ElementsAre(written));
    EXPECT_FALSE(std::filesystem::exists(temp.file("tmp") + "/Form.xlsx"));

    const Workbook back = read_xlsx_file(written);
    // Just the template's sheet is left; the export's own sheet is not kept when no value lands on
    // it.
    ASSERT_EQ(back.GetSheetCount(), 1);
    const Worksheet& form = *back.GetSheet(0);
    EXPECT_EQ(form.GetName(), "Form");
    struct Expected {
        const char* cell;
        const char* text;
    };
    for (const Expected& e : {Expected{"A20", "Ann Agent"}, Expected{"B4", "v1"}, Expected{"C3", "v2"},
                              Expected{"C4", ""}, Expected{"D2", "new old"}, Expected{"E2", "old new"},
                              Expected{"F3", "f3 new"}, Expected{"C7", "v3"}, Expected{"H3", "12.5"},
                              Expected{"I1", "=1+1"}, Expected{"J1", ""}, Expected{"J2", "s"}})
        EXPECT_EQ(form.GetText(*parse_cell_position(e.cell)), e.text) << e.cell;
    // 12.5 is stored as a number, while =1+1 stays a plain text without a formula, so it is not
    // calculated.
    EXPECT_EQ(form.FindCell(*parse_cell_position("H3"))->kind, Cell::Kind::Number);
    EXPECT_EQ(form.FindCell(*parse_cell_position("I1"))->kind, Cell::Kind::Text);
    EXPECT_TRUE(form.FindCell(*parse_cell_position("I1"))->formula.empty());
}

TEST_F(SpreadsheetExportTest, BoatSheetsComeFirstAndSheetsOfOneTemplateShareItsWorksheet) {
    const std::vector<uint8_t> form = export_template_bytes(temp.path(), {{"A1", "Values"}});
    ExportedSheet first(std::make_unique<t_GvLmvOD>());
    first.UseTemplate("form.xlsx", form);
    first.Place("Luff", "first", "R>A1");
    // Names the boat's definition that is used on this sail's worksheet, built below as BoatPart.
    first.definition->f_BoatExportName = "BoatPart";
    ExportedSheet second(std::make_unique<t_GvLmvOD>());
    second.UseTemplate("FORM.xlsx", form);
    second.Place("Luff", "second", "R>A1");
    ExportedSheet boat(std::make_unique<t_BoatGenOD>());
    boat.UseTemplate("form.xlsx", form);
    boat.Place("Hull", "boat", "R>A1");
    // The boat's definition for the sails' worksheets.
    auto part = std::make_unique<t_SailSpecExcelExport>();
    part->f_Name = "BoatPart";
    // All the boat's names are copied so that positions still match, but only the last gets a
    // cell. That is Hull, which Place appended after the blanks, so "boat" also appears in C1.
    for (int32_t k = 0; k < boat.definition->f_VariableNames.GetCount(); ++k) {
        part->f_VariableNames.Add(boat.definition->f_VariableNames[k]);
        part->f_Cells.Add(k + 1 == boat.definition->f_VariableNames.GetCount() ? "C1" : "");
    }
    boat.spec.f_ExcelExports.Add(std::move(part));

    SpreadsheetExport exporter({first.sheet.get(), second.sheet.get(), boat.sheet.get()}, Settings());
    const Workbook back = read_xlsx_file(exporter.Run());
    EXPECT_TRUE(notifier.messages.empty());
    ASSERT_EQ(back.GetSheetCount(), 1);
    const Worksheet& sheet = *back.GetSheet(0);
    EXPECT_EQ(sheet.GetText({1, 0}), "boat");
    EXPECT_EQ(sheet.GetText({2, 0}), "first");
    EXPECT_EQ(sheet.GetText({3, 0}), "second");
    EXPECT_EQ(sheet.GetText({0, 2}), "boat");
    // The workbook is named after a type the templates ask for: .ods only for an .ods template.
    EXPECT_EQ(spreadsheet_type_of({first.sheet.get()}, "Default"), kTableurXlsx);
    first.definition->f_TemplateFileName = "form.ODS";
    // When the types differ, the later sheet in the list decides in both of these calls, and the
    // case of the extension does not matter.
    EXPECT_EQ(spreadsheet_type_of({first.sheet.get(), second.sheet.get()}, "Default"), kTableurXlsx);
    EXPECT_EQ(spreadsheet_type_of({second.sheet.get(), first.sheet.get()}, "Default"), kTableurOds);
}

TEST_F(SpreadsheetExportTest, ValuesWithoutAUsableTemplateStayOnTheExportsOwnSheet) {
    ExportedSheet damaged(std::make_unique<t_GvLmvOD>());
    // Two bytes are no workbook, and the name climbs two folders: from tmp it would end up beside
    // the test's own folder, which is the place checked below.
    damaged.UseTemplate("../../bad.xlsx", {'n', 'o'});
    damaged.Place("Luff", "kept", "B2");
    ExportedSheet good(std::make_unique<t_GvLmvOD>());
    good.UseTemplate("good.xlsx", export_template_bytes(temp.path(), {{"A1", "Values"}}));
    good.Place("Luff", "templated", "B2");
    // This form has a definition "Other" but no "Default", so it adds neither a worksheet nor a
    // message.
    ExportedSheet none(std::make_unique<t_GvLmvOD>(), "Other");

    SpreadsheetExport exporter({damaged.sheet.get(), good.sheet.get(), none.sheet.get()}, Settings());
    const Workbook back = read_xlsx_file(exporter.Run());
    EXPECT_THAT(notifier.messages, ElementsAre("Error! The template ../../bad.xlsx cannot be read."));
    // The template's name never leads out of the temporary folder.
    EXPECT_FALSE(std::filesystem::exists(temp.path() + "/../bad.xlsx"));
    ASSERT_EQ(back.GetSheetCount(), 2);
    // The export's own sheet stays because the damaged template's value landed on it, in B2, which
    // is row 1 and column 1 from zero.
    EXPECT_EQ(back.GetSheet(0)->GetName(), "Temp");
    EXPECT_EQ(back.GetSheet(0)->GetText({1, 1}), "kept");
    EXPECT_EQ(back.GetSheet(1)->GetText({1, 1}), "templated");
}

TEST_F(SpreadsheetExportTest, AnOdsTemplateWithoutTheOfficeSuiteIsReported) {
    // The message can appear only where the converter is absent, so the test is skipped when one
    // is found.
    if (!office_converter_program().empty())
        GTEST_SKIP() << "soffice is installed";
    ExportedSheet main(std::make_unique<t_GvLmvOD>());
    main.UseTemplate("Form.ods", {'x'});
    main.Place("Luff", "12", "B2");
    SpreadsheetExport exporter({main.sheet.get()}, Settings());
    const std::string written = exporter.Run();
    EXPECT_THAT(notifier.messages,
                ElementsAre("Error! The template Form.ods needs LibreOffice, which is not installed."));
    // Without the converter the workbook is kept as .xlsx.
    EXPECT_EQ(written, temp.file("exports") + "/Boat_export.xlsx");
    EXPECT_EQ(read_xlsx_file(written).GetSheet(0)->GetText({1, 1}), "12");
}

} // namespace
} // namespace tv
