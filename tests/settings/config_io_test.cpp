/*
 * Tests the machinery beneath the settings: the conversion of reals to stored integers, the row
 * tables that describe how a field is read and written, and the order in which groups are loaded
 * and saved. The table tests run a ConfigSession over an in-memory XML store with a small table of
 * their own, so row behaviour can be checked apart from the real groups. The sequence tests use
 * the real lists of steps and a complete save. Order is the common thread: a default can depend on
 * a row or group read earlier, so moving one can change the values loaded.
 */
#include "settings/config_io.h"

#include "platform/string_list.h"
#include "settings/config_test_folders.h"
#include "settings/ini_store.h"
#include "support/recording_notifier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tv {
namespace {

using test::ConfigFolders;
using test::kConfigRoot;

// A real is multiplied by 1000000 and rounded to an integer, with exact halves going to the even
// neighbour: 2.5 millionths gives 2, 3.5 gives 4, and 0.5 gives 0. Rounding halves upward would
// give 3, 4 and 1. The last two cases are the exact ends of the 32-bit range and must convert
// without being limited.
TEST(ConfigValues, RealValuesAreStoredAsMillionthsRoundedHalfToEven) {
    struct Case {
        double value;
        int32_t stored;
    };
    const Case cases[] = {
        {1.0, 1000000},
        {0.017453, 17453},
        {-1.0, -1000000},
        {2.5e-6, 2},
        {3.5e-6, 4},
        {5e-7, 0},
        {-2.5e-6, -2},
        {2147.483647, 2147483647},
        {-2147.483648, std::numeric_limits<int32_t>::min()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(config_real_to_stored(c.value), c.stored) << c.value;

    // 0.017453 has no exact float form, hence the tolerant comparison; the whole numbers below
    // must come back exactly.
    EXPECT_FLOAT_EQ(config_real_from_stored(17453), 0.017453f);
    EXPECT_EQ(config_real_from_stored(-1000000), -1.0f);
    EXPECT_EQ(config_real_from_stored(1000000), 1.0f);
}

// Values outside the range are held at its nearest end instead of wrapping: 2147.5 would need
// 2147500000, above the maximum of 2147483647. Infinities follow the same rule by sign, while NaN
// has no nearest end and becomes 0.
TEST(ConfigValues, RealValuesBeyondTheStoredRangeSaturate) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double value;
        int32_t stored;
    };
    const Case cases[] = {
        {2147.5, std::numeric_limits<int32_t>::max()}, {1e12, std::numeric_limits<int32_t>::max()},
        {inf, std::numeric_limits<int32_t>::max()},    {-3000.0, std::numeric_limits<int32_t>::min()},
        {-inf, std::numeric_limits<int32_t>::min()},   {std::nan(""), 0},
    };
    // Has to exist before the conversions run, because it collects the log lines they produce
    // without being passed to them.
    test::RecordingNotifier notifier;
    for (const auto& c : cases)
        EXPECT_EQ(config_real_to_stored(c.value, "Test\\value"), c.stored) << c.value;
    // A changed stored value goes to the log only: nothing for the user to act on.
    ASSERT_EQ(notifier.logs.size(), std::size(cases));
    // The message names the setting through the second argument and gives both the requested
    // number and the one really stored, so the change can be traced from the log.
    EXPECT_EQ(notifier.logs[0],
              "Settings: Test\\value = 2147.5 is beyond what the settings can hold and is stored as "
              "2147.483647");
    EXPECT_EQ(notifier.logs.back(), "Settings: Test\\value is not a number and is stored as 0");
    EXPECT_TRUE(notifier.notices.empty());
    EXPECT_TRUE(notifier.messages.empty());
}

// Rows of the shapes the later key groups need, on a list element type: values read only to
// serve as defaults, defaults taken from fields read before, computed defaults, values written
// only, computed written values, one-byte fields and adjustments of the value read.
ConfigTable<t_configPanelExport> element_table() {
    using E = t_configPanelExport;
    // Row order is part of the meaning. Rows are read from top to bottom into one element, and a
    // default taken from another field sees only what earlier rows have put there, so FileFormat
    // must stay above VectoriseNumbers, and NumberOnlyOne above the two rows that follow it. Two
    // rows share IncludeDetailMark\active: the first only reads it, to supply a later default, and
    // the second only writes it, computed from the newer count.
    return {
        int_key("FileFormat", "Index", 0, TV_CONFIG_ELEMENT_FIELD(E, FileFormat)),
        earlier_key<E>("IncludeDetailMark", "active", ConfigKind::Bool, false),
        bool_key("IncludeDetailMark", "active", false, TV_CONFIG_ELEMENT_FIELD(E, ConvertMarkToCross))
            .SaveOnly()
            .SavedAs(
                [](const E& e, const t_configRecord&) -> ConfigValue { return e.IncludeDetailMark > 0; }),
        int_key("IncludeDetailMark2", "active", 0, TV_CONFIG_ELEMENT_FIELD(E, IncludeDetailMark))
            .DefaultFromEarlier("IncludeDetailMark\\active"),
        bool_key("NumberOnlyOne", "trace", false, TV_CONFIG_ELEMENT_FIELD(E, NumberOnlyOnePanels)),
        bool_key("NumberOnlyOnePatches", "trace", false, TV_CONFIG_ELEMENT_FIELD(E, NumberOnlyOnePatches))
            .DefaultSameAs(TV_CONFIG_ELEMENT_FIELD(E, NumberOnlyOnePanels)),
        bool_key("NumberRootPatches", "trace", false, TV_CONFIG_ELEMENT_FIELD(E, NumberRootPatches))
            .DefaultNot(TV_CONFIG_ELEMENT_FIELD(E, NumberOnlyOnePanels)),
        bool_key("VectoriseNumbers", "val", true, TV_CONFIG_ELEMENT_FIELD(E, VectoriseNumbers))
            .DefaultComputed([](const ConfigRowContext<E>& c) -> ConfigValue {
                // Supplies only the default: formats 6 and 7 give false and others true. A stored
                // value overrides it, as the test with format 6 and a stored "-1" shows.
                return c.target.FileFormat != 6 && c.target.FileFormat != 7;
            }),
        bool_key("IncludeDATFIBFiles", "val", false, TV_CONFIG_ELEMENT_FIELD(E, IncludeDATFIBFiles))
            .DefaultComputed([](const ConfigRowContext<E>& c) -> ConfigValue {
                // Looks at the whole record and not at the element, so the Misc group must already
                // be loaded when this row is read.
                return c.record.Misc.ExportDatFibDescriptionFile;
            }),
        real_key("CrossSize", "size", 0.005, TV_CONFIG_ELEMENT_FIELD(E, CrossSize))
            .OnLoad([](ConfigValue& v) { v = std::max(std::get<double>(v), 0.001); }),
        real_key("CoeffLissageYarns1", "val", 0, TV_CONFIG_ELEMENT_FIELD(E, CoeffLissageYarns1)).SaveOnly(),
        str_key("DefaultEmail", "val", "orders@example.org", TV_CONFIG_ELEMENT_FIELD(E, DefaultEmail)),
    };
}

struct StoredValueConfigIo {
    std::string section;
    std::string name;
    std::string text;
};

// Reads one element from a store built in memory. The optional flag sets the Misc field that one
// computed default depends on, standing in for a Misc group loaded beforehand.
t_configPanelExport read_element(const std::vector<StoredValueConfigIo>& stored, bool misc_dat_fib = false) {
    t_LmvXMLIniFile store("");
    for (const auto& v : stored)
        store.WriteString("Element\\" + v.section, v.name, v.text);
    t_configRecord record;
    record.Misc.ExportDatFibDescriptionFile = misc_dat_fib;
    ConfigSession session(store, "Root\\", record, true);
    t_configPanelExport element;
    // A marker value: the row for this field is only written, so 0.25 must still be there after
    // reading. If the row were read, its default of 0 would replace it.
    element.CoeffLissageYarns1 = 0.25f;
    // Table rows name their sections relative to the open key, so Element has to be opened before
    // the table is read.
    store.OpenKey("Element", true);
    session.ReadTable(element_table(), element);
    return element;
}

// Reads three stores of growing completeness. An empty one gives fixed and derived defaults; the
// second holds older values from which newer fields are derived; the third also stores the newer
// values, which then take precedence over the derived ones.
TEST(ConfigTables, DefaultsComeFromFieldsAndValuesReadBefore) {
    t_configPanelExport empty = read_element({});
    EXPECT_EQ(empty.FileFormat, 0);
    EXPECT_EQ(empty.IncludeDetailMark, 0);
    EXPECT_FALSE(empty.NumberOnlyOnePanels);
    EXPECT_FALSE(empty.NumberOnlyOnePatches);
    EXPECT_TRUE(empty.NumberRootPatches);
    EXPECT_TRUE(empty.VectoriseNumbers);
    EXPECT_FALSE(empty.IncludeDATFIBFiles);
    EXPECT_FLOAT_EQ(empty.CrossSize, 0.005f);
    EXPECT_EQ(empty.CoeffLissageYarns1, 0.25f) << "a value written only is never read";
    EXPECT_EQ(empty.DefaultEmail, "orders@example.org");
    EXPECT_FALSE(empty.ConvertMarkToCross) << "the written-only row has no field to load";

    t_configPanelExport older = read_element({{"IncludeDetailMark", "active", "-1"},
                                              {"NumberOnlyOne", "trace", "-1"},
                                              {"FileFormat", "Index", "7"}},
                                             true);
    EXPECT_EQ(older.IncludeDetailMark, 1) << "the older flag is the default of the newer count";
    EXPECT_TRUE(older.NumberOnlyOnePatches);
    EXPECT_FALSE(older.NumberRootPatches);
    EXPECT_FALSE(older.VectoriseNumbers);
    EXPECT_TRUE(older.IncludeDATFIBFiles);

    t_configPanelExport newer = read_element({{"IncludeDetailMark", "active", "-1"},
                                              {"IncludeDetailMark2", "active", "513"},
                                              {"NumberOnlyOne", "trace", "-1"},
                                              {"NumberOnlyOnePatches", "trace", "0"},
                                              {"VectoriseNumbers", "val", "-1"},
                                              {"FileFormat", "Index", "6"},
                                              {"CrossSize", "size", "20"}});
    // 513 is 2 * 256 + 1, so 1 is left in the byte. The result equals what the older flag alone
    // would give, so this line by itself does not show which value was used.
    EXPECT_EQ(newer.IncludeDetailMark, 1) << "a byte field keeps the low byte of 513";
    EXPECT_FALSE(newer.NumberOnlyOnePatches);
    EXPECT_TRUE(newer.VectoriseNumbers);
    // The stored 20 means 0.00002, which the row's adjustment raises to its minimum of 0.001.
    EXPECT_FLOAT_EQ(newer.CrossSize, 0.001f) << "the value read is adjusted";
}

// Writes the same table and checks raw text, so conversions on reading cannot hide a wrong stored
// form.
TEST(ConfigTables, WritingSkipsReadOnlyRowsAndComputesWrittenValues) {
    t_LmvXMLIniFile store("");
    t_configRecord record;
    ConfigSession session(store, "Root\\", record, true);
    t_configPanelExport element;
    element.IncludeDetailMark = 2;
    element.FileFormat = 9;
    element.CoeffLissageYarns1 = 0.005f;
    element.CrossSize = 0.0125f;
    element.DefaultEmail = "a&b <c>";
    store.OpenKey("Element", true);
    session.WriteTable(element_table(), element);

    TStringList sections;
    store.GetKeyNames(sections);
    // Twelve rows give eleven sections, because the read-only row and the written-only row share
    // IncludeDetailMark.
    EXPECT_EQ(sections.GetCount(), 11);
    // The count of 2 is written twice: as the flag "-1" in the older place, since 2 > 0, and as
    // "2" in the newer one. A reader that knows only the flag still gets a usable value.
    EXPECT_EQ(store.ReadString("IncludeDetailMark", "active", "?"), "-1");
    EXPECT_EQ(store.ReadString("IncludeDetailMark2", "active", "?"), "2");
    // The float nearest to 0.005 lies slightly below it, so this depends on rounding; cutting off
    // the fraction would give 4999.
    EXPECT_EQ(store.ReadString("CoeffLissageYarns1", "val", "?"), "5000");
    EXPECT_EQ(store.ReadString("CrossSize", "size", "?"), "12500");
    EXPECT_EQ(store.ReadString("FileFormat", "Index", "?"), "9");
    EXPECT_EQ(store.ReadString("DefaultEmail", "val", "?"), "a&b <c>");
}

// Loading and saving use different orders but must cover the same steps, otherwise a group would
// be saved and never read, or the reverse. Both lists are sorted before comparison, so the check
// that Misc is loaded first has to come before the sort.
TEST(ConfigSequences, EveryStepIsLoadedAndSavedOnceAndGroupsAreUnique) {
    std::vector<std::string> load = config_load_steps();
    std::vector<std::string> save = config_save_steps();
    EXPECT_EQ(load.front(), "Misc") << "Misc bounds the recent lists and feeds other defaults";
    std::sort(load.begin(), load.end());
    std::sort(save.begin(), save.end());
    EXPECT_EQ(load, save);
    // Equal neighbours in a sorted list are duplicates; finding none means that no step runs
    // twice.
    EXPECT_EQ(std::adjacent_find(load.begin(), load.end()), load.end());

    for (const auto& group : config_groups()) {
        // Relies on the sorted load list. Each group must name a known step, and the count below
        // ensures that no two groups claim the same one.
        EXPECT_TRUE(std::binary_search(load.begin(), load.end(), group.step)) << group.step;
        int same = 0;
        for (const auto& other : config_groups())
            same += other.step == group.step;
        EXPECT_EQ(same, 1) << group.step;
    }
}

// Fixes the order of sections in the written file, which differs from the load order: Misc is
// fourth here but first when loading. A new group has to be added to this list at the place where
// it is saved.
TEST(ConfigSequences, SavingWritesTheGroupsInSaveOrder) {
    ConfigFolders folders;
    std::string file = folders.temp.file("order.xml");
    t_configTarv2004 settings;
    // One entry gives the Recent section a value to write, so that it takes its place in the
    // expected list.
    settings.f_config.Recent.RecentDesFiles = {"sail.des"};
    settings.SaveConfigTarv2004(kConfigRoot, true, file);

    t_LmvXMLIniFile store(file);
    store.LoadData();
    ASSERT_TRUE(store.OpenKey(kConfigRoot, false));
    TStringList keys;
    store.GetKeyNames(keys);
    std::vector<std::string> names;
    for (int i = 0; i < keys.GetCount(); ++i)
        names.push_back(keys[i]);
    // The save order.
    EXPECT_EQ(names, (std::vector<std::string>{"BroadseamsWindow",
                                               "PanelExport",
                                               "Units",
                                               "Misc",
                                               "View3D",
                                               "PresentationProperties",
                                               "ThumbNail",
                                               "Param3DScreenShotOptions",
                                               "FormCoupe",
                                               "EvolutionRulesCreator",
                                               "StringSails",
                                               "StringSails2D",
                                               "PanelLayout",
                                               "Admin",
                                               "Path",
                                               "FabrikSheet",
                                               "Recent",
                                               "ExcelSettings",
                                               "Ostravis",
                                               "TarvanoRemoteDataBase",
                                               "EmailSettings",
                                               "TNBatch3",
                                               "FormRig",
                                               "FormMaterialLibrary",
                                               "GPSScene",
                                               "FSI",
                                               "Wexa",
                                               "SunPosParams",
                                               "ImageMappingCalc",
                                               "PersonalInformation",
                                               "MorvelConnection",
                                               "MorvelDefaultValues",
                                               "MorvelMobile",
                                               "TNActions",
                                               "DQ",
                                               "UMWVS",
                                               "FSIResultReportSettings",
                                               "PositionnementCamAdvanced",
                                               "QS",
                                               "ThirdPartiesModules",
                                               "FileCiphers",
                                               "Windows",
                                               "VisuConfig",
                                               "VisuConfigBackup1"}));
}

// The text ends with two elements still open. Parsing has to fail before any group is assigned, so
// DigitsLarge keeps the 7 set here and does not fall back to its default of 3.
TEST(ConfigSequences, AFileThatDoesNotParseRaisesAndLeavesLoadedGroupsAlone) {
    ConfigFolders folders;
    std::string file = folders.temp.file("broken.xml");
    test::write_text(file, "<?xml version=\"1.0\"?><TNCnf><Key Name=\"Software\">");
    t_configTarv2004 settings;
    settings.f_config.Units.DigitsLarge = 7;
    EXPECT_ANY_THROW(settings.LoadConfigTarv2004(kConfigRoot, true, file, true));
    EXPECT_EQ(settings.f_config.Units.DigitsLarge, 7);
}

} // namespace
} // namespace tv
