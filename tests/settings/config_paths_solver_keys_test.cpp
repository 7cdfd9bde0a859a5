// The keys of paths, mail and outside services, of the solvers, the rig window and the imports,
// and the passwords that the settings leave to the secret store.
#include "settings/config_io.h"

#include "platform/folders.h"
#include "platform/registry.h"
#include "platform/secrets.h"
#include "settings/config_test_store.h"
#include "settings/tarvano_software.h"
#include "support/recording_notifier.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tv {
namespace {

namespace fs = std::filesystem;
using test::ConfigFolders;
using test::ConfigPlace;
using test::ConfigStore;

// Runs its tests against both the settings file and the registry, with passwords going to a secret
// store held in memory. The tests can therefore compare three things: the loaded record, the raw
// stored text and the secrets.
class ConfigMoreKeysTest : public ::testing::TestWithParam<ConfigPlace> {
protected:
    ConfigFolders folders;
    ConfigStore store{folders, GetParam()};
    MemorySecretStore secrets;
    // Must be declared after secrets. Members are destroyed in reverse order, so this scope ends
    // while the store it was given still exists.
    ScopedSecretStore use_secrets{secrets};
};

std::string place_name_config_paths_solver_keys(const ::testing::TestParamInfo<ConfigPlace>& place) {
    return test::config_place_name(place.param);
}

INSTANTIATE_TEST_SUITE_P(Places, ConfigMoreKeysTest,
                         ::testing::Values(ConfigPlace::File, ConfigPlace::Registry),
                         place_name_config_paths_solver_keys);

TEST_P(ConfigMoreKeysTest, SaveThenLoadGivesTheSameRecord) {
    t_configRecord saved = store.Load();
    int counter = 0;
    test::fill_groups({"EmailSettings", "PersonalInformation", "MorvelConnection", "MorvelDefaultValues",
                       "MorvelMobile", "DQ", "QS", "ThirdPartiesModules", "FileCiphers", "FSI", "Wexa",
                       "FSIResultReportSettings", "FormRig", "FormMaterialLibrary", "Ostravis", "UMWVS"},
                      saved, counter);
    // The passwords are assigned after fill_groups so that these exact values are the ones saved.
    // The two escaped bytes are one accented letter in UTF-8 and show that text outside ASCII
    // survives the trip.
    saved.EmailSettings.SMTPPassword = "s3cret \xC3\xA9";
    saved.DQ.pss = "dq-pass";
    // The empty first text and the semicolons inside the others are deliberate: neither may shift
    // or split the five parts when they are read back.
    saved.FormRig.DefaultConfigColonnesFSISailData = {"", "1;2;3", "red;blue", "A;B;C", "2"};
    saved.FormRig.ConfigColonnesFSISailDataId = 1;
    saved.FormRig.ListeConfigColonnesFSISailDataRecord = {{"Short", "1", "red", "A", "1"},
                                                          {"Long", "1;2;3;4", "", "A;B;C;D", "3"}};
    t_configRecord r = store.RoundTrip(saved);

    // Comparing group by group lets a failure name the group that lost a value.
    EXPECT_EQ(r.EmailSettings, saved.EmailSettings);
    EXPECT_EQ(r.PersonalInformation, saved.PersonalInformation);
    EXPECT_EQ(r.MorvelConnection, saved.MorvelConnection);
    EXPECT_EQ(r.MorvelDefaultValues, saved.MorvelDefaultValues);
    EXPECT_EQ(r.MorvelMobile, saved.MorvelMobile);
    EXPECT_EQ(r.DQ, saved.DQ);
    EXPECT_EQ(r.QES, saved.QES);
    EXPECT_EQ(r.ThirdPartiesModules, saved.ThirdPartiesModules);
    EXPECT_EQ(r.FileCiphers, saved.FileCiphers);
    EXPECT_EQ(r.FSI, saved.FSI);
    EXPECT_EQ(r.Wexa, saved.Wexa);
    EXPECT_EQ(r.FSIResultReportSettings, saved.FSIResultReportSettings);
    EXPECT_EQ(r.FormRig, saved.FormRig);
    EXPECT_EQ(r.FormMaterialLibrary, saved.FormMaterialLibrary);
    EXPECT_EQ(r.Ostravis, saved.Ostravis);
    EXPECT_EQ(r.UMWVS, saved.UMWVS);

    // The passwords went to the secret store and reached the settings only as empty texts.
    EXPECT_EQ(store.Text("EmailSettings\\SMTPPassword", "Value"), "");
    EXPECT_EQ(store.Text("DQ\\pss", "Value"), "");
    // The neighbouring value of the same group is stored as plain text, so it is the password
    // alone that is held back, not the whole group.
    EXPECT_EQ(store.Text("DQ\\uns", "Value"), saved.DQ.uns);
    // A secret is named by the configuration root followed by the key path of the setting. Using
    // at makes a missing secret throw, where the index operator would insert an empty one.
    EXPECT_EQ(secrets.f_secrets.at(test::kConfigRoot + "EmailSettings\\SMTPPassword"), "s3cret \xC3\xA9");
    EXPECT_EQ(secrets.f_secrets.at(test::kConfigRoot + "DQ\\pss"), "dq-pass");
}

TEST_P(ConfigMoreKeysTest, AnEmptyStoreGivesTheSolverAndServiceDefaults) {
    t_configRecord r = store.Load();
    EXPECT_EQ(r.FSI.Sail1LuffTrack, "CABLE_FORESTAY");
    EXPECT_EQ(r.FSI.Sail1ClewTrack, "");
    EXPECT_EQ(r.FSI.Sail2LuffTrack, "MAST");
    EXPECT_EQ(r.FSI.Sail2ClewTrack, "BOOM");
    EXPECT_FLOAT_EQ(r.FSI.AirDensity, 1.205f);
    EXPECT_EQ(r.FSI.ShapeStripesPos, "0.000 0.125 0.250 0.500 0.750");
    EXPECT_EQ(r.FSI.FSIWindowPosWidth, 600);
    EXPECT_EQ(r.FSI.FSIWindowPosHeight, 500);
    EXPECT_EQ(r.FSI.IQWindowPosHeight, 150);
    EXPECT_EQ(r.FSI.FSIVersionZURU, 1);
    EXPECT_TRUE(r.FSI.NonLinearFabric);
    EXPECT_EQ(r.Wexa.TCPHost, "127.0.0.1");
    // Ports are kept as text, here and in SMTPPort below, so the expected values are strings.
    EXPECT_EQ(r.Wexa.TCPPort, "61291");
    EXPECT_EQ(r.Wexa.DBODBC, "wexaserver");
    EXPECT_EQ(r.FSIResultReportSettings.Col0width, 300);
    EXPECT_EQ(r.FormRig.RightPanelWidth, 460);
    // With no stored column sets the list is empty, and -1 says that none is selected.
    EXPECT_EQ(r.FormRig.ConfigColonnesFSISailDataId, -1);
    EXPECT_TRUE(r.FormRig.ListeConfigColonnesFSISailDataRecord.empty());
    EXPECT_EQ(r.FormMaterialLibrary.ColSize_Archive, -10);
    EXPECT_FLOAT_EQ(r.Ostravis.GenoaSheetingAngleDefinedValue, 13.0f);
    EXPECT_EQ(r.Ostravis.MainsailId, 1);
    EXPECT_EQ(r.UMWVS.Sail3, -1);
    EXPECT_EQ(r.EmailSettings.SMTPPort, "25");
    EXPECT_EQ(r.MorvelDefaultValues.GenoaTackRef, -1);
    EXPECT_TRUE(r.DQ.cypData);
    EXPECT_TRUE(r.QES.SavePdfFile);
    EXPECT_FALSE(r.ThirdPartiesModules.DurtekActive);
    EXPECT_TRUE(r.ThirdPartiesModules.QESActive);
    EXPECT_EQ(r.FileCiphers.DesignXorKey, "jademinkfrosty");
    EXPECT_EQ(r.FileCiphers.DesignKey, "bramwild");
    EXPECT_EQ(r.FileCiphers.ProjectXorKey, "wumbetrofacly");
    EXPECT_EQ(r.FileCiphers.ProjectKey, "tavreku");
    EXPECT_EQ(r.FileCiphers.MaterialMappingXorKey, "wirpakulembto");
    EXPECT_EQ(r.FileCiphers.MaterialMappingKey, "brutcef");
}

TEST_P(ConfigMoreKeysTest, OlderSolverValuesServeAsDefaultsAndAreNeverWrittenBack) {
    // The values are stored under older key names alone, so each must show up in the newer field
    // in place of that field's own default: a width of 900, not 600, and a FSIVersionZURU of 4,
    // not 1.
    store.Write({{"FSI\\ZizuroduWindowPosWidth", "Value", "900"},
                 {"FSI\\FSIVersion", "Value", "4"},
                 {"UMWVS\\HeadCB2", "Value", "0.25"},
                 {"UMWVS\\FootDR3", "Value", "0.5"}});
    t_configTarv2004 settings;
    store.Load(settings);
    EXPECT_EQ(settings.f_config.FSI.FSIWindowPosWidth, 900);
    // No older value was stored for the left position, so it keeps its plain default; one older
    // key does not affect its neighbours.
    EXPECT_EQ(settings.f_config.FSI.FSIWindowPosLeft, 0);
    EXPECT_EQ(settings.f_config.FSI.FSIVersionZURU, 4);
    EXPECT_EQ(settings.f_config.FSI.FSIVersionEF, 1);
    // The older key differs from the field in letter case alone (CB2 against Cb2). The number is
    // held as text, so 0.25 must come back exactly as written.
    EXPECT_EQ(settings.f_config.UMWVS.HeadCb2, "0.25");
    EXPECT_EQ(settings.f_config.UMWVS.FootDr3, "0.5");

    if (GetParam() == ConfigPlace::File) { // the registry copy keeps values it does not overwrite
        settings.f_config.TarvanoRemoteDataBase.Active = true;
        store.Save(settings);
        EXPECT_EQ(store.Text("FSI\\FSIWindowPosWidth", "Value"), "900");
        EXPECT_FALSE(store.Holds("FSI\\ZizuroduWindowPosWidth", "Value"));
        // The key FSIVersion stays in use after saving but now holds 1, while the 4 that was read
        // from it has moved to FSIVersionK. A reader must therefore prefer FSIVersionK when it
        // exists, or the 4 would be lost on the next load.
        EXPECT_EQ(store.Text("FSI\\FSIVersion", "Value"), "1");
        EXPECT_EQ(store.Text("FSI\\FSIVersionK", "Value"), "4");
        EXPECT_EQ(store.Text("TarvanoRemoteDataBase\\Active", "Value"), "-1");
        EXPECT_FALSE(store.Load().TarvanoRemoteDataBase.Active) << "written, never read";
    }
}

// ---- paths ---------------------------------------------------------------------------------

// The executable in <temp>/Apps/Tarvano/bin, the documents folder of the test.
class ConfigPathsTest : public ::testing::Test {
protected:
    // The body runs after all members are built, including those declared further down, so folders
    // and apps are ready to use. The overrides are in place before a test calls Load, which is
    // when the paths are worked out.
    ConfigPathsTest() {
        FolderOverrides overrides;
        overrides.home = folders.temp.path();
        overrides.documents = folders.documents;
        overrides.executable = apps + "/Tarvano/bin";
        overrides.config_home = folders.config;
        overrides.cache_home = folders.cache;
        set_folder_overrides(overrides);
    }

    ConfigFolders folders;
    // Initialised from folders, so it has to be declared after it.
    std::string apps = folders.temp.file("Apps");
    ConfigStore store{folders, ConfigPlace::File};
    MemorySecretStore secrets;
    ScopedSecretStore use_secrets{secrets};
};

TEST_F(ConfigPathsTest, AnEmptyStoreComputesThePathsFromTheInstallLayout) {
    // Nothing is stored, so the paths follow from the executable folder Apps/Tarvano/bin. Shipped
    // files are looked for in share beside bin, and the panel editor in a folder beside Tarvano.
    ConfigPathsGroup p = store.Load().Paths;
    EXPECT_EQ(p.PanelEditor, apps + "/Quorsel2000/Quorsel2000");
    std::string shipped = apps + "/Tarvano/share/TarvanoViewer/";
    EXPECT_EQ(p.MaterialsFile, shipped + "Elements/Materials.csv");
    EXPECT_EQ(p.ProductionDetailsTemplatesFile, shipped + "Elements/ProdDetailsTemplate.bdt");
    EXPECT_EQ(p.MRulesPath, shipped + "Measurement Rules/");
    EXPECT_EQ(p.TapesFile, shipped + "Elements/Tapes.xls");
    // Files the user works on go below the documents folder, apart from the shipped ones.
    std::string work = folders.documents + "/TarvanoViewer/";
    EXPECT_EQ(p.ProjectsPath, work + "Projects/");
    EXPECT_EQ(p.ThreadsLayoutPath, work + "Layouts/Threads/");
    EXPECT_EQ(p.ExportedFilesPath, work + "Output/");
    EXPECT_EQ(p.TempFolder, folders.cache + "/TarvanoViewer/Temp/");
    // Load creates this folder itself, so reading the settings has an effect on the disk.
    EXPECT_TRUE(fs::is_directory(p.TempFolder));
    EXPECT_FALSE(fs::exists(work)) << "only the temporary folder is created, in the cache";
    EXPECT_EQ(p.ExportPath, "");
    EXPECT_EQ(p.FSIToolsFolder, "");
    EXPECT_EQ(p.DXFLogosFolder, "") << "no materials file was read";
    EXPECT_TRUE(p.UseProjectLibraryFiles);
}

TEST_F(ConfigPathsTest, AStoredInstallFolderServesForWhatShipsAndForTheWork) {
    // One stored install folder takes the place of two bases: the share folder for shipped files
    // and the documents folder for the user's work.
    std::string lib = folders.temp.file("lib");
    store.Write({{"StarterTarv\\Path", "Install", lib},
                 {"Path\\Folders", "Export", "/out"},
                 {"Path\\ConfigFiles", "Materials", "/data/Elements/Materials.csv"}});
    ConfigPathsGroup p = store.Load().Paths;
    EXPECT_EQ(p.MRulesPath, lib + "/Measurement Rules/");
    EXPECT_EQ(p.ProjectsPath, lib + "/Projects/");
    // A folder stored without a final separator gets one, so /out becomes /out/ and file names can
    // be appended directly.
    EXPECT_EQ(p.ExportPath, "/out/");
    EXPECT_EQ(p.FSIToolsFolder, "/out/") << "defaults to the export folder as read";
    // Both this folder and the template file below are taken from the place of the stored
    // materials file, not from the install folder, which is stored too.
    EXPECT_EQ(p.DXFLogosFolder, "/data/Elements/");
    EXPECT_EQ(p.ProductionDetailsTemplatesFile, "/data/Elements/ProdDetailsTemplate.bdt");

    // What is saved is what was computed; the install folder is never written.
    t_configTarv2004 settings;
    store.Load(settings);
    store.Save(settings);
    // MRules was not stored at first. Saving writes the computed folder out, so from then on the
    // settings hold it as a value of their own.
    EXPECT_EQ(store.Text("Path\\Folders", "MRules"), lib + "/Measurement Rules/");
    // Write had put this value in the file. Its absence now shows that Save replaces the contents
    // of the file and does not merge into them.
    EXPECT_FALSE(store.Holds("StarterTarv\\Path", "Install"));
}

TEST_F(ConfigPathsTest, AFolderEndingInABackslashKeepsIt) {
    store.Write({{"Path\\Folders", "Export", "C:\\Out\\"}, {"StarterTarv\\Path", "Install", "E:\\Lib\\"}});
    ConfigPathsGroup p = store.Load().Paths;
    EXPECT_EQ(p.ExportPath, "C:\\Out\\");
    EXPECT_EQ(p.ModelsPath, "E:\\Lib\\ShapeMoulds/");
}

TEST_F(ConfigPathsTest, ATemporaryFolderThatCannotBeWrittenIsReplacedAndCreated) {
    std::string usable = folders.temp.file("scratch");
    // The folder must exist before the load: a stored temporary folder that is absent is replaced,
    // as the next part shows.
    fs::create_directories(usable);
    store.Write({{"Path\\Folders", "TempFolder", usable}});
    EXPECT_EQ(store.Load().Paths.TempFolder, usable + "/");
    EXPECT_TRUE(fs::is_empty(usable)) << "the test write leaves nothing behind";

    std::string expected = folders.cache + "/TarvanoViewer/Temp/";
    // Two kinds of unusable path: one below folders that this test never creates, and one that
    // carries the name of a settings file.
    for (const std::string& unusable :
         {folders.temp.file("no/such/drive"), folders.temp.file("cnfViewer.xml")}) {
        store.Write({{"Path\\Folders", "TempFolder", unusable}});
        EXPECT_EQ(store.Load().Paths.TempFolder, expected) << unusable;
        EXPECT_TRUE(fs::is_directory(expected));
    }
    if (::geteuid() != 0) { // permissions do not stop the superuser
        std::string read_only = folders.temp.file("read-only");
        fs::create_directories(read_only);
        // Read and execute without write: the folder exists and can be listed, so a check for
        // existence alone would accept it. It takes a trial write to turn it down.
        fs::permissions(read_only, fs::perms::owner_read | fs::perms::owner_exec);
        store.Write({{"Path\\Folders", "TempFolder", read_only}});
        EXPECT_EQ(store.Load().Paths.TempFolder, expected);
        // Gives back full rights before the test folders are cleaned up, since the contents of a
        // folder without write permission cannot be deleted.
        fs::permissions(read_only, fs::perms::owner_all);
    }
}

// ---- passwords -----------------------------------------------------------------------------

class ConfigPasswordsTest : public ::testing::Test {
protected:
    // There is no shared ConfigStore here because each test picks the storage place it needs.
    ConfigFolders folders;
    MemorySecretStore secrets;
    ScopedSecretStore use_secrets{secrets};
    // Keeps messages to the user and log entries in separate lists, so a test can require the one
    // and rule out the other.
    test::RecordingNotifier notifier;
    // The place where t_TarvanoSoftware looks for its settings. Tests that start the software copy
    // the file of a ConfigStore to this path first.
    std::string settings_file = folders.documents + "/TarvanoViewer/cnfViewer.xml";
    std::string email_key = test::kConfigRoot + "EmailSettings\\SMTPPassword";
};

TEST_F(ConfigPasswordsTest, APasswordInClearMovesToTheSecretStoreAndLeavesEveryCopy) {
    const std::vector<test::StoredValue> in_clear = {{"EmailSettings\\SMTPPassword", "Value", "mail-pass"},
                                                     {"DQ\\pss", "Value", "dq-pass"},
                                                     {"DQ\\uns", "Value", "dq-user"}};
    // The settings file, an older backup beside it, and the registry copy all hold them.
    test::write_text(settings_file, "");
    // The folder is what was wanted from the line above. The empty file has to go, because
    // copy_file without options fails when its target exists.
    fs::remove(settings_file);
    ConfigStore file_store(folders, ConfigPlace::File);
    file_store.Write(in_clear);
    fs::copy_file(file_store.GetFile(), settings_file);
    fs::copy_file(file_store.GetFile(), folders.documents + "/TarvanoViewer/cnfViewer 2020-01.xmlbak");
    ConfigStore(folders, ConfigPlace::Registry).Write(in_clear);

    t_TarvanoSoftware software;
    software.SetIsTarvanoViewer(true);
    software.LoadSettings(test::kConfigRoot);
    // The password is still usable in the same run that moves it, so the user does not have to
    // enter it again.
    EXPECT_EQ(software.GetSettings().f_config.EmailSettings.SMTPPassword, "mail-pass");
    EXPECT_EQ(software.GetSettings().f_config.DQ.pss, "dq-pass");
    EXPECT_EQ(secrets.f_secrets[email_key], "mail-pass");
    EXPECT_EQ(secrets.f_secrets[test::kConfigRoot + "DQ\\pss"], "dq-pass");

    // No copy holds them any more: the file, every backup (the monthly one made by this load
    // too) and the registry copy.
    std::vector<std::string> files;
    // The folder is listed instead of naming the files, so that the backup made during this load
    // is searched as well.
    for (const auto& entry : fs::directory_iterator(folders.documents + "/TarvanoViewer"))
        if (entry.is_regular_file())
            files.push_back(entry.path().string());
    // The settings file, the backup copied above and the monthly one. Without this count the loop
    // could pass by looking at too few files.
    EXPECT_EQ(files.size(), 3u);
    for (const auto& file : files) {
        std::string text = test::read_text(file);
        EXPECT_EQ(text.find("mail-pass"), std::string::npos) << file;
        EXPECT_EQ(text.find("dq-pass"), std::string::npos) << file;
        // The user name must still be there. This proves that the password was taken out of the
        // file and that the file was not simply emptied.
        EXPECT_NE(text.find("dq-user"), std::string::npos) << file;
    }
    // The registry copy is searched as raw text, so a password left under an unexpected key would
    // be found too.
    std::string registry = test::read_text(Registry::CurrentUserFile());
    EXPECT_EQ(registry.find("mail-pass"), std::string::npos);
    EXPECT_EQ(registry.find("dq-pass"), std::string::npos);
    EXPECT_TRUE(notifier.messages.empty());

    // The next start takes the password from the secret store.
    t_TarvanoSoftware next;
    // The files and the registry copy were just shown to hold no password, so the value can come
    // from the secret store alone.
    next.LoadSettings(test::kConfigRoot);
    EXPECT_EQ(next.GetSettings().f_config.EmailSettings.SMTPPassword, "mail-pass");
}

TEST_F(ConfigPasswordsTest, ABackupThatDoesNotLoadIsNamedInTheLogAndTheOthersAreStillCleared) {
    ConfigStore file_store(folders, ConfigPlace::File);
    file_store.Write({{"EmailSettings\\SMTPPassword", "Value", "mail-pass"}});
    // copy_file does not create missing parent folders, so this comes first.
    fs::create_directories(fs::path(settings_file).parent_path());
    fs::copy_file(file_store.GetFile(), settings_file);
    std::string damaged = folders.documents + "/TarvanoViewer/cnfViewer 2019-01.xmlbak";
    // The tags are never closed, so the XML cannot be parsed and the password step cannot process
    // this backup.
    test::write_text(damaged, "<TNCnf><unclosed>");

    t_TarvanoSoftware software;
    software.SetIsTarvanoViewer(true);
    software.LoadSettings(test::kConfigRoot);
    // The damaged backup must not stop the work: the settings file beside it is still cleared.
    EXPECT_EQ(test::read_text(settings_file).find("mail-pass"), std::string::npos);
    // An assertion that ends the test here, because the lines below read the first log entry. The
    // trouble is logged with the file name, and the user gets no message.
    ASSERT_EQ(notifier.logs.size(), 1u);
    EXPECT_NE(notifier.logs[0].find(damaged), std::string::npos) << notifier.logs[0];
    EXPECT_NE(notifier.logs[0].find("not a valid XML document"), std::string::npos) << notifier.logs[0];
    EXPECT_TRUE(notifier.messages.empty());
}

TEST_F(ConfigPasswordsTest, WhenTheSecretStoreRefusesThePasswordLastsForThisRunAndTheUserIsToldOnce) {
    secrets.f_refuse = true;
    ConfigStore store(folders, ConfigPlace::File);
    t_configTarv2004 settings;
    store.Load(settings);
    settings.f_config.EmailSettings.SMTPPassword = "mail-pass";
    settings.f_config.DQ.pss = "dq-pass";
    store.Save(settings);
    // Saving a second time meets the same refusal, which is how a repeated message would show up.
    store.Save(settings);
    // Save leaves the password in the record in memory, so it goes on working until the program
    // ends.
    EXPECT_EQ(settings.f_config.EmailSettings.SMTPPassword, "mail-pass");
    // The search covers both passwords, as mail-pass and dq-pass share this ending. It respects
    // case, so the key SMTPPassword does not match, but a new key or value containing these
    // letters in lower case would make the test fail.
    EXPECT_EQ(test::read_text(store.GetFile()).find("pass"), std::string::npos);
    // At most one and not exactly one, because an earlier test in the same process may already
    // have used up the single message.
    EXPECT_LE(notifier.messages.size(), 1u) << "told once per run";
    EXPECT_TRUE(secrets.f_secrets.empty());
    // The password reached neither the file nor the secret store, so a fresh load finds it empty.
    EXPECT_EQ(store.Load().EmailSettings.SMTPPassword, "");
}

TEST_F(ConfigPasswordsTest, AnEmptyPasswordClearsTheSecret) {
    // The secret is planted directly and nothing is written to the settings, so the load below
    // must fetch it by this key.
    secrets.f_secrets[email_key] = "old";
    ConfigStore store(folders, ConfigPlace::Registry);
    t_configTarv2004 settings;
    store.Load(settings);
    EXPECT_EQ(settings.f_config.EmailSettings.SMTPPassword, "old");
    settings.f_config.EmailSettings.SMTPPassword.clear();
    store.Save(settings);
    // The entry is removed, not kept with an empty text. Using count matters, since the index
    // operator would create the entry being looked for.
    EXPECT_EQ(secrets.f_secrets.count(email_key), 0u);
}

} // namespace
} // namespace tv
