/*
 * Checks CreerCouture, which lays a seam of a requested kind on a zone along the line given by a
 * point and a direction in the contour's reference plane. The tests project sail coordinates into
 * that plane, create the seam and take its two ends back to sail coordinates, so the expected
 * values are plain x and y on a flat sail. The result is an owned seam that has the zone as its
 * parent without being added to it, or null when the line misses the zone. The last test calls the
 * zone's own member, which depends on an installed table of operations.
 */
#include "script_operations/zone_seam_creation.h"

#include "surface_zone_fixtures.h"

#include "curves/courbe.h"
#include "curves/crossings2d.h"
#include "curves/listes_polygones.h"
#include "seams/couture.h"
#include "seams/couture_geo.h"
#include "seams/seam_dispositions.h"
#include "surface/contour_zone.h"
#include "zones/arbre_zones.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace tv {
namespace {

// The square zone x in [-4, -1], y in [1, 9] of the flat sail.
test::FlatSailZone square_zone() {
    // The outline is given open, without repeating the first corner. A horizontal line inside it
    // must end at x = -4 and x = -1, a vertical one at y = 1 and y = 9.
    return test::FlatSailZone({{-4, 1, 0}, {-1, 1, 0}, {-1, 9, 0}, {-4, 9, 0}});
}

// The seam's ends in sail coordinates, the lower x first.
std::pair<t_vect3, t_vect3> ends_of(t_arbre_zones& p_zone, const t_couture& p_seam) {
    // Control points 0 and 2 are the curve's two ends, whatever further poles it has; they are
    // held in plane coordinates and need the contour to become sail points.
    t_contour_zone& contour = *p_zone.Getcontour_zone();
    t_vect3 a = contour.Coord3D_PointProjete(p_seam.Getcourbe()->get_point_controle(0));
    t_vect3 b = contour.Coord3D_PointProjete(p_seam.Getcourbe()->get_point_controle(2));
    // On a vertical seam both x values are nearly equal, so this order says nothing about which
    // end is lower. Tests of vertical seams therefore take the min and max of y.
    if (b[0] < a[0])
        std::swap(a, b);
    return {a, b};
}

TEST(CreerCouture, EachKindAcrossTheZone) {
    // The kind passed in and what the finished curve must report. Several requested kinds are
    // stored as a base kind plus flags: polyline2 becomes a bezier curve with both the polyline
    // and the parameterised flag set.
    struct Case {
        t_type_courbe asked;
        t_type_courbe curve;
        bool polyline;
        bool parameterised;
        uint8_t option;
    };
    // spolaire2 and clampedSpline give the same curve kind and flags, so option is what tells them
    // apart; the same holds for bezierMultiDir, which is a bezier with option 1.
    const std::vector<Case> cases = {
        {t_type_courbe::polyline, t_type_courbe::bezier, true, false, 0},
        {t_type_courbe::bezier2, t_type_courbe::bezier, false, true, 0},
        {t_type_courbe::spolaire2, t_type_courbe::spolaire, false, true, 0},
        {t_type_courbe::polyline2, t_type_courbe::bezier, true, true, 0},
        {t_type_courbe::bezierMultiDir, t_type_courbe::bezier, false, false, 1},
        {t_type_courbe::clampedSpline, t_type_courbe::spolaire, false, true, 1},
        {t_type_courbe::cubik, t_type_courbe::cubik, false, false, 0},
        {t_type_courbe::spolaire, t_type_courbe::spolaire, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.asked));
        test::FlatSailZone z = square_zone();
        const t_vect2 point = z.zone().Getcontour_zone()->Projeter_Point3d_Sur_PlanRef({-2.5f, 5, 0});
        // The difference of two projected points gives the horizontal direction without assuming
        // how the plane's axes lie. The points are 0.5 apart while the seam must span 3, so the
        // vector's length does not set the seam's length.
        const t_vect2 along =
            vect2_sub(point, z.zone().Getcontour_zone()->Projeter_Point3d_Sur_PlanRef({-2, 5, 0}));
        // The overlap 0.25, the precision 7 and the final true are values that differ from those
        // in the other tests, so the getters below show that they were passed through.
        const std::unique_ptr<t_couture> seam =
            CreerCouture(z.zone(), 0.25f, c.asked, point, along, nullptr, false, false, 7, true);
        ASSERT_TRUE(seam);
        EXPECT_EQ(dynamic_cast<t_couture_Geo*>(seam.get()), nullptr);
        const t_courbe& curve = *seam->Getcourbe();
        EXPECT_EQ(curve.GetType_courbe(), c.curve);
        EXPECT_EQ(curve.GetIsPolyline(), c.polyline);
        EXPECT_EQ(curve.GetCourbeParametree(), c.parameterised);
        EXPECT_EQ(curve.GetoptionCourbe(), c.option);
        EXPECT_EQ(seam->Getrecouvrement(), 0.25f);
        EXPECT_EQ(seam->Getprecision_polygone_specifique(), 7);
        EXPECT_TRUE(seam->GetUseGeodesikAsReference());
        EXPECT_EQ(seam->GetDispoContraintes(), kDispoContraintesDefaut);
        EXPECT_EQ(seam->GetParent(), &z.zone());
        // Creating a seam sets its parent but leaves the zone's seam list alone; adding it is a
        // separate step for the caller.
        EXPECT_EQ(z.zone().NbCoutures(), 0);
        const auto [left, right] = ends_of(z.zone(), *seam);
        EXPECT_NEAR(left[0], -4.0f, 1e-4f);
        EXPECT_NEAR(right[0], -1.0f, 1e-4f);
        EXPECT_NEAR(left[1], 5.0f, 1e-4f);
        EXPECT_NEAR(right[1], 5.0f, 1e-4f);
    }
}

TEST(CreerCouture, GeodesicKindAndLineMissingTheZone) {
    test::FlatSailZone z = square_zone();
    t_contour_zone& contour = *z.zone().Getcontour_zone();
    const t_vect2 inside = contour.Projeter_Point3d_Sur_PlanRef({-2.5f, 5, 0});
    // x = 1 is two units to the right of the zone's edge at x = -1, so a vertical line through it
    // has no crossing with the outline.
    const t_vect2 outside = contour.Projeter_Point3d_Sur_PlanRef({1, 5, 0});
    const t_vect2 up = vect2_sub(inside, contour.Projeter_Point3d_Sur_PlanRef({-2.5f, 6, 0}));

    const std::unique_ptr<t_couture> geodesic =
        CreerCouture(z.zone(), 0.0f, t_type_courbe::geodesique, inside, up, nullptr, false, false, 0, false);
    ASSERT_TRUE(geodesic);
    EXPECT_NE(dynamic_cast<t_couture_Geo*>(geodesic.get()), nullptr);
    EXPECT_FALSE(geodesic->GetUseGeodesikAsReference());
    const auto [low, high] = ends_of(z.zone(), *geodesic);
    // Both ends have x = -2.5, hence min and max rather than the order from ends_of.
    EXPECT_NEAR(std::min(low[1], high[1]), 1.0f, 1e-4f);
    EXPECT_NEAR(std::max(low[1], high[1]), 9.0f, 1e-4f);

    EXPECT_FALSE(CreerCouture(z.zone(), 0.0f, t_type_courbe::geodesique, outside, up, nullptr, false, false,
                              0, false));
}

TEST(CreerCouture, CopiesTheReferenceOntoTheCrossings) {
    test::FlatSailZone source = square_zone();
    t_contour_zone& sourceContour = *source.zone().Getcontour_zone();
    const t_vect2 from = sourceContour.Projeter_Point3d_Sur_PlanRef({-5, 2, 0});
    t_res_idpoly crossings;
    // The line from (-5, 2) to (0, 8) rises 1.2 per unit of x, so it cuts the left edge at y = 3.2
    // and the right edge at y = 6.8. The reference thus has another slope and length than the
    // copies made from it.
    IntersectLineWithPolyline(sourceContour.Getpolygone_projete(), from,
                              vect2_sub(from, sourceContour.Projeter_Point3d_Sur_PlanRef({0, 8, 0})),
                              crossings);
    auto reference = std::make_unique<t_couture>(&source.zone(), crossings, 0.4f, t_type_courbe::spolaire,
                                                 kDispoContraintesDefaut, false, false, false, 0);
    // The overlap side is set away from the value that a mirrored copy must have, and the
    // constraints away from the default, to show that the first is carried over and the second is
    // not.
    reference->SetrecouADroite(true);
    t_dispoContraintes constraints = kDispoContraintesDefaut;
    constraints.modeP1 = 3;
    reference->SetDispoContraintesSansMAJPosition(constraints);
    // diviser returns the index of the control point that is then moved aside by 0.2. These
    // coordinates are relative to the curve, so the copy must show the same 0.2 although its ends
    // are 3 apart and the reference's about 4.7.
    const int32_t pole = reference->Getcourbe()->diviser(0.5f);
    reference->Getcourbe()->set_point_controle_adim(pole, {0.5f, 0.2f});

    for (const bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored);
        test::FlatSailZone z = square_zone();
        t_contour_zone& contour = *z.zone().Getcontour_zone();
        const t_vect2 point = contour.Projeter_Point3d_Sur_PlanRef({-2.5f, 5, 0});
        const t_vect2 along = vect2_sub(point, contour.Projeter_Point3d_Sur_PlanRef({-2, 5, 0}));
        // The kind and the overlap passed here, geodesique and 0, contradict the reference on
        // purpose: the expected spolaire and 0.4 can come from the reference alone.
        const std::unique_ptr<t_couture> copy =
            CreerCouture(z.zone(), 0.0f, t_type_courbe::geodesique, point, along, reference.get(), false,
                         mirrored, 0, false);
        ASSERT_TRUE(copy);
        // The reference's kind and overlap, on this zone, with the default constraints.
        EXPECT_EQ(copy->Getcourbe()->GetType_courbe(), reference->Getcourbe()->GetType_courbe());
        EXPECT_EQ(copy->Getrecouvrement(), 0.4f);
        // Mirroring swaps the overlap side and the sign of the pole's second coordinate, 0.2 to
        // -0.2, while the ends stay on the same crossings.
        EXPECT_EQ(copy->GetrecouADroite(), !mirrored);
        EXPECT_EQ(copy->GetParent(), &z.zone());
        EXPECT_EQ(copy->GetDispoContraintes(), kDispoContraintesDefaut);
        EXPECT_NEAR(copy->Getcourbe()->get_point_controle_adim(pole)[1], mirrored ? -0.2f : 0.2f, 1e-5f);
        const auto [left, right] = ends_of(z.zone(), *copy);
        EXPECT_NEAR(left[0], -4.0f, 1e-4f);
        EXPECT_NEAR(right[0], -1.0f, 1e-4f);
        EXPECT_NEAR(left[1], 5.0f, 1e-4f);
        EXPECT_NEAR(right[1], 5.0f, 1e-4f);
    }
    // The reference stays as it was.
    EXPECT_EQ(reference->GetParent(), &source.zone());
    EXPECT_TRUE(reference->GetrecouADroite());
}

TEST(CreerCouture, AdaptedOrientationFollowsTheLastSeamThroughTheLastPanel) {
    test::FlatSailZone z = square_zone();
    t_arbre_zones& zone = z.zone();
    t_contour_zone& contour = *zone.Getcontour_zone();
    // The last seam runs straight up at x = -3.
    zone.ajouter_couture(test::seam_between(zone, {-3, 0, 0}, {-3, 10, 0}));
    // A vertical line through this point would lie at x = -1.5. The value -2 expected below is the
    // middle of the panel from -3 to -1, so it shows that neither the point nor the given
    // direction was used.
    const t_vect2 point = contour.Projeter_Point3d_Sur_PlanRef({-1.5f, 5, 0});
    const t_vect2 across = vect2_sub(point, contour.Projeter_Point3d_Sur_PlanRef({-1, 5, 0}));

    // The last panel, right of the seam up to x = -1, is built for the call: the line takes the
    // seam's direction through its centroid.
    ASSERT_FALSE(zone.f_contoursEtCoinsInternes_ok->GET_valeur(1));
    std::unique_ptr<t_couture> seam =
        CreerCouture(zone, 0.0f, t_type_courbe::bezier, point, across, nullptr, true, false, 0, false);
    ASSERT_TRUE(seam);
    auto [low, high] = ends_of(zone, *seam);
    EXPECT_NEAR(low[0], -2.0f, 1e-4f);
    EXPECT_NEAR(high[0], -2.0f, 1e-4f);
    EXPECT_NEAR(std::min(low[1], high[1]), 1.0f, 1e-4f);
    EXPECT_NEAR(std::max(low[1], high[1]), 9.0f, 1e-4f);

    // A current contour of the last panel is taken as it is.
    const int32_t last = zone.f_contoursInternes->GetCount() - 1;
    ASSERT_GE(last, 0);
    // This panel is deliberately narrower than the real one: its centroid is at x = -2.5, whereas
    // a rebuilt contour would give -2 again.
    auto panel = std::make_unique<t_polygone_2d>();
    // The first corner comes again at the end to close the polygon.
    for (const t_vect3 corner :
         std::vector<t_vect3>{{-3, 1, 0}, {-2, 1, 0}, {-2, 9, 0}, {-3, 9, 0}, {-3, 1, 0}})
        panel->Ajouter(contour.Projeter_Point3d_Sur_PlanRef(corner));
    zone.f_contoursInternes->set_element(last, std::move(panel));
    // The mark is what makes the call accept the contour just stored instead of building its own.
    zone.f_contoursEtCoinsInternes_ok->SET_valeur(last, true);
    seam = CreerCouture(zone, 0.0f, t_type_courbe::bezier, point, across, nullptr, true, false, 0, false);
    ASSERT_TRUE(seam);
    std::tie(low, high) = ends_of(zone, *seam);
    EXPECT_NEAR(low[0], -2.5f, 1e-4f);
    EXPECT_NEAR(high[0], -2.5f, 1e-4f);

    // Without the flag the line is the one given.
    seam = CreerCouture(zone, 0.0f, t_type_courbe::bezier, point, across, nullptr, false, false, 0, false);
    ASSERT_TRUE(seam);
    std::tie(low, high) = ends_of(zone, *seam);
    EXPECT_NEAR(low[1], 5.0f, 1e-4f);
    EXPECT_NEAR(high[1], 5.0f, 1e-4f);
}

TEST(CreerCouture, ZoneMemberGoesThroughTheInstalledOperation) {
    test::FlatSailZone z = square_zone();
    const t_vect2 point = z.zone().Getcontour_zone()->Projeter_Point3d_Sur_PlanRef({-2.5f, 5, 0});
    // The direction is written straight in plane coordinates, since this test asks whether a seam
    // comes back and not where it lies.
    const t_vect2 along{1.0f, 0.0f};
    {
        // The operations live for this block, so their destructor has run before the table is
        // changed below.
        const test::ScopedLayoutScriptOperations operations;
        EXPECT_TRUE(z.zone().CreerCouture(0.0f, t_type_courbe::bezier, point, along, nullptr, false, false, 0,
                                          false));
    }
    // The table is copied, one entry is cleared and the copy is installed, which leaves the other
    // operations as they were. With that entry null, the zone's member must return no seam.
    ZoneScriptOperations empty = GetZoneScriptOperations();
    empty.CreerCouture = nullptr;
    SetZoneScriptOperations(empty);
    EXPECT_FALSE(
        z.zone().CreerCouture(0.0f, t_type_courbe::bezier, point, along, nullptr, false, false, 0, false));
}

} // namespace
} // namespace tv
