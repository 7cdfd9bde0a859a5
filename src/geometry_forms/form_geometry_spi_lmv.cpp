#include "geometry_forms/form_geometry_spi_lmv.h"

#include "geometry_forms/form_text.h"
#include "geometry_forms/measuring_pictures.h"
#include "measurement/boat_sheet.h"
#include "measurement/spinnaker_sheets.h"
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

TFormGeometrySpiLmv::TFormGeometrySpiLmv(QWidget* p_parent)
    : SailFormBase(QStringLiteral("Spi measurement"), "Spi", QStringLiteral("Spinnaker measurements"),
                   p_parent) {
    QGridLayout* grid = nullptr;
    PanelMeasurements = new_form_panel(PanelColumn, QString(), grid);
    int row = 1;
    auto heading = [&](const char* text) {
        auto* label = new QLabel(QString::fromUtf8(text), PanelMeasurements);
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
        grid->addWidget(label, row++, 0, 1, 4);
    };
    auto edit_row = [&](const char* caption, const char* mark) {
        auto* edit = new TLabeledEdit(QString::fromUtf8(caption), QString::fromUtf8(mark), PanelMeasurements);
        edit->AddToGrid(grid, row++);
        return edit;
    };
    LabeledEditMeasurementID = edit_row("Measurement ID", "");
    LabeledEditMeasurementID->setMaximumWidth(200);
    heading("Boat geometry");
    LabeledEditISpi = edit_row("I", "1");
    LabeledEditJSpi = edit_row("J", "2");
    ButtonCalculateStandardMeasurements =
        new QPushButton(QStringLiteral("Calculate standard measurements from I && J"), PanelMeasurements);
    ButtonCalculateStandardMeasurements->setAutoDefault(false);
    grid->addWidget(ButtonCalculateStandardMeasurements, row++, 0, 1, 4);
    heading("Sail measurements");
    LabeledEditSL = edit_row("SL (Luff)", "");
    LabeledEditSF = edit_row("SF (Foot)", "");
    RadioButtonSMG = new QRadioButton(QStringLiteral("SMG"), PanelMeasurements);
    EditSMG = new QLineEdit(PanelMeasurements);
    EditSMG->setMaximumWidth(110);
    grid->addWidget(RadioButtonSMG, row, 0);
    grid->addWidget(EditSMG, row++, 1);
    RadioButtonSurface = new QRadioButton(QStringLiteral("Surface"), PanelMeasurements);
    EditSurface = new QLineEdit(PanelMeasurements);
    EditSurface->setMaximumWidth(110);
    grid->addWidget(RadioButtonSurface, row, 0);
    grid->addWidget(EditSurface, row++, 1);
    auto* size_group = new QButtonGroup(PanelMeasurements);
    size_group->addButton(RadioButtonSMG);
    size_group->addButton(RadioButtonSurface);
    RadioButtonSMG->setChecked(true);
    LabeledEditHeadMargin = edit_row("Head margin", "");
    LabeledEditTackMargin = edit_row("Tack margin", "");
    heading("Additional measurements (parameters for rendering)");
    LabeledEditPoleLength = edit_row("Pole length", "");
    LabeledEditPoleHeight = edit_row("Avg. pole height", "");
    LabeledEditPoleAngle = edit_row("Avg. pole angle (°)", "");

    PanelComments = new_form_panel(PanelColumn, QStringLiteral("Additional measurements or comments"), grid);
    MemoComment = new QPlainTextEdit(PanelComments);
    MemoComment->setFixedHeight(90);
    grid->addWidget(MemoComment, 1, 0, 1, 4);
    ImageSpiBoat = new QLabel(ScrollBoxMeasurements->widget());
    ImageSpiBoat->setPixmap(spinnaker_boat_picture());
    ImageSpiBoat->hide();
    ImageSpiFormulas = new QLabel(ScrollBoxMeasurements->widget());
    ImageSpiFormulas->setPixmap(spinnaker_formulas_picture());
    ImageSpiFormulas->hide();
    AddPicture(ImageSpiBoat);
    AddPicture(ImageSpiFormulas);
    FinishColumn({PanelMeasurements, PanelComments});

    connect(ButtonCalculateStandardMeasurements, &QPushButton::clicked, this,
            [this] { CalculateStandardMeasurements(); });
    for (QWidget* watched :
         {static_cast<QWidget*>(ButtonCalculateStandardMeasurements),
          static_cast<QWidget*>(LabeledEditPoleLength), static_cast<QWidget*>(LabeledEditPoleHeight),
          static_cast<QWidget*>(LabeledEditPoleAngle), PanelMeasurements, static_cast<QWidget*>(EditSMG),
          static_cast<QWidget*>(EditSurface), static_cast<QWidget*>(LabeledEditISpi)})
        watched->installEventFilter(this);
    UpdateUnitCaptions();
}

void TFormGeometrySpiLmv::ApplyHints() {
    const std::pair<QWidget*, const char*> keys[] = {
        {LabeledEditISpi, "#Spi_ISpi"},
        {LabeledEditJSpi, "#Spi_JSpi"},
        {ButtonCalculateStandardMeasurements, "#Spi_CalculateStandardMeasurements"},
        {LabeledEditSL, "#Spi_SL"},
        {LabeledEditSF, "#Spi_SF"},
        {EditSMG, "#Spi_SMG"},
        {EditSurface, "#Spi_Surface"},
        {LabeledEditHeadMargin, "#Spi_HeadMargin"},
        {LabeledEditTackMargin, "#Spi_TackMargin"},
        {LabeledEditPoleLength, "#Spi_PoleLength"},
        {LabeledEditPoleHeight, "#Spi_PoleHeight"},
        {LabeledEditPoleAngle, "#Spi_PoleAngle"},
        {MemoComment, "#Spi_Comment"},
    };
    for (const auto& [control, key] : keys)
        SetControlHint(control, key);
}

void TFormGeometrySpiLmv::FillInterfaceWithGeometry(std::string& p_errors) {
    if (const auto* sheet = dynamic_cast<const t_SpiLmvOD*>(f_geometry)) {
        f_interfaceConnected = false;
        LabeledEditMeasurementID->setText(form_text(sheet->f_identificateur));
        LabeledEditISpi->setText(large_length_text(sheet->f_SpiLmv_I));
        LabeledEditJSpi->setText(large_length_text(sheet->f_SpiLmv_J));
        LabeledEditSL->setText(large_length_text(sheet->f_SpiLmv_SL));
        LabeledEditSF->setText(large_length_text(sheet->f_SpiLmv_SF));
        EditSMG->setText(large_length_text(sheet->f_SpiLmv_SMG));
        EditSurface->setText(large_area_text(sheet->f_SpiLmv_Surface));
        (sheet->f_SpiLmv_SizeParameter == 1 ? RadioButtonSurface : RadioButtonSMG)->setChecked(true);
        LabeledEditHeadMargin->setText(large_length_text(sheet->f_SpiLmv_HeadMargin));
        LabeledEditTackMargin->setText(large_length_text(sheet->f_SpiLmv_TackMargin));
        LabeledEditPoleLength->setText(large_length_text(sheet->f_SpiLmv_PoleLength));
        LabeledEditPoleHeight->setText(large_length_text(sheet->f_SpiLmv_PoleHeight));
        LabeledEditPoleAngle->setText(angle_text(sheet->f_SpiLmv_PoleAngle));
        set_memo_sheet_text(MemoComment, sheet->f_COMMENT);
        f_interfaceConnected = true;
    }
    CreateAndFillSailSpecInterface(PageControl, 0, p_errors, nullptr, false, 8);
    FitToPage();
}

void TFormGeometrySpiLmv::FillGeometryWithInterface() {
    if (auto* sheet = dynamic_cast<t_SpiLmvOD*>(f_geometry))
        FillGeometryObjWithInterface(*sheet);
}

void TFormGeometrySpiLmv::FillGeometryObjWithInterface(t_SpiLmvOD& p_sheet) {
    p_sheet.f_identificateur = trim_text(LabeledEditMeasurementID->text().toStdString());
    p_sheet.f_SpiLmv_I = read_large_length(LabeledEditISpi, p_sheet.f_SpiLmv_I);
    p_sheet.f_SpiLmv_J = read_large_length(LabeledEditJSpi, p_sheet.f_SpiLmv_J);
    p_sheet.f_SpiLmv_SL = read_large_length(LabeledEditSL, p_sheet.f_SpiLmv_SL);
    p_sheet.f_SpiLmv_SF = read_large_length(LabeledEditSF, p_sheet.f_SpiLmv_SF);
    p_sheet.f_SpiLmv_SMG = read_large_length(EditSMG, p_sheet.f_SpiLmv_SMG);
    p_sheet.f_SpiLmv_Surface = read_large_area(EditSurface, p_sheet.f_SpiLmv_Surface);
    p_sheet.f_SpiLmv_SizeParameter = RadioButtonSurface->isChecked() ? 1 : 0;
    p_sheet.f_SpiLmv_HeadMargin = read_large_length(LabeledEditHeadMargin, p_sheet.f_SpiLmv_HeadMargin);
    p_sheet.f_SpiLmv_TackMargin = read_large_length(LabeledEditTackMargin, p_sheet.f_SpiLmv_TackMargin);
    p_sheet.f_SpiLmv_PoleLength = read_large_length(LabeledEditPoleLength, p_sheet.f_SpiLmv_PoleLength);
    p_sheet.f_SpiLmv_PoleHeight = read_large_length(LabeledEditPoleHeight, p_sheet.f_SpiLmv_PoleHeight);
    p_sheet.f_SpiLmv_PoleAngle = read_angle(LabeledEditPoleAngle, p_sheet.f_SpiLmv_PoleAngle);
    p_sheet.f_COMMENT = memo_sheet_text(MemoComment);
    // The form describes the sail itself, never the boat.
    p_sheet.f_ISBOATMEASUREMENT = 0;
    FillSailSpecValues(p_sheet.f_SailSpecValues, &p_sheet.f_SailSpecParamsVisible);
}

bool TFormGeometrySpiLmv::CheckInputValues(std::string& p_errors, std::string& p_PCIdent) {
    return check_through_temporary_sheet<t_SpiLmvOD>(
        f_geometry, p_errors, p_PCIdent, [this](t_SpiLmvOD& sheet) { FillGeometryObjWithInterface(sheet); });
}

void TFormGeometrySpiLmv::GetDefaultValuesFromBoatPC(const t_BoatGenOD* p_BoatPC) {
    if (!p_BoatPC)
        return;
    const std::pair<TLabeledEdit*, float> defaults[] = {{LabeledEditISpi, p_BoatPC->f_I},
                                                        {LabeledEditJSpi, p_BoatPC->f_J},
                                                        {LabeledEditPoleLength, p_BoatPC->f_J},
                                                        {LabeledEditPoleHeight, p_BoatPC->f_BASRoof}};
    for (const auto& [edit, value] : defaults)
        if (read_large_length(edit, -1) <= 0.01f)
            edit->setText(large_length_text(value));
}

void TFormGeometrySpiLmv::LaunchActionsModeAuto(int32_t /*p_param*/) {
    CalculateStandardMeasurements();
}

void TFormGeometrySpiLmv::InitFromInfosTNParamValues(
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
                                  *p_infosTNListeParamName) == 0 &&
               value > 0.001f;
    };
    float value = 0;
    if (look_up("Bordure", "bordure", "Foot", "foot", value))
        LabeledEditSF->setText(large_length_text(value));
    if (look_up("Guindant", "guindant", "Luff", "luff", value))
        LabeledEditSL->setText(large_length_text(value));
    if (look_up("Surface", "surface", "Area", "area", value)) {
        EditSurface->setText(large_area_text(value));
        RadioButtonSurface->setChecked(true);
    }
}

void TFormGeometrySpiLmv::CalculateStandardMeasurements() {
    const float i = read_large_length(LabeledEditISpi, -1);
    const float j = read_large_length(LabeledEditJSpi, -1);
    // Without both, the formulas would give negative lengths: the measurements stay as they are.
    if (!(i > 0) || !(j > 0))
        return;
    LabeledEditSL->setText(large_length_text(0.95f * std::sqrt(i * i + j * j)));
    LabeledEditSF->setText(large_length_text(1.8f * j));
    EditSMG->setText(large_length_text(1.8f * j));
    EditSurface->setText(large_area_text(0.95f * i * 1.8f * j));
}

void TFormGeometrySpiLmv::UpdateUnitCaptions() {
    const std::pair<TLabeledEdit*, const char*> captions[] = {
        {LabeledEditISpi, "I ("},
        {LabeledEditJSpi, "J ("},
        {LabeledEditSL, "SL (Luff) ("},
        {LabeledEditSF, "SF (Foot) ("},
        {LabeledEditHeadMargin, "Head margin ("},
        {LabeledEditTackMargin, "Tack margin ("},
        {LabeledEditPoleLength, "Pole length ("},
        {LabeledEditPoleHeight, "Avg. pole height ("},
    };
    for (const auto& [edit, caption] : captions)
        edit->EditLabel->setText(large_unit_caption(caption));
    RadioButtonSMG->setText(large_unit_caption("SMG ("));
    RadioButtonSurface->setText(large_area_caption("Surface ("));
    LabeledEditPoleAngle->EditLabel->setText(QStringLiteral("Avg. pole angle (°)"));
}

void TFormGeometrySpiLmv::FillSampleValues(QWidget* p_control) {
    if (p_control != LabeledEditISpi)
        return;
    CalculateStandardMeasurements();
    LabeledEditPoleLength->setText(QStringLiteral("3.1"));
    LabeledEditPoleHeight->setText(QStringLiteral("1.2"));
    LabeledEditTackMargin->setText(QStringLiteral("0.05"));
    LabeledEditHeadMargin->setText(QStringLiteral("0.15"));
    LabeledEditPoleAngle->setText(QStringLiteral("40.0"));
}

bool TFormGeometrySpiLmv::eventFilter(QObject* p_watched, QEvent* p_event) {
    if (p_event->type() == QEvent::Enter) {
        if (p_watched == ButtonCalculateStandardMeasurements) {
            ImageSpiFormulas->show();
            ImageSpiBoat->hide();
        } else if (p_watched == LabeledEditPoleLength || p_watched == LabeledEditPoleHeight ||
                   p_watched == LabeledEditPoleAngle) {
            ImageSpiBoat->show();
            ImageSpiFormulas->hide();
        } else if (p_watched == PanelMeasurements) {
            ImageSpiBoat->hide();
            ImageSpiFormulas->hide();
        }
    } else if (p_event->type() == QEvent::MouseButtonPress) {
        if (p_watched == EditSMG)
            RadioButtonSMG->setChecked(true);
        else if (p_watched == EditSurface)
            RadioButtonSurface->setChecked(true);
    }
    return SailFormBase::eventFilter(p_watched, p_event);
}

} // namespace tv
