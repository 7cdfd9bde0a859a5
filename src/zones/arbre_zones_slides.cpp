// Slide seams laid from a zone's four slide scripts. The slide rules are not built yet: the zone
// keeps the slides it holds.
#include "zones/arbre_zones.h"

namespace tv {

void t_arbre_zones::Script_reconstruire_Slides() {}

} // namespace tv
