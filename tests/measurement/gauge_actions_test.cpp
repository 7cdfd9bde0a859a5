/*
 * Runs the measurement actions of t_gaugeParameters on small sails whose geometry can be worked
 * out by hand. Each test writes action lines, loads them as a rule text and binds them to a sail;
 * the binding computes the actions, after which points, curves and values are read back by name.
 * The default sail is flat, so geodesics are straight lines and the expected numbers come from
 * plane geometry. Actions may use names produced by earlier ones, so their order in the rules
 * matters. An action with an unknown input still leaves its named results behind, as an origin
 * point, a curve without polygon or a zero value.
 */
#include "boat/voile_sk_fixtures.h"
#include "measurement/gauge_parameters.h"
#include "seams/couture.h"
#include "surface/skeleton.h"
#include "zones/arbre_zones.h"
#include "zones/plan_de_coupe.h"
#include "zones/zone_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace tv {
namespace {

// A rule text holding the given action lines.
TStringList actions_text(const std::vector<std::string>& p_actions) {
    // The text starts with two heading lines and the number of actions, which has to match the
    // action pairs that follow.
    TStringList lines;
    lines.Add("Measurement rules");
    lines.Add("v1");
    lines.Add(std::to_string(p_actions.size()));
    for (const std::string& action : p_actions) {
        lines.Add("#Action");
        lines.Add(action);
    }
    // The remaining sections are fixed: one loop, no adjustments and no alerts, so nothing but the
    // actions affects the results.
    for (const char* line : {"#Rules", "", "#Points", "", "#ConfigName", "C", "#NbLoops", "1",
                             "#AdjustementsCount", "0", "#Adjustements", "#Alerts", "0"})
        lines.Add(line);
    return lines;
}

// A sail on the default corners: tack (0, 0, 0), clew (-5, 0, 0), head (-4.5, 12, 0) forward and
// (-5, 12, 0) aft; flat unless given a luff round or cambered sections.
std::unique_ptr<t_VoileSk> actions_sail(float p_luffRound = 0.0f, bool p_cambered = false) {
    auto sail = std::make_unique<t_VoileSk>();
    test::LawDepths depths;
    depths.guindant = p_luffRound;
    std::unique_ptr<t_Sections> sections;
    // Profiles at a quarter, half and three quarters of the height give the sail its camber.
    // Otherwise the sections pointer stays null and the sail is flat.
    if (p_cambered) {
        sections = std::make_unique<t_Sections>();
        const float heights[] = {0.25f, 0.5f, 0.75f};
        for (int32_t i = 0; i < 3; ++i) {
            auto profile = test::profile_at(heights[i], heights[i]);
            profile->SetVa(0.1f);
            sections->InsererProfil(i, std::move(profile));
        }
    }
    // The skeleton is assembled for this very sail and then handed over to it, so the sail must
    // exist first.
    sail->Setskeleton(test::assemble(test::default_corners(), depths, std::move(sections), sail.get()));
    sail->invaliderVSk(false, false);
    // The snapping test takes its batten zone from the plans set up here.
    sail->InitPlans();
    return sail;
}

// Google Test builds a new fixture for each test, so a batten added to the sail in one test is not
// seen by another.
class GaugeActions : public ::testing::Test {
protected:
    std::unique_ptr<t_VoileSk> sail = actions_sail();

    // Loads and binds the rules.
    std::unique_ptr<t_gaugeParameters> bound(const std::vector<std::string>& p_actions,
                                             t_VoileSk* p_sail = nullptr) {
        auto gauge = std::make_unique<t_gaugeParameters>(nullptr);
        gauge->LoadGaugeFromStringList(actions_text(p_actions));
        // Binding is what computes the actions: the tests read results straight afterwards.
        // Without a sail argument the fixture's flat sail is used.
        gauge->updateWithVoileSk(p_sail ? p_sail : sail.get());
        return gauge;
    }
    // An unknown name fails the test with that name in the message, but does not stop it. A curve
    // that exists without a polygon passes here, so callers check the polygon themselves.
    static t_markageCourbe curve(const t_gaugeParameters& p_gauge, const std::string& p_name) {
        bool error = false;
        t_markageCourbe c = p_gauge.MarkageCourbes().GetMarkageCourbe(p_name, error);
        EXPECT_FALSE(error) << p_name;
        return c;
    }
    static t_vect3 point(const t_gaugeParameters& p_gauge, const std::string& p_name) {
        bool error = false;
        const t_vect3 p = p_gauge.RetournePoint(nullptr, p_name, error);
        EXPECT_FALSE(error) << p_name;
        return p;
    }
    // A curve without polygon gives -1, which no real length can equal, so a comparison fails
    // instead of following a null pointer.
    static float length(const t_gaugeParameters& p_gauge, const std::string& p_name) {
        const t_markageCourbe c = curve(p_gauge, p_name);
        return c.Polygone ? c.Polygone->longueur_dev() : -1.0f;
    }
};

// The tolerance is inclusive, so a tolerance of 0 demands exact equality. The checks on missing
// points rely on this.
void expect_near(t_vect3 a, t_vect3 b, float tol, const std::string& what) {
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(a[static_cast<size_t>(k)], b[static_cast<size_t>(k)], tol) << what << " coordinate " << k;
}

TEST_F(GaugeActions, GeodesicsAndStraightLines) {
    // The number in front is the kind of action, the first braces hold its inputs and the second
    // braces the names of its results, both separated by "<". Kind 0 is a geodesic and kind 10 a
    // straight line.
    auto gauge = bound({"0{Tack<HeadFwd}{LuffGeo}", "0{Tack<Nowhere}{Missing}", "10{Tack<Clew}{Line}",
                        "10{Tack<Nowhere}{NoLine}"});
    const float chord = std::hypot(4.5f, 12.0f);
    // On the flat sail the geodesic is the chord, the root of 4.5 squared + 12 squared, about
    // 12.816.
    EXPECT_NEAR(length(*gauge, "LuffGeo"), chord, 1e-3f);
    const t_markageCourbe geo = curve(*gauge, "LuffGeo");
    EXPECT_EQ(geo.Color, 0xFF0000);
    EXPECT_TRUE(geo.Dessiner && geo.AfficherNomCourbe && geo.IsCourbeSurMoule);
    EXPECT_EQ(geo.NomPointDep, "Tack");
    EXPECT_EQ(geo.NomPointArr, "HeadFwd");
    EXPECT_EQ(geo.Warning, "");

    // With an unknown end point the curve is still listed, but has no polygon and carries an error
    // text.
    const t_markageCourbe missing = curve(*gauge, "Missing");
    EXPECT_FALSE(missing.Polygone);
    EXPECT_EQ(missing.Warning, "Error, problem with the geodesik curve calculation.");

    const t_markageCourbe line = curve(*gauge, "Line");
    ASSERT_TRUE(line.Polygone);
    EXPECT_EQ(line.Polygone->GetCount(), 2);
    EXPECT_FLOAT_EQ(line.Polygone->longueur_dev(), 5.0f);
    EXPECT_EQ(line.Color, 0x800080);
    EXPECT_FALSE(line.IsCourbeSurMoule);
    EXPECT_FALSE(curve(*gauge, "NoLine").Polygone);
    // Failed actions stay in the list, so an action keeps the index it has in the rules.
    ASSERT_EQ(gauge->Actions().GetCount(), 4);
    EXPECT_EQ(gauge->Actions().getOutputTab(0), std::vector<std::string>{"LuffGeo"});
}

TEST_F(GaugeActions, GeodesicBetweenPointsTakenAgainstTheirCurve) {
    // Clew and tack lie on the foot in the other order than it runs: the measure is still the foot.
    auto gauge = bound({"0{Clew<Tack}{FootGeo}", "0{Tack<Clew}{FootForward}", "0{HeadAft<Clew}{LeechDown}"});
    EXPECT_NEAR(length(*gauge, "FootGeo"), 5.0f, 1e-3f);
    EXPECT_NEAR(length(*gauge, "FootForward"), 5.0f, 1e-3f);
    EXPECT_NEAR(length(*gauge, "LeechDown"), 12.0f, 1e-3f);
    // The result runs from the first point named to the second, here from clew to tack, even
    // though the foot itself runs the other way.
    const t_markageCourbe foot = curve(*gauge, "FootGeo");
    ASSERT_TRUE(foot.Polygone);
    expect_near(foot.Polygone->premier(), {-5, 0, 0}, 1e-5f, "start");
    expect_near(foot.Polygone->dernier(), {0, 0, 0}, 1e-5f, "end");
}

TEST_F(GaugeActions, GeodesicStartOffTheSail) {
    // The foot extended by 1 % ends 0.05 beyond the clew, where the mould still carries a geodesic.
    auto gauge = bound({"10{Tack<Clew}{Foot2}", "11{Foot2<1<0<1<TU_M<TU_M}{Ext<Far}",
                        "0{Far<HeadAft}{FromFar}", "0{HeadAft<Far}{ToFar}"});
    EXPECT_NEAR(point(*gauge, "Far")[0], -5.05f, 1e-4f);
    const t_markageCourbe from = curve(*gauge, "FromFar");
    // A start off the sail is only a warning: the curve is still computed, unlike in the error
    // cases.
    ASSERT_TRUE(from.Polygone);
    EXPECT_EQ(from.Warning, "Warning, the geodesik start point may be out of the sail.");
}

TEST_F(GaugeActions, HollowLuffPieceOrGeodesic) {
    // A slightly hollow luff: between two of its points the geodesic is the chord unless the
    // piece of the luff is shorter.
    auto hollow = actions_sail(-0.02f);
    auto gauge =
        bound({"1{[Luff]<20<1<TU_M<TU_M}{L20<[L20a]<[L20b]}", "1{[Luff]<80<1<TU_M<TU_M}{L80<[L80a]<[L80b]}",
               "0{L20<L80}{Across}", "10{L20<L80}{Chord}"},
              hollow.get());
    // Each second piece runs from its point to the head, so the one from 20 % minus the one from
    // 80 % is the luff between the two points.
    const float piece = length(*gauge, "[L20b]") - length(*gauge, "[L80b]");
    const float across = length(*gauge, "Across");
    EXPECT_LE(across, piece + 1e-4f);
    const float chord = length(*gauge, "Chord");
    // Either candidate is accepted. The chord gets the wider tolerance because a geodesic computed
    // on the mould only approximates it.
    EXPECT_TRUE(std::fabs(across - piece) < 1e-4f || std::fabs(across - chord) < 2e-3f) << across;
    // A deep hollow takes the chord off the sail: no geodesic, the piece and the error.
    auto deep = actions_sail(-0.4f);
    auto deepGauge = bound({"1{[Luff]<20<1<TU_M<TU_M}{L20<[L20a]<[L20b]}",
                            "1{[Luff]<80<1<TU_M<TU_M}{L80<[L80a]<[L80b]}", "0{L20<L80}{Across}"},
                           deep.get());
    EXPECT_NEAR(length(*deepGauge, "Across"), length(*deepGauge, "[L20b]") - length(*deepGauge, "[L80b]"),
                1e-4f);
    // The same message goes with a missing end point, but there the curve is empty. Here it holds
    // the piece of luff as a substitute.
    EXPECT_EQ(curve(*deepGauge, "Across").Warning, "Error, problem with the geodesik curve calculation.");
}

// Point on a curve: the luff is 12.8 long, from the tack (0, 0, 0) to the head (-4.5, 12, 0).
TEST_F(GaugeActions, PointOnCurveTable) {
    struct PointOnCurveCase {
        const char* action;
        float fraction; // of the luff from the tack
        int32_t index;  // segment index, from the first piece's vertex count
    };
    const float luff = std::hypot(4.5f, 12.0f);
    const PointOnCurveCase cases[] = {
        {"1{[Luff]<-10<1<TU_M<TU_M}{P<[A]<[B]}", 0.9f, -2},
        {"1{[Luff]<150<1<TU_M<TU_M}{P<[A]<[B]}", 0.0f, -2},
        {"1{[Luff]<1<0<TU_M<TU_M}{P<[A]<[B]}", 1.0f / luff, -2},
        {"1{[Luff]<1000<0<TU_MM<TU_M}{P<[A]<[B]}", 1.0f / luff, -2},
        {"1{[Luff]<Ten<0<TU_M<TU_M}{P<[A]<[B]}", 5.0f / luff, -2},
        {"1{[Luff]<Twenty<1<TU_M<TU_M}{P<[A]<[B]}", 0.1f, -2},
        {"1{[Luff]<1<0<TU_BAD<TU_M}{P<[A]<[B]}", 0.0f, -2},
        {"1{[Luff]<-2<0<TU_M<TU_M}{P<[A]<[B]}", 1.0f - 2.0f / luff, -2},
        {"1{[Luff]<50<1<TU_M<TU_M<1<180}{P<[A]<[B]}", 0.5f, -2},
    };
    const t_vect3 head{-4.5f, 12.0f, 0.0f};
    for (const PointOnCurveCase& c : cases) {
        auto g = bound({"10{Tack<Clew}{Ten}", "5{2*[Ten]}{Twenty}", c.action});
        // The luff is straight and starts at the origin, so a fraction of it is the same fraction
        // of the head's coordinates.
        const t_vect3 expected{head[0] * c.fraction, head[1] * c.fraction, 0.0f};
        expect_near(point(*g, "P"), expected, 1e-3f, c.action);
        // The point cuts the luff in two, so the pieces must add up to the whole wherever it
        // falls, even at the tack.
        EXPECT_NEAR(length(*g, "[A]") + length(*g, "[B]"), luff, 1e-3f) << c.action;
        const t_markageCourbe a = curve(*g, "[A]");
        // A piece remembers the curve it was cut from and its end points. It is not drawn, and the
        // new point is also noted on the parent curve.
        EXPECT_EQ(a.NomCourbeParent, "[Luff]");
        EXPECT_FALSE(a.Dessiner);
        EXPECT_EQ(a.NomPointDep, "Tack");
        EXPECT_EQ(a.NomPointArr, "P");
        EXPECT_EQ(curve(*g, "[B]").NomPointArr, "HeadFwd");
        EXPECT_GE(curve(*g, "[Luff]").NomsPointsAssocies->IndexOf("P"), 0);
    }
    // A negative distance extrapolates before the tack; the first piece is the point alone.
    auto before = bound({"5{0-1}{MinusOne}", "1{[Luff]<MinusOne<0<TU_M<TU_M}{P<[A]<[B]}"});
    // MinusOne comes from a formula action. A negative value obtained through a name goes beyond
    // the tack, whereas a written -2 in the table counts back from the head.
    const t_vect3 p = point(*before, "P");
    EXPECT_NEAR(std::hypot(p[0], p[1]), 1.0f, 1e-4f);
    EXPECT_LT(p[1], 0.0f);
    EXPECT_EQ(curve(*before, "[A]").Polygone->GetCount(), 1);
}

TEST_F(GaugeActions, PointSnappedToABattenEnd) {
    // The leech is 12 long, so 52 % is at height 6.24, which is 0.24 above where the batten will
    // end.
    const std::vector<std::string> rules = {"1{[Leech]<52<1<TU_M<TU_M<2}{P<[A]<[B]}"};
    // Without battens nothing snaps: the point stays at 52 % of the leech.
    EXPECT_NEAR(point(*bound(rules), "P")[1], 6.24f, 1e-3f);
    // A batten across at height 6 ends on the leech, within the tolerance of the curve.
    t_arbre_zones& zone = *sail->GetPlanDeLattes()->Getarbre_zones();
    // The seam is drawn wider than the sail, from x = -6 to 1, so that it crosses the leech at x =
    // -5. Its type is set before the zone takes ownership, as the pointer is empty after the move.
    auto batten = test::seam_between(zone, {-6, 6, 0}, {1, 6, 0});
    batten->SetTypeCouture(t_TypeCouture::H_Batten);
    zone.ajouter_couture(std::move(batten));
    // The rules are bound again on a new gauge, because points computed by an earlier binding do
    // not know about the batten.
    expect_near(point(*bound(rules), "P"), {-5, 6, 0}, 1e-3f, "snapped");
}

TEST_F(GaugeActions, PointAtGeodesicDistanceFromAPoint) {
    auto gauge = bound({"6{[Leech]<6<Tack<TU_M<TU_M}{Q}", "6{[Leech]<6<Nowhere<TU_M<TU_M}{Zero}"});
    const t_vect3 q = point(*gauge, "Q");
    // The leech is the line x = -5, so a point 6 from the tack lies at height sqrt(36 - 25) =
    // 3.317. On the flat sail the geodesic distance equals the straight one.
    EXPECT_NEAR(std::hypot(q[0], q[1], q[2]), 6.0f, 1e-4f);
    EXPECT_NEAR(q[0], -5.0f, 1e-4f);
    expect_near(point(*gauge, "Zero"), {0, 0, 0}, 0.0f, "missing point");
}

TEST_F(GaugeActions, ShortestGeodesicAndProjection) {
    auto gauge =
        bound({"2{[Luff]<Clew}{ToLuff<Foot<[S1]<[S2]}", "3{[Leech]<HeadFwd<[Luff]}{Proj<Line<[J1]<[J2]}",
               "3{[Leech]<Nowhere<[Foot]}{None<NoLine<[N1]<[N2]}"});
    // The foot of the perpendicular from the clew (-5, 0) on the luff direction (-4.5, 12).
    const float t = 22.5f / (4.5f * 4.5f + 144.0f);
    // Here t = 22.5 / 164.25 = 0.137, which puts the foot near (-0.616, 1.644).
    expect_near(point(*gauge, "Foot"), {-4.5f * t, 12.0f * t, 0.0f}, 5e-3f, "foot");
    EXPECT_EQ(curve(*gauge, "ToLuff").Warning, "");
    // The plane through the head normal to the luff meets the leech at (-5, 11.8125).
    expect_near(point(*gauge, "Proj"), {-5.0f, 11.8125f, 0.0f}, 1e-3f, "projection");
    // The line joins the head (-4.5, 12) to the projected point, 0.5 aft and 0.1875 lower, so it
    // is about 0.534 long.
    EXPECT_NEAR(length(*gauge, "Line"), std::hypot(0.5f, 0.1875f), 1e-3f);
    EXPECT_EQ(curve(*gauge, "[J2]").NomCourbeParent, "[Leech]");
    // The projected point cuts the leech, and the two pieces add up to its 12.
    EXPECT_NEAR(length(*gauge, "[J1]") + length(*gauge, "[J2]"), 12.0f, 1e-4f);
    EXPECT_EQ(curve(*gauge, "Line").Color, 0x0000FF);
    expect_near(point(*gauge, "None"), {0, 0, 0}, 0.0f, "missing");
    EXPECT_FALSE(curve(*gauge, "NoLine").Polygone);
}

TEST_F(GaugeActions, Extensions) {
    // The third parameter picks the end to extend: 0 the start, 1 the end, while 2 leaves the
    // length unchanged. A 0 in second place means percent here, the reverse of the point on curve
    // action: 10 % of the foot's 5 adds 0.5 in front of the tack.
    auto gauge = bound({"11{[Foot]<10<0<0<TU_M<TU_M}{Longer<Start}", "11{[Foot]<1<1<2<TU_M<TU_M}{Same<End}"});
    expect_near(point(*gauge, "Start"), {0.5f, 0.0f, 0.0f}, 1e-4f, "start");
    EXPECT_NEAR(length(*gauge, "Longer"), 5.5f, 1e-4f);
    EXPECT_EQ(curve(*gauge, "Longer").NomPointDep, "Start");
    EXPECT_EQ(curve(*gauge, "Longer").NomCourbeParent, "[Foot]");
    EXPECT_NEAR(length(*gauge, "Same"), 5.0f, 1e-5f);
    expect_near(point(*gauge, "End"), {-5.0f, 0.0f, 0.0f}, 1e-5f, "end");
    EXPECT_EQ(curve(*gauge, "Same").NomPointArr, "End");
}

TEST_F(GaugeActions, MaximumWidth) {
    auto gauge = bound({"4{}{}"});
    const char* names[] = {"[Tack SMW1]", "[SMW1 HeadFwd]", "[Clew SMW2]", "[SMW2 HeadAft]", "[SMW]"};
    // The indices must rise from name to name, so the order in which the action adds its curves is
    // checked as well as their presence.
    int32_t previous = -1;
    for (const char* name : names) {
        const int32_t i = gauge->MarkageCourbes().Get_indexCourbe(name);
        EXPECT_GT(i, previous) << name;
        previous = i;
    }
    // On this flat sail the widest place is the foot itself, so the two ends fall on the tack and
    // the clew.
    EXPECT_NEAR(length(*gauge, "[SMW]"), 5.0f, 1e-3f);
    expect_near(point(*gauge, "SMW1"), {0, 0, 0}, 1e-3f, "SMW1");
    expect_near(point(*gauge, "SMW2"), {-5, 0, 0}, 1e-3f, "SMW2");
    EXPECT_EQ(curve(*gauge, "[SMW2 HeadAft]").NomCourbeParent, "[Leech]");
    EXPECT_FALSE(curve(*gauge, "[SMW]").Dessiner);
    // Bound to a sail, the action reports two points and five curves. Without a sail it still
    // announces three names but creates no curve, as the second gauge shows.
    EXPECT_EQ(gauge->Actions().getOutputTab(0).size(), 7u);

    t_gaugeParameters unbound(nullptr);
    unbound.LoadGaugeFromStringList(actions_text({"4{}{}"}));
    unbound.loadActionList();
    EXPECT_EQ(unbound.MarkageCourbes().GetCount(), 0);
    EXPECT_EQ(unbound.Actions().getOutputTab(0), (std::vector<std::string>{"SMW1", "SMW2", "[SMW]"}));
}

TEST_F(GaugeActions, LongestGeodesic) {
    // A destination above the head that no plane across the leech reaches.
    auto above = bound({"11{[Luff]<5<1<1<TU_M<TU_M}{LX<Up1}", "11{[Leech]<5<1<1<TU_M<TU_M}{LY<Up2}",
                        "10{Up1<Up2}{Top}", "7{[Leech]<Top}{L<F<T}"});
    // With no plane reaching the destination, both ends fall back to the first point of the leech,
    // the clew. The curve then has two identical points and length 0, not an empty polygon.
    expect_near(point(*above, "F"), {-5, 0, 0}, 1e-5f, "from");
    expect_near(point(*above, "T"), {-5, 0, 0}, 1e-5f, "to");
    ASSERT_TRUE(curve(*above, "L").Polygone);
    EXPECT_EQ(curve(*above, "L").Polygone->GetCount(), 2);
    EXPECT_FLOAT_EQ(length(*above, "L"), 0.0f);
    // Across the luff the planes reach the leech from where they pass the clew: the widest is
    // there, 5 x 12 / 12.816 long.
    auto widest = bound({"7{[Luff]<[Leech]}{W<WF<WT}"});
    // This is the distance from the clew to the line of the luff: 60 / 12.816 = 4.68.
    EXPECT_NEAR(length(*widest, "W"), 60.0f / std::hypot(4.5f, 12.0f), 5e-3f);
    expect_near(point(*widest, "WT"), {-5, 0, 0}, 1e-2f, "to");
    auto missing = bound({"7{[Luff]<[Nothing]}{M<MF<MT}"});
    EXPECT_FALSE(curve(*missing, "M").Polygone);
}

TEST_F(GaugeActions, Angles) {
    // The first four names are two pairs, each giving a direction from its first point to its
    // second. The last parameter chooses the angle in space with 0 and the developed angle on the
    // sail with 1.
    auto gauge = bound({"8{Tack<Clew<Tack<HeadFwd<0}{A3}", "8{Tack<Clew<Tack<HeadFwd<1}{AD}",
                        "8{Clew<HeadAft<Tack<HeadFwd<1}{Apart}", "8{Tack<Nowhere<Tack<Clew<0}{None}"});
    t_gaugeValue v;
    ASSERT_TRUE(gauge->RetourneValeurGauge(nullptr, "A3", v));
    EXPECT_EQ(v.typeMesure, TM_ANGLE);
    // The cosine is 22.5 / (5 x 12.816) = 0.351, so the angle is about 1.212 radians, or 69.4
    // degrees. Values are kept in radians.
    const float expected = std::acos((-5.0f * -4.5f) / (5.0f * std::hypot(4.5f, 12.0f)));
    EXPECT_NEAR(v.value, expected, 1e-5f);
    t_gaugeValue d;
    gauge->RetourneValeurGauge(nullptr, "AD", d);
    EXPECT_NEAR(d.value, expected, 1e-3f);
    t_gaugeValue apart;
    // The two directions, leech and luff, share no point. They still form an angle, 20.6 degrees
    // for a slope of 4.5 in 12.
    gauge->RetourneValeurGauge(nullptr, "Apart", apart);
    // On the flat sail the developed angle is the angle in space.
    EXPECT_NEAR(apart.value, std::atan2(4.5f, 12.0f), 1e-3f);
    t_gaugeValue none;
    // An unknown point gives an angle of 0 and not a failure.
    gauge->RetourneValeurGauge(nullptr, "None", none);
    EXPECT_EQ(none.value, 0.0f);
}

TEST_F(GaugeActions, IntersectionBeyondTheEnds) {
    // Two lines inside the sail crossing at a sixth of the first and two thirds of the second;
    // the curves intersected are their first tenth and first 40 %, which do not reach the crossing.
    auto gauge = bound({"1{[Foot]<40<1<TU_M<TU_M}{F40<[Fa]<[Fb]}", "1{[Luff]<80<1<TU_M<TU_M}{L80<[La]<[Lb]}",
                        "1{[Luff]<20<1<TU_M<TU_M}{L20<[Lc]<[Ld]}", "10{F40<L80}{Diag}", "10{Clew<L20}{Other}",
                        "1{Diag<10<1<TU_M<TU_M}{D10<[Da]<[Db]}", "1{Other<40<1<TU_M<TU_M}{O40<[Oa]<[Ob]}",
                        "9{[Da]<[Oa]}{X}", "9{[Da]<Nowhere}{None}"});
    // The action must extend both curves to find this point. For these corners it lies near
    // (-2.267, 1.6).
    const t_vect3 x = point(*gauge, "X");
    // The crossing of the two straight lines, found in the plane.
    const t_vect3 a = point(*gauge, "F40");
    const t_vect3 b = point(*gauge, "L80");
    const t_vect3 c = point(*gauge, "Clew");
    const t_vect3 d = point(*gauge, "L20");
    // Cramer's rule with the ends of both lines. Here den = -43.2 and the numerator is -7.2, so s
    // = 1/6, beyond the first tenth that [Da] covers.
    const float den = (b[0] - a[0]) * (d[1] - c[1]) - (b[1] - a[1]) * (d[0] - c[0]);
    const float s = ((c[0] - a[0]) * (d[1] - c[1]) - (c[1] - a[1]) * (d[0] - c[0])) / den;
    expect_near(x, {a[0] + s * (b[0] - a[0]), a[1] + s * (b[1] - a[1]), 0.0f}, 2e-3f, "crossing");
    expect_near(point(*gauge, "None"), {0, 0, 0}, 0.0f, "missing");
}

TEST_F(GaugeActions, EveryActionOnACamberedSailAndRebinding) {
    auto cambered = actions_sail(0.0f, true);
    // One rule of each kind from 0 to 11. Several use earlier results, such as M, [G] and [SMW],
    // so they cannot be reordered freely.
    const std::vector<std::string> rules = {
        "0{Tack<HeadAft}{G}",
        "1{[Luff]<50<1<TU_M<TU_M}{M<[M1]<[M2]}",
        "2{[Leech]<M<1}{S<SA<[S1]<[S2]}",
        "3{[Leech]<M<[Luff]}{P<PL<[P1]<[P2]}",
        "4{}{}",
        "5{[G]*2}{Twice}",
        "6{[Leech]<4<Tack<TU_M<TU_M}{D}",
        "7{[Luff]<[Leech]}{LG<LF<LT}",
        "8{Tack<Clew<Tack<HeadFwd<1}{Ang}",
        "9{[G]<[SMW]}{X}",
        "10{Tack<HeadAft}{Str}",
        "11{[G]<10<0<1<TU_M<TU_M}{E<EP}",
    };
    auto gauge = bound(rules, cambered.get());
    ASSERT_EQ(gauge->Actions().GetCount(), static_cast<int32_t>(rules.size()));
    // On a cambered sail the geodesic bends with the cloth and must be longer than the straight
    // line between the same points.
    EXPECT_GT(length(*gauge, "G"), length(*gauge, "Str"));
    EXPECT_GE(length(*gauge, "[SMW]"), 4.99f);
    const t_vect3 d = point(*gauge, "D");
    // The distance of 4 is measured over the cambered surface, so the straight distance may be
    // slightly shorter. The limit of 3.9 allows for that.
    EXPECT_GT(std::hypot(d[0], d[1], d[2]), 3.9f);
    // Binding again overwrites the results, so the cambered length is saved first.
    const float before = length(*gauge, "G");
    // The same rules on the flat sail give other values.
    gauge->updateWithVoileSk(sail.get());
    // The lower values show that the new sail is really measured and that nothing remains from the
    // first one.
    EXPECT_LT(length(*gauge, "G"), before);
    EXPECT_NEAR(length(*gauge, "[SMW]"), 5.0f, 1e-3f);
}

} // namespace
} // namespace tv
