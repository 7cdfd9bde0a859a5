// The flat position of a point inside a strip, following the strip's triangle-by-triangle
// unfolding.
#include "seams/mizaplat.h"

#include "foundation/circles.h"
#include "foundation/intersections.h"
#include "foundation/listes.h"
#include "foundation/planar_mapping.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "platform/number_text.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tv {

namespace {

// Height over longest edge at or below which a flat triangle counts as flat.
constexpr float kRapportTriangleAplati = 0.001f;
// Edge metric of a triangle whose plane lies too far from the point along the look direction.
constexpr float kMetriqueHorsPlan = 1e10f;
// Larger than kMetriqueHorsPlan, so a triangle far from the point can still become the nearest one
// when nothing better turns up.
constexpr float kMetriqueInitiale = 1e16f;
// A cross pair turned more than this from the candidate edge ends the reference search.
constexpr float kAngleMaxPaireReference = std::numbers::pi_v<float> / 6.0f;

// One triangle of the strip's zigzag: corner P on the first row (column K), Q on the second
// (column L), R on the first row when surRangHaut, else on the second (column M).
struct t_triangleBande {
    // The defaults are the first triangle of the zigzag: upper 0, lower 0, upper 1.
    int32_t K = 0;
    int32_t L = 0;
    int32_t M = 1;
    bool surRangHaut = true;
};

// A view of two neighbouring rows. It holds references only, so the mesh must outlive it; rows
// store node numbers, and the points are looked up through them.
struct t_bande {
    const t_liste_Infopoint& haut;
    const t_liste_Infopoint& bas;
    const t_liste_vect3& noeuds;
    t_vect3 PointHaut(int32_t i) const { return noeuds.Items(haut.Items(i).numero); }
    t_vect3 PointBas(int32_t i) const { return noeuds.Items(bas.Items(i).numero); }
    t_vect3 P(const t_triangleBande& t) const { return PointHaut(t.K); }
    t_vect3 Q(const t_triangleBande& t) const { return PointBas(t.L); }
    t_vect3 R(const t_triangleBande& t) const { return t.surRangHaut ? PointHaut(t.M) : PointBas(t.M); }
    bool SurCoutures(const t_triangleBande& t) const {
        const int8_t r = t.surRangHaut ? haut.Items(t.M).isPtMailleCouture : bas.Items(t.M).isPtMailleCouture;
        return haut.Items(t.K).isPtMailleCouture != 0 && bas.Items(t.L).isPtMailleCouture != 0 && r != 0;
    }
};

// Distance of C from the line through A and B in the plane; 0 for A = B.
float HauteurPlane(t_vect2 C, t_vect2 A, t_vect2 B) {
    const t_vect2 d = vect2_sub(A, B);
    const float l = vect2_length(d);
    if (l <= 0.0f)
        return 0.0f;
    // The cross product is the parallelogram area on AB, so dividing by the length of AB leaves
    // the height of C.
    return std::fabs(vect2_cross(d, vect2_sub(A, C))) / l;
}

t_vect3 Milieu(t_vect3 a, t_vect3 b) {
    return vect3_scale(vect3_add(a, b), 0.5f);
}

// The point where the look line through P meets the triangle's plane; false when parallel.
bool IntersectionPlanTriangle(t_vect3 p_P, t_vect3 p_N, t_vect3 p_Pj, t_vect3 p_Qj, t_vect3 p_Rj,
                              t_vect3& pv_X) {
    return vect3_points_plane_intersection_span(p_P, vect3_add(p_P, p_N), p_Pj, vect3_sub(p_Pj, p_Rj),
                                                vect3_sub(p_Pj, p_Qj), pv_X) == kPlaneFound;
}

} // namespace

// The vector runs from the projected point to the origin, so a point 3 along U gets -3.
// Coordinates can be compared only when they come from this same convention. V is passed before U,
// yet the U component is returned first.
t_vect2 ProjeterDansRepere(t_vect3 p_Q, t_vect3 p_O, t_vect3 p_N, t_vect3 p_V, t_vect3 p_U) {
    const t_vect3 d = vect3_sub(p_O, vect3_project_on_plane(p_O, p_N, p_Q));
    return {vect3_dot(d, p_U), vect3_dot(d, p_V)};
}

// Builds a right-handed frame with U as close to the x axis as the plane allows: p_n = (0, 0, 2)
// gives N = (0, 0, 1), V = (0, 1, 0), U = (1, 0, 0). U needs no normalising, being the cross
// product of two perpendicular unit vectors.
void RepereDepuisNormale(t_vect3 p_n, t_vect3& pv_N, t_vect3& pv_U, t_vect3& pv_V) {
    pv_N = p_n;
    vect3_normalize(pv_N);
    pv_V = vect3_cross(pv_N, t_vect3{1.0f, 0.0f, 0.0f});
    vect3_normalize(pv_V);
    pv_U = vect3_cross(pv_V, pv_N);
}

// Walks the strip's triangles until one has a corner at the point or contains its projection, and
// otherwise falls back on the nearest usable one. The point is then carried into the flat layout
// through that triangle's corners, whose flat places are in p_pinceHaut and p_pinceBas. p_Pproj
// must be expressed in the frame given by p_orig and the p_ref vectors, since it is tested against
// corners projected there.
t_vect2 t_mizaplat::trouve_coord_point_interne(t_vect3 p_point, t_vect2 p_Pproj, int32_t p_iMaille,
                                               const t_liste_vect2& p_pinceHaut,
                                               const t_liste_vect2& p_pinceBas, t_vect3 p_orig,
                                               t_vect3 p_refNorm, t_vect3 p_refU, t_vect3 p_refV,
                                               float p_tailleMoyennePanneau, bool p_CheckSensDevTriangle,
                                               bool p_sensDevTriangle, bool p_seamToSeamPlus) const {
    const t_mat_infoPoint& mailles = f_maillage->GetMailles_coutures();
    const t_bande bande{*mailles.GetMaille(p_iMaille), *mailles.GetMaille(p_iMaille + 1),
                        f_maillage->GetNoeuds_coutures()};
    const int32_t nbR = bande.haut.GetCount();
    const int32_t nbS = bande.bas.GetCount();
    // Columns past the shorter row were not developed.
    const int32_t c = std::min({nbR, nbS, p_pinceHaut.GetCount(), p_pinceBas.GetCount()}) - 1;
    const t_vect3 P = p_point;
    const float tailleTol = p_tailleMoyennePanneau * kToleranceNoeudRelative;
    // Squared once here because it is compared with squared distances.
    const float tau = tailleTol * tailleTol;
    const float limitePlan = p_tailleMoyennePanneau / 4.0f;
    // Flat partner of corner R; it must choose the row exactly as t_bande::R does.
    auto platR = [&](const t_triangleBande& t) {
        return t.surRangHaut ? p_pinceHaut.Items(t.M) : p_pinceBas.Items(t.M);
    };

    t_triangleBande courant;
    t_triangleBande trouve;
    bool estTrouve = false;
    bool surNoeud = false;
    // Squared distance from the point to corner R of the found triangle, kept to tell later which
    // corner was hit.
    float H = 0.0f;
    t_triangleBande plusProche;
    bool aPlusProche = false;
    float meilleureMetrique = kMetriqueInitiale;
    t_triangleBande aplati;
    bool aAplati = false;
    float hauteurAplati = -1.0f;

    // Each gap between columns holds two triangles, so c = 3 gives six, and the last one ends on
    // column c.
    for (int32_t j = 0; j < 2 * c; ++j) {
        if (j > 0) {
            // Each step moves one corner across the shared edge. As (K, L, M) the walk goes (0, 0,
            // 1 upper), (1, 0, 1 lower), (1, 1, 2 upper), (2, 1, 2 lower).
            if (j % 2 == 1) {
                ++courant.K;
                courant.surRangHaut = false;
            } else {
                ++courant.L;
                ++courant.M;
                courant.surRangHaut = true;
            }
        }
        // Skipped only after the indices have advanced; skipping earlier would put all later
        // triangles out of step.
        if (p_seamToSeamPlus && !bande.SurCoutures(courant))
            continue;
        const t_vect3 Pj = bande.P(courant);
        const t_vect3 Qj = bande.Q(courant);
        const t_vect3 Rj = bande.R(courant);
        if (vect3_distance_sq(P, Pj) < tau || vect3_distance_sq(P, Qj) < tau) {
            trouve = courant;
            estTrouve = surNoeud = true;
            H = vect3_distance_sq(P, Rj);
            break;
        }
        const t_vect2 pj = ProjeterDansRepere(Pj, p_orig, p_refNorm, p_refV, p_refU);
        const t_vect2 qj = ProjeterDansRepere(Qj, p_orig, p_refNorm, p_refV, p_refU);
        const t_vect2 rj = ProjeterDansRepere(Rj, p_orig, p_refNorm, p_refV, p_refU);
        float metrique = kMetriqueHorsPlan;
        bool dedans = false;
        t_vect3 X{};
        // A triangle rejected by this distance test keeps the preset metric and cannot contain the
        // point. When the look line is parallel to the plane, X is not read and the flat test
        // still runs.
        if (!(IntersectionPlanTriangle(P, p_refNorm, Pj, Qj, Rj, X) && vect3_distance_sq(P, X) > limitePlan))
            dedans = vect2_point_in_triangle(p_Pproj, pj, qj, rj, false, true, metrique);
        if (dedans) {
            trouve = courant;
            estTrouve = true;
            H = vect3_distance_sq(P, Rj);
            surNoeud = H < tau;
            break;
        }
        // An equal metric does not replace the earlier triangle.
        if (metrique >= meilleureMetrique)
            continue;
        const float lpq = vect2_distance_sq(pj, qj);
        const float lqr = vect2_distance_sq(qj, rj);
        const float lrp = vect2_distance_sq(rj, pj);
        if (lpq <= kLongueurAreteNulleSq || lqr <= kLongueurAreteNulleSq || lrp <= kLongueurAreteNulleSq)
            continue;
        const float lmax = std::sqrt(std::max({lpq, lqr, lrp}));
        const float hauteurMin =
            std::min({HauteurPlane(pj, qj, rj), HauteurPlane(qj, rj, pj), HauteurPlane(rj, pj, qj)});
        // With a longest edge of 200, a height of 0.1 gives 0.0005 and counts as flattened, while
        // 0.5 gives 0.0025 and does not.
        if (hauteurMin / lmax <= kRapportTriangleAplati) {
            // Among flattened triangles the tallest is kept. The best metric is left unchanged, so
            // they never shut out a regular triangle. The starting height of -1 lets even a height
            // of 0 be accepted.
            if (hauteurMin > hauteurAplati) {
                hauteurAplati = hauteurMin;
                aplati = courant;
                aAplati = true;
            }
        } else {
            meilleureMetrique = metrique;
            plusProche = courant;
            aPlusProche = true;
        }
    }

    // A point on a node takes that node's flat position straight from the rows, without any
    // construction. R is tested first, then P; if neither matches, Q is the one that was hit.
    if (estTrouve && surNoeud) {
        if (H < tau)
            return platR(trouve);
        if (vect3_distance_sq(P, bande.P(trouve)) < tau)
            return p_pinceHaut.Items(trouve.K);
        return p_pinceBas.Items(trouve.L);
    }

    bool cote = p_sensDevTriangle;
    if (!estTrouve) {
        if (!aPlusProche && !aAplati) {
            // No usable triangle: the flat position of the nearest node of the two rows.
            t_vect2 resultat{};
            float meilleure = -1.0f;
            // Column c is included, so a strip with a single column, which has no triangle at all,
            // still gets an answer.
            for (int32_t i = 0; i <= c; ++i) {
                for (const bool haut : {true, false}) {
                    const float d = vect3_distance_sq(P, haut ? bande.PointHaut(i) : bande.PointBas(i));
                    if (meilleure < 0.0f || d < meilleure) {
                        meilleure = d;
                        resultat = haut ? p_pinceHaut.Items(i) : p_pinceBas.Items(i);
                    }
                }
            }
            return resultat;
        }
        // A flattened triangle is used only when no regular one was kept.
        trouve = aPlusProche ? plusProche : aplati;
        // The reference is sought towards the end with more columns: with c = 10, column 6 looks
        // back to the start and column 5 looks on to the end. The side is reversed for the second
        // direction.
        const bool versDebut = 2 * trouve.K > c;
        cote = versDebut ? p_sensDevTriangle : !p_sensDevTriangle;
        const t_vect3 Pj = bande.P(trouve);
        const t_vect3 Qj = bande.Q(trouve);
        const t_vect3 e1 = vect3_sub(Pj, Qj);
        int32_t reference = trouve.K;
        if (nbR > 4) {
            const int32_t nMin = std::min(nbR, nbS);
            // For 40 columns lim4 is 10 and lim8 is 5: steps 1 to 5 just advance, steps 6 to 9 are
            // tested for angle and distance, and step 10 stops the search at the latest.
            const auto lim4 = static_cast<int32_t>(Round(double(nMin) / 4.0));
            const auto lim8 = static_cast<int32_t>(Round(double(nMin) / 8.0));
            // A tenth of the mean end-to-end distance of the two rows: 80 and 120 give 10.
            const float tol = 0.1f *
                              (vect3_distance(bande.PointHaut(0), bande.PointHaut(nbR - 1)) +
                               vect3_distance(bande.PointBas(0), bande.PointBas(nbS - 1))) /
                              2.0f;
            int32_t X = trouve.K;
            for (int32_t w = 1;; ++w) {
                bool arret = false;
                int32_t p = 0;
                if (versDebut) {
                    p = X - 1;
                    if (p < 0) {
                        arret = true;
                        p = 0;
                    }
                } else {
                    p = X + 1;
                    if (p >= nbR || p >= nbS) {
                        arret = true;
                        // Past the last column the search stays on the pair it already had, so the
                        // reference is always a column present in both rows.
                        p = X;
                    }
                }
                if (w >= lim4)
                    arret = true;
                if (w > lim8 || arret) {
                    // Stored before the tests, so the pair that ends the search is itself the
                    // reference.
                    reference = p;
                    if (!arret) {
                        float angle = vect3_angle(vect3_sub(bande.PointHaut(p), bande.PointBas(p)), e1);
                        // A cross pair has no direction, so the angle is folded into 0 to 90
                        // degrees: 170 counts as 10.
                        if (angle > std::numbers::pi_v<float> / 2.0f)
                            angle = std::fabs(angle - std::numbers::pi_v<float>);
                        arret = angle > kAngleMaxPaireReference ||
                                vect3_distance_to_line(Milieu(bande.PointHaut(p), bande.PointBas(p)), Pj,
                                                       Qj) > tol;
                    }
                }
                if (arret)
                    break;
                X = p;
            }
            const t_vect3 mRef = Milieu(bande.PointHaut(reference), bande.PointBas(reference));
            // This is the part of Pj - mRef perpendicular to the edge, scaled by the edge length
            // squared; only its direction matters. A positive product below means the point lies
            // on the reference's side of the edge, and the side is then switched.
            const t_vect3 w2 = vect3_cross(vect3_cross(e1, vect3_sub(Pj, mRef)), e1);
            if (vect3_dot(w2, vect3_sub(Pj, P)) > 0.0f)
                cote = !cote;
        }
    }

    const t_vect3 Pj = bande.P(trouve);
    const t_vect3 Qj = bande.Q(trouve);
    const t_vect3 Rj = bande.R(trouve);
    t_vect3 X = P;
    // Moves the point along the look direction into the triangle's plane. If they never meet, X is
    // set back to the point itself, whatever the failed call left in it.
    if (!IntersectionPlanTriangle(P, p_refNorm, Pj, Qj, Rj, X))
        X = P;
    // Corners go in as Q, P, R and their flat positions must follow in the same order. This branch
    // uses all three corners and ignores cote; the one below uses only edge QP and needs cote to
    // choose the side.
    if (p_CheckSensDevTriangle)
        return flatten_point_by_triangle(Qj, Pj, Rj, X, p_pinceBas.Items(trouve.L),
                                         p_pinceHaut.Items(trouve.K), platR(trouve));
    t_vect2 resultat{};
    float distance = 0.0f;
    flatten_point_by_segment(Qj, Pj, X, p_pinceBas.Items(trouve.L), p_pinceHaut.Items(trouve.K), cote,
                             resultat, distance);
    return resultat;
}

} // namespace tv
