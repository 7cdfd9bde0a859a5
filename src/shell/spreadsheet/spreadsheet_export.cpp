/*
 * Copies the values of measurement sheets into the cells of one workbook, which t_Tableur holds
 * and saves. Run passes the sheets to ExportSheetToWorkbook, which writes a template to disk, has
 * TemplateWorksheet import it and hands the worksheet to FillWorksheetFromSheet. There
 * parse_export_target turns a cell text into a start field, a walk and a join. f_own and
 * f_templates keep bare pointers into the workbook, so its worksheets must stay in place while
 * sheets are exported. Run comes last, since it may delete the worksheet f_own points to.
 */
#include "shell/spreadsheet/spreadsheet_export.h"

#include "foundation/units.h"
#include "measurement/boat_sheet.h"
#include "measurement/prise_cotes.h"
#include "measurement/sail_order.h"
#include "platform/folders.h"
#include "platform/notifier.h"
#include "platform/stream.h"
#include "platform/text_case.h"
#include "platform/text_utils.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>
#include <variant>

namespace tv {

namespace {

namespace fs = std::filesystem;

// Where a variable goes, read from its target cell text.
struct ExportTarget {
    enum class Join { None, Before, After };
    enum class Walk { None, FirstEmpty, LastFilled };
    // None replaces the cell's content; Before and After keep it and add the value on that side.
    Join join = Join::None;
    Walk walk = Walk::None;
    // Direction of the walk: true goes down the rows, false goes right along the columns.
    bool down = false;
    std::string field;
};

// A leading "+" puts the value before the cell's content, else a trailing "+" after it; then
// "R>"/"C>" the first empty cell down or right, "R->"/"C->" the last filled one, "R+>"/"C+>" the
// last filled one with the value after its content.
ExportTarget parse_export_target(std::string p_cell) {
    // For example, "+R>B3" gives Before, FirstEmpty, down and the field "B3"; "c+>Total" gives
    // After, LastFilled, right and "Total".
    ExportTarget target;
    if (!p_cell.empty() && p_cell.front() == '+') {
        target.join = ExportTarget::Join::Before;
        p_cell.erase(0, 1);
    } else if (!p_cell.empty() && p_cell.back() == '+') {
        target.join = ExportTarget::Join::After;
        p_cell.pop_back();
    }
    struct Prefix {
        const char* text;
        ExportTarget::Walk walk;
        bool down;
        bool after;
    };
    for (const Prefix& prefix : {Prefix{"R+>", ExportTarget::Walk::LastFilled, true, true},
                                 Prefix{"C+>", ExportTarget::Walk::LastFilled, false, true},
                                 Prefix{"R->", ExportTarget::Walk::LastFilled, true, false},
                                 Prefix{"C->", ExportTarget::Walk::LastFilled, false, false},
                                 Prefix{"R>", ExportTarget::Walk::FirstEmpty, true, false},
                                 Prefix{"C>", ExportTarget::Walk::FirstEmpty, false, false}}) {
        const std::string_view text(prefix.text);
        // Compared in upper case, so "r>" works like "R>"; a text shorter than the prefix gives a
        // shorter piece and does not match.
        if (ascii_upper(std::string_view(p_cell).substr(0, text.size())) == text) {
            target.walk = prefix.walk;
            target.down = prefix.down;
            // The plus inside the prefix overrides a join read from the ends of the text: "+R+>B3"
            // puts the value after the content.
            if (prefix.after)
                target.join = ExportTarget::Join::After;
            p_cell.erase(0, text.size());
            break;
        }
    }
    target.field = trim_text(p_cell);
    return target;
}

std::string variable_text(const SheetVariableValue& p_value) {
    if (const int32_t* integer = std::get_if<int32_t>(&p_value.value))
        return std::to_string(*integer);
    if (const double* number = std::get_if<double>(&p_value.value))
        return float_to_text(*number);
    return p_value.GetText();
}

bool has_template(const t_SailSpecExcelExport& p_definition) {
    if (p_definition.f_TemplateFileName.empty())
        return false;
    // A named copy: GCC 12 at -O2 takes the release of a temporary one, inlined into the caller,
    // for a delete of a pointer into the middle of a block (a false alarm).
    const std::vector<uint8_t> bytes = p_definition.f_Template.Bytes();
    return !bytes.empty();
}

// The template's own file name: a name from a project file never leads out of the folder it is
// written into.
std::string template_file_name(const t_SailSpecExcelExport& p_definition) {
    std::string name = p_definition.f_TemplateFileName;
    // On a POSIX system a backslash is an ordinary character in a path, so filename() would keep
    // the whole text; turned first, "C:\models\jib.xlsx" ends as "jib.xlsx".
    std::replace(name.begin(), name.end(), '\\', '/');
    name = fs::path(name).filename().string();
    // A text ending in a slash has no file name, and "." or ".." would name a folder, so these
    // take a fixed name.
    return name.empty() || name == "." || name == ".." ? std::string("template.xlsx") : name;
}

// A folder of our own for templates when no temporary folder is set, removed afterwards.
struct ExportScratchFolder {
    std::string path;
    ExportScratchFolder() = default;
    ExportScratchFolder(const ExportScratchFolder&) = delete;
    ExportScratchFolder& operator=(const ExportScratchFolder&) = delete;
    // Runs on each way out of ExportSheetToWorkbook, early returns included; the error_code form
    // keeps a failed removal from throwing.
    ~ExportScratchFolder() {
        std::error_code ignored;
        if (!path.empty())
            fs::remove_all(path, ignored);
    }
};

} // namespace

int32_t spreadsheet_type_of(const std::vector<t_PriseCotesOD*>& p_sheets,
                            const std::string& p_definitionName) {
    int32_t type = kTableurXlsx;
    // A later sheet with the definition overrides an earlier one: "a.ods" then "b.xlsx" gives
    // kTableurXlsx. Null sheets and sheets without the definition change nothing.
    for (const t_PriseCotesOD* sheet : p_sheets) {
        const t_SailSpec* spec = sheet ? sheet->SailSpec() : nullptr;
        const t_SailSpecExcelExport* definition =
            spec ? spec->f_ExcelExports.FindByName(p_definitionName) : nullptr;
        if (definition)
            type = IsOdsFile(definition->f_TemplateFileName) ? kTableurOds : kTableurXlsx;
    }
    return type;
}

SpreadsheetExport::SpreadsheetExport(const std::vector<t_PriseCotesOD*>& p_sheets,
                                     SpreadsheetExportSettings p_settings)
    : f_sheets(p_sheets), f_settings(std::move(p_settings)) {
    const std::string base =
        f_settings.projectBaseName.empty() ? std::string("Project") : f_settings.projectBaseName;
    // The empty file name makes t_Tableur start a new workbook instead of reading one.
    f_tableur = std::make_unique<t_Tableur>("", base + "_export", false,
                                            spreadsheet_type_of(f_sheets, kSpreadsheetDefinition));
    if (f_settings.opener)
        f_tableur->SetOpener(f_settings.opener);
    f_tableur->DeleteAllSheetsExceptFirst();
    f_tableur->selectWorksheetByIndex(1);
    f_tableur->RenameActiveWorksheet(kSpreadsheetOwnSheet);
    // Kept apart, because the active worksheet changes with imports and fills.
    f_own = f_tableur->f_ActiveSheet;
}

Worksheet& SpreadsheetExport::OwnWorksheet() {
    return *f_own;
}

std::string SpreadsheetExport::Run() {
    t_PriseCotesOD* boat = nullptr;
    // Two passes, so that boat is known before any other sheet is exported, wherever the boat
    // sheet stands in the list.
    for (t_PriseCotesOD* sheet : f_sheets) {
        if (sheet && dynamic_cast<t_BoatGenOD*>(sheet)) {
            ExportSheetToWorkbook(*sheet, kSpreadsheetDefinition, nullptr);
            boat = sheet;
        }
    }
    for (t_PriseCotesOD* sheet : f_sheets)
        if (sheet && !dynamic_cast<t_BoatGenOD*>(sheet))
            ExportSheetToWorkbook(*sheet, kSpreadsheetDefinition, boat);

    // The export's own sheet goes when templates gave others, unless values were written into it
    // (by a definition without a usable template): those are never dropped.
    if (f_tableur->GetSheetsCount() > 1 && OwnWorksheet().GetCells().empty())
        f_tableur->DeleteSheetByIndex(f_tableur->f_document->IndexOfSheet(f_own) + 1);
    try {
        return f_tableur->SaveAndShow(f_settings.exportFolder);
    } catch (const ETableurError& e) {
        ShowMessage("Error! " + e.Message());
        return {};
    }
}

void SpreadsheetExport::ExportSheetToWorkbook(t_PriseCotesOD& p_sheet, const std::string& p_definitionName,
                                              t_PriseCotesOD* p_companion) {
    const t_SailSpec* spec = p_sheet.SailSpec();
    const t_SailSpecExcelExport* definition =
        spec ? spec->f_ExcelExports.FindByName(p_definitionName) : nullptr;
    if (!definition)
        return;

    Worksheet* target = &OwnWorksheet();
    std::string written;
    ExportScratchFolder scratch;
    if (has_template(*definition)) {
        std::string folder = f_settings.tempFolder;
        if (folder.empty()) {
            std::string pattern = (fs::temp_directory_path() / "tv_templates_XXXXXX").string();
            if (::mkdtemp(pattern.data()))
                folder = scratch.path = pattern;
        }
        written = join_path(folder, template_file_name(*definition));
        std::error_code error;
        // An older file of that name must go first: the exists() check below would otherwise take
        // it for a template whose writing has failed.
        fs::remove(written, error);
        try {
            const std::vector<uint8_t> bytes = definition->f_Template.Bytes();
            write_file_atomically(written, bytes.data(), bytes.size());
        } catch (const Exception& e) {
            Log("The template " + written + " was not written: " + e.Message());
        }
        if (!fs::exists(written, error)) {
            ShowMessage("Error! impossible to create file: " + written);
            return;
        }
        target = &TemplateWorksheet(*definition, written);
    }
    FillWorksheetFromSheet(*target, p_sheet, *definition);
    // The companion's values follow on the same worksheet, so their walks and joins meet the cells
    // just filled.
    if (!definition->f_BoatExportName.empty() && p_companion && p_companion->SailSpec()) {
        const t_SailSpecExcelExport* boat =
            p_companion->SailSpec()->f_ExcelExports.FindByName(definition->f_BoatExportName);
        if (boat)
            FillWorksheetFromSheet(*target, *p_companion, *boat);
    }
    if (!written.empty()) {
        // The import has copied the worksheet into the workbook, so the file is no longer needed;
        // in a configured tempFolder nothing else here would remove it.
        std::error_code ignored;
        fs::remove(written, ignored);
    }
}

Worksheet& SpreadsheetExport::TemplateWorksheet(const t_SailSpecExcelExport& p_definition,
                                                const std::string& p_path) {
    // The file name alone is the key, in lower case: "Jib.xlsx" and "a/JIB.xlsx" share one
    // worksheet.
    const std::string key = text_to_lower(template_file_name(p_definition));
    auto met = f_templates.find(key);
    if (met != f_templates.end())
        return *met->second;
    Worksheet* target = &OwnWorksheet();
    const std::string name = p_definition.f_TemplateFileName;
    if (IsOdsFile(p_path) && office_converter_program().empty()) {
        ShowMessage("Error! The template " + name + " needs LibreOffice, which is not installed.");
    } else {
        try {
            f_tableur->ImportFirstSheetFromOtherFile(p_path);
            target = f_tableur->f_ActiveSheet;
        } catch (const ETableurError& e) {
            Log(e.Message());
            ShowMessage("Error! The template " + name + " cannot be read.");
        }
    }
    // Failures are stored too, so the same template is not tried or reported again; later sheets
    // that use it also go to the export's own worksheet.
    f_templates[key] = target;
    return *target;
}

void SpreadsheetExport::FillWorksheetFromSheet(Worksheet& p_target, t_PriseCotesOD& p_sheet,
                                               const t_SailSpecExcelExport& p_definition) {
    t_Tableur& tableur = *f_tableur;
    // Addresses without a worksheet name are resolved on the active worksheet, so the target must
    // be active before a cell is touched. IndexOfSheet counts from 0, the selection from 1.
    tableur.selectWorksheetByIndex(tableur.f_document->IndexOfSheet(&p_target) + 1);
    p_sheet.f_GeneralVar_UserName = f_settings.agentName;
    p_sheet.f_GeneralVar_UserEmail = f_settings.agentEmail;
    const t_SailSpec* spec = p_sheet.SailSpec();
    for (int32_t k = 0; k < p_definition.f_VariableNames.GetCount(); ++k) {
        if (spec) {
            const t_SailSpecParam* param = spec->f_Params.FindByName(p_definition.f_VariableNames[k]);
            // A variable that is also a parameter of the form is left out while its condition does
            // not hold; a name without a parameter is still written.
            if (param && !param->f_Condition.empty() &&
                !EvalSailSpecCondition(param->f_Condition, spec->f_Params, &p_sheet.f_SailSpecValues))
                continue;
        }
        const std::string cell =
            k < p_definition.f_Cells.GetCount() ? trim_text(p_definition.f_Cells[k]) : "";
        if (cell.empty())
            continue;
        try {
            const ExportTarget target = parse_export_target(cell);
            std::string address = tableur.FindCorrespondingField(target.field);
            // With B2 and B3 filled and B4 empty, "R>B2" ends at B4 and "R->B2" at B3. A walk that
            // meets no empty cell ends in an exception, at the latest when ShiftCellReference is
            // given eight digits or four letters, and the field is then reported.
            if (target.walk == ExportTarget::Walk::FirstEmpty) {
                while (!tableur.GetCellText(address).empty())
                    address = ShiftCellReference(address, target.down, !target.down);
            } else if (target.walk == ExportTarget::Walk::LastFilled &&
                       !tableur.GetCellText(address).empty()) {
                // Looks one cell ahead, so address stays on the last filled cell; an empty start
                // cell is used as it is.
                for (;;) {
                    const std::string next = ShiftCellReference(address, target.down, !target.down);
                    if (tableur.GetCellText(next).empty())
                        break;
                    address = next;
                }
            }
            std::string value = variable_text(p_sheet.GetExcelVarsValue(k));
            if (target.join != ExportTarget::Join::None) {
                // Joined with one blank to what the cell holds; an empty cell takes the value alone.
                const std::string current = tableur.GetCellText(address);
                if (!current.empty())
                    value = target.join == ExportTarget::Join::Before ? value + " " + current
                                                                      : current + " " + value;
            }
            tableur.SetCellText(address, value);
        } catch (const Exception&) {
            ShowMessage("Error: field \"" + cell + "\" not found.");
        }
    }
}

} // namespace tv
