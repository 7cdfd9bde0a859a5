// What the seam-row and extremity-row stages of a panel mesh share: adding a node to a row and
// reading a row's nodes back.
#pragma once

#include "foundation/listes.h"
#include "foundation/types.h"
#include "seams/a_developper.h"

#include <cstdint>
#include <memory>
#include <utility>

namespace tv {

// Where a node of a panel's rows came from (isPtMailleCouture).
inline constexpr int8_t kNoeudSurCouture = 1;
inline constexpr int8_t kNoeudExtremiteRang = 0;
inline constexpr int8_t kNoeudHorsCouture = -1;

// A new seam node of the mesh at p_point, numbered by the counter (which moves on), in the row at
// p_position (the end for a negative position): kind 1, mode 1, no fibre gaps.
inline void AddRowSeamNode(t_3dAdevelopper& pv_maillage, int32_t& pv_compteur, t_liste_Infopoint& pv_rang,
                           int32_t p_position, t_vect3 p_point, int8_t p_origine) {
    pv_maillage.Ajouter_Noeud_coutures(p_point);
    if (p_position < 0 || p_position >= pv_rang.GetCount())
        pv_rang.Ajouter_element_Infopoint(pv_compteur, 1, 1, 0, 0, p_origine);
    else
        pv_rang.Inserer_element_Infopoint(p_position, pv_compteur, 1, 1, 0, 0, p_origine);
    ++pv_compteur;
}

// The position of the seam node at p_indice of the row.
inline t_vect3 RowNode(const t_3dAdevelopper& p_maillage, const t_liste_Infopoint& p_rang, int32_t p_indice) {
    return p_maillage.GetNoeuds_coutures().Items(p_rang.Items(p_indice).numero);
}

// Appends a panel's two seam rows to the mesh, with its row count (2) and its row of overlaps
// (none on either side).
inline void AppendPanelSeamRows(t_3dAdevelopper& pv_maillage, std::unique_ptr<t_liste_Infopoint> p_rangA,
                                std::unique_ptr<t_liste_Infopoint> p_rangB) {
    pv_maillage.Ajouter_Maille_coutures(std::move(p_rangA));
    pv_maillage.Ajouter_Maille_coutures(std::move(p_rangB));
    pv_maillage.ajout_infozones(2);
    t_liste_reels recouvrements;
    recouvrements.Ajouter(0.0f);
    recouvrements.Ajouter(0.0f);
    pv_maillage.ajout_infoRecou(recouvrements);
}

} // namespace tv
