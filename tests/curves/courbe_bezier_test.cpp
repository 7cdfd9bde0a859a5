/*
 * Checks Bezier curves whose poles live in chord coordinates, position along the chord first and
 * depth second, both in chord lengths. The helpers build a curve on a ten-long chord and copy its
 * poles out, so a test can change the curve and compare it with an earlier state. Shape is read
 * through Creux_a and Point_a, control points through numeric ids, either in the plane or in chord
 * coordinates. The stream tests build blocks byte by byte and read them back through the same
 * factory or loader, with the chord supplied by the caller. Code that writes into poles has to
 * call invalider_courbe before the sampled polylines are read again.
 */
#include "curves/courbe_bezier.h"
#include "curves/courbe_spolaire.h"

#include "platform/stream.h"
#include "support/byte_builder.h"
#include "support/float_matchers.h"
#include "support/recording_notifier.h"

#include "support/stamps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace tv {
namespace {

using test::NearVec;

// Tolerance for chord coordinates. Points in the plane are ten times larger on this chord, hence
// the looser 1e-4 used for them below.
constexpr float kTol = 1e-5f;

using test::stamp_of;

// (0,0,0) -> (10,0,0), depth direction the chord's counter-clockwise perpendicular; the inner
// poles given as (handle before, node, handle after).
t_courbe_bezier curve(const std::vector<t_pole>& inner = {}) {
    t_courbe_bezier c({0, 0, 0}, {10, 0, 0}, {0, 10, 0});
    // A new curve has its two end poles and one segment record. Inner pole i goes to index i + 1,
    // so the ends stay first and last, and one record is added with it to keep the records one
    // fewer than the poles.
    for (size_t i = 0; i < inner.size(); ++i) {
        c.Insert_pole(static_cast<int32_t>(i) + 1)->P = inner[i].P;
        c.Insert_courbe(static_cast<int32_t>(i) + 1);
    }
    // The poles were written through the pointer Insert_pole returns, so the curve has to be told
    // that its sampled points are out of date.
    c.invalider_courbe();
    return c;
}

t_pole pole(t_vect2 before, t_vect2 node, t_vect2 after) {
    return t_pole{{before, node, after}};
}

// Copies the poles by value, so the result still holds the earlier state after the curve is
// reversed or mirrored.
std::vector<t_pole> poles(const t_courbe_bezier& c) {
    std::vector<t_pole> result;
    for (int32_t i = 0; i < c.GetListePoles().GetCount(); ++i)
        result.push_back(c.get_le_pole(i));
    return result;
}

// The size check comes first because the loop indexes b with a's count. A failed ASSERT leaves
// only this helper, and the calling test goes on.
void expect_same_poles(const std::vector<t_pole>& a, const std::vector<t_pole>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t m = 0; m < 3; ++m)
            EXPECT_THAT(a[i].P[m], NearVec(b[i].P[m], kTol)) << "pole " << i << " point " << m;
}

// The end handles of a new curve lie on the chord at 0.3 and 0.7, so the depth is zero everywhere
// tested. Positions below 0 read as 0 and those above 1 as 1; not-a-number also reads as 1. The
// bent curve has its node at (0.5, 0.1), so Creux_a(0.5) must give 0.1.
TEST(CourbeBezier, NewCurveIsFlatAndPositionsAreClamped) {
    const auto c = curve();
    EXPECT_EQ(c.GetType_courbe(), t_type_courbe::bezier);
    EXPECT_THAT(c.get_le_pole(0).P[2], NearVec(t_vect2{0.3f, 0}, 0));
    EXPECT_THAT(c.get_le_pole(1).P[0], NearVec(t_vect2{0.7f, 0}, 0));
    for (float t : {0.0f, 0.3f, 0.5f, 1.0f})
        EXPECT_NEAR(c.Creux_a(t), 0.0f, kTol);
    const auto bent = curve({pole({0.3f, 0.1f}, {0.5f, 0.1f}, {0.7f, 0.1f})});
    EXPECT_EQ(bent.Creux_a(-0.2f), bent.Creux_a(0.0f));
    EXPECT_EQ(bent.Creux_a(1.5f), bent.Creux_a(1.0f));
    EXPECT_EQ(bent.Creux_a(std::numeric_limits<float>::quiet_NaN()), bent.Creux_a(1.0f));
    EXPECT_NEAR(bent.Creux_a(0.5f), 0.1f, 1e-5f);
}

TEST(CourbeBezier, StraightSegmentOptionAndParametrisedPoints) {
    auto c = curve({pole({0.4f, 0.1f}, {0.5f, 0.1f}, {0.6f, 0.2f})});
    // With option 1 the handles no longer count and the nodes are joined by straight lines.
    // Halfway from (0, 0) to (0.5, 0.1) the depth is 0.05, and the same holds on the way down to
    // (1, 0), although the handle after the node sits at depth 0.2.
    c.SetoptionCourbe(1);
    EXPECT_NEAR(c.Creux_a(0.25f), 0.05f, 1e-5f);
    EXPECT_NEAR(c.Creux_a(0.75f), 0.05f, 1e-5f);

    // Four segments: Point_a(0.5) is the start of segment 2.
    auto p = curve({pole({0.2f, 0.1f}, {0.25f, 0.1f}, {0.3f, 0.1f}),
                    pole({0.45f, 0.2f}, {0.5f, 0.2f}, {0.55f, 0.2f}),
                    pole({0.7f, 0.1f}, {0.75f, 0.1f}, {0.8f, 0.1f})});
    // Parametrised, the argument counts segments instead of chord position: 0.5 of four segments
    // is 2.0, the node (0.5, 0.2), which is (5, 2) in the plane on a chord of length 10.
    p.SetCourbeParametree(true);
    EXPECT_THAT(p.Point_a(0.5f), NearVec(t_vect3{5.0f, 2.0f, 0.0f}, 1e-4f));
    EXPECT_THAT(p.Point_a(0.2501f), NearVec(t_vect3{2.5f, 1.0f, 0.0f}, 1e-4f));
    EXPECT_THAT(p.Point_a(1.0f), NearVec(t_vect3{10.0f, 0.0f, 0.0f}, 1e-4f));
}

TEST(CourbeBezier, NotANumberReportsOncePerCurve) {
    test::RecordingNotifier notifier;
    auto c = curve({pole({0.4f, 0.1f}, {0.5f, std::numeric_limits<float>::quiet_NaN()}, {0.6f, 0.1f})});
    // Each round invalidates the curve, so the next evaluation meets the bad node afresh. The
    // count must still stop at one notice, which means that invalidating does not allow a second
    // report.
    for (int i = 0; i < 20; ++i) {
        c.Creux_a(0.3f);
        c.invalider_courbe();
    }
    ASSERT_EQ(notifier.notices.size(), 1u);
    EXPECT_EQ(notifier.notices[0], "Bezier curve error");
    EXPECT_TRUE(notifier.dialogs.empty());
    EXPECT_TRUE(notifier.messages.empty());
}

// The tens of an id give the pole and the units the point: 10 is the node of pole 1, 11 and 12 its
// handles moved together, 16 and 17 the same handles moved alone. Pole 0 and the last pole also
// have the short ids 0, 2, 3 and 4. With one inner pole, 20 is the end pole and 30 lies past it.
TEST(CourbeBezier, IdentifiersAndGlobalNumbering) {
    auto c = curve({pole({0.4f, 0.1f}, {0.5f, 0.1f}, {0.6f, 0.1f})});
    for (int32_t id : {0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 15, 16, 17, 20, 27})
        EXPECT_TRUE(c.IsIdPointControleValide(id)) << id;
    for (int32_t id : {-1, 8, 13, 18, 19, 30, 35})
        EXPECT_FALSE(c.IsIdPointControleValide(id)) << id;
    // Three nodes, two handles on the inner pole and one on each end pole make 7. The global
    // numbers run along the curve from the start node, 0, to the end node, 6.
    EXPECT_EQ(c.GetNbPtsControlGlobal(), 7);

    t_liste_indice order;
    c.FillListIdPointDeControleGlobalDansOrdreAjustement(order);
    // Adjustment order: both end nodes, then the end handles, then the three points of the inner
    // pole.
    const std::vector<int32_t> expected{0, 6, 1, 5, 2, 3, 4};
    ASSERT_EQ(order.GetCount(), 7);
    for (int32_t i = 0; i < 7; ++i)
        EXPECT_EQ(order.Items(i), expected[static_cast<size_t>(i)]);

    struct Case {
        int32_t global;
        int32_t dep;
        int32_t indep;
    };
    // The last argument of the conversion picks the id that carries the other handle along (false)
    // or the one that moves the point alone (true). End points have one id for both. Global 7 is
    // past the last point and gives -1.
    for (const Case& k : std::vector<Case>{{0, 0, 0},
                                           {1, 3, 3},
                                           {2, 11, 16},
                                           {3, 10, 15},
                                           {4, 12, 17},
                                           {5, 4, 4},
                                           {6, 2, 2},
                                           {7, -1, -1}}) {
        int32_t id = 99;
        c.ConvertIdPointDeControle_idGlobal_To_idCourbe(k.global, id, false);
        EXPECT_EQ(id, k.dep) << k.global;
        c.ConvertIdPointDeControle_idGlobal_To_idCourbe(k.global, id, true);
        EXPECT_EQ(id, k.indep) << k.global;
        if (k.dep >= 0) {
            int32_t back = 99;
            c.ConvertIdPointDeControle_idCourbe_To_idGlobal(k.indep, back);
            EXPECT_EQ(back, k.global) << k.global;
        }
    }
    t_liste_indice owned;
    // Id 16 names one handle, yet the list returned covers its whole pole: globals 2, 3 and 4.
    c.FillListIdPointDeControleGlobalFromIdPoleCourbe(16, owned);
    ASSERT_EQ(owned.GetCount(), 3);
    EXPECT_EQ(owned.Items(0), 2);
    EXPECT_EQ(owned.Items(2), 4);

    // A polyline offers its nodes alone, so 7 points become 3 and global 1 is now the inner node,
    // id 10, where it was the start handle before.
    c.SetIsPolyline(true);
    EXPECT_EQ(c.GetNbPtsControlGlobal(), 3);
    int32_t id = 0;
    c.ConvertIdPointDeControle_idGlobal_To_idCourbe(1, id, false);
    EXPECT_EQ(id, 10);
    c.ConvertIdPointDeControle_idCourbe_To_idGlobal(2, id);
    EXPECT_EQ(id, 2);
}

TEST(CourbeBezier, HandleMovesKeepTheAngleBetweenHandles) {
    auto c = curve({pole({0.4f, 0.1f}, {0.5f, 0.1f}, {0.6f, 0.1f})});
    // Plan: node (5, 1), handle after (6, 1), handle before (4, 1). Turning the handle after a
    // quarter turn turns the handle before with it.
    c.set_point_controle(12, {5.0f, 3.0f});
    EXPECT_THAT(c.get_point_controle(12), NearVec(t_vect2{5.0f, 3.0f}, 1e-4f));
    EXPECT_THAT(c.get_point_controle(11), NearVec(t_vect2{5.0f, -1.0f}, 1e-4f));
    // Without the ratio the other handle keeps its length (2): back along the axis, twice as far.
    c.set_point_controle(19, {5.0f + 4.0f, 1.0f});
    EXPECT_THAT(c.get_point_controle(11), NearVec(t_vect2{3.0f, 1.0f}, 1e-4f));
    // Alone: nothing else moves.
    c.set_point_controle(16, {4.0f, 0.0f});
    EXPECT_THAT(c.get_point_controle(12), NearVec(t_vect2{9.0f, 1.0f}, 1e-4f));
    // The node carries its handles.
    c.set_point_controle(10, {5.0f, 2.0f});
    EXPECT_THAT(c.get_point_controle(16), NearVec(t_vect2{4.0f, 1.0f}, 1e-4f));
    // Chord coordinates: a rotation of the handle after turns the other handle the other way round.
    auto a = curve({pole({0.4f, 0.1f}, {0.5f, 0.1f}, {0.6f, 0.1f})});
    // Relative to the node the handle after goes from (0.1, 0) to (0, 0.1), and the handle before
    // ends at (0, -0.1), still opposite it.
    a.set_point_controle_adim(12, {0.5f, 0.2f});
    EXPECT_THAT(a.get_point_controle_adim(11), NearVec(t_vect2{0.5f, 0.0f}, 1e-5f));
    // End nodes never move in chord coordinates.
    a.set_point_controle_adim(0, {0.2f, 0.2f});
    a.Posi_Indep_adim(0, 1, 0.2f, 0.2f);
    EXPECT_THAT(a.get_le_pole(0).P[1], NearVec(t_vect2{0, 0}, 0));
}

TEST(CourbeBezier, MovesLeaveTheSampledPolylinesUntilInvalidated) {
    auto c = curve({pole({0.4f, 0.1f}, {0.5f, 0.1f}, {0.6f, 0.1f})});
    // Sample 25 falls on the inner node of this two-segment curve, so it shows the node's depth
    // once the polyline has been rebuilt.
    const float before = c.GetPolygone2d_adim().Items(25)[1];
    c.set_point_controle_adim(10, {0.5f, 0.3f});
    EXPECT_EQ(c.GetPolygone2d_adim().Items(25)[1], before);
    // The evaluation itself already follows.
    EXPECT_NEAR(c.Creux_a(0.5f), 0.3f, 1e-5f);
    c.invalider_courbe();
    EXPECT_NEAR(c.GetPolygone2d_adim().Items(25)[1], 0.3f, 1e-5f);
}

// Dropping the inner poles at once (every one, or all but the last) must leave the curve the
// one-by-one removal of pole 1 left: the same poles to the bit (a polyline straightens its
// handles again), the same segment records and the same shape.
TEST(CourbeBezier, InnerPolesDroppedAtOnceLeaveTheCurveOfOneByOne) {
    const std::vector<t_pole> inner = {pole({0.1f, 0.2f}, {0.2f, 0.3f}, {0.3f, 0.1f}),
                                       pole({0.35f, -0.1f}, {0.5f, 0.05f}, {0.6f, 0.2f}),
                                       pole({0.7f, 0.4f}, {0.8f, 0.1f}, {0.85f, 0.0f})};
    // Removing id 10 takes out pole 1 each time, so the inner pole that survives with garder 1 is
    // the last one.
    for (const int32_t garder : {0, 1}) {
        for (const bool polyline : {false, true}) {
            // Poles inserted without their segment records: fewer records than removals.
            for (const int32_t polesWithoutRecord : {0, 2}) {
                SCOPED_TRACE(testing::Message() << "kept " << garder << ", polyline " << polyline
                                                << ", poles without record " << polesWithoutRecord);
                auto oneByOne = curve(inner);
                oneByOne.set_point_controle_adim(7, {0.15f, 0.25f});
                oneByOne.SetIsPolyline(polyline);
                // With two extra poles there are seven poles and still four records. Dropping all
                // five inner poles then asks for more removals than there are records.
                for (int32_t k = 0; k < polesWithoutRecord; ++k)
                    oneByOne.Insert_pole(1)->P = inner[1].P;
                // The copy is taken after all the setup and before the first removal, so both
                // curves start from the same state.
                t_courbe_bezier atOnce(oneByOne);
                // The loop also ends when suppression_point refuses, so a refusal shows up as a
                // wrong result below and not as an endless loop.
                while (oneByOne.GetNbPointsControle() > 2 + garder && oneByOne.suppression_point(10)) {
                }
                atOnce.SupprimerPolesInterieurs(garder);
                ASSERT_EQ(atOnce.GetListePoles().GetCount(), 2 + garder);
                for (int32_t i = 0; i < 2 + garder; ++i)
                    for (int32_t j = 0; j < 3; ++j)
                        EXPECT_EQ(atOnce.get_le_pole(i).P[j], oneByOne.get_le_pole(i).P[j]) << i << " " << j;
                EXPECT_EQ(atOnce.GetListeCourbes().GetCount(), oneByOne.GetListeCourbes().GetCount());
                // A pole kept beside too few records gives no shape to compare.
                if (oneByOne.GetListeCourbes().GetCount() + 1 < oneByOne.GetListePoles().GetCount())
                    continue;
                for (float t : {0.1f, 0.5f, 0.9f})
                    EXPECT_EQ(atOnce.Creux_a(t), oneByOne.Creux_a(t)) << t;
            }
        }

        // The polar spline must keep the same promise between its two ways of dropping nodes, here
        // with three inner nodes made by splitting.
        t_courbe_spolaire spolaire({0, 0, 0}, {10, 0, 0}, {0, 10, 0});
        for (float x : {0.2f, 0.5f, 0.8f})
            spolaire.diviser(x);
        t_courbe_spolaire spolaireAtOnce(spolaire);
        while (spolaire.GetNbPointsControle() > 2 + garder && spolaire.suppression_point(10)) {
        }
        spolaireAtOnce.SupprimerPolesInterieurs(garder);
        ASSERT_EQ(spolaireAtOnce.GetListePoles().GetCount(), 2 + garder);
        for (int32_t i = 0; i < 2 + garder; ++i)
            EXPECT_EQ(spolaireAtOnce.GetListePoles().node(i), spolaire.GetListePoles().node(i));
        EXPECT_EQ(spolaireAtOnce.Creux_a(0.5f), spolaire.Creux_a(0.5f));
    }
}

TEST(CourbeBezier, SuppressionAndDivision) {
    auto two = curve();
    // With two poles, id 10 is the end pole, and removal is refused. After the split it is the new
    // inner node, whose id diviser returns.
    EXPECT_FALSE(two.suppression_point(10));
    EXPECT_EQ(two.diviser(0.5f), 10);
    EXPECT_THAT(two.get_le_pole(1).P[1], NearVec(t_vect2{0.5f, 0.0f}, kTol));
    EXPECT_EQ(two.GetListeCourbes().GetCount(), 2);
    // Only the node id of an inner pole removes it. Id 15 is the same node under its other id, 0
    // is the start, and 20 is the end now that there are three poles.
    EXPECT_FALSE(two.suppression_point(15));
    EXPECT_FALSE(two.suppression_point(0));
    EXPECT_FALSE(two.suppression_point(20));
    EXPECT_TRUE(two.suppression_point(10));
    EXPECT_EQ(two.GetListePoles().GetCount(), 2);
    EXPECT_EQ(two.GetListeCourbes().GetCount(), 1);

    // A split keeps the shape.
    auto c = curve({pole({0.3f, 0.1f}, {0.5f, 0.15f}, {0.7f, 0.2f})});
    // Depths are taken on both sides of the cut before it is made, since diviser changes the curve
    // in place.
    std::vector<float> depths;
    for (float t : {0.1f, 0.3f, 0.6f, 0.9f})
        depths.push_back(c.Creux_a(t));
    EXPECT_EQ(c.diviser(0.3f), 10);
    EXPECT_NEAR(c.get_le_pole(1).P[1][0], 0.3f, 1e-5f);
    size_t i = 0;
    for (float t : {0.1f, 0.3f, 0.6f, 0.9f})
        EXPECT_NEAR(c.Creux_a(t), depths[i++], 1e-4f) << t;
}

TEST(CourbeBezier, ReversingAndSymmetriesTwiceRestore) {
    auto c = curve({pole({0.2f, 0.08f}, {0.3f, 0.1f}, {0.4f, 0.12f})});
    c.set_point_controle_adim(3, {0.1f, 0.05f});
    c.set_point_controle_adim(4, {0.85f, -0.02f});
    const std::vector<t_pole> original = poles(c);
    // Reversing maps (x, y) to (1 - x, -y) and swaps the two handles of each pole: the handle
    // after at (0.4, 0.12) becomes the handle before at (0.6, -0.12). Chord and depth direction
    // turn as well, so the points stay where they were in the plane.
    c.inverser();
    EXPECT_THAT(c.get_le_pole(1).P[1], NearVec(t_vect2{0.7f, -0.1f}, kTol));
    EXPECT_THAT(c.get_le_pole(1).P[0], NearVec(t_vect2{0.6f, -0.12f}, kTol));
    EXPECT_THAT(c.get_le_pole(1).P[2], NearVec(t_vect2{0.8f, -0.08f}, kTol));
    // The same handle positions in the plane.
    EXPECT_THAT(c.get_point_controle(3), NearVec(t_vect2{8.5f, -0.2f}, 1e-4f));
    c.inverser();
    expect_same_poles(poles(c), original);

    for (int pass = 0; pass < 2; ++pass)
        c.SymAxis();
    expect_same_poles(poles(c), original);

    // Mirroring across the chord's middle maps x to 1 - x and keeps the depth. The end handle at
    // (0.85, -0.02) thus becomes the start handle at (0.15, -0.02).
    c.SymPerpAxis();
    EXPECT_THAT(c.get_le_pole(0).P[2], NearVec(t_vect2{0.15f, -0.02f}, kTol));
    EXPECT_THAT(c.get_le_pole(2).P[0], NearVec(t_vect2{0.9f, 0.05f}, kTol));
    c.SymPerpAxis();
    expect_same_poles(poles(c), original);

    auto four = curve(
        {pole({0.1f, 0.1f}, {0.2f, 0.1f}, {0.3f, 0.1f}), pole({0.5f, 0.2f}, {0.6f, 0.2f}, {0.7f, 0.2f})});
    // The first half is mirrored onto the second: pole 2 gives up (0.6, 0.2) for the mirror of
    // (0.2, 0.1), and its handle before comes from pole 1's handle after, 0.3 to 0.7.
    four.SetSymmetrical();
    EXPECT_THAT(four.get_le_pole(2).P[1], NearVec(t_vect2{0.8f, 0.1f}, kTol));
    EXPECT_THAT(four.get_le_pole(2).P[0], NearVec(t_vect2{0.7f, 0.1f}, kTol));
    EXPECT_THAT(four.get_le_pole(3).P[0], NearVec(t_vect2{0.7f, 0.0f}, kTol));
    const std::vector<t_pole> symmetric = poles(four);
    four.SymPerpAxis();
    expect_same_poles(poles(four), symmetric);
}

TEST(CourbeBezier, PolylineModeAndInitFromPolyAdim) {
    auto c = curve({pole({0.4f, 0.3f}, {0.5f, 0.2f}, {0.9f, 0.0f})});
    // Polyline mode replaces the given handles by points a quarter of the way along each side.
    // From the node (0.5, 0.2) towards (0, 0) that is (0.375, 0.15).
    c.SetIsPolyline(true);
    EXPECT_THAT(c.get_le_pole(1).P[0], NearVec(t_vect2{0.375f, 0.15f}, kTol));
    EXPECT_THAT(c.get_le_pole(1).P[2], NearVec(t_vect2{0.625f, 0.15f}, kTol));
    EXPECT_NEAR(c.Creux_a(0.25f), 0.1f, 1e-4f);

    t_polygone_2d poly;
    for (t_vect2 p : {t_vect2{1, 1}, t_vect2{1, 2}, t_vect2{1, 3}, t_vect2{1, 5}})
        poly.Ajouter(p);
    auto fresh = curve({pole({0.4f, 0.1f}, {0.5f, 0.1f}, {0.6f, 0.1f})});
    // The line from (1, 1) to (1, 5) becomes the chord, so its inner points, 1 and 2 along a
    // length of 4, land at 0.25 and 0.5. The pole the curve had before is replaced. Handles lie
    // straight, a quarter along each side, but the polyline flag stays off.
    fresh.InitFromPolyAdim(poly);
    ASSERT_EQ(fresh.GetListePoles().GetCount(), 4);
    EXPECT_EQ(fresh.GetListeCourbes().GetCount(), 3);
    EXPECT_THAT(fresh.get_le_pole(1).P[1], NearVec(t_vect2{0.25f, 0.0f}, kTol));
    EXPECT_THAT(fresh.get_le_pole(2).P[1], NearVec(t_vect2{0.5f, 0.0f}, kTol));
    EXPECT_THAT(fresh.get_le_pole(2).P[2], NearVec(t_vect2{0.625f, 0.0f}, kTol));
    EXPECT_FALSE(fresh.GetIsPolyline());
}

// Stands in for the drawing target and keeps the calls in the order they came. Point positions are
// dropped, and line_colour holds just the colour of the latest line.
struct RecordingSink : CurvePointSink {
    std::vector<std::pair<int32_t, CurveColour>> points;
    std::vector<std::pair<int32_t, std::vector<t_vect2>>> lines;
    CurveColour line_colour{};
    void Point(int32_t p_name, const CurveColour& p_colour, t_vect2) override {
        points.push_back({p_name, p_colour});
    }
    void LineStrip(int32_t p_name, const CurveColour& p_colour,
                   const std::vector<t_vect2>& p_points) override {
        lines.push_back({p_name, p_points});
        line_colour = p_colour;
    }
};

TEST(CourbeBezier, DrawsHandlesAndTheirLines) {
    const auto c = curve({pole({0.4f, 0.1f}, {0.5f, 0.1f}, {0.6f, 0.1f})});
    RecordingSink sink;
    // Names are the base 100 plus the point id, and 110 is the name to highlight. It is the sixth
    // point drawn, which is why sink.points[5] carries the distinct colour.
    c.glDessinerPoints_vuePlan_adim(sink, 100, t_dessin::tout, 110);
    std::vector<int32_t> names;
    for (const auto& p : sink.points)
        names.push_back(p.first);
    EXPECT_EQ(names, (std::vector<int32_t>{100, 102, 103, 104, 111, 110, 112}));
    EXPECT_EQ(sink.points[5].second, (CurveColour{0, 1, 1}));
    ASSERT_EQ(sink.lines.size(), 3u);
    EXPECT_EQ(sink.lines[0].first, 9);
    EXPECT_EQ(sink.line_colour, (CurveColour{0.5f, 0.5f, 1.0f}));
    EXPECT_EQ(sink.lines[2].second.size(), 3u);
}

// Reads one block through the factory as kind 2, on the same chord as curve(). left receives the
// number of unread bytes and is not written when the read throws.
std::unique_ptr<t_courbe> read_tagged(const std::vector<uint8_t>& bytes, const char* version, int64_t& left) {
    TMemoryStream stream;
    stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    stream.Seek(0, soBeginning);
    auto c = CourbeFromStream(2, stream, {0, 0, 0}, {10, 0, 0}, stamp_of(version));
    left = stream.Remaining();
    return c;
}

TEST(CourbeBezierStream, HandMadeBlocksByStamp) {
    struct Case {
        const char* version;
        size_t bytes;
    };
    // A block is a 4-byte pole count and six floats per pole: 4 + 3 * 24 = 76. Each later stamp in
    // this list adds one byte: the polyline flag, then the parametrised flag, then the option. A
    // field that the stamp lacks must read as false or 0.
    for (const Case& k :
         std::vector<Case>{{"14042003", 76}, {"02092009", 77}, {"12012016", 78}, {"03052024", 79}}) {
        SCOPED_TRACE(k.version);
        test::ByteBuilder b;
        b.i32(3);
        for (float v : {0.0f, 0.0f, 0.0f, 0.0f, 0.3f, 0.0f, 0.4f, 0.1f, 0.5f, 0.1f, 0.6f, 0.1f, 0.7f, 0.0f,
                        1.0f, 0.0f, 1.0f, 0.0f})
            b.single(v);
        if (k.bytes > 76)
            b.boolean(false);
        if (k.bytes > 77)
            b.boolean(true);
        if (k.bytes > 78)
            b.u8(1);
        ASSERT_EQ(b.data().size(), k.bytes);
        int64_t left = -1;
        auto read = read_tagged(b.data(), k.version, left);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(left, 0);
        auto& c = dynamic_cast<t_courbe_bezier&>(*read);
        EXPECT_FALSE(c.GetIsPolyline());
        EXPECT_EQ(c.GetCourbeParametree(), k.bytes > 77);
        EXPECT_EQ(c.GetoptionCourbe(), k.bytes > 78 ? 1 : 0);
        EXPECT_EQ(c.GetListeCourbes().GetCount(), 2);
        EXPECT_THAT(c.get_le_pole(1).P[1], NearVec(t_vect2{0.5f, 0.1f}, 0));
        TMemoryStream out;
        c.ecrire_sur_stream(out, stamp_of(k.version));
        EXPECT_EQ(out.GetSize(), static_cast<int64_t>(k.bytes));
    }
}

TEST(CourbeBezierStream, RoundTripAndRefusedCounts) {
    auto c = curve({pole({0.3f, 0.1f}, {0.5f, 0.15f}, {0.7f, 0.2f})});
    c.SetIsPolyline(true);
    TMemoryStream stream;
    c.ecrire_sur_stream(stream, stamp_of("03052024"));
    stream.Seek(0, soBeginning);
    auto read = t_courbe_bezier::loadfromStream_pse(stream, {0, 0, 0}, {10, 0, 0}, stamp_of("03052024"));
    expect_same_poles(poles(*read), poles(c));
    EXPECT_TRUE(read->GetIsPolyline());
    const auto copy = read->get_copy();
    EXPECT_NEAR(copy->Creux_a(0.4f), c.Creux_a(0.4f), kTol);

    TMemoryStream legacy;
    c.ecrire_sur_disque(legacy);
    // The legacy record holds the count and the poles, without any flag bytes.
    EXPECT_EQ(legacy.GetSize(), 4 + 3 * 24);

    // The data holds 12 floats, two poles' worth. Counts below 2 make no curve, and 3 or 1000000
    // ask for more than there is; both must end in a read error.
    for (int32_t count : {1, 0, -1, 3, 1000000}) {
        SCOPED_TRACE(count);
        test::ByteBuilder b;
        b.i32(count);
        for (int i = 0; i < 12; ++i)
            b.single(0.0f);
        int64_t left = 0;
        EXPECT_THROW(read_tagged(b.data(), "03052024", left), EReadError);
    }
}

TEST(CourbeBezier, ConvertedToAPolarSpline) {
    const auto deep = curve(
        {pole({0.2f, 0.1f}, {0.3f, 0.1f}, {0.4f, 0.1f}), pole({0.6f, 0.05f}, {0.7f, 0.05f}, {0.8f, 0.05f})});
    const auto polar = t_courbe_spolaire::convertir(deep);
    ASSERT_EQ(polar->GetListePoles().GetCount(), 4);
    EXPECT_THAT(polar->GetListePoles().node(2), NearVec(t_vect2{0.7f, 0.05f}, 0));

    // With no inner pole to take over, the conversion adds one point from the middle of the curve.
    // At 0.5 the depth is 3/8 * (0.2 + 0.2) = 0.15 and the position 3/8 * (0.3 + 0.7) + 1/8 = 0.5.
    t_courbe_bezier two({0, 0, 0}, {10, 0, 0}, {0, 10, 0});
    two.set_point_controle_adim(3, {0.3f, 0.2f});
    two.set_point_controle_adim(4, {0.7f, 0.2f});
    const auto one = t_courbe_spolaire::convertir(two);
    ASSERT_EQ(one->GetListePoles().GetCount(), 3);
    EXPECT_NEAR(one->GetListePoles().node(1)[0], 0.5f, 0.02f);
    EXPECT_NEAR(one->GetListePoles().node(1)[1], 0.15f, 0.01f);
}

} // namespace
} // namespace tv
