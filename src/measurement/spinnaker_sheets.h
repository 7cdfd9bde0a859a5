// The symmetric spinnaker sheets: the sheet the program creates and edits (the sail's own
// measurements and the pole and halyard geometry that place it), and the older generic sheet that
// projects may still hold.
#pragma once

#include "curves/polygone_3d.h"
#include "measurement/sheet_kind.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tv {

class t_SpiLmvOD : public SheetKind<t_SpiLmvOD> {
public:
    t_SpiLmvOD();

    std::string GetClassName() const override { return "t_SpiLmvOD"; }
    Kind GetKind() const override { return Kind::Other; }

    // Reads the stored keys; a sheet stored without a pole angle takes 60 degrees.
    void LoadFromNodeXML(const pugi::xml_node& p_Node) override;
    std::string StrTypePC() const override { return "Spi/Gen"; }
    // The frame "REF_" + p_ident with the pole fitting, the hound, the pole, the clew and the
    // sail's positioning element.
    void SaveToDES(const std::string& p_ident, TStringList& p_stringList) const override;
    void SaveInfoComplementaires(TStringList& p_dest) const override;
    // The spinnaker's values are never taken as estimates.
    bool getEstimatedMeasurements() const override { return false; }
    t_sailEdgesMeasurements getSailEdgesMeasurements() const override;
    // The measurements and the not-stored values; the three integers stay as they are.
    void raz() override;
    bool IsValid(std::string& p_errors) const override;
    void SetAnglesTetiere(float p_angleDeg, float p_twistDeg) override;

    // The boat values kept are the rake, the deck and roof heights and a copy of the mast's front
    // face (an empty face leaves none).
    static const SheetTable<t_SpiLmvOD>& Table();

    std::string f_COMMENT;
    int32_t f_ISBOATMEASUREMENT = 0;
    int32_t f_ISMEASUREDSAIL = 0;
    int32_t f_ModeIJPE = 0;
    float f_SpiLmv_I = 0;
    float f_SpiLmv_J = 0;
    float f_SpiLmv_SL = 0;
    float f_SpiLmv_SF = 0;
    float f_SpiLmv_SMG = 0;
    float f_SpiLmv_Surface = 0;
    // 0: the width is given by the mid girth; otherwise by the area.
    int32_t f_SpiLmv_SizeParameter = 0;
    float f_SpiLmv_TackMargin = 0.05f;
    float f_SpiLmv_HeadMargin = 0.15f;
    float f_SpiLmv_PoleLength = 0;
    float f_SpiLmv_PoleHeight = 0;
    // Degrees about the vertical.
    float f_SpiLmv_PoleAngle = 40;
    // Not stored.
    float f_TetiereAngle = 0;
    float f_TetiereTwist = 0;
    float f_MastRakeDegre = 0;
    std::unique_ptr<t_polygone_3d> f_poly3dFaceAvantMat;
    float f_WaterlineToDeckAtMastPos = 0;
    float f_RoofHeight = 0;
};

// The older generic spinnaker sheet: kept so that projects holding one still open. It reads no
// value from its stored form; a stored one is written back as the bytes it was read from, one
// never read as an empty document.
class t_SpiGenOD : public t_PriseCotesOD {
public:
    t_SpiGenOD() = default;

    std::string GetClassName() const override { return "t_SpiGenOD"; }
    Kind GetKind() const override { return Kind::Other; }
    std::unique_ptr<t_PriseCotesOD> create() const override { return std::make_unique<t_SpiGenOD>(); }

    void LoadFromNodeXML(const pugi::xml_node& /*p_Node*/) override {}
    void SaveToNodeXML(pugi::xml_node& p_Node) const override;
    std::string StrTypePC() const override { return "Spi/Gen"; }
    // The frames "REF_Spigen" and "REF_Spigen_elements" with the tack, head and clew of the
    // triangle of the three distances and the positioning element; p_ident is not used.
    void SaveToDES(const std::string& p_ident, TStringList& p_stringList) const override;
    void SaveInfoComplementaires(TStringList& p_dest) const override;
    bool getIsBoatMeasurement() const override { return f_ISBOATMEASUREMENT == 1; }
    t_sailEdgesMeasurements getSailEdgesMeasurements() const override;
    void raz() override {}
    void TransfererFrom(const t_PriseCotesOD& p_source) override;
    bool IsValid(std::string& /*p_errors*/) const override { return true; }

    float f_Spigen_distamuredrisse = 0;
    float f_Spigen_distpouliedrisse = 0;
    float f_Spigen_distpoulieamure = 0;
    std::string f_Spigen_marqueenmagasineur;
    std::string f_Spigen_model;
    float f_Spigen_TetiereLongueur = 0;
    float f_Spigen_TetiereAngle = 0;
    float f_Spigen_TetiereTwist = 0;
    std::string f_Spigen_Commentaire;
    float f_Spigen_MargeAmure = 0;
    float f_Spigen_MargeDrisse = 0;
    float f_Spigen_MargeEcoute = 0;
    float f_S_LUFF = 0;
    float f_S_LEECH = 0;
    float f_S_FOOT = 0;
    int32_t f_ISBOATMEASUREMENT = 0;
    int32_t f_ISMEASUREDSAIL = 0;
};

} // namespace tv
