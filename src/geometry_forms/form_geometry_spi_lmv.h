// The symmetric spinnaker entry form: the boat's I and J, the sail's luff and foot with its mid
// girth or its area, the margins and the pole, with the standard measurements calculated from I
// and J; the sail order-form pages follow its own page.
#pragma once

#include "geometry_forms/sail_form_base.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace tv {

class t_SpiLmvOD;

class TFormGeometrySpiLmv : public SailFormBase {
    Q_OBJECT
public:
    explicit TFormGeometrySpiLmv(QWidget* p_parent = nullptr);

    void ApplyHints() override;
    void FillInterfaceWithGeometry(std::string& p_errors) override;
    void FillGeometryWithInterface() override;
    void GetDefaultValuesFromBoatPC(const t_BoatGenOD* p_BoatPC) override;
    bool CheckInputValues(std::string& p_errors, std::string& p_PCIdent) override;
    void LaunchActionsModeAuto(int32_t p_param) override;
    void InitFromInfosTNParamValues(const TStringList* p_infosTNListeParamName,
                                    const TStringList* p_infosTNListeParamValue,
                                    const t_listeUniteMesure* p_infosTNListeParamValueUniteMesure,
                                    const t_listeTypeMesure* p_infosTNListeParamValueTypeMesure) override;

    // Writes every control into the sheet (a sail measurement), then the order-form values.
    void FillGeometryObjWithInterface(t_SpiLmvOD& p_sheet);
    // SL, SF, SMG and the surface from I and J; nothing while I or J is not above 0.
    void CalculateStandardMeasurements();
    void UpdateUnitCaptions() override;
    void FillSampleValues(QWidget* p_control) override;

    QWidget* PanelMeasurements = nullptr;
    QWidget* PanelComments = nullptr;
    QLabel* ImageSpiBoat = nullptr;
    QLabel* ImageSpiFormulas = nullptr;

    TLabeledEdit* LabeledEditMeasurementID = nullptr;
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
    QPlainTextEdit* MemoComment = nullptr;

protected:
    bool eventFilter(QObject* p_watched, QEvent* p_event) override;
};

} // namespace tv
