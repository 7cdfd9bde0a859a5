/*
 * Drives a tool window that sets how sections, verticals and curvatures of a sail are displayed.
 * The slider handlers compute section lines or vertical positions, or write values straight to the
 * skeleton and the surfaces, then ask for a scene rebuild through OnRebuildScene when auto refresh
 * is on. Two flags, f_sectionsModifiees and f_verticalesModifiees, keep changes pending until
 * BitBtnRefreshCoupeClick applies them. The skeleton and the surfaces borrow pointers to lists
 * owned by this window, so Reprendre must take them back before the sail, the sail list or the
 * window goes away. f_interfaceConnected holds handlers back while the code itself moves the
 * sliders.
 */
#include "view/windows/form_visu_section.h"

#include "boat/bateau.h"
#include "boat/sail/voile_sk.h"
#include "curves/crossings2d.h"
#include "curves/polygone_3d.h"
#include "platform/number_text.h"
#include "settings/tarvano_software.h"
#include "surface/contour_zone.h"
#include "surface/surface_tarv.h"
#include "view/drawing2d/graphic_editor32.h"
#include "view/window_placement.h"
#include "zones/arbre_zones.h"
#include "zones/plan_de_coupe.h"

#include <QAction>
#include <QActionGroup>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

namespace tv {

namespace {

constexpr const char* kSectionRecordName = "confFormVisuSection";
constexpr int kSectionDefaultLeft = 0;
constexpr int kSectionDefaultTop = 400;
// The number of verticals of the "Surface" display.
constexpr int32_t kVerticalsOnSurface = 30;
// The smallest step between two section lines, so that a degenerate outline cannot make the walk
// across it endless.
constexpr float kMinSectionStep = 0.01f;
// Colours with red in the low byte.
constexpr TColor kSectionRed = 0x0000FF;
constexpr TColor kSectionBlue = 0xFF0000;
constexpr uint32_t kThumbnailBackground = 0xFFD3D3D3u;

// Each component must lie in 0..255, as nothing is masked: a larger one would spill into its
// neighbour. (66, 0, 134) gives 0x860042, with red in the low byte.
TColor rgb_colour(int32_t p_red, int32_t p_green, int32_t p_blue) {
    return p_red | (p_green << 8) | (p_blue << 16);
}

// Expects a value already in percent: callers pass 0.25 as 25.0 to get "25%".
QString percent_text(double p_value) {
    return QString::fromStdString(fixed_number_text(p_value, 0)) + "%";
}

// A Gaussian slider's value: its position / 10000.
QString gauss_text(const QSlider& p_slider) {
    return QString::fromStdString(fixed_number_text(p_slider.value() / 10000.0, 4));
}

t_configRecord& section_config() {
    return tarvano_software().GetSettings().f_config;
}

// The range is set before the value because a slider clamps its value to the current range. A new
// QSlider ends at 99, so a start value of 100 set first would be cut to 99.
QSlider* make_slider(QWidget* p_parent, const char* p_name, int p_minimum, int p_maximum, int p_value) {
    auto* slider = new QSlider(Qt::Horizontal, p_parent);
    slider->setObjectName(p_name);
    slider->setRange(p_minimum, p_maximum);
    slider->setValue(p_value);
    slider->setMinimumWidth(150);
    return slider;
}

// Plain captions pass a null name and keep an empty object name; labels whose text changes later
// get one.
QLabel* make_label(QWidget* p_parent, const char* p_name, const QString& p_text = QString()) {
    auto* label = new QLabel(p_text, p_parent);
    if (p_name != nullptr)
        label->setObjectName(p_name);
    return label;
}

// A small clickable square that sets a slider to 0.
QWidget* make_set_to_0_shape(QWidget* p_parent, const char* p_name) {
    auto* shape = new QLabel("0", p_parent);
    shape->setObjectName(p_name);
    shape->setAlignment(Qt::AlignCenter);
    shape->setFixedSize(16, 16);
    shape->setFrameShape(QFrame::Box);
    shape->setToolTip("Set to 0");
    return shape;
}

} // namespace

TFormVisuSection::TFormVisuSection(QWidget* p_parent)
    : QWidget(p_parent, Qt::Tool), f_repartitionVerticales(std::make_unique<t_liste_reels>()) {
    setObjectName("FormVisuSection");
    setWindowTitle("Sections / Verticals / Curvatures");
    f_invalide = true;
    // BuildControls connects the signals, and the two steps after PlaceWindow move the sliders.
    // With the flag off, those moves start no computation on half-restored settings. The explicit
    // calls after the flag is set then bring results and labels up to date once.
    f_interfaceConnected = false;
    BuildControls();
    PlaceWindow();
    RangerSlidersGauss();
    RestoreSliders();
    f_interfaceConnected = true;
    MAJ();
    TrackBarAmplificationCoupesChange();
    TrackBarAmplMaxCurbureChange();
    VerticalesChange();
}

// Reprendre runs first because the skeleton and the surfaces would otherwise keep pointers to
// lists that die with this object. It reads f_voileSk and the sail list, so the sails must still
// exist at this point, or the pointers must have been reset. StoreSettings can still read the
// sliders, since child widgets are destroyed later by the QWidget base.
TFormVisuSection::~TFormVisuSection() {
    Reprendre();
    StoreSettings();
    // The thumbnail's elements point into the projected outline.
    f_thumbnail->GetListeElements().vider();
}

// ---------------------------------------------------------------------------------------------
// Controls
// ---------------------------------------------------------------------------------------------

void TFormVisuSection::BuildControls() {
    auto* layout = new QVBoxLayout(this);
    // The window follows the size its content asks for, so it shrinks or grows when
    // TBXItemModeClick switches panels, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(4, 4, 4, 4);

    // Mode bar.
    f_modeBar = new QToolBar(this);
    f_modeBar->setObjectName("TBXToolbarModes");
    f_modeGroup = new QActionGroup(this);
    f_modeGroup->setExclusive(true);
    auto add_mode = [this](const char* p_caption, const char* p_name) {
        QAction* item = f_modeBar->addAction(p_caption);
        item->setObjectName(p_name);
        item->setCheckable(true);
        f_modeGroup->addAction(item);
        // triggered comes from a user's choice and not from setChecked, so checking the first mode
        // below does not switch the panels; the call at the end of BuildControls does that.
        connect(item, &QAction::triggered, this, [this] { TBXItemModeClick(); });
        return item;
    };
    f_commands.sections = add_mode("Sections", "TBXItemSections");
    f_commands.verticals = add_mode("Verticals", "TBXItemVerticals");
    f_commands.curvatures = add_mode("Curvatures", "TBXItemCurvatures");
    f_commands.curvaturesGauss = add_mode("LMV curvatures", "TBXItemCurvaturesGauss");
    f_commands.sections->setChecked(true);
    f_commands.curvaturesGauss->setVisible(false);
    layout->addWidget(f_modeBar);

    // Sections.
    f_panelSections = new QWidget(this);
    f_panelSections->setObjectName("PanelSections");
    auto* sections = new QGridLayout(f_panelSections);
    sections->setContentsMargins(0, 0, 0, 0);
    f_thumbnail = new TGraphicEditor32(f_panelSections);
    f_thumbnail->setObjectName("GraphicEditor32Sections");
    f_thumbnail->setFixedSize(260, 180);
    f_thumbnail->SetOrthonorme(true);
    f_thumbnail->SetDessinerLaGrille(false);
    f_thumbnail->SetDessinerLesAxes(false);
    f_thumbnail->SetDessinerLesAbscisses(true);
    f_thumbnail->SetDessinerLesOrdonnees(true);
    f_thumbnail->SetDessinerUnCadre(true);
    f_thumbnail->SetMarge(10);
    f_thumbnail->SetCouleurFond(kThumbnailBackground);
    f_thumbnail->SetCadrageHistorique(false);
    sections->addWidget(f_thumbnail, 0, 0, 1, 4);
    f_trackBarAngle = make_slider(f_panelSections, "TrackBarAngle", 0, 180, 0);
    f_labelAngle = make_label(f_panelSections, "LabelAngle");
    f_speedButtonAngle0 = new QToolButton(f_panelSections);
    f_speedButtonAngle0->setObjectName("SpeedButtonAngle0");
    f_speedButtonAngle0->setText("0");
    f_speedButtonAngle90 = new QToolButton(f_panelSections);
    f_speedButtonAngle90->setObjectName("SpeedButtonAngle90");
    f_speedButtonAngle90->setText("90");
    sections->addWidget(make_label(f_panelSections, nullptr, "Angle"), 1, 0);
    sections->addWidget(f_trackBarAngle, 1, 1);
    sections->addWidget(f_labelAngle, 1, 2);
    auto* angleButtons = new QHBoxLayout;
    angleButtons->addWidget(f_speedButtonAngle0);
    angleButtons->addWidget(f_speedButtonAngle90);
    sections->addLayout(angleButtons, 1, 3);
    f_trackBarPas = make_slider(f_panelSections, "TrackBarPas", 1, 50, 10);
    f_labelPas = make_label(f_panelSections, "LabelPas");
    sections->addWidget(make_label(f_panelSections, nullptr, "Number"), 2, 0);
    sections->addWidget(f_trackBarPas, 2, 1);
    sections->addWidget(f_labelPas, 2, 2);
    f_trackBarAmplificationCoupes = make_slider(f_panelSections, "TrackBarAmplificationCoupes", 0, 100, 0);
    f_labelAmplificationCoupes = make_label(f_panelSections, "LabelAmplificationCoupes");
    sections->addWidget(make_label(f_panelSections, nullptr, "Scale"), 3, 0);
    sections->addWidget(f_trackBarAmplificationCoupes, 3, 1);
    sections->addWidget(f_labelAmplificationCoupes, 3, 2);
    layout->addWidget(f_panelSections);

    // valueChanged also fires when code calls setValue, hence the test of f_interfaceConnected. A
    // new angle or number changes the section lines themselves, so both sliders go through MAJ.
    connect(f_trackBarAngle, &QSlider::valueChanged, this, [this] {
        if (f_interfaceConnected)
            MAJ();
    });
    connect(f_trackBarPas, &QSlider::valueChanged, this, [this] {
        if (f_interfaceConnected)
            MAJ();
    });
    // The buttons only move the slider; its valueChanged does the rest. If the slider already
    // stands there, no signal is sent and nothing is recomputed.
    connect(f_speedButtonAngle0, &QToolButton::clicked, this, [this] { f_trackBarAngle->setValue(0); });
    connect(f_speedButtonAngle90, &QToolButton::clicked, this,
            [this] { f_trackBarAngle->setValue(static_cast<int>(Round(f_trackBarAngle->maximum() / 2.0))); });
    connect(f_trackBarAmplificationCoupes, &QSlider::valueChanged, this,
            [this] { TrackBarAmplificationCoupesChange(); });

    // Verticals.
    f_panelVerticals = new QWidget(this);
    f_panelVerticals->setObjectName("PanelVerticals");
    auto* verticals = new QGridLayout(f_panelVerticals);
    verticals->setContentsMargins(0, 0, 0, 0);
    f_labelIntervalVerticales = make_label(f_panelVerticals, "LabelIntervalVerticales");
    verticals->addWidget(f_labelIntervalVerticales, 0, 0, 1, 3);
    f_trackBarOffsetVerticales = make_slider(f_panelVerticals, "TrackBarOffsetVerticales", 0, 100, 0);
    f_labelOffsetVerticales = make_label(f_panelVerticals, "LabelOffsetVerticales");
    verticals->addWidget(make_label(f_panelVerticals, nullptr, "Start"), 1, 0);
    verticals->addWidget(f_trackBarOffsetVerticales, 1, 1);
    verticals->addWidget(f_labelOffsetVerticales, 1, 2);
    f_trackBarVerticalInterval = make_slider(f_panelVerticals, "TrackBarVerticalInterval", 0, 100, 100);
    verticals->addWidget(make_label(f_panelVerticals, nullptr, "End"), 2, 0);
    verticals->addWidget(f_trackBarVerticalInterval, 2, 1);
    f_checkBoxConstBand = new QCheckBox("Constant band", f_panelVerticals);
    f_checkBoxConstBand->setObjectName("CheckBoxConstBand");
    verticals->addWidget(f_checkBoxConstBand, 3, 1);
    f_trackBarAmplificationVerticales =
        make_slider(f_panelVerticals, "TrackBarAmplificationVerticales", 0, 100, 0);
    f_labelAmplificationVerticales = make_label(f_panelVerticals, "LabelAmplificationVerticales");
    verticals->addWidget(make_label(f_panelVerticals, nullptr, "Scale"), 4, 0);
    verticals->addWidget(f_trackBarAmplificationVerticales, 4, 1);
    verticals->addWidget(f_labelAmplificationVerticales, 4, 2);
    f_trackBarNbVert = make_slider(f_panelVerticals, "TrackBarNbVert", 2, 50, 10);
    f_labelNbVert = make_label(f_panelVerticals, "LabelNbVert");
    verticals->addWidget(make_label(f_panelVerticals, nullptr, "Number"), 5, 0);
    verticals->addWidget(f_trackBarNbVert, 5, 1);
    verticals->addWidget(f_labelNbVert, 5, 2);
    // Radio buttons exclude each other among those with the same parent. Curves and Surface share
    // this widget, Fwd and Aft share another, so the two choices stay independent.
    auto* kind = new QWidget(f_panelVerticals);
    auto* kindLayout = new QHBoxLayout(kind);
    kindLayout->setContentsMargins(0, 0, 0, 0);
    f_radioButtonCurves = new QRadioButton("Curves", kind);
    f_radioButtonCurves->setObjectName("RadioButtonCurves");
    f_radioButtonCurves->setChecked(true);
    f_radioButtonVolume = new QRadioButton("Surface", kind);
    f_radioButtonVolume->setObjectName("RadioButtonVolume");
    kindLayout->addWidget(f_radioButtonCurves);
    kindLayout->addWidget(f_radioButtonVolume);
    verticals->addWidget(kind, 6, 1);
    // The side the distribution starts from; its panel stays hidden, so "Fwd" applies.
    auto* side = new QWidget(f_panelVerticals);
    side->setObjectName("PanelForeAft");
    auto* sideLayout = new QHBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    f_radioButtonFore = new QRadioButton("Fwd", side);
    f_radioButtonFore->setObjectName("RadioButtonFore");
    f_radioButtonFore->setChecked(true);
    f_radioButtonAft = new QRadioButton("Aft", side);
    f_radioButtonAft->setObjectName("RadioButtonAft");
    sideLayout->addWidget(f_radioButtonFore);
    sideLayout->addWidget(f_radioButtonAft);
    side->hide();
    verticals->addWidget(side, 7, 1);
    layout->addWidget(f_panelVerticals);

    connect(f_trackBarOffsetVerticales, &QSlider::valueChanged, this,
            [this] { TrackBarOffsetVerticalesChange(); });
    connect(f_trackBarVerticalInterval, &QSlider::valueChanged, this,
            [this] { TrackBarVerticalIntervalChange(); });
    // clicked is sent for a user's click and not for setChecked, so the check box handlers need no
    // test of f_interfaceConnected.
    connect(f_checkBoxConstBand, &QCheckBox::clicked, this, [this] { CheckBoxConstBandClick(); });
    connect(f_trackBarAmplificationVerticales, &QSlider::valueChanged, this, [this] { VerticalesChange(); });
    connect(f_trackBarNbVert, &QSlider::valueChanged, this, [this] { VerticalesChange(); });
    for (QRadioButton* button :
         {f_radioButtonCurves, f_radioButtonVolume, f_radioButtonFore, f_radioButtonAft})
        connect(button, &QRadioButton::clicked, this, [this] {
            if (!f_interfaceConnected)
                return;
            f_verticalesModifiees = true;
            // The "Surface" display uses the fixed kVerticalsOnSurface, so the number slider has
            // an effect for curves only.
            f_trackBarNbVert->setEnabled(f_radioButtonCurves->isChecked());
            RafraichissementAutomatique();
        });

    // Principal curvatures.
    f_panelCurvatures = new QWidget(this);
    f_panelCurvatures->setObjectName("PanelCurvatures");
    auto* curvatures = new QGridLayout(f_panelCurvatures);
    curvatures->setContentsMargins(0, 0, 0, 0);
    // The position is divided by 40 for the amplitude: the start position 40 means 1.0 and the end
    // 400 means 10.0.
    f_trackBarAmplMaxCurbure = make_slider(f_panelCurvatures, "TrackBarAmplMaxCurbure", 0, 400, 40);
    f_labelAmplMaxCurbure = make_label(f_panelCurvatures, "LabelAmplMaxCurbure");
    curvatures->addWidget(make_label(f_panelCurvatures, nullptr, "Amplitude"), 0, 0);
    curvatures->addWidget(f_trackBarAmplMaxCurbure, 0, 1);
    curvatures->addWidget(f_labelAmplMaxCurbure, 0, 2);
    layout->addWidget(f_panelCurvatures);
    connect(f_trackBarAmplMaxCurbure, &QSlider::valueChanged, this,
            [this] { TrackBarAmplMaxCurbureChange(); });

    // Gaussian curvatures.
    f_panelCurvaturesGauss = new QWidget(this);
    f_panelCurvaturesGauss->setObjectName("PanelCurvaturesGauss");
    auto* gauss = new QGridLayout(f_panelCurvaturesGauss);
    gauss->setContentsMargins(0, 0, 0, 0);
    // These limits are provisional: RangerSlidersGauss sets the range again according to the
    // "Small range" box, and also shows the set-to-0 panel hidden below.
    f_trackBarGaussRangeOrMin = make_slider(f_panelCurvaturesGauss, "TrackBarGaussRangeOrMin", -200, 2000, 0);
    f_labelGaussRangeOrMin = make_label(f_panelCurvaturesGauss, "LabelGaussRangeOrMin");
    f_trackBarGaussOffsetOrMax =
        make_slider(f_panelCurvaturesGauss, "TrackBarGaussOffsetOrMax", -200, 2000, 0);
    f_labelGaussOffsetOrMax = make_label(f_panelCurvaturesGauss, "LabelGaussOffsetOrMax");
    f_panelGaussSetTo0 = new QWidget(f_panelCurvaturesGauss);
    f_panelGaussSetTo0->setObjectName("PanelGaussSetTo0");
    auto* shapes = new QVBoxLayout(f_panelGaussSetTo0);
    shapes->setContentsMargins(0, 0, 0, 0);
    f_shapeGaussSetMin0 = make_set_to_0_shape(f_panelGaussSetTo0, "ShapeGaussSetMin0");
    f_shapeGaussSetMax0 = make_set_to_0_shape(f_panelGaussSetTo0, "ShapeGaussSetMax0");
    f_shapeGaussSetMin0->installEventFilter(this);
    f_shapeGaussSetMax0->installEventFilter(this);
    shapes->addWidget(f_shapeGaussSetMin0);
    shapes->addWidget(f_shapeGaussSetMax0);
    f_panelGaussSetTo0->hide();
    gauss->addWidget(make_label(f_panelCurvaturesGauss, nullptr, "Min"), 0, 0);
    gauss->addWidget(f_trackBarGaussRangeOrMin, 0, 1);
    gauss->addWidget(f_labelGaussRangeOrMin, 0, 2);
    gauss->addWidget(make_label(f_panelCurvaturesGauss, nullptr, "Max"), 1, 0);
    gauss->addWidget(f_trackBarGaussOffsetOrMax, 1, 1);
    gauss->addWidget(f_labelGaussOffsetOrMax, 1, 2);
    gauss->addWidget(f_panelGaussSetTo0, 0, 3, 2, 1);
    f_checkBoxGaussSmallRange = new QCheckBox("Small range", f_panelCurvaturesGauss);
    f_checkBoxGaussSmallRange->setObjectName("CheckBoxGaussSmallRange");
    f_checkBoxGaussSmallRange->setToolTip("For relatively flat sails");
    f_labelCurvaturesAdvancedParams =
        make_label(f_panelCurvaturesGauss, "LabelCurvaturesAdvancedParams", "...");
    f_labelCurvaturesAdvancedParams->setCursor(Qt::PointingHandCursor);
    // A click on this label shows or hides the "Smooth" box; eventFilter does it.
    f_labelCurvaturesAdvancedParams->installEventFilter(this);
    f_checkBoxGaussSmooth = new QCheckBox("Smooth", f_panelCurvaturesGauss);
    f_checkBoxGaussSmooth->setObjectName("CheckBoxGaussSmooth");
    f_checkBoxGaussSmooth->setChecked(true);
    f_checkBoxGaussSmooth->hide();
    gauss->addWidget(f_checkBoxGaussSmallRange, 2, 1);
    gauss->addWidget(f_labelCurvaturesAdvancedParams, 2, 2);
    gauss->addWidget(f_checkBoxGaussSmooth, 3, 1);
    layout->addWidget(f_panelCurvaturesGauss);
    connect(f_trackBarGaussRangeOrMin, &QSlider::valueChanged, this, [this] { TrackBarGaussChange(true); });
    connect(f_trackBarGaussOffsetOrMax, &QSlider::valueChanged, this, [this] { TrackBarGaussChange(false); });
    connect(f_checkBoxGaussSmallRange, &QCheckBox::clicked, this, [this] { CheckBoxGaussSmallRangeClick(); });
    connect(f_checkBoxGaussSmooth, &QCheckBox::clicked, this, [this] { CheckBoxGaussSmoothClick(); });

    // Refresh bar.
    f_panelRefresh = new QWidget(this);
    f_panelRefresh->setObjectName("PanelRefresh");
    auto* refresh = new QHBoxLayout(f_panelRefresh);
    refresh->setContentsMargins(0, 0, 0, 0);
    f_checkBoxAutoRefresh = new QCheckBox("Auto refresh", f_panelRefresh);
    f_checkBoxAutoRefresh->setObjectName("CheckBoxAutoRefresh");
    f_checkBoxAutoRefresh->setChecked(true);
    f_bitBtnRefreshCoupe = new QToolButton(f_panelRefresh);
    f_bitBtnRefreshCoupe->setObjectName("BitBtnRefreshCoupe");
    f_bitBtnRefreshCoupe->setText("Refresh");
    refresh->addWidget(f_checkBoxAutoRefresh);
    refresh->addStretch(1);
    refresh->addWidget(f_bitBtnRefreshCoupe);
    layout->addWidget(f_panelRefresh);
    connect(f_checkBoxAutoRefresh, &QCheckBox::clicked, this, [this] { RafraichissementAutomatique(); });
    connect(f_bitBtnRefreshCoupe, &QToolButton::clicked, this, [this] { BitBtnRefreshCoupeClick(); });

    // All panels exist only now, and this call leaves just the panel of the checked mode visible.
    TBXItemModeClick();
}

// The action group is exclusive, so at most one of these panels is shown.
void TFormVisuSection::TBXItemModeClick() {
    f_panelSections->setVisible(f_commands.sections->isChecked());
    f_panelVerticals->setVisible(f_commands.verticals->isChecked());
    f_panelCurvatures->setVisible(f_commands.curvatures->isChecked());
    f_panelCurvaturesGauss->setVisible(f_commands.curvaturesGauss->isChecked());
}

// ---------------------------------------------------------------------------------------------
// Settings
// ---------------------------------------------------------------------------------------------

void TFormVisuSection::PlaceWindow() {
    // The current size goes in as the default size, which is why the controls must be built before
    // this runs.
    const t_configWindow& record = section_config().confWindows.confFormVisuSection;
    const WindowBounds bounds =
        window_bounds_from_record(record, {kSectionDefaultLeft, kSectionDefaultTop, width(), height()});
    // The window takes its size from its content; only its place is kept.
    move(bounds.left, bounds.top);
}

// The settings hold slider positions, not the derived fractions or factors, so they are only
// rounded here. setValue clamps them, so a stored number outside a slider's range ends at the
// nearest limit.
void TFormVisuSection::RestoreSliders() {
    const ConfigView3DGroup& view = section_config().View3D;
    f_trackBarAngle->setValue(static_cast<int>(Round(view.SectionsAngle)));
    f_trackBarPas->setValue(view.SectionsNumber);
    f_trackBarAmplificationCoupes->setValue(static_cast<int>(Round(view.SectionsScale)));
    f_trackBarOffsetVerticales->setValue(static_cast<int>(Round(view.VerticalsStart)));
    f_trackBarVerticalInterval->setValue(static_cast<int>(Round(view.VerticalsEnd)));
    f_trackBarAmplificationVerticales->setValue(static_cast<int>(Round(view.VerticalsScale)));
    f_trackBarNbVert->setValue(view.VerticalsNumber);
}

void TFormVisuSection::StoreSettings() {
    t_configTarv2004& settings = tarvano_software().GetSettings();
    settings.SetConfigWindow(kSectionRecordName, width(), height(), y(), x(), isVisible());
    // A reference into the live settings: the assignments below change them directly. The
    // positions are stored as they stand, in the form RestoreSliders reads back.
    ConfigView3DGroup& view = settings.f_config.View3D;
    view.SectionsAngle = static_cast<float>(f_trackBarAngle->value());
    view.SectionsNumber = f_trackBarPas->value();
    view.SectionsScale = static_cast<float>(f_trackBarAmplificationCoupes->value());
    view.VerticalsStart = static_cast<float>(f_trackBarOffsetVerticales->value());
    view.VerticalsEnd = static_cast<float>(f_trackBarVerticalInterval->value());
    view.VerticalsScale = static_cast<float>(f_trackBarAmplificationVerticales->value());
    view.VerticalsNumber = f_trackBarNbVert->value();
}

// ---------------------------------------------------------------------------------------------
// The current sail and the receivers of the settings
// ---------------------------------------------------------------------------------------------

void TFormVisuSection::ForEachSurface(const std::function<void(t_surface_tarv&)>& p_action) const {
    // Sails that are null or have no moulded surface are skipped, so callers get a valid surface
    // each time.
    auto visit = [&p_action](const t_VoileSk* p_voile) {
        if (p_voile == nullptr)
            return;
        if (t_surface_tarv* surface = p_voile->GetsurfaceMoule())
            p_action(*surface);
    };
    // A sail list, when set, replaces the single sail: f_voileSk is then visited only if it is in
    // the list.
    if (f_listeVoileSk != nullptr) {
        for (int32_t i = 0; i < f_listeVoileSk->GetCount(); ++i)
            visit(f_listeVoileSk->get_voileSk(i));
    } else {
        visit(f_voileSk);
    }
}

// Takes back the pointers lent to the skeleton and the surfaces. It works on the current f_voileSk
// and f_listeVoileSk, so it has to run before either is changed. A pointer that is not to this
// window's own list is left alone, as someone else has set it since.
void TFormVisuSection::Reprendre() {
    // The sail's skeleton of now: a skeleton the sail has replaced went with what it borrowed.
    if (f_voileSk != nullptr)
        if (t_skeleton* skeleton = f_voileSk->Getskeleton();
            skeleton != nullptr && skeleton->GetPointeurListeDroites() == &f_listeDroitesSections)
            skeleton->Set_PointeurListeDroites(nullptr);
    ForEachSurface([this](t_surface_tarv& p_surface) {
        t_liste_reels* repartition = nullptr;
        float factAmpl = 0.0f;
        bool volume = false;
        // The scale and the display kind are read first so that they can be written back
        // unchanged; only the list pointer becomes null.
        p_surface.GetProprietesVerticales(repartition, factAmpl, volume);
        if (repartition == f_repartitionVerticales.get())
            p_surface.SetProprietesVerticales(nullptr, factAmpl, volume);
    });
}

void TFormVisuSection::SetVoileSk(t_VoileSk* p_voileSk) {
    // The old sail must give its pointers back while f_voileSk still refers to it. Setting the
    // same sail again skips this but still reads its skeleton and plane afresh.
    if (p_voileSk != f_voileSk)
        Reprendre();
    f_voileSk = p_voileSk;
    f_skeleton = p_voileSk != nullptr ? p_voileSk->Getskeleton() : nullptr;
    // The frame defaults to the XY plane through the origin, and stays so when the sail has no
    // batten plan or the plan has no contour. Otherwise the origin is the barycentre of the
    // contour's corners, through which the central section line passes.
    f_OriginePlan = {0.0f, 0.0f, 0.0f};
    f_uPlan = {1.0f, 0.0f, 0.0f};
    f_vPlan = {0.0f, 1.0f, 0.0f};
    f_NormPlan = {0.0f, 0.0f, 1.0f};
    t_plan_de_coupe* lattes = p_voileSk != nullptr ? p_voileSk->GetPlanDeLattes() : nullptr;
    t_arbre_zones* arbre = lattes != nullptr ? lattes->Getarbre_zones() : nullptr;
    if (t_contour_zone* contour = arbre != nullptr ? arbre->Getcontour() : nullptr) {
        f_OriginePlan = contour->GetBarycentre_coins();
        f_uPlan = contour->GetPlanRef_U();
        f_vPlan = contour->GetPlanRef_V();
        f_NormPlan = contour->GetPlanRef_Normale();
    }
    // Nothing is computed here: the flags make the next refresh send sections and verticals to the
    // new sail.
    f_sectionsModifiees = true;
    f_verticalesModifiees = true;
}

void TFormVisuSection::SetlisteVoileSk(t_liste_voiles* p_liste) {
    // Setting the same list again does nothing, so the verticals already lent to its surfaces stay
    // in place.
    if (p_liste == f_listeVoileSk)
        return;
    Reprendre();
    f_listeVoileSk = p_liste;
    // The new receivers have none of the verticals yet.
    f_verticalesModifiees = true;
}

// ---------------------------------------------------------------------------------------------
// Sections and refresh
// ---------------------------------------------------------------------------------------------

void TFormVisuSection::MAJ() {
    // Cleared first, so that showEvent does not repeat this work each time the window is shown.
    f_invalide = false;
    CalculerSections();
    RafraichissementAutomatique();
}

void TFormVisuSection::CalculerSections() {
    t_liste_GraphicElement& elements = f_thumbnail->GetListeElements();
    // The slider starts at 1, so the division by N further down cannot be by zero.
    const int32_t N = f_trackBarPas->value();
    if (f_voileSk == nullptr) {
        elements.vider();
        f_thumbnail->Retracer(true);
    } else {
        f_sectionsModifiees = true;
        // Read again each time, because the sail may have replaced its skeleton since SetVoileSk.
        f_skeleton = f_voileSk->Getskeleton();
        const double theta = f_trackBarAngle->value() * std::numbers::pi / 180.0;

        // The outline of the batten plan, flat in the section plane.
        f_polyContourProjete.vider();
        t_plan_de_coupe* lattes = f_voileSk->GetPlanDeLattes();
        t_arbre_zones* arbre = lattes != nullptr ? lattes->Getarbre_zones() : nullptr;
        t_contour_zone* contour = arbre != nullptr ? arbre->Getcontour() : nullptr;
        if (contour != nullptr && contour->Getpolygone() != nullptr)
            if (auto projete = ProjectPoly3dOnPlaneFrame(*contour->Getpolygone(), f_OriginePlan, f_uPlan,
                                                         f_vPlan, f_NormPlan))
                f_polyContourProjete.transfererFrom(*projete);

        // The spread of the outline across the lines gives the step.
        const t_vect2 normale{static_cast<float>(std::cos(theta + std::numbers::pi / 2.0)),
                              static_cast<float>(std::sin(theta + std::numbers::pi / 2.0))};
        // The distance of each vertex along the normal of the section lines gives the extent. At
        // angle 0 the normal is (0, 1), so d is the height: vertices from -1 to 3 with N = 10 give
        // a step of 0.4.
        float mini = 1e8f;
        float maxi = -1e8f;
        for (const t_vect2& p : f_polyContourProjete.Elements()) {
            const float d = normale[0] * p[0] + normale[1] * p[1];
            mini = std::min(mini, d);
            maxi = std::max(maxi, d);
        }
        float pas = (maxi - mini) / static_cast<float>(N);
        // An empty outline leaves maxi - mini at about -2e8, and this test turns that into the
        // smallest step as well.
        if (pas < kMinSectionStep)
            pas = kMinSectionStep;
        f_pasSections = pas;

        elements.vider();
        t_GraphicElement outline = GraphicElementParDefaut;
        // The outline element points to the member polyline and does not own it. The member keeps
        // its address when it is refilled, and the destructor empties the elements before the
        // member goes.
        outline.ListePoints = &f_polyContourProjete;
        outline.CouleurCourbe = kSectionRed;
        outline.DessinerPointControle = false;
        outline.Editer = false;
        elements.ajouter(outline);
        f_listeDroitesSections.clear();
        f_nbSectionsADroite = 0;
        f_nbSectionsAGauche = 0;

        const t_vect2 direction{static_cast<float>(std::cos(theta)), static_cast<float>(std::sin(theta))};
        // The normal scaled by one step. At angle 0 with a step of 0.4 it is (0, 0.4), so line
        // number 2 passes through (0, 0.8) and line number -1 through (0, -0.4).
        const t_vect2 travers{-direction[1] * pas, direction[0] * pas};
        // Cuts the outline with the line p_k steps away from the frame's origin. On a hit the two
        // ends go into pv_droite; on a miss pv_droite keeps its old value and the result is false,
        // which ends the walks below.
        auto section_at = [&](double p_k, t_droiteSection& pv_droite) {
            t_res_idpoly res;
            const t_vect2 point{static_cast<float>(travers[0] * p_k), static_cast<float>(travers[1] * p_k)};
            IntersectLineWithPolyline(f_polyContourProjete, point, direction, res);
            if (res.inter_Ok)
                pv_droite = {res.point[0], res.point[1]};
            return res.inter_Ok;
        };
        // The two end points are handed over to the element list together with the element, so
        // these lines need no storage in this class. The central line keeps the default settings
        // for control points and editing.
        auto add_line = [&elements](const t_droiteSection& p_droite, TColor p_colour, bool p_centrale) {
            auto points = std::make_unique<t_liste_vect2>();
            points->Ajouter(p_droite[0]);
            points->Ajouter(p_droite[1]);
            t_GraphicElement element = GraphicElementParDefaut;
            element.CouleurCourbe = p_colour;
            if (!p_centrale) {
                element.DessinerPointControle = false;
                element.Editer = false;
            }
            elements.ajouter(element, std::move(points));
        };

        t_droiteSection centrale{};
        // If the line through the origin misses the outline, no section is made at all and the
        // list stays empty.
        if (section_at(0.0, centrale)) {
            // The order in the list matters: the centre at index 0, then the R lines on the
            // positive side at 1..R, then the L lines on the other side at R+1..R+L. The drawing
            // loops rely on it.
            f_listeDroitesSections.push_back(centrale);
            add_line(centrale, kSectionBlue, true);
            // The point of each line moves by whole steps from the centre, never by a sum of
            // them, so that a line is where its count puts it.
            t_droiteSection droite{};
            while (section_at(f_nbSectionsADroite + 1, droite)) {
                f_listeDroitesSections.push_back(droite);
                ++f_nbSectionsADroite;
            }
            while (section_at(-(f_nbSectionsAGauche + 1), droite)) {
                f_listeDroitesSections.push_back(droite);
                ++f_nbSectionsAGauche;
            }
            // The lines are drawn only after both walks because the shade depends on the final
            // counts. With R = 3 the red parts are 66, 132 and 198 and the blue parts 134, 68 and
            // 2. A count of 0 skips its loop, and with it the division.
            const int32_t R = f_nbSectionsADroite;
            const int32_t L = f_nbSectionsAGauche;
            for (int32_t k = 1; k <= R; ++k) {
                const auto red = static_cast<int32_t>(Round(k * 198.0 / R));
                add_line(f_listeDroitesSections[size_t(k)], rgb_colour(red, 0, 200 - red), false);
            }
            for (int32_t k = 1; k <= L; ++k) {
                const auto green = static_cast<int32_t>(Round(k * 198.0 / L));
                add_line(f_listeDroitesSections[size_t(R + k)], rgb_colour(0, green, 200 - green), false);
            }
        }
        f_thumbnail->Retracer(true);
    }
    f_labelAngle->setText(QString::number(f_trackBarAngle->value()) + QChar(0x00B0));
    char nombre[16];
    // At least two digits in a width of three: 5 becomes " 05" and 10 becomes " 10".
    std::snprintf(nombre, sizeof nombre, "%3.2d", N);
    f_labelPas->setText(QString::fromLatin1(nombre));
    if (f_voileSk != nullptr && f_skeleton != nullptr) {
        // The skeleton keeps a pointer to this member, not a copy, so later changes to the list
        // reach it directly. Reprendre compares this same address to know whether the loan is
        // still in place.
        f_skeleton->Set_PointeurListeDroites(&f_listeDroitesSections);
        f_skeleton->Set_ScaleCoupes(static_cast<float>(f_trackBarAmplificationCoupes->value()) / 100.0f);
    }
}

// With auto refresh off, the changes stay marked in the two flags until the user presses
// "Refresh".
void TFormVisuSection::RafraichissementAutomatique() {
    if (f_checkBoxAutoRefresh->isChecked())
        BitBtnRefreshCoupeClick();
}

// For settings already written to the skeleton or the surfaces. Unlike
// RafraichissementAutomatique, it leaves pending sections and verticals alone and only asks for a
// new scene.
void TFormVisuSection::RebuildSceneIfAutomatic() {
    if (f_checkBoxAutoRefresh->isChecked() && OnRebuildScene)
        OnRebuildScene();
}

void TFormVisuSection::BitBtnRefreshCoupeClick() {
    if (f_voileSk == nullptr)
        return;
    // Applies only what has changed since the last refresh. The flags are cleared here and stay
    // set while there is no sail, so the changes wait for one.
    if (f_sectionsModifiees) {
        f_proprietes_coupes.nombre = f_trackBarPas->value();
        if (f_skeleton != nullptr)
            f_skeleton->Set_Proprietes_Coupes(f_proprietes_coupes);
        f_sectionsModifiees = false;
    }
    if (f_verticalesModifiees) {
        CalculerVerticales();
        f_verticalesModifiees = false;
    }
    // When f_RefreshGlobalDemande is set, the pending values are still applied but no rebuild is
    // requested from here.
    if (!f_RefreshGlobalDemande && OnRebuildScene)
        OnRebuildScene();
}

void TFormVisuSection::TrackBarAmplificationCoupesChange() {
    const int s = f_trackBarAmplificationCoupes->value();
    // The label is written even before the interface is connected, so it matches a restored
    // slider. At position 25 it reads "x 3.5", while the skeleton receives 0.25.
    f_labelAmplificationCoupes->setText("x " + QString::fromStdString(fixed_number_text(1.0 + s / 10.0, 1)));
    if (f_interfaceConnected && f_voileSk != nullptr && f_skeleton != nullptr) {
        f_skeleton->Set_ScaleCoupes(static_cast<float>(s) / 100.0f);
        RebuildSceneIfAutomatic();
    }
}

// ---------------------------------------------------------------------------------------------
// Verticals
// ---------------------------------------------------------------------------------------------

void TFormVisuSection::CalculerVerticales() {
    const bool surface = f_radioButtonVolume->isChecked();
    const int32_t n = surface ? kVerticalsOnSurface : f_trackBarNbVert->value();
    // Slider positions become fractions of the whole span: Start 20 and End 80 out of 100 give 0.2
    // and 0.8, so range is 0.6.
    const double start =
        static_cast<double>(f_trackBarOffsetVerticales->value()) / f_trackBarOffsetVerticales->maximum();
    const double end =
        static_cast<double>(f_trackBarVerticalInterval->value()) / f_trackBarVerticalInterval->maximum();
    const double range = end - start;
    const double factor = f_trackBarAmplificationVerticales->value() / 10.0 + 1.0;

    f_labelIntervalVerticales->setText(percent_text(start * 100.0) + " -> " + percent_text(end * 100.0));
    f_labelAmplificationVerticales->setText("x " + QString::fromStdString(fixed_number_text(factor, 1)));
    f_labelOffsetVerticales->setText(percent_text(start * 100.0));
    f_labelNbVert->setText(QString::number(f_trackBarNbVert->value()));

    t_liste_reels& repartition = *f_repartitionVerticales;
    // The list is refilled in place, never replaced, because surfaces may already hold its
    // address.
    repartition.vider();
    // The number slider starts at 2 and the fixed count is 30, so n1 is at least 1. As a double it
    // also keeps the divisions below from being integer ones.
    const double n1 = n - 1;
    // The fractions are mirrored and the loop runs backwards, so the list still rises. With n = 5,
    // start 0.2 and end 1.0 it holds 0, 0.2, 0.4, 0.6, 0.8; the other branch gives 0.2, 0.4, 0.6,
    // 0.8, 1.0.
    if (f_radioButtonAft->isChecked()) {
        for (int32_t i = n - 1; i >= 0; --i)
            repartition.Ajouter(static_cast<float>(1.0 - (start + i * range / n1)));
    } else {
        for (int32_t i = 0; i < n; ++i)
            repartition.Ajouter(static_cast<float>(start + i * range / n1));
    }
    // Every surface receives the same list pointer; the window keeps ownership.
    ForEachSurface([this, surface, factor](t_surface_tarv& p_surface) {
        p_surface.SetProprietesVerticales(f_repartitionVerticales.get(), static_cast<float>(factor), surface);
    });
}

// Shared by the scale and number sliders: it only marks the verticals, and CalculerVerticales
// reads the slider positions when the refresh runs.
void TFormVisuSection::VerticalesChange() {
    if (!f_interfaceConnected)
        return;
    f_verticalesModifiees = true;
    RafraichissementAutomatique();
}

void TFormVisuSection::TrackBarOffsetVerticalesChange() {
    if (!f_interfaceConnected)
        return;
    f_verticalesModifiees = true;
    QSlider& debut = *f_trackBarOffsetVerticales;
    QSlider& fin = *f_trackBarVerticalInterval;
    // Start may not pass End: with End at 40, a Start moved to 60 goes back to 40. That setValue
    // calls this handler again from inside, where the test no longer holds.
    if (static_cast<double>(fin.value()) / fin.maximum() <
        static_cast<double>(debut.value()) / debut.maximum())
        debut.setValue(fin.value());
    // Moving Start changes the width of the band, so the new width is the one
    // TrackBarVerticalIntervalChange keeps from now on.
    if (f_checkBoxConstBand->isChecked())
        f_sizeBandVerticales = fin.value() - debut.value();
    RafraichissementAutomatique();
}

void TFormVisuSection::TrackBarVerticalIntervalChange() {
    if (!f_interfaceConnected)
        return;
    f_verticalesModifiees = true;
    QSlider& debut = *f_trackBarOffsetVerticales;
    QSlider& fin = *f_trackBarVerticalInterval;
    if (f_checkBoxConstBand->isChecked()) {
        // End drags Start along at a fixed distance. With a band of 30, moving End to 70 puts
        // Start at 40.
        const int nouveauDebut = fin.value() - f_sizeBandVerticales;
        if (nouveauDebut < 0) {
            // The band would begin below 0, so End is pushed back. With a band of 30 and End at
            // 20, Start would be -10; End goes to 30, and the nested call this triggers sets Start
            // to 0 and refreshes. The outer call therefore returns at once.
            fin.setValue(f_sizeBandVerticales);
            return;
        }
        // This runs TrackBarOffsetVerticalesChange, which measures the band again and finds the
        // same width, since End has already moved.
        debut.setValue(nouveauDebut);
    } else if (static_cast<double>(fin.value()) / fin.maximum() <
               static_cast<double>(debut.value()) / debut.maximum()) {
        // Without a constant band, End takes Start down with it: with Start at 50, moving End to
        // 30 puts both at 30.
        debut.setValue(fin.value());
    }
    RafraichissementAutomatique();
}

// The width is recorded when the box is checked, as the distance to keep. Unchecking leaves the
// old number, which is not used until the box is checked again.
void TFormVisuSection::CheckBoxConstBandClick() {
    if (f_checkBoxConstBand->isChecked())
        f_sizeBandVerticales = f_trackBarVerticalInterval->value() - f_trackBarOffsetVerticales->value();
}

// ---------------------------------------------------------------------------------------------
// Curvatures
// ---------------------------------------------------------------------------------------------

void TFormVisuSection::TrackBarAmplMaxCurbureChange() {
    const double amplitude = f_trackBarAmplMaxCurbure->value() / 40.0;
    f_labelAmplMaxCurbure->setText(QString::fromStdString(fixed_number_text(amplitude, 1)));
    // Written to the surfaces straight away without a pending flag, so with auto refresh off the
    // surfaces have the new amplitude and only the scene waits.
    ForEachSurface([amplitude](t_surface_tarv& p_surface) {
        p_surface.Set_AmplituteAffichageCourburesPrincipales(static_cast<float>(amplitude));
    });
    RebuildSceneIfAutomatic();
}

void TFormVisuSection::RangerSlidersGauss() {
    const bool petite = f_checkBoxGaussSmallRange->isChecked();
    const int frequence = petite ? 10 : 100;
    for (QSlider* slider : {f_trackBarGaussRangeOrMin, f_trackBarGaussOffsetOrMax}) {
        // Positions are ten-thousandths: the normal range -200..2000 means -0.02..0.2 and the
        // small one -10..100 means -0.001..0.01.
        slider->setRange(petite ? -10 : -200, petite ? 100 : 2000);
        slider->setTickInterval(frequence);
        slider->setTickPosition(QSlider::TicksBelow);
    }
    // Puts both sliders at their default positions: 0 for the minimum and one tick interval for
    // the maximum, which is 0.01 or, in the small range, 0.001. A caller that wants to keep the
    // old positions must save them first.
    f_trackBarGaussRangeOrMin->setValue(0);
    f_trackBarGaussOffsetOrMax->setValue(frequence);
    f_labelGaussRangeOrMin->setText(gauss_text(*f_trackBarGaussRangeOrMin));
    f_labelGaussOffsetOrMax->setText(gauss_text(*f_trackBarGaussOffsetOrMax));
    f_panelGaussSetTo0->show();
}

// Sends both limits each time, so a change of one slider also repeats the other's current value.
void TFormVisuSection::AppliquerGauss() {
    const double minimum = f_trackBarGaussRangeOrMin->value() / 10000.0;
    const double maximum = f_trackBarGaussOffsetOrMax->value() / 10000.0;
    ForEachSurface([minimum, maximum](t_surface_tarv& p_surface) {
        p_surface.Set_MinAffichageCourburesGauss(static_cast<float>(minimum));
        p_surface.Set_MaxAffichageCourburesGauss(static_cast<float>(maximum));
    });
}

// p_minimum picks the slider and label that belong together. While the interface is not connected
// the label is not written either, so code that moves these sliders with the flag off has to set
// the labels itself.
void TFormVisuSection::TrackBarGaussChange(bool p_minimum) {
    if (!f_interfaceConnected)
        return;
    QSlider& slider = p_minimum ? *f_trackBarGaussRangeOrMin : *f_trackBarGaussOffsetOrMax;
    QLabel& label = p_minimum ? *f_labelGaussRangeOrMin : *f_labelGaussOffsetOrMax;
    label.setText(gauss_text(slider));
    AppliquerGauss();
    RebuildSceneIfAutomatic();
}

void TFormVisuSection::CheckBoxGaussSmallRangeClick() {
    const int minimum = f_trackBarGaussRangeOrMin->value();
    const int maximum = f_trackBarGaussOffsetOrMax->value();
    // The sliders move several times here: the surfaces and the scene take the end result once.
    const bool connecte = f_interfaceConnected;
    f_interfaceConnected = false;
    RangerSlidersGauss();
    // RangerSlidersGauss has reset the positions, so the saved ones go back in, clamped to the new
    // range. A maximum of 500 (0.05) becomes 100 (0.01) in the small range, and stays 100 when the
    // box is unchecked again.
    f_trackBarGaussRangeOrMin->setValue(minimum);
    f_trackBarGaussOffsetOrMax->setValue(maximum);
    f_interfaceConnected = connecte;
    // The handlers returned early while the flag was off, so the labels, the surfaces and the
    // scene are updated here by hand.
    f_labelGaussRangeOrMin->setText(gauss_text(*f_trackBarGaussRangeOrMin));
    f_labelGaussOffsetOrMax->setText(gauss_text(*f_trackBarGaussOffsetOrMax));
    AppliquerGauss();
    RebuildSceneIfAutomatic();
}

void TFormVisuSection::CheckBoxGaussSmoothClick() {
    const bool lisse = f_checkBoxGaussSmooth->isChecked();
    ForEachSurface(
        [lisse](t_surface_tarv& p_surface) { p_surface.Set_AffichageCourburesGaussSmoothed(lisse); });
    RebuildSceneIfAutomatic();
}

// ---------------------------------------------------------------------------------------------
// Window events
// ---------------------------------------------------------------------------------------------

void TFormVisuSection::showEvent(QShowEvent* p_event) {
    QWidget::showEvent(p_event);
    // The flag is tested so that hiding and showing the window again costs no new computation
    // while the results are still current.
    if (f_invalide)
        MAJ();
}

void TFormVisuSection::resizeEvent(QResizeEvent* p_event) {
    QWidget::resizeEvent(p_event);
    f_thumbnail->Retracer(true);
}

bool TFormVisuSection::eventFilter(QObject* p_watched, QEvent* p_event) {
    if (p_event->type() == QEvent::MouseButtonRelease) {
        // setValue sends valueChanged, so TrackBarGaussChange updates the label, the surfaces and
        // the scene; a slider already at 0 changes nothing.
        if (p_watched == f_shapeGaussSetMin0)
            f_trackBarGaussRangeOrMin->setValue(0);
        else if (p_watched == f_shapeGaussSetMax0)
            f_trackBarGaussOffsetOrMax->setValue(0);
        else if (p_watched == f_labelCurvaturesAdvancedParams)
            f_checkBoxGaussSmooth->setVisible(f_checkBoxGaussSmooth->isHidden());
    }
    // The release is passed on to the base class and not swallowed, so the label still handles it
    // as usual.
    return QWidget::eventFilter(p_watched, p_event);
}

} // namespace tv
