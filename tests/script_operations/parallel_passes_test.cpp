#include "script_operations/zone_surface_operations.h"

#include "surface_zone_fixtures.h"

#include "curves/listes_polygones.h"
#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"
#include "surface/contour_zone.h"
#include "zones/arbre_zones.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace tv {
namespace {

// The zone x in [-6, 1], y in [1, 12] of the flat sail, and straight bases along y in it.
struct PassZone {
    test::FlatSailZone zone{{{-6, 1, 0}, {1, 1, 0}, {1, 12, 0}, {-6, 12, 0}}};

    t_contour_zone& contour() { return *zone.zone().Getcontour_zone(); }
    // The base along y at x from y0 to y1, in plane coordinates.
    t_polygone_2d base(float x, float y0, float y1) {
        t_polygone_2d b;
        b.Ajouter(contour().Projeter_Point3d_Sur_PlanRef({x, y0, 0}));
        b.Ajouter(contour().Projeter_Point3d_Sur_PlanRef({x, y1, 0}));
        return b;
    }
    t_vect3 in_3d(t_vect2 p) { return contour().Coord3D_PointProjete(p); }
    // The x of every point of the pass when they agree within 1e-3, else NaN.
    float x_of(const t_polygone_2d& p_pass) {
        const float x = in_3d(p_pass.premier())[0];
        for (int32_t i = 0; i < p_pass.GetCount(); ++i)
            if (std::fabs(in_3d(p_pass.Items(i))[0] - x) > 1e-3f)
                return NAN;
        return x;
    }
};

TEST(OffsetPolylineOnSurface, StraightBaseGivesItsParallel) {
    PassZone z;
    const t_polygone_2d base = z.base(-3, 3, 10);
    const struct { bool direct, flat; } modes[] = {{true, false}, {false, true}, {false, false}};
    for (const auto& m : modes) {
        t_polygone_3d onSurface;
        const std::unique_ptr<t_polygone_2d> plus =
            OffsetPolylineOnSurface(z.zone.zone(), base, m.direct, m.flat, &onSurface, 0.5f);
        const std::unique_ptr<t_polygone_2d> minus =
            OffsetPolylineOnSurface(z.zone.zone(), base, m.direct, m.flat, nullptr, -0.5f);
        const std::unique_ptr<t_polygone_2d> tiny =
            OffsetPolylineOnSurface(z.zone.zone(), base, m.direct, m.flat, nullptr, 0.0005f);
        ASSERT_TRUE(plus && minus && tiny) << m.direct << m.flat;
        const float xPlus = z.x_of(*plus);
        const float xMinus = z.x_of(*minus);
        EXPECT_NEAR(std::fabs(xPlus + 3), 0.5f, 1e-3f) << m.direct << m.flat;
        EXPECT_NEAR(xPlus + xMinus, -6.0f, 1e-3f) << m.direct << m.flat;
        EXPECT_NEAR(z.x_of(*tiny), -3.0f, 1e-4f) << m.direct << m.flat;
        // The ends stay at the ends of the base, and the surface points are the 20 samples.
        EXPECT_NEAR(z.in_3d(plus->premier())[1], 3.0f, 1e-3f);
        EXPECT_NEAR(z.in_3d(plus->dernier())[1], 10.0f, 1e-3f);
        EXPECT_EQ(onSurface.GetCount(), 20);
    }
}

// The passes' x, in the list's order.
std::vector<float> xs(PassZone& z, const t_liste_polygone_2d& p_passes) {
    std::vector<float> result;
    for (int32_t i = 0; i < p_passes.GetCount(); ++i)
        result.push_back(z.x_of(*p_passes.Items(i)));
    return result;
}

// p_offsets: the passes' distances along x from the base, in increasing order.
void expect_offsets(const std::vector<float>& p_xs, float p_base, std::vector<float> p_offsets) {
    ASSERT_EQ(p_xs.size(), p_offsets.size());
    // Left to right is one way along x; which one depends on the surface's side.
    if (p_xs.size() > 1 && p_xs.front() > p_xs.back())
        std::reverse(p_offsets.begin(), p_offsets.end());
    for (size_t i = 0; i < p_xs.size(); ++i)
        EXPECT_NEAR(p_xs[i] - p_base, p_offsets[i], 2e-3f) << i;
}

TEST(BuildParallelPasses, CountsSpacingAndKeepModes) {
    test::ScopedLayoutScriptOperations operations;
    const struct {
        int32_t maxPasses, keepMode;
        float spacing;
        std::vector<float> offsets;
    } cases[] = {
        {3, 0, 1.0f, {-1, 0, 1}},
        {4, 0, 1.0f, {-1.5f, -0.5f, 0.5f, 1.5f}},
        {1, 0, 1.0f, {0}},
        {5, 2, 1.0f, {-2, 0, 2}},
        {5, 1, 1.0f, {-1, 1}},
        // No spacing: the centre pass only.
        {5, 0, 0.0f, {0}},
        {5, 0, -1.0f, {0}},
        {5, 0, NAN, {0}},
        // Every pass that fits in the zone, x from -5.25 to 0.75.
        {0, 0, 1.0f, {-4, -3, -2, -1, 0, 1, 2}},
    };
    for (const auto& c : cases) {
        PassZone z;
        ParallelPassesOptions options;
        options.useTwoPoints = true;
        options.point1 = {-1.25f, 11, 0};
        options.point2 = {-1.25f, 2, 0};
        options.noRetry = true;
        options.maxPasses = c.maxPasses;
        options.keepMode = c.keepMode;
        options.spacing = c.spacing;
        options.flatSail = true;
        t_liste_polygone_2d passes;
        t_liste_polygone_3d surfacePoints;
        BuildParallelPasses(z.zone.zone(), passes, nullptr, options, &surfacePoints, nullptr);
        SCOPED_TRACE(testing::Message()
                     << "max " << c.maxPasses << " keep " << c.keepMode << " h " << c.spacing);
        expect_offsets(xs(z, passes), -1.25f, c.offsets);
        EXPECT_GE(surfacePoints.GetCount(), passes.GetCount());
    }
}

TEST(OffsetPassInZone, OutsideKeptByTheHalfMarginRetry) {
    test::ScopedLayoutScriptOperations operations;
    PassZone z;
    const t_polygone_2d& outline = z.contour().Getpolygone_projete();
    const float margin = 0.4f;
    const std::unique_ptr<t_polygone_2d> marginPolygon =
        outline.get_polygone_marge2(margin, false, true, true, true, 0.001f, 0.0349066f, 0.01f, 0.0872665f);
    ASSERT_TRUE(marginPolygon);
    const t_polygone_2d base = z.base(0.7f, -1, 14);
    // The side on which +0.6 moves the base, taken from an offset inside the zone.
    const std::unique_ptr<t_polygone_2d> probe =
        OffsetPolylineOnSurface(z.zone.zone(), base, false, true, nullptr, 0.6f);
    ASSERT_TRUE(probe);
    const float outward = z.x_of(*probe) > 0.7f ? 0.6f : -0.6f;

    const std::unique_ptr<t_polygone_2d> kept =
        OffsetPassInZone(z.zone.zone(), base, outline, false, true, true, false, false, nullptr, false,
                         margin, outward, *marginPolygon);
    ASSERT_TRUE(kept);
    EXPECT_NEAR(z.x_of(*kept), 1.3f, 1e-3f);
    // Clipped to the margin polygon, not to the zone.
    const float y0 = std::min(z.in_3d(kept->premier())[1], z.in_3d(kept->dernier())[1]);
    const float y1 = std::max(z.in_3d(kept->premier())[1], z.in_3d(kept->dernier())[1]);
    EXPECT_GT(y0, 0.6f);
    EXPECT_LT(y0, 0.8f);
    EXPECT_GT(y1, 12.2f);
    EXPECT_LT(y1, 12.4f);

    EXPECT_FALSE(OffsetPassInZone(z.zone.zone(), base, outline, true, true, true, false, false, nullptr,
                                  false, margin, outward, *marginPolygon));
    // Geodesic passes on a flat sail keep their two ends.
    const std::unique_ptr<t_polygone_2d> ends =
        OffsetPassInZone(z.zone.zone(), base, outline, false, true, true, true, false, nullptr, false, margin,
                         outward, *marginPolygon);
    ASSERT_TRUE(ends);
    EXPECT_EQ(ends->GetCount(), 2);
    // Off a flat sail the pass becomes the geodesic between its ends: the same straight line on
    // this plane.
    const std::unique_ptr<t_polygone_2d> geodesic =
        OffsetPassInZone(z.zone.zone(), z.base(-3, 3, 10), outline, true, true, false, true, false, nullptr,
                         false, margin, 0.5f, *marginPolygon);
    ASSERT_TRUE(geodesic);
    EXPECT_GT(geodesic->GetCount(), 2);
    EXPECT_NEAR(std::fabs(z.x_of(*geodesic) + 3), 0.5f, 1e-3f);
}

} // namespace
} // namespace tv
