#include "geometry_forms/form_geometry_gaff_lmv.h"

#include "foundation/ui/dialogs.h"
#include "geometry_forms/form_text.h"
#include "measurement/gaff_sheet.h"
#include "platform/text_utils.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace tv {

namespace {

// An optional length: empty when not above the threshold; an empty or unreadable text is 0.
QString optional_length_text(float p_metres) {
    return p_metres > kGaffLengthShownEmpty ? large_length_text(p_metres) : QString();
}

float read_optional_length(const QLineEdit* p_edit) {
    return read_large_length(p_edit, 0);
}

// An optional angle: empty from the threshold on; an empty or unreadable text is "not given".
QString optional_angle_text(float p_degrees) {
    return p_degrees >= kGaffAngleShownEmpty ? QString() : angle_text(p_degrees);
}

float read_optional_angle(const QLineEdit* p_edit) {
    return read_angle(p_edit, kGaffAngleNotGiven);
}

} // namespace

TFormGeometryGaffLmv::TFormGeometryGaffLmv(QWidget* p_parent)
    : SailFormBase(QStringLiteral("Gaff sails measurement"), "Gaff", QStringLiteral("Gaff sail measurements"),
                   p_parent) {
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
    RadioButtonBoatMeasurements->setChecked(true);
    grid->addWidget(RadioButtonBoatMeasurements, 1, 0, 1, 2);
    grid->addWidget(RadioButtonSailMeasurements, 1, 2, 1, 2);

    PanelRig = new_form_panel(PanelColumn, QStringLiteral("Corner to corner distances"), grid);
    int row = 1;
    auto rig_edit = [&](const char* caption, const char* note) {
        auto* edit = new TLabeledEdit(QString::fromUtf8(caption), QString::fromUtf8(note), PanelRig);
        edit->AddToGrid(grid, row++);
        return edit;
    };
    auto or_label = [&] { grid->addWidget(new QLabel(QStringLiteral("or"), PanelRig), row++, 1); };
    LabeledEditTackToThroat = rig_edit("Tack to throat", "");
    LabeledEditTackToClew = rig_edit("Tack to clew", "");
    LabeledEditClewToThroat = rig_edit("Clew to throat", "");
    or_label();
    LabeledEditBoomAngle = rig_edit("Boom angle", "(angle vs vertical axis)");
    LabeledEditThroatToPeak = rig_edit("Throat to peak", "");
    LabeledEditGaffTwist = rig_edit("Gaff twist", "");
    LabeledEditTackToPeak = rig_edit("Tack to peak", "");
    LabeledEditClewtoPeak = rig_edit("Clew to peak", "");
    or_label();
    LabeledEditGaffAngle = rig_edit("Gaff angle", "(angle vs mast)");
    for (TLabeledEdit* edit : {LabeledEditBoomAngle, LabeledEditGaffAngle})
        edit->MarkLabel->setFont(edit->EditLabel->font());

    PanelSail = new_form_panel(PanelColumn, QStringLiteral("Luff, Leech, Foot & Head"), grid);
    row = 1;
    auto sail_edit = [&](const char* caption) {
        auto* edit = new TLabeledEdit(QString::fromUtf8(caption), QString(), PanelSail);
        edit->AddToGrid(grid, row++);
        return edit;
    };
    LabeledEditSailLuff = sail_edit("Luff");
    LabeledEditSailLeech = sail_edit("Leech");
    LabeledEditSailFoot = sail_edit("Foot");
    LabeledEditSailHead = sail_edit("Head");
    LabeledEditSailClewThroat = sail_edit("Clew-throat");
    LabeledEditSailHeadTwist = sail_edit("Head twist");

    PanelComments = new_form_panel(PanelColumn, QStringLiteral("Additional measurements or comments"), grid);
    MemoComment = new QPlainTextEdit(PanelComments);
    MemoComment->setFixedHeight(90);
    grid->addWidget(MemoComment, 1, 0, 1, 4);
    FinishColumn({PanelIdentifier, PanelMethod, PanelRig, PanelSail, PanelComments});

    for (QRadioButton* radio : {RadioButtonBoatMeasurements, RadioButtonSailMeasurements})
        connect(radio, &QRadioButton::clicked, this, [this] {
            if (f_interfaceConnected)
                UpdateLayout();
        });
    WatchSampleClicks({LabeledEditSailLuff, LabeledEditTackToThroat});
    UpdateUnitCaptions();
    UpdateLayout();
}

void TFormGeometryGaffLmv::FillInterfaceWithGeometry(std::string& p_errors) {
    if (const auto* sheet = dynamic_cast<const t_GaffGenOD*>(f_geometry)) {
        f_interfaceConnected = false;
        LabeledEditMeasurementID->setText(form_text(sheet->f_identificateur));
        (sheet->f_ISBOATMEASUREMENT == 1 ? RadioButtonBoatMeasurements : RadioButtonSailMeasurements)
            ->setChecked(true);
        LabeledEditTackToThroat->setText(large_length_text(sheet->f_B_LuffStraightLength));
        LabeledEditTackToClew->setText(large_length_text(sheet->f_B_FootStraightLength));
        LabeledEditClewToThroat->setText(optional_length_text(sheet->f_B_ClewThroatStraightLength));
        LabeledEditBoomAngle->setText(optional_angle_text(sheet->f_B_BoomAngleVsVertDeg));
        LabeledEditThroatToPeak->setText(large_length_text(sheet->f_B_HeadStraightLength));
        LabeledEditGaffTwist->setText(angle_text(sheet->f_B_HeadTwistDeg));
        LabeledEditTackToPeak->setText(optional_length_text(sheet->f_B_TackToPeakStraightLength));
        LabeledEditClewtoPeak->setText(optional_length_text(sheet->f_B_LeechStraightLength));
        LabeledEditGaffAngle->setText(optional_angle_text(sheet->f_B_HeadAngleVsVertDeg));
        LabeledEditSailLuff->setText(large_length_text(sheet->f_S_LUFF));
        LabeledEditSailLeech->setText(large_length_text(sheet->f_S_LEECH));
        LabeledEditSailFoot->setText(large_length_text(sheet->f_S_FOOT));
        LabeledEditSailHead->setText(large_length_text(sheet->f_S_HEAD));
        LabeledEditSailClewThroat->setText(large_length_text(sheet->f_S_CLEWTHROAT));
        LabeledEditSailHeadTwist->setText(angle_text_from_radians(sheet->f_S_HEADTWIST));
        set_memo_sheet_text(MemoComment, sheet->f_COMMENT);
        f_interfaceConnected = true;
    }
    CreateAndFillSailSpecInterface(PageControl, 0, p_errors, nullptr, false, 8);
    UpdateLayout();
}

void TFormGeometryGaffLmv::FillGeometryWithInterface() {
    if (auto* sheet = dynamic_cast<t_GaffGenOD*>(f_geometry))
        FillGeometryObjWithInterface(*sheet);
}

void TFormGeometryGaffLmv::FillGeometryObjWithInterface(t_GaffGenOD& p_sheet) {
    p_sheet.f_identificateur = trim_text(LabeledEditMeasurementID->text().toStdString());
    p_sheet.f_ISBOATMEASUREMENT = RadioButtonBoatMeasurements->isChecked() ? 1 : 0;
    p_sheet.f_B_LuffStraightLength =
        read_large_length(LabeledEditTackToThroat, p_sheet.f_B_LuffStraightLength);
    p_sheet.f_B_FootStraightLength = read_large_length(LabeledEditTackToClew, p_sheet.f_B_FootStraightLength);
    p_sheet.f_B_ClewThroatStraightLength = read_optional_length(LabeledEditClewToThroat);
    p_sheet.f_B_BoomAngleVsVertDeg = read_optional_angle(LabeledEditBoomAngle);
    p_sheet.f_B_HeadStraightLength =
        read_large_length(LabeledEditThroatToPeak, p_sheet.f_B_HeadStraightLength);
    p_sheet.f_B_HeadTwistDeg = read_angle(LabeledEditGaffTwist, p_sheet.f_B_HeadTwistDeg);
    p_sheet.f_B_TackToPeakStraightLength = read_optional_length(LabeledEditTackToPeak);
    p_sheet.f_B_LeechStraightLength = read_optional_length(LabeledEditClewtoPeak);
    p_sheet.f_B_HeadAngleVsVertDeg = read_optional_angle(LabeledEditGaffAngle);
    p_sheet.f_S_LUFF = read_large_length(LabeledEditSailLuff, p_sheet.f_S_LUFF);
    p_sheet.f_S_LEECH = read_large_length(LabeledEditSailLeech, p_sheet.f_S_LEECH);
    p_sheet.f_S_FOOT = read_large_length(LabeledEditSailFoot, p_sheet.f_S_FOOT);
    p_sheet.f_S_HEAD = read_large_length(LabeledEditSailHead, p_sheet.f_S_HEAD);
    p_sheet.f_S_CLEWTHROAT = read_large_length(LabeledEditSailClewThroat, p_sheet.f_S_CLEWTHROAT);
    p_sheet.f_S_HEADTWIST = read_angle_radians(LabeledEditSailHeadTwist, p_sheet.f_S_HEADTWIST);
    p_sheet.f_COMMENT = memo_sheet_text(MemoComment);
    FillSailSpecValues(p_sheet.f_SailSpecValues, &p_sheet.f_SailSpecParamsVisible);
}

bool TFormGeometryGaffLmv::CheckInputValues(std::string& p_errors, std::string& p_PCIdent) {
    return check_through_temporary_sheet<t_GaffGenOD>(
        f_geometry, p_errors, p_PCIdent, [this](t_GaffGenOD& sheet) { FillGeometryObjWithInterface(sheet); });
}

void TFormGeometryGaffLmv::UpdateLayout() {
    const bool rig = RadioButtonBoatMeasurements->isChecked();
    enable_panel_and_children(PanelRig, rig);
    enable_panel_and_children(PanelSail, !rig);
    PanelRig->setVisible(rig);
    PanelSail->setVisible(!rig);
    FitToPage();
}

void TFormGeometryGaffLmv::UpdateUnitCaptions() {
    const std::pair<TLabeledEdit*, const char*> lengths[] = {
        {LabeledEditTackToThroat, "Tack to throat ("},
        {LabeledEditTackToClew, "Tack to clew ("},
        {LabeledEditClewToThroat, "Clew to throat ("},
        {LabeledEditThroatToPeak, "Throat to peak ("},
        {LabeledEditTackToPeak, "Tack to peak ("},
        {LabeledEditClewtoPeak, "Clew to peak ("},
        {LabeledEditSailLuff, "Luff ("},
        {LabeledEditSailFoot, "Foot ("},
        {LabeledEditSailClewThroat, "Clew-throat ("},
        {LabeledEditSailLeech, "Leech ("},
        {LabeledEditSailHead, "Head ("},
    };
    for (const auto& [edit, caption] : lengths)
        edit->EditLabel->setText(large_unit_caption(caption));
    const std::pair<TLabeledEdit*, const char*> angles[] = {{LabeledEditBoomAngle, "Boom angle ("},
                                                            {LabeledEditGaffTwist, "Gaff twist ("},
                                                            {LabeledEditGaffAngle, "Gaff angle ("},
                                                            {LabeledEditSailHeadTwist, "Head twist ("}};
    for (const auto& [edit, caption] : angles)
        edit->EditLabel->setText(angle_unit_caption(caption));
}

void TFormGeometryGaffLmv::FillSampleValues(QWidget* p_control) {
    if (p_control == LabeledEditSailLuff) {
        LabeledEditSailLuff->setText(QStringLiteral("4.0"));
        LabeledEditSailLeech->setText(QStringLiteral("6"));
        LabeledEditSailFoot->setText(QStringLiteral("4.0"));
        LabeledEditSailHead->setText(QStringLiteral("4.0"));
        LabeledEditSailClewThroat->setText(QStringLiteral("5.5"));
        LabeledEditSailHeadTwist->setText(QStringLiteral("20.0"));
    } else if (p_control == LabeledEditTackToThroat) {
        LabeledEditTackToThroat->setText(QStringLiteral("4.0"));
        LabeledEditTackToClew->setText(QStringLiteral("4.0"));
        LabeledEditClewToThroat->clear();
        LabeledEditBoomAngle->setText(QStringLiteral("90.0"));
        LabeledEditThroatToPeak->setText(QStringLiteral("4.0"));
        LabeledEditGaffTwist->setText(QStringLiteral("10.0"));
        LabeledEditTackToPeak->clear();
        LabeledEditClewtoPeak->clear();
        LabeledEditGaffAngle->setText(QStringLiteral("70.0"));
    }
}

} // namespace tv
