// The asymmetric spinnaker sheet (gennaker, code sail): where the tack, head and clew block are on
// the boat (distances between attachment points) or the measurements of an existing sail; the rig
// lines that place the sail, with the bowsprit and reference-offset tubes; the clew margin as the
// value the target adjustment moves towards a sail area or foot length.
#pragma once

#include "curves/polygone_3d.h"
#include "measurement/sheet_kind.h"

#include <cstdint>
#include <memory>
#include <numbers>
#include <string>

namespace tv {

class t_AsyLmvOD : public SheetKind<t_AsyLmvOD> {
public:
    t_AsyLmvOD();

    std::string GetClassName() const override { return "t_AsyLmvOD"; }
    Kind GetKind() const override { return Kind::Other; }

    std::string StrTypePC() const override { return "Asy/Gen"; }
    // The frame "REF_" + p_ident with the tack, head and clew anchors, the tubes and the sail's
    // positioning element. Distances that form no triangle give finite points (square roots of
    // negative squares and a negative Heron product are 0); an existing sail without I2 or J2
    // writes nothing.
    void SaveToDES(const std::string& p_ident, TStringList& p_stringList) const override;
    void SaveInfoComplementaires(TStringList& p_dest) const override;
    t_sailEdgesMeasurements getSailEdgesMeasurements() const override;
    bool get_adjustForTargetParameter() const override { return true; }
    int32_t GetTargetType() const override { return f_ClewDefinitionMode == 1 ? 1 : 0; }
    float GetTargetParameterValue() const override;
    float GetTargetSeuil() const override { return f_ClewDefinitionMode == 0 ? 0.01f : 0.001f; }
    float GetTargetVarToModify() const override { return f_MargeEcoute; }
    void SetTargetVarToModify(float Value) override { f_MargeEcoute = Value; }
    void raz() override;
    // The order-form values only: the sheet has no checks of its own.
    bool IsValid(std::string& p_errors) const override { return ConcludeValidity({}, p_errors); }
    void FillWithAppProject(t_AppProject* p_AppProject, const t_AppForm* p_AppForm,
                            const t_AppForm* p_AppForm2) override;
    void SetAnglesTetiere(float p_angleDeg, float p_twistDeg) override;

    // A head length that does not read takes 0.03; other numbers 0.
    static const SheetTable<t_AsyLmvOD>& Table();

    float f_headRefToMastBase = 0;
    float f_tackRefToMastBase = 0;
    float f_distamuredrisse = 0;
    float f_distpouliedrisse = 0;
    float f_distpoulieamure = 0;
    float f_distpoulieBoatCenterLine = 0;
    float f_TetiereLongueur = 0.03f;
    float f_TetiereAngle = 0;
    float f_TetiereTwist = 0;
    float f_MargeAmure = 0;
    float f_MargeDrisse = 0;
    float f_MargeEcoute = 3.8f;
    // 0: a target sail area; 1: a target foot length; other values nothing.
    int32_t f_ClewDefinitionMode = 0;
    float f_ClewDefinitionSurface = 0;
    float f_ClewDefinitionFootLength = 0;
    float f_directionEcoute = 0.3f;
    float f_angleEcouteRad = static_cast<float>(std::numbers::pi / 6);
    float f_TackRefOffset = 0;
    float f_HeadRefOffset = 0;
    float f_S_LUFF = 0;
    float f_S_LEECH = 0;
    float f_S_FOOT = 0;
    float f_S_SheetingAngleRad = 0.3490658f;
    std::string f_COMMENT;
    int32_t f_ISBOATMEASUREMENT = 1;
    int32_t f_ISMEASUREDSAIL = 1;
    int32_t f_ModeIJPE = 0;
    // Tack on 0 the forestay, 1 the inner forestay, 2 the bowsprit; head at 0 I, 1 I1, 2 I2.
    int32_t f_AsyAttachments = 2;
    int32_t f_AsyAttachmentsHead = 2;
    // Not stored: from the boat sheet.
    float f_MastRakeDegre = 0;
    float f_MastWidth = 0;
    float f_J = 0;
    float f_I2 = 0;
    float f_J2 = 0;
    std::unique_ptr<t_polygone_3d> f_poly3dFaceAvantMat;
    float f_WaterlineToDeckAtMastPos = 0;
    float f_WaterlineToDeckAtForestayPos = 0;
    float f_WaterlineToDeckAtTackAttachment = 0;
    float f_RoofHeight = 0;

protected:
    // The rake, mast width, J, freeboards and roof, I2 and J2 of the chosen attachments (I and J,
    // and the forestay's freeboard, when those are not given) and a copy of the front face.
    void KeepBoatValues(const SheetBoatValues& p_boat) override;
};

} // namespace tv
