// Speed of the 2D polygon clipping on two sail-sized outlines of 5000 points each, called again and
// again as the sail geometry does when it cuts panels against zones.
#include "curves/clipping2d.h"

#include "side_by_side.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <numbers>
#include <utility>
#include <vector>

#ifdef TV_BENCH_WITH_GEOS
#include <geos_c.h>
#endif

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

// A mainsail's outline of `points` points: luff straight from tack to head, leech with a roach out
// to the clew, foot with a round.
t_polygone_2d sail_outline(int points) {
    const double x[3] = {0, 0.3, -5.2}, y[3] = {0, 15, 0.6}, round[3] = {0, 0.06, 0.04};
    t_polygone_2d p;
    const int per_side = points / 3;
    for (int side = 0; side < 3; ++side) {
        double dx = x[(side + 1) % 3] - x[side], dy = y[(side + 1) % 3] - y[side];
        double length = std::hypot(dx, dy), nx = dy / length, ny = -dx / length;
        for (int i = 0; i < per_side; ++i) {
            double t = double(i) / per_side, offset = round[side] * length * 4 * t * (1 - t);
            p.Ajouter({float(x[side] + t * dx + offset * nx), float(y[side] + t * dy + offset * ny)});
        }
    }
    p.Ajouter(p.premier());
    return p;
}

// A panel's band of `points` points between two curved seams at heights y0 and y1, running past
// both edges of the sail, as panels are cut from it.
t_polygone_2d panel_band(int points, double y0, double y1) {
    t_polygone_2d p;
    const int per_seam = points / 2;
    for (int i = 0; i < per_seam; ++i) {
        double x = -7 + 9.0 * i / per_seam;
        p.Ajouter({float(x), float(y0 + 0.3 * std::sin(x))});
    }
    for (int i = 0; i < per_seam; ++i) {
        double x = 2 - 9.0 * i / per_seam;
        p.Ajouter({float(x), float(y1 + 0.3 * std::sin(x))});
    }
    p.Ajouter(p.premier());
    return p;
}

// The two outlines clipped against each other. How long the clipping takes next to the engine
// depends on their shape, so several kinds are measured:
// 0: two wavy rings (40 and 37 waves) that cross each other about 80 times and whose points all
//    outlast the removal of close points;
// 1: a sail and one of its panels, as the sail geometry cuts them, smooth enough that the removal
//    leaves a few hundred points of the 10,000 to clip, where the engine clips them all;
// 2: two round rings, one shifted against the other, crossing twice;
// 3: two rings of fine waves (400 and 370 of them) that cross each other many times.
enum Outlines : int64_t { kWavyRings, kSailAndPanel, kRoundRings, kFineWaves };

std::pair<t_polygone_2d, t_polygone_2d> outlines(int64_t kind) {
    switch (kind) {
    case kSailAndPanel:
        return {sail_outline(5000), panel_band(5000, 4, 7)};
    case kRoundRings:
        return {wavy_ring(5000, 0, 0, 5, 0, 0), wavy_ring(5000, 1, 0.5f, 5, 0, 1)};
    case kFineWaves:
        return {wavy_ring(5000, 0, 0, 5, 400, 0), wavy_ring(5000, 1, 0.5f, 5, 370, 1)};
    default:
        return {wavy_ring(5000, 0, 0, 5, 40, 0), wavy_ring(5000, 1, 0.5f, 5, 37, 1)};
    }
}

// Every kind of outlines, as the benchmark's argument.
void each_kind(benchmark::internal::Benchmark* b) {
    b->ArgName("outlines");
    for (int64_t kind : {kWavyRings, kSailAndPanel, kRoundRings, kFineWaves})
        b->Arg(kind);
}

void BM_PolygonsIntersection2d(benchmark::State& state) {
    const auto [a, b] = outlines(state.range(0));
    t_polygone_2d result;
    for (auto _ : state) {
        PolygonsIntersection2d(a, b, result);
        benchmark::DoNotOptimize(result.GetCount());
    }
    state.counters["points"] = double(result.GetCount());
}
BENCHMARK(BM_PolygonsIntersection2d)->Apply(each_kind)->Unit(benchmark::kMillisecond);

void BM_PolygonsUnion2d(benchmark::State& state) {
    const auto [a, b] = outlines(kWavyRings);
    t_polygone_2d result;
    for (auto _ : state) {
        PolygonsUnion2d(a, b, result);
        benchmark::DoNotOptimize(result.GetCount());
    }
    state.counters["points"] = double(result.GetCount());
}
BENCHMARK(BM_PolygonsUnion2d)->Unit(benchmark::kMillisecond);

#ifdef TV_BENCH_WITH_GEOS

// The same intersection in a common geometry engine, as the yardstick: the engine gets the two
// outlines as its own polygons, built once (as its users hold them), and each iteration intersects
// them and reads the result's outline out, as ours hands its result back.
class Moteur {
public:
    Moteur() : ctx_(GEOS_init_r()) {}
    ~Moteur() {
        for (GEOSGeometry* g : formes_)
            GEOSGeom_destroy_r(ctx_, g);
        GEOS_finish_r(ctx_);
    }
    Moteur(const Moteur&) = delete;
    Moteur& operator=(const Moteur&) = delete;

    const GEOSGeometry* polygone(const t_polygone_2d& p) {
        std::vector<double> xy;
        for (const t_vect2& P : p.Elements()) {
            xy.push_back(P[0]);
            xy.push_back(P[1]);
        }
        GEOSCoordSequence* seq =
            GEOSCoordSeq_copyFromBuffer_r(ctx_, xy.data(), unsigned(p.Elements().size()), 0, 0);
        GEOSGeometry* g = GEOSGeom_createPolygon_r(ctx_, GEOSGeom_createLinearRing_r(ctx_, seq), nullptr, 0);
        formes_.push_back(g);
        return g;
    }

    // Intersects a and b and copies the first polygon's outline into `points` (x, y pairs).
    void intersection(const GEOSGeometry* a, const GEOSGeometry* b, std::vector<double>& points) {
        GEOSGeometry* r = GEOSIntersection_r(ctx_, a, b);
        points.clear();
        const GEOSGeometry* premier =
            GEOSGetNumGeometries_r(ctx_, r) > 0 ? GEOSGetGeometryN_r(ctx_, r, 0) : r;
        if (GEOSGeomTypeId_r(ctx_, premier) == GEOS_POLYGON && !GEOSisEmpty_r(ctx_, premier)) {
            const GEOSCoordSequence* seq = GEOSGeom_getCoordSeq_r(ctx_, GEOSGetExteriorRing_r(ctx_, premier));
            unsigned n = 0;
            GEOSCoordSeq_getSize_r(ctx_, seq, &n);
            points.resize(2 * std::size_t(n));
            GEOSCoordSeq_copyToBuffer_r(ctx_, seq, points.data(), 0, 0);
        }
        GEOSGeom_destroy_r(ctx_, r);
    }

private:
    GEOSContextHandle_t ctx_;
    std::vector<GEOSGeometry*> formes_;
};

void BM_GeosIntersection(benchmark::State& state) {
    Moteur moteur;
    const auto [pa, pb] = outlines(state.range(0));
    const GEOSGeometry* a = moteur.polygone(pa);
    const GEOSGeometry* b = moteur.polygone(pb);
    std::vector<double> points;
    for (auto _ : state) {
        moteur.intersection(a, b, points);
        benchmark::DoNotOptimize(points.data());
    }
    state.counters["points"] = double(points.size()) / 2;
}
BENCHMARK(BM_GeosIntersection)->Apply(each_kind)->Unit(benchmark::kMillisecond);

// Ours against the engine in the same iterations, alternating: `ours_over_engine` is the ratio of
// their processor times.
void BM_IntersectionOverGeos(benchmark::State& state) {
    // Named, not bound: the clang that checks the code cannot capture a structured binding.
    const auto shapes = outlines(state.range(0));
    const auto& pa = shapes.first;
    const auto& pb = shapes.second;
    Moteur moteur;
    const GEOSGeometry* a = moteur.polygone(pa);
    const GEOSGeometry* b = moteur.polygone(pb);
    t_polygone_2d result;
    std::vector<double> points;
    bench::run_side_by_side(
        state, "ours",
        [&] {
            PolygonsIntersection2d(pa, pb, result);
            benchmark::DoNotOptimize(result.GetCount());
        },
        "engine",
        [&] {
            moteur.intersection(a, b, points);
            benchmark::DoNotOptimize(points.data());
        });
}
BENCHMARK(BM_IntersectionOverGeos)->Apply(each_kind)->Unit(benchmark::kMillisecond);

#endif

} // namespace
