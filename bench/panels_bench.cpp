// Speed of a zone's panel meshing on a cambered sail: its panels-plan root zone cut into 30
// panels by 29 seams across it, meshed panel by panel into a fresh mesh, and the first read of
// the zone's panel display element after its meshes were dropped (the meshing and the element
// together). The panel contours stay built between runs. Each run also gives the time per panel.
#include "cambered_sail_zone.h"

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

// The cambered sail's panels-plan root zone cut by seams across at even heights of the zone's
// plane.
struct Sail : tv::bench::CamberedSailZone {
    Sail() {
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
