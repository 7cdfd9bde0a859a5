// Speed of the mast's mesh, rebuilt after every change and while drawing: a ten-section mast with
// custom outlines (a rounded section with a sail-track bump) bent along its length, at 500
// stations and at the default 50, beside the section rings alone that the build starts from; and
// the mast's mass, which builds the mast's whole structural model at every query.
#include "foundation/mat44.h"
#include "rig/mast_sections.h"
#include "rig/mat.h"
#include "scene/des_vocabulary.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

using namespace tv;

// A closed outline of about 40 points: an ellipse with a bump at its back.
std::string outline(float p_a, float p_b) {
    std::string text;
    int count = 0;
    for (int k = 0; k <= 36; ++k) {
        const double t = 2 * 3.14159265358979 * k / 36;
        float x = float(p_a * std::cos(t));
        const float y = float(p_b * std::sin(t));
        if (std::fabs(y) < 0.3f * p_b && x < 0)
            x -= 0.3f * p_b;
        text += "," + std::to_string(x) + "," + std::to_string(y);
        ++count;
    }
    return "(" + std::to_string(count) + text + ")";
}

std::unique_ptr<t_Mat> mast(int32_t p_stations) {
    auto p = std::make_unique<t_pMat>();
    std::string sections = "sections=";
    std::string custom = "sectionscustom=";
    for (int i = 0; i < 10; ++i) {
        const float a = 0.12f - 0.006f * float(i);
        const float b = 0.08f - 0.004f * float(i);
        sections += "(" + std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(2.0 * i) + ")";
        custom += outline(a, b);
    }
    for (const std::string& ligne : {sections, custom, std::string("cintre=(3,45)"),
                                     std::string("ancragesinduits=(HOUNDS,0,0,14)(SPREADER,0,0,9)")}) {
        std::string_view copie = ligne;
        bool suite = false;
        p->LireParamValueFromLigneFichierDES(DesKeywordToParametre(ligne), copie, suite);
    }
    p->f_StructureSubElemsNumber = p_stations;
    return std::make_unique<t_Mat>(std::move(p));
}

void BM_MastBuildMesh(benchmark::State& state) {
    auto m = mast(static_cast<int32_t>(state.range(0)));
    for (auto _ : state) {
        m->invalider3D();
        benchmark::DoNotOptimize(m->GetNoeuds().GetCount());
    }
    state.counters["stations"] = m->GetNbSecGlob();
}
BENCHMARK(BM_MastBuildMesh)->Arg(500)->Arg(50)->Unit(benchmark::kMillisecond);

void BM_MastSectionRings(benchmark::State& state) {
    auto m = mast(500);
    for (auto _ : state) {
        t_liste_polygone_2d rings;
        m->DiscretiserSections(37, rings);
        benchmark::DoNotOptimize(rings.GetCount());
    }
}
BENCHMARK(BM_MastSectionRings)->Unit(benchmark::kMillisecond);

void BM_MastMass(benchmark::State& state) {
    auto m = mast(static_cast<int32_t>(state.range(0)));
    m->GetpMat().f_StructureDeformationMode = 1;
    for (int32_t i = 0; i < m->GetpMat().f_sectionsProperties.GetCount(); ++i)
        m->GetpMat().f_sectionsProperties.Items(i)->Sec_ML = 2.0f;
    for (auto _ : state) {
        float masse = 0;
        t_vect3 centre{};
        m->CalculeMasseEtBarycentre(mat44_identity(), 0, nullptr, masse, centre);
        benchmark::DoNotOptimize(masse);
    }
}
BENCHMARK(BM_MastMass)->Arg(50)->Unit(benchmark::kMillisecond);

} // namespace
