// The genoa measurement sheet: how a genoa or jib is attached on the boat (the forestay from the
// chain plates or from I and J, tack and halyard on it, the clew track or fixed clew point, an
// optional barber with its in-hauler, the clew by track position or solved for a foot or LP
// target) or the measurements of an existing sail; and the rig lines that place the sail.
#pragma once

#include "curves/polygone_3d.h"
#include "measurement/sheet_kind.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tv {

class t_GeLmvOD : public SheetKind<t_GeLmvOD> {
public:
    t_GeLmvOD();

    std::string GetClassName() const override { return "t_GeLmvOD"; }
    Kind GetKind() const override { return Kind::Genoa; }
    std::string StrTypePC() const override { return "Ge lmv"; }

    // The base binding; a new sheet takes the list's tack reference, attachment source,
    // centreline and barber ring settings.
    void InitWithListeSailSpec(const ISailSpecList* p_ListeSailSpec, bool p_newPC) override;
    void raz() override;
    void FillWithAppProject(t_AppProject* p_AppProject, const t_AppForm* p_AppForm,
                            const t_AppForm* p_AppForm2) override;
    void SetAnglesTetiere(float p_angleDeg, float p_twistDeg) override;

    // Clew modes 2 (LP) and 3 (foot) are adjusted towards their target by moving the car offset.
    bool get_adjustForTargetParameter() const override {
        return f_B_ClewDefMode == 2 || f_B_ClewDefMode == 3;
    }
    int32_t GetTargetType() const override;
    float GetTargetParameterValue() const override;
    float GetTargetSeuil() const override { return 0.001f; }
    float GetTargetVarToModify() const override { return f_B_ClewDefDistanceRollerToRollerFwd; }
    void SetTargetVarToModify(float Value) override { f_B_ClewDefDistanceRollerToRollerFwd = Value; }
    bool IsValid(std::string& p_errors) const override;
    void SaveInfoComplementaires(TStringList& p_dest) const override;
    t_sailEdgesMeasurements getSailEdgesMeasurements() const override;
    // The frame "REF_" + p_ident with the forestay, the clew track or anchor, the barber lines
    // and the sail's positioning element. Lengths that form no triangle or circles that do not
    // meet give finite points (square roots of negative squares are 0).
    void SaveToDES(const std::string& p_ident, TStringList& p_stringList) const override;

    // The clew for the car at developed distance p_x along the track (the clew search's
    // function, over the tack, head, track ends and working values SaveToDES left), and the clew
    // margin that puts it at the clew height above the track.
    t_vect3 Clew(float p_x, float& pv_margeEcoute) const;

    // Missing keys leave the fields as they are; values that do not read take -1 (top to mast
    // step), 15 (lateral sheeting angle), -999 (barber, in-hauler, winch, barber car) or 0. A copy
    // takes every field but the clew search's working values.
    static const SheetTable<t_GeLmvOD>& Table();

    // Not stored: computed by SaveToDES.
    mutable t_vect3 f_AncAmure{0, 0, 0};
    mutable t_vect3 f_AncDrisse{0, 0, 0};
    mutable t_vect3 f_AncRailAv{0, 0, 0};
    mutable t_vect3 f_AncRailArr{0, 0, 0};
    // The clew search's working values: its reference point and forestay direction, and the
    // barber's V, S and L.
    mutable t_vect3 f_dichoP1{0, 0, 0};
    mutable t_vect3 f_dichoNorm1{0, 0, 0};
    mutable float f_B_BarberBlockPosV_PourDicho = 0;
    mutable float f_B_BarberBlockPosS_PourDicho = 0;
    mutable float f_B_BarberLength_PourDicho = 0;
    // Not stored: from the boat sheet.
    float f_MastRakeDegre = 0;
    float f_I = 0;
    float f_J = 0;
    std::unique_ptr<t_polygone_3d> f_poly3dFaceAvantMat;
    float f_WaterlineToDeckAtMastPos = 0;
    float f_WaterlineToDeckAtTackAttachment = 0;
    float f_RoofHeight = 0;
    float f_ChainPlatesDistance = 0;

    std::string f_COMMENT;
    int32_t f_ISBOATMEASUREMENT = 1;
    int32_t f_ISMEASUREDSAIL = 0;
    int32_t f_ModeIJPE = 0;
    float f_B_TopToTackPtLuffMax = 0;
    float f_B_TackPtToForestayDeckInter = 0;
    float f_B_TOPROLLERFWD = 0;
    float f_B_TOPROLLERAFT = 0;
    float f_B_TOPCHAINPLATES = 0;
    float f_B_TOPMASTSTEPROOF = -1;
    int32_t f_B_TACKREFMODE = 0;
    bool f_B_TACKREFMODE_letUserChoose = true;
    float f_B_TACKROLLERFWD = 0;
    float f_B_TACKROLLERAFT = 0;
    float f_B_TACKTOMASTFWD = 0;
    float f_B_TACKCHAINPLATES = 0;
    float f_B_CENTERLINEROLLERFWD = 0;
    float f_B_CENTERLINEROLLERAFT = 0;
    float f_B_HOUNDTOPDISTANCE = 0;
    float f_B_TACKMARGIN = 0;
    float f_B_HEADMARGIN = 0;
    float f_B_ForestayDeckAttachmentHeight = 0;
    float f_B_SHEETINGANGLE = 0;
    bool f_B_BarberAndInHauler = false;
    int32_t f_B_ClewDefMode = 0;
    float f_B_ClewDefDistanceRollerToRollerFwd = 0;
    float f_B_ClewDefClewMargin = 0;
    float f_B_ClewDefFoot = -1;
    float f_B_ClewDefLP = 0;
    float f_B_ClewDefClewHeight = 0;
    float f_B_ClewDefSheetDir = 0.4f;
    float f_B_ClewDefSheetDirLatDeg = 15;
    int32_t f_B_ClewAttachmentType = 0;
    float f_B_HEAD = 0.01f;
    float f_B_BarberBlockPosL = -999;
    float f_B_BarberBlockPosV = -999;
    float f_B_BarberBlockPosS = -999;
    float f_B_InhaulerAncPosL = -999;
    float f_B_InhaulerAncPosV = -999;
    float f_B_InhaulerAncPosS = -999;
    float f_B_WinchPosL = -999;
    float f_B_WinchPosV = -999;
    float f_B_WinchPosS = -999;
    bool f_B_BarberBlockInHaulerAndWinchPosS_fromCenterline = false;
    int32_t f_B_BarberRingMeasurementMethod = 0;
    float f_B_BarberCarPos = -999;
    float f_S_LUFF = 0;
    float f_S_LEECH = 0;
    float f_S_FOOT = 0;
    float f_S_LPSAIL = 0;
    float f_S_OVERLAP = 0;
    float f_S_TACKSET = 0;
    float f_S_FOOTANGLE = 15;
    float f_S_HEAD = 0.01f;
    float f_BS_LEECHROACHCAMBER = 0;
    float f_BS_LEECHROACHCAMBERPOS = 0;
    float f_M_LUFF = 0;
    float f_M_LP = 0;
    float f_M_HEAD_88 = 0;
    float f_M_78 = 0;
    float f_M_34 = 0;
    float f_M_12 = 0;
    float f_M_14 = 0;
    int32_t f_GenoaAttachments = 0;
    bool f_UseBoatMeasurementsForSailAttachmentsPosition = false;
    float f_TetiereAngle = 0;
    float f_TetiereTwist = 0;

protected:
    // Keeps the rake, the deck and roof heights, the chain-plate distance, a copy of the front
    // face, and I, J and the tack deck height of the stay the sail sets on.
    void KeepBoatValues(const SheetBoatValues& p_boat) override;
};

} // namespace tv
