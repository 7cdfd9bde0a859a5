// The measurement-rule engine as the views see it (IGaugeDisplay): rule values, points and bounds.
#include "boat/voile_sk_fixtures.h"
#include "measurement/gauge_parameters.h"
#include "settings/tarvano_software.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tv {
namespace {

// Lays out a rule text in the order the reader takes it: two heading lines, the action count, a
// label and a line per action, the rule and point names, the configuration, then the alerts.
// p_alerts is a flat list of name, minimum and maximum, so {"R", "1.5", ""} is written with a
// count of 1.
TStringList bridge_gauge_text(const std::vector<std::string>& p_actions, const std::string& p_rules,
                              const std::string& p_points, const std::vector<std::string>& p_alerts) {
    TStringList lines;
    for (const char* line : {"Measurement rules", "v1"})
        lines.Add(line);
    lines.Add(std::to_string(p_actions.size()));
    for (const std::string& action : p_actions) {
        lines.Add("#Action");
        lines.Add(action);
    }
    for (const std::string& line : {std::string("#Rules"), p_rules, std::string("#Points"), p_points})
        lines.Add(line);
    for (const char* line :
         {"#ConfigName", "Cfg", "#NbLoops", "2", "#AdjustementsCount", "0", "#Adjustements"})
        lines.Add(line);
    lines.Add("#Alerts");
    lines.Add(std::to_string(p_alerts.size() / 3));
    for (const std::string& line : p_alerts)
        lines.Add(line);
    return lines;
}

TEST(GaugeDisplayBridge, ValuesPointsAndBoundsThroughTheViewsInterface) {
    tarvano_software().ResetSettings("Software\\TarvanoViewerTests\\");
    std::unique_ptr<t_VoileSk> sail = test::sail_with_plans();
    t_gaugeParameters engine(sail.get());
    engine.LoadGaugeFromStringList(
        bridge_gauge_text({"5{1.2}{R<<LENGTH}"}, "R", "Tack<Nowhere", {"R", "1.5", ""}));
    IGaugeDisplay& gauge = engine;
    gauge.updateWithVoileSk(sail.get());

    // Values are read only after the text has been loaded and the sail applied, in that order.
    t_valeurGauge value;
    ASSERT_TRUE(gauge.RetourneValeurGauge("R", value));
    EXPECT_FLOAT_EQ(static_cast<float>(value.value), 1.2f);
    EXPECT_EQ(value.typeMesure, TM_LONGUEUR);
    EXPECT_TRUE(value.valueText.empty());
    EXPECT_FALSE(gauge.RetourneValeurGauge("Unknown", value));

    std::string warning;
    // 1.2 lies under the minimum of 1.5. The empty maximum is no bound, so the message leaves its
    // right side open.
    gauge.CheckIfMRuleInBounds("R", TM_LONGUEUR, warning, 1.2);
    EXPECT_EQ(warning, "Value out of range [1.500 <  X ]");

    // Both names count, although "Nowhere" matches no point: the list holds names as read, not
    // resolved points.
    EXPECT_EQ(gauge.GetnomsPointsUsedForGauge().GetCount(), 2);
    t_vect3 point{9, 9, 9};
    EXPECT_TRUE(gauge.RetournePoint("Tack", point));
    EXPECT_NEAR(point[0], 0.0f, 1e-4f);
    // Refilled with 9 to show that a failed lookup leaves the caller's point untouched.
    point = {9, 9, 9};
    EXPECT_FALSE(gauge.RetournePoint("Nowhere", point));
    EXPECT_EQ(point, (t_vect3{9, 9, 9}));
}

} // namespace
} // namespace tv
