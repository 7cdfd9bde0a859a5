// Zone contours on a sail: the skeleton gives the normal method, the side of the normal and the
// first axis of the reference plane; the sail's mould gives the normals of method 2.
#include "skeleton_fixtures.h"

#include "support/float_matchers.h"
#include "surface/contour_zone.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace tv {
namespace {

using test::NearVec;

// The plane z = 0.1 x + 0.2 y over x in [-8, 2], y in [-4, 16], meshed 8 x 8.
class TiltedMould : public test::OnePatchSurface {
public:
    TiltedMould()
        : OnePatchSurface([]() -> std::unique_ptr<t_patch> {
              auto point = [](double s, double t) {
                  const double x = -8 + t * 10;
                  const double y = -4 + s * 20;
                  return test::v3(x, y, 0.1 * x + 0.2 * y);
              };
              auto p =
                  std::make_unique<test::AnalyticPatch>(0, point, [](double, double) { return Normal(); });
              p->genererMaillagePatchSurface(8, 8, {}, {}, {}, {}, false, {}, false, {});
              p->updateTrianglesList();
              return p;
          }) {}
    static t_vect3 Normal() {
        t_vect3 n{-0.1f, -0.2f, 1.0f};
        vect3_normalize(n);
        return n;
    }
};

// A flat square zone at z = 0 with its closed corner list, on the given skeleton.
std::unique_ptr<t_contour_zone> square_zone(t_skeleton* p_skeleton, float x0 = -4.0f, float y0 = 2.0f) {
    auto coins = std::make_unique<t_polygone_3d>();
    auto polygone = std::make_unique<t_polygone_3d>();
    auto indices = std::make_unique<t_liste_indice>();
    const std::vector<t_vect3> corners{{x0, y0, 0}, {x0 + 3, y0, 0}, {x0 + 3, y0 + 3, 0}, {x0, y0 + 3, 0}};
    for (size_t i = 0; i < corners.size(); ++i) {
        coins->ajouter(corners[i]);
        indices->ajouter(polygone->GetCount());
        const t_vect3 next = corners[(i + 1) % corners.size()];
        for (int k = 0; k < 3; ++k)
            polygone->ajouter(vect3_add_scaled(corners[i], vect3_sub(corners[i], next), float(k) / 3.0f));
    }
    polygone->fermer();
    coins->fermer();
    indices->ajouter(polygone->GetCount() - 1);
    return std::make_unique<t_contour_zone>(std::move(coins), std::move(polygone), std::move(indices),
                                            nullptr, nullptr, p_skeleton);
}

// The default corners mirrored across x = 0: the sail's side is -z.
t_triangle mirrored_corners() {
    t_triangle t = test::default_corners();
    for (t_vect3* P : {&t.amure, &t.drisse, &t.ecoute, &t.corne})
        (*P)[0] = -(*P)[0];
    return t;
}

TEST(ContourZoneOnSail, MeanNormalMethods) {
    TiltedMould mould;
    test::TestSail sail(&mould);
    auto skeleton = test::assemble(test::default_corners(), {}, nullptr, &sail);

    // Method 1: the flat outline's own normal.
    auto zone = square_zone(skeleton.get());
    EXPECT_THAT(zone->GetNormale_Moyenne(), NearVec(t_vect3{0, 0, 1}, 1e-5));

    // Method 2: the normals of the mould under the outline.
    skeleton->SetMethodForNormaleMoyenneZone(2);
    zone->invaliderContourZone();
    EXPECT_THAT(zone->GetNormale_Moyenne(), NearVec(TiltedMould::Normal(), 1e-4));
    EXPECT_EQ(zone->GetMethodForNormaleMoyenne(), 2);
    EXPECT_THAT(zone->GetPlanRef_Normale(), NearVec(TiltedMould::Normal(), 1e-4));

    // Method 2 on a sail without mould falls back to the outline.
    test::TestSail bare;
    auto bareSkeleton = test::assemble(test::default_corners(), {}, nullptr, &bare);
    bareSkeleton->SetMethodForNormaleMoyenneZone(2);
    EXPECT_THAT(square_zone(bareSkeleton.get())->GetNormale_Moyenne(), NearVec(t_vect3{0, 0, 1}, 1e-5));
}

TEST(ContourZoneOnSail, NormalTurnsToTheSailSide) {
    test::TestSail sail;
    auto skeleton = test::assemble(mirrored_corners(), {}, nullptr, &sail);
    auto zone = square_zone(skeleton.get(), 1.0f, 2.0f);
    EXPECT_THAT(zone->GetNormale_Moyenne(), NearVec(t_vect3{0, 0, -1}, 1e-5));
}

TEST(ContourZoneOnSail, PlaneAxesFollowTheSailFromClewToTack) {
    test::TestSail sail;
    const t_vect3 G{-2.0f, 3.0f, 0.0f};
    const t_vect3 N{0.0f, 0.0f, 1.0f};
    struct Case {
        const char* name;
        t_triangle corners;
        float orientation;
        t_vect3 U;
    };
    t_triangle tackOnClew = test::default_corners();
    tackOnClew.ecoute = vect3_add(tackOnClew.amure, {0.005f, 0.0f, 0.0f});
    const std::vector<Case> cases{
        {"clew aft of the tack", test::default_corners(), 0.0f, {1, 0, 0}},
        {"turned by the orientation", test::default_corners(), 0.3f, {std::cos(0.3f), -std::sin(0.3f), 0}},
        {"clew forward of the tack", mirrored_corners(), 0.0f, {-1, 0, 0}},
        {"tack on the clew", tackOnClew, 0.3f, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        auto skeleton = test::assemble(c.corners, {}, nullptr, &sail);
        skeleton->SetdefaultSailOrientation(c.orientation);
        t_vect3 U, V;
        ComputePlanRefAxes(skeleton.get(), G, N, U, V);
        EXPECT_THAT(U, NearVec(c.U, 1e-5)) << c.name;
        EXPECT_THAT(V, NearVec(vect3_cross(N, c.U), 1e-5)) << c.name;
    }

    // The zone's plane takes the same axes.
    auto skeleton = test::assemble(test::default_corners(), {}, nullptr, &sail);
    skeleton->SetdefaultSailOrientation(0.3f);
    auto zone = square_zone(skeleton.get());
    EXPECT_THAT(zone->GetPlanRef_U(), NearVec(t_vect3{std::cos(0.3f), -std::sin(0.3f), 0}, 1e-5));
}

} // namespace
} // namespace tv
