#include "flat_panels/image_base_canvas.h"

#include "curves/bezier.h"
#include "curves/bezier_builders.h"
#include "curves/polygone_2d.h"
#include "foundation/listes.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "platform/contracts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace tv {

namespace {

// Double overlaps narrower or shorter than these are none; their run-out is this many widths.
constexpr float kDoubleOverlapMinWidth = 0.001f;
constexpr float kDoubleOverlapMinLength = 0.01f;
constexpr float kDoubleOverlapRunOutWidths = 3.0f;
// An overlap's end slides along the adjacent side when its offset lies within this angle of it
// (or the wider one when asked).
constexpr float kCanvasOverlapAlignAngle = 1.0471976f;
constexpr float kCanvasOverlapAlignAngleWide = 1.4137167f;
// The seam corners are refined to the nearest vertex turning by more than this, within this
// distance and this many vertices either side.
constexpr float kTakeUpSeamCornerAngle = 0.5235988f;
constexpr float kTakeUpCornerSearchDistance = 0.1f;
constexpr int32_t kTakeUpSeamCornerVertices = 5;
// The panel corner a positive take-up pulls is refined the same way, more finely.
constexpr float kTakeUpPullCornerAngle = 0.349066f;
constexpr int32_t kTakeUpPullCornerVertices = 4;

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
    t_vect2 farPoint{};
};

// Where a walk along the closed polygon from vertex p_start (by increasing indices or not; the
// closing vertex is vertex 0) stops: at the far vertex p_far or at the first step whose end lies
// p_length or more along. pv_at is the vertex before the last step, pv_next its end.
void take_up_walk(const t_polygone_2d& p_poly, int32_t p_start, int32_t p_far, bool p_increasing,
                  float p_length, int32_t& pv_at, int32_t& pv_next, float& pv_walked, float& pv_step) {
    const int32_t n = p_poly.GetCount();
    pv_at = p_start;
    pv_next = p_start;
    pv_walked = 0.0f;
    pv_step = 0.0f;
    for (int32_t guard = 0; guard < n; ++guard) {
        pv_next = p_increasing ? pv_at + 1 : pv_at - 1;
        if (pv_next >= n - 1)
            pv_next = 0;
        if (pv_next < 0)
            pv_next = n - 2;
        pv_step = vect2_distance(p_poly.get_element(pv_at), p_poly.get_element(pv_next));
        pv_walked += pv_step;
        if (pv_next == p_far || pv_walked >= p_length)
            return;
        pv_at = pv_next;
    }
}

// Splits the contour on the segment from vertex p_at to p_next at p_length along a walk that had
// covered pv_walked with that step: a straight element is inserted and its node moved there (on
// the segment's line past its end when the walk fell short). The new node's index.
int32_t take_up_split(t_bezier& p_contour, const t_polygone_2d& p_poly, bool p_increasing, int32_t p_at,
                      int32_t p_next, float p_walked, float p_step, float p_length, t_vect2& pv_point) {
    const int32_t n = p_poly.GetCount();
    const float along = p_step > 0.0f ? (p_length - (p_walked - p_step)) / p_step : 0.0f;
    pv_point = vect2_add(p_poly.get_element(p_at),
                         vect2_scale(vect2_sub(p_poly.get_element(p_at), p_poly.get_element(p_next)), along));
    const int32_t k = p_increasing ? (p_next == 0 ? n - 1 : p_next) : p_next + 1;
    auto element = std::make_unique<t_element_bezier>();
    element->SetSegment(true);
    p_contour.insere(k, std::move(element));
    p_contour.set_point_controle(10 * k, pv_point);
    p_contour.invalider_courbe();
    return k;
}

// Finds the stretch of the bottom or top seam from its start or end corner (refined to the nearest
// angular vertex with p_angularCorners) towards the other, restarts the contour at the working
// corner and inserts a node at p_length along the seam side unless the far corner comes first.
// The followed points are saved in pv_stretch first. False without a usable contour.
bool take_up_stretch(t_ImageBase_canvas& p_panel, bool p_end, bool p_bottom, float p_length,
                     bool p_angularCorners, TakeUpStretch& stretch) {
    t_bezier* contour = p_panel.Getcontour();
    if (contour == nullptr || contour->GetCount() < 2)
        return false;
    // Vertices stand for elements only on straight elements: a curved contour is first rebuilt
    // straight from its own polygon, the followed points carried over.
    bool curved = false;
    for (int32_t i = 0; i < contour->GetCount(); ++i)
        curved = curved || !contour->get_element(i)->GetSegment();
    if (curved) {
        t_liste_vect2 followed;
        p_panel.remplirListePointsASuivre(followed);
        const bool closed = contour->Getferme();
        contour->initialise_from_poly(t_polygone_2d(contour->GetPolygone()));
        contour->Setferme(closed);
        contour->invalider_courbe();
        p_panel.recupererListePointsASuivre(followed);
    }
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
    stretch.farPoint = farPoint;
    int32_t at = 0;
    int32_t next = 0;
    float walked = 0.0f;
    float step = 0.0f;
    take_up_walk(W, 0, f, stretch.increasing, p_length, at, next, walked, step);
    stretch.node = f;
    if (!(p_length <= walked))
        return true;
    // The point at the wanted length on the last segment becomes a node.
    const int32_t k =
        take_up_split(*contour, W, stretch.increasing, at, next, walked, step, p_length, stretch.splitPoint);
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

namespace {

t_vect2 overlap_left(t_vect2 p_direction) {
    t_vect2 n{-p_direction[1], p_direction[0]};
    vect2_normalize(n);
    return n;
}

// The offset of an overlap's end node along p_offset, slid along the adjacent side (from p_adjacent
// to the node) when that side lies within the threshold angle of the offset: the end then keeps
// its distance from the stretch.
t_vect2 overlap_end_offset(t_vect2 p_node, t_vect2 p_adjacent, t_vect2 p_offset, float p_threshold) {
    t_vect2 u = vect2_sub(p_adjacent, p_node);
    if (vect2_normalize(u) <= 0.0f)
        return p_offset;
    const float cosine = std::clamp(vect2_dot(u, p_offset), -1.0f, 1.0f);
    if (std::acos(cosine) < p_threshold && cosine > 0.0f)
        return vect2_scale(u, 1.0f / cosine);
    return p_offset;
}

// The node id two steps from p_id (one more when that lands on p_id's own point).
int32_t overlap_adjacent(const t_bezier& p_path, int32_t p_id, bool p_before) {
    const auto step = [&](int32_t id) {
        return p_before ? p_path.IndicePtPrecedent(id, true) : p_path.IndicePtSuivant(id, true);
    };
    int32_t id = step(step(p_id));
    if (vect2_distance(p_path.get_point_controle(id), p_path.get_point_controle(p_id)) <
        kCanvasOverlapSamePoint)
        id = step(id);
    return id;
}

} // namespace

void t_ImageBase_canvas::PoserRecou(float Recou, int32_t p_i1, int32_t p_i2, bool /*p_coinsRecou*/,
                                    int32_t p_param, bool p_ajoutTrace, bool p_conserveAlignementCoteAdjacent,
                                    bool p_seuilConserveAlignementCoteAdjacentAugmente,
                                    const std::string& p_layerTraceRecou, bool p_retirerBoucleAuxExtremites) {
    TV_EXPECTS(p_param >= 1 && p_param <= 4);
    t_bezier* contour = Getcontour();
    if (contour == nullptr || contour->GetCount() < 1)
        return;
    // The ends in order, the path end (1) after every node.
    int32_t s = p_i1;
    int32_t e = p_i2;
    if (p_i1 == 1 || (p_i1 > p_i2 && p_i2 != 1))
        std::swap(s, e);
    if (s == e && (s == 0 || s == 1)) {
        s = 0;
        e = 1;
    }
    if (s == 1)
        s = 0;
    if (e == 0)
        e = 1;
    const float r = p_param <= 2 ? 1.0f : -1.0f;
    if (p_param == 2 || p_param == 4)
        std::swap(s, e);
    if (s == 1 && e == 0)
        std::swap(s, e);
    if (s == 1)
        s = 0;
    if (e == 0)
        e = 1;

    // The trace keeps the stretch's former line.
    const int32_t m = contour->GetCount();
    const int32_t i = s / 10;
    const int32_t j = e == 1 ? m : e / 10;
    const bool wraps = i >= j;
    auto trace = std::make_unique<t_bezier>();
    trace->SetBezierLayerIdent(p_layerTraceRecou);
    const int32_t stretchCount = wraps ? m - i + j : j - i;
    for (int32_t q = 0; q < stretchCount; ++q)
        trace->ajoute(t_element_bezier::copie(*contour->get_element((i + q) % m)));
    const int32_t elements = trace->GetCount();

    // Zero-length straight elements at both ends of the stretch.
    for (int32_t at : {std::max(i, j), std::min(i, j)}) {
        auto element = std::make_unique<t_element_bezier>();
        element->SetSegment(true);
        contour->insere(at, std::move(element));
    }
    const int32_t n1 = wraps ? i + 2 : i + 1;
    const int32_t n2 = wraps ? j : j + 1;
    const float threshold = p_seuilConserveAlignementCoteAdjacentAugmente ? kCanvasOverlapAlignAngleWide
                                                                          : kCanvasOverlapAlignAngle;

    const t_vect2 N1 = contour->get_point_controle(10 * n1);
    t_vect2 out1 = vect2_scale(overlap_left(vect2_sub(N1, contour->get_point_controle(10 * n1 + 2))), r);
    if (p_conserveAlignementCoteAdjacent)
        out1 = overlap_end_offset(N1, contour->get_point_controle(overlap_adjacent(*contour, 10 * n1, true)),
                                  out1, threshold);
    const t_vect2 N2 = contour->get_point_controle(10 * n2);
    t_vect2 out2 = vect2_scale(overlap_left(vect2_sub(contour->get_point_controle(10 * n2 + 1), N2)), r);
    if (p_conserveAlignementCoteAdjacent)
        out2 = overlap_end_offset(N2, contour->get_point_controle(overlap_adjacent(*contour, 10 * n2, false)),
                                  out2, threshold);
    contour->set_point_controle(10 * n1, vect2_add(N1, vect2_scale(out1, Recou)));
    contour->set_point_controle(10 * n2, vect2_add(N2, vect2_scale(out2, Recou)));

    // Inner nodes: where the two offset tangent lines meet.
    const int32_t count = contour->GetCount();
    for (int32_t q = 1; q < elements; ++q) {
        const t_vect2 X = trace->get_point_controle(10 * q);
        const t_vect2 dIn = vect2_sub(trace->get_point_controle(10 * q + 1), X);
        const t_vect2 dOut = vect2_sub(X, trace->get_point_controle(10 * q + 2));
        const t_vect2 A = vect2_add(X, vect2_scale(overlap_left(dIn), r * Recou));
        const t_vect2 B = vect2_add(X, vect2_scale(overlap_left(dOut), r * Recou));
        t_vect2 Y = A;
        const float cross = vect2_cross(dIn, dOut);
        if (std::fabs(cross) >= kCanvasOverlapParallel) {
            const float t = vect2_cross(vect2_sub(A, B), dOut) / cross;
            Y = vect2_add(A, vect2_scale(dIn, t));
        }
        const int32_t node = (n1 + q) % count;
        if (node == 0) {
            contour->set_point_controle(0, Y);
            contour->set_point_controle(1, Y);
        } else {
            contour->set_point_controle(10 * node, Y);
        }
    }

    // Nodes that the offset turned back past the moved ends go.
    if (p_conserveAlignementCoteAdjacent && p_retirerBoucleAuxExtremites && elements > 1 && !wraps) {
        const t_vect2 a = vect2_sub(trace->get_point_controle(0), trace->get_point_controle(1));
        int32_t last = n2;
        const t_vect2 M1 = contour->get_point_controle(10 * n1);
        while (n1 + 1 < last &&
               vect2_dot(vect2_sub(M1, contour->get_point_controle(10 * (n1 + 1))), a) < 0.0f) {
            contour->supprimer_point(10 * (n1 + 1));
            --last;
        }
        const t_vect2 M2 = contour->get_point_controle(10 * last);
        while (last - 1 > n1 &&
               vect2_dot(vect2_sub(M2, contour->get_point_controle(10 * (last - 1))), a) > 0.0f) {
            contour->supprimer_point(10 * (last - 1));
            --last;
        }
    }
    contour->invalider_courbe();
    if (p_ajoutTrace) {
        if (Gettraces_internes() == nullptr)
            Settraces_internes(std::make_unique<t_liste_bezier>());
        Gettraces_internes()->ajouter_element(std::move(trace));
    }
}

void t_ImageBase_canvas::PlaceDoubleOverlap(bool p_end, float p_width, float p_length) {
    if (p_width < kDoubleOverlapMinWidth || p_length < kDoubleOverlapMinLength)
        return;
    TakeUpStretch stretch;
    if (!take_up_stretch(*this, p_end, false, p_length, true, stretch))
        return;
    t_bezier* contour = Getcontour();
    const bool counterClockwise = contour->GetPolygone().SensRotationIsTrigo();
    const int32_t node = 10 * stretch.node;
    PoserRecou(p_width, stretch.increasing ? 0 : node, stretch.increasing ? node : 1, true,
               counterClockwise ? 3 : 1, true, true, false, "", true);

    // The run-out: a straight element from the overlap's end back to the seam three widths on.
    if (stretch.split) {
        const t_polygone_2d W(contour->GetPolygone());
        const int32_t from = take_up_open_index(W, W.trouveIndicePointPlusProche(stretch.splitPoint));
        const int32_t f = take_up_open_index(W, W.trouveIndicePointPlusProche(stretch.farPoint));
        int32_t at = 0;
        int32_t next = 0;
        float walked = 0.0f;
        float step = 0.0f;
        const float runOut = kDoubleOverlapRunOutWidths * p_width;
        take_up_walk(W, from, f, stretch.increasing, runOut, at, next, walked, step);
        t_vect2 end{};
        const int32_t k = take_up_split(*contour, W, stretch.increasing, at, next, walked, step, runOut, end);
        const int32_t first = stretch.increasing ? from : k + 1;
        const int32_t removed = stretch.increasing ? k - from : from + 1 - k;
        for (int32_t q = 0; q < removed && first > 0; ++q)
            contour->supprimer_point(10 * first);
        contour->invalider_courbe();
    }
    recupererListePointsASuivre(stretch.followed);
}

void t_ImageBase_canvas::PlaceDoubleOverlaps() {
    PlaceDoubleOverlap(false, GetDoubleRecouLargeur(), GetDoubleRecouLongueur());
    PlaceDoubleOverlap(true, GetDoubleRecou2Largeur(), GetDoubleRecou2Longueur());
}

} // namespace tv
