#include "curves/polygone_2d.h"

#include "support/float_matchers.h"
#include "support/polygons.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <numbers>
#include <vector>

namespace tv {
namespace {

using test::poly;

using test::NearVec;

constexpr float kPiPolygone2dResampling = std::numbers::pi_v<float>;

void expect_points(const t_polygone_2d& p, const std::vector<t_vect2>& attendus, const char* quoi,
                   double tol = 1e-5) {
    ASSERT_EQ(p.GetCount(), int32_t(attendus.size())) << quoi;
    for (size_t i = 0; i < attendus.size(); ++i)
        EXPECT_THAT(p.get_element(int32_t(i)), NearVec(attendus[i], tol)) << quoi << ", point " << i;
}

TEST(PolygonResampling, EqualStepsEndOnTheLastPoint) {
    struct Case {
        float longueur;
        float pas;
        std::vector<float> x;
    };
    const Case cases[] = {
        {10, 3, {0, 3, 6, 10}}, // 9 lies within 1.5 of the end and is moved onto it
        {11, 3, {0, 3, 6, 9, 11}},
        {10, 3.4f, {0, 3.4f, 6.8f, 10}},
        {2, 5, {0, 2}}, // a step longer than the polyline keeps its two ends
    };
    for (const Case& c : cases) {
        // Two segments, so that the steps also cross a vertex.
        t_polygone_2d p = poly({{0, 0}, {c.longueur / 3, 0}, {c.longueur, 0}});
        p.discretiserSansTenirCompteDesCoinsParPas(c.pas);
        std::vector<t_vect2> attendus;
        for (float x : c.x)
            attendus.push_back({x, 0});
        expect_points(p, attendus, "steps");
    }

    // A step that does not advance would never end: the polyline is left as it is.
    for (float pas : {0.0f, -1.0f, std::nanf("")}) {
        t_polygone_2d p = poly({{0, 0}, {1, 0}, {4, 0}});
        p.discretiserSansTenirCompteDesCoinsParPas(pas);
        expect_points(p, {{0, 0}, {1, 0}, {4, 0}}, "no step");
    }
}

TEST(PolygonResampling, SectionsOfEqualLengthCutCorners) {
    // The corners of the square come back only because the steps meet them.
    t_polygone_2d carre = poly({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
    carre.discretiserSansTenirCompteDesCoins(4);
    expect_points(carre, {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, "square in 4");

    t_polygone_2d coupe = poly({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
    coupe.discretiserSansTenirCompteDesCoins(3);
    expect_points(coupe, {{0, 0}, {1, 1.0f / 3}, {1.0f / 3, 1}, {0, 0}}, "square in 3");

    // Every point on one spot: the points are spread from the first to the last.
    t_polygone_2d tas = poly({{2, 2}, {2, 2}, {2, 2}});
    tas.discretiserSansTenirCompteDesCoins(2);
    expect_points(tas, {{2, 2}, {2, 2}, {2, 2}}, "one spot");
}

TEST(PolygonResampling, DistributionLaw) {
    t_liste_reels moities;
    moities.Ajouter(0.5f);
    moities.Ajouter(0.5f);
    t_polygone_2d p = poly({{0, 0}, {2, 0}, {2, 0}, {2, 2}});
    p.discretiserSansTenirCompteDesCoinsMethodeLoiRepartitionLDev(moities);
    expect_points(p, {{0, 0}, {2, 0}, {2, 2}}, "halves");

    t_liste_reels loi;
    for (float v : {0.25f, 0.25f, 0.375f, 0.125f})
        loi.Ajouter(v);
    t_polygone_2d q = poly({{0, 0}, {2, 0}, {2, 2}});
    q.discretiserSansTenirCompteDesCoinsMethodeLoiRepartitionLDev(loi);
    expect_points(q, {{0, 0}, {1, 0}, {2, 0}, {2, 1.5f}, {2, 2}}, "quarters");
}

TEST(PolygonResampling, SagittaMethod) {
    // Too few points: the longest segment is split at its middle until the count is reached.
    t_polygone_2d segment = poly({{0, 0}, {4, 0}});
    segment.discretiserSansTenirCompteDesCoinsMethodeFleche(4, false);
    expect_points(segment, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, "split");

    // Too many: the flattest points go first, the ends never.
    struct Case {
        const char* quoi;
        bool relatives;
        std::vector<t_vect2> attendu;
    };
    // Sagittas at (1, 0.1), (2, 0) and (3, 0.3): 0.1, 0.2 and 0.3 absolute; 0.05, 0.1 and 0.0375
    // relative to their spans of 2, 2 and 8.
    const Case cases[] = {
        {"absolute", false, {{0, 0}, {2, 0}, {3, 0.3f}, {10, 0}}},
        {"relative", true, {{0, 0}, {1, 0.1f}, {2, 0}, {10, 0}}},
    };
    for (const Case& c : cases) {
        t_polygone_2d p = poly({{0, 0}, {1, 0.1f}, {2, 0}, {3, 0.3f}, {10, 0}});
        p.discretiserSansTenirCompteDesCoinsMethodeFleche(3, c.relatives);
        expect_points(p, c.attendu, c.quoi);
    }

    t_polygone_2d p = poly({{0, 0}, {1, 0.1f}, {2, 0}, {3, 0.4f}, {10, 0}});
    p.discretiserSansTenirCompteDesCoinsMethodeFleche(1, false);
    expect_points(p, {{0, 0}, {10, 0}}, "one section");
}

TEST(PolygonSimplification, DouglasPeuckerKeepsEndsCornersAndForcedPoints) {
    // A square wave with a small bump on its first flat.
    const t_polygone_2d source = poly({{0, 0}, {1, 0.01f}, {2, 0}, {2, 1}, {3, 1}, {3, 0}, {4, 0}});
    struct Case {
        const char* quoi;
        float distance;
        bool coins;
        std::vector<int32_t> forces;
        std::vector<int32_t> gardes;
    };
    const Case cases[] = {
        {"distance 0 keeps what is off its split", 0, false, {}, {0, 1, 2, 3, 4, 5, 6}},
        {"the bump is below the distance", 0.05f, false, {}, {0, 2, 3, 4, 5, 6}},
        {"huge distance keeps the ends", 100, false, {}, {0, 6}},
        {"huge distance and corners", 100, true, {}, {0, 2, 3, 4, 5, 6}},
        {"a forced point", 100, false, {4}, {0, 4, 6}},
        {"forced entries past the end are ignored", 100, false, {1, 6, 9}, {0, 1, 6}},
    };
    for (const Case& c : cases) {
        t_liste_Boolean forces;
        for (int32_t i : c.forces) {
            while (forces.GetCount() <= i)
                forces.ajouter(false);
            forces.SET_valeur(i, true);
        }
        t_polygone_2d dest = poly({{9, 9}});
        t_liste_indice indices;
        indices.ajouter(42);
        const int32_t nb = source.DouglasPeucker(dest, c.coins, c.distance, 0.5f,
                                                 c.forces.empty() ? nullptr : &forces, &indices);
        EXPECT_EQ(nb, int32_t(c.gardes.size())) << c.quoi;
        ASSERT_EQ(indices.GetCount(), int32_t(c.gardes.size())) << c.quoi;
        ASSERT_EQ(dest.GetCount(), int32_t(c.gardes.size())) << c.quoi;
        for (size_t k = 0; k < c.gardes.size(); ++k) {
            EXPECT_EQ(indices.get_valeur(int32_t(k)), c.gardes[k]) << c.quoi;
            EXPECT_EQ(dest.get_element(int32_t(k)), source.get_element(c.gardes[k])) << c.quoi;
        }
    }

    // Below three points everything is copied and the count returned is 0.
    const t_polygone_2d deux = poly({{0, 0}, {1, 1}});
    t_polygone_2d dest;
    t_liste_indice indices;
    EXPECT_EQ(deux.DouglasPeucker(dest, false, 1, 1, nullptr, &indices), 0);
    expect_points(dest, {{0, 0}, {1, 1}}, "two points");
    EXPECT_EQ(indices.GetCount(), 2);
}

TEST(PolygonSimplification, DouglasPeuckerInPlace) {
    t_polygone_2d p = poly({{0, 0}, {1, 0.01f}, {2, 0}, {2, 1}, {3, 1}});
    p.SetCritereTri(7);
    t_liste_indice indices;
    p.OptimiserNombrePtsMethodeDouglasPeuckers(0.05f, 0.5f, false, &indices);
    expect_points(p, {{0, 0}, {2, 0}, {2, 1}, {3, 1}}, "in place");
    EXPECT_EQ(indices.GetCount(), 4);
    EXPECT_FLOAT_EQ(p.GetCritereTri(), 7);

    // The polygon may be its own destination.
    t_polygone_2d q = poly({{0, 0}, {1, 0.01f}, {2, 0}});
    EXPECT_EQ(q.DouglasPeucker(q, false, 0.05f, 0, nullptr, nullptr), 2);
    expect_points(q, {{0, 0}, {2, 0}}, "self");
}

TEST(PolygonPlacement, Ellipse) {
    t_polygone_2d e = poly({{7, 7}});
    e.FillEllipse(5, 2, 1);
    expect_points(e, {{2, 0}, {0, 1}, {-2, 0}, {0, -1}, {2, 0}}, "N = 5");

    e.FillEllipse(1, 2, 1);
    expect_points(e, {{2, 0}}, "N = 1");
    e.FillEllipse(0, 2, 1);
    EXPECT_EQ(e.GetCount(), 0);

    // A flat ellipse stays finite.
    e.FillEllipse(5, 0, 1);
    for (const t_vect2& P : e.Elements())
        EXPECT_TRUE(std::isfinite(P[0]) && std::isfinite(P[1]));
}

TEST(PolygonPlacement, MovesAsAWhole) {
    t_polygone_2d p = poly({{1, 1}, {2, 1}, {2, 3}});
    (void)p.cadre(false);
    p.TranslateBy({1, -1});
    expect_points(p, {{2, 0}, {3, 0}, {3, 2}}, "translated");
    EXPECT_FLOAT_EQ(p.cadre(false).MaxX, 3);

    // A quarter turn about (2, 0), from the direction of B to that of C.
    p.RotateAboutThreePoints({2, 0}, {5, 0}, {2, 7});
    expect_points(p, {{2, 0}, {2, 1}, {0, 1}}, "rotated");

    t_polygone_2d adim = poly({{2, 2}, {3, 3}, {4, 2}});
    adim.SetAdim();
    expect_points(adim, {{0, 0}, {0.5f, 0.5f}, {1, 0}}, "dimensionless");
    t_polygone_2d ferme = poly({{2, 2}, {3, 3}, {4, 4}, {2, 2}});
    ferme.SetAdim();
    expect_points(ferme, {{0, 0}, {1.0f / 3, 0}, {2.0f / 3, 0}, {1, 0}}, "dimensionless, no chord");
    t_polygone_2d seul = poly({{5, 5}});
    seul.SetAdim();
    expect_points(seul, {{0, 0}}, "dimensionless, one point");
}

TEST(PolygonPlacement, FittingTheEndsOntoTwoPoints) {
    t_polygone_2d p = poly({{0, 0}, {1, 1}, {2, 0}});
    p.AccrochePolyOuvertSurPoints({1, 1}, {1, 5});
    expect_points(p, {{1, 1}, {-1, 3}, {1, 5}}, "scaled, turned and moved");

    t_polygone_2d deux = poly({{0, 0}, {1, 1}});
    deux.AccrochePolyOuvertSurPoints({3, 3}, {4, 7});
    expect_points(deux, {{3, 3}, {4, 7}}, "two points");

    // A closed outline has no chord: it is only moved so that it starts on the first point.
    t_polygone_2d ferme = poly({{0, 0}, {1, 0}, {1, 1}, {0, 0}});
    ferme.AccrochePolyOuvertSurPoints({5, 5}, {9, 9});
    expect_points(ferme, {{5, 5}, {6, 5}, {6, 6}, {5, 5}}, "closed");
}

} // namespace
} // namespace tv
