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
#include "surface/delaunay_ext.h"
#include "zones/arbre_zones.h"
#include "zones/plan_de_coupe.h"

#include <benchmark/benchmark.h>

#include "side_by_side.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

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

// The zone's triangulated panel element (every panel meshed by the triangulator program, the
// panels sharing its starts) beside its plain one, both built afresh from the zone's panel meshes
// as the view asks for them, for range(0) panels. Wall time: the triangulator runs in processes
// of its own. The program is the build's (bin/ beside bench/), or the one in the folder
// TV_BENCH_TRIANGULATOR_DIR names. With TV_BENCH_TRIANGULATOR_BEFORE naming another program (an
// earlier build's, started once a panel), the triangulated element is also built by it in the same
// iterations: before_ms and triangulated_over_before.
void BM_TriangulatedPanelElement(benchmark::State& state) {
    static std::map<int64_t, std::unique_ptr<Sail>> sails;
    std::unique_ptr<Sail>& sail = sails[state.range(0)];
    if (!sail)
        sail = std::make_unique<Sail>(static_cast<int32_t>(state.range(0)));
    register_layout_script_operations();
    const char* given = std::getenv("TV_BENCH_TRIANGULATOR_DIR");
    const std::string folder = given != nullptr ? std::string(given) : executable_folder() + "/../bin";
    const char* before_program = std::getenv("TV_BENCH_TRIANGULATOR_BEFORE");
    std::string before;
    if (before_program != nullptr && *before_program != '\0') {
        before = (std::filesystem::temp_directory_path() / ("tv_bench_before_" + std::to_string(::getpid())))
                     .string();
        std::filesystem::create_directories(before);
        std::error_code ignored;
        std::filesystem::create_symlink(std::filesystem::absolute(before_program),
                                        before + "/" + kTriangulatorProgram, ignored);
    }
    const auto from = [](const std::string& p_folder) {
        FolderOverrides overrides;
        overrides.executable = p_folder;
        set_folder_overrides(overrides);
    };
    t_arbre_zones& zone = sail->zone();
    int32_t triangulated = 0;
    int32_t plain = 0;
    int32_t triangulated_before = 0;
    double triangulated_s = 0;
    double plain_s = 0;
    double before_s = 0;
    for (auto _ : state) {
        const double t0 = tv::bench::wall_seconds();
        from(folder);
        zone.invaliderRepresentation3d();
        triangulated = zone.elt3d_complexe_panneaux_finaux_tri().Getelements().GetCount();
        const double t1 = tv::bench::wall_seconds();
        zone.invaliderRepresentation3d();
        plain = zone.elt3d_complexe_panneaux_finaux().Getelements().GetCount();
        const double t2 = tv::bench::wall_seconds();
        if (!before.empty()) {
            from(before);
            zone.invaliderRepresentation3d();
            triangulated_before = zone.elt3d_complexe_panneaux_finaux_tri().Getelements().GetCount();
        }
        const double t3 = tv::bench::wall_seconds();
        triangulated_s += t1 - t0;
        plain_s += t2 - t1;
        before_s += t3 - t2;
    }
    clear_folder_overrides();
    const double n = double(state.iterations());
    state.counters["triangulated_ms"] = triangulated_s / n * 1e3;
    state.counters["plain_ms"] = plain_s / n * 1e3;
    state.counters["triangulated_over_plain"] = triangulated_s / plain_s;
    state.counters["panels_triangulated"] = triangulated;
    state.counters["panels_plain"] = plain;
    if (!before.empty()) {
        state.counters["before_ms"] = before_s / n * 1e3;
        state.counters["triangulated_over_before"] = triangulated_s / before_s;
        state.counters["before_over_plain"] = before_s / plain_s;
        state.counters["panels_before"] = triangulated_before;
    }
    if (triangulated == 0)
        state.SkipWithError("no panel was triangulated: is the triangulator program there?");
}
BENCHMARK(BM_TriangulatedPanelElement)
    ->Arg(250)
    ->Arg(1000)
    ->Arg(2000)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

} // namespace
