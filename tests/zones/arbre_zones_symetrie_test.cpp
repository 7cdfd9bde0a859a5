/*
 * Checks how a cut zone tree mirrors branches marked as symmetric across the zone seam, and how
 * the marks limit each other. A CutPlan gives each test a root with two branches; the test sets
 * marks, and where mirroring matters runs RebuildZoneSymmetricRecurse from the root. The mirroring
 * slot only notes its arguments, so the tests compare zones, call order and plane, not mirrored
 * geometry.
 */
#include "zones/arbre_zones.h"

#include "zone_fixtures.h"

#include "support/float_matchers.h"

#include "zones/plan_de_coupe.h"
#include "zones/zone_operations.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tv {
namespace {

using test::NearVec;
using test::ScopedZoneOperations;
using test::seam_between;
using test::unit_square;

struct Mirroring {
    t_arbre_zones* zone;
    t_arbre_zones* sister;
    t_vect3 point;
    t_vect3 normal;
};

// A plan whose root, the unit square, is cut by the vertical zone seam x = 0.5; the mirroring
// slot records its calls.
struct CutPlan {
    CutPlan() {
        plan.f_arbre_zones = unit_square(&plan);
        root().Couper_Zone(seam_between(root(), {0.5f, 0, 0}, {0.5f, 1, 0}, true), 0.0f, false);
    }
    t_arbre_zones& root() { return *plan.f_arbre_zones; }
    t_arbre_zones& a() { return *root().Getbranche_a(); }
    t_arbre_zones& b() { return *root().Getbranche_b(); }

    // Members are destroyed in reverse order: the operations go first, then the calls their lambda
    // writes to, then the plan. The lambda holds this, so a CutPlan must stay where it was built.
    t_plan_de_coupe plan{nullptr, 0};
    std::vector<Mirroring> calls;
    ScopedZoneOperations operations{[this] {
        ZonePanelOperations ops;
        ops.ReproduireSymetriquement = [this](t_arbre_zones& z, t_arbre_zones& s, t_vect3 p, t_vect3 n) {
            calls.push_back({&z, &s, p, n});
        };
        return ops;
    }()};
};

TEST(ZoneSymmetry, MirrorsTheMarkedBranchAcrossTheZoneSeamPlane) {
    CutPlan p;
    p.b().SetIsZoneSymmetric(true);
    EXPECT_EQ(p.root().RebuildZoneSymmetricRecurse(false, nullptr), &p.b());
    ASSERT_EQ(p.calls.size(), 1u);
    EXPECT_EQ(p.calls[0].zone, &p.b());
    EXPECT_EQ(p.calls[0].sister, &p.a());
    // The plane holds the zone seam and the mean normal: x = 0.5.
    const t_vect3 start = p.root().Getcouture_fille()->GetPDebut();
    EXPECT_THAT(p.calls[0].point, NearVec(start, 1e-6f));
    EXPECT_NEAR(start[0], 0.5f, 1e-5f);
    // The sign of the normal is left open, since either direction describes the same plane.
    EXPECT_NEAR(std::fabs(p.calls[0].normal[0]), 1.0f, 1e-5f);
    EXPECT_NEAR(p.calls[0].normal[1], 0.0f, 1e-5f);
    EXPECT_NEAR(p.calls[0].normal[2], 0.0f, 1e-5f);
}

TEST(ZoneSymmetry, BothBranchesMarkedMirrorAThenBFromTheMirroredA) {
    CutPlan p;
    p.a().SetIsZoneSymmetric(true);
    p.b().SetIsZoneSymmetric(true);
    EXPECT_EQ(p.root().RebuildZoneSymmetricRecurse(false, nullptr), &p.a());
    ASSERT_EQ(p.calls.size(), 2u);
    EXPECT_EQ(p.calls[0].zone, &p.a());
    EXPECT_EQ(p.calls[0].sister, &p.b());
    // The second call takes the branch the first one worked on as its sister, so the order decides
    // the result.
    EXPECT_EQ(p.calls[1].zone, &p.b());
    EXPECT_EQ(p.calls[1].sister, &p.a());
}

TEST(ZoneSymmetry, RootAndUnmarkedTreesAreNeverMirrored) {
    CutPlan p;
    EXPECT_EQ(p.root().RebuildZoneSymmetricRecurse(false, nullptr), nullptr);
    // The root accepts the mark but has no sister to be mirrored from.
    p.root().SetIsZoneSymmetric(true);
    EXPECT_TRUE(p.root().GetIsZoneSymmetric());
    EXPECT_EQ(p.root().RebuildZoneSymmetricRecurse(false, nullptr), nullptr);
    EXPECT_TRUE(p.calls.empty());
}

TEST(ZoneSymmetry, MarkingClearsBranchesButNotLayersAndIsRefusedUnderAMarkedAncestor) {
    CutPlan p;
    t_arbre_zones& layer = *p.root().CreateNewLayer(true);
    p.a().SetIsZoneSymmetric(true);
    layer.SetIsZoneSymmetric(true);
    // The query looks at ancestors, not at the zone's own mark, and the root is still unmarked
    // here.
    EXPECT_FALSE(p.a().isParentSymmetricRecurse());

    p.root().SetIsZoneSymmetric(true);
    EXPECT_FALSE(p.a().GetIsZoneSymmetric());
    EXPECT_TRUE(layer.GetIsZoneSymmetric());
    EXPECT_TRUE(p.b().isParentSymmetricRecurse());

    // The refusal is silent, so reading the mark back is how a caller learns of it.
    p.b().SetIsZoneSymmetric(true);
    EXPECT_FALSE(p.b().GetIsZoneSymmetric());
}

} // namespace
} // namespace tv
