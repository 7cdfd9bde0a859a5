/*
 * Summarises a panel's closed outline as corners, their distances and the pieces joining them, and
 * keeps such summaries in an owning list. In DefinirGeometrie the corner search comes first, since
 * the distances are taken from the corners and the pieces from their outline indices. Results are
 * emptied at the start, so a description can take a new outline.
 */
#include "zones/description_panneau.h"

#include "foundation/vect_math.h"

#include <utility>

namespace tv {

namespace {

// A turn of at least this (pi / 16) makes a corner.
constexpr float kSeuilAngulaireCoins = 0.19635f;

} // namespace

t_descriptionPanneau::t_descriptionPanneau()
    : coins(std::make_unique<t_polygone_2d>()), distancesCoins(std::make_unique<t_liste_reels>()),
      rondsEntreCoins(std::make_unique<t_liste_polygone_2d>()) {}

t_descriptionPanneau::~t_descriptionPanneau() = default;

void t_descriptionPanneau::DefinirGeometrie(const t_polygone_2d& p_contour) {
    coins->vider();
    distancesCoins->vider();
    rondsEntreCoins->vider();
    t_liste_indice indices;
    if (p_contour.GetCount() >= 3)
        p_contour.RechercherCoinsPoly(coins.get(), &indices, kSeuilAngulaireCoins, true, false, nullptr);

    const int32_t n = coins->GetCount();
    // Four corners give six distances, in the order 0-1, 0-2, 0-3, 1-2, 1-3, 2-3.
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = i + 1; j < n; ++j)
            distancesCoins->Ajouter(vect2_distance(coins->Items(i), coins->Items(j)));

    if (n == 0 || indices.GetCount() < n) {
        rondsEntreCoins->Ajouter(std::make_unique<t_polygone_2d>(p_contour));
        return;
    }
    // The outline's closing point repeats its first one: the walk steps from the point before it
    // to point 0.
    const int32_t dernier = p_contour.GetCount() - 1;
    for (int32_t k = 0; k < n; ++k) {
        const int32_t debut = indices.Items(k);
        const int32_t fin = indices.Items((k + 1) % n);
        auto morceau = std::make_unique<t_polygone_2d>();
        int32_t i = debut;
        morceau->Ajouter(p_contour.Items(i));
        // With five stored points dernier is 4, so a piece from 3 to 1 takes points 3, 0, 1. The
        // step limit ends the walk after one round when fin is not met.
        for (int32_t pas = 0; i != fin && pas < dernier; ++pas) {
            i = i + 1 >= dernier ? 0 : i + 1;
            morceau->Ajouter(p_contour.Items(i));
        }
        rondsEntreCoins->Ajouter(std::move(morceau));
    }
}

void t_ListeDescriptionsPanneaux::set_descriptionPanneau(int32_t Index,
                                                         std::unique_ptr<t_descriptionPanneau> p_item) {
    if (Index >= GetCount()) {
        f_descriptions.Add(std::move(p_item));
        return;
    }
    // Deleting first frees the old description; inserting at the same index puts the later ones
    // back in their places.
    f_descriptions.Delete(Index);
    f_descriptions.Insert(Index, std::move(p_item));
}

} // namespace tv
