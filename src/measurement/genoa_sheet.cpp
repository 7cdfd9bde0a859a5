/*
 * Keeps the measurements of a genoa, taken either on the boat or on an existing sail, and turns
 * them into text lines that describe the rig. Table gives the values their stored and published
 * names, and other methods reset, fill, check and summarise them. SaveToDES writes a short rig for
 * a measured sail; for a boat it passes one GenoaRig through a chain of functions, where later
 * steps read what earlier ones set. Some steps also store attachment points and search values on
 * the sheet itself, although it is const, because Clew reads them there during the search for the
 * clew.
 */
#include "measurement/genoa_sheet.h"

#include "boat/positioning/tri_ancrages.h"
#include "foundation/circles.h"
#include "foundation/scalar.h"
#include "foundation/tolerances.h"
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

// Tests for 0 exactly and is not the opposite of the test above: with a value other than 0 or 1,
// both conditions are false.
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

// Puts a point of the centre plane into space: x runs forward from the mast, y is the height and z
// the distance from the centreline.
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
    // With V and S at 0 the ring stands L straight above the base. For L = 1 and V = pi/4 it moves
    // to (-0.71, 0.71, 0), leaning aft, and S = pi/2 then swings that lean across the boat to (0,
    // 0.71, 0.71).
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
    // Holds a reference to the list, so the list must outlive this object. The size is the same
    // for the anchors and for the anchors carried by cables.
    GenoaLines(TStringList& p_lines, double p_size) : f_lines(p_lines), f_size(p_size) {}

    void Anchor(const std::string& p_name, const Vec3& p_position, const std::string& p_colour,
                bool p_visible = true) {
        sheet_geometry::add_anchor(f_lines, p_name, sheet_geometry::point3(p_position),
                                   format_number(3, true, 0, f_size, 0.0f, 0.0f, false, false), p_colour,
                                   p_visible);
    }

    // An anchor carried by a cable, given by its distance from the cable's first end. Other
    // elements can refer to it by name, as the sail's positioning does with GenoaTopRef.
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
        // The third entry stays empty. The fourth names a point on the second element when that is
        // not a plain anchor, such as the traveller on the clew track.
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
        // Both forms carry nine coordinates before the traveller's distance. The straight track
        // has two points and fills the last three with zeros, so that the traveller stays in the
        // same place in the line.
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
    // The mode decides how the clew is given. Mode 0 uses the roller distance and the clew margin;
    // mode 1 a foot from the tack reference, mode 2 an LP and mode 3 a foot from the tack, these
    // three together with a clew height.
    const auto clewMode0 = [](const G& p_sheet) {
        return genoa_boat(p_sheet) && p_sheet.f_B_ClewDefMode == 0;
    };
    // Built on the first call and shared by the sheets of this type afterwards. The number that
    // ends some of the stored rows is the same as the value raz gives the member, so the two have
    // to be changed together.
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
                                 // Modes 1 and 3 share this one field and differ in the point from
                                 // which the foot is measured: the tack reference in mode 1, the
                                 // tack in mode 3.
                                 return genoa_boat(p_sheet) &&
                                        (p_sheet.f_B_ClewDefMode == 1 || p_sheet.f_B_ClewDefMode == 3);
                             }},
                            {"BoatMeasurement_ClewDefinition_LP", &G::f_B_ClewDefLP,
                             [](const G&
                                    p_sheet) { return genoa_boat(p_sheet) && p_sheet.f_B_ClewDefMode == 2; }},
                            {"BoatMeasurement_ClewDefinition_ClewHeight", &G::f_B_ClewDefClewHeight,
                             [](const G& p_sheet) {
                                 // The clew height takes part in the search of modes 1 to 3; in
                                 // mode 0 the clew margin fixes the clew directly.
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
    // A negative distance means that the mast step was not measured, which leaves out its check
    // point. A plain 0 would count as a measurement.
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
    // These positions may properly be 0 or negative, so "not given" needs a value far outside
    // their range. Being below kGenoaNotGiven, -999 makes the rig functions work out a position of
    // their own.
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
    // The presets below are taken over for a new sheet and a list of the expected concrete type.
    // In other cases the sheet keeps the values it has.
    const auto* liste = dynamic_cast<const t_ListeSailSpec*>(p_ListeSailSpec);
    if (!p_newPC || !liste)
        return;
    const TackRefModeSetting reference = DecodeTackRefModeSetting(liste->f_GenoaTackRefMode);
    // A negative mode means that the list has no preference, and both the mode and the user's
    // freedom to choose it stay unchanged.
    if (reference.mode >= 0) {
        f_B_TACKREFMODE = reference.mode;
        f_B_TACKREFMODE_letUserChoose = reference.userMayChoose;
    }
    // Three cases: a negative source leaves the flag as it is, 0 sets it and a positive one clears
    // it. When set, the flag keeps SaveToDES from deriving the forestay from the chain plates.
    if (liste->f_GenoaAttachmentsSource >= 0)
        f_UseBoatMeasurementsForSailAttachmentsPosition = liste->f_GenoaAttachmentsSource == 0;
    f_B_BarberBlockInHaulerAndWinchPosS_fromCenterline = liste->f_GenoaBarberPosMode == 0;
    f_B_BarberRingMeasurementMethod = liste->f_GenoaBarberRingMethod;
}

void t_GeLmvOD::KeepBoatValues(const SheetBoatValues& p_boat) {
    SheetKind::KeepBoatValues(p_boat);
    // An attachment out of range sets the sail on the forestay.
    const SheetBoatValues::Stay stay = p_boat.StayOf(f_GenoaAttachments);
    // I, J and the deck height come from the same stay. They must change together, since the rig
    // functions combine them into one forestay.
    f_I = stay.I;
    f_J = stay.J;
    f_WaterlineToDeckAtTackAttachment = stay.WaterlineToDeck;
}

void t_GeLmvOD::SetAnglesTetiere(float p_angleDeg, float p_twistDeg) {
    f_TetiereAngle = p_angleDeg;
    f_TetiereTwist = p_twistDeg;
}

// Reports the modes that aim at a length of the finished sail, 2 for the LP and 3 for the foot.
// Modes 0 and 1 give 0, so a foot measured from the tack reference is not passed on as a target.
int32_t t_GeLmvOD::GetTargetType() const {
    return f_B_ClewDefMode == 2 || f_B_ClewDefMode == 3 ? f_B_ClewDefMode : 0;
}

float t_GeLmvOD::GetTargetParameterValue() const {
    // The cases must match those of GetTargetType, so that the value belongs to the type reported;
    // for the other modes both return 0.
    if (f_B_ClewDefMode == 2)
        return f_B_ClewDefLP;
    if (f_B_ClewDefMode == 3)
        return f_B_ClewDefFoot;
    return 0;
}

t_sailEdgesMeasurements t_GeLmvOD::getSailEdgesMeasurements() const {
    t_sailEdgesMeasurements m = DefaultSailEdgesMeasurements;
    // A sheet measured on the boat has no edge lengths of a sail, so it keeps the default edges
    // and receives just the roach below.
    if (f_ISBOATMEASUREMENT == 0) {
        // The foot, else the LP, else the overlap (per cent of J).
        float foot = f_S_FOOT;
        int32_t footMode = 1;
        // A foot of 0 or more is used as it stands. If it is negative the overlap is used, and if
        // that is negative too, the LP with mode 2. An overlap of 150 with J = 4 gives a foot of
        // 150 * 4 / 100 = 6, still in mode 1.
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
    // The messages are collected and not returned one by one, so the user sees the failed tests
    // together. In mode 0 no length for the clew is tested here.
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
        // One of the three is enough to fix the clew, so the error appears when none of them
        // reaches 0.1.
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
    // Independent of the part above: a sheet marked as a measured sail lists these values whether
    // it was measured on the boat or not.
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
    // Without a project just the base class has acted, and the genoa's own fields stay as they
    // were.
    if (!p_AppProject)
        return;
    SetMeasuredOnBoat();
    AppFormAnswers genoa(*p_AppProject, "Genoa", p_AppForm, p_AppForm2);
    f_COMMENT = genoa.Text("Genoa_Comments");
    // The table pairs a question's name with a member of the sheet, so that a new answer needs one
    // more row and no code here.
    for (const auto& [question, field] : kGenoaAnswers)
        genoa.Number(question, this->*field);
    // From here on come the values that the questions do not supply. They are set explicitly so
    // that nothing from an earlier use of the sheet remains. Mode 0 fits the answers, which give
    // the roller distance and the clew margin.
    f_B_BarberAndInHauler = false;
    f_B_ClewDefMode = 0;
    f_B_HEAD = 0.03f;
    for (float* v : {&f_B_ClewDefFoot, &f_B_ClewDefLP, &f_B_ClewDefClewHeight, &f_B_SHEETINGANGLE,
                     &f_B_ForestayDeckAttachmentHeight, &f_B_TACKMARGIN, &f_B_HEADMARGIN})
        *v = 0;
    f_B_ClewDefSheetDir = 0.4f;
    f_B_ClewDefSheetDirLatDeg = 15;
    // Marks the barber, in-hauler and winch as not given, so that the rig functions place them
    // from the track and the forestay.
    for (float* v : {&f_B_BarberBlockPosL, &f_B_BarberBlockPosV, &f_B_BarberBlockPosS, &f_B_InhaulerAncPosL,
                     &f_B_InhaulerAncPosV, &f_B_InhaulerAncPosS, &f_B_WinchPosL, &f_B_WinchPosV,
                     &f_B_WinchPosS, &f_B_BarberCarPos})
        *v = -999;
    f_B_BarberBlockInHaulerAndWinchPosS_fromCenterline = false;
    f_B_BarberRingMeasurementMethod = 0;
    f_B_TOPMASTSTEPROOF = -1;
    f_GenoaAttachments = 0;
    // The sail's own values are cleared, as this sheet describes a boat. Here the foot angle and
    // the head become 0 as well, where raz gives them 15 and 0.01.
    for (float* v : {&f_S_LUFF, &f_S_LEECH, &f_S_FOOT, &f_S_LPSAIL, &f_S_OVERLAP, &f_S_TACKSET,
                     &f_S_FOOTANGLE, &f_S_HEAD, &f_BS_LEECHROACHCAMBER, &f_BS_LEECHROACHCAMBERPOS, &f_M_LUFF,
                     &f_M_LP, &f_M_HEAD_88, &f_M_78, &f_M_34, &f_M_12, &f_M_14})
        *v = 0;
}

// ---- rig lines ------------------------------------------------------------------------------------

t_vect3 t_GeLmvOD::Clew(float p_x, float& pv_margeEcoute) const {
    // Gives the clew for one trial position of the sheet lead. It depends on values left on the
    // sheet beforehand: the track ends from genoa_track_ends, the luff anchors from
    // genoa_luff_points and the barber values from genoa_solve_clew. Called before those, it would
    // work with the points of an earlier run.
    const Vec3 RF = genoa_vec(f_AncRailAv);
    const Vec3 RR = genoa_vec(f_AncRailArr);
    const bool fixe = f_B_ClewAttachmentType == 3;
    const Vec3 rail = sheet_geometry::unit(RR - RF);
    // Without a barber p_x is the distance from the front end of the track towards the rear one. A
    // fixed attachment has a single point, and p_x then has no effect here.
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
            // By the block method p_x is an offset along the boat from the rear end of the track,
            // V one in height and S one across. With the rear end 1.2 off the centreline, S = -0.1
            // puts the block at 1.1; if S counts from the centreline, it replaces the distance and
            // 1.1 is entered directly.
            ancrage = RR + Vec3{static_cast<double>(p_x), V, S};
            if (f_B_BarberBlockInHaulerAndWinchPosS_fromCenterline)
                ancrage.z = S;
        }
    }
    t_ptri_ancrages params;
    params.f_marge_Amure = f_B_TACKMARGIN;
    params.f_marge_Drisse = f_B_HEADMARGIN;
    // A provisional margin. It serves to find the direction in which the clew lies from the lead;
    // the final margin is worked out from that direction below.
    params.f_marge_Ecoute = 0.1f;
    params.f_dirEcoute = f_B_ClewDefSheetDir;
    // The sheet keeps this angle in degrees and the calculation takes radians: 15 becomes about
    // 0.262.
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
    // A track shorter than 1e-6 has no direction of its own, as with a fixed attachment, so the
    // boat's fore-and-aft axis takes its place.
    const Vec3 voie = sheet_geometry::norm(RR - RF) > 1e-6 ? rail : Vec3{1, 0, 0};
    // The cross product of two unit vectors has the sine of their angle as its length.
    const double sinus = sheet_geometry::norm(sheet_geometry::cross(direction, voie));
    double hauteur = f_B_ClewDefClewHeight;
    if (f_B_BarberAndInHauler) {
        // The ring's height above the track line.
        const Vec3 w = ancrage - RF;
        // Removing the part of w along the track leaves the perpendicular distance. A clew height
        // of 0.5 with a ring 0.2 from the track line leaves 0.3 for the sheet between ring and
        // clew.
        hauteur -= sheet_geometry::norm(w - voie * sheet_geometry::dot(w, voie));
    }
    // Turns a height into a length along the slanting sheet: a height of 0.3 at 30 degrees to the
    // track needs 0.3 / 0.5 = 0.6. Where the sheet runs almost along the track, the height itself
    // is used to avoid dividing by nearly zero.
    const double marge = sinus > 1e-6 ? hauteur / sinus : hauteur;
    pv_margeEcoute = static_cast<float>(marge);
    // The clew is computed a second time with the final margin, which the caller also receives.
    return clewFor(pv_margeEcoute);
}

namespace {

// What every rig description of the sheet starts from: the mast's direction and deck heights,
// the mast's front face (as measured, and extended at its start by a quarter of its chord) and
// the anchors' size.
struct GenoaSetting {
    Vec2 mastDir{};
    double deckMast = 0;
    double deckTack = 0;
    t_polygone_3d faceEtendue;
    const t_polygone_3d* FF = nullptr;
    // Points to faceEtendue in this same object. A copy of the struct would still point into the
    // original, so it is handed on by reference.
    const t_polygone_3d* FE = nullptr;
    double taille = 0;
};

void genoa_setting(const t_GeLmvOD& p_s, GenoaSetting& pv_c) {
    using namespace sheet_geometry;
    const bool bateau = p_s.f_ISBOATMEASUREMENT == 1;
    const double rake = p_s.f_MastRakeDegre * std::numbers::pi / 180.0;
    // A rake leans the mast aft, towards negative x: 5 degrees gives about (-0.087, 0.996).
    pv_c.mastDir = Vec2{-std::sin(rake), std::cos(rake)};
    pv_c.deckMast = p_s.f_WaterlineToDeckAtMastPos;
    pv_c.deckTack = p_s.f_WaterlineToDeckAtTackAttachment;
    // A face needs two points to have a chord; with fewer it is treated as absent, and both face
    // pointers stay null.
    const bool avecFace = p_s.f_poly3dFaceAvantMat && p_s.f_poly3dFaceAvantMat->GetCount() >= 2;
    if (avecFace) {
        const t_polygone_3d& face = *p_s.f_poly3dFaceAvantMat;
        const t_vect3 debut = face.get_element(0);
        const t_vect3 fin = face.get_element(face.GetCount() - 1);
        const Vec2 d0{debut[0], debut[1]};
        const Vec2 corde = Vec2{fin[0], fin[1]} - d0;
        // The added point lies before the first one on the line of the chord. For a chord of 12 it
        // is 3 away, which lets circles that pass just below the measured part still find a
        // crossing.
        const Vec2 avant = d0 - unit(corde) * (norm(corde) / 4);
        pv_c.faceEtendue.ajouter(t_vect3{static_cast<float>(avant.x), static_cast<float>(avant.y), 0.0f});
        for (int32_t i = 0; i < face.GetCount(); ++i)
            pv_c.faceEtendue.ajouter(face.get_element(i));
    }
    pv_c.FF = avecFace ? p_s.f_poly3dFaceAvantMat.get() : nullptr;
    pv_c.FE = avecFace ? &pv_c.faceEtendue : nullptr;
    const double L0 = bateau ? p_s.f_B_TopToTackPtLuffMax : p_s.f_S_LUFF;
    // One five-hundredth of the luff, rounded to hundredths and at least 0.01: a luff of 15 gives
    // Round(3.0) / 100 = 0.03.
    pv_c.taille = std::max(0.01, static_cast<double>(Round(L0 * 0.2)) / 100);
}

// Measurements of an existing sail: the forestay from I and J, and the clew reference from the
// foot angle.
void genoa_write_sail_rig(const t_GeLmvOD& p_s, const GenoaSetting& p_c, const std::string& p_ident,
                          TStringList& p_stringList) {
    using namespace sheet_geometry;
    if (p_s.f_I <= 0.001f || p_s.f_J <= 0.001f)
        return;
    GenoaLines lignes(p_stringList, p_c.taille);
    const auto f = [](float p_value) { return genoa_number(p_value); };
    const Vec2 F{p_s.f_J, p_c.deckTack};
    Vec2 hound = Vec2{0, p_c.deckMast} + p_c.mastDir * p_s.f_I;
    face_crossing(p_c.FF, {0, p_c.deckMast}, p_s.f_I, hound);
    const double footAngle = p_s.f_S_FOOTANGLE * std::numbers::pi / 180.0;
    // The reference stands at the mast, at deck height, and its distance from the centreline comes
    // from the foot angle: J = 4 and 15 degrees give 4 * 0.268 = 1.07.
    const Vec3 clewRef{0, p_c.deckMast, p_s.f_J * std::tan(footAngle)};
    add_frame_start(p_stringList, "REF_" + p_ident);
    lignes.Anchor("GenoaTackAnc", genoa_in_plane(F), "255,0,0");
    lignes.Anchor("MAST_Hound", genoa_in_plane(hound), "255,0,0");
    lignes.Cable("GenoaForestay", "GenoaTackAnc", "MAST_Hound", "255,0,255");
    // Written as not visible, because it serves just as the reference named in the positioning
    // line.
    lignes.Anchor("GenoaClewAnc", clewRef, "255,0,0", false);
    add_positioning(p_stringList, p_ident,
                    "description=(GenoaTackAnc, MAST_Hound, GenoaClewAnc," + f(p_s.f_S_HEAD) + "," +
                        f(p_s.f_TetiereAngle) + "," + f(p_s.f_TetiereTwist) + "," + f(p_s.f_S_TACKSET) + "," +
                        genoa_number(0.0) + "," + genoa_number(0.0) + "," + genoa_number(0.0) + "," +
                        genoa_number(15.0) + ", , , )");
}

// The genoa's rig on the boat as it is built step by step: the forestay, the luff points on it,
// the check points, the clew track, the barber with its ring, winch and in-hauler, and the clew.
struct GenoaRig {
    // True when the distances from the tack were measured from the forestay's meeting with the
    // deck, F; otherwise they count from the tack itself, A. The point B stands for whichever
    // applies.
    bool mode1 = false;
    double m = 0;
    // The lengths add up along the forestay from F: the tack lies at Ts, the top of the hoist at
    // Ts + Lh and the hound at Ts + Lh + Hd. With 0.3, 15 and 0.2 these are 0.3, 15.3 and 15.5.
    double Lh = 0;
    double Ts = 0;
    double Hd = 0;
    // The height of the roof at the mast above the waterline; r0 is the height of the deck at the
    // tack relative to it, and is negative when the roof is the higher.
    double R = 0;
    double r0 = 0;
    // The chain plates' distances from the top and from the tack, across the centre plane.
    double topToPlates = 0;
    double tackToPlates = 0;
    bool chainPlates = false;
    // The forestay's deck point, the hound and the forestay's direction.
    Vec2 F{};
    Vec2 hound{};
    Vec2 o{};
    std::optional<Vec3> chainPlatePoint;
    // Tack, tack reference, head, and the tack and head with their margins.
    Vec2 A{};
    Vec2 B{};
    Vec2 D{};
    // The forestay's direction turned a quarter counter-clockwise. As the forestay rises and leans
    // aft, this points aft, to the side where the track and the chain plates lie.
    Vec2 q2{};
    Vec2 Am{};
    Vec2 Dm{};
    // The length from B to the top of the hoist, the common base of the triangles solved by
    // genoa_apex.
    double baseB = 0;
    std::optional<Vec3> tackRefCheck;
    std::optional<Vec3> mastStepCheck;
    // The clew track.
    int32_t type = 0;
    double w1 = 0;
    double w2 = 0;
    Vec3 RF{};
    Vec3 RR{};
    // Unit, from the front end to the rear one.
    Vec3 rail{};
    Vec3 F3{};
    // The barber block, the winch, the ring and the in-hauler anchor.
    bool barber = false;
    bool anneau = false;
    bool fromCL = false;
    double L = 0;
    double V = 0;
    double S = 0;
    Vec3 winch{};
    Vec3 Y{};
    Vec3 inhauler{};
    // The clew, solved for its target in modes 1 to 3, and the traveller on the track.
    int32_t mode = 0;
    bool resolu = false;
    // The solved position W is counted without this distance; the ring and the traveller add the
    // two together.
    double offset = 0;
    double W = 0;
    Vec3 clew{};
    float margeEcoute = 0;
    double X = 0;
};

bool genoa_given(float p_value) {
    return p_value >= kGenoaNotGiven;
}

// The forestay from the chain plates, in the centre plane with the chain plates' midpoint at the
// origin and heights from the deck at the mast; then raised by that deck height and moved so that
// the mast front lies at x = 0.
void genoa_forestay_from_chain_plates(const t_GeLmvOD& p_s, const GenoaSetting& p_c, GenoaRig& pv_r) {
    using namespace sheet_geometry;
    // The distance from F to the top of the hoist, needed because the top is found from F
    // whichever tack reference was used.
    const double N = pv_r.Lh + pv_r.Ts;
    // The distance from F to the chain plates' midpoint. In mode 1 it was measured directly.
    // Otherwise the triangle from the tack gives h off the forestay and x along it, and adding Ts
    // moves the start to F: sides 6 and 8 on a base of 10 give x = 3.6 and h = 4.8, so with Ts =
    // 0.4 the distance is hypot(4.8, 4.0) = 6.25.
    double c = pv_r.tackToPlates;
    if (!pv_r.mode1) {
        float h = 0;
        float x = 0;
        float rest = 0;
        triangle_apex_from_sides(static_cast<float>(pv_r.Lh), static_cast<float>(pv_r.tackToPlates),
                                 static_cast<float>(pv_r.topToPlates), h, x, rest);
        c = std::hypot(static_cast<double>(h), x + pv_r.Ts);
    }
    const double d = p_c.deckTack - p_c.deckMast;
    // The height difference between the two decks is taken out of the slanting distance: c = 5 and
    // d = 0.3 put F 4.99 ahead of the chain plates.
    pv_r.F = {sqrt_clamped(c * c - d * d), d};
    Vec2 T;
    Vec2 droite;
    if (!circles_meet(Vec2{0, 0}, pv_r.F, pv_r.topToPlates, N, T, droite))
        // Circles that do not meet: the top towards the point straight above the chain plates.
        T = pv_r.F + unit(Vec2{0, pv_r.topToPlates} - pv_r.F) * N;
    pv_r.o = unit(T - pv_r.F);
    pv_r.hound = pv_r.F + pv_r.o * (N + pv_r.Hd);
    Vec3 plate{0, 0, pv_r.m / 2};
    // From here heights count from the waterline, as R does. The raise must come before the mast
    // is placed, because the steps below compare the tack's height with R.
    pv_r.F.y += p_c.deckMast;
    pv_r.hound.y += p_c.deckMast;
    plate.y += p_c.deckMast;
    // When the tack-to-mast distance was not measured, J takes its place.
    const double g = p_s.f_B_TACKTOMASTFWD < 0.000001f ? static_cast<double>(p_s.f_J) : p_s.f_B_TACKTOMASTFWD;
    double e = g;
    if (!pv_r.mode1) {
        const Vec2 A = pv_r.F + pv_r.o * pv_r.Ts;
        // The mast point lies at roof height and at the distance g from the tack, so its
        // horizontal distance is the other side of a right triangle. The next step turns this into
        // a distance from F, as mode 1 has it from the start.
        const double p = sqrt_clamped(g * g - (A.y - pv_r.R) * (A.y - pv_r.R));
        e = norm(pv_r.F - Vec2{A.x - p, pv_r.R});
    }
    // The position of the mast front in the chain-plate frame. With e = 4 and r0 = 0.5 it lies
    // 3.97 behind F. The three points are then shifted by the same amount, which keeps their
    // distances and sets the mast front at x = 0.
    const double x0 = pv_r.F.x - sqrt_clamped(e * e - pv_r.r0 * pv_r.r0);
    pv_r.F.x -= x0;
    pv_r.hound.x -= x0;
    plate.x -= x0;
    pv_r.chainPlatePoint = plate;
}

// The forestay from I and J: its direction from the triangle top - base start - front track end,
// the hound brought onto the mast.
void genoa_forestay_from_i_and_j(const t_GeLmvOD& p_s, const GenoaSetting& p_c, GenoaRig& pv_r) {
    using namespace sheet_geometry;
    float h = 0;
    float x = 0;
    float rest = 0;
    // The base runs aft from the tack reference to the front track end, so the apex lies h above
    // it and x along it. As x positive means aft, its sign is turned in the direction built below.
    triangle_apex_from_sides(p_s.f_B_TACKROLLERFWD,
                             static_cast<float>(pv_r.mode1 ? pv_r.Lh + pv_r.Ts : pv_r.Lh),
                             p_s.f_B_TOPROLLERFWD, h, x, rest);
    pv_r.o = unit(Vec2{-static_cast<double>(x), h});
    pv_r.F = {p_s.f_J, p_c.deckTack};
    pv_r.hound = pv_r.F + pv_r.o * (pv_r.Ts + pv_r.Lh + pv_r.Hd);
    if (p_s.f_J > 0.001f) {
        const bool avecI = p_s.f_I > 0.001f;
        const Vec2 centre = avecI ? Vec2{0, p_c.deckMast} : pv_r.F;
        const double rayon = avecI ? static_cast<double>(p_s.f_I) : pv_r.Ts + pv_r.Lh + pv_r.Hd;
        t_vect2 x1{};
        t_vect2 x2{};
        if (vect2_line_circle_intersection(point(centre), t_vect2{0, static_cast<float>(pv_r.R)},
                                           point(p_c.mastDir), static_cast<float>(rayon), x1, x2))
            pv_r.hound = x1[1] > x2[1] || (x1[1] == x2[1] && dot(genoa_in_plane(vec(x1) - vec(x2)),
                                                                 genoa_in_plane(p_c.mastDir)) > 0)
                             ? vec(x1)
                             : vec(x2);
        face_crossing(p_c.FF, centre, rayon, pv_r.hound);
        // Must follow the two corrections of the hound, so that the luff points computed next lie
        // on the line that is actually drawn.
        pv_r.o = unit(pv_r.hound - pv_r.F);
    }
}

// Tack, tack reference, head and the margin points along the forestay.
void genoa_luff_points(const t_GeLmvOD& p_s, GenoaRig& pv_r) {
    using namespace sheet_geometry;
    pv_r.A = pv_r.F + pv_r.o * pv_r.Ts;
    pv_r.B = pv_r.mode1 ? pv_r.F : pv_r.A;
    pv_r.D = pv_r.F + pv_r.o * (pv_r.Ts + pv_r.Lh);
    pv_r.q2 = ccw(pv_r.o);
    // Both margins point inwards along the forestay: the tack margin raises the lower point and
    // the head margin lowers the upper one.
    pv_r.Am = pv_r.A + pv_r.o * p_s.f_B_TACKMARGIN;
    pv_r.Dm = pv_r.D - pv_r.o * p_s.f_B_HEADMARGIN;
    // Left on the sheet for Clew, which has no access to the rig, so this has to happen before the
    // clew is solved.
    p_s.f_AncAmure = point3(genoa_in_plane(pv_r.A));
    p_s.f_AncDrisse = point3(genoa_in_plane(pv_r.D));
    pv_r.baseB = pv_r.mode1 ? pv_r.Lh + pv_r.Ts : pv_r.Lh;
}

// The apex of the triangle on the base from B along the forestay, sides s1 from B and s2.
Vec3 genoa_apex(const GenoaRig& p_r, double s1, double s2, double z) {
    // The helper returns the apex as x along the base from B and h away from it, which q2 turns
    // aft. A base of 15 with sides 5 and 14 gives x = 1.8 and h = 4.66.
    float h = 0;
    float x = 0;
    float rest = 0;
    triangle_apex_from_sides(static_cast<float>(p_r.baseB), static_cast<float>(s1), static_cast<float>(s2), h,
                             x, rest);
    return genoa_in_plane(p_r.B + p_r.q2 * h + p_r.o * x, z);
}

// The check points: the tack reference and the chain plates as measured (without the chain-plate
// solution), and the mast step.
void genoa_check_points(const t_GeLmvOD& p_s, const GenoaSetting& p_c, GenoaRig& pv_r) {
    using namespace sheet_geometry;
    const bool avecTackToMast = p_s.f_B_TACKTOMASTFWD > 0.001f;
    const double g = p_s.f_B_TACKTOMASTFWD;
    // If the chain plates fixed the forestay, the distance to the mast was used up in placing it
    // and the plates' point is already set, so these values can no longer serve as a check.
    if (!pv_r.chainPlates) {
        if (avecTackToMast) {
            if (pv_r.mode1) {
                // The point at the measured distance from the mast front, at the deck height of
                // the tack: g = 4 and r0 = 0.6 give x = 3.95. The drawing then shows how far it
                // lies from the forestay's own deck point.
                pv_r.tackRefCheck = Vec3{sqrt_clamped(g * g - pv_r.r0 * pv_r.r0), p_c.deckTack, 0};
            } else {
                const double dA = pv_r.A.y - pv_r.F.y;
                pv_r.tackRefCheck =
                    Vec3{sqrt_clamped(g * g - (pv_r.r0 + dA) * (pv_r.r0 + dA)), p_c.deckTack + dA, 0};
            }
        }
        if (p_s.f_B_TOPCHAINPLATES > 0.001f && p_s.f_B_TACKCHAINPLATES > 0.001f)
            pv_r.chainPlatePoint = genoa_apex(pv_r, pv_r.tackToPlates, pv_r.topToPlates, pv_r.m / 2);
    }
    if (p_s.f_B_TOPMASTSTEPROOF >= 0) {
        if (avecTackToMast) {
            // With the distance from the tack known as well, two sides fix the point, without
            // relying on the mast's shape.
            pv_r.mastStepCheck = genoa_apex(pv_r, g, p_s.f_B_TOPMASTSTEPROOF, 0);
        } else {
            t_vect2 x1{};
            t_vect2 x2{};
            Vec2 point2{};
            bool trouve = false;
            if (vect2_line_circle_intersection(point(pv_r.D), t_vect2{0, static_cast<float>(pv_r.R)},
                                               point(pv_r.hound - Vec2{0, pv_r.R}), p_s.f_B_TOPMASTSTEPROOF,
                                               x1, x2)) {
                // The mast step is the lower of the two crossings, unlike the hound, which is the
                // upper one.
                point2 = x1[1] < x2[1] ? vec(x1) : vec(x2);
                trouve = true;
            }
            // The call stands left of the || so that it runs even when the straight mast already
            // gave a point, since the measured face may then replace it. With the operands swapped
            // it would be skipped.
            trouve = face_crossing(p_c.FE, pv_r.D, p_s.f_B_TOPMASTSTEPROOF, point2) || trouve;
            if (trouve)
                pv_r.mastStepCheck = genoa_in_plane(point2);
        }
    }
}

// The clew track's ends; a fixed clew attachment has one point.
void genoa_track_ends(const t_GeLmvOD& p_s, GenoaRig& pv_r) {
    using namespace sheet_geometry;
    pv_r.type = p_s.f_B_ClewAttachmentType;
    pv_r.w1 = p_s.f_B_CENTERLINEROLLERFWD;
    pv_r.w2 = p_s.f_B_CENTERLINEROLLERAFT;
    const double w1 = pv_r.w1;
    const double w2 = pv_r.w2;
    // The measured distances go to points off the centreline, so w1 is first taken out to get
    // lengths in the centre plane: 5 with w1 = 1.4 becomes 4.8. The apex found there is then set
    // out sideways by w1.
    pv_r.RF = genoa_apex(pv_r, sqrt_clamped(p_s.f_B_TACKROLLERFWD * p_s.f_B_TACKROLLERFWD - w1 * w1),
                         sqrt_clamped(p_s.f_B_TOPROLLERFWD * p_s.f_B_TOPROLLERFWD - w1 * w1), w1);
    pv_r.RR = pv_r.type == 3
                  ? pv_r.RF
                  : genoa_apex(pv_r, sqrt_clamped(p_s.f_B_TACKROLLERAFT * p_s.f_B_TACKROLLERAFT - w2 * w2),
                               sqrt_clamped(p_s.f_B_TOPROLLERAFT * p_s.f_B_TOPROLLERAFT - w2 * w2), w2);
    pv_r.rail = unit(pv_r.RR - pv_r.RF);
    // Clew reads the track ends from the sheet, so they are stored before the search starts.
    p_s.f_AncRailAv = point3(pv_r.RF);
    p_s.f_AncRailArr = point3(pv_r.RR);
    pv_r.F3 = genoa_in_plane(pv_r.F);
}

// The barber block's L, V and S and the winch, each from the sheet when given.
void genoa_barber_and_winch(const t_GeLmvOD& p_s, GenoaRig& pv_r) {
    using namespace sheet_geometry;
    pv_r.barber = p_s.f_B_BarberAndInHauler;
    pv_r.anneau = p_s.f_B_BarberRingMeasurementMethod != 0;
    pv_r.fromCL = p_s.f_B_BarberBlockInHaulerAndWinchPosS_fromCenterline;
    const bool anneau = pv_r.anneau;
    const bool fromCL = pv_r.fromCL;
    const int32_t type = pv_r.type;
    const Vec3& RF = pv_r.RF;
    const Vec3& RR = pv_r.RR;
    const Vec3& F3 = pv_r.F3;
    pv_r.L = p_s.f_B_BarberBlockPosL;
    // The ring method takes a tenth of the distance from tack to front track end as a hanging
    // length. The block method takes an offset along the boat from the rear end: half the track
    // forward for type 0, otherwise a little aft.
    if (!genoa_given(p_s.f_B_BarberBlockPosL))
        pv_r.L = anneau ? p_s.f_B_TACKROLLERFWD / 10.0 : type == 0 ? norm(RF - RR) / 2 : -norm(RR - F3) / 20;
    pv_r.V = p_s.f_B_BarberBlockPosV;
    // The unit depends on the method: an angle of 45 degrees for the ring, a height for the block.
    if (!genoa_given(p_s.f_B_BarberBlockPosV))
        pv_r.V = anneau ? std::numbers::pi / 4 : norm(RR - F3) / 20;
    pv_r.S = p_s.f_B_BarberBlockPosS;
    if (!genoa_given(p_s.f_B_BarberBlockPosS)) {
        if (anneau)
            pv_r.S = 0;
        else if (type == 1)
            pv_r.S = fromCL ? (RF.z + RR.z) / 2 : (RF.z - RR.z) / 2;
        else if (type == 2)
            pv_r.S = fromCL ? RF.z / 2 : (RF.z - RR.z) * 3 / 4;
        else
            pv_r.S = fromCL ? RR.z * 19 / 20 : -RR.z / 20;
    }
    // Prepares the winch's sideways distance for a sheet that does not give one: the larger of the
    // two track distances, or that of the single point of a fixed attachment.
    double winchS = anneau ? 0.0 : pv_r.S;
    if (type >= 0 && type <= 2)
        winchS = std::max(pv_r.w1, pv_r.w2);
    else if (type == 3)
        winchS = pv_r.w1;
    // Unless given, the winch lies aft of the rear track end by a third of that end's distance
    // from the forestay's deck point, at the same height.
    pv_r.winch = RR + Vec3{genoa_given(p_s.f_B_WinchPosL) ? static_cast<double>(p_s.f_B_WinchPosL)
                                                          : -norm(RR - F3) / 3,
                           genoa_given(p_s.f_B_WinchPosV) ? static_cast<double>(p_s.f_B_WinchPosV) : 0.0,
                           genoa_given(p_s.f_B_WinchPosS) ? static_cast<double>(p_s.f_B_WinchPosS) : winchS};
    if (fromCL)
        pv_r.winch.z = genoa_given(p_s.f_B_WinchPosS) ? static_cast<double>(p_s.f_B_WinchPosS) : winchS;
}

// The clew solved for its target in modes 1 to 3: the car's distance along the track that gives
// the foot or the LP asked for. The search's working values are left on the sheet for Clew.
void genoa_solve_clew(const t_GeLmvOD& p_s, GenoaRig& pv_r) {
    using namespace sheet_geometry;
    pv_r.mode = p_s.f_B_ClewDefMode;
    pv_r.resolu = pv_r.mode >= 1 && pv_r.mode <= 3;
    // Set before the early return, because the traveller and the ring use the distance in mode 0
    // too.
    pv_r.offset = p_s.f_B_ClewDefDistanceRollerToRollerFwd;
    pv_r.margeEcoute = p_s.f_B_ClewDefClewMargin;
    if (!pv_r.resolu)
        return;
    const int32_t mode = pv_r.mode;
    // The foot of mode 3 runs from the tack itself, while modes 1 and 2 start from the tack
    // reference.
    const Vec3 P1 = genoa_in_plane(mode == 3 ? pv_r.A : pv_r.B);
    const Vec3 n1 = genoa_in_plane(pv_r.o);
    p_s.f_dichoP1 = point3(P1);
    p_s.f_dichoNorm1 = point3(n1);
    // The trial function below calls Clew, which takes V, S and L from the sheet, so they must be
    // stored before the search begins.
    p_s.f_B_BarberBlockPosV_PourDicho = static_cast<float>(pv_r.V);
    p_s.f_B_BarberBlockPosS_PourDicho = static_cast<float>(pv_r.S);
    p_s.f_B_BarberLength_PourDicho = static_cast<float>(pv_r.L);
    const auto mesure = [&](float p_x) {
        float marge = 0;
        const Vec3 K = genoa_vec(p_s.Clew(p_x, marge));
        if (mode == 2) {
            // For the LP, the part along the forestay is removed, which leaves the perpendicular
            // distance from the forestay to the clew. The other modes take the straight distance
            // from P1.
            const Vec3 w = K - P1;
            return static_cast<float>(norm(w - n1 * dot(w, n1)));
        }
        return static_cast<float>(norm(K - P1));
    };
    const float cible = mode == 2 ? p_s.f_B_ClewDefLP : p_s.f_B_ClewDefFoot;
    int32_t failed = 0;
    int32_t iterations = 0;
    // A search that finds no interval or does not converge keeps its last point: the adjuster,
    // which measures the sail, reports it.
    pv_r.W =
        find_parameter_for_value(false, true, 200, mesure, cible, 0.0001f, 0.0f, 0.5f, failed, iterations);
    // Clew runs once more at the position found, because the trials discard both their points and
    // their margins. The margin kept here is the one written to the positioning line.
    pv_r.clew = genoa_vec(p_s.Clew(static_cast<float>(pv_r.W), pv_r.margeEcoute));
}

// The barber ring, hung from the track (ring method) or placed from the block; in mode 0 the clew
// follows from it along the sheeting direction.
void genoa_barber_ring(const t_GeLmvOD& p_s, GenoaRig& pv_r) {
    using namespace sheet_geometry;
    const auto trackPoint = [&](double p_x) { return pv_r.type == 3 ? pv_r.RF : pv_r.RF + pv_r.rail * p_x; };
    if (!pv_r.barber)
        return;
    if (pv_r.anneau) {
        // A solved clew overrides a car position given on the sheet, since the ring must hang
        // where the search placed the lead.
        double car = genoa_given(p_s.f_B_BarberCarPos) ? static_cast<double>(p_s.f_B_BarberCarPos) : 0.0;
        if (pv_r.resolu)
            car = pv_r.W + pv_r.offset;
        pv_r.Y = genoa_ring(trackPoint(car), pv_r.L, pv_r.V, pv_r.S);
    } else {
        pv_r.Y = pv_r.RR + Vec3{pv_r.resolu ? pv_r.W + pv_r.offset : pv_r.L, pv_r.V, pv_r.S};
        // S is then a distance from the centreline, so it replaces the sum with the rear track
        // end.
        if (pv_r.fromCL)
            pv_r.Y.z = pv_r.S;
    }
    if (!pv_r.resolu) {
        // The sheet points at a spot on the luff, a fraction of the way from the lower margin
        // point to the upper one: a fraction of 0.4 on 15 aims 6 above the lower one. The clew
        // lies on that line, at the clew margin from the ring.
        const Vec2 Q = pv_r.Am + pv_r.o * (p_s.f_B_ClewDefSheetDir * norm(pv_r.Am - pv_r.Dm));
        pv_r.clew =
            pv_r.Y + unit(genoa_in_plane(Q) - pv_r.Y) * static_cast<double>(p_s.f_B_ClewDefClewMargin);
    }
}

// The traveller's distance along the track: the car position, or with a barber where the track
// meets the ring's plane.
void genoa_traveller(const t_GeLmvOD& p_s, GenoaRig& pv_r) {
    using namespace sheet_geometry;
    const Vec3& RF = pv_r.RF;
    const Vec3& RR = pv_r.RR;
    const Vec3& Y = pv_r.Y;
    pv_r.X = pv_r.resolu ? pv_r.W + pv_r.offset : pv_r.offset;
    if (!pv_r.barber)
        return;
    if (genoa_given(p_s.f_B_BarberCarPos)) {
        pv_r.X = p_s.f_B_BarberCarPos;
    } else if (pv_r.type != 0) {
        // Finds the track point with the same distance from the centreline as the ring. With ends
        // at 1.0 and 1.4, a ring at 1.1 and a track of length 2, the traveller is at 0.25 * 2 =
        // 0.5. Ends equally far out allow no such division, and the result is 0.
        pv_r.X = std::fabs(RR.z - RF.z) > kSheetVanishingDivisor
                     ? (Y.z - RF.z) / (RR.z - RF.z) * norm(RR - RF)
                     : 0.0;
    } else {
        // Seen from the side, the sheet bends at the ring between winch and clew. The sum of the
        // two unit directions bisects that bend, and the plane through the ring normal to it is
        // met with the track.
        const Vec2 versTreuil = unit(Vec2{pv_r.winch.x - Y.x, pv_r.winch.y - Y.y});
        const Vec2 versPoint = unit(Vec2{pv_r.clew.x - Y.x, pv_r.clew.y - Y.y});
        const Vec3 normale = genoa_in_plane(versTreuil + versPoint);
        const double denominateur = dot(pv_r.rail, normale);
        pv_r.X = 0;
        // A track without length, a ring that coincides with winch or clew, or a track parallel to
        // the plane gives no crossing, and the traveller stays at the front end.
        if (norm(RR - RF) >= 0.000001 && norm(versTreuil) >= 0.000001 && norm(versPoint) >= 0.000001 &&
            std::fabs(denominateur) > kSheetVanishingDivisor)
            pv_r.X = dot(Y - RF, normale) / denominateur;
    }
    // Comes last on purpose: with the ring method the solved ring was hung from this very
    // position, so it takes precedence over a car position given on the sheet.
    if (pv_r.resolu && pv_r.anneau)
        pv_r.X = pv_r.W + pv_r.offset;
}

// The in-hauler anchor, below the ring unless given.
void genoa_inhauler(const t_GeLmvOD& p_s, GenoaRig& pv_r) {
    const Vec3& RR = pv_r.RR;
    const Vec3& Y = pv_r.Y;
    // Unless given, the anchor takes the ring's position along the boat and its height.
    pv_r.inhauler =
        RR +
        Vec3{genoa_given(p_s.f_B_InhaulerAncPosL) ? static_cast<double>(p_s.f_B_InhaulerAncPosL) : Y.x - RR.x,
             genoa_given(p_s.f_B_InhaulerAncPosV) ? static_cast<double>(p_s.f_B_InhaulerAncPosV) : Y.y - RR.y,
             0};
    // Both defaults give half the rear track end's distance from the centreline. For 1.2 it is 0.6
    // directly, or 1.2 - 0.6 when S is an offset.
    const double inhaulerS = genoa_given(p_s.f_B_InhaulerAncPosS)
                                 ? static_cast<double>(p_s.f_B_InhaulerAncPosS)
                             : pv_r.fromCL ? RR.z / 2
                                           : -RR.z / 2;
    pv_r.inhauler.z = pv_r.fromCL ? inhaulerS : RR.z + inhaulerS;
}

// The boat's rig lines: the forestay, the clew track or anchor, the barber lines, the check points
// and the sail's positioning element.
void genoa_write_boat_rig(const t_GeLmvOD& p_s, const GenoaSetting& p_c, const GenoaRig& p_r,
                          const std::string& p_ident, TStringList& p_stringList) {
    using namespace sheet_geometry;
    GenoaLines lignes(p_stringList, p_c.taille);
    const auto f = [](float p_value) { return genoa_number(p_value); };
    const bool barber = p_r.barber;
    const int32_t type = p_r.type;
    add_frame_start(p_stringList, "REF_" + p_ident);
    lignes.Anchor("ForestayAnc", p_r.F3, "255,0,0");
    if (p_r.chainPlatePoint)
        lignes.Anchor("MesuredChainPlatesForCheck", *p_r.chainPlatePoint, "220,40,220");
    lignes.Anchor("MAST_Hound", genoa_in_plane(p_r.hound), "255,0,0");
    // The cable carries two anchors at measured distances. The first can differ from MAST_Hound,
    // which may have been moved onto the mast, and so shows how well the measurements agree; the
    // second is the head reference that the positioning line names.
    lignes.Cable("Forestay", "ForestayAnc", "MAST_Hound", "255,0,255",
                 {{"GenoaHound-Estimated", p_r.Ts + p_r.Lh + p_r.Hd}, {"GenoaTopRef", p_r.Ts + p_r.Lh}});
    if (barber) {
        lignes.Anchor("GenoaBarberRing", p_r.Y, "146,0,255");
        lignes.Anchor("GenoaInhaulerAnc", p_r.inhauler, "50,50,50");
        lignes.Anchor("GenoaSheetWinch", p_r.winch, "50,50,50");
    }
    // A fixed attachment is written as one anchor and the others as a track, curved for type 2.
    // The barber cable below must name the same element, hence its matching test on the type.
    if (type == 3)
        lignes.Anchor("GenoaClewAnc", p_r.RF, "50,50,50");
    else
        lignes.Rail(type == 2, p_r.RF, p_r.RR, p_r.X);
    if (barber) {
        if (type == 3)
            lignes.Cable("GenoaBarber", "GenoaBarberRing", "GenoaClewAnc", "50,50,50");
        else
            lignes.Cable("GenoaBarber", "GenoaBarberRing", "GenoaClewTrack", "50,50,50", {},
                         "GenoaClewTrack_Traveler");
        lignes.Cable("GenoaInhauler", "GenoaBarberRing", "GenoaInhaulerAnc", "50,50,50");
        lignes.Cable("GenoaSheetEnd", "GenoaBarberRing", "GenoaSheetWinch", "50,50,50");
    }
    if (p_r.tackRefCheck)
        lignes.Anchor("MeasuredTackRefForCheck", *p_r.tackRefCheck, "220,40,220");
    if (p_r.mastStepCheck)
        lignes.Anchor("MeasuredMastStepFwdForCheck", *p_r.mastStepCheck, "220,40,220");
    // These names must be those written above. With a barber the sail is sheeted to the ring, and
    // otherwise to the fixed anchor or to the traveller on the track; the traveller's name is
    // cleared when the sheet does not lead to the track.
    std::string ancrageEcoute = "GenoaClewTrack";
    std::string chariot = "GenoaClewTrack_Traveler";
    if (barber) {
        ancrageEcoute = "GenoaBarberRing";
        chariot.clear();
    } else if (type == 3) {
        ancrageEcoute = "GenoaClewAnc";
        chariot.clear();
    }
    add_positioning(
        p_stringList, p_ident,
        "description=(ForestayAnc, Forestay, " + ancrageEcoute + "," + f(p_s.f_B_HEAD) + "," +
            f(p_s.f_TetiereAngle) + "," + f(p_s.f_TetiereTwist) + "," +
            f(p_s.f_B_TACKMARGIN + p_s.f_B_TackPtToForestayDeckInter) + "," + f(p_s.f_B_HEADMARGIN) + "," +
            f(p_r.resolu ? p_r.margeEcoute : p_s.f_B_ClewDefClewMargin) + "," + f(p_s.f_B_ClewDefSheetDir) +
            "," + f(p_s.f_B_ClewDefSheetDirLatDeg) + ", ,GenoaTopRef," + chariot + ")");
}

} // namespace

void t_GeLmvOD::SaveToDES(const std::string& p_ident, TStringList& p_stringList) const {
    using namespace sheet_geometry;
    GenoaSetting cadre;
    genoa_setting(*this, cadre);
    if (f_ISBOATMEASUREMENT != 1) {
        genoa_write_sail_rig(*this, cadre, p_ident, p_stringList);
        return;
    }

    GenoaRig r;
    r.mode1 = f_B_TACKREFMODE == 1;
    r.m = f_ChainPlatesDistance;
    r.Lh = f_B_TopToTackPtLuffMax;
    r.Ts = f_B_TackPtToForestayDeckInter;
    r.Hd = f_B_HOUNDTOPDISTANCE;
    r.R = cadre.deckMast + f_RoofHeight;
    r.r0 = cadre.deckTack - r.R;
    // The measured distances go to a chain plate at half the spacing m from the centre plane.
    // Removing that half gives the distance to the midpoint: 14 with m = 3 becomes sqrt(196 -
    // 2.25) = 13.92.
    r.topToPlates = sqrt_clamped(f_B_TOPCHAINPLATES * f_B_TOPCHAINPLATES - r.m * r.m / 4);
    r.tackToPlates = sqrt_clamped(f_B_TACKCHAINPLATES * f_B_TACKCHAINPLATES - r.m * r.m / 4);
    r.chainPlates = r.m > 0.001 && f_B_TOPCHAINPLATES > 0.001f && f_B_TACKCHAINPLATES > 0.001f &&
                    !f_UseBoatMeasurementsForSailAttachmentsPosition;
    if (r.chainPlates)
        genoa_forestay_from_chain_plates(*this, cadre, r);
    else
        genoa_forestay_from_i_and_j(*this, cadre, r);
    // The order of these calls matters. The luff points give genoa_apex its base, the track ends
    // place the barber and the winch, and the solved clew decides where the ring hangs. The ring
    // in turn fixes the traveller and the default in-hauler anchor.
    genoa_luff_points(*this, r);
    genoa_check_points(*this, cadre, r);
    genoa_track_ends(*this, r);
    genoa_barber_and_winch(*this, r);
    genoa_solve_clew(*this, r);
    genoa_barber_ring(*this, r);
    genoa_traveller(*this, r);
    genoa_inhauler(*this, r);
    genoa_write_boat_rig(*this, cadre, r, p_ident, p_stringList);
}

} // namespace tv
