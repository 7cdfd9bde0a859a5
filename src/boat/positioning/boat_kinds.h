// Registration of the boat's element kinds (sail-corner positionings, their support and the rig
// group) with the scene-description reader. The shell calls it at start-up, beside
// register_rig_kinds, and tests call it themselves.
#pragma once

namespace tv {

class ElementKindRegistry;

void register_boat_kinds(ElementKindRegistry& p_registry);

} // namespace tv
