/*
 * Finds points along a polyline by distance or position, cuts out, shortens or extends it, and
 * blends one polyline into another. The lookups by developed length share one scheme: segment
 * lengths are added up until the target falls inside a segment, which is then interpolated.
 * fragmentPourcentage and the morph routine build on those lookups and return new polylines, while
 * the length-changing methods edit the vertices in place. Routines that walk round the end take
 * the last vertex as a repeat of vertex 0.
 */
#include "curves/polygone_3d.h"

#include "curves/curve_helpers.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "foundation/vect_value.h"

#include <algorithm>
#include <cmath>

namespace tv {

using namespace curve_helpers;

// ---------------------------------------------------------------------------------------------
// Points along the polyline
// ---------------------------------------------------------------------------------------------

t_vect3 t_polygone_3d::PointaDev(float p_distDev, int32_t& pv_idPtAv, bool p_limitMin,
                                 bool p_limitMax) const {
    const int32_t n = GetCount();
    pv_idPtAv = 0;
    if (n == 0)
        return {0.0f, 0.0f, 0.0f};
    if (n == 1 || (p_distDev <= 0.0f && p_limitMin))
        return Items(0);
    float c = 0.0f;
    for (int32_t i = 0; i + 1 < n; ++i) {
        const t_vect3 A = Items(i);
        const t_vect3 B = Items(i + 1);
        const float len = vect3_distance(A, B);
        const bool dernier = i == n - 2;
        // The last segment takes whatever is left, so a distance past the end is settled there: B
        // with p_limitMax, otherwise a t above 1.
        if (p_distDev > c + len && !dernier) {
            c += len;
            continue;
        }
        pv_idPtAv = i;
        if (p_distDev > c + len && p_limitMax)
            return B;
        // With segments of 3 and 4 and a distance of 5, c is 3 and t is (5 - 3) / 4 = 0.5. A
        // zero-length segment gives its start instead of dividing by zero.
        const double t = len != 0.0f ? (double(p_distDev) - c) / len : 0.0;
        return lerp(A, B, t);
    }
    return Items(n - 1);
}

t_vect3 t_polygone_3d::PointaDev(float p_distDev, bool p_limitMin, bool p_limitMax) const {
    int32_t indice = 0;
    return PointaDev(p_distDev, indice, p_limitMin, p_limitMax);
}

// The length comes from the caller, so p_longueurDevPoly must be this polyline's developed length
// for p_pourcent to be a true fraction. The index is the vertex before the point, or n - 1 once
// the target lies past the last segment.
t_vect3 t_polygone_3d::PointaRel(float p_pourcent, float p_longueurDevPoly, int32_t& p_indicePointAvt,
                                 bool p_prolongeFin) const {
    const int32_t n = GetCount();
    if (n < 2) {
        p_indicePointAvt = n - 1;
        return n == 1 ? Items(0) : t_vect3{0.0f, 0.0f, 0.0f};
    }
    p_indicePointAvt = -1;
    const float T = p_longueurDevPoly * p_pourcent;
    float c = 0.0f;
    for (int32_t i = 0; i + 1 < n; ++i) {
        const t_vect3 A = Items(i);
        const t_vect3 B = Items(i + 1);
        const float len = vect3_distance(A, B);
        // A target exactly on an inner vertex belongs to the segment ending there, which is why
        // fragmentPourcentage checks its first vertex against A.
        if (T <= c + len) {
            const double t = len >= kPointSegmentLength ? (double(T) - c) / len : 0.0;
            p_indicePointAvt = i;
            return lerp(A, B, t);
        }
        c += len;
    }
    p_indicePointAvt = n - 1;
    const t_vect3 last = Items(n - 1);
    if (!p_prolongeFin)
        return last;
    // Go on along the last segment that has a direction.
    int32_t j = n - 2;
    while (j > 0 && vect3_distance(Items(j), Items(j + 1)) <= kNoDirectionLength)
        --j;
    const t_vect3 d = point3d_sub(Items(j + 1), Items(j));
    if (vect3_length(d) <= kNoDirectionLength)
        return last;
    // With a length of 10 and p_pourcent at 1.2, the point lies 2 beyond the last vertex.
    return along(last, vect3_unit(d), double(T) - p_longueurDevPoly);
}

t_vect3 t_polygone_3d::PointaRel(float p_pourcent, float p_longueurDevPoly, bool p_prolongeFin) const {
    int32_t indice = -1;
    return PointaRel(p_pourcent, p_longueurDevPoly, indice, p_prolongeFin);
}

// Measures p_pos from vertex p_indiceStart and looks no further than p_indiceStop. If stop is not
// after start, the start vertex is returned whatever p_pos is.
t_vect3 t_polygone_3d::TrouvePointAPos(float p_pos, int32_t p_indiceStart, int32_t p_indiceStop,
                                       int32_t& p_indiceAv, bool p_peutDepasserLesLimites) const {
    const t_vect3 start = get_element(p_indiceStart);
    float c = 0.0f;
    int32_t a = p_indiceStart;
    bool moved = false;
    bool trouve = false;
    t_vect3 A{}, B{}, u{};
    float len = 0.0f;
    while (a + 1 <= p_indiceStop) {
        moved = true;
        A = get_element(a);
        B = get_element(a + 1);
        u = vect3_unit(point3d_sub(B, A));
        len = vect3_distance(A, B);
        if (p_pos > c + len) {
            c += len;
            ++a;
            continue;
        }
        trouve = true;
        break;
    }
    p_indiceAv = a;
    if (!moved)
        return start;
    // Out of segments: measure again from the start of the last one.
    if (!trouve)
        c -= len;
    // For segments of 3 and 4 and p_pos 9, c went to 7 and back to 3, so d is 6. That exceeds the
    // length 4 and gives B, or a point 2 beyond it when the limits may be passed.
    const float d = p_pos - c;
    if (p_peutDepasserLesLimites)
        return along(A, u, d);
    if (d < 0.0f)
        return A;
    if (d <= len)
        return along(A, u, d);
    return B;
}

// Keeps its place between calls in p_indexOnPoly and p_currentDist, the distance already covered
// at that vertex, so growing distances need one walk in total. The caller starts at the end it
// walks from with distance 0, and passes 1 or -1 as p_incr. The search does not go back for a
// smaller distance.
t_vect3 t_polygone_3d::calculerPointIntermediaireSurPoly(int32_t& p_indexOnPoly, int32_t p_incr,
                                                         float p_distance, float& p_currentDist) const {
    if (p_distance >= longueur_dev())
        return p_incr == 1 ? get_element(GetCount() - 1) : get_element(0);
    int32_t i = p_indexOnPoly;
    float len = vect3_distance(get_element(i), get_element(i + p_incr));
    while (p_distance > p_currentDist + len) {
        p_currentDist += len;
        i += p_incr;
        p_indexOnPoly = i;
        len = vect3_distance(get_element(i), get_element(i + p_incr));
    }
    const t_vect3 A = get_element(i);
    const t_vect3 B = get_element(i + p_incr);
    const double t = len != 0.0f ? (double(p_distance) - p_currentDist) / len : 0.0;
    return lerp(A, B, t);
}

// Places the point by its projection on the chord from first to last vertex, not by length along
// the path. If the path doubles back, the first segment to pass the target wins.
t_vect3 t_polygone_3d::PointaPos(float p_pos, bool p_posRelative) const {
    const int32_t n = GetCount();
    if (n == 0)
        return {0.0f, 0.0f, 0.0f};
    if (n == 1)
        return Items(0);
    const t_vect3 P0 = Items(0);
    t_vect3 D = point3d_sub(Items(n - 1), P0);
    const float L = vect3_normalize(D);
    const double T = p_posRelative ? double(p_pos) * L : double(p_pos);
    double sPrev = 0.0;
    for (int32_t i = 1; i < n; ++i) {
        const double s = vect3_dot(point3d_sub(Items(i), P0), D);
        // With projections 0, 4 and 10 and a relative position of 0.7, T is 7 and the second
        // segment gives (7 - 4) / (10 - 4) = 0.5. The last segment also takes targets beyond the
        // chord.
        if (s > T || i == n - 1) {
            const t_vect3 A = Items(i - 1);
            const t_vect3 B = Items(i);
            // A segment across the chord has no single point at the target: take its end on
            // the target's side.
            if (s == sPrev)
                return T < sPrev ? A : B;
            return lerp(A, B, (T - sPrev) / (s - sPrev));
        }
        sPrev = s;
    }
    return Items(n - 1);
}

// ---------------------------------------------------------------------------------------------
// Changing the length
// ---------------------------------------------------------------------------------------------

void t_polygone_3d::LimiterALongueurDev(float p_longueur) {
    const int32_t n = GetCount();
    if (n < 2)
        return;
    auto edit = Edit();
    std::vector<t_vect3>& p = *edit;
    if (p_longueur <= 0.0f) {
        p.resize(1);
        return;
    }
    int32_t i = 0;
    float c = 0.0f;
    float cAvant = 0.0f;
    while (p_longueur > c && i < n - 1) {
        ++i;
        cAvant = c;
        c += vect3_distance(p[size_t(i - 1)], p[size_t(i)]);
    }
    // With segments of 3 and 4 and a limit of 5, i is 2 and cAvant is 3, so the new end lies 2
    // along the second segment. The direction is taken before resize drops vertex i.
    if (p_longueur < c) {
        const t_vect3 A = p[size_t(i - 1)];
        const t_vect3 u = vect3_unit(point3d_sub(p[size_t(i)], A));
        p.resize(size_t(i));
        p.push_back(along(A, u, double(p_longueur) - cAvant));
    } else if (i < n - 1) {
        // The length ends exactly on a vertex: the rest goes.
        p.resize(size_t(i + 1));
    }
}

void t_polygone_3d::prolongerDe(float p_distance, bool p_start, bool p_end, bool p_addExtremities) {
    if (GetCount() < 2)
        return;
    if (p_start) {
        const t_vect3 P0 = Items(0);
        const t_vect3 nouveau = along(P0, vect3_unit(point3d_sub(P0, Items(1))), p_distance);
        if (p_addExtremities)
            inserer(nouveau, 0);
        else
            set_element(0, nouveau);
    }
    if (p_end) {
        // Counted again because a vertex added at the start shifts the end index.
        const int32_t n = GetCount();
        const t_vect3 Pn = Items(n - 1);
        const t_vect3 nouveau = along(Pn, vect3_unit(point3d_sub(Pn, Items(n - 2))), p_distance);
        if (p_addExtremities)
            ajouter(nouveau);
        else
            set_element(n - 1, nouveau);
    }
}

// ---------------------------------------------------------------------------------------------
// Parts of the polyline
// ---------------------------------------------------------------------------------------------

std::unique_ptr<t_polygone_3d> t_polygone_3d::fragment3d(int32_t p_indiceDeb, int32_t p_indiceFin) const {
    CheckIndex(p_indiceDeb);
    CheckIndex(p_indiceFin);
    auto result = std::make_unique<t_polygone_3d>();
    const int32_t n = GetCount();
    {
        auto edit = result->Edit();
        if (p_indiceFin >= p_indiceDeb) {
            edit->reserve(size_t(p_indiceFin - p_indiceDeb + 1));
            for (int32_t i = p_indiceDeb; i <= p_indiceFin; ++i)
                edit->push_back(Items(i));
        } else {
            // Vertex n - 1 repeats vertex 0 and is skipped on the way round: with 5 vertices,
            // going from 3 to 1 gives 3, 0, 1. The end index is below n - 1 here, so the walk does
            // meet it.
            int32_t i = p_indiceDeb >= n - 1 ? 0 : p_indiceDeb;
            while (i != p_indiceFin) {
                edit->push_back(Items(i));
                ++i;
                if (i >= n - 1)
                    i = 0;
            }
            edit->push_back(Items(p_indiceFin));
        }
    }
    return result;
}

// Grows the fragment outward, the start backward and the end forward, to the nearest sharp
// vertices. The new start may lie after the new end, and fragment3d then goes round the closing
// vertex.
std::unique_ptr<t_polygone_3d> t_polygone_3d::fragmentAvecSeuilAngle(int32_t p_indiceDeb, int32_t p_indiceFin,
                                                                     float p_seuilAngleRad) const {
    CheckIndex(p_indiceDeb);
    CheckIndex(p_indiceFin);
    const int32_t n = GetCount();
    // Walks from the index until a vertex sharper than the threshold, at most n - 1 steps; the
    // index itself when there is none.
    const auto widen = [&](int32_t from, bool backward) {
        int32_t i = from == n - 1 ? 0 : from;
        for (int32_t step = 0;; ++step) {
            if (std::fabs(AngleAuPoint(i, true, true)) > p_seuilAngleRad)
                return i;
            if (step == n - 1)
                return from;
            i = backward ? IndicePointPrecedentNonConfondu(i, true, true)
                         : IndicePointSuivantNonConfondu(i, true, true);
        }
    };
    const int32_t s = widen(p_indiceDeb, true);
    const int32_t e = widen(p_indiceFin, false);
    return fragment3d(s, e);
}

std::unique_ptr<t_polygone_3d> t_polygone_3d::fragmentPourcentage(float l_pourcentDeb, float l_pourcentFin,
                                                                  float p_LDevPoly) const {
    auto result = std::make_unique<t_polygone_3d>();
    if (GetCount() == 0)
        return result;
    int32_t ia = -1, ib = -1;
    const t_vect3 A = PointaRel(l_pourcentDeb, p_LDevPoly, ia, false);
    const t_vect3 B = PointaRel(l_pourcentFin, p_LDevPoly, ib, false);
    {
        auto edit = result->Edit();
        edit->push_back(A);
        // With two segments of 4 and fractions 0.25 and 0.75, ia is 0 and ib is 1, so the result
        // is A, vertex 1, B. When both points share a segment, the loop adds nothing.
        for (int32_t k = ia + 1; k <= ib; ++k) {
            const t_vect3 P = Items(k);
            if (k == ia + 1 && vect3_equal_eps(P, A))
                continue;
            edit->push_back(P);
        }
        if (!vect3_equal_eps(Items(ib), B))
            edit->push_back(B);
    }
    return result;
}

// Appends to the list without emptying it. The vertices nearest to p_Deb and p_Fin are left out,
// as the given points take their places.
void t_polygone_3d::FillPolyFragmentPoint(t_vect3 p_Deb, t_vect3 p_Fin, t_vect3 p_PtAEviter,
                                          t_liste_vect3& p_polyToFill) const {
    const int32_t n = GetCount();
    // The repeated closing vertex stands for vertex 0.
    const auto nearest = [&](t_vect3 p) {
        const int32_t k = trouveIndicePointPlusProche(p, 0.0f);
        return k == n - 1 ? 0 : k;
    };
    p_polyToFill.ajouter(p_Deb);
    const int32_t i = nearest(p_Deb);
    const int32_t j = nearest(p_Fin);
    if (i != j) {
        // For i = 2, j = 5 and an avoided vertex 3, the forward way is blocked, so the walk goes
        // 1, 0 and on down from n - 2.
        const bool forward = IndexOutsideSpan(i, j, nearest(p_PtAEviter));
        const int32_t lastStop = std::max(n - 2, 0);
        int32_t k = i;
        while (true) {
            if (forward)
                k = k >= lastStop ? 0 : k + 1;
            else
                k = k <= 0 ? lastStop : k - 1;
            if (k == j)
                break;
            p_polyToFill.ajouter(Items(k));
        }
    }
    p_polyToFill.ajouter(p_Fin);
}

// ---------------------------------------------------------------------------------------------
// Free routines
// ---------------------------------------------------------------------------------------------

bool IndexOutsideSpan(int32_t a, int32_t b, int32_t c) {
    // Tells whether c stays off the forward walk from a to b, which wraps when a is above b: (1,
    // 4, 2) gives false, (4, 1, 2) true and (4, 1, 5) false. A c equal to an end counts as off the
    // walk only when a < b.
    if (a < b)
        return !(a < c && c < b);
    return b < c && c < a;
}

// Pairs each source vertex with the target point at the same fraction of the length and blends the
// two, so the vertex count is the source's. With p_versFin the start stays on the source and the
// end lands on the target; otherwise it is the reverse.
std::unique_ptr<t_polygone_3d> MorphPoly3dTowards(const t_polygone_3d& p_source, const t_polygone_3d& p_cible,
                                                  bool p_versFin) {
    auto result = std::make_unique<t_polygone_3d>();
    const int32_t n = p_source.GetCount();
    const float L = p_source.longueur_dev();
    const float Lc = p_cible.longueur_dev();
    result->SetCapacity(n);
    auto edit = result->Edit();
    double cumul = 0.0;
    for (int32_t i = 0; i < n; ++i) {
        const t_vect3 P = p_source.Items(i);
        if (i > 0)
            cumul += vect3_distance(p_source.Items(i - 1), P);
        float s;
        if (i == 0)
            s = 0.0f;
        else if (i == n - 1)
            s = 1.0f;
        else
            s = L > 0.0f ? float(cumul / L) : 0.0f; // a source without length has no interior positions
        const t_vect3 A = p_cible.PointaRel(s, Lc, false);
        // Rounding can put s slightly above 1, which would make 1 - s negative.
        const float w = p_versFin ? s : std::clamp(1.0f - s, 0.0f, 1.0f);
        edit->push_back(lerp(P, A, w));
    }
    return result;
}

} // namespace tv
