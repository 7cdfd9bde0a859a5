#include "measurement/genoa_sheet.h"

#include "boat/positioning/tri_ancrages.h"
#include "foundation/circles.h"
#include "foundation/scalar.h"
#include "foundation/units.h"
#include "measurement/app_answers.h"
#include "measurement/sail_order.h"
#include "measurement/sheet_fields.h"
#include "measurement/sheet_geometry.h"
#include "measurement/sheet_variables.h"
#include "platform/number_text.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string_view>
#include <utility>
#include <variant>

namespace tv {

namespace {

using GeText = std::string t_GeLmvOD::*;

// A barber, in-hauler, winch or car value below this was not given.
constexpr float kGenoaNotGiven = -998;

bool genoa_boat(const t_GeLmvOD& p_sheet) {
    return p_sheet.f_ISBOATMEASUREMENT == 1;
}

bool genoa_sail(const t_GeLmvOD& p_sheet) {
    return p_sheet.f_ISBOATMEASUREMENT == 0;
}

bool genoa_roach(const t_GeLmvOD& p_sheet) {
    return p_sheet.f_BS_LEECHROACHCAMBERPOS > 0.001f;
}

using sheet_geometry::Vec2;
using sheet_geometry::Vec3;

Vec3 genoa_vec(const t_vect3& p) {
    return {p[0], p[1], p[2]};
}

Vec3 genoa_in_plane(const Vec2& p, double z = 0) {
    return {p.x, p.y, z};
}

// P turned by the right-hand rule about the boat's y axis, then about its z axis (radians).
Vec3 genoa_rot_y(const Vec3& p, double a) {
    return {p.x * std::cos(a) + p.z * std::sin(a), p.y, -p.x * std::sin(a) + p.z * std::cos(a)};
}

Vec3 genoa_rot_z(const Vec3& p, double a) {
    return {p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a), p.z};
}

// The barber ring hung from the point of the track by the barber length, turned by V and S.
Vec3 genoa_ring(const Vec3& p_base, double L, double V, double S) {
    return p_base + genoa_rot_y(genoa_rot_z(Vec3{0, L, 0}, V), S);
}

std::string genoa_number(double p_value) {
    return float_to_text(p_value);
}

std::string genoa_number(float p_value) {
    return float_to_text(static_cast<double>(p_value));
}

// The rig lines' forms, with the anchors' size.
class GenoaLines {
public:
    GenoaLines(TStringList& p_lines, double p_size) : f_lines(p_lines), f_size(p_size) {}

    void Anchor(const std::string& p_name, const Vec3& p_position, const std::string& p_colour,
                bool p_visible = true) {
        sheet_geometry::add_anchor(f_lines, p_name, sheet_geometry::point3(p_position),
                                   format_number(3, true, 0, f_size, 0.0f, 0.0f, false, false), p_colour,
                                   p_visible);
    }

    struct Induced {
        std::string name;
        double distance;
    };

    void Cable(const std::string& p_name, const std::string& p_from, const std::string& p_to,
               const std::string& p_colour, const std::vector<Induced>& p_induced = {},
               const std::string& p_fourth = {}) {
        f_lines.Add("[CABLE");
        f_lines.Add("nom=" + p_name);
        f_lines.Add("couleur=(" + p_colour + ")");
        f_lines.Add("position=(0,0,0)");
        f_lines.Add("angles=(0,0,0)");
        if (!p_induced.empty()) {
            std::string line = "ancragesinduits=";
            for (const Induced& induced : p_induced)
                line += "(" + induced.name + "," +
                        format_number(6, true, 0, induced.distance, 0.0f, 0.0f, false, false) + ",0,0,0)";
            f_lines.Add(line);
        }
        f_lines.Add("tailleancragesinduits=" + genoa_number(f_size));
        f_lines.Add("description=(" + p_from + ", " + p_to + ", , " + p_fourth + ")");
        f_lines.Add("]");
    }

    // The clew track: a segment RF -> RR, or the arc through RF, RF mirrored and RR on the centreline.
    void Rail(bool p_curved, const Vec3& RF, const Vec3& RR, double p_traveller) {
        f_lines.Add("[RAIL");
        f_lines.Add("nom=GenoaClewTrack");
        f_lines.Add("couleur=(50,60,70)");
        f_lines.Add("position=(0,0,0)");
        f_lines.Add("angles=(0,0,0)");
        f_lines.Add("longueur=(0.005)");
        const t_vect3 av = sheet_geometry::point3(RF);
        const t_vect3 arr = sheet_geometry::point3(RR);
        const auto n = [](float p_value) { return genoa_number(p_value) + ", "; };
        std::string line;
        if (p_curved)
            line = "ancragesinduits=(,3,20, " + n(av[0]) + n(av[1]) + n(av[2]) + n(av[0]) + n(av[1]) +
                   n(-av[2]) + n(arr[0]) + n(arr[1]) + n(0.0f);
        else
            line = "ancragesinduits=(,1,10, " + n(av[0]) + n(av[1]) + n(av[2]) + n(arr[0]) + n(arr[1]) +
                   n(arr[2]) + "0,0,0,";
        f_lines.Add(line + genoa_number(static_cast<float>(p_traveller)) + " )");
        f_lines.Add("]");
    }

private:
    TStringList& f_lines;
    double f_size;
};

// The answers of a mobile measurement project that give the sheet's own values.
constexpr std::pair<const char*, float t_GeLmvOD::*> kGenoaAnswers[] = {
    {"Genoa_MaxHoistToTack", &t_GeLmvOD::f_B_TopToTackPtLuffMax},
    {"Genoa_MaxHoistToFrontTrack", &t_GeLmvOD::f_B_TOPROLLERFWD},
    {"Genoa_MaxHoistToAftTrack", &t_GeLmvOD::f_B_TOPROLLERAFT},
    {"Genoa_MaxHoistToChainplates", &t_GeLmvOD::f_B_TOPCHAINPLATES},
    {"Genoa_TackToFrontTrack", &t_GeLmvOD::f_B_TACKROLLERFWD},
    {"Genoa_TackToAftTrack", &t_GeLmvOD::f_B_TACKROLLERAFT},
    {"Genoa_TackToMastFwd", &t_GeLmvOD::f_B_TACKTOMASTFWD},
    {"Genoa_TackToChainplates", &t_GeLmvOD::f_B_TACKCHAINPLATES},
    {"Genoa_BoatAxisToFrontTrack", &t_GeLmvOD::f_B_CENTERLINEROLLERFWD},
    {"Genoa_BoatAxisToAftTrack", &t_GeLmvOD::f_B_CENTERLINEROLLERAFT},
    {"Genoa_TackSet", &t_GeLmvOD::f_B_TackPtToForestayDeckInter},
    {"Genoa_MaxHoistToForestayMastAttachment", &t_GeLmvOD::f_B_HOUNDTOPDISTANCE},
    {"Genoa_DistRollerToFrontTrack", &t_GeLmvOD::f_B_ClewDefDistanceRollerToRollerFwd},
    {"Genoa_DistRollerToClew", &t_GeLmvOD::f_B_ClewDefClewMargin},
};

} // namespace

// The clew search's working values are not copied.
const SheetTable<t_GeLmvOD>& t_GeLmvOD::Table() {
    using G = t_GeLmvOD;
    using B = SheetBoatValues;
    using enum SheetValueKind;
    const auto boat = &genoa_boat;
    const auto sail = &genoa_sail;
    const auto roach = &genoa_roach;
    const auto clewMode0 = [](const G& p_sheet) {
        return genoa_boat(p_sheet) && p_sheet.f_B_ClewDefMode == 0;
    };
    static const SheetTable<G>
        table =
            {
                .stored = sail_sheet_fields<G>({
                    {"B_DistanceMaxHoistToTackReference", LargeLength, &G::f_B_TopToTackPtLuffMax},
                    {"B_DistanceTackToForestayDeckInt", LargeLength, &G::f_B_TackPtToForestayDeckInter},
                    {"B_TACKMARGIN", LargeLength, &G::f_B_TACKMARGIN},
                    {"B_HEADMARGIN", LargeLength, &G::f_B_HEADMARGIN},
                    {"B_TOPROLLERAFT", LargeLength, &G::f_B_TOPROLLERAFT},
                    {"B_TOPROLLERFWD", LargeLength, &G::f_B_TOPROLLERFWD},
                    {"B_TOPCHAINPLATES", LargeLength, &G::f_B_TOPCHAINPLATES},
                    {"B_TOPMASTSTEPROOF", LargeLength, &G::f_B_TOPMASTSTEPROOF, -1},
                    {"B_TACKREFMODE", Integer, &G::f_B_TACKREFMODE},
                    {"B_TACKROLLERAFT", LargeLength, &G::f_B_TACKROLLERAFT},
                    {"B_TACKROLLERFWD", LargeLength, &G::f_B_TACKROLLERFWD},
                    {"B_TACKTOMASTFWD", LargeLength, &G::f_B_TACKTOMASTFWD},
                    {"B_TACKCHAINPLATES", LargeLength, &G::f_B_TACKCHAINPLATES},
                    {"B_CENTERLINEROLLERAFT", LargeLength, &G::f_B_CENTERLINEROLLERAFT},
                    {"B_CENTERLINEROLLERFWD", LargeLength, &G::f_B_CENTERLINEROLLERFWD},
                    {"B_HOUNDTOPDISTANCE", LargeLength, &G::f_B_HOUNDTOPDISTANCE},
                    {"B_SHEETINGANGLE", Angle, &G::f_B_SHEETINGANGLE},
                    {"B_BarberAndInHauler", Flag, &G::f_B_BarberAndInHauler},
                    {"B_ClewDefMode", Integer, &G::f_B_ClewDefMode},
                    {"B_ClewDefDistanceRollerToRollerFwd", LargeLength,
                     &G::f_B_ClewDefDistanceRollerToRollerFwd},
                    {"B_ClewDefClewMargin", LargeLength, &G::f_B_ClewDefClewMargin},
                    {"B_ClewDefFoot", LargeLength, &G::f_B_ClewDefFoot, -1},
                    {"B_ClewDefLP", LargeLength, &G::f_B_ClewDefLP},
                    {"B_ClewDefClewHeight", LargeLength, &G::f_B_ClewDefClewHeight},
                    {"B_ClewDefSheetDir", Ratio, &G::f_B_ClewDefSheetDir, 0.4},
                    {"B_ClewDefSheetDirLat", Number, &G::f_B_ClewDefSheetDirLatDeg, 15},
                    {"B_ClewAttachmentType", Integer, &G::f_B_ClewAttachmentType},
                    {"B_HEAD", LargeLength, &G::f_B_HEAD, 0.01},
                    // Lengths by the block method; the ring method keeps V and S as angles in radians.
                    {"B_BarberBlockPosL", LargeLength, &G::f_B_BarberBlockPosL, -999},
                    {"B_BarberBlockPosV", LargeLength, &G::f_B_BarberBlockPosV, -999},
                    {"B_BarberBlockPosS", LargeLength, &G::f_B_BarberBlockPosS, -999},
                    {"B_InhaulerAncPosL", LargeLength, &G::f_B_InhaulerAncPosL, -999},
                    {"B_InhaulerAncPosV", LargeLength, &G::f_B_InhaulerAncPosV, -999},
                    {"B_InhaulerAncPosS", LargeLength, &G::f_B_InhaulerAncPosS, -999},
                    {"B_WinchPosL", LargeLength, &G::f_B_WinchPosL, -999},
                    {"B_WinchPosV", LargeLength, &G::f_B_WinchPosV, -999},
                    {"B_WinchPosS", LargeLength, &G::f_B_WinchPosS, -999},
                    {"B_BarberBlockInHaulerAndWinchPosS_fromCenterline", Flag,
                     &G::f_B_BarberBlockInHaulerAndWinchPosS_fromCenterline},
                    {"B_BarberRingMeasurementMethod", Integer, &G::f_B_BarberRingMeasurementMethod},
                    {"B_BarberCarPos", LargeLength, &G::f_B_BarberCarPos, -999},
                    {"LUFF", LargeLength, &G::f_S_LUFF},
                    {"LEECH", LargeLength, &G::f_S_LEECH},
                    {"FOOT", LargeLength, &G::f_S_FOOT},
                    {"LPSAIL", LargeLength, &G::f_S_LPSAIL},
                    // Per cent of J.
                    {"OVERLAP", Number, &G::f_S_OVERLAP},
                    {"TACKSET", LargeLength, &G::f_S_TACKSET},
                    {"S_HEAD", LargeLength, &G::f_S_HEAD, 0.01},
                    {"S_FOOTANGLE", Number, &G::f_S_FOOTANGLE, 15},
                    {"S_LEECHROACHCAMBER", LargeLength, &G::f_BS_LEECHROACHCAMBER},
                    {"S_LEECHROACHCAMBERPOS", LargeLength, &G::f_BS_LEECHROACHCAMBERPOS},
                    {"M_LUFF", LargeLength, &G::f_M_LUFF},
                    {"M_LP", LargeLength, &G::f_M_LP},
                    {"M_HEAD_88", LargeLength, &G::f_M_HEAD_88},
                    {"M_78", LargeLength, &G::f_M_78},
                    {"M_34", LargeLength, &G::f_M_34},
                    {"M_12", LargeLength, &G::f_M_12},
                    {"M_14", LargeLength, &G::f_M_14},
                    {"SAILATTACHMENTS", Integer, &G::f_GenoaAttachments},
                    {"USEBOATMEASUREMENTSFORSAILATTACHMENTS", Flag,
                     &G::f_UseBoatMeasurementsForSailAttachmentsPosition},
                }),
                .runTime =
                    front_face_values<G>(
                        {
                            {&G::f_AncAmure},
                            {&G::f_AncDrisse},
                            {&G::f_AncRailAv},
                            {&G::f_AncRailArr},
                            {&G::f_I},
                            {&G::f_J},
                            {&G::f_WaterlineToDeckAtTackAttachment},
                            {&G::f_ChainPlatesDistance, &B::ChainPlatesDistance},
                            {&G::f_B_TACKREFMODE_letUserChoose},
                            {&G::f_B_ForestayDeckAttachmentHeight},
                            {&G::f_TetiereAngle},
                            {&G::f_TetiereTwist},
                        }),
                .variables =
                    sail_sheet_variables<G>(
                        {
                            {"BoatMeasurement_DistanceMaxHoistToTackPt", &G::f_B_TopToTackPtLuffMax, boat},
                            {"BoatMeasurement_DistanceTackPtToForestayDeckInt",
                             &G::f_B_TackPtToForestayDeckInter, boat},
                            {"BoatMeasurement_TackMargin", &G::f_B_TACKMARGIN, boat},
                            {"BoatMeasurement_HeadMargin", &G::f_B_HEADMARGIN, boat},
                            {"BoatMeasurement_DistanceTopFrontTrack", &G::f_B_TOPROLLERFWD, boat},
                            {"BoatMeasurement_DistanceTopAftTrack", &G::f_B_TOPROLLERAFT, boat},
                            {"BoatMeasurement_DistanceTopToChainplates", &G::f_B_TOPCHAINPLATES, boat},
                            {"BoatMeasurement_DistanceTopToMastStepRoof", &G::f_B_TOPMASTSTEPROOF, boat},
                            {"BoatMeasurement_TackRefMode", &G::f_B_TACKREFMODE, boat},
                            {"BoatMeasurement_DistanceTackFrontTrack", &G::f_B_TACKROLLERFWD, boat},
                            {"BoatMeasurement_DistanceTackAftTrack", &G::f_B_TACKROLLERAFT, boat},
                            {"BoatMeasurement_DistanceTackToMastFwd", &G::f_B_TACKTOMASTFWD, boat},
                            {"BoatMeasurement_DistanceTackToChainplates", &G::f_B_TACKCHAINPLATES, boat},
                            {"BoatMeasurement_DistanceBoatAxisFrontTrack", &G::f_B_CENTERLINEROLLERFWD, boat},
                            {"BoatMeasurement_DistanceBoatAxisAftTrack", &G::f_B_CENTERLINEROLLERAFT, boat},
                            {"BoatMeasurement_HoundTopDistance", &G::f_B_HOUNDTOPDISTANCE, boat},
                            {"BoatMeasurement_BarberAndInHauler", &G::f_B_BarberAndInHauler, boat},
                            {"BoatMeasurement_ClewDefinition_Mode", &G::f_B_ClewDefMode, boat},
                            {"BoatMeasurement_ClewDefinition_DistanceRollerToFrontTrack",
                             &G::f_B_ClewDefDistanceRollerToRollerFwd, clewMode0},
                            {"BoatMeasurement_ClewDefinition_ClewMargin", &G::f_B_ClewDefClewMargin,
                             clewMode0},
                            {"BoatMeasurement_ClewDefinition_Foot", &G::f_B_ClewDefFoot,
                             [](const G& p_sheet) {
                                 return genoa_boat(p_sheet) &&
                                        (p_sheet.f_B_ClewDefMode == 1 || p_sheet.f_B_ClewDefMode == 3);
                             }},
                            {"BoatMeasurement_ClewDefinition_LP", &G::f_B_ClewDefLP,
                             [](const G&
                                    p_sheet) { return genoa_boat(p_sheet) && p_sheet.f_B_ClewDefMode == 2; }},
                            {"BoatMeasurement_ClewDefinition_ClewHeight", &G::f_B_ClewDefClewHeight,
                             [](const G& p_sheet) {
                                 return genoa_boat(p_sheet) && p_sheet.f_B_ClewDefMode != 0;
                             }},
                            {"BoatMeasurement_ClewDefinition_SheetDir", &G::f_B_ClewDefSheetDir, boat},
                            {"BoatMeasurement_ClewDefinition_SheetDirLat", &G::f_B_ClewDefSheetDirLatDeg,
                             boat},
                            {"BoatMeasurement_ClewAttachmentType", &G::f_B_ClewAttachmentType, boat},
                            {"BoatMeasurement_Head", &G::f_B_HEAD, boat},
                            {"BoatMeasurement_BarberBlockPosL", &G::f_B_BarberBlockPosL, boat},
                            {"BoatMeasurement_BarberBlockPosV", &G::f_B_BarberBlockPosV, boat},
                            {"BoatMeasurement_BarberBlockPosS", &G::f_B_BarberBlockPosS, boat},
                            {"BoatMeasurement_InhaulerAncPosL", &G::f_B_InhaulerAncPosL, boat},
                            {"BoatMeasurement_InhaulerAncPosV", &G::f_B_InhaulerAncPosV, boat},
                            {"BoatMeasurement_InhaulerAncPosS", &G::f_B_InhaulerAncPosS, boat},
                            {"BoatMeasurement_WinchPosL", &G::f_B_WinchPosL, boat},
                            {"BoatMeasurement_WinchPosV", &G::f_B_WinchPosV, boat},
                            {"BoatMeasurement_WinchPosS", &G::f_B_WinchPosS, boat},
                            {"BoatMeasurement_BarberCarPos", &G::f_B_BarberCarPos, boat},
                            {"SailMeasurement_Luff", &G::f_S_LUFF, sail},
                            {"SailMeasurement_Leech", &G::f_S_LEECH, sail},
                            {"SailMeasurement_Foot", &G::f_S_FOOT,
                             [](const G& p_sheet) { return genoa_sail(p_sheet) && p_sheet.f_S_FOOT >= 0; }},
                            {"SailMeasurement_LP", &G::f_S_LPSAIL,
                             [](const G& p_sheet) { return genoa_sail(p_sheet) && p_sheet.f_S_LPSAIL >= 0; }},
                            // The overlap is kept in per cent of J and given as a ratio.
                            {"SailMeasurement_OVERLAP", &G::f_S_OVERLAP,
                             [](const G& p_sheet) { return genoa_sail(p_sheet) && p_sheet.f_S_OVERLAP >= 0; },
                             [](double p_percent) { return p_percent / 100; }},
                            {"SailMeasurement_TACKSET", &G::f_S_TACKSET, sail},
                            {"SailMeasurement_Head", &G::f_S_HEAD, sail},
                            {"SailMeasurement_FootAngle", &G::f_S_FOOTANGLE, sail},
                            {"Measurement_LeechRoachCamber", &G::f_BS_LEECHROACHCAMBER, roach},
                            {"Measurement_LeechRoachCamberPos", &G::f_BS_LEECHROACHCAMBERPOS, roach},
                            {"SailAttachments", &G::f_GenoaAttachments},
                            {"UseBoatMeasurementsForSailAttachmentsPosition",
                             &G::f_UseBoatMeasurementsForSailAttachmentsPosition},
                        }),
            };
    return table;
}

t_GeLmvOD::t_GeLmvOD() {
    f_typeVoile = "Genoa";
    raz();
}

void t_GeLmvOD::raz() {
    ResetSailSheet(0);
    for (float* v :
         {&f_B_TopToTackPtLuffMax, &f_B_TackPtToForestayDeckInter, &f_B_TACKMARGIN, &f_B_HEADMARGIN,
          &f_B_TOPROLLERFWD, &f_B_TOPROLLERAFT, &f_B_TOPCHAINPLATES, &f_B_TACKROLLERFWD, &f_B_TACKROLLERAFT,
          &f_B_TACKTOMASTFWD, &f_B_TACKCHAINPLATES, &f_B_CENTERLINEROLLERFWD, &f_B_CENTERLINEROLLERAFT,
          &f_B_HOUNDTOPDISTANCE, &f_B_SHEETINGANGLE, &f_B_ClewDefDistanceRollerToRollerFwd,
          &f_B_ClewDefClewMargin, &f_B_ClewDefLP, &f_B_ClewDefClewHeight})
        *v = 0;
    f_B_TOPMASTSTEPROOF = -1;
    f_B_TACKREFMODE = 0;
    f_B_TACKREFMODE_letUserChoose = true;
    f_B_BarberAndInHauler = false;
    f_B_ClewDefMode = 0;
    f_B_ClewDefFoot = -1;
    f_B_ClewDefSheetDir = 0.4f;
    f_B_ClewDefSheetDirLatDeg = 15;
    f_B_ClewAttachmentType = 0;
    f_B_HEAD = 0.01f;
    for (float* v : {&f_B_BarberBlockPosL, &f_B_BarberBlockPosV, &f_B_BarberBlockPosS, &f_B_InhaulerAncPosL,
                     &f_B_InhaulerAncPosV, &f_B_InhaulerAncPosS, &f_B_WinchPosL, &f_B_WinchPosV,
                     &f_B_WinchPosS, &f_B_BarberCarPos})
        *v = -999;
    f_B_BarberBlockInHaulerAndWinchPosS_fromCenterline = false;
    f_B_BarberRingMeasurementMethod = 0;
    for (float* v :
         {&f_S_LUFF, &f_S_LEECH, &f_S_FOOT, &f_S_LPSAIL, &f_S_OVERLAP, &f_S_TACKSET, &f_BS_LEECHROACHCAMBER,
          &f_BS_LEECHROACHCAMBERPOS, &f_M_LUFF, &f_M_LP, &f_M_HEAD_88, &f_M_78, &f_M_34, &f_M_12, &f_M_14})
        *v = 0;
    f_S_FOOTANGLE = 15;
    f_S_HEAD = 0.01f;
    f_GenoaAttachments = 0;
    f_UseBoatMeasurementsForSailAttachmentsPosition = false;
}

// ---- overrides ------------------------------------------------------------------------------------

void t_GeLmvOD::InitWithListeSailSpec(const ISailSpecList* p_ListeSailSpec, bool p_newPC) {
    t_PriseCotesOD::InitWithListeSailSpec(p_ListeSailSpec, p_newPC);
    const auto* liste = dynamic_cast<const t_ListeSailSpec*>(p_ListeSailSpec);
    if (!p_newPC || !liste)
        return;
    const TackRefModeSetting reference = DecodeTackRefModeSetting(liste->f_GenoaTackRefMode);
    if (reference.mode >= 0) {
        f_B_TACKREFMODE = reference.mode;
        f_B_TACKREFMODE_letUserChoose = reference.userMayChoose;
    }
    if (liste->f_GenoaAttachmentsSource >= 0)
        f_UseBoatMeasurementsForSailAttachmentsPosition = liste->f_GenoaAttachmentsSource == 0;
    f_B_BarberBlockInHaulerAndWinchPosS_fromCenterline = liste->f_GenoaBarberPosMode == 0;
    f_B_BarberRingMeasurementMethod = liste->f_GenoaBarberRingMethod;
}

void t_GeLmvOD::KeepBoatValues(const SheetBoatValues& p_boat) {
    SheetKind::KeepBoatValues(p_boat);
    // An attachment out of range sets the sail on the forestay.
    const SheetBoatValues::Stay stay = p_boat.StayOf(f_GenoaAttachments);
    f_I = stay.I;
    f_J = stay.J;
    f_WaterlineToDeckAtTackAttachment = stay.WaterlineToDeck;
}

void t_GeLmvOD::SetAnglesTetiere(float p_angleDeg, float p_twistDeg) {
    f_TetiereAngle = p_angleDeg;
    f_TetiereTwist = p_twistDeg;
}

int32_t t_GeLmvOD::GetTargetType() const {
    return f_B_ClewDefMode == 2 || f_B_ClewDefMode == 3 ? f_B_ClewDefMode : 0;
}

float t_GeLmvOD::GetTargetParameterValue() const {
    if (f_B_ClewDefMode == 2)
        return f_B_ClewDefLP;
    if (f_B_ClewDefMode == 3)
        return f_B_ClewDefFoot;
    return 0;
}

t_sailEdgesMeasurements t_GeLmvOD::getSailEdgesMeasurements() const {
    t_sailEdgesMeasurements m = DefaultSailEdgesMeasurements;
    if (f_ISBOATMEASUREMENT == 0) {
        // The foot, else the LP, else the overlap (per cent of J).
        float foot = f_S_FOOT;
        int32_t footMode = 1;
        if (f_S_FOOT < 0) {
            foot = f_S_OVERLAP < 0 ? f_S_LPSAIL : f_S_OVERLAP * f_J / 100;
            footMode = f_S_OVERLAP < 0 ? 2 : 1;
        }
        m = measured_sail_edges(f_S_LUFF, f_S_LEECH, foot, footMode, 0, f_S_HEAD, 18);
    }
    set_leech_roach(m, f_BS_LEECHROACHCAMBER, f_BS_LEECHROACHCAMBERPOS);
    return m;
}

bool t_GeLmvOD::IsValid(std::string& p_errors) const {
    std::string errors;
    if (f_ISBOATMEASUREMENT == 1) {
        if (f_B_TopToTackPtLuffMax < 0.1f)
            AddErrorMessage(errors, "Max hoist to tack");
        if (f_B_HEAD < 0.0005f)
            AddErrorMessage(errors, "Head");
        if (f_B_ClewDefMode == 1 && f_B_ClewDefFoot < 0.01f)
            AddErrorMessage(errors, "Tack ref to clew");
        if (f_B_ClewDefMode == 2 && f_B_ClewDefLP < 0.01f)
            AddErrorMessage(errors, "LP");
        if (f_B_ClewDefMode == 3 && f_B_ClewDefFoot < 0.01f)
            AddErrorMessage(errors, "Foot");
    } else {
        if (f_S_LUFF < 0.1f)
            AddErrorMessage(errors, "Luff");
        if (f_S_LEECH < 0.1f)
            AddErrorMessage(errors, "Leech");
        if (f_S_FOOT < 0.1f && f_S_LPSAIL < 0.1f && f_S_OVERLAP < 0.1f)
            AddErrorMessage(errors, "Foot/LP/Overlap");
        check_head_and_roach(errors, *this);
    }
    return ConcludeValidity(errors, p_errors);
}

void t_GeLmvOD::SaveInfoComplementaires(TStringList& p_dest) const {
    add_summary_head(p_dest, f_COMMENT, f_ModeIJPE, f_identificateur);
    if (f_ISBOATMEASUREMENT != 1)
        add_summary_values(p_dest, "Sails measurements - ",
                           {{"Luff", f_S_LUFF},
                            {"Leech", f_S_LEECH},
                            {"Foot", f_S_FOOT},
                            {"Lp", f_S_LPSAIL},
                            {"Overlap", f_S_OVERLAP},
                            {"Head", f_S_HEAD}});
    if (f_ISMEASUREDSAIL == 1)
        add_summary_values(p_dest, "Measurement rules - ",
                           {{"Luff", f_M_LUFF},
                            {"Head", f_M_HEAD_88},
                            {"Width 7/8", f_M_78},
                            {"Width 3/4", f_M_34},
                            {"Width 1/2", f_M_12},
                            {"Width 1/4", f_M_14}});
}

// ---- mobile measurement projects ------------------------------------------------------------------

void t_GeLmvOD::FillWithAppProject(t_AppProject* p_AppProject, const t_AppForm* p_AppForm,
                                   const t_AppForm* p_AppForm2) {
    t_PriseCotesOD::FillWithAppProject(p_AppProject, p_AppForm, p_AppForm2);
    if (!p_AppProject)
        return;
    SetMeasuredOnBoat();
    AppFormAnswers genoa(*p_AppProject, "Genoa", p_AppForm, p_AppForm2);
    f_COMMENT = genoa.Text("Genoa_Comments");
    for (const auto& [question, field] : kGenoaAnswers)
        genoa.Number(question, this->*field);
    f_B_BarberAndInHauler = false;
    f_B_ClewDefMode = 0;
    f_B_HEAD = 0.03f;
    for (float* v : {&f_B_ClewDefFoot, &f_B_ClewDefLP, &f_B_ClewDefClewHeight, &f_B_SHEETINGANGLE,
                     &f_B_ForestayDeckAttachmentHeight, &f_B_TACKMARGIN, &f_B_HEADMARGIN})
        *v = 0;
    f_B_ClewDefSheetDir = 0.4f;
    f_B_ClewDefSheetDirLatDeg = 15;
    for (float* v : {&f_B_BarberBlockPosL, &f_B_BarberBlockPosV, &f_B_BarberBlockPosS, &f_B_InhaulerAncPosL,
                     &f_B_InhaulerAncPosV, &f_B_InhaulerAncPosS, &f_B_WinchPosL, &f_B_WinchPosV,
                     &f_B_WinchPosS, &f_B_BarberCarPos})
        *v = -999;
    f_B_BarberBlockInHaulerAndWinchPosS_fromCenterline = false;
    f_B_BarberRingMeasurementMethod = 0;
    f_B_TOPMASTSTEPROOF = -1;
    f_GenoaAttachments = 0;
    for (float* v : {&f_S_LUFF, &f_S_LEECH, &f_S_FOOT, &f_S_LPSAIL, &f_S_OVERLAP, &f_S_TACKSET,
                     &f_S_FOOTANGLE, &f_S_HEAD, &f_BS_LEECHROACHCAMBER, &f_BS_LEECHROACHCAMBERPOS, &f_M_LUFF,
                     &f_M_LP, &f_M_HEAD_88, &f_M_78, &f_M_34, &f_M_12, &f_M_14})
        *v = 0;
}

// ---- rig lines ------------------------------------------------------------------------------------

t_vect3 t_GeLmvOD::Clew(float p_x, float& pv_margeEcoute) const {
    const Vec3 RF = genoa_vec(f_AncRailAv);
    const Vec3 RR = genoa_vec(f_AncRailArr);
    const bool fixe = f_B_ClewAttachmentType == 3;
    const Vec3 rail = sheet_geometry::unit(RR - RF);
    const Vec3 surRail = fixe ? RF : RF + rail * static_cast<double>(p_x);
    Vec3 ancrage = surRail;
    const double V = f_B_BarberBlockPosV_PourDicho;
    const double S = f_B_BarberBlockPosS_PourDicho;
    const double L = f_B_BarberLength_PourDicho;
    const bool anneau = f_B_BarberRingMeasurementMethod != 0;
    if (f_B_BarberAndInHauler) {
        if (anneau && !fixe) {
            ancrage = genoa_ring(surRail, L, V, S);
        } else {
            ancrage = RR + Vec3{static_cast<double>(p_x), V, S};
            if (f_B_BarberBlockInHaulerAndWinchPosS_fromCenterline)
                ancrage.z = S;
        }
    }
    t_ptri_ancrages params;
    params.f_marge_Amure = f_B_TACKMARGIN;
    params.f_marge_Drisse = f_B_HEADMARGIN;
    params.f_marge_Ecoute = 0.1f;
    params.f_dirEcoute = f_B_ClewDefSheetDir;
    params.f_twistEcoute = static_cast<float>(f_B_ClewDefSheetDirLatDeg * std::numbers::pi / 180.0);
    params.f_longueur_corne = 0.01f;
    const t_vect3 ec = sheet_geometry::point3(ancrage);
    const t_coinsGuindant coins =
        ComputeLuffCornersFromAttachments(f_AncAmure, f_AncDrisse, ec, params, f_AncAmure);
    const auto clewFor = [&](float p_marge) {
        return ComputeClewFromAttachment(ec, coins.amure, coins.drisse, params.f_twistEcoute, p_marge,
                                         params.f_dirEcoute, coins.guindant);
    };
    // The margin that puts the clew at the clew height above the track, from the direction the
    // first clew shows.
    const Vec3 direction = sheet_geometry::unit(genoa_vec(clewFor(params.f_marge_Ecoute)) - ancrage);
    const Vec3 voie = sheet_geometry::norm(RR - RF) > 1e-6 ? rail : Vec3{1, 0, 0};
    const double sinus = sheet_geometry::norm(sheet_geometry::cross(direction, voie));
    double hauteur = f_B_ClewDefClewHeight;
    if (f_B_BarberAndInHauler) {
        // The ring's height above the track line.
        const Vec3 w = ancrage - RF;
        hauteur -= sheet_geometry::norm(w - voie * sheet_geometry::dot(w, voie));
    }
    const double marge = sinus > 1e-6 ? hauteur / sinus : hauteur;
    pv_margeEcoute = static_cast<float>(marge);
    return clewFor(pv_margeEcoute);
}

void t_GeLmvOD::SaveToDES(const std::string& p_ident, TStringList& p_stringList) const {
    using namespace sheet_geometry;
    const bool bateau = f_ISBOATMEASUREMENT == 1;
    const double rake = f_MastRakeDegre * std::numbers::pi / 180.0;
    const Vec2 mastDir{-std::sin(rake), std::cos(rake)};
    const double deckMast = f_WaterlineToDeckAtMastPos;
    const double deckTack = f_WaterlineToDeckAtTackAttachment;
    const bool avecFace = f_poly3dFaceAvantMat && f_poly3dFaceAvantMat->GetCount() >= 2;
    // FE: the front face extended at its start by a quarter of its chord.
    t_polygone_3d faceEtendue;
    if (avecFace) {
        const t_vect3 debut = f_poly3dFaceAvantMat->get_element(0);
        const t_vect3 fin = f_poly3dFaceAvantMat->get_element(f_poly3dFaceAvantMat->GetCount() - 1);
        const Vec2 d0{debut[0], debut[1]};
        const Vec2 corde = Vec2{fin[0], fin[1]} - d0;
        const Vec2 avant = d0 - unit(corde) * (norm(corde) / 4);
        faceEtendue.ajouter(t_vect3{static_cast<float>(avant.x), static_cast<float>(avant.y), 0.0f});
        for (int32_t i = 0; i < f_poly3dFaceAvantMat->GetCount(); ++i)
            faceEtendue.ajouter(f_poly3dFaceAvantMat->get_element(i));
    }
    const t_polygone_3d* FF = avecFace ? f_poly3dFaceAvantMat.get() : nullptr;
    const t_polygone_3d* FE = avecFace ? &faceEtendue : nullptr;
    const double L0 = bateau ? f_B_TopToTackPtLuffMax : f_S_LUFF;
    const double taille = std::max(0.01, static_cast<double>(Round(L0 * 0.2)) / 100);
    GenoaLines lignes(p_stringList, taille);
    const auto f = [](float p_value) { return genoa_number(p_value); };

    if (!bateau) {
        if (f_I <= 0.001f || f_J <= 0.001f)
            return;
        const Vec2 F{f_J, deckTack};
        Vec2 hound = Vec2{0, deckMast} + mastDir * f_I;
        face_crossing(FF, {0, deckMast}, f_I, hound);
        const double footAngle = f_S_FOOTANGLE * std::numbers::pi / 180.0;
        const Vec3 clewRef{0, deckMast, f_J * std::tan(footAngle)};
        add_frame_start(p_stringList, "REF_" + p_ident);
        lignes.Anchor("GenoaTackAnc", genoa_in_plane(F), "255,0,0");
        lignes.Anchor("MAST_Hound", genoa_in_plane(hound), "255,0,0");
        lignes.Cable("GenoaForestay", "GenoaTackAnc", "MAST_Hound", "255,0,255");
        lignes.Anchor("GenoaClewAnc", clewRef, "255,0,0", false);
        add_positioning(p_stringList, p_ident,
                        "description=(GenoaTackAnc, MAST_Hound, GenoaClewAnc," + f(f_S_HEAD) + "," +
                            f(f_TetiereAngle) + "," + f(f_TetiereTwist) + "," + f(f_S_TACKSET) + "," +
                            genoa_number(0.0) + "," + genoa_number(0.0) + "," + genoa_number(0.0) + "," +
                            genoa_number(15.0) + ", , , )");
        return;
    }

    const bool mode1 = f_B_TACKREFMODE == 1;
    const double m = f_ChainPlatesDistance;
    const double Lh = f_B_TopToTackPtLuffMax;
    const double Ts = f_B_TackPtToForestayDeckInter;
    const double Hd = f_B_HOUNDTOPDISTANCE;
    const double R = deckMast + f_RoofHeight;
    const double r0 = deckTack - R;
    const double a = sqrt_clamped(f_B_TOPCHAINPLATES * f_B_TOPCHAINPLATES - m * m / 4);
    const double b = sqrt_clamped(f_B_TACKCHAINPLATES * f_B_TACKCHAINPLATES - m * m / 4);
    const bool chainPlates = m > 0.001 && f_B_TOPCHAINPLATES > 0.001f && f_B_TACKCHAINPLATES > 0.001f &&
                             !f_UseBoatMeasurementsForSailAttachmentsPosition;
    Vec2 F;
    Vec2 hound;
    Vec2 o;
    std::optional<Vec3> chainPlatePoint;
    if (chainPlates) {
        // 1. In the centre plane, the chain plates' midpoint at the origin, heights from the deck at
        // the mast.
        const double N = Lh + Ts;
        double c = b;
        if (!mode1) {
            float h = 0;
            float x = 0;
            float rest = 0;
            triangle_apex_from_sides(static_cast<float>(Lh), static_cast<float>(b), static_cast<float>(a), h,
                                     x, rest);
            c = std::hypot(static_cast<double>(h), x + Ts);
        }
        const double d = deckTack - deckMast;
        F = {sqrt_clamped(c * c - d * d), d};
        Vec2 T;
        Vec2 droite;
        if (!circles_meet(Vec2{0, 0}, F, a, N, T, droite))
            // Circles that do not meet: the top towards the point straight above the chain plates.
            T = F + unit(Vec2{0, a} - F) * N;
        o = unit(T - F);
        hound = F + o * (N + Hd);
        Vec3 plate{0, 0, m / 2};
        // Raised by the deck height at the mast, then moved so that the mast front lies at x = 0.
        F.y += deckMast;
        hound.y += deckMast;
        plate.y += deckMast;
        const double g = f_B_TACKTOMASTFWD < 0.000001f ? static_cast<double>(f_J) : f_B_TACKTOMASTFWD;
        double e = g;
        if (!mode1) {
            const Vec2 A = F + o * Ts;
            const double p = sqrt_clamped(g * g - (A.y - R) * (A.y - R));
            e = norm(F - Vec2{A.x - p, R});
        }
        const double x0 = F.x - sqrt_clamped(e * e - r0 * r0);
        F.x -= x0;
        hound.x -= x0;
        plate.x -= x0;
        chainPlatePoint = plate;
    } else {
        // 2. From I and J: the forestay's direction from the triangle top - base start - front track end.
        float h = 0;
        float x = 0;
        float rest = 0;
        triangle_apex_from_sides(f_B_TACKROLLERFWD, static_cast<float>(mode1 ? Lh + Ts : Lh),
                                 f_B_TOPROLLERFWD, h, x, rest);
        o = unit(Vec2{-static_cast<double>(x), h});
        F = {f_J, deckTack};
        hound = F + o * (Ts + Lh + Hd);
        if (f_J > 0.001f) {
            const bool avecI = f_I > 0.001f;
            const Vec2 centre = avecI ? Vec2{0, deckMast} : F;
            const double rayon = avecI ? static_cast<double>(f_I) : Ts + Lh + Hd;
            t_vect2 x1{};
            t_vect2 x2{};
            if (vect2_line_circle_intersection(point(centre), t_vect2{0, static_cast<float>(R)},
                                               point(mastDir), static_cast<float>(rayon), x1, x2))
                hound = x1[1] > x2[1] || (x1[1] == x2[1] &&
                                          dot(genoa_in_plane(vec(x1) - vec(x2)), genoa_in_plane(mastDir)) > 0)
                            ? vec(x1)
                            : vec(x2);
            face_crossing(FF, centre, rayon, hound);
            o = unit(hound - F);
        }
    }

    // 3. Tack, reference, head and the margin points along the forestay.
    const Vec2 A = F + o * Ts;
    const Vec2 B = mode1 ? F : A;
    const Vec2 D = F + o * (Ts + Lh);
    const Vec2 q2 = ccw(o);
    const Vec2 Am = A + o * f_B_TACKMARGIN;
    const Vec2 Dm = D - o * f_B_HEADMARGIN;
    f_AncAmure = point3(genoa_in_plane(A));
    f_AncDrisse = point3(genoa_in_plane(D));
    const double baseB = mode1 ? Lh + Ts : Lh;
    // The apex of the triangle on the base from B along the forestay, sides s1 from B and s2.
    const auto apex = [&](double s1, double s2, double z) {
        float h = 0;
        float x = 0;
        float rest = 0;
        triangle_apex_from_sides(static_cast<float>(baseB), static_cast<float>(s1), static_cast<float>(s2), h,
                                 x, rest);
        return genoa_in_plane(B + q2 * h + o * x, z);
    };

    // 4. and 5. The check points.
    const bool avecTackToMast = f_B_TACKTOMASTFWD > 0.001f;
    const double g = f_B_TACKTOMASTFWD;
    std::optional<Vec3> tackRefCheck;
    if (!chainPlates) {
        if (avecTackToMast) {
            if (mode1) {
                tackRefCheck = Vec3{sqrt_clamped(g * g - r0 * r0), deckTack, 0};
            } else {
                const double dA = A.y - F.y;
                tackRefCheck = Vec3{sqrt_clamped(g * g - (r0 + dA) * (r0 + dA)), deckTack + dA, 0};
            }
        }
        if (f_B_TOPCHAINPLATES > 0.001f && f_B_TACKCHAINPLATES > 0.001f)
            chainPlatePoint = apex(b, a, m / 2);
    }
    std::optional<Vec3> mastStepCheck;
    if (f_B_TOPMASTSTEPROOF >= 0) {
        if (avecTackToMast) {
            mastStepCheck = apex(g, f_B_TOPMASTSTEPROOF, 0);
        } else {
            t_vect2 x1{};
            t_vect2 x2{};
            Vec2 point2{};
            bool trouve = false;
            if (vect2_line_circle_intersection(point(D), t_vect2{0, static_cast<float>(R)},
                                               point(hound - Vec2{0, R}), f_B_TOPMASTSTEPROOF, x1, x2)) {
                point2 = x1[1] < x2[1] ? vec(x1) : vec(x2);
                trouve = true;
            }
            trouve = face_crossing(FE, D, f_B_TOPMASTSTEPROOF, point2) || trouve;
            if (trouve)
                mastStepCheck = genoa_in_plane(point2);
        }
    }

    // 6. The track ends.
    const int32_t type = f_B_ClewAttachmentType;
    const double w1 = f_B_CENTERLINEROLLERFWD;
    const double w2 = f_B_CENTERLINEROLLERAFT;
    const Vec3 RF = apex(sqrt_clamped(f_B_TACKROLLERFWD * f_B_TACKROLLERFWD - w1 * w1),
                         sqrt_clamped(f_B_TOPROLLERFWD * f_B_TOPROLLERFWD - w1 * w1), w1);
    const Vec3 RR = type == 3 ? RF
                              : apex(sqrt_clamped(f_B_TACKROLLERAFT * f_B_TACKROLLERAFT - w2 * w2),
                                     sqrt_clamped(f_B_TOPROLLERAFT * f_B_TOPROLLERAFT - w2 * w2), w2);
    f_AncRailAv = point3(RF);
    f_AncRailArr = point3(RR);
    const Vec3 F3 = genoa_in_plane(F);

    // 7. Barber block and winch.
    const bool barber = f_B_BarberAndInHauler;
    const bool anneau = f_B_BarberRingMeasurementMethod != 0;
    const bool fromCL = f_B_BarberBlockInHaulerAndWinchPosS_fromCenterline;
    const auto given = [](float p_value) { return p_value >= kGenoaNotGiven; };
    double L = f_B_BarberBlockPosL;
    if (!given(f_B_BarberBlockPosL))
        L = anneau ? f_B_TACKROLLERFWD / 10.0 : type == 0 ? norm(RF - RR) / 2 : -norm(RR - F3) / 20;
    double V = f_B_BarberBlockPosV;
    if (!given(f_B_BarberBlockPosV))
        V = anneau ? std::numbers::pi / 4 : norm(RR - F3) / 20;
    double S = f_B_BarberBlockPosS;
    if (!given(f_B_BarberBlockPosS)) {
        if (anneau)
            S = 0;
        else if (type == 1)
            S = fromCL ? (RF.z + RR.z) / 2 : (RF.z - RR.z) / 2;
        else if (type == 2)
            S = fromCL ? RF.z / 2 : (RF.z - RR.z) * 3 / 4;
        else
            S = fromCL ? RR.z * 19 / 20 : -RR.z / 20;
    }
    double winchS = anneau ? 0.0 : S;
    if (type >= 0 && type <= 2)
        winchS = std::max(w1, w2);
    else if (type == 3)
        winchS = w1;
    Vec3 winch = RR + Vec3{given(f_B_WinchPosL) ? static_cast<double>(f_B_WinchPosL) : -norm(RR - F3) / 3,
                           given(f_B_WinchPosV) ? static_cast<double>(f_B_WinchPosV) : 0.0,
                           given(f_B_WinchPosS) ? static_cast<double>(f_B_WinchPosS) : winchS};
    if (fromCL)
        winch.z = given(f_B_WinchPosS) ? static_cast<double>(f_B_WinchPosS) : winchS;

    // 8. The clew solved for its target.
    const int32_t mode = f_B_ClewDefMode;
    const bool resolu = mode >= 1 && mode <= 3;
    const double offset = f_B_ClewDefDistanceRollerToRollerFwd;
    double W = 0;
    Vec3 clew{};
    float margeEcoute = f_B_ClewDefClewMargin;
    if (resolu) {
        const Vec3 P1 = genoa_in_plane(mode == 3 ? A : B);
        const Vec3 n1 = genoa_in_plane(o);
        f_dichoP1 = point3(P1);
        f_dichoNorm1 = point3(n1);
        f_B_BarberBlockPosV_PourDicho = static_cast<float>(V);
        f_B_BarberBlockPosS_PourDicho = static_cast<float>(S);
        f_B_BarberLength_PourDicho = static_cast<float>(L);
        const auto mesure = [&](float p_x) {
            float marge = 0;
            const Vec3 K = genoa_vec(Clew(p_x, marge));
            if (mode == 2) {
                const Vec3 w = K - P1;
                return static_cast<float>(norm(w - n1 * dot(w, n1)));
            }
            return static_cast<float>(norm(K - P1));
        };
        const float cible = mode == 2 ? f_B_ClewDefLP : f_B_ClewDefFoot;
        int32_t failed = 0;
        int32_t iterations = 0;
        // A search that finds no interval or does not converge keeps its last point: the adjuster,
        // which measures the sail, reports it.
        W = find_parameter_for_value(false, true, 200, mesure, cible, 0.0001f, 0.0f, 0.5f, failed,
                                     iterations);
        clew = genoa_vec(Clew(static_cast<float>(W), margeEcoute));
    }

    // 9. The barber ring.
    const Vec3 rail = unit(RR - RF);
    const auto trackPoint = [&](double p_x) { return type == 3 ? RF : RF + rail * p_x; };
    Vec3 Y{};
    if (barber) {
        if (anneau) {
            double car = given(f_B_BarberCarPos) ? static_cast<double>(f_B_BarberCarPos) : 0.0;
            if (resolu)
                car = W + offset;
            Y = genoa_ring(trackPoint(car), L, V, S);
        } else {
            Y = RR + Vec3{resolu ? W + offset : L, V, S};
            if (fromCL)
                Y.z = S;
        }
        if (!resolu) {
            const Vec2 Q = Am + o * (f_B_ClewDefSheetDir * norm(Am - Dm));
            clew = Y + unit(genoa_in_plane(Q) - Y) * static_cast<double>(f_B_ClewDefClewMargin);
        }
    }

    // 10. The traveller on the track.
    double X = resolu ? W + offset : offset;
    if (barber) {
        if (given(f_B_BarberCarPos)) {
            X = f_B_BarberCarPos;
        } else if (type != 0) {
            X = std::fabs(RR.z - RF.z) > 1e-12 ? (Y.z - RF.z) / (RR.z - RF.z) * norm(RR - RF) : 0.0;
        } else {
            const Vec2 versTreuil = unit(Vec2{winch.x - Y.x, winch.y - Y.y});
            const Vec2 versPoint = unit(Vec2{clew.x - Y.x, clew.y - Y.y});
            const Vec3 normale = genoa_in_plane(versTreuil + versPoint);
            const double denominateur = dot(rail, normale);
            X = 0;
            if (norm(RR - RF) >= 0.000001 && norm(versTreuil) >= 0.000001 && norm(versPoint) >= 0.000001 &&
                std::fabs(denominateur) > 1e-12)
                X = dot(Y - RF, normale) / denominateur;
        }
        if (resolu && anneau)
            X = W + offset;
    }

    // 11. The in-hauler anchor.
    Vec3 inhauler =
        RR + Vec3{given(f_B_InhaulerAncPosL) ? static_cast<double>(f_B_InhaulerAncPosL) : Y.x - RR.x,
                  given(f_B_InhaulerAncPosV) ? static_cast<double>(f_B_InhaulerAncPosV) : Y.y - RR.y, 0};
    const double inhaulerS = given(f_B_InhaulerAncPosS) ? static_cast<double>(f_B_InhaulerAncPosS)
                             : fromCL                   ? RR.z / 2
                                                        : -RR.z / 2;
    inhauler.z = fromCL ? inhaulerS : RR.z + inhaulerS;

    // 12. The lines.
    add_frame_start(p_stringList, "REF_" + p_ident);
    lignes.Anchor("ForestayAnc", F3, "255,0,0");
    if (chainPlatePoint)
        lignes.Anchor("MesuredChainPlatesForCheck", *chainPlatePoint, "220,40,220");
    lignes.Anchor("MAST_Hound", genoa_in_plane(hound), "255,0,0");
    lignes.Cable("Forestay", "ForestayAnc", "MAST_Hound", "255,0,255",
                 {{"GenoaHound-Estimated", Ts + Lh + Hd}, {"GenoaTopRef", Ts + Lh}});
    if (barber) {
        lignes.Anchor("GenoaBarberRing", Y, "146,0,255");
        lignes.Anchor("GenoaInhaulerAnc", inhauler, "50,50,50");
        lignes.Anchor("GenoaSheetWinch", winch, "50,50,50");
    }
    if (type == 3)
        lignes.Anchor("GenoaClewAnc", RF, "50,50,50");
    else
        lignes.Rail(type == 2, RF, RR, X);
    if (barber) {
        if (type == 3)
            lignes.Cable("GenoaBarber", "GenoaBarberRing", "GenoaClewAnc", "50,50,50");
        else
            lignes.Cable("GenoaBarber", "GenoaBarberRing", "GenoaClewTrack", "50,50,50", {},
                         "GenoaClewTrack_Traveler");
        lignes.Cable("GenoaInhauler", "GenoaBarberRing", "GenoaInhaulerAnc", "50,50,50");
        lignes.Cable("GenoaSheetEnd", "GenoaBarberRing", "GenoaSheetWinch", "50,50,50");
    }
    if (tackRefCheck)
        lignes.Anchor("MeasuredTackRefForCheck", *tackRefCheck, "220,40,220");
    if (mastStepCheck)
        lignes.Anchor("MeasuredMastStepFwdForCheck", *mastStepCheck, "220,40,220");
    std::string ancrageEcoute = "GenoaClewTrack";
    std::string chariot = "GenoaClewTrack_Traveler";
    if (barber) {
        ancrageEcoute = "GenoaBarberRing";
        chariot.clear();
    } else if (type == 3) {
        ancrageEcoute = "GenoaClewAnc";
        chariot.clear();
    }
    add_positioning(p_stringList, p_ident,
                    "description=(ForestayAnc, Forestay, " + ancrageEcoute + "," + f(f_B_HEAD) + "," +
                        f(f_TetiereAngle) + "," + f(f_TetiereTwist) + "," +
                        f(f_B_TACKMARGIN + f_B_TackPtToForestayDeckInter) + "," + f(f_B_HEADMARGIN) + "," +
                        f(resolu ? margeEcoute : f_B_ClewDefClewMargin) + "," + f(f_B_ClewDefSheetDir) + "," +
                        f(f_B_ClewDefSheetDirLatDeg) + ", ,GenoaTopRef," + chariot + ")");
}

} // namespace tv
