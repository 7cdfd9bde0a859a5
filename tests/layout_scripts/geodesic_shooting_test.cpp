#include "layout_scripts/geodesic_shooting.h"

#include "surface_zone_fixtures.h"

#include "curves/polygone_3d.h"
#include "foundation/listes.h"
#include "foundation/vect_math.h"
#include "zones/arbre_zones.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace tv {
namespace {

void expect_near(t_vect3 a, t_vect3 b, float tolerance = 1e-4f) {
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(a[i], b[i], tolerance) << "component " << i;
}

TEST(ShootGeodesic, FlatSailShotsAreStraightAndFullLength) {
    test::ScopedLayoutScriptOperations operations;
    test::FlatSailZone z({{-4, 1, 0}, {-1, 1, 0}, {-1, 9, 0}, {-4, 9, 0}});
    const struct {
        t_vect3 start, direction;
        float length;
        t_vect3 end;
    } cases[] = {
        {{-3, 2, 0}, {0, 1, 0}, 5.0f, {-3, 7, 0}},
        {{-3, 2, 0}, {1, 1, 0}, 2.0f, {-3 + std::sqrt(2.0f), 2 + std::sqrt(2.0f), 0}},
        // Runs off the mould at y = 16 and goes on straight.
        {{-3, 14, 0}, {0, 1, 0}, 5.0f, {-3, 19, 0}},
    };
    for (const auto& c : cases) {
        t_liste_vect3 normals;
        const std::unique_ptr<t_polygone_3d> shot =
            z.zone().ShootGeodesic(c.start, c.direction, c.length, &normals, nullptr, false, 0.0f, nullptr);
        ASSERT_NE(shot, nullptr);
        ASSERT_GE(shot->GetCount(), 2);
        EXPECT_NEAR(shot->longueur_dev(), c.length, 1e-6f * c.length);
        expect_near(shot->premier(), c.start);
        expect_near(shot->dernier(), c.end);
        ASSERT_EQ(normals.GetCount(), shot->GetCount());
        // The mesh's triangles face -z.
        for (int32_t i = 0; i < normals.GetCount(); ++i)
            expect_near(normals.Items(i), {0, 0, -1});
    }
}

TEST(ShootGeodesic, StopFlagKeepsAShotThatRanOffTheSurfaceShort) {
    test::ScopedLayoutScriptOperations operations;
    test::FlatSailZone z({{-4, 1, 0}, {-1, 1, 0}, {-1, 9, 0}, {-4, 9, 0}});
    const std::unique_ptr<t_polygone_3d> shot =
        z.zone().ShootGeodesic({-3, 14, 0}, {0, 1, 0}, 5.0f, nullptr, nullptr, true, 0.0f, nullptr);
    ASSERT_NE(shot, nullptr);
    EXPECT_NEAR(shot->dernier()[1], 16.0f, 1e-4f);
}

TEST(ShootGeodesic, ZoneWithoutSurfaceGivesNone) {
    test::ScopedLayoutScriptOperations operations;
    test::FlatSailZone z({{-4, 1, 0}, {-1, 1, 0}, {-1, 9, 0}, {-4, 9, 0}});
    z.sail.f_moule = nullptr;
    EXPECT_EQ(z.zone().ShootGeodesic({-3, 2, 0}, {0, 1, 0}, 1.0f, nullptr, nullptr, false, 0.0f, nullptr),
              nullptr);
}

// Hand-made shots: the triangles only tell on the surface, off it, or in the mould margin.
struct HandShot {
    explicit HandShot(const std::vector<t_vect3>& p_points) {
        surface.normal = {0, 0, 1};
        margin.normal = {0, 0.6f, 0.8f};
        margin.isTriangleMarge = true;
        for (const t_vect3& p : p_points) {
            shot.ajouter(p);
            triangles.push_back(&surface);
        }
    }
    t_triangleSurface surface;
    t_triangleSurface margin;
    t_polygone_3d shot;
    std::vector<ptr_triangleSurface> triangles;
};

TEST(TrimGeodesicShot, SharpTurnEndsTheShotAtThatPoint) {
    // Right angles at the second and third points are not sharp enough; 130 degrees at the
    // fourth is.
    const float turn = 130.0f * 3.14159265f / 180.0f;
    const t_vect3 P3{2, 1, 0};
    HandShot h(
        {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, P3, vect3_add(P3, {std::cos(turn), std::sin(turn), 0}), {9, 9, 0}});
    t_liste_vect3 normals;
    normals.ajouter({7, 7, 7});
    TrimGeodesicShot(h.shot, h.triangles, &normals, {0, 0, 1}, {nullptr, true, 0.0f, 100.0f});
    ASSERT_EQ(h.shot.GetCount(), 4);
    expect_near(h.shot.dernier(), P3);
    // The list's own first entry stays; one normal per kept point follows it.
    ASSERT_EQ(normals.GetCount(), 5);
    expect_near(normals.Items(0), {7, 7, 7});
}

TEST(TrimGeodesicShot, MarginWalk) {
    // The limit runs along y = 3 from x = -1 to x = 5.
    t_polygone_3d limit;
    limit.ajouter({-1, 3, 0});
    limit.ajouter({5, 3, 0});
    const std::vector<t_vect3> points{{0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {0, 2.95f, 0}, {0, 4, 0}};
    const t_vect3 mean{0, 0, 1};

    {
        // Near the limit: snapped onto it; the next margin point is too far and ends the shot.
        HandShot h(points);
        h.triangles[3] = &h.margin;
        h.triangles[4] = &h.margin;
        t_liste_vect3 normals;
        TrimGeodesicShot(h.shot, h.triangles, &normals, mean, {&limit, true, 0.1f, 4.0f});
        ASSERT_EQ(h.shot.GetCount(), 4);
        expect_near(h.shot.dernier(), {0, 3, 0});
        ASSERT_EQ(normals.GetCount(), 4);
        expect_near(normals.Items(3), h.margin.normal);
    }
    {
        // Snap distance too small: cut at the first margin point.
        HandShot h(points);
        h.triangles[3] = &h.margin;
        TrimGeodesicShot(h.shot, h.triangles, nullptr, mean, {&limit, true, 0.01f, 4.0f});
        EXPECT_EQ(h.shot.GetCount(), 3);
    }
    {
        // A point off the surface ends the walk; its normal was the mean normal.
        HandShot h(points);
        h.triangles[2] = nullptr;
        t_liste_vect3 normals;
        TrimGeodesicShot(h.shot, h.triangles, &normals, {0, 1, 0}, {&limit, true, 0.1f, 4.0f});
        EXPECT_EQ(h.shot.GetCount(), 2);
        EXPECT_EQ(normals.GetCount(), 2);
    }
    {
        // A start on a far margin triangle leaves nothing.
        HandShot h(points);
        h.triangles[0] = &h.margin;
        t_liste_vect3 normals;
        TrimGeodesicShot(h.shot, h.triangles, &normals, mean, {&limit, true, 0.1f, 4.0f});
        EXPECT_EQ(h.shot.GetCount(), 0);
        EXPECT_EQ(normals.GetCount(), 0);
    }
    {
        // Without the stop flag the limit is not walked, and a point off the surface keeps the
        // mean normal; the short shot is lengthened straight on.
        HandShot h(points);
        h.triangles[2] = nullptr;
        t_liste_vect3 normals;
        TrimGeodesicShot(h.shot, h.triangles, &normals, {0, 1, 0}, {&limit, false, 0.1f, 6.0f});
        ASSERT_EQ(h.shot.GetCount(), 5);
        expect_near(h.shot.dernier(), {0, 6, 0});
        expect_near(normals.Items(2), {0, 1, 0});
    }
}

} // namespace
} // namespace tv
