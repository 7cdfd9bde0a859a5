// Offset outlines of a polyline: the band drawn with a thickness, the overlap strip of a seam and
// the margin with mitred corners.
#include "curves/crossings2d.h"
#include "curves/curve_helpers.h"
#include "curves/polygone_2d.h"
#include "foundation/circles.h"
#include "foundation/intersections.h"
#include "foundation/planar_mapping.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace tv {

using namespace curve_helpers;

namespace {

// How far ahead, in segments, the walk looks for a part of the polygon it would run into.
constexpr int32_t kCandidatesMax = 51;
// A distance: a later contact replaces the best one only when it comes earlier by more than this.
constexpr float kBetterContactGap = geom_tolerance;
// Not a distance, an angle in radians: spikes sharper than one degree are dropped from the margin.
constexpr float kSpikeAngle = 0.017453292f;
// A distance: a disk counts as touching a segment only when the segment's line comes this much
// inside it.
constexpr float kContactDepth = 0.001f;

t_vect2 Oppose(t_vect2 v) {
    return {-v[0], -v[1]};
}

// What the moving disk touches first on another segment.
enum class Contact { ligne, debut, fin };

// The walk of the mitred margin over the ring of points (the source with the start midpoint
// inserted). After the last index comes 0: a polygon closed by repetition then shows a
// degenerate closing segment, which every step skips.
class MarginWalk {
public:
    MarginWalk(std::vector<t_vect2> p_points, float p_marge, bool p_sensTrigo)
        : f_pts(std::move(p_points)), f_n(int32_t(f_pts.size())), f_m(p_marge), f_d(std::fabs(p_marge)),
          f_q(p_sensTrigo) {}

    // The closed outline, first point repeated, before spike removal; empty when the walk adds
    // nothing.
    std::vector<t_vect2> Parcourir(int32_t p_depart) const;

private:
    std::vector<t_vect2> f_pts;
    int32_t f_n;
    float f_m; // signed: positive to the right of a counter-clockwise ring (outside)
    float f_d; // |f_m|
    bool f_q;  // the ring runs counter-clockwise

    t_vect2 P(int32_t i) const { return f_pts[size_t(i)]; }
    int32_t Suiv(int32_t i) const { return i + 1 < f_n ? i + 1 : 0; }
    int32_t Prec(int32_t i) const { return i > 0 ? i - 1 : f_n - 1; }
    bool Degenere(int32_t j) const { return near_equal(P(j), P(Suiv(j))); }

    // Offset of a segment with unit direction u: length f_d, on the margin's side.
    t_vect2 Decalage(t_vect2 u) const { return vect2_scale(vect2_perpendicular(u, !f_q), f_m); }
    // Unit normal of a direction on the margin's side.
    t_vect2 Cote(t_vect2 u) const {
        return vect2_scale(vect2_perpendicular(u, !f_q), f_m < 0.0f ? -1.0f : 1.0f);
    }

    // The segment that ends at point c, looking past degenerate segments.
    int32_t SegmentArrivant(int32_t c) const {
        int32_t j = Prec(c);
        for (int32_t k = 0; k < f_n && Degenere(j); ++k)
            j = Prec(j);
        return j;
    }

    // The first non-degenerate segment from j on.
    int32_t SegmentPartant(int32_t j) const {
        for (int32_t k = 0; k < f_n && Degenere(j); ++k)
            j = Suiv(j);
        return j;
    }

    bool ContactExtremite(t_vect2 p_O0, t_vect2 p_u, t_vect2 p_point, float& pv_t) const;
    bool Balayage(t_vect2 p_A, t_vect2 p_B, float p_s, t_vect2 p_C, t_vect2 p_D, float& pv_t, float& pv_b,
                  Contact& pv_contact) const;
    bool Coin(t_vect2 p_A, t_vect2 p_V, t_vect2 p_W, t_vect2 p_G, t_vect2 p_H, float& pv_r,
              float& pv_b) const;
    t_vect2 Onglet(int32_t p_iV) const;
};

// Travel along the offset line (from p_O0, unit direction p_u) at which the disk of radius f_d
// around the moving point first reaches p_point. False when the disk only grazes the point (it
// lies a margin away from the line, within geom_tolerance): that is no contact. Taken as one, a slot
// exactly twice the margin wide sent the walk back to where it had been and lost the rest of
// the outline.
bool MarginWalk::ContactExtremite(t_vect2 p_O0, t_vect2 p_u, t_vect2 p_point, float& pv_t) const {
    const t_vect2 w = vect2_sub(p_O0, p_point);
    const float le_long = vect2_dot(w, p_u);
    const float ecart = std::fabs(vect2_cross(p_u, w));
    if (ecart >= f_d - geom_tolerance)
        return false;
    pv_t = le_long - std::sqrt(f_d * f_d - ecart * ecart);
    return true;
}

// The disk of radius f_d around the offset point, moving from abscissa p_s to the end of the
// segment AB, against the segment CD: the travel pv_t (from A) of the first contact, the abscissa
// pv_b, along CD from C, of the foot of the disk centre there, and what of CD it touches.
bool MarginWalk::Balayage(t_vect2 p_A, t_vect2 p_B, float p_s, t_vect2 p_C, t_vect2 p_D, float& pv_t,
                          float& pv_b, Contact& pv_contact) const {
    if (near_equal(p_C, p_D))
        return false;
    t_vect2 u = vect2_sub(p_A, p_B);
    const float L = vect2_normalize(u);
    const t_vect2 nv = Decalage(u);
    t_vect2 e = vect2_sub(p_C, p_D);
    const float Lcd = vect2_normalize(e);

    // The band the disk sweeps: from the start abscissa to one margin past B, between the
    // segment and twice the margin on the offset side.
    t_liste_vect2 bande;
    const t_vect2 R0 = vect2_add_scaled(p_A, u, p_s);
    const t_vect2 R1 = vect2_add_scaled(p_A, u, L + f_d);
    bande.Ajouter(R0);
    bande.Ajouter(R1);
    bande.Ajouter(vect2_add_scaled(R1, nv, 2.0f));
    bande.Ajouter(vect2_add_scaled(R0, nv, 2.0f));
    bande.Ajouter(R0);
    t_res_idpoly res;
    IntersectLineWithPolyline(bande, p_C, e, res);
    if (!res.inter_Ok)
        return false;
    const float p0 = vect2_dot(vect2_sub(p_C, res.point[0]), e);
    const float p1 = vect2_dot(vect2_sub(p_C, res.point[1]), e);
    if ((p0 < 0.0f && p1 < 0.0f) || (p0 > Lcd && p1 > Lcd))
        return false;

    // A segment leaving or reaching B lies in the way only when it turns towards the margin.
    const bool departB = near_equal(p_C, p_B);
    if (departB || near_equal(p_D, p_B)) {
        const t_vect2 loin = departB ? p_D : p_C;
        if (!(vect2_dot(vect2_sub(p_A, loin), nv) > 0.0f))
            return false;
    }

    const t_vect2 O0 = vect2_add(p_A, nv);
    float t = 0.0f;
    Contact contact = Contact::ligne;
    if (vect2_equal_tol(u, e, geom_tolerance) || vect2_equal_tol(u, Oppose(e), geom_tolerance)) {
        // Alongside: the disk meets the end of CD that comes first.
        const bool cAvant = vect2_dot(vect2_sub(p_A, p_C), u) <= vect2_dot(vect2_sub(p_A, p_D), u);
        if (!ContactExtremite(O0, u, cAvant ? p_C : p_D, t))
            return false;
        contact = cAvant ? Contact::debut : Contact::fin;
    } else {
        t_vect2 X{};
        float sl = 0.0f;
        float tl = 0.0f;
        if (vect2_line_segment_intersection(O0, p_C, p_D, u, X, sl, tl) == kLineSegParallel)
            return false;
        const float theta = std::fabs(vect2_angle(u, e));
        // The disk touches the line CD a distance d / sin(theta) before the crossing X.
        t = sl - f_d / std::sin(theta);
        const t_vect2 pied = vect2_add_scaled(X, e, -f_d / std::tan(theta));
        const float pPied = vect2_dot(vect2_sub(p_C, pied), e);
        // Touching the line outside the segment: the disk reaches the nearer end point first.
        if (pPied < 0.0f) {
            if (!ContactExtremite(O0, u, p_C, t))
                return false;
            contact = Contact::debut;
        } else if (pPied > Lcd) {
            if (!ContactExtremite(O0, u, p_D, t))
                return false;
            contact = Contact::fin;
        }
    }
    if (t < 0.0f || t > L || t < p_s)
        return false;
    const t_vect2 centre = vect2_add_scaled(O0, u, t);
    pv_t = t;
    pv_b = vect2_dot(vect2_sub(p_C, centre), e);
    pv_contact = contact;
    return true;
}

// The offset point rolling about the vertex V (from the offset of AV to the offset of VW) on
// the circle of radius f_d, against the segment GH: pv_r, the rotation before the disk around it
// first touches GH, and pv_b, where along GH (from G) that happens.
bool MarginWalk::Coin(t_vect2 p_A, t_vect2 p_V, t_vect2 p_W, t_vect2 p_G, t_vect2 p_H, float& pv_r,
                      float& pv_b) const {
    if (!vect2_circle_touches_segment(p_V, p_G, p_H, 2.0f * f_d, kContactDepth))
        return false;
    const t_vect2 uEntree = vect2_unit(vect2_sub(p_A, p_V));
    const t_vect2 nuEntree = Cote(uEntree);
    // Already in contact before the roll: the walk along AV dealt with it.
    if (vect2_circle_touches_segment(vect2_add_scaled(p_V, nuEntree, f_d), p_G, p_H, f_d, kContactDepth))
        return false;
    const float tour = vect2_angle(vect2_sub(p_A, p_V), vect2_sub(p_V, p_W));

    // The rotation is measured in the direction of the roll, so the smallest one is the first
    // contact whichever way the corner turns.
    bool trouve = false;
    const auto compter = [&](t_vect2 p_O, float p_b) {
        const float roulis = vect2_angle(nuEntree, vect2_unit(vect2_sub(p_V, p_O)));
        const bool dedans =
            tour > 0.0f ? (roulis >= 0.0f && roulis < tour) : (roulis <= 0.0f && roulis > tour);
        if (!dedans || (trouve && std::fabs(roulis) >= pv_r))
            return;
        trouve = true;
        pv_r = std::fabs(roulis);
        pv_b = p_b;
    };

    // Centres on the roll circle whose disk is tangent to the line GH.
    const t_vect2 gh = vect2_sub(p_G, p_H);
    std::array<t_vect2, 2> centres{};
    if (roll_centres_tangent_to_line(p_V, p_G, gh, f_d, centres)) {
        for (const t_vect2& O : centres) {
            const t_vect2 FO = vect2_project_on_line(O, p_G, gh);
            if (vect2_dot(vect2_sub(FO, p_G), vect2_sub(FO, p_H)) < 0.0f)
                compter(O, vect2_distance(p_G, FO));
        }
    }
    const float dVG = vect2_distance(p_V, p_G);
    if (dVG <= 2.0f * f_d && dVG > 0.0f) {
        // The centre whose disk passes through G, on the margin's side of V -> G.
        const t_vect2 w = vect2_unit(vect2_sub(p_V, p_G));
        const float h = std::sqrt(std::max(0.0f, f_d * f_d - 0.25f * dVG * dVG));
        compter(vect2_add_scaled(vect2_add_scaled(p_V, w, 0.5f * dVG), Cote(w), h), 0.0f);
    }
    return trouve;
}

// The mitre point at the vertex p_iV: where the offset lines of the segments before and after it
// meet. At a straight continuation the tangent of the half angle is huge and the point falls on
// the common offset line; at a full reversal it is the vertex offset across the returning
// segment.
t_vect2 MarginWalk::Onglet(int32_t p_iV) const {
    const t_vect2 V = P(p_iV);
    int32_t ip = p_iV;
    int32_t in = p_iV;
    for (int32_t k = 0; k < f_n; ++k) {
        ip = Prec(ip);
        if (!near_equal(P(ip), V))
            break;
    }
    for (int32_t k = 0; k < f_n; ++k) {
        in = Suiv(in);
        if (!near_equal(P(in), V))
            break;
    }
    const t_vect2 Pp = P(ip);
    const t_vect2 Pn = P(in);
    const t_vect2 a = vect2_unit(vect2_sub(V, Pp));
    const t_vect2 b = vect2_unit(vect2_sub(V, Pn));
    const float theta =
        angle_from_cos_sin({std::clamp(vect2_dot(a, b), -1.0f, 1.0f), std::fabs(vect2_cross(a, b))});
    if (std::tan(theta) != 0.0f) {
        const bool g = vect2_right_of_line(Pp, Pn, V);
        const t_vect2 nu = vect2_perpendicular(a, !g);
        t_vect2 X = vect2_add_scaled(vect2_add_scaled(V, a, f_m / std::tan(0.5f * theta)), nu, f_m);
        if (g == f_q)
            X = {2.0f * V[0] - X[0], 2.0f * V[1] - X[1]};
        return X;
    }
    return vect2_add_scaled(V, vect2_perpendicular(a, !f_q), f_m);
}

std::vector<t_vect2> MarginWalk::Parcourir(int32_t p_depart) const {
    std::vector<t_vect2> out;
    std::vector<bool> vu(size_t(f_n), false);
    int32_t c = p_depart;
    float s = 0.0f;
    const auto fini = [&]() { return c == p_depart || vu[size_t(c)]; };
    for (;;) {
        vu[size_t(c)] = true;
        const int32_t c1 = Suiv(c);
        const t_vect2 A = P(c);
        const t_vect2 B = P(c1);
        if (near_equal(A, B)) {
            c = c1;
            s = 0.0f;
            if (fini())
                break;
            continue;
        }
        const t_vect2 u = vect2_unit(vect2_sub(A, B));
        const t_vect2 nv = Decalage(u);

        // Something in the way further along this segment: jump over to it.
        bool touche = false;
        float tMin = 0.0f;
        float bMin = 0.0f;
        int32_t jMin = -1;
        Contact contactMin = Contact::ligne;
        const int32_t arrivant = SegmentArrivant(c);
        for (int32_t k = 0, j = c1; k < kCandidatesMax; ++k, j = Suiv(j)) {
            if (k > 0 && j == c1)
                break;
            if (j == c || j == arrivant)
                continue;
            float t = 0.0f;
            float b = 0.0f;
            Contact contact = Contact::ligne;
            if (!Balayage(A, B, s, P(j), P(Suiv(j)), t, b, contact))
                continue;
            if (!touche || t < tMin - kBetterContactGap) {
                touche = true;
                tMin = t;
                bMin = b;
                jMin = j;
                contactMin = contact;
            }
        }
        if (touche) {
            const t_vect2 O0 = vect2_add(A, nv);
            t_vect2 X = vect2_add_scaled(O0, u, tMin);
            // Turning from the current offset line onto the offset line of segment p_j where the
            // two meet, when that lies on the stretch just travelled.
            const auto rejoindre = [&](int32_t p_j) {
                const t_vect2 uj = vect2_unit(vect2_sub(P(p_j), P(Suiv(p_j))));
                t_vect2 Y{};
                if (!vect2_line_vectors_intersection(O0, u, vect2_add(P(p_j), Decalage(uj)), uj, Y))
                    return false;
                const float tau = vect2_dot(vect2_sub(O0, Y), u);
                if (tau < s || tau > tMin)
                    return false;
                X = Y;
                c = p_j;
                s = vect2_dot(vect2_sub(P(p_j), Y), uj);
                return true;
            };
            // The disk centre lies on both offset lines of a line contact: it is their meeting
            // point. Touching a vertex, the outline turns onto the offset line of the segment
            // leaving that end point, or else of the touched segment itself, where it meets
            // them. Meeting neither, it goes on from the disk centre along the touched segment,
            // so that a vertex reached at its end keeps its mitre point.
            const bool tourne =
                contactMin != Contact::ligne &&
                ((contactMin == Contact::fin && rejoindre(SegmentPartant(Suiv(jMin)))) || rejoindre(jMin));
            if (!tourne) {
                c = jMin;
                s = bMin;
            }
            out.push_back(X);
            if (fini())
                break;
            continue;
        }

        // The corner at B: W is the next distinct point, k its index.
        int32_t k = c1;
        for (int32_t pas = 0; pas < f_n; ++pas) {
            k = Suiv(k);
            if (!near_equal(P(k), B))
                break;
        }
        const t_vect2 W = P(k);
        // Segments of the run from B to W touch the roll by construction.
        const auto versW = [&](int32_t j) {
            for (int32_t x = c1; x != k; x = Suiv(x))
                if (x == j)
                    return true;
            return false;
        };
        bool coin = false;
        float rMin = 0.0f;
        float bCoin = 0.0f;
        int32_t jCoin = -1;
        const int32_t premier = Suiv(k);
        for (int32_t cpt = 0, j = premier; cpt < kCandidatesMax; ++cpt, j = Suiv(j)) {
            if (cpt > 0 && j == premier)
                break;
            if (j == c || Degenere(j) || versW(j))
                continue;
            float r = 0.0f;
            float b = 0.0f;
            if (!Coin(A, B, W, P(j), P(Suiv(j)), r, b))
                continue;
            if (!coin || r < rMin - kBetterContactGap) {
                coin = true;
                rMin = r;
                bCoin = b;
                jCoin = j;
            }
        }
        if (!coin) {
            out.push_back(Onglet(c1));
            s = 0.0f;
            c = c1;
            if (fini())
                break;
            continue;
        }
        // The roll about B is cut short by segment j. The outline takes the mitre point and
        // follows the outgoing offset line from there until it meets the offset line of j.
        // Where the mitre point itself comes closer than the margin to j, it turns from the
        // incoming offset line onto the offset line of j instead, where they meet short of the
        // mitre point.
        const t_vect2 uj = vect2_unit(vect2_sub(P(jCoin), P(Suiv(jCoin))));
        const t_vect2 Qj = vect2_add(P(jCoin), Decalage(uj));
        const t_vect2 O0 = vect2_add(A, nv);
        const float L = vect2_distance(A, B);
        const float tour = std::fabs(vect2_angle(vect2_sub(A, B), vect2_sub(B, W)));
        const t_vect2 onglet = Onglet(c1);
        t_vect2 Y{};
        bool direct = false;
        if (vect2_distance_sq_to_segment(onglet, P(jCoin), P(Suiv(jCoin))) < f_d * f_d &&
            vect2_line_vectors_intersection(O0, u, Qj, uj, Y)) {
            const float tau = vect2_dot(vect2_sub(O0, Y), u);
            direct = tau >= s && tau <= L + f_d * std::tan(0.5f * tour);
        }
        c = jCoin;
        if (direct) {
            out.push_back(Y);
            s = vect2_dot(vect2_sub(P(jCoin), Y), uj);
        } else {
            out.push_back(onglet);
            if (vect2_line_vectors_intersection(out.back(), vect2_unit(vect2_sub(B, W)), Qj, uj, Y))
                out.push_back(Y);
            s = bCoin;
        }
        if (fini())
            break;
    }
    if (!out.empty())
        out.push_back(out.front());
    return out;
}

} // namespace

std::unique_ptr<t_polygone_2d> t_polygone_2d::CalcContourPolyOuvertAvecEpaisseur(float p_epaisseur) const {
    auto res = std::make_unique<t_polygone_2d>();
    const int32_t n = GetCount();
    if (n == 0)
        return res;
    const float h = 0.5f * p_epaisseur;
    std::vector<t_vect2> gauche(static_cast<size_t>(n));
    std::vector<t_vect2> droite(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        const t_vect2 ni = vect2_unit(GetPerpLocale(i, false, false));
        gauche[size_t(i)] = vect2_add_scaled(Items(i), ni, h);
        droite[size_t(i)] = vect2_add_scaled(Items(i), ni, -h);
    }
    {
        auto edit = res->Edit();
        auto& pts = *edit;
        pts.reserve(size_t(2 * n + 3));
        pts.push_back(Items(0));
        pts.insert(pts.end(), gauche.begin(), gauche.end());
        pts.push_back(Items(n - 1));
        pts.insert(pts.end(), droite.rbegin(), droite.rend());
        pts.push_back(Items(0));
    }
    return res;
}

void t_polygone_2d::RecupererPolyRecouvrement(float p_dist, bool p_onLeft, t_polygone_2d* p_destPoly) const {
    if (p_destPoly == nullptr)
        return;
    // Read from a copy: the destination may be this polygon.
    const std::vector<t_vect2> src = Elements();
    const int32_t n = int32_t(src.size());
    std::vector<t_vect2> out;
    out.reserve(src.size());
    const auto distincts = [&](int32_t i, int32_t j) {
        return vect2_distance_sq(src[size_t(i)], src[size_t(j)]) >= kCoincidentDistanceSq;
    };
    for (int32_t i = 0; i < n && n > 1; ++i) {
        const t_vect2 Pi = src[size_t(i)];
        int32_t suiv = i + 1;
        while (suiv < n && !distincts(i, suiv))
            ++suiv;
        int32_t prec = i - 1;
        while (prec >= 0 && !distincts(i, prec))
            --prec;
        const bool aSuiv = suiv < n;
        const bool aPrec = prec >= 0;
        if (aSuiv && aPrec) {
            out.push_back(vect2_offset_polyline_vertex(src[size_t(prec)], Pi, src[size_t(suiv)], p_onLeft,
                                                       false, false, p_dist));
        } else if (aSuiv) {
            const t_vect2 nrm = vect2_perpendicular(vect2_unit(vect2_sub(Pi, src[size_t(suiv)])), p_onLeft);
            out.push_back(vect2_add_scaled(Pi, nrm, p_dist));
        } else if (aPrec) {
            const t_vect2 nrm = vect2_perpendicular(vect2_unit(vect2_sub(src[size_t(prec)], Pi)), p_onLeft);
            out.push_back(vect2_add_scaled(Pi, nrm, p_dist));
        } else {
            out.push_back(Pi);
        }
    }
    if (n <= 1)
        out = src;
    p_destPoly->vider();
    p_destPoly->Edit().Points() = std::move(out);
}

std::unique_ptr<t_polygone_2d> t_polygone_2d::get_polygone_marge(float p_marge, bool p_interieur,
                                                                 bool p_polyFerme) const {
    auto res = std::make_unique<t_polygone_2d>();
    float m = std::fabs(p_marge);
    if (p_interieur)
        m = -m;
    const float d = std::fabs(m);
    const int32_t n0 = GetCount();

    // Which way the polygon runs, from the side of its first real segment on which the inside
    // lies. The probe moves off the segment by at least a few units in the last place, so that it
    // does not fall back onto the edge for large coordinates.
    bool q = true;
    if (p_polyFerme) {
        q = false;
        for (int32_t i = 0; i + 1 < n0; ++i) {
            const t_vect2 A = Items(i);
            const t_vect2 B = Items(i + 1);
            if (near_equal(A, B))
                continue;
            const t_vect2 milieu = vect2_middle(A, B);
            const float sonde = std::max(
                geom_tolerance, kInsideProbeRelative * std::max(std::fabs(milieu[0]), std::fabs(milieu[1])));
            const t_vect2 gauche = vect2_perpendicular(vect2_unit(vect2_sub(A, B)), true);
            q = est_interieur(vect2_add_scaled(milieu, gauche, sonde));
            break;
        }
    }
    const auto decalage = [&](t_vect2 u) { return vect2_scale(vect2_perpendicular(u, !q), m); };

    // The walk starts from the middle of a segment whose offset middle lies clear of the other
    // segments, the first one found. A segment clear of all of them is taken first: a start
    // that is only clear of the segments after it may lie in a slit narrower than the margin,
    // whose far wall is the segment before, and the walk would never leave the slit. Without
    // one, the segment before is not looked at: past a sharp corner the walk still finds its
    // way, as it leaves that segment behind.
    int32_t depart = -1;
    for (int32_t autres = n0 - 1; autres >= n0 - 2 && depart < 0; --autres)
        for (int32_t i = 0; i + 2 < n0 && depart < 0; ++i) {
            const t_vect2 A = Items(i);
            const t_vect2 B = Items(i + 1);
            if (near_equal(A, B))
                continue;
            const t_vect2 M = vect2_add(vect2_middle(A, B), decalage(vect2_unit(vect2_sub(A, B))));
            bool libre = true;
            for (int32_t k = 0, j = i + 1; k < autres && libre; ++k, j = (j + 1) % n0) {
                const t_vect2 C = Items(j);
                const t_vect2 D = Items((j + 1) % n0);
                if (!near_equal(C, D) && vect2_circle_touches_segment(M, C, D, d, kContactDepth))
                    libre = false;
            }
            if (libre)
                depart = i;
        }
    if (depart < 0)
        return res;

    std::vector<t_vect2> anneau = Elements();
    anneau.insert(anneau.begin() + depart + 1, vect2_middle(Items(depart), Items(depart + 1)));
    const MarginWalk marche(std::move(anneau), m, q);
    res->Edit().Points() = marche.Parcourir(depart + 1);
    res->retirerPointes(kSpikeAngle, false);
    return res;
}

} // namespace tv
