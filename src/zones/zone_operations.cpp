/*
 * Keeps one process-wide table of each kind, replaced by its setter and read in place through its
 * getter.
 */
#include "zones/zone_operations.h"

#include "curves/listes_polygones.h"

#include <utility>

namespace tv {

ZoneOutlineEdges::ZoneOutlineEdges()
    : polylines(std::make_unique<t_liste_polygone_3d>()), normals(std::make_unique<t_liste_polygone_3d>()) {}

// Defined here because deleting the lists needs their complete type, which the header only
// forward-declares.
ZoneOutlineEdges::~ZoneOutlineEdges() = default;

namespace {

ZonePanelOperations& installed_panel_operations() {
    // Built on the first call, so static initialisers elsewhere can already install into it.
    static ZonePanelOperations operations;
    return operations;
}

ZoneScriptOperations& installed_script_operations() {
    static ZoneScriptOperations operations;
    return operations;
}

} // namespace

void SetZonePanelOperations(ZonePanelOperations p_operations) {
    // Replaces the whole table: slots left empty in p_operations lose what was installed before.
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
