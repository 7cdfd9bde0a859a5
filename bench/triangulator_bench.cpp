// Speed of the triangulator on a sail-sized outline: a mainsail of about 15 m luff whose outline is
// given by 3000 boundary points, as the sail geometry writes panels and zones. Where two runs are
// compared (a refinement against meshing the outline afresh), both are timed in the same iteration
// and their ratio is a counter, so that the ratio holds on a busy machine; those times are the
// thread's processor time.
#include "platform/folders.h"
#include "platform/process.h"
#include "triangulator/mesher.h"
#include "triangulator/triangle_io.h"
#include "triangulator/triangulator_app.h"

#include "side_by_side.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace tv::triangulator;

// Luff straight from tack to head, leech with a roach out to the clew, foot with a round.
MeshInput sail_outline(int points_per_edge) {
    const Point2 tack{0, 0}, head{0.3, 15}, clew{-5.2, 0.6};
    MeshInput in;
    NodeTable& nodes = in.nodes;
    nodes.attribute_count = 1;
    auto add = [&](Point2 p) {
        nodes.attributes.push_back(double(nodes.points.size()));
        nodes.points.push_back(p);
        nodes.markers.push_back(2);
    };
    auto edge = [&](Point2 a, Point2 b, double bulge) {
        double dx = b.x - a.x, dy = b.y - a.y;
        double length = std::hypot(dx, dy);
        double nx = dy / length, ny = -dx / length; // right of a -> b: outside for this orientation
        for (int i = 0; i < points_per_edge; ++i) {
            double t = double(i) / points_per_edge;
            double offset = bulge * length * 4 * t * (1 - t);
            add({a.x + t * dx + offset * nx, a.y + t * dy + offset * ny});
        }
    };
    edge(tack, head, 0.0);
    edge(head, clew, 0.06);
    edge(clew, tack, 0.04);
    int n = int(nodes.points.size());
    for (int i = 0; i < n; ++i)
        in.segments.push_back({i, (i + 1) % n, 2});
    return in;
}

// The largest triangle area for about `triangles` triangles in the sail at a 20 degree minimum angle
// (measured: the mean triangle is about 0.6 times the largest allowed).
double area_for(double triangles) {
    return 76 / triangles;
}

MeshOptions quality(double max_area) {
    MeshOptions options;
    options.quality = true;
    options.min_angle = 20;
    options.max_area = max_area;
    return options;
}

// The input of a refinement of `mesh`, as the program reads it back from its own files.
MeshInput refinement_of(const MeshResult& mesh) {
    MeshInput in;
    in.refine = true;
    in.nodes = mesh.nodes;
    in.segments = mesh.segments;
    in.mesh = mesh.triangles;
    return in;
}

double area_of(const NodeTable& nodes, const Triangle& t) {
    const Point2 &a = nodes.points[size_t(t[0])], &b = nodes.points[size_t(t[1])],
                 &c = nodes.points[size_t(t[2])];
    return 0.5 * ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
}

// Processor time of this thread, in seconds: on a shared machine, wall time swings with the load.
double thread_seconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

template <class F> double seconds(F&& f) {
    double start = thread_seconds();
    f();
    return thread_seconds() - start;
}

void BM_SailOutline(benchmark::State& state) {
    MeshInput in = sail_outline(1000);
    MeshOptions options = quality(0.01);
    options.steiner = state.range(0) ? SteinerLimit::EverySegment : SteinerLimit::None;
    size_t triangles = 0;
    for (auto _ : state) {
        MeshResult result = triangulate(in, options);
        triangles = result.triangles.size();
        benchmark::DoNotOptimize(write_node(result.nodes));
        benchmark::DoNotOptimize(write_ele(result.triangles, 0));
    }
    state.counters["triangles"] = double(triangles);
}
BENCHMARK(BM_SailOutline)->Arg(0)->Arg(1)->ArgName("keep_segments")->Unit(benchmark::kMillisecond);

// Meshing the outline afresh for about range(0) triangles, then refining the program's own output
// (-rpq20 on the files just written), whose vertex order jumps across the sail. Counters: both
// times, their ratio, and the time per triangle of the fresh mesh, which should not grow much with
// the size.
void BM_RefineOwnOutput(benchmark::State& state) {
    MeshInput outline = sail_outline(1000);
    MeshOptions fresh_options = quality(area_for(double(state.range(0))));
    MeshOptions refine_options = quality(0);
    double fresh_s = 0, refine_s = 0;
    size_t triangles = 0, refined_triangles = 0;
    for (auto _ : state) {
        MeshResult fresh;
        fresh_s += seconds([&] { fresh = triangulate(outline, fresh_options); });
        MeshInput again = refinement_of(fresh);
        MeshResult refined;
        refine_s += seconds([&] { refined = triangulate(again, refine_options); });
        triangles = fresh.triangles.size();
        refined_triangles = refined.triangles.size();
    }
    double runs = double(state.iterations());
    state.counters["fresh_s"] = fresh_s / runs;
    state.counters["refine_s"] = refine_s / runs;
    state.counters["refine_over_fresh"] = refine_s / fresh_s;
    state.counters["fresh_us_per_triangle"] = fresh_s / runs / double(triangles) * 1e6;
    state.counters["triangles"] = double(triangles);
    state.counters["refined_triangles"] = double(refined_triangles);
}
BENCHMARK(BM_RefineOwnOutput)->Arg(100'000)->Iterations(2)->ArgName("triangles")->Unit(benchmark::kSecond);
BENCHMARK(BM_RefineOwnOutput)->Arg(1'000'000)->Iterations(1)->ArgName("triangles")->Unit(benchmark::kSecond);

// A refinement pass with an .area file over a mesh of about range(0) / 2 triangles, against meshing
// the outline afresh for the same number of triangles. The .area file (range(1)) either asks each
// triangle for half its own area, so that the bounds of neighbours differ widely (0), or holds a
// density field over the sail as the sail geometry's passes write it (1). Counters: both times
// and sizes, and the ratio of the times per triangle.
void BM_AreaRefinePass(benchmark::State& state) {
    MeshInput outline = sail_outline(1000);
    double target = double(state.range(0));
    double base_area = area_for(target / 2);
    MeshResult base = triangulate(outline, quality(base_area));
    MeshInput again = refinement_of(base);
    for (const Triangle& t : base.triangles) {
        if (state.range(1) == 0) {
            again.mesh_max_area.push_back(area_of(base.nodes, t) / 2);
        } else {
            // The largest area over the square of a density coefficient at the triangle's
            // centroid, here growing from 1 at the head to 1.6 at the foot.
            const Point2 &a = base.nodes.points[size_t(t[0])], &b = base.nodes.points[size_t(t[1])],
                         &c = base.nodes.points[size_t(t[2])];
            double coefficient = 1 + 0.6 * (1 - (a.y + b.y + c.y) / 3 / 15);
            again.mesh_max_area.push_back(base_area / (coefficient * coefficient));
        }
    }
    MeshOptions refine_options = quality(0);
    double refine_s = 0, fresh_s = 0;
    size_t refined_triangles = 0, fresh_triangles = 0;
    for (auto _ : state) {
        MeshResult refined, fresh;
        refine_s += seconds([&] { refined = triangulate(again, refine_options); });
        refined_triangles = refined.triangles.size();
        // The fresh mesh is asked for as many triangles as the refinement reached.
        MeshOptions fresh_options = quality(area_for(double(refined_triangles)));
        fresh_s += seconds([&] { fresh = triangulate(outline, fresh_options); });
        fresh_triangles = fresh.triangles.size();
    }
    double runs = double(state.iterations());
    state.counters["refine_s"] = refine_s / runs;
    state.counters["fresh_s"] = fresh_s / runs;
    state.counters["refined_triangles"] = double(refined_triangles);
    state.counters["fresh_triangles"] = double(fresh_triangles);
    state.counters["refine_over_fresh_per_triangle"] =
        (refine_s / double(refined_triangles)) / (fresh_s / double(fresh_triangles));
}
BENCHMARK(BM_AreaRefinePass)
    ->Args({100'000, 0})
    ->Args({100'000, 1})
    ->Iterations(2)
    ->ArgNames({"triangles", "density_field"})
    ->Unit(benchmark::kSecond);

// What a start of the program costs beside its work: one panel of a sail cut into many (a strip
// 5 m by 2 cm, 40 outline points, as the triangulated panel element asks for each panel) meshed by
// the program started as the sail geometry starts it (its arguments, its folder, waited for), and
// the same command line run in this process (the files read, meshed, written). Their difference
// is what sharing starts between panels could save at most. Wall time, what the user waits for:
// the started program's processor time is the system's to account (it is counted when the program
// is reaped, which need not fall in its half of an iteration). The program is the build's, or the one
// TV_BENCH_TRIANGULATOR names.
void BM_PanelStartedAgainstInProcess(benchmark::State& state) {
    const char* given = std::getenv("TV_BENCH_TRIANGULATOR");
    const std::string program =
        given != nullptr ? std::string(given) : tv::executable_folder() + "/../bin/tv-triangulator";
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tv_triangulator_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        std::ostringstream poly;
        const int n = 40;
        poly << n << " 2 1 1\n";
        for (int i = 0; i < n; ++i) {
            const double t = double(i % 20) / 20.0;
            const double x = i < 20 ? 5.0 * t : 5.0 * (1.0 - t);
            const double y = i < 20 ? 0.0 : 0.02;
            poly << i << " " << x << " " << y << " " << i << " 2\n";
        }
        poly << n << " 1\n";
        for (int i = 0; i < n; ++i)
            poly << i << " " << i << " " << (i + 1) % n << " 2\n";
        poly << "0\n0\n";
        std::ofstream((folder / "panel.poly").string()) << poly.str();
    }
    const std::vector<std::string> args{"-pqD", "panel.poly"};
    const std::vector<std::string> in_process{"-pqD", (folder / "panel.poly").string()};
    bool failed = false;
    std::ostringstream err;
    // The results of the run before are removed first, as the sail geometry removes them: a file
    // renamed over an existing one is flushed to the disk first.
    const auto clear = [&folder] {
        for (const char* extension : {".1.node", ".1.ele", ".1.poly"})
            std::filesystem::remove(folder / (std::string("panel") + extension));
    };
    tv::bench::run_side_by_side(
        state, "started",
        [&] {
            clear();
            const tv::SpawnResult started = tv::spawn_process(program, args, folder.string());
            const tv::WaitResult waited =
                started.pid < 0 ? tv::WaitResult{}
                                : tv::wait_for_process(started.pid, std::chrono::milliseconds(20000), {},
                                                       std::chrono::milliseconds(200));
            failed = failed || waited.status != tv::WaitStatus::Exited || waited.exit_code != 0;
        },
        "in_process",
        [&] {
            clear();
            failed = failed || run_triangulator(in_process, err) != 0;
        },
        tv::bench::wall_seconds);
    std::filesystem::remove_all(folder);
    if (failed)
        state.SkipWithError(("the triangulator failed: " + program + " " + err.str()).c_str());
}
BENCHMARK(BM_PanelStartedAgainstInProcess)->Unit(benchmark::kMillisecond);

} // namespace
