// Sail-wide numbering of zones, panels and internal patches. Not built yet: no zone takes a number
// and the counters do not move.
#include "zones/arbre_zones.h"

namespace tv {

void t_arbre_zones::Raffraichir_identification_globale_Coutures(int32_t& /*pv_indicePanneau*/,
                                                                int32_t& /*pv_indiceZone*/) {}

void t_arbre_zones::Raffraichir_identification_globale_PatchesInternes(int32_t& /*pv_indicePanneau*/,
                                                                       int32_t& /*pv_indiceZone*/) {}

} // namespace tv
