/*
 * Implements the core of a 3D polyline stored as an inherited list of points: stepping between
 * vertices, measuring, searching by distance, rigid moves, tangents and centres. Two index steps,
 * forward and backward, decide how ends and a repeated last point are treated; the walk past
 * coincident points repeats one of them, and the local angle and unit tangent build on that walk.
 * The state shared by the methods is the point list and a cached barycentre, filled on first read.
 * Raw points change through Edit(), whose end drops the cache, so an edit must be over before the
 * barycentre is read again.
 */
#include "curves/polygone_3d.h"

#include "curves/curve_helpers.h"
#include "curves/polygone_2d.h"
#include "foundation/circles.h"
#include "foundation/mat44.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "foundation/vect_value.h"

#include <algorithm>
#include <cmath>

namespace tv {

using namespace curve_helpers;

// ---------------------------------------------------------------------------------------------
// Life cycle and conversions
// ---------------------------------------------------------------------------------------------

t_polygone_3d::t_polygone_3d(const t_polygone_3d& p_source) : t_liste_vect3(p_source) {}

t_polygone_3d::t_polygone_3d(t_polygone_3d&& p_source) noexcept
    : t_liste_vect3(std::move(p_source)), f_Barycentre(p_source.f_Barycentre),
      f_Barycentre_ok(p_source.f_Barycentre_ok) {
    // Only the base was moved from; the emptied source drops its cached measures.
    p_source.invalider(); // NOLINT(bugprone-use-after-move)
}

std::unique_ptr<t_polygone_3d> t_polygone_3d::copie(const t_polygone_3d& p_source) {
    // Goes through the copy constructor, which hands only the list part to the base. The copy
    // therefore starts with the barycentre at the origin and not valid, even when the source had
    // one computed.
    return std::make_unique<t_polygone_3d>(p_source);
}

void t_polygone_3d::invalider() {
    t_liste_vect3::invalider();
    // Only the flag is dropped. The old value stays in f_Barycentre because GetBaryCentre falls
    // back on it when the new points enclose no area.
    f_Barycentre_ok = false;
}

void t_polygone_3d::CopyFromPoly2D(const t_polygone_2d& p_poly2D) {
    vider();
    SetCapacity(p_poly2D.GetCount());
    // The edit lives until the end of the function, so the cache is dropped after the last point
    // has been added.
    auto edit = Edit();
    for (const t_vect2& p : p_poly2D)
        edit->push_back({p[0], p[1], 0.0f});
}

void CopyFromPoly3D(t_polygone_2d& p_poly2D, const t_polygone_3d& p_poly3D) {
    p_poly2D.vider();
    p_poly2D.SetCapacity(p_poly3D.GetCount());
    auto edit = p_poly2D.Edit();
    for (const t_vect3& p : p_poly3D)
        edit->push_back({p[0], p[1]});
}

// Each call adds one more point: a triangle of 3 points becomes 4, and a second call would make it
// 5 with the first point held three times.
void t_polygone_3d::fermer() {
    if (GetCount() >= 2)
        ajouter(premier());
}

// ---------------------------------------------------------------------------------------------
// Navigation
// ---------------------------------------------------------------------------------------------

int32_t t_polygone_3d::IndiceSuivant(int32_t p_id, bool p_sauteFin, bool p_polyFerme) const {
    CheckIndex(p_id);
    // With 5 points whose last repeats the first, p_sauteFin puts the end at index 3. Both 3 and 4
    // then lead to 0 when the polygon is closed, so a walk started on the duplicate still joins
    // the cycle.
    const int32_t fin = p_sauteFin ? GetCount() - 2 : GetCount() - 1;
    if (p_id < fin)
        return p_id + 1;
    return p_polyFerme ? 0 : p_id;
}

int32_t t_polygone_3d::IndicePrecedent(int32_t p_id, bool p_sauteFin, bool p_polyFerme) const {
    CheckIndex(p_id);
    if (p_id > 0)
        return p_id - 1;
    // p_sauteFin matters only for this wrap. From index 0 of 5 points the walk goes to 3 when the
    // last point is a duplicate, and to 4 otherwise.
    if (!p_polyFerme)
        return p_id;
    // A single point closed by repetition has no distinct last stop: it is its own neighbour.
    return p_sauteFin ? std::max(GetCount() - 2, 0) : GetCount() - 1;
}

namespace {

using NeighbourIndex = int32_t (t_polygone_3d::*)(int32_t, bool, bool) const;

// The first point that p_step reaches from p_id that does not coincide with it; the point where
// the steps stop (an end of an open polyline), or the last one reached after a full turn.
int32_t walk_past_coincident(const t_polygone_3d& p_poly, NeighbourIndex p_step, int32_t p_id,
                             bool p_sauteFin, bool p_polyFerme) {
    const t_vect3 ref = p_poly.get_element(p_id);
    const int32_t n = p_poly.GetCount();
    int32_t i = p_id;
    // The bound of n steps ends the walk on a closed polygon whose points all coincide, where no
    // step would ever stand still.
    for (int32_t step = 0; step < n; ++step) {
        const int32_t next = (p_poly.*p_step)(i, p_sauteFin, p_polyFerme);
        // A step that does not move marks the end of an open polyline, or a polygon with a single
        // stop.
        if (next == i)
            return i;
        i = next;
        // The comparison is with the starting point, not with the previous stop, so tiny steps add
        // up: points at 0, 0.6e-6 and 1.2e-6 on a line stop the walk at the third one, though each
        // step is shorter than the 1e-6 limit.
        if (vect3_distance_sq(p_poly.Items(i), ref) >= kCoincidentDistanceSq)
            return i;
    }
    return i;
}

} // namespace

int32_t t_polygone_3d::IndicePointSuivantNonConfondu(int32_t p_id, bool p_sauteFin, bool p_polyFerme) const {
    return walk_past_coincident(*this, &t_polygone_3d::IndiceSuivant, p_id, p_sauteFin, p_polyFerme);
}

int32_t t_polygone_3d::IndicePointPrecedentNonConfondu(int32_t p_id, bool p_sauteFin,
                                                       bool p_polyFerme) const {
    return walk_past_coincident(*this, &t_polygone_3d::IndicePrecedent, p_id, p_sauteFin, p_polyFerme);
}

t_vect3 t_polygone_3d::PointSuivantNonConfondu(int32_t p_id, bool p_sauteFin, bool p_polyFerme) const {
    return get_element(IndicePointSuivantNonConfondu(p_id, p_sauteFin, p_polyFerme));
}

t_vect3 t_polygone_3d::PointPrecedentNonConfondu(int32_t p_id, bool p_sauteFin, bool p_polyFerme) const {
    return get_element(IndicePointPrecedentNonConfondu(p_id, p_sauteFin, p_polyFerme));
}

// pv_indice is both input and output, so repeated calls walk the list. The last index is a stop of
// its own: on a closed polygon the step from n-1 to 0 changes the index but not the position.
t_vect3 t_polygone_3d::Point_suivant(int32_t& pv_indice) const {
    ++pv_indice;
    if (pv_indice > GetCount() - 1)
        pv_indice = 0;
    return get_element(pv_indice);
}

t_vect3 t_polygone_3d::Point_precedent(int32_t& pv_indice) const {
    --pv_indice;
    if (pv_indice < 0)
        pv_indice = GetCount() - 1;
    return get_element(pv_indice);
}

// ---------------------------------------------------------------------------------------------
// Measures, frame and nearest points
// ---------------------------------------------------------------------------------------------

float t_polygone_3d::longueur_dev() const {
    const int32_t n = GetCount();
    float total = 0.0f;
    for (int32_t i = 0; i + 1 < n; ++i)
        total += vect3_distance(Items(i), Items(i + 1));
    return total;
}

float t_polygone_3d::longueur_dev_entre(int32_t p_id1, int32_t p_id2) const {
    float total = 0.0f;
    // Segment i ends at point i + 1, so p_id2 is the index of the last point reached and no
    // segment leaving it is counted.
    for (int32_t i = p_id1; i < p_id2; ++i)
        total += vect3_distance(get_element(i), get_element(i + 1));
    return total;
}

float t_polygone_3d::Longueur_Dev_jusqua_Point(t_vect3 p_Pt) const {
    const int32_t n = GetCount();
    if (n < 2)
        return 0.0f;
    // A limit of 0 means no limit here, so the search considers the vertices at their full
    // distance.
    const int32_t k = trouveIndicePointPlusProche(p_Pt, 0.0f);
    // The foot is taken on the segment that leaves the nearest vertex, or on the one that
    // reaches it for the last vertex.
    const int32_t a = k < n - 1 ? k : k - 1;
    const t_vect3 A = Items(a);
    // vect3_sub(from, to) yields the vector from its first argument to its second; swapping the
    // arguments would reverse the sign of the result below.
    const t_vect3 u = vect3_unit(vect3_sub(A, Items(a + 1)));
    // For points (0,0,0), (10,0,0), (10,10,0) and p_Pt (9,4,0), the nearest vertex is index 1. The
    // length up to it is 10, the projection on the next segment adds 4, and the result is 14. The
    // projection is not clamped to the segment.
    return longueur_dev_entre(0, a) + vect3_dot(vect3_sub(A, p_Pt), u);
}

float t_polygone_3d::longueur_corde() const {
    if (GetCount() < 2)
        return 0.0f;
    return vect3_distance(premier(), dernier());
}

t_vect3 t_polygone_3d::vectCorde() const {
    if (GetCount() < 2)
        return {0.0f, 0.0f, 0.0f};
    return vect3_sub(premier(), dernier());
}

bool t_polygone_3d::IsFerme(float p_seuil) const {
    if (GetCount() < 2)
        return true;
    // Squaring avoids a square root and loses the sign of p_seuil. As the test is strict, a
    // threshold of 0 gives false even when the first and last points are equal.
    const float seuilCarre = p_seuil * p_seuil;
    return vect3_distance_sq(premier(), dernier()) < seuilCarre;
}

void t_polygone_3d::GetCadre(t_vect3& pv_min, t_vect3& pv_max, bool p_resetValues) const {
    if (p_resetValues) {
        if (GetCount() == 0) {
            // The inverted box lets any later point replace both bounds. To box several polylines
            // together, call once with p_resetValues and then without it for the others.
            pv_min = {1e10f, 1e10f, 1e10f};
            pv_max = {-1e10f, -1e10f, -1e10f};
        } else {
            pv_min = premier();
            pv_max = premier();
        }
    }
    for (const t_vect3& p : *this) {
        for (int c = 0; c < 3; ++c) {
            if (p[c] < pv_min[c])
                pv_min[c] = p[c];
            if (p[c] > pv_max[c])
                pv_max[c] = p[c];
        }
    }
}

int32_t t_polygone_3d::trouveIndicePointPlusProche(t_vect3 p_point, float p_distCarreMin) const {
    // The limit is a squared distance: to search within 5 units, pass 25.
    float best = p_distCarreMin <= 0.0f ? 1e20f : p_distCarreMin;
    int32_t found = -1;
    for (int32_t i = 0; i < GetCount(); ++i) {
        const float d = vect3_distance_sq(Items(i), p_point);
        if (d < best) {
            best = d;
            found = i;
        }
    }
    return found;
}

int32_t t_polygone_3d::trouveIndicePointPlusLoin(t_vect3 p_point) const {
    // Starting at 0 with a strict test means a vertex lying exactly on p_point is never chosen.
    // PointsAlignes relies on the resulting -1 to recognise a polyline whose points are all the
    // same.
    float best = 0.0f;
    int32_t found = -1;
    for (int32_t i = 0; i < GetCount(); ++i) {
        const float d = vect3_distance_sq(Items(i), p_point);
        if (d > best) {
            best = d;
            found = i;
        }
    }
    return found;
}

int32_t t_polygone_3d::trouveIndicePtDistantPt(int32_t p_indiceStart, t_vect3 p_pointRef, float p_distMin,
                                               bool p_sens) const {
    // A start outside the polygon would never be met again.
    CheckIndex(p_indiceStart);
    const float seuil = p_distMin * p_distMin;
    int32_t i = p_indiceStart;
    while (true) {
        // Wrapping without skipping the last index visits each other index once before coming back
        // to the start, which guarantees the loop ends. The start point itself is never tested,
        // and a single point gives -1 at once.
        i = p_sens ? IndiceSuivant(i, false, true) : IndicePrecedent(i, false, true);
        if (i == p_indiceStart)
            return -1;
        if (vect3_distance_sq(Items(i), p_pointRef) >= seuil)
            return i;
    }
}

// ---------------------------------------------------------------------------------------------
// Rigid moves
// ---------------------------------------------------------------------------------------------

void t_polygone_3d::rotate(float p_angle, t_vect3 p_axe) {
    // p_axe is a local copy, so normalising it leaves the caller's vector alone. Returning before
    // Edit() also keeps the cached barycentre.
    if (vect3_normalize(p_axe) == 0.0f)
        return;
    const t_mat44 m = mat44_axis_angle(p_axe, p_angle);
    auto edit = Edit();
    for (t_vect3& p : *edit)
        p = mat44_transform_point(m, p);
}

// The barycentre is not shifted along with the points; it is dropped when the edit ends and
// computed again on demand.
void t_polygone_3d::translate(t_vect3 p_vect) {
    auto edit = Edit();
    for (t_vect3& p : *edit)
        p = vect3_add(p, p_vect);
}

// ---------------------------------------------------------------------------------------------
// Local angle and tangents
// ---------------------------------------------------------------------------------------------

float t_polygone_3d::AngleAuPoint(int32_t p_indice, bool p_sautePointsConfondus, bool p_polyFerme) const {
    const t_vect3 P = get_element(p_indice);
    t_vect3 prev, next;
    if (p_sautePointsConfondus) {
        // p_polyFerme is passed twice on purpose: on a closed polygon the last point repeats the
        // first, so the neighbour before index 0 must be sought from n-2.
        prev = PointPrecedentNonConfondu(p_indice, p_polyFerme, p_polyFerme);
        next = PointSuivantNonConfondu(p_indice, p_polyFerme, p_polyFerme);
    } else {
        // Point_precedent and Point_suivant change the index they receive, so each gets a fresh
        // copy of p_indice.
        int32_t i = p_indice;
        prev = Point_precedent(i);
        i = p_indice;
        next = Point_suivant(i);
    }
    // Both vectors point along the direction of travel, so the result is the turning angle and not
    // the interior one: (0,0,0), (1,0,0), (3,0,0) gives 0 at the middle point, and a right-angle
    // corner gives pi/2.
    return point3d_angle_between(point3d_sub(P, prev), point3d_sub(next, P));
}

t_vect3 t_polygone_3d::calculTangente(int32_t p_indice) const {
    CheckIndex(p_indice);
    const int32_t n = GetCount();
    if (n < 2)
        return {0.0f, 0.0f, 0.0f};
    if (p_indice == 0)
        return vect3_sub(Items(0), Items(1));
    if (p_indice == n - 1)
        return vect3_sub(Items(p_indice - 1), Items(p_indice));
    // The vector spans two segments, so its length depends on the spacing of the points; use
    // GetTangenteLocale for a unit direction.
    return vect3_sub(Items(p_indice - 1), Items(p_indice + 1));
}

t_vect3 t_polygone_3d::TrouveTgteAtIndice(int32_t p_indice, float p_seuil) const {
    const t_vect3 P = get_element(p_indice);
    const int32_t n = GetCount();
    const float seuil = p_seuil * p_seuil;
    int32_t j = p_indice;
    if (j < n - 1) {
        ++j;
        // The last index is accepted without a distance test, as index 0 is on the other side. For
        // x = 0, 1, 2, 3, 4 with p_indice 2 and p_seuil 1.5, the neighbours at distance 1 are
        // passed over and the chord runs from 0 to 4.
        while (j < n - 1 && vect3_distance_sq(P, Items(j)) < seuil)
            ++j;
    }
    int32_t i = p_indice;
    if (i > 0) {
        --i;
        while (i > 0 && vect3_distance_sq(P, Items(i)) < seuil)
            --i;
    }
    // Happens only with a single point: with two or more, at least one side has moved away from
    // p_indice.
    if (i == j)
        return {1.0f, 0.0f, 0.0f};
    return vect3_sub(Items(i), Items(j));
}

t_vect3 t_polygone_3d::GetTangenteLocale(int32_t p_idPoint, bool p_sauteFin, bool p_polyFerme,
                                         int32_t p_modeCalcul) const {
    const t_vect3 P = get_element(p_idPoint);
    if (p_modeCalcul == -1)
        return vect3_unit(vect3_sub(PointPrecedentNonConfondu(p_idPoint, p_sauteFin, p_polyFerme), P));
    if (p_modeCalcul == 1)
        return vect3_unit(vect3_sub(P, PointSuivantNonConfondu(p_idPoint, p_sauteFin, p_polyFerme)));
    const t_vect3 u1 =
        vect3_unit(vect3_sub(PointPrecedentNonConfondu(p_idPoint, p_sauteFin, p_polyFerme), P));
    const t_vect3 u2 = vect3_unit(vect3_sub(P, PointSuivantNonConfondu(p_idPoint, p_sauteFin, p_polyFerme)));
    // Adding unit vectors gives both sides the same weight whatever the segment lengths. At a
    // right-angle turn the sum points along the bisector with squared length 2; it shrinks towards
    // 0 as the turn nears pi.
    const t_vect3 s = vect3_add(u1, u2);
    // Where the polyline turns straight back the two directions cancel.
    if (vect3_length_sq(s) < kOppositeDirectionsSq)
        return u1;
    return vect3_unit(s);
}

bool t_polygone_3d::PointsAlignes(float p_seuilRelatif, bool p_polyFerme) const {
    const int32_t n = GetCount();
    if (n < 2)
        return false;
    int32_t m = 0;
    float maxAngle = 0.0f;
    for (int32_t i = 0; i < n; ++i) {
        // On an open polyline the neighbours are cyclic, so an end of a straight line sees the
        // other end as its neighbour and scores about pi. This places the reference vertex at an
        // end, not in the middle.
        const float a = std::fabs(AngleAuPoint(i, p_polyFerme, p_polyFerme));
        if (a > maxAngle) {
            maxAngle = a;
            m = i;
        }
    }
    const t_vect3 Pm = Items(m);
    const int32_t f = trouveIndicePointPlusLoin(Pm);
    if (f < 0)
        return true; // every point is the same point
    t_vect3 d = vect3_sub(Pm, Items(f));
    // Normalises d in place and returns its former length, so the tolerance scales with the size
    // of the polyline: p_seuilRelatif 0.01 over a span of 200 allows a deviation of 2.
    const float span = vect3_normalize(d);
    const float seuil = p_seuilRelatif * span;
    for (int32_t k = 0; k < n; ++k) {
        if (k == m || k == f)
            continue;
        // As d is a unit vector, the length of the cross product is the distance from point k to
        // the line through m and f.
        if (vect3_length(vect3_cross(d, vect3_sub(Pm, Items(k)))) > seuil)
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Barycentres
// ---------------------------------------------------------------------------------------------

t_vect3 t_polygone_3d::GetBaryCentre() const {
    // Although the method is const, the first read after a change writes the mutable cache, so
    // threads sharing a polyline must synchronise even their reads.
    if (!f_Barycentre_ok) {
        const int32_t n = GetCount();
        double S[3] = {0.0, 0.0, 0.0};
        double A = 0.0;
        if (n >= 3) {
            const t_vect3 P0 = Items(0);
            // The fan has n - 2 triangles. In a closed unit square of 5 points, two have area 0.5
            // and the third has none because its last corner is P0 again; the weighted centre is
            // (0.5, 0.5) in the plane of the square.
            for (int32_t i = 1; i <= n - 2; ++i) {
                const t_vect3 Pi = Items(i);
                const t_vect3 Pj = Items(i + 1);
                const float area =
                    heron_area(vect3_distance(P0, Pi), vect3_distance(P0, Pj), vect3_distance(Pi, Pj));
                for (int c = 0; c < 3; ++c)
                    S[c] += double(area) * ((double(P0[c]) + Pi[c] + Pj[c]) / 3.0);
                A += area;
            }
        }
        // A flat fan has no centre of area: the former value stays.
        if (A != 0.0)
            f_Barycentre = {float(S[0] / A), float(S[1] / A), float(S[2] / A)};
        // Set even when the fan is flat, so the sum is not repeated at each read until the points
        // change.
        f_Barycentre_ok = true;
    }
    return f_Barycentre;
}

// Every stored point has the same weight, so a closed polygon counts its first point twice: the
// closed unit square (0,0), (1,0), (1,1), (0,1), (0,0) gives (0.4, 0.4).
t_vect3 t_polygone_3d::GetBaryPoints() const {
    const int32_t n = GetCount();
    if (n == 0)
        return {0.0f, 0.0f, 0.0f};
    double S[3] = {0.0, 0.0, 0.0};
    for (const t_vect3& p : *this)
        for (int c = 0; c < 3; ++c)
            S[c] += p[c];
    return {float(S[0] / n), float(S[1] / n), float(S[2] / n)};
}

t_vect3 t_polygone_3d::GetBaryPointsSaufDernier() const {
    const int32_t n = GetCount();
    // Closure is not tested: above two points the last one is left out even on an open polyline.
    // The closed unit square then gives (0.5, 0.5).
    if (n <= 2)
        return GetBaryPoints();
    double S[3] = {0.0, 0.0, 0.0};
    for (int32_t i = 0; i < n - 1; ++i)
        for (int c = 0; c < 3; ++c)
            S[c] += Items(i)[c];
    return {float(S[0] / (n - 1)), float(S[1] / (n - 1)), float(S[2] / (n - 1))};
}

t_vect3 t_polygone_3d::GetBaryCentrePolyOuvert() const {
    const int32_t n = GetCount();
    if (n == 0)
        return {0.0f, 0.0f, 0.0f};
    if (n == 1)
        return Items(0);
    double S[3] = {0.0, 0.0, 0.0};
    double L = 0.0;
    for (int32_t i = 0; i + 1 < n; ++i) {
        const t_vect3 A = Items(i);
        const t_vect3 B = Items(i + 1);
        // Weighting by length makes the result independent of how finely a straight part is
        // divided. For (0,0,0), (2,0,0), (2,1,0), the midpoints (1,0,0) and (2,0.5,0) weigh 2 and
        // 1, giving about (1.33, 0.17, 0).
        const double len = vect3_distance(A, B);
        for (int c = 0; c < 3; ++c)
            S[c] += len * ((double(A[c]) + B[c]) / 2.0);
        L += len;
    }
    // Guards the division. When all the points coincide each weight is 0, so the sums returned
    // below are the origin and not the position of the points.
    if (L > kNoWeighingLength)
        return {float(S[0] / L), float(S[1] / L), float(S[2] / L)};
    return {float(S[0]), float(S[1]), float(S[2])};
}

} // namespace tv
