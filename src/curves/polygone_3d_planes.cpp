/*
 * Measures and frames a 3D polyline by a few shared steps. Plane crossings feed the frame code:
 * the two mutually farthest-looking points give a main direction, and the section through their
 * midpoint gives the cross direction. Mean normals come either from cross products summed around
 * the barycentre or from weighted triangles of a resampled copy. Distance queries build up from
 * point to segment, then to polyline against polyline. The projections at the end flatten points
 * onto a plane and express them in two axes as 2D coordinates.
 */
#include "curves/polygone_3d.h"

#include "curves/curve_helpers.h"
#include "curves/polygone_2d.h"
#include "foundation/circles.h"
#include "foundation/intersections.h"
#include "foundation/numeric.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "foundation/vect_value.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tv {

using namespace curve_helpers;

namespace {

t_vect3 neg(t_vect3 v) {
    return {-v[0], -v[1], -v[2]};
}

// Widens each product to double, so that sums of large float coordinates which nearly cancel, as
// in plane equations, keep their small remainder.
double dot_d(t_vect3 a, t_vect3 b) {
    return double(a[0]) * b[0] + double(a[1]) * b[1] + double(a[2]) * b[2];
}

const t_vect3 kAxisX{1.0f, 0.0f, 0.0f};
const t_vect3 kAxisY{0.0f, 1.0f, 0.0f};
const t_vect3 kAxisZ{0.0f, 0.0f, 1.0f};

// Candidate normals of GetNormaleMoyenne with their weights.
struct NormalCandidates {
    // Runs parallel to poids: entry q of one belongs to entry q of the other, so both must be
    // filled and filtered together. The new method stores normals already multiplied by their
    // weight, the old one stores them at unit length.
    std::vector<t_vect3> normales;
    std::vector<float> poids;
};

// Normals of the triangles of every triple i < j < k of the points, the last point left out.
// The new method weighs each normal by its area and, in the strict pass, keeps only triangles
// whose sides are of comparable lengths.
void candidats_triangles(const std::vector<t_vect3>& P, bool p_NewMethod, bool p_strict,
                         NormalCandidates& c) {
    const int32_t n = int32_t(P.size());
    // The distances between the points, each computed once for the triangles that share it.
    std::vector<float> distances;
    // The table is only needed for weighing, and below four points the triple loop has no
    // iteration. Only cells with i < j are filled, which matches the order in which the loop reads
    // them.
    if (p_NewMethod && n >= 4) {
        distances.assign(size_t(n) * size_t(n), 0.0f);
        for (int32_t i = 0; i < n; ++i)
            for (int32_t j = i + 1; j < n; ++j)
                distances[size_t(i * n + j)] = vect3_distance(P[size_t(i)], P[size_t(j)]);
    }
    // The bounds stop k at n - 2, so four points give the single triple 0, 1, 2. The number of
    // triples grows with the cube of n: 10 points already give 84.
    for (int32_t i = 0; i <= n - 4; ++i) {
        for (int32_t j = i + 1; j <= n - 3; ++j) {
            for (int32_t k = j + 1; k <= n - 2; ++k) {
                const t_vect3 A = P[size_t(i)], B = P[size_t(j)], C = P[size_t(k)];
                float poids = 1.0f;
                if (p_NewMethod) {
                    const float a = distances[size_t(i * n + j)];
                    const float b = distances[size_t(i * n + k)];
                    const float cc = distances[size_t(j * n + k)];
                    if (p_strict) {
                        // Each side must be at least a tenth of both others, which drops needle
                        // triangles whose normal is dominated by rounding.
                        const bool comparables = a >= b / 10 && a >= cc / 10 && b >= a / 10 && b >= cc / 10 &&
                                                 cc >= a / 10 && cc >= b / 10;
                        // The sum of two sides must exceed the third by a tenth of it. Sides 1, 5
                        // and 5.5 pass the length test but fail here, because 1 + 5 - 5.5 = 0.5 is
                        // below 0.55: the three points are almost in line.
                        const bool pasPlats =
                            a + b - cc >= cc / 10 && a + cc - b >= b / 10 && b + cc - a >= a / 10;
                        if (!comparables || !pasPlats)
                            continue;
                    }
                    poids = heron_area(a, b, cc);
                }
                t_vect3 normale = vect3_unit(vect3_cross(point3d_sub(B, A), point3d_sub(C, A)));
                // Scaling by the area here lets the caller add the normals directly and still get
                // an area-weighted sum.
                if (p_NewMethod)
                    normale = point3d_scale(normale, poids);
                c.normales.push_back(normale);
                c.poids.push_back(poids);
            }
        }
    }
    if (!p_NewMethod || c.poids.size() <= 15)
        return;
    // Drop the heaviest candidates when their weights jump well above the running mean.
    std::vector<float> w = c.poids;
    std::sort(w.begin(), w.end());
    const size_t count = w.size();
    std::vector<double> r(count);
    double somme = 0.0;
    for (size_t q = 0; q < count; ++q) {
        somme += w[q];
        // Gap between a weight and the mean of all weights up to and including it. With ascending
        // weights it is zero for the first and grows where the weights jump.
        r[q] = w[q] - somme / double(q + 1);
    }
    const size_t q60 = std::min(count - 1, size_t(Round(0.6 * double(count))));
    // Three times the gap found at the 60% rank. With fifteen weights of 1 and one of 10 that gap
    // is 0, while the last weight stands 10 - 25/16 = 8.44 above its mean, so the cut falls on the
    // 10.
    const double seuil = 3.0 * r[q60];
    size_t premier = 0;
    while (premier < count && !(r[premier] > seuil))
        ++premier;
    // No jump found, or nothing lighter than the jump to fall back on: keep the candidates as they
    // are.
    if (premier >= count || premier == 0)
        return;
    const float wLim = w[premier];
    NormalCandidates gardes;
    for (size_t q = 0; q < c.poids.size(); ++q) {
        // The slack is taken off the limit so that weights practically equal to the first rejected
        // one go with it.
        if (double(c.poids[q]) >= double(wLim) - kWeightCutSlack)
            continue;
        gardes.normales.push_back(c.normales[q]);
        gardes.poids.push_back(c.poids[q]);
    }
    c = std::move(gardes);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Plane crossings
// ---------------------------------------------------------------------------------------------

bool t_polygone_3d::IntersectPlaneCoefs(t_vect3 p_refDir, t_res_idpoly3d& p_res, float nx, float ny, float nz,
                                        float d, int32_t p_nbMax) const {
    const t_vect3 N{nx, ny, nz};
    // The record holds two crossings.
    const int32_t nbMax = std::min(p_nbMax, 2);
    p_res.nombre = 0;
    for (int32_t i = 1; i < GetCount() && p_res.nombre < nbMax; ++i) {
        const t_vect3 A = Items(i - 1);
        const t_vect3 e = point3d_sub(Items(i), A);
        const double D = dot_d(N, e);
        // A segment nearly parallel to the plane would make the division below blow up. One lying
        // in the plane is still represented by its neighbours, which reach the plane at their
        // shared vertices.
        if (std::fabs(D) <= kAlongPlaneDot)
            continue;
        // Solves N.(A + t e) + d = 0. For the plane z = 2 (N = (0, 0, 1), d = -2) and a segment
        // rising from z = 0 to z = 4, t = -(0 - 2) / 4 = 0.5.
        const double t = -(dot_d(N, A) + d) / D;
        // Both ends count as hits, so a polyline passing through the plane exactly at a vertex is
        // not missed; the price is the duplicate handled below.
        if (t < 0.0 || t > 1.0)
            continue;
        const int32_t slot = p_res.nombre;
        p_res.point[size_t(slot)] = {float(A[0] + e[0] * t), float(A[1] + e[1] * t), float(A[2] + e[2] * t)};
        // The index is that of the segment's first vertex.
        p_res.indice[size_t(slot)] = i - 1;
        p_res.position = 0.0f;
        ++p_res.nombre;
        // A crossing at a shared vertex is found on both segments.
        if (p_res.nombre == 2 && vect3_equal_tol(p_res.point[1], p_res.point[0], geom_tolerance))
            p_res.nombre = 1;
    }
    p_res.inter_Ok = p_res.nombre == 2;
    if (!p_res.inter_Ok)
        return false;
    // Orders the pair so that going from point 0 to point 1 does not run against p_refDir. Points
    // and indices must be swapped together.
    if (vect3_dot(vect3_unit(point3d_sub(p_res.point[1], p_res.point[0])), p_refDir) < 0.0f) {
        std::swap(p_res.point[0], p_res.point[1]);
        std::swap(p_res.indice[0], p_res.indice[1]);
    }
    p_res.inter_Ok = !vect3_equal_tol(p_res.point[0], p_res.point[1], geom_tolerance);
    return p_res.inter_Ok;
}

bool t_polygone_3d::IntersectPlanePointNormal(t_vect3 p_point, t_vect3 p_normal, t_res_idpoly3d& p_res,
                                              int32_t p_nbMax) const {
    // Puts p_point on the plane, since N.P + d = 0 gives d = -N.P. The normal needs no unit length
    // for the crossing parameter, as its scale cancels, but it does change what the parallel test
    // lets through. The crossings are ordered along X.
    const float d = -vect3_dot(p_normal, p_point);
    return IntersectPlaneCoefs(kAxisX, p_res, p_normal[0], p_normal[1], p_normal[2], d, p_nbMax);
}

bool t_polygone_3d::IntersectPlanePointTwoVectors(t_vect3 p_point, t_vect3 p_U, t_vect3 p_V,
                                                  t_res_idpoly3d& p_res, int32_t p_nbMax) const {
    // The plane is spanned by the two vectors, which must not be parallel or the normal vanishes
    // and every segment is skipped. The crossings are ordered along p_U.
    const t_vect3 N = vect3_cross(p_U, p_V);
    const float d = -vect3_dot(N, p_point);
    return IntersectPlaneCoefs(p_U, p_res, N[0], N[1], N[2], d, p_nbMax);
}

// ---------------------------------------------------------------------------------------------
// Plane, normal and frame
// ---------------------------------------------------------------------------------------------

void t_polygone_3d::GetPlanMoyen(t_vect3& p_bary, t_vect3& p_refU, t_vect3& p_refV, t_vect3& p_refNorm,
                                 bool p_polyFerme, int32_t p_modeCalculRefU,
                                 int32_t p_refUDefautPourMode1) const {
    // Sums the cross products of successive points seen from the barycentre. Each term is
    // proportional to the area of a small triangle, so large parts of the outline outweigh small
    // ones and the direction of travel sets the side of the normal. The segment from last to first
    // point is not added, so a closed outline needs its repeated end point.
    const int32_t n = GetCount();
    const t_vect3 G = p_polyFerme ? GetBaryPointsSaufDernier() : GetBaryPoints();
    double S[3] = {0.0, 0.0, 0.0};
    for (int32_t i = 0; i + 1 < n; ++i) {
        const t_vect3 terme = vect3_cross(point3d_sub(Items(i), G), point3d_sub(Items(i + 1), G));
        // Terms without usable area, such as those from doubled points or points in line with the
        // barycentre, carry no direction.
        if (vect3_length_sq(terme) <= kNoAreaCrossSq)
            continue;
        for (int c = 0; c < 3; ++c)
            S[c] += terme[c];
    }
    const t_vect3 N = vect3_unit({float(S[0]), float(S[1]), float(S[2])});

    // The farthest point gives a U axis that follows the shape. A negative index falls back on the
    // barycentre.
    const int32_t iF = trouveIndicePointPlusLoin(G);
    const t_vect3 F = iF >= 0 ? Items(iF) : G;
    t_vect3 U;
    if (p_modeCalculRefU == 1) {
        const int32_t iF2 = trouveIndicePointPlusLoin(F);
        const t_vect3 F2 = iF2 >= 0 ? Items(iF2) : F;
        // Mode 1 takes U between two far points instead of from the centre. Which of them comes
        // first is arbitrary, so the sign is settled against the chosen reference axis R below.
        U = point3d_sub(F, F2);
        t_vect3 R;
        switch (p_refUDefautPourMode1) {
        case 1:
            R = kAxisY;
            break;
        case 2:
            R = kAxisZ;
            break;
        case 3:
            R = neg(kAxisX);
            break;
        case 4:
            R = neg(kAxisY);
            break;
        case 5:
            R = neg(kAxisZ);
            break;
        default:
            R = kAxisX;
            break;
        }
        if (vect3_dot(R, U) < 0.0f)
            U = neg(U);
    } else {
        U = point3d_sub(F, G);
    }
    U = vect3_unit(U);
    // U is generally not quite in the plane. V is made perpendicular to N and U, then U is rebuilt
    // from V and N, which strips its part along N and leaves a right-handed frame: N = Z and U = X
    // give V = Y, and V x N gives X back.
    const t_vect3 V = vect3_unit(vect3_cross(N, U));
    U = vect3_unit(vect3_cross(V, N));
    p_bary = G;
    p_refU = U;
    p_refV = V;
    p_refNorm = N;
}

// Tries sources of normals in turn: strict triangles, then for more than 8 points the widest
// extent with its middle section, then triangles without the shape test. The old method ignores
// the strict flag, so from four points on its first pass already gives candidates. If nothing is
// found the result is the zero vector, which callers must expect.
t_vect3 t_polygone_3d::GetNormaleMoyenne(bool p_NewMethod, t_vect3 p_vectRefDir) const {
    // Resampling changes the points, so it is done on a copy; the indices below refer to that
    // copy.
    t_polygone_3d reduit(*this);
    reduit.ReEchantilloner(true);
    const std::vector<t_vect3>& P = reduit.Elements();
    const int32_t n = reduit.GetCount();

    NormalCandidates c;
    candidats_triangles(P, p_NewMethod, true, c);
    if (c.normales.empty() && n > 8) {
        // Across the widest extent: the normal of the plane holding the extent and the section
        // through its middle.
        const int32_t i1 = reduit.trouveIndicePointPlusLoin(reduit.GetBaryPoints());
        if (i1 >= 0) {
            const t_vect3 F1 = P[size_t(i1)];
            const int32_t i2 = reduit.trouveIndicePointPlusLoin(F1);
            if (i2 >= 0) {
                const t_vect3 F2 = P[size_t(i2)];
                const t_vect3 D = vect3_unit(point3d_sub(F2, F1));
                t_res_idpoly3d res;
                if (reduit.IntersectPlanePointNormal(vect3_middle(F1, F2), D, res, 2)) {
                    c.normales.push_back(
                        vect3_unit(vect3_cross(D, vect3_unit(point3d_sub(res.point[1], res.point[0])))));
                    c.poids.push_back(1.0f);
                }
            }
        }
    }
    // Last resort: flat or uneven triangles are better than no normal at all.
    if (c.normales.empty() && n >= 4)
        candidats_triangles(P, p_NewMethod, false, c);
    if (c.normales.empty())
        return {0.0f, 0.0f, 0.0f};

    double W = 0.0;
    size_t iRef = 0;
    for (size_t q = 0; q < c.poids.size(); ++q) {
        W += c.poids[q];
        if (c.poids[q] > c.poids[iRef])
            iRef = q;
    }
    // A triangle's normal points to either side depending on the order of its points. The heaviest
    // candidate serves as reference, and those facing away from it are flipped so that they add up
    // instead of cancelling.
    const t_vect3 ref = c.normales[iRef];
    double S[3] = {0.0, 0.0, 0.0};
    for (const t_vect3& v : c.normales) {
        const double sens = dot_d(v, ref) < 0.0 ? -1.0 : 1.0;
        for (int k = 0; k < 3; ++k)
            S[k] += sens * v[k];
    }
    // Avoids a division by zero when the weights are all zero. The divisor affects the length, not
    // the direction, and the result is brought back to unit length anyway.
    const double diviseur = W > 0.0 ? W : double(c.normales.size());
    t_vect3 resultat = vect3_unit({float(S[0] / diviseur), float(S[1] / diviseur), float(S[2] / diviseur)});
    // The side is finally chosen by the caller's direction; a zero or perpendicular p_vectRefDir
    // leaves the sign as computed.
    if (vect3_dot(resultat, p_vectRefDir) < 0.0f)
        resultat = neg(resultat);
    return resultat;
}

// p_refu and p_refv are read as hints and then replaced, while p_refNorm is output only. On each
// early return all three keep the caller's values, so they should be set beforehand.
void t_polygone_3d::FindRepereProjectionLocale(t_vect3& p_refu, t_vect3& p_refv, t_vect3& p_refNorm) const {
    if (GetCount() < 5)
        return;
    const int32_t i1 = trouveIndicePointPlusLoin(GetBaryPoints());
    if (i1 < 0)
        return;
    const t_vect3 F1 = Items(i1);
    const int32_t i2 = trouveIndicePointPlusLoin(F1);
    if (i2 < 0)
        return;
    const t_vect3 F2 = Items(i2);
    const t_vect3 q = vect3_unit(point3d_sub(F2, F1));
    t_res_idpoly3d res;
    if (!IntersectPlanePointNormal(vect3_middle(F1, F2), q, res, 2))
        return;
    const t_vect3 w = vect3_unit(point3d_sub(res.point[1], res.point[0]));
    const t_vect3 nn = vect3_unit(vect3_cross(q, w));
    // Both crossings lie in a plane perpendicular to q, so w is at right angles to q, and t lies
    // in the plane of q and w, perpendicular to q.
    const t_vect3 t = vect3_cross(nn, q);
    // The incoming axes are copied because p_refu is overwritten before the last comparison.
    const t_vect3 uIn = p_refu;
    const t_vect3 vIn = p_refv;
    // Whichever of the two directions is better aligned with the old U becomes the new U and the
    // other becomes V, each turned to the side of the old axis. This keeps the frame from jumping
    // a quarter turn.
    if (std::fabs(vect3_dot(t, uIn)) >= std::fabs(vect3_dot(q, uIn))) {
        p_refu = vect3_dot(t, uIn) > 0.0f ? t : neg(t);
        p_refv = vect3_dot(q, vIn) > 0.0f ? q : neg(q);
    } else {
        p_refu = vect3_dot(q, uIn) > 0.0f ? q : neg(q);
        p_refv = vect3_dot(t, vIn) > 0.0f ? t : neg(t);
    }
    // Rebuilt from the final axes, so the frame is right-handed even when one of them was flipped.
    p_refNorm = vect3_cross(p_refu, p_refv);
}

// ---------------------------------------------------------------------------------------------
// Corners
// ---------------------------------------------------------------------------------------------

void t_polygone_3d::RechercherCoinsPoly(t_polygone_3d* p_coins, t_liste_indice* p_liste_indice_coins,
                                        float p_seuilAngulaire, bool p_contourFerme, bool p_doublonsPossibles,
                                        t_liste_reels* p_liste_angles) const {
    collect_corners(
        *this, p_seuilAngulaire, p_contourFerme, p_doublonsPossibles,
        [](t_vect3 p_previous, t_vect3 p_point, t_vect3 p_next) {
            // Turning angle between the incoming and outgoing segment: a straight run gives zero,
            // and the sharper the corner the larger the value compared with the threshold.
            return vect3_angle(point3d_sub(p_point, p_previous), point3d_sub(p_next, p_point));
        },
        p_coins, p_liste_indice_coins, p_liste_angles);
}

// ---------------------------------------------------------------------------------------------
// Distances
// ---------------------------------------------------------------------------------------------

float t_polygone_3d::calculerDistanceMinPtPolyEtRetourneIndiceProche(t_vect3 p_Pt, int32_t& pv_indice,
                                                                     int32_t p_deb, int32_t p_fin,
                                                                     bool p_retourneDistanceCarre) const {
    // A negative p_fin means up to the last point. fin is a vertex index, so the last segment
    // examined starts at fin - 1.
    const int32_t fin = p_fin < 0 ? GetCount() - 1 : p_fin;
    float best = 1e20f;
    int32_t bestIndice = -1;
    if (GetCount() > 0) {
        // Starting from the first vertex gives a valid answer even when the range holds no
        // segment. Everything stays squared until the return. An empty polyline keeps 1e20, hence
        // a distance of 1e10, and index -1.
        best = vect3_distance_sq(p_Pt, get_element(p_deb));
        bestIndice = p_deb;
    }
    for (int32_t k = p_deb; k < fin; ++k) {
        const t_vect3 A = get_element(k);
        const t_vect3 B = get_element(k + 1);
        // Cheap rejection: the gap to the segment's box on each axis.
        float somme = 0.0f;
        bool loin = false;
        for (int c = 0; c < 3; ++c) {
            const float lo = std::min(A[c], B[c]);
            const float hi = std::max(A[c], B[c]);
            const float ecart = p_Pt[c] < lo ? lo - p_Pt[c] : (p_Pt[c] > hi ? p_Pt[c] - hi : 0.0f);
            const float ecartCarre = ecart * ecart;
            // The gap on one axis cannot exceed the true distance, so no nearer segment is lost.
            // With best = 4, a gap of 3 on X already gives 9 and spares the other axes and the
            // exact test.
            if (ecartCarre >= best) {
                loin = true;
                break;
            }
            somme += ecartCarre;
        }
        if (loin || somme >= best)
            continue;
        const float d = vect3_distance_sq_to_segment(p_Pt, A, B);
        // The strict comparison keeps the earliest segment on a tie, for instance at a shared
        // vertex.
        if (d < best) {
            best = d;
            bestIndice = k;
        }
    }
    pv_indice = bestIndice;
    return p_retourneDistanceCarre ? best : std::sqrt(best);
}

float t_polygone_3d::calculerDistanceMinPtPoly(t_vect3 p_Pt, bool p_retourneDistanceCarre) const {
    int32_t indice = -1;
    return calculerDistanceMinPtPolyEtRetourneIndiceProche(p_Pt, indice, 0, -1, p_retourneDistanceCarre);
}

float t_polygone_3d::calculerDistanceMinPolyPoly(const t_polygone_3d& p_Poly, int32_t& pv_indiceDansPoly,
                                                 int32_t& pv_indiceDansPolyParam, t_vect3& pv_PtProcheSurPoly,
                                                 t_vect3& pv_PtProcheSurPolyParam) const {
    // Equals the distance the point query gives for an empty polyline. If either polyline is
    // empty, this value is returned with both indices at -1.
    float best = 1e10f;
    pv_indiceDansPoly = -1;
    pv_indiceDansPolyParam = -1;
    pv_PtProcheSurPoly = {0.0f, 0.0f, 0.0f};
    pv_PtProcheSurPolyParam = {0.0f, 0.0f, 0.0f};
    // Each pass measures the vertices of W against the segments of O. The roles are swapped
    // because a vertex of one may face the middle of a segment of the other. best carries over, so
    // the second pass replaces the result only if it is nearer.
    for (int pass = 0; pass < 2; ++pass) {
        const t_polygone_3d& W = pass == 0 ? *this : p_Poly;
        const t_polygone_3d& O = pass == 0 ? p_Poly : *this;
        // These references tie the roles W and O to the right output parameters, so the body can
        // be written once for both passes.
        int32_t& indiceW = pass == 0 ? pv_indiceDansPoly : pv_indiceDansPolyParam;
        int32_t& indiceO = pass == 0 ? pv_indiceDansPolyParam : pv_indiceDansPoly;
        t_vect3& pointW = pass == 0 ? pv_PtProcheSurPoly : pv_PtProcheSurPolyParam;
        t_vect3& pointO = pass == 0 ? pv_PtProcheSurPolyParam : pv_PtProcheSurPoly;
        if (O.GetCount() == 0)
            continue;
        bool ameliore = false;
        int32_t kBest = -1, sBest = -1;
        for (int32_t k = 0; k < W.GetCount(); ++k) {
            int32_t s = -1;
            const float d = O.calculerDistanceMinPtPolyEtRetourneIndiceProche(W.Items(k), s, 0, -1, false);
            if (d < best) {
                best = d;
                kBest = k;
                sBest = s;
                indiceW = k;
                indiceO = s;
                pointW = W.Items(k);
                // The point of the nearest segment itself, not its first vertex, so that the
                // two points are the stated distance apart.
                pointO = s + 1 < O.GetCount()
                             ? vect3_closest_point_on_segment(W.Items(k), O.Items(s), O.Items(s + 1))
                             : O.Items(s);
                ameliore = true;
            }
        }
        if (!ameliore)
            continue;
        // The nearest vertex pair only brackets the closest approach: compare the segments on
        // either side of both.
        const int32_t segsO[2] = {sBest, sBest - 1};
        const int32_t segsW[2] = {kBest, kBest - 1};
        for (int32_t so : segsO) {
            if (so < 0 || so + 1 >= O.GetCount())
                continue;
            for (int32_t sw : segsW) {
                if (sw < 0 || sw + 1 >= W.GetCount())
                    continue;
                t_vect3 XO, XW;
                float tO = 0.0f, tW = 0.0f;
                if (!vect3_segment_closest_points(O.Items(so), O.Items(so + 1), W.Items(sw), W.Items(sw + 1),
                                                  XO, XW, tO, tW))
                    continue;
                const float d = vect3_distance(XO, XW);
                if (d < best) {
                    best = d;
                    indiceW = sw;
                    indiceO = so;
                    pointW = XW;
                    pointO = XO;
                }
            }
        }
    }
    return best;
}

// p_min and p_max are inputs as well: the caller must seed them, and successive calls can widen
// one range over several lists. The extreme points change only when the range does.
void PointsPlaneDistanceRange(const t_liste_vect3& p_points, t_vect3& p_ptMin, t_vect3& p_ptMax, float nx,
                              float ny, float nz, float d, float& p_min, float& p_max) {
    const t_vect3 N{nx, ny, nz};
    const double norme = std::sqrt(dot_d(N, N));
    for (const t_vect3& P : p_points) {
        // Signed distance, positive on the side the normal points to. Dividing by its length
        // allows a non-unit normal: N = (0, 0, 2), d = -4 and z = 5 give (10 - 4) / 2 = 3.
        const float sd = float((dot_d(N, P) + d) / norme);
        if (sd < p_min) {
            p_min = sd;
            p_ptMin = P;
        }
        if (sd > p_max) {
            p_max = sd;
            p_ptMax = P;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Projections to 2D
// ---------------------------------------------------------------------------------------------

std::unique_ptr<t_polygone_2d>
t_polygone_3d::ProjetePoly_Ortho_Sur_Plan_Retourne2D(t_vect3 p_P0, t_vect3 p_norm, t_vect3 p_u) const {
    const t_vect3 e1 = vect3_unit(p_u);
    // The second axis is derived from the normal and p_u, so reversing p_norm mirrors the 2D
    // result. p_u should lie in the plane for the coordinates to be true lengths.
    const t_vect3 e2 = vect3_unit(vect3_cross(p_norm, p_u));
    auto result = std::make_unique<t_polygone_2d>();
    result->SetCapacity(GetCount());
    {
        auto edit = result->Edit();
        for (const t_vect3& P : *this) {
            const t_vect3 rel = point3d_sub(vect3_project_on_plane(p_P0, p_norm, P), p_P0);
            edit->push_back({vect3_dot(rel, e1), vect3_dot(rel, e2)});
        }
    }
    return result;
}

std::unique_ptr<t_polygone_2d> ProjectPoly3dOnPlaneFrame(const t_polygone_3d& p_poly, t_vect3 p_origine,
                                                         t_vect3 p_axeX, t_vect3 p_axeY, t_vect3 p_normale) {
    auto result = std::make_unique<t_polygone_2d>();
    result->SetCapacity(p_poly.GetCount());
    ProjectPoints3dOnPlaneFrame(p_origine, p_axeX, p_axeY, p_normale, p_poly, *result);
    return result;
}

// The axes are used exactly as given, without normalisation: an axis of length 2 doubles its
// coordinate. Points are appended one for one in the order of p_points.
void ProjectPoints3dOnPlaneFrame(t_vect3 p_origine, t_vect3 p_axeX, t_vect3 p_axeY, t_vect3 p_normale,
                                 const t_liste_vect3& p_points, t_liste_vect2& p_liste2d) {
    auto edit = p_liste2d.Edit();
    for (const t_vect3& P : p_points) {
        const t_vect3 rel = point3d_sub(vect3_project_on_plane(p_origine, p_normale, P), p_origine);
        edit->push_back({vect3_dot(rel, p_axeX), vect3_dot(rel, p_axeY)});
    }
}

} // namespace tv
