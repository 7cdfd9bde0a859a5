// Resampling of polylines to a controlled density, Douglas-Peucker simplification, the ellipse,
// and moves of a polyline as a whole.
#include "curves/polygone_2d.h"

#include "foundation/list_ops.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace tv {

namespace {

// Distance from P to the line through A and C, divided by |C - A| when relative. A span of
// zero length has no line: the distance to A is taken, undivided.
float fleche(t_vect2 A, t_vect2 P, t_vect2 C, bool p_relative) {
    // The cross product is the distance times the base, so one division gives the distance and a
    // second makes it independent of scale. For A = (0, 0), C = (4, 0) and P = (1, 2) the distance
    // is 8 / 4 = 2 and the relative value 0.5.
    const t_vect2 AC = vect2_sub(A, C);
    const float base = vect2_length(AC);
    if (base <= 0.0f)
        return vect2_distance(A, P);
    const float d = std::fabs(vect2_cross(AC, vect2_sub(A, P))) / base;
    return p_relative ? d / base : d;
}

} // namespace

// Replaces the vertices by points spaced p_pas apart along the developed length. The first and
// last vertices survive; a corner in between survives only where a step happens to land on it.
void t_polygone_2d::discretiserSansTenirCompteDesCoinsParPas(float p_pas) {
    // A step that does not move forward would never reach the end.
    if (!(p_pas > 0.0f))
        return;
    // The points are rebuilt in place, so the source has to be copied before it is emptied.
    const std::vector<t_vect2> copie = Elements();
    vider();
    if (copie.empty())
        return;
    const size_t m = copie.size();
    Ajouter(copie[0]);
    // The running lengths are kept in double so that a step small against the length still
    // advances the target.
    double cible = p_pas;
    double S = 0.0;
    for (size_t i = 1; i < m; ++i) {
        t_vect2 u = vect2_sub(copie[i - 1], copie[i]);
        const float c = vect2_normalize(u);
        const double S0 = S;
        S += c;
        // One segment can hold several targets. With segments of length 5 and a step of 2, the
        // first takes the targets 2 and 4, and target 6 lands 1 into the second, measured from S0.
        while (S >= cible) {
            Ajouter(vect2_add_scaled(copie[i - 1], u, float(cible - S0)));
            cible += p_pas;
        }
    }
    // No step fitted. Without this, a polyline whose end lies within half a step of its start
    // would shrink to a single point.
    if (m > 1 && GetCount() == 1)
        Ajouter(copie[m - 1]);
    const int32_t n = GetCount();
    // Avoids a tiny last segment. On a straight line of length 10 with step 3, the point at 9 is
    // within 1.5 of the end and moves onto it; with length 11 it stays and the end is added after
    // it.
    if (vect2_distance_sq(Items(n - 1), copie[m - 1]) <= p_pas * p_pas / 4.0f) {
        if (n > 1 && m > 1)
            set_element(n - 1, copie[m - 1]);
    } else {
        Ajouter(copie[m - 1]);
    }
}

// Divides the developed length into p_nbSecs equal steps. Fewer than two points or no sections
// leave the polyline as it is.
void t_polygone_2d::discretiserSansTenirCompteDesCoins(int32_t p_nbSecs) {
    const int32_t n = GetCount();
    if (n < 2 || p_nbSecs < 1)
        return;
    // A negligible length gives no usable step, so the points are spread evenly on the straight
    // line between the ends instead.
    const float L = longueur_dev();
    if (std::fabs(L) >= kNegligibleLength) {
        discretiserSansTenirCompteDesCoinsParPas(L / float(p_nbSecs));
        return;
    }
    const t_vect2 P0 = Items(0);
    const t_vect2 Pn = Items(n - 1);
    const t_vect2 pas = vect2_scale(vect2_sub(P0, Pn), 1.0f / float(p_nbSecs));
    vider();
    for (int32_t k = 0; k < p_nbSecs; ++k)
        Ajouter(vect2_add_scaled(P0, pas, float(k)));
    // The end is added as stored, not computed, which makes p_nbSecs + 1 points with an exact last
    // one.
    Ajouter(Pn);
}

// p_loi holds successive shares of the developed length, not positions: 0.2, 0.3, 0.5 on a length
// of 10 put points at 2, 5 and 10. The walk over the segments only goes forward, so the shares
// must not be negative. An empty law leaves just the first point.
void t_polygone_2d::discretiserSansTenirCompteDesCoinsMethodeLoiRepartitionLDev(const t_liste_reels& p_loi) {
    // Coinciding neighbours go first, so that the segments used below have a direction to
    // normalise.
    retirer_doublons_consecutif(kDuplicatePointDistance, false, false);
    if (GetCount() < 2)
        return;
    const float L = longueur_dev();
    const std::vector<t_vect2> copie = Elements();
    const size_t m = copie.size();
    vider();
    Ajouter(copie[0]);

    size_t seg = 0; // the current segment runs from copie[seg] to copie[seg + 1]
    float debutSeg = 0.0f;
    float finSeg = vect2_distance(copie[0], copie[1]);
    float cible = 0.0f;
    for (int32_t k = 0; k < p_loi.GetCount(); ++k) {
        cible += L * p_loi.GET_valeur(k);
        // The bound keeps copie[seg + 1] valid. A target that rounding pushes past the total
        // length is placed on the prolonged last segment.
        while (finSeg < cible && seg + 2 < m) {
            ++seg;
            debutSeg = finSeg;
            finSeg += vect2_distance(copie[seg], copie[seg + 1]);
        }
        t_vect2 u = vect2_sub(copie[seg], copie[seg + 1]);
        vect2_normalize(u);
        Ajouter(vect2_add_scaled(copie[seg], u, cible - debutSeg));
    }
    // Forces the last point onto the original end, whatever the shares add up to.
    if (GetCount() > 1)
        set_element(GetCount() - 1, copie[m - 1]);
}

// Brings the polyline to p_nbSecs + 1 vertices without moving those that remain: missing ones are
// added as midpoints, surplus ones are removed by smallest sagitta.
void t_polygone_2d::discretiserSansTenirCompteDesCoinsMethodeFleche(int32_t p_nbSecs,
                                                                    bool p_calculFlechesRelatives) {
    if (GetCount() < 2 || p_nbSecs < 1)
        return;
    retirer_doublons_consecutif(kDuplicatePointDistance, false, false);
    // Every point coincided: nothing left to split.
    if (GetCount() < 2)
        return;
    const int32_t voulu = p_nbSecs + 1;

    // The longest segment is looked up again after each insertion, as the halves may no longer be
    // the longest. Midpoints lie on the existing segments, so the shape does not change.
    while (GetCount() < voulu) {
        const int32_t k = trouveIndiceDepSegmentPlusLong();
        inserer(vect2_middle(Items(k), Items(k + 1)), k + 1);
    }
    if (GetCount() <= voulu)
        return;

    // The end points carry a sagitta no inner point reaches, so they are never removed.
    constexpr float kEndSagitta = 1e10f;
    // fleches[i] belongs to Items(i), so each removal has to take place in both lists before the
    // neighbours are recalculated.
    std::vector<float> fleches(static_cast<size_t>(GetCount()));
    const auto calculer = [&](int32_t i) {
        if (i <= 0 || i >= GetCount() - 1)
            fleches[size_t(i)] = kEndSagitta;
        else
            fleches[size_t(i)] = fleche(Items(i - 1), Items(i), Items(i + 1), p_calculFlechesRelatives);
    };
    for (int32_t i = 0; i < GetCount(); ++i)
        calculer(i);
    while (GetCount() > voulu) {
        size_t kMin = 0;
        // On equal values the vertex nearest the start goes first. At least three vertices remain
        // inside this loop, so there is an inner one to remove.
        for (size_t i = 1; i < fleches.size(); ++i) {
            if (fleches[i] < fleches[kMin])
                kMin = i;
        }
        const int32_t k = int32_t(kMin);
        supprimer_element(k);
        fleches.erase(fleches.begin() + k);
        // The former neighbours now sit at k - 1 and k.
        if (k - 1 >= 0)
            calculer(k - 1);
        if (k < GetCount())
            calculer(k);
    }
}

// Reduces this polyline in place. The indices reported refer to the vertices as they were before
// the reduction, and the list may be null.
void t_polygone_2d::OptimiserNombrePtsMethodeDouglasPeuckers(float p_seuilDistance,
                                                             float p_seuilAngleCornerIfKeepCorners,
                                                             bool p_keepCorners,
                                                             t_liste_indice* p_listeIndicesPointsConserves) {
    t_polygone_2d reduit;
    DouglasPeucker(reduit, p_keepCorners, p_seuilDistance, p_seuilAngleCornerIfKeepCorners, nullptr,
                   p_listeIndicesPointsConserves);
    // The transfer from another polygon carries its sort key along: keep ours.
    reduit.SetCritereTri(GetCritereTri());
    vider();
    transfererFrom(reduit);
}

// Returns the number of vertices kept, except that fewer than three are copied unchanged and give
// 0. Both outputs are emptied first, and p_indicesConserves receives indices into this polyline in
// ascending order.
int32_t t_polygone_2d::DouglasPeucker(t_polygone_2d& p_destination, bool p_keepCorners, float p_seuilDistance,
                                      float p_seuilAngle, const t_liste_Boolean* p_pointsForces,
                                      t_liste_indice* p_indicesConserves) const {
    if (&p_destination == this) {
        // The reduction reads the source while it fills the destination.
        t_polygone_2d reduit;
        const int32_t nb = DouglasPeucker(reduit, p_keepCorners, p_seuilDistance, p_seuilAngle,
                                          p_pointsForces, p_indicesConserves);
        reduit.SetCritereTri(p_destination.GetCritereTri());
        p_destination.transfererFrom(reduit);
        return nb;
    }

    p_destination.vider();
    if (p_indicesConserves != nullptr)
        p_indicesConserves->vider();
    const int32_t n = GetCount();
    const auto& p = Elements();
    if (n < 3) {
        for (int32_t i = 0; i < n; ++i) {
            p_destination.Ajouter(p[size_t(i)]);
            if (p_indicesConserves != nullptr)
                p_indicesConserves->ajouter(i);
        }
        return 0;
    }

    std::vector<bool> garde(size_t(n), false);
    garde[0] = true;
    garde[size_t(n - 1)] = true;
    if (p_keepCorners) {
        // Corners and forced points are only marked as kept. The splitting below starts from the
        // whole range whatever the marks, and can only add to them.
        for (int32_t i = 1; i < n - 1; ++i) {
            if (std::fabs(AngleAuPoint(i, true, true)) > p_seuilAngle)
                garde[size_t(i)] = true;
        }
    }
    if (p_pointsForces != nullptr) {
        // The list of flags may be shorter than the polyline; the points beyond it are not forced.
        for (int32_t i = 1; i < n - 1 && i < p_pointsForces->GetCount(); ++i) {
            if (p_pointsForces->GET_valeur(i))
                garde[size_t(i)] = true;
        }
    }

    // The ranges still to split; a stack rather than recursion, as contours run to thousands of
    // points and a ragged one can nest as deep as it has points.
    const float seuil2 = p_seuilDistance * p_seuilDistance;
    std::vector<std::pair<int32_t, int32_t>> aFaire{{0, n - 1}};
    while (!aFaire.empty()) {
        const auto [premierId, dernierId] = aFaire.back();
        aFaire.pop_back();
        if (dernierId <= premierId + 1)
            continue;
        const t_vect2 A = p[size_t(premierId)];
        const t_vect2 B = p[size_t(dernierId)];
        const t_vect2 D = vect2_sub(A, B);
        const float D2 = vect2_length_sq(D);
        float dMax = 0.0f;
        int32_t kMax = -1;
        for (int32_t k = premierId + 1; k < dernierId; ++k) {
            const t_vect2 P = p[size_t(k)];
            // t is the projection scaled by D2, so it is compared with 0 and D2 before any
            // division. The distance is to the segment, not its line: for A = (0, 0), B = (4, 0),
            // P = (6, 1), t = 24 exceeds 16 and the squared distance to B is 5. On a closed
            // outline D2 and t are 0, so A is used and nothing is divided.
            const float t = vect2_dot(vect2_sub(A, P), D);
            t_vect2 ref;
            if (t <= 0.0f)
                ref = A;
            else if (t > D2)
                ref = B;
            else
                ref = vect2_add_scaled(A, D, t / D2);
            const float d = vect2_distance_sq(P, ref);
            if (d > dMax) {
                dMax = d;
                kMax = k;
            }
        }
        // kMax stays -1 when the inner points all lie on the segment. A point exactly at the
        // threshold is dropped.
        if (kMax < 0 || seuil2 >= dMax)
            continue;
        garde[size_t(kMax)] = true;
        // Both halves share kMax as an end, so each is shorter than the range it came from and the
        // splitting ends. Their order is free, because the result is read from garde.
        aFaire.emplace_back(kMax, dernierId);
        aFaire.emplace_back(premierId, kMax);
    }

    int32_t nb = 0;
    for (int32_t i = 0; i < n; ++i) {
        if (!garde[size_t(i)])
            continue;
        p_destination.Ajouter(p[size_t(i)]);
        if (p_indicesConserves != nullptr)
            p_indicesConserves->ajouter(i);
        ++nb;
    }
    return nb;
}

// The points follow the polar form of the ellipse with semi-axes a along x and b along y, at equal
// steps of the true angle. The last angle is a full turn, so the last point falls back on the
// first apart from rounding: N = 5 gives four distinct points.
void t_polygone_2d::FillEllipse(int32_t N, float a, float b) {
    vider();
    if (N < 1)
        return;
    const double pi = std::numbers::pi;
    for (int32_t k = 0; k < N; ++k) {
        // One point has no angular step: it sits at angle 0.
        const double theta = N > 1 ? 2.0 * pi * double(k) / double(N - 1) : 0.0;
        const double c = std::cos(theta);
        const double s = std::sin(theta);
        const double bc = double(b) * c;
        const double as = double(a) * s;
        // For a = 2 and b = 1, den is 1 at angle 0 and the radius is 2; at 90 degrees den is 2 and
        // the radius is 1.
        const double den = std::sqrt(bc * bc + as * as);
        // A flat ellipse has radius 0 where its zero semi-axis points.
        const double r = den > 0.0 ? double(a) * double(b) / den : 0.0;
        Ajouter({float(r * c), float(r * s)});
    }
}

void t_polygone_2d::TranslateBy(t_vect2 v) {
    auto edit = Edit();
    for (auto& P : *edit)
        P = vect2_add(P, v);
}

// Turns the points about A by the signed angle from AB to AC, which brings B's direction onto C's.
// With A = (0, 0), B = (1, 0) and C = (0, 1), the point (2, 0) goes to (0, 2).
void t_polygone_2d::RotateAboutThreePoints(t_vect2 A, t_vect2 B, t_vect2 C) {
    if (GetCount() == 0)
        return;
    const float theta = vect2_angle(vect2_sub(A, B), vect2_sub(A, C));
    auto edit = Edit();
    for (auto& P : *edit) {
        const t_vect2 AP = vect2_sub(A, P);
        const float r = vect2_length(AP);
        const float phi = vect2_angle({1.0f, 0.0f}, AP);
        const float angle = phi + theta;
        P = {A[0] + r * std::cos(angle), A[1] + r * std::sin(angle)};
    }
}

// Rewrites the points in the frame of the chord: x is the position along it and y the signed
// depth, both in chord lengths. From (1, 1) to (1, 3), the inner point (0, 2) becomes (0.5, 0.5).
void t_polygone_2d::SetAdim() {
    const int32_t n = GetCount();
    if (n == 0)
        return;
    auto edit = Edit();
    auto& p = *edit;
    if (n == 1) {
        p[0] = {0.0f, 0.0f};
        return;
    }
    const t_vect2 P0 = p[0];
    t_vect2 u = vect2_sub(P0, p[size_t(n - 1)]);
    const float L = vect2_normalize(u);
    for (int32_t i = 1; i < n - 1; ++i) {
        // Without a usable chord there is no frame, so the inner points are spread evenly along x
        // and their shape is given up.
        if (L > kNoDirectionLength) {
            const t_vect2 v = vect2_sub(P0, p[size_t(i)]);
            p[size_t(i)] = {vect2_dot(u, v) / L, vect2_cross(u, v) / L};
        } else {
            p[size_t(i)] = {float(i) / float(n - 1), 0.0f};
        }
    }
    // The ends are written directly, so they are exactly 0 and 1 without rounding.
    p[0] = {0.0f, 0.0f};
    p[size_t(n - 1)] = {1.0f, 0.0f};
}

// Fits the polyline between two points by a uniform scale, a rotation and a shift, which keep its
// shape. One or two points are simply set.
void t_polygone_2d::AccrochePolyOuvertSurPoints(t_vect2 p_Start, t_vect2 p_End) {
    const int32_t n = GetCount();
    if (n == 0)
        return;
    if (n == 1) {
        set_element(0, p_Start);
        return;
    }
    if (n == 2) {
        set_element(0, p_Start);
        set_element(1, p_End);
        return;
    }
    const float corde = longueur_corde();
    // A closed outline has no chord to fit: it is only moved onto p_Start.
    if (!(corde > kNoDirectionLength)) {
        Translate(*this, vect2_sub(Items(0), p_Start));
        return;
    }
    // A chord of 2 that has to span 6 gives k = 3; the same factor on both axes leaves the chord's
    // direction as it was.
    const float k = vect2_distance(p_Start, p_End) / corde;
    Scale(*this, {k, k});
    const float angle = vect2_angle(vect2_sub(Items(0), dernier()), vect2_sub(p_Start, p_End));
    Rotate(*this, Items(0), angle);
    // The shift comes last and is measured from where the first point is now, so it holds wherever
    // the scaling left that point.
    Translate(*this, vect2_sub(Items(0), p_Start));
}

} // namespace tv
