#include "curves/polygone_2d.h"

#include "support/float_matchers.h"
#include "support/polygons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace tv {
namespace {

using test::poly;

using test::NearVec;

constexpr float kUnDegre = 0.017453292f;

void expect_points(const t_polygone_2d& p, const std::vector<t_vect2>& attendus, const char* quoi) {
    ASSERT_EQ(p.GetCount(), int32_t(attendus.size())) << quoi;
    for (size_t i = 0; i < attendus.size(); ++i)
        EXPECT_THAT(p.get_element(int32_t(i)), NearVec(attendus[i], 1e-6)) << quoi << ", point " << i;
}

TEST(PolygonCleaning, RepeatedPointsAnywhereKeepFirstOccurrenceAndClosingPoint) {
    // A vertex repeated later in the middle goes; the closing point repeats the first and stays.
    t_polygone_2d carre = poly({{0, 0}, {1, 0}, {1, 1}, {1, 0.0004f}, {0, 1}, {0, 0}});
    (void)carre.Getsurface();
    carre.retirer_doublons(1e-3f);
    expect_points(carre, {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, "closed square");
    EXPECT_FLOAT_EQ(carre.Getsurface(), 1.0f); // the cached area was dropped

    // The threshold is strict on each axis.
    t_polygone_2d limite = poly({{0, 0}, {1, 0}, {0.001f, 0}, {5, 5}});
    limite.retirer_doublons(1e-3f);
    EXPECT_EQ(limite.GetCount(), 4);

    t_polygone_2d vide;
    vide.retirer_doublons(1e-3f);
    EXPECT_EQ(vide.GetCount(), 0);
}

TEST(PolygonCleaning, ConsecutiveRepeatedPointsChooseWhichOneStays) {
    // B and B' coincide within 1e-3; the turn is gentle at B (45 degrees) and sharp at B'.
    const t_vect2 B{2, 0}, Bp{2.0005f, 0.0005f};
    struct Case {
        const char* quoi;
        bool gardeCoin;
        t_vect2 reste;
    };
    const Case cases[] = {
        {"the second of the pair goes", false, B},
        {"the sharper corner stays", true, Bp},
    };
    for (const Case& c : cases) {
        t_polygone_2d p = poly({{0, 0}, B, Bp, {2, 2}, {0, 2}});
        p.retirer_doublons_consecutif(1e-3f, c.gardeCoin, false);
        expect_points(p, {{0, 0}, c.reste, {2, 2}, {0, 2}}, c.quoi);
    }

    // A pair ending the polyline keeps its last point only when the end has priority.
    const t_vect2 fin{2.0000005f, 0};
    for (bool priorite : {false, true}) {
        t_polygone_2d p = poly({{0, 0}, {1, 0}, {2, 0}, fin});
        p.retirer_doublons_consecutif(1e-3f, false, priorite);
        expect_points(p, {{0, 0}, {1, 0}, priorite ? fin : t_vect2{2, 0}},
                      priorite ? "end priority" : "no priority");
    }

    // A run of three repeated points leaves one.
    t_polygone_2d run = poly({{0, 0}, {1, 0}, {1, 0}, {1, 0}, {2, 0}});
    run.retirer_doublons_consecutif(1e-6f, false, false);
    expect_points(run, {{0, 0}, {1, 0}, {2, 0}}, "run");
}

TEST(PolygonCleaning, SpikesOfAPolygon) {
    // A one-point excursion out of the right side of a square, coming straight back.
    const t_vect2 pointe{4, 1.001f};
    t_polygone_2d p = poly({{0, 0}, {2, 0}, {2, 1}, pointe, {2, 1.002f}, {2, 2}, {0, 2}, {0, 0}});
    p.retirerPointes(kUnDegre, true);
    expect_points(p, {{0, 0}, {2, 0}, {2, 1}, {2, 1.002f}, {2, 2}, {0, 2}, {0, 0}}, "excursion");

    // Right angles are no spikes.
    t_polygone_2d carre = poly({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
    carre.retirerPointes(kUnDegre, false);
    EXPECT_EQ(carre.GetCount(), 5);

    // A narrow head whose edges run straight into the tip is a real corner: it stays only when
    // natural spikes are kept.
    for (bool garder : {true, false}) {
        t_polygone_2d tete = poly({{0, 0}, {1, 0}, {0.75f, 5}, {0.5f, 10}, {0.25f, 5}, {0, 0}});
        tete.retirerPointes(10 * kUnDegre, garder);
        const auto& e = tete.Elements();
        EXPECT_EQ(std::find(e.begin(), e.end(), t_vect2{0.5f, 10}) != e.end(), garder);
        EXPECT_EQ(tete.GetCount(), garder ? 6 : 5) << garder;
    }

    // Fewer than three points: nothing to test.
    t_polygone_2d deux = poly({{0, 0}, {1, 0}});
    deux.retirerPointes(kUnDegre, false);
    EXPECT_EQ(deux.GetCount(), 2);
}

TEST(PolygonCleaning, SpikesOfAnOpenPolyline) {
    // The path turns back at (2, 0): that point goes, and the angles of its former neighbours
    // are looked at again.
    t_polygone_2d p = poly({{0, 0}, {1, 0}, {2, 0}, {1.5f, 0.0001f}, {3, 0}});
    p.retirerPointesPolyOuvert(kUnDegre);
    expect_points(p, {{0, 0}, {1, 0}, {1.5f, 0.0001f}, {3, 0}}, "reversal");

    // The ends never go, even when the path reverses right after the start.
    t_polygone_2d retour = poly({{0, 0}, {1, 0}, {0, 0.001f}});
    retour.retirerPointesPolyOuvert(kUnDegre);
    expect_points(retour, {{0, 0}, {0, 0.001f}}, "three points");
    retour.retirerPointesPolyOuvert(kUnDegre);
    EXPECT_EQ(retour.GetCount(), 2);
}

TEST(PolygonCleaning, PointsTooCloseToTheEnds) {
    struct Case {
        const char* quoi;
        std::vector<t_vect2> entree;
        bool methode2;
        std::vector<t_vect2> attendu;
    };
    const Case cases[] = {
        // Chord 10, factor 0.01: limit 0.1.
        {"second point at 0.5 % of the chord",
         {{0, 0}, {0.05f, 0}, {5, 1}, {10, 0}},
         false,
         {{0, 0}, {5, 1}, {10, 0}}},
        {"second point at 2 % stays",
         {{0, 0}, {0.2f, 0}, {5, 1}, {10, 0}},
         false,
         {{0, 0}, {0.2f, 0}, {5, 1}, {10, 0}}},
        {"both ends crowded",
         {{0, 0}, {0.05f, 0}, {5, 1}, {9.95f, 0}, {10, 0}},
         false,
         {{0, 0}, {5, 1}, {10, 0}}},
        {"two points are left alone", {{0, 0}, {0.001f, 0}}, false, {{0, 0}, {0.001f, 0}}},
        // Second method, factor 0.01 of the neighbouring segment further in.
        {"relative to the next segment",
         {{0, 0}, {0.01f, 0}, {2, 0}, {4, 0}, {6, 0}},
         true,
         {{0, 0}, {2, 0}, {4, 0}, {6, 0}}},
        {"relative, both ends",
         {{0, 0}, {0.01f, 0}, {2, 0}, {4, 0}, {5.99f, 0}, {6, 0}},
         true,
         {{0, 0}, {2, 0}, {4, 0}, {6, 0}}},
        {"relative, three points are left alone",
         {{0, 0}, {0.0001f, 0}, {2, 0}},
         true,
         {{0, 0}, {0.0001f, 0}, {2, 0}}},
    };
    for (const Case& c : cases) {
        t_polygone_2d p;
        for (const t_vect2& P : c.entree)
            p.Ajouter(P);
        if (c.methode2)
            p.RetirerPointsTropProchesLimitesMethode2(0.01f);
        else
            p.RetirerPointsTropProchesLimites(0.01f);
        expect_points(p, c.attendu, c.quoi);
    }

    t_polygone_2d vide;
    vide.RetirerPointsTropProchesLimites(0.01f);
    vide.RetirerPointsTropProchesLimitesMethode2(0.01f);
    EXPECT_EQ(vide.GetCount(), 0);
}

} // namespace
} // namespace tv
