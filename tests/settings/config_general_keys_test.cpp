/*
 * Checks how the units, miscellaneous, admin, wizard, action and recent-file settings pass between
 * a t_configRecord and its two stores, the XML file and the registry. Most tests put raw text into
 * a store, load it through a fresh t_configTarv2004 and compare the typed fields, so defaults,
 * conversions and limits show up separately from saving. Others save a record and either read the
 * raw store or load it again. Expected numbers depend on two storage conventions: reals are kept
 * as integer millionths, and "-1" reads as true. ConfigFolders comes first in each test because
 * the file paths are taken from it.
 */
#include "settings/config_io.h"

#include "platform/string_list.h"
#include "settings/config_test_folders.h"
#include "settings/ini_store.h"
#include "support/text_files.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

using test::ConfigFolders;
using test::kConfigRoot;

// One value as raw text, before the loader converts it. Keeping numbers and flags as strings lets
// a case hold text that the typed writers would not produce, such as "-5" for an interval.
struct StoredValue {
    std::string section; // under the root
    std::string name;
    std::string text;
};

// A settings file written by our own store, holding only the given values.
std::string write_store(const ConfigFolders& folders, const std::vector<StoredValue>& values) {
    // The name is fixed, so a second call with the same folders replaces the previous file. Loops
    // over cases rely on this: each case has to be loaded before the next one is written.
    std::string file = folders.temp.file("cnfViewer.xml");
    t_LmvXMLIniFile store(file);
    // Values are written in the order given, and that order matters to callers: the recent-list
    // test expects its entries back in exactly this sequence, whatever their names are.
    for (const auto& v : values)
        store.WriteString(kConfigRoot + v.section, v.name, v.text);
    // The values reach the disk only here; load_file opens the path through a separate object and
    // would not see them without this call.
    store.SaveData();
    return file;
}

// Loads through a new settings object on each call, so a field without a stored value shows its
// default and not something left from an earlier load. The record is returned by value and
// outlives that object. The first true selects the file instead of the registry.
t_configRecord load_file(const std::string& file) {
    t_configTarv2004 settings;
    settings.LoadConfigTarv2004(kConfigRoot, true, file, true);
    return settings.f_config;
}

// Lists the value names directly under one key, in store order. The key stays open on return, and
// callers use that: their next ReadString passes an empty section and so reads from this same key.
std::vector<std::string> value_names(t_LmvIniFile& store, const std::string& key) {
    // A key left open by an earlier read would otherwise be the starting point for OpenKey, so the
    // position is reset before the path from the root is opened.
    store.CloseKey();
    store.OpenKey(key, false);
    TStringList names;
    store.GetValueNames(names);
    std::vector<std::string> result;
    for (int i = 0; i < names.GetCount(); ++i)
        result.push_back(names[i]);
    return result;
}

// Pins the default of each field listed here. Files that lack a value take these numbers, so
// changing a default changes what existing users see after loading, and this test has to change
// with it.
TEST(ConfigGeneralKeys, AnEmptyStoreGivesEveryDefault) {
    ConfigFolders folders;
    // The file does not exist. Loading must treat that as an empty store and not raise, unlike a
    // file that exists but cannot be parsed.
    t_configRecord r = load_file(folders.temp.file("missing.xml"));

    EXPECT_EQ(r.Units.Small, TU_MM);
    EXPECT_EQ(r.Units.Large, TU_M);
    EXPECT_EQ(r.Units.Angle, TU_DEGRE);
    EXPECT_EQ(r.Units.MassSmall, TU_MASS_GR);
    EXPECT_EQ(r.Units.MassLarge, TU_MASS_KG);
    EXPECT_EQ(r.Units.DigitsSmall, 1);
    EXPECT_EQ(r.Units.DigitsLarge, 3);
    EXPECT_EQ(r.Units.DigitsAngle, 1);
    EXPECT_EQ(r.Units.DigitsMassSmall, 1);
    EXPECT_EQ(r.Units.DigitsMassLarge, 2);

    const ConfigMiscGroup& m = r.Misc;
    EXPECT_TRUE(m.ShowFontSizeWarning);
    EXPECT_TRUE(m.BackUpSettingsInRegistry);
    EXPECT_TRUE(m.ShortcutsToolbarAlwaysOnTop);
    EXPECT_FALSE(m.Undo);
    EXPECT_FALSE(m.GroupOutlineProfilesBroadseamsWindows);
    EXPECT_FALSE(m.IsMultiTouchTablet);
    EXPECT_TRUE(m.AutoSaveSails);
    EXPECT_FALSE(m.AutoSaveRig);
    EXPECT_EQ(m.AutoSaveTimeInterval, 60);
    EXPECT_EQ(m.RecentFilesNumber, 10);
    EXPECT_EQ(m.TNO, 1);
    EXPECT_TRUE(m.ShowTNO);
    EXPECT_EQ(m.UndoLevel, 10);
    EXPECT_EQ(m.PrintoutDrawingScale, 1.0f);
    EXPECT_EQ(m.DXFExportScaleFactor, 1.0f);
    EXPECT_EQ(m.DefaultExportParamNbSlices, 50);
    EXPECT_TRUE(m.OutlineEditorUnitAngleIsPercentage);
    EXPECT_TRUE(m.OutlineEditorDisplayControlsForBezierCurvatureContinuity);
    EXPECT_EQ(m.MouldEditorUnitAngle, 1);
    EXPECT_FALSE(m.MouldEditorModeStackedProfiles);
    EXPECT_EQ(m.Color3DPtSelector, 32768);
    EXPECT_TRUE(m.ShowSailMeasurementsChangedWarningIn3DView);
    EXPECT_EQ(m.SailIdentSeparator, "/");
    // The value comes from the record's own initial state, since loading leaves this field alone.
    // general_values() repeats -1 for the same reason, or the round trip would not compare equal.
    EXPECT_EQ(m.PrimaryMonitorScaleFactor, -1.0f) << "never loaded";

    EXPECT_EQ(r.Admin.MouldSurfaceMode, 0);
    EXPECT_TRUE(r.Admin.ReportMemoryLeaks);
    EXPECT_EQ(r.TNWizard.ViewStyle, 0);
    EXPECT_TRUE(r.TNWizard.ShowIntro);
    EXPECT_FALSE(r.TNActions.RestoreActiveSteps);
    EXPECT_TRUE(r.TNActions.ActiveSteps.empty());
    EXPECT_TRUE(r.Recent.RecentTvkFiles.empty());
    EXPECT_TRUE(r.Recent.RecentDesFiles.empty());
    EXPECT_TRUE(r.Recent.RecentProjectFolders.empty());
}

// Defaults apply per value, not per key. Units\Small exists here with only Digits, so DigitsSmall
// becomes 2 while the unit itself stays TU_MM; in the same way Misc\Undo holds Active but no
// Level, and UndoLevel stays 10.
TEST(ConfigGeneralKeys, APartialStoreKeepsDefaultsForWhatItLacks) {
    ConfigFolders folders;
    std::string file = write_store(folders, {{"Units\\Large", "Unit", "3"},
                                             {"Units\\Small", "Digits", "2"},
                                             {"Misc\\Undo", "Active", "-1"},
                                             {"Misc\\PrintoutFontScale", "val", "1500000"},
                                             {"Misc\\SailIdentSeparator", "Value", "-"},
                                             {"TNActions\\ActiveSteps", "Value", "1;4;7"}});
    t_configRecord r = load_file(file);
    EXPECT_EQ(r.Units.Large, TU_FOOT);
    EXPECT_EQ(r.Units.DigitsSmall, 2);
    EXPECT_EQ(r.Units.Small, TU_MM);
    EXPECT_EQ(r.Units.DigitsLarge, 3);
    EXPECT_TRUE(r.Misc.Undo);
    EXPECT_EQ(r.Misc.UndoLevel, 10);
    // Stored reals are millionths: 1500000 / 1000000 = 1.5. The neighbouring drawing scale has no
    // stored value and keeps 1.0.
    EXPECT_EQ(r.Misc.PrintoutFontScale, 1.5f);
    EXPECT_EQ(r.Misc.PrintoutDrawingScale, 1.0f);
    EXPECT_EQ(r.Misc.SailIdentSeparator, "-");
    EXPECT_EQ(r.TNActions.ActiveSteps, "1;4;7");
}

// The lower limit of 30 applies to a stored number, negative ones included: "29" and "-5" both
// load as 30, while "45" passes unchanged. A missing value takes the default of 60.
TEST(ConfigGeneralKeys, AutoSaveIntervalIsAtLeastThirtySecondsWhenLoaded) {
    ConfigFolders folders;
    struct Case {
        const char* stored; // nullptr: no value
        int32_t loaded;
    };
    const Case cases[] = {{nullptr, 60}, {"10", 30}, {"29", 30}, {"30", 30}, {"45", 45}, {"-5", 30}};
    for (const auto& c : cases) {
        std::vector<StoredValue> values;
        if (c.stored)
            values.push_back({"Misc\\Autosave", "TimeInterval", c.stored});
        EXPECT_EQ(load_file(write_store(folders, values)).Misc.AutoSaveTimeInterval, c.loaded)
            << (c.stored ? c.stored : "absent");
    }

    // Saved unchanged: the rule applies to reading only.
    t_configTarv2004 settings;
    settings.f_config.Misc.AutoSaveTimeInterval = 10;
    std::string file = folders.temp.file("saved.xml");
    settings.SaveConfigTarv2004(kConfigRoot, true, file);
    t_LmvXMLIniFile store(file);
    store.LoadData();
    // Reads the raw store instead of using load_file, which would raise the 10 to 30 and hide what
    // was really written.
    EXPECT_EQ(store.ReadInteger(kConfigRoot + "Misc\\Autosave", "TimeInterval", 0), 10);
}

// The stacked-profiles flag has no fixed default: when absent it copies MouldEditorVert as read
// from the same store. MouldEditorVert therefore has to be read first. A stored flag wins in both
// directions, as the last two cases show with values opposite to the vertical mode.
TEST(ConfigGeneralKeys, StackedProfilesDefaultToTheVerticalModeJustRead) {
    ConfigFolders folders;
    struct Case {
        const char* vert;
        const char* stacked;
        bool expected;
    };
    const Case cases[] = {
        {nullptr, nullptr, false}, {"-1", nullptr, true}, {"0", nullptr, false},
        {"-1", "0", false},        {"0", "-1", true},
    };
    for (const auto& c : cases) {
        std::vector<StoredValue> values;
        if (c.vert)
            values.push_back({"Misc\\MouldEditor", "MouldEditorVert", c.vert});
        if (c.stacked)
            values.push_back({"Misc\\MouldEditor", "MouldEditorModeStackedProfiles", c.stacked});
        EXPECT_EQ(load_file(write_store(folders, values)).Misc.MouldEditorModeStackedProfiles, c.expected)
            << (c.vert ? c.vert : "-") << " " << (c.stacked ? c.stacked : "-");
    }
}

// Entries are taken by position, not by the number in their name. With Number = 3 and the stored
// order e, a, c, b, d, the first three survive, including the one named "Last", and b and d are
// dropped. The limit is itself a Misc value, so Misc must be loaded before the recent lists.
TEST(ConfigGeneralKeys, RecentListsKeepTheStoreOrderUpToTheRecentFilesNumber) {
    ConfigFolders folders;
    std::string file = write_store(folders, {{"Misc\\RecentFiles", "Number", "3"},
                                             {"Recent\\RecentTvkFiles", "TvkFile4", "/p/e.xvk"},
                                             {"Recent\\RecentTvkFiles", "TvkFile0", "/p/a.xvk"},
                                             {"Recent\\RecentTvkFiles", "Last", "/p/c.xvk"},
                                             {"Recent\\RecentTvkFiles", "TvkFile1", "/p/b.xvk"},
                                             {"Recent\\RecentTvkFiles", "TvkFile2", "/p/d.xvk"},
                                             {"Recent\\RecentDesFiles", "DesFile0", "/d/one.des"},
                                             {"Recent\\RecentProjectFolders", "ProjectFolder0", "/f/x"},
                                             {"Recent\\RecentProjectFolders", "ProjectFolder1", "/f/y"}});
    t_configRecord r = load_file(file);
    EXPECT_EQ(r.Recent.RecentTvkFiles, (std::vector<std::string>{"/p/e.xvk", "/p/a.xvk", "/p/c.xvk"}));
    EXPECT_EQ(r.Recent.RecentDesFiles, (std::vector<std::string>{"/d/one.des"}));
    EXPECT_EQ(r.Recent.RecentProjectFolders, (std::vector<std::string>{"/f/x", "/f/y"}));

    // Saved under fresh names in list order, and read back in that order.
    t_configTarv2004 settings;
    settings.f_config = r;
    std::string saved = folders.temp.file("saved.xml");
    settings.SaveConfigTarv2004(kConfigRoot, true, saved);
    t_LmvXMLIniFile store(saved);
    store.LoadData();
    EXPECT_EQ(value_names(store, kConfigRoot + "Recent\\RecentTvkFiles"),
              (std::vector<std::string>{"TvkFile0", "TvkFile1", "TvkFile2"}));
    // The empty section means the key that value_names left open. TvkFile0 now holds /p/e.xvk,
    // which was stored as TvkFile4 before: saving numbers the entries afresh from their place in
    // the list.
    EXPECT_EQ(store.ReadString("", "TvkFile0", ""), "/p/e.xvk");
    EXPECT_EQ(load_file(saved).Recent.RecentTvkFiles, r.Recent.RecentTvkFiles);
}

// The registry outlives a single save, so writing a shorter list over a longer one could leave old
// entries behind. Five values are stored, three are loaded because Number is 3, and after saving
// TvkFile3 and TvkFile4 must be gone.
TEST(ConfigGeneralKeys, SavingToTheRegistryReplacesEveryOlderRecentValue) {
    ConfigFolders folders;
    {
        t_LmvRegistryIniFile registry("");
        registry.WriteInteger(kConfigRoot + "Misc\\RecentFiles", "Number", 3);
        for (int i = 0; i < 5; ++i)
            registry.WriteString(kConfigRoot + "Recent\\RecentTvkFiles", "TvkFile" + std::to_string(i),
                                 "/p/" + std::to_string(i) + ".xvk");
    }
    t_configTarv2004 settings;
    settings.LoadConfigTarv2004(kConfigRoot, false, "", true);
    EXPECT_EQ(settings.f_config.Recent.RecentTvkFiles,
              (std::vector<std::string>{"/p/0.xvk", "/p/1.xvk", "/p/2.xvk"}));

    settings.SaveConfigTarv2004(kConfigRoot, false, "");
    t_LmvRegistryIniFile registry("");
    EXPECT_EQ(value_names(registry, kConfigRoot + "Recent\\RecentTvkFiles"),
              (std::vector<std::string>{"TvkFile0", "TvkFile1", "TvkFile2"}));
    EXPECT_EQ(registry.ReadString("", "TvkFile2", ""), "/p/2.xvk");
}

// A record for the round trip, with values mostly away from the defaults so that a field lost on
// the way shows up. Values must also survive the loading rules: the interval of 120 is above the
// minimum of 30, and no recent list is longer than RecentFilesNumber, which is 4.
t_configRecord general_values() {
    t_configRecord r;
    // Filled by position, so reordering the members of the units group silently changes what each
    // number means here.
    r.Units = {TU_INCH, TU_FOOT, TU_RADIAN, TU_MASS_OZ, TU_MASS_LBS, 0, 4, 2, 3, 5};
    ConfigMiscGroup& m = r.Misc;
    m.IsMultiTouchTablet = true;
    m.IsMultiTouchTabletDefined = true;
    m.AutoSaveSails = false;
    m.AutoSaveRig = true;
    m.AutoSaveTimeInterval = 120;
    m.RecentFilesNumber = 4;
    // Stays at the default of 1 because this counter is not written on saving; another number
    // would come back as 1 and break the comparison.
    m.TNO = 1;
    m.ShowTNO = false;
    m.TNO2 = true;
    m.TNO2LD = 17;
    m.ShowFontSizeWarning = false;
    m.Undo = true;
    m.UndoLevel = 25;
    m.ExportDatFibDescriptionFile = true;
    m.VPNFileSaving = true;
    m.TvkPublicFilesSavingMode = 2;
    m.CSVFileExportSeparator = 1;
    m.PrintoutDrawingScale = 0.5f;
    m.PrintoutFontScale = 1.25f;
    // Close to the top of the usable range: 1000 is stored as 1000000000, and the largest real
    // that fits in the 32-bit integer is 2147.483647.
    m.DXFExportScaleFactor = 1000.0f;
    m.DefaultExportParamNbSlices = 12;
    m.DefaultExportParamNbPoints = 13;
    m.InvertMouseWheelZoom = true;
    m.OutlineEditorUnitAngleIsPercentage = false;
    m.OutlineEditorUnitCurveOffsetPointOffsetIsMeter = true;
    m.OutlineEditorDisplayControlsForBezierCurvatureContinuity = false;
    m.MouldEditorUnitAngle = 0;
    m.MouldEditorVert = true;
    // Set against MouldEditorVert on purpose: if the stored false were lost, loading would copy
    // the vertical mode and give true.
    m.MouldEditorModeStackedProfiles = false;
    m.ImportCloudOfPointsNbPtsHoriz = 30;
    m.ImportCloudOfPointsNbPtsVert = 40;
    m.Color3DPtSelector = 255;
    m.DefaultSailGeometryAssociationMode = 2;
    m.DisplayWarningIfSailGeoHeadParamsDiffer = true;
    m.ShowSailMeasurementsChangedWarningIn3DView = false;
    m.SailIdentSeparator = " | ";
    m.PrimaryMonitorScaleFactor = -1.0f;
    r.Admin = {3, false};
    r.TNWizard = {2, false};
    r.TNActions = {true, "2;3"};
    // The accented letter and the angle brackets must survive both the text encoding and the XML
    // escaping.
    r.Recent.RecentTvkFiles = {"/a/é.xvk", "/b/<b>.xvk"};
    r.Recent.RecentDesFiles = {"/c.des"};
    r.Recent.RecentProjectFolders = {"/p", "/q", "/r"};
    return r;
}

// Compares group by group instead of the whole record, so a failure names the group concerned and
// groups outside this test play no part.
void expect_general_groups_equal(const t_configRecord& loaded, const t_configRecord& saved) {
    EXPECT_TRUE(loaded.Units == saved.Units);
    EXPECT_TRUE(loaded.Misc == saved.Misc);
    EXPECT_TRUE(loaded.Admin == saved.Admin);
    EXPECT_TRUE(loaded.TNWizard == saved.TNWizard);
    EXPECT_TRUE(loaded.TNActions == saved.TNActions);
    EXPECT_TRUE(loaded.Recent == saved.Recent);
}

TEST(ConfigGeneralKeys, SaveThenLoadReproducesTheGeneralGroups) {
    ConfigFolders folders;
    for (bool from_file : {true, false}) {
        SCOPED_TRACE(from_file ? "XML file" : "registry");
        t_configTarv2004 saved;
        saved.f_config = general_values();
        std::string file = from_file ? folders.temp.file("round.xml") : "";
        saved.SaveConfigTarv2004(kConfigRoot, from_file, file);

        t_configTarv2004 loaded;
        loaded.LoadConfigTarv2004(kConfigRoot, from_file, file, true);
        expect_general_groups_equal(loaded.f_config, saved.f_config);
    }
}

// TNO is loaded from Misc\TNO but saving leaves out the whole key. A loaded 5 is therefore lost in
// the saved file, and the next load falls back to 1.
TEST(ConfigGeneralKeys, TheOnlineCounterIsReadButNeverWritten) {
    ConfigFolders folders;
    t_configRecord r = load_file(write_store(folders, {{"Misc\\TNO", "Con", "5"}}));
    EXPECT_EQ(r.Misc.TNO, 5);

    t_configTarv2004 settings;
    settings.f_config = r;
    std::string saved = folders.temp.file("saved.xml");
    settings.SaveConfigTarv2004(kConfigRoot, true, saved);
    t_LmvXMLIniFile store(saved);
    store.LoadData();
    EXPECT_FALSE(store.KeyExists(kConfigRoot + "Misc\\TNO"));
    EXPECT_EQ(load_file(saved).Misc.TNO, 1);
}

// Covers spellings that need their own handling: "False" as a word, and "$5A" as hexadecimal, 5 *
// 16 + 10 = 90. An unknown element between the keys is skipped.
TEST(ConfigGeneralKeys, AHandWrittenOlderFileIsRead) {
    ConfigFolders folders;
    std::string file = folders.temp.file("older.xml");
    test::write_text(file, R"(<?xml version="1.0" encoding="windows-1252" standalone="no"?>
<Settings>
  <Key Name="Software">
    <Key Name="zqh">
      <Key Name="Tarv2KViewer">
        <Key Name="Misc">
          <Key Name="Autosave"><Value Name="Active" Val="False"/><Value Name="TimeInterval" Val="$5A"/></Key>
          <Comment Text="ignored"/>
          <Key Name="Undo"><Value Name="Level" Val="many"/></Key>
          <Key Name="SailIdentSeparator"><Value Name="Value"/></Key>
          <Key Name="PrintoutDrawingScale"><Value Name="val" Val="2500000"/></Key>
        </Key>
        <Key Name="Units"><Key Name="Angle"><Value Name="Unit" Val="6"/></Key></Key>
      </Key>
    </Key>
  </Key>
</Settings>
)");
    t_configRecord r = load_file(file);
    EXPECT_FALSE(r.Misc.AutoSaveSails);
    EXPECT_EQ(r.Misc.AutoSaveTimeInterval, 90);
    EXPECT_EQ(r.Misc.UndoLevel, -1) << "a value that is no integer reads as -1";
    // A value that is present without a Val attribute reads as empty text, which differs from a
    // missing value: that would give the default "/".
    EXPECT_EQ(r.Misc.SailIdentSeparator, "");
    EXPECT_EQ(r.Misc.PrintoutDrawingScale, 2.5f);
    EXPECT_EQ(r.Units.Angle, TU_RADIAN);
    EXPECT_EQ(r.Units.Small, TU_MM);
}

// Decoding is decided sequence by sequence, not for the whole file. A lone E9 becomes C3 A9, the
// valid pair C3 A9 is kept, and the cut sequence E2 82 is read as two single characters, giving C3
// A2 and E2 80 9A.
TEST(ConfigGeneralKeys, BytesThatAreNoUtf8ReadAsWindows1252AndSurviveASave) {
    // A file declared UTF-8 whose text was edited in another encoding: "été" as single bytes,
    // beside a real UTF-8 "é" and a cut sequence.
    ConfigFolders folders;
    std::string file = folders.temp.file("mixed.xml");
    test::write_text(file, "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
                           "<Settings><Key Name=\"Software\"><Key Name=\"zqh\"><Key Name=\"Tarv2KViewer\">"
                           "<Key Name=\"Misc\"><Key Name=\"SailIdentSeparator\">"
                           "<Value Name=\"Value\" Val=\"\xE9t\xE9 \xC3\xA9 \xE2\x82\"/>"
                           "</Key></Key></Key></Key></Key></Settings>\n");
    const t_configRecord first = load_file(file);
    EXPECT_EQ(first.Misc.SailIdentSeparator, "\xC3\xA9t\xC3\xA9 \xC3\xA9 \xC3\xA2\xE2\x80\x9A");

    t_configTarv2004 settings;
    settings.f_config = first;
    const std::string saved = folders.temp.file("saved.xml");
    settings.SaveConfigTarv2004(kConfigRoot, true, saved);
    // The second load must find the repaired text unchanged; converting it again would turn each
    // accented letter into two characters.
    EXPECT_EQ(load_file(saved).Misc.SailIdentSeparator, first.Misc.SailIdentSeparator);
}

} // namespace
} // namespace tv
