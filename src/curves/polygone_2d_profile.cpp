// Sail-section profile values, single-valuedness against the chord, shape measures, the convex
// hull and the end tangents of a polyline.
#include "curves/polygone_2d.h"

#include "foundation/circles.h"
#include "foundation/numeric.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace tv {

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kHalfPi = kPi / 2.0f;

// The depth of a point relative to the chord and its position along it, both in chord lengths.
struct Corde {
    t_vect2 A;
    t_vect2 u;
    float L;
    // vect2_sub(A, Q) is the vector from A to Q. As u has unit length, its cross product with AQ
    // is the signed distance to the chord line, and the sign tells the side. With A = (0, 0), a
    // chord of length 2 along x and Q = (1, 0.5), the depth has size 0.25 and the position is 0.5.
    float profondeur(t_vect2 Q) const { return vect2_cross(u, vect2_sub(A, Q)) / L; }
    float position(t_vect2 Q) const { return vect2_dot(u, vect2_sub(A, Q)) / L; }
};

// Values smaller than kNoSign count as positive, so the result can be used as a divisor without a
// zero case.
float signe(float v) {
    return std::fabs(v) < kNoSign ? 1.0f : v / std::fabs(v);
}

// The inner point P projects onto the segment [A, B].
bool se_projette_sur_corde(t_vect2 P, t_vect2 A, t_vect2 B) {
    // P passes when the angles at A and at B are both at most 90 degrees, so a point exactly level
    // with an end still counts. With A = (0, 0), B = (4, 0) and P = (5, 1), the product at B is -4
    // and P is refused. If A and B coincide, both products are 0 and P passes.
    return !(vect2_dot(vect2_sub(A, P), vect2_sub(A, B)) < 0.0f ||
             vect2_dot(vect2_sub(B, P), vect2_sub(B, A)) < 0.0f);
}

} // namespace

// With p_FixedDraft, pv_Draft is read as the position at which to measure the camber; otherwise it
// is only written. The method returns true on both of its paths, so a caller recognises a missing
// chord by the zeros, which also replace a draft passed in.
bool t_polygone_2d::SortirValeurPreciseComplet(float& pv_Front, float& pv_Draft, float& pv_Camber,
                                               float& pv_Back, float& pv_EntryDeg, float& pv_ExitDeg,
                                               float& pv_camber50, float& pv_Front2, float& pv_Back2,
                                               bool p_FixedDraft, int32_t p_methode) const {
    const int32_t n = GetCount();
    const t_vect2 A = n > 0 ? Items(0) : t_vect2{0.0f, 0.0f};
    const t_vect2 B = n > 0 ? dernier() : t_vect2{0.0f, 0.0f};
    t_vect2 u = vect2_sub(A, B);
    // vect2_normalize turns u into a unit vector and hands back its former length. Fewer than two
    // points give L = 0 and leave through the test below, so the later Items(1) and Items(n - 2)
    // exist. An outline whose ends coincide leaves the same way.
    const float L = n >= 2 ? vect2_normalize(u) : 0.0f;
    if (L <= kNoChord) {
        pv_Front = pv_Draft = pv_Camber = pv_Back = 0.0f;
        pv_EntryDeg = pv_ExitDeg = pv_camber50 = pv_Front2 = pv_Back2 = 0.0f;
        return true;
    }
    const Corde corde{A, u, L};
    const auto profondeurA = [&](float x) { return corde.profondeur(PointaPos(x, true)); };

    float C = 0.0f;
    float D = 0.0f;
    if (p_FixedDraft) {
        D = pv_Draft;
        C = profondeurA(D);
    } else if (p_methode == 1 && n > 2) {
        // Outwards from mid-chord, along the vertices on the same side of the chord.
        int32_t k = trouveIndicePointPlusProche(PointaPos(0.5f, true));
        const int32_t k0 = k;
        // The sign of this depth fixes the side to follow. With inner depths 0.05, 0.10, 0.08 and
        // -0.12 and a start at 0.08, the walk back picks 0.10 and the walk forward stops at -0.12,
        // which the search over the whole section would have chosen. A start exactly on the chord
        // stops both walks at once.
        const float reference = corde.profondeur(Items(k));
        C = reference;
        for (int32_t j = k0 - 1; j >= 1; --j) {
            const float dj = corde.profondeur(Items(j));
            if (dj * reference <= 0.0f)
                break;
            if (std::fabs(dj) > std::fabs(C)) {
                C = dj;
                k = j;
            }
        }
        for (int32_t j = k0 + 1; j <= n - 2; ++j) {
            const float dj = corde.profondeur(Items(j));
            if (dj * reference <= 0.0f)
                break;
            if (std::fabs(dj) > std::fabs(C)) {
                C = dj;
                k = j;
            }
        }
        D = corde.position(Items(k));
    } else {
        int32_t k = 0;
        // Sizes are compared so that either side of the chord can win, and the signed depth is
        // read again afterwards. On equal depths the first vertex is kept.
        float best = std::fabs(corde.profondeur(Items(0)));
        for (int32_t i = 1; i < n; ++i) {
            const float d = std::fabs(corde.profondeur(Items(i)));
            if (d > best) {
                best = d;
                k = i;
            }
        }
        C = corde.profondeur(Items(k));
        D = corde.position(Items(k));
    }
    pv_Camber = C;
    pv_Draft = D;

    // Front and back are ratios to the camber, so a nearly flat section gets 0 instead of a
    // division by almost nothing.
    if (std::fabs(C) < kFlatDepth) {
        pv_Front = 0.0f;
        pv_Back = 0.0f;
    } else {
        // The samples lie halfway from the start to the draft and halfway from the draft to the
        // end: a draft of 0.4 is sampled at 0.2 and 0.7. Dividing by the signed C makes a ratio
        // positive when its sample is on the camber side.
        pv_Front = profondeurA(D / 2.0f) / C;
        pv_Back = profondeurA(D + (1.0f - D) / 2.0f) / C;
    }

    // The angles are signed, so dividing by the sign of the camber gives a section and its mirror
    // image the same entry and exit angles.
    const float s = signe(C);
    pv_EntryDeg = float(double(vect2_angle(vect2_sub(A, B), vect2_sub(A, Items(1)))) * kDegreesPerRadian / s);
    pv_ExitDeg =
        float(double(vect2_angle(vect2_sub(B, Items(n - 2)), vect2_sub(B, A))) * kDegreesPerRadian / s);

    // Unlike pv_Front and pv_Back, these three are plain depths in chord lengths, not divided by
    // the camber. The outer two lie a sixth of the way in from each end towards the draft: for a
    // draft of 0.4, at about 0.067 and at 0.9.
    pv_camber50 = profondeurA(0.5f);
    pv_Front2 = profondeurA(D / 6.0f);
    pv_Back2 = profondeurA(1.0f - (1.0f - D) / 6.0f);
    return true;
}

// The draft is searched for here, so the incoming pv_Draft has no effect; the two outer depths are
// computed and dropped.
bool t_polygone_2d::SortirValeurPrecise(float& pv_Front, float& pv_Draft, float& pv_Camber, float& pv_Back,
                                        float& pv_EntryDeg, float& pv_ExitDeg, float& pv_camber50,
                                        int32_t p_methode) const {
    float front2 = 0.0f;
    float back2 = 0.0f;
    return SortirValeurPreciseComplet(pv_Front, pv_Draft, pv_Camber, pv_Back, pv_EntryDeg, pv_ExitDeg,
                                      pv_camber50, front2, back2, false, p_methode);
}

// Returns the index of the inner vertex farthest from the chord, or 0 when there is no inner
// vertex or none leaves the chord. Index 0 is never a real hit, as the search starts at 1.
int32_t t_polygone_2d::iPointCreuxMax() const {
    const int32_t n = GetCount();
    if (n <= 2)
        return 0;
    const t_vect2 c = VectCorde();
    const t_vect2 P0 = Items(0);
    int32_t res = 0;
    float best = 0.0f;
    for (int32_t i = 1; i <= n - 2; ++i) {
        // The cross product is the distance times the chord length. That factor is the same for
        // each vertex, so it can stay in when only the index is wanted.
        const float d = std::fabs(vect2_cross(c, vect2_sub(P0, Items(i))));
        if (d > best) {
            best = d;
            res = i;
        }
    }
    return res;
}

// Each inner vertex has to project between the two ends; one that overhangs either end makes the
// result false. Fewer than three points have nothing to overhang.
bool t_polygone_2d::estBijectif() const {
    const int32_t n = GetCount();
    if (n < 3)
        return true;
    const t_vect2 A = Items(0);
    const t_vect2 B = Items(n - 1);
    for (int32_t i = 1; i <= n - 2; ++i) {
        if (!se_projette_sur_corde(Items(i), A, B))
            return false;
    }
    return true;
}

// Tests at most three inner vertices, the middle one first, in place of the full scan in
// estBijectif. A false here means estBijectif is false too, while a true only speaks for the
// vertices tested.
bool t_polygone_2d::QuickTestPolyBijectif() const {
    const int32_t n = GetCount();
    if (n < 3)
        return true;
    const t_vect2 A = Items(0);
    const t_vect2 B = Items(n - 1);
    const int32_t milieu = int32_t(Round(double(n - 1) / 2.0));
    if (!se_projette_sur_corde(Items(milieu), A, B))
        return false;
    if (n > 3)
        return se_projette_sur_corde(Items(1), A, B) && se_projette_sur_corde(Items(n - 2), A, B);
    return true;
}

// Returns a unit vector for the axis seen from p_PtRef. One or two points use the direction to the
// first point, three use the first segment, and more use an area-weighted mean over the triangles
// formed by p_PtRef and each segment. An empty polyline gives the x axis.
t_vect2 t_polygone_2d::DirectionPrincipale(t_vect2 p_PtRef) const {
    const int32_t n = GetCount();
    const t_vect2 axeX{1.0f, 0.0f};
    float b = 0.0f;
    if (n == 1 || n == 2) {
        b = vect2_angle(axeX, vect2_sub(p_PtRef, Items(0)));
    } else if (n == 3) {
        b = vect2_angle(axeX, vect2_sub(Items(0), Items(1)));
    } else if (n >= 4) {
        float W = 0.0f;
        for (int32_t i = 0; i + 1 < n; ++i) {
            const t_vect2 Pi = Items(i);
            const t_vect2 Pj = Items(i + 1);
            const float w =
                heron_area(vect2_distance(p_PtRef, Pi), vect2_distance(Pi, Pj), vect2_distance(Pj, p_PtRef));
            const t_vect2 G = vect2_triangle_centroid(p_PtRef, Pi, Pj);
            float h = vect2_angle(axeX, vect2_sub(p_PtRef, G));
            // A direction and its opposite are the same axis: bring h next to the running mean.
            while (h - b > kHalfPi)
                h -= kPi;
            while (h - b < -kHalfPi)
                h += kPi;
            // Slivers are left out, which also keeps W + w above zero in the division.
            if (w > kNoTriangleArea) {
                // Running weighted mean: b = 0.1 with W = 2, joined by h = 0.4 with w = 1, gives
                // 0.6 / 3 = 0.2. The next h is folded around this new b, so the order of the
                // segments matters.
                b = (b * W + h * w) / (W + w);
                W += w;
            }
        }
    }
    return {std::cos(b), std::sin(b)};
}

// Two linear searches replace a comparison of all pairs: the vertex farthest from the centre, then
// the vertex farthest from that one. Beyond three points the result is a distance between two real
// vertices, so it cannot exceed the true diagonal.
float t_polygone_2d::LongueurDiagonaleApprox() const {
    const int32_t n = GetCount();
    if (n < 2)
        return 0.0f;
    if (n <= 3)
        return DistPointsMax();
    const int32_t i = trouveIndicePointPlusLoin(GetBaryCentre());
    if (i < 0)
        return 0.0f;
    const int32_t j = trouveIndicePointPlusLoin(Items(i));
    if (j < 0)
        return 0.0f;
    return vect2_distance(Items(i), Items(j));
}

float t_polygone_2d::DistPointsMax() const {
    const int32_t n = GetCount();
    if (n < 2)
        return 0.0f;
    float best = 0.0f;
    for (int32_t i = 0; i + 1 < n; ++i)
        best = std::max(best, vect2_distance_sq(Items(i), Items(i + 1)));
    // Squared lengths were compared, so one square root is enough.
    return std::sqrt(best);
}

// pv_dim1 is the length of an approximate longest axis, found by the same double search as in
// LongueurDiagonaleApprox, and pv_dim2 is the extent at right angles to it. Both stay 0 for fewer
// than two points.
void t_polygone_2d::GetDimensionsMax(float& pv_dim1, float& pv_dim2) const {
    pv_dim1 = 0.0f;
    pv_dim2 = 0.0f;
    if (GetCount() <= 1)
        return;
    const int32_t i = trouveIndicePointPlusLoin(GetBaryPoints());
    if (i < 0)
        return;
    const t_vect2 Pi = Items(i);
    const int32_t j = trouveIndicePointPlusLoin(Pi);
    if (j < 0)
        return;
    t_vect2 axe = vect2_sub(Pi, Items(j));
    pv_dim1 = vect2_normalize(axe);
    const t_vect2 p = vect2_perpendicular(axe, true);
    // Starting from 0 is exact, because Pi is one of the points and has offset 0. Offsets from -1
    // to 3 give a width of 4.
    float mini = 0.0f;
    float maxi = 0.0f;
    for (const t_vect2& Pk : Elements()) {
        const float d = vect2_dot(p, vect2_sub(Pi, Pk));
        mini = std::min(mini, d);
        maxi = std::max(maxi, d);
    }
    pv_dim2 = maxi - mini;
}

// Adds the signed angles under which p_centre sees each segment. A square with its first corner
// repeated at the end gives a full turn, four times 90 degrees, around its centre and 0 around a
// point outside. No closing segment is added for an open polyline.
float t_polygone_2d::GetAngleRotationTotal(t_vect2 p_centre) const {
    const int32_t n = GetCount();
    float total = 0.0f;
    for (int32_t i = 0; i + 1 < n; ++i)
        total += vect2_angle(vect2_sub(p_centre, Items(i)), vect2_sub(p_centre, Items(i + 1)));
    return total;
}

// The sort works in place: with two or more points, this polyline is left in angular order with
// the pivot first, so a caller that needs the old order has to copy it beforehand. The caller owns
// the returned hull, which is empty for fewer than two points.
std::unique_ptr<t_polygone_2d> t_polygone_2d::enveloppeGraham() {
    auto enveloppe = std::make_unique<t_polygone_2d>();
    const int32_t n = GetCount();
    if (n < 2)
        return enveloppe;

    auto edit = Edit();
    auto& p = *edit;
    size_t iPivot = 0;
    for (size_t i = 1; i < p.size(); ++i) {
        // The pivot has the largest y and, among equals, the smallest x. The other points then lie
        // below it or level to its right, so their angles run from just above -pi up to 0 and the
        // sort meets no wrap-around.
        if (p[i][1] > p[iPivot][1] || (p[i][1] == p[iPivot][1] && p[i][0] < p[iPivot][0]))
            iPivot = i;
    }
    const t_vect2 pivot = p[iPivot];
    struct Tri {
        t_vect2 P;
        float angle;
        float dist2;
    };
    std::vector<Tri> autres;
    autres.reserve(p.size() - 1);
    for (size_t i = 0; i < p.size(); ++i) {
        if (i == iPivot)
            continue;
        const t_vect2 P = p[i];
        autres.push_back({P, std::atan2(P[1] - pivot[1], P[0] - pivot[0]), vect2_distance_sq(pivot, P)});
    }
    // Equal angles nearer first, so that the order does not depend on the sort.
    std::stable_sort(autres.begin(), autres.end(), [](const Tri& a, const Tri& b) {
        return a.angle < b.angle || (a.angle == b.angle && a.dist2 < b.dist2);
    });
    // autres holds copies, so overwriting p from the front loses no point.
    p[0] = pivot;
    for (size_t i = 0; i < autres.size(); ++i)
        p[i + 1] = autres[i].P;

    {
        // The inner block ends the edit handle before the hull is read and closed below.
        auto hull = enveloppe->Edit();
        auto& h = *hull;
        h.push_back(p[0]);
        h.push_back(p[1]);
        for (size_t i = 2; i < p.size(); ++i) {
            const t_vect2 T = p[i];
            while (h.size() >= 3) {
                const t_vect2 A = h[h.size() - 2];
                const t_vect2 B = h[h.size() - 1];
                // B stays only if going from A over B to T turns strictly left. For (1, 0), (2,
                // 0), (3, 0) the product is 0 and the middle point goes. The loop repeats because
                // removing B can expose another vertex that no longer turns left.
                if (vect2_cross(vect2_sub(A, B), vect2_sub(A, T)) > 0.0f)
                    break;
                h.pop_back();
            }
            h.push_back(T);
        }
    }
    // A copy of the pivot can still end the hull when no other point is level with it.
    if (enveloppe->premier() != enveloppe->dernier())
        enveloppe->fermer();
    return enveloppe;
}

// Both tangents have unit length and point into the polyline: the start one towards the second
// vertex, the end one back towards the last but one. Fewer than two points give fixed directions.
void t_polygone_2d::CalculateExtremityTangentsWithCurvatureContinuity(t_vect2& pv_TgteStart,
                                                                      t_vect2& pv_TgteEnd) const {
    const int32_t n = GetCount();
    if (n < 2) {
        pv_TgteStart = {1.0f, 0.0f};
        pv_TgteEnd = {0.0f, -1.0f};
        return;
    }
    if (n == 2) {
        pv_TgteStart = vect2_sub(Items(0), Items(1));
        pv_TgteEnd = vect2_sub(Items(1), Items(0));
        vect2_normalize(pv_TgteStart);
        vect2_normalize(pv_TgteEnd);
        return;
    }
    // The direction to the next point, turned halfway towards the tangent of the circle through
    // the end point and its two neighbours.
    const auto tangente = [&](int32_t iFin, int32_t iVoisin, int32_t iSuivant) {
        const t_vect2 P = Items(iFin);
        t_vect2 t = vect2_sub(P, Items(iVoisin));
        // Three nearly aligned points would put the circle's centre very far away, so the plain
        // direction is kept for them.
        if (std::fabs(AngleAuPoint(iVoisin, false, false)) > kNoTurnAngle) {
            t_vect2 O = P;
            float rayon = 0.0f;
            circle_through_three_points(P, Items(iVoisin), Items(iSuivant), O, rayon);
            // The tangent is perpendicular to the radius at P, which leaves two opposite senses;
            // the one facing the neighbour is taken. For points 60 degrees apart on a circle,
            // tangent and chord differ by 30 degrees and t turns by 15.
            t_vect2 tc = vect2_perpendicular(vect2_sub(O, P), true);
            if (vect2_dot(tc, t) < 0.0f)
                tc = vect2_scale(tc, -1.0f);
            // Points on one line but turning back have no circle: keep the plain direction.
            if (std::isfinite(tc[0]) && std::isfinite(tc[1]))
                t = vect2_rotate(t, vect2_angle(t, tc) / 2.0f);
        }
        vect2_normalize(t);
        return t;
    };
    pv_TgteStart = tangente(0, 1, 2);
    // The same steps with mirrored indices; n is at least 3 here, so n - 3 is valid.
    pv_TgteEnd = tangente(n - 1, n - 2, n - 3);
}

} // namespace tv
