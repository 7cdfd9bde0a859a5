/*
 * Starts from the operation table as it stands and replaces two entries, so the other entries are
 * written back unchanged.
 */
#include "panels/panel_operations.h"

#include "zones/zone_operations.h"

#include <utility>

namespace tv {

void register_panel_operations() {
    ZonePanelOperations operations = GetZonePanelOperations();
    operations.get_NbContourPatchInterne = &NbContourPatchInterne;
    operations.CloseBranchContourAlongZoneSeam = &CloseBranchContourAlongZoneSeam;
    SetZonePanelOperations(std::move(operations));
}

} // namespace tv
