// The seams and seam polylines of a zone tree, listed for other plans and for exports, and the
// older rebuild of paired seams. Until the zone lists them it answers none, as ISeamZone does, and
// the paired seams leave the zone's seams as they are.
#include "zones/arbre_zones.h"

namespace tv {

void t_arbre_zones::RemplirListePolysCoutures(t_setTypeCouture p_typeCouture,
                                              std::vector<t_couture*>& p_liste_ElemCouturesOut) {
    ISeamZone::RemplirListePolysCoutures(p_typeCouture, p_liste_ElemCouturesOut);
}

void t_arbre_zones::OLD_reconstruire_3DL() {}

} // namespace tv
