/*
 * Gathers the registrations of the program's modules into one call. The three element-kind
 * functions fill the same current registry, passed to them by reference; the other four take no
 * argument and are called after them.
 */
#include "shell/start_up.h"

#include "boat/positioning/boat_kinds.h"
#include "flat_panels/records/dxf2005_drawing.h"
#include "measurement/measurement_registration.h"
#include "panels/panel_operations.h"
#include "rig/rig_kinds.h"
#include "scene/element_kinds.h"
#include "scene_objects/scene_object_kinds.h"
#include "script_operations/zone_surface_operations.h"

namespace tv {

void register_program_services() {
    ElementKindRegistry& registry = ElementKindRegistry::Current();
    register_rig_kinds(registry);
    register_scene_object_kinds(registry);
    register_boat_kinds(registry);
    register_panel_operations();
    register_layout_script_operations();
    register_dxf2005_writer();
    register_measurement_classes();
}

} // namespace tv
