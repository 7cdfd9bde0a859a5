// The spreadsheet export of a project's measurement sheets: each sheet's "Default" export
// definition (of its sail order form) names the cells its variables go to, on the first
// worksheet of the definition's template. The filled workbook is written as a new file and opened
// with the desktop's spreadsheet program.
#pragma once

#include "shell/spreadsheet/tableur.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tv {

class t_PriseCotesOD;
class t_SailSpecExcelExport;

struct SpreadsheetExportSettings {
    // Given to every sheet's user name and e-mail variables.
    std::string agentName;
    std::string agentEmail;
    // Where templates are written for reading; a private temporary folder when empty.
    std::string tempFolder;
    // Where the workbook is written.
    std::string exportFolder;
    // The workbook is named after it: base name + "_export".
    std::string projectBaseName;
    // Opens the written workbook; the desktop's default program when empty.
    std::function<void(const std::string&)> opener;
};

// One export: the workbook and the worksheets the templates met so far became.
class SpreadsheetExport {
public:
    SpreadsheetExport(const std::vector<t_PriseCotesOD*>& p_sheets, SpreadsheetExportSettings p_settings);

    // Boat sheets first, then every other sheet with the last boat sheet as companion; then the
    // workbook is written and opened. Returns the path written (empty when nothing was).
    std::string Run();

    // Exports one sheet with the definition of that name of its sail order form (none: nothing).
    void ExportSheetToWorkbook(t_PriseCotesOD& p_sheet, const std::string& p_definitionName,
                               t_PriseCotesOD* p_companion);
    // Fills the worksheet from the sheet's variables as the definition places them; a variable
    // whose cell cannot be written is reported and the next one follows.
    void FillWorksheetFromSheet(Worksheet& p_target, t_PriseCotesOD& p_sheet,
                                const t_SailSpecExcelExport& p_definition);

    t_Tableur& GetTableur() { return *f_tableur; }

private:
    // The worksheet a template gives: imported the first time it is met, the same one after.
    // The export's own first worksheet when the template cannot be had.
    Worksheet& TemplateWorksheet(const t_SailSpecExcelExport& p_definition, const std::string& p_path);
    Worksheet& OwnWorksheet();

    std::vector<t_PriseCotesOD*> f_sheets;
    SpreadsheetExportSettings f_settings;
    std::unique_ptr<t_Tableur> f_tableur;
    // Template file names, lower-cased, to the worksheet they became.
    std::map<std::string, Worksheet*> f_templates;
    Worksheet* f_own = nullptr;
};

// The name of the export's own first worksheet.
inline constexpr const char* kSpreadsheetOwnSheet = "Temp";
// The definition the export uses.
inline constexpr const char* kSpreadsheetDefinition = "Default";

// The workbook kind the sheets ask for: 1 when the last sheet whose sail order form has the
// definition names an ".ods" template, else 0.
int32_t spreadsheet_type_of(const std::vector<t_PriseCotesOD*>& p_sheets,
                            const std::string& p_definitionName);

} // namespace tv
