#include "script_operations/script_searches.h"

#include "curves/polygone_2d.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "seams/couture.h"
#include "surface/contour_zone.h"
#include "zones/arbre_zones.h"
#include "zones/script_decoupe.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace tv {

namespace {

// Separation modes of a radial block.
constexpr int32_t kRadialEvolvingWidthMode = 1;
constexpr int32_t kRadialPanelCountMode = 2;
constexpr int32_t kRadialEdgeDivisionMode = 3;
// The side whose division points the radial seams aim at.
constexpr int32_t kRadialDividedSide = 2;
// The aiming line of the fan and division modes starts this far along the direction of advance.
constexpr float kRadialAimingStep = 0.0001f;
// The corner search that the centre offsets start from: steps either way, the reach as a multiple
// of the larger offset, the turning angle a corner exceeds.
constexpr int32_t kRadialCentreCornerSteps = 3;
constexpr float kRadialCentreReachFactor = 2.0f;
constexpr float kRadialCentreCornerAngle = std::numbers::pi_v<float> / 16.0f;
// The fan's sides lie this fraction of the reference length from its centre: on the remaining
// corners, or on the remaining contour when the part has fewer corners than kRadialFanMinCorners.
constexpr float kRadialFanReachCorners = 5.0f;
constexpr float kRadialFanReachContour = 2.0f;
constexpr int32_t kRadialFanMinCorners = 4;

// The tilt of a star ray from the reference.
constexpr float kStarRayTilt = std::numbers::pi_v<float> / 8.0f;

// p_point turned about p_centre counter-clockwise by p_angle (radians).
t_vect2 star_turned_about(t_vect2 p_point, t_vect2 p_centre, float p_angle) {
    const float c = std::cos(p_angle);
    const float s = std::sin(p_angle);
    const t_vect2 v = vect2_sub(p_centre, p_point);
    return {p_centre[0] + v[0] * c - v[1] * s, p_centre[1] + v[0] * s + v[1] * c};
}

// The crossing nearer p_from (the second on a tie) or farther from it (the second on a tie).
t_vect2 star_nearer(const t_res_idpoly& p_res, t_vect2 p_from) {
    return vect2_distance_sq(p_res.point[0], p_from) < vect2_distance_sq(p_res.point[1], p_from)
               ? p_res.point[0]
               : p_res.point[1];
}
t_vect2 star_farther(const t_res_idpoly& p_res, t_vect2 p_from) {
    return vect2_distance_sq(p_res.point[0], p_from) > vect2_distance_sq(p_res.point[1], p_from)
               ? p_res.point[0]
               : p_res.point[1];
}

// The star seam from the crossing nearest p_centre of the line (p_start, p_dir) to p_end, both on
// the outline; nil on a miss.
std::unique_ptr<t_couture> star_seam_to(t_arbre_zones& p_zone, const T_BlocScriptDecoupe& p_bloc,
                                        const t_polygone_2d& p_outline, t_vect2 p_centre, t_vect2 p_start,
                                        t_vect2 p_dir, t_vect2 p_end) {
    t_res_idpoly crossings;
    if (!ScriptLineCrossings(p_outline, p_start, p_dir, crossings))
        return nullptr;
    const t_vect2 foot = star_nearer(crossings, p_centre);
    if (!ScriptLineCrossings(p_outline, foot, vect2_sub(foot, p_end), crossings))
        return nullptr;
    return ScriptBlockSeam(p_zone, p_bloc, crossings, false, false);
}

// The number of distinct points of a polygon that may repeat its first point at its end.
int32_t radial_distinct_count(const t_polygone_2d& p_poly) {
    const int32_t n = p_poly.GetCount();
    if (n > 1 && p_poly.premier() == p_poly.dernier())
        return n - 1;
    return n;
}

// The first vertex from p_start (by decreasing indices with p_backwards) farther than p_reach from
// p_centre, wrapping; without one, the neighbour of p_start that does not coincide with it.
int32_t radial_fan_side(const t_polygone_2d& p_poly, int32_t p_start, t_vect2 p_centre, float p_reach,
                        bool p_backwards) {
    const int32_t n = radial_distinct_count(p_poly);
    int32_t i = p_start;
    for (int32_t step = 1; step < n; ++step) {
        i = p_backwards ? (i + n - 1) % n : (i + 1) % n;
        if (vect2_distance(p_poly.get_element(i), p_centre) > p_reach)
            return i;
    }
    return p_backwards ? p_poly.IndicePointPrecedentNonConfondu(p_start, true, true)
                       : p_poly.IndicePointSuivantNonConfondu(p_start, true, true);
}

// The angle of the fan that the block's panels share from p_centre: between the vertices of the
// part left on either side of the one nearest p_centre that lie beyond a fraction of the
// reference length (the corners of the part, or its contour when it has fewer than four).
float radial_fan_angle(const t_polygone_2d& p_contour, const t_polygone_2d& p_corners,
                       const t_polygone_2d& p_chord, t_vect2 p_centre) {
    const bool onCorners = radial_distinct_count(p_corners) >= kRadialFanMinCorners;
    const t_polygone_2d& poly = onCorners ? p_corners : p_contour;
    if (radial_distinct_count(poly) < 2)
        return 0.0f;
    const float reach =
        p_chord.longueur_dev() / (onCorners ? kRadialFanReachCorners : kRadialFanReachContour);
    int32_t nearest = poly.trouveIndicePointPlusProche(p_centre);
    if (nearest >= radial_distinct_count(poly))
        nearest = 0;
    const int32_t back = radial_fan_side(poly, nearest, p_centre, reach, true);
    const int32_t front = radial_fan_side(poly, nearest, p_centre, reach, false);
    const t_vect2 toFront = vect2_sub(p_centre, poly.get_element(front));
    const t_vect2 toBack = vect2_sub(p_centre, poly.get_element(back));
    return std::fabs(vect2_angle(toFront, toBack));
}

// The first of p_count angles in geometric progression of ratio p_ratio that add up to p_fan;
// equal parts for a ratio of 1.
float radial_first_angle(float p_fan, int32_t p_count, float p_ratio) {
    if (std::fabs(p_ratio - 1.0f) <= kEqualRatioTolerance)
        return p_fan / static_cast<float>(p_count);
    return p_fan * (1.0f - p_ratio) / (1.0f - std::pow(p_ratio, static_cast<float>(p_count)));
}

// The convergence point moved by the block's centre offsets: from the sharp vertex of the part
// left near it, along its more horizontal edge by the horizontal offset and along the other by
// the vertical one. Unchanged once the zone has a seam or when both offsets are negligible.
t_vect2 radial_centre_offset(const t_polygone_2d& p_contour, const T_BlocScriptDecoupe& p_bloc,
                             int32_t p_zoneSeams, t_vect2 p_centre) {
    const float vertical = p_bloc.f_CenterVerticalOffset;
    const float horizontal = p_bloc.f_CenterHorizontalOffset;
    if (p_zoneSeams != 0 ||
        (std::fabs(vertical) <= kRadialMinCentreOffset && std::fabs(horizontal) <= kRadialMinCentreOffset))
        return p_centre;
    if (radial_distinct_count(p_contour) < 2)
        return p_centre;
    int32_t i = p_contour.trouveIndicePointPlusProche(p_centre);
    const float reach = kRadialCentreReachFactor * std::max(std::fabs(vertical), std::fabs(horizontal));
    i = p_contour.FindPositionPointAnguleuxPlusProche_methode_comparative(
        i, kRadialCentreCornerAngle, reach, kRadialCentreCornerSteps, false, true, true, 0.0f);
    const t_vect2 corner = p_contour.get_element(i);
    t_vect2 next = vect2_sub(corner, p_contour.PointSuivantNonConfondu(i, true, true));
    t_vect2 previous = vect2_sub(corner, p_contour.PointPrecedentNonConfondu(i, true, true));
    vect2_normalize(next);
    vect2_normalize(previous);
    const bool nextHorizontal = std::fabs(next[0]) > std::fabs(previous[0]);
    const t_vect2 along = nextHorizontal ? next : previous;
    const t_vect2 across = nextHorizontal ? previous : next;
    return vect2_add_scaled(vect2_add_scaled(corner, along, horizontal), across, vertical);
}

// D reversed when its right-hand normal points back against the direction of advance.
t_vect2 radial_oriented(t_vect2 p_dir, t_vect2 p_advance) {
    const t_vect2 right{p_dir[1], -p_dir[0]};
    return vect2_dot(right, p_advance) < 0.0f ? vect2_scale(p_dir, -1.0f) : p_dir;
}

} // namespace

std::unique_ptr<t_couture> Script_RechercherCoutureRadiale(
    t_arbre_zones& p_zone, t_reference_decoupe& p_reference, t_correction_decoupe& p_correction,
    T_BlocScriptDecoupe& p_BlocScript, int32_t p_NbCouturesPoseesDansBloc,
    const t_polygone_2d& p_contourInterneRestant, const t_polygone_2d& p_coinsInterneRestant) {
    t_contour_zone* contour = p_zone.Getcontour_zone();
    const t_polygone_2d& chord = p_reference.GetPolygone();
    if (contour == nullptr || chord.GetCount() < 1)
        return nullptr;
    const int32_t n = p_zone.NbCoutures();
    t_vect2 centre = p_reference.GetPoint();
    if (n == 0) {
        p_BlocScript.f_PtConvergenceScript = centre;
        p_BlocScript.f_PtConvergenceScript2 = centre;
    }
    t_vect2 advance = p_reference.GetDirection();
    vect2_normalize(advance);
    const int32_t mode = p_BlocScript.f_typeSeparationZone;

    // The target: a width, a fan angle or a division point.
    int32_t left = -1;
    float width = 0.0f;
    float angle = 0.0f;
    t_vect2 target{};
    if (mode == kRadialEvolvingWidthMode) {
        width = p_BlocScript.GetLargeurEvolutivePanneau(p_NbCouturesPoseesDansBloc);
    } else if (mode == kRadialPanelCountMode) {
        left = p_BlocScript.f_nombrePanneauDansZone - p_NbCouturesPoseesDansBloc;
        if (left > 1) {
            t_vect2 fanCentre = centre;
            if (n == 0)
                fanCentre = vect2_add(
                    centre, {p_BlocScript.f_CenterHorizontalOffset, p_BlocScript.f_CenterVerticalOffset});
            const float fan =
                radial_fan_angle(p_contourInterneRestant, p_coinsInterneRestant, chord, fanCentre);
            angle = radial_first_angle(fan, left, p_BlocScript.f_panelWidthEvolution);
        }
    } else if (mode == kRadialEdgeDivisionMode) {
        left = 1;
        if (p_BlocScript.f_nombreDivisionEdge > 0) {
            FindPtsExtremitesCouturesModeEdgeDivision(p_zone, p_reference, p_BlocScript,
                                                      p_contourInterneRestant, p_NbCouturesPoseesDansBloc,
                                                      kRadialDividedSide);
            t_liste_vect2& side1 = p_BlocScript.f_liste_Ext_Cout_radiales_div_edge1;
            t_liste_vect2& side2 = p_BlocScript.f_liste_Ext_Cout_radiales_div_edge2;
            if (side2.GetCount() > 0) {
                left = side2.GetCount() + 1;
                target = side2.premier();
                if (side1.GetCount() > 0)
                    side1.supprimer_element(0);
                side2.supprimer_element(0);
            }
        }
    } else {
        width = p_BlocScript.f_largeurPanneau;
    }
    // One panel left, none to make, or no division point left.
    if (left == 1 || (mode == kRadialPanelCountMode && left < 1))
        return nullptr;

    // The aiming line.
    const t_vect2 far = chord.dernier();
    bool centreOffsetDone = false;
    t_vect2 start{};
    t_vect2 dir{};
    if (mode == kRadialEdgeDivisionMode) {
        dir = vect2_sub(centre, target);
        start = vect2_add_scaled(centre, advance, kRadialAimingStep);
    } else if (mode == kRadialPanelCountMode) {
        const float side = vect2_angle(vect2_sub(centre, far), advance) > 0.0f ? angle : -angle;
        dir = vect2_sub(centre, vect2_rotate_about(centre, far, side));
        start = vect2_add_scaled(centre, advance, kRadialAimingStep);
    } else {
        centre = radial_centre_offset(p_contourInterneRestant, p_BlocScript, n, centre);
        centreOffsetDone = true;
        dir =
            vect2_sub(centre, vect2_add_scaled(far, advance, width + p_correction.GetDecallageCorrection()));
        start = centre;
    }
    t_res_idpoly crossings;
    if (!ScriptLineCrossings(p_contourInterneRestant, start, dir, crossings))
        return nullptr;
    const t_vect2 aim = crossings.point[1];
    if (!centreOffsetDone)
        centre = radial_centre_offset(p_contourInterneRestant, p_BlocScript, n, centre);

    // The script offset moves the convergence point towards the outline along the seam.
    const t_polygone_2d& outline = contour->Getpolygone_projete();
    if (n > 0 && std::fabs(p_BlocScript.f_decallageScript) >= kRadialMinScriptOffset) {
        const t_vect2 moved = vect2_add_scaled(centre, advance, p_BlocScript.f_decallageScript);
        if (ScriptLineCrossings(outline, moved, vect2_sub(moved, aim), crossings)) {
            t_vect2 towards = vect2_sub(centre, star_nearer(crossings, moved));
            vect2_normalize(towards);
            centre = vect2_add_scaled(centre, towards, p_BlocScript.f_decallageScript);
        } else {
            centre = moved;
        }
    }

    dir = radial_oriented(vect2_sub(centre, aim), advance);
    if (!ScriptLineCrossings(outline, centre, dir, crossings))
        return nullptr;
    return ScriptBlockSeam(p_zone, p_BlocScript, crossings, false, true);
}

void Script_RechercherCouturesEtoiles_old(t_arbre_zones& p_zone, t_reference_decoupe& p_reference,
                                          t_correction_decoupe& p_correction,
                                          T_BlocScriptDecoupe& p_BlocScript,
                                          int32_t p_NbCouturesPoseesDansBloc,
                                          std::unique_ptr<t_couture>& pv_cout1,
                                          std::unique_ptr<t_couture>& pv_cout2) {
    pv_cout1.reset();
    pv_cout2.reset();
    t_contour_zone* contour = p_zone.Getcontour_zone();
    const t_polygone_2d& chord = p_reference.GetPolygone();
    if (contour == nullptr || chord.GetCount() < 1)
        return;
    const t_polygone_2d& outline = contour->Getpolygone_projete();
    const float halfWidth = (p_BlocScript.GetLargeurEvolutivePanneau(p_NbCouturesPoseesDansBloc) +
                             p_correction.GetDecallageCorrection()) /
                            2.0f;
    t_vect2 advance = p_reference.GetDirection();
    vect2_normalize(advance);
    const t_vect2 centre = p_reference.GetPoint();
    const t_vect2 far = chord.dernier();

    if (p_zone.NbCoutures() == 0) {
        const t_vect2 start = vect2_add_scaled(centre, advance, halfWidth);
        pv_cout2 =
            star_seam_to(p_zone, p_BlocScript, outline, centre, start, vect2_sub(chord.premier(), far), far);
        return;
    }

    t_vect2 ray = star_turned_about(far, centre, kStarRayTilt);
    if (vect2_dot(advance, vect2_sub(centre, ray)) < 0.0f)
        ray = star_turned_about(far, centre, -kStarRayTilt);
    t_res_idpoly crossings;
    if (!ScriptLineCrossings(outline, centre, vect2_sub(centre, ray), crossings))
        return;
    const t_vect2 end = star_farther(crossings, centre);
    const t_vect2 dir = vect2_sub(centre, end);
    pv_cout1 = star_seam_to(p_zone, p_BlocScript, outline, centre,
                            vect2_add_scaled(centre, advance, -halfWidth), dir, end);
    if (pv_cout1 == nullptr)
        return;
    pv_cout2 = star_seam_to(p_zone, p_BlocScript, outline, centre,
                            vect2_add_scaled(centre, advance, halfWidth), dir, end);
}

} // namespace tv
