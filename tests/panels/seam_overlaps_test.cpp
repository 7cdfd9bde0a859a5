#include "panels/panel_contour.h"
#include "panels/panel_operations.h"

#include "script_operations/surface_zone_fixtures.h"
#include "zones/zone_fixtures.h"

#include "foundation/vect_math.h"
#include "seams/couture.h"
#include "surface/contour_zone.h"
#include "zones/arbre_zones.h"
#include "zones/plan_de_coupe.h"
#include "zones/zone_operations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tv {
namespace {

// The square from (-4, 2) to (0, 6) on the flat sail's mould, a zone of its panels plan.
std::vector<t_vect3> square_on_mould() {
    return {{-4, 2, 0}, {0, 2, 0}, {0, 6, 0}, {-4, 6, 0}};
}

// A seam on the zone from the 3D point p_a on outline segment p_ia to p_b on p_ib.
std::unique_ptr<t_couture> seam3(t_arbre_zones& z, t_vect3 p_a, int32_t p_ia, t_vect3 p_b, int32_t p_ib,
                                 float p_recouvrement) {
    t_contour_zone& c = *z.Getcontour_zone();
    auto s = test::seam_on_segments(z, c.Projeter_Point3d_Sur_PlanRef(p_a), p_ia,
                                    c.Projeter_Point3d_Sur_PlanRef(p_b), p_ib, false);
    s->Setrecouvrement(p_recouvrement);
    return s;
}

float area(const t_polygone_3d& p_poly) {
    double a = 0;
    for (int32_t i = 0; i + 1 < p_poly.GetCount(); ++i)
        a += double(p_poly.get_element(i)[0]) * p_poly.get_element(i + 1)[1] -
             double(p_poly.get_element(i + 1)[0]) * p_poly.get_element(i)[1];
    return static_cast<float>(std::fabs(a) / 2);
}

bool on_outline(t_vect3 P) {
    return std::fabs(P[0] + 4) < 1e-4f || std::fabs(P[0]) < 1e-4f || std::fabs(P[1] - 2) < 1e-4f ||
           std::fabs(P[1] - 6) < 1e-4f;
}

TEST(SeamOverlaps, PanelsReachHalfTheOverlapBeyondTheirSeams) {
    const struct {
        const char* name;
        float recouvrement;
        t_vect3 a;
        int32_t ia;
        t_vect3 b;
        int32_t ib;
        bool parentOfSplitZone;
        // Area each panel gains: half the overlap times the seam's length, the part of the edge
        // beyond the outline excepted.
        float gain;
    } cases[] = {
        {"no overlap", 0.0f, {0, 4, 0}, 1, {-4, 4, 0}, 3, false, 0.0f},
        {"across", 0.02f, {0, 4, 0}, 1, {-4, 4, 0}, 3, false, 0.04f},
        // The edges of a slanted seam end short of the outline on one side and are extended.
        {"slanted", 0.02f, {0, 4.5f, 0}, 1, {-4, 3.5f, 0}, 3, false, 0.01f * std::sqrt(17.0f)},
        // A zone above a split zone lays the edge in its plane.
        {"parent of a split zone", 0.02f, {0, 4, 0}, 1, {-4, 4, 0}, 3, true, 0.04f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::FlatSailZone f(square_on_mould());
        t_arbre_zones& z = f.zone();
        z.SetParentZoneRefendue(c.parentOfSplitZone);
        z.ajouter_couture(seam3(z, c.a, c.ia, c.b, c.ib, c.recouvrement));
        for (int32_t i = 0; i < 2; ++i) {
            SCOPED_TRACE("panel " + std::to_string(i));
            const t_polygone_3d& avec = *z.get_contour_interne3D(i);
            const t_polygone_2d& avec2d = z.get_contour_interne(i);
            ASSERT_EQ(avec.GetCount(), avec2d.GetCount());
            EXPECT_TRUE(vect2_equal_tol(avec2d.premier(), avec2d.dernier(), 1e-6f));
            const float sans = std::fabs(z.get_contour_interneSansRecou(i).Getsurface());
            EXPECT_NEAR(area(avec) - sans, c.gain, 2e-4f);
            EXPECT_NEAR(std::fabs(avec2d.Getsurface()), area(avec), 1e-4f);
            // The seam positions span the edge from outline to outline.
            const t_liste_entiers& pos = z.Get_indicesPositionsCoutureSurContourInterne(i);
            ASSERT_EQ(pos.GetCount(), 2);
            for (int32_t k = 0; k < 2; ++k)
                EXPECT_TRUE(on_outline(avec.get_element(pos.get_valeur(k)))) << k;
            if (c.recouvrement > 0) {
                // Where the edge meets the outline are corners of the contour with overlaps.
                const t_polygone_3d& coins = z.get_coins_interne3D_avec_recou(i);
                for (int32_t k = 0; k < 2; ++k) {
                    bool corner = false;
                    for (int32_t q = 0; q < coins.GetCount(); ++q)
                        corner = corner || vect3_equal_tol(coins.get_element(q),
                                                           avec.get_element(pos.get_valeur(k)), 1e-5f);
                    EXPECT_TRUE(corner) << k;
                }
            }
        }
        // The two panels overlap by a band of the whole overlap.
        const float both = std::fabs(z.get_contour_interne(0).Getsurface()) +
                           std::fabs(z.get_contour_interne(1).Getsurface());
        EXPECT_NEAR(both - 16.0f, 2 * c.gain, 4e-4f);
    }
}

TEST(SeamOverlaps, AnEdgeWithoutCrossingFollowsTheOutline) {
    // A seam cutting off the corner (0, 2) by 0.1 with an overlap of 1: the edge on the corner's
    // side lies beyond the corner, off the zone. The large panel then reaches along the outline
    // round the corner, over the whole zone.
    test::FlatSailZone f(square_on_mould());
    t_arbre_zones& z = f.zone();
    z.ajouter_couture(seam3(z, {-0.1f, 2, 0}, 0, {0, 2.1f, 0}, 1, 1.0f));
    const t_polygone_3d& C = *z.get_contour_interne3D(0);
    EXPECT_NEAR(area(C), 16.0f, 1e-4f);
    const t_liste_entiers& pos = z.Get_indicesPositionsCoutureSurContourInterne(0);
    ASSERT_EQ(pos.GetCount(), 2);
    EXPECT_TRUE(vect3_equal_tol(C.get_element(pos.get_valeur(0)), {-0.1f, 2, 0}, 1e-5f));
    // The seam's end position is the last outline point walked, the corner; the seam's end follows.
    EXPECT_TRUE(vect3_equal_tol(C.get_element(pos.get_valeur(1)), {0, 2, 0}, 1e-5f));
    EXPECT_TRUE(vect3_equal_tol(C.get_element(pos.get_valeur(1) + 1), {0, 2.1f, 0}, 1e-5f));
}

// ---------------------------------------------------------------------------------------------
// Branch outlines along a zone seam
// ---------------------------------------------------------------------------------------------

TEST(BranchClosing, BranchOutlinesFollowTheZoneSeam) {
    ZonePanelOperations operations;
    operations.CloseBranchContourAlongZoneSeam = &CloseBranchContourAlongZoneSeam;
    const test::ScopedZoneOperations installed(std::move(operations));
    const struct {
        const char* name;
        float recouvrement;
        bool reversed;
        float areaA;
    } cases[] = {
        {"no overlap", 0.0f, false, 8.0f},
        {"no overlap, drawn the other way", 0.0f, true, 8.0f},
        {"overlap", 0.02f, false, 8.04f},
        {"overlap, drawn the other way", 0.02f, true, 8.04f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::FlatSailZone f(square_on_mould());
        t_arbre_zones& z = f.zone();
        const t_vect3 bas{-2, 2, 0};
        const t_vect3 haut{-2, 6, 0};
        auto s = c.reversed ? seam3(z, haut, 2, bas, 0, 0) : seam3(z, bas, 0, haut, 2, 0);
        const int32_t seamPoints = s->Getpolygone3d().GetCount();
        z.Couper_Zone(std::move(s), c.recouvrement, true);
        float total = 0;
        for (t_arbre_zones* b : {z.Getbranche_a(), z.Getbranche_b()}) {
            const t_contour_zone& contour = *b->Getcontour_zone();
            const t_polygone_3d& poly = *contour.Getpolygone();
            const t_liste_indice& indices = *contour.Getindices_coins();
            const t_polygone_3d& coins = *contour.Getcoins();
            EXPECT_TRUE(vect3_equal_tol(poly.premier(), poly.dernier(), 1e-6f));
            EXPECT_EQ(indices.get_valeur(indices.GetCount() - 1), poly.GetCount() - 1);
            ASSERT_EQ(coins.GetCount(), indices.GetCount());
            for (int32_t k = 0; k < indices.GetCount(); ++k)
                EXPECT_TRUE(
                    vect3_equal_tol(coins.get_element(k), poly.get_element(indices.get_valeur(k)), 1e-6f))
                    << k;
            const t_liste_indice& indicesRecou = *contour.Getindices_coinsAvecRecou();
            const t_polygone_3d& coinsRecou = *contour.GetcoinsAvecRecou();
            ASSERT_EQ(coinsRecou.GetCount(), indicesRecou.GetCount());
            for (int32_t k = 0; k < indicesRecou.GetCount(); ++k)
                EXPECT_TRUE(vect3_equal_tol(coinsRecou.get_element(k),
                                            poly.get_element(indicesRecou.get_valeur(k)), 1e-6f))
                    << k;
            if (c.recouvrement == 0.0f) {
                // Four corners and the seam's inner points.
                EXPECT_EQ(poly.GetCount(), 4 + seamPoints - 1);
            }
            EXPECT_NEAR(area(poly), c.areaA, 2e-4f);
            total += area(poly);
        }
        EXPECT_NEAR(total, 2 * c.areaA, 4e-4f);
    }
}

} // namespace
} // namespace tv
