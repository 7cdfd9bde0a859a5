#include "layout_scripts/operations/script_rebuild.h"

#include "curves/crossings2d.h"
#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"
#include "curves/triangle_tools.h"
#include "foundation/vect_math.h"
#include "seams/couture.h"
#include "surface/contour_zone.h"
#include "surface/sail_context.h"
#include "surface/skeleton.h"
#include "surface/zone_enums.h"
#include "zones/arbre_zones.h"
#include "zones/script_decoupe.h"

#include <cmath>
#include <cstdint>
#include <exception>
#include <memory>
#include <numbers>

namespace tv {

namespace {

// The pair-delimited refinement narrows the width at most this many times.
constexpr int32_t kRefineMaxPasses = 200;
// A sail whose axis leans from the foot's perpendicular by this much or more is not symmetric.
constexpr float kSymmetryAxisTolerance = 0.017453292f;
// The axis is drawn a tenth of the zone's reach long; a zone centred farther from it than a
// thousandth of that reach is not on the axis.
constexpr float kSymmetryAxisLengthFraction = 0.1f;
constexpr float kSymmetryCentreTolerance = 0.001f;

void readjust_invalidate(t_arbre_zones& p_zone) {
    p_zone.invaliderZone(t_type_invalidation::INVALIDE_ALL_EXCEPT_CONTOURZONE, nullptr,
                         t_propagation_invalidation::PI_ALL);
}

t_vect2 readjust_plane(t_vect3 p_point) {
    return {p_point[0], p_point[1]};
}

// The width of the zone's last panel, nil when it cannot be developed.
bool readjust_last_panel_width(t_arbre_zones& p_zone, const t_reference_decoupe& p_reference,
                               float& pv_width) {
    try {
        readjust_invalidate(p_zone);
        pv_width = p_zone.LargeurPanneau(p_zone.GetNbPanneaux() - 1, &p_reference, 0);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

void RetirerCouturesDernierBloc(t_arbre_zones& p_zone, int32_t p_NbCouturesPoseesDansDernierBloc) {
    for (int32_t k = 0; k < p_NbCouturesPoseesDansDernierBloc && p_zone.NbCoutures() > 0; ++k) {
        p_zone.retirer_couture(p_zone.NbCoutures() - 1, true);
        readjust_invalidate(p_zone);
    }
}

ScriptBlockRun RePoserDernierBloc(t_arbre_zones& p_zone, t_reference_decoupe& p_reference,
                                  T_BlocScriptDecoupe& p_DernierBloc) {
    std::unique_ptr<t_correction_decoupe> correctionFirstPanel;
    t_correction_decoupe correctionPrevPanel;
    return Script_PoserBlocScript(p_zone, p_reference, p_DernierBloc, correctionFirstPanel,
                                  correctionPrevPanel, nullptr, nullptr);
}

bool Script_ReaffinerLargeurDernierBloc(t_arbre_zones& p_zone, int32_t& p_NbCouturesPoseesDansDernierBloc,
                                        t_reference_decoupe& p_ReferenceDebutBloc,
                                        t_reference_decoupe& p_LastReferenceUsed,
                                        T_BlocScriptDecoupe& p_DernierBloc, bool p_EnCours,
                                        bool& pv_coutureRedresseOk) {
    T_BlocScriptDecoupe& b = p_DernierBloc;
    const int32_t m0 = p_NbCouturesPoseesDansDernierBloc;
    const std::unique_ptr<T_BlocScriptDecoupe> stored = T_BlocScriptDecoupe::copie(b);
    bool rerun = false;
    bool straightOk = true;
    const bool criteria =
        b.f_critereArretLargeurPanneauSuivantUtilise || b.f_critereMaxNombrePanneauDansBlocUtilise;
    const bool symmetry = IsFingerKind(b.f_typeDecoupe) && b.f_SymmetricalPatch && !criteria;
    const int32_t delimitation = p_zone.GetTypeDelimitationPanneau();
    const bool redistribution = b.f_RepartitionLargeurActive && b.f_typeSeparationZone == 1 && !criteria &&
                                (delimitation == 0 || delimitation == 1) && (!p_EnCours || m0 > 0);

    int32_t laid = m0;
    // The block laid again from p_reference: its seams taken out first.
    const auto run_again = [&](t_reference_decoupe& p_reference) {
        RetirerCouturesDernierBloc(p_zone, laid);
        const ScriptBlockRun run = RePoserDernierBloc(p_zone, p_reference, b);
        laid = run.nbCouturesPoseesDansBloc;
        if (!run.toutesCouturesRedresseesOk)
            straightOk = false;
    };
    float w = 0.0f;
    if (redistribution && readjust_last_panel_width(p_zone, p_LastReferenceUsed, w) &&
        w < b.GetLargeurEvolutivePanneau(m0) * b.f_SeuilRepartition_PourcentageLargeurPanneau) {
        if (delimitation == 1) {
            // Narrower fingers until one more panel comes out; the last width without it is kept.
            const float w0 = b.f_largeurPanneau;
            const int32_t p0 = p_zone.GetNbPanneaux();
            const float step = w0 / 10.0f / static_cast<float>(p0);
            int32_t i = 0;
            while (p_zone.GetNbPanneaux() <= p0 && i + 1 < kRefineMaxPasses) {
                ++i;
                b.f_largeurPanneau = w0 - static_cast<float>(i) * step;
                t_reference_decoupe reference(p_ReferenceDebutBloc);
                run_again(reference);
            }
            b.f_largeurPanneau = w0 - static_cast<float>(i - 1) * step;
            t_reference_decoupe reference(p_ReferenceDebutBloc);
            run_again(reference);
        } else {
            // The last panel's shortfall shared among the block's panels, no more seams than before.
            b.f_largeurPanneau =
                (static_cast<float>(m0) * b.f_largeurPanneau + w) / static_cast<float>(m0 + 1);
            b.f_critereMaxNombrePanneauDansBlocUtilise = true;
            b.f_critereMaxNombrePanneauDansBloc = m0 + 1;
            run_again(p_ReferenceDebutBloc);
        }
        p_NbCouturesPoseesDansDernierBloc = laid;
        rerun = true;
    }
    if (symmetry)
        Script_MoveSeamsToGetSymmetricalPatchDoigts(p_zone, b);
    // The stored settings come back even when a re-run failed to straighten a seam: the block
    // must not keep a width and a panel cap of the refinement's own.
    b.CopierValeurFrom(*stored);
    pv_coutureRedresseOk = straightOk;
    return rerun;
}

void Script_MoveSeamsToGetSymmetricalPatchDoigts(t_arbre_zones& p_zone, T_BlocScriptDecoupe& p_Bloc) {
    ISailContext* sail = p_zone.GetVoile();
    const t_skeleton* skeleton = sail != nullptr ? sail->Getskeleton() : nullptr;
    t_contour_zone* contour = p_zone.Getcontour_zone();
    if (skeleton == nullptr || contour == nullptr || contour->Getcoins() == nullptr)
        return;
    const t_triangle& t = skeleton->Gettriangle();
    t_vect3 f = vect3_sub(t.amure, t.ecoute);
    vect3_normalize(f);
    const t_vect3 headMiddle = vect3_middle(t.drisse, t.corne);
    const t_vect3 footMiddle = vect3_middle(t.ecoute, t.amure);
    t_vect3 a = vect3_sub(footMiddle, headMiddle);
    vect3_normalize(a);
    t_vect3 n = vect3_cross(f, a);
    vect3_normalize(n);
    if (std::acos(std::clamp(vect3_dot(f, a), -1.0f, 1.0f)) - std::numbers::pi_v<float> / 2.0f >=
        kSymmetryAxisTolerance)
        return;
    a = vect3_cross(n, f);
    vect3_normalize(a);

    // The zone's centre picks the end of the axis it lies nearer.
    const t_polygone_3d& corners = *contour->Getcoins();
    const int32_t count = corners.GetCount() - 1;
    if (count < 1)
        return;
    t_vect3 c{};
    for (int32_t i = 0; i < count; ++i)
        c = vect3_add(c, corners.get_element(i));
    c = vect3_scale(c, 1.0f / static_cast<float>(count));
    const bool fromFoot = vect3_distance_sq(c, footMiddle) <= vect3_distance_sq(c, headMiddle);
    const t_vect3 axisPoint = fromFoot ? footMiddle : headMiddle;
    float g = 0.0f;
    for (int32_t i = 0; i < count; ++i)
        g = std::max(g, vect3_distance(c, corners.get_element(i)));
    const t_vect3 axis = vect3_scale(a, (fromFoot ? 1.0f : -1.0f) * g * kSymmetryAxisLengthFraction);
    const t_vect2 Q = contour->Projeter_Point3d_Sur_PlanRef(axisPoint);
    t_vect2 D = vect2_sub(Q, contour->Projeter_Point3d_Sur_PlanRef(vect3_add(axisPoint, axis)));
    vect2_normalize(D);
    // A zone off the axis, on either side, has no mirror image in itself.
    if (std::fabs(vect3_dot(vect3_sub(axisPoint, c), f)) >= g * kSymmetryCentreTolerance)
        return;

    const int32_t seams = p_zone.NbCoutures();
    if (p_zone.GetNbPanneaux() % 2 == 0 && seams >= 2) {
        // The middle seam ends on the axis, half the overlap off it.
        t_couture* middle = p_zone.get_couture(seams / 2 - 1);
        t_res_idpoly crossings;
        IntersectLineWithPolygon2d(contour->Getpolygone_projete(), Q, D, crossings);
        if (middle != nullptr && middle->Getcourbe() != nullptr && crossings.inter_Ok) {
            const t_vect2 start = readjust_plane(middle->Getcourbe()->GetPoint1());
            const t_vect2 end = readjust_plane(middle->Getcourbe()->GetPoint2());
            const int32_t k =
                vect2_distance_sq(crossings.point[1], end) < vect2_distance_sq(crossings.point[0], end) ? 1
                                                                                                        : 0;
            const t_vect2 X = crossings.point[k];
            t_vect2 away = vect2_sub(X, end);
            vect2_normalize(away);
            middle->set_p1_p2(start, vect2_add(X, vect2_scale(away, p_Bloc.f_recouvrement / 2.0f)),
                              middle->Getip1(), crossings.indice[k]);
            middle->invaliderCouture();
            middle->reconstruireCouture(contour);
        }
    }
    if (seams % 2 == 0) {
        for (int32_t i = 0; i < seams / 2; ++i) {
            t_couture* source = p_zone.get_couture(i);
            t_couture* image = p_zone.get_couture(seams - 1 - i);
            if (source == nullptr || image == nullptr || source->Getcourbe() == nullptr)
                continue;
            image->set_p1_p2(vect2_mirror_across_line(readjust_plane(source->Getcourbe()->GetPoint1()), Q, D),
                             vect2_mirror_across_line(readjust_plane(source->Getcourbe()->GetPoint2()), Q, D),
                             image->Getip1(), image->Getip2());
            image->invaliderCouture();
            image->reconstruireCouture(contour);
        }
    }
    readjust_invalidate(p_zone);
}

void Script_ReAjusterCouturesApresPoseScripts(t_arbre_zones& /*p_zone*/,
                                              t_reference_decoupe& /*p_LastReferenceUsed*/) {
    // The finger seams are not rerouted yet: they stay as laid.
}

void Script_ReAjusterRotationPanneauxApresPoseScripts(t_arbre_zones& /*p_zone*/) {
    // The panels are not turned yet: they keep their rotations.
}

} // namespace tv
