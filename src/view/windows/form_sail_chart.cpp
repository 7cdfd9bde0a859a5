// The sail chart window: its controls, its commands, its files and dropped files, its placement.
// Drawing and pointer handling are in form_sail_chart_drawing.cpp.
#include "view/windows/form_sail_chart.h"

#include "platform/exceptions.h"
#include "platform/jpeg_codec.h"
#include "platform/notifier.h"
#include "platform/stream.h"
#include "platform/text_utils.h"
#include "settings/tarvano_software.h"
#include "view/window_placement.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QDate>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidgetAction>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <set>

namespace tv {

namespace {

// The key for storing the placement; it corresponds to the confFormSailChart member read in the
// constructor.
constexpr const char* kSailChartRecordName = "confFormSailChart";
// Top 100, left 300 when the placement was never stored.
constexpr WindowBounds kSailChartDefaultBounds{300, 100, 760, 560};
// Eight characters, the most that SaveChartToFile copies into the stamp of a .sc file.
constexpr const char* kSailChartStamp = "27102023";
constexpr int kPanelLeftWidth = 5;

const char* const kHintMoveUp = "Move text up";
const char* const kHintMoveDown = "Move text down";
const char* const kHintMoveLeft = "Move text left";
const char* const kHintMoveRight = "Move text right";

t_configTarv2004& sail_chart_settings() {
    return tarvano_software().GetSettings();
}

QColor sail_chart_colour_of(const t_coulRGB& p_colour) {
    return {p_colour.R, p_colour.G, p_colour.B};
}

t_coulRGB sail_chart_rgb_of(const QColor& p_colour) {
    return {static_cast<uint8_t>(p_colour.red()), static_cast<uint8_t>(p_colour.green()),
            static_cast<uint8_t>(p_colour.blue())};
}

// Lower case and with its dot: "Chart.SC" gives ".sc", a name without extension gives an empty
// text. The comparisons in loading and saving rely on this form.
std::string sail_chart_extension(const std::string& p_fileName) {
    return ascii_lower(std::filesystem::path(p_fileName).extension().string());
}

// Goes through QString so that accented letters are raised too, not just ASCII ones. The group
// filter compares names in this form.
std::string sail_chart_upper_text(const std::string& p_text) {
    return QString::fromStdString(p_text).toUpper().toStdString();
}

// " [+n]", " [n]" or nothing for 0.
std::string sail_chart_hint_suffix(float p_offset) {
    // The sign of a negative number comes from to_string, a plus has to be added. 3 gives " [+3]",
    // -2 gives " [-2]", and 0.4 rounds to 0 and gives nothing.
    const auto n = static_cast<long>(std::lround(p_offset));
    if (n > 0)
        return " [+" + std::to_string(n) + "]";
    if (n < 0)
        return " [" + std::to_string(n) + "]";
    return {};
}

// A line of the style combo as a small picture.
QIcon sail_chart_line_icon(Qt::PenStyle p_style) {
    QPixmap pixmap(40, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QPen(Qt::black, 2, p_style));
    painter.drawLine(2, 6, 38, 6);
    return QIcon(pixmap);
}

// A combo whose items are rebuilt just before its list opens.
class SailChartGroupCombo : public QComboBox {
public:
    using QComboBox::QComboBox;
    // May be left empty, in which case the list opens with the items it has.
    std::function<void()> beforePopup;
    void showPopup() override {
        if (beforePopup)
            beforePopup();
        QComboBox::showPopup();
    }
};

} // namespace

// The chart exists before the controls, which read it. f_interfaceConnected turns true only once
// the controls and the editor are set up; until then the handlers that test it change no zone.
// Drops are accepted last, when there is a complete window to receive them.
TFormSailChart::TFormSailChart(QWidget* p_parent) : QWidget(p_parent) {
    setObjectName("FormSailChart");
    setWindowTitle("Sail chart - True wind");
    f_SailChart = std::make_unique<t_SailChart>();

    const WindowBounds bounds = window_bounds_from_record(
        sail_chart_settings().f_config.confWindows.confFormSailChart, kSailChartDefaultBounds);
    resize(bounds.width, bounds.height);
    move(bounds.left, bounds.top);

    BuildControls();
    ShowCloseMessage(false);
    SetUpGraphicEditor();
    f_interfaceConnected = true;
    Dessiner();
    setAcceptDrops(true);
}

TFormSailChart::~TFormSailChart() {
    setAcceptDrops(false);
    Guarded("storing the window placement", [this] {
        sail_chart_settings().SetConfigWindow(kSailChartRecordName, width(), height(), y(), x(), isVisible());
    });
    // The editor is a child widget and is destroyed by the QWidget base, after this class's own
    // members. Its callbacks capture this, so they are removed here to keep a late mouse event
    // from reaching members that no longer exist.
    f_graphicEditor->SetOnMouseDown(nullptr);
    f_graphicEditor->SetOnMouseMove(nullptr);
    f_graphicEditor->SetOnMouseUp(nullptr);
    f_graphicEditor->SetOnMouseWheel(nullptr);
    f_interfaceConnected = false;
}

// Runs the work of a signal or event handler and turns a std::exception into a message, because an
// exception must not travel back through Qt's event loop. p_what completes the sentence: "Sail
// chart: zooming failed: ...". Exceptions of other types are not caught.
void TFormSailChart::Guarded(const char* p_what, const std::function<void()>& p_work) {
    try {
        p_work();
    } catch (const std::exception& e) {
        ShowMessage(std::string("Sail chart: ") + p_what + " failed: " + e.what());
    }
}

// ---- controls -----------------------------------------------------------------------------------

void TFormSailChart::BuildControls() {
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    f_panelLeft = new QWidget(this);
    f_panelLeft->setObjectName("PanelLeft");
    f_panelLeft->setFixedWidth(kPanelLeftWidth);
    f_panelLeft->setCursor(Qt::SizeHorCursor);
    f_panelLeft->setAutoFillBackground(true);
    f_panelLeft->setBackgroundRole(QPalette::Mid);
    // The strip has no handler of its own: eventFilter makes it the grip for resizing the window
    // at its left edge. It stays hidden until SetModeLectureSeule removes the window's frame.
    f_panelLeft->installEventFilter(this);
    f_panelLeft->hide();
    outer->addWidget(f_panelLeft);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(2, 2, 2, 2);
    body->setSpacing(2);
    outer->addLayout(body, 1);

    f_panelTools = new QWidget(this);
    f_panelTools->setObjectName("PanelTools");
    BuildToolPanel(*f_panelTools);
    body->addWidget(f_panelTools);

    auto* tabRow = new QHBoxLayout;
    f_tabGraphMode = new QTabBar(this);
    f_tabGraphMode->setObjectName("TabControlGraphMode");
    f_tabGraphMode->addTab("Cartesian");
    f_tabGraphMode->addTab("Polar");
    // Connected after the tabs are added: the first tab added becomes current and emits this
    // signal, and the handler uses f_graphicEditor, which is created further down. Tab 0 is
    // Cartesian and 1 polar, the same numbering as the chart's f_defaultCoordinatesMode.
    connect(f_tabGraphMode, &QTabBar::currentChanged, this, [this](int) {
        Guarded("changing the coordinates", [this] {
            ApplyCoordinateMode();
            Dessiner();
        });
    });
    tabRow->addWidget(f_tabGraphMode);
    tabRow->addStretch(1);
    f_buttonClose = new QPushButton("Close", this);
    f_buttonClose->setObjectName("ButtonClose");
    // Shown by SetModeLectureSeule, where the window loses the frame with its own close button.
    f_buttonClose->hide();
    connect(f_buttonClose, &QPushButton::clicked, this, [this] { close(); });
    tabRow->addWidget(f_buttonClose);
    body->addLayout(tabRow);

    f_graphicEditor = new TGraphicEditor32(this);
    f_graphicEditor->setObjectName("GraphicEditorSailChart");
    f_graphicEditor->setMinimumSize(100, 100);
    body->addWidget(f_graphicEditor, 1);
}

void TFormSailChart::BuildToolPanel(QWidget& p_panel) {
    auto* layout = new QVBoxLayout(&p_panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    // The file and item commands on one line, the picture, selection and help commands on the next,
    // so that none hides in an overflow menu of a narrow window.
    f_toolbar = new QToolBar(&p_panel);
    f_toolbar->setObjectName("TBXToolbarSailChart");
    f_toolbarView = new QToolBar(&p_panel);
    f_toolbarView->setObjectName("TBXToolbarSailChartView");
    for (QToolBar* line : {f_toolbar, f_toolbarView}) {
        line->setToolButtonStyle(Qt::ToolButtonTextOnly);
        layout->addWidget(line);
    }
    QToolBar* bar = f_toolbar;
    // bar is captured by reference, so assigning it below sends later commands to the second
    // toolbar. The handler connected inside takes caption and member pointer by value because it
    // outlives this function; the caption must therefore be a string literal.
    const auto command = [this, &bar](const char* p_caption, const char* p_name,
                                      void (TFormSailChart::*p_handler)()) {
        QAction* action = bar->addAction(p_caption);
        action->setObjectName(p_name);
        action->setToolTip(p_caption);
        connect(action, &QAction::triggered, this, [this, p_caption, p_handler] {
            Guarded(p_caption, [this, p_handler] { (this->*p_handler)(); });
        });
        return action;
    };
    SailChartCommands& c = f_commands;
    c.openChart = command("Open", "TBXItemOpenChart", &TFormSailChart::TBXItemOpenChartClick);
    c.saveChart = command("Save", "TBXItemSaveChart", &TFormSailChart::TBXItemSaveChartClick);
    c.importChart =
        command("Import sail chart", "TBXItemImportChart", &TFormSailChart::TBXItemImportChartClick);
    bar->addSeparator();
    c.newSailZone = command("New sail", "TBXItemNewSailZone", &TFormSailChart::TBXItemNewSailZoneClick);
    c.newCurve = command("New curve", "TBXItemNewCurve", &TFormSailChart::TBXItemNewCurveClick);
    c.deleteSailZone =
        command("Delete", "TBXItemDeleteSailZone", &TFormSailChart::TBXItemDeleteSailZoneClick);
    bar->addSeparator();
    c.lock = command("Lock", "TBXItemLock", &TFormSailChart::TBXItemLockClick);
    c.lock->setCheckable(true);
    bar = f_toolbarView;
    c.copyToClipboard =
        command("Copy to clipboard", "TBXItemCopyToClipboard", &TFormSailChart::TBXItemCopyToClipboardClick);
    c.clipboardInfoForAdmin = command("Clipboard info (admin)", "TBXItemGetClipboardInfoForAdmin",
                                      &TFormSailChart::TBXItemGetClipboardInfoForAdminClick);
    bar->addSeparator();

    // Captures bar by reference like command does, so the menus land on the toolbar current at the
    // call. The button's popup mode is changed so that a click opens the menu at once; the cast
    // yields null when the bar has no tool button for the action.
    const auto submenu = [this, &bar](const char* p_caption, const char* p_name) {
        auto* menu = new QMenu(p_caption, this);
        menu->setObjectName(p_name);
        menu->menuAction()->setObjectName(p_name);
        menu->menuAction()->setToolTip(p_caption);
        bar->addAction(menu->menuAction());
        if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(menu->menuAction())))
            button->setPopupMode(QToolButton::InstantPopup);
        return menu;
    };
    c.selectZone = submenu("Select", "TBXSubmenuItemSelectZone");
    // The entries are rebuilt just before the menu opens, so they follow the chart's present zones
    // without being updated on every change.
    connect(c.selectZone, &QMenu::aboutToShow, this,
            [this] { Guarded("the Select menu", [this] { TBXSubmenuItemSelectZonePopup(); }); });
    c.groupFilter = submenu("Group filter", "TBXSubmenuItemGroupFilter");
    c.groupFilterSelectAll = c.groupFilter->addAction("All");
    c.groupFilterSelectAll->setObjectName("TBXItemGroupFilterSelectAll");
    connect(c.groupFilterSelectAll, &QAction::triggered, this,
            [this] { Guarded("All", [this] { TBXItemGroupFilterSelectAllClick(); }); });
    c.groupFilterSelectNone = c.groupFilter->addAction("None");
    c.groupFilterSelectNone->setObjectName("TBXItemGroupFilterSelectNone");
    connect(c.groupFilterSelectNone, &QAction::triggered, this,
            [this] { Guarded("None", [this] { TBXItemGroupFilterSelectNoneClick(); }); });
    // "All", "None" and this separator take positions 0 to 2. TBXSubmenuItemGroupFilterPopup
    // removes what follows from position 3, so a fixed entry added here means changing that number
    // as well.
    c.groupFilter->addSeparator();
    connect(c.groupFilter, &QMenu::aboutToShow, this,
            [this] { Guarded("the Group filter menu", [this] { TBXSubmenuItemGroupFilterPopup(); }); });
    c.help = command("Help", "TBXItemHelp", &TFormSailChart::TBXItemHelpClick);

    f_closeMessage = new QLabel("Close this window to save the sail-chart for this presentation", &p_panel);
    f_closeMessage->setObjectName("LabelCloseMessage");
    f_closeMessage->setStyleSheet("color: #c00000; font-weight: bold;");
    layout->addWidget(f_closeMessage);

    // The zone's own settings.
    auto* grid = new QGridLayout;
    grid->setContentsMargins(2, 0, 2, 0);
    grid->setHorizontalSpacing(6);
    layout->addLayout(grid);

    grid->addWidget(new QLabel("Item ID", &p_panel), 0, 0);
    f_editSailID = new QLineEdit(&p_panel);
    f_editSailID->setObjectName("EditSailID");
    // The name is taken over on Enter; text typed without it does not reach the zone.
    connect(f_editSailID, &QLineEdit::returnPressed, this, [this] {
        Guarded("naming the item", [this] {
            // The pair of conditions used by the setting controls: a zone must be selected, and
            // the change must come from the user rather than from RefreshToolPanel filling the
            // control.
            if (t_ZoneSailChart* zone = SelectedZone(); zone && f_interfaceConnected) {
                zone->f_nomZone = f_editSailID->text().toStdString();
                Dessiner();
            }
        });
    });
    grid->addWidget(f_editSailID, 0, 1);

    grid->addWidget(new QLabel("Group", &p_panel), 0, 2);
    auto* group = new SailChartGroupCombo(&p_panel);
    group->beforePopup = [this] { ComboBoxGroupDropDown(); };
    f_comboGroup = group;
    f_comboGroup->setObjectName("ComboBoxGroup");
    f_comboGroup->setEditable(true);
    // Typed names are not added to the list by Qt, since ComboBoxGroupDropDown rebuilds it from
    // the chart.
    f_comboGroup->setInsertPolicy(QComboBox::NoInsert);
    f_comboGroup->setMinimumContentsLength(8);
    // Fires on each keystroke and also on changes made by code, so the zone follows the typing and
    // f_interfaceConnected is what keeps a refill of the combo from being written into the zone.
    connect(f_comboGroup, &QComboBox::currentTextChanged, this, [this](const QString& p_text) {
        Guarded("setting the group", [this, p_text] {
            if (t_ZoneSailChart* zone = SelectedZone(); zone && f_interfaceConnected) {
                zone->f_groupZone = p_text.toStdString();
                Dessiner();
            }
        });
    });
    grid->addWidget(f_comboGroup, 0, 3);

    f_checkVisible = new QCheckBox("Visible", &p_panel);
    f_checkVisible->setObjectName("CheckBoxVisible");
    // clicked is emitted for the user's action and not for setChecked, so RefreshToolPanel does
    // not set it off.
    connect(f_checkVisible, &QCheckBox::clicked, this, [this](bool p_checked) {
        Guarded("showing the item", [this, p_checked] {
            if (t_ZoneSailChart* zone = SelectedZone(); zone && f_interfaceConnected) {
                zone->f_visible = p_checked;
                Dessiner();
            }
        });
    });
    grid->addWidget(f_checkVisible, 0, 4);

    auto* colours = new QHBoxLayout;
    colours->setSpacing(4);
    // A colour swatch made of a plain frame. It has no click signal, hence the event filter, which
    // calls ChooseColour; the background must be filled automatically for the palette colour of
    // ShowPanelColour to be seen.
    const auto shape = [&](const char* p_name, const char* p_hint) {
        auto* frame = new QFrame(&p_panel);
        frame->setObjectName(p_name);
        frame->setToolTip(p_hint);
        frame->setFrameShape(QFrame::Box);
        frame->setFixedSize(28, 18);
        frame->setAutoFillBackground(true);
        frame->setCursor(Qt::PointingHandCursor);
        frame->installEventFilter(this);
        return frame;
    };
    f_shapeZoneColor = shape("ShapeZoneColor", "Item color");
    colours->addWidget(f_shapeZoneColor);
    auto* itemColour = new QLabel("Item color", &p_panel);
    colours->addWidget(itemColour);
    colours->addSpacing(8);
    f_shapeTextColor = shape("ShapeTextColor", "Text color");
    colours->addWidget(f_shapeTextColor);
    f_labelT1 = new QLabel("Text", &p_panel);
    f_labelT1->setObjectName("LabelT1");
    f_labelT2 = new QLabel("color", &p_panel);
    f_labelT2->setObjectName("LabelT2");
    for (QLabel* label : {f_labelT1, f_labelT2}) {
        label->setToolTip("Text color");
        label->setCursor(Qt::PointingHandCursor);
        label->installEventFilter(this);
        colours->addWidget(label);
    }
    colours->addStretch(1);
    grid->addLayout(colours, 1, 0, 1, 2);

    f_comboStyle = new QComboBox(&p_panel);
    f_comboStyle->setObjectName("ComboBoxExOutlineCurveStyle");
    f_comboStyle->setToolTip("Outline / Curve style");
    // The position in this list is the value stored in f_styleCourbe: 0 for solid, 1 for dashed.
    // Reordering the items would change the meaning of stored charts.
    f_comboStyle->addItem(sail_chart_line_icon(Qt::SolidLine), "Solid");
    f_comboStyle->addItem(sail_chart_line_icon(Qt::DashLine), "Dashed");
    connect(f_comboStyle, &QComboBox::currentIndexChanged, this, [this](int p_index) {
        Guarded("setting the line style", [this, p_index] {
            // An index of -1 means that the combo shows no style, as when nothing is selected, and
            // is not stored.
            if (t_ZoneSailChart* zone = SelectedZone(); zone && f_interfaceConnected && p_index >= 0) {
                zone->f_styleCourbe = p_index;
                Dessiner();
            }
        });
    });
    grid->addWidget(f_comboStyle, 1, 3);

    auto* moves = new QHBoxLayout;
    moves->setSpacing(1);
    // Makes one arrow button. With auto-repeat a button held down goes on emitting clicked, and
    // each click moves the label by one unit. The steps are captured by value because the
    // connection outlives this call.
    const auto mover = [&](const char* p_name, const char* p_hint, Qt::ArrowType p_arrow, int p_dx,
                           int p_dy) {
        auto* button = new QToolButton(&p_panel);
        button->setObjectName(p_name);
        button->setToolTip(p_hint);
        button->setArrowType(p_arrow);
        button->setAutoRepeat(true);
        connect(button, &QToolButton::clicked, this,
                [this, p_dx, p_dy] { Guarded("moving the label", [&] { MoveText(p_dx, p_dy); }); });
        moves->addWidget(button);
        return button;
    };
    // Up is a negative step in y, so the hint shows a negative number once a label has been moved
    // up from its default place.
    f_moveUp = mover("JvSpeedButtonMoveTextUp", kHintMoveUp, Qt::UpArrow, 0, -1);
    f_moveDown = mover("JvSpeedButtonMoveTextDown", kHintMoveDown, Qt::DownArrow, 0, 1);
    f_moveLeft = mover("JvSpeedButtonMoveTextLeft", kHintMoveLeft, Qt::LeftArrow, -1, 0);
    f_moveRight = mover("JvSpeedButtonMoveTextRight", kHintMoveRight, Qt::RightArrow, 1, 0);
    grid->addLayout(moves, 1, 4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
}

void TFormSailChart::SetUpGraphicEditor() {
    TGraphicEditor32& chart = *f_graphicEditor;
    chart.SetAxeOriginePolaireVert(true);
    chart.SetSensPolaireInverse(true);
    chart.SetUnitAbscisses("°");
    chart.SetUnitOrdonnees(" kn");
    chart.SetDessinerLaGrille(true);
    chart.SetDessinerLesAxes(true);
    chart.SetDessinerLesAbscisses(true);
    chart.SetDessinerLesOrdonnees(true);
    chart.SetDessinerUnCadre(false);
    chart.SetMarge(10);
    chart.setCursor(Qt::CrossCursor);
    chart.SetCadrageHistorique(true);
    chart.SetOrthonorme(false);
    chart.SetFixedRanges(false);
    chart.SetRepereRelatif(false);
    // The pointer callbacks drop the editor argument, as there is just one editor, and go through
    // Guarded so that an exception ends in a message.
    chart.SetOnMouseDown([this](TGraphicEditor32&, Qt::MouseButtons p_button, Qt::KeyboardModifiers p_shift,
                                int p_x, int p_y) {
        Guarded("a press on the chart", [&] { GraphicEditorMouseDown(p_button, p_shift, p_x, p_y); });
    });
    chart.SetOnMouseMove([this](TGraphicEditor32&, Qt::MouseButtons p_buttons, Qt::KeyboardModifiers p_shift,
                                int p_x, int p_y) {
        Guarded("a move on the chart", [&] { GraphicEditorMouseMove(p_buttons, p_shift, p_x, p_y); });
    });
    chart.SetOnMouseUp([this](TGraphicEditor32&, Qt::MouseButtons p_button, Qt::KeyboardModifiers p_shift,
                              int p_x, int p_y) {
        Guarded("a release on the chart", [&] { GraphicEditorMouseUp(p_button, p_shift, p_x, p_y); });
    });
    chart.SetOnMouseWheel(
        [this](TGraphicEditor32&, Qt::KeyboardModifiers p_shift, int p_delta, QPoint p_pos) {
            // Stays false when the zoom handler throws, so the editor is then told that the wheel
            // was not handled.
            bool handled = false;
            Guarded("zooming", [&] { handled = GraphicEditorMouseWheel(p_shift, p_delta, p_pos); });
            return handled;
        });
}

// Besides painting the swatch it records the colour in f_zoneShapeColour or f_textShapeColour.
// ChooseColour opens its dialog with that value and AddNewItem takes the text colour from it, so a
// swatch must not be recoloured by its palette alone.
void TFormSailChart::ShowPanelColour(QFrame* p_shape, QColor p_colour) {
    QPalette palette = p_shape->palette();
    palette.setColor(QPalette::Window, p_colour);
    p_shape->setPalette(palette);
    (p_shape == f_shapeZoneColor ? f_zoneShapeColour : f_textShapeColour) = p_colour;
}

// Fills the panel from the selected zone. Several setters emit the same signals as user input, so
// f_interfaceConnected is off meanwhile, or the values would be written back to the zone and
// redraw the chart. The former value is restored rather than true, so a call made while the flag
// is already off does not switch it on.
void TFormSailChart::RefreshToolPanel() {
    const bool previous = f_interfaceConnected;
    f_interfaceConnected = false;
    t_ZoneSailChart* zone = SelectedZone();
    const bool enabled = zone != nullptr;
    // With no selection the controls show neutral values and are disabled below. The text swatch
    // goes back to black, which is then also the text colour of the next new item.
    if (zone == nullptr) {
        f_editSailID->setText({});
        ShowPanelColour(f_shapeZoneColor, Qt::white);
        ShowPanelColour(f_shapeTextColor, Qt::black);
        f_comboGroup->setEditText({});
        f_checkVisible->setChecked(true);
        f_comboStyle->setCurrentIndex(-1);
        f_moveUp->setToolTip(kHintMoveUp);
        f_moveDown->setToolTip(kHintMoveDown);
        f_moveLeft->setToolTip(kHintMoveLeft);
        f_moveRight->setToolTip(kHintMoveRight);
    } else {
        const QString name = QString::fromStdString(zone->f_nomZone);
        // Written only when different: setting the text again would throw the cursor to the end
        // while the user is typing in the middle. The group field below is treated the same way.
        if (f_editSailID->text() != name)
            f_editSailID->setText(name);
        ShowPanelColour(f_shapeZoneColor, sail_chart_colour_of(zone->f_couleurZone));
        ShowPanelColour(f_shapeTextColor, sail_chart_colour_of(zone->f_couleurTexteZone));
        const QString group = QString::fromStdString(zone->f_groupZone);
        if (f_comboGroup->currentText() != group)
            f_comboGroup->setEditText(group);
        f_checkVisible->setChecked(zone->f_visible);
        // A style outside the list is shown as the nearest entry, for example 5 as dashed. The
        // zone keeps its own number, because the signal is ignored here.
        f_comboStyle->setCurrentIndex(std::clamp(zone->f_styleCourbe, 0, 1));
        // Up and down share the vertical offset, left and right the horizontal one. An offset of
        // {3, -2} gives "Move text up [-2]" and "Move text left [+3]".
        const std::string y = sail_chart_hint_suffix(zone->f_OffsetText[1]);
        const std::string x = sail_chart_hint_suffix(zone->f_OffsetText[0]);
        f_moveUp->setToolTip(QString::fromStdString(kHintMoveUp + y));
        f_moveDown->setToolTip(QString::fromStdString(kHintMoveDown + y));
        f_moveLeft->setToolTip(QString::fromStdString(kHintMoveLeft + x));
        f_moveRight->setToolTip(QString::fromStdString(kHintMoveRight + x));
    }
    for (QWidget* control :
         std::initializer_list<QWidget*>{f_editSailID, f_moveUp, f_moveDown, f_moveLeft, f_moveRight,
                                         f_comboStyle, f_comboGroup, f_checkVisible})
        control->setEnabled(enabled);
    f_interfaceConnected = previous;
}

// ---- what other windows call ----------------------------------------------------------------

void TFormSailChart::SetModeLectureSeule() {
    // Turns the window into a viewer: editing is locked, zone selection is off and the tools are
    // hidden. The selection and the coordinates are then taken from the chart itself, so the chart
    // should be loaded before this is called.
    f_locked = true;
    f_commands.lock->setChecked(true);
    f_zoneSelectionAllowed = false;
    f_panelTools->hide();
    if (isWindow()) {
        // Changing a flag of a top-level widget makes Qt hide it, so a window that was visible has
        // to be shown again. The state is read before the change for that reason.
        const bool shown = isVisible();
        setWindowFlag(Qt::FramelessWindowHint, true);
        if (shown)
            show();
    }
    f_buttonClose->show();
    f_panelLeft->show();
    f_listeZoneSelected.vider();
    if (f_SailChart->f_selectedZone >= 0)
        f_listeZoneSelected.ajouter(f_SailChart->f_selectedZone);
    {
        // With the signal blocked the tab handler does not run. The two calls below do its work
        // exactly once, including when the index was already right and no signal would have come.
        const QSignalBlocker quiet(f_tabGraphMode);
        f_tabGraphMode->setCurrentIndex(std::clamp(f_SailChart->f_defaultCoordinatesMode, 0, 1));
    }
    ApplyCoordinateMode();
    Dessiner();
}

void TFormSailChart::ShowCloseMessage(bool p_show) {
    f_closeMessage->setVisible(p_show);
}

// Takes the mode from the tab, so the tab must be set first. Equal scales on both axes go with
// polar coordinates only. The framing history is dropped before reframing because framings kept in
// one coordinate system do not fit the other.
void TFormSailChart::ApplyCoordinateMode() {
    TGraphicEditor32& chart = *f_graphicEditor;
    const bool polar = f_tabGraphMode->currentIndex() == 1;
    chart.SetPolaire(polar);
    chart.SetOrthonorme(polar);
    chart.ResetCadrageHistorique();
    chart.Recadrer();
}

// Draws the chart again into an image of the control's present size. Mode 1 puts it on the
// clipboard and ignores destFilename; mode 0 writes a JPEG file. A control without area, or
// another mode, draws nothing.
int32_t TFormSailChart::SaveSailChartPicture(int32_t p_mode, const std::string& destFilename) {
    TGraphicEditor32& chart = *f_graphicEditor;
    const int32_t width = chart.ControlWidth();
    const int32_t height = chart.ControlHeight();
    if (width <= 0 || height <= 0 || (p_mode != 0 && p_mode != 1))
        return 1;
    QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
    // The image starts with undefined pixels, so it needs a background before the chart is drawn
    // over it.
    picture.fill(Qt::white);
    t_cadrage framing;
    chart.CalculerCadre(width, height, framing);
    chart.DessinerSurCanvasOuBitmap32(picture, width, height, framing);
    if (p_mode == 1) {
        QGuiApplication::clipboard()->setImage(picture.convertToFormat(QImage::Format_RGB32));
        return 1;
    }
    const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
    RgbaPicture pixels;
    pixels.width = width;
    pixels.height = height;
    // Four bytes per pixel: 760 by 500 takes 1,520,000. The factors are widened to size_t first,
    // so the product is not computed in 32 bits.
    pixels.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    // Copied row by row through constScanLine, which makes the copy independent of the length
    // QImage gives its rows.
    for (int32_t y = 0; y < height; ++y)
        std::copy_n(rgba.constScanLine(y), static_cast<size_t>(width) * 4, pixels.At(0, y));
    try {
        // The whole picture is encoded in memory before the file is touched, so a failed encoding
        // leaves an existing file as it was. An empty result is thrown to share the message below.
        const std::vector<uint8_t> jpeg = encode_jpeg(pixels, 90);
        if (jpeg.empty())
            throw Exception("the picture could not be encoded");
        write_file_atomically(destFilename, jpeg.data(), jpeg.size());
    } catch (const std::exception& e) {
        ShowMessage("Cannot save the sail chart picture: " + destFilename + "\n" + e.what());
    }
    return 1;
}

// ---- files ----------------------------------------------------------------------------------

void TFormSailChart::LoadChartFromFile(const std::string& p_fileName, bool p_import) {
    // Loads a file in place of the chart, or adds its zones when p_import is true. Errors end in a
    // message and are not reported to the caller. The redrawing is left to the caller too, so that
    // several files can be loaded with one redraw.
    try {
        std::error_code ec;
        // The overload with an error code does not throw, so a path that cannot be examined gets
        // the plain message as well.
        if (!std::filesystem::is_regular_file(p_fileName, ec))
            throw Exception("The file does not exist.");
        const std::string extension = sail_chart_extension(p_fileName);
        // The file is read into a chart of its own. If reading throws, f_SailChart has not been
        // touched yet and the user keeps the current zones.
        auto chart = std::make_unique<t_SailChart>();
        if (extension == ".xml") {
            chart->LoadFromXMLFile(p_fileName);
        } else if (extension == ".sc") {
            TFileStream stream(p_fileName, fmOpenRead | fmShareDenyNone);
            t_chaine8 stamp{};
            chart->LoadChartFromStream(stream, stamp);
        } else {
            throw Exception("Only .sc and .xml files hold sail charts.");
        }
        const int32_t selected = chart->f_selectedZone;
        const int32_t mode = chart->f_defaultCoordinatesMode;
        // The zones are released without being destroyed, so that their ownership can pass to
        // f_SailChart one by one.
        std::vector<std::unique_ptr<t_ZoneSailChart>> zones = chart->viderSansDetruire();
        if (!p_import)
            f_SailChart->vider();
        for (auto& zone : zones)
            f_SailChart->ajouter(std::move(zone));
        // An import stops here: the file's selected zone is an index into the file's own list and
        // would point at another zone in the combined chart, and the user's coordinate mode is
        // kept.
        if (p_import)
            return;
        f_SailChart->f_selectedZone = selected;
        f_SailChart->f_defaultCoordinatesMode = mode;
        SelectOnly(selected);
        {
            const QSignalBlocker quiet(f_tabGraphMode);
            f_tabGraphMode->setCurrentIndex(std::clamp(mode, 0, 1));
        }
        ApplyCoordinateMode();
    } catch (const std::exception& e) {
        ShowMessage("Cannot open the sail chart file: " + p_fileName + "\n" + e.what());
    }
}

// The extension picks the format: ".xml" writes XML without the stamp, anything else the binary
// form with it. False means that the user has already been told.
bool TFormSailChart::SaveChartToFile(const std::string& p_fileName, const std::string& p_stamp) {
    namespace fs = std::filesystem;
    try {
        // A bare file name has an empty parent path, and there is no folder to create.
        const fs::path folder = fs::path(p_fileName).parent_path();
        if (!folder.empty()) {
            std::error_code ec;
            fs::create_directories(folder, ec);
            // This check decides, not the result of create_directories, which also returns false
            // without an error when the folder was there before.
            if (!fs::is_directory(folder, ec))
                throw Exception("The folder " + folder.string() + " cannot be created.");
        }
        if (sail_chart_extension(p_fileName) == ".xml") {
            f_SailChart->SaveToXMLFile(p_fileName);
        } else {
            t_chaine8 stamp{};
            // The stamp is zeroed first, then at most 8 characters are copied: "abc" leaves the
            // rest at zero, a longer text is cut.
            std::copy_n(p_stamp.begin(), std::min<size_t>(p_stamp.size(), 8), stamp.begin());
            // The chart is written to memory first, so an error while it is being serialised
            // leaves the file on disk untouched.
            TMemoryStream stream;
            f_SailChart->EcrireChartSurStream(stream, stamp);
            stream.SaveToFile(p_fileName);
        }
        return true;
    } catch (const std::exception& e) {
        ShowMessage("Cannot save the sail chart file: " + p_fileName + "\n" + e.what());
        return false;
    }
}

namespace {

// The file the user picks, or empty when the dialog is cancelled.
std::string sail_chart_file_dialog(QWidget* p_parent, bool p_save, const char* p_title,
                                   const char* p_filter) {
    QFileDialog dialog(p_parent, p_title,
                       QString::fromStdString(sail_chart_settings().ExtractOpenedOrSavedFilePath()),
                       p_filter);
    dialog.setObjectName("SailChartFileDialog");
    dialog.setAcceptMode(p_save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(p_save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Added when the user types a name without extension: "chart" becomes "chart.sc".
    if (p_save)
        dialog.setDefaultSuffix("sc");
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst().toStdString();
}

constexpr const char* kSailChartOpenFilter = "Sail chart file (*.sc *.xml)";

} // namespace

// The selection is cleared first because it holds indices into the chart that is about to be
// replaced; it stays cleared when the dialog is cancelled. The file name is remembered before
// loading, so the folder is offered again even after a failed load.
void TFormSailChart::TBXItemOpenChartClick() {
    f_listeZoneSelected.vider();
    Dessiner();
    const std::string file = sail_chart_file_dialog(this, false, "Load sail chart", kSailChartOpenFilter);
    if (file.empty())
        return;
    sail_chart_settings().SaveOpenedFileName(file);
    LoadChartFromFile(file, false);
    Dessiner();
}

// Works like opening, but adds to the chart and does not record the file as the one opened.
void TFormSailChart::TBXItemImportChartClick() {
    f_listeZoneSelected.vider();
    Dessiner();
    const std::string file = sail_chart_file_dialog(this, false, "Import sail chart", kSailChartOpenFilter);
    if (file.empty())
        return;
    LoadChartFromFile(file, true);
    Dessiner();
}

void TFormSailChart::TBXItemSaveChartClick() {
    f_listeZoneSelected.vider();
    Dessiner();
    std::string file =
        sail_chart_file_dialog(this, true, "Save sail chart", "Sail chart file (*.sc);;XML file (*.xml)");
    if (file.empty())
        return;
    // Covers what the default suffix does not, a name with a foreign extension: "chart.txt" is
    // saved as "chart.sc".
    const std::string extension = sail_chart_extension(file);
    if (extension != ".sc" && extension != ".xml")
        file = std::filesystem::path(file).replace_extension(".sc").string();
    // The name is remembered only after a successful save.
    if (SaveChartToFile(file, kSailChartStamp))
        sail_chart_settings().SaveSavedFileName(file);
}

// A single file can be opened or imported, so the user is asked. Several are imported without a
// question, since opening them in turn would leave just the last one. After Cancel nothing is
// loaded, but the selection has been cleared and the chart is redrawn.
void TFormSailChart::DropFiles(const std::vector<std::string>& p_files) {
    if (p_files.empty())
        return;
    f_listeZoneSelected.vider();
    if (p_files.size() == 1) {
        // Captions follow the order of the buttons: Yes is shown as "Open" and No as "Import",
        // which is why mrYes replaces the chart and mrNo adds to it.
        const TModalResult answer = MessageDlgCaptions("Open file or import file?", mtConfirmation,
                                                       {mbYes, mbNo, mbCancel}, {"Open", "Import", "Cancel"});
        if (answer == mrYes) {
            sail_chart_settings().SaveOpenedFileName(p_files.front());
            LoadChartFromFile(p_files.front(), false);
        } else if (answer == mrNo) {
            LoadChartFromFile(p_files.front(), true);
        }
    } else {
        for (const std::string& file : p_files)
            LoadChartFromFile(file, true);
    }
    Dessiner();
}

// Accepts as soon as one local file is found. The extension is not looked at here;
// LoadChartFromFile refuses a file it does not know, with a message.
void TFormSailChart::dragEnterEvent(QDragEnterEvent* p_event) {
    const QMimeData* mime = p_event->mimeData();
    if (mime != nullptr && mime->hasUrls())
        for (const QUrl& url : mime->urls())
            if (url.isLocalFile()) {
                p_event->acceptProposedAction();
                return;
            }
    p_event->ignore();
}

void TFormSailChart::dropEvent(QDropEvent* p_event) {
    // The names are copied out of the event's data before DropFiles runs, because that call may
    // hold a dialog open.
    std::vector<std::string> files;
    if (const QMimeData* mime = p_event->mimeData())
        for (const QUrl& url : mime->urls())
            if (url.isLocalFile())
                files.push_back(url.toLocalFile().toStdString());
    if (files.empty()) {
        p_event->ignore();
        return;
    }
    p_event->acceptProposedAction();
    raise();
    activateWindow();
    Guarded("opening dropped files", [&] { DropFiles(files); });
}

// ---- commands -------------------------------------------------------------------------------

t_ZoneSailChart* TFormSailChart::SelectedZone() const {
    // The panel works on one zone, the first of the selection list. Callers have to test for null,
    // which stands for an empty selection.
    if (f_listeZoneSelected.GetCount() == 0)
        return nullptr;
    return f_SailChart->get_element(f_listeZoneSelected.get_valeur(0));
}

// Makes p_zone the whole selection; a negative index just clears it, which suits a chart stored
// without a selected zone.
void TFormSailChart::SelectOnly(int32_t p_zone) {
    f_listeZoneSelected.vider();
    if (p_zone >= 0)
        f_listeZoneSelected.ajouter(p_zone);
}

// Builds a ready-made item for the user to reshape, in degrees and knots: a curve is an open line
// of three points, a sail an outline of four whose last point repeats the first to close it.
void TFormSailChart::AddNewItem(bool p_curve) {
    auto zone = std::make_unique<t_ZoneSailChart>();
    zone->f_nomZone = p_curve ? "Reef_" : "Sail_";
    zone->f_typeZone = p_curve ? 1 : 0;
    const std::vector<t_vect2> points = p_curve
                                            ? std::vector<t_vect2>{{25, 8}, {40, 10}, {55, 8}}
                                            : std::vector<t_vect2>{{30, 10}, {45, 15}, {60, 10}, {30, 10}};
    // A point and its type are added together, since the two lists are matched by position.
    for (const t_vect2& point : points) {
        zone->f_PtsControleContour.Ajouter(point);
        zone->f_TypePtsControleContour.ajouter(0);
    }
    zone->f_couleurZone = p_curve ? t_coulRGB{0, 0, 0} : t_coulRGB{255, 100, 100};
    // The new item takes the text colour shown in the panel, which is that of the zone last
    // displayed there or black after an empty selection.
    zone->f_couleurTexteZone = sail_chart_rgb_of(f_textShapeColour);
    const ConfigFabrikSheetGroup& sheet = sail_chart_settings().f_config.FabrikSheet;
    zone->f_createdBy = sheet.FabricsName + " - " + sheet.DesignersName;
    zone->f_dateCreated = QDate::currentDate().toString("yyyy-MM-dd").toStdString();
    zone->invalider();
    // Ownership passes to the chart here and zone is empty afterwards, so its fields have to be
    // filled before this line. The new item is not selected.
    f_SailChart->ajouter(std::move(zone));
    Dessiner();
}

void TFormSailChart::TBXItemNewSailZoneClick() {
    AddNewItem(false);
}

void TFormSailChart::TBXItemNewCurveClick() {
    AddNewItem(true);
}

void TFormSailChart::TBXItemDeleteSailZoneClick() {
    const t_ZoneSailChart* zone = SelectedZone();
    if (zone == nullptr)
        return;
    if (MessageDlg("Delete \"" + zone->f_nomZone + "\"?", mtConfirmation, {mbYes, mbNo}) != mrYes)
        return;
    f_SailChart->supprimer(f_listeZoneSelected.get_valeur(0));
    // The selection is an index; kept after the removal it could denote a neighbour of the deleted
    // zone.
    f_listeZoneSelected.vider();
    Dessiner();
}

void TFormSailChart::TBXItemLockClick() {
    f_locked = !f_locked;
    // Qt toggles the checkable action by itself on a click. Setting it from f_locked keeps the
    // mark right also when this is called directly.
    f_commands.lock->setChecked(f_locked);
    Dessiner();
}

void TFormSailChart::TBXItemCopyToClipboardClick() {
    SaveSailChartPicture(1, {});
    ShowMessage("Saved in clipboard!");
}

void TFormSailChart::TBXItemGetClipboardInfoForAdminClick() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    std::string message = "Formats:";
    if (const QMimeData* mime = clipboard->mimeData())
        for (const QString& format : mime->formats())
            message += "\n" + format.toStdString();
    message += "\n\nClear clipboard content?\"";
    if (MessageDlg(message, mtConfirmation, {mbYes, mbNo}) == mrYes)
        clipboard->clear();
}

void TFormSailChart::TBXItemHelpClick() {
    ShowMessage("Hints:\n[Shift]+[Click on curve] to add a control point.\n"
                "[Ctrl]+[Click on point] to delete a control point\n"
                "[Alt]+[Click on point] to convert a control point from corner to smooth pt (or reverse)");
}

namespace {

// Every group name of the chart in upper case, sorted, once each.
std::vector<std::string> sail_chart_groups(const t_SailChart& p_chart) {
    // Upper case merges spellings, so "Jib" and "JIB" become one entry. Zones without a group
    // contribute an empty name.
    std::set<std::string> groups;
    for (int32_t i = 0; i < p_chart.GetCount(); ++i)
        if (const t_ZoneSailChart* zone = p_chart.get_element(i))
            groups.insert(sail_chart_upper_text(zone->f_groupZone));
    return {groups.begin(), groups.end()};
}

} // namespace

// The filter becomes a copy of the groups present now. A group named later is not in it until it
// is ticked or "All" is chosen again.
void TFormSailChart::TBXItemGroupFilterSelectAllClick() {
    f_listeZoneGroupFilter = sail_chart_groups(*f_SailChart);
    Dessiner();
}

void TFormSailChart::TBXItemGroupFilterSelectNoneClick() {
    f_listeZoneGroupFilter.clear();
    Dessiner();
}

void TFormSailChart::TBXSubmenuItemSelectZonePopup() {
    // The old entries hold zone indices that may no longer be right, so the menu is emptied first.
    // They are destroyed through deleteLater, once control is back in the event loop.
    for (QAction* action : f_commands.selectZone->actions()) {
        f_commands.selectZone->removeAction(action);
        action->deleteLater();
    }
    for (int32_t i = 0; i < f_SailChart->GetCount(); ++i) {
        const t_ZoneSailChart* zone = f_SailChart->get_element(i);
        if (zone == nullptr)
            continue;
        const QString name = QString::fromStdString(zone->f_nomZone);
        auto* item = new QWidgetAction(f_commands.selectZone);
        // Created without a parent because setDefaultWidget hands it to the action, which destroys
        // it.
        auto* box = new QCheckBox(name);
        box->setToolTip(name);
        box->setChecked(IsSelected(i));
        box->setContentsMargins(6, 2, 6, 2);
        // Zones that the chart does not show at present are listed in grey but can still be
        // chosen.
        if (!IsZoneShown(*zone)) {
            QPalette palette = box->palette();
            palette.setColor(QPalette::WindowText, Qt::gray);
            palette.setColor(QPalette::ButtonText, Qt::gray);
            box->setPalette(palette);
        }
        item->setDefaultWidget(box);
        item->setText(name);
        item->setToolTip(name);
        item->setCheckable(true);
        item->setChecked(IsSelected(i));
        // Connected to the box and to the action, since a mouse click reaches the box while the
        // keyboard triggers the action. A click on an embedded widget does not close the menu,
        // hence the explicit close. Choosing a ticked entry selects that zone again rather than
        // clearing it.
        const auto choose = [this, i] {
            Guarded("selecting an item", [this, i] {
                f_commands.selectZone->close();
                SelectOnly(i);
                Dessiner();
            });
        };
        connect(box, &QCheckBox::clicked, this, choose);
        connect(item, &QAction::triggered, this, choose);
        f_commands.selectZone->addAction(item);
    }
}

void TFormSailChart::TBXSubmenuItemGroupFilterPopup() {
    // A copy of the list, so removing actions from the menu does not shift the positions being
    // walked through.
    const QList<QAction*> actions = f_commands.groupFilter->actions();
    for (qsizetype k = 3; k < actions.size(); ++k) {
        f_commands.groupFilter->removeAction(actions[k]);
        actions[k]->deleteLater();
    }
    for (const std::string& group : sail_chart_groups(*f_SailChart)) {
        QAction* item = f_commands.groupFilter->addAction(QString::fromStdString(group));
        item->setCheckable(true);
        item->setChecked(std::find(f_listeZoneGroupFilter.begin(), f_listeZoneGroupFilter.end(), group) !=
                         f_listeZoneGroupFilter.end());
        // Ticking adds the group to the filter, unticking removes it. The name is captured by
        // value because the loop's variable is gone by then; it is already in upper case, so a
        // plain comparison finds it.
        connect(item, &QAction::triggered, this, [this, group] {
            Guarded("the group filter", [this, &group] {
                const auto found =
                    std::find(f_listeZoneGroupFilter.begin(), f_listeZoneGroupFilter.end(), group);
                if (found == f_listeZoneGroupFilter.end())
                    f_listeZoneGroupFilter.push_back(group);
                else
                    f_listeZoneGroupFilter.erase(found);
                Dessiner();
            });
        });
    }
}

// Rebuilds the list from three fixed names and the groups in use, compared without regard to case:
// a zone in "jib" adds nothing beside "Jib", one in "Staysail" adds an entry.
void TFormSailChart::ComboBoxGroupDropDown() {
    std::vector<QString> items{"Main", "Jib", "Kite"};
    for (int32_t i = 0; i < f_SailChart->GetCount(); ++i) {
        const t_ZoneSailChart* zone = f_SailChart->get_element(i);
        if (zone == nullptr)
            continue;
        const QString group = QString::fromStdString(zone->f_groupZone);
        const bool listed = std::any_of(items.begin(), items.end(), [&](const QString& p_item) {
            return p_item.compare(group, Qt::CaseInsensitive) == 0;
        });
        if (!listed)
            items.push_back(group);
    }
    std::sort(items.begin(), items.end(), [](const QString& p_a, const QString& p_b) {
        return p_a.compare(p_b, Qt::CaseInsensitive) < 0;
    });
    // Clearing the combo and adding the first item both change its text. With the flag on, that
    // would overwrite the selected zone's group, so it is off until the user's text is back in the
    // field.
    const bool previous = f_interfaceConnected;
    f_interfaceConnected = false;
    const QString text = f_comboGroup->currentText();
    f_comboGroup->clear();
    for (const QString& item : items)
        f_comboGroup->addItem(item);
    f_comboGroup->setEditText(text);
    f_interfaceConnected = previous;
}

void TFormSailChart::MoveText(int p_dx, int p_dy) {
    t_ZoneSailChart* zone = SelectedZone();
    if (zone == nullptr)
        return;
    // Rounding after the step keeps the offsets whole, as the hints show them: 2.4 moved by 1
    // gives 3.4 and is stored as 3.
    zone->f_OffsetText = {static_cast<float>(std::lround(zone->f_OffsetText[0] + float(p_dx))),
                          static_cast<float>(std::lround(zone->f_OffsetText[1] + float(p_dy)))};
    Dessiner();
}

void TFormSailChart::ChooseColour(bool p_textColour) {
    t_ZoneSailChart* zone = SelectedZone();
    if (zone == nullptr)
        return;
    QFrame* shape = p_textColour ? f_shapeTextColor : f_shapeZoneColor;
    const QColor chosen = QColorDialog::getColor(p_textColour ? f_textShapeColour : f_zoneShapeColour, this,
                                                 p_textColour ? "Text color" : "Item color");
    // An invalid colour means that the dialog was cancelled.
    if (!chosen.isValid())
        return;
    // Swatch and zone are changed together, so the panel matches the zone before the chart is
    // redrawn.
    ShowPanelColour(shape, chosen);
    (p_textColour ? zone->f_couleurTexteZone : zone->f_couleurZone) = sail_chart_rgb_of(chosen);
    Dessiner();
}

// Serves two kinds of watched widgets: the colour swatches with their labels, and the strip at the
// left edge. Returning true consumes the event; whatever is not handled goes on to the base class.
bool TFormSailChart::eventFilter(QObject* p_watched, QEvent* p_event) {
    const QEvent::Type type = p_event->type();
    if (type == QEvent::MouseButtonPress) {
        if (p_watched == f_shapeZoneColor || p_watched == f_shapeTextColor || p_watched == f_labelT1 ||
            p_watched == f_labelT2) {
            // Both halves of the "Text color" caption act like the text swatch.
            const bool text = p_watched != f_shapeZoneColor;
            Guarded("choosing a colour", [this, text] { ChooseColour(text); });
            return true;
        }
    }
    const bool mouseEvent =
        type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease;
    if (p_watched == f_panelLeft && mouseEvent) {
        auto* mouse = static_cast<QMouseEvent*>(p_event);
        if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
            // The window system is asked to do the resizing first; if it agrees, no further moves
            // need handling here. Otherwise, or when the widget is embedded in another window, the
            // drag is followed by hand below.
            if (isWindow() && windowHandle() != nullptr && windowHandle()->startSystemResize(Qt::LeftEdge))
                return true;
            f_sizingLeft = true;
            // Screen coordinates are needed because the strip moves with the edge during the drag,
            // which would falsify positions relative to it.
            f_sizingStartX = mouse->globalPosition().toPoint().x();
            f_sizingStartWidth = width();
            return true;
        }
        if (type == QEvent::MouseMove && f_sizingLeft) {
            // The right edge must stay put, so left edge and width change together. With x 300 and
            // width 760 the right edge is at 1060; a pull of 20 to the left gives width 780 and x
            // 280. The width does not go below the minimum size hint.
            const int right = x() + width();
            const int newWidth =
                std::max(minimumSizeHint().width(),
                         f_sizingStartWidth - (mouse->globalPosition().toPoint().x() - f_sizingStartX));
            setGeometry(right - newWidth, y(), newWidth, height());
            return true;
        }
        if (type == QEvent::MouseButtonRelease && f_sizingLeft) {
            f_sizingLeft = false;
            return true;
        }
    }
    return QWidget::eventFilter(p_watched, p_event);
}

} // namespace tv
