/*
 * Checks the measurement-rule engine from the splitting of name lists and the reading of rule
 * texts up to curves, built-in quantities, bounds, formulas and view selections. The reader tests
 * run without a sail, since parsing needs none; the others share a fixture that supplies one. The
 * usual path is to build a text with gauge_text, load it, apply the sail with updateWithVoileSk
 * and then ask for results by name. An engine constructed on a sail has its base points and curves
 * at once, so changes to the skeleton must come before that.
 */
#include "boat/voile_sk_fixtures.h"
#include "measurement/gauge_parameters.h"
#include "settings/tarvano_software.h"
#include "support/string_lists.h"
#include "surface/skeleton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace tv {
namespace {

// A rule text: the actions (action lines), the rule and point name lines, the configuration
// lines and the alert lines (three per alert).
const std::vector<std::string> kGaugeConfig = {"#ConfigName",        "Cfg", "#NbLoops",     "2",
                                               "#AdjustementsCount", "0",   "#Adjustements"};

// Builds a complete rule text from its parts. p_count replaces the action count line when it is
// not empty, so a test can announce a count that disagrees with the actions that follow; otherwise
// the true number is written.
TStringList gauge_text(const std::vector<std::string>& p_actions, const std::string& p_rules,
                       const std::string& p_points, const std::vector<std::string>& p_config = kGaugeConfig,
                       const std::vector<std::string>& p_alerts = {}, const std::string& p_count = {}) {
    TStringList lines;
    lines.Add("Measurement rules");
    lines.Add("v1");
    lines.Add(p_count.empty() ? std::to_string(p_actions.size()) : p_count);
    for (const std::string& action : p_actions) {
        lines.Add("#Action");
        lines.Add(action);
    }
    lines.Add("#Rules");
    lines.Add(p_rules);
    lines.Add("#Points");
    lines.Add(p_points);
    for (const std::string& line : p_config)
        lines.Add(line);
    lines.Add("#Alerts");
    // Three strings make one alert, so nine strings give a count of 3. The count is also the last
    // line of the text when there are no alerts, which the huge-count test relies on.
    lines.Add(std::to_string(p_alerts.size() / 3));
    for (const std::string& line : p_alerts)
        lines.Add(line);
    return lines;
}

// "<" separates names and "\<" stands for a literal "<", so a\<b<c gives "a<b" and "c". A single
// trailing separator adds no empty name, while a leading or doubled one does. Blanks around names
// are kept.
TEST(GaugeNames, SplittingRules) {
    struct SplitCase {
        const char* group;
        std::vector<std::string> names;
    };
    const SplitCase cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\\<b<c", {"a<b", "c"}},
        {"a<b<", {"a", "b"}},
        {"<a", {"", "a"}},
        {"a<<b", {"a", "", "b"}},
        {" a <b", {" a ", "b"}},
        {"a\\<", {"a<"}},
    };
    for (const SplitCase& c : cases)
        EXPECT_EQ(SplitGaugeNames(c.group), c.names) << c.group;
}

TEST(GaugeReader, ActionsNamesConfigurationAndAlerts) {
    t_gaugeParameters gauge(nullptr);
    // An action line is a code, the inputs in braces and the outputs in braces. Code 5 gives a
    // formula and code 0 a geodesic between points.
    gauge.LoadGaugeFromStringList(gauge_text({"5{[Luff]*2}{Double<<LENGTH}", "0{Tack<Clew}{[TC]}"},
                                             "Double<[TC]", "Tack<Clew", kGaugeConfig,
                                             {"Double", "1.5", "", "", "1", "2", " [TC] ", " 0 ", " 9 "}));
    ASSERT_EQ(gauge.Actions().GetCount(), 2);
    EXPECT_EQ(gauge.Actions().getType(0), FORMULA);
    EXPECT_EQ(gauge.Actions().getInputTab(0), std::vector<std::string>{"[Luff]*2"});
    // The doubled "<" leaves the second slot empty, which puts LENGTH in the third, where the unit
    // is expected.
    EXPECT_EQ(gauge.Actions().getOutputTab(0), (std::vector<std::string>{"Double", "", "LENGTH"}));
    EXPECT_EQ(gauge.Actions().getType(1), GEODESIC_BETWEEN_POINT);
    EXPECT_EQ(test::lines_of(gauge.nomsPolygoneUsedForGauge()), (std::vector<std::string>{"Double", "[TC]"}));
    EXPECT_EQ(test::lines_of(gauge.nomsPointsUsedForGauge()), (std::vector<std::string>{"Tack", "Clew"}));
    EXPECT_EQ(gauge.defaultMRulesAjustementList().f_nom, "Cfg");
    EXPECT_EQ(gauge.defaultMRulesAjustementList().f_NbLoops, 2);
    // The alert with an empty name is skipped; the others are trimmed.
    EXPECT_EQ(test::lines_of(gauge.alertsMeasurements()), (std::vector<std::string>{"Double", "[TC]"}));
    // The three alert lists run in parallel: entry 0 is Double with 1.5 and no maximum, entry 1 is
    // [TC] with 0 and 9. An empty bound is therefore stored as an empty string rather than
    // dropped, or later entries would shift.
    EXPECT_EQ(test::lines_of(gauge.alertsMin()), (std::vector<std::string>{"1.5", "0"}));
    EXPECT_EQ(test::lines_of(gauge.alertsMax()), (std::vector<std::string>{"", "9"}));
}

TEST(GaugeReader, MalformedTexts) {
    // A count that is no number reads no action, but the rest follows at once.
    t_gaugeParameters gauge(nullptr);
    // With no action lines in between, "#Rules" comes right after the bad count, so the reader
    // stays in step up to the alerts.
    TStringList text = gauge_text({}, "R1", "P1", kGaugeConfig, {"R1", "1", "2"}, "many");
    gauge.LoadGaugeFromStringList(text);
    EXPECT_EQ(gauge.Actions().GetCount(), 0);
    EXPECT_EQ(test::lines_of(gauge.nomsPolygoneUsedForGauge()), std::vector<std::string>{"R1"});
    EXPECT_EQ(gauge.alertsMeasurements().GetCount(), 1);

    // Code 12 ends the actions; the next line is the label before the rule names.
    t_gaugeParameters stopped(nullptr);
    // Written by hand because the count announces three actions while only two follow, and the
    // text stops after the point names with no configuration or alerts.
    TStringList lines;
    for (const char* line :
         {"h", "h", "3", "#A", "5{1}{One}", "#A", "12{x}{y}", "#Rules", "One", "#Points", "P"})
        lines.Add(line);
    stopped.LoadGaugeFromStringList(lines);
    EXPECT_EQ(stopped.Actions().GetCount(), 1);
    EXPECT_EQ(test::lines_of(stopped.nomsPolygoneUsedForGauge()), std::vector<std::string>{"One"});
    EXPECT_EQ(test::lines_of(stopped.nomsPointsUsedForGauge()), std::vector<std::string>{"P"});

    // Huge counts on a short text end with the text.
    t_gaugeParameters huge(nullptr);
    TStringList shortText = gauge_text({}, "R", "P", kGaugeConfig, {}, "2147483647");
    huge.LoadGaugeFromStringList(shortText);
    TStringList alerts = gauge_text({}, "R", "P");
    // The last line is the alert count here, as no alerts were passed; it now promises far more
    // alerts than the text holds.
    alerts.SetStrings(alerts.GetCount() - 1, "2147483647");
    huge.LoadGaugeFromStringList(alerts);
    EXPECT_EQ(huge.alertsMeasurements().GetCount(), 0);

    // A target value that is no integer stops the reading there and keeps what came before.
    t_gaugeParameters bad(nullptr);
    // "1.5" stands where an integer target is read. The alert for One comes later in the text and
    // is never reached, hence the alert count of 0 below.
    bad.LoadGaugeFromStringList(gauge_text({"5{1}{One}"}, "One", "P",
                                           {"#ConfigName", "C", "#NbLoops", "1", "#AdjustementsCount", "1",
                                            "#Adjustements", "#Adjustment", "0", "One", "1.5"},
                                           {"One", "0", "1"}));
    EXPECT_EQ(bad.Actions().GetCount(), 1);
    EXPECT_EQ(bad.nomsPolygoneUsedForGauge().GetCount(), 1);
    EXPECT_EQ(bad.alertsMeasurements().GetCount(), 0);
}

// The framework builds a new fixture for each test, so a test may change the skeleton without
// affecting the others. The engines get a plain pointer to the sail; being locals of the test
// body, they are destroyed before the fixture releases it.
class GaugeOnSail : public ::testing::Test {
protected:
    std::unique_ptr<t_VoileSk> sail = test::sail_with_plans();

    // Returns the number for a name that is expected to exist. An unknown name marks the test as
    // failed but does not stop it, and the caller then gets whatever the lookup left in v. p_type
    // may be null when the kind of measure does not matter.
    float value(t_gaugeParameters& p_gauge, const std::string& p_name, t_TypeMesure* p_type = nullptr) {
        float v = 0.0f;
        std::string unit;
        t_TypeMesure type = TM_UNDEFINED;
        EXPECT_TRUE(p_gauge.RetourneValeurGauge(p_name, v, unit, type)) << p_name;
        if (p_type)
            *p_type = type;
        return v;
    }
};

// The order is part of the check: this test and the luff tape test reach curves by position, for
// example 4 for [Foot] and 8 for [Luff_iLt].
TEST_F(GaugeOnSail, BasePointsAndCurvesInOrder) {
    t_gaugeParameters gauge(sail.get());
    const char* points[] = {"Tack", "Clew", "HeadFwd", "HeadAft", "Tack_iLt", "HeadFwd_iLt"};
    ASSERT_EQ(gauge.MarkagePoints().GetCount(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(gauge.MarkagePoints().Get(i)->Nom, points[i]);
        EXPECT_FALSE(gauge.MarkagePoints().Get(i)->Dessiner);
    }
    const char* curves[] = {"[Luff]",     "[Leech]",     "[LeechMould]",    "[LeechFinal]",
                            "[Foot]",     "[FootMould]", "[FootFinal]",     "[Head]",
                            "[Luff_iLt]", "[Foot_iLt]",  "[FootMould_iLt]", "[FootFinal_iLt]",
                            "[Head_iLt]"};
    ASSERT_EQ(gauge.MarkageCourbes().GetCount(), 13);
    for (int i = 0; i < 13; ++i) {
        const t_markageCourbe* c = gauge.MarkageCourbes().Get(i);
        EXPECT_EQ(c->Nom, curves[i]);
        ASSERT_TRUE(c->Polygone);
        EXPECT_TRUE(c->Dessiner && c->IsCourbeSurMoule && !c->AfficherNomCourbe);
        EXPECT_TRUE(c->NomCourbeParent.empty());
        // The associated names are exactly the start point followed by the end point.
        EXPECT_EQ(test::lines_of(*c->NomsPointsAssocies),
                  (std::vector<std::string>{c->NomPointDep, c->NomPointArr}));
    }
    EXPECT_EQ(gauge.MarkageCourbes().Get(4)->NomPointDep, "Tack");
    EXPECT_EQ(gauge.MarkageCourbes().Get(9)->NomPointDep, "Tack_iLt");
    bool error = false;
    const t_vect3 tack = gauge.RetournePoint(nullptr, "Tack", error);
    EXPECT_FALSE(error);
    EXPECT_NEAR(tack[0], 0.0f, 1e-4f);
    // No luff tape offset is set in this test, and the two tack points then coincide exactly, not
    // just within a tolerance.
    const t_vect3 tackLt = gauge.RetournePoint(nullptr, "Tack_iLt", error);
    EXPECT_EQ(tack, tackLt);
    EXPECT_FLOAT_EQ(value(gauge, "[Luff_iLt]"), value(gauge, "[Luff]"));
    // Point names are matched with their case, unlike the built-in quantities and the bounds,
    // where "[area]" and "r" are accepted.
    gauge.RetournePoint(nullptr, "tack", error);
    EXPECT_TRUE(error);
}

TEST_F(GaugeOnSail, LuffTapeCurvesStartAtTheLuffTape) {
    // Must precede the construction of the engine, which already derives its curves from the sail.
    sail->Getskeleton()->SetLuffTapeOffset(0.05f);
    t_gaugeParameters gauge(sail.get());
    const t_polygone_3d& luffLt = *gauge.MarkageCourbes().Get(8)->Polygone;
    // At least two points are needed for the first and last to be separate entries. The three foot
    // curves (9 to 11) must start at the first and the head curve (12) at the last.
    ASSERT_GT(luffLt.GetCount(), 1);
    for (int i : {9, 10, 11})
        EXPECT_EQ(gauge.MarkageCourbes().Get(i)->Polygone->premier(), luffLt.premier());
    EXPECT_EQ(gauge.MarkageCourbes().Get(12)->Polygone->premier(), luffLt.dernier());
    bool error = false;
    EXPECT_EQ(gauge.RetournePoint(nullptr, "Tack_iLt", error), luffLt.premier());
}

TEST_F(GaugeOnSail, BuiltInQuantities) {
    t_gaugeParameters gauge(sail.get());
    t_TypeMesure type = TM_UNDEFINED;
    // Built-in names are accepted in either case and with or without brackets: "[area]" here,
    // "Area" further down.
    const float area = value(gauge, "[area]", &type);
    EXPECT_EQ(type, TM_SURFACE);
    // The outline runs from the tack (0, 0) to the clew (-5, 0), the peak (-5, 12) and the head
    // (-4.5, 12): a trapezoid of 33 square metres.
    EXPECT_NEAR(area, 33.0f, 0.3f);
    EXPECT_FLOAT_EQ(value(gauge, "Mould-area"), area);
    // The straight distance from tack to head over the foot length: sqrt(20.25 + 144) is about
    // 12.816, and divided by 5 gives about 2.563.
    EXPECT_NEAR(value(gauge, "RATIO", &type), std::sqrt(4.5 * 4.5 + 144.0) / 5.0, 1e-5);
    EXPECT_EQ(type, TM_SANSUNITE);
    // The flat fixture's peak lies in the sail plane, aft of the head: no twist.
    EXPECT_NEAR(value(gauge, "GeometryHeadTwist", &type), 0.0f, 1e-5f);
    EXPECT_EQ(type, TM_ANGLE);
    // Positive because the peak at x = -5 lies aft of the head at x = -4.5; a peak forward of it
    // changes the sign.
    EXPECT_GT(value(gauge, "[Head]"), 0.0f);

    // Without a sail the built-ins answer 0; an unknown name answers false without unit.
    t_gaugeParameters unbound(nullptr);
    EXPECT_EQ(value(unbound, "Area"), 0.0f);
    // Starts from values other than the defaults, so the checks show that a failed lookup resets
    // the number to 0 and the type to TM_SANSUNITE, whereas the bridge's point lookup leaves its
    // output alone.
    float v = 1.0f;
    std::string unit = "x";
    type = TM_LONGUEUR;
    EXPECT_FALSE(gauge.RetourneValeurGauge("[Nothing]", v, unit, type));
    EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(type, TM_SANSUNITE);
}

TEST_F(GaugeOnSail, PeakTurnedOutOfThePlaneAndForward) {
    // This is a copy: edits to it reach the sail only through Settriangle.
    t_triangle t = sail->Getskeleton()->Gettriangle();
    // Head (-4.5, 12, 0), tack-head axis u; the peak 0.5 aft of the head turned 30 degrees about
    // the axis out of the plane z = 0.
    const double angle = std::numbers::pi / 6.0;
    t.corne = {-5.0f, 12.0f, 0.0f};
    // Unit vector from the tack at the origin to the head, about (-0.351, 0.936).
    const double ux = -4.5 / std::sqrt(4.5 * 4.5 + 144.0), uy = 12.0 / std::sqrt(4.5 * 4.5 + 144.0);
    // Offset (-0.5, 0, 0) split along u and across it (w in the plane, n = z).
    const double along = -0.5 * ux;
    // What remains of the offset after removing the part along u, about (-0.438, -0.164). Its
    // length wl is about 0.468, the distance of the peak from the axis.
    const double wx = -0.5 - along * ux, wy = -along * uy;
    const double wl = std::sqrt(wx * wx + wy * wy);
    // Turning about the axis keeps the part along u. The part across it shrinks by cos 30 in the
    // plane, and wl * sin 30, about 0.234, becomes the height z. The peak thus stays 0.5 from the
    // head.
    t.corne = {static_cast<float>(-4.5 + along * ux + wx * std::cos(angle)),
               static_cast<float>(12.0 + along * uy + wy * std::cos(angle)),
               static_cast<float>(wl * std::sin(angle))};
    sail->Getskeleton()->Settriangle(t);
    t_gaugeParameters twisted(nullptr);
    twisted.updateWithVoileSk(sail.get());
    // Only the size of the angle is checked, in radians (about 0.5236); either sign passes.
    EXPECT_NEAR(std::abs(value(twisted, "GeometryHeadTwist")), angle, 1e-3);

    // A peak forward of the tack-head line gives a negative head width.
    t.corne = {-4.0f, 12.0f, 0.0f};
    sail->Getskeleton()->Settriangle(t);
    sail->invaliderVSk(false, false);
    t_gaugeParameters forward(sail.get());
    EXPECT_LT(value(forward, "[Head]"), 0.0f);
}

TEST_F(GaugeOnSail, Bounds) {
    // The expected warnings contain formatted numbers, so the settings are reset first to start
    // from a known state.
    tarvano_software().ResetSettings("Software\\TarvanoViewerTests\\");
    t_gaugeParameters gauge(sail.get());
    gauge.LoadGaugeFromStringList(gauge_text({"5{1.2}{R}", "5{1.0}{Low}", "5{hello}{T<<TEXT}"}, "R<Low<T", "",
                                             kGaugeConfig,
                                             {"R", "1.5", "", "Low", "", "Missing", "T", "5", "6"}));
    gauge.updateWithVoileSk(sail.get());
    std::string warning;
    // The rule is found although its name is written in lower case. The number judged is the one
    // passed in, not the rule's own value: R is 1.2 throughout, yet 1.6 passes below.
    gauge.CheckIfMRuleInBounds("r", TM_LONGUEUR, 1.2f, warning);
    EXPECT_EQ(warning, "Value out of range [1.500 <  X ]");
    // A value within bounds must leave the caller's text as it was, and one out of bounds is
    // appended after " / ". Several checks can thus collect into one string.
    warning = "w";
    gauge.CheckIfMRuleInBounds("R", TM_LONGUEUR, 1.6f, warning);
    EXPECT_EQ(warning, "w");
    gauge.CheckIfMRuleInBounds("R", TM_LONGUEUR, 1.0f, warning);
    EXPECT_EQ(warning, "w / Value out of range [1.500 <  X ]");
    // A bound naming a rule takes its value; one naming no rule is none.
    warning.clear();
    // The maximum of Low names the rule "Missing", which does not exist, so even 100 raises
    // nothing.
    gauge.CheckIfMRuleInBounds("Low", TM_LONGUEUR, 100.0f, warning);
    EXPECT_EQ(warning, "");
    TStringList text = gauge_text({"5{1.2}{R}", "5{2}{Two}"}, "R", "", kGaugeConfig, {"R", "", "Two"});
    gauge.LoadGaugeFromStringList(text);
    // The sail was applied before this second text was loaded. Running the new actions gives Two
    // its value of 2, which the maximum of R refers to, so 2.5 is too large.
    gauge.loadActionList();
    gauge.CheckIfMRuleInBounds("R", TM_LONGUEUR, 2.5f, warning);
    EXPECT_EQ(warning, "Value out of range [ X  < 2.000]");
    warning.clear();
    // 2.5 would exceed the maximum of R, but a text measure is not compared. A name without an
    // alert adds nothing either.
    gauge.CheckIfMRuleInBounds("R", TM_TEXT, 2.5f, warning);
    gauge.CheckIfMRuleInBounds("Unknown", TM_LONGUEUR, 2.5f, warning);
    EXPECT_EQ(warning, "");
}

TEST_F(GaugeOnSail, Formulas) {
    struct FormulaCase {
        const char* action;
        const char* rule;
        // A negative number is a marker, not an expected result: it stands for twice the luff
        // length, which is known only once the engine has run.
        float value;
        const char* text;
        bool failed;
    };
    // Actions run in the order of the text, so Early fails because Later is defined last. An empty
    // formula fails as text but gives 0 as a number. A condition that cannot be evaluated, such as
    // '1 +', takes the second branch without a warning. In Str the escaped "\<" keeps the
    // comparison from being split as a separator; the luff is longer than 1, so the answer is
    // 'long'. Math is 4 + 2 = 6.
    const FormulaCase cases[] = {
        {"5{[Luff]*2}{Double}", "Double", -1.0f, "", false},
        {"5{[Later]+1}{Early}", "Early", 0.0f, "", true},
        {"5{TEMPFORMULANAME*0+3}{Named}", "Named", 0.0f, "", true},
        {"5{'abc'}{Text<<TEXT}", "Text", 0.0f, "abc", false},
        {"5{}{EmptyText<<TEXT}", "EmptyText", 0.0f, "", true},
        {"5{}{EmptyNumber}", "EmptyNumber", 0.0f, "", false},
        {"5{[area]/[AREA]}{One}", "One", 1.0f, "", false},
        {"5{IfCond('1 +', 1, 2)}{BadCond}", "BadCond", 2.0f, "", false},
        {"5{IfCond('[Luff] > 1', 1, 2)}{GoodCond}", "GoodCond", 1.0f, "", false},
        {"5{IfCondString('[Luff] \\< 1', 'short', 'long')}{Str<<TEXT}", "Str", 0.0f, "long", false},
        {"5{1; while true do}{Loop}", "Loop", 0.0f, "", true},
        {"5{Sqrt(16)+Max(1,2)}{Math}", "Math", 6.0f, "", false},
        {"5{1}{Later}", "Later", 1.0f, "", false},
    };
    std::vector<std::string> actions;
    for (const FormulaCase& c : cases)
        actions.push_back(c.action);
    t_gaugeParameters gauge(nullptr);
    // The rule and point name lines are empty: results are found by the output names of the
    // actions, whether or not the text lists them as rules.
    gauge.LoadGaugeFromStringList(gauge_text(actions, "", ""));
    gauge.updateWithVoileSk(sail.get());
    float luff = 0.0f;
    {
        std::string unit;
        t_TypeMesure type;
        gauge.RetourneValeurGauge("[Luff]", luff, unit, type);
    }
    // The straight line from tack to head is already about 12.8 long. A failed lookup would leave
    // 0, so the test stops here rather than compare against it.
    ASSERT_GT(luff, 12.0f);
    for (const FormulaCase& c : cases) {
        t_gaugeValue v;
        // A formula that fails still has an entry: the lookup succeeds, and the failure shows only
        // in the warning, with the number at 0 and the text empty.
        ASSERT_TRUE(gauge.RetourneValeurGauge(nullptr, c.rule, v)) << c.rule;
        const float expected = c.value < 0 ? 2.0f * luff : c.value;
        EXPECT_NEAR(v.value, expected, 1e-4f) << c.rule;
        EXPECT_EQ(v.valueText, c.text) << c.rule;
        EXPECT_EQ(v.warning, c.failed ? kGaugeFormulaErrorWarning : "") << c.rule;
    }
    ASSERT_EQ(gauge.Actions().GetCount(), static_cast<int32_t>(std::size(cases)));
    // The text gave only the name Double. After the run the outputs are filled up to five slots,
    // with NOUNIT as the unit.
    EXPECT_EQ(gauge.Actions().getOutputTab(0), (std::vector<std::string>{"Double", "", "NOUNIT", "", ""}));
    // A formula result is stored among the curves as well, with its formula text as the comment,
    // but is not drawn.
    const t_markageCourbe* text = gauge.MarkageCourbes().Get(gauge.MarkageCourbes().Get_indexCourbe("Text"));
    EXPECT_EQ(text->Color, 0xFF0000);
    EXPECT_EQ(text->FormulaTypeMesure, TM_TEXT);
    EXPECT_EQ(text->Comment, "'abc'");
    EXPECT_FALSE(text->Dessiner);
    // The name is back to its base form at the end, although the formula of Named contained it.
    EXPECT_EQ(gauge.GetCurrentVariableName(), "TEMPFORMULANAME");

    // The result variable grows by "0" while the text holds its name.
    t_gaugeParameters named(sail.get());
    // One "0" is enough, since the longer name no longer occurs in the formula. This keeps a
    // formula from reading the variable meant for its own result.
    named.AjouterFormule("N", "TEMPFORMULANAME", "", TM_SANSUNITE, "", "");
    EXPECT_EQ(named.GetCurrentVariableName(), "TEMPFORMULANAME0");
}

TEST_F(GaugeOnSail, SelectionWithSubActionsAndReducedEngines) {
    t_gaugeParameters gauge(nullptr);
    gauge.LoadGaugeFromStringList(
        gauge_text({"5{2}{Unused}", "5{[Luff]*2}{A}", "5{[A]+1}{B}"}, "Unused<A<B", "Tack"));
    gauge.updateWithVoileSk(sail.get());
    const int32_t luff = gauge.MarkageCourbes().Get_indexCourbe("[Luff]");
    const int32_t a = gauge.MarkageCourbes().Get_indexCourbe("A");
    const int32_t b = gauge.MarkageCourbes().Get_indexCourbe("B");
    t_liste_indice rules;
    // The index counts in the list of rule names, Unused, A, B, so 2 selects B.
    rules.ajouter(2);
    gauge.setListIndexJaugeSelectedForView(rules, true);
    const t_liste_indice& curves = gauge.indicesCourbesSelectionnes();
    std::vector<int32_t> got;
    for (int i = 0; i < curves.GetCount(); ++i)
        got.push_back(curves.get_valeur(i));
    // B needs A, and A needs [Luff], so the curves they depend on come first. The list is not
    // freed of duplicates: b stands in it twice, and code that walks it must allow for that.
    EXPECT_EQ(got, (std::vector<int32_t>{luff, a, b, b}));
    // The actions of A and B; Unused contributes nothing to B and is left out.
    EXPECT_EQ(gauge.indicesActionsSelectionnes().GetCount(), 2);

    gauge.setListIndexJaugeSelectedForView(rules, false);
    EXPECT_EQ(gauge.indicesCourbesSelectionnes().GetCount(), 1);
    EXPECT_EQ(gauge.indicesActionsSelectionnes().GetCount(), 0);

    // The caller owns this list, which holds the actions B depends on and B itself, in an order
    // that can be run: A before B.
    std::unique_ptr<t_liste_actions> needed = gauge.GetActionsListeCopyForAMRU("B");
    ASSERT_EQ(needed->GetCount(), 2);
    EXPECT_EQ(needed->getOutputTab(0)[0], "A");
    EXPECT_EQ(needed->getOutputTab(1)[0], "B");
    // The list is moved into the new engine, so needed is null from here on.
    t_gaugeParameters reduced(sail.get(), std::move(needed));
    reduced.updateWithVoileSk(sail.get());
    t_gaugeValue full;
    t_gaugeValue part;
    gauge.RetourneValeurGauge(nullptr, "B", full);
    reduced.RetourneValeurGauge(nullptr, "B", part);
    // Both engines work out 2 * luff + 1, so dropping the unrelated action must not change the
    // result.
    EXPECT_FLOAT_EQ(part.value, full.value);
    EXPECT_EQ(reduced.MarkageCourbes().Get_indexCourbe("Unused"), -1);
}

} // namespace
} // namespace tv
