// The gaff sail sheet: the straight distances between the tack, throat, clew and peak with the
// boom and gaff angles and the gaff twist (boat measurements), or the measurements of an existing
// sail; the four corners of the sail in the boat, and the rig lines that place it with its gaff.
#pragma once

#include "curves/polygone_3d.h"
#include "measurement/sheet_kind.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tv {

// An angle of the sheet beyond plus or minus this was not given.
inline constexpr float kGaffAngleLimit = 360;

class t_GaffGenOD : public SheetKind<t_GaffGenOD> {
public:
    t_GaffGenOD();

    std::string GetClassName() const override { return "t_GaffGenOD"; }
    Kind GetKind() const override { return Kind::Gaff; }

    std::string StrTypePC() const override { return "Gaff/Gen"; }
    // The frame "REF_" + p_ident with the tack, throat and clew anchors, the gaff as a spar ending
    // in the peak, and the sail's positioning element.
    void SaveToDES(const std::string& p_ident, TStringList& p_stringList) const override;
    void SaveInfoComplementaires(TStringList& p_dest) const override;
    t_sailEdgesMeasurements getSailEdgesMeasurements() const override;
    void raz() override;
    // Every check runs; the angles left at "not given" are refused here, not in the corners.
    bool IsValid(std::string& p_errors) const override;
    // The flags of boat measurements; no answer is read.
    void FillWithAppProject(t_AppProject* p_AppProject, const t_AppForm* p_AppForm,
                            const t_AppForm* p_AppForm2) override;

    // The sail's tack, throat, peak and clew in the boat's side plane (the peak turned out of it
    // by the gaff twist); p_WithSheetingAngle is not used.
    void CalculateAncPoints(t_vect3& pv_tack, t_vect3& pv_throat, bool p_WithSheetingAngle, t_vect3& pv_peak,
                            t_vect3& pv_clew) const;

    // Numbers are read strictly: a value that is no number (no whole number for the two flags)
    // raises EConvertError, which leaves the stored sheet as its bytes. "ModeIJPE" reads as 0
    // instead. The boat values kept are the boom height, roof, rake, mast width, freeboards, bend
    // and a copy of the back face.
    static const SheetTable<t_GaffGenOD>& Table();

    std::string f_COMMENT;
    int32_t f_ISBOATMEASUREMENT = 1;
    int32_t f_ISMEASUREDSAIL = 0;
    int32_t f_ModeIJPE = 0;
    float f_B_LuffStraightLength = 0;
    float f_B_FootStraightLength = 0;
    // Degrees from the vertical; beyond kGaffAngleLimit: not given.
    float f_B_BoomAngleVsVertDeg = 100000;
    float f_B_ClewThroatStraightLength = 0;
    float f_B_HeadTwistDeg = 0;
    float f_B_HeadStraightLength = 0;
    float f_B_HeadAngleVsVertDeg = 100000;
    float f_B_LeechStraightLength = 0;
    float f_B_TackToPeakStraightLength = 0;
    float f_S_LUFF = 0;
    float f_S_FOOT = 0;
    float f_S_CLEWTHROAT = 0;
    float f_S_LEECH = 0;
    float f_S_HEAD = 0;
    // Radians.
    float f_S_HEADTWIST = 0;
    // Not stored: from the boat sheet.
    float f_BASRoof = 0;
    float f_RoofHeight = 0;
    float f_MastRakeDegre = 0;
    float f_MastWidth = 0;
    std::unique_ptr<t_polygone_3d> f_poly3dFaceArriereMat;
    float f_WaterlineToDeckAtMastPos = 0;
    float f_WaterlineToDeckAtStern = 0;
    float f_MastBend = 0;
    float f_MastBendPos = 0;
};

} // namespace tv
