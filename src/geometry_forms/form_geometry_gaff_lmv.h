// The gaff sail entry form: the sail given by corner-to-corner distances and angles measured on
// the rig, or by the finished sail's edges; the sail order-form pages follow its own page.
#pragma once

#include "geometry_forms/sail_form_base.h"

namespace tv {

// An optional gaff length left empty is stored as 0 and shown empty up to this; an optional angle
// is stored as kGaffAngleNotGiven and shown empty from kGaffAngleShownEmpty on.
inline constexpr float kGaffLengthShownEmpty = 0.000001f;
inline constexpr float kGaffAngleNotGiven = 100000.0f;
inline constexpr float kGaffAngleShownEmpty = 360.0f;

class TFormGeometryGaffLmv : public SailFormBase {
    Q_OBJECT
public:
    explicit TFormGeometryGaffLmv(QWidget* p_parent = nullptr);

    void GetDefaultValuesFromBoatPC(const t_BoatGenOD* /*p_BoatPC*/) override {}
    void LaunchActionsModeAuto(int32_t /*p_param*/) override {}

    // The rig panel with the rig method, the sail panel with the sail method.
    void UpdateLayout() override;
    void UpdateUnitCaptions() override;
    void FillSampleValues(QWidget* p_control) override;

    QWidget* PanelRig = nullptr;
    QWidget* PanelSail = nullptr;

    TLabeledEdit* LabeledEditTackToThroat = nullptr;
    TLabeledEdit* LabeledEditTackToClew = nullptr;
    TLabeledEdit* LabeledEditClewToThroat = nullptr;
    TLabeledEdit* LabeledEditBoomAngle = nullptr;
    TLabeledEdit* LabeledEditThroatToPeak = nullptr;
    TLabeledEdit* LabeledEditGaffTwist = nullptr;
    TLabeledEdit* LabeledEditTackToPeak = nullptr;
    TLabeledEdit* LabeledEditClewtoPeak = nullptr;
    TLabeledEdit* LabeledEditGaffAngle = nullptr;
    TLabeledEdit* LabeledEditSailLuff = nullptr;
    TLabeledEdit* LabeledEditSailLeech = nullptr;
    TLabeledEdit* LabeledEditSailFoot = nullptr;
    TLabeledEdit* LabeledEditSailHead = nullptr;
    TLabeledEdit* LabeledEditSailClewThroat = nullptr;
    TLabeledEdit* LabeledEditSailHeadTwist = nullptr;
};

} // namespace tv
