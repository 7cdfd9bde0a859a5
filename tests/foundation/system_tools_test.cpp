/*
 * Runs real child processes, scripts and configuration files to check the tools that deal with the
 * operating system: processes, environment, registry values, file types, network state and data
 * sources. Tests that depend on their surroundings build them first, from files in a temporary
 * folder, folder overrides or environment variables, then look at the result or at what the call
 * left behind. Environment and overrides outlast a single call, so ScopedEnv and the TearDown
 * methods undo them before another test runs. Process tests start copies of sleep under unusual
 * names, which keeps lookups by name away from unrelated processes.
 */
#include "foundation/system_tools.h"

#include "platform/folders.h"
#include "platform/string_list.h"
#include "support/recording_notifier.h"
#include "support/temp_dir.h"
#include "support/text_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace tv {
namespace {

namespace fs = std::filesystem;
using test::read_text;
using test::write_text;

// The file is started directly as a program, so it needs both the interpreter line and the owner's
// execute permission.
void write_script(const std::string& path, const std::string& body) {
    write_text(path, "#!/bin/sh\n" + body);
    fs::permissions(path, fs::perms::owner_all);
}

// Sets an environment variable for the life of the object and puts the old value back.
class ScopedEnv {
public:
    // An empty optional removes the variable, which differs from setting it to an empty string.
    ScopedEnv(const char* name, const std::optional<std::string>& value) : f_name(name) {
        // The old value is copied before the change, because setenv may invalidate the pointer
        // that getenv returned.
        if (const char* old = std::getenv(name))
            f_old = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    // Objects for the same variable may be nested: they are destroyed in reverse order, so each
    // puts back what it found and the first one restores the original value.
    ~ScopedEnv() {
        if (f_old)
            ::setenv(f_name, f_old->c_str(), 1);
        else
            ::unsetenv(f_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; string literals do.
    const char* f_name;
    std::optional<std::string> f_old;
};

bool process_listed(const std::string& name) {
    TStringList names;
    list_process_names(names);
    return names.IndexOf(name) >= 0;
}

TEST(FindNameByPrefix, ComparesTheFirstFifteenCharactersIgnoringCase) {
    TStringList names;
    for (const char* name : {"systemd", "  WinVNC4.exe ", "winvnc4-second", "Quenmesh_Triangulator_2"})
        names.Add(name);
    struct Case {
        std::string name;
        std::string expected;
    };
    // "winvnc4" fits two entries and the earlier one wins, returned with its spaces and case
    // untouched. "quenmesh_triang" is exactly 15 characters, so whatever follows it is ignored,
    // while "quenmesh_trianX" already differs at the 15th.
    const Case cases[] = {
        {"winvnc4", "  WinVNC4.exe "},
        {"WINVNC4.EXE", "  WinVNC4.exe "},
        {"quenmesh_triangNOT_THE_REST", "Quenmesh_Triangulator_2"},
        {"quenmesh_trianX", ""},
        {"absent", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(find_name_by_prefix(names, c.name), c.expected) << c.name;
}

class ProcessToolsTest : public test::TempDirTest {
protected:
    // A copy of sleep under a name of our own, so that the process can be found by name.
    std::string sleeper(const std::string& name) {
        std::string path = temp.file(name);
        // copy_file throws if the target exists, so a test can use each name only once.
        fs::copy_file("/bin/sleep", path);
        fs::permissions(path, fs::perms::owner_all);
        return path;
    }
};

TEST_F(ProcessToolsTest, ListsFindsAndKillsOnlyStartedProcesses) {
    // Finding the test program itself shows that the list works, so the later check that the
    // sleeper is absent means something.
    EXPECT_TRUE(process_listed("tv_foundation_tests"));

    const std::string program = sleeper("LongSleeperName_xyz");
    // Without waiting, the call returns while the sleeper still has most of its 30 seconds to run,
    // time enough to find and kill it.
    EXPECT_EQ(shell_execute_and_wait(program, "30", false, ShowMode::Hide) > 0, true);
    // "LongSleeperName" is 15 characters long, so the different endings do not matter, and the
    // name comes back as the process bears it.
    EXPECT_EQ(find_process_by_prefix("longsleepername_ABCDEFGH"), "LongSleeperName_xyz");

    EXPECT_FALSE(kill_process_by_name("tv_foundation_tests")) << "a process we did not start";
    EXPECT_FALSE(kill_process_by_name("no-such-process"));
    EXPECT_TRUE(kill_process_by_name("longsleepername_XYZ"));
    // A killed process may stay listed for a moment, so the list is polled, at most 200 times.
    for (int i = 0; i < 200 && process_listed("LongSleeperName_xyz"); ++i)
        run_and_wait("sleep", "0.01", ShowMode::Hide, 0, false, false, "");
    EXPECT_FALSE(process_listed("LongSleeperName_xyz"));
    EXPECT_TRUE(process_listed("tv_foundation_tests"));
}

TEST_F(ProcessToolsTest, RunAndWaitStartsWaitsAndStopsAtTheTimeOut) {
    test::RecordingNotifier notifier;
    // The result tells that the program was started, not that it succeeded: exit code 4 still
    // gives true.
    EXPECT_TRUE(run_and_wait("sh", "-c \"exit 4\"", ShowMode::Normal, 0, false, false, ""));
    EXPECT_TRUE(run_and_wait("\"/bin/true\"", "", ShowMode::Normal, 0, false, false, ""));
    EXPECT_FALSE(run_and_wait(temp.file("missing"), "", ShowMode::Normal, 0, false, false, ""));
    EXPECT_EQ(notifier.pumps, 0);

    // The quotes group two words into one argument and $HOME stays literal, as no shell expands
    // it. Both relative names land in the working folder given last, and the files are looked for
    // at once, so the call must have waited for touch to end.
    EXPECT_TRUE(run_and_wait("touch", "\"made here\" $HOME", ShowMode::Hide, 10000, true, true, temp.path()));
    EXPECT_TRUE(fs::exists(temp.file("made here")));
    EXPECT_TRUE(fs::exists(temp.file("$HOME")));
    EXPECT_GT(notifier.pumps, 0);

    const std::string program = sleeper("outlive_me_sleep");
    // The time-out of 100 expires long before the 30 second sleep ends; the call must then return
    // false with the child already gone.
    EXPECT_FALSE(run_and_wait(program, "30", ShowMode::Hide, 100, true, true, ""));
    EXPECT_FALSE(process_listed("outlive_me_sleep")) << "the child must not outlive its time-out";
}

TEST_F(ProcessToolsTest, ShellExecuteRunsProgramsAndHandsDocumentsToTheDesktop) {
    write_script(temp.file("bin/xdg-open"), "printf '%s|' \"$#\" \"$@\" > \"" + temp.file("opened") + "\"\n");
    write_script(temp.file("tool"), "printf '%s|' \"$@\" > \"" + temp.file("ran") + "\"\n");
    write_text(temp.file("my doc; rm -rf x.xvk"), "");
    // The folder with the script comes first, so it is found before an installed xdg-open.
    ScopedEnv path("PATH", temp.file("bin") + ":/usr/bin:/bin");

    EXPECT_GT(shell_execute_and_wait(temp.file("tool"), "\"a b\" $HOME", true, ShowMode::Normal), 0);
    EXPECT_EQ(read_text(temp.file("ran")), "a b|$HOME|");

    EXPECT_GT(shell_execute_and_wait(temp.file("my doc; rm -rf x.xvk"), "ignored", true, ShowMode::Normal),
              0);
    // The count of 1 proves that the path arrived whole despite its spaces and semicolon, and that
    // "ignored" was not passed on.
    EXPECT_EQ(read_text(temp.file("opened")), "1|" + temp.file("my doc; rm -rf x.xvk") + "|");

    // This folder is never created, so xdg-open cannot be found and the address cannot be handed
    // over. Being declared later, this object is undone before the other PATH override.
    ScopedEnv no_path("PATH", temp.file("empty"));
    EXPECT_EQ(shell_execute_and_wait("https://example.invalid/", "", false, ShowMode::Normal), 0);
    EXPECT_EQ(shell_execute_and_wait("", "", false, ShowMode::Normal), 0);
}

TEST(SystemTools, ElevationIsRefusedWithAClearMessage) {
    try {
        run_elevated(nullptr, "regsvr32", "\"driver.dll\"");
        // FAIL leaves the test at once, so a call that returns normally cannot pass unnoticed.
        FAIL() << "expected an exception";
    } catch (const Exception& error) {
        EXPECT_NE(error.Message().find("regsvr32"), std::string::npos);
        EXPECT_NE(error.Message().find("administrator rights"), std::string::npos);
    }
}

TEST(SystemTools, EnvironmentVariables) {
    ScopedEnv set("TV_TEST_VARIABLE", "a value");
    // Removing the variable explicitly keeps the test independent of the environment it is started
    // from.
    ScopedEnv unset("TV_TEST_UNSET", std::nullopt);
    EXPECT_EQ(environment_variable("TV_TEST_VARIABLE"), "a value");
    EXPECT_EQ(environment_variable("TV_TEST_UNSET"), "");
    // An environment name cannot contain an equals sign, so this must give an empty string, not
    // part of an entry.
    EXPECT_EQ(environment_variable("TV_TEST_VARIABLE=x"), "");
    EXPECT_EQ(environment_variable(""), "");
}

class RegistryValueTest : public test::TempDirTest {
protected:
    // The registry is kept in a file below the configuration folder, so the override keeps the
    // user's own settings out of the test.
    void SetUp() override {
        FolderOverrides overrides;
        overrides.config_home = temp.file("config");
        set_folder_overrides(overrides);
    }
    void TearDown() override { clear_folder_overrides(); }
};

TEST_F(RegistryValueTest, WritesAndReadsQuietlyAndReportsFailures) {
    test::RecordingNotifier notifier;
    registry_write_string(RegistryRoot::CurrentUser, "Software\\zqh\\Viewer", "Path", "/opt/tv");
    EXPECT_EQ(registry_read_string(RegistryRoot::CurrentUser, "Software\\zqh\\Viewer", "Path"), "/opt/tv");
    EXPECT_EQ(registry_read_string(RegistryRoot::CurrentUser, "Software\\Missing", "Path"), "");
    EXPECT_EQ(registry_read_string(RegistryRoot::CurrentUser, "Software\\zqh\\Viewer", "Missing"), "");
    // A missing key or value is an ordinary empty result and must not bother the user.
    EXPECT_TRUE(notifier.messages.empty());

    // Damaging the file after a successful read also shows that the value is not served from
    // memory. The read and the write must then each report exactly one message, in that order.
    write_text(temp.file("config/TarvanoViewer/registry.xml"), "<damaged");
    EXPECT_EQ(registry_read_string(RegistryRoot::CurrentUser, "Software\\zqh\\Viewer", "Path"), "");
    registry_write_string(RegistryRoot::CurrentUser, "Software\\zqh\\Viewer", "Path", "x");
    EXPECT_EQ(notifier.messages, (std::vector<std::string>{"error reading in the registry base",
                                                           "error writing in the registry base"}));
}

class FileTypeTest : public test::TempDirTest {
protected:
    void SetUp() override {
        FolderOverrides overrides;
        overrides.data_home = temp.file("data");
        overrides.data_dirs = std::vector<std::string>{temp.file("system")};
        set_folder_overrides(overrides);
        // Each line holds a weight, a type, a pattern and optional flags; "cs" makes the pattern
        // case-sensitive, so "C" is known and "c" is not.
        write_text(temp.file("data/mime/globs2"),
                   "# comment\n50:application/x-tarvano:*.xvk\n50:text/x-c:*.C:cs\n");
        write_text(temp.file("system/mime/globs2"), "50:application/x-other:*.foo\n");
        // The same folder has a globs2 file, which takes precedence, so the extension "old" must
        // stay unknown.
        write_text(temp.file("system/mime/globs"), "application/x-older:*.old\n");
        // The file name joins extension and tag. The entry's \s escape stands for a space, and the
        // Exec line of the second group must not replace the first.
        write_text(temp.file("data/applications/xvk_TarvanoViewer.desktop"),
                   "[Desktop Entry]\nName=Viewer\nExec=/Opt/TV/TarvanoViewer\\s--open %f\nIcon=tarvano\n"
                   "[Desktop Action x]\nExec=/elsewhere\n");
        write_text(temp.file("system/applications/foo_Other.desktop"),
                   "[Desktop Entry]\nExec=/usr/bin/other %f\n");
    }
    void TearDown() override { clear_folder_overrides(); }
};

TEST_F(FileTypeTest, LooksUpTypesAndTheProgramsEntry) {
    struct Case {
        std::string extension;
        std::string tag;
        bool known;
        std::string command;
        std::string icon;
    };
    const std::string other = "type used by another software";
    // The pattern for "xvk" ignores case, but the entry's file name does not: "XVK" is a known
    // type whose entry is not found, so both texts fall back to the value of other. An entry
    // without an icon falls back for the icon alone.
    const Case cases[] = {
        {"xvk", "TarvanoViewer", true, "/Opt/TV/TarvanoViewer --open %f", "tarvano"},
        {"XVK", "TarvanoViewer", true, other, other},
        {"xvk", "Morvel", true, other, other},
        {"foo", "Other", true, "/usr/bin/other %f", other},
        {"C", "x", true, other, other},
        {"c", "x", false, "", ""},
        {"old", "x", false, "", ""},
        {"unknown", "TarvanoViewer", false, "", ""},
    };
    for (const auto& c : cases) {
        std::string command, icon;
        EXPECT_EQ(lookup_file_type_command(c.extension, c.tag, command, icon), c.known)
            << c.extension << c.tag;
        EXPECT_EQ(command, c.command) << c.extension << c.tag;
        EXPECT_EQ(icon, c.icon) << c.extension << c.tag;
    }
    // The program path is compared without the command's arguments and regardless of case, but the
    // folder counts as well as the file name.
    EXPECT_TRUE(file_type_associated_with("xvk", "TarvanoViewer", "/opt/tv/tarvanoviewer"));
    EXPECT_FALSE(file_type_associated_with("xvk", "TarvanoViewer", "/usr/bin/tarvanoviewer"));
    // An unknown type has an empty command, which must not count as equal to an empty program
    // path.
    EXPECT_FALSE(file_type_associated_with("unknown", "TarvanoViewer", ""));
}

TEST(InternetConnected, DefaultRouteThroughARealInterface) {
    const std::string header =
        "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
    struct Case {
        const char* name;
        std::string ipv4;
        std::string ipv6;
        bool expected;
    };
    // A default route has an all-zero destination and mask, and the lowest flag bit says that it
    // is up: 0003 has it, 0002 does not. The loopback row has a zero destination too, yet it
    // offers no way out.
    const Case cases[] = {
        {"nothing", header, "", false},
        {"ipv4 default", header + "eth0\t00000000\t0100A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n", "", true},
        {"ipv4 local network only", header + "eth0\t0000A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n",
         "", false},
        {"ipv4 default that is down",
         header + "eth0\t00000000\t0100A8C0\t0002\t0\t0\t100\t00000000\t0\t0\t0\n", "", false},
        {"ipv6 default", header,
         "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
         "fe800000000000000000000000000001 00000400 00000001 00000000 00000003   wlan0\n",
         true},
        {"ipv6 unreachable default on loopback", header,
         "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
         "00000000000000000000000000000000 ffffffff 00000001 00000000 00200200       lo\n",
         false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(has_default_route(c.ipv4, c.ipv6), c.expected) << c.name;

    // The result depends on the machine, so only its agreement with the flags is tested. Starting
    // from 0xFFFF reveals flags left unwritten in either case.
    uint32_t flags = 0xFFFF;
    bool connected = internet_connected(flags);
    EXPECT_EQ(flags, connected ? INTERNET_CONNECTION_LAN : 0u);
}

TEST(OdbcDataSources, ListsUserAndSystemSources) {
    test::TempDir temp;
    // The driver library does not exist, so listing the sources must work without loading it.
    write_text(temp.file("odbcinst.ini"), "[Dummy Driver]\nDriver=/nonexistent/libdummy.so\n");
    write_text(temp.file("odbc.ini"), "[SystemSource]\nDriver=Dummy Driver\n");
    write_text(temp.file("user.ini"),
               "[UserSourceA]\nDriver=Dummy Driver\n[UserSourceB]\nDriver=Dummy Driver\n");
    // ODBCSYSINI names the folder of the system files, ODBCINI the user's file itself.
    ScopedEnv system_folder("ODBCSYSINI", temp.path());
    ScopedEnv user_file("ODBCINI", temp.file("user.ini"));

    TStringList names;
    // An entry already in the list must be gone afterwards, as the call replaces the contents.
    names.Add("stale");
    list_odbc_data_sources(names);
    EXPECT_EQ(names.IndexOf("stale"), -1);
    EXPECT_GE(names.IndexOf("SystemSource"), 0);
    // ASSERT stops here if the source is missing; otherwise index -1 plus 1 would let UserSourceB
    // pass at position 0.
    ASSERT_GE(names.IndexOf("UserSourceA"), 0);
    EXPECT_EQ(names.IndexOf("UserSourceB"), names.IndexOf("UserSourceA") + 1);
}

} // namespace
} // namespace tv
