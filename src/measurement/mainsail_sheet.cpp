/*
 * Holds a mainsail's measurements, taken either on the boat or on an existing sail, and turns them
 * into the attachment points of the sail. One static table ties the fields to their stored keys
 * and published variables; the fields are reset, filled from a mobile project or checked here. The
 * boat or sail flag decides which set of lengths counts in almost every step. For output, the
 * tack, head and clew are computed as a triangle in the side plane of the boat, together with the
 * crane and the backstay base, and the three sail points are then written as anchors with one
 * positioning element that refers to them by name.
 */
#include "measurement/mainsail_sheet.h"

#include "curves/polygone_2d.h"
#include "foundation/tolerances.h"
#include "foundation/units.h"
#include "measurement/app_answers.h"
#include "measurement/sail_order.h"
#include "measurement/sheet_fields.h"
#include "measurement/sheet_geometry.h"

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

using GvText = std::string t_GvLmvOD::*;
using GvFloat = float t_GvLmvOD::*;

bool mainsail_boat(const t_GvLmvOD& p_sheet) {
    return p_sheet.f_ISBOATMEASUREMENT == 1;
}

// Tests for exactly 0, where its counterpart tests for exactly 1, so a flag with another value
// publishes neither set of variables.
bool mainsail_sail(const t_GvLmvOD& p_sheet) {
    return p_sheet.f_ISBOATMEASUREMENT == 0;
}

// A camber means nothing without its place on the leech, so a position of 0.001 or less hides both
// roach variables.
bool mainsail_roach(const t_GvLmvOD& p_sheet) {
    return p_sheet.f_BS_LEECHROACHCAMBERPOS > 0.001f;
}

bool mainsail_rules(const t_GvLmvOD& p_sheet) {
    return p_sheet.f_ISMEASUREDSAIL == 1;
}

} // namespace

// The table is built on the first call and shared by all sheets. It holds member pointers and
// conditions, no values, so one copy serves them all.
const SheetTable<t_GvLmvOD>& t_GvLmvOD::Table() {
    using G = t_GvLmvOD;
    using enum SheetValueKind;
    const auto boat = &mainsail_boat;
    const auto sail = &mainsail_sail;
    const auto roach = &mainsail_roach;
    const auto rules = &mainsail_rules;
    // Max leech and boom angle exclude each other: a leech of 0 or more is published as the leech,
    // a negative one lets the angle through instead. CalculateAncPoints makes its choice with the
    // same test, so the two must change together. The GvFloat casts make the pointer a float
    // member of t_GvLmvOD, whichever class in the hierarchy declares the field.
    static const SheetTable<G> table = {
        .stored = sail_sheet_fields<G>({
            {"B_P", LargeLength, &G::f_B_MAXLUFF},
            {"B_E", LargeLength, &G::f_B_MAXFOOT},
            {"B_MAXLEECH", LargeLength, &G::f_B_MAXLEECH},
            {"B_BOOMANGLE", Angle, &G::f_B_BOOMANGLE},
            {"B_MeasurementMethod", Integer, &G::f_B_MeasurementMethod},
            {"B_CLEWMARGIN", LargeLength, &G::f_B_CLEWMARGIN},
            {"B_HEADMARGIN", LargeLength, &G::f_B_HEADMARGIN},
            {"B_SLIDESOFFSET", LargeLength, &G::f_B_SLIDESOFFSET},
            {"B_CRANE", LargeLength, GvFloat(&G::f_B_CRANE)},
            {"B_TACKBACKSTAY", LargeLength, GvFloat(&G::f_B_TACKBACKSTAY)},
            {"B_DISTPTOTOPMAST", LargeLength, GvFloat(&G::f_B_MAXLUFFTOTOPMAST)},
            {"B_HEAD", LargeLength, &G::f_B_HEAD},
            {"B_SHEETINGANGLE", Angle, &G::f_B_SHEETINGANGLE},
            {"S_LUFF", LargeLength, &G::f_S_LUFF},
            {"S_LEECH", LargeLength, &G::f_S_LEECH},
            {"S_FOOT", LargeLength, &G::f_S_FOOT},
            {"S_HEAD", LargeLength, &G::f_S_HEAD},
            {"S_LEECHROACHCAMBER", LargeLength, &G::f_BS_LEECHROACHCAMBER},
            {"S_LEECHROACHCAMBERPOS", LargeLength, &G::f_BS_LEECHROACHCAMBERPOS},
            {"M_88", LargeLength, &G::f_M_88},
            {"M_78", LargeLength, &G::f_M_78},
            {"M_34", LargeLength, &G::f_M_34},
            {"M_12", LargeLength, &G::f_M_12},
            {"M_14", LargeLength, &G::f_M_14},
            {"M_P", LargeLength, &G::f_M_P},
            {"M_E", LargeLength, &G::f_M_E},
            {"NomJauge", Text, &G::f_NomJauge},
        }),
        .runTime = back_face_values<G>({
            {&G::f_TetiereAngle},
            {&G::f_TetiereTwist},
        }),
        .variables = sail_sheet_variables<G>({
            {"BoatMeasurement_P", &G::f_B_MAXLUFF, boat},
            {"BoatMeasurement_E", &G::f_B_MAXFOOT, boat},
            {"BoatMeasurement_MaxLeech", &G::f_B_MAXLEECH,
             [](const G& p_sheet) { return mainsail_boat(p_sheet) && p_sheet.f_B_MAXLEECH >= 0; }},
            {"BoatMeasurement_BoomAngle", &G::f_B_BOOMANGLE,
             [](const G& p_sheet) { return mainsail_boat(p_sheet) && p_sheet.f_B_MAXLEECH < 0; }},
            {"BoatMeasurement_MeasurementMethod", &G::f_B_MeasurementMethod, boat},
            {"BoatMeasurement_ClewMargin", &G::f_B_CLEWMARGIN, boat},
            {"BoatMeasurement_HeadMargin", &G::f_B_HEADMARGIN, boat},
            {"BoatMeasurement_SlidesOffset", &G::f_B_SLIDESOFFSET, boat},
            {"BoatMeasurement_CraneLength", GvFloat(&G::f_B_CRANE), boat},
            {"BoatMeasurement_DistanceTackBackStay", GvFloat(&G::f_B_TACKBACKSTAY), boat},
            {"BoatMeasurement_DistancePMarkToTopMast", GvFloat(&G::f_B_MAXLUFFTOTOPMAST), boat},
            {"BoatMeasurement_HeadLength", &G::f_B_HEAD, boat},
            {"BoatMeasurement_Sheetingangle", &G::f_B_SHEETINGANGLE, boat},
            {"SailMeasurement_Luff", &G::f_S_LUFF, sail},
            {"SailMeasurement_Leech", &G::f_S_LEECH, sail},
            {"SailMeasurement_Foot", &G::f_S_FOOT, sail},
            {"SailMeasurement_Head", &G::f_S_HEAD, sail},
            {"Measurement_LeechRoachCamber", &G::f_BS_LEECHROACHCAMBER, roach},
            {"Measurement_LeechRoachCamberPos", &G::f_BS_LEECHROACHCAMBERPOS, roach},
            {"MeasurementRules_Type", &G::f_NomJauge, rules},
            {"MeasurementRules_Head", &G::f_M_88, rules},
            {"MeasurementRules_Girth7/8", &G::f_M_78, rules},
            {"MeasurementRules_Girth3/4", &G::f_M_34, rules},
            {"MeasurementRules_Girth1/2", &G::f_M_12, rules},
            {"MeasurementRules_Girth1/4", &G::f_M_14, rules},
            {"MeasurementRules_P", &G::f_M_P, rules},
            {"MeasurementRules_E", &G::f_M_E, rules},
        }),
    };
    return table;
}

t_GvLmvOD::t_GvLmvOD() {
    f_typeVoile = "Mainsail";
    // Called from a constructor, this runs the raz of this class even if a derived class overrides
    // it.
    raz();
}

void t_GvLmvOD::raz() {
    ResetSailSheet(0);
    f_B_MAXLUFF = 0;
    f_B_MAXFOOT = 0;
    // Negative means no leech is given, so the boom angle below closes the triangle: at 90
    // degrees, a luff of 12 and a foot of 4 give a leech of about 12.65.
    f_B_MAXLEECH = -1;
    f_B_BOOMANGLE = 90;
    f_B_MeasurementMethod = 0;
    // The zeros mean not yet measured. A sheet just reset does not pass IsValid in either mode,
    // since its luff and foot are under 0.1.
    for (float* v : {&f_B_CLEWMARGIN,
                     &f_B_HEADMARGIN,
                     &f_B_SLIDESOFFSET,
                     &f_B_CRANE,
                     &f_B_TACKBACKSTAY,
                     &f_B_MAXLUFFTOTOPMAST,
                     &f_B_HEAD,
                     &f_B_SHEETINGANGLE,
                     &f_S_LUFF,
                     &f_S_LEECH,
                     &f_S_FOOT,
                     &f_S_HEAD,
                     &f_BS_LEECHROACHCAMBER,
                     &f_BS_LEECHROACHCAMBERPOS,
                     &f_M_88,
                     &f_M_78,
                     &f_M_34,
                     &f_M_12,
                     &f_M_14,
                     &f_M_P,
                     &f_M_E})
        *v = 0;
    f_NomJauge.clear();
}

// ---- overrides ------------------------------------------------------------------------------------

void t_GvLmvOD::InitWithListeSailSpec(const ISailSpecList* p_ListeSailSpec, bool p_newPC) {
    // The base binding comes first, so that the list's method is written last and stands.
    t_PriseCotesOD::InitWithListeSailSpec(p_ListeSailSpec, p_newPC);
    const auto* liste = dynamic_cast<const t_ListeSailSpec*>(p_ListeSailSpec);
    // An existing sheet keeps the method it has, and a negative method in the list leaves a new
    // sheet's method alone. The cast gives null for a null list or one of another type, which
    // skips the step.
    if (p_newPC && liste && liste->f_MainsailMeasurementMethod >= 0)
        f_B_MeasurementMethod = liste->f_MainsailMeasurementMethod;
}

void t_GvLmvOD::SetAnglesTetiere(float p_angleDeg, float p_twistDeg) {
    f_TetiereAngle = p_angleDeg;
    f_TetiereTwist = p_twistDeg;
}

// The roach is applied on top of either result, so sheets measured on the boat carry it too, over
// the default edges.
t_sailEdgesMeasurements t_GvLmvOD::getSailEdgesMeasurements() const {
    t_sailEdgesMeasurements m = f_ISBOATMEASUREMENT == 0
                                    ? measured_sail_edges(f_S_LUFF, f_S_LEECH, f_S_FOOT, 1, 2, f_S_HEAD, 18)
                                    : DefaultSailEdgesMeasurements;
    set_leech_roach(m, f_BS_LEECHROACHCAMBER, f_BS_LEECHROACHCAMBERPOS);
    return m;
}

// Each test adds its own message instead of returning, so the user gets every faulty field at
// once.
bool t_GvLmvOD::IsValid(std::string& p_errors) const {
    std::string errors;
    if (f_ISBOATMEASUREMENT == 1) {
        if (f_B_MAXLUFF < 0.1f)
            AddErrorMessage(errors, "P");
        if (f_B_MAXFOOT < 0.1f)
            AddErrorMessage(errors, "E");
        // Accepts a real leech or a clear negative marker such as -1. Values between, such as 0.05
        // or -0.2, are refused, and so is NaN, because the test is a negated one.
        if (!(f_B_MAXLEECH >= 0.1f || f_B_MAXLEECH <= -0.5f))
            AddErrorMessage(errors, "Max leech");
        if (f_B_HEAD < 0.0005f)
            AddErrorMessage(errors, "Head");
        // With this method a head margin equal to P is refused: 12 less 12 leaves no luff, and the
        // point B in CalculateAncPoints would fall on the tack, leaving the sheeting axis T->B
        // without a direction. The clew margin is held against the foot in the same way.
        if (f_B_MeasurementMethod == 1) {
            if (std::fabs(f_B_HEADMARGIN - f_B_MAXLUFF) < 0.0005f)
                AddErrorMessage(errors, "Final luff");
            if (std::fabs(f_B_CLEWMARGIN - f_B_MAXFOOT) < 0.0005f)
                AddErrorMessage(errors, "Final foot");
        }
    } else {
        if (f_S_LUFF < 0.1f)
            AddErrorMessage(errors, "Luff");
        if (f_S_LEECH < 0.1f)
            AddErrorMessage(errors, "Leech");
        if (f_S_FOOT < 0.1f)
            AddErrorMessage(errors, "Foot");
        check_head_and_roach(errors, *this);
    }
    return ConcludeValidity(errors, p_errors);
}

void t_GvLmvOD::SaveInfoComplementaires(TStringList& p_dest) const {
    add_summary_head(p_dest, f_COMMENT, f_ModeIJPE, f_identificateur);
    if (f_ISBOATMEASUREMENT != 1)
        add_summary_values(
            p_dest, "Sails measurements - ",
            {{"Luff", f_S_LUFF}, {"Leech", f_S_LEECH}, {"Foot", f_S_FOOT}, {"Head", f_S_HEAD}});
    // This flag is independent of the boat or sail flag, so a summary can hold both blocks.
    if (f_ISMEASUREDSAIL == 1)
        add_summary_values(p_dest, "Measurement rules - ",
                           {{"Head width", f_M_88},
                            {"Width 7/8", f_M_78},
                            {"Width 3/4", f_M_34},
                            {"Width 1/2", f_M_12},
                            {"Width 1/4", f_M_14},
                            {"P", f_M_P},
                            {"E", f_M_E}});
}

// ---- mobile measurement projects ------------------------------------------------------------------

void t_GvLmvOD::FillWithAppProject(t_AppProject* p_AppProject, const t_AppForm* p_AppForm,
                                   const t_AppForm* p_AppForm2) {
    t_PriseCotesOD::FillWithAppProject(p_AppProject, p_AppForm, p_AppForm2);
    // The answers below are boat measurements, so the sheet is put in that mode whatever it held
    // before, and the sail lengths are cleared at the end.
    SetMeasuredOnBoat();
    if (p_AppProject) {
        AppFormAnswers mainsail(*p_AppProject, "Mainsail", p_AppForm, p_AppForm2);
        AppFormAnswers boat(*p_AppProject, "Boat", p_AppForm, p_AppForm2);
        f_COMMENT = mainsail.Text("Mainsail_Comments");
        // The chain stops at the first question that yields a number: the mainsail's own P, then
        // its max luff, and only then the P of the boat form. The foot below follows the same
        // order.
        if (!mainsail.Number("Mainsail_P", f_B_MAXLUFF) && !mainsail.Number("Mainsail_MaxLuff", f_B_MAXLUFF))
            boat.Number("Boat_P", f_B_MAXLUFF);
        if (!mainsail.Number("Mainsail_E", f_B_MAXFOOT) && !mainsail.Number("Mainsail_MaxFoot", f_B_MAXFOOT))
            boat.Number("Boat_E", f_B_MAXFOOT);
        mainsail.Number("Mainsail_MaxLeech", f_B_MAXLEECH);
        // The answer arrives in radians; only an answer that is a number becomes the angle.
        float boomAngle = std::numeric_limits<float>::quiet_NaN();
        mainsail.Number("Mainsail_BoomAngle", boomAngle);
        // An answer of 1.5 becomes about 85.9 degrees. Without a number the variable is still NaN
        // and the sheet's angle is kept.
        if (!std::isnan(boomAngle))
            f_B_BOOMANGLE = static_cast<float>(boomAngle * 180.0 / std::numbers::pi);
        mainsail.Number("Mainsail_LuffSlidesOffset", f_B_SLIDESOFFSET);
        mainsail.Number("Mainsail_CraneLength", f_B_CRANE);
        mainsail.Number("Mainsail_TackToBackstay", f_B_TACKBACKSTAY);
        mainsail.Number("Mainsail_MaxLuffToTopMast", f_B_MAXLUFFTOTOPMAST);
        mainsail.Number("Mainsail_HeadLength", f_B_HEAD);
    } else {
        f_COMMENT.clear();
        // The head and clew margins, the sheeting angle and the measurement method are not in this
        // list; neither branch writes them.
        for (float* v : {&f_B_MAXLUFF, &f_B_MAXFOOT, &f_B_MAXLEECH, &f_B_BOOMANGLE, &f_B_SLIDESOFFSET,
                         &f_B_CRANE, &f_B_TACKBACKSTAY, &f_B_MAXLUFFTOTOPMAST, &f_B_HEAD})
            *v = 0;
    }
    f_S_LUFF = 0;
    f_S_LEECH = 0;
    f_S_FOOT = 0;
    f_S_HEAD = 0;
}

// ---- attachment points ----------------------------------------------------------------------------

float t_GvLmvOD::TriangleAngleFromSides(float a, float b, float c) {
    // Law of cosines for the angle opposite side a: sides 3, 4, 5 give (25 + 16 - 9) / 40 = 0.8,
    // about 36.9 degrees. A side b or c near zero would make the divisor vanish, so it gives 90.
    if (b <= 0.001f || c <= 0.001f)
        return 90.0f;
    const double cosinus =
        (static_cast<double>(c) * c + static_cast<double>(b) * b - static_cast<double>(a) * a) /
        (2.0 * static_cast<double>(b) * c);
    // Sides that cannot meet, such as 10, 3, 4, give a cosine of about -3.1, outside the range of
    // acos. The negated test also catches NaN.
    if (!(cosinus >= -1.0 && cosinus <= 1.0))
        return 90.0f;
    return static_cast<float>(std::acos(cosinus) * 180.0 / std::numbers::pi);
}

// The same law the other way round: the side opposite an angle between b and c. At 90 degrees, 3
// and 4 give 5.
float t_GvLmvOD::TriangleSideFromAngle(float p_angleDeg, float b, float c) {
    const double carre = static_cast<double>(b) * b + static_cast<double>(c) * c -
                         2.0 * static_cast<double>(b) * c * std::cos(p_angleDeg * std::numbers::pi / 180.0);
    // Rounding can take the square slightly below zero when b and c are equal and the angle is 0;
    // the result is then 0 instead of NaN.
    if (!(carre > 0.0))
        return 0.0f;
    return static_cast<float>(std::sqrt(carre));
}

// Works in the side plane, with x positive forwards and y the height above the waterline, and
// fills all six points on every path. Only the clew can leave the plane, in the last step.
void t_GvLmvOD::CalculateAncPoints(t_vect3& pv_AncAmure, t_vect3& pv_AncDrisse, t_vect3& pv_AncEcoute,
                                   t_vect3& pv_BasePotence, t_vect3& pv_Extpotence, t_vect3& pv_BasePataras,
                                   bool p_WithSheetingAngle) const {
    using sheet_geometry::Vec2;
    const double rake = f_MastRakeDegre * std::numbers::pi / 180.0;
    // The unit vector up the mast: a positive rake leans it aft, towards negative x. Its quarter
    // turn n points aft and carries the crane when no face is used.
    const Vec2 u{-std::sin(rake), std::cos(rake)};
    const Vec2 n = sheet_geometry::ccw(u);
    const double deck = f_WaterlineToDeckAtMastPos;

    // The back face as a polyline of the side plane.
    const bool avecFace = f_poly3dFaceArriereMat && f_poly3dFaceArriereMat->GetCount() >= 2;
    const t_polygone_2d face =
        avecFace ? sheet_geometry::side_polyline(*f_poly3dFaceArriereMat) : t_polygone_2d();

    // 1. The tack on the back face at BAS from the roof point, else by the rake.
    Vec2 T{std::sin(-rake) * f_BASRoof - f_MastWidth, f_BASRoof + f_RoofHeight + deck};
    bool surFace = false;
    if (avecFace) {
        t_vect2 croisement{};
        // BAS is a straight distance here, the radius of a circle about the roof point. If the
        // circle misses the face, surFace stays false and boat measurements go up the mast
        // direction, even though a face exists.
        if (face.FirstCircleCrossing(t_vect2{-f_MastWidth, static_cast<float>(f_RoofHeight + deck)},
                                     f_BASRoof, croisement)) {
            T = sheet_geometry::vec(croisement);
            surFace = true;
        }
    }
    const auto surLaFace = [&](double p_distance, int32_t& pv_indice) {
        return sheet_geometry::vec(face.PointaAbs(static_cast<float>(p_distance), pv_indice));
    };

    Vec2 H;
    Vec2 baseGrue;
    Vec2 boutGrue;
    Vec2 B;
    Vec2 K;
    const bool bateau = f_ISBOATMEASUREMENT == 1;
    if (bateau) {
        double L = f_B_MAXLUFF;
        Vec2 e = u;
        if (surFace) {
            // 2. Along the face from the tack.
            const double d0 = face.PositionLongueurDevPoint(sheet_geometry::point(T));
            int32_t indice = 0;
            H = surLaFace(d0 + f_B_MAXLUFF, indice);
            baseGrue = surLaFace(d0 + f_B_MAXLUFF + f_B_MAXLUFFTOTOPMAST, indice);
            // The index still belongs to the crane base. The call for B overwrites it, so the
            // tangent has to be taken before that.
            const Vec2 tangente =
                sheet_geometry::vec(face.GetTangenteLocale(std::max(indice, 0), false, false));
            boutGrue = baseGrue + sheet_geometry::ccw(sheet_geometry::unit(tangente)) * f_B_CRANE;
            B = surLaFace(d0 + f_B_MAXLUFF - f_B_HEADMARGIN, indice);
            // P runs along the curved face, but the triangle needs the straight distance from tack
            // to head, which is shorter on a bent mast. Length and direction are replaced
            // together.
            L = sheet_geometry::norm(H - T);
            e = sheet_geometry::unit(H - T);
        } else {
            // 3. Straight up the mast direction.
            H = T + u * f_B_MAXLUFF;
            baseGrue = T + u * (f_B_MAXLUFF + f_B_MAXLUFFTOTOPMAST);
            boutGrue = baseGrue + n * f_B_CRANE;
            B = H - u * f_B_HEADMARGIN;
        }
        // 4. The leech given, or from the boom angle.
        const double D = f_B_MAXLEECH >= 0
                             ? f_B_MAXLEECH
                             : TriangleSideFromAngle(f_B_BOOMANGLE, f_B_MAXFOOT, static_cast<float>(L));
        // 5. The clew by Heron.
        K = sheet_geometry::clew_from_sides(H, e, L, f_B_MAXFOOT, D);
    } else {
        // 7. Sail measurements: the luff along the face from the tack.
        H = T + u * f_S_LUFF;
        // The luff of a measured sail is the radius of a circle about the tack, so it counts as a
        // straight distance, unlike P above. Without a crossing the head stays on the mast
        // direction.
        if (avecFace) {
            t_vect2 croisement{};
            if (face.FirstCircleCrossing(sheet_geometry::point(T), f_S_LUFF, croisement))
                H = sheet_geometry::vec(croisement);
        }
        // A zero luff puts the head on the tack, which has no direction to normalise, so the mast
        // direction stands in.
        const Vec2 e = sheet_geometry::norm(H - T) > 0 ? sheet_geometry::unit(H - T) : u;
        K = sheet_geometry::clew_from_sides(H, e, f_S_LUFF, f_S_FOOT, f_S_LEECH);
        // A measured sail has no crane and no head margin, so these points fall on the head and
        // the backstay line starts there.
        baseGrue = H;
        boutGrue = H;
        B = H;
    }

    // 6. The backstay base: the line from the crane end through the point at the backstay distance
    // aft of the tack, at the stern deck height.
    const Vec2 Q{T.x - f_B_TACKBACKSTAY, T.y};
    // Used as it stands when the crane end and Q are at nearly the same height, since the division
    // below would then blow up.
    Vec2 pataras{Q.x, static_cast<double>(f_WaterlineToDeckAtStern)};
    if (std::fabs(Q.y - boutGrue.y) > kSheetVanishingDivisor) {
        // A factor above 1 carries the line on past Q: from a crane end at (-0.5, 15) through Q at
        // (-4, 3) down to a stern deck at 1, t is 14 / 12 and the base lies at x = -4.58.
        const double t = (f_WaterlineToDeckAtStern - boutGrue.y) / (Q.y - boutGrue.y);
        pataras = boutGrue + (Q - boutGrue) * t;
    }

    // 8. In the side plane; the clew of boat measurements turned about T->B by the sheeting angle.
    pv_AncAmure = sheet_geometry::point3(T);
    pv_AncDrisse = sheet_geometry::point3(H);
    pv_BasePotence = sheet_geometry::point3(baseGrue);
    pv_Extpotence = sheet_geometry::point3(boutGrue);
    pv_BasePataras = sheet_geometry::point3(pataras);
    sheet_geometry::Vec3 clew{K.x, K.y, 0};
    // The axis runs through B, the head lowered by its margin, so tack and head stay in place
    // while the clew swings sideways. The clew of a measured sail stays in the plane.
    if (bateau && p_WithSheetingAngle)
        clew = sheet_geometry::rotate_about_axis(clew, {T.x, T.y, 0}, {B.x - T.x, B.y - T.y, 0},
                                                 f_B_SHEETINGANGLE * std::numbers::pi / 180.0);
    pv_AncEcoute = sheet_geometry::point3(clew);
}

void t_GvLmvOD::SaveToDES(const std::string& p_ident, TStringList& p_stringList) const {
    t_vect3 amure{};
    t_vect3 drisse{};
    t_vect3 ecoute{};
    t_vect3 basePotence{};
    t_vect3 extPotence{};
    t_vect3 basePataras{};
    // The points are worked out anew on each call, from the current fields, with the sheeting
    // angle applied.
    CalculateAncPoints(amure, drisse, ecoute, basePotence, extPotence, basePataras, true);
    const bool bateau = f_ISBOATMEASUREMENT == 1;
    const float tetiere = bateau ? f_B_HEAD : f_S_HEAD;
    // The anchors stand at the full P and E; the margins are not taken off them but passed on as
    // values of the positioning element. A measured sail has none, so they are 0.
    const float margeDrisse = bateau ? f_B_HEADMARGIN : 0.0f;
    const float margeEcoute = bateau ? f_B_CLEWMARGIN : 0.0f;
    const float slides = bateau ? f_B_SLIDESOFFSET : 0.0f;
    sheet_geometry::add_frame_start(p_stringList, "REF_" + p_ident);
    // These three names must match those in the description below letter for letter, as it refers
    // to the anchors by name.
    sheet_geometry::add_anchor(p_stringList, "MAST_TackAnc", amure);
    sheet_geometry::add_anchor(p_stringList, "MAST_HeadAnc", drisse);
    sheet_geometry::add_anchor(p_stringList, "BOOM_ClewAnc", ecoute);
    const auto f = [](float p_value) { return float_to_text(static_cast<double>(p_value)); };
    const std::string zero = float_to_text(0.0);
    // The values carry no names, so each one counts by its place, the blank ones included. Adding
    // or dropping a comma would shift all that follow.
    sheet_geometry::add_positioning(
        p_stringList, p_ident,
        "description=(MAST_TackAnc, MAST_HeadAnc, BOOM_ClewAnc," + f(tetiere) + "," + f(f_TetiereAngle) +
            "," + f(f_TetiereTwist) + "," + zero + "," + f(margeDrisse) + "," + f(margeEcoute) + "," + zero +
            "," + zero + ", , , " + "," + zero + ", " + "," + zero + "," + zero + "," + zero + "," + zero +
            ", , " + "," + zero + "," + zero + "," + zero + "," + f(slides) + ",1" + ")");
}

} // namespace tv
