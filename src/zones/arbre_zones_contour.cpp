// Which outline a zone's seams and panels work on, where the zone lies in its plan's tree, and the
// rebuild of split zones.
#include "zones/arbre_zones.h"

#include "surface/contour_zone.h"
#include "zones/plan_de_coupe.h"

namespace tv {

// A zone that is not split works on its own outline; a split zone will give its virtual one.
t_contour_zone* t_arbre_zones::Getcontour() {
    return f_contour_zone.get();
}

bool t_arbre_zones::ArbreIsChild(const t_arbre_zones* p_arbre, bool p_TestFirstLayers) const {
    if (p_arbre == this)
        return true;
    if ((f_branche_a && f_branche_a->ArbreIsChild(p_arbre, true)) ||
        (f_branche_b && f_branche_b->ArbreIsChild(p_arbre, true)))
        return true;
    if (p_TestFirstLayers)
        for (int32_t i = 0; i < f_layers->GetCount(); ++i)
            if (f_layers->get_element(i)->ArbreIsChild(p_arbre, true))
                return true;
    return false;
}

t_arbre_zones* t_arbre_zones::GetTopLayerReference() {
    t_arbre_zones* racine = f_parent != nullptr ? f_parent->Getarbre_zones() : nullptr;
    if (racine == nullptr)
        return nullptr;
    if (racine->ArbreIsChild(this, false))
        return racine;
    const t_Liste_arbre_zones& layers = racine->GetLayers();
    for (int32_t i = 0; i < layers.GetCount(); ++i)
        if (layers.get_element(i)->ArbreIsChild(this, true))
            return layers.get_element(i);
    return nullptr;
}

// Split zones are not straightened yet: every zone keeps the outline and seams it has, and no
// zone seam changes.
void t_arbre_zones::RebuildZoneRefendueRecurse(bool /*p_forced*/, int32_t /*p_useSide*/,
                                               bool& p_coutureFilleModifiee, bool p_root,
                                               bool /*p_coutureRedresseOk*/) {
    if (p_root)
        p_coutureFilleModifiee = false;
}

} // namespace tv
