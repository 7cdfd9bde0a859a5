#include "script_operations/script_searches.h"

#include "curves/crossings2d.h"
#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"
#include "curves/triangle_tools.h"
#include "foundation/listes.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "script_operations/script_messages.h"
#include "seams/couture.h"
#include "surface/contour_zone.h"
#include "surface/sail_context.h"
#include "surface/skeleton.h"
#include "zones/arbre_zones.h"
#include "zones/script_decoupe.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace tv {

namespace {

// The sides an edge division fills.
constexpr int32_t kEdgeDivisionFirstSide = 1;
constexpr int32_t kEdgeDivisionSecondSide = 2;
// The start corner lies within a tenth of the reference's first segment, and at least this.
constexpr float kEdgeDivisionCornerReachFraction = 0.1f;
constexpr float kEdgeDivisionMinCornerReach = 0.05f;
// The start-corner search: steps either way and the turning angle a corner exceeds; the edge
// ends at the first vertex turning by more than the same angle.
constexpr int32_t kEdgeDivisionCornerSteps = 6;
constexpr float kEdgeDivisionCornerAngle = std::numbers::pi_v<float> / 6.0f;
// The edge is at least this long; with a sail triangle, this fraction of its largest span.
constexpr float kEdgeDivisionMinLength = 0.001f;
constexpr float kEdgeDivisionSpanFraction = 1.0f / 10000.0f;

// The number of distinct points of a polygon that may repeat its first point at its end.
int32_t edge_division_distinct_count(const t_polygone_2d& p_poly) {
    const int32_t n = p_poly.GetCount();
    if (n > 1 && p_poly.premier() == p_poly.dernier())
        return n - 1;
    return n;
}

// The shortest edge the walk accepts: a ten-thousandth of the sail triangle's largest span when
// the zone's sail has a skeleton.
float edge_division_length_tolerance(t_arbre_zones& p_zone) {
    const ISailContext* sail = p_zone.GetVoile();
    const t_skeleton* skeleton = sail != nullptr ? sail->Getskeleton() : nullptr;
    if (skeleton == nullptr)
        return kEdgeDivisionMinLength;
    const t_triangle& t = skeleton->Gettriangle();
    const float span = std::max({vect3_distance_sq(t.amure, t.corne), vect3_distance_sq(t.ecoute, t.drisse),
                                 vect3_distance_sq(t.ecoute, t.amure)});
    return std::sqrt(span) * kEdgeDivisionSpanFraction;
}

// The developed position of division p_i of p_parts along an edge of length p_length: even
// parts, or parts growing by p_ratio from the edge's start.
float edge_division_position(int32_t p_i, int32_t p_parts, float p_length, float p_ratio) {
    if (std::fabs(p_ratio - 1.0f) <= kEqualRatioTolerance)
        return static_cast<float>(p_i) * p_length / static_cast<float>(p_parts);
    const float first = p_length * (1.0f - p_ratio) / (1.0f - std::pow(p_ratio, static_cast<float>(p_parts)));
    return first * (1.0f - std::pow(p_ratio, static_cast<float>(p_i))) / (1.0f - p_ratio);
}

// The distributed seam's side corners reach this far, in vertices either way, and turn by more
// than this.
constexpr int32_t kDistributedCornerSteps = 5;
constexpr float kDistributedCornerAngle = std::numbers::pi_v<float> / 5.0f;
// An edge-division block needs this many parts for a seam.
constexpr int32_t kDistributedMinParts = 2;
constexpr int32_t kDistributedDivisionMode = 3;

// The index of a closed polygon's repeated last point stands for its first.
int32_t distributed_wrap(const t_polygone_2d& p_poly, int32_t p_index) {
    return p_index == p_poly.GetCount() - 1 ? 0 : p_index;
}

// The corner next to p_corner on the side away from p_other, in a closed corner list whose last
// point repeats its first; p_last is the index of that repeated point.
int32_t distributed_corner_beyond(int32_t p_corner, int32_t p_other, int32_t p_last) {
    int32_t next = p_corner < p_other ? p_corner - 1 : p_corner + 1;
    if (next > p_last)
        next = 1;
    if (next < 0)
        next = p_last - 1;
    return next;
}

// The vertex of p_rest nearest p_point, refined to the sharp vertex nearby.
int32_t distributed_refined_corner(const t_polygone_2d& p_rest, t_vect2 p_point, float p_reach,
                                   int32_t p_stop) {
    const int32_t i = distributed_wrap(p_rest, p_rest.trouveIndicePointPlusProche(p_point));
    return distributed_wrap(
        p_rest, p_rest.FindPositionPointAnguleuxPlusProche(i, kDistributedCornerAngle, p_reach,
                                                           kDistributedCornerSteps, kDistributedCornerSteps,
                                                           false, true, true, p_stop, nullptr, false, true));
}

// The point of the closed outline nearest p_point made a vertex of it (unless a vertex lies there).
void distributed_insert_on_outline(t_polygone_2d& pv_outline, t_vect2 p_point) {
    int32_t segment = -1;
    t_vect2 foot{};
    ProjectPointOnPolylineIdx(p_point, pv_outline, segment, foot);
    if (segment < 0 || segment + 1 >= pv_outline.GetCount())
        return;
    if (vect2_distance(foot, pv_outline.get_element(segment)) < kDistributedSameVertex ||
        vect2_distance(foot, pv_outline.get_element(segment + 1)) < kDistributedSameVertex)
        return;
    pv_outline.inserer(foot, segment + 1);
}

// The crossings of the line with a side, all of them (the lists are fresh ones).
int32_t distributed_side_crossings(const t_polygone_2d& p_side, t_vect2 p_start, t_vect2 p_dir,
                                   t_liste_indice& pv_indices, t_liste_vect2& pv_points) {
    if (p_side.GetCount() >= 2 && vect2_length_sq(p_dir) > 0.0f)
        LineCrossingsWithPolyline(p_side, p_start, p_dir, pv_indices, pv_points);
    return pv_points.GetCount();
}

// The distributed seam for the aiming line (p_start, p_dir): the line's crossing X with one side
// edge of the part left, and its partner E dividing the other side edge in the same proportion
// (straight distances between the corners); the seam runs through E and X between the two side
// edges of the zone's outline, each prolonged. Nil unless both edges are crossed once.
std::unique_ptr<t_couture>
distributed_seam_on_line(t_arbre_zones& p_zone, const t_reference_decoupe& p_reference,
                         const T_BlocScriptDecoupe& p_bloc, const t_polygone_2d& p_rest,
                         const t_polygone_2d& p_corners, t_vect2 p_start, t_vect2 p_dir) {
    const t_polygone_2d& chord = p_reference.GetPolygone();
    const int32_t lastCorner = p_corners.GetCount() - 1;
    if (lastCorner < 2 || p_rest.GetCount() < 3 || vect2_length_sq(p_dir) == 0.0f)
        return nullptr;
    // The corners at the chord's ends and the ones beyond them, away from each other.
    const int32_t a0 = distributed_wrap(p_corners, p_corners.trouveIndicePointPlusProche(chord.premier()));
    const int32_t a1 = distributed_wrap(p_corners, p_corners.trouveIndicePointPlusProche(chord.dernier()));
    int32_t b0 = 0;
    int32_t b1 = 0;
    if (a1 == 0 && a0 == lastCorner - 1) {
        b0 = lastCorner - 2;
        b1 = 1;
    } else if (a0 == 0 && a1 == lastCorner - 1) {
        b0 = 1;
        b1 = lastCorner - 2;
    } else {
        b0 = distributed_corner_beyond(a0, a1, lastCorner);
        b1 = distributed_corner_beyond(a1, a0, lastCorner);
    }
    const float reach = (vect2_distance(p_corners.get_element(a0), p_corners.get_element(b0)) +
                         vect2_distance(p_corners.get_element(a1), p_corners.get_element(b1))) /
                        2.0f;

    // The corners on the part left.
    const int32_t stopA = p_rest.trouveIndicePointPlusProche(
        vect2_middle(p_corners.get_element(a0), p_corners.get_element(a1)));
    const int32_t stopB = p_rest.trouveIndicePointPlusProche(
        vect2_middle(p_corners.get_element(b0), p_corners.get_element(b1)));
    const int32_t ra0 = distributed_refined_corner(p_rest, p_corners.get_element(a0), reach, stopA);
    const int32_t ra1 = distributed_refined_corner(p_rest, p_corners.get_element(a1), reach, stopA);
    const int32_t rb0 = distributed_refined_corner(p_rest, p_corners.get_element(b0), reach, stopB);
    const int32_t rb1 = distributed_refined_corner(p_rest, p_corners.get_element(b1), reach, stopB);
    const t_vect2 A0 = p_rest.get_element(ra0);
    const t_vect2 A1 = p_rest.get_element(ra1);
    const t_vect2 B0 = p_rest.get_element(rb0);
    const t_vect2 B1 = p_rest.get_element(rb1);
    t_polygone_2d side0;
    t_polygone_2d side1;
    CopyContourArc(side0, p_rest, ra0, ra1, rb0, rb1);
    CopyContourArc(side1, p_rest, ra1, rb0, rb1, ra0);
    t_liste_indice indices0;
    t_liste_indice indices1;
    t_liste_vect2 points0;
    t_liste_vect2 points1;
    const int32_t k0 = distributed_side_crossings(side0, p_start, p_dir, indices0, points0);
    const int32_t k1 = distributed_side_crossings(side1, p_start, p_dir, indices1, points1);
    if (k0 != 1 && k1 != 1)
        return nullptr;

    // The partner of the crossing, in the same proportion along the other side.
    const float side0Length = vect2_distance(A0, B0);
    const float side1Length = vect2_distance(A1, B1);
    t_vect2 crossing{};
    t_vect2 partner{};
    if (k0 == 1 && (k1 != 1 || side0Length >= side1Length)) {
        crossing = points0.premier();
        partner = vect2_add_scaled(A1, vect2_sub(A1, B1), vect2_distance(crossing, A0) / side0Length);
    } else {
        crossing = points1.premier();
        partner = vect2_add_scaled(A0, vect2_sub(A0, B0), vect2_distance(crossing, A1) / side1Length);
    }
    if (!std::isfinite(partner[0]) || !std::isfinite(partner[1]))
        return nullptr;
    t_vect2 dir = vect2_sub(partner, crossing);
    if (vect2_dot({dir[1], -dir[0]}, p_reference.GetDirection()) < 0.0f)
        dir = vect2_scale(dir, -1.0f);

    // The ends on the outline's side edges, prolonged. The corners of the part left lie on the
    // outline but need not be vertices of it (the ends of earlier seams): they are put into a copy
    // of the outline, so that the nearest vertex is the corner itself and not a vertex on the
    // wrong side of it.
    const t_polygone_2d& outline = p_zone.Getcontour_zone()->Getpolygone_projete();
    t_polygone_2d cornered = outline;
    for (const t_vect2 corner : {A0, A1, B0, B1})
        distributed_insert_on_outline(cornered, corner);
    const int32_t oa0 = distributed_wrap(cornered, cornered.trouveIndicePointPlusProche(A0));
    const int32_t oa1 = distributed_wrap(cornered, cornered.trouveIndicePointPlusProche(A1));
    const int32_t ob0 = distributed_wrap(cornered, cornered.trouveIndicePointPlusProche(B0));
    const int32_t ob1 = distributed_wrap(cornered, cornered.trouveIndicePointPlusProche(B1));
    t_polygone_2d edge0;
    t_polygone_2d edge1;
    CopyContourArc(edge0, cornered, oa0, oa1, ob0, ob1);
    CopyContourArc(edge1, cornered, oa1, ob0, ob1, oa0);
    const t_polygone_2d bare0 = edge0;
    const t_polygone_2d bare1 = edge1;
    ExtendArcEnds(edge0);
    ExtendArcEnds(edge1);
    t_liste_indice edgeIndices0;
    t_liste_indice edgeIndices1;
    t_liste_vect2 edgePoints0;
    t_liste_vect2 edgePoints1;
    int32_t c0 = distributed_side_crossings(edge0, partner, dir, edgeIndices0, edgePoints0);
    int32_t c1 = distributed_side_crossings(edge1, partner, dir, edgeIndices1, edgePoints1);
    // A side of one point is crossed at that point when the other side is crossed once.
    if (c0 == 0 && c1 == 1 && bare0.GetCount() == 1) {
        edgePoints0.Ajouter(bare0.premier());
        edgeIndices0.ajouter(0);
        c0 = 1;
    } else if (c1 == 0 && c0 == 1 && bare1.GetCount() == 1) {
        edgePoints1.Ajouter(bare1.premier());
        edgeIndices1.ajouter(0);
        c1 = 1;
    }
    if (c0 != 1 || c1 != 1)
        return nullptr;
    const auto outlineIndex = [&outline](const t_polygone_2d& p_edge, int32_t p_segment) {
        const int32_t at = std::clamp(p_segment, 0, p_edge.GetCount() - 1);
        return outline.trouveIndicePointPlusProche(p_edge.get_element(at));
    };
    t_res_idpoly ends;
    ends.nombre = 2;
    ends.inter_Ok = true;
    const t_vect2 y0 = edgePoints0.premier();
    const t_vect2 y1 = edgePoints1.premier();
    const t_vect2 along = vect2_sub(y0, y1);
    const bool reversed = vect2_dot({along[1], -along[0]}, p_reference.GetDirection()) < 0.0f;
    ends.point[0] = reversed ? y1 : y0;
    ends.point[1] = reversed ? y0 : y1;
    ends.indice[0] = reversed ? outlineIndex(edge1, edgeIndices1.get_valeur(0))
                              : outlineIndex(edge0, edgeIndices0.get_valeur(0));
    ends.indice[1] = reversed ? outlineIndex(edge0, edgeIndices0.get_valeur(0))
                              : outlineIndex(edge1, edgeIndices1.get_valeur(0));
    return ScriptBlockSeam(p_zone, p_bloc, ends, false, true);
}

} // namespace

void FindPtsExtremitesCouturesModeEdgeDivision(t_arbre_zones& p_zone, t_reference_decoupe& p_reference,
                                               T_BlocScriptDecoupe& p_BlocScript,
                                               const t_polygone_2d& p_contour,
                                               int32_t p_NbCouturesPoseesDansBloc, int32_t p_cote) {
    const int32_t parts = p_BlocScript.f_nombreDivisionEdge;
    if (parts < 1 || p_NbCouturesPoseesDansBloc > 0)
        return;
    if (p_cote != kEdgeDivisionFirstSide && p_cote != kEdgeDivisionSecondSide)
        return;
    const t_polygone_2d& chord = p_reference.GetPolygone();
    t_contour_zone* outline = p_zone.Getcontour_zone();
    const int32_t count = edge_division_distinct_count(p_contour);
    if (chord.GetCount() < 2 || count < 3 || outline == nullptr)
        return;
    const t_vect2 p0 = chord.get_element(0);
    const t_vect2 p1 = chord.get_element(1);
    const float reach =
        std::max(vect2_distance(p0, p1) * kEdgeDivisionCornerReachFraction, kEdgeDivisionMinCornerReach);

    // Where the walk starts and which way it goes: side 1 from the chord's start, against the
    // chord's sense along the contour; side 2 from its second point, with it.
    const auto distinct = [count](int32_t p_index) { return p_index >= count ? 0 : p_index; };
    const int32_t i0 = distinct(p_contour.trouveIndicePointPlusProche(p0));
    const int32_t i1 = distinct(p_contour.trouveIndicePointPlusProche(p1));
    const int32_t iM = distinct(p_contour.trouveIndicePointPlusProche(vect2_middle(p0, p1)));
    const bool increasing = p_contour.SensParcoursIsIndicesCroissant(i0, iM, i1);
    const bool forward = p_cote == kEdgeDivisionFirstSide ? !increasing : increasing;
    int32_t start = p_cote == kEdgeDivisionFirstSide ? i0 : i1;
    start = distinct(p_contour.FindPositionPointAnguleuxPlusProche_methode_comparative(
        start, kEdgeDivisionCornerAngle, reach, kEdgeDivisionCornerSteps, false, true, true, 0.0f));

    // The edge: from the start corner to the first vertex turning sharply once the walk is long
    // enough. A contour without such a vertex has no edge: after one full turn nothing is divided.
    const float tolerance = edge_division_length_tolerance(p_zone);
    std::vector<t_vect2> edge{p_contour.get_element(start)};
    float walked = 0.0f;
    bool closed = false;
    int32_t i = start;
    for (int32_t step = 0; step < count && !closed; ++step) {
        i = forward ? (i + 1) % count : (i + count - 1) % count;
        if (i == start)
            break;
        walked += vect2_distance(edge.back(), p_contour.get_element(i));
        edge.push_back(p_contour.get_element(i));
        closed = walked >= tolerance &&
                 std::fabs(p_contour.AngleAuPoint(i, true, true)) > kEdgeDivisionCornerAngle;
    }
    if (!closed)
        return;

    // The edge on the sail, divided by developed length and brought back to the plane.
    t_polygone_3d edge3d;
    for (const t_vect2 point : edge) {
        bool off = false;
        bool onMould = false;
        edge3d.ajouter(p_zone.Point_PlanRef_To_Surface(point, off, onMould, true, false, false));
    }
    const float length = edge3d.longueur_dev();
    t_liste_vect2& list = p_cote == kEdgeDivisionFirstSide ? p_BlocScript.f_liste_Ext_Cout_radiales_div_edge1
                                                           : p_BlocScript.f_liste_Ext_Cout_radiales_div_edge2;
    if (p_BlocScript.f_AddCoutStart)
        list.Ajouter(edge.front());
    for (int32_t k = 1; k < parts; ++k) {
        const float position = edge_division_position(k, parts, length, p_BlocScript.f_panelWidthEvolution);
        int32_t segment = 0;
        const t_vect3 point = edge3d.TrouvePointAPos(position, 0, edge3d.GetCount() - 1, segment, false);
        list.Ajouter(outline->Projeter_Point3d_Sur_PlanRef(point));
    }
    if (p_BlocScript.f_AddCoutEnd)
        list.Ajouter(edge.back());
}

void CopyContourArc(t_polygone_2d& p_destination, const t_polygone_2d& p_polygone, int32_t p_i1, int32_t p_i2,
                    int32_t p_i3, int32_t p_i4) {
    const int32_t n = p_polygone.GetCount();
    if (n == 0)
        return;
    const int32_t last = n - 1;
    const auto wrap = [last](int32_t p_index) { return p_index == last ? 0 : p_index; };
    const int32_t i1 = wrap(p_i1);
    const int32_t i2 = wrap(p_i2);
    const int32_t i3 = wrap(p_i3);
    const int32_t i4 = wrap(p_i4);
    const int32_t lo = std::min(i1, i3);
    const int32_t hi = std::max(i1, i3);
    const bool avoids = (i2 >= lo && i2 <= hi) || (i4 >= lo && i4 <= hi);
    if (!avoids) {
        for (int32_t i = lo; i <= hi; ++i)
            p_destination.Ajouter(p_polygone.get_element(i));
        return;
    }
    // From hi through the polygon's end round to lo, the repeated last point skipped.
    for (int32_t i = hi; i < last; ++i)
        p_destination.Ajouter(p_polygone.get_element(i));
    for (int32_t i = 0; i <= lo; ++i)
        p_destination.Ajouter(p_polygone.get_element(i));
}

void ExtendArcEnds(t_polygone_2d& pv_polyline) {
    const int32_t n = pv_polyline.GetCount();
    if (n < 2)
        return;
    const int32_t k = std::min(n - 1, 4);
    const float d = vect2_distance(pv_polyline.premier(), pv_polyline.dernier());
    t_vect2 back = vect2_sub(pv_polyline.get_element(k), pv_polyline.premier());
    t_vect2 ahead = vect2_sub(pv_polyline.get_element(n - 1 - k), pv_polyline.dernier());
    vect2_normalize(back);
    vect2_normalize(ahead);
    const t_vect2 before = vect2_add_scaled(pv_polyline.premier(), back, d);
    const t_vect2 after = vect2_add_scaled(pv_polyline.dernier(), ahead, d);
    pv_polyline.inserer(before, 0);
    pv_polyline.Ajouter(after);
}

std::unique_ptr<t_couture> Script_RechercherCoutureRepartie(
    t_arbre_zones& p_zone, t_reference_decoupe& p_reference, t_correction_decoupe& p_correction,
    T_BlocScriptDecoupe& p_BlocScript, int32_t p_NbCouturesPoseesDansBloc,
    const t_polygone_2d& p_contourInterneRestant, const t_polygone_2d& p_coinsInterneRestant) {
    t_contour_zone* contour = p_zone.Getcontour_zone();
    const t_polygone_2d& chord = p_reference.GetPolygone();
    if (contour == nullptr || chord.GetCount() < 1)
        return nullptr;
    const t_vect2 first = chord.premier();
    const t_vect2 last = chord.dernier();
    t_vect2 advance = p_reference.GetDirection();
    vect2_normalize(advance);

    // The line each pass aims along for a target width, or the line between division points.
    const auto seamAt = [&](t_vect2 p_start, t_vect2 p_dir) {
        return distributed_seam_on_line(p_zone, p_reference, p_BlocScript, p_contourInterneRestant,
                                        p_coinsInterneRestant, p_start, p_dir);
    };
    if (p_BlocScript.f_typeSeparationZone == kDistributedDivisionMode) {
        if (p_BlocScript.f_nombreDivisionEdge < kDistributedMinParts)
            return nullptr;
        for (const int32_t side : {1, 2})
            FindPtsExtremitesCouturesModeEdgeDivision(
                p_zone, p_reference, p_BlocScript, p_contourInterneRestant, p_NbCouturesPoseesDansBloc, side);
        t_liste_vect2& side1 = p_BlocScript.f_liste_Ext_Cout_radiales_div_edge1;
        t_liste_vect2& side2 = p_BlocScript.f_liste_Ext_Cout_radiales_div_edge2;
        // A point of side 1 without its partner on side 2 makes no seam.
        if (side1.GetCount() == 0 || side2.GetCount() == 0)
            return nullptr;
        const t_vect2 q1 = side1.premier();
        const t_vect2 q2 = side2.premier();
        side1.supprimer_element(0);
        side2.supprimer_element(0);
        return seamAt(q1, vect2_sub(q1, q2));
    }
    bool straightOk = true;
    const ScriptTrialPassSettings settings{kMsgPanelCalcErrorDistributedCount,
                                           kMsgPanelCalcErrorDistributedTrial, false};
    return ScriptSeamByTrialPasses(p_zone, p_reference, p_BlocScript, p_NbCouturesPoseesDansBloc, settings,
                                   straightOk, [&](float p_target) {
                                       const t_vect2 start =
                                           vect2_add_scaled(p_reference.GetPoint(), advance,
                                                            p_target + p_correction.GetDecallageCorrection());
                                       return seamAt(start, vect2_sub(first, last));
                                   });
}

} // namespace tv
