// The scene-object kinds known to the scene-description reader. Each kind adds its registration
// here.
#include "scene_objects/scene_object_kinds.h"

#include "scene/element_kinds.h"
#include "scene_objects/ancrage.h"
#include "scene_objects/cable.h"

namespace tv {

namespace {

template <class Element, class Params>
void register_kind(ElementKindRegistry& p_registry, DesElementKind p_kind) {
    ElementKindEntry entry;
    entry.create_params = [] { return std::make_unique<Params>(); };
    entry.create_element = create_element_from<Element, Params>;
    p_registry.Register(p_kind, std::move(entry));
}

} // namespace

void register_scene_object_kinds(ElementKindRegistry& p_registry) {
    register_kind<t_Ancrage, t_pAncrage>(p_registry, kDesKindAncrage);
    register_kind<t_Cable, t_pCable>(p_registry, kDesKindCable);
}

} // namespace tv
