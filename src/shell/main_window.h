// The main window: the current project with its boat shown in the docked 3D view, the current
// sail, the toolbars and menus, the opening of projects and of the files that go with them, the
// sub-projects added to the current one, the start file and the close question. It also holds the
// hooks through which lower layers reach it (the application object's current sail, boat and redraw).
#pragma once

#include "boat/project/mobile_project.h"
#include "boat/project/project_loader.h"
#include "foundation/listes.h"
#include "foundation/types.h"
#include "measurement/gauge_parameters.h"
#include "measurement/sail_geometry_adjuster.h"
#include "measurement/sail_order.h"
#include "platform/stream.h"
#include "platform/string_list.h"
#include "shell/close_dialog.h"
#include "shell/dxf_import.h"
#include "shell/file_association.h"
#include "shell/run_folder.h"
#include "shell/window_sizing.h"
#include "view/window3d/sm_thread.h"

#include <QMainWindow>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QColor;
class QEventLoop;
class QLabel;
class QMenu;
class QToolBar;
class QToolButton;

namespace tv {

class TFormBaseBateau;
class TFormGeometry;
class TFormGeometryBoatLmv;
class TFormMorvelAppProjects;
class TFormPresentationProperties;
class TFormSetupTarvano;
class TFormSplashTNViewer;
class TFormTNViewerAPropos;
class TFormTarvanoViewerOnline;
class TFormSailChart;
class TFormTNViewerAssociatedInformationPanel;
class MaterialsPanel;
class MeasurePanel;
class RigStructurePanel;
class RigStructureSplitter;
class View3DWindow;
class t_SailChart;
class t_BoatGenOD;
class t_PriseCotesOD;
class t_TarvanoViewerProject;
class t_element3D;
class t_VoileSk;
class t_bateau;
class t_infosTN;
class t_repere_cplx;
struct RgbaPicture;
struct TMessage;

// What the window takes from its surroundings; the defaults are the program's.
struct MainWindowOptions {
    // The command-line parameters, without the program.
    std::vector<std::string> parameters;
    // Where the settings and hints text files are read; the executable's folder when empty.
    std::string programFolder;
    // Runs the programs that refresh the desktop's caches after the file association changed.
    ProgramRunner runProgram = run_program_and_wait;
    // The program registered for the project files; the running executable when empty.
    std::string executable;
    // The agent edition (the build's choice in the program); the viewer edition otherwise.
    bool agentEdition = false;
    // Fills the order form library and its resource stream at creation, before agent mode is
    // decided; nothing in the program fills them.
    std::function<void(t_ListeSailSpec& pv_library, TMemoryStream& pv_resources)> fillLibrary;
};

// One project loaded into the current one: its file and copies of what it carries for the
// information windows.
struct SubProject {
    SubProject();
    ~SubProject();
    SubProject(SubProject&&) noexcept;
    SubProject& operator=(SubProject&&) noexcept;

    std::string fileName;
    std::unique_ptr<t_SailChart> chart;
    std::unique_ptr<RgbaPicture> picture;
    std::unique_ptr<TStringList> text;
    bool rigStructure = false;
};

// What one drop remembers from one DXF file to the next.
struct DxfDropState {
    // The DXF files reached so far.
    int position = 0;
    bool settingsAsked = false;
    bool sameSettings = false;
    DxfImportSettings settings;
};

// The window's commands, each made once by the command table (BuildCommands) with its caption,
// handler and start state. Their object names stay the commands' names, which the toolbars'
// stored layout and the window's users read.
struct MainWindowCommands {
    // The files toolbar. "Open..." and the save button run the local or the online command;
    // their drop-downs list both in agent mode.
    QAction* newSail = nullptr;
    QAction* newSailSeparator = nullptr;
    QAction* open = nullptr;
    QAction* openProject = nullptr;
    QAction* openOnline = nullptr;
    QAction* openSeparator = nullptr;
    QAction* openMobileProject = nullptr;
    QAction* save = nullptr;
    QAction* saveProject = nullptr;
    QAction* publish = nullptr;
    QAction* exportWebPresentation = nullptr;
    // What the save button itself runs.
    QAction* saveDefault = nullptr;
    QAction* saveForRavnSeparator = nullptr;
    QAction* saveForRavn = nullptr;
    // The sails toolbar.
    QAction* projects = nullptr;
    QAction* sails = nullptr;
    QAction* editCurrentSail = nullptr;
    QAction* appPictures = nullptr;
    // The miscellaneous toolbar.
    QAction* materials = nullptr;
    QAction* spreadsheetExport = nullptr;
    QAction* shadows = nullptr;
    QAction* copyToClipboard = nullptr;
    QAction* measure3D = nullptr;
    QAction* measure2D = nullptr;
    QAction* rigStructure = nullptr;
    QAction* sailChart = nullptr;
    QAction* associatedPicture = nullptr;
    QAction* associatedText = nullptr;
    // The help toolbar, its "Tools" and "Help" menus and the latter's "Advanced" submenu.
    QAction* newVersion = nullptr;
    QAction* viewSettings = nullptr;
    QAction* tools = nullptr;
    QAction* setup = nullptr;
    QAction* projectDetails = nullptr;
    QAction* printOut = nullptr;
    QAction* sleepMode = nullptr;
    QAction* tabletMode = nullptr;
    QAction* debug = nullptr;
    QAction* resetSettings = nullptr;
    QAction* help = nullptr;
    QAction* about = nullptr;
    QAction* news = nullptr;
    QAction* update = nullptr;
    QAction* advanced = nullptr;
    QAction* runVNC = nullptr;
    QAction* runVNCSecondary = nullptr;
    QAction* closeVNC = nullptr;
    QAction* showAdjustmentProgress = nullptr;
};

class TFormTarvanoProjectViewer : public QMainWindow {
public:
    // The window's creation (FormCreate): state, layout, placement, toolbars, settings and hints
    // files, hooks of the application object and the file association.
    explicit TFormTarvanoProjectViewer(MainWindowOptions p_options = {});
    // The window's destruction (FormDestroy): placement, toolbars and last login stored, hooks
    // removed, the project freed.
    ~TFormTarvanoProjectViewer() override;
    TFormTarvanoProjectViewer(const TFormTarvanoProjectViewer&) = delete;
    TFormTarvanoProjectViewer& operator=(const TFormTarvanoProjectViewer&) = delete;

    // The windows the entry point creates beside this one. They are borrowed: their owner frees
    // them, and a window freed before this one is forgotten here by itself.
    void SetAboutBox(TFormTNViewerAPropos* p_about);
    TFormTNViewerAPropos* GetAboutBox() const;
    void SetSetupWindow(TFormSetupTarvano* p_setup);
    TFormSetupTarvano* GetSetupWindow() const;
    void SetPresentationWindow(TFormPresentationProperties* p_window);
    TFormPresentationProperties* GetPresentationWindow() const;
    void SetAssociatedInformationPanel(TFormTNViewerAssociatedInformationPanel* p_panel);
    TFormTNViewerAssociatedInformationPanel* GetAssociatedInformationPanel() const;
    // The sail chart window, which the sail chart command shows inside this window.
    void SetSailChartWindow(TFormSailChart* p_window);
    TFormSailChart* GetSailChartWindow() const;
    void SetOnlineWindow(TFormTarvanoViewerOnline* p_window);
    TFormTarvanoViewerOnline* GetOnlineWindow() const;
    // The splash shown at creation, until it frees itself.
    TFormSplashTNViewer* GetSplash() const;
    // The 3D view the window drives, set before PostCreate; the caller keeps it alive.
    void SetView3DWindow(View3DWindow* p_view) { f_view = p_view; }
    View3DWindow* GetView3DWindow() const { return f_view; }
    // After the windows exist: docks the 3D view, links its menus and starts the file-loading timer.
    void PostCreate();
    bool GetPostCreated() const { return f_postCreated; }

    // ---- opening (the loader and what goes with it) ----
    // Loads a project file (or the stream's bytes named by it) and returns the result: 0 loaded,
    // -1 too new, 2 wrong or no password, another value an invalid file. Nothing happens while
    // loading is blocked or another load runs.
    int LoadProjectFile(const std::string& p_fileName, TStream* p_stream, bool p_remember);
    void TBXItemOpenProjectClick();
    void TimerFileLoadingTimer();
    // Prepares the project for a partner order file (".xsc", ".xml", ".xelv"): its sails emptied,
    // a boat sheet and one sheet per ordered sail, and the report of the production information.
    // Nothing happens for a missing file, nor when the user keeps the current project.
    void ImportOrderFile(const std::string& p_fileName);
    // Writes the library's spreadsheet of the automatic process into the temporary folder and
    // gives its path; empty, after a message, when the library has none or it cannot be written.
    std::string WriteAutomaticProcessWorkbook();
    // The dropped files, in drop order; a message of kMessageDropFiles from another window.
    void DropFiles(const std::vector<std::string>& p_files);
    // One dropped DXF file, counted in the drop's state: added to the project shown or to a new
    // one, with the settings of the drop's earlier file when the user keeps them.
    void ImportDroppedDxf(const std::string& p_fileName, DxfDropState& pv_drop);
    void WMDropFiles(TMessage& p_message);
    void LoadMaterialMappingFile(const std::string& p_fileName);
    void LoadMeasurementRules(const std::string& p_fileName);
    void ShowProjectBackground();
    void ShowLibraryLogo();
    void ShowLibraryBackground();
    void ShowDefaultBackground();

    // ---- the current sail, the views and the menus ----
    void SetCurrentSail(t_VoileSk* p_sail, bool p_keepCamera);
    void RefreshViews();
    void UpdateSailMenuCaption();
    void RegisterLoadedProject(bool p_adding, const std::string& p_fileName);
    void UpdateProjectMenuCaption();
    // The frames directly under boat 0's rig root, in rig order.
    std::vector<t_repere_cplx*> CollectSubProjects() const;
    void ShowBoatNumber();
    void ShowLibraryMessage();
    void ApplyAgentMode();
    // Rebuilds the two menus (they are rebuilt each time they open).
    void BuildSailsMenu();
    void BuildProjectsMenu();
    // Makes sub-project p_index current.
    void SelectSubProject(int p_index);
    // The sub-items of a sub-project's frame: its colour, its sails' colour, its height and its
    // visibility, each followed by the rig recomputed and the views refreshed.
    void ChangeSubProjectRigColor(t_repere_cplx& p_frame);
    void ChangeSubProjectSailsColor(t_repere_cplx& p_frame);
    void SetSubProjectPosition(t_repere_cplx& p_frame);
    void ToggleSubProjectVisible(t_repere_cplx& p_frame);
    // The sails of boat 0 whose positioning lies in the frame.
    std::vector<t_VoileSk*> SailsInFrame(t_repere_cplx& p_frame) const;
    void ShowProjectDetails();
    void ResetSoftwareSettings();
    // The information window of p_kind (0 sail chart, 1 associated picture, 2 associated text)
    // placed along the right of the view, read-only, with the current sub-project's content.
    void ShowInfoPanel(int p_kind);
    // The online page (p_display) or, without showing anything, the version check, when the
    // desktop reports a connection and the online window exists.
    void ShowOnlinePage(bool p_display);
    // "Update..." and "New version available...": the program is updated through the system's
    // packages, so both show the online page.
    void TBXItemUpdateClick();
    // What the version check found: the newer version's date as users read it, and the command
    // that announces it.
    // "Run VNC" and "Run VNC (Secondary)": remote help towards the support host, the secondary one
    // on port 5501; nothing without a configured host.
    void TBXItemRunVNCClick(bool p_secondary);
    // "Shadows": the sun-position window with the project's four observer values.
    void TBXItemShadowsClick();
    bool GetVNCServerStarted() const { return f_vncServerStarted; }
    void SetDisplayDate(const std::string& p_date) { f_displayDate = p_date; }
    void ShowNewVersionCommand();
    // "About...": the about box told the mode, its version text filled, shown modally.
    void TBXItemAboutClick();
    // The about box's version text: the display date and the file version, and in agent mode the
    // latest version date and the library's version.
    std::string AboutVersionText(bool p_agentMode) const;

    // ---- the window's own events ----
    // The first display: border deltas, logo and background.
    void FormShow();
    // Whether the window may close: a modified project asks the close question first.
    bool FormCloseQuery();
    // A size given to the window while the view keeps an aspect ratio: once the sizes have
    // settled, the height follows a changed width, else the width follows the height.
    void MainWindowProc();
    void KeepRatioOfSettledSize();

    // ---- the measurement panel ----
    // The measurement panel's point lists, refilled from the current boat.
    void RefreshMeasurePointLists(bool p_reset);
    // "Mesure 3D": the measurement panel shows, in front and up to date, while the item is checked.
    void TBXItemMesure3DClick();
    MeasurePanel* GetMeasurePanel() const { return f_measurePanel; }

    // ---- the measuring tools: 2D measuring, standard views and side panels ----
    // "Mesure 2D": while checked the view is orthographic, does not rotate and shows the standard
    // views panel; two clicks in the view measure the distance between them on the screen plane.
    void TBXItemMesure2DClick();
    // The view's mouse hooks: Q and D are the origin and direction of the mouse ray.
    void Measure2DMouseUp(Qt::MouseButton p_button, const t_vect3& p_q, const t_vect3& p_d);
    void Measure2DMouseMove(bool p_buttonHeld, const t_vect3& p_q, const t_vect3& p_d);
    // 0 nothing placed, 1 the first point placed, 2 a distance measured.
    int GetMeasure2DStep() const { return f_measure2DStep; }
    QWidget* GetViewsPanel() const { return f_viewsPanel; }
    void ImageViewSideClick();
    void ImageViewLeechClick();
    void ImageViewLuffClick();
    void ImageViewBottomClick();
    void ImageViewTopClick();
    void TBXItemSailChartClick() { ShowInfoPanel(0); }
    void TBXItemShowAssociatedPictureClick() { ShowInfoPanel(1); }
    void TBXItemShowAssociatedTextClick() { ShowInfoPanel(2); }
    // The markup message window (caption, markup); ShowCustomMessage unless replaced (tests).
    std::function<void(const std::string& p_caption, const std::string& p_markup)> f_customMessage;

    // ---- materials ----
    // The "Materials" command: the panel shown or hidden with its check mark; entering remembers
    // the sails' draw flags, leaving gives them back.
    void TBXItemMaterialsClick();
    // The command enabled or not, material editing allowed or not, and materials mode left.
    void EnableMaterials(bool p_enabled, bool p_editing);
    // The list of the current sail's material groups, filtered by the project's offer.
    void FillMaterialList();
    // Picking hooks: the picked panels or internal patches of the current sail take the material of
    // the selected line, then the internal patches follow their panels.
    void OnElementPicked(const std::string& p_ident, bool p_redraw);
    // Outside materials mode a pick only names what was picked, in a hint at the screen point.
    void SayWhatWasPicked(const t_element3D& p_element, const std::string& p_anchor, QPoint p_screen);
    void OnElementsPicked(const TStringList& p_idents, bool p_redraw);
    bool IsElementSelectable(const std::string& p_ident) const;
    // Every internal patch of the current sail's cutting plan takes its supporting panel's group.
    void UpdateInternalPatchMaterials();
    // One mapping per sail of boat 0 written to the file, replacing it; the name becomes the last
    // opened file.
    void SaveMaterialMappingFile(const std::string& p_fileName);
    void TBXLinkLoadMaterialSelectionClick();
    void TBXLinkSaveMaterialSelectionClick();
    // Sends the choice to the project's designer as "mmf.xvm" in the run's private folder, where
    // it stays until the window goes.
    void TBXItemEmailMaterialClick();
    // The run's private temporary folder (made on first use, removed with the window).
    std::string GetRunFolder() { return f_runFolder.Path(); }
    bool GetMaterialsMode() const { return f_materialsMode; }
    bool GetMaterialEditing() const { return f_materialEditing; }
    MaterialsPanel* GetMaterialsPanel() const { return f_materialsPanel; }
    // The group index of each line of the material list.
    const std::vector<int32_t>& GetMaterialIndexes() const { return f_materialIndexes; }

    // ---- agent mode: the library applied to the project and the measurements applied ----
    // After a project load, the project's sheets mapped onto the library (map_sheets_onto_library).
    // Nothing without a project.
    void MapSheetsOntoLibrary();
    // The library attached to the project (attach_library_to_project). Nothing without a project.
    void AttachLibraryToProject();
    // What the measurement forms call when an edit is accepted (a SheetAppliedCallback): the forms
    // written into their sheets, then the sheet service applies them to the project (the rig
    // rebuilt in the "boat" frame of boat 0 from the boat sheet, the sail built from the library's
    // mould and layouts and fitted to its sheet, the other sails refitted when the boat changed,
    // the new sheets kept with the project when a sail was built), and the window shows the sail
    // built, or the new sail after the others were refitted.
    void OnSheetValidated(TFormGeometryBoatLmv& p_boatForm, TFormGeometry& p_sailForm,
                          const std::string& p_sailIdent, t_PriseCotesOD* p_editedSheet,
                          t_TarvanoViewerProject*& p_project, std::unique_ptr<t_PriseCotesOD>& p_newSailSheet,
                          std::unique_ptr<t_BoatGenOD>& p_newBoatSheet);
    // The library's resource stream (its elements); filled by nothing in this program but by its
    // tests.
    TMemoryStream& GetLibraryStream() { return f_libraryStream; }

    // ---- projects of the mobile measurement application ----
    // "Open mobile project": the project chosen in the mobile-project dialog becomes the
    // measurement sheets of a new project (a boat sheet and one per sail form), whose pictures
    // and videos may then be downloaded.
    void TBXItemOpenMobileProjectClick();
    // The mobile-pictures menu rebuilt from the current mobile project: per answer with media or a
    // comment, its comment and its pictures.
    void TBXSubmenuItemAppPicturesPopup();
    // A comment item (tag: answer index x 10000) shows the comment; a picture item (tag: answer
    // index x 10000 + medium index) downloads a medium not downloaded yet, then opens it. Tags
    // outside the lists are ignored.
    void AppCommentItemClick(int p_tag);
    void AppPictureItemClick(int p_tag);
    // The mobile-project dialog, made on first use and kept.
    TFormMorvelAppProjects* GetMobileProjectsDialog();
    t_AppProject& GetMobileProject() { return f_mobileProject; }
    QMenu* GetAppPicturesMenu() const { return f_appPicturesMenu; }
    // Where the media of mobile projects are downloaded: the documents folder's "Morvel/tmp/".
    static std::string MobileMediaFolder();

    // ---- agent mode: new sails, editing a sail's measurements and the boat library ----
    // The boat library folder: the documents folder's "TarvanoViewer/Library" followed by the
    // library folder suffix of the settings text file.
    std::string GetBoatLibraryFolder() const;
    // "New sail" opening: its items are made again.
    void TBXSubmenuItemNewSailPopup();
    // One item per sail type 0 .. 4 (caption, short name as hint, picture, type as tag, enabled by
    // its flag), a separator and "Create new project from boat library", which is disabled, with
    // the folder in its hint, when the boat library folder neither exists nor can be created.
    void BuildNewSailMenu();
    // "Create new project from boat library": the boat chosen in the boat library dialog has its
    // model project loaded in place of the current one, after asking.
    void CreateProjectFromBoatLibrary();
    // A "New sail" item: the boat form with a new sheet of the sail type, shown modally; an
    // accepted edit modifies the project. A model project chosen in the boat library is loaded.
    void TBXItemNewClick(int32_t p_sailType);
    // The sheet of sail p_sailIndex of boat 0 edited in the forms of its sail type; nothing for a
    // sail without a sheet. An accepted edit modifies the project.
    void EditSailMeasurements(int32_t p_sailIndex);
    // "Edit...": the current sail's measurements.
    void TBXItemEditCurrentSailClick();
    // The "Sails" menu's "Edit": the sail becomes current, keeping the camera, and is edited.
    void SailEditClick(t_VoileSk& p_sail);
    // The "Sails" menu's "Duplicate": the sail and its sheet copied, then the copy's sheet edited.
    void SailDuplicateClick(t_VoileSk& p_sail);
    QMenu* GetNewSailMenu() const { return f_newSailMenu; }
    // The boat measurement form, made by the first edit; nil before.
    TFormGeometryBoatLmv* GetBoatForm() const { return f_boatForm.get(); }
    // The sail-type lists of the "New sail" menu, filled at creation.
    const TStringList& GetSailTypeShortNames() const { return f_sailTypeShortNames; }
    const TStringList& GetSailTypeCaptions() const { return f_sailTypeCaptions; }
    // The boat library dialog shown modally: true when a boat was chosen. By default its exec.
    std::function<bool(TFormBaseBateau& p_dialog)> f_runBoatLibraryDialog;

    // ---- settings, modes and the rest ----
    // The settings hook: what the settings window applied becomes the program's settings, which
    // every sail and the view then follow.
    void SettingsChanged();
    // The program's settings as they stand followed by the commands, the sails and the view.
    void ApplySettings();
    // "Setup": the settings window filled from the program's settings and shown modally.
    void TBXItemSetupClick();
    void ToggleSleepMode();
    void StopSleepMode();
    const std::string& GetVersionDate() const { return f_latestVersionDate; }
    // The file association; a failure is told and start-up goes on.
    void RegisterFileAssociation(const std::string& p_extension, int p_iconIndex);
    // The window height or width made to keep the view at the aspect ratio; a window the manager
    // maximised or shows full screen keeps its size and holds the view at the ratio inside it.
    void FitWindowToAspectRatio(int p_width, int p_height);
    // A background picture of width/height p_ratio is shown: the view keeps that ratio.
    void OnViewAspectRatio(float p_ratio);
    // Writes the project to a file the user chooses; true once written, which clears "modified".
    // Cancelling, or a file that cannot be written (the user is told why), gives false.
    bool SaveProject();
    void TBXItemSaveClick() { SaveProject(); }
    // Agent mode: the project's measurement sheets into a spreadsheet workbook made from their
    // sail order forms' templates, written into the export folder and opened.
    void TBXItemExcelExportClick();
    // What the spreadsheet export opens its workbook with; the desktop's default program unless set
    // (tests).
    void SetSpreadsheetOpener(std::function<void(const std::string&)> p_opener) {
        f_spreadsheetOpener = std::move(p_opener);
    }
    // Whether the server address of the settings is usable; an unusable one is offered for
    // correction on the settings window's connection page first.
    bool CheckServerUrl();
    // The open and save buttons: in agent mode drop-downs of the local and the online commands,
    // the buttons themselves running the online ones with "DefaultModeIsOnline"; otherwise a plain
    // "Open..." with "Open online..." hidden.
    void ConfigureOpenSaveCommands();
    // Agent mode set from outside (tests); the program sets it at start and when loading.
    void SetAgentMode(bool p_agentMode) {
        f_agentMode = p_agentMode;
        ApplyAgentMode();
    }
    // "Open online...": an order chosen in the publisher window is downloaded and loaded.
    void TBXItemOpenProjectOnlineClick();
    // "Publish...": the project, its presentation confirmed in the presentation window and stamped
    // as published, is uploaded as the order of its boat sheet's reference. The project counts as
    // saved only when the service registered the order.
    void PublishProject();
    void TBXItemSaveOnlineClick() { PublishProject(); }
    // The presentation window made ready for the project: personal information asked for when
    // there is none, the sails and the project's values, the author and e-mail defaults, and the
    // library's choice of logo and background.
    void PreparePresentationWindow();
    // What a published project carries: its owner, published in agent mode, rules and tools shown,
    // the rig structure off, the background settings, the view's switches and camera.
    void StampProjectForPublishing();
    // The copy of the 3D view: asks whether the shown rule list goes with it, hides the view's bars
    // while the frame is taken and puts everything back.
    void TBXItemCopyToClipboardClick();
    // The view's frame, with the rule list when asked, onto the clipboard.
    void CopyViewToClipboard(bool p_withMeasurements);
    // "Export web presentation": the 3D view's web presentation window.
    void TBXItemSaveWebPresentationClick();
    // "Save for Ravn" has no export in this program; its command stays hidden.
    void TBXItemRavnExportClick() {}
    // The user key as the order service wants it: hexadecimal, at least four digits.
    static std::string UserKeyText();
    // The folder files are exchanged with the order service through, created private.
    static std::string ExchangeFolder();

    // ---- state, read by the hooks and by tests ----
    t_TarvanoViewerProject* GetProject() const { return f_project.get(); }
    t_bateau* GetCurrentBoat() const;
    t_VoileSk* GetCurrentSail() const { return f_currentSail; }
    const std::string& GetCurrentFileName() const { return f_currentFileName; }
    int GetBatchState() const { return f_batchState; }
    bool GetLoadingBlocked() const { return f_loadingBlocked; }
    bool GetModified() const { return f_modified; }
    void SetModified(bool p_value) { f_modified = p_value; }
    bool GetAgentMode() const { return f_agentMode; }
    float GetAspectRatio() const { return f_aspectRatio; }
    const std::vector<SubProject>& GetSubProjects() const { return f_subProjects; }
    int GetCurrentSubProject() const { return f_currentSubProject; }
    const TStringList& GetHintKeys() const { return f_hintKeys; }
    const TStringList& GetHintTexts() const { return f_hintTexts; }
    const std::string& GetUpdateSetupAddress() const { return f_updateSetupAddress; }
    const std::string& GetOnlinePageName() const { return f_onlinePageName; }
    const std::string& GetLibraryFolderSuffix() const { return f_libraryFolderSuffix; }
    // The order form library; filled by nothing in this program but by its tests.
    t_ListeSailSpec& GetLibrary() { return f_library; }
    bool GetForAsianCountries() const { return f_forAsianCountries; }
    const std::string& GetDisplayDate() const { return f_displayDate; }
    const std::string& GetMeasurementRulesFile() const { return f_measurementRulesFile; }
    // The measurement rules of the current sail.
    t_gaugeParameters& GetGaugeParameters() { return f_gaugeParameters; }
    int GetWrongPasswordInterval() const { return f_timerWrongPass.interval(); }
    // The first wrong password blocks loading twice this long; tests shorten it.
    void SetWrongPasswordBaseInterval(int p_milliseconds);
    QTimer& GetTimerFileLoading() { return f_timerFileLoading; }
    QTimer& GetTimerWrongPass() { return f_timerWrongPass; }
    QTimer& GetTimerTablet() { return f_timerTablet; }

    // The commands and the controls.
    const MainWindowCommands& GetCommands() const { return f_commands; }
    QToolButton* GetSailsButton() const { return f_sailsButton; }
    QToolButton* GetProjectsButton() const { return f_projectsButton; }
    QMenu* GetSailsMenu() const { return f_sailsMenu; }
    QMenu* GetProjectsMenu() const { return f_projectsMenu; }
    QMenu* GetToolsMenu() const { return f_toolsMenu; }
    QLabel* GetCommentLabel() const { return f_commentLabel; }
    QLabel* GetLogo() const { return f_logo; }
    QWidget* GetContentPanel() const { return f_contentPanel; }
    QLabel* GetBoatNumberPanel() const { return f_boatNumberPanel; }
    QLabel* GetMessagePanel() const { return f_messagePanel; }
    const std::vector<QToolBar*>& GetToolbars() const { return f_toolbars; }

    // Replaceable questions, so that tests and batch runs never meet a window: the project
    // password (true on OK, the typed text handed back either way), the close question, and the
    // file chosen by "Open..." (empty when cancelled).
    std::function<bool(std::string& pv_password)> f_passwordPrompt;
    std::function<CloseDialogAnswer(const std::string& p_caption, const std::string& p_message)>
        f_closeQuestion;
    std::function<std::string(const std::string& p_title, const std::string& p_folder,
                              const std::string& p_filter)>
        f_openFileChooser;
    // The project file chosen to save to (empty when cancelled).
    std::function<std::string(const std::string& p_title, const std::string& p_folder,
                              const std::string& p_filter)>
        f_saveFileChooser;
    // The mobile-project dialog run with the stored log-in state: true on OK with the project
    // filled. By default the dialog's Execute.
    std::function<bool(t_AppProject& pv_project)> f_runMobileDialog;
    // The measurement-entry windows of a sheet made from a mobile project; true when they changed
    // it. By default the forms of the sail type, shown modally.
    std::function<bool(int32_t p_sailType, t_PriseCotesOD& p_sheet)> f_editMobileSheet;
    // Hands a file to the desktop to open; a box with a caption and a text.
    std::function<bool(const std::string& p_fileName)> f_openDocument;
    std::function<void(const std::string& p_caption, const std::string& p_text)> f_messageBox;
    // Whether the desktop reports an internet connection.
    std::function<bool()> f_internetConnected;
    // A colour chosen starting at p_start (false when cancelled), and the line of text typed into
    // an entry started with p_default (the default when cancelled).
    std::function<bool(const QColor& p_start, QColor& pv_chosen)> f_colorChooser;
    std::function<std::string(const std::string& p_caption, const std::string& p_prompt,
                              const std::string& p_default)>
        f_textPrompt;
    // The material file chosen to load (p_save false) or to save (empty when cancelled).
    std::function<std::string(bool p_save, const std::string& p_title, const std::string& p_folder,
                              const std::string& p_filter)>
        f_materialFileChooser;

protected:
    void closeEvent(QCloseEvent* p_event) override;
    void showEvent(QShowEvent* p_event) override;
    void resizeEvent(QResizeEvent* p_event) override;
    void moveEvent(QMoveEvent* p_event) override;
    void changeEvent(QEvent* p_event) override;
    void wheelEvent(QWheelEvent* p_event) override;
    void dragEnterEvent(QDragEnterEvent* p_event) override;
    void dropEvent(QDropEvent* p_event) override;
    bool eventFilter(QObject* p_watched, QEvent* p_event) override;

private:
    // Creation steps.
    void BuildLayout();
    void BuildCommands();
    void PlaceWindow();
    void ReadTextFiles();
    void InstallHooks();
    void RemoveHooks();
    // The panels over the view: the message panel centred 2 pixels above the content's bottom.
    void PlaceOverlayPanels();
    // The associated-information panel kept along the right edge, as tall as the view allows.
    void PlaceInfoPanel(QWidget& p_panel);
    // The loader's steps after a successful read (13 to 20) and the ones that always run (21 to 24).
    void ShowLoadedProject(bool p_adding, const std::string& p_fileName);
    void FinishLoad(int p_result, const std::string& p_fileName);
    // Waits with the window alive until the wrong-password block ends or the window closes.
    void WaitWhileLoadingBlocked();
    void TimerWrongPassTimer();
    void TimerTabletTimer();
    // Runs a handler where nothing may leave: what it raises is shown as "Error during file loading".
    void GuardedLoad(const std::function<void()>& p_work);
    void LoadDroppedPicture(const std::string& p_fileName);
    void MeasureBorderDeltas();
    // The size the fit gives a window of size p_size.
    QSize FittedSize(QSize p_size) const;
    // The window given a size the program chose, its frame kept within the screen's available area.
    void ResizeWithinScreen(QSize p_size);
    // The window is shown on the screen, placed by the manager: its placement is checked and a fit
    // asked before is carried out.
    void WindowExposed();
    void PlaceExposedWindow();
    // The view kept at the ratio inside a window whose size the manager decided, by margins around it.
    void LetterboxView();
    // A placement the window has in the normal state is kept as the one to store, once it has held
    // a moment (NormalPlacementMoved); the placement stored at the end (frame corner and size).
    void NormalPlacementMoved();
    // The window leaves the normal state: the placement it had, held or settled, is kept.
    void KeepUsersPlacement();
    QRect StoredPlacement() const;
    void SetSailVisible(t_VoileSk& p_sail, bool p_visible);
    void PlaceMaterialsPanel();
    // The mapping of every sail of boat 0, written to the file; false without a project and boat.
    bool WriteMaterialMapping(const std::string& p_fileName);
    // Picks one element without the patch update; true when it was a panel of the current sail.
    bool AssignPickedMaterial(const std::string& p_ident);
    void CloseSail(t_VoileSk& p_sail);
    // Boat 0's rig invalidated and recomputed.
    void RecomputeRig();
    // Agent mode: the application's current hint copied into the boat form's hint label while that
    // form is visible.
    void ShowHintInBoatForm(const QString& p_hint);
    // The forms of the sail type on the sheet (nil: a new sheet), the boat form made on first use:
    // shown modally, or for an order's sail preset from its parameters and then shown (automatic
    // mode 2). True when accepted, which modifies the project; a model project chosen in the boat
    // library is loaded.
    bool OpenMeasurementForms(int32_t p_sailType, t_PriseCotesOD* p_sheet, const t_infosTN* p_order);
    // Agent mode's forms, sail-type lists and the work lists of the measurement forms.
    std::unique_ptr<TFormGeometryBoatLmv> f_boatForm;
    std::unique_ptr<TFormBaseBateau> f_boatLibraryForm;
    TStringList f_sailTypeShortNames;
    TStringList f_sailTypeCaptions;
    t_liste_Boolean f_sailTypeEnabled;
    std::vector<std::unique_ptr<t_PriseCotesOD>> f_workSheets;
    std::vector<std::unique_ptr<TFormGeometry>> f_workForms;
    QMenu* f_newSailMenu = nullptr;
    // The measuring tools' part of the creation: the views panel and the "Mesure 2D" command.
    void BuildMeasureTools();
    void ShowStandardView(int p_direction);
    // The views panel at the right edge of the content, below the view's pan and rotate panel.
    void PlaceViewsPanel();
    QWidget* f_viewsPanel = nullptr;
    // The view's projection when 2D measuring began, given back when it ends.
    t_modeProjection f_savedProjection = t_modeProjection::MPPerspective;
    int f_measure2DStep = 0;

    MainWindowOptions f_options;
    View3DWindow* f_view = nullptr;
    QPointer<TFormTNViewerAPropos> f_aboutBox;
    QPointer<TFormSetupTarvano> f_setupWindow;
    QPointer<TFormPresentationProperties> f_presentationWindow;
    QPointer<TFormTarvanoViewerOnline> f_onlineWindow;
    QPointer<TFormSailChart> f_sailChartWindow;
    bool f_vncServerStarted = false;
    // The window lives as long as the run: a plain server address is told about once.
    bool f_plainServerNoticed = false;
    // Whether the open and save buttons run the online commands.
    bool f_openSaveOnline = false;
    QMenu* f_openMenu = nullptr;
    QToolButton* f_saveButton = nullptr;
    QPointer<TFormTNViewerAssociatedInformationPanel> f_associatedPanel;
    QPointer<TFormSplashTNViewer> f_splash;
    // Whether the sail chart and the associated-information windows were displayed once.
    bool f_infoPanelDisplayed[2] = {false, false};

    // ---- state ----
    std::unique_ptr<t_TarvanoViewerProject> f_project;
    std::string f_currentFileName;
    t_VoileSk* f_currentSail = nullptr;
    bool f_loadingBlocked = false;
    bool f_loadRunning = false;
    bool f_modified = false;
    // The sun window has been given the observer values of the project loaded last.
    bool f_sunPlaceHanded = false;
    int f_batchState = -1;
    bool f_agentMode = false;
    bool f_agentModeAtStart = false;
    std::function<void(const std::string&)> f_spreadsheetOpener;
    bool f_postCreated = false;
    // Sleep mode: off at creation; its step turns the docked view.
    t_SMThread f_smThread;
    // The sail order form library and its resource stream. This edition starts with both
    // empty, as a new library is: no logo, background or message of its own, and the logo and
    // background left to the user and the project.
    t_ListeSailSpec f_library{true};
    TMemoryStream f_libraryStream;
    t_AppProject f_mobileProject;
    float f_aspectRatio = -1.0f;
    int f_borderWidth = 0;
    int f_borderHeight = 0;
    bool f_bordersMeasured = false;
    RatioKeeper f_ratioKeeper;
    QTimer f_timerSizeSettled;
    int f_sizeChecksLeft = 0;
    // The margins that hold the view at the ratio inside a maximised or full-screen window.
    EdgeMargins f_viewMargins;
    // The frame's corner and the size of the window when it was last in the normal state, which it
    // takes again when restored: what is stored of a window closed maximised.
    QRect f_normalPlacement;
    QTimer f_timerNormalPlacement;
    // The placements of the normal state not yet held a moment, in the order they came.
    std::vector<QRect> f_heldPlacements;
    // A fit asked before the manager placed the window, and whether its first placement was checked.
    bool f_fitPending = false;
    bool f_placementChecked = false;
    std::vector<SubProject> f_subProjects;
    int f_currentSubProject = -1;
    TStringList f_hintKeys;
    TStringList f_hintTexts;
    std::string f_onlinePageName;
    std::string f_updateSetupAddress;
    std::string f_latestVersionDate;
    std::string f_displayDate;
    std::string f_libraryFolderSuffix;
    bool f_forAsianCountries = false;
    std::string f_lastMobileLogin;
    // The log-in state of the mobile-project dialog, kept between its runs.
    TFormMorvelAppProjects* f_mobileDialog = nullptr;
    int32_t f_mobileUserId = -1;
    std::string f_mobileFirstName;
    std::string f_mobileLastName;
    std::string f_mobileRole;
    int32_t f_mobileSelectedUserId = -1;
    QMenu* f_appPicturesMenu = nullptr;
    std::string f_measurementRulesFile;
    t_gaugeParameters f_gaugeParameters{nullptr};
    // The sail adjustment run that fits a sail's outline to its measurement sheet, measuring on
    // the window's engine.
    SailGeometryAdjuster f_sailAdjuster;
    int f_wrongPassBase = 1000;
    // Materials mode, the sails' draw flags remembered on entering it, and the group index of
    // each line of the material list.
    bool f_materialsMode = false;
    bool f_materialEditing = true;
    bool f_refreshSuspended = false;
    std::vector<bool> f_rememberedDrawFlags;
    std::vector<int32_t> f_materialIndexes;
    // The run's private temporary folder; earlier runs' folders are cleared at creation.
    RunFolder f_runFolder;

    // ---- timers ----
    QTimer f_timerTablet;
    QTimer f_timerFileLoading;
    QTimer f_timerWrongPass;
    QEventLoop* f_wrongPassWait = nullptr;

    // ---- commands and controls ----
    MainWindowCommands f_commands;
    std::vector<QToolBar*> f_toolbars;
    QLabel* f_logo = nullptr;
    QLabel* f_commentLabel = nullptr;
    QWidget* f_contentPanel = nullptr;
    MeasurePanel* f_measurePanel = nullptr;
    QWidget* f_viewHost = nullptr;
    QLabel* f_boatNumberPanel = nullptr;
    QLabel* f_messagePanel = nullptr;
    QToolButton* f_sailsButton = nullptr;
    QMenu* f_sailsMenu = nullptr;
    QToolButton* f_projectsButton = nullptr;
    QMenu* f_projectsMenu = nullptr;
    QMenu* f_toolsMenu = nullptr;
    QMenu* f_viewSettingsMenu = nullptr;
    QToolButton* f_viewSettingsButton = nullptr;
    MaterialsPanel* f_materialsPanel = nullptr;

    // ---- the rig structure panel and its resize bar ----
public:
    // "Project/rig structure" shows or hides the panel; its close button hides it.
    void TBXItemRigStructureClick();
    void SpeedButtonClosePanelStructureClick();
    // Shown: the information windows hidden, the panel placed at the right of the view (left of
    // the view-direction panel and the pan/rotate bar when they show) down to the content's
    // bottom, the resize bar against it, the command checked, the tree rebuilt and focused.
    void ShowRigStructurePanel(bool p_show);
    // The tree rebuilt from boat 0's rig while the panel shows, with refreshing suspended.
    void RebuildRigTree();
    // " Update  " of the panel (also the Enter key while the panel shows).
    void TBXItemUpdateElemClick();
    // The resize bar's drag, x in the bar's coordinates: the panel never narrower than 379.
    void PanelStructureResizeMouseDown();
    void PanelStructureResizeMouseMove(int p_x);
    void PanelStructureResizeMouseUp(int p_x);
    RigStructurePanel* GetRigStructurePanel() const { return f_rigStructurePanel; }
    RigStructureSplitter* GetPanelStructureResize() const { return f_panelStructureResize; }

private:
    // The panel and its bar made hidden over the content panel, and wired.
    void CreateRigStructurePanel();
    // The panel's place along the right of the content, keeping its width.
    void PlaceRigStructurePanel();
    // The panel sized for the bar dragged to x.
    void SizeRigStructurePanel(int p_x);
    RigStructurePanel* f_rigStructurePanel = nullptr;
    RigStructureSplitter* f_panelStructureResize = nullptr;
    bool f_structureDragging = false;
    int f_structureDragWidth = 0;
    int f_structureDragRightMargin = 0;
};

} // namespace tv
