/*
 * Rebuilds the fibre seams of a string-sail zone tree and supplies the geometry their layout works
 * from. Script references are resolved to plan points, then to support curves resampled to a
 * common number of control points; the first and last can then be spread so that they neither
 * cross nor crowd. Density curves become relative pass positions, and a length along the line
 * through the support curves' middles becomes a pair of neighbouring curves with a local
 * parameter. Seams are created on a placeholder chord and receive their points afterwards. The
 * lists filled on the way correspond by rank or index.
 */
#include "script_operations/string_sail_support.h"

#include "curves/courbe.h"
#include "curves/courbe_polyline3d.h"
#include "curves/courbe_spolaire.h"
#include "curves/crossings2d.h"
#include "curves/listes_polygones.h"
#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"
#include "curves/splines.h"
#include "foundation/list_ops.h"
#include "foundation/listes.h"
#include "foundation/vect_math.h"
#include "layout_scripts/tapes.h"
#include "script_operations/script_messages.h"
#include "script_operations/string_sail_passes.h"
#include "seams/couture.h"
#include "seams/couture_geo.h"
#include "seams/script_string_sail.h"
#include "seams/seam_dispositions.h"
#include "surface/contour_zone.h"
#include "zones/arbre_zones.h"
#include "zones/zone_operations.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace tv {

namespace {

// The control polygon of a curve, in numbering order (0, 10, 20, ..., 2).
t_polygone_2d support_control_polygon(const t_courbe& p_courbe) {
    t_polygone_2d poly;
    p_courbe.FillPolyPtsControles(poly);
    return poly;
}

// The control point number of rank p_rang among p_count control points.
int32_t support_control_id(int32_t p_rang, int32_t p_count) {
    // The far end is number 2 whatever the count: five points are numbered 0, 10, 20, 30 and 2.
    return p_rang == p_count - 1 ? 2 : p_rang * 10;
}

// Writes the first p_points.GetCount() control points back: the ends first, since inner control
// points are kept relative to the chord between them.
void support_set_control_polygon(t_courbe& pv_courbe, const t_liste_vect2& p_points) {
    const int32_t n = pv_courbe.GetNbPointsControle();
    // A list shorter than the curve changes the leading points alone; point 2 is written when the
    // list covers the whole curve. Surplus points in the list are ignored.
    const int32_t c = std::min(n, p_points.GetCount());
    if (c == 0)
        return;
    pv_courbe.set_point_controle(0, p_points.Items(0));
    if (c == n)
        pv_courbe.set_point_controle(2, p_points.Items(n - 1));
    for (int32_t i = 1; i < c && i < n - 1; ++i)
        pv_courbe.set_point_controle(support_control_id(i, n), p_points.Items(i));
}

// The point at developed length p_dev along p_poly (its last point beyond the end).
t_vect2 support_point_at_length(const t_polygone_2d& p_poly, float p_dev) {
    float walked = 0.0f;
    for (int32_t i = 1; i < p_poly.GetCount(); ++i) {
        const t_vect2 a = p_poly.Items(i - 1);
        const t_vect2 b = p_poly.Items(i);
        const float segment = vect2_distance(a, b);
        // With vertices at lengths 0, 3 and 10, a length of 5 passes the first segment and lands
        // 2/7 along the second. vect2_sub(a, b) is the vector from a to b, here and in the dot
        // products further down, whose signs depend on it.
        if (walked + segment > p_dev && segment > 0.0f)
            return vect2_add_scaled(a, vect2_sub(a, b), (p_dev - walked) / segment);
        walked += segment;
    }
    return p_poly.dernier();
}

// The outline indices of a side walked from p_from to p_to; across the closing point when p_to is
// the lower one (the repeated closing point visited once).
std::vector<int32_t> support_outline_walk(const t_polygone_2d& p_outline, int32_t p_from, int32_t p_to) {
    std::vector<int32_t> walk;
    const int32_t n = p_outline.GetCount();
    if (n == 0)
        return walk;
    p_from = std::clamp(p_from, 0, n - 1);
    p_to = std::clamp(p_to, 0, n - 1);
    if (p_from <= p_to) {
        for (int32_t i = p_from; i <= p_to; ++i)
            walk.push_back(i);
        return walk;
    }
    for (int32_t i = p_from; i < n; ++i)
        walk.push_back(i);
    // A closed outline stores its first point again at the end. With ten stored points, walking
    // from 8 to 2 gives 8, 9, 1, 2 when closed, since 9 and 0 are the same place, and 8, 9, 0, 1,
    // 2 when open.
    const bool closed = n > 1 && vect2_distance_sq(p_outline.premier(), p_outline.dernier()) < 1e-12f;
    for (int32_t i = closed ? 1 : 0; i <= p_to; ++i)
        walk.push_back(i);
    return walk;
}

// Index of the point of p_poly nearest p_point (strict improvement from 1e20).
int32_t support_nearest_index(const t_liste_vect2& p_poly, t_vect2 p_point) {
    float best = 1e20f;
    // An empty list gives -1, which support_outline_path rules out before it calls. On a tie the
    // lower index stays.
    int32_t index = -1;
    for (int32_t i = 0; i < p_poly.GetCount(); ++i) {
        const float d = vect2_distance_sq(p_poly.Items(i), p_point);
        if (d < best) {
            best = d;
            index = i;
        }
    }
    return index;
}

// The path along an outline side from P to Q (P, Q: the script's points for that support curve).
// pv_reversed tells whether the side was walked backwards.
t_polygone_2d support_outline_path(const t_polygone_2d& p_outline, int32_t p_from, int32_t p_to, t_vect2 p_P,
                                   t_vect2 p_Q, bool& pv_reversed) {
    pv_reversed = false;
    t_polygone_2d walked;
    for (int32_t i : support_outline_walk(p_outline, p_from, p_to))
        walked.Ajouter(p_outline.Items(i));
    t_polygone_2d path;
    if (walked.GetCount() == 0)
        return path;
    // The order in which P and Q meet the side sets the direction, so the path runs from P's end
    // to Q's whichever way the outline is numbered.
    int32_t iP = support_nearest_index(walked, p_P);
    int32_t iQ = support_nearest_index(walked, p_Q);
    if (iP < iQ) {
        for (int32_t i = iP; i <= iQ; ++i)
            path.Ajouter(walked.Items(i));
    } else {
        // When P and Q are nearest to the same vertex, the path would shrink to one point.
        // Stepping Q back by one, or P forward by one at index 0, makes a two-point path; it is
        // walked backwards, so pv_reversed is set in this case too.
        if (iP == iQ) {
            if (iQ > 0)
                --iQ;
            else
                iP = std::min(iP + 1, walked.GetCount() - 1);
        }
        pv_reversed = true;
        for (int32_t i = iP; i >= iQ; --i)
            path.Ajouter(walked.Items(i));
    }
    if (path.GetCount() > 2) {
        constexpr float onSide = 0.0001f;
        constexpr float distinct = 1e-8f;
        if (walked.PointIsOnPolygone(p_P, onSide) && vect2_distance_sq(p_P, path.premier()) > distinct) {
            const t_vect2 first = path.Items(0);
            // The nearest vertex may lie on either side of P. A negative product means P is
            // already past it along the path, so keeping the vertex would make the path double
            // back; otherwise P simply goes in front. Q is handled the same way at the other end.
            if (vect2_dot(vect2_sub(p_P, first), vect2_sub(first, path.Items(1))) < 0.0f)
                path.supprimer_element(0);
            path.inserer(p_P, 0);
        }
        // Taken after P has been put in, since that may have changed the count.
        const int32_t last = path.GetCount() - 1;
        if (walked.PointIsOnPolygone(p_Q, onSide) && vect2_distance_sq(p_Q, path.dernier()) > distinct) {
            const t_vect2 end = path.Items(last);
            if (vect2_dot(vect2_sub(p_Q, end), vect2_sub(end, path.Items(last - 1))) < 0.0f)
                path.supprimer_element(last);
            path.Ajouter(p_Q);
        }
    }
    // A side of a single vertex still yields two points, of no length, which the support curve
    // code accepts as a degenerate chord.
    if (path.GetCount() == 1)
        path.Ajouter(path.premier());
    return path;
}

// The copy of shape curve p_ref of the zone, turned to run from an A end to a B end. False when
// the zone has no such curve or the curve no polyline.
bool support_shape_curve_path(t_arbre_zones& p_zone, t_contour_zone& p_contour, int32_t p_ref,
                              const std::array<t_vect2, 4>& p_ends, t_polygone_2d& pv_path,
                              bool& pv_reversed) {
    const int32_t count = p_zone.NbCourbeStringSail();
    if (count == 0 || p_ref < 0)
        return false;
    // A number past the last shape curve takes the last one instead of failing.
    t_couture& curve = *p_zone.get_courbeStringSail(std::min(p_ref, count - 1));
    const t_polygone_3d& poly3d = curve.Getpolygone3d();
    if (poly3d.GetCount() == 0)
        return false;
    const t_vect2 u = p_contour.Projeter_Point3d_Sur_PlanRef(poly3d.premier());
    const t_vect2 v = p_contour.Projeter_Point3d_Sur_PlanRef(poly3d.dernier());
    // u-SA, u-SB, u-EA, u-EB, v-SA, v-SB, v-EA, v-EB: the first smallest decides.
    int32_t best = 0;
    float bestDistance = 0.0f;
    for (int32_t k = 0; k < 8; ++k) {
        const float d = vect2_distance_sq(k < 4 ? u : v, p_ends[static_cast<size_t>(k % 4)]);
        if (k == 0 || d < bestDistance) {
            best = k;
            bestDistance = d;
        }
    }
    // The curve already runs from A to B when its first point is nearest an A end or its last
    // point nearest a B end. The other four cases turn it: 1 and 3 pair the first point with a B
    // end, 4 and 6 pair the last point with an A end.
    pv_reversed = best == 1 || best == 3 || best == 4 || best == 6;
    pv_path.transfererFrom(curve.Getpolygone2d_projection());
    if (pv_reversed)
        pv_path.inverser();
    return true;
}

} // namespace

void Reconstruire_StringSail(t_arbre_zones& p_zone, bool p_recurse) {
    std::optional<ScopedScriptMessages> messages;
    // A message scope is opened just when none is open yet, so that the nested calls below do not
    // each start their own.
    if (!ScriptMessagesReporterOpen())
        messages.emplace();
    if (p_zone.f_ListeScriptStringSail->GetCount() == 0) {
        // Without a fibre script, this zone loses its tapes but its seams are left in place.
        p_zone.GetListe_tape().vider();
    } else {
        // Removal goes from the last seam down, so that the indices still to be visited stay
        // valid. It has to come before the new passes are laid, or they would be removed along
        // with the old seams.
        for (int32_t i = p_zone.NbCoutures() - 1; i >= 0; --i)
            p_zone.retirer_couture(i, true);
        // Representation mode has no use for the production outputs, hence the null lists, and 0
        // for the patch setting takes scripts of both kinds. The passes come before the tapes
        // because laying them empties the zone's tape list.
        PoserCoutures_StringSail(p_zone, true, nullptr, false, 0, 0, false, false, false, false, false, 0.0f,
                                 nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, false, false, 0,
                                 false);
        // The tape layout comes through its slot; an empty slot lays no tape.
        if (const auto& tapes = GetZoneScriptOperations().PoserTapes_StringSail)
            tapes(p_zone, true, false, StringSailPathOutputs{});
    }
    if (!p_recurse)
        return;
    // The two branches are visited together or not at all; the layers are visited in either case.
    if (p_zone.Getcouture_fille() != nullptr && p_zone.Getbranche_a() != nullptr &&
        p_zone.Getbranche_b() != nullptr) {
        Reconstruire_StringSail(*p_zone.Getbranche_a(), true);
        Reconstruire_StringSail(*p_zone.Getbranche_b(), true);
    }
    t_Liste_arbre_zones& layers = p_zone.GetLayers();
    for (int32_t i = 0; i < layers.GetCount(); ++i)
        Reconstruire_StringSail(*layers.get_element(i), true);
}

// Gives the plan position a script point refers to, or nothing when the zone has no contour, an
// identifier is negative or the object referred to has no points. Identifiers that are too high
// fall back on the last curve or corner.
std::optional<t_vect2> RecuperePointRef_StringSail(t_arbre_zones& p_zone,
                                                   const t_RefPointStringSailScript& p_ref) {
    t_contour_zone* contour = p_zone.Getcontour();
    if (contour == nullptr || p_ref.RefObjectId < 0 || p_ref.PointIdOnRefObject < 0)
        return std::nullopt;
    if (p_ref.RefObjetType != 0) {
        const int32_t count = p_zone.NbCourbeStringSail();
        if (count == 0)
            return std::nullopt;
        const t_polygone_3d& poly3d =
            p_zone.get_courbeStringSail(std::min(p_ref.RefObjectId, count - 1))->Getpolygone3d();
        if (poly3d.GetCount() == 0)
            return std::nullopt;
        // Point 0 is the curve's start; any other number means its end.
        return contour->Projeter_Point3d_Sur_PlanRef(p_ref.PointIdOnRefObject == 0 ? poly3d.premier()
                                                                                   : poly3d.dernier());
    }
    const t_polygone_2d& corners = contour->Getcoins_projete();
    if (corners.GetCount() == 0)
        return std::nullopt;
    // For a corner, RefObjectId matters only by its sign, and PointIdOnRefObject picks the corner:
    // 7 on a zone of four corners gives corner 3.
    return corners.Items(std::min(p_ref.PointIdOnRefObject, corners.GetCount() - 1));
}

// Cuts the curve down to one unbroken stretch inside the zone outline, plus one point beyond it on
// each side where the curve has one.
void LimitShapeCurvePolyToZoneOutline(t_arbre_zones& p_zone, t_polygone_2d& p_poly) {
    t_contour_zone* contour = p_zone.Getcontour();
    if (contour == nullptr)
        return;
    const t_polygone_2d& outline = contour->Getpolygone_projete();
    const int32_t n = p_poly.GetCount();
    const int32_t m = n / 2;
    int32_t found = -1;
    // The search starts at the middle and widens, higher index first: ten points are tried as 5,
    // 6, 4, 7, 3 and so on. A curve that leaves the zone and returns therefore keeps the inside
    // stretch closest to its middle by point count.
    for (int32_t i = 0; i < m && found < 0; ++i) {
        if (outline.est_interieur(p_poly.Items(m + i)))
            found = m + i;
        else if (i > 0 && outline.est_interieur(p_poly.Items(m - i)))
            found = m - i;
    }
    // With no inside point found, the curve is left whole rather than emptied.
    if (found < 0)
        return;
    int32_t last = found + 1;
    while (last < n && outline.est_interieur(p_poly.Items(last)))
        ++last;
    int32_t first = found - 1;
    while (first >= 0 && outline.est_interieur(p_poly.Items(first)))
        --first;
    // first and last now stand on outside points, which are kept so that the curve still reaches
    // across the outline: if points 3 to 6 of ten are inside, 2 to 7 remain. The clamps serve
    // curves that end inside the zone.
    first = std::max(first, 0);
    last = std::min(last, n - 1);
    t_polygone_2d kept;
    for (int32_t i = first; i <= last; ++i)
        kept.Ajouter(p_poly.Items(i));
    p_poly.transfererFrom(kept);
}

// Builds the support curves of a script and appends them with their outline flags, middles and, if
// asked for, resampled polylines. False means a point or curve reference could not be resolved,
// and nothing has been appended; a script without curve references gives true and appends nothing
// either.
bool RecupereCourbesSupport_StringSail(t_arbre_zones& p_zone, const t_ScriptStringSail& p_script,
                                       t_ListeCourbes& p_liste_courbesSupport,
                                       t_liste_Boolean& p_liste_courbesSupport_is_outline,
                                       t_liste_vect2& p_liste_milieu_courbesSupport,
                                       t_liste_polygone_2d* p_listePolyCourbeSupport) {
    t_contour_zone* contour = p_zone.Getcontour();
    if (contour == nullptr)
        return false;
    std::array<t_vect2, 4> ends{};
    const t_RefPointStringSailScript refs[] = {p_script.f_StartPointA, p_script.f_StartPointB,
                                               p_script.f_EndPointA, p_script.f_EndPointB};
    for (size_t k = 0; k < 4; ++k) {
        const std::optional<t_vect2> point = RecuperePointRef_StringSail(p_zone, refs[k]);
        if (!point)
            return false;
        ends[k] = *point;
    }
    const t_vect2 SA = ends[0], SB = ends[1], EA = ends[2], EB = ends[3];
    const t_liste_RefCurveStringSailScript& curves = p_script.f_liste_RefCurveStringSailScript;
    const int32_t e = curves.GetCount();
    if (e == 0)
        return true;

    // Every polyline first, so that a reference naming nothing appends nothing.
    struct SupportPolyline {
        t_polygone_2d poly;
        bool outline = false;
    };
    std::vector<SupportPolyline> polylines;
    // A single reference is used twice, so that there is a curve at both the start and the end. On
    // outline sides, the first curve is cut by the start points and the later ones by the end
    // points.
    for (int32_t g = 0; g < std::max(e, 2); ++g) {
        const t_RefCurveStringSailScript ref = curves.get_RefCurve(std::min(g, e - 1));
        SupportPolyline support;
        bool reversed = false;
        if (ref.RefObjectType != 0) {
            if (!support_shape_curve_path(p_zone, *contour, ref.RefObjectId, ends, support.poly, reversed))
                return false;
            if (p_script.f_UseShapeCurvesLimitedToZoneOutline)
                LimitShapeCurvePolyToZoneOutline(p_zone, support.poly);
        } else {
            const t_liste_indice* cornerIndices = contour->Getindices_coins();
            if (cornerIndices == nullptr || cornerIndices->GetCount() == 0 || ref.RefObjectId < 0)
                return false;
            const int32_t lastCorner = cornerIndices->GetCount() - 1;
            support.outline = true;
            // Outline side r runs from entry r to entry r + 1 of the corner indices, both held to
            // the last entry of that list.
            support.poly.transfererFrom(
                support_outline_path(contour->Getpolygone_projete(),
                                     cornerIndices->get_valeur(std::min(ref.RefObjectId, lastCorner)),
                                     cornerIndices->get_valeur(std::min(ref.RefObjectId + 1, lastCorner)),
                                     g == 0 ? SA : EA, g == 0 ? SB : EB, reversed));
        }
        if (std::fabs(ref.CurveExtStart) > 1e-6f || std::fabs(ref.CurveExtEnd) > 1e-6f) {
            // Each extension goes to the shape curve's own end, whatever the orientation.
            const float length = support.poly.longueur_dev();
            // A unit other than 0 makes the extension a fraction of the curve's length: 0.1 on a
            // length of 20 adds 2. The length is measured before either extension, so the first
            // does not enlarge the second.
            const float start = ref.CurveExtStartUnit != 0 ? ref.CurveExtStart * length : ref.CurveExtStart;
            const float end = ref.CurveExtEndUnit != 0 ? ref.CurveExtEnd * length : ref.CurveExtEnd;
            if (start != 0.0f)
                support.poly.prolongerDe(start, !reversed, reversed);
            if (end != 0.0f)
                support.poly.prolongerDe(end, reversed, !reversed);
        }
        polylines.push_back(std::move(support));
    }

    for (SupportPolyline& support : polylines) {
        const t_polygone_2d& poly = support.poly;
        // A polyline with fewer than two points is passed over, so there can be fewer curves than
        // references. What is appended below shares this test, which keeps the output lists
        // matching by rank.
        if (poly.GetCount() <= 1)
            continue;
        const t_vect2 F = poly.premier();
        const t_vect2 T = poly.dernier();
        const t_vect2 direction = vect2_perpendicular(vect2_sub(F, T), true);
        auto curve = std::make_unique<t_courbe_spolaire>(t_vect3{F[0], F[1], 0.0f}, t_vect3{T[0], T[1], 0.0f},
                                                         t_vect3{direction[0], direction[1], 0.0f});
        curve->SetCourbeParametree(true);

        auto resampled = std::make_unique<t_polygone_2d>();
        resampled->Ajouter(F);
        const float D = poly.longueur_dev();
        // Both branches fill in kSupportCurveDivisions - 1 inner points between F and T, so even a
        // curve of no length can be paired rank by rank with the others.
        if (D >= kDegenerateSupportLength) {
            p_liste_milieu_courbesSupport.Ajouter(support_point_at_length(poly, D / 2.0f));
            for (int32_t i = 1; i < kSupportCurveDivisions; ++i)
                resampled->Ajouter(
                    support_point_at_length(poly, static_cast<float>(i) * D / kSupportCurveDivisions));
        } else {
            p_liste_milieu_courbesSupport.Ajouter(vect2_middle(F, T));
            for (int32_t i = 1; i < kSupportCurveDivisions; ++i)
                resampled->Ajouter(F);
        }
        resampled->Ajouter(T);
        // Dividing creates the inner control points, so it must come before they are placed. The
        // resampled point of rank 3 then goes to control point 30.
        for (int32_t w = 1; w < kSupportCurveDivisions; ++w)
            curve->diviser(static_cast<float>(w) / kSupportCurveDivisions);
        // On a chord of no length every control point already lies on F, and a plan position
        // has no chord coordinates to be written in.
        if (vect2_distance(F, T) >= kDegenerateSupportLength)
            for (int32_t w = 1; w < kSupportCurveDivisions; ++w)
                curve->set_point_controle(w * 10, resampled->Items(w));

        p_liste_courbesSupport.ajouter(std::move(curve));
        p_liste_courbesSupport_is_outline.ajouter(support.outline);
        // This is the last use of resampled, whose ownership passes to the caller's list.
        if (p_listePolyCourbeSupport != nullptr)
            p_listePolyCourbeSupport->Ajouter(std::move(resampled));
    }
    return true;
}

// Works on the first and last support curves and leaves those between alone. The first step shifts
// both off the outline; the second spreads pairs of control points that are too close or crossed.
// A negative p_distMin skips the second step, while 0 still uncrosses pairs without widening them.
void AdjustCourbesSupportTropProchesOuCroises_StringSail(
    t_arbre_zones& p_zone, t_ListeCourbes& p_liste_courbesSupport,
    const t_liste_Boolean& p_liste_courbesSupport_is_outline, float p_distMin,
    bool p_decalleCourbesSupportOutline) {
    const int32_t count = p_liste_courbesSupport.GetCount();
    if (count < 2)
        return;
    t_courbe& C1 = p_liste_courbesSupport.get_Courbe(0);
    t_courbe& C2 = p_liste_courbesSupport.get_Courbe(count - 1);
    // Control points are compared rank by rank, so the shorter curve sets the range. At least two
    // are needed because the midline takes its direction from neighbouring middles.
    const int32_t c = std::min(C1.GetNbPointsControle(), C2.GetNbPointsControle());
    if (c < 2)
        return;

    const auto isOutline = [&](int32_t p_i) {
        return p_i < p_liste_courbesSupport_is_outline.GetCount() &&
               p_liste_courbesSupport_is_outline.GET_valeur(p_i);
    };
    t_contour_zone* contour = p_zone.Getcontour();
    // One curve on the outline is enough for both to be shifted.
    if (p_decalleCourbesSupportOutline && contour != nullptr && (isOutline(0) || isOutline(count - 1))) {
        t_polygone_2d P1 = support_control_polygon(C1);
        t_polygone_2d P2 = support_control_polygon(C2);
        const int32_t mid1 = P1.IndiceMilieu();
        const t_vect2 M1 = P1.PointIndiceMilieu();
        const t_vect2 t1 = P1.GetTangenteLocale(mid1, false, false);
        t_vect2 M2 = P2.PointIndiceMilieu();
        const bool coincide = vect2_distance_sq(M1, M2) < 1e-8f;
        t_vect2 t2{};
        if (coincide) {
            // Coinciding middles, as when one reference serves both curves, give no direction from
            // one curve to the other. A trial point one offset along the normal takes the place of
            // the second middle, on the opposite side if the first try falls outside the zone.
            t_vect2 n1 = P1.GetPerpLocale(mid1, false, false);
            vect2_normalize(n1);
            M2 = vect2_add_scaled(M1, n1, kSupportOutlineOffset);
            if (!contour->Getpolygone_projete().est_interieur(M2))
                M2 = vect2_add_scaled(M1, n1, -kSupportOutlineOffset);
        } else {
            t2 = P2.GetTangenteLocale(P2.IndiceMilieu(), false, false);
        }
        // These tell whether the other curve's middle lies to the left of each curve, which sets
        // the sign of its shift. With coinciding middles the second curve takes the sign of the
        // first.
        const bool left1 = vect2_dot(vect2_sub(M1, M2), vect2_perpendicular(t1, true)) > 0.0f;
        const bool left2 =
            coincide ? left1 : vect2_dot(vect2_sub(M2, M1), vect2_perpendicular(t2, true)) > 0.0f;
        const auto offset = [](t_polygone_2d& pv_poly, bool p_left) {
            // The shifted points are gathered in a separate polygon so that the normals are read
            // from the unmoved one; changing it in place could disturb the later normals.
            t_polygone_2d moved;
            for (int32_t i = 0; i < pv_poly.GetCount(); ++i) {
                t_vect2 normal = pv_poly.GetPerpLocale(i, false, false);
                vect2_normalize(normal);
                moved.Ajouter(vect2_add_scaled(pv_poly.Items(i), normal,
                                               p_left ? kSupportOutlineOffset : -kSupportOutlineOffset));
            }
            pv_poly.transfererFrom(moved);
        };
        offset(P1, left1);
        offset(P2, left2);
        support_set_control_polygon(C1, P1);
        support_set_control_polygon(C2, P2);
    }

    if (p_distMin < 0.0f)
        return;
    // Read again from the curves, so that this step starts from the shifted positions written just
    // above.
    t_polygone_2d P1 = support_control_polygon(C1);
    t_polygone_2d P2 = support_control_polygon(C2);
    std::vector<t_vect2> middles;
    std::vector<float> widths;
    int32_t widest = 0;
    // The widest pair is where the side each curve lies on is least in doubt, so it serves as the
    // reference for the others.
    for (int32_t i = 0; i < c; ++i) {
        middles.push_back(vect2_middle(P1.Items(i), P2.Items(i)));
        widths.push_back(vect2_distance(P1.Items(i), P2.Items(i)));
        if (widths.back() > widths[static_cast<size_t>(widest)])
            widest = i;
    }
    // The midline's direction at i: from the middle before, or to the next one at 0.
    const auto midline = [&](int32_t p_i) {
        const size_t i = static_cast<size_t>(p_i);
        return p_i == 0 ? vect2_sub(middles[0], middles[1]) : vect2_sub(middles[i - 1], middles[i]);
    };
    // True when the second curve lies to the left of the midline at the widest pair. The normals
    // built with this flag point to the second curve's side, so a pair running against its normal
    // has crossed.
    const bool leftSide = vect2_dot(vect2_sub(P1.Items(widest), P2.Items(widest)),
                                    vect2_perpendicular(midline(widest), true)) >= 0.0f;
    for (int32_t i = 0; i < c; ++i) {
        t_vect2 u = midline(i);
        if (vect2_normalize(u) <= 0.0f)
            continue; // no direction across a midline that does not move
        const t_vect2 n = vect2_perpendicular(u, leftSide);
        const float d = widths[static_cast<size_t>(i)];
        const bool crossed = vect2_dot(vect2_sub(P1.Items(i), P2.Items(i)), n) < 0.0f;
        if (d < p_distMin || crossed) {
            // The pair is set evenly about its middle. With a minimum of 0.1, a pair 0.04 apart
            // ends up 0.05 to each side; a crossed pair 0.3 apart changes sides and keeps its 0.3.
            // Pairs in order and wide enough are not moved.
            const float w = std::max(d, p_distMin);
            const t_vect2 m = middles[static_cast<size_t>(i)];
            P2.set_element(i, vect2_add_scaled(m, n, w / 2.0f));
            P1.set_element(i, vect2_add_scaled(m, n, -w / 2.0f));
        }
    }
    support_set_control_polygon(C1, P1);
    support_set_control_polygon(C2, P2);
}

// Appends the relative positions of the passes, from 0 to 1, closer together where the density is
// higher. For p_NbCourbes of 1 or more that makes p_NbCourbes + 1 values; for 0 or less, just 0
// and 1.
void RecupereFonctionDensite(const t_liste_vect2& p_densityCurve, int32_t p_NbCourbes,
                             t_liste_reels& p_ListePos) {
    t_polygone_2d sampled;
    const int32_t points = p_densityCurve.GetCount();
    // The end heights are carried flat out to x = -1 and x = 2, so that the verticals at 0 and 1
    // meet the polyline even if the curve stops short of them. No points give a constant density
    // of 1, and one point a constant at its height.
    const float yFirst = points > 0 ? p_densityCurve.premier()[1] : 1.0f;
    const float yLast = points > 0 ? p_densityCurve.dernier()[1] : 1.0f;
    sampled.Ajouter({-1.0f, yFirst});
    if (points >= 2) {
        t_liste_vect2 scaled;
        for (int32_t i = 0; i < points; ++i)
            scaled.Ajouter({p_densityCurve.Items(i)[0] * 10.0f, p_densityCurve.Items(i)[1]});
        T_Spolaire spline;
        spline.RemplirAvec(scaled);
        for (int32_t i = 0; i <= kDensitySampleIntervals; ++i) {
            const t_vect2 p = spline.SplinePoint_a(static_cast<float>(i) / kDensitySampleIntervals);
            sampled.Ajouter({p[0] * 0.1f, p[1]});
        }
    }
    sampled.Ajouter({2.0f, yLast});

    const int32_t first = p_ListePos.GetCount();
    p_ListePos.Ajouter(0.0f);
    const int32_t N = p_NbCourbes;
    float sum = 0.0f;
    if (N > 0) {
        for (int32_t i = 0; i <= N; ++i) {
            t_res_idpoly crossing;
            // The vertical at i / N reads the density there. Without exactly one crossing the
            // height is ambiguous, so the density stays 1 and a message is reported. The floor
            // bounds the divisor used below.
            IntersectLineWithPolyline(sampled, {static_cast<float>(i) / static_cast<float>(N), 0.0f},
                                      {0.0f, 1.0f}, crossing);
            float d = 1.0f;
            if (crossing.nombre == 1) {
                d = std::max(crossing.point[0][1], kDensityFloor);
            } else {
                ReportScriptMessage(kMsgDensityNotSmooth1);
            }
            // Each pass gets a band inversely proportional to its density and sits in its middle,
            // while the two end passes count half a band. For N = 2 and densities 2, 1, 1 the
            // bands are 0.25, 0.5 and 0.5: the inner pass falls at 0.125 + 0.25 = 0.375 and the
            // total is 0.875.
            const float b = (1.0f / static_cast<float>(N)) / d;
            if (i == 0 || i == N) {
                sum += b / 2.0f;
            } else {
                p_ListePos.Ajouter(sum + b / 2.0f);
                sum += b;
            }
        }
    }
    p_ListePos.Ajouter(1.0f);
    // Dividing by the total brings the inner positions onto the 0 to 1 scale: 0.375 / 0.875 gives
    // 0.43, nearer the denser start. The fixed 0 and 1 are left out, and counting from first
    // spares values already in the list.
    for (int32_t i = first + 1; i < first + N; ++i)
        p_ListePos.SET_valeur(i, p_ListePos.GET_valeur(i) / sum);
}

// Measures the spline through the support curves' middles and finds where each middle lies on it,
// then adds the pass positions. The lists are appended to while the pole indices count from the
// first sample, so the length list must be passed in empty.
void RecupereFonctionDensite_StringSail(const t_ScriptStringSail& p_script, int32_t p_NbCourbes,
                                        const t_liste_vect2& p_liste_milieu_courbesSupport,
                                        t_liste_reels& p_liste_pos_courbes,
                                        t_liste_reels& p_liste_ldev_poly_ref_densite,
                                        t_liste_indice& p_liste_indices_poles_ref_densite,
                                        float& p_ldev_poly_ref_densite) {
    const int32_t n = p_liste_milieu_courbesSupport.GetCount();
    t_liste_vect2 samples;
    if (n >= 2) {
        T_Spolaire spline;
        spline.RemplirAvec(p_liste_milieu_courbesSupport);
        for (int32_t i = 0; i <= kDensitySampleIntervals; ++i)
            samples.Ajouter(spline.SplinePoint_a(static_cast<float>(i) / kDensitySampleIntervals));
    } else {
        // Fewer than two middles define no line, so the samples coincide: the length is 0, but the
        // length list keeps its usual size.
        const t_vect2 only = n == 1 ? p_liste_milieu_courbesSupport.premier() : t_vect2{};
        for (int32_t i = 0; i <= kDensitySampleIntervals; ++i)
            samples.Ajouter(only);
    }
    float length = 0.0f;
    // Entry i is the length from the start to sample i, so a pole's sample index looks up its
    // length directly.
    p_liste_ldev_poly_ref_densite.Ajouter(0.0f);
    for (int32_t i = 1; i < samples.GetCount(); ++i) {
        length += vect2_distance(samples.Items(i - 1), samples.Items(i));
        p_liste_ldev_poly_ref_densite.Ajouter(length);
    }
    p_ldev_poly_ref_densite = length;
    for (int32_t k = 0; k < n; ++k) {
        // The end middles are tied to the first and last samples outright, so a line that loops
        // back cannot match them elsewhere. Inner middles take the nearest sample.
        if (k == 0)
            p_liste_indices_poles_ref_densite.ajouter(0);
        else if (k == n - 1)
            p_liste_indices_poles_ref_densite.ajouter(kDensitySampleIntervals);
        else
            p_liste_indices_poles_ref_densite.ajouter(Rechercher_indice_point_le_plus_proche(
                samples, p_liste_milieu_courbesSupport.Items(k), true));
    }
    RecupereFonctionDensite(p_script.f_densityCurve, p_NbCourbes, p_liste_pos_courbes);
}

void RecupereListeFonctionDensite_StringSail(const t_ScriptStringSail& p_script, int32_t p_NbCourbes,
                                             t_liste_liste_reels& p_listeListePos,
                                             t_liste_reels& p_listePosCourbesDensite) {
    // This list is emptied but p_listePosCourbesDensite is appended to, so the latter must come in
    // empty for the two to match by rank.
    p_listeListePos.vider();
    // A density curve without a position, or a position without a curve, is left out.
    const int32_t count =
        std::min(p_script.f_densityCurves.GetCount(), p_script.f_densityCurvesPos.GetCount());
    for (int32_t c = 0; c < count; ++c) {
        auto positions = std::make_unique<t_liste_reels>();
        RecupereFonctionDensite(*p_script.f_densityCurves.Items(c), p_NbCourbes, *positions);
        p_listeListePos.ajouter(std::move(positions));
        p_listePosCourbesDensite.Ajouter(p_script.f_densityCurvesPos.GET_valeur(c));
    }
}

// p_paramGeneral is a length along the reference polyline, not a fraction. With poles at 0, 4 and
// 10, a value of 7 gives section 1 and (7 - 4) / 6 = 0.5. A value on an inner pole opens the next
// section: 4 gives section 1 at 0. With fewer than two poles both results are 0.
void RechercheSectionEtPositionCourbe_StringSail(float p_paramGeneral,
                                                 const t_liste_vect2& p_liste_milieu_courbesSupport,
                                                 const t_liste_reels& p_liste_ldev_poly_ref_densite,
                                                 const t_liste_indice& p_liste_indices_poles_ref_densite,
                                                 int32_t& p_indiceSection, float& p_paramLocal) {
    p_indiceSection = 0;
    p_paramLocal = 0.0f;
    const int32_t n =
        std::min(p_liste_milieu_courbesSupport.GetCount(), p_liste_indices_poles_ref_densite.GetCount());
    if (n < 2)
        return;
    const auto L = [&](int32_t p_k) {
        return p_liste_ldev_poly_ref_densite.GET_valeur(p_liste_indices_poles_ref_densite.get_valeur(p_k));
    };
    int32_t k = 1;
    while (L(k) <= p_paramGeneral && k < n - 1)
        ++k;
    // At or past the last pole the last section is kept. The parameter is not clamped, so a length
    // beyond the end gives more than 1.
    p_indiceSection = L(k) > p_paramGeneral ? k - 1 : n - 2;
    const float denominator = L(p_indiceSection + 1) - L(p_indiceSection);
    // Two poles at practically the same length leave the parameter at 0 instead of dividing by
    // almost nothing.
    if (denominator > 1e-6f)
        p_paramLocal = (p_paramGeneral - L(p_indiceSection)) / denominator;
}

std::unique_ptr<t_couture> CreerCoutureVide(t_arbre_zones& p_zone, bool p_geod,
                                            bool p_AncragePossibleSurContourEtendu, bool p_CreeFromScript) {
    // The constructors take two ends, so the seam starts on a placeholder chord from (0, 0) to (1,
    // 0). InitialiserCoutureAvecListePoints has to move it before its shape means anything.
    t_res_idpoly ends;
    ends.point = {t_vect2{0.0f, 0.0f}, t_vect2{1.0f, 0.0f}};
    ends.indice = {0, 0};
    ends.nombre = 2;
    ends.inter_Ok = true;
    if (p_geod)
        return std::make_unique<t_couture_Geo>(&p_zone, ends, 0.0f, kDispoContraintesDefaut, p_CreeFromScript,
                                               false, p_AncragePossibleSurContourEtendu, 0);
    auto seam =
        std::make_unique<t_couture>(&p_zone, ends, 0.0f, t_type_courbe::spolaire, kDispoContraintesDefaut,
                                    p_CreeFromScript, false, p_AncragePossibleSurContourEtendu, 0);
    if (t_courbe* curve = seam->Getcourbe())
        curve->SetCourbeParametree(true);
    return seam;
}

void InitialiserCoutureAvecListePoints(t_couture& p_couture, const t_polygone_2d& p_liste_points) {
    t_courbe* curve = p_couture.Getcourbe();
    const int32_t n = p_liste_points.GetCount();
    if (curve == nullptr || n == 0)
        return;
    // The ends go first because inner control points are held relative to the chord between them.
    curve->set_point_controle(0, p_liste_points.premier());
    curve->set_point_controle(2, p_liste_points.dernier());
    // A geodesic seam takes just its two ends. For the others, ascending order puts each point
    // behind those already inserted: five points insert ranks 1, 2 and 3. Points are added to what
    // the curve holds, so this expects a seam fresh from CreerCoutureVide.
    if (dynamic_cast<t_couture_Geo*>(&p_couture) == nullptr)
        for (int32_t k = 1; k <= n - 2; ++k)
            curve->InsererPoint(p_liste_points.Items(k), k);
    // Comes last, once the control points are in their final places.
    p_couture.invaliderCouture();
}

} // namespace tv
