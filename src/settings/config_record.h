// The settings record: every persistent option of the program in one value. Windows copy the
// whole record, edit the copy and assign it back, so every member is a plain value and copying
// is deep (strings and arrays included); no two records ever share storage.
#pragma once

#include "foundation/types.h"
#include "foundation/units.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tv {

// The measured quantities of the evolution-rule creator; the ordinals index the stored values.
enum t_vsig : uint8_t {
    // The ordinals are positions in t_arrayVSig and in the stored values. Renumbering or inserting
    // a name would make settings already saved read back under the wrong quantity.
    VS_FOOTCHORD = 0,
    VS_LEECHCHORD = 1,
    VS_LUFFCHORD = 2,
    VS_HEADCHORD = 3,
    VS_HEADANGLE = 4,
    VS_HEADTWIST = 5,
    // Six values for the roach outline, in the order camber, draft, front, back, entry, exit. The
    // twist outline (12 to 17) and the profiles (18 to 23) repeat that order, so the same quantity
    // lies 6 further on: draft is 7, 13 and 19.
    VS_OUTLINEROACHCAMBER = 6,
    VS_OUTLINEROACHDRAFT = 7,
    VS_OUTLINEROACHFRONT = 8,
    VS_OUTLINEROACHBACK = 9,
    VS_OUTLINEROACHENTRY = 10,
    VS_OUTLINEROACHEXIT = 11,
    VS_OUTLINETWISTCAMBER = 12,
    VS_OUTLINETWISTDRAFT = 13,
    VS_OUTLINETWISTFRONT = 14,
    VS_OUTLINETWISTBACK = 15,
    VS_OUTLINETWISTENTRY = 16,
    VS_OUTLINETWISTEXIT = 17,
    VS_PROFILESCAMBER = 18,
    VS_PROFILESDRAFT = 19,
    VS_PROFILESFRONT = 20,
    VS_PROFILESBACK = 21,
    VS_PROFILESENTRY = 22,
    VS_PROFILESEXIT = 23,
    // The entry and exit positions stand at the end instead of beside their own groups, so the
    // step of 6 between groups does not hold for them. A new quantity likewise belongs after the
    // last one, where it moves no stored index.
    VS_PROFILESENTRYPOS = 24,
    VS_PROFILESEXITPOS = 25,
    VS_OUTLINEROACHENTRYPOS = 26,
    VS_OUTLINEROACHEXITPOS = 27,
    VS_OUTLINETWISTENTRYPOS = 28,
    VS_OUTLINETWISTEXITPOS = 29,
};
// Has to be the last ordinal plus one (29 + 1 = 30). It is written by hand and sizes t_arrayVSig,
// so a new enumerator needs this number raised too, or its index falls outside the array.
constexpr int kTVsigCount = 30;

using t_arrayVSig = std::array<float, kTVsigCount>;

// Placement of one window. A size or position of -1 means nothing was stored.
struct t_configWindow {
    bool visible{};
    // The braces give 0, which is not the mark for "nothing stored". Code that builds an empty
    // placement has to put -1 into the size and position itself.
    int32_t width{};
    int32_t height{};
    int32_t top{};
    int32_t left{};
    // SetConfigWindow puts 0 here whatever screen the window is on.
    int32_t screen{};
    friend bool operator==(const t_configWindow&, const t_configWindow&) = default;
};

// A named set of window placements.
struct t_confWindows {
    // Names the set in listConfWindows; the current set, confWindows, is of the same type and so
    // carries a name as well.
    std::string nom{};
    bool reset{};
    bool isreset{};
    std::string saveConfigInto{};
    std::string loadConfigFrom{};
    // A window has a member of its own here rather than an entry in a map. A new window therefore
    // needs a new member and also its storage name where SetConfigWindow looks names up; a name
    // not known there is reported and its placement is not kept.
    t_configWindow confFormMainTarv2004{};
    t_configWindow confFormCoupe{};
    t_configWindow confFormActionsTarv2004{};
    t_configWindow confFormMouldEditor{};
    t_configWindow confFormVisuSkeleton{};
    t_configWindow confFormVisuSection{};
    t_configWindow confFormOutlineEditor{};
    t_configWindow confFormMouldProductor{};
    t_configWindow confFormMouldNumbers{};
    t_configWindow confFormVoileAPlat{};
    t_configWindow confFormCoupeDialog{};
    t_configWindow confFormFabricSheet{};
    t_configWindow confFormMaterials{};
    t_configWindow confFormBattensNumbers{};
    t_configWindow confFormMainBateau{};
    t_configWindow confFormMainTriangu{};
    t_configWindow confFormTrianguCorrectionFromMRU{};
    t_configWindow confFormAero{};
    t_configWindow confFormShortcut{};
    t_configWindow confFormRig{};
    // The capital C is part of the name here and on the next member, unlike the neighbours: a
    // macro or a search that assumes "confForm" misses both.
    t_configWindow ConfFormTNO{};
    t_configWindow ConfFormSelectProject{};
    t_configWindow confFormProducteurLoi{};
    t_configWindow confFormStringSailScriptEditor{};
    t_configWindow confFormTNBatch{};
    t_configWindow confFormTNBatchOnlineDesign{};
    t_configWindow confFormTNWizard{};
    t_configWindow confFormHullDesigner{};
    t_configWindow confFormAnalyse{};
    t_configWindow confFormQVBOFFileEdition{};
    t_configWindow confFormQVInterface{};
    t_configWindow confFormQVSituationPublish{};
    t_configWindow confFormStringSailInfo{};
    t_configWindow confFormSlidersScriptEditor{};
    t_configWindow confFormCutAwayProperties{};
    t_configWindow confFormSailOutlineDrawingProperties{};
    t_configWindow confFormPresentation{};
    t_configWindow confFormTNPicking{};
    t_configWindow confFormMaterialLibrary{};
    t_configWindow confFormEditNavadataProperties{};
    t_configWindow confFormCamFourreau{};
    t_configWindow confFormPreExport{};
    t_configWindow confFormBroadseamsCheck{};
    t_configWindow confFormDrawingImport{};
    t_configWindow confFormSQLFileDialogSave{};
    t_configWindow confFormSQLFileDialogOpen{};
    t_configWindow confFormFibreMix{};
    t_configWindow confFormCSTFileExportOptions{};
    t_configWindow confFormIQPEditor{};
    t_configWindow confFormFabricSheetPreview{};
    t_configWindow confFormDefineSimpleGeometry{};
    t_configWindow confFormSailVariables{};
    t_configWindow confFormStringSail2DExport{};
    t_configWindow confFormDhowSailShaper{};
    t_configWindow confFormSunPosParams{};
    t_configWindow confFormWorldPosition{};
    t_configWindow confFormVerticalCurves{};
    t_configWindow confFormBeamStructureCalculation{};
    t_configWindow confFormWebPresentation{};
    t_configWindow confFormFSIExtractedData{};
    t_configWindow confFormShowHideStringScripts{};
    t_configWindow confForm3DPointsSelector{};
    t_configWindow confFormProductionDetailsTemplateEditor{};
    t_configWindow confFormFSIBatch{};
    // A placement separate from confFormVoileAPlat: moving one of these windows does not move the
    // other.
    t_configWindow confFormVoileAPlatV2{};
    t_configWindow confFormSailEdgeLines{};
    t_configWindow confFormMorvelForm{};
    t_configWindow confFormEditCurveParams{};
    t_configWindow confFormNestingPreview{};
    t_configWindow confFormWolfsonUnitCFDCommands{};
    t_configWindow confFormOutlineNumbers{};
    t_configWindow confFormSailChart{};
    t_configWindow confFormSelectLayers{};
    t_configWindow confFormCADToSail{};
    t_configWindow confFormEditBattenInternalPoints{};
    t_configWindow confFormUMWVS{};
    t_configWindow confFormTNViewerAssociatedInformationPanel{};
    t_configWindow confFormImportPicture{};
    t_configWindow confFormImportHTML{};
    t_configWindow confFormAdditionalPanels{};
    t_configWindow confFormSpreaderPatchesInfos{};
    t_configWindow confFormFSIResultReportSettings{};
    t_configWindow confFormEditReefEyelets{};
    t_configWindow confFormEditColonnesFSISailData{};
    t_configWindow confFormTextureCompo{};
    t_configWindow confFormQuickFiberSwitch{};
    t_configWindow confFormUnitConverter{};
    t_configWindow confFormFSISailAeroParameters{};
    // Compares the name and flags as well as the placements, so two sets with the same window
    // positions but different names are unequal.
    friend bool operator==(const t_confWindows&, const t_confWindows&) = default;
};

// A named 3D view preset: the display switches of the 3D view (indices 0 to 38 are stored).
struct t_configVisu {
    std::string nom{};
    // The array has 40 places but only indices 0 to 38 are stored, so the switch at index 39 does
    // not survive a save and load. It does count in the comparison below: two presets that differ
    // only there are unequal although they save the same values.
    std::array<bool, 40> configFlags{};
    friend bool operator==(const t_configVisu&, const t_configVisu&) = default;
};

// A named stored camera.
struct t_visuViewPoint {
    // t_viewPoint needs an operator== of its own: without one, the defaulted comparison below
    // would be deleted, and with it that of the whole settings record.
    t_viewPoint viewPoint{};
    std::string nom{};
    friend bool operator==(const t_visuViewPoint&, const t_visuViewPoint&) = default;
};

// A named spreadsheet export. Software is -1 when no spreadsheet program is chosen; VariableNames
// and ExcelFields have the same length, element i of each forming one pair.
struct t_ExcelSetting {
    std::string nom{};
    std::string TemplateFile{};
    // The braces give 0, which is not "none": a setting made in code has to be given -1 explicitly
    // when no program is chosen.
    int32_t Software{};
    // Insert and remove at the same index in both lists, since only the position ties a variable
    // to its field: removing VariableNames[2] without ExcelFields[2] shifts the pairs from there
    // on.
    std::vector<std::string> VariableNames{};
    std::vector<std::string> ExcelFields{};
    friend bool operator==(const t_ExcelSetting&, const t_ExcelSetting&) = default;
};

// Fibre path loops of the flat string layout.
struct t_loopSettings {
    // The type serves both for the entries of LoopSettingsArray and for the three fixed sets of
    // ConfigStringSail2DGroup, so a field added here appears in all of them.
    std::string Name{};
    float MachineHeadWidth{};
    float MachineCurvRadius{};
    float ArcLoopsAccuracy{};
    float MaxDistForConnection{};
    bool PathExtDueToHeadWidth{};
    bool MachineConstrainedHeadRotation{};
    bool AllowConnectionOverPanel{};
    float PanelExtension{};
    float FixedExtension{};
    float TableLength{};
    float TableWidth{};
    // LoopType and LoopMode are plain integers that no enumeration limits, so a stored value
    // outside the known ones can turn up and a switch on them needs a default branch.
    int32_t LoopType{};
    int32_t LoopMode{};
    bool AddPathStartAndEndExtensions{};
    bool PathLimitsOnBottomEdge{};
    bool OptimizeSavedPath{};
    float StraightConMaxAngle{};
    float StraightConUTurnAngle{};
    float StraightConUTurnSquareSize{};
    float StraightConUTurnPtDistance{};
    friend bool operator==(const t_loopSettings&, const t_loopSettings&) = default;
};

// A named scrim group of the flat string layout.
struct t_AddScrimGroupSettings {
    // AddScrimGroupSettingsSelected holds its choice as a text, not as an index. Nothing in this
    // type keeps names unique, so a search by name has to settle which of two equal names wins.
    std::string Name{};
    float ScrimSpace{};
    float ScrimMargin{};
    float ScrimAngle1Rd{};
    float ScrimAngle2Rd{};
    float ScrimAngle3Rd{};
    int32_t ScrimMode{};
    friend bool operator==(const t_AddScrimGroupSettings&, const t_AddScrimGroupSettings&) = default;
};

// A named batten group of the flat string layout.
struct t_AddBattenGroupSettings {
    std::string Name{};
    // A count, and the one integer among the measures of this type: the widths, positions and
    // extensions below are floats.
    int32_t BattenNumberOfPasses{};
    float BattenMaxCamber{};
    float BattenMaxPosition{};
    float BattenMinimumWidth{};
    float BattenExtensions{};
    bool AddBattenPassesBelow{};
    bool AddBattenPassesAbove{};
    friend bool operator==(const t_AddBattenGroupSettings&, const t_AddBattenGroupSettings&) = default;
};

// A named production-sheet configuration.
struct t_configFabrikSheet {
    std::string nom{};
    bool NoIdNumbersOnlyDrawings{};
    bool UseZoneNumbering{};
    // Three separate flags for panels, then the same three for patches. Nothing in the type makes
    // them exclusive, so code that wants one kind of number must decide what happens when two are
    // set or none is.
    bool PanelsNumbering_UseAlias{};
    bool PanelsNumbering_UseGlobalID{};
    bool PanelsNumbering_UseZoneID{};
    bool PatchesNumbering_UseAlias{};
    bool PatchesNumbering_UseGlobalID{};
    bool PatchesNumbering_UseZoneID{};
    int32_t PenWidth{};
    int32_t ColorMode{};
    bool FlipGlobalView{};
    bool FlipPatchesView{};
    bool OneLineForOnePatchGroup{};
    bool DisplayPatchesAliasInPatchLayoutView{};
    bool DrawSeamWidth{};
    bool DrawZoneSeamWidth{};
    bool DisplayPatchesNumber{};
    bool DisplayPatchesAlias{};
    bool DisplayZoneID{};
    int32_t PanelGeometryNbPointParPince{};
    bool DispPanelMat{};
    bool DispPatchMat{};
    bool InsertSailCommentsBeforeNotes{};
    bool DisplayOutlineModifications{};
    bool UseRealLayoutForLuffBeforeBroadseaming{};
    // Spelled without the s that DesignersName has in ConfigFabrikSheetGroup. They are two fields,
    // one in a named configuration and one beside the list of them, and setting one leaves the
    // other alone.
    std::string DesignerName{};
    std::string CompanyName{};
    std::string LogoFilePath{};
    int32_t MeasurementUnit{};
    bool MeasurementHideLuffLeechRoachAfterBroadseamingValues{};
    // Kept as text although its name speaks of a size, so a reader that needs a number has to cope
    // with an empty or malformed text.
    std::string MeasurementSizeMinDefTetiere{};
    int32_t CV_SailView{};
    int32_t CV_SailViewMode{};
    std::string CV_Options{};
    bool CV_DisplayAllYarnsInsteadOfPasses{};
    bool CV_FillPanelsAndPatches{};
    std::string CV_TextOut{};
    std::string CV_MaterialNamesOut{};
    // The eight Page switches from here to the end are independent of each other, and with the
    // values the braces give, every one of them is off.
    bool PagePanelLayout{};
    bool PagePatchLayout{};
    bool PageMeasurementCheckList{};
    bool PageDesigner2{};
    bool PagePanelsNumber{};
    bool PageStringSail{};
    bool PageCustom{};
    bool PageProdDetails{};
    friend bool operator==(const t_configFabrikSheet&, const t_configFabrikSheet&) = default;
};

// A named column layout of the solver sail-data table: identifiers, colours, captions and a
// version tag of the layout, each held as text.
struct t_configColonnesFSISailDataRecord {
    std::string nom{};
    // This text, the colours and the captions describe the same columns, so a column added to or
    // removed from one needs the same change in the other two. An identifier list with a column
    // more than its captions can no longer be matched up by position.
    std::string listeColonnesId{};
    std::string listeColonnesCouleur{};
    std::string listeColonnes{};
    // Tells which layout the texts above were written for. It is part of the comparison, so two
    // otherwise equal layouts with different tags are unequal.
    std::string versionColonnes{};
    friend bool operator==(const t_configColonnesFSISailDataRecord&,
                           const t_configColonnesFSISailDataRecord&) = default;
};

// Import of measured sail shapes.
struct t_OstravisImportParameters {
    bool ShowDialogForEachImportedOstravisSituation{};
    bool FlipStarboardToPort{};
    int32_t HeelValueUse{};
    std::string HullReferential{};
    bool MainsailAdjustLuffShape{};
    bool MainsailAdjustLeechRoach{};
    bool MainsailAdjustProfilesNumbersAndHeight{};
    bool MainsailAdjustSheetingAngle{};
    std::string MainsailBoomReferential{};
    // An integer mode, not a flag like most Adjust members around it: reducing it to true or false
    // would merge its nonzero values. The head twist value itself is kept separately, in the next
    // field.
    int32_t MainsailAdjustHeadTwist{};
    float MainsailHeadTwistValue{};
    bool MainsailAdjustHeadLength{};
    float MainsailHeadLengthValue{};
    bool GenoaAdjustLuffShape{};
    bool GenoaAdjustLeechRoach{};
    bool GenoaAdjustProfilesNumbersAndHeight{};
    // The same arrangement as for the head twist: an integer mode here and the value in the next
    // field, so changing the mode does not lose the number entered.
    int32_t GenoaSheetingAngleUse{};
    float GenoaSheetingAngleDefinedValue{};
    std::string GenoaClewElement{};
    std::string GenoaClewInternalPoint{};
    // The braces give 0, and nothing here says that 0 means "no sail", so code must not take a
    // zero in GenoaId or MainsailId for an unset one without checking.
    int32_t GenoaId{};
    int32_t MainsailId{};
    friend bool operator==(const t_OstravisImportParameters&, const t_OstravisImportParameters&) = default;
};

// One panel-export configuration.
struct t_configPanelExport {
    // Becomes a section name in a panel-export settings file. A record whose name cannot name a
    // section is left out of that file and reported, so a name should be checked before the record
    // is meant to be saved there.
    std::string nom{};
    // Besides choosing the kind of file, this decides which numbers fill_panel_export_layers gives
    // to the layers left negative. Set it before that call: filled layers are no longer negative,
    // so a later change of format does not renew them.
    int32_t FileFormat{};
    int32_t NTVMode{};
    int32_t UCorGCodeMode{};
    bool OneGroupForOneMaterial{};
    bool OneFolderForOneMaterial{};
    bool LaunchPanelEditor{};
    bool FilenameRequest{};
    std::string DefaultExportFolder{};
    bool FilenameIncludeRoot{};
    bool FilenameIncludeZoneId{};
    bool FilenameIncludeGeneralId{};
    bool FilenameIncludeSeparator{};
    bool IntegrateOverlapTracing{};
    bool IntegrateOverlapTracingZone{};
    int32_t SeamAssemblingMarks{};
    bool IntegrateTracingOnPatches{};
    bool OptimizeCurves{};
    bool SomerraExport{};
    bool MarquageFlatLuffMarks{};
    bool ExportMaterialRefInsteadOfMaterialID{};
    bool IntegrateBattenStripe{};
    bool IntegrateReefStripe{};
    int32_t ReefStripePosition{};
    bool DoubleMarksForReefEyelets{};
    bool PlotOnlyExtremitiesOfShapeStripes{};
    bool PlotOnlyExtremitiesOfBattens{};
    bool PlotBattenPocketMarks{};
    bool PlotWindows{};
    bool PlotOnlyCornersOfWindows{};
    // A byte and not a bool like its neighbours, so it can hold more than two values. Copying it
    // through a bool would turn 2 into 1.
    uint8_t IncludeDetailMark{};
    bool ConvertMarkToCross{};
    bool UseDifferentMarks{};
    int32_t CoteBattenStripe{};
    float CrossSize{};
    float CornersOfWindowsMaxSize{};
    // The threshold is in degrees, as its name says; the standard trigonometric functions take
    // radians, so 180 degrees has to become about 3.14159 before it meets them.
    float AngleDegThresholdASCIIExport{};
    bool AddPanelsNumbers{};
    float NumberHeight{};
    float NumberDensity{};
    float NumberOffset{};
    bool NumberTrace{};
    bool NumberOnlyOnePanels{};
    bool NumbersOnOneSeamPanels{};
    bool NumberOnlyOnePatches{};
    bool NumbersOnOneSeamPatches{};
    // Seven switches for the parts of a panel's number. The patches have the same seven below,
    // with Patches in place of Panels, so a new part needs a member in both rows.
    bool NumberRootPanels{};
    bool NumberAliasPanels{};
    bool NumberGlobalIDPanels{};
    bool NumberZoneIDPanels{};
    bool NumberZoneIDZPanels{};
    bool NumberZoneIDidZPanels{};
    bool NumberSeparatorPanels{};
    bool NumberRootPatches{};
    bool NumberAliasPatches{};
    bool NumberGlobalIDPatches{};
    bool NumberZoneIDPatches{};
    bool NumberZoneIDZPatches{};
    bool NumberZoneIDidZPatches{};
    bool NumberSeparatorPatches{};
    // The braces give 0, not the neutral scale 1: coordinates multiplied by a factor nobody has
    // set would all become 0. A record has to be loaded or filled before it is exported with.
    float ScaleFactX{};
    float ScaleFactY{};
    // Nothing in the type keeps YarnDensityMin at or below YarnDensityMax, so code that edits one
    // of the two has to look at the other.
    float YarnDensityMin{};
    float YarnDensityMax{};
    bool LissageYarns{};
    bool LissageYarnsHautePrecision{};
    float CoeffLissageYarns1{};
    float CoeffLissageYarns2{};
    float MinimumYarnLength{};
    float MaxNodeSpacingOnPasses{};
    bool CompressExportedFiles{};
    bool IncludePDFFabrikSheet{};
    bool IncludeDATFIBFiles{};
    bool SendZipFileByEmail{};
    std::string DefaultEmail{};
    bool GroupExportedFilesInNewFolder{};
    bool YarnsLayout2D{};
    bool YarnsLayout2D3DMix{};
    bool YarnsLayout2DUseBattenLayout{};
    bool UnderlineChars{};
    bool VectoriseNumbers{};
    bool SimplifiedNumbers{};
    bool AllowFiberPathToStopInTheMiddleOfAPanel{};
    bool MarquerContourPatchs{};
    bool MarquerContourPatchsExtremites{};
    bool MarquerContourAdditionalPanels{};
    bool SplitPanelsIfInternalCuttings{};
    bool noThreadAlignment{};
    bool PanelInBlock{};
    bool NoRotationInSailView{};
    bool StackedPanelsInSailView{};
    bool PreNestedViewInsteadOfSailView{};
    bool IncludePreNestingInQs2{};
    // The flip and rotation choices are integers, one for panels and one for patches in each case.
    // Treating them as yes or no would lose the difference between nonzero values.
    int32_t FlipPanels{};
    int32_t FlipPatches{};
    int32_t Rotate180Panels{};
    int32_t Rotate180Patches{};
    float YarnsExtFoot{};
    float YarnsExtLeech{};
    float YarnsExtHead{};
    float YarnsExtLuff{};
    float YarnsExtSeams{};
    bool BreakPolylinesAtCorner{};
    bool PlotOnlyFiberPassesStartAndEnd{};
    bool UseScriptColorForFibrePasses{};
    bool StraightFiberPasses{};
    bool ExportOnlyBoundaryPasses{};
    bool ExportTapeOutlineInsteadOfTapeCenterLine{};
    bool ExportTapeLimitsInsteadOfTapeCenterline{};
    bool DoNotStartTapesAtSailCorners{};
    bool TapeForce3DExport{};
    bool IncludeDataInZCoord{};
    float TapePenOffsetX{};
    float TapePenOffsetY{};
    bool UseCustomTapePenOffset{};
    // In the layer fields a negative number means "not chosen", and fill_panel_export_layers
    // replaces it by the value of the file format. The 0 that the braces give is a chosen layer
    // and is left as it is: with -1 here and 0 in the next field, only this one is filled. Code
    // that wants the format's own layers must therefore write negative numbers first.
    int32_t LayerOutilContourPanneau{};
    int32_t LayerOutilContourPatch{};
    int32_t LayerOutilDecoupe{};
    int32_t LayerOutilTrace{};
    int32_t LayerOutilFibre1{};
    int32_t LayerOutilNumerotation{};
    int32_t LayerOutilMarker{};
    int32_t LayerOutilTrace_Window{};
    int32_t LayerOutilTrace_Batten{};
    int32_t LayerOutilTrace_Stripe{};
    int32_t LayerOutilTrace_Reef{};
    int32_t LayerOutilTrace_Telltale{};
    int32_t LayerOutilTrace_ReefEyelet{};
    bool SameToolOrLayerForAllFibreGroups{};
    bool OLD_UseSpecificToolForInternalDrawings{};
    bool OLD_FiberPathInTracingLayer{};
    // Takes part in the comparison: a configuration read from an outside file and one with the
    // same settings but without this flag are unequal.
    bool IsConfigFromExternalFile{};
    // Defaulted, so a new field joins the comparison by itself. Floats are compared exactly: a
    // value that changed slightly on its way through a text makes two records unequal, and a NaN
    // makes a record unequal even to its own copy.
    friend bool operator==(const t_configPanelExport&, const t_configPanelExport&) = default;
};

// ---- the groups of the record ----------------------------------------------------------------

struct ConfigBroadseamsWindowGroup {
    // Counts, sizes and display modes share this one group. The modes are plain integers, so a
    // value read from the settings can lie outside the known ones and should be checked where it
    // is used.
    int32_t BeforeBroadseamingPanelsNumber{};
    int32_t EdgesDivisionCount{};
    float LeechPanelSize{};
    float LuffPanelSize{};
    float FootPanelSize{};
    float HeadPanelSize{};
    bool UnitIsPercentage{};
    bool ShowVerticalCurvesPercentage{};
    bool ShowVerticalCurvesMillimeter{};
    bool ShowSectionsDraftVerticalCurve{};
    bool BroadseamsValuesPercentageVsSeamsDevLength{};
    bool DisplayAllSails{};
    int32_t LeechBeforeBroadseamingSymSailCalcMode{};
    int32_t PercentageMode{};
    int32_t DetailsPercentageMode{};
    int32_t MiterCalculationMode{};
    float ScaleVisuBroadseams{};
    float ScaleVisuBroadseamsDetails{};
    float ScaleVisuVerticalCurves{};
    int32_t DisplayWindowMode{};
    // An integer in spite of a name that reads like a yes or no; keep it whole when copying it to
    // a control or back.
    int32_t MiterCalculationWithAverage{};
    bool ModeLuffLeft{};
    int32_t BroadseamsVerticalPlotsDisplayMode{};
    int32_t BroadseamsValuesDisplayMode{};
    float AfterBroadseamingLimiteLargeurPanneauRatioCorde{};
    bool DisplaySelectedBroadseamLengths{};
    bool UseSkeletonColorIfMultipleSailsDisplayed{};
    bool DetailsShowVerticals{};
    bool DisplayValuesInAllUnits{};
    bool DetailsDisplayValuesInPercentageOfMid{};
    bool DetailsDisplayValuesInPercentage{};
    bool DetailsDisplayValuesInMM{};
    bool DetailsDisplaySums{};
    // Four separate switches: showing the smooth edge curve and using it for the mid and max
    // values, once for the virtual layout and once for the real one. Turning the display off does
    // not stop the curve from being used in the calculation.
    bool ShowSmoothEdgeCurveVirtualLayout{};
    bool ShowSmoothEdgeCurveRealLayout{};
    bool UseSmoothEdgeCurveForMidMaxCalcVirtualLayout{};
    bool UseSmoothEdgeCurveForMidMaxCalcRealLayout{};
    bool BeforeBroadseamingReelEdgeDivisionAtEachSeam{};
    int32_t OneBroadseamDisplayMode{};
    friend bool operator==(const ConfigBroadseamsWindowGroup&, const ConfigBroadseamsWindowGroup&) = default;
};

struct ConfigUnitsGroup {
    // Five units, and below them five digit counts with matching names: Small goes with
    // DigitsSmall, MassLarge with DigitsMassLarge. A new kind of unit needs a member in both rows.
    t_Unite Small{};
    t_Unite Large{};
    t_Unite Angle{};
    t_Unite MassSmall{};
    t_Unite MassLarge{};
    // Nothing here bounds a digit count, so a negative or very large stored value has to be caught
    // before it is used as a precision.
    int32_t DigitsSmall{};
    int32_t DigitsLarge{};
    int32_t DigitsAngle{};
    int32_t DigitsMassSmall{};
    int32_t DigitsMassLarge{};
    friend bool operator==(const ConfigUnitsGroup&, const ConfigUnitsGroup&) = default;
};

struct ConfigMiscGroup {
    bool IsMultiTouchTablet{};
    bool IsMultiTouchTabletDefined{};
    bool AutoSaveSails{};
    bool AutoSaveRig{};
    bool AutoSaveRigIncludeMeshes{};
    int32_t AutoSaveTimeInterval{};
    // A number only: the lists in ConfigRecentGroup do not shrink by themselves when it is
    // lowered, so the code that adds to them has to cut them.
    int32_t RecentFilesNumber{};
    int32_t TNO{};
    bool ShowTNO{};
    bool TNO2{};
    int32_t TNO2LD{};
    bool ShowFontSizeWarning{};
    bool UseOldStyleDialogs{};
    bool AddProjectFolderToQuickAccess{};
    bool BackUpSettingsInRegistry{};
    // Separate from the level in the next field, so undo can be switched off and on again without
    // losing the chosen number.
    bool Undo{};
    int32_t UndoLevel{};
    bool ExportDatFibDescriptionFile{};
    bool CheckVariablesBeforePanelExport{};
    bool CheckBroadseamsBeforePanelExport{};
    bool CheckSlidesPosBeforePanelExport{};
    bool CheckSeamsOrientationBeforePanelExport{};
    bool CheckSymmetryBeforePanelExport{};
    bool VPNFileSaving{};
    bool FileSavingCompatibilityMode{};
    bool ProposeSavePrintoutWhenSaveSail{};
    bool LockFilesWhenOpened{};
    bool AutoLoadSailsIfTnqFileFound{};
    bool AlwaysSaveRelativeFilePathsInTnqFiles{};
    bool AutoSaveTnqFile{};
    int32_t TvkPublicFilesSavingMode{};
    int32_t CSVFileExportSeparator{};
    bool PrintoutDateIsPresentDay{};
    bool PrintoutUseDefaultPrinterDefinition{};
    float PrintoutDrawingScale{};
    float PrintoutFontScale{};
    bool PrintOutAskCleanIfNewFilename{};
    bool ActivateExceptions{};
    bool ShowMemoryUsageInformation{};
    bool DisableLightOnDestroy{};
    bool DefaultAutoApplyMouldEditor{};
    bool DefaultAutoApplyOutlineEditor{};
    float DXFExportScaleFactor{};
    int32_t DefaultExportParamNbSlices{};
    int32_t DefaultExportParamNbPoints{};
    bool InvertMouseWheelZoom{};
    bool SaveErrorLog{};
    bool RigTreeViewExpandNodesThatContainSails{};
    bool ShowLabelsForNewOpenSaveButtons{};
    bool ShowPanelLayoutButton{};
    bool OpenedActionToolbar{};
    bool ActionToolbarAlwaysOnTop{};
    bool FibreScriptsToolbarAlwaysOnTop{};
    bool ShortcutsToolbarAlwaysOnTop{};
    bool GroupOutlineProfilesBroadseamsWindows{};
    bool OutlineEditorUnitAngleIsPercentage{};
    bool OutlineEditorUnitMaxCamberIsMeter{};
    bool OutlineEditorUnitMaxBendIsMeter{};
    bool OutlineEditorUnitFrontBackIsMeter{};
    bool OutlineEditorUnitCurveOffsetPointOffsetIsMeter{};
    bool OutlineEditorDisplayAllSails{};
    bool OutlineEditorDisplayCurveOffsetTools{};
    bool OutlineEditorDisplayControlsForBezierCurvatureContinuity{};
    // An integer choice, whereas the outline editor holds its angle unit as a bool
    // (OutlineEditorUnitAngleIsPercentage); the two settings cannot be copied to each other
    // directly.
    int32_t MouldEditorUnitAngle{};
    bool MouldEditorUnitMaxCamberIsMeter{};
    bool MouldEditorDisplayAllSails{};
    bool MouldEditorAlwaysUseLuffPosAsAbscissa{};
    bool MouldEditorDisplayCurvature{};
    bool MouldEditorVert{};
    bool MouldEditorModeStackedProfiles{};
    bool MouldEditorDisplayControlsForBezierCurvatureContinuity{};
    int32_t ImportCloudOfPointsNbPtsHoriz{};
    int32_t ImportCloudOfPointsNbPtsVert{};
    int32_t Color3DPtSelector{};
    int32_t DefaultSailGeometryAssociationMode{};
    bool DisplayWarningIfSailGeoHeadParamsDiffer{};
    bool ShowSailMeasurementsChangedWarningIn3DView{};
    std::string SailIdentSeparator{};
    // A record made on its own holds 0 here; the -1 for "not yet measured" is set by the
    // constructor of t_configTarv2004. As the record is copied whole, assigning back an edited
    // copy also brings back the factor the copy was taken with, even if it has been measured
    // since.
    float PrimaryMonitorScaleFactor{};
    // The installation's own number, 16 hexadecimal digits, drawn at random on first use.
    std::string InstallationNumber{};
    // Includes PrimaryMonitorScaleFactor, which is not a stored setting: two records that would be
    // saved identically are unequal when only one of them has the measured factor.
    friend bool operator==(const ConfigMiscGroup&, const ConfigMiscGroup&) = default;
};

struct ConfigPresentationPropertiesGroup {
    bool ShowMeasurementRules{};
    bool ShowMeasurementTools{};
    bool AllowRigEdition{};
    // The switch and the file name are independent, here and for the background below: hiding the
    // logo does not need the name cleared, and a shown logo may have an empty name.
    bool DisplayLogo{};
    std::string LogoFilename{};
    bool DisplayBackground{};
    std::string BackgroundFilename{};
    friend bool operator==(const ConfigPresentationPropertiesGroup&,
                           const ConfigPresentationPropertiesGroup&) = default;
};

struct ConfigThumbNailGroup {
    // Independent of BackGroundColor and LineWidth in ConfigView3DGroup: a change to the 3D view's
    // colours does not reach the thumbnails through these fields.
    int32_t View3DBackGroundColor{};
    float View3DLineWidth{};
    friend bool operator==(const ConfigThumbNailGroup&, const ConfigThumbNailGroup&) = default;
};

struct ConfigParam3DScreenShotOptionsGroup {
    int32_t ScreenShotMode{};
    int32_t AnimationDuration{};
    float RotationStepDegree{};
    int32_t NbFramesPerViewPointSwitch{};
    // One switch for each kind of output, so several can be on together, or none.
    bool ExportJPG{};
    bool ExportGIF{};
    bool ExportAnimatedGIF{};
    bool ExportWeb{};
    std::string ScreenshotsPath{};
    // One byte for each colour part, where other groups hold a colour in a single integer. A
    // number outside 0 to 255 wraps when stored: 256 becomes 0 and 300 becomes 44, so clamp before
    // assigning.
    uint8_t BackgroundColorR{};
    uint8_t BackgroundColorG{};
    uint8_t BackgroundColorB{};
    int32_t ImageWidth{};
    int32_t ImageHeight{};
    std::string WebProjectName{};
    std::string WebConfigName{};
    std::string WebLogoFilename{};
    std::string WebNotes{};
    // The type sets no range, so a value from the settings should be limited before it reaches an
    // encoder; JPEG libraries commonly take 1 to 100.
    int32_t JpegQuality{};
    // The maker's web site that serves the presentations' background and scripts (host and path,
    // without scheme), and whether it is reached over HTTPS.
    std::string WebSite{};
    bool WebSiteUseSSL{};
    friend bool operator==(const ConfigParam3DScreenShotOptionsGroup&,
                           const ConfigParam3DScreenShotOptionsGroup&) = default;
};

struct ConfigFormCoupeGroup {
    bool DisplayOnlyNonEmptyLayers{};
    bool UseGlobalIDsForPanels{};
    bool UseGlobalIDsForPatches{};
    // The floats here carry no unit in their type or name, so keep to the unit of the code that
    // reads them when showing them in another one.
    float PreNestDefaultMaterialWidth{};
    float PreNestDefaultMaterialMargin{};
    float PreNestDefaultPanelsMargin{};
    bool PreNestAutoCompact{};
    bool OutlineModifUnitIsPercent{};
    bool CoupeDialogKeepOpened{};
    float PreNestDefaultSlidingThresholdAngle{};
    bool PreNestCompactOnlySelectedPanel{};
    friend bool operator==(const ConfigFormCoupeGroup&, const ConfigFormCoupeGroup&) = default;
};

struct ConfigView3DGroup {
    bool AutoScaleOnSailInDesign{};
    bool AutoScaleOnRig{};
    // This colour and BackGroundColorShadingOff are two stored values with BackGroundShadingOff
    // beside them, so both survive a change of that switch.
    int32_t BackGroundColor{};
    bool BackGroundShadingOff{};
    int32_t BackGroundColorShadingOff{};
    float ReferencePlanHeight{};
    int32_t ReferencePlanColor{};
    bool ReferencePlanShowGrid{};
    bool ReferencePlanShowSubGrid{};
    float ReferencePlanGridSize{};
    bool ShowQuickBar{};
    bool ShortcutUseTransp{};
    bool ShortcutVisible{};
    bool ShortcutLocked{};
    bool SoftViewpointMovement{};
    int32_t SoftViewpointMovementSpeed{};
    float LineWidth{};
    float PointSize{};
    bool DrawMrulesPointsTwice{};
    bool Selection3DActive{};
    bool Selection3DOpenGL{};
    std::string BackgroundPicture{};
    bool BackgroundPictureFlipVertAxis{};
    bool Hint3DActive{};
    int32_t PredefinedViewMode{};
    float FactMouvement{};
    float FactRotation{};
    bool ReferencePlanShowHorizonCircles{};
    int32_t DepthTestMode{};
    float SectionsAngle{};
    // A count next to a scale and an angle. The braces give 0, so code that divides by it, for
    // example to space the sections evenly, has to deal with 0 first.
    int32_t SectionsNumber{};
    float SectionsScale{};
    float VerticalsStart{};
    float VerticalsEnd{};
    float VerticalsScale{};
    int32_t VerticalsNumber{};
    // Held by value, so a copy of the record has its own cameras. Assigning the record back
    // replaces the whole list, and references or iterators into the old one must not be used
    // afterwards.
    std::vector<t_visuViewPoint> viewPointsArray{};
    int32_t SleepingModeSpeed{};
    // A perspective projection needs a near distance above 0 and a far one beyond it. Both are 0
    // in a record that was only constructed, so they have to be loaded or set before a view is
    // built from them.
    float NearClipPlanDist{};
    float FarClipPlanDist{};
    bool DisplayCamberMaxPosOnProfiles{};
    bool DisplayCamberMaxPosCurve{};
    bool DisplayFrontBackPosCurve{};
    bool DisplayProfilsInduits{};
    bool HideMouseOn3DViewRotation{};
    std::string RefScaleModelFilename{};
    float RefScalePosX{};
    float RefScalePosY{};
    float RefScalePosZ{};
    float RefScaleRotX{};
    float RefScaleRotY{};
    float RefScaleRotZ{};
    // Three factors, one for each axis. The braces give 0 and not 1, which would flatten a model
    // to nothing if it were scaled before the settings are loaded.
    float RefScaleMultX{};
    float RefScaleMultY{};
    float RefScaleMultZ{};
    bool Use3DConnexionDevice{};
    bool TdxInputDLLRegistered{};
    int32_t Device3DConnexionMode{};
    bool HideSailsAssociatedToHiddenGeometries{};
    int32_t ModeCouleurAffichageCourburesGauss{};
    friend bool operator==(const ConfigView3DGroup&, const ConfigView3DGroup&) = default;
};

struct ConfigEvolutionRulesCreatorGroup {
    // Thirty floats indexed by t_vsig, so VS_PROFILESCAMBER reads element 18. The braces set them
    // all to 0. operator[] does not check its index: 29 is the last valid one and kTVsigCount is
    // already outside.
    t_arrayVSig ArrayOfSignificantValues{};
    friend bool operator==(const ConfigEvolutionRulesCreatorGroup&,
                           const ConfigEvolutionRulesCreatorGroup&) = default;
};

struct ConfigStringSailsGroup {
    int32_t RatioDisplayedFibersToTracedFibers{};
    int32_t MaxDisplayedPasses{};
    float DPIMeasurerDefaultAngle{};
    float DPIMeasurerDefaultRadiusFactor{};
    float DPIMeasurerDefaultStraightToolLengthRatioFoot{};
    bool FibreFileWithResinRatio{};
    // One text for the column widths, unlike the material library's window, which has an integer
    // for each column. The reader has to allow for a text with fewer widths than the list has
    // columns.
    std::string ListViewColWidth{};
    std::string DPIAdjustmentAutoRefTool{};
    float DPIAdjustmentAutoSecuCoeff{};
    friend bool operator==(const ConfigStringSailsGroup&, const ConfigStringSailsGroup&) = default;
};

struct ConfigStringSail2DGroup {
    float PanelMargin{};
    float OutlineMargin{};
    float FrameMargin{};
    float PanelHemming{};
    float PanelSeamWidth{};
    float ScrimSpace{};
    float ScrimMargin{};
    float ScrimXPlyAngle{};
    float ScrimAngle{};
    float OriginX{};
    float OriginY{};
    float MargeCnxSavedPaths{};
    // Three sets with a fixed role, apart from the named ones in LoopSettingsArray. Emptying that
    // array leaves these three intact.
    t_loopSettings DefaultSettings{};
    t_loopSettings LoopModePanelByPanelSettings{};
    t_loopSettings LoopModeOnePieceSettings{};
    // The three arrays hold whole settings and not references, so changing an entry in a copy of
    // the record has no effect on the original until the copy is assigned back.
    std::vector<t_loopSettings> LoopSettingsArray{};
    std::vector<t_AddScrimGroupSettings> AddScrimGroupSettingsArray{};
    std::vector<t_AddBattenGroupSettings> AddBattenGroupSettingsArray{};
    // A text and not an index, so removing or reordering entries does not make it point to the
    // wrong group. It can, however, hold a text that matches no entry, and a look-up has to allow
    // for that.
    std::string AddScrimGroupSettingsSelected{};
    std::string AddBattenGroupSettingsSelected{};
    int32_t ActiveTheme{};
    int32_t Center2DView{};
    friend bool operator==(const ConfigStringSail2DGroup&, const ConfigStringSail2DGroup&) = default;
};

struct ConfigAdminGroup {
    int32_t MouldSurfaceMode{};
    bool ReportMemoryLeaks{};
    friend bool operator==(const ConfigAdminGroup&, const ConfigAdminGroup&) = default;
};

struct ConfigPanelLayoutGroup {
    // The mesh method is kept separately for seams and for patches; setting one does not change
    // the other.
    int32_t DefaultMeshingMethodSeamLayout{};
    int32_t DefaultMeshingMethodPatchLayout{};
    bool DisplayBroadseamsOnZoneSeams{};
    float StraightEdgeAccuracy{};
    friend bool operator==(const ConfigPanelLayoutGroup&, const ConfigPanelLayoutGroup&) = default;
};

struct ConfigTarvanoRemoteDataBaseGroup {
    // Set to false after each load, whatever the settings hold, so true can only come from
    // something done during the current run. Its row is saved all the same, for other readers.
    bool Active{};
    std::string DefaultAlias{};
    std::string Driver{};
    friend bool operator==(const ConfigTarvanoRemoteDataBaseGroup&,
                           const ConfigTarvanoRemoteDataBaseGroup&) = default;
};

struct ConfigEmailSettingsGroup {
    int32_t EmailSendingMode{};
    std::string SMTPHost{};
    // Held as text, with "25" as the default on loading. Whatever needs a number must convert it
    // and deal with a text that is not one.
    std::string SMTPPort{};
    std::string SMTPUsername{};
    // Saved as an empty text in the settings; the hooks of the EmailSettings group load and save
    // the real value through the secret store. A new password field needs both the empty save and
    // such hooks.
    std::string SMTPPassword{};
    std::string SenderName{};
    std::string SenderEmail{};
    friend bool operator==(const ConfigEmailSettingsGroup&, const ConfigEmailSettingsGroup&) = default;
};

struct ConfigTNWizardGroup {
    int32_t ViewStyle{};
    bool ShowIntro{};
    friend bool operator==(const ConfigTNWizardGroup&, const ConfigTNWizardGroup&) = default;
};

struct ConfigPathsGroup {
    // When nothing is stored, this is built on loading from the folder of the running program, so
    // moving the program moves the default but not a path the user has saved.
    std::string PanelEditor{};
    std::string GorvanticFile{};
    // Two other paths lean on this one: the templates file and the logo folder take its folder
    // when they have no stored value. Changing it later in the run moves neither.
    std::string MaterialsFile{};
    std::string BattenLengthsFile{};
    std::string ProductionDetailsTemplatesFile{};
    std::string LastOpenedFile{};
    std::string LastSavedFile{};
    // Holds whichever came last, an opened or a saved file. Set it through SaveOpenedFileName or
    // SaveSavedFileName, which keep it in step with the two fields above.
    std::string LastOpenedOrSavedFile{};
    std::string LastTNPickingFile{};
    std::string LastExportedPDFReportFile{};
    // After loading, this and the other folders of the delimiter pass in compute_path_defaults are
    // either empty or end in a delimiter, so a file name can be appended directly. A folder
    // assigned later has to keep to that.
    std::string MRulesPath{};
    std::string ERulesPath{};
    std::string ModelsPath{};
    std::string ProjectsPath{};
    // Gets no folder of the program when nothing is stored and then stays empty. It also serves as
    // the default of FSIToolsFolder.
    std::string ExportPath{};
    std::string GlobalLayoutPath{};
    std::string BattensLayoutPath{};
    std::string SeamsLayoutPath{};
    std::string PatchesLayoutPath{};
    std::string ThreadsLayoutPath{};
    std::string DetailsLayoutPath{};
    std::string ProductionDetailsLayoutPath{};
    std::string RigGroupsPath{};
    std::string FibresFile{};
    std::string StringerHeadFibresMixFile{};
    std::string QVXMLFile{};
    std::string QVPictureFile{};
    std::string ExportedFilesPath{};
    // The one path that loading may replace although it is stored: it must take a test file, and
    // it must not be the former temporary folder. Otherwise it becomes the program's own temporary
    // folder.
    std::string TempFolder{};
    bool DefaultExportPathIsProjectFolder{};
    std::string FSIToolsFolder{};
    // Has no default folder, unlike TempFolder, so it can be empty after loading.
    std::string FSITempFolder{};
    std::string DXFLogosFolder{};
    std::string FSILibraryFile{};
    std::string TapesFile{};
    // Kept exactly as stored: loading neither fills it when it is empty nor adds a delimiter, so
    // code that appends a file name has to look at its end first.
    std::string HoralysPath{};
    // True after each load, since compute_path_defaults sets it; a false lasts only for the rest
    // of the run.
    bool UseProjectLibraryFiles{};
    // This file and DefaultVariablesListFile stay empty when nothing is stored, so code has to
    // treat an empty name as "no file" before opening it.
    std::string DefaultPanelExportSettingsFile{};
    std::string DefaultVariablesListFile{};
    friend bool operator==(const ConfigPathsGroup&, const ConfigPathsGroup&) = default;
};

struct ConfigFabrikSheetGroup {
    bool RegistrySaveValid{};
    std::string DesignersName{};
    std::string FabricsName{};
    std::string LogoPath{};
    bool UseMaterialName{};
    bool OneLineForOnePatchGroup{};
    bool DisplayPatchesAliasInPatchLayoutView{};
    bool DisplayPatchesNumbersOnDrawing{};
    bool DisplayPatchesAliasOnDrawing{};
    bool NoIdNumbersOnlyDrawings{};
    bool HideLuffLeechRoachAfterBroadseamingValues{};
    // The numbering flags and several of the switches below have the same names as those in
    // t_configFabrikSheet. They are separate values: selecting or editing a named configuration
    // does not change them by itself.
    bool UseZoneNumbering{};
    bool PanelsNumbering_UseAlias{};
    bool PanelsNumbering_UseGlobalID{};
    bool PanelsNumbering_UseZoneID{};
    bool PatchesNumbering_UseAlias{};
    bool PatchesNumbering_UseGlobalID{};
    bool PatchesNumbering_UseZoneID{};
    bool FlipGlobalView{};
    bool FlipPatchesView{};
    bool DisplayZoneID{};
    bool DrawSeamWidth{};
    bool DrawZoneSeamWidth{};
    bool DispPanelMat{};
    bool DispPatchMat{};
    bool InsertSailCommentsBeforeNotes{};
    bool DisplayOutlineModifications{};
    bool UseRealLayoutForLuffBeforeBroadseaming{};
    std::vector<t_configFabrikSheet> configArray{};
    // The braces give 0, which is also the index of the first entry. Check it against the size of
    // configArray before use, since an empty list has no entry 0.
    int32_t FabrikSheetConfigEnCour{};
    friend bool operator==(const ConfigFabrikSheetGroup&, const ConfigFabrikSheetGroup&) = default;
};

struct ConfigRecentGroup {
    // The lists set no limit of their own and accept duplicates. Code that adds a file has to
    // remove an earlier mention and cut the end.
    std::vector<std::string> RecentTvkFiles{};
    std::vector<std::string> RecentDesFiles{};
    std::vector<std::string> RecentProjectFolders{};
    friend bool operator==(const ConfigRecentGroup&, const ConfigRecentGroup&) = default;
};

struct ConfigExcelSettingsGroup {
    std::string DefaultExcelFile{};
    // The default pairs, tied by position just as in t_ExcelSetting: both lists must keep the same
    // length. CleanExcelSettings renames the older variable here as well as in the named settings.
    std::vector<std::string> VariableNames{};
    std::vector<std::string> ExcelFields{};
    // FindExcelSettingIndex returns the first entry whose name matches without regard to ASCII
    // letter case, so with "Report" at 0 and "REPORT" at 3 it gives 0 for both, and the later one
    // cannot be reached by name.
    std::vector<t_ExcelSetting> Settings{};
    friend bool operator==(const ConfigExcelSettingsGroup&, const ConfigExcelSettingsGroup&) = default;
};

struct ConfigFormRigGroup {
    int32_t RightPanelWidth{};
    int32_t PanelSailCommentsHeight{};
    // A text for each kind of sail or rig part, not a list, so a further kind needs a member here
    // and a settings row of its own.
    std::string DefaultSettingsGeometryGenoa3{};
    std::string DefaultSettingsGeometryGenoa4{};
    std::string DefaultSettingsGeometryGenoa5{};
    std::string DefaultSettingsGeometryGenoa6{};
    std::string DefaultSettingsGeometryMain3{};
    std::string DefaultSettingsGeometryMain4{};
    std::string DefaultSettingsGeometryAncrage{};
    std::string DefaultSettingsGeometryCorde{};
    std::string DefaultSettingsGeometryCordeAsy{};
    std::string DefaultSettingsGeometryAsy2{};
    std::string DefaultSettingsGeometryWindsurf{};
    bool ApplyModifToAllZizuroduResults{};
    bool ApplyModifToAllIQResults{};
    // A layout of its own outside the list below, so it is still there when the list is empty.
    t_configColonnesFSISailDataRecord DefaultConfigColonnesFSISailData{};
    int32_t ConfigColonnesFSISailDataId{};
    std::vector<t_configColonnesFSISailDataRecord> ListeConfigColonnesFSISailDataRecord{};
    bool DisplayRawCurve{};
    bool DisplaySmoothedCurve{};
    bool GroupBoxGlobalForcesExpanded{};
    bool GroupBoxAeroForcesExpanded{};
    bool GroupBoxRigWindageForcesExpanded{};
    bool GroupBoxAeroForcesAppPointExpanded{};
    bool GroupBoxClCdHMExpanded{};
    int32_t AdjustProfilesFromMeshNbPtsPerProfile{};
    int32_t CSVPressureExportNbSlices{};
    int32_t CSVPressureExportNbPtsPerSlice{};
    float CSVPressureExportDXFVectorsScale{};
    friend bool operator==(const ConfigFormRigGroup&, const ConfigFormRigGroup&) = default;
};

struct ConfigFormMaterialLibraryGroup {
    // One size for each of the eleven columns, so a new column needs a field here. The names
    // follow the columns and not the unit: ColSize_Width is the size of the column that shows
    // widths, not the width of a material.
    int32_t ColSize_Fullname{};
    int32_t ColSize_Company{};
    int32_t ColSize_Material{};
    int32_t ColSize_Category{};
    int32_t ColSize_Width{};
    int32_t ColSize_Color{};
    int32_t ColSize_Desc{};
    int32_t ColSize_SurfaceWeight{};
    int32_t ColSize_Thickness{};
    int32_t ColSize_Stiffness{};
    int32_t ColSize_Archive{};
    friend bool operator==(const ConfigFormMaterialLibraryGroup&,
                           const ConfigFormMaterialLibraryGroup&) = default;
};

struct ConfigGPSSceneGroup {
    std::string BoatFile{};
    std::string BoatReferential{};
    // The day and time offsets are texts, for the boat and for the camera alike, so they need
    // converting before use and may be empty.
    std::string BoatDayOffset{};
    std::string BoatTimeOffset{};
    std::string CameraFile{};
    std::string CameraReferential{};
    std::string CameraDayOffset{};
    std::string CameraTimeOffset{};
    std::string PicturesFolder{};
    bool RecomputeBoatHeading{};
    friend bool operator==(const ConfigGPSSceneGroup&, const ConfigGPSSceneGroup&) = default;
};

struct ConfigFSIGroup {
    // Seven sails with a luff and a clew track each, as fourteen separate members. There is no
    // array to loop over, so code that handles "sail n" has to name the members itself, and an
    // eighth sail means two more of them.
    std::string Sail1LuffTrack{};
    std::string Sail1ClewTrack{};
    std::string Sail2LuffTrack{};
    std::string Sail2ClewTrack{};
    std::string Sail3LuffTrack{};
    std::string Sail3ClewTrack{};
    std::string Sail4LuffTrack{};
    std::string Sail4ClewTrack{};
    std::string Sail5LuffTrack{};
    std::string Sail5ClewTrack{};
    std::string Sail6LuffTrack{};
    std::string Sail6ClewTrack{};
    std::string Sail7LuffTrack{};
    std::string Sail7ClewTrack{};
    // Four plain numbers and not a t_configWindow. SetConfigWindow works on the window sets, so a
    // placement passed to it does not arrive here; the same goes for the IQWindowPos fields below.
    int32_t FSIWindowPosLeft{};
    int32_t FSIWindowPosTop{};
    int32_t FSIWindowPosWidth{};
    int32_t FSIWindowPosHeight{};
    int32_t BatchMaxCalculationTime{};
    bool SaveCalculationLogToClipboard{};
    bool RequestRigTuningResultFilename{};
    bool SaveOnlySailsSkeletonWithResult{};
    bool ProjectBattensOnPanelMeshForIQ{};
    bool AddNaturalLengthsForIQ{};
    bool IncludeLeechNodeForBattenBeamsForIQ{};
    bool DoubleSkinMainForIQ{};
    bool ExportFibersInsteadOfFiberPassesForIQ{};
    bool ProjectPanelsNodesOnMould{};
    bool ConnectCloseLuffNodes{};
    bool ConnectCloseLeechNodes{};
    bool TakePanelsTakeupIntoAccount{};
    bool RemoveBattenRotationConstraints{};
    bool OptimizeBattensBeamDefinition{};
    bool SlidesWithoutCompressionStiffness{};
    bool AddFullBattensCarsTrimmingCables{};
    bool UseAlternativeBattenModel{};
    bool UseQuadElems{};
    bool NonLinearFabric{};
    bool SplitMeshOnPatchOutline{};
    bool SameDensityForInternalNodesAndEdgeNodes{};
    std::string ShapeStripesPos{};
    // Decides which version field the solver functions use: 0 takes FSIVersionZURU, 2 FSIVersionEF
    // and 3 FSIVersionIQ. Another number, 1 for instance, has no field: GetFSIVersion then gives 1
    // and SetFSIVersion stores nothing.
    int32_t FSIMethod{};
    // SetFSIVersion writes only the field of the selected method, so the versions chosen for the
    // others are kept. With FSIMethod at 2, storing 7 changes FSIVersionEF and leaves this field
    // and FSIVersionIQ alone. Set FSIMethod first, or the version goes to the old method.
    int32_t FSIVersionZURU{};
    int32_t FSIVersionEF{};
    int32_t FSIVersionIQ{};
    // A text of its own that GetFSIVersion and SetFSIVersion neither read nor change.
    std::string FSIRelease{};
    std::string IQModelFolder{};
    std::string IQProjectFolder{};
    std::string IQExeFolder{};
    bool SetFocusOnNewFSIResultReady{};
    bool SaveAndRestoreFSIWindowPos{};
    bool useSmallUnitForTrimmingLength{};
    bool useSmallUnitForTrimmingDelta{};
    int32_t IQWindowPosLeft{};
    int32_t IQWindowPosTop{};
    int32_t IQWindowPosWidth{};
    int32_t IQWindowPosHeight{};
    // The braces give 0, so forces computed in proportion to it would vanish if the settings were
    // not loaded first.
    float AirDensity{};
    int32_t StringSondeTailleMax{};
    friend bool operator==(const ConfigFSIGroup&, const ConfigFSIGroup&) = default;
};

struct ConfigWexaGroup {
    std::string DBODBC{};
    std::string DBUserID{};
    std::string DBCatalog{};
    std::string TCPHost{};
    // Text, like the SMTP port: an empty or non-numeric value has to be dealt with where the
    // connection is made.
    std::string TCPPort{};
    friend bool operator==(const ConfigWexaGroup&, const ConfigWexaGroup&) = default;
};

struct ConfigSunPosParamsGroup {
    // Position and time are held as texts, so a value that does not parse can be stored and is
    // noticed only when it is used.
    std::string ObsLatitude{};
    std::string ObsLongitude{};
    std::string ObsDateTime{};
    int32_t ObsUTCOffsetIndex{};
    // The geographic web service of the time-zone look-up: host (and path), the program's account
    // name there, and whether it is reached over HTTPS.
    std::string TimeZoneService{};
    std::string TimeZoneServiceUser{};
    bool TimeZoneServiceUseSSL{};
    friend bool operator==(const ConfigSunPosParamsGroup&, const ConfigSunPosParamsGroup&) = default;
};

struct ConfigImageMappingCalcGroup {
    std::string HDPictureFilename{};
    int32_t ImageRes{};
    // The choice is separate from the file name, so the name can stay while the picture is
    // switched off; code that uses the picture has to check both.
    bool UseHDPicture{};
    int32_t PlotColor{};
    float OutlineMargin{};
    bool IncludeTracings{};
    bool IncludeOutlines{};
    bool IncludeTargets{};
    bool IncludePanelsIDs{};
    bool AntiAliasing{};
    float TracingsThickness{};
    int32_t PNGMaxWidth{};
    float TargetSize{};
    float TargetSpacing{};
    float TargetEdgeMargin{};
    bool AlternatedTargets{};
    friend bool operator==(const ConfigImageMappingCalcGroup&, const ConfigImageMappingCalcGroup&) = default;
};

struct ConfigPersonalInformationGroup {
    std::string AgentName{};
    std::string AgentEmail{};
    std::string Company{};
    std::string SailLoftEmail{};
    friend bool operator==(const ConfigPersonalInformationGroup&,
                           const ConfigPersonalInformationGroup&) = default;
};

struct ConfigMorvelConnectionGroup {
    std::string ServerURL{};
    // Offline is what a load without a stored value gives, and the server address is then empty.
    bool DefaultModeIsOnline{};
    friend bool operator==(const ConfigMorvelConnectionGroup&, const ConfigMorvelConnectionGroup&) = default;
};

struct ConfigMorvelDefaultValuesGroup {
    // Becomes -1 on loading when nothing is stored. A record that has not been loaded holds 0, so
    // do not compare with -1 before the load.
    int32_t GenoaTackRef{};
    friend bool operator==(const ConfigMorvelDefaultValuesGroup&,
                           const ConfigMorvelDefaultValuesGroup&) = default;
};

struct ConfigMorvelMobileGroup {
    std::string LastLoginUsed{};
    // The administrator access header the mobile web API is sent.
    std::string AdminAccessHeader{"%vkrHullMarkers77?@"};
    friend bool operator==(const ConfigMorvelMobileGroup&, const ConfigMorvelMobileGroup&) = default;
};

struct ConfigTNActionsGroup {
    bool RestoreActiveSteps{};
    // The list of steps is one text and is separate from RestoreActiveSteps: switching that off
    // does not require emptying it.
    std::string ActiveSteps{};
    friend bool operator==(const ConfigTNActionsGroup&, const ConfigTNActionsGroup&) = default;
};

struct ConfigDQGroup {
    std::string uns{};
    // Handled like the SMTP password: an empty text goes into the settings, and the hooks of its
    // group load and save the real value through the secret store.
    std::string pss{};
    bool useStage{};
    // True when nothing is stored but false in a record that was only constructed, so the two
    // states must not be taken for one another.
    bool cypData{};
    friend bool operator==(const ConfigDQGroup&, const ConfigDQGroup&) = default;
};

struct ConfigUMWVSGroup {
    // The members ending in 1, 2 and 3 belong together by that digit: File2, Sail2, HeadT2,
    // HeadCb2 and the rest form one set. There is no array behind them, so swapping two sets means
    // swapping each of these members.
    std::string File1{};
    std::string File2{};
    std::string File3{};
    std::string FileJSON{};
    int32_t Sail1{};
    int32_t Sail2{};
    int32_t Sail3{};
    std::string HeadT1{};
    std::string HeadT2{};
    std::string HeadT3{};
    std::string HeadCb1{};
    std::string HeadCb2{};
    std::string HeadCb3{};
    std::string HeadDr1{};
    std::string HeadDr2{};
    std::string HeadDr3{};
    std::string FootT1{};
    std::string FootT2{};
    std::string FootT3{};
    std::string FootCb1{};
    std::string FootCb2{};
    std::string FootCb3{};
    std::string FootDr1{};
    std::string FootDr2{};
    std::string FootDr3{};
    int32_t Tack{};
    std::string BoatRefElem{};
    std::string JibTrackElem{};
    std::string JibTrackTravelerPos{};
    std::string MainTrackElem{};
    std::string MainTrackTravelerPos{};
    std::string BoomElem{};
    // The angles of this group are texts, so arithmetic on them needs a conversion that copes with
    // an empty value.
    std::string BoomLateralAngle{};
    std::string BoomVerticalAngle{};
    std::string MastElem{};
    std::string TopControlArmElem{};
    std::string MastBallElem{};
    std::string MastRotationAngle{};
    std::string TopControlArmRotationAngle{};
    std::string MastTipFallOffAngle{};
    std::string MastTipFallOffElem{};
    std::string MastRakeAngle{};
    std::string MastRakeElem{};
    friend bool operator==(const ConfigUMWVSGroup&, const ConfigUMWVSGroup&) = default;
};

struct ConfigFSIResultReportSettingsGroup {
    int32_t Col0width{};
    int32_t CoordinateSystem{};
    std::string BeamIDs{};
    // A text, like BeamIDs above it; nothing in the type checks that the two describe the same
    // beams.
    std::string BeamEstimatedYoungModulus{};
    bool OpenFileAfterCreation{};
    friend bool operator==(const ConfigFSIResultReportSettingsGroup&,
                           const ConfigFSIResultReportSettingsGroup&) = default;
};

struct ConfigPositionnementCamAdvancedGroup {
    std::string ExcelToolFilename{};
    // The braces give 0 and not 1, so this has to be loaded or set before anything is multiplied
    // or divided by it.
    float ViewScaleFactor{};
    friend bool operator==(const ConfigPositionnementCamAdvancedGroup&,
                           const ConfigPositionnementCamAdvancedGroup&) = default;
};

struct ConfigQESGroup {
    // The four switches load as true when nothing is stored, so a new installation saves every
    // kind of file. A record that was not loaded has them off.
    bool SaveTvkFile{};
    bool SaveDesFile{};
    bool SaveTnqFile{};
    bool SavePdfFile{};
    friend bool operator==(const ConfigQESGroup&, const ConfigQESGroup&) = default;
};

struct ConfigThirdPartiesModulesGroup {
    bool DurtekActive{};
    // Loads as true by default while DurtekActive loads as false. It is stored in another group
    // than the QES file switches and does not change them.
    bool QESActive{};
    friend bool operator==(const ConfigThirdPartiesModulesGroup&,
                           const ConfigThirdPartiesModulesGroup&) = default;
};

// The keys of the file ciphers. They only scramble the bytes of the program's own file forms
// (they protect nothing); they are settings so that they are not constants of the code, and
// their defaults are the values every stored file uses. An empty value reads as the default.
struct ConfigFileCiphersGroup {
    // The six names from here on are constants of the type, not data of a record: copying and
    // comparing records leave them out.
    static constexpr const char* kDefaultDesignXorKey = "jademinkfrosty";
    static constexpr const char* kDefaultDesignKey = "bramwild";
    static constexpr const char* kDefaultProjectXorKey = "wumbetrofacly";
    static constexpr const char* kDefaultProjectKey = "tavreku";
    static constexpr const char* kDefaultMaterialMappingXorKey = "wirpakulembto";
    static constexpr const char* kDefaultMaterialMappingKey = "brutcef";

    std::string DesignXorKey{};
    std::string DesignKey{};
    std::string ProjectXorKey{};
    std::string ProjectKey{};
    std::string MaterialMappingXorKey{};
    std::string MaterialMappingKey{};
    friend bool operator==(const ConfigFileCiphersGroup&, const ConfigFileCiphersGroup&) = default;
};

struct ConfVisuGroup {
    std::vector<t_configVisu> configArray{};
    // SetConfigVisu keeps its own rule for an empty array: the list is emptied and this index
    // stays. Compare it with 0 and with the size of configArray before using it, since it may be
    // -1 or lie past the end.
    int32_t visuConfigEnCour{};
    friend bool operator==(const ConfVisuGroup&, const ConfVisuGroup&) = default;
};

// Every persistent option of the program. PanelExportConfigPanelExportEnCours and
// confVisu.visuConfigEnCour are -1 for "none" once loaded.
struct t_configRecord {
    ConfigBroadseamsWindowGroup BroadseamsWindow{};
    // Copies and not references: an entry edited elsewhere, for example in the settings window's
    // owned list, reaches this array only when it is written back.
    std::vector<t_configPanelExport> PanelExportConfigArray{};
    // The braces give 0, the first entry, and -1 for "none" comes with loading. Removing entries
    // from the array does not adjust it, so the code that removes them has to.
    int32_t PanelExportConfigPanelExportEnCours{};
    bool PanelExportShowCalculationTime{};
    // A configuration of its own beside the array. Changing it does not change the entry at the
    // current index, nor the other way round, so code that selects an entry has to copy it.
    t_configPanelExport PanelExport{};
    ConfigUnitsGroup Units{};
    ConfigMiscGroup Misc{};
    ConfigPresentationPropertiesGroup PresentationProperties{};
    ConfigThumbNailGroup ThumbNail{};
    ConfigParam3DScreenShotOptionsGroup Param3DScreenShotOptions{};
    ConfigFormCoupeGroup FormCoupe{};
    ConfigView3DGroup View3D{};
    ConfigEvolutionRulesCreatorGroup EvolutionRulesCreator{};
    ConfigStringSailsGroup StringSails{};
    ConfigStringSail2DGroup StringSail2D{};
    ConfigAdminGroup Admin{};
    ConfigPanelLayoutGroup PanelLayout{};
    ConfigTarvanoRemoteDataBaseGroup TarvanoRemoteDataBase{};
    ConfigEmailSettingsGroup EmailSettings{};
    ConfigTNWizardGroup TNWizard{};
    ConfigPathsGroup Paths{};
    ConfigFabrikSheetGroup FabrikSheet{};
    ConfigRecentGroup Recent{};
    ConfigExcelSettingsGroup ExcelSettings{};
    t_OstravisImportParameters Ostravis{};
    ConfigFormRigGroup FormRig{};
    ConfigFormMaterialLibraryGroup FormMaterialLibrary{};
    ConfigGPSSceneGroup GPSScene{};
    ConfigFSIGroup FSI{};
    ConfigWexaGroup Wexa{};
    ConfigSunPosParamsGroup SunPosParams{};
    ConfigImageMappingCalcGroup ImageMappingCalc{};
    ConfigPersonalInformationGroup PersonalInformation{};
    ConfigMorvelConnectionGroup MorvelConnection{};
    ConfigMorvelDefaultValuesGroup MorvelDefaultValues{};
    ConfigMorvelMobileGroup MorvelMobile{};
    ConfigTNActionsGroup TNActions{};
    ConfigDQGroup DQ{};
    ConfigUMWVSGroup UMWVS{};
    ConfigFSIResultReportSettingsGroup FSIResultReportSettings{};
    ConfigPositionnementCamAdvancedGroup PositionnementCamAdvanced{};
    ConfigQESGroup QES{};
    ConfigThirdPartiesModulesGroup ThirdPartiesModules{};
    ConfigFileCiphersGroup FileCiphers{};
    // The current set, which SetConfigWindow writes to. The named sets in the next member are
    // separate copies, so a window moved now does not alter a saved set until this one is copied
    // there.
    t_confWindows confWindows{};
    std::vector<t_confWindows> listConfWindows{};
    ConfVisuGroup confVisu{};
    // Compares member by member in the order of declaration and stops at the first difference, so
    // an edited copy can be checked for changes without a list of fields. It compiles only while
    // each member type has an operator== too, so a new group needs the same defaulted line.
    friend bool operator==(const t_configRecord&, const t_configRecord&) = default;
};
// ---- the settings object -------------------------------------------------------------------

// Owns the settings record for the whole run. Windows reach the fields through f_config.
class t_configTarv2004 {
public:
    // Every field zero, false or empty, except Misc.PrimaryMonitorScaleFactor, which is -1 until
    // the scale factor of the primary monitor has been measured; it is never loaded nor saved.
    t_configTarv2004();
    // Virtual, so an object of a derived class can be deleted through a pointer to this one.
    virtual ~t_configTarv2004() = default;
    // Declaring the destructor and the copy operations means no move operations are generated:
    // std::move on such an object still copies the whole record, with its texts and arrays.
    t_configTarv2004(const t_configTarv2004&) = default;
    t_configTarv2004& operator=(const t_configTarv2004&) = default;

    // Fills the record from the XML settings file p_filePath (p_fromFile) or from the registry
    // copy, every value under the root key path p_registry_path (ending with '\'). A value the
    // store does not hold takes its default; errors of the store reach the caller and may leave
    // the record partly loaded. p_IsTarvanoViewer selects the viewer's default view presets.
    void LoadConfigTarv2004(const std::string& p_registry_path, bool p_fromFile,
                            const std::string& p_filePath, bool p_IsTarvanoViewer);
    // Writes the record the same way. The XML file is written from a new document, so it holds
    // exactly what is saved; the registry keeps values that are not overwritten.
    void SaveConfigTarv2004(const std::string& p_registry_path, bool p_fromFile,
                            const std::string& p_filePath);

    // The folder of Paths.LastOpenedOrSavedFile, or the executable's folder when that field is
    // empty or its folder no longer exists; always with one trailing '/'.
    std::string ExtractOpenedOrSavedFilePath() const;
    // Also sets LastOpenedOrSavedFile and so moves the folder that ExtractOpenedOrSavedFilePath
    // gives; LastSavedFile keeps its value.
    void SaveOpenedFileName(const std::string& p_filename);
    // The counterpart for saving: LastOpenedFile keeps its value, and the shared last file becomes
    // this one. After opening "/a/x" and saving "/b/y", the folder given is "/b/", provided it
    // exists.
    void SaveSavedFileName(const std::string& p_filename);

    // Stores a window's placement into the current set, by the window's storage name (exact,
    // letter case included), with screen 0. Another name is reported through the notifier and
    // changes nothing.
    void SetConfigWindow(const std::string& p_window, int32_t p_width, int32_t p_height, int32_t p_top,
                         int32_t p_left, bool p_visible);
    // Replaces the 3D view presets by a copy of p_visuConf and the current index by
    // p_visuConfigEnCour; an empty array empties the list and keeps the index.
    void SetConfigVisu(const std::vector<t_configVisu>& p_visuConf, int32_t p_visuConfigEnCour);
    // Moves the older spreadsheet variable "IntermediateSlidersNumber" to its newer name in the
    // default list of pairs and in every named setting (done after every load).
    void CleanExcelSettings();

    // Whether the last load found a password stored in clear (and moved it to the secret store):
    // the caller then blanks it wherever the settings are kept.
    bool GetSecretsFoundInClear() const { return f_secretsFoundInClear; }

    // Public, and replaced as a whole when a window assigns its copy back. Pointers or iterators
    // into its lists and texts must not be kept across such an assignment, and changes made
    // directly to it while a window holds an older copy are overwritten.
    t_configRecord f_config;

private:
    // Describes the last load and not the current record: assigning a new value to f_config leaves
    // it unchanged, while copying the whole object copies it too.
    bool f_secretsFoundInClear = false;
};

// The selected fluid-structure solver: 0, 2 or 3.
int32_t GetFSIMethod(const t_configRecord& record);
// The version of a solver; a negative method stands for the selected one. Methods without a
// version field give 1.
int32_t GetFSIVersion(const t_configRecord& record, int32_t method);
// Stores the version of the selected solver; changed tells whether the stored value differed.
// A selected method without a version field stores nothing.
void SetFSIVersion(int32_t value, t_configRecord& record, bool& changed);
// The index of the first named spreadsheet setting whose name equals name ignoring ASCII letter
// case; -1 for an empty name or none.
int32_t FindExcelSettingIndex(const std::string& name, const t_configRecord& record);

} // namespace tv
