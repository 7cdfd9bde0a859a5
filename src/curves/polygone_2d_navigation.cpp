// Stepping along and around a 2D polygon, nearest and extreme elements, local directions.
//
// Every later operation on polygons, zones, panels and seams relies on exactly these index
// rules (which index follows the last one, how the repeated closing point is skipped, what
// counts as a coincident neighbour), so they are kept literal.
#include "curves/polygone_2d.h"

#include "foundation/tolerances.h"
#include "foundation/vect_math.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tv {

// ---------------------------------------------------------------------------------------------
// Index stepping
// ---------------------------------------------------------------------------------------------

int32_t t_polygone_2d::IndiceSuivant(int32_t p_id, bool p_sauteFin, bool p_polyFerme) const {
    // An index outside the polygon must be rejected first: the tests below would otherwise turn it
    // into a plausible neighbour.
    CheckIndex(p_id);
    const int32_t n = GetCount();
    // The last stop: with p_sauteFin the closing point at n - 1 repeats point 0 and is not stepped
    // onto. With 5 points the stops are 0 to 3, and both 3 and the closing point 4 lead back to 0.
    const int32_t fin = p_sauteFin ? n - 2 : n - 1;
    if (p_id < fin)
        return p_id + 1;
    // On an open polyline the index comes back unchanged at the last stop. walk_past_coincident
    // reads that as the end of the path.
    return p_polyFerme ? 0 : p_id;
}

int32_t t_polygone_2d::IndicePrecedent(int32_t p_id, bool p_sauteFin, bool p_polyFerme) const {
    CheckIndex(p_id);
    if (p_id > 0)
        return p_id - 1;
    // The open start answers with itself, as IndiceSuivant does at the other end.
    if (!p_polyFerme)
        return p_id;
    const int32_t n = GetCount();
    // A single point closed by repetition has no distinct last stop: it is its own neighbour.
    return p_sauteFin ? std::max(n - 2, 0) : n - 1;
}

// pv_indice is a cursor, moved before the point is read, so the caller gets the new index and its
// point together. The polygon counts as closed here, so a loop needs its own stop condition, as in
// fragment.
t_vect2 t_polygone_2d::Point_suivant(int32_t& pv_indice, bool p_sauteFin) const {
    pv_indice = IndiceSuivant(pv_indice, p_sauteFin, true);
    return Items(pv_indice);
}

t_vect2 t_polygone_2d::Point_precedent(int32_t& pv_indice, bool p_sauteFin) const {
    pv_indice = IndicePrecedent(pv_indice, p_sauteFin, true);
    return Items(pv_indice);
}

int32_t t_polygone_2d::IndiceDistantIncr(int32_t p_id, int32_t p_Incr, bool p_sauteFin) const {
    CheckIndex(p_id);
    // Where the steps of IndiceSuivant and IndicePrecedent on the closed polygon lead, without
    // taking them: both run round the ring of the indices up to the last stop, which the closing
    // point beyond it leaves by its first step.
    const int64_t n = GetCount();
    // Sums are made in 64 bits so that a large increment added to an index cannot overflow.
    const int64_t id = p_id;
    if (p_Incr > 0) {
        // The number of stops on the ring. With 5 points and p_sauteFin it is 4, and 6 steps from
        // 1 give 7 % 4 = 3.
        const int64_t ring = p_sauteFin ? n - 1 : n;
        if (id < ring - 1)
            return int32_t((id + p_Incr) % ring);
        // From the last stop or beyond, the first step goes to 0.
        return ring > 0 ? int32_t((p_Incr - 1) % ring) : 0;
    }
    // Widened before the sign change, as the smallest int32_t has no positive counterpart. A zero
    // increment also comes through here and returns p_id.
    const int64_t k = -int64_t(p_Incr);
    if (k <= id)
        return int32_t(id - k);
    // Past 0 the steps go on from the last stop.
    const int64_t ring = (p_sauteFin ? std::max<int64_t>(n - 2, 0) : n - 1) + 1;
    // With 5 points and p_sauteFin, 3 steps back from 1 pass 0 by 2, giving 4 - 2 = 2 (1, 0, 3,
    // 2). The outer modulo turns a result equal to ring, after whole laps, into 0.
    return int32_t((ring - (k - id) % ring) % ring);
}

namespace {

using NeighbourIndex = int32_t (t_polygone_2d::*)(int32_t, bool, bool) const;

// The first point that p_step reaches from p_id that does not coincide with it; the point where
// the steps stop (an end of an open polyline), or the one reached after as many steps as points.
int32_t walk_past_coincident(const t_polygone_2d& p_poly, NeighbourIndex p_step, int32_t p_id,
                             bool p_sauteFin, bool p_polyFerme) {
    // Distances are taken from the starting point, not from the previous stop. A run of points
    // each very close to the next is therefore left once it has drifted far enough from the start.
    const t_vect2 R = p_poly.Items(p_id);
    const int32_t n = p_poly.GetCount();
    int32_t courant = p_id;
    // The count of steps ends the walk on a closed polygon whose points all coincide. The returned
    // point may then still coincide with the start, so a direction built from it can have zero
    // length.
    for (int32_t pas = 1;; ++pas) {
        const int32_t j = (p_poly.*p_step)(courant, p_sauteFin, p_polyFerme);
        if (vect2_distance_sq(p_poly.Items(j), R) >= kCoincidentDistanceSq || j == courant || pas >= n)
            return j;
        courant = j;
    }
}

} // namespace

int32_t t_polygone_2d::IndicePointSuivantNonConfondu(int32_t p_id, bool p_sauteFin, bool p_polyFerme) const {
    return walk_past_coincident(*this, &t_polygone_2d::IndiceSuivant, p_id, p_sauteFin, p_polyFerme);
}

int32_t t_polygone_2d::IndicePointPrecedentNonConfondu(int32_t p_id, bool p_sauteFin,
                                                       bool p_polyFerme) const {
    return walk_past_coincident(*this, &t_polygone_2d::IndicePrecedent, p_id, p_sauteFin, p_polyFerme);
}

// On an open polyline this gives the point itself when p_id is already the end, so callers there
// must expect a null difference.
t_vect2 t_polygone_2d::PointSuivantNonConfondu(int32_t p_id, bool p_sauteFin, bool p_polyFerme) const {
    return Items(IndicePointSuivantNonConfondu(p_id, p_sauteFin, p_polyFerme));
}

t_vect2 t_polygone_2d::PointPrecedentNonConfondu(int32_t p_id, bool p_sauteFin, bool p_polyFerme) const {
    return Items(IndicePointPrecedentNonConfondu(p_id, p_sauteFin, p_polyFerme));
}

// ---------------------------------------------------------------------------------------------
// Walking and counting on closed polygons
// ---------------------------------------------------------------------------------------------

int32_t t_polygone_2d::NbPointsEntreIndices(int32_t p_ind1, int32_t p_ind2, bool p_compteDernierPoint) const {
    const int32_t n = GetCount();
    if (p_ind2 >= p_ind1)
        return p_ind2 - p_ind1 - 1;
    if (p_compteDernierPoint)
        return p_ind2 + n - p_ind1 - 1;
    return p_ind2 + n - 1 - p_ind1 - 1;
}

bool t_polygone_2d::SensParcoursIsIndicesCroissant(int32_t p_indDeb, int32_t p_indMid,
                                                   int32_t p_indFin) const {
    // A middle index distinct from both ends settles the direction: it is increasing if the upward
    // walk from start to end meets it.
    if (p_indMid != p_indDeb && p_indMid != p_indFin) {
        if (p_indDeb == p_indFin)
            return true;
        if (p_indDeb < p_indFin)
            return p_indDeb < p_indMid && p_indMid < p_indFin;
        // The upward walk wraps past the last index, so the middle lies either above the start or
        // below the end.
        return p_indMid > p_indDeb || p_indMid < p_indFin;
    }
    // The middle says nothing here, so the side with fewer points between wins, and a tie gives
    // false. With 5 points, from 0 to 2, there is one point on each side (1 and 3): false.
    return NbPointsEntreIndices(p_indDeb, p_indFin, false) < NbPointsEntreIndices(p_indFin, p_indDeb, false);
}

bool t_polygone_2d::SensParcoursPlusCourtIsIndicesCroissant(int32_t p_i1, int32_t p_i2) const {
    // Negative indices, such as the -1 of a failed search, are answered before CheckIndex sees
    // them.
    if (p_i1 < 0 || p_i2 < 0 || p_i1 == p_i2)
        return true;
    CheckIndex(p_i1);
    CheckIndex(p_i2);
    // Walks that skip the closing point never stop on it: it stands for the first point.
    const int32_t n = GetCount();
    const int32_t i1 = p_i1 == n - 1 ? 0 : p_i1;
    const int32_t i2 = p_i2 == n - 1 ? 0 : p_i2;
    if (i1 == i2)
        return true;
    float avant = 0.0f;
    // Both ends now lie among the stops of the skipping walk, which is what guarantees that this
    // loop and the next one reach i2.
    for (int32_t i = i1; i != i2;) {
        const int32_t j = IndiceSuivant(i, true, true);
        avant += vect2_distance(Items(i), Items(j));
        i = j;
    }
    float arriere = 0.0f;
    for (int32_t i = i1; i != i2;) {
        const int32_t j = IndicePrecedent(i, true, true);
        arriere += vect2_distance(Items(i), Items(j));
        i = j;
    }
    // Strict, so two ways of equal length give false.
    return arriere > avant;
}

// Both ends count as inside. With p_i1 equal to p_i2 the direction matters: increasing keeps only
// that index, decreasing accepts the whole ring.
bool t_polygone_2d::IsEntreIndice(int32_t p_indice, int32_t p_i1, int32_t p_i2, bool p_sensParcours) const {
    if (p_sensParcours) {
        if (p_i2 >= p_i1)
            return p_i1 <= p_indice && p_indice <= p_i2;
        return p_indice >= p_i1 || p_indice <= p_i2;
    }
    // Going down from p_i1 passes 0 and comes back from the top to p_i2. With p_i1 = 1 and p_i2 =
    // 4, indices 2 and 3 are outside.
    if (p_i2 >= p_i1)
        return p_indice <= p_i1 || p_indice >= p_i2;
    return p_i2 <= p_indice && p_indice <= p_i1;
}

std::unique_ptr<t_polygone_2d> t_polygone_2d::fragment(int32_t p_indiceDeb, int32_t p_indiceFin,
                                                       bool p_sauteFin, bool p_sensCroissant) const {
    CheckIndex(p_indiceDeb);
    CheckIndex(p_indiceFin);
    const int32_t n = GetCount();
    int32_t deb = p_indiceDeb;
    int32_t fin = p_indiceFin;
    // A walk that skips the closing point never lands on n - 1, so an end left there would keep
    // the loop below running forever. As a result, 0 to n - 1 with p_sauteFin yields a single
    // point, not a full lap.
    if (p_sauteFin) {
        if (deb == n - 1)
            deb = 0;
        if (fin == n - 1)
            fin = 0;
    }
    auto resultat = std::make_unique<t_polygone_2d>();
    int32_t i = deb;
    resultat->Ajouter(Items(i));
    // The end is tested before stepping, so both ends are copied once, and equal ends give one
    // point.
    while (i != fin) {
        const t_vect2 P = p_sensCroissant ? Point_suivant(i, p_sauteFin) : Point_precedent(i, p_sauteFin);
        resultat->Ajouter(P);
    }
    return resultat;
}

// Expects a polygon closed by repetition, since the last point is dropped as a duplicate. A B C D
// A started at 2 becomes C D A B C.
void t_polygone_2d::StartPolyFermeAtIndice(int32_t p_indice) {
    const int32_t n = GetCount();
    // Starting at the closing point is starting at point 0, so nothing changes; larger indices are
    // ignored as well.
    if (p_indice >= n - 1)
        return;
    CheckIndex(p_indice);
    supprimer_element(n - 1);
    {
        // The inner block ends the edit before fermer changes the points again.
        auto edit = Edit();
        std::rotate(edit->begin(), edit->begin() + p_indice, edit->end());
    }
    fermer();
}

// ---------------------------------------------------------------------------------------------
// Nearest and extreme elements
// ---------------------------------------------------------------------------------------------

int32_t t_polygone_2d::trouveIndicePointPlusProche(t_vect2 p_point) const {
    const auto& p = Elements();
    // Squared distances suffice for comparing. The strict test keeps the first of equally near
    // points, and an empty polygon leaves -1.
    float best = 1e20f;
    int32_t res = -1;
    for (size_t i = 0; i < p.size(); ++i) {
        const float d = vect2_distance_sq(p[i], p_point);
        if (d < best) {
            best = d;
            res = int32_t(i);
        }
    }
    return res;
}

int32_t t_polygone_2d::trouveIndicePointPlusLoin(t_vect2 p_point) const {
    const auto& p = Elements();
    // Starting from 0 with a strict test, a polygon whose points all lie exactly on p_point gives
    // -1, as an empty one does.
    float best = 0.0f;
    int32_t res = -1;
    for (size_t i = 0; i < p.size(); ++i) {
        const float d = vect2_distance_sq(p[i], p_point);
        if (d > best) {
            best = d;
            res = int32_t(i);
        }
    }
    return res;
}

// Compares the first coordinate only; among equal values the lowest index wins.
int32_t t_polygone_2d::trouveIndicePointPlusAGauche() const {
    const auto& p = Elements();
    float best = 1e20f;
    int32_t res = -1;
    for (size_t i = 0; i < p.size(); ++i) {
        if (p[i][0] < best) {
            best = p[i][0];
            res = int32_t(i);
        }
    }
    return res;
}

int32_t t_polygone_2d::trouveIndiceDepSegmentPlusLong() const {
    const auto& p = Elements();
    if (p.size() < 2)
        return -1;
    // Starting from the first segment rather than from 0 makes index 0 the answer even when all
    // segments have zero length. The loop does not join the last point to the first: a closed
    // polygon needs its repeated point for that side to count.
    float best = vect2_distance_sq(p[0], p[1]);
    int32_t res = 0;
    for (size_t i = 1; i + 1 < p.size(); ++i) {
        const float d = vect2_distance_sq(p[i], p[i + 1]);
        if (d > best) {
            best = d;
            res = int32_t(i);
        }
    }
    return res;
}

int32_t t_polygone_2d::trouveIndiceDepSegmentPlusProche(t_vect2 p_point, float& pv_distMin) const {
    const auto& p = Elements();
    float best = 1e20f;
    int32_t res = -1;
    // Candidates are squared distances. On a tie the earlier segment stays, so a point nearest to
    // a shared vertex is given to the segment ending there.
    const auto essayer = [&](float candidat, size_t i) {
        if (candidat < best) {
            best = candidat;
            res = int32_t(i);
        }
    };
    for (size_t i = 0; i + 1 < p.size(); ++i) {
        const t_vect2 A = p[i];
        const t_vect2 B = p[i + 1];
        const t_vect2 AB = vect2_sub(A, B);
        // A segment this short has no reliable direction to project on, so its start stands for
        // it.
        if (vect2_length_sq(AB) < kPointSegmentSq) {
            essayer(vect2_distance_sq(A, p_point), i);
            continue;
        }
        const t_vect2 F = vect2_project_on_line(p_point, A, AB);
        // The foot F lies between A and B when the vectors to it from both ends oppose each other.
        // For A (0,0), B (4,0) and the point (1,3), F is (1,0), the product is 1 * -3 = -3, and
        // the candidate is 9.
        if (vect2_dot(vect2_sub(A, F), vect2_sub(B, F)) <= 0.0f) {
            essayer(vect2_distance_sq(F, p_point), i);
        } else {
            // Beyond the ends: only the end point, as the start was the end of the segment
            // before, except for the very first segment.
            if (i == 0)
                essayer(vect2_distance_sq(A, p_point), i);
            essayer(vect2_distance_sq(B, p_point), i);
        }
    }
    // With fewer than two points no candidate was tried: the index is -1 and the distance 1e10,
    // the root of the starting value. Check the index before using the distance.
    pv_distMin = float(std::sqrt(double(best)));
    return res;
}

int32_t t_polygone_2d::trouveIndiceDepSegmentPlusProche(t_vect2 p_point) const {
    float dist = 0.0f;
    return trouveIndiceDepSegmentPlusProche(p_point, dist);
}

int32_t t_polygone_2d::trouveIndicePtDistantPt(int32_t p_indiceStart, t_vect2 p_pointRef, float p_distMin,
                                               bool p_sens) const {
    CheckIndex(p_indiceStart);
    // The walk includes the closing point and comes back to p_indiceStart at the latest, so the
    // start itself is tested last. The final test tells a point found from a full lap without one,
    // which gives -1.
    const float seuil2 = p_distMin * p_distMin;
    const auto pas = [&](int32_t i) {
        return p_sens ? IndiceSuivant(i, false, true) : IndicePrecedent(i, false, true);
    };
    int32_t j = pas(p_indiceStart);
    while (vect2_distance_sq(Items(j), p_pointRef) < seuil2 && j != p_indiceStart)
        j = pas(j);
    return vect2_distance_sq(Items(j), p_pointRef) < seuil2 ? -1 : j;
}

float t_polygone_2d::longueurMinSegmentsAdjacentsNonNuls(int32_t p_indicePoint) const {
    // Coincident neighbours are skipped so that a doubled point does not bring the minimum down to
    // zero.
    const t_vect2 B = Items(p_indicePoint);
    const float avant = vect2_distance(B, PointPrecedentNonConfondu(p_indicePoint, true, true));
    const float apres = vect2_distance(B, PointSuivantNonConfondu(p_indicePoint, true, true));
    return std::min(avant, apres);
}

float t_polygone_2d::PositionLongueurDevPoint(t_vect2 p_point) const {
    const int32_t k = trouveIndiceDepSegmentPlusProche(p_point);
    if (k < 0)
        return 0.0f;
    float L = 0.0f;
    // The stored list must hold at index k the same cumulated length that the loop below adds up
    // from point 0, otherwise the two branches disagree.
    const t_liste_reels* stockees = GetLongueursDevAuxPoints();
    if (stockees != nullptr && GetCount() > 0) {
        L = stockees->GET_valeur(k);
    } else {
        const auto& p = Elements();
        for (int32_t i = 0; i < k; ++i)
            L += vect2_distance(p[size_t(i)], p[size_t(i + 1)]);
    }
    // The last part runs straight from the segment's start to p_point, not to its projection. On
    // (0,0), (10,0), (20,0), the point (13,4) gives 10 + 5 = 15.
    return L + vect2_distance(Items(k), p_point);
}

// ---------------------------------------------------------------------------------------------
// Local directions and turning angle
// ---------------------------------------------------------------------------------------------

float t_polygone_2d::AngleAuPoint(int32_t p_idPoint, bool p_sauteFin, bool p_polyFerme) const {
    const t_vect2 B = Items(p_idPoint);
    const t_vect2 A = PointPrecedentNonConfondu(p_idPoint, p_sauteFin, p_polyFerme);
    const t_vect2 C = PointSuivantNonConfondu(p_idPoint, p_sauteFin, p_polyFerme);
    // vect2_sub(A, B) is the vector from A to B, so this is the turn from the incoming to the
    // outgoing direction: 0 straight on, positive to the left. (0,0), (1,0), (1,1) gives +pi/2 at
    // the middle.
    return vect2_angle(vect2_sub(A, B), vect2_sub(B, C));
}

t_vect2 t_polygone_2d::GetTangenteLocale(int32_t p_idPoint, bool p_sauteFin, bool p_polyFerme) const {
    const t_vect2 B = Items(p_idPoint);
    const t_vect2 A = PointPrecedentNonConfondu(p_idPoint, p_sauteFin, p_polyFerme);
    const t_vect2 C = PointSuivantNonConfondu(p_idPoint, p_sauteFin, p_polyFerme);
    t_vect2 u1 = vect2_sub(A, B);
    t_vect2 u2 = vect2_sub(B, C);
    // Both directions are made unit length so that a long segment does not outweigh a short one:
    // segments of 10 along x and 1 along y still give the 45 degree direction.
    vect2_normalize(u1);
    vect2_normalize(u2);
    t_vect2 t = vect2_add(u1, u2);
    // The path turns straight back: the mean direction vanishes, take the side instead.
    if (vect2_length_sq(t) < kOppositeDirectionsSq)
        return vect2_perpendicular(u1, true);
    vect2_normalize(t);
    return t;
}

// From the closing point the first step lands on point 0, which coincides with it, and the search
// goes on to the next distinct point; the result there is the tangent leaving the start.
t_vect2 t_polygone_2d::GetTangenteAp(int32_t p_idPoint) const {
    t_vect2 t = vect2_sub(Items(p_idPoint), PointSuivantNonConfondu(p_idPoint, true, true));
    vect2_normalize(t);
    return t;
}

t_vect2 t_polygone_2d::GetTangenteExtremite(bool p_debut) const {
    const int32_t n = GetCount();
    if (n < 2)
        return {0.0f, 0.0f};
    // Both results point from the end into the polyline, so the one for the last point runs
    // against the walking direction. They keep the length of the segment; callers needing a unit
    // vector must normalise.
    if (p_debut)
        return vect2_sub(Items(0), PointSuivantNonConfondu(0, false, false));
    return vect2_sub(Items(n - 1), PointPrecedentNonConfondu(n - 1, false, false));
}

t_vect2 t_polygone_2d::GetPerpLocale(int32_t p_idPoint, bool p_polyFerme, bool p_CalcPerpUsingAftPt) const {
    const int32_t n = GetCount();
    if (n == 0)
        return {0.0f, 0.0f};
    const t_vect2 B = Items(p_idPoint);
    // Across the seam the neighbours are n - 2 and 1, because n - 1 and 0 are the same place.
    // These are immediate neighbours: unlike in GetPerpLocalePolyFerme, coincident points are not
    // skipped.
    int32_t iA = p_idPoint > 0 ? p_idPoint - 1 : (p_polyFerme ? n - 2 : -1);
    int32_t iC = p_idPoint < n - 1 ? p_idPoint + 1 : (p_polyFerme ? 1 : -1);
    // The neighbours across the closing point may not exist on a polygon of one point.
    if (iA >= n)
        iA = -1;
    if (iC >= n)
        iC = -1;
    if (iA < 0 && iC < 0)
        return {0.0f, 0.0f};
    if (iC < 0)
        return vect2_perpendicular(vect2_sub(Items(iA), B), true);
    const t_vect2 BC = vect2_sub(B, Items(iC));
    if (iA < 0 || p_CalcPerpUsingAftPt)
        return vect2_perpendicular(BC, true);
    const t_vect2 AB = vect2_sub(Items(iA), B);
    // Turning the incoming segment's normal by half the turn puts it midway between the two
    // normals. For a left quarter turn from (1,0), the normal (0,1) is rotated by 45 degrees. The
    // length remains that of AB.
    return vect2_rotate(vect2_perpendicular(AB, true), vect2_angle(AB, BC) / 2.0f);
}

t_vect2 t_polygone_2d::GetPerpLocalePolyFerme(int32_t p_idPoint, bool p_perpAv) const {
    if (GetCount() == 0)
        return {0.0f, 0.0f};
    const t_vect2 B = Items(p_idPoint);
    // p_perpAv takes the normal of the segment arriving at the point, otherwise that of the one
    // leaving it. The normal keeps the length of its segment.
    if (p_perpAv)
        return vect2_perpendicular(vect2_sub(PointPrecedentNonConfondu(p_idPoint, true, true), B), true);
    return vect2_perpendicular(vect2_sub(B, PointSuivantNonConfondu(p_idPoint, true, true)), true);
}

t_vect2 t_polygone_2d::TrouveTgteAtIndice(int32_t p_indice, float p_seuil) const {
    const t_vect2 P = Items(p_indice);
    const int32_t n = GetCount();
    const float seuil2 = p_seuil * p_seuil;
    // Both searches move outwards until they are p_seuil away from P, or stop at the ends without
    // wrapping. With points 1 apart on a line and a threshold of 2.5, index 5 gives the chord from
    // 2 to 8, which smooths out small local bends.
    int32_t j = p_indice;
    while (vect2_distance_sq(Items(j), P) < seuil2 && j < n - 1)
        ++j;
    int32_t k = p_indice;
    while (vect2_distance_sq(Items(k), P) < seuil2 && k > 0)
        --k;
    // Neither search moved, as with a zero threshold or a single point; a fixed direction replaces
    // the null chord.
    if (j == k)
        return {1.0f, 0.0f};
    return vect2_sub(Items(k), Items(j));
}

t_vect2 t_polygone_2d::GetVecteurBissectricePolyOuvert(int32_t p_idPoint) const {
    const int32_t n = GetCount();
    const t_vect2 B = Items(p_idPoint);
    const t_vect2 A = PointPrecedentNonConfondu(p_idPoint, false, false);
    const t_vect2 C = PointSuivantNonConfondu(p_idPoint, false, false);
    t_vect2 u = vect2_sub(A, B);
    t_vect2 v = vect2_sub(B, C);
    // An end has only one segment, so its direction serves for both sides; the turn is then zero
    // and the result is the plain normal.
    if (p_idPoint == 0)
        u = v;
    if (p_idPoint == n - 1)
        v = u;
    vect2_normalize(u);
    vect2_normalize(v);
    const float a = std::fabs(vect2_angle(u, v));
    const float pi = std::numbers::pi_v<float>;
    // Nearly straight on, u - v is close to null and its direction would be noise, so the
    // right-hand normal is returned.
    if (a < kBisectorTurn)
        return vect2_perpendicular(u, false);
    // Nearly straight back, the bisector runs along u, and the side test below would hang on the
    // sign of a value near zero.
    if (std::fabs(a - pi) < kBisectorTurn)
        return u;
    t_vect2 w = vect2_sub(v, u); // u - v
    vect2_normalize(w);
    // Keeps the bisector on the right of the path whichever way it turns. From u (1,0), a left
    // turn to (0,1) gives (1,-1), kept; a right turn to (0,-1) gives (1,1), flipped to (-1,-1),
    // before scaling to unit length.
    if (vect2_dot(w, vect2_perpendicular(u, false)) < 0.0f)
        w = vect2_scale(w, -1.0f);
    return w;
}

} // namespace tv
