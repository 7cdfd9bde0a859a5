// Speed of a zone's panel meshing on a cambered sail: its panels-plan root zone cut into 30
// panels by 29 seams across it, meshed panel by panel into a fresh mesh, and the first read of
// the zone's panel display element after its meshes were dropped (the meshing and the element
// together). The panel contours stay built between runs. Each run also gives the time per panel.
#include "surface/sail_surface_fixtures.h"
#include "zones/zone_fixtures.h"

#include "curves/polygone_2d.h"
#include "scene/elt3d_complexe.h"
#include "seams/a_developper.h"
#include "surface/contour_zone.h"
#include "zones/arbre_zones.h"
#include "zones/plan_de_coupe.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using namespace tv;

constexpr int32_t kPanels = 30;

// The default sail with its foot and three sections cambered, and its panels plan's root zone
// over all of it, cut by seams across at even heights of the zone's plane.
struct Sail {
    Sail() {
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
        t_arbre_zones& z = zone();
        const t_polygone_2d& projected = z.Getcontour_zone()->Getpolygone_projete();
        float low = projected.Items(0)[1];
        float high = low;
        for (int32_t i = 1; i < projected.GetCount(); ++i) {
            low = std::min(low, projected.Items(i)[1]);
            high = std::max(high, projected.Items(i)[1]);
        }
        for (int32_t k = 1; k < kPanels; ++k)
            z.ajouter_couture(test::seam_across(z, low + (high - low) * float(k) / float(kPanels)));
    }
    t_arbre_zones& zone() { return *plan.f_arbre_zones; }

    test::SailWithSurface sail;
    t_plan_de_coupe plan{&sail, kPlanKindPanels};
};

Sail& sail() {
    static Sail s;
    return s;
}

void per_panel(benchmark::State& state) {
    state.counters["per_panel"] = benchmark::Counter(kPanels, benchmark::Counter::kIsIterationInvariantRate |
                                                                  benchmark::Counter::kInvert);
}

void BM_MeshZonePanels(benchmark::State& state) {
    t_arbre_zones& zone = sail().zone();
    for (auto _ : state) {
        t_3dAdevelopper mesh;
        int32_t iNoeud = 0;
        int32_t iExt = 0;
        int32_t numPano = 0;
        zone.calculer_panneaux(mesh, iNoeud, iExt, numPano, false, false);
        benchmark::DoNotOptimize(mesh.GetNoeuds_coutures().GetCount());
    }
    per_panel(state);
}
BENCHMARK(BM_MeshZonePanels)->Unit(benchmark::kMillisecond);

void BM_FirstPanelElement(benchmark::State& state) {
    t_arbre_zones& zone = sail().zone();
    for (auto _ : state) {
        state.PauseTiming();
        zone.invaliderRepresentation3d();
        state.ResumeTiming();
        benchmark::DoNotOptimize(zone.elt3d_complexe_panneaux_finaux().Getelements().GetCount());
    }
    per_panel(state);
}
BENCHMARK(BM_FirstPanelElement)->Unit(benchmark::kMillisecond);

} // namespace
