// The sail the benchmarks of zone work run on: the default sail of the surface fixtures with its
// foot and three sections cambered, and its panels plan's root zone over all of it.
#pragma once

#include "surface/sail_surface_fixtures.h"
#include "zones/zone_fixtures.h"

#include "zones/arbre_zones.h"
#include "zones/plan_de_coupe.h"

namespace tv::bench {

struct CamberedSailZone {
    CamberedSailZone() {
        sail.Prendre(test::skeleton_from(test::cambered_spec(true), &sail));
        plan.f_arbre_zones = test::surface_outline_zone(&plan, sail.surface());
    }
    CamberedSailZone(const CamberedSailZone&) = delete;
    CamberedSailZone& operator=(const CamberedSailZone&) = delete;
    t_arbre_zones& zone() { return *plan.f_arbre_zones; }

    test::SailWithSurface sail;
    t_plan_de_coupe plan{&sail, kPlanKindPanels};
};

} // namespace tv::bench
