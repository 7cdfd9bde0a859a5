/*
 * Holds one boat's rig, hull and customer data, and the list that the boat library keeps of such
 * sheets. A single static table ties each stored name to a member; XML loading, XML saving and the
 * identity check all walk it, so a field added there takes part in all three. Values reach a sheet
 * from XML, from the answers of a mobile project, or as estimates worked out from I, P, the rig
 * text and the spreader count. Spreader sizes depend on the chain-plate distance, so that distance
 * has to be set before they are estimated. The list mixes sheets it owns with sheets it only
 * borrows, and its clearing methods differ in what becomes of the owned ones.
 */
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

// The bend text that FillWithAppProject writes and that switches EvaluatedMastBend and
// EvaluatedMastBendPos to the measured figures. It is also stored under MASTBEND, so with another
// spelling here, sheets already saved would no longer match and their bend would come out as 0.
constexpr std::string_view kMastBendMeasured = "Measured";

// Accepts separators and operators as well as digits, so that a rig fraction such as "7/8" stays
// in one piece for evaluate_expression. A space is not accepted and ends the run.
bool is_number_char(char p_c) {
    return (p_c >= '0' && p_c <= '9') || std::string_view(".,/\\:-+").find(p_c) != std::string_view::npos;
}

// The mainsail's hoist: its maximum luff when a mainsail sheet is referred to and gives one.
float reference_hoist(const t_BoatGenOD& p_sheet) {
    // A luff of 0.001 or less counts as not filled in and gives way to P, just as a missing
    // mainsail sheet does. With P at 14.5, a luff of 14.2 gives 14.2 and a luff of 0 gives 14.5.
    if (p_sheet.f_PriseCoteGvRef && p_sheet.f_PriseCoteGvRef->MaximumLuff() > 0.001f)
        return p_sheet.f_PriseCoteGvRef->MaximumLuff();
    return p_sheet.f_P;
}

} // namespace

// The fields in the order the XML form is written; the spreadsheet variables in theirs.
const SheetTable<t_BoatGenOD>& t_BoatGenOD::Table() {
    using B = t_BoatGenOD;
    using enum SheetValueKind;
    // Built once, on the first call, and shared by all boat sheets afterwards. The stored keys are
    // a file format: renaming one cuts the link to saved files, and a key that also stands in
    // kNotIdentityKeys must be changed there too, or the field starts to count in isIdentique. The
    // variables have their own names, so the same member can appear under two spellings, such as
    // NOMBATEAU and BoatName.
    static const SheetTable<B> table = {
        .stored =
            {
                {"ISBOATMEASUREMENT", Integer, &B::f_ISBOATMEASUREMENT},
                {"COMMENT", Text, &B::f_COMMENT},
                {"NOMBATEAU", Text, &B::f_nomBateau},
                {"BOATNUMBER", Text, &B::f_BoatNumber},
                {"TYPEBATEAU", Text, &B::f_type},
                {"GREEMENT", Text, &B::f_greement},
                {"MASTCINTREMAXUNLOADEDMAST", SmallLength, &B::f_mast_CintreMaxUnloadedMast},
                {"MASTCINTREMAXPOSUNLOADEDMAST", Ratio, &B::f_mast_CintreMaxPosUnloadedMast},
                {"MASTCINTREMAXLOADEDMAST", SmallLength, &B::f_mast_CintreMaxLoadedMast},
                {"MASTCINTREMAXPOSLOADEDMAST", Ratio, &B::f_mast_CintreMaxPosLoadedMast},
                {"MASTSTIFFNESS", Text, &B::f_mast_MastStiffness},
                {"MASTMOUNTING", Text, &B::f_mast_MastMounting},
                {"MASTBEND", Text, &B::f_mast_MastBend},
                {"MASTSTEP", Text, &B::f_mast_MastStep},
                {"MASTNBBDF", Integer, &B::f_mast_NbBdf},
                {"MASTTYPEBDF", Text, &B::f_mast_TypeBdf},
                {"CHAINPLATESDISTANCE", LargeLength, &B::f_ChainPlatesDistance},
                {"CHAINPLATESPOSVSBACKMAST", LargeLength, &B::f_ChainPlatesPosVsBackMast},
                {"CHAINPLATESDISTANCED1", LargeLength, &B::f_ChainPlatesDistanceD1},
                {"CHAINPLATESPOSVSBACKMASTD1", LargeLength, &B::f_ChainPlatesPosVsBackMastD1},
                {"BASTAQUES", Text, &B::f_bastaques},
                {"GUIGNOL", Text, &B::f_guignol},
                {"ETAICINTREMAX", LargeLength, &B::f_etai_CintreMax},
                {"ETAICINTREMAXPOS", LargeLength, &B::f_etai_CintreMaxPos},
                {"ETAIDESCRIPTION", Text, &B::f_etai_Description},
                {"JAUGE", Text, &B::f_jauge},
                {"I", LargeLength, &B::f_I},
                {"J", LargeLength, &B::f_J},
                {"P", LargeLength, &B::f_P},
                {"E", LargeLength, &B::f_E},
                {"LP", LargeLength, &B::f_LP},
                {"I1", LargeLength, &B::f_I1},
                {"J1", LargeLength, &B::f_J1},
                {"LP1", LargeLength, &B::f_LP1},
                {"I2", LargeLength, &B::f_I2},
                {"J2", LargeLength, &B::f_J2},
                {"BASROOF", LargeLength, &B::f_BASRoof},
                {"MASTRAKE", Angle, &B::f_MastRakeDegre},
                {"MASTWIDTH", SmallLength, &B::f_MastWidth},
                {"MastThickness", SmallLength, &B::f_MastThickness},
                {"Spreader1height", LargeLength, &B::f_Spreader1height},
                {"Spreader2height", LargeLength, &B::f_Spreader2height},
                {"Spreader3height", LargeLength, &B::f_Spreader3height},
                {"Spreader4height", LargeLength, &B::f_Spreader4height},
                {"Spreader5height", LargeLength, &B::f_Spreader5height},
                {"Spreader6height", LargeLength, &B::f_Spreader6height},
                {"Spreader1Length", LargeLength, &B::f_Spreader1Length},
                {"Spreader2Length", LargeLength, &B::f_Spreader2Length},
                {"Spreader3Length", LargeLength, &B::f_Spreader3Length},
                {"Spreader4Length", LargeLength, &B::f_Spreader4Length},
                {"Spreader5Length", LargeLength, &B::f_Spreader5Length},
                {"Spreader6Length", LargeLength, &B::f_Spreader6Length},
                {"WaterlineToDeckAtMastPos", LargeLength, &B::f_WaterlineToDeckAtMastPos},
                {"WaterlineToDeckAtForestayPos", LargeLength, &B::f_WaterlineToDeckAtForestayPos},
                {"WaterlineToDeckAtInnerstayPos", LargeLength, &B::f_WaterlineToDeckAtInnerstayPos},
                {"WaterlineToDeckAtBowspritPos", LargeLength, &B::f_WaterlineToDeckAtBowspritPos},
                {"WaterlineToDeckAtStern", LargeLength, &B::f_WaterlineToDeckAtStern},
                {"RoofToDeckAtMastPos", LargeLength, &B::f_RoofToDeckAtMastPos},
                {"RoofFrontToMastFront", LargeLength, &B::f_RoofFrontToMastFront},
                {"RoofBackToMastBack", LargeLength, &B::f_RoofBackToMastBack},
                {"RoofMaxWidth", LargeLength, &B::f_RoofMaxWidth},
                {"HullType", Integer, &B::f_HullType},
                {"HullLengthOverAll", LargeLength, &B::f_HullLengthOverAll},
                {"HullMaxBeam", LargeLength, &B::f_HullMaxBeam},
                {"HullForestayToBow", LargeLength, &B::f_HullForestayToBow},
                {"ModeIJPE", Integer, &B::f_ModeIJPE},
                {"CustomerName", Text, &B::f_customerName},
                {"CustomerAddress1", Text, &B::f_customerAddress1},
                {"CustomerAddress2", Text, &B::f_customerAddress2},
                {"CustomerAddress3", Text, &B::f_customerAddress3},
                {"CustomerCity", Text, &B::f_customerCity},
                {"CustomerZipCode", Text, &B::f_customerZipCode},
                {"CustomerState", Text, &B::f_customerState},
                {"CustomerCountry", Text, &B::f_customerCountry},
                {"CustomerEmail", Text, &B::f_customerEmail},
                {"CustomerPhone", Text, &B::f_customerPhone},
                {"AgentName", Text, &B::f_AgentName},
                {"OrderRef", Text, &B::f_OrderRef},
                {"OrderState", Text, &B::f_OrderState},
                {"OrderComment", Text, &B::f_OrderComment},
                {"RequiredDeliveryDate", Date, &B::f_RequiredDeliveryDate},
                {"PMarkToTopMast", LargeLength, &B::f_MainMaxLuffToTopMast},
                {"TackToBackStay", LargeLength, &B::f_TackToBackStay},
                {"CraneLength", LargeLength, &B::f_CraneLength},
                {"BSContactMesPtPosOnMast", LargeLength, &B::f_BSContactMesPtPosOnMast},
                {"HullCataFrontBeamHeight", LargeLength, &B::f_HullCataFrontBeamHeight},
                {"HullCataSeagullStrikerHeight", LargeLength, &B::f_HullCataSeagullStrikerHeight},
            },
        .runTime = {},
        .variables =
            {
                {"CustomerName", &B::f_customerName},
                {"CustomerAddress1", &B::f_customerAddress1},
                {"CustomerAddress2", &B::f_customerAddress2},
                {"CustomerAddress3", &B::f_customerAddress3},
                {"CustomerCity", &B::f_customerCity},
                {"CustomerZipCode", &B::f_customerZipCode},
                {"CustomerState", &B::f_customerState},
                {"CustomerCountry", &B::f_customerCountry},
                {"CustomerEmail", &B::f_customerEmail},
                {"CustomerPhone", &B::f_customerPhone},
                {"AgentName", &B::f_AgentName},
                {"OrderRef", &B::f_OrderRef},
                {"OrderState", &B::f_OrderState},
                {"OrderComment", &B::f_OrderComment},
                {"RequiredDeliveryDate", &B::f_RequiredDeliveryDate},
                {"BoatName", &B::f_nomBateau},
                {"BoatType", &B::f_type},
                {"RigType", &B::f_greement},
                {"MeasurementRules", &B::f_jauge},
                {"MastBendUnloadedMaxValue", &B::f_mast_CintreMaxUnloadedMast},
                {"MastBendUnloadedMaxPosition", &B::f_mast_CintreMaxPosUnloadedMast},
                {"MastBendLoadedMaxValue", &B::f_mast_CintreMaxLoadedMast},
                {"MastBendLoadedMaxPosition", &B::f_mast_CintreMaxPosLoadedMast},
                {"MastStiffness", &B::f_mast_MastStiffness},
                {"MastMounting", &B::f_mast_MastMounting},
                {"MastBend", &B::f_mast_MastBend},
                {"SpreadersNumber", &B::f_mast_NbBdf},
                {"SpreadersType", &B::f_mast_TypeBdf},
                {"ChainPlatesDistance", &B::f_ChainPlatesDistance},
                {"ChainPlatesPosVsBackMast", &B::f_ChainPlatesPosVsBackMast},
                {"ChainPlatesDistanceD1", &B::f_ChainPlatesDistanceD1},
                {"ChainPlatesPosVsBackMastD1", &B::f_ChainPlatesPosVsBackMastD1},
                {"Runner", &B::f_bastaques},
                {"JumperStay", &B::f_guignol},
                {"BoatMeasurement_I", &B::f_I},
                {"BoatMeasurement_J", &B::f_J},
                {"BoatMeasurement_P", &B::f_P},
                {"BoatMeasurement_E", &B::f_E},
                {"BoatMeasurement_I1", &B::f_I1},
                {"BoatMeasurement_J1", &B::f_J1},
                {"BoatMeasurement_I2", &B::f_I2},
                {"BoatMeasurement_J2", &B::f_J2},
                {"BoatMeasurement_BASROOF", &B::f_BASRoof},
                {"BoatMeasurement_MastRake", &B::f_MastRakeDegre},
                {"BoatMeasurement_MastSection", &B::f_MastWidth},
                {"BoatMeasurement_MastThickness", &B::f_MastThickness},
                {"Spreader1_Height", &B::f_Spreader1height},
                {"Spreader2_Height", &B::f_Spreader2height},
                {"Spreader3_Height", &B::f_Spreader3height},
                {"Spreader4_Height", &B::f_Spreader4height},
                {"Spreader5_Height", &B::f_Spreader5height},
                {"Spreader6_Height", &B::f_Spreader6height},
                {"Spreader1_Length", &B::f_Spreader1Length},
                {"Spreader2_Length", &B::f_Spreader2Length},
                {"Spreader3_Length", &B::f_Spreader3Length},
                {"Spreader4_Length", &B::f_Spreader4Length},
                {"Spreader5_Length", &B::f_Spreader5Length},
                {"Spreader6_Length", &B::f_Spreader6Length},
                {"WaterlineToDeckAtMastPos", &B::f_WaterlineToDeckAtMastPos},
                {"WaterlineToDeckAtForestayPos", &B::f_WaterlineToDeckAtForestayPos},
                {"WaterlineToDeckAtInnerstayPos", &B::f_WaterlineToDeckAtInnerstayPos},
                {"WaterlineToDeckAtBowspritPos", &B::f_WaterlineToDeckAtBowspritPos},
                {"WaterlineToDeckAtStern", &B::f_WaterlineToDeckAtStern},
                {"RoofToDeckAtMastPos", &B::f_RoofToDeckAtMastPos},
                {"RoofFrontToMastFront", &B::f_RoofFrontToMastFront},
                {"RoofBackToMastBack", &B::f_RoofBackToMastBack},
                {"RoofMaxWidth", &B::f_RoofMaxWidth},
                {"HullType", &B::f_HullType},
                {"HullLengthOverAll", &B::f_HullLengthOverAll},
                {"HullMaxBeam", &B::f_HullMaxBeam},
                {"HullForestayToBow", &B::f_HullForestayToBow},
                {"HullCataFrontBeamHeight", &B::f_HullCataFrontBeamHeight},
                {"HullCataSeagullStrikerHeight", &B::f_HullCataSeagullStrikerHeight},
                {"Comment", &B::f_COMMENT},
                {"ModeIJPE", &B::f_ModeIJPE},
                {"PMarkToTopMast", &B::f_MainMaxLuffToTopMast},
                {"TackToBackStay", &B::f_TackToBackStay},
                {"CraneLength", &B::f_CraneLength},
                {"BackStayContactMeasurementPtPosOnMast", &B::f_BSContactMesPtPosOnMast},
                // The boat number goes as it is, not through the single-byte code page.
                {"BoatNumber", &B::f_BoatNumber, nullptr, nullptr, true},
            },
    };
    return table;
}

// A new sheet asks for delivery today until loading or an assignment replaces the date. Two blank
// sheets made on different days still count as identical, since isIdentique skips
// RequiredDeliveryDate.
t_BoatGenOD::t_BoatGenOD() {
    f_typeVoile = "Boat";
    f_RequiredDeliveryDate = sheet_today();
}

// Pairs count from 1. The result points at the member itself, so writing through it changes the
// sheet, and it stays usable only as long as the sheet lives. Any number outside 1 to 6 gives
// null, which callers must rule out before they dereference.
float* t_BoatGenOD::SpreaderHeight(int32_t p_pair) {
    float* heights[] = {&f_Spreader1height, &f_Spreader2height, &f_Spreader3height,
                        &f_Spreader4height, &f_Spreader5height, &f_Spreader6height};
    return p_pair >= 1 && p_pair <= 6 ? heights[p_pair - 1] : nullptr;
}

// Follows the same rules as SpreaderHeight: pairs 1 to 6, a writable pointer into the sheet, null
// for the rest.
float* t_BoatGenOD::SpreaderLength(int32_t p_pair) {
    float* lengths[] = {&f_Spreader1Length, &f_Spreader2Length, &f_Spreader3Length,
                        &f_Spreader4Length, &f_Spreader5Length, &f_Spreader6Length};
    return p_pair >= 1 && p_pair <= 6 ? lengths[p_pair - 1] : nullptr;
}

// ---- XML form -------------------------------------------------------------------------------------

void t_BoatGenOD::LoadFromNodeXML(const pugi::xml_node& p_Node) {
    // Kept aside until the loop ends, because turning the angle into a chain-plate position needs
    // the spreader count, the first spreader's length and the mast width, and those may come later
    // in the node.
    float sweepAngle = 0;
    // Nothing is reset beforehand, so a field that the node does not mention keeps the value the
    // sheet already had. Load into a fresh sheet when leftovers would matter.
    for (const pugi::xml_node& info : p_Node.children()) {
        const std::string name = info.attribute("name").value();
        const std::string data = info.attribute("data").value();
        // BAS is a second name for the value saved as BASROOF. If a node carries both, the later
        // one wins; saving writes only BASROOF.
        if (name == "BAS") {
            f_BASRoof = static_cast<float>(text_to_float(data, 0));
            continue;
        }
        // The angle has no member of its own, so it is not saved again; only the chain-plate
        // values derived from it are.
        if (name == "MASTBDFANGLE") {
            sweepAngle = static_cast<float>(text_to_float(data, 0));
            continue;
        }
        // Names no field has are left alone: the boat sheet keeps no order-form values.
        read_sheet_field(*this, Table().stored, name, data);
    }
    // Older files give the spreader sweep angle instead of the chain-plate position.
    if (f_ChainPlatesDistance < 0.001f && sweepAngle > 0 && f_mast_NbBdf > 0 && f_Spreader1Length > 0) {
        // A stored distance of 0.001 or more takes precedence and the angle is then ignored.
        // Otherwise both chain-plate values are replaced together, even a position that the file
        // did give. For a first spreader of 1.0, a sweep of 20 degrees and a mast width of 0.2,
        // the distance becomes 2 x 0.940 = 1.879 and the position 0.342 - 0.1 = 0.242.
        const double angle = sweepAngle * std::numbers::pi / 180.0;
        // The cosine gives the sideways reach of one spreader, doubled to span both sides of the
        // boat.
        f_ChainPlatesDistance = static_cast<float>(2.0 * f_Spreader1Length * std::cos(angle));
        // The sine gives the reach towards the stern from the middle of the mast; half the mast
        // width comes off so that the position counts from the back of the mast.
        f_ChainPlatesPosVsBackMast =
            static_cast<float>(f_Spreader1Length * std::sin(angle) - f_MastWidth / 2.0);
    }
}

void t_BoatGenOD::SaveToNodeXML(pugi::xml_node& p_Node) const {
    // Emptying the node first keeps a second save into it from leaving two entries for each name.
    // Attributes of the node itself stay as they are.
    while (p_Node.first_child())
        p_Node.remove_child(p_Node.first_child());
    write_sheet_fields(*this, Table().stored, p_Node);
}

// ---- overrides ------------------------------------------------------------------------------------

void t_BoatGenOD::SaveInfoComplementaires(TStringList& p_dest) const {
    // Replaces whatever the list held. The line is added even when the comment is empty, so the
    // caller gets exactly one entry.
    p_dest.Clear();
    p_dest.Add("Commentaire : " + f_COMMENT);
}

void t_BoatGenOD::TransfererFrom(const t_PriseCotesOD& p_source) {
    // The base class handles a source of any kind; the part below applies only when the source is
    // another boat sheet. The cast yields null for other kinds, and copying a sheet onto itself
    // stops there as well.
    SheetKind::TransfererFrom(p_source);
    const auto* source = dynamic_cast<const t_BoatGenOD*>(&p_source);
    if (!source || source == this)
        return;
    // These three members have no entry in Table(), so they are neither saved to XML nor compared
    // by isIdentique, and have to be carried over by name here.
    f_MorvelModelFilename = source->f_MorvelModelFilename;
    f_PriseCoteGvRef = source->f_PriseCoteGvRef;
    f_PriseCoteGeRef = source->f_PriseCoteGeRef;
}

// ---- spreadsheet variables ------------------------------------------------------------------------

// ---- mobile measurement projects ------------------------------------------------------------------

void t_BoatGenOD::FillWithAppProject(t_AppProject* p_AppProject, const t_AppForm* p_AppForm,
                                     const t_AppForm* p_AppForm2) {
    t_PriseCotesOD::FillWithAppProject(p_AppProject, p_AppForm, p_AppForm2);
    // No question supplies the boat number, so it is emptied with or without a project rather than
    // left over from an earlier boat.
    f_BoatNumber.clear();
    if (p_AppProject) {
        t_AppReponseList& answers = p_AppProject->f_AppReponseList;
        // Every lookup below reports into this one variable, with 0 meaning found. It must be
        // tested right after the call it belongs to, since the next lookup overwrites it.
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
            // Returning here keeps a mainsail answer from overwriting the boat's own. When neither
            // question is answered the result is false and the caller's value stands.
            if (number(p_question, pv_value))
                return true;
            answers.FillWithReponseAsFloat("Mainsail", p_mainsail, code, nullptr, nullptr, pv_value);
            return code == 0;
        };
        f_COMMENT = text("Boat_Comments");
        // The name and type come from the project's own data, not from an answer in a form.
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
        // Only the loaded bend decides, whether the boat's or the mainsail's answer gave it. With
        // an unloaded bend alone the text stays empty, and EvaluatedMastBend then returns 0
        // despite the stored figure.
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
        // Has to come after Boat_P is read, because the hoist falls back to P when no mainsail
        // sheet gives a luff. Read earlier, it would use the previous boat's P.
        const float hoist = reference_hoist(*this);
        // A hoist this close to zero cannot serve as a divisor, so the rake becomes 0 and the
        // distance question is not even looked up.
        if (std::fabs(hoist) <= 0.001f) {
            f_MastRakeDegre = 0;
        } else {
            // Only a distance that was answered as a number becomes the rake.
            float distance = std::numeric_limits<float>::quiet_NaN();
            number("Boat_MastRakeEvaluationDist", distance);
            // An unanswered question leaves the NaN in place and the rake as it was, while an
            // answered 0 does set the rake to 0. Distance over hoist is taken directly as an angle
            // in radians, which is close enough for small rakes: 0.5 over a hoist of 15 gives
            // 0.0333, or about 1.91 degrees.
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
        // Yes/no values are kept as the texts "1" and "0". Only "true", in any letter case,
        // becomes "1"; any other text, an empty one included, becomes "0".
        f_bastaques = text_to_lower(text("Boat_Runner")) == "true" ? "1" : "0";
        f_guignol = text_to_lower(text("Boat_JumperStay")) == "true" ? "1" : "0";
        number("Boat_HullCataFrontBeamHeight", f_HullCataFrontBeamHeight);
        number("Boat_HullCataSeagullStrikerHeight", f_HullCataSeagullStrikerHeight);
    } else {
        // Without a project the runner and jumper texts end up empty, not "0" as they do when a
        // project leaves the questions unanswered.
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
        // Zero could be a real distance for these, so a separate marker tells "not given" apart
        // from a measured 0.
        f_RoofFrontToMastFront = kBoatValueNotGiven;
        f_RoofBackToMastBack = kBoatValueNotGiven;
        f_RoofMaxWidth = kBoatValueNotGiven;
        f_HullForestayToBow = -100;
    }
    // From here on the steps apply with or without a project. The measurement flag is left out of
    // isIdentique, but f_ModeIJPE is compared, so this reset can make the sheet differ from a
    // stored one.
    f_ISBOATMEASUREMENT = 1;
    f_ModeIJPE = -1;
    // The project answers fill none of these texts. Clearing them keeps one customer's address or
    // order from staying on a sheet that is filled again for another boat.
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
    // Spreader sizes are not taken from the answers, so they go to zero even when a spreader count
    // was read. EvaluateSpreaderHeightAndLength treats zero as missing and can fill them in later.
    // The pointers need no null check because the loop stays within 1 to 6.
    for (int32_t pair = 1; pair <= 6; ++pair) {
        *SpreaderHeight(pair) = 0;
        *SpreaderLength(pair) = 0;
    }
    f_HullType = 0;
}

// ---- estimates --------------------------------------------------------------------------------------

void t_BoatGenOD::InitValuesFromIJPE() {
    // Finds the first run of number characters in the rig text: "Sloop 7/8" yields "7/8". A text
    // without any leaves start and end equal, and the fraction stays at 1.
    size_t start = 0;
    while (start < f_greement.size() && !is_number_char(f_greement[start]))
        ++start;
    size_t end = start;
    while (end < f_greement.size() && is_number_char(f_greement[end]))
        ++end;
    float fraction = 1;
    if (end > start) {
        fraction = evaluate_expression(std::string_view(f_greement).substr(start, end - start));
        // Anything under 0.1 is no usable rig fraction and would blow up the division below, so it
        // is treated like a missing one.
        if (fraction < 0.1f)
            fraction = 1;
    }
    f_BASRoof = std::max(0.0f, f_I / fraction - f_P);
    // The spreader count is an input here, not an estimate. With spreaders and P at 10, the
    // distance is 1.9 and the position 0.2; without them both are 0.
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
    // The mast section follows from P alone: a P of 10 gives a width of 0.15 and a thickness of
    // 0.10.
    f_MastWidth = 0.015f * f_P;
    f_MastThickness = f_MastWidth * 2 / 3;
    // Must come after the chain-plate distance is set, since the spreader lengths are computed
    // from it. Passing true replaces sizes that were already entered.
    EvaluateSpreaderHeightAndLength(true);
    // Bend has no estimate. With the bend text emptied below as well, EvaluatedMastBend and
    // EvaluatedMastBendPos both return 0.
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
    // A count outside 0 to 6 leaves every size untouched and also keeps the row index into
    // kSpreaderFactors within the table. A count of 0 passes, but then each pair takes the
    // clearing branch and row -1 is never read.
    if (n < 0 || n > 6)
        return;
    for (int32_t k = 1; k <= 6; ++k) {
        float& height = *SpreaderHeight(k);
        float& length = *SpreaderLength(k);
        // Pairs beyond the count are cleared even when p_forced is false, so lowering the count
        // drops the sizes entered for the upper pairs.
        if (k > n) {
            height = 0;
            length = 0;
            continue;
        }
        if (p_forced || height < 0.1f)
            height = f_I * static_cast<float>(k) / static_cast<float>(n + 1);
        // Half the chain-plate distance is scaled by the pair's factor and then by 0.95. For a
        // distance of 2 and two pairs, the lengths are 1.01 x 0.95 = 0.9595 and 0.7 x 0.95 =
        // 0.665.
        if (p_forced || length < 0.1f)
            length = f_ChainPlatesDistance / 2 * kSpreaderFactors[n - 1][k - 1] * 0.95f;
    }
}

bool t_BoatGenOD::isIdentique(const t_BoatGenOD& p_PCBoat) const {
    for (const SheetField<t_BoatGenOD>& field : Table().stored) {
        // Keys are matched by their exact spelling, letter case included, so an entry in the
        // exclusion list that differs from the table's key has no effect.
        if (std::find(std::begin(kNotIdentityKeys), std::end(kNotIdentityKeys), field.key) !=
            std::end(kNotIdentityKeys))
            continue;
        // The table holds pointers to members of different types, and the visit compares the same
        // member on both sheets with its own ==. Lengths are therefore compared exactly, without a
        // tolerance: 12.5 and 12.5001 make two different boats.
        const bool same =
            std::visit([&](auto member) { return this->*member == p_PCBoat.*member; }, field.member);
        if (!same)
            return false;
    }
    return true;
}

float t_BoatGenOD::EvaluatedMastBend() const {
    // The result is bend as a share of mast length, taken from the mean of the two measured bends.
    // With a hoist of 14, 1.5 below it and 0.5 above, the length is 16; bends of 0.10 and 0.14
    // average 0.12 and give 0.0075. When the hoist or the length is 0.1 or less the result is 0,
    // which avoids dividing by almost nothing.
    if (f_mast_MastBend == kMastBendMeasured) {
        const float hoist = reference_hoist(*this);
        const float length = hoist + f_BASRoof + f_MainMaxLuffToTopMast;
        if (length > 0.1f && hoist > 0.1f)
            return (f_mast_CintreMaxUnloadedMast + f_mast_CintreMaxLoadedMast) / 2 / length;
        return 0;
    }
    // The words stand for fixed shares and must match exactly, letter case included. An empty or
    // unknown text falls through to 0.
    if (f_mast_MastBend == "Straight")
        return 0.002f;
    if (f_mast_MastBend == "Medium")
        return 0.007f;
    if (f_mast_MastBend == "Bent")
        return 0.014f;
    return 0;
}

float t_BoatGenOD::EvaluatedMastBendPos() const {
    // Both positions must be above 0.1 to be averaged: 0.5 and 0.6 give 0.55. If either is
    // missing, the other is not used alone and the middle of the mast, 0.5, is returned.
    if (f_mast_MastBend == kMastBendMeasured) {
        if (f_mast_CintreMaxPosUnloadedMast > 0.1f && f_mast_CintreMaxPosLoadedMast > 0.1f)
            return (f_mast_CintreMaxPosUnloadedMast + f_mast_CintreMaxPosLoadedMast) / 2;
        return 0.5f;
    }
    // These are the same three words that EvaluatedMastBend knows. A word added there but not here
    // would give a bend placed at position 0.
    if (f_mast_MastBend == "Straight" || f_mast_MastBend == "Medium" || f_mast_MastBend == "Bent")
        return 0.55f;
    return 0;
}

// ---- the boat library's list ------------------------------------------------------------------------

void t_ListePriseCoteBoatGenOD::Ajouter(std::unique_ptr<t_BoatGenOD> p_PriseCoteBoatGenOD) {
    // The list takes over ownership. Trier reads through each entry without checking it, so a null
    // sheet must not be added, here or in AddBorrowed.
    f_sheets.emplace_back(std::move(p_PriseCoteBoatGenOD));
}

// The caller stays the owner and has to keep the sheet alive for as long as the list refers to it.
void t_ListePriseCoteBoatGenOD::AddBorrowed(t_BoatGenOD* p_PriseCoteBoatGenOD) {
    f_sheets.push_back(OwnedOrBorrowed<t_BoatGenOD>::Borrow(p_PriseCoteBoatGenOD));
}

// The list keeps its hold on the sheet, so the caller must not delete the result. An index outside
// the list gives null. Indices do not survive Trier or Supprimer, which can move other sheets into
// the same place.
t_BoatGenOD* t_ListePriseCoteBoatGenOD::get_PriseCoteBoatGenOD(int32_t p_indice) const {
    return p_indice >= 0 && p_indice < GetCount() ? f_sheets[static_cast<size_t>(p_indice)].Get() : nullptr;
}

// An index outside the list does nothing. Later entries move down by one, so a loop that removes
// several should run from the end.
void t_ListePriseCoteBoatGenOD::Supprimer(int32_t p_indice) {
    if (p_indice < 0 || p_indice >= GetCount())
        return;
    f_sheets.erase(f_sheets.begin() + p_indice);
}

// Type and name are compared as one joined text, ignoring case. "Sloop" with "Zoe" meets "Sloop
// 30" with "Ada" as "Sloop Zoe" against "Sloop 30 Ada", so sheets are not strictly grouped by
// type. Equal texts keep their present order because the sort is stable.
void t_ListePriseCoteBoatGenOD::Trier() {
    std::stable_sort(f_sheets.begin(), f_sheets.end(),
                     [](const OwnedOrBorrowed<t_BoatGenOD>& a, const OwnedOrBorrowed<t_BoatGenOD>& b) {
                         return compare_text_ignore_case(a->f_type + " " + a->f_nomBateau,
                                                         b->f_type + " " + b->f_nomBateau) < 0;
                     });
}

// Lets go of the sheets one by one from the front by putting an empty holder in each place, then
// drops the empty holders. Pointers obtained earlier to sheets that the list owned are no longer
// valid afterwards.
void t_ListePriseCoteBoatGenOD::vider() {
    for (OwnedOrBorrowed<t_BoatGenOD>& sheet : f_sheets)
        sheet = OwnedOrBorrowed<t_BoatGenOD>();
    f_sheets.clear();
}

// Empties the list but hands its owned sheets to the caller, in list order. Release gives null for
// a borrowed entry, which is left out because its owner still has it. Sheets in the result are
// destroyed with it unless the caller moves them elsewhere.
std::vector<std::unique_ptr<t_BoatGenOD>> t_ListePriseCoteBoatGenOD::viderSansDetruire() {
    std::vector<std::unique_ptr<t_BoatGenOD>> owned;
    for (OwnedOrBorrowed<t_BoatGenOD>& sheet : f_sheets)
        if (std::unique_ptr<t_BoatGenOD> released = sheet.Release())
            owned.push_back(std::move(released));
    f_sheets.clear();
    return owned;
}

} // namespace tv
