/*
 * Builds the 3D view window around its viewer: the panels laid over the picture, the options menu,
 * and the scene that draws through the viewer's renderer. A menu switch carries a pointer to a
 * member of the toggles; a click writes the new value there, then ToggleChanged passes it to the
 * renderer or rebuilds the scene. UpdateChecksFromToggles goes the other way, from the stored
 * values to the check marks. The controls must exist before the scene, and the menu before its
 * visibility and checks are set. Work that needs the OpenGL context waits until the viewer reports
 * it ready.
 */
#include "view/window3d/form_visu_skeleton.h"

#include "foundation/ui/dialogs.h"
#include "platform/notifier.h"
#include "settings/tarvano_software.h"
#include "view/render/guarded.h"
#include "view/toolbar_layout.h"
#include "view/window_placement.h"
#include "view/windows/form_tooltip_gauge.h"
#include "view/windows/form_visu_section.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMargins>
#include <QMenu>
#include <QPixmap>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <exception>

// The cursors are compiled into this static library: registered before their first use.
static void register_visu_cursor_resources() {
    // Qt's macro refers to a function of the global namespace, so this helper has to stay outside
    // namespace tv. Without an explicit call the linker may leave the resource object of a static
    // library out of the program.
    Q_INIT_RESOURCE(visu_cursors);
}

namespace tv {

namespace {

// The one key for saving and restoring the toolbar layout and for storing the window's bounds.
// With another string, layouts stored earlier would no longer be found.
constexpr const char* kRecordName = "confFormVisuSkeleton";
constexpr WindowBounds kDefaultBounds{40, 53, 350, 350};
// A lower limit for the options button's bar, not a fixed width: PlaceOverlayPanels takes the
// bar's size hint when that is larger.
constexpr int kOptionsPanelWidth = 64;
// Side of the square rotate and pan pictures, which lie one above the other, so their panel
// measures 64 by 128.
constexpr int kPanRotateSide = 64;

using T = VisuSkeletonToggles;

// Returns a reference into the application's settings, so an assignment through it changes the
// settings themselves; PlaceWindow uses this to keep a corrected position.
t_configWindow& window_record() {
    return tarvano_software().GetSettings().f_config.confWindows.confFormVisuSkeleton;
}

// Takes the full geometry of each screen, including areas that taskbars cover. Screens left of or
// above the primary one can have negative coordinates.
std::vector<ScreenRect> monitors() {
    std::vector<ScreenRect> result;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect r = screen->geometry();
        result.push_back({r.left(), r.top(), r.width(), r.height()});
    }
    return result;
}

// Derives an object name from a caption by keeping ASCII letters and digits: "Side view" gives
// "TBXItemSideview" and "M.Rules" gives "TBXItemMRules". Captions that differ only in spaces or
// punctuation get the same name, so such entries need an explicit one.
std::string item_name(const char* p_caption) {
    std::string name = "TBXItem";
    for (const char* c = p_caption; *c != '\0'; ++c)
        if ((*c >= 'A' && *c <= 'Z') || (*c >= 'a' && *c <= 'z') || (*c >= '0' && *c <= '9'))
            name += *c;
    return name;
}

} // namespace

// The viewer as the scene sees it.
class TFormVisuSkeleton::Host : public VisuSkeletonHost {
public:
    // Keeps a reference to the window and reads f_viewer anew at each call, so the viewer must
    // exist whenever the scene calls back. The destructor keeps to this by taking the viewer's
    // callbacks off before deleting it.
    explicit Host(TFormVisuSkeleton& p_window) : f_window(p_window) {}
    void MakeCurrent(bool p_current) override { f_window.f_viewer->makeCurrent(p_current); }
    void Refresh() override { f_window.f_viewer->update(); }
    bool IsVisible() const override { return f_window.isVisible(); }
    // Needs both an initialised viewer and a usable one; a window that is visible but not yet
    // painted can still answer false here.
    bool CanLoadTextures() const override {
        return f_window.f_viewer->Getinitialise() && f_window.f_viewer->GetUsable();
    }
    int32_t GetViewWidth() const override { return f_window.f_viewer->GetPixelWidth(); }
    int32_t GetViewHeight() const override { return f_window.f_viewer->GetPixelHeight(); }

private:
    TFormVisuSkeleton& f_window;
};

// Runs in a fixed order: controls, host, scene, menu, commands, then stored settings. The later
// steps use what the earlier ones created, and several follow pointers without a null check.
TFormVisuSkeleton::TFormVisuSkeleton(QWidget* p_parent) : QMainWindow(p_parent) {
    setObjectName("FormVisuSkeleton");
    setWindowTitle("Tarvano - 3D View");
    t_TarvanoSoftware& application = tarvano_software();
    application.ShowStatusMessage("Loading 3D view w.");

    // Creates f_viewer, whose renderer the scene receives two lines further on together with the
    // host, so this has to come first.
    BuildControls();
    f_host = std::make_unique<Host>(*this);
    f_scene = std::make_unique<VisuSkeletonScene>(f_viewer->GetRenderer(), *f_host);
    // Makes ShowSteps build the scene when the window is shown; nothing is built here, as the
    // context may not exist yet.
    f_scene->f_rebuildOnShow = true;
    BuildMenu();
    BuildCameraCommands();
    ConnectOverlayCommands();

    PlaceWindow();
    // Comes after BuildControls, because the toolbars must exist before a layout can be applied to
    // them. After a reset of the windows the stored layout is left alone and the built-in
    // arrangement stays.
    if (!application.GetSettings().f_config.confWindows.isreset)
        restore_toolbar_layout(*this, kRecordName);

    const ConfigView3DGroup& view = application.GetSettings().f_config.View3D;
    f_scene->ApplyViewSettings(false, false);
    f_scene->FrameEmptyScene();
    ViewerRenderer& renderer = f_viewer->GetRenderer();
    renderer.SetFactMouvement(view.FactMouvement);
    renderer.SetFactRotation(view.FactRotation);
    renderer.SetUseSelectionModeWithColors(false);
    // The design state of "View mode"; the window can be made larger than the screen, for large
    // pictures of the view.
    renderer.SetModeRotation(t_modeRotation::MRPhotoModeler);
    setMaximumSize(10000, 10000);

    LoadViewListsAtCreation();
    // Looks up entries with GetToggleItem and uses the result without a null check, so BuildMenu
    // must have run.
    SetItemVisibility();
    renderer.SetCouleurElementsVisu({0.5f, 0.5f, 0.1f});

    f_scene->f_mRulesHidden = true;
    f_ruleWarnings.Clear();
    // The stored choice goes into the toggle first, so that UpdateChecksFromToggles ticks the
    // matching entry. The bar itself is set on the next line, since that method changes check
    // marks and the zoom panel but not this bar.
    GetToggles().QuickConfigMenu = view.ShowQuickBar;
    f_quickBar->setVisible(view.ShowQuickBar);
    FillViewConfigMenu();
    UpdateChecksFromToggles();
    UpdateMRulesCheck();
    f_panelCheckPanels->setVisible(GetToggles().PanelCheck);
    PlaceBottomPanels();
    UpdatePanelCheckLegend();
    DrawPanelCheckColourMap();
    PlaceOverlayPanels();

    // The zero timer puts the work off until control is back in the event loop, outside the
    // viewer's own initialisation. With this window as the timer's context object, the call is
    // dropped if the window is destroyed first.
    f_viewer->onOpenGLInit = [this](TOpenGLControl&) {
        // Textures are made once the context exists; the show steps that waited run now.
        QTimer::singleShot(0, this, [this] {
            // Tested when the timer fires, not when it is set: the window may have been hidden in
            // between. The flag then stays set, and the next showEvent decides again.
            if (f_showPending && isVisible())
                ShowSteps();
        });
    };
    // Texture names belong to the context that made them, so the scene must drop its own when that
    // context goes.
    f_viewer->onOpenGLFree = [this](TOpenGLControl&) { f_scene->ForgetTextures(); };
    f_viewer->onMouseDown = [this](TVisionneuse3D&, const QMouseEvent& p_mouse, int32_t p_x, int32_t p_y) {
        // The double-click callback brings no mouse event, so the Ctrl state of the press is kept
        // here for ReframeOnSailOrRig.
        f_ctrlAtMouseDown = (p_mouse.modifiers() & Qt::ControlModifier) != 0;
        Guarded("a press in the view",
                [&] { ViewMouseDown(p_mouse.button(), p_mouse.modifiers(), p_x, p_y); });
    };
    f_viewer->onMouseMove = [this](TVisionneuse3D&, const QMouseEvent& p_mouse, int32_t p_x, int32_t p_y) {
        Guarded("a move in the view", [&] { ViewMouseMove(p_mouse.modifiers(), p_x, p_y); });
    };
    f_viewer->onMouseUp = [this](TVisionneuse3D&, const QMouseEvent& p_mouse, int32_t p_x, int32_t p_y) {
        Guarded("a release in the view",
                [&] { ViewMouseUp(p_mouse.button(), p_mouse.modifiers(), p_x, p_y); });
    };
    // The touch gestures over the viewer, the pan/rotate bar, the keys of every control, dropped
    // files and the 3D mouse.
    f_panelGesture->grabGesture(Qt::PanGesture);
    f_panelGesture->grabGesture(Qt::PinchGesture);
    // Gestures grabbed by the panel, and the mouse events of the two pictures below, reach this
    // window through its event filter.
    f_panelGesture->installEventFilter(this);
    f_imageRotate->installEventFilter(this);
    f_imagePan->installEventFilter(this);
    UpdatePanRotateImages();
    WatchKeysOf(*this);
    setAcceptDrops(true);
    Create3DMouse();

    f_viewer->onDblClick = [this](TVisionneuse3D&) {
        Guarded("reframing", [this] {
            f_scene->ReframeOnSailOrRig(f_ctrlAtMouseDown,
                                        tarvano_software().GetSettings().f_config.View3D.AutoScaleOnRig);
            Repaint();
        });
    };
}

// Stores the settings first, while the viewer is still there to give its movement and rotation
// factors. Then it cuts the callbacks that other windows hold into this one, and deletes the
// viewer last.
TFormVisuSkeleton::~TFormVisuSkeleton() {
    setAcceptDrops(false);
    Guarded("storing the settings", [this] { StoreSettings(); });
    Guarded("letting the 3D mouse go", [this] { Free3DMouse(); });
    // The section window can outlive this one, so its callback is cleared; a null pointer means
    // there is no such window to clear.
    if (TFormVisuSection* section = f_sectionWindow.data())
        section->OnRebuildScene = nullptr;
    if (TFormToolTipGauge* tooltip = f_toolTipGauge.data())
        tooltip->OnGetGaugeDisplay = nullptr;
    // The overlay controls go with the viewer's panel; the filter no longer looks at them.
    f_labelMRules = nullptr;
    f_listBoxGaugeVS = nullptr;
    f_tooltipList = nullptr;
    // The viewer goes before the scene that names its textures and the host it calls.
    f_viewer->onOpenGLInit = nullptr;
    // Cleared before the delete, so that the release of the context during the viewer's
    // destruction does not call into the scene.
    f_viewer->onOpenGLFree = nullptr;
    f_viewer->onMouseDown = nullptr;
    f_viewer->onMouseMove = nullptr;
    f_viewer->onMouseUp = nullptr;
    // Deleted by hand because Qt would delete this child only in the base class destructor, after
    // the members f_scene and f_host had already been destroyed.
    delete f_panelGesture;
    f_panelGesture = nullptr;
}

// Writes the present state back into the application's settings. It reads the renderer, so it must
// run before the viewer is deleted.
void TFormVisuSkeleton::StoreSettings() {
    save_toolbar_layout(*this, kRecordName);
    t_configTarv2004& settings = tarvano_software().GetSettings();
    ConfigView3DGroup& view = settings.f_config.View3D;
    view.ShowQuickBar = GetToggles().QuickConfigMenu;
    view.FactMouvement = f_viewer->GetRenderer().GetFactMouvement();
    view.FactRotation = f_viewer->GetRenderer().GetFactRotation();
    const QWidget& frame = *this;
    // Takes y before x. The position includes the window frame while the size does not, which
    // matches the move and resize calls of PlaceWindow, so an unchanged window comes back in the
    // same place.
    settings.SetConfigWindow(kRecordName, frame.width(), frame.height(), frame.y(), frame.x(), isVisible());
    StoreViewLists();
}

// Nests the viewer in PanelGesture and that in PanelViewRoom. Margins on the outer panel make room
// beside the picture, and the overlays are children of the inner panel outside its layout, so they
// lie over the viewer and are placed by hand.
void TFormVisuSkeleton::BuildControls() {
    f_panelViewRoom = new QWidget(this);
    f_panelViewRoom->setObjectName("PanelViewRoom");
    auto* room = new QVBoxLayout(f_panelViewRoom);
    room->setContentsMargins(0, 0, 0, 0);
    f_panelGesture = new QWidget(f_panelViewRoom);
    f_panelGesture->setObjectName("PanelGesture");
    room->addWidget(f_panelGesture);
    auto* layout = new QVBoxLayout(f_panelGesture);
    layout->setContentsMargins(0, 0, 0, 0);
    f_viewer = new TVisionneuse3D(f_panelGesture);
    f_viewer->setObjectName("Visionneuse3DSkeleton");
    // Must come before the pixmap is read on the next line; otherwise the resource path is unknown
    // and the pixmap is null.
    register_visu_cursor_resources();
    const QPixmap cross(":/CURSORCROSSSPECFONDGRIS");
    // Falls back to the standard cross when the picture cannot be loaded. The hot spot is the
    // pixel at 15, 15 of the picture.
    f_crossCursor = cross.isNull() ? QCursor(Qt::CrossCursor) : QCursor(cross, 15, 15);
    f_viewer->setCursor(f_crossCursor);
    // The boat is shown lit.
    f_viewer->SetLightOn(true);
    layout->addWidget(f_viewer);
    setCentralWidget(f_panelViewRoom);

    f_statusBar = new QStatusBar(this);
    f_statusBar->setObjectName("StatusBarVisuSkeleton");
    const int widths[3]{30, 40, 50};
    for (int i = 0; i < 3; ++i) {
        f_statusPanels[i] = new QLabel(f_statusBar);
        f_statusPanels[i]->setObjectName(QString("StatusPanel%1").arg(i));
        f_statusPanels[i]->setMinimumWidth(widths[i]);
        // The third panel gets stretch 1 and takes the width that is left; the first two get
        // stretch 0.
        f_statusBar->addWidget(f_statusPanels[i], i == 2 ? 1 : 0);
    }
    setStatusBar(f_statusBar);

    f_quickBar = new QToolBar("Quick config", this);
    f_quickBar->setObjectName("TBXAlignmentPanelQuickBar");
    addToolBar(Qt::TopToolBarArea, f_quickBar);

    // Over the viewer, at the top right.
    f_toolbarOptions = new QToolBar(f_panelGesture);
    f_toolbarOptions->setObjectName("TBXToolbarOptions");
    f_optionsButton = new QToolButton(f_toolbarOptions);
    f_optionsButton->setObjectName("TBXSubmenuOptions");
    f_optionsButton->setText("   Options");
    f_optionsButton->setPopupMode(QToolButton::InstantPopup);
    f_optionsButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    f_toolbarOptions->addWidget(f_optionsButton);
    f_optionsMenu = new QMenu("   Options", f_optionsButton);
    f_optionsMenu->setObjectName("TBXMenuOptions");
    f_optionsMenu->setToolTipsVisible(true);
    f_optionsButton->setMenu(f_optionsMenu);

    // A hidden panel over the viewer holding one picture, without margins.
    const auto picture_panel = [this](const char* p_panelName, const char* p_imageName, QLabel*& pv_image) {
        // The caller gets the panel as the result and the label through pv_image, which refers to
        // the window's own field.
        auto* panel = new QWidget(f_panelGesture);
        panel->setObjectName(p_panelName);
        auto* row = new QHBoxLayout(panel);
        row->setContentsMargins(0, 0, 0, 0);
        pv_image = new QLabel(panel);
        pv_image->setObjectName(p_imageName);
        row->addWidget(pv_image);
        // Hidden explicitly, because a child that was not hidden would appear together with its
        // parent.
        panel->hide();
        return panel;
    };
    f_panelLogo = picture_panel("TBXAlignmentPanelLogo", "ImageLogo", f_imageLogo);
    f_panelZoom = picture_panel("TBXAlignmentPanelZoom", "ImageZoom", f_imageZoom);
    // The view under the magnifier still hears the mouse: a pointer that lands on the panel (coming
    // back into the window at its corner) sends it to the other corner instead of freezing it.
    f_panelZoom->setAttribute(Qt::WA_TransparentForMouseEvents);

    f_panelPanRotate = new QWidget(f_panelGesture);
    f_panelPanRotate->setObjectName("TBXAlignmentPanelPanRotate");
    // Tall enough for two squares: the rotate picture covers y 0 to 63 and the pan picture y 64 to
    // 127.
    f_panelPanRotate->resize(kPanRotateSide, 2 * kPanRotateSide);
    f_imageRotate = new QLabel(f_panelPanRotate);
    f_imageRotate->setObjectName("ImageRotate");
    f_imageRotate->setGeometry(0, 0, kPanRotateSide, kPanRotateSide);
    f_imagePan = new QLabel(f_panelPanRotate);
    f_imagePan->setObjectName("ImagePan");
    f_imagePan->setGeometry(0, kPanRotateSide, kPanRotateSide, kPanRotateSide);
    f_panelPanRotate->hide();

    f_popupAmbiguite = new QMenu(this);
    f_popupAmbiguite->setObjectName("TBXPopupMenuAmbiguite");

    BuildOverlayControls();
}

// Gives null for an index outside 0 to 2, so callers must test the result when the index is not
// fixed.
QLabel* TFormVisuSkeleton::GetStatusPanel(int p_index) const {
    return p_index >= 0 && p_index < 3 ? f_statusPanels[p_index] : nullptr;
}

// Callers pass closures that capture their locals by reference, so the work has to finish before
// this returns; it must not be queued for later.
void TFormVisuSkeleton::Guarded(const char* p_what, const std::function<void()>& p_work) {
    run_guarded("", p_what, p_work);
}

// Asks for a new picture of the existing scene. Changes to what the scene contains need
// RebuildScene instead.
void TFormVisuSkeleton::Repaint() {
    f_viewer->GetRenderer().Invalidate();
}

// Adds a checkable entry bound to one member of the toggles. It listens to triggered, which Qt
// sends for a user's choice but not for setChecked, so refreshing the check marks does not run the
// handler.
QAction* TFormVisuSkeleton::AddToggle(QMenu& p_menu, const char* p_caption, Toggle p_toggle,
                                      const char* p_name, const char* p_hint) {
    QAction* item = p_menu.addAction(p_caption);
    // The temporary string from item_name lives until the end of this statement, long enough for
    // setObjectName to copy it into a QString.
    item->setObjectName(p_name != nullptr ? p_name : item_name(p_caption).c_str());
    item->setCheckable(true);
    if (p_hint != nullptr) {
        item->setToolTip(p_hint);
        item->setStatusTip(p_hint);
    }
    QObject::connect(item, &QAction::triggered, this, [this, p_toggle](bool p_checked) {
        if (!f_interfaceConnected)
            return;
        Guarded("a display switch", [&] {
            // The value is stored before ToggleChanged runs, because that method reads the new
            // state from the toggles and receives only which one changed.
            GetToggles().*p_toggle = p_checked;
            ToggleChanged(p_toggle);
        });
    });
    // This list serves both UpdateChecksFromToggles and GetToggleItem; an entry left out of it
    // would keep its check mark when the toggles change.
    f_toggleItems.emplace_back(p_toggle, item);
    return item;
}

// Two entries share one boolean, each writing its own p_checkedValue. "Orthographic" is added with
// false: choosing it sets Perspective to false, and it goes into f_oppositeItems, where it is
// ticked while the toggle is false. The true entry goes into f_toggleItems.
QAction* TFormVisuSkeleton::AddRadio(QMenu& p_menu, QActionGroup& p_group, const char* p_caption,
                                     Toggle p_toggle, bool p_checkedValue, const char* p_name) {
    QAction* item = p_menu.addAction(p_caption);
    item->setObjectName(p_name != nullptr ? p_name : item_name(p_caption).c_str());
    item->setCheckable(true);
    p_group.addAction(item);
    QObject::connect(item, &QAction::triggered, this, [this, p_toggle, p_checkedValue](bool p_checked) {
        // Only the entry that ends up checked acts. Its partner is unchecked by the group without
        // a triggered signal, so one choice gives one change.
        if (!f_interfaceConnected || !p_checked)
            return;
        Guarded("a display switch", [&] {
            GetToggles().*p_toggle = p_checkedValue;
            ToggleChanged(p_toggle);
        });
    });
    (p_checkedValue ? f_toggleItems : f_oppositeItems).emplace_back(p_toggle, item);
    return item;
}

// With a null command the entry is created without a handler; BuildMenu does this throughout and
// keeps the actions in f_commands, where they can be connected later.
QAction* TFormVisuSkeleton::AddCommand(QMenu& p_menu, const char* p_caption, std::function<void()> p_command,
                                       const char* p_name) {
    QAction* item = p_menu.addAction(p_caption);
    item->setObjectName(p_name != nullptr ? p_name : item_name(p_caption).c_str());
    if (p_command)
        QObject::connect(item, &QAction::triggered, this,
                         [this, command = std::move(p_command)] { Guarded("a command", command); });
    return item;
}

// Makes an entry that is both a switch and a submenu: the button's face toggles, its arrow opens
// the menu. The result is the submenu; the checkable action itself is reached through
// GetToggleItem.
QMenu* TFormVisuSkeleton::AddDropDown(QMenu& p_menu, const char* p_caption, Toggle p_toggle,
                                      const char* p_name) {
    auto* item = new QWidgetAction(&p_menu);
    item->setText(p_caption);
    item->setObjectName(p_name != nullptr ? p_name : item_name(p_caption).c_str());
    item->setCheckable(true);
    auto* submenu = new QMenu(p_caption, &p_menu);
    submenu->setToolTipsVisible(true);
    auto* button = new QToolButton(&p_menu);
    button->setText(p_caption);
    button->setCheckable(true);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    button->setMenu(submenu);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    item->setDefaultWidget(button);
    // The button acts through the item, so that both keep one check mark.
    QObject::connect(button, &QToolButton::clicked, item, [item] { item->trigger(); });
    // Carries the item's state back to the button, also when UpdateChecksFromToggles sets it.
    // There is no loop, since setChecked on the button does not emit clicked. A click that ticks
    // the button triggers the item, which becomes ticked too and sets the button to the state it
    // already has.
    QObject::connect(item, &QAction::toggled, button,
                     [button](bool p_checked) { button->setChecked(p_checked); });
    QObject::connect(item, &QAction::triggered, this, [this, p_toggle](bool p_checked) {
        if (!f_interfaceConnected)
            return;
        Guarded("a display switch", [&] {
            GetToggles().*p_toggle = p_checked;
            ToggleChanged(p_toggle);
        });
    });
    p_menu.addAction(item);
    f_toggleItems.emplace_back(p_toggle, item);
    return submenu;
}

// Builds the whole tree of entries, in the order in which they appear. Commands get no handler
// here, while the switches work as soon as they are added.
void TFormVisuSkeleton::BuildMenu() {
    QMenu& options = *f_optionsMenu;
    VisuSkeletonCommands& c = f_commands;
    const auto submenu = [](QMenu& p_menu, const char* p_caption, const char* p_name) {
        QMenu* menu = p_menu.addMenu(p_caption);
        menu->setObjectName(p_name);
        return menu;
    };

    QMenu* view = c.viewPoint = submenu(options, "View point and target", "TBXSubmenuViewPoint");
    view->setToolTipsVisible(true);
    c.sideView = AddCommand(*view, "Side view", nullptr);
    c.leech = AddCommand(*view, "Leech", nullptr);
    c.luff = AddCommand(*view, "Luff", nullptr);
    c.bottom = AddCommand(*view, "Bottom", nullptr);
    c.top = AddCommand(*view, "Top", nullptr);
    QMenu* coordinates = c.coordinates = submenu(*view, "Coordinates", "TBXSubmenuCoordinates");
    // The explicit name keeps the figures out of the object name, which would otherwise become
    // "TBXItemEye000".
    c.eye = AddCommand(*coordinates, "Eye: 0 ; 0 ; 0", nullptr, "TBXItemEye");
    c.target = AddCommand(*coordinates, "Target: 0 ; 0 ; 0", nullptr, "TBXItemTarget");
    c.upDir = AddCommand(*coordinates, "Up dir.: 0 ; 0 ; 0", nullptr, "TBXItemUpDir");
    c.cameraAngle = AddCommand(*coordinates, "Camera angle: 0°", nullptr, "TBXItemCameraAngle");
    c.orthoWidth =
        AddCommand(*coordinates, "Orthographic field of view width: 0m", nullptr, "TBXItemOrthoWidth");
    c.selectCamera = submenu(*view, "Select camera", "TBXSubmenuSelectCamera");
    c.saveViewPoint = AddCommand(*view, "Save view point", nullptr);
    c.viewPoints = submenu(*view, "View points", "TBXSubmenuViewPoints");
    QMenu* viewMode = c.viewMode = submenu(*view, "View mode", "TBXSubmenuViewMode");
    auto* viewModeGroup = new QActionGroup(viewMode);
    AddRadio(*viewMode, *viewModeGroup, "Move eye around target", &T::MoveEyeAroundTarget, true);
    c.rotateView = AddRadio(*viewMode, *viewModeGroup, "Rotate view (fixed eye position)",
                            &T::MoveEyeAroundTarget, false, "TBXItemRotateView");
    QMenu* ratio = c.windowRatio = submenu(*view, "Window ratio", "TBXSubmenuWindowRatio");
    c.ratio4By3 = AddCommand(*ratio, "4/3", nullptr);
    c.customRatio = AddCommand(*ratio, "Custom", nullptr);
    c.backgroundRatio = AddCommand(*ratio, "Background bitmap ratio", nullptr);
    // The doubled ampersand shows as a single one, since Qt reads a lone one as the mark of a
    // shortcut letter.
    c.windowSize = AddCommand(*ratio, "Set width && height", nullptr);

    QMenu* projection = c.projection = submenu(options, "Projection", "TBXSubmenuProjection");
    auto* projectionGroup = new QActionGroup(projection);
    AddRadio(*projection, *projectionGroup, "Perspective", &T::Perspective, true, "TBXItemPerspective");
    c.orthographic =
        AddRadio(*projection, *projectionGroup, "Orthographic", &T::Perspective, false, "TBXItemOrtho");

    QMenu* drawing = c.drawingOptions = submenu(options, "Drawing options", "TBXSubmenuDrawingOptions");
    drawing->setToolTipsVisible(true);
    AddToggle(*drawing, "Volume", &T::Volume);
    AddToggle(*drawing, "3D Outline", &T::Outline3D);
    AddToggle(*drawing, "Polylines", &T::Mailles, "TBXItemMailles");
    AddToggle(*drawing, "Net", &T::Net);
    AddToggle(*drawing, "Transparency", &T::Transparency);
    AddToggle(*drawing, "Depth test", &T::DepthTest);
    AddToggle(*drawing, "Adaptative D.T.", &T::AdaptativeDT, nullptr, "Adaptative depth test");
    // Hidden but still registered, so the toggle keeps its entry and its check mark follows the
    // stored value.
    AddToggle(*drawing, "Draw twice", &T::DrawTwice)->setVisible(false);
    AddToggle(
        *drawing, "Rig order", &T::RigOrder, nullptr,
        "The drawing sequence is defined by the rig structure. If unchecked the software defines its own "
        "drawing sequence.");
    AddToggle(*drawing, "Nodes IDs", &T::NodesIDs);
    AddToggle(*drawing, "Faces IDs", &T::FacesIDs);
    AddToggle(*drawing, "Color Material", &T::ColorMaterial, nullptr,
              "Check only if the colors are not correct");

    QMenu* controls = c.controls = submenu(options, "Controls", "TBXSubmenuControls");
    AddToggle(*controls, "Trihedron", &T::Trihedron);
    AddToggle(*controls, "Axis", &T::Axis)->setVisible(false);
    AddToggle(*controls, "Ref. Plan", &T::RefPlan);
    QAction* refScale = AddToggle(*controls, "Ref. Scale", &T::RefScale);
    // The scale is a model that the settings may name; without one it has nothing to draw.
    QObject::connect(controls, &QMenu::aboutToShow, this,
                     [this, refScale] { refScale->setVisible(f_scene->GetRefScaleModel() != nullptr); });
    AddToggle(*controls, "Zoom panel", &T::ZoomPanel)->setVisible(false);

    QMenu* sails = c.sailsElements = submenu(options, "Sails elements", "TBXSubmenuSailsElements");
    AddToggle(*sails, "Triangle", &T::Triangle);
    AddToggle(*sails, "Skeleton", &T::Skeleton);
    AddToggle(*sails, "Outline", &T::Outline);
    AddToggle(*sails, "Mould", &T::Mould);
    AddToggle(*sails, "Mould-panels", &T::MouldPanels);
    AddToggle(*sails, "Battens", &T::Battens);
    AddToggle(*sails, "Seams", &T::Seams);
    // A second, hidden entry with the caption of the drop-down below. It has its own toggle and
    // object name, so the two do not share a state.
    AddToggle(*sails, "Panels", &T::PanelsHiddenItem, "TBXItemPanelsHidden")->setVisible(false);
    QMenu* panels = c.panels = AddDropDown(*sails, "Panels", &T::Panels, "TBXSubmenuPanels");
    AddToggle(*panels, "With outlines", &T::WithOutlines);
    AddToggle(*panels, "Patches", &T::Patches);
    QMenu* yarns = c.yarns = AddDropDown(*sails, "Yarns", &T::Yarns, "TBXSubmenuYarns");
    c.displayHideScripts = AddCommand(*yarns, "Display / hide scripts", nullptr, "TBXItemDisplayHideScripts");
    auto* yarnsGroup = new QActionGroup(yarns);
    AddRadio(*yarns, *yarnsGroup, "Display yarn passes", &T::DisplayYarnPasses, true);
    c.displayYarns = AddRadio(*yarns, *yarnsGroup, "Display yarns", &T::DisplayYarnPasses, false);
    AddToggle(*sails, "Draw all black", &T::DrawAllBlack);
    QMenu* tapes = c.tapeLayersSpreading = AddDropDown(
        *sails, "Tape layers spreading", &T::TapeLayersSpreading, "TBXSubmenuTapeLayersSpreading");
    c.tapeLayersSpreadingParam =
        AddCommand(*tapes, "Tape layers spreading param", nullptr, "TBXItemTapeLayersSpreadingParam");
    AddToggle(*sails, "Yarns", &T::YarnsHiddenItem, "TBXItemYarnsHidden")->setVisible(false);
    AddToggle(*sails, "Details", &T::Details);
    AddToggle(*sails, "Mast", &T::Mast);
    AddToggle(*sails, "Socket", &T::Socket);
    AddToggle(*sails, "Cam line", &T::CamLine);
    AddToggle(*sails, "Misc. controls", &T::MiscControls);

    QMenu* mould = c.mouldControl = submenu(options, "Mould control", "TBXSubmenuMouldControl");
    struct MouldItem {
        const char* caption;
        Toggle toggle;
        const char* name;
        QAction* VisuSkeletonCommands::*parameters;
    };
    // The four drop-downs differ in caption, toggle and name, and in the field of f_commands that
    // receives their "Parameters" action. That field is given as a pointer to member.
    for (const MouldItem& m : {MouldItem{"Verticals", &T::Verticals, "TBXSubmenuVerticals",
                                         &VisuSkeletonCommands::verticalsParameters},
                               MouldItem{"Sections", &T::Sections, "TBXSubmenuSections",
                                         &VisuSkeletonCommands::sectionsParameters},
                               MouldItem{"Curvatures", &T::Curvatures, "TBXSubmenuCurvatures",
                                         &VisuSkeletonCommands::curvaturesParameters},
                               MouldItem{"Lmv curv.", &T::LmvCurv, "TBXSubmenuLmvCurv",
                                         &VisuSkeletonCommands::lmvCurvParameters}}) {
        QMenu* sub = AddDropDown(*mould, m.caption, m.toggle, m.name);
        // The object name joins both parts, for example "TBXSubmenuVerticalsParameters", so the
        // four entries with the same caption can be told apart.
        c.*m.parameters =
            AddCommand(*sub, "Parameters", nullptr, (std::string(m.name) + "Parameters").c_str());
    }
    GetToggleItem(&T::LmvCurv)->setVisible(false);

    QMenu* panelControl = c.panelControl = submenu(options, "Panel control", "TBXSubmenuPanelControl");
    AddToggle(*panelControl, "Panel check", &T::PanelCheck);

    AddToggle(options, "All sails", &T::AllSails);
    AddToggle(options, "Boat/Mast..", &T::BoatMast, "TBXItemBoatMast");
    c.saveConfig = AddCommand(options, "Save config", nullptr);
    c.configurations = submenu(options, "Configurations", "TBXSubmenuConfigurations");
    AddToggle(options, "Quick config menu", &T::QuickConfigMenu);
    AddToggle(options, "M.Rules", &T::MRules, "TBXItemMRules", "(slow down calculations)");
}

// Searches f_toggleItems, so for a pair of radio entries it returns the one that stands for true:
// &T::Perspective gives "Perspective", not "Orthographic". A toggle without an entry gives null.
QAction* TFormVisuSkeleton::GetToggleItem(Toggle p_toggle) const {
    for (const auto& [toggle, item] : f_toggleItems)
        if (toggle == p_toggle)
            return item;
    return nullptr;
}

// Searches the options menu depth first and returns the first match, or null. Among the entries of
// BuildMenu, "Parameters" occurs four times and the one under "Verticals" is found.
QAction* TFormVisuSkeleton::FindItem(const std::string& p_caption) const {
    std::function<QAction*(const QMenu&)> search = [&](const QMenu& p_menu) -> QAction* {
        for (QAction* item : p_menu.actions()) {
            // Compares the raw text, so a caption with an ampersand must be given as it was set,
            // such as "Set width && height".
            if (item->text().toStdString() == p_caption)
                return item;
            // A plain submenu is known to its action. The entries of AddDropDown have none there;
            // their menu hangs on the tool button inside the widget action, so it is fetched from
            // that button.
            const QMenu* sub = item->menu();
            if (sub == nullptr)
                if (auto* widget = qobject_cast<QWidgetAction*>(item))
                    if (auto* button = qobject_cast<QToolButton*>(widget->defaultWidget()))
                        sub = button->menu();
            if (sub != nullptr)
                if (QAction* found = search(*sub))
                    return found;
        }
        return nullptr;
    };
    return search(*f_optionsMenu);
}

// Brings the check marks in line with the toggles without running the handlers. Renderer settings
// are not touched, so a caller that changed toggles has to apply those itself.
void TFormVisuSkeleton::UpdateChecksFromToggles() {
    // While this is false the handlers of the switches return at once. It must be set back to true
    // below, or the menu would stop responding.
    f_interfaceConnected = false;
    const VisuSkeletonToggles& toggles = GetToggles();
    for (const auto& [toggle, item] : f_toggleItems)
        item->setChecked(toggles.*toggle);
    for (const auto& [toggle, item] : f_oppositeItems)
        item->setChecked(!(toggles.*toggle));
    f_interfaceConnected = true;
    // The panel needs both a visible menu entry and a set toggle; hiding the entry therefore also
    // hides the panel.
    f_panelZoom->setVisible(GetToggleItem(&T::ZoomPanel)->isVisible() && toggles.ZoomPanel);
}

// Expects the new value to be stored already. Some toggles just set the renderer, others also
// rebuild the scene. A toggle without a branch of its own falls into the last one, which refreshes
// the section window and rebuilds, so a new display switch works without an addition here.
void TFormVisuSkeleton::ToggleChanged(Toggle p_toggle) {
    const VisuSkeletonToggles& t = GetToggles();
    ViewerRenderer& viewer = f_viewer->GetRenderer();
    if (p_toggle == &T::Transparency) {
        viewer.GetScene().SetUseTransparency(t.Transparency);
        Repaint();
    } else if (p_toggle == &T::Outline3D) {
        viewer.GetScene().SetDraw3dOutline(t.Outline3D);
        Repaint();
    } else if (p_toggle == &T::Trihedron) {
        viewer.SetTriedreVisible(t.Trihedron);
    } else if (p_toggle == &T::DepthTest) {
        viewer.SetDepthTest(t.DepthTest);
        RebuildScene();
    } else if (p_toggle == &T::Mailles) {
        viewer.SetDessinMailles(t.Mailles);
    } else if (p_toggle == &T::Net) {
        viewer.SetDessinFilaire(t.Net);
    } else if (p_toggle == &T::Volume) {
        viewer.SetDessinVolume(t.Volume);
    } else if (p_toggle == &T::DrawTwice) {
        viewer.SetDoubleDessin(t.DrawTwice);
    } else if (p_toggle == &T::FacesIDs) {
        viewer.SetDessinIndiceFacettes(t.FacesIDs);
    } else if (p_toggle == &T::NodesIDs) {
        viewer.SetDessinIndiceNoeuds(t.NodesIDs);
    } else if (p_toggle == &T::RigOrder) {
        RebuildScene();
    } else if (p_toggle == &T::AdaptativeDT) {
        // The switch chooses between two depth test modes, 1 when ticked and 0 when not; the scene
        // is then rebuilt under the new mode.
        viewer.SetDepthTestMode(t.AdaptativeDT ? 1 : 0);
        RebuildScene();
    } else if (p_toggle == &T::ColorMaterial) {
        viewer.SetColorMaterial(t.ColorMaterial);
        RebuildScene();
    } else if (p_toggle == &T::ZoomPanel) {
        f_panelZoom->setVisible(GetToggleItem(&T::ZoomPanel)->isVisible() && t.ZoomPanel);
    } else if (p_toggle == &T::QuickConfigMenu) {
        f_quickBar->setVisible(t.QuickConfigMenu);
    } else if (p_toggle == &T::Perspective) {
        // The renderer's projection changes only while f_projectionGuard is true. Otherwise the
        // toggle keeps its new value and the picture stays as it is.
        if (f_projectionGuard) {
            viewer.SetModeProjection(t.Perspective ? t_modeProjection::MPPerspective
                                                   : t_modeProjection::MPOrtho);
            Repaint();
        }
    } else if (p_toggle == &T::MoveEyeAroundTarget) {
        viewer.SetModeRotation(t.MoveEyeAroundTarget ? t_modeRotation::MRPhotoModeler
                                                     : t_modeRotation::MRBougePointVise);
    } else if (p_toggle == &T::MRules) {
        MRulesClick();
    } else if (p_toggle == &T::TapeLayersSpreading) {
        TapeLayersSpreadingClick();
    } else {
        // "Yarns" opens the string-script window as it becomes checked.
        if (p_toggle == &T::Yarns && t.Yarns)
            DisplayHideScriptsClick();
        // The shared handler of the display toggles.
        RefreshSectionWindow(false, true);
        RebuildScene();
    }
}

void TFormVisuSkeleton::RebuildScene() {
    f_scene->RebuildScene();
}

// Decides which entries can be seen, whatever BuildMenu set: "Zoom panel" is hidden there and
// shown here. Visibility leaves the toggles' values unchanged.
void TFormVisuSkeleton::SetItemVisibility() {
    for (Toggle toggle : {&T::Mast, &T::Socket, &T::CamLine})
        GetToggleItem(toggle)->setVisible(false);
    GetToggleItem(&T::LmvCurv)->setVisible(false);
    for (Toggle toggle : {&T::MiscControls, &T::TapeLayersSpreading, &T::ZoomPanel, &T::NodesIDs,
                          &T::FacesIDs, &T::MouldPanels})
        GetToggleItem(toggle)->setVisible(true);
    for (QAction* item :
         {f_commands.tapeLayersSpreadingParam, f_commands.displayYarns, GetToggleItem(&T::DisplayYarnPasses)})
        item->setVisible(true);
    // The viewer edition shows neither the net nor the mould and panel controls.
    const bool viewer = tarvano_software().GetIsTarvanoViewer();
    GetToggleItem(&T::Net)->setVisible(!viewer);
    // A submenu's line in its parent is its menuAction; hiding the QMenu itself would just close
    // the popup and leave that line in place.
    for (QMenu* menu : {f_commands.mouldControl, f_commands.panelControl})
        menu->menuAction()->setVisible(!viewer);
}

// When the record has to be corrected to stay on a monitor, the correction is written into the
// settings before the bounds are read, so the window and its record agree.
void TFormVisuSkeleton::PlaceWindow() {
    t_configWindow& record = window_record();
    if (const auto corrected = record_kept_on_monitor(record, kDefaultBounds, monitors()))
        record = *corrected;
    const WindowBounds bounds = window_bounds_from_record(record, kDefaultBounds);
    resize(bounds.width, bounds.height);
    move(bounds.left, bounds.top);
}

// Places the overlays from the panel's present width, so it has to run again whenever that width
// changes.
void TFormVisuSkeleton::PlaceOverlayPanels() {
    const int width = f_panelGesture->width();
    f_toolbarOptions->adjustSize();
    // With a panel 500 wide and a size hint of 90, the bar is 90 wide and starts at x 410. With a
    // hint of 50 it is 64 wide and starts at 436.
    const int optionsWidth = std::max(kOptionsPanelWidth, f_toolbarOptions->sizeHint().width());
    f_toolbarOptions->setGeometry(width - optionsWidth, 0, optionsWidth,
                                  f_toolbarOptions->sizeHint().height());
    f_toolbarOptions->raise();
    // Uses the height the bar was given just above, so the pan and rotate pictures start directly
    // below it; they must be moved after the bar is sized.
    f_panelPanRotate->move(width - kPanRotateSide, f_toolbarOptions->height());
    f_panelLogo->move(4, 3);
    f_panelLogo->adjustSize();
}

// Turns the window into a child of the container, which from then on owns it and deletes it with
// its other children.
void TFormVisuSkeleton::DockInto(QWidget& p_container) {
    setParent(&p_container, Qt::Widget);
    // An existing layout is reused, since a widget can have only one; a new one belongs to the
    // container.
    if (p_container.layout() == nullptr) {
        auto* layout = new QVBoxLayout(&p_container);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    p_container.layout()->addWidget(this);
    f_statusBar->hide();
    f_docked = true;
    // Needed because setParent hides the widget, even when it was visible before.
    show();
}

void TFormVisuSkeleton::LoadBackgroundPicture() {
    try {
        f_scene->LoadBackgroundPicture();
    } catch (const std::exception& e) {
        // A picture that fails to load is reported and goes no further, so ShowSteps can still
        // build the scene.
        ShowMessage(e.what());
    }
}

// Reached from showEvent or from the timer after the context is made. The flag is cleared first,
// so that a timer still waiting does not do the work a second time.
void TFormVisuSkeleton::ShowSteps() {
    f_showPending = false;
    LoadBackgroundPicture();
    if (f_scene->f_rebuildOnShow)
        Guarded("building the scene", [this] { RebuildScene(); });
}

void TFormVisuSkeleton::showEvent(QShowEvent* p_event) {
    QMainWindow::showEvent(p_event);
    PlaceOverlayPanels();
    PlaceBottomPanels();
    // The background and the scene's textures need the viewer's context, made at its first paint.
    if (f_viewer->Getinitialise())
        Guarded("showing the window", [this] { ShowSteps(); });
    else
        f_showPending = true;
}

// Narrows the space of the viewer inside an unchanged window. With a room of 800 by 600, a bottom
// margin of 100 leaves 800 by 500. Equal margins return early and cost no new layout.
void TFormVisuSkeleton::SetViewMargins(int p_left, int p_top, int p_right, int p_bottom) {
    QLayout* room = f_panelViewRoom->layout();
    if (room->contentsMargins() == QMargins(p_left, p_top, p_right, p_bottom))
        return;
    room->setContentsMargins(p_left, p_top, p_right, p_bottom);
    // The viewer takes its new size now, so that what is measured next is its own.
    room->activate();
    // The inner layout comes second, because it shares out the size that the outer one has just
    // given to PanelGesture.
    f_panelGesture->layout()->activate();
    // Called directly, since the window itself keeps its size and gets no resize event from a
    // change of margins.
    PlaceViewPanels();
}

// The common step after any change of the viewer's space, used by resizeEvent and SetViewMargins
// alike; a new overlay that depends on the size should be placed here.
void TFormVisuSkeleton::PlaceViewPanels() {
    PlaceOverlayPanels();
    PlaceBottomPanels();
    CentreWarningPanels();
    PlaceWarningPanels();
}

void TFormVisuSkeleton::resizeEvent(QResizeEvent* p_event) {
    QMainWindow::resizeEvent(p_event);
    PlaceViewPanels();
    // Runs after the panels have been placed, so the listener sees the new arrangement; without a
    // listener nothing is called.
    if (OnAfterResize)
        Guarded("resizing", OnAfterResize);
}

} // namespace tv
