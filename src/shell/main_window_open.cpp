// Bringing files into the main window: "Open...", the project loader, the start file, dropped
// files, material mappings, measurement rules, and the backgrounds and logos of the 3D view.
#include "shell/main_window.h"

#include "boat/bateau.h"
#include "boat/project/materials_mapping.h"
#include "boat/project/viewer_project.h"
#include "boat/sail/voile_sk.h"
#include "platform/folders.h"
#include "platform/notifier.h"
#include "platform/rgba_picture.h"
#include "scene/elt3d_complexe.h"
#include "settings/tarvano_software.h"
#include "shell/dxf_import.h"
#include "shell/installation.h"
#include "shell/measure_panel.h"
#include "shell/project_files.h"
#include "shell/start_file.h"
#include "shell/view3d_window.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tv {

namespace {

bool file_exists(const std::string& p_fileName) {
    std::error_code error;
    return !p_fileName.empty() && std::filesystem::is_regular_file(p_fileName, error);
}

bool is_order_extension(const std::string& p_extension) {
    return p_extension == ".xsc" || p_extension == ".xml" || p_extension == ".xelv";
}

// The picture kinds the 3D view reads as its background.
bool is_picture_extension(const std::string& p_extension) {
    return p_extension == ".png" || p_extension == ".gif" || p_extension == ".bmp" || p_extension == ".jpg" ||
           p_extension == ".jpeg";
}

// What the user is told of the dropped files that were not taken: one line for each, with why.
std::string dropped_files_refusal(const std::vector<std::string>& p_lines) {
    std::string text =
        p_lines.size() == 1 ? "A dropped file was not taken:" : "Some dropped files were not taken:";
    for (const std::string& line : p_lines)
        text += "\r\n" + line;
    return text;
}

// The message of a load that failed, by its result. The message of an invalid file asks the user
// to send "this file": it names the file on a line of its own, as a file opened at start (from
// the command line or the start file) is shown nowhere else, and says what became of the file in
// the user's words, then why it did not read when the reader said so.
std::string load_failure_message(int p_result, const std::string& p_fileStamp, const std::string& p_fileName,
                                 const std::string& p_reason, bool p_cutShort) {
    if (p_result == kLoadWrongPassword)
        return "Invalid password. Please contact your designer.";
    if (p_result == kLoadTooNew)
        return std::string("Your version of Tarvano-Viewer is too old to read this file... (File:") +
               p_fileStamp + "; TNViewer:" + kFileVersion +
               ").\r\nPlease, update your version of Tarvano-Viewer and reload your file.";
    std::string message = std::string("Invalid file. Please contact your designer and send this file to ") +
                          kSupportAddress + ".\r\nFile: \"" + p_fileName + "\"";
    if (p_cutShort)
        message += "\r\nThe file is cut short: it ends before the project it holds does, as a copy or a "
                   "download that did not finish leaves it.";
    else if (!p_reason.empty())
        message += "\r\nThe file is damaged: what it holds cannot be read as a project.";
    if (!p_reason.empty())
        message += "\r\nTechnical reason: " + p_reason;
    return message;
}

// Why a file named on the command line is not opened, as the user is told; empty when it is.
std::string command_line_file_refusal(const std::string& p_fileName) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(p_fileName, error);
    const std::string extension = lower_extension(p_fileName);
    std::string why;
    if (!std::filesystem::exists(status))
        why = "there is no such file";
    else if (std::filesystem::is_directory(status))
        why = "it is a folder";
    else if (!std::filesystem::is_regular_file(status))
        why = "it is no file";
    else if (!is_project_extension(extension) && !is_order_extension(extension))
        why = "it is no project (.xvk, .xvka) and no order (.xsc, .xml, .xelv)";
    return why.empty() ? std::string() : "The file \"" + p_fileName + "\" could not be opened: " + why + ".";
}

} // namespace

void TFormTarvanoProjectViewer::GuardedLoad(const std::function<void()>& p_work) {
    try {
        p_work();
    } catch (const std::exception& e) {
        Log(std::string("Loading failed: ") + e.what());
        MessageDlg("Error during file loading", mtError, {mbOK});
    } catch (...) {
        Log("Loading failed: an exception of no known type");
        MessageDlg("Error during file loading", mtError, {mbOK});
    }
}

void TFormTarvanoProjectViewer::TBXItemOpenProjectClick() {
    if (f_loadingBlocked || f_loadRunning)
        return;
    GuardedLoad([this] {
        const std::string filter =
            f_agentModeAtStart ? "Morvel project (*.XVK *.XVKA) (*.xvk *.xvka);;Material file (*.XVM) (*.xvm)"
                               : "Tarvano project (*.XVK) (*.xvk);;Material file (*.XVM) (*.xvm)";
        std::string& last = tarvano_software().GetSettings().f_config.Paths.LastOpenedFile;
        if (last.empty())
            last = (std::filesystem::path(f_options.programFolder) /
                    std::filesystem::path(QCoreApplication::applicationFilePath().toStdString()).filename())
                       .replace_extension(".xvk")
                       .string();
        const std::string chosen =
            f_openFileChooser("Load project...", file_dialog_folder(last, f_options.programFolder), filter);
        if (chosen.empty())
            return;
        const std::string extension = lower_extension(chosen);
        if (is_project_extension(extension))
            LoadProjectFile(chosen, nullptr, true);
        else if (extension == ".xvm")
            LoadMaterialMappingFile(chosen);
        else if (is_order_extension(extension))
            ImportOrderFile(chosen);
    });
}

int TFormTarvanoProjectViewer::LoadProjectFile(const std::string& p_fileName, TStream* p_stream,
                                               bool p_remember) {
    if (f_loadingBlocked || f_loadRunning)
        return kLoadInvalid;
    f_loadRunning = true;
    struct Running {
        bool& flag;
        ~Running() { flag = false; }
    } running{f_loadRunning};

    const QString commentBefore = f_commentLabel->text();
    const QString commentHintBefore = f_commentLabel->toolTip();
    auto restore_comment = [&] {
        f_commentLabel->setText(commentBefore);
        f_commentLabel->setToolTip(commentHintBefore);
    };
    f_commentLabel->clear();
    f_commentLabel->setToolTip({});
    if (!file_exists(p_fileName) && p_stream == nullptr) {
        restore_comment();
        FinishLoad(kLoadInvalid, p_fileName);
        return kLoadInvalid;
    }

    // The file read and parsed once, whether it replaces the project shown or is added to it: a
    // step of its own, whose Cancel keeps the project shown as it is.
    std::optional<ProjectFileLoad> read;
    {
        const ScopedProgress reading;
        const std::string text = "Reading " + std::filesystem::path(p_fileName).filename().string();
        report_progress(text, 0);
        read = load_project_file(p_fileName, p_stream);
        // A Cancel pressed after the last sail read counts as well.
        report_progress(text, 100);
    }
    if (progress_cancelled()) {
        restore_comment();
        Notice("Opening cancelled: the project shown before stays as it was.");
        return kLoadInvalid;
    }
    ProjectFileLoad file = std::move(*read);

    // Added to the project shown, or replacing it; the question closed (Escape, its title bar)
    // opens nothing.
    bool adding = false;
    if (t_bateau* boat = GetCurrentBoat(); boat != nullptr && boat->Getrig().Getelements().GetCount() > 0) {
        const TModalResult answer =
            MessageDlgCaptions("Add project to current one or replace the current one?", mtConfirmation,
                               {mbYes, mbNo, mbCancel}, {"Add project", "Replace", "Cancel"}, mbYes);
        if (answer != mrYes && answer != mrNo) {
            restore_comment();
            return kLoadInvalid;
        }
        adding = answer == mrYes;
    }
    // Replacing a project that is not saved asks first, as closing it would.
    if (!adding && f_project && !FormCloseQuery()) {
        restore_comment();
        return kLoadInvalid;
    }

    // A replacing project is made whole first: a file that fails leaves the window as it was.
    std::unique_ptr<t_TarvanoViewerProject> candidate;
    if (file.GetResult() == kLoadSuccess && !adding)
        candidate = file.TakeAsNewProject(true);
    int result = file.GetResult();
    if (result != kLoadSuccess && !file.GetFailure().empty())
        Log("The project file " + p_fileName + " did not read: " + file.GetFailure());
    const std::string& fileStamp = file.GetVersionText();
    if (result == kLoadSuccess && file.GetPasswordProtected()) {
        std::string typed;
        if (!f_passwordPrompt(typed)) {
            result = kLoadWrongPassword;
        } else if (!file.IsPassword(typed)) {
            result = kLoadWrongPassword;
            f_loadingBlocked = true;
            f_timerWrongPass.setInterval(f_timerWrongPass.interval() * 2);
            f_timerWrongPass.start();
        } else {
            f_timerWrongPass.setInterval(f_wrongPassBase);
        }
    }
    // The rig built and the sails fitted on it, the last part of the opening's step: its Cancel
    // drops the new project and keeps the one shown.
    if (result == kLoadSuccess && !adding && candidate != nullptr) {
        {
            const ScopedProgress preparing;
            const std::string text = "Opening " + std::filesystem::path(p_fileName).filename().string();
            report_progress(text, 0);
            prepare_loaded_project(*candidate);
            report_progress(text, 100);
        }
        if (progress_cancelled()) {
            restore_comment();
            Notice("Opening cancelled: the project shown before stays as it was.");
            return kLoadInvalid;
        }
    }
    // The file was read, whatever it held, and its open not cancelled: the Open dialog starts in its
    // folder next time, where a file refused can be tried again once mended.
    if (p_remember)
        tarvano_software().GetSettings().f_config.Paths.LastOpenedFile = p_fileName;
    if (result == kLoadSuccess && adding) {
        result = file.AddTo(*f_project, true);
        if (result != kLoadSuccess)
            Log("The project file " + p_fileName + " could not be added: " + file.GetFailure());
    }

    if (result != kLoadSuccess) {
        restore_comment();
        MessageDlg(load_failure_message(result, fileStamp, p_fileName, file.GetFailure(), file.GetCutShort()),
                   mtError, {mbOK});
    } else {
        // What showed the project before goes.
        SetCurrentSail(nullptr, true);
        f_currentFileName = p_fileName;
        if (f_view != nullptr) {
            f_view->SetCurrentBoat(nullptr);
            f_view->ShowLogo(nullptr);
        }
        EnableMaterials(false, true);
        for (QAction* command : {f_commands.shadows, f_commands.sailChart, f_commands.associatedPicture,
                                 f_commands.associatedText, f_commands.rigStructure})
            command->setVisible(false);
        f_mobileProject.Reset();
        f_sunPlaceHanded = false;
        // What an added project makes is a combination no file holds yet.
        if (adding) {
            f_modified = true;
        } else {
            f_project = std::move(candidate);
            f_modified = false;
        }
        ShowLoadedProject(adding, p_fileName);
    }
    FinishLoad(result, p_fileName);
    return result;
}

void TFormTarvanoProjectViewer::ShowLoadedProject(bool p_adding, const std::string& p_fileName) {
    t_TarvanoViewerProject& project = *f_project;
    // A long comment is cut short so that the toolbars keep their row; the hint holds it whole.
    const QString comment = QString::fromStdString(project.f_comment);
    f_commentLabel->setText(f_commentLabel->fontMetrics().elidedText(comment, Qt::ElideRight,
                                                                     f_commentLabel->maximumWidth() - 12));
    f_commentLabel->setToolTip(comment);
    // A project replacing the one shown was made ready before it took its place.
    if (p_adding)
        prepare_loaded_project(project);
    if (f_view != nullptr)
        f_view->SetCurrentBoat(project.GetBoat0());

    const bool tools = project.f_showMeasurementTools != 0;
    if (f_view != nullptr)
        f_view->SetMeasurementRulesShown(project.f_showMeasurementRules != 0);
    // A project without the measuring tools leaves both modes, the view's projection given back.
    const bool measuring2D = f_commands.measure2D->isChecked();
    for (QAction* command : {f_commands.measure3D, f_commands.measure2D}) {
        command->setVisible(tools);
        if (!tools)
            command->setChecked(false);
    }
    if (!tools) {
        TBXItemMesure3DClick();
        if (measuring2D)
            TBXItemMesure2DClick();
    }

    ConfigView3DGroup& view = tarvano_software().GetSettings().f_config.View3D;
    view.BackGroundColor = project.f_backGroundColor;
    view.BackGroundShadingOff = project.f_backGroundShadingOff != 0;
    view.BackGroundColorShadingOff = project.f_backGroundColorShadingOff;
    if (f_view != nullptr)
        f_view->ApplyViewSettings();

    // The library imposes its logo and background only on projects published in agent mode.
    const bool publishedInAgentMode = project.f_companionMarker >= 0;
    if (!f_library.f_LogoUserChoice && publishedInAgentMode)
        ShowLibraryLogo();
    else if (f_view != nullptr && project.f_showLogo != 0 && !project.f_logo.Empty())
        f_view->ShowLogo(&project.f_logo);
    if (!f_library.f_BackgroundUserChoice && publishedInAgentMode) {
        ShowLibraryBackground();
    } else if (project.f_showBackground != 0 && !project.f_background.Empty()) {
        ShowProjectBackground();
    } else {
        if (f_view != nullptr)
            f_view->RemoveBackgroundTexture();
        ShowDefaultBackground();
    }
    // The display switches the designer published with the project.
    if (t_configVisu designer; f_view != nullptr && published_view_config(project, designer))
        f_view->ApplyViewConfig(designer);

    EnableMaterials(project.f_materialSelection != 0, project.f_materialSelection != 0);
    RegisterLoadedProject(p_adding, p_fileName);
    f_agentMode = f_agentModeAtStart;
    ApplyAgentMode();
    MapSheetsOntoLibrary();
}

void TFormTarvanoProjectViewer::FinishLoad(int p_result, const std::string& p_fileName) {
    t_bateau* boat = GetCurrentBoat();
    if (p_result != kLoadSuccess || boat == nullptr) {
        RefreshViews();
    } else {
        t_VoileSk* candidate = first_drawn_sail(*boat);
        bool keepCamera = false;
        if (f_project->f_viewPointStored != 0 && f_project->f_applyViewPoint != 0 && f_view != nullptr) {
            f_view->SetViewPoint(f_project->f_viewPoint);
            keepCamera = true;
        }
        f_commands.shadows->setVisible(f_project->f_includeShadows != 0);
        if (f_project->f_includeShadows != 0)
            TBXItemShadowsClick();
        else if (f_view != nullptr)
            f_view->CloseSunPosition();
        if (candidate != nullptr)
            SetCurrentSail(candidate, keepCamera);
        else
            RefreshViews();
        f_commands.appPictures->setEnabled(false);
    }
    ShowLibraryMessage();
    RefreshMeasurePointLists(true);
    ShowBoatNumber();
    WaitWhileLoadingBlocked();
    WriteFileToLoadAtStart(p_result == kLoadTooNew ? p_fileName : std::string());
    if (p_result == kLoadTooNew)
        TBXItemUpdateClick();
}

void TFormTarvanoProjectViewer::TimerFileLoadingTimer() {
    f_timerFileLoading.stop();
    // Work that reports its progress lets timers run: the load waits until it is over, since
    // it replaces the project that work may be using.
    if (progress_depth() > 0) {
        f_timerFileLoading.start();
        return;
    }
    std::string candidate;
    if (f_options.parameters.empty()) {
        candidate = ReadFileToLoadAtStart();
    } else {
        candidate = f_options.parameters[0];
        // The user asked for that file: a start that opens nothing says why.
        if (const std::string refusal = command_line_file_refusal(candidate); !refusal.empty()) {
            MessageDlg(refusal, mtError, {mbOK});
            return;
        }
    }
    if (candidate.empty())
        return;
    const std::string extension = lower_extension(candidate);
    if (is_project_extension(extension))
        GuardedLoad([&] { LoadProjectFile(candidate, nullptr, true); });
    else
        GuardedLoad([&] { ImportOrderFile(candidate); });
}

void TFormTarvanoProjectViewer::DropFiles(const std::vector<std::string>& p_files) {
    if (f_loadingBlocked || f_loadRunning)
        return;
    DxfDropState dxfDrop;
    std::vector<std::string> refused;
    const auto refuse = [&refused](const std::string& p_file, const std::string& p_why) {
        refused.push_back("\"" + std::filesystem::path(p_file).filename().string() + "\": " + p_why);
    };
    for (const std::string& file : p_files) {
        const std::string extension = lower_extension(file);
        if (is_project_extension(extension)) {
            GuardedLoad([&] { LoadProjectFile(file, nullptr, true); });
        } else if (is_picture_extension(extension)) {
            // The view tells itself why a picture does not read.
            if (!f_library.f_BackgroundUserChoice)
                refuse(file, "the library sets the background of the 3D view.");
            else if (f_view != nullptr)
                f_view->LoadBackgroundPictureFile(file);
        } else if (extension == ".mru") {
            GuardedLoad([&] { LoadMeasurementRules(file); });
            if (f_view != nullptr)
                f_view->SetMeasurementRulesShown(true);
        } else if (extension == ".xvm") {
            GuardedLoad([&] { LoadMaterialMappingFile(file); });
        } else if (is_order_extension(extension)) {
            GuardedLoad([&] { ImportOrderFile(file); });
        } else if (extension == ".dxf") {
            if (f_agentMode) {
                refuse(file, "drawings are not imported in agent mode.");
            } else {
                ++dxfDrop.position;
                GuardedLoad([&] { ImportDroppedDxf(file, dxfDrop); });
            }
        } else {
            refuse(file, "the viewer opens projects (.xvk, .xvka), pictures (.png, .gif, .bmp, .jpg, .jpeg), "
                         "measurement rules (.mru), material files (.xvm), orders (.xsc, .xml, .xelv) and "
                         "drawings (.dxf).");
        }
        // The loader's wrong-password block stops the rest of the drop too.
        if (f_loadingBlocked)
            break;
    }
    if (!refused.empty())
        Notice(dropped_files_refusal(refused));
}

void TFormTarvanoProjectViewer::ImportDroppedDxf(const std::string& p_fileName, DxfDropState& pv_drop) {
    // The drawing is read first: a file that is no drawing, or a drawing that gives nothing, leaves
    // the project as it is and is not offered to replace it.
    const std::unique_ptr<DxfRigDrawing> drawing = ReadDxfForRig(p_fileName);
    const std::string message = DxfRigDrawingMessage(p_fileName, *drawing);
    if (!drawing->Usable()) {
        Notice(message);
        return;
    }
    // The question closed (Escape, its title bar) takes nothing of this drawing.
    bool adding = false;
    if (t_bateau* boat = GetCurrentBoat(); boat != nullptr && boat->Getrig().Getelements().GetCount() > 0) {
        const TModalResult answer = MessageDlgCaptions(
            "Add elements to current project or replace the current project?", mtConfirmation,
            {mbYes, mbNo, mbCancel}, {"Add elements", "Replace", "Cancel"}, mbYes);
        if (answer != mrYes && answer != mrNo)
            return;
        adding = answer == mrYes;
    }
    if (adding) {
        f_commands.projects->setVisible(true);
    } else {
        // Replacing a project that is not saved asks first, as closing it would.
        if (f_project && !FormCloseQuery())
            return;
        // Nothing shown may point into the project that goes.
        SetCurrentSail(nullptr, true);
        if (f_view != nullptr) {
            f_view->SetCurrentBoat(nullptr);
            f_view->ShowLogo(nullptr);
        }
        EnableMaterials(false, true);
        f_commentLabel->clear();
        f_commentLabel->setToolTip({});
        auto project = std::make_unique<t_TarvanoViewerProject>();
        project->f_boats.ajouter(std::make_unique<t_bateau>());
        f_project = std::move(project);
        f_currentFileName.clear();
        f_modified = false;
    }
    if (f_view != nullptr)
        f_view->SetCurrentBoat(f_project->GetBoat0());
    if (pv_drop.position >= 2 && !pv_drop.settingsAsked) {
        pv_drop.settingsAsked = true;
        pv_drop.sameSettings = MessageDlg("Use same settings for all the files to load?", mtConfirmation,
                                          {mbYes, mbNo}) == mrYes;
    }
    // "No" starts each later file from the fixed settings of a drop again.
    if (!pv_drop.sameSettings)
        pv_drop.settings = DxfImportSettings{};
    const t_repere_cplx* frame =
        AddDxfDrawingToRig(*f_project->GetBoat0(), *drawing,
                           std::filesystem::path(p_fileName).stem().string(), pv_drop.settings);
    if (frame != nullptr) {
        RegisterLoadedProject(adding, p_fileName);
        // The drawing is in the project now: closing asks to save it.
        f_modified = true;
    }
    if (!message.empty())
        Notice(message);
    RefreshViews();
}

void TFormTarvanoProjectViewer::LoadMaterialMappingFile(const std::string& p_fileName) {
    if (f_loadingBlocked || !file_exists(p_fileName))
        return;
    if (f_project && f_project->f_boats.GetCount() > 0) {
        t_MaterialsMappingList mappings;
        TFileStream file(p_fileName, fmOpenRead);
        mappings.LoadFromStream(file);
        // The project stores the panels' materials.
        if (apply_material_mappings(*f_project->GetBoat0(), mappings) > 0)
            f_modified = true;
    }
    // A file that did not read is not where the file dialogs start.
    tarvano_software().GetSettings().f_config.Paths.LastOpenedFile = p_fileName;
    RefreshViews();
}

void TFormTarvanoProjectViewer::LoadMeasurementRules(const std::string& p_fileName) {
    f_measurementRulesFile = p_fileName;
    f_gaugeParameters.viderGauge();
    f_gaugeParameters.SetGaugeFileName(p_fileName);
    TStringList lines;
    find_measurement_rule_lines(f_project.get(), p_fileName, lines);
    f_gaugeParameters.LoadGaugeFromStringList(lines);
    if (f_view != nullptr)
        f_view->RefreshMeasurementRulesList();
}

void TFormTarvanoProjectViewer::ShowProjectBackground() {
    if (!f_project || f_project->f_background.Empty() || f_view == nullptr)
        return;
    f_view->ShowBackgroundPicture(f_project->f_background);
    const RgbaPicture& picture = f_project->f_background;
    f_aspectRatio = static_cast<float>(picture.height) / static_cast<float>(picture.width);
    FitWindowToAspectRatio(width(), height());
}

void TFormTarvanoProjectViewer::ShowLibraryLogo() {
    // The library's pictures live in its resource stream, which an empty library does not have.
    if (f_library.f_LogoFileName.empty())
        return;
    Log("The library's logo " + f_library.f_LogoFileName + " is not in its resources.");
}

void TFormTarvanoProjectViewer::ShowLibraryBackground() {
    if (f_library.f_BackgroundFileName.empty())
        return;
    Log("The library's background " + f_library.f_BackgroundFileName + " is not in its resources.");
}

void TFormTarvanoProjectViewer::ShowDefaultBackground() {
    if (!f_library.f_BackgroundFileName.empty())
        ShowLibraryBackground();
    else if (f_view != nullptr)
        f_view->ReloadBackgroundGradient();
}

void TFormTarvanoProjectViewer::RefreshMeasurePointLists(bool p_reset) {
    f_measurePanel->RefreshMeasurePointLists(p_reset);
}

} // namespace tv
