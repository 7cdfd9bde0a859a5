// The summary of one developed panel for the panel table and its exports: its names, size,
// corners with the distances between them and the outline pieces between corners, and the
// values a recut needs. The sail fills a list of them from its developed panels.
#pragma once

#include "curves/listes_polygones.h"
#include "curves/polygone_2d.h"
#include "foundation/listes.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tv {

class t_descriptionPanneau {
public:
    t_descriptionPanneau();
    t_descriptionPanneau(const t_descriptionPanneau&) = delete;
    t_descriptionPanneau& operator=(const t_descriptionPanneau&) = delete;
    ~t_descriptionPanneau();

    // The corners of the closed outline p_contour (turns of at least a sixteenth of a half turn),
    // the distance between every two corners (i < j, by i then j), and the outline pieces from
    // each corner to the next, the closing point skipped. An outline without corners is kept as
    // one piece.
    void DefinirGeometrie(const t_polygone_2d& p_contour);

    std::string nomPanneau;
    std::string infoZonePanneau;
    std::string groupTissu;
    float Surface = 0.0f;
    float Largeur = 0.0f;
    float Hauteur = 0.0f;
    std::unique_ptr<t_polygone_2d> coins;
    std::unique_ptr<t_liste_reels> distancesCoins;
    std::unique_ptr<t_liste_polygone_2d> rondsEntreCoins;
    bool flip = false;
    int32_t quantite = 1;
    float rotation = 0.0f;
    float postProcessInfo_RecutParamsRecouvrement = 0.0f;
    float postProcessInfo_RecutParamsLargeurPanneau = 0.0f;
    int32_t postProcessInfo_RecutParamsRef = 0;
};

// The descriptions of a sail's panels, owned.
class t_ListeDescriptionsPanneaux {
public:
    t_ListeDescriptionsPanneaux() = default;
    t_ListeDescriptionsPanneaux(const t_ListeDescriptionsPanneaux&) = delete;
    t_ListeDescriptionsPanneaux& operator=(const t_ListeDescriptionsPanneaux&) = delete;
    ~t_ListeDescriptionsPanneaux() { vider(); }

    int32_t GetCount() const { return f_descriptions.GetCount(); }
    // The description at the index, still the list's.
    t_descriptionPanneau* get_descriptionPanneau(int32_t p_indice) const {
        return f_descriptions.Items(p_indice);
    }
    // Appends p_item when Index is past the last description, else frees the one at Index and
    // puts p_item in its place.
    void set_descriptionPanneau(int32_t Index, std::unique_ptr<t_descriptionPanneau> p_item);
    // Frees the description at the index and removes it.
    void supprimer(int32_t Index) { f_descriptions.Delete(Index); }
    // Frees the descriptions from the last to the first.
    void vider() { f_descriptions.Clear(); }

private:
    TOwnedList<t_descriptionPanneau> f_descriptions;
};

} // namespace tv
