#include "measurement/measurement_registration.h"

#include "boat/project/measurement_sheet.h"
#include "measurement/sail_spec.h"

namespace tv {

void register_measurement_classes() {
    set_sail_spec_list_factory([] { return std::make_unique<t_ListeSailSpec>(true); });
}

} // namespace tv
