// Agent mode's commands of the main window: the "New sail" menu, the boat library folder and the
// creation of a project from the boat library, and the hint line of the boat measurement form.
#include "shell/main_window.h"

#include "foundation/files.h"
#include "geometry_forms/form_base_bateau.h"
#include "geometry_forms/form_geometry_boat_lmv.h"
#include "platform/folders.h"
#include "platform/notifier.h"
#include "shell/command_icons.h"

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
    std::error_code error;
    if (std::filesystem::is_directory(p_folder, error))
        return true;
    std::filesystem::create_directories(p_folder, error);
    return std::filesystem::is_directory(p_folder, error);
}

} // namespace

std::string TFormTarvanoProjectViewer::GetBoatLibraryFolder() const {
    std::string documents;
    special_folder_path(CSIDL_PERSONAL, documents);
    return join_path(join_path(documents, "TarvanoViewer"), "Library" + f_libraryFolderSuffix);
}

void TFormTarvanoProjectViewer::TBXSubmenuItemNewSailPopup() {
    BuildNewSailMenu();
}

void TFormTarvanoProjectViewer::BuildNewSailMenu() {
    QMenu& menu = *f_newSailMenu;
    menu.clear();
    const int32_t types = std::min(f_sailTypeCaptions.GetCount(), f_sailTypeShortNames.GetCount());
    for (int32_t type = 0; type < types && type < 5; ++type) {
        QAction* item =
            menu.addAction(sail_type_icon(type), QString::fromStdString(f_sailTypeCaptions[type]));
        item->setObjectName(QString("TBXItemNewSail%1").arg(type));
        item->setToolTip(QString::fromStdString(f_sailTypeShortNames[type]));
        item->setStatusTip(item->toolTip());
        item->setData(type);
        item->setEnabled(type < f_sailTypeEnabled.GetCount() && f_sailTypeEnabled.GET_valeur(type));
    }
    menu.addSeparator();
    QAction* library = menu.addAction(sail_type_icon(5), kLibraryItemCaption);
    library->setObjectName("TBXItemNewFromBoatLibrary");
    const std::string folder = GetBoatLibraryFolder();
    const bool available = folder_exists_or_made(folder);
    library->setEnabled(available);
    library->setToolTip(available ? QString(kLibraryItemHint)
                                  : QString::fromStdString("XVKA library folder not found (" + folder + ")"));
    library->setStatusTip(library->toolTip());
    connect(library, &QAction::triggered, this, [this] { CreateProjectFromBoatLibrary(); });
}

void TFormTarvanoProjectViewer::CreateProjectFromBoatLibrary() {
    const std::string folder = GetBoatLibraryFolder();
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        return;
    if (!f_boatLibraryForm) {
        // The dialog reads the boat list as it is made.
        const ScopedBusy busy;
        f_boatLibraryForm = std::make_unique<TFormBaseBateau>(this);
    }
    TFormBaseBateau& dialog = *f_boatLibraryForm;
    dialog.f_XVKALibraryFolder = folder;
    bool chosen = false;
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

void TFormTarvanoProjectViewer::ShowHintInBoatForm(const QString& p_hint) {
    if (f_boatForm != nullptr && f_boatForm->isVisible() && f_boatForm->LabelHint != nullptr)
        f_boatForm->LabelHint->setText(p_hint);
}

} // namespace tv
