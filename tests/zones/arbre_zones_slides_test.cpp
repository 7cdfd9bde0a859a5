#include "zones/arbre_zones.h"

#include "zone_fixtures.h"

#include "support/flat_sails.h"
#include "support/test_sails.h"

#include "foundation/listes.h"
#include "foundation/vect_math.h"
#include "layout_scripts/script_slides.h"
#include "seams/couture.h"
#include "surface/contour_zone.h"
#include "zones/plan_de_coupe.h"
#include "zones/zone_operations.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace tv {
namespace {

constexpr float kW = 3.0f;
constexpr float kH = 8.0f;
// Outline points every 0.1 along each edge, so that the outline's tangent at a slide is its edge's.
constexpr int32_t kPasLongs = 80;
constexpr int32_t kPasCourts = 30;
constexpr int32_t kCoins[] = {0, kPasLongs, kPasLongs + kPasCourts, 2 * kPasLongs + kPasCourts,
                              2 * (kPasLongs + kPasCourts)};

// The battens plan of a flat kW x kH sail (tack at the origin, clew at x = kW, head and peak at
// y = kH) whose root zone runs from the clew up the leech, along the head, down the luff and back
// along the foot. The zone's contour nodes are its five corners and the ends of its full battens.
struct SlideSail : test::RectangleSail {
    SlideSail() : test::RectangleSail(kW, kH, kPlanKindBattens) {
        const t_triangle& t = sail.f_triangle;
        std::vector<t_vect3> points;
        const auto bord = [&](t_vect3 a, t_vect3 b, int32_t n) {
            for (int32_t k = 0; k < n; ++k) {
                const float f = float(k) / float(n);
                points.push_back({a[0] + f * (b[0] - a[0]), a[1] + f * (b[1] - a[1]), 0.0f});
            }
        };
        bord(t.ecoute, t.corne, kPasLongs);
        bord(t.corne, t.drisse, kPasCourts);
        bord(t.drisse, t.amure, kPasLongs);
        bord(t.amure, t.ecoute, kPasCourts);
        plan.f_arbre_zones = test::polygon_zone(&plan, points, {kCoins[0], kCoins[1], kCoins[2], kCoins[3]});
    }
    t_arbre_zones& zone() { return *plan.f_arbre_zones; }
    // A full batten straight across the sail at height p_y, from the luff to the leech, laid in
    // the plane so that its polyline needs no surface.
    void batten(float p_y) {
        auto s = test::seam_between(zone(), {0, p_y, 0}, {kW, p_y, 0}, true);
        s->SetTypeCouture(t_TypeCouture::H_FullBatten);
        zone().ajouter_couture(std::move(s));
    }
    // The heights (or for the foot the x) of the slides' outline ends, in seam order.
    std::vector<float> slides(int p_axe) {
        std::vector<float> v;
        for (int32_t i = 0; i < zone().NbCoutures(); ++i)
            if (zone().get_couture(i)->GetTypeCouture() == t_TypeCouture::H_Slide)
                v.push_back(zone().get_couture(i)->GetPDebut()[p_axe]);
        return v;
    }
};

using ::testing::ElementsAre;
using ::testing::FloatNear;
using ::testing::Pointwise;

constexpr float kTol = 1e-4f;

TEST(ScriptSlides, FirstSlideAtAFractionOfTheEdgeFromItsUpperEnd) {
    // 0.1 of an edge of 8 is 0.8 from the head on the luff, and from the peak on the leech.
    for (bool leech : {false, true}) {
        SCOPED_TRACE(leech ? "leech" : "luff");
        SlideSail s;
        T_ScriptSlides& script = leech ? s.zone().GetScriptSlidesLeech() : s.zone().GetScriptSlidesLuff();
        script.f_mode_Repartition = 1;
        script.f_TotalNbSlides = 1;
        script.f_paramDistance_Start_TopSlide = 1;
        script.f_distance_Start_TopSlide = 0.1f;
        s.zone().Script_reconstruire_Slides();
        ASSERT_THAT(s.slides(1), Pointwise(FloatNear(kTol), {7.2f}));
        t_couture& slide = *s.zone().get_couture(0);
        EXPECT_NEAR(slide.GetPDebut()[0], leech ? kW : 0.0f, kTol);
        // Straight across to the other edge.
        EXPECT_NEAR(slide.GetPFin()[0], leech ? 0.0f : kW, kTol);
        EXPECT_NEAR(slide.GetPFin()[1], 7.2f, kTol);
        EXPECT_TRUE(slide.GetCreeFromScript());
    }
}

TEST(ScriptSlides, SpreadModeByCountAndBySpacing) {
    // Five slides with both ends at 0.1: g, h and three evenly between, made from the tack up.
    SlideSail s;
    T_ScriptSlides& luff = s.zone().GetScriptSlidesLuff();
    luff.f_mode_Repartition = 1;
    luff.f_TotalNbSlides = 5;
    luff.f_OffSet = 0.02f;
    luff.f_OffSetMode = 1;
    luff.f_SansModifContour = true;
    s.zone().Script_reconstruire_Slides();
    EXPECT_THAT(s.slides(1), Pointwise(FloatNear(kTol), {0.1f, 2.05f, 4.0f, 5.95f, 7.9f}));
    const t_couture& premier = *s.zone().get_couture(0);
    EXPECT_EQ(premier.GetParamLongueurLatte(), 0.02f);
    EXPECT_EQ(premier.GetTypeParamLongueurLatte(), 1);
    EXPECT_TRUE(premier.GetLatteSansModifContour());

    // A spacing of 500 mm over 2.04 m: 2.04 / 0.5 + 1 = 5.08 gives six slides 0.408 apart.
    SlideSail f;
    T_ScriptSlides& foot = f.zone().GetScriptSlidesFoot();
    foot.f_mode_Repartition = 1;
    foot.f_TotalNbSlidesMode = 1;
    foot.f_TotalNbSlides = 500;
    foot.f_distance_Start_TopSlide = 0.48f;
    foot.f_distance_End_LowerSlide = 0.48f;
    f.zone().Script_reconstruire_Slides();
    EXPECT_THAT(f.slides(0), Pointwise(FloatNear(kTol), {0.48f, 0.888f, 1.296f, 1.704f, 2.112f, 2.52f}));
}

TEST(ScriptSlides, AnEdgeAskedForMoreThanAThousandSlidesGetsNone) {
    // A count, a spacing of 1 mm along the 8 m luff, and the largest count: none is laid, and the
    // script keeps what it holds. A thousand is still laid.
    struct SlidesAsked {
        int32_t mode;
        int32_t value;
        size_t laid;
    };
    for (const SlidesAsked c :
         {SlidesAsked{0, 1001, 0}, SlidesAsked{1, 1, 0},
          SlidesAsked{0, std::numeric_limits<int32_t>::max(), 0}, SlidesAsked{0, 1000, 1000}}) {
        SCOPED_TRACE(c.value);
        SlideSail s;
        T_ScriptSlides& luff = s.zone().GetScriptSlidesLuff();
        luff.f_mode_Repartition = 1;
        luff.f_TotalNbSlidesMode = c.mode;
        luff.f_TotalNbSlides = c.value;
        s.zone().Script_reconstruire_Slides();
        EXPECT_EQ(s.slides(1).size(), c.laid);
        EXPECT_EQ(luff.f_TotalNbSlides, c.value);
    }
}

TEST(ScriptSlides, BattenModeOverBetweenAndBelowTwoFullBattens) {
    // Two slides over the top batten (at 6), one between, two below the lower one (at 2), the
    // ends 0.5 from the corners; the leech counts from the clew.
    for (bool leech : {false, true}) {
        SCOPED_TRACE(leech ? "leech" : "luff");
        SlideSail s;
        s.batten(6.0f);
        s.batten(2.0f);
        T_ScriptSlides& script = leech ? s.zone().GetScriptSlidesLeech() : s.zone().GetScriptSlidesLuff();
        script.f_distance_Start_TopSlide = 0.5f;
        script.f_distance_End_LowerSlide = 0.5f;
        script.f_NbSlidesOverTopFullBatten = 2;
        script.f_NbSlidesBetweenFullBattens = 1;
        script.f_NbSlidesBelowLowerFullBatten = 2;
        s.zone().Script_reconstruire_Slides();
        EXPECT_THAT(s.slides(1), Pointwise(FloatNear(kTol), {0.5f, 1.25f, 4.0f, 6.75f, 7.5f}));
        // The battens keep the head of the list.
        EXPECT_EQ(s.zone().get_couture(0)->GetTypeCouture(), t_TypeCouture::H_FullBatten);
        EXPECT_EQ(s.zone().get_couture(1)->GetTypeCouture(), t_TypeCouture::H_FullBatten);
    }
}

TEST(ScriptSlides, SpacingsBetweenBattens) {
    SlideSail s;
    s.batten(6.0f);
    s.batten(2.0f);
    T_ScriptSlides& luff = s.zone().GetScriptSlidesLuff();
    luff.f_distance_Start_TopSlide = 0.5f;
    luff.f_distance_End_LowerSlide = 0.5f;
    luff.f_NbSlidesOverTopFullBatten = 1;
    luff.f_NbSlidesBelowLowerFullBatten = 1;
    luff.f_NbSlidesBetweenFullBattensMode = 1;
    // 4 m between the battens at a spacing of 1.5 m: 4 / 1.5 - 1 = 1.67, two slides.
    luff.f_NbSlidesBetweenFullBattens = 1500;
    s.zone().Script_reconstruire_Slides();
    EXPECT_THAT(s.slides(1),
                Pointwise(FloatNear(kTol), {0.5f, 2.0f + 4.0f / 3.0f, 2.0f + 8.0f / 3.0f, 7.5f}));

    // A spacing of 0 places nothing between the battens: only the end slides remain.
    luff.f_NbSlidesBetweenFullBattens = 0;
    s.zone().Script_reconstruire_Slides();
    EXPECT_THAT(s.slides(1), Pointwise(FloatNear(kTol), {0.5f, 7.5f}));
}

TEST(ScriptSlides, ExistingSlideSeamsAreReusedAndTheRestRemoved) {
    SlideSail s;
    t_arbre_zones& z = s.zone();
    z.ajouter_couture(test::seam_between(z, {0, 3.05f, 0}, {kW, 3.05f, 0}));
    std::vector<t_couture*> anciens;
    for (int32_t k = 0; k < 6; ++k) {
        auto slide = test::seam_between(z, {0, 1.0f + float(k), 0}, {kW, 1.0f + float(k), 0});
        slide->SetTypeCouture(t_TypeCouture::H_Slide);
        anciens.push_back(slide.get());
        z.ajouter_couture(std::move(slide));
    }
    s.batten(4.5f);
    t_couture* ordinaire = z.get_couture(0);
    t_couture* latte = z.get_couture(7);
    z.GetScriptSlidesLuff().f_mode_Repartition = 1;
    z.GetScriptSlidesLuff().f_TotalNbSlides = 4;

    z.Script_reconstruire_Slides();

    ASSERT_EQ(z.NbCoutures(), 6);
    EXPECT_EQ(z.get_couture(0), latte);
    EXPECT_EQ(z.get_couture(1), ordinaire);
    for (int32_t k = 0; k < 4; ++k)
        EXPECT_EQ(z.get_couture(2 + k), anciens[size_t(k)]);
    // Moved to the new places: from the tack up, 0.1 to 7.9 in three equal steps.
    EXPECT_THAT(s.slides(1), Pointwise(FloatNear(kTol), {0.1f, 2.7f, 5.3f, 7.9f}));

    // With empty scripts every slide seam goes.
    z.GetScriptSlidesLuff().f_TotalNbSlides = 0;
    z.Script_reconstruire_Slides();
    EXPECT_EQ(z.NbCoutures(), 2);
}

TEST(ScriptSlides, SlidesListedByEdge) {
    SlideSail s;
    t_arbre_zones& z = s.zone();
    for (T_ScriptSlides* script : {&z.GetScriptSlidesLuff(), &z.GetScriptSlidesFoot()}) {
        script->f_mode_Repartition = 1;
        script->f_TotalNbSlides = 1;
    }
    z.Script_reconstruire_Slides();
    ASSERT_EQ(z.NbCoutures(), 2);
    t_couture* luff = z.get_couture(0);
    t_couture* foot = z.get_couture(1);
    const struct {
        int32_t edge;
        std::vector<t_couture*> expected;
    } cases[] = {{0, {luff}}, {1, {}}, {2, {foot}}, {3, {}}, {-1, {}}, {7, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edge);
        std::vector<t_couture*> list{nullptr};
        z.RemplirListeSlideOnEdge(list, c.edge);
        std::vector<t_couture*> expected{nullptr};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(list, expected);
    }
}

TEST(ScriptSlides, ASlideOnACornerFindsItsFarEndBesideIt) {
    SlideSail s;
    t_arbre_zones& z = s.zone();
    t_contour_zone& contour = *z.Getcontour();
    // The line through the head corner across the diagonal only touches the outline there.
    const t_vect2 coin = contour.Projeter_Point3d_Sur_PlanRef({0, kH, 0});
    const t_vect2 diagonale = contour.Projeter_Point3d_Sur_PlanRef({1, kH - 1, 0});
    t_liste_indice aucun;
    int32_t iSlide = 0;
    t_couture* slide = z.NouvelleCoutureSlide(coin, diagonale, iSlide, 0, aucun, 0.0f, 0, false);
    ASSERT_NE(slide, nullptr);
    EXPECT_EQ(iSlide, 1);
    EXPECT_EQ(slide->GetTypeCouture(), t_TypeCouture::H_Slide);
    EXPECT_NEAR(vect2_distance(slide->Getcourbe()->get_point_controle(0), coin), 0.0f, kTol);
    EXPECT_NEAR(vect2_distance(slide->Getcourbe()->get_point_controle(2), coin), 0.0014f, 2e-4f);

    // A point off the zone whose line misses the outline makes nothing.
    const t_vect2 dehors = contour.Projeter_Point3d_Sur_PlanRef({1, kH + 1, 0});
    const t_vect2 dehors2 = contour.Projeter_Point3d_Sur_PlanRef({1, kH + 2, 0});
    EXPECT_EQ(z.NouvelleCoutureSlide(dehors, dehors2, iSlide, 0, aucun, 0.0f, 0, false), nullptr);
    EXPECT_EQ(iSlide, 1);
}

TEST(ScriptSlides, ReefsBottomToTopAndFinalSeamsOfTheWholeTree) {
    test::RectangleSail s(2, 4);
    t_arbre_zones& root = s.root(4);
    for (float y : {3.0f, 1.0f, 2.0f}) {
        auto reef = test::seam_between(root, {0, y, 0}, {2, y, 0}, true);
        reef->SetTypeCouture(y == 2.0f ? t_TypeCouture::H_Null : t_TypeCouture::H_Ris);
        root.ajouter_couture(std::move(reef));
    }
    std::vector<t_couture*> reefs;
    root.RemplirReefList(reefs);
    EXPECT_THAT(reefs, ElementsAre(root.get_couture(1), root.get_couture(0)));

    root.Couper_Zone(test::seam_between(root, {1, 0, 0}, {1, 4, 0}), 0, true);
    for (t_arbre_zones* b : {root.Getbranche_a(), root.Getbranche_b()})
        b->ajouter_couture(test::seam_between(*b, {0, 0.5f, 0}, {2, 0.5f, 0}));
    t_arbre_zones& layer = *root.CreateNewLayer(true);
    layer.ajouter_couture(test::seam_between(layer, {0, 3.5f, 0}, {2, 3.5f, 0}));
    std::vector<t_couture*> finals;
    root.RemplirListFinalSeams(finals);
    EXPECT_THAT(finals, ElementsAre(root.get_couture(0), root.get_couture(1), root.get_couture(2),
                                    root.Getbranche_a()->get_couture(0), root.Getbranche_b()->get_couture(0),
                                    layer.get_couture(0)));
}

} // namespace
} // namespace tv
