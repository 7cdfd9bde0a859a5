// The main window's import of partner order files.
#include "boat/bateau.h"
#include "boat/project/viewer_project.h"
#include "foundation/units.h"
#include "measurement/boat_sheet.h"
#include "measurement/genoa_sheet.h"
#include "measurement/measurement_taking.h"
#include "measurement/prise_cotes.h"
#include "measurement/sail_order.h"
#include "platform/folders.h"
#include "platform/notifier.h"
#include "platform/stream.h"
#include "platform/string_list.h"
#include "settings/tarvano_software.h"
#include "shell/main_window.h"
#include "shell/partner_orders.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace tv {
namespace {

// The name is fixed, so each import aims at the same report file in the temporary folder.
constexpr const char* kOrderReportFileName = "MorvelInfoFromKrn.txt";
// Looked up as it stands among an order's parameter names, so a change to this text makes
// apply_genoa_tack_set find nothing.
constexpr const char* kGenoaTackSetParam = "Hauteur PA (pour genois)";

bool order_file_exists(const std::string& p_fileName) {
    // The error_code form makes a path that cannot be examined count as no file instead of
    // throwing. A folder does not count either.
    std::error_code error;
    return !p_fileName.empty() && std::filesystem::is_regular_file(p_fileName, error);
}

// The setting's temporary folder, else the system's.
std::string order_temp_folder() {
    std::string folder = tarvano_software().GetSettings().f_config.Paths.TempFolder;
    if (folder.empty())
        folder = std::filesystem::temp_directory_path().string();
    return folder;
}

// One sail in any boat is enough. A project with no boats, or only bare rigs, gives false, and
// ImportOrderFile then skips its question about removing sails.
bool project_holds_sails(const t_TarvanoViewerProject& p_project) {
    for (int32_t i = 0; i < p_project.f_boats.GetCount(); ++i)
        if (p_project.f_boats.get_bateau(i)->Getliste_voiles().GetCount() > 0)
            return true;
    return false;
}

// p_index counts from 0, so the first block is headed "Sail 0", in step with the "Sail_0"
// identifier ImportOrderFile gives the sheet of the same record.
void add_order_report(TStringList& p_report, int32_t p_index, const t_infosTN& p_record) {
    p_report.Add("");
    p_report.Add("Sail " + std::to_string(p_index));
    p_report.Add("Mould: " + p_record.f_FichierMoule);
    p_report.Add("Battens: " + p_record.f_FichierPlanDeLattes);
    p_report.Add("Seams: " + p_record.f_FichierPlanDeCoupe);
    // Three separate loops keep the lines grouped by kind. Each slot gets its line even when it
    // names no file.
    for (int32_t j = 0; j < t_infosTN::kLayoutFiles; ++j)
        p_report.Add("Patches: " + p_record.get_FichierPlanDePatches(j));
    for (int32_t j = 0; j < t_infosTN::kLayoutFiles; ++j)
        p_report.Add("Threads: " + p_record.get_FichierPlanDeFibres(j));
    for (int32_t j = 0; j < t_infosTN::kLayoutFiles; ++j)
        p_report.Add("Details: " + p_record.get_FichierPlanDeDetails(j));
    const TStringList& names = p_record.f_ListeParamName;
    const TStringList& values = p_record.f_ListeParamValue;
    // Runs to the longer of the two lists so that an unpaired entry still shows: with 3 names and
    // 2 values, the third line ends after the arrow.
    for (int32_t j = 0; j < std::max(names.GetCount(), values.GetCount()); ++j)
        p_report.Add("  " + (j < names.GetCount() ? names.GetStrings(j) : std::string()) + " -> " +
                     (j < values.GetCount() ? values.GetStrings(j) : std::string()));
}

// The order's design files and parameters into the sheet's sail order form values.
void fill_sheet_from_order(t_PriseCotesOD& p_sheet, const t_infosTN& p_record) {
    // The values are matched against the parameters of the sheet's specification; without one
    // there is nothing to match, and the sheet stays as it is.
    if (p_sheet.f_SailSpec == nullptr)
        return;
    const t_ListeSailSpecParam& params = p_sheet.f_SailSpec->f_Params;
    TStringList& values = p_sheet.f_SailSpecValues;
    SetSpecValueByName("Mould", p_record.f_FichierMoule, params, true, values);
    SetSpecValueByName("Battens", p_record.f_FichierPlanDeLattes, params, false, values);
    SetSpecValueByName("Seams", p_record.f_FichierPlanDeCoupe, params, false, values);
    for (int32_t j = 0; j < t_infosTN::kLayoutFiles; ++j) {
        // Slots count from 0 but the form's names from 1: j = 0 fills "Patches1", "Threads1" and
        // "Details1".
        const std::string number = std::to_string(j + 1);
        SetSpecValueByName("Patches" + number, p_record.get_FichierPlanDePatches(j), params, false, values);
        SetSpecValueByName("Threads" + number, p_record.get_FichierPlanDeFibres(j), params, false, values);
        SetSpecValueByName("Details" + number, p_record.get_FichierPlanDeDetails(j), params, false, values);
    }
    const TStringList& names = p_record.f_ListeParamName;
    // Stops at the shorter list, unlike the report: a name without a value is not written to the
    // form.
    for (int32_t j = 0; j < names.GetCount() && j < p_record.f_ListeParamValue.GetCount(); ++j)
        SetSpecValueByName(names.GetStrings(j), p_record.f_ListeParamValue.GetStrings(j), params, false,
                           values);
}

// The cast decides whether the sheet is concerned, so the caller can pass a sheet of any type; one
// that is no t_GeLmvOD is left untouched.
void apply_genoa_tack_set(t_PriseCotesOD& p_sheet, const t_infosTN& p_record) {
    auto* genoa = dynamic_cast<t_GeLmvOD*>(&p_sheet);
    if (genoa == nullptr)
        return;
    const int32_t j = p_record.f_ListeParamName.IndexOf(kGenoaTackSetParam);
    // Names and values are paired by position, and the value list may be the shorter one, so the
    // index found is checked against it too.
    if (j < 0 || j >= p_record.f_ListeParamValue.GetCount())
        return;
    int32_t error = 0;
    const double height = text_to_float_checked(p_record.f_ListeParamValue.GetStrings(j), 0.0, error);
    // Text that does not read as a number keeps the height the sheet already had, rather than
    // storing the 0.0 fallback.
    if (error == 0)
        genoa->f_S_TACKSET = static_cast<float>(height);
}

} // namespace

// Gives the path of the copy written, or an empty string once the user has been told why there is
// none. Removing the copy is left to the caller.
std::string TFormTarvanoProjectViewer::WriteAutomaticProcessWorkbook() {
    if (f_library.f_ExcelFileName.empty() || f_library.f_ExcelFile.GetSize() == 0) {
        ShowMessage("Error! Excel file for automatic process not defined.");
        return {};
    }
    // Only the file's own name (the library may carry a Windows path): the library cannot send the
    // file anywhere but the temporary folder.
    const std::string& named = f_library.f_ExcelFileName;
    // Both separators are searched by hand, as std::filesystem splits on backslashes only under
    // Windows. For "C:\Lib\auto.xls" the last one is at 6, and the name kept is "auto.xls".
    const size_t folderEnd = named.find_last_of("/\\");
    const std::string name = folderEnd == std::string::npos ? named : named.substr(folderEnd + 1);
    const std::string path = join_path(order_temp_folder(), name);
    // A name that ends in a separator leaves nothing here, and "." or ".." would point at a
    // folder; none of them may reach the removal below.
    const bool fileName = !name.empty() && name != "." && name != "..";
    if (fileName) {
        std::error_code error;
        // Once an earlier copy is gone, the existence check below can only find what this call
        // wrote. Having none to remove is no error.
        std::filesystem::remove(path, error);
        try {
            write_file_atomically(path, f_library.f_ExcelFile.Memory(),
                                  static_cast<size_t>(f_library.f_ExcelFile.GetSize()));
        } catch (const std::exception&) {
            // Told below, as any file that is not there afterwards.
        }
    }
    if (!fileName || !order_file_exists(path)) {
        ShowMessage("Error! impossible to create file: " + path);
        return {};
    }
    return path;
}

void TFormTarvanoProjectViewer::ImportOrderFile(const std::string& p_fileName) {
    if (!order_file_exists(p_fileName))
        return;
    // The import replaces the project's sails: the user keeps them unless they agree.
    if (f_project && !FormCloseQuery())
        return;
    // Asked separately from the closing question, because a project already saved passes that one
    // silently and would lose its sails without a word.
    if (f_project && project_holds_sails(*f_project) &&
        MessageDlg("Importing this order file removes the sails of the current project. Continue?",
                   mtConfirmation, {mbYes, mbNo}) != mrYes)
        return;

    // 1. No reader of order contents exists: the records stay as made.
    t_CommandeOvrim ovrimOrder;
    t_CommandeRavn ravnOrder;
    t_liste_infosTN productionList;
    std::vector<int32_t> sailTypes;

    // 2.
    const std::string workbook = WriteAutomaticProcessWorkbook();
    if (!workbook.empty()) {
        std::error_code error;
        std::filesystem::remove(workbook, error);
    }

    // 3. The boats and their rigs stay; only their sails go.
    SetCurrentSail(nullptr, true);
    if (f_project) {
        f_project->Reset(false, false);
        for (int32_t i = 0; i < f_project->f_boats.GetCount(); ++i)
            f_project->f_boats.get_bateau(i)->ViderVoiles();
    } else {
        // The steps below use f_project without testing it, so one must exist from here on.
        f_project = std::make_unique<t_TarvanoViewerProject>();
    }
    AttachLibraryToProject();

    // 4.
    TStringList report;
    report.Add("Morvel infos:");
    for (int32_t i = 0; i < productionList.GetCount(); ++i)
        add_order_report(report, i, *productionList.get_element(i));
    // The report is secondary: a failure to find the folder or write the file is logged, and the
    // import goes on.
    try {
        report.SaveToFile(join_path(order_temp_folder(), kOrderReportFileName));
    } catch (const std::exception& error) {
        Log(std::string("Order report not written: ") + error.what());
    }

    // 5.
    std::unique_ptr<t_PriseCotesOD> boatOwned = CreateMeasurementSheet(kSailTypeBoat);
    // The cast is unchecked: kSailTypeBoat has to give a t_BoatGenOD. The plain pointer is taken
    // before ownership moves to the project, as the agent's name is set after that.
    auto* boat = static_cast<t_BoatGenOD*>(boatOwned.get());
    boat->InitWithListeSailSpec(&f_library, true);
    f_project->AddMeasurementSheet(std::move(boatOwned), -1);
    boat->f_AgentName = tarvano_software().GetSettings().f_config.PersonalInformation.AgentName;

    // 6. A sheet per ordered sail, each opened in its measurement forms.
    for (int32_t i = 0; i < productionList.GetCount(); ++i) {
        // The types run parallel to the records. A record past the end of sailTypes gets -1 and no
        // sheet: with 3 records and 2 types, the one at index 2 is skipped.
        const int32_t type =
            i < static_cast<int32_t>(sailTypes.size()) ? sailTypes[static_cast<size_t>(i)] : -1;
        if (type < 0)
            continue;
        const t_infosTN& record = *productionList.get_element(i);
        std::unique_ptr<t_PriseCotesOD> owned = CreateMeasurementSheet(type);
        if (!owned)
            continue;
        t_PriseCotesOD* sheet = owned.get();
        sheet->InitWithListeSailSpec(&f_library, true);
        // Numbered by record, not by sheet made, so a skipped record leaves a gap: "Sail_0" may be
        // followed by "Sail_2".
        sheet->f_identificateur = "Sail_" + std::to_string(i);
        f_project->AddMeasurementSheet(std::move(owned), -1);
        fill_sheet_from_order(*sheet, record);
        apply_genoa_tack_set(*sheet, record);
        // Comes last so that the forms open on a sheet already filled. The record belongs to
        // productionList, which ends with this method, so its pointer must not be kept beyond
        // that.
        OpenMeasurementForms(type, sheet, &record);
    }

    // 7. The records go with this scope.
    RefreshViews();
    ShowLibraryMessage();
    RefreshMeasurePointLists(true);
    ShowBoatNumber();
}

} // namespace tv
