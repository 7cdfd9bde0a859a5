// The main window's spreadsheet export of the project's measurement sheets.
#include "shell/main_window.h"

#include "boat/project/viewer_project.h"
#include "measurement/prise_cotes.h"
#include "platform/folders.h"
#include "platform/notifier.h"
#include "settings/tarvano_software.h"
#include "shell/spreadsheet/spreadsheet_export.h"

#include <filesystem>
#include <vector>

namespace tv {

// Collects the project's measurement sheets with the agent's name, e-mail and folders, then runs
// the spreadsheet export on them before returning. Nothing happens outside agent mode, without a
// project, or when no sheet is a t_PriseCotesOD.
void TFormTarvanoProjectViewer::TBXItemExcelExportClick() {
    if (!f_agentMode || !f_project)
        return;
    std::vector<t_PriseCotesOD*> sheets;
    // The list borrows plain pointers from the project, which must keep its sheets until Run has
    // returned.
    for (int32_t i = 0; i < f_project->f_sheets.GetCount(); ++i)
        if (auto* sheet = dynamic_cast<t_PriseCotesOD*>(f_project->f_sheets.get_PriseCotesOD(i)))
            sheets.push_back(sheet);
    if (sheets.empty())
        return;
    const auto& config = tarvano_software().GetSettings().f_config;
    SpreadsheetExportSettings settings;
    settings.agentName = config.PersonalInformation.AgentName;
    settings.agentEmail = config.PersonalInformation.AgentEmail;
    settings.tempFolder = config.Paths.TempFolder;
    settings.exportFolder = config.Paths.ExportPath.empty()
                                ? join_path(join_path(documents_folder(), "TarvanoViewer"), "exports")
                                : config.Paths.ExportPath;
    // stem drops the folder and the last extension only: "/work/boat.v2.xvk" gives "boat.v2".
    settings.projectBaseName = std::filesystem::path(f_currentFileName).stem().string();
    settings.opener = f_spreadsheetOpener;
    ScopedBusy busy;
    SpreadsheetExport(sheets, std::move(settings)).Run();
}

} // namespace tv
