// The sail the benchmarks of zone work run on: the default sail of the surface fixtures with its
// foot and three sections cambered, and its panels plan's root zone over all of it.
#pragma once

#include "surface/sail_surface_fixtures.h"
#include "zones/zone_fixtures.h"

#include "curves/polygone_3d.h"
#include "foundation/listes.h"
#include "surface/surface_coons.h"
#include "zones/arbre_zones.h"
#include "zones/plan_de_coupe.h"

#include <cstdint>
#include <vector>

namespace tv::bench {

struct CamberedSailZone {
    CamberedSailZone() {
        sail.Prendre(test::skeleton_from(test::cambered_spec(true), &sail));
        t_surface_coons& s = sail.surface();
        const t_polygone_3d& outline = *s.GetContour3D();
        std::vector<t_vect3> points;
        for (int32_t i = 0; i + 1 < outline.GetCount(); ++i)
            points.push_back(outline.Items(i));
        std::vector<int32_t> corners;
        const t_liste_indice& indices = *s.Getindices_coins();
        for (int32_t k = 0; k + 1 < indices.GetCount(); ++k)
            corners.push_back(indices.Items(k));
        plan.f_arbre_zones = test::polygon_zone(&plan, points, corners);
    }
    CamberedSailZone(const CamberedSailZone&) = delete;
    CamberedSailZone& operator=(const CamberedSailZone&) = delete;
    t_arbre_zones& zone() { return *plan.f_arbre_zones; }

    test::SailWithSurface sail;
    t_plan_de_coupe plan{&sail, kPlanKindPanels};
};

} // namespace tv::bench
