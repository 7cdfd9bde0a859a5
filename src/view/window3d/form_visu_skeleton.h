// The 3D view window: the viewer showing the current boat, its "   Options" menu of display
// switches and commands, the quick configuration bar, the logo, magnifier and pan/rotate panels
// over the viewer, and its status bar. It stands alone or is docked by the main window (frameless,
// status bar hidden). What it shows is built by its VisuSkeletonScene, whose toggles follow the
// menu's check marks both ways.
#pragma once

#include "view/visionneuse3d.h"
#include "view/window3d/visu_skeleton_scene.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QStatusBar;
class QToolBar;
class QToolButton;
class QWidgetAction;

namespace tv {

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

    TVisionneuse3D& GetViewer() { return *f_viewer; }
    VisuSkeletonScene& GetScene() { return *f_scene; }
    VisuSkeletonToggles& GetToggles() { return f_scene->GetToggles(); }

    void SetCurrentBoat(t_bateau* p_boat) { f_scene->SetCurrentBoat(p_boat); }
    t_bateau* GetCurrentBoat() const { return f_scene->GetCurrentBoat(); }
    void SetCurrentSail(t_VoileSk* p_sail) { f_scene->SetCurrentSail(p_sail); }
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
    // The menu item of a toggle.
    QAction* GetToggleItem(Toggle p_toggle) const;
    // The first item of the "   Options" menu and its submenus with that caption ("&&" as "&").
    QAction* FindItem(const std::string& p_caption) const;

    // Fired with the window's new client size when it is resized.
    std::function<void()> OnAfterResize;

protected:
    void showEvent(QShowEvent* p_event) override;
    void resizeEvent(QResizeEvent* p_event) override;

private:
    class Host;

    void BuildControls();
    void BuildMenu();
    void PlaceWindow();
    void SetItemVisibility();
    void PlaceOverlayPanels();
    void StoreSettings();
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

    std::unique_ptr<Host> f_host;
    TVisionneuse3D* f_viewer = nullptr;
    std::unique_ptr<VisuSkeletonScene> f_scene;
    QWidget* f_panelGesture = nullptr;
    QStatusBar* f_statusBar = nullptr;
    QLabel* f_statusPanels[3]{};
    QToolBar* f_toolbarOptions = nullptr;
    QToolButton* f_optionsButton = nullptr;
    QMenu* f_optionsMenu = nullptr;
    QToolBar* f_quickBar = nullptr;
    QWidget* f_panelLogo = nullptr;
    QLabel* f_imageLogo = nullptr;
    QWidget* f_panelZoom = nullptr;
    QLabel* f_imageZoom = nullptr;
    QWidget* f_panelPanRotate = nullptr;
    QLabel* f_imageRotate = nullptr;
    QLabel* f_imagePan = nullptr;
    // The item of each toggle, and the other item of a radio pair, checked when the toggle is false.
    std::vector<std::pair<Toggle, QAction*>> f_toggleItems;
    std::vector<std::pair<Toggle, QAction*>> f_oppositeItems;
    bool f_interfaceConnected = true;
    bool f_docked = false;
    bool f_ctrlAtMouseDown = false;
    // The show steps wait for the viewer's first OpenGL set-up.
    bool f_showPending = false;
};

} // namespace tv
