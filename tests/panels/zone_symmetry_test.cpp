/*
 * Exercises ReproduireSymetriquement, which rebuilds the seams and settings of one zone in another
 * as their mirror image. Each test makes a Mirror, lays seams, patches or a guide on the source O
 * and sometimes on the target T, calls reproduce(), and then reads T. Mirroring across x = 1 turns
 * x into 2 - x and leaves y alone, so the expected coordinates can be worked out by hand. What the
 * target held before matters too: its ordinary seams are replaced, while its guide seam stays when
 * the source's guide has no usable mirror.
 */
#include "zones/arbre_zones.h"

#include "zones/zone_fixtures.h"

#include "support/float_matchers.h"

#include "script_operations/zone_seam_creation.h"
#include "seams/couture.h"
#include "zones/info_panneau.h"
#include "zones/plan_de_coupe.h"
#include "zones/zone_operations.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tv {
namespace {

using test::NearVec;
using test::polygon_zone;
using test::seam_between;

// The source zone O left of x = 1 (p_height high) and the target T, the unit square right of
// it, mirrored across the plane x = 1; seams are laid across a zone by the layout scripts.
struct Mirror {
    // The body runs after all members are initialised, so the plan and the operations are in place
    // before the first zone is built.
    explicit Mirror(float p_height = 1.0f) {
        O = polygon_zone(&plan, {{0, 0, 0}, {1, 0, 0}, {1, p_height, 0}, {0, p_height, 0}});
        T = polygon_zone(&plan, {{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}});
    }
    // A seam of z across it from near p_a towards p_b, added to it.
    static t_couture& seam(t_arbre_zones& z, t_vect3 p_a, t_vect3 p_b) {
        // What ajouter_couture returns is passed straight to get_couture as the index. The zone
        // keeps the seam, so the reference is good only while the zone still holds it.
        return *z.get_couture(z.ajouter_couture(seam_between(z, p_a, p_b, true)));
    }
    // The same triple serves as the point on the plane and as its normal: (1, 0, 0) lies on x = 1
    // and points along x. Moving the plane therefore means changing just one of the two.
    void reproduce() { T->ReproduireSymetriquement(*O, {1, 0, 0}, {1, 0, 0}); }

    // Declared before the zones that are given its address, so it is destroyed after them.
    t_plan_de_coupe plan{nullptr, 0};
    std::unique_ptr<t_arbre_zones> O;
    std::unique_ptr<t_arbre_zones> T;
    // Declared last, hence removed first, while both zones still exist. The script operations
    // carry CreerCouture as their seam maker; the panel operations keep their defaults.
    test::ScopedZoneOperations operations{ZonePanelOperations{}, [] {
                                              ZoneScriptOperations ops;
                                              ops.CreerCouture = &CreerCouture;
                                              return ops;
                                          }()};
};

TEST(ReproduireSymetriquement, SeamsAreMirroredAndTheTargetsOwnOnesRemoved) {
    Mirror m;
    // Rises from y = 0.2 to 0.6, so that a swapped direction or a wrong end shows up in the
    // mirrored points.
    Mirror::seam(*m.O, {0, 0.2f, 0}, {1, 0.6f, 0}).Setrecouvrement(0.02f);
    // The target's own seam, which must be gone afterwards: a count of one below proves it was
    // replaced and not kept beside the new one.
    Mirror::seam(*m.T, {1, 0.9f, 0}, {2, 0.9f, 0});
    m.O->SetMethodeMailleur(t_methode_maillage::MAILLAGE_COUTURE_PLUS);
    m.O->SetInvertNumberPos(true);
    m.O->SetadjustSeamStart(true);
    m.O->SetSeamAdjustementThreshold(0.3f);
    m.reproduce();

    ASSERT_EQ(m.T->NbCoutures(), 1);
    t_couture& s = *m.T->get_couture(0);
    // The start (0, 0.2) becomes (2 - 0, 0.2) and the end at x = 1 stays on the plane, so the
    // direction runs from right to left.
    EXPECT_THAT(s.GetPDebut(), NearVec(t_vect3{2, 0.2f, 0}, 1e-5f));
    EXPECT_THAT(s.GetPFin(), NearVec(t_vect3{1, 0.6f, 0}, 1e-5f));
    EXPECT_FLOAT_EQ(s.Getrecouvrement(), 0.02f);
    // A mirror exchanges left and right, so the overlap keeps its width but changes side.
    EXPECT_NE(s.GetrecouADroite(), m.O->get_couture(0)->GetrecouADroite());
    EXPECT_EQ(m.T->GetMethodeMailleur(), t_methode_maillage::MAILLAGE_COUTURE_PLUS);
    EXPECT_TRUE(m.T->GetInvertNumberPos());
    EXPECT_TRUE(m.T->GetadjustSeamStart());
    EXPECT_FLOAT_EQ(m.T->GetSeamAdjustementThreshold(), 0.3f);
    EXPECT_EQ(m.T->GetRefZoneSymmetricReference(), m.O.get());
}

TEST(ReproduireSymetriquement, PanelRecordsMirroredUpToTheTargetsCount) {
    // O is three high: its seam at y = 2 misses T, which ends with two panels for O's three.
    Mirror m(3.0f);
    Mirror::seam(*m.O, {0, 0.5f, 0}, {1, 0.5f, 0});
    Mirror::seam(*m.O, {0, 2, 0}, {1, 2, 0});
    const t_listeInfoPanneau& source = m.O->Getliste_infosPanneaux();
    // Two seams cut O into three panels. The loop dereferences three records, so a wrong count has
    // to stop the test here.
    ASSERT_EQ(source.GetCount(), 3);
    for (int32_t i = 0; i < 3; ++i) {
        // Angles 0.1, 0.2 and 0.3 with groups g0, g1 and g2 make each record recognisable after
        // the copy.
        source.get_InfoPanneau(i)->f_offsetAngleDroitFil = 0.1f * static_cast<float>(i + 1);
        source.get_InfoPanneau(i)->f_GroupeTissu = "g" + std::to_string(i);
    }
    m.reproduce();

    EXPECT_EQ(m.T->NbCoutures(), 1);
    const t_listeInfoPanneau& cible = m.T->Getliste_infosPanneaux();
    ASSERT_EQ(cible.GetCount(), 2);
    for (int32_t i = 0; i < 2; ++i) {
        // The angle changes sign under the mirror while the fabric group is copied as it is; the
        // third record has no panel to go to.
        EXPECT_FLOAT_EQ(cible.get_InfoPanneau(i)->f_offsetAngleDroitFil, -0.1f * static_cast<float>(i + 1));
        EXPECT_EQ(cible.get_InfoPanneau(i)->f_GroupeTissu, "g" + std::to_string(i));
    }
}

TEST(ReproduireSymetriquement, ZoneSeamCutsTheTargetAndItsSidesAreExchanged) {
    Mirror m;
    m.O->Couper_Zone(seam_between(*m.O, {0, 0.5f, 0}, {1, 0.5f, 0}, true), 0.0f, false);
    t_arbre_zones& haut = *m.O->Getbranche_a();
    // These upright seams are laid in the upper branch, above the cut at y = 0.5.
    for (float x : {0.2f, 0.4f, 0.6f})
        Mirror::seam(haut, {x, 0.7f, 0}, {x, 0.8f, 0});
    m.reproduce();

    // The branches read below exist only if the zone seam was reproduced, so the test stops here
    // without it.
    ASSERT_NE(m.T->Getcouture_fille(), nullptr);
    EXPECT_THAT(m.T->Getcouture_fille()->GetPDebut(), NearVec(t_vect3{2, 0.5f, 0}, 1e-5f));
    // Branch A lies on the same side of each zone seam's direction, which the mirror reverses:
    // the seams of O's upper branch A come back in T's upper branch B.
    EXPECT_EQ(m.T->Getbranche_a()->NbCoutures(), 0);
    t_arbre_zones& cible = *m.T->Getbranche_b();
    ASSERT_EQ(cible.NbCoutures(), 3);
    // 2 - 0.2, 2 - 0.4 and 2 - 0.6: the seams keep the order of the source. Their ends are
    // expected at y = 0.5 and 1, the edges of the upper half, not at the 0.7 and 0.8 they were
    // drawn from.
    const float attendus[] = {1.8f, 1.6f, 1.4f};
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(cible.get_couture(i)->GetPDebut()[0], attendus[i], 1e-5f) << i;
        EXPECT_NEAR(cible.get_couture(i)->GetPDebut()[1], 0.5f, 1e-5f) << i;
        EXPECT_NEAR(cible.get_couture(i)->GetPFin()[1], 1.0f, 1e-5f) << i;
    }
    // The reference follows the exchange too: T's branch B points to O's branch A.
    EXPECT_EQ(cible.GetRefZoneSymmetricReference(), m.O->Getbranche_a());
}

TEST(ReproduireSymetriquement, PatchIsMirroredThenReversed) {
    Mirror m;
    auto patch = seam_between(*m.O, {0, 0.2f, 0}, {1, 0.6f, 0}, true);
    // Set before the patch is moved into the zone, since the local pointer gives it up there.
    patch->SetType_Couture_Patch_Interne(2);
    m.O->ajouter_couture_patchInterne(std::move(patch));
    m.reproduce();

    ASSERT_EQ(m.T->NbPatchesInternes(), 1);
    t_couture& p = *m.T->get_PatchInterne(0);
    EXPECT_EQ(p.GetType_Couture_Patch_Interne(), 2);
    // The mirror runs from (2, 0.2) to (1, 0.6); reversed, the patch keeps the source's side.
    EXPECT_THAT(p.GetPDebut(), NearVec(t_vect3{1, 0.6f, 0}, 1e-5f));
    EXPECT_THAT(p.GetPFin(), NearVec(t_vect3{2, 0.2f, 0}, 1e-5f));
    EXPECT_EQ(m.T->Getliste_infosPatchesInternes().GetCount(),
              m.O->Getliste_infosPatchesInternes().GetCount());
}

TEST(ReproduireSymetriquement, GuideSeamOnlyWhenItsMirrorCrossesTheOutlineTwice) {
    // At y = 0.5 the mirrored guide crosses the unit square; at y = 2 it passes above it, although
    // O, three high, contains the source seam in both cases.
    for (float y : {0.5f, 2.0f}) {
        SCOPED_TRACE(y);
        Mirror m(3.0f);
        m.O->Setcouture_mailleur(seam_between(*m.O, {0, y, 0}, {1, y, 0}, true));
        // The guide T starts with, at y = 0.1, tells a kept guide from a replaced one.
        m.T->Setcouture_mailleur(seam_between(*m.T, {1, 0.1f, 0}, {2, 0.1f, 0}, true));
        m.reproduce();
        t_couture* guide = m.T->Getcouture_mailleur();
        ASSERT_NE(guide, nullptr);
        // The mirror misses T, so the old guide must still be there.
        if (y > 1.0f) {
            EXPECT_THAT(guide->GetPDebut(), NearVec(t_vect3{1, 0.1f, 0}, 1e-5f));
            continue;
        }
        EXPECT_THAT(guide->GetPDebut(), NearVec(t_vect3{2, 0.5f, 0}, 1e-5f));
        EXPECT_THAT(guide->GetPFin(), NearVec(t_vect3{1, 0.5f, 0}, 1e-5f));
    }
}

} // namespace
} // namespace tv
