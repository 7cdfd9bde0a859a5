/*
 * Checks how t_polygone_3d finds a point at a given distance along a polyline, and how it is cut,
 * lengthened, split into fragments and morphed. Most cases use an L-shaped polyline of two
 * segments of 10, so a distance above 10 must turn the corner and one above 20 runs off the end.
 * Tables pair each input with the expected point and, where it is returned, the index. The index
 * does not mean the same in every method: past the end it is the last segment for some and the
 * last point for others. Closed squares cover the cases where an index range wraps past the
 * closing point.
 */
#include "curves/polygone_3d.h"

#include "platform/exceptions.h"
#include "polygone_3d_test_shapes.h"
#include "support/float_matchers.h"

#include <gtest/gtest.h>

#include <vector>

namespace tv {
namespace {

using test::circle3;
using test::NearVec;
using test::poly3;
using test::square3;

const t_vect3 kOriginPolygone3dPositions{0, 0, 0};

// (0,0,0) -> (10,0,0) -> (10,10,0): 20 long.
t_polygone_3d elbow() {
    return poly3({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
}

// A wrong count ends only this helper, before an element that does not exist is read; the calling
// test carries on with its next check.
void expect_points(const t_liste_vect3& p, const std::vector<t_vect3>& expected, float tol = 1e-5f) {
    ASSERT_EQ(p.GetCount(), int32_t(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_THAT(p.get_element(int32_t(i)), NearVec(expected[i], tol)) << "point " << i;
}

TEST(Polygone3dPositions, PointAtDevelopedLength) {
    const t_polygone_3d seg = poly3({{0, 0, 0}, {10, 0, 0}});
    const t_polygone_3d l = elbow();
    struct Case {
        const char* what;
        const t_polygone_3d* p;
        float dist;
        bool limitMin, limitMax;
        t_vect3 expected;
        int32_t indice;
    };
    // A distance that falls on a vertex belongs to the segment ending there, so 10 gives index 0.
    // 12 leaves 2 for segment 1, hence (10, 2, 0), and 25 continues the last segment 5 past its
    // end unless limitMax holds it back. Beyond either end the index stays that of the first or
    // last segment.
    const Case cases[] = {
        {"behind, extended", &seg, -1, false, false, {-1, 0, 0}, 0},
        {"behind, limited", &seg, -1, true, false, {0, 0, 0}, 0},
        {"past the end, limited", &seg, 15, false, true, {10, 0, 0}, 0},
        {"past the end, extended", &seg, 15, false, false, {15, 0, 0}, 0},
        {"on the second segment", &l, 12, true, true, {10, 2, 0}, 1},
        {"on a vertex", &l, 10, true, true, {10, 0, 0}, 0},
        {"past the bend, extended", &l, 25, false, false, {10, 15, 0}, 1},
        {"past the bend, limited", &l, 25, false, true, {10, 10, 0}, 1},
    };
    for (const Case& c : cases) {
        int32_t indice = -7;
        EXPECT_THAT(c.p->PointaDev(c.dist, indice, c.limitMin, c.limitMax), NearVec(c.expected, 1e-5))
            << c.what;
        EXPECT_EQ(indice, c.indice) << c.what;
    }
    int32_t indice = -7;
    // An empty polyline gives the origin and index 0, where PointaRel below reports -1.
    EXPECT_THAT(t_polygone_3d().PointaDev(3, indice, false, false), NearVec(kOriginPolygone3dPositions, 0));
    EXPECT_EQ(indice, 0);
    EXPECT_THAT(poly3({{1, 2, 3}}).PointaDev(3, false, false), NearVec(t_vect3{1, 2, 3}, 0));
}

TEST(Polygone3dPositions, PointAtRelativePosition) {
    const t_polygone_3d l = elbow();
    // The last segment has no length: going on past the end follows the one before it.
    const t_polygone_3d deadEnd = poly3({{0, 0, 0}, {10, 0, 0}, {10, 0, 0}});
    struct Case {
        const char* what;
        const t_polygone_3d* p;
        // pourcent is a fraction of 1, and L is the developed length, which the caller has to
        // supply: 0.75 of 20 is 15.
        float pourcent, L;
        bool prolonge;
        t_vect3 expected;
        int32_t indice;
    };
    // prolonge matters only past the end: -0.1 * 20 = -2 extends the first segment backwards even
    // when it is false. 1.2 * 20 = 24 lies 4 past the end, giving (10, 14, 0), and the index is
    // then that of the last point, 2. For deadEnd, 1.5 * 10 = 15 goes 5 further along x.
    const Case cases[] = {
        {"first segment", &l, 0.25f, 20, false, {5, 0, 0}, 0},
        {"second segment", &l, 0.75f, 20, false, {10, 5, 0}, 1},
        {"before the start", &l, -0.1f, 20, false, {-2, 0, 0}, 0},
        {"past the end, kept", &l, 1.2f, 20, false, {10, 10, 0}, 2},
        {"past the end, prolonged", &l, 1.2f, 20, true, {10, 14, 0}, 2},
        {"past a null last segment", &deadEnd, 1.5f, 10, true, {15, 0, 0}, 2},
    };
    for (const Case& c : cases) {
        int32_t indice = -7;
        EXPECT_THAT(c.p->PointaRel(c.pourcent, c.L, indice, c.prolonge), NearVec(c.expected, 1e-5)) << c.what;
        EXPECT_EQ(indice, c.indice) << c.what;
    }
    int32_t indice = -7;
    EXPECT_THAT(poly3({{1, 2, 3}}).PointaRel(0.5f, 1, indice, true), NearVec(t_vect3{1, 2, 3}, 0));
    EXPECT_EQ(indice, 0);
    EXPECT_THAT(t_polygone_3d().PointaRel(0.5f, 1, indice, true), NearVec(kOriginPolygone3dPositions, 0));
    EXPECT_EQ(indice, -1);
}

TEST(Polygone3dPositions, PointAtPositionBetweenTwoIndices) {
    const t_polygone_3d p = poly3({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
    struct Case {
        float pos;
        int32_t start, stop;
        bool depasse;
        t_vect3 expected;
        int32_t indice;
    };
    // pos is measured from point start, not from the beginning of the polyline: from point 1, 15
    // is 10 up and 5 to the left, (5, 10, 0). depasse lets the point leave the range along the
    // first or last segment within it, so -2 gives (10, -2, 0) rather than stepping back onto
    // segment 0. When stop is not after start, the start point is returned whatever pos is.
    const Case cases[] = {
        {5, 1, 3, false, {10, 5, 0}, 1},  {15, 1, 3, false, {5, 10, 0}, 2}, {25, 1, 3, false, {0, 10, 0}, 3},
        {25, 1, 3, true, {-5, 10, 0}, 3}, {-2, 1, 3, false, {10, 0, 0}, 1}, {-2, 1, 3, true, {10, -2, 0}, 1},
        {5, 2, 2, true, {10, 10, 0}, 2},  {5, 3, 1, true, {0, 10, 0}, 3},
    };
    for (const Case& c : cases) {
        int32_t indice = -7;
        EXPECT_THAT(p.TrouvePointAPos(c.pos, c.start, c.stop, indice, c.depasse), NearVec(c.expected, 1e-5))
            << c.pos << " from " << c.start << " to " << c.stop;
        EXPECT_EQ(indice, c.indice) << c.pos << " from " << c.start << " to " << c.stop;
    }
    int32_t indice = 0;
    // Only 10 is left after point 2, so 50 sends the walk on towards index 9, which does not
    // exist.
    EXPECT_THROW(p.TrouvePointAPos(50, 2, 9, indice, false), EListError);
}

TEST(Polygone3dPositions, IncrementalWalkForwardAndBackward) {
    const t_polygone_3d l = elbow();
    // idx and cur carry the walk from one call to the next: cur is the length already covered up
    // to vertex idx. Both must be set again before a new walk begins.
    int32_t idx = 0;
    float cur = 0;
    EXPECT_THAT(l.calculerPointIntermediaireSurPoly(idx, 1, 5, cur), NearVec(t_vect3{5, 0, 0}, 1e-5));
    EXPECT_THAT(l.calculerPointIntermediaireSurPoly(idx, 1, 15, cur), NearVec(t_vect3{10, 5, 0}, 1e-5));
    EXPECT_EQ(idx, 1);
    EXPECT_FLOAT_EQ(cur, 10);
    // At the end the state stays on the last segment, idx 1 and cur 10, instead of moving to the
    // last point.
    EXPECT_THAT(l.calculerPointIntermediaireSurPoly(idx, 1, 20, cur), NearVec(t_vect3{10, 10, 0}, 0));
    EXPECT_EQ(idx, 1);
    EXPECT_FLOAT_EQ(cur, 10);

    // Backwards, the walk starts from the last vertex and distances are counted from that end.
    idx = 2;
    cur = 0;
    EXPECT_THAT(l.calculerPointIntermediaireSurPoly(idx, -1, 5, cur), NearVec(t_vect3{10, 5, 0}, 1e-5));
    // 10 leads back to the corner and the other 2 run along the first segment, giving (8, 0, 0).
    EXPECT_THAT(l.calculerPointIntermediaireSurPoly(idx, -1, 12, cur), NearVec(t_vect3{8, 0, 0}, 1e-5));
    EXPECT_EQ(idx, 1);
    EXPECT_THAT(l.calculerPointIntermediaireSurPoly(idx, -1, 25, cur),
                NearVec(kOriginPolygone3dPositions, 0));
}

TEST(Polygone3dPositions, PointAtChordPosition) {
    const t_polygone_3d zig = poly3({{0, 0, 0}, {2, 1, 0}, {4, -1, 0}, {6, 0, 0}});
    struct Case {
        float pos;
        bool relative;
        t_vect3 expected;
    };
    // Positions are measured along the straight line between the ends, here x from 0 to 6, not
    // along the zigzag. 0.5 means x = 3, halfway down the middle segment. Outside the chord the
    // end segments are extended at their own slope of 0.5, so 7 gives (7, 0.5, 0) and -1 gives
    // (-1, -0.5, 0).
    const Case cases[] = {
        {0.5f, true, {3, 0, 0}},
        {1, false, {1, 0.5f, 0}},
        {7, false, {7, 0.5f, 0}},
        {-1, false, {-1, -0.5f, 0}},
    };
    for (const Case& c : cases)
        EXPECT_THAT(zig.PointaPos(c.pos, c.relative), NearVec(c.expected, 1e-5)) << c.pos;
    // A last segment that does not advance along the chord cannot be extended: its end.
    EXPECT_THAT(poly3({{0, 0, 0}, {10, 0, 0}, {10, 0, 0}}).PointaPos(12, false),
                NearVec(t_vect3{10, 0, 0}, 0));
    EXPECT_THAT(poly3({{1, 2, 3}}).PointaPos(0.3f, true), NearVec(t_vect3{1, 2, 3}, 0));
    EXPECT_THAT(t_polygone_3d().PointaPos(0.3f, true), NearVec(kOriginPolygone3dPositions, 0));
}

TEST(Polygone3dLength, LimitToDevelopedLength) {
    struct Case {
        float longueur;
        std::vector<t_vect3> expected;
    };
    // A length at or above the total changes nothing. 15 keeps the corner and cuts the second
    // segment at 5. Zero or a negative length still leaves the first point, so the polyline never
    // becomes empty.
    const Case cases[] = {
        {25, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}},
        {20, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}},
        {15, {{0, 0, 0}, {10, 0, 0}, {10, 5, 0}}},
        {5, {{0, 0, 0}, {5, 0, 0}}},
        {10, {{0, 0, 0}, {10, 0, 0}}}, // ends exactly on a vertex
        {0, {{0, 0, 0}}},
        {-3, {{0, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.longueur);
        t_polygone_3d p = elbow();
        p.LimiterALongueurDev(c.longueur);
        expect_points(p, c.expected);
    }
    t_polygone_3d one = poly3({{1, 1, 1}});
    one.LimiterALongueurDev(0);
    EXPECT_EQ(one.GetCount(), 1);
}

TEST(Polygone3dLength, ProlongAtEitherEnd) {
    t_polygone_3d added = elbow();
    // The two flags after the length choose the start and the end. The last one decides between
    // adding new points, as here, and moving the existing ends.
    added.prolongerDe(2, true, true, true);
    expect_points(added, {{-2, 0, 0}, {0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {10, 12, 0}});

    t_polygone_3d moved = elbow();
    moved.prolongerDe(2, true, true, false);
    expect_points(moved, {{-2, 0, 0}, {10, 0, 0}, {10, 12, 0}});

    t_polygone_3d shortened = elbow();
    // A negative length shortens: the end moves back from y = 10 to y = 7, and the start is left
    // alone because its flag is false.
    shortened.prolongerDe(-3, false, true, false);
    expect_points(shortened, {{0, 0, 0}, {10, 0, 0}, {10, 7, 0}});

    t_polygone_3d one = poly3({{1, 1, 1}});
    // One point has no direction to extend along, so nothing is added.
    one.prolongerDe(2, true, true, true);
    EXPECT_EQ(one.GetCount(), 1);
}

TEST(Polygone3dFragments, FragmentsByIndexWrapPastTheClosingPoint) {
    const t_polygone_3d p = poly3({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}, {0, 0, 0}});
    // Points 5 and 0 are the same place. Going from 3 to 1 takes 3, 4 and 5, then continues at 1,
    // so the closing point appears once.
    expect_points(*p.fragment3d(3, 1), {{2, 1, 0}, {0, 1, 0}, {0, 0, 0}, {1, 0, 0}});
    expect_points(*p.fragment3d(1, 3), {{1, 0, 0}, {2, 0, 0}, {2, 1, 0}});
    expect_points(*p.fragment3d(5, 1), {{0, 0, 0}, {1, 0, 0}});
    // Indices must lie within 0 to 5; wrapping does not make -1 or 6 valid.
    EXPECT_THROW(p.fragment3d(4, -1), EListError);
    EXPECT_THROW(p.fragment3d(0, 6), EListError);
}

TEST(Polygone3dFragments, AngleThresholdWidensToTheCorners) {
    const t_polygone_3d sq = square3(10, 10); // corners at 0, 10, 20, 30 (and 40 = 0)
    // Each end moves outwards to the nearest corner, 5 back to 0 and 15 on to 20, which makes 21
    // points.
    const auto f = sq.fragmentAvecSeuilAngle(5, 15, 0.5f);
    ASSERT_EQ(f->GetCount(), 21);
    EXPECT_THAT(f->premier(), NearVec(t_vect3{0, 0, 0}, 1e-5));
    EXPECT_THAT(f->dernier(), NearVec(t_vect3{10, 10, 0}, 1e-5));

    // 35 goes back to 30 and 5 on to 10. Points 30 to 40 are 11 and points 1 to 10 are 10 more, so
    // the closing point sits at element 10 and is not doubled.
    const auto wrap = sq.fragmentAvecSeuilAngle(35, 5, 0.5f);
    ASSERT_EQ(wrap->GetCount(), 21);
    EXPECT_THAT(wrap->premier(), NearVec(t_vect3{0, 10, 0}, 1e-5));
    EXPECT_THAT(wrap->get_element(10), NearVec(t_vect3{0, 0, 0}, 1e-5));
    EXPECT_THAT(wrap->dernier(), NearVec(t_vect3{10, 0, 0}, 1e-5));

    // Already on a corner: nothing to widen.
    EXPECT_EQ(sq.fragmentAvecSeuilAngle(10, 20, 0.5f)->GetCount(), 11);
    // No corner at all: the indices given.
    const t_polygone_3d c = circle3(36, 1, true);
    EXPECT_EQ(c.fragmentAvecSeuilAngle(3, 8, 1.0f)->GetCount(), 6);
}

TEST(Polygone3dFragments, FragmentBetweenPercentagesDoesNotDoubleVertices) {
    const t_polygone_3d l = elbow();
    struct Case {
        float deb, fin;
        std::vector<t_vect3> expected;
    };
    // With a length of 20, 0.25 and 0.75 stand for 5 and 15, one on each side of the corner. 0.5
    // falls exactly on the corner, which must then appear once, whether it starts or ends the
    // fragment.
    const Case cases[] = {
        {0, 1, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}},
        {0.25f, 0.75f, {{5, 0, 0}, {10, 0, 0}, {10, 5, 0}}},
        {0.5f, 0.75f, {{10, 0, 0}, {10, 5, 0}}},
        {0.25f, 0.5f, {{5, 0, 0}, {10, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.deb << " to " << c.fin);
        expect_points(*l.fragmentPourcentage(c.deb, c.fin, l.longueur_dev()), c.expected);
    }
    const t_polygone_3d sq = square3(4, 2);
    // The full range must give back the stored points, mid-side points and closing point included.
    expect_points(*sq.fragmentPourcentage(0, 1, sq.longueur_dev()), sq.Elements());
    EXPECT_EQ(t_polygone_3d().fragmentPourcentage(0, 1, 0)->GetCount(), 0);
}

TEST(Polygone3dFragments, FillTheWayThatAvoidsAPoint) {
    const t_polygone_3d sq = square3(1, 10); // (0,0) (10,0) (10,10) (0,10) (0,0)
    // The ends lie close to vertices 1 and 3 without being on them. The way runs between those
    // vertices, and deb and fin take their place in the result.
    const t_vect3 deb{10, 0.1f, 0}, fin{0.1f, 10, 0};
    t_liste_vect3 way;
    sq.FillPolyFragmentPoint(deb, fin, {10, 10, 0}, way);
    expect_points(way, {deb, {0, 0, 0}, fin});
    way.vider();
    // The same two ends with the other corner to avoid: the way now goes round the opposite side.
    sq.FillPolyFragmentPoint(deb, fin, {0, 0, 0}, way);
    expect_points(way, {deb, {10, 10, 0}, fin});
    // Both ends near the same vertex.
    way.vider();
    sq.FillPolyFragmentPoint({0, 0, 0.1f}, {0, 0.1f, 0}, {5, 5, 0}, way);
    // Vertex 0 is nearest to both ends, so no vertex lies between them and only the ends remain.
    EXPECT_EQ(way.GetCount(), 2);
}

TEST(Polygone3dFragments, IndexOutsideSpan) {
    struct Case {
        int32_t a, b, c;
        bool expected;
    };
    // With a < b the bounds count as outside: 2 and 5 give true, 3 gives false. With a > b the
    // span wraps round the end, so 6 and 1 are inside and 3 is outside. When all three are equal
    // the result is false.
    const Case cases[] = {
        {2, 5, 3, false}, {2, 5, 7, true},  {2, 5, 2, true},  {2, 5, 5, true},
        {5, 2, 3, true},  {5, 2, 6, false}, {5, 2, 1, false}, {4, 4, 4, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IndexOutsideSpan(c.a, c.b, c.c), c.expected) << c.a << " " << c.b << " " << c.c;
}

TEST(Polygone3dFragments, MorphTowardsATarget) {
    const t_polygone_3d src = poly3({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}});
    const t_polygone_3d cible = poly3({{0, 2, 0}, {10, 2, 0}});
    // Each point moves towards the target point at the same relative length, by a share equal to
    // that length: 0 at the start, 0.5 in the middle, 1 at the end. (5, 0, 0) meets (5, 2, 0)
    // halfway at (5, 1, 0). With false the shares are reversed and the start lands on the target.
    expect_points(*MorphPoly3dTowards(src, cible, true), {{0, 0, 0}, {5, 1, 0}, {10, 2, 0}});
    expect_points(*MorphPoly3dTowards(src, cible, false), {{0, 2, 0}, {5, 1, 0}, {10, 0, 0}});
    // A source without length stays finite.
    const auto flat = MorphPoly3dTowards(poly3({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}), cible, true);
    // With no length to divide by, the first two points stay where they are and the last still
    // reaches the end of the target.
    expect_points(*flat, {{1, 1, 1}, {1, 1, 1}, {10, 2, 0}});
}

} // namespace
} // namespace tv
