/*
 * Runs the search for the first two seams of an advanced cross cut block on a small flat rectangle
 * and checks where they land. Helpers build the zone, a reference along its bottom edge and a
 * block 0.5 wide; each test then calls the search and reads the pair from two owning pointers. The
 * block and the correction are outputs too, since the search writes its coefficient and offset
 * back into them. The sign of the width coefficient picks the path: positive places the pair once,
 * negative repeats with a shrinking offset until the developed panels fit.
 */
#include "script_operations/script_searches.h"

#include "surface_zone_fixtures.h"

#include "zones/zone_fixtures.h"

#include "curves/polygone_2d.h"
#include "flat_panels/image_base.h"
#include "foundation/vect_math.h"
#include "seams/couture.h"
#include "seams/couture_geo.h"
#include "surface/contour_zone.h"
#include "zones/arbre_zones.h"
#include "zones/script_decoupe.h"
#include "zones/zone_operations.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace tv {
namespace {

// Plane coordinates come from the zone's own contour, so a point is converted with the zone it
// will be used in.
t_vect2 advanced_test_plane(t_arbre_zones& p_zone, t_vect3 p_point) {
    return p_zone.Getcontour_zone()->Projeter_Point3d_Sur_PlanRef(p_point);
}

// The 4 x 2 rectangle x in [-4, 0], y in [1, 3] of the flat sail: its foot is the bottom, so the
// foot chord runs along the reference chord and the offset is the block width.
test::FlatSailZone advanced_test_rectangle() {
    return test::FlatSailZone({{-4, 1, 0}, {0, 1, 0}, {0, 3, 0}, {-4, 3, 0}});
}

// The chord runs left to right along the bottom edge and the reference point is its left end. The
// points pass through the projection, whereas the direction is given directly in plane
// coordinates.
void advanced_test_reference(t_arbre_zones& p_zone, t_reference_decoupe& pv_reference) {
    (void)p_zone.Getcontour_zone()->Getpolygone_projete();
    pv_reference.GetPolygone().Ajouter(advanced_test_plane(p_zone, {-4, 1, 0}));
    pv_reference.GetPolygone().Ajouter(advanced_test_plane(p_zone, {0, 1, 0}));
    pv_reference.SetPoint(advanced_test_plane(p_zone, {-4, 1, 0}));
    pv_reference.SetDirection({0.0f, 1.0f});
}

std::unique_ptr<T_BlocScriptDecoupe> advanced_test_block(float p_coefficient, float p_position) {
    auto bloc = std::make_unique<T_BlocScriptDecoupe>();
    bloc->f_typeDecoupe = T_TypeDecoupe::TD_AdvancedCrossCut;
    // With 1 the width is taken from f_largeurPanneau, so the expected offsets are plain multiples
    // of 0.5.
    bloc->f_typeSeparationZone = 1;
    bloc->f_largeurPanneau = 0.5f;
    bloc->f_panelWidthEvolution = 1.0f;
    bloc->f_recouvrement = 0.0f;
    bloc->f_CoeffLargeurAdvancedXcutScript = p_coefficient;
    bloc->f_CoeffPosPremiereCoutureAdvancedXcutScript = p_position;
    bloc->f_MethodeCalculAdvancedXcutScript = 0;
    return bloc;
}

// The heights of the seam's two ends above the sail's origin.
void advanced_test_expect_level(t_couture& p_seam, float p_right, float p_left) {
    const t_vect3 s = p_seam.GetPDebut();
    const t_vect3 e = p_seam.GetPFin();
    // The seam may be drawn either way, so its ends are told apart by x before their heights are
    // compared.
    const t_vect3 right = s[0] > e[0] ? s : e;
    const t_vect3 left = s[0] > e[0] ? e : s;
    // Ends at x = 0 and x = -4 mean the seam spans the whole rectangle. The tolerance of 0.002 is
    // smaller than one search step of 0.5 / 80 = 0.00625, so a seam that is one pass off fails.
    EXPECT_NEAR(right[0], 0.0f, 2e-3f);
    EXPECT_NEAR(right[1], p_right, 2e-3f);
    EXPECT_NEAR(left[0], -4.0f, 2e-3f);
    EXPECT_NEAR(left[1], p_left, 2e-3f);
}

TEST(ScriptSearchAdvancedCrossCut, APositiveCoefficientScalesTheOffsetInOnePass) {
    struct AdvancedPositionCase {
        const char* name;
        float position;
        float diagonalRight; // the diagonal's end on the right edge
        float diagonalLeft;
    };
    // The far seam at 1.1 x 0.5 above the foot; the diagonal from the right edge at the position
    // coefficient's share of that towards the middle of the far seam's left end and the foot's.
    const std::vector<AdvancedPositionCase> cases = {
        {"half way", 0.5f, 1.275f, 1.275f},
        // 0.99 acts as 0.95: from (0, 1.5225) towards (-4, 1.275).
        {"a coefficient above 0.95 is capped", 0.99f, 1.5225f, 1.275f},
    };
    for (const AdvancedPositionCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::FlatSailZone z = advanced_test_rectangle();
        t_reference_decoupe reference;
        advanced_test_reference(z.zone(), reference);
        auto bloc = advanced_test_block(1.1f, c.position);
        t_correction_decoupe correction;
        // A leftover correction must not count here: added to the offset 1.1 x 0.5 = 0.55, it
        // would lift the far seam from 1.55 to 1.85.
        correction.SetDecallageCorrection(0.3f);
        std::unique_ptr<t_couture> diagonal;
        std::unique_ptr<t_couture> far;
        bool straightOk = false;
        Script_RechercherPremieresCouturesAdvancedCrossCut(z.zone(), reference, correction, *bloc, 0,
                                                           diagonal, far, straightOk);
        ASSERT_NE(far, nullptr);
        ASSERT_NE(diagonal, nullptr);
        advanced_test_expect_level(*far, 1.55f, 1.55f);
        advanced_test_expect_level(*diagonal, c.diagonalRight, c.diagonalLeft);
        // Set although the block does not ask for a straight edge.
        EXPECT_TRUE(straightOk);
        // The pair belongs to the caller's pointers and the zone keeps neither seam.
        EXPECT_EQ(z.zone().NbCoutures(), 0);
        EXPECT_EQ(correction.GetDecallageCorrection(), 0.0f);
        EXPECT_FLOAT_EQ(bloc->f_CoeffLargeurAdvancedXcutScript, 1.1f);
    }
}

TEST(ScriptSearchAdvancedCrossCut, TheWidthSearchNarrowsThePairUntilItFitsTheCloth) {
    test::FlatSailZone z = advanced_test_rectangle();
    t_reference_decoupe reference;
    advanced_test_reference(z.zone(), reference);
    auto bloc = advanced_test_block(-1.0f, 0.5f);
    t_correction_decoupe correction;
    std::unique_ptr<t_couture> diagonal;
    std::unique_ptr<t_couture> far;
    bool straightOk = false;
    Script_RechercherPremieresCouturesAdvancedCrossCut(z.zone(), reference, correction, *bloc, 0, diagonal,
                                                       far, straightOk);
    ASSERT_NE(far, nullptr);
    ASSERT_NE(diagonal, nullptr);
    EXPECT_EQ(z.zone().NbCoutures(), 0);
    // Two strips of 0.25 nest to 0.5, not below 0.498: the second pass lowers the offset by 1/80.
    const float offset = 0.5f - 0.5f / 80.0f;
    advanced_test_expect_level(*far, 1.0f + offset, 1.0f + offset);
    // One step down, -0.00625, is left in the correction, giving the offset 0.49375.
    EXPECT_NEAR(correction.GetDecallageCorrection(), -0.5f / 80.0f, 1e-6f);
    // The coefficient found is stored with its minus sign, here -0.9875.
    EXPECT_NEAR(bloc->f_CoeffLargeurAdvancedXcutScript, -offset / 0.5f, 1e-5f);
}

TEST(ScriptSearchAdvancedCrossCut, APairThatNeverFitsStopsAfterTheLastPass) {
    test::FlatSailZone z = advanced_test_rectangle();
    t_reference_decoupe reference;
    advanced_test_reference(z.zone(), reference);
    auto bloc = advanced_test_block(-1.0f, 0.5f);
    int32_t developments = 0;
    ZonePanelOperations panels;
    // A null image counts as a pair that does not fit, which drives the search through all its
    // passes.
    panels.PanneauDeveloppe = [&developments](t_arbre_zones& p_zone, const t_demandePanneauDeveloppe&) {
        ++developments;
        // Both seams of the pass are in the zone while its panels are developed.
        EXPECT_EQ(p_zone.NbCoutures(), 2);
        return std::unique_ptr<t_ImageBase>();
    };
    // Declared after the counter, which the lambda holds by reference and which therefore outlives
    // it.
    const test::ScopedZoneOperations standIn(std::move(panels));
    t_correction_decoupe correction;
    std::unique_ptr<t_couture> diagonal;
    std::unique_ptr<t_couture> far;
    bool straightOk = false;
    Script_RechercherPremieresCouturesAdvancedCrossCut(z.zone(), reference, correction, *bloc, 0, diagonal,
                                                       far, straightOk);
    // Two panels are developed in each of 71 passes, 142 in all.
    EXPECT_EQ(developments, 2 * 71);
    // When the passes run out, the caller still receives a pair, though it never fitted.
    EXPECT_NE(far, nullptr);
    EXPECT_NE(diagonal, nullptr);
    EXPECT_EQ(z.zone().NbCoutures(), 0);
    // The last failed pass lowers the correction as well, so it ends at 71 x 0.00625 = 0.44375
    // below zero.
    EXPECT_NEAR(correction.GetDecallageCorrection(), -71.0f * 0.5f / 80.0f, 1e-4f);
    // Without a fit the coefficient keeps its starting value.
    EXPECT_FLOAT_EQ(bloc->f_CoeffLargeurAdvancedXcutScript, -1.0f);
}

TEST(ScriptSearchAdvancedCrossCut, AMissedFarSeamGivesNoSeams) {
    test::FlatSailZone z = advanced_test_rectangle();
    t_reference_decoupe reference;
    advanced_test_reference(z.zone(), reference);
    // The offset 20 x 0.5 = 10 puts the far seam at y = 11, well above the top edge at 3, so it
    // meets no outline. The diagonal aims at the far seam's left end and falls with it.
    auto bloc = advanced_test_block(20.0f, 0.5f);
    t_correction_decoupe correction;
    std::unique_ptr<t_couture> diagonal;
    std::unique_ptr<t_couture> far;
    bool straightOk = false;
    Script_RechercherPremieresCouturesAdvancedCrossCut(z.zone(), reference, correction, *bloc, 0, diagonal,
                                                       far, straightOk);
    EXPECT_EQ(far, nullptr);
    EXPECT_EQ(diagonal, nullptr);
}

TEST(ScriptSearchAdvancedCrossCut, StraightEdgesStraightenThePairAndTakeItOutAgain) {
    test::FlatSailZone z = advanced_test_rectangle();
    t_reference_decoupe reference;
    advanced_test_reference(z.zone(), reference);
    auto bloc = advanced_test_block(1.1f, 0.5f);
    bloc->f_OneStraightEdge = 1;
    t_correction_decoupe correction;
    std::unique_ptr<t_couture> diagonal;
    std::unique_ptr<t_couture> far;
    bool straightOk = false;
    Script_RechercherPremieresCouturesAdvancedCrossCut(z.zone(), reference, correction, *bloc, 0, diagonal,
                                                       far, straightOk);
    ASSERT_NE(far, nullptr);
    ASSERT_NE(diagonal, nullptr);
    EXPECT_EQ(z.zone().NbCoutures(), 0);
    // A cast of a null pointer would also give null, so the checks above must come first for this
    // to show that the seam is no t_couture_Geo.
    EXPECT_EQ(dynamic_cast<t_couture_Geo*>(far.get()), nullptr);
    EXPECT_EQ(dynamic_cast<t_couture_Geo*>(diagonal.get()), nullptr);
    // Straightening leaves the far seam at the height it has without the option.
    advanced_test_expect_level(*far, 1.55f, 1.55f);
}

} // namespace
} // namespace tv
