// Speed of picking over a large mesh: a mesh of 200 000 facets (a 500 x 200 grid of cells, two
// facets each, on a gently curved sheet of 10 x 4 metres), met by one line in nearest mode (every
// facet tried) and in first-hit mode, and searched by one selection frustum beside it (every edge
// tried and skipped) and one over its last corner.
#include "foundation/mat44.h"
#include "scene/element3d.h"
#include "support/hand_mesh.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

using namespace tv;

constexpr int32_t kCellsX = 500;
constexpr int32_t kCellsY = 200;

test::HandMesh& sheet() {
    static const std::unique_ptr<test::HandMesh> mesh = [] {
        auto m = std::make_unique<test::HandMesh>("sheet");
        for (int32_t i = 0; i < kCellsX; ++i)
            for (int32_t j = 0; j < kCellsY; ++j) {
                auto at = [](int32_t a, int32_t b) {
                    const float x = 10.0f * float(a) / kCellsX;
                    const float y = 4.0f * float(b) / kCellsY;
                    return t_vect3{x, y, 0.2f * std::sin(x) * std::cos(y)};
                };
                m->triangle(at(i, j), at(i + 1, j), at(i, j + 1));
                m->triangle(at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
            }
        return m;
    }();
    return *mesh;
}

// The orthographic frustum along z over the rectangle [x0, x1] x [y0, y1].
SelectionFrustum frustum(float x0, float x1, float y0, float y1) {
    SelectionFrustum f;
    f.points = {t_vect3{x0, y0, 0}, t_vect3{x1, y0, 0}, t_vect3{x1, y1, 0}, t_vect3{x0, y1, 0}};
    f.normals = {t_vect3{0, 1, 0}, t_vect3{-1, 0, 0}, t_vect3{0, -1, 0}, t_vect3{1, 0, 0}};
    return f;
}

// Nearest mode (1) tries every facet; first-hit mode (0) stops at the first facet met.
void BM_Line(benchmark::State& state) {
    test::HandMesh& mesh = sheet();
    const t_mat44 frame = mat44_identity();
    const bool nearest = state.range(0) != 0;
    for (auto _ : state) {
        t_vect3 hit{};
        float distance = 0;
        benchmark::DoNotOptimize(mesh.intersection3dFilaire({5.01f, 2.01f, 5}, {0, 0, -1}, hit, distance,
                                                            nearest, true, frame, 1e-6f, true, false, false,
                                                            0.005f, false, 0, 0));
    }
    state.counters["facets"] = mesh.Getfacettes().GetCount();
}

// Beside the sheet (0) every edge is tried and skipped; over its last corner (1) the edges there
// are sampled.
void BM_Frustum(benchmark::State& state) {
    test::HandMesh& mesh = sheet();
    const t_mat44 frame = mat44_identity();
    const SelectionFrustum f = state.range(0) != 0 ? frustum(9.9f, 10.5f, 3.9f, 4.5f) : frustum(11, 12, 1, 2);
    int32_t samples = 0;
    for (auto _ : state) {
        samples = 0;
        benchmark::DoNotOptimize(mesh.intersection3dFilaireAvecConeBaseRect(f, true, frame, true, false, true,
                                                                            false, 0, 0, 0.1f, samples));
    }
    state.counters["samples"] = samples;
}

BENCHMARK(BM_Line)->ArgName("nearest")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frustum)->ArgName("overCorner")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
