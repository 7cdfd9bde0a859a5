#include "flat_panels/image_base_canvas.h"

#include "curves/bezier.h"
#include "curves/bezier_builders.h"
#include "curves/polygone_2d.h"
#include "foundation/listes.h"
#include "foundation/vect_math.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>

namespace tv {

namespace {

// Take-ups whose value or distance is within this of 0 are none.
constexpr float kTakeUpNone = 1e-6f;
// The seam corners are refined to the nearest vertex turning by more than this, within this
// distance and this many vertices either side.
constexpr float kTakeUpSeamCornerAngle = 0.5235988f;
constexpr float kTakeUpCornerSearchDistance = 0.1f;
constexpr int32_t kTakeUpSeamCornerVertices = 5;
// The panel corner a positive take-up pulls is refined the same way, more finely.
constexpr float kTakeUpPullCornerAngle = 0.349066f;
constexpr int32_t kTakeUpPullCornerVertices = 4;
// Traces and cuts are kept this far inside the outline after a positive take-up.
constexpr float kTakeUpClipMargin = 1e-5f;

// Vertex p_index of a closed polygon, its closing vertex read as vertex 0.
int32_t take_up_open_index(const t_polygone_2d& p_poly, int32_t p_index) {
    return p_index == p_poly.GetCount() - 1 ? 0 : p_index;
}

// The closed polygon restarted at vertex p_start (its closing vertex repeating the new first).
t_polygone_2d take_up_restart(const t_polygone_2d& p_poly, int32_t p_start) {
    const int32_t n = p_poly.GetCount();
    t_polygone_2d result;
    for (int32_t i = 0; i < n - 1; ++i)
        result.Ajouter(p_poly.get_element((p_start + i) % (n - 1)));
    result.Ajouter(result.premier());
    return result;
}

// The seam stretch of a take-up or a double overlap: the contour restarted at the working corner,
// the way round to the far corner, and the node where the wanted length ends.
struct TakeUpStretch {
    t_liste_vect2 followed;
    bool increasing = true;
    int32_t node = 0;   // the split node, else the far corner's vertex
    bool split = false; // a node was inserted
    t_vect2 splitPoint{};
};

// Finds the stretch of the bottom or top seam from its start or end corner (refined to the nearest
// angular vertex with p_angularCorners) towards the other, restarts the contour at the working
// corner and inserts a node at p_length along the seam side unless the far corner comes first.
// The followed points are saved in pv_stretch first. False without a usable contour.
bool take_up_stretch(t_ImageBase_canvas& p_panel, bool p_end, bool p_bottom, float p_length,
                     bool p_angularCorners, TakeUpStretch& stretch) {
    t_bezier* contour = p_panel.Getcontour();
    if (contour == nullptr || contour->GetCount() < 2)
        return false;
    p_panel.remplirListePointsASuivre(stretch.followed);
    const t_indice_points_coutures& corners = p_panel.Getpoints_coutures();
    const t_vect2 A = contour->get_point_controle(p_bottom ? corners.point1_bas : corners.point1_haut);
    const t_vect2 B = contour->get_point_controle(p_bottom ? corners.point2_bas : corners.point2_haut);
    const t_vect2 M = vect2_middle(A, B);
    const t_polygone_2d Q(contour->GetPolygone());
    const auto corner_vertex = [&](t_vect2 p_point) {
        int32_t i = Q.trouveIndicePointPlusProche(p_point);
        if (p_angularCorners)
            i = Q.FindPositionPointAnguleuxPlusProche(i, kTakeUpSeamCornerAngle, kTakeUpCornerSearchDistance,
                                                      kTakeUpSeamCornerVertices, kTakeUpSeamCornerVertices,
                                                      false, true, true, -1, nullptr, false, true);
        return take_up_open_index(Q, i);
    };
    const int32_t a = corner_vertex(A);
    const int32_t b = corner_vertex(B);
    const int32_t m = take_up_open_index(Q, Q.trouveIndicePointPlusProche(M));
    const int32_t working = p_end ? b : a;
    const int32_t far = p_end ? a : b;
    stretch.increasing = Q.SensParcoursIsIndicesCroissant(working, m, far);
    const t_vect2 farPoint = Q.get_element(far);

    contour->StartBezierWithElem(working);
    const t_polygone_2d W(contour->GetPolygone());
    const int32_t n = W.GetCount();
    if (n < 3)
        return false;
    const int32_t f = take_up_open_index(W, W.trouveIndicePointPlusProche(farPoint));
    int32_t at = 0;
    int32_t next = 0;
    float walked = 0.0f;
    float step = 0.0f;
    for (int32_t guard = 0; guard < n; ++guard) {
        next = stretch.increasing ? at + 1 : at - 1;
        if (next >= n - 1)
            next = 0;
        if (next < 0)
            next = n - 2;
        step = vect2_distance(W.get_element(at), W.get_element(next));
        walked += step;
        if (next == f || walked >= p_length)
            break;
        at = next;
    }
    stretch.node = f;
    if (!(p_length <= walked))
        return true;
    // The point at the wanted length on the last segment becomes a node.
    const float along = step > 0.0f ? (p_length - (walked - step)) / step : 0.0f;
    stretch.splitPoint =
        vect2_add(W.get_element(at), vect2_scale(vect2_sub(W.get_element(at), W.get_element(next)), along));
    const int32_t k = stretch.increasing ? (next == 0 ? n - 1 : next) : next + 1;
    auto element = std::make_unique<t_element_bezier>();
    element->SetSegment(true);
    contour->insere(k, std::move(element));
    contour->set_point_controle(10 * k, stretch.splitPoint);
    contour->invalider_courbe();
    stretch.node = k;
    stretch.split = true;
    return true;
}

// The closed polygon p_polygon (starting at the working corner) with the corner pulled p_value back
// along the adjacent side and the seam side up to node p_node bent after it.
t_polygone_2d TakeUpCornerPull(const t_polygone_2d& p_polygon, int32_t p_node, float p_value,
                               bool p_increasing) {
    const int32_t n = p_polygon.GetCount();
    if (n < 4)
        return p_polygon;
    int32_t k = p_node;
    // The corner refined: the polygon starts there.
    int32_t c = p_polygon.FindPositionPointAnguleuxPlusProche_methode_comparative(
        0, kTakeUpPullCornerAngle, kTakeUpCornerSearchDistance, kTakeUpPullCornerVertices, false, true, true,
        0.0f);
    c = take_up_open_index(p_polygon, c);
    t_polygone_2d Q = c > 0 ? take_up_restart(p_polygon, c) : p_polygon;
    if (c > 0)
        k = ((k - c) % (n - 1) + (n - 1)) % (n - 1);
    // The seam side runs by increasing indices from the corner.
    if (!p_increasing) {
        Q.inverser();
        k = n - 1 - k;
    }
    t_polygone_2d R(Q);
    const t_vect2 S = Q.premier();
    const float length = Q.longueur_dev();
    const t_vect2 P = length > 0.0f ? Q.PointaRel((length - p_value) / length, length, false) : S;

    // The adjacent side: the vertices after the last one that still faces P go onto the straight
    // line to P.
    const int32_t steps = static_cast<int32_t>(std::nearbyint(static_cast<float>(n) / 4.0f));
    int32_t found = -1;
    for (int32_t s = 0, v = 0; s < steps; ++s) {
        v = v == 0 ? n - 2 : v - 1;
        const int32_t before = v == 0 ? n - 2 : v - 1;
        if (vect2_dot(vect2_sub(Q.get_element(v), Q.get_element(before)), vect2_sub(Q.get_element(v), P)) >
            0.0f) {
            found = v;
            break;
        }
    }
    if (found >= 0) {
        const t_vect2 v = Q.get_element(found);
        for (int32_t j = found + 1; j <= n - 1; ++j)
            R.set_element(j,
                          vect2_add(v, vect2_scale(vect2_sub(v, P), static_cast<float>(j - found) /
                                                                        static_cast<float>(n - 1 - found))));
    }
    R.set_element(0, P);
    R.set_element(n - 1, P);

    // The seam side follows the corner fully at the corner, not at all at the node.
    float seamLength = 0.0f;
    for (int32_t j = 1; j < k; ++j)
        seamLength += vect2_distance(Q.get_element(j - 1), Q.get_element(j));
    t_vect2 u = vect2_sub(S, P);
    vect2_normalize(u);
    float s = 0.0f;
    for (int32_t j = 1; j < k && j < n - 1; ++j) {
        s += vect2_distance(Q.get_element(j - 1), Q.get_element(j));
        const float ease = seamLength > 0.0f ? 1.0f - s / seamLength : 0.0f;
        R.set_element(j, vect2_add(R.get_element(j), vect2_scale(u, p_value * ease * ease)));
    }

    if (!p_increasing)
        R.inverser();
    return c > 0 ? take_up_restart(R, n - 1 - c) : R;
}

} // namespace

bool t_ImageBase_canvas::ApplyPositiveTakeUp(bool p_end, bool p_bottom, float p_value, float p_distance) {
    if (p_value < kTakeUpNone || p_distance < kTakeUpNone)
        return false;
    TakeUpStretch stretch;
    if (!take_up_stretch(*this, p_end, p_bottom, p_distance, true, stretch))
        return false;
    t_bezier* contour = Getcontour();
    const t_polygone_2d pulled =
        TakeUpCornerPull(contour->GetPolygone(), stretch.node, p_value, stretch.increasing);
    const bool closed = contour->Getferme();
    contour->initialise_from_poly(pulled);
    contour->Setferme(closed);
    contour->invalider_courbe();
    recupererListePointsASuivre(stretch.followed);
    return true;
}

bool t_ImageBase_canvas::AddTakeUpTrace(bool p_end, bool p_bottom, float p_value, float p_distance,
                                        float p_initialOverlap) {
    t_bezier* contour = Getcontour();
    if (contour == nullptr || contour->GetCount() < 2)
        return false;
    // Worked out on a copy of the panel's contour: the panel keeps its own.
    const std::unique_ptr<t_bezier> kept = t_bezier::copie(*contour, false);
    TakeUpStretch stretch;
    const bool found = take_up_stretch(*this, p_end, p_bottom, p_distance, false, stretch);
    std::unique_ptr<t_bezier> walked = t_bezier::copie(*contour, false);
    contour->transferer(*kept, false, false);
    contour->invalider_courbe();
    recupererListePointsASuivre(stretch.followed);
    if (!found)
        return false;
    std::unique_ptr<t_bezier> trace =
        BezierOffsetPortion(*walked, 0, 10 * stretch.node, p_initialOverlap + std::fabs(p_value),
                            stretch.increasing ? 1 : 2, true, p_initialOverlap);
    if (trace != nullptr && trace->GetCount() > 0) {
        trace->SetBezierLayerIdent("");
        if (Gettraces_internes() == nullptr)
            Settraces_internes(std::make_unique<t_liste_bezier>());
        Gettraces_internes()->ajouter_element(std::move(trace));
    }
    return false;
}

void t_ImageBase_canvas::ApplyTakeUps(bool p_limiterAuContour, float& pv_takeUpMax, bool p_forcePositive) {
    struct TakeUp {
        bool end;
        bool bottom;
        float value;
        float distance;
    };
    const TakeUp takeUps[] = {
        {false, true, GetTakeUpValue_Bas_StartPt(), GetTakeUpDistance_Bas_StartPt()},
        {false, false, GetTakeUpValue_Haut_StartPt(), GetTakeUpDistance_Haut_StartPt()},
        {true, true, GetTakeUpValue_Bas_EndPt(), GetTakeUpDistance_Bas_EndPt()},
        {true, false, GetTakeUpValue_Haut_EndPt(), GetTakeUpDistance_Haut_EndPt()},
    };
    bool changed = false;
    for (const TakeUp& t : takeUps) {
        if (std::fabs(t.value) < kTakeUpNone)
            continue;
        if (p_forcePositive || t.value > 0.0f) {
            if (ApplyPositiveTakeUp(t.end, t.bottom, std::fabs(t.value), t.distance)) {
                pv_takeUpMax = std::max(pv_takeUpMax, std::fabs(t.value));
                changed = true;
            }
        } else {
            AddTakeUpTrace(t.end, t.bottom, t.value, t.distance,
                           t.bottom ? GetTakeUpRecouIni_Bas() : GetTakeUpRecouIni_Haut());
        }
    }
    if (p_limiterAuContour && changed)
        LimiterTracesEtDecoupesAuContourFin(kTakeUpClipMargin, true);
}

} // namespace tv
