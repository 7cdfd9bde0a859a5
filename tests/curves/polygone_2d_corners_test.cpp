#include "curves/listes_polygones.h"
#include "curves/polygone_2d.h"

#include "support/float_matchers.h"
#include "support/polygons.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <numbers>

namespace tv {
namespace {

using test::poly;

using test::NearVec;

constexpr float kPi = std::numbers::pi_v<float>;

std::vector<int32_t> values(const t_liste_indice& list) {
    return {list.begin(), list.end()};
}

// A straight run along x that turns left by a right angle at index 5. The searches walk round the
// ends, where the turn from the last point back to the first makes index 0 and index 10 sharp too.
t_polygone_2d equerre() {
    return poly({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {5, 1}, {5, 2}, {5, 3}, {5, 4}, {5, 5}});
}

TEST(Polygone2dCorners, LargestAngleSkipsTheRangeEndsAndHonoursTheBisector) {
    const t_polygone_2d three = poly({{0, 0}, {1, 0}, {1, 1}});
    int32_t id = -1;
    EXPECT_NEAR(three.AngleAuPointMax(id, -1, -1, false, false), kPi / 2, 1e-6);
    EXPECT_EQ(id, 1);
    // A closed walk would see a sharper turn at index 0; the range ends are not scanned.
    EXPECT_NEAR(three.AngleAuPointMax(true), kPi / 2, 1e-6);

    const t_polygone_2d p = equerre();
    EXPECT_NEAR(p.AngleAuPointMax(id, 0, 10, false, false, {1, -1}, 0.3f), kPi / 2, 1e-6);
    EXPECT_EQ(id, 5);
    EXPECT_EQ(p.AngleAuPointMax(id, 0, 10, false, false, {1, 0}, 0.3f), 0.0f);
    EXPECT_EQ(id, 0);
}

TEST(Polygone2dCorners, CornerListOfASquareClosedAndOpen) {
    const t_polygone_2d square = poly({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
    t_polygone_2d corners;
    t_liste_indice indices;
    t_liste_reels angles;
    indices.ajouter(99);
    square.RechercherCoinsPoly(&corners, &indices, 0.5f, true, false, &angles);
    EXPECT_EQ(values(indices), (std::vector<int32_t>{0, 1, 2, 3}));
    for (float a : angles)
        EXPECT_NEAR(a, kPi / 2, 1e-6);
    EXPECT_THAT(corners.get_element(2), NearVec(t_vect2{1, 1}, 0));

    square.RechercherCoinsPoly(nullptr, &indices, 0.5f, false, false, nullptr);
    EXPECT_EQ(values(indices), (std::vector<int32_t>{0, 1, 2, 3, 4}));

    // A repeated vertex is no second corner; looking past repeats keeps the real corner.
    const t_polygone_2d repeated = poly({{0, 0}, {1, 0}, {1, 0}, {1, 1}});
    repeated.RechercherCoinsPoly(nullptr, &indices, 0.5f, false, true, &angles);
    EXPECT_EQ(values(indices), (std::vector<int32_t>{0, 1, 3}));
}

TEST(Polygone2dCorners, FlattestVertexAndCornerTestStep) {
    const t_polygone_2d p = poly({{0, 0}, {1, 0}, {2, 0.5f}, {3, 0.5f}, {3, 2}});
    EXPECT_EQ(p.trouveIndicePointAnglePlusFaible(false, nullptr), 1);
    t_liste_indice exclude;
    exclude.ajouter(1);
    EXPECT_EQ(p.trouveIndicePointAnglePlusFaible(false, &exclude), 2);
    EXPECT_EQ(poly({{0, 0}, {1, 0}}).trouveIndicePointAnglePlusFaible(false, nullptr), -1);

    float max = 0.1f;
    int32_t id = 0;
    EXPECT_FALSE(t_polygone_2d::TestLimitPosition(5, 0.5f, 0.5f, max, id));
    EXPECT_EQ(id, 5);
    EXPECT_EQ(max, 0.5f);
    EXPECT_TRUE(t_polygone_2d::TestLimitPosition(6, 0.5f, 0.6f, max, id));
    EXPECT_EQ(id, 6);
    EXPECT_TRUE(t_polygone_2d::TestLimitPosition(7, 0.5f, 0.55f, max, id));
    EXPECT_EQ(id, 7);
    EXPECT_EQ(max, 0.6f);
}

TEST(Polygone2dCorners, NearestAngularPoint) {
    const t_polygone_2d p = equerre();
    // Already on the corner: found at step 0.
    EXPECT_EQ(p.FindPositionPointAnguleuxPlusProche(5, 0.3f, -1, 2, 2, false, true, true, -1, nullptr, false,
                                                    false),
              5);
    EXPECT_EQ(p.FindPositionPointAnguleuxPlusProche(4, 0.3f, -1, 2, 2, false, true, true, -1, nullptr, false,
                                                    false),
              5);
    EXPECT_EQ(p.FindPositionPointAnguleuxPlusProche(6, 0.3f, -1, 2, 2, false, true, true, -1, nullptr, false,
                                                    false),
              5);
    // Only looking backwards from 4 there is no corner within two steps, nor any turn: 4 itself.
    EXPECT_EQ(p.FindPositionPointAnguleuxPlusProche(4, 0.3f, -1, 2, 2, false, true, false, -1, nullptr, false,
                                                    false),
              4);
    // A stop index on the way ends that side, unless the stop itself may be tested.
    t_liste_indice stops;
    stops.ajouter(5);
    EXPECT_EQ(p.FindPositionPointAnguleuxPlusProche(3, 0.3f, -1, 0, 3, false, false, true, -1, &stops, false,
                                                    false),
              3);
    EXPECT_EQ(
        p.FindPositionPointAnguleuxPlusProche(3, 0.3f, -1, 0, 3, false, false, true, -1, &stops, true, false),
        5);
    EXPECT_EQ(p.FindPositionPointAnguleuxPlusProche(3, 0.3f, -1, 0, 3, false, false, true, 4, nullptr, false,
                                                    false),
              3);
    // The distance limit keeps the corner out of reach.
    EXPECT_EQ(p.FindPositionPointAnguleuxPlusProche(3, 0.3f, 1.5f, 3, 3, false, true, true, -1, nullptr,
                                                    false, true),
              3);
    EXPECT_EQ(p.FindPositionPointAnguleuxPlusProche(3, 0.3f, 2.5f, 3, 3, false, true, true, -1, nullptr,
                                                    false, true),
              5);

    EXPECT_EQ(
        p.FindPositionPointAnguleuxPlusProche_methode_comparative(4, 0.3f, -1, 2, false, true, true, 0.0f),
        5);
    EXPECT_EQ(
        p.FindPositionPointAnguleuxPlusProche_methode_comparative(4, 0.3f, -1, 2, false, true, true, 2.0f),
        4);
    EXPECT_EQ(
        p.FindPositionPointAnguleuxPlusProche_methode_comparative(4, 0.3f, 0.5f, 2, false, true, true, 0.0f),
        4);
}

TEST(Polygone2dCorners, SidesOfARectangleAndOfOpenPolylines) {
    const t_polygone_2d rectangle = poly({{0, 0}, {4, 0}, {4, 1}, {0, 1}, {0, 0}});
    t_liste_polygone_2d sides;
    t_liste_liste_indice indices;
    rectangle.RetrouveCotesPoly(sides, 4, 10.0f, false, &indices);
    ASSERT_EQ(sides.GetCount(), 4);
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(sides.get_element(i)->GetCount(), 2);
    EXPECT_EQ(values(*indices.get_liste(3)), (std::vector<int32_t>{3, 0}));
    EXPECT_THAT(sides.get_element(3)->get_element(1), NearVec(t_vect2{0, 0}, 0));

    // Two sharpest corners only: two sides going round.
    t_liste_polygone_2d two;
    rectangle.RetrouveCotesPoly(two, 2, 10.0f, false, nullptr);
    ASSERT_EQ(two.GetCount(), 2);
    EXPECT_EQ(two.get_element(0)->GetCount(), 2);
    EXPECT_EQ(two.get_element(1)->GetCount(), 4);

    t_liste_polygone_2d whole;
    t_liste_liste_indice whole_indices;
    const t_polygone_2d straight = poly({{0, 0}, {1, 0.01f}, {2, 0}});
    straight.RetrouveCotesPoly(whole, 0, 10.0f, false, &whole_indices);
    ASSERT_EQ(whole.GetCount(), 1);
    EXPECT_EQ(whole.get_element(0)->GetCount(), 3);
    EXPECT_EQ(values(*whole_indices.get_liste(0)), (std::vector<int32_t>{0, 1, 2}));

    t_liste_polygone_2d bent;
    equerre().RetrouveCotesPoly(bent, 0, 10.0f, false, nullptr);
    ASSERT_EQ(bent.GetCount(), 2);
    EXPECT_EQ(bent.get_element(0)->GetCount(), 6);
    EXPECT_EQ(bent.get_element(1)->GetCount(), 6);
}

TEST(Polygone2dCorners, AdvancedDetectionKeepsSmoothCurvesWhole) {
    // The top runs back through two small turns of 7.6 and 5.7 degrees: with a 5-degree threshold
    // both are corners, unless the first is taken as part of a smooth curve with the second.
    const t_polygone_2d outline = poly({{0, 0}, {10, 0}, {10, 5}, {7, 5.4f}, {4, 5.4f}, {0, 5}, {0, 0}});
    t_liste_polygone_2d plain;
    outline.RetrouveCotesPoly(plain, 0, 5.0f, false, nullptr);
    EXPECT_EQ(plain.GetCount(), 6);
    t_liste_polygone_2d advanced;
    t_liste_liste_indice indices;
    outline.RetrouveCotesPoly(advanced, 0, 5.0f, true, &indices);
    ASSERT_EQ(advanced.GetCount(), 5);
    EXPECT_EQ(values(*indices.get_liste(2)), (std::vector<int32_t>{2, 3, 4}));
}

TEST(Polygone2dCorners, SideMostNearlyParallel) {
    const t_polygone_2d p = poly({{0, 0}, {4, 0}, {4, 3}, {0, 0}});
    EXPECT_EQ(p.IndiceCoteParallele({0, -1}), 1);
    EXPECT_EQ(p.IndiceCoteParallele({-1, 0.1f}), 0);
    EXPECT_EQ(p.IndiceCoteParallele({-4, -3}), 2);
    EXPECT_EQ(poly({{1, 1}}).IndiceCoteParallele({1, 0}), 0);
}

} // namespace
} // namespace tv
