/*
 * Exercises the operations that change how many points a 3D polyline has: resampling at equal
 * developed lengths, at chord fractions or on significant points, Douglas-Peucker thinning, and
 * removal of repeats and spikes. The tests build small outlines with known lengths and corners,
 * run one operation and compare the result with points worked out by hand. Comparisons with a zero
 * tolerance mark points that have to be carried over from the source, such as end points, while
 * looser ones allow for interpolation. Several tests also pass the source as its own destination,
 * or a destination that already holds points.
 */
#include "curves/polygone_3d.h"

#include "foundation/vect_math.h"
#include "polygone_3d_test_shapes.h"
#include "support/float_matchers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::circle3;
using test::helix3;
using test::NearVec;
using test::poly3;
using test::square3;

constexpr double kPiPolygone3dResampling = std::numbers::pi;

// Two legs of 10 make a developed length of 20 with the corner at exactly 10, so an odd number of
// equally spaced points, such as 5, lands on the corner and an even number does not.
t_polygone_3d elbow_polygone_3d_resampling() {
    return poly3({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
}

void expect_points_polygone_3d_resampling(const t_liste_vect3& p, const std::vector<t_vect3>& expected,
                                          float tol = 1e-4f) {
    // A wrong count leaves this helper before the loop indexes past the end of the list, but the
    // calling test carries on with its next statement.
    ASSERT_EQ(p.GetCount(), int32_t(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_THAT(p.get_element(int32_t(i)), NearVec(expected[i], tol)) << "point " << i;
}

// Compares within the epsilon of vect3_equal_eps and ignores position, for results where only the
// presence of a point matters.
bool contains(const t_liste_vect3& p, t_vect3 v) {
    for (const t_vect3& q : p)
        if (vect3_equal_eps(q, v))
            return true;
    return false;
}

// Closed regular polygon of the given sides about the origin, perSide points on each side
// starting at a corner, last point = first.
t_polygone_3d regular3(int sides, int perSide, float r) {
    t_polygone_3d p;
    for (int s = 0; s < sides; ++s) {
        const double a0 = 2 * kPiPolygone3dResampling * s / sides,
                     a1 = 2 * kPiPolygone3dResampling * (s + 1) / sides;
        const t_vect3 A{float(r * std::cos(a0)), float(r * std::sin(a0)), 0};
        const t_vect3 B{float(r * std::cos(a1)), float(r * std::sin(a1)), 0};
        // k stops short of perSide because the end corner is the next side's first point. With 8
        // sides of 3 points, corner s sits at index 3 * s, and the closing point makes 25 points
        // with index 24.
        for (int k = 0; k < perSide; ++k) {
            const float t = float(k) / float(perSide);
            p.ajouter({A[0] + (B[0] - A[0]) * t, A[1] + (B[1] - A[1]) * t, 0});
        }
    }
    p.fermer();
    return p;
}

TEST(Polygone3dResampling, EqualSectionsWithoutCorners) {
    t_polygone_3d seg = poly3({{0, 0, 0}, {8, 0, 0}});
    // The argument counts sections, so 4 sections of 8 / 4 = 2 give 5 points.
    seg.discretiserSansTenirCompteDesCoins(4);
    expect_points_polygone_3d_resampling(seg, {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {6, 0, 0}, {8, 0, 0}});

    // The corner is cut unless a section ends on it.
    t_polygone_3d l = elbow_polygone_3d_resampling();
    // Sections measure 20 / 3 along the outline. The second one ends at 13.33, which is 3.33 up
    // the second leg, and nothing is left at the corner (10, 0, 0).
    l.discretiserSansTenirCompteDesCoins(3);
    expect_points_polygone_3d_resampling(l, {{0, 0, 0}, {20.0f / 3, 0, 0}, {10, 10.0f / 3, 0}, {10, 10, 0}});

    // Lengths whose sum rounds: the last section still ends exactly on the end point, also
    // where the outline comes back close to the point before it.
    struct Case {
        t_polygone_3d p;
        int32_t nbSecs;
    };
    // With a single section the only point before the end is the start. In the second case both
    // lie on the origin and in the third they are about 0.09 apart, so a closeness test that
    // merged them would lose a point.
    const Case ends[] = {
        {poly3({{0, 0, 0}, {0.6f, 0, 0}, {0, 0.7f, 0}, {0, 0, 0}}), 2},
        {poly3({{0, 0, 0}, {0.3f, 0, 0}, {0, 0.7f, 0}, {0, 0, 0}}), 1},
        {poly3({{0, 0, 0}, {0.3f, 0, 0}, {0.3f, 0.7f, 0}, {0.06f, 0.07f, 0}}), 1},
        {elbow_polygone_3d_resampling(), 7},
    };
    for (const Case& c : ends) {
        // Works on a copy, since c.p supplies the end point for the comparison below.
        t_polygone_3d q = c.p;
        q.discretiserSansTenirCompteDesCoins(c.nbSecs);
        ASSERT_EQ(q.GetCount(), c.nbSecs + 1) << c.nbSecs;
        EXPECT_THAT(q.dernier(), NearVec(c.p.dernier(), 0)) << c.nbSecs;
    }

    // No length: the end points repeated.
    t_polygone_3d same = poly3({{1, 1, 1}, {1, 1, 1}});
    same.discretiserSansTenirCompteDesCoins(3);
    expect_points_polygone_3d_resampling(same, {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}});

    t_polygone_3d unchanged = elbow_polygone_3d_resampling();
    // Zero sections leaves the polyline as it was instead of emptying it or dividing by zero.
    unchanged.discretiserSansTenirCompteDesCoins(0);
    EXPECT_EQ(unchanged.GetCount(), 3);
}

TEST(Polygone3dResampling, EqualDevelopedSpacingIntoAnotherPolyline) {
    const t_polygone_3d l = poly3({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    // The point already in the destination must disappear, not stay in front of the result.
    t_polygone_3d dest = poly3({{9, 9, 9}});
    // Here the argument counts points, not sections: 3 points over a length of 2 are 1 apart.
    l.ReEchantillonerSuivantLongueurDev(3, dest);
    expect_points_polygone_3d_resampling(dest, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 0);

    t_polygone_3d self = elbow_polygone_3d_resampling();
    // Source and destination are the same object, so the source points have to remain readable
    // until the last new point is computed. The step is 20 / (5 - 1) = 5.
    self.ReEchantillonerSuivantLongueurDev(5, self);
    expect_points_polygone_3d_resampling(self, {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {10, 5, 0}, {10, 10, 0}});

    // The end is exact whatever the rounding of the walk.
    const t_polygone_3d h = helix3(200, 3, 2, 1);
    h.ReEchantillonerSuivantLongueurDev(7, dest);
    ASSERT_EQ(dest.GetCount(), 7);
    EXPECT_THAT(dest.dernier(), NearVec(h.dernier(), 0));

    // A single source point comes out once although four were asked for, and a count of one gives
    // just the first point.
    poly3({{1, 2, 3}}).ReEchantillonerSuivantLongueurDev(4, dest);
    expect_points_polygone_3d_resampling(dest, {{1, 2, 3}}, 0);
    elbow_polygone_3d_resampling().ReEchantillonerSuivantLongueurDev(1, dest);
    expect_points_polygone_3d_resampling(dest, {{0, 0, 0}}, 0);
}

TEST(Polygone3dResampling, EqualLengthInPlace) {
    t_polygone_3d l = elbow_polygone_3d_resampling();
    l.ResampleEqualLength(5);
    expect_points_polygone_3d_resampling(l, {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {10, 5, 0}, {10, 10, 0}});

    // On a helix equal developed steps give equal chords.
    t_polygone_3d h = helix3(500, 2, 1.5f, 3);
    h.ResampleEqualLength(16);
    ASSERT_EQ(h.GetCount(), 16);
    const float chord = vect3_distance(h.get_element(0), h.get_element(1));
    // Each later chord is compared with the first one, not with its neighbour, so a slow drift
    // along the helix would show.
    for (int32_t i = 1; i + 1 < h.GetCount(); ++i)
        EXPECT_NEAR(vect3_distance(h.get_element(i), h.get_element(i + 1)), chord, 1e-3) << i;

    t_polygone_3d one = poly3({{1, 2, 3}});
    // Unlike ReEchantillonerSuivantLongueurDev, this call honours the count for a single point by
    // repeating it.
    one.ResampleEqualLength(3);
    expect_points_polygone_3d_resampling(one, {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}}, 0);
}

TEST(Polygone3dResampling, AlongTheChord) {
    const t_polygone_3d line = poly3({{0, 0, 0}, {1, 0, 0}, {4, 0, 0}, {10, 0, 0}});
    t_liste_reels rep;
    for (float r : {0.0f, 0.5f, 1.0f, 1.2f})
        rep.Ajouter(r);
    t_polygone_3d kept = line;
    // The chord is 10 long, so 0.5 falls at x = 5 inside the last segment. With false, 1.2 is held
    // at the end point; with true, below, it runs on to x = 12.
    kept.ReEchantillonerSuivantCorde(rep, false);
    expect_points_polygone_3d_resampling(kept, {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {10, 0, 0}});
    t_polygone_3d extended = line;
    extended.ReEchantillonerSuivantCorde(rep, true);
    expect_points_polygone_3d_resampling(extended, {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {12, 0, 0}});

    // A profile over its chord: the points follow the profile at the chord fractions.
    t_polygone_3d arc = poly3({{0, 0, 0}, {2, 1, 0}, {4, 1, 0}, {6, 0, 0}});
    t_liste_reels quart;
    quart.Ajouter(0.25f);
    quart.Ajouter(0.5f);
    // The chord is 6 long. Fraction 0.25 is x = 1.5 on the first segment, which climbs 0.5 per
    // unit, hence y = 0.75; fraction 0.5 is x = 3 on the flat top. Only the listed fractions
    // produce points, so the ends are not added.
    arc.ReEchantillonerSuivantCorde(quart, false);
    expect_points_polygone_3d_resampling(arc, {{1.5f, 0.75f, 0}, {3, 1, 0}});
}

TEST(Polygone3dResampling, SignificantPointsOfClosedAndOpenPolylines) {
    // 99 distinct points and the closing one: 20 points and the closing one again.
    t_polygone_3d c = circle3(99, 5, true);
    ASSERT_EQ(c.GetCount(), 100);
    c.ReEchantilloner(true);
    EXPECT_EQ(c.GetCount(), 21);
    EXPECT_THAT(c.dernier(), NearVec(c.premier(), 0));

    // Open: both ends stay.
    const t_polygone_3d h0 = helix3(60, 2, 2, 1);
    t_polygone_3d h = h0;
    h.ReEchantilloner(false);
    ASSERT_EQ(h.GetCount(), 20);
    EXPECT_THAT(h.premier(), NearVec(h0.premier(), 0));
    EXPECT_THAT(h.dernier(), NearVec(h0.dernier(), 0));

    // Bends of the outline are the most significant points.
    t_polygone_3d sq = square3(10, 10);
    sq.ReEchantilloner(false);
    EXPECT_EQ(sq.GetCount(), 21);
    for (t_vect3 corner : {t_vect3{0, 0, 0}, t_vect3{10, 0, 0}, t_vect3{10, 10, 0}, t_vect3{0, 10, 0}})
        EXPECT_TRUE(contains(sq, corner)) << corner[0] << "," << corner[1];

    // A segment longer than a tenth of the length is split first.
    t_polygone_3d longSeg = poly3({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {12, 0, 0}});
    // The length is 12, so the limit is 1.2 and only the last segment exceeds it. Nine pieces of
    // 10 / 9 add 8 points to the 4 present, and index 3 is the first of the added ones.
    longSeg.ReEchantilloner(true);
    ASSERT_EQ(longSeg.GetCount(), 12);
    EXPECT_NEAR(longSeg.get_element(3)[0], 2 + 10.0f / 9, 1e-5);

    // Three points stay three even though both segments, 1 and about 5.1 long, exceed a tenth of
    // the length.
    t_polygone_3d small = poly3({{0, 0, 0}, {1, 0, 0}, {2, 5, 0}});
    small.ReEchantilloner(true);
    EXPECT_EQ(small.GetCount(), 3);
}

TEST(Polygone3dResampling, KeepingCornersGivesTheExactCount) {
    t_polygone_3d sq = square3(10, 10);
    ASSERT_EQ(sq.GetCount(), 41);
    // Twelve points make 11 sections for 4 sides, shared out as 3, 3, 3 and 2. That is why the
    // last side is cut in halves and the others in thirds.
    ResamplePoly3dKeepingCorners(sq, 12, 0.5f);
    const float a = 10.0f / 3, b = 20.0f / 3;
    expect_points_polygone_3d_resampling(sq, {{0, 0, 0},
                                              {a, 0, 0},
                                              {b, 0, 0},
                                              {10, 0, 0},
                                              {10, a, 0},
                                              {10, b, 0},
                                              {10, 10, 0},
                                              {b, 10, 0},
                                              {a, 10, 0},
                                              {0, 10, 0},
                                              {0, 5, 0},
                                              {0, 0, 0}});

    // Eight corners fit in nine points; in six they do not, and the threshold rises past them.
    const t_polygone_3d oct = regular3(8, 3, 10);
    t_polygone_3d keep = oct;
    // Nine points are the eight corners plus the closing one, so nothing remains to be placed
    // between corners.
    ResamplePoly3dKeepingCorners(keep, 9, 0.5f);
    ASSERT_EQ(keep.GetCount(), 9);
    for (int s = 0; s < 9; ++s)
        EXPECT_THAT(keep.get_element(s), NearVec(oct.get_element(3 * s), 1e-4)) << s;
    t_polygone_3d few = oct;
    ResamplePoly3dKeepingCorners(few, 6, 0.5f);
    ASSERT_EQ(few.GetCount(), 6);
    const float L = oct.longueur_dev();
    // Once the corners are given up, the points lie at fifths of the whole length. The ends are
    // left out because they coincide on a closed outline, where a position cannot tell length 0
    // from length L.
    for (int32_t i = 1; i < 5; ++i)
        EXPECT_NEAR(oct.Longueur_Dev_jusqua_Point(few.get_element(i)), L * float(i) / 5, 1e-3) << i;

    // A threshold of zero still ends.
    t_polygone_3d zero = oct;
    // Multiplying a zero threshold would leave it at zero, so a rise made by scaling alone would
    // never get past the corners.
    ResamplePoly3dKeepingCorners(zero, 4, 0.0f);
    EXPECT_EQ(zero.GetCount(), 4);

    // A plain point list is accepted too, and its single point is repeated up to the count.
    t_liste_vect3 one;
    one.ajouter({1, 2, 3});
    ResamplePoly3dKeepingCorners(one, 3, 0.5f);
    expect_points_polygone_3d_resampling(one, {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}}, 0);
}

TEST(Polygone3dSimplification, DouglasPeucker) {
    struct Case {
        std::string what;
        t_polygone_3d source;
        float seuilDistance, seuilAngle;
        bool keepCorners;
        // Source indices expected to survive, in ascending order; they check both the index list
        // and the points.
        std::vector<int32_t> kept;
    };
    // In "split twice", point 1 lies 0.5 from the chord 0-4 and splits it. Point 2 is then about
    // 0.33 from the chord 1-4 and splits again, while point 3 is only 0.05 from the chord 2-4 and
    // goes. The two corner cases differ only in keepCorners: a distance threshold of 100 can never
    // split that outline. In "closed" the first and last points coincide, so the first chord has
    // no length to measure against.
    const std::vector<Case> cases = {
        {"collinear", poly3({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {5, 0, 0}}), 0.01f, 0, false, {0, 3}},
        {"corner dropped",
         poly3({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {10, 5, 0}, {10, 10, 0}}),
         100,
         1,
         false,
         {0, 4}},
        {"corner kept",
         poly3({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {10, 5, 0}, {10, 10, 0}}),
         100,
         1,
         true,
         {0, 2, 4}},
        {"split twice",
         poly3({{0, 0, 0}, {1, 0.5f, 0}, {2, 0, 0}, {3, 0.05f, 0}, {4, 0, 0}}),
         0.2f,
         0,
         false,
         {0, 1, 2, 4}},
        {"closed", square3(1, 10), 1, 0, false, {0, 1, 2, 3, 4}},
        {"two points", poly3({{0, 0, 0}, {1, 1, 1}}), 5, 0, false, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        t_polygone_3d dest = poly3({{7, 7, 7}});
        t_liste_indice indices;
        // Both outputs start with foreign content, which the call has to replace.
        indices.ajouter(99);
        DouglasPeucker3d(c.source, dest, &indices, c.seuilDistance, c.seuilAngle, c.keepCorners);
        ASSERT_EQ(indices.GetCount(), int32_t(c.kept.size()));
        ASSERT_EQ(dest.GetCount(), int32_t(c.kept.size()));
        for (size_t i = 0; i < c.kept.size(); ++i) {
            EXPECT_EQ(indices.get_valeur(int32_t(i)), c.kept[i]);
            // The zero tolerance holds because thinning selects source points and never moves
            // them.
            EXPECT_THAT(dest.get_element(int32_t(i)), NearVec(c.source.get_element(c.kept[i]), 0));
        }
    }
    // In place.
    t_polygone_3d p = poly3({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {5, 0, 0}});
    p.OptimiserNombrePtsMethodeDouglasPeuckers(0.01f, 0, false);
    expect_points_polygone_3d_resampling(p, {{0, 0, 0}, {5, 0, 0}}, 0);
    t_polygone_3d q = poly3({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
    // The index list is optional, and source and destination may be one object. The middle point
    // is 1 from the chord, below the threshold of 2, so it is dropped.
    DouglasPeucker3d(q, q, nullptr, 2, 0, false);
    expect_points_polygone_3d_resampling(q, {{0, 0, 0}, {2, 0, 0}}, 0);
}

// A thinning whose measures run out keeps every point of the spans it has not split: more points
// than it needs, never a shape it would not give. With measures enough it gives what it gives
// without a count.
TEST(Polygone3dResampling, DouglasPeuckerWithinItsMeasuresKeepsWhatItCannotSplit) {
    std::vector<t_vect3> arc;
    for (int i = 0; i <= 60; ++i)
        arc.push_back({std::cos(float(i) * 0.05f), std::sin(float(i) * 0.05f), 0});
    // Each interior point lies one unit off the line through its two neighbours, far beyond the
    // 0.001 threshold.
    std::vector<t_vect3> saw;
    for (int i = 0; i < 300; ++i)
        saw.push_back({float(i), float(i % 2), 0});
    for (const std::vector<t_vect3>& points : {arc, saw}) {
        t_polygone_3d source;
        for (const t_vect3& point : points)
            source.ajouter(point);
        t_polygone_3d unbounded;
        t_liste_indice all;
        DouglasPeucker3d(source, unbounded, &all, 0.001f, 0, false);
        // Zero allows no split at all, 40 and 400 are small budgets, and 2^40 is more than these
        // few hundred points can use.
        for (const int64_t work : {int64_t{0}, int64_t{40}, int64_t{400}, int64_t{1} << 40}) {
            SCOPED_TRACE(std::to_string(points.size()) + " points, " + std::to_string(work) + " measures");
            // The call counts down through the pointer, so each run needs its own variable; the
            // remainder must not drop below zero.
            int64_t left = work;
            t_polygone_3d bounded;
            t_liste_indice kept;
            DouglasPeucker3d(source, bounded, &kept, 0.001f, 0, false, &left);
            EXPECT_GE(left, 0);
            std::vector<int32_t> keptIndices;
            for (int32_t i = 0; i < kept.GetCount(); ++i)
                keptIndices.push_back(kept.get_valeur(i));
            // Points kept without a limit must also be kept with one. The binary search relies on
            // the kept indices being in ascending order.
            for (int32_t i = 0; i < all.GetCount(); ++i)
                EXPECT_TRUE(std::binary_search(keptIndices.begin(), keptIndices.end(), all.get_valeur(i)));
            if (work == 0) {
                EXPECT_EQ(bounded.GetCount(), source.GetCount());
            }
            if (work == int64_t{1} << 40) {
                EXPECT_EQ(bounded.Elements(), unbounded.Elements());
            }
        }
    }
}

TEST(Polygone3dCleaning, RepeatedPoints) {
    t_polygone_3d p = poly3({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}});
    p.retirer_doublons(true);
    expect_points_polygone_3d_resampling(p, {{0, 0, 0}, {1, 0, 0}}, 0);

    // Runs of repeats, with a parallel list losing the same slots; the last point stays.
    t_polygone_3d runs =
        poly3({{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 0, 0.000001f}, {2, 0, 0}, {2, 0, 0.000002f}});
    std::vector<std::string> assoc{"a", "b", "c", "d", "e", "f"};
    // A run inside the polyline keeps its first point, here "c", but the final run keeps its last,
    // "f" and not "e", so the end of the polyline does not move. The repeats only need to agree
    // within a tolerance.
    runs.retirer_doublons(true, &assoc);
    expect_points_polygone_3d_resampling(runs, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0.000002f}}, 0);
    EXPECT_EQ(assoc, (std::vector<std::string>{"a", "c", "f"}));

    // Not only consecutive: every later repeat of an interior point goes; the first point is
    // never compared.
    t_polygone_3d sq = square3(1, 10);
    // The closing point repeats only the first point, which is not compared, so the square stays
    // closed.
    sq.retirer_doublons(false);
    EXPECT_EQ(sq.GetCount(), 5);
    t_polygone_3d loop = poly3({{5, 5, 5}, {0, 0, 0}, {1, 0, 0}, {0, 0, 0}});
    // In this mode the last point has no protection: it repeats the interior point at index 1 and
    // is removed.
    loop.retirer_doublons(false);
    expect_points_polygone_3d_resampling(loop, {{5, 5, 5}, {0, 0, 0}, {1, 0, 0}}, 0);
    t_polygone_3d inner = poly3({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1, 0, 0}, {3, 0, 0}, {1, 0, 0}});
    std::vector<int> ids{0, 1, 2, 3, 4, 5};
    // The point at index 1 returns at 3 and 5, and the parallel list loses those same two slots.
    inner.retirer_doublons(false, &ids);
    expect_points_polygone_3d_resampling(inner, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, 0);
    EXPECT_EQ(ids, (std::vector<int>{0, 1, 2, 4}));
}

TEST(Polygone3dCleaning, CloseConsecutivePoints) {
    t_polygone_3d p = poly3({{0, 0, 0}, {0.05f, 0, 0}, {1, 0, 0}, {1.05f, 0, 0}});
    // The threshold is a squared distance, so 0.01 means 0.1. The gaps of 0.05 square to 0.0025
    // and fall below it. The first pair keeps its first point, the last pair the end of the
    // polyline.
    p.retirer_doublons_consecutifs_seuilCarre(0.01f);
    expect_points_polygone_3d_resampling(p, {{0, 0, 0}, {1.05f, 0, 0}}, 0);
}

TEST(Polygone3dCleaning, Spikes) {
    // Out to (5, 3) and straight back: the spike goes. The first point turns back too, seen
    // from the last one, and stays.
    t_polygone_3d p = poly3({{0, 0, 0}, {5, 0, 0}, {5, 3, 0}, {5, 1, 0}, {10, 1, 0}});
    p.retirer_pointes(0.1f);
    expect_points_polygone_3d_resampling(p, {{0, 0, 0}, {5, 0, 0}, {5, 1, 0}, {10, 1, 0}}, 0);

    t_polygone_3d back = poly3({{0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    // The source turns back at index 1 and again at index 2. Removing index 1 leaves 0, 1, 2, 3 in
    // a straight run, so the second turn no longer exists and its point must stay.
    back.retirer_pointes(0.1f);
    expect_points_polygone_3d_resampling(back, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, 0);

    t_polygone_3d bent = poly3({{0, 0, 0}, {5, 0, 0}, {5, 5, 0}});
    // A right angle is not a spike at this threshold; the outline has to turn almost straight
    // back.
    bent.retirer_pointes(0.1f);
    EXPECT_EQ(bent.GetCount(), 3);
}

} // namespace
} // namespace tv
