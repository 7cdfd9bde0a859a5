// The general options: Misc, Units, Admin, the new-sail wizard, the actions window and the
// most-recently-used lists.
#include "settings/config_io.h"

#include <algorithm>

namespace tv {

namespace {

// Saving more often than every 30 seconds would stall the work it protects.
void raise_auto_save_interval(t_configValue& value) {
    value = std::max<int32_t>(std::get<int32_t>(value), 30);
}

t_configTable<t_configRecord> misc_keys() {
    return {
        BoolKey("ShowFontSizeWarning", "Active", true, TV_CONFIG_FIELD(Misc.ShowFontSizeWarning)),
        BoolKey("UseOldStyleDialogs", "Active", true, TV_CONFIG_FIELD(Misc.UseOldStyleDialogs)),
        BoolKey("AddProjectFolderToQuickAccess", "Active", true,
                TV_CONFIG_FIELD(Misc.AddProjectFolderToQuickAccess)),
        BoolKey("BackUpSettingsInRegistry", "Active", true, TV_CONFIG_FIELD(Misc.BackUpSettingsInRegistry)),
        BoolKey("CheckVariablesBeforePanelExport", "Active", true,
                TV_CONFIG_FIELD(Misc.CheckVariablesBeforePanelExport)),
        BoolKey("CheckBroadseamsBeforePanelExport", "Active", true,
                TV_CONFIG_FIELD(Misc.CheckBroadseamsBeforePanelExport)),
        BoolKey("CheckSlidesPosBeforePanelExport", "Active", true,
                TV_CONFIG_FIELD(Misc.CheckSlidesPosBeforePanelExport)),
        BoolKey("CheckSeamsOrientationBeforePanelExport", "Active", true,
                TV_CONFIG_FIELD(Misc.CheckSeamsOrientationBeforePanelExport)),
        BoolKey("CheckSymmetryBeforePanelExport", "Active", true,
                TV_CONFIG_FIELD(Misc.CheckSymmetryBeforePanelExport)),
        BoolKey("FileSavingCompatibilityMode", "Active", true,
                TV_CONFIG_FIELD(Misc.FileSavingCompatibilityMode)),
        BoolKey("AutoSaveTnqFile", "Active", true, TV_CONFIG_FIELD(Misc.AutoSaveTnqFile)),
        BoolKey("PrintoutUseDefaultPrinterDefinition", "Active", true,
                TV_CONFIG_FIELD(Misc.PrintoutUseDefaultPrinterDefinition)),
        BoolKey("DisableLightOnDestroy", "Active", true, TV_CONFIG_FIELD(Misc.DisableLightOnDestroy)),
        BoolKey("SaveErrorLog", "Active", true, TV_CONFIG_FIELD(Misc.SaveErrorLog)),
        BoolKey("RigTreeViewExpandNodesThatContainSails", "Active", true,
                TV_CONFIG_FIELD(Misc.RigTreeViewExpandNodesThatContainSails)),
        BoolKey("ShowLabelsForNewOpenSaveButtons", "Active", true,
                TV_CONFIG_FIELD(Misc.ShowLabelsForNewOpenSaveButtons)),
        BoolKey("ShowPanelLayoutButton", "Active", true, TV_CONFIG_FIELD(Misc.ShowPanelLayoutButton)),
        BoolKey("ActionToolbarAlwaysOnTop", "Active", true, TV_CONFIG_FIELD(Misc.ActionToolbarAlwaysOnTop)),
        BoolKey("FibreScriptsToolbarAlwaysOnTop", "Active", true,
                TV_CONFIG_FIELD(Misc.FibreScriptsToolbarAlwaysOnTop)),
        BoolKey("ShortcutsToolbarAlwaysOnTop", "Active", true,
                TV_CONFIG_FIELD(Misc.ShortcutsToolbarAlwaysOnTop)),
        BoolKey("Undo", "Active", false, TV_CONFIG_FIELD(Misc.Undo)),
        BoolKey("VPNFileSaving", "Active", false, TV_CONFIG_FIELD(Misc.VPNFileSaving)),
        BoolKey("ProposeSavePrintoutWhenSaveSail", "Active", false,
                TV_CONFIG_FIELD(Misc.ProposeSavePrintoutWhenSaveSail)),
        BoolKey("LockFilesWhenOpened", "Active", false, TV_CONFIG_FIELD(Misc.LockFilesWhenOpened)),
        BoolKey("AutoLoadSailsIfTnqFileFound", "Active", false,
                TV_CONFIG_FIELD(Misc.AutoLoadSailsIfTnqFileFound)),
        BoolKey("AlwaysSaveRelativeFilePathsInTnqFiles", "Active", false,
                TV_CONFIG_FIELD(Misc.AlwaysSaveRelativeFilePathsInTnqFiles)),
        BoolKey("PrintoutDateIsPresentDay", "Active", false, TV_CONFIG_FIELD(Misc.PrintoutDateIsPresentDay)),
        BoolKey("PrintOutAskCleanIfNewFilename", "Active", false,
                TV_CONFIG_FIELD(Misc.PrintOutAskCleanIfNewFilename)),
        BoolKey("ActivateExceptions", "Active", false, TV_CONFIG_FIELD(Misc.ActivateExceptions)),
        BoolKey("ShowMemoryUsageInformation", "Active", false,
                TV_CONFIG_FIELD(Misc.ShowMemoryUsageInformation)),
        BoolKey("DefaultAutoApplyMouldEditor", "Active", false,
                TV_CONFIG_FIELD(Misc.DefaultAutoApplyMouldEditor)),
        BoolKey("DefaultAutoApplyOutlineEditor", "Active", false,
                TV_CONFIG_FIELD(Misc.DefaultAutoApplyOutlineEditor)),
        BoolKey("InvertMouseWheelZoom", "Active", false, TV_CONFIG_FIELD(Misc.InvertMouseWheelZoom)),
        BoolKey("OpenedActionToolbar", "Active", false, TV_CONFIG_FIELD(Misc.OpenedActionToolbar)),
        BoolKey("GroupOutlineProfilesBroadseamsWindows", "Active", false,
                TV_CONFIG_FIELD(Misc.GroupOutlineProfilesBroadseamsWindows)),
        BoolKey("MultiTouchTablet", "Active", false, TV_CONFIG_FIELD(Misc.IsMultiTouchTablet)),
        BoolKey("MultiTouchTablet", "Defined", false, TV_CONFIG_FIELD(Misc.IsMultiTouchTabletDefined)),
        BoolKey("Autosave", "Active", true, TV_CONFIG_FIELD(Misc.AutoSaveSails)),
        BoolKey("Autosave", "ActiveRig", false, TV_CONFIG_FIELD(Misc.AutoSaveRig)),
        BoolKey("Autosave", "AutoSaveRigIncludeMeshes", false,
                TV_CONFIG_FIELD(Misc.AutoSaveRigIncludeMeshes)),
        IntKey("Autosave", "TimeInterval", 60, TV_CONFIG_FIELD(Misc.AutoSaveTimeInterval))
            .OnLoad(raise_auto_save_interval),
        IntKey("RecentFiles", "Number", 10, TV_CONFIG_FIELD(Misc.RecentFilesNumber)),
        // Read for the online window; never written back.
        IntKey("TNO", "Con", 1, TV_CONFIG_FIELD(Misc.TNO)).LoadOnly(),
        BoolKey("TarvanoOnline", "Active", true, TV_CONFIG_FIELD(Misc.ShowTNO)),
        BoolKey("TNO2", "Value", false, TV_CONFIG_FIELD(Misc.TNO2)),
        IntKey("TNO2", "LD", 0, TV_CONFIG_FIELD(Misc.TNO2LD)),
        IntKey("Undo", "Level", 10, TV_CONFIG_FIELD(Misc.UndoLevel)),
        BoolKey("ExportDatDescriptionFile", "Active", false,
                TV_CONFIG_FIELD(Misc.ExportDatFibDescriptionFile)),
        IntKey("TvkPublicFilesSavingMode", "val", 0, TV_CONFIG_FIELD(Misc.TvkPublicFilesSavingMode)),
        IntKey("CSVFileExport", "Separator", 0, TV_CONFIG_FIELD(Misc.CSVFileExportSeparator)),
        RealKey("PrintoutDrawingScale", "val", 1, TV_CONFIG_FIELD(Misc.PrintoutDrawingScale)),
        RealKey("PrintoutFontScale", "val", 1, TV_CONFIG_FIELD(Misc.PrintoutFontScale)),
        RealKey("DXFExportScaleFactor", "val", 1, TV_CONFIG_FIELD(Misc.DXFExportScaleFactor)),
        IntKey("DefaultExportParamNbSlices", "val", 50, TV_CONFIG_FIELD(Misc.DefaultExportParamNbSlices)),
        IntKey("DefaultExportParamNbPoints", "val", 50, TV_CONFIG_FIELD(Misc.DefaultExportParamNbPoints)),
        BoolKey("OutlineEditorUnits", "OutlineEditorUnitAngleIsPercentage", true,
                TV_CONFIG_FIELD(Misc.OutlineEditorUnitAngleIsPercentage)),
        BoolKey("OutlineEditorUnits", "OutlineEditorUnitMaxCamberIsMeter", false,
                TV_CONFIG_FIELD(Misc.OutlineEditorUnitMaxCamberIsMeter)),
        BoolKey("OutlineEditorUnits", "OutlineEditorUnitMaxBendIsMeter", false,
                TV_CONFIG_FIELD(Misc.OutlineEditorUnitMaxBendIsMeter)),
        BoolKey("OutlineEditorUnits", "OutlineEditorUnitFrontBackIsMeter", false,
                TV_CONFIG_FIELD(Misc.OutlineEditorUnitFrontBackIsMeter)),
        BoolKey("OutlineEditorUnits", "OutlineEditorUnitCurveOffsetPointOffsetIsMeter", false,
                TV_CONFIG_FIELD(Misc.OutlineEditorUnitCurveOffsetPointOffsetIsMeter)),
        BoolKey("OutlineEditor", "OutlineEditorDisplayAllSails", false,
                TV_CONFIG_FIELD(Misc.OutlineEditorDisplayAllSails)),
        BoolKey("OutlineEditor", "OutlineEditorDisplayCurveOffsetTools", false,
                TV_CONFIG_FIELD(Misc.OutlineEditorDisplayCurveOffsetTools)),
        BoolKey("OutlineEditor", "OutlineEditorDisplayControlsForBezierCurvatureContinuity", true,
                TV_CONFIG_FIELD(Misc.OutlineEditorDisplayControlsForBezierCurvatureContinuity)),
        IntKey("MouldEditorUnits", "MouldEditorUnitAngle", 1, TV_CONFIG_FIELD(Misc.MouldEditorUnitAngle)),
        BoolKey("MouldEditorUnits", "MouldEditorUnitMaxCamberIsMeter", false,
                TV_CONFIG_FIELD(Misc.MouldEditorUnitMaxCamberIsMeter)),
        BoolKey("MouldEditor", "MouldEditorDisplayAllSails", false,
                TV_CONFIG_FIELD(Misc.MouldEditorDisplayAllSails)),
        BoolKey("MouldEditor", "MouldEditorAlwaysUseLuffPosAsAbscissa", false,
                TV_CONFIG_FIELD(Misc.MouldEditorAlwaysUseLuffPosAsAbscissa)),
        BoolKey("MouldEditor", "MouldEditorDisplayCurvature", false,
                TV_CONFIG_FIELD(Misc.MouldEditorDisplayCurvature)),
        BoolKey("MouldEditor", "MouldEditorVert", false, TV_CONFIG_FIELD(Misc.MouldEditorVert)),
        BoolKey("MouldEditor", "MouldEditorModeStackedProfiles", false,
                TV_CONFIG_FIELD(Misc.MouldEditorModeStackedProfiles))
            .DefaultSameAs(TV_CONFIG_FIELD(Misc.MouldEditorVert)),
        BoolKey("MouldEditor", "MouldEditorDisplayControlsForBezierCurvatureContinuity", true,
                TV_CONFIG_FIELD(Misc.MouldEditorDisplayControlsForBezierCurvatureContinuity)),
        IntKey("ImportCloudOfPoints", "NbPtsHoriz", 50, TV_CONFIG_FIELD(Misc.ImportCloudOfPointsNbPtsHoriz)),
        IntKey("ImportCloudOfPoints", "NbPtsVert", 50, TV_CONFIG_FIELD(Misc.ImportCloudOfPointsNbPtsVert)),
        IntKey("3DPtSelector", "PtColor", 32768, TV_CONFIG_FIELD(Misc.Color3DPtSelector)),
        IntKey("DefaultSailGeometryAssociation", "Mode", 0,
               TV_CONFIG_FIELD(Misc.DefaultSailGeometryAssociationMode)),
        BoolKey("DisplayWarningIfSailGeoHeadParamsDiffer", "Value", false,
                TV_CONFIG_FIELD(Misc.DisplayWarningIfSailGeoHeadParamsDiffer)),
        BoolKey("ShowSailMeasurementsChangedWarningIn3DView", "Value", true,
                TV_CONFIG_FIELD(Misc.ShowSailMeasurementsChangedWarningIn3DView)),
        StrKey("SailIdentSeparator", "Value", "/", TV_CONFIG_FIELD(Misc.SailIdentSeparator)),
    };
}

t_configTable<t_configRecord> units_keys() {
    return {
        IntKey("Small", "Unit", TU_MM, TV_CONFIG_FIELD(Units.Small)),
        IntKey("Large", "Unit", TU_M, TV_CONFIG_FIELD(Units.Large)),
        IntKey("Angle", "Unit", TU_DEGRE, TV_CONFIG_FIELD(Units.Angle)),
        IntKey("MassSmall", "Unit", TU_MASS_GR, TV_CONFIG_FIELD(Units.MassSmall)),
        IntKey("MassLarge", "Unit", TU_MASS_KG, TV_CONFIG_FIELD(Units.MassLarge)),
        IntKey("Small", "Digits", 1, TV_CONFIG_FIELD(Units.DigitsSmall)),
        IntKey("Large", "Digits", 3, TV_CONFIG_FIELD(Units.DigitsLarge)),
        IntKey("Angle", "Digits", 1, TV_CONFIG_FIELD(Units.DigitsAngle)),
        IntKey("MassSmall", "Digits", 1, TV_CONFIG_FIELD(Units.DigitsMassSmall)),
        IntKey("MassLarge", "Digits", 2, TV_CONFIG_FIELD(Units.DigitsMassLarge)),
    };
}

t_configTable<t_configRecord> admin_keys() {
    return {
        IntKey("MouldSurfaceMode", "value", 0, TV_CONFIG_FIELD(Admin.MouldSurfaceMode)),
        BoolKey("ReportMemoryLeaks", "value", true, TV_CONFIG_FIELD(Admin.ReportMemoryLeaks)),
    };
}

t_configTable<t_configRecord> wizard_keys() {
    return {
        IntKey("ViewStyle", "Value", 0, TV_CONFIG_FIELD(TNWizard.ViewStyle)),
        BoolKey("ShowIntro", "Value", true, TV_CONFIG_FIELD(TNWizard.ShowIntro)),
    };
}

t_configTable<t_configRecord> actions_keys() {
    return {
        BoolKey("RestoreActiveSteps", "Value", false, TV_CONFIG_FIELD(TNActions.RestoreActiveSteps)),
        StrKey("ActiveSteps", "Value", "", TV_CONFIG_FIELD(TNActions.ActiveSteps)),
    };
}

// The recent lists are read after Misc, whose RecentFilesNumber bounds them.
template <std::vector<std::string> t_configRecentGroup::*List> void load_recent(t_configSession& session) {
    load_config_string_list(session, session.Record().Recent.*List, session.Record().Misc.RecentFilesNumber);
}

template <std::vector<std::string> t_configRecentGroup::*List, const char* Prefix>
void save_recent(t_configSession& session) {
    save_config_string_list(session, session.Record().Recent.*List, Prefix);
}

constexpr char tvk_prefix[] = "TvkFile";
constexpr char des_prefix[] = "DesFile";
constexpr char folder_prefix[] = "ProjectFolder";

t_configGroup recent_group(std::string step, void (*load)(t_configSession&), void (*save)(t_configSession&)) {
    t_configGroup group;
    group.step = step;
    group.key = "Recent\\" + step;
    group.after_load = load;
    group.after_save = save;
    return group;
}

} // namespace

void AddGeneralConfigGroups(std::vector<t_configGroup>& groups) {
    groups.push_back(config_group("Misc", "Misc", misc_keys()));
    groups.push_back(config_group("Units", "Units", units_keys()));
    groups.push_back(config_group("Admin", "Admin", admin_keys()));
    groups.push_back(config_group("TNBatch3", "TNBatch3", wizard_keys()));
    groups.push_back(config_group("TNActions", "TNActions", actions_keys()));
    groups.push_back(recent_group("RecentTvkFiles", load_recent<&t_configRecentGroup::RecentTvkFiles>,
                                  save_recent<&t_configRecentGroup::RecentTvkFiles, tvk_prefix>));
    groups.push_back(recent_group("RecentDesFiles", load_recent<&t_configRecentGroup::RecentDesFiles>,
                                  save_recent<&t_configRecentGroup::RecentDesFiles, des_prefix>));
    groups.push_back(recent_group("RecentProjectFolders",
                                  load_recent<&t_configRecentGroup::RecentProjectFolders>,
                                  save_recent<&t_configRecentGroup::RecentProjectFolders, folder_prefix>));
}

} // namespace tv
