// Registration of the scene-object kinds (anchor points, cables) with the scene-description
// reader. The shell calls it at start-up and tests call it themselves: static initialisers of a
// static library may never run.
#pragma once

namespace tv {

class ElementKindRegistry;

void register_scene_object_kinds(ElementKindRegistry& p_registry);

} // namespace tv
