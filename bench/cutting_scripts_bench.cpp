// Speed of a whole rebuild of a zone's seams from its cutting script on a cambered sail (its
// panels plan's root zone over all of it): a cross-cut block whose every panel is sized by the
// width iteration, a radial block fanning from the head, and the cross-cut block in a fixed-width
// mode, one try per seam, as the yardstick of what the width iteration costs. Each run also gives
// the panels laid, the searches per seam (the placement tries), the panel developments per seam
// and the time per panel.
#include "cambered_sail_zone.h"

#include "curves/triangle_tools.h"
#include "flat_panels/image_base.h"
#include "script_operations/script_rebuild.h"
#include "script_operations/script_seam_searches.h"
#include "script_operations/zone_surface_operations.h"
#include "surface/skeleton.h"
#include "zones/arbre_zones.h"
#include "zones/plan_de_coupe.h"
#include "zones/script_decoupe.h"
#include "zones/zone_operations.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace {

using namespace tv;

// The cambered sail and its corners.
struct CuttingSail : tv::bench::CamberedSailZone {
    const t_triangle& corners() { return sail.Getskeleton()->Gettriangle(); }
};

// The operations registered once for the whole program.
CuttingSail& cutting_sail() {
    static const bool registered = [] {
        register_layout_script_operations();
        return true;
    }();
    (void)registered;
    static CuttingSail s;
    return s;
}

// What one rebuild did: the searches asked (one per placement try) and the panels developed.
struct RebuildCounts {
    int64_t searches = 0;
    int64_t developments = 0;
};

// The searches of the start-up, each counting its calls, and a panel development that counts its
// calls and develops as the zone does without a stand-in; both put back at the end of the scope.
class CountingOperations {
public:
    explicit CountingOperations(RebuildCounts& pv_counts)
        : f_searches(GetScriptSeamSearches()), f_panels(GetZonePanelOperations()) {
        ScriptSeamSearches counted = f_searches;
        const auto wrap = [&pv_counts](ScriptSeamSearches::OneSeamSearch& pv_search) {
            pv_search = [&pv_counts, inner = pv_search](auto&&... p_args) {
                ++pv_counts.searches;
                return inner(std::forward<decltype(p_args)>(p_args)...);
            };
        };
        wrap(counted.Script_RechercherCoutureCrossCut);
        wrap(counted.Script_RechercherCoutureRadiale);
        SetScriptSeamSearches(std::move(counted));
        ZonePanelOperations panels = f_panels;
        panels.PanneauDeveloppe = [&pv_counts](t_arbre_zones& p_zone,
                                               const t_demandePanneauDeveloppe& p_request) {
            ++pv_counts.developments;
            // The zone's own development: the slot stands empty while it runs.
            ZonePanelOperations own = GetZonePanelOperations();
            ZonePanelOperations without = own;
            without.PanneauDeveloppe = nullptr;
            SetZonePanelOperations(std::move(without));
            std::unique_ptr<t_ImageBase> panel = p_zone.DevelopperPanneau(p_request);
            SetZonePanelOperations(std::move(own));
            return panel;
        };
        SetZonePanelOperations(std::move(panels));
    }
    ~CountingOperations() {
        SetScriptSeamSearches(std::move(f_searches));
        SetZonePanelOperations(std::move(f_panels));
    }
    CountingOperations(const CountingOperations&) = delete;
    CountingOperations& operator=(const CountingOperations&) = delete;

private:
    ScriptSeamSearches f_searches;
    ZonePanelOperations f_panels;
};

// Rebuilds the zone from the one block p_bloc again and again.
void run_rebuilds(benchmark::State& state, std::unique_ptr<T_BlocScriptDecoupe> p_bloc) {
    t_arbre_zones& zone = cutting_sail().zone();
    zone.GetscriptDecoupe().Vider();
    zone.GetscriptDecoupe().Ajouter(std::move(p_bloc));
    RebuildCounts counts;
    int64_t seams = 0;
    {
        const CountingOperations counting(counts);
        for (auto _ : state) {
            Script_reconstruire_selon_script(zone, false, nullptr);
            seams += zone.NbCoutures();
        }
    }
    zone.GetscriptDecoupe().Vider();
    const double runs = static_cast<double>(state.iterations());
    const double perRun = static_cast<double>(seams) / runs;
    state.counters["panels"] = perRun + 1.0;
    if (seams > 0) {
        state.counters["tries_per_seam"] = static_cast<double>(counts.searches) / static_cast<double>(seams);
        state.counters["developments_per_seam"] =
            static_cast<double>(counts.developments) / static_cast<double>(seams);
    }
    state.counters["per_panel"] = benchmark::Counter(
        perRun + 1.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

std::unique_ptr<T_BlocScriptDecoupe> cutting_block(T_TypeDecoupe p_kind, int32_t p_mode, float p_width) {
    auto bloc = std::make_unique<T_BlocScriptDecoupe>();
    bloc->f_typeDecoupe = p_kind;
    bloc->f_typeSeparationZone = p_mode;
    bloc->f_largeurPanneau = p_width;
    bloc->f_panelWidthEvolution = 1.0f;
    bloc->f_indiceDirectionCrossCut = 0;
    return bloc;
}

float luff_twentieth() {
    const t_triangle& t = cutting_sail().corners();
    return vect3_distance(t.amure, t.drisse) / 20.0f;
}

void BM_RebuildCrossCut(benchmark::State& state) {
    run_rebuilds(state, cutting_block(T_TypeDecoupe::TD_CrossCut, 1, luff_twentieth()));
}
BENCHMARK(BM_RebuildCrossCut)->Unit(benchmark::kMillisecond);

void BM_RebuildRadial(benchmark::State& state) {
    const t_triangle& t = cutting_sail().corners();
    run_rebuilds(state,
                 cutting_block(T_TypeDecoupe::TD_RadialHG, 1, vect3_distance(t.ecoute, t.drisse) / 12.0f));
}
BENCHMARK(BM_RebuildRadial)->Unit(benchmark::kMillisecond);

void BM_RebuildCrossCutOneTry(benchmark::State& state) {
    run_rebuilds(state, cutting_block(T_TypeDecoupe::TD_CrossCut, 0, luff_twentieth()));
}
BENCHMARK(BM_RebuildCrossCutOneTry)->Unit(benchmark::kMillisecond);

} // namespace
