#include "script_operations/script_searches.h"

#include "curves/courbe_bezier.h"
#include "curves/courbe_spolaire.h"
#include "curves/crossings2d.h"
#include "curves/polygone_2d.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "foundation/vect_value.h"
#include "script_operations/script_rebuild.h"
#include "script_operations/script_reference.h"
#include "seams/couture.h"
#include "seams/seam_dispositions.h"
#include "surface/contour_zone.h"
#include "surface/zone_enums.h"
#include "zones/arbre_zones.h"
#include "zones/info_panneau.h"
#include "zones/script_decoupe.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <utility>

namespace tv {

namespace {

// The separation mode whose finger width evolves pair by pair.
constexpr int32_t kFingerEvolvingWidthMode = 1;

t_vect2 finger_plus(t_vect2 p_a, t_vect2 p_b, float p_scale) {
    return {p_a[0] + p_b[0] * p_scale, p_a[1] + p_b[1] * p_scale};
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

// The count search: at most this many passes of at most this many pairs.
constexpr int32_t kFingerMaxPasses = 100;
constexpr int32_t kFingerMaxPairs = 101;
// A last panel wider than this times the width (or narrower than the lower factor) is off.
constexpr float kFingerWideFactor = 1.1f;
constexpr float kFingerNarrowFactor = 0.9f;
// Bounds this close give the exact width; this close, the final pass.
constexpr float kFingerBoundsDone = 0.0001f;
constexpr float kFingerBoundsMet = 1e-6f;

void finger_invalidate(t_arbre_zones& p_zone) {
    p_zone.invaliderZone(t_type_invalidation::INVALIDE_ALL_EXCEPT_CONTOURZONE, nullptr,
                         t_propagation_invalidation::PI_ALL);
}

void finger_apply_block_to_panel(t_arbre_zones& p_zone, T_BlocScriptDecoupe& p_bloc, int32_t p_panel) {
    t_listeInfoPanneau& infos = p_zone.Getliste_infosPanneaux();
    if (p_panel >= 0 && p_panel < infos.GetCount() && infos.get_InfoPanneau(p_panel) != nullptr)
        AppliquerBlocScriptSurInfoPanneau(*infos.get_InfoPanneau(p_panel), p_bloc, p_zone.NbCoutures() - 1,
                                          p_zone);
}

// The grain width of panel p_panel, or p_fallback when it cannot be developed.
float finger_measure(t_arbre_zones& p_zone, int32_t p_panel, const t_reference_decoupe& p_reference,
                     float p_fallback) {
    try {
        finger_invalidate(p_zone);
        return p_zone.LargeurPanneau(p_panel, &p_reference, 0);
    } catch (const std::exception&) {
        return p_fallback;
    }
}

void finger_remove_all_seams(t_arbre_zones& p_zone) {
    while (p_zone.NbCoutures() > 0)
        p_zone.retirer_couture(p_zone.NbCoutures() - 1, true);
    finger_invalidate(p_zone);
}

// One pass of the count search: pairs laid from a copy of the reference until a pair has no
// second seam. pv_previous holds the reference before the last advance (nil without one).
int32_t finger_lay_pass(t_arbre_zones& p_zone, const t_reference_decoupe& p_reference,
                        T_BlocScriptDecoupe& p_bloc, int32_t& pv_count,
                        std::unique_ptr<t_reference_decoupe>& pv_previous) {
    t_reference_decoupe reference(p_reference);
    t_correction_decoupe correction;
    pv_previous.reset();
    int32_t result = 1;
    for (int32_t pair = 0; pair < kFingerMaxPairs; ++pair) {
        std::unique_ptr<t_couture> first;
        std::unique_ptr<t_couture> second;
        float width = 0.0f;
        Script_RechercherCouturesDoigts(p_zone, reference, correction, p_bloc, pv_count, first, second,
                                        width);
        if (second != nullptr && p_bloc.f_nombrePanneauDansZone == 2 &&
            pv_count + (first != nullptr ? 1 : 0) == 1)
            second.reset(); // it would be the block's second seam
        // A seam the zone refuses is freed and counts as none: the panel records stay with the
        // seams the zone holds.
        int32_t added = 0;
        bool hasSecond = false;
        for (std::unique_ptr<t_couture>* seam : {&first, &second}) {
            if (*seam == nullptr)
                continue;
            t_couture* laid = seam->get();
            AppliquerBlocScriptSurCouture(*laid, p_bloc);
            if (p_zone.AjouterCoutureOuLiberer(std::move(*seam)) < 0)
                continue;
            hasSecond = seam == &second;
            ++pv_count;
            ++added;
        }
        finger_invalidate(p_zone);
        finger_apply_block_to_panel(p_zone, p_bloc, p_zone.NbCoutures() - (added == 2 ? 1 : 0));
        result = hasSecond ? 0 : 1;
        if (!hasSecond)
            break;
        pv_previous = std::make_unique<t_reference_decoupe>(reference);
        Script_RechercherReference(p_zone, reference, p_bloc);
    }
    return result;
}

// Patch-block layers shrink by at most this progression: 1 would lay every layer on the first.
constexpr float kPatchBlockMaxProgression = 0.99999f;
// A reference turning more than this at an inner point gives a polyline seam, not a spline.
constexpr float kPatchBlockPolylineTurn = 0.39f;
// Block thicknesses up to this are no thickness.
constexpr float kPatchBlockMinThickness = 0.0001f;

// The chord frame's depth direction of a curve from p_start to p_end, as seams give their curves.
t_vect3 patch_block_depth_direction(t_vect2 p_start, t_vect2 p_end) {
    const t_vect2 d = point2d_difference(p_end, p_start);
    return {-d[1], d[0], 0.0f};
}

bool patch_block_reference_turns(const t_polygone_2d& p_reference) {
    for (int32_t i = 1; i + 1 < p_reference.GetCount(); ++i) {
        const t_vect2 before = point2d_difference(p_reference.get_element(i), p_reference.get_element(i - 1));
        const t_vect2 after = point2d_difference(p_reference.get_element(i + 1), p_reference.get_element(i));
        if (std::fabs(vect2_angle(before, after)) > kPatchBlockPolylineTurn)
            return true;
    }
    return false;
}

// The outline crossings of the lines through the polyline's ends along its end tangents
// (pointing out of it); false unless both lines cross.
bool patch_block_ends(t_arbre_zones& p_zone, t_vect2 p_start, t_vect2 p_afterStart, t_vect2 p_beforeEnd,
                      t_vect2 p_end, t_res_idpoly& pv_ends) {
    FarthestOutlineCrossingsOfTwoLines(p_zone, p_start, p_end, point2d_difference(p_start, p_afterStart),
                                       point2d_difference(p_end, p_beforeEnd), pv_ends);
    return pv_ends.inter_Ok;
}

// A plain patch-block seam between p_ends, made from a script, without overlap, parametrised,
// with the block's grain flags, overlap variable and linear mass.
std::unique_ptr<t_couture> patch_block_seam(t_arbre_zones& p_zone, const T_BlocScriptDecoupe& p_bloc,
                                            const t_res_idpoly& p_ends, bool p_polyline) {
    auto seam = std::make_unique<t_couture>(
        &p_zone, p_ends, 0.0f, p_polyline ? t_type_courbe::bezier : t_type_courbe::spolaire,
        kDispoContraintesDefaut, true, false, false, kScriptNoSpecificPrecision);
    if (t_courbe* curve = seam->Getcourbe()) {
        curve->SetCourbeParametree(true);
        if (p_polyline)
            curve->SetIsPolyline(true);
    }
    seam->SetDroitFilAvant(p_bloc.f_DroitFilAvantCouture);
    seam->SetDroitFilApres(p_bloc.f_DroitFilApresCouture);
    seam->SetVariableRecouvrement(p_bloc.f_VariableRecouvrement);
    seam->SetLinearMass(p_bloc.f_SeamsLinearMassKGpM);
    return seam;
}

// Gives the Bezier polyline seam one pole per inner point of p_chordPoints, a polyline in the
// frame of its own first and last points.
void patch_block_set_poles(t_couture& p_seam, const t_polygone_2d& p_chordPoints) {
    if (auto* curve = dynamic_cast<t_courbe_bezier*>(p_seam.Getcourbe()))
        curve->InitFromPolyAdim(p_chordPoints);
    p_seam.invaliderCouture();
}

// The seam laid against the block's thickness offset instead of running across it: its part on
// the far side of the offset portion (the part towards the reef end of the reference when
// p_startOnReef), the crossing, then the portion back to its start; nil unless the seam crosses
// the portion exactly once and the new ends are found.
std::unique_ptr<t_couture> patch_block_along_offset(t_arbre_zones& p_zone, const T_BlocScriptDecoupe& p_bloc,
                                                    t_couture& p_seam, const t_polygone_2d& p_portion,
                                                    bool p_startOnReef) {
    const t_polygone_2d& S = p_seam.Getpolygone2d_projection();
    t_res_idpoly onSeam;
    t_res_idpoly onPortion;
    IntersectPolylinesBoth(S, p_portion, onSeam, onPortion);
    if (onSeam.nombre != 1)
        return nullptr;
    const int32_t i = onSeam.indice[0];
    const int32_t j = onPortion.indice[0];
    t_polygone_2d Q;
    if (p_startOnReef)
        for (int32_t k = S.GetCount() - 1; k > i; --k)
            Q.Ajouter(S.get_element(k));
    else
        for (int32_t k = 0; k <= i; ++k)
            Q.Ajouter(S.get_element(k));
    Q.Ajouter(onSeam.point[0]);
    for (int32_t k = std::min(j, p_portion.GetCount() - 1); k >= 0; --k)
        Q.Ajouter(p_portion.get_element(k));
    if (p_startOnReef)
        Q.inverser();
    if (Q.GetCount() < 2)
        return nullptr;
    t_res_idpoly ends;
    if (!patch_block_ends(p_zone, Q.premier(), Q.get_element(1), Q.get_element(Q.GetCount() - 2), Q.dernier(),
                          ends))
        return nullptr;
    std::unique_ptr<t_couture> seam = patch_block_seam(p_zone, p_bloc, ends, true);
    Q.set_element(0, ends.point[0]);
    Q.set_element(Q.GetCount() - 1, ends.point[1]);
    patch_block_set_poles(*seam, Q);
    return seam;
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
    const t_vect2 u = vect2_unit_by_division(p_reference.GetDirection());
    const float reach = width + p_correction.GetDecallageCorrection();
    const float ratio = p_BlocScript.f_PatchDoigtsRatio;
    t_res_idpoly crossings;

    if (p_zone.NbCoutures() == 0) {
        // The zone's first finger: one seam, from the block's side of the convergence point.
        p_BlocScript.f_PtConvergenceScript = P;
        p_BlocScript.f_PtConvergenceScript2 = P;
        const t_vect2 x = finger_plus(P, u, reach);
        if (!ScriptLineCrossings(outline, x, point2d_difference(L, P), crossings))
            return;
        const t_vect2 R = vect2_distance(crossings.point[1], x) > vect2_distance(crossings.point[0], x)
                              ? crossings.point[1]
                              : crossings.point[0];
        const t_vect2 y = finger_plus(P, u, reach / 2.0f * ratio);
        if (!ScriptLineCrossings(outline, y, point2d_difference(R, y), crossings))
            return;
        pv_cout2 = finger_seam(p_zone, p_BlocScript, crossings);
        return;
    }

    // The line from L touching the circle of half the finger width around P, at Q.
    const t_vect2 toL = point2d_difference(L, P);
    const float c = vect2_length(toL);
    if (!(c >= kFingerMinReach))
        return;
    const float sine = (reach / 2.0f) / c;
    if (!(sine > 0.0f && sine < 1.0f))
        return;
    const float d = std::asin(sine);
    const auto tangent_point = [&](float p_angle) {
        return finger_plus(L, vect2_unit_by_division(vect2_rotate(toL, p_angle)), -c * std::cos(d));
    };
    t_vect2 Q = tangent_point(-d);
    if (vect2_dot(point2d_difference(P, Q), u) < 0.0f) {
        Q = tangent_point(d);
        if (vect2_dot(point2d_difference(P, Q), u) < 0.0f)
            return;
    }

    // Seam 1 from its base near P towards its apex past L.
    const t_vect2 A =
        finger_plus(L, vect2_unit_by_division(point2d_difference(Q, P)), p_BlocScript.f_recouvrement);
    const t_vect2 B = finger_plus(P, point2d_difference(Q, P), ratio);
    if (!ScriptLineCrossings(outline, B, point2d_difference(A, B), crossings))
        return;
    pv_cout1 = finger_seam(p_zone, p_BlocScript, crossings);

    // Seam 2, the mirror image about P, kept only when its line meets the outline first near its
    // base.
    const t_vect2 B2 = finger_plus(vect2_scale(P, 2.0f), B, -1.0f);
    const t_vect2 A2 = finger_plus(A, point2d_difference(P, Q), 2.0f);
    if (!ScriptLineCrossings(outline, B2, point2d_difference(A2, B2), crossings))
        return;
    const float first = vect2_distance(crossings.point[0], B2);
    const float second = vect2_distance(crossings.point[1], B2);
    if (first < second || (first == second && finger_swaps_ends(p_BlocScript.f_typeDecoupe)))
        pv_cout2 = finger_seam(p_zone, p_BlocScript, crossings);
}

int32_t Script_PoserCouturesDoigtsReparties(t_arbre_zones& p_zone, t_reference_decoupe& p_reference,
                                            T_BlocScriptDecoupe& p_BlocScript,
                                            int32_t& p_NbCouturesPoseesDansBloc) {
    T_BlocScriptDecoupe& bloc = p_BlocScript;
    const int32_t savedMode = bloc.f_typeSeparationZone;
    const t_positionDroitFil savedPosition = bloc.f_positionDroitFil;
    const int32_t savedDirection = bloc.f_directionDroitFil;
    const float savedOffset = bloc.f_offsetAngleDroitFil;
    bloc.f_positionDroitFil = t_positionDroitFil::PDF_DEBUT;
    bloc.f_directionDroitFil = 0;
    bloc.f_offsetAngleDroitFil = 0.0f;
    const int32_t first = p_zone.NbCoutures() == 0 ? 0 : p_zone.GetNbPanneaux();

    finger_apply_block_to_panel(p_zone, bloc, 0);
    const int32_t n = bloc.f_nombrePanneauDansZone;
    float width = bloc.f_largeurPanneau;
    if (n > 0)
        width = finger_measure(p_zone, 0, p_reference, bloc.f_largeurPanneau * static_cast<float>(n)) /
                    static_cast<float>(n) +
                bloc.f_recouvrement;
    bloc.f_largeurPanneau = width;
    bloc.f_typeSeparationZone = 1;

    int32_t result = 1;
    if (n > 1) {
        bool hasLow = false;
        bool hasHigh = false;
        float low = 0.0f;
        float high = 0.0f;
        float exact = -1.0f;
        float offCount = -1.0f;
        bool finalPass = false;
        for (int32_t pass = 0; pass < kFingerMaxPasses; ++pass) {
            bloc.f_largeurPanneau = width;
            std::unique_ptr<t_reference_decoupe> previous;
            result = finger_lay_pass(p_zone, p_reference, bloc, p_NbCouturesPoseesDansBloc, previous);
            const int32_t a = p_zone.GetNbPanneaux();
            bool done = finalPass;
            if (!done && a == n) {
                exact = width;
                if (hasLow && hasHigh && std::fabs(high - low) < kFingerBoundsDone) {
                    done = true;
                } else {
                    const float last = finger_measure(p_zone, a - 1, p_reference, width);
                    if (last > kFingerWideFactor * width) {
                        hasLow = true;
                        low = width;
                        width = hasHigh ? (low + high) / 2.0f : width * (1.0f + 0.1f / static_cast<float>(n));
                    } else if (last < kFingerNarrowFactor * width) {
                        hasHigh = true;
                        high = width;
                        width = hasLow ? (low + high) / 2.0f : width * (1.0f - 0.1f / static_cast<float>(n));
                    } else {
                        done = true;
                    }
                }
            } else if (!done && a > n) {
                offCount = width;
                hasLow = true;
                low = width;
                if (hasHigh) {
                    width = (width + high) / 2.0f;
                } else if (a == n + 1 && p_zone.NbCoutures() > 2 && previous != nullptr) {
                    p_zone.retirer_couture(p_zone.NbCoutures() - 1, true);
                    p_zone.retirer_couture(p_zone.NbCoutures() - 1, true);
                    const float measured = finger_measure(p_zone, a - 2, *previous, 2.0f * width);
                    width = measured < width + width / 10.0f
                                ? width + width / (10.0f * static_cast<float>(n))
                                : width * static_cast<float>(2 * a - n) / static_cast<float>(a);
                } else {
                    width = width * static_cast<float>(2 * a - n) / static_cast<float>(a);
                }
            } else if (!done) {
                offCount = width;
                hasHigh = true;
                high = width;
                width = hasLow
                            ? (width + low) / 2.0f
                            : width * static_cast<float>(a - std::min(a - 1, n - a)) / static_cast<float>(a);
            }
            if (done || pass + 1 == kFingerMaxPasses)
                break;
            finger_remove_all_seams(p_zone);
            p_NbCouturesPoseesDansBloc = 0;
            if (hasLow && hasHigh && std::fabs(high - low) < kFingerBoundsMet) {
                width = exact > 0.0f ? exact : offCount > 0.0f ? offCount : width;
                finalPass = true;
            }
        }
    }

    bloc.f_typeSeparationZone = savedMode;
    bloc.f_positionDroitFil = savedPosition;
    bloc.f_directionDroitFil = savedDirection;
    bloc.f_offsetAngleDroitFil = savedOffset;
    t_listeInfoPanneau& infos = p_zone.Getliste_infosPanneaux();
    for (int32_t i = first; i < infos.GetCount(); ++i) {
        if (t_infoPanneau* info = infos.get_InfoPanneau(i); info != nullptr) {
            info->f_positionDroitFil = savedPosition;
            info->f_directionDroitFil = savedDirection;
            info->f_offsetAngleDroitFil = savedOffset;
        }
    }
    bloc.f_largeurPanneau = width;
    return result;
}

std::unique_ptr<t_couture> Script_RechercherCouturePatchBloc(t_arbre_zones& p_zone,
                                                             t_reference_decoupe& p_reference,
                                                             t_correction_decoupe& /*p_correction*/,
                                                             T_BlocScriptDecoupe& p_BlocScript,
                                                             int32_t /*p_NbCouturesPoseesDansBloc*/) {
    const t_vect2 P = patch_convergence_point(p_reference, p_BlocScript);
    const int32_t n = p_zone.NbCoutures();
    if (n == 0) {
        p_BlocScript.f_PtConvergenceScript = P;
        p_BlocScript.f_PtConvergenceScript2 = p_zone.f_PointDansContourProjetePourReferencePanneauPourPose2;
    }
    const t_polygone_2d& R = p_reference.GetPolygone();
    t_contour_zone* contour = p_zone.Getcontour_zone();
    if (p_BlocScript.f_nombrePanneauDansZone < 2 || contour == nullptr || R.GetCount() < 2)
        return nullptr;

    // Each layer is the reference shrunk towards the convergence point.
    const float cp = std::min(p_BlocScript.f_CoeffProgressionPatchBloc, kPatchBlockMaxProgression);
    const float s = p_BlocScript.f_ModePatchBloc != 0 ? std::pow(cp, static_cast<float>(n + 1))
                                                      : 2.0f * cp / static_cast<float>(n + 2);
    const int32_t last = R.GetCount() - 1;
    const t_vect2 R0 = R.premier();
    const t_vect2 RL = R.dernier();
    const t_vect2 E0 = finger_plus(P, point2d_difference(R0, P), s);
    const t_vect2 E1 = finger_plus(P, point2d_difference(RL, P), s);
    t_res_idpoly ends;
    FarthestOutlineCrossingsOfTwoLines(p_zone, E0, E1, point2d_difference(R0, R.get_element(1)),
                                       point2d_difference(RL, R.get_element(last - 1)), ends);

    bool startOnReef = false;
    t_polygone_2d portion;
    const bool withOffset = p_BlocScript.f_PatchDoigtsOuBlockThicknessOffset > kPatchBlockMinThickness;
    if (withOffset) {
        t_vect2 offset{};
        Script_GetInfosOffsetPatchBloc(p_zone, p_reference, p_BlocScript, n, startOnReef, offset, &portion);
    }
    if (!ends.inter_Ok)
        return nullptr;

    // The reference's shape in its own chord frame, one pole per inner point.
    const bool polyline = patch_block_reference_turns(R);
    t_courbe_spolaire spline({R0[0], R0[1], 0.0f}, {RL[0], RL[1], 0.0f}, patch_block_depth_direction(R0, RL));
    spline.SetCourbeParametree(true);
    for (int32_t i = 1; i < last; ++i)
        spline.InsererPoint(R.get_element(i), i);
    std::unique_ptr<t_couture> seam = patch_block_seam(p_zone, p_BlocScript, ends, polyline);
    if (polyline) {
        t_polygone_2d chordPoints;
        for (int32_t i = 0; i < spline.GetListePoles().GetCount(); ++i)
            chordPoints.Ajouter(spline.GetListePoles().node(i));
        patch_block_set_poles(*seam, chordPoints);
    } else {
        seam->Getcourbe()->recopierValeurs(spline);
        seam->invaliderCouture();
    }

    if (withOffset)
        if (std::unique_ptr<t_couture> along =
                patch_block_along_offset(p_zone, p_BlocScript, *seam, portion, startOnReef))
            seam = std::move(along);

    const t_polygone_2d& O = contour->Getpolygone_projete();
    const int32_t facing = FindContourIndexFacingSeamMiddle(
        O, *seam, p_zone.f_IndicePointDansContourProjetePourReferencePanneauPourPose2);
    p_BlocScript.f_PtConvergenceScript2 = facing >= 0 && facing < O.GetCount()
                                              ? O.get_element(facing)
                                              : p_zone.f_PointDansContourProjetePourReferencePanneauPourPose2;
    return seam;
}

} // namespace tv
