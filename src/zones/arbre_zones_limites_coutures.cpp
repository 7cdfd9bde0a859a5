// Seam ends snapped to nearby corners and seam ends. The snapping is not built yet: every seam
// keeps its ends.
#include "zones/arbre_zones.h"

namespace tv {

void t_arbre_zones::AdjustSeamLimitsRecurse(bool /*p_checkNonCroisement*/, int32_t /*p_forced*/,
                                            float /*p_forcedThreshold*/, t_arbre_zones* /*p_arbreRef*/) {}

} // namespace tv
