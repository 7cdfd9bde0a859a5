// The asymmetric spinnaker entry form (asymmetric spinnakers, gennakers and code zeros): the head
// and tack points and the clew block measured on the rig, or the sail's luff, leech and foot
// estimated from the boat's I and J in three variants; the sail order-form pages follow its own
// page.
#pragma once

#include "geometry_forms/sail_form_base.h"

class QLabel;
class QPushButton;
class QRadioButton;

namespace tv {

class t_AsyLmvOD;

class TFormGeometryAsyLmv : public SailFormBase {
    Q_OBJECT
public:
    explicit TFormGeometryAsyLmv(QWidget* p_parent = nullptr);

    void ApplyHints() override;
    // The asymmetric sail takes no defaults from the boat.
    void GetDefaultValuesFromBoatPC(const t_BoatGenOD* /*p_BoatPC*/) override {}
    // 3 runs the "Asy" estimate, 4 "Gennak", 5 "Code0", after switching to sail measurements.
    void LaunchActionsModeAuto(int32_t p_param) override;

    // The edited sheet when it is an asymmetric sheet.
    t_AsyLmvOD* GetAsyLmvGeometry() const;

    enum class EstimateKind { Asy, Gennak, Code0 };
    // Luff, leech and foot from I and J chosen by the attachment radios; nothing without a boat.
    void Estimate(EstimateKind p_kind);
    void UpdateLayout() override;
    void DisplayTipMeasurements();
    // The attachment radios, or "Defaults" with "Edit..." when both are at their defaults.
    void ShowAttachments(bool p_radios);
    void UpdateUnitCaptions() override;
    void FillSampleValues(QWidget* p_control) override;

    QWidget* PanelAttachments = nullptr;
    QWidget* PanelAttachmentsTack = nullptr;
    QWidget* PanelAttachmentsHead = nullptr;
    QWidget* PanelEstimate = nullptr;
    QWidget* PanelRig = nullptr;
    QWidget* PanelSail = nullptr;
    QLabel* ImageAsyMeasurementBoat = nullptr;

    QRadioButton* RadioButtonTackGenoa = nullptr;
    QRadioButton* RadioButtonTack2ndStay = nullptr;
    QRadioButton* RadioButtonTackBowsprit = nullptr;
    QRadioButton* RadioButtonHeadGenoa = nullptr;
    QRadioButton* RadioButtonHead2ndStay = nullptr;
    QRadioButton* RadioButtonHeadAsy = nullptr;
    QLabel* LabelDefaults = nullptr;
    QPushButton* LinkEditAttachments = nullptr;
    QPushButton* ButtonEstimateAsy = nullptr;
    QPushButton* ButtonEstimateGennak = nullptr;
    QPushButton* ButtonEstimateCode0 = nullptr;

    TLabeledEdit* LabeledEditHeadRefToMastBase = nullptr;
    TLabeledEdit* LabeledEditTackRefToMastBase = nullptr;
    TLabeledEdit* LabeledEditMaxLuffChord = nullptr;
    TLabeledEdit* LabeledEditPulleyHead = nullptr;
    TLabeledEdit* LabeledEditPulleyTack = nullptr;
    TLabeledEdit* LabeledEditPulleyCenterLine = nullptr;
    TLabeledEdit* LabeledEditTackRefOffset = nullptr;
    TLabeledEdit* LabeledEditHeadRefOffset = nullptr;
    QRadioButton* RadioButtonClewDefSurface = nullptr;
    QLineEdit* EditClewDefSurface = nullptr;
    QRadioButton* RadioButtonClewDefFootLength = nullptr;
    QLineEdit* EditClewDefFootLength = nullptr;
    TLabeledEdit* LabeledEditHeadMargin = nullptr;
    TLabeledEdit* LabeledEditTackMargin = nullptr;
    TLabeledEdit* LabeledEditDirectionEcoute = nullptr;
    TLabeledEdit* LabeledEditAngleEcoute = nullptr;

    TLabeledEdit* LabeledEditLuff = nullptr;
    TLabeledEdit* LabeledEditLeech = nullptr;
    TLabeledEdit* LabeledEditFoot = nullptr;
    TLabeledEdit* LabeledEditSheetingAngle = nullptr;

protected:
    // The attachments as radios unless both are at their defaults.
    void ShowOwnControls(const t_PriseCotesOD& p_sheet) override;
    // The clew margin starts at a fifth of the block-to-tack distance.
    void ReadOwnControls(t_PriseCotesOD& p_sheet) const override;
    void PresetFromOrder(const OrderParameters& p_order) override;
};

} // namespace tv
