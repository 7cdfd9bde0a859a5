// The grain records of each panel of a mesh to develop: the line the cloth's threads follow when
// the panel is laid flat, and the complementary line, chosen by the panel's grain setting among
// its seams, its corner edges, the cutting script's reference and the sail's corners, handed to
// the mesh as node numbers with the panel's grain setting.
#include "foundation/tolerances.h"
#include "panels/panel_driver.h"
#include "panels/panel_records.h"

#include "curves/courbe.h"
#include "curves/crossings2d.h"
#include "curves/listes_polygones.h"
#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"
#include "curves/triangle_tools.h"
#include "foundation/listes.h"
#include "foundation/vect_math.h"
#include "foundation/vect_value.h"
#include "platform/notifier.h"
#include "seams/a_developper.h"
#include "seams/couture.h"
#include "surface/contour_zone.h"
#include "surface/sail_context.h"
#include "surface/skeleton.h"
#include "zones/arbre_zones.h"
#include "zones/info_panneau.h"
#include "zones/script_decoupe.h"

#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <utility>

namespace tv {

namespace {

// Not a distance: the direction codes run over the ordered pairs of the sail's four corners.
constexpr int32_t kCodesDirection = 12;
constexpr int32_t kAutresCoins = 3;
// How a panel's contour is cut into sides for a grain along a direction: at most this many sides,
// at corners turning by more than this angle (degrees).
constexpr int32_t kCotesContourDirection = 6;
constexpr float kSeuilAngleCotesDirectionDeg = 1.0f;
// The walk along a patch block's outline for a sharp corner: at most this many steps, a corner
// turning by more than this angle (radians) and lying farther from the reference point than this
// share of the farthest outline point.
constexpr int32_t kPasMaxContourPatchBloc = 2000;
constexpr float kAngleCoinPatchBloc = std::numbers::pi_v<float> / 6.0f;
constexpr float kDiviseurDistanceCoinPatchBloc = 5.0f;
// The free line of the first or last panel: a corner edge other than the longest is taken when its
// squared length exceeds this share of the reference; a seam whose squared chord is below the
// given value gives no reference.
constexpr float kDiviseurAreteLibre = 5.0f;
constexpr float kCordeCoutureMinCarre = 1e-4f;
// A seam line moves onto the panel's contour corners: among this many contour points from each
// end, those turning by more than this angle (radians); no angle reaches the start value.
constexpr int32_t kPointsExaminesAuxBouts = 6;
constexpr float kAngleCoinContourCouture = 0.087f;
constexpr float kAngleAucunCandidat = 1e10f;
// Along a cutting-script reference, the second edge is longer than this share of the first.
constexpr float kDiviseurSecondeArete = 4.0f;

// The grain codes that take the upper line for the positions that depend on the panel's place.
bool est_position_fin(int32_t p_position) {
    return p_position == static_cast<int32_t>(t_positionDroitFil::PDF_FIN) ||
           p_position == static_cast<int32_t>(t_positionDroitFil::PDF_FIN_OU_EXTREMITE) ||
           p_position == static_cast<int32_t>(t_positionDroitFil::PDF_FIN_OU_NOEXTREMITE);
}

// A line of the plane between two points.
struct Ligne {
    t_vect2 debut{};
    t_vect2 fin{};
};

// The two lines of a panel on the surface: the grain line G1-G2 and the complementary C1-C2.
struct LignesDroitFil {
    t_vect3 G1{};
    t_vect3 G2{};
    t_vect3 C1{};
    t_vect3 C2{};

    void PoserGrain(t_vect3 p_a, t_vect3 p_b) {
        G1 = p_a;
        G2 = p_b;
        C1 = p_a;
        C2 = p_b;
    }
};

t_vect2 dans_le_plan(t_arbre_zones& p_zone, t_vect3 p_point) {
    t_contour_zone* contour = p_zone.Getcontour_zone();
    return contour != nullptr ? contour->Projeter_Point3d_Sur_PlanRef(p_point) : vect3_to_vect2(p_point);
}

// The line between the two ends of the seam's curve, in the zone's plane.
Ligne ligne_de_couture(const t_couture& p_couture) {
    const t_courbe* courbe = p_couture.Getcourbe();
    if (courbe == nullptr)
        return {};
    return {vect3_to_vect2(courbe->Point_a(0.0f)), vect3_to_vect2(courbe->Point_a(1.0f))};
}

// The points a closed polygon has, its closing repeat left out.
int32_t points_distincts(const t_liste_vect3& p_poly) {
    const int32_t n = p_poly.GetCount();
    return n > 1 && vect3_distance_sq(p_poly.premier(), p_poly.dernier()) == 0.0f ? n - 1 : n;
}

// A. Parallel to the direction between two of the sail's corners, on the panel's side most nearly
// parallel to it.
bool grain_selon_direction(t_arbre_zones& p_zone, int32_t p_indice, int32_t p_code,
                           LignesDroitFil& pv_lignes) {
    ISailContext* voile = p_zone.GetVoile();
    const t_skeleton* squelette = voile != nullptr ? voile->Getskeleton() : nullptr;
    if (squelette == nullptr || p_code < 0 || p_code >= kCodesDirection)
        return false;
    const t_triangle& t = squelette->Gettriangle();
    // Clew, head, tack and aft head; each code goes from one of them to one of the three others,
    // taken in that order.
    const std::array<t_vect3, kAutresCoins + 1> coins{t.ecoute, t.drisse, t.amure, t.corne};
    const int32_t premier = p_code / kAutresCoins;
    int32_t second = p_code % kAutresCoins;
    if (second >= premier)
        ++second;
    const t_vect2 d = vect2_sub(dans_le_plan(p_zone, coins[static_cast<size_t>(premier)]),
                                dans_le_plan(p_zone, coins[static_cast<size_t>(second)]));

    t_liste_polygone_2d cotes;
    p_zone.get_contour_interne(p_indice).RetrouveCotesPoly(cotes, kCotesContourDirection,
                                                           kSeuilAngleCotesDirectionDeg, false, nullptr);
    t_polygone_2d debuts;
    for (int32_t k = 0; k < cotes.GetCount(); ++k)
        if (cotes.get_element(k) != nullptr && cotes.get_element(k)->GetCount() > 0)
            debuts.Ajouter(cotes.get_element(k)->premier());
    if (debuts.GetCount() <= 2)
        return false;
    debuts.Ajouter(debuts.premier());
    const int32_t k = debuts.IndiceCoteParallele(d);
    pv_lignes.PoserGrain(PointSurSurface(p_zone, debuts.Items(k)),
                         PointSurSurface(p_zone, debuts.Items(k + 1)));
    return true;
}

// B. A patch block: from the grain reference point of the zone's outline to the end of the seam
// before the panel, to a sharp corner of the outline, or to the zone corner next to it towards
// the first seam's end.
bool grain_patch_bloc(t_arbre_zones& p_zone, int32_t p_indice, int32_t p_position,
                      LignesDroitFil& pv_lignes) {
    t_contour_zone* contour = p_zone.Getcontour();
    const t_polygone_3d* outline = contour != nullptr ? contour->Getpolygone() : nullptr;
    if (outline == nullptr)
        return false;
    const int32_t K = p_zone.GetIndicePointReferenceDroitFilPanneauPourPose();
    const int32_t n = points_distincts(*outline);
    if (K < 0 || K >= n)
        return false;
    const bool fin = est_position_fin(p_position);
    const t_vect3 G1 = outline->Items(K);
    const auto bout_de_couture = [&](int32_t p_c, bool p_fin) {
        const t_courbe* courbe = p_zone.get_couture(p_c)->Getcourbe();
        return PointSurSurface(p_zone, vect3_to_vect2(courbe->Point_a(p_fin ? 1.0f : 0.0f)));
    };
    const auto avec_courbe = [&](int32_t p_c) {
        return p_c < p_zone.NbCoutures() && p_zone.get_couture(p_c)->Getcourbe() != nullptr;
    };

    t_vect3 G2{};
    if (p_indice > 0) {
        if (!avec_courbe(p_indice - 1))
            return false;
        G2 = bout_de_couture(p_indice - 1, fin);
        if (vect3_distance_sq(G2, G1) <= kGrainReferenceSamePointSq)
            G2 = bout_de_couture(p_indice - 1, !fin);
    } else if (p_zone.GetNbPanneaux() <= 1) {
        int32_t loin = -1;
        float distanceMax = 0.0f;
        for (int32_t k = 0; k < n; ++k) {
            const float d = vect3_distance(outline->Items(k), G1);
            if (d > distanceMax) {
                distanceMax = d;
                loin = k;
            }
        }
        if (loin < 0)
            return false;
        G2 = outline->Items(loin);
        const bool garderLePlusLoin =
            p_position == static_cast<int32_t>(t_positionDroitFil::PDF_MILIEU) ||
            p_position == static_cast<int32_t>(t_positionDroitFil::PDF_DIRECTION) ||
            p_position == static_cast<int32_t>(t_positionDroitFil::PDF_DEBUT_PUIS_FIN);
        if (!garderLePlusLoin) {
            const int32_t pas = fin ? -1 : 1;
            int32_t k = K;
            for (int32_t i = 0; i < kPasMaxContourPatchBloc; ++i) {
                k = (k + pas + n) % n;
                if (k == K)
                    break;
                if (outline->AngleAuPoint(k, true, true) > kAngleCoinPatchBloc &&
                    vect3_distance(outline->Items(k), G1) > distanceMax / kDiviseurDistanceCoinPatchBloc) {
                    G2 = outline->Items(k);
                    break;
                }
            }
        }
    } else {
        const t_polygone_3d* coins = contour->Getcoins();
        if (!avec_courbe(0) || coins == nullptr || coins->GetCount() < 3)
            return false;
        const t_vect3 E = bout_de_couture(0, fin);
        const int32_t m = coins->GetCount();
        const int32_t c = coins->trouveIndicePointPlusProche(G1, 0.0f);
        if (c < 0)
            return false;
        // The corner polygon is closed: after its last corner comes corner 1, before corner 0
        // the next-to-last.
        const int32_t apres = c == m - 1 ? 1 : c + 1;
        const int32_t avant = c == 0 ? m - 2 : c - 1;
        G2 = vect3_distance_sq(coins->Items(apres), E) <= vect3_distance_sq(coins->Items(avant), E)
                 ? coins->Items(apres)
                 : coins->Items(avant);
    }
    pv_lignes.PoserGrain(G1, G2);
    return true;
}

// A corner edge of a panel by its start index and squared length.
struct Arete {
    int32_t k = -1;
    float longueurCarre = 0.0f;
};

// The free line of the first or last panel, across from the seam line p_ligne: a long corner edge
// off the short way between the corners at the seam's ends, preferring one that does not touch
// those corners when it is long enough; ordered from the seam's start. The seam's own line when no
// edge qualifies.
Ligne ligne_libre(const t_polygone_2d& p_coins, Ligne p_ligne) {
    const int32_t n = p_coins.GetCount();
    if (n < 2)
        return p_ligne;
    const int32_t H = p_coins.trouveIndicePointPlusProche(p_ligne.debut);
    const int32_t I = p_coins.trouveIndicePointPlusProche(p_ligne.fin);
    const bool sens = p_coins.SensParcoursPlusCourtIsIndicesCroissant(H, I);
    std::array<Arete, 3> longues{};
    for (int32_t e = 0; e + 1 < n; ++e) {
        const int32_t suivant = e + 1 == n - 1 ? 0 : e + 1;
        if (p_coins.IsEntreIndice(e, H, I, sens) && p_coins.IsEntreIndice(suivant, H, I, sens))
            continue;
        Arete arete{e, vect2_distance_sq(p_coins.Items(e), p_coins.Items(e + 1))};
        for (Arete& place : longues) {
            if (place.k < 0 || arete.longueurCarre > place.longueurCarre)
                std::swap(place, arete);
            if (arete.k < 0)
                break;
        }
    }
    if (longues[0].k < 0)
        return p_ligne;
    // A missing edge counts as touching the seam's corners, so that it is never chosen.
    const auto touche = [&](const Arete& p_a) {
        return p_a.k < 0 || SegmentTouchesEitherIndex(H, I, n, p_a.k);
    };
    Arete choisie = longues[0];
    if (touche(longues[0])) {
        const float cordeCarre = vect2_distance_sq(p_ligne.debut, p_ligne.fin);
        const float r = cordeCarre < kCordeCoutureMinCarre ? longues[0].longueurCarre
                                                           : std::min(cordeCarre, longues[0].longueurCarre);
        const auto assez_longue = [&](const Arete& p_a) {
            return p_a.k >= 0 && p_a.longueurCarre > r / kDiviseurAreteLibre ? p_a : longues[0];
        };
        const bool secondeTouche = touche(longues[1]);
        const bool troisiemeTouche = touche(longues[2]);
        if (secondeTouche)
            choisie = troisiemeTouche ? longues[0] : assez_longue(longues[2]);
        else if (troisiemeTouche)
            choisie = assez_longue(longues[1]);
        else if (longues[2].longueurCarre >= longues[1].longueurCarre)
            choisie = assez_longue(longues[2]);
        else
            choisie = assez_longue(longues[1]);
    }
    Ligne libre{p_coins.Items(choisie.k), p_coins.Items(choisie.k + 1)};
    if (vect2_distance_sq(libre.fin, p_ligne.debut) < vect2_distance_sq(libre.debut, p_ligne.debut))
        std::swap(libre.debut, libre.fin);
    return libre;
}

// The contour point near an end of a seam line the line moves to: among the first points from
// p_depart towards p_milieu, the corner whose contour runs on most nearly along the seam's
// tangent p_tangente at that end; p_depart itself without one.
int32_t bout_sur_contour(const t_polygone_2d& p_contour, int32_t p_depart, bool p_croissant, int32_t p_milieu,
                         t_vect2 p_tangente) {
    int32_t retenu = p_depart;
    float meilleur = kAngleAucunCandidat;
    int32_t k = p_depart;
    for (int32_t i = 0; i < kPointsExaminesAuxBouts && k != p_milieu; ++i) {
        if (std::fabs(p_contour.AngleAuPoint(k, true, true)) > kAngleCoinContourCouture) {
            const int32_t suivant = p_croissant ? p_contour.IndicePointSuivantNonConfondu(k, true, true)
                                                : p_contour.IndicePointPrecedentNonConfondu(k, true, true);
            const float angle =
                std::fabs(vect2_angle(vect2_sub(p_contour.Items(k), p_contour.Items(suivant)), p_tangente));
            if (angle < meilleur) {
                meilleur = angle;
                retenu = k;
            }
        }
        k = p_croissant ? p_contour.IndiceSuivant(k, true, true) : p_contour.IndicePrecedent(k, true, true);
    }
    return retenu;
}

// A seam line moved onto the panel's contour: its ends onto the contour corners where the contour
// leaves along the seam, when those differ.
void ligne_sur_contour(const t_polygone_2d& p_contour, t_couture& p_couture, Ligne& pv_ligne) {
    const t_polygone_2d& projection = p_couture.Getpolygone2d_projection();
    const int32_t n = projection.GetCount();
    if (n < 2 || p_contour.GetCount() < 3)
        return;
    const int32_t m = n / 2;
    const t_vect2 milieu = projection.Items(m);
    const t_vect2 tangente =
        vect2_sub(projection.Items(std::max(m - 1, 0)), projection.Items(std::min(m + 1, n - 1)));
    t_res_idpoly croisements;
    IntersectLineWithPolylineNearPoint(p_contour, milieu, vect2_perpendicular(tangente, true), croisements);
    if (croisements.nombre == 0)
        return;
    t_vect2 proche{};
    t_vect2 loin{};
    int32_t iMilieu = croisements.indice[0];
    int32_t iLoin = croisements.indice[1];
    bool deux = false;
    ResIdPolyNearestFirst(milieu, croisements, proche, loin, iMilieu, iLoin, deux);
    const int32_t S = p_contour.trouveIndicePointPlusProche(pv_ligne.debut);
    const int32_t E = p_contour.trouveIndicePointPlusProche(pv_ligne.fin);
    const bool croissant = p_contour.SensParcoursIsIndicesCroissant(S, iMilieu, E);
    const int32_t debut =
        bout_sur_contour(p_contour, S, croissant, iMilieu, projection.GetTangenteExtremite(true));
    const int32_t fin =
        bout_sur_contour(p_contour, E, !croissant, iMilieu, projection.GetTangenteExtremite(false));
    if (debut != fin)
        pv_ligne = {p_contour.Items(debut), p_contour.Items(fin)};
}

// C. A banded panel of a zone with seams: its lower and upper lines from its seams, a missing one
// from its corners, the seam lines moved onto the contour's corners, then the line the position
// names as grain line and the upper line as complementary line.
bool grain_bandes(t_arbre_zones& p_zone, int32_t p_indice, int32_t p_position, LignesDroitFil& pv_lignes) {
    t_couture* bas = nullptr;
    t_couture* haut = nullptr;
    CouturesDuPanneau(p_zone, p_indice, p_zone.GetTypeDelimitationPanneau() == 1, bas, haut);
    if (bas == nullptr && haut == nullptr)
        return false;
    Ligne dessous;
    Ligne dessus;
    if (bas != nullptr && haut != nullptr) {
        dessous = ligne_de_couture(*bas);
        dessus = ligne_de_couture(*haut);
    } else {
        const Ligne couture = ligne_de_couture(bas != nullptr ? *bas : *haut);
        const Ligne libre = ligne_libre(p_zone.get_coins_interne(p_indice), couture);
        dessous = bas != nullptr ? couture : libre;
        dessus = haut != nullptr ? couture : libre;
    }
    const t_polygone_2d& contour = p_zone.get_contour_interne(p_indice);
    if (bas != nullptr)
        ligne_sur_contour(contour, *bas, dessous);
    if (haut != nullptr)
        ligne_sur_contour(contour, *haut, dessus);

    const bool premier = p_indice == 0;
    const bool dernier = p_indice == p_zone.GetNbPanneaux() - 1;
    bool grainDessus = false;
    switch (p_position) {
    case static_cast<int32_t>(t_positionDroitFil::PDF_FIN):
        grainDessus = true;
        break;
    case static_cast<int32_t>(t_positionDroitFil::PDF_DEBUT_OU_EXTREMITE):
        grainDessus = dernier;
        break;
    case static_cast<int32_t>(t_positionDroitFil::PDF_FIN_OU_EXTREMITE):
        grainDessus = !premier;
        break;
    case static_cast<int32_t>(t_positionDroitFil::PDF_DEBUT_OU_NOEXTREMITE):
        grainDessus = premier;
        break;
    case static_cast<int32_t>(t_positionDroitFil::PDF_FIN_OU_NOEXTREMITE):
        grainDessus = !(dernier && p_zone.GetNbPanneaux() > 1);
        break;
    default:
        break;
    }
    const Ligne& grain = grainDessus ? dessus : dessous;
    pv_lignes.G1 = PointSurSurface(p_zone, grain.debut);
    pv_lignes.G2 = PointSurSurface(p_zone, grain.fin);
    pv_lignes.C1 = PointSurSurface(p_zone, dessus.debut);
    pv_lignes.C2 = PointSurSurface(p_zone, dessus.fin);
    return true;
}

// D.2 and D.3. A banded panel of a zone without seams along the direction p_d of a cutting-script
// reference: across a cross-cut block, the panel's chord along it through its corners' middle;
// otherwise the corner edges most nearly parallel to it, by position.
bool grain_selon_reference(t_arbre_zones& p_zone, int32_t p_indice, int32_t p_position, t_vect2 p_d,
                           const T_BlocScriptDecoupe* p_bloc, LignesDroitFil& pv_lignes) {
    const t_polygone_2d& coins = p_zone.get_coins_interne(p_indice);
    const t_polygone_3d& coins3D = p_zone.get_coins_interne3D(p_indice);
    const int32_t n = coins.GetCount();
    if (n < 2)
        return false;
    if (p_bloc != nullptr && p_bloc->f_typeDecoupe == T_TypeDecoupe::TD_CrossCut) {
        t_vect2 centre{0, 0};
        const int32_t m = vect2_distance_sq(coins.premier(), coins.dernier()) == 0.0f ? n - 1 : n;
        for (int32_t k = 0; k < m; ++k)
            centre = vect2_add(centre, coins.Items(k));
        centre = vect2_scale(centre, 1.0f / static_cast<float>(m));
        t_res_idpoly croisements;
        IntersectLineWithPolygon2d(p_zone.get_contour_interne(p_indice), centre, p_d, croisements);
        if (croisements.inter_Ok) {
            pv_lignes.PoserGrain(PointSurSurface(p_zone, croisements.point[0]),
                                 PointSurSurface(p_zone, croisements.point[1]));
            return true;
        }
    }

    const float longueurD = vect2_length(p_d);
    const auto sinus = [&](int32_t p_e) {
        const t_vect2 v = vect2_sub(coins.Items(p_e), coins.Items(p_e + 1));
        const float l = vect2_length(v) * longueurD;
        return l > 0.0f ? std::fabs(vect2_cross(v, p_d)) / l : 1.0f;
    };
    const auto longueur = [&](int32_t p_e) { return vect2_distance(coins.Items(p_e), coins.Items(p_e + 1)); };
    int32_t h = -1;
    float meilleur = 1.0f;
    for (int32_t e = 0; e + 1 < n; ++e) {
        if (sinus(e) < meilleur) {
            meilleur = sinus(e);
            h = e;
        }
    }
    if (h < 0)
        return false;
    int32_t q = -1;
    meilleur = 1.0f;
    for (int32_t e = 0; e + 1 < n; ++e) {
        if (e != h && longueur(e) > longueur(h) / kDiviseurSecondeArete && sinus(e) < meilleur) {
            meilleur = sinus(e);
            q = e;
        }
    }
    // Each edge's ends as they run along the reference.
    const auto le_long = [&](int32_t p_e) {
        const bool contre = vect2_dot(vect2_sub(coins.Items(p_e), coins.Items(p_e + 1)), p_d) < 0.0f;
        return contre ? std::pair{p_e + 1, p_e} : std::pair{p_e, p_e + 1};
    };
    const auto coin3D = [&](int32_t p_k) { return coins3D.Items(std::min(p_k, coins3D.GetCount() - 1)); };
    const auto [H, I] = le_long(h);
    switch (p_position) {
    case static_cast<int32_t>(t_positionDroitFil::PDF_MILIEU): {
        if (q < 0)
            return false;
        const auto [Q, R] = le_long(q);
        pv_lignes.PoserGrain(PointSurSurface(p_zone, vect2_middle(coins.Items(H), coins.Items(Q))),
                             PointSurSurface(p_zone, vect2_middle(coins.Items(I), coins.Items(R))));
        return true;
    }
    case static_cast<int32_t>(t_positionDroitFil::PDF_FIN):
    case static_cast<int32_t>(t_positionDroitFil::PDF_FIN_OU_EXTREMITE):
    case static_cast<int32_t>(t_positionDroitFil::PDF_FIN_OU_NOEXTREMITE): {
        if (q < 0 || coins3D.GetCount() == 0)
            return false;
        const auto [Q, R] = le_long(q);
        pv_lignes.PoserGrain(coin3D(Q), coin3D(R));
        return true;
    }
    case static_cast<int32_t>(t_positionDroitFil::PDF_DEBUT):
    case static_cast<int32_t>(t_positionDroitFil::PDF_DEBUT_OU_EXTREMITE):
    case static_cast<int32_t>(t_positionDroitFil::PDF_DEBUT_OU_NOEXTREMITE):
    case static_cast<int32_t>(t_positionDroitFil::PDF_DEBUT_PUIS_FIN):
        if (coins3D.GetCount() == 0)
            return false;
        pv_lignes.PoserGrain(coin3D(H), coin3D(I));
        return true;
    default:
        return false;
    }
}

// D.4. The longest edge of the panel's corners as grain line, the next longest as complementary.
bool grain_aretes_les_plus_longues(t_arbre_zones& p_zone, int32_t p_indice, LignesDroitFil& pv_lignes) {
    const t_polygone_3d& coins = p_zone.get_coins_interne3D(p_indice);
    int32_t H = -1;
    int32_t I = -1;
    float premiere = 0.0f;
    float seconde = 0.0f;
    for (int32_t e = 0; e + 1 < coins.GetCount(); ++e) {
        const float l = vect3_distance_sq(coins.Items(e), coins.Items(e + 1));
        if (H < 0 || l > premiere) {
            I = H;
            seconde = premiere;
            H = e;
            premiere = l;
        } else if (I < 0 || l > seconde) {
            I = e;
            seconde = l;
        }
    }
    if (H < 0)
        return false;
    pv_lignes.G1 = coins.Items(H);
    pv_lignes.G2 = coins.Items(H + 1);
    const int32_t c = I >= 0 ? I : H;
    pv_lignes.C1 = coins.Items(c);
    pv_lignes.C2 = coins.Items(c + 1);
    return true;
}

} // namespace

void AddStrapStripGrainInfo(t_3dAdevelopper& pv_maillage, int32_t p_premierNoeud) {
    for (const int32_t offset : {0, kStrapEndSide1}) {
        pv_maillage.Getinfo_indiceNoeudDroitFil().ajouter(p_premierNoeud + offset);
        pv_maillage.Getinfo_typeNoeudDroitFil().ajouter(kNoeudCouture);
    }
    for (const int32_t offset : {kStrapStartSide2, kStrapEndSide2}) {
        pv_maillage.Getinfo_indiceNoeudDroitFilComplementaire().ajouter(p_premierNoeud + offset);
        pv_maillage.Getinfo_typeNoeudDroitFilComplementaire().ajouter(kNoeudCouture);
    }
    pv_maillage.Getinfo_categorieDroitFil().ajouter(-1);
    pv_maillage.Getinfo_directionDroitFil().ajouter(-1);
    pv_maillage.Getinfo_OffsetAngleDroitFil().Ajouter(0.0f);
    pv_maillage.Getinfo_flipPanel().ajouter(false);
}

void t_arbre_zones::CalculerPointsDroitFil(int32_t p_indice, const t_reference_decoupe* p_reference,
                                           t_vect3& pv_C2, t_vect3& pv_C1, t_vect3& pv_G2, t_vect3& pv_G1) {
    const t_infoPanneau* info = p_indice >= 0 && p_indice < f_liste_infosPanneaux->GetCount()
                                    ? f_liste_infosPanneaux->get_InfoPanneau(p_indice)
                                    : nullptr;
    // A panel without its record has no position: no rule that depends on one applies.
    const int32_t position = info != nullptr ? static_cast<int32_t>(info->f_positionDroitFil) : -1;
    LignesDroitFil lignes;
    bool trouve = false;
    bool aretes = false;
    if (position == static_cast<int32_t>(t_positionDroitFil::PDF_DIRECTION)) {
        trouve = grain_selon_direction(*this, p_indice, info->f_directionDroitFil, lignes);
    } else if (GetTypeDelimitationPanneau() == 2) {
        trouve = grain_patch_bloc(*this, p_indice, position, lignes);
    } else if (NbCoutures() > 0) {
        trouve = grain_bandes(*this, p_indice, position, lignes);
    } else {
        // The script's last block gives the reference when none is given.
        std::unique_ptr<t_reference_decoupe> trouvee;
        const t_reference_decoupe* reference =
            p_reference != nullptr && p_reference->GetPolygone().GetCount() > 1 ? p_reference : nullptr;
        if (reference == nullptr && GetscriptDecoupe().GetCount() > 0) {
            trouvee = std::make_unique<t_reference_decoupe>();
            Script_RechercherReference(*trouvee,
                                       *GetscriptDecoupe().get_element(GetscriptDecoupe().GetCount() - 1));
            if (trouvee->GetPolygone().GetCount() > 1)
                reference = trouvee.get();
        }
        if (reference != nullptr) {
            const t_polygone_2d& poly = reference->GetPolygone();
            trouve = grain_selon_reference(*this, p_indice, position, vect2_sub(poly.Items(0), poly.Items(1)),
                                           reference->GetBlocScriptCorresp(), lignes);
        } else {
            aretes = true;
        }
    }
    if (!trouve) {
        // Not a line through the origin: the corners always give one.
        if (!aretes)
            Log("Grain line of panel " + std::to_string(p_indice) + " of zone " + f_identificateurZone +
                " not found: the longest edges of its corners taken");
        grain_aretes_les_plus_longues(*this, p_indice, lignes);
    }
    pv_G1 = lignes.G1;
    pv_G2 = lignes.G2;
    pv_C1 = lignes.C1;
    pv_C2 = lignes.C2;
}

void t_arbre_zones::AddPanelGrainInfo(t_3dAdevelopper& pv_maillage, int32_t p_indice,
                                      const t_reference_decoupe* p_reference, int32_t p_iExt0,
                                      int32_t p_iNoeud0) {
    t_vect3 C2{};
    t_vect3 C1{};
    t_vect3 G2{};
    t_vect3 G1{};
    CalculerPointsDroitFil(p_indice, p_reference, C2, C1, G2, G1);
    // Each end of a line takes a node on its own half of the line.
    const auto ajouter = [&](t_vect3 p_a, t_vect3 p_b, t_liste_indice& pv_indices, t_liste_indice& pv_types) {
        const t_vect3 milieu = vect3_middle(p_a, p_b);
        for (const auto& [point, autre] : {std::pair{p_a, p_b}, std::pair{p_b, p_a}}) {
            const NoeudTrouve noeud = NoeudLePlusProcheDevant(pv_maillage, point, p_iNoeud0, p_iExt0, milieu,
                                                              point3d_sub(point, autre));
            pv_indices.ajouter(noeud.indice);
            pv_types.ajouter(noeud.type);
        }
    };
    ajouter(G1, G2, pv_maillage.Getinfo_indiceNoeudDroitFil(), pv_maillage.Getinfo_typeNoeudDroitFil());
    ajouter(C1, C2, pv_maillage.Getinfo_indiceNoeudDroitFilComplementaire(),
            pv_maillage.Getinfo_typeNoeudDroitFilComplementaire());
    const t_infoPanneau* info = p_indice >= 0 && p_indice < f_liste_infosPanneaux->GetCount()
                                    ? f_liste_infosPanneaux->get_InfoPanneau(p_indice)
                                    : nullptr;
    pv_maillage.Getinfo_categorieDroitFil().ajouter(
        info != nullptr ? static_cast<int32_t>(info->f_positionDroitFil) : -1);
    pv_maillage.Getinfo_directionDroitFil().ajouter(info != nullptr ? info->f_directionDroitFil : -1);
    pv_maillage.Getinfo_OffsetAngleDroitFil().Ajouter(info != nullptr ? info->f_offsetAngleDroitFil : 0.0f);
    pv_maillage.Getinfo_flipPanel().ajouter(info != nullptr && info->f_FlipPanel);
}

void t_arbre_zones::AddPatchGrainInfo(t_3dAdevelopper& pv_maillage, int32_t p_indice, int32_t p_iExt0,
                                      int32_t p_iNoeud0, int32_t p_indiceSousPatch) {
    const t_polygone_3d& coins = get_coins_patchInterne3D(p_indice, p_indiceSousPatch);
    const int32_t support = get_indicesPanneauxSupport(p_indice, p_indiceSousPatch);
    const int32_t n = coins.GetCount();
    int32_t arete = -1;
    if (get_PatchInterne(p_indice)->GetType_Couture_Patch_Interne() != 0 && support >= 0) {
        // The edge most nearly along the support panel's grain.
        t_vect3 C2{};
        t_vect3 C1{};
        t_vect3 G2{};
        t_vect3 G1{};
        CalculerPointsDroitFil(support, nullptr, C2, C1, G2, G1);
        const t_vect3 grain = point3d_sub(G2, G1);
        float meilleur = kAngleAucunCandidat;
        for (int32_t e = 0; vect3_length_sq(grain) > 0.0f && e + 1 < n; ++e) {
            t_vect3 v = point3d_sub(coins.Items(e + 1), coins.Items(e));
            if (vect3_dot(v, grain) < 0.0f)
                v = vect3_scale(v, -1.0f);
            const float angle = vect3_angle(v, grain);
            if (angle < meilleur) {
                meilleur = angle;
                arete = e;
            }
        }
    }
    if (arete < 0) {
        float plusLongue = 0.0f;
        for (int32_t e = 0; e + 1 < n; ++e) {
            const float l = vect3_distance(coins.Items(e), coins.Items(e + 1));
            if (l > plusLongue) {
                plusLongue = l;
                arete = e;
            }
        }
    }
    const t_vect3 a = arete >= 0 ? coins.Items(arete) : t_vect3{0, 0, 0};
    const t_vect3 b = arete >= 0 ? coins.Items(arete + 1) : t_vect3{0, 0, 0};
    for (const t_vect3 bout : {a, b}) {
        const NoeudTrouve noeud = NoeudLePlusProche(pv_maillage, bout, p_iNoeud0, p_iExt0);
        pv_maillage.Getinfo_indiceNoeudDroitFil().ajouter(noeud.indice);
        pv_maillage.Getinfo_typeNoeudDroitFil().ajouter(noeud.type);
    }
    pv_maillage.Getinfo_categorieDroitFil().ajouter(0);
    pv_maillage.Getinfo_OffsetAngleDroitFil().Ajouter(0.0f);
    pv_maillage.Getinfo_flipPanel().ajouter(false);
}

} // namespace tv
