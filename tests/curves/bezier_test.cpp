/*
 * Pins the geometry and editing rules of Bezier elements, paths and lists on small shapes whose
 * results can be worked out by hand. A path is a chain of four-point elements, and neighbours each
 * store their shared node, so edits have to keep both copies equal. Points are reached through
 * integer ids and positions through a parameter from 0 to 1 spread evenly over the elements; most
 * path tests go through one of these two. Polygons, lengths and areas are derived from the points
 * and must follow each edit. A tolerance of 0 in NearVec marks results expected to be exact.
 */
#include "curves/bezier.h"

#include "foundation/vect_math.h"
#include "support/float_matchers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <numbers>

namespace tv {
namespace {

using test::NearVec;

std::unique_ptr<t_element_bezier> element(t_4_points p, bool straight = false) {
    auto e = std::make_unique<t_element_bezier>();
    e->SetP(p);
    if (straight)
        e->SetSegment(true);
    return e;
}

// The flag is set before the ends, so each move of an end puts both inner points back at the
// midpoint. Callers rely on this when they read handles of straight pieces.
std::unique_ptr<t_element_bezier> line(t_vect2 a, t_vect2 b) {
    auto e = std::make_unique<t_element_bezier>();
    e->SetSegment(true);
    e->set_point_controle(0, a);
    e->set_point_controle(3, b);
    return e;
}

// Three curved elements joined at (3, 0) and (6, 0); every point distinct.
std::unique_ptr<t_bezier> three_elements() {
    auto b = std::make_unique<t_bezier>();
    b->ajoute(element({t_vect2{0, 0}, {1, 1}, {2, 1}, {3, 0}}));
    b->ajoute(element({t_vect2{3, 0}, {4, -1}, {5, -1}, {6, 0}}));
    b->ajoute(element({t_vect2{6, 0}, {7, 2}, {8, 2}, {9, 0}}));
    return b;
}

// Joins consecutive points with straight elements: n points give n - 1 elements, but a single
// point still gives one element of zero length.
std::unique_ptr<t_bezier> polyline_path_bezier(std::initializer_list<t_vect2> points) {
    t_polygone_2d poly;
    for (const t_vect2& p : points)
        poly.Ajouter(p);
    auto b = std::make_unique<t_bezier>();
    b->initialise_from_poly(poly);
    return b;
}

// ---------------------------------------------------------------------------------------------
// Elements
// ---------------------------------------------------------------------------------------------

TEST(BezierElement, StraightElementsKeepTheirInnerPointsOnTheLine) {
    auto e = line({0, 0}, {3, 6});
    EXPECT_THAT(e->get_point_controle(1), NearVec(t_vect2{1.5f, 3}, 0));
    EXPECT_THAT(e->get_point_controle(2), NearVec(t_vect2{1.5f, 3}, 0));
    e->set_point_controle(1, {9, 9}); // ignored
    EXPECT_THAT(e->get_point_controle(1), NearVec(t_vect2{1.5f, 3}, 0));
    // Until now both inner points sat at the midpoint (1.5, 3). redresse spreads them to one and
    // two thirds of the line, (1, 2) and (2, 4), which makes the speed along it constant.
    e->redresse();
    EXPECT_THAT(e->get_point_controle(1), NearVec(t_vect2{1, 2}, 1e-6));
    EXPECT_THAT(e->get_point_controle(2), NearVec(t_vect2{2, 4}, 1e-6));
    // Straight: two polygon points; the fine polygon still samples.
    EXPECT_EQ(e->GetPolygone().GetCount(), 2);
    // A new element has precision 50, hence 51 samples.
    EXPECT_EQ(e->GetPolygone_precis().GetCount(), 51);
    // The tolerance behaves as a squared length: 0.001 squared is 1e-6, below 1e-5, while 0.01
    // squared is 1e-4, above it. A plain length of 0.001 would already exceed 1e-5.
    EXPECT_TRUE(line({1, 1}, {1, 1.001f})->IsPoint(1e-5f));
    EXPECT_FALSE(line({1, 1}, {1, 1.01f})->IsPoint(1e-5f));
    // Four equal points are still no point for IsPoint, because the straight flag is not set.
    EXPECT_FALSE(element({t_vect2{1, 1}, {1, 1}, {1, 1}, {1, 1}})->IsPoint(1.0f));
}

TEST(BezierElement, EvaluationSamplingAndNearestParameter) {
    auto e = element({t_vect2{0, 0}, {0, 3}, {3, 3}, {3, 0}});
    EXPECT_THAT(e->coordonnees(0.0f), NearVec(t_vect2{0, 0}, 0));
    EXPECT_THAT(e->coordonnees(1.0f), NearVec(t_vect2{3, 0}, 1e-6));
    EXPECT_THAT(e->coordonnees(0.5f), NearVec(t_vect2{1.5f, 2.25f}, 1e-6));
    // At t = 2 the weights are -1, 6, -12 and 8, so x = -12 * 3 + 8 * 3 = -12 and y = 6 * 3 - 12 *
    // 3 = -18.
    EXPECT_THAT(e->coordonnees(2.0f), NearVec(t_vect2{-12, -18}, 1e-4)); // not clamped
    EXPECT_EQ(e->GetPolygone().GetCount(), 51);
    EXPECT_NEAR(e->temps_correspondant_precis({1.5f, 2.25f}), 0.5f, 1e-3);
    EXPECT_NEAR(e->temps_correspondant_precis(e->coordonnees(0.23f)), 0.23f, 2e-3);
    // The cache follows every change.
    e->set_point_controle(3, {6, 0});
    EXPECT_THAT(e->GetPolygone().dernier(), NearVec(t_vect2{6, 0}, 1e-6));
    // Sampling gives precision + 1 points, so -1 yields an empty polygon and 0 a single point.
    // Code that takes the last point must allow for the empty case.
    e->Setprecision(-1);
    EXPECT_EQ(e->GetPolygone().GetCount(), 0);
    e->Setprecision(0);
    EXPECT_EQ(e->GetPolygone_precis().GetCount(), 1);
}

TEST(BezierElement, InverserSwapsPointsAndEndValues) {
    auto e = element({t_vect2{0, 0}, {1, 1}, {2, 1}, {3, 0}});
    e->SetDensiteP0Av(1);
    e->SetDensiteP0Ap(2);
    e->SetDensiteP3Av(3);
    e->SetDensiteP3Ap(4);
    // The two end values move as a pair from one end to the other: P0 takes (3, 4) from P3. Av
    // stays Av and Ap stays Ap; they are not exchanged within the pair.
    e->inverser();
    EXPECT_EQ(e->GetP(), (t_4_points{t_vect2{3, 0}, {2, 1}, {1, 1}, {0, 0}}));
    EXPECT_EQ(e->GetDensiteP0Av(), 3);
    EXPECT_EQ(e->GetDensiteP0Ap(), 4);
    EXPECT_EQ(e->GetDensiteP3Av(), 1);
    EXPECT_EQ(e->GetDensiteP3Ap(), 2);
    auto copy = t_element_bezier::copie(*e);
    EXPECT_EQ(copy->GetP(), e->GetP());
    EXPECT_EQ(copy->GetDensiteP3Ap(), 2);
}

// ---------------------------------------------------------------------------------------------
// Ids
// ---------------------------------------------------------------------------------------------

TEST(BezierIds, ReadingEveryKindOfId) {
    // Id scheme: 0 and 5 are the start, 1 and 8 the end, 3 and 4 the first and last handle. Inner
    // node m is 10m, with 10m+1 the handle before it and 10m+2 the one after; adding 5 names the
    // same point. The two forms read alike and differ when set, as the later tests show. An id
    // that names no point reads as (0, 0).
    auto b = three_elements();
    struct Case {
        int32_t id;
        t_vect2 point;
    };
    const Case cases[] = {
        {0, {0, 0}},
        {5, {0, 0}},
        {1, {9, 0}},
        {8, {9, 0}},
        {3, {1, 1}},
        {4, {8, 2}},
        {2, {0, 0}},
        {6, {0, 0}},
        {7, {0, 0}},
        {9, {0, 0}},
        {-10, {0, 0}},
        {10, {3, 0}},
        {15, {3, 0}},
        {11, {2, 1}},
        {16, {2, 1}},
        {12, {4, -1}},
        {17, {4, -1}},
        {13, {0, 0}},
        {20, {6, 0}},
        {21, {5, -1}},
        {22, {7, 2}},
        // The end node and beyond: end point, last handle, first handle.
        {30, {9, 0}},
        {35, {9, 0}},
        {31, {8, 2}},
        {36, {8, 2}},
        {32, {1, 1}},
        {37, {1, 1}},
        {90, {9, 0}},
        {33, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_THAT(b->get_point_controle(c.id), NearVec(c.point, 0)) << c.id;
    t_bezier empty;
    EXPECT_THAT(empty.get_point_controle(1), NearVec(t_vect2{0, 0}, 0));
}

TEST(BezierIds, SettingEndsAndHandles) {
    auto b = three_elements();
    // The start moves by (-1, 0), so the handle at (1, 1) follows to (0, 1) and the tangent keeps
    // its shape.
    b->set_point_controle(0, {-1, 0}); // carries the first handle
    EXPECT_THAT(b->get_point_controle(3), NearVec(t_vect2{0, 1}, 0));
    b->set_point_controle(1, {9, 1}); // carries the last handle
    EXPECT_THAT(b->get_point_controle(4), NearVec(t_vect2{8, 3}, 0));
    // Id 5 moves the start alone: the handle stays at (0, 1).
    b->set_point_controle(5, {-2, 0});
    EXPECT_THAT(b->get_point_controle(3), NearVec(t_vect2{0, 1}, 0));
    b->set_point_controle(32, {7, 7}); // 10m+2 is the first handle
    EXPECT_THAT(b->get_point_controle(3), NearVec(t_vect2{7, 7}, 0));
    b->set_point_controle(30, {10, 0}); // 10m is the end
    EXPECT_THAT(b->get_point_controle(1), NearVec(t_vect2{10, 0}, 0));
    b->set_point_controle(36, {1, 2}); // 10m+6 the last handle
    EXPECT_THAT(b->get_point_controle(4), NearVec(t_vect2{1, 2}, 0));
    b->set_point_controle(35, {11, 0});
    EXPECT_THAT(b->get_point_controle(1), NearVec(t_vect2{11, 0}, 0));

    // Ids beyond the end node, and ids naming no point, change nothing.
    auto reference = three_elements();
    auto c = three_elements();
    // Writing is stricter than reading here: 40 is past the end node 30 and is ignored, although
    // reading 90 returns the end point.
    for (int32_t id : {40, 41, 2, 6, 7, 9, 13, -1})
        c->set_point_controle(id, {50, 50});
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(c->get_element(i)->GetP(), reference->get_element(i)->GetP());
    t_bezier empty;
    empty.set_point_controle(0, {1, 1});
    EXPECT_EQ(empty.GetCount(), 0);
}

TEST(BezierIds, NodeMovesCarryTheirHandles) {
    auto b = three_elements();
    b->set_point_controle(10, {3, 1});
    EXPECT_THAT(b->get_point_controle(11), NearVec(t_vect2{2, 2}, 0));
    EXPECT_THAT(b->get_point_controle(12), NearVec(t_vect2{4, 0}, 0));
    // The node is stored as P3 of one element and P0 of the next. Both must move, or the path
    // would break open at the join.
    EXPECT_THAT(b->get_element(0)->get_point_controle(3), NearVec(t_vect2{3, 1}, 0));
    EXPECT_THAT(b->get_element(1)->get_point_controle(0), NearVec(t_vect2{3, 1}, 0));
    b->set_point_controle(15, {3, 0}); // node alone
    EXPECT_THAT(b->get_point_controle(11), NearVec(t_vect2{2, 2}, 0));
    // 16 and 17 set one handle and leave the opposite one alone, unlike 11 and 12, which turn and
    // scale it.
    b->set_point_controle(16, {2, 5});
    b->set_point_controle(17, {5, 5});
    EXPECT_THAT(b->get_point_controle(11), NearVec(t_vect2{2, 5}, 0));
    EXPECT_THAT(b->get_point_controle(12), NearVec(t_vect2{5, 5}, 0));
}

TEST(BezierIds, HandleEditsKeepTheAngleAndLengthRatio) {
    // Collinear opposite handles at node (3, 0): before (-1, 0), after (2, 0).
    auto b = std::make_unique<t_bezier>();
    b->ajoute(element({t_vect2{0, 0}, {1, 1}, {2, 0}, {3, 0}}));
    b->ajoute(element({t_vect2{3, 0}, {5, 0}, {6, 1}, {7, 0}}));
    // The handle turns from (-1, 0) to (0, 1), a quarter turn clockwise with length ratio 1. The
    // opposite handle (2, 0) gets the same turn and becomes (0, -2), which puts point 12 at (3,
    // -2).
    b->set_point_controle(11, {3, 1}); // before handle now (0, 1), length 1
    EXPECT_THAT(b->get_point_controle(11), NearVec(t_vect2{3, 1}, 1e-6));
    EXPECT_THAT(b->get_point_controle(12), NearVec(t_vect2{3, -2}, 1e-5));
    // The after handle goes from (0, -2) to (4, 0): a quarter turn counterclockwise and twice the
    // length. The before handle (0, 1) becomes (-2, 0), so point 11 lands at (1, 0).
    b->set_point_controle(12, {7, 0}); // after handle (4, 0): before becomes (-2, 0)
    EXPECT_THAT(b->get_point_controle(11), NearVec(t_vect2{1, 0}, 1e-5));
    EXPECT_THAT(b->get_point_controle(12), NearVec(t_vect2{7, 0}, 1e-6));

    // A handle of no length has no direction to keep: the other one stays.
    auto c = std::make_unique<t_bezier>();
    c->ajoute(element({t_vect2{0, 0}, {1, 1}, {3, 0}, {3, 0}}));
    c->ajoute(element({t_vect2{3, 0}, {5, 0}, {6, 1}, {7, 0}}));
    c->set_point_controle(11, {3, 1});
    EXPECT_THAT(c->get_point_controle(12), NearVec(t_vect2{5, 0}, 0));
}

TEST(BezierIds, NeighbourIdsAndNearestNode) {
    auto b = three_elements();
    // With true, start and end count as one node: the successor of the end skips 0 and gives 10,
    // and the predecessor of the start skips 1 and gives 20. With false, the walk passes through
    // both ids.
    EXPECT_EQ(b->IndicePtSuivant(1, true), 10);
    EXPECT_EQ(b->IndicePtSuivant(1, false), 0);
    EXPECT_EQ(b->IndicePtSuivant(0, false), 10);
    EXPECT_EQ(b->IndicePtSuivant(10, false), 20);
    // A handle id stands for its node: 21 counts as 20, whose successor is the end.
    EXPECT_EQ(b->IndicePtSuivant(21, false), 1);
    EXPECT_EQ(b->IndicePtPrecedent(0, false), 1);
    EXPECT_EQ(b->IndicePtPrecedent(0, true), 20);
    EXPECT_EQ(b->IndicePtPrecedent(1, false), 20);
    EXPECT_EQ(b->IndicePtPrecedent(25, false), 10);
    EXPECT_EQ(b->indicePointLePlusProche({5.9f, 0.5f}), 20);
    EXPECT_EQ(b->indicePointLePlusProche({9, 0}), 20); // never the end
    EXPECT_EQ(t_bezier().indicePointLePlusProche({1, 1}), 0);
}

// ---------------------------------------------------------------------------------------------
// Elements of a path
// ---------------------------------------------------------------------------------------------

TEST(BezierPath, GetElementClampsAndInsertPlacesZeroLengthElements) {
    auto b = three_elements();
    // Indices out of range are clamped to the nearest element. An empty path gives null, which
    // callers must expect.
    EXPECT_EQ(b->get_element(3), b->get_element(2));
    EXPECT_EQ(b->get_element(-1), b->get_element(0));
    EXPECT_EQ(t_bezier().get_element(0), nullptr);

    // The new element collapses onto the start of the element it pushes back, (3, 0), so the chain
    // stays joined. Past the end, as with index 9 below, it collapses onto the end point instead.
    b->insere(1, std::make_unique<t_element_bezier>());
    ASSERT_EQ(b->GetCount(), 4);
    for (int32_t k = 0; k < 4; ++k)
        EXPECT_THAT(b->get_element(1)->get_point_controle(k), NearVec(t_vect2{3, 0}, 0)) << k;
    b->insere(9, std::make_unique<t_element_bezier>());
    for (int32_t k = 0; k < 4; ++k)
        EXPECT_THAT(b->get_element(4)->get_point_controle(k), NearVec(t_vect2{9, 0}, 0)) << k;

    t_bezier empty;
    auto e = element({t_vect2{1, 1}, {2, 2}, {3, 2}, {4, 1}});
    // With no neighbour to join, the element keeps its ends (1, 1) and (4, 1), but its inner
    // points go to the thirds of that line: (2, 1) replaces (2, 2).
    empty.insere(3, std::move(e));
    ASSERT_EQ(empty.GetCount(), 1);
    EXPECT_THAT(empty.get_element(0)->get_point_controle(1), NearVec(t_vect2{2, 1}, 1e-6));

    // set_element hands the replaced element back to the caller, with its points unchanged.
    auto old = b->set_element(0, element({t_vect2{0, 0}, {0, 0}, {0, 0}, {0, 0}}));
    ASSERT_NE(old, nullptr);
    EXPECT_THAT(old->get_point_controle(1), NearVec(t_vect2{1, 1}, 0));
}

// A parameter far outside 0..1 extrapolates the end element on its side, and NaN picks the first
// element: no index is made from the value itself.
TEST(BezierPath, ParametersFarOutsideThePathNameAnEndElement) {
    auto b = three_elements();
    for (const float p : {1e12f, std::numeric_limits<float>::infinity()}) {
        float t = 0.0f;
        EXPECT_EQ(b->IndiceEtTempsElementCorrespondant(p, t), 2) << p;
        // The local parameter stops at 0.999, not 1, so a split at this place still leaves a
        // second piece of some length.
        EXPECT_FLOAT_EQ(t, 0.999f);
    }
    for (const float p : {1e12f, -1e12f}) {
        // Computed in double: three elements give x = 3p, and the end element takes x less its own
        // index, narrowed to float at the end. The comparison is exact, so the code under test
        // must round in the same order.
        const double x = 3.0 * double(p);
        const int32_t fin = p > 0.0f ? 2 : 0;
        EXPECT_EQ(b->coordonnees(p), b->get_element(fin)->coordonnees(static_cast<float>(x - fin))) << p;
    }
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Starts at 1 so that the 0 checked below proves that t was written.
    float t = 1.0f;
    EXPECT_EQ(b->IndiceEtTempsElementCorrespondant(nan, t), 0);
    EXPECT_EQ(t, 0.0f);
    EXPECT_TRUE(std::isnan(b->coordonnees(nan)[0]));
}

TEST(BezierPath, ParametersAndSplitting) {
    auto b = three_elements();
    EXPECT_THAT(b->coordonnees(0.0f), NearVec(t_vect2{0, 0}, 0));
    EXPECT_THAT(b->coordonnees(1.0f), NearVec(t_vect2{9, 0}, 1e-6));
    // With three elements a path parameter p falls at 3p: the whole part selects the element and
    // the fraction is its local parameter. So 1/3 is the first inner node, and 0.5 gives 1.5, the
    // middle of element 1.
    EXPECT_THAT(b->coordonnees(1.0f / 3.0f), NearVec(t_vect2{3, 0}, 1e-5));
    EXPECT_THAT(b->coordonnees(0.5f), NearVec(b->get_element(1)->coordonnees(0.5f), 1e-5));
    EXPECT_NEAR(b->temps_correspondant({4.5f, -0.75f}), 0.5f, 1e-4);
    float t = 0;
    EXPECT_EQ(b->IndiceEtTempsElementCorrespondant(0.5f, t), 1);
    EXPECT_NEAR(t, 0.5f, 1e-6);
    EXPECT_EQ(b->IndiceEtTempsElementCorrespondant(1.0f, t), 2);
    EXPECT_FLOAT_EQ(t, 0.999f);

    auto one = std::make_unique<t_bezier>();
    one->ajoute(element({t_vect2{0, 0}, {0, 3}, {3, 3}, {3, 0}}));
    const t_vect2 at = one->get_element(0)->coordonnees(0.999f);
    // A split at 1 cuts at 0.999 and returns the id of the new node, 10, since there is one
    // element before it.
    EXPECT_EQ(one->diviser(1.0f), 10);
    ASSERT_EQ(one->GetCount(), 2);
    EXPECT_THAT(one->get_point_controle(10), NearVec(at, 1e-5));
    EXPECT_THAT(one->get_point_controle(1), NearVec(t_vect2{3, 0}, 0));
    // The halves trace the original curve.
    auto whole = element({t_vect2{0, 0}, {0, 3}, {3, 3}, {3, 0}});
    // The first half covers 0 to 0.999 of the curve, so its middle is at 0.5 * 0.999 = 0.4995 of
    // the whole.
    EXPECT_THAT(one->get_element(0)->coordonnees(0.5f), NearVec(whole->coordonnees(0.4995f), 1e-5));

    auto straight = polyline_path_bezier({{0, 0}, {6, 0}});
    EXPECT_EQ(straight->diviser(0.5f), 10);
    EXPECT_TRUE(straight->get_element(0)->GetSegment());
    EXPECT_TRUE(straight->get_element(1)->GetSegment());
    // The second piece runs from (3, 0) to (6, 0) with its inner points at the thirds, hence (4,
    // 0) and not the midpoint 4.5.
    EXPECT_THAT(straight->get_element(1)->get_point_controle(1), NearVec(t_vect2{4, 0}, 1e-6));
    EXPECT_EQ(t_bezier().diviser(0.5f), 0);
}

TEST(BezierPath, DeletingNodesAndDegenerateElements) {
    auto b = three_elements();
    // Removing an inner node joins its two elements: P0 and P1 come from the first, P2 and P3 from
    // the second, and the handles next to the node are dropped. Removing an end drops the end
    // element.
    b->supprimer_point(10);
    ASSERT_EQ(b->GetCount(), 2);
    EXPECT_EQ(b->get_element(0)->GetP(), (t_4_points{t_vect2{0, 0}, {1, 1}, {5, -1}, {6, 0}}));
    b->supprimer_point(1);
    ASSERT_EQ(b->GetCount(), 1);
    b->supprimer_point(0); // fewer than two elements: nothing
    EXPECT_EQ(b->GetCount(), 1);
    auto c = three_elements();
    c->supprimer_point(0);
    EXPECT_THAT(c->get_point_controle(0), NearVec(t_vect2{3, 0}, 0));
    // 3 is a handle, and 20 is the end node of a path that now has two elements; neither names an
    // inner node, so both calls change nothing.
    c->supprimer_point(3);
    c->supprimer_point(20);
    EXPECT_EQ(c->GetCount(), 2);

    // A lone point stays.
    auto lone = polyline_path_bezier({{1, 1}});
    lone->SupprimerDoublons();
    EXPECT_EQ(lone->GetCount(), 1);
    // A zero-length straight element merges with the curve after it.
    auto d = std::make_unique<t_bezier>();
    d->ajoute(line({1, 1}, {1, 1}));
    d->ajoute(element({t_vect2{1, 1}, {2, 3}, {4, 3}, {5, 1}}));
    // The same joining rule applies: the zero-length piece supplies P0 and P1, both (1, 1), and
    // the curve's own first handle (2, 3) is lost.
    d->SupprimerDoublons();
    ASSERT_EQ(d->GetCount(), 1);
    EXPECT_EQ(d->get_element(0)->GetP(), (t_4_points{t_vect2{1, 1}, {1, 1}, {4, 3}, {5, 1}}));
    // A point at the end merges into its predecessor.
    auto e = polyline_path_bezier({{0, 0}, {5, 0}, {5, 0}});
    e->SupprimerDoublons();
    ASSERT_EQ(e->GetCount(), 1);
    EXPECT_THAT(e->get_point_controle(1), NearVec(t_vect2{5, 0}, 0));
}

TEST(BezierPath, ClosingStartingAtAnElementAndJoiningPaths) {
    auto b = polyline_path_bezier({{0, 0}, {1000, 0}, {1000, 500}, {0, 0.5f}});
    EXPECT_TRUE(b->isFerme());
    // Id 8 moves the end alone. The gap grows from 0.5 to 2, too wide for a frame of 1000.
    b->set_point_controle(8, {0, 2});
    EXPECT_FALSE(b->isFerme());
    // Closing adds a straight element from (0, 2) back to (0, 0), so its handles sit at (0, 1).
    // isFerme measures the gap, while Getferme returns the stored flag that this call sets.
    b->fermer();
    EXPECT_TRUE(b->Getferme());
    ASSERT_EQ(b->GetCount(), 4);
    EXPECT_THAT(b->get_point_controle(1), NearVec(t_vect2{0, 0}, 0));
    EXPECT_THAT(b->get_point_controle(4), NearVec(t_vect2{0, 1}, 0));
    b->fermer(); // already closed: no new element
    EXPECT_EQ(b->GetCount(), 4);
    // The elements are rotated so that number 2 comes first, giving the order 2, 3, 0, 1.
    b->StartBezierWithElem(2);
    EXPECT_THAT(b->get_point_controle(0), NearVec(t_vect2{1000, 500}, 0));
    // The index wraps: 6 modulo 4 is 2, which is now the original element 0 at (0, 0). Clamping to
    // 3 would start at (1000, 0).
    b->StartBezierWithElem(6);
    EXPECT_THAT(b->get_point_controle(0), NearVec(t_vect2{0, 0}, 0));

    auto a = polyline_path_bezier({{0, 0}, {1, 0}});
    auto c = polyline_path_bezier({{5, 0}, {3, 0}, {1, 0}});
    // True turns the other path around first, so it runs (1, 0), (3, 0), (5, 0) and meets the end
    // of this one. With false its direction is kept.
    a->AjouteBezier(*c, true);
    ASSERT_EQ(a->GetCount(), 3);
    EXPECT_THAT(a->get_point_controle(10), NearVec(t_vect2{1, 0}, 0));
    EXPECT_THAT(a->get_point_controle(1), NearVec(t_vect2{5, 0}, 0));
    a->InsereBezierAuDebut(*polyline_path_bezier({{-3, 0}, {-1, 0}, {0, 0}}), false);
    EXPECT_THAT(a->get_point_controle(0), NearVec(t_vect2{-3, 0}, 0));
    EXPECT_EQ(a->GetCount(), 5);
    a->InsereBezierAuDebut(*polyline_path_bezier({{-3, 0}, {-4, 0}}), true);
    EXPECT_THAT(a->get_point_controle(0), NearVec(t_vect2{-4, 0}, 0));
    EXPECT_THAT(a->get_point_controle(10), NearVec(t_vect2{-3, 0}, 0));
    // Source and target are the same list here, so the number of elements to copy must not grow
    // with the appending: 6 become 12.
    a->AjouteBezier(*a, false); // a path appended to itself doubles
    EXPECT_EQ(a->GetCount(), 12);

    t_polygone_2d nodes;
    polyline_path_bezier({{0, 0}, {1, 0}, {1, 1}})->FillPolyWithControlPoints(nodes);
    ASSERT_EQ(nodes.GetCount(), 3);
    EXPECT_THAT(nodes.dernier(), NearVec(t_vect2{1, 1}, 0));
}

TEST(BezierPath, IsFermeMeasuresTheGapAgainstTheFrame) {
    // L = 1000: a gap of 0.5 is closed, 2 is not.
    EXPECT_TRUE(polyline_path_bezier({{0, 0}, {1000, 0}, {1000, 10}, {0.5f, 0}})->isFerme());
    EXPECT_FALSE(polyline_path_bezier({{0, 0}, {1000, 0}, {1000, 10}, {2, 0}})->isFerme());
}

TEST(BezierPath, MeasuresOfThePolygon) {
    auto square = polyline_path_bezier({{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}});
    EXPECT_FLOAT_EQ(square->GetLdev(), 8);
    EXPECT_FLOAT_EQ(square->Getsurface(), 4);
    EXPECT_THAT(square->Getcentre(), NearVec(t_vect2{1, 1}, 1e-6));
    // Straight pieces add just their ends and a shared node counts once: 4 + 1 = 5. The fine
    // polygon samples straight pieces too: 4 * 50 + 1 = 201.
    EXPECT_EQ(square->GetPolygone().GetCount(), 5);
    EXPECT_EQ(square->GetPolygone_precis().GetCount(), 201);
    // The corner (2, 2) moves out to (3, 3), which raises the area from 4 to 6. A stale cached
    // value would still say 4.
    square->set_point_controle(20, {3, 3});
    EXPECT_GT(square->Getsurface(), 4); // caches follow the path edits
    t_bezier empty;
    EXPECT_EQ(empty.GetLdev(), 0);
    EXPECT_EQ(empty.Getsurface(), 0);
    EXPECT_THAT(empty.Getcentre(), NearVec(t_vect2{0, 0}, 0));
    EXPECT_EQ(empty.GetPolygone().GetCount(), 0);

    // A half-unit-deep arch over a chord of 2: depth 0.25 of the chord at the middle, left side.
    auto arch = polyline_path_bezier({{0, 0}, {1, 0.5f}, {2, 0}});
    // The depth is divided by the chord: 0.5 / 2 = 0.25 at the top. At 0.25 the path is halfway up
    // the first piece, at height 0.25, so the result is 0.125.
    EXPECT_NEAR(arch->Creux_at(0.5f), 0.25f, 1e-5);
    EXPECT_NEAR(arch->Creux_at(0.25f), 0.125f, 1e-5);
}

// A developed outline of a hundred thousand pieces measures what its points give: a float sum
// came out 0.06 % long and 0.09 % small.
TEST(BezierPath, MeasuresOfManyPiecesAreSummedWithoutDrift) {
    constexpr int kPerSide = 25000;
    // The fifth corner repeats the first, so side + 1 stays in range and the outline closes. Lying
    // near (1000, 1000) makes the area and centre sums subtract large, nearly equal products,
    // where rounding shows.
    const std::array<t_vect2, 5> corners{
        {{1000, 1000}, {1100, 1000}, {1100, 1100}, {1000, 1100}, {1000, 1000}}};
    t_bezier outline;
    for (size_t side = 0; side < 4; ++side)
        for (int k = 0; k < kPerSide; ++k) {
            // The end of one piece and the start of the next come from the same expression with
            // the same j, so they are bit for bit equal and leave no gaps.
            const auto at = [&](int j) {
                const float t = float(j) / kPerSide;
                return t_vect2{corners[side][0] + t * (corners[side + 1][0] - corners[side][0]),
                               corners[side][1] + t * (corners[side + 1][1] - corners[side][1])};
            };
            outline.ajoute(line(at(k), at(k + 1)));
        }
    outline.Setferme(true);
    EXPECT_NEAR(outline.GetLdev(), 400.0, 400.0 * 1e-6);
    EXPECT_NEAR(outline.Getsurface(), 10000.0, 10000.0 * 1e-6);
    EXPECT_THAT(outline.Getcentre(), NearVec(t_vect2{1050, 1050}, 1e-3));
}

TEST(BezierPath, TransformsMoveEveryPointOnce) {
    auto b = three_elements();
    // Translation subtracts its arguments: (0, 0) goes to (-1, -2). Pass the point that is to
    // become the new origin, not the shift.
    b->Translation(1, 2);
    EXPECT_THAT(b->get_point_controle(0), NearVec(t_vect2{-1, -2}, 0));
    EXPECT_THAT(b->get_point_controle(11), NearVec(t_vect2{1, -1}, 0));
    EXPECT_THAT(b->get_point_controle(4), NearVec(t_vect2{7, 0}, 0));
    auto reference = three_elements();
    auto c = three_elements();
    c->SetWidth(1.5f);
    c->ChangeEchelle('Y', 2);
    for (int32_t i = 0; i < 3; ++i)
        for (int32_t k = 0; k < 4; ++k) {
            const t_vect2 p = reference->get_element(i)->get_point_controle(k);
            EXPECT_THAT(c->get_element(i)->get_point_controle(k), NearVec(t_vect2{p[0], 2 * p[1]}, 0));
        }
    EXPECT_EQ(c->GetWidth(), 3);
    c->ChangeEchelle('X', 0.5f);
    EXPECT_THAT(c->get_point_controle(1), NearVec(t_vect2{4.5f, 0}, 0));
    // Point 4 was (8, 2), then (8, 4) after Y and (4, 4) after X, and now becomes (8, 8). The
    // width went 1.5, 3, 1.5 and back to 3.
    c->ChangeEchelleXY(2);
    EXPECT_THAT(c->get_point_controle(4), NearVec(t_vect2{8, 8}, 0));
    EXPECT_EQ(c->GetWidth(), 3); // every scaling scales the width

    auto d = three_elements();
    // The turn is counterclockwise about the origin: (9, 0) goes to (0, 9).
    d->Pivote(static_cast<float>(std::numbers::pi / 2));
    EXPECT_THAT(d->get_point_controle(1), NearVec(t_vect2{0, 9}, 1e-5));
    // Mirrors across the horizontal line y = 1, so y becomes 2 * 1 - 9 = -7. SymetrieAxeY does the
    // same to x across x = 1: 2 - 0 = 2.
    d->SymetrieAxeX(1);
    EXPECT_THAT(d->get_point_controle(1), NearVec(t_vect2{0, -7}, 1e-5));
    d->SymetrieAxeY(1);
    EXPECT_THAT(d->get_point_controle(1), NearVec(t_vect2{2, -7}, 1e-5));

    auto e = three_elements();
    e->RotationHoriz({3, 0}, {3, 5}); // (0, 1) onto (1, 0): a quarter turn clockwise about (3, 0)
    EXPECT_THAT(e->get_point_controle(1), NearVec(t_vect2{3, -6}, 1e-5));
    // The first point is the centre, and the direction to the second is turned onto the direction
    // to the third: (0, -1) onto (1, 0).
    e->Rotation3pts({3, 0}, {3, -1}, {4, 0}); // a quarter turn back
    EXPECT_THAT(e->get_point_controle(1), NearVec(t_vect2{9, 0}, 1e-5));
    EXPECT_THAT(e->get_point_controle(3), NearVec(t_vect2{1, 1}, 1e-5));

    // Straight elements stay straight.
    auto f = polyline_path_bezier({{0, 0}, {3, 0}});
    f->Translation(-1, 0);
    // The line now runs from (1, 0) to (4, 0), with its handles at the midpoint 2.5.
    EXPECT_THAT(f->get_point_controle(3), NearVec(t_vect2{2.5f, 0}, 1e-6));
}

TEST(BezierPath, CopiesAndTransfer) {
    auto b = three_elements();
    b->SetBezierLayerIdent("Layer");
    b->SetWidth(2);
    b->SetCouleur({1, 2, 3});
    b->Setferme(true);
    b->Setprecision(7);
    b->Getind_pt_select().ajouter(20);
    // The second argument decides whether the selection is copied. Elements are duplicated, so the
    // copy can be edited without touching the source.
    auto c = t_bezier::copie(*b, true);
    EXPECT_EQ(c->GetCount(), 3);
    EXPECT_EQ(c->GetBezierLayerIdent(), "Layer");
    EXPECT_EQ(c->GetCouleur(), (t_coulRGB{1, 2, 3}));
    EXPECT_TRUE(c->Getferme());
    EXPECT_EQ(c->Getprecision(), 0); // not copied
    EXPECT_EQ(c->Getind_pt_select().GetCount(), 1);
    EXPECT_EQ(t_bezier::copie(*b, false)->Getind_pt_select().GetCount(), 0);
    EXPECT_NE(c->get_element(0), b->get_element(0));

    auto small = polyline_path_bezier({{0, 0}, {1, 1}});
    // Replaces the three elements by the single one of `small` and takes over its open state as
    // well.
    c->transferer(*small, false, false);
    EXPECT_EQ(c->GetCount(), 1);
    EXPECT_FALSE(c->Getferme());
    EXPECT_THAT(c->get_point_controle(1), NearVec(t_vect2{1, 1}, 0));
    // With the second argument true the elements stay as they are: the count remains 1 although
    // `b` has three.
    c->transferer(*b, true, false);
    EXPECT_EQ(c->GetCount(), 1);
    EXPECT_EQ(c->GetBezierLayerIdent(), "Layer");
}

TEST(BezierList, MergingTouchingPaths) {
    // A ends where B ends, B starts where C starts: B turned is appended to A, then C.
    t_liste_bezier list;
    list.ajouter_element(polyline_path_bezier({{0, 0}, {1, 0}}));
    list.ajouter_element(polyline_path_bezier({{2, 0}, {1, 0}}));
    list.ajouter_element(polyline_path_bezier({{2, 0}, {3, 0}}));
    // The merged path grows at the front of the list: A takes in B turned around and then ends at
    // (2, 0), where C starts. Three paths become one in a single call.
    list.FusionnerElementsJointifsConsecutifs();
    ASSERT_EQ(list.GetCount(), 1);
    const t_bezier& m = *list.get_element(0);
    ASSERT_EQ(m.GetCount(), 3);
    EXPECT_THAT(m.get_point_controle(10), NearVec(t_vect2{1, 0}, 0));
    EXPECT_THAT(m.get_point_controle(20), NearVec(t_vect2{2, 0}, 0));
    EXPECT_THAT(m.get_point_controle(1), NearVec(t_vect2{3, 0}, 0));

    // Starts meeting: the other path turned goes in front; closed and far paths stay apart.
    t_liste_bezier other;
    other.ajouter_element(polyline_path_bezier({{0, 0}, {1, 0}}));
    other.ajouter_element(polyline_path_bezier({{0, 0}, {-1, 0}}));
    // This path starts at (-1, 0), where the merged path before it also starts, but it is closed
    // and so must not be joined.
    other.ajouter_element(polyline_path_bezier({{-1, 0}, {-1, 1}, {-1, 0}}));
    other.ajouter_element(polyline_path_bezier({{7, 7}, {8, 8}}));
    other.FusionnerElementsJointifsConsecutifs();
    ASSERT_EQ(other.GetCount(), 3);
    EXPECT_THAT(other.get_element(0)->get_point_controle(0), NearVec(t_vect2{-1, 0}, 0));
    EXPECT_THAT(other.get_element(0)->get_point_controle(1), NearVec(t_vect2{1, 0}, 0));
    // The list clamps indices as a path does, and after vider it also returns null.
    EXPECT_EQ(other.get_element(9), other.get_element(2));
    other.supprimer_element(0);
    EXPECT_EQ(other.GetCount(), 2);
    auto copy = t_liste_bezier::copie(other, false);
    EXPECT_EQ(copy->GetCount(), 2);
    other.vider();
    EXPECT_EQ(other.get_element(0), nullptr);
}

} // namespace
} // namespace tv
