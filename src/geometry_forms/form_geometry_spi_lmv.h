// The symmetric spinnaker entry form: the boat's I and J, the sail's luff and foot with its mid
// girth or its area, the margins and the pole, with the standard measurements calculated from I
// and J; the sail order-form pages follow its own page.
#pragma once

#include "geometry_forms/sail_form_base.h"

class QLabel;
class QPushButton;

namespace tv {

class TFormGeometrySpiLmv : public SailFormBase {
    Q_OBJECT
public:
    explicit TFormGeometrySpiLmv(QWidget* p_parent = nullptr);

    void ApplyHints() override;
    void GetDefaultValuesFromBoatPC(const t_BoatGenOD* p_BoatPC) override;
    void LaunchActionsModeAuto(int32_t p_param) override;

    // SL, SF, SMG and the surface from I and J; nothing while I or J is not above 0.
    void CalculateStandardMeasurements();
    void UpdateUnitCaptions() override;
    void FillSampleValues(QWidget* p_control) override;

    QWidget* PanelMeasurements = nullptr;
    QLabel* ImageSpiBoat = nullptr;
    QLabel* ImageSpiFormulas = nullptr;

    TLabeledEdit* LabeledEditISpi = nullptr;
    TLabeledEdit* LabeledEditJSpi = nullptr;
    QPushButton* ButtonCalculateStandardMeasurements = nullptr;
    TLabeledEdit* LabeledEditSL = nullptr;
    TLabeledEdit* LabeledEditSF = nullptr;
    QRadioButton* RadioButtonSMG = nullptr;
    QLineEdit* EditSMG = nullptr;
    QRadioButton* RadioButtonSurface = nullptr;
    QLineEdit* EditSurface = nullptr;
    TLabeledEdit* LabeledEditHeadMargin = nullptr;
    TLabeledEdit* LabeledEditTackMargin = nullptr;
    TLabeledEdit* LabeledEditPoleLength = nullptr;
    TLabeledEdit* LabeledEditPoleHeight = nullptr;
    TLabeledEdit* LabeledEditPoleAngle = nullptr;

protected:
    // The form describes the sail itself, never the boat.
    void ReadOwnControls(t_PriseCotesOD& p_sheet) const override;
    void PresetFromOrder(const OrderParameters& p_order) override;
    bool eventFilter(QObject* p_watched, QEvent* p_event) override;
};

} // namespace tv
