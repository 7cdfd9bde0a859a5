#include "zones/arbre_zones.h"

#include "zones/zone_fixtures.h"

#include "support/float_matchers.h"

#include "script_operations/zone_seam_creation.h"
#include "seams/couture.h"
#include "zones/plan_de_coupe.h"
#include "zones/zone_operations.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tv {
namespace {

using test::NearVec;
using test::ScopedZoneOperations;
using test::seam_between;
using test::unit_square;

// A plan whose root, the unit square, is cut by the vertical zone seam x = 0.5, with the seam
// creation across a zone installed so that mirrored seams are laid.
struct CutPlan {
    CutPlan() {
        plan.f_arbre_zones = unit_square(&plan);
        root().Couper_Zone(seam_between(root(), {0.5f, 0, 0}, {0.5f, 1, 0}, true), 0.0f, false);
    }
    t_arbre_zones& root() { return *plan.f_arbre_zones; }
    t_arbre_zones& a() { return *root().Getbranche_a(); }
    t_arbre_zones& b() { return *root().Getbranche_b(); }

    t_plan_de_coupe plan{nullptr, 0};
    ScopedZoneOperations operations{ZonePanelOperations{}, [] {
                                        ZoneScriptOperations ops;
                                        ops.CreerCouture = &CreerCouture;
                                        return ops;
                                    }()};
};

TEST(ZoneSymmetry, MirrorsTheMarkedBranchAcrossTheZoneSeamPlane) {
    CutPlan p;
    p.a().ajouter_couture(seam_between(p.a(), {0, 0.2f, 0}, {0.5f, 0.4f, 0}, true));
    p.b().ajouter_couture(seam_between(p.b(), {0.5f, 0.9f, 0}, {1, 0.9f, 0}, true));
    p.b().SetIsZoneSymmetric(true);
    EXPECT_EQ(p.root().RebuildZoneSymmetricRecurse(false, nullptr), &p.b());
    EXPECT_EQ(p.b().GetRefZoneSymmetricReference(), &p.a());
    EXPECT_EQ(p.a().GetRefZoneSymmetricReference(), nullptr);
    // The plane holds the zone seam and the mean normal (x = 0.5): b's own seam is gone and a's
    // seam comes back reflected, from the right edge up to the zone seam.
    ASSERT_EQ(p.b().NbCoutures(), 1);
    EXPECT_THAT(p.b().get_couture(0)->GetPDebut(), NearVec(t_vect3{1, 0.2f, 0}, 1e-5f));
    EXPECT_THAT(p.b().get_couture(0)->GetPFin(), NearVec(t_vect3{0.5f, 0.4f, 0}, 1e-5f));
    EXPECT_EQ(p.a().NbCoutures(), 1);
}

TEST(ZoneSymmetry, BothBranchesMarkedMirrorAThenBFromTheMirroredA) {
    // Mirroring B from A first would empty both.
    CutPlan p;
    p.b().ajouter_couture(seam_between(p.b(), {0.5f, 0.3f, 0}, {1, 0.3f, 0}, true));
    p.a().SetIsZoneSymmetric(true);
    p.b().SetIsZoneSymmetric(true);
    EXPECT_EQ(p.root().RebuildZoneSymmetricRecurse(false, nullptr), &p.a());
    EXPECT_EQ(p.a().GetRefZoneSymmetricReference(), &p.b());
    EXPECT_EQ(p.b().GetRefZoneSymmetricReference(), &p.a());
    EXPECT_EQ(p.a().NbCoutures(), 1);
    EXPECT_EQ(p.b().NbCoutures(), 1);
}

TEST(ZoneSymmetry, RootAndUnmarkedTreesAreNeverMirrored) {
    CutPlan p;
    EXPECT_EQ(p.root().RebuildZoneSymmetricRecurse(false, nullptr), nullptr);
    p.root().SetIsZoneSymmetric(true);
    EXPECT_TRUE(p.root().GetIsZoneSymmetric());
    EXPECT_EQ(p.root().RebuildZoneSymmetricRecurse(false, nullptr), nullptr);
    for (t_arbre_zones* z : {&p.root(), &p.a(), &p.b()})
        EXPECT_EQ(z->GetRefZoneSymmetricReference(), nullptr);
}

TEST(ZoneSymmetry, MarkingClearsBranchesButNotLayersAndIsRefusedUnderAMarkedAncestor) {
    CutPlan p;
    t_arbre_zones& layer = *p.root().CreateNewLayer(true);
    p.a().SetIsZoneSymmetric(true);
    layer.SetIsZoneSymmetric(true);
    EXPECT_FALSE(p.a().isParentSymmetricRecurse());

    p.root().SetIsZoneSymmetric(true);
    EXPECT_FALSE(p.a().GetIsZoneSymmetric());
    EXPECT_TRUE(layer.GetIsZoneSymmetric());
    EXPECT_TRUE(p.b().isParentSymmetricRecurse());

    p.b().SetIsZoneSymmetric(true);
    EXPECT_FALSE(p.b().GetIsZoneSymmetric());
}

TEST(ZoneSymmetry, AZoneSeamBetweenSplitZonesOnceMirroredIsStraightenedInTheSameRebuild) {
    // B becomes split only when mirrored from A, after the split zones' seams were straightened:
    // its zone seam with A was straightened at the next rebuild (the next reading of a record).
    CutPlan p;
    p.root().SetStraightEdgeOnLeftPanelOfZoneSeams(true);
    p.a().SetZoneRefendue(true);
    p.b().SetIsZoneSymmetric(true);
    int32_t straightened = 0;
    ZonePanelOperations panels;
    panels.RedresserSPolaire = [&straightened](t_arbre_zones&, int32_t p_indice, t_courbe_spolaire&, float,
                                               bool, t_couture&, bool&, int32_t&, bool& pv_succes) {
        EXPECT_EQ(p_indice, -1);
        ++straightened;
        pv_succes = true;
    };
    ZoneScriptOperations scripts;
    scripts.CreerCouture = &CreerCouture;
    ScopedZoneOperations counting(std::move(panels), std::move(scripts));
    p.root().RebuildSplitLimitsAndSymmetry();
    EXPECT_TRUE(p.b().GetZoneRefendue());
    EXPECT_EQ(straightened, 1);

    // Marks the mirroring keeps pass once.
    straightened = 0;
    p.root().RebuildSplitLimitsAndSymmetry();
    EXPECT_EQ(straightened, 1);
}

} // namespace
} // namespace tv
