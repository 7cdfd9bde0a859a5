// The measurement-rule list of the 3D view over an engine made by hand: the line of each kind of
// rule, the warnings, the title and the width of the list.
#include "view/window3d/visu_mrules.h"

#include "measurement/records/gauge_display.h"
#include "settings/tarvano_software.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace tv {
namespace {

// An engine whose rules give fixed values; a rule without a value fails.
class MRulesFakeGauge : public IGaugeDisplay {
public:
    // The getters from here to GetplanDeCoupeTempRef give null, the shared empty index list or the
    // two name lists below. The expected lines of the tests therefore depend on the names, values
    // and bounds put in by hand.
    const t_markageCourbe* GetmarkageCourbe(int32_t) const override { return nullptr; }
    const t_markagePoint* GetmarkagePoint(int32_t) const override { return nullptr; }
    const t_liste_indice& GetindicesCourbesSelectionnes() const override { return f_none; }
    const t_liste_indice& GetindicesPointsSelectionnes() const override { return f_none; }
    const TStringList& GetnomsPolygoneUsedForGauge() const override { return f_names; }
    const TStringList& GetnomsPointsUsedForGauge() const override { return f_points; }
    t_plan_de_coupe* GetplanDeCoupeTempRef() const override { return nullptr; }
    std::string GetfilePathGauge() const override { return f_path; }
    void setListIndexJaugeSelectedForView(const t_liste_indice&, bool) override {}
    void updateWithVoileSk(t_VoileSk*) override {}
    bool RetournePoint(const std::string&, t_vect3&) override { return false; }
    // A name that stands in f_names but has no entry in f_values gives false here. That is the
    // failure behind the expected line "Broken = Error"; pv_valeur is then left as it came.
    bool RetourneValeurGauge(const std::string& p_nom, t_valeurGauge& pv_valeur) override {
        const auto found = f_values.find(p_nom);
        if (found == f_values.end())
            return false;
        pv_valeur = found->second;
        return true;
    }
    // The bounds text is appended, not assigned, so a warning already held by the caller stays in
    // front: "Over" followed by " max" becomes "Over max".
    void CheckIfMRuleInBounds(const std::string& p_nom, t_TypeMesure, std::string& pv_warning,
                              double) override {
        const auto found = f_bounds.find(p_nom);
        if (found != f_bounds.end())
            pv_warning += found->second;
    }

    // Keeps the name list and the map in step. The order of the rules comes from f_names, since
    // the map sorts its keys. To make a rule that fails, add its name to f_names directly.
    void Add(const std::string& p_name, const t_valeurGauge& p_value) {
        f_names.Add(p_name);
        f_values[p_name] = p_value;
    }

    TStringList f_names;
    TStringList f_points;
    std::map<std::string, t_valeurGauge> f_values;
    std::map<std::string, std::string> f_bounds;
    std::string f_path;

private:
    t_liste_indice f_none;
};

class MRulesListTest : public testing::Test {
protected:
    // The units are process-wide settings that decide the expected texts: metres with two decimals
    // and degrees with one. They are copied first and put back in TearDown, so other tests see
    // them unchanged.
    void SetUp() override {
        f_saved = tarvano_software().GetSettings().f_config.Units;
        ConfigUnitsGroup& units = tarvano_software().GetSettings().f_config.Units;
        units.Large = TU_M;
        units.DigitsLarge = 2;
        units.Angle = TU_DEGRE;
        units.DigitsAngle = 1;
    }
    void TearDown() override { tarvano_software().GetSettings().f_config.Units = f_saved; }

private:
    ConfigUnitsGroup f_saved;
};

TEST_F(MRulesListTest, EachKindOfRuleGivesItsLine) {
    MRulesFakeGauge gauge;
    gauge.f_names.Add("Broken");
    gauge.Add("Note", {"", "", "", "", TM_TEXT, 0});
    // The "-" in the second field hides the value: the line is the bare name although the text and
    // the number are both filled.
    gauge.Add("Hidden", {"12", "-", "", "", TM_LONGUEUR, 12});
    gauge.Add("Cloth", {"Dacron", "", "", "", TM_TEXT, 0});
    // A text value with the word warning, in upper or lower case, is shown in the line and also
    // joins the warning, after the other parts and a " | ".
    gauge.Add("Check", {"Warning: too short", "", "", "", TM_TEXT, 0});
    gauge.Add("Check2", {"warning", "", "Leech", "", TM_TEXT, 0});
    gauge.Add("Luff", {"", "", "", "", TM_LONGUEUR, 12.3456});
    // A unit given by the rule replaces the label without converting the number: 12.3456 stays
    // 12.35 and is followed by "ft".
    gauge.Add("Luff ft", {"", "", "", "ft", TM_LONGUEUR, 12.3456});
    // Angles are held in radians: 0.5 x 180 / pi = 28.648, shown as 28.6 with one decimal.
    gauge.Add("Angle", {"", "", "", "", TM_ANGLE, 0.5});
    gauge.Add("Long", {"", "", "Over", "", TM_LONGUEUR, 30});
    gauge.f_bounds["Long"] = " max";
    gauge.f_bounds["Check"] = "out of bounds";

    const std::vector<MRulesLine> lines = mrules_lines(gauge);
    const std::vector<MRulesLine> expected = {
        {"Broken = Error", ""},
        {"Note", ""},
        {"Hidden", ""},
        {"Cloth = Dacron", ""},
        {"Check = Warning: too short", "out of bounds | Warning: too short"},
        {"Check2 = warning", "Leech | warning"},
        {"Luff = 12.35 m", ""},
        {"Luff ft = 12.35 ft", ""},
        {"Angle = 28.6 °", ""},
        {"Long = 30.00 m", "Over max"},
    };
    // The count must match before the loop, which indexes both lists with the same i.
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].text, expected[i].text) << i;
        EXPECT_EQ(lines[i].warning, expected[i].warning) << i;
    }

    // No rule at all.
    MRulesFakeGauge empty;
    const std::vector<MRulesLine> none = mrules_lines(empty);
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0].text, "--");
    EXPECT_EQ(none[0].warning, "");
}

TEST(MRulesTitle, PathIsShortenedByTheRulesFolderOrTheSailFolder) {
    struct MRulesTitleCase {
        const char* gaugePath;
        const char* mrulesPath;
        const char* sailFile;
        const char* title;
    };
    // A folder is cut only at a whole folder name, so "/rulesX" keeps its path under "/rules".
    // Spaces and a closing slash around the rules folder are ignored. Only the last extension
    // goes, and a dot in a folder name is not an extension.
    for (const MRulesTitleCase& c : {
             MRulesTitleCase{"/rules/main/Main.mrl", "/rules", "/sails/a.tvk", "main/Main"},
             MRulesTitleCase{"/rules/main/Main.mrl", " /rules/ ", "", "main/Main"},
             MRulesTitleCase{"/sails/boat/Main.mrl", "/rules", "/sails/boat/main.tvk", "[#] Main"},
             MRulesTitleCase{"/other/Main.v2.mrl", "/rules", "/sails/boat/main.tvk", "/other/Main.v2"},
             MRulesTitleCase{"/other.d/Main", "", "", "/other.d/Main"},
             MRulesTitleCase{"/rulesX/Main.mrl", "/rules", "", "/rulesX/Main"},
         })
        EXPECT_EQ(mrules_title_path(c.gaugePath, c.mrulesPath, c.sailFile), c.title) << c.gaugePath;
    EXPECT_EQ(mrules_title_caption("[#] a/b\\c"), "[#] a/ b\\ c");
}

TEST(MRulesTitle, WidthCountsTheWarningPictureAndHasAMinimum) {
    const auto width_of = [](const std::string& p_text) { return static_cast<int32_t>(p_text.size() * 6); };
    EXPECT_EQ(mrules_text_width({{"--", ""}}, width_of), 50);
    // The picture's 18 pixels belong to the line that has the warning. Here the first line gives
    // 14 x 6 = 84 and the second 4 x 6 + 18 = 42, so 84 wins; in the next case the widest line has
    // the warning itself. "--" alone gives 12 and is raised to 50.
    EXPECT_EQ(mrules_text_width({{"Luff = 12.35 m", ""}, {"Long", "x"}}, width_of), 84);
    EXPECT_EQ(mrules_text_width({{"Luff = 12.35", ""}, {"Long = 30.00 m", "x"}}, width_of), 84 + 18);
}

} // namespace
} // namespace tv
