// Cutting a zone in two along a zone seam, merging the branches back, and the clean-up that keeps
// only the cuts running across the sail.
#include "zones/arbre_zones.h"

#include "curves/polygone_3d.h"
#include "curves/triangle_tools.h"
#include "foundation/listes.h"
#include "foundation/vect_math.h"
#include "foundation/vect_value.h"
#include "scene/filaire_3d.h"
#include "seams/couture.h"
#include "surface/contour_zone.h"
#include "surface/sail_context.h"
#include "surface/skeleton.h"
#include "zones/modif_contour.h"
#include "zones/plan_de_coupe.h"

#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tv {

namespace {

// A cut through a split zone is a cross cut when it runs within this of the foot's direction.
constexpr double kAngleMaxCoupeTransversale = std::numbers::pi / 4.0;
// The ends of a cross cut lie on the luff and the leech within the tack-to-clew distance divided
// by this.
constexpr float kDiviseurToleranceBords = 100.0f;

// The outline of one branch as the cut builds it, with its corners with and without overlap.
struct ContourBranche {
    std::unique_ptr<t_polygone_3d> polygone = std::make_unique<t_polygone_3d>();
    std::unique_ptr<t_liste_indice> indices = std::make_unique<t_liste_indice>();
    std::unique_ptr<t_liste_indice> indicesAvecRecou = std::make_unique<t_liste_indice>();
    std::unique_ptr<t_polygone_3d> coins = std::make_unique<t_polygone_3d>();
    std::unique_ptr<t_polygone_3d> coinsAvecRecou = std::make_unique<t_polygone_3d>();
};

// Corners of the outline as a backward walk from p_depart meets them, recorded at the positions
// their points take in the branch outline.
class CoinsRencontres {
public:
    CoinsRencontres(const t_liste_indice& p_indices, int32_t p_depart) {
        // The closing entry repeats the first corner.
        for (int32_t k = 0; k + 1 < p_indices.GetCount(); ++k)
            f_attendus.ajouter(p_indices.Items(k));
        sort_indices_from_value(f_attendus, p_depart, false);
    }
    void Voir(int32_t p_indice, int32_t p_position) {
        // A corner listed twice is met twice at the same point: a single match would stop the
        // walk from seeing any corner after it.
        while (f_prochain < f_attendus.GetCount() && f_attendus.Items(f_prochain) == p_indice) {
            f_positions.ajouter(p_position);
            ++f_prochain;
        }
    }
    // The positions from 0 to the closing position p_fermeture of an outline whose last open
    // point is at p_fermeture - 1.
    std::unique_ptr<t_liste_indice> Terminer(int32_t p_fermeture) {
        auto positions = std::make_unique<t_liste_indice>(f_positions);
        if (positions->GetCount() == 0 || positions->Items(0) != 0)
            positions->inserer(0, 0);
        if (positions->Items(positions->GetCount() - 1) != p_fermeture - 1)
            positions->ajouter(p_fermeture - 1);
        positions->ajouter(p_fermeture);
        return positions;
    }

private:
    t_liste_indice f_attendus;
    int32_t f_prochain = 0;
    t_liste_indice f_positions;
};

// The outline of the branch that starts at p_debut on outline segment p_iDebut, runs backwards
// along the outline p_V and ends at p_fin on segment p_iFin; p_C and p_K are the outline's corner
// indices without and with overlap. Both segments lie on the outline.
ContourBranche contour_branche(const t_polygone_3d& p_V, const t_liste_indice& p_C, const t_liste_indice& p_K,
                               t_vect3 p_debut, t_vect3 p_fin, int32_t p_iDebut, int32_t p_iFin) {
    const int32_t n = p_V.GetCount();
    ContourBranche branche;
    t_polygone_3d& poly = *branche.polygone;
    CoinsRencontres coins(p_C, p_iDebut);
    CoinsRencontres coinsAvecRecou(p_K, p_iDebut);
    if (!vect3_equal_eps(p_debut, p_V.Items(p_iDebut)))
        poly.ajouter(p_debut);
    std::optional<t_vect3> dernierSommet;
    // The last point repeats the first, so the walk goes on at n - 2 below 0; n steps cover the
    // whole outline whatever the two segments are.
    int32_t i = p_iDebut;
    for (int32_t pas = 0; i != p_iFin && pas < n; ++pas) {
        dernierSommet = p_V.Items(i);
        const int32_t position = poly.ajouter(*dernierSommet);
        coins.Voir(i, position);
        coinsAvecRecou.Voir(i, position);
        i = i > 0 ? i - 1 : n - 2;
    }
    if (!dernierSommet || !vect3_equal_eps(p_fin, *dernierSommet))
        poly.ajouter(p_fin);
    const int32_t fermeture = poly.GetCount();
    poly.ajouter(poly.premier());
    branche.indices = coins.Terminer(fermeture);
    branche.indicesAvecRecou = coinsAvecRecou.Terminer(fermeture);
    for (int32_t k : *branche.indices)
        branche.coins->ajouter(poly.Items(k));
    for (int32_t k : *branche.indicesAvecRecou)
        branche.coinsAvecRecou->ajouter(poly.Items(k));
    return branche;
}

// The outline points from p_a to p_b walking forward round the closed outline p_R (its last point
// repeats its first). Of the two ways round, the one that passes none of p_autres strictly inside
// is taken, so that an outline numbered either way gives the same stretch; from p_a forward to
// p_b when both or neither do.
t_polygone_3d troncon_entre_coins(const t_polygone_3d& p_R, int32_t p_a, int32_t p_b,
                                  const std::array<int32_t, 2>& p_autres) {
    const int32_t m = p_R.GetCount() - 1;
    const auto marche = [m](int32_t p_de, int32_t p_a_) {
        std::vector<int32_t> indices{p_de};
        for (int32_t i = p_de; i != p_a_;) {
            i = (i + 1) % m;
            indices.push_back(i);
        }
        return indices;
    };
    const auto passe_par_autre = [&](const std::vector<int32_t>& p_indices) {
        for (size_t k = 1; k + 1 < p_indices.size(); ++k)
            for (int32_t autre : p_autres)
                if (p_indices[k] == autre)
                    return true;
        return false;
    };
    std::vector<int32_t> indices = marche(p_a, p_b);
    const std::vector<int32_t> autreSens = marche(p_b, p_a);
    if (passe_par_autre(indices) && !passe_par_autre(autreSens))
        indices = autreSens;
    t_polygone_3d troncon;
    for (int32_t i : indices)
        troncon.ajouter(p_R.Items(i));
    return troncon;
}

} // namespace

EZoneSeamOffOutline EZoneSeamOffOutline::ForZone(const std::string& p_identificateurZone, int32_t p_ip1,
                                                 int32_t p_ip2, int32_t p_dernierSegment) {
    return EZoneSeamOffOutline(format_message(
        "The zone seam of zone %s ends on outline segments %d and %d; the outline has segments 0 to %d",
        {p_identificateurZone, std::to_string(p_ip1), std::to_string(p_ip2),
         std::to_string(p_dernierSegment)}));
}

void t_arbre_zones::Couper_Zone(std::unique_ptr<t_couture> p_couture, float p_recou,
                                bool p_rebuildChildElemsInZoneRefendueRecurse) {
    t_couture* couture = p_couture ? p_couture.get() : f_couture_fille.get();
    if (couture == nullptr)
        return;
    // Zone seams come from files: ends off the outline are refused before anything changes.
    t_contour_zone* contour = Getcontour();
    const t_polygone_3d* V = contour != nullptr ? contour->Getpolygone() : nullptr;
    const t_liste_indice* C = contour != nullptr ? contour->Getindices_coins() : nullptr;
    const int32_t n = V != nullptr ? V->GetCount() : 0;
    const int32_t ip1 = couture->Getip1();
    const int32_t ip2 = couture->Getip2();
    const auto sur_contour = [n](int32_t p_segment) { return p_segment >= 0 && p_segment <= n - 2; };
    if (C == nullptr || !sur_contour(ip1) || !sur_contour(ip2))
        throw EZoneSeamOffOutline::ForZone(f_identificateurZone, ip1, ip2, n - 2);
    const t_liste_indice* K =
        contour->Getindices_coinsAvecRecou() != nullptr ? contour->Getindices_coinsAvecRecou() : C;
    const t_vect3 debut = couture->GetPDebut();
    const t_vect3 fin = couture->GetPFin();
    ContourBranche contourA = contour_branche(*V, *C, *K, debut, fin, ip1, ip2);
    ContourBranche contourB = contour_branche(*V, *C, *K, fin, debut, ip2, ip1);

    if (p_couture)
        f_couture_fille = std::move(p_couture);
    f_contour_zone->Setrecou_zone(p_recou);
    f_couture_fille->Setrecouvrement(p_recou);

    const auto donner_contour = [this](std::unique_ptr<t_arbre_zones>& pv_branche, ContourBranche p_contour) {
        if (pv_branche) {
            t_contour_zone& contourBranche = *pv_branche->f_contour_zone;
            contourBranche.Setpolygone(std::move(p_contour.polygone));
            contourBranche.Setindices_coins(std::move(p_contour.indices));
            contourBranche.Setcoins(std::move(p_contour.coins));
            contourBranche.SetcoinsAvecRecou(std::move(p_contour.coinsAvecRecou));
            contourBranche.Setindices_coinsAvecRecou(std::move(p_contour.indicesAvecRecou));
            pv_branche->invaliderZone(t_type_invalidation::INVALIDE_ALL, nullptr,
                                      t_propagation_invalidation::PI_ALL);
            return;
        }
        pv_branche = std::make_unique<t_arbre_zones>(
            std::move(p_contour.coins), std::move(p_contour.indices), std::move(p_contour.polygone), f_parent,
            std::move(p_contour.coinsAvecRecou), std::move(p_contour.indicesAvecRecou));
        pv_branche->f_SurfaceReferenceType = f_SurfaceReferenceType;
        // A new branch starts without the battens plan's first contour modifications.
        pv_branche->f_coutures_modifs_contour->vider();
    };
    donner_contour(f_branche_a, std::move(contourA));
    donner_contour(f_branche_b, std::move(contourB));

    const std::array<t_arbre_zones*, 2> branches{f_branche_a.get(), f_branche_b.get()};
    for (t_arbre_zones* branche : branches) {
        branche->SetParentZoneRefendue(f_ParentZoneRefendue || f_ZoneRefendue);
        if (f_ParentZoneRefendue)
            branche->SetRefParentZoneRefendue(f_RefParentZoneRefendue);
        else if (f_ZoneRefendue)
            branche->SetRefParentZoneRefendue(this);
    }
    MAJIdentificateurs();
    for (t_arbre_zones* branche : branches)
        branche->CloseBranchContourAlongZoneSeam(*f_couture_fille, *this, false, p_recou / 2.0f);
    for (t_arbre_zones* branche : branches) {
        branche->invaliderZone(t_type_invalidation::INVALIDE_ALL, nullptr,
                               t_propagation_invalidation::PI_ALL);
        branche->reconstruireZone(t_type_invalidation::INVALIDE_ALL, false, t_mode_reconstruction::MR_ALL,
                                  nullptr, p_rebuildChildElemsInZoneRefendueRecurse, false);
    }
}

void t_arbre_zones::Coller_Zones() {
    f_branche_a.reset();
    f_branche_b.reset();
    f_couture_fille.reset();
    f_visuMailles_shift.reset();
    invaliderZone(t_type_invalidation::INVALIDE_ALL, nullptr, t_propagation_invalidation::PI_ALL);
}

void t_arbre_zones::supprimerCouturesFillesNonXCut() {
    if (!f_couture_fille)
        return;
    const ISailContext* voile = GetVoile();
    const t_skeleton* skeleton = voile != nullptr ? voile->Getskeleton() : nullptr;
    if (skeleton == nullptr)
        return;
    // The seam's ends on the sail; its stored ends when it could not be laid on the sail.
    const t_polygone_3d& polyligne = f_couture_fille->Getpolygone3d();
    t_vect3 premier = polyligne.GetCount() >= 2 ? polyligne.premier() : f_couture_fille->GetPDebut();
    t_vect3 dernier = polyligne.GetCount() >= 2 ? polyligne.dernier() : f_couture_fille->GetPFin();
    t_vect3 d = point3d_sub(dernier, premier);
    const t_triangle& coinsVoile = skeleton->Gettriangle();
    const t_vect3 f = point3d_sub(coinsVoile.ecoute, coinsVoile.amure);
    // Taken luff end first.
    if (point3d_dot(d, f) < 0.0f) {
        std::swap(premier, dernier);
        d = point3d_scale(d, -1.0f);
    }

    bool garder = false;
    if (f_ZoneRefendue || f_ParentZoneRefendue) {
        const t_vect3 c = point3d_cross(f, d);
        const double angle =
            std::atan2(static_cast<double>(point3d_length(c)), static_cast<double>(point3d_dot(f, d)));
        garder = angle <= kAngleMaxCoupeTransversale;
    } else {
        t_arbre_zones* racine = f_parent != nullptr ? f_parent->Getarbre_zones() : nullptr;
        const t_polygone_3d* R = racine != nullptr ? racine->Getcontour_zone()->Getpolygone() : nullptr;
        if (R == nullptr || R->GetCount() < 2)
            return;
        const int32_t fermeture = R->GetCount() - 1;
        const auto plus_proche = [&](t_vect3 p_coin) {
            const int32_t i = R->trouveIndicePointPlusProche(p_coin, 0.0f);
            return i == fermeture ? 0 : i;
        };
        const int32_t c = plus_proche(coinsVoile.ecoute);
        const int32_t p = plus_proche(coinsVoile.corne);
        const int32_t h = plus_proche(coinsVoile.drisse);
        const int32_t t = plus_proche(coinsVoile.amure);
        const t_polygone_3d chute = troncon_entre_coins(*R, c, p, {h, t});
        const t_polygone_3d guindant = troncon_entre_coins(*R, h, t, {c, p});
        const float s = point3d_length(f) / kDiviseurToleranceBords;
        garder = guindant.calculerDistanceMinPtPoly(premier, false) <= s &&
                 chute.calculerDistanceMinPtPoly(dernier, false) <= s;
    }
    if (!garder) {
        Coller_Zones();
        return;
    }
    f_branche_a->supprimerCouturesFillesNonXCut();
    f_branche_b->supprimerCouturesFillesNonXCut();
}

} // namespace tv
