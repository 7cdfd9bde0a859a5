/*
 * Corrects the seams and panels of a zone once its cutting script has laid them. One step lays the
 * last block again with another finger or panel width when its last panel comes out too narrow,
 * and can then mirror half the seams of a symmetrical patch onto the other half. Another bends
 * finger seams along offsets of an edge of the last panel, and a last one adds small rotations to
 * the panels. The steps share their state through the zone: each changes seams or panel infos in
 * place, so cached results have to be invalidated before panels are read again.
 */
#include "script_operations/script_rebuild.h"

#include "curves/bezier.h"
#include "curves/courbe_bezier.h"
#include "curves/crossings2d.h"
#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"
#include "curves/triangle_tools.h"
#include "flat_panels/image_base_canvas.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "script_operations/script_searches.h"
#include "seams/couture.h"
#include "seams/seam_dispositions.h"
#include "surface/contour_zone.h"
#include "surface/sail_context.h"
#include "surface/skeleton.h"
#include "surface/zone_enums.h"
#include "zones/arbre_zones.h"
#include "zones/info_panneau.h"
#include "zones/script_decoupe.h"
#include "zones/zone_operations.h"

#include <algorithm>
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

// The corners of the last panel and of the reference edge turn by more than this.
constexpr float kFingerEdgeCornerAngle = 0.17453292f;
// Points of the offset edge closer than this are one.
constexpr float kFingerEdgeRepeatedPoint = 0.00001f;
// The corners of a developed panel turn by more than this.
constexpr float kRotationCornerAngle = 0.34906584f;
// Larger than any edge's angle.
constexpr float kRotationNoEdge = 1e10f;

// Called after seams are removed, moved or replaced and before a panel is measured, so that
// results derived from the former seams are not reused. The zone's contour is exempt from it.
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
    // The invalidation comes first so that the width belongs to the seams as they stand now. A
    // panel that throws gives false, and the caller then skips the refinement instead of ending
    // the rebuild.
    try {
        readjust_invalidate(p_zone);
        pv_width = p_zone.LargeurPanneau(p_zone.GetNbPanneaux() - 1, &p_reference, 0);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Where the line through p_end along the polyline's end tangent (from p_inner to p_end) meets
// the outline: of two crossings the one nearer p_end.
bool readjust_end_on_outline(const t_polygone_2d& p_outline, t_vect2 p_end, t_vect2 p_inner,
                             t_vect2& pv_point, int32_t& pv_segment) {
    t_res_idpoly res;
    IntersectLineWithPolylineNearPoint(p_outline, p_end, vect2_sub(p_inner, p_end), res);
    if (res.nombre < 1)
        return false;
    // With p_end at (10, 0) and crossings at (0, 0) and (11, 0), the squared distances are 100 and
    // 1, so the second is taken. A tie keeps the first, and crossings after the second are not
    // looked at.
    const int32_t k =
        res.nombre >= 2 && vect2_distance_sq(res.point[1], p_end) < vect2_distance_sq(res.point[0], p_end)
            ? 1
            : 0;
    pv_point = res.point[k];
    pv_segment = res.indice[k];
    return true;
}

} // namespace

// Takes seams off the end of the list, so the seams of earlier blocks keep their indices. A count
// larger than the number of seams stops at an empty zone, and a count of zero or less does
// nothing.
void RetirerCouturesDernierBloc(t_arbre_zones& p_zone, int32_t p_NbCouturesPoseesDansDernierBloc) {
    for (int32_t k = 0; k < p_NbCouturesPoseesDansDernierBloc && p_zone.NbCoutures() > 0; ++k) {
        p_zone.retirer_couture(p_zone.NbCoutures() - 1, true);
        readjust_invalidate(p_zone);
    }
}

ScriptBlockRun RePoserDernierBloc(t_arbre_zones& p_zone, t_reference_decoupe& p_reference,
                                  T_BlocScriptDecoupe& p_DernierBloc) {
    // Both corrections start empty, so nothing corrected during the earlier laying of the block
    // carries over into this one. The caller has to take the block's former seams out first.
    std::unique_ptr<t_correction_decoupe> correctionFirstPanel;
    t_correction_decoupe correctionPrevPanel;
    return Script_PoserBlocScript(p_zone, p_reference, p_DernierBloc, correctionFirstPanel,
                                  correctionPrevPanel, nullptr, nullptr);
}

// Returns true only when the block was laid again; seams moved for symmetry alone do not count.
// The seam count is updated only in that case, while pv_coutureRedresseOk is written on every
// normal return and stays true without a re-run.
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
    // A block that ends on a panel count or on the width of the next panel has its size set by
    // that criterion, so it is neither redistributed nor made symmetrical.
    const bool criteria =
        b.f_critereArretLargeurPanneauSuivantUtilise || b.f_critereMaxNombrePanneauDansBlocUtilise;
    const bool symmetry = IsFingerKind(b.f_typeDecoupe) && b.f_SymmetricalPatch && !criteria;
    const int32_t delimitation = p_zone.GetTypeDelimitationPanneau();
    const bool redistribution = b.f_RepartitionLargeurActive && b.f_typeSeparationZone == 1 && !criteria &&
                                (delimitation == 0 || delimitation == 1) && (!p_EnCours || m0 > 0);

    int32_t laid = m0;
    // The block laid again from p_reference: its seams taken out first.
    const auto run_again = [&](t_reference_decoupe& p_reference) {
        // laid holds what the previous run put down, not the original count, because each trial
        // width may give another number of seams. Removing m0 seams every time could leave some
        // behind or eat into the block before.
        RetirerCouturesDernierBloc(p_zone, laid);
        const ScriptBlockRun run = RePoserDernierBloc(p_zone, p_reference, b);
        laid = run.nbCouturesPoseesDansBloc;
        // One failure in any run keeps the flag false, even if the seams of that trial are taken
        // out again afterwards.
        if (!run.toutesCouturesRedresseesOk)
            straightOk = false;
    };
    float w = 0.0f;
    // The measure must succeed before w is compared. The threshold acts as a plain factor: with an
    // expected width of 100 and a threshold of 0.5, a last panel of 30 is refined and one of 60 is
    // left alone.
    if (redistribution && readjust_last_panel_width(p_zone, p_LastReferenceUsed, w) &&
        w < b.GetLargeurEvolutivePanneau(m0) * b.f_SeuilRepartition_PourcentageLargeurPanneau) {
        if (delimitation == 1) {
            // Narrower fingers until one more panel comes out; the last width without it is kept.
            const float w0 = b.f_largeurPanneau;
            const int32_t p0 = p_zone.GetNbPanneaux();
            // Each pass takes off a tenth of the width divided by the panel count: a width of 1.0
            // with 5 panels gives steps of 0.02.
            const float step = w0 / 10.0f / static_cast<float>(p0);
            int32_t i = 0;
            while (p_zone.GetNbPanneaux() <= p0 && i + 1 < kRefineMaxPasses) {
                ++i;
                b.f_largeurPanneau = w0 - static_cast<float>(i) * step;
                // Laying takes its reference as non-const, so each trial gets its own copy and
                // starts from the same place.
                t_reference_decoupe reference(p_ReferenceDebutBloc);
                run_again(reference);
            }
            // The loop runs at least once, since p0 was only just read, so i - 1 is never
            // negative. With a width of 1.0 and steps of 0.02, an extra panel at i = 4 (0.92)
            // brings the width back to 0.94, and one at i = 1 brings back the full width. The
            // block is then laid once more, because the seams in place belong to the rejected
            // width.
            b.f_largeurPanneau = w0 - static_cast<float>(i - 1) * step;
            t_reference_decoupe reference(p_ReferenceDebutBloc);
            run_again(reference);
        } else {
            // The last panel's shortfall shared among the block's panels, no more seams than before.
            b.f_largeurPanneau =
                (static_cast<float>(m0) * b.f_largeurPanneau + w) / static_cast<float>(m0 + 1);
            // With 4 seams, a width of 100 and a last panel of 20, the new width is (400 + 20) / 5
            // = 84. The cap of 5 panels keeps rounding from adding a sliver after them.
            b.f_critereMaxNombrePanneauDansBlocUtilise = true;
            b.f_critereMaxNombrePanneauDansBloc = m0 + 1;
            run_again(p_ReferenceDebutBloc);
        }
        p_NbCouturesPoseesDansDernierBloc = laid;
        rerun = true;
    }
    // Runs after any re-run, because laying the block again would discard the moved seams.
    if (symmetry)
        Script_MoveSeamsToGetSymmetricalPatchDoigts(p_zone, b);
    // The stored settings come back even when a re-run failed to straighten a seam: the block
    // must not keep a width and a panel cap of the refinement's own.
    b.CopierValeurFrom(*stored);
    pv_coutureRedresseOk = straightOk;
    return rerun;
}

// Works from the sail's skeleton triangle: the axis of symmetry passes through the middle of the
// foot or of the head, square to the foot. It returns without touching a seam when the sail has no
// skeleton, the zone has no corners or the zone is not centred on that axis.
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
    // The double cross product takes out of a its part along the foot, which leaves an axis
    // exactly square to the foot that still points from head to foot.
    a = vect3_cross(n, f);
    vect3_normalize(a);

    // The zone's centre picks the end of the axis it lies nearer.
    const t_polygone_3d& corners = *contour->Getcoins();
    // The last point is left out: on a closed corner list it repeats the first and would weigh
    // that corner twice in the centre.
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
    // The sign makes this short vector point out of the sail at either end, away from the opposite
    // middle. D below is taken the other way round and so points back into the sail. Scaling by
    // the zone's reach g keeps the two projected points apart whatever the zone's size.
    const t_vect3 axis = vect3_scale(a, (fromFoot ? 1.0f : -1.0f) * g * kSymmetryAxisLengthFraction);
    const t_vect2 Q = contour->Projeter_Point3d_Sur_PlanRef(axisPoint);
    t_vect2 D = vect2_sub(Q, contour->Projeter_Point3d_Sur_PlanRef(vect3_add(axisPoint, axis)));
    vect2_normalize(D);
    // A zone off the axis, on either side, has no mirror image in itself.
    if (std::fabs(vect3_dot(vect3_sub(axisPoint, c), f)) >= g * kSymmetryCentreTolerance)
        return;

    const int32_t seams = p_zone.NbCoutures();
    // This has to come before the mirroring, which copies the new end to the seam's partner: with
    // 6 seams, seam 2 is placed here and seam 3 becomes its image below.
    if (p_zone.GetNbPanneaux() % 2 == 0 && seams >= 2) {
        // The middle seam ends on the axis, half the overlap off it.
        t_couture* middle = p_zone.get_couture(seams / 2 - 1);
        t_res_idpoly crossings;
        IntersectLineWithPolygon2d(contour->Getpolygone_projete(), Q, D, crossings);
        if (middle != nullptr && middle->Getcourbe() != nullptr && crossings.inter_Ok) {
            const t_vect2 start = readjust_plane(middle->Getcourbe()->GetPoint1());
            const t_vect2 end = readjust_plane(middle->Getcourbe()->GetPoint2());
            // The axis crosses the outline on both sides of the zone; the crossing nearer the
            // seam's present end keeps the seam from being thrown across to the far side.
            const int32_t k =
                vect2_distance_sq(crossings.point[1], end) < vect2_distance_sq(crossings.point[0], end) ? 1
                                                                                                        : 0;
            const t_vect2 X = crossings.point[k];
            t_vect2 away = vect2_sub(X, end);
            vect2_normalize(away);
            // The end goes past the crossing by half the overlap, in the direction it moved: from
            // (0, 0) with a crossing at (1, 0) and an overlap of 0.02 it lands at (1.01, 0). The
            // outline segment of the crossing goes with it, while the start keeps its own.
            middle->set_p1_p2(start, vect2_add(X, vect2_scale(away, p_Bloc.f_recouvrement / 2.0f)),
                              middle->Getip1(), crossings.indice[k]);
            middle->invaliderCouture();
            middle->reconstruireCouture(contour);
        }
    }
    // The first half of the seams is the model and the second half is overwritten: with 6 seams, 0
    // goes to 5, 1 to 4 and 2 to 3. An odd number of seams has no such pairing and is left as it
    // is. A pair with a missing seam or curve is skipped alone.
    if (seams % 2 == 0) {
        for (int32_t i = 0; i < seams / 2; ++i) {
            t_couture* source = p_zone.get_couture(i);
            t_couture* image = p_zone.get_couture(seams - 1 - i);
            if (source == nullptr || image == nullptr || source->Getcourbe() == nullptr)
                continue;
            // Start goes to start and end to end, so the image keeps the direction of its model.
            // The image's own outline segments are kept, as those of the model lie on the other
            // side of the axis.
            image->set_p1_p2(vect2_mirror_across_line(readjust_plane(source->Getcourbe()->GetPoint1()), Q, D),
                             vect2_mirror_across_line(readjust_plane(source->Getcourbe()->GetPoint2()), Q, D),
                             image->Getip1(), image->Getip2());
            image->invaliderCouture();
            image->reconstruireCouture(contour);
        }
    }
    readjust_invalidate(p_zone);
}

// Gives finger seams a run parallel to one edge of the last panel, each at its own distance from
// it. Only the last block of the script decides whether this happens and by how much. A seam for
// which any step fails stays as it was laid, and the others are still treated.
void Script_ReAjusterCouturesApresPoseScripts(t_arbre_zones& p_zone,
                                              t_reference_decoupe& p_LastReferenceUsed) {
    T_ScriptDecoupe& script = p_zone.GetscriptDecoupe();
    const T_BlocScriptDecoupe* bloc =
        script.GetCount() > 0 ? script.get_element(script.GetCount() - 1) : nullptr;
    // Written as a negated comparison so that a thickness that is not a number is refused as well.
    if (bloc == nullptr || !IsFingerKind(bloc->f_typeDecoupe) ||
        !(bloc->f_PatchDoigtsOuBlockThicknessOffset > kFingerEdgeMinThickness))
        return;
    t_contour_zone* contour = p_zone.Getcontour_zone();
    if (contour == nullptr || p_zone.GetNbPanneaux() < 1)
        return;
    // The last panel's contour, copied: the seams it was made from are about to change.
    const t_polygone_2d P(p_zone.get_contour_interne(p_zone.GetNbPanneaux() - 1));
    t_polygone_2d corners;
    P.RechercherCoinsPoly(&corners, nullptr, kFingerEdgeCornerAngle, true, true, nullptr);
    if (P.GetCount() < 3 || corners.GetCount() < 1)
        return;
    // The reference edge starts at the corner nearest the last reference point used for laying.
    // The corner is then looked up in the contour again, because the walk below needs its index
    // there and not in the corner list.
    const t_vect2 C =
        corners.get_element(corners.trouveIndicePointPlusProche(p_LastReferenceUsed.GetPoint()));
    const int32_t k = P.trouveIndicePointPlusProche(C);

    // The reference edge: from C along the contour towards the side nearer the x axis, up to the
    // next corner.
    const auto towards_x = [&](int32_t p_next) {
        // The edge is turned to a non-negative x before its angle is taken, so only its slope
        // counts and not its sense: neighbours at (-1, 1) and (1, -1) from C both give 45 degrees.
        t_vect2 d = vect2_sub(C, P.get_element(p_next));
        if (d[0] < 0.0f)
            d = vect2_scale(d, -1.0f);
        return std::fabs(std::atan2(d[1], d[0]));
    };
    const bool forwards = towards_x(P.IndicePointSuivantNonConfondu(k, true, true)) <
                          towards_x(P.IndicePointPrecedentNonConfondu(k, true, true));
    t_polygone_2d E;
    E.Ajouter(P.get_element(k));
    // The corner that ends the edge is included. Coming back to k, or gathering as many points as
    // the contour has, stops the walk on a contour that shows no other corner.
    for (int32_t v = k; E.GetCount() < P.GetCount();) {
        v = forwards ? P.IndicePointSuivantNonConfondu(v, true, true)
                     : P.IndicePointPrecedentNonConfondu(v, true, true);
        if (v < 0 || v == k)
            break;
        E.Ajouter(P.get_element(v));
        if (std::fabs(P.AngleAuPoint(v, true, true)) > kFingerEdgeCornerAngle)
            break;
    }
    if (E.GetCount() < 2)
        return;
    // True when E runs towards smaller x. Walking the contour forwards or backwards can reverse E,
    // and the side given to the offset has to turn with it.
    const bool left = vect2_sub(E.premier(), E.dernier())[0] > 0.0f;
    int32_t count = 0;
    // Takes every second seam from the one before last: with 6 seams these are 4, 2 and 0.
    for (int32_t i = 1; p_zone.NbCoutures() - 2 * i >= 0; ++i) {
        // Copied: replacing a seam rebuilds the zone's projected outline.
        const t_polygone_2d outline(contour->Getpolygone_projete());
        const int32_t j = p_zone.NbCoutures() - 2 * i;
        const int32_t limit = bloc->f_PatchDoigtsOuBlockThicknessOffsetPanelCount;
        // The distance grows by one thickness per seam up to the limit and then stays: a limit of
        // 2 and a thickness of 10 give 10, 20, 20. A limit below 1 means no limit. The count rises
        // before the checks, so a skipped seam still uses up its distance.
        if (limit < 1 || i <= limit)
            ++count;
        t_couture* seam = p_zone.get_couture(j);
        if (seam == nullptr)
            continue;
        const t_polygone_2d S(seam->Getpolygone2d_projection());
        if (S.GetCount() < 3)
            continue;
        // Tells which end of the seam is to be replaced by the offset edge; the other end keeps
        // its course.
        const bool startNearEdge = vect2_distance(S.premier(), ProjectPointOnPolyline(S.premier(), E)) <
                                   vect2_distance(S.dernier(), ProjectPointOnPolyline(S.dernier(), E));
        std::unique_ptr<t_polygone_2d> offset =
            E.get_polygone_marge2(static_cast<float>(count) * bloc->f_PatchDoigtsOuBlockThicknessOffset, left,
                                  false, false, false, 0.0f, 0.0f, 0.0f, 0.0f);
        if (offset == nullptr)
            continue;
        t_polygone_2d R;
        for (int32_t q = 0; q < offset->GetCount(); ++q)
            if (R.GetCount() == 0 ||
                vect2_distance(R.dernier(), offset->get_element(q)) >= kFingerEdgeRepeatedPoint)
                R.Ajouter(offset->get_element(q));
        R.LimiterAuContourSansProlonger(outline, kFingerEdgeRepeatedPoint, true, true);
        if (R.GetCount() < 2)
            continue;

        // The seam turned along the offset edge where it crosses it, once.
        t_res_idpoly onSeam;
        t_res_idpoly onEdge;
        IntersectPolylinesBoth(S, R, onSeam, onEdge);
        // No crossing gives nowhere to turn, and several would leave the turning point ambiguous,
        // so the seam is kept as laid in both cases.
        if (onSeam.nombre != 1)
            continue;
        const int32_t a = onSeam.indice[0];
        const int32_t b = std::min(onEdge.indice[0], R.GetCount() - 1);
        t_polygone_2d N;
        // Both branches keep the seam's own direction. With 5 seam points, a = 1 and b = 2, a
        // start near the edge gives R0, R1, R2, the crossing, S2, S3, S4; otherwise the result is
        // S0, S1, the crossing, R2, R1, R0.
        if (startNearEdge) {
            for (int32_t q = 0; q <= b; ++q)
                N.Ajouter(R.get_element(q));
            N.Ajouter(onSeam.point[0]);
            for (int32_t q = a + 1; q < S.GetCount(); ++q)
                N.Ajouter(S.get_element(q));
        } else {
            for (int32_t q = 0; q <= a; ++q)
                N.Ajouter(S.get_element(q));
            N.Ajouter(onSeam.point[0]);
            for (int32_t q = b; q >= 0; --q)
                N.Ajouter(R.get_element(q));
        }
        if (N.GetCount() < 2)
            continue;
        t_res_idpoly ends;
        // The new path is carried along its first and last segments to the outline, because a seam
        // is built from two outline points and their segments. Nothing has been replaced yet, so a
        // failure here leaves the former seam in place.
        if (!readjust_end_on_outline(outline, N.premier(), N.get_element(1), ends.point[0], ends.indice[0]) ||
            !readjust_end_on_outline(outline, N.dernier(), N.get_element(N.GetCount() - 2), ends.point[1],
                                     ends.indice[1]))
            continue;
        // The result was filled by hand from two separate searches, so its count and flag have to
        // be set before it is handed on as a pair of crossings.
        ends.nombre = 2;
        ends.inter_Ok = true;
        auto owned = std::make_unique<t_couture>(&p_zone, ends, seam->Getrecouvrement(),
                                                 t_type_courbe::bezier, kDispoContraintesDefaut, true, false,
                                                 false, kScriptNoSpecificPrecision);
        // The reference is taken before owned is moved away, since the replacement is still needed
        // after the zone has taken it over.
        t_couture& replacement = *owned;
        if (t_courbe* curve = replacement.Getcourbe()) {
            curve->SetIsPolyline(true);
            curve->SetCourbeParametree(true);
        }
        // The replacement is a new object and has to be given the block's settings again, along
        // with the two thread-line flags.
        AppliquerBlocScriptSurCouture(replacement, *bloc);
        replacement.SetDroitFilAvant(bloc->f_DroitFilAvantCouture);
        replacement.SetDroitFilApres(bloc->f_DroitFilApresCouture);
        // Holding the former seam in a local keeps it alive until the end of this pass. On a nil
        // result the replacement is not touched again, as its ownership has already been given up.
        std::unique_ptr<t_couture> former = p_zone.RemplacerCouture(seam, std::move(owned));
        if (former == nullptr)
            continue;
        // The end points are moved onto the outline first, so that the curve built from N ends
        // exactly where the seam was declared to end. Both have to happen before the seam is
        // rebuilt from its curve.
        N.set_element(0, ends.point[0]);
        N.set_element(N.GetCount() - 1, ends.point[1]);
        if (auto* curve = dynamic_cast<t_courbe_bezier*>(replacement.Getcourbe()))
            curve->InitFromPolyAdim(N);
        replacement.invaliderCouture();
        replacement.reconstruireCouture(contour);
        readjust_invalidate(p_zone);
    }
}

// For each panel, finds the edge between corners that lies closest to the x axis and adds its
// angle to the panel's rotation, if that angle is smaller than the adjustment allowed by the
// script block the panel came from.
void Script_ReAjusterRotationPanneauxApresPoseScripts(t_arbre_zones& p_zone) {
    if (p_zone.GetscriptDecoupe().GetCount() == 0)
        return;
    t_listeInfoPanneau& infos = p_zone.Getliste_infosPanneaux();
    for (int32_t k = 0; k < infos.GetCount(); ++k) {
        t_infoPanneau* info = infos.get_InfoPanneau(k);
        if (info == nullptr || info->f_scriptSource == nullptr)
            continue;
        const float adjustment = info->f_scriptSource->f_RotatePanelsAdjustement;
        if (std::fabs(adjustment) <= kRotationNone)
            continue;
        std::unique_ptr<t_ImageBase> flat;
        try {
            flat = p_zone.PanneauDeveloppe(k, nullptr, nullptr, false, false, false, false, nullptr, nullptr,
                                           nullptr, nullptr, nullptr, false, nullptr, kSeamEndCornerAngle,
                                           false, false, t_forcageElementsInternes{}, false, false, false);
        } catch (const std::exception&) {
            continue; // a panel that does not develop keeps its rotation
        }
        if (flat == nullptr)
            continue;
        std::unique_ptr<t_ImageBase_canvas> canvas = t_ImageBase_canvas::copie(*flat, false);
        canvas->LireFromTypePoint(true, false);
        if (canvas->Getcontour() == nullptr)
            continue;
        t_polygone_2d outline;
        for (t_vect2 point : canvas->Getcontour()->GetPolygone()) {
            // The panel's present rotation and then its flip are applied first, so that the edges
            // are measured as the panel is now placed. The order matters, because a flip before
            // the rotation would give other angles.
            if (std::fabs(info->f_RotatePanel) > kRotationNone)
                point = vect2_rotate(point, info->f_RotatePanel);
            if (info->f_FlipPanel)
                point[1] = -point[1];
            outline.Ajouter(point);
        }
        t_polygone_2d corners;
        outline.RechercherCoinsPoly(&corners, nullptr, kRotationCornerAngle, true, true, nullptr);
        // Repeating the first corner makes the loop below see the edge from the last corner back
        // to the first; a list that already closes would only gain an edge of no length.
        if (corners.GetCount() > 1 &&
            vect2_distance(corners.premier(), corners.dernier()) > kRotationClosedCorners)
            corners.Ajouter(corners.premier());
        float best = kRotationNoEdge;
        for (int32_t i = 0; i + 1 < corners.GetCount(); ++i) {
            t_vect2 edge = vect2_sub(corners.get_element(i), corners.get_element(i + 1));
            if (edge[0] < 0.0f)
                edge = vect2_scale(edge, -1.0f);
            const float angle = std::atan2(edge[1], edge[0]);
            // The strict comparison keeps the first of two equally close edges. With fewer than
            // two corners best keeps its huge starting value.
            if (std::fabs(angle) < std::fabs(best))
                best = angle;
        }
        // With an adjustment of 0.1, an edge at 0.03 changes the rotation by 0.03 and one at 0.2
        // changes nothing. The flip comes after the rotation and mirrors the measured angle, so
        // the sign is reversed for a flipped panel.
        if (std::fabs(adjustment) > std::fabs(best))
            info->f_RotatePanel += info->f_FlipPanel ? -best : best;
    }
}

} // namespace tv
