#include "script_operations/script_searches.h"

#include "surface_zone_fixtures.h"

#include "zones/zone_fixtures.h"

#include "curves/polygone_2d.h"
#include "foundation/vect_math.h"
#include "seams/couture.h"
#include "seams/couture_geo.h"
#include "surface/contour_zone.h"
#include "zones/arbre_zones.h"
#include "zones/script_decoupe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>

namespace tv {
namespace {

// The 4 x 2 rectangle x in [-4, 0], y in [1, 3] of the flat sail; its plane frame is the sail's
// moved by (2, -2).
test::FlatSailZone star_rectangle() {
    return test::FlatSailZone({{-4, 1, 0}, {0, 1, 0}, {0, 3, 0}, {-4, 3, 0}});
}

t_vect2 star_plane(t_arbre_zones& p_zone, t_vect3 p_point) {
    return p_zone.Getcontour_zone()->Projeter_Point3d_Sur_PlanRef(p_point);
}

// The chord along the bottom to the lower right corner, the reference point at (-3, 1),
// advancing up.
void star_reference(t_arbre_zones& p_zone, t_reference_decoupe& pv_reference) {
    (void)p_zone.Getcontour_zone()->Getpolygone_projete();
    pv_reference.GetPolygone().Ajouter(star_plane(p_zone, {-4, 1, 0}));
    pv_reference.GetPolygone().Ajouter(star_plane(p_zone, {0, 1, 0}));
    pv_reference.SetPoint(star_plane(p_zone, {-3, 1, 0}));
    pv_reference.SetDirection({0.0f, 2.0f});
}

std::unique_ptr<T_BlocScriptDecoupe> star_block(float p_width) {
    auto bloc = std::make_unique<T_BlocScriptDecoupe>();
    bloc->f_typeDecoupe = T_TypeDecoupe::TD_PatchEtoileBG;
    bloc->f_typeSeparationZone = 0;
    bloc->f_largeurPanneau = p_width;
    bloc->f_panelWidthEvolution = 1.0f;
    bloc->f_recouvrement = 0.02f;
    bloc->f_VariableRecouvrement = "Overlap";
    bloc->f_SeamsLinearMassKGpM = 0.05f;
    return bloc;
}

// The seam's ends in the sail, in either order, against the expected ones.
void star_expect_ends(t_couture& p_seam, t_vect2 p_a, t_vect2 p_b) {
    const t_vect3 s = p_seam.GetPDebut();
    const t_vect3 e = p_seam.GetPFin();
    const bool forward = std::hypot(s[0] - p_a[0], s[1] - p_a[1]) < std::hypot(e[0] - p_a[0], e[1] - p_a[1]);
    const t_vect3 a = forward ? s : e;
    const t_vect3 b = forward ? e : s;
    EXPECT_NEAR(a[0], p_a[0], 2e-3f);
    EXPECT_NEAR(a[1], p_a[1], 2e-3f);
    EXPECT_NEAR(b[0], p_b[0], 2e-3f);
    EXPECT_NEAR(b[1], p_b[1], 2e-3f);
}

void star_expect_block_settings(t_couture& p_seam) {
    EXPECT_NE(dynamic_cast<t_couture_Geo*>(&p_seam), nullptr);
    EXPECT_TRUE(p_seam.GetCreeFromScript());
    EXPECT_EQ(p_seam.Getrecouvrement(), 0.0f);
    EXPECT_TRUE(p_seam.GetVariableRecouvrement().empty());
    EXPECT_NE(p_seam.GetAdditionalMassSettings(), nullptr);
}

TEST(ScriptSearchStar, AZoneWithoutSeamsGetsOneSeamAcrossToTheChordEnd) {
    test::FlatSailZone z = star_rectangle();
    t_reference_decoupe reference;
    star_reference(z.zone(), reference);
    auto bloc = star_block(0.4f);
    t_correction_decoupe correction;
    correction.SetDecallageCorrection(0.1f);
    std::unique_ptr<t_couture> seam1;
    std::unique_ptr<t_couture> seam2;
    Script_RechercherCouturesEtoiles_old(z.zone(), reference, correction, *bloc, 0, seam1, seam2);
    EXPECT_EQ(seam1, nullptr);
    ASSERT_NE(seam2, nullptr);
    // Half of 0.4 + 0.1 up from the reference point, along the chord to the left edge, then to
    // the chord's far end.
    star_expect_ends(*seam2, {-4, 1.25f}, {0, 1});
    star_expect_block_settings(*seam2);
    EXPECT_EQ(z.zone().NbCoutures(), 0);
}

TEST(ScriptSearchStar, LaterRaysAreWedgesMeetingOnTheOutline) {
    test::FlatSailZone z = star_rectangle();
    z.zone().ajouter_couture(test::seam_between(z.zone(), {-1, 2.9f, 0}, {-3, 2.9f, 0}));
    t_reference_decoupe reference;
    star_reference(z.zone(), reference);
    auto bloc = star_block(0.5f);
    t_correction_decoupe correction;
    std::unique_ptr<t_couture> seam1;
    std::unique_ptr<t_couture> seam2;
    Script_RechercherCouturesEtoiles_old(z.zone(), reference, correction, *bloc, 1, seam1, seam2);
    ASSERT_NE(seam1, nullptr);
    ASSERT_NE(seam2, nullptr);
    // The ray from (-3, 1) tilted up by an eighth of a half turn from the chord ends on the right
    // edge at (0, 1 + 3 tan); its parallels a quarter below and above meet the bottom.
    const float slope = std::tan(std::numbers::pi_v<float> / 8.0f);
    const t_vect2 end{0.0f, 1.0f + 3.0f * slope};
    star_expect_ends(*seam1, {-3.0f + 0.25f / slope, 1.0f}, end);
    star_expect_ends(*seam2, {-3.0f - 0.25f / slope, 1.0f}, end);
    star_expect_block_settings(*seam1);
    star_expect_block_settings(*seam2);
}

TEST(ScriptSearchStar, ASecondSeamMissingTheZoneKeepsTheFirst) {
    test::FlatSailZone z = star_rectangle();
    z.zone().ajouter_couture(test::seam_between(z.zone(), {-1, 1.1f, 0}, {-3, 1.1f, 0}));
    t_reference_decoupe reference;
    (void)z.zone().Getcontour_zone()->Getpolygone_projete();
    // A chord across at 2.5: the tilted ray runs close under the top, its upper parallel a whole
    // width away passes above the zone.
    reference.GetPolygone().Ajouter(star_plane(z.zone(), {-4, 2.5f, 0}));
    reference.GetPolygone().Ajouter(star_plane(z.zone(), {0, 2.5f, 0}));
    reference.SetPoint(star_plane(z.zone(), {-3, 2.5f, 0}));
    reference.SetDirection({0.0f, 1.0f});
    auto bloc = star_block(2.0f);
    t_correction_decoupe correction;
    std::unique_ptr<t_couture> seam1;
    std::unique_ptr<t_couture> seam2;
    Script_RechercherCouturesEtoiles_old(z.zone(), reference, correction, *bloc, 1, seam1, seam2);
    ASSERT_NE(seam1, nullptr);
    EXPECT_EQ(seam2, nullptr);
    // The ray meets the top at E; the lower parallel from (-3, 1.5) meets the left edge first.
    const float slope = std::tan(std::numbers::pi_v<float> / 8.0f);
    star_expect_ends(*seam1, {-4.0f, 1.5f - slope}, {-3.0f + 0.5f / slope, 3.0f});
}

TEST(ScriptSearchStar, AMissedRayGivesNoSeam) {
    test::FlatSailZone z = star_rectangle();
    z.zone().ajouter_couture(test::seam_between(z.zone(), {-1, 2.9f, 0}, {-3, 2.9f, 0}));
    t_reference_decoupe reference;
    star_reference(z.zone(), reference);
    // The reference point far outside the zone: the ray misses it.
    reference.SetPoint(star_plane(z.zone(), {-3, 20, 0}));
    auto bloc = star_block(0.5f);
    t_correction_decoupe correction;
    std::unique_ptr<t_couture> seam1;
    std::unique_ptr<t_couture> seam2;
    Script_RechercherCouturesEtoiles_old(z.zone(), reference, correction, *bloc, 1, seam1, seam2);
    EXPECT_EQ(seam1, nullptr);
    EXPECT_EQ(seam2, nullptr);
}

} // namespace
} // namespace tv
