/*
 * Exercises free functions that work on lists of floats, points and indices: interpolation,
 * extremes, searches, transforms, sorts, bounding box and thinning. Besides the results, the tests
 * pin how often an operation calls the list's invalider hook, which the two counting subclasses
 * record. Those subclasses are filled through Add and their counter is read without a reset, so
 * filling must not raise a notice. Edge cases fix the answers for empty lists, ties and NaN, on
 * which callers can depend.
 */
#include "foundation/list_ops.h"
#include "foundation/vect_math.h"

#include "support/float_matchers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <numbers>
#include <vector>

namespace tv {
namespace {

using test::NearVec;

t_liste_reels reels(std::initializer_list<float> values) {
    t_liste_reels l;
    for (float v : values)
        l.Ajouter(v);
    return l;
}

// Point lists that count the change notifications they receive.
class CountingVect2 : public t_liste_vect2 {
public:
    // Runs after calls has been set to 0, and the hook already dispatches to this class here. A
    // notice raised by Add would therefore show up in the counts the tests compare.
    CountingVect2(std::initializer_list<t_vect2> points) {
        for (const t_vect2& p : points)
            Add(p);
    }
    void invalider() override { ++calls; }
    int calls = 0;
};

class CountingVect3 : public t_liste_vect3 {
public:
    CountingVect3(std::initializer_list<t_vect3> points) {
        for (const t_vect3& p : points)
            Add(p);
    }
    // Point i gets x = i, so xs() tells which original positions survive an operation and in what
    // order.
    explicit CountingVect3(int n) {
        for (int i = 0; i < n; ++i)
            Add(t_vect3{float(i), 0, 0});
    }
    void invalider() override { ++calls; }
    std::vector<float> xs() const {
        std::vector<float> r;
        for (const t_vect3& p : *this)
            r.push_back(p[0]);
        return r;
    }
    int calls = 0;
};

std::vector<t_vect2> points(const t_liste_vect2& l) {
    return {l.begin(), l.end()};
}

// The position in the list is ratio * (count - 1): 0.25 * 2 = 0.5 lies halfway between 0 and 10
// and gives 5. Ratios outside 0..1 are not clamped but extend the line, so 1.5 reaches position 3
// and gives 30.
TEST(ListOpsTest, LinearInterpolationAndExtrapolation) {
    const t_liste_reels l = reels({0, 10, 20});
    struct Case {
        float ratio, expected;
    };
    for (Case c :
         {Case{0.25f, 5}, Case{0, 0}, Case{1, 20}, Case{1.5f, 30}, Case{-0.5f, -10}, Case{0.75f, 15}})
        EXPECT_FLOAT_EQ(Get_Valeur_interpo_lineaire(l, c.ratio), c.expected) << c.ratio;
    // An empty list answers 0, a single value is returned whatever the ratio, and a NaN ratio must
    // come out as NaN rather than be turned into an index.
    EXPECT_EQ(Get_Valeur_interpo_lineaire(reels({}), 0.5f), 0);
    EXPECT_EQ(Get_Valeur_interpo_lineaire(reels({7}), 3), 7);
    EXPECT_TRUE(std::isnan(Get_Valeur_interpo_lineaire(l, std::numeric_limits<float>::quiet_NaN())));
}

// Ties go to the lowest index. On an empty list the index is -1 and the value argument is still
// written, with 0.
TEST(ListOpsTest, ExtremesAndMean) {
    float v = -1;
    EXPECT_EQ(Get_IndiceMax(reels({1, 5, 5, 2}), v), 1);
    EXPECT_EQ(v, 5);
    EXPECT_EQ(Get_IndiceMin(reels({3, 1, 1}), v), 1);
    EXPECT_EQ(v, 1);
    EXPECT_EQ(Get_IndiceMax(reels({}), v), -1);
    EXPECT_EQ(v, 0);
    // The previous call left 0 in v; without this reset the next check could not tell a written 0
    // from an old one.
    v = -1;
    EXPECT_EQ(Get_IndiceMin(reels({}), v), -1);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(Get_Min(reels({4, -2, 3})), -2);
    EXPECT_EQ(Get_Min(reels({})), 0);
    EXPECT_FLOAT_EQ(Get_Moyenne(reels({1, 2, 6})), 3);
    // Unlike Get_Min, which answers 0 here, the mean of nothing is NaN, so a caller has to test
    // for it.
    EXPECT_TRUE(std::isnan(Get_Moyenne(reels({}))));
}

TEST(ListOpsTest, NearestValueAndThresholdSearch) {
    const t_liste_reels l = reels({9, 10.4f, 9.8f});
    // The distances to 10 are 1, 0.4 and 0.2. The smallest wins if it lies within the tolerance:
    // 0.5 accepts index 2, while 0.1 rejects all three.
    EXPECT_EQ(TrouveIndexValeurPlusProche(l, 10, 0.5f), 2);
    EXPECT_EQ(TrouveIndexValeurPlusProche(l, 10, 0.1f), -1);
    // Equally near: the first one.
    EXPECT_EQ(TrouveIndexValeurPlusProche(reels({1, 3, 1}), 2, 5), 0);
    EXPECT_EQ(TrouveIndexValeurPlusProche(reels({}), 2, 5), -1);

    const t_liste_reels sorted = reels({1, 2, 2, 5});
    // The comparison is strict: both entries equal to 2 are passed over and the 5 at index 3 is
    // found. Searching above 5 finds nothing and gives -1.
    EXPECT_EQ(TrouveIndexValeurSuperieurPourListeTriee(sorted, 2), 3);
    EXPECT_EQ(TrouveIndexValeurSuperieurPourListeTriee(sorted, 0), 0);
    EXPECT_EQ(TrouveIndexValeurSuperieurPourListeTriee(sorted, 5), -1);
    EXPECT_EQ(TrouveIndexValeurSuperieurPourListeTriee(reels({}), 5), -1);
}

// The expected pairs are the images of (1,2) and (-3,-1). SymetrieAxeX with 1 mirrors y to 2*1 -
// y, so 2 becomes 0 and -1 becomes 3. The rotation about (1,1) turns the offset (-4,-2) into
// (2,-4), which lands on (3,-3).
TEST(ListOpsTest, PointTransformsNotifyOncePerPoint) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*apply)(t_liste_vect2&);
        std::vector<t_vect2> expected;
    };
    const std::vector<Case> cases = {
        {"Scale",
         [](t_liste_vect2& l) {
             Scale(l, t_vect2{2, -3});
         },
         {{2, -6}, {-6, 3}}},
        {"Translate",
         [](t_liste_vect2& l) {
             Translate(l, t_vect2{1, 1});
         },
         {{2, 3}, {-2, 0}}},
        {"Rotate90 ccw", [](t_liste_vect2& l) { Rotate90(l, true); }, {{-2, 1}, {1, -3}}},
        {"Rotate90 cw", [](t_liste_vect2& l) { Rotate90(l, false); }, {{2, -1}, {-1, 3}}},
        {"SymetrieAxeX", [](t_liste_vect2& l) { SymetrieAxeX(l, 1); }, {{1, 0}, {-3, 3}}},
        {"SymetrieAxeY", [](t_liste_vect2& l) { SymetrieAxeY(l, 1); }, {{1, 2}, {5, -1}}},
        {"Rotate about centre",
         [](t_liste_vect2& l) {
             Rotate(l, t_vect2{1, 1}, std::numbers::pi_v<float> / 2);
         },
         {{0, 1}, {3, -3}}},
    };
    for (const Case& c : cases) {
        CountingVect2 l{{1, 2}, {-3, -1}};
        c.apply(l);
        EXPECT_EQ(l.calls, 2) << c.name;
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_THAT(l.get_element(int32_t(i)), NearVec(c.expected[i], 1e-6)) << c.name << " point " << i;
    }
    // A tolerance of 0 demands an exact quarter turn: swapping coordinates and changing a sign
    // passes, while a sine and cosine of pi/2 in floats would leave a small residue.
    CountingVect2 one{{1, 0}};
    Rotate90(one, true);
    EXPECT_THAT(one.get_element(0), NearVec(t_vect2{0, 1}, 0));
}

// A polyline passes if its segments all have a positive dot product with the chord from first to
// last point. In the first list the step from (2,0) to (1,0.1) against the chord (3,0) gives -3,
// so it fails.
TEST(ListOpsTest, ChordAndSimilarity) {
    EXPECT_FALSE(IsBijectifVsCorde(CountingVect2{{0, 0}, {2, 0}, {1, 0.1f}, {3, 0}}));
    EXPECT_TRUE(IsBijectifVsCorde(CountingVect2{{0, 0}, {1, 1}, {2, -1}, {3, 0}}));
    // The chord itself points to -x here; progress is measured along it and not along the x axis.
    EXPECT_TRUE(IsBijectifVsCorde(CountingVect2{{0, 0}, {-1, 0}}));
    // A segment at right angles to the chord does not advance.
    EXPECT_FALSE(IsBijectifVsCorde(CountingVect2{{0, 0}, {0, 1}, {3, 0}}));

    // Points are compared pairwise by index and the tolerance is exclusive: a difference of
    // exactly 0.1f is rejected. Lists of different length are not similar, even when the tolerance
    // would cover the shared points.
    const CountingVect2 a{{0, 0}, {1, 1}};
    EXPECT_TRUE(IsSimilar(a, CountingVect2{{0.05f, 0}, {1, 0.95f}}, 0.1f));
    EXPECT_FALSE(IsSimilar(a, CountingVect2{{0.1f, 0}, {1, 1}}, 0.1f));
    EXPECT_FALSE(IsSimilar(a, CountingVect2{{0, 0}}, 1));
}

TEST(ListOpsTest, NearestSearchesFavourTheLowestIndex) {
    const CountingVect2 l{{0, 0}, {1, 0}, {0, 0}};
    EXPECT_EQ(Rechercher_indice_point_le_plus_proche(l, t_vect2{0, 0}, true), 0);
    EXPECT_EQ(Rechercher_indice_point_le_plus_proche(l, t_vect2{0.1f, 0}, false), 0);
    // Without the flag the last point is not a candidate, however near.
    const CountingVect2 m{{0, 0}, {5, 0}, {9, 0}};
    EXPECT_EQ(Rechercher_indice_point_le_plus_proche(m, t_vect2{9, 0}, false), 1);
    EXPECT_EQ(Rechercher_indice_point_le_plus_proche(m, t_vect2{9, 0}, true), 2);
    // A lone point is also the last one, yet it stays a candidate without the flag. Only an empty
    // list gives -1.
    EXPECT_EQ(Rechercher_indice_point_le_plus_proche(CountingVect2{{4, 4}}, t_vect2{0, 0}, false), 0);
    EXPECT_EQ(Rechercher_indice_point_le_plus_proche(CountingVect2{}, t_vect2{0, 0}, true), -1);

    // Only x counts: 1 and 3 are equally far from 2, so index 0 wins whatever the y values are.
    EXPECT_EQ(Rechercher_indice_coordX_la_plus_proche(CountingVect2{{1, 0}, {3, 5}, {1, 9}}, 2), 0);
    EXPECT_EQ(Rechercher_indice_coordX_la_plus_proche(CountingVect2{{1, 0}, {2.5f, 5}, {1, 9}}, 2), 1);
    EXPECT_EQ(Rechercher_indice_coordX_la_plus_proche(CountingVect2{}, 2), -1);

    // Seen from the origin, points 0, 1 and 3 are all at distance 1, which makes the lowest-index
    // rule visible in 3D as well.
    const CountingVect3 p3{{0, 0, 1}, {0, 0, -1}, {5, 5, 5}, {0, 0, 1}};
    EXPECT_EQ(Rechercher_indice_point_le_plus_proche(p3, t_vect3{0, 0, 0}, true), 0);
    EXPECT_EQ(Rechercher_indice_point_le_plus_proche(p3, t_vect3{5, 5, 6}, false), 2);
    EXPECT_EQ(Rechercher_indice_point_le_plus_proche(CountingVect3{}, t_vect3{0, 0, 0}, false), -1);
    // The second argument selects the coordinate and the third is the value sought. Coordinate 2
    // holds 1, -1, 5, 1, so index 0 is the first at distance 1 from 0. Coordinate 3 does not exist
    // in a 3D point and yields -1 instead of an out-of-range read.
    EXPECT_EQ(Rechercher_indice_point_le_plus_proche_Coord(p3, 2, 0), 0);
    EXPECT_EQ(Rechercher_indice_point_le_plus_proche_Coord(p3, 0, 4), 2);
    EXPECT_EQ(Rechercher_indice_point_le_plus_proche_Coord(p3, 3, 4), -1);
}

// Candidates are the vertices plus the perpendicular feet that fall inside a segment. For (9,5)
// the feet are (9,0) at distance 5 and (10,5) at distance 1, so the second is returned.
TEST(ListOpsTest, NearestPointOfPolyline) {
    const CountingVect2 l{{0, 0}, {10, 0}, {10, 10}};
    struct Case {
        t_vect2 P, expected;
    };
    for (Case c : {
             Case{{9, 5}, {10, 5}},    // foot on the second segment beats the one on the first
             Case{{4, -2}, {4, 0}},    // foot on the first segment
             Case{{-3, -4}, {0, 0}},   // beyond the start: the vertex
             Case{{12, 12}, {10, 10}}, // beyond the end: the vertex
             Case{{11, -1}, {10, 0}},  // outside the corner: no foot strictly inside
         })
        EXPECT_THAT(CoordPointLePlusProcheProjete(l, c.P), NearVec(c.expected, 1e-5))
            << c.P[0] << "," << c.P[1];
    // The origin returned for an empty list looks like any other point, so callers that care must
    // check the count first.
    EXPECT_EQ(CoordPointLePlusProcheProjete(CountingVect2{}, t_vect2{3, 3}), (t_vect2{0, 0}));
    // A degenerate segment is skipped.
    EXPECT_EQ(CoordPointLePlusProcheProjete(CountingVect2{{1, 1}, {1, 1}}, t_vect2{3, 3}), (t_vect2{1, 1}));
}

TEST(ListOpsTest, SortsOfPointLists) {
    // x and y run in opposite orders in this list, so a sort on the wrong coordinate gives the
    // reverse of the expected result.
    CountingVect2 l{{3, 0}, {1, 2}, {2, 1}};
    trier(l, 0, true);
    EXPECT_EQ(points(l), (std::vector<t_vect2>{{1, 2}, {2, 1}, {3, 0}}));
    trier(l, 0, false);
    EXPECT_EQ(points(l), (std::vector<t_vect2>{{3, 0}, {2, 1}, {1, 2}}));
    // The list is already in ascending y from the sort before; the total of four notices below
    // shows that a sort which moves nothing still reports.
    trierY(l, 0, true);
    EXPECT_EQ(points(l), (std::vector<t_vect2>{{3, 0}, {2, 1}, {1, 2}}));
    trierY(l, 0, false);
    EXPECT_EQ(points(l), (std::vector<t_vect2>{{1, 2}, {2, 1}, {3, 0}}));
    // One change notice per sort: a polygon's measures depend on the order of its points.
    EXPECT_EQ(l.calls, 4);

    // A NaN key must not reach a bare less-than inside a standard sort, since that breaks the
    // ordering the algorithm requires. Ascending order puts the NaN point last.
    CountingVect3 p{{2, 0, 0}, {-1, 1, 1}, {std::numeric_limits<float>::quiet_NaN(), 0, 0}, {0, 2, 2}};
    trier(p, true);
    EXPECT_EQ(p.get_element(0)[0], -1);
    EXPECT_EQ(p.get_element(2)[0], 2);
    EXPECT_TRUE(std::isnan(p.get_element(3)[0]));
    EXPECT_EQ(p.calls, 1);
    trier(p, false);
    // Descending order must not simply mirror the ascending one, or the NaN would come first.
    EXPECT_EQ(p.get_element(0)[0], 2);

    // The second component is a tag holding the insertion order. Sorting the first components 3,
    // -1, 2 upwards must give the tags 1, 2, 0.
    t_liste_vect4 q;
    q.ajouter({3, 0, 0, 0});
    q.ajouter({-1, 1, 0, 0});
    q.ajouter({2, 2, 0, 0});
    trier_Indice0(q);
    EXPECT_EQ(q.get_element(0)[1], 1);
    EXPECT_EQ(q.get_element(1)[1], 2);
    EXPECT_EQ(q.get_element(2)[1], 0);
}

// Points are ordered by their projection on the direction from the first to the second given
// point, here roughly +x, so small y deviations do not matter. Index entries move with their
// points. The sixth entry, 99, has no point and must stay where it is.
TEST(ListOpsTest, AlignedPointsOrderedAlongTheirLineWithTheirIndices) {
    CountingVect2 l{{2, 0}, {3, 0.01f}, {0, 0}, {5, -0.01f}, {1, 0}};
    t_liste_indice idx;
    for (int32_t v : {10, 11, 12, 13, 14, 99})
        idx.ajouter(v);
    trierPointsAlignes(l, idx);
    const std::vector<float> xs = {0, 1, 2, 3, 5};
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(l.get_element(i)[0], xs[size_t(i)]) << i;
    const std::vector<int32_t> expectedIdx = {12, 14, 10, 11, 13, 99};
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_EQ(idx.get_valeur(i), expectedIdx[size_t(i)]) << i;

    // The direction comes from the first two points as given: here it runs towards -x.
    CountingVect2 r{{1, 0}, {0, 0}, {2, 0}};
    t_liste_indice ri;
    for (int32_t v : {0, 1, 2})
        ri.ajouter(v);
    trierPointsAlignes(r, ri);
    EXPECT_EQ(points(r), (std::vector<t_vect2>{{2, 0}, {1, 0}, {0, 0}}));
    EXPECT_EQ(ri.get_valeur(0), 2);

    // One point gives no direction, so the call must return without a notice and without touching
    // the empty index list.
    CountingVect2 single{{1, 1}};
    t_liste_indice none;
    trierPointsAlignes(single, none);
    EXPECT_EQ(single.calls, 0);
}

// An ordinary sort could order equal keys differently and still look sorted. The index tags expose
// this, so replacing the algorithm is allowed only if it reproduces the same exchanges.
TEST(ListOpsTest, AlignedPointsMakeTheMovesOfAPlainSelectionAlsoForEqualKeys) {
    // Points on a line with many repeated places (and one that is not a number), each tagged by its
    // index: the result must be the one of the plain selection, swap for swap.
    const int32_t n = 300;
    std::vector<t_vect2> given;
    uint32_t x = 7;
    for (int32_t i = 0; i < n; ++i) {
        // Unsigned arithmetic wraps by definition, so the sequence is the same on every platform.
        // The remainder by 23 leaves at most 23 places for 300 points, which forces many ties.
        x = x * 1103515245u + 12345u;
        given.push_back({static_cast<float>((x >> 16) % 23), 0});
    }
    // The first two points set the direction, so they are fixed at different places; equal ones
    // would make every finite key zero.
    given[0] = {5, 0};
    given[1] = {6, 0};
    // Comparisons with NaN are false, so this point is neither chosen as a minimum nor displaced
    // when its own turn comes. It therefore stays at index 40 in the expected result.
    given[40] = {std::numeric_limits<float>::quiet_NaN(), 0};

    std::vector<t_vect2> expected = given;
    std::vector<int32_t> expected_idx(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        expected_idx[static_cast<size_t>(i)] = i;
    const t_vect2 P0 = given[0];
    const t_vect2 D = vect2_sub(P0, given[1]);
    // With P0 = (5,0) and D = (5-6,0) = (-1,0), the key of a point at x is x - 5: it grows in the
    // direction from the first point to the second.
    auto key = [&](const t_vect2& p) { return vect2_dot(D, vect2_sub(P0, p)); };
    for (size_t i = 0; i + 1 < expected.size(); ++i) {
        size_t m = i;
        for (size_t j = i + 1; j < expected.size(); ++j)
            if (key(expected[j]) < key(expected[m]))
                m = j;
        std::swap(expected[i], expected[m]);
        std::swap(expected_idx[i], expected_idx[m]);
    }

    t_liste_vect2 l;
    t_liste_indice idx;
    for (int32_t i = 0; i < n; ++i) {
        l.Ajouter(given[static_cast<size_t>(i)]);
        idx.ajouter(i);
    }
    trierPointsAlignes(l, idx);
    for (int32_t i = 0; i < n; ++i) {
        EXPECT_EQ(idx.get_valeur(i), expected_idx[static_cast<size_t>(i)]) << i;
        const float got = l.get_element(i)[0];
        const float want = expected[static_cast<size_t>(i)][0];
        // NaN differs from itself, so the NaN point needs its own clause to match.
        EXPECT_TRUE(got == want || (std::isnan(got) && std::isnan(want))) << i;
    }
}

// TransformZtoY maps (x,y,z) to (-x,z,y) and Rotate180AroundY maps it to (-x,y,-z). The second
// point is there for the count: these 3D operations give one notice per call, whereas the 2D ones
// above give one per point.
TEST(ListOpsTest, PointTransformsIn3D) {
    struct Case {
        const char* name;
        void (*apply)(t_liste_vect3&);
        t_vect3 expected;
    };
    const std::vector<Case> cases = {
        {"Scale by float", [](t_liste_vect3& l) { Scale(l, 2.0f); }, {2, 4, -6}},
        {"Scale by vector",
         [](t_liste_vect3& l) {
             Scale(l, t_vect3{1, -1, 0.5f});
         },
         {1, -2, -1.5f}},
        {"TransformZtoY", [](t_liste_vect3& l) { TransformZtoY(l); }, {-1, -3, 2}},
        {"Rotate180AroundY", [](t_liste_vect3& l) { Rotate180AroundY(l); }, {-1, 2, 3}},
    };
    for (const Case& c : cases) {
        CountingVect3 l{{1, 2, -3}, {0, 0, 0}};
        c.apply(l);
        EXPECT_EQ(l.get_element(0), c.expected) << c.name;
        EXPECT_EQ(l.calls, 1) << c.name;
    }
}

TEST(ListOpsTest, BoundingBox) {
    // Values above all coordinates reveal a maximum that starts from the caller's old content
    // instead of from the points.
    t_vect3 lo{9, 9, 9}, hi{9, 9, 9};
    EXPECT_TRUE(GetRange(CountingVect3{{1, 5, 2}, {-1, 7, 0}}, lo, hi));
    EXPECT_EQ(lo, (t_vect3{-1, 5, 0}));
    EXPECT_EQ(hi, (t_vect3{1, 7, 2}));
    // At this point lo and hi still hold the previous box, so the zeros below prove that failure
    // resets them.
    EXPECT_FALSE(GetRange(CountingVect3{}, lo, hi));
    EXPECT_EQ(lo, (t_vect3{0, 0, 0}));
    EXPECT_EQ(hi, (t_vect3{0, 0, 0}));
}

// Thinning starts only when count - 2 is at least the wanted size: 10 to 8 is the boundary that
// still thins, 5 to 4 is left alone. A wanted size of zero or less changes nothing, and a wanted
// size of 1 keeps the last point.
TEST(ListOpsTest, ThinningKeepsEvenlySpacedPointsInOrder) {
    struct Case {
        int n, wanted;
        std::vector<float> kept;
    };
    const std::vector<Case> cases = {
        {10, 4, {0, 2, 6, 9}},   {10, 8, {0, 1, 2, 3, 6, 7, 8, 9}}, {10, 1, {9}},
        {5, 4, {0, 1, 2, 3, 4}}, // 5 - 2 < 4: untouched
        {5, 0, {0, 1, 2, 3, 4}}, {5, -3, {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        CountingVect3 l(c.n);
        sousEchantilloner(l, c.wanted);
        EXPECT_EQ(l.xs(), c.kept) << c.n << " -> " << c.wanted;
    }
    // Ten points to four: the list is emptied once, each of the five picked points is appended,
    // and one notice closes the thinning.
    CountingVect3 l(10);
    sousEchantilloner(l, 4);
    // The table above leaves four points for this case, so one of the five appended points is
    // taken out again without adding to the count.
    EXPECT_EQ(l.calls, 1 + 5 + 1);
    CountingVect3 untouched(5);
    sousEchantilloner(untouched, 4);
    EXPECT_EQ(untouched.calls, 0);
    // Larger lists come out at the wanted size with both ends kept.
    CountingVect3 big(1000);
    sousEchantilloner(big, 37);
    EXPECT_EQ(big.GetCount(), 37);
    EXPECT_EQ(big.get_element(0)[0], 0);
    EXPECT_EQ(big.dernier()[0], 999);
}

} // namespace
} // namespace tv
