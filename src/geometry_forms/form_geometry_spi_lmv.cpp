#include "geometry_forms/form_geometry_spi_lmv.h"

#include "geometry_forms/measuring_pictures.h"
#include "measurement/boat_sheet.h"
#include "measurement/spinnaker_sheets.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>

#include <cmath>

namespace tv {

// Rows go into the grid in the order of the calls below, since both helper lambdas advance the
// shared row counter. To add a field, create its row at the wanted place and bind it to its sheet
// member in the same statement.
TFormGeometrySpiLmv::TFormGeometrySpiLmv(QWidget* p_parent)
    : SailFormBase(QStringLiteral("Spi measurement"), "Spi", QStringLiteral("Spinnaker measurements"),
                   p_parent) {
    using S = t_SpiLmvOD;
    auto bind = BindSheet<S>();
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
    LabeledEditMeasurementID = bind.Trimmed(edit_row("Measurement ID", ""), &S::f_identificateur);
    LabeledEditMeasurementID->setMaximumWidth(200);
    heading("Boat geometry");
    LabeledEditISpi = bind(edit_row("I", "1"), &S::f_SpiLmv_I);
    LabeledEditJSpi = bind(edit_row("J", "2"), &S::f_SpiLmv_J);
    // The doubled ampersand is Qt's escape: the button shows a single one instead of making the
    // next character a shortcut.
    ButtonCalculateStandardMeasurements =
        new QPushButton(QStringLiteral("Calculate standard measurements from I && J"), PanelMeasurements);
    // In a dialog, an auto-default button can be pressed by Enter typed in an edit; that would
    // overwrite the sail measurements with calculated ones.
    ButtonCalculateStandardMeasurements->setAutoDefault(false);
    grid->addWidget(ButtonCalculateStandardMeasurements, row++, 0, 1, 4);
    heading("Sail measurements");
    LabeledEditSL = bind(edit_row("SL (Luff)", ""), &S::f_SpiLmv_SL);
    LabeledEditSF = bind(edit_row("SF (Foot)", ""), &S::f_SpiLmv_SF);
    // This call creates both radios and both edits through the addresses given, so the bindings of
    // EditSMG and EditSurface have to follow it.
    add_radio_edit_rows(PanelMeasurements, grid, row,
                        {{QStringLiteral("SMG"), &RadioButtonSMG, &EditSMG},
                         {QStringLiteral("Surface"), &RadioButtonSurface, &EditSurface}});
    bind(EditSMG, &S::f_SpiLmv_SMG);
    bind(EditSurface, &S::f_SpiLmv_Surface);
    bind.Choice(&S::f_SpiLmv_SizeParameter, 0, RadioButtonSMG, RadioButtonSurface);
    LabeledEditHeadMargin = bind(edit_row("Head margin", ""), &S::f_SpiLmv_HeadMargin);
    LabeledEditTackMargin = bind(edit_row("Tack margin", ""), &S::f_SpiLmv_TackMargin);
    heading("Additional measurements (parameters for rendering)");
    LabeledEditPoleLength = bind(edit_row("Pole length", ""), &S::f_SpiLmv_PoleLength);
    LabeledEditPoleHeight = bind(edit_row("Avg. pole height", ""), &S::f_SpiLmv_PoleHeight);
    LabeledEditPoleAngle = bind(edit_row("Avg. pole angle (°)", ""), &S::f_SpiLmv_PoleAngle);
    AddComments(bind);
    // Both pictures start hidden; eventFilter shows one of them at a time, depending on the
    // control under the mouse.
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
    // eventFilter below only acts on controls registered here. LabeledEditISpi has no case of its
    // own there: its events are passed on to SailFormBase::eventFilter.
    for (QWidget* watched :
         {static_cast<QWidget*>(ButtonCalculateStandardMeasurements),
          static_cast<QWidget*>(LabeledEditPoleLength), static_cast<QWidget*>(LabeledEditPoleHeight),
          static_cast<QWidget*>(LabeledEditPoleAngle), PanelMeasurements, static_cast<QWidget*>(EditSMG),
          static_cast<QWidget*>(EditSurface), static_cast<QWidget*>(LabeledEditISpi)})
        watched->installEventFilter(this);
    // Needs all the controls to exist, because it replaces the plain captions given above with
    // captions that carry the unit.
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

// The cast relies on p_sheet being a t_SpiLmvOD, the sheet type bound in the constructor.
void TFormGeometrySpiLmv::ReadOwnControls(t_PriseCotesOD& p_sheet) const {
    static_cast<t_SpiLmvOD&>(p_sheet).f_ISBOATMEASUREMENT = 0;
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

void TFormGeometrySpiLmv::PresetFromOrder(const OrderParameters& p_order) {
    PresetLength(p_order, kOrderFoot, LabeledEditSF);
    PresetLength(p_order, kOrderLuff, LabeledEditSL);
    // An area of 0.001 or less is treated like a missing one, so neither the surface nor the radio
    // changes. Otherwise the radio is checked too, since the area would not be the chosen size
    // while SMG is selected.
    if (const std::optional<float> area = p_order.Find(kOrderArea); area && *area > 0.001f) {
        EditSurface->setText(large_area_text(*area));
        RadioButtonSurface->setChecked(true);
    }
}

// Worked example: I = 12 and J = 4 give SL = 0.95 * sqrt(144 + 16) = 12.02, SF = SMG = 1.8 * 4 =
// 7.2 and a surface of 0.95 * 12 * 7.2 = 82.08. Values already typed in these four fields are
// replaced, and the choice between SMG and surface is left alone.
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

// Each caption is rebuilt from its fixed beginning rather than from the present text, so the
// method can be called again after a change of unit without units piling up.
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

// The mouse entering a control selects the picture, and a press inside an edit selects its radio.
// No event is consumed here, so the edit still receives its click and the base class still sees
// everything.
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
