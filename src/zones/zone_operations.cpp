#include "zones/zone_operations.h"

#include <utility>

namespace tv {

namespace {

ZonePanelOperations& installed_panel_operations() {
    static ZonePanelOperations operations;
    return operations;
}

ZoneScriptOperations& installed_script_operations() {
    static ZoneScriptOperations operations;
    return operations;
}

} // namespace

void SetZonePanelOperations(ZonePanelOperations p_operations) {
    installed_panel_operations() = std::move(p_operations);
}

const ZonePanelOperations& GetZonePanelOperations() {
    return installed_panel_operations();
}

void SetZoneScriptOperations(ZoneScriptOperations p_operations) {
    installed_script_operations() = std::move(p_operations);
}

const ZoneScriptOperations& GetZoneScriptOperations() {
    return installed_script_operations();
}

} // namespace tv
