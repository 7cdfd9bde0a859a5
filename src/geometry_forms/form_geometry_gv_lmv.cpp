#include "geometry_forms/form_geometry_gv_lmv.h"

#include "foundation/ui/dialogs.h"
#include "geometry_forms/camber_estimate.h"
#include "geometry_forms/form_text.h"
#include "geometry_forms/measuring_pictures.h"
#include "measurement/boat_sheet.h"
#include "measurement/mainsail_sheet.h"
#include "platform/notifier.h"
#include "platform/text_utils.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>

#include <cmath>

namespace tv {

namespace {

// The girth captions of a rule, from the top girth down.
struct GirthCaptions {
    const char* top;
    const char* upper;
    const char* middle;
    const char* bottom;
};

GirthCaptions girth_captions(const std::string& rule) {
    if (rule == "IRC")
        return {"MUW (7/8)", "MTW (3/4)", "MHW (1/2)", "MLW (1/4)"};
    if (rule == "IMS")
        return {"MGT (7/8)", "MGU (3/4)", "MGM (1/2)", "MGL (1/4)"};
    return {"Top girth (7/8)", "Upper girth (3/4)", "Middle girth (1/2)", "Bottom girth (1/4)"};
}

QPushButton* new_button(const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setAutoDefault(false);
    return button;
}

} // namespace

TFormGeometryGvLmv::TFormGeometryGvLmv(QWidget* p_parent)
    : SailFormBase(QStringLiteral("Mainsail information"), "Mainsail",
                   QStringLiteral("Mainsail measurements"), p_parent) {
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

    PanelEstimate = new_form_panel(PanelColumn, QString(), grid);
    ButtonEstimateMeasurements = new_button(QStringLiteral("Estimate measurements"), PanelEstimate);
    ButtonEstimateMeasurements->setToolTip(QStringLiteral("the measurements are estimated from P and E"));
    ButtonEVCorne = new_button(QStringLiteral("EV Corne"), PanelEstimate);
    RadioButtonModeIJPE = new QRadioButton(QStringLiteral("Quotation mode"), PanelEstimate);
    RadioButtonMeasurementMode = new QRadioButton(QStringLiteral("Measurement mode"), PanelEstimate);
    auto* mode_group = new QButtonGroup(PanelEstimate);
    mode_group->addButton(RadioButtonModeIJPE);
    mode_group->addButton(RadioButtonMeasurementMode);
    RadioButtonMeasurementMode->setChecked(true);
    grid->addWidget(ButtonEstimateMeasurements, 1, 0, 1, 2);
    grid->addWidget(ButtonEVCorne, 1, 2);
    grid->addWidget(RadioButtonModeIJPE, 2, 0, 1, 2);
    grid->addWidget(RadioButtonMeasurementMode, 2, 2, 1, 2);

    PanelRig1 = new_form_panel(PanelColumn, QStringLiteral("Luff, Leech, Foot & Head"), grid);
    LabeledEditMaxLuff = new TLabeledEdit(QStringLiteral("Max-luff"), QStringLiteral("MLu"), PanelRig1);
    LabeledEditMaxLuff->AddToGrid(grid, 1);
    LabeledEditMaxFoot = new TLabeledEdit(QStringLiteral("Max-foot"), QStringLiteral("MF"), PanelRig1);
    LabeledEditMaxFoot->AddToGrid(grid, 2);
    RadioButtonMaxLeech = new QRadioButton(QStringLiteral("Max leech"), PanelRig1);
    LabeledEditMaxLeech = new TLabeledEdit(QString(), QStringLiteral("MLe"), PanelRig1);
    grid->addWidget(RadioButtonMaxLeech, 3, 0);
    LabeledEditMaxLeech->AddToGrid(grid, 3);
    RadioButtonBoomAngle = new QRadioButton(QStringLiteral("Boom angle (°)"), PanelRig1);
    LabeledEditBoomAngle = new TLabeledEdit(QString(), QString(), PanelRig1);
    grid->addWidget(RadioButtonBoomAngle, 4, 0);
    LabeledEditBoomAngle->AddToGrid(grid, 4);
    auto* leech_group = new QButtonGroup(PanelRig1);
    leech_group->addButton(RadioButtonMaxLeech);
    leech_group->addButton(RadioButtonBoomAngle);
    RadioButtonBoomAngle->setChecked(true);
    LabeledEditHead_b = new TLabeledEdit(QStringLiteral("Head"), QString(), PanelRig1);
    LabeledEditHead_b->AddToGrid(grid, 5);
    ComboBoxMeasurementMethod = new QComboBox(PanelRig1);
    ComboBoxMeasurementMethod->addItems(
        {QStringLiteral("Head and clew margins"), QStringLiteral("Final luff and foot")});
    ComboBoxMeasurementMethod->setCurrentIndex(0);
    grid->addWidget(ComboBoxMeasurementMethod, 6, 0, 1, 3);
    auto* backstay = new QLabel(QStringLiteral("Backstay"), PanelRig1);
    QFont bold = backstay->font();
    bold.setBold(true);
    backstay->setFont(bold);
    grid->addWidget(backstay, 7, 0, 1, 3);
    LabeledEditCrane = new TLabeledEdit(QStringLiteral("Crane"), QStringLiteral("(4)"), PanelRig1);
    LabeledEditCrane->AddToGrid(grid, 8);
    LabeledEditTackToBackstay =
        new TLabeledEdit(QStringLiteral("Tack to Backstay"), QStringLiteral("(5)"), PanelRig1);
    LabeledEditTackToBackstay->AddToGrid(grid, 9);
    LabeledEditMaxLuffTopMast =
        new TLabeledEdit(QStringLiteral("Max luff to Top mast"), QStringLiteral("(6)"), PanelRig1);
    LabeledEditMaxLuffTopMast->AddToGrid(grid, 10);

    PanelRig2 = new_form_panel(PanelColumn, QString(), grid);
    LabeledEditFinalLuff = new TLabeledEdit(QStringLiteral("Final-luff"), QString(), PanelRig2);
    LabeledEditFinalLuff->AddToGrid(grid, 1);
    ButtonUseP = new_button(QStringLiteral("<<  Use P"), PanelRig2);
    grid->addWidget(ButtonUseP, 1, 2);
    LabeledEditFinalFoot = new TLabeledEdit(QStringLiteral("Final-foot"), QString(), PanelRig2);
    LabeledEditFinalFoot->AddToGrid(grid, 2);
    ButtonUseE = new_button(QStringLiteral("<<  Use E"), PanelRig2);
    grid->addWidget(ButtonUseE, 2, 2);

    PanelRig3 = new_form_panel(PanelColumn, QStringLiteral("Margins"), grid);
    LabeledEditHeadMargin = new TLabeledEdit(QStringLiteral("Head margin"), QStringLiteral("HM"), PanelRig3);
    LabeledEditHeadMargin->AddToGrid(grid, 1);
    LabeledEditClewMargin = new TLabeledEdit(QStringLiteral("Clew margin"), QStringLiteral("CM"), PanelRig3);
    LabeledEditClewMargin->AddToGrid(grid, 2);

    PanelRig4 = new_form_panel(PanelColumn, QStringLiteral("Advanced (parameters for rendering)"), grid);
    auto* misc = new QLabel(QStringLiteral("Misc."), PanelRig4);
    grid->addWidget(misc, 1, 0, 1, 3);
    LabeledEditSheetingAngle = new TLabeledEdit(QStringLiteral("Sheeting angle (°)"), QString(), PanelRig4);
    LabeledEditSheetingAngle->AddToGrid(grid, 2);
    LabeledEditSlidesOffset = new TLabeledEdit(QStringLiteral("Luff slides offset"), QString(), PanelRig4);
    LabeledEditSlidesOffset->AddToGrid(grid, 3);

    PanelSail = new_form_panel(PanelColumn, QStringLiteral("Luff, Leech, Foot & Head"), grid);
    LabeledEditLuff = new TLabeledEdit(QStringLiteral("Luff"), QStringLiteral("Lu"), PanelSail);
    LabeledEditLuff->AddToGrid(grid, 1);
    LabeledEditLeech = new TLabeledEdit(QStringLiteral("Leech"), QStringLiteral("Le"), PanelSail);
    LabeledEditLeech->AddToGrid(grid, 2);
    LabeledEditFoot = new TLabeledEdit(QStringLiteral("Foot"), QStringLiteral("Fo"), PanelSail);
    LabeledEditFoot->AddToGrid(grid, 3);
    LabeledEditHead = new TLabeledEdit(QStringLiteral("Head"), QString(), PanelSail);
    LabeledEditHead->AddToGrid(grid, 4);

    PanelLeechRoach = new_form_panel(PanelColumn, QStringLiteral("Leech roach"), grid);
    CheckBoxCustomLeechRoach = new QCheckBox(QStringLiteral("custom leech roach"), PanelLeechRoach);
    grid->addWidget(CheckBoxCustomLeechRoach, 1, 0, 1, 2);
    ButtonEstimateMaxCamber = new_button(QStringLiteral("Estimate max camber"), PanelLeechRoach);
    ButtonEstimateMaxCamber->setToolTip(
        QStringLiteral("The estimation is made considering an average profile camber of 11.5% in the upper "
                       "part of the sail."));
    grid->addWidget(ButtonEstimateMaxCamber, 1, 2, 1, 2);

    PanelLeechRoachValues = new_form_panel(PanelColumn, QString(), grid);
    grid->setContentsMargins(6, 10, 6, 4);
    LabeledEditLeechRoachMaxCamberValue =
        new TLabeledEdit(QStringLiteral("Max camber"), QStringLiteral("LR1"), PanelLeechRoachValues);
    LabeledEditLeechRoachMaxCamberValue->AddToGrid(grid, 1);
    LabeledEditLeechRoachMaxCamberPosition =
        new TLabeledEdit(QStringLiteral("Max position"), QStringLiteral("LR2"), PanelLeechRoachValues);
    LabeledEditLeechRoachMaxCamberPosition->AddToGrid(grid, 2);

    PanelRulesRequired = new_form_panel(PanelColumn, QStringLiteral("Measurement rules"), grid);
    CheckBoxMeasurementRules =
        new QCheckBox(QStringLiteral("This sail requires specific measurement rules"), PanelRulesRequired);
    grid->addWidget(CheckBoxMeasurementRules, 1, 0, 1, 4);

    PanelRules = new_form_panel(PanelColumn, QStringLiteral("Rules (for information)"), grid);
    ComboBoxJauge = new QComboBox(PanelRules);
    ComboBoxJauge->setEditable(true);
    ComboBoxJauge->setInsertPolicy(QComboBox::NoInsert);
    ComboBoxJauge->addItems({QStringLiteral("IRC"), QStringLiteral("IMS"), QStringLiteral("HN"),
                             QStringLiteral("SRS"), QStringLiteral("Monotype"), QString()});
    ComboBoxJauge->setEditText(QString());
    grid->addWidget(ComboBoxJauge, 1, 0, 1, 2);
    LabeledEditM_78 = new TLabeledEdit(QStringLiteral("Top girth (7/8)"), QString(), PanelRules);
    LabeledEditM_78->AddToGrid(grid, 2);
    LabeledEditM_34 = new TLabeledEdit(QStringLiteral("Upper girth (3/4)"), QString(), PanelRules);
    LabeledEditM_34->AddToGrid(grid, 3);
    LabeledEditM_12 = new TLabeledEdit(QStringLiteral("Middle girth (1/2)"), QString(), PanelRules);
    LabeledEditM_12->AddToGrid(grid, 4);
    LabeledEditM_14 = new TLabeledEdit(QStringLiteral("Bottom girth (1/4)"), QString(), PanelRules);
    LabeledEditM_14->AddToGrid(grid, 5);
    LabeledEditM_P = new TLabeledEdit(QStringLiteral("P (rule)"), QString(), PanelRules);
    LabeledEditM_P->AddToGrid(grid, 6);
    LabeledEditM_E = new TLabeledEdit(QStringLiteral("E (rule)"), QString(), PanelRules);
    LabeledEditM_E->AddToGrid(grid, 7);

    PanelComments = new_form_panel(PanelColumn, QStringLiteral("Additional measurements or comments"), grid);
    MemoComment = new QPlainTextEdit(PanelComments);
    MemoComment->setFixedHeight(90);
    grid->addWidget(MemoComment, 1, 0, 1, 4);

    ImageMainsailMeasurementBoat = new QLabel(ScrollBoxMeasurements->widget());
    ImageMainsailMeasurementBoat->setPixmap(mainsail_rig_picture());
    ImageMainsailMeasurementFloor = new QLabel(ScrollBoxMeasurements->widget());
    ImageMainsailMeasurementFloor->setPixmap(mainsail_floor_picture());
    AddPicture(ImageMainsailMeasurementBoat);
    AddPicture(ImageMainsailMeasurementFloor);
    FinishColumn({PanelIdentifier, PanelMethod, PanelEstimate, PanelRig1, PanelRig2, PanelRig3, PanelRig4,
                  PanelSail, PanelLeechRoach, PanelLeechRoachValues, PanelRulesRequired, PanelRules,
                  PanelComments});

    connect(RadioButtonBoatMeasurements, &QRadioButton::clicked, this, [this] {
        if (f_interfaceConnected)
            UpdateLayout();
    });
    connect(RadioButtonSailMeasurements, &QRadioButton::clicked, this, [this] {
        if (f_interfaceConnected)
            UpdateLayout();
    });
    connect(CheckBoxMeasurementRules, &QCheckBox::clicked, this, [this] { UpdateLayout(); });
    connect(ComboBoxMeasurementMethod, &QComboBox::activated, this, [this] { UpdateLayout(); });
    connect(CheckBoxCustomLeechRoach, &QCheckBox::clicked, this, [this] { CustomLeechRoachClick(); });
    connect(RadioButtonModeIJPE, &QRadioButton::clicked, this, [this] { MeasurementModeClick(); });
    connect(RadioButtonMeasurementMode, &QRadioButton::clicked, this, [this] { MeasurementModeClick(); });
    connect(ButtonEstimateMeasurements, &QPushButton::clicked, this, [this] { EstimateMeasurements(); });
    connect(ButtonEVCorne, &QPushButton::clicked, this, [this] { EstimateMeasurementsEVCorne(); });
    connect(ButtonUseP, &QPushButton::clicked, this, [this] { UsePClick(); });
    connect(ButtonUseE, &QPushButton::clicked, this, [this] { UseEClick(); });
    connect(ButtonEstimateMaxCamber, &QPushButton::clicked, this, [this] { EstimateMaxCamberClick(); });
    connect(ComboBoxJauge, &QComboBox::currentTextChanged, this, [this] { ComboBoxJaugeChange(); });
    for (TLabeledEdit* edit :
         {LabeledEditMaxLuff, LabeledEditMaxFoot, LabeledEditMaxLeech, LabeledEditBoomAngle,
          LabeledEditFinalLuff, LabeledEditFinalFoot, LabeledEditMeasurementID}) {
        connect(edit, &QLineEdit::textEdited, this, [this, edit] {
            if (edit == LabeledEditMaxLeech)
                RadioButtonMaxLeech->setChecked(true);
            else if (edit == LabeledEditBoomAngle)
                RadioButtonBoomAngle->setChecked(true);
            UpdateMaxLeechBoomAngle();
        });
    }
    for (QWidget* control :
         {static_cast<QWidget*>(LabeledEditMaxLeech), static_cast<QWidget*>(LabeledEditBoomAngle),
          static_cast<QWidget*>(LabeledEditLuff), static_cast<QWidget*>(LabeledEditMaxLuff),
          static_cast<QWidget*>(LabeledEditFinalLuff), static_cast<QWidget*>(LabeledEditFinalFoot),
          static_cast<QWidget*>(LabeledEditMeasurementID)})
        control->installEventFilter(this);

    UpdateUnitCaptions();
    ComboBoxJaugeChange();
    UpdateLayout();
}

void TFormGeometryGvLmv::ApplyHints() {
    const std::pair<QWidget*, const char*> keys[] = {
        {LabeledEditMaxLuff, "#Main_BM_MaxLuff"},
        {LabeledEditMaxFoot, "#Main_BM_MaxFoot"},
        {LabeledEditMaxLeech, "#Main_BM_MaxLeech"},
        {LabeledEditBoomAngle, "#Main_BM_BoomAngle"},
        {LabeledEditHead_b, "#Main_BM_HeadLength"},
        {LabeledEditFinalLuff, "#Main_BM_FinalLuff"},
        {LabeledEditFinalFoot, "#Main_BM_FinalFoot"},
        {LabeledEditHeadMargin, "#Main_BM_HeadMargin"},
        {LabeledEditClewMargin, "#Main_BM_ClewMargin"},
        {LabeledEditSlidesOffset, "#Main_BM_SlidesOffset"},
        {LabeledEditSheetingAngle, "#Main_BM_SheetingAngle"},
        {LabeledEditLuff, "#Main_SM_Luff"},
        {LabeledEditFoot, "#Main_SM_Foot"},
        {LabeledEditLeech, "#Main_SM_Leech"},
        {LabeledEditHead, "#Main_SM_HeadLength"},
        {CheckBoxCustomLeechRoach, "#Main_CustomLeechRoach"},
        {ButtonEstimateMaxCamber, "#Main_EstimateLeechRoach"},
        {LabeledEditLeechRoachMaxCamberValue, "#Main_LeechRoachMaxCamberValue"},
        {LabeledEditLeechRoachMaxCamberPosition, "#Main_LeechRoachMaxCamberPosition"},
        {CheckBoxMeasurementRules, "#Main_MeasurementRules"},
        {ComboBoxJauge, "#Main_MeasurementRulesType"},
        {LabeledEditM_P, "#Main_MeasurementRules_P"},
        {LabeledEditM_E, "#Main_MeasurementRules_E"},
        {LabeledEditM_14, "#Main_MeasurementRules_Girth_25"},
        {LabeledEditM_12, "#Main_MeasurementRules_Girth_50"},
        {LabeledEditM_34, "#Main_MeasurementRules_Girth_75"},
        {LabeledEditM_78, "#Main_MeasurementRules_Girth_875"},
        {MemoComment, "#Main_Comment"},
    };
    for (const auto& [control, key] : keys)
        SetControlHint(control, key);
}

void TFormGeometryGvLmv::FillInterfaceWithGeometry(std::string& p_errors) {
    if (const auto* sheet = dynamic_cast<const t_GvLmvOD*>(f_geometry)) {
        f_interfaceConnected = false;
        LabeledEditMeasurementID->setText(form_text(sheet->f_identificateur));
        (sheet->f_ISBOATMEASUREMENT == 1 ? RadioButtonBoatMeasurements : RadioButtonSailMeasurements)
            ->setChecked(true);
        (sheet->f_ModeIJPE == 1 ? RadioButtonModeIJPE : RadioButtonMeasurementMode)->setChecked(true);
        LabeledEditMaxLuff->setText(large_length_text(sheet->f_B_MAXLUFF));
        LabeledEditMaxFoot->setText(large_length_text(sheet->f_B_MAXFOOT));
        if (sheet->f_B_MAXLEECH > 0) {
            RadioButtonMaxLeech->setChecked(true);
            LabeledEditMaxLeech->setText(large_length_text(sheet->f_B_MAXLEECH));
            LabeledEditBoomAngle->setText(angle_text(t_GvLmvOD::TriangleAngleFromSides(
                sheet->f_B_MAXLEECH, sheet->f_B_MAXFOOT, sheet->f_B_MAXLUFF)));
        } else {
            RadioButtonBoomAngle->setChecked(true);
            LabeledEditBoomAngle->setText(angle_text(sheet->f_B_BOOMANGLE));
            LabeledEditMaxLeech->setText(large_length_text(t_GvLmvOD::TriangleSideFromAngle(
                sheet->f_B_BOOMANGLE, sheet->f_B_MAXFOOT, sheet->f_B_MAXLUFF)));
        }
        LabeledEditHead_b->setText(large_length_text(sheet->f_B_HEAD));
        ComboBoxMeasurementMethod->setCurrentIndex(sheet->f_B_MeasurementMethod < 1 ? 0 : 1);
        LabeledEditCrane->setText(large_length_text(sheet->f_B_CRANE));
        LabeledEditTackToBackstay->setText(large_length_text(sheet->f_B_TACKBACKSTAY));
        LabeledEditMaxLuffTopMast->setText(large_length_text(sheet->f_B_MAXLUFFTOTOPMAST));
        LabeledEditFinalLuff->setText(large_length_text(sheet->f_B_MAXLUFF - sheet->f_B_HEADMARGIN));
        LabeledEditFinalFoot->setText(large_length_text(sheet->f_B_MAXFOOT - sheet->f_B_CLEWMARGIN));
        LabeledEditHeadMargin->setText(large_length_text(sheet->f_B_HEADMARGIN));
        LabeledEditClewMargin->setText(large_length_text(sheet->f_B_CLEWMARGIN));
        LabeledEditSheetingAngle->setText(angle_text(sheet->f_B_SHEETINGANGLE));
        LabeledEditSlidesOffset->setText(large_length_text(sheet->f_B_SLIDESOFFSET));
        LabeledEditLuff->setText(large_length_text(sheet->f_S_LUFF));
        LabeledEditLeech->setText(large_length_text(sheet->f_S_LEECH));
        LabeledEditFoot->setText(large_length_text(sheet->f_S_FOOT));
        LabeledEditHead->setText(large_length_text(sheet->f_S_HEAD));
        CheckBoxCustomLeechRoach->setChecked(sheet->f_BS_LEECHROACHCAMBERPOS > 0.001f);
        LabeledEditLeechRoachMaxCamberValue->setText(large_length_text(sheet->f_BS_LEECHROACHCAMBER));
        LabeledEditLeechRoachMaxCamberPosition->setText(large_length_text(sheet->f_BS_LEECHROACHCAMBERPOS));
        CheckBoxMeasurementRules->setChecked(sheet->f_ISMEASUREDSAIL == 1);
        ComboBoxJauge->setEditText(form_text(sheet->f_NomJauge));
        ComboBoxJaugeChange();
        LabeledEditM_78->setText(large_length_text(sheet->f_M_78));
        LabeledEditM_34->setText(large_length_text(sheet->f_M_34));
        LabeledEditM_12->setText(large_length_text(sheet->f_M_12));
        LabeledEditM_14->setText(large_length_text(sheet->f_M_14));
        LabeledEditM_P->setText(large_length_text(sheet->f_M_P));
        LabeledEditM_E->setText(large_length_text(sheet->f_M_E));
        set_memo_sheet_text(MemoComment, sheet->f_COMMENT);
        f_interfaceConnected = true;
    }
    CreateAndFillSailSpecInterface(PageControl, 0, p_errors, nullptr, false, 8);
    UpdateLayout();
}

void TFormGeometryGvLmv::FillGeometryWithInterface() {
    if (auto* sheet = dynamic_cast<t_GvLmvOD*>(f_geometry))
        FillGeometryObjWithInterface(*sheet);
}

void TFormGeometryGvLmv::FillGeometryObjWithInterface(t_GvLmvOD& p_sheet) {
    p_sheet.f_identificateur = trim_text(LabeledEditMeasurementID->text().toStdString());
    p_sheet.f_ISBOATMEASUREMENT = RadioButtonBoatMeasurements->isChecked() ? 1 : 0;
    p_sheet.f_ModeIJPE = RadioButtonModeIJPE->isChecked() ? 1 : 0;
    p_sheet.f_B_MAXLUFF = read_large_length(LabeledEditMaxLuff, p_sheet.f_B_MAXLUFF);
    p_sheet.f_B_MAXFOOT = read_large_length(LabeledEditMaxFoot, p_sheet.f_B_MAXFOOT);
    if (RadioButtonMaxLeech->isChecked()) {
        p_sheet.f_B_MAXLEECH = read_large_length(LabeledEditMaxLeech, p_sheet.f_B_MAXLEECH);
        p_sheet.f_B_BOOMANGLE = -1;
    } else {
        p_sheet.f_B_BOOMANGLE = read_angle(LabeledEditBoomAngle, p_sheet.f_B_BOOMANGLE);
        p_sheet.f_B_MAXLEECH = -1;
    }
    p_sheet.f_B_HEAD = read_large_length(LabeledEditHead_b, p_sheet.f_B_HEAD);
    p_sheet.f_B_MeasurementMethod = ComboBoxMeasurementMethod->currentIndex();
    p_sheet.f_B_CRANE = read_large_length(LabeledEditCrane, p_sheet.f_B_CRANE);
    p_sheet.f_B_TACKBACKSTAY = read_large_length(LabeledEditTackToBackstay, p_sheet.f_B_TACKBACKSTAY);
    p_sheet.f_B_MAXLUFFTOTOPMAST = read_large_length(LabeledEditMaxLuffTopMast, p_sheet.f_B_MAXLUFFTOTOPMAST);
    if (p_sheet.f_B_MeasurementMethod == 1) {
        // The final lengths give the margins; an unreadable one keeps its margin.
        const float final_luff =
            read_large_length(LabeledEditFinalLuff, p_sheet.f_B_MAXLUFF - p_sheet.f_B_HEADMARGIN);
        const float final_foot =
            read_large_length(LabeledEditFinalFoot, p_sheet.f_B_MAXFOOT - p_sheet.f_B_CLEWMARGIN);
        p_sheet.f_B_HEADMARGIN = p_sheet.f_B_MAXLUFF - final_luff;
        p_sheet.f_B_CLEWMARGIN = p_sheet.f_B_MAXFOOT - final_foot;
    } else {
        p_sheet.f_B_HEADMARGIN = read_large_length(LabeledEditHeadMargin, p_sheet.f_B_HEADMARGIN);
        p_sheet.f_B_CLEWMARGIN = read_large_length(LabeledEditClewMargin, p_sheet.f_B_CLEWMARGIN);
    }
    p_sheet.f_B_SHEETINGANGLE = read_angle(LabeledEditSheetingAngle, p_sheet.f_B_SHEETINGANGLE);
    p_sheet.f_B_SLIDESOFFSET = read_large_length(LabeledEditSlidesOffset, p_sheet.f_B_SLIDESOFFSET);
    p_sheet.f_S_LUFF = read_large_length(LabeledEditLuff, p_sheet.f_S_LUFF);
    p_sheet.f_S_LEECH = read_large_length(LabeledEditLeech, p_sheet.f_S_LEECH);
    p_sheet.f_S_FOOT = read_large_length(LabeledEditFoot, p_sheet.f_S_FOOT);
    p_sheet.f_S_HEAD = read_large_length(LabeledEditHead, p_sheet.f_S_HEAD);
    p_sheet.f_BS_LEECHROACHCAMBER =
        read_large_length(LabeledEditLeechRoachMaxCamberValue, p_sheet.f_BS_LEECHROACHCAMBER);
    p_sheet.f_BS_LEECHROACHCAMBERPOS =
        read_large_length(LabeledEditLeechRoachMaxCamberPosition, p_sheet.f_BS_LEECHROACHCAMBERPOS);
    p_sheet.f_ISMEASUREDSAIL = CheckBoxMeasurementRules->isChecked() ? 1 : 0;
    p_sheet.f_NomJauge = ComboBoxJauge->currentText().toStdString();
    p_sheet.f_M_78 = read_large_length(LabeledEditM_78, p_sheet.f_M_78);
    p_sheet.f_M_34 = read_large_length(LabeledEditM_34, p_sheet.f_M_34);
    p_sheet.f_M_12 = read_large_length(LabeledEditM_12, p_sheet.f_M_12);
    p_sheet.f_M_14 = read_large_length(LabeledEditM_14, p_sheet.f_M_14);
    p_sheet.f_M_P = read_large_length(LabeledEditM_P, p_sheet.f_M_P);
    p_sheet.f_M_E = read_large_length(LabeledEditM_E, p_sheet.f_M_E);
    p_sheet.f_COMMENT = memo_sheet_text(MemoComment);
    FillSailSpecValues(p_sheet.f_SailSpecValues, &p_sheet.f_SailSpecParamsVisible);
}

bool TFormGeometryGvLmv::CheckInputValues(std::string& p_errors, std::string& p_PCIdent) {
    return check_through_temporary_sheet<t_GvLmvOD>(
        f_geometry, p_errors, p_PCIdent, [this](t_GvLmvOD& sheet) { FillGeometryObjWithInterface(sheet); });
}

void TFormGeometryGvLmv::GetDefaultValuesFromBoatPC(const t_BoatGenOD* p_BoatPC) {
    if (!p_BoatPC)
        return;
    if (read_large_length(LabeledEditMaxLuff, -1) <= 0.01f)
        LabeledEditMaxLuff->setText(large_length_text(p_BoatPC->f_P));
    if (read_large_length(LabeledEditMaxFoot, -1) <= 0.01f)
        LabeledEditMaxFoot->setText(large_length_text(p_BoatPC->f_E));
    if (ComboBoxJauge->currentText().isEmpty()) {
        ComboBoxJauge->setEditText(form_text(p_BoatPC->f_jauge));
        ComboBoxJaugeChange();
    }
}

void TFormGeometryGvLmv::LaunchActionsModeAuto(int32_t p_param) {
    RadioButtonSailMeasurements->setChecked(true);
    UpdateLayout();
    if (p_param == 6)
        EstimateMeasurementsEVCorne();
    else
        EstimateMeasurements();
}

void TFormGeometryGvLmv::InitFromInfosTNParamValues(
    const TStringList* p_infosTNListeParamName, const TStringList* p_infosTNListeParamValue,
    const t_listeUniteMesure* p_infosTNListeParamValueUniteMesure,
    const t_listeTypeMesure* p_infosTNListeParamValueTypeMesure) {
    if (!p_infosTNListeParamName || !p_infosTNListeParamValue || !p_infosTNListeParamValueUniteMesure ||
        !p_infosTNListeParamValueTypeMesure)
        return;
    const struct {
        const char* names[4];
        TLabeledEdit* edit;
    } lookups[] = {{{"Bordure", "bordure", "Foot", "foot"}, LabeledEditFoot},
                   {{"Guindant", "guindant", "Luff", "luff"}, LabeledEditLuff},
                   {{"Chute", "chute", "Leech", "leech"}, LabeledEditLeech}};
    for (const auto& lookup : lookups) {
        float value = 0;
        if (GetInfosParamValue(value, lookup.names[0], lookup.names[1], lookup.names[2], lookup.names[3],
                               *p_infosTNListeParamValueUniteMesure, *p_infosTNListeParamValueTypeMesure,
                               *p_infosTNListeParamValue, *p_infosTNListeParamName) == 0 &&
            value > 0.001f)
            lookup.edit->setText(large_length_text(value));
    }
}

void TFormGeometryGvLmv::UpdateLayout() {
    const bool rig = RadioButtonBoatMeasurements->isChecked();
    for (QWidget* panel : {PanelRig1, PanelRig2, PanelRig3, PanelRig4})
        enable_panel_and_children(panel, rig);
    enable_panel_and_children(PanelSail, !rig);
    const int method = ComboBoxMeasurementMethod->currentIndex();
    PanelRig1->setVisible(rig);
    PanelRig4->setVisible(rig);
    PanelRig2->setVisible(rig && method == 1);
    PanelRig3->setVisible(rig && method == 0);
    PanelSail->setVisible(!rig);
    PanelRules->setVisible(CheckBoxMeasurementRules->isChecked());
    PanelLeechRoachValues->setVisible(CheckBoxCustomLeechRoach->isChecked());
    PanelLeechRoach->setVisible(true);
    PanelEstimate->setVisible(!rig);
    RadioButtonModeIJPE->setVisible(!rig);
    RadioButtonMeasurementMode->setVisible(!rig);
    ButtonEstimateMaxCamber->setVisible(rig);
    ImageMainsailMeasurementBoat->setVisible(rig);
    ImageMainsailMeasurementFloor->setVisible(!rig);
    FitToPage();
}

void TFormGeometryGvLmv::UpdateMaxLeechBoomAngle() {
    const float max_luff = read_large_length(LabeledEditMaxLuff, -1);
    const float max_foot = read_large_length(LabeledEditMaxFoot, -1);
    if (RadioButtonBoomAngle->isChecked()) {
        const float angle = read_angle(LabeledEditBoomAngle, 0);
        LabeledEditMaxLeech->setText(
            large_length_text(t_GvLmvOD::TriangleSideFromAngle(angle, max_foot, max_luff)));
    } else if (RadioButtonMaxLeech->isChecked()) {
        const float leech = read_large_length(LabeledEditMaxLeech, -1);
        LabeledEditBoomAngle->setText(
            angle_text(t_GvLmvOD::TriangleAngleFromSides(leech, max_foot, max_luff)));
    }
}

void TFormGeometryGvLmv::EstimateFromBoat(bool p_headFromE) {
    if (!f_PCBoat)
        return;
    const float p = f_PCBoat->f_P;
    const float e = f_PCBoat->f_E;
    LabeledEditLuff->setText(large_length_text(p));
    LabeledEditFoot->setText(large_length_text(e));
    LabeledEditLeech->setText(large_length_text(std::sqrt(p * p + e * e)));
    LabeledEditHead->setText(large_length_text(p_headFromE ? e / 3 : p * 0.01f));
    CheckBoxCustomLeechRoach->setChecked(false);
    RadioButtonModeIJPE->setChecked(true);
    UpdateLayout();
}

void TFormGeometryGvLmv::EstimateMeasurements() {
    EstimateFromBoat(false);
}

void TFormGeometryGvLmv::EstimateMeasurementsEVCorne() {
    EstimateFromBoat(true);
}

void TFormGeometryGvLmv::UsePClick() {
    if (f_PCBoat)
        LabeledEditFinalLuff->setText(large_length_text(f_PCBoat->f_P));
}

void TFormGeometryGvLmv::UseEClick() {
    if (f_PCBoat)
        LabeledEditFinalFoot->setText(large_length_text(f_PCBoat->f_E));
}

void TFormGeometryGvLmv::CustomLeechRoachClick() {
    if (!f_interfaceConnected)
        return;
    UpdateLayout();
    LabeledEditLeechRoachMaxCamberValue->setText(QStringLiteral("0.000"));
    LabeledEditLeechRoachMaxCamberPosition->setText(
        CheckBoxCustomLeechRoach->isChecked() ? QStringLiteral("0.000") : QStringLiteral("-1.0"));
}

void TFormGeometryGvLmv::MeasurementModeClick() {
    if (f_interfaceConnected && !RadioButtonModeIJPE->isChecked())
        ShowMessage("Please check that you don't leave some estimated measurements.");
}

void TFormGeometryGvLmv::EstimateMaxCamberClick() {
    if (!f_PCBoat)
        return;
    t_GvLmvOD sheet;
    if (const auto* edited = dynamic_cast<const t_GvLmvOD*>(f_geometry))
        sheet.TransfererFrom(*edited);
    FillGeometryObjWithInterface(sheet);
    const CamberEstimate estimate = EstimateMaxCamber(sheet, *f_PCBoat);
    LabeledEditLeechRoachMaxCamberPosition->setText(large_length_text(estimate.position));
    LabeledEditLeechRoachMaxCamberValue->setText(large_length_text(estimate.camber));
}

void TFormGeometryGvLmv::ComboBoxJaugeChange() {
    const GirthCaptions captions = girth_captions(trim_text(ComboBoxJauge->currentText().toStdString()));
    LabeledEditM_78->EditLabel->setText(QString::fromLatin1(captions.top));
    LabeledEditM_34->EditLabel->setText(QString::fromLatin1(captions.upper));
    LabeledEditM_12->EditLabel->setText(QString::fromLatin1(captions.middle));
    LabeledEditM_14->EditLabel->setText(QString::fromLatin1(captions.bottom));
}

void TFormGeometryGvLmv::UpdateUnitCaptions() {
    const std::pair<TLabeledEdit*, const char*> captions[] = {
        {LabeledEditMaxLuff, "Max-luff ("},
        {LabeledEditMaxFoot, "Max-foot ("},
        {LabeledEditHead_b, "Head ("},
        {LabeledEditFinalLuff, "Final-luff ("},
        {LabeledEditFinalFoot, "Final-foot ("},
        {LabeledEditHeadMargin, "Head margin ("},
        {LabeledEditClewMargin, "Clew margin ("},
        {LabeledEditSlidesOffset, "Luff slides offset ("},
        {LabeledEditCrane, "Crane ("},
        {LabeledEditTackToBackstay, "Tack to Backstay ("},
        {LabeledEditMaxLuffTopMast, "Max luff to Top mast ("},
        {LabeledEditLuff, "Luff ("},
        {LabeledEditLeech, "Leech ("},
        {LabeledEditHead, "Head ("},
        {LabeledEditFoot, "Foot ("},
        {LabeledEditLeechRoachMaxCamberValue, "Max camber ("},
        {LabeledEditLeechRoachMaxCamberPosition, "Max position ("},
    };
    for (const auto& [edit, caption] : captions)
        edit->EditLabel->setText(large_unit_caption(caption));
    RadioButtonMaxLeech->setText(large_unit_caption("Max leech ("));
    RadioButtonBoomAngle->setText(QStringLiteral("Boom angle (°)"));
    LabeledEditSheetingAngle->EditLabel->setText(QStringLiteral("Sheeting angle (°)"));
}

void TFormGeometryGvLmv::FillSampleValues(QWidget* p_control) {
    if (p_control == LabeledEditLuff) {
        LabeledEditLuff->setText(QStringLiteral("10.3"));
        LabeledEditFoot->setText(QStringLiteral("3.2"));
        LabeledEditLeech->setText(QStringLiteral("10.7"));
        LabeledEditHead->setText(QStringLiteral("0.2"));
        LabeledEditLeechRoachMaxCamberValue->setText(QStringLiteral("0.3"));
        LabeledEditLeechRoachMaxCamberPosition->setText(QStringLiteral("7.1"));
    } else if (p_control == LabeledEditMaxLuff || p_control == LabeledEditFinalLuff ||
               p_control == LabeledEditFinalFoot || p_control == LabeledEditMeasurementID) {
        LabeledEditMaxLuff->setText(QStringLiteral("10.3"));
        LabeledEditMaxFoot->setText(QStringLiteral("3.2"));
        RadioButtonBoomAngle->setChecked(true);
        LabeledEditBoomAngle->setText(QStringLiteral("88.0"));
        LabeledEditHead_b->setText(QStringLiteral("0.2"));
        LabeledEditFinalLuff->setText(QStringLiteral("10.25"));
        LabeledEditFinalFoot->setText(QStringLiteral("3.15"));
        LabeledEditClewMargin->setText(QStringLiteral("0.05"));
        LabeledEditHeadMargin->setText(QStringLiteral("0.05"));
        LabeledEditSlidesOffset->setText(QStringLiteral("0.0"));
        LabeledEditCrane->setText(QStringLiteral("0.2"));
        LabeledEditTackToBackstay->setText(QStringLiteral("4.0"));
        LabeledEditMaxLuffTopMast->setText(QStringLiteral("0.3"));
        LabeledEditSheetingAngle->setText(QStringLiteral("0.0"));
        LabeledEditLeechRoachMaxCamberValue->setText(QStringLiteral("0.3"));
        LabeledEditLeechRoachMaxCamberPosition->setText(QStringLiteral("7.1"));
    }
}

bool TFormGeometryGvLmv::eventFilter(QObject* p_watched, QEvent* p_event) {
    if (p_event->type() == QEvent::MouseButtonPress) {
        if (p_watched == LabeledEditMaxLeech)
            RadioButtonMaxLeech->setChecked(true);
        else if (p_watched == LabeledEditBoomAngle)
            RadioButtonBoomAngle->setChecked(true);
    }
    return SailFormBase::eventFilter(p_watched, p_event);
}

} // namespace tv
