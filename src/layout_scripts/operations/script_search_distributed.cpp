#include "layout_scripts/operations/script_searches.h"

#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"
#include "curves/triangle_tools.h"
#include "foundation/vect_math.h"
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
// Ratios this close to 1 divide the edge evenly.
constexpr float kEdgeDivisionEqualRatioTolerance = 0.0001f;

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
    if (std::fabs(p_ratio - 1.0f) <= kEdgeDivisionEqualRatioTolerance)
        return static_cast<float>(p_i) * p_length / static_cast<float>(p_parts);
    const float first = p_length * (1.0f - p_ratio) / (1.0f - std::pow(p_ratio, static_cast<float>(p_parts)));
    return first * (1.0f - std::pow(p_ratio, static_cast<float>(p_i))) / (1.0f - p_ratio);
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

} // namespace tv
