// The panels of zones that are not cut by single seams: the patch blocks, and the straps of a
// fibres plan.
#include "panels/panel_contour.h"
#include "zones/arbre_zones.h"

namespace tv {

void t_arbre_zones::BuildPatchBlockPanelContour(int32_t p_indice, int32_t /*p_indicePointReference*/) {
    store_panel_contours(*this, p_indice, {});
}

void t_arbre_zones::BuildStrapPanelContour(int32_t p_indice) {
    store_panel_contours(*this, p_indice, {});
}

} // namespace tv
