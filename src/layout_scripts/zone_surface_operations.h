// Zone operations around the sail surface that the string-sail layouts and the surface
// construction use, and the installation of the layout-script operations into the zone tree's
// slots.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tv {

class t_arbre_zones;
class t_liste_ScriptStringSail;

// The layer identifier of a zone's string-sail layout: "YarnTape_" for tape scripts, "Yarn_"
// for fibre scripts, then the zone identifier, "_layout" and the script's index in the zone.
std::string GetIdentScriptForLayers(t_arbre_zones& p_zone, int32_t p_idScriptDansZone, bool p_isTapeScript);

// Gathers the string-sail scripts of the zone tree, depth first: the zone's own, then those of
// branch A and branch B when it is split, then those of each layer zone. pv_zones (may be nil)
// receives the owning zone once per script gathered.
void FillList_ScriptStringSailRecurse(t_arbre_zones& p_zone, t_liste_ScriptStringSail& pv_liste,
                                      std::vector<t_arbre_zones*>* pv_zones);

// Puts the layout-script operations into the zone tree's operation slots, keeping the slots
// other code filled. Called once at start-up, before any thread runs.
void register_layout_script_operations();

} // namespace tv
