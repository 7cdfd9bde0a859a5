// The contours of a zone's internal patches. A standalone patch is the part of the zone on one
// side of its patch seam; an induced patch is cut into one sub-patch per panel it covers, the
// part of that panel on the right of the patch seam. Each sub-patch gets what a panel gets: its
// contour in the reference plane and on the sail, its corners, where seams lie on it and the ends
// of its virtual seams. A patch is built whole on the first read of any of its sub-patches and
// kept until the zone is invalidated.
#include "curves/clipping2d.h"
#include "curves/crossings2d.h"
#include "curves/listes_polygones.h"
#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"
#include "foundation/intersections.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "foundation/vect_value.h"
#include "panels/panel_contour.h"
#include "platform/exceptions.h"
#include "seams/couture.h"
#include "surface/contour_zone.h"
#include "zones/arbre_zones.h"
#include "zones/info_panneau.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

namespace tv {

namespace {

// The turn that makes a sub-patch point a corner where a seam may end: pi / 8.
constexpr float kAngleCoinSousPatch = std::numbers::pi_v<float> / 8.0f;
// A standalone patch holding the reference plane's origin lies on the wrong side.
constexpr t_vect2 kOrigine{0.0f, 0.0f};

// One sub-patch as the zone keeps it; empty when the patch does not reach the panel.
struct SousPatch {
    std::unique_ptr<t_polygone_2d> contour = std::make_unique<t_polygone_2d>();
    std::unique_ptr<t_polygone_2d> coins = std::make_unique<t_polygone_2d>();
    std::unique_ptr<t_polygone_3d> contour3d = std::make_unique<t_polygone_3d>();
    std::unique_ptr<t_polygone_3d> coins3d = std::make_unique<t_polygone_3d>();
    std::unique_ptr<t_liste_indice> positions = std::make_unique<t_liste_indice>();
    std::unique_ptr<t_liste_indice> finsVirtuelles = std::make_unique<t_liste_indice>();
    int32_t support = -1;
    bool vide = true;
};

// The patch seam's polyline on the sail and in the plane, and the plane one prolonged.
struct LignePatch {
    explicit LignePatch(t_couture& p_couture)
        : f_2d(p_couture.Getpolygone2d_projection()), f_3d(p_couture.Getpolygone3d()),
          f_n(std::min(f_2d.GetCount(), f_3d.GetCount())) {
        for (int32_t k = 0; k < f_n; ++k)
            f_prolongee.Ajouter(f_2d.get_element(k));
        f_prolongee.prolongerDe(kProlongementLignePatch, true, true);
    }
    // The point of the sail above the plane point p_point of segment p_segment.
    t_vect3 Point3d(int32_t p_segment, t_vect2 p_point) const {
        const int32_t s = std::clamp(p_segment, 0, f_n - 2);
        return segment2_to_segment3_point(f_2d.get_element(s), f_2d.get_element(s + 1), p_point,
                                          f_3d.get_element(s), f_3d.get_element(s + 1));
    }
    const t_polygone_2d& f_2d;
    const t_polygone_3d& f_3d;
    const int32_t f_n;
    t_polygone_2d f_prolongee;
};

// The contour indices of the corners (the closing one left out): scanning the contour in order,
// each point takes the first corner equal to it that no point took yet.
t_liste_indice indices_des_coins(const t_polygone_2d& p_contour, const t_polygone_2d& p_coins) {
    const int32_t nc = p_coins.GetCount() - 1;
    std::vector<bool> pris(static_cast<size_t>(std::max(nc, 0)), false);
    t_liste_indice indices;
    for (int32_t m = 0; m < p_contour.GetCount() && indices.GetCount() < nc; ++m)
        for (int32_t c = 0; c < nc; ++c)
            if (!pris[static_cast<size_t>(c)] &&
                vect2_equal_tol(p_contour.get_element(m), p_coins.get_element(c), geom_tolerance)) {
                pris[static_cast<size_t>(c)] = true;
                indices.ajouter(m);
                break;
            }
    return indices;
}

// Closes the contour, takes the corner polygons at K, appends the closing index to K and removes
// repeated points from the contour and then from the corners, K following both.
void fermer_sous_patch(PanelContourLists& pv_w, SousPatch& pv_sp) {
    pv_w.f_contour2d.fermer();
    pv_w.f_contour3d.fermer();
    corners_at_indices(pv_w, pv_w.f_coins, *pv_sp.coins, *pv_sp.coins3d);
    pv_w.f_coins.ajouter(pv_w.f_contour2d.GetCount() - 1);
    RemoveContourDuplicates(pv_w);
    remove_corner_duplicates(*pv_sp.coins, *pv_sp.coins3d, &pv_w.f_coins);
}

// Frees entry p_i of a per-patch list (appending when the list is short) and puts p_entree there.
template <class Liste, class Entree>
void remplacer(Liste& pv_liste, int32_t p_i, std::unique_ptr<Entree> p_entree) {
    if (p_i < pv_liste.GetCount()) {
        pv_liste.Delete(p_i);
        pv_liste.Insert(p_i, std::move(p_entree));
    } else {
        pv_liste.Add(std::move(p_entree));
    }
}

// Empties every list of a contour under construction.
void vider(PanelContourLists& pv_w) {
    pv_w.f_contour2d.vider();
    pv_w.f_contour3d.vider();
    for (t_liste_indice* l : {&pv_w.f_coins, &pv_w.f_coinsRecou, &pv_w.f_debutsCoutures, &pv_w.f_finsCoutures,
                              &pv_w.f_finsVirtuelles})
        l->vider();
    pv_w.f_ancresDebut.clear();
    pv_w.f_ancresFin.clear();
}

int32_t valeur(const t_liste_indice& p_liste, int32_t p_k) {
    return p_liste.get_valeur(p_k);
}

// The ends of a panel seam on the sub-patch: the sub-patch corners within p_tol of the seam's
// stretch of the panel contour, those nearest its first and its last point. False unless two
// different corners are found.
bool couture_sur_sous_patch(const t_polygone_2d& p_troncon, const t_polygone_2d& p_contour,
                            const t_liste_indice& p_K, float p_tol, int32_t& pv_debut, int32_t& pv_fin) {
    pv_debut = -1;
    pv_fin = -1;
    if (p_troncon.GetCount() < 2)
        return false;
    float dDebut = 0.0f;
    float dFin = 0.0f;
    for (int32_t k = 0; k + 1 < p_K.GetCount(); ++k) {
        const int32_t i = valeur(p_K, k);
        const t_vect2 P = p_contour.get_element(i);
        if (!p_troncon.PointIsOnPolygone(P, p_tol))
            continue;
        const float d1 = vect2_distance_sq(P, p_troncon.premier());
        const float d2 = vect2_distance_sq(P, p_troncon.dernier());
        if (pv_debut < 0 || d1 < dDebut) {
            pv_debut = i;
            dDebut = d1;
        }
        if (pv_fin < 0 || d2 < dFin) {
            pv_fin = i;
            dFin = d2;
        }
    }
    return pv_debut >= 0 && pv_debut != pv_fin;
}

// The pair of sharp sub-patch points, away from the ends of the seam found, whose chord runs most
// nearly along that seam's chord; its start is the end the seam's direction leaves from.
bool couture_parallele(const t_polygone_2d& p_contour, int32_t p_debutTrouve, int32_t p_finTrouve,
                       float p_tol, int32_t& pv_debut, int32_t& pv_fin) {
    t_liste_indice aigus;
    p_contour.RechercherCoinsPoly(nullptr, &aigus, kAngleCoinSousPatch, true, false, nullptr);
    const t_vect2 A = p_contour.get_element(p_debutTrouve);
    const t_vect2 B = p_contour.get_element(p_finTrouve);
    const t_vect2 u = point2d_difference(B, A);
    std::vector<int32_t> candidats;
    for (int32_t k = 0; k < aigus.GetCount(); ++k) {
        const t_vect2 P = p_contour.get_element(valeur(aigus, k));
        if (vect2_distance(P, A) >= p_tol && vect2_distance(P, B) >= p_tol)
            candidats.push_back(valeur(aigus, k));
    }
    float meilleur = -1.0f;
    for (size_t x = 0; x < candidats.size(); ++x)
        for (size_t y = x + 1; y < candidats.size(); ++y) {
            int32_t a = candidats[x];
            int32_t b = candidats[y];
            const t_vect2 Pa = p_contour.get_element(a);
            const t_vect2 Pb = p_contour.get_element(b);
            t_vect2 v = point2d_difference(Pb, Pa);
            if (vect2_dot(u, v) < 0.0f) {
                v = {-v[0], -v[1]};
                std::swap(a, b);
            }
            if (vect2_length(v) <= 0.0f)
                continue;
            const float angle = std::atan2(std::fabs(u[0] * v[1] - u[1] * v[0]), vect2_dot(u, v));
            if (meilleur < 0.0f || angle < meilleur) {
                meilleur = angle;
                pv_debut = a;
                pv_fin = b;
            }
        }
    return meilleur >= 0.0f;
}

// The stretch of the panel contour from position p_debut to p_fin.
t_polygone_2d troncon(const t_polygone_2d& p_J, int32_t p_debut, int32_t p_fin) {
    t_polygone_2d t;
    if (p_debut < 0 || p_fin < 0 || p_debut >= p_J.GetCount() || p_fin >= p_J.GetCount())
        return t;
    for (int32_t i = p_debut;; i = i + 1 < p_J.GetCount() ? i + 1 : 0) {
        t.Ajouter(p_J.get_element(i));
        if (i == p_fin)
            break;
    }
    return t;
}

// The index of the contour vertex nearest p_point among the two ends of the segment nearest it.
int32_t sommet_du_segment_le_plus_proche(const t_polygone_2d& p_contour, t_vect2 p_point) {
    const int32_t s = p_contour.trouveIndiceDepSegmentPlusProche(p_point);
    if (s < 0 || s + 1 >= p_contour.GetCount())
        return std::max(s, 0);
    return vect2_distance_sq(p_contour.get_element(s), p_point) <=
                   vect2_distance_sq(p_contour.get_element(s + 1), p_point)
               ? s
               : s + 1;
}

// Seam positions and virtual ends of a sub-patch cut from a panel bounded by two seams.
void positions_deux_coutures(const PanelContourLists& p_w, const t_polygone_2d& p_J,
                             const t_liste_entiers& p_posJ, float p_tol, SousPatch& pv_sp) {
    const t_liste_indice& K = p_w.f_coins;
    const t_polygone_2d& C = p_w.f_contour2d;
    const int32_t nK = K.GetCount();
    if (nK < 5) {
        pv_sp.positions->ajouter(valeur(K, 0));
        pv_sp.positions->ajouter(valeur(K, 1));
        if (nK == 4) {
            // The longer outline stretch stands for the seam on the far side, the second on ties.
            const float l1 = p_w.f_contour3d.longueur_dev_entre(valeur(K, 1), valeur(K, 2));
            const float l2 = p_w.f_contour3d.longueur_dev_entre(valeur(K, 2), valeur(K, 3));
            const int32_t j = l1 > l2 ? 1 : 2;
            pv_sp.finsVirtuelles->ajouter(valeur(K, j));
            pv_sp.finsVirtuelles->ajouter(valeur(K, j + 1));
        }
        return;
    }
    int32_t debut[2] = {-1, -1};
    int32_t fin[2] = {-1, -1};
    bool trouvee[2] = {false, false};
    for (int32_t s = 0; s < 2; ++s)
        trouvee[s] =
            couture_sur_sous_patch(troncon(p_J, p_posJ.get_valeur(2 * s), p_posJ.get_valeur(2 * s + 1)), C, K,
                                   p_tol, debut[s], fin[s]);
    if (trouvee[0] != trouvee[1]) {
        const int32_t t = trouvee[0] ? 0 : 1;
        trouvee[1 - t] = couture_parallele(C, debut[t], fin[t], p_tol, debut[1 - t], fin[1 - t]);
    }
    if (!trouvee[0]) {
        debut[0] = valeur(K, 1);
        fin[0] = valeur(K, 2);
    }
    if (!trouvee[1]) {
        debut[1] = valeur(K, nK - 2);
        fin[1] = valeur(K, nK - 1);
    }
    // Each seam runs from its start to its end without passing the other seam's start.
    const bool inverser0 = C.SensParcoursIsIndicesCroissant(debut[0], debut[1], fin[0]);
    const bool inverser1 = C.SensParcoursIsIndicesCroissant(debut[1], debut[0], fin[1]);
    if (inverser0)
        std::swap(debut[0], fin[0]);
    if (inverser1)
        std::swap(debut[1], fin[1]);
    const int32_t fermeture = C.GetCount() - 1;
    for (int32_t s = 0; s < 2; ++s) {
        pv_sp.positions->ajouter(debut[s]);
        pv_sp.positions->ajouter(fin[s] == 0 ? fermeture : fin[s]);
    }
}

// Seam positions and virtual ends of a sub-patch cut from a panel bounded by one seam.
void positions_une_couture(const PanelContourLists& p_w, const t_polygone_2d& p_J,
                           const t_liste_entiers& p_posJ, float p_tol, SousPatch& pv_sp) {
    const t_liste_indice& K = p_w.f_coins;
    const t_polygone_2d& C = p_w.f_contour2d;
    const int32_t nK = K.GetCount();
    const t_polygone_2d t = troncon(p_J, p_posJ.get_valeur(0), p_posJ.get_valeur(1));
    int32_t debut = -1;
    int32_t fin = -1;
    if (!couture_sur_sous_patch(t, C, K, p_tol, debut, fin)) {
        debut = valeur(K, 1);
        fin = valeur(K, std::min(2, nK - 1));
    }
    const t_vect2 M = vect2_middle(C.get_element(debut), C.get_element(fin));
    if (t.GetCount() > 0) {
        const int32_t milieu = C.trouveIndicePointPlusProche(t.get_element(t.trouveIndicePointPlusProche(M)));
        if (!C.SensParcoursIsIndicesCroissant(debut, milieu, fin))
            std::swap(debut, fin);
    }
    pv_sp.positions->ajouter(debut);
    pv_sp.positions->ajouter(fin);

    // The virtual seam faces the seam across the corner polygon.
    const t_polygone_2d& coins = *pv_sp.coins;
    const t_vect2 A = C.get_element(debut);
    const t_vect2 B = C.get_element(fin);
    const t_vect2 m = vect2_middle(A, B);
    t_res_idpoly res;
    if (coins.GetCount() >= 2)
        IntersectLineWithPolyline(coins, m, {A[1] - B[1], B[0] - A[0]}, res);
    if (res.nombre == 2) {
        const int32_t loin = vect2_distance_sq(res.point[1], m) > vect2_distance_sq(res.point[0], m)
                                 ? res.indice[1]
                                 : res.indice[0];
        if (loin >= 0 && loin + 1 < nK) {
            int32_t v0 = valeur(K, loin);
            int32_t v1 = valeur(K, loin + 1);
            if (!C.SensParcoursIsIndicesCroissant(debut, sommet_du_segment_le_plus_proche(C, m), fin))
                std::swap(v0, v1);
            pv_sp.finsVirtuelles->ajouter(v0);
            pv_sp.finsVirtuelles->ajouter(v1);
            return;
        }
    }
    pv_sp.finsVirtuelles->ajouter(valeur(K, nK - 2));
    pv_sp.finsVirtuelles->ajouter(valeur(K, nK - 1));
}

// The sub-patch of panel p_j: the panel whole when the patch line misses it and it lies on the
// line's right, nothing when it lies on the left, else the part on the right of the line.
SousPatch sous_patch_induit(t_arbre_zones& p_zone, t_contour_zone& p_plan, const LignePatch& p_ligne,
                            int32_t p_j) {
    SousPatch sp;
    sp.support = p_j;
    const t_polygone_2d& J = p_zone.get_contour_interne(p_j);
    const t_polygone_3d* J3 = p_zone.get_contour_interne3D(p_j);
    const t_polygone_2d& coinsJ = p_zone.get_coins_interne_avec_recou(p_j);
    if (J3 == nullptr || J.GetCount() < 2 || J3->GetCount() != J.GetCount() || p_ligne.f_n < 2)
        return sp;

    t_liste_indice idsJ;
    t_liste_indice idsLigne;
    t_liste_vect2 points;
    PolylineCrossingsWithPolygon(J, p_ligne.f_prolongee, idsJ, idsLigne, points);
    const int32_t nx = points.GetCount();
    if (nx < 2) {
        if (!p_ligne.f_prolongee.PointSideOfPolyline(coinsJ.GetBaryPoints()))
            return sp;
        sp.contour->transfererFrom(J);
        sp.contour3d->transfererFrom(*J3);
        sp.coins->transfererFrom(coinsJ);
        sp.coins3d->transfererFrom(p_zone.get_coins_interne3D_avec_recou(p_j));
        sp.positions->transfererFrom(p_zone.Get_indicesPositionsCoutureSurContourInterne(p_j));
        sp.finsVirtuelles->transfererFrom(p_zone.Get_indicesPositionCoutureVirtuelleSurContourInterne(p_j));
        sp.vide = false;
        return sp;
    }

    // The patch line between its first and its last crossing.
    const int32_t s0 = valeur(idsLigne, 0);
    const int32_t s1 = valeur(idsLigne, nx - 1);
    const t_vect2 X0 = points.get_element(0);
    const t_vect2 X1 = points.get_element(nx - 1);
    PanelContourLists w;
    if (s0 + 1 > s1 || !vect2_equal_tol(p_ligne.f_2d.get_element(s0 + 1), X0, geom_tolerance)) {
        w.f_contour2d.Ajouter(X0);
        w.f_contour3d.ajouter(p_ligne.Point3d(s0, X0));
    }
    for (int32_t k = s0 + 1; k <= s1 && k < p_ligne.f_n; ++k) {
        w.f_contour2d.Ajouter(p_ligne.f_2d.get_element(k));
        w.f_contour3d.ajouter(p_ligne.f_3d.get_element(k));
    }
    if (!vect2_equal_tol(w.f_contour2d.dernier(), X1, geom_tolerance)) {
        w.f_contour2d.Ajouter(X1);
        w.f_contour3d.ajouter(p_ligne.Point3d(s1, X1));
    }
    w.f_coins.ajouter(0);
    w.f_coins.ajouter(w.f_contour2d.GetCount() - 1);
    w.f_coinsRecou.transfererFrom(w.f_coins);

    // On along the panel contour, round the right side of the line.
    const int32_t a = valeur(idsJ, 0);
    const int32_t b = valeur(idsJ, nx - 1);
    const bool sens = !ChooseOutlineWalkDirection(w.f_contour2d, a, b, J);
    const t_liste_indice coinsPanneau = indices_des_coins(J, coinsJ);
    const ZoneOutlineLists contourPanneau(p_plan, J, *J3, coinsPanneau, coinsPanneau);
    WalkZoneOutline(w, sens, a, b, contourPanneau);
    fermer_sous_patch(w, sp);

    const t_liste_entiers& posJ = p_zone.Get_indicesPositionsCoutureSurContourInterne(p_j);
    const float tol = kFractionDiagonaleSurCouture * CadreDiagonal(J.cadre(true));
    if (posJ.GetCount() == 4)
        positions_deux_coutures(w, J, posJ, tol, sp);
    else if (posJ.GetCount() == 2)
        positions_une_couture(w, J, posJ, tol, sp);
    else
        virtual_ends_from_corners(w.f_coins, w.f_contour3d, *sp.finsVirtuelles);

    sp.contour->transfererFrom(w.f_contour2d);
    sp.contour3d->transfererFrom(w.f_contour3d);
    sp.vide = false;
    return sp;
}

// The part of the zone on one side of the patch line, the other side when the first holds the
// reference plane's origin.
SousPatch sous_patch_autonome(t_contour_zone& p_plan, const LignePatch& p_ligne, const t_couture& p_couture) {
    SousPatch sp;
    const t_polygone_3d* outline3d = p_plan.Getpolygone();
    if (outline3d == nullptr || p_ligne.f_n < 2)
        return sp;
    const t_liste_indice* coinsRecou = p_plan.Getindices_coinsAvecRecou();
    const t_liste_indice coins = coinsRecou != nullptr ? *coinsRecou : t_liste_indice();
    const ZoneOutlineLists outline(p_plan, p_plan.Getpolygone_projete(), *outline3d, coins, coins);

    PanelContourLists w;
    for (int32_t passe = 0; passe < 2; ++passe) {
        vider(w);
        sp.coins->vider();
        sp.coins3d->vider();
        for (int32_t k = 0; k < p_ligne.f_n; ++k) {
            w.f_contour2d.Ajouter(p_ligne.f_2d.get_element(k));
            w.f_contour3d.ajouter(p_ligne.f_3d.get_element(k));
        }
        w.f_coins.ajouter(0);
        w.f_coins.ajouter(p_ligne.f_n - 1);
        w.f_coinsRecou.transfererFrom(w.f_coins);
        WalkZoneOutline(w, passe == 0, p_couture.Getip1(), p_couture.Getip2(), outline);
        fermer_sous_patch(w, sp);
        RemoveContourDuplicates(w);
        remove_corner_duplicates(*sp.coins, *sp.coins3d, &w.f_coins);
        if (!w.f_contour2d.est_interieur(kOrigine))
            break;
    }

    const t_liste_indice& K = w.f_coins;
    sp.positions->ajouter(valeur(K, 0));
    sp.positions->ajouter(valeur(K, std::min(1, K.GetCount() - 1)));
    if (K.GetCount() >= 4) {
        const int32_t j = longest_corner_stretch(K, w.f_contour3d, 1, K.GetCount() - 2);
        sp.finsVirtuelles->ajouter(valeur(K, j));
        sp.finsVirtuelles->ajouter(valeur(K, j + 1));
    }
    sp.contour->transfererFrom(w.f_contour2d);
    sp.contour3d->transfererFrom(w.f_contour3d);
    sp.vide = false;
    return sp;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Accessors
// ---------------------------------------------------------------------------------------------

void t_arbre_zones::PreparerContoursPatchInterne(int32_t p_indiceCouturePatch, int32_t p_indicePatch) {
    if (p_indiceCouturePatch < 0 || p_indiceCouturePatch >= NbPatchesInternes())
        throw EListError::IndexOutOfBounds(p_indiceCouturePatch);
    if (p_indicePatch < 0)
        throw EListError::IndexOutOfBounds(p_indicePatch);
    const t_liste_Boolean& ok = *f_contoursEtCoinsPatchesInternes_ok->GET_valeur(p_indiceCouturePatch);
    if (p_indicePatch >= ok.GetCount() || !ok.GET_valeur(p_indicePatch))
        BuildInternalPatchContours(p_indiceCouturePatch);
    if (p_indicePatch >= f_contoursPatchesInternes->get_element(p_indiceCouturePatch)->GetCount())
        throw EListError::IndexOutOfBounds(p_indicePatch);
}

const t_polygone_2d& t_arbre_zones::get_contour_patchInterne(int32_t p_indiceCouturePatch,
                                                             int32_t p_indicePatch) {
    PreparerContoursPatchInterne(p_indiceCouturePatch, p_indicePatch);
    return *f_contoursPatchesInternes->get_poly(p_indiceCouturePatch, p_indicePatch);
}

const t_polygone_2d& t_arbre_zones::get_coins_patchInterne(int32_t p_indiceCouturePatch,
                                                           int32_t p_indicePatch) {
    PreparerContoursPatchInterne(p_indiceCouturePatch, p_indicePatch);
    return *f_coinsPatchesInternes->get_poly(p_indiceCouturePatch, p_indicePatch);
}

const t_polygone_3d& t_arbre_zones::get_contour_patchInterne3D(int32_t p_indiceCouturePatch,
                                                               int32_t p_indicePatch) {
    PreparerContoursPatchInterne(p_indiceCouturePatch, p_indicePatch);
    return *f_contoursPatchesInternes3D->get_element(p_indiceCouturePatch)->get_element(p_indicePatch);
}

const t_polygone_3d& t_arbre_zones::get_coins_patchInterne3D(int32_t p_indiceCouturePatch,
                                                             int32_t p_indicePatch) {
    PreparerContoursPatchInterne(p_indiceCouturePatch, p_indicePatch);
    return *f_coinsPatchesInternes3D->get_element(p_indiceCouturePatch)->get_element(p_indicePatch);
}

int32_t t_arbre_zones::get_indicesPanneauxSupport(int32_t p_indiceCouturePatch, int32_t p_indicePatch) {
    PreparerContoursPatchInterne(p_indiceCouturePatch, p_indicePatch);
    return f_indicesPanneauxSupport->get_liste(p_indiceCouturePatch)->get_valeur(p_indicePatch);
}

int32_t NbContourPatchInterne(t_arbre_zones& p_zone, int32_t p_indice) {
    if (p_indice < 0 || p_indice >= p_zone.NbPatchesInternes())
        throw EListError::IndexOutOfBounds(p_indice);
    const t_liste_Boolean& ok = *p_zone.f_contoursEtCoinsPatchesInternes_ok->GET_valeur(p_indice);
    if (ok.GetCount() == 0 || !ok.GET_valeur(0))
        p_zone.BuildInternalPatchContours(p_indice);
    return p_zone.f_contoursPatchesInternes->get_element(p_indice)->GetCount();
}

// ---------------------------------------------------------------------------------------------
// The construction of one patch
// ---------------------------------------------------------------------------------------------

void t_arbre_zones::BuildInternalPatchContours(int32_t p_indiceCouturePatch) {
    const int32_t i = p_indiceCouturePatch;
    if (i < 0 || i >= NbPatchesInternes())
        throw EListError::IndexOutOfBounds(i);
    t_couture& couture = *get_PatchInterne(i);
    t_contour_zone* plan = Getcontour();
    const bool autonome = couture.GetType_Couture_Patch_Interne() == 0;

    std::vector<SousPatch> sousPatches;
    if (plan != nullptr && plan->Getpolygone() != nullptr) {
        const LignePatch ligne(couture);
        if (autonome) {
            sousPatches.push_back(sous_patch_autonome(*plan, ligne, couture));
        } else {
            const int32_t nbPanneaux = std::min(GetNbPanneaux(), f_contoursEtCoinsInternes_ok->GetCount());
            for (int32_t j = 0; j < nbPanneaux; ++j) {
                SousPatch sp = sous_patch_induit(*this, *plan, ligne, j);
                if (!sp.vide)
                    sousPatches.push_back(std::move(sp));
            }
        }
    } else if (autonome) {
        sousPatches.emplace_back();
    }

    // The patch's lists, one entry per sub-patch.
    auto contours = std::make_unique<t_liste_polygone_2d>();
    auto coins = std::make_unique<t_liste_polygone_2d>();
    auto contours3d = std::make_unique<t_liste_polygone_3d>();
    auto coins3d = std::make_unique<t_liste_polygone_3d>();
    auto positions = std::make_unique<t_Mat_entiers>();
    auto virtuelles = std::make_unique<t_Mat_entiers>();
    auto supports = std::make_unique<t_liste_indice>();
    auto valides = std::make_unique<t_liste_Boolean>();
    for (SousPatch& sp : sousPatches) {
        contours->Ajouter(std::move(sp.contour));
        coins->Ajouter(std::move(sp.coins));
        contours3d->ajouter(std::move(sp.contour3d));
        coins3d->ajouter(std::move(sp.coins3d));
        positions->Ajouter_liste(std::move(sp.positions));
        virtuelles->Ajouter_liste(std::move(sp.finsVirtuelles));
        supports->ajouter(sp.support);
        valides->ajouter(true);
    }
    remplacer(*f_contoursPatchesInternes, i, std::move(contours));
    remplacer(*f_coinsPatchesInternes, i, std::move(coins));
    remplacer(*f_contoursPatchesInternes3D, i, std::move(contours3d));
    remplacer(*f_coinsPatchesInternes3D, i, std::move(coins3d));
    remplacer(*f_indicesPositionsCoutureSurPatchInterne, i, std::move(positions));
    remplacer(*f_indicesPositionCoutureVirtuelleSurPatchInterne, i, std::move(virtuelles));
    remplacer(*f_indicesPanneauxSupport, i, std::move(supports));
    remplacer(*f_contoursEtCoinsPatchesInternes_ok, i, std::move(valides));

    // The panel records of the patch follow its sub-patches: the last one's record copied for new
    // ones, surplus ones removed. The records of the earlier patches come first.
    const int32_t nb = static_cast<int32_t>(sousPatches.size());
    int32_t premier = 0;
    for (int32_t k = 0; k < i; ++k)
        premier += f_liste_nbInfosPatch_par_CoutPatchInterne->get_valeur(k);
    t_listeInfoPanneau& infos = *f_liste_infosPatchesInternes;
    const int32_t possedes = f_liste_nbInfosPatch_par_CoutPatchInterne->get_valeur(i);
    if (nb > possedes) {
        const int32_t modele = premier + possedes - 1;
        for (int32_t k = possedes; k < nb; ++k) {
            auto copie = possedes > 0 && modele < infos.GetCount()
                             ? std::make_unique<t_infoPanneau>(*infos.get_InfoPanneau(modele))
                             : std::make_unique<t_infoPanneau>();
            infos.inserer(std::min(premier + k, infos.GetCount()), std::move(copie));
        }
    } else {
        for (int32_t k = nb; k < possedes && premier + nb < infos.GetCount(); ++k)
            infos.supprimer(premier + nb);
    }
    f_liste_nbInfosPatch_par_CoutPatchInterne->SET_valeur(i, nb);
    for (int32_t k = 0; k < nb && premier + k < infos.GetCount(); ++k)
        infos.get_InfoPanneau(premier + k)->f_QtyPanel = couture.GetInternalPatchQuantity();
}

} // namespace tv
