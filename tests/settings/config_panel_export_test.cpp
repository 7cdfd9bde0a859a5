// The panel-export settings: working and named records, the layer filling, the list of
// records and the panel-export settings files.
#include "settings/config_panel_export.h"

#include "settings/config_io.h"
#include "settings/config_test_store.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

using test::ConfigFolders;
using test::ConfigPlace;
using test::ConfigStore;

// Each test body here runs twice, with the settings kept in a file and then in the registry, and
// GetParam says which. Tests plant raw values with Write, read them through Load, and look at what
// Save produced with Text, so key names and stored forms are checked apart from the record fields.
class ConfigPanelExportTest : public ::testing::TestWithParam<ConfigPlace> {
protected:
    ConfigFolders folders;
    // Built after folders, which its constructor takes, so the two declarations must stay in this
    // order.
    ConfigStore store{folders, GetParam()};
};

std::string place_name_config_panel_export(const ::testing::TestParamInfo<ConfigPlace>& place) {
    return test::config_place_name(place.param);
}

// The name function replaces the numeric suffix gtest would give, so a failing test shows its
// storage place.
INSTANTIATE_TEST_SUITE_P(Places, ConfigPanelExportTest,
                         ::testing::Values(ConfigPlace::File, ConfigPlace::Registry),
                         place_name_config_panel_export);

TEST_P(ConfigPanelExportTest, AnEmptyStoreGivesTheWorkingDefaults) {
    t_configRecord r = store.Load();
    const t_configPanelExport& p = r.PanelExport;
    EXPECT_EQ(r.PanelExportConfigPanelExportEnCours, -1);
    EXPECT_FALSE(r.PanelExportShowCalculationTime);
    EXPECT_TRUE(r.PanelExportConfigArray.empty());
    EXPECT_EQ(p.FileFormat, 0);
    EXPECT_TRUE(p.LaunchPanelEditor);
    EXPECT_FALSE(p.UnderlineChars);
    EXPECT_TRUE(p.VectoriseNumbers);
    EXPECT_TRUE(p.NumberGlobalIDPatches) << "= NumberGlobalIDPanels";
    EXPECT_FLOAT_EQ(p.CrossSize, 0.005f);
    EXPECT_FLOAT_EQ(p.CoeffLissageYarns1, 0.005f);
    EXPECT_FLOAT_EQ(p.CoeffLissageYarns2, 0.025f);
    EXPECT_EQ(p.MinimumYarnLength, -1.0f);
    EXPECT_EQ(p.LayerOutilTrace, -1) << "format 0 fills nothing";
    EXPECT_EQ(p.DefaultEmail, "");
}

TEST_P(ConfigPanelExportTest, MissingLayersAreFilledFromTheFileFormat) {
    // The working record keeps its format under FileFormat\Index, a named one under
    // FileFormatIndex in its own key, whose last part becomes nom. Formats 9 and 3 differ so that
    // each record shows its own filling.
    store.Write({{"PanelExport\\FileFormat", "Index", "9"},
                 {"PanelExport\\configs\\Plotter", "FileFormatIndex", "3"},
                 {"PanelExport\\configs\\Plotter", "LayerOutilDecoupe", "5"}});
    t_configRecord r = store.Load();
    const t_configPanelExport& p = r.PanelExport;
    EXPECT_EQ(p.LayerOutilContourPanneau, 0);
    EXPECT_EQ(p.LayerOutilContourPatch, 0);
    EXPECT_EQ(p.LayerOutilDecoupe, 1);
    EXPECT_EQ(p.LayerOutilTrace, 2);
    EXPECT_EQ(p.LayerOutilFibre1, 1001);
    EXPECT_EQ(p.LayerOutilNumerotation, 19);
    EXPECT_EQ(p.LayerOutilMarker, 999);
    // These stay at -1 even for format 9, so -1 has to remain a legal value for a layer after
    // loading.
    for (int32_t other : {p.LayerOutilTrace_Window, p.LayerOutilTrace_Batten, p.LayerOutilTrace_Stripe,
                          p.LayerOutilTrace_Reef, p.LayerOutilTrace_Telltale, p.LayerOutilTrace_ReefEyelet})
        EXPECT_EQ(other, -1);
    ASSERT_EQ(r.PanelExportConfigArray.size(), 1u);
    const t_configPanelExport& named = r.PanelExportConfigArray[0];
    EXPECT_EQ(named.nom, "Plotter");
    EXPECT_EQ(named.LayerOutilDecoupe, 5) << "a stored layer is kept";
    EXPECT_EQ(named.LayerOutilTrace, 1);
    EXPECT_EQ(named.LayerOutilFibre1, -1) << "format 3 keeps the fibre layer";
    EXPECT_FALSE(named.IsConfigFromExternalFile);
}

TEST_P(ConfigPanelExportTest, NamedRecordsHaveDefaultsOfTheirOwn) {
    // Neither record stores VectoriseNumbers, yet Text ends with false and Vector with true: the
    // default is worked out from the other values of the record. UnderlineChars is not stored
    // either and becomes true for Text, while the working record defaults to false.
    store.Write({{"PanelExport\\configs\\Text", "FileFormatIndex", "6"},
                 {"PanelExport\\configs\\Text", "ReefStripePosition", "2"},
                 {"PanelExport\\configs\\Text", "UCModeIndex", "1"},
                 {"PanelExport\\configs\\Vector", "FileFormatIndex", "2"},
                 {"PanelExport\\configs\\Vector", "FiberPathInTracingLayer", "1"},
                 {"Misc\\ExportDatDescriptionFile", "Active", "1"},
                 {"PanelExport\\IncludeDetailMark", "active", "1"}});
    t_configRecord r = store.Load();
    ASSERT_EQ(r.PanelExportConfigArray.size(), 2u);
    EXPECT_TRUE(r.PanelExportConfigArray[0].UnderlineChars);
    EXPECT_FALSE(r.PanelExportConfigArray[0].VectoriseNumbers);
    EXPECT_EQ(r.PanelExportConfigArray[0].ReefStripePosition, 2);
    EXPECT_EQ(r.PanelExportConfigArray[0].UCorGCodeMode, 1);
    EXPECT_TRUE(r.PanelExportConfigArray[1].VectoriseNumbers);
    EXPECT_TRUE(r.PanelExportConfigArray[1].SameToolOrLayerForAllFibreGroups);
    EXPECT_TRUE(r.PanelExportConfigArray[1].IncludeDATFIBFiles) << "= Misc.ExportDatFibDescriptionFile";
    EXPECT_TRUE(r.PanelExport.IncludeDATFIBFiles);
    EXPECT_EQ(r.PanelExport.IncludeDetailMark, 1) << "from the older flag";
}

TEST_P(ConfigPanelExportTest, SaveThenLoadGivesTheSameRecords) {
    // Loading first gives the untouched fields the values that an empty store yields, so the
    // whole-record comparison below is about the fields changed here.
    t_configTarv2004 settings;
    store.Load(settings);
    t_configPanelExport record = settings.f_config.PanelExport;
    record.FileFormat = 2;
    record.IncludeDetailMark = 2;
    record.DefaultEmail = "loft@example.org";
    record.UnderlineChars = true;
    record.NumberZoneIDidZPatches = true;
    record.YarnsExtSeams = 0.125f;
    record.LayerOutilTrace_Telltale = 7;
    record.SameToolOrLayerForAllFibreGroups = true;
    // Load fills missing layers, so the expected record must be filled as well; otherwise a layer
    // left at -1 here could come back with a number and break the comparison.
    fill_panel_export_layers(record); // what every load does
    settings.f_config.PanelExport = record;
    t_configPanelExport named = record;
    named.nom = "Cutter";
    named.UnderlineChars = false;
    // The layers were filled for format 2 and are now carried by a record of format 7. They must
    // come back unchanged.
    named.FileFormat = 7;
    named.LayerOutilMarker = 12;
    settings.f_config.PanelExportConfigArray = {named};
    settings.f_config.PanelExportConfigPanelExportEnCours = 0;
    settings.f_config.PanelExportShowCalculationTime = true;
    store.Save(settings);

    // The value 2 is written twice: as a plain flag under the older key, where true is -1 in the
    // file and 1 in the registry, and as the full number under IncludeDetailMark2.
    EXPECT_EQ(store.Text("PanelExport\\IncludeDetailMark", "active"),
              GetParam() == ConfigPlace::File ? "-1" : "1");
    EXPECT_EQ(store.Text("PanelExport\\IncludeDetailMark2", "active"), "2");
    // Stored as an integer in millionths: 0.005 * 1000000 = 5000.
    EXPECT_EQ(store.Text("PanelExport\\CoeffLissageYarns1", "val"), "5000");
    t_configRecord r = store.Load();
    EXPECT_EQ(r.PanelExport, record);
    ASSERT_EQ(r.PanelExportConfigArray.size(), 1u);
    EXPECT_EQ(r.PanelExportConfigArray[0], named);
    EXPECT_EQ(r.PanelExportConfigPanelExportEnCours, 0);
    EXPECT_TRUE(r.PanelExportShowCalculationTime);
}

TEST(ConfigPanelExportFile, WritesExactlyTheGivenRecords) {
    ConfigFolders folders;
    std::string file = folders.temp.file("export.xml");
    // An empty list still writes the configs key. The result is 1 here and also for two records
    // below, so it reports success and is not a count.
    EXPECT_EQ(SavePanelExportConfigsToFile(file, {}), 1);
    t_LmvXMLIniFile empty(file);
    empty.LoadData();
    EXPECT_TRUE(empty.KeyExists("TarvanoPanelExportSettings\\PanelExport\\configs"));
    EXPECT_FALSE(empty.KeyExists("TarvanoPanelExportSettings\\PanelExport\\configs\\Any"));

    t_configPanelExport a;
    a.nom = "A";
    a.FileFormat = 9;
    t_configPanelExport b = a;
    b.nom = "B";
    EXPECT_EQ(SavePanelExportConfigsToFile(file, {a, b}), 1);
    // A second reader is needed because the first one holds what it loaded before the file was
    // written again. The fallback -1 cannot be mistaken for the expected 9.
    t_LmvXMLIniFile written(file);
    written.LoadData();
    EXPECT_EQ(
        written.ReadInteger("TarvanoPanelExportSettings\\PanelExport\\configs\\B", "FileFormatIndex", -1), 9);
}

TEST(ConfigPanelExportList, OwnsItsRecords) {
    t_listeConfigPanelExport list;
    for (const char* name : {"A", "B", "C"}) {
        auto record = std::make_unique<t_configPanelExport>();
        record->nom = name;
        // Ownership moves into the list, so record is null after this call.
        list.Add(std::move(record));
    }
    EXPECT_EQ(list.get_ConfigPanelExport(1).nom, "B");
    // Removal closes the gap: A, B, C becomes A, C, so index 1 now gives C and index 2 is out of
    // range and throws.
    list.supprimer(1);
    EXPECT_EQ(list.get_ConfigPanelExport(1).nom, "C");
    EXPECT_THROW(list.get_ConfigPanelExport(2), EListError);
    list.vider();
    EXPECT_EQ(list.GetCount(), 0);
}

} // namespace
} // namespace tv
