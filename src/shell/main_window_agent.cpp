// Agent mode's commands of the main window: the "New sail" menu, the boat library folder and the
// creation of a project from the boat library, the editing of a sail's measurements in the
// measurement forms and the window's side of applying an accepted edit, the library attached to
// the project, and the hint line of the boat measurement form.
#include "shell/main_window.h"

#include "boat/bateau.h"
#include "boat/project/viewer_project.h"
#include "foundation/files.h"
#include "geometry_forms/form_base_bateau.h"
#include "geometry_forms/form_geometry.h"
#include "geometry_forms/form_geometry_boat_lmv.h"
#include "geometry_forms/measurement_agent.h"
#include "measurement/boat_sheet.h"
#include "measurement/measurement_taking.h"
#include "measurement/prise_cotes.h"
#include "measurement/sheet_application.h"
#include "platform/folders.h"
#include "platform/notifier.h"
#include "settings/tarvano_software.h"
#include "shell/command_icons.h"
#include "shell/partner_orders.h"
#include "shell/view3d_window.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace tv {

namespace {

constexpr const char* kLibraryItemCaption = "Create new project from boat library";
constexpr const char* kLibraryItemHint = "Create a new project from a project saved in the boat library";

// The folder exists, or was just made.
bool folder_exists_or_made(const std::string& p_folder) {
    // The error_code overloads report failure through a value instead of throwing, so an
    // unreadable or invalid path simply counts as a folder that does not exist.
    std::error_code error;
    if (std::filesystem::is_directory(p_folder, error))
        return true;
    // Missing parent folders are made too, so a first run without the TarvanoViewer folder still
    // works.
    std::filesystem::create_directories(p_folder, error);
    // The disk is asked again because create_directories also returns false when it had nothing to
    // create; only the presence of the folder decides.
    return std::filesystem::is_directory(p_folder, error);
}

} // namespace

// Only builds the path and neither checks nor creates it, so each caller tests the folder itself.
// The suffix is glued to the last name without a separator: a suffix of "2" gives
// TarvanoViewer/Library2 under the user's documents folder.
std::string TFormTarvanoProjectViewer::GetBoatLibraryFolder() const {
    std::string documents;
    special_folder_path(CSIDL_PERSONAL, documents);
    return join_path(join_path(documents, "TarvanoViewer"), "Library" + f_libraryFolderSuffix);
}

// The menu is rebuilt at each popup, so captions, enabled states and the presence of the library
// folder are those of the moment.
void TFormTarvanoProjectViewer::TBXSubmenuItemNewSailPopup() {
    BuildNewSailMenu();
}

// Clearing first deletes the actions the menu owns, and their connections with them, so repeated
// popups neither pile up entries nor make one click fire twice.
void TFormTarvanoProjectViewer::BuildNewSailMenu() {
    QMenu& menu = *f_newSailMenu;
    menu.clear();
    // Both lists are indexed with the same number, so the shorter one sets the limit: 4 captions
    // and 3 short names give 3 entries. The loop also stops at five, as icon 5 belongs to the
    // library entry below.
    const int32_t types = std::min(f_sailTypeCaptions.GetCount(), f_sailTypeShortNames.GetCount());
    for (int32_t type = 0; type < types && type < 5; ++type) {
        QAction* item =
            menu.addAction(sail_type_icon(type), QString::fromStdString(f_sailTypeCaptions[type]));
        item->setObjectName(QString("TBXItemNewSail%1").arg(type));
        item->setToolTip(QString::fromStdString(f_sailTypeShortNames[type]));
        item->setStatusTip(item->toolTip());
        item->setData(type);
        // A type past the end of the enabled list is shown greyed; the count must be tested before
        // the value is read.
        item->setEnabled(type < f_sailTypeEnabled.GetCount() && f_sailTypeEnabled.GET_valeur(type));
        // The type is captured by value because the loop variable is gone by the time the entry is
        // clicked.
        connect(item, &QAction::triggered, this, [this, type] { TBXItemNewClick(type); });
    }
    menu.addSeparator();
    QAction* library = menu.addAction(sail_type_icon(5), kLibraryItemCaption);
    library->setObjectName("TBXItemNewFromBoatLibrary");
    const std::string folder = GetBoatLibraryFolder();
    // Opening the menu creates the folder when it is absent, so the entry is greyed only when the
    // folder could not be made; the tooltip then names the path.
    const bool available = folder_exists_or_made(folder);
    library->setEnabled(available);
    library->setToolTip(available ? QString(kLibraryItemHint)
                                  : QString::fromStdString("XVKA library folder not found (" + folder + ")"));
    library->setStatusTip(library->toolTip());
    connect(library, &QAction::triggered, this, [this] { CreateProjectFromBoatLibrary(); });
}

// With neither a sheet nor an order, the forms start a new sail of this type.
void TFormTarvanoProjectViewer::TBXItemNewClick(int32_t p_sailType) {
    OpenMeasurementForms(p_sailType, nullptr, nullptr);
}

void TFormTarvanoProjectViewer::EditSailMeasurements(int32_t p_sailIndex) {
    // Index -1 (a sail that boat 0 does not hold) is the boat sheet's pairing: no sail sheet.
    if (!f_project || GetCurrentBoat() == nullptr || p_sailIndex < 0)
        return;
    // The sail's index is first turned into its sheet's index, as the two lists are numbered
    // separately. The cast yields null for a sheet of another kind, and then no form opens.
    auto* sheet = dynamic_cast<t_PriseCotesOD*>(
        f_project->f_sheets.get_PriseCotesOD(f_project->IndexOfSheetForSail(p_sailIndex)));
    if (sheet != nullptr)
        OpenMeasurementForms(GetSheetSailType(sheet), sheet, nullptr);
}

void TFormTarvanoProjectViewer::TBXItemEditCurrentSailClick() {
    if (t_bateau* boat = GetCurrentBoat(); boat != nullptr && f_currentSail != nullptr)
        EditSailMeasurements(boat->Getliste_voiles().getIndiceVoile(f_currentSail));
}

void TFormTarvanoProjectViewer::SailEditClick(t_VoileSk& p_sail) {
    // The sail must become current first, since the edit command takes no argument and reads
    // f_currentSail.
    SetCurrentSail(&p_sail, true);
    TBXItemEditCurrentSailClick();
}

void TFormTarvanoProjectViewer::SailDuplicateClick(t_VoileSk& p_sail) {
    t_bateau* boat = GetCurrentBoat();
    if (boat == nullptr)
        return;
    const int32_t sheet = f_project->IndexOfSheetForSail(boat->Getliste_voiles().getIndiceVoile(&p_sail));
    if (sheet < 0)
        return;
    // The pair holds the index of the new sail and that of its copied sheet; a negative sail index
    // means nothing was duplicated.
    const auto [sail, copy] = f_project->DuplicateSailOfSheet(sheet);
    if (sail < 0)
        return;
    // The duplicate is already in the project here, so the project counts as modified even if the
    // forms opened next are cancelled.
    f_modified = true;
    RefreshViews();
    if (auto* copySheet = dynamic_cast<t_PriseCotesOD*>(f_project->f_sheets.get_PriseCotesOD(copy)))
        OpenMeasurementForms(GetSheetSailType(copySheet), copySheet, nullptr);
}

// Common entry to the forms: a sheet means editing it, an order means a new sail preset from its
// parameters, and null for both means a blank new sail. Returns whether the forms were accepted.
bool TFormTarvanoProjectViewer::OpenMeasurementForms(int32_t p_sailType, t_PriseCotesOD* p_sheet,
                                                     const t_infosTN* p_order) {
    // The boat form is made on first use and kept for later calls; ShowHintInBoatForm writes to
    // this same object.
    if (!f_boatForm)
        f_boatForm = std::make_unique<TFormGeometryBoatLmv>();
    const SheetAppliedCallback apply = [this](TFormGeometryBoatLmv& p_boatForm, TFormGeometry& p_sailForm,
                                              const std::string& p_sailIdent, t_PriseCotesOD* p_editedSheet,
                                              t_TarvanoViewerProject*& p_project,
                                              std::unique_ptr<t_PriseCotesOD>& p_newSailSheet,
                                              std::unique_ptr<t_BoatGenOD>& p_newBoatSheet) {
        OnSheetValidated(p_boatForm, p_sailForm, p_sailIdent, p_editedSheet, p_project, p_newSailSheet,
                         p_newBoatSheet);
    };
    // A plain copy of the owner's pointer, which OnSheetValidated refreshes through its reference
    // parameter after each application.
    t_TarvanoViewerProject* project = f_project.get();
    std::string fileToLoad;
    // An order's sail is preset from the order's parameters, then shown (automatic mode 2).
    const bool accepted = EditMeasurementSheets(
        p_sailType, p_sheet, FindBoatSheet(f_project.get()), f_boatLibraryForm, &f_hintTexts, &f_hintKeys,
        fileToLoad, GetBoatLibraryFolder(),
        p_order != nullptr ? &p_order->f_listeParamValuesUniteMesure : nullptr,
        p_order != nullptr ? &p_order->f_listeParamValuesTypeMesure : nullptr,
        p_order != nullptr ? &p_order->f_ListeParamValue : nullptr,
        p_order != nullptr ? &p_order->f_ListeParamName : nullptr, true, p_order != nullptr ? p_sailType : 0,
        p_order != nullptr ? 2 : 0, true, tarvano_software(), apply, this, &f_library, &f_sailTypeCaptions,
        &f_sailTypeShortNames, *f_boatForm, project);
    // Acceptance alone sets the flag; the load below depends only on a file name having been
    // filled in, and its failure does not change the returned value.
    if (accepted)
        f_modified = true;
    // The model is a starting point, never the file the project is saved back to.
    if (!fileToLoad.empty() && LoadProjectFile(fileToLoad, nullptr, false) == kLoadSuccess)
        f_currentFileName.clear();
    return accepted;
}

void TFormTarvanoProjectViewer::CreateProjectFromBoatLibrary() {
    const std::string folder = GetBoatLibraryFolder();
    std::error_code error;
    // Tested again without creating anything, as the folder may have vanished since the menu was
    // built.
    if (!std::filesystem::is_directory(folder, error))
        return;
    if (!f_boatLibraryForm) {
        // The dialog reads the boat list as it is made.
        const ScopedBusy busy;
        // The busy state ends with this block, before the dialog waits for the user.
        f_boatLibraryForm = std::make_unique<TFormBaseBateau>(this);
    }
    TFormBaseBateau& dialog = *f_boatLibraryForm;
    // Set at every call because the dialog object is reused.
    dialog.f_XVKALibraryFolder = folder;
    bool chosen = false;
    // When this function is set it replaces the modal dialog and its answer is taken as the
    // choice.
    if (f_runBoatLibraryDialog) {
        chosen = f_runBoatLibraryDialog(dialog);
    } else {
        dialog.exec();
        chosen = dialog.f_sortieOK;
    }
    if (!chosen || dialog.f_boatSelected == nullptr)
        return;
    const std::string model = dialog.f_boatSelected->f_MorvelModelFilename;
    if (model.empty()) {
        MessageDlg(
            "The library does not contain any morvel file for this boat.\r\n\r\nSelect another boat from "
            "the library or create a new project from scratch.",
            mtError, {mbOK});
        return;
    }
    // Asked before anything is loaded: any answer but Yes leaves the current project untouched.
    if (MessageDlg("Load the associated data from the library?\r\n(Warning, this will reset all the data of "
                   "this project!)",
                   mtConfirmation, {mbYes, mbNo}) != mrYes)
        return;
    const std::string path = join_path(folder, model);
    if (!std::filesystem::is_regular_file(path, error)) {
        MessageDlg("Error! file not found: " + path, mtError, {mbOK});
        return;
    }
    // The model is a starting point, never the file the project is saved back to.
    if (LoadProjectFile(path, nullptr, false) == kLoadSuccess)
        f_currentFileName.clear();
}

void TFormTarvanoProjectViewer::MapSheetsOntoLibrary() {
    if (f_project)
        map_sheets_onto_library(*f_project, f_library);
}

void TFormTarvanoProjectViewer::AttachLibraryToProject() {
    if (f_project)
        attach_library_to_project(*f_project, f_library);
}

void TFormTarvanoProjectViewer::OnSheetValidated(TFormGeometryBoatLmv& p_boatForm, TFormGeometry& p_sailForm,
                                                 const std::string& p_sailIdent,
                                                 t_PriseCotesOD* p_editedSheet,
                                                 t_TarvanoViewerProject*& p_project,
                                                 std::unique_ptr<t_PriseCotesOD>& p_newSailSheet,
                                                 std::unique_ptr<t_BoatGenOD>& p_newBoatSheet) {
    // A sheet newly made by the forms takes precedence; otherwise the values go into the sheet
    // being edited. The boat sheet below follows the same rule.
    t_PriseCotesOD* sailSheet = p_newSailSheet ? p_newSailSheet.get() : p_editedSheet;
    t_BoatGenOD* boatSheet = p_newBoatSheet ? p_newBoatSheet.get() : p_boatForm.GetBoatLmvGeometry();
    if (sailSheet == nullptr || boatSheet == nullptr)
        return;
    // Nothing shown may keep a sail the edit replaces.
    SetCurrentSail(nullptr, true);

    // The forms into their sheets; the boat's values compared first with those the form opened
    // with.
    p_sailForm.FillGeometryWithInterface();
    bool boatChanged = false;
    if (!p_newBoatSheet) {
        t_BoatGenOD entered;
        // The entries go into a temporary sheet so that the comparison leaves the real one alone.
        // A new boat sheet has no earlier values to compare, so boatChanged stays false for it.
        p_boatForm.FillGeometryObjWithInterface(&entered);
        boatChanged = !entered.isIdentique(*p_boatForm.f_geometryIni);
    }
    // Must come before ApplySheets, which works from the filled sheets.
    p_boatForm.FillGeometryObjWithInterface(boatSheet);

    SheetApplication sheets(f_library, f_libraryStream, f_sailAdjuster);
    const SheetApplicationResult applied = sheets.ApplySheets(
        f_project, p_sailIdent, p_editedSheet, p_newSailSheet, p_newBoatSheet, *boatSheet, boatChanged);
    // ApplySheets receives the owning pointer itself, so the caller's plain copy is renewed in
    // case the project object was replaced.
    p_project = f_project.get();
    // The view gets the boat before the sail is selected, so the selection refers to the boat on
    // display.
    if (applied.sail != nullptr && f_view != nullptr)
        f_view->SetCurrentBoat(GetCurrentBoat());
    // When only other sails were refitted, applied.sail is null and this call still runs with no
    // sail selected. With neither result, the selection stays cleared from above.
    if (applied.sail != nullptr || applied.othersRefitted)
        SetCurrentSail(applied.sail, false);
    ShowLibraryMessage();
    RefreshMeasurePointLists(true);
    ShowBoatNumber();
}

// The form exists only after its first use and outlives its closing, hence the tests for both
// existence and visibility; otherwise the hint is dropped.
void TFormTarvanoProjectViewer::ShowHintInBoatForm(const QString& p_hint) {
    if (f_boatForm != nullptr && f_boatForm->isVisible() && f_boatForm->LabelHint != nullptr)
        f_boatForm->LabelHint->setText(p_hint);
}

} // namespace tv
