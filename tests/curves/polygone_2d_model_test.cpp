/*
 * Checks the geometry of t_polygone_2d: its area, integral, centroids and lengths, the points it
 * finds along its line or chord, and how it is closed. Small polygons with results that can be
 * worked out by hand are built by poly or point by point, mostly from tables of cases that include
 * empty and one-point input. The cache tests first ask for a measure so that it gets stored, then
 * change the points, and compare the answer with a polygon that has no stored values or with a
 * known number. Some of them write a point behind the polygon's back, so that a stored value and a
 * recomputed one differ and the test can tell which was returned. The chord index
 * t_positions_corde is held to the answers of the polygon it was built from.
 */
#include "curves/polygone_2d.h"

#include "foundation/list_ops.h"
#include "support/float_matchers.h"
#include "support/polygons.h"

#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::poly;

using test::NearVec;

// Moves a point without the change hook, which no caller of the polygon can do: shows which
// measures a polygon serves from its caches. The point itself is no const object, so writing
// through the read access is defined.
void move_point_untold(t_polygone_2d& p, int32_t i, t_vect2 to) {
    const_cast<t_vect2&>(p.Items(i)) = to;
}

// Five points, the last repeating the first. Valid indices therefore run from 0 to 4, and anything
// that averages or walks the stored points meets the corner (0, 0) twice.
const std::initializer_list<t_vect2> kCarreFerme = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};

// Returns a copy, so the result stays as it was whatever happens to the polygon afterwards.
std::vector<t_vect2> points_of(const t_polygone_2d& p) {
    return p.Elements();
}

TEST(Polygone2dMeasures, ClosedUnitSquare) {
    const t_polygone_2d p = poly(kCarreFerme);
    EXPECT_FLOAT_EQ(p.Getsurface(), 1.0f);
    EXPECT_FLOAT_EQ(p.Getintegrale(), 1.0f);
    EXPECT_THAT(p.GetBaryCentre(), NearVec(t_vect2{0.5f, 0.5f}, 1e-6));
    // The plain mean of the stored points, not the centroid of the area: the repeated corner
    // counts twice, so x is (0 + 1 + 1 + 0 + 0) / 5 = 0.4.
    EXPECT_THAT(p.GetBaryPoints(), NearVec(t_vect2{0.4f, 0.4f}, 1e-6));
    EXPECT_FLOAT_EQ(p.longueur_dev(), 4.0f);
    EXPECT_FLOAT_EQ(p.longueur_corde(), 0.0f);
    const t_cadre c = p.cadre(false);
    EXPECT_EQ(std::vector<float>({c.minX, c.minY, c.MaxX, c.MaxY, c.hauteur, c.largeur}),
              std::vector<float>({0, 0, 1, 1, 1, 1}));
}

TEST(Polygone2dMeasures, AreaHasNoClosingTerm) {
    // Away from the origin the missing closing term shows: the open square gives 6, not 1.
    const t_polygone_2d ouvert = poly({{10, 10}, {11, 10}, {11, 11}, {10, 11}});
    // The cross products of the open square are -10, 11 and 11, and half their sum is 6. The
    // closing pair (10, 11) to (10, 10) adds -10, which brings the sum to 2 and the area to 1.
    // With a corner at the origin that last term would be 0 and the difference would not show.
    const t_polygone_2d ferme = poly({{10, 10}, {11, 10}, {11, 11}, {10, 11}, {10, 10}});
    EXPECT_FLOAT_EQ(ouvert.Getsurface(), 6.0f);
    EXPECT_FLOAT_EQ(ferme.Getsurface(), 1.0f);
    // Clockwise gives the same positive area.
    EXPECT_FLOAT_EQ(poly({{10, 10}, {10, 11}, {11, 11}, {11, 10}, {10, 10}}).Getsurface(), 1.0f);
}

TEST(Polygone2dMeasures, IntegralAndItsCentroidUnderAnOpenPolyline) {
    // Each half of the tent adds 0.5 to the integral. The centroid is that of the triangle: x = (0
    // + 1 + 2) / 3 and y = (0 + 1 + 0) / 3.
    const t_polygone_2d tente = poly({{0, 0}, {1, 1}, {2, 0}});
    EXPECT_FLOAT_EQ(tente.Getintegrale(), 1.0f);
    EXPECT_THAT(tente.GetBaryIntegrale(), NearVec(t_vect2{1.0f, 1.0f / 3.0f}, 1e-6));
    // Below the axis the integral stays positive.
    EXPECT_FLOAT_EQ(poly({{0, 0}, {1, -1}, {2, 0}}).Getintegrale(), 1.0f);
}

TEST(Polygone2dMeasures, CentroidOfSmallAndDegeneratePolygons) {
    struct Case {
        const char* what;
        std::vector<t_vect2> pts;
        t_vect2 attendu;
    };
    // The area centroid divides by the area, so input without one needs its own answer: the origin
    // for no points, the point itself for one, the midpoint for two, and the first point when all
    // of them lie on one line.
    const Case cases[] = {
        {"empty", {}, {0, 0}},
        {"one point", {{3, 4}}, {3, 4}},
        {"two points", {{0, 0}, {2, 4}}, {1, 2}},
        {"closed triangle", {{0, 0}, {3, 0}, {0, 3}, {0, 0}}, {1, 1}},
        {"flat, no area: first point", {{5, 0}, {1, 0}, {2, 0}, {5, 0}}, {5, 0}},
    };
    for (const Case& c : cases) {
        t_polygone_2d p;
        for (const t_vect2& q : c.pts)
            p.Ajouter(q);
        EXPECT_THAT(p.GetBaryCentre(), NearVec(c.attendu, 1e-6)) << c.what;
    }
}

TEST(Polygone2dMeasures, EmptyPolygon) {
    const t_polygone_2d p;
    EXPECT_EQ(p.Getsurface(), 0.0f);
    EXPECT_EQ(p.longueur_dev(), 0.0f);
    EXPECT_EQ(p.longueur_corde(), 0.0f);
    // The chord vector of an empty polygon is the unit x axis although the chord length is 0, so
    // callers still get a usable direction. Code that needs to know whether there is a chord must
    // ask for the length.
    EXPECT_EQ(p.VectCorde(), (t_vect2{1, 0}));
    EXPECT_EQ(p.GetBaryPoints(), (t_vect2{0, 0}));
    const t_cadre c = p.cadre(true);
    EXPECT_EQ(std::vector<float>({c.minX, c.minY, c.MaxX, c.MaxY, c.hauteur, c.largeur}),
              std::vector<float>(6, 0.0f));
}

TEST(Polygone2dMeasures, ChordAndDevelopedLengthBetweenIndices) {
    const t_polygone_2d p = poly({{0, 0}, {3, 0}, {3, 4}});
    // The chord runs from the first point to the last, here (0, 0) to (3, 4), whatever lies
    // between. Its length is 5, hence the unit vector (0.6, 0.8).
    EXPECT_EQ(p.VectCorde(), (t_vect2{3, 4}));
    EXPECT_THAT(p.VectCordeNorme(), NearVec(t_vect2{0.6f, 0.8f}, 1e-6));
    EXPECT_FLOAT_EQ(p.longueur_corde(), 5.0f);
    EXPECT_EQ(poly({{2, 2}}).longueur_corde(), 0.0f);

    const t_polygone_2d carre = poly(kCarreFerme);
    EXPECT_FLOAT_EQ(carre.longueur_dev_entre(1, 3), 2.0f);
    // Wrapping from the last index to 0 walks over the zero-length closing pair.
    EXPECT_FLOAT_EQ(carre.longueur_dev_entre(3, 1), 2.0f);
    // Equal indices mean no path at all, not a full turn around the polygon.
    EXPECT_EQ(carre.longueur_dev_entre(2, 2), 0.0f);
    // Index 5 is one past the last valid one, and the call raises instead of wrapping around.
    EXPECT_THROW(carre.longueur_dev_entre(0, 5), EListError);
}

// Every cached measure must follow every kind of change of the points.
TEST(Polygone2dCaches, EveryChangeDropsTheCachedMeasures) {
    // One way to change the points. The label is printed with each failed check, since all changes
    // share the same loop.
    struct Change {
        const char* what;
        std::function<void(t_polygone_2d&)> apply;
    };
    const Change changes[] = {
        {"set_element",
         [](t_polygone_2d& p) {
             p.set_element(2, {3, 2});
         }},
        {"set_element past the end",
         [](t_polygone_2d& p) {
             // The polygon has five points, so index 9 lies outside it. The expected values are
             // built from whatever points the call leaves, so this entry depends on no particular
             // filling of the gap.
             p.set_element(9, {0.5f, -1});
         }},
        {"ajouter",
         [](t_polygone_2d& p) {
             p.Ajouter({-1, 0.5f});
         }},
        {"inserer",
         [](t_polygone_2d& p) {
             p.inserer({0.5f, 2}, 3);
         }},
        {"supprimer_element", [](t_polygone_2d& p) { p.supprimer_element(1); }},
        {"inverser", [](t_polygone_2d& p) { p.inverser(); }},
        {"vider then ajouter",
         [](t_polygone_2d& p) {
             p.vider();
             p.Ajouter({0, 0});
             p.Ajouter({4, 0});
             p.Ajouter({0, 3});
         }},
        {"transfererFrom a point list",
         [](t_polygone_2d& p) {
             t_liste_vect2 l;
             l.Ajouter({0, 0});
             l.Ajouter({2, 0});
             l.Ajouter({2, 5});
             l.Ajouter({0, 0});
             p.transfererFrom(l);
         }},
        {"Translate",
         [](t_polygone_2d& p) {
             Translate(p, {2, 3});
         }},
        {"fermer after removing the closing point",
         [](t_polygone_2d& p) {
             // The last corner is moved as well before closing again. Otherwise the points would
             // end up as they began, and a stale area or frame would go unnoticed.
             p.supprimer_element(4);
             p.set_element(3, {0, 2});
             p.fermer();
         }},
        {"StartPolyFermeAtIndice", [](t_polygone_2d& p) { p.StartPolyFermeAtIndice(2); }},
        {"the points edited in place",
         [](t_polygone_2d& p) {
             // The editor is a temporary that ends with this statement, so the edit is over before
             // the measures are read.
             p.Edit().Items(1) = {5, 0};
         }},
    };
    // Every change starts from a new square, so one change cannot hide what another leaves behind.
    for (const Change& c : changes) {
        t_polygone_2d p = poly({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
        // Fill every cache first.
        (void)p.Getsurface();
        (void)p.Getintegrale();
        (void)p.GetBaryCentre();
        (void)p.GetBaryIntegrale();
        (void)p.GetCentreInterieur();
        (void)p.cadre(false);
        // Without this call there would be no stored lengths, and the null check after the change
        // would pass without proving anything.
        p.CalculerLongueursDevAuxPoints();
        p.SetCritereTri(7.5f);

        c.apply(p);

        // Built from the changed points and never measured before, so it has nothing stale to
        // return. Both polygons hold the same points in the same order, which is why exact
        // equality is asked for even on floats.
        t_polygone_2d frais;
        for (const t_vect2& q : points_of(p))
            frais.Ajouter(q);
        EXPECT_EQ(p.Getsurface(), frais.Getsurface()) << c.what;
        EXPECT_EQ(p.Getintegrale(), frais.Getintegrale()) << c.what;
        EXPECT_EQ(p.GetBaryCentre(), frais.GetBaryCentre()) << c.what;
        EXPECT_EQ(p.GetBaryIntegrale(), frais.GetBaryIntegrale()) << c.what;
        EXPECT_EQ(p.GetCentreInterieur(), frais.GetCentreInterieur()) << c.what;
        const t_cadre a = p.cadre(false);
        const t_cadre b = frais.cadre(false);
        EXPECT_EQ(std::vector<float>({a.minX, a.minY, a.MaxX, a.MaxY, a.hauteur, a.largeur}),
                  std::vector<float>({b.minX, b.minY, b.MaxX, b.MaxY, b.hauteur, b.largeur}))
            << c.what;
        // Reversing the square keeps its area, frame and total length, so equal values alone would
        // not show that the caches were dropped. The null list does.
        EXPECT_EQ(p.GetLongueursDevAuxPoints(), nullptr) << c.what;
        EXPECT_EQ(p.longueur_dev(), frais.longueur_dev()) << c.what;
        // The sort key is not a cached measure.
        EXPECT_EQ(p.GetCritereTri(), 7.5f) << c.what;
    }
}

TEST(Polygone2dCaches, StoredDevelopedLengthsServeUntilTheNextChange) {
    t_polygone_2d p = poly({{0, 0}, {3, 0}, {3, 4}});
    p.CalculerLongueursDevAuxPoints();
    ASSERT_NE(p.GetLongueursDevAuxPoints(), nullptr);
    // Entry i is the length walked from the first point to point i: 0, then 3, then 3 + 4 = 7. The
    // last entry is the total length.
    EXPECT_EQ(p.GetLongueursDevAuxPoints()->Elements(), (std::vector<float>{0, 3, 7}));
    // Moving a point behind the list's back shows that the stored value is what is returned.
    move_point_untold(p, 2, {3, 10});
    EXPECT_FLOAT_EQ(p.longueur_dev(), 7.0f);
    p.set_element(2, {3, 10});
    EXPECT_EQ(p.GetLongueursDevAuxPoints(), nullptr);
    // With the stored list gone the length is summed from the points again: 3 + 10 = 13.
    EXPECT_FLOAT_EQ(p.longueur_dev(), 13.0f);

    t_polygone_2d vide;
    vide.CalculerLongueursDevAuxPoints();
    // An empty polygon gets an empty list, not a null one, and longueur_dev must then not read a
    // last entry that does not exist.
    EXPECT_EQ(vide.GetLongueursDevAuxPoints()->GetCount(), 0);
    EXPECT_EQ(vide.longueur_dev(), 0.0f);
}

TEST(Polygone2dCaches, CopyRecomputesWhileTransferTakesTheCachesOver) {
    t_polygone_2d source = poly(kCarreFerme);
    source.SetCritereTri(2.0f);
    source.CalculerLongueursDevAuxPoints();
    // Reading the area here also stores it, which the later checks rely on. The test stops if it
    // is not 1.
    ASSERT_FLOAT_EQ(source.Getsurface(), 1.0f);
    // Stretch the square behind the list's back: the source's caches are now stale on purpose.
    move_point_untold(source, 1, {2, 0});
    move_point_untold(source, 2, {2, 1});

    const t_polygone_2d copie(source);
    EXPECT_EQ(points_of(copie), points_of(source));
    // The stretched square covers 2 by 1. The copy works this out from the points instead of
    // taking the stored 1.
    EXPECT_FLOAT_EQ(copie.Getsurface(), 2.0f);
    EXPECT_EQ(copie.GetCritereTri(), 2.0f);
    ASSERT_NE(copie.GetLongueursDevAuxPoints(), nullptr);
    EXPECT_NE(copie.GetLongueursDevAuxPoints(), source.GetLongueursDevAuxPoints());
    // Unlike the area, the stored lengths are copied as they stand: 0, 1, 2, 3, 4 from before the
    // stretch, where the moved points would give 0, 2, 3, 5, 6. The copy holds them in a list of
    // its own.
    EXPECT_EQ(copie.GetLongueursDevAuxPoints()->Elements(), source.GetLongueursDevAuxPoints()->Elements());

    const auto parCopie = t_polygone_2d::copie(source);
    EXPECT_FLOAT_EQ(parCopie->Getsurface(), 2.0f);

    t_polygone_2d cible = poly({{9, 9}});
    cible.transfererFrom(source);
    // The source still has its points after transfererFrom, unlike after the move tested below.
    EXPECT_EQ(points_of(cible), points_of(source));
    EXPECT_FLOAT_EQ(cible.Getsurface(), 1.0f); // the stale value, taken over as it stood
    EXPECT_EQ(cible.GetCritereTri(), 2.0f);
    ASSERT_NE(cible.GetLongueursDevAuxPoints(), nullptr);

    // From a plain point list nothing but the points comes along.
    t_polygone_2d autre = poly({{0, 0}});
    autre.SetCritereTri(5.0f);
    t_liste_vect2 liste;
    liste.Ajouter({0, 0});
    liste.Ajouter({4, 0});
    liste.Ajouter({4, 1});
    liste.Ajouter({0, 0});
    autre.transfererFrom(liste);
    EXPECT_FLOAT_EQ(autre.Getsurface(), 2.0f);
    EXPECT_EQ(autre.GetCritereTri(), 5.0f);
}

TEST(Polygone2dCaches, MovingTakesTheMeasuresAlongAndLeavesAnEmptySource) {
    t_polygone_2d source = poly(kCarreFerme);
    source.SetCritereTri(3.0f);
    source.CalculerLongueursDevAuxPoints();
    ASSERT_FLOAT_EQ(source.Getsurface(), 1.0f);
    const t_polygone_2d moved(std::move(source));
    EXPECT_FLOAT_EQ(moved.Getsurface(), 1.0f);
    EXPECT_EQ(moved.GetCritereTri(), 3.0f);
    EXPECT_NE(moved.GetLongueursDevAuxPoints(), nullptr);
    // NOLINTBEGIN(bugprone-use-after-move): the emptied source is what is checked
    EXPECT_EQ(source.GetCount(), 0);
    // A cached 1 left behind would show here, so the move has to reset the source's measures
    // together with its points.
    EXPECT_EQ(source.Getsurface(), 0.0f);
    EXPECT_EQ(source.GetLongueursDevAuxPoints(), nullptr);
    EXPECT_EQ(source.GetBaryCentre(), (t_vect2{0, 0}));
    // NOLINTEND(bugprone-use-after-move)
}

TEST(Polygone2dCaches, AnEditorDropsTheMeasuresEvenWhenAnExceptionEndsIt) {
    t_polygone_2d p = poly(kCarreFerme);
    ASSERT_FLOAT_EQ(p.Getsurface(), 1.0f);
    try {
        // Declared inside the try block so that unwinding destroys the editor before the handler
        // runs. The two writes made before the exception stay in the polygon, hence the area of 2
        // afterwards.
        auto edit = p.Edit();
        edit.Items(1) = {2, 0};
        edit.Items(2) = {2, 1};
        edit.Items(9) = {0, 0}; // raises
    } catch (const EListError&) {
    }
    EXPECT_FLOAT_EQ(p.Getsurface(), 2.0f);
}

TEST(Polygone2dPositions, PointAtRelativeDevelopedPosition) {
    struct Case {
        const char* what;
        std::vector<t_vect2> pts;
        float pourcent;
        bool prolonge;
        t_vect2 attendu;
        int32_t indice;
    };
    // Two segments of length 10, so the total is 20 and a relative position of 0.25 means 5 along
    // the line.
    const std::vector<t_vect2> coude = {{0, 0}, {10, 0}, {10, 10}};
    // The index is that of the point where the segment found begins, that of the last point past
    // the end, and -1 without points. At 1.1 the position is 22, and prolonging adds the extra 2
    // along the last direction, giving (10, 12). A last segment of zero length has no direction,
    // so the one before it is used. Before the start the first segment is extended backwards even
    // when prolonge is false.
    const Case cases[] = {
        {"first segment", coude, 0.25f, false, {5, 0}, 0},
        {"on the vertex: end of the earlier segment", coude, 0.5f, false, {10, 0}, 0},
        {"second segment", coude, 0.75f, false, {10, 5}, 1},
        {"end", coude, 1.0f, false, {10, 10}, 1},
        {"past the end, clamped", coude, 1.1f, false, {10, 10}, 2},
        {"past the end, prolonged", coude, 1.1f, true, {10, 12}, 2},
        {"before the start", coude, -0.1f, false, {-2, 0}, 0},
        {"prolonged past a degenerate last segment", {{0, 0}, {10, 0}, {10, 0}}, 1.1f, true, {11, 0}, 2},
        {"one point", {{3, 3}}, 0.5f, true, {3, 3}, 0},
        {"empty", {}, 0.5f, true, {0, 0}, -1},
    };
    for (const Case& c : cases) {
        t_polygone_2d p;
        for (const t_vect2& q : c.pts)
            p.Ajouter(q);
        // The order matters: the first pass sums the segments, then the lengths are stored and the
        // second pass must find the same points from the list.
        for (const bool stockees : {false, true}) {
            if (stockees)
                p.CalculerLongueursDevAuxPoints();
            // 99 matches no expected index, so a call that forgets to set it is caught.
            int32_t indice = 99;
            const t_vect2 X = p.PointaRel(c.pourcent, p.longueur_dev(), indice, c.prolonge);
            EXPECT_THAT(X, NearVec(c.attendu, 1e-5)) << c.what << (stockees ? " (stored lengths)" : "");
            EXPECT_EQ(indice, c.indice) << c.what;
            EXPECT_EQ(p.PointaRel(c.pourcent, p.longueur_dev(), c.prolonge), X) << c.what;
        }
    }
    // Past the end of a polyline without any direction to prolong along: its last point.
    int32_t indice = 99;
    // The true length of these two equal points is 0, which would keep every relative position at
    // 0. Passing 10 puts the position at 15, well past the end.
    EXPECT_EQ(poly({{4, 4}, {4, 4}}).PointaRel(1.5f, 10.0f, indice, true), (t_vect2{4, 4}));
    EXPECT_EQ(indice, 1);
}

TEST(Polygone2dPositions, PointAtAbsoluteDevelopedPosition) {
    struct Case {
        const char* what;
        std::vector<t_vect2> pts;
        float pos;
        t_vect2 attendu;
        int32_t indice;
    };
    const std::vector<t_vect2> coude = {{0, 0}, {10, 0}, {10, 10}};
    // Positions are lengths here, not fractions: 15 lies 5 into the second segment. The
    // zero-length first segment must give its own point without dividing by its length.
    const Case cases[] = {
        {"second segment", coude, 15, {10, 5}, 1},
        {"past the end, never prolonged", coude, 25, {10, 10}, 2},
        {"before the start", coude, -2, {-2, 0}, 0},
        {"stop on a zero-length segment", {{0, 0}, {0, 0}, {1, 0}}, 0, {0, 0}, 0},
        {"one point", {{7, 1}}, 3, {7, 1}, 0},
        {"empty", {}, 3, {0, 0}, -1},
    };
    for (const Case& c : cases) {
        t_polygone_2d p;
        for (const t_vect2& q : c.pts)
            p.Ajouter(q);
        int32_t indice = 99;
        EXPECT_THAT(p.PointaAbs(c.pos, indice), NearVec(c.attendu, 1e-5)) << c.what;
        EXPECT_EQ(indice, c.indice) << c.what;
    }
}

TEST(Polygone2dPositions, PointAtChordPositionAndDepth) {
    const t_polygone_2d profil = poly({{0, 0}, {1, 1}, {3, 1}, {4, 0}});
    struct Case {
        float pos;
        bool relative;
        t_vect2 attendu;
    };
    // The chord is the x axis from 0 to 4, so 0.5 relative and 2 absolute are the same place.
    // Outside the chord the end segments are extended: -0.25 means x = -1 on the first one, and
    // 1.25 means x = 5 on the last, which falls to y = -1.
    const Case cases[] = {
        {0.5f, true, {2, 1}}, {2.0f, false, {2, 1}},    {0.125f, true, {0.5f, 0.5f}},
        {0.0f, true, {0, 0}}, {-0.25f, true, {-1, -1}}, {1.25f, true, {5, -1}},
    };
    for (const Case& c : cases)
        EXPECT_THAT(profil.PointaPos(c.pos, c.relative), NearVec(c.attendu, 1e-5)) << c.pos;

    // The depth is the signed distance from the chord, positive above this left-to-right chord and
    // negative below it.
    EXPECT_FLOAT_EQ(profil.Creux_a(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(poly({{0, 0}, {2, -1}, {4, 0}}).Creux_a(0.5f), -1.0f);
    EXPECT_EQ(poly({{1, 1}}).Creux_a(0.5f), 0.0f);
    EXPECT_EQ(t_polygone_2d().PointaPos(0.5f, true), (t_vect2{0, 0}));
    EXPECT_EQ(poly({{1, 2}}).PointaPos(0.5f, true), (t_vect2{1, 2}));

    // A segment across the chord has no extent along it: its far end, never a division by 0.
    const t_polygone_2d marche = poly({{0, 0}, {0, 1}, {2, 1}, {2, 0}});
    EXPECT_EQ(marche.PointaPos(-1.0f, false), (t_vect2{0, 1}));
    EXPECT_THAT(marche.PointaPos(0.5f, true), NearVec(t_vect2{1, 1}, 1e-6));
}

TEST(Polygone2dPositions, ChordIndexAnswersAsThePolyline) {
    // Bit for bit, on profiles that fold back along the chord, repeat a projection, hold a point
    // that is no number, or have too few points, at positions inside, outside and at the vertices.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The last profile ends where it starts, so its chord has no length. The fifth steps back from
    // x = 3 to x = 1, and the sixth has three points in a row at x = 2.
    const std::vector<std::vector<t_vect2>> profils = {
        {},
        {{1, 2}},
        {{0, 0}, {4, 0}},
        {{0, 0}, {1, 1}, {3, 1}, {4, 0}},
        {{0, 0}, {3, 1}, {1, 2}, {2, 1.5f}, {5, 1}, {4, 0}},
        {{0, 0}, {0, 1}, {2, 1}, {2, 1.5f}, {2, 0}},
        {{0, 0}, {1, nan}, {2, 1}, {3, 0.5f}},
        {{0, 0}, {1, 1}, {0.5f, 2}, {0, 0}},
    };
    // The loop below adds steps of 0.02 from -0.2 to 1.2. Each value is used both as a fraction
    // and as a length.
    std::vector<float> positions = {nan, -std::numeric_limits<float>::infinity(), -1.0f, 0.0f, 1.0f, 1.5f};
    for (int k = -10; k <= 60; ++k)
        positions.push_back(static_cast<float>(k) / 50.0f);
    for (size_t n = 0; n < profils.size(); ++n) {
        const t_polygone_2d p = poly(profils[n]);
        const t_positions_corde index(p);
        for (const float x : positions)
            for (const bool relative : {true, false}) {
                const t_vect2 attendu = p.PointaPos(x, relative);
                const t_vect2 lu = index.PointaPos(x, relative);
                // The bits are compared because a NaN is not equal to itself, while 0 and -0
                // compare equal although they differ.
                for (size_t c = 0; c < 2; ++c)
                    EXPECT_EQ(std::bit_cast<uint32_t>(lu[c]), std::bit_cast<uint32_t>(attendu[c]))
                        << "profile " << n << " at " << x << (relative ? " of the chord" : "");
            }
        for (const float x : positions)
            EXPECT_EQ(std::bit_cast<uint32_t>(index.Creux_a(x)), std::bit_cast<uint32_t>(p.Creux_a(x)))
                << "profile " << n << " at " << x;
    }
}

TEST(Polygone2dClosing, FermerAndIsFerme) {
    t_polygone_2d p = poly({{0, 0}, {1, 0}, {1, 1}});
    p.fermer();
    EXPECT_EQ(points_of(p), (std::vector<t_vect2>{{0, 0}, {1, 0}, {1, 1}, {0, 0}}));
    p.fermer(); // not tested for closure: closes again
    EXPECT_EQ(p.GetCount(), 5);
    // A single point is left as it is, with no second copy added.
    t_polygone_2d seul = poly({{2, 2}});
    seul.fermer();
    EXPECT_EQ(seul.GetCount(), 1);

    struct Case {
        const char* what;
        std::vector<t_vect2> pts;
        float seuil;
        bool attendu;
    };
    // Closed means that the first and last points are strictly closer than the threshold, so a
    // distance of exactly 0.5 fails at 0.5 and identical ends fail at 0. With fewer than two
    // points the answer is true even at threshold 0.
    const Case cases[] = {
        {"one point", {{1, 1}}, 0, true},
        {"empty", {}, 0, true},
        {"two distinct points, threshold 0", {{0, 0}, {1, 0}}, 0, false},
        {"two identical points, threshold 0 (strict)", {{1, 1}, {1, 1}}, 0, false},
        {"two identical points", {{1, 1}, {1, 1}}, 1e-6f, true},
        {"ends closer than the threshold", {{0, 0}, {5, 0}, {0.001f, 0}}, 0.01f, true},
        {"ends exactly at the threshold", {{0, 0}, {5, 0}, {0.5f, 0}}, 0.5f, false},
    };
    for (const Case& c : cases) {
        t_polygone_2d q;
        for (const t_vect2& v : c.pts)
            q.Ajouter(v);
        EXPECT_EQ(q.IsFerme(c.seuil), c.attendu) << c.what;
    }
}

} // namespace
} // namespace tv
