// Smoothing of yarn passes: the flattening of a string sail smooths every pass of every panel.
#include "flat_panels/pass_smoothing.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>

namespace {

// A pass over 3 m with a gentle curve and the mesh's jitter, its densities along it.
struct BenchPass {
    tv::t_polygone_2d points;
    tv::t_liste_reels av;
    tv::t_liste_reels ap;
};

BenchPass make_pass(int32_t p_points) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> jitter(-0.002f, 0.002f);
    BenchPass pass;
    for (int32_t i = 0; i < p_points; ++i) {
        const float x = 3.0f * float(i) / float(p_points - 1);
        pass.points.Ajouter({x, 0.2f * std::sin(x) + jitter(random)});
        pass.av.Ajouter(1.0f);
        pass.ap.Ajouter(1.0f);
    }
    return pass;
}

void BM_LisserPasse(benchmark::State& state) {
    const BenchPass source = make_pass(int32_t(state.range(0)));
    const bool highPrecision = state.range(1) != 0;
    for (auto _ : state) {
        tv::t_polygone_2d points(source.points);
        tv::t_liste_reels av(source.av);
        tv::t_liste_reels ap(source.ap);
        tv::LisserPasse(points, &av, &ap, 0.005f, highPrecision, 0.05f);
        benchmark::DoNotOptimize(points.GetCount());
    }
}
BENCHMARK(BM_LisserPasse)
    ->ArgNames({"points", "high_precision"})
    ->ArgsProduct({{50, 200, 1000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

} // namespace
