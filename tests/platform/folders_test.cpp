/*
 * Tests how the user's folders are found from overrides, environment variables, the user-dirs.dirs
 * file and the home folder. The fixture hides the real variables and points home at a temporary
 * folder, so the results don't depend on the machine. Overrides and environment are shared by the
 * whole process, which is why they are put back after each test. The last test checks the joining
 * of paths on its own.
 */
#include "platform/folders.h"

#include "support/temp_dir.h"
#include "support/text_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

namespace tv {
namespace {

namespace fs = std::filesystem;
using test::write_text;

// Points home and configuration at the temporary folder and hides the environment's
// documents, configuration and data folders for the duration of a test.
class FoldersTest : public test::TempDirTest {
protected:
    void SetUp() override {
        for (const char* name : kHiddenVariables) {
            // Only variables that were set are remembered, so TearDown doesn't turn an unset one
            // into an empty one.
            if (const char* value = std::getenv(name))
                f_savedEnv[name] = value;
            ::unsetenv(name);
        }
        FolderOverrides overrides;
        overrides.home = temp.file("home");
        overrides.config_home = temp.file("home/.config");
        set_folder_overrides(overrides);
    }
    void TearDown() override {
        // The overrides go first, then the saved values return, overwriting what a test may have
        // left in the environment.
        clear_folder_overrides();
        for (const auto& [name, value] : f_savedEnv)
            ::setenv(name.c_str(), value.c_str(), 1);
    }
    static constexpr const char* kHiddenVariables[] = {"XDG_DOCUMENTS_DIR", "XDG_CONFIG_HOME",
                                                       "XDG_DATA_HOME", "XDG_CACHE_HOME"};
    std::map<std::string, std::string> f_savedEnv;
};

TEST_F(FoldersTest, DocumentsFolderFollowsUserDirsThenHome) {
    const std::string dirs = temp.file("home/.config/user-dirs.dirs");
    struct Case {
        const char* file_text; // nullptr: no user-dirs.dirs
        std::string expected;
    };
    // The rows cover a missing file, $HOME with a trailing slash, a Windows line end, a relative
    // path and a name that merely begins like the right one. The last two fall back to home.
    const Case cases[] = {
        {nullptr, temp.file("home")},
        {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Docs/\"\n",
         temp.file("home/Docs")},
        {"XDG_DOCUMENTS_DIR=\"/srv/shared docs\"\r\n", "/srv/shared docs"},
        {"XDG_DOCUMENTS_DIR=\"relative/ignored\"\n", temp.file("home")},
        {"XDG_DOCUMENTS_DIRX=\"/wrong\"\n", temp.file("home")},
    };
    for (const auto& c : cases) {
        // Each row starts without the file, so the row before can't answer for it.
        fs::remove(dirs);
        if (c.file_text)
            write_text(dirs, c.file_text);
        EXPECT_EQ(documents_folder(), c.expected) << (c.file_text ? c.file_text : "(no file)");
    }

    ::setenv("XDG_DOCUMENTS_DIR", "/from/environment/", 1);
    // The variable needs no entry in the file and loses its trailing slash.
    EXPECT_EQ(documents_folder(), "/from/environment");
    ::unsetenv("XDG_DOCUMENTS_DIR");

    FolderOverrides overrides;
    overrides.documents = temp.file("injected/");
    // Replaces the whole set from SetUp, so home and configuration are no longer redirected from
    // here on.
    set_folder_overrides(overrides);
    EXPECT_EQ(documents_folder(), temp.file("injected"));
}

TEST_F(FoldersTest, ConfigAndDataFoldersDeriveFromHome) {
    EXPECT_EQ(config_home_folder(), temp.file("home/.config"));
    EXPECT_EQ(data_home_folder(), temp.file("home/.local/share"));
    EXPECT_EQ(cache_home_folder(), temp.file("home/.cache"));
    ::setenv("XDG_CACHE_HOME", "/from/environment/cache/", 1);
    EXPECT_EQ(cache_home_folder(), "/from/environment/cache");
    ::setenv("XDG_CACHE_HOME", "relative/ignored", 1);
    // A relative value is treated as if the variable were not set.
    EXPECT_EQ(cache_home_folder(), temp.file("home/.cache"));
    ::unsetenv("XDG_CACHE_HOME");

    FolderOverrides overrides;
    overrides.executable = "/opt/tv/bin/";
    overrides.data_dirs = std::vector<std::string>{"/a", "/b"};
    set_folder_overrides(overrides);
    EXPECT_EQ(executable_folder(), "/opt/tv/bin");
    EXPECT_EQ(data_dirs(), (std::vector<std::string>{"/a", "/b"}));

    clear_folder_overrides();
    // With the overrides gone the real folder of the running program is returned, so this depends
    // on the test program's name.
    EXPECT_TRUE(fs::exists(fs::path(executable_folder()) / "tv_platform_tests"));
}

TEST(JoinPath, PutsExactlyOneSlashBetween) {
    EXPECT_EQ(join_path("/a", "b"), "/a/b");
    EXPECT_EQ(join_path("/a/", "/b"), "/a/b");
    EXPECT_EQ(join_path("", "b"), "/b");
    EXPECT_EQ(without_trailing_slash("/a//"), "/a");
    // The root is kept, since removing its only slash would leave an empty path.
    EXPECT_EQ(without_trailing_slash("/"), "/");
}

} // namespace
} // namespace tv
