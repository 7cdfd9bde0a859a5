/*
 * Checks how a zone carries points of its reference plane, points in space, polygons and seams
 * onto the sail's mould. The fixture joins a sail answering with a mould supplied by the test to a
 * plan whose root is a small flat square. The tests set the split flags, the projection mode or
 * the surface type on that zone, project, and compare with the plane point the outline itself
 * computes. A split zone leaves its points in the plane, a missing surface gives a miss, and
 * otherwise the point lands on the mould. The mould is passed by address, so it has to outlive the
 * fixture.
 */
#include "zones/arbre_zones.h"

#include "zone_fixtures.h"

#include "support/analytic_patches.h"
#include "support/flat_sails.h"
#include "support/recording_notifier.h"
#include "support/test_sails.h"

#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"
#include "flat_panels/image_base.h"
#include "foundation/vect_math.h"
#include "seams/couture.h"
#include "surface/contour_zone.h"
#include "zones/plan_de_coupe.h"
#include "zones/zone_operations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

// Tack at the origin, head straight above, clew aft: the sail's normal is +z.
t_triangle corners() {
    return test::rectangle_sail_corners(-5, 10);
}

// The mould z = p_slope * x + p_z over x in [-8, 2], y in [-4, 16], meshed 8 x 8.
class SlopedMould : public test::OnePatchSurface {
public:
    // The lambdas copy the slope and the height, because the patch goes on evaluating them after
    // this constructor has returned.
    SlopedMould(double p_slope, double p_z)
        : OnePatchSurface([=]() -> std::unique_ptr<t_patch> {
              auto p = std::make_unique<test::AnalyticPatch>(
                  0,
                  [=](double s, double t) {
                      // The normal given below is perpendicular to this surface: along x the
                      // tangent is (1, 0, p_slope), and its product with (-p_slope, 0, 1) is zero.
                      // The normal is not of unit length.
                      return test::v3(-8 + t * 10, -4 + s * 20, p_slope * (-8 + t * 10) + p_z);
                  },
                  [=](double, double) { return test::v3(-p_slope, 0, 1); });
              // The projections under test report the triangle they hit, so the patch needs its
              // mesh and its triangle list as well as its formula.
              p->genererMaillagePatchSurface(8, 8, {}, {}, {}, {}, false, {}, false, {});
              p->updateTrianglesList();
              return p;
          }) {}
};

// A sail whose zones project on p_mould for their mould kind and find no panel surface. Its plans
// take no outline from it.
class ProjectionSail : public test::TestSail {
public:
    explicit ProjectionSail(t_surface_tarv* p_mould) : TestSail(p_mould, corners()) {
        f_skeleton = test::assemble(f_triangle, {}, nullptr, this);
    }
    // Type 1 is what the tests pass to SetSurfaceReferenceType when they want the surface to be
    // missing; other types get the mould.
    t_surface_tarv* GetSurfaceSuivantType(int32_t p_type) const override {
        return p_type == 1 ? nullptr : f_moule;
    }
    t_surface_tarv* GetsurfaceMoule() const override { return nullptr; }
};

// The split zones here keep their own outline: their single panel is not developed.
ZonePanelOperations without_development() {
    ZonePanelOperations ops;
    ops.PanneauDeveloppe = [](t_arbre_zones&,
                              const t_demandePanneauDeveloppe&) -> std::unique_ptr<t_ImageBase> {
        return nullptr;
    };
    return ops;
}

// The 2 x 2 square zone from (-4, 2) to (-2, 4) in the plane z = 0 of a panels plan of the sail.
struct Zone {
    explicit Zone(t_surface_tarv* p_mould) : sail(p_mould), plan(&sail, kPlanKindPanels) {
        plan.f_arbre_zones = test::polygon_zone(&plan, {{-4, 2, 0}, {-2, 2, 0}, {-2, 4, 0}, {-4, 4, 0}});
    }
    t_arbre_zones& zone() { return *plan.f_arbre_zones; }
    t_contour_zone& contour() { return *zone().Getcontour_zone(); }
    // The sail stays declared before the plan: the plan is built on the sail's address, and
    // members are destroyed in reverse order, so the plan goes first.
    ProjectionSail sail;
    t_plan_de_coupe plan;
};

// What one projection returned. The flag starts at true, so a call that forgot to write it would
// fail the checks that expect a hit.
struct Projection {
    t_vect3 point{};
    bool out = true;
    ptr_triangleSurface triangle = nullptr;
    t_vect3 normal{};
};

// Calls the longest form of the projection, which also yields the triangle and the normal; the
// on-mould flag is dropped here.
Projection project(t_arbre_zones& p_zone, t_vect2 p_point, bool p_flatVoileSk, bool p_force) {
    Projection r;
    bool onMould = false;
    r.point = p_zone.Point_PlanRef_To_Surface(p_point, r.out, r.triangle, onMould, r.normal, true,
                                              p_flatVoileSk, p_force, {0, 0, 0}, false, false);
    return r;
}

// Compares component by component, so that a failure names the coordinate that is off.
void expect_near(t_vect3 a, t_vect3 b, float tolerance = 1e-4f) {
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(a[i], b[i], tolerance) << "component " << i;
}

// The flat-sail argument keeps the point in the plane, and so does the zone's own split flag
// unless the call is forced. A split ancestor wins even over a forced call: the rows {true, false,
// false, true} and {true, true, false, true} differ in that flag alone, and give the mould and the
// plane.
TEST(ZoneProjections, SplitZonesStayInTheirPlane) {
    const test::ScopedZoneOperations operations(without_development());
    test::PlaneMould mould(0.7f);
    Zone z(&mould);
    const t_vect2 p{0.3f, -0.4f};
    // The expected point comes from the outline's own conversion, so the test need not know where
    // the plane's origin lies. The zone lies in z = 0 and the mould is level, so a projection
    // changes z alone, to 0.7.
    const t_vect3 plane = z.contour().Coord3D_PointProjete(p);
    const t_vect3 onMould{plane[0], plane[1], 0.7f};
    const struct {
        bool split, splitAncestor, flatVoileSk, force;
        bool inPlane;
    } cases[] = {
        {false, false, false, false, false}, {false, false, true, false, true},
        {true, false, false, false, true},   {true, false, false, true, false},
        {false, true, false, true, true},    {true, true, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.split << c.splitAncestor << c.flatVoileSk << c.force);
        z.zone().f_ZoneRefendue = c.split;
        z.zone().f_ParentZoneRefendue = c.splitAncestor;
        const Projection r = project(z.zone(), p, c.flatVoileSk, c.force);
        EXPECT_FALSE(r.out);
        expect_near(r.point, c.inPlane ? plane : onMould);
        EXPECT_EQ(r.triangle == nullptr, c.inPlane);
        // The shorter overload, without triangle and normal, has to agree with the long one in the
        // same case.
        bool out = true;
        bool onMouldFlag = false;
        expect_near(z.zone().Point_PlanRef_To_Surface(p, out, onMouldFlag, true, c.flatVoileSk, c.force),
                    c.inPlane ? plane : onMould);
        EXPECT_FALSE(out);
    }
}

// With a tilted mould, the direction of projection shows in the result: going along the plane's
// normal keeps x and y, and z is read from the slope.
TEST(ZoneProjections, TiltedMouldHitAlongThePlaneNormal) {
    SlopedMould mould(0.5, 1.0);
    Zone z(&mould);
    const t_vect3 plane = z.contour().Coord3D_PointProjete({0.2f, 0.1f});
    const Projection r = project(z.zone(), {0.2f, 0.1f}, false, false);
    EXPECT_FALSE(r.out);
    expect_near(r.point, {plane[0], plane[1], 0.5f * plane[0] + 1.0f});
    ASSERT_NE(r.triangle, nullptr);
    expect_near(r.normal, r.triangle->normal);
    // The ratio of x to z is the slope whichever way the triangle's normal points, hence the
    // absolute value.
    EXPECT_NEAR(std::fabs(r.normal[0] / r.normal[2]), 0.5f, 1e-3f);

    // A 3D point is taken along the same normal; the local-normal form then follows the surface.
    bool out = true;
    ptr_triangleSurface triangle = nullptr;
    // The height 4 is lost: at x = -3.5 the mould stands at 0.5 * -3.5 + 1 = -0.75.
    expect_near(z.zone().Point3d_To_Surface({-3.5f, 3.0f, 4.0f}, out, triangle), {-3.5f, 3.0f, -0.75f});
    EXPECT_FALSE(out);
    EXPECT_NE(triangle, nullptr);
    // Going down from z = 4 along the mould's own normal moves the point towards +x. The exact
    // foot of the perpendicular would be x = -1.6, z = 0.2; the checks ask just that the result
    // lies on the mould and has moved that way.
    const t_vect3 local = z.zone().Point3d_To_Surface_WithLocalNormalVect({-3.5f, 3.0f, 4.0f}, out, triangle);
    EXPECT_FALSE(out);
    EXPECT_NEAR(local[2], 0.5f * local[0] + 1.0f, 1e-4f);
    EXPECT_GT(local[0], -3.5f);
}

// In this mode the split flag does not hold the point in the plane: an unforced call still reaches
// the mould at 0.7. Each of the three projections leaves one log entry and shows no message.
TEST(ZoneProjections, TwistedReferenceIsLoggedAndStillProjected) {
    const test::ScopedZoneOperations operations(without_development());
    test::PlaneMould mould(0.7f);
    Zone z(&mould);
    z.contour().Setmode_projection(t_mode_projection::MP_TWISTREF);
    z.zone().f_ZoneRefendue = true;
    test::RecordingNotifier notifier;
    const Projection r = project(z.zone(), {0, 0}, false, false);
    EXPECT_FALSE(r.out);
    EXPECT_NEAR(r.point[2], 0.7f, 1e-4f);
    bool out = true;
    ptr_triangleSurface triangle = nullptr;
    EXPECT_NEAR(z.zone().Point3d_To_Surface({-3, 3, 0}, out, triangle)[2], 0.7f, 1e-4f);
    EXPECT_NEAR(z.zone().Point3d_To_Surface_WithLocalNormalVect({-3, 3, 0}, out, triangle)[2], 0.7f, 1e-4f);
    EXPECT_EQ(notifier.logs, (std::vector<std::string>{"A voir", "A voir", "A voir"}));
    EXPECT_TRUE(notifier.messages.empty());
}

// In a split zone a 3D point comes back unchanged, as a hit without triangle. A miss is told by
// the out flag, with (-1, -1, -1) as the point, so callers must look at the flag before using the
// coordinates.
TEST(ZoneProjections, Point3dInSplitZonesAndWithoutSurface) {
    test::PlaneMould mould(0.7f);
    Zone z(&mould);
    bool out = true;
    ptr_triangleSurface triangle = nullptr;
    z.zone().f_ParentZoneRefendue = true;
    expect_near(z.zone().Point3d_To_Surface({-3, 3, 2}, out, triangle), {-3, 3, 2});
    EXPECT_FALSE(out);
    EXPECT_EQ(triangle, nullptr);
    expect_near(z.zone().Point3d_To_Surface_WithLocalNormalVect({-3, 3, 2}, out, triangle), {-3, 3, 2});
    EXPECT_FALSE(out);

    // The panel surface is missing: every search misses.
    z.zone().f_ParentZoneRefendue = false;
    z.zone().SetSurfaceReferenceType(1);
    expect_near(z.zone().Point3d_To_Surface({-3, 3, 2}, out, triangle), {-1, -1, -1});
    EXPECT_TRUE(out);
    EXPECT_TRUE(project(z.zone(), {0, 0}, false, false).out);

    // So does a zone whose outline has no skeleton.
    t_plan_de_coupe alone(nullptr, kPlanKindPanels);
    // The zone is declared after its plan and therefore destroyed before it.
    auto free = test::square_zone(&alone);
    expect_near(free->Point3d_To_Surface_WithLocalNormalVect({1, 1, 1}, out, triangle), {-1, -1, -1});
    EXPECT_TRUE(out);
    EXPECT_TRUE(project(*free, {0, 0}, false, false).out);
}

TEST(ZoneProjections, PolygonsKeepThePointsOnTheSurface) {
    test::PlaneMould mould(0.7f);
    Zone z(&mould);
    t_polygone_2d source;
    for (t_vect2 p : {t_vect2{0, 0}, t_vect2{0.5f, 0.5f}, t_vect2{-0.5f, 0.2f}})
        source.Ajouter(p);
    t_polygone_3d dest;
    // A point left in the destination beforehand: three points afterwards, not four, show that the
    // call replaces the content.
    dest.ajouter({9, 9, 9});
    z.zone().Polygone_PlanRef_To_Surface(source, dest);
    ASSERT_EQ(dest.GetCount(), 3);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_NEAR(dest.Items(i)[2], 0.7f, 1e-4f);
    // Without a surface no point can be placed, and the polygon ends up empty instead of keeping
    // the three points of the previous call.
    z.zone().SetSurfaceReferenceType(1);
    z.zone().Polygone_PlanRef_To_Surface(source, dest);
    EXPECT_EQ(dest.GetCount(), 0);
}

// The point is on the mould, as 0.5 * -3 + 1 = -0.5. With no surface to ask, the zone falls back
// on the normal of its reference plane.
TEST(ZoneProjections, NormalOfTheZonesSurface) {
    SlopedMould mould(0.5, 1.0);
    Zone z(&mould);
    const t_vect3 n = z.zone().CalculNormaleLocaleApprox({-3, 3, -0.5f});
    EXPECT_NEAR(std::fabs(n[0] / n[2]), 0.5f, 1e-2f);
    z.zone().SetSurfaceReferenceType(1);
    expect_near(z.zone().CalculNormaleLocaleApprox({-3, 3, -0.5f}), z.contour().GetPlanRef_Normale());
}

TEST(ZoneGeodesic, StraightInAFlatZoneOnTheSurfaceOtherwise) {
    test::PlaneMould mould(0.7f);
    Zone z(&mould);
    std::unique_ptr<t_couture> seam = test::seam_between(z.zone(), {-4, 3, 0}, {-2, 3.5f, 0}, true);
    std::vector<ptr_triangleSurface> triangles{nullptr, nullptr};
    // The method, the report and the two triangles start with values the call must overwrite: a
    // straight line gives method 0, an empty report and one null triangle per point.
    int32_t method = 5;
    std::string report = "x";

    z.zone().f_ParentZoneRefendue = true;
    auto line = z.zone().geodesic(*seam, triangles, 0.001f, 10, method, report, false, 0, false, false);
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->GetCount(), 21);
    EXPECT_EQ(triangles, std::vector<ptr_triangleSurface>(21, nullptr));
    EXPECT_EQ(method, 0);
    EXPECT_TRUE(report.empty());
    expect_near(line->premier(), {-4, 3, 0});
    expect_near(line->dernier(), {-2, 3.5f, 0});
    // Item 10 of 21 is the middle one, so it lies halfway between the ends: x = -3, y = (3 + 3.5)
    // / 2 = 3.25.
    expect_near(line->Items(10), {-3, 3.25f, 0});

    z.zone().f_ParentZoneRefendue = false;
    // The same seam, once the zone is no longer under a split one, is laid on the mould, and its
    // ends rise from z = 0 to 0.7.
    line = z.zone().geodesic(*seam, triangles, 0.001f, 10, method, report, false, 0, false, false);
    ASSERT_NE(line, nullptr);
    ASSERT_GT(line->GetCount(), 1);
    EXPECT_NEAR(line->premier()[2], 0.7f, 1e-3f);
    EXPECT_NEAR(line->dernier()[2], 0.7f, 1e-3f);
}

} // namespace
} // namespace tv
