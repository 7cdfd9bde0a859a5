/*
 * Turns the attachment distances of an asymmetric spinnaker sheet, or the state of an existing
 * sail, into the anchors, tubes and positioning element that place the sail. The table ties the
 * sheet's fields to their stored names, boat sources and variables; raz and FillWithAppProject set
 * them, and KeepBoatValues adds I2, J2 and the tack's freeboard. SaveToDES depends on those boat
 * values, so they must be kept before it runs. It solves the rig in the vertical centre plane, x
 * forward from the mast and y up from the waterline, and puts the sideways distance in z.
 */
#include "measurement/asymmetric_sheet.h"

#include "foundation/circles.h"
#include "foundation/units.h"
#include "measurement/app_answers.h"
#include "measurement/sheet_fields.h"
#include "measurement/sheet_geometry.h"
#include "measurement/sheet_variables.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace tv {

namespace {

using AsyText = std::string t_AsyLmvOD::*;

bool asymmetric_boat(const t_AsyLmvOD& p_sheet) {
    return p_sheet.f_ISBOATMEASUREMENT == 1;
}

// A flag other than 0 or 1 meets neither this condition nor asymmetric_boat, whereas SaveToDES
// treats every value but 1 as an existing sail.
bool asymmetric_sail(const t_AsyLmvOD& p_sheet) {
    return p_sheet.f_ISBOATMEASUREMENT == 0;
}

std::string asymmetric_number(double p_value) {
    return float_to_text(p_value);
}

// The answers of a mobile measurement project that give the sheet's own values.
constexpr std::pair<const char*, float t_AsyLmvOD::*> kAsyAnswers[] = {
    {"Asy_HeadRefToMastBase", &t_AsyLmvOD::f_headRefToMastBase},
    {"Asy_TackRefToMastBase", &t_AsyLmvOD::f_tackRefToMastBase},
    {"Asy_TackAttachToHeadAttach", &t_AsyLmvOD::f_distamuredrisse},
    {"Asy_HeadAttachToClewAttach", &t_AsyLmvOD::f_distpouliedrisse},
    {"Asy_TackAttachToClewAttach", &t_AsyLmvOD::f_distpoulieamure},
    {"Asy_ClewAttachToCenterLine", &t_AsyLmvOD::f_distpoulieBoatCenterLine},
    {"Asy_TackRefOffset", &t_AsyLmvOD::f_TackRefOffset},
    {"Asy_HeadRefOffset", &t_AsyLmvOD::f_HeadRefOffset},
};

} // namespace

// The two angles are stored in radians.
const SheetTable<t_AsyLmvOD>& t_AsyLmvOD::Table() {
    using A = t_AsyLmvOD;
    using B = SheetBoatValues;
    using enum SheetValueKind;
    const auto boat = &asymmetric_boat;
    const auto sail = &asymmetric_sail;
    // Built on the first call and shared by all sheets, so it holds member pointers and
    // conditions, never the values of one sheet. I2, J2 and the tack's freeboard name no boat
    // member because KeepBoatValues works them out from the chosen attachments. The two clew
    // targets also test the definition mode, so at most one of them applies at a time.
    static const SheetTable<A> table = {
        .stored = sail_sheet_fields<A>({
            {"B_HEADREFTOMASTBASE", LargeLength, &A::f_headRefToMastBase},
            {"B_TACKREFTOMASTBASE", LargeLength, &A::f_tackRefToMastBase},
            {"B_TACKHEADDIST", LargeLength, &A::f_distamuredrisse},
            {"B_CLEWHEADDIST", LargeLength, &A::f_distpouliedrisse},
            {"B_CLEWTACKDIST", LargeLength, &A::f_distpoulieamure},
            {"B_CLEWBOATCENTERLINEDIST", LargeLength, &A::f_distpoulieBoatCenterLine},
            {"B_HEADLENGTH", LargeLength, &A::f_TetiereLongueur, 0.03},
            {"B_HEADANGLE", Angle, &A::f_TetiereAngle},
            {"B_HEADTWIST", Angle, &A::f_TetiereTwist},
            {"B_TACKMARGIN", LargeLength, &A::f_MargeAmure},
            {"B_HEADMARGIN", LargeLength, &A::f_MargeDrisse},
            {"B_CLEWMARGIN", LargeLength, &A::f_MargeEcoute},
            {"B_CLEWDEFINITIONMODE", Integer, &A::f_ClewDefinitionMode},
            {"B_CLEWDEFINITIONSAILAREA", Area, &A::f_ClewDefinitionSurface},
            {"B_CLEWDEFINITIONFOOTLENGTH", LargeLength, &A::f_ClewDefinitionFootLength},
            {"B_CLEWDIR", Ratio, &A::f_directionEcoute},
            {"B_CLEWANGLE", AngleRadians, &A::f_angleEcouteRad},
            {"B_TACKREFOFFSET", LargeLength, &A::f_TackRefOffset},
            {"B_HEADREFOFFSET", LargeLength, &A::f_HeadRefOffset},
            {"LUFF", LargeLength, &A::f_S_LUFF},
            {"LEECH", LargeLength, &A::f_S_LEECH},
            {"FOOT", LargeLength, &A::f_S_FOOT},
            {"SHEETINGANGLE", AngleRadians, &A::f_S_SheetingAngleRad},
            {"SAILATTACHMENTS", Integer, &A::f_AsyAttachments},
            {"SAILATTACHMENTSHEAD", Integer, &A::f_AsyAttachmentsHead},
        }),
        .runTime = front_face_values<A>({
            {&A::f_MastWidth, &B::MastWidth},
            {&A::f_J, &B::J},
            {&A::f_I2},
            {&A::f_J2},
            {&A::f_WaterlineToDeckAtForestayPos, &B::WaterlineToDeckAtForestayPos},
            {&A::f_WaterlineToDeckAtTackAttachment},
        }),
        .variables = sail_sheet_variables<A>({
            {"SailAttachments", &A::f_AsyAttachments},
            {"SailAttachmentsHead", &A::f_AsyAttachmentsHead},
            {"BoatMeasurement_HeadRefToMastBase", &A::f_headRefToMastBase, boat},
            {"BoatMeasurement_TackRefToMastBase", &A::f_tackRefToMastBase, boat},
            {"BoatMeasurement_DistanceTackTop", &A::f_distamuredrisse, boat},
            {"BoatMeasurement_DistanceClewBlockTop", &A::f_distpouliedrisse, boat},
            {"BoatMeasurement_DistanceclewBlockTack", &A::f_distpoulieamure, boat},
            {"BoatMeasurement_DistanceclewBlockBoatCenterLine", &A::f_distpoulieBoatCenterLine, boat},
            {"BoatMeasurement_HeadLength", &A::f_TetiereLongueur},
            {"BoatMeasurement_HeadAngle", &A::f_TetiereAngle},
            {"BoatMeasurement_HeadTwist", &A::f_TetiereTwist},
            {"BoatMeasurement_TackMargin", &A::f_MargeAmure, boat},
            {"BoatMeasurement_HeadMargin", &A::f_MargeDrisse, boat},
            {"BoatMeasurement_ClewMargin", &A::f_MargeEcoute, boat},
            {"BoatMeasurement_ClewDefinitionMode", &A::f_ClewDefinitionMode, boat},
            {"BoatMeasurement_ClewDefinitionSailArea", &A::f_ClewDefinitionSurface,
             [](const A& p_sheet) { return asymmetric_boat(p_sheet) && p_sheet.f_ClewDefinitionMode == 0; }},
            {"BoatMeasurement_ClewDefinitionFootLength", &A::f_ClewDefinitionFootLength,
             [](const A& p_sheet) { return asymmetric_boat(p_sheet) && p_sheet.f_ClewDefinitionMode == 1; }},
            {"BoatMeasurement_ClewVerticalDirection", &A::f_directionEcoute, boat},
            {"BoatMeasurement_ClewLateralAngle", &A::f_angleEcouteRad, boat, &sheet_degrees},
            {"BoatMeasurement_TackRefOffset", &A::f_TackRefOffset, boat},
            {"BoatMeasurement_HeadRefOffset", &A::f_HeadRefOffset, boat},
            {"SailMeasurement_Luff", &A::f_S_LUFF, sail},
            {"SailMeasurement_Leech", &A::f_S_LEECH, sail},
            {"SailMeasurement_Foot", &A::f_S_FOOT, sail},
            {"SailMeasurement_SheetingAngle", &A::f_S_SheetingAngleRad, sail, &sheet_degrees},
        }),
    };
    return table;
}

t_AsyLmvOD::t_AsyLmvOD() {
    f_typeVoile = "Asy";
    // Inside a constructor the virtual call runs this class's raz, even when a derived class is
    // being built.
    raz();
}

// Resets the common sheet part and then the own fields. The values repeat the member initialisers
// in the header, so a changed default has to be changed in both places.
void t_AsyLmvOD::raz() {
    ResetSailSheet(1);
    for (float* v : {&f_headRefToMastBase, &f_tackRefToMastBase, &f_distamuredrisse, &f_distpouliedrisse,
                     &f_distpoulieamure, &f_distpoulieBoatCenterLine, &f_TetiereAngle, &f_TetiereTwist,
                     &f_MargeAmure, &f_MargeDrisse, &f_ClewDefinitionSurface, &f_ClewDefinitionFootLength,
                     &f_TackRefOffset, &f_HeadRefOffset, &f_S_LUFF, &f_S_LEECH, &f_S_FOOT})
        *v = 0;
    f_TetiereLongueur = 0.03f;
    f_MargeEcoute = 3.8f;
    f_ClewDefinitionMode = 0;
    f_directionEcoute = 0.3f;
    // 30 degrees; the table shows this angle and the sheeting angle in degrees through
    // sheet_degrees.
    f_angleEcouteRad = static_cast<float>(std::numbers::pi / 6);
    // 20 degrees in radians.
    f_S_SheetingAngleRad = 0.3490658f;
    f_AsyAttachments = 2;
    f_AsyAttachmentsHead = 2;
}

// ---- overrides ------------------------------------------------------------------------------------

void t_AsyLmvOD::KeepBoatValues(const SheetBoatValues& p_boat) {
    // The common values come first; the attachment-dependent ones are then set over them.
    SheetKind::KeepBoatValues(p_boat);
    // An attachment out of range is the bowsprit's (I2 for the head).
    const auto stay = [](int32_t p_attachment) {
        return p_attachment == 0 || p_attachment == 1 ? p_attachment : 2;
    };
    const SheetBoatValues::Stay tack = p_boat.StayOf(stay(f_AsyAttachments));
    f_WaterlineToDeckAtTackAttachment = tack.WaterlineToDeck;
    f_J2 = tack.J;
    f_I2 = p_boat.StayOf(stay(f_AsyAttachmentsHead)).I;
    // A chosen head attachment without a height falls back to the boat's I, provided that one is
    // given.
    if (f_I2 < 0.001f && p_boat.I > 0.001f)
        f_I2 = p_boat.I;
    // J2 and the freeboard change together so that the tack's position and height belong to the
    // same stay. With J2 at 0 and J at 4.5 the tack goes to 4.5 at the forestay's freeboard, and
    // SaveToDES then draws no bowsprit unless a measured tack distance puts the tack further
    // forward.
    if (f_J2 < 0.001f && p_boat.J > 0.001f) {
        f_J2 = p_boat.J;
        f_WaterlineToDeckAtTackAttachment = p_boat.WaterlineToDeckAtForestayPos;
    }
}

// The angles are kept twice: the base class gets them for its own use, and the fields here are the
// ones that are stored and written to the positioning element.
void t_AsyLmvOD::SetAnglesTetiere(float p_angleDeg, float p_twistDeg) {
    t_PriseCotesOD::SetAnglesTetiere(p_angleDeg, p_twistDeg);
    f_TetiereAngle = p_angleDeg;
    f_TetiereTwist = p_twistDeg;
}

// The result is an area or a length depending on the mode, so it has to be read together with
// GetTargetType, which gives 1 for the foot length and 0 otherwise.
float t_AsyLmvOD::GetTargetParameterValue() const {
    if (f_ClewDefinitionMode == 0)
        return f_ClewDefinitionSurface;
    if (f_ClewDefinitionMode == 1)
        return f_ClewDefinitionFootLength;
    return 0;
}

t_sailEdgesMeasurements t_AsyLmvOD::getSailEdgesMeasurements() const {
    // Edges are measured on an existing sail; a boat sheet has distances between attachments
    // instead and returns the defaults.
    if (f_ISBOATMEASUREMENT != 0)
        return DefaultSailEdgesMeasurements;
    return measured_sail_edges(f_S_LUFF, f_S_LEECH, f_S_FOOT, 1, 0, 0.01f, 18);
}

void t_AsyLmvOD::SaveInfoComplementaires(TStringList& p_dest) const {
    p_dest.Clear();
    p_dest.Add("Commentaire : " + f_COMMENT);
    add_flag_summary(p_dest, *this);
}

void t_AsyLmvOD::FillWithAppProject(t_AppProject* p_AppProject, const t_AppForm* p_AppForm,
                                    const t_AppForm* p_AppForm2) {
    t_PriseCotesOD::FillWithAppProject(p_AppProject, p_AppForm, p_AppForm2);
    // The base class is called even without a project; the sheet's own fields then stay as they
    // were.
    if (!p_AppProject)
        return;
    SetMeasuredOnBoat();
    AppFormAnswers asy(*p_AppProject, "Asy", p_AppForm, p_AppForm2);
    f_COMMENT = asy.Text("Asy_Comments");
    // The returned flag is not used: a mistyped answer leaves the field at its earlier value and
    // the import goes on.
    for (const auto& [question, field] : kAsyAnswers)
        asy.Number(question, this->*field);
    // The form has no questions for the values from here on, so they get fixed ones. They are not
    // those of raz: the clew margin becomes 0 instead of 3.8, and both attachments become 0, the
    // forestay and I, instead of 2.
    f_TetiereLongueur = 0.03f;
    f_ClewDefinitionMode = 0;
    f_ClewDefinitionSurface = 0;
    f_ClewDefinitionFootLength = 0;
    f_directionEcoute = 0.3f;
    f_angleEcouteRad = static_cast<float>(std::numbers::pi / 6);
    f_MargeAmure = 0;
    f_MargeDrisse = 0;
    f_MargeEcoute = 0;
    f_AsyAttachments = 0;
    f_AsyAttachmentsHead = 0;
    f_S_LUFF = 0;
    f_S_LEECH = 0;
    f_S_FOOT = 0;
    f_S_SheetingAngleRad = 0;
}

// ---- rig lines ------------------------------------------------------------------------------------

void t_AsyLmvOD::SaveToDES(const std::string& p_ident, TStringList& p_stringList) const {
    using namespace sheet_geometry;
    const double rake = f_MastRakeDegre * std::numbers::pi / 180.0;
    // Unit vector up the mast, leaning aft by the rake. A rake of 5 degrees gives about (-0.087,
    // 0.996), so a head 20 up the mast lies 1.74 aft and 19.92 above the deck.
    const Vec2 D{-std::sin(rake), std::cos(rake)};
    const double deckMast = f_WaterlineToDeckAtMastPos;
    const double deckTack = f_WaterlineToDeckAtTackAttachment;
    const auto n = [](double p_value) { return asymmetric_number(p_value); };
    // The bowsprit from the forestay's deck point to the tack, when the tack lies forward of J.
    const auto bowsprit = [&](const Vec2& T) {
        if (f_J >= T.x)
            return;
        SheetTube tube;
        tube.name = "BowSprit";
        tube.start = {f_J, f_WaterlineToDeckAtForestayPos, 0};
        tube.end = {T.x, T.y, 0};
        // An eighth of the mast width, but at least 0.01: a width of 0.2 gives 0.025, while 0.04
        // would give 0.005 and is raised to 0.01.
        tube.radius = std::max(0.01, f_MastWidth / 8.0);
        add_tube(p_stringList, tube);
    };
    // p_numbers must bring eight values separated by commas: head length, angle and twist, the
    // tack, head and clew margins, the clew direction and the clew angle in degrees. The head is a
    // parameter because the two kinds of sheet name that anchor differently.
    const auto positioning = [&](const std::string& p_head, const std::string& p_numbers) {
        add_positioning(p_stringList, p_ident,
                        "description=(AsyTackAnc, " + p_head + ", AsyClewAnc, " + p_numbers + ", , , )");
    };

    if (f_ISBOATMEASUREMENT != 1) {
        // The existing sail has no measured attachment distances, so its tack and head rest on J2
        // and I2 alone.
        if (f_I2 <= 0.001f || f_J2 <= 0.001f)
            return;
        const Vec2 T{f_J2, deckTack};
        // H is put on the raked mast line before face_crossing gets it; the front face pointer is
        // null on a sheet that has not received one.
        Vec2 H = Vec2{0, deckMast} + D * f_I2;
        face_crossing(f_poly3dFaceAvantMat.get(), {0, deckMast}, f_I2, H);
        // The clew anchor stands at the mast, moved sideways until its line from the tack makes
        // the sheeting angle with the centre line. At 20 degrees and J2 = 5 that is 0.364 * 5 =
        // 1.82.
        const Vec3 K{0, deckMast, std::tan(f_S_SheetingAngleRad) * f_J2};
        add_frame_start(p_stringList, "REF_" + p_ident);
        add_anchor(p_stringList, "AsyTackAnc", point3(T));
        add_anchor(p_stringList, "MAST_Head", point3(H));
        add_anchor(p_stringList, "AsyClewAnc", point3(K));
        bowsprit(T);
        positioning("MAST_Head", n(0.01) + "," + n(f_TetiereAngle) + "," + n(f_TetiereTwist) + "," + n(0) +
                                     "," + n(0) + "," + n(0) + "," + n(0) + "," + n(20));
        return;
    }

    // 1. and 2. The mast base and the tack.
    const Vec2 M{0, deckMast + f_RoofHeight};
    double tx = f_J2;
    // The measured distance is the slanted side of a right triangle whose upright side is the
    // height difference dy. With dy = 0.8 and a distance of 5, tx is sqrt(25 - 0.64) = 4.94. A
    // distance shorter than dy gives 0, and step 5 is then skipped.
    if (f_tackRefToMastBase > 0.001f) {
        const double dy = deckMast + f_RoofHeight - deckTack;
        tx = sqrt_clamped(static_cast<double>(f_tackRefToMastBase) * f_tackRefToMastBase - dy * dy);
    }
    const Vec2 T{tx, deckTack};
    // 3. The block's distances in the centre plane.
    const double lateral = f_distpoulieBoatCenterLine;
    double a = f_distpoulieamure;
    double b = f_distpouliedrisse;
    // The distances run to a block off the centre line, so the sideways part is taken out before
    // plane geometry is used: a distance of 5 with lateral 3 leaves 4. The block's anchor gets
    // lateral back as z.
    if (lateral >= 0.000001) {
        a = sqrt_clamped(a * a - lateral * lateral);
        b = sqrt_clamped(b * b - lateral * lateral);
    }
    const double L = f_distamuredrisse;
    // 4. The tack-head-block triangle (Heron's product at 0 when the sides form none) and the
    // first head estimate.
    const double s = (L + a + b) / 2;
    // With L = 5, a = 3 and b = 4, s is 6 and the area sqrt(6 * 1 * 3 * 2) = 6.
    const double aire = sqrt_clamped(s * (s - L) * (s - a) * (s - b));
    // Height of the head above the tack-to-block side, here taken as level: 2 * 6 / 3 = 4, which
    // puts the head 3 aft of the tack and 4 above it. A zero side a would divide by zero, so h is
    // 0 and the head lies straight aft.
    const double h = a > 0 ? 2 * aire / a : 0.0;
    Vec2 H = T + Vec2{-sqrt_clamped(L * L - h * h), h};
    // 5. The head from the mast base, else on the mast line or the front face.
    if (tx > 0.001) {
        Vec2 gauche;
        Vec2 droite;
        // The head is L from the tack and the measured distance from the mast base, so it lies
        // where the two circles meet. Without that distance, or when the circles miss each other,
        // the mast line decides.
        if (f_headRefToMastBase > 0.001f && circles_meet(M, T, f_headRefToMastBase, L, gauche, droite)) {
            H = gauche;
        } else {
            const bool avecI2 = f_I2 > 0.001f;
            // The radius and the centre must be chosen together: I2 is measured from the deck at
            // the mast, L from the tack.
            const double r = avecI2 ? static_cast<double>(f_I2) : L;
            const Vec2 C = avecI2 ? Vec2{0, deckMast} : T;
            t_vect2 x1{};
            t_vect2 x2{};
            // When the mast line misses the circle, H still holds the estimate from step 4 as it
            // goes into face_crossing.
            if (vect2_line_circle_intersection(point(C), point(M), point(D), static_cast<float>(r), x1, x2))
                // x2 lies further along D than x1.
                H = x1[1] > x2[1] ? vec(x1) : vec(x2);
            face_crossing(f_poly3dFaceAvantMat.get(), C, r, H);
        }
    }
    // 6. to 8. The luff's frame, the reference points and the clew block.
    const Vec2 u = unit(H - T);
    // Square to the luff on the clew's side: for a luff that leans aft, it points aft and down.
    const Vec2 nu = ccw(u);
    const Vec2 TR = T + u * f_TackRefOffset;
    // Measured down from the top of the luff as measured, not from H, which may lie at another
    // distance from the tack when I2 placed it.
    const Vec2 HR = T + u * (L - f_HeadRefOffset);
    const Vec2 HE = T + u * L;
    // Distance of the block from the luff line, from the same area with L as the base. In the 5,
    // 3, 4 example it is 2.4.
    const double k = L > 0 ? 2 * aire / L : 0.0;
    // The block lies 1.8 up the luff and 2.4 off it in that example, which for a luff direction of
    // (-0.6, 0.8) comes to (-3, 0) from the tack. Building it on the final luff keeps its
    // distances to the tack and to HE even when step 5 has turned the luff.
    const Vec2 B = T + u * sqrt_clamped(a * a - k * k) + nu * k;

    // 9. The lines.
    add_frame_start(p_stringList, "REF_" + p_ident);
    add_anchor(p_stringList, "AsyTackAnc", point3(T));
    add_anchor(p_stringList, "MAST_Hound", point3(H));
    add_anchor(p_stringList, "MAST_HoundEstimated", point3(HE));
    add_anchor(p_stringList, "AsyClewAnc", point3(Vec3{B.x, B.y, lateral}));
    bowsprit(T);
    const auto offsetTube = [&](const char* p_name, const Vec2& p_start, const Vec2& p_end) {
        SheetTube tube;
        tube.name = p_name;
        tube.start = {p_start.x, p_start.y, 0};
        tube.end = {p_end.x, p_end.y, 0};
        tube.radius = 0.01;
        add_tube(p_stringList, tube);
    };
    // Offsets up to 0.001 get no tube, as its two ends would practically coincide.
    if (f_TackRefOffset > 0.001f)
        offsetTube("TackRefOffset", T, TR);
    if (f_HeadRefOffset > 0.001f)
        offsetTube("HeadRefOffset", HE, HR);
    // Projected on the luff, this is the gap from the head reference to the real head. With L =
    // 20, an offset of 0.2 and H at 20.1 from the tack it is 20.1 - 19.8 = 0.3, so the difference
    // between measured and real luff is carried into the head margin.
    const Vec2 HmoinsHR = H - HR;
    // Names the three anchors added above, so those names must stay the same in both places.
    positioning("MAST_Hound", n(f_TetiereLongueur) + "," + n(f_TetiereAngle) + "," + n(f_TetiereTwist) + "," +
                                  n(norm(TR - T) + f_MargeAmure) + "," +
                                  n(HmoinsHR.x * u.x + HmoinsHR.y * u.y + f_MargeDrisse) + "," +
                                  n(f_MargeEcoute) + "," + n(f_directionEcoute) + "," +
                                  n(f_angleEcouteRad * 180.0 / std::numbers::pi));
}

} // namespace tv
