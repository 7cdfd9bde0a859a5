#include "zones/arbre_zones.h"

#include "script_operations/surface_zone_fixtures.h"

#include "curves/courbe_bezier.h"
#include "curves/listes_polygones.h"
#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"
#include "foundation/vect_math.h"
#include "seams/couture.h"
#include "surface/contour_zone.h"
#include "surface/zone_enums.h"
#include "zones/modif_contour.h"
#include "zones/plan_de_coupe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace tv {
namespace {

constexpr float kPas = 0.25f;
constexpr int32_t kPointsChute = 40;
// A tent: no depth at either end, 0.1 of the chord in the middle.
constexpr float kCreuxTente = 0.1f;

// The flat sail's battens plan whose root zone is the whole sail, clew, peak, head and tack, with
// a point every 0.25 up the leech (points 0 to 40) and every 0.5 along the other sides; a full
// batten across at height p_yLatte ends on the leech at the end of the first stretch.
struct LeechZone {
    explicit LeechZone(float p_yLatte, int32_t p_kind = kPlanKindBattens) : plan(&sail, p_kind) {
        std::vector<t_vect3> points;
        for (int32_t k = 0; k < kPointsChute; ++k)
            points.push_back({-5, kPas * float(k), 0});
        for (int32_t k = 0; k < 10; ++k)
            points.push_back({-5 + 0.5f * float(k), 10, 0});
        for (int32_t k = 0; k < 20; ++k)
            points.push_back({0, 10 - 0.5f * float(k), 0});
        for (int32_t k = 0; k < 10; ++k)
            points.push_back({-0.5f * float(k), 0, 0});
        plan.f_arbre_zones =
            test::polygon_zone(&plan, points, {0, kPointsChute, kPointsChute + 10, kPointsChute + 30});
        auto latte = test::seam_between(zone(), {0, p_yLatte, 0}, {-5, p_yLatte, 0}, true);
        latte->SetTypeCouture(t_TypeCouture::H_FullBatten);
        zone().ajouter_couture(std::move(latte));
    }
    t_arbre_zones& zone() { return *plan.f_arbre_zones; }
    t_vect2 plane(t_vect3 p) { return zone().Getcontour()->Projeter_Point3d_Sur_PlanRef(p); }
    // Modification 0, the stretch from the clew up the leech to the batten, becomes the tent
    // (reversed with p_creux < 0), active, in mode p_mode.
    void tente(float p_creux, int32_t p_mode = 0) {
        auto modif = std::make_unique<t_modifContour>(&zone(), 2);
        auto& bezier = dynamic_cast<t_courbe_bezier&>(modif->Getcourbe());
        t_polygone_2d poly;
        poly.Ajouter({0, 0});
        poly.Ajouter({0.5f, p_creux});
        poly.Ajouter({1, 0});
        bezier.InitFromPolyAdim(poly);
        bezier.SetIsPolyline(true);
        modif->SetActive(true);
        modif->SetModeModifContour(p_mode);
        zone().f_coutures_modifs_contour->supprimer(0);
        zone().f_coutures_modifs_contour->Insert(0, std::move(modif));
        zone().f_Polygone_Contour_modifie_ok = false;
    }
    t_polygone_2d projete_modifie(t_liste_polygone_2d* p_runs = nullptr) {
        t_polygone_2d Q;
        zone().Get_Polygone_Contour_projete_modifie(Q, p_runs);
        return Q;
    }

    test::FlatSail sail;
    t_plan_de_coupe plan;
};

// Leech point k moved across the stretch from the clew to the batten end at height p_yLatte by
// the tent: half the curve's depth times the chord, to the right of the chord in the plane.
t_vect2 point_attendu(LeechZone& p_z, int32_t p_k, float p_yLatte, float p_creux) {
    const t_vect2 A = p_z.plane({-5, 0, 0});
    const t_vect2 B = p_z.plane({-5, p_yLatte, 0});
    const float D = vect2_distance(A, B);
    const t_vect2 n{(B[1] - A[1]) / D, -(B[0] - A[0]) / D};
    const float y = kPas * float(p_k);
    const float t = y / p_yLatte;
    const float creux = p_creux * (t < 0.5f ? 2 * t : 2 * (1 - t));
    const t_vect2 S = p_z.plane({-5, y, 0});
    return {S[0] + n[0] * creux / 2 * D, S[1] + n[1] * creux / 2 * D};
}

void expect_near(t_vect2 p_a, t_vect2 p_b, float p_tol = 1e-4f) {
    EXPECT_NEAR(p_a[0], p_b[0], p_tol);
    EXPECT_NEAR(p_a[1], p_b[1], p_tol);
}

TEST(ContourModifie, WithoutAnActiveModificationTheOutlineStaysAndTakesNoArea) {
    for (int32_t kind : {kPlanKindPanels, kPlanKindBattens}) {
        SCOPED_TRACE(kind);
        LeechZone z(4.85f, kind);
        const t_polygone_3d& modifie = z.zone().Get_Polygone_Contour_modifie();
        const t_polygone_3d& contour = *z.zone().Getcontour()->Getpolygone();
        ASSERT_EQ(modifie.GetCount(), contour.GetCount());
        for (int32_t i = 0; i < contour.GetCount(); ++i)
            EXPECT_EQ(modifie.Items(i), contour.Items(i)) << i;
        EXPECT_EQ(z.zone().SurfaceNegatifLattes(), 0.0f);
    }
}

TEST(ContourModifie, StraightChordMovesTheStretchByHalfTheDepthTimesTheChord) {
    // The node lies between leech points 19 and 20: points 1 to 18 move, point 19 moves onto the
    // node, and a run of 20 points is left as computed although it turns twice by more than 2
    // degrees at the tent's top (points 9 and 10).
    const float y = 4.85f;
    LeechZone z(y);
    z.tente(kCreuxTente);
    EXPECT_NEAR(z.zone().get_modifContour(0)->Getcourbe().Creux_a(0.25f), 0.05f, 1e-5f);
    t_liste_polygone_2d runs;
    const t_polygone_2d Q = z.projete_modifie(&runs);
    const t_polygone_2d& C = z.zone().Getcontour()->Getpolygone_projete();
    ASSERT_EQ(Q.GetCount(), C.GetCount());
    for (int32_t k = 0; k <= 18; ++k) {
        SCOPED_TRACE(k);
        expect_near(Q.Items(k), point_attendu(z, k, y, kCreuxTente));
    }
    expect_near(Q.Items(19), z.plane({-5, y, 0}));
    // The stretches after the batten are not active; the luff point before the batten's other end
    // moves onto it.
    for (int32_t k = 20; k < C.GetCount(); ++k) {
        if (k != 60) {
            EXPECT_EQ(Q.Items(k), C.Items(k)) << k;
        }
    }
    expect_near(Q.Items(60), z.plane({0, y, 0}));
    EXPECT_EQ(Q.Items(Q.GetCount() - 1), Q.Items(0));
    // One run, from the clew to the node, with the outline point on either side.
    ASSERT_EQ(runs.GetCount(), 1);
    EXPECT_EQ(runs.get_element(0)->GetCount(), 20);

    // On the flat sail the geodesic between the nodes is their chord.
    z.tente(kCreuxTente, 1);
    const t_polygone_2d G = z.projete_modifie();
    for (int32_t k = 0; k < Q.GetCount(); ++k) {
        SCOPED_TRACE(k);
        expect_near(G.Items(k), Q.Items(k));
    }
}

TEST(ContourModifie, LongRunsUnderAManyPoleBezierGetTheCornerOfTwoTurns) {
    // The node lies between leech points 30 and 31: a run of 31 points. The tent's top (3.8) lies
    // between points 15 and 16, which both turn by 2 degrees or more; point 15, nearer the corner
    // their outer segments meet at, becomes that corner, the tent's top.
    const float y = 7.6f;
    LeechZone z(y);
    z.tente(kCreuxTente);
    const t_polygone_2d Q = z.projete_modifie();
    ASSERT_EQ(Q.GetCount(), z.zone().Getcontour()->Getpolygone_projete().GetCount());
    const t_vect2 A = z.plane({-5, 0, 0});
    const t_vect2 B = z.plane({-5, y, 0});
    const float D = vect2_distance(A, B);
    const t_vect2 milieu = z.plane({-5, y / 2, 0});
    const t_vect2 n{(B[1] - A[1]) / D, -(B[0] - A[0]) / D};
    expect_near(Q.Items(15),
                {milieu[0] + n[0] * kCreuxTente / 2 * D, milieu[1] + n[1] * kCreuxTente / 2 * D});
    for (int32_t k : {14, 16, 17})
        expect_near(Q.Items(k), point_attendu(z, k, y, kCreuxTente));
}

TEST(ContourModifie, TheAreaIsTheOneBetweenTheOutlineAndItsModificationSignedByTheDepth) {
    const float y = 4.85f;
    // Trapezoids between the straight leech and the moved points, the last one up to the node.
    double attendu = 0;
    const auto decalage = [&](float p_y) { return kCreuxTente * (p_y < y / 2 ? p_y : y - p_y); };
    for (int32_t k = 0; k < 18; ++k)
        attendu += (decalage(kPas * float(k)) + decalage(kPas * float(k + 1))) / 2 * kPas;
    attendu += decalage(18 * kPas) / 2 * (y - 18 * kPas);

    float aires[2] = {};
    for (int32_t sens = 0; sens < 2; ++sens) {
        LeechZone z(y);
        z.tente(sens == 0 ? kCreuxTente : -kCreuxTente);
        const t_polygone_3d& modifie = z.zone().Get_Polygone_Contour_modifie();
        // Lifted onto the flat mould.
        EXPECT_NEAR(std::fabs(modifie.Items(5)[0] + 5), decalage(5 * kPas), 1e-4f);
        EXPECT_NEAR(modifie.Items(5)[2], 0.0f, 1e-5f);
        aires[sens] = z.zone().Get_surface_modifs_contour();
        EXPECT_EQ(z.zone().SurfaceNegatifLattes(), aires[sens]);
        EXPECT_NEAR(std::fabs(aires[sens]), attendu, 1e-4 * attendu);
    }
    EXPECT_FLOAT_EQ(aires[0], -aires[1]);
}

} // namespace
} // namespace tv
