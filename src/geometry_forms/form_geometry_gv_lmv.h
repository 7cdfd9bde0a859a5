// The mainsail entry form: the mainsail described by rig measurements (the room on mast and boom,
// the leech or boom angle, head, margins or final lengths, crane and backstay) or by the finished
// sail's measurements, with an optional custom leech roach and the measurement-rule girths for
// information; the sail order-form pages follow its own page.
#pragma once

#include "geometry_forms/sail_form_base.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace tv {

class TFormGeometryGvLmv : public SailFormBase {
    Q_OBJECT
public:
    explicit TFormGeometryGvLmv(QWidget* p_parent = nullptr);

    void ApplyHints() override;
    void GetDefaultValuesFromBoatPC(const t_BoatGenOD* p_BoatPC) override;
    void LaunchActionsModeAuto(int32_t p_param) override;

    // Enabling, visibility and order of the panels for the method, and the method's picture.
    void UpdateLayout() override;
    // The max leech from the boom angle, or the boom angle from the max leech, by the radio chosen.
    void UpdateMaxLeechBoomAngle();
    void EstimateMeasurements();
    void EstimateMeasurementsEVCorne();
    void UsePClick();
    void UseEClick();
    void EstimateMaxCamberClick();
    // The girth captions of the rule named in the rules box.
    void ComboBoxJaugeChange();
    void UpdateUnitCaptions() override;
    void FillSampleValues(QWidget* p_control) override;

    // Own controls.
    QWidget* PanelEstimate = nullptr;
    QWidget* PanelRig1 = nullptr;
    QWidget* PanelRig2 = nullptr;
    QWidget* PanelRig3 = nullptr;
    QWidget* PanelRig4 = nullptr;
    QWidget* PanelSail = nullptr;
    QWidget* PanelLeechRoach = nullptr;
    QWidget* PanelLeechRoachValues = nullptr;
    QWidget* PanelRulesRequired = nullptr;
    QWidget* PanelRules = nullptr;
    QLabel* ImageMainsailMeasurementBoat = nullptr;
    QLabel* ImageMainsailMeasurementFloor = nullptr;

    QPushButton* ButtonEstimateMeasurements = nullptr;
    QPushButton* ButtonEVCorne = nullptr;
    TLabeledEdit* LabeledEditMaxLuff = nullptr;
    TLabeledEdit* LabeledEditMaxFoot = nullptr;
    QRadioButton* RadioButtonMaxLeech = nullptr;
    TLabeledEdit* LabeledEditMaxLeech = nullptr;
    QRadioButton* RadioButtonBoomAngle = nullptr;
    TLabeledEdit* LabeledEditBoomAngle = nullptr;
    TLabeledEdit* LabeledEditHead_b = nullptr;
    QComboBox* ComboBoxMeasurementMethod = nullptr;
    TLabeledEdit* LabeledEditCrane = nullptr;
    TLabeledEdit* LabeledEditTackToBackstay = nullptr;
    TLabeledEdit* LabeledEditMaxLuffTopMast = nullptr;
    TLabeledEdit* LabeledEditFinalLuff = nullptr;
    TLabeledEdit* LabeledEditFinalFoot = nullptr;
    QPushButton* ButtonUseP = nullptr;
    QPushButton* ButtonUseE = nullptr;
    TLabeledEdit* LabeledEditHeadMargin = nullptr;
    TLabeledEdit* LabeledEditClewMargin = nullptr;
    TLabeledEdit* LabeledEditSheetingAngle = nullptr;
    TLabeledEdit* LabeledEditSlidesOffset = nullptr;
    TLabeledEdit* LabeledEditLuff = nullptr;
    TLabeledEdit* LabeledEditLeech = nullptr;
    TLabeledEdit* LabeledEditFoot = nullptr;
    TLabeledEdit* LabeledEditHead = nullptr;
    QPushButton* ButtonEstimateMaxCamber = nullptr;
    QCheckBox* CheckBoxMeasurementRules = nullptr;
    QComboBox* ComboBoxJauge = nullptr;
    TLabeledEdit* LabeledEditM_78 = nullptr;
    TLabeledEdit* LabeledEditM_34 = nullptr;
    TLabeledEdit* LabeledEditM_12 = nullptr;
    TLabeledEdit* LabeledEditM_14 = nullptr;
    TLabeledEdit* LabeledEditM_P = nullptr;
    TLabeledEdit* LabeledEditM_E = nullptr;

protected:
    // The max leech or boom angle by the radio chosen, the method and the final lengths or the
    // margins, the custom roach switch, and the girth captions of the rule.
    void ShowOwnControls(const t_PriseCotesOD& p_sheet) override;
    void ReadOwnControls(t_PriseCotesOD& p_sheet) const override;
    void PresetFromOrder(const OrderParameters& p_order) override;
    bool eventFilter(QObject* p_watched, QEvent* p_event) override;

private:
    void EstimateFromBoat(bool p_headFromE);
};

} // namespace tv
