#include "script_operations/script_rebuild.h"

#include "surface_zone_fixtures.h"

#include "zones/zone_fixtures.h"

#include "curves/courbe.h"
#include "curves/triangle_tools.h"
#include "foundation/vect_math.h"
#include "script_operations/script_seam_searches.h"
#include "seams/couture.h"
#include "surface/contour_zone.h"
#include "zones/arbre_zones.h"
#include "zones/info_panneau.h"
#include "zones/script_decoupe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace tv {
namespace {

TEST(ScriptReadjustment, ANarrowLastPanelIsSharedAmongTheBlocksPanels) {
    // Horizontal panels of 0.6 up the 2 m rectangle leave a last panel w of about 0.3: below the
    // threshold fraction of the width the block is laid again at (3 x 0.6 + w) / 4, with no more
    // seams than before.
    const test::ScopedLayoutScriptOperations operations;
    float w = 0.0f;
    for (float threshold : {0.0f, 0.3f, 0.6f}) {
        SCOPED_TRACE(threshold);
        test::FlatSailZone z({{-4, 1, 0}, {0, 1, 0}, {0, 3, 0}, {-4, 3, 0}});
        auto owned = std::make_unique<T_BlocScriptDecoupe>();
        T_BlocScriptDecoupe& bloc = *owned;
        bloc.f_typeDecoupe = T_TypeDecoupe::TD_HorizontalBH;
        bloc.f_typeSeparationZone = 1;
        bloc.f_largeurPanneau = 0.6f;
        bloc.f_panelWidthEvolution = 1.0f;
        bloc.f_RepartitionLargeurActive = true;
        bloc.f_SeuilRepartition_PourcentageLargeurPanneau = threshold;
        z.zone().GetscriptDecoupe().Ajouter(std::move(owned));
        Script_reconstruire_selon_script(z.zone(), false, nullptr);
        ASSERT_EQ(z.zone().NbCoutures(), 3);
        if (threshold == 0.0f)
            w = z.zone().LargeurPanneau(3, nullptr, 0);
        const float expected = threshold * 0.6f > w ? (3 * 0.6f + w) / 4 : 0.6f;
        for (int32_t i = 0; i < 3; ++i)
            EXPECT_NEAR(z.zone().LargeurPanneau(i, nullptr, 0), expected, 2e-3f) << i;
        // The block keeps its stored settings.
        EXPECT_FLOAT_EQ(bloc.f_largeurPanneau, 0.6f);
        EXPECT_FALSE(bloc.f_critereMaxNombrePanneauDansBlocUtilise);
    }
    EXPECT_GT(w, 0.18f);
    EXPECT_LT(w, 0.36f);
}

TEST(ScriptReadjustment, TheBlockKeepsItsSettingsWhenARerunFailsToStraighten) {
    // A stand-in parallel search that lays a seam the target width above the last one (none past
    // the top) and reports every straightening as failed.
    test::FlatSailZone z({{-4, 1, 0}, {0, 1, 0}, {0, 3, 0}, {-4, 3, 0}});
    bool capSeen = false;
    ScriptSeamSearches fake;
    fake.Script_RechercherCoutureParallele =
        [&capSeen](t_arbre_zones& p_zone, t_reference_decoupe&, t_correction_decoupe& p_correction,
                   T_BlocScriptDecoupe& p_bloc, int32_t p_count, const t_polygone_2d&, const t_polygone_2d&,
                   bool& pv_straightOk) -> std::unique_ptr<t_couture> {
        pv_straightOk = false;
        capSeen = capSeen || p_bloc.f_critereMaxNombrePanneauDansBlocUtilise;
        const float last =
            p_zone.NbCoutures() == 0 ? 1.0f : p_zone.get_couture(p_zone.NbCoutures() - 1)->GetPDebut()[1];
        const float y =
            last + p_bloc.GetLargeurEvolutivePanneau(p_count) + p_correction.GetDecallageCorrection();
        if (!(y < 2.99f))
            return nullptr;
        return test::seam_between(p_zone, {-1, y, 0}, {-3, y, 0});
    };
    const ScopedScriptSeamSearches searches(std::move(fake));
    auto owned = std::make_unique<T_BlocScriptDecoupe>();
    T_BlocScriptDecoupe& bloc = *owned;
    bloc.f_typeDecoupe = T_TypeDecoupe::TD_HorizontalBH;
    bloc.f_typeSeparationZone = 1;
    bloc.f_largeurPanneau = 0.6f;
    bloc.f_panelWidthEvolution = 1.0f;
    bloc.f_RepartitionLargeurActive = true;
    bloc.f_SeuilRepartition_PourcentageLargeurPanneau = 0.9f;
    bloc.f_critereMaxNombrePanneauDansBloc = 7; // not in use
    z.zone().GetscriptDecoupe().Ajouter(std::move(owned));
    Script_reconstruire_selon_script(z.zone(), false, nullptr);
    // The block was laid again under a panel cap, and still has its own settings afterwards.
    EXPECT_TRUE(capSeen);
    EXPECT_FLOAT_EQ(bloc.f_largeurPanneau, 0.6f);
    EXPECT_FALSE(bloc.f_critereMaxNombrePanneauDansBlocUtilise);
    EXPECT_EQ(bloc.f_critereMaxNombrePanneauDansBloc, 7);
}

// A finger block of width p_width laid on the 4 x 2 rectangle, spread when its last panel is below
// p_threshold of the width; the number of panels.
int32_t readjust_fingers(float p_width, float p_threshold, float* pv_finger = nullptr,
                         float* pv_storedWidth = nullptr) {
    test::FlatSailZone z({{-4, 1, 0}, {0, 1, 0}, {0, 3, 0}, {-4, 3, 0}});
    auto owned = std::make_unique<T_BlocScriptDecoupe>();
    T_BlocScriptDecoupe& bloc = *owned;
    bloc.f_typeDecoupe = T_TypeDecoupe::TD_PatchDoigtsBG;
    bloc.f_typeSeparationZone = 1;
    bloc.f_largeurPanneau = p_width;
    bloc.f_panelWidthEvolution = 1.0f;
    bloc.f_PatchDoigtsRatio = 0.5f;
    bloc.f_RepartitionLargeurActive = true;
    bloc.f_SeuilRepartition_PourcentageLargeurPanneau = p_threshold;
    z.zone().GetscriptDecoupe().Ajouter(std::move(owned));
    Script_reconstruire_selon_script(z.zone(), false, nullptr);
    if (pv_finger != nullptr)
        *pv_finger = z.zone().LargeurPanneau(1, nullptr, 0);
    if (pv_storedWidth != nullptr)
        *pv_storedWidth = bloc.f_largeurPanneau;
    return z.zone().GetNbPanneaux();
}

TEST(ScriptReadjustment, NarrowerFingersUntilOneMoreComesOutThenTheLastWidthWithoutIt) {
    const test::ScopedLayoutScriptOperations operations;
    // Fingers of 0.5 make 11 panels, the last one narrow; the width goes down by 0.5 / 10 / 11
    // per pass.
    ASSERT_EQ(readjust_fingers(0.5f, 0.0f), 11);
    float finger = 0.0f;
    float stored = 0.0f;
    EXPECT_EQ(readjust_fingers(0.5f, 0.95f, &finger, &stored), 11);
    EXPECT_FLOAT_EQ(stored, 0.5f);
    const float step = 0.5f / 10.0f / 11.0f;
    const float passes = (0.5f - finger) / step;
    const auto kept = static_cast<int32_t>(std::lround(passes));
    EXPECT_NEAR(passes, static_cast<float>(kept), 0.3f);
    ASSERT_GE(kept, 1);
    // The kept width is the narrowest without a panel more.
    EXPECT_EQ(readjust_fingers(0.5f - static_cast<float>(kept) * step, 0.0f), 11);
    EXPECT_EQ(readjust_fingers(0.5f - static_cast<float>(kept + 1) * step, 0.0f), 12);
}

// The rectangle x in [-4.5, -0.5], y in [1, 3], centred on the axis x = -2.5 of the flat sail
// (tack at the origin, clew at (-5, 0)), with a finger block in its script: its panels are
// bounded by seam pairs.
struct SymmetricFingers {
    explicit SymmetricFingers(const t_triangle& p_sail = test::flat_sail_corners(), float p_shift = 0.0f)
        : z({{-4.5f + p_shift, 1, 0},
             {-0.5f + p_shift, 1, 0},
             {-0.5f + p_shift, 3, 0},
             {-4.5f + p_shift, 3, 0}},
            p_sail) {
        auto owned = std::make_unique<T_BlocScriptDecoupe>();
        bloc = owned.get();
        bloc->f_typeDecoupe = T_TypeDecoupe::TD_PatchDoigtsBG;
        bloc->f_recouvrement = 0.02f;
        z.zone().GetscriptDecoupe().Ajouter(std::move(owned));
    }
    void seam(t_vect3 p_from, t_vect3 p_to) {
        z.zone().ajouter_couture(test::seam_between(z.zone(), p_from, p_to));
    }
    void expect_seam(int32_t p_index, t_vect3 p_start, t_vect3 p_end) {
        SCOPED_TRACE(p_index);
        t_couture& s = *z.zone().get_couture(p_index);
        EXPECT_NEAR(vect3_distance(s.GetPDebut(), p_start), 0.0f, 2e-3f);
        EXPECT_NEAR(vect3_distance(s.GetPFin(), p_end), 0.0f, 2e-3f);
    }

    test::FlatSailZone z;
    T_BlocScriptDecoupe* bloc = nullptr;
};

TEST(ScriptReadjustment, SymmetricalFingersAreMirroredAboutTheSailsAxis) {
    // Four seams: the last two become the mirror images of the first two.
    SymmetricFingers f;
    f.seam({-4, 1, 0}, {-3.5f, 3, 0});
    f.seam({-3, 1, 0}, {-3.2f, 3, 0});
    f.seam({-1, 1, 0}, {-1, 3, 0});
    f.seam({-1.5f, 1, 0}, {-1.5f, 3, 0});
    ASSERT_EQ(f.z.zone().GetNbPanneaux(), 3);
    Script_MoveSeamsToGetSymmetricalPatchDoigts(f.z.zone(), *f.bloc);
    f.expect_seam(0, {-4, 1, 0}, {-3.5f, 3, 0});
    f.expect_seam(2, {-2.0f, 1, 0}, {-1.8f, 3, 0});
    f.expect_seam(3, {-1.0f, 1, 0}, {-1.5f, 3, 0});
}

TEST(ScriptReadjustment, AnOddSeamCountOnlyBringsTheMiddleSeamToTheAxis) {
    // Three seams make two finger panels: the first seam's end moves to the axis, half the
    // overlap back towards where it was; nothing is mirrored.
    SymmetricFingers f;
    f.seam({-4, 1, 0}, {-3, 3, 0});
    f.seam({-2, 1, 0}, {-1.5f, 3, 0});
    f.seam({-1, 1, 0}, {-1, 3, 0});
    ASSERT_EQ(f.z.zone().GetNbPanneaux(), 2);
    Script_MoveSeamsToGetSymmetricalPatchDoigts(f.z.zone(), *f.bloc);
    f.expect_seam(0, {-4, 1, 0}, {-2.51f, 3, 0});
    f.expect_seam(1, {-2, 1, 0}, {-1.5f, 3, 0});
    f.expect_seam(2, {-1, 1, 0}, {-1, 3, 0});
}

TEST(ScriptReadjustment, ASailWithoutSymmetryOrAZoneOffItsAxisKeepsItsSeams) {
    t_triangle skewed = test::flat_sail_corners();
    skewed.drisse = {1, 10, 0};
    skewed.corne = {-4, 10, 0};
    SymmetricFingers leaning(skewed);
    // Either way off the axis of the symmetric sail.
    SymmetricFingers aft(test::flat_sail_corners(), -0.5f);
    SymmetricFingers forward(test::flat_sail_corners(), 0.5f);
    for (SymmetricFingers* f : {&leaning, &aft, &forward}) {
        f->seam({-3.8f, 1, 0}, {-3.8f, 3, 0});
        f->seam({-1.5f, 1, 0}, {-1.5f, 3, 0});
        Script_MoveSeamsToGetSymmetricalPatchDoigts(f->z.zone(), *f->bloc);
        f->expect_seam(0, {-3.8f, 1, 0}, {-3.8f, 3, 0});
        f->expect_seam(1, {-1.5f, 1, 0}, {-1.5f, 3, 0});
    }
}

} // namespace
} // namespace tv

namespace tv {
namespace {

// The 4 x 2 rectangle x in [-4, 0], y in [1, 3] with a finger block of thickness p_thickness (two
// thicknesses at most) in its script and five seams from the bottom edge leaning left up to the
// top; its last panel is the strip between the last two, its base the bottom edge from x = -3.5
// to -3.
struct FingerEdge {
    explicit FingerEdge(float p_thickness) {
        auto owned = std::make_unique<T_BlocScriptDecoupe>();
        owned->f_typeDecoupe = T_TypeDecoupe::TD_PatchDoigtsBG;
        owned->f_PatchDoigtsOuBlockThicknessOffset = p_thickness;
        owned->f_PatchDoigtsOuBlockThicknessOffsetPanelCount = 2;
        zone().GetscriptDecoupe().Ajouter(std::move(owned));
        for (float x : {-1.0f, -2.0f, -2.5f, -3.0f, -3.5f})
            zone().ajouter_couture(test::seam_between(zone(), {x, 1, 0}, {x - 0.3f, 3, 0}));
    }
    t_arbre_zones& zone() { return z.zone(); }
    void readjust() {
        t_reference_decoupe reference;
        reference.SetPoint(zone().Getcontour_zone()->Projeter_Point3d_Sur_PlanRef({-3.5f, 1, 0}));
        Script_ReAjusterCouturesApresPoseScripts(zone(), reference);
    }
    void expect_seam(int32_t p_index, t_vect3 p_start, t_vect3 p_end) {
        SCOPED_TRACE(p_index);
        t_couture& s = *zone().get_couture(p_index);
        EXPECT_NEAR(vect3_distance(s.GetPDebut(), p_start), 0.0f, 2e-3f);
        EXPECT_NEAR(vect3_distance(s.GetPFin(), p_end), 0.0f, 2e-3f);
    }

    test::FlatSailZone z{{{-4, 1, 0}, {0, 1, 0}, {0, 3, 0}, {-4, 3, 0}}};
};

TEST(ScriptReadjustment, FingerSeamsCrossingTheThickenedEdgeFollowIt) {
    FingerEdge f(0.01f);
    f.readjust();
    // Seam 3 crosses the base moved up by one thickness: it now runs along it from the left side
    // to the crossing, then up as it did. Seam 1, two thicknesses up, does not cross that base.
    f.expect_seam(3, {-4, 1.01f, 0}, {-3.3f, 3, 0});
    EXPECT_EQ(f.zone().get_couture(3)->Getcourbe()->GetType_courbe(), t_type_courbe::bezier);
    EXPECT_TRUE(f.zone().get_couture(3)->Getcourbe()->GetIsPolyline());
    f.expect_seam(1, {-2, 1, 0}, {-2.3f, 3, 0});
    f.expect_seam(4, {-3.5f, 1, 0}, {-3.8f, 3, 0});

    // A thickness of 1e-4 or less changes nothing.
    FingerEdge thin(1e-4f);
    thin.readjust();
    thin.expect_seam(3, {-3, 1, 0}, {-3.3f, 3, 0});
}

TEST(ScriptReadjustment, APanelNearlyLevelIsTurnedLevel) {
    // The rectangle develops level: turned by r its edges lie r off the horizontal; within the
    // adjustment of 0.1 the rotation grows by that angle (flipped, by its negative).
    const test::ScopedLayoutScriptOperations operations;
    const struct {
        float rotation;
        bool flip;
        float expected;
    } cases[] = {{0.05f, false, 0.1f}, {0.05f, true, 0.1f}, {0.15f, false, 0.15f}, {0.0f, false, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rotation);
        SCOPED_TRACE(c.flip);
        test::FlatSailZone z({{-4, 1, 0}, {0, 1, 0}, {0, 3, 0}, {-4, 3, 0}});
        auto owned = std::make_unique<T_BlocScriptDecoupe>();
        owned->f_RotatePanelsAdjustement = 0.1f;
        t_infoPanneau& info = *z.zone().Getliste_infosPanneaux().get_InfoPanneau(0);
        info.f_scriptSource = owned.get();
        info.f_RotatePanel = c.rotation;
        info.f_FlipPanel = c.flip;
        z.zone().GetscriptDecoupe().Ajouter(std::move(owned));
        Script_ReAjusterRotationPanneauxApresPoseScripts(z.zone());
        EXPECT_NEAR(info.f_RotatePanel, c.expected, 1e-4f);
        // Without a source block nothing turns.
        info.f_scriptSource = nullptr;
        Script_ReAjusterRotationPanneauxApresPoseScripts(z.zone());
        EXPECT_NEAR(info.f_RotatePanel, c.expected, 1e-4f);
    }
}

} // namespace
} // namespace tv
