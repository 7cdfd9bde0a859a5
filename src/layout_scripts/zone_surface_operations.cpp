#include "layout_scripts/zone_surface_operations.h"

#include "layout_scripts/geodesic_shooting.h"
#include "zones/zone_operations.h"

#include <utility>

namespace tv {

void register_layout_script_operations() {
    ZoneScriptOperations operations = GetZoneScriptOperations();
    operations.ShootGeodesic = &ShootGeodesic;
    SetZoneScriptOperations(std::move(operations));
}

} // namespace tv
