/*
 * Works out the sail's corners in the sail plane, places the backstay as a straight line, then
 * searches for the deepest leech profile that line does not cross. The mast rake gives the axes u
 * (up the luff) and n (aft), and each corner is built from them out of either the boat or the sail
 * measurements. The head's aft corner and the clew then fix the chord on which the profile is
 * drawn. Points stay in double and drop to float only for the curve, the crossing test and the
 * result.
 */
#include "geometry_forms/camber_estimate.h"

#include "curves/courbe_cubik.h"
#include "curves/crossings2d.h"
#include "foundation/tolerances.h"
#include "measurement/boat_sheet.h"
#include "measurement/mainsail_sheet.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tv {

namespace {

struct PlanePoint {
    double x = 0;
    double y = 0;
};

PlanePoint operator+(PlanePoint a, PlanePoint b) {
    return {a.x + b.x, a.y + b.y};
}
PlanePoint operator-(PlanePoint a, PlanePoint b) {
    return {a.x - b.x, a.y - b.y};
}
PlanePoint operator*(PlanePoint a, double k) {
    return {a.x * k, a.y * k};
}
double length_of(PlanePoint a) {
    return std::hypot(a.x, a.y);
}
// A zero-length vector comes back as zero instead of dividing by zero, so coinciding points add no
// offset and no NaN spreads into the corners.
PlanePoint unit_of(PlanePoint a) {
    const double length = length_of(a);
    return length > 0 ? a * (1.0 / length) : PlanePoint{};
}
// A quarter turn counter-clockwise.
PlanePoint turned(PlanePoint a) {
    return {-a.y, a.x};
}

// The clew from the three sides: along the luff direction u and across it along n.
PlanePoint clew_from_sides(PlanePoint tack, PlanePoint u, PlanePoint n, double luff, double foot,
                           double leech) {
    // A zero luff leaves nothing to divide by below, so the clew collapses onto the tack.
    if (luff == 0)
        return tack;
    // The law of cosines gives the foot's projection on the luff, and Heron's area gives the
    // distance across it. For luff 4, foot 3 and leech 5, along is 0, the area is 6 and the offset
    // 2 * 6 / 4 = 3, so the clew lies 3 along n from the tack.
    const double along = (luff * luff + foot * foot - leech * leech) / (2 * luff);
    const double half = (luff + foot + leech) / 2;
    const double square = half * (half - luff) * (half - foot) * (half - leech);
    // Sides that cannot close a triangle make the product negative; the clew then lies on the luff
    // line instead of becoming NaN.
    const double area = square > 0 ? std::sqrt(square) : 0;
    return tack + u * along + n * (2 * area / luff);
}

// Where the lines a + t da and b + s db meet; false when they are parallel.
bool lines_meet(PlanePoint a, PlanePoint da, PlanePoint b, PlanePoint db, PlanePoint& at) {
    const double det = da.x * db.y - da.y * db.x;
    if (std::fabs(det) < kSheetVanishingDivisor)
        return false;
    const PlanePoint w = b - a;
    // Crossing both sides of the line equation with db removes s and leaves t alone.
    const double t = (w.x * db.y - w.y * db.x) / det;
    at = a + da * t;
    return true;
}

t_vect3 as_vect3(PlanePoint p) {
    return {static_cast<float>(p.x), static_cast<float>(p.y), 0.0f};
}

} // namespace

CamberEstimate EstimateMaxCamber(const t_GvLmvOD& p_sheet, const t_BoatGenOD& p_boat) {
    const double rake = p_boat.f_MastRakeDegre * std::numbers::pi / 180.0;
    // The mast's direction, (0, P) turned by the rake, taken as the unit vector itself so that a boat
    // without P still has one.
    const PlanePoint u{-std::sin(rake), std::cos(rake)};
    // Without rake u is (0, 1) and n is (-1, 0): since x runs forward, adding along n moves a
    // point aft.
    const PlanePoint n = turned(u);
    const PlanePoint t0{};
    PlanePoint tack = t0;
    PlanePoint crane_top = u * p_boat.f_P + u * p_boat.f_MainMaxLuffToTopMast + n * p_boat.f_CraneLength;
    PlanePoint head;
    PlanePoint head_aft;
    PlanePoint clew;
    if (p_sheet.f_ISBOATMEASUREMENT == 1) {
        const double luff = p_sheet.f_B_MAXLUFF;
        const double foot = p_sheet.f_B_MAXFOOT;
        head = t0 + u * luff;
        head_aft = head + n * p_sheet.f_B_HEAD;
        // Taken from the head before its margin comes off, so the head margin does not lower the
        // crane.
        crane_top = head + u * p_boat.f_MainMaxLuffToTopMast + n * p_boat.f_CraneLength;
        // A boom angle of 0 or more decides the leech length; a negative one leaves it to the
        // measured leech.
        const double leech = p_sheet.f_B_BOOMANGLE >= 0
                                 ? t_GvLmvOD::TriangleSideFromAngle(p_sheet.f_B_BOOMANGLE,
                                                                    p_sheet.f_B_MAXFOOT, p_sheet.f_B_MAXLUFF)
                                 : p_sheet.f_B_MAXLEECH;
        clew = clew_from_sides(t0, u, n, luff, foot, leech);
        // The margins come off only after the triangle is solved from the maximum sides. The head
        // moves down the luff and the clew moves towards the tack; the slides offset then shifts
        // the luff and the head's aft corner aft, but not the clew.
        head = head - u * p_sheet.f_B_HEADMARGIN;
        head_aft = head_aft - u * p_sheet.f_B_HEADMARGIN;
        clew = clew - unit_of(clew - t0) * p_sheet.f_B_CLEWMARGIN;
        head = head + n * p_sheet.f_B_SLIDESOFFSET;
        head_aft = head_aft + n * p_sheet.f_B_SLIDESOFFSET;
        tack = t0 + n * p_sheet.f_B_SLIDESOFFSET;
    } else {
        head = t0 + u * p_sheet.f_S_LUFF;
        head_aft = head + n * p_sheet.f_S_HEAD;
        clew = clew_from_sides(t0, u, n, p_sheet.f_S_LUFF, p_sheet.f_S_FOOT, p_sheet.f_S_LEECH);
    }

    const PlanePoint chord = head_aft - clew;
    const double leech_length = length_of(chord);
    const PlanePoint chord_normal = turned(unit_of(chord));

    PlanePoint backstay_low = t0 + unit_of(clew - t0) * p_boat.f_TackToBackStay;
    double relative = leech_length > 0 ? p_sheet.f_BS_LEECHROACHCAMBERPOS / leech_length : 0;
    // A position that is missing or practically at the clew falls back to mid-leech, as does a
    // chord of no length. A position of 4 on a leech of 10 gives 0.4.
    if (relative < 0.001)
        relative = 0.5;

    // The sail's own camber at that height pushes the leech aft: the backstay is met as if its foot
    // stood that much further forward.
    const PlanePoint luff_point = tack + (head - tack) * relative;
    PlanePoint meet;
    if (lines_meet(luff_point, n, backstay_low, crane_top - backstay_low, meet)) {
        const double backstay = length_of(crane_top - backstay_low);
        // Both this length and s are divisors, so the foot is left where it is when either is
        // close to zero.
        if (backstay > 0.001) {
            const double s = length_of(meet - backstay_low) / backstay;
            if (s > 0.001)
                backstay_low = backstay_low - n * (0.033 * length_of(luff_point - meet) / s);
        }
    }

    t_courbe_cubik profile(as_vect3(clew), as_vect3(head_aft), as_vect3(chord_normal * leech_length));
    const t_vect2 point{static_cast<float>(backstay_low.x), static_cast<float>(backstay_low.y)};
    const PlanePoint direction = crane_top - backstay_low;
    const t_vect2 dir{static_cast<float>(direction.x), static_cast<float>(direction.y)};
    float depth = 0.3f;
    // Each pass redraws the profile at the current depth and stops at the first one without a
    // crossing, so a clear backstay ends the search at 0.3 at once. The steady step of 0.0005
    // guarantees an end after roughly 600 passes, when the depth drops below 0.
    for (;;) {
        profile.set_VaPoC1C2TavTarPotavPotar(depth, static_cast<float>(relative), 0.75f, 0.75f, 1.2f, 1.2f,
                                             1.0f, 1.0f);
        t_res_idpoly crossings;
        IntersectLineWithPolyline(profile.GetPolygone2d(), point, dir, crossings);
        if (crossings.nombre == 0 || depth < 0)
            break;
        depth -= 0.0005f;
    }
    // Searching down to a depth just below 0 would give a negative roach: none is the least.
    depth = std::max(depth, 0.0f);

    CamberEstimate result;
    result.leechLength = static_cast<float>(leech_length);
    result.relativeDepth = depth;
    // Both fractions scale with the chord: on a leech of 10, a relative position of 0.4 and a
    // depth of 0.1 give 4 and 1.
    result.position = static_cast<float>(relative * leech_length);
    result.camber = static_cast<float>(depth * leech_length);
    return result;
}

} // namespace tv
