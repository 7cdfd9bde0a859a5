// The options of the windows working on a sail's design and its production documents: the
// broadseam window, the cutting plan, the panel layout defaults, the significant values of the
// evolution-rule creator and the production sheet with its named configurations.
#include "settings/config_io.h"
#include "settings/config_key_macros.h"
#include "settings/config_named_lists.h"
#include "settings/ini_store.h"

#include <utility>

namespace tv {

namespace {

// Describes how the stored options of five windows map to fields of t_configRecord, each with a
// value kind and a default, and hands these tables over as config groups. The tables are plain
// data: one description serves both loading and saving, and modifiers such as LoadOnly, SavedAs
// and OnLoad mark the entries that differ between the two. An entry whose default follows another
// field stands after the entry that fills that field, an order to keep when adding options. The
// production sheet also has a list of named configurations, which its group handles in two hooks
// run after the table's own load and save.
#define BROADSEAMS(Kind, Field, Default) TV_VALUE_KEY(Kind, BroadseamsWindow, Field, Default)

// Entries written with int_key or real_key give the stored name and the field separately, which
// BROADSEAMS cannot do because it takes a single name. SlicesNumber fills
// BeforeBroadseamingPanelsNumber, for instance, so renaming a field here must leave the quoted
// name alone or values already stored are no longer found.
ConfigTable<t_configRecord> broadseams_keys() {
    // Four entries take their default from another field and not from the literal. With 12 loaded
    // for SlicesNumber and no EdgesDivisionCount stored, the division count becomes 12, not 0. The
    // two Details units hang on UnitIsPercentage, one directly and one negated, so that when
    // neither is stored exactly one of them is on.
    return {
        int_key("SlicesNumber", "Value", 8, TV_CONFIG_FIELD(BroadseamsWindow.BeforeBroadseamingPanelsNumber)),
        int_key("EdgesDivisionCount", "Value", 0, TV_CONFIG_FIELD(BroadseamsWindow.EdgesDivisionCount))
            .DefaultSameAs(TV_CONFIG_FIELD(BroadseamsWindow.BeforeBroadseamingPanelsNumber)),
        BROADSEAMS(Real, LeechPanelSize, 10),
        BROADSEAMS(Real, LuffPanelSize, 10),
        BROADSEAMS(Real, FootPanelSize, 10),
        BROADSEAMS(Real, HeadPanelSize, 10),
        BROADSEAMS(Bool, UnitIsPercentage, false),
        BROADSEAMS(Bool, ShowVerticalCurvesPercentage, false),
        BROADSEAMS(Bool, ShowSectionsDraftVerticalCurve, false),
        BROADSEAMS(Bool, BroadseamsValuesPercentageVsSeamsDevLength, false),
        BROADSEAMS(Bool, DisplayAllSails, false),
        BROADSEAMS(Bool, DisplaySelectedBroadseamLengths, false),
        BROADSEAMS(Bool, UseSkeletonColorIfMultipleSailsDisplayed, false),
        BROADSEAMS(Bool, DetailsShowVerticals, false),
        BROADSEAMS(Bool, DisplayValuesInAllUnits, false),
        BROADSEAMS(Bool, DetailsDisplayValuesInPercentageOfMid, false),
        BROADSEAMS(Bool, DetailsDisplaySums, false),
        BROADSEAMS(Bool, ShowVerticalCurvesMillimeter, true),
        BROADSEAMS(Bool, ModeLuffLeft, true),
        BROADSEAMS(Bool, ShowSmoothEdgeCurveVirtualLayout, true),
        BROADSEAMS(Bool, ShowSmoothEdgeCurveRealLayout, true),
        BROADSEAMS(Bool, UseSmoothEdgeCurveForMidMaxCalcVirtualLayout, true),
        BROADSEAMS(Bool, UseSmoothEdgeCurveForMidMaxCalcRealLayout, true),
        BROADSEAMS(Bool, BeforeBroadseamingReelEdgeDivisionAtEachSeam, true),
        BROADSEAMS(Int, LeechBeforeBroadseamingSymSailCalcMode, 0),
        BROADSEAMS(Int, PercentageMode, 0),
        BROADSEAMS(Int, MiterCalculationMode, 0),
        BROADSEAMS(Int, OneBroadseamDisplayMode, 0),
        BROADSEAMS(Real, ScaleVisuBroadseams, 5),
        BROADSEAMS(Real, ScaleVisuBroadseamsDetails, 5),
        BROADSEAMS(Real, ScaleVisuVerticalCurves, 5),
        BROADSEAMS(Int, DisplayWindowMode, 1),
        BROADSEAMS(Int, MiterCalculationWithAverage, 1),
        BROADSEAMS(Int, BroadseamsVerticalPlotsDisplayMode, 2),
        BROADSEAMS(Int, BroadseamsValuesDisplayMode, 2),
        BROADSEAMS(Int, DetailsPercentageMode, 0)
            .DefaultSameAs(TV_CONFIG_FIELD(BroadseamsWindow.PercentageMode)),
        real_key("AfterBroadseamingPanelWidthLimit", "Value", 0.33,
                 TV_CONFIG_FIELD(BroadseamsWindow.AfterBroadseamingLimiteLargeurPanneauRatioCorde)),
        BROADSEAMS(Bool, DetailsDisplayValuesInPercentage, false)
            .DefaultSameAs(TV_CONFIG_FIELD(BroadseamsWindow.UnitIsPercentage)),
        BROADSEAMS(Bool, DetailsDisplayValuesInMM, true)
            .DefaultNot(TV_CONFIG_FIELD(BroadseamsWindow.UnitIsPercentage)),
    };
}

// The values share two sections, GenParams and PreNest, so section, name and field are all spelled
// out. Fields from PreNest carry the section as a prefix in the record, where the stored names do
// not: DefaultPanelsMargin under PreNest fills PreNestDefaultPanelsMargin.
ConfigTable<t_configRecord> form_coupe_keys() {
    return {
        bool_key("GenParams", "DisplayOnlyNonEmptyLayers", true,
                 TV_CONFIG_FIELD(FormCoupe.DisplayOnlyNonEmptyLayers)),
        bool_key("GenParams", "UseGlobalIDsForPanels", true,
                 TV_CONFIG_FIELD(FormCoupe.UseGlobalIDsForPanels)),
        bool_key("GenParams", "UseGlobalIDsForPatches", true,
                 TV_CONFIG_FIELD(FormCoupe.UseGlobalIDsForPatches)),
        real_key("PreNest", "DefaultMaterialWidth", 1.37,
                 TV_CONFIG_FIELD(FormCoupe.PreNestDefaultMaterialWidth)),
        real_key("PreNest", "DefaultMaterialMargin", 0.01,
                 TV_CONFIG_FIELD(FormCoupe.PreNestDefaultMaterialMargin)),
        real_key("PreNest", "DefaultPanelsMargin", 0.01,
                 TV_CONFIG_FIELD(FormCoupe.PreNestDefaultPanelsMargin)),
        bool_key("PreNest", "AutoCompact", true, TV_CONFIG_FIELD(FormCoupe.PreNestAutoCompact)),
        bool_key("GenParams", "OutlineModifUnitIsPercent", true,
                 TV_CONFIG_FIELD(FormCoupe.OutlineModifUnitIsPercent)),
        bool_key("GenParams", "CoupeDialogKeepOpened", false,
                 TV_CONFIG_FIELD(FormCoupe.CoupeDialogKeepOpened)),
        real_key("PreNest", "DefaultSlidingThresholdAngle", 0.05236,
                 TV_CONFIG_FIELD(FormCoupe.PreNestDefaultSlidingThresholdAngle)),
        bool_key("PreNest", "CompactOnlySelectedPanel", false,
                 TV_CONFIG_FIELD(FormCoupe.PreNestCompactOnlySelectedPanel)),
    };
}

// DefaultMeshingMethod holds the method for the seam layout only, despite its general name; the
// patch layout has its own entry and its own default, 2 against 3. Neither falls back on the
// other.
ConfigTable<t_configRecord> panel_layout_keys() {
    return {
        int_key("DefaultMeshingMethod", "value", 3,
                TV_CONFIG_FIELD(PanelLayout.DefaultMeshingMethodSeamLayout)),
        int_key("DefaultMeshingMethodPatchLayout", "value", 2,
                TV_CONFIG_FIELD(PanelLayout.DefaultMeshingMethodPatchLayout)),
        bool_key("DisplayBroadseamsOnZoneSeams", "value", false,
                 TV_CONFIG_FIELD(PanelLayout.DisplayBroadseamsOnZoneSeams)),
        real_key("StraightEdgeParams", "Accuracy", 0.0002, TV_CONFIG_FIELD(PanelLayout.StraightEdgeAccuracy)),
    };
}

// The significant values of the evolution-rule creator, Value0 to Value29 by ordinal of t_vsig:
// the four chords, then the head angle and head twist, then the shape values.
template <size_t I> float& significant_value(t_configRecord& r) {
    // The index is a template argument so that each instance is an ordinary function of the record
    // alone, whose address can serve as the field accessor of a table entry. Nothing checks the
    // index here: it must stay below the size of ArrayOfSignificantValues.
    return r.EvolutionRulesCreator.ArrayOfSignificantValues[I];
}

// Picks the default by comparing positions in t_vsig, so it depends on the order of that
// enumeration: a value inserted before VS_HEADTWIST shifts into one of the first two ranges.
constexpr double significant_value_default(size_t ordinal) {
    // The tests run from the lowest range up, and the second relies on the first having returned.
    // In the order given above, ordinal 3 is the last chord and gets 0.001, ordinals 4 and 5 get
    // 1.0, and 6 onwards get 0.01.
    if (ordinal <= VS_HEADCHORD)
        return 0.001;
    if (ordinal <= VS_HEADTWIST)
        return 1.0;
    return 0.01;
}

// Expands to one entry per index of the sequence. For I = 7 that is the name "Value7", the default
// for ordinal 7 and the accessor significant_value<7>, so the three cannot get out of step.
template <size_t... I> ConfigTable<t_configRecord> evolution_rules_keys(std::index_sequence<I...>) {
    // The stored name holds the ordinal and not the meaning, so reordering t_vsig would make
    // values already stored load into other quantities.
    return {real_key("SignificantValues", "Value" + std::to_string(I), significant_value_default(I),
                     &significant_value<I>)...};
}

// Only the field name is passed on, so the stored option is named from it as well; renaming a
// FabrikSheet field therefore also changes where its value is looked up.
#define FABRIK(Kind, Field, Default) TV_VALUE_KEY(Kind, FabrikSheet, Field, Default)

// UseZoneNumbering steers four later entries: panels and patches each default to zone IDs when it
// is true and to global IDs when it is false. It only sets defaults, so a stored UseGlobalID or
// UseZoneID still has its own say.
ConfigTable<t_configRecord> fabrik_sheet_keys() {
    return {
        // Written true by every save, so that a stored false tells of a save that did not end.
        FABRIK(Bool, RegistrySaveValid, false)
            .SavedAs([](const t_configRecord&, const t_configRecord&) -> ConfigValue { return true; }),
        FABRIK(Bool, UseMaterialName, false),
        FABRIK(Bool, DisplayPatchesAliasInPatchLayoutView, false),
        FABRIK(Bool, DisplayPatchesNumbersOnDrawing, false),
        FABRIK(Bool, DisplayPatchesAliasOnDrawing, false),
        FABRIK(Bool, NoIdNumbersOnlyDrawings, false),
        FABRIK(Bool, HideLuffLeechRoachAfterBroadseamingValues, false),
        FABRIK(Bool, UseZoneNumbering, false),
        FABRIK(Bool, PanelsNumbering_UseAlias, false),
        FABRIK(Bool, PatchesNumbering_UseAlias, false),
        FABRIK(Bool, FlipGlobalView, false),
        FABRIK(Bool, FlipPatchesView, false),
        FABRIK(Bool, DrawSeamWidth, false),
        FABRIK(Bool, InsertSailCommentsBeforeNotes, false),
        FABRIK(Bool, DisplayOutlineModifications, false),
        FABRIK(Bool, UseRealLayoutForLuffBeforeBroadseaming, false),
        FABRIK(Str, DesignersName, ""),
        FABRIK(Str, FabricsName, ""),
        FABRIK(Str, LogoPath, ""),
        FABRIK(Bool, OneLineForOnePatchGroup, true),
        FABRIK(Bool, DisplayZoneID, true),
        FABRIK(Bool, DrawZoneSeamWidth, true),
        FABRIK(Bool, DispPanelMat, true),
        FABRIK(Bool, DispPatchMat, true),
        FABRIK(Bool, PanelsNumbering_UseGlobalID, true)
            .DefaultNot(TV_CONFIG_FIELD(FabrikSheet.UseZoneNumbering)),
        FABRIK(Bool, PanelsNumbering_UseZoneID, false)
            .DefaultSameAs(TV_CONFIG_FIELD(FabrikSheet.UseZoneNumbering)),
        FABRIK(Bool, PatchesNumbering_UseGlobalID, true)
            .DefaultNot(TV_CONFIG_FIELD(FabrikSheet.UseZoneNumbering)),
        FABRIK(Bool, PatchesNumbering_UseZoneID, false)
            .DefaultSameAs(TV_CONFIG_FIELD(FabrikSheet.UseZoneNumbering)),
        // Written after the named configurations' key has been erased (see save_fabrik_configs).
        int_key("FabrikSheetConfig", "indexFabrikSheetConfEnCour", -1,
                TV_CONFIG_FIELD(FabrikSheet.FabrikSheetConfigEnCour))
            .LoadOnly(),
    };
}

// A value of a production-sheet configuration, named like its field.
#define SHEET(Kind, Field, Default)                                                                          \
    TV_CONFIG_KEY_##Kind("", #Field, Default, TV_CONFIG_ELEMENT_FIELD(t_configFabrikSheet, Field))

// The older flag BlackAndWhite gives ColorMode its default: read into ColorMode (0 for black and
// white, 1 for colours), then ColorMode itself defaults to what it holds.
void black_and_white_to_color_mode(ConfigValue& value) {
    // Changes the type as well as the value, since the entry reads a bool but its field is the
    // integer ColorMode. A stored true becomes 0 and false becomes 1. std::get throws when the
    // value holds no bool, so this may only be attached to a Bool entry.
    value = int32_t{std::get<bool>(value) ? 0 : 1};
}

// Loading and saving the named configurations both go through this one table, so their names and
// defaults agree. The configuration's own name, nom, has no entry: it is handed separately to the
// list functions.
const ConfigTable<t_configFabrikSheet>& fabrik_config_keys() {
    using E = t_configFabrikSheet;
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid. Defaults are not all those of the sheet above: OneLineForOnePatchGroup,
    // DrawZoneSeamWidth and DisplayZoneID are true there and false here. BlackAndWhite must stay
    // just before ColorMode, which would otherwise take its default before the older flag has been
    // read.
    static const ConfigTable<E> table = {
        SHEET(Bool, NoIdNumbersOnlyDrawings, false),
        SHEET(Bool, UseZoneNumbering, false),
        SHEET(Bool, PanelsNumbering_UseAlias, false),
        SHEET(Bool, PanelsNumbering_UseGlobalID, true)
            .DefaultNot(TV_CONFIG_ELEMENT_FIELD(E, UseZoneNumbering)),
        SHEET(Bool, PanelsNumbering_UseZoneID, false)
            .DefaultSameAs(TV_CONFIG_ELEMENT_FIELD(E, UseZoneNumbering)),
        SHEET(Bool, PatchesNumbering_UseAlias, false),
        SHEET(Bool, PatchesNumbering_UseGlobalID, true)
            .DefaultNot(TV_CONFIG_ELEMENT_FIELD(E, UseZoneNumbering)),
        SHEET(Bool, PatchesNumbering_UseZoneID, false)
            .DefaultSameAs(TV_CONFIG_ELEMENT_FIELD(E, UseZoneNumbering)),
        SHEET(Bool, FlipGlobalView, false),
        SHEET(Bool, FlipPatchesView, false),
        SHEET(Int, PenWidth, 3),
        bool_key("", "BlackAndWhite", true, TV_CONFIG_ELEMENT_FIELD(E, ColorMode))
            .LoadOnly()
            .OnLoad(black_and_white_to_color_mode),
        SHEET(Int, ColorMode, 0).DefaultSameAs(TV_CONFIG_ELEMENT_FIELD(E, ColorMode)),
        SHEET(Bool, OneLineForOnePatchGroup, false),
        SHEET(Bool, DisplayPatchesAliasInPatchLayoutView, false),
        SHEET(Bool, DrawSeamWidth, false),
        SHEET(Bool, DrawZoneSeamWidth, false),
        SHEET(Bool, DisplayPatchesNumber, false),
        SHEET(Bool, DisplayPatchesAlias, false),
        SHEET(Bool, DisplayZoneID, false),
        SHEET(Int, PanelGeometryNbPointParPince, 5),
        SHEET(Bool, DispPanelMat, true),
        SHEET(Bool, DispPatchMat, true),
        SHEET(Bool, InsertSailCommentsBeforeNotes, false),
        SHEET(Bool, DisplayOutlineModifications, false),
        SHEET(Bool, UseRealLayoutForLuffBeforeBroadseaming, false),
        SHEET(Str, DesignerName, "?"),
        SHEET(Str, CompanyName, "?"),
        SHEET(Str, LogoFilePath, "?"),
        SHEET(Int, MeasurementUnit, 1),
        SHEET(Bool, MeasurementHideLuffLeechRoachAfterBroadseamingValues, false),
        SHEET(Str, MeasurementSizeMinDefTetiere, "0.1"),
        SHEET(Int, CV_SailView, 0),
        SHEET(Int, CV_SailViewMode, 1),
        SHEET(Str, CV_Options, ""),
        SHEET(Bool, CV_DisplayAllYarnsInsteadOfPasses, false),
        SHEET(Bool, CV_FillPanelsAndPatches, false),
        SHEET(Str, CV_TextOut, ""),
        SHEET(Str, CV_MaterialNamesOut, ""),
        SHEET(Bool, PagePanelLayout, true),
        SHEET(Bool, PagePatchLayout, true),
        SHEET(Bool, PageMeasurementCheckList, true),
        SHEET(Bool, PageDesigner2, true),
        SHEET(Bool, PagePanelsNumber, false),
        SHEET(Bool, PageStringSail, false),
        SHEET(Bool, PageCustom, false),
        SHEET(Bool, PageProdDetails, false),
    };
    return table;
}

// Full path of the list, for use once the group's key is closed. Its last part must match the
// "FabrikSheetConfig" section that save_fabrik_configs erases and the one the index is read from.
constexpr const char* kFabrikConfigsKey = "FabrikSheet\\FabrikSheetConfig";

// Runs after the sheet's own table has been read, so the index of the current configuration is
// already in the record when the list it refers to is filled.
void load_fabrik_configs(ConfigSession& session) {
    // The list is addressed by its full path, so the group's key is closed first.
    session.Close();
    load_config_named_list(session, kFabrikConfigsKey, fabrik_config_keys(), &t_configFabrikSheet::nom,
                           session.GetRecord().FabrikSheet.configArray);
}

// The configurations' key goes first, with everything in it; the index of the current one is
// then written into it, then the configurations.
void save_fabrik_configs(ConfigSession& session) {
    // Erasing the whole section is what removes configurations deleted or renamed since the last
    // save. It takes the index with it, which is why that entry is LoadOnly in the table and is
    // written again by hand below.
    session.GetStore().EraseSection("FabrikSheetConfig");
    // The section name is relative to the group's key, so this has to come before the Close.
    session.GetStore().WriteInteger("FabrikSheetConfig", "indexFabrikSheetConfEnCour",
                                    session.GetRecord().FabrikSheet.FabrikSheetConfigEnCour);
    session.Close();
    write_config_named_entries(session, kFabrikConfigsKey, fabrik_config_keys(), &t_configFabrikSheet::nom,
                               session.GetRecord().FabrikSheet.configArray);
}

} // namespace

// Appends to the caller's list and leaves the groups already in it alone.
void add_design_config_groups(std::vector<ConfigGroup>& groups) {
    groups.push_back(config_group("BroadseamsWindow", "BroadseamsWindow", broadseams_keys()));
    groups.push_back(config_group("FormCoupe", "FormCoupe", form_coupe_keys()));
    groups.push_back(config_group("PanelLayout", "PanelLayout", panel_layout_keys()));
    // The sequence runs from 0 to kTVsigCount - 1, so a value added to the enumeration gets its
    // entry without a change here, provided the record's array grows with it.
    groups.push_back(config_group("EvolutionRulesCreator", "EvolutionRulesCreator",
                                  evolution_rules_keys(std::make_index_sequence<kTVsigCount>())));
    // Kept in a variable because the two hooks must be set before the group is moved into the
    // list.
    ConfigGroup fabrik = config_group("FabrikSheet", "FabrikSheet", fabrik_sheet_keys());
    fabrik.after_load = load_fabrik_configs;
    fabrik.after_save = save_fabrik_configs;
    groups.push_back(std::move(fabrik));
}

} // namespace tv
