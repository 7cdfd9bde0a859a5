// The panel-export settings: the working record under PanelExport, the named records under
// PanelExport\\configs, and the layer numbers filled from the file format.
#include "settings/config_panel_export.h"

#include "settings/config_io.h"
#include "settings/config_named_lists.h"
#include "settings/ini_store.h"

namespace tv {

namespace {

using E = t_configPanelExport;

// PE below turns the member's name into the section name, so renaming a member of E also moves its
// stored value. To rename one and still read existing settings, switch its row to PE_AS with the
// old section name.
#define FIELD(Field) TV_CONFIG_ELEMENT_FIELD(E, Field)
// A value stored in a section named like its field (working record).
#define PE(Kind, Field, ValueName, Default) TV_CONFIG_KEY_##Kind(#Field, ValueName, Default, FIELD(Field))
// The same in a section with a name of its own.
#define PE_AS(Kind, Section, Field, ValueName, Default)                                                      \
    TV_CONFIG_KEY_##Kind(Section, ValueName, Default, FIELD(Field))

// IncludeDetailMark is an integer in memory but is saved twice: as this yes/no flag under
// "IncludeDetailMark", and as the exact number under "IncludeDetailMark2". A value of 2 is saved
// as true and 2. On loading, the number is wanted first, and the flag only supplies its default
// when the number is absent.
ConfigValue detail_mark_flag(const E& e, const t_configRecord&) {
    return e.IncludeDetailMark > 0;
}

// The default comes from the Misc settings of the whole record, so those must already hold their
// loaded value when the panel-export settings are read.
ConfigValue dat_fib_default(const ConfigRowContext<E>& c) {
    return c.record.Misc.ExportDatFibDescriptionFile;
}

// Formats 6 and 7 take their numbers as text.
ConfigValue vectorise_default(const ConfigRowContext<E>& c) {
    // Needs FileFormat to be in the target already; its row heads the table, well above
    // VectoriseNumbers. With no stored value, format 6 gives false and format 2 gives true.
    return c.target.FileFormat != 6 && c.target.FileFormat != 7;
}

ConfigValue coeff_written(const E& e, const t_configRecord&) {
    return static_cast<double>(e.CoeffLissageYarns1);
}

// The values read before the layer filling, in the working record's form.
ConfigTable<E> working_keys_before_filling() {
    // Row order matters: a row that takes its default from another field stands below the row that
    // loads that field. NumberZoneIDidZPatches, for example, falls back to NumberZoneIDidZPanels,
    // which itself falls back to NumberZoneIDPanels, so one stored value can settle all three.
    // Keep such rows below their source when adding or moving any. The -1 defaults of the
    // LayerOutil rows mean "not set"; fill_panel_export_layers later replaces some of them, while
    // the LayerOutilTrace_ rows, such as LayerOutilTrace_Batten, keep theirs.
    return {
        PE(Int, FileFormat, "Index", 0),
        PE_AS(Int, "NTVMode", NTVMode, "Index", 0),
        PE_AS(Int, "UCMode", UCorGCodeMode, "Index", 0),
        PE(Bool, OneGroupForOneMaterial, "active", false),
        PE(Bool, OneFolderForOneMaterial, "active", false),
        PE(Bool, FilenameRequest, "active", false),
        PE(Bool, IntegrateTracingOnPatches, "active", false),
        PE(Bool, OptimizeCurves, "active", false),
        PE(Bool, SomerraExport, "active", false),
        PE(Bool, ExportMaterialRefInsteadOfMaterialID, "active", false),
        PE(Bool, IntegrateReefStripe, "active", false),
        PE(Bool, DoubleMarksForReefEyelets, "active", false),
        PE(Bool, PlotOnlyExtremitiesOfShapeStripes, "active", false),
        PE(Bool, PlotOnlyExtremitiesOfBattens, "active", false),
        PE(Bool, PlotBattenPocketMarks, "active", false),
        PE(Bool, PlotOnlyCornersOfWindows, "active", false),
        PE(Bool, ConvertMarkToCross, "active", false),
        PE(Bool, LaunchPanelEditor, "active", true),
        PE(Bool, FilenameIncludeRoot, "active", true),
        PE(Bool, FilenameIncludeZoneId, "active", true),
        PE(Bool, FilenameIncludeGeneralId, "active", true),
        PE(Bool, FilenameIncludeSeparator, "active", true),
        PE(Bool, IntegrateOverlapTracing, "active", true),
        PE(Bool, IntegrateBattenStripe, "active", true),
        PE(Bool, PlotWindows, "active", true),
        PE(Bool, UseDifferentMarks, "active", true),
        PE(Bool, AddPanelsNumbers, "active", true),
        PE(Str, DefaultExportFolder, "active", ""),
        PE(Real, AngleDegThresholdASCIIExport, "val", 10),
        PE(Real, YarnDensityMax, "val", 10),
        PE(Bool, NumberTrace, "trace", true),
        PE(Real, YarnDensityMin, "val", 1),
        PE(Bool, LissageYarns, "val", true),
        PE(Bool, MarquerContourAdditionalPanels, "val", true),
        PE(Bool, IncludePreNestingInQs2, "val", true),
        PE(Bool, UseScriptColorForFibrePasses, "val", true),
        PE(Bool, LissageYarnsHautePrecision, "val", false),
        PE(Bool, CompressExportedFiles, "val", false),
        PE(Bool, IncludePDFFabrikSheet, "val", false),
        PE(Bool, SendZipFileByEmail, "val", false),
        PE(Bool, GroupExportedFilesInNewFolder, "val", false),
        PE(Bool, YarnsLayout2D, "val", false),
        PE(Bool, YarnsLayout2D3DMix, "val", false),
        PE(Bool, YarnsLayout2DUseBattenLayout, "val", false),
        PE(Bool, UnderlineChars, "val", false),
        PE(Bool, SimplifiedNumbers, "val", false),
        PE(Bool, AllowFiberPathToStopInTheMiddleOfAPanel, "val", false),
        PE(Bool, MarquerContourPatchs, "val", false),
        PE(Bool, MarquerContourPatchsExtremites, "val", false),
        PE(Bool, SplitPanelsIfInternalCuttings, "val", false),
        PE(Bool, noThreadAlignment, "val", false),
        PE(Bool, PanelInBlock, "val", false),
        PE(Bool, NoRotationInSailView, "val", false),
        PE(Bool, StackedPanelsInSailView, "val", false),
        PE(Bool, PreNestedViewInsteadOfSailView, "val", false),
        PE(Bool, BreakPolylinesAtCorner, "val", false),
        PE(Bool, PlotOnlyFiberPassesStartAndEnd, "val", false),
        PE(Bool, StraightFiberPasses, "val", false),
        PE(Bool, ExportOnlyBoundaryPasses, "val", false),
        PE(Bool, ExportTapeOutlineInsteadOfTapeCenterLine, "val", false),
        PE(Bool, ExportTapeLimitsInsteadOfTapeCenterline, "val", false),
        PE(Bool, DoNotStartTapesAtSailCorners, "val", false),
        PE(Bool, TapeForce3DExport, "val", false),
        PE(Bool, IncludeDataInZCoord, "val", false),
        PE(Bool, UseCustomTapePenOffset, "val", false),
        PE(Real, CoeffLissageYarns2, "val", 0.025),
        PE(Real, MinimumYarnLength, "val", -1),
        PE(Real, MaxNodeSpacingOnPasses, "val", -1),
        PE(Int, FlipPanels, "val", 0),
        PE(Int, FlipPatches, "val", 0),
        PE(Real, YarnsExtFoot, "val", 0),
        PE(Real, YarnsExtLeech, "val", 0),
        PE(Real, YarnsExtHead, "val", 0),
        PE(Real, YarnsExtLuff, "val", 0),
        PE(Real, YarnsExtSeams, "val", 0),
        PE(Int, LayerOutilContourPatch, "val", -1),
        PE(Int, LayerOutilDecoupe, "val", -1),
        PE(Int, LayerOutilTrace, "val", -1),
        PE(Int, LayerOutilFibre1, "val", -1),
        PE(Int, LayerOutilNumerotation, "val", -1),
        PE(Int, LayerOutilMarker, "val", -1),
        PE(Int, LayerOutilTrace_Window, "val", -1),
        PE(Int, LayerOutilTrace_Batten, "val", -1),
        PE(Int, LayerOutilTrace_Stripe, "val", -1),
        PE(Int, LayerOutilTrace_Reef, "val", -1),
        PE(Int, LayerOutilTrace_Telltale, "val", -1),
        PE(Bool, IntegrateOverlapTracingZone, "active", true).DefaultSameAs(FIELD(IntegrateOverlapTracing)),
        PE(Int, SeamAssemblingMarks, "Count", 0),
        PE_AS(Bool, "PlotFlatLuffMarks", MarquageFlatLuffMarks, "active", false),
        PE(Int, ReefStripePosition, "Index", 0),
        earlier_key<E>("IncludeDetailMark", "active", ConfigKind::Bool, false),
        PE(Bool, IncludeDetailMark, "active", false).SaveOnly().SavedAs(detail_mark_flag),
        PE_AS(Int, "IncludeDetailMark2", IncludeDetailMark, "active", 0)
            .DefaultFromEarlier("IncludeDetailMark\\active"),
        PE(Int, CoteBattenStripe, "cote", 0),
        PE(Real, CrossSize, "size", 0.005),
        PE(Real, CornersOfWindowsMaxSize, "size", 0.02),
        PE(Real, NumberHeight, "size", 0.008),
        PE(Real, NumberDensity, "density", 1),
        PE(Real, NumberOffset, "size", 0),
        PE_AS(Bool, "NumberOnlyOne", NumberOnlyOnePanels, "trace", false),
        PE_AS(Bool, "NumbersOnOneSeam", NumbersOnOneSeamPanels, "val", true),
        PE(Bool, NumberOnlyOnePatches, "trace", false).DefaultSameAs(FIELD(NumberOnlyOnePanels)),
        PE(Bool, NumbersOnOneSeamPatches, "val", true).DefaultSameAs(FIELD(NumbersOnOneSeamPanels)),
        PE_AS(Bool, "NumberRoot", NumberRootPanels, "trace", false),
        PE_AS(Bool, "NumberAlias", NumberAliasPanels, "trace", false),
        PE_AS(Bool, "NumberGlobalID", NumberGlobalIDPanels, "trace", true),
        PE_AS(Bool, "NumberZoneID", NumberZoneIDPanels, "trace", false),
        PE_AS(Bool, "NumberZoneIDZ", NumberZoneIDZPanels, "trace", true),
        PE_AS(Bool, "NumberZoneIDidZ", NumberZoneIDidZPanels, "trace", false)
            .DefaultSameAs(FIELD(NumberZoneIDPanels)),
        PE_AS(Bool, "NumberSeparator", NumberSeparatorPanels, "trace", true),
        PE(Bool, NumberRootPatches, "trace", false).DefaultSameAs(FIELD(NumberRootPanels)),
        PE(Bool, NumberAliasPatches, "trace", false).DefaultSameAs(FIELD(NumberAliasPanels)),
        PE(Bool, NumberGlobalIDPatches, "trace", false).DefaultSameAs(FIELD(NumberGlobalIDPanels)),
        PE(Bool, NumberZoneIDPatches, "trace", false).DefaultSameAs(FIELD(NumberZoneIDPanels)),
        PE(Bool, NumberZoneIDZPatches, "trace", false).DefaultSameAs(FIELD(NumberZoneIDZPanels)),
        PE(Bool, NumberZoneIDidZPatches, "trace", false).DefaultSameAs(FIELD(NumberZoneIDidZPanels)),
        PE(Bool, NumberSeparatorPatches, "trace", false).DefaultSameAs(FIELD(NumberSeparatorPanels)),
        PE(Real, ScaleFactX, "fact", 1),
        PE(Real, ScaleFactY, "fact", 1),
        PE_AS(Bool, "FiberPathInTracingLayer", OLD_FiberPathInTracingLayer, "val", false),
        PE(Bool, IncludeDATFIBFiles, "val", false).DefaultComputed(dat_fib_default),
        PE(Bool, VectoriseNumbers, "val", true).DefaultComputed(vectorise_default),
        PE_AS(Int, "RotatePanels", Rotate180Panels, "val", 0),
        PE_AS(Int, "RotatePatches", Rotate180Patches, "val", 0),
        PE_AS(Bool, "UseSpecificToolForInternalDrawings", OLD_UseSpecificToolForInternalDrawings, "val",
              false),
        PE(Real, TapePenOffsetX, "fact", 0),
        PE(Real, TapePenOffsetY, "fact", 0),
        PE_AS(Int, "LayerOutilContour", LayerOutilContourPanneau, "val", -1),
        PE(Str, DefaultEmail, "val", ""),
        PE(Int, LayerOutilTrace_ReefEyelet, "val", -1),
    };
}

// The values read after the layer filling, and the one written only.
ConfigTable<E> working_keys_after_filling() {
    // The fallback for SameToolOrLayerForAllFibreGroups is a field loaded by the first table, so
    // this table has to be read second. A store that has "FiberPathInTracingLayer" set but no
    // value for this row therefore loads both as true.
    return {
        PE(Bool, SameToolOrLayerForAllFibreGroups, "val", false)
            .DefaultSameAs(FIELD(OLD_FiberPathInTracingLayer)),
        PE(Real, CoeffLissageYarns1, "val", 0.005).SaveOnly().SavedAs(coeff_written),
    };
}

// A named record holds its values directly in its section: the working record's section
// names become the value names (FileFormat, NTVMode and UCMode keep "Index" in theirs), and
// UnderlineChars defaults to true.
ConfigTable<E> named_form(ConfigTable<E> table) {
    // The row "CrossSize"/"size" becomes the value "CrossSize" with no section, and
    // "FileFormat"/"Index" becomes "FileFormatIndex". Because the old value name is dropped, two
    // unrelated rows sharing one section would end up on the same value here, even though they are
    // distinct in the working record.
    for (auto& row : table) {
        bool indexed = row.section == "FileFormat" || row.section == "NTVMode" || row.section == "UCMode";
        std::string name = indexed ? row.section + "Index" : row.section;
        // The earlier value's row is flattened too, so the reference must lose its value name to
        // keep matching: "IncludeDetailMark\active" becomes "IncludeDetailMark".
        // config_table_in_section later puts the record's name in front of both.
        if (!row.default_earlier.empty())
            row.default_earlier = row.default_earlier.substr(0, row.default_earlier.find('\\'));
        row.name = name;
        // An empty section lets config_table_in_section put the row straight into the record's own
        // section instead of a sub-key.
        row.section.clear();
        if (row.name == "UnderlineChars")
            row.default_value = true;
    }
    return table;
}

// The two halves of one record layout, split at the point where the layer numbers are filled. Both
// halves must be in the same form, working or named.
struct RecordTables {
    ConfigTable<E> before;
    ConfigTable<E> after;
};

// Built on the first call and shared afterwards; callers get a reference and must not change the
// tables.
const RecordTables& working_tables() {
    static const RecordTables tables{working_keys_before_filling(), working_keys_after_filling()};
    return tables;
}

// These rows have no section yet, so they have to go through config_table_in_section with a
// record's name before use; otherwise all records would share the same values.
const RecordTables& named_tables() {
    static const RecordTables tables{named_form(working_keys_before_filling()),
                                     named_form(working_keys_after_filling())};
    return tables;
}

// The order is fixed: the first table brings in FileFormat and the stored layer numbers, the
// filling needs both, and the second table takes a default from a field of the first. Reading a
// record in any other way would leave its unset layers at -1.
void read_record(ConfigSession& session, const RecordTables& tables, E& record) {
    session.ReadTable(tables.before, record);
    // Written for other readers, never read back.
    record.CoeffLissageYarns1 = 0.005f;
    fill_panel_export_layers(record);
    session.ReadTable(tables.after, record);
}

// Nothing is filled in here: layer numbers go out as the record holds them, including those that
// loading filled in.
void write_record(ConfigSession& session, const RecordTables& tables, const E& record) {
    session.WriteTable(tables.before, record);
    session.WriteTable(tables.after, record);
}

constexpr const char* kGroupKey = "PanelExport";
// This key lies inside the group's key and has two uses: its sub-keys are the named records, and
// it also holds the plain value ConfigPanelExportEnCours. Erasing it removes both.
constexpr const char* kConfigsKey = "PanelExport\\configs";

void load_panel_export(ConfigSession& session) {
    t_configRecord& r = session.GetRecord();
    session.Open(kGroupKey);
    // The kind passed to Read must match the type given to std::get, which throws on a mismatch.
    // The result is -1 when nothing is stored.
    r.PanelExportConfigPanelExportEnCours =
        std::get<int32_t>(session.Read(ConfigKind::Int, "configs", "ConfigPanelExportEnCours", int32_t{-1}));
    r.PanelExportShowCalculationTime =
        std::get<bool>(session.Read(ConfigKind::Bool, "params", "ShowCalculationTime", false));
    session.Close();

    session.Open(kConfigsKey);
    std::vector<std::string> names = session.KeyNames();
    // Starts from fresh records, so nothing of an earlier load remains in the array.
    r.PanelExportConfigArray.assign(names.size(), E{});
    for (size_t i = 0; i < names.size(); ++i) {
        E& config = r.PanelExportConfigArray[i];
        // No table row carries the name; it exists only as the sub-key's name, so it has to be set
        // here.
        config.nom = names[i];
        // The tables are copied for each record with its name as the section: for a record "Foo",
        // the file format is read from "FileFormatIndex" in PanelExport\configs\Foo.
        read_record(session,
                    RecordTables{config_table_in_section(named_tables().before, names[i]),
                                 config_table_in_section(named_tables().after, names[i])},
                    config);
        // No table row stores this flag either; records loaded from the settings are marked as not
        // coming from an external file.
        config.IsConfigFromExternalFile = false;
    }
    session.Close();

    session.Open(kGroupKey);
    // The working record keeps one section per field directly under PanelExport, beside "configs"
    // and "params", so no field row may use either of those as its section name.
    read_record(session, working_tables(), r.PanelExport);
    session.Close();
}

// The named records, in array order, into the open key of the configurations.
void write_named_records(ConfigSession& session, const std::string& list, const std::vector<E>& configs) {
    // Kept parallel to configs, so an index returned by config_names_to_write fits both vectors.
    std::vector<std::string> names;
    names.reserve(configs.size());
    for (const auto& config : configs)
        names.push_back(config.nom);
    // The caller must already have opened the configurations' key; list serves only to name it in
    // the report. Of "Foo" and "foo", only the first is written, and the other stays in memory but
    // not in the store.
    for (size_t i : config_names_to_write(names, list, session.GetSkippedNames()))
        write_record(session,
                     RecordTables{config_table_in_section(named_tables().before, names[i]),
                                  config_table_in_section(named_tables().after, names[i])},
                     configs[i]);
}

void save_panel_export(ConfigSession& session) {
    const t_configRecord& r = session.GetRecord();
    // Has to come before anything is written under this key, as it also removes
    // ConfigPanelExportEnCours, which is written again below. The rest of PanelExport is not
    // erased; its values are written over in place.
    erase_config_key(session, kConfigsKey);
    session.Open(std::string(kGroupKey) + "\\params");
    // Opening "params" and writing with an empty section reaches the same place that loading reads
    // as section "params" of PanelExport. The write of ConfigPanelExportEnCours below mirrors its
    // read in the same way.
    session.Write(ConfigKind::Bool, "", "ShowCalculationTime", r.PanelExportShowCalculationTime);
    session.Close();
    session.Open(kConfigsKey);
    session.Write(ConfigKind::Int, "", "ConfigPanelExportEnCours", r.PanelExportConfigPanelExportEnCours);
    write_named_records(session, kConfigsKey, r.PanelExportConfigArray);
    session.Close();
    session.Open(kGroupKey);
    write_record(session, working_tables(), r.PanelExport);
    session.Close();
}

} // namespace

// Replaces only negative layer numbers, so a number that was stored or chosen, 0 included, wins
// over the format's own. With FileFormat 3, cutting set to 5 and the rest at -1, contour and patch
// become 0, cutting stays 5, tracing becomes 1, and fibre, numbering and marker stay at -1. Once
// filled, a number is no longer negative, so a later call after a change of FileFormat leaves it
// alone.
void fill_panel_export_layers(t_configPanelExport& config) {
    struct Layers {
        // The lists below are matched to these members by position, so a change of order here must
        // be made in every list.
        int32_t contour, patch, cutting, tracing, fibre, numbering, marker;
    };
    // Marks a layer for which the format has no number of its own; the field is then left as it
    // is.
    constexpr int32_t keep = -1;
    Layers layers{keep, keep, keep, keep, keep, keep, keep};
    switch (config.FileFormat) {
    case 2:
    case 6:
    case 7:
    case 8:
    case 13:
    case 14:
    case 15:
    case 16:
        layers = {1, 1, 11, 8, 1001, 19, 999};
        break;
    case 3:
    case 4:
        layers = {0, 0, 0, 1, keep, keep, keep};
        break;
    case 9:
        layers = {0, 0, 1, 2, 1001, 19, 999};
        break;
    default:
        // Formats not listed, including the default 0, leave the record untouched.
        return;
    }
    auto fill = [](int32_t& field, int32_t value) {
        if (field < 0 && value != keep)
            field = value;
    };
    fill(config.LayerOutilContourPanneau, layers.contour);
    fill(config.LayerOutilContourPatch, layers.patch);
    fill(config.LayerOutilDecoupe, layers.cutting);
    fill(config.LayerOutilTrace, layers.tracing);
    fill(config.LayerOutilFibre1, layers.fibre);
    fill(config.LayerOutilNumerotation, layers.numbering);
    fill(config.LayerOutilMarker, layers.marker);
}

// Writes the named records alone to a file of their own, under a different root but with the same
// key layout as the main settings. Neither the working record nor ConfigPanelExportEnCours is
// included.
int32_t SavePanelExportConfigsToFile(const std::string& p_fileName,
                                     const std::vector<t_configPanelExport>& p_configs) {
    t_LmvXMLIniFile store(p_fileName);
    // The session needs a record to refer to, but the records written come from p_configs, and the
    // SavedAs functions of these tables ignore the whole record.
    t_configRecord unused;
    ConfigSession session(store, "TarvanoPanelExportSettings\\", unused, false);
    // Clears records already held under this key, so the file ends up with p_configs only and not
    // a mix of both.
    erase_config_key(session, kConfigsKey);
    session.Open(kConfigsKey);
    write_named_records(session, kConfigsKey, p_configs);
    session.Close();
    store.SaveData();
    // This save runs on its own session, so names skipped here have to be reported here, after the
    // data is saved. The return value is 1 even when some were skipped.
    session.GetSkippedNames().Report();
    return 1;
}

// Registers the load and save functions as one step; without this entry in groups, neither would
// be reached from the list.
void add_panel_export_config_groups(std::vector<ConfigGroup>& groups) {
    ConfigGroup group;
    group.step = "PanelExport";
    group.load = load_panel_export;
    group.save = save_panel_export;
    groups.push_back(std::move(group));
}

} // namespace tv
