// The mainsail measurement sheet: the space the mainsail must fit on mast and boom (boat
// measurements) or the measurements of an existing sail, with measurement-rule girths; from them
// the three attachment points of the sail in the rig, the crane and the backstay base, written as
// the rig lines that place the sail.
#pragma once

#include "curves/polygone_3d.h"
#include "measurement/sheet_kind.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tv {

class t_GvLmvOD : public SheetKind<t_GvLmvOD> {
public:
    t_GvLmvOD();

    std::string GetClassName() const override { return "t_GvLmvOD"; }
    Kind GetKind() const override { return Kind::Mainsail; }
    std::string StrTypePC() const override { return "Gv lmv"; }

    // The base binding; a new sheet takes the list's default measurement method when it has one.
    void InitWithListeSailSpec(const ISailSpecList* p_ListeSailSpec, bool p_newPC) override;
    void raz() override;
    void FillWithAppProject(t_AppProject* p_AppProject, const t_AppForm* p_AppForm,
                            const t_AppForm* p_AppForm2) override;
    void SetAnglesTetiere(float p_angleDeg, float p_twistDeg) override;

    float MaximumLuff() const override { return f_B_MAXLUFF; }
    bool IsValid(std::string& p_errors) const override;
    void SaveInfoComplementaires(TStringList& p_dest) const override;
    t_sailEdgesMeasurements getSailEdgesMeasurements() const override;
    // The frame "REF_" + p_ident with the tack, head and clew anchors and the sail's positioning
    // element.
    void SaveToDES(const std::string& p_ident, TStringList& p_stringList) const override;

    // The tack, head and clew attachment points, the crane base and end and the backstay base, in
    // the boat's side plane (x forward, y up; z 0 but for a clew turned by the sheeting angle).
    void CalculateAncPoints(t_vect3& pv_AncAmure, t_vect3& pv_AncDrisse, t_vect3& pv_AncEcoute,
                            t_vect3& pv_BasePotence, t_vect3& pv_Extpotence, t_vect3& pv_BasePataras,
                            bool p_WithSheetingAngle) const;
    // Degrees: the angle opposite side a; 90 when b or c is 0.001 or less or the cosine falls
    // outside -1..1.
    static float TriangleAngleFromSides(float a, float b, float c);
    // The side opposite the angle (degrees) between sides b and c; 0 when its square is not
    // positive.
    static float TriangleSideFromAngle(float p_angleDeg, float b, float c);

    // The boat values kept are those the attachment points need and a copy of the mast's back
    // face (an empty face leaves none).
    static const SheetTable<t_GvLmvOD>& Table();

    std::string f_COMMENT;
    int32_t f_ISBOATMEASUREMENT = 1;
    int32_t f_ISMEASUREDSAIL = 0;
    int32_t f_ModeIJPE = 0;
    float f_B_MAXLUFF = 0;
    float f_B_MAXFOOT = 0;
    float f_B_MAXLEECH = -1;
    float f_B_BOOMANGLE = 90;
    int32_t f_B_MeasurementMethod = 0;
    float f_B_CLEWMARGIN = 0;
    float f_B_HEADMARGIN = 0;
    float f_B_SLIDESOFFSET = 0;
    // f_B_CRANE, f_B_TACKBACKSTAY and f_B_MAXLUFFTOTOPMAST are the seam's, which boat sheets read.
    float f_B_HEAD = 0;
    float f_B_SHEETINGANGLE = 0;
    float f_S_LUFF = 0;
    float f_S_LEECH = 0;
    float f_S_FOOT = 0;
    float f_S_HEAD = 0;
    float f_BS_LEECHROACHCAMBER = 0;
    float f_BS_LEECHROACHCAMBERPOS = 0;
    std::string f_NomJauge;
    float f_M_88 = 0;
    float f_M_78 = 0;
    float f_M_34 = 0;
    float f_M_12 = 0;
    float f_M_14 = 0;
    float f_M_P = 0;
    float f_M_E = 0;
    // Not stored: from the boat sheet and the head settings.
    float f_BASRoof = 0;
    float f_RoofHeight = 0;
    float f_MastRakeDegre = 0;
    float f_MastWidth = 0;
    std::unique_ptr<t_polygone_3d> f_poly3dFaceArriereMat;
    float f_WaterlineToDeckAtMastPos = 0;
    float f_WaterlineToDeckAtStern = 0;
    float f_MastBend = 0;
    float f_MastBendPos = 0;
    float f_TetiereAngle = 0;
    float f_TetiereTwist = 0;
};

} // namespace tv
