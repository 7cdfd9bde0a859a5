// Speed of the 2D polygon clipping on two sail-sized outlines of 5000 points each, called again and
// again as the sail geometry does when it cuts panels against zones.
#include "curves/clipping2d.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

namespace {

using namespace tv;

// A closed wavy ring of `points` points around (cx, cy): enough waves that the two outlines cross
// each other many times.
t_polygone_2d wavy_ring(int points, float cx, float cy, float radius, int waves, float phase) {
    t_polygone_2d p;
    for (int i = 0; i < points; ++i) {
        double a = 2 * std::numbers::pi * i / points;
        double r = radius * (1 + 0.05 * std::sin(waves * a + phase));
        p.Ajouter({float(cx + r * std::cos(a)), float(cy + r * std::sin(a))});
    }
    p.Ajouter(p.premier());
    return p;
}

void BM_PolygonsIntersection2d(benchmark::State& state) {
    const t_polygone_2d a = wavy_ring(5000, 0, 0, 5, 40, 0);
    const t_polygone_2d b = wavy_ring(5000, 1, 0.5f, 5, 37, 1);
    t_polygone_2d result;
    for (auto _ : state) {
        PolygonsIntersection2d(a, b, result);
        benchmark::DoNotOptimize(result.GetCount());
    }
    state.counters["points"] = double(result.GetCount());
}
BENCHMARK(BM_PolygonsIntersection2d)->Unit(benchmark::kMillisecond);

void BM_PolygonsUnion2d(benchmark::State& state) {
    const t_polygone_2d a = wavy_ring(5000, 0, 0, 5, 40, 0);
    const t_polygone_2d b = wavy_ring(5000, 1, 0.5f, 5, 37, 1);
    t_polygone_2d result;
    for (auto _ : state) {
        PolygonsUnion2d(a, b, result);
        benchmark::DoNotOptimize(result.GetCount());
    }
    state.counters["points"] = double(result.GetCount());
}
BENCHMARK(BM_PolygonsUnion2d)->Unit(benchmark::kMillisecond);

} // namespace
