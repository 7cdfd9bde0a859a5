// The keys of the sail design and production sheet windows, the 3D view and its pictures, and
// string sails, through the settings file and through the registry copy.
#include "settings/config_io.h"

#include "platform/registry.h"
#include "settings/config_named_lists.h"
#include "settings/config_test_store.h"
#include "support/recording_notifier.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

using test::ConfigFolders;
using test::ConfigPlace;
using test::ConfigStore;

// Each TEST_P below runs once per storage place, so its expectations must hold for the settings
// file and for the registry copy alike.
class ConfigKeysTest : public ::testing::TestWithParam<ConfigPlace> {
protected:
    // Declared before the store, which is built from it. Members are destroyed in reverse order,
    // so the folders also outlast the store.
    ConfigFolders folders;
    ConfigStore store{folders, GetParam()};
};

// The result becomes part of the test name, where GoogleTest accepts only letters, digits and
// underscores and needs a different name for each place.
std::string place_name(const ::testing::TestParamInfo<ConfigPlace>& place) {
    return test::config_place_name(place.param);
}

INSTANTIATE_TEST_SUITE_P(Places, ConfigKeysTest, ::testing::Values(ConfigPlace::File, ConfigPlace::Registry),
                         place_name);

// ---- a record with a value of its own in every stored field --------------------------------

const std::vector<std::string> kStepsOfTheseKeys = {
    "BroadseamsWindow",          "FormCoupe",   "PanelLayout",
    "EvolutionRulesCreator",     "FabrikSheet", "View3D",
    "PresentationProperties",    "ThumbNail",   "Param3DScreenShotOptions",
    "ImageMappingCalc",          "GPSScene",    "SunPosParams",
    "PositionnementCamAdvanced", "StringSails", "StringSails2D"};

// Starts from the loaded defaults, lets fill_groups change the listed groups, then sets the lists
// and a few fixed values by hand. The manual part has to come last, or the filling could overwrite
// it.
t_configRecord record_with_values_of_its_own(const t_configRecord& defaults) {
    t_configRecord r = defaults;
    int counter = 0;
    test::fill_groups(kStepsOfTheseKeys, r, counter);
    r.FabrikSheet.RegistrySaveValid = true; // what every save writes
    // Differs from the -1 of an empty store and is a valid index into the two configurations set
    // below.
    r.FabrikSheet.FabrikSheetConfigEnCour = 1;

    t_configFabrikSheet sheet;
    sheet.nom = "Loft";
    // Both entries begin as copies, and the second then gets its own name and colour mode. The
    // names must differ in more than case, because a repeated name is not saved.
    r.FabrikSheet.configArray = {sheet, sheet};
    r.FabrikSheet.configArray[1].nom = "Customer copy";
    r.FabrikSheet.configArray[1].ColorMode = 2;

    t_visuViewPoint front;
    // Reals are stored as whole millionths, as the viewpoint test below shows with 785398 for
    // 0.785398, so no number here has more than six decimals.
    front.nom = "Front";
    front.viewPoint.modeProjection = t_modeProjection::MPOrtho;
    front.viewPoint.posOeil = {1.5f, -2.25f, 30.0f};
    front.viewPoint.posHaut = {0, 0, 1};
    front.viewPoint.largeurChampOrtho = 12.5f;
    t_visuViewPoint side = front;
    side.nom = "Side";
    side.viewPoint.modeProjection = t_modeProjection::MPPerspective;
    side.viewPoint.anglePerspectiveY = 0.785398f;
    r.View3D.viewPointsArray = {front, side};

    // A reference, so the edits below go straight into the record that is returned.
    ConfigStringSail2DGroup& layout = r.StringSail2D;
    layout.DefaultSettings.Name = "Default";
    // Copied after the filling, so it carries the filled one-piece values apart from the four
    // fields changed below.
    t_loopSettings named = layout.LoopModeOnePieceSettings;
    named.Name = "Machine B";
    named.PathExtDueToHeadWidth = false;
    named.LoopMode = 3;
    named.FixedExtension = 0.75f;
    layout.LoopSettingsArray = {layout.LoopModePanelByPanelSettings, named};
    // Filled by position: a member added or moved inside the scrim group struct would shift these
    // values.
    layout.AddScrimGroupSettingsArray = {{"diagonal", 0.2f, 0.1f, 0.5f, -0.5f, 1000.0f, 1}};
    // An empty store gives one built-in batten group, so only a list saved as empty can show that
    // emptiness itself is stored.
    layout.AddBattenGroupSettingsArray.clear();
    return r;
}

TEST_P(ConfigKeysTest, SaveThenLoadGivesTheSameRecord) {
    t_configRecord defaults = store.Load();
    t_configRecord saved = record_with_values_of_its_own(defaults);
    // Guards the test itself: if the filling changed nothing, the comparisons below would hold
    // even for a save that writes nothing.
    ASSERT_NE(saved.BroadseamsWindow, defaults.BroadseamsWindow);
    t_configRecord r = store.RoundTrip(saved);

    // Groups are compared one at a time, so a failure names the group that lost a value.
    EXPECT_EQ(r.BroadseamsWindow, saved.BroadseamsWindow);
    EXPECT_EQ(r.FormCoupe, saved.FormCoupe);
    EXPECT_EQ(r.PanelLayout, saved.PanelLayout);
    EXPECT_EQ(r.EvolutionRulesCreator, saved.EvolutionRulesCreator);
    EXPECT_EQ(r.FabrikSheet, saved.FabrikSheet);
    EXPECT_EQ(r.View3D, saved.View3D);
    EXPECT_EQ(r.PresentationProperties, saved.PresentationProperties);
    EXPECT_EQ(r.ThumbNail, saved.ThumbNail);
    EXPECT_EQ(r.Param3DScreenShotOptions, saved.Param3DScreenShotOptions);
    EXPECT_EQ(r.ImageMappingCalc, saved.ImageMappingCalc);
    EXPECT_EQ(r.GPSScene, saved.GPSScene);
    EXPECT_EQ(r.SunPosParams, saved.SunPosParams);
    EXPECT_EQ(r.PositionnementCamAdvanced, saved.PositionnementCamAdvanced);
    EXPECT_EQ(r.StringSails, saved.StringSails);
    // The list is compared before the group that contains it, so a failure shows whether the list
    // is to blame.
    EXPECT_EQ(r.StringSail2D.LoopSettingsArray, saved.StringSail2D.LoopSettingsArray);
    EXPECT_EQ(r.StringSail2D, saved.StringSail2D);
    EXPECT_TRUE(r.StringSail2D.AddBattenGroupSettingsArray.empty()) << "an empty list stays empty";
}

// ---- sail design and production sheets -------------------------------------------------------

TEST_P(ConfigKeysTest, AnEmptyStoreGivesTheDesignDefaults) {
    // Nothing has been written yet, so each value below is the default that loading supplies for a
    // missing entry.
    t_configRecord r = store.Load();
    const auto& b = r.BroadseamsWindow;
    EXPECT_EQ(b.BeforeBroadseamingPanelsNumber, 8);
    EXPECT_EQ(b.EdgesDivisionCount, 8);
    EXPECT_EQ(b.LeechPanelSize, 10.0f);
    EXPECT_TRUE(b.ShowVerticalCurvesMillimeter);
    EXPECT_FALSE(b.UnitIsPercentage);
    EXPECT_FALSE(b.DetailsDisplayValuesInPercentage);
    EXPECT_TRUE(b.DetailsDisplayValuesInMM);
    EXPECT_EQ(b.ScaleVisuVerticalCurves, 5.0f);
    EXPECT_EQ(b.BroadseamsValuesDisplayMode, 2);
    EXPECT_FLOAT_EQ(b.AfterBroadseamingLimiteLargeurPanneauRatioCorde, 0.33f);

    EXPECT_TRUE(r.FormCoupe.UseGlobalIDsForPatches);
    EXPECT_FLOAT_EQ(r.FormCoupe.PreNestDefaultMaterialWidth, 1.37f);
    EXPECT_FLOAT_EQ(r.FormCoupe.PreNestDefaultSlidingThresholdAngle, 0.05236f);
    EXPECT_FALSE(r.FormCoupe.CoupeDialogKeepOpened);
    EXPECT_EQ(r.PanelLayout.DefaultMeshingMethodSeamLayout, 3);
    EXPECT_EQ(r.PanelLayout.DefaultMeshingMethodPatchLayout, 2);
    EXPECT_FLOAT_EQ(r.PanelLayout.StraightEdgeAccuracy, 0.0002f);

    const t_arrayVSig& significant = r.EvolutionRulesCreator.ArrayOfSignificantValues;
    // Expected are 0.001 for indexes 0 to 3, 1 for 4 and 5, and 0.01 from 6 on. The loop follows
    // the size of the array, so an added element is expected to be 0.01 too.
    for (size_t i = 0; i < significant.size(); ++i)
        EXPECT_FLOAT_EQ(significant[i], i < 4 ? 0.001f : i < 6 ? 1.0f : 0.01f) << i;

    EXPECT_TRUE(r.FabrikSheet.configArray.empty());
    EXPECT_EQ(r.FabrikSheet.FabrikSheetConfigEnCour, -1);
    // Stays false until a save has been made; the production sheet test below sees it turn true.
    EXPECT_FALSE(r.FabrikSheet.RegistrySaveValid);
    EXPECT_TRUE(r.FabrikSheet.PanelsNumbering_UseGlobalID);
    EXPECT_FALSE(r.FabrikSheet.PatchesNumbering_UseZoneID);
    EXPECT_TRUE(r.FabrikSheet.DispPatchMat);
}

// Reading order inside the group matters: a missing detail value takes its default from one read
// before it. SlicesNumber 12 reaches EdgesDivisionCount, which is 8 for an empty store, and
// UnitIsPercentage 1 switches the details from millimetres to percentages.
TEST_P(ConfigKeysTest, BroadseamDefaultsFollowTheValuesJustRead) {
    store.Write({{"BroadseamsWindow\\SlicesNumber", "Value", "12"},
                 {"BroadseamsWindow\\PercentageMode", "Value", "3"},
                 {"BroadseamsWindow\\UnitIsPercentage", "Value", "1"}});
    // Binding to a member of a returned temporary keeps the whole record alive until the end of
    // the test. Going through a function that returns a reference into the record would not.
    const auto& b = store.Load().BroadseamsWindow;
    EXPECT_EQ(b.EdgesDivisionCount, 12);
    EXPECT_EQ(b.DetailsPercentageMode, 3);
    EXPECT_TRUE(b.DetailsDisplayValuesInPercentage);
    EXPECT_FALSE(b.DetailsDisplayValuesInMM);
}

TEST_P(ConfigKeysTest, AProductionSheetConfigurationTakesItsDefaultsFromItsOwnValues) {
    // Each configuration gets a single value and the group gets one of its own, so the checks can
    // tell which level a default came from.
    store.Write({{"FabrikSheet\\FabrikSheetConfig\\Zones", "UseZoneNumbering", "1"},
                 {"FabrikSheet\\FabrikSheetConfig\\Colours", "BlackAndWhite", "0"},
                 {"FabrikSheet\\UseZoneNumbering", "Value", "1"}});
    t_configRecord r = store.Load();
    // Writing a value below a configuration key is enough to create the entry, and the last part
    // of the key becomes its name.
    ASSERT_EQ(r.FabrikSheet.configArray.size(), 2u);
    const t_configFabrikSheet& zones = r.FabrikSheet.configArray[0];
    EXPECT_EQ(zones.nom, "Zones");
    // UseZoneNumbering 1 turns global numbering off and zone numbering on, for panels and patches
    // together.
    EXPECT_FALSE(zones.PanelsNumbering_UseGlobalID);
    EXPECT_FALSE(zones.PatchesNumbering_UseGlobalID);
    EXPECT_TRUE(zones.PanelsNumbering_UseZoneID);
    EXPECT_TRUE(zones.PatchesNumbering_UseZoneID);
    // Without a BlackAndWhite value the colour mode is 0, while the stored BlackAndWhite 0 of the
    // other configuration gives 1.
    EXPECT_EQ(zones.ColorMode, 0);
    EXPECT_EQ(zones.DesignerName, "?");
    EXPECT_EQ(zones.PenWidth, 3);
    EXPECT_EQ(zones.MeasurementSizeMinDefTetiere, "0.1");
    const t_configFabrikSheet& colours = r.FabrikSheet.configArray[1];
    EXPECT_EQ(colours.ColorMode, 1);
    // Still true although the group itself has UseZoneNumbering 1: a configuration does not
    // inherit from the group around it.
    EXPECT_TRUE(colours.PanelsNumbering_UseGlobalID);
    EXPECT_FALSE(r.FabrikSheet.PanelsNumbering_UseGlobalID);
    EXPECT_TRUE(r.FabrikSheet.PatchesNumbering_UseZoneID);

    // The next save writes ColorMode and no BlackAndWhite, and marks the save as complete.
    t_configTarv2004 settings;
    settings.f_config = r;
    store.Save(settings);
    EXPECT_EQ(store.Text("FabrikSheet\\FabrikSheetConfig\\Colours", "ColorMode"), "1");
    // The value was written at the start of the test, so the save must remove the old entry and
    // not merely leave it out.
    EXPECT_FALSE(store.Holds("FabrikSheet\\FabrikSheetConfig\\Colours", "BlackAndWhite"));
    EXPECT_EQ(store.Text("FabrikSheet\\FabrikSheetConfig", "indexFabrikSheetConfEnCour"), "-1");
    EXPECT_TRUE(store.Load().FabrikSheet.RegistrySaveValid);
}

// ---- 3D view and pictures ------------------------------------------------------------------

TEST_P(ConfigKeysTest, AnEmptyStoreGivesTheViewDefaults) {
    t_configRecord r = store.Load();
    const auto& v = r.View3D;
    EXPECT_TRUE(v.viewPointsArray.empty());
    EXPECT_EQ(v.BackGroundColor, 12290133);
    EXPECT_EQ(v.ReferencePlanColor, 12268305);
    EXPECT_EQ(v.ReferencePlanGridSize, 5.0f);
    EXPECT_EQ(v.LineWidth, 0.75f);
    // Compared with EXPECT_FLOAT_EQ, which allows four units in the last place, because 0.02 has
    // no exact binary form. Values such as 0.75 and 500 are exact and can use EXPECT_EQ.
    EXPECT_FLOAT_EQ(v.NearClipPlanDist, 0.02f);
    EXPECT_EQ(v.FarClipPlanDist, 500.0f);
    EXPECT_EQ(v.VerticalsEnd, 100.0f);
    EXPECT_EQ(v.SectionsNumber, 10);
    EXPECT_EQ(v.FactRotation, 1.0f);
    EXPECT_TRUE(v.HideSailsAssociatedToHiddenGeometries);
    EXPECT_FALSE(v.DisplayProfilsInduits);
    EXPECT_EQ(v.ModeCouleurAffichageCourburesGauss, 4);
    EXPECT_EQ(v.SleepingModeSpeed, 5);

    const auto& s = r.Param3DScreenShotOptions;
    EXPECT_EQ(s.ImageWidth, 150);
    EXPECT_EQ(s.ImageHeight, 200);
    EXPECT_EQ(s.BackgroundColorR, 250);
    EXPECT_EQ(s.BackgroundColorG, 0);
    EXPECT_EQ(s.BackgroundColorB, 200);
    EXPECT_EQ(s.JpegQuality, 80);
    EXPECT_EQ(s.WebSite, "");
    EXPECT_TRUE(s.WebSiteUseSSL);
    EXPECT_TRUE(s.ExportAnimatedGIF);
    EXPECT_EQ(s.WebNotes, "Notes:\r\n<i>Enter some information</i>\r\n<b>Using HTML code</b>");

    EXPECT_TRUE(r.PresentationProperties.ShowMeasurementTools);
    EXPECT_EQ(r.ThumbNail.View3DBackGroundColor, 12290133);
    EXPECT_EQ(r.ThumbNail.View3DLineWidth, 1.0f);
    EXPECT_EQ(r.ImageMappingCalc.OutlineMargin, -1.0f);
    EXPECT_EQ(r.ImageMappingCalc.PNGMaxWidth, -1);
    EXPECT_EQ(r.GPSScene.BoatTimeOffset, "00:00:00");
    EXPECT_EQ(r.GPSScene.CameraDayOffset, "0");
    EXPECT_EQ(r.SunPosParams.ObsUTCOffsetIndex, -1);
    // No built-in service or account: the look-up is set up by the user, over HTTPS by default.
    EXPECT_EQ(r.SunPosParams.TimeZoneService, "");
    EXPECT_EQ(r.SunPosParams.TimeZoneServiceUser, "");
    EXPECT_TRUE(r.SunPosParams.TimeZoneServiceUseSSL);
    EXPECT_EQ(r.PositionnementCamAdvanced.ViewScaleFactor, 0.5f);
}

TEST_P(ConfigKeysTest, StoredViewpointModesOutsideTheKnownOnesAreBroughtIntoRange) {
    // One mode lies above the known range and one below it, and the third viewpoint stores no mode
    // at all. Reals are written as millionths, so 2500000 stands for 2.5.
    store.Write({{"View3D\\ViewPoints\\Far", "modeProjection", "5"},
                 {"View3D\\ViewPoints\\Far", "posOeilZ", "2500000"},
                 {"View3D\\ViewPoints\\Below", "modeProjection", "-3"},
                 {"View3D\\ViewPoints\\Plain", "anglePerspectiveY", "785398"},
                 {"Param3DScreenShotOptions\\Options", "BackgroundColorR", "300"}});
    t_configTarv2004 settings;
    // Set before loading to show that the load clears it. This needs the form of Load that fills
    // an existing object.
    settings.f_config.View3D.TdxInputDLLRegistered = true;
    store.Load(settings);
    const auto& points = settings.f_config.View3D.viewPointsArray;
    ASSERT_EQ(points.size(), 3u);
    // Far comes before Below, so the entries are not sorted by name, and the indexes below rely on
    // the order in which they were written.
    EXPECT_EQ(points[0].nom, "Far");
    // Out-of-range modes go to the nearer end: 5 becomes MPOrtho and -3 becomes MPPerspective.
    EXPECT_EQ(points[0].viewPoint.modeProjection, t_modeProjection::MPOrtho);
    EXPECT_EQ(points[0].viewPoint.posOeil[2], 2.5f);
    EXPECT_EQ(points[1].viewPoint.modeProjection, t_modeProjection::MPPerspective);
    EXPECT_FLOAT_EQ(points[2].viewPoint.anglePerspectiveY, 0.785398f);
    EXPECT_FALSE(settings.f_config.View3D.TdxInputDLLRegistered) << "never stored, cleared by every load";
    // Unlike the projection mode, a colour part is not limited to its range but cut to one byte:
    // 300 - 256 = 44.
    EXPECT_EQ(settings.f_config.Param3DScreenShotOptions.BackgroundColorR, 44) << "the low byte of 300";
}

// ---- string sails --------------------------------------------------------------------------

TEST_P(ConfigKeysTest, AnEmptyStoreGivesTheBuiltInLoopsAndGroups) {
    t_configRecord r = store.Load();
    EXPECT_EQ(r.StringSails.RatioDisplayedFibersToTracedFibers, 100);
    EXPECT_EQ(r.StringSails.MaxDisplayedPasses, -1);
    EXPECT_FLOAT_EQ(r.StringSails.DPIAdjustmentAutoSecuCoeff, 1.2f);
    const auto& layout = r.StringSail2D;
    EXPECT_FLOAT_EQ(layout.PanelHemming, 0.06f);
    EXPECT_FLOAT_EQ(layout.ScrimXPlyAngle, 0.785398f);
    EXPECT_EQ(layout.MargeCnxSavedPaths, -1.0f);
    EXPECT_EQ(layout.DefaultSettings.Name, "Default");
    EXPECT_FLOAT_EQ(layout.DefaultSettings.ArcLoopsAccuracy, 0.017453f);
    EXPECT_EQ(layout.DefaultSettings.FixedExtension, 0.25f);
    EXPECT_TRUE(layout.DefaultSettings.PathExtDueToHeadWidth);
    EXPECT_EQ(layout.DefaultSettings.StraightConUTurnAngle, -1.0f);

    // Absent list keys give built-in entries. The order counts, since the checks read panel by
    // panel at index 0 and one piece at index 1.
    ASSERT_EQ(layout.LoopSettingsArray.size(), 2u);
    EXPECT_EQ(layout.LoopSettingsArray[0].Name, "Panel by panel");
    EXPECT_EQ(layout.LoopSettingsArray[0].LoopMode, 0);
    EXPECT_EQ(layout.LoopSettingsArray[1].Name, "One piece");
    EXPECT_EQ(layout.LoopSettingsArray[1].LoopMode, 1);
    EXPECT_TRUE(layout.LoopSettingsArray[1].AddPathStartAndEndExtensions);

    ASSERT_EQ(layout.AddScrimGroupSettingsArray.size(), 1u);
    EXPECT_EQ(layout.AddScrimGroupSettingsArray[0].Name, "default-horizontal");
    EXPECT_EQ(layout.AddScrimGroupSettingsArray[0].ScrimAngle2Rd, 1000.0f);
    ASSERT_EQ(layout.AddBattenGroupSettingsArray.size(), 1u);
    EXPECT_EQ(layout.AddBattenGroupSettingsArray[0].Name, "default");
    // The built-in group has values of its own, 0.1 and 0.5. They are not the defaults for a value
    // missing from a stored group, which are 0.15 and 0.4 in the bare section test.
    EXPECT_FLOAT_EQ(layout.AddBattenGroupSettingsArray[0].BattenMaxCamber, 0.1f);
    EXPECT_FLOAT_EQ(layout.AddBattenGroupSettingsArray[0].BattenMaxPosition, 0.5f);
}

TEST_P(ConfigKeysTest, StoredLoopsAndGroupsReplaceTheBuiltInOnes) {
    // Covers values that loading overrides, numbers in millionths, defaults taken from a
    // neighbouring value, and stored lists that take the place of the built-in ones.
    store.Write({{"StringSails2D\\LoopModeOnePiece", "LoopMode", "0"},
                 {"StringSails2D\\LoopModeOnePiece", "LoopOptimizeSavedPath", "1"},
                 {"StringSails2D\\LoopModeOnePiece", "TableLength", "20000000"},
                 {"StringSails2D\\Panel", "Extension", "333333"},
                 {"StringSails2D\\AddScrimGroupSettings\\Bare", "AddScrimGroupSettings_ScrimMode", "2"},
                 {"StringSails2D\\Settings\\Machine A", "PanelExtension", "400000"}});
    // Creates the key without any entry below it. That differs from an absent key, which would
    // bring back the built-in batten group.
    store.WriteKey("StringSails2D\\AddBattenGroupSettings");
    const auto& layout = store.Load().StringSail2D;
    // The stored 0 is not used: the one-piece block has mode 1 whatever the store says. The stored
    // LoopOptimizeSavedPath 1 has no effect on it either, while TableLength is read, 20000000
    // millionths giving 20.
    EXPECT_EQ(layout.LoopModeOnePieceSettings.LoopMode, 1);
    EXPECT_FALSE(layout.LoopModeOnePieceSettings.OptimizeSavedPath);
    EXPECT_EQ(layout.LoopModeOnePieceSettings.TableLength, 20.0f);
    EXPECT_EQ(layout.LoopModeOnePieceSettings.Name, "One piece");
    // Only the panel extension is stored, as 333333, and the missing fixed extension takes its
    // default from it.
    EXPECT_EQ(layout.DefaultSettings.FixedExtension, layout.DefaultSettings.PanelExtension);
    EXPECT_FLOAT_EQ(layout.DefaultSettings.FixedExtension, 0.333333f);

    // One entry, not three: stored loops replace the built-in pair. Machine A also takes its fixed
    // extension from its own panel extension of 0.4, not from the default block.
    ASSERT_EQ(layout.LoopSettingsArray.size(), 1u);
    EXPECT_EQ(layout.LoopSettingsArray[0].Name, "Machine A");
    EXPECT_FLOAT_EQ(layout.LoopSettingsArray[0].FixedExtension, 0.4f);
    EXPECT_EQ(layout.LoopSettingsArray[0].LoopMode, 0);
    ASSERT_EQ(layout.AddScrimGroupSettingsArray.size(), 1u);
    EXPECT_EQ(layout.AddScrimGroupSettingsArray[0].Name, "Bare");
    EXPECT_EQ(layout.AddScrimGroupSettingsArray[0].ScrimMode, 2);
    // Not stored for this group, so it takes the default for a single missing value.
    EXPECT_EQ(layout.AddScrimGroupSettingsArray[0].ScrimAngle3Rd, 1000.0f);
    EXPECT_TRUE(layout.AddBattenGroupSettingsArray.empty()) << "an existing empty key is an empty list";
}

TEST_P(ConfigKeysTest, ABareBattenSectionTakesThePerValueDefaults) {
    // The value Other only makes the section exist; none of the batten fields is stored.
    store.Write({{"StringSails2D\\AddBattenGroupSettings\\Bare", "Other", "x"}});
    const auto& battens = store.Load().StringSail2D.AddBattenGroupSettingsArray;
    ASSERT_EQ(battens.size(), 1u);
    EXPECT_FLOAT_EQ(battens[0].BattenMaxCamber, 0.15f);
    EXPECT_FLOAT_EQ(battens[0].BattenMaxPosition, 0.4f);
    EXPECT_EQ(battens[0].BattenNumberOfPasses, 5);
}

// ---- names of named entries ----------------------------------------------------------------

TEST(ConfigNames, RefusesEmptyNamesBackslashesAndNamesEqualIgnoringCase) {
    // An empty result means the name is accepted; otherwise the text gives the reason. The tests
    // check only that there is one, not its wording.
    EXPECT_EQ(config_name_refusal("Front", {"Side"}), "");
    EXPECT_NE(config_name_refusal("", {}), "");
    // A backslash separates the levels of a key, so a name containing one would be stored as a
    // nested key.
    EXPECT_NE(config_name_refusal("a\\b", {}), "");
    // The match is the second name in the list, so the search must not stop at the first one.
    EXPECT_NE(config_name_refusal("FRONT", {"Side", "front"}), "");
    // The bytes are the UTF-8 forms of a capital and a small accented e. A hex escape runs on over
    // further hex digits, which is harmless here only because n is not one.
    EXPECT_EQ(config_name_refusal("Fr\xC3\x89nt", {"fr\xC3\xA9nt"}), "") << "only ASCII letters ignore case";
}

TEST_P(ConfigKeysTest, EntriesWhoseNamesCannotBeStoredAreSkippedAndReportedOnce) {
    // Created before the save so that it is in place when the refused names are reported.
    test::RecordingNotifier notifier;
    t_configTarv2004 settings;
    store.Load(settings);
    auto& points = settings.f_config.View3D.viewPointsArray;
    // An empty store gives no viewpoints, so this makes all five. Three will be refused: the empty
    // name, the repeat of Front in capitals and the one with a backslash.
    points.resize(5);
    points[0].nom = "Front";
    // This width and the 2 given to the repeated name show later which of the two was stored.
    points[0].viewPoint.largeurChampOrtho = 1;
    points[1].nom = "";
    points[2].nom = "FRONT";
    points[2].viewPoint.largeurChampOrtho = 2;
    points[3].nom = "Deck\\Aft";
    points[4].nom = "Top";
    // Index 0 exists because an empty store gives one built-in scrim group.
    settings.f_config.StringSail2D.AddScrimGroupSettingsArray[0].Name = "";
    store.Save(settings);

    // One message covers the whole save, although the refused names come from two different lists.
    ASSERT_EQ(notifier.messages.size(), 1u);
    const std::string& message = notifier.messages[0];
    EXPECT_NE(message.find("\"FRONT\""), std::string::npos) << message;
    EXPECT_NE(message.find("\"Deck\\Aft\""), std::string::npos) << message;
    // An entry without a name cannot be quoted, so the message has to give the list it belongs to.
    EXPECT_NE(message.find("AddScrimGroupSettings"), std::string::npos) << message;

    t_configRecord r = store.Load();
    ASSERT_EQ(r.View3D.viewPointsArray.size(), 2u);
    EXPECT_EQ(r.View3D.viewPointsArray[0].nom, "Front");
    EXPECT_EQ(r.View3D.viewPointsArray[0].viewPoint.largeurChampOrtho, 1.0f)
        << "the first of equal names is kept";
    EXPECT_EQ(r.View3D.viewPointsArray[1].nom, "Top");
    // The only group was refused, so the list is stored as empty and the built-in group does not
    // come back.
    EXPECT_TRUE(r.StringSail2D.AddScrimGroupSettingsArray.empty());
}

// ---- registry copy: one write per save ------------------------------------------------------

TEST(ConfigRegistryCopy, ASaveWritesTheFileOnceAndALoadAtMostOnce) {
    ConfigFolders folders;
    ConfigStore store(folders, ConfigPlace::Registry);
    t_configTarv2004 settings;
    store.Load(settings);
    // Many entries make a write per value show up in the count. Their names must differ, or the
    // repeated ones would be skipped and the size check below would fail.
    settings.f_config.View3D.viewPointsArray.resize(20);
    for (size_t i = 0; i < 20; ++i)
        settings.f_config.View3D.viewPointsArray[i].nom = "View " + std::to_string(i);

    // The counter belongs to the class and not to this store, so earlier tests may have raised it
    // and only the difference is meaningful.
    uint64_t before = Registry::GetFileWriteCount();
    store.Save(settings);
    EXPECT_EQ(Registry::GetFileWriteCount(), before + 1);

    before = Registry::GetFileWriteCount();
    t_configTarv2004 loaded;
    store.Load(loaded);
    // The first load may create keys that are still missing, and all of that has to fit into a
    // single write.
    EXPECT_LE(Registry::GetFileWriteCount(), before + 1);
    EXPECT_EQ(loaded.f_config.View3D.viewPointsArray.size(), 20u);
    before = Registry::GetFileWriteCount();
    store.Load(loaded);
    EXPECT_EQ(Registry::GetFileWriteCount(), before) << "every key the load opens exists by now";
}

TEST(ConfigRegistryCopy, ASaveFailingHalfwayLeavesTheFileAsItWas) {
    ConfigFolders folders;
    ConfigStore store(folders, ConfigPlace::Registry);
    t_configTarv2004 settings;
    store.Load(settings);
    settings.f_config.FormCoupe.PreNestDefaultMaterialWidth = 2.5f;
    // This completed save sets the state that the failing one must leave in place, with a width of
    // 2.5.
    store.Save(settings);
    std::string before = test::read_text(Registry::CurrentUserFile());

    // A text the registry cannot hold stops the save in the middle.
    settings.f_config.FormCoupe.PreNestDefaultMaterialWidth = 3.5f;
    // The length of 9 is needed, four letters, the null character and four more. Without it the
    // string would end at the null and hold just "boat", which could be stored.
    settings.f_config.GPSScene.BoatFile = std::string("boat\0file", 9);
    EXPECT_THROW(store.Save(settings), ERegistryException);
    // The whole text is compared, so values written before the failure would show up as well, not
    // only the changed width.
    EXPECT_EQ(test::read_text(Registry::CurrentUserFile()), before);
    // The load must not see the 3.5 either, so the unfinished changes may not linger in memory
    // once the save has thrown.
    EXPECT_EQ(store.Load().FormCoupe.PreNestDefaultMaterialWidth, 2.5f);
}

} // namespace
} // namespace tv
