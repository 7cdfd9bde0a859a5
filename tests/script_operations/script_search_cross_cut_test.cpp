/*
 * Checks where the cross-cut search puts the next seam of a zone, by running it on one flat
 * rectangle and comparing the ends of the returned seam with points worked out by hand. The
 * helpers build what a search needs: a zone, a reference with its chord, point and direction, and
 * a block of settings. Inputs are handed over in coordinates of the reference plane, while results
 * are read back in the sail. The last test runs the whole script rebuild instead and measures the
 * strips between the seams it leaves in the zone.
 */
#include "script_operations/script_searches.h"

#include "surface_zone_fixtures.h"

#include "support/recording_notifier.h"
#include "zones/zone_fixtures.h"

#include "curves/courbe.h"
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
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace tv {
namespace {

// The 4 x 2 rectangle x in [-4, 0], y in [1, 3] of the flat sail.
test::FlatSailZone cross_cut_rectangle() {
    return test::FlatSailZone({{-4, 1, 0}, {0, 1, 0}, {0, 3, 0}, {-4, 3, 0}});
}

// The search takes the chord, the reference point and the part left in coordinates of the
// reference plane, so points written in sail coordinates pass through here first.
t_vect2 cross_cut_plane(t_arbre_zones& p_zone, t_vect3 p_point) {
    return p_zone.Getcontour_zone()->Projeter_Point3d_Sur_PlanRef(p_point);
}

// The rectangle's bottom as the chord, its left end as the reference point, advancing up.
void cross_cut_bottom_reference(t_arbre_zones& p_zone, t_reference_decoupe& pv_reference) {
    (void)p_zone.Getcontour_zone()->Getpolygone_projete();
    pv_reference.GetPolygone().vider();
    pv_reference.GetPolygone().Ajouter(cross_cut_plane(p_zone, {-4, 1, 0}));
    pv_reference.GetPolygone().Ajouter(cross_cut_plane(p_zone, {0, 1, 0}));
    pv_reference.SetPoint(cross_cut_plane(p_zone, {-4, 1, 0}));
    // Taken from (-4, 2) to (-4, 1), this vector runs against the advance: with it the expected
    // seams lie above the bottom, at y = 1.5 for a width of 0.5.
    pv_reference.SetDirection(
        vect2_sub(cross_cut_plane(p_zone, {-4, 1, 0}), cross_cut_plane(p_zone, {-4, 2, 0})));
}

// Mode 1 places the seam by p_width; mode 2 places it by the number of panels still to lay, and
// p_width steps in when the measure fails.
std::unique_ptr<T_BlocScriptDecoupe> cross_cut_block(int32_t p_mode, float p_width) {
    auto bloc = std::make_unique<T_BlocScriptDecoupe>();
    bloc->f_typeDecoupe = T_TypeDecoupe::TD_CrossCut;
    bloc->f_typeSeparationZone = p_mode;
    bloc->f_largeurPanneau = p_width;
    // With 1 here the count does not change the width: the tests expect the seam of count 2 at the
    // same 0.5 from the reference point as that of count 0.
    bloc->f_panelWidthEvolution = 1.0f;
    return bloc;
}

// The search on the whole rectangle as the part still to cut.
std::unique_ptr<t_couture> cross_cut_search(t_arbre_zones& p_zone, t_reference_decoupe& p_reference,
                                            T_BlocScriptDecoupe& p_bloc, int32_t p_count,
                                            float p_correction = 0.0f) {
    t_correction_decoupe correction;
    correction.SetDecallageCorrection(p_correction);
    const t_polygone_2d& rest = p_zone.Getcontour_zone()->Getpolygone_projete();
    // The corner list stays empty, as the cases run through this helper give seams without it.
    const t_polygone_2d corners;
    return Script_RechercherCoutureCrossCut(p_zone, p_reference, correction, p_bloc, p_count, rest, corners);
}

// The seam's chord direction in the sail, ends ordered as the seam runs.
t_vect2 cross_cut_chord(t_couture& p_seam) {
    const t_vect3 a = p_seam.GetPDebut();
    const t_vect3 b = p_seam.GetPFin();
    // The z part is dropped because the sail lies in z = 0. The sign is kept: swapped ends would
    // turn (-1, 0) into (1, 0), so a seam running the wrong way shows.
    return {b[0] - a[0], b[1] - a[1]};
}

TEST(ScriptSearchCrossCut, OffsetsAnglesAndOrientation) {
    const float quarter = std::numbers::pi_v<float> / 4.0f;
    struct CrossCutOffsetCase {
        const char* name;
        int32_t count;
        float correction;
        // In the last two cases both angles are non-zero, so that using the wrong one shows. Count
        // 0 must turn by the script angle alone, and count 2 by a single angle between seams,
        // neither doubled nor added to the 0.3.
        float scriptAngle;
        float angleBetween;
        t_vect3 through; // a point of the seam's line in the sail
        t_vect2 chord;   // its direction as the seam runs, unit
    };
    const std::vector<CrossCutOffsetCase> cases = {
        // Ends right to left: the panel to lay lies on the seam's left, up the sail.
        {"width from the reference point", 0, 0.0f, 0.0f, 0.0f, {-2, 1.5f, 0}, {-1, 0}},
        {"the correction adds to the width", 1, 0.1f, 0.0f, 0.0f, {-2, 1.6f, 0}, {-1, 0}},
        // Offset and chord turned clockwise by a quarter: the offset points to (0.354, 0.354).
        {"the script angle turns the first seam",
         0,
         0.0f,
         quarter,
         0.3f,
         {-3.646f, 1.354f, 0},
         {-0.7071f, 0.7071f}},
        {"later seams take the angle between seams",
         2,
         0.0f,
         0.3f,
         quarter,
         {-3.646f, 1.354f, 0},
         {-0.7071f, 0.7071f}},
    };
    for (const CrossCutOffsetCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::FlatSailZone z = cross_cut_rectangle();
        t_reference_decoupe reference;
        cross_cut_bottom_reference(z.zone(), reference);
        auto owned = cross_cut_block(1, 0.5f);
        T_BlocScriptDecoupe& bloc = *owned;
        bloc.f_decallageScript = c.scriptAngle;
        bloc.f_decallageAngulaireEntreCoutures = c.angleBetween;
        std::unique_ptr<t_couture> seam = cross_cut_search(z.zone(), reference, bloc, c.count, c.correction);
        ASSERT_NE(seam, nullptr);
        // The search only builds the seam. The caller owns the result, and the zone does not gain
        // a seam from the call.
        EXPECT_EQ(z.zone().NbCoutures(), 0);
        t_vect2 chord = cross_cut_chord(*seam);
        vect2_normalize(chord);
        EXPECT_NEAR(chord[0], c.chord[0], 1e-3f);
        EXPECT_NEAR(chord[1], c.chord[1], 1e-3f);
        // Both ends on the line through the expected point.
        for (const t_vect3 end : {seam->GetPDebut(), seam->GetPFin()}) {
            const t_vect2 v{end[0] - c.through[0], end[1] - c.through[1]};
            // The expected chord has length 1, so the cross product is the signed distance from
            // the end to the expected line. With chord (-1, 0), an end lying 0.1 too high gives
            // 0.1 wherever it sits along the line.
            EXPECT_NEAR(vect2_cross(v, c.chord), 0.0f, 1e-3f);
        }
    }
}

TEST(ScriptSearchCrossCut, TheBlockSeam) {
    // 0 gives a geodesic seam and 1 a plain one carrying a cubic curve; the block's other settings
    // must reach the seam in both.
    for (const int32_t straightEdge : {0, 1}) {
        SCOPED_TRACE(straightEdge);
        test::FlatSailZone z = cross_cut_rectangle();
        z.zone().SetCouturesHautePrecision(true);
        t_reference_decoupe reference;
        cross_cut_bottom_reference(z.zone(), reference);
        auto owned = cross_cut_block(1, 0.5f);
        T_BlocScriptDecoupe& bloc = *owned;
        bloc.f_OneStraightEdge = straightEdge;
        bloc.f_recouvrement = 0.012f;
        bloc.f_VariableRecouvrement = "Overlap";
        // The two flags differ, so that a search mixing up the sides before and after the seam
        // would fail.
        bloc.f_DroitFilAvantCouture = true;
        bloc.f_DroitFilApresCouture = false;
        bloc.f_SeamsLinearMassKGpM = 0.05f;
        std::unique_ptr<t_couture> seam = cross_cut_search(z.zone(), reference, bloc, 0);
        ASSERT_NE(seam, nullptr);
        auto* geodesic = dynamic_cast<t_couture_Geo*>(seam.get());
        EXPECT_EQ(geodesic != nullptr, straightEdge == 0);
        if (straightEdge > 0) {
            ASSERT_NE(seam->Getcourbe(), nullptr);
            EXPECT_EQ(seam->Getcourbe()->GetType_courbe(), t_type_courbe::cubik);
        }
        EXPECT_TRUE(seam->GetCreeFromScript());
        EXPECT_FLOAT_EQ(seam->Getrecouvrement(), 0.012f);
        EXPECT_EQ(seam->GetVariableRecouvrement(), "Overlap");
        EXPECT_TRUE(seam->GetDroitFilAvant());
        EXPECT_FALSE(seam->GetDroitFilApres());
        // Only the presence of the settings is checked here, not the mass of 0.05 given to the
        // block.
        ASSERT_NE(seam->GetAdditionalMassSettings(), nullptr);
    }
}

// A panel development that records its calls and gives no panel, so that every measure fails.
ZonePanelOperations cross_cut_recording_development(int32_t& pv_calls) {
    ZonePanelOperations panels;
    // The counter is captured by reference, so it has to outlive the operations returned here.
    panels.PanneauDeveloppe = [&pv_calls](t_arbre_zones&, const t_demandePanneauDeveloppe&) {
        ++pv_calls;
        return std::unique_ptr<t_ImageBase>();
    };
    return panels;
}

// In mode 2 the offset is the measured width divided by the panels left, which is 4 minus the
// count: 2 / 4 = 0.5 for count 0 and 2 / 2 = 1.0 for count 2. When the measure fails the block
// width is shared instead, 1.2 / 4 = 0.3. A single panel left needs no seam to separate it, so the
// search returns null.
TEST(ScriptSearchCrossCut, PanelCountMode) {
    struct CrossCutCountCase {
        const char* name;
        int32_t count;
        bool failingMeasure;
        float height; // of the seam above the bottom; negative: no seam
    };
    // Four panels over the rectangle's height 2, the block width 1.2.
    const std::vector<CrossCutCountCase> cases = {
        {"the last panel's width shared among the panels left", 0, false, 0.5f},
        {"two panels left", 2, false, 1.0f},
        {"a failed measure takes the block width", 0, true, 0.3f},
        {"one panel left: no seam and no measure", 3, true, -1.0f},
    };
    for (const CrossCutCountCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::FlatSailZone z = cross_cut_rectangle();
        z.zone().SetidentificateurZone("Z");
        t_reference_decoupe reference;
        cross_cut_bottom_reference(z.zone(), reference);
        auto owned = cross_cut_block(2, 1.2f);
        T_BlocScriptDecoupe& bloc = *owned;
        bloc.f_nombrePanneauDansZone = 4;
        test::RecordingNotifier notifier;
        // Declared before the scoped operations that refer to it, and therefore destroyed after
        // them.
        int32_t developments = 0;
        // Stays null when the measure is meant to succeed; otherwise it is held until the
        // iteration ends.
        std::unique_ptr<test::ScopedZoneOperations> failing;
        if (c.failingMeasure)
            failing =
                std::make_unique<test::ScopedZoneOperations>(cross_cut_recording_development(developments));
        std::unique_ptr<t_couture> seam = cross_cut_search(z.zone(), reference, bloc, c.count);
        if (c.height < 0.0f) {
            EXPECT_EQ(seam, nullptr);
            // This case also installs the recording development, since without it the counter
            // would be 0 whatever the search did.
            EXPECT_EQ(developments, 0);
            EXPECT_TRUE(notifier.notices.empty());
            continue;
        }
        ASSERT_NE(seam, nullptr);
        EXPECT_NEAR(seam->GetPDebut()[1], 1.0f + c.height, 1e-3f);
        EXPECT_NEAR(seam->GetPFin()[1], 1.0f + c.height, 1e-3f);
        if (c.failingMeasure) {
            // The number of attempts is left open, but the comparison below accepts exactly one
            // notice, which names the zone by both its identifiers.
            EXPECT_GE(developments, 1);
            EXPECT_EQ(notifier.notices,
                      std::vector<std::string>{std::string(kMsgPanelCalcErrorCrossCut) + "Z / " +
                                               z.zone().GetidentificateurZoneGlobal()});
        } else {
            EXPECT_TRUE(notifier.notices.empty());
        }
    }
}

TEST(ScriptSearchCrossCut, FanIndicesLayTheSeamAcrossTheFan) {
    // The fan polygon: a slanted line across the rectangle's lower part, through (-2, 1.5).
    const t_vect2 fanDir{4.0f, 1.0f};
    struct CrossCutFanCase {
        const char* name;
        int32_t indice;
        bool perpendicular;
    };
    const std::vector<CrossCutFanCase> cases = {
        {"index 12", 12, true},
        {"index 16 without string-sail curves acts as 12", 16, true},
        {"other indices keep the chord", 3, false},
    };
    for (const CrossCutFanCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::FlatSailZone z = cross_cut_rectangle();
        t_reference_decoupe reference;
        cross_cut_bottom_reference(z.zone(), reference);
        // A chord that does not run along the fan's normal: the line from the offset point along
        // it meets the fan once.
        t_polygone_2d& fan = reference.GetPolygoneFanProjete();
        // The fan climbs 1 for every 4 across and runs from x = -6 to x = 2, so it reaches past
        // both sides of the rectangle.
        for (const t_vect3 p : {t_vect3{-6, 0.5f, 0}, t_vect3{-2, 1.5f, 0}, t_vect3{2, 2.5f, 0}})
            fan.Ajouter(cross_cut_plane(z.zone(), p));
        auto owned = cross_cut_block(1, 0.5f);
        T_BlocScriptDecoupe& bloc = *owned;
        bloc.f_indiceDirectionCrossCut = c.indice;
        std::unique_ptr<t_couture> seam = cross_cut_search(z.zone(), reference, bloc, 0);
        ASSERT_NE(seam, nullptr);
        const t_vect2 chord = cross_cut_chord(*seam);
        if (c.perpendicular) {
            // Dividing by the chord's length leaves a value that depends on the angle only. A seam
            // still lying flat would give 4 or -4 here, far from 0.
            EXPECT_NEAR(vect2_dot(chord, fanDir) / vect2_length(chord), 0.0f, 1e-3f);
            // Through the crossing of the offset line y = 1.5 with the fan: (-2, 1.5).
            const t_vect3 a = seam->GetPDebut();
            EXPECT_NEAR(vect2_cross({a[0] + 2.0f, a[1] - 1.5f}, chord), 0.0f, 1e-3f);
        } else {
            // The chord is not normalised, so this directly compares the heights of the two ends.
            EXPECT_NEAR(chord[1], 0.0f, 1e-3f);
        }
    }
}

TEST(ScriptSearchCrossCut, ALineMissingThePartLeftGivesNoSeam) {
    test::FlatSailZone z = cross_cut_rectangle();
    t_reference_decoupe reference;
    cross_cut_bottom_reference(z.zone(), reference);
    auto owned = cross_cut_block(1, 0.5f);
    T_BlocScriptDecoupe& bloc = *owned;
    // The part left: the rectangle's top half only.
    t_polygone_2d rest;
    // The first corner is repeated to close the outline. Its lower side is at y = 2, so the line
    // at 1 + 0.5 = 1.5 passes below it, while a width of 1.5 puts the line at 2.5, through its
    // middle.
    for (const t_vect3 p :
         {t_vect3{-4, 2, 0}, t_vect3{0, 2, 0}, t_vect3{0, 3, 0}, t_vect3{-4, 3, 0}, t_vect3{-4, 2, 0}})
        rest.Ajouter(cross_cut_plane(z.zone(), p));
    t_correction_decoupe correction;
    const t_polygone_2d corners;
    EXPECT_EQ(Script_RechercherCoutureCrossCut(z.zone(), reference, correction, bloc, 0, rest, corners),
              nullptr);
    // Further up the line crosses it.
    bloc.f_largeurPanneau = 1.5f;
    EXPECT_NE(Script_RechercherCoutureCrossCut(z.zone(), reference, correction, bloc, 0, rest, corners),
              nullptr);
    // A chord of length 0 gives a line without direction, which crosses nothing.
    reference.GetPolygone().vider();
    reference.GetPolygone().Ajouter(cross_cut_plane(z.zone(), {-4, 1, 0}));
    reference.GetPolygone().Ajouter(cross_cut_plane(z.zone(), {-4, 1, 0}));
    // The width is still the 1.5 that gave a seam just before, so the null result comes from the
    // chord alone.
    EXPECT_EQ(Script_RechercherCoutureCrossCut(z.zone(), reference, correction, bloc, 0, rest, corners),
              nullptr);
}

TEST(ScriptSearchCrossCut, TheRebuildLaysStripsOfTheTargetWidth) {
    // Declared first, so that the operations are in place for the rebuild and are released last.
    const test::ScopedLayoutScriptOperations operations;
    test::FlatSailZone z = cross_cut_rectangle();
    auto bloc = cross_cut_block(1, 0.45f);
    // Seams square to the luff, advancing up the sail; without overlaps a strip develops to the
    // distance between its seams.
    bloc->f_indiceDirectionCrossCut = 7;
    bloc->f_recouvrement = 0.0f;
    z.zone().GetscriptDecoupe().Ajouter(std::move(bloc));
    test::RecordingNotifier notifier;
    Script_reconstruire_selon_script(z.zone(), false, nullptr);
    // Seams are due at 1.45, 1.9, 2.35 and 2.8; a fifth at 3.25 would lie above the top edge at 3.
    // Stopping here on another count keeps the loop from judging the wrong strips.
    ASSERT_EQ(z.zone().NbCoutures(), 4);
    float below = 1.0f;
    for (int32_t i = 0; i < z.zone().NbCoutures(); ++i) {
        t_couture* seam = z.zone().get_couture(i);
        const float y = seam->GetPDebut()[1];
        EXPECT_NEAR(seam->GetPFin()[1], y, 1e-3f) << i;
        // Each strip is measured from the seam actually found below it, so small errors do not add
        // up on the way. This also requires the seams to be stored from the bottom up.
        EXPECT_NEAR(y - below, 0.45f, kScriptWidthTolerance) << i;
        below = y;
    }
    // What remains at the top, about 3 - 2.8 = 0.2, must be narrower than a strip, or another seam
    // would have fitted.
    EXPECT_LT(3.0f - below, 0.45f);
    EXPECT_TRUE(notifier.notices.empty());
}

} // namespace
} // namespace tv
