/*
 * These tests drive t_TarvanoSoftware against throw-away configuration, documents, cache and
 * executable folders, with dialogs caught by a recording notifier. The first group follows the
 * settings through their life: which file a load picks, which backups it leaves, what a save
 * writes to the file and to the registry, and how damaged input falls back to the registry copy or
 * to defaults. A save is usually checked by loading with a second object, so that values still in
 * memory cannot pass for stored ones. The later tests need no stored settings: they cover the unit
 * lookup and the hooks. The last two cover the shared object behind tarvano_software(), which
 * finalize_tarvano_software() saves once a registry root is set.
 */
#include "settings/tarvano_software.h"

#include "foundation/numeric.h"
#include "platform/registry.h"
#include "platform/string_list.h"
#include "settings/config_test_folders.h"
#include "settings/ini_store.h"
#include "support/recording_notifier.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <ctime>
#include <filesystem>
#include <set>
#include <thread>
#include <vector>

namespace tv {
namespace {

namespace fs = std::filesystem;
using test::ConfigFolders;
using test::kConfigRoot;
using test::read_text;
using test::RecordingNotifier;
using test::write_text;

// Builds a time point from local calendar fields, the form in which the backup names are expected.
// std::tm counts years from 1900 and months from 0, so 5 June 2024 becomes tm_year 124 and tm_mon
// 5.
std::chrono::system_clock::time_point local_time(int year, int month, int day, int hour, int minute,
                                                 int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // A negative value lets mktime work out whether daylight saving time applies on that date; a
    // fixed 0 could shift the hour in zones that observe it.
    t.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&t));
}

// Returns bare names, subfolders included, without descending into them. The folder must exist:
// directory_iterator throws otherwise, so an "is empty" check also proves that the folder is
// there.
std::set<std::string> files_in(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Holds one software object with its surroundings. Member order matters: the folders and the
// notifier are built before the software object and destroyed after it.
class TarvanoSoftwareTest : public ::testing::Test {
protected:
    TarvanoSoftwareTest() {
        software.SetIsTarvanoViewer(true);
        // The lambda reads the member at each call, so a test moves the clock simply by assigning
        // to now. Further objects made in a test need their own SetClock to follow it.
        software.SetClock([this] { return now; });
    }

    std::string settings_folder() const { return folders.config + "/TarvanoViewer"; }
    std::string settings_file() const { return settings_folder() + "/cnfViewer.xml"; }

    // A settings file written by our own saver, with one recognisable value.
    void write_settings(const std::string& file, int32_t digits_large) {
        t_configTarv2004 settings;
        settings.f_config.Units.DigitsLarge = digits_large;
        // The folders are made here because the tests place files where no save has run yet.
        fs::create_directories(fs::path(file).parent_path());
        // The second argument picks the destination: true means the named file, false the
        // registry, for which the tests pass an empty file name.
        settings.SaveConfigTarv2004(kConfigRoot, true, file);
    }

    ConfigFolders folders;
    RecordingNotifier notifier;
    // Backup names derive from this moment: "2024-06" for the monthly copy and "2024-06-05
    // 14-30-15" for a damaged file.
    std::chrono::system_clock::time_point now = local_time(2024, 6, 5, 14, 30, 15);
    t_TarvanoSoftware software;
};

TEST_F(TarvanoSoftwareTest, FirstStartTakesDefaultsAndSavingCreatesThePrivateSettingsFile) {
    software.LoadSettings(kConfigRoot);
    EXPECT_EQ(software.GetRegistryRoot(), kConfigRoot);
    EXPECT_EQ(software.GetUnitLarge(), TU_M);
    EXPECT_EQ(software.GetDigitsLarge(), 3);
    // This default is what makes the save below write the registry copy checked at the end of the
    // test.
    EXPECT_TRUE(software.GetSettings().f_config.Misc.BackUpSettingsInRegistry);
    // Loading creates only the temporary folder, in the cache, for the user alone; nothing in the
    // documents folder.
    EXPECT_TRUE(files_in(folders.documents).empty());
    const std::string temp = folders.cache + "/TarvanoViewer/Temp";
    EXPECT_EQ(software.GetSettings().f_config.Paths.TempFolder, temp + "/");
    // Masking with perms::all keeps the nine read, write and execute bits, so a set-group-ID bit
    // inherited from a parent folder does not disturb the comparison.
    EXPECT_EQ(fs::status(temp).permissions() & fs::perms::all, fs::perms::owner_all);

    software.GetSettings().f_config.Units.DigitsSmall = 4;
    software.SaveSettings(kConfigRoot);
    ASSERT_TRUE(fs::is_regular_file(settings_file()));
    EXPECT_EQ(fs::status(settings_file()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    // Apart from the settings file, names beginning with "registry.xml" are accepted, as the
    // registry copy is stored in the same folder. Anything else would be a leftover of the save.
    for (const std::string& name : files_in(settings_folder()))
        EXPECT_TRUE(name == "cnfViewer.xml" || name.starts_with("registry.xml")) << "left behind: " << name;
    EXPECT_TRUE(files_in(folders.documents).empty());
    EXPECT_TRUE(notifier.dialogs.empty());

    // File and registry are read by separate objects, so a value missing from one cannot be hidden
    // by the other.
    t_configTarv2004 from_file;
    from_file.LoadConfigTarv2004(kConfigRoot, true, settings_file(), true);
    EXPECT_EQ(from_file.f_config.Units.DigitsSmall, 4);
    t_configTarv2004 from_registry;
    from_registry.LoadConfigTarv2004(kConfigRoot, false, "", true);
    EXPECT_EQ(from_registry.f_config.Units.DigitsSmall, 4) << "the registry copy is written too";
}

TEST_F(TarvanoSoftwareTest, TheInstallationNumberIsDrawnOnceAndKeptInTheSettings) {
    software.LoadSettings(kConfigRoot);
    const uint64_t number = software.GetInstallationNumber();
    EXPECT_EQ(software.GetInstallationNumber(), number);
    const std::string stored = software.GetSettings().f_config.Misc.InstallationNumber;
    // Sixteen hexadecimal digits hold exactly the 64 bits of the number, so leading zeros have to
    // be written out.
    EXPECT_EQ(stored.size(), 16U);
    EXPECT_EQ(stored.find_first_not_of("0123456789ABCDEF"), std::string::npos) << stored;
    software.SaveSettings(kConfigRoot);

    // A fresh object has no number in memory and must get it from what was saved.
    t_TarvanoSoftware next;
    next.LoadSettings(kConfigRoot);
    EXPECT_EQ(next.GetInstallationNumber(), number);
    // A stored text that is not 16 hexadecimal digits is replaced by a new number.
    next.GetSettings().f_config.Misc.InstallationNumber = "12345";
    // Called for its side effect: the getter checks the stored text and writes a new number into
    // the settings. Here "12345" has 5 characters instead of 16.
    next.GetInstallationNumber();
    EXPECT_EQ(next.GetSettings().f_config.Misc.InstallationNumber.size(), 16U);
}

TEST_F(TarvanoSoftwareTest, AFileBesideTheExecutableServesUntilTheSettingsFileExists) {
    write_settings(folders.executable + "/cnfViewer.xml", 5);
    software.LoadSettings(kConfigRoot);
    EXPECT_EQ(software.GetDigitsLarge(), 5);
    // The monthly copy is placed beside the file that was actually read, not in the settings
    // folder.
    EXPECT_TRUE(fs::exists(folders.executable + "/cnfViewer 2024-06.xmlbak"));

    // Although the values came from beside the executable, the save goes to the settings folder.
    software.SaveSettings(kConfigRoot);
    ASSERT_TRUE(fs::is_regular_file(settings_file()));

    // The two files now differ, 6 here and 5 in the settings folder, so the digits loaded next
    // tell which file was read.
    write_settings(folders.executable + "/cnfViewer.xml", 6);
    t_TarvanoSoftware next;
    next.LoadSettings(kConfigRoot);
    EXPECT_EQ(next.GetDigitsLarge(), 5) << "the configuration's file is preferred";
}

// Earlier versions kept the settings file and the temporary folder in the documents folder: the
// file is read while there is no new one, the first save writes the new one, which is read from
// then on; the former temporary folder gives way to the cache's.
TEST_F(TarvanoSoftwareTest, TheFormerSettingsFileOfTheDocumentsFolderIsReadUntilTheFirstSave) {
    const std::string former = folders.documents + "/TarvanoViewer/cnfViewer.xml";
    {
        t_configTarv2004 stored;
        stored.f_config.Units.DigitsLarge = 2;
        stored.f_config.Paths.TempFolder = folders.documents + "/TarvanoViewer/Temp/";
        // The former temporary folder really exists, so its replacement on loading cannot be put
        // down to a missing folder.
        fs::create_directories(folders.documents + "/TarvanoViewer/Temp");
        stored.SaveConfigTarv2004(kConfigRoot, true, former);
    }
    software.LoadSettings(kConfigRoot);
    EXPECT_EQ(software.GetDigitsLarge(), 2);
    EXPECT_EQ(software.GetSettings().f_config.Paths.TempFolder, folders.cache + "/TarvanoViewer/Temp/");
    software.SaveSettings(kConfigRoot);
    ASSERT_TRUE(fs::is_regular_file(settings_file()));

    // Rewriting the former file with 6 makes the 2 expected below traceable to the new file alone.
    write_settings(former, 6);
    t_TarvanoSoftware next;
    next.LoadSettings(kConfigRoot);
    EXPECT_EQ(next.GetDigitsLarge(), 2) << "the new file is read, the former one no more";
    // A temporary folder of the user's own choice stays.
    next.GetSettings().f_config.Paths.TempFolder = folders.documents + "/mine/";
    // This folder also lies under the documents folder, which shows that being there is not enough
    // for a path to be replaced; the former default is treated specially.
    fs::create_directories(folders.documents + "/mine");
    next.SaveSettings(kConfigRoot);
    t_TarvanoSoftware third;
    third.LoadSettings(kConfigRoot);
    EXPECT_EQ(third.GetSettings().f_config.Paths.TempFolder, folders.documents + "/mine/");
}

TEST_F(TarvanoSoftwareTest, TheMonthlyCopyIsTakenOnceAMonth) {
    write_settings(settings_file(), 5);
    // Taken before loading, so the comparison shows that the backup holds the file as it was
    // found.
    std::string before = read_text(settings_file());
    software.LoadSettings(kConfigRoot);
    std::string june = settings_folder() + "/cnfViewer 2024-06.xmlbak";
    ASSERT_TRUE(fs::exists(june));
    EXPECT_EQ(read_text(june), before);

    // The file changes from 5 to 6 within the same month. The load must return 6 while the June
    // copy still holds the text with 5.
    write_settings(settings_file(), 6);
    now = local_time(2024, 6, 28, 9, 0, 0);
    t_TarvanoSoftware later;
    later.SetClock([this] { return now; });
    later.LoadSettings(kConfigRoot);
    EXPECT_EQ(later.GetDigitsLarge(), 6);
    EXPECT_EQ(read_text(june), before) << "later starts in the same month keep the first copy";

    // The first start in a new month gives a new name, "cnfViewer 2024-07.xmlbak", and copies the
    // current file, the one with 6.
    now = local_time(2024, 7, 1, 8, 0, 0);
    t_TarvanoSoftware july;
    july.SetClock([this] { return now; });
    july.LoadSettings(kConfigRoot);
    EXPECT_EQ(read_text(settings_folder() + "/cnfViewer 2024-07.xmlbak"), read_text(settings_file()));
    EXPECT_TRUE(notifier.dialogs.empty());
}

TEST_F(TarvanoSoftwareTest, ADamagedFileIsKeptAndTheRegistryCopyRestoresTheSettings) {
    // The registry copy holds 4 where the default is 3, so a 4 after loading proves a restore and
    // not a fall back to defaults.
    t_configTarv2004 registry_copy;
    registry_copy.f_config.Units.DigitsLarge = 4;
    registry_copy.SaveConfigTarv2004(kConfigRoot, false, "");
    // The text starts as valid XML, but its elements are never closed, as in a file cut off while
    // being written.
    const std::string damaged = "<?xml version=\"1.0\"?><TNCnf><Key Name=\"Software\">";
    write_text(settings_file(), damaged);

    software.LoadSettings(kConfigRoot);
    EXPECT_EQ(software.GetDigitsLarge(), 4);
    // The name carries the time down to the second, which sets the rescued file apart from the
    // monthly copies.
    std::string kept = settings_folder() + "/cnfViewer 2024-06-05 14-30-15.xmlbak";
    ASSERT_TRUE(fs::exists(kept));
    EXPECT_EQ(read_text(kept), damaged);
    // An ASSERT, because the following lines index the first dialog and must not run when there is
    // none.
    ASSERT_EQ(notifier.dialogs.size(), 1u);
    EXPECT_NE(notifier.dialogs[0].message.find(kept), std::string::npos) << notifier.dialogs[0].message;
    EXPECT_NE(notifier.dialogs[0].message.find("restored"), std::string::npos) << notifier.dialogs[0].message;

    software.SaveSettings(kConfigRoot);
    t_configTarv2004 reread;
    reread.LoadConfigTarv2004(kConfigRoot, true, settings_file(), true);
    EXPECT_EQ(reread.f_config.Units.DigitsLarge, 4) << "the damaged file is replaced by valid settings";
}

TEST_F(TarvanoSoftwareTest, WhenTheRegistryCopyFailsTooTheProgramStartsWithDefaults) {
    write_text(settings_file(), "not xml at all <");
    {
        // A value of another type than text cannot be read as a setting.
        Registry registry(Registry::CurrentUserFile());
        registry.WriteDWord(kConfigRoot + "Misc\\SailIdentSeparator", "Value", 3);
        // This value is readable and differs from the default of 3. If the load kept what it had
        // read before or after failing on the separator, DigitsLarge would be 6.
        registry.WriteString(kConfigRoot + "Units\\Large", "Digits", "6");
    }
    // Set in memory before the load: the fallback must also clear values the object already had,
    // bringing this one back to 1.
    software.GetSettings().f_config.Units.DigitsSmall = 9;

    ASSERT_NO_THROW(software.LoadSettings(kConfigRoot));
    const t_configRecord& r = software.GetSettings().f_config;
    EXPECT_EQ(r.Misc.SailIdentSeparator, "/");
    EXPECT_EQ(r.Units.DigitsLarge, 3) << "nothing of the failed registry read is kept";
    EXPECT_EQ(r.Units.DigitsSmall, 1);
    EXPECT_EQ(r.Misc.PrimaryMonitorScaleFactor, -1.0f);
    EXPECT_EQ(software.GetRegistryRoot(), kConfigRoot);
    ASSERT_EQ(notifier.dialogs.size(), 1u);
    EXPECT_NE(notifier.dialogs[0].message.find("default settings"), std::string::npos)
        << notifier.dialogs[0].message;
}

TEST_F(TarvanoSoftwareTest, NothingGoesToTheRegistryWhenItsBackupIsOff) {
    // The save runs without a load before it, so the root key path comes from the argument alone.
    software.GetSettings().f_config.Misc.BackUpSettingsInRegistry = false;
    software.SaveSettings(kConfigRoot);
    EXPECT_TRUE(fs::is_regular_file(settings_file()));
    Registry registry(Registry::CurrentUserFile());
    EXPECT_FALSE(registry.KeyExists(kConfigRoot));
}

TEST_F(TarvanoSoftwareTest, AFailedSaveIsReportedOnceAndTheProgramGoesOn) {
    software.GetSettings().f_config.Misc.BackUpSettingsInRegistry = false;
    // A regular file takes the folder's name, so nothing can be created beneath that path and the
    // save has to fail.
    write_text(settings_folder(), "a file where the settings folder should be");

    ASSERT_NO_THROW(software.SaveSettings(kConfigRoot));
    ASSERT_EQ(notifier.dialogs.size(), 1u);
    EXPECT_EQ(notifier.dialogs[0].kind, mtWarning);
    EXPECT_NE(notifier.dialogs[0].message.find("could not be saved"), std::string::npos);
    EXPECT_NE(notifier.dialogs[0].message.find(settings_folder()), std::string::npos)
        << notifier.dialogs[0].message;

    // The second save fails for the same reason but adds no dialog, so repeated saves do not
    // repeat the warning.
    ASSERT_NO_THROW(software.SaveSettings(kConfigRoot));
    EXPECT_EQ(notifier.dialogs.size(), 1u);
    // The obstacle is left as it was; the save does not clear it away to make room for its folder.
    EXPECT_EQ(read_text(settings_folder()), "a file where the settings folder should be");
}

TEST_F(TarvanoSoftwareTest, ResetGivesDefaultsAndWritesNothing) {
    write_settings(settings_file(), 5);
    software.LoadSettings(kConfigRoot);
    // These two values exist only in memory, while the 5 digits also stand in the file. The reset
    // must drop both kinds and leave the file alone.
    software.GetSettings().f_config.Misc.UndoLevel = 99;
    software.GetSettings().f_config.Recent.RecentTvkFiles = {"/a.xvk"};
    std::string before = read_text(settings_file());

    software.ResetSettings("Other\\Root\\");
    EXPECT_EQ(software.GetDigitsLarge(), 3);
    EXPECT_EQ(software.GetSettings().f_config.Misc.UndoLevel, 10);
    EXPECT_TRUE(software.GetSettings().f_config.Recent.RecentTvkFiles.empty());
    // The reset takes over the new root although it writes nothing; the root decides later whether
    // finalize_tarvano_software() saves.
    EXPECT_EQ(software.GetRegistryRoot(), "Other\\Root\\");
    EXPECT_EQ(read_text(settings_file()), before);
}

TEST_F(TarvanoSoftwareTest, TheExportFolderStartsAsTheExportedFilesFolder) {
    t_configTarv2004 stored;
    stored.f_config.Paths.ExportPath = "/somewhere/else/";
    fs::create_directories(settings_folder());
    stored.SaveConfigTarv2004(kConfigRoot, true, settings_file());
    // Three different export paths are in play: "/somewhere/else/" in the file, and "/old/" and
    // "/out/" in memory. After the load, ExportPath must match ExportedFilesPath.
    software.GetSettings().f_config.Paths.ExportedFilesPath = "/out/";
    software.GetSettings().f_config.Paths.ExportPath = "/old/";
    software.LoadSettings(kConfigRoot);
    // The two fields are compared with each other and not with a literal, so the check holds
    // whatever value the load gives ExportedFilesPath.
    EXPECT_EQ(software.GetSettings().f_config.Paths.ExportPath,
              software.GetSettings().f_config.Paths.ExportedFilesPath);
}

TEST(TarvanoSoftwareUnits, UnitAndDigitsPerKindOfMeasure) {
    t_TarvanoSoftware software;
    // The values are positional: units for small, large, angle, small mass and large mass, then
    // the digits in the same order. Reordering the fields of the group would silently change what
    // this line sets.
    software.GetSettings().f_config.Units = {TU_CM, TU_FOOT, TU_RADIAN, TU_MASS_OZ, TU_MASS_LBS,
                                             1,     2,       3,         4,          5};
    struct Case {
        t_TypeMesure kind;
        bool large;
        t_Unite unit;
        int32_t digits;
    };
    // Surfaces take the unit and digits of lengths, and angles ignore the large flag. Speed, text,
    // unitless and undefined kinds expect TU_NOUNIT and 2 digits.
    const Case cases[] = {
        {TM_LONGUEUR, false, TU_CM, 1},     {TM_LONGUEUR, true, TU_FOOT, 2},
        {TM_SURFACE, false, TU_CM, 1},      {TM_SURFACE, true, TU_FOOT, 2},
        {TM_ANGLE, false, TU_RADIAN, 3},    {TM_ANGLE, true, TU_RADIAN, 3},
        {TM_MASS, false, TU_MASS_OZ, 4},    {TM_MASS, true, TU_MASS_LBS, 5},
        {TM_SPEED, true, TU_NOUNIT, 2},     {TM_TEXT, false, TU_NOUNIT, 2},
        {TM_SANSUNITE, true, TU_NOUNIT, 2}, {TM_UNDEFINED, false, TU_NOUNIT, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(software.GetUnitForMeasureType(c.kind, c.large), c.unit) << int(c.kind) << " " << c.large;
        EXPECT_EQ(software.GetDigitsForMeasureType(c.kind, c.large), c.digits)
            << int(c.kind) << " " << c.large;
    }
    EXPECT_EQ(software.GetUnitSmall(), TU_CM);
    EXPECT_EQ(software.GetUnitMassLarge(), TU_MASS_LBS);
    EXPECT_EQ(software.GetDigitsMassSmall(), 4);
}

TEST(TarvanoSoftwareHooks, WithoutHooksTheCallsGiveTheirDefaults) {
    t_TarvanoSoftware software;
    EXPECT_FALSE(software.GetIsTarvanoViewer());
    // The root stays empty until a load or a reset supplies one.
    EXPECT_TRUE(software.GetRegistryRoot().empty());
    EXPECT_EQ(software.GetSettings().f_config.Misc.PrimaryMonitorScaleFactor, -1.0f);
    EXPECT_TRUE(software.IsElementSelectable("MAST"));
    EXPECT_EQ(software.GetCurrentSail(), nullptr);
    EXPECT_EQ(software.GetCurrentGaugeParameters(), nullptr);
    // The key is passed by reference, so a call without a hook must leave it unchanged.
    char16_t key = u'a';
    software.ForwardKeyPress(nullptr, key);
    EXPECT_EQ(key, u'a');
    TMessage message{5, 6, 7, 0};
    software.ForwardMessage(message);
    EXPECT_EQ(message.Result, 0);
    software.ShowStatusMessage("Loading 3D view w.");
    software.NotifySettingsChanged();
    software.RequestRedraw(1);
    software.NotifyViewActivated(nullptr);
    software.NotifyViewMouseUp(nullptr);
    TStringList idents;
    software.NotifyElementsPicked(idents, idents, true, 1, 2,
                                  *reinterpret_cast<t_liste_elements_3d*>(&idents));
}

TEST(TarvanoSoftwareHooks, InstalledHooksReceiveTheirArguments) {
    t_TarvanoSoftware software;
    std::vector<std::string> calls;
    // The markers only lend their addresses: the getters' results are compared as pointers and
    // never read through.
    int sail_marker = 0;
    int gauge_marker = 0;
    software.OnStatusMessage = [&](const std::string& text) { calls.push_back("status " + text); };
    // The row comes before the column in this hook: the call below passes 10 and 20, which arrive
    // as y and x.
    software.OnElementPicked = [&](const std::string& ident, const std::string& genre,
                                   const std::string& caption, bool flag, int32_t y, int32_t x,
                                   t_element3D&) {
        // std::to_string turns the flag into a number, so true appears as 1 in the expected text.
        calls.push_back("picked " + ident + " " + genre + " " + caption + " " + std::to_string(flag) + " " +
                        std::to_string(y) + " " + std::to_string(x));
    };
    software.OnElementsPicked = [&](const TStringList& idents, const TStringList& genres, bool, int32_t y,
                                    int32_t x, t_liste_elements_3d&) {
        calls.push_back("many " + idents.GetCommaText() + " " + genres.GetCommaText() + " " +
                        std::to_string(y) + " " + std::to_string(x));
    };
    software.OnIsElementSelectable = [&](const std::string& ident) { return ident != "HULL"; };
    // The result is derived from the message, 41 giving 42, which proves both that the hook saw
    // the message and that its answer reached the caller.
    software.OnWindowMessage = [&](TMessage& m) { m.Result = static_cast<intptr_t>(m.Msg) + 1; };
    software.OnGetCurrentSail = [&] { return reinterpret_cast<t_VoileSk*>(&sail_marker); };
    software.OnGetGaugeParameters = [&] { return reinterpret_cast<t_gaugeParameters*>(&gauge_marker); };
    software.OnKeyPress3D = [&](void* sender, char16_t& key) {
        calls.push_back(sender ? "key from a window" : "key");
        // Writing through the reference replaces the caller's key, which is 'X' after the
        // forwarding.
        key = u'X';
    };
    software.OnSettingsChanged = [&] { calls.push_back("settings"); };
    software.OnRedrawRequest = [&](int32_t v) { calls.push_back("redraw " + std::to_string(v)); };
    software.OnViewActivated = [&](void* view) { calls.push_back(view ? "view" : "no view"); };
    software.OnViewMouseUp = [&](void* sender) { calls.push_back(sender ? "up from a window" : "up"); };

    // Stands in for senders and views; the hooks here test the pointer against null and do no more
    // with it.
    int window = 0;
    software.ShowStatusMessage("Loading 3D view w.");
    software.NotifyElementPicked("MAST", "RIG", "Mast", true, 10, 20,
                                 *reinterpret_cast<t_element3D*>(&window));
    TStringList idents;
    idents.Add("A");
    idents.Add("B");
    TStringList genres;
    genres.Add("SAIL");
    genres.Add("RIG");
    software.NotifyElementsPicked(idents, genres, true, 3, 4,
                                  *reinterpret_cast<t_liste_elements_3d*>(&window));
    char16_t key = u'a';
    software.ForwardKeyPress(&window, key);
    software.NotifySettingsChanged();
    software.RequestRedraw(1);
    software.NotifyViewActivated(&window);
    software.NotifyViewMouseUp(&window);

    // One vector collects the calls of several hooks, so the comparison checks order and count as
    // well as arguments: a lost, doubled or postponed call would show. The hooks that return a
    // value or fill in a result are checked separately below.
    EXPECT_EQ(calls, (std::vector<std::string>{"status Loading 3D view w.", "picked MAST RIG Mast 1 10 20",
                                               "many A,B SAIL,RIG 3 4", "key from a window", "settings",
                                               "redraw 1", "view", "up from a window"}));
    EXPECT_EQ(key, u'X');
    EXPECT_TRUE(software.IsElementSelectable("MAST"));
    EXPECT_FALSE(software.IsElementSelectable("HULL"));
    TMessage message{41, 0, 0, 0};
    software.ForwardMessage(message);
    EXPECT_EQ(message.Result, 42);
    EXPECT_EQ(software.GetCurrentSail(), reinterpret_cast<t_VoileSk*>(&sail_marker));
    EXPECT_EQ(software.GetCurrentGaugeParameters(), reinterpret_cast<t_gaugeParameters*>(&gauge_marker));
}

TEST(TarvanoSoftwareInstance, TheEndOfTheRunSavesOnlySettingsThatWereLoaded) {
    ConfigFolders folders;
    RecordingNotifier notifier;
    std::string file = folders.config + "/TarvanoViewer/cnfViewer.xml";

    t_TarvanoSoftware& first = tarvano_software();
    EXPECT_EQ(&first, &tarvano_software());
    EXPECT_EQ(get_decimal_separator(), '.');
    // Neither a load nor a reset has run, so the root is empty and the save is skipped.
    finalize_tarvano_software();
    EXPECT_FALSE(fs::exists(file)) << "no root key path, nothing to save";

    // The object is fetched anew after the finalizing call; the reference taken earlier is not
    // used again.
    tarvano_software().SetIsTarvanoViewer(true);
    // A reset is enough to make the settings count as loaded, because it sets the root key path.
    tarvano_software().ResetSettings(kConfigRoot);
    tarvano_software().GetSettings().f_config.Misc.BackUpSettingsInRegistry = false;
    finalize_tarvano_software();
    EXPECT_TRUE(fs::is_regular_file(file));
    EXPECT_TRUE(notifier.dialogs.empty());
}

TEST(TarvanoSoftwareInstance, ThreadsAskingFirstTogetherShareOneObject) {
    ConfigFolders folders;
    // Ends whatever an earlier test left behind, so that the threads below are the first to ask.
    finalize_tarvano_software();
    constexpr size_t kThreads = 8;
    // Each thread writes its own slot, so the array needs no lock.
    std::array<t_TarvanoSoftware*, kThreads> seen{};
    // A starting gate: the threads spin until it opens, which brings their first calls as close
    // together as possible. Without it, early threads could finish before later ones start.
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    // The index is captured by value because the loop variable moves on while the threads run; the
    // rest is shared by reference and outlives them.
    for (size_t i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            while (!go.load())
                std::this_thread::yield();
            seen[i] = &tarvano_software();
        });
    go.store(true);
    // Joining comes before reading the slots, as it makes the threads' writes visible here.
    for (std::thread& t : threads)
        t.join();
    for (t_TarvanoSoftware* s : seen)
        EXPECT_EQ(s, &tarvano_software());
    // Runs while the test folders still exist. No root was set, so it has nothing to save.
    finalize_tarvano_software();
}

} // namespace
} // namespace tv
