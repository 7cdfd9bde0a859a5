// The boat measurement sheet: customer and order data, the boat, its rig (foretriangles, mast,
// spreaders, chain plates, stays), coachroof and hull; and the boat library's list of such sheets.
#pragma once

#include "foundation/owned_or_borrowed.h"
#include "measurement/sheet_kind.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tv {

// A value "not given" of the optional lengths.
inline constexpr float kBoatValueNotGiven = -1000000.0f;

class t_BoatGenOD : public SheetKind<t_BoatGenOD> {
public:
    // The new-sheet values: texts empty, delivery today, the optional values not given.
    t_BoatGenOD();

    std::string GetClassName() const override { return "t_BoatGenOD"; }
    Kind GetKind() const override { return Kind::Boat; }

    // The table's keys, and the spreader sweep angle and mast tack height of older files; other
    // names are ignored.
    void LoadFromNodeXML(const pugi::xml_node& p_Node) override;
    // The table's keys only: a boat sheet keeps no order-form values.
    void SaveToNodeXML(pugi::xml_node& p_Node) const override;
    std::string StrTypePC() const override { return "Boat"; }
    // The program asks these of sail sheets only: a boat sheet positions no sail and has no edges.
    void SaveToDES(const std::string& /*p_ident*/, TStringList& /*p_stringList*/) const override {}
    t_sailEdgesMeasurements getSailEdgesMeasurements() const override { return DefaultSailEdgesMeasurements; }
    void raz() override {}
    // One line "Commentaire : " + the comment.
    void SaveInfoComplementaires(TStringList& p_dest) const override;
    // The table's fields, the model file name and the references.
    void TransfererFrom(const t_PriseCotesOD& p_source) override;
    // Always true: the entry form and the rig builder check what they need.
    bool IsValid(std::string& /*p_errors*/) const override { return true; }
    void FillWithAppProject(t_AppProject* p_AppProject, const t_AppForm* p_AppForm,
                            const t_AppForm* p_AppForm2) override;

    // Estimates the other boat values from I, J, P and E.
    void InitValuesFromIJPE();
    // Spreader heights and lengths from I and the chain plates; a value already set (0.1 or
    // more) is kept unless forced. A spreader count outside 0..6 changes nothing.
    void EvaluateSpreaderHeightAndLength(bool p_forced);
    // True when the boat and rig data of both sheets are the same (customer and order data, the
    // delivery date, the model file, the mast step, the flag and the references not compared).
    bool isIdentique(const t_BoatGenOD& p_PCBoat) const;
    // The mast bend ratio and the relative height of its maximum.
    float EvaluatedMastBend() const;
    float EvaluatedMastBendPos() const;

    static const SheetTable<t_BoatGenOD>& Table();

    std::string f_customerName;
    std::string f_customerAddress1;
    std::string f_customerAddress2;
    std::string f_customerAddress3;
    std::string f_customerCity;
    std::string f_customerZipCode;
    std::string f_customerState;
    std::string f_customerCountry;
    std::string f_customerEmail;
    std::string f_customerPhone;
    std::string f_AgentName;
    std::string f_OrderRef;
    std::string f_OrderState;
    std::string f_OrderComment;
    double f_RequiredDeliveryDate = 0;
    std::string f_nomBateau;
    std::string f_type;
    std::string f_MorvelModelFilename;
    std::string f_BoatNumber;
    std::string f_greement;
    float f_mast_CintreMaxUnloadedMast = 0;
    float f_mast_CintreMaxPosUnloadedMast = 0;
    float f_mast_CintreMaxLoadedMast = 0;
    float f_mast_CintreMaxPosLoadedMast = 0;
    std::string f_mast_MastStiffness;
    std::string f_mast_MastMounting;
    std::string f_mast_MastBend;
    std::string f_mast_MastStep;
    int32_t f_mast_NbBdf = 0;
    std::string f_mast_TypeBdf;
    float f_ChainPlatesDistance = 0;
    float f_ChainPlatesPosVsBackMast = 0;
    float f_ChainPlatesDistanceD1 = kBoatValueNotGiven;
    float f_ChainPlatesPosVsBackMastD1 = kBoatValueNotGiven;
    std::string f_bastaques;
    std::string f_guignol;
    float f_etai_CintreMax = 0;
    float f_etai_CintreMaxPos = 0;
    std::string f_etai_Description;
    std::string f_jauge;
    float f_I = 0;
    float f_J = 0;
    float f_P = 0;
    float f_E = 0;
    float f_LP = 0;
    float f_I1 = 0;
    float f_J1 = 0;
    float f_LP1 = 0;
    float f_I2 = 0;
    float f_J2 = 0;
    float f_BASRoof = 0;
    float f_MastRakeDegre = 0;
    float f_MastWidth = 0;
    float f_MastThickness = 0;
    // f_MainMaxLuffToTopMast, f_TackToBackStay and f_CraneLength are the seam's fields.
    float f_BSContactMesPtPosOnMast = kBoatValueNotGiven;
    float f_Spreader1height = 0;
    float f_Spreader2height = 0;
    float f_Spreader3height = 0;
    float f_Spreader4height = 0;
    float f_Spreader5height = 0;
    float f_Spreader6height = 0;
    float f_Spreader1Length = 0;
    float f_Spreader2Length = 0;
    float f_Spreader3Length = 0;
    float f_Spreader4Length = 0;
    float f_Spreader5Length = 0;
    float f_Spreader6Length = 0;
    float f_WaterlineToDeckAtMastPos = 0;
    float f_WaterlineToDeckAtForestayPos = 0;
    float f_WaterlineToDeckAtInnerstayPos = 0;
    float f_WaterlineToDeckAtBowspritPos = 0;
    float f_WaterlineToDeckAtStern = 0;
    float f_RoofToDeckAtMastPos = 0;
    float f_RoofFrontToMastFront = kBoatValueNotGiven;
    float f_RoofBackToMastBack = kBoatValueNotGiven;
    float f_RoofMaxWidth = kBoatValueNotGiven;
    int32_t f_HullType = -1;
    float f_HullLengthOverAll = 0;
    float f_HullMaxBeam = 0;
    float f_HullForestayToBow = -100;
    float f_HullCataFrontBeamHeight = 0;
    float f_HullCataSeagullStrikerHeight = 0;
    std::string f_COMMENT;
    int32_t f_ISBOATMEASUREMENT = 1;
    int32_t f_ModeIJPE = -1;
    // f_PriseCoteGvRef and f_PriseCoteGeRef are the seam's references (not owned).

    // The spreader heights and lengths of pairs 1 to 6.
    float* SpreaderHeight(int32_t p_pair);
    float* SpreaderLength(int32_t p_pair);
};

// The boat library's sheets. The library's own list owns them; a list of the sheets a search
// found borrows them from it.
class t_ListePriseCoteBoatGenOD {
public:
    t_ListePriseCoteBoatGenOD() = default;
    ~t_ListePriseCoteBoatGenOD() { vider(); }
    t_ListePriseCoteBoatGenOD(const t_ListePriseCoteBoatGenOD&) = delete;
    t_ListePriseCoteBoatGenOD& operator=(const t_ListePriseCoteBoatGenOD&) = delete;
    static std::unique_ptr<t_ListePriseCoteBoatGenOD> create() {
        return std::make_unique<t_ListePriseCoteBoatGenOD>();
    }

    int32_t GetCount() const { return static_cast<int32_t>(f_sheets.size()); }
    // Appends; the list owns the sheet from then on.
    void Ajouter(std::unique_ptr<t_BoatGenOD> p_PriseCoteBoatGenOD);
    // Appends a sheet another list owns; this list never frees it.
    void AddBorrowed(t_BoatGenOD* p_PriseCoteBoatGenOD);
    // Nil outside 0..count-1.
    t_BoatGenOD* get_PriseCoteBoatGenOD(int32_t p_indice) const;
    // Frees (when owned) and removes; nothing outside the list.
    void Supprimer(int32_t p_indice);
    // Ascending on the type, a blank and the boat name, ignoring case; equal keys keep their order.
    void Trier();
    // Removes the sheets first to last, freeing those the list owns.
    void vider();
    // Empties the list without freeing the sheets: those it owned are handed back in order.
    [[nodiscard]] std::vector<std::unique_ptr<t_BoatGenOD>> viderSansDetruire();

private:
    std::vector<OwnedOrBorrowed<t_BoatGenOD>> f_sheets;
};

} // namespace tv
