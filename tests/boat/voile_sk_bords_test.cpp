#include "boat/sail/voile_sk.h"

#include "boat/voile_sk_fixtures.h"
#include "curves/polygone_2d.h"
#include "foundation/vect_math.h"
#include "seams/couture.h"
#include "surface/contour.h"
#include "surface/contour_zone.h"
#include "surface/skeleton.h"
#include "zones/arbre_zones.h"
#include "zones/plan_de_coupe.h"
#include "zones/zone_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace tv {
namespace {

t_couture* add_seam(t_plan_de_coupe& p_plan, float p_y, bool p_depuisChute, t_TypeCouture p_type) {
    t_arbre_zones& zone = *p_plan.Getarbre_zones();
    const t_vect3 chute{-6, p_y, 0};
    const t_vect3 guindant{1, p_y, 0};
    auto couture =
        p_depuisChute ? test::seam_between(zone, chute, guindant) : test::seam_between(zone, guindant, chute);
    couture->SetTypeCouture(p_type);
    t_couture* c = couture.get();
    zone.ajouter_couture(std::move(couture));
    return c;
}

void invalidate(t_plan_de_coupe& p_plan) {
    p_plan.Getarbre_zones()->invaliderZone(t_type_invalidation::INVALIDE_ALL, nullptr,
                                           t_propagation_invalidation::PI_ALL);
}

// Battens of every case on the flat sail's leech (x = -5): a batten starting there (y 4), a batten
// only ending there (6), one leaving the outline unchanged (8) and a full batten ending there (10).
void add_battens(t_VoileSk& p_sail) {
    t_plan_de_coupe& lattes = *p_sail.GetPlanDeLattes();
    add_seam(lattes, 4, true, t_TypeCouture::H_Batten);
    add_seam(lattes, 6, false, t_TypeCouture::H_Batten);
    add_seam(lattes, 8, true, t_TypeCouture::H_Batten)->SetLatteSansModifContour(true);
    add_seam(lattes, 10, false, t_TypeCouture::H_FullBatten);
    invalidate(lattes);
}

bool has_vertex_at(const t_polygone_3d& p_poly, float p_y) {
    for (int32_t i = 0; i < p_poly.GetCount(); ++i)
        if (std::abs(p_poly.get_element(i)[1] - p_y) < 1e-4f)
            return true;
    return false;
}

TEST(SailEdges, BentEdgesGoThroughTheBattensThatChangeTheOutline) {
    const auto sail = test::sail_with_plans();
    const t_Contour& contour = sail->Getskeleton()->Getcontour();
    t_polygone_3d initial, modifie, final;
    sail->FillPolysChute(&initial, &modifie, &final, nullptr, kPlanKindPanels);
    EXPECT_EQ(initial.Elements(), contour.GetPolygone_chute().Elements());
    EXPECT_EQ(modifie.Elements(), contour.GetPolygone_chute().Elements()); // no batten
    EXPECT_EQ(final.Elements(), contour.GetPolygone_chute().Elements());

    add_battens(*sail);
    sail->FillPolysChute(nullptr, &modifie, nullptr, nullptr, kPlanKindPanels);
    EXPECT_NE(modifie.GetCount(), contour.GetPolygone_chute().GetCount());
    EXPECT_EQ(modifie.premier(), contour.Pt_Chute_a(0));
    EXPECT_EQ(modifie.dernier(), contour.Pt_Chute_a(1));
    EXPECT_TRUE(has_vertex_at(modifie, 4));
    EXPECT_TRUE(has_vertex_at(modifie, 10));
    // The battens cross the foot nowhere: it stays the skeleton's.
    sail->FillPolysBordure(nullptr, &modifie, &final, nullptr, kPlanKindPanels);
    EXPECT_EQ(modifie.Elements(), contour.GetPolygone_bordure().Elements());
    EXPECT_EQ(final.Elements(), contour.GetPolygone_bordure().Elements());

    // Only the start of a short batten and neither end of an unchanged outline count: a batten
    // ending at 5.5 or leaving the outline at 8.5 puts no vertex there.
    const auto autre = test::sail_with_plans();
    add_seam(*autre->GetPlanDeLattes(), 5.5f, false, t_TypeCouture::H_Batten);
    add_seam(*autre->GetPlanDeLattes(), 8.5f, true, t_TypeCouture::H_FullBatten)
        ->SetLatteSansModifContour(true);
    invalidate(*autre->GetPlanDeLattes());
    autre->FillPolysChute(nullptr, &modifie, nullptr, nullptr, kPlanKindPanels);
    EXPECT_EQ(modifie.Elements(), contour.GetPolygone_chute().Elements());

    // The seams' form: the bent leech.
    t_polygone_3d parSeam;
    EXPECT_TRUE(std::as_const(*sail).FillPolysChute(parSeam, false));
    sail->FillPolysChute(nullptr, &modifie, nullptr, nullptr, kPlanKindPanels);
    EXPECT_EQ(parSeam.Elements(), modifie.Elements());
}

TEST(SailEdges, FinalEdgesRunBetweenTheirCornersOnTheCutOutline) {
    const auto sail = test::sail_with_plans();
    const t_triangle t = test::default_corners();
    t_polygone_3d bord;
    struct Case {
        int32_t edge;
        t_vect3 debut, fin;
    };
    for (const Case& c : {Case{0, t.ecoute, t.corne}, Case{1, t.amure, t.ecoute}, Case{2, t.amure, t.drisse},
                          Case{3, t.drisse, t.corne}}) {
        switch (c.edge) {
        case 0:
            sail->FillPolysChute(nullptr, nullptr, &bord, sail->GetPlanDeCoupe(), kPlanKindPanels);
            break;
        case 1:
            sail->FillPolysBordure(nullptr, nullptr, &bord, nullptr, kPlanKindPanels);
            break;
        case 2:
            sail->FillPolysGuindant(nullptr, &bord, nullptr, kPlanKindPanels);
            break;
        default:
            sail->FillPolysCorne(nullptr, &bord, sail->GetPlanDeCoupe(), kPlanKindPanels);
            break;
        }
        ASSERT_GT(bord.GetCount(), 2) << c.edge;
        EXPECT_LT(vect3_distance(bord.premier(), c.debut), 1e-4f) << c.edge;
        EXPECT_LT(vect3_distance(bord.dernier(), c.fin), 1e-4f) << c.edge;
    }
}

TEST(SailEdges, BattenAndReefEndsAlongAnEdgeInOrder) {
    const auto sail = test::sail_with_plans();
    add_battens(*sail);
    add_seam(*sail->GetPlanHabillage(), 3, true, t_TypeCouture::H_Ris);
    struct Case {
        int32_t edge;
        std::vector<t_vect3> points;
        std::vector<int32_t> types;
    };
    // The edges by their corners in the zone outline: 3 the leech from the clew, 0 the luff from
    // the head. The batten leaving the outline unchanged still has its end on the leech.
    const std::vector<Case> cases{
        {3, {{-5, 0, 0}, {-5, 3, 0}, {-5, 4, 0}, {-5, 8, 0}, {-5, 10, 0}, {-5, 12, 0}}, {0, 2, 1, 1, 1, 0}},
        {0, {{-4.5f, 12, 0}, {-3.75f, 10, 0}, {-2.25f, 6, 0}, {-1.125f, 3, 0}, {0, 0, 0}}, {0, 1, 1, 2, 0}},
    };
    for (const Case& c : cases) {
        t_polygone_3d points;
        t_liste_indice types;
        std::vector<t_couture*> elements;
        sail->FillListeSlidesBattensReefsOnEdge(c.edge, points, types, &elements);
        ASSERT_EQ(points.GetCount(), static_cast<int32_t>(c.points.size())) << c.edge;
        for (int32_t i = 0; i < points.GetCount(); ++i) {
            EXPECT_LT(vect3_distance(points.get_element(i), c.points[size_t(i)]), 1e-3f)
                << c.edge << " " << i;
            EXPECT_EQ(types.get_valeur(i), c.types[size_t(i)]) << c.edge << " " << i;
            EXPECT_EQ(elements[size_t(i)] == nullptr, types.get_valeur(i) == 0) << c.edge << " " << i;
        }
    }
    t_polygone_3d points;
    t_liste_indice types;
    sail->FillListeSlidesBattensReefsOnEdge(4, points, types, nullptr);
    EXPECT_EQ(points.GetCount(), 0);
}

TEST(SailEdges, ABattenCrossingTheCutOutlineIsCutAtIt) {
    // The cut plan's outline on the sail's corners with its leech hollowed to x = -4 between the
    // heights 4 and 8: a full batten across at height 6 runs from the leech (x = -5) to the luff
    // (x = -2.25) and, as it leaves the outline unchanged, stops where it crosses the cut outline.
    const auto sail = test::sail_with_plans();
    const t_triangle t = test::default_corners();
    auto coupe = std::make_unique<t_plan_de_coupe>(sail.get(), kPlanKindPanels);
    coupe->f_arbre_zones = test::polygon_zone(
        coupe.get(), {t.amure, t.ecoute, {-4, 4, 0}, {-4, 8, 0}, t.corne, t.drisse}, {0, 1, 4, 5});
    sail->SetPlanOfKind(kPlanKindPanels, std::move(coupe));
    t_couture* latte = add_seam(*sail->GetPlanDeLattes(), 6, true, t_TypeCouture::H_FullBatten);
    latte->SetLatteSansModifContour(true);
    invalidate(*sail->GetPlanDeLattes());

    const std::unique_ptr<t_polygone_3d> poly = latte->get_polygone_3d_latte();
    ASSERT_GE(poly->GetCount(), 2);
    EXPECT_LT(vect3_distance(poly->premier(), {-4, 6, 0}), 1e-3f);
    EXPECT_LT(vect3_distance(poly->dernier(), {-2.25f, 6, 0}), 1e-3f);
    EXPECT_NEAR(latte->GetLongueurLatteOrElemMesuree(), 1.75f, 1e-3f);

    // Without a cut plan a temporary one gives the outline: the skeleton's, as the battens plan
    // has it.
    sail->SetPlanOfKind(kPlanKindPanels, nullptr);
    const std::unique_ptr<t_polygone_2d> contour = sail->GetPolygoneProjeteContourPlanPrincipal();
    ASSERT_NE(contour, nullptr);
    EXPECT_EQ(contour->Elements(),
              sail->GetPlanDeLattes()->Getarbre_zones()->Getcontour_zone()->Getpolygone_projete().Elements());
    EXPECT_EQ(sail->GetPlanDeCoupe(), nullptr);
}

} // namespace
} // namespace tv
