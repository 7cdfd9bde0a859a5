#include "panels/dart_plan_chain.h"

#include "curves/listes_polygones.h"
#include "foundation/vect_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tv {
namespace {

constexpr float kPiDartPlanChain = 3.14159265f;

void expect_point(t_vect2 p_actual, t_vect2 p_expected, float p_tol = 1e-5f) {
    EXPECT_NEAR(p_actual[0], p_expected[0], p_tol);
    EXPECT_NEAR(p_actual[1], p_expected[1], p_tol);
}

// A panel with its lower seam from (0, 0) through (1, 0) to (2, 0) and its upper seam from
// (p_top, 1) through (1, 1) to (2 - p_top, 1), turned by p_angle about the origin, moved by
// p_shift, and numbered from outline point p_first on (so that its corners wrap past the end).
PanneauPince panel(float p_top, float p_angle, t_vect2 p_shift, int32_t p_first) {
    const std::vector<t_vect2> points{{0, 0}, {1, 0}, {2, 0}, {2 - p_top, 1}, {1, 1}, {p_top, 1}};
    const int32_t n = static_cast<int32_t>(points.size());
    PanneauPince p;
    for (int32_t k = 0; k < n; ++k)
        p.contour.Ajouter(
            vect2_add(vect2_rotate(points[static_cast<size_t>((k + p_first) % n)], p_angle), p_shift));
    const auto at = [&](int32_t k) { return ((k - p_first) % n + n) % n; };
    p.coins.point1_bas = at(0);
    p.coins.pointmid_bas = at(1);
    p.coins.point2_bas = at(2);
    p.coins.point2_haut = at(3);
    p.coins.pointmid_haut = at(4);
    p.coins.point1_haut = at(5);
    return p;
}

TEST(DartPlanChain, PanelsStackSeamOnSeamAndTheSidesFollowTheOutline) {
    std::vector<PanneauPince> panels{panel(0.0f, 0.0f, {0, 0}, 0), panel(0.2f, 0.7f, {5, 3}, 3)};
    t_liste_polygone_2d outlines;
    t_liste_polygone_2d seams;
    CotesChaine sides;
    ChainerPanneaux(panels, OrientationChaine::PlusX, &outlines, &seams, sides);

    const PanneauPince& p0 = panels[0];
    const PanneauPince& p1 = panels[1];
    expect_point(p1.contour.Items(p1.coins.point1_bas), p0.contour.Items(p0.coins.point1_haut));
    expect_point(p1.contour.Items(p1.coins.pointmid_bas), p0.contour.Items(p0.coins.pointmid_haut));
    expect_point(sides.premiereCoutureHaute, {2, 0});
    ASSERT_EQ(outlines.GetCount(), 2);
    EXPECT_EQ(outlines.get_element(1)->GetCount(), 7); // closed
    ASSERT_EQ(seams.GetCount(), 4);
    expect_point(seams.get_element(2)->Items(0), {0.2f, 2}); // panel 1's upper seam first

    // The sides run up the outline: the first from the first panel's point1_bas, the second from
    // its point2_bas, each piece starting where the one before ended.
    RetirerQuasiDoublons(sides.cote1);
    RetirerQuasiDoublons(sides.cote2);
    ASSERT_EQ(sides.cote1.GetCount(), 3);
    expect_point(sides.cote1.Items(0), {0, 0});
    expect_point(sides.cote1.Items(1), {0, 1});
    expect_point(sides.cote1.Items(2), {0.2f, 2});
    ASSERT_EQ(sides.cote2.GetCount(), 3);
    expect_point(sides.cote2.Items(2), {1.8f, 2});
    ASSERT_EQ(sides.extremites2.GetCount(), 3);
    expect_point(sides.extremites2.Items(1), {2, 1});

    // Turned the other way: the first upper seam along -x.
    std::vector<PanneauPince> one{panel(0.0f, 0.3f, {1, 1}, 2)};
    ChainerPanneaux(one, OrientationChaine::MoinsX, nullptr, nullptr, sides);
    expect_point(sides.premiereCoutureHaute, {-2, 0});
    // Along its own seam's way: -x when it points towards negative x.
    std::vector<PanneauPince> back{panel(0.0f, 2.8f, {0, 0}, 0)};
    ChainerPanneaux(back, OrientationChaine::SelonCouture, nullptr, nullptr, sides);
    expect_point(sides.premiereCoutureHaute, {-2, 0});
}

TEST(DartPlanChain, EachPanelIsLaidOnThePreviousOneWhereItsSidesLeftIt) {
    // Upper seams 0.4 shorter than the lower seams above them: stacked middle on middle, the
    // corners miss by 0.2 on either side. The sides close the gaps piece by piece; the panel
    // moves with each piece, last with the second side, and the next one is laid on it there.
    std::vector<PanneauPince> panels{panel(0.2f, 0.0f, {0, 0}, 0), panel(0.2f, 0.9f, {4, 1}, 2),
                                     panel(0.2f, -0.5f, {-3, 2}, 5)};
    t_liste_polygone_2d outlines;
    t_liste_polygone_2d seams;
    CotesChaine sides;
    ChainerPanneaux(panels, OrientationChaine::PlusX, &outlines, &seams, sides);

    const std::vector<t_vect2> side1{{0, 0}, {0.2f, 1}, {0.4f, 2}, {0.6f, 3}};
    const std::vector<t_vect2> side2{{2, 0}, {1.8f, 1}, {1.6f, 2}, {1.4f, 3}};
    RetirerQuasiDoublons(sides.cote1);
    RetirerQuasiDoublons(sides.cote2);
    ASSERT_EQ(sides.cote1.GetCount(), 4);
    ASSERT_EQ(sides.cote2.GetCount(), 4);
    for (size_t k = 0; k < side1.size(); ++k) {
        expect_point(sides.cote1.Items(static_cast<int32_t>(k)), side1[k]);
        expect_point(sides.cote2.Items(static_cast<int32_t>(k)), side2[k]);
    }
    // Panel 1 was moved by 0.2 then by -0.4: panel 2 is laid 0.2 to the left of where panel 1
    // was put in the outline list.
    ASSERT_EQ(outlines.GetCount(), 3);
    const PanneauPince& p2 = panels[2];
    const t_polygone_2d& outline2 = *outlines.get_element(2);
    expect_point(outline2.Items(p2.coins.point1_bas), {-0.2f, 2});
    expect_point(outline2.Items(p2.coins.point2_bas), {1.8f, 2});
    expect_point(seams.get_element(5)->Items(1), {0.8f, 2}); // its lower seam's middle
    expect_point(outlines.get_element(1)->Items(panels[1].coins.point1_bas), {0, 1});
}

TEST(DartPlanEdges, PlacedOnTheAxisAndMeasuredAtStations) {
    // A bow of 0.5 across the chord from (3, 1) to (3, 5), given with a repeated point.
    t_polygone_2d edge;
    for (int32_t k = 0; k <= 40; ++k) {
        const float t = static_cast<float>(k) / 40.0f;
        edge.Ajouter({3.0f + 0.5f * std::sin(kPiDartPlanChain * t), 1.0f + 4.0f * t});
        if (k == 7)
            edge.Ajouter(edge.dernier());
    }
    RetirerQuasiDoublons(edge);
    EXPECT_EQ(edge.GetCount(), 41);
    t_polygone_2d ends;
    ends.Ajouter({3, 1});
    ends.Ajouter({3.5f, 3});
    ends.Ajouter({3, 5});
    // Laid along +x from the origin: the bow is now below the axis.
    PlacerSurAxe(edge, {1, 0}, &ends);
    expect_point(edge.premier(), {0, 0});
    expect_point(edge.dernier(), {4, 0});
    expect_point(ends.Items(1), {2, -0.5f});

    const struct {
        int32_t divisions;
        int32_t stations;
    } cases[] = {{4, 3}, {1, 0}, {0, 0}};
    for (const auto& c : cases) {
        t_liste_polygone_2d stations;
        StationsCreux(edge, c.divisions, {0, 1}, true, stations);
        ASSERT_EQ(stations.GetCount(), c.stations);
        for (int32_t k = 0; k < stations.GetCount(); ++k) {
            const float x = 4.0f * static_cast<float>(k + 1) / static_cast<float>(c.divisions);
            expect_point(stations.get_element(k)->Items(0), {x, 0});
            expect_point(stations.get_element(k)->Items(1),
                         {x, -0.5f * std::sin(kPiDartPlanChain * x / 4.0f)}, 2e-3f);
        }
    }
    // At the seam ends instead (the first and last left out).
    t_liste_polygone_2d atEnds;
    StationsCreuxAuxPoints(edge, ends, {0, 1}, atEnds);
    ASSERT_EQ(atEnds.GetCount(), 1);
    expect_point(atEnds.get_element(0)->Items(1), {2, -0.5f}, 1e-3f);

    // An edge that the station line crosses three times.
    t_polygone_2d shortEdge;
    for (const t_vect2 p : {t_vect2{0, 0}, t_vect2{2, 3}, t_vect2{-2, 1}, t_vect2{0, 4}})
        shortEdge.Ajouter(p);
    t_liste_polygone_2d kept;
    StationsCreux(shortEdge, 2, {1, 0}, false, kept);
    StationsCreux(shortEdge, 2, {1, 0}, true, kept);
    ASSERT_EQ(kept.GetCount(), 1);
    // The crossing farthest back along the station's direction.
    expect_point(kept.get_element(0)->Items(1), {-4.0f / 3.0f, 2});
}

TEST(DartPlanMiter, OffsetsFromTheOtherHalf) {
    // F bows 0.4 off its chord from (0, 0) to (0, 4).
    const auto bow = [](float p_depth, t_vect2 p_start, float p_length) {
        t_polygone_2d b;
        for (int32_t k = 0; k <= 20; ++k) {
            const float t = static_cast<float>(k) / 20.0f;
            b.Ajouter({p_start[0] + p_depth * std::sin(kPiDartPlanChain * t), p_start[1] + p_length * t});
        }
        return b;
    };
    const t_polygone_2d F = bow(0.4f, {0, 0}, 4.0f);
    const struct {
        const char* name;
        t_polygone_2d G;
        bool average;
        float depth; // of the miter halfway
    } cases[] = {
        {"a straight half leaves F", bow(0.0f, {9, 9}, 2.0f), false, 0.4f},
        {"a straight half, averaged", bow(0.0f, {9, 9}, 2.0f), true, 0.2f},
        {"a half as deep halves it", bow(0.2f, {5, 0}, 2.0f), false, 0.2f},
        {"as deep, once stretched, cancels it", bow(0.4f, {5, 0}, 2.0f), false, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        t_polygone_2d miter;
        CalculerMiter(F, c.G, c.average, miter);
        ASSERT_EQ(miter.GetCount(), F.GetCount());
        expect_point(miter.premier(), F.premier());
        expect_point(miter.dernier(), F.dernier());
        expect_point(miter.Items(10), {c.depth, 2}, 1e-3f);
    }
}

} // namespace
} // namespace tv
