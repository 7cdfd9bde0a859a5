// Development jobs: one cylinder panel of radius 2, its rows 1.5 apart, unrolled strip by strip.
#include "seams/mizaplat.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>

namespace {

std::unique_ptr<tv::t_3dAdevelopper> cylinder_panel(int32_t p_colonnes) {
    auto mesh = std::make_unique<tv::t_3dAdevelopper>();
    for (const float y : {1.5f, 0.0f}) {
        auto row = std::make_unique<tv::t_liste_Infopoint>();
        for (int32_t i = 0; i < p_colonnes; ++i) {
            const float angle = 1.2f * float(i) / float(p_colonnes - 1);
            row->Ajouter_element_Infopoint(mesh->GetNoeuds_coutures().GetCount(), 1, 1, 0, 0, 1);
            mesh->Ajouter_Noeud_coutures({2 * std::cos(angle), y, 2 * std::sin(angle)});
        }
        mesh->Ajouter_Maille_coutures(std::move(row));
    }
    mesh->ajout_infozones(2);
    return mesh;
}

void BM_Developpe(benchmark::State& state) {
    const std::unique_ptr<tv::t_3dAdevelopper> source = cylinder_panel(int32_t(state.range(0)));
    for (auto _ : state) {
        tv::t_mizaplat job(tv::t_3dAdevelopper::copie(*source));
        job.Developpe(false, 0.0349f, false);
        benchmark::DoNotOptimize(job.GetNb_laizes());
    }
}
BENCHMARK(BM_Developpe)->Arg(40)->Arg(400)->Arg(4000)->Unit(benchmark::kMicrosecond);

} // namespace
