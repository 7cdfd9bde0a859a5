// Speed of the surface displays of a cambered sail: the mould mesh by plane cuts (display mode 0),
// each display mode built whole, and the principal-curvature outlines.
#include "surface/sail_surface_fixtures.h"

#include "support/recording_notifier.h"

#include "scene/elt3d_complexe.h"
#include "scene/filaire_3d.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace tv;

struct Sail {
    Sail() {
        sail.Prendre(test::skeleton_from(test::cambered_spec(true), &sail));
        sail.surface().GetContour3D();
    }
    test::SailWithSurface sail;
};

void BM_MouldMesh(benchmark::State& state) {
    Sail s;
    for (auto _ : state) {
        std::unique_ptr<t_3dFilaire> mesh = s.sail.surface().MaillageMoule();
        benchmark::DoNotOptimize(mesh->GetNoeuds().GetCount());
    }
}
BENCHMARK(BM_MouldMesh)->Unit(benchmark::kMillisecond);

void BM_DisplayMode(benchmark::State& state) {
    Sail s;
    t_surface_coons& surface = s.sail.surface();
    surface.SetSurfaceMode(static_cast<int32_t>(state.range(0)));
    for (auto _ : state) {
        surface.f_maillage3D_is_Ok = false;
        benchmark::DoNotOptimize(surface.GetMaillage3D());
    }
}
BENCHMARK(BM_DisplayMode)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void BM_PrincipalCurvatures(benchmark::State& state) {
    // The progress the computation reports goes to a notifier that only records it.
    test::RecordingNotifier quiet;
    Sail s;
    t_surface_coons& surface = s.sail.surface();
    for (auto _ : state) {
        surface.calculerCourburesPrincipales();
        benchmark::DoNotOptimize(surface.f_courburePrincipales->GetCount());
    }
    state.counters["outlines"] = static_cast<double>(surface.f_courburePrincipales->GetCount());
}
BENCHMARK(BM_PrincipalCurvatures)->Unit(benchmark::kMillisecond);

void BM_GaussianDisplay(benchmark::State& state) {
    Sail s;
    t_surface_coons& surface = s.sail.surface();
    for (auto _ : state) {
        surface.f_maillage_courbures_gauss_is_Ok = false;
        benchmark::DoNotOptimize(surface.GetmaillageCourburesGauss());
    }
}
BENCHMARK(BM_GaussianDisplay)->Unit(benchmark::kMillisecond);

} // namespace
