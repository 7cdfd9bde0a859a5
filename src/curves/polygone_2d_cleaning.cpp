// Clean-up of polylines before they are measured or offset: repeated points, spikes, points
// crowding the ends of an open polyline.
#include "curves/polygone_2d.h"

#include "foundation/vect_math.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace tv {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Not a distance, an angle in radians: the largest difference between the angle at a spike tip
// and the angle between the two edges leading into it for the spike to be taken as a real corner
// of the outline.
constexpr double kNaturalSpikeGap = 0.7853981633974483;

} // namespace

void t_polygone_2d::retirer_doublons(float p_seuil) {
    auto edit = Edit();
    auto& p = *edit;
    for (int32_t i = 0; i < GetCount() - 2; ++i) {
        // The last point is never compared, so a closing point survives.
        for (int32_t k = GetCount() - 2; k > i; --k) {
            if (vect2_equal_tol(p[size_t(i)], p[size_t(k)], p_seuil))
                edit.Delete(k);
        }
    }
}

void t_polygone_2d::retirer_doublons_consecutif(float p_seuil, bool p_gardeCoin,
                                                bool p_conserveExtremiteEnPriorite) {
    auto edit = Edit();
    int32_t a = 0;
    while (a < GetCount() - 1) {
        const int32_t n = GetCount();
        if (!vect2_equal_tol(Items(a), Items(a + 1), p_seuil)) {
            ++a;
            continue;
        }
        if (p_gardeCoin && a > 0 && a < n - 2) {
            // The sharper corner survives.
            const float angleA = std::fabs(AngleAuPoint(a, true, true));
            const float angleB = std::fabs(AngleAuPoint(a + 1, true, true));
            if (angleA > angleB) {
                edit.Delete(a + 1);
            } else {
                edit.Delete(a);
                --a;
            }
        } else if (p_conserveExtremiteEnPriorite && a + 1 == n - 1) {
            edit.Delete(a);
        } else {
            edit.Delete(a + 1);
        }
    }
}

void t_polygone_2d::retirerPointes(float p_angleRadMin, bool p_conservePointesNaturelles) {
    const int32_t n = GetCount();
    if (n < 3)
        return;

    // Detection on the points as they are. B is the last vertex kept, so after a spike the next
    // test looks back past it.
    std::vector<int32_t> pointes;
    t_vect2 B = Items(0);
    t_vect2 V = Items(1);
    for (int32_t i = 1; i <= n - 2; ++i) {
        const t_vect2 C = Items(i + 1);
        const float pointe = std::fabs(vect2_angle(vect2_sub(V, B), vect2_sub(V, C)));
        if (pointe < p_angleRadMin)
            pointes.push_back(i);
        else
            B = V;
        V = C;
    }
    if (pointes.empty())
        return;

    const bool ferme = IsFerme(kClosedEndsDistance);
    const auto estNaturelle = [&](int32_t s) {
        const t_vect2 S = Items(s);
        const int32_t iLoin = trouveIndicePointPlusLoin(S);
        if (iLoin < 0)
            return false;
        const t_vect2 F = Items(iLoin);
        const int32_t a = IndicePointPrecedentNonConfondu(s, ferme, ferme);
        const int32_t b = IndicePointSuivantNonConfondu(s, ferme, ferme);
        const float dS = vect2_distance_sq(F, S);
        // Only a spike pointing away from the body can be a real corner.
        if (!(dS > vect2_distance_sq(F, Items(a)) && dS > vect2_distance_sq(F, Items(b))))
            return false;
        const int32_t aa = IndicePointPrecedentNonConfondu(a, ferme, ferme);
        const int32_t bb = IndicePointSuivantNonConfondu(b, ferme, ferme);
        const float l1 = vect2_angle(vect2_sub(S, Items(a)), vect2_sub(S, Items(b)));
        const float l2 = vect2_angle(vect2_sub(Items(a), Items(aa)), vect2_sub(Items(b), Items(bb)));
        return std::fabs(double(l1) - double(l2)) < kNaturalSpikeGap;
    };
    // From the last spike to the first, so that the earlier indices stay valid.
    for (auto it = pointes.rbegin(); it != pointes.rend(); ++it) {
        if (p_conservePointesNaturelles && estNaturelle(*it))
            continue;
        supprimer_element(*it);
    }
}

void t_polygone_2d::retirerPointesPolyOuvert(float p_angleRadMin) {
    std::vector<float> angles(static_cast<size_t>(GetCount()));
    for (int32_t i = 0; i < GetCount(); ++i)
        angles[size_t(i)] = std::fabs(AngleAuPoint(i, false, false));
    int32_t i = 1;
    while (i < GetCount() - 1 && GetCount() > 2) {
        if (std::fabs(angles[size_t(i)] - kPi) < p_angleRadMin) {
            supprimer_element(i);
            angles.erase(angles.begin() + i);
            // The two points that have just become neighbours turn differently now.
            angles[size_t(i - 1)] = std::fabs(AngleAuPoint(i - 1, false, false));
            angles[size_t(i)] = std::fabs(AngleAuPoint(i, false, false));
            i = i - 1 > 0 ? i - 1 : 1;
        } else {
            ++i;
        }
    }
}

void t_polygone_2d::RetirerPointsTropProchesLimites(float p_facteur) {
    if (GetCount() == 0)
        return;
    const float limite = vect2_distance(Items(0), dernier()) * p_facteur;
    if (GetCount() > 2 && vect2_distance(Items(0), Items(1)) < limite)
        supprimer_element(1);
    const int32_t n = GetCount();
    if (n >= 3 && vect2_distance(Items(n - 1), Items(n - 2)) < limite)
        supprimer_element(n - 2);
}

void t_polygone_2d::RetirerPointsTropProchesLimitesMethode2(float p_facteur) {
    if (GetCount() > 3 && vect2_distance(Items(0), Items(1)) < p_facteur * vect2_distance(Items(1), Items(2)))
        supprimer_element(1);
    const int32_t n = GetCount();
    if (n >= 4 &&
        vect2_distance(Items(n - 1), Items(n - 2)) < p_facteur * vect2_distance(Items(n - 2), Items(n - 3)))
        supprimer_element(n - 2);
}

} // namespace tv
