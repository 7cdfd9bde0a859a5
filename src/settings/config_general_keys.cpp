// The general options: Misc, Units, Admin, the new-sail wizard, the actions window and the
// most-recently-used lists.
#include "settings/config_io.h"

#include <algorithm>

namespace tv {

namespace {

// Saving more often than every 30 seconds would stall the work it protects.
void raise_auto_save_interval(ConfigValue& value) {
    // std::get throws unless the variant holds an int32_t, so this hook fits Int rows alone. It
    // runs after the read and before the field is set: a stored 10 reaches the field as 30, a
    // stored 45 stays 45, and zero or a negative number also becomes 30. The next save writes the
    // raised number unless the field has changed meanwhile.
    value = std::max<int32_t>(std::get<int32_t>(value), 30);
}

// Stored names and field names are independent: the value Active in section TarvanoOnline fills
// Misc.ShowTNO, and section MultiTouchTablet fills two fields through its values Active and
// Defined. Renaming a field therefore leaves existing settings readable, while changing a section
// or value name makes the loader miss what was stored and fall back to the default.
ConfigTable<t_configRecord> misc_keys() {
    // Rows are read from top to bottom, which matters for MouldEditorModeStackedProfiles: its
    // default is copied from the field of MouldEditorVert, so that row has to stay above it. With
    // MouldEditorVert stored as true and no stacked mode stored, the stacked mode loads as true; a
    // stored false still wins, and the false passed to its bool_key plays no part. The real_key
    // rows are stored in millionths, so a scale of 1.25 is written as 1250000 and the default 1 as
    // 1000000.
    return {
        bool_key("ShowFontSizeWarning", "Active", true, TV_CONFIG_FIELD(Misc.ShowFontSizeWarning)),
        bool_key("UseOldStyleDialogs", "Active", true, TV_CONFIG_FIELD(Misc.UseOldStyleDialogs)),
        bool_key("AddProjectFolderToQuickAccess", "Active", true,
                 TV_CONFIG_FIELD(Misc.AddProjectFolderToQuickAccess)),
        bool_key("BackUpSettingsInRegistry", "Active", true, TV_CONFIG_FIELD(Misc.BackUpSettingsInRegistry)),
        bool_key("CheckVariablesBeforePanelExport", "Active", true,
                 TV_CONFIG_FIELD(Misc.CheckVariablesBeforePanelExport)),
        bool_key("CheckBroadseamsBeforePanelExport", "Active", true,
                 TV_CONFIG_FIELD(Misc.CheckBroadseamsBeforePanelExport)),
        bool_key("CheckSlidesPosBeforePanelExport", "Active", true,
                 TV_CONFIG_FIELD(Misc.CheckSlidesPosBeforePanelExport)),
        bool_key("CheckSeamsOrientationBeforePanelExport", "Active", true,
                 TV_CONFIG_FIELD(Misc.CheckSeamsOrientationBeforePanelExport)),
        bool_key("CheckSymmetryBeforePanelExport", "Active", true,
                 TV_CONFIG_FIELD(Misc.CheckSymmetryBeforePanelExport)),
        bool_key("FileSavingCompatibilityMode", "Active", true,
                 TV_CONFIG_FIELD(Misc.FileSavingCompatibilityMode)),
        bool_key("AutoSaveTnqFile", "Active", true, TV_CONFIG_FIELD(Misc.AutoSaveTnqFile)),
        bool_key("PrintoutUseDefaultPrinterDefinition", "Active", true,
                 TV_CONFIG_FIELD(Misc.PrintoutUseDefaultPrinterDefinition)),
        bool_key("DisableLightOnDestroy", "Active", true, TV_CONFIG_FIELD(Misc.DisableLightOnDestroy)),
        bool_key("SaveErrorLog", "Active", true, TV_CONFIG_FIELD(Misc.SaveErrorLog)),
        bool_key("RigTreeViewExpandNodesThatContainSails", "Active", true,
                 TV_CONFIG_FIELD(Misc.RigTreeViewExpandNodesThatContainSails)),
        bool_key("ShowLabelsForNewOpenSaveButtons", "Active", true,
                 TV_CONFIG_FIELD(Misc.ShowLabelsForNewOpenSaveButtons)),
        bool_key("ShowPanelLayoutButton", "Active", true, TV_CONFIG_FIELD(Misc.ShowPanelLayoutButton)),
        bool_key("ActionToolbarAlwaysOnTop", "Active", true, TV_CONFIG_FIELD(Misc.ActionToolbarAlwaysOnTop)),
        bool_key("FibreScriptsToolbarAlwaysOnTop", "Active", true,
                 TV_CONFIG_FIELD(Misc.FibreScriptsToolbarAlwaysOnTop)),
        bool_key("ShortcutsToolbarAlwaysOnTop", "Active", true,
                 TV_CONFIG_FIELD(Misc.ShortcutsToolbarAlwaysOnTop)),
        bool_key("Undo", "Active", false, TV_CONFIG_FIELD(Misc.Undo)),
        bool_key("VPNFileSaving", "Active", false, TV_CONFIG_FIELD(Misc.VPNFileSaving)),
        bool_key("ProposeSavePrintoutWhenSaveSail", "Active", false,
                 TV_CONFIG_FIELD(Misc.ProposeSavePrintoutWhenSaveSail)),
        bool_key("LockFilesWhenOpened", "Active", false, TV_CONFIG_FIELD(Misc.LockFilesWhenOpened)),
        bool_key("AutoLoadSailsIfTnqFileFound", "Active", false,
                 TV_CONFIG_FIELD(Misc.AutoLoadSailsIfTnqFileFound)),
        bool_key("AlwaysSaveRelativeFilePathsInTnqFiles", "Active", false,
                 TV_CONFIG_FIELD(Misc.AlwaysSaveRelativeFilePathsInTnqFiles)),
        bool_key("PrintoutDateIsPresentDay", "Active", false, TV_CONFIG_FIELD(Misc.PrintoutDateIsPresentDay)),
        bool_key("PrintOutAskCleanIfNewFilename", "Active", false,
                 TV_CONFIG_FIELD(Misc.PrintOutAskCleanIfNewFilename)),
        bool_key("ActivateExceptions", "Active", false, TV_CONFIG_FIELD(Misc.ActivateExceptions)),
        bool_key("ShowMemoryUsageInformation", "Active", false,
                 TV_CONFIG_FIELD(Misc.ShowMemoryUsageInformation)),
        bool_key("DefaultAutoApplyMouldEditor", "Active", false,
                 TV_CONFIG_FIELD(Misc.DefaultAutoApplyMouldEditor)),
        bool_key("DefaultAutoApplyOutlineEditor", "Active", false,
                 TV_CONFIG_FIELD(Misc.DefaultAutoApplyOutlineEditor)),
        bool_key("InvertMouseWheelZoom", "Active", false, TV_CONFIG_FIELD(Misc.InvertMouseWheelZoom)),
        bool_key("OpenedActionToolbar", "Active", false, TV_CONFIG_FIELD(Misc.OpenedActionToolbar)),
        bool_key("GroupOutlineProfilesBroadseamsWindows", "Active", false,
                 TV_CONFIG_FIELD(Misc.GroupOutlineProfilesBroadseamsWindows)),
        bool_key("MultiTouchTablet", "Active", false, TV_CONFIG_FIELD(Misc.IsMultiTouchTablet)),
        bool_key("MultiTouchTablet", "Defined", false, TV_CONFIG_FIELD(Misc.IsMultiTouchTabletDefined)),
        bool_key("Autosave", "Active", true, TV_CONFIG_FIELD(Misc.AutoSaveSails)),
        bool_key("Autosave", "ActiveRig", false, TV_CONFIG_FIELD(Misc.AutoSaveRig)),
        bool_key("Autosave", "AutoSaveRigIncludeMeshes", false,
                 TV_CONFIG_FIELD(Misc.AutoSaveRigIncludeMeshes)),
        int_key("Autosave", "TimeInterval", 60, TV_CONFIG_FIELD(Misc.AutoSaveTimeInterval))
            .OnLoad(raise_auto_save_interval),
        int_key("RecentFiles", "Number", 10, TV_CONFIG_FIELD(Misc.RecentFilesNumber)),
        // Read for the online window; never written back.
        int_key("TNO", "Con", 1, TV_CONFIG_FIELD(Misc.TNO)).LoadOnly(),
        bool_key("TarvanoOnline", "Active", true, TV_CONFIG_FIELD(Misc.ShowTNO)),
        bool_key("TNO2", "Value", false, TV_CONFIG_FIELD(Misc.TNO2)),
        int_key("TNO2", "LD", 0, TV_CONFIG_FIELD(Misc.TNO2LD)),
        int_key("Undo", "Level", 10, TV_CONFIG_FIELD(Misc.UndoLevel)),
        bool_key("ExportDatDescriptionFile", "Active", false,
                 TV_CONFIG_FIELD(Misc.ExportDatFibDescriptionFile)),
        int_key("TvkPublicFilesSavingMode", "val", 0, TV_CONFIG_FIELD(Misc.TvkPublicFilesSavingMode)),
        int_key("CSVFileExport", "Separator", 0, TV_CONFIG_FIELD(Misc.CSVFileExportSeparator)),
        real_key("PrintoutDrawingScale", "val", 1, TV_CONFIG_FIELD(Misc.PrintoutDrawingScale)),
        real_key("PrintoutFontScale", "val", 1, TV_CONFIG_FIELD(Misc.PrintoutFontScale)),
        real_key("DXFExportScaleFactor", "val", 1, TV_CONFIG_FIELD(Misc.DXFExportScaleFactor)),
        int_key("DefaultExportParamNbSlices", "val", 50, TV_CONFIG_FIELD(Misc.DefaultExportParamNbSlices)),
        int_key("DefaultExportParamNbPoints", "val", 50, TV_CONFIG_FIELD(Misc.DefaultExportParamNbPoints)),
        bool_key("OutlineEditorUnits", "OutlineEditorUnitAngleIsPercentage", true,
                 TV_CONFIG_FIELD(Misc.OutlineEditorUnitAngleIsPercentage)),
        bool_key("OutlineEditorUnits", "OutlineEditorUnitMaxCamberIsMeter", false,
                 TV_CONFIG_FIELD(Misc.OutlineEditorUnitMaxCamberIsMeter)),
        bool_key("OutlineEditorUnits", "OutlineEditorUnitMaxBendIsMeter", false,
                 TV_CONFIG_FIELD(Misc.OutlineEditorUnitMaxBendIsMeter)),
        bool_key("OutlineEditorUnits", "OutlineEditorUnitFrontBackIsMeter", false,
                 TV_CONFIG_FIELD(Misc.OutlineEditorUnitFrontBackIsMeter)),
        bool_key("OutlineEditorUnits", "OutlineEditorUnitCurveOffsetPointOffsetIsMeter", false,
                 TV_CONFIG_FIELD(Misc.OutlineEditorUnitCurveOffsetPointOffsetIsMeter)),
        bool_key("OutlineEditor", "OutlineEditorDisplayAllSails", false,
                 TV_CONFIG_FIELD(Misc.OutlineEditorDisplayAllSails)),
        bool_key("OutlineEditor", "OutlineEditorDisplayCurveOffsetTools", false,
                 TV_CONFIG_FIELD(Misc.OutlineEditorDisplayCurveOffsetTools)),
        bool_key("OutlineEditor", "OutlineEditorDisplayControlsForBezierCurvatureContinuity", true,
                 TV_CONFIG_FIELD(Misc.OutlineEditorDisplayControlsForBezierCurvatureContinuity)),
        int_key("MouldEditorUnits", "MouldEditorUnitAngle", 1, TV_CONFIG_FIELD(Misc.MouldEditorUnitAngle)),
        bool_key("MouldEditorUnits", "MouldEditorUnitMaxCamberIsMeter", false,
                 TV_CONFIG_FIELD(Misc.MouldEditorUnitMaxCamberIsMeter)),
        bool_key("MouldEditor", "MouldEditorDisplayAllSails", false,
                 TV_CONFIG_FIELD(Misc.MouldEditorDisplayAllSails)),
        bool_key("MouldEditor", "MouldEditorAlwaysUseLuffPosAsAbscissa", false,
                 TV_CONFIG_FIELD(Misc.MouldEditorAlwaysUseLuffPosAsAbscissa)),
        bool_key("MouldEditor", "MouldEditorDisplayCurvature", false,
                 TV_CONFIG_FIELD(Misc.MouldEditorDisplayCurvature)),
        bool_key("MouldEditor", "MouldEditorVert", false, TV_CONFIG_FIELD(Misc.MouldEditorVert)),
        bool_key("MouldEditor", "MouldEditorModeStackedProfiles", false,
                 TV_CONFIG_FIELD(Misc.MouldEditorModeStackedProfiles))
            .DefaultSameAs(TV_CONFIG_FIELD(Misc.MouldEditorVert)),
        bool_key("MouldEditor", "MouldEditorDisplayControlsForBezierCurvatureContinuity", true,
                 TV_CONFIG_FIELD(Misc.MouldEditorDisplayControlsForBezierCurvatureContinuity)),
        int_key("ImportCloudOfPoints", "NbPtsHoriz", 50, TV_CONFIG_FIELD(Misc.ImportCloudOfPointsNbPtsHoriz)),
        int_key("ImportCloudOfPoints", "NbPtsVert", 50, TV_CONFIG_FIELD(Misc.ImportCloudOfPointsNbPtsVert)),
        int_key("3DPtSelector", "PtColor", 32768, TV_CONFIG_FIELD(Misc.Color3DPtSelector)),
        int_key("DefaultSailGeometryAssociation", "Mode", 0,
                TV_CONFIG_FIELD(Misc.DefaultSailGeometryAssociationMode)),
        bool_key("DisplayWarningIfSailGeoHeadParamsDiffer", "Value", false,
                 TV_CONFIG_FIELD(Misc.DisplayWarningIfSailGeoHeadParamsDiffer)),
        bool_key("ShowSailMeasurementsChangedWarningIn3DView", "Value", true,
                 TV_CONFIG_FIELD(Misc.ShowSailMeasurementsChangedWarningIn3DView)),
        str_key("SailIdentSeparator", "Value", "/", TV_CONFIG_FIELD(Misc.SailIdentSeparator)),
        str_key("InstallationNumber", "Value", "", TV_CONFIG_FIELD(Misc.InstallationNumber)),
    };
}

// The unit and the digit count of one quantity share a section and differ by value name alone:
// Small holds both Unit and Digits. Section and name together must stay unique within the table,
// because two rows with the same pair would read and overwrite the same stored value.
ConfigTable<t_configRecord> units_keys() {
    // The unit constants are stored as plain integers, so renumbering them would change the
    // meaning of settings already saved. On loading, set_field gives uint8_t and t_Unite fields
    // the low byte only, while an int32_t field takes the whole number.
    return {
        int_key("Small", "Unit", TU_MM, TV_CONFIG_FIELD(Units.Small)),
        int_key("Large", "Unit", TU_M, TV_CONFIG_FIELD(Units.Large)),
        int_key("Angle", "Unit", TU_DEGRE, TV_CONFIG_FIELD(Units.Angle)),
        int_key("MassSmall", "Unit", TU_MASS_GR, TV_CONFIG_FIELD(Units.MassSmall)),
        int_key("MassLarge", "Unit", TU_MASS_KG, TV_CONFIG_FIELD(Units.MassLarge)),
        int_key("Small", "Digits", 1, TV_CONFIG_FIELD(Units.DigitsSmall)),
        int_key("Large", "Digits", 3, TV_CONFIG_FIELD(Units.DigitsLarge)),
        int_key("Angle", "Digits", 1, TV_CONFIG_FIELD(Units.DigitsAngle)),
        int_key("MassSmall", "Digits", 1, TV_CONFIG_FIELD(Units.DigitsMassSmall)),
        int_key("MassLarge", "Digits", 2, TV_CONFIG_FIELD(Units.DigitsMassLarge)),
    };
}

// The value name is spelled "value" in lower case here, while other tables use "Value" or "val".
// The store is handed the spelling exactly as written, so keep it when editing a row.
ConfigTable<t_configRecord> admin_keys() {
    // The builder fixes the stored form as well as the default: int_key goes through ReadInteger
    // and WriteInteger, bool_key through ReadBool and WriteBool. Switching a row between them
    // changes how settings already saved are read.
    return {
        int_key("MouldSurfaceMode", "value", 0, TV_CONFIG_FIELD(Admin.MouldSurfaceMode)),
        bool_key("ReportMemoryLeaks", "value", true, TV_CONFIG_FIELD(Admin.ReportMemoryLeaks)),
    };
}

// These rows fill the TNWizard fields, but the group is registered under the step and key
// TNBatch3, so that is the name to look for in the store.
ConfigTable<t_configRecord> wizard_keys() {
    // The defaults apply value by value: a store that holds ViewStyle but no ShowIntro keeps its
    // style and gets true for the intro.
    return {
        int_key("ViewStyle", "Value", 0, TV_CONFIG_FIELD(TNWizard.ViewStyle)),
        bool_key("ShowIntro", "Value", true, TV_CONFIG_FIELD(TNWizard.ShowIntro)),
    };
}

// ActiveSteps travels as one text that is neither split nor checked here, so its format is a
// matter for the code that fills and reads the field.
ConfigTable<t_configRecord> actions_keys() {
    // The rows do not depend on each other: ActiveSteps is loaded and saved even while
    // RestoreActiveSteps is false.
    return {
        bool_key("RestoreActiveSteps", "Value", false, TV_CONFIG_FIELD(TNActions.RestoreActiveSteps)),
        str_key("ActiveSteps", "Value", "", TV_CONFIG_FIELD(TNActions.ActiveSteps)),
    };
}

// The recent lists are read after Misc, whose RecentFilesNumber bounds them.
template <std::vector<std::string> ConfigRecentGroup::*List> void load_recent(ConfigSession& session) {
    // The list is a template parameter because the hooks of ConfigGroup are plain function
    // pointers that receive a session and nothing else; each instantiation gives one such
    // function. With RecentFilesNumber at 10 and twelve stored values, the first ten are kept;
    // zero or a negative number leaves the list empty.
    load_config_string_list(session, session.GetRecord().Recent.*List,
                            session.GetRecord().Misc.RecentFilesNumber);
}

// Prefix can be a template argument because it points to a named constant with static storage. A
// string literal written in its place would not compile.
template <std::vector<std::string> ConfigRecentGroup::*List, const char* Prefix>
void save_recent(ConfigSession& session) {
    // Saving applies no limit and writes the whole list; RecentFilesNumber takes effect again at
    // the next load.
    save_config_string_list(session, session.GetRecord().Recent.*List, Prefix);
}

// Values are named TvkFile0, TvkFile1 and so on. Loading accepts any value name found in the key,
// so entries written under a different prefix are still read, and the next save replaces them with
// names built from this one.
constexpr char kTvkPrefix[] = "TvkFile";
constexpr char kDesPrefix[] = "DesFile";
constexpr char kFolderPrefix[] = "ProjectFolder";

// Builds a group with no table rows: ReadTable and WriteTable have nothing to loop over, and the
// two hooks do the work on the list's own key.
ConfigGroup recent_group(std::string step, void (*load)(ConfigSession&), void (*save)(ConfigSession&)) {
    ConfigGroup group;
    // The step is copied, not moved, because the next line still needs its text.
    group.step = step;
    // The step RecentTvkFiles gives the key Recent\RecentTvkFiles. Each list needs a key of its
    // own, since saving one deletes every value of the open key and loading one takes whatever
    // values are there.
    group.key = "Recent\\" + step;
    // These are the after_ hooks and not load and save, which would replace the whole step; this
    // way the loader and the saver open and close the key around the call.
    group.after_load = load;
    group.after_save = save;
    return group;
}

} // namespace

// Appends without clearing, because the registration functions share one vector. The order of the
// calls below does not set the order of loading or saving, which follows the step lists; a step
// name used twice would leave the second group unreachable, as the lookup stops at the first
// match.
void add_general_config_groups(std::vector<ConfigGroup>& groups) {
    // Misc is loaded first because config_load_steps puts it there, not because it is registered
    // first.
    groups.push_back(config_group("Misc", "Misc", misc_keys()));
    groups.push_back(config_group("Units", "Units", units_keys()));
    groups.push_back(config_group("Admin", "Admin", admin_keys()));
    groups.push_back(config_group("TNBatch3", "TNBatch3", wizard_keys()));
    groups.push_back(config_group("TNActions", "TNActions", actions_keys()));
    // The load and save hooks of one group must name the same list member, or a list would be
    // saved under one key and come back into another field.
    groups.push_back(recent_group("RecentTvkFiles", load_recent<&ConfigRecentGroup::RecentTvkFiles>,
                                  save_recent<&ConfigRecentGroup::RecentTvkFiles, kTvkPrefix>));
    groups.push_back(recent_group("RecentDesFiles", load_recent<&ConfigRecentGroup::RecentDesFiles>,
                                  save_recent<&ConfigRecentGroup::RecentDesFiles, kDesPrefix>));
    groups.push_back(recent_group("RecentProjectFolders",
                                  load_recent<&ConfigRecentGroup::RecentProjectFolders>,
                                  save_recent<&ConfigRecentGroup::RecentProjectFolders, kFolderPrefix>));
}

} // namespace tv
