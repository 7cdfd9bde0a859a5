/*
 * Checks where secrets are kept and how program paths are found. The file store is tested through
 * its results on disk: contents, access rights and the refusal to touch a damaged file. Further
 * tests cover which store is current, how the install folder follows from the executable's folder,
 * and which program paths resolve. Folder overrides, the environment, the current store and the
 * working directory are shared by the whole process, so each test that changes one puts it back
 * before it ends.
 */
#include "platform/secrets.h"

#include "platform/folders.h"
#include "support/temp_dir.h"
#include "support/text_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace tv {
namespace {

namespace fs = std::filesystem;

fs::perms permissions_of(const std::string& path) {
    // The mask drops the set-user, set-group and sticky bits, which leaves the nine access bits to
    // compare.
    return fs::status(path).permissions() & fs::perms::all;
}

class FileSecretStoreTest : public test::TempDirTest {
protected:
    // The tests do not create the folders of this path themselves, so the first Store has to make
    // them.
    std::string file() const { return temp.file("config/TarvanoViewer/secrets.xml"); }
};

TEST_F(FileSecretStoreTest, KeepsSecretsInAFileOnlyItsOwnerMayRead) {
    FileSecretStore store(file());
    EXPECT_FALSE(store.Lookup("Root\\EmailSettings\\SMTPPassword"));
    // The value mixes UTF-8 bytes, markup characters and a line break. An XML reader turns a bare
    // CR LF into LF, so the text comes back unchanged only if it was escaped on writing.
    ASSERT_TRUE(store.Store("Root\\EmailSettings\\SMTPPassword", "p\xC3\xA4ss \"<&>\r\n"));
    ASSERT_TRUE(store.Store("Root\\DQ\\pss", "other"));
    EXPECT_EQ(permissions_of(file()), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(permissions_of(fs::path(file()).parent_path().string()), fs::perms::owner_all);

    // A second object on the same path can know the secrets only from the file, so this proves
    // they were written out.
    FileSecretStore reread(file());
    EXPECT_EQ(reread.Lookup("Root\\EmailSettings\\SMTPPassword"), "p\xC3\xA4ss \"<&>\r\n");
    EXPECT_EQ(reread.Lookup("Root\\DQ\\pss"), "other");
    // An empty secret clears the key and leaves the others.
    ASSERT_TRUE(reread.Store("Root\\DQ\\pss", ""));
    // The older object sees what the newer one removed, so a lookup must not answer from contents
    // remembered earlier.
    EXPECT_FALSE(store.Lookup("Root\\DQ\\pss"));
    EXPECT_TRUE(store.Lookup("Root\\EmailSettings\\SMTPPassword"));
}

TEST_F(FileSecretStoreTest, AFileOthersCouldReadIsNarrowedBeforeTheNextSecret) {
    test::write_text(file(), "<secrets/>");
    // Starts with mode 0644, as a file made by another tool might have; storing must bring it to
    // 0600.
    fs::permissions(file(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                fs::perms::others_read);
    FileSecretStore store(file());
    ASSERT_TRUE(store.Store("key", "value"));
    EXPECT_EQ(permissions_of(file()), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(FileSecretStoreTest, ADamagedFileIsNeitherReadNorOverwritten) {
    test::write_text(file(), "<secrets><secret key=");
    FileSecretStore store(file());
    EXPECT_FALSE(store.Lookup("key"));
    // Storing has to fail here: writing a fresh file would destroy whatever secrets could still be
    // rescued from the damaged one.
    EXPECT_FALSE(store.Store("key", "value"));
    EXPECT_EQ(test::read_text(file()), "<secrets><secret key=");
}

TEST_F(FileSecretStoreTest, WithoutAPathTheFileLiesBesideTheRegistryFile) {
    FolderOverrides overrides;
    overrides.config_home = temp.file("config");
    set_folder_overrides(overrides);
    FileSecretStore store;
    // A failed EXPECT lets the test continue, so the overrides are cleared below in any case.
    EXPECT_EQ(store.GetFilePath(), file());
    clear_folder_overrides();
}

TEST(SecretStoreChoice, WithoutASessionBusNoKeyringIsUsedAndInstalledStoresWin) {
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // The text is copied before the variable changes, because the pointer from getenv may no
    // longer be valid after that. Later the pointer serves only to tell an unset variable from an
    // empty one.
    std::string saved = bus ? bus : "";
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    EXPECT_EQ(make_keyring_secret_store(), nullptr);
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "", 1);
    // An empty address counts the same as none.
    EXPECT_EQ(make_keyring_secret_store(), nullptr);
    if (bus)
        ::setenv("DBUS_SESSION_BUS_ADDRESS", saved.c_str(), 1);
    else
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");

    MemorySecretStore memory;
    {
        // The store is installed by reference, so memory is declared outside this block and
        // outlives the scope that uses it.
        ScopedSecretStore scoped(memory);
        EXPECT_EQ(&current_secret_store(), &memory);
        EXPECT_TRUE(current_secret_store().Store("k", "v"));
        memory.f_refuse = true;
        EXPECT_FALSE(current_secret_store().Store("k", "w"));
    }
    EXPECT_NE(&current_secret_store(), &memory);
    // The refused write of "w" left the earlier value in place.
    EXPECT_EQ(memory.f_secrets.at("k"), "v");
}

// ---- the install folder and program paths --------------------------------------------------

TEST(InstallFolder, IsTheSharedFolderOfAPrefixElseTheExecutablesFolder) {
    // A last component "bin" is swapped for the shared folder beside it, with or without a
    // trailing slash. A folder with another name, such as one in a build tree, is returned as it
    // is.
    EXPECT_EQ(install_folder_for("/usr/bin"), "/usr/share/TarvanoViewer");
    EXPECT_EQ(install_folder_for("/opt/tv/bin/"), "/opt/tv/share/TarvanoViewer");
    EXPECT_EQ(install_folder_for("/home/me/build/src/shell"), "/home/me/build/src/shell");
    EXPECT_EQ(install_folder_for("/bin"), "/share/TarvanoViewer");
}

class ProgramPathTest : public test::TempDirTest {
protected:
    void SetUp() override {
        FolderOverrides overrides;
        // The executable's folder ends in "bin", so the install folder for these tests lies under
        // prefix/share.
        overrides.executable = temp.file("prefix/bin");
        set_folder_overrides(overrides);
        fs::create_directories(temp.file("prefix/bin"));
        f_cwd = fs::current_path();
    }
    void TearDown() override {
        // The working directory belongs to the whole process and would otherwise stay inside the
        // temporary folder.
        fs::current_path(f_cwd);
        clear_folder_overrides();
    }
    std::string make_program(const std::string& path, bool executable) {
        test::write_text(path, "#!/bin/sh\n");
        fs::permissions(path,
                        executable ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write);
        return path;
    }
    fs::path f_cwd;
};

TEST_F(ProgramPathTest, ARelativePathIsTakenAgainstTheInstallFolderNeverTheWorkingDirectory) {
    make_program(temp.file("work/Quorsel2000/Quorsel2000"), true);
    // From here the relative path does name an existing program under the working directory. An
    // empty result therefore shows that this directory was not consulted.
    fs::current_path(temp.file("work"));
    EXPECT_EQ(resolve_program_path("Quorsel2000/Quorsel2000"), "") << "not in the install folder";

    std::string installed =
        make_program(temp.file("prefix/share/TarvanoViewer/Quorsel2000/Quorsel2000"), true);
    EXPECT_EQ(resolve_program_path("Quorsel2000/Quorsel2000"), installed);
    EXPECT_EQ(resolve_program_path(installed), installed);
}

TEST_F(ProgramPathTest, OnlyAnExistingExecutableFileResolves) {
    EXPECT_EQ(resolve_program_path(""), "");
    EXPECT_EQ(resolve_program_path(temp.file("missing")), "");
    // A folder usually has execute bits too, so testing the bits alone would let it through; it
    // must also be a regular file.
    EXPECT_EQ(resolve_program_path(temp.path()), "") << "a folder";
    EXPECT_EQ(resolve_program_path(make_program(temp.file("plain.txt"), false)), "") << "no execute bit";
}

} // namespace
} // namespace tv
