// The 3D view window: the viewer showing the current boat, its "   Options" menu of display
// switches and commands, the quick configuration bar, the logo, magnifier and pan/rotate panels
// over the viewer, and its status bar. It stands alone or is docked by the main window (frameless,
// status bar hidden). What it shows is built by its VisuSkeletonScene, whose toggles follow the
// menu's check marks both ways.
#pragma once

#include "platform/string_list.h"
#include "view/render/visu_lists.h"
#include "view/render/visu_skeleton_scene.h"
#include "view/visionneuse3d.h"
#include "view/window3d/device_3d.h"

#include <QCursor>
#include <QMainWindow>
#include <QPointer>
#include <QRect>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QActionGroup;
class QDragEnterEvent;
class QDropEvent;
class QGestureEvent;
class QIcon;
class QKeyEvent;
class QLabel;
class QListWidget;
class QMenu;
class QSlider;
class QStatusBar;
class QString;
class QTimer;
class QToolBar;
class QToolButton;
class QWidgetAction;

namespace tv {

// Where the magnifier panel goes over a viewer of p_width x p_height for the cursor at (p_x, p_y):
// a square of a third of the smaller side, in the corner away from the cursor (left when the
// cursor is in the right half, top when it is in the lower half). Viewer coordinates.
QRect magnifier_panel_rect(int32_t p_width, int32_t p_height, int32_t p_x, int32_t p_y);
// The pick popup's icon of an element, an index of the rig pictures chosen by its class (cables
// and anchors also by their parameters); -1 for a class without one.
int32_t pick_icon_index(const t_element3D& p_element);
// The rig picture of an index, drawn by the program; none below 0.
QIcon rig_image(int32_t p_index);
// What a picked element is, in the user's words, by its pick icon ("mast", "anchor point", "sail
// positioning", ...); empty for a kind without a name.
std::string pick_kind_words(int32_t p_iconIndex);
// A picked element as the user is shown it: its identifier, followed by its kind in brackets when
// the kind has a name and the identifier does not say it already ("MAIN (sail positioning)").
std::string pick_caption(const t_element3D& p_element);
// A picked part of a sail's drawing as the user is shown it: the sail's name, with the panel's name
// when the part is one of the sail's panels ("Main, panel Z1_0"), else with "(sail)" ("Main (sail)"); a sail
// without a name is "Sail".
// Every sail's panels are named alike: the sail tells them apart.
std::string sail_pick_caption(const std::string& p_sail, const std::string& p_panel);

// The submenus and commands of the "   Options" menu, each made once by BuildMenu; a display switch
// is reached by its toggle (GetToggleItem), and the other item of a radio pair is kept here. Their
// object names stay the commands' names, which the window's users read.
struct VisuSkeletonCommands {
    // "View point and target", its "Coordinates", "View mode" and "Window ratio".
    QMenu* viewPoint = nullptr;
    QAction* sideView = nullptr;
    QAction* leech = nullptr;
    QAction* luff = nullptr;
    QAction* bottom = nullptr;
    QAction* top = nullptr;
    QMenu* coordinates = nullptr;
    QAction* eye = nullptr;
    QAction* target = nullptr;
    QAction* upDir = nullptr;
    QAction* cameraAngle = nullptr;
    QAction* orthoWidth = nullptr;
    QMenu* selectCamera = nullptr;
    QAction* saveViewPoint = nullptr;
    QMenu* viewPoints = nullptr;
    // The viewpoints' hidden options submenu, opened from an entry of "View points".
    QMenu* viewPointOptions = nullptr;
    QAction* deleteViewPoint = nullptr;
    QAction* renameViewPoint = nullptr;
    QMenu* viewMode = nullptr;
    QAction* rotateView = nullptr;
    QMenu* windowRatio = nullptr;
    QAction* ratio4By3 = nullptr;
    QAction* customRatio = nullptr;
    QAction* backgroundRatio = nullptr;
    QAction* windowSize = nullptr;
    // "Projection": "Perspective" is the item of its toggle.
    QMenu* projection = nullptr;
    QAction* orthographic = nullptr;
    QMenu* drawingOptions = nullptr;
    QMenu* controls = nullptr;
    // "Sails elements" and the submenus of its drop-downs.
    QMenu* sailsElements = nullptr;
    QMenu* panels = nullptr;
    QMenu* yarns = nullptr;
    QAction* displayHideScripts = nullptr;
    QAction* displayYarns = nullptr;
    QMenu* tapeLayersSpreading = nullptr;
    QAction* tapeLayersSpreadingParam = nullptr;
    // "Mould control": the "Parameters" item of each overlay's drop-down.
    QMenu* mouldControl = nullptr;
    QAction* verticalsParameters = nullptr;
    QAction* sectionsParameters = nullptr;
    QAction* curvaturesParameters = nullptr;
    QAction* lmvCurvParameters = nullptr;
    QMenu* panelControl = nullptr;
    // The configurations and their hidden options submenu.
    QAction* saveConfig = nullptr;
    QMenu* configurations = nullptr;
    QMenu* configOptions = nullptr;
    QAction* saveConfigOver = nullptr;
    QAction* deleteConfig = nullptr;
    QAction* renameConfig = nullptr;
};

class IGaugeDisplay;
class TFormToolTipGauge;
class TFormVisuSection;
class t_Camera;
class TForm3DScreenshotOptions;
class TFormWebPresentation;

class TFormVisuSkeleton : public QMainWindow {
public:
    using Toggle = bool VisuSkeletonToggles::*;

    explicit TFormVisuSkeleton(QWidget* p_parent = nullptr);
    ~TFormVisuSkeleton() override;
    TFormVisuSkeleton(const TFormVisuSkeleton&) = delete;
    TFormVisuSkeleton& operator=(const TFormVisuSkeleton&) = delete;

    // ---- what the main window drives ----
    // Takes the window into p_container (frameless, filling it, status bar hidden) and shows it.
    void DockInto(QWidget& p_container);
    bool IsDocked() const { return f_docked; }
    // Room left free around the viewer and the panels over it, below the quick bar: the bands
    // that hold the viewer at a ratio inside a window whose size the window manager decided.
    void SetViewMargins(int p_left, int p_top, int p_right, int p_bottom);

    TVisionneuse3D& GetViewer() { return *f_viewer; }
    VisuSkeletonScene& GetScene() { return *f_scene; }
    VisuSkeletonToggles& GetToggles() { return f_scene->GetToggles(); }

    // Also hands the boat's sails to the section window.
    void SetCurrentBoat(t_bateau* p_boat);
    t_bateau* GetCurrentBoat() const { return f_scene->GetCurrentBoat(); }
    // Also hands the sail to the section window, which shows its sections.
    void SetCurrentSail(t_VoileSk* p_sail);
    t_VoileSk* GetCurrentSail() const { return f_scene->GetCurrentSail(); }
    void RequestRebuildScene() { f_scene->RequestRebuildScene(); }
    void RebuildScene();
    void ReframeOnSailOrRig(bool p_oppositeSide, bool p_preferRig) {
        f_scene->ReframeOnSailOrRig(p_oppositeSide, p_preferRig);
    }
    void CenterViewOnCurrentSail() { f_scene->CenterViewOnCurrentSail(); }
    void CenterViewOnCurrentSailAndRefresh() { f_scene->CenterViewOnCurrentSailAndRefresh(); }
    void ApplyViewSettings(bool p_refresh, bool p_reloadBackground) {
        f_scene->ApplyViewSettings(p_refresh, p_reloadBackground);
    }
    // The background picture; one that does not read is told to the user.
    void LoadBackgroundPicture();
    void ReloadBackgroundGradient() { f_scene->ReloadBackgroundGradient(); }
    void LoadReferenceScaleModel() { f_scene->LoadReferenceScaleModel(); }

    // The check marks follow the toggles (after the toggles were changed directly).
    void UpdateChecksFromToggles();

    // ---- controls, by their names ----
    QWidget* GetPanelGesture() const { return f_panelGesture; }
    QStatusBar* GetStatusBarVisuSkeleton() const { return f_statusBar; }
    QLabel* GetStatusPanel(int p_index) const;
    QToolBar* GetTBXToolbarOptions() const { return f_toolbarOptions; }
    QToolBar* GetTBXAlignmentPanelQuickBar() const { return f_quickBar; }
    QWidget* GetTBXAlignmentPanelLogo() const { return f_panelLogo; }
    QLabel* GetImageLogo() const { return f_imageLogo; }
    QWidget* GetTBXAlignmentPanelZoom() const { return f_panelZoom; }
    QLabel* GetImageZoom() const { return f_imageZoom; }
    QWidget* GetTBXAlignmentPanelPanRotate() const { return f_panelPanRotate; }
    QMenu* GetOptionsMenu() const { return f_optionsMenu; }
    const VisuSkeletonCommands& GetCommands() const { return f_commands; }
    // The menu item of a toggle.
    QAction* GetToggleItem(Toggle p_toggle) const;
    // The first item of the "   Options" menu and its submenus with that caption ("&&" as "&").
    QAction* FindItem(const std::string& p_caption) const;

    // Fired with the window's new client size when it is resized.
    std::function<void()> OnAfterResize;

    // ---- the camera ----
    // The standard view by direction code (0 side, 2 leech, 3 luff, 4 bottom, 5 top; other codes
    // change nothing) on the current sail or the scene, animated and then applied. p_mode 0 takes
    // the world axes, 1 the sail's, below 0 the setting PredefinedViewMode (the menu's items).
    void SetStandardView(int32_t p_direction, int32_t p_mode);
    // Animates the viewer to p_viewPoint in p_stepCount steps (the settings decide when 0 or
    // less), calling p_step after each; the caller applies the viewpoint itself afterwards.
    // Nothing without p_step unless SoftViewpointMovement is set, nor during another animation.
    void SoftMoveTo(const t_viewPoint& p_viewPoint, int32_t p_stepCount, const std::function<void()>& p_step);
    bool IsAnimating() const { return f_animating; }
    // Turns the view about the vertical through the target and redraws.
    void RotateViewAboutVertical(double p_angle);
    // One step of the sleep-mode animation at the pace of SleepingModeSpeed, then one pass of
    // the event loop.
    void SleepModeStep();
    // The scene camera: "Select camera" lists the scene's cameras after "No cam." (index -1).
    // A valid index selects that camera, any other clears the selection.
    void SelectCamera(int32_t p_index);
    void ApplySceneCamera() { f_scene->ApplySceneCamera(); }
    void UpdateCameraFromView() { f_scene->UpdateCameraFromView(); }
    const std::string& GetCameraName() const { return f_scene->f_cameraName; }
    // The viewer's drawable size, and the window sized so that the viewer gets that size; docked
    // in a layout, the window that holds it is sized.
    void SetClientSizeForView(int32_t p_width, int32_t p_height);
    void GetViewClientSize(int32_t& pv_width, int32_t& pv_height) const;
    // Told of every aspect-ratio command (width over height) before the window changes its size.
    std::function<void(TFormVisuSkeleton&, float)> f_OnWindowRatioChange;

    // ---- input ----
    // A mouse ray of the viewer: the point under the cursor on the near plane and its direction.
    struct t_rayonSouris {
        t_vect3 origine{};
        t_vect3 direction{};
    };
    // The viewer's mouse events, in viewer pixels from the top-left corner. A press remembers
    // where it was; a move refreshes the status bar, the scene camera, the move ray and the
    // magnifier; a release keeps the click ray and what the viewer picked, tells the application
    // object and the callback, and leaves no control with the focus.
    void ViewMouseDown(Qt::MouseButton p_button, Qt::KeyboardModifiers p_shift, int32_t p_x, int32_t p_y);
    void ViewMouseMove(Qt::KeyboardModifiers p_shift, int32_t p_x, int32_t p_y);
    void ViewMouseUp(Qt::MouseButton p_button, Qt::KeyboardModifiers p_shift, int32_t p_x, int32_t p_y);
    // A button went down in the viewer and the mouse was not dragged since (or only with Alt).
    bool f_mouseDownInView = false;
    int32_t f_lastMouseX = 0;
    int32_t f_lastMouseY = 0;
    Qt::KeyboardModifiers f_mouseDownShift;
    TPoint f_mouseDownPos{};
    // The viewer's mouse ray at the last release and at the last move (read by the main window's
    // measurement tools).
    t_rayonSouris f_clickRay;
    t_rayonSouris f_moveRay;
    // Every element the viewer had picked at the last release; they stay the scene's.
    t_liste_elements_3d f_pickedElements;
    std::function<void(TFormVisuSkeleton&, Qt::MouseButton, Qt::KeyboardModifiers, int32_t, int32_t)>
        f_OnViewMouseUp;
    std::function<void(TFormVisuSkeleton&, Qt::KeyboardModifiers, int32_t, int32_t)> f_OnViewMouseMove;
    // The pick dialogue of a release (form_visu_skeleton_pick.cpp). List only the first pickable
    // element in the pick popup unless Alt is held (set by the main window).
    bool f_singlePick = false;
    // Set by the main window while its 2D measuring tool is on (the viewer does not rotate then).
    bool f_measuring2D = false;
    // The elements listed in the pick popup, by item tag; they stay the scene's.
    t_liste_elements_3d f_ambiguityElements;
    QMenu* GetTBXPopupMenuAmbiguite() const { return f_popupAmbiguite; }
    // An item of the pick popup was chosen: the application object is told its element, with the
    // anchor's name for an anchor item. An item of a list gone or of an element no longer in the
    // scene does nothing.
    void PopupAmbiguiteClick(QAction* p_item);
    // The names of a rig element's induced anchors that show within 10 pixels of (p_x, p_y)
    // (viewer pixels), nearest first; none for other elements.
    std::vector<std::string> NearAnchorNames(t_element3D& p_element, int32_t p_x, int32_t p_y);
    // What the pick popup, the status bar and the main window's tooltip call elements of the scene:
    // a part of a sail's drawing by its sail (sail_pick_caption), anything else by pick_caption.
    std::vector<std::string> PickCaptions(const std::vector<const t_element3D*>& p_elements);
    std::string PickCaption(const t_element3D& p_element) { return PickCaptions({&p_element}).front(); }
    // Turns the camera by p_angle radians (a tenth of it while a scene camera is selected) about
    // the view direction through the eye, or with p_aboutCursorRay about the mouse ray at
    // p_mousePos (viewer pixels from the top-left corner), which turns the target too; redraws.
    void RollView(bool p_aboutCursorRay, TPoint p_mousePos, double p_angle);
    // The generic wheel event: with Shift it rolls the view by p_delta / 60 degrees (about the
    // cursor ray when Ctrl is held too) and is handled; without Shift it is not handled here.
    bool MouseWheel(Qt::KeyboardModifiers p_modifiers, int32_t p_delta, TPoint p_mousePos);
    // The wheel turned down (towards the user) or up without Shift: a zoom step at the mouse, in
    // or out as InvertMouseWheelZoom says; then the scene camera and the status bar follow. The
    // viewer's answer: false outside it.
    bool MouseWheelDown(TPoint p_mousePos);
    bool MouseWheelUp(TPoint p_mousePos);
    // "+" and "-" speed up or slow down the viewer's moves (FactMouvement); every other key goes
    // to the application object.
    void KeyPress(char16_t& p_key);
    // The three status panels for the mouse at (p_x, p_y) in viewer pixels: the orthographic point
    // under it and the picked identifiers, the move factor, the width or the angle of the view.
    void UpdateStatusBar(int32_t p_x, int32_t p_y);

    // ---- touch gestures and the pan/rotate bar (form_visu_skeleton_gestures.cpp) ----
    // The gestures over the viewer, positions in viewer pixels; p_begin marks a gesture's first
    // event. A pan rotates the camera (f_gestureRotate) or pans it; a zoom takes the distance
    // between the fingers; a rotation rolls the view by the change of its angle (radians).
    void GesturePan(bool p_begin, TPoint p_location);
    void GestureZoom(bool p_begin, int32_t p_distance);
    void GestureRotate(bool p_begin, float p_angle);
    bool f_gestureRotate = true;
    int32_t f_gestureZoomDistance = 0;
    float f_gestureAngle = 0;
    // Tablet mode: the viewer's gestures and the pan/rotate bar at the top right of the viewer.
    void SetPanRotateBarVisible(bool p_on);
    bool IsPanRotateBarVisible() const;
    // A click on the bar's rotate picture (p_rotate) or its pan picture.
    void PanRotateBarClick(bool p_rotate);
    QLabel* GetImageRotate() const { return f_imageRotate; }
    QLabel* GetImagePan() const { return f_imagePan; }

    // ---- the 3D mouse (form_visu_skeleton_device.cpp) ----
    // Made at creation when Use3DConnexionDevice is set; the sensor only while the device is
    // connected to the 3D mouse service.
    std::unique_ptr<TDevice> f_device;
    std::unique_ptr<TSensor> f_sensor;
    // One report of the 3D mouse: mode 1 of Device3DConnexionMode moves the camera, any other moves
    // the model (the camera the other way round, the push towards the screen zooming).
    void SensorInput(const TSensor::t_translation& p_translation, const TSensor::t_rotation& p_rotation);

    // ---- view configurations and viewpoints ----
    // The display switches as a configuration (name empty, flag 39 false), and the switches set
    // from one (the scene is not rebuilt: callers do).
    void GetViewConfig(t_configVisu& pv_config) const;
    void ApplyViewConfig(const t_configVisu& p_config);
    // The configurations of the settings, none current.
    void LoadViewConfigList();
    void FillViewConfigMenu();
    void FillViewPointMenu();
    t_listeConfigVisu& GetListeConfigVisu() { return f_listeConfigVisu; }
    t_listeVisuViewPoint& GetViewPoints() { return f_viewPoints; }
    int32_t GetCurrentConfig() const { return f_currentConfig; }
    int32_t GetCurrentViewPoint() const { return f_currentViewPoint; }
    // The commands of the two lists; p_tag is the entry's index. The options act on the entry
    // whose options were opened last.
    void SaveViewConfig();
    void ChooseViewConfig(int32_t p_tag);
    void OpenViewConfigOptions(int32_t p_tag) { f_menuConfig = p_tag; }
    void SaveViewConfigOver();
    void DeleteViewConfig();
    void RenameViewConfig();
    void SaveViewPoint();
    void ChooseViewPoint(int32_t p_tag);
    void OpenViewPointOptions(int32_t p_tag) { f_menuViewPoint = p_tag; }
    void DeleteViewPoint();
    void RenameViewPoint();

    // ---- the section and tooltip windows (the shell's; not owned, nil: nothing happens) ----
    // The section window rebuilds this window's scene through its hook and takes the boat's sails
    // and the current sail.
    void SetSectionWindow(TFormVisuSection* p_window);
    TFormVisuSection* GetSectionWindow() const;
    // The tooltip reads the measurement-rule engine through this window's OnGetGaugeDisplay.
    void SetToolTipGaugeWindow(TFormToolTipGauge* p_window);
    TFormToolTipGauge* GetToolTipGaugeWindow() const;
    // Marks the section window invalid, opens the parameters of the shown mould overlay when
    // asked, and refreshes it (with p_globalRefresh) when it or the overlay is shown.
    void RefreshSectionWindow(bool p_globalRefresh, bool p_reopenParameters);
    // "Verticals" or "Sections" is checked.
    bool IsSectionOverlayOn() const;
    // A "Parameters" item: the section window in the mode of p_mode (Verticals, Sections,
    // Curvatures or LmvCurv), shown.
    void ParametersClick(Toggle p_mode);

    // ---- measurements and overlays ----
    // Empties both measurement point lists; p_kind 1 is a distance and angles, 0 clears.
    void ClearMeasurePoints(int32_t p_kind);
    t_polygone_3d& GetMeasurePoints() { return f_scene->GetMeasurePoints(); }
    t_polygone_3d& GetMeasureSubPoints() { return f_scene->GetMeasureSubPoints(); }
    // Point size of the measurement points; below 0 the setting PointSize applies.
    float GetMeasurePointSize() const { return f_scene->f_measurePointSize; }
    void SetMeasurePointSize(float p_value) { f_scene->f_measurePointSize = p_value; }
    // The measurement-rule engine; nil (or unset) while there is none: no rule ("--"), no point.
    std::function<IGaugeDisplay*()> OnGetGaugeDisplay;
    // "M.Rules" (and a double click on the rules title): shows or hides the rules overlay; the
    // scene is rebuilt when the rules use points or the overlay went.
    void MRulesClick();
    bool IsMRulesHidden() const { return f_scene->f_mRulesHidden; }
    // Fills the rules list of the current sail; true when the rules use points.
    bool RefreshMeasurementRulesList();
    // The rules panel is shown with the overlay, a current sail and a rules file of its skeleton.
    void UpdateMRulesPanelVisibility();
    void UpdateMRulesCheck();
    void EditMeasurementRulesClick();
    // One warning text per line of the rules list (empty when none).
    const TStringList& GetRuleWarnings() const { return f_ruleWarnings; }
    // The rules tooltip: placed at the press, shown for the selected line after the timer,
    // hidden at the release.
    void ListBoxGaugeVSMouseDown(QPoint p_globalPos);
    void TimerToolTipTimer();
    void ListBoxGaugeVSMouseUp();
    // The panel check's threshold (the track bar's millimetres) in metres, its legend and colours.
    float GetPanelCheckThreshold() const;
    void UpdatePanelCheckLegend();
    void DrawPanelCheckColourMap();
    void PlaceBottomPanels();
    void PlaceWarningPanels();
    // "Tape layers spreading param" asks for the spreading in the small length unit;
    // ApplyTapeSpreadingText takes an answer (false, nothing changed, when it is no length).
    void TapeLayersSpreadingParamClick();
    bool ApplyTapeSpreadingText(const std::string& p_text);
    void TapeLayersSpreadingClick();
    float GetTapeSpreadingFactor() const { return f_scene->f_tapeSpreadingFactor; }
    bool GetTapeSpreadingOn() const { return f_scene->f_tapeSpreadingOn; }
    // "Display / hide scripts": the string-script window for the current sail.
    void DisplayHideScriptsClick();
    // The last step of a click in the view: after the window was deactivated, a string-script
    // window that is shown but not kept on top comes to the front, then no control keeps the focus.
    void FinishViewMouseUp();
    bool f_deactivated = true;

    // ---- overlay controls, by their names ----
    QWidget* GetTBXAlignmentPanelMRules() const { return f_panelMRules; }
    QLabel* GetTBXLabelMRules() const { return f_labelMRules; }
    QListWidget* GetListBoxGaugeVS() const { return f_listBoxGaugeVS; }
    QWidget* GetPanelCheckPanels() const { return f_panelCheckPanels; }
    QLabel* GetImageColorMap() const { return f_imageColorMap; }
    QLabel* GetLabelMax() const { return f_labelMax; }
    QLabel* GetLabelMiddle() const { return f_labelMiddle; }
    QLabel* GetLabelMin() const { return f_labelMin; }
    QLabel* GetLabelValueDistThreshold() const { return f_labelValueDistThreshold; }
    QLabel* GetLabelUniteDistThreshold() const { return f_labelUniteDistThreshold; }
    QSlider* GetJvTrackBarMaxDistThreshold() const { return f_trackBarMaxDistThreshold; }
    QLabel* GetPanelWarningYarnScriptHidden() const { return f_panelWarningYarnScriptHidden; }
    QLabel* GetPanelWarningSailEdgeMeasurements() const { return f_panelWarningSailEdgeMeasurements; }
    QTimer* GetTimerToolTip() const { return f_timerToolTip; }

    // ---- screenshots and the web presentation (form_visu_skeleton_screenshots.cpp) ----
    // Writes JPEG pictures of the view at p_imageWidth x p_imageHeight on a flat background: one
    // picture (mode 0, or 2 with at most one viewpoint of the screenshot options), a turn about
    // the vertical in steps of p_rotationStepDegree (mode 1), or a tour of the options'
    // viewpoints with p_nbFramesPerViewPointSwitch frames per move (mode 2). Series go to the
    // "images" folder beside p_filename as name_001.ext and on. A picture that cannot be written
    // is told and the series goes on; the window is put back as it was in every case. A turn in
    // steps below 0.1 degree is refused with a message and no picture.
    void SaveScreenShots(const std::string& p_filename, const std::string& p_ext, int32_t p_jpegQuality,
                         int32_t p_screenShotMode, int32_t p_nbFramesPerViewPointSwitch,
                         double p_rotationStepDegree, uint8_t p_backgroundR, uint8_t p_backgroundG,
                         uint8_t p_backgroundB, int32_t p_imageWidth, int32_t p_imageHeight,
                         bool& pv_singleScreenShot, int32_t& pv_height, int32_t& pv_width,
                         int32_t& pv_nbFrames);
    // The screenshot options and web presentation windows, made on first use and kept until this
    // window goes. The web presentation takes its screenshots here.
    TForm3DScreenshotOptions& GetForm3DScreenshotOptions();
    TFormWebPresentation& GetFormWebPresentation();

protected:
    void showEvent(QShowEvent* p_event) override;
    void resizeEvent(QResizeEvent* p_event) override;
    void wheelEvent(QWheelEvent* p_event) override;
    bool eventFilter(QObject* p_watched, QEvent* p_event) override;
    // Files dropped on the window go to the main window; activation is told to the application.
    void dragEnterEvent(QDragEnterEvent* p_event) override;
    void dropEvent(QDropEvent* p_event) override;
    void changeEvent(QEvent* p_event) override;

private:
    class Host;

    void BuildControls();
    void BuildMenu();
    void PlaceWindow();
    void SetItemVisibility();
    void PlaceOverlayPanels();
    // Every panel over the viewer put back in its place for the viewer's size.
    void PlaceViewPanels();
    void StoreSettings();
    // Step 2 of a release over picked elements: keeps them, fills the pick popup and tells the
    // application object, or pops the list up.
    void PickStep(Qt::MouseButton p_button, Qt::KeyboardModifiers p_shift, int32_t p_x, int32_t p_y);
    // The window previews the keys of its controls; true when the key was used up.
    void WatchKeysOf(QWidget& p_root);
    bool PreviewKey(QKeyEvent& p_event);
    // A gesture event of the viewer's panel; true when handled.
    bool GestureEvent(QGestureEvent& p_event);
    void UpdatePanRotateImages();
    void Create3DMouse();
    void Free3DMouse();
    // One wheel zoom step at the mouse, in or out.
    bool WheelStep(TPoint p_mousePos, bool p_zoomIn);
    // The show steps that need OpenGL: the background picture, then the scene when it waits.
    void ShowSteps();

    // Menu builders.
    QAction* AddToggle(QMenu& p_menu, const char* p_caption, Toggle p_toggle, const char* p_name = nullptr,
                       const char* p_hint = nullptr);
    QAction* AddRadio(QMenu& p_menu, QActionGroup& p_group, const char* p_caption, Toggle p_toggle,
                      bool p_checkedValue, const char* p_name = nullptr);
    QAction* AddCommand(QMenu& p_menu, const char* p_caption, std::function<void()> p_command,
                        const char* p_name = nullptr);
    // A check mark with a submenu: the item acts, its arrow opens the submenu.
    QMenu* AddDropDown(QMenu& p_menu, const char* p_caption, Toggle p_toggle, const char* p_name = nullptr);
    // What a toggle does after its field changed.
    void ToggleChanged(Toggle p_toggle);
    void Repaint();
    // Runs a handler of the window; what it raises is logged, never leaves the handler.
    void Guarded(const char* p_what, const std::function<void()>& p_work);

    // The camera commands and the two lists (form_visu_skeleton_camera.cpp).
    void BuildCameraCommands();
    void Connect(QAction* p_item, std::function<void()> p_command);
    void Refresh();
    void FillSelectCameraMenu();
    void ClearSceneCamera();
    // The check marks of the radio pairs from the viewer's modes.
    void SetProjectionChecks(t_modeProjection p_mode);
    void SetRotationChecks(t_modeRotation p_mode);
    void FillCoordinates();
    void AskCameraAngle();
    void AskOrthoWidth();
    void ApplyWindowRatio(float p_ratio);
    void AskCustomRatio();
    void ApplyBackgroundRatio();
    void AskWindowSize();
    void LoadViewListsAtCreation();
    void StoreViewLists();
    QToolButton* MakeEntryButton(QWidget* p_parent, const QString& p_caption, bool p_checked,
                                 QMenu& p_options, std::function<void()> p_click,
                                 std::function<void()> p_popup);
    void FillEntries(QMenu& p_menu, std::vector<QWidgetAction*>& pv_entries, QMenu& p_options,
                     const std::vector<QString>& p_captions, int32_t p_checked,
                     const std::function<void(int32_t)>& p_click,
                     const std::function<void(int32_t)>& p_popup);
    static void CheckEntry(const std::vector<QWidgetAction*>& p_entries, int32_t p_tag);

    // The overlays (form_visu_skeleton_overlays.cpp).
    void BuildOverlayControls();
    void ConnectOverlayCommands();
    // Scene build step: the legend shown with "Panel check", its unit, the threshold to the scene.
    void PreparePanelCheck();
    void CentreWarningPanels();
    void SetTapeSpreadingCheck();

    std::unique_ptr<Host> f_host;
    TVisionneuse3D* f_viewer = nullptr;
    std::unique_ptr<VisuSkeletonScene> f_scene;
    QWidget* f_panelGesture = nullptr;
    // Holds the viewer's panel, with the bands around it when a ratio is kept.
    QWidget* f_panelViewRoom = nullptr;
    QStatusBar* f_statusBar = nullptr;
    QLabel* f_statusPanels[3]{};
    QToolBar* f_toolbarOptions = nullptr;
    QToolButton* f_optionsButton = nullptr;
    QMenu* f_optionsMenu = nullptr;
    VisuSkeletonCommands f_commands;
    QToolBar* f_quickBar = nullptr;
    QWidget* f_panelLogo = nullptr;
    QLabel* f_imageLogo = nullptr;
    QWidget* f_panelZoom = nullptr;
    QLabel* f_imageZoom = nullptr;
    QWidget* f_panelPanRotate = nullptr;
    QLabel* f_imageRotate = nullptr;
    QLabel* f_imagePan = nullptr;
    QMenu* f_popupAmbiguite = nullptr;
    // The key event last previewed, so that its way up through the parents does not count again.
    const QKeyEvent* f_previewedKey = nullptr;
    unsigned long f_previewedKeyTime = 0;
    // The viewer's cursor while nothing is picked under it.
    QCursor f_crossCursor;
    // Where the pick popup was asked for, in screen coordinates.
    QPoint f_popupPoint;
    // The item of each toggle, and the other item of a radio pair, checked when the toggle is false.
    std::vector<std::pair<Toggle, QAction*>> f_toggleItems;
    std::vector<std::pair<Toggle, QAction*>> f_oppositeItems;
    bool f_interfaceConnected = true;
    bool f_docked = false;
    bool f_ctrlAtMouseDown = false;
    // The show steps wait for the viewer's first OpenGL set-up.
    bool f_showPending = false;

    // The camera.
    bool f_animating = false;
    // The viewer's own projection, angle and width, kept when a scene camera takes over.
    bool f_cameraDefaultsSaved = false;
    t_modeProjection f_savedProjection = t_modeProjection::MPPerspective;
    float f_savedAngle = 45.0f;
    float f_savedWidth = 10.0f;
    // Cleared while the projection items get their check marks from the viewer.
    bool f_projectionGuard = true;

    // The configurations and viewpoints, their menus and the entries in them.
    t_listeConfigVisu f_listeConfigVisu;
    t_listeVisuViewPoint f_viewPoints;
    int32_t f_currentConfig = -1;
    int32_t f_currentViewPoint = -1;
    int32_t f_menuConfig = -1;
    int32_t f_menuViewPoint = -1;
    std::vector<QWidgetAction*> f_configEntries;
    std::vector<QWidgetAction*> f_viewPointEntries;
    std::vector<QAction*> f_quickEntries;

    // Secondary windows: windows of their own, children of this one, deleted with it.
    TForm3DScreenshotOptions* f_form3DScreenshotOptions = nullptr;
    TFormWebPresentation* f_formWebPresentation = nullptr;
    // One frame of a screenshot series (form_visu_skeleton_screenshots.cpp).
    void SaveScreenShotFrame(const std::string& p_filename, const std::string& p_ext, int32_t p_jpegQuality,
                             int32_t p_screenShotMode, int32_t p_frame);

    // The overlays.
    QPointer<TFormVisuSection> f_sectionWindow;
    QPointer<TFormToolTipGauge> f_toolTipGauge;
    TStringList f_ruleWarnings;
    // The rules list under the mouse, or nil.
    QListWidget* f_tooltipList = nullptr;
    QWidget* f_panelMRules = nullptr;
    QLabel* f_labelMRules = nullptr;
    QMenu* f_popupMRules = nullptr;
    QListWidget* f_listBoxGaugeVS = nullptr;
    QTimer* f_timerToolTip = nullptr;
    QWidget* f_panelCheckPanels = nullptr;
    QLabel* f_imageColorMap = nullptr;
    QLabel* f_labelMax = nullptr;
    QLabel* f_labelMiddle = nullptr;
    QLabel* f_labelMin = nullptr;
    QLabel* f_labelValueDistThreshold = nullptr;
    QLabel* f_labelUniteDistThreshold = nullptr;
    QSlider* f_trackBarMaxDistThreshold = nullptr;
    QLabel* f_panelWarningYarnScriptHidden = nullptr;
    QLabel* f_panelWarningSailEdgeMeasurements = nullptr;
};

} // namespace tv
