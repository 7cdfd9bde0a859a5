// The 3D view window's overlays for checking a sail: the measurement points, the measurement-rule
// list with its tooltip, the panel-check legend, the tape-layer spreading of string sails, the
// string-script warning and the link to the section window.
#include "view/window3d/form_visu_skeleton.h"

#include "boat/bateau.h"
#include "boat/sail/voile_sk.h"
#include "foundation/ui/dialogs.h"
#include "foundation/units.h"
#include "measurement/records/gauge_display.h"
#include "settings/tarvano_software.h"
#include "surface/skeleton.h"
#include "view/render/guarded.h"
#include "view/window3d/form_visu_skeleton_windows.h"
#include "view/window3d/visu_mrules.h"
#include "view/windows/form_show_hide_string_scripts.h"
#include "view/windows/form_tooltip_gauge.h"
#include "view/windows/form_visu_section.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QGestureEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSlider>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tv {

namespace {

using OT = VisuSkeletonToggles;

// Row height in pixels that the delegate's sizeHint reports. RefreshMeasurementRulesList allows
// one pixel more per row, so 5 rules make a list of 5 * (13 + 1) = 70 pixels.
constexpr int kMRulesItemHeight = 13;
// The panel's width until the first filled list replaces it with one measured from the texts.
constexpr int kMRulesPanelWidth = 82;
constexpr int kMRulesTitleHeight = 45;
constexpr int kGaugeImageSide = 14;
constexpr int kColourMapWidth = 16;
constexpr int kColourMapHeight = 100;
const QColor kMRulesSelection(200, 235, 250);

// The hourglass over the window for the time of a scope, put back however the scope ends.
class OverlayBusyCursor {
public:
    // Qt stacks override cursors, so these scopes may nest: MRulesClick holds one while
    // RefreshMeasurementRulesList pushes and pops a second.
    OverlayBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~OverlayBusyCursor() { QApplication::restoreOverrideCursor(); }
    // A copy would restore a second time and take off a cursor that an outer scope still needs.
    OverlayBusyCursor(const OverlayBusyCursor&) = delete;
    OverlayBusyCursor& operator=(const OverlayBusyCursor&) = delete;
};

// The first picture of the gauge image list: a warning sign.
QPixmap gauge_warning_picture() {
    QPixmap picture(kGaugeImageSide, kGaugeImageSide);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(150, 90, 0), 1));
    painter.setBrush(QColor(255, 200, 0));
    // These coordinates are written for a square of 14 pixels; a change of kGaugeImageSide needs
    // them redrawn too.
    painter.drawPolygon(QPolygonF({QPointF(7, 0.5), QPointF(13.5, 13.5), QPointF(0.5, 13.5)}));
    painter.setPen(QPen(Qt::black, 1.6));
    painter.drawLine(QPointF(7, 5), QPointF(7, 9.5));
    painter.drawPoint(QPointF(7, 11.8));
    return picture;
}

// Draws a rules line: light blue when selected, the warning picture and red text for a line
// with a warning.
class MRulesLineDelegate : public QStyledItemDelegate {
public:
    // Keeps a reference to the warnings, not a copy, so a refilled list is seen at the next paint
    // with no further call. The string list must therefore outlive the delegate. The picture is
    // drawn once here and reused for the rows.
    MRulesLineDelegate(QObject* p_parent, const TStringList& p_warnings)
        : QStyledItemDelegate(p_parent), f_warnings(p_warnings), f_picture(gauge_warning_picture()) {}

    void paint(QPainter* p_painter, const QStyleOptionViewItem& p_option,
               const QModelIndex& p_index) const override {
        // The view lends the same painter for its other rows, so the pen and font set here have to
        // be undone by the restore at the end.
        p_painter->save();
        const QRect r = p_option.rect;
        const bool selected = (p_option.state & QStyle::State_Selected) != 0;
        p_painter->fillRect(r, selected ? kMRulesSelection : p_option.palette.base().color());
        const int row = p_index.row();
        // Row i of the list goes with entry i of the warnings, so both must be filled in step. A
        // row past the end of the warnings is drawn as a plain line instead of reading out of
        // range.
        const bool warning = row >= 0 && row < f_warnings.GetCount() && !f_warnings[row].empty();
        int left = r.left() + 2;
        QColor text = selected ? QColor(Qt::black) : p_option.palette.text().color();
        if (warning) {
            p_painter->drawPixmap(left, r.top() + (r.height() - kGaugeImageSide) / 2, f_picture);
            // The text gives way to the picture: it starts at 2 + 14 + 6 = 22 pixels from the
            // row's left edge, against 2 for a line without a warning.
            left += kGaugeImageSide + 6;
            // Set after the colour chosen for the selection, so a selected line with a warning
            // stays red on the light blue.
            text = Qt::red;
        }
        p_painter->setPen(text);
        p_painter->setFont(p_option.font);
        p_painter->drawText(QRect(left, r.top(), r.right() - left, r.height()),
                            Qt::AlignLeft | Qt::AlignVCenter, p_index.data().toString());
        p_painter->restore();
    }

    // The height is fixed whatever the font, because the list's height is worked out from the same
    // constant; the width is left to the base class.
    QSize sizeHint(const QStyleOptionViewItem& p_option, const QModelIndex& p_index) const override {
        return {QStyledItemDelegate::sizeHint(p_option, p_index).width(), kMRulesItemHeight};
    }

private:
    // Belongs to the form, which refills it together with the list; an empty string means no
    // warning for that row.
    const TStringList& f_warnings;
    QPixmap f_picture;
};

// Takes metres and writes them in the application's small unit with its number of digits. Both
// settings are read at each call, so a changed unit shows the next time the legend is updated.
QString small_length_text(double p_metres) {
    const t_TarvanoSoftware& application = tarvano_software();
    return QString::fromStdString(format_measure(TU_M, application.GetUnitSmall(), TM_LONGUEUR, p_metres,
                                                 application.GetDigitsSmall(), false));
}

} // namespace

// Needs f_panelGesture to exist, since the two panels are its children. The panels and warnings
// are created hidden: UpdateMRulesPanelVisibility, PreparePanelCheck and the scene's callbacks
// decide later when they show. The widgets are freed by their Qt parents.
void TFormVisuSkeleton::BuildOverlayControls() {
    // The measurement-rule panel, at the left of the view.
    f_panelMRules = new QWidget(f_panelGesture);
    f_panelMRules->setObjectName("TBXAlignmentPanelMRules");
    f_panelMRules->setAutoFillBackground(true);
    f_panelMRules->setFixedWidth(kMRulesPanelWidth);
    auto* rulesLayout = new QVBoxLayout(f_panelMRules);
    rulesLayout->setContentsMargins(2, 2, 2, 2);
    rulesLayout->setSpacing(2);
    f_labelMRules = new QLabel("M. Rules:", f_panelMRules);
    f_labelMRules->setObjectName("TBXLabelMRules");
    f_labelMRules->setWordWrap(true);
    f_labelMRules->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Without this policy the label would not emit customContextMenuRequested, and the menu
    // connected below would not open.
    f_labelMRules->setContextMenuPolicy(Qt::CustomContextMenu);
    f_popupMRules = new QMenu(f_labelMRules);
    f_popupMRules->setObjectName("TBXPopupMenuMRules");
    QAction* edit = f_popupMRules->addAction("Edit measurement rules");
    edit->setObjectName("TBXItemEditMeasurementRules");
    QObject::connect(edit, &QAction::triggered, this, [this] {
        Guarded("binding the measurement rules", [this] { EditMeasurementRulesClick(); });
    });
    // The signal gives the point in the label's coordinates, while popup wants it on the screen,
    // hence the mapping.
    QObject::connect(f_labelMRules, &QLabel::customContextMenuRequested, this,
                     [this](const QPoint& p_at) { f_popupMRules->popup(f_labelMRules->mapToGlobal(p_at)); });
    // A QLabel has no signal for a double click; eventFilter catches it here and turns it into
    // MRulesClick.
    f_labelMRules->installEventFilter(this);
    rulesLayout->addWidget(f_labelMRules);
    f_listBoxGaugeVS = new QListWidget(f_panelMRules);
    f_listBoxGaugeVS->setObjectName("ListBoxGaugeVS");
    QFont small = f_listBoxGaugeVS->font();
    small.setPixelSize(10);
    f_listBoxGaugeVS->setFont(small);
    f_listBoxGaugeVS->setUniformItemSizes(true);
    // No scroll bars are needed: RefreshMeasurementRulesList sizes the list to the number of lines
    // and the width of their texts.
    f_listBoxGaugeVS->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    f_listBoxGaugeVS->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The view does not take ownership of a delegate, so the list is also given as its parent to
    // have it freed.
    f_listBoxGaugeVS->setItemDelegate(new MRulesLineDelegate(f_listBoxGaugeVS, f_ruleWarnings));
    // Mouse events of an item view arrive at its viewport, not at the list widget, so the filter
    // must sit there to see the presses and releases.
    f_listBoxGaugeVS->viewport()->installEventFilter(this);
    rulesLayout->addWidget(f_listBoxGaugeVS);
    rulesLayout->addStretch(1);
    f_panelMRules->hide();

    f_timerToolTip = new QTimer(this);
    f_timerToolTip->setObjectName("TimerToolTip");
    // The delay in milliseconds between the press on a line and its tooltip. The timer repeats by
    // nature, but TimerToolTipTimer stops it at the first tick, so one press gives one showing.
    f_timerToolTip->setInterval(100);
    QObject::connect(f_timerToolTip, &QTimer::timeout, this,
                     [this] { Guarded("showing a measurement rule", [this] { TimerToolTipTimer(); }); });

    // The panel-check legend, at the bottom left of the view.
    f_panelCheckPanels = new QWidget(f_panelGesture);
    f_panelCheckPanels->setObjectName("PanelCheckPanels");
    f_panelCheckPanels->setAutoFillBackground(true);
    auto* legend = new QVBoxLayout(f_panelCheckPanels);
    legend->setContentsMargins(4, 4, 4, 4);
    legend->setSpacing(2);
    auto* mapRow = new QHBoxLayout;
    f_imageColorMap = new QLabel(f_panelCheckPanels);
    f_imageColorMap->setObjectName("ImageColorMap");
    // DrawPanelCheckColourMap reads its picture size from this label, so the size must be fixed
    // before the map is drawn.
    f_imageColorMap->setFixedSize(kColourMapWidth, kColourMapHeight);
    mapRow->addWidget(f_imageColorMap);
    auto* marks = new QVBoxLayout;
    const auto legend_label = [this](const char* p_name) {
        auto* label = new QLabel(f_panelCheckPanels);
        label->setObjectName(p_name);
        return label;
    };
    f_labelMax = legend_label("LabelMax");
    f_labelMiddle = legend_label("LabelMiddle");
    f_labelMin = legend_label("LabelMin");
    // The stretches between the three labels hold them against the top, middle and bottom of the
    // colour map, where the threshold, its half and zero belong.
    marks->addWidget(f_labelMax, 0, Qt::AlignTop);
    marks->addStretch(1);
    marks->addWidget(f_labelMiddle);
    marks->addStretch(1);
    marks->addWidget(f_labelMin, 0, Qt::AlignBottom);
    mapRow->addLayout(marks);
    legend->addLayout(mapRow);
    auto* valueRow = new QHBoxLayout;
    f_labelValueDistThreshold = legend_label("LabelValueDistThreshold");
    f_labelUniteDistThreshold = legend_label("LabelUniteDistThreshold");
    valueRow->addWidget(f_labelValueDistThreshold);
    valueRow->addWidget(f_labelUniteDistThreshold);
    valueRow->addStretch(1);
    legend->addLayout(valueRow);
    f_trackBarMaxDistThreshold = new QSlider(Qt::Horizontal, f_panelCheckPanels);
    f_trackBarMaxDistThreshold->setObjectName("JvTrackBarMaxDistThreshold");
    // The positions are thousandths of a metre, as GetPanelCheckThreshold reads them. Starting at
    // 1 keeps the threshold above zero.
    f_trackBarMaxDistThreshold->setRange(1, 100);
    f_trackBarMaxDistThreshold->setPageStep(1);
    // Set before the signals are connected, so that the starting value does not set off a legend
    // update and a scene rebuild.
    f_trackBarMaxDistThreshold->setValue(15);
    f_trackBarMaxDistThreshold->setFixedWidth(100);
    legend->addWidget(f_trackBarMaxDistThreshold);
    // The legend follows when the track bar is let go (mouse or keys), not while it is dragged.
    QObject::connect(f_trackBarMaxDistThreshold, &QSlider::sliderReleased, this,
                     [this] { Guarded("the panel-check threshold", [this] { UpdatePanelCheckLegend(); }); });
    QObject::connect(f_trackBarMaxDistThreshold, &QSlider::valueChanged, this, [this] {
        // While dragged the slider is down, and sliderReleased reports the end. Keys, the wheel or
        // setValue change it with the slider up and are handled here. Updating during the drag
        // would rebuild the scene at each step.
        if (!f_trackBarMaxDistThreshold->isSliderDown())
            Guarded("the panel-check threshold", [this] { UpdatePanelCheckLegend(); });
    });
    f_panelCheckPanels->adjustSize();
    f_panelCheckPanels->hide();

    // The warnings, centred over the view under the quick bar.
    const auto warning_panel = [this](const char* p_name, const char* p_caption) {
        // A child of the window itself and in no layout: PlaceWarningPanels gives its height on
        // the window and CentreWarningPanels its horizontal place.
        auto* panel = new QLabel(p_caption, this);
        panel->setObjectName(p_name);
        panel->setAlignment(Qt::AlignCenter);
        panel->setMargin(4);
        panel->setStyleSheet("background-color: rgb(255, 255, 190); color: rgb(190, 0, 0);"
                             " border: 1px solid rgb(190, 0, 0);");
        // With no layout to size it, the label must take its text's size here; CentreWarningPanels
        // relies on that width.
        panel->adjustSize();
        panel->hide();
        return panel;
    };
    f_panelWarningYarnScriptHidden =
        warning_panel("PanelWarningYarnScriptHidden", "Warning, some yarn scripts are not displayed");
    f_panelWarningSailEdgeMeasurements =
        warning_panel("PanelWarningSailEdgeMeasurements", "Sail measurements have changed");
}

// Connects the menu actions and hands the scene its callbacks. These use the panels made by
// BuildOverlayControls, which must have run before the scene calls them.
void TFormVisuSkeleton::ConnectOverlayCommands() {
    const VisuSkeletonCommands& c = f_commands;
    Connect(c.displayHideScripts, [this] { DisplayHideScriptsClick(); });
    Connect(c.tapeLayersSpreadingParam, [this] { TapeLayersSpreadingParamClick(); });
    struct ParametersItem {
        QAction* item;
        Toggle mode;
    };
    for (const ParametersItem& p : {ParametersItem{c.verticalsParameters, &OT::Verticals},
                                    ParametersItem{c.sectionsParameters, &OT::Sections},
                                    ParametersItem{c.curvaturesParameters, &OT::Curvatures},
                                    ParametersItem{c.lmvCurvParameters, &OT::LmvCurv}}) {
        // Copied out of the loop's temporary list, because the connected lambda runs long after
        // that list has gone.
        const Toggle mode = p.mode;
        Connect(p.item, [this, mode] { ParametersClick(mode); });
    }
    f_scene->OnCurrentSailChanged = [this] { UpdateMRulesPanelVisibility(); };
    // Looks up the form's own OnGetGaugeDisplay at the time of the call, so it may be set or
    // replaced after this connection; unset, it gives null.
    f_scene->OnGetGaugeDisplay = [this]() -> IGaugeDisplay* {
        return OnGetGaugeDisplay ? OnGetGaugeDisplay() : nullptr;
    };
    // PreparePanelCheck puts the current threshold into the scene, which must have it before the
    // build uses it.
    f_scene->OnBuildStarting = [this] { PreparePanelCheck(); };
    f_scene->OnStringScriptWindowExists = [] { return ExistingFormShowHideStringScripts() != nullptr; };
    f_scene->OnYarnScriptWarning = [this](bool p_show) {
        // The visibility is changed first because PlaceWarningPanels skips hidden panels and
        // closes the gap they leave.
        f_panelWarningYarnScriptHidden->setVisible(p_show);
        PlaceWarningPanels();
    };
}

// The scene takes the boat first, then the section window, if there is one, gets the boat's list
// of sails, or null when there is no boat.
void TFormVisuSkeleton::SetCurrentBoat(t_bateau* p_boat) {
    f_scene->SetCurrentBoat(p_boat);
    if (TFormVisuSection* section = f_sectionWindow.data())
        section->SetlisteVoileSk(p_boat != nullptr ? &p_boat->Getliste_voiles() : nullptr);
}

void TFormVisuSkeleton::SetCurrentSail(t_VoileSk* p_sail) {
    f_scene->SetCurrentSail(p_sail);
    if (TFormVisuSection* section = f_sectionWindow.data())
        section->SetVoileSk(p_sail);
}

// Attaches the section window, or detaches it when null. Its callback captures this form, so a
// window that is replaced has the callback cleared and can no longer ask this form for a rebuild.
// Passing the same window again keeps it attached and gives it the current boat and sail once
// more.
void TFormVisuSkeleton::SetSectionWindow(TFormVisuSection* p_window) {
    TFormVisuSection* previous = f_sectionWindow.data();
    if (previous != nullptr && previous != p_window)
        previous->OnRebuildScene = nullptr;
    f_sectionWindow = p_window;
    if (p_window != nullptr) {
        p_window->OnRebuildScene = [this] { RequestRebuildScene(); };
        // The sail list goes in before the current sail, the same order as SetCurrentBoat followed
        // by SetCurrentSail.
        if (t_bateau* boat = GetCurrentBoat())
            p_window->SetlisteVoileSk(&boat->Getliste_voiles());
        p_window->SetVoileSk(GetCurrentSail());
    }
}

TFormVisuSection* TFormVisuSkeleton::GetSectionWindow() const {
    return f_sectionWindow.data();
}

TFormToolTipGauge* TFormVisuSkeleton::GetToolTipGaugeWindow() const {
    return f_toolTipGauge.data();
}

// Works as SetSectionWindow does: the replaced window loses its callback into this form, and the
// new one asks for the gauge display through the form at each call.
void TFormVisuSkeleton::SetToolTipGaugeWindow(TFormToolTipGauge* p_window) {
    TFormToolTipGauge* previous = f_toolTipGauge.data();
    if (previous != nullptr && previous != p_window)
        previous->OnGetGaugeDisplay = nullptr;
    f_toolTipGauge = p_window;
    if (p_window != nullptr)
        p_window->OnGetGaugeDisplay = [this]() -> IGaugeDisplay* {
            return OnGetGaugeDisplay ? OnGetGaugeDisplay() : nullptr;
        };
}

// ---- measurements ---------------------------------------------------------------------------

void TFormVisuSkeleton::ClearMeasurePoints(int32_t p_kind) {
    // Points, sub-points and kind change together, so points taken for one kind of measurement are
    // not left standing under another.
    f_scene->GetMeasurePoints().vider();
    f_scene->GetMeasureSubPoints().vider();
    f_scene->SetMeasureKind(p_kind);
}

// ---- the measurement-rule overlay -------------------------------------------------------------

void TFormVisuSkeleton::MRulesClick() {
    OverlayBusyCursor busy;
    // Flipped before anything else, since the list refresh, the panel's visibility and the menu
    // check below read this flag.
    f_scene->f_mRulesHidden = !f_scene->f_mRulesHidden;
    bool pointsUsed = false;
    if (!f_scene->f_mRulesHidden)
        pointsUsed = RefreshMeasurementRulesList();
    // When the rules come on, the scene is rebuilt only if they use points of the sail. When they
    // go off it is rebuilt regardless, because the use of points is not worked out on that path.
    if (pointsUsed || f_scene->f_mRulesHidden)
        RequestRebuildScene();
    UpdateMRulesPanelVisibility();
    UpdateMRulesCheck();
}

void TFormVisuSkeleton::UpdateMRulesCheck() {
    // The scene stores whether the rules are hidden and the toggles whether they are shown, hence
    // the negation.
    GetToggles().MRules = !f_scene->f_mRulesHidden;
    // setChecked emits toggled when the state changes; the flag is down for just that time to mark
    // the change as coming from the program and not from the user.
    f_interfaceConnected = false;
    GetToggleItem(&OT::MRules)->setChecked(GetToggles().MRules);
    f_interfaceConnected = true;
}

// The panel shows only when the rules are on and the current sail has a skeleton that names a
// rules file; a missing sail or skeleton or an empty file name hides it.
void TFormVisuSkeleton::UpdateMRulesPanelVisibility() {
    const t_VoileSk* sail = GetCurrentSail();
    const bool visible = !f_scene->f_mRulesHidden && sail != nullptr && sail->Getskeleton() != nullptr &&
                         !sail->Getskeleton()->GetMRulesFilename().empty();
    // isVisibleTo asks whether the panel would show if its parent did. isVisible would answer
    // false for as long as the window is closed, and the comparison would then be wrong.
    if (f_panelMRules->isVisibleTo(f_panelGesture) != visible) {
        f_panelMRules->setVisible(visible);
        if (visible)
            f_panelMRules->raise();
    }
}

// Refills the list from the gauge display and fits the panel to it. Returns true when the gauge
// uses named points, which tells MRulesClick to rebuild the scene. With the rules hidden it leaves
// the list empty and returns false. The sail is the application's current one.
bool TFormVisuSkeleton::RefreshMeasurementRulesList() {
    OverlayBusyCursor busy;
    f_listBoxGaugeVS->clear();
    // Cleared along with the list, since the delegate and the tooltip pair the two by row number.
    f_ruleWarnings.Clear();
    t_TarvanoSoftware& application = tarvano_software();
    t_VoileSk* sail = application.GetCurrentSail();
    bool pointsUsed = false;
    IGaugeDisplay* gauge = OnGetGaugeDisplay ? OnGetGaugeDisplay() : nullptr;
    if (!f_scene->f_mRulesHidden) {
        // The gauge must be brought to the current sail before its file path, lines and used
        // points are read below.
        if (gauge != nullptr)
            gauge->updateWithVoileSk(sail);
        const std::string titlePath =
            mrules_title_path(gauge != nullptr ? gauge->GetfilePathGauge() : std::string(),
                              application.GetSettings().f_config.Paths.MRulesPath,
                              sail != nullptr ? sail->Getfilename() : std::string());
        // The tooltip carries the whole path, while the label has room just for the caption made
        // from it.
        f_labelMRules->setToolTip(QString::fromStdString(titlePath));
        f_labelMRules->setText(QString::fromStdString(mrules_title_caption(titlePath)));
        f_labelMRules->setFixedHeight(kMRulesTitleHeight);

        // Without a gauge display the list still gets one line, "--", so the sizes below are
        // worked out from at least that text.
        std::vector<MRulesLine> lines;
        if (gauge != nullptr)
            lines = mrules_lines(*gauge);
        else
            lines.push_back({"--", ""});
        for (const MRulesLine& line : lines) {
            // The warning goes in before its line, so a row is never in the list without its
            // warning being there for the delegate.
            f_ruleWarnings.Add(line.warning);
            f_listBoxGaugeVS->addItem(QString::fromStdString(line.text));
        }
        // Measured with the list's own small font, which is also the one the delegate draws with.
        const QFontMetrics metrics(f_listBoxGaugeVS->font());
        const int32_t width = mrules_text_width(lines, [&](const std::string& p_text) {
            return static_cast<int32_t>(metrics.horizontalAdvance(QString::fromStdString(p_text)));
        });
        const int count = static_cast<int>(lines.size());
        f_listBoxGaugeVS->setFixedHeight(count * (kMRulesItemHeight + 1));
        // The widths depend on each other. For texts 60 pixels wide the list gets 68, the panel 73
        // and the label 69, which is the panel less its two margins of 2.
        f_listBoxGaugeVS->setFixedWidth(width + 8);
        f_panelMRules->setFixedWidth(width + 13);
        f_labelMRules->setFixedWidth(width + 13 - 4);
        f_panelMRules->adjustSize();
        pointsUsed = gauge != nullptr && gauge->GetnomsPointsUsedForGauge().GetCount() > 0;
    }
    // Also reached with the rules hidden, so that the panel goes away in that case too.
    UpdateMRulesPanelVisibility();
    return pointsUsed;
}

// Reached from the label's context menu: binds the gauge display to the application's current
// sail, and does nothing when there is no display.
void TFormVisuSkeleton::EditMeasurementRulesClick() {
    if (IGaugeDisplay* gauge = OnGetGaugeDisplay ? OnGetGaugeDisplay() : nullptr)
        gauge->updateWithVoileSk(tarvano_software().GetCurrentSail());
}

// Places the tooltip and starts the timer, without showing anything yet. eventFilter calls this
// before the list has handled the press, so the current row is still the old one; the timer's
// delay lets the list select the new row first.
void TFormVisuSkeleton::ListBoxGaugeVSMouseDown(QPoint p_globalPos) {
    if (TFormToolTipGauge* tooltip = f_toolTipGauge.data()) {
        QPoint at = p_globalPos;
        // Raised so that its bottom stays on the screen.
        if (const QScreen* screen = QGuiApplication::screenAt(p_globalPos)) {
            const int bottom = screen->availableGeometry().bottom();
            // For a screen ending at 1079 and a tooltip 200 high, a press at 950 would reach 1150,
            // so the tooltip is moved up to 879.
            if (at.y() + tooltip->height() > bottom)
                at.setY(bottom - tooltip->height());
        }
        tooltip->move(at);
    }
    f_tooltipList = f_listBoxGaugeVS;
    // Starting a timer that already runs begins its delay again, so a second quick press waits the
    // full time.
    f_timerToolTip->start();
}

void TFormVisuSkeleton::TimerToolTipTimer() {
    // Stopped first, even when there is no tooltip window, or the timer would go on ticking.
    f_timerToolTip->stop();
    TFormToolTipGauge* tooltip = f_toolTipGauge.data();
    if (tooltip == nullptr)
        return;
    QListWidget* list = f_tooltipList;
    // currentRow is -1 when no line is current; line then stays null and the tooltip is hidden.
    const int row = list != nullptr ? list->currentRow() : -1;
    const QListWidgetItem* line = row >= 0 ? list->item(row) : nullptr;
    if (line != nullptr) {
        tooltip->show();
        const std::string warning = row < f_ruleWarnings.GetCount() ? f_ruleWarnings[row] : std::string();
        tooltip->redessiner(line->text().toStdString(), warning);
        tooltip->raise();
    } else {
        tooltip->hide();
    }
}

// The tooltip lasts as long as the button is held. Stopping the timer also covers a release before
// the delay is over, which would otherwise show a tooltip with nothing left to hide it.
void TFormVisuSkeleton::ListBoxGaugeVSMouseUp() {
    f_timerToolTip->stop();
    if (TFormToolTipGauge* tooltip = f_toolTipGauge.data())
        tooltip->hide();
}

// The one filter for the widgets this window watches. Returning true keeps the event from its
// widget; what is not handled goes on to QMainWindow.
bool TFormVisuSkeleton::eventFilter(QObject* p_watched, QEvent* p_event) {
    // Keys are offered to PreviewKey whatever the watched widget, before the tests by widget; a
    // key it uses goes no further.
    if (p_event->type() == QEvent::KeyPress) {
        const bool used = PreviewKey(*static_cast<QKeyEvent*>(p_event));
        // The window is the last to see a key on its way up: the next one is another.
        if (p_watched == this)
            f_previewedKey = nullptr;
        if (used)
            return true;
    }
    if (p_watched == f_panelGesture && p_event->type() == QEvent::Gesture)
        return GestureEvent(*static_cast<QGestureEvent*>(p_event));
    if ((p_watched == f_imageRotate || p_watched == f_imagePan) &&
        p_event->type() == QEvent::MouseButtonPress) {
        Guarded("the pan/rotate bar", [&] { PanRotateBarClick(p_watched == f_imageRotate); });
        return true;
    }
    if (p_watched == f_labelMRules && p_event->type() == QEvent::MouseButtonDblClick) {
        Guarded("the measurement rules", [this] { MRulesClick(); });
        return true;
    }
    // The null test is needed because the label's filter is installed before the list is created,
    // so events can come through here in between.
    if (f_listBoxGaugeVS != nullptr && p_watched == f_listBoxGaugeVS->viewport()) {
        // Press and release are noted but not consumed: the list must still get the press to
        // change its current row, which TimerToolTipTimer reads.
        if (p_event->type() == QEvent::MouseButtonPress) {
            const QPoint at = static_cast<QMouseEvent*>(p_event)->globalPosition().toPoint();
            Guarded("placing the measurement-rule tooltip", [&] { ListBoxGaugeVSMouseDown(at); });
        } else if (p_event->type() == QEvent::MouseButtonRelease) {
            Guarded("hiding the measurement-rule tooltip", [this] { ListBoxGaugeVSMouseUp(); });
        }
    }
    return QMainWindow::eventFilter(p_watched, p_event);
}

// ---- the panel check ----------------------------------------------------------------------------

float TFormVisuSkeleton::GetPanelCheckThreshold() const {
    // One step of the track bar is a thousandth of a metre: position 15 gives 0.015 m, whatever
    // unit the legend is written in.
    return static_cast<float>(f_trackBarMaxDistThreshold->value()) / 1000.0f;
}

// Writes the threshold, its half and zero beside the colour map, then recolours the sail. At
// position 15 the marks stand for 0.015, 0.0075 and 0 metres, shown in the small unit.
void TFormVisuSkeleton::UpdatePanelCheckLegend() {
    const double threshold = GetPanelCheckThreshold();
    const QString value = small_length_text(threshold);
    f_labelValueDistThreshold->setText(value);
    f_labelMax->setText(">=" + value);
    f_labelMin->setText("0");
    f_labelMiddle->setText(small_length_text(threshold / 2));
    // repaint draws at once, where update would wait for the event loop; the labels are thus
    // current before the rebuild below begins.
    for (QLabel* label : {f_labelMax, f_labelMiddle, f_labelMin})
        label->repaint();
    if (t_VoileSk* sail = GetCurrentSail()) {
        // The sail's panel-check colours were made for the old threshold, so they are invalidated
        // before the scene is rebuilt.
        sail->invaliderCouleurMaillageCheckPanel();
        RebuildScene();
    }
}

void TFormVisuSkeleton::DrawPanelCheckColourMap() {
    const int h = f_imageColorMap->height();
    QImage map(f_imageColorMap->width(), h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        // Blue grows and red fades from top to bottom. For a height of 100, row 0 is (255, 0, 0),
        // row 50 gives 127.5, rounded to 128, so (127, 0, 128), and row 99 is (3, 0, 252).
        const int b = static_cast<int>(std::lround(y * 255.0 / h));
        const QRgb colour = qRgb(255 - b, 0, b);
        for (int x = 0; x < map.width(); ++x)
            map.setPixel(x, y, colour);
    }
    f_imageColorMap->setPixmap(QPixmap::fromImage(map));
}

void TFormVisuSkeleton::PlaceBottomPanels() {
    // Sized first, since the position is counted up from the bottom: a panel 150 high in a viewer
    // of 600 goes to 600 - 150 - 1 = 449.
    f_panelCheckPanels->adjustSize();
    f_panelCheckPanels->move(0, f_viewer->height() - f_panelCheckPanels->height() - 1);
    f_panelCheckPanels->raise();
}

void TFormVisuSkeleton::PreparePanelCheck() {
    // Follows the toggle at each build, so the legend appears and goes with the panel check
    // itself.
    f_panelCheckPanels->setVisible(GetToggles().PanelCheck);
    PlaceBottomPanels();
    f_labelUniteDistThreshold->setText(
        QString::fromStdString(unit_symbol(tarvano_software().GetUnitSmall(), TM_LONGUEUR, true, false)));
    f_scene->f_panelCheckThreshold = GetPanelCheckThreshold();
}

// Stacks the visible warnings downwards and leaves their horizontal place to CentreWarningPanels.
// With a quick bar whose last row is 53, the first goes to 2 + 53 + 1 = 56; if it is 20 high, the
// second goes to 78. When the first is hidden the second takes its place at 56.
void TFormVisuSkeleton::PlaceWarningPanels() {
    int y = 2;
    if (f_quickBar->isVisible())
        y += f_quickBar->geometry().bottom() + 1;
    else
        y += centralWidget()->y();
    if (f_panelWarningYarnScriptHidden->isVisibleTo(this)) {
        f_panelWarningYarnScriptHidden->move(f_panelWarningYarnScriptHidden->x(), y);
        f_panelWarningYarnScriptHidden->raise();
        y += f_panelWarningYarnScriptHidden->height() + 2;
    }
    if (f_panelWarningSailEdgeMeasurements->isVisibleTo(this)) {
        f_panelWarningSailEdgeMeasurements->move(f_panelWarningSailEdgeMeasurements->x(), y);
        f_panelWarningSailEdgeMeasurements->raise();
    }
}

// Changes just the horizontal place, the counterpart of PlaceWarningPanels. In a window 1000 wide,
// a panel of 251 goes to 374.5, rounded to 375.
void TFormVisuSkeleton::CentreWarningPanels() {
    for (QWidget* panel : {static_cast<QWidget*>(f_panelWarningYarnScriptHidden),
                           static_cast<QWidget*>(f_panelWarningSailEdgeMeasurements)})
        panel->move(static_cast<int>(std::lround(width() / 2.0 - panel->width() / 2.0)), panel->y());
}

// ---- tape layers and string scripts -------------------------------------------------------------

void TFormVisuSkeleton::TapeLayersSpreadingParamClick() {
    const t_TarvanoSoftware& application = tarvano_software();
    const t_Unite unit = application.GetUnitSmall();
    // The scene holds the spreading in metres; the dialogue shows it in the small unit, the same
    // one in which ApplyTapeSpreadingText reads the answer.
    std::string text = format_measure(TU_M, unit, TM_LONGUEUR, f_scene->f_tapeSpreadingFactor,
                                      application.GetDigitsSmall(), false);
    if (input_query_dialog("Tape layers spreading",
                           "Enter the tape layers spreading value (" +
                               unit_symbol(unit, TM_LONGUEUR, true, false) + ")",
                           text, 180))
        ApplyTapeSpreadingText(text);
}

// A text that cannot be read returns false and leaves the value and the switch as they were. A
// good one also turns the spreading on, so the value entered shows at once. Without a current sail
// it is kept and nothing is rebuilt.
bool TFormVisuSkeleton::ApplyTapeSpreadingText(const std::string& p_text) {
    int32_t error = 0;
    const float value = parse_measure_checked(p_text, TU_M, tarvano_software().GetUnitSmall(), TM_LONGUEUR,
                                              f_scene->f_tapeSpreadingFactor, error);
    if (error != 0)
        return false;
    f_scene->f_tapeSpreadingFactor = value;
    f_scene->f_tapeSpreadingOn = true;
    SetTapeSpreadingCheck();
    if (t_VoileSk* sail = GetCurrentSail()) {
        sail->invaliderRepresentation3dVSk(false);
        RebuildScene();
    }
    return true;
}

void TFormVisuSkeleton::TapeLayersSpreadingClick() {
    f_scene->f_tapeSpreadingOn = !f_scene->f_tapeSpreadingOn;
    SetTapeSpreadingCheck();
    if (t_VoileSk* sail = GetCurrentSail()) {
        // The sail's 3D representation was made with the former spreading and must be dropped
        // before the rebuild.
        sail->invaliderRepresentation3dVSk(false);
        RebuildScene();
    }
}

// The scene's flag is the reference; this copies it to the toggles and the menu item, with the
// same guard as UpdateMRulesCheck.
void TFormVisuSkeleton::SetTapeSpreadingCheck() {
    GetToggles().TapeLayersSpreading = f_scene->f_tapeSpreadingOn;
    f_interfaceConnected = false;
    GetToggleItem(&OT::TapeLayersSpreading)->setChecked(f_scene->f_tapeSpreadingOn);
    f_interfaceConnected = true;
}

void TFormVisuSkeleton::DisplayHideScriptsClick() {
    TFormShowHideStringScripts* window = GetFormShowHideStringScripts();
    // The sail is set before the window is refreshed or shown, so it comes up with the current
    // one. A window already open needs MAJ, as show would change nothing for it.
    window->SetVoileSk(GetCurrentSail());
    if (window->isVisible())
        window->MAJ();
    else
        window->show();
    window->raise();
}

// ---- the section window -------------------------------------------------------------------------

bool TFormVisuSkeleton::IsSectionOverlayOn() const {
    // The curvature toggles do not count here, although ParametersClick opens the same window for
    // them.
    return f_scene->GetToggles().Verticals || f_scene->GetToggles().Sections;
}

void TFormVisuSkeleton::RefreshSectionWindow(bool p_globalRefresh, bool p_reopenParameters) {
    TFormVisuSection* section = f_sectionWindow.data();
    if (section == nullptr)
        return;
    // Marked before the tests below, so that a refresh skipped now is still owed by the window
    // later.
    section->Setinvalide(true);
    // Asked from inside a build (through its progress): the sections the build is drawing stay
    // as they are; the window computes them again when it is next shown or refreshed.
    if (f_scene->IsBuilding())
        return;
    // With both toggles on, the verticals win. ParametersClick shows the section window, so the
    // visibility test that follows then finds it open.
    if (p_reopenParameters) {
        if (GetToggles().Verticals)
            ParametersClick(&OT::Verticals);
        else if (GetToggles().Sections)
            ParametersClick(&OT::Sections);
    }
    // A closed section window is still refreshed when the verticals or sections are on, as the 3D
    // view shows them.
    if (isVisible() && (section->isVisible() || IsSectionOverlayOn())) {
        // The global request is in force for this one MAJ and taken back after it, so later
        // refreshes do not inherit it.
        section->SetRefreshGlobalDemande(p_globalRefresh);
        section->MAJ();
        section->SetRefreshGlobalDemande(false);
    }
}

void TFormVisuSkeleton::ParametersClick(Toggle p_mode) {
    TFormVisuSection* section = f_sectionWindow.data();
    if (section == nullptr)
        return;
    const VisuSectionCommands& modes = section->GetCommands();
    // The last branch takes the remaining mode, LmvCurv, to the curvaturesGauss item.
    QAction* item = p_mode == &OT::Verticals    ? modes.verticals
                    : p_mode == &OT::Sections   ? modes.sections
                    : p_mode == &OT::Curvatures ? modes.curvatures
                                                : modes.curvaturesGauss;
    // This item can be hidden in the section window, so it is made visible before it is chosen.
    if (p_mode == &OT::LmvCurv)
        item->setVisible(true);
    // setChecked does not emit triggered, so the handler is called by hand. It is given no mode,
    // hence the item must be checked before the call.
    item->setChecked(true);
    section->TBXItemModeClick();
    section->show();
}

// ---- the end of a click in the view -------------------------------------------------------------

void TFormVisuSkeleton::FinishViewMouseUp() {
    // After a deactivation the script window is brought forward, unless it stays on top by itself.
    // This window is activated afterwards to keep the keyboard. Clearing the flag makes this
    // happen once per deactivation.
    if (f_deactivated) {
        TFormShowHideStringScripts* scripts = ExistingFormShowHideStringScripts();
        if (scripts != nullptr && scripts->isVisible() &&
            !scripts->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
            scripts->raise();
            activateWindow();
        }
        f_deactivated = false;
    }
    // Takes the keyboard focus from the field or list that had it, so the keys that follow do not
    // go into it.
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
}

} // namespace tv
