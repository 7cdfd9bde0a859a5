#include "layout_scripts/operations/script_searches.h"

#include "curves/polygone_2d.h"
#include "foundation/vect_math.h"
#include "seams/couture.h"
#include "surface/contour_zone.h"
#include "zones/arbre_zones.h"
#include "zones/script_decoupe.h"

#include <cmath>
#include <memory>
#include <utility>

namespace tv {

namespace {

// The separation mode whose finger width evolves pair by pair.
constexpr int32_t kFingerEvolvingWidthMode = 1;
// Below this distance from the convergence point to the reference's far end there is no finger.
constexpr float kFingerMinReach = 1e-10f;

t_vect2 finger_minus(t_vect2 p_a, t_vect2 p_b) {
    return {p_a[0] - p_b[0], p_a[1] - p_b[1]};
}

t_vect2 finger_plus(t_vect2 p_a, t_vect2 p_b, float p_scale) {
    return {p_a[0] + p_b[0] * p_scale, p_a[1] + p_b[1] * p_scale};
}

t_vect2 finger_unit(t_vect2 p_v) {
    const float length = vect2_length(p_v);
    return length > 0.0f ? t_vect2{p_v[0] / length, p_v[1] / length} : t_vect2{};
}

// The finger kinds whose seams run with their ends swapped.
bool finger_swaps_ends(T_TypeDecoupe p_kind) {
    return p_kind == T_TypeDecoupe::TD_PatchDoigtsBD || p_kind == T_TypeDecoupe::TD_PatchDoigtsHG;
}

// The finger seam between the two crossings, ends swapped for the swapping kinds: geodesic,
// without overlap, with the block's grain flags and linear mass.
std::unique_ptr<t_couture> finger_seam(t_arbre_zones& p_zone, const T_BlocScriptDecoupe& p_bloc,
                                       t_res_idpoly p_ends) {
    if (finger_swaps_ends(p_bloc.f_typeDecoupe)) {
        std::swap(p_ends.point[0], p_ends.point[1]);
        std::swap(p_ends.indice[0], p_ends.indice[1]);
    }
    return ScriptBlockSeam(p_zone, p_bloc, p_ends, false, false);
}

// The patch's convergence point: the reference point moved by the block's centre offsets.
t_vect2 patch_convergence_point(const t_reference_decoupe& p_reference, const T_BlocScriptDecoupe& p_bloc) {
    const t_vect2 c = p_reference.GetPoint();
    return {c[0] + p_bloc.f_CenterHorizontalOffset, c[1] + p_bloc.f_CenterVerticalOffset};
}

} // namespace

void Script_RechercherCouturesDoigts(t_arbre_zones& p_zone, t_reference_decoupe& p_reference,
                                     t_correction_decoupe& p_correction, T_BlocScriptDecoupe& p_BlocScript,
                                     int32_t p_NbCouturesPoseesDansBloc, std::unique_ptr<t_couture>& pv_cout1,
                                     std::unique_ptr<t_couture>& pv_cout2, float& pv_largeurPanneauCible) {
    pv_cout1.reset();
    pv_cout2.reset();
    const float width = p_BlocScript.f_typeSeparationZone == kFingerEvolvingWidthMode
                            ? p_BlocScript.GetLargeurEvolutivePanneau(p_NbCouturesPoseesDansBloc)
                            : p_BlocScript.f_largeurPanneau;
    pv_largeurPanneauCible = width;
    t_contour_zone* contour = p_zone.Getcontour_zone();
    const t_polygone_2d& polyline = p_reference.GetPolygone();
    if (contour == nullptr || polyline.GetCount() < 1)
        return;
    const t_polygone_2d& outline = contour->Getpolygone_projete();
    const t_vect2 P = patch_convergence_point(p_reference, p_BlocScript);
    const t_vect2 L = polyline.dernier();
    const t_vect2 u = finger_unit(p_reference.GetDirection());
    const float reach = width + p_correction.GetDecallageCorrection();
    const float ratio = p_BlocScript.f_PatchDoigtsRatio;
    t_res_idpoly crossings;

    if (p_zone.NbCoutures() == 0) {
        // The zone's first finger: one seam, from the block's side of the convergence point.
        p_BlocScript.f_PtConvergenceScript = P;
        p_BlocScript.f_PtConvergenceScript2 = P;
        const t_vect2 x = finger_plus(P, u, reach);
        if (!ScriptLineCrossings(outline, x, finger_minus(L, P), crossings))
            return;
        const t_vect2 R = vect2_distance(crossings.point[1], x) > vect2_distance(crossings.point[0], x)
                              ? crossings.point[1]
                              : crossings.point[0];
        const t_vect2 y = finger_plus(P, u, reach / 2.0f * ratio);
        if (!ScriptLineCrossings(outline, y, finger_minus(R, y), crossings))
            return;
        pv_cout2 = finger_seam(p_zone, p_BlocScript, crossings);
        return;
    }

    // The line from L touching the circle of half the finger width around P, at Q.
    const t_vect2 toL = finger_minus(L, P);
    const float c = vect2_length(toL);
    if (!(c >= kFingerMinReach))
        return;
    const float sine = (reach / 2.0f) / c;
    if (!(sine > 0.0f && sine < 1.0f))
        return;
    const float d = std::asin(sine);
    const auto tangent_point = [&](float p_angle) {
        return finger_plus(L, finger_unit(vect2_rotate(toL, p_angle)), -c * std::cos(d));
    };
    t_vect2 Q = tangent_point(-d);
    if (vect2_dot(finger_minus(P, Q), u) < 0.0f) {
        Q = tangent_point(d);
        if (vect2_dot(finger_minus(P, Q), u) < 0.0f)
            return;
    }

    // Seam 1 from its base near P towards its apex past L.
    const t_vect2 A = finger_plus(L, finger_unit(finger_minus(Q, P)), p_BlocScript.f_recouvrement);
    const t_vect2 B = finger_plus(P, finger_minus(Q, P), ratio);
    if (!ScriptLineCrossings(outline, B, finger_minus(A, B), crossings))
        return;
    pv_cout1 = finger_seam(p_zone, p_BlocScript, crossings);

    // Seam 2, the mirror image about P, kept only when its line meets the outline first near its
    // base.
    const t_vect2 B2 = finger_plus(vect2_scale(P, 2.0f), B, -1.0f);
    const t_vect2 A2 = finger_plus(A, finger_minus(P, Q), 2.0f);
    if (!ScriptLineCrossings(outline, B2, finger_minus(A2, B2), crossings))
        return;
    const float first = vect2_distance(crossings.point[0], B2);
    const float second = vect2_distance(crossings.point[1], B2);
    if (first < second || (first == second && finger_swaps_ends(p_BlocScript.f_typeDecoupe)))
        pv_cout2 = finger_seam(p_zone, p_BlocScript, crossings);
}

} // namespace tv
