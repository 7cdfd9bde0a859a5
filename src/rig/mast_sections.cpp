#include "rig/mast_sections.h"

#include "curves/crossings2d.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "platform/notifier.h"
#include "platform/number_text.h"
#include "rig/pmat.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

namespace tv {

namespace {

// Twice the area the closed outline encloses, positive when it runs counter-clockwise.
double aire_orientee(const t_polygone_2d& p_outline) {
    const auto& p = p_outline.Elements();
    double somme = 0.0;
    for (size_t k = 0; k < p.size(); ++k) {
        const t_vect2& a = p[k];
        const t_vect2& b = p[(k + 1) % p.size()];
        somme += double(a[0]) * double(b[1]) - double(b[0]) * double(a[1]);
    }
    return somme;
}

constexpr double kPi = std::numbers::pi;

// ---- signatures ---------------------------------------------------------------------------------

// The angle of a point seen from the centre, from +x.
double point_angle(t_vect2 p_point, t_vect2 p_centre) {
    return vect2_angle({1.0f, 0.0f}, vect2_sub(p_centre, p_point));
}

// The signature of vertex k of an outline taken as open: the angle of the point, and the angle of
// the bisector there (0 at the first point, pi at the last).
t_vect2 vertex_signature(const t_polygone_2d& p_outline, t_vect2 p_centre, int32_t p_k) {
    double bissectrice = 0.0;
    if (p_k == p_outline.GetCount() - 1)
        bissectrice = kPi;
    else if (p_k > 0)
        bissectrice = vect2_angle({1.0f, 0.0f}, p_outline.GetVecteurBissectricePolyOuvert(p_k));
    return {float(point_angle(p_outline.Items(p_k), p_centre)), float(bissectrice)};
}

// An angle moved by a full turn towards a reference when they lie more than half a turn apart.
double towards(double p_angle, double p_reference) {
    if (std::fabs(p_reference - p_angle) > kPi)
        return p_angle + (p_angle < p_reference ? 2.0 * kPi : -2.0 * kPi);
    return p_angle;
}

double signature_cost(t_vect2 p_a, t_vect2 p_b) {
    return std::fabs(double(p_a[0]) - towards(p_b[0], p_a[0])) +
           std::fabs(double(p_a[1]) - towards(p_b[1], p_a[1]));
}

// The greedy pairing of two signatures: the cheapest pair first, then the cheapest of the indices
// left, and so on. pv_pairesB[b] is the index of A paired with b, -1 when none; likewise for A.
void match_signatures(const t_liste_vect2& p_A, const t_liste_vect2& p_B, std::vector<int32_t>& pv_pairesA,
                      std::vector<int32_t>& pv_pairesB) {
    t_liste_indice restantsA;
    t_liste_indice restantsB;
    for (int32_t a = 0; a < p_A.GetCount(); ++a)
        restantsA.ajouter(a);
    for (int32_t b = 0; b < p_B.GetCount(); ++b)
        restantsB.ajouter(b);
    std::vector<SignaturePair> candidats;
    ListerAppariementsSignatures(restantsA, restantsB, p_A, candidats, p_B);
    pv_pairesA.assign(size_t(p_A.GetCount()), -1);
    pv_pairesB.assign(size_t(p_B.GetCount()), -1);
    // Taking the candidates in cost order, skipping those whose index is taken, is the same as
    // listing the cheapest pair again after each choice.
    for (const SignaturePair& c : candidats) {
        if (pv_pairesA[size_t(c.indiceA)] >= 0 || pv_pairesB[size_t(c.indiceB)] >= 0)
            continue;
        pv_pairesA[size_t(c.indiceA)] = c.indiceB;
        pv_pairesB[size_t(c.indiceB)] = c.indiceA;
    }
}

// The nearest section with a prepared outline before (p_pas -1) or after (p_pas 1) p_i; -1 when
// none.
int32_t neighbour_section(const t_liste_polygone_2d& p_polys, int32_t p_i, int32_t p_pas) {
    for (int32_t k = p_i + p_pas; k >= 0 && k < p_polys.GetCount(); k += p_pas)
        if (p_polys.get_element(k) != nullptr)
            return k;
    return -1;
}

// The corners of a prepared outline taken as open: its ends, and the vertices turning by more than
// the corner angle; and the signature of each.
void initial_corners(const t_polygone_2d& p_outline, t_vect2 p_centre, t_liste_indice& pv_coins,
                     t_liste_vect2& pv_signature) {
    const int32_t n = p_outline.GetCount();
    pv_coins.vider();
    pv_coins.ajouter(0);
    for (int32_t k = 1; k + 1 < n; ++k)
        if (std::fabs(p_outline.AngleAuPoint(k, false, false)) > kSectionCornerAngle)
            pv_coins.ajouter(k);
    pv_coins.ajouter(n - 1);
    pv_signature.vider();
    for (int32_t k : pv_coins)
        pv_signature.Ajouter(vertex_signature(p_outline, p_centre, k));
}

// The first p_par items move to the end.
template <class T> void rotate_left(std::vector<T>& p_items, int32_t p_par) {
    if (p_par > 0 && p_par < static_cast<int32_t>(p_items.size()))
        std::rotate(p_items.begin(), p_items.begin() + p_par, p_items.end());
}

// ---- preparation of a custom outline ---------------------------------------------------------------

// The outline cleaned for matching: no repeated points, no concave vertices; its centre.
std::unique_ptr<t_polygone_2d> prepare_outline(const t_polygone_2d& p_outline, t_vect2& pv_centre) {
    auto G = std::make_unique<t_polygone_2d>(p_outline);
    const auto centre_of = [&G]() {
        t_vect2 c = G->GetBaryCentre();
        if (std::fabs(c[1]) < kSectionCentreLineDistance)
            c[1] = 0.0f;
        return c;
    };
    pv_centre = centre_of();
    G->retirer_doublons_consecutif(geom_tolerance, false, true);

    const float sens = G->SensRotationIsTrigo() ? 1.0f : -1.0f;
    const auto concave = [&G, sens](int32_t p_k) { return G->AngleAuPoint(p_k, true, true) * sens < 0.0f; };
    int32_t i = 1;
    while (i <= G->GetCount() - 2) {
        if (concave(i)) {
            G->supprimer_element(i);
            i = std::max(1, i - 1);
        } else {
            ++i;
        }
    }
    if (G->GetCount() > 3 && std::fabs(G->Items(0)[1] - pv_centre[1]) >= kSectionCentreLineDistance) {
        while (G->GetCount() >= 4 && concave(0)) {
            G->supprimer_element(0);
            G->set_element(G->GetCount() - 1, G->Items(0));
        }
        pv_centre = centre_of();
    }
    return G;
}

bool winds_too_much(const t_polygone_2d& p_G, t_vect2 p_centre) {
    return p_G.IsFerme(kSectionCentreLineDistance) &&
           std::fabs(double(p_G.GetAngleRotationTotal(p_centre))) > kSectionWindingLimit;
}

// ---- the rings ------------------------------------------------------------------------------------

struct RingSettings {
    int32_t N = 3;
    int32_t methode = 0;
    bool symetrique = true;
    // Points of a half ring (of the whole ring when not symmetric).
    int32_t B = 3;
    // The span counts of the first matched section, which every later one reuses.
    std::vector<int32_t> comptes;
    bool comptesFixes = false;
};

// The point where the ray from p_centre in direction p_angle leaves p_G: the farther of two
// crossings, the only one, or p_centre when there is none.
t_vect2 ray_point(const t_polygone_2d& p_G, t_vect2 p_centre, double p_angle, bool p_uneSuffit) {
    t_res_idpoly res;
    IntersectLineWithPolygon2d(p_G, p_centre, {float(std::cos(p_angle)), float(std::sin(p_angle))}, res);
    if (res.nombre >= 2)
        return res.point[1];
    if (res.nombre == 1 && p_uneSuffit)
        return res.point[0];
    return p_centre;
}

// The span counts of one section: the first matched section computes them from the extra points
// the half ring needs, shared out by angle or by length; later sections reuse them (0 for spans
// the first one did not have); then the total is brought to B.
std::vector<int32_t> span_counts(const t_polygone_2d& p_G, t_vect2 p_centre, const t_liste_indice& p_K,
                                 bool p_ferme, RingSettings& p_reglages) {
    const int32_t m = p_K.GetCount() - 1;
    const int32_t B = p_reglages.B;
    const int32_t extra = B - p_K.GetCount();
    const double longueur = p_G.longueur_dev();
    std::vector<double> longueurs(size_t(std::max(m, 0)));
    for (int32_t j = 0; j < m; ++j)
        longueurs[size_t(j)] =
            p_G.fragment(j == 0 ? 0 : p_K.get_valeur(j), p_K.get_valeur(j + 1), p_ferme, true)
                ->longueur_dev();

    std::vector<int32_t> comptes(size_t(std::max(m, 0)), 0);
    int32_t total = p_K.GetCount();
    for (int32_t j = 0; j < m; ++j) {
        const int32_t s = j == 0 ? 0 : p_K.get_valeur(j);
        const int32_t e = p_K.get_valeur(j + 1);
        int64_t compte = 0;
        if (p_reglages.comptesFixes) {
            compte = j < static_cast<int32_t>(p_reglages.comptes.size()) ? p_reglages.comptes[size_t(j)] : 0;
        } else if (p_reglages.methode >= 1 && p_reglages.methode <= 6 && p_reglages.methode != 5) {
            compte = longueur > 0.0 ? Round(extra * longueurs[size_t(j)] / longueur) : 0;
        } else if (p_reglages.methode == 5) {
            const double reste = longueur - longueurs[size_t(m - 1)];
            compte = j < m - 1 && reste > 0.0 ? Round(extra * longueurs[size_t(j)] / reste) : 0;
        } else {
            const double ecart = point_angle(p_G.Items(e), p_centre) - point_angle(p_G.Items(s), p_centre);
            compte = Round(extra * ecart / kPi);
        }
        const int64_t P = total + compte;
        if (P > B)
            compte -= P - B;
        if (j == m - 1 && P < B)
            compte += B - P;
        comptes[size_t(j)] = static_cast<int32_t>(std::max<int64_t>(compte, 0));
        total += comptes[size_t(j)];
    }
    if (!p_reglages.comptesFixes) {
        p_reglages.comptes = comptes;
        p_reglages.comptesFixes = true;
    }
    return comptes;
}

// The p_compte points strictly inside the span p_F (from its first to its last point), placed by
// the method.
void span_points(const t_polygone_2d& p_G, t_vect2 p_centre, int32_t p_s, int32_t p_e, t_polygone_2d& p_F,
                 int32_t p_compte, int32_t p_methode, t_polygone_2d& pv_anneau) {
    if (p_compte <= 0)
        return;
    const bool parAngle = p_methode < 1 || p_methode > 6;
    if (parAngle) {
        const double as = point_angle(p_G.Items(p_s), p_centre);
        const double ae = point_angle(p_G.Items(p_e), p_centre);
        for (int32_t k = 1; k <= p_compte; ++k)
            pv_anneau.Ajouter(ray_point(p_G, p_centre, as + (ae - as) * k / (p_compte + 1), true));
        return;
    }
    if (p_methode != 1 && p_methode != 6) {
        t_polygone_2d reechantillonne(p_F);
        if (p_methode == 2) {
            reechantillonne.discretiserSansTenirCompteDesCoinsMethodeFleche(p_compte + 1, false);
        } else {
            t_liste_reels loi;
            LoiRepartitionProgressive(p_compte + 1, loi);
            reechantillonne.discretiserSansTenirCompteDesCoinsMethodeLoiRepartitionLDev(loi);
        }
        // A span too short to resample keeps the even spacing below.
        if (reechantillonne.GetCount() == p_compte + 2) {
            for (int32_t k = 1; k <= p_compte; ++k)
                pv_anneau.Ajouter(reechantillonne.Items(k));
            return;
        }
    }
    const float L = p_F.longueur_dev();
    for (int32_t k = 1; k <= p_compte; ++k)
        pv_anneau.Ajouter(p_F.PointaRel(float(k) / float(p_compte + 1), L, false));
}

// The ring of a matched custom outline: the corners of its prepared outline with the span points
// between them, mirrored when symmetric.
std::unique_ptr<t_polygone_2d> matched_ring(const t_polygone_2d& p_G, t_vect2 p_centre,
                                            const t_liste_indice& p_K, RingSettings& p_reglages) {
    auto anneau = std::make_unique<t_polygone_2d>();
    const bool ferme = p_G.GetCount() > 2 && p_G.IsFerme(geom_tolerance);
    const std::vector<int32_t> comptes = span_counts(p_G, p_centre, p_K, ferme, p_reglages);
    for (int32_t j = 0; j + 1 < p_K.GetCount(); ++j) {
        const int32_t s = j == 0 ? 0 : p_K.get_valeur(j);
        const int32_t e = p_K.get_valeur(j + 1);
        anneau->Ajouter(p_G.Items(s));
        std::unique_ptr<t_polygone_2d> F = p_G.fragment(s, e, ferme, true);
        span_points(p_G, p_centre, s, e, *F, comptes[size_t(j)], p_reglages.methode, *anneau);
    }
    anneau->Ajouter(p_G.dernier());
    if (p_reglages.methode == 4 || p_reglages.methode == 5)
        anneau->inverser();
    if (p_reglages.symetrique) {
        auto edit = anneau->Edit();
        auto& points = *edit;
        for (int32_t k = static_cast<int32_t>(points.size()) - 2; k >= 0; --k)
            points.push_back({points[size_t(k)][0], 2.0f * p_centre[1] - points[size_t(k)][1]});
    }
    return anneau;
}

// The ring of an outline that winds too much to be matched: rays from the centre at even angles,
// then the sharpest corners of the outline put in place of their nearest ring points, each on its
// own side of the centre line. The points on the centre line (0 and the middle) stay.
std::unique_ptr<t_polygone_2d> ray_ring(const t_polygone_2d& p_G, t_vect2 p_centre, int32_t p_N) {
    auto anneau = std::make_unique<t_polygone_2d>();
    for (int32_t k = 0; k < p_N; ++k)
        anneau->Ajouter(ray_point(p_G, p_centre, 2.0 * kPi * k / (p_N - 1), false));

    struct Coin {
        t_vect2 point;
        float angle;
    };
    std::vector<Coin> coins;
    const float seuilHauteur = float(p_G.cadre(true).hauteur / kRayCornerHeightDivisor);
    for (int32_t k = 0; k + 1 < p_G.GetCount(); ++k) {
        const float angle = std::fabs(p_G.AngleAuPoint(k, true, true));
        if (angle > kSectionCornerAngle && std::fabs(p_G.Items(k)[1] - p_centre[1]) > seuilHauteur)
            coins.push_back({p_G.Items(k), angle});
    }
    std::stable_sort(coins.begin(), coins.end(),
                     [](const Coin& a, const Coin& b) { return a.angle > b.angle; });

    const int32_t milieu = static_cast<int32_t>(Round((p_N - 1) / 2.0));
    std::vector<bool> remplace(size_t(p_N), false);
    auto edit = anneau->Edit();
    auto& points = *edit;
    for (const Coin& coin : coins) {
        const bool dessous = coin.point[1] <= p_centre[1];
        const int32_t debut = dessous ? p_N - 2 : 1;
        const int32_t fin = dessous ? p_N - p_N / 2 : p_N / 2 - 1;
        const int32_t pas = dessous ? -1 : 1;
        int32_t meilleur = -1;
        float distMin = 0.0f;
        for (int32_t k = debut; dessous ? k >= fin : k <= fin; k += pas) {
            if (k == 0 || k == milieu || remplace[size_t(k)])
                continue;
            const float d = vect2_distance_sq(points[size_t(k)], coin.point);
            if (meilleur < 0 || d < distMin) {
                meilleur = k;
                distMin = d;
            }
        }
        if (meilleur >= 0) {
            points[size_t(meilleur)] = coin.point;
            remplace[size_t(meilleur)] = true;
        }
    }
    return anneau;
}

// The ring of a custom outline kept as drawn: its own points, thinned at the flattest vertices or
// completed at the middle of the longest segments to N points. The mid-height points of its right
// and left sides stay, and a closed ring starts at the right one.
std::unique_ptr<t_polygone_2d> unresampled_ring(const t_polygone_2d& p_outline, t_vect2 p_offset,
                                                int32_t p_N) {
    auto anneau = std::make_unique<t_polygone_2d>(p_outline);
    anneau->TranslateBy(p_offset);
    anneau->retirer_doublons_consecutif(geom_tolerance, false, true);
    const t_cadre cadre = p_outline.cadre(true);
    const float miHauteur = 0.5f * (cadre.minY + cadre.MaxY);
    const t_vect2 droite = vect2_add(t_vect2{cadre.MaxX, miHauteur}, p_offset);
    const t_vect2 gauche = vect2_add(t_vect2{cadre.minX, miHauteur}, p_offset);

    while (anneau->GetCount() > p_N) {
        t_liste_indice proteges;
        for (int32_t k = 0; k < anneau->GetCount(); ++k)
            if (vect2_within_tol(anneau->Items(k), droite, geom_tolerance) ||
                vect2_within_tol(anneau->Items(k), gauche, geom_tolerance))
                proteges.ajouter(k);
        const int32_t k = anneau->trouveIndicePointAnglePlusFaible(true, &proteges);
        if (k < 0)
            break;
        anneau->supprimer_element(k);
    }
    while (anneau->GetCount() < p_N) {
        const int32_t k = anneau->trouveIndiceDepSegmentPlusLong();
        if (k < 0)
            anneau->Ajouter({0.0f, 0.0f});
        else
            anneau->inserer(vect2_middle(anneau->Items(k), anneau->Items(k + 1)), k + 1);
    }
    if (anneau->GetCount() > 2 && anneau->IsFerme(geom_tolerance)) {
        const int32_t debut = anneau->trouveIndicePointPlusProche(droite);
        if (debut > 0 && debut < anneau->GetCount() - 1)
            anneau->StartPolyFermeAtIndice(debut);
    }
    return anneau;
}

// Each problem is told once per build of the rings.
void tell_once(const char* p_texte, bool& pv_dit) {
    if (pv_dit)
        return;
    pv_dit = true;
    Notice(p_texte);
}

} // namespace

// ---- matching --------------------------------------------------------------------------------------

void ListerAppariementsSignatures(const t_liste_indice& p_restantsA, const t_liste_indice& p_restantsB,
                                  const t_liste_vect2& p_signatureA, std::vector<SignaturePair>& pv_candidats,
                                  const t_liste_vect2& p_signatureB) {
    pv_candidats.clear();
    for (int32_t a : p_restantsA) {
        for (int32_t b : p_restantsB) {
            const double cout = signature_cost(p_signatureA.Items(a), p_signatureB.Items(b));
            if (cout < kSectionMatchCostLimit)
                pv_candidats.push_back({cout, a, b});
        }
    }
    std::stable_sort(pv_candidats.begin(), pv_candidats.end(),
                     [](const SignaturePair& x, const SignaturePair& y) { return x.cout < y.cout; });
}

void ApparierCoinsSections(const t_liste_polygone_2d& p_polys, const t_liste_vect2& p_centres,
                           int32_t p_indice, t_liste_indice& pv_starts,
                           std::vector<t_liste_vect2>& pv_signatures, t_liste_liste_indice& pv_coins) {
    // Each section is matched with the one before it on the way up, then, on the way back, with
    // the one after it once that one is complete: what recursing from section to section does,
    // without a stack as deep as the mast has sections.
    std::vector<int32_t> ordre;
    for (int32_t i = std::max(p_indice, 0); i < p_polys.GetCount(); ++i)
        if (p_polys.get_element(i) != nullptr)
            ordre.push_back(i);

    for (int32_t i : ordre) {
        t_liste_vect2& S = pv_signatures[size_t(i)];
        initial_corners(*p_polys.get_element(i), p_centres.Items(i), *pv_coins.get_liste(i), S);
        const int32_t precedente = neighbour_section(p_polys, i, -1);
        if (precedente < 0)
            continue;
        const t_liste_vect2& A = pv_signatures[size_t(precedente)];
        std::vector<int32_t> pairesA;
        std::vector<int32_t> pairesS;
        match_signatures(A, S, pairesA, pairesS);
        for (int32_t a = 0; a < A.GetCount(); ++a)
            if (pairesA[size_t(a)] < 0)
                S.Ajouter(A.Items(a));
    }

    for (auto it = ordre.rbegin(); it != ordre.rend(); ++it) {
        const int32_t i = *it;
        t_liste_vect2& S = pv_signatures[size_t(i)];
        const int32_t suivante = neighbour_section(p_polys, i, 1);
        if (suivante < 0) {
            pv_starts.SET_valeur(i, 0);
        } else {
            const t_liste_vect2& T = pv_signatures[size_t(suivante)];
            const int32_t debutSuivante = pv_starts.get_valeur(suivante);
            std::vector<int32_t> pairesS;
            std::vector<int32_t> pairesT;
            match_signatures(S, T, pairesS, pairesT);
            for (int32_t t = 0; t < T.GetCount(); ++t) {
                int32_t indiceDansS = pairesT[size_t(t)];
                if (indiceDansS < 0)
                    indiceDansS = S.Ajouter(T.Items(t));
                if (t == debutSuivante)
                    pv_starts.SET_valeur(i, indiceDansS);
            }
        }
        RecalerCoinsSection(p_polys, p_centres, i, pv_starts, pv_signatures, pv_coins);
    }
}

void RecalerCoinsSection(const t_liste_polygone_2d& p_polys, const t_liste_vect2& p_centres, int32_t p_indice,
                         t_liste_indice& pv_starts, std::vector<t_liste_vect2>& pv_signatures,
                         t_liste_liste_indice& pv_coins) {
    const t_polygone_2d* G = p_polys.get_element(p_indice);
    if (G == nullptr || G->GetCount() == 0)
        return;
    const t_vect2 centre = p_centres.Items(p_indice);
    t_liste_vect2& S = pv_signatures[size_t(p_indice)];
    t_liste_indice& coins = *pv_coins.get_liste(p_indice);

    std::vector<t_vect2> signaturesPoints;
    for (int32_t k = 0; k < G->GetCount(); ++k)
        signaturesPoints.push_back(vertex_signature(*G, centre, k));

    const int32_t debut = pv_starts.get_valeur(p_indice);
    int32_t coinDebut = -1;
    coins.vider();
    for (int32_t e = 0; e < S.GetCount(); ++e) {
        int32_t meilleur = 0;
        double coutMin = 0.0;
        for (int32_t k = 0; k < G->GetCount(); ++k) {
            const double cout = signature_cost(S.Items(e), signaturesPoints[size_t(k)]);
            if (k == 0 || cout < coutMin) {
                meilleur = k;
                coutMin = cout;
            }
        }
        coins.ajouter(meilleur);
        if (e == debut)
            coinDebut = meilleur;
    }
    coins.trier(true);
    for (int32_t k = 0; k + 1 < coins.GetCount(); ++k)
        if (coins.get_valeur(k) == coins.get_valeur(k + 1) && !DecalerIndiceCoin(coins, k, false))
            DecalerIndiceCoin(coins, k + 1, true);

    S.vider();
    for (int32_t k : coins)
        S.Ajouter(signaturesPoints[size_t(k)]);
    if (coinDebut < 0)
        return;
    // The remembered corner may have been moved aside: take the nearest entry then.
    int32_t position = 0;
    for (int32_t k = 1; k < coins.GetCount(); ++k)
        if (std::abs(coins.get_valeur(k) - coinDebut) < std::abs(coins.get_valeur(position) - coinDebut))
            position = k;
    pv_starts.SET_valeur(p_indice, position);
}

bool DecalerIndiceCoin(t_liste_indice& pv_liste, int32_t p_position, bool p_versLeHaut) {
    const int32_t n = pv_liste.GetCount();
    if (p_position < 0 || p_position >= n)
        return false;
    const int32_t pas = p_versLeHaut ? 1 : -1;
    // The ends of the list never give room.
    const auto ecart = [&](int32_t k) {
        if (k <= 0 || k >= n - 1)
            return -1;
        return std::abs(pv_liste.get_valeur(k) - pv_liste.get_valeur(k + pas));
    };
    bool place = false;
    for (int32_t k = p_position; k > 0 && k < n - 1 && !place; k += pas)
        place = ecart(k) > 1;
    if (!place)
        return false;
    for (int32_t k = p_position; k >= 0 && k < n; k += pas) {
        pv_liste.SET_valeur(k, pv_liste.get_valeur(k) + pas);
        const int32_t voisin = k + pas;
        if (voisin < 0 || voisin >= n)
            break;
        const bool croissant = p_versLeHaut ? pv_liste.get_valeur(voisin) > pv_liste.get_valeur(k)
                                            : pv_liste.get_valeur(voisin) < pv_liste.get_valeur(k);
        if (croissant)
            break;
    }
    return true;
}

void LoiRepartitionProgressive(int32_t p_n, t_liste_reels& pv_loi) {
    pv_loi.vider();
    if (p_n <= 0)
        return;
    const int32_t egaux = static_cast<int32_t>(Round(kGradedEqualShare * p_n));
    std::vector<double> valeurs(size_t(egaux), 1.0);
    double terme = 1.0;
    for (int32_t k = egaux; k < p_n; ++k) {
        terme *= kGradedRatio;
        valeurs.push_back(terme);
    }
    double somme = 0.0;
    for (double v : valeurs)
        somme += v;
    for (auto it = valeurs.rbegin(); it != valeurs.rend(); ++it)
        pv_loi.Ajouter(float(*it / somme));
}

// ---- halves ----------------------------------------------------------------------------------------

bool ExtraireDemiSectionSymetrique(t_polygone_2d& pv_outline, t_vect2 p_centre) {
    t_polygone_2d w(pv_outline);
    if (!w.SensRotationIsTrigo())
        w.inverser();
    if (w.GetCount() > 1 && !w.IsFerme(geom_tolerance))
        w.fermer();
    t_liste_indice segments;
    t_liste_vect2 croisements;
    LineCrossingsWithPolyline(w, p_centre, {1.0f, 0.0f}, segments, croisements);
    if (croisements.GetCount() != 2)
        return false;

    // The later segment first, so that the earlier index still holds.
    const int32_t haut = segments.get_valeur(0) > segments.get_valeur(1) ? 0 : 1;
    w.inserer(croisements.Items(haut), segments.get_valeur(haut) + 1);
    w.inserer(croisements.Items(1 - haut), segments.get_valeur(1 - haut) + 1);
    const t_vect2 avant =
        croisements.Items(0)[0] >= croisements.Items(1)[0] ? croisements.Items(0) : croisements.Items(1);
    w.StartPolyFermeAtIndice(w.trouveIndicePointPlusProche(avant));
    w.retirer_doublons_consecutif(geom_tolerance, false, true);
    if (w.GetCount() > 1)
        w.supprimer_element(w.GetCount() - 1);

    for (int32_t k = w.GetCount() - 1; k >= 1; --k)
        if (w.Items(k)[1] < p_centre[1] - kHalfSectionCentreLineDistance)
            w.supprimer_element(k);
    if (w.GetCount() > 0) {
        w.set_element(0, {w.Items(0)[0], p_centre[1]});
        w.set_element(w.GetCount() - 1, {w.dernier()[0], p_centre[1]});
    }

    const double longueur = w.longueur_dev();
    if (w.GetCount() < kHalfSectionSegments && longueur > 0.0) {
        const double pas = longueur / kHalfSectionSegments;
        auto edit = w.Edit();
        auto& p = *edit;
        std::vector<t_vect2> affine;
        for (size_t k = 0; k < p.size(); ++k) {
            affine.push_back(p[k]);
            if (k + 1 == p.size())
                break;
            const int64_t interieurs = Round(vect2_distance(p[k], p[k + 1]) / pas) - 1;
            for (int64_t q = 1; q <= interieurs; ++q) {
                const float t = float(double(q) / double(interieurs + 1));
                affine.push_back(
                    {p[k][0] + t * (p[k + 1][0] - p[k][0]), p[k][1] + t * (p[k + 1][1] - p[k][1])});
            }
        }
        p = std::move(affine);
    }
    pv_outline.transfererFrom(w);
    return true;
}

// ---- the whole build ------------------------------------------------------------------------------

void DiscretiserSections(t_pMat& p_params, int32_t p_N, t_liste_polygone_2d& pv_anneaux) {
    RingSettings reglages;
    // Fewer than three points make no ring, and the even angles of the rays divide by N - 1.
    reglages.N = std::max(p_N, 3);
    reglages.methode = p_params.f_SectionDiscretizationMethod;
    reglages.symetrique = reglages.methode != 6;
    reglages.B = reglages.symetrique ? static_cast<int32_t>(Round((reglages.N + 1) / 2.0)) : reglages.N;
    bool donneesDites = false;
    bool optimisationDite = false;

    const int32_t nbSections = p_params.f_sectionsTube.GetCount();
    const auto custom = [&p_params](int32_t i) -> t_polygone_2d* {
        if (i >= p_params.f_listePolySections.GetCount())
            return nullptr;
        t_polygone_2d* outline = p_params.f_listePolySections.get_element(i);
        return outline != nullptr && outline->GetCount() > 0 ? outline : nullptr;
    };
    const auto resampled = [&p_params](int32_t i) {
        return i >= p_params.f_listeRediscretiseSections.GetCount() ||
               p_params.f_listeRediscretiseSections.GET_valeur(i);
    };

    // Only an outline that also runs clockwise as a whole is turned round: the turn at its lowest
    // vertex alone reads no orientation when its lowest points repeat or lie in line, and such an
    // outline was turned round at every build, and saved so.
    for (int32_t i = 0; i < nbSections; ++i)
        if (t_polygone_2d* outline = custom(i);
            outline != nullptr && !outline->SensRotationIsTrigo() && aire_orientee(*outline) < 0.0)
            outline->inverser();

    t_liste_polygone_2d prepares;
    t_liste_vect2 centres;
    t_liste_indice starts;
    std::vector<t_liste_vect2> signatures(static_cast<size_t>(nbSections));
    t_liste_liste_indice coins;
    bool appariementPossible = true;
    for (int32_t i = 0; i < nbSections; ++i) {
        t_vect2 centre{0.0f, 0.0f};
        std::unique_ptr<t_polygone_2d> G;
        if (custom(i) != nullptr && resampled(i)) {
            G = prepare_outline(*custom(i), centre);
            if (winds_too_much(*G, centre))
                appariementPossible = false;
        }
        prepares.Ajouter(std::move(G));
        centres.Ajouter(centre);
        starts.ajouter(-1);
        coins.ajouter(std::make_unique<t_liste_indice>());
    }

    if (appariementPossible && reglages.symetrique)
        for (int32_t i = 0; i < nbSections; ++i)
            if (t_polygone_2d* G = prepares.get_element(i);
                G != nullptr && !ExtraireDemiSectionSymetrique(*G, centres.Items(i)))
                tell_once(kMsgMastSectionData, donneesDites);

    if (appariementPossible) {
        ApparierCoinsSections(prepares, centres, 0, starts, signatures, coins);
        int32_t comptePrecedent = -1;
        for (int32_t i = 0; i < nbSections; ++i) {
            if (prepares.get_element(i) == nullptr)
                continue;
            t_liste_indice& K = *coins.get_liste(i);
            if (comptePrecedent >= 0 && K.GetCount() != comptePrecedent)
                tell_once(kMsgSectionOptimization, optimisationDite);
            comptePrecedent = K.GetCount();
            rotate_left(K.Elements(), starts.get_valeur(i));
            rotate_left(*signatures[size_t(i)].Edit(), starts.get_valeur(i));
            starts.SET_valeur(i, 0);
        }
    }

    for (int32_t i = 0; i < nbSections; ++i) {
        const t_vect3 section = p_params.f_sectionsTube.Items(i);
        const t_vect2 offset = i < p_params.f_OffsetSectionsTube.GetCount()
                                   ? p_params.f_OffsetSectionsTube.Items(i)
                                   : t_vect2{0, 0};
        std::unique_ptr<t_polygone_2d> anneau;
        if (const t_polygone_2d* G = prepares.get_element(i); G != nullptr) {
            anneau = appariementPossible ? matched_ring(*G, centres.Items(i), *coins.get_liste(i), reglages)
                                         : ray_ring(*G, centres.Items(i), reglages.N);
            anneau->TranslateBy(offset);
        } else if (custom(i) != nullptr) {
            anneau = unresampled_ring(*custom(i), offset, reglages.N);
        } else {
            anneau = std::make_unique<t_polygone_2d>();
            anneau->FillEllipse(reglages.N, section[0], section[1]);
            anneau->TranslateBy(offset);
        }
        pv_anneaux.Ajouter(std::move(anneau));
    }
}

} // namespace tv
