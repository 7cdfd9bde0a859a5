// Speed of fitting curves to a section: the Bezier element fit with the callers' 200 powers and
// 200 iterations on a 100-point section, as the profile fitting runs it twice per section, and the
// cubic profile fit with the scan of the maximum-depth position (81 direct fits with the tangent
// iteration). Then the depth of a curve's added profile (500 points, as its splines are sampled)
// read at the 10 000 samples of a waved seam: walked along the polyline, and through its index.
#include "curves/bezier.h"
#include "curves/courbe_cubik.h"
#include "curves/profile_fit.h"
#include "side_by_side.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using namespace tv;

// A dimensionless sail section of 100 points, deepest a little ahead of mid-chord.
t_polygone_2d section(int points) {
    t_polygone_2d p;
    for (int i = 0; i < points; ++i) {
        const double x = double(i) / (points - 1);
        p.Ajouter({float(x), float(0.12 * std::sin(3.14159265 * std::pow(x, 0.8)) * (1.0 - 0.2 * x))});
    }
    return p;
}

void BM_FitPolyMethod3(benchmark::State& state) {
    const t_polygone_2d poly = section(100);
    t_element_bezier element;
    for (auto _ : state) {
        element.FitPolyMethod3(poly, 200, 200, true, false, false);
        benchmark::DoNotOptimize(element.GetP());
    }
}
BENCHMARK(BM_FitPolyMethod3)->Unit(benchmark::kMillisecond);

void BM_FitCourbeToProfilePolyScan(benchmark::State& state) {
    const t_polygone_2d poly = section(100);
    t_courbe_cubik curve({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    for (auto _ : state) {
        FitCourbeToProfilePoly(curve, poly, true, false, 0.0f, true, true, false, true, true, 0, false, true);
        benchmark::DoNotOptimize(curve.GetPo());
    }
}
BENCHMARK(BM_FitCourbeToProfilePolyScan)->Unit(benchmark::kMillisecond);

void BM_ProfileDepthWalkedVsIndexed(benchmark::State& state) {
    const t_polygone_2d profile = section(500);
    const int samples = 10000;
    float sum = 0.0f;
    bench::run_side_by_side(
        state, "walked",
        [&] {
            for (int i = 0; i <= samples; ++i)
                sum += profile.Creux_a(float(i) / samples);
        },
        "indexed",
        [&] {
            const t_positions_corde index(profile);
            for (int i = 0; i <= samples; ++i)
                sum += index.Creux_a(float(i) / samples);
        });
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_ProfileDepthWalkedVsIndexed)->Unit(benchmark::kMillisecond);

} // namespace
