/*
 * Checks how passes are spaced from a density curve, how a script's references become two support
 * curves running from side A to side B, how such curves are pushed apart or cut to the outline,
 * and how a position is located along sections. Small helpers turn the library's lists into
 * std::vector so that the tests can index and compare them. Curve tests build a zone fixture, edit
 * the script it holds, run the resolver through support_curves and compare control points in the
 * zone's 2D plane coordinates. The expected points are written in 3D and go through the same
 * projection, so the fixture must outlive the script reference taken from it.
 */
#include "script_operations/string_sail_support.h"

#include "string_sail_fixtures.h"

#include "support/recording_notifier.h"

#include "curves/courbe_polyline3d.h"
#include "curves/courbe_spolaire.h"
#include "curves/listes_polygones.h"
#include "foundation/listes.h"
#include "script_operations/script_messages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace tv {
namespace {

// Returns the positions for p_N intervals, both ends included: p_N = 4 gives five values. The
// cases below show that p_N = 0 still gives the two ends 0 and 1.
std::vector<float> density_positions(std::vector<t_vect2> p_curve, int32_t p_N) {
    t_liste_vect2 curve;
    for (t_vect2 p : p_curve)
        curve.Ajouter(p);
    t_liste_reels positions;
    RecupereFonctionDensite(curve, p_N, positions);
    return {positions.Elements().begin(), positions.Elements().end()};
}

// Constant density must cancel out, whatever its value: with N = 4 the positions are i / 4. An
// empty curve behaves like a constant one, and none of these inputs may raise a notice, which is
// why the notifier is in place before the first call.
TEST(StringSailDensity, FlatAndEmptyFunctionsSpaceEvenly) {
    test::RecordingNotifier notifier;
    const struct {
        std::vector<t_vect2> curve;
        int32_t N;
        std::vector<float> expected;
    } cases[] = {
        {{{0, 1}, {1, 1}}, 4, {0, 0.25f, 0.5f, 0.75f, 1}},
        {{{0, 1}, {1, 1}}, 0, {0, 1}},
        {{}, 2, {0, 0.5f, 1}},
        // A density at or below the floor counts as the floor everywhere: even again.
        {{{0, -3}, {1, -3}}, 2, {0, 0.5f, 1}},
    };
    for (const auto& c : cases) {
        const std::vector<float> positions = density_positions(c.curve, c.N);
        // Must stop the test on a mismatch, because the loop below indexes both vectors by the
        // same i.
        ASSERT_EQ(positions.size(), c.expected.size());
        for (size_t i = 0; i < positions.size(); ++i)
            EXPECT_NEAR(positions[i], c.expected[i], 1e-5f) << c.N << " at " << i;
    }
    EXPECT_TRUE(notifier.notices.empty());
}

TEST(StringSailDensity, RisingDensityBringsPassesCloser) {
    const std::vector<float> positions = density_positions({{0, 1}, {1, 2}}, 10);
    ASSERT_EQ(positions.size(), 11u);
    EXPECT_EQ(positions.front(), 0.0f);
    EXPECT_EQ(positions.back(), 1.0f);
    // Starts at 2 because each step compares two neighbouring gaps; the 1e-6 absorbs float
    // rounding. For the ratio checked after the loop, equal shares of the integral of 1 + x would
    // make the first gap sqrt(1.3) - 1 = 0.140 and the last 0.076, a ratio of 1.83. With ten
    // passes the limit of 2 is not reached, hence the wide tolerance.
    for (size_t i = 2; i < positions.size(); ++i)
        EXPECT_LT(positions[i] - positions[i - 1], positions[i - 1] - positions[i - 2] + 1e-6f) << i;
    // The spacing is proportional to 1 / density: about twice as wide at 0 as at 1.
    EXPECT_NEAR((positions[1] - positions[0]) / (positions[10] - positions[9]), 2.0f, 0.25f);
}

TEST(StringSailDensity, FoldedCurveTakesDensityOneAndIsToldOncePerRebuild) {
    test::RecordingNotifier notifier;
    // One scope spans both density calls, so they count as a single rebuild: two folded curves,
    // one notice.
    ScopedScriptMessages messages;
    // The spline runs out to x 1.1 and back to its end at 1: the vertical at 1 crosses it twice.
    const std::vector<t_vect2> folded{{0, 1}, {1.1f, 1}, {1, 10}};
    const std::vector<float> positions = density_positions(folded, 10);
    ASSERT_EQ(positions.size(), 11u);
    // Strict growth is the point here: a fold must not produce repeated or backward positions.
    for (size_t i = 1; i < positions.size(); ++i)
        EXPECT_GT(positions[i], positions[i - 1]);
    // The positions are dropped on purpose; this repeat exists to show that the notice count stays
    // at one.
    density_positions(folded, 10);
    ASSERT_EQ(notifier.notices.size(), 1u);
    EXPECT_EQ(notifier.notices[0], kMsgDensityNotSmooth1);
    EXPECT_FALSE(notifier.logs.empty());
}

// The control points of a curve, in numbering order.
std::vector<t_vect2> control_points(const t_courbe& p_curve) {
    t_polygone_2d poly;
    p_curve.FillPolyPtsControles(poly);
    return {poly.Elements().begin(), poly.Elements().end()};
}

void expect_point(t_vect2 p_actual, t_vect2 p_expected, float p_tolerance = 1e-4f) {
    EXPECT_NEAR(p_actual[0], p_expected[0], p_tolerance);
    EXPECT_NEAR(p_actual[1], p_expected[1], p_tolerance);
}

// The outputs of one resolver call. The lists run in parallel: entry c of outline, middles and
// polylines describes curve c.
struct SupportCurves {
    t_ListeCourbes curves;
    t_liste_Boolean outline;
    t_liste_vect2 middles;
    t_liste_polygone_2d polylines;
    bool ok = false;
};

// Asks for the optional polylines as well; a caller that does not need them passes nullptr, as the
// closing-point test does.
SupportCurves support_curves(test::StringSailZone& p_z, const t_ScriptStringSail& p_script) {
    SupportCurves s;
    s.ok =
        RecupereCourbesSupport_StringSail(p_z.zone(), p_script, s.curves, s.outline, s.middles, &s.polylines);
    return s;
}

TEST(StringSailSupportCurves, ShapeCurvesGiveTwentyOneControlPointsFromSideAToSideB) {
    test::StringSailZone z;
    t_ScriptStringSail& script = z.add_script();
    const SupportCurves s = support_curves(z, script);
    ASSERT_TRUE(s.ok);
    ASSERT_EQ(s.curves.GetCount(), 2);
    ASSERT_EQ(s.polylines.GetCount(), 2);
    for (int32_t c = 0; c < 2; ++c) {
        // The two shape curves stand at x = -3.5 and x = -0.5, in the order in which the script
        // yields them.
        const float x = c == 0 ? -3.5f : -0.5f;
        const t_courbe& curve = s.curves.get_Courbe(c);
        EXPECT_TRUE(curve.GetCourbeParametree());
        EXPECT_FALSE(s.outline.GET_valeur(c));
        const std::vector<t_vect2> points = control_points(curve);
        ASSERT_EQ(points.size(), 21u);
        for (size_t w = 0; w < points.size(); ++w) {
            // Points are evenly spaced over the height of 10: 20 intervals of 0.5, so w = 0 is y =
            // 0 and w = 20 is y = 10. The polyline must hold the same points as the curve.
            expect_point(points[w], z.plane({x, 0.5f * static_cast<float>(w), 0}));
            expect_point(s.polylines.get_element(c)->Items(static_cast<int32_t>(w)), points[w]);
        }
        expect_point(s.middles.Items(c), z.plane({x, 5, 0}));
    }
}

TEST(StringSailSupportCurves, OneShapeCurveIsUsedTwiceAndAReversedCurveKeepsItsOwnExtensions) {
    test::StringSailZone z;
    t_ScriptStringSail& script = z.add_script();
    // Side A at the top: curve 0's last point lies nearest SA, so it is reversed.
    script.f_StartPointA = test::string_sail_ref(1, 0, 1);
    script.f_StartPointB = test::string_sail_ref(1, 0, 0);
    script.f_EndPointA = test::string_sail_ref(1, 0, 1);
    script.f_EndPointB = test::string_sail_ref(1, 0, 0);
    // Emptied so that curve 0 is the sole entry; the result must still hold two curves, equal
    // point by point.
    script.f_liste_RefCurveStringSailScript.vider();
    t_RefCurveStringSailScript curve = test::string_sail_curve(1, 0);
    curve.CurveExtStart = 0.1f; // a tenth of the curve's length at its own start (y = 0)
    curve.CurveExtStartUnit = 1;
    curve.CurveExtEnd = 0.5f; // half a unit at its own end (y = 10)
    script.f_liste_RefCurveStringSailScript.ajouter(curve);
    const SupportCurves s = support_curves(z, script);
    ASSERT_TRUE(s.ok);
    ASSERT_EQ(s.curves.GetCount(), 2);
    const std::vector<t_vect2> first = control_points(s.curves.get_Courbe(0));
    const std::vector<t_vect2> second = control_points(s.curves.get_Courbe(1));
    ASSERT_EQ(first.size(), 21u);
    for (size_t i = 0; i < first.size(); ++i)
        expect_point(first[i], second[i], 1e-6f);
    // Extensions stay with the curve's own ends although the direction is reversed. Its own end
    // now comes first, at 10 + 0.5 = 10.5, and its own start comes last, at 0 - 0.1 * 10 = -1.
    expect_point(first.front(), z.plane({-3.5f, 10.5f, 0}));
    expect_point(first.back(), z.plane({-3.5f, -1.0f, 0}));
}

TEST(StringSailSupportCurves, OutlineSidesRunBetweenTheirCornersAndDegenerateSidesStillGiveTwentyOnePoints) {
    test::StringSailZone z;
    t_ScriptStringSail& script = z.add_script(20, true);
    const SupportCurves s = support_curves(z, script);
    ASSERT_TRUE(s.ok);
    ASSERT_EQ(s.curves.GetCount(), 2);
    EXPECT_TRUE(s.outline.GET_valeur(0) && s.outline.GET_valeur(1));
    std::vector<t_vect2> left = control_points(s.curves.get_Courbe(0));
    std::vector<t_vect2> right = control_points(s.curves.get_Courbe(1));
    expect_point(left.front(), z.plane({-4, 0, 0}));
    expect_point(left.back(), z.plane({-4, 10, 0}));
    expect_point(right.front(), z.plane({0, 0, 0}));
    expect_point(right.back(), z.plane({0, 10, 0}));

    // The last corner alone is a side of one point: a support curve of its point repeated.
    script.f_liste_RefCurveStringSailScript.vider();
    script.f_liste_RefCurveStringSailScript.ajouter(test::string_sail_curve(0, 9));
    const SupportCurves degenerate = support_curves(z, script);
    ASSERT_TRUE(degenerate.ok);
    ASSERT_EQ(degenerate.curves.GetCount(), 2);
    left = control_points(degenerate.curves.get_Courbe(0));
    ASSERT_EQ(left.size(), 21u);
    for (t_vect2 p : left)
        expect_point(p, z.plane({-4, 0, 0}));
    expect_point(degenerate.middles.Items(0), z.plane({-4, 0, 0}));
}

TEST(StringSailSupportCurves, ASideEndingPastTheClosingPointIsWalkedAcrossIt) {
    test::StringSailZone z;
    // The corners start at the top right: side 1 runs from outline point 3 down to point 0.
    t_plan_de_coupe plan(&z.sail, kPlanKindFibres);
    // The last list maps zone corners to outline points: corner 1 is point 3 at (-4, 10) and
    // corner 2 is point 0 at (-4, 0). Side 1 therefore passes from the last outline point to the
    // first.
    plan.f_arbre_zones =
        test::polygon_zone(&plan, {{-4, 0, 0}, {0, 0, 0}, {0, 10, 0}, {-4, 10, 0}}, {2, 3, 0, 1});
    t_arbre_zones& zone = *plan.f_arbre_zones;
    t_ScriptStringSail script;
    // Side A is the bottom corner and side B the top one, so the support curve must run upwards,
    // against the direction of the outline side.
    script.f_StartPointA = script.f_EndPointA = test::string_sail_ref(0, 0, 2);
    script.f_StartPointB = script.f_EndPointB = test::string_sail_ref(0, 0, 1);
    script.f_liste_RefCurveStringSailScript.ajouter(test::string_sail_curve(0, 1));
    t_ListeCourbes curves;
    t_liste_Boolean outline;
    t_liste_vect2 middles;
    ASSERT_TRUE(RecupereCourbesSupport_StringSail(zone, script, curves, outline, middles, nullptr));
    ASSERT_EQ(curves.GetCount(), 2);
    t_contour_zone& contour = *zone.Getcontour();
    const std::vector<t_vect2> points = control_points(curves.get_Courbe(0));
    expect_point(points.front(), contour.Projeter_Point3d_Sur_PlanRef({-4, 0, 0}));
    expect_point(points.back(), contour.Projeter_Point3d_Sur_PlanRef({-4, 10, 0}));
    expect_point(middles.Items(0), contour.Projeter_Point3d_Sur_PlanRef({-4, 5, 0}));
}

TEST(StringSailSupportCurves, ReferencesNamingNothingAppendNothing) {
    test::StringSailZone z;
    t_ScriptStringSail& script = z.add_script();
    // Index -1 refers to no corner. One unresolved end point is enough to fail the call and leave
    // the lists empty.
    script.f_EndPointB = test::string_sail_ref(0, 0, -1);
    const SupportCurves s = support_curves(z, script);
    EXPECT_FALSE(s.ok);
    EXPECT_EQ(s.curves.GetCount(), 0);
    EXPECT_EQ(s.middles.GetCount(), 0);

    test::StringSailZone bare(false);
    t_ScriptStringSail& onCorners = bare.add_script(20, true);
    // Here the start and end points lie on corners, and it is the added curve entry that cannot be
    // resolved. The whole call fails; no partial result is appended.
    onCorners.f_liste_RefCurveStringSailScript.ajouter(test::string_sail_curve(1, 0));
    const SupportCurves none = support_curves(bare, onCorners);
    EXPECT_FALSE(none.ok);
    EXPECT_EQ(none.curves.GetCount(), 0);
}

TEST(StringSailSupportCurves, TooCloseOrCrossedCurvesAreSetApartAboutTheirMidline) {
    test::StringSailZone z;
    t_liste_Boolean notOutline;
    notOutline.ajouter(false);
    notOutline.ajouter(false);
    // First case: the midline of 0 and 0.002 is 0.001, and half of 0.01 on either side gives
    // -0.004 and 0.006. In the crossed case the gap of 0.3 already exceeds the minimum, so the
    // curves trade places about -0.15. A negative minimum leaves them untouched.
    const struct {
        float x1, x2, distMin;
        float expected1, expected2;
    } cases[] = {
        {0.0f, 0.002f, 0.01f, -0.004f, 0.006f},
        // Crossed: C2 on C1's left stands back on its right, the distance kept above the minimum.
        {0.0f, -0.3f, 0.01f, -0.3f, 0.0f},
        {0.0f, 0.002f, -1.0f, 0.0f, 0.002f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << " " << c.x2 << " " << c.distMin);
        t_ListeCourbes curves;
        test::add_straight_support(curves, c.x1, c.x2);
        if (c.x2 < c.x1) {
            // Uncrossed at its widest place (the middle), crossed towards its ends.
            curves.get_Courbe(1).set_point_controle(20, {0.5f, 2.0f});
        }
        AdjustCourbesSupportTropProchesOuCroises_StringSail(z.zone(), curves, notOutline, c.distMin, false);
        const std::vector<t_vect2> a = control_points(curves.get_Courbe(0));
        const std::vector<t_vect2> b = control_points(curves.get_Courbe(1));
        ASSERT_EQ(a.size(), 5u);
        // Compares the end points alone, since the crossed case moves a point in the middle and
        // the expected x does not apply there.
        for (size_t i : {size_t(0), size_t(4)}) {
            EXPECT_NEAR(a[i][0], c.expected1, 1e-5f) << i;
            EXPECT_NEAR(b[i][0], c.expected2, 1e-5f) << i;
        }
    }
}

TEST(StringSailSupportCurves, ShapeCurveIsCutToItsRunInsideTheOutline) {
    test::StringSailZone z;
    t_polygone_2d outside;
    // All three points are left of the outline, which begins at x = -4. With no point inside there
    // is no run to keep, and the polyline must come back whole.
    for (t_vect3 p : {t_vect3{-6, 0, 0}, t_vect3{-6, 5, 0}, t_vect3{-6, 10, 0}})
        outside.Ajouter(z.plane(p));
    t_polygone_2d unchanged(outside);
    LimitShapeCurvePolyToZoneOutline(z.zone(), unchanged);
    ASSERT_EQ(unchanged.GetCount(), 3);

    t_polygone_2d across;
    // Inside the outline lie -3, -2 and -1. The cut also keeps one neighbour beyond each border,
    // -5 and 1, so five points remain and the curve still crosses both sides.
    for (float x : {-7.0f, -6.0f, -5.0f, -3.0f, -2.0f, -1.0f, 1.0f, 2.0f, 3.0f})
        across.Ajouter(z.plane({x, 5, 0}));
    LimitShapeCurvePolyToZoneOutline(z.zone(), across);
    ASSERT_EQ(across.GetCount(), 5);
    expect_point(across.premier(), z.plane({-5, 5, 0}));
    expect_point(across.dernier(), z.plane({1, 5, 0}));
}

TEST(StringSailSectionSearch, FindsTheSectionAndTheLocalParameter) {
    t_liste_vect2 middles;
    for (int32_t i = 0; i < 3; ++i)
        middles.Ajouter({0, 0});
    t_liste_reels lengths;
    // Cumulative lengths; the poles below index into them. Poles 0, 2, 4 give section 0 from
    // length 0 to 2 and section 1 from 2 to 4.
    for (float l : {0.0f, 1.0f, 2.0f, 2.0f, 4.0f})
        lengths.Ajouter(l);
    t_liste_indice poles;
    for (int32_t p : {0, 2, 4})
        poles.ajouter(p);
    // The local parameter is (param - section start) / section length: 3 gives (3 - 2) / 2 = 0.5.
    // Past the end the last section is extended, so 5 gives 1.5, and the shared boundary 2 belongs
    // to the later section.
    const struct {
        float param;
        int32_t section;
        float local;
    } cases[] = {{1.0f, 0, 0.5f}, {3.0f, 1, 0.5f}, {5.0f, 1, 1.5f}, {2.0f, 1, 0.0f}};
    for (const auto& c : cases) {
        // Both start at -1, a value no case expects, so an output left unwritten shows up as a
        // failure.
        int32_t section = -1;
        float local = -1.0f;
        RechercheSectionEtPositionCourbe_StringSail(c.param, middles, lengths, poles, section, local);
        EXPECT_EQ(section, c.section) << c.param;
        EXPECT_NEAR(local, c.local, 1e-6f) << c.param;
    }
    // A section of no length gives local parameter 0.
    t_liste_indice flat;
    // Poles 2 and 3 both fall on length 2, so section 1 has nothing to divide by; parameter 3 must
    // still select it.
    for (int32_t p : {0, 2, 3})
        flat.ajouter(p);
    int32_t section = -1;
    float local = -1.0f;
    RechercheSectionEtPositionCourbe_StringSail(3.0f, middles, lengths, flat, section, local);
    EXPECT_EQ(section, 1);
    EXPECT_EQ(local, 0.0f);
}

} // namespace
} // namespace tv
