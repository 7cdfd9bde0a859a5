// The rig kinds known to the scene-description reader. Each kind adds its registration here.
#include "rig/rig_kinds.h"

#include "scene/element_kinds.h"

namespace tv {

void register_rig_kinds(ElementKindRegistry& p_registry) {
    static_cast<void>(p_registry);
}

} // namespace tv
