#include "script_operations/script_rebuild.h"

#include "surface_zone_fixtures.h"

#include "zones/zone_fixtures.h"

#include "curves/courbe.h"
#include "curves/polygone_3d.h"
#include "seams/couture.h"
#include "zones/arbre_zones.h"
#include "zones/script_decoupe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace tv {
namespace {

// The 4 x 2 rectangle x in [-4, 0], y in [1, 3] of the flat sail, rebuilt from a one-block script
// with the real searches.
struct DriverRectangle {
    explicit DriverRectangle(T_TypeDecoupe p_kind, float p_width) {
        auto owned = std::make_unique<T_BlocScriptDecoupe>();
        bloc = owned.get();
        bloc->f_typeDecoupe = p_kind;
        bloc->f_typeSeparationZone = 1;
        bloc->f_largeurPanneau = p_width;
        bloc->f_panelWidthEvolution = 1.0f;
        zone().GetscriptDecoupe().Ajouter(std::move(owned));
    }
    t_arbre_zones& zone() { return z.zone(); }
    void rebuild() { Script_reconstruire_selon_script(zone(), false, nullptr); }

    test::ScopedLayoutScriptOperations operations;
    test::FlatSailZone z{{{-4, 1, 0}, {0, 1, 0}, {0, 3, 0}, {-4, 3, 0}}};
    T_BlocScriptDecoupe* bloc = nullptr;
};

TEST(ScriptSearchesThroughTheDriver, AFingerBlockLaysFingersOfItsWidth) {
    DriverRectangle r(T_TypeDecoupe::TD_PatchDoigtsBG, 0.5f);
    r.bloc->f_PatchDoigtsRatio = 0.5f;
    r.bloc->f_critereMaxNombrePanneauDansBlocUtilise = true;
    r.bloc->f_critereMaxNombrePanneauDansBloc = 4;
    r.rebuild();
    // The zone's first finger is one seam, every later one a pair.
    ASSERT_EQ(r.zone().NbCoutures(), 7);
    ASSERT_EQ(r.zone().GetNbPanneaux(), 4);
    for (int32_t finger = 1; finger < 4; ++finger)
        EXPECT_NEAR(r.zone().LargeurPanneau(finger, nullptr, 0), 0.5f, 2e-3f) << finger;
}

TEST(ScriptSearchesThroughTheDriver, ACustomBlockEndsOnItsTracksEnds) {
    // Both sides as tracks, their ends pulled 0.4 down: after two seams at the width the next one
    // would pass the tracks' ends, so the last seam joins them.
    DriverRectangle r(T_TypeDecoupe::TD_Custom, 0.6f);
    // Corners 0 to 3: (-4, 1), (0, 1), (0, 3), (-4, 3).
    r.bloc->f_indiceCoinDepart1 = 0;
    r.bloc->f_indiceCoinFin1 = 3;
    r.bloc->f_indiceCoinDepart2 = 1;
    r.bloc->f_indiceCoinFin2 = 2;
    r.bloc->f_decallageFin1 = -0.4f / std::sqrt(2.0f);
    r.bloc->f_decallageFin2 = -0.4f / std::sqrt(2.0f);
    r.rebuild();
    ASSERT_EQ(r.zone().NbCoutures(), 3);
    for (int32_t panel = 0; panel < 2; ++panel)
        EXPECT_NEAR(r.zone().LargeurPanneau(panel, nullptr, 0), 0.6f, 2e-3f) << panel;
    t_couture& last = *r.zone().get_couture(2);
    EXPECT_NEAR(last.GetPDebut()[1], 2.6f, 1e-3f);
    EXPECT_NEAR(last.GetPFin()[1], 2.6f, 1e-3f);
}

// A quarter disc of radius 2 around the lower left corner (-4, 1) of the flat sail: its outline
// from the arc's foot along the bottom to the corner, up the left side and round the arc, which
// follows its last corner and so is the reference of a block patch there.
std::vector<t_vect3> driver_quarter_disc() {
    std::vector<t_vect3> points{{-2, 1, 0}, {-4, 1, 0}, {-4, 3, 0}};
    for (int32_t k = 5; k >= 1; --k) {
        const float angle = static_cast<float>(k) * 3.14159265f / 12.0f;
        points.push_back({-4 + 2 * std::cos(angle), 1 + 2 * std::sin(angle), 0});
    }
    return points;
}

TEST(ScriptSearchesThroughTheDriver, ABlockPatchLaysItsArcShrunkTowardsTheCorner) {
    const test::ScopedLayoutScriptOperations operations;
    test::FlatSailZone z(driver_quarter_disc(), test::flat_sail_corners(), {0, 1, 2});
    auto bloc = std::make_unique<T_BlocScriptDecoupe>();
    bloc->f_typeDecoupe = T_TypeDecoupe::TD_PatchBlocBG;
    bloc->f_typeSeparationZone = 2;
    bloc->f_nombrePanneauDansZone = 3;
    bloc->f_CoeffProgressionPatchBloc = 0.7f;
    bloc->f_ModePatchBloc = 1;
    z.zone().GetscriptDecoupe().Ajouter(std::move(bloc));
    Script_reconstruire_selon_script(z.zone(), false, nullptr);
    // Three panels: two layers, at 0.7 and 0.49 of the arc, each a spline (the arc turns gently)
    // through the shrunk points of the arc polygon, within its chords' sag.
    ASSERT_EQ(z.zone().NbCoutures(), 2);
    const float radii[] = {1.4f, 0.98f};
    for (int32_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        t_couture& seam = *z.zone().get_couture(i);
        EXPECT_EQ(seam.Getcourbe()->GetType_courbe(), t_type_courbe::spolaire);
        const t_polygone_3d& line = seam.Getpolygone3d();
        ASSERT_GT(line.GetCount(), 2);
        for (int32_t k = 0; k < line.GetCount(); ++k)
            EXPECT_NEAR(std::hypot(line.get_element(k)[0] + 4, line.get_element(k)[1] - 1), radii[i], 1e-2f)
                << k;
    }
}

} // namespace
} // namespace tv
