// The surface's line crossing when the walk from the last hit fails: every triangle of the patches
// tried, the nearest patches first, through each patch's tree of boxes against the loop over its
// runs in order. The same queries, alternating, on the moulds of the sample project's sails and on
// a fine surface of analytic patches: vertical lines over a grid that reaches beyond the sail (the
// lines beside it end in the nearest-triangle fall-back, as an outline or a seam end placed near
// the sail's edge does) and lines along the tilt of a mainsail's chord. Before timing, every
// answer of the two searches is compared, point and triangle; a difference stops the benchmark.
// With stage=1 the search stage alone is timed: every patch tried in order for every line.
#include "boat/bateau.h"
#include "boat/positioning/boat_kinds.h"
#include "boat/project/project_loader.h"
#include "boat/project/viewer_project.h"
#include "boat/sail/voile_sk.h"
#include "foundation/vect_math.h"
#include "panels/panel_operations.h"
#include "rig/rig_kinds.h"
#include "scene/element_kinds.h"
#include "scene_objects/scene_object_kinds.h"
#include "script_operations/zone_surface_operations.h"
#include "surface/surface_coons.h"

#include "support/analytic_patches.h"
#include "support/source_paths.h"

#include "side_by_side.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace tv {
namespace {

// The same point to the bit (a value that is no number included).
bool same_bits(t_vect3 p_a, t_vect3 p_b) {
    for (size_t k = 0; k < 3; ++k)
        if (std::bit_cast<uint32_t>(p_a[k]) != std::bit_cast<uint32_t>(p_b[k]))
            return false;
    return true;
}

struct Line {
    t_vect3 P;
    t_vect3 D;
};

// Lines over a p_n x p_n grid of the surface's box grown by a fifth on every side, vertical and
// tilted by a tenth across the chord.
std::vector<Line> lines_over(t_surface_tarv& p_surface, int32_t p_n) {
    t_vect3 lo{1e30f, 1e30f, 1e30f};
    t_vect3 hi{-1e30f, -1e30f, -1e30f};
    for (int32_t i = 0; i < p_surface.GetNbPatchs(); ++i)
        for (const t_vect3& v : p_surface.GetPatch(i)->f_vertex)
            for (size_t c = 0; c < 3; ++c) {
                lo[c] = std::min(lo[c], v[c]);
                hi[c] = std::max(hi[c], v[c]);
            }
    std::vector<Line> lines;
    for (int32_t i = 0; i < p_n; ++i)
        for (int32_t j = 0; j < p_n; ++j) {
            const float u = -0.2f + 1.4f * float(i) / float(p_n - 1);
            const float v = -0.2f + 1.4f * float(j) / float(p_n - 1);
            const t_vect3 P{lo[0] + u * (hi[0] - lo[0]), lo[1] + v * (hi[1] - lo[1]), hi[2] + 1.0f};
            lines.push_back({P, (i + j) % 2 == 0 ? t_vect3{0, 0, 1} : vect3_unit({0.1f, 0.05f, 1})});
        }
    return lines;
}

struct Answer {
    bool ok = false;
    t_vect3 X{};
    int32_t patch = -1;
    ptrdiff_t triangle = -1;
};

// Each line asked afresh (no last hit to walk from), with the nearest-triangle fall-back, as the
// outline of a plan is placed on its mould.
std::vector<Answer> ask(t_surface_tarv& p_surface, const std::vector<Line>& p_lines, bool p_tree) {
    p_surface.f_lineSearchByTree = p_tree;
    std::vector<Answer> answers;
    answers.reserve(p_lines.size());
    for (const Line& l : p_lines) {
        p_surface.resetCurrentTriangle();
        Answer a;
        ptr_triangleSurface t = nullptr;
        bool onMould = false;
        a.ok = p_surface.GetIntersectionLaPlusProche(l.P, l.D, a.X, t, onMould, 0.01f, true, false);
        if (t != nullptr) {
            a.patch = t->idPatch;
            a.triangle = t - p_surface.GetPatch(t->idPatch)->f_triangles.data();
        }
        answers.push_back(a);
    }
    p_surface.f_lineSearchByTree = true;
    return answers;
}

// The search stage alone: every patch in order until one is crossed, for every line.
std::vector<Answer> search(t_surface_tarv& p_surface, const std::vector<Line>& p_lines, bool p_tree) {
    std::vector<Answer> answers;
    answers.reserve(p_lines.size());
    for (const Line& l : p_lines) {
        Answer a;
        for (int32_t i = 0; i < p_surface.GetNbPatchs() && !a.ok; ++i) {
            t_patch& patch = *p_surface.GetPatch(i);
            bool error = true;
            int32_t iterations = 0;
            ptr_triangleSurface t = nullptr;
            a.X = p_tree ? patch.intersectWithLine2_all(l.P, l.D, error, iterations, t, false)
                         : patch.intersectWithLine2_inOrder(l.P, l.D, error, iterations, t, false);
            a.ok = !error;
            if (t != nullptr) {
                a.patch = i;
                a.triangle = t - patch.f_triangles.data();
            }
        }
        answers.push_back(a);
    }
    return answers;
}

void compare(benchmark::State& state, t_surface_tarv& p_surface, const std::vector<Line>& p_lines) {
    // range(1): the search stage alone rather than whole queries.
    const bool stage = state.range(1) != 0;
    auto run = [&](bool p_tree) {
        return stage ? search(p_surface, p_lines, p_tree) : ask(p_surface, p_lines, p_tree);
    };
    const std::vector<Answer> tree = run(true);
    const std::vector<Answer> loop = run(false);
    for (size_t i = 0; i < p_lines.size(); ++i)
        if (tree[i].ok != loop[i].ok || !same_bits(tree[i].X, loop[i].X) || tree[i].patch != loop[i].patch ||
            tree[i].triangle != loop[i].triangle) {
            state.SkipWithError(
                ("the tree and the loop answer line " + std::to_string(i) + " differently").c_str());
            return;
        }
    int64_t triangles = 0;
    for (int32_t i = 0; i < p_surface.GetNbPatchs(); ++i)
        triangles += p_surface.GetPatch(i)->GetNbTriangles();
    state.counters["triangles"] = double(triangles);
    state.counters["lines"] = double(p_lines.size());
    bench::run_side_by_side(
        state, "tree", [&] { benchmark::DoNotOptimize(run(true)); }, "loop",
        [&] { benchmark::DoNotOptimize(run(false)); });
}

// The sample project, read once.
struct Sample {
    Sample() : scoped(registry) {
        register_scene_object_kinds(registry);
        register_rig_kinds(registry);
        register_boat_kinds(registry);
        register_panel_operations();
        register_layout_script_operations();
        project = load_project_file(test::SourcePath("share/samples/sample_boat.xvk")).TakeAsNewProject(true);
    }
    ElementKindRegistry registry;
    ScopedElementKindRegistry scoped;
    std::unique_ptr<t_TarvanoViewerProject> project;
};

Sample& sample() {
    static Sample s;
    return s;
}

void BM_SampleSailSearch(benchmark::State& state) {
    t_bateau* boat = sample().project ? sample().project->GetBoat0() : nullptr;
    t_VoileSk* sail = boat != nullptr && state.range(0) < boat->Getliste_voiles().GetCount()
                          ? boat->Getliste_voiles().get_voileSk(static_cast<int32_t>(state.range(0)))
                          : nullptr;
    t_surface_coons* mould = sail != nullptr ? sail->GetsurfaceMoule() : nullptr;
    if (mould == nullptr) {
        state.SkipWithError("the sample's sail has no mould");
        return;
    }
    // Built when first asked.
    mould->CalculNormaleLocaleApprox({0, 0, 0});
    state.SetLabel(sail->Getidentificateur());
    compare(state, *mould, lines_over(*mould, 40));
}
BENCHMARK(BM_SampleSailSearch)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"sail", "stage"})
    ->Unit(benchmark::kMillisecond);

// Four bands of a sphere, 200 x 200 grid points each: 158 404 triangles.
void BM_FineSurfaceSearch(benchmark::State& state) {
    constexpr double kPi = std::numbers::pi;
    std::vector<std::unique_ptr<test::AnalyticPatch>> patches;
    for (int32_t k = 0; k < 4; ++k) {
        const double a0 = k * kPi / 2;
        auto point = [=](double s, double t) {
            const double th = 0.2 + s * 1.0;
            const double ph = a0 + t * kPi / 2;
            return test::v3(std::sin(th) * std::cos(ph), std::sin(th) * std::sin(ph), std::cos(th));
        };
        patches.push_back(std::make_unique<test::AnalyticPatch>(k, point, point));
    }
    test::ShapeSurface surface(std::move(patches), 4, 200, 200);
    compare(state, surface, lines_over(surface, 30));
}
BENCHMARK(BM_FineSurfaceSearch)
    ->Args({0, 0})
    ->Args({0, 1})
    ->ArgNames({"", "stage"})
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tv
