#include "curves/polygone_3d.h"

#include "curves/polygone_2d.h"
#include "platform/exceptions.h"
#include "polygone_3d_test_shapes.h"
#include "support/float_matchers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace tv {
namespace {

using test::circle3;
using test::NearVec;
using test::poly3;
using test::square3;

constexpr float kPiPolygone3d = std::numbers::pi_v<float>;
const t_vect3 kOriginPolygone3d{0, 0, 0};

TEST(Polygone3dMeasures, EmptyPolylineGivesNeutralValues) {
    const t_polygone_3d p;
    EXPECT_EQ(p.longueur_dev(), 0.0f);
    EXPECT_EQ(p.longueur_corde(), 0.0f);
    EXPECT_THAT(p.vectCorde(), NearVec(kOriginPolygone3d, 0));
    EXPECT_THAT(p.GetBaryPoints(), NearVec(kOriginPolygone3d, 0));
    EXPECT_THAT(p.GetBaryPointsSaufDernier(), NearVec(kOriginPolygone3d, 0));
    EXPECT_THAT(p.GetBaryCentrePolyOuvert(), NearVec(kOriginPolygone3d, 0));
    EXPECT_THAT(p.GetBaryCentre(), NearVec(kOriginPolygone3d, 0));
    EXPECT_EQ(p.trouveIndicePointPlusProche({1, 2, 3}, 0), -1);
    EXPECT_EQ(p.trouveIndicePointPlusLoin({1, 2, 3}), -1);
    EXPECT_TRUE(p.IsFerme(0.001f));
    EXPECT_EQ(p.Longueur_Dev_jusqua_Point({1, 0, 0}), 0.0f);
    t_vect3 mn{5, 5, 5}, mx{5, 5, 5};
    p.GetCadre(mn, mx, true);
    EXPECT_THAT(mn, NearVec(t_vect3{1e10f, 1e10f, 1e10f}, 0));
    EXPECT_THAT(mx, NearVec(t_vect3{-1e10f, -1e10f, -1e10f}, 0));
}

TEST(Polygone3dNavigation, NextAndPreviousIndexOnOpenAndClosedPolylines) {
    const t_polygone_3d sq = square3(1, 1); // 5 points, last = first
    struct Case {
        int32_t id;
        bool sauteFin, ferme;
        int32_t suivant, precedent;
    };
    const Case cases[] = {
        {3, true, true, 0, 2},  {3, false, true, 4, 2},  {4, false, true, 0, 3},  {0, true, true, 1, 3},
        {0, false, true, 1, 4}, {0, false, false, 1, 0}, {4, false, false, 4, 3}, {3, true, false, 3, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sq.IndiceSuivant(c.id, c.sauteFin, c.ferme), c.suivant) << c.id << c.sauteFin << c.ferme;
        EXPECT_EQ(sq.IndicePrecedent(c.id, c.sauteFin, c.ferme), c.precedent)
            << c.id << c.sauteFin << c.ferme;
    }

    // Indices outside 0..n-1 are the list index error, not a step from nowhere.
    const t_polygone_3d trois = poly3({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    for (int32_t id : {-5, -1, 3, 7}) {
        for (bool ferme : {false, true}) {
            EXPECT_THROW(trois.IndiceSuivant(id, false, ferme), EListError) << id;
            EXPECT_THROW(trois.IndicePrecedent(id, true, ferme), EListError) << id;
        }
    }
    EXPECT_THROW(t_polygone_3d().IndiceSuivant(0, false, true), EListError);
    // A single point is its own neighbour both ways.
    const t_polygone_3d seul = poly3({{1, 1, 1}});
    EXPECT_EQ(seul.IndicePrecedent(0, true, true), 0);
    EXPECT_EQ(seul.IndiceSuivant(0, true, true), 0);

    // Point_suivant and Point_precedent wrap over every point, the repeated one included.
    int32_t i = 3;
    EXPECT_THAT(sq.Point_suivant(i), NearVec(t_vect3{0, 0, 0}, 0));
    EXPECT_EQ(i, 4);
    EXPECT_THAT(sq.Point_suivant(i), NearVec(t_vect3{0, 0, 0}, 0));
    EXPECT_EQ(i, 0);
    EXPECT_THAT(sq.Point_precedent(i), NearVec(t_vect3{0, 0, 0}, 0));
    EXPECT_EQ(i, 4);
}

TEST(Polygone3dNavigation, NonCoincidentNeighboursSkipRepeatedPoints) {
    const t_polygone_3d p = poly3({{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    EXPECT_EQ(p.IndicePointSuivantNonConfondu(0, false, false), 2);
    EXPECT_EQ(p.IndicePointSuivantNonConfondu(2, false, false), 4);
    EXPECT_EQ(p.IndicePointPrecedentNonConfondu(3, false, false), 1);
    // An open end stays where it is even when it coincides.
    EXPECT_EQ(p.IndicePointPrecedentNonConfondu(1, false, false), 0);
    EXPECT_EQ(p.IndicePointSuivantNonConfondu(4, false, false), 4);
    EXPECT_THAT(p.PointSuivantNonConfondu(0, false, false), NearVec(t_vect3{1, 0, 0}, 0));
    EXPECT_THAT(p.PointPrecedentNonConfondu(4, false, false), NearVec(t_vect3{1, 0, 0}, 0));

    // On a closed polygon the walk wraps and skips the repeated closing point.
    const t_polygone_3d sq = square3(1, 1);
    EXPECT_EQ(sq.IndicePointPrecedentNonConfondu(0, true, true), 3);
    EXPECT_EQ(sq.IndicePointSuivantNonConfondu(3, true, true), 0);

    // Every point the same: the walk ends after a full turn instead of looping.
    const t_polygone_3d same = poly3({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}});
    const int32_t j = same.IndicePointSuivantNonConfondu(0, false, true);
    EXPECT_GE(j, 0);
    EXPECT_LT(j, 3);

    EXPECT_THROW(p.IndicePointSuivantNonConfondu(5, false, true), EListError);
    EXPECT_THROW(p.IndicePointPrecedentNonConfondu(-1, false, true), EListError);
}

TEST(Polygone3dMeasures, LengthsChordAndClosure) {
    const t_polygone_3d p = poly3({{0, 0, 0}, {3, 0, 0}, {3, 4, 0}, {3, 4, 12}});
    EXPECT_FLOAT_EQ(p.longueur_dev(), 19.0f);
    EXPECT_FLOAT_EQ(p.longueur_dev_entre(1, 3), 16.0f);
    EXPECT_FLOAT_EQ(p.longueur_dev_entre(2, 2), 0.0f);
    EXPECT_FLOAT_EQ(p.longueur_dev_entre(3, 1), 0.0f);
    EXPECT_FLOAT_EQ(p.longueur_corde(), 13.0f);
    EXPECT_THAT(p.vectCorde(), NearVec(t_vect3{3, 4, 12}, 0));

    // The strict closure test: ends exactly the threshold apart are open.
    const t_polygone_3d almost = poly3({{0, 0, 0}, {1, 0, 0}, {0.001f, 0, 0}});
    EXPECT_FALSE(almost.IsFerme(0.001f));
    EXPECT_TRUE(almost.IsFerme(0.0011f));
    EXPECT_TRUE(poly3({{1, 2, 3}}).IsFerme(0));
}

TEST(Polygone3dMeasures, DevelopedLengthAtTheFootOfAPoint) {
    const t_polygone_3d p = poly3({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
    struct Case {
        t_vect3 pt;
        float expected;
    };
    const Case cases[] = {
        {{3, 1, 0}, 3},    // foot on the first segment
        {{-2, 1, 0}, -2},  // behind the first point
        {{9, 4, 0}, 14},   // nearest vertex (10, 0): along the segment that leaves it
        {{11, 12, 0}, 22}, // nearest is the last vertex: along the segment that reaches it
    };
    for (const Case& c : cases)
        EXPECT_NEAR(p.Longueur_Dev_jusqua_Point(c.pt), c.expected, 1e-5) << c.pt[0] << "," << c.pt[1];
}

TEST(Polygone3dMeasures, BoundingBoxResetsOrWidens) {
    const t_polygone_3d p = poly3({{1, -2, 3}, {-4, 5, 0}, {2, 2, 9}});
    t_vect3 mn, mx;
    p.GetCadre(mn, mx, true);
    EXPECT_THAT(mn, NearVec(t_vect3{-4, -2, 0}, 0));
    EXPECT_THAT(mx, NearVec(t_vect3{2, 5, 9}, 0));
    mn = {-10, 0, 0};
    mx = {0, 0, 20};
    p.GetCadre(mn, mx, false);
    EXPECT_THAT(mn, NearVec(t_vect3{-10, -2, 0}, 0));
    EXPECT_THAT(mx, NearVec(t_vect3{2, 5, 20}, 0));
}

TEST(Polygone3dNearest, NearestFarthestAndDistantPoints) {
    const t_polygone_3d p = poly3({{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {2, 0, 0}, {0, 0, 0}});
    // Equal minima and maxima: the first index wins.
    EXPECT_EQ(p.trouveIndicePointPlusProche({2, 1, 0}, 0), 1);
    EXPECT_EQ(p.trouveIndicePointPlusLoin({4, 0, 0}), 0);
    // The limit is strict: a point exactly at it is outside.
    EXPECT_EQ(p.trouveIndicePointPlusProche({2, 1, 0}, 1.0f), -1);
    EXPECT_EQ(p.trouveIndicePointPlusProche({2, 1, 0}, 1.01f), 1);
    EXPECT_EQ(poly3({{1, 1, 1}, {1, 1, 1}}).trouveIndicePointPlusLoin({1, 1, 1}), -1);

    // From a start index, cyclically, the first point at least the distance away.
    EXPECT_EQ(p.trouveIndicePtDistantPt(1, {2, 0, 0}, 2.0f, true), 2);
    EXPECT_EQ(p.trouveIndicePtDistantPt(1, {2, 0, 0}, 2.0f, false), 0);
    EXPECT_EQ(p.trouveIndicePtDistantPt(2, {0, 0, 0}, 4.0f, true), -1);
    EXPECT_EQ(p.trouveIndicePtDistantPt(3, {0, 0, 0}, 4.0f, true), 2);
    EXPECT_THROW(p.trouveIndicePtDistantPt(7, {0, 0, 0}, 1.0f, true), EListError);
}

TEST(Polygone3dMoves, RotationAndTranslation) {
    t_polygone_3d p = poly3({{1, 0, 0}, {0, 2, 0}, {0, 0, 3}});
    p.rotate(kPiPolygone3d / 2, {0, 0, 5}); // axis normalised first
    EXPECT_THAT(p.get_element(0), NearVec(t_vect3{0, 1, 0}, 1e-6));
    EXPECT_THAT(p.get_element(1), NearVec(t_vect3{-2, 0, 0}, 1e-6));
    EXPECT_THAT(p.get_element(2), NearVec(t_vect3{0, 0, 3}, 1e-6));
    p.rotate(1.0f, {0, 0, 0}); // no axis, no rotation
    EXPECT_THAT(p.get_element(1), NearVec(t_vect3{-2, 0, 0}, 1e-6));
    p.translate({1, 1, 1});
    EXPECT_THAT(p.get_element(2), NearVec(t_vect3{1, 1, 4}, 1e-6));
}

TEST(Polygone3dBarycentre, CachedAreaCentreFollowsChangesAndKeepsFormerValueWhenFlat) {
    t_polygone_3d tri = poly3({{0, 0, 0}, {3, 0, 0}, {0, 3, 3}});
    EXPECT_THAT(tri.GetBaryCentre(), NearVec(t_vect3{1, 1, 1}, 1e-6));
    tri.translate({1, 2, 3});
    EXPECT_THAT(tri.GetBaryCentre(), NearVec(t_vect3{2, 3, 4}, 1e-6));
    // Down to two points the fan has no area: the last computed value stays.
    tri.supprimer_element(2);
    EXPECT_THAT(tri.GetBaryCentre(), NearVec(t_vect3{2, 3, 4}, 1e-6));

    // A square fan from a corner: two equal triangles, centre of the square; the repeated
    // closing point adds a flat triangle only.
    EXPECT_THAT(square3(1, 2).GetBaryCentre(), NearVec(t_vect3{1, 1, 0}, 1e-6));
    // A copy computes its own.
    const t_polygone_3d sq = square3(1, 2);
    EXPECT_THAT(t_polygone_3d::copie(sq)->GetBaryCentre(), NearVec(t_vect3{1, 1, 0}, 1e-6));

    // Collinear points never computed before: the origin.
    EXPECT_THAT(poly3({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}}).GetBaryCentre(), NearVec(kOriginPolygone3d, 0));
}

TEST(Polygone3dBarycentre, MeansOfPointsAndSegments) {
    const t_polygone_3d sq = square3(1, 2); // (0,0) (2,0) (2,2) (0,2) (0,0)
    EXPECT_THAT(sq.GetBaryPoints(), NearVec(t_vect3{0.8f, 0.8f, 0}, 1e-6));
    EXPECT_THAT(sq.GetBaryPointsSaufDernier(), NearVec(t_vect3{1, 1, 0}, 1e-6));
    EXPECT_THAT(sq.GetBaryCentrePolyOuvert(), NearVec(t_vect3{1, 1, 0}, 1e-6));
    // Two points: the last one is not left out.
    EXPECT_THAT(poly3({{0, 0, 0}, {2, 0, 0}}).GetBaryPointsSaufDernier(), NearVec(t_vect3{1, 0, 0}, 1e-6));
    // Segments weigh by length.
    const t_polygone_3d l = poly3({{0, 0, 0}, {4, 0, 0}, {4, 2, 0}});
    EXPECT_THAT(l.GetBaryCentrePolyOuvert(),
                NearVec(t_vect3{(2 * 4 + 4 * 2) / 6.0f, (1 * 2) / 6.0f, 0}, 1e-6));
    EXPECT_THAT(poly3({{5, 6, 7}}).GetBaryCentrePolyOuvert(), NearVec(t_vect3{5, 6, 7}, 0));
    EXPECT_THAT(poly3({{5, 6, 7}, {5, 6, 7}}).GetBaryCentrePolyOuvert(), NearVec(kOriginPolygone3d, 0));
}

TEST(Polygone3dAngles, AngleAtAVertex) {
    const t_polygone_3d p = poly3({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {2, 1, 0}, {2, 0, 0}});
    EXPECT_NEAR(p.AngleAuPoint(1, false, false), 0, 1e-6);
    EXPECT_NEAR(p.AngleAuPoint(2, false, false), kPiPolygone3d / 2, 1e-6);
    // A repeated point gives a null vector unless coincident points are skipped; skipping them,
    // the way back is a full turn.
    EXPECT_NEAR(p.AngleAuPoint(3, false, false), 3.14f, 1e-6);
    EXPECT_NEAR(p.AngleAuPoint(3, true, false), kPiPolygone3d, 1e-6);
    // Without skipping, the neighbour of an end is the other end: (2, 0, 0) -> (0, 0, 0) -> (1, 0, 0).
    EXPECT_NEAR(p.AngleAuPoint(0, false, false), kPiPolygone3d, 1e-6);
    // Closed square: a right angle at the closing corner with the repeated point skipped.
    EXPECT_NEAR(square3(3, 1).AngleAuPoint(0, true, true), kPiPolygone3d / 2, 1e-6);
}

TEST(Polygone3dTangents, CentralAndThresholdTangents) {
    const t_polygone_3d p = poly3({{0, 0, 0}, {1, 0, 0}, {1.1f, 0, 0}, {3, 1, 0}});
    EXPECT_THAT(p.calculTangente(0), NearVec(t_vect3{1, 0, 0}, 1e-6));
    EXPECT_THAT(p.calculTangente(1), NearVec(t_vect3{1.1f, 0, 0}, 1e-6));
    EXPECT_THAT(p.calculTangente(3), NearVec(t_vect3{1.9f, 1, 0}, 1e-6));
    EXPECT_THAT(poly3({{1, 1, 1}}).calculTangente(0), NearVec(kOriginPolygone3d, 0));

    // At least one step each way, more while the points stay within the threshold.
    EXPECT_THAT(p.TrouveTgteAtIndice(1, 0.05f), NearVec(t_vect3{1.1f, 0, 0}, 1e-6));
    EXPECT_THAT(p.TrouveTgteAtIndice(1, 0.5f), NearVec(t_vect3{3, 1, 0}, 1e-6));
    EXPECT_THAT(p.TrouveTgteAtIndice(0, 0.5f), NearVec(t_vect3{1, 0, 0}, 1e-6));
    EXPECT_THAT(poly3({{4, 4, 4}}).TrouveTgteAtIndice(0, 1), NearVec(t_vect3{1, 0, 0}, 0));
}

TEST(Polygone3dTangents, LocalUnitTangentModes) {
    const t_polygone_3d p = poly3({{0, 0, 0}, {2, 0, 0}, {2, 0, 0}, {2, 3, 0}});
    const float h = std::sqrt(0.5f);
    EXPECT_THAT(p.GetTangenteLocale(1, false, false, -1), NearVec(t_vect3{1, 0, 0}, 1e-6));
    EXPECT_THAT(p.GetTangenteLocale(1, false, false, 1), NearVec(t_vect3{0, 1, 0}, 1e-6));
    EXPECT_THAT(p.GetTangenteLocale(2, false, false, 0), NearVec(t_vect3{h, h, 0}, 1e-6));
    // At an open end the missing side adds nothing.
    EXPECT_THAT(p.GetTangenteLocale(0, false, false, 0), NearVec(t_vect3{1, 0, 0}, 1e-6));
    // The tip of a spike that turns straight back: the incoming direction.
    const t_polygone_3d spike = poly3({{0, 0, 0}, {0, 0, 2}, {0, 0, 1}});
    EXPECT_THAT(spike.GetTangenteLocale(1, false, false, 0), NearVec(t_vect3{0, 0, 1}, 1e-6));
}

TEST(Polygone3dAlignment, PointsAlignedWithinARelativeThreshold) {
    struct Case {
        const char* what;
        t_polygone_3d p;
        float seuil;
        bool expected;
    };
    const Case cases[] = {
        {"straight", poly3({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {5, 5, 5}}), 1e-4f, true},
        {"slight bend within", poly3({{0, 0, 0}, {5, 0.05f, 0}, {10, 0, 0}}), 0.01f, true},
        {"slight bend beyond", poly3({{0, 0, 0}, {5, 0.2f, 0}, {10, 0, 0}}), 0.01f, false},
        {"all the same point", poly3({{1, 1, 1}, {1, 1, 1}}), 0.0f, true},
        {"one point", poly3({{1, 1, 1}}), 1.0f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.p.PointsAlignes(c.seuil, false), c.expected) << c.what;
}

TEST(Polygone3dConversions, To2DAndBackAndClosing) {
    t_polygone_2d p2;
    p2.Ajouter({1, 2});
    p2.Ajouter({3, 4});
    t_polygone_3d p3 = poly3({{9, 9, 9}});
    p3.CopyFromPoly2D(p2);
    ASSERT_EQ(p3.GetCount(), 2);
    EXPECT_THAT(p3.get_element(1), NearVec(t_vect3{3, 4, 0}, 0));

    p3.set_element(0, {5, 6, 7});
    CopyFromPoly3D(p2, p3);
    ASSERT_EQ(p2.GetCount(), 2);
    EXPECT_THAT(p2.get_element(0), NearVec(t_vect2{5, 6}, 0));

    p3.fermer();
    EXPECT_EQ(p3.GetCount(), 3);
    EXPECT_THAT(p3.dernier(), NearVec(t_vect3{5, 6, 7}, 0));
    t_polygone_3d single = poly3({{1, 1, 1}});
    single.fermer();
    EXPECT_EQ(single.GetCount(), 1);
}

TEST(Polygone3dCircle, MeasuresOfASampledCircle) {
    const t_polygone_3d c = circle3(360, 2, true);
    EXPECT_NEAR(c.longueur_dev(), 2 * kPiPolygone3d * 2, 1e-3);
    EXPECT_TRUE(c.IsFerme(1e-5f));
    EXPECT_THAT(c.GetBaryPointsSaufDernier(), NearVec(kOriginPolygone3d, 1e-5));
    EXPECT_THAT(c.GetBaryCentre(), NearVec(kOriginPolygone3d, 1e-4));
    EXPECT_EQ(c.trouveIndicePointPlusLoin({2, 0, 0}), 180);
}

} // namespace
} // namespace tv
