#include "zones/plan_de_coupe.h"

#include "surface/contour_zone.h"
#include "zones/arbre_zones.h"

namespace tv {

t_plan_de_coupe::t_plan_de_coupe(ISailContext* p_parent, int32_t p_type)
    : f_parent(p_parent), f_type(p_type) {}

t_plan_de_coupe::~t_plan_de_coupe() = default;

const t_polygone_3d* t_plan_de_coupe::PolygoneRacine() const {
    if (!f_arbre_zones || f_arbre_zones->Getcontour_zone() == nullptr)
        return nullptr;
    return f_arbre_zones->Getcontour_zone()->Getpolygone();
}

const t_liste_indice* t_plan_de_coupe::IndicesCoinsRacine() const {
    if (!f_arbre_zones || f_arbre_zones->Getcontour_zone() == nullptr)
        return nullptr;
    return f_arbre_zones->Getcontour_zone()->Getindices_coins();
}

} // namespace tv
