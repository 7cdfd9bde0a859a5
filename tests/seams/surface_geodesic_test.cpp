#include "surface/sail_surface_fixtures.h"

#include "support/analytic_patches.h"
#include "support/float_matchers.h"
#include "support/surface_zone.h"
#include "support/svg_debug.h"

#include "foundation/intersections.h"
#include "foundation/vect_math.h"
#include "seams/couture.h"
#include "seams/surface_on_seams.h"
#include "surface/surface_geodesic.h"
#include "surface/surface_slices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::NearVec;
using test::v3;

constexpr double kPi = std::numbers::pi;
constexpr double kDeg = kPi / 180.0;
const t_vect3 kUp{0, 0, 1};

// A surface of 4 x 4 patches over the unit square mapped by p_shape (u across, v up), each
// patch meshed 5 x 6, with its zone.
struct Mapped {
    using Shape = std::function<t_vect3(double, double)>;
    Mapped(Shape p_shape, Shape p_normal, int32_t p_patches = 4, int32_t p_nbS = 5, int32_t p_nbT = 6)
        : shape(std::move(p_shape)),
          surface(test::patch_grid(p_patches, p_patches, p_nbS, p_nbT,
                                   [&](int32_t id, int32_t row, int32_t col) {
                                       const double n = p_patches;
                                       auto local = [=](double s, double t) {
                                           return std::array<double, 2>{(col + t) / n, (row + s) / n};
                                       };
                                       return std::make_unique<test::AnalyticPatch>(
                                           id,
                                           [=, f = shape](double s, double t) {
                                               const auto uv = local(s, t);
                                               return f(uv[0], uv[1]);
                                           },
                                           [=, f = p_normal](double s, double t) {
                                               const auto uv = local(s, t);
                                               return f(uv[0], uv[1]);
                                           });
                                   })),
          zone(*surface, test::contour_round(shape, 16)) {}
    Shape shape;
    std::unique_ptr<test::ShapeSurface> surface;
    test::SurfaceZone zone;
};

// The plane z = 0 over [0, 2] x [0, 2].
Mapped flat() {
    return Mapped([](double u, double v) { return v3(2 * u, 2 * v, 0); },
                  [](double, double) { return v3(0, 0, 1); });
}

// The cylinder of radius 2 about the y axis from 50 to 130 degrees (facing +z), y from 0 to 2;
// its cells span 4 degrees.
constexpr double kRadius = 2.0;
double angle_of(double u) {
    return (50.0 + 80.0 * u) * kDeg;
}
Mapped cylinder() {
    return Mapped(
        [](double u, double v) {
            return v3(kRadius * std::cos(angle_of(u)), 2 * v, kRadius * std::sin(angle_of(u)));
        },
        [](double u, double) { return v3(std::cos(angle_of(u)), 0, std::sin(angle_of(u))); });
}

// The cone about the y axis whose radius grows from 1.5 at y = 0 to 2.5 at y = 2 (apex at
// y = -3), over the same angles.
constexpr double kConeSlope = 0.5;
constexpr double kConeApexY = -3.0;
Mapped cone() {
    auto radius = [](double v) { return kConeSlope * (2 * v - kConeApexY); };
    return Mapped(
        [=](double u, double v) {
            return v3(radius(v) * std::cos(angle_of(u)), 2 * v, radius(v) * std::sin(angle_of(u)));
        },
        [](double u, double) {
            const double k = std::hypot(1.0, kConeSlope);
            return v3(std::cos(angle_of(u)) / k, -kConeSlope / k, std::sin(angle_of(u)) / k);
        });
}

// The developed plane of each developable surface.
t_vect2 unroll_cylinder(t_vect3 P) {
    return {float(kRadius * std::atan2(P[2], P[0])), P[1]};
}
t_vect2 unroll_cone(t_vect3 P) {
    const double k = std::hypot(1.0, kConeSlope);
    const double rho = (P[1] - kConeApexY) * k;
    const double phi = std::atan2(P[2], P[0]) * kConeSlope / k;
    return {float(rho * std::cos(phi)), float(rho * std::sin(phi))};
}

t_vect3 on(const Mapped& m, double u, double v) {
    return m.shape(u, v);
}

struct Geodesic {
    std::unique_ptr<t_polygone_3d> poly;
    std::vector<ptr_triangleSurface> triangles{nullptr};
    int32_t method = -99;
    std::string debug = "stale";
};

Geodesic m1(t_surface_tarv& s, test::SurfaceZone& zone, t_vect3 A, t_vect3 B, float precision = 0.0002f,
            bool forceMoyenne = false, int32_t iterations = 30) {
    Geodesic g;
    g.poly = s.geodesic_M1(A, B, &zone, g.triangles, precision, iterations, g.method, g.debug, false, -1,
                           false, false, forceMoyenne);
    return g;
}

// Every point lies on its triangle.
void expect_on_surface(const Geodesic& g) {
    ASSERT_EQ(std::ssize(g.triangles), g.poly->GetCount());
    for (int32_t i = 0; i < g.poly->GetCount(); ++i) {
        ASSERT_NE(g.triangles[size_t(i)], nullptr) << i;
        EXPECT_TRUE(triangle_holds_point(*g.triangles[size_t(i)], g.poly->Items(i), 1e-5f))
            << i << " of " << g.poly->GetCount() << " method " << g.method;
    }
}

// ---------------------------------------------------------------------------------------------
// TirGeodesic
// ---------------------------------------------------------------------------------------------

struct Start {
    t_vect3 P{};
    ptr_triangleSurface T = nullptr;
};

Start start_on(t_surface_tarv& s, t_vect3 P) {
    Start st;
    s.resetCurrentTriangle();
    EXPECT_TRUE(s.intersectionDroite(vect3_add_scaled(P, kUp, 1), kUp, st.P, st.T, false));
    return st;
}

TEST(GeodesicShot, LengthModeGivesTheLengthAndOneTrianglePerPoint) {
    Mapped c = cylinder();
    const Start a = start_on(*c.surface, on(c, 0.2, 0.2));
    std::vector<ptr_triangleSurface> triangles;
    for (const float length : {0.0f, 0.37f, 1.5f}) {
        SCOPED_TRACE(length);
        const auto shot = c.surface->TirGeodesic(a.P, vect3_unit({-1, 0.6f, 0.2f}), a.T, 0, 0, 0, 0, kUp,
                                                 triangles, length);
        EXPECT_NEAR(shot->longueur_dev(), length, 1e-5);
        ASSERT_EQ(std::ssize(triangles), shot->GetCount());
        for (int32_t i = 0; i < shot->GetCount(); ++i)
            EXPECT_TRUE(triangle_holds_point(*triangles[size_t(i)], shot->Items(i), 1e-5f))
                << i << " of " << shot->GetCount();
    }
}

TEST(GeodesicShot, OnAFlatGridTheShotIsStraightThroughVerticesToo) {
    Mapped f = flat();
    for (const t_vect3 d : {t_vect3{1, 1, 0}, t_vect3{1, 0.3f, 0}, t_vect3{0, 1, 0}}) {
        const Start a = start_on(*f.surface, {0.1f, 0.1f, 0});
        std::vector<ptr_triangleSurface> triangles;
        const auto shot = f.surface->TirGeodesic(a.P, vect3_unit(d), a.T, 0, 0, 0, 0, kUp, triangles, 1.6f);
        EXPECT_THAT(shot->dernier(), NearVec(vect3_add_scaled(a.P, vect3_unit(d), 1.6f), 1e-5));
        for (const t_vect3& P : shot->Elements())
            EXPECT_LT(vect3_distance_to_line(P, a.P, vect3_add(a.P, d)), 1e-5);
    }
}

TEST(GeodesicShot, PlaneModeEndsOnThePlaneAndTheBorderEndsAShot) {
    Mapped c = cylinder();
    const Start a = start_on(*c.surface, on(c, 0.1, 0.5));
    std::vector<ptr_triangleSurface> triangles;
    // Toward x < -0.5, the negative side of x + 0.5 = 0.
    auto shot = c.surface->TirGeodesic(a.P, {-1, 0.1f, 0}, a.T, 1, 0, 0, 0.5f, kUp, triangles, -1);
    EXPECT_NEAR(shot->dernier()[0], -0.5, 1e-5);
    EXPECT_EQ(std::ssize(triangles), shot->GetCount());

    // Up and off the top border, in length mode and in plane mode.
    for (const float length : {10.0f, -1.0f}) {
        shot = c.surface->TirGeodesic(a.P, {-0.3f, 1, 0}, a.T, 0, 0, 0, 1, kUp, triangles, length);
        EXPECT_NEAR(shot->dernier()[1], 2, 1e-5);
        for (const t_vect3& P : shot->Elements())
            EXPECT_TRUE(std::isfinite(P[0]) && std::isfinite(P[1]) && std::isfinite(P[2]));
        ASSERT_EQ(std::ssize(triangles), shot->GetCount());
        ASSERT_NE(triangles.back(), nullptr);
    }
}

TEST(GeodesicShot, ALongShotStopsAfter2000Steps) {
    auto s = test::patch_grid(
        1, 1, 2, 3001, [](int32_t id, int32_t, int32_t) { return test::plane_patch(id, 0, 0, 3, 0.1); });
    const Start a = start_on(*s, {0.0003f, 0.05f, 0});
    std::vector<ptr_triangleSurface> triangles;
    const auto shot = s->TirGeodesic(a.P, {1, 0, 0}, a.T, 0, 0, 0, 0, kUp, triangles, 2.9f);
    EXPECT_EQ(shot->GetCount(), 2001);
    EXPECT_NEAR(shot->longueur_dev(), 1.0, 0.01); // two triangles to a cell of 0.001
}

// Along a mesh line the shot passes through vertices; at the border's vertex no triangle about
// it carries the walk on, and it used to turn about that vertex for its whole step budget.
TEST(GeodesicShot, AShotStuckOnAVertexEndsThere) {
    Mapped f = flat();
    struct Case {
        t_vect3 from, d, end;
    };
    const Case cases[] = {{{0.5f, 0.5f, 0}, {1, 0, 0}, {2, 0.5f, 0}},
                          {{1, 0, 0}, {0, 1, 0}, {1, 2, 0}},
                          {{0, 1, 0}, {-1, 0, 0}, {0, 1, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.from) + testing::PrintToString(c.d));
        const Start a = start_on(*f.surface, c.from);
        std::vector<ptr_triangleSurface> triangles;
        f.surface->f_debug.nbGeodesicSteps = 0;
        // A stop plane far beyond the surface.
        const auto shot = f.surface->TirGeodesic(a.P, c.d, a.T, -c.d[0], -c.d[1], 0, 10, kUp, triangles, -1);
        EXPECT_THAT(shot->dernier(), NearVec(c.end, 1e-5));
        // Crossing the grid takes some 35 steps; going round the vertex took all 2000.
        EXPECT_LT(f.surface->f_debug.nbGeodesicSteps, 50);
    }
}

TEST(GeodesicShot, NoStartTriangleOrNoDirectionGivesTheStartAlone) {
    Mapped f = flat();
    const Start a = start_on(*f.surface, {0.5f, 0.5f, 0});
    std::vector<ptr_triangleSurface> triangles;
    auto shot = f.surface->TirGeodesic(a.P, {1, 0, 0}, nullptr, 0, 0, 0, 0, kUp, triangles, 1);
    EXPECT_EQ(shot->GetCount(), 1);
    EXPECT_EQ(triangles, std::vector<ptr_triangleSurface>{nullptr});
    shot = f.surface->TirGeodesic(a.P, {NAN, 0, 0}, a.T, 0, 0, 0, 0, kUp, triangles, 1);
    EXPECT_EQ(shot->GetCount(), 1);
    EXPECT_EQ(triangles, std::vector<ptr_triangleSurface>{a.T});
}

// ---------------------------------------------------------------------------------------------
// Known answers: cylinder and cone develop onto the plane, where geodesics are straight
// ---------------------------------------------------------------------------------------------

// Both meshes are developable too (each cell is a flat quadrilateral between two generators), so
// a geodesic of the mesh develops onto a straight line of the developed mesh. That line maps onto
// the developed surface with two errors: a cell of 4 degrees is a chord shorter than its arc by
// a^2 / 24 = 2e-4 (an even scale along the arcs, which keeps lines straight and lengths within
// 0.02 %), and within a cell the chord's points lead or lag the arc's by at most
// r a^3 / 12 = 5e-5 m. The shots miss by at most the precision, 2e-4 m. So every point lies
// within 1 mm of the straight segment between the developed ends, and the length is that of the
// segment within 0.2 %.
TEST(Geodesic, OnCylinderAndConeTheDevelopedGeodesicIsStraight) {
    struct Surface {
        const char* name;
        Mapped (*make)();
        t_vect2 (*unroll)(t_vect3);
    };
    const Surface surfaces[] = {{"cylinder", cylinder, unroll_cylinder}, {"cone", cone, unroll_cone}};
    struct Pair {
        const char* name;
        double u0, v0, u1, v1;
    };
    const Pair pairs[] = {
        {"along a generator", 0.5, 0.1, 0.5, 0.9}, {"across", 0.12, 0.5, 0.88, 0.5},
        {"diagonal", 0.12, 0.1, 0.88, 0.9},        {"shallow diagonal", 0.06, 0.15, 0.94, 0.45},
        {"steep diagonal", 0.4, 0.05, 0.62, 0.95}, {"falling diagonal", 0.2, 0.85, 0.8, 0.1},
    };
    for (const Surface& surface : surfaces) {
        Mapped m = surface.make();
        for (const Pair& p : pairs) {
            SCOPED_TRACE(std::string(surface.name) + ", " + p.name);
            test::SvgOnFailure svg(std::string(surface.name) + " " + p.name);
            const Geodesic g = m1(*m.surface, m.zone, on(m, p.u0, p.v0), on(m, p.u1, p.v1));
            ASSERT_NE(g.poly, nullptr);
            std::vector<t_vect2> developed;
            for (const t_vect3& P : g.poly->Elements())
                developed.push_back(surface.unroll(P));
            svg.Add("developed", developed);
            expect_on_surface(g);
            const t_vect2 A = developed.front();
            const t_vect2 B = developed.back();
            for (size_t i = 0; i < developed.size(); ++i)
                EXPECT_LT(std::fabs(vect2_signed_distance_to_line(developed[i], A, B)), 0.001) << i;
            const double segment = vect2_distance(A, B);
            EXPECT_NEAR(g.poly->longueur_dev(), segment, 0.002 * segment);
            EXPECT_LT(vect2_distance(B, surface.unroll(on(m, p.u1, p.v1))), 0.001);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Edge cases and fallbacks
// ---------------------------------------------------------------------------------------------

TEST(Geodesic, OnAFlatRectangleTheFirstShotIsTheSegment) {
    Mapped f = flat();
    const t_vect3 A{0.3f, 0.4f, 0};
    const t_vect3 B{1.7f, 1.5f, 0};
    const Geodesic g = m1(*f.surface, f.zone, A, B);
    ASSERT_NE(g.poly, nullptr);
    EXPECT_EQ(g.method, kGeodesicFirstShot);
    EXPECT_EQ(g.debug, "");
    EXPECT_THAT(g.poly->premier(), NearVec(A, 1e-6));
    EXPECT_THAT(g.poly->dernier(), NearVec(B, 1e-5));
    for (const t_vect3& P : g.poly->Elements())
        EXPECT_LT(vect3_distance_to_line(P, A, B), 1e-5);

    t_contour_zone& contour = *f.zone.Getcontour();
    const GeodesicEnds ends{A, B, contour.Projeter_Point3d_Sur_PlanRef(A),
                            contour.Projeter_Point3d_Sur_PlanRef(B)};
    std::vector<ptr_triangleSurface> triangles;
    int32_t method = 99;
    float miss = 1;
    ASSERT_NE(f.surface->geodesiqueParTirs(ends, f.zone, triangles, 0.0002f, 30, false, method, miss),
              nullptr);
    EXPECT_EQ(method, kGeodesicFirstShot);
    EXPECT_NEAR(miss, 0, 1e-6);
}

TEST(Geodesic, TheMissReportedIsTheMissOfThePolylineReturned) {
    Mapped c = cone();
    const t_vect3 A = on(c, 0.1, 0.1);
    const t_vect3 B = on(c, 0.9, 0.8);
    t_contour_zone& contour = *c.zone.Getcontour();
    const GeodesicEnds ends{A, B, contour.Projeter_Point3d_Sur_PlanRef(A),
                            contour.Projeter_Point3d_Sur_PlanRef(B)};
    for (const int32_t budget : {2, 30}) {
        std::vector<ptr_triangleSurface> triangles;
        int32_t method = 99;
        float miss = -1;
        const auto poly =
            c.surface->geodesiqueParTirs(ends, c.zone, triangles, 1e-9f, budget, false, method, miss);
        ASSERT_NE(poly, nullptr);
        EXPECT_EQ(method, kGeodesicSweep); // a precision no mesh reaches runs every stage
        EXPECT_NEAR(vect2_distance(contour.Projeter_Point3d_Sur_PlanRef(poly->dernier()), ends.arr2), miss,
                    1e-7);
        EXPECT_LT(miss, 0.001);
        EXPECT_EQ(std::ssize(triangles), poly->GetCount());
    }
}

TEST(Geodesic, EndsThatCoincideOrMissTheSurfaceGiveNothing) {
    Mapped f = flat();
    const t_vect3 A{0.5f, 0.5f, 0};
    for (const t_vect3 B : {t_vect3{0.5f + 1e-16f, 0.5f, 0}, t_vect3{2.5f, 0.5f, 0}}) {
        const Geodesic g = m1(*f.surface, f.zone, A, B);
        EXPECT_EQ(g.poly, nullptr);
        EXPECT_TRUE(g.triangles.empty());
    }
    std::vector<ptr_triangleSurface> triangles{nullptr};
    int32_t method = 0;
    std::string debug;
    EXPECT_EQ(f.surface->geodesic_M1(A, {1, 1, 0}, nullptr, triangles, 0.0002f, 30, method, debug, false, -1,
                                     false, false, false),
              nullptr);
    EXPECT_TRUE(triangles.empty());
}

TEST(Geodesic, OfASeamRunsBetweenItsEndsOnTheSurface) {
    Mapped c = cylinder();
    t_contour_zone& contour = *c.zone.Getcontour();
    // Between points on two opposite sides of the outline (16 segments to a side).
    const t_polygone_2d& outline = contour.Getpolygone_projete();
    auto along = [&](int32_t i, float f) {
        const t_vect2 A = outline.Items(i);
        const t_vect2 B = outline.Items(i + 1);
        return t_vect2{A[0] + f * (B[0] - A[0]), A[1] + f * (B[1] - A[1])};
    };
    t_res_idpoly ends;
    ends.point = {along(52, 0.25f), along(20, 0.33f)};
    ends.indice = {52, 20};
    ends.nombre = 2;
    ends.inter_Ok = true;
    t_couture seam(&c.zone, ends, 0.01f, t_type_courbe::parabolik, kDispoContraintesDefaut, false, false,
                   false, 60);
    Geodesic g;
    g.poly = geodesic_M2(*c.surface, seam, &c.zone, g.triangles, 0.0002f, 30, g.method, g.debug, false, -1,
                         false, false);
    ASSERT_NE(g.poly, nullptr);
    expect_on_surface(g);
    EXPECT_GT(g.poly->longueur_dev(), 1.5f);
    EXPECT_THAT(g.poly->premier(), NearVec(seam.GetPDebut(), 1e-5));
    EXPECT_LT(vect2_distance(contour.Projeter_Point3d_Sur_PlanRef(g.poly->dernier()), ends.point[1]),
              0.0002f);
    // The same geodesic as between the seam's ends on the surface.
    const Geodesic between = m1(*c.surface, c.zone, seam.GetPDebut(), seam.GetPFin());
    ASSERT_NE(between.poly, nullptr);
    EXPECT_EQ(g.poly->Elements(), between.poly->Elements());
}

class GeodesicOnSail : public testing::Test {
protected:
    GeodesicOnSail() {
        test::SkeletonSpec spec;
        spec.depths.bordure = 0.05f;
        spec.sections = {{0.25f, 0.25f, 0.12f}, {0.5f, 0.5f, 0.1f}, {0.75f, 0.75f, 0.08f}};
        sail.Prendre(test::skeleton_from(spec, &sail));
        t_surface_coons& s = sail.surface();
        const t_polygone_3d& outline = *s.GetContour3D();
        const t_liste_indice& corners = *s.Getindices_coins();
        std::vector<int32_t> indices;
        for (int32_t k = 0; k < corners.GetCount(); ++k)
            indices.push_back(corners.Items(k));
        zone = std::make_unique<test::SurfaceZone>(s, test::contour_of(outline, indices, &sail.sk()));
    }
    Geodesic M1(t_vect3 A, t_vect3 B, float precision, bool forceMoyenne = false) {
        return m1(sail.surface(), *zone, A, B, precision, forceMoyenne);
    }

    test::SailWithSurface sail;
    std::unique_ptr<test::SurfaceZone> zone;
};

// Points of the sail: on the surface above (x, y).
t_vect3 sail_point(t_surface_tarv& s, float x, float y) {
    t_vect3 P{};
    ptr_triangleSurface T = nullptr;
    s.resetCurrentTriangle();
    EXPECT_TRUE(s.intersectionDroite({x, y, 0}, kUp, P, T, false));
    return P;
}

TEST_F(GeodesicOnSail, OnTheAxisOfASymmetricSailTheGeodesicIsTheSliceInThePlaneOfTheNormal) {
    sail.sk().SetSymetrique(true);
    const t_vect3 A = sail.sk().Getcontour().Getbordure().Point_a(0.5f);
    const t_vect3 B = sail.sk().Getcontour().Getcorne().Point_a(0.5f);
    const Geodesic g = M1(A, B, 0.0002f);
    ASSERT_NE(g.poly, nullptr);
    EXPECT_EQ(g.method, kGeodesicSymmetricSlice);
    const t_vect3 n = vect3_unit(vect3_cross(point3d_sub(g.poly->dernier(), g.poly->premier()),
                                             zone->Getcontour()->GetPlanRef_Normale()));
    for (const t_vect3& P : g.poly->Elements())
        EXPECT_NEAR(vect3_dot(point3d_sub(P, g.poly->premier()), n), 0, 1e-4);
    EXPECT_GT(g.poly->GetCount(), 10);
}

TEST_F(GeodesicOnSail, ForcedAveragingBlendsTheShotsFromBothEndsOnTheSurface) {
    t_surface_coons& s = sail.surface();
    const Geodesic g = M1(sail_point(s, -2.5f, 6), sail_point(s, -4.8f, 5), 0.0002f, true);
    ASSERT_NE(g.poly, nullptr);
    EXPECT_NE(g.debug.find(kGeodesicAveraged), std::string::npos);
    expect_on_surface(g);
}

TEST_F(GeodesicOnSail, APrecisionOutOfReachEndsInTheBlendOrTheShortestSlice) {
    t_surface_coons& s = sail.surface();
    const t_vect3 A = sail_point(s, -2.5f, 6);
    const t_vect3 B = sail_point(s, -4.6f, 9);
    t_contour_zone& contour = *zone->Getcontour();
    const GeodesicEnds ends{A, B, contour.Projeter_Point3d_Sur_PlanRef(A),
                            contour.Projeter_Point3d_Sur_PlanRef(B)};

    // The slice method alone: the shortest slice that reaches the end.
    std::vector<ptr_triangleSurface> triangles;
    int32_t method = 99;
    const auto sliced = s.geodesiqueParCoupes(ends, *zone, triangles, false, false, method);
    ASSERT_NE(sliced, nullptr);
    EXPECT_EQ(method, kGeodesicSlices);
    ASSERT_EQ(std::ssize(triangles), sliced->GetCount());
    EXPECT_TRUE(triangle_holds_point(*triangles.back(), B, 1e-4f));
    EXPECT_THAT(sliced->dernier(), NearVec(B, 1e-6));

    // No shot reaches 1e-9: the shots from both ends are blended, and the blend stays as it is
    // not longer than the slice. The slice is nearly as short as the geodesic.
    const Geodesic g = M1(A, B, 1e-9f);
    ASSERT_NE(g.poly, nullptr);
    EXPECT_EQ(g.debug, kGeodesicAveraged);
    expect_on_surface(g);
    EXPECT_LE(g.poly->longueur_dev(), sliced->longueur_dev());
    EXPECT_NEAR(g.poly->longueur_dev(), sliced->longueur_dev(), 0.001 * sliced->longueur_dev());
    const Geodesic shot = M1(A, B, 0.0002f);
    ASSERT_NE(shot.poly, nullptr);
    EXPECT_NE(shot.method, kGeodesicSlices);
    EXPECT_EQ(shot.debug, "");
}

} // namespace
} // namespace tv
