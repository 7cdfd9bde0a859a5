// The seams a panel's overlaps and yarn extensions come from, gathered in the zone's plane with
// their overlap values and overlap flags side by side, as the driver and the development of one
// panel both take them.
#pragma once

#include "curves/listes_polygones.h"
#include "foundation/listes.h"
#include "seams/development_records.h"
#include "zones/arbre_zones.h"

#include <cstdint>

namespace tv {

struct SeamPolys2D {
    t_liste_polygone_2d polys;
    t_liste_reels valeurs;
    t_liste_Boolean aDroite;
    t_liste_Boolean deuxCotes;
    t_liste_Boolean traces;
};

// The zone seams of p_depart's subtree (the plan's root when nil) around the zone.
inline void CollectZoneSeams(t_arbre_zones& p_zone, t_arbre_zones* p_depart, SeamPolys2D& pv_seams) {
    p_zone.CollectZoneSeamPolys2D(p_depart, pv_seams.polys, &pv_seams.valeurs, &pv_seams.traces,
                                  &pv_seams.deuxCotes, &pv_seams.aDroite);
}

// The seams bounding panel p_indice (only seam p_indice with p_seuleCouture).
inline void CollectPanelSeams(t_arbre_zones& p_zone, int32_t p_indice, bool p_seuleCouture,
                              SeamPolys2D& pv_seams) {
    p_zone.CollectPanelSeamPolys2D(p_indice, pv_seams.polys, &pv_seams.valeurs, &pv_seams.aDroite,
                                   &pv_seams.deuxCotes, &pv_seams.traces, p_seuleCouture);
}

// Appends the overlaps the seams lay along panel (or sub-patch p_sousPatch of patch) p_indice.
inline void FillOverlapsFrom(t_arbre_zones& p_zone, int32_t p_indice, const SeamPolys2D& p_seams,
                             bool p_PourRecouCouturesZone, int32_t p_sousPatch,
                             t_liste_recouvrement& pv_recouvrements) {
    p_zone.FillPanelOverlaps(p_indice, p_seams.polys, p_PourRecouCouturesZone, p_sousPatch, pv_recouvrements,
                             &p_seams.traces, &p_seams.deuxCotes, &p_seams.aDroite, p_seams.valeurs);
}

} // namespace tv
