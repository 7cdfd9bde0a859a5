/*
 * Builds the program's settings dialog and carries values between a settings record and the
 * widgets that show them. The constructor makes the pages through the Build methods; Initialise
 * then copies a record into f_config and fills the widgets from it. Edits stay in the widgets
 * until Apply or Ok, which read them back into f_config, set f_valide, send the settings
 * notification and fill the widgets again. A setting therefore has its place in three spots that
 * must agree: the Build method that makes its widget, FillInterfaceFromConfig and
 * FillConfigFromInterface. The helpers at the top convert colours, numbers and units between the
 * forms of the record and those of Qt.
 */
#include "shell/setup_window.h"

#include "foundation/ui/dialogs.h"
#include "foundation/units.h"
#include "platform/folders.h"
#include "platform/notifier.h"
#include "settings/tarvano_software.h"
#include "shell/mouse_service.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tv {

namespace {

// The two texts of the mouse status label; FillInterfaceFromConfig picks one by the stored
// TdxInputDLLRegistered flag.
constexpr const char* kSetupMouseRegistered = "3DConnexion library already registered!";
constexpr const char* kSetupMouseNotRegistered = "3DConnexion library not registered!";

// The solvers in method order, as the model types name them.
constexpr const char* kSetupSolverNames[] = {"MT_ZIZURODU", "MT_NASTRAN", "MT_EF", "MT_IQ"};

// One entry of a unit list: the caption the user reads and the unit value that is stored. The
// combo boxes find entries by that value, not by position, so a table can be reordered without
// changing what stored settings mean.
struct SetupUnitItem {
    const char* caption;
    t_Unite unit;
};

// Serves both the small and the large length combo box, so an entry added here is offered in both.
constexpr SetupUnitItem kSetupLengthUnits[] = {
    {"mm", TU_MM},
    {"cm", TU_CM},
    {"m", TU_M},
    {"inch (decimal)", TU_INCH},
    {"foot (decimal)", TU_FOOT},
    {"yard (decimal)", TU_YARD},
    {"inch (imperial)", TU_INCH_IMPERIAL},
    {"foot (imperial)", TU_FOOT_IMPERIAL},
};
// The degree sign lies outside ASCII, which is why setup_unit_combo converts its captions from
// UTF-8.
constexpr SetupUnitItem kSetupAngleUnits[] = {{"rd", TU_RADIAN}, {"\u00b0", TU_DEGRE}};
constexpr SetupUnitItem kSetupMassUnits[] = {
    {"gr", TU_MASS_GR}, {"kg", TU_MASS_KG}, {"oz", TU_MASS_OZ}, {"lbs", TU_MASS_LBS}};

// Unpacks a stored colour: red is in the lowest byte, green in the next, blue in the third, and
// the top byte is dropped. For example 0x00FF8000 gives red 0x00, green 0x80 and blue 0xFF. This
// is the reverse of the usual 0xRRGGBB order, so the number cannot be handed to QColor as it is.
QColor setup_colour_to_qt(int32_t p_colour) {
    // Shifted as unsigned, so that a negative stored colour does not drag its sign bit down
    // through the bytes.
    const auto value = static_cast<uint32_t>(p_colour);
    return QColor(static_cast<int>(value & 0xFFu), static_cast<int>((value >> 8) & 0xFFu),
                  static_cast<int>((value >> 16) & 0xFFu));
}

// The inverse of setup_colour_to_qt, with the top byte left at zero. Red 255, green 128 and blue 0
// become 255 + 128 * 256 = 33023. The alpha of the QColor is not kept.
int32_t setup_colour_from_qt(const QColor& p_colour) {
    return static_cast<int32_t>(static_cast<uint32_t>(p_colour.red()) |
                                (static_cast<uint32_t>(p_colour.green()) << 8) |
                                (static_cast<uint32_t>(p_colour.blue()) << 16));
}

// Together with setup_string, keeps the settings' strings in UTF-8 on their way into a field and
// back.
QString setup_text(const std::string& p_text) {
    return QString::fromStdString(p_text);
}

std::string setup_string(const QLineEdit& p_edit) {
    return p_edit.text().toStdString();
}

// The format must hold exactly one conversion, and one that takes a double, since the value is
// passed on as a variable argument.
QString setup_printf(const char* p_format, double p_value) {
    return QString::asprintf(p_format, p_value);
}

// The number of the text, or the fallback when it does not read as one.
float setup_number(const QLineEdit& p_edit, float p_fallback) {
    int32_t error = 0;
    const double value = text_to_float_checked(p_edit.text().trimmed().toStdString(), p_fallback, error);
    // The error flag decides, not the value: whatever came back with an error is dropped for the
    // fallback. The fallback is the caller's fixed number, not the setting's former value.
    return error == 0 ? static_cast<float>(value) : p_fallback;
}

// Makes a check box and puts it into the layout. The box starts without a parent and gets one from
// addWidget, which works because the callers pass a layout already set on a widget. The object
// name is what the box can be looked up by, so it should stay the same when the caption changes.
QCheckBox* setup_check(QLayout& p_layout, const char* p_caption, const char* p_name,
                       const char* p_hint = nullptr) {
    auto* box = new QCheckBox(QString::fromUtf8(p_caption));
    box->setObjectName(p_name);
    if (p_hint != nullptr)
        box->setToolTip(QString::fromUtf8(p_hint));
    p_layout.addWidget(box);
    return box;
}

// The range given here is also a limit on the setting: setValue moves a value outside it to the
// nearest bound, and that bound is what the next Apply stores.
QSlider* setup_slider(int p_min, int p_max, const char* p_name) {
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setObjectName(p_name);
    slider->setRange(p_min, p_max);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setMinimumWidth(120);
    return slider;
}

// Returned without a parent; the layout the caller adds it to hands it to the page's widget.
QLineEdit* setup_edit(const char* p_name) {
    auto* edit = new QLineEdit;
    edit->setObjectName(p_name);
    return edit;
}

// Fills a combo box from a unit table, whose length the compiler deduces from the array. The unit
// value travels as the item's data, and setup_show_unit and setup_read_unit depend on it being
// there.
template <size_t N> QComboBox* setup_unit_combo(const SetupUnitItem (&p_items)[N], const char* p_name) {
    auto* combo = new QComboBox;
    combo->setObjectName(p_name);
    for (const SetupUnitItem& item : p_items)
        combo->addItem(QString::fromUtf8(item.caption), static_cast<int>(item.unit));
    return combo;
}

// A unit outside the list shows no selection.
void setup_show_unit(QComboBox& p_combo, t_Unite p_unit) {
    // findData answers -1 for a unit that is not in the list, and setting index -1 clears the
    // selection. Paired with setup_read_unit, this carries such a unit through an Apply unchanged
    // instead of turning it into the first entry.
    p_combo.setCurrentIndex(p_combo.findData(static_cast<int>(p_unit)));
}

// Without a selection the stored unit stays.
void setup_read_unit(const QComboBox& p_combo, t_Unite& pv_unit) {
    if (p_combo.currentIndex() >= 0)
        pv_unit = static_cast<t_Unite>(p_combo.currentData().toInt());
}

// Number of decimals for a unit, held to 0 to 4. A stored 6 would be shown as 4, and 4 is then
// what the next Apply writes.
QSpinBox* setup_digits(const char* p_name) {
    auto* spin = new QSpinBox;
    spin->setObjectName(p_name);
    spin->setRange(0, 4);
    return spin;
}

} // namespace

// ---- the colour swatch ----------------------------------------------------------------------

SetupColourSwatch::SetupColourSwatch(QWidget* p_parent) : QFrame(p_parent) {
    setFrameShape(QFrame::Box);
    setFixedSize(40, 20);
    // Without this the frame does not paint its background from the palette, and the colour set in
    // SetColour would not be seen.
    setAutoFillBackground(true);
    setCursor(Qt::PointingHandCursor);
    // Gives f_colour and the palette a common start, black, until the settings are filled in.
    SetColour(0);
}

// Keeps the number as it was given beside the palette colour made from it. A swatch nobody clicks
// thus gives back its exact stored value, even the top byte that QColor has no place for.
void SetupColourSwatch::SetColour(int32_t p_colour) {
    f_colour = p_colour;
    QPalette colours = palette();
    colours.setColor(QPalette::Window, setup_colour_to_qt(p_colour));
    setPalette(colours);
}

// Behaves like a button: Qt sends the release to the widget that was pressed, even when the
// pointer has left it, so the position is checked and dragging out calls the click off. With the
// fixed size of 40 by 20, a release at (39, 19) counts and one at (40, 10) does not. OnMouseUp may
// be empty and is tested before the call.
void SetupColourSwatch::mouseReleaseEvent(QMouseEvent* p_event) {
    QFrame::mouseReleaseEvent(p_event);
    if (p_event->button() == Qt::LeftButton && rect().contains(p_event->position().toPoint()) && OnMouseUp)
        OnMouseUp();
}

// ---- creation -------------------------------------------------------------------------------

TFormSetupTarvano::TFormSetupTarvano(QWidget* p_parent) : QDialog(p_parent) {
    setObjectName("FormSetupTarvano");
    setWindowTitle("Setup");
    // The path ends in a slash in every case, so a file name can be appended directly. The test
    // for an empty path comes first because back() may not be called on an empty string.
    f_PathAppli = executable_folder();
    if (f_PathAppli.empty() || f_PathAppli.back() != '/')
        f_PathAppli += '/';
    // The dialog is reached through a function object, so the way a colour is chosen can be
    // replaced without touching ChooseColour. Cancelling QColorDialog yields an invalid colour,
    // which is turned into nullopt here so that callers see one plain sign for "no choice".
    f_colourChooser = [this](const QColor& p_initial) -> std::optional<QColor> {
        const QColor chosen = QColorDialog::getColor(p_initial, this);
        if (!chosen.isValid())
            return std::nullopt;
        return chosen;
    };
    // Replaceable in the same way; TBXLinkRegister3DConnexionLibraryClick takes an empty function
    // as a service that was not found.
    f_mouseServiceProbe = mouse_service_answers;

    auto* layout = new QVBoxLayout(this);
    // The tabs are a bare QTabBar beside a QStackedWidget, not a QTabWidget, because there are
    // more pages than tabs: five captions against seven pages.
    f_tabs = new QTabBar;
    f_tabs->setObjectName("PageControlSetup");
    f_tabs->setExpanding(false);
    for (const char* caption : {"Misc.", "3D View", "Units", "Email", "FSI (admin)"})
        f_tabs->addTab(caption);
    layout->addWidget(f_tabs);
    f_pages = new QStackedWidget;
    // The order of these calls gives the pages their indexes, and SetActivePage uses a SetupPage
    // value directly as such an index. The first five must also follow the order of the tab
    // captions. The personal and connection pages come last because they have no tab and are
    // reached through SetActivePage or ShowOnPage.
    f_pages->addWidget(BuildMiscPage());
    f_pages->addWidget(Build3DViewPage());
    f_pages->addWidget(BuildUnitsPage());
    f_pages->addWidget(BuildEmailPage());
    f_pages->addWidget(BuildFSIPage());
    f_pages->addWidget(BuildPersonalPage());
    f_pages->addWidget(BuildConnectionPage());
    // The stretch gives all spare height to the pages, so the tabs and the buttons keep theirs.
    layout->addWidget(f_pages, 1);
    // A click on a tab shows its page even while a page without a tab is active.
    connect(f_tabs, &QTabBar::tabBarClicked, this, [this](int p_index) {
        // Qt reports -1 for a click on the bar beside the tabs, which is no page.
        if (p_index >= 0)
            SetActivePage(static_cast<SetupPage>(p_index));
    });

    auto* toolbar = new QToolBar;
    toolbar->setObjectName("TBXToolbarSetup");
    // An empty widget that takes the spare width and so pushes the three commands to the right end
    // of the toolbar.
    auto* spacer = new QWidget;
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolbar->addWidget(spacer);
    f_commands.cancel = toolbar->addAction("Cancel", this, [this] { TBXItemCancelClick(); });
    f_commands.cancel->setObjectName("TBXItemCancel");
    f_commands.apply = toolbar->addAction("Apply", this, [this] { TBXItemApplyClick(); });
    f_commands.apply->setObjectName("TBXItemApply");
    f_commands.ok = toolbar->addAction("Ok", this, [this] { TBXItemOKClick(); });
    f_commands.ok->setObjectName("TBXItemOK");
    layout->addWidget(toolbar);

    // Run once the pages exist, since it needs the SMTP panel and its radio button. No mode is
    // checked yet, so the panel starts disabled.
    RadioButtonUseMAPIClick();
    SetActivePage(kSetupPage3DView);
}

// The widgets are children of this window in Qt's object tree and are deleted with it, so nothing
// is freed by hand.
TFormSetupTarvano::~TFormSetupTarvano() = default;

// Returns the page without a parent; the stacked widget takes it over when it is added, as with
// the other Build methods. The hidden boxes are still filled and read like the visible ones, which
// is how their values survive an Apply, so they must be created even though nobody sees them.
QWidget* TFormSetupTarvano::BuildMiscPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* advanced = new QGroupBox("Advanced settings:");
    auto* advancedLayout = new QVBoxLayout(advanced);
    f_activateExceptions = setup_check(*advancedLayout, "Activate exceptions", "CheckBoxActivateExceptions");
    f_disableLightOnDestroy =
        setup_check(*advancedLayout, "Disable ogl lights on exit", "CheckBoxDisableLightOnDestroy",
                    "You will probably need to uncheck this option if you are running Tarvano on a Mac using "
                    "\"Parallels desktop\"");
    f_showFontSizeWarning =
        setup_check(*advancedLayout, "Check Windows font size", "CheckBoxShowFontSizeWarning");
    f_saveErrorLog = setup_check(*advancedLayout, "Save errors in log file", "CheckBoxSaveErrorLog");
    f_reportMemoryLeaks =
        setup_check(*advancedLayout, "Report memory leaks on shut down (admin)", "CheckBoxReportMemoryLeaks");
    f_useOldStyleDialogs =
        setup_check(*advancedLayout, "Use old style dialogs", "CheckBoxUseOldStyleDialogs");
    f_addProjectFolder = setup_check(*advancedLayout, "Add project folder to quick access in dialog window",
                                     "CheckBoxAddProjectFolderToQuickAccess", "For new style dialogs");
    // Switches of the other platform's dialogs, font scaling, OpenGL driver and memory manager
    // mean nothing here: not offered, their values pass through as stored, for the settings files
    // and the other platform's program that read them.
    for (QCheckBox* elsewhere : {f_disableLightOnDestroy, f_showFontSizeWarning, f_reportMemoryLeaks,
                                 f_useOldStyleDialogs, f_addProjectFolder})
        elsewhere->hide();
    layout->addWidget(advanced);
    auto* wheel = new QGroupBox("Mouse wheel zoom:");
    auto* wheelLayout = new QVBoxLayout(wheel);
    f_invertMouseWheelZoom =
        setup_check(*wheelLayout, "Invert mouse wheel zoom", "CheckBoxInvertMouseWheelZoom");
    layout->addWidget(wheel);
    // The geographic service the sun position window asks for the time zone of a place.
    auto* timeZone = new QGroupBox("Time-zone service (sun position):");
    auto* timeZoneLayout = new QFormLayout(timeZone);
    f_timeZoneService = setup_edit("EditTimeZoneService");
    f_timeZoneServiceUser = setup_edit("EditTimeZoneServiceUser");
    timeZoneLayout->addRow("Host", f_timeZoneService);
    timeZoneLayout->addRow("Account name", f_timeZoneServiceUser);
    f_timeZoneServiceUseSSL = new QCheckBox("Secure connection (https)");
    f_timeZoneServiceUseSSL->setObjectName("CheckBoxTimeZoneServiceUseSSL");
    timeZoneLayout->addRow(f_timeZoneServiceUseSSL);
    layout->addWidget(timeZone);
    layout->addStretch(1);
    return page;
}

// Lays the page out as a grid: the reference plane, the sail rendering and the 3D mouse stand
// below one another on the left, and the large group of other options fills the right side. What
// it returns is a scroll area around that grid, not the grid's own widget; PagesSizeHint takes
// this into account.
QWidget* TFormSetupTarvano::Build3DViewPage() {
    auto* content = new QWidget;
    auto* grid = new QGridLayout(content);

    // Reference plane.
    auto* refPlan = new QGroupBox("Reference plan:");
    auto* refLayout = new QGridLayout(refPlan);
    // Left without text here, as is the grid size label below: both name the current length unit,
    // which is known only when FillInterfaceFromConfig runs.
    f_refPlanHeightLabel = new QLabel;
    f_refPlanHeightLabel->setObjectName("LabelReferencePlanHeight");
    f_refPlanHeight = setup_edit("EditReferencePlanHeight");
    refLayout->addWidget(f_refPlanHeightLabel, 0, 0);
    refLayout->addWidget(f_refPlanHeight, 0, 1);
    refLayout->addWidget(new QLabel("Color:"), 1, 0);
    f_refPlanColour = new SetupColourSwatch;
    f_refPlanColour->setObjectName("ShapeRefPlanColor");
    // Capturing this is sound because the swatch is a child of the window and does not outlive it.
    f_refPlanColour->OnMouseUp = [this] { ShapeRefPlanColorMouseUp(); };
    refLayout->addWidget(f_refPlanColour, 1, 1);
    f_refPlanShowGrid = new QCheckBox("Show grid");
    f_refPlanShowGrid->setObjectName("CheckBoxReferencePlanShowGrid");
    refLayout->addWidget(f_refPlanShowGrid, 2, 0, 1, 2);
    f_refPlanGridSizeLabel = new QLabel;
    f_refPlanGridSize = setup_edit("EditReferencePlanGridSize");
    refLayout->addWidget(f_refPlanGridSizeLabel, 3, 0);
    refLayout->addWidget(f_refPlanGridSize, 3, 1);
    f_refPlanShowSubGrid = new QCheckBox("Show sub-grid");
    f_refPlanShowSubGrid->setObjectName("CheckBoxReferencePlanShowSubGrid");
    refLayout->addWidget(f_refPlanShowSubGrid, 4, 0, 1, 2);
    f_refPlanShowHorizonCircles = new QCheckBox("Show horizon circles");
    f_refPlanShowHorizonCircles->setObjectName("CheckBoxReferencePlanShowHorizonCircles");
    refLayout->addWidget(f_refPlanShowHorizonCircles, 5, 0, 1, 2);
    refLayout->setRowStretch(6, 1);
    grid->addWidget(refPlan, 0, 0);

    // Sail rendering options.
    auto* rendering = new QGroupBox("Sail rendering options");
    auto* renderLayout = new QVBoxLayout(rendering);
    renderLayout->addWidget(new QLabel("Display:"));
    f_camberMaxPosOnProfiles = setup_check(*renderLayout, "Camber max position on profiles",
                                           "CheckBoxDisplayCamberMaxPosOnProfiles");
    f_camberMaxPosCurve =
        setup_check(*renderLayout, "Camber max position curve", "CheckBoxDisplayCamberMaxPosCurve");
    f_hideSailsOfHiddenGeometries =
        setup_check(*renderLayout, "Hide sails that are associated to hidden geometries",
                    "CheckBoxHideSailsAssociatedToHiddenGeometries");
    f_frontBackPosCurve =
        setup_check(*renderLayout, "Front/back position curve", "CheckBoxDisplayFrontBackPosCurve");
    f_intermediateProfiles =
        setup_check(*renderLayout, "Intermediate profiles", "CheckBoxDisplayProfilsInduits");
    renderLayout->addStretch(1);
    grid->addWidget(rendering, 1, 0);

    // The 3D mouse.
    auto* mouse = new QGroupBox("3DConnexion device");
    auto* mouseLayout = new QVBoxLayout(mouse);
    f_mouseStatus = new QLabel;
    f_mouseStatus->setObjectName("LabelTdxInputStatus");
    mouseLayout->addWidget(f_mouseStatus);
    // The link's target is just a word to make it clickable. QLabel does not open links by itself
    // unless told to; it emits linkActivated, and the handler ignores the target.
    f_mouseRegisterLink = new QLabel("<a href=\"register\">Register 3DConnexion library</a>");
    f_mouseRegisterLink->setObjectName("TBXLinkRegister3DConnexionLibrary");
    f_mouseRegisterLink->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    connect(f_mouseRegisterLink, &QLabel::linkActivated, this,
            [this](const QString&) { TBXLinkRegister3DConnexionLibraryClick(); });
    mouseLayout->addWidget(f_mouseRegisterLink);
    auto* modes = new QGroupBox("Navigation modes");
    auto* modesLayout = new QVBoxLayout(modes);
    // The two buttons exclude each other because they share the group box as parent, which is Qt's
    // default for radio buttons. Another radio button placed in this box would join the same
    // choice.
    f_mouseObjectControl = new QRadioButton("Object control");
    f_mouseObjectControl->setObjectName("RadioButtonObjectControl");
    f_mouseCameraControl = new QRadioButton("Camera control");
    f_mouseCameraControl->setObjectName("RadioButtonCameraControl");
    modesLayout->addWidget(f_mouseObjectControl);
    modesLayout->addWidget(f_mouseCameraControl);
    mouseLayout->addWidget(modes);
    f_useMouseDevice = setup_check(*mouseLayout, "Use 3D connexion device", "CheckBoxUse3DConnexionDevice");
    mouseLayout->addStretch(1);
    grid->addWidget(mouse, 2, 0);

    // Misc.
    auto* misc = new QGroupBox("Misc.:");
    auto* miscLayout = new QVBoxLayout(misc);
    auto* colours = new QHBoxLayout;
    colours->addWidget(new QLabel("Background color:"));
    f_bgColour = new SetupColourSwatch;
    f_bgColour->setObjectName("ShapeBgColor");
    f_bgColour->OnMouseUp = [this] { ShapeBgColorMouseUp(); };
    colours->addWidget(f_bgColour);
    colours->addSpacing(20);
    f_bgShadingOff = new QCheckBox("Shading off");
    f_bgShadingOff->setObjectName("CheckBoxBackGroundShadingOff");
    colours->addWidget(f_bgShadingOff);
    f_bgColourShadingOff = new SetupColourSwatch;
    f_bgColourShadingOff->setObjectName("ShapeBgColorShadingOff");
    f_bgColourShadingOff->OnMouseUp = [this] { ShapeBgColorShadingOffMouseUp(); };
    colours->addWidget(f_bgColourShadingOff);
    colours->addStretch(1);
    miscLayout->addLayout(colours);
    auto* lineWidth = new QHBoxLayout;
    lineWidth->addWidget(new QLabel("Line width (~1):"));
    f_lineWidth = setup_edit("EditLineWidth");
    f_lineWidth->setMaximumWidth(80);
    lineWidth->addWidget(f_lineWidth);
    lineWidth->addStretch(1);
    miscLayout->addLayout(lineWidth);
    f_autoScaleOnSail =
        setup_check(*miscLayout, "Auto scale on sail in design", "CheckBoxAutoScaleOnSailInDesign");
    f_shortcutUseTransp =
        setup_check(*miscLayout, "Use transparency on shortcut window", "CheckBoxShortcutUseTransp");
    auto* soft = new QHBoxLayout;
    f_softViewpoint = new QCheckBox("Animate viewpoint change");
    f_softViewpoint->setObjectName("CheckBoxSoftViewpointMovement");
    soft->addWidget(f_softViewpoint);
    soft->addWidget(new QLabel("Speed"));
    soft->addWidget(new QLabel("Min"));
    f_softViewpointSpeed = setup_slider(0, 10, "TrackBarSoftViewpointMovementSpeed");
    soft->addWidget(f_softViewpointSpeed);
    soft->addWidget(new QLabel("Max"));
    miscLayout->addLayout(soft);
    f_selection3DActive = setup_check(*miscLayout, "Active 3D selection", "CheckBoxSelection3DActive");
    f_hint3DActive =
        setup_check(*miscLayout, "Active 3D hint (if 3D selection active)", "CheckBoxHint3DActive");
    f_boatReference = setup_check(
        *miscLayout, "Use the boat reference (global XYZ reference) instead of Sail reference",
        "CheckBoxPredefinedViewMode",
        "Concerns the \"Side view, Luff view ....\" shortcuts\nIf checked, Tarvano uses the global X,Y,Z "
        "vectors to orientate the view.\nIf unchecked, Tarvano uses the sail orientation vectors to "
        "orientate the view");
    auto* sliders = new QFormLayout;
    // Works in the stored number itself, 0 to 10, with no scaling in either direction; the
    // viewpoint speed slider above does the same.
    f_sleepingModeSpeed = setup_slider(0, 10, "TrackBarSleepingModeSpeed");
    sliders->addRow("Sleeping mode rotation speed", f_sleepingModeSpeed);
    // The bounds 4 and 14 appear again in the clamp in FillInterfaceFromConfig; change them
    // together.
    f_pointSize = setup_slider(4, 14, "TrackBarPointSize");
    sliders->addRow("Point size", f_pointSize);
    miscLayout->addLayout(sliders);
    f_drawMrulesPointsTwice =
        setup_check(*miscLayout, "Draw measurement rules points twice", "CheckBoxDrawMrulesPointsTwice",
                    "Check this option if the measurement rules points are not visible (using Parallels "
                    "desktops on MAC)");
    auto* clip = new QHBoxLayout;
    clip->addWidget(new QLabel("Clip plan dist (Near / Far):"));
    f_nearClip = setup_edit("EditNearClipPlanDist");
    f_nearClip->setMaximumWidth(90);
    f_farClip = setup_edit("EditFarClipPlanDist");
    f_farClip->setMaximumWidth(90);
    clip->addWidget(f_nearClip);
    clip->addWidget(new QLabel("/"));
    clip->addWidget(f_farClip);
    // These defaults are also the fallbacks FillConfigFromInterface uses when a distance cannot be
    // read, so the text and the code must be changed together.
    clip->addWidget(new QLabel("(default: 0.02 / 500.0)"));
    clip->addStretch(1);
    miscLayout->addLayout(clip);
    f_hideMouseOnRotation =
        setup_check(*miscLayout, "Hide mouse on 3D view rotation", "CheckBoxHideMouseOn3DViewRotation");
    auto* rotation = new QFormLayout;
    // The slider counts eighths of the stored factor: 1 stands for 0.125, 8 for 1.0 and 19 for
    // 2.375. Whole steps are needed because QSlider holds integers.
    f_rotationSpeed = setup_slider(1, 19, "TrackBarFactRotation");
    rotation->addRow("3D view rotation speed", f_rotationSpeed);
    miscLayout->addLayout(rotation);
    f_autoScaleOnRig =
        setup_check(*miscLayout, "Dbl-Click in 3D-View auto scale on rig instead of active sail ",
                    "CheckBoxAutoScaleOnRig");
    f_selection3DOpenGL = setup_check(*miscLayout, "Use OpenGL for 3D selection", "CheckBoxSelection3DOpenGL",
                                      "If checked, Tarvano uses a depreciated OpenGL feature for object "
                                      "selection with the mouse in the 3D View");
    miscLayout->addStretch(1);
    // Starts in row 0 of column 1 and spans three rows, the height of the three groups on the
    // left.
    grid->addWidget(misc, 0, 1, 3, 1);
    grid->setColumnStretch(1, 1);

    auto* scroll = new QScrollArea;
    // Lets the content grow with the window; otherwise it would stay at its own preferred size
    // inside the scroll area.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    return scroll;
}

// Makes the widgets first and then lays them out from a table, one row per unit, followed by the
// explanations of the number formats in the same grid.
QWidget* TFormSetupTarvano::BuildUnitsPage() {
    auto* page = new QWidget;
    auto* layout = new QGridLayout(page);
    struct UnitRow {
        const char* caption;
        QComboBox* combo;
        QSpinBox* digits;
    };
    f_unitSmall = setup_unit_combo(kSetupLengthUnits, "ComboBoxUnitSmall");
    f_unitLarge = setup_unit_combo(kSetupLengthUnits, "ComboBoxUnitLarge");
    f_unitAngle = setup_unit_combo(kSetupAngleUnits, "ComboBoxUnitAngle");
    f_unitMassSmall = setup_unit_combo(kSetupMassUnits, "ComboBoxUnitMassSmall");
    f_unitMassLarge = setup_unit_combo(kSetupMassUnits, "ComboBoxUnitMassLarge");
    f_digitsSmall = setup_digits("SpinEditDigitsSmall");
    f_digitsLarge = setup_digits("SpinEditDigitsLarge");
    f_digitsAngle = setup_digits("SpinEditDigitsAngle");
    f_digitsMassSmall = setup_digits("SpinEditDigitsMassSmall");
    f_digitsMassLarge = setup_digits("SpinEditDigitsMassLarge");
    const UnitRow rows[] = {
        {"Length unit (small)", f_unitSmall, f_digitsSmall},
        {"Length unit (large)", f_unitLarge, f_digitsLarge},
        {"Angle unit", f_unitAngle, f_digitsAngle},
        {"Mass unit (small)", f_unitMassSmall, f_digitsMassSmall},
        {"Mass unit (large)", f_unitMassLarge, f_digitsMassLarge},
    };
    // Counts on through both loops: the units take rows 0 to 4, the explanations rows 5 to 8, and
    // the 9 left at the end is the empty row that receives the spare height.
    int row = 0;
    for (const UnitRow& unit : rows) {
        layout->addWidget(new QLabel(unit.caption), row, 0);
        layout->addWidget(unit.combo, row, 1);
        layout->addWidget(new QLabel("with"), row, 2);
        layout->addWidget(unit.digits, row, 3);
        layout->addWidget(new QLabel("digits"), row, 4);
        ++row;
    }
    // In the imperial forms the two digits after the point count sixteenths, not hundredths: 11.06
    // means 11 + 6/16 = 11.375 inches. Likewise 37 feet 11.375 inches is 37 * 12 + 11.375 =
    // 455.375 inches, which gives the 455.38 of the decimal form.
    const char* explanations[][2] = {
        {"Decimal foot:", "feet with decimals, for example 37.94 for 37.94 feet"},
        {"Imperial foot:",
         "feet, inches and sixteenths of an inch, for example 37'11.06\" for 37 feet 11 inches and 6/16 "
         "of an inch"},
        {"Decimal inch:", "inches with decimals, for example 455.38 for 455.38 inches"},
        {"Imperial inch:",
         "inches and sixteenths of an inch, for example 455.06\" for 455 inches and 6/16 of an inch"},
    };
    for (const auto& explanation : explanations) {
        auto* heading = new QLabel(explanation[0]);
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        layout->addWidget(heading, row, 0, Qt::AlignTop);
        auto* text = new QLabel(QString::fromUtf8(explanation[1]));
        text->setWordWrap(true);
        // Spans columns 1 to 5. Column 5 is empty in the unit rows and takes the spare width, so
        // the long texts have room without pulling the combo boxes wide.
        layout->addWidget(text, row, 1, 1, 5);
        ++row;
    }
    layout->setColumnStretch(5, 1);
    layout->setRowStretch(row, 1);
    return page;
}

QWidget* TFormSetupTarvano::BuildEmailPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    f_useMapi = new QRadioButton("Use your default email software");
    f_useMapi->setObjectName("RadioButtonUseMAPI");
    f_useSmtp =
        new QRadioButton("Use internal emailing feature (in that case, please enter your SMTP settings)");
    f_useSmtp->setObjectName("RadioButtonUseSMTP");
    // An explicit group, though two radio buttons on one page would exclude each other anyway:
    // FillInterfaceFromConfig needs it to lift the exclusion for a moment.
    f_emailModes = new QButtonGroup(this);
    f_emailModes->addButton(f_useMapi, 0);
    f_emailModes->addButton(f_useSmtp, 1);
    // clicked comes from the user's action and not from setChecked, so code that sets these
    // buttons must call RadioButtonUseMAPIClick itself.
    connect(f_useMapi, &QRadioButton::clicked, this, [this] { RadioButtonUseMAPIClick(); });
    connect(f_useSmtp, &QRadioButton::clicked, this, [this] { RadioButtonUseMAPIClick(); });
    layout->addWidget(f_useMapi);
    layout->addWidget(f_useSmtp);
    // The SMTP fields share one parent so that they can be enabled and disabled together.
    f_smtpPanel = new QWidget;
    f_smtpPanel->setObjectName("PanelSMTP");
    auto* form = new QFormLayout(f_smtpPanel);
    f_smtpHost = setup_edit("EditSMTPHost");
    f_smtpPort = setup_edit("EditSMTPPort");
    // Stands only until the first fill, which replaces it with the stored port, even an empty one.
    f_smtpPort->setText("25");
    f_smtpUsername = setup_edit("EditSMTPUsername");
    f_smtpPassword = setup_edit("EditSMTPPassword");
    // Changes the display only: text() still returns what was typed, and that is what
    // FillConfigFromInterface stores.
    f_smtpPassword->setEchoMode(QLineEdit::Password);
    f_senderEmail = setup_edit("EditSenderEmail");
    f_senderName = setup_edit("EditSenderName");
    form->addRow("SMTP Host", f_smtpHost);
    form->addRow("SMTP Port", f_smtpPort);
    form->addRow("SMTP Username", f_smtpUsername);
    form->addRow("SMTP Password", f_smtpPassword);
    form->addRow("Sender's email", f_senderEmail);
    form->addRow("Sender's name", f_senderName);
    layout->addWidget(f_smtpPanel);
    layout->addStretch(1);
    return page;
}

QWidget* TFormSetupTarvano::BuildFSIPage() {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    f_fsiMethod = new QComboBox;
    f_fsiMethod->setObjectName("ComboBoxFSIM");
    // The position in the list is the method number that is stored, so kSetupSolverNames must keep
    // its order and new solvers belong at its end.
    for (const char* name : kSetupSolverNames)
        f_fsiMethod->addItem(name);
    // activated is emitted for a choice by the user and not for setCurrentIndex, so
    // FillInterfaceFromConfig calls the handler itself after selecting the method.
    connect(f_fsiMethod, &QComboBox::activated, this, [this](int) { ComboBoxFSIMChange(); });
    form->addRow("FSI Solver:", f_fsiMethod);
    f_fsiVersion = new QComboBox;
    f_fsiVersion->setObjectName("ComboBoxFSIVersion");
    // Editable so that a version beyond the listed 1 to 5 can be typed, and so that
    // ComboBoxFSIMChange can show one.
    f_fsiVersion->setEditable(true);
    for (const char* version : {"1", "2", "3", "4", "5"})
        f_fsiVersion->addItem(version);
    form->addRow("Version:", f_fsiVersion);
    return page;
}

// A titled group box serves as the page here and on the connection page: neither has a tab whose
// caption could name it.
QWidget* TFormSetupTarvano::BuildPersonalPage() {
    auto* page = new QGroupBox("Personal information");
    auto* form = new QFormLayout(page);
    f_agentName = setup_edit("EditAgentName");
    f_agentEmail = setup_edit("EditAgentEmail");
    f_sailLoftEmail = setup_edit("EditSailLoftEmail");
    f_company = setup_edit("EditCompany");
    form->addRow("User name", f_agentName);
    form->addRow("User email", f_agentEmail);
    form->addRow("Sail-loft email", f_sailLoftEmail);
    form->addRow("Company", f_company);
    return page;
}

QWidget* TFormSetupTarvano::BuildConnectionPage() {
    auto* page = new QGroupBox("Connection");
    auto* form = new QFormLayout(page);
    f_serverUrl = setup_edit("EditServerURL");
    form->addRow("Server URL", f_serverUrl);
    auto* scheme = new QLabel("https://");
    scheme->setObjectName("LabelServerURLHint");
    // Greyed out because it is only a reminder of how the address begins. It is not joined to the
    // field: the server URL is stored just as it was typed.
    scheme->setEnabled(false);
    form->addRow("", scheme);
    f_defaultModeIsOnline = new QCheckBox("Default mode is \"open online\" / \"publish\"");
    f_defaultModeIsOnline->setObjectName("CheckBoxDefaultModeIsOnline");
    form->addRow(f_defaultModeIsOnline);
    return page;
}

// ---- pages ----------------------------------------------------------------------------------

void TFormSetupTarvano::SetActivePage(SetupPage p_page) {
    // Shows a page with or without a tab. For the two pages without one (indexes 5 and 6, against
    // five tabs) the bar keeps its former tab marked. Setting the current tab does not emit
    // tabBarClicked, so this does not call itself again.
    f_pages->setCurrentIndex(p_page);
    if (p_page < f_tabs->count())
        f_tabs->setCurrentIndex(p_page);
}

SetupPage TFormSetupTarvano::GetActivePage() const {
    // Asks the stack and not the tab bar, which lags behind while a page without a tab is shown.
    return static_cast<SetupPage>(f_pages->currentIndex());
}

// Runs the dialog modally and returns QDialog::Accepted after Ok or QDialog::Rejected after
// Cancel. It does not fill the fields, so Initialise has to come first.
int TFormSetupTarvano::ShowOnPage(SetupPage p_page) {
    SetActivePage(p_page);
    return exec();
}

void TFormSetupTarvano::showEvent(QShowEvent* p_event) {
    // Cleared at each show, so that an Apply from an earlier showing does not count for this one.
    f_valide = false;
    // Over the window that opens it, wherever that is now; sized once, then as the user leaves it.
    if (const QWidget* owner = parentWidget(); owner != nullptr && owner->isVisible()) {
        // Without a visible owner the fitting is put off, since FitToPages needs the owner's
        // screen and frame; f_fitted then stays false for a later show.
        if (!f_fitted)
            FitToPages(*owner);
        f_fitted = true;
        // Comes after the fitting, because the centred position depends on the window's final
        // size.
        centre_on_window(*this, *owner);
    }
    QDialog::showEvent(p_event);
}

// The size in which any page can be shown whole, taken as the largest width and the largest height
// separately: pages of 400 by 300 and 250 by 500 give 400 by 500. The pages without a tab are
// counted too, so switching to one does not call for a larger window.
QSize TFormSetupTarvano::PagesSizeHint() const {
    QSize pages;
    for (int i = 0; i < f_pages->count(); ++i) {
        const QWidget* page = f_pages->widget(i);
        // A page that scrolls asks for its scroll area's small default: its content says what
        // it needs to show whole.
        const auto* scroll = qobject_cast<const QScrollArea*>(page);
        // Null for a page that is not a scroll area, and also for a scroll area without content;
        // both fall back to the page's own size hint.
        const QWidget* content = scroll != nullptr ? scroll->widget() : nullptr;
        // The frame is counted on both sides, hence the factor of 2.
        pages = pages.expandedTo(content != nullptr ? content->sizeHint() + QSize(2, 2) * scroll->frameWidth()
                                                    : page->sizeHint());
    }
    return pages;
}

// Sets the size for the first show, so that no page needs to scroll if the screen allows it.
void TFormSetupTarvano::FitToPages(const QWidget& p_owner) {
    // The pages sit in a column with the tabs and the buttons: the column is as wide as the
    // widest, and as high as all together.
    const QSize column = sizeHint();
    const QSize pages = PagesSizeHint();
    const QMargins margins = layout()->contentsMargins();
    // The column's own hint already holds the stack's hint, so only the difference is added to the
    // height. With a column of 300, a stack hint of 200 and pages that need 700, the height is 300
    // + (700 - 200) = 800. The max with 0 keeps the window from getting smaller than the column
    // asks for. The width needs the layout's margins because the pages lie inside them.
    QSize wanted(std::max(column.width(), pages.width() + margins.left() + margins.right()),
                 column.height() + std::max(0, pages.height() - f_pages->sizeHint().height()));
    // Within the screen, frame included (the owner's, as this window has none before its first
    // show); only a screen too small for it leaves a page to scroll.
    if (const QScreen* screen = p_owner.screen()) {
        // What the window manager adds around the owner. An owner of 1000 by 800 in a frame of
        // 1002 by 830 gives 2 by 30, so a free screen area of 1920 by 1040 leaves at most 1918 by
        // 1010 for the contents.
        const QSize frame = p_owner.frameGeometry().size() - p_owner.size();
        wanted = wanted.boundedTo(screen->availableGeometry().size() - frame);
    }
    resize(wanted);
}

// ---- filling --------------------------------------------------------------------------------

void TFormSetupTarvano::Initialise(const t_configRecord& p_config) {
    // The window works on its own copy. The caller's record is left as it is, and the result of
    // the dialog has to be taken from f_config.
    f_config = p_config;
    FillInterfaceFromConfig();
}

// Writes the whole of f_config into the widgets, replacing whatever the user had typed. It runs at
// Initialise and again at the end of every Apply, so it must leave the widgets right whatever they
// held before.
void TFormSetupTarvano::FillInterfaceFromConfig() {
    const t_configRecord& config = f_config;
    f_activateExceptions->setChecked(config.Misc.ActivateExceptions);
    f_disableLightOnDestroy->setChecked(config.Misc.DisableLightOnDestroy);
    f_showFontSizeWarning->setChecked(config.Misc.ShowFontSizeWarning);
    f_saveErrorLog->setChecked(config.Misc.SaveErrorLog);
    f_reportMemoryLeaks->setChecked(config.Admin.ReportMemoryLeaks);
    f_useOldStyleDialogs->setChecked(config.Misc.UseOldStyleDialogs);
    f_addProjectFolder->setChecked(config.Misc.AddProjectFolderToQuickAccess);
    f_invertMouseWheelZoom->setChecked(config.Misc.InvertMouseWheelZoom);
    f_timeZoneService->setText(setup_text(config.SunPosParams.TimeZoneService));
    f_timeZoneServiceUser->setText(setup_text(config.SunPosParams.TimeZoneServiceUser));
    f_timeZoneServiceUseSSL->setChecked(config.SunPosParams.TimeZoneServiceUseSSL);

    const ConfigView3DGroup& view = config.View3D;
    const t_Unite large = config.Units.Large;
    const QString symbol = setup_text(unit_symbol(large, TM_LONGUEUR, true, false));
    // The reference plane's lengths are stored in metres (TU_M) but shown in the large length
    // unit, so the labels carry that unit's symbol and are set anew on each fill.
    f_refPlanHeightLabel->setText("Height (" + symbol + "):");
    f_refPlanGridSizeLabel->setText("Grid size (" + symbol + "):");
    f_refPlanHeight->setText(setup_text(
        format_measure(TU_M, large, TM_LONGUEUR, view.ReferencePlanHeight, config.Units.DigitsLarge, false)));
    f_refPlanGridSize->setText(setup_text(format_measure(TU_M, large, TM_LONGUEUR, view.ReferencePlanGridSize,
                                                         config.Units.DigitsLarge, false)));
    f_refPlanColour->SetColour(view.ReferencePlanColor);
    f_refPlanShowGrid->setChecked(view.ReferencePlanShowGrid);
    f_refPlanShowSubGrid->setChecked(view.ReferencePlanShowSubGrid);
    f_refPlanShowHorizonCircles->setChecked(view.ReferencePlanShowHorizonCircles);

    f_bgColour->SetColour(view.BackGroundColor);
    f_bgShadingOff->setChecked(view.BackGroundShadingOff);
    f_bgColourShadingOff->SetColour(view.BackGroundColorShadingOff);
    // This text is also what Apply reads back, so its rounding reaches the setting: 0.756 is
    // shown, and then stored, as 0.76.
    f_lineWidth->setText(setup_printf("%3.2f", view.LineWidth));
    f_autoScaleOnSail->setChecked(view.AutoScaleOnSailInDesign);
    f_shortcutUseTransp->setChecked(view.ShortcutUseTransp);
    f_softViewpoint->setChecked(view.SoftViewpointMovement);
    // The sliders bring a value outside their range to the nearest bound.
    f_softViewpointSpeed->setValue(view.SoftViewpointMovementSpeed);
    f_selection3DActive->setChecked(view.Selection3DActive);
    f_hint3DActive->setChecked(view.Hint3DActive);
    // The box means mode 0. Any other mode shows as unchecked, and Apply writes an unchecked box
    // as 1.
    f_boatReference->setChecked(view.PredefinedViewMode == 0);
    f_sleepingModeSpeed->setValue(view.SleepingModeSpeed);
    // Clamped before rounding, so that even a huge stored value stays within what lround and int
    // can hold. A size of 7.4 is shown as 7, a size of 20 as 14.
    f_pointSize->setValue(static_cast<int>(std::lround(std::clamp(view.PointSize, 4.0f, 14.0f))));
    f_drawMrulesPointsTwice->setChecked(view.DrawMrulesPointsTwice);
    f_nearClip->setText(setup_printf("%0.5f", view.NearClipPlanDist));
    f_farClip->setText(setup_printf("%0.5f", view.FarClipPlanDist));
    f_hideMouseOnRotation->setChecked(view.HideMouseOn3DViewRotation);
    // The inverse of the division by 8 in FillConfigFromInterface. A factor of 1.0 puts the slider
    // at 8; 0.3 gives 2.4, rounds to 2, and comes back from an Apply as 0.25.
    f_rotationSpeed->setValue(
        static_cast<int>(std::lround(std::clamp(view.FactRotation * 8.0f, 1.0f, 19.0f))));
    f_autoScaleOnRig->setChecked(view.AutoScaleOnRig);
    f_selection3DOpenGL->setChecked(view.Selection3DOpenGL);

    f_camberMaxPosOnProfiles->setChecked(view.DisplayCamberMaxPosOnProfiles);
    f_camberMaxPosCurve->setChecked(view.DisplayCamberMaxPosCurve);
    f_hideSailsOfHiddenGeometries->setChecked(view.HideSailsAssociatedToHiddenGeometries);
    f_frontBackPosCurve->setChecked(view.DisplayFrontBackPosCurve);
    f_intermediateProfiles->setChecked(view.DisplayProfilsInduits);

    f_mouseStatus->setText(view.TdxInputDLLRegistered ? kSetupMouseRegistered : kSetupMouseNotRegistered);
    // Offered only while the stored flag says the library is not registered. This also turns the
    // link on again after a click has disabled it.
    f_mouseRegisterLink->setEnabled(!view.TdxInputDLLRegistered);
    f_mouseObjectControl->setChecked(view.Device3DConnexionMode == 0);
    f_mouseCameraControl->setChecked(view.Device3DConnexionMode == 1);
    f_useMouseDevice->setChecked(view.Use3DConnexionDevice);

    const ConfigUnitsGroup& units = config.Units;
    setup_show_unit(*f_unitSmall, units.Small);
    setup_show_unit(*f_unitLarge, units.Large);
    setup_show_unit(*f_unitAngle, units.Angle);
    setup_show_unit(*f_unitMassSmall, units.MassSmall);
    setup_show_unit(*f_unitMassLarge, units.MassLarge);
    f_digitsSmall->setValue(units.DigitsSmall);
    f_digitsLarge->setValue(units.DigitsLarge);
    f_digitsAngle->setValue(units.DigitsAngle);
    f_digitsMassSmall->setValue(units.DigitsMassSmall);
    f_digitsMassLarge->setValue(units.DigitsMassLarge);

    const ConfigEmailSettingsGroup& email = config.EmailSettings;
    // Neither radio button is checked for a mode the window does not know.
    f_emailModes->setExclusive(false);
    // Qt refuses to uncheck the checked button of an exclusive group, so the exclusion is lifted
    // around these two calls. With a stored mode of 2 both end up unchecked, and
    // FillConfigFromInterface then leaves the 2 in place.
    f_useMapi->setChecked(email.EmailSendingMode == 0);
    f_useSmtp->setChecked(email.EmailSendingMode == 1);
    // Restored so that a click on one button clears the other again.
    f_emailModes->setExclusive(true);
    f_smtpHost->setText(setup_text(email.SMTPHost));
    f_smtpPort->setText(setup_text(email.SMTPPort));
    f_smtpUsername->setText(setup_text(email.SMTPUsername));
    f_smtpPassword->setText(setup_text(email.SMTPPassword));
    f_senderEmail->setText(setup_text(email.SenderEmail));
    f_senderName->setText(setup_text(email.SenderName));

    const int32_t method = GetFSIMethod(config);
    // A method number outside the list, negative or too large, selects nothing instead of a wrong
    // solver.
    f_fsiMethod->setCurrentIndex(method >= 0 && method < f_fsiMethod->count() ? method : -1);
    // With no method selected this returns at once, and the version field keeps the text it had.
    ComboBoxFSIMChange();

    f_agentName->setText(setup_text(config.PersonalInformation.AgentName));
    f_agentEmail->setText(setup_text(config.PersonalInformation.AgentEmail));
    f_sailLoftEmail->setText(setup_text(config.PersonalInformation.SailLoftEmail));
    f_company->setText(setup_text(config.PersonalInformation.Company));
    f_serverUrl->setText(setup_text(config.MorvelConnection.ServerURL));
    f_defaultModeIsOnline->setChecked(config.MorvelConnection.DefaultModeIsOnline);

    // Last, because it reads the radio button set above; setChecked has not called it.
    RadioButtonUseMAPIClick();
}

// Reads the widgets back into f_config, the mirror of FillInterfaceFromConfig. Fields without a
// selection leave their setting as it was, while number fields that cannot be read take a fixed
// default. Nothing is refused or reported to the user.
void TFormSetupTarvano::FillConfigFromInterface() {
    t_configRecord& config = f_config;
    config.Misc.ActivateExceptions = f_activateExceptions->isChecked();
    config.Misc.DisableLightOnDestroy = f_disableLightOnDestroy->isChecked();
    config.Misc.ShowFontSizeWarning = f_showFontSizeWarning->isChecked();
    config.Misc.SaveErrorLog = f_saveErrorLog->isChecked();
    config.Admin.ReportMemoryLeaks = f_reportMemoryLeaks->isChecked();
    config.Misc.UseOldStyleDialogs = f_useOldStyleDialogs->isChecked();
    config.Misc.AddProjectFolderToQuickAccess = f_addProjectFolder->isChecked();
    config.Misc.InvertMouseWheelZoom = f_invertMouseWheelZoom->isChecked();
    config.SunPosParams.TimeZoneService = setup_string(*f_timeZoneService);
    config.SunPosParams.TimeZoneServiceUser = setup_string(*f_timeZoneServiceUser);
    config.SunPosParams.TimeZoneServiceUseSSL = f_timeZoneServiceUseSSL->isChecked();

    ConfigView3DGroup& view = config.View3D;
    // The lengths are read in the unit they were shown in, before the units are read.
    const t_Unite large = config.Units.Large;
    // With centimetres as the shown unit, a height of 150 means 1.5 m even if the user has just
    // switched the large unit to metres. Read after the units, the same text would become 150 m.
    // The fill that follows in TBXItemApplyClick shows the length in the new unit.
    view.ReferencePlanHeight =
        parse_measure(f_refPlanHeight->text().toStdString(), TU_M, large, TM_LONGUEUR, 0.0f);
    view.ReferencePlanGridSize =
        parse_measure(f_refPlanGridSize->text().toStdString(), TU_M, large, TM_LONGUEUR, 0.0f);
    view.ReferencePlanColor = f_refPlanColour->GetColour();
    view.ReferencePlanShowGrid = f_refPlanShowGrid->isChecked();
    view.ReferencePlanShowSubGrid = f_refPlanShowSubGrid->isChecked();
    view.ReferencePlanShowHorizonCircles = f_refPlanShowHorizonCircles->isChecked();

    view.BackGroundColor = f_bgColour->GetColour();
    view.BackGroundShadingOff = f_bgShadingOff->isChecked();
    view.BackGroundColorShadingOff = f_bgColourShadingOff->GetColour();
    // Text that is not a number sets the width to 0.75, not to its former value; the clip
    // distances below work alike with 0.02 and 500.
    view.LineWidth = setup_number(*f_lineWidth, 0.75f);
    view.AutoScaleOnSailInDesign = f_autoScaleOnSail->isChecked();
    view.ShortcutUseTransp = f_shortcutUseTransp->isChecked();
    view.SoftViewpointMovement = f_softViewpoint->isChecked();
    view.SoftViewpointMovementSpeed = f_softViewpointSpeed->value();
    view.Selection3DActive = f_selection3DActive->isChecked();
    view.Hint3DActive = f_hint3DActive->isChecked();
    view.PredefinedViewMode = f_boatReference->isChecked() ? 0 : 1;
    view.SleepingModeSpeed = f_sleepingModeSpeed->value();
    view.PointSize = static_cast<float>(f_pointSize->value());
    view.DrawMrulesPointsTwice = f_drawMrulesPointsTwice->isChecked();
    view.NearClipPlanDist = setup_number(*f_nearClip, 0.02f);
    view.FarClipPlanDist = setup_number(*f_farClip, 500.0f);
    view.HideMouseOn3DViewRotation = f_hideMouseOnRotation->isChecked();
    view.FactRotation = static_cast<float>(f_rotationSpeed->value()) / 8.0f;
    view.AutoScaleOnRig = f_autoScaleOnRig->isChecked();
    view.Selection3DOpenGL = f_selection3DOpenGL->isChecked();

    view.DisplayCamberMaxPosOnProfiles = f_camberMaxPosOnProfiles->isChecked();
    view.DisplayCamberMaxPosCurve = f_camberMaxPosCurve->isChecked();
    view.HideSailsAssociatedToHiddenGeometries = f_hideSailsOfHiddenGeometries->isChecked();
    view.DisplayFrontBackPosCurve = f_frontBackPosCurve->isChecked();
    view.DisplayProfilsInduits = f_intermediateProfiles->isChecked();

    // With neither button checked the stored mode stays, so there is deliberately no final else;
    // the email mode below follows the same rule.
    if (f_mouseObjectControl->isChecked())
        view.Device3DConnexionMode = 0;
    else if (f_mouseCameraControl->isChecked())
        view.Device3DConnexionMode = 1;
    view.Use3DConnexionDevice = f_useMouseDevice->isChecked();

    ConfigUnitsGroup& units = config.Units;
    // Changes the units only now that the reference plane's lengths have been read with the old
    // one.
    setup_read_unit(*f_unitSmall, units.Small);
    setup_read_unit(*f_unitLarge, units.Large);
    setup_read_unit(*f_unitAngle, units.Angle);
    setup_read_unit(*f_unitMassSmall, units.MassSmall);
    setup_read_unit(*f_unitMassLarge, units.MassLarge);
    units.DigitsSmall = f_digitsSmall->value();
    units.DigitsLarge = f_digitsLarge->value();
    units.DigitsAngle = f_digitsAngle->value();
    units.DigitsMassSmall = f_digitsMassSmall->value();
    units.DigitsMassLarge = f_digitsMassLarge->value();

    ConfigEmailSettingsGroup& email = config.EmailSettings;
    if (f_useMapi->isChecked())
        email.EmailSendingMode = 0;
    else if (f_useSmtp->isChecked())
        email.EmailSendingMode = 1;
    email.SMTPHost = setup_string(*f_smtpHost);
    email.SMTPPort = setup_string(*f_smtpPort);
    email.SMTPUsername = setup_string(*f_smtpUsername);
    email.SMTPPassword = setup_string(*f_smtpPassword);
    email.SenderEmail = setup_string(*f_senderEmail);
    email.SenderName = setup_string(*f_senderName);

    // The method goes into the record before the version, because SetFSIVersion is handed that
    // record and no method number of its own.
    if (f_fsiMethod->currentIndex() >= 0)
        config.FSI.FSIMethod = f_fsiMethod->currentIndex();
    const QString version = f_fsiVersion->currentText().trimmed();
    // An empty field leaves the stored version alone. Other text must be a whole number: "3" gives
    // 3, while "2.5" or "abc" does not parse and gives 1.
    if (!version.isEmpty()) {
        bool parsed = false;
        const int value = version.toInt(&parsed);
        // Needed only to satisfy the call; the answer is not used here.
        bool changed = false;
        SetFSIVersion(parsed ? value : 1, config, changed);
    }

    config.PersonalInformation.AgentName = setup_string(*f_agentName);
    config.PersonalInformation.AgentEmail = setup_string(*f_agentEmail);
    config.PersonalInformation.SailLoftEmail = setup_string(*f_sailLoftEmail);
    config.PersonalInformation.Company = setup_string(*f_company);
    config.MorvelConnection.ServerURL = setup_string(*f_serverUrl);
    config.MorvelConnection.DefaultModeIsOnline = f_defaultModeIsOnline->isChecked();
}

// ---- commands -------------------------------------------------------------------------------

void TFormSetupTarvano::TBXItemApplyClick() {
    // The order matters: the record must hold the new values before the notification goes out, and
    // f_valide is already set while it is handled.
    FillConfigFromInterface();
    f_valide = true;
    tarvano_software().NotifySettingsChanged();
    // Filled again to show what was really stored: a line width that could not be read now appears
    // as 0.75, and the lengths and labels follow a changed unit.
    FillInterfaceFromConfig();
}

// An Apply followed by closing the dialog with QDialog::Accepted.
void TFormSetupTarvano::TBXItemOKClick() {
    TBXItemApplyClick();
    accept();
}

void TFormSetupTarvano::TBXItemCancelClick() {
    // Withdraws the mark even after an Apply in the same showing. The values that Apply put into
    // f_config stay there; only edits made since are left unread.
    f_valide = false;
    reject();
}

// Serves both radio buttons, the constructor and the fill. Only the SMTP button counts, so the
// panel is also disabled when neither mode is checked.
void TFormSetupTarvano::RadioButtonUseMAPIClick() {
    enable_panel_and_children(f_smtpPanel, f_useSmtp->isChecked());
}

// Shows the version that f_config holds for the selected method. A version typed for another
// method and not yet applied is replaced by it.
void TFormSetupTarvano::ComboBoxFSIMChange() {
    const int method = f_fsiMethod->currentIndex();
    if (method < 0)
        return;
    const QString version = QString::number(GetFSIVersion(f_config, method));
    // Looks for the whole text: version 3 is found as the third item, while 7 is not in the list
    // and is written into the edit field instead. FillConfigFromInterface reads the current text,
    // so both cases come back the same way.
    const int item = f_fsiVersion->findText(version);
    if (item >= 0)
        f_fsiVersion->setCurrentIndex(item);
    else
        f_fsiVersion->setEditText(version);
}

void TFormSetupTarvano::TBXLinkRegister3DConnexionLibraryClick() {
    // One click is enough; the link stays off until the next fill decides again from the stored
    // flag.
    f_mouseRegisterLink->setEnabled(false);
    // No library is registered here: the device is reached through its service, which only
    // needs to be running when the program starts.
    if (f_mouseServiceProbe && f_mouseServiceProbe())
        ShowMessage("Please restart the software in order to use your 3DConnexion device!");
    else
        ShowMessage("The 3D mouse service spacenavd was not found!");
}

// The common path of the three swatches. The new colour goes into the swatch alone, and reaches
// f_config with the next Apply.
void TFormSetupTarvano::ChooseColour(SetupColourSwatch& p_swatch) {
    if (!f_colourChooser)
        return;
    // When nothing was chosen the swatch is not touched, so its stored number is not sent through
    // the conversion to QColor and back, which would clear the top byte.
    if (const std::optional<QColor> chosen = f_colourChooser(setup_colour_to_qt(p_swatch.GetColour())))
        p_swatch.SetColour(setup_colour_from_qt(*chosen));
}

void TFormSetupTarvano::ShapeBgColorMouseUp() {
    ChooseColour(*f_bgColour);
}

void TFormSetupTarvano::ShapeBgColorShadingOffMouseUp() {
    ChooseColour(*f_bgColourShadingOff);
}

void TFormSetupTarvano::ShapeRefPlanColorMouseUp() {
    ChooseColour(*f_refPlanColour);
}

} // namespace tv
