/*
 * Checks two spline classes used through the common t_Spline interface, one solved as depths over
 * a chord and one as a parametric curve with free, clamped or closed ends, together with the list
 * that owns splines and the DXF output. Tests fill a spline through RemplirAvec and then read
 * points, relative depths or coefficients at a parameter running from 0 to 1. Expected values are
 * worked out by hand from small point sets. Failure cases expect a flat or straight fallback and a
 * single notice, caught by a recording notifier declared before the spline is filled.
 */
#include "curves/splines.h"

#include "support/float_matchers.h"
#include "support/recording_notifier.h"
#include "support/temp_dir.h"
#include "support/text_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>

namespace tv {
namespace {

using test::NearVec;

t_liste_vect2 points(std::initializer_list<t_vect2> p_points) {
    t_liste_vect2 list;
    for (const t_vect2& p : p_points)
        list.Ajouter(p);
    return list;
}

TEST(Spolaire, TwoPointsGiveTheStraightChord) {
    T_Spolaire s;
    // A spline that has never been filled counts -1 poles, not 0.
    EXPECT_EQ(s.nbPoles(), -1);
    EXPECT_FALSE(s.EstOk());
    s.RemplirAvec(points({{1, 1}, {5, 3}}));
    EXPECT_EQ(s.nbPoles(), 2);
    EXPECT_THAT(s.SplinePoint_a(0.5f), NearVec(t_vect2{3, 2}, 1e-5));
    for (float t : {0.0f, 0.3f, 0.9f})
        EXPECT_NEAR(s.SplineCreux_a_t(t), 0.0f, 1e-6);
    // The chord runs (4, 2), so its length is sqrt(16 + 4); with no inner pole the developed
    // length must equal it.
    EXPECT_NEAR(s.GetLc(), std::sqrt(20.0f), 1e-5);
    EXPECT_NEAR(s.GetLDev(), std::sqrt(20.0f), 1e-4);
}

TEST(Spolaire, PassesThroughItsPolesAndAppliesTheScaleAndOffset) {
    T_Spolaire s;
    s.RemplirAvec(points({{0, 0}, {0.5f, 0.1f}, {1, 0}}));
    EXPECT_EQ(s.nbPoles(), 3);
    EXPECT_THAT(s.ListePoints(1), NearVec(t_vect2{0.5f, 0.1f}, 1e-6));
    EXPECT_THAT(s.SplinePoint_a(0.5f), NearVec(t_vect2{0.5f, 0.1f}, 1e-5));
    s.SetFact0ffsetPoint_a({2, 1});
    // The chord lies on the x axis, so only y changes: 0.1 * 2 + 1 = 1.2, the factor being applied
    // before the offset.
    EXPECT_THAT(s.SplinePoint_a(0.5f), NearVec(t_vect2{0.5f, 1.2f}, 1e-5));
    // Smoothing pulls the curve off the inner pole.
    s.SetRhoSpline(0.5f);
    // Factor 2 and offset 1 are still set, so this bound also requires SplineCreux_a to return the
    // depth without them.
    EXPECT_LT(s.SplineCreux_a(0.5f), 0.099f);
}

TEST(Spolaire, PolesAreChordCoordinatesOfATurnedChord) {
    T_Spolaire s;
    // Chord along +y of length 2: the inner point lies 1 to the left, at mid-chord.
    s.RemplirAvec(points({{0, 0}, {-1, 1}, {0, 2}}));
    // Depths are fractions of the chord length: 1 to the left over a chord of 2 gives 0.5.
    EXPECT_NEAR(s.SplineCreux_a(0.5f), 0.5f, 1e-5);
    EXPECT_THAT(s.ListePoints(1), NearVec(t_vect2{-1, 1}, 1e-5));
}

TEST(Spolaire, SingularSystemIsFlatAndReportedOnce) {
    test::RecordingNotifier notifier;
    T_Spolaire s;
    // Two inner poles at the same chord position make the system singular.
    s.RemplirAvec(points({{0, 0}, {0.5f, 0.1f}, {0.5f, 0.2f}, {1, 0}}));
    for (float t : {0.2f, 0.5f, 0.7f})
        EXPECT_EQ(s.SplineCreux_a_t(t), 0.0f);
    // Setting the smoothing again after the failure must neither bring back a depth nor add a
    // second notice.
    s.SetRhoSpline(0.0f);
    EXPECT_EQ(s.SplineCreux_a_t(0.5f), 0.0f);
    ASSERT_EQ(notifier.notices.size(), 1u);
    EXPECT_EQ(notifier.notices[0], "Spline error");
}

TEST(Spolaire, EmptyListEmptiesAndCopiesAreIndependent) {
    T_Spolaire s;
    s.RemplirAvec(points({{0, 0}, {0.5f, 0.1f}, {1, 0}}));
    s.SetRhoSpline(0.25f);
    const std::unique_ptr<t_Spline> copy = s.GetCopie();
    EXPECT_FLOAT_EQ(copy->SplineCreux_a_t(0.3f), s.SplineCreux_a_t(0.3f));
    s.RemplirAvec(t_liste_vect2{});
    // Refilling with an empty list returns the count to -1, while the copy keeps its own three
    // poles and smoothing.
    EXPECT_EQ(s.nbPoles(), -1);
    EXPECT_EQ(s.SplineCreux_a_t(0.3f), 0.0f);
    EXPECT_EQ(copy->nbPoles(), 3);
    EXPECT_FLOAT_EQ(dynamic_cast<T_Spolaire&>(*copy).GetRhoSpline(), 0.25f);
}

TEST(NaturalSpline, FreeSplineThroughCollinearPointsIsUniformAndHoldsItsEnds) {
    T_NaturalSpline2d s(BT2_FREE);
    EXPECT_EQ(s.nbPoles(), -1);
    s.RemplirAvec(points({{0, 0}, {1, 1}, {2, 2}, {3, 3}}));
    EXPECT_TRUE(s.EstOk());
    EXPECT_EQ(s.nbPoles(), 4);
    // The three segments are equally long, so the parameter maps linearly to 3 * t on both axes.
    for (float t : {0.1f, 0.5f, 0.8f})
        EXPECT_THAT(s.SplinePoint_a(t), NearVec(t_vect2{3 * t, 3 * t}, 1e-5));
    // Parameters outside 0 to 1 are held at the end points instead of extrapolating the cubic.
    EXPECT_THAT(s.SplinePoint_a(1.5f), NearVec(t_vect2{3, 3}, 1e-5));
    EXPECT_THAT(s.SplinePoint_a(-0.5f), NearVec(t_vect2{0, 0}, 1e-6));
    EXPECT_NEAR(s.SplineCreux_a_t(0.4f), 0.0f, 1e-6);
}

TEST(NaturalSpline, FreeSplineInterpolatesWithZeroEndCurvature) {
    T_NaturalSpline2d s(BT2_FREE);
    s.RemplirAvec(points({{0, 0}, {1, 1}, {2, 0}}));
    EXPECT_THAT(s.SplinePoint_a(0.5f), NearVec(t_vect2{1, 1}, 1e-5));
    // The quadratic coefficient is half the second derivative, so a free end needs it to be zero
    // at the first and last nodes.
    EXPECT_NEAR(s.GetakC()->get_element(0)[1], 0.0f, 1e-6);
    EXPECT_NEAR(s.GetakC()->get_element(2)[1], 0.0f, 1e-6);
    // Depth relative to the chord of length 2, positive on the left.
    EXPECT_NEAR(s.SplineCreux_a_t(0.5f), 0.5f, 1e-5);
}

TEST(NaturalSpline, ClampedStartsWithTheFirstChord) {
    T_NaturalSpline2d s(BT2_CLAMPED);
    s.RemplirAvec(points({{0, 0}, {1, 2}, {3, 1}}));
    // The linear coefficient at node 0 is the whole first chord (1, 2), not a unit direction.
    EXPECT_THAT(s.GetakB()->get_element(0), NearVec(t_vect2{1, 2}, 1e-5));
    EXPECT_THAT(s.SplinePoint_a(1.0f), NearVec(t_vect2{3, 1}, 1e-5));
}

TEST(NaturalSpline, ClosedSquareHasEqualCurvatureAtItsClosingNode) {
    T_NaturalSpline2d s(BT2_CLOSED);
    s.RemplirAvec(points({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}));
    const t_liste_vect2& c = *s.GetakC();
    // Node 4 repeats node 0, so both must carry the same quadratic coefficient for the curvature
    // to run on through the join.
    EXPECT_THAT(c.get_element(0), NearVec(c.get_element(4), 1e-5));
    EXPECT_THAT(s.SplinePoint_a(0.25f), NearVec(t_vect2{1, 0}, 1e-5));
}

TEST(NaturalSpline, UnsolvableClosedSystemGivesThePolylineAndOneReport) {
    test::RecordingNotifier notifier;
    T_NaturalSpline2d s(BT2_CLOSED);
    // A NaN coordinate makes the closed system unsolvable; filling twice with it shows that the
    // notice is not repeated.
    const float nan = std::nanf("");
    const t_liste_vect2 pts = points({{0, 0}, {1, 0}, {1, 1}, {nan, nan}, {0, 0}});
    s.RemplirAvec(pts);
    s.RemplirAvec(pts);
    // Four segments share the parameter equally: 0.125 * 4 = 0.5 is halfway along the first side,
    // and 0.375 * 4 = 1.5 halfway along the second. Neither side touches the NaN point.
    EXPECT_THAT(s.SplinePoint_a(0.125f), NearVec(t_vect2{0.5f, 0}, 1e-6));
    EXPECT_THAT(s.SplinePoint_a(0.375f), NearVec(t_vect2{1, 0.5f}, 1e-6));
    ASSERT_EQ(notifier.notices.size(), 1u);
    EXPECT_EQ(notifier.notices[0], "Spline error");
}

TEST(NaturalSpline, OnePointAndNoPoint) {
    T_NaturalSpline2d s(BT2_FREE);
    EXPECT_THAT(s.SplinePoint_a(0.3f), NearVec(t_vect2{0, 0}, 0));
    s.RemplirAvec(points({{2, 3}}));
    EXPECT_EQ(s.nbPoles(), 1);
    EXPECT_THAT(s.SplinePoint_a(0.7f), NearVec(t_vect2{2, 3}, 0));
    EXPECT_EQ(s.PolyCourbe(1)->GetCount(), 1);
    EXPECT_EQ(s.PolyCourbe(0)->GetCount(), 0);
    s.vider();
    // After vider the count is 0, unlike the -1 of a spline never filled.
    EXPECT_EQ(s.nbPoles(), 0);
    EXPECT_TRUE(s.EstOk());
}

TEST(Splines, TransferBetweenClassesChangesNothing) {
    T_NaturalSpline2d natural(BT2_FREE);
    natural.RemplirAvec(points({{0, 0}, {1, 1}, {2, 0}}));
    T_Spolaire polar;
    polar.RemplirAvec(points({{0, 0}, {5, 0}}));
    natural.TransfererFrom(polar);
    polar.TransfererFrom(natural);
    EXPECT_EQ(natural.nbPoles(), 3);
    EXPECT_EQ(polar.nbPoles(), 2);
    EXPECT_NEAR(polar.GetLc(), 5.0f, 1e-6);
    const std::unique_ptr<t_Spline> copy = natural.GetCopie();
    // Zero tolerance: the copy must reproduce the point exactly, not merely closely.
    EXPECT_THAT(copy->SplinePoint_a(0.25f), NearVec(natural.SplinePoint_a(0.25f), 0));
}

TEST(Splines, SortirValeurMeasuresTheSampledProfile) {
    T_Spolaire s;
    s.RemplirAvec(points({{0, 0}, {0.4f, 0.1f}, {1, 0}}));
    float front = 0, draft = 0, camber = 0, back = 0, entry = 0, exit = 0, c50 = 0;
    EXPECT_TRUE(s.SortirValeur(front, draft, camber, back, entry, exit, c50, 0));
    // The same values as the 101-point polygon measured directly.
    const std::unique_ptr<t_polygone_2d> poly = s.PolyCourbe(101);
    float f2 = 0, d2 = 0, c2 = 0, b2 = 0, e2 = 0, x2 = 0, m2 = 0;
    poly->SortirValeurPrecise(f2, d2, c2, b2, e2, x2, m2, 0);
    // Exact equality holds only if SortirValeur samples the same 101 points; another sample count
    // would shift these values.
    EXPECT_EQ(draft, d2);
    EXPECT_EQ(camber, c2);
    EXPECT_EQ(entry, e2);
    // The tolerance is loose because the curve's maximum need not fall on the pole at 0.4.
    EXPECT_NEAR(camber, 0.1f, 0.01f);
}

TEST(Splines, ListOwnsReplacesAndIgnoresBadRemovals) {
    T_ListeSpline list;
    list.Ajouter(std::make_unique<T_Spolaire>());
    // An index past the end appends, so the list grows to two elements and leaves no gap up to 5.
    list.set_element(5, std::make_unique<T_NaturalSpline2d>(BT2_FREE));
    ASSERT_EQ(list.GetCount(), 2);
    list.set_element(0, std::make_unique<T_NaturalSpline2d>(BT2_CLOSED));
    EXPECT_NE(dynamic_cast<T_NaturalSpline2d*>(list.get_element(0)), nullptr);
    list.SupprimeElement(7);
    list.SupprimeElement(-1);
    EXPECT_EQ(list.GetCount(), 2);
    list.SupprimeElement(1);
    EXPECT_EQ(list.GetCount(), 1);
}

using SplineFiles = test::TempDirTest;

TEST_F(SplineFiles, DxfOfOneHundredSamples) {
    T_Spolaire s;
    s.RemplirAvec(points({{0, 0}, {0.5f, 0.1f}, {1, 0}}));
    const std::string file = temp.file("s.dxf");
    s.EcrireDansFichierDXF(file);
    const std::string text = test::read_text(file);
    // The match includes the CRLF line ends and group code 8, which carries the layer name in DXF.
    EXPECT_NE(text.find("POLYLINE\r\n  8\r\ntest0\r\n"), std::string::npos);
    size_t vertices = 0;
    for (size_t at = text.find("VERTEX"); at != std::string::npos; at = text.find("VERTEX", at + 1))
        ++vertices;
    // One vertex for each of the 100 samples, with no extra closing vertex.
    EXPECT_EQ(vertices, 100u);
}

} // namespace
} // namespace tv
