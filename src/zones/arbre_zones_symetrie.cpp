// Symmetric zones: a zone marked symmetric is mirrored from its sister branch. The mirroring is not
// built yet: no zone is rebuilt.
#include "zones/arbre_zones.h"

namespace tv {

t_arbre_zones* t_arbre_zones::RebuildZoneSymmetricRecurse(bool /*p_forced*/, t_arbre_zones* /*p_arbreRef*/) {
    return nullptr;
}

} // namespace tv
