// Speed of the 2D polygon clipping on two sail-sized outlines of 5000 points each, called again and
// again as the sail geometry does when it cuts panels against zones.
#include "curves/clipping2d.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <numbers>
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
    const GEOSGeometry* a = moteur.polygone(wavy_ring(5000, 0, 0, 5, 40, 0));
    const GEOSGeometry* b = moteur.polygone(wavy_ring(5000, 1, 0.5f, 5, 37, 1));
    std::vector<double> points;
    for (auto _ : state) {
        moteur.intersection(a, b, points);
        benchmark::DoNotOptimize(points.data());
    }
    state.counters["points"] = double(points.size()) / 2;
}
BENCHMARK(BM_GeosIntersection)->Unit(benchmark::kMillisecond);

double cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Ours against the engine in the same iterations, alternating, so that the load of a shared machine
// weighs on both alike: `ours_over_engine` is the ratio of their processor times.
void BM_IntersectionOverGeos(benchmark::State& state) {
    const t_polygone_2d pa = wavy_ring(5000, 0, 0, 5, 40, 0);
    const t_polygone_2d pb = wavy_ring(5000, 1, 0.5f, 5, 37, 1);
    Moteur moteur;
    const GEOSGeometry* a = moteur.polygone(pa);
    const GEOSGeometry* b = moteur.polygone(pb);
    t_polygone_2d result;
    std::vector<double> points;
    double ours = 0, engine = 0;
    for (auto _ : state) {
        const double t0 = cpu_seconds();
        PolygonsIntersection2d(pa, pb, result);
        const double t1 = cpu_seconds();
        moteur.intersection(a, b, points);
        const double t2 = cpu_seconds();
        benchmark::DoNotOptimize(result.GetCount());
        benchmark::DoNotOptimize(points.data());
        ours += t1 - t0;
        engine += t2 - t1;
    }
    const double n = double(state.iterations());
    state.counters["ours_ms"] = ours / n * 1e3;
    state.counters["engine_ms"] = engine / n * 1e3;
    state.counters["ours_over_engine"] = ours / engine;
}
BENCHMARK(BM_IntersectionOverGeos)->Unit(benchmark::kMillisecond);

#endif

} // namespace
