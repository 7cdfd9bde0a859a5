// The scene-object kinds known to the scene-description reader. Each kind adds its registration
// here.
#include "scene_objects/scene_object_kinds.h"

#include "scene/element_kinds.h"
#include "scene_objects/ancrage.h"
#include "scene_objects/cable.h"

namespace tv {

void register_scene_object_kinds(ElementKindRegistry& p_registry) {
    register_kind_from<t_Ancrage, t_pAncrage>(p_registry, kDesKindAncrage);
    register_kind_from<t_Cable, t_pCable>(p_registry, kDesKindCable);
}

} // namespace tv
