/*
 * Names the layers of string-sail layouts, gathers the scripts of a zone tree and installs the
 * geodesic shooting operation. The functions share no state of their own.
 */
#include "layout_scripts/zone_surface_operations.h"

#include "layout_scripts/geodesic_shooting.h"
#include "layout_scripts/script_string_sail.h"
#include "zones/arbre_zones.h"
#include "zones/zone_operations.h"

#include <string>
#include <utility>
#include <vector>

namespace tv {

std::string GetIdentScriptForLayers(t_arbre_zones& p_zone, int32_t p_idScriptDansZone, bool p_isTapeScript) {
    // Zone identifier "Z1" with index 2 gives "YarnTape_Z1_layout2" for a tape script and
    // "Yarn_Z1_layout2" otherwise.
    return std::string(p_isTapeScript ? "YarnTape_" : "Yarn_") + p_zone.GetidentificateurZone() + "_layout" +
           std::to_string(p_idScriptDansZone);
}

void FillList_ScriptStringSailRecurse(t_arbre_zones& p_zone, t_liste_ScriptStringSail& pv_liste,
                                      std::vector<t_arbre_zones*>* pv_zones) {
    if (const t_liste_ScriptStringSail* own = p_zone.f_ListeScriptStringSail.get())
        for (int32_t i = 0; i < own->GetCount(); ++i) {
            pv_liste.ajouter(own->get_ScriptStringSail(i));
            // Pushed together with the script, so entry k names the owner of script k as long as
            // both lists start out empty.
            if (pv_zones != nullptr)
                pv_zones->push_back(&p_zone);
        }
    // A zone without the seam or without one of its branches counts as unsplit, and the walk goes
    // on to its layers.
    if (p_zone.Getcouture_fille() != nullptr && p_zone.Getbranche_a() != nullptr &&
        p_zone.Getbranche_b() != nullptr) {
        FillList_ScriptStringSailRecurse(*p_zone.Getbranche_a(), pv_liste, pv_zones);
        FillList_ScriptStringSailRecurse(*p_zone.Getbranche_b(), pv_liste, pv_zones);
    }
    t_Liste_arbre_zones& layers = p_zone.GetLayers();
    for (int32_t i = 0; i < layers.GetCount(); ++i)
        FillList_ScriptStringSailRecurse(*layers.get_element(i), pv_liste, pv_zones);
}

void register_layout_script_operations() {
    // Starts from the current set, since building a new one would drop the slots filled elsewhere.
    ZoneScriptOperations operations = GetZoneScriptOperations();
    operations.ShootGeodesic = &ShootGeodesic;
    SetZoneScriptOperations(std::move(operations));
}

} // namespace tv
