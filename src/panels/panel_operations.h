// The zone operations the panel code provides, installed into the zone's operation table once
// at start-up.
#pragma once

#include <cstdint>

namespace tv {

class t_arbre_zones;
class t_couture;

// Closes the outline of branch p_branche, cut from p_zoneParent along the zone seam p_couture:
// the seam's inner points in the branch's direction, then, with a half overlap p_demiRecou above
// 0, the overlap edge on the branch's side fitted to the parent's outline (walked ascending with
// p_option), the corners taken again where their indices point.
void CloseBranchContourAlongZoneSeam(t_arbre_zones& p_branche, t_couture& p_couture,
                                     t_arbre_zones& p_zoneParent, bool p_option, float p_demiRecou);

// The number of sub-patches of internal patch p_indice of the zone, the patch built first when its
// first sub-patch is out of date or missing. EListError for a patch that is not there.
int32_t NbContourPatchInterne(t_arbre_zones& p_zone, int32_t p_indice);

// Fills the zone panel operations this code provides.
void register_panel_operations();

} // namespace tv
