// Speed of the measurement rules on a cambered sail: binding a rule set that uses every geometric
// action (the maximum width and the longest geodesic included), against one bare geodesic solve
// on the same mould, the unit the actions are made of.
#include "support/test_sails.h"
#include "surface/skeleton_fixtures.h"

#include "boat/sail/voile_sk.h"
#include "measurement/gauge_parameters.h"
#include "surface/contour.h"
#include "surface/skeleton.h"
#include "surface/surface_coons.h"
#include "zones/arbre_zones.h"
#include "zones/plan_de_coupe.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace tv;

// The default corners with three sections of depth 0.1.
std::unique_ptr<t_VoileSk> bench_cambered_sail() {
    auto sail = std::make_unique<t_VoileSk>();
    auto sections = std::make_unique<t_Sections>();
    const float heights[] = {0.25f, 0.5f, 0.75f};
    // The slot index follows the height upwards: slot 0 takes 0.25, slot 1 takes 0.5 and slot 2
    // takes 0.75. A further height needs the bound of 3 raised with it.
    for (int32_t i = 0; i < 3; ++i) {
        auto profile = test::profile_at(heights[i], heights[i]);
        profile->SetVa(0.1f);
        sections->InsererProfil(i, std::move(profile));
    }
    sail->Setskeleton(test::assemble(test::default_corners(), {}, std::move(sections), sail.get()));
    sail->invaliderVSk(false, false);
    sail->InitPlans();
    return sail;
}

TStringList bench_rules() {
    // The leading number matches the position in the array, 0 to 11. A label in the last braces
    // can be used further down: G, set by action 0, is an operand of actions 5, 9 and 11, so
    // renaming it means changing those too.
    const char* actions[] = {
        "0{Tack<HeadAft}{G}",
        "1{[Luff]<50<1<TU_M<TU_M}{M<[M1]<[M2]}",
        "2{[Leech]<M<0}{S<SA<[S1]<[S2]}",
        "3{[Leech]<M<[Luff]}{P<PL<[P1]<[P2]}",
        "4{}{}",
        "5{[G]*2}{Twice}",
        "6{[Leech]<6<Tack<TU_M<TU_M}{D}",
        "7{[Luff]<[Leech]}{LG<LF<LT}",
        "8{Tack<Clew<Tack<HeadFwd<1}{Ang}",
        "9{[G]<[SMW]}{X}",
        "10{Tack<HeadAft}{Str}",
        "11{[G]<10<0<1<TU_M<TU_M}{E<EP}",
    };
    TStringList lines;
    lines.Add("Measurement rules");
    lines.Add("v1");
    // Taken from the array, here 12, so the count stays in step with the two lines written below
    // for each action.
    lines.Add(std::to_string(std::size(actions)));
    for (const char* action : actions) {
        lines.Add("#Action");
        lines.Add(action);
    }
    for (const char* line : {"#Rules", "", "#Points", "", "#ConfigName", "C", "#NbLoops", "1",
                             "#AdjustementsCount", "0", "#Adjustements", "#Alerts", "0"})
        lines.Add(line);
    return lines;
}

void BM_BindEveryAction(benchmark::State& state) {
    auto sail = bench_cambered_sail();
    t_gaugeParameters gauge(nullptr);
    // The text is parsed once, before the loop, so the timing covers the binding to the sail and
    // not the loading.
    gauge.LoadGaugeFromStringList(bench_rules());
    for (auto _ : state) {
        gauge.updateWithVoileSk(sail.get());
        benchmark::DoNotOptimize(gauge.MarkageCourbes().GetCount());
    }
}
BENCHMARK(BM_BindEveryAction)->Unit(benchmark::kMillisecond);

void BM_BareGeodesicTackToHeadAft(benchmark::State& state) {
    auto sail = bench_cambered_sail();
    // Built once outside the timing. It holds to the same sail and, declared after it, is
    // destroyed before it.
    t_plan_de_coupe plan(sail.get(), kPlanKindPanels);
    const t_Contour& contour = sail->Getskeleton()->Getcontour();
    const t_vect3 tack = contour.Pt_Guindant_a(0.0f);
    const t_vect3 headAft = contour.Pt_Chute_a(1.0f);
    for (auto _ : state) {
        // The outputs start fresh in each pass, so no triangles pile up from one solve to the
        // next; their allocation and the release of the geodesic are part of the measured time.
        std::vector<ptr_triangleSurface> triangles;
        int32_t methode = 0;
        std::string informations;
        auto geodesic =
            sail->GetsurfaceMoule()->geodesic_M1(tack, headAft, plan.Getarbre_zones(), triangles, 0.001f, 30,
                                                 methode, informations, true, 0, false, false, false);
        benchmark::DoNotOptimize(geodesic.get());
    }
}
BENCHMARK(BM_BareGeodesicTackToHeadAft)->Unit(benchmark::kMillisecond);

} // namespace
