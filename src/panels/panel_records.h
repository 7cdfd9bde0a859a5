// What the seam-info and grain records of a panel mesh share: the node of one panel nearest a
// point, the seams that bound a banded panel, a plane point carried onto the zone's surface and
// the side of a corner polygon away from a seam.
#pragma once

#include "curves/polygone_2d.h"
#include "foundation/types.h"
#include "seams/a_developper.h"

#include <cstdint>

namespace tv {

class t_arbre_zones;
class t_couture;

// The six nodes of a strap strip from its first node n: its start, middle and end on side 1
// (n, n + 2, n + 4) and on side 2 (n + 1, n + 3, n + 5).
inline constexpr int32_t kStrapStartSide2 = 1;
inline constexpr int32_t kStrapMiddleSide1 = 2;
inline constexpr int32_t kStrapMiddleSide2 = 3;
inline constexpr int32_t kStrapEndSide1 = 4;
inline constexpr int32_t kStrapEndSide2 = 5;

// A node of a mesh to develop: its number, its kind (seam or extremity node) and where it lies.
struct NoeudTrouve {
    int32_t indice = 0;
    int32_t type = 0;
    t_vect3 position{0, 0, 0};
};

// The seam or extremity node nearest p_point among those numbered from p_iNoeud0 and p_iExt0 on,
// so that the nodes of the panels meshed before are never taken.
inline NoeudTrouve NoeudLePlusProche(const t_3dAdevelopper& p_maillage, t_vect3 p_point, int32_t p_iNoeud0,
                                     int32_t p_iExt0) {
    NoeudTrouve noeud;
    noeud.position =
        p_maillage.RechercheNoeudLePlusProche(p_point, true, true, false, p_iNoeud0, p_iExt0, 0, noeud.indice,
                                              noeud.type, false, t_vect3{0, 0, 0}, t_vect3{0, 0, 0});
    return noeud;
}

// The same among the nodes lying strictly ahead of p_reference along p_direction, or among all of
// them when none does.
inline NoeudTrouve NoeudLePlusProcheDevant(const t_3dAdevelopper& p_maillage, t_vect3 p_point,
                                           int32_t p_iNoeud0, int32_t p_iExt0, t_vect3 p_reference,
                                           t_vect3 p_direction) {
    NoeudTrouve noeud;
    noeud.position =
        p_maillage.RechercheNoeudLePlusProche(p_point, true, true, false, p_iNoeud0, p_iExt0, 0, noeud.indice,
                                              noeud.type, true, p_reference, p_direction);
    return noeud;
}

// The seams below and above panel p_indice of the zone: seams i - 1 and i, or with p_parPaires
// (panels between the seams of each pair) seams 2i - 1 and 2i, the last panel having none above.
// Nil where the panel has none or the index lies beyond the zone's seams.
void CouturesDuPanneau(const t_arbre_zones& p_zone, int32_t p_indice, bool p_parPaires, t_couture*& pv_bas,
                       t_couture*& pv_haut);

// The plane point of the zone carried onto its surface, onto the nearest triangle when it misses.
t_vect3 PointSurSurface(t_arbre_zones& p_zone, t_vect2 p_point);

// The side of the closed corner polygon p_coins away from the seam running from p_A to p_B: the
// longest segment met walking the long way round from the corner nearest p_A to the corner
// nearest p_B, its points cleaned of repeats and of points where it barely turns, leaving out
// the first and last segments when four points or more remain. False when the two corners are
// missing or the same.
bool CoteLointainDesCoins(const t_polygone_2d& p_coins, t_vect2 p_A, t_vect2 p_B, t_vect2& pv_debut,
                          t_vect2& pv_fin);

} // namespace tv
