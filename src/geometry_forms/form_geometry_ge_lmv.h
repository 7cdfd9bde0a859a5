// The genoa entry form: the genoa described by rig measurements (halyard side, tack reference,
// sheet tracks or fixed point, how the clew is defined, barber and inhauler) or by the finished
// sail's measurements with the estimates from the boat's I and J; the sail order-form pages follow
// its own page.
#pragma once

#include "geometry_forms/sail_form_base.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace tv {

class t_GeLmvOD;

class TFormGeometryGeLmv : public SailFormBase {
    Q_OBJECT
public:
    explicit TFormGeometryGeLmv(QWidget* p_parent = nullptr);

    void ApplyHints() override;
    void GetDefaultValuesFromBoatPC(const t_BoatGenOD* p_BoatPC) override;
    void LaunchActionsModeAuto(int32_t p_param) override;
    void initSize(int32_t p_height) override;

    // The edited sheet when it is a genoa sheet.
    t_GeLmvOD* GetGeLmvGeometry() const;

    void UpdateLayout() override;
    // Captions, shown edits, remaining clew methods and barber suffixes for the clew track type.
    void UpdateClewAttachmentLayout();
    // Captions and visible panels of the clew definition, stacked in their fixed order.
    void UpdateClewDefinitionLayout();
    void UpdateAttachmentFieldColours();
    void UpdateFootUnitLabel();
    void UpdateUnitCaptions() override;
    void DisplayTipMeasurements();
    void FillSampleValues(QWidget* p_control) override;

    // The luff from the boat's I and J, then the leech; nothing without a boat sheet.
    void EstimateFromIJ(bool p_messages);
    // The leech for the luff p_luff (metres) and the foot, LP or overlap chosen; nothing without a
    // boat sheet, and the leech stays when the clew cannot be placed.
    void EstimateLeech(bool p_messages, float p_luff);
    struct TheoreticalLuffResult {
        float luff;
        float omega; // inclination of the luff from the vertical, radians
    };
    // The tack-to-top side of the foretriangle with the mast raked by p_rakeRadians.
    static TheoreticalLuffResult TheoreticalLuff(float p_I, float p_J, float p_rakeRadians);

    void EstimateMeasurementsClick();
    void EstimateLeechClick();
    void UseBoatLPClick();

    // The eight measuring pictures, in the order of GenoaTip.
    QLabel* ImageGenoaMeasurementTips1_A = nullptr;
    QLabel* ImageGenoaMeasurementTips1_B = nullptr;
    QLabel* ImageGenoaMeasurementTipsClew_CarPos = nullptr;
    QLabel* ImageGenoaMeasurementTipsClew_RingPos = nullptr;
    QLabel* ImageGenoaMeasurementTipsClew_TackRefA = nullptr;
    QLabel* ImageGenoaMeasurementTipsClew_TackRefB = nullptr;
    QLabel* ImageGenoaMeasurementTipsClew_LP = nullptr;
    QLabel* ImageGenoaMeasurementTipsClew_Foot = nullptr;

    QWidget* PanelAttachments = nullptr;
    QWidget* PanelAttachmentPosition = nullptr;
    QWidget* PanelClewTrack = nullptr;
    QWidget* PanelEstimate = nullptr;
    QWidget* PanelRig1 = nullptr;
    QWidget* PanelRig2 = nullptr;
    QWidget* PanelRig3 = nullptr;
    QWidget* PanelSail = nullptr;
    QWidget* PanelLeechRoach = nullptr;
    QWidget* PanelLeechRoachValues = nullptr;
    // The clew definition panels, in their stacking order.
    QWidget* PanelClewRollerToTrack = nullptr;
    QWidget* PanelClewMargin = nullptr;
    QWidget* PanelClewFootOrLP = nullptr;
    QWidget* PanelClewSheetDir = nullptr;
    QWidget* PanelClewSheetDirLat = nullptr;
    QWidget* PanelBarberSpacer = nullptr;
    QWidget* PanelBarberCar = nullptr;
    QWidget* PanelRingHeaders = nullptr;
    QWidget* PanelRing = nullptr;
    QWidget* PanelRingHeaders2 = nullptr;
    QWidget* PanelInhaulerWinch = nullptr;

    QRadioButton* RadioButtonAttachForestay = nullptr;
    QRadioButton* RadioButtonAttach2ndStay = nullptr;
    QRadioButton* RadioButtonAttachBowsprit = nullptr;
    QCheckBox* CheckBoxUseBoatMeasurementsForAttachments = nullptr;
    QComboBox* ComboBoxClewTrack = nullptr;
    QPushButton* ButtonEstimateMeasurements = nullptr;

    QLabel* LabelRigMeasurements = nullptr;
    TLabeledEdit* LabeledEditTopToTackRef = nullptr;
    TLabeledEdit* LabeledEditTackSetOrDrumHeight = nullptr;
    TLabeledEdit* LabeledEditHeadMargin = nullptr;
    TLabeledEdit* LabeledEditTopRollerFwd = nullptr;
    TLabeledEdit* LabeledEditTopRollerAft = nullptr;
    TLabeledEdit* LabeledEditTopChainplates = nullptr;
    TLabeledEdit* LabeledEditTopMastStepRoof = nullptr;
    TLabeledEdit* LabeledEditTopHoundDistance = nullptr;
    TLabeledEdit* LabeledEditHead_b = nullptr;

    QRadioButton* RadioButtonTackRefTack = nullptr;
    QRadioButton* RadioButtonTackRefForestayDeck = nullptr;

    TLabeledEdit* LabeledEditTackRollerFwd = nullptr;
    TLabeledEdit* LabeledEditTackRollerAft = nullptr;
    TLabeledEdit* LabeledEditTackToMastFwd = nullptr;
    TLabeledEdit* LabeledEditTackChainplates = nullptr;
    TLabeledEdit* LabeledEditCenterLineRollerFwd = nullptr;
    TLabeledEdit* LabeledEditCenterLineRollerAft = nullptr;
    QCheckBox* CheckBoxBarberAndInhauler = nullptr;
    QRadioButton* RadioButtonClewDefCarPos = nullptr;
    QRadioButton* RadioButtonClewDefTackRefDist = nullptr;
    QRadioButton* RadioButtonClewDefLP = nullptr;
    QRadioButton* RadioButtonClewDefFoot = nullptr;
    TLabeledEdit* LabeledEditClewDefDistRollerRollerFwd = nullptr;
    TLabeledEdit* LabeledEditClewDefClewMargin = nullptr;
    TLabeledEdit* LabeledEditClewDefFootOrLP = nullptr;
    QPushButton* ButtonUseBoatLP = nullptr;
    TLabeledEdit* LabeledEditClewDefClewHeight = nullptr;
    TLabeledEdit* LabeledEditClewDefSheetDir = nullptr;
    TLabeledEdit* LabeledEditClewDefSheetDirLat = nullptr;
    QLabel* LabelBarberCarPos = nullptr;
    QLineEdit* EditBarberCarPos = nullptr;
    QLabel* LabelRingHeader[3] = {};
    QLabel* LabelRingHeader2[3] = {};
    QLabel* LabelBarberBlockPos = nullptr;
    QLineEdit* EditBarberBlockPosL = nullptr;
    QLineEdit* EditBarberBlockPosV = nullptr;
    QLineEdit* EditBarberBlockPosS = nullptr;
    QLabel* LabelInhaulerAncPos = nullptr;
    QLineEdit* EditInhaulerAncPosL = nullptr;
    QLineEdit* EditInhaulerAncPosV = nullptr;
    QLineEdit* EditInhaulerAncPosS = nullptr;
    QLabel* LabelWinchPos = nullptr;
    QLineEdit* EditWinchPosL = nullptr;
    QLineEdit* EditWinchPosV = nullptr;
    QLineEdit* EditWinchPosS = nullptr;

    QLabel* LabelSailMeasurements = nullptr;
    TLabeledEdit* LabeledEditLuff = nullptr;
    TLabeledEdit* LabeledEditLeech = nullptr;
    QPushButton* ButtonEstimateLeech = nullptr;
    QRadioButton* RadioButtonFoot = nullptr;
    QRadioButton* RadioButtonLP = nullptr;
    QRadioButton* RadioButtonOverlap = nullptr;
    TLabeledEdit* LabeledEditFootOrLP = nullptr;
    QLabel* LabelFootUnit = nullptr;
    TLabeledEdit* LabeledEditSailMesTackSet = nullptr;
    QLabel* LabelTackSetUnit = nullptr;
    TLabeledEdit* LabeledEditSailMesFootAngle = nullptr;
    TLabeledEdit* LabeledEditHead_s = nullptr;

protected:
    // The clew track type (its layout first), the clew method and its foot or LP, the ring's two
    // values in angles or lengths, the sail's foot, LP or overlap, and the custom roach switch.
    void ShowOwnControls(const t_PriseCotesOD& p_sheet) override;
    // The same, with what the tracks and the clew method leave out set to 0 and the tack margin 0.
    void ReadOwnControls(t_PriseCotesOD& p_sheet) const override;
    void PresetFromOrder(const OrderParameters& p_order) override;
    bool eventFilter(QObject* p_watched, QEvent* p_event) override;

private:
    // The clew track type chosen, 0 when none is.
    int TrackType() const;
    int ClewDefMode() const;
    // The sheet's choices that the layout follows; the user's choice, lengths and the centre line
    // without a sheet.
    bool RingByAngles() const;
    void ShowOnlyClewPicture(QLabel* p_picture);
    QLabel* CurrentClewPicture() const;
    void BoatIJ(float& p_I, float& p_J) const;
};

} // namespace tv
