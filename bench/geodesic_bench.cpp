// Speed of geodesics on a cambered sail: the whole solver for a seam from luff to leech at mid
// height and for a diagonal one, a single shot over 2 m, and the slice method forced. Each
// geodesic reports the shots it took.
#include "surface/sail_surface_fixtures.h"

#include "support/surface_zone.h"

#include "surface/surface_geodesic.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace tv;

// The default sail with its foot and three sections cambered, and a zone over all of it.
struct Sail {
    Sail() {
        test::SkeletonSpec spec;
        spec.depths.bordure = 0.05f;
        spec.sections = {{0.25f, 0.25f, 0.12f}, {0.5f, 0.5f, 0.1f}, {0.75f, 0.75f, 0.08f}};
        sail.Prendre(test::skeleton_from(spec, &sail));
        t_surface_coons& s = sail.surface();
        const t_liste_indice& corners = *s.Getindices_coins();
        std::vector<int32_t> indices;
        for (int32_t k = 0; k < corners.GetCount(); ++k)
            indices.push_back(corners.Items(k));
        zone =
            std::make_unique<test::SurfaceZone>(s, test::contour_of(*s.GetContour3D(), indices, &sail.sk()));
    }
    // The surface point above (x, y).
    t_vect3 At(float x, float y, ptr_triangleSurface* pv_triangle = nullptr) {
        t_vect3 P{};
        ptr_triangleSurface T = nullptr;
        sail.surface().resetCurrentTriangle();
        sail.surface().intersectionDroite({x, y, 0}, {0, 0, 1}, P, T, false);
        if (pv_triangle != nullptr)
            *pv_triangle = T;
        return P;
    }
    GeodesicEnds Ends(t_vect3 A, t_vect3 B) {
        t_contour_zone& c = *zone->Getcontour();
        return {A, B, c.Projeter_Point3d_Sur_PlanRef(A), c.Projeter_Point3d_Sur_PlanRef(B)};
    }

    test::SailWithSurface sail;
    std::unique_ptr<test::SurfaceZone> zone;
};

Sail& sail() {
    static Sail s;
    return s;
}

void geodesic(benchmark::State& state, t_vect2 a, t_vect2 b) {
    Sail& s = sail();
    t_surface_tarv& surface = s.sail.surface();
    const t_vect3 A = s.At(a[0], a[1]);
    const t_vect3 B = s.At(b[0], b[1]);
    std::vector<ptr_triangleSurface> triangles;
    int32_t method = 0;
    std::string debug;
    const int32_t before = surface.f_debug.nbGeodesicShots;
    for (auto _ : state) {
        auto poly = surface.geodesic_M1(A, B, s.zone.get(), triangles, 0.0002f, 30, method, debug, false, -1,
                                        false, false, false);
        benchmark::DoNotOptimize(poly);
    }
    state.counters["shots"] =
        benchmark::Counter(surface.f_debug.nbGeodesicShots - before, benchmark::Counter::kAvgIterations);
    state.counters["method"] = method;
}

// Luff to leech at mid height (y = 6: the luff at x = -2.25, the leech at x = -5).
void BM_GeodesicLuffToLeech(benchmark::State& state) {
    geodesic(state, {-2.3f, 6}, {-4.95f, 6});
}
BENCHMARK(BM_GeodesicLuffToLeech)->Unit(benchmark::kMillisecond);

// Low on the luff to high on the leech.
void BM_GeodesicDiagonal(benchmark::State& state) {
    geodesic(state, {-0.5f, 1}, {-4.95f, 10});
}
BENCHMARK(BM_GeodesicDiagonal)->Unit(benchmark::kMillisecond);

void BM_TirGeodesic2m(benchmark::State& state) {
    Sail& s = sail();
    ptr_triangleSurface T = nullptr;
    const t_vect3 A = s.At(-2.3f, 6, &T);
    const t_vect3 normal = s.zone->Getcontour()->GetNormale_Moyenne();
    std::vector<ptr_triangleSurface> triangles;
    for (auto _ : state) {
        auto shot = s.sail.surface().TirGeodesic(A, {-1, 0.1f, 0}, T, 0, 0, 0, 0, normal, triangles, 2.0f);
        benchmark::DoNotOptimize(shot);
    }
    state.counters["points"] = double(triangles.size());
}
BENCHMARK(BM_TirGeodesic2m)->Unit(benchmark::kMicrosecond);

void BM_GeodesicSlicesForced(benchmark::State& state) {
    Sail& s = sail();
    const GeodesicEnds ends = s.Ends(s.At(-2.3f, 6), s.At(-4.95f, 6));
    std::vector<ptr_triangleSurface> triangles;
    int32_t method = 0;
    for (auto _ : state) {
        auto poly = s.sail.surface().geodesiqueParCoupes(ends, *s.zone, triangles, false, false, method);
        benchmark::DoNotOptimize(poly);
    }
    state.counters["method"] = method;
}
BENCHMARK(BM_GeodesicSlicesForced)->Unit(benchmark::kMillisecond);

} // namespace
