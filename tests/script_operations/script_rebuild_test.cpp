/*
 * Tests that drive the script rebuild of a zone on a small flat rectangle, with the seam searches
 * replaced by lambdas so that the height of a laid seam is known beforehand. They work at three
 * levels: one placement step through rebuild_step, the stop, need and panel record functions
 * called directly, and whole rebuilds through Script_reconstruire_selon_script. Fakes are
 * installed by scoped objects and several hold references to local logs or counters, so those
 * locals are declared first and outlive them. The results are read back from the zone's seams and
 * panel records, the number of tries, and the messages a RecordingNotifier caught.
 */
#include "script_operations/script_rebuild.h"

#include "surface_zone_fixtures.h"

#include "support/recording_notifier.h"
#include "zones/zone_fixtures.h"

#include "curves/polygone_2d.h"
#include "flat_panels/image_base.h"
#include "platform/stream.h"
#include "platform/string_list.h"
#include "script_operations/script_messages.h"
#include "script_operations/script_seam_searches.h"
#include "seams/couture.h"
#include "seams/seam_dispositions.h"
#include "support/stamps.h"
#include "surface/contour_zone.h"
#include "zones/arbre_zones.h"
#include "zones/info_panneau.h"
#include "zones/script_decoupe.h"
#include "zones/zone_operations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tv {
namespace {

// The 4 x 2 rectangle x in [-4, 0], y in [1, 3] of the flat sail: a strip between two seams
// across it develops to its height.
test::FlatSailZone rebuild_rectangle() {
    return test::FlatSailZone({{-4, 1, 0}, {0, 1, 0}, {0, 3, 0}, {-4, 3, 0}});
}

// These repeat the y values of the corners in rebuild_rectangle and must change with them: widths
// are counted from the bottom, and the parallel fake stops below the top.
constexpr float kRebuildBottom = 1.0f;
constexpr float kRebuildTop = 3.0f;

// A straight seam across the rectangle at the height y of the sail.
std::unique_ptr<t_couture> rebuild_seam_at(t_arbre_zones& p_zone, float p_y) {
    // Drawn from right to left, panel 0 lies below the first seam.
    return test::seam_between(p_zone, {-1, p_y, 0}, {-3, p_y, 0});
}

// The height of the zone's last seam, the rectangle's bottom without one.
float rebuild_last_height(t_arbre_zones& p_zone) {
    // Must come before the lookup below, which would ask for seam -1 in a zone without seams.
    if (p_zone.NbCoutures() == 0)
        return kRebuildBottom;
    // The start point is enough because rebuild_seam_at gives both ends the same height. The last
    // seam stands for the highest one, so tests add their seams from the bottom up.
    return p_zone.get_couture(p_zone.NbCoutures() - 1)->GetPDebut()[1];
}

// The grain along the rectangle's bottom: panels are measured across it, up the sail.
void rebuild_grain_reference(t_arbre_zones& p_zone, t_reference_decoupe& p_reference) {
    t_contour_zone& contour = *p_zone.Getcontour_zone();
    // Emptied first so that the grain line is made of exactly the two points added here, whatever
    // the caller's reference held.
    p_reference.GetPolygone().vider();
    p_reference.GetPolygone().Ajouter(contour.Projeter_Point3d_Sur_PlanRef({-4, 1, 0}));
    p_reference.GetPolygone().Ajouter(contour.Projeter_Point3d_Sur_PlanRef({0, 1, 0}));
    // At right angles to the line from (-4, 1) to (0, 1), so a width measured along it is a
    // difference of heights.
    p_reference.SetDirection({0, 1});
}

// A parallel block from the bottom up, each panel aiming at p_width.
std::unique_ptr<T_BlocScriptDecoupe> rebuild_block(int32_t p_mode, float p_width,
                                                   T_TypeDecoupe p_kind = T_TypeDecoupe::TD_HorizontalBH) {
    auto bloc = std::make_unique<T_BlocScriptDecoupe>();
    bloc->f_typeDecoupe = p_kind;
    // In these tests mode 1 iterates towards the width, 0 takes the seam the search gives, 2 aims
    // at a number of panels and 3 divides edges.
    bloc->f_typeSeparationZone = p_mode;
    bloc->f_largeurPanneau = p_width;
    bloc->f_panelWidthEvolution = 1.0f;
    // The group name the tests look for to tell that a panel took the block's own group rather
    // than a hand-set, secondary or former one.
    bloc->f_groupeTissuScript = "Script";
    return bloc;
}

// What a fake search saw: the correction of every call.
struct RebuildSearchLog {
    // In call order, one entry a call, so the size is also the number of searches made and can be
    // compared with the tries the step reports.
    std::vector<float> corrections;
};

// A parallel search that lays a seam across at p_height(call, target + correction) above the
// zone's last seam; none past the top.
ScriptSeamSearches rebuild_parallel_fake(RebuildSearchLog& p_log,
                                         std::function<float(int32_t, float)> p_height) {
    ScriptSeamSearches searches;
    // The log is held by reference and must outlive the installed searches; the height function is
    // copied, so a temporary lambda can be passed.
    searches.Script_RechercherCoutureParallele =
        [&p_log, p_height](t_arbre_zones& p_zone, t_reference_decoupe&, t_correction_decoupe& p_correction,
                           T_BlocScriptDecoupe& p_bloc, int32_t p_count, const t_polygone_2d&,
                           const t_polygone_2d&, bool&) -> std::unique_ptr<t_couture> {
        // Recorded before the height is asked, so the size passed on below is the number of the
        // current call counted from 1. Cases that test for call 31 or 32 depend on this.
        p_log.corrections.push_back(p_correction.GetDecallageCorrection());
        // The width asked for at this try: a target of 0.5 with a correction of -0.1667 asks for
        // 0.3333.
        const float wanted =
            p_bloc.GetLargeurEvolutivePanneau(p_count) + p_correction.GetDecallageCorrection();
        const float y =
            rebuild_last_height(p_zone) + p_height(static_cast<int32_t>(p_log.corrections.size()), wanted);
        // Heights from about 2.99 up give no seam, which keeps a seam from lying on the top edge.
        // Written as a negation, the test also turns away a height that is not a number.
        if (!(y < kRebuildTop - 0.01f))
            return nullptr;
        return rebuild_seam_at(p_zone, y);
    };
    return searches;
}

// What one step reports back, gathered so that a test can check the outcome, the tries and the
// flag after the call.
struct RebuildStep {
    int32_t out = -1;
    int32_t tries = 0;
    // Starts false, so the width test's expectation of true shows that the step really set it.
    bool straightOk = false;
};

// Runs a single placement with a new grain reference and a new correction, so no correction
// carries over between steps. The count belongs to the caller and goes in and out: pass the same
// variable again to continue a block.
RebuildStep rebuild_step(t_arbre_zones& p_zone, T_BlocScriptDecoupe& p_bloc, int32_t& pv_count) {
    t_reference_decoupe reference;
    rebuild_grain_reference(p_zone, reference);
    t_correction_decoupe correction;
    RebuildStep step;
    // EXPECT and not ASSERT, because the ASSERT macros return without a value and do not compile
    // in a function that returns one.
    EXPECT_TRUE(Script_PoserCoutureSuivantReferenceEtScript(p_zone, reference, p_bloc, pv_count, step.out,
                                                            step.tries, step.straightOk, correction));
    return step;
}

// The ground the other tests stand on: they read a panel's width as a difference of seam heights,
// which holds only if the zone's own measure agrees.
TEST(ScriptRebuild, TheStripOfTheFixtureDevelopsToItsHeight) {
    test::FlatSailZone z = rebuild_rectangle();
    z.zone().ajouter_couture(rebuild_seam_at(z.zone(), 1.7f));
    t_reference_decoupe reference;
    rebuild_grain_reference(z.zone(), reference);
    // The seam at 1.7 splits the height of 2 into 1.7 - 1 = 0.7 below and 3 - 1.7 = 1.3 above.
    EXPECT_NEAR(z.zone().LargeurPanneau(0, &reference, 0), 0.7f, 1e-3f);
    EXPECT_NEAR(z.zone().LargeurPanneau(1, &reference, 0), 1.3f, 1e-3f);
}

// Each case gives the iteration another relation between the width asked for and the width
// obtained, then checks how it ends: close under the target, at a fixed fallback height, or
// without a seam.
TEST(ScriptRebuild, TheWidthIterationBracketsTheTarget) {
    struct RebuildWidthCase {
        const char* name;
        std::function<float(int32_t, float)> height;
        int32_t out;
        // Negative values have two meanings, told apart at -1.5 below: -2 expects no seam, while
        // -1 expects a seam whose panel is just under the target. From 0 up it is the exact
        // height.
        float seamHeight; // above the bottom; negative: no seam
        int32_t maxTries; // at most; exactly when negative
        std::function<void(const RebuildSearchLog&)> check;
    };
    const float target = 0.5f;
    // With a target of 0.5, the first curve gives 0.8 * 0.5 + 0.2 * 0.25 = 0.45 at the first try,
    // too narrow, and the second gives 0.75 - 0.025 = 0.725, too wide. The last three cases ignore
    // the width asked for and answer by call number, so no correction can help and the limit of
    // tries decides.
    const std::vector<RebuildWidthCase> cases = {
        {"a smooth curve converges from below", [](int32_t, float x) { return 0.8f * x + 0.2f * x * x; },
         kScriptSeamPlaced, -1.0f, 8, nullptr},
        {"a first seam too wide brackets from above",
         [](int32_t, float x) { return 1.5f * x - 0.1f * x * x; }, kScriptSeamPlaced, -1.0f, 10,
         [target](const RebuildSearchLog& p_log) {
             // Stops this check before index 1 is read from a log that is too short.
             ASSERT_GE(p_log.corrections.size(), 2u);
             // A first try that is too wide makes the next one ask for a third less: 0.5 - 0.1667
             // = 0.3333, for which this curve gives 0.5 - 0.0111 = 0.4889, now under the target.
             EXPECT_NEAR(p_log.corrections[1], -target / 3.0f, 1e-6f);
         }},
        {"too wide thirty times, the 31st try is kept when narrow enough",
         [](int32_t p_call, float) { return p_call == 31 ? 0.3f : 0.7f; }, kScriptSeamPlaced, 0.3f, -31,
         nullptr},
        {"else one more try with the best correction from below",
         [](int32_t p_call, float) { return p_call == 1 || p_call == 32 ? 0.3f : 0.7f; }, kScriptSeamPlaced,
         0.3f, -32,
         [](const RebuildSearchLog& p_log) {
             // Call 1 gives 0.3, calls 2 to 31 give 0.7, so the first correction is the one that
             // stayed under the target, and call 32 has to go back to it.
             ASSERT_EQ(p_log.corrections.size(), 32u);
             // Index 31 is call 32. The comparison is exact because the correction is to be used
             // again as it was, not worked out anew.
             EXPECT_EQ(p_log.corrections[31], p_log.corrections[0]);
         }},
        {"never narrow enough: no seam", [](int32_t, float) { return 0.7f; }, kScriptNoSeam, -2.0f, -31,
         nullptr},
    };
    for (const RebuildWidthCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::FlatSailZone z = rebuild_rectangle();
        // Declared before the searches so that it is destroyed after them: the fake writes into it
        // by reference.
        RebuildSearchLog log;
        const ScopedScriptSeamSearches searches(rebuild_parallel_fake(log, c.height));
        auto bloc = rebuild_block(1, target);
        int32_t count = 0;
        const RebuildStep step = rebuild_step(z.zone(), *bloc, count);
        EXPECT_EQ(step.out, c.out);
        EXPECT_TRUE(step.straightOk);
        // The sign carries the kind of check: -31 demands exactly 31 tries, 8 allows up to 8.
        if (c.maxTries < 0)
            EXPECT_EQ(step.tries, -c.maxTries);
        else
            EXPECT_LE(step.tries, c.maxTries);
        // One try is one search. A search made without being counted, or a try counted without a
        // search, fails here.
        EXPECT_EQ(static_cast<int32_t>(log.corrections.size()), step.tries);
        // Separates -2 from -1. The checks after this block need a seam to measure, so the case
        // ends here.
        if (c.seamHeight < -1.5f) {
            EXPECT_EQ(z.zone().NbCoutures(), 0);
            EXPECT_EQ(count, 0);
            continue;
        }
        ASSERT_EQ(z.zone().NbCoutures(), 1);
        EXPECT_EQ(count, 1);
        // Height above the bottom, which is the width of the first panel because the zone held no
        // seam before the step.
        const float w = rebuild_last_height(z.zone()) - kRebuildBottom;
        if (c.seamHeight < 0.0f) {
            // The two checks together ask for a panel under the target by less than the tolerance.
            // A panel slightly too wide would pass this one but fail the next, where 1e-5 leaves
            // room for rounding alone.
            EXPECT_LT(std::fabs(w - target), kScriptWidthTolerance);
            EXPECT_LE(w, target + 1e-5f);
        } else {
            EXPECT_NEAR(w, c.seamHeight, 1e-4f);
        }
        // Calling an empty std::function throws, and most cases have nothing more to check.
        if (c.check)
            c.check(log);
    }
}

// The search hands back a real seam object, so the step has to look at the ends and not just at
// whether it received one.
TEST(ScriptRebuild, ASeamWithCoincidentEndsCountsAsNone) {
    test::FlatSailZone z = rebuild_rectangle();
    int32_t calls = 0;
    ScriptSeamSearches fake;
    fake.Script_RechercherCoutureRadiale = [&calls](t_arbre_zones& p_zone, t_reference_decoupe&,
                                                    t_correction_decoupe&, T_BlocScriptDecoupe&, int32_t,
                                                    const t_polygone_2d&, const t_polygone_2d&) {
        ++calls;
        t_res_idpoly ends;
        // Both ends lie at height 2 and are 0.0005 apart in x, too close to count as a seam across
        // the sail.
        ends.point = {p_zone.Getcontour_zone()->Projeter_Point3d_Sur_PlanRef({-2, 2, 0}),
                      p_zone.Getcontour_zone()->Projeter_Point3d_Sur_PlanRef({-2.0005f, 2, 0})};
        ends.nombre = 2;
        ends.inter_Ok = true;
        auto seam = std::make_unique<t_couture>(&p_zone, ends, 0.0f, t_type_courbe::parabolik,
                                                kDispoContraintesDefaut, false, true, false, 0);
        return seam;
    };
    const ScopedScriptSeamSearches searches(std::move(fake));
    // A fixed-width block places in one try whatever it is given.
    auto bloc = rebuild_block(0, 0.5f, T_TypeDecoupe::TD_RadialBG);
    int32_t count = 0;
    const RebuildStep step = rebuild_step(z.zone(), *bloc, count);
    // Shows that the fake was asked at all; otherwise the missing seam could come from a search
    // that never ran.
    EXPECT_GE(calls, 1);
    EXPECT_EQ(step.out, kScriptNoSeam);
    EXPECT_EQ(z.zone().NbCoutures(), 0);
}

// A seam a search lays whose first end lies on no outline segment: the zone refuses it. Every way
// the driver adds a seam counts the refused seam as none, and the panel before the place it would
// have taken, which the seams already laid bound, keeps its records.
TEST(ScriptRebuild, ASeamTheZoneRefusesCountsAsNoneAndLeavesThePanelsBeforeIt) {
    // At 2.2 the seam lies above the one laid at 1.5 and inside the rectangle, so its place gives
    // no reason to refuse it; the segment index of its first end does.
    const auto refused = [](t_arbre_zones& p_zone) {
        std::unique_ptr<t_couture> seam = rebuild_seam_at(p_zone, 2.2f);
        seam->Setip1(-1);
        return seam;
    };
    // Each kind reaches the zone through a different search, one returning a seam and others
    // filling a pair, so the refusal is checked on each of these paths. The lambdas refer to the
    // helper above, which lives until the test ends.
    const struct {
        const char* name;
        T_TypeDecoupe kind;
        std::function<void(ScriptSeamSearches&)> fake;
    } cases[] = {
        {"one seam, iterated", T_TypeDecoupe::TD_RadialBG,
         [&](ScriptSeamSearches& p_s) {
             p_s.Script_RechercherCoutureRadiale =
                 [&](t_arbre_zones& p_zone, t_reference_decoupe&, t_correction_decoupe&, T_BlocScriptDecoupe&,
                     int32_t, const t_polygone_2d&, const t_polygone_2d&) { return refused(p_zone); };
         }},
        {"block patch", T_TypeDecoupe::TD_PatchBlocBG,
         [&](ScriptSeamSearches& p_s) {
             p_s.Script_RechercherCouturePatchBloc = [&](t_arbre_zones& p_zone, t_reference_decoupe&,
                                                         t_correction_decoupe&, T_BlocScriptDecoupe&,
                                                         int32_t) { return refused(p_zone); };
         }},
        {"finger pair", T_TypeDecoupe::TD_PatchDoigtsBG,
         [&](ScriptSeamSearches& p_s) {
             p_s.Script_RechercherCouturesDoigts =
                 [&](t_arbre_zones& p_zone, t_reference_decoupe&, t_correction_decoupe&, T_BlocScriptDecoupe&,
                     int32_t, std::unique_ptr<t_couture>& pv_cout1, std::unique_ptr<t_couture>& pv_cout2,
                     float& pv_target) {
                     // The pair search also hands back the width its finger should have; here it
                     // equals the block's own 0.5.
                     pv_target = 0.5f;
                     // Both seams of the pair are refused, so neither can be kept alone and the
                     // expected result is the same as for a single seam.
                     pv_cout1 = refused(p_zone);
                     pv_cout2 = refused(p_zone);
                 };
         }},
        {"advanced cross-cut's first pair", T_TypeDecoupe::TD_AdvancedCrossCut,
         [&](ScriptSeamSearches& p_s) {
             p_s.Script_RechercherPremieresCouturesAdvancedCrossCut =
                 [&](t_arbre_zones& p_zone, t_reference_decoupe&, t_correction_decoupe&, T_BlocScriptDecoupe&,
                     int32_t, std::unique_ptr<t_couture>& pv_cout1, std::unique_ptr<t_couture>& pv_cout2,
                     bool&) {
                     pv_cout1 = refused(p_zone);
                     pv_cout2 = refused(p_zone);
                 };
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::FlatSailZone z = rebuild_rectangle();
        z.zone().ajouter_couture(rebuild_seam_at(z.zone(), 1.5f));
        // Panel 0 lies between the bottom and the seam at 1.5. Its group and quantity are set to
        // values that differ from the block's \"Script\" and 5, so any overwriting by the step
        // shows.
        t_infoPanneau& below = *z.zone().Getliste_infosPanneaux().get_InfoPanneau(0);
        below.f_GroupeTissu = "Below";
        below.f_QtyPanel = 2;
        ScriptSeamSearches fake;
        c.fake(fake);
        const ScopedScriptSeamSearches searches(std::move(fake));
        auto bloc = rebuild_block(0, 0.5f, c.kind);
        bloc->f_QtyDecoupe = 5;
        int32_t count = 0;
        const RebuildStep step = rebuild_step(z.zone(), *bloc, count);
        EXPECT_EQ(step.out, kScriptNoSeam);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(z.zone().NbCoutures(), 1);
        // One seam makes two panels. A record left over from the refused seam would make three.
        ASSERT_EQ(z.zone().Getliste_infosPanneaux().GetCount(), 2);
        // Looked up again after the step, so the checks read what the zone's list holds now.
        const t_infoPanneau& info = *z.zone().Getliste_infosPanneaux().get_InfoPanneau(0);
        EXPECT_EQ(info.f_GroupeTissu, "Below");
        EXPECT_EQ(info.f_QtyPanel, 2);
        // Still null: the panel has not been handed to the block, which a check of group and
        // quantity alone would not show.
        EXPECT_EQ(info.f_scriptSource, nullptr);
    }
}

// A panel development that always fails: every width measure raises.
ZonePanelOperations rebuild_failing_development() {
    ZonePanelOperations panels;
    // The failure is signalled by a null image and not by an exception from here. The tests below
    // see its effect as an error message and a substitute width.
    panels.PanneauDeveloppe = [](t_arbre_zones&, const t_demandePanneauDeveloppe&) {
        return std::unique_ptr<t_ImageBase>();
    };
    return panels;
}

// Calls the stop condition directly with a chosen count and last outcome; no search takes part.
// Cases come mostly in pairs on either side of a limit, so a limit moved by one fails one of the
// two.
TEST(ScriptRebuild, StopConditions) {
    struct RebuildStopCase {
        const char* name;
        // Changes the block built with mode 1 and width 0.5; null leaves it as built, without any
        // criterion switched on.
        std::function<void(T_BlocScriptDecoupe&)> setup;
        float seamHeight; // a seam across the zone at this height; none when 0
        // Passed straight to the function and need not match the seams in the zone: the case of a
        // hundred seams runs on a zone that has none.
        int32_t count;
        int32_t out;
        bool failingMeasure;
        bool expected;
    };
    // One division still in the list keeps an edge-dividing block going. The cases that test
    // another criterion in mode 3 need it, because an empty list would stop the block by itself
    // and hide the result.
    const auto divisions = [](T_BlocScriptDecoupe& b) {
        b.f_liste_Ext_Cout_radiales_div_edge1.Ajouter({0, 0});
    };
    // Apart from the criteria, a block ends at 100 seams and goes on at 99, and it ends when the
    // last outcome was no seam or a custom block's last seam.
    const std::vector<RebuildStopCase> cases = {
        {"shape curve: the last curve used is -1",
         [](T_BlocScriptDecoupe& b) {
             b.f_typeDecoupe = T_TypeDecoupe::TD_ShapeCurveScript;
             b.f_idLastShapeCurve = -1;
         },
         0, 0, kScriptSeamPlaced, false, true},
        {"shape curve: nothing else counts, not even no seam",
         [](T_BlocScriptDecoupe& b) {
             // The last outcome here is no seam, which stops the plain block further down. A shape
             // curve block goes on all the same, because its last curve is not -1.
             b.f_typeDecoupe = T_TypeDecoupe::TD_ShapeCurveScript;
             b.f_idLastShapeCurve = 0;
         },
         0, 0, kScriptNoSeam, false, false},
        {"ratio reached",
         [](T_BlocScriptDecoupe& b) {
             // The seam at 2.0 has cut (2 - 1) / 2 = 0.5 of the rectangle, so reaching the ratio
             // exactly is enough to stop.
             b.f_criterePanelsNumberRatioUtilise = true;
             b.f_criterePanelsNumberRatio = 0.5f;
         },
         2.0f, 1, kScriptSeamPlaced, false, true},
        {"ratio not reached",
         [](T_BlocScriptDecoupe& b) {
             // The seam at 1.5 has cut 0.5 / 2 = 0.25 of the rectangle, under the 0.5 asked for.
             b.f_criterePanelsNumberRatioUtilise = true;
             b.f_criterePanelsNumberRatio = 0.5f;
         },
         1.5f, 1, kScriptSeamPlaced, false, false},
        {"ratio ignored when dividing edges",
         [divisions](T_BlocScriptDecoupe& b) {
             // Same seam and ratio as the case that stops, so the mode alone makes the difference.
             b.f_typeSeparationZone = 3;
             b.f_criterePanelsNumberRatioUtilise = true;
             b.f_criterePanelsNumberRatio = 0.5f;
             divisions(b);
         },
         2.0f, 1, kScriptSeamPlaced, false, false},
        {"no seam", nullptr, 0, 0, kScriptNoSeam, false, true},
        {"a custom block's last seam", nullptr, 1.5f, 1, kScriptLastSeamPlaced, false, true},
        {"most panels reached",
         [](T_BlocScriptDecoupe& b) {
             // The limit counts panels while the argument counts seams: 2 seams make 3 panels and
             // reach it, 1 seam makes 2 and does not.
             b.f_critereMaxNombrePanneauDansBlocUtilise = true;
             b.f_critereMaxNombrePanneauDansBloc = 3;
         },
         0, 2, kScriptSeamPlaced, false, true},
        {"most panels not reached",
         [](T_BlocScriptDecoupe& b) {
             b.f_critereMaxNombrePanneauDansBlocUtilise = true;
             b.f_critereMaxNombrePanneauDansBloc = 3;
         },
         0, 1, kScriptSeamPlaced, false, false},
        {"fingers count their panels in pairs: reached",
         [](T_BlocScriptDecoupe& b) {
             // Two seams count as one step here: 4 seams give 4 / 2 + 1 = 3 and reach the limit, 3
             // seams give 1 + 1 = 2 in whole numbers and do not.
             b.f_typeDecoupe = T_TypeDecoupe::TD_PatchDoigtsBG;
             b.f_critereMaxNombrePanneauDansBlocUtilise = true;
             b.f_critereMaxNombrePanneauDansBloc = 3;
         },
         0, 4, kScriptSeamPlaced, false, true},
        {"fingers count their panels in pairs: not reached",
         [](T_BlocScriptDecoupe& b) {
             b.f_typeDecoupe = T_TypeDecoupe::TD_PatchDoigtsBG;
             b.f_critereMaxNombrePanneauDansBlocUtilise = true;
             b.f_critereMaxNombrePanneauDansBloc = 3;
         },
         0, 3, kScriptSeamPlaced, false, false},
        {"next panel narrower than the criterion",
         [](T_BlocScriptDecoupe& b) {
             // The seam at 2.0 leaves a strip of 3 - 2 = 1.0, narrower than 1.5, so the block
             // stops.
             b.f_critereArretLargeurPanneauSuivantUtilise = true;
             b.f_critereArretLargeurPanneauSuivant = 1.5f;
         },
         2.0f, 1, kScriptSeamPlaced, false, true},
        {"next panel not measured: ten times the criterion",
         [](T_BlocScriptDecoupe& b) {
             // Same block and seam, but the development fails: the width is taken as 10 * 1.5 =
             // 15, far above the criterion, and the block goes on after reporting the error.
             b.f_critereArretLargeurPanneauSuivantUtilise = true;
             b.f_critereArretLargeurPanneauSuivant = 1.5f;
         },
         2.0f, 1, kScriptSeamPlaced, true, false},
        {"next panel width is not a finger criterion",
         [](T_BlocScriptDecoupe& b) {
             // The strip left is 1.0 as above and would stop a parallel block; for fingers the
             // criterion is passed over.
             b.f_typeDecoupe = T_TypeDecoupe::TD_PatchDoigtsBG;
             b.f_critereArretLargeurPanneauSuivantUtilise = true;
             b.f_critereArretLargeurPanneauSuivant = 1.5f;
         },
         2.0f, 1, kScriptSeamPlaced, false, false},
        {"panel count reached",
         [](T_BlocScriptDecoupe& b) {
             // Mode 2 counts panels as the limit above does: 2 seams make the 3 panels asked for.
             b.f_typeSeparationZone = 2;
             b.f_nombrePanneauDansZone = 3;
         },
         0, 2, kScriptSeamPlaced, false, true},
        {"panel count not reached",
         [](T_BlocScriptDecoupe& b) {
             b.f_typeSeparationZone = 2;
             b.f_nombrePanneauDansZone = 3;
         },
         0, 1, kScriptSeamPlaced, false, false},
        {"finger panel count in pairs",
         [](T_BlocScriptDecoupe& b) {
             // With 3 seams a parallel block would have its 3 panels; counted in pairs there are
             // 2, so the block goes on.
             b.f_typeDecoupe = T_TypeDecoupe::TD_PatchDoigtsBG;
             b.f_typeSeparationZone = 2;
             b.f_nombrePanneauDansZone = 3;
         },
         0, 3, kScriptSeamPlaced, false, false},
        {"edges divided to the end", [](T_BlocScriptDecoupe& b) { b.f_typeSeparationZone = 3; }, 0, 5,
         kScriptSeamPlaced, false, true},
        {"edge divisions left",
         [divisions](T_BlocScriptDecoupe& b) {
             b.f_typeSeparationZone = 3;
             divisions(b);
         },
         0, 5, kScriptSeamPlaced, false, false},
        {"a hundred seams", nullptr, 0, 100, kScriptSeamPlaced, false, true},
        {"ninety-nine seams", nullptr, 0, 99, kScriptSeamPlaced, false, false},
        {"block patches: most panels even when dividing edges",
         [divisions](T_BlocScriptDecoupe& b) {
             // This case and the next have the same mode, limit, division and count. Only the kind
             // differs, and block patches alone obey the limit of panels while edges are being
             // divided.
             b.f_typeDecoupe = T_TypeDecoupe::TD_PatchBlocBG;
             b.f_typeSeparationZone = 3;
             b.f_critereMaxNombrePanneauDansBlocUtilise = true;
             b.f_critereMaxNombrePanneauDansBloc = 3;
             divisions(b);
         },
         0, 2, kScriptSeamPlaced, false, true},
        {"other kinds: not when dividing edges",
         [divisions](T_BlocScriptDecoupe& b) {
             b.f_typeSeparationZone = 3;
             b.f_critereMaxNombrePanneauDansBlocUtilise = true;
             b.f_critereMaxNombrePanneauDansBloc = 3;
             divisions(b);
         },
         0, 2, kScriptSeamPlaced, false, false},
    };
    for (const RebuildStopCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::FlatSailZone z = rebuild_rectangle();
        // The identifier is part of the expected error text below.
        z.zone().SetidentificateurZone("Z");
        if (c.seamHeight > 0.0f)
            z.zone().ajouter_couture(rebuild_seam_at(z.zone(), c.seamHeight));
        auto bloc = rebuild_block(1, 0.5f);
        if (c.setup)
            c.setup(*bloc);
        test::RecordingNotifier notifier;
        // Held by pointer so that the failing development is installed just for the cases that ask
        // for it, and released at the end of the iteration before the next case measures.
        std::unique_ptr<test::ScopedZoneOperations> failing;
        if (c.failingMeasure)
            failing = std::make_unique<test::ScopedZoneOperations>(rebuild_failing_development());
        EXPECT_EQ(Script_ConditionArretBlocScriptRemplie(z.zone(), *bloc, c.count, c.out, 1), c.expected);
        // The message names the zone and then its global identifier. The other cases must stay
        // silent, which also reveals a width measure that failed by accident.
        if (c.failingMeasure)
            EXPECT_EQ(notifier.notices,
                      std::vector<std::string>{std::string(kMsgPanelCalcErrorStopBloc) + "Z / " +
                                               z.zone().GetidentificateurZoneGlobal()});
        else
            EXPECT_TRUE(notifier.notices.empty());
    }
}

// One record goes through several blocks in turn, so each call has to write over what the call
// before it left.
TEST(ScriptRebuild, PanelRecordsTakeTheBlock) {
    test::FlatSailZone z = rebuild_rectangle();
    auto bloc = rebuild_block(1, 0.5f, T_TypeDecoupe::TD_PatchBlocBG);
    bloc->f_groupeTissuScriptSecondaire = "Second";
    bloc->f_positionDroitFil = t_positionDroitFil::PDF_MILIEU;
    bloc->f_directionDroitFil = 2;
    bloc->f_offsetAngleDroitFil = 0.25f;
    bloc->f_QtyDecoupe = 3;
    bloc->f_ThreadPatches = true;
    bloc->f_flipPanels = true;
    bloc->f_RotatePanels = 1.5f;
    t_infoPanneau info;
    // Leftovers of a film block, set so that the call below has something to clear: the flag must
    // become false and the width -1.
    info.f_InQuarnellXCutScript = true;
    info.f_FilmWidth = 7.0f;
    // -1 stands for the panel before the first seam, the one place where the secondary group
    // applies.
    AppliquerBlocScriptSurInfoPanneau(info, *bloc, -1, z.zone());
    EXPECT_EQ(info.f_GroupeTissu, "Second");
    EXPECT_TRUE(info.f_GroupeTissuFromScript);
    EXPECT_EQ(info.f_positionDroitFil, t_positionDroitFil::PDF_MILIEU);
    EXPECT_EQ(info.f_directionDroitFil, 2);
    EXPECT_EQ(info.f_offsetAngleDroitFil, 0.25f);
    EXPECT_FALSE(info.f_InQuarnellXCutScript);
    EXPECT_EQ(info.f_FilmWidth, -1.0f);
    // The record points to the block itself, so the block has to live as long as the record's
    // source is used.
    EXPECT_EQ(info.f_scriptSource, bloc.get());
    EXPECT_EQ(info.f_QtyPanel, 3);
    EXPECT_TRUE(info.f_ThreadPatch);
    EXPECT_TRUE(info.f_FlipPanel);
    EXPECT_EQ(info.f_RotatePanel, 1.5f);
    // After a seam, or without a secondary group, the block's own group.
    AppliquerBlocScriptSurInfoPanneau(info, *bloc, 0, z.zone());
    EXPECT_EQ(info.f_GroupeTissu, "Script");
    bloc->f_groupeTissuScriptSecondaire.clear();
    // The same place as in the first call, but with an empty secondary group: the block's own
    // group is taken instead of an empty name.
    AppliquerBlocScriptSurInfoPanneau(info, *bloc, -1, z.zone());
    EXPECT_EQ(info.f_GroupeTissu, "Script");
    // The secondary group is the block patches' only.
    auto parallel = rebuild_block(1, 0.5f);
    parallel->f_groupeTissuScriptSecondaire = "Second";
    AppliquerBlocScriptSurInfoPanneau(info, *parallel, -1, z.zone());
    EXPECT_EQ(info.f_GroupeTissu, "Script");
    // The film cross-cut takes the film settings.
    auto film = rebuild_block(1, 0.5f, T_TypeDecoupe::TD_QuarnellDkCrossCut);
    // The calls before this one reset the film width to -1, so the values read back below come
    // from this block.
    film->f_FilmWidth = 1.2f;
    film->f_FilmOverlapWidth = 0.1f;
    film->f_NumberOfFilmPanelsPerSection = 4;
    film->f_SectionOutlineMargin = 0.05f;
    AppliquerBlocScriptSurInfoPanneau(info, *film, 0, z.zone());
    EXPECT_TRUE(info.f_InQuarnellXCutScript);
    EXPECT_EQ(info.f_FilmWidth, 1.2f);
    EXPECT_EQ(info.f_FilmOverlapWidth, 0.1f);
    EXPECT_EQ(info.f_NumberOfFilmPanelsPerSection, 4);
    EXPECT_EQ(info.f_SectionOutlineMargin, 0.05f);
}

TEST(ScriptRebuild, StartThenEndGrainSwitchesByTheAreaBelowTheSeam) {
    // The seam at 1.6 has (1.6 - 1) / 2 = 0.3 of the area below it: past a switch at 0.25, which
    // gives the end grain, but short of 0.35. The zone has seam 0 alone, so for -1 and 1 there is
    // no area to compare and the start grain stays.
    const struct {
        float switchAt;
        int32_t seam;
        t_positionDroitFil expected;
    } cases[] = {
        {0.25f, 0, t_positionDroitFil::PDF_FIN},
        {0.35f, 0, t_positionDroitFil::PDF_DEBUT},
        {0.25f, -1, t_positionDroitFil::PDF_DEBUT},
        {0.25f, 1, t_positionDroitFil::PDF_DEBUT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.switchAt) + " seam " + std::to_string(c.seam));
        test::FlatSailZone z = rebuild_rectangle();
        // 30 % of the rectangle's height.
        z.zone().ajouter_couture(rebuild_seam_at(z.zone(), 1.6f));
        auto bloc = rebuild_block(1, 0.5f);
        bloc->f_positionDroitFil = t_positionDroitFil::PDF_DEBUT_PUIS_FIN;
        bloc->f_switchDroitFil = c.switchAt;
        t_infoPanneau info;
        AppliquerBlocScriptSurInfoPanneau(info, *bloc, c.seam, z.zone());
        EXPECT_EQ(info.f_positionDroitFil, c.expected);
    }
}

// A fixed-width parallel block that lays seams at the given heights, one per step, each named
// "F" and its index in the block.
ScriptSeamSearches rebuild_fixed_fake(std::vector<float> p_heights) {
    // The heights are copied into the lambda, so callers can pass a temporary list.
    ScriptSeamSearches searches;
    searches.Script_RechercherCoutureParallele =
        [p_heights](t_arbre_zones& p_zone, t_reference_decoupe&, t_correction_decoupe&, T_BlocScriptDecoupe&,
                    int32_t p_count, const t_polygone_2d&, const t_polygone_2d&,
                    bool&) -> std::unique_ptr<t_couture> {
        // Running out of heights returns no seam, which is what ends the block. The index is the
        // block's own count, so the fake keeps no state between rebuilds.
        if (p_count >= static_cast<int32_t>(p_heights.size()))
            return nullptr;
        auto seam = rebuild_seam_at(p_zone, p_heights[static_cast<size_t>(p_count)]);
        // Lets a test tell a seam that kept the name given here from one that received a stored
        // identifier.
        seam->SetCurveID("F" + std::to_string(p_count));
        return seam;
    };
    return searches;
}

// Two former seams make 3 panels and the rebuild lays 4 seams, so 5 panels. Groups go over by
// position: panel 0 keeps \"Hand\", panel 1 was scripted and takes the block's group, panel 2
// keeps \"Last\", and panels 3 and 4, beyond the former ones, carry on the former last group.
TEST(ScriptRebuild, HandSetGroupsSurviveWhenAsked) {
    const struct {
        const char* name;
        bool recup;
        std::string formerLastGroup;
        std::vector<std::string> expected;
    } cases[] = {
        {"kept within and beyond", true, "Last", {"Hand", "Script", "Last", "Last", "Last"}},
        {"an empty former last group is not carried", true, "", {"Hand", "Script", "", "Script", "Script"}},
        {"not asked", false, "Last", {"Script", "Script", "Script", "Script", "Script"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::FlatSailZone z = rebuild_rectangle();
        const ScopedScriptSeamSearches searches(rebuild_fixed_fake({1.4f, 1.8f, 2.2f, 2.6f}));
        z.zone().ajouter_couture(rebuild_seam_at(z.zone(), 1.5f));
        z.zone().ajouter_couture(rebuild_seam_at(z.zone(), 2.5f));
        // Taken by reference before the rebuild and read again after it, so the same list shows
        // the former panels first and the new ones later.
        t_listeInfoPanneau& infos = z.zone().Getliste_infosPanneaux();
        ASSERT_EQ(infos.GetCount(), 3);
        infos.get_InfoPanneau(0)->f_GroupeTissu = "Hand";
        infos.get_InfoPanneau(1)->f_GroupeTissu = "Scripted before";
        // Marks the group as written by a script, so it must not be mistaken for one set by hand.
        infos.get_InfoPanneau(1)->f_GroupeTissuFromScript = true;
        // When this is empty, panel 2 still gets its empty name back, but panels 3 and 4 take the
        // block's group.
        infos.get_InfoPanneau(2)->f_GroupeTissu = c.formerLastGroup;
        z.zone().GetscriptDecoupe().Ajouter(rebuild_block(0, 0.4f));
        test::RecordingNotifier notifier;
        Script_reconstruire_selon_script(z.zone(), c.recup, nullptr);
        ASSERT_EQ(z.zone().NbCoutures(), 4);
        std::vector<std::string> groups;
        for (int32_t k = 0; k < infos.GetCount(); ++k)
            groups.push_back(infos.get_InfoPanneau(k)->f_GroupeTissu);
        EXPECT_EQ(groups, c.expected);
        // A hand-set group that was kept must not be marked as scripted, or the next rebuild would
        // drop it.
        EXPECT_EQ(infos.get_InfoPanneau(0)->f_GroupeTissuFromScript, !c.recup);
        EXPECT_TRUE(infos.get_InfoPanneau(1)->f_GroupeTissuFromScript);
        // The busy state is opened and closed once for the whole rebuild, not once for each seam
        // or block.
        EXPECT_EQ(notifier.busy_begins, 1);
        EXPECT_EQ(notifier.busy_ends, 1);
        EXPECT_TRUE(notifier.notices.empty());
    }
}

// Identifier i goes to seam i whatever the seam's height. Seams beyond the list keep the names the
// fake gave, here F3 and F4, and identifiers beyond the last seam are dropped.
TEST(ScriptRebuild, CurveIdentifiersGoToTheSeamsByPosition) {
    const struct {
        const char* name;
        std::vector<std::string> stored;
        std::vector<float> heights;
        std::vector<std::string> expected;
    } cases[] = {
        {"three identifiers for five seams",
         {"a", "b", "c"},
         {1.3f, 1.6f, 1.9f, 2.2f, 2.5f},
         {"a", "b", "c", "F3", "F4"}},
        {"five identifiers for three seams", {"a", "b", "c", "d", "e"}, {1.5f, 2.0f, 2.5f}, {"a", "b", "c"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::FlatSailZone z = rebuild_rectangle();
        const ScopedScriptSeamSearches searches(rebuild_fixed_fake(c.heights));
        z.zone().GetscriptDecoupe().Ajouter(rebuild_block(0, 0.4f));
        TStringList stored;
        for (const std::string& id : c.stored)
            stored.Add(id);
        Script_reconstruire_selon_script(z.zone(), false, &stored);
        std::vector<std::string> ids;
        for (int32_t i = 0; i < z.zone().NbCoutures(); ++i)
            ids.push_back(z.zone().get_couture(i)->GetCurveID());
        EXPECT_EQ(ids, c.expected);
    }
    // Without a list, the seams the rebuild replaces hand theirs over.
    test::FlatSailZone z = rebuild_rectangle();
    const ScopedScriptSeamSearches searches(rebuild_fixed_fake({1.5f, 2.0f}));
    z.zone().ajouter_couture(rebuild_seam_at(z.zone(), 2.8f));
    z.zone().get_couture(0)->SetCurveID("old");
    z.zone().GetscriptDecoupe().Ajouter(rebuild_block(0, 0.4f));
    Script_reconstruire_selon_script(z.zone(), false, nullptr);
    ASSERT_EQ(z.zone().NbCoutures(), 2);
    // Seam 0 now lies at 1.5 and not at 2.8: the name follows the position, not the place on the
    // sail.
    EXPECT_EQ(z.zone().get_couture(0)->GetCurveID(), "old");
    EXPECT_EQ(z.zone().get_couture(1)->GetCurveID(), "F1");
    // Together with the count of 2, this shows that the former seam at 2.8 was removed and not
    // kept above the new ones.
    EXPECT_NEAR(rebuild_last_height(z.zone()), 2.0f, 1e-4f);
}

// With a target of 0.5, a lone first seam at 1.4 leaves a panel of 0.4, and one try is enough. At
// 1.8 the panel is 0.8, and as the fake ignores the correction the tries run to their limit. The
// pair at 1.5 and 2.0 has a finger of exactly 0.5.
TEST(ScriptRebuild, FingerPairs) {
    const struct {
        const char* name;
        float firstHeight;
        bool second;
        int32_t tries;
        // A lone first seam is laid and counted although the outcome is no seam: the outcome tells
        // that the pair is incomplete, not that the zone is unchanged.
        int32_t out;
        int32_t seams;
    } cases[] = {
        {"only the first seam, the panel not too wide: kept", 1.4f, false, 1, kScriptNoSeam, 1},
        {"a width never met: fifty tries", 1.8f, false, kScriptMaxTriesPerPair, kScriptNoSeam, 1},
        {"a pair whose finger is at its width", 1.5f, true, 1, kScriptSeamPlaced, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::FlatSailZone z = rebuild_rectangle();
        int32_t calls = 0;
        ScriptSeamSearches fake;
        fake.Script_RechercherCouturesDoigts =
            [&calls, &c](t_arbre_zones& p_zone, t_reference_decoupe&, t_correction_decoupe&,
                         T_BlocScriptDecoupe&, int32_t, std::unique_ptr<t_couture>& pv_cout1,
                         std::unique_ptr<t_couture>& pv_cout2, float& pv_target) {
                ++calls;
                pv_target = 0.5f;
                pv_cout1 = rebuild_seam_at(p_zone, c.firstHeight);
                // Otherwise the second seam stays null, which is how the search says that it found
                // just the first.
                if (c.second)
                    pv_cout2 = rebuild_seam_at(p_zone, 2.0f);
            };
        const ScopedScriptSeamSearches searches(std::move(fake));
        auto bloc = rebuild_block(1, 0.5f, T_TypeDecoupe::TD_PatchDoigtsBG);
        int32_t count = 0;
        const RebuildStep step = rebuild_step(z.zone(), *bloc, count);
        EXPECT_EQ(step.tries, c.tries);
        EXPECT_EQ(calls, c.tries);
        EXPECT_EQ(step.out, c.out);
        EXPECT_EQ(z.zone().NbCoutures(), c.seams);
        EXPECT_EQ(count, c.seams);
    }
}

// No search is installed, since this kind is reported as not handled and lays nothing.
TEST(ScriptRebuild, AStrapBlockSaysSoOncePerRebuild) {
    test::FlatSailZone z = rebuild_rectangle();
    z.zone().SetidentificateurZone("Z");
    z.zone().GetscriptDecoupe().Ajouter(rebuild_block(1, 0.5f, T_TypeDecoupe::TD_SanglesBG));
    // One notifier serves both rebuilds, so the notices add up: 1 after the first, 2 after the
    // second. Showing the message again in the second proves that the memory of shown messages
    // ends with each rebuild.
    test::RecordingNotifier notifier;
    for (int rebuild = 1; rebuild <= 2; ++rebuild) {
        Script_reconstruire_selon_script(z.zone(), false, nullptr);
        EXPECT_EQ(z.zone().NbCoutures(), 0);
        EXPECT_EQ(std::count(notifier.notices.begin(), notifier.notices.end(), kMsgStrapKindNotHandled),
                  rebuild);
    }
    // The part still to be cut is wider than the target: the step tries again, and says so in the
    // log only.
    EXPECT_GE(std::count(notifier.logs.begin(), notifier.logs.end(), kMsgStrapKindNotHandled), 2);
    EXPECT_EQ(notifier.busy_begins, 2);
}

// Three equal failures inside one message scope must give one notice and two log lines.
TEST(ScriptRebuild, RepeatedMessagesOfARebuildGoToTheLog) {
    test::FlatSailZone z = rebuild_rectangle();
    z.zone().SetidentificateurZone("Z");
    const test::ScopedZoneOperations failing(rebuild_failing_development());
    test::RecordingNotifier notifier;
    auto bloc = rebuild_block(1, 0.5f);
    t_reference_decoupe reference;
    {
        // Opens by hand the scope in which repeats are held back. The inner braces matter: it has
        // to end before the last checks, which expect repeats to be shown again.
        const ScopedScriptMessages messages;
        for (int i = 0; i < 3; ++i) {
            bool measured = false;
            // The failed measure stands as the target itself: no seam is needed.
            EXPECT_FALSE(Script_RechercheCoutureNecessaire(z.zone(), reference, *bloc, 0, measured));
            // True even though the development failed: a measure was attempted and a substitute
            // width used.
            EXPECT_TRUE(measured);
        }
    }
    const std::string expected =
        std::string(kMsgPanelCalcErrorRest) + "Z / " + z.zone().GetidentificateurZoneGlobal();
    EXPECT_EQ(notifier.notices, std::vector<std::string>{expected});
    EXPECT_EQ(notifier.logs, (std::vector<std::string>{expected, expected}));
    // Outside a rebuild every message is shown.
    ReportScriptMessage("x");
    ReportScriptMessage("x");
    EXPECT_EQ(std::count(notifier.notices.begin(), notifier.notices.end(), "x"), 2);
}

// The whole height of 2 is still to be cut. In mode 1 a width of 1.5 fits and a seam is needed,
// 2.5 does not and none is. Modes 2 and 0 say yes at 2.5 as well, because they do not compare
// widths.
TEST(ScriptRebuild, ANeededSeamIsAskedOnlyWhileThePartLeftIsWide) {
    test::FlatSailZone z = rebuild_rectangle();
    t_reference_decoupe reference;
    rebuild_grain_reference(z.zone(), reference);
    const struct {
        int32_t mode;
        float width;
        bool needed;
    } cases[] = {{1, 1.5f, true}, {1, 2.5f, false}, {2, 2.5f, true}, {0, 2.5f, true}};
    for (const auto& c : cases) {
        auto bloc = rebuild_block(c.mode, c.width);
        bool measured = false;
        EXPECT_EQ(Script_RechercheCoutureNecessaire(z.zone(), reference, *bloc, 0, measured), c.needed);
        // Tells a yes that follows from a measure from one given without measuring.
        EXPECT_EQ(measured, c.mode == 1);
    }
}

// The zone is written with seams at 1.5 and 2.5 and read with a search that lays 1.4 and 2.0, so
// the heights found afterwards show whether the seams come from the script or from the stream.
TEST(ScriptRebuild, AZoneReadBackIsLaidFromItsScript) {
    test::FlatSailZone written = rebuild_rectangle();
    written.zone().GetscriptDecoupe().Ajouter(rebuild_block(0, 0.4f));
    for (float y : {1.5f, 2.5f}) {
        auto seam = rebuild_seam_at(written.zone(), y);
        // Named before the seam is moved into the zone, since the pointer is empty after that.
        seam->SetCurveID(y < 2 ? "Low" : "High");
        written.zone().ajouter_couture(std::move(seam));
    }
    TMemoryStream stream;
    // The same stamp serves for writing and reading, so both sides agree on the layout of the
    // stream.
    const t_chaine8 version = test::stamp_of("03052024");
    written.zone().EcrireZoneToStream(stream, version, false, nullptr, nullptr);

    // These are in place before the read, because the rebuild runs inside it and not as a separate
    // call.
    const test::ScopedLayoutScriptOperations operations;
    const ScopedScriptSeamSearches searches(rebuild_fixed_fake({1.4f, 2.0f}));
    test::RecordingNotifier notifier;
    test::FlatSailZone read = rebuild_rectangle();
    // Writing left the position at the end; the read has to start from the beginning.
    stream.SetPosition(0);
    read.zone().LireZoneFromStream(stream, version, nullptr, true, false, true);
    // Reading must use up exactly what was written; a remainder would put whatever follows in a
    // stream out of step.
    EXPECT_EQ(stream.GetPosition(), stream.GetSize());
    ASSERT_EQ(read.zone().NbCoutures(), 2);
    EXPECT_EQ(read.zone().get_couture(0)->GetCurveID(), "Low");
    EXPECT_EQ(read.zone().get_couture(1)->GetCurveID(), "High");
    // 2.0 is the fake's last height, where the written zone had 2.5: the seams were laid anew, and
    // the identifiers above were handed over to them by position.
    EXPECT_NEAR(rebuild_last_height(read.zone()), 2.0f, 1e-4f);
    EXPECT_EQ(notifier.busy_begins, 1);
    EXPECT_EQ(notifier.busy_ends, 1);
}

// A block that lays no seam must neither end the rebuild nor leave its mark on the panels.
TEST(ScriptRebuild, ABlockWithNothingToCutGoesOnToTheNext) {
    test::FlatSailZone z = rebuild_rectangle();
    const ScopedScriptSeamSearches searches(rebuild_fixed_fake({1.5f, 2.0f}));
    // The part still to be cut is narrower than the first block's panels: it lays no seam.
    auto first = rebuild_block(1, 5.0f);
    first->f_groupeTissuScript = "First";
    z.zone().GetscriptDecoupe().Ajouter(std::move(first));
    z.zone().GetscriptDecoupe().Ajouter(rebuild_block(0, 0.4f));
    Script_reconstruire_selon_script(z.zone(), false, nullptr);
    ASSERT_EQ(z.zone().NbCoutures(), 2);
    const t_listeInfoPanneau& infos = z.zone().Getliste_infosPanneaux();
    ASSERT_EQ(infos.GetCount(), 3);
    // Element 1 is the second block. The panel before the first seam and the one after the last
    // belong to it too, so nothing still points to the block that laid no seam.
    for (int32_t k = 0; k < 3; ++k)
        EXPECT_EQ(infos.get_InfoPanneau(k)->f_scriptSource, z.zone().GetscriptDecoupe().get_element(1)) << k;
}

// Whether the patch block comes first in the script decides the group of the panel before its
// seam, even when the block ahead of it laid nothing.
TEST(ScriptRebuild, BlockPatchesGiveThePanelBeforeTheirSecondaryGroupOnlyAsFirstBlock) {
    for (bool asFirst : {true, false}) {
        SCOPED_TRACE(asFirst);
        test::FlatSailZone z = rebuild_rectangle();
        int32_t calls = 0;
        ScriptSeamSearches fake;
        fake.Script_RechercherCouturePatchBloc = [&calls](t_arbre_zones& p_zone, t_reference_decoupe&,
                                                          t_correction_decoupe&, T_BlocScriptDecoupe&,
                                                          int32_t) -> std::unique_ptr<t_couture> {
            // The first call lays the seam and the second ends the block, hence the two calls
            // expected below.
            return ++calls == 1 ? rebuild_seam_at(p_zone, 1.5f) : nullptr;
        };
        const ScopedScriptSeamSearches searches(std::move(fake));
        if (!asFirst)
            z.zone().GetscriptDecoupe().Ajouter(rebuild_block(1, 5.0f));
        auto patch = rebuild_block(0, 0.5f, T_TypeDecoupe::TD_PatchBlocBG);
        patch->f_groupeTissuScript = "Patch";
        patch->f_groupeTissuScriptSecondaire = "Ground";
        z.zone().GetscriptDecoupe().Ajouter(std::move(patch));
        Script_reconstruire_selon_script(z.zone(), false, nullptr);
        ASSERT_EQ(z.zone().NbCoutures(), 1);
        EXPECT_EQ(calls, 2);
        const t_listeInfoPanneau& infos = z.zone().Getliste_infosPanneaux();
        // As second block the patch leaves panel 0 with \"Script\", the group of the block ahead;
        // its own group is \"Patch\", so the two cannot be confused.
        EXPECT_EQ(infos.get_InfoPanneau(0)->f_GroupeTissu, asFirst ? "Ground" : "Script");
        EXPECT_EQ(infos.get_InfoPanneau(1)->f_GroupeTissu, "Patch");
    }
}

// The search first reports that it ran out of its range, and the step answers by asking once more
// with the range flag set.
TEST(ScriptRebuild, ACustomBlockTriesTheLimitOfItsTracksForItsLastSeam) {
    test::FlatSailZone z = rebuild_rectangle();
    std::vector<std::pair<bool, bool>> flags;
    ScriptSeamSearches fake;
    fake.Script_RechercherCoutureCustom =
        [&flags](t_arbre_zones& p_zone, t_reference_decoupe&, t_correction_decoupe&, T_BlocScriptDecoupe&,
                 int32_t, const t_polygone_2d&, const t_polygone_2d&, bool p_last, bool p_range,
                 bool& p_outOfRange) -> std::unique_ptr<t_couture> {
        flags.emplace_back(p_last, p_range);
        // Out of range until the limit is allowed, which is what leads the step to its second
        // call.
        p_outOfRange = !p_range;
        return p_range ? rebuild_seam_at(p_zone, 1.3f) : nullptr;
    };
    const ScopedScriptSeamSearches searches(std::move(fake));
    auto bloc = rebuild_block(1, 0.5f, T_TypeDecoupe::TD_Custom);
    int32_t count = 0;
    const RebuildStep step = rebuild_step(z.zone(), *bloc, count);
    // The pairs hold the last and range flags of each call. Just the range flag changes between
    // the two, and there is no third call.
    EXPECT_EQ(flags, (std::vector<std::pair<bool, bool>>{{false, false}, {false, true}}));
    // A separate outcome from an ordinary seam, because it also ends the block, as the stop
    // condition test shows.
    EXPECT_EQ(step.out, kScriptLastSeamPlaced);
    EXPECT_EQ(step.tries, 2);
    EXPECT_EQ(z.zone().NbCoutures(), 1);
}

// One step lays the first two seams together, so the count goes from 0 to 2, and later steps must
// not ask for a first pair again.
TEST(ScriptRebuild, AnAdvancedCrossCutStartsWithTwoSeamsTogether) {
    test::FlatSailZone z = rebuild_rectangle();
    int32_t firstCalls = 0;
    ScriptSeamSearches fake;
    fake.Script_RechercherPremieresCouturesAdvancedCrossCut =
        [&firstCalls](t_arbre_zones& p_zone, t_reference_decoupe&, t_correction_decoupe&,
                      T_BlocScriptDecoupe&, int32_t, std::unique_ptr<t_couture>& pv_cout1,
                      std::unique_ptr<t_couture>& pv_cout2, bool& pv_straightOk) {
            ++firstCalls;
            pv_cout1 = rebuild_seam_at(p_zone, 1.4f);
            pv_cout2 = rebuild_seam_at(p_zone, 1.8f);
            pv_straightOk = false;
        };
    const ScopedScriptSeamSearches searches(std::move(fake));
    auto bloc = rebuild_block(1, 0.5f, T_TypeDecoupe::TD_AdvancedCrossCut);
    bloc->f_positionDroitFil = t_positionDroitFil::PDF_DEBUT_PUIS_FIN;
    // With a switch at 0 the area below either seam is past it, so a closed panel takes the end
    // grain.
    bloc->f_switchDroitFil = 0.0f;
    int32_t count = 0;
    RebuildStep step = rebuild_step(z.zone(), *bloc, count);
    EXPECT_EQ(step.out, kScriptSeamPlaced);
    EXPECT_FALSE(step.straightOk);
    EXPECT_EQ(count, 2);
    const t_listeInfoPanneau& infos = z.zone().Getliste_infosPanneaux();
    // The part still to be cut takes the block's grain as it stands; the panels the seams close
    // switch it.
    EXPECT_EQ(infos.get_InfoPanneau(2)->f_positionDroitFil, t_positionDroitFil::PDF_DEBUT_PUIS_FIN);
    EXPECT_EQ(infos.get_InfoPanneau(1)->f_positionDroitFil, t_positionDroitFil::PDF_FIN);
    // Then the block goes on as cross-cuts: this one has no search yet.
    step = rebuild_step(z.zone(), *bloc, count);
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(step.out, kScriptNoSeam);
    EXPECT_EQ(z.zone().NbCoutures(), 2);
}

} // namespace
} // namespace tv
