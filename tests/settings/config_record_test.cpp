/*
 * Checks the settings record as a plain value, without saving or loading it: its starting
 * contents, its copies, and the helpers that read or change single fields. Each test builds its
 * own record, so their order does not matter. The two solver tests rest on one scheme, in which
 * FSIMethod selects which of three version fields is read or written. The folder test also needs
 * ConfigFolders, because the fallback it checks is the redirected executable folder.
 */
#include "settings/config_record.h"

#include "settings/config_test_folders.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tv {
namespace {

using test::ConfigFolders;

TEST(ConfigRecord, NewObjectIsEmptyExceptTheUnmeasuredMonitorScale) {
    t_configTarv2004 settings;
    EXPECT_EQ(settings.f_config.Misc.PrimaryMonitorScaleFactor, -1.0f);

    // The expected record gets its -1 by hand, so the comparison holds whatever scale a bare
    // record starts with.
    t_configRecord expected;
    expected.Misc.PrimaryMonitorScaleFactor = -1.0f;
    EXPECT_TRUE(settings.f_config == expected);

    // A few members of every kind, to be sure "empty" really means zero, false and empty.
    const t_configRecord& r = settings.f_config;
    EXPECT_EQ(r.Units.Small, TU_MM);
    EXPECT_EQ(r.Misc.AutoSaveTimeInterval, 0);
    EXPECT_FALSE(r.Misc.AutoSaveSails);
    EXPECT_TRUE(r.Misc.SailIdentSeparator.empty());
    EXPECT_TRUE(r.Recent.RecentTvkFiles.empty());
    EXPECT_EQ(r.PanelExport.CrossSize, 0.0f);
    EXPECT_EQ(r.EvolutionRulesCreator.ArrayOfSignificantValues[VS_OUTLINETWISTEXITPOS], 0.0f);
    EXPECT_FALSE(r.confWindows.confFormFSISailAeroParameters.visible);
    EXPECT_TRUE(r.confVisu.configArray.empty());
    EXPECT_EQ(r.View3D.viewPointsArray.size(), 0u);
}

TEST(ConfigRecord, AssignmentCopiesArraysDeeply) {
    t_configRecord first;
    first.Recent.RecentTvkFiles = {"a.xvk", "b.xvk"};
    t_ExcelSetting excel;
    excel.nom = "Project";
    excel.VariableNames = {"Luff"};
    excel.ExcelFields = {"B12"};
    first.ExcelSettings.Settings.push_back(excel);
    first.confVisu.configArray.resize(2);
    first.confVisu.configArray[0].configFlags[3] = true;

    t_configRecord copy = first;
    // The copy is changed in size, in an element and inside nested vectors, since sharing at one
    // of these depths would show up in first.
    copy.Recent.RecentTvkFiles.resize(5);
    copy.Recent.RecentTvkFiles[0] = "changed.xvk";
    copy.ExcelSettings.Settings[0].VariableNames.push_back("Leech");
    copy.confVisu.configArray[0].configFlags[3] = false;
    copy.confVisu.configArray.clear();

    EXPECT_EQ(first.Recent.RecentTvkFiles, (std::vector<std::string>{"a.xvk", "b.xvk"}));
    EXPECT_EQ(first.ExcelSettings.Settings[0].VariableNames, (std::vector<std::string>{"Luff"}));
    ASSERT_EQ(first.confVisu.configArray.size(), 2u);
    EXPECT_TRUE(first.confVisu.configArray[0].configFlags[3]);

    t_configTarv2004 object;
    object.f_config = first;
    t_configTarv2004 object_copy = object;
    object_copy.f_config.Recent.RecentTvkFiles.clear();
    EXPECT_EQ(object.f_config.Recent.RecentTvkFiles.size(), 2u);
}

TEST(ConfigRecord, OpenedAndSavedFileNames) {
    t_configTarv2004 settings;
    settings.SaveOpenedFileName("/p/opened.xvk");
    EXPECT_EQ(settings.f_config.Paths.LastOpenedFile, "/p/opened.xvk");
    EXPECT_EQ(settings.f_config.Paths.LastOpenedOrSavedFile, "/p/opened.xvk");
    EXPECT_TRUE(settings.f_config.Paths.LastSavedFile.empty());

    settings.SaveSavedFileName("/q/saved.xvk");
    EXPECT_EQ(settings.f_config.Paths.LastSavedFile, "/q/saved.xvk");
    EXPECT_EQ(settings.f_config.Paths.LastOpenedOrSavedFile, "/q/saved.xvk");
    EXPECT_EQ(settings.f_config.Paths.LastOpenedFile, "/p/opened.xvk");
}

TEST(ConfigRecord, FolderOfTheLastFileFallsBackToTheExecutableFolder) {
    ConfigFolders folders;
    std::string projects = folders.temp.file("projects");
    std::filesystem::create_directories(projects);
    std::string gone = folders.temp.file("gone");
    std::filesystem::create_directories(gone);
    std::filesystem::remove(gone);

    struct Case {
        std::string last_file;
        std::string expected;
    };
    // The folder decides, not the file: boat.xvk is never created. An existing folder is returned
    // with a trailing slash, while an empty name, a removed folder and a name without a folder
    // give the executable folder.
    const Case cases[] = {
        {"", folders.executable + "/"},
        {projects + "/boat.xvk", projects + "/"},
        {gone + "/boat.xvk", folders.executable + "/"},
        {"boat.xvk", folders.executable + "/"},
    };
    for (const auto& c : cases) {
        t_configTarv2004 settings;
        settings.f_config.Paths.LastOpenedOrSavedFile = c.last_file;
        EXPECT_EQ(settings.ExtractOpenedOrSavedFilePath(), c.expected) << "last file: " << c.last_file;
    }
}

TEST(ConfigRecord, SolverVersionsFollowTheSelectedMethod) {
    t_configRecord record;
    record.FSI.FSIVersionZURU = 4;
    record.FSI.FSIVersionEF = 5;
    record.FSI.FSIVersionIQ = 6;

    struct Case {
        int32_t selected;
        int32_t asked;
        int32_t expected;
    };
    // A negative number asks for the selected method, so {3, -5} reads FSIVersionIQ and gives 6.
    // From 0 up the number is itself the method and overrides the selection: {2, 0} gives the 4 of
    // FSIVersionZURU although method 2 is selected. Methods without a version field, here 1 and 7,
    // give 1.
    const Case cases[] = {
        {0, -1, 4}, {2, -1, 5}, {3, -5, 6}, {1, -1, 1}, {2, 0, 4}, {0, 3, 6}, {0, 1, 1}, {0, 7, 1},
    };
    for (const auto& c : cases) {
        record.FSI.FSIMethod = c.selected;
        EXPECT_EQ(GetFSIMethod(record), c.selected);
        EXPECT_EQ(GetFSIVersion(record, c.asked), c.expected) << c.selected << " " << c.asked;
    }
}

TEST(ConfigRecord, SettingTheSolverVersionReportsAChange) {
    t_configRecord record;
    record.FSI.FSIVersionZURU = 4;
    record.FSI.FSIVersionEF = 5;
    record.FSI.FSIVersionIQ = 6;
    bool changed = true;

    record.FSI.FSIMethod = 2;
    SetFSIVersion(9, record, changed);
    EXPECT_TRUE(changed);
    EXPECT_EQ(record.FSI.FSIVersionEF, 9);
    // Writing the same 9 again must clear the flag, which proves that the function sets it both
    // ways and does not just raise it.
    SetFSIVersion(9, record, changed);
    EXPECT_FALSE(changed);

    record.FSI.FSIMethod = 3;
    SetFSIVersion(7, record, changed);
    EXPECT_TRUE(changed);
    EXPECT_EQ(record.FSI.FSIVersionIQ, 7);

    record.FSI.FSIMethod = 1;
    t_configRecord before = record;
    // Method 1 has no version field, so the 8 is dropped, the record stays equal to its copy, and
    // the flag left true by the previous call is cleared.
    SetFSIVersion(8, record, changed);
    EXPECT_FALSE(changed);
    EXPECT_TRUE(record == before);
}

} // namespace
} // namespace tv
