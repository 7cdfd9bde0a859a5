// Speed of the triangulator on a sail-sized outline: a mainsail of about 15 m luff whose outline is
// given by 3000 boundary points, as the sail geometry writes panels and zones.
#include "triangulator/mesher.h"
#include "triangulator/triangle_io.h"

#include <benchmark/benchmark.h>

#include <cmath>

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

void BM_SailOutline(benchmark::State& state) {
    MeshInput in = sail_outline(1000);
    MeshOptions options;
    options.quality = true;
    options.min_angle = 20;
    options.max_area = 0.01;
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

// A refinement pass that halves the area bound of every triangle, read from an .area file.
void BM_SailRefinePass(benchmark::State& state) {
    MeshInput first = sail_outline(1000);
    MeshOptions options;
    options.quality = true;
    options.min_angle = 20;
    options.max_area = 0.02;
    MeshResult base = triangulate(first, options);

    MeshInput again;
    again.refine = true;
    again.nodes = base.nodes;
    again.segments = base.segments;
    again.mesh = base.triangles;
    for (const Triangle& t : base.triangles) {
        const Point2 &a = base.nodes.points[t[0]], &b = base.nodes.points[t[1]], &c = base.nodes.points[t[2]];
        double area = 0.5 * ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
        again.mesh_max_area.push_back(area / 2);
    }
    MeshOptions refine_options;
    refine_options.quality = true;
    refine_options.min_angle = 20;
    size_t triangles = 0;
    for (auto _ : state) {
        MeshResult result = triangulate(again, refine_options);
        triangles = result.triangles.size();
    }
    state.counters["triangles"] = double(triangles);
}
BENCHMARK(BM_SailRefinePass)->Unit(benchmark::kMillisecond);

} // namespace
