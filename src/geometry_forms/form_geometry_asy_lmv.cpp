#include "geometry_forms/form_geometry_asy_lmv.h"

#include "foundation/ui/dialogs.h"
#include "geometry_forms/measuring_pictures.h"
#include "measurement/asymmetric_sheet.h"
#include "measurement/boat_sheet.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>

#include <cmath>

namespace tv {

namespace {

// Inside a QDialog, Enter presses an auto-default button. Switching that off keeps Enter in an
// edit from starting an estimate and overwriting the typed lengths.
QPushButton* asy_button(const QString& p_caption, QWidget* p_parent) {
    auto* button = new QPushButton(p_caption, p_parent);
    button->setAutoDefault(false);
    return button;
}

// The factors of luff and leech on √(I² + J²) for each estimate; the foot is always 1.8 J.
struct AsyEstimateFactors {
    float luff;
    float leech;
};

// Estimate indexes this table with EstimateKind cast to int, so the rows must stay in the order
// Asy, Gennak, Code0. For a diagonal of 10 the rows give luff and leech of 10.5 and 8.5, 10 and
// 8.5, 10 and 9.5.
constexpr AsyEstimateFactors kAsyEstimateFactors[] = {{1.05f, 0.85f}, {1.0f, 0.85f}, {1.0f, 0.95f}};

} // namespace

// The lambdas below share the variables grid and row, so a panel has to be filled before the next
// new_form_panel call points grid at another layout. The pairs of empty brackets in the captions
// are placeholders that UpdateUnitCaptions replaces near the end.
TFormGeometryAsyLmv::TFormGeometryAsyLmv(QWidget* p_parent)
    : SailFormBase(QStringLiteral("Asy measurement"), "Asy", QStringLiteral("Asy measurements"), p_parent) {
    using A = t_AsyLmvOD;
    auto bind = BindSheet<A>();
    AddIdentifierAndMethod(bind);

    QGridLayout* grid = nullptr;
    PanelAttachments = new_form_panel(PanelColumn, QStringLiteral("Sail attachments:"), grid);
    LabelDefaults = new QLabel(QStringLiteral("Defaults"), PanelAttachments);
    LinkEditAttachments = asy_button(QStringLiteral("Edit..."), PanelAttachments);
    LinkEditAttachments->setFlat(true);
    LinkEditAttachments->setCursor(Qt::PointingHandCursor);
    grid->addWidget(LabelDefaults, 1, 0);
    grid->addWidget(LinkEditAttachments, 1, 1);
    // radio_panel lets new_form_panel overwrite grid, yet the finished sub-panel still has to be
    // placed in the attachments panel, so that panel's grid is remembered here.
    QGridLayout* attachments_grid = grid;
    auto radio_panel = [&](QWidget*& panel, const char* heading, const char* c0, const char* c1,
                           const char* c2, QRadioButton*& r0, QRadioButton*& r1, QRadioButton*& r2, int at) {
        panel = new_form_panel(PanelAttachments, QString::fromUtf8(heading), grid);
        // The group makes the three radios exclude one another; as a child of the panel it is
        // deleted with it.
        auto* group = new QButtonGroup(panel);
        int row = 1;
        // The pairs carry addresses of the form's own radio fields, so the loop can store each new
        // button in its member as well as place it.
        for (auto [radio, caption] : {std::pair{&r0, c0}, std::pair{&r1, c1}, std::pair{&r2, c2}}) {
            *radio = new QRadioButton(QString::fromUtf8(caption), panel);
            group->addButton(*radio);
            grid->addWidget(*radio, row++, 0, 1, 4);
        }
        attachments_grid->addWidget(panel, at, 0, 1, 4);
    };
    radio_panel(PanelAttachmentsTack, "Tack", "Genoa tack (use J)", "2nd stay (use J1)", "Bowsprit (use J2)",
                RadioButtonTackGenoa, RadioButtonTack2ndStay, RadioButtonTackBowsprit, 2);
    radio_panel(PanelAttachmentsHead, "Head", "Genoa head (use I)", "2nd stay (use I1)", "Asy head (use I2)",
                RadioButtonHeadGenoa, RadioButtonHead2ndStay, RadioButtonHeadAsy, 3);
    // The third radio of both groups starts checked. ShowOwnControls likewise treats the value 2
    // in both attachment fields as the default state.
    RadioButtonTackBowsprit->setChecked(true);
    RadioButtonHeadAsy->setChecked(true);
    bind.Choice(&A::f_AsyAttachments, 2, RadioButtonTackGenoa, RadioButtonTack2ndStay,
                RadioButtonTackBowsprit);
    bind.Choice(&A::f_AsyAttachmentsHead, 2, RadioButtonHeadGenoa, RadioButtonHead2ndStay,
                RadioButtonHeadAsy);

    PanelEstimate = new_form_panel(PanelColumn, QStringLiteral("Estimate measurements:"), grid);
    ButtonEstimateAsy = asy_button(QStringLiteral("Asy"), PanelEstimate);
    ButtonEstimateGennak = asy_button(QStringLiteral("Gennak"), PanelEstimate);
    ButtonEstimateCode0 = asy_button(QStringLiteral("Code0"), PanelEstimate);
    grid->addWidget(ButtonEstimateAsy, 1, 0);
    grid->addWidget(ButtonEstimateGennak, 1, 1);
    grid->addWidget(ButtonEstimateCode0, 1, 2);
    AddModeRadios(bind, PanelEstimate, grid, 2);

    int row = 1;
    // Creates a labelled edit in the next row of the current grid and binds it to a field of the
    // sheet. Because row goes on counting between calls, it has to be reset when another panel
    // begins.
    auto edit_row = [&](QWidget* panel, const char* caption, auto member, FieldShow show = {}) {
        auto* edit = new TLabeledEdit(QString::fromUtf8(caption), QString(), panel);
        edit->AddToGrid(grid, row++);
        return bind(edit, member, show);
    };
    // A distance to the mast base shows empty when not above 0.001 and reads as 0 when unreadable.
    const FieldShow mast_base = empty_at_or_below(0.001f, 0);
    PanelRig = new_form_panel(PanelColumn, QStringLiteral("Rig measurements"), grid);
    LabeledEditHeadRefToMastBase =
        edit_row(PanelRig, "Head point to mast base ()", &A::f_headRefToMastBase, mast_base);
    LabeledEditTackRefToMastBase =
        edit_row(PanelRig, "Tack point to mast base ()", &A::f_tackRefToMastBase, mast_base);
    LabeledEditMaxLuffChord = edit_row(PanelRig, "Max luff chord ()", &A::f_distamuredrisse);
    LabeledEditPulleyHead = edit_row(PanelRig, "Clew block to head point ()", &A::f_distpouliedrisse);
    LabeledEditPulleyTack = edit_row(PanelRig, "Clew block to tack point ()", &A::f_distpoulieamure);
    LabeledEditPulleyCenterLine =
        edit_row(PanelRig, "Clew block to boat axis ()", &A::f_distpoulieBoatCenterLine);
    LabeledEditTackRefOffset = edit_row(PanelRig, "Tack ref offset ()", &A::f_TackRefOffset);
    LabeledEditHeadRefOffset = edit_row(PanelRig, "Head ref offset ()", &A::f_HeadRefOffset);
    // The addresses of the radio and edit members are handed over to be filled, so this must come
    // before the Choice and bind calls that use them.
    add_radio_edit_rows(
        PanelRig, grid, row,
        {{QStringLiteral("by the sail area ()"), &RadioButtonClewDefSurface, &EditClewDefSurface},
         {QStringLiteral("by the foot length ()"), &RadioButtonClewDefFootLength, &EditClewDefFootLength}});
    // The mode radios and the two numbers are three separate fields; both edits are bound
    // whichever radio is checked.
    bind.Choice(&A::f_ClewDefinitionMode, 0, RadioButtonClewDefSurface, RadioButtonClewDefFootLength);
    bind(EditClewDefSurface, &A::f_ClewDefinitionSurface);
    bind(EditClewDefFootLength, &A::f_ClewDefinitionFootLength);
    LabeledEditHeadMargin = edit_row(PanelRig, "Head margin ()", &A::f_MargeDrisse);
    LabeledEditTackMargin = edit_row(PanelRig, "Tack margin ()", &A::f_MargeAmure);
    LabeledEditDirectionEcoute = edit_row(PanelRig, "Sheet direction (%luff)", &A::f_directionEcoute);
    LabeledEditAngleEcoute = edit_row(PanelRig, "Sheet angle (° lateral)", &A::f_angleEcouteRad);

    PanelSail = new_form_panel(PanelColumn, QStringLiteral("Sail measurements"), grid);
    // The sail panel has a grid of its own, so its rows start at 1 again.
    row = 1;
    LabeledEditLuff = edit_row(PanelSail, "Luff ()", &A::f_S_LUFF);
    LabeledEditLeech = edit_row(PanelSail, "Leech ()", &A::f_S_LEECH);
    LabeledEditFoot = edit_row(PanelSail, "Foot ()", &A::f_S_FOOT);
    LabeledEditSheetingAngle = edit_row(PanelSail, "Sheeting angle (°)", &A::f_S_SheetingAngleRad);
    AddComments(bind);

    ImageAsyMeasurementBoat = new QLabel(ScrollBoxMeasurements->widget());
    ImageAsyMeasurementBoat->setPixmap(asymmetric_boat_picture());
    AddPicture(ImageAsyMeasurementBoat);
    // The order of this list is not the order of creation alone: the inherited identifier, method
    // and comment panels are named here too, so the call has to wait until they and the form's own
    // panels exist.
    FinishColumn(
        {PanelIdentifier, PanelMethod, PanelAttachments, PanelEstimate, PanelRig, PanelSail, PanelComments});
    // Matches the radios checked above: with both attachments at their defaults the short
    // "Defaults" line is enough.
    ShowAttachments(false);

    connect(ButtonEstimateAsy, &QPushButton::clicked, this, [this] { Estimate(EstimateKind::Asy); });
    connect(ButtonEstimateGennak, &QPushButton::clicked, this, [this] { Estimate(EstimateKind::Gennak); });
    connect(ButtonEstimateCode0, &QPushButton::clicked, this, [this] { Estimate(EstimateKind::Code0); });
    connect(LinkEditAttachments, &QPushButton::clicked, this, [this] { ShowAttachments(true); });
    // These are the edits whose clicks are watched for filling in samples; FillSampleValues treats
    // the luff as the sail set and the others as the rig set.
    WatchSampleClicks({LabeledEditLuff, LabeledEditMaxLuffChord, LabeledEditHeadRefToMastBase,
                       LabeledEditTackRefToMastBase});
    UpdateUnitCaptions();
    UpdateLayout();
    // Without a boat Estimate changes no lengths. The connected flag is set last, when the
    // controls, bindings and layout are complete.
    f_PCBoat = nullptr;
    f_interfaceConnected = true;
}

// Gives null when there is no sheet or when the sheet is of another type, so callers have to test
// the result.
t_AsyLmvOD* TFormGeometryAsyLmv::GetAsyLmvGeometry() const {
    return dynamic_cast<t_AsyLmvOD*>(f_geometry);
}

// Hands each listed control and its hint key to SetControlHint. A control added to the form needs
// a row here to get a hint from this method.
void TFormGeometryAsyLmv::ApplyHints() {
    const std::pair<QWidget*, const char*> keys[] = {
        {LabeledEditHeadRefToMastBase, "#Asy_BM_HeadRefToMastBase"},
        {LabeledEditTackRefToMastBase, "#Asy_BM_TackRefToMastBase"},
        {LabeledEditMaxLuffChord, "#Asy_BM_MaxLuffChord"},
        {LabeledEditPulleyHead, "#Asy_BM_ClewBlockToHeadPoint"},
        {LabeledEditPulleyTack, "#Asy_BM_ClewBlockToTackPoint"},
        {LabeledEditPulleyCenterLine, "#Asy_BM_ClewBlockToBoaAxis"},
        {LabeledEditTackRefOffset, "#Asy_BM_TackRefOffset"},
        {LabeledEditHeadRefOffset, "#Asy_BM_HeadRefOffset"},
        {EditClewDefSurface, "#Asy_BM_ClewDefSurface"},
        {EditClewDefFootLength, "#Asy_BM_ClewDefFootLength"},
        {LabeledEditHeadMargin, "#Asy_BM_HeadMargin"},
        {LabeledEditTackMargin, "#Asy_BM_TackMargin"},
        {LabeledEditDirectionEcoute, "#Asy_BM_SheetDirVert"},
        {LabeledEditAngleEcoute, "#Asy_BM_SheetAngleLat"},
        {ButtonEstimateAsy, "#Asy_SM_EstimateAsyMeasurement"},
        {ButtonEstimateGennak, "#Asy_SM_EstimateGennakMeasurement"},
        {ButtonEstimateCode0, "#Asy_SM_EstimateCode0Measurement"},
        {LabeledEditLuff, "#Asy_SM_Luff"},
        {LabeledEditLeech, "#Asy_SM_Leech"},
        {LabeledEditFoot, "#Asy_SM_Foot"},
        {LabeledEditSheetingAngle, "#Asy_SM_SheetingAngle"},
        {MemoComment, "#Asy_Comment"},
    };
    for (const auto& [control, key] : keys)
        SetControlHint(control, key);
}

// The sheet must really be a t_AsyLmvOD, since the cast is unchecked. One attachment away from 2
// is enough to open both radio groups: tack 2 with head 0 shows the radios, tack 2 with head 2
// shows "Defaults".
void TFormGeometryAsyLmv::ShowOwnControls(const t_PriseCotesOD& p_sheet) {
    const auto& sheet = static_cast<const t_AsyLmvOD&>(p_sheet);
    ShowAttachments(!(sheet.f_AsyAttachments == 2 && sheet.f_AsyAttachmentsHead == 2));
}

// This margin has no edit on the form and is derived anew at each reading: a block-to-tack
// distance of 8.0 gives 1.6. The distance has to be in the sheet before this runs.
void TFormGeometryAsyLmv::ReadOwnControls(t_PriseCotesOD& p_sheet) const {
    auto& sheet = static_cast<t_AsyLmvOD&>(p_sheet);
    sheet.f_MargeEcoute = sheet.f_distpoulieamure / 5;
}

// The sail page is selected and laid out whatever the parameter is; a value other than 3, 4 or 5
// stops there without an estimate.
void TFormGeometryAsyLmv::LaunchActionsModeAuto(int32_t p_param) {
    RadioButtonSailMeasurements->setChecked(true);
    UpdateLayout();
    if (p_param == 3)
        Estimate(EstimateKind::Asy);
    else if (p_param == 4)
        Estimate(EstimateKind::Gennak);
    else if (p_param == 5)
        Estimate(EstimateKind::Code0);
}

// The three lengths go through PresetLength, while the angle edit is touched only when the order
// holds an angle; otherwise it keeps its text.
void TFormGeometryAsyLmv::PresetFromOrder(const OrderParameters& p_order) {
    PresetLength(p_order, kOrderLuff, LabeledEditLuff, true);
    PresetLength(p_order, kOrderLeech, LabeledEditLeech, true);
    PresetLength(p_order, kOrderFoot, LabeledEditFoot, true);
    if (const std::optional<float> angle = p_order.Find(kOrderAngle))
        LabeledEditSheetingAngle->setText(angle_text(*angle));
}

// The estimate mode is selected before the boat is tested, so a click changes the mode even when
// no boat is there to compute from.
void TFormGeometryAsyLmv::Estimate(EstimateKind p_kind) {
    RadioButtonModeIJPE->setChecked(true);
    if (!f_PCBoat)
        return;
    // The bowsprit choice is the starting value and falls back to J when J2 is 0.1 or less, as for
    // a boat without that measurement. The two other radios replace it without such a fallback, so
    // a J1 of 0 gives a foot of 0.
    float j = f_PCBoat->f_J2 > 0.1f ? f_PCBoat->f_J2 : f_PCBoat->f_J;
    if (RadioButtonTackGenoa->isChecked())
        j = f_PCBoat->f_J;
    else if (RadioButtonTack2ndStay->isChecked())
        j = f_PCBoat->f_J1;
    // The head is chosen apart from the tack by the same scheme, so I1 may be combined with J2,
    // for instance.
    float i = f_PCBoat->f_I2 > 0.1f ? f_PCBoat->f_I2 : f_PCBoat->f_I;
    if (RadioButtonHeadGenoa->isChecked())
        i = f_PCBoat->f_I;
    else if (RadioButtonHead2ndStay->isChecked())
        i = f_PCBoat->f_I1;
    // With I = 12 and J = 5 the diagonal is 13; the Gennak factors then give a luff of 13, a leech
    // of 11.05 and a foot of 9.
    const float d = std::sqrt(i * i + j * j);
    const AsyEstimateFactors& factors = kAsyEstimateFactors[static_cast<int>(p_kind)];
    LabeledEditLuff->setText(large_length_text(factors.luff * d));
    LabeledEditLeech->setText(large_length_text(factors.leech * d));
    LabeledEditFoot->setText(large_length_text(1.8f * j));
}

// Switches between the rig view and the sail view, which exclude one another. The attachments stay
// visible in both, while the estimate buttons and the two mode radios belong to the sail view.
void TFormGeometryAsyLmv::UpdateLayout() {
    const bool rig = RadioButtonBoatMeasurements->isChecked();
    enable_panel_and_children(PanelRig, rig);
    enable_panel_and_children(PanelSail, !rig);
    PanelRig->setVisible(rig);
    PanelSail->setVisible(!rig);
    PanelAttachments->setVisible(true);
    PanelEstimate->setVisible(!rig);
    RadioButtonModeIJPE->setVisible(!rig);
    RadioButtonMeasurementMode->setVisible(!rig);
    DisplayTipMeasurements();
    FitToPage();
}

// The boat picture illustrates the rig distances, so it follows the same radio as the rig panel.
void TFormGeometryAsyLmv::DisplayTipMeasurements() {
    ImageAsyMeasurementBoat->setVisible(RadioButtonBoatMeasurements->isChecked());
}

// Changes visibility only: hidden radios keep their checked state, and Estimate goes on reading
// them.
void TFormGeometryAsyLmv::ShowAttachments(bool p_radios) {
    PanelAttachmentsTack->setVisible(p_radios);
    PanelAttachmentsHead->setVisible(p_radios);
    LabelDefaults->setVisible(!p_radios);
    LinkEditAttachments->setVisible(!p_radios);
}

// The captions stop at the opening bracket, leaving the unit to be added by the caption helpers.
// Angles are left out because they do not follow the length unit, and the sail area uses the area
// helper.
void TFormGeometryAsyLmv::UpdateUnitCaptions() {
    const std::pair<TLabeledEdit*, const char*> captions[] = {
        {LabeledEditHeadRefToMastBase, "Head point to mast base ("},
        {LabeledEditTackRefToMastBase, "Tack point to mast base ("},
        {LabeledEditMaxLuffChord, "Max luff chord ("},
        {LabeledEditPulleyHead, "Clew block to head point ("},
        {LabeledEditPulleyTack, "Clew block to tack point ("},
        {LabeledEditPulleyCenterLine, "Clew block to boat axis ("},
        {LabeledEditTackRefOffset, "Tack ref offset ("},
        {LabeledEditHeadRefOffset, "Head ref offset ("},
        {LabeledEditHeadMargin, "Head margin ("},
        {LabeledEditTackMargin, "Tack margin ("},
        {LabeledEditLuff, "Luff ("},
        {LabeledEditLeech, "Leech ("},
        {LabeledEditFoot, "Foot ("},
    };
    for (const auto& [edit, caption] : captions)
        edit->EditLabel->setText(large_unit_caption(caption));
    RadioButtonClewDefFootLength->setText(large_unit_caption("by the foot length ("));
    RadioButtonClewDefSurface->setText(large_area_caption("by the sail area ("));
}

// A luff control fills the three sail lengths and returns; another control fills the rig set. The
// numbers are written as plain text without conversion, so they count in the unit currently shown.
void TFormGeometryAsyLmv::FillSampleValues(QWidget* p_control) {
    if (p_control == LabeledEditLuff) {
        LabeledEditLuff->setText(QStringLiteral("10.6"));
        LabeledEditLeech->setText(QStringLiteral("10.1"));
        LabeledEditFoot->setText(QStringLiteral("4.8"));
        return;
    }
    // The samples leave both mast base distances out, which the form expresses as empty edits.
    LabeledEditHeadRefToMastBase->clear();
    LabeledEditTackRefToMastBase->clear();
    const std::pair<TLabeledEdit*, const char*> rig[] = {
        {LabeledEditMaxLuffChord, "11.7"},    {LabeledEditPulleyHead, "11.65"},
        {LabeledEditPulleyTack, "8.0"},       {LabeledEditPulleyCenterLine, "1.0"},
        {LabeledEditTackRefOffset, "0.05"},   {LabeledEditHeadRefOffset, "0.05"},
        {LabeledEditHeadMargin, "0.1"},       {LabeledEditTackMargin, "0.1"},
        {LabeledEditDirectionEcoute, "30.0"}, {LabeledEditAngleEcoute, "30.0"},
        {LabeledEditSheetingAngle, "20.0"},
    };
    for (const auto& [edit, text] : rig)
        edit->setText(QString::fromUtf8(text));
    EditClewDefSurface->setText(QStringLiteral("60.0"));
    RadioButtonClewDefSurface->setChecked(true);
}

} // namespace tv
