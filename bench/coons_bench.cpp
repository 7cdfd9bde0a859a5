// Speed of building the Coons surface of a sail, which every sail, every panel and every surface
// test pays again and again, at growing mesh densities; beside it the least any mesher of the same
// patches must do: sample the four border curves of each patch once per grid line, blend the
// grid points and write the triangle indices.
#include "side_by_side.h"
#include "support/test_sails.h"

#include "curves/courbe.h"
#include "curves/courbe_parabolik.h"
#include "foundation/vect_math.h"
#include "surface/definition_surface.h"
#include "surface/profil.h"
#include "surface/sail_context.h"
#include "surface/skeleton.h"
#include "surface/surface_coons.h"
#include "surface/surface_from_skeleton.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace tv;

// A mainsail on the corners clew (-5, 0, 0), head aft (-5, 12, 0), head forward (-4.5, 12, 0) and
// tack (0, 0, 0), with round on the leech and luff and three cambered control sections; the
// skeleton adds its induced sections, as a sail read from a file does.
class BenchSail : public test::TestSail {
public:
    BenchSail() {
        t_triangle t;
        t.ecoute = {-5, 0, 0};
        t.corne = {-5, 12, 0};
        t.drisse = {-4.5f, 12, 0};
        t.amure = {0, 0, 0};
        const t_vect3 z{0, 0, 1};
        auto inplane = [](t_vect3 a, t_vect3 b) {
            t_vect3 v = vect3_cross({0, 0, 1}, vect3_sub(a, b));
            vect3_normalize(v);
            return v;
        };
        auto law = [](t_vect3 a, t_vect3 b, t_vect3 dir, float va) {
            auto c = std::make_unique<t_courbe_parabolik>(a, b, vect3_scale(dir, vect3_distance(a, b)));
            c->SetVa(va);
            return c;
        };
        t_skeleton::LoisContour lois;
        lois[t_skeleton::kChuteRond] = law(t.ecoute, t.corne, inplane(t.ecoute, t.corne), 0.04f);
        lois[t_skeleton::kChuteDevers] = law(t.ecoute, t.corne, z, 0);
        lois[t_skeleton::kCorneRond] = law(t.drisse, t.corne, inplane(t.drisse, t.corne), 0);
        lois[t_skeleton::kCorneDevers] = law(t.drisse, t.corne, z, 0);
        lois[t_skeleton::kGuindantRond] = law(t.amure, t.drisse, inplane(t.amure, t.drisse), 0.02f);
        lois[t_skeleton::kGuindantDevers] = law(t.amure, t.drisse, z, 0);
        lois[t_skeleton::kBordureRond] = law(t.amure, t.ecoute, inplane(t.amure, t.ecoute), 0.03f);
        lois[t_skeleton::kBordureDevers] = law(t.amure, t.ecoute, z, 0);
        auto sections = std::make_unique<t_Sections>();
        const float heights[3] = {0.25f, 0.5f, 0.75f};
        for (int32_t i = 0; i < 3; ++i) {
            auto p = std::make_unique<t_Profil>(t_vect3{0, 0, 0}, t_vect3{1, 0, 0}, t_vect3{0, 1, 0});
            p->SethauteurGu(heights[i]);
            p->SethauteurCh(heights[i]);
            p->SetVa(0.1f);
            sections->InsererProfil(i, std::move(p));
        }
        f_skeleton = t_skeleton::Assembler(this, t, std::move(lois), std::move(sections));
        f_skeleton->calculerSectionsInduites();
        RebuildSurfaceFromSkeleton(this, *f_skeleton, f_definition, f_surface);
    }
    BenchSail(const BenchSail&) = delete;
    BenchSail& operator=(const BenchSail&) = delete;
    ~BenchSail() override {
        f_surface.reset();
        f_definition.reset();
        f_skeleton.reset();
    }

    bool GetTackAndClew(t_vect3& pv_amure, t_vect3& pv_ecoute) const override {
        pv_amure = f_skeleton->Gettriangle().amure;
        pv_ecoute = f_skeleton->Gettriangle().ecoute;
        return true;
    }
    t_surface_tarv* GetSurfaceSuivantType(int32_t) const override { return f_surface.get(); }
    t_surface_tarv* GetsurfaceMoule() const override { return f_surface.get(); }

    t_surface_coons& surface() const { return *f_surface; }

private:
    std::unique_ptr<t_definition_surface_coons> f_definition;
    std::unique_ptr<t_surface_coons> f_surface;
};

// The least any mesher of the same patches must do, on patches built once (their curves and
// parameter ranges): each border sampled at the n grid parameters, the grid blended and the
// triangle indices written.
class CoonsGrid {
public:
    CoonsGrid(t_surface_coons& p_surface, int32_t p_n)
        : f_surface(p_surface), f_n(p_n), f_count(static_cast<size_t>(p_n)), L(f_count), R(f_count),
          B(f_count), H(f_count), grid(f_count * f_count) {}

    void Run() {
        const int32_t n = f_n;
        const size_t count = f_count;
        for (int32_t k = 0; k < f_surface.GetNbPatchs(); ++k) {
            const t_patch_coons& p = *f_surface.GetPatchCoons(k);
            for (size_t i = 0; i < count; ++i) {
                const double u = static_cast<double>(i) / (n - 1);
                L[i] = p.f_courbe_gauche->Point_a(static_cast<float>(p.f_sDebutGauche + u * p.f_coefSGauche));
                R[i] = p.f_courbe_droite->Point_a(static_cast<float>(p.f_sDebutDroite + u * p.f_coefSDroite));
                B[i] = p.f_courbe_bas->Point_a(static_cast<float>(p.f_tDebutBas + u * p.f_coefTBas));
                H[i] = p.f_courbe_haut->Point_a(static_cast<float>(p.f_tDebutHaut + u * p.f_coefTHaut));
            }
            for (size_t i = 0; i < count; ++i) {
                const double s = static_cast<double>(i) / (n - 1);
                for (size_t j = 0; j < count; ++j) {
                    const double t = static_cast<double>(j) / (n - 1);
                    t_vect3& g = grid[i * count + j];
                    for (size_t m = 0; m < 3; ++m)
                        g[m] = static_cast<float>((1 - t) * L[i][m] + t * R[i][m] + (1 - s) * B[j][m] +
                                                  s * H[j][m] -
                                                  ((1 - t) * ((1 - s) * p.x00[m] + s * p.x01[m]) +
                                                   t * ((1 - s) * p.x10[m] + s * p.x11[m])));
                }
            }
            indices.clear();
            for (int32_t i = 0; i + 1 < n; ++i)
                for (int32_t j = 0; j + 1 < n; ++j) {
                    const int32_t a = i * n + j;
                    for (int32_t v : {a, a + 1, a + n, a + 1, a + n + 1, a + n})
                        indices.push_back(v);
                }
            benchmark::DoNotOptimize(grid.data());
            benchmark::DoNotOptimize(indices.data());
        }
    }

private:
    t_surface_coons& f_surface;
    int32_t f_n;
    size_t f_count;
    std::vector<t_vect3> L, R, B, H, grid;
    std::vector<int32_t> indices;
};

// The patches' meshes and the grid of the same patches in the same iterations, on patches built
// once and after one warm-up round of each: the patch build is not in either, so the ratio is
// the meshes' cost over the least a mesher must do.
void BM_CoonsMeshesBesideTheGrid(benchmark::State& state) {
    BenchSail sail;
    t_surface_coons& surface = sail.surface();
    surface.construirePatchs();
    const auto n = static_cast<int32_t>(state.range(0));
    CoonsGrid limit(surface, n);
    const auto meshes = [&] {
        surface.genererMaillagesPatchs(n);
        benchmark::DoNotOptimize(surface.GetPatch(0)->f_vertex.data());
    };
    meshes();
    limit.Run();
    bench::run_side_by_side(state, "meshes", meshes, "grid", [&] { limit.Run(); });
}

// The whole surface, the patch grid with its border parameters and the meshes, beside the grid of
// the same patches, after one warm-up round of each: what a sail pays for its surface over the
// least a mesher must do. Timed alone, the surface's first rounds touched fresh memory for every
// triangle record, which said more of the page faults than of the surface.
void BM_CoonsSurfaceBesideTheGrid(benchmark::State& state) {
    BenchSail sail;
    t_surface_coons& surface = sail.surface();
    surface.construirePatchs();
    const auto n = static_cast<int32_t>(state.range(0));
    CoonsGrid limit(surface, n);
    const auto build = [&] {
        surface.construirePatchs();
        surface.genererMaillagesPatchs(n);
        benchmark::DoNotOptimize(surface.GetPatch(0)->f_vertex.data());
    };
    build();
    limit.Run();
    bench::run_side_by_side(state, "surface", build, "grid", [&] { limit.Run(); });
    int64_t triangles = 0;
    for (int32_t k = 0; k < surface.GetNbPatchs(); ++k)
        triangles += surface.GetPatch(k)->GetNbTriangles();
    state.counters["patches"] = surface.GetNbPatchs();
    state.counters["triangles"] = static_cast<double>(triangles);
}

BENCHMARK(BM_CoonsMeshesBesideTheGrid)->Arg(15)->Arg(30)->Arg(60)->Arg(120)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_CoonsSurfaceBesideTheGrid)->Arg(15)->Arg(30)->Arg(60)->Arg(120)->Unit(benchmark::kMillisecond);

} // namespace
