/*
 * Checks how a 2D polygon is walked by index and measured around its points: stepping with
 * wrap-around, choosing a direction between two indices, finding nearest or farthest points, and
 * computing tangents and perpendiculars. Most tests put small hand-computed polygons in tables of
 * inputs and expected results, streaming the inputs so that a failing row can be identified. Two
 * conventions run through the cases: a polygon may be closed by storing its first point again at
 * the end, and flags decide whether that last index is skipped and whether walking wraps. Each
 * test builds its own polygons, so none relies on another having run.
 */
#include "curves/polygone_2d.h"

#include "support/float_matchers.h"
#include "support/polygons.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::poly;

using test::NearVec;

constexpr float kPiPolygone2dNavigation = std::numbers::pi_v<float>;
// Component of a unit vector at 45 degrees, the expected direction halfway between two
// perpendicular unit directions.
constexpr float kR2 = std::numbers::sqrt2_v<float> / 2.0f;

// Closed by repetition: index 4 repeats index 0.
t_polygone_2d carre_ferme() {
    // Five stored points but four distinct corners, in counter-clockwise order. Stepping cycles
    // over 4 or 5 indices depending on the skip flag, and the orientation makes the corner angles
    // positive.
    return poly({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
}

TEST(Polygone2dStepping, NextAndPreviousIndexWithTheTwoFlags) {
    // With sauteFin the walk treats index 3 as the last one, so its successor is 0 when closed and
    // 3 itself when open. Without it, index 4 takes part: 3 leads to 4, and 4 leads to 0 when
    // closed or stays at 4 when open.
    const t_polygone_2d p = carre_ferme();
    struct Case {
        bool suivant;
        int32_t id;
        bool sauteFin, polyFerme;
        int32_t attendu;
    };
    const Case cases[] = {
        {true, 2, true, true, 3},    {true, 3, true, true, 0},   {true, 3, false, true, 4},
        {true, 4, false, true, 0},   {true, 4, false, false, 4}, {true, 3, true, false, 3},
        {false, 0, true, true, 3},   {false, 0, false, true, 4}, {false, 0, true, false, 0},
        {false, 2, false, false, 1},
    };
    for (const Case& c : cases) {
        const int32_t r = c.suivant ? p.IndiceSuivant(c.id, c.sauteFin, c.polyFerme)
                                    : p.IndicePrecedent(c.id, c.sauteFin, c.polyFerme);
        EXPECT_EQ(r, c.attendu) << (c.suivant ? "next of " : "previous of ") << c.id << " skip=" << c.sauteFin
                                << " closed=" << c.polyFerme;
    }

    // The index is passed by reference and moved along with the returned point. Both calls from 3
    // return (0, 0), because indices 0 and 4 hold the same coordinates, so the index must be
    // checked separately to tell the two flags apart.
    int32_t i = 3;
    EXPECT_EQ(p.Point_suivant(i, true), (t_vect2{0, 0}));
    EXPECT_EQ(i, 0);
    i = 3;
    EXPECT_EQ(p.Point_suivant(i, false), (t_vect2{0, 0}));
    EXPECT_EQ(i, 4);
    i = 0;
    EXPECT_EQ(p.Point_precedent(i, true), (t_vect2{0, 1}));
    EXPECT_EQ(i, 3);

    // With the closing index skipped, three steps from 2 go 3, 0, 1, and two steps back from 0 go
    // 3, 2. When it is kept, the same two steps back go 4, 3.
    EXPECT_EQ(p.IndiceDistantIncr(2, 3, true), 1);
    EXPECT_EQ(p.IndiceDistantIncr(0, -2, true), 2);
    EXPECT_EQ(p.IndiceDistantIncr(0, -2, false), 3);
    EXPECT_EQ(p.IndiceDistantIncr(2, 0, true), 2);
}

// Far steps land where as many single steps land, for every start, both ways, from one point to
// a closed polygon, with and without the closing point, and beyond several turns.
TEST(Polygone2dStepping, FarStepsLandWhereSingleStepsDo) {
    // With n = 1 and the closing index skipped, a cycle of n - 1 indices would have length 0, so
    // that size needs its own handling in any modulo arithmetic.
    for (int32_t n = 1; n <= 6; ++n) {
        t_polygone_2d p;
        for (int32_t i = 0; i < n; ++i)
            p.Ajouter({float(i), float(i * i)});
        for (const bool sauteFin : {true, false}) {
            for (int32_t id = 0; id < n; ++id) {
                int32_t avant = id;
                int32_t apres = id;
                // The comparison comes before the single step, so k = 0 requires a zero step to
                // return id unchanged, even when id is the closing index being skipped.
                for (int32_t k = 0; k <= 3 * n + 2; ++k) {
                    EXPECT_EQ(p.IndiceDistantIncr(id, k, sauteFin), apres) << n << " " << id << " +" << k;
                    EXPECT_EQ(p.IndiceDistantIncr(id, -k, sauteFin), avant) << n << " " << id << " -" << k;
                    apres = p.IndiceSuivant(apres, sauteFin, true);
                    avant = p.IndicePrecedent(avant, sauteFin, true);
                }
            }
        }
    }
    const t_polygone_2d p = carre_ferme();
    // The expected value is computed in 64 bits because 1 + 2147483647 does not fit in int32_t. It
    // is 2147483648 % 4 = 0.
    EXPECT_EQ(p.IndiceDistantIncr(1, std::numeric_limits<int32_t>::max(), true), (1 + 2147483647LL) % 4);
    // The minimum has no positive counterpart in int32_t, so it cannot simply be negated.
    // 2147483648 is a multiple of 4, so the walk makes whole turns and ends on its start, 1.
    EXPECT_EQ(p.IndiceDistantIncr(1, std::numeric_limits<int32_t>::min(), true), 1);
}

TEST(Polygone2dStepping, IndicesOutsideThePolygonRaiseTheListError) {
    // Valid indices are 0 to 4, so 5 is the first one past the end. The calls are wrapped in
    // lambdas so that the loop can run each of them inside EXPECT_THROW.
    const t_polygone_2d p = carre_ferme();
    const std::pair<const char*, std::function<void()>> appels[] = {
        {"IndiceSuivant", [&] { p.IndiceSuivant(5, true, true); }},
        {"IndicePrecedent", [&] { p.IndicePrecedent(-1, true, true); }},
        {"IndicePointSuivantNonConfondu", [&] { p.IndicePointSuivantNonConfondu(7, true, true); }},
        {"fragment", [&] { p.fragment(0, 5, true, true); }},
        {"SensParcoursPlusCourtIsIndicesCroissant", [&] { p.SensParcoursPlusCourtIsIndicesCroissant(0, 5); }},
        {"trouveIndicePtDistantPt",
         [&] {
             p.trouveIndicePtDistantPt(5, {0, 0}, 1, true);
         }},
        {"AngleAuPoint", [&] { p.AngleAuPoint(5, true, true); }},
        {"StartPolyFermeAtIndice on a copy",
         [&] {
             // StartPolyFermeAtIndice reorders the points in place, so it needs a modifiable copy
             // of the const polygon.
             t_polygone_2d q(p);
             q.StartPolyFermeAtIndice(-1);
         }},
        {"IndiceSuivant on an empty polygon", [] { t_polygone_2d().IndiceSuivant(0, false, true); }},
    };
    for (const auto& [quoi, appel] : appels)
        EXPECT_THROW(appel(), EListError) << quoi;
    // The message carries the offending index in parentheses. The table above already requires
    // this same call to throw.
    try {
        p.IndiceSuivant(5, true, true);
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), "List index out of bounds (5)");
    }
}

TEST(Polygone2dStepping, NeighboursThatDoNotCoincide) {
    // Points 1 and 2 coincide, and so do 3 and 4 (closer than 1e-6).
    const t_polygone_2d p = poly({{0, 0}, {1, 0}, {1, 0}, {2, 0}, {2, 5e-7f}});
    // From 1, index 2 is passed over because it has the same position, and 3 is the first distinct
    // point. The backward search from 2 likewise passes over 1 and reaches 0.
    EXPECT_EQ(p.IndicePointSuivantNonConfondu(1, false, false), 3);
    EXPECT_EQ(p.IndicePointPrecedentNonConfondu(2, false, false), 0);
    EXPECT_EQ(p.PointSuivantNonConfondu(1, false, false), (t_vect2{2, 0}));
    EXPECT_EQ(p.PointPrecedentNonConfondu(2, false, false), (t_vect2{0, 0}));
    // At an open end the search stops on the end itself, even when it coincides.
    EXPECT_EQ(p.IndicePointSuivantNonConfondu(3, false, false), 4);
    EXPECT_EQ(p.IndicePointSuivantNonConfondu(4, false, false), 4);
    EXPECT_EQ(p.IndicePointPrecedentNonConfondu(0, false, false), 0);
    // Wrapping: from the last point, the next distinct one is the first.
    EXPECT_EQ(p.IndicePointSuivantNonConfondu(3, false, true), 0);
    // All points coincide: the search ends after one turn.
    const t_polygone_2d tas = poly({{1, 1}, {1, 1}, {1, 1}});
    EXPECT_EQ(tas.IndicePointSuivantNonConfondu(0, false, true), 0);
    // With the closing index skipped only 0 and 1 take part, and the backward search from 1
    // finishes on 0 rather than on its start.
    EXPECT_EQ(tas.IndicePointPrecedentNonConfondu(1, true, true), 0);
    // A single point closed by repetition is its own neighbour.
    EXPECT_EQ(poly({{1, 1}}).IndicePrecedent(0, true, true), 0);
    EXPECT_EQ(poly({{1, 1}}).AngleAuPoint(0, true, true), 0.0f);
}

TEST(Polygone2dWalking, CountsAndDirections) {
    const t_polygone_2d p = poly({{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {0, 1}, {0, 0}}); // n = 7
    // Both ends are excluded: between 1 and 4 lie 2 and 3. Going from 4 to 1 crosses the closure,
    // and here true counts the repeated point (5, 6, 0) while false leaves it out (5, 0), the
    // opposite sense to sauteFin.
    EXPECT_EQ(p.NbPointsEntreIndices(1, 4, false), 2);
    EXPECT_EQ(p.NbPointsEntreIndices(4, 1, true), 3);
    EXPECT_EQ(p.NbPointsEntreIndices(4, 1, false), 2);
    // Equal indices give -1, not 0, so callers can't use the result directly as a size.
    EXPECT_EQ(p.NbPointsEntreIndices(2, 2, false), -1);

    struct Sens {
        int32_t deb, mid, fin;
        bool attendu;
    };
    // The result tells whether going from deb to fin by increasing indices passes through mid.
    // From 4 to 1 that way crosses the closure through 5 and 0, but not 2. In the last row, 1 to 5
    // has 2, 3 and 4 between going up and fewer going down, hence false.
    const Sens sens[] = {
        {1, 2, 4, true},
        {1, 5, 4, false},
        {4, 5, 1, true},
        {4, 0, 1, true},
        {4, 2, 1, false},
        {3, 1, 3, true}, // ends equal
        // The middle on an end: the way with fewer points between.
        {1, 1, 2, true},
        {1, 1, 5, false},
    };
    for (const Sens& s : sens)
        EXPECT_EQ(p.SensParcoursIsIndicesCroissant(s.deb, s.mid, s.fin), s.attendu)
            << s.deb << " " << s.mid << " " << s.fin;

    struct Entre {
        int32_t i, i1, i2;
        bool croissant, attendu;
    };
    // Both ends belong to the range, and the direction selects which of the two arcs is meant.
    // From 4 to 1, increasing covers 5 and 0, while decreasing covers 3 and 2.
    const Entre entre[] = {
        {2, 1, 4, true, true},  {1, 1, 4, true, true},   {5, 1, 4, true, false}, {5, 4, 1, true, true},
        {0, 4, 1, true, true},  {2, 4, 1, true, false},  {0, 1, 4, false, true}, {2, 1, 4, false, false},
        {2, 4, 1, false, true}, {5, 4, 1, false, false},
    };
    for (const Entre& e : entre)
        EXPECT_EQ(p.IsEntreIndice(e.i, e.i1, e.i2, e.croissant), e.attendu)
            << e.i << " in " << e.i1 << ".." << e.i2 << " increasing=" << e.croissant;
}

TEST(Polygone2dWalking, ShorterWayByDevelopedLength) {
    // A 4 x 1 rectangle closed by repetition.
    const t_polygone_2d r = poly({{0, 0}, {4, 0}, {4, 1}, {0, 1}, {0, 0}});
    EXPECT_TRUE(r.SensParcoursPlusCourtIsIndicesCroissant(0, 1));  // 4 forward, 6 back
    EXPECT_FALSE(r.SensParcoursPlusCourtIsIndicesCroissant(0, 3)); // 9 forward, 1 back
    EXPECT_TRUE(r.SensParcoursPlusCourtIsIndicesCroissant(4, 1));  // the closing index stands for 0
    // Index 4 is read as 0, so going forward from 1 costs 1 + 4 + 1 = 6 against 4 going back.
    EXPECT_FALSE(r.SensParcoursPlusCourtIsIndicesCroissant(1, 4));
    // A negative index gives true here instead of raising the list error, unlike 5 on a five-point
    // polygon. It is not wrapped to 3, as the way from 3 to 2 is 6 forward against 4 back and
    // would give false.
    EXPECT_TRUE(r.SensParcoursPlusCourtIsIndicesCroissant(-1, 2));
    EXPECT_TRUE(r.SensParcoursPlusCourtIsIndicesCroissant(2, 2));
    // Diametrically opposite on a symmetric polygon: equal lengths give false.
    EXPECT_FALSE(carre_ferme().SensParcoursPlusCourtIsIndicesCroissant(0, 2));
    EXPECT_FALSE(carre_ferme().SensParcoursPlusCourtIsIndicesCroissant(1, 3));
}

TEST(Polygone2dWalking, Fragments) {
    const t_polygone_2d p = carre_ferme();
    struct Case {
        int32_t deb, fin;
        bool sauteFin, croissant;
        std::vector<t_vect2> attendu;
    };
    // Both ends are part of the fragment. Without skipping, crossing the closure copies indices 4
    // and 0, so (0, 0) appears twice. Equal ends yield the single point, not a full turn.
    const Case cases[] = {
        {3, 1, true, true, {{0, 1}, {0, 0}, {1, 0}}},
        {3, 1, false, true, {{0, 1}, {0, 0}, {0, 0}, {1, 0}}},
        {1, 3, true, false, {{1, 0}, {0, 0}, {0, 1}}},
        {4, 1, true, true, {{0, 0}, {1, 0}}}, // the closing index is taken as 0
        {1, 4, true, false, {{1, 0}, {0, 0}}},
        {2, 2, true, true, {{1, 1}}},
    };
    for (const Case& c : cases) {
        const auto f = p.fragment(c.deb, c.fin, c.sauteFin, c.croissant);
        EXPECT_EQ(f->Elements(), c.attendu)
            << c.deb << "->" << c.fin << " skip=" << c.sauteFin << " increasing=" << c.croissant;
    }
}

TEST(Polygone2dWalking, StartClosedPolygonAtIndex) {
    t_polygone_2d p = carre_ferme();
    // The repeated point has to move with the start: the old closing (0, 0) is kept once, and the
    // new first point (1, 1) is repeated at the end, so the count stays 5.
    p.StartPolyFermeAtIndice(2);
    EXPECT_EQ(p.Elements(), (std::vector<t_vect2>{{1, 1}, {0, 1}, {0, 0}, {1, 0}, {1, 1}}));
    const std::vector<t_vect2> avant = p.Elements();
    // The closing index, an index past the end and 0 leave the polygon unchanged. A negative index
    // raises the list error instead.
    p.StartPolyFermeAtIndice(4);
    p.StartPolyFermeAtIndice(9);
    EXPECT_EQ(p.Elements(), avant);
    p.StartPolyFermeAtIndice(0);
    EXPECT_EQ(p.Elements(), avant);
}

TEST(Polygone2dNearest, VerticesAndSegments) {
    const t_polygone_2d p = poly({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    EXPECT_EQ(p.trouveIndicePointPlusProche({9, 1}), 1);
    EXPECT_EQ(p.trouveIndicePointPlusProche({5, 5}), 0); // all equal: the first
    // No vertex is accepted at a distance of about 2e10, so -1 can come back from a polygon that
    // has points.
    EXPECT_EQ(p.trouveIndicePointPlusProche({2e10f, 0}), -1);
    EXPECT_EQ(p.trouveIndicePointPlusLoin({1, 1}), 2);
    EXPECT_EQ(p.trouveIndicePointPlusLoin({5, 5}), 0);
    // The farthest point must be at a distance greater than 0, so a lone vertex at the query
    // position is not found.
    EXPECT_EQ(poly({{3, 3}}).trouveIndicePointPlusLoin({3, 3}), -1);
    // Two points share x = -1, and the first of them is returned.
    EXPECT_EQ(poly({{3, 3}, {-1, 0}, {-1, 5}}).trouveIndicePointPlusAGauche(), 1);
    EXPECT_EQ(p.trouveIndiceDepSegmentPlusLong(), 0); // equal lengths: the first
    EXPECT_EQ(poly({{0, 0}, {1, 0}, {1, 3}, {0, 3}}).trouveIndiceDepSegmentPlusLong(), 1);
    EXPECT_EQ(poly({{0, 0}}).trouveIndiceDepSegmentPlusLong(), -1);
    const t_polygone_2d vide;
    EXPECT_EQ(vide.trouveIndicePointPlusProche({0, 0}), -1);
    EXPECT_EQ(vide.trouveIndicePointPlusLoin({1, 0}), -1);
    EXPECT_EQ(vide.trouveIndicePointPlusAGauche(), -1);

    const t_polygone_2d coude = poly({{0, 0}, {10, 0}, {10, 10}});
    struct Case {
        t_vect2 P;
        int32_t seg;
        float dist;
    };
    // Distances are to the segment with its ends, not to the infinite line: (10, 13) lies on the
    // second segment's line but is 3 from its end. For (11, -1) both segments are sqrt(2) away,
    // and the lower index wins.
    const Case cases[] = {
        {{5, 2}, 0, 2},
        {{12, 5}, 1, 2},
        {{-3, -4}, 0, 5},               // before the first segment: its start point
        {{11, -1}, 0, std::sqrt(2.0f)}, // outside the corner: the corner, from the first segment
        {{10, 13}, 1, 3},
    };
    for (const Case& c : cases) {
        // Starts from a value no distance can take, so an output left unwritten would show up.
        float d = -1;
        EXPECT_EQ(coude.trouveIndiceDepSegmentPlusProche(c.P, d), c.seg) << c.P[0] << "," << c.P[1];
        EXPECT_NEAR(d, c.dist, 1e-5) << c.P[0] << "," << c.P[1];
        EXPECT_EQ(coude.trouveIndiceDepSegmentPlusProche(c.P), c.seg);
    }
    float d = 0;
    // Without a segment the distance is still overwritten, with the large value 1e10, so the
    // returned -1 must be checked before using it.
    EXPECT_EQ(poly({{1, 1}}).trouveIndiceDepSegmentPlusProche({0, 0}, d), -1);
    EXPECT_FLOAT_EQ(d, 1e10f);
}

TEST(Polygone2dNearest, PointAtADistanceAndAdjacentSegments) {
    const t_polygone_2d p = carre_ferme();
    // Walking up from 0, point 1 is at distance 1, below 1.2, and point 2 at about 1.41 is the
    // first far enough. The last argument selects increasing or decreasing indices.
    EXPECT_EQ(p.trouveIndicePtDistantPt(0, {0, 0}, 1.2f, true), 2);
    EXPECT_EQ(p.trouveIndicePtDistantPt(0, {0, 0}, 1.2f, false), 2);
    EXPECT_EQ(p.trouveIndicePtDistantPt(0, {0, 0}, 0.5f, false), 3); // the closing point coincides
    EXPECT_EQ(p.trouveIndicePtDistantPt(0, {0, 0}, 5, true), -1);
    // After a full turn the start point itself is the last one tested.
    EXPECT_EQ(p.trouveIndicePtDistantPt(2, {0, 0}, 1.2f, true), 2);

    const t_polygone_2d r = poly({{0, 0}, {4, 0}, {4, 0}, {4, 1}, {0, 1}, {0, 0}});
    // Zero-length segments are passed over before taking the minimum. At index 1 the next point
    // coincides, so the candidates are 4 behind and 1 ahead. At index 0 the repeated closing point
    // is passed over in the same way.
    EXPECT_FLOAT_EQ(r.longueurMinSegmentsAdjacentsNonNuls(1), 1.0f);
    EXPECT_FLOAT_EQ(r.longueurMinSegmentsAdjacentsNonNuls(0), 1.0f);
    EXPECT_FLOAT_EQ(r.longueurMinSegmentsAdjacentsNonNuls(4), 1.0f);
}

TEST(Polygone2dNearest, DevelopedPositionOfAPoint) {
    t_polygone_2d p = poly({{0, 0}, {10, 0}, {10, 10}});
    // The straight distance from the segment's start, not the projection.
    EXPECT_FLOAT_EQ(p.PositionLongueurDevPoint({10, 4}), 14.0f);
    // The nearest segment starts at (0, 0), so the result is sqrt(25 + 9), about 5.83, where a
    // projection would give 5.
    EXPECT_FLOAT_EQ(p.PositionLongueurDevPoint({5, 3}), std::sqrt(34.0f));
    // Calculating the lengths at the points beforehand must not change the result.
    p.CalculerLongueursDevAuxPoints();
    EXPECT_FLOAT_EQ(p.PositionLongueurDevPoint({10, 4}), 14.0f);
    EXPECT_EQ(poly({{1, 1}}).PositionLongueurDevPoint({0, 0}), 0.0f);
}

TEST(Polygone2dDirections, TurningAngleAndTangents) {
    const t_polygone_2d gauche = poly({{0, 0}, {1, 0}, {1, 0}, {1, 1}});
    // The angle is signed, positive for a left turn. The duplicate at index 2 is skipped, so the
    // outgoing direction is taken towards index 3.
    EXPECT_FLOAT_EQ(gauche.AngleAuPoint(1, false, false), kPiPolygone2dNavigation / 2);
    EXPECT_FLOAT_EQ(gauche.AngleAuPoint(0, false, false), 0.0f); // open end
    EXPECT_FLOAT_EQ(gauche.AngleAuPoint(3, false, false), 0.0f);
    EXPECT_FLOAT_EQ(poly({{0, 0}, {1, 0}, {1, -1}}).AngleAuPoint(1, false, false),
                    -kPiPolygone2dNavigation / 2);
    // The corner of a closed square, across the closing point.
    EXPECT_FLOAT_EQ(carre_ferme().AngleAuPoint(0, true, true), kPiPolygone2dNavigation / 2);
    EXPECT_FLOAT_EQ(carre_ferme().AngleAuPoint(0, false, true), kPiPolygone2dNavigation / 2);

    // At an interior point the tangent is the unit direction halfway between the incoming (1, 0)
    // and the outgoing (0, 1). At an open end it follows the single adjoining segment.
    EXPECT_THAT(gauche.GetTangenteLocale(1, false, false), NearVec(t_vect2{kR2, kR2}, 1e-6));
    EXPECT_THAT(gauche.GetTangenteLocale(0, false, false), NearVec(t_vect2{1, 0}, 1e-6));
    // Straight back: the side of the incoming direction.
    EXPECT_THAT(poly({{0, 0}, {1, 0}, {0, 0}}).GetTangenteLocale(1, false, false),
                NearVec(t_vect2{0, 1}, 1e-6));

    const t_polygone_2d doublon = poly({{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
    EXPECT_THAT(doublon.GetTangenteAp(1), NearVec(t_vect2{0, 1}, 1e-6));
    EXPECT_THAT(doublon.GetTangenteAp(4), NearVec(t_vect2{0, -1}, 1e-6)); // across the closing point
    // This polygon does not repeat its first point, yet the last index still looks ahead to index
    // 0: (-4, -3) divided by its length 5.
    EXPECT_THAT(poly({{0, 0}, {4, 0}, {4, 3}}).GetTangenteAp(2), NearVec(t_vect2{-0.8f, -0.6f}, 1e-6));

    const t_polygone_2d bouts = poly({{0, 0}, {0, 0}, {3, 0}, {3, 4}, {3, 4}});
    // End tangents point into the polyline from either end and keep the length of the first
    // non-zero segment. They are not unit vectors, and a single point gives zero.
    EXPECT_EQ(bouts.GetTangenteExtremite(true), (t_vect2{3, 0}));
    EXPECT_EQ(bouts.GetTangenteExtremite(false), (t_vect2{0, -4}));
    EXPECT_EQ(poly({{1, 1}}).GetTangenteExtremite(true), (t_vect2{0, 0}));

    const t_polygone_2d l = poly({{0, 0}, {1, 0}, {2, 0}, {3, 1}});
    // The result is the unnormalised chord between a point before and a point after the index.
    // With distance 1.5, point 2 is too near at 1, so the chord runs from point 0 to point 3. With
    // 0.5 the direct neighbours suffice.
    EXPECT_EQ(l.TrouveTgteAtIndice(1, 1.5f), (t_vect2{3, 1}));
    EXPECT_EQ(l.TrouveTgteAtIndice(1, 0.5f), (t_vect2{2, 0}));
    EXPECT_EQ(poly({{5, 5}}).TrouveTgteAtIndice(0, 1.0f), (t_vect2{1, 0}));
}

TEST(Polygone2dDirections, Perpendiculars) {
    const t_polygone_2d p = poly({{0, 0}, {2, 0}, {2, 2}});
    // The perpendicular is the segment turned 90 degrees to the left with its length kept: (2, 0)
    // becomes (0, 2).
    EXPECT_THAT(p.GetPerpLocale(0, false, false), NearVec(t_vect2{0, 2}, 1e-6));
    EXPECT_THAT(p.GetPerpLocale(2, false, false), NearVec(t_vect2{-2, 0}, 1e-6));
    // With the last flag set, an interior point uses its outgoing segment alone, with no averaging
    // across the corner.
    EXPECT_THAT(p.GetPerpLocale(1, false, true), NearVec(t_vect2{-2, 0}, 1e-6));
    // The incoming perpendicular turned by half the turning angle, keeping its length.
    EXPECT_THAT(p.GetPerpLocale(1, false, false), NearVec(t_vect2{-std::sqrt(2.0f), std::sqrt(2.0f)}, 1e-5));
    // Closed: index 0 takes n-2 before it, the last index takes 1 after it.
    const t_polygone_2d c = carre_ferme();
    EXPECT_THAT(c.GetPerpLocale(0, true, false), NearVec(t_vect2{kR2, kR2}, 1e-6));
    EXPECT_THAT(c.GetPerpLocale(4, true, false), NearVec(t_vect2{kR2, kR2}, 1e-6));
    EXPECT_EQ(t_polygone_2d().GetPerpLocale(0, true, true), (t_vect2{0, 0}));
    EXPECT_EQ(poly({{1, 1}}).GetPerpLocale(0, false, false), (t_vect2{0, 0}));
    EXPECT_EQ(poly({{1, 1}}).GetPerpLocale(0, true, false), (t_vect2{0, 0}));

    // Here true selects the segment arriving at the point, from index 3, and false the one leaving
    // it. Both results lie to the left of travel.
    EXPECT_THAT(c.GetPerpLocalePolyFerme(0, true), NearVec(t_vect2{1, 0}, 1e-6));
    EXPECT_THAT(c.GetPerpLocalePolyFerme(0, false), NearVec(t_vect2{0, 1}, 1e-6));
    EXPECT_EQ(t_polygone_2d().GetPerpLocalePolyFerme(0, true), (t_vect2{0, 0}));
}

TEST(Polygone2dDirections, BisectorOfAnOpenPolyline) {
    struct Case {
        const char* what;
        std::vector<t_vect2> pts;
        int32_t id;
        t_vect2 attendu;
    };
    // The unit bisector lies to the right of the direction of travel, whichever way the line
    // turns: +x gives (0, -1) and +y gives (1, 0). For a reversal the two side normals cancel, and
    // the expected result is the incoming direction.
    const Case cases[] = {
        {"straight, +x", {{0, 0}, {1, 0}, {2, 0}}, 1, {0, -1}},
        {"first point", {{0, 0}, {1, 0}, {2, 0}}, 0, {0, -1}},
        {"last point", {{0, 0}, {0, 1}, {0, 2}}, 2, {1, 0}},
        {"left turn", {{0, 0}, {1, 0}, {1, 1}}, 1, {kR2, -kR2}},
        {"right turn", {{0, 0}, {1, 0}, {1, -1}}, 1, {-kR2, -kR2}},
        {"reversal", {{0, 0}, {1, 0}, {0, 0}}, 1, {1, 0}},
        {"coincident neighbour skipped", {{0, 0}, {1, 0}, {1, 0}, {1, 1}}, 1, {kR2, -kR2}},
    };
    for (const Case& c : cases) {
        t_polygone_2d p;
        for (const t_vect2& q : c.pts)
            p.Ajouter(q);
        EXPECT_THAT(p.GetVecteurBissectricePolyOuvert(c.id), NearVec(c.attendu, 1e-6)) << c.what;
    }
}

} // namespace
} // namespace tv
