// Meshes to develop built from exact formulas: one panel of two seam rows whose facing nodes lie
// on common rulings.
#pragma once

#include "seams/a_developper.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace tv {

// One panel of two seam rows of p_colonnes nodes each: the first row at p_haut(i), the second at
// p_bas(i), every point of kind 1, mode 1 and along a seam.
inline std::unique_ptr<t_3dAdevelopper> strip_mesh(int32_t p_colonnes,
                                                   const std::function<t_vect3(int32_t)>& p_haut,
                                                   const std::function<t_vect3(int32_t)>& p_bas) {
    auto mesh = std::make_unique<t_3dAdevelopper>();
    for (const auto* rang : {&p_haut, &p_bas}) {
        auto row = std::make_unique<t_liste_Infopoint>();
        for (int32_t i = 0; i < p_colonnes; ++i) {
            row->Ajouter_element_Infopoint(mesh->GetNoeuds_coutures().GetCount(), 1, 1, 0, 0, 1);
            mesh->Ajouter_Noeud_coutures((*rang)(i));
        }
        mesh->Ajouter_Maille_coutures(std::move(row));
    }
    mesh->ajout_infozones(2);
    mesh->Ajouter_Maille_extremites(std::make_unique<t_liste_Infopoint>());
    mesh->Ajouter_Maille_extremites(std::make_unique<t_liste_Infopoint>());
    return mesh;
}

// A flat band on z = 0: the first row at (-i, 1), the second at (-i, 0), so that the second row
// lies left of the first row's direction seen from +z.
inline std::unique_ptr<t_3dAdevelopper> flat_band(int32_t p_colonnes) {
    return strip_mesh(
        p_colonnes,
        [](int32_t i) {
            return t_vect3{-static_cast<float>(i), 1, 0};
        },
        [](int32_t i) {
            return t_vect3{-static_cast<float>(i), 0, 0};
        });
}

} // namespace tv
