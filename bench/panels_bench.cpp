// Speed of a zone's panel meshing on a cambered sail: its panels-plan root zone cut into 30
// panels by 29 seams across it, meshed panel by panel into a fresh mesh, and the first read of
// the zone's panel display element after its meshes were dropped (the meshing and the element
// together). The panel contours stay built between runs. Each run also gives the time per panel.
#include "cambered_sail_zone.h"

#include "curves/polygone_2d.h"
#include "platform/folders.h"
#include "scene/elt3d_complexe.h"
#include "script_operations/zone_surface_operations.h"
#include "seams/a_developper.h"
#include "surface/contour_zone.h"
#include "zones/arbre_zones.h"
#include "zones/plan_de_coupe.h"

#include <benchmark/benchmark.h>

#include "side_by_side.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace tv;

constexpr int32_t kPanels = 30;

// The cambered sail's panels-plan root zone cut by seams across at even heights of the zone's
// plane.
struct Sail : tv::bench::CamberedSailZone {
    explicit Sail(int32_t p_panels = kPanels) {
        t_arbre_zones& z = zone();
        const t_polygone_2d& projected = z.Getcontour_zone()->Getpolygone_projete();
        float low = projected.Items(0)[1];
        float high = low;
        for (int32_t i = 1; i < projected.GetCount(); ++i) {
            low = std::min(low, projected.Items(i)[1]);
            high = std::max(high, projected.Items(i)[1]);
        }
        for (int32_t k = 1; k < p_panels; ++k)
            z.ajouter_couture(test::seam_across(z, low + (high - low) * float(k) / float(p_panels)));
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

// The zone's triangulated panel element (every panel meshed by the triangulator program, one start
// a panel) beside its plain one, both built afresh from the zone's panel meshes as the view asks
// for them, for range(0) panels. Wall time: the triangulator runs in processes of its own. The
// program is the build's (bin/ beside bench/), or the one in the folder TV_BENCH_TRIANGULATOR_DIR
// names.
void BM_TriangulatedPanelElement(benchmark::State& state) {
    static std::map<int64_t, std::unique_ptr<Sail>> sails;
    std::unique_ptr<Sail>& sail = sails[state.range(0)];
    if (!sail)
        sail = std::make_unique<Sail>(static_cast<int32_t>(state.range(0)));
    register_layout_script_operations();
    const char* given = std::getenv("TV_BENCH_TRIANGULATOR_DIR");
    FolderOverrides overrides;
    overrides.executable = given != nullptr ? std::string(given) : executable_folder() + "/../bin";
    set_folder_overrides(overrides);
    t_arbre_zones& zone = sail->zone();
    int32_t triangulated = 0;
    int32_t plain = 0;
    tv::bench::run_side_by_side(
        state, "triangulated",
        [&] {
            zone.invaliderRepresentation3d();
            triangulated = zone.elt3d_complexe_panneaux_finaux_tri().Getelements().GetCount();
        },
        "plain",
        [&] {
            zone.invaliderRepresentation3d();
            plain = zone.elt3d_complexe_panneaux_finaux().Getelements().GetCount();
        },
        tv::bench::wall_seconds);
    clear_folder_overrides();
    state.counters["panels_triangulated"] = triangulated;
    state.counters["panels_plain"] = plain;
    if (triangulated == 0)
        state.SkipWithError("no panel was triangulated: is the triangulator program there?");
}
BENCHMARK(BM_TriangulatedPanelElement)->Arg(250)->Arg(1000)->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace
