#include "zones/plan_de_coupe.h"

#include "zones/arbre_zones.h"

namespace tv {

t_plan_de_coupe::t_plan_de_coupe(ISailContext* p_parent, int32_t p_type)
    : f_parent(p_parent), f_type(p_type) {}

t_plan_de_coupe::~t_plan_de_coupe() = default;

} // namespace tv
