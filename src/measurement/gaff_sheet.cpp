/*
 * Holds the gaff sail sheet's behaviour: which values are stored and offered as variables, how
 * they are reset and checked, and how they become four corners and a gaff in the rig. One flag
 * selects between two sets of values, those measured on the boat and those of an existing sail.
 * Several boat values are alternatives, so the table's conditions, the checks and the corner
 * calculation have to agree on which one takes precedence. The corners are computed in the order
 * tack, throat, clew, peak, each from the earlier ones, and the rig lines are then written from
 * them.
 */
#include "measurement/gaff_sheet.h"

#include "foundation/circles.h"
#include "foundation/units.h"
#include "measurement/sheet_fields.h"
#include "measurement/sheet_geometry.h"
#include "measurement/sheet_variables.h"

#include <pugixml.hpp>

#include <cmath>
#include <numbers>
#include <vector>

namespace tv {

namespace {

using GaffText = std::string t_GaffGenOD::*;

// Compares with 1 exactly, as gaff_sail compares with 0, so a flag holding another number
// satisfies neither condition.
bool gaff_boat(const t_GaffGenOD& p_sheet) {
    return p_sheet.f_ISBOATMEASUREMENT == 1;
}

bool gaff_sail(const t_GaffGenOD& p_sheet) {
    return p_sheet.f_ISBOATMEASUREMENT == 0;
}

// Zero, the value raz leaves, counts as not given. CalculateAncPoints uses the same 0.000001 limit
// before it tries a length, so change both together.
bool gaff_given(float p_length) {
    return p_length > 0.000001f;
}

// Zero degrees is a real angle, so absence is marked by a value out of range: raz stores 100000,
// which fails this test, while -360 and 360 still pass.
bool gaff_angle_given(float p_angle) {
    return std::fabs(p_angle) <= kGaffAngleLimit;
}

std::string gaff_summary_number(float p_value) {
    return format_number(3, true, 0, static_cast<double>(p_value), 0.0f, 0.0f, false, true);
}

// The point of the circle of the two spheres (around p_centre, radius p_radius, and around the
// throat, radius h) in the gaff's plane (through the throat, normal N) with the smaller x.
bool gaff_peak_on_spheres(const t_vect3& p_centre, float p_radius, const t_vect3& p_throat, float h,
                          const t_vect3& N, t_vect3& pv_peak) {
    // Spheres one inside the other have no common point either.
    const double d = sheet_geometry::norm(sheet_geometry::Vec3{p_throat[0], p_throat[1], p_throat[2]} -
                                          sheet_geometry::Vec3{p_centre[0], p_centre[1], p_centre[2]});
    // Two spheres touch when the distance of their centres lies between the difference and the sum
    // of the radii. With radii 5 and 2 that is 3 to 7: at 8 they are apart, at 2 the smaller is
    // inside the larger.
    if (d > static_cast<double>(p_radius) + h || d < std::fabs(static_cast<double>(p_radius) - h))
        return false;
    t_vect3 centre{};
    float rayon = 0;
    t_vect3 axe{};
    if (!vect3_sphere_sphere_intersection(p_centre, p_throat, p_radius, h, centre, rayon, axe))
        return false;
    t_vect3 x1{};
    t_vect3 x2{};
    if (!vect3_circle_plane_intersection(centre, axe, p_throat, rayon, N, x1, x2))
        return false;
    // The circle crosses the plane at two points. The smaller x is the side towards which the foot
    // and gaff run from the mast; with equal x the first point is kept.
    pv_peak = x2[0] < x1[0] ? x2 : x1;
    return true;
}

} // namespace

const SheetTable<t_GaffGenOD>& t_GaffGenOD::Table() {
    using G = t_GaffGenOD;
    using enum SheetValueKind;
    constexpr SheetFieldRead strict = SheetFieldRead::Strict;
    const auto boat = &gaff_boat;
    const auto sail = &gaff_sail;
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid. The conditions capture nothing local; they work from the sheet handed to them.
    static const SheetTable<G> table = {
        .stored = sail_sheet_fields<G>(
            {
                {"B_LuffStraightLength", LargeLength, &G::f_B_LuffStraightLength, 0, strict},
                {"B_FootStraightLength", LargeLength, &G::f_B_FootStraightLength, 0, strict},
                {"B_BoomAngleVsHoriz", Angle, &G::f_B_BoomAngleVsVertDeg, 0, strict},
                {"B_ClewThroatStraightLength", LargeLength, &G::f_B_ClewThroatStraightLength, 0, strict},
                {"B_HeadTwist", Angle, &G::f_B_HeadTwistDeg, 0, strict},
                {"B_HeadStraightLength", LargeLength, &G::f_B_HeadStraightLength, 0, strict},
                {"B_HeadAngle", Angle, &G::f_B_HeadAngleVsVertDeg, 0, strict},
                {"B_LeechStraightLength", LargeLength, &G::f_B_LeechStraightLength, 0, strict},
                {"B_TackToPeakStraightLength", LargeLength, &G::f_B_TackToPeakStraightLength, 0, strict},
                {"S_LUFF", LargeLength, &G::f_S_LUFF, 0, strict},
                {"S_FOOT", LargeLength, &G::f_S_FOOT, 0, strict},
                {"S_CLEWTHROAT", LargeLength, &G::f_S_CLEWTHROAT, 0, strict},
                {"S_LEECH", LargeLength, &G::f_S_LEECH, 0, strict},
                {"S_HEAD", LargeLength, &G::f_S_HEAD, 0, strict},
                {"S_HEADTWIST", AngleRadians, &G::f_S_HEADTWIST, 0, strict},
            },
            strict),
        .runTime = back_face_values<G>({}),
        .variables = sail_sheet_variables<G>({
            {"BoatMeasurement_TackToThroat", &G::f_B_LuffStraightLength, boat},
            {"BoatMeasurement_TackToClew", &G::f_B_FootStraightLength, boat},
            {"BoatMeasurement_BoomAngle", &G::f_B_BoomAngleVsVertDeg,
             [](const G& p_sheet) {
                 // The boom angle and the clew to throat length are alternatives. Once the length
                 // is given this condition is false and the next one true, matching
                 // CalculateAncPoints, which tries the length first.
                 return gaff_boat(p_sheet) && !gaff_given(p_sheet.f_B_ClewThroatStraightLength);
             }},
            {"BoatMeasurement_ClewToThroat", &G::f_B_ClewThroatStraightLength,
             [](const G& p_sheet) {
                 return gaff_boat(p_sheet) && gaff_given(p_sheet.f_B_ClewThroatStraightLength);
             }},
            {"BoatMeasurement_GaffTwist", &G::f_B_HeadTwistDeg, boat},
            {"BoatMeasurement_ThroatToPeak", &G::f_B_HeadStraightLength, boat},
            {"BoatMeasurement_GaffAngle", &G::f_B_HeadAngleVsVertDeg,
             [](const G& p_sheet) {
                 // The peak has three alternatives, and on a boat sheet exactly one of these three
                 // conditions holds: tack to peak when given, else clew to peak, else the gaff
                 // angle. CalculateAncPoints tries them in the same order.
                 return gaff_boat(p_sheet) && !gaff_given(p_sheet.f_B_LeechStraightLength) &&
                        !gaff_given(p_sheet.f_B_TackToPeakStraightLength);
             }},
            {"BoatMeasurement_ClewToPeak", &G::f_B_LeechStraightLength,
             [](const G& p_sheet) {
                 return gaff_boat(p_sheet) && gaff_given(p_sheet.f_B_LeechStraightLength) &&
                        !gaff_given(p_sheet.f_B_TackToPeakStraightLength);
             }},
            {"BoatMeasurement_TackToPeak", &G::f_B_TackToPeakStraightLength,
             [](const G& p_sheet) {
                 return gaff_boat(p_sheet) && gaff_given(p_sheet.f_B_TackToPeakStraightLength);
             }},
            {"SailMeasurement_Luff", &G::f_S_LUFF, sail},
            {"SailMeasurement_Foot", &G::f_S_FOOT, sail},
            {"SailMeasurement_ClewThroat", &G::f_S_CLEWTHROAT, sail},
            {"SailMeasurement_Leech", &G::f_S_LEECH, sail},
            {"SailMeasurement_Head", &G::f_S_HEAD, sail},
            {"SailMeasurement_HeadTwist", &G::f_S_HEADTWIST, sail},
        }),
    };
    return table;
}

t_GaffGenOD::t_GaffGenOD() {
    f_typeVoile = "Gaff sail";
    // Inside a constructor the virtual call reaches this class's own raz, even when a derived
    // object is being built.
    raz();
}

void t_GaffGenOD::raz() {
    ResetSailSheet(0);
    for (float* v :
         {&f_B_LuffStraightLength, &f_B_FootStraightLength, &f_B_ClewThroatStraightLength, &f_B_HeadTwistDeg,
          &f_B_HeadStraightLength, &f_B_LeechStraightLength, &f_B_TackToPeakStraightLength, &f_S_LUFF,
          &f_S_FOOT, &f_S_CLEWTHROAT, &f_S_LEECH, &f_S_HEAD, &f_S_HEADTWIST})
        *v = 0;
    // The two angles get an out-of-range number instead of 0, because 0 would be taken as a given
    // angle pointing straight up. The twist is zeroed above, since no twist is a usable value.
    f_B_BoomAngleVsVertDeg = 100000;
    f_B_HeadAngleVsVertDeg = 100000;
}

// ---- overrides ------------------------------------------------------------------------------------

t_sailEdgesMeasurements t_GaffGenOD::getSailEdgesMeasurements() const {
    // Any flag other than 0 gives the default edges: the S_ measurements describe an existing sail
    // and say nothing about a boat sheet.
    if (f_ISBOATMEASUREMENT != 0)
        return DefaultSailEdgesMeasurements;
    t_sailEdgesMeasurements m =
        measured_sail_edges(f_S_LUFF, f_S_LEECH, f_S_FOOT, 1, 0, f_S_HEAD, f_S_HEADTWIST);
    // The four-cornered sail keeps its luff and head as built and its clew-throat length.
    m.mode = 1;
    m.luffGeo = true;
    m.headGeo = true;
    m.clewThroatLength = f_S_CLEWTHROAT;
    return m;
}

// Collects one message per missing value instead of stopping at the first, then leaves the verdict
// and the output text to ConcludeValidity. Only the group chosen by the flag is checked, so
// leftovers in the other group do no harm here.
bool t_GaffGenOD::IsValid(std::string& p_errors) const {
    std::string errors;
    if (f_ISBOATMEASUREMENT == 1) {
        if (f_B_LuffStraightLength < 0.1f)
            AddErrorMessage(errors, "Tack to throat");
        if (f_B_FootStraightLength < 0.1f)
            AddErrorMessage(errors, "Tack to clew");
        // Either value is enough. A boom angle of 85 passes with no length, and a length of 5
        // passes with the angle still at 100000; the message appears when both are missing.
        if (!gaff_angle_given(f_B_BoomAngleVsVertDeg) && f_B_ClewThroatStraightLength < 0.1f)
            AddErrorMessage(errors, "Clew to throat or boom angle");
        if (!gaff_angle_given(f_B_HeadTwistDeg))
            AddErrorMessage(errors, "Gaff twist");
        if (f_B_HeadStraightLength < 0.1f)
            AddErrorMessage(errors, "Throat to peak");
        // One of the three is enough to place the peak, so the message needs the angle out of
        // range and both lengths under 0.1.
        if (!gaff_angle_given(f_B_HeadAngleVsVertDeg) && f_B_LeechStraightLength < 0.1f &&
            f_B_TackToPeakStraightLength < 0.1f)
            AddErrorMessage(errors, "Gaff angle or clew to peak or tack to peak");
    } else {
        if (f_S_LUFF < 0.1f)
            AddErrorMessage(errors, "Luff");
        if (f_S_FOOT < 0.1f)
            AddErrorMessage(errors, "Foot");
        if (f_S_CLEWTHROAT < 0.1f)
            AddErrorMessage(errors, "Clew-Throat");
        if (f_S_LEECH < 0.1f)
            AddErrorMessage(errors, "Leech");
        // The head has a much lower limit than the other edges, so a sail with a very short head,
        // such as 0.02, is still accepted.
        if (f_S_HEAD < 0.0005f)
            AddErrorMessage(errors, "Head");
    }
    return ConcludeValidity(errors, p_errors);
}

void t_GaffGenOD::SaveInfoComplementaires(TStringList& p_dest) const {
    p_dest.Clear();
    p_dest.Add("Comment: " + f_COMMENT);
    if (f_ISBOATMEASUREMENT != 1) {
        p_dest.Add("Sails measurements - Luff: " + gaff_summary_number(f_S_LUFF));
        p_dest.Add("Sails measurements - Foot: " + gaff_summary_number(f_S_FOOT));
        p_dest.Add("Sails measurements - Clew-Throat: " + gaff_summary_number(f_S_CLEWTHROAT));
        p_dest.Add("Sails measurements - Leech: " + gaff_summary_number(f_S_LEECH));
        p_dest.Add("Sails measurements - Head: " + gaff_summary_number(f_S_HEAD));
    }
}

void t_GaffGenOD::FillWithAppProject(t_AppProject* p_AppProject, const t_AppForm* p_AppForm,
                                     const t_AppForm* p_AppForm2) {
    t_PriseCotesOD::FillWithAppProject(p_AppProject, p_AppForm, p_AppForm2);
    // Comes after the base class's fill, so the flags it sets are the last ones written.
    SetMeasuredOnBoat();
}

// ---- corners and rig lines ------------------------------------------------------------------------

void t_GaffGenOD::CalculateAncPoints(t_vect3& pv_tack, t_vect3& pv_throat, bool /*p_WithSheetingAngle*/,
                                     t_vect3& pv_peak, t_vect3& pv_clew) const {
    using namespace sheet_geometry;
    const bool bateau = f_ISBOATMEASUREMENT == 1;
    const double r = f_MastRakeDegre * std::numbers::pi / 180.0;
    // Unit vector up the raked mast. Without rake it is (0, 1); a positive rake tips it towards
    // negative x.
    const Vec2 D{-std::sin(r), std::cos(r)};
    // A missing back face and an empty one both become nil, so the steps below need to test one
    // pointer only.
    const t_polygone_3d* P = f_poly3dFaceArriereMat && f_poly3dFaceArriereMat->GetCount() > 0
                                 ? f_poly3dFaceArriereMat.get()
                                 : nullptr;
    const double roof = static_cast<double>(f_RoofHeight) + f_WaterlineToDeckAtMastPos;

    // 1. The tack on the back face at the boom height, else by the rake.
    Vec2 T{-std::sin(r) * f_BASRoof - f_MastWidth, f_BASRoof + roof};
    // The result is not tested because T already holds the position by the rake. Without rake,
    // with a mast width of 0.2, a boom height of 1 and a roof level of 1.5, that position is
    // (-0.2, 2.5).
    face_crossing(P, {-static_cast<double>(f_MastWidth), roof}, f_BASRoof, T);
    // 2. The throat on the face, along it, or along the mast.
    const double Lf = bateau ? f_B_LuffStraightLength : f_S_LUFF;
    Vec2 Q = T + D * Lf;
    // Q already holds the throat along the mast. When there is a face but no crossing at the luff
    // length, the throat is set at that length from the tack towards the face's last point
    // instead.
    if (!face_crossing(P, T, Lf, Q) && P) {
        const t_vect3 dernier = P->get_element(P->GetCount() - 1);
        Q = T + unit(Vec2{dernier[0], dernier[1]} - T) * Lf;
    }
    // 3. The clew by the two circles, else by the boom angle.
    const double c = bateau ? f_B_ClewThroatStraightLength : f_S_CLEWTHROAT;
    const double f = bateau ? f_B_FootStraightLength : f_S_FOOT;
    // An existing sail has no boom angle, so its fallback is 90 degrees from the vertical, which
    // puts the clew level with the tack on the negative x side.
    const double beta = bateau ? f_B_BoomAngleVsVertDeg * std::numbers::pi / 180.0 : std::numbers::pi / 2;
    Vec2 C = T + Vec2{-std::sin(beta), std::cos(beta)} * f;
    Vec2 x1;
    Vec2 x2;
    // The foot is the radius around the tack, the clew to throat length the one around the throat.
    // With the tack at (0, 0), the throat at (0, 4), a foot of 3 and a length of 5, the circles
    // meet at x = 3 and x = -3, and the clew is (-3, 0).
    if (c > 0.000001 && circles_meet(T, Q, f, c, x1, x2))
        C = x1.x < x2.x ? x1 : x2;
    // 4. In the side plane.
    pv_tack = point3(T);
    pv_throat = point3(Q);
    pv_clew = point3(C);

    // 5. The peak: by the tack sphere, else the leech sphere, in the gaff's plane; else along the
    // gaff turned by its angle.
    const double tau =
        bateau ? f_B_HeadTwistDeg * std::numbers::pi / 180.0 : static_cast<double>(f_S_HEADTWIST);
    // An existing sail has no tack to peak length; 0 skips the first attempt and its leech
    // decides.
    const double p = bateau ? f_B_TackToPeakStraightLength : 0.0;
    const double h = bateau ? f_B_HeadStraightLength : f_S_HEAD;
    const double l = bateau ? f_B_LeechStraightLength : f_S_LEECH;
    const double gamma = bateau ? f_B_HeadAngleVsVertDeg * std::numbers::pi / 180.0 : std::numbers::pi / 2;
    // G is the level gaff direction: (-1, 0, 0) without twist, swinging towards positive z as the
    // twist grows. N is level and square to it, so the plane through the throat with normal N is
    // the upright plane holding the gaff.
    const Vec3 G{-std::cos(tau), 0, std::sin(tau)};
    const Vec3 N = cross(Vec3{0, 1, 0}, G);
    bool trouve = p > 0.000001 && gaff_peak_on_spheres(pv_tack, static_cast<float>(p), pv_throat,
                                                       static_cast<float>(h), point3(N), pv_peak);
    // Also reached when a tack to peak length was given but its sphere does not meet the gaff's,
    // so the leech serves as a second chance before the angle.
    if (!trouve)
        trouve = l > 0.000001 && gaff_peak_on_spheres(pv_clew, static_cast<float>(l), pv_throat,
                                                      static_cast<float>(h), point3(N), pv_peak);
    if (!trouve) {
        // The angle counts from the vertical while G is level, hence the 90 degrees taken off: a
        // gaff angle of 90 turns nothing and the gaff stays level.
        const Vec3 direction = rotate_about_axis(G, Vec3{}, N, gamma - std::numbers::pi / 2);
        pv_peak = point3(Vec3{Q.x, Q.y, 0} + direction * h);
    }
}

void t_GaffGenOD::SaveToDES(const std::string& p_ident, TStringList& p_stringList) const {
    using namespace sheet_geometry;
    t_vect3 tack{};
    t_vect3 throat{};
    t_vect3 peak{};
    t_vect3 clew{};
    CalculateAncPoints(tack, throat, false, peak, clew);
    const float H = f_ISBOATMEASUREMENT == 1 ? f_B_HeadStraightLength : f_S_HEAD;
    add_frame_start(p_stringList, "REF_" + p_ident);
    add_anchor(p_stringList, "MAST_TackAnc", tack);
    add_anchor(p_stringList, "MAST_GaffAnc", throat);
    add_anchor(p_stringList, "BOOM_ClewAnc", clew);
    SheetTube gaff;
    gaff.name = "Gaff";
    gaff.start = {throat[0], throat[1], throat[2]};
    gaff.end = {peak[0], peak[1], peak[2]};
    // The spar's radius follows the gaff's length, so a gaff of 3 gets 0.04. The same radius
    // offsets the tube below.
    const double R = norm(gaff.end - gaff.start) / 75;
    gaff.radius = R;
    gaff.withOffsets = true;
    gaff.offset = {-R, 0};
    gaff.reference = "MAST_GaffAnc";
    gaff.endPointName = "PeakAnc";
    add_tube(p_stringList, gaff);
    const std::string z = "," + float_to_text(0.0);
    // The names in this text must match the anchors and the tube added above, including "Gaff" and
    // "PeakAnc"; renaming one there means renaming it here. The zeros and blanks hold places in a
    // list read by position.
    add_positioning(p_stringList, p_ident,
                    "description=(MAST_TackAnc, MAST_GaffAnc, BOOM_ClewAnc," + float_to_text(H) + z + z + z +
                        z + z + z + z + ", , , " + z + ", " + z + z + z + z + ", " + "Gaff" + ", PeakAnc" +
                        z + z + z + z + ",1" + ")");
}

} // namespace tv
