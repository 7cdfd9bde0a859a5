// The sample boat's mainsail made in code (a luff of 10 m, a foot of 3.6 m square to it, a head of
// 0.15 m, leech and foot roach, three sections) with its panels-plan root zone over all of it,
// and seams added across that zone as a program adds them: for heights spread over the zone's
// projected outline, the crossings of the line through (0, y) along -x with that outline.
#pragma once

#include "surface/sail_surface_fixtures.h"
#include "zones/zone_fixtures.h"

#include "curves/crossings2d.h"
#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"
#include "foundation/listes.h"
#include "seams/couture.h"
#include "seams/seam_dispositions.h"
#include "surface/contour_zone.h"
#include "surface/surface_coons.h"
#include "zones/arbre_zones.h"
#include "zones/plan_de_coupe.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace tv::test {

inline SkeletonSpec sample_mainsail_spec() {
    SkeletonSpec spec;
    spec.coins.amure = {0, 0, 0};
    spec.coins.drisse = {0, 10, 0};
    spec.coins.corne = {-0.15f, 10, 0};
    spec.coins.ecoute = {-3.6f, 0, 0};
    spec.depths.chute = 0.03f;
    spec.depths.bordure = 0.02f;
    spec.sections = {{0.25f, 0.25f, 0.08f}, {0.5f, 0.5f, 0.10f}, {0.75f, 0.75f, 0.09f}};
    return spec;
}

struct PanelledMainsail {
    PanelledMainsail() {
        sail.Prendre(skeleton_from(sample_mainsail_spec(), &sail));
        plan.f_arbre_zones = surface_outline_zone(&plan, sail.surface());
    }
    PanelledMainsail(const PanelledMainsail&) = delete;
    PanelledMainsail& operator=(const PanelledMainsail&) = delete;
    t_arbre_zones& zone() { return *plan.f_arbre_zones; }

    // The lowest and highest y of the zone's projected outline.
    std::pair<float, float> projected_heights() {
        const t_polygone_2d& projected = zone().Getcontour_zone()->Getpolygone_projete();
        float low = projected.Items(0)[1];
        float high = low;
        for (int32_t i = 1; i < projected.GetCount(); ++i) {
            low = std::min(low, projected.Items(i)[1]);
            high = std::max(high, projected.Items(i)[1]);
        }
        return {low, high};
    }

    // p_panels - 1 seams across at even heights from p_low to p_high, each handed to the zone;
    // the zone's answers (seam index, or -1 when it refused the seam).
    std::vector<int32_t> add_seams(int32_t p_panels, float p_low, float p_high) {
        t_arbre_zones& z = zone();
        const t_polygone_2d& projected = z.Getcontour_zone()->Getpolygone_projete();
        std::vector<int32_t> answers;
        for (int32_t k = 1; k < p_panels; ++k) {
            t_res_idpoly crossings;
            IntersectLineWithPolyline(projected,
                                      {0.0f, p_low + (p_high - p_low) * float(k) / float(p_panels)},
                                      {-1.0f, 0.0f}, crossings);
            answers.push_back(z.ajouter_couture(
                std::make_unique<t_couture>(&z, crossings, 0.0f, t_type_courbe::parabolik,
                                            kDispoContraintesDefaut, false, true, false, 0)));
        }
        return answers;
    }

    SailWithSurface sail;
    t_plan_de_coupe plan{&sail, kPlanKindPanels};
};

} // namespace tv::test
