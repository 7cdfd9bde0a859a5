#include "script_operations/script_searches.h"

#include "surface_zone_fixtures.h"

#include "zones/zone_fixtures.h"

#include "curves/polygone_2d.h"
#include "foundation/vect_math.h"
#include "script_operations/script_rebuild.h"
#include "seams/couture.h"
#include "seams/couture_geo.h"
#include "surface/contour_zone.h"
#include "zones/arbre_zones.h"
#include "zones/script_decoupe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <vector>

namespace tv {
namespace {

constexpr float kRadialTestPi = std::numbers::pi_v<float>;

t_vect2 radial_plane(t_arbre_zones& p_zone, t_vect3 p_point) {
    return p_zone.Getcontour_zone()->Projeter_Point3d_Sur_PlanRef(p_point);
}

// The 4 x 2 rectangle x in [-4, 0], y in [1, 3] of the flat sail.
test::FlatSailZone radial_rectangle() {
    return test::FlatSailZone({{-4, 1, 0}, {0, 1, 0}, {0, 3, 0}, {-4, 3, 0}});
}

// The chord along the bottom, the fan's centre at its left end, advancing up.
void radial_reference(t_arbre_zones& p_zone, t_reference_decoupe& pv_reference) {
    (void)p_zone.Getcontour_zone()->Getpolygone_projete();
    pv_reference.GetPolygone().vider();
    pv_reference.GetPolygone().Ajouter(radial_plane(p_zone, {-4, 1, 0}));
    pv_reference.GetPolygone().Ajouter(radial_plane(p_zone, {0, 1, 0}));
    pv_reference.SetPoint(radial_plane(p_zone, {-4, 1, 0}));
    pv_reference.SetDirection({0.0f, 1.0f});
}

std::unique_ptr<T_BlocScriptDecoupe> radial_block(int32_t p_mode) {
    auto bloc = std::make_unique<T_BlocScriptDecoupe>();
    bloc->f_typeDecoupe = T_TypeDecoupe::TD_RadialBG;
    bloc->f_typeSeparationZone = p_mode;
    bloc->f_largeurPanneau = 0.5f;
    bloc->f_panelWidthEvolution = 1.0f;
    bloc->f_nombrePanneauDansZone = 4;
    bloc->f_recouvrement = 0.01f;
    bloc->f_VariableRecouvrement = "Overlap";
    return bloc;
}

// The search with the zone's outline as the part left and the outline's points as its corners
// (or p_corners when given).
std::unique_ptr<t_couture> radial_search(t_arbre_zones& p_zone, t_reference_decoupe& p_reference,
                                         T_BlocScriptDecoupe& p_bloc, int32_t p_count,
                                         const t_polygone_2d* p_corners = nullptr) {
    t_correction_decoupe correction;
    const t_polygone_2d& rest = p_zone.Getcontour_zone()->Getpolygone_projete();
    return Script_RechercherCoutureRadiale(p_zone, p_reference, correction, p_bloc, p_count, rest,
                                           p_corners != nullptr ? *p_corners : rest);
}

// The seam's ends in the sail, the one nearer p_near first.
void radial_ends(t_couture& p_seam, t_vect2 p_near, t_vect2& pv_a, t_vect2& pv_b) {
    const t_vect2 s{p_seam.GetPDebut()[0], p_seam.GetPDebut()[1]};
    const t_vect2 e{p_seam.GetPFin()[0], p_seam.GetPFin()[1]};
    const bool forward = vect2_distance(s, p_near) <= vect2_distance(e, p_near);
    pv_a = forward ? s : e;
    pv_b = forward ? e : s;
}

// The angle above the bottom of the seam from the lower left corner.
float radial_seam_angle(t_couture& p_seam) {
    t_vect2 a{};
    t_vect2 b{};
    radial_ends(p_seam, {-4, 1}, a, b);
    EXPECT_NEAR(vect2_distance(a, {-4, 1}), 0.0f, 2e-3f);
    return std::atan2(b[1] - a[1], b[0] - a[0]);
}

TEST(ScriptSearchRadial, PanelCountSharesTheFan) {
    // The fan of the rectangle's corner is a right angle.
    struct RadialCountCase {
        const char* name;
        int32_t laid;
        float ratio;
        float angle; // negative: no seam
    };
    const float right = kRadialTestPi / 2.0f;
    const std::vector<RadialCountCase> cases = {
        {"four panels left", 0, 1.0f, right / 4.0f},
        {"three panels left", 1, 1.0f, right / 3.0f},
        {"two panels left", 2, 1.0f, right / 2.0f},
        {"one panel left: no seam", 3, 1.0f, -1.0f},
        {"a ratio near 1 shares equally", 1, 1.00005f, right / 3.0f},
        {"ratio 1.2 over three panels", 1, 1.2f, right / 3.64f},
    };
    for (const RadialCountCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::FlatSailZone z = radial_rectangle();
        t_reference_decoupe reference;
        radial_reference(z.zone(), reference);
        auto bloc = radial_block(2);
        bloc->f_panelWidthEvolution = c.ratio;
        std::unique_ptr<t_couture> seam = radial_search(z.zone(), reference, *bloc, c.laid);
        if (c.angle < 0.0f) {
            EXPECT_EQ(seam, nullptr);
            continue;
        }
        ASSERT_NE(seam, nullptr);
        EXPECT_NEAR(radial_seam_angle(*seam), c.angle, 1e-3f);
        EXPECT_NE(dynamic_cast<t_couture_Geo*>(seam.get()), nullptr);
        EXPECT_FLOAT_EQ(seam->Getrecouvrement(), 0.01f);
        EXPECT_EQ(seam->GetVariableRecouvrement(), "Overlap");
        // The zone had no seam: the convergence points are the reference point.
        EXPECT_EQ(bloc->f_PtConvergenceScript, reference.GetPoint());
        EXPECT_EQ(bloc->f_PtConvergenceScript2, reference.GetPoint());
        EXPECT_EQ(z.zone().NbCoutures(), 0);
    }
}

TEST(ScriptSearchRadial, FewerThanFourCornersTakeTheFanOnTheContour) {
    // A dent at (-3, 1.5) lies within a fifth of the chord from the corner but not within half
    // of it: the fan runs from the far bottom corner to the luff's top, a right angle; taken
    // from the dent it would be narrower.
    test::FlatSailZone z({{-4, 1, 0}, {-3, 1.5f, 0}, {0, 1, 0}, {-4, 4, 0}}, test::flat_sail_corners(),
                         {0, 2, 3});
    t_reference_decoupe reference;
    radial_reference(z.zone(), reference);
    auto bloc = radial_block(2);
    bloc->f_nombrePanneauDansZone = 2;
    t_polygone_2d corners;
    for (const t_vect3 p : {t_vect3{-4, 1, 0}, t_vect3{0, 1, 0}, t_vect3{-4, 4, 0}, t_vect3{-4, 1, 0}})
        corners.Ajouter(radial_plane(z.zone(), p));
    std::unique_ptr<t_couture> seam = radial_search(z.zone(), reference, *bloc, 0, &corners);
    ASSERT_NE(seam, nullptr);
    EXPECT_NEAR(radial_seam_angle(*seam), kRadialTestPi / 4.0f, 1e-3f);
}

// A seam across the rectangle's top, so that the zone has one.
void radial_add_top_seam(t_arbre_zones& p_zone) {
    p_zone.ajouter_couture(test::seam_between(p_zone, {-1, 2.9f, 0}, {-3, 2.9f, 0}));
}

TEST(ScriptSearchRadial, CentreAndScriptOffsets) {
    struct RadialOffsetCase {
        const char* name;
        bool zoneHasSeam;
        float horizontal;
        float vertical;
        float script;
        t_vect2 start; // the seam's end on the left edge
    };
    // The fixed width 0.5 aims at (0, 1.5) on the right edge.
    const std::vector<RadialOffsetCase> cases = {
        {"no offsets", false, 0.0f, 0.0f, 0.0f, {-4, 1}},
        // From (-3.8, 1.1) through (0, 1.5), back to the left edge.
        {"centre offsets on the first seam", false, 0.2f, 0.1f, 0.0f, {-4, 1.1f - 0.2f * 0.4f / 3.8f}},
        {"negligible centre offsets", false, 0.00001f, 0.00001f, 0.0f, {-4, 1}},
        {"centre offsets once the zone has a seam", true, 0.2f, 0.1f, 0.0f, {-4, 1}},
        {"script offset on the first seam", false, 0.0f, 0.0f, 0.3f, {-4, 1}},
        {"script offset on later seams", true, 0.0f, 0.0f, 0.3f, {-4, 1.3f}},
        {"tiny script offset", true, 0.0f, 0.0f, 1e-9f, {-4, 1}},
    };
    for (const RadialOffsetCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::FlatSailZone z = radial_rectangle();
        if (c.zoneHasSeam)
            radial_add_top_seam(z.zone());
        t_reference_decoupe reference;
        radial_reference(z.zone(), reference);
        auto bloc = radial_block(0);
        bloc->f_CenterHorizontalOffset = c.horizontal;
        bloc->f_CenterVerticalOffset = c.vertical;
        bloc->f_decallageScript = c.script;
        std::unique_ptr<t_couture> seam = radial_search(z.zone(), reference, *bloc, c.zoneHasSeam ? 1 : 0);
        ASSERT_NE(seam, nullptr);
        t_vect2 a{};
        t_vect2 b{};
        radial_ends(*seam, {-4, 1}, a, b);
        EXPECT_NEAR(a[0], c.start[0], 2e-3f);
        EXPECT_NEAR(a[1], c.start[1], 2e-3f);
        EXPECT_NEAR(b[0], 0.0f, 2e-3f);
        EXPECT_NEAR(b[1], 1.5f, 2e-3f);
    }
}

TEST(ScriptSearchRadial, EdgeDivisionWithoutPointsAndMissesGiveNoSeam) {
    test::FlatSailZone z = radial_rectangle();
    t_reference_decoupe reference;
    radial_reference(z.zone(), reference);
    // Edge division: no division point left.
    auto divided = radial_block(3);
    divided->f_nombreDivisionEdge = 0;
    EXPECT_EQ(radial_search(z.zone(), reference, *divided, 0), nullptr);
    // A width that aims above the zone.
    auto wide = radial_block(0);
    wide->f_largeurPanneau = 50.0f;
    wide->f_typeSeparationZone = 0;
    reference.SetPoint(radial_plane(z.zone(), {-4, 20, 0}));
    EXPECT_EQ(radial_search(z.zone(), reference, *wide, 0), nullptr);
}

TEST(ScriptSearchRadial, TheRebuildLaysThePanelCount) {
    const test::ScopedLayoutScriptOperations operations;
    test::FlatSailZone z = radial_rectangle();
    auto bloc = radial_block(2);
    bloc->f_recouvrement = 0.0f;
    z.zone().GetscriptDecoupe().Ajouter(std::move(bloc));
    Script_reconstruire_selon_script(z.zone(), false, nullptr);
    EXPECT_EQ(z.zone().NbCoutures(), 3);
}

} // namespace
} // namespace tv
