// The additional panels of a zone tree gathered into one zone, as when the tree is merged back.
#include "zones/additional_panels.h"
#include "zones/arbre_zones.h"

namespace tv {

namespace {

// Appends copies of the panels of the subtree to pv_liste, freeing each visited zone's list.
void collect_additional_panels(t_arbre_zones& p_zone, t_additionalPanelList& pv_liste) {
    if (const t_additionalPanelList* own = p_zone.f_AdditionalPanelList.get()) {
        for (int32_t i = 0; i < own->GetCount(); ++i)
            pv_liste.ajouter(t_additionalPanel::copie(*own->get_element(i)));
    }
    p_zone.f_AdditionalPanelList.reset();
    if (p_zone.Getcouture_fille() != nullptr && p_zone.Getbranche_a() != nullptr &&
        p_zone.Getbranche_b() != nullptr) {
        collect_additional_panels(*p_zone.Getbranche_a(), pv_liste);
        collect_additional_panels(*p_zone.Getbranche_b(), pv_liste);
    }
    t_Liste_arbre_zones& layers = p_zone.GetLayers();
    for (int32_t i = 0; i < layers.GetCount(); ++i)
        collect_additional_panels(*layers.get_element(i), pv_liste);
}

} // namespace

void t_arbre_zones::MergeAndCleanAdditionalPanelList() {
    auto liste = std::make_unique<t_additionalPanelList>();
    collect_additional_panels(*this, *liste);
    if (liste->GetCount() > 0)
        f_AdditionalPanelList = std::move(liste);
}

} // namespace tv
