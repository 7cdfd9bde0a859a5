#include "zones/arbre_zones.h"

#include "zones/zone_fixtures.h"

#include "curves/polygone_3d.h"
#include "seams/couture.h"
#include "seams/liste_coutures.h"
#include "seams/seam_dispositions.h"
#include "support/float_matchers.h"
#include "zones/plan_de_coupe.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace tv {
namespace {

using test::NearVec;

// A 4 x 8 sail from the origin with a panels and a battens plan whose root zones cover it.
class BattenSail : public test::PlansSail {
public:
    BattenSail() {
        for (t_plan_de_coupe* plan : {&panneaux, &lattes})
            plan->f_arbre_zones = test::polygon_zone(plan, {{0, 0, 0}, {4, 0, 0}, {4, 8, 0}, {0, 8, 0}});
    }
    // A batten straight across the sail at height y, from the luff (x = 0) to the leech.
    t_couture& batten(float y) {
        t_arbre_zones& zone = *lattes.Getarbre_zones();
        auto s = test::seam_between(zone, {0.5f, y, 0}, {3.5f, y, 0}, true);
        t_couture& r = *s;
        zone.f_coutures->ajouter(std::move(s));
        return r;
    }

    t_plan_de_coupe& panneaux = add_plan(kPlanKindPanels);
    t_plan_de_coupe& lattes = add_plan(kPlanKindBattens);
};

t_polygone_3d closed3d(const std::vector<t_vect3>& p_points) {
    t_polygone_3d poly;
    for (const t_vect3& p : p_points)
        poly.ajouter(p);
    poly.ajouter(p_points.front());
    return poly;
}

TEST(BattenEnds, EndsOnTheContourComeInItsOrderAndOthersAreDropped) {
    BattenSail sail;
    t_arbre_zones& zone = *sail.panneaux.Getarbre_zones();
    // The lower panel, up to y = 4, its leech edge holding the ends of the battens at 1 and 3.
    const t_polygone_3d panel = closed3d({{0, 0, 0}, {4, 0, 0}, {4, 1, 0}, {4, 3, 0}, {4, 4, 0}, {0, 4, 0}});
    sail.batten(3);
    sail.batten(6); // on the upper panel
    sail.batten(1);
    const std::unique_ptr<t_polygone_3d> ends = zone.GetBattenEndsOnContour3D(panel);
    ASSERT_EQ(ends->GetCount(), 2);
    EXPECT_THAT(ends->Items(0), NearVec(t_vect3{4, 1, 0}, 1e-5f));
    EXPECT_THAT(ends->Items(1), NearVec(t_vect3{4, 3, 0}, 1e-5f));

    // Without a battens plan there is none.
    EXPECT_EQ(test::square_zone(nullptr)->GetBattenEndsOnContour3D(panel)->GetCount(), 0);
}

TEST(BattenEnds, ABattenSetOffFromTheCornerTakesTheOutlinePointNearestItsNode) {
    BattenSail sail;
    t_arbre_zones& zone = *sail.panneaux.Getarbre_zones();
    t_couture& latte = sail.batten(1);
    // Set off by 0.3 at its start (the luff end), square to the luff: its node lies 0.3 along the
    // luff, where the root outline's nearest point is the tack.
    latte.SetTypeCouture(t_TypeCouture::H_Batten);
    latte.SetOffsetCoinModifContour({0.3f, 0.0f});
    const t_polygone_3d panel = closed3d({{0, 0, 0}, {4, 0, 0}, {4, 1, 0}, {4, 3, 0}, {4, 4, 0}, {0, 4, 0}});
    const std::unique_ptr<t_polygone_3d> ends = zone.GetBattenEndsOnContour3D(panel);
    ASSERT_EQ(ends->GetCount(), 2);
    EXPECT_THAT(ends->Items(0), NearVec(t_vect3{0, 0, 0}, 1e-5f));
    EXPECT_THAT(ends->Items(1), NearVec(t_vect3{4, 1, 0}, 1e-5f));
}

TEST(BattenEnds, OnThePanelAndSubPatchContoursOfTheZone) {
    BattenSail sail;
    // A panels zone whose luff and leech hold the battens' ends, cut into panels at y = 4, with
    // an induced patch above y = 2.
    sail.panneaux.f_arbre_zones = test::polygon_zone(&sail.panneaux,
                                                     {{0, 0, 0},
                                                      {4, 0, 0},
                                                      {4, 1, 0},
                                                      {4, 3, 0},
                                                      {4, 6, 0},
                                                      {4, 8, 0},
                                                      {0, 8, 0},
                                                      {0, 6, 0},
                                                      {0, 3, 0},
                                                      {0, 1, 0}},
                                                     {0, 1, 5, 6});
    t_arbre_zones& zone = *sail.panneaux.Getarbre_zones();
    zone.ajouter_couture(test::seam_between(zone, {0.5f, 4, 0}, {3.5f, 4, 0}, true));
    auto patch = test::seam_between(zone, {3.5f, 2, 0}, {0.5f, 2, 0}, true);
    patch->SetType_Couture_Patch_Interne(1);
    zone.ajouter_couture_patchInterne(std::move(patch));
    for (float y : {1.0f, 3.0f, 6.0f})
        sail.batten(y);

    // The heights of the ends found, each end once.
    const auto heights = [](const t_polygone_3d& p_ends) {
        std::vector<float> y;
        for (int32_t k = 0; k < p_ends.GetCount(); ++k)
            y.push_back(p_ends.Items(k)[1]);
        std::sort(y.begin(), y.end());
        return y;
    };
    EXPECT_EQ(heights(*zone.GetBattenEndsOnPanelContour3D(-1)), (std::vector<float>{1, 1, 3, 3, 6, 6}));
    for (int32_t i = 0; i < 2; ++i) {
        const bool upper = zone.get_contour_interne3D(i)->GetBaryPoints()[1] > 4.0f;
        EXPECT_EQ(heights(*zone.GetBattenEndsOnPanelContour3D(i)),
                  (upper ? std::vector<float>{6, 6} : std::vector<float>{1, 1, 3, 3}))
            << i;
    }
    zone.BuildInternalPatchContours(0);
    ASSERT_EQ(zone.f_contoursPatchesInternes->get_element(0)->GetCount(), 2);
    for (int32_t j = 0; j < 2; ++j) {
        const bool upper =
            zone.get_contour_interne3D(zone.get_indicesPanneauxSupport(0, j))->GetBaryPoints()[1] > 4.0f;
        EXPECT_EQ(heights(*zone.GetBattenEndsOnPatchContour3D(0, j)),
                  (upper ? std::vector<float>{6, 6} : std::vector<float>{3, 3}))
            << j;
    }
}

} // namespace
} // namespace tv
