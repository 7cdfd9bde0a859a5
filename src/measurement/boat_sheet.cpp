#include "measurement/boat_sheet.h"

#include "boat/project/mobile_project.h"
#include "foundation/date_text.h"
#include "foundation/expression.h"
#include "foundation/units.h"
#include "measurement/sheet_fields.h"
#include "platform/codecs.h"
#include "platform/exceptions.h"
#include "platform/text_case.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string_view>
#include <type_traits>
#include <variant>

namespace tv {

namespace {

using BoatText = std::string t_BoatGenOD::*;
using BoatFloat = float t_BoatGenOD::*;
using BoatInt = int32_t t_BoatGenOD::*;
using BoatDate = double t_BoatGenOD::*;
using BoatMember = std::variant<BoatText, BoatFloat, BoatInt, BoatDate>;

// One stored field: its XML key, its spreadsheet variable (empty for none) and where it lives.
struct BoatField {
    std::string_view key;
    std::string_view variable;
    BoatMember member;
};

// The fields of the XML form, in declaration order.
const std::vector<BoatField>& boat_fields() {
    using B = t_BoatGenOD;
    static const std::vector<BoatField> fields = {
        {"CustomerName", "CustomerName", &B::f_customerName},
        {"CustomerAddress1", "CustomerAddress1", &B::f_customerAddress1},
        {"CustomerAddress2", "CustomerAddress2", &B::f_customerAddress2},
        {"CustomerAddress3", "CustomerAddress3", &B::f_customerAddress3},
        {"CustomerCity", "CustomerCity", &B::f_customerCity},
        {"CustomerZipCode", "CustomerZipCode", &B::f_customerZipCode},
        {"CustomerState", "CustomerState", &B::f_customerState},
        {"CustomerCountry", "CustomerCountry", &B::f_customerCountry},
        {"CustomerEmail", "CustomerEmail", &B::f_customerEmail},
        {"CustomerPhone", "CustomerPhone", &B::f_customerPhone},
        {"AgentName", "AgentName", &B::f_AgentName},
        {"OrderRef", "OrderRef", &B::f_OrderRef},
        {"OrderState", "OrderState", &B::f_OrderState},
        {"OrderComment", "OrderComment", &B::f_OrderComment},
        {"RequiredDeliveryDate", "RequiredDeliveryDate", &B::f_RequiredDeliveryDate},
        {"NOMBATEAU", "BoatName", &B::f_nomBateau},
        {"TYPEBATEAU", "BoatType", &B::f_type},
        {"BOATNUMBER", "BoatNumber", &B::f_BoatNumber},
        {"GREEMENT", "RigType", &B::f_greement},
        {"MASTCINTREMAXUNLOADEDMAST", "MastBendUnloadedMaxValue", &B::f_mast_CintreMaxUnloadedMast},
        {"MASTCINTREMAXPOSUNLOADEDMAST", "MastBendUnloadedMaxPosition", &B::f_mast_CintreMaxPosUnloadedMast},
        {"MASTCINTREMAXLOADEDMAST", "MastBendLoadedMaxValue", &B::f_mast_CintreMaxLoadedMast},
        {"MASTCINTREMAXPOSLOADEDMAST", "MastBendLoadedMaxPosition", &B::f_mast_CintreMaxPosLoadedMast},
        {"MASTSTIFFNESS", "MastStiffness", &B::f_mast_MastStiffness},
        {"MASTMOUNTING", "MastMounting", &B::f_mast_MastMounting},
        {"MASTBEND", "MastBend", &B::f_mast_MastBend},
        {"MASTSTEP", "", &B::f_mast_MastStep},
        {"MASTNBBDF", "SpreadersNumber", &B::f_mast_NbBdf},
        {"MASTTYPEBDF", "SpreadersType", &B::f_mast_TypeBdf},
        {"CHAINPLATESDISTANCE", "ChainPlatesDistance", &B::f_ChainPlatesDistance},
        {"CHAINPLATESPOSVSBACKMAST", "ChainPlatesPosVsBackMast", &B::f_ChainPlatesPosVsBackMast},
        {"CHAINPLATESDISTANCED1", "ChainPlatesDistanceD1", &B::f_ChainPlatesDistanceD1},
        {"CHAINPLATESPOSVSBACKMASTD1", "ChainPlatesPosVsBackMastD1", &B::f_ChainPlatesPosVsBackMastD1},
        {"BASTAQUES", "Runner", &B::f_bastaques},
        {"GUIGNOL", "JumperStay", &B::f_guignol},
        {"ETAICINTREMAX", "", &B::f_etai_CintreMax},
        {"ETAICINTREMAXPOS", "", &B::f_etai_CintreMaxPos},
        {"ETAIDESCRIPTION", "", &B::f_etai_Description},
        {"JAUGE", "MeasurementRules", &B::f_jauge},
        {"I", "BoatMeasurement_I", &B::f_I},
        {"J", "BoatMeasurement_J", &B::f_J},
        {"P", "BoatMeasurement_P", &B::f_P},
        {"E", "BoatMeasurement_E", &B::f_E},
        {"LP", "", &B::f_LP},
        {"I1", "BoatMeasurement_I1", &B::f_I1},
        {"J1", "BoatMeasurement_J1", &B::f_J1},
        {"LP1", "", &B::f_LP1},
        {"I2", "BoatMeasurement_I2", &B::f_I2},
        {"J2", "BoatMeasurement_J2", &B::f_J2},
        {"BASROOF", "BoatMeasurement_BASROOF", &B::f_BASRoof},
        {"MASTRAKE", "BoatMeasurement_MastRake", &B::f_MastRakeDegre},
        {"MASTWIDTH", "BoatMeasurement_MastSection", &B::f_MastWidth},
        {"MastThickness", "BoatMeasurement_MastThickness", &B::f_MastThickness},
        {"PMarkToTopMast", "PMarkToTopMast", &B::f_MainMaxLuffToTopMast},
        {"TackToBackStay", "TackToBackStay", &B::f_TackToBackStay},
        {"CraneLength", "CraneLength", &B::f_CraneLength},
        {"BSContactMesPtPosOnMast", "BackStayContactMeasurementPtPosOnMast", &B::f_BSContactMesPtPosOnMast},
        {"Spreader1height", "Spreader1_Height", &B::f_Spreader1height},
        {"Spreader2height", "Spreader2_Height", &B::f_Spreader2height},
        {"Spreader3height", "Spreader3_Height", &B::f_Spreader3height},
        {"Spreader4height", "Spreader4_Height", &B::f_Spreader4height},
        {"Spreader5height", "Spreader5_Height", &B::f_Spreader5height},
        {"Spreader6height", "Spreader6_Height", &B::f_Spreader6height},
        {"Spreader1Length", "Spreader1_Length", &B::f_Spreader1Length},
        {"Spreader2Length", "Spreader2_Length", &B::f_Spreader2Length},
        {"Spreader3Length", "Spreader3_Length", &B::f_Spreader3Length},
        {"Spreader4Length", "Spreader4_Length", &B::f_Spreader4Length},
        {"Spreader5Length", "Spreader5_Length", &B::f_Spreader5Length},
        {"Spreader6Length", "Spreader6_Length", &B::f_Spreader6Length},
        {"WaterlineToDeckAtMastPos", "WaterlineToDeckAtMastPos", &B::f_WaterlineToDeckAtMastPos},
        {"WaterlineToDeckAtForestayPos", "WaterlineToDeckAtForestayPos", &B::f_WaterlineToDeckAtForestayPos},
        {"WaterlineToDeckAtInnerstayPos", "WaterlineToDeckAtInnerstayPos",
         &B::f_WaterlineToDeckAtInnerstayPos},
        {"WaterlineToDeckAtBowspritPos", "WaterlineToDeckAtBowspritPos", &B::f_WaterlineToDeckAtBowspritPos},
        {"WaterlineToDeckAtStern", "WaterlineToDeckAtStern", &B::f_WaterlineToDeckAtStern},
        {"RoofToDeckAtMastPos", "RoofToDeckAtMastPos", &B::f_RoofToDeckAtMastPos},
        {"RoofFrontToMastFront", "RoofFrontToMastFront", &B::f_RoofFrontToMastFront},
        {"RoofBackToMastBack", "RoofBackToMastBack", &B::f_RoofBackToMastBack},
        {"RoofMaxWidth", "RoofMaxWidth", &B::f_RoofMaxWidth},
        {"HullType", "HullType", &B::f_HullType},
        {"HullLengthOverAll", "HullLengthOverAll", &B::f_HullLengthOverAll},
        {"HullMaxBeam", "HullMaxBeam", &B::f_HullMaxBeam},
        {"HullForestayToBow", "HullForestayToBow", &B::f_HullForestayToBow},
        {"HullCataFrontBeamHeight", "HullCataFrontBeamHeight", &B::f_HullCataFrontBeamHeight},
        {"HullCataSeagullStrikerHeight", "HullCataSeagullStrikerHeight", &B::f_HullCataSeagullStrikerHeight},
        {"COMMENT", "Comment", &B::f_COMMENT},
        {"ISBOATMEASUREMENT", "", &B::f_ISBOATMEASUREMENT},
        {"ModeIJPE", "ModeIJPE", &B::f_ModeIJPE},
    };
    return fields;
}

const BoatField& field_of_key(std::string_view p_key) {
    for (const BoatField& field : boat_fields())
        if (field.key == p_key)
            return field;
    throw EListError("No boat sheet field is stored under " + std::string(p_key));
}

const BoatField* field_of_variable(std::string_view p_variable) {
    for (const BoatField& field : boat_fields())
        if (field.variable == p_variable)
            return &field;
    return nullptr;
}

// The order the XML form is written in.
constexpr std::string_view kWriteOrder[] = {
    "ISBOATMEASUREMENT",
    "COMMENT",
    "NOMBATEAU",
    "BOATNUMBER",
    "TYPEBATEAU",
    "GREEMENT",
    "MASTCINTREMAXUNLOADEDMAST",
    "MASTCINTREMAXPOSUNLOADEDMAST",
    "MASTCINTREMAXLOADEDMAST",
    "MASTCINTREMAXPOSLOADEDMAST",
    "MASTSTIFFNESS",
    "MASTMOUNTING",
    "MASTBEND",
    "MASTSTEP",
    "MASTNBBDF",
    "MASTTYPEBDF",
    "CHAINPLATESDISTANCE",
    "CHAINPLATESPOSVSBACKMAST",
    "CHAINPLATESDISTANCED1",
    "CHAINPLATESPOSVSBACKMASTD1",
    "BASTAQUES",
    "GUIGNOL",
    "ETAICINTREMAX",
    "ETAICINTREMAXPOS",
    "ETAIDESCRIPTION",
    "JAUGE",
    "I",
    "J",
    "P",
    "E",
    "LP",
    "I1",
    "J1",
    "LP1",
    "I2",
    "J2",
    "BASROOF",
    "MASTRAKE",
    "MASTWIDTH",
    "MastThickness",
    "Spreader1height",
    "Spreader2height",
    "Spreader3height",
    "Spreader4height",
    "Spreader5height",
    "Spreader6height",
    "Spreader1Length",
    "Spreader2Length",
    "Spreader3Length",
    "Spreader4Length",
    "Spreader5Length",
    "Spreader6Length",
    "WaterlineToDeckAtMastPos",
    "WaterlineToDeckAtForestayPos",
    "WaterlineToDeckAtInnerstayPos",
    "WaterlineToDeckAtBowspritPos",
    "WaterlineToDeckAtStern",
    "RoofToDeckAtMastPos",
    "RoofFrontToMastFront",
    "RoofBackToMastBack",
    "RoofMaxWidth",
    "HullType",
    "HullLengthOverAll",
    "HullMaxBeam",
    "HullForestayToBow",
    "ModeIJPE",
    "CustomerName",
    "CustomerAddress1",
    "CustomerAddress2",
    "CustomerAddress3",
    "CustomerCity",
    "CustomerZipCode",
    "CustomerState",
    "CustomerCountry",
    "CustomerEmail",
    "CustomerPhone",
    "AgentName",
    "OrderRef",
    "OrderState",
    "OrderComment",
    "RequiredDeliveryDate",
    "PMarkToTopMast",
    "TackToBackStay",
    "CraneLength",
    "BSContactMesPtPosOnMast",
    "HullCataFrontBeamHeight",
    "HullCataSeagullStrikerHeight",
};

// The spreadsheet variables, in their order.
constexpr std::string_view kVariables[] = {
    "CustomerName",
    "CustomerAddress1",
    "CustomerAddress2",
    "CustomerAddress3",
    "CustomerCity",
    "CustomerZipCode",
    "CustomerState",
    "CustomerCountry",
    "CustomerEmail",
    "CustomerPhone",
    "AgentName",
    "OrderRef",
    "OrderState",
    "OrderComment",
    "RequiredDeliveryDate",
    "BoatName",
    "BoatType",
    "RigType",
    "MeasurementRules",
    "MastBendUnloadedMaxValue",
    "MastBendUnloadedMaxPosition",
    "MastBendLoadedMaxValue",
    "MastBendLoadedMaxPosition",
    "MastStiffness",
    "MastMounting",
    "MastBend",
    "SpreadersNumber",
    "SpreadersType",
    "ChainPlatesDistance",
    "ChainPlatesPosVsBackMast",
    "ChainPlatesDistanceD1",
    "ChainPlatesPosVsBackMastD1",
    "Runner",
    "JumperStay",
    "BoatMeasurement_I",
    "BoatMeasurement_J",
    "BoatMeasurement_P",
    "BoatMeasurement_E",
    "BoatMeasurement_I1",
    "BoatMeasurement_J1",
    "BoatMeasurement_I2",
    "BoatMeasurement_J2",
    "BoatMeasurement_BASROOF",
    "BoatMeasurement_MastRake",
    "BoatMeasurement_MastSection",
    "BoatMeasurement_MastThickness",
    "Spreader1_Height",
    "Spreader2_Height",
    "Spreader3_Height",
    "Spreader4_Height",
    "Spreader5_Height",
    "Spreader6_Height",
    "Spreader1_Length",
    "Spreader2_Length",
    "Spreader3_Length",
    "Spreader4_Length",
    "Spreader5_Length",
    "Spreader6_Length",
    "WaterlineToDeckAtMastPos",
    "WaterlineToDeckAtForestayPos",
    "WaterlineToDeckAtInnerstayPos",
    "WaterlineToDeckAtBowspritPos",
    "WaterlineToDeckAtStern",
    "RoofToDeckAtMastPos",
    "RoofFrontToMastFront",
    "RoofBackToMastBack",
    "RoofMaxWidth",
    "HullType",
    "HullLengthOverAll",
    "HullMaxBeam",
    "HullForestayToBow",
    "HullCataFrontBeamHeight",
    "HullCataSeagullStrikerHeight",
    "Comment",
    "ModeIJPE",
    "PMarkToTopMast",
    "TackToBackStay",
    "CraneLength",
    "BackStayContactMeasurementPtPosOnMast",
    "BoatNumber",
};

// The stored fields two sheets need not share to be the same boat: the customer and order data,
// the delivery date, the mast step and the measurement flag.
constexpr std::string_view kNotIdentityKeys[] = {
    "CustomerName",    "CustomerAddress1",  "CustomerAddress2", "CustomerAddress3", "CustomerCity",
    "CustomerZipCode", "CustomerState",     "CustomerCountry",  "CustomerEmail",    "CustomerPhone",
    "AgentName",       "OrderRef",          "OrderState",       "OrderComment",     "RequiredDeliveryDate",
    "MASTSTEP",        "ISBOATMEASUREMENT",
};

// Spreader length factors by pair count (rows 1..6) and pair (columns 1..6).
constexpr float kSpreaderFactors[6][6] = {
    {1.0f, 0, 0, 0, 0, 0},
    {1.01f, 0.7f, 0, 0, 0, 0},
    {1.01f, 0.87f, 0.58f, 0, 0, 0},
    {1.01f, 0.92f, 0.76f, 0.49f, 0, 0},
    {1.01f, 0.94f, 0.82f, 0.64f, 0.38f, 0},
    {1.01f, 0.97f, 0.87f, 0.75f, 0.58f, 0.32f},
};

constexpr std::string_view kMastBendMeasured = "Measured";

bool is_number_char(char p_c) {
    return (p_c >= '0' && p_c <= '9') || std::string_view(".,/\\:-+").find(p_c) != std::string_view::npos;
}

// The mainsail's hoist: its maximum luff when a mainsail sheet is referred to and gives one.
float reference_hoist(const t_BoatGenOD& p_sheet) {
    if (p_sheet.f_PriseCoteGvRef && p_sheet.f_PriseCoteGvRef->MaximumLuff() > 0.001f)
        return p_sheet.f_PriseCoteGvRef->MaximumLuff();
    return p_sheet.f_P;
}

} // namespace

t_BoatGenOD::t_BoatGenOD() {
    f_typeVoile = "Boat";
    f_RequiredDeliveryDate = sheet_today();
}

float* t_BoatGenOD::SpreaderHeight(int32_t p_pair) {
    float* heights[] = {&f_Spreader1height, &f_Spreader2height, &f_Spreader3height,
                        &f_Spreader4height, &f_Spreader5height, &f_Spreader6height};
    return p_pair >= 1 && p_pair <= 6 ? heights[p_pair - 1] : nullptr;
}

float* t_BoatGenOD::SpreaderLength(int32_t p_pair) {
    float* lengths[] = {&f_Spreader1Length, &f_Spreader2Length, &f_Spreader3Length,
                        &f_Spreader4Length, &f_Spreader5Length, &f_Spreader6Length};
    return p_pair >= 1 && p_pair <= 6 ? lengths[p_pair - 1] : nullptr;
}

// ---- XML form -------------------------------------------------------------------------------------

void t_BoatGenOD::LoadFromNodeXML(const pugi::xml_node& p_Node) {
    float sweepAngle = 0;
    for (const pugi::xml_node& info : p_Node.children()) {
        const std::string name = info.attribute("name").value();
        const std::string data = info.attribute("data").value();
        if (name == "BAS") {
            f_BASRoof = static_cast<float>(text_to_float(data, 0));
            continue;
        }
        if (name == "MASTBDFANGLE") {
            sweepAngle = static_cast<float>(text_to_float(data, 0));
            continue;
        }
        const auto found = std::find_if(boat_fields().begin(), boat_fields().end(),
                                        [&](const BoatField& field) { return field.key == name; });
        if (found == boat_fields().end())
            continue;
        std::visit(
            [&](auto member) {
                using T = std::remove_reference_t<decltype(this->*member)>;
                if constexpr (std::is_same_v<T, std::string>)
                    this->*member = data;
                else if constexpr (std::is_same_v<T, float>)
                    this->*member = static_cast<float>(text_to_float(data, 0));
                else if constexpr (std::is_same_v<T, int32_t>)
                    this->*member = text_to_int(data, 0);
                else
                    this->*member = text_to_date(data);
            },
            found->member);
    }
    // Older files give the spreader sweep angle instead of the chain-plate position.
    if (f_ChainPlatesDistance < 0.001f && sweepAngle > 0 && f_mast_NbBdf > 0 && f_Spreader1Length > 0) {
        const double angle = sweepAngle * std::numbers::pi / 180.0;
        f_ChainPlatesDistance = static_cast<float>(2.0 * f_Spreader1Length * std::cos(angle));
        f_ChainPlatesPosVsBackMast =
            static_cast<float>(f_Spreader1Length * std::sin(angle) - f_MastWidth / 2.0);
    }
}

void t_BoatGenOD::SaveToNodeXML(pugi::xml_node& p_Node) const {
    while (p_Node.first_child())
        p_Node.remove_child(p_Node.first_child());
    for (std::string_view key : kWriteOrder) {
        const BoatField& field = field_of_key(key);
        const std::string data = std::visit(
            [&](auto member) -> std::string {
                using T = std::remove_cvref_t<decltype(this->*member)>;
                if constexpr (std::is_same_v<T, std::string>)
                    return this->*member;
                else if constexpr (std::is_same_v<T, float>)
                    return float_to_text(static_cast<double>(this->*member));
                else if constexpr (std::is_same_v<T, int32_t>)
                    return std::to_string(this->*member);
                else
                    return date_to_text(this->*member);
            },
            field.member);
        AddInfoNodeXML(p_Node, std::string(key)).append_attribute("data") = data.c_str();
    }
}

// ---- overrides ------------------------------------------------------------------------------------

void t_BoatGenOD::SaveInfoComplementaires(TStringList& p_dest) const {
    p_dest.Clear();
    p_dest.Add("Commentaire : " + f_COMMENT);
}

void t_BoatGenOD::TransfererFrom(const t_PriseCotesOD& p_source) {
    t_PriseCotesOD::TransfererFrom(p_source);
    const auto* source = dynamic_cast<const t_BoatGenOD*>(&p_source);
    if (!source || source == this)
        return;
    for (const BoatField& field : boat_fields())
        std::visit([&](auto member) { this->*member = source->*member; }, field.member);
    f_MorvelModelFilename = source->f_MorvelModelFilename;
    f_PriseCoteGvRef = source->f_PriseCoteGvRef;
    f_PriseCoteGeRef = source->f_PriseCoteGeRef;
}

void t_BoatGenOD::AjouteAuCommentaire(const TStringList& p_commentairesAdditionnels) {
    t_PriseCotesOD::AjouteAuCommentaire(p_commentairesAdditionnels);
    append_comment_lines(f_COMMENT, p_commentairesAdditionnels);
}

// ---- spreadsheet variables ------------------------------------------------------------------------

void t_BoatGenOD::FillListeExcelVarsPriseCotes(TStringList& p_stringList) const {
    for (std::string_view name : kVariables)
        p_stringList.Add(std::string(name));
}

SheetVariableValue t_BoatGenOD::GetExcelVarsPriseCotesValue(int32_t p_indexVar) const {
    if (p_indexVar < 0 || p_indexVar >= static_cast<int32_t>(std::size(kVariables)))
        return {};
    const std::string_view variable = kVariables[p_indexVar];
    const BoatField* field = field_of_variable(variable);
    if (!field)
        return {};
    return std::visit(
        [&](auto member) -> SheetVariableValue {
            using T = std::remove_cvref_t<decltype(this->*member)>;
            if constexpr (std::is_same_v<T, std::string>)
                return SheetVariableValue::Text(this->*member, variable == "BoatNumber");
            else if constexpr (std::is_same_v<T, float>)
                return SheetVariableValue::Number(static_cast<double>(this->*member));
            else if constexpr (std::is_same_v<T, int32_t>)
                return SheetVariableValue::Integer(this->*member);
            else
                return SheetVariableValue::Text(date_to_text(this->*member));
        },
        field->member);
}

// ---- mobile measurement projects ------------------------------------------------------------------

void t_BoatGenOD::FillWithAppProject(t_AppProject* p_AppProject, const t_AppForm* p_AppForm,
                                     const t_AppForm* p_AppForm2) {
    t_PriseCotesOD::FillWithAppProject(p_AppProject, p_AppForm, p_AppForm2);
    f_BoatNumber.clear();
    if (p_AppProject) {
        t_AppReponseList& answers = p_AppProject->f_AppReponseList;
        int32_t code = 0;
        const auto text = [&](const char* p_question) {
            return answers.FindReponseAsText("Boat", p_question, code, p_AppForm, p_AppForm2);
        };
        // Stores the answer when there is one; true when found.
        const auto number = [&](const char* p_question, float& pv_value) {
            answers.FillWithReponseAsFloat("Boat", p_question, code, p_AppForm, p_AppForm2, pv_value);
            return code == 0;
        };
        // The boat's answer, else the mainsail's in any form.
        const auto number_or_mainsail = [&](const char* p_question, const char* p_mainsail, float& pv_value) {
            if (number(p_question, pv_value))
                return true;
            answers.FillWithReponseAsFloat("Mainsail", p_mainsail, code, nullptr, nullptr, pv_value);
            return code == 0;
        };
        f_COMMENT = text("Boat_Comments");
        f_nomBateau = p_AppProject->f_boatName;
        f_type = p_AppProject->f_boatType;
        f_greement = text("Boat_RigType");
        number("Boat_I", f_I);
        number("Boat_J", f_J);
        number("Boat_P", f_P);
        number("Boat_E", f_E);
        number("Boat_I1", f_I1);
        number("Boat_J1", f_J1);
        number("Boat_I2", f_I2);
        number("Boat_J2", f_J2);
        number_or_mainsail("Boat_MastBendUnloaded", "Mainsail_MastBendUnloaded",
                           f_mast_CintreMaxUnloadedMast);
        number_or_mainsail("Boat_MastBendPosUnloaded", "Mainsail_MastBendPosUnloaded",
                           f_mast_CintreMaxPosUnloadedMast);
        const bool loaded =
            number_or_mainsail("Boat_MastBendLoaded", "Mainsail_MastBendLoaded", f_mast_CintreMaxLoadedMast);
        number_or_mainsail("Boat_MastBendPosLoaded", "Mainsail_MastBendPosLoaded",
                           f_mast_CintreMaxPosLoadedMast);
        f_mast_MastBend = loaded ? std::string(kMastBendMeasured) : std::string();
        number_or_mainsail("Boat_MaxLuffToTopMast", "Mainsail_MaxLuffToTopMast", f_MainMaxLuffToTopMast);
        number_or_mainsail("Boat_TackToBackstay", "Mainsail_TackToBackstay", f_TackToBackStay);
        number_or_mainsail("Boat_CraneLength", "Mainsail_CraneLength", f_CraneLength);
        number("Boat_WaterlineToDeckAtMastPos", f_WaterlineToDeckAtMastPos);
        number("Boat_WaterlineToDeckAtForestayPos", f_WaterlineToDeckAtForestayPos);
        number("Boat_WaterlineToDeckAtInnerstayPos", f_WaterlineToDeckAtInnerstayPos);
        number("Boat_WaterlineToDeckAtBowspritPos", f_WaterlineToDeckAtBowspritPos);
        number("Boat_WaterlineToDeckAtStern", f_WaterlineToDeckAtStern);
        number("Boat_BASRoof", f_BASRoof);
        const float hoist = reference_hoist(*this);
        if (std::fabs(hoist) <= 0.001f) {
            f_MastRakeDegre = 0;
        } else {
            // Only a distance that was answered as a number becomes the rake.
            float distance = std::numeric_limits<float>::quiet_NaN();
            number("Boat_MastRakeEvaluationDist", distance);
            if (!std::isnan(distance))
                f_MastRakeDegre = static_cast<float>(distance / hoist / std::numbers::pi * 180.0);
        }
        number("Boat_MastWidth", f_MastWidth);
        number("Boat_MastThickness", f_MastThickness);
        number("Boat_RoofToDeckAtMastPos", f_RoofToDeckAtMastPos);
        number("Boat_RoofFrontToMastFront", f_RoofFrontToMastFront);
        number("Boat_RoofBackToMastBack", f_RoofBackToMastBack);
        number("Boat_RoofMaxWidth", f_RoofMaxWidth);
        number("Boat_HullLengthOverAll", f_HullLengthOverAll);
        number("Boat_HullMaxBeam", f_HullMaxBeam);
        number("Boat_HullForestayToBow", f_HullForestayToBow);
        answers.FillWithReponseAsInt("Boat", "Boat_MastSpreaderNb", code, p_AppForm, p_AppForm2,
                                     f_mast_NbBdf);
        f_mast_TypeBdf = text("Boat_MastSpreaderType");
        number("Boat_ChainPlatesDistance", f_ChainPlatesDistance);
        number("Boat_ChainPlatesPosVsBackMast", f_ChainPlatesPosVsBackMast);
        number("Boat_ChainPlatesDistanceD1", f_ChainPlatesDistanceD1);
        number("Boat_ChainPlatesPosVsBackMastD1", f_ChainPlatesPosVsBackMastD1);
        f_bastaques = text_to_lower(text("Boat_Runner")) == "true" ? "1" : "0";
        f_guignol = text_to_lower(text("Boat_JumperStay")) == "true" ? "1" : "0";
        number("Boat_HullCataFrontBeamHeight", f_HullCataFrontBeamHeight);
        number("Boat_HullCataSeagullStrikerHeight", f_HullCataSeagullStrikerHeight);
    } else {
        for (std::string* t : {&f_COMMENT, &f_nomBateau, &f_type, &f_greement, &f_mast_MastBend,
                               &f_mast_TypeBdf, &f_bastaques, &f_guignol})
            t->clear();
        for (float* v : {&f_I,
                         &f_J,
                         &f_P,
                         &f_E,
                         &f_I1,
                         &f_J1,
                         &f_I2,
                         &f_J2,
                         &f_mast_CintreMaxUnloadedMast,
                         &f_mast_CintreMaxPosUnloadedMast,
                         &f_mast_CintreMaxLoadedMast,
                         &f_mast_CintreMaxPosLoadedMast,
                         &f_MainMaxLuffToTopMast,
                         &f_TackToBackStay,
                         &f_CraneLength,
                         &f_WaterlineToDeckAtMastPos,
                         &f_WaterlineToDeckAtForestayPos,
                         &f_WaterlineToDeckAtInnerstayPos,
                         &f_WaterlineToDeckAtBowspritPos,
                         &f_WaterlineToDeckAtStern,
                         &f_BASRoof,
                         &f_MastRakeDegre,
                         &f_MastWidth,
                         &f_MastThickness,
                         &f_RoofToDeckAtMastPos,
                         &f_HullLengthOverAll,
                         &f_HullMaxBeam,
                         &f_ChainPlatesDistance,
                         &f_ChainPlatesPosVsBackMast})
            *v = 0;
        f_mast_NbBdf = 0;
        f_RoofFrontToMastFront = kBoatValueNotGiven;
        f_RoofBackToMastBack = kBoatValueNotGiven;
        f_RoofMaxWidth = kBoatValueNotGiven;
        f_HullForestayToBow = -100;
    }
    f_ISBOATMEASUREMENT = 1;
    f_ModeIJPE = -1;
    for (std::string* t :
         {&f_customerName, &f_customerAddress1, &f_customerAddress2, &f_customerAddress3, &f_customerCity,
          &f_customerZipCode, &f_customerState, &f_customerCountry, &f_customerEmail, &f_customerPhone,
          &f_AgentName, &f_OrderRef, &f_OrderState, &f_OrderComment, &f_mast_MastStiffness,
          &f_mast_MastMounting, &f_mast_MastStep, &f_etai_Description, &f_jauge})
        t->clear();
    f_LP = 0;
    f_LP1 = 0;
    f_etai_CintreMax = 0;
    f_etai_CintreMaxPos = 0;
    for (int32_t pair = 1; pair <= 6; ++pair) {
        *SpreaderHeight(pair) = 0;
        *SpreaderLength(pair) = 0;
    }
    f_HullType = 0;
}

// ---- estimates --------------------------------------------------------------------------------------

void t_BoatGenOD::InitValuesFromIJPE() {
    size_t start = 0;
    while (start < f_greement.size() && !is_number_char(f_greement[start]))
        ++start;
    size_t end = start;
    while (end < f_greement.size() && is_number_char(f_greement[end]))
        ++end;
    float fraction = 1;
    if (end > start) {
        fraction = evaluate_expression(std::string_view(f_greement).substr(start, end - start));
        if (fraction < 0.1f)
            fraction = 1;
    }
    f_BASRoof = std::max(0.0f, f_I / fraction - f_P);
    if (f_mast_NbBdf > 0) {
        f_ChainPlatesDistance = 0.19f * f_P;
        f_ChainPlatesPosVsBackMast = 0.02f * f_P;
    } else {
        f_ChainPlatesDistance = 0;
        f_ChainPlatesPosVsBackMast = 0;
    }
    f_mast_TypeBdf = "Swept";
    f_bastaques = "0";
    f_guignol = "0";
    f_MastRakeDegre = 1;
    f_MastWidth = 0.015f * f_P;
    f_MastThickness = f_MastWidth * 2 / 3;
    EvaluateSpreaderHeightAndLength(true);
    f_mast_CintreMaxUnloadedMast = 0;
    f_mast_CintreMaxPosUnloadedMast = 0;
    f_mast_CintreMaxLoadedMast = 0;
    f_mast_CintreMaxPosLoadedMast = 0;
    f_mast_MastStiffness.clear();
    f_mast_MastMounting.clear();
    f_mast_MastBend.clear();
    f_mast_MastStep.clear();
    f_etai_CintreMax = 0;
    f_etai_CintreMaxPos = 0;
    f_MainMaxLuffToTopMast = 0;
    f_TackToBackStay = 0;
    f_CraneLength = 0;
    f_HullLengthOverAll = 0;
    f_HullMaxBeam = 0;
    f_HullForestayToBow = -100;
    f_HullCataFrontBeamHeight = 0;
    f_HullCataSeagullStrikerHeight = 0;
}

void t_BoatGenOD::EvaluateSpreaderHeightAndLength(bool p_forced) {
    const int32_t n = f_mast_NbBdf;
    if (n < 0 || n > 6)
        return;
    for (int32_t k = 1; k <= 6; ++k) {
        float& height = *SpreaderHeight(k);
        float& length = *SpreaderLength(k);
        if (k > n) {
            height = 0;
            length = 0;
            continue;
        }
        if (p_forced || height < 0.1f)
            height = f_I * static_cast<float>(k) / static_cast<float>(n + 1);
        if (p_forced || length < 0.1f)
            length = f_ChainPlatesDistance / 2 * kSpreaderFactors[n - 1][k - 1] * 0.95f;
    }
}

bool t_BoatGenOD::isIdentique(const t_BoatGenOD& p_PCBoat) const {
    for (const BoatField& field : boat_fields()) {
        if (std::find(std::begin(kNotIdentityKeys), std::end(kNotIdentityKeys), field.key) !=
            std::end(kNotIdentityKeys))
            continue;
        const bool same =
            std::visit([&](auto member) { return this->*member == p_PCBoat.*member; }, field.member);
        if (!same)
            return false;
    }
    return true;
}

float t_BoatGenOD::EvaluatedMastBend() const {
    if (f_mast_MastBend == kMastBendMeasured) {
        const float hoist = reference_hoist(*this);
        const float length = hoist + f_BASRoof + f_MainMaxLuffToTopMast;
        if (length > 0.1f && hoist > 0.1f)
            return (f_mast_CintreMaxUnloadedMast + f_mast_CintreMaxLoadedMast) / 2 / length;
        return 0;
    }
    if (f_mast_MastBend == "Straight")
        return 0.002f;
    if (f_mast_MastBend == "Medium")
        return 0.007f;
    if (f_mast_MastBend == "Bent")
        return 0.014f;
    return 0;
}

float t_BoatGenOD::EvaluatedMastBendPos() const {
    if (f_mast_MastBend == kMastBendMeasured) {
        if (f_mast_CintreMaxPosUnloadedMast > 0.1f && f_mast_CintreMaxPosLoadedMast > 0.1f)
            return (f_mast_CintreMaxPosUnloadedMast + f_mast_CintreMaxPosLoadedMast) / 2;
        return 0.5f;
    }
    if (f_mast_MastBend == "Straight" || f_mast_MastBend == "Medium" || f_mast_MastBend == "Bent")
        return 0.55f;
    return 0;
}

// ---- the boat library's list ------------------------------------------------------------------------

void t_ListePriseCoteBoatGenOD::Ajouter(t_BoatGenOD* p_PriseCoteBoatGenOD) {
    f_sheets.push_back(p_PriseCoteBoatGenOD);
}

t_BoatGenOD* t_ListePriseCoteBoatGenOD::get_PriseCoteBoatGenOD(int32_t p_indice) const {
    return p_indice >= 0 && p_indice < GetCount() ? f_sheets[static_cast<size_t>(p_indice)] : nullptr;
}

void t_ListePriseCoteBoatGenOD::Supprimer(int32_t p_indice) {
    if (p_indice < 0 || p_indice >= GetCount())
        return;
    delete f_sheets[static_cast<size_t>(p_indice)];
    f_sheets.erase(f_sheets.begin() + p_indice);
}

void t_ListePriseCoteBoatGenOD::Trier() {
    std::stable_sort(f_sheets.begin(), f_sheets.end(), [](const t_BoatGenOD* a, const t_BoatGenOD* b) {
        return compare_text_ignore_case(a->f_type + " " + a->f_nomBateau, b->f_type + " " + b->f_nomBateau) <
               0;
    });
}

void t_ListePriseCoteBoatGenOD::vider() {
    while (!f_sheets.empty()) {
        delete f_sheets.front();
        f_sheets.erase(f_sheets.begin());
    }
}

void t_ListePriseCoteBoatGenOD::viderSansDetruire() {
    f_sheets.clear();
}

} // namespace tv
