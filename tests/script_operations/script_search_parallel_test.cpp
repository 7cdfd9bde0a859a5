#include "script_operations/script_searches.h"

#include "surface_zone_fixtures.h"

#include "support/recording_notifier.h"
#include "zones/zone_fixtures.h"

#include "curves/courbe.h"
#include "curves/listes_polygones.h"
#include "curves/polygone_2d.h"
#include "flat_panels/image_base.h"
#include "foundation/vect_math.h"
#include "script_operations/script_messages.h"
#include "script_operations/script_rebuild.h"
#include "seams/couture.h"
#include "seams/couture_geo.h"
#include "surface/contour_zone.h"
#include "zones/arbre_zones.h"
#include "zones/script_decoupe.h"
#include "zones/zone_operations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

t_vect2 parallel_plane(t_arbre_zones& p_zone, t_vect3 p_point) {
    return p_zone.Getcontour_zone()->Projeter_Point3d_Sur_PlanRef(p_point);
}

// The 4 x 2 rectangle x in [-4, 0], y in [1, 3] of the flat sail.
test::FlatSailZone parallel_rectangle() {
    return test::FlatSailZone({{-4, 1, 0}, {0, 1, 0}, {0, 3, 0}, {-4, 3, 0}});
}

// The chord along the bottom, the reference point at its left end, advancing up.
void parallel_reference(t_arbre_zones& p_zone, t_reference_decoupe& pv_reference) {
    (void)p_zone.Getcontour_zone()->Getpolygone_projete();
    pv_reference.GetPolygone().vider();
    pv_reference.GetPolygone().Ajouter(parallel_plane(p_zone, {-4, 1, 0}));
    pv_reference.GetPolygone().Ajouter(parallel_plane(p_zone, {0, 1, 0}));
    pv_reference.SetPoint(parallel_plane(p_zone, {-4, 1, 0}));
    pv_reference.SetDirection({0.0f, 1.0f});
}

std::unique_ptr<T_BlocScriptDecoupe> parallel_block(int32_t p_mode, float p_width) {
    auto bloc = std::make_unique<T_BlocScriptDecoupe>();
    bloc->f_typeDecoupe = T_TypeDecoupe::TD_HorizontalBH;
    bloc->f_typeSeparationZone = p_mode;
    bloc->f_largeurPanneau = p_width;
    bloc->f_panelWidthEvolution = 1.0f;
    bloc->f_recouvrement = 0.0f;
    return bloc;
}

std::unique_ptr<t_couture> parallel_search(t_arbre_zones& p_zone, t_reference_decoupe& p_reference,
                                           T_BlocScriptDecoupe& p_bloc, int32_t p_count, float p_correction,
                                           bool& pv_straightOk) {
    t_correction_decoupe correction;
    correction.SetDecallageCorrection(p_correction);
    const t_polygone_2d& rest = p_zone.Getcontour_zone()->Getpolygone_projete();
    return Script_RechercherCoutureParallele(p_zone, p_reference, correction, p_bloc, p_count, rest, rest,
                                             pv_straightOk);
}

// A panel development that counts its calls and develops nothing, so that every measure fails.
ZonePanelOperations parallel_failing_development(int32_t& pv_calls) {
    ZonePanelOperations panels;
    panels.PanneauDeveloppe = [&pv_calls](t_arbre_zones&, const t_demandePanneauDeveloppe&) {
        ++pv_calls;
        return std::unique_ptr<t_ImageBase>();
    };
    return panels;
}

TEST(ScriptSearchParallel, TargetsAndPasses) {
    struct ParallelTargetCase {
        const char* name;
        int32_t mode;
        float width;
        float ratio;
        int32_t count; // seams laid in the block
        float correction;
        bool failingMeasures;
        float height; // of the seam above the bottom; negative: no seam
        bool measured;
    };
    // The rectangle is 2 high; four panels in the panel-count mode.
    const std::vector<ParallelTargetCase> cases = {
        {"fixed width: one pass, no measure", 0, 0.6f, 1.0f, 0, 0.0f, false, 0.6f, false},
        {"evolving width: one pass, no measure", 1, 0.5f, 1.2f, 2, 0.0f, false, 0.5f * 1.44f, false},
        // The trial panel, 0.5 + 0.05 wide, rescales the target to 0.25 / 0.55.
        {"panel count: the trial panel rescales", 2, 1.0f, 1.0f, 0, 0.05f, false, 0.5f * 0.5f / 0.55f + 0.05f,
         true},
        {"panel count: one panel left", 2, 1.0f, 1.0f, 3, 0.0f, true, -1.0f, false},
        // Both measures fail: the block width shared by four, kept after the trial.
        {"panel count: failing measures", 2, 1.2f, 1.0f, 0, 0.0f, true, 0.3f, true},
    };
    for (const ParallelTargetCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::FlatSailZone z = parallel_rectangle();
        z.zone().SetidentificateurZone("Z");
        t_reference_decoupe reference;
        parallel_reference(z.zone(), reference);
        auto bloc = parallel_block(c.mode, c.width);
        bloc->f_panelWidthEvolution = c.ratio;
        bloc->f_nombrePanneauDansZone = 4;
        test::RecordingNotifier notifier;
        int32_t developments = 0;
        std::unique_ptr<test::ScopedZoneOperations> failing;
        if (c.failingMeasures || !c.measured)
            failing =
                std::make_unique<test::ScopedZoneOperations>(parallel_failing_development(developments));
        bool straightOk = false;
        std::unique_ptr<t_couture> seam =
            parallel_search(z.zone(), reference, *bloc, c.count, c.correction, straightOk);
        EXPECT_TRUE(straightOk);
        // The trial seam is out of the zone again.
        EXPECT_EQ(z.zone().NbCoutures(), 0);
        if (!c.measured) {
            EXPECT_EQ(developments, 0);
        }
        if (c.height < 0.0f) {
            EXPECT_EQ(seam, nullptr);
            continue;
        }
        ASSERT_NE(seam, nullptr);
        EXPECT_NEAR(seam->GetPDebut()[1], 1.0f + c.height, 1e-3f);
        EXPECT_NEAR(seam->GetPFin()[1], 1.0f + c.height, 1e-3f);
        if (c.failingMeasures) {
            const std::string ids = "Z / " + z.zone().GetidentificateurZoneGlobal();
            EXPECT_EQ(notifier.notices, (std::vector<std::string>{kMsgPanelCalcErrorParallelCount + ids,
                                                                  kMsgPanelCalcErrorParallelTrial + ids}));
        } else {
            EXPECT_TRUE(notifier.notices.empty());
        }
    }
}

TEST(ScriptSearchParallel, TheFirstSeamIsLaidFromTheFarEndWhenThatLiesFarther) {
    // The script angle turns the line up to the right: the chord's far end lies farther below it
    // than its start, so the width is laid off from the far end.
    test::FlatSailZone z = parallel_rectangle();
    t_reference_decoupe reference;
    parallel_reference(z.zone(), reference);
    auto bloc = parallel_block(0, 0.5f);
    bloc->f_decallageScript = -0.1f;
    bool straightOk = false;
    std::unique_ptr<t_couture> seam = parallel_search(z.zone(), reference, *bloc, 0, 0.0f, straightOk);
    ASSERT_NE(seam, nullptr);
    const t_vect3 s = seam->GetPDebut();
    const t_vect3 e = seam->GetPFin();
    const t_vect2 a{s[0], s[1]};
    const t_vect2 b{e[0], e[1]};
    EXPECT_NEAR(std::fabs(vect2_signed_distance_to_line({0, 1}, a, b)), 0.5f, 1e-3f);
    EXPECT_NEAR(std::fabs(vect2_signed_distance_to_line({-4, 1}, a, b)), 0.5f - 4.0f * std::sin(0.1f), 1e-3f);
    // A plain cubic seam when the block asks for a straight edge.
    bloc->f_OneStraightEdge = 1;
    seam = parallel_search(z.zone(), reference, *bloc, 0, 0.0f, straightOk);
    ASSERT_NE(seam, nullptr);
    EXPECT_EQ(dynamic_cast<t_couture_Geo*>(seam.get()), nullptr);
    EXPECT_EQ(seam->Getcourbe()->GetType_courbe(), t_type_courbe::cubik);
}

t_liste_polygone_2d parallel_guides(const std::vector<std::pair<t_vect2, t_vect2>>& p_guides) {
    t_liste_polygone_2d guides;
    for (const auto& g : p_guides) {
        auto poly = std::make_unique<t_polygone_2d>();
        poly->Ajouter(g.first);
        poly->Ajouter(g.second);
        guides.Ajouter(std::move(poly));
    }
    return guides;
}

TEST(ScriptSearchParallel, FibreGuidesTurnTheSeam) {
    const t_vect2 start{0, 0};
    const t_vect2 shift{0, 1};
    const t_vect2 chord{1, 0};
    const float tilt = 0.2f;
    // A guide at 0 rad one below the start, one at 0.2 rad one above it, and a guide farther
    // behind.
    const t_vect2 along{std::cos(tilt), std::sin(tilt)};
    const t_liste_polygone_2d both = parallel_guides(
        {{{-2, -2}, {2, -2}}, {{-1, -1}, {1, -1}}, {vect2_sub(along, {0, 1}), vect2_add({0, 1}, along)}});
    t_vect2 dir = ScriptGuidedDirection(both, start, shift, chord);
    EXPECT_NEAR(std::atan2(dir[1], dir[0]), tilt / 2.0f, 1e-3f);
    // Guides only ahead: the nearest one's direction.
    const t_liste_polygone_2d ahead = parallel_guides({{{-1, 3}, {1, 3}}, {{-1, 1}, {1, 1.2f}}});
    dir = ScriptGuidedDirection(ahead, start, shift, chord);
    EXPECT_NEAR(std::atan2(dir[1], dir[0]), std::atan2(0.2f, 2.0f), 1e-3f);
    // No guide: the chord.
    dir = ScriptGuidedDirection(t_liste_polygone_2d(), start, shift, chord);
    EXPECT_EQ(dir, chord);
}

TEST(ScriptSearchParallel, TheRebuildLaysStripsOfTheTargetWidth) {
    const test::ScopedLayoutScriptOperations operations;
    test::FlatSailZone z = parallel_rectangle();
    z.zone().GetscriptDecoupe().Ajouter(parallel_block(1, 0.45f));
    test::RecordingNotifier notifier;
    Script_reconstruire_selon_script(z.zone(), false, nullptr);
    ASSERT_EQ(z.zone().NbCoutures(), 4);
    float below = 1.0f;
    for (int32_t i = 0; i < z.zone().NbCoutures(); ++i) {
        t_couture* seam = z.zone().get_couture(i);
        const float y = seam->GetPDebut()[1];
        EXPECT_NEAR(seam->GetPFin()[1], y, 1e-3f) << i;
        EXPECT_NEAR(y - below, 0.45f, kScriptWidthTolerance) << i;
        below = y;
    }
    EXPECT_TRUE(notifier.notices.empty());
}

} // namespace
} // namespace tv
