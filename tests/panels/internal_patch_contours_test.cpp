#include "panels/panel_operations.h"

#include "zones/zone_fixtures.h"

#include "foundation/vect_math.h"
#include "platform/exceptions.h"
#include "seams/couture.h"
#include "zones/arbre_zones.h"
#include "zones/info_panneau.h"
#include "zones/plan_de_coupe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tv {
namespace {

// The 10 x 4 rectangle, plane coordinates -5..5 by -2..2 (segments: 0 bottom, 1 right, 2 top,
// 3 left), cut into five panels: panel 0 the corner triangle cut off at the bottom left, panel 1
// up to x = -1, panel 2 up to x = 1, panel 3 up to the corner triangle at the bottom right,
// panel 4.
std::unique_ptr<t_arbre_zones> five_panels(t_plan_de_coupe& p_plan) {
    auto z = test::polygon_zone(&p_plan, {{0, 0, 0}, {10, 0, 0}, {10, 4, 0}, {0, 4, 0}});
    z->ajouter_couture(test::seam_on_segments(*z, {-4, -2}, 0, {-5, -1}, 3, true));
    z->ajouter_couture(test::seam_on_segments(*z, {-1, -2}, 0, {-1, 2}, 2, true));
    z->ajouter_couture(test::seam_on_segments(*z, {1, -2}, 0, {1, 2}, 2, true));
    z->ajouter_couture(test::seam_on_segments(*z, {5, -1}, 1, {4, -2}, 0, true));
    return z;
}

// A patch seam of kind p_kind (0 standalone) from p_a on outline segment p_ia to p_b on p_ib;
// returns its index.
int32_t add_patch(t_arbre_zones& z, int8_t p_kind, t_vect2 p_a, int32_t p_ia, t_vect2 p_b, int32_t p_ib) {
    auto seam = test::seam_on_segments(z, p_a, p_ia, p_b, p_ib, true);
    seam->SetType_Couture_Patch_Interne(p_kind);
    return z.ajouter_couture_patchInterne(std::move(seam));
}

bool closed(const t_polygone_2d& p) {
    return p.GetCount() >= 4 && vect2_equal_tol(p.premier(), p.dernier(), 1e-6f);
}

// The sub-patch holds together: closed contours and corners, the 2D contour the trace of the 3D
// one, every corner a contour point.
void expect_well_formed(t_arbre_zones& z, int32_t i, int32_t j) {
    SCOPED_TRACE("sub-patch " + std::to_string(j));
    const t_polygone_2d& C = z.get_contour_patchInterne(i, j);
    const t_polygone_3d& C3 = z.get_contour_patchInterne3D(i, j);
    const t_polygone_2d& K = z.get_coins_patchInterne(i, j);
    EXPECT_TRUE(closed(C));
    EXPECT_TRUE(closed(K));
    ASSERT_EQ(C.GetCount(), C3.GetCount());
    EXPECT_EQ(K.GetCount(), z.get_coins_patchInterne3D(i, j).GetCount());
    for (int32_t k = 0; k < C.GetCount(); ++k) {
        EXPECT_NEAR(C.get_element(k)[0] + 5.0f, C3.get_element(k)[0], 1e-4f);
        EXPECT_NEAR(C.get_element(k)[1] + 2.0f, C3.get_element(k)[1], 1e-4f);
    }
    for (int32_t k = 0; k < K.GetCount(); ++k)
        EXPECT_TRUE(C.PointIsOnPolygone(K.get_element(k), 1e-4f)) << k;
}

TEST(InternalPatches, AnInducedPatchIsCutIntoTheRightSideOfEachPanel) {
    const struct {
        const char* name;
        bool leftward; // the patch seam runs from the right edge to the left one
        std::vector<int32_t> supports;
        std::vector<float> areas;
    } cases[] = {
        // The right of a leftward seam is above it: the corner triangles lie wholly on its left.
        {"leftward", true, {1, 2, 3}, {8.0f, 4.0f, 8.0f}},
        // Below a rightward one, the triangles are whole sub-patches.
        {"rightward", false, {0, 1, 2, 3, 4}, {0.5f, 7.5f, 4.0f, 7.5f, 0.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        t_plan_de_coupe plan(nullptr, kPlanKindPanels);
        auto z = five_panels(plan);
        ASSERT_EQ(z->GetNbPanneaux(), 5);
        const int32_t p =
            c.leftward ? add_patch(*z, 1, {5, 0}, 1, {-5, 0}, 3) : add_patch(*z, 1, {-5, 0}, 3, {5, 0}, 1);
        const int32_t n = static_cast<int32_t>(c.supports.size());
        ASSERT_GT(z->get_contour_patchInterne(p, 0).GetCount(), 0);
        ASSERT_EQ(z->f_contoursPatchesInternes->get_element(p)->GetCount(), n);
        for (int32_t j = 0; j < n; ++j) {
            expect_well_formed(*z, p, j);
            EXPECT_EQ(z->get_indicesPanneauxSupport(p, j), c.supports[static_cast<size_t>(j)]);
            EXPECT_NEAR(z->get_contour_patchInterne(p, j).Getsurface(), c.areas[static_cast<size_t>(j)],
                        1e-4f);
            for (int32_t k = 0; k < z->get_contour_patchInterne(p, j).GetCount(); ++k) {
                const float y = z->get_contour_patchInterne(p, j).get_element(k)[1];
                EXPECT_TRUE(c.leftward ? y >= -1e-5f : y <= 1e-5f) << k;
            }
        }
        EXPECT_THROW(z->get_contour_patchInterne(p, n), EListError);
        EXPECT_EQ(z->Getliste_infosPatchesInternes().GetCount(), n);
    }
}

// The points of the contour at the positions p_k and p_k + 1.
std::pair<t_vect2, t_vect2> seam_on_sub_patch(t_arbre_zones& z, int32_t i, int32_t j, int32_t p_k) {
    const t_polygone_2d& C = z.get_contour_patchInterne(i, j);
    const t_liste_entiers& pos = *z.f_indicesPositionsCoutureSurPatchInterne->Get_valeur(i, j);
    return {C.get_element(pos.get_valeur(p_k)), C.get_element(pos.get_valeur(p_k + 1))};
}

TEST(InternalPatches, SubPatchesKeepTheSeamsOfTheirPanels) {
    t_plan_de_coupe plan(nullptr, kPlanKindPanels);
    auto z = five_panels(plan);
    const int32_t p = add_patch(*z, 1, {5, 0}, 1, {-5, 0}, 3);
    ASSERT_EQ(NbContourPatchInterne(*z, p), 3);
    const struct {
        int32_t subPatch;
        float x1; // where the two seams lie, in either order
        float x2;
    } cases[] = {
        // Both panel seams on the middle sub-patch.
        {1, -1.0f, 1.0f},
        // The corner seam misses the sub-patch: its left edge, parallel to the other seam, stands
        // in for it.
        {0, -1.0f, -5.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.subPatch);
        ASSERT_EQ(z->f_indicesPositionsCoutureSurPatchInterne->Get_valeur(p, c.subPatch)->GetCount(), 4);
        const auto [a1, b1] = seam_on_sub_patch(*z, p, c.subPatch, 0);
        const auto [a2, b2] = seam_on_sub_patch(*z, p, c.subPatch, 2);
        EXPECT_FLOAT_EQ(a1[0], b1[0]);
        EXPECT_FLOAT_EQ(a2[0], b2[0]);
        EXPECT_NEAR(std::fabs(a1[1] - b1[1]), 2.0f, 1e-5f);
        EXPECT_NEAR(std::fabs(a2[1] - b2[1]), 2.0f, 1e-5f);
        EXPECT_TRUE((a1[0] == c.x1 && a2[0] == c.x2) || (a1[0] == c.x2 && a2[0] == c.x1));
    }

    // With one seam, the virtual seam lies across the sub-patch from it, on the zone's side.
    t_plan_de_coupe squarePlan(nullptr, kPlanKindPanels);
    auto square = test::square_zone(&squarePlan);
    square->ajouter_couture(test::seam_on_segments(*square, {0, -2}, 0, {0, 2}, 2, true));
    const int32_t q = add_patch(*square, 1, {2, 1}, 1, {-2, 1}, 3);
    ASSERT_EQ(NbContourPatchInterne(*square, q), 2);
    for (int32_t j = 0; j < 2; ++j) {
        SCOPED_TRACE(j);
        const auto [a, b] = seam_on_sub_patch(*square, q, j, 0);
        EXPECT_FLOAT_EQ(a[0], 0.0f);
        EXPECT_FLOAT_EQ(b[0], 0.0f);
        const t_polygone_2d& C = square->get_contour_patchInterne(q, j);
        const t_liste_entiers& V =
            *square->f_indicesPositionCoutureVirtuelleSurPatchInterne->Get_valeur(q, j);
        ASSERT_EQ(V.GetCount(), 2);
        const float side = square->get_indicesPanneauxSupport(q, j) == 0 ? -2.0f : 2.0f;
        for (int32_t k = 0; k < 2; ++k)
            EXPECT_NEAR(std::fabs(C.get_element(V.get_valeur(k))[0]), std::fabs(side), 1e-5f);
    }
}

TEST(InternalPatches, AStandaloneHoldsTheSideOfItsSeamWithoutTheOrigin) {
    for (float y : {1.0f, -1.0f}) {
        SCOPED_TRACE(y);
        t_plan_de_coupe plan(nullptr, kPlanKindPanels);
        auto z = test::square_zone(&plan);
        const int32_t p = add_patch(*z, 0, {2, y}, 1, {-2, y}, 3);
        ASSERT_EQ(NbContourPatchInterne(*z, p), 1);
        EXPECT_EQ(z->get_indicesPanneauxSupport(p, 0), -1);
        const t_polygone_2d& C = z->get_contour_patchInterne(p, 0);
        EXPECT_TRUE(closed(C));
        EXPECT_NEAR(C.Getsurface(), 4.0f, 1e-4f);
        for (int32_t k = 0; k < C.GetCount(); ++k)
            EXPECT_GE(C.get_element(k)[1] * y, 1.0f - 1e-5f) << k;
        // The seam is the patch seam; the virtual seam the far edge, the longest stretch.
        const t_liste_entiers& pos = *z->f_indicesPositionsCoutureSurPatchInterne->Get_valeur(p, 0);
        ASSERT_EQ(pos.GetCount(), 2);
        EXPECT_EQ(C.get_element(pos.get_valeur(0)), (t_vect2{2, y}));
        EXPECT_EQ(C.get_element(pos.get_valeur(1)), (t_vect2{-2, y}));
        const t_liste_entiers& V = *z->f_indicesPositionCoutureVirtuelleSurPatchInterne->Get_valeur(p, 0);
        ASSERT_EQ(V.GetCount(), 2);
        for (int32_t k = 0; k < 2; ++k)
            EXPECT_FLOAT_EQ(C.get_element(V.get_valeur(k))[1], 2.0f * y);
    }
}

std::vector<std::string> groups(const t_listeInfoPanneau& p_records) {
    std::vector<std::string> g;
    for (int32_t k = 0; k < p_records.GetCount(); ++k)
        g.push_back(p_records.get_InfoPanneau(k)->f_GroupeTissu);
    return g;
}

TEST(InternalPatches, PanelRecordsFollowTheSubPatches) {
    const struct {
        std::vector<std::string> owned;
        std::vector<std::string> after; // the next patch's record "Z" stays last
    } cases[] = {
        {{"A", "B"}, {"A", "B", "B", "Z"}},
        {{"A", "B", "C", "D", "E"}, {"A", "B", "C", "Z"}},
    };
    for (const auto& c : cases) {
        t_plan_de_coupe plan(nullptr, kPlanKindPanels);
        auto z = five_panels(plan);
        const int32_t p = add_patch(*z, 1, {5, 0}, 1, {-5, 0}, 3);
        add_patch(*z, 1, {5, 1}, 1, {-5, 1}, 3);
        z->get_PatchInterne(p)->SetInternalPatchQuantity(3);
        t_listeInfoPanneau& records = z->Getliste_infosPatchesInternes();
        records.get_InfoPanneau(1)->f_GroupeTissu = "Z";
        for (size_t k = 0; k < c.owned.size(); ++k) {
            if (k > 0)
                records.inserer(static_cast<int32_t>(k), std::make_unique<t_infoPanneau>());
            records.get_InfoPanneau(static_cast<int32_t>(k))->f_GroupeTissu = c.owned[k];
        }
        z->f_liste_nbInfosPatch_par_CoutPatchInterne->SET_valeur(p, static_cast<int32_t>(c.owned.size()));

        z->BuildInternalPatchContours(p);
        EXPECT_EQ(groups(records), c.after);
        EXPECT_EQ(z->f_liste_nbInfosPatch_par_CoutPatchInterne->get_valeur(p), 3);
        for (int32_t k = 0; k < 3; ++k)
            EXPECT_EQ(records.get_InfoPanneau(k)->f_QtyPanel, 3) << k;
        EXPECT_EQ(records.get_InfoPanneau(3)->f_QtyPanel, 1);
    }
}

TEST(InternalPatches, BuiltOnFirstReadAndAgainAfterInvalidation) {
    t_plan_de_coupe plan(nullptr, kPlanKindPanels);
    auto z = five_panels(plan);
    const int32_t p = add_patch(*z, 1, {5, 0}, 1, {-5, 0}, 3);
    // Without the panel operations the count is the entries the patch seam came with.
    EXPECT_EQ(z->NbPatchesInternesInduits(), 1);
    ZonePanelOperations none;
    const test::ScopedZoneOperations scoped(std::move(none));
    register_panel_operations();
    EXPECT_EQ(z->NbPatchesInternesInduits(), 3);
    const t_liste_Boolean& ok = *z->f_contoursEtCoinsPatchesInternes_ok->GET_valeur(p);
    EXPECT_EQ(ok.GetCount(), 3);
    const t_polygone_2d* built = &z->get_contour_patchInterne(p, 2);
    EXPECT_EQ(&z->get_contour_patchInterne(p, 2), built);

    for (int round = 0; round < 3; ++round) {
        z->invaliderZone(t_type_invalidation::INVALIDE_PATCHES_INTERNES, nullptr,
                         t_propagation_invalidation::PI_LOCAL);
        EXPECT_FALSE(z->f_contoursEtCoinsPatchesInternes_ok->Get_boolean(p, 0));
        EXPECT_EQ(z->get_NbContourPatchInterne(p), 3);
        EXPECT_TRUE(z->f_contoursEtCoinsPatchesInternes_ok->Get_boolean(p, 2));
    }
    EXPECT_NEAR(z->get_contour_patchInterne(p, 2).Getsurface(), 8.0f, 1e-4f);
    EXPECT_THROW(z->get_coins_patchInterne(1, 0), EListError);
    EXPECT_THROW(z->get_coins_patchInterne(p, -1), EListError);
}

} // namespace
} // namespace tv
