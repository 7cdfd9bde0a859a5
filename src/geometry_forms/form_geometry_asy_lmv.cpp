#include "geometry_forms/form_geometry_asy_lmv.h"

#include "foundation/ui/dialogs.h"
#include "geometry_forms/form_text.h"
#include "geometry_forms/measuring_pictures.h"
#include "measurement/asymmetric_sheet.h"
#include "measurement/boat_sheet.h"
#include "platform/notifier.h"
#include "platform/text_utils.h"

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

QPushButton* asy_button(const QString& p_caption, QWidget* p_parent) {
    auto* button = new QPushButton(p_caption, p_parent);
    button->setAutoDefault(false);
    return button;
}

// A distance to the mast base: shown empty when not above 0.001, and 0 when unreadable.
QString asy_mast_base_text(float p_metres) {
    return p_metres > 0.001f ? large_length_text(p_metres) : QString();
}

// The factors of luff and leech on √(I² + J²) for each estimate; the foot is always 1.8 J.
struct AsyEstimateFactors {
    float luff;
    float leech;
};

constexpr AsyEstimateFactors kAsyEstimateFactors[] = {{1.05f, 0.85f}, {1.0f, 0.85f}, {1.0f, 0.95f}};

} // namespace

TFormGeometryAsyLmv::TFormGeometryAsyLmv(QWidget* p_parent)
    : SailFormBase(QStringLiteral("Asy measurement"), "Asy", QStringLiteral("Asy measurements"), p_parent) {
    QGridLayout* grid = nullptr;
    PanelIdentifier = new_form_panel(PanelColumn, QString(), grid);
    LabeledEditMeasurementID = new TLabeledEdit(QStringLiteral("Sail ID"), QString(), PanelIdentifier);
    LabeledEditMeasurementID->setMaximumWidth(200);
    LabeledEditMeasurementID->AddToGrid(grid, 1);

    PanelMethod = new_form_panel(PanelColumn, QStringLiteral("Measurement method:"), grid);
    RadioButtonBoatMeasurements = new QRadioButton(QStringLiteral("Rig measurements"), PanelMethod);
    RadioButtonSailMeasurements = new QRadioButton(QStringLiteral("Sail measurements"), PanelMethod);
    auto* method_group = new QButtonGroup(PanelMethod);
    method_group->addButton(RadioButtonBoatMeasurements);
    method_group->addButton(RadioButtonSailMeasurements);
    grid->addWidget(RadioButtonBoatMeasurements, 1, 0, 1, 2);
    grid->addWidget(RadioButtonSailMeasurements, 1, 2, 1, 2);
    RadioButtonBoatMeasurements->setChecked(true);

    PanelAttachments = new_form_panel(PanelColumn, QStringLiteral("Sail attachments:"), grid);
    LabelDefaults = new QLabel(QStringLiteral("Defaults"), PanelAttachments);
    LinkEditAttachments = asy_button(QStringLiteral("Edit..."), PanelAttachments);
    LinkEditAttachments->setFlat(true);
    LinkEditAttachments->setCursor(Qt::PointingHandCursor);
    grid->addWidget(LabelDefaults, 1, 0);
    grid->addWidget(LinkEditAttachments, 1, 1);
    QGridLayout* attachments_grid = grid;
    auto radio_panel = [&](QWidget*& panel, const char* heading, const char* c0, const char* c1,
                           const char* c2, QRadioButton*& r0, QRadioButton*& r1, QRadioButton*& r2, int at) {
        panel = new_form_panel(PanelAttachments, QString::fromUtf8(heading), grid);
        auto* group = new QButtonGroup(panel);
        int row = 1;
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
    RadioButtonTackBowsprit->setChecked(true);
    RadioButtonHeadAsy->setChecked(true);

    PanelEstimate = new_form_panel(PanelColumn, QStringLiteral("Estimate measurements:"), grid);
    ButtonEstimateAsy = asy_button(QStringLiteral("Asy"), PanelEstimate);
    ButtonEstimateGennak = asy_button(QStringLiteral("Gennak"), PanelEstimate);
    ButtonEstimateCode0 = asy_button(QStringLiteral("Code0"), PanelEstimate);
    grid->addWidget(ButtonEstimateAsy, 1, 0);
    grid->addWidget(ButtonEstimateGennak, 1, 1);
    grid->addWidget(ButtonEstimateCode0, 1, 2);
    RadioButtonModeIJPE = new QRadioButton(QStringLiteral("Quotation mode"), PanelEstimate);
    RadioButtonMeasurementMode = new QRadioButton(QStringLiteral("Measurement mode"), PanelEstimate);
    auto* mode_group = new QButtonGroup(PanelEstimate);
    mode_group->addButton(RadioButtonModeIJPE);
    mode_group->addButton(RadioButtonMeasurementMode);
    RadioButtonMeasurementMode->setChecked(true);
    grid->addWidget(RadioButtonModeIJPE, 2, 0, 1, 2);
    grid->addWidget(RadioButtonMeasurementMode, 2, 2, 1, 2);

    int row = 1;
    auto edit_row = [&](QWidget* panel, const char* caption) {
        auto* edit = new TLabeledEdit(QString::fromUtf8(caption), QString(), panel);
        edit->AddToGrid(grid, row++);
        return edit;
    };
    PanelRig = new_form_panel(PanelColumn, QStringLiteral("Rig measurements"), grid);
    LabeledEditHeadRefToMastBase = edit_row(PanelRig, "Head point to mast base ()");
    LabeledEditTackRefToMastBase = edit_row(PanelRig, "Tack point to mast base ()");
    LabeledEditMaxLuffChord = edit_row(PanelRig, "Max luff chord ()");
    LabeledEditPulleyHead = edit_row(PanelRig, "Clew block to head point ()");
    LabeledEditPulleyTack = edit_row(PanelRig, "Clew block to tack point ()");
    LabeledEditPulleyCenterLine = edit_row(PanelRig, "Clew block to boat axis ()");
    LabeledEditTackRefOffset = edit_row(PanelRig, "Tack ref offset ()");
    LabeledEditHeadRefOffset = edit_row(PanelRig, "Head ref offset ()");
    RadioButtonClewDefSurface = new QRadioButton(QStringLiteral("by the sail area ()"), PanelRig);
    EditClewDefSurface = new QLineEdit(PanelRig);
    EditClewDefSurface->setMaximumWidth(110);
    grid->addWidget(RadioButtonClewDefSurface, row, 0);
    grid->addWidget(EditClewDefSurface, row++, 1);
    RadioButtonClewDefFootLength = new QRadioButton(QStringLiteral("by the foot length ()"), PanelRig);
    EditClewDefFootLength = new QLineEdit(PanelRig);
    EditClewDefFootLength->setMaximumWidth(110);
    grid->addWidget(RadioButtonClewDefFootLength, row, 0);
    grid->addWidget(EditClewDefFootLength, row++, 1);
    auto* clew_group = new QButtonGroup(PanelRig);
    clew_group->addButton(RadioButtonClewDefSurface);
    clew_group->addButton(RadioButtonClewDefFootLength);
    RadioButtonClewDefSurface->setChecked(true);
    LabeledEditHeadMargin = edit_row(PanelRig, "Head margin ()");
    LabeledEditTackMargin = edit_row(PanelRig, "Tack margin ()");
    LabeledEditDirectionEcoute = edit_row(PanelRig, "Sheet direction (%luff)");
    LabeledEditAngleEcoute = edit_row(PanelRig, "Sheet angle (° lateral)");

    PanelSail = new_form_panel(PanelColumn, QStringLiteral("Sail measurements"), grid);
    row = 1;
    LabeledEditLuff = edit_row(PanelSail, "Luff ()");
    LabeledEditLeech = edit_row(PanelSail, "Leech ()");
    LabeledEditFoot = edit_row(PanelSail, "Foot ()");
    LabeledEditSheetingAngle = edit_row(PanelSail, "Sheeting angle (°)");

    PanelComments = new_form_panel(PanelColumn, QStringLiteral("Additional measurements or comments"), grid);
    MemoComment = new QPlainTextEdit(PanelComments);
    MemoComment->setFixedHeight(90);
    grid->addWidget(MemoComment, 1, 0, 1, 4);

    ImageAsyMeasurementBoat = new QLabel(ScrollBoxMeasurements->widget());
    ImageAsyMeasurementBoat->setPixmap(asymmetric_boat_picture());
    AddPicture(ImageAsyMeasurementBoat);
    FinishColumn(
        {PanelIdentifier, PanelMethod, PanelAttachments, PanelEstimate, PanelRig, PanelSail, PanelComments});
    ShowAttachments(false);

    connect(ButtonEstimateAsy, &QPushButton::clicked, this, [this] { Estimate(EstimateKind::Asy); });
    connect(ButtonEstimateGennak, &QPushButton::clicked, this, [this] { Estimate(EstimateKind::Gennak); });
    connect(ButtonEstimateCode0, &QPushButton::clicked, this, [this] { Estimate(EstimateKind::Code0); });
    connect(RadioButtonModeIJPE, &QRadioButton::clicked, this, [this] { MeasurementModeClick(); });
    connect(RadioButtonMeasurementMode, &QRadioButton::clicked, this, [this] { MeasurementModeClick(); });
    connect(RadioButtonBoatMeasurements, &QRadioButton::clicked, this, [this] { UpdateLayout(); });
    connect(RadioButtonSailMeasurements, &QRadioButton::clicked, this, [this] { UpdateLayout(); });
    connect(LinkEditAttachments, &QPushButton::clicked, this, [this] { ShowAttachments(true); });
    WatchSampleClicks({LabeledEditLuff, LabeledEditMaxLuffChord, LabeledEditHeadRefToMastBase,
                       LabeledEditTackRefToMastBase});
    UpdateUnitCaptions();
    UpdateLayout();
    f_PCBoat = nullptr;
    f_interfaceConnected = true;
}

t_AsyLmvOD* TFormGeometryAsyLmv::GetAsyLmvGeometry() const {
    return dynamic_cast<t_AsyLmvOD*>(f_geometry);
}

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

void TFormGeometryAsyLmv::FillInterfaceWithGeometry(std::string& p_errors) {
    if (const t_AsyLmvOD* sheet = GetAsyLmvGeometry()) {
        const bool connected = f_interfaceConnected;
        f_interfaceConnected = false;
        (sheet->f_ISBOATMEASUREMENT == 1 ? RadioButtonBoatMeasurements : RadioButtonSailMeasurements)
            ->setChecked(true);
        (sheet->f_ModeIJPE == 1 ? RadioButtonModeIJPE : RadioButtonMeasurementMode)->setChecked(true);
        LabeledEditHeadRefToMastBase->setText(asy_mast_base_text(sheet->f_headRefToMastBase));
        LabeledEditTackRefToMastBase->setText(asy_mast_base_text(sheet->f_tackRefToMastBase));
        LabeledEditMaxLuffChord->setText(large_length_text(sheet->f_distamuredrisse));
        LabeledEditPulleyHead->setText(large_length_text(sheet->f_distpouliedrisse));
        LabeledEditPulleyTack->setText(large_length_text(sheet->f_distpoulieamure));
        LabeledEditPulleyCenterLine->setText(large_length_text(sheet->f_distpoulieBoatCenterLine));
        LabeledEditTackRefOffset->setText(large_length_text(sheet->f_TackRefOffset));
        LabeledEditHeadRefOffset->setText(large_length_text(sheet->f_HeadRefOffset));
        (sheet->f_ClewDefinitionMode == 1 ? RadioButtonClewDefFootLength : RadioButtonClewDefSurface)
            ->setChecked(true);
        EditClewDefSurface->setText(large_area_text(sheet->f_ClewDefinitionSurface));
        EditClewDefFootLength->setText(large_length_text(sheet->f_ClewDefinitionFootLength));
        LabeledEditHeadMargin->setText(large_length_text(sheet->f_MargeDrisse));
        LabeledEditTackMargin->setText(large_length_text(sheet->f_MargeAmure));
        LabeledEditDirectionEcoute->setText(
            QString::number(static_cast<double>(sheet->f_directionEcoute) * 100, 'f', 1));
        LabeledEditAngleEcoute->setText(angle_text_from_radians(sheet->f_angleEcouteRad));
        LabeledEditLuff->setText(large_length_text(sheet->f_S_LUFF));
        LabeledEditLeech->setText(large_length_text(sheet->f_S_LEECH));
        LabeledEditFoot->setText(large_length_text(sheet->f_S_FOOT));
        LabeledEditSheetingAngle->setText(angle_text_from_radians(sheet->f_S_SheetingAngleRad));
        set_memo_sheet_text(MemoComment, sheet->f_COMMENT);
        LabeledEditMeasurementID->setText(form_text(sheet->f_identificateur));
        QRadioButton* tack[] = {RadioButtonTackGenoa, RadioButtonTack2ndStay, RadioButtonTackBowsprit};
        QRadioButton* head[] = {RadioButtonHeadGenoa, RadioButtonHead2ndStay, RadioButtonHeadAsy};
        const int tack_value = sheet->f_AsyAttachments;
        const int head_value = sheet->f_AsyAttachmentsHead;
        tack[tack_value >= 0 && tack_value <= 2 ? tack_value : 2]->setChecked(true);
        head[head_value >= 0 && head_value <= 2 ? head_value : 2]->setChecked(true);
        ShowAttachments(!(tack_value == 2 && head_value == 2));
        f_interfaceConnected = connected;
    }
    CreateAndFillSailSpecInterface(PageControl, 0, p_errors, nullptr, false, 8);
    // The panels follow the method the sheet was measured by.
    UpdateLayout();
}

void TFormGeometryAsyLmv::FillGeometryWithInterface() {
    if (t_AsyLmvOD* sheet = GetAsyLmvGeometry())
        FillGeometryObjWithInterface(*sheet);
}

void TFormGeometryAsyLmv::FillGeometryObjWithInterface(t_AsyLmvOD& p_sheet) {
    p_sheet.f_ISBOATMEASUREMENT = RadioButtonBoatMeasurements->isChecked() ? 1 : 0;
    p_sheet.f_ModeIJPE = RadioButtonModeIJPE->isChecked() ? 1 : 0;
    p_sheet.f_headRefToMastBase = read_large_length(LabeledEditHeadRefToMastBase, 0);
    p_sheet.f_tackRefToMastBase = read_large_length(LabeledEditTackRefToMastBase, 0);
    p_sheet.f_distamuredrisse = read_large_length(LabeledEditMaxLuffChord, p_sheet.f_distamuredrisse);
    p_sheet.f_distpouliedrisse = read_large_length(LabeledEditPulleyHead, p_sheet.f_distpouliedrisse);
    p_sheet.f_distpoulieamure = read_large_length(LabeledEditPulleyTack, p_sheet.f_distpoulieamure);
    p_sheet.f_distpoulieBoatCenterLine =
        read_large_length(LabeledEditPulleyCenterLine, p_sheet.f_distpoulieBoatCenterLine);
    p_sheet.f_TackRefOffset = read_large_length(LabeledEditTackRefOffset, p_sheet.f_TackRefOffset);
    p_sheet.f_HeadRefOffset = read_large_length(LabeledEditHeadRefOffset, p_sheet.f_HeadRefOffset);
    p_sheet.f_ClewDefinitionMode = RadioButtonClewDefFootLength->isChecked() ? 1 : 0;
    p_sheet.f_ClewDefinitionSurface = read_large_area(EditClewDefSurface, p_sheet.f_ClewDefinitionSurface);
    p_sheet.f_ClewDefinitionFootLength =
        read_large_length(EditClewDefFootLength, p_sheet.f_ClewDefinitionFootLength);
    p_sheet.f_MargeDrisse = read_large_length(LabeledEditHeadMargin, p_sheet.f_MargeDrisse);
    p_sheet.f_MargeAmure = read_large_length(LabeledEditTackMargin, p_sheet.f_MargeAmure);
    bool ok = false;
    const float direction = LabeledEditDirectionEcoute->text().trimmed().toFloat(&ok);
    if (ok)
        p_sheet.f_directionEcoute = direction / 100;
    p_sheet.f_angleEcouteRad = read_angle_radians(LabeledEditAngleEcoute, p_sheet.f_angleEcouteRad);
    p_sheet.f_MargeEcoute = p_sheet.f_distpoulieamure / 5;
    p_sheet.f_S_LUFF = read_large_length(LabeledEditLuff, p_sheet.f_S_LUFF);
    p_sheet.f_S_LEECH = read_large_length(LabeledEditLeech, p_sheet.f_S_LEECH);
    p_sheet.f_S_FOOT = read_large_length(LabeledEditFoot, p_sheet.f_S_FOOT);
    p_sheet.f_S_SheetingAngleRad = read_angle_radians(LabeledEditSheetingAngle, p_sheet.f_S_SheetingAngleRad);
    p_sheet.f_COMMENT = memo_sheet_text(MemoComment);
    p_sheet.f_identificateur = trim_text(LabeledEditMeasurementID->text().toStdString());
    p_sheet.f_AsyAttachments = RadioButtonTackGenoa->isChecked()     ? 0
                               : RadioButtonTack2ndStay->isChecked() ? 1
                                                                     : 2;
    p_sheet.f_AsyAttachmentsHead = RadioButtonHeadGenoa->isChecked()     ? 0
                                   : RadioButtonHead2ndStay->isChecked() ? 1
                                                                         : 2;
    FillSailSpecValues(p_sheet.f_SailSpecValues, &p_sheet.f_SailSpecParamsVisible);
}

bool TFormGeometryAsyLmv::CheckInputValues(std::string& p_errors, std::string& p_PCIdent) {
    return check_through_temporary_sheet<t_AsyLmvOD>(
        f_geometry, p_errors, p_PCIdent, [this](t_AsyLmvOD& sheet) { FillGeometryObjWithInterface(sheet); });
}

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

void TFormGeometryAsyLmv::InitFromInfosTNParamValues(
    const TStringList* p_infosTNListeParamName, const TStringList* p_infosTNListeParamValue,
    const t_listeUniteMesure* p_infosTNListeParamValueUniteMesure,
    const t_listeTypeMesure* p_infosTNListeParamValueTypeMesure) {
    if (!p_infosTNListeParamName || !p_infosTNListeParamValue || !p_infosTNListeParamValueUniteMesure ||
        !p_infosTNListeParamValueTypeMesure)
        return;
    auto look_up = [&](const char* n1, const char* n2, const char* n3, const char* n4, float& value) {
        value = 0;
        return GetInfosParamValue(value, n1, n2, n3, n4, *p_infosTNListeParamValueUniteMesure,
                                  *p_infosTNListeParamValueTypeMesure, *p_infosTNListeParamValue,
                                  *p_infosTNListeParamName) == 0;
    };
    float value = 0;
    if (look_up("Guindant", "guindant", "Luff", "luff", value))
        LabeledEditLuff->setText(large_length_text(value));
    if (look_up("Chute", "chute", "Leech", "leech", value))
        LabeledEditLeech->setText(large_length_text(value));
    if (look_up("Bordure", "bordure", "Foot", "foot", value))
        LabeledEditFoot->setText(large_length_text(value));
    if (look_up("Angle", "angle", "Angle", "angle", value))
        LabeledEditSheetingAngle->setText(angle_text(value));
}

void TFormGeometryAsyLmv::Estimate(EstimateKind p_kind) {
    RadioButtonModeIJPE->setChecked(true);
    if (!f_PCBoat)
        return;
    float j = f_PCBoat->f_J2 > 0.1f ? f_PCBoat->f_J2 : f_PCBoat->f_J;
    if (RadioButtonTackGenoa->isChecked())
        j = f_PCBoat->f_J;
    else if (RadioButtonTack2ndStay->isChecked())
        j = f_PCBoat->f_J1;
    float i = f_PCBoat->f_I2 > 0.1f ? f_PCBoat->f_I2 : f_PCBoat->f_I;
    if (RadioButtonHeadGenoa->isChecked())
        i = f_PCBoat->f_I;
    else if (RadioButtonHead2ndStay->isChecked())
        i = f_PCBoat->f_I1;
    const float d = std::sqrt(i * i + j * j);
    const AsyEstimateFactors& factors = kAsyEstimateFactors[static_cast<int>(p_kind)];
    LabeledEditLuff->setText(large_length_text(factors.luff * d));
    LabeledEditLeech->setText(large_length_text(factors.leech * d));
    LabeledEditFoot->setText(large_length_text(1.8f * j));
}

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

void TFormGeometryAsyLmv::DisplayTipMeasurements() {
    ImageAsyMeasurementBoat->setVisible(RadioButtonBoatMeasurements->isChecked());
}

void TFormGeometryAsyLmv::ShowAttachments(bool p_radios) {
    PanelAttachmentsTack->setVisible(p_radios);
    PanelAttachmentsHead->setVisible(p_radios);
    LabelDefaults->setVisible(!p_radios);
    LinkEditAttachments->setVisible(!p_radios);
}

void TFormGeometryAsyLmv::MeasurementModeClick() {
    if (f_interfaceConnected && !RadioButtonModeIJPE->isChecked())
        ShowMessage("Please check that you don't leave some estimated measurements.");
}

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

void TFormGeometryAsyLmv::FillSampleValues(QWidget* p_control) {
    if (p_control == LabeledEditLuff) {
        LabeledEditLuff->setText(QStringLiteral("10.6"));
        LabeledEditLeech->setText(QStringLiteral("10.1"));
        LabeledEditFoot->setText(QStringLiteral("4.8"));
        return;
    }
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
