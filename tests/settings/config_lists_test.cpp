// Window placements, 3D view presets and spreadsheet export settings, through the settings file
// and the registry copy.
#include "settings/config_io.h"

#include "settings/config_test_store.h"
#include "settings/screen_provider.h"
#include "support/recording_notifier.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

using test::ConfigFolders;
using test::ConfigPlace;
using test::ConfigStore;

// Runs each TEST_P twice, once against the settings file and once against the registry, so both
// stores must give the same results. The folders are declared before the store because members are
// built in that order and the store is constructed from them.
class ConfigListsTest : public ::testing::TestWithParam<ConfigPlace> {
protected:
    ConfigFolders folders;
    ConfigStore store{folders, GetParam()};
};

// Supplies the readable suffix of each test name; without it the two runs would be told apart only
// by an index.
std::string place_name_config_lists(const ::testing::TestParamInfo<ConfigPlace>& place) {
    return test::config_place_name(place.param);
}

INSTANTIATE_TEST_SUITE_P(Places, ConfigListsTest, ::testing::Values(ConfigPlace::File, ConfigPlace::Registry),
                         place_name_config_lists);

// ---- window placements ---------------------------------------------------------------------

class OneMonitor : public IScreenProvider {
public:
    // Answers with the same 1920 x 1080 screen for whatever point is asked, so even a window far
    // outside has a monitor to be brought back to.
    std::optional<ScreenRect> NearestMonitor(int32_t, int32_t) override {
        return ScreenRect{0, 0, 1920, 1080};
    }
};

// Replaces the process-wide screen provider for one scope and puts the previous one back at the
// end, so later tests are not affected even when an assertion leaves the test early. It keeps only
// pointers, so the provider must outlive it; declaring the provider first ensures that.
class ScopedScreens {
public:
    explicit ScopedScreens(IScreenProvider& provider) : f_previous(set_screen_provider(&provider)) {}
    ~ScopedScreens() { set_screen_provider(f_previous); }
    // A copy would restore the previous provider a second time, possibly while the original is
    // still in use.
    ScopedScreens(const ScopedScreens&) = delete;
    ScopedScreens& operator=(const ScopedScreens&) = delete;

private:
    IScreenProvider* f_previous;
};

// An unset placement is true followed by four times -1 and a 0. Both windows checked must give it,
// and neither the reset request nor any named set may appear from nothing.
TEST_P(ConfigListsTest, AnEmptyStoreGivesUnsetPlacementsAndNoNamedSets) {
    t_configRecord r = store.Load();
    EXPECT_EQ(r.confWindows.confFormMainTarv2004, (t_configWindow{true, -1, -1, -1, -1, 0}));
    EXPECT_EQ(r.confWindows.confFormFSISailAeroParameters, (t_configWindow{true, -1, -1, -1, -1, 0}));
    EXPECT_FALSE(r.confWindows.reset);
    EXPECT_TRUE(r.listConfWindows.empty());
}

// Loads the same stored numbers twice, before and after a screen provider is installed. With the
// 1080-high monitor, a window 600 high can start no lower than 1080 - 600 = 480, so top goes from
// 5000 to 480, and left goes from -3000 to -1.
TEST_P(ConfigListsTest, TheMainWindowIsKeptOnItsMonitorOnlyWhenScreensAreKnown) {
    store.Write({{"Windows\\confFormMainTarv2004", "top", "5000"},
                 {"Windows\\confFormMainTarv2004", "left", "-3000"},
                 {"Windows\\confFormMainTarv2004", "height", "600"},
                 {"Windows\\confFormMainTarv2004", "width", "800"},
                 {"Windows\\confFormCoupe", "top", "5000"}});
    EXPECT_EQ(store.Load().confWindows.confFormMainTarv2004.top, 5000) << "without screens nothing moves";

    OneMonitor monitor;
    ScopedScreens screens(monitor);
    t_configRecord r = store.Load();
    EXPECT_EQ(r.confWindows.confFormMainTarv2004.top, 480);
    EXPECT_EQ(r.confWindows.confFormMainTarv2004.left, -1);
    EXPECT_EQ(r.confWindows.confFormCoupe.top, 5000) << "only the main window is kept on a screen";
}

// A stored request makes loading ignore the saved placements: the 12 for confFormCoupe is not
// used. The load reports this through isreset and clears reset, so saving the same settings does
// not repeat the request and the following load is a normal one.
TEST_P(ConfigListsTest, ResetPositionsGivesEveryWindowTheResetPlacementOnce) {
    store.Write({{"Windows\\Misc", "ResetPositions", "1"}, {"Windows\\confFormCoupe", "top", "12"}});
    t_configTarv2004 settings;
    store.Load(settings);
    EXPECT_EQ(settings.f_config.confWindows.confFormCoupe, (t_configWindow{true, -1, -1, -1, -1, 0}));
    EXPECT_TRUE(settings.f_config.confWindows.isreset);
    EXPECT_FALSE(settings.f_config.confWindows.reset);
    store.Save(settings);
    EXPECT_FALSE(store.Load().confWindows.isreset) << "the next save writes ResetPositions false";
}

// Follows a named set through several sessions, each using its own settings object so that only
// stored data carries over. saveConfigInto copies the current placements to a set during saving;
// loadConfigFrom puts a set in use by the next load and is empty afterwards.
TEST_P(ConfigListsTest, NamedSetsAreSavedIntoAndLoadedFromOnce) {
    t_configTarv2004 settings;
    store.Load(settings);
    settings.SetConfigWindow("confFormCoupe", 640, 480, 10, 20, false);
    settings.f_config.confWindows.saveConfigInto = "Laptop";
    store.Save(settings);

    t_configTarv2004 next;
    store.Load(next);
    ASSERT_EQ(next.f_config.listConfWindows.size(), 1u);
    EXPECT_EQ(next.f_config.listConfWindows[0].nom, "Laptop");
    EXPECT_EQ(next.f_config.listConfWindows[0].confFormCoupe, (t_configWindow{false, 640, 480, 10, 20, 0}));

    // Choose the set for the next start, after moving the window elsewhere.
    next.SetConfigWindow("confFormCoupe", 100, 100, 1, 1, true);
    // The name is matched without regard to case or surrounding spaces. The set has width 640 and
    // the current window 100, so the 640 after loading shows that the set replaced the current
    // placement.
    next.f_config.confWindows.loadConfigFrom = "  LAPTOP ";
    store.Save(next);
    t_configRecord chosen = store.Load();
    EXPECT_EQ(chosen.confWindows.confFormCoupe.width, 640);
    EXPECT_TRUE(chosen.confWindows.loadConfigFrom.empty());
    EXPECT_EQ(chosen.confWindows.nom, "Laptop");

    t_configTarv2004 again;
    store.Load(again);
    again.f_config.confWindows.loadConfigFrom = "Missing";
    again.SetConfigWindow("confFormCoupe", 300, 300, 3, 3, true);
    store.Save(again);
    EXPECT_EQ(store.Load().confWindows.confFormCoupe.width, 300) << "a missing set leaves the current one";
}

// The name expected is the one used in storage, which can differ from the field: confFormTNBatch3
// fills the field confFormTNWizard, while that field's own name is refused. Case matters too. A
// refused name changes no placement and produces one message.
TEST(ConfigWindows, SetConfigWindowTakesStorageNamesExactly) {
    test::RecordingNotifier notifier;
    t_configTarv2004 settings;
    settings.SetConfigWindow("confFormTNBatch3", 1, 2, 3, 4, true);
    EXPECT_EQ(settings.f_config.confWindows.confFormTNWizard, (t_configWindow{true, 1, 2, 3, 4, 0}));
    t_confWindows before = settings.f_config.confWindows;
    settings.SetConfigWindow("confFormTNWizard", 9, 9, 9, 9, false);
    settings.SetConfigWindow("CONFFORMTNBATCH3", 9, 9, 9, 9, false);
    EXPECT_EQ(settings.f_config.confWindows, before);
    EXPECT_EQ(notifier.messages,
              (std::vector<std::string>{"Error set config window : confFormTNWizard doesn't exists",
                                        "Error set config window : CONFFORMTNBATCH3 doesn't exists"}));
}

// ---- 3D view presets -----------------------------------------------------------------------

std::string flags_of(const t_configVisu& preset, size_t count = 39) {
    std::string text;
    for (size_t k = 0; k < count; ++k)
        text += preset.configFlags[k] ? '1' : '0';
    return text;
}

// The last argument of LoadConfigTarv2004 chooses the default set: true gives the four viewer
// presets, false gives five, with "Mesh" in second place. An index of -1 means that no preset is
// selected.
TEST_P(ConfigListsTest, AnEmptyStoreGivesTheDefaultPresets) {
    t_configRecord viewer = store.Load();
    ASSERT_EQ(viewer.confVisu.configArray.size(), 4u);
    EXPECT_EQ(viewer.confVisu.visuConfigEnCour, -1);
    EXPECT_EQ(viewer.confVisu.configArray[3].nom, "Selected sail");
    EXPECT_EQ(flags_of(viewer.confVisu.configArray[0]), "110010000000011111000111101011000000000");

    t_configTarv2004 designer;
    designer.LoadConfigTarv2004(test::kConfigRoot, GetParam() == ConfigPlace::File, store.GetFile(), false);
    ASSERT_EQ(designer.f_config.confVisu.configArray.size(), 5u);
    EXPECT_EQ(designer.f_config.confVisu.configArray[1].nom, "Mesh");
}

// A preset of 29 switches is shorter than the current 39 and is completed: switch 29 copies switch
// 17, which is set here, and switch 36 becomes true. A preset of 45 is cut after 39, so the flag
// at index 39 stays false.
TEST_P(ConfigListsTest, PresetsWrittenByOlderVersionsAreRepairedByLength) {
    store.Write({{"VisuConfig\\Old", "CheckBoxesFlags", "10000000000000000100000000000"}, // 29
                 {"VisuConfig\\Long", "CheckBoxesFlags", std::string(45, '1')},
                 {"VisuConfig", "indexVisuConfEnCour", "1"}});
    t_configRecord r = store.Load();
    ASSERT_EQ(r.confVisu.configArray.size(), 2u);
    EXPECT_EQ(r.confVisu.visuConfigEnCour, 1);
    const auto& old = r.confVisu.configArray[0].configFlags;
    EXPECT_FALSE(old[28]) << "kept as stored";
    EXPECT_TRUE(old[29]) << "= switch 17";
    EXPECT_TRUE(old[36]);
    EXPECT_EQ(flags_of(r.confVisu.configArray[1]), std::string(39, '1'));
    EXPECT_FALSE(r.confVisu.configArray[1].configFlags[39]);
}

// With 28 switches the preset is one short of the 29 that can still be completed. The whole list
// is then dropped, not just that entry, and rebuilt from VisuConfigBackup1.
TEST_P(ConfigListsTest, APresetTooShortRebuildsTheListFromTheBackup) {
    store.Write({{"VisuConfig\\Short", "CheckBoxesFlags", std::string(28, '1')},
                 {"VisuConfigBackup1\\Kept", "CheckBoxesFlags", "000000000000000001" + std::string(21, '1')},
                 {"VisuConfigBackup1\\Odd", "CheckBoxesFlags", "1x?"}});
    t_configRecord r = store.Load();
    ASSERT_EQ(r.confVisu.configArray.size(), 2u);
    EXPECT_EQ(r.confVisu.configArray[0].nom, "Kept");
    // The stored backup text has ones from position 17 to the end, yet the later switches are
    // rebuilt: 28 keeps its 1, 29 copies switch 17, 30 to 35 are cleared, 36 is set, and 37 and 38
    // are cleared.
    EXPECT_EQ(flags_of(r.confVisu.configArray[0]).substr(28), "11000000100");
    EXPECT_EQ(flags_of(r.confVisu.configArray[1], 3), "100") << "only \"1\" is true";

    // Uses its own folders and store so that the backup written above cannot be found, which
    // leaves the default presets as the last resort.
    ConfigFolders other;
    ConfigStore empty_backup(other, GetParam());
    empty_backup.Write({{"VisuConfig\\Short", "CheckBoxesFlags", std::string(28, '1')}});
    EXPECT_EQ(empty_backup.Load().confVisu.configArray.size(), 4u) << "no backup: the default presets";
}

// Sets the last of the 39 switches, which a text one character short would lose. Saving writes the
// index to the backup section as well as storing the presets themselves.
TEST_P(ConfigListsTest, PresetsAndTheirBackupRoundTrip) {
    t_configTarv2004 settings;
    store.Load(settings);
    std::vector<t_configVisu> presets = settings.f_config.confVisu.configArray;
    presets[1].configFlags[38] = true;
    settings.SetConfigVisu(presets, 2);
    store.Save(settings);
    EXPECT_EQ(store.Text("VisuConfig\\Mould", "CheckBoxesFlags").size(), 39u);
    EXPECT_EQ(store.Text("VisuConfigBackup1", "indexVisuConfEnCour"), "2");
    EXPECT_EQ(store.Load().confVisu, settings.f_config.confVisu);

    // Passing an empty list clears the presets, but the index 3 that comes with it is ignored and
    // the earlier 2 remains.
    settings.SetConfigVisu({}, 3);
    EXPECT_TRUE(settings.f_config.confVisu.configArray.empty());
    EXPECT_EQ(settings.f_config.confVisu.visuConfigEnCour, 2) << "an empty list keeps the index";
}

// ---- spreadsheet export settings -----------------------------------------------------------

struct Pairs {
    std::vector<std::string> variables;
    std::vector<std::string> fields;
    bool operator==(const Pairs&) const = default;
};

// Runs the clean-up on a settings object holding only these pairs. Variables and fields are
// parallel lists, where entry i of one belongs to entry i of the other, so both are returned for
// comparison.
Pairs cleaned(Pairs pairs) {
    t_configTarv2004 settings;
    settings.f_config.ExcelSettings.VariableNames = pairs.variables;
    settings.f_config.ExcelSettings.ExcelFields = pairs.fields;
    settings.CleanExcelSettings();
    return {settings.f_config.ExcelSettings.VariableNames, settings.f_config.ExcelSettings.ExcelFields};
}

TEST(ConfigExcel, TheOlderVariableNameGivesWayToTheNewerOne) {
    const std::string older = "IntermediateSlidersNumber";
    const std::string newer = "IntermediateSlidesNumber";
    struct Case {
        Pairs in, out;
    };
    // In order: the older name alone is renamed in place. With both present the older entry is
    // removed, and because the newer one has an empty cell it takes over C3, trimmed of its
    // spaces. If the newer already has a cell, E5 stays and F6 is dropped. A name differing only
    // in case is not recognised, and lists without either name are untouched.
    const Case cases[] = {
        {{{"A", older}, {"A1", "B12"}}, {{"A", newer}, {"A1", "B12"}}},
        {{{older, "X", newer}, {"  C3 ", "D", ""}}, {{"X", newer}, {"D", "C3"}}},
        {{{newer, older}, {"E5", "F6"}}, {{newer}, {"E5"}}},
        {{{"intermediateSlidersNumber"}, {"G"}}, {{"intermediateSlidersNumber"}, {"G"}}},
        {{{"A"}, {"B"}}, {{"A"}, {"B"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cleaned(c.in), c.out) << c.in.variables.size();
}

// The first match in list order wins, so "PROJECT" gives 1 although entry 2 matches as well. An
// empty name gives -1 even though entry 0 has an empty name, so unnamed settings cannot be looked
// up.
TEST(ConfigExcel, FindsANamedSettingIgnoringCase) {
    t_configRecord record;
    record.ExcelSettings.Settings.resize(3);
    record.ExcelSettings.Settings[0].nom = "";
    record.ExcelSettings.Settings[1].nom = "Project";
    record.ExcelSettings.Settings[2].nom = "project";
    EXPECT_EQ(FindExcelSettingIndex("PROJECT", record), 1);
    EXPECT_EQ(FindExcelSettingIndex("", record), -1);
    EXPECT_EQ(FindExcelSettingIndex("Other", record), -1);
}

TEST_P(ConfigListsTest, SpreadsheetSettingsRoundTripAndTheCleanUpRunsAfterEveryLoad) {
    t_configTarv2004 settings;
    store.Load(settings);
    auto& excel = settings.f_config.ExcelSettings;
    excel.DefaultExcelFile = "/data/template.xlsx";
    excel.VariableNames = {"Luff", "IntermediateSlidersNumber", "Leech"};
    excel.ExcelFields = {"B2", "B3", "B4"};
    t_ExcelSetting named;
    named.nom = "Project";
    named.TemplateFile = "/data/project.xlsx";
    named.Software = 1;
    named.VariableNames = {"Foot"};
    named.ExcelFields = {"C7"};
    t_ExcelSetting unnamed = named;
    unnamed.nom = "";
    excel.Settings = {named, unnamed};
    // Created after the first load, so the single message counted below comes from saving.
    test::RecordingNotifier notifier;
    store.Save(settings);
    ASSERT_EQ(notifier.messages.size(), 1u) << "the setting without a name is reported";
    EXPECT_NE(notifier.messages[0].find("Some named settings were not saved"), std::string::npos);

    t_configRecord r = store.Load();
    EXPECT_EQ(r.ExcelSettings.DefaultExcelFile, "/data/template.xlsx");
    // The older variable name was saved as it stood; the newer one appears because loading runs
    // the clean-up. Its cell B3 keeps its place between B2 and B4.
    EXPECT_EQ(r.ExcelSettings.VariableNames,
              (std::vector<std::string>{"Luff", "IntermediateSlidesNumber", "Leech"}));
    EXPECT_EQ(r.ExcelSettings.ExcelFields, (std::vector<std::string>{"B2", "B3", "B4"}));
    ASSERT_EQ(r.ExcelSettings.Settings.size(), 1u) << "a setting without a name is not written";
    EXPECT_EQ(r.ExcelSettings.Settings[0], named);

    // A shorter list leaves no pair of the longer one behind.
    settings.f_config.ExcelSettings.VariableNames = {"Luff"};
    settings.f_config.ExcelSettings.ExcelFields = {"B2"};
    settings.f_config.ExcelSettings.Settings.clear();
    // Saves over the same store that still holds three pairs and one named setting. Writing only
    // the new entries without removing the old ones would bring back the second and third pair on
    // the next load.
    store.Save(settings);
    r = store.Load();
    EXPECT_EQ(r.ExcelSettings.VariableNames, (std::vector<std::string>{"Luff"}));
    EXPECT_TRUE(r.ExcelSettings.Settings.empty());
}

} // namespace
} // namespace tv
