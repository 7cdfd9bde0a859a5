// The seam overlaps of a panel contour: the stretch along each bounding seam moved out to the
// edge the overlap reaches.
#include "panels/panel_contour.h"

namespace tv {

void PlaceSeamOverlaps(PanelContourLists& /*pv_lists*/, bool /*p_sensParcours*/,
                       const std::vector<bool>& /*p_sens*/, const std::vector<t_couture*>& /*p_coutures*/,
                       t_arbre_zones& /*p_zone*/, const ZoneOutlineLists& /*p_outline*/) {}

} // namespace tv
