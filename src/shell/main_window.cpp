#include "shell/main_window.h"

#include "boat/bateau.h"
#include "boat/project/sail_chart.h"
#include "boat/project/viewer_project.h"
#include "boat/sail/voile_sk.h"
#include "foundation/system_tools.h"
#include "foundation/ui/dialogs.h"
#include "foundation/ui/input_gate.h"
#include "geometry_forms/form_base_bateau.h"
#include "geometry_forms/form_geometry_boat_lmv.h"
#include "measurement/measurement_taking.h"
#include "online/ui/publisher.h"
#include "platform/folders.h"
#include "platform/notifier.h"
#include "platform/rgba_picture.h"
#include "settings/program_folders.h"
#include "settings/tarvano_software.h"
#include "shell/associated_panel.h"
#include "shell/command_icons.h"
#include "shell/installation.h"
#include "shell/materials_panel.h"
#include "shell/measure_panel.h"
#include "shell/online_page.h"
#include "shell/os_info.h"
#include "shell/password_dialog.h"
#include "shell/presentation_properties.h"
#include "shell/project_files.h"
#include "shell/remote_help.h"
#include "shell/rig_structure_panel.h"
#include "shell/setup_window.h"
#include "shell/splash.h"
#include "shell/start_options.h"
#include "shell/view3d_window.h"
#include "shell/window_sizing.h"
#include "view/toolbar_layout.h"
#include "view/windows/form_sail_chart.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QFont>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMargins>
#include <QMenu>
#include <QMimeData>
#include <QMoveEvent>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QRect>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QSizePolicy>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace tv {

namespace {

constexpr const char* kRecordName = "confFormMainTarv2004";
// The designed client area.
constexpr int kDesignedWidth = 856;
constexpr int kDesignedHeight = 511;
constexpr int kTopBarHeight = 26;
constexpr int kHintMilliseconds = 2500;
// Longer than the gap between a window manager's sizes while the pointer moves, short enough to
// look immediate once the user lets go.
constexpr int kSizeSettledMs = 150;
// A manager may tell a window its maximised size a moment before it tells it the maximised state:
// a placement is the normal one once it has held this long in the normal state.
constexpr int kNormalPlacementHeldMs = 300;
// After a size asked, how often the window looks again at the size it really has, each time twice
// as long after the last: a manager's answer may come after the window has looked.
constexpr int kSizeChecksAfterAsking = 4;

t_configWindow& window_record() {
    return tarvano_software().GetSettings().f_config.confWindows.confFormMainTarv2004;
}

// The screen a window is on, or the primary one.
const QScreen* screen_of(const QWidget& p_window) {
    return p_window.screen() != nullptr ? p_window.screen() : QGuiApplication::primaryScreen();
}

// Neither maximised, full screen nor minimised: the placement the user gives the window.
bool in_normal_state(const QWidget& p_window) {
    return !(p_window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
}

// The room a window can take on the screen it is on.
QSize available_size(const QWidget& p_window) {
    const QScreen* screen = screen_of(p_window);
    return screen != nullptr ? screen->availableGeometry().size() : QSize(100000, 100000);
}

// The program's logo, 20 x 20: a sail on a mast.
QPixmap logo_picture() {
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(31, 78, 121));
    p.drawRoundedRect(0, 0, 20, 20, 3, 3);
    p.setBrush(QColor(244, 244, 244));
    const QPointF sail[3] = {{9, 2}, {9, 15}, {3, 15}};
    p.drawPolygon(sail, 3);
    p.setBrush(QColor(201, 222, 240));
    const QPointF jib[3] = {{11, 4}, {11, 15}, {17, 15}};
    p.drawPolygon(jib, 3);
    p.setBrush(QColor(217, 164, 65));
    p.drawRect(2, 16, 16, 2);
    return pixmap;
}

// The file chosen in a file dialog, empty when none. Each filter is written "<name> (<patterns>)",
// where the name may show patterns of its own ("Tarvano project (*.XVK) (*.xvk)"): the list shows
// the name alone.
std::string choose_file(QWidget* p_parent, bool p_save, const std::string& p_title,
                        const std::string& p_folder, const std::string& p_filter, const char* p_suffix) {
    QFileDialog dialog(p_parent, QString::fromStdString(p_title), QString::fromStdString(p_folder),
                       QString::fromStdString(p_filter));
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setDefaultSuffix(QString::fromLatin1(p_suffix));
    dialog.setAcceptMode(p_save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(p_save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::string();
    return dialog.selectedFiles().front().toStdString();
}

// A toolbar of the top bar: one row kTopBarHeight high, which a toolbar too narrow for its commands
// leaves through its extension button, dropping the rest in rows over the view. A fixed height
// would keep that drop-down closed, so the row's height is the toolbar's size hint instead.
class TopBarToolBar : public QToolBar {
public:
    using QToolBar::QToolBar;
    QSize sizeHint() const override { return {QToolBar::sizeHint().width(), kTopBarHeight}; }
    QSize minimumSizeHint() const override { return {QToolBar::minimumSizeHint().width(), kTopBarHeight}; }
};

// A control in which a typed letter is text or a search: an edit, a list, a tree, a drop-down list.
// The letters that command the window act everywhere else.
bool takes_text(const QWidget& p_control) {
    return p_control.testAttribute(Qt::WA_InputMethodEnabled) || qobject_cast<const QLineEdit*>(&p_control) ||
           qobject_cast<const QAbstractSpinBox*>(&p_control) || qobject_cast<const QComboBox*>(&p_control) ||
           qobject_cast<const QAbstractItemView*>(&p_control) || qobject_cast<const QTextEdit*>(&p_control) ||
           qobject_cast<const QPlainTextEdit*>(&p_control);
}

// How a command of the table starts: enabled and shown unless its row says otherwise.
constexpr unsigned kDisabled = 1u << 0;
constexpr unsigned kCheckable = 1u << 1;
constexpr unsigned kHidden = 1u << 2;

// One row of the main window's command table: the member it fills, its caption and name, what it
// runs (nothing for the commands without effect), how it starts, and its hint and picture.
struct CommandRow {
    QAction* MainWindowCommands::*command;
    const char* caption;
    const char* name;
    std::function<void()> handler;
    unsigned start = 0;
    const char* hint = nullptr;
    std::optional<CommandIcon> icon = std::nullopt;
};

// The row's command added to a toolbar or a menu, its handler run in p_context.
QAction* add_command(QWidget& p_container, QObject& p_context, const CommandRow& p_row) {
    QAction* action = p_container.addAction(p_row.caption);
    action->setObjectName(p_row.name);
    // A tool button shows the icon text, which Qt makes without a trailing "...".
    if (qobject_cast<QToolBar*>(&p_container) != nullptr)
        action->setIconText(p_row.caption);
    if (p_row.hint != nullptr) {
        action->setToolTip(p_row.hint);
        action->setStatusTip(p_row.hint);
    }
    if (p_row.icon)
        action->setIcon(command_icon(*p_row.icon));
    action->setEnabled((p_row.start & kDisabled) == 0);
    action->setCheckable((p_row.start & kCheckable) != 0);
    action->setVisible((p_row.start & kHidden) == 0);
    if (p_row.handler)
        QObject::connect(action, &QAction::triggered, &p_context, [handler = p_row.handler] { handler(); });
    return action;
}

// A toolbar button that drops its menu down; the button is named after the command with "Button".
QAction* add_menu_button(QToolBar& p_toolbar, const char* p_caption, const char* p_name, QMenu*& pv_menu) {
    auto* button = new QToolButton(&p_toolbar);
    button->setText(p_caption);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    pv_menu = new QMenu(p_caption, button);
    pv_menu->setObjectName(p_name);
    pv_menu->setToolTipsVisible(true);
    button->setMenu(pv_menu);
    QAction* action = p_toolbar.addWidget(button);
    action->setObjectName(p_name);
    button->setObjectName(std::string(p_name).append("Button").c_str());
    return action;
}

QToolButton* menu_button(QToolBar& p_toolbar, QAction* p_command) {
    return qobject_cast<QToolButton*>(p_toolbar.widgetForAction(p_command));
}

QAction* add_separator(QToolBar& p_toolbar, const char* p_name, unsigned p_start = 0) {
    QAction* separator = p_toolbar.addSeparator();
    separator->setObjectName(p_name);
    separator->setVisible((p_start & kHidden) == 0);
    return separator;
}

} // namespace

SubProject::SubProject() = default;
SubProject::~SubProject() = default;
SubProject::SubProject(SubProject&&) noexcept = default;
SubProject& SubProject::operator=(SubProject&&) noexcept = default;

TFormTarvanoProjectViewer::TFormTarvanoProjectViewer(MainWindowOptions p_options)
    : f_options(std::move(p_options)) {
    setObjectName("FormTarvanoProjectViewer");
    if (f_options.programFolder.empty())
        f_options.programFolder = executable_folder();

    // The state's start values.
    f_onlinePageName = kOnlinePageName;
    f_updateSetupAddress = kUpdateSetupAddress;
    f_latestVersionDate = kVersionDate;
    f_batchState = batch_state_from_parameters(f_options.parameters);
    f_sailAdjuster.SetGaugeParameters(&f_gaugeParameters);

    BuildLayout();
    BuildCommands();
    BuildMeasureTools();
    PlaceWindow();
    if (!tarvano_software().GetSettings().f_config.confWindows.isreset)
        restore_toolbar_layout(*this, kRecordName);

    ReadTextFiles();
    f_displayDate = kDisplayDate;
    InstallHooks();

    // Agent mode needs the agent edition and a library holding at least one sail order form.
    if (f_options.fillLibrary)
        f_options.fillLibrary(f_library, f_libraryStream);
    f_agentModeAtStart = f_options.agentEdition && f_library.GetCount() > 0;
    f_agentMode = f_agentModeAtStart;
    f_commands.projects->setVisible(false);
    ApplyAgentMode();

    // The splash over this window until it frees itself, told the edition. Its close only
    // repaints the view: it may come while the first scene build reports its progress.
    auto* splash = new TFormSplashTNViewer(this);
    splash->f_repaintView = [this] {
        if (f_view != nullptr && f_postCreated)
            f_view->RepaintView();
    };
    splash->SetModeAgent(f_options.agentEdition);
    splash->show();
    splash->repaint();
    f_splash = splash;

    if (f_batchState != 1)
        RegisterFileAssociation("xvk", 0);

    f_lastMobileLogin = tarvano_software().GetSettings().f_config.MorvelMobile.LastLoginUsed;

    f_logo->setToolTip(QString::fromStdString(std::string(kMakerName) + "\nTarvano viewer\nVersion: " +
                                              f_displayDate + "\nFile version: " + kFileVersion));
    setAcceptDrops(true);
    qApp->installEventFilter(this);

    f_timerTablet.setInterval(200);
    f_timerTablet.setSingleShot(true);
    connect(&f_timerTablet, &QTimer::timeout, this, [this] { TimerTabletTimer(); });
    f_timerTablet.start();
    f_timerFileLoading.setInterval(250);
    f_timerFileLoading.setSingleShot(true);
    connect(&f_timerFileLoading, &QTimer::timeout, this, [this] { TimerFileLoadingTimer(); });
    f_timerWrongPass.setInterval(f_wrongPassBase);
    f_timerWrongPass.setSingleShot(true);
    connect(&f_timerWrongPass, &QTimer::timeout, this, [this] { TimerWrongPassTimer(); });
    f_timerSizeSettled.setInterval(kSizeSettledMs);
    f_timerSizeSettled.setSingleShot(true);
    connect(&f_timerSizeSettled, &QTimer::timeout, this, [this] { KeepRatioOfSettledSize(); });
    f_timerNormalPlacement.setInterval(kNormalPlacementHeldMs);
    f_timerNormalPlacement.setSingleShot(true);
    connect(&f_timerNormalPlacement, &QTimer::timeout, this, [this] {
        f_heldPlacements.clear();
        if (in_normal_state(*this))
            f_normalPlacement = QRect(pos(), size());
    });

    // The work lists of the measurement forms start empty.
    f_workSheets.clear();
    f_workForms.clear();
    FillSailTypeLists(&f_sailTypeShortNames, &f_sailTypeCaptions, &f_sailTypeEnabled);
    UpdateSailMenuCaption();

    f_passwordPrompt = [this](std::string& pv_password) {
        TFormPasswordDlg dialog(this);
        return dialog.Execute(pv_password);
    };
    f_closeQuestion = [this](const std::string& p_caption, const std::string& p_message) {
        return ExecuteCloseDialog(p_caption, p_message, -1, false, this);
    };
    f_openFileChooser = [this](const std::string& p_title, const std::string& p_folder,
                               const std::string& p_filter) {
        return choose_file(this, false, p_title, p_folder, p_filter, "xvk");
    };
    f_saveFileChooser = [this](const std::string& p_title, const std::string& p_folder,
                               const std::string& p_filter) {
        return choose_file(this, true, p_title, p_folder, p_filter, "xvk");
    };
    f_materialFileChooser = [this](bool p_save, const std::string& p_title, const std::string& p_folder,
                                   const std::string& p_filter) {
        return choose_file(this, p_save, p_title, p_folder, p_filter, "xvm");
    };
    f_editMobileSheet = [this](int32_t p_sailType, t_PriseCotesOD& p_sheet) {
        return OpenMeasurementForms(p_sailType, &p_sheet, nullptr);
    };
    f_internetConnected = [] {
        uint32_t flags = 0;
        return internet_connected(flags);
    };
    f_colorChooser = [this](const QColor& p_start, QColor& pv_chosen) {
        const QColor chosen = QColorDialog::getColor(p_start, this);
        if (!chosen.isValid())
            return false;
        pv_chosen = chosen;
        return true;
    };
    f_textPrompt = [](const std::string& p_caption, const std::string& p_prompt,
                      const std::string& p_default) {
        return input_query_text(p_caption, p_prompt, p_default, 180);
    };
}

TFormTarvanoProjectViewer::~TFormTarvanoProjectViewer() {
    qApp->removeEventFilter(this);
    setAcceptDrops(false);
    save_toolbar_layout(*this, kRecordName);
    t_configTarv2004& settings = tarvano_software().GetSettings();
    // A window closed maximised opens next time at the size the user gave it.
    const QRect placement = StoredPlacement();
    settings.SetConfigWindow(kRecordName, placement.width(), placement.height(), placement.y(), placement.x(),
                             isVisible());
    settings.f_config.MorvelMobile.LastLoginUsed = f_lastMobileLogin;
    StopSleepMode();
    RemoveHooks();
    // The view goes with this window (it is docked inside); it must not keep the boat freed here.
    if (f_view != nullptr && f_postCreated) {
        f_view->SetAspectRatioHook({});
        f_view->SetMeasureMouseHooks({}, {});
        f_view->SetCurrentSail(nullptr, true);
        f_view->SetCurrentBoat(nullptr);
    }
    f_currentSail = nullptr;
    // The boat form may still show sheets of the project: it goes first.
    f_boatForm.reset();
    f_workForms.clear();
    f_workSheets.clear();
    f_project.reset();
    f_subProjects.clear();
    f_boatLibraryForm.reset();
}

void TFormTarvanoProjectViewer::SetAboutBox(TFormTNViewerAPropos* p_about) {
    f_aboutBox = p_about;
}

TFormTNViewerAPropos* TFormTarvanoProjectViewer::GetAboutBox() const {
    return f_aboutBox;
}

void TFormTarvanoProjectViewer::SetSetupWindow(TFormSetupTarvano* p_setup) {
    f_setupWindow = p_setup;
}

TFormSetupTarvano* TFormTarvanoProjectViewer::GetSetupWindow() const {
    return f_setupWindow;
}

void TFormTarvanoProjectViewer::SetPresentationWindow(TFormPresentationProperties* p_window) {
    f_presentationWindow = p_window;
}

TFormPresentationProperties* TFormTarvanoProjectViewer::GetPresentationWindow() const {
    return f_presentationWindow;
}

void TFormTarvanoProjectViewer::SetAssociatedInformationPanel(
    TFormTNViewerAssociatedInformationPanel* p_panel) {
    f_associatedPanel = p_panel;
}

TFormTNViewerAssociatedInformationPanel* TFormTarvanoProjectViewer::GetAssociatedInformationPanel() const {
    return f_associatedPanel;
}

void TFormTarvanoProjectViewer::SetSailChartWindow(TFormSailChart* p_window) {
    f_sailChartWindow = p_window;
}

TFormSailChart* TFormTarvanoProjectViewer::GetSailChartWindow() const {
    return f_sailChartWindow;
}

void TFormTarvanoProjectViewer::SetOnlineWindow(TFormTarvanoViewerOnline* p_window) {
    f_onlineWindow = p_window;
}

TFormTarvanoViewerOnline* TFormTarvanoProjectViewer::GetOnlineWindow() const {
    return f_onlineWindow;
}

void TFormTarvanoProjectViewer::BuildLayout() {
    setWindowTitle(kProgramTitle);
    // One row of toolbars that stay where they are, each command by its caption.
    auto make_toolbar = [this](const char* p_title, const char* p_name) {
        auto* bar = new TopBarToolBar(p_title, this);
        bar->setObjectName(p_name);
        bar->setFloatable(false);
        bar->setMovable(false);
        bar->setIconSize(QSize(16, 16));
        bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
        addToolBar(Qt::TopToolBarArea, bar);
        return bar;
    };
    f_toolbars.push_back(make_toolbar("Files", "TBXToolbarFiles"));
    f_toolbars.push_back(make_toolbar("Sails", "TBXToolbarSails"));
    f_toolbars.push_back(make_toolbar("Miscellaneous", "TBXToolbarMisc"));
    f_toolbars.push_back(make_toolbar("Help", "TBXToolbarHelp"));

    f_contentPanel = new QWidget(this);
    f_contentPanel->setObjectName("PanelContent");
    auto* layout = new QVBoxLayout(f_contentPanel);
    layout->setContentsMargins(0, 0, 0, 0);
    f_viewHost = new QWidget(f_contentPanel);
    f_viewHost->setObjectName("PanelView");
    layout->addWidget(f_viewHost);
    setCentralWidget(f_contentPanel);

    f_boatNumberPanel = new QLabel(f_contentPanel);
    f_boatNumberPanel->setObjectName("PanelBoatNumber");
    QFont bold = f_boatNumberPanel->font();
    bold.setBold(true);
    f_boatNumberPanel->setFont(bold);
    f_boatNumberPanel->setAutoFillBackground(true);
    f_boatNumberPanel->hide();
    f_messagePanel = new QLabel(f_contentPanel);
    f_messagePanel->setObjectName("PanelDisplayedMessage");
    f_messagePanel->setAutoFillBackground(true);
    f_messagePanel->hide();
    f_materialsPanel = new MaterialsPanel(f_contentPanel);
    f_measurePanel = new MeasurePanel([this] { return GetCurrentBoat(); }, f_contentPanel);
    f_measurePanel->hide();
    CreateRigStructurePanel();

    resize(kDesignedWidth, kDesignedHeight + kTopBarHeight);
}

void TFormTarvanoProjectViewer::BuildCommands() {
    using C = MainWindowCommands;
    QToolBar& files = *f_toolbars[0];
    QToolBar& sails = *f_toolbars[1];
    QToolBar& misc = *f_toolbars[2];
    QToolBar& help = *f_toolbars[3];
    const auto add = [this](QWidget& p_container, std::initializer_list<CommandRow> p_rows) {
        for (const CommandRow& row : p_rows)
            f_commands.*row.command = add_command(p_container, *this, row);
    };

    // Files: the agent-mode commands are shown in agent mode only (ApplyAgentMode).
    f_commands.newSail = add_menu_button(files, "New sail", "TBXSubmenuNewSail", f_newSailMenu);
    connect(f_newSailMenu, &QMenu::aboutToShow, this, [this] { TBXSubmenuItemNewSailPopup(); });
    f_commands.newSailSeparator = add_separator(files, "TBXSeparatorNewSail");
    // The open and save buttons run the local or the online command, as ConfigureOpenSaveCommands
    // sets them; in agent mode their drop-downs list both.
    add(files, {{&C::open, "Open...", "TBXSubmenuOpen", [this] {
                     if (f_openSaveOnline)
                         TBXItemOpenProjectOnlineClick();
                     else
                         TBXItemOpenProjectClick();
                 }}});
    f_openMenu = new QMenu(this);
    f_openMenu->setObjectName("TBXSubmenuOpenMenu");
    add(*f_openMenu,
        {
            {&C::openProject, "Open...", "TBXItemOpenProject", [this] { TBXItemOpenProjectClick(); }},
            {&C::openOnline, "Open online...", "TBXItemOpenOnline",
             [this] { TBXItemOpenProjectOnlineClick(); }},
        });
    f_commands.openSeparator = add_separator(files, "TBXSeparatorOpen");
    add(files, {{&C::openMobileProject, "Open mobile project", "TBXItemOpenMobileProject",
                 [this] { TBXItemOpenMobileProjectClick(); }, 0, "Open Morvel-Mobile project"}});
    QMenu* save = nullptr;
    f_commands.save = add_menu_button(files, "Save...", "TBXSubmenuSave", save);
    f_saveButton = menu_button(files, f_commands.save);
    add(*save, {
                   {&C::saveProject, "Save...", "TBXItemSave", [this] { TBXItemSaveClick(); }},
                   {&C::publish, "Publish...", "TBXItemPublish", [this] { TBXItemSaveOnlineClick(); }},
                   {&C::exportWebPresentation, "Export web presentation", "TBXItemExportWebPresentation",
                    [this] { TBXItemSaveWebPresentationClick(); }},
               });
    // The save button's own command, not on any bar.
    f_commands.saveDefault = new QAction("Save...", this);
    f_commands.saveDefault->setObjectName("TBXSubmenuSaveDefault");
    connect(f_commands.saveDefault, &QAction::triggered, this, [this] {
        if (f_openSaveOnline)
            TBXItemSaveOnlineClick();
        else
            TBXItemSaveClick();
    });
    f_commands.saveForRavnSeparator = add_separator(files, "TBXSeparatorSaveForRavn", kHidden);
    add(files, {{&C::saveForRavn, "Save for Ravn", "TBXItemSaveForRavn", [this] { TBXItemRavnExportClick(); },
                 kHidden}});

    // Sails.
    f_commands.projects = add_menu_button(sails, "Projects", "TBXSubmenuProjects", f_projectsMenu);
    f_projectsButton = menu_button(sails, f_commands.projects);
    connect(f_projectsMenu, &QMenu::aboutToShow, this, [this] { BuildProjectsMenu(); });
    f_commands.sails = add_menu_button(sails, "Sails", "TBXSubmenuSails", f_sailsMenu);
    f_sailsButton = menu_button(sails, f_commands.sails);
    connect(f_sailsMenu, &QMenu::aboutToShow, this, [this] { BuildSailsMenu(); });
    add(sails, {{&C::editCurrentSail, "Edit...", "TBXItemEditCurrentSail",
                 [this] { TBXItemEditCurrentSailClick(); }}});
    f_commands.appPictures =
        add_menu_button(sails, "Mobile pictures", "TBXSubmenuItemAppPictures", f_appPicturesMenu);
    connect(f_appPicturesMenu, &QMenu::aboutToShow, this, [this] { TBXSubmenuItemAppPicturesPopup(); });
    f_commentLabel = new QLabel(&sails);
    f_commentLabel->setObjectName("LabelComment");
    f_commentLabel->setContentsMargins(6, 0, 6, 0);
    f_commentLabel->setMaximumWidth(240);
    sails.addWidget(f_commentLabel)->setObjectName("TBXLabelComment");

    // Miscellaneous, by their pictures. "Materials" is enabled by the project that offers it, and
    // the project's commands are hidden until a project shows them.
    misc.setToolButtonStyle(Qt::ToolButtonIconOnly);
    add(misc, {
                  {&C::materials, "Materials", "TBXItemMaterials", [this] { TBXItemMaterialsClick(); },
                   kDisabled | kCheckable, nullptr, CommandIcon::Materials},
                  {&C::spreadsheetExport, "Export to spreadsheet", "TBXItemSpreadsheetExport",
                   [this] { TBXItemExcelExportClick(); }, 0, nullptr, CommandIcon::Spreadsheet},
                  {&C::shadows, "Shadows", "TBXItemShadows", [this] { TBXItemShadowsClick(); }, kHidden,
                   nullptr, CommandIcon::Shadows},
                  {&C::copyToClipboard, "Copy to clipboard", "TBXItemCopyToClipboard",
                   [this] { TBXItemCopyToClipboardClick(); }, 0,
                   "Save a screenshot of the 3D view to the clipboard", CommandIcon::Clipboard},
                  {&C::measure3D, "Mesure 3D", "TBXItemMesure3D", [this] { TBXItemMesure3DClick(); },
                   kCheckable, "Measure 3D distances between rig points", CommandIcon::Measure3D},
                  {&C::measure2D, "Mesure 2D", "TBXItemMesure2D", [this] { TBXItemMesure2DClick(); },
                   kCheckable, "Measure 2D distances", CommandIcon::Measure2D},
                  {&C::rigStructure, "Project/rig structure", "TBXItemRigStructure",
                   [this] { TBXItemRigStructureClick(); }, kCheckable | kHidden, nullptr,
                   CommandIcon::RigStructure},
                  {&C::sailChart, "Sail chart", "TBXItemSailChart", [this] { TBXItemSailChartClick(); },
                   kHidden, nullptr, CommandIcon::SailChart},
                  {&C::associatedPicture, "Associated picture", "TBXItemShowAssociatedPicture",
                   [this] { TBXItemShowAssociatedPictureClick(); }, kHidden, nullptr, CommandIcon::Picture},
                  {&C::associatedText, "Associated text", "TBXItemShowAssociatedText",
                   [this] { TBXItemShowAssociatedTextClick(); }, kHidden, nullptr, CommandIcon::Text},
              });
    connect(f_materialsPanel->GetLoadLink(), &QLabel::linkActivated, this,
            [this] { TBXLinkLoadMaterialSelectionClick(); });
    connect(f_materialsPanel->GetSaveLink(), &QLabel::linkActivated, this,
            [this] { TBXLinkSaveMaterialSelectionClick(); });
    connect(f_materialsPanel->GetSaveCommand(), &QAction::triggered, this,
            [this] { TBXLinkSaveMaterialSelectionClick(); });
    connect(f_materialsPanel->GetEmailCommand(), &QAction::triggered, this,
            [this] { TBXItemEmailMaterialClick(); });

    // Help.
    add(help, {{&C::newVersion, "New version available...", "TBXItemNewVersion",
                [this] { TBXItemUpdateClick(); }, kHidden}});
    f_commands.viewSettings =
        add_menu_button(help, "3D view settings", "TBXSubmenuViewSettings", f_viewSettingsMenu);
    f_viewSettingsButton = menu_button(help, f_commands.viewSettings);
    f_commands.tools = add_menu_button(help, "Tools", "TBXSubmenuTools", f_toolsMenu);
    add(*f_toolsMenu, {
                          {&C::setup, "Setup", "TBXItemSetup", [this] { TBXItemSetupClick(); }},
                          {&C::projectDetails, "Project details", "TBXItemProjectDetails",
                           [this] { ShowProjectDetails(); }},
                          {&C::printOut, "Print out", "TBXItemPrintOut", {}, kDisabled | kHidden},
                          {&C::sleepMode, "Sleep mode/screen saver", "TBXItemSleepMode",
                           [this] { ToggleSleepMode(); }, kCheckable},
                          {&C::tabletMode, "Tablet mode", "TBXItemTabletMode",
                           [this] {
                               if (f_view != nullptr)
                                   f_view->SetPanRotateBarVisible(!f_view->IsPanRotateBarVisible());
                           },
                           kCheckable},
                          {&C::debug, "debug", "TBXItemDebug", [this] { ShowProjectBackground(); }, kHidden},
                          {&C::resetSettings, "Reset software settings", "TBXItemResetSettings",
                           [this] { ResetSoftwareSettings(); }},
                      });
    connect(f_toolsMenu, &QMenu::aboutToShow, this, [this] {
        f_commands.sleepMode->setChecked(f_smThread.IsRunning());
        f_commands.tabletMode->setChecked(f_view != nullptr && f_view->IsPanRotateBarVisible());
    });
    QMenu* helpMenu = nullptr;
    f_commands.help = add_menu_button(help, "Help", "TBXSubmenuHelp", helpMenu);
    add(*helpMenu, {
                       {&C::about, "About...", "TBXItemAbout", [this] { TBXItemAboutClick(); }},
                       {&C::news, "News...", "TBXItemNews", [this] { ShowOnlinePage(true); }},
                       {&C::update, "Update...", "TBXItemUpdate", [this] { TBXItemUpdateClick(); }},
                   });
    QMenu* advanced = helpMenu->addMenu("Advanced");
    advanced->setObjectName("TBXSubmenuAdvanced");
    f_commands.advanced = advanced->menuAction();
    f_commands.advanced->setObjectName("TBXSubmenuAdvanced");
    add(*advanced, {
                       {&C::runVNC, "Run VNC", "TBXItemRunVNC", [this] { TBXItemRunVNCClick(false); }},
                       {&C::runVNCSecondary, "Run VNC (Secondary)", "TBXItemRunVNCSecondary",
                        [this] { TBXItemRunVNCClick(true); }},
                       {&C::closeVNC, "Close VNC", "TBXItemCloseVNC", [] { CloseVNC(); }},
                       {&C::showAdjustmentProgress,
                        "Show adjustment progress",
                        "TBXItemShowAdjustmentProgress",
                        {},
                        kDisabled},
                   });

    // The logo at the bar's right edge: the last toolbar of the row takes the rest of it.
    auto* spacer = new QWidget(&help);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    help.addWidget(spacer)->setObjectName("TBXSpacerLogo");
    f_logo = new QLabel(&help);
    f_logo->setObjectName("ImageLogo");
    f_logo->setFixedSize(20, 20);
    f_logo->setPixmap(logo_picture());
    help.addWidget(f_logo)->setObjectName("TBXItemLogo");
    auto* margin = new QWidget(&help);
    margin->setFixedWidth(10);
    help.addWidget(margin);

    // Hints stay up as long everywhere on the toolbars.
    for (QToolBar* bar : f_toolbars)
        for (QWidget* control : bar->findChildren<QWidget*>())
            control->setToolTipDuration(kHintMilliseconds);
}

void TFormTarvanoProjectViewer::PlaceWindow() {
    const t_configWindow& record = window_record();
    if (record.width < 0) {
        move(0, 0);
    } else {
        resize(record.width, record.height);
        move(record.left, record.top);
    }
    f_normalPlacement = QRect(pos(), size());
}

void TFormTarvanoProjectViewer::ReadTextFiles() {
    if (const auto text = read_viewer_settings_text(f_options.programFolder)) {
        if (text->updateSetupAddress)
            f_updateSetupAddress = *text->updateSetupAddress;
        if (text->onlinePageName)
            f_onlinePageName = *text->onlinePageName;
        int32_t& genoaTackRef = tarvano_software().GetSettings().f_config.MorvelDefaultValues.GenoaTackRef;
        if (text->genoaTackRef && genoaTackRef < 0)
            genoaTackRef = *text->genoaTackRef;
        if (text->libraryFolderSuffix)
            f_libraryFolderSuffix = *text->libraryFolderSuffix;
        if (text->versionDate)
            f_latestVersionDate = *text->versionDate;
        f_forAsianCountries = text->forAsianCountries;
    }
    read_hints_file(f_options.programFolder, f_hintKeys, f_hintTexts);
}

void TFormTarvanoProjectViewer::InstallHooks() {
    t_TarvanoSoftware& application = tarvano_software();
    // Picking gives panels their materials in materials mode. What a hook raises is shown here: it
    // must not leave through the view's event handling.
    application.OnElementPicked = [this](const std::string& p_ident, const std::string&,
                                         const std::string& p_anchor, bool p_redraw, int32_t p_y, int32_t p_x,
                                         t_element3D& p_element) {
        try {
            OnElementPicked(p_ident, p_redraw);
            if (!f_materialsMode)
                SayWhatWasPicked(p_element, p_anchor, QPoint(p_x, p_y));
        } catch (const std::exception& e) {
            ShowMessage(e.what());
        }
    };
    application.OnElementsPicked = [this](const TStringList& p_idents, const TStringList&, bool p_redraw,
                                          int32_t, int32_t, t_liste_elements_3d&) {
        try {
            OnElementsPicked(p_idents, p_redraw);
        } catch (const std::exception& e) {
            ShowMessage(e.what());
        }
    };
    application.OnWindowMessage = [this](TMessage& p_message) { WMDropFiles(p_message); };
    application.OnSettingsChanged = [this] { SettingsChanged(); };
    application.OnGetGaugeParameters = [this] { return &f_gaugeParameters; };
    application.OnGetCurrentSail = [this] { return f_currentSail; };
    application.OnGetCurrentBoat = [this] { return GetCurrentBoat(); };
    application.OnIsElementSelectable = [this](const std::string& p_ident) {
        return IsElementSelectable(p_ident);
    };
    application.OnRedrawRequest = [this](int32_t) { RefreshViews(); };
}

void TFormTarvanoProjectViewer::RemoveHooks() {
    t_TarvanoSoftware& application = tarvano_software();
    application.OnElementPicked = nullptr;
    application.OnElementsPicked = nullptr;
    application.OnWindowMessage = nullptr;
    application.OnSettingsChanged = nullptr;
    application.OnGetGaugeParameters = nullptr;
    application.OnGetCurrentSail = nullptr;
    application.OnGetCurrentBoat = nullptr;
    application.OnIsElementSelectable = nullptr;
    application.OnRedrawRequest = nullptr;
}

t_bateau* TFormTarvanoProjectViewer::GetCurrentBoat() const {
    return f_project ? f_project->GetBoat0() : nullptr;
}

void TFormTarvanoProjectViewer::RegisterFileAssociation(const std::string& p_extension, int p_iconIndex) {
    try {
        const std::string executable = f_options.executable.empty()
                                           ? QCoreApplication::applicationFilePath().toStdString()
                                           : f_options.executable;
        const FileAssociationResult result = register_file_association(
            p_extension, p_iconIndex, data_home_folder(), executable, f_options.runProgram);
        for (const std::string& program : result.failedPrograms)
            ShowMessage("The desktop could not take the association of the \"." + p_extension +
                        "\" files: " + program + " did not run.");
    } catch (const std::exception& e) {
        ShowMessage(e.what());
    }
}

void TFormTarvanoProjectViewer::PostCreate() {
    f_postCreated = true;
    if (f_view != nullptr) {
        f_view->DockInto(*f_viewHost);
        // A ratio the view's commands give it shapes this window around the view.
        f_view->SetAspectRatioHook([this](float p_widthOverHeight) { OnViewAspectRatio(p_widthOverHeight); });
        f_view->SetMeasureMouseHooks(
            [this](Qt::MouseButton p_button, const View3DWindow::MouseRay& p_ray) {
                Measure2DMouseUp(p_button, p_ray.origin, p_ray.direction);
            },
            [this](bool p_buttonHeld, const View3DWindow::MouseRay& p_ray) {
                Measure2DMouseMove(p_buttonHeld, p_ray.origin, p_ray.direction);
            });
        f_smThread.OnGoNextStep = [this] {
            if (f_view != nullptr)
                f_view->SleepModeStep();
        };
        if (QMenu* configurations = f_view->GetConfigurationsMenu()) {
            f_viewSettingsButton->setMenu(configurations);
            f_viewSettingsMenu = configurations;
        }
    }
    f_rigStructurePanel->raise();
    f_panelStructureResize->raise();
    f_boatNumberPanel->raise();
    f_messagePanel->raise();
    f_commands.showAdjustmentProgress->setVisible(false);
    f_commands.advanced->setVisible(false);
    f_commands.openMobileProject->setVisible(f_agentMode);
    f_commands.openMobileProject->setEnabled(f_agentMode);
    ConfigureOpenSaveCommands();
    ShowOnlinePage(false);
    f_timerFileLoading.start();
}

void TFormTarvanoProjectViewer::ShowOnlinePage(bool p_display) {
    TFormTarvanoViewerOnline* online = f_onlineWindow;
    if (online == nullptr)
        return;
    if (!f_internetConnected || !f_internetConnected()) {
        // Only the page the user asked for is missed aloud; the start's version check stays quiet.
        if (p_display)
            ShowMessage(
                online_page_unreachable(f_onlinePageName, "this computer reports no internet connection"));
        return;
    }
    online->Afficher(p_display, windowTitle().toStdString(), f_onlinePageName, f_forAsianCountries);
}

void TFormTarvanoProjectViewer::TBXItemUpdateClick() {
    // No updater is fetched, copied or started: the update itself comes through the system's
    // packages, and the page tells what is new.
    ShowOnlinePage(true);
}

void TFormTarvanoProjectViewer::TBXItemRunVNCClick(bool p_secondary) {
    const std::string& host = support_host();
    if (host.empty()) {
        ShowMessage("No remote-help host is configured.");
        return;
    }
    RunVNCAndConnect(host, p_secondary ? "5501" : "", "TarvanoViewer/", f_vncServerStarted);
}

void TFormTarvanoProjectViewer::TBXItemShadowsClick() {
    if (f_view == nullptr || !f_project)
        return;
    // The window takes the place the project stores once for each project loaded; shown again, it
    // keeps the place the user applied.
    f_view->ShowSunPosition(f_project->f_obsLatitude, f_project->f_obsLongitude, f_project->f_obsUTCOffset,
                            f_project->f_obsDateTime, !f_sunPlaceHanded);
    f_sunPlaceHanded = true;
}

void TFormTarvanoProjectViewer::ShowNewVersionCommand() {
    f_commands.newVersion->setVisible(true);
}

void TFormTarvanoProjectViewer::ConfigureOpenSaveCommands() {
    f_openSaveOnline =
        f_agentMode && tarvano_software().GetSettings().f_config.MorvelConnection.DefaultModeIsOnline;
    QAction* open = f_commands.open;
    QToolButton* openButton = menu_button(*f_toolbars[0], open);
    open->setText(f_openSaveOnline ? "Open online..." : "Open...");
    open->setIconText(open->text());
    if (openButton != nullptr) {
        openButton->setMenu(f_agentMode ? f_openMenu : nullptr);
        openButton->setPopupMode(f_agentMode ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup);
    }
    f_commands.openOnline->setVisible(f_agentMode);
    f_commands.openSeparator->setVisible(open->isVisible());
    f_commands.saveDefault->setText(f_openSaveOnline ? "Publish..." : "Save...");
    f_saveButton->setDefaultAction(f_commands.saveDefault);
    f_saveButton->setPopupMode(QToolButton::MenuButtonPopup);
    f_saveButton->setText(f_commands.saveDefault->text());
}

void TFormTarvanoProjectViewer::showEvent(QShowEvent* p_event) {
    QMainWindow::showEvent(p_event);
    if (!p_event->spontaneous() && !f_bordersMeasured)
        FormShow();
}

void TFormTarvanoProjectViewer::FormShow() {
    MeasureBorderDeltas();
    if (!f_library.f_LogoFileName.empty())
        ShowLibraryLogo();
    if (f_library.f_BackgroundUserChoice) {
        const std::string& picture = tarvano_software().GetSettings().f_config.View3D.BackgroundPicture;
        std::error_code error;
        if (f_project && f_project->f_showBackground != 0 && !f_project->f_background.Empty())
            ShowProjectBackground();
        else if (f_view != nullptr && !picture.empty() && std::filesystem::is_regular_file(picture, error))
            f_view->LoadBackgroundPictureFile(picture);
        else
            ShowDefaultBackground();
    } else {
        ShowLibraryBackground();
    }
    PlaceOverlayPanels();
}

void TFormTarvanoProjectViewer::MeasureBorderDeltas() {
    if (f_view == nullptr || f_view->GetViewWidth() <= 0)
        return;
    // The margins that hold the view inside a maximised window are not the window's borders.
    f_borderWidth = width() - f_view->GetViewWidth() - f_viewMargins.left - f_viewMargins.right;
    f_borderHeight = height() - f_view->GetViewHeight() - f_viewMargins.top - f_viewMargins.bottom;
    f_bordersMeasured = true;
}

void TFormTarvanoProjectViewer::PlaceOverlayPanels() {
    // Never narrower than its texts need: a narrow window leaves its right end out of sight
    // rather than squeezing every column.
    f_measurePanel->setGeometry(0, 0,
                                std::max(f_contentPanel->width(), f_measurePanel->minimumSizeHint().width()),
                                f_measurePanel->height());
    f_measurePanel->PlaceInContent(f_contentPanel->height());
    if (f_viewsPanel != nullptr && f_viewsPanel->isVisible())
        PlaceViewsPanel();
    if (f_messagePanel->isVisible()) {
        f_messagePanel->adjustSize();
        f_messagePanel->move((f_contentPanel->width() - f_messagePanel->width()) / 2,
                             f_contentPanel->height() - f_messagePanel->height() - 2);
    }
}

void TFormTarvanoProjectViewer::TBXItemMesure3DClick() {
    const bool shown = f_commands.measure3D->isChecked();
    f_measurePanel->setVisible(shown);
    if (!shown)
        return;
    PlaceOverlayPanels();
    f_measurePanel->raise();
    f_measurePanel->UpdateMeasurePanel();
    if (f_commands.measure2D->isChecked()) {
        f_commands.measure2D->setChecked(false);
        TBXItemMesure2DClick();
    }
}

void TFormTarvanoProjectViewer::resizeEvent(QResizeEvent* p_event) {
    QMainWindow::resizeEvent(p_event);
    NormalPlacementMoved();
    PlaceOverlayPanels();
    if (!f_rigStructurePanel->isHidden())
        PlaceRigStructurePanel();
    for (QWidget* window :
         {static_cast<QWidget*>(f_associatedPanel), static_cast<QWidget*>(f_sailChartWindow)})
        if (window != nullptr && window->parentWidget() == this && window->isVisible())
            PlaceInfoPanel(*window);
    MainWindowProc();
}

void TFormTarvanoProjectViewer::moveEvent(QMoveEvent* p_event) {
    QMainWindow::moveEvent(p_event);
    NormalPlacementMoved();
}

void TFormTarvanoProjectViewer::changeEvent(QEvent* p_event) {
    QMainWindow::changeEvent(p_event);
    if (p_event->type() != QEvent::WindowStateChange)
        return;
    if (in_normal_state(*this))
        NormalPlacementMoved();
    else
        KeepUsersPlacement();
    LetterboxView();
}

void TFormTarvanoProjectViewer::NormalPlacementMoved() {
    if (!in_normal_state(*this))
        return;
    const QRect placement(pos(), size());
    if (f_heldPlacements.empty() || f_heldPlacements.back() != placement)
        f_heldPlacements.push_back(placement);
    f_timerNormalPlacement.start();
}

void TFormTarvanoProjectViewer::KeepUsersPlacement() {
    f_timerNormalPlacement.stop();
    const std::vector<QRect> held = std::exchange(f_heldPlacements, {});
    // The size that came just before the maximised state was the manager's, not the user's, and
    // so was a place it moved the window to on the way: the last of the others is the user's,
    // however soon the maximise came after it.
    const QSize managers = size();
    const QPoint managersPlace = pos();
    for (auto placement = held.rbegin(); placement != held.rend(); ++placement) {
        if (placement->size() == managers)
            continue;
        QPoint place = placement->topLeft();
        if (place == managersPlace) {
            place = f_normalPlacement.topLeft();
            for (auto before = placement; before != held.rend(); ++before)
                if (before->topLeft() != managersPlace) {
                    place = before->topLeft();
                    break;
                }
        }
        f_normalPlacement = QRect(place, placement->size());
        return;
    }
}

QRect TFormTarvanoProjectViewer::StoredPlacement() const {
    if (in_normal_state(*this))
        return QRect(pos(), size());
    return f_normalPlacement;
}

void TFormTarvanoProjectViewer::MainWindowProc() {
    LetterboxView();
    // A window manager sends sizes while the user drags and may undo a size asked in between:
    // the correction waits until they have settled.
    if (sizing_ratio_applies(f_aspectRatio))
        f_timerSizeSettled.start(kSizeSettledMs);
}

void TFormTarvanoProjectViewer::WindowExposed() {
    const QWindow* handle = windowHandle();
    if (handle == nullptr || !handle->isExposed() || (f_placementChecked && !f_fitPending))
        return;
    f_placementChecked = true;
    // Once the exposure has been handled: the manager's placement, which comes before it, has
    // been read by then.
    QMetaObject::invokeMethod(
        this, [this] { PlaceExposedWindow(); }, Qt::QueuedConnection);
}

void TFormTarvanoProjectViewer::PlaceExposedWindow() {
    const QWindow* handle = windowHandle();
    if (handle == nullptr || !handle->isExposed())
        return;
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        // The manager's size stays; the view is held at the ratio inside it.
        f_fitPending = false;
        return;
    }
    const QSize held = handle->geometry().size();
    const QSize wanted = f_fitPending ? FittedSize(held) : held;
    f_fitPending = false;
    ResizeWithinScreen(wanted);
}

void TFormTarvanoProjectViewer::KeepRatioOfSettledSize() {
    // A window kept busy (a large scene drawn) may find the time up with the manager's last sizes
    // still waiting to be read: a size asked from an older one would reach the manager after its
    // last and stay. They are read first, and a newer size waits its own time.
    process_command_events(QEventLoop::ExcludeUserInputEvents);
    if (f_timerSizeSettled.isActive())
        return;
    // A window the manager has not placed yet is left alone: its placement comes with its exposure.
    const QWindow* handle = windowHandle();
    if (handle == nullptr || !handle->isExposed())
        return;
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        // The manager's size is kept: the view is held at the ratio inside it, between the bars
        // the window has at that width.
        f_fitPending = false;
        MeasureBorderDeltas();
        LetterboxView();
        return;
    }
    // The size the window really has. Qt tells the widget only the last of the sizes read together,
    // and only when it differs from the last one it told: when the manager takes the size asked and
    // puts its own back at once, the widget keeps the size asked in a window of the manager's.
    const QSize held = handle->geometry().size();
    if (const std::optional<WindowExtent> wanted = f_ratioKeeper.SizeSettled(
            {held.width(), held.height()}, f_aspectRatio, f_borderWidth, f_borderHeight)) {
        const QSize asked(wanted->width, wanted->height);
        // A widget sure it has the size already would not pass it on.
        if (size() == asked)
            windowHandle()->resize(asked);
        else
            resize(asked);
        f_sizeChecksLeft = kSizeChecksAfterAsking;
    } else if (size() != held) {
        // The manager keeps a size of its own the widget never heard of: the widget lays out the
        // window it is in.
        resize(held);
    }
    if (f_sizeChecksLeft > 0) {
        --f_sizeChecksLeft;
        f_timerSizeSettled.start(kSizeSettledMs << (kSizeChecksAfterAsking - 1 - f_sizeChecksLeft));
    }
}

QSize TFormTarvanoProjectViewer::FittedSize(QSize p_size) const {
    const QSize available = available_size(*this);
    const WindowSize fitted =
        fit_window_to_aspect_ratio(p_size.width(), p_size.height(), f_aspectRatio, f_borderWidth,
                                   f_borderHeight, available.width(), available.height());
    return {fitted.width.value_or(p_size.width()), fitted.height.value_or(p_size.height())};
}

void TFormTarvanoProjectViewer::ResizeWithinScreen(QSize p_size) {
    const QWindow* handle = windowHandle();
    const QScreen* screen = screen_of(*this);
    if (!isVisible() || handle == nullptr || screen == nullptr) {
        resize(p_size);
        return;
    }
    const QRect inside = handle->geometry();
    const QMargins frame = handle->frameMargins();
    const QRect area = screen->availableGeometry();
    const WindowBounds placed = place_frame_within({inside.x(), inside.y(), p_size.width(), p_size.height()},
                                                   {frame.left(), frame.top(), frame.right(), frame.bottom()},
                                                   {area.x(), area.y(), area.width(), area.height()},
                                                   f_aspectRatio, f_borderWidth, f_borderHeight);
    const QRect wanted(placed.left, placed.top, placed.width, placed.height);
    if (wanted == inside)
        return;
    // A widget sure it has the geometry already would not pass it on.
    if (geometry() == wanted)
        windowHandle()->setGeometry(wanted);
    else
        setGeometry(wanted);
    f_sizeChecksLeft = kSizeChecksAfterAsking;
    f_timerSizeSettled.start(kSizeSettledMs);
}

void TFormTarvanoProjectViewer::FitWindowToAspectRatio(int p_width, int p_height) {
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        LetterboxView();
        return;
    }
    const QWindow* handle = windowHandle();
    if (handle != nullptr && !handle->isExposed()) {
        // Not placed by the manager yet: Qt would send the new size with the place it was given,
        // the frame's corner, as the inside's, and the manager would put the title bar above the
        // screen. The fit waits for the window's placement.
        f_fitPending = true;
        return;
    }
    const QSize fitted = FittedSize({p_width, p_height});
    if (fitted != QSize(p_width, p_height))
        ResizeWithinScreen(fitted);
}

void TFormTarvanoProjectViewer::LetterboxView() {
    // A manager may take a size asked of a maximised window as the end of the maximised state, and
    // the size the window had before would be lost: the window keeps the size the manager gave it.
    EdgeMargins margins;
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        margins = letterbox_margins({width(), height()}, f_aspectRatio, f_borderWidth, f_borderHeight);
    if (margins == f_viewMargins)
        return;
    f_viewMargins = margins;
    // Around the view's drawing alone: the bars above it stay where they are, across the window.
    if (f_view != nullptr)
        f_view->SetViewMargins(margins.left, margins.top, margins.right, margins.bottom);
}

void TFormTarvanoProjectViewer::OnViewAspectRatio(float p_ratio) {
    // The bars around the view may have changed since the window was first shown.
    MeasureBorderDeltas();
    f_aspectRatio = p_ratio != 0 ? 1.0f / p_ratio : -1.0f;
    FitWindowToAspectRatio(width(), height());
}

void TFormTarvanoProjectViewer::wheelEvent(QWheelEvent* p_event) {
    if (f_view != nullptr && !f_rigStructurePanel->TreeViewRig->hasFocus())
        f_view->Wheel(*p_event);
}

bool TFormTarvanoProjectViewer::eventFilter(QObject* p_watched, QEvent* p_event) {
    if (p_event->type() == QEvent::Expose && p_watched == windowHandle())
        WindowExposed();
    // The window sees every key of its controls first, and lets them have it.
    if (p_event->type() == QEvent::KeyPress) {
        auto* widget = qobject_cast<QWidget*>(p_watched);
        if (widget != nullptr && widget->window() == this) {
            const auto* key = static_cast<QKeyEvent*>(p_event);
            // A key a control leaves passes on to its parents: Enter acts once, where it landed.
            QWidget* target = focusWidget() != nullptr ? focusWidget() : this;
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && widget == target &&
                !f_rigStructurePanel->isHidden())
                TBXItemUpdateElemClick();
            else if (key->key() == Qt::Key_Escape)
                StopSleepMode();
            else if ((key->text() == "s" || key->text() == "S") && widget == target && !takes_text(*target))
                ToggleSleepMode();
        }
    }
    // The hint under the mouse: the nearest one of the control and the controls holding it.
    if (p_event->type() == QEvent::Enter && f_boatForm != nullptr && f_boatForm->isVisible())
        if (auto* widget = qobject_cast<QWidget*>(p_watched)) {
            QString hint;
            for (QWidget* control = widget; control != nullptr && hint.isEmpty();
                 control = control->isWindow() ? nullptr : control->parentWidget())
                hint = control->toolTip();
            ShowHintInBoatForm(hint);
        }
    return QMainWindow::eventFilter(p_watched, p_event);
}

void TFormTarvanoProjectViewer::ToggleSleepMode() {
    if (f_smThread.IsRunning())
        f_smThread.Arrete();
    else
        f_smThread.Demarre();
    // Picking under a turning camera would flicker the highlight: it is off while the view turns.
    if (f_view != nullptr)
        f_view->SetContinuousSelection(!f_smThread.IsRunning() &&
                                       tarvano_software().GetSettings().f_config.View3D.Selection3DActive);
}

void TFormTarvanoProjectViewer::StopSleepMode() {
    if (!f_smThread.IsRunning())
        return;
    f_smThread.Arrete();
    if (f_view != nullptr)
        f_view->SetContinuousSelection(tarvano_software().GetSettings().f_config.View3D.Selection3DActive);
}

void TFormTarvanoProjectViewer::TimerTabletTimer() {
    f_timerTablet.stop();
    if (TOSInfo::IsTablet() && f_view != nullptr)
        f_view->SetPanRotateBarVisible(true);
}

void TFormTarvanoProjectViewer::TimerWrongPassTimer() {
    f_loadingBlocked = false;
    f_timerWrongPass.stop();
    if (f_wrongPassWait != nullptr)
        f_wrongPassWait->quit();
}

void TFormTarvanoProjectViewer::SetWrongPasswordBaseInterval(int p_milliseconds) {
    f_wrongPassBase = p_milliseconds;
    f_timerWrongPass.setInterval(p_milliseconds);
}

void TFormTarvanoProjectViewer::WaitWhileLoadingBlocked() {
    if (!f_loadingBlocked)
        return;
    QEventLoop wait;
    f_wrongPassWait = &wait;
    wait.exec();
    f_wrongPassWait = nullptr;
}

void TFormTarvanoProjectViewer::closeEvent(QCloseEvent* p_event) {
    if (!FormCloseQuery()) {
        p_event->ignore();
        return;
    }
    // A loader waiting for the end of a wrong-password block stops waiting.
    if (f_wrongPassWait != nullptr)
        f_wrongPassWait->quit();
    QMainWindow::closeEvent(p_event);
}

bool TFormTarvanoProjectViewer::FormCloseQuery() {
    if (!f_modified)
        return true;
    const CloseDialogAnswer answer = f_closeQuestion(
        "File not saved", "The project is not saved. Do you want to close it without saving?");
    if (answer.answer == kCloseAnswerSave) {
        SaveProject();
        return !f_modified;
    }
    return answer.answer == kCloseAnswerWithoutSaving;
}

bool TFormTarvanoProjectViewer::SaveProject() {
    if (!f_project)
        return false;
    ConfigPathsGroup& paths = tarvano_software().GetSettings().f_config.Paths;
    const std::string& start = paths.LastSavedFile.empty() ? paths.LastOpenedFile : paths.LastSavedFile;
    std::string fileName =
        f_saveFileChooser("Save project...", file_dialog_folder(start, f_options.programFolder),
                          "Tarvano project (*.XVK) (*.xvk)");
    if (fileName.empty())
        return false;
    if (QString::fromStdString(std::filesystem::path(fileName).extension().string()).toLower() != ".xvk")
        fileName += ".xvk";
    try {
        constexpr t_chaine8 stamp{'0', '3', '0', '5', '2', '0', '2', '4', '\0'};
        f_project->SaveToFile(fileName, stamp, true, "03052024");
    } catch (const std::exception& e) {
        MessageDlg(std::string("Error saving the project: ") + e.what(), mtError, {mbOK});
        return false;
    }
    f_modified = false;
    paths.LastSavedFile = fileName;
    return true;
}

std::string TFormTarvanoProjectViewer::UserKeyText() {
    char text[24];
    std::snprintf(text, sizeof text, "%04llx",
                  static_cast<unsigned long long>(static_cast<uint64_t>(tarvano_software().GetUserKey())));
    return text;
}

std::string TFormTarvanoProjectViewer::ExchangeFolder() {
    // Beside the temporary folder, out of the user's documents.
    const std::filesystem::path folder =
        std::filesystem::path(program_cache_folder(tarvano_software().GetIsTarvanoViewer())) / "tmp";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, error);
    return folder.string() + "/";
}

void TFormTarvanoProjectViewer::TBXItemOpenProjectOnlineClick() {
    if (!CheckServerUrl())
        return;
    TFormPublisher publisher(this);
    if (!publisher.initDialog(UserKeyText(), "open",
                              tarvano_software().GetSettings().f_config.MorvelConnection.ServerURL,
                              ExchangeFolder()))
        return;
    const bool received = publisher.executeOpen();
    if (publisher.f_NomFichierCommande.empty())
        return;
    if (!received) {
        MessageDlg("Error opening file from server.", mtError, {mbOK});
        return;
    }
    TMemoryStream& content = publisher.f_StreamfichierCommande;
    const auto size = static_cast<size_t>(content.GetSize());
    if (size < 1000 &&
        std::string_view(reinterpret_cast<const char*>(content.Memory()), size)
                .find("failed to open stream: No such file or directory") != std::string_view::npos) {
        MessageDlg("Error. The file was not found on the server!", mtError, {mbOK});
        return;
    }
    // A name from the server is only a name: it never points into a folder, nor becomes the last
    // opened file.
    content.SetPosition(0);
    LoadProjectFile(std::filesystem::path(publisher.f_NomFichierCommande).filename().string(), &content,
                    false);
}

bool TFormTarvanoProjectViewer::CheckServerUrl() {
    const auto valid = [] {
        const QString address =
            QString::fromStdString(tarvano_software().GetSettings().f_config.MorvelConnection.ServerURL)
                .toLower();
        return address.startsWith("http://") || address.startsWith("https://");
    };
    if (!valid() &&
        MessageDlg("Your server URL is not defined in the setup or is not valid.\rDo you want define it "
                   "now?",
                   mtConfirmation, {mbYes, mbNo}) == mrYes &&
        f_setupWindow != nullptr) {
        TFormSetupTarvano* setup = f_setupWindow;
        setup->Initialise(tarvano_software().GetSettings().f_config);
        setup->ShowOnPage(kSetupPageConnection);
    }
    if (valid()) {
        // The address is the user's choice, but a plain one sends the key and the files unprotected.
        if (!f_plainServerNoticed &&
            QString::fromStdString(tarvano_software().GetSettings().f_config.MorvelConnection.ServerURL)
                .toLower()
                .startsWith("http://")) {
            f_plainServerNoticed = true;
            Notice("Your server address does not use https: your key and your files travel unprotected.");
        }
        return true;
    }
    MessageDlg("Error: your server URL is not valid.", mtError, {mbOK});
    return false;
}

void TFormTarvanoProjectViewer::TBXItemSetupClick() {
    TFormSetupTarvano* setup = f_setupWindow;
    if (setup == nullptr)
        return;
    setup->Initialise(tarvano_software().GetSettings().f_config);
    setup->exec();
}

void TFormTarvanoProjectViewer::SettingsChanged() {
    if (const TFormSetupTarvano* setup = f_setupWindow; setup != nullptr && setup->f_valide)
        tarvano_software().GetSettings().f_config = setup->f_config;
    ApplySettings();
}

void TFormTarvanoProjectViewer::ApplySettings() {
    if (f_postCreated)
        ConfigureOpenSaveCommands();
    if (f_project != nullptr)
        if (t_bateau* boat = f_project->GetBoat0())
            for (int32_t i = 0; i < boat->Getliste_voiles().GetCount(); ++i)
                if (t_VoileSk* sail = boat->Getliste_voiles().get_voileSk(i))
                    sail->SetTempFolder(tarvano_software().GetSettings().f_config.Paths.TempFolder);
    if (f_view != nullptr) {
        f_view->ApplyViewSettings();
        const ConfigView3DGroup& view = tarvano_software().GetSettings().f_config.View3D;
        if (f_project && f_project->f_showBackground != 0 && !f_project->f_background.Empty())
            ShowProjectBackground();
        else if (view.BackgroundPicture.empty()) {
            if (view.BackGroundShadingOff)
                f_view->ReloadBackgroundGradient();
            else
                f_view->RemoveBackgroundTexture();
        }
    }
    RefreshViews();
}

void TFormTarvanoProjectViewer::ResetSoftwareSettings() {
    if (MessageDlg("Reset all software settings?", mtConfirmation, {mbYes, mbNo}) != mrYes)
        return;
    tarvano_software().ResetSettings(kRegistryRoot);
    if (f_view != nullptr)
        f_view->ReloadViewConfigurations();
    // The defaults show at once, as settings the settings window applied do.
    ApplySettings();
}

void TFormTarvanoProjectViewer::dragEnterEvent(QDragEnterEvent* p_event) {
    if (p_event->mimeData()->hasUrls())
        p_event->acceptProposedAction();
}

void TFormTarvanoProjectViewer::dropEvent(QDropEvent* p_event) {
    std::vector<std::string> files;
    for (const QUrl& url : p_event->mimeData()->urls())
        if (url.isLocalFile())
            files.push_back(url.toLocalFile().toStdString());
    p_event->acceptProposedAction();
    DropFiles(files);
}

void TFormTarvanoProjectViewer::WMDropFiles(TMessage& p_message) {
    if (p_message.Msg != kMessageDropFiles || p_message.LParam == 0)
        return;
    DropFiles(*reinterpret_cast<const std::vector<std::string>*>(p_message.LParam));
}

} // namespace tv
