#include "script_operations/geodesic_shooting.h"

#include "surface_zone_fixtures.h"

#include "curves/listes_polygones.h"
#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"
#include "foundation/listes.h"
#include "foundation/vect_math.h"
#include "zones/arbre_zones.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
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

constexpr float kPi = std::numbers::pi_v<float>;

TEST(JellyfishAngles, FullAndPartialFans) {
    const struct {
        float ini, fin;
        int32_t passes;
        bool full;
        std::vector<float> angles;
    } cases[] = {
        {0, 2 * kPi, 4, true, {0, kPi / 4, kPi / 2, 3 * kPi / 4}},
        {1, 1 - 2 * kPi, 2, true, {1, 1 + kPi / 2}},
        {0, kPi / 2, 4, false, {0, kPi / 8, kPi / 4, 3 * kPi / 8, kPi / 2}},
        // Equal ends, or a range running backwards: the first angle alone.
        {0.3f, 0.3f, 4, false, {0.3f}},
        {0.3f, 0.1f, 2, false, {0.3f}},
        // A step below one degree lays angles past the last one, up to a degree beyond it.
        {0, 0.01f, 2, false, {0, 0.005f, 0.01f, 0.015f, 0.02f, 0.025f}},
        // Nothing without passes.
        {0, kPi, 0, false, {}},
        {0, 2 * kPi, 0, true, {}},
    };
    for (const auto& c : cases) {
        bool full = !c.full;
        const std::vector<float> angles = JellyfishAngles(c.ini, c.fin, c.passes, full);
        EXPECT_EQ(full, c.full) << c.ini << " " << c.fin;
        ASSERT_EQ(angles.size(), c.angles.size()) << c.ini << " " << c.fin;
        for (size_t i = 0; i < angles.size(); ++i)
            EXPECT_NEAR(angles[i], c.angles[i], 1e-5f);
    }
}

// The unsigned angle between two plane directions.
float angle_between(t_vect2 a, t_vect2 b) {
    return std::acos(std::clamp(vect2_dot(a, b) / (vect2_length(a) * vect2_length(b)), -1.0f, 1.0f));
}

float ellipse(float a, float b, float theta) {
    return a * b / std::sqrt(std::pow(b * std::cos(theta), 2.0f) + std::pow(a * std::sin(theta), 2.0f));
}

struct Fan {
    test::FlatSailZone zone{{{-6, 1, 0}, {1, 1, 0}, {1, 12, 0}, {-6, 12, 0}}};
    t_liste_polygone_2d passes;
    t_vect2 centre{};

    void lay(t_vect3 p_centre, JellyfishFan p_fan) {
        centre = zone.zone().Getcontour_zone()->Projeter_Point3d_Sur_PlanRef(p_centre);
        PoserJellyfish_StringSail(zone.zone(), passes, nullptr,
                                  {true, p_centre, vect3_add(p_centre, {1, 0, 0})}, p_fan);
    }
    t_vect2 direction(int32_t i) const {
        return vect2_sub(passes.Items(i)->premier(), passes.Items(i)->dernier());
    }
    float length(int32_t i) const { return vect2_length(direction(i)); }
};

TEST(PoserJellyfish, FullFanGivesDiametersOfTheEllipse) {
    test::ScopedLayoutScriptOperations operations;
    for (const float diameter2 : {1.0f, -1.0f}) {
        Fan f;
        JellyfishFan fan;
        fan.angleFin = 2 * kPi;
        fan.nbPasses = 8;
        fan.diameter = 2.0f;
        fan.diameter2 = diameter2;
        f.lay({-3, 6, 0}, fan);
        ASSERT_EQ(f.passes.GetCount(), 8);
        const float b = diameter2 < 0 ? 1.0f : 0.5f;
        for (int32_t k = 0; k < 8; ++k) {
            const float theta = float(k) * kPi / 8;
            EXPECT_NEAR(f.length(k), ellipse(1, b, theta) + ellipse(1, b, theta + kPi), 1e-3f) << k;
            EXPECT_NEAR(angle_between(f.direction(0), f.direction(k)), theta, 1e-3f) << k;
            // Every diameter runs through the centre.
            const t_polygone_2d& pass = *f.passes.Items(k);
            EXPECT_NEAR(vect2_signed_distance_to_line(f.centre, pass.premier(), pass.dernier()), 0.0f, 1e-3f);
        }
        // The first pass lies along the reference direction, +x.
        EXPECT_NEAR(angle_between(f.direction(0), {1, 0}), 0.0f, 1e-3f);
    }
}

TEST(PoserJellyfish, PartialFanGivesRaysFromAShortTail) {
    test::ScopedLayoutScriptOperations operations;
    Fan f;
    JellyfishFan fan;
    fan.angleFin = kPi / 2;
    fan.nbPasses = 4;
    fan.diameter = 2.0f;
    fan.diameter2 = 1.0f;
    f.lay({-3, 6, 0}, fan);
    ASSERT_EQ(f.passes.GetCount(), 5);
    for (int32_t k = 0; k < 5; ++k) {
        const t_polygone_2d& pass = *f.passes.Items(k);
        const float theta = float(k) * kPi / 8;
        EXPECT_NEAR(vect2_distance(pass.premier(), f.centre), 2.0f / 40, 1e-3f) << k;
        EXPECT_NEAR(vect2_distance(pass.dernier(), f.centre), ellipse(1, 0.5f, theta), 1e-3f) << k;
        EXPECT_NEAR(angle_between(f.direction(0), f.direction(k)), theta, 1e-3f) << k;
    }
}

TEST(PoserJellyfish, CentreOffTheSurfaceGivesStraightPassesInThePlane) {
    test::ScopedLayoutScriptOperations operations;
    Fan f;
    JellyfishFan fan;
    fan.angleFin = 2 * kPi;
    fan.nbPasses = 2;
    fan.diameter = 4.0f;
    // Without a surface under the zone the centre cannot be put on it.
    f.zone.sail.f_moule = nullptr;
    f.lay({-3, 6, 0}, fan);
    ASSERT_EQ(f.passes.GetCount(), 2);
    for (int32_t k = 0; k < 2; ++k) {

        EXPECT_NEAR(f.length(k), 4.0f, 1e-4f);
        EXPECT_NEAR(vect2_distance(vect2_middle(f.passes.Items(k)->premier(), f.passes.Items(k)->dernier()),
                                   f.centre),
                    0.0f, 1e-4f);
    }
}

} // namespace
} // namespace tv
