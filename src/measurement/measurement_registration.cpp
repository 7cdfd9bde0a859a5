/*
 * Start-up wiring that makes measurement classes available by name. One call hands over the
 * factory for sail order lists and fills a registry shared by the process, so later code can
 * create a sheet from the class name stored in a project.
 */
#include "measurement/measurement_registration.h"

#include "boat/project/measurement_sheet.h"
#include "foundation/class_registry.h"
#include "measurement/asymmetric_sheet.h"
#include "measurement/boat_sheet.h"
#include "measurement/gaff_sheet.h"
#include "measurement/genoa_sheet.h"
#include "measurement/mainsail_sheet.h"
#include "measurement/sail_order.h"
#include "measurement/spinnaker_sheets.h"

namespace tv {

void register_measurement_classes() {
    set_sail_spec_list_factory([] { return std::make_unique<t_ListeSailSpec>(true); });
    // The sheet kinds by the names projects store them under, in this order.
    ClassRegistry<IMeasurementSheet>& registry = ClassRegistry<IMeasurementSheet>::Instance();
    // The string is the lookup key and must match the name stored in projects; renaming it would
    // leave older projects without a matching class.
    registry.RegisterClass<t_GvLmvOD>("t_GvLmvOD");
    registry.RegisterClass<t_GeLmvOD>("t_GeLmvOD");
    registry.RegisterClass<t_BoatGenOD>("t_BoatGenOD");
    registry.RegisterClass<t_AsyLmvOD>("t_AsyLmvOD");
    registry.RegisterClass<t_SpiGenOD>("t_SpiGenOD");
    registry.RegisterClass<t_GaffGenOD>("t_GaffGenOD");
    registry.RegisterClass<t_SpiLmvOD>("t_SpiLmvOD");
}

} // namespace tv
