// The steps every panel and patch contour construction shares.
#include "panels/panel_contour.h"

#include "curves/courbe.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "seams/couture.h"
#include "surface/contour_zone.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace tv {

namespace {

// The corner list without its closing entry.
t_liste_indice sans_fermeture(const t_liste_indice* p_liste) {
    // The last entry is dropped whatever its value, so a null list and a list of one entry both
    // give an empty result.
    t_liste_indice coins;
    if (p_liste == nullptr)
        return coins;
    for (int32_t i = 0; i + 1 < p_liste->GetCount(); ++i)
        coins.ajouter(p_liste->get_valeur(i));
    return coins;
}

// The corners of p_coins on the cyclic stretch from p_debut to p_fin (both included) of an
// outline of p_n indices, in walking order from p_debut.
std::vector<int32_t> coins_du_parcours(const t_liste_indice& p_coins, bool p_sens, int32_t p_debut,
                                       int32_t p_fin, int32_t p_n) {
    // Steps from p_debut to c in the walking direction. Adding p_n keeps the remainder
    // non-negative as long as both indices lie in 0..p_n-1. With p_n 10, p_debut 8 and p_fin 2,
    // the upward stretch is 4 steps long: corner 9 (1 step) is kept and corner 5 (7 steps) is not.
    // Downward the stretch is 6 steps and corner 5, at 3, is kept.
    const auto pas = [&](int32_t c) {
        return p_sens ? (c - p_debut + p_n) % p_n : (p_debut - c + p_n) % p_n;
    };
    const int32_t longueur = pas(p_fin);
    std::vector<int32_t> coins;
    for (int32_t i = 0; i < p_coins.GetCount(); ++i) {
        const int32_t c = p_coins.get_valeur(i);
        if (c >= 0 && c < p_n && pas(c) <= longueur)
            coins.push_back(c);
    }
    std::stable_sort(coins.begin(), coins.end(), [&](int32_t x, int32_t y) { return pas(x) < pas(y); });
    return coins;
}

// Follows the corners of one list along a walk: the position of each one reached is recorded.
class SuiviCoins {
public:
    // p_coins must be in walking order, because only the front corner is ever compared.
    // pv_positions is held by reference and must outlive this object.
    SuiviCoins(std::vector<int32_t> p_coins, t_liste_indice& pv_positions)
        : f_coins(std::move(p_coins)), f_positions(pv_positions) {}
    // Consumes the corner without recording it. The loop also takes its repeats, so an index
    // listed twice yields one position.
    void Passer(int32_t p_indice) {
        while (f_suivant < f_coins.size() && f_coins[f_suivant] == p_indice)
            ++f_suivant;
    }
    // A corner the walk never reaches stays at the front and holds back all those after it.
    void Atteindre(int32_t p_indice, int32_t p_position) {
        if (f_suivant < f_coins.size() && f_coins[f_suivant] == p_indice) {
            f_positions.ajouter(p_position);
            Passer(p_indice);
        }
    }

private:
    std::vector<int32_t> f_coins;
    size_t f_suivant = 0;
    t_liste_indice& f_positions;
};

// Both contours grow together, so one position names the same point in 2D and in 3D.
void ajouter_point(PanelContourLists& pv_lists, t_vect2 p_2d, t_vect3 p_3d) {
    pv_lists.f_contour2d.Ajouter(p_2d);
    pv_lists.f_contour3d.ajouter(p_3d);
}

int32_t dernier_indice(const PanelContourLists& p_lists) {
    return p_lists.f_contour2d.GetCount() - 1;
}

// Whether the cyclic order of the four values, read from the first, is ascending.
bool ordre_cyclique(int32_t p_1, int32_t p_2, int32_t p_3, int32_t p_4) {
    // Tries the four rotations and accepts equal neighbours. (7, 9, 2, 5) passes, since from 2 it
    // reads 2, 5, 7, 9; (7, 2, 9, 5) fails from every start.
    const std::array<int32_t, 4> v{p_1, p_2, p_3, p_4};
    for (size_t r = 0; r < 4; ++r)
        if (v[r] <= v[(r + 1) % 4] && v[(r + 1) % 4] <= v[(r + 2) % 4] && v[(r + 2) % 4] <= v[(r + 3) % 4])
            return true;
    return false;
}

// The point is taken from the seam's curve, not its polyline, and its third coordinate is dropped.
t_vect2 extremite_2d(const t_couture& p_couture, float p_t) {
    const t_vect3 P = p_couture.Getcourbe()->Point_a(p_t);
    return {P[0], P[1]};
}

} // namespace

ZoneOutlineLists::ZoneOutlineLists(t_contour_zone& p_contour)
    : f_contour(p_contour), f_polygone2d(p_contour.Getpolygone_projete()),
      f_polygone3d(*p_contour.Getpolygone()), f_coins(sans_fermeture(p_contour.Getindices_coins())),
      f_coinsRecou(sans_fermeture(p_contour.Getindices_coinsAvecRecou())) {}

// Unlike the constructor above, this one keeps the corner lists as given and removes no closing
// entry.
ZoneOutlineLists::ZoneOutlineLists(t_contour_zone& p_contour, const t_polygone_2d& p_polygone2d,
                                   const t_polygone_3d& p_polygone3d, t_liste_indice p_coins,
                                   t_liste_indice p_coinsRecou)
    : f_contour(p_contour), f_polygone2d(p_polygone2d), f_polygone3d(p_polygone3d),
      f_coins(std::move(p_coins)), f_coinsRecou(std::move(p_coinsRecou)) {}

// The end index comes before the start index in the parameters. The two directions treat the ends
// differently: upward leaves out the start and adds the end, downward adds the start and leaves
// out the end. With 10 points, from 8 to 2, upward adds 9, 0, 1, 2 and downward adds 8, 7, 6, 5,
// 4, 3.
void WalkZoneOutline(PanelContourLists& pv_lists, bool p_sens, int32_t p_fin, int32_t p_debut,
                     const ZoneOutlineLists& p_zone) {
    const int32_t n = p_zone.f_polygone2d.GetCount();
    // Equal ends add nothing rather than a full turn. The range checks also protect the remainders
    // in coins_du_parcours and the loops below, which stop only on meeting p_fin.
    if (p_debut == p_fin || n == 0 || p_debut < 0 || p_debut >= n || p_fin < 0 || p_fin >= n)
        return;
    SuiviCoins coins(coins_du_parcours(p_zone.f_coins, p_sens, p_debut, p_fin, n), pv_lists.f_coins);
    SuiviCoins coinsRecou(coins_du_parcours(p_zone.f_coinsRecou, p_sens, p_debut, p_fin, n),
                          pv_lists.f_coinsRecou);
    // The point goes in first, so that dernier_indice is its own position: corners are recorded as
    // positions in the built contour, not as outline indices.
    const auto ajouter = [&](int32_t i) {
        ajouter_point(pv_lists, p_zone.f_polygone2d.get_element(i), p_zone.f_polygone3d.get_element(i));
        coins.Atteindre(i, dernier_indice(pv_lists));
        coinsRecou.Atteindre(i, dernier_indice(pv_lists));
    };
    int32_t i = p_debut;
    if (p_sens) {
        // The walk leaves along the segment from the start: its first point is not the contour's.
        coins.Passer(i);
        coinsRecou.Passer(i);
        do {
            i = i + 1 < n ? i + 1 : 0;
            ajouter(i);
        } while (i != p_fin);
        return;
    }
    ajouter(i);
    const bool depuisZero = p_debut == 0;
    for (;;) {
        // The end is tested before the closing point is skipped. In the other order, a walk from 0
        // to n - 1 would step over its end and never stop.
        i = i > 0 ? i - 1 : n - 1;
        if (i == p_fin)
            break;
        // The closing point repeats the start.
        if (depuisZero && i == n - 1)
            continue;
        ajouter(i);
    }
}

// The seam's end points come from its curve and its inner points from its polylines. Returns
// whether the seam's start was merged with the contour's last point.
bool AppendSeamToContour(PanelContourLists& pv_lists, t_couture& p_couture, bool p_sens) {
    const t_polygone_2d& poly2d = p_couture.Getpolygone2d_projection();
    const t_polygone_3d& poly3d = p_couture.Getpolygone3d();
    t_vect2 debut2d = extremite_2d(p_couture, 0.0f);
    t_vect2 fin2d = extremite_2d(p_couture, 1.0f);
    const int32_t n = std::min(poly3d.GetCount(), poly2d.GetCount());
    t_vect3 debut3d = n > 0 ? poly3d.premier() : t_vect3{};
    t_vect3 fin3d = n > 0 ? poly3d.dernier() : t_vect3{};
    // Swapping the ends here lets the rest treat both directions alike; only the anchors and the
    // inner points still look at p_sens.
    if (!p_sens) {
        std::swap(debut2d, fin2d);
        std::swap(debut3d, fin3d);
    }
    pv_lists.f_ancresDebut.push_back(p_sens ? p_couture.Getip1() : p_couture.Getip2());
    pv_lists.f_ancresFin.push_back(p_sens ? p_couture.Getip2() : p_couture.Getip1());

    // On a merge the existing last point stays in both contours and the seam's own start, 3D
    // position included, is not used.
    const bool fusion = pv_lists.f_contour2d.GetCount() > 0 &&
                        vect2_equal_tol(pv_lists.f_contour2d.dernier(), debut2d, geom_tolerance);
    if (!fusion)
        ajouter_point(pv_lists, debut2d, debut3d);
    const int32_t dernier = dernier_indice(pv_lists);
    // The last corner is compared by position in the plane, not by index, so a join already marked
    // is not marked twice. f_coins alone decides for both lists.
    if (pv_lists.f_coins.GetCount() == 0 ||
        !vect2_equal_tol(
            pv_lists.f_contour2d.get_element(pv_lists.f_coins.get_valeur(pv_lists.f_coins.GetCount() - 1)),
            pv_lists.f_contour2d.dernier(), geom_tolerance)) {
        pv_lists.f_coins.ajouter(dernier);
        pv_lists.f_coinsRecou.ajouter(dernier);
    }
    // Skips both polyline ends, which are added separately. With n of 5, the reverse direction
    // adds 3, 2, 1; with n of 2 or less there is nothing to add.
    for (int32_t k = 1; k + 1 < n; ++k) {
        const int32_t i = p_sens ? k : n - 1 - k;
        ajouter_point(pv_lists, poly2d.get_element(i), poly3d.get_element(i));
    }
    ajouter_point(pv_lists, fin2d, fin3d);
    pv_lists.f_coins.ajouter(dernier_indice(pv_lists));
    pv_lists.f_coinsRecou.ajouter(dernier_indice(pv_lists));
    return fusion;
}

// Finds the outline point farthest from the line through the ends of p_poly, then combines the
// side it lies on with its place between p_a and p_b. False is also the answer when there is no
// polyline, outline or candidate point to judge by.
bool ChooseOutlineWalkDirection(const t_polygone_2d& p_poly, int32_t p_a, int32_t p_b,
                                const t_polygone_2d& p_outline) {
    const int32_t n = p_outline.GetCount();
    if (p_poly.GetCount() < 2 || n == 0)
        return false;
    const t_vect2 A = p_poly.premier();
    const t_vect2 B = p_poly.dernier();
    int32_t p = -1;
    // Starts below zero so that a point lying on the line still counts as a candidate.
    float meilleure = -1.0f;
    for (int32_t k = 1; k <= n; ++k) {
        // Starts just after p_b and goes once round; the first of equally distant points is kept.
        // With n of 10, p_b of 8 and k of 3, i is 1.
        const int32_t i = ((p_b % n) + n + k) % n;
        if (i == p_a || i == p_b)
            continue;
        const float d = std::fabs(vect2_signed_distance_to_line(p_outline.get_element(i), A, B));
        if (d > meilleure) {
            meilleure = d;
            p = i;
        }
    }
    if (p < 0)
        return false;
    // True when walking up from p_b meets p before p_a, wrap-around included: p_a 2, p_b 6 and p 8
    // give true.
    const bool f = (p_b < p && p < p_a) || (p < p_a && p_a < p_b) || (p_a < p_b && p_b < p);
    return vect2_right_of_line(A, B, p_outline.get_element(p)) ? !f : f;
}

// Sets pv_sensG to false when G's first anchor is next to F's first, and to true when it is next
// to F's second. pv_sens is true when G's anchors lie on the upward stretch from F's second anchor
// to its first. Unless p_ancresLocales is set, p_F itself may be changed.
void OrderTwoBoundingSeams(t_couture& p_F, t_couture& p_G, const t_polygone_2d& p_outline,
                           bool p_ancresLocales, bool& pv_sens, bool& pv_sensG) {
    pv_sens = false;
    pv_sensG = false;
    const int32_t n = p_outline.GetCount();
    int32_t a = p_F.Getip1();
    int32_t b = p_F.Getip2();
    const int32_t c = p_G.Getip1();
    const int32_t e = p_G.Getip2();
    t_vect2 F1 = extremite_2d(p_F, 0.0f);
    t_vect2 F2 = extremite_2d(p_F, 1.0f);
    t_vect2 G1 = extremite_2d(p_G, 0.0f);
    t_vect2 G2 = extremite_2d(p_G, 1.0f);
    const auto point = [&](int32_t i) { return i >= 0 && i < n ? p_outline.get_element(i) : t_vect2{}; };
    // A pass that cannot decide adjusts an end or an anchor for the next one. If the second does
    // not decide either, the flags keep their last values.
    for (int passe = 0; passe < 2; ++passe) {
        const float dFa = vect2_distance_sq(point(a), F1);
        const float dFb = vect2_distance_sq(point(b), F2);
        // Both anchors are shared, so index order says nothing and the distances from the anchors
        // to the seam ends decide. Squared distances of 4 and 1 for F at a and b, against 1 and 4
        // for G, give true.
        if (c == a && b == e) {
            pv_sensG = false;
            const float dGa = vect2_distance_sq(point(a), G1);
            const float dGb = vect2_distance_sq(point(b), G2);
            if (dGa <= dFa && dGb >= dFb) {
                pv_sens = true;
                return;
            }
            if (dGa >= dFa && dGb <= dFb) {
                pv_sens = false;
                return;
            }
            // Makes dGa equal dFa on the next pass, so that dGb alone decides. If G is nearer at
            // both ends, the result is then false.
            G1 = F1;
            continue;
        }
        if (a == e && c == b) {
            pv_sensG = true;
            const float dGb = vect2_distance_sq(point(b), G1);
            const float dGa = vect2_distance_sq(point(a), G2);
            if (dGa <= dFa && dGb >= dFb) {
                pv_sens = true;
                return;
            }
            if (dGb <= dFa && dGa >= dFb) {
                pv_sens = false;
                return;
            }
            G2 = F1;
            continue;
        }
        // Each row is one way of meeting the four anchors going up the outline, and the first that
        // fits wins. Anchors a 2, b 6, e 7, c 9 fit the first row; a 2, c 4, e 5, b 8 fit the
        // third.
        const struct {
            bool ordre;
            bool sens;
            bool sensG;
        } ordres[] = {
            {ordre_cyclique(a, b, e, c), true, false},
            {ordre_cyclique(a, b, c, e), true, true},
            {ordre_cyclique(a, c, e, b), false, false},
            {ordre_cyclique(a, e, c, b), false, true},
        };
        for (const auto& o : ordres)
            if (o.ordre) {
                pv_sens = o.sens;
                pv_sensG = o.sensG;
                return;
            }
        // The seams cross: F's end nearest an end of G is moved onto it. An end on no segment of
        // the outline (a seam kept as a file held it, which the zone cannot place) crosses
        // nothing: F stays as it is, or its own save would change with a neighbour it cannot meet.
        const bool horsDuContour =
            !(a >= 0 && a < n && b >= 0 && b < n && c >= 0 && c < n && e >= 0 && e < n);
        const std::array<float, 4> d{vect2_distance_sq(F1, G1), vect2_distance_sq(F1, G2),
                                     vect2_distance_sq(F2, G1), vect2_distance_sq(F2, G2)};
        const float plusPetite = *std::min_element(d.begin(), d.end());
        size_t choix = 0;
        // Takes the first distance within the tolerance of the smallest, so near ties are settled
        // by the order of the array and not by rounding.
        while (choix < 3 && d[choix] - plusPetite >= kEgaliteDistancesCarrees)
            ++choix;
        if (p_ancresLocales || horsDuContour) {
            const std::array<int32_t*, 4> ancre{&a, &b, &a, &b};
            *ancre[choix] = choix == 0 || choix == 1 ? c : e;
            continue;
        }
        switch (choix) {
        case 0:
            p_F.set_p1_p2(G1, F2, c, b);
            break;
        case 1:
            p_F.set_p1_p2(F1, G1, a, c);
            break;
        case 2:
            p_F.set_p1_p2(G2, F2, e, b);
            break;
        default:
            p_F.set_p1_p2(F1, G2, a, e);
            break;
        }
        // Reads the anchors and ends back from the seam, so the next pass judges F as it now
        // stands.
        a = p_F.Getip1();
        b = p_F.Getip2();
        F1 = extremite_2d(p_F, 0.0f);
        F2 = extremite_2d(p_F, 1.0f);
    }
}

// Appends to pv_fins without clearing it. Five corners give the last four; otherwise the last two
// come first, followed by the two ends of the longest earlier stretch. With corners 0, 5, 9, 14,
// 20, 26 and the longest stretch from 5 to 9, the result is 20, 26, 5, 9.
void virtual_ends_from_corners(const t_liste_indice& p_coins, const t_polygone_3d& p_contour3d,
                               t_liste_indice& pv_fins) {
    const int32_t nc = p_coins.GetCount();
    if (nc == 5) {
        for (int32_t j = 1; j <= 4; ++j)
            pv_fins.ajouter(p_coins.get_valeur(j));
        return;
    }
    if (nc < 2)
        return;
    pv_fins.ajouter(p_coins.get_valeur(nc - 2));
    pv_fins.ajouter(p_coins.get_valeur(nc - 1));
    // Stopping at nc - 3 leaves out the stretch between the last two corners, already taken. With
    // two corners the range is empty and nothing more is added.
    const int32_t plusLong = longest_corner_stretch(p_coins, p_contour3d, 0, nc - 3);
    if (plusLong >= 0) {
        pv_fins.ajouter(p_coins.get_valeur(plusLong));
        pv_fins.ajouter(p_coins.get_valeur(plusLong + 1));
    }
}

void RemoveContourDuplicates(PanelContourLists& pv_lists) {
    int32_t i = 1;
    // The last point is never removed, even when it repeats the one before it.
    while (i < pv_lists.f_contour2d.GetCount() - 1) {
        if (!vect2_equal_tol(pv_lists.f_contour2d.get_element(i), pv_lists.f_contour2d.get_element(i - 1),
                             geom_tolerance)) {
            ++i;
            continue;
        }
        // i stays put after a removal, so the next point is compared with the same survivor and a
        // whole run shrinks to one point.
        pv_lists.f_contour2d.supprimer_element(i);
        pv_lists.f_contour3d.supprimer_element(i);
        // An index at the removed point moves to its surviving twin and later ones follow their
        // points. Removing point 4 turns 0, 4, 7 into 0, 3, 6. Two entries can end up equal.
        for (t_liste_indice* liste : {&pv_lists.f_coins, &pv_lists.f_coinsRecou, &pv_lists.f_debutsCoutures,
                                      &pv_lists.f_finsCoutures, &pv_lists.f_finsVirtuelles})
            for (int32_t k = 0; k < liste->GetCount(); ++k)
                if (liste->get_valeur(k) >= i)
                    liste->SET_valeur(k, liste->get_valeur(k) - 1);
    }
}

// Returns the position in p_coins of the corner that starts the stretch, or -1 when the range
// holds none. The first of equal lengths wins, and a zero length is accepted if nothing longer
// follows.
int32_t longest_corner_stretch(const t_liste_indice& p_coins, const t_polygone_3d& p_contour3d,
                               int32_t p_premier, int32_t p_dernier) {
    int32_t plusLong = -1;
    float longueurMax = 0.0f;
    for (int32_t j = std::max(p_premier, 0); j <= p_dernier && j + 1 < p_coins.GetCount(); ++j) {
        const float l = p_contour3d.longueur_dev_entre(p_coins.get_valeur(j), p_coins.get_valeur(j + 1));
        if (plusLong < 0 || l > longueurMax) {
            plusLong = j;
            longueurMax = l;
        }
    }
    return plusLong;
}

void corners_at_indices(const PanelContourLists& p_lists, const t_liste_indice& p_indices,
                        t_polygone_2d& pv_coins, t_polygone_3d& pv_coins3d) {
    for (int32_t k = 0; k < p_indices.GetCount(); ++k) {
        const int32_t i = p_indices.get_valeur(k);
        pv_coins.Ajouter(p_lists.f_contour2d.get_element(i));
        pv_coins3d.ajouter(p_lists.f_contour3d.get_element(i));
    }
    pv_coins.fermer();
    pv_coins3d.fermer();
}

// Here the last point can be removed too, while the first always stays. Entries of pv_indices are
// deleted, not renumbered, because the contour they point into does not change.
void remove_corner_duplicates(t_polygone_2d& pv_coins, t_polygone_3d& pv_coins3d,
                              t_liste_indice* pv_indices) {
    int32_t i = 1;
    while (i < pv_coins.GetCount()) {
        if (vect2_equal_tol(pv_coins.get_element(i), pv_coins.get_element(i - 1), geom_tolerance)) {
            pv_coins.supprimer_element(i);
            pv_coins3d.supprimer_element(i);
            // The index list may be shorter than the corner list; a corner beyond its end has no
            // entry to delete.
            if (pv_indices != nullptr && i < pv_indices->GetCount())
                pv_indices->supprimer_element(i);
        } else {
            ++i;
        }
    }
}

} // namespace tv
