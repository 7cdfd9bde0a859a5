// Speed of the automatic edge adjustment: a simple sail given four new edge lengths (luff, leech,
// foot and head along the edges) from its default corners, against one binding of the reduced
// engine that every evaluation of the run rebuilds after the sail changed. The run reports the
// evaluations it made.
#include "measurement/adjust_sails.h"

#include "boat/positioning/tri_cordes.h"
#include "measurement/gauge_parameters.h"
#include "measurement/sail_geometry_adjuster.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace tv;

void BM_SimpleGeometryAdjustementFourEdges(benchmark::State& state) {
    int64_t evaluations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<t_VoileSk> sail = test::adjust_sail({test::adjust_head_board_corners()});
        t_gaugeParameters gauge(nullptr);
        SailGeometryAdjuster adjuster;
        adjuster.SetGaugeParameters(&gauge);
        adjuster.SetBoatAndSail(nullptr, sail.get());
        // Every search step shows the value it reached: one status line per evaluation.
        adjuster.SetOnStatus([&](const std::string& p_text) {
            if (p_text.find(" = ") != std::string::npos && p_text.find("(i:") == std::string::npos)
                ++evaluations;
        });
        t_tri_Cordes chords(std::make_unique<t_ptri_cordes>());
        chords.Adapte(sail->Getskeleton()->Gettriangle());
        const float angle = chords.GetByIndex(t_tri_Cordes::Angle_corne);
        state.ResumeTiming();
        const int32_t result =
            adjuster.SimpleGeometryAdjustement(sail.get(), &gauge, false, false, 0, 0, 13.0f, 12.5f, 5.5f,
                                               0.6f, angle, 0.0f, 0, 0.0f, false, false);
        benchmark::DoNotOptimize(result);
        state.PauseTiming();
        sail.reset();
        state.ResumeTiming();
    }
    state.counters["evaluations"] =
        benchmark::Counter(static_cast<double>(evaluations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SimpleGeometryAdjustementFourEdges)->Unit(benchmark::kMillisecond);

// What one evaluation costs: the sail invalidated after a change and a reduced engine for one edge
// rule bound to it.
void BM_ReducedEngineBinding(benchmark::State& state) {
    std::unique_ptr<t_VoileSk> sail = test::adjust_sail({test::adjust_head_board_corners()});
    t_gaugeParameters gauge(nullptr);
    gauge.AddRuleName("[Luff]");
    gauge.updateWithVoileSk(sail.get());
    for (auto _ : state) {
        sail->invaliderVSk(false, false);
        t_gaugeParameters reduced(nullptr, gauge.GetActionsListeCopyForAMRU("[Luff]"));
        reduced.updateWithVoileSk(sail.get());
        float value = 0.0f;
        std::string unit;
        t_TypeMesure type = TM_SANSUNITE;
        reduced.RetourneValeurGauge("[Luff]", value, unit, type);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_ReducedEngineBinding)->Unit(benchmark::kMillisecond);

} // namespace
