/*
 * Finds the seams of a star block, whose rays narrow from a base near the reference point to a tip
 * on the outline. A zone without seams gets a single seam in pv_cout2; later calls aim a tilted
 * ray through the centre, take its far crossing as the tip, and lay one seam on each side of it.
 * The bases are set off by half the panel width along the direction of advance, and both seams of
 * a pair share the tip.
 */
#include "layout_scripts/operations/script_searches.h"

#include "curves/polygone_2d.h"
#include "foundation/vect_math.h"
#include "seams/couture.h"
#include "surface/contour_zone.h"
#include "zones/arbre_zones.h"
#include "zones/script_decoupe.h"

#include <cmath>
#include <numbers>

namespace tv {

namespace {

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
    // The line is crossed twice. The first pass, parallel to the ray, only finds the foot on the
    // outline; the second, through foot and tip, gives the seam's ends together with their outline
    // indices. The foot is a copy, so reusing crossings does not disturb it.
    t_res_idpoly crossings;
    if (!ScriptLineCrossings(p_outline, p_start, p_dir, crossings))
        return nullptr;
    const t_vect2 foot = star_nearer(crossings, p_centre);
    if (!ScriptLineCrossings(p_outline, foot, vect2_sub(foot, p_end), crossings))
        return nullptr;
    return ScriptBlockSeam(p_zone, p_bloc, crossings, false, false);
}

} // namespace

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
    // The correction is added before halving, so each side takes half of it: a width of 0.40 with
    // a correction of 0.02 gives 0.21 on either side of the centre.
    const float halfWidth = (p_BlocScript.GetLargeurEvolutivePanneau(p_NbCouturesPoseesDansBloc) +
                             p_correction.GetDecallageCorrection()) /
                            2.0f;
    t_vect2 advance = p_reference.GetDirection();
    vect2_normalize(advance);
    const t_vect2 centre = p_reference.GetPoint();
    const t_vect2 far = chord.dernier();

    // The test is on the zone's seams, not the block's count, so a block that starts in a zone
    // already holding seams goes straight to the paired rays. Here the line runs parallel to the
    // reference chord and the tip is the chord's last point.
    if (p_zone.NbCoutures() == 0) {
        const t_vect2 start = vect2_add_scaled(centre, advance, halfWidth);
        pv_cout2 =
            star_seam_to(p_zone, p_BlocScript, outline, centre, start, vect2_sub(chord.premier(), far), far);
        return;
    }

    // Both tilts, 22.5 degrees either way, are possible; the sign of the product with the
    // direction of advance decides which one is used.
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
    // After a miss on the first side the second is not tried, so in this branch pv_cout2 is never
    // set without pv_cout1.
    if (pv_cout1 == nullptr)
        return;
    pv_cout2 = star_seam_to(p_zone, p_BlocScript, outline, centre,
                            vect2_add_scaled(centre, advance, halfWidth), dir, end);
}

} // namespace tv
