// The options of string (fibre) sails: display and measuring tools, and the flat string layout
// with its path-loop settings and its named scrim and batten groups.
#include "settings/config_io.h"
#include "settings/config_named_lists.h"
#include "settings/ini_store.h"

namespace tv {

namespace {

// Here related settings share a section and are told apart by their value names, as "Ratio" and
// "MaxDisplayedPasses" are in "DisplayedFibersNumber". Both strings are needed to find a stored
// value; the field name plays no part in it.
ConfigTable<t_configRecord> string_sails_keys() {
    return {
        int_key("DisplayedFibersNumber", "Ratio", 100,
                TV_CONFIG_FIELD(StringSails.RatioDisplayedFibersToTracedFibers)),
        int_key("DisplayedFibersNumber", "MaxDisplayedPasses", -1,
                TV_CONFIG_FIELD(StringSails.MaxDisplayedPasses)),
        real_key("DPIMeasurer", "DPIMeasurerDefaultAngle", 0.436332,
                 TV_CONFIG_FIELD(StringSails.DPIMeasurerDefaultAngle)),
        real_key("DPIMeasurer", "DPIMeasurerDefaultRadiusFactor", 0.166667,
                 TV_CONFIG_FIELD(StringSails.DPIMeasurerDefaultRadiusFactor)),
        real_key("DPIMeasurer", "DPIMeasurerDefaultStraightToolLengthRatioFoot", 0.25,
                 TV_CONFIG_FIELD(StringSails.DPIMeasurerDefaultStraightToolLengthRatioFoot)),
        bool_key("FibreFile", "WithResinRatio", false, TV_CONFIG_FIELD(StringSails.FibreFileWithResinRatio)),
        str_key("StringSailsInfo", "ListViewColWidth", "", TV_CONFIG_FIELD(StringSails.ListViewColWidth)),
        str_key("StringSailsInfo", "DPIAdjustmentAutoRefTool", "",
                TV_CONFIG_FIELD(StringSails.DPIAdjustmentAutoRefTool)),
        real_key("StringSailsInfo", "DPIAdjustmentAutoSecuCoeff", 1.2,
                 TV_CONFIG_FIELD(StringSails.DPIAdjustmentAutoSecuCoeff)),
    };
}

// "Margin" occurs in several sections, each time for another field, so the section is what tells
// them apart. The section "Panel" is also used by the older loop layout, which keeps "Extension"
// there under the same group key; a new row must not reuse a section and name pair from
// loop_values.
ConfigTable<t_configRecord> string_sail_2d_keys() {
    return {
        real_key("Panel", "Margin", 0.5, TV_CONFIG_FIELD(StringSail2D.PanelMargin)),
        real_key("Panel", "Hemming", 0.06, TV_CONFIG_FIELD(StringSail2D.PanelHemming)),
        real_key("Panel", "SeamWidth", 0, TV_CONFIG_FIELD(StringSail2D.PanelSeamWidth)),
        real_key("Scrim", "Space", 0.15, TV_CONFIG_FIELD(StringSail2D.ScrimSpace)),
        real_key("Scrim", "Margin", 0.15, TV_CONFIG_FIELD(StringSail2D.ScrimMargin)),
        real_key("Scrim", "XPlyAngle", 0.785398, TV_CONFIG_FIELD(StringSail2D.ScrimXPlyAngle)),
        real_key("Scrim", "Angle", 0, TV_CONFIG_FIELD(StringSail2D.ScrimAngle)),
        real_key("Panel", "OriginX", 0, TV_CONFIG_FIELD(StringSail2D.OriginX)),
        real_key("Panel", "OriginY", 0, TV_CONFIG_FIELD(StringSail2D.OriginY)),
        real_key("CnxSavedPaths", "Margin", -1, TV_CONFIG_FIELD(StringSail2D.MargeCnxSavedPaths)),
        real_key("Outline", "Margin", 0, TV_CONFIG_FIELD(StringSail2D.OutlineMargin)),
        real_key("Frame", "Margin", 0.1, TV_CONFIG_FIELD(StringSail2D.FrameMargin)),
        str_key("AddScrimGroupSettingsSelected", "Value", "",
                TV_CONFIG_FIELD(StringSail2D.AddScrimGroupSettingsSelected)),
        str_key("AddBattenGroupSettingsSelected", "Value", "",
                TV_CONFIG_FIELD(StringSail2D.AddBattenGroupSettingsSelected)),
        int_key("ActiveTheme", "Value", 0, TV_CONFIG_FIELD(StringSail2D.ActiveTheme)),
        int_key("Center2DView", "Value", 0, TV_CONFIG_FIELD(StringSail2D.Center2DView)),
    };
}

// A path-loop value in either layout: the older one (section\value under the group key) and the
// named one (a value of the record's own section).
struct LoopValue {
    // The older name is not unique by itself: "Extension" stands under both "Panel" and "Fixed".
    const char* older_section;
    const char* older_name;
    // A named record has just one section, so the name alone must be unique there, as in
    // "PanelExtension" and "FixedExtension". loop_values also finds the row it adjusts by this
    // text.
    const char* named;
    ConfigKeyRow<t_loopSettings> row; // section and name filled per layout
};

// Leaves the section and name of the row empty; loop_table fills them in for the layout it builds.
#define LOOP(Kind, OlderSection, OlderName, Named, Field, Default)                                           \
    LoopValue {                                                                                              \
        OlderSection, OlderName, Named,                                                                      \
            TV_CONFIG_KEY_##Kind("", "", Default, TV_CONFIG_ELEMENT_FIELD(t_loopSettings, Field))            \
    }

// The order of the rows matters: PanelExtension must come before FixedExtension, which takes its
// default from the field just filled. With a stored panel extension of 0.4 and no fixed one, the
// fixed extension becomes 0.4, not 0.25. The named texts are spelled out because they follow no
// single pattern: "Machine" and "HeadWidth" become "MachineHeadWidth", but
// "AllowConnectionOverPanel" gets no prefix.
std::vector<LoopValue> loop_values() {
    std::vector<LoopValue> values = {
        LOOP(Real, "Machine", "HeadWidth", "MachineHeadWidth", MachineHeadWidth, 0.1),
        LOOP(Real, "Machine", "CurvRadius", "MachineCurvRadius", MachineCurvRadius, 0.2),
        LOOP(Real, "Loop", "ArcLoopsAccuracy", "ArcLoopsAccuracy", ArcLoopsAccuracy, 0.017453),
        LOOP(Real, "Loop", "MaxDistForConnection", "MaxDistForConnection", MaxDistForConnection, 4),
        LOOP(Bool, "Machine", "PathExtDueToHeadWidth", "MachinePathExtDueToHeadWidth", PathExtDueToHeadWidth,
             true),
        LOOP(Bool, "Machine", "ConstrainedHeadRotation", "MachineConstrainedHeadRotation",
             MachineConstrainedHeadRotation, true),
        LOOP(Bool, "Machine", "AllowConnectionOverPanel", "AllowConnectionOverPanel",
             AllowConnectionOverPanel, false),
        LOOP(Real, "Panel", "Extension", "PanelExtension", PanelExtension, 0.25),
        LOOP(Real, "Fixed", "Extension", "FixedExtension", FixedExtension, 0.25),
        LOOP(Real, "Table", "Length", "TableLength", TableLength, 15),
        LOOP(Real, "Table", "Width", "TableWidth", TableWidth, 2),
        LOOP(Int, "Loop", "Type", "LoopType", LoopType, 0),
        LOOP(Int, "Loop", "Mode", "LoopMode", LoopMode, 0),
        LOOP(Bool, "Loop", "AddPathStartAndEndExtensions", "LoopAddPathStartAndEndExtensions",
             AddPathStartAndEndExtensions, true),
        LOOP(Bool, "Loop", "PathLimitsOnBottomEdge", "LoopPathLimitsOnBottomEdge", PathLimitsOnBottomEdge,
             false),
        LOOP(Bool, "Loop", "OptimizeSavedPath", "LoopOptimizeSavedPath", OptimizeSavedPath, false),
        LOOP(Real, "Loop", "StraightConMaxAngle", "LoopStraightConMaxAngle", StraightConMaxAngle, 3.141593),
        LOOP(Real, "Loop", "StraightConUTurnAngle", "LoopStraightConUTurnAngle", StraightConUTurnAngle, -1),
        LOOP(Real, "Loop", "StraightConUTurnSquareSize", "LoopStraightConUTurnSquareSize",
             StraightConUTurnSquareSize, 0.2),
        LOOP(Real, "Loop", "StraightConUTurnPtDistance", "LoopStraightConUTurnPtDistance",
             StraightConUTurnPtDistance, 0.04),
    };
    // The fixed extension defaults to the panel extension just read.
    for (auto& value : values)
        if (std::string_view(value.named) == "FixedExtension")
            value.row =
                std::move(value.row).DefaultSameAs(TV_CONFIG_ELEMENT_FIELD(t_loopSettings, PanelExtension));
    return values;
}

// Gives the same fields and defaults under either set of stored names. MachineHeadWidth is
// "HeadWidth" in section "Machine" in the older layout, and "MachineHeadWidth" with an empty
// section in the named one. Both tables are built on the first call and kept, so the references
// stay valid.
const ConfigTable<t_loopSettings>& loop_table(bool older_layout) {
    static const auto make = [](bool older) {
        ConfigTable<t_loopSettings> table;
        for (auto& value : loop_values()) {
            // The named layout leaves the section empty because it depends on the record:
            // config_table_in_section adds it for the fixed loops.
            value.row.section = older ? value.older_section : "";
            value.row.name = older ? value.older_name : value.named;
            // Moving the row out is fine because loop_values returns a fresh list on each call; a
            // shared list would be left with emptied rows for the second table.
            table.push_back(std::move(value.row));
        }
        return table;
    };
    static const ConfigTable<t_loopSettings> older = make(true);
    static const ConfigTable<t_loopSettings> named = make(false);
    return older_layout ? older : named;
}

// The two fixed loop records keep their name and mode whatever is stored.
struct FixedLoop {
    const char* section;
    const char* name;
    int32_t mode;
    // A pointer to member, so the same constant table serves loading, which fills the record, and
    // saving, which only reads it.
    t_loopSettings ConfigStringSail2DGroup::*record;
};

// The mode here is the one force_fixed_loop puts into the record: 0 for panel by panel, 1 for one
// piece.
constexpr FixedLoop kFixedLoops[] = {
    {"LoopModePanelByPanel", "Panel by panel", 0, &ConfigStringSail2DGroup::LoopModePanelByPanelSettings},
    {"LoopModeOnePiece", "One piece", 1, &ConfigStringSail2DGroup::LoopModeOnePieceSettings},
};

// Must run after the record was read, since the table also reads LoopMode and the three switches.
// A stored LoopMode of 1 in the panel by panel record is thus turned back to 0. Other values, such
// as the machine head width, stay as stored.
void force_fixed_loop(t_loopSettings& loop, const FixedLoop& fixed) {
    loop.Name = fixed.name;
    loop.LoopMode = fixed.mode;
    loop.AddPathStartAndEndExtensions = true;
    loop.PathLimitsOnBottomEdge = false;
    loop.OptimizeSavedPath = false;
}

#define SCRIM(Kind, Field, Default)                                                                          \
    TV_CONFIG_KEY_##Kind("", "AddScrimGroupSettings_" #Field, Default,                                       \
                         TV_CONFIG_ELEMENT_FIELD(t_AddScrimGroupSettings, Field))

// The group's name has no row; the list functions get it through the Name member. The value names
// carry a prefix, so ScrimSpace is stored as "AddScrimGroupSettings_ScrimSpace", and both that
// prefix and the field spelling belong to the stored format.
const ConfigTable<t_AddScrimGroupSettings>& scrim_group_keys() {
    static const ConfigTable<t_AddScrimGroupSettings> table = {
        SCRIM(Real, ScrimSpace, 0.15),    SCRIM(Real, ScrimMargin, 0.15),   SCRIM(Real, ScrimAngle1Rd, 0),
        SCRIM(Real, ScrimAngle2Rd, 1000), SCRIM(Real, ScrimAngle3Rd, 1000), SCRIM(Int, ScrimMode, 0),
    };
    return table;
}

#define BATTEN(Kind, Field, Default)                                                                         \
    TV_CONFIG_KEY_##Kind("", "AddBattenGroupSettings_" #Field, Default,                                      \
                         TV_CONFIG_ELEMENT_FIELD(t_AddBattenGroupSettings, Field))

// These defaults fill gaps in a stored group. They are separate from the numbers of
// builtin_batten_group, which are used when no batten key exists.
const ConfigTable<t_AddBattenGroupSettings>& batten_group_keys() {
    static const ConfigTable<t_AddBattenGroupSettings> table = {
        BATTEN(Int, BattenNumberOfPasses, 5),     BATTEN(Real, BattenMaxCamber, 0.15),
        BATTEN(Real, BattenMaxPosition, 0.4),     BATTEN(Real, BattenMinimumWidth, 0.01),
        BATTEN(Real, BattenExtensions, 0.005),    BATTEN(Bool, AddBattenPassesBelow, true),
        BATTEN(Bool, AddBattenPassesAbove, true),
    };
    return table;
}

// Groups the program starts with when the store has none.
t_AddScrimGroupSettings builtin_scrim_group() {
    // The values are matched to the members by position, so reordering the struct would silently
    // shift them.
    return {"default-horizontal", 0.15f, 0.15f, 0.0f, 1000.0f, 1000.0f, 0};
}

t_AddBattenGroupSettings builtin_batten_group() {
    // Camber 0.1 and position 0.5 apply to this starting group only; a stored group that lacks
    // them gets 0.15 and 0.4 from its table.
    return {"default", 5, 0.1f, 0.5f, 0.01f, 0.005f, true, true};
}

// The three keys below start with this one. Their last parts are repeated as plain texts in the
// KeyExists calls, so a renamed key has to be changed in both places.
constexpr const char* kGroupKey = "StringSails2D";
constexpr const char* kLoopsKey = "StringSails2D\\Settings";
constexpr const char* kScrimsKey = "StringSails2D\\AddScrimGroupSettings";
constexpr const char* kBattensKey = "StringSails2D\\AddBattenGroupSettings";

// Runs after the group's own table was read and relies on the group key being open. It reads the
// default and fixed loops first, since they can serve as the starting list, then closes the key
// for the named lists and opens it again at the end.
void load_string_sail_2d_lists(ConfigSession& session) {
    ConfigStringSail2DGroup& layout = session.GetRecord().StringSail2D;
    session.ReadTable(loop_table(true), layout.DefaultSettings);
    // No loop table has a row for the name, so it is set here.
    layout.DefaultSettings.Name = "Default";
    for (const auto& fixed : kFixedLoops) {
        t_loopSettings& loop = layout.*fixed.record;
        session.ReadTable(config_table_in_section(loop_table(false), fixed.section), loop);
        // Done straight after the read, so the copies made below for a missing loop list already
        // have their forced name and mode.
        force_fixed_loop(loop, fixed);
    }
    // These three questions use names relative to the group key, so they must be asked before it
    // is closed. They ask for the key, not for entries: a key that exists but holds no entries
    // does not bring the built-in groups back.
    bool has_loops = session.GetStore().KeyExists("Settings");
    bool has_scrims = session.GetStore().KeyExists("AddScrimGroupSettings");
    bool has_battens = session.GetStore().KeyExists("AddBattenGroupSettings");
    session.Close();

    // Without stored loops the list starts with copies of the two fixed records, which later
    // changes to the list leave untouched.
    if (has_loops)
        load_config_named_list(session, kLoopsKey, loop_table(false), &t_loopSettings::Name,
                               layout.LoopSettingsArray);
    else
        layout.LoopSettingsArray = {layout.LoopModePanelByPanelSettings, layout.LoopModeOnePieceSettings};
    // Decided for each list by itself: a store with scrim groups but no batten groups keeps its
    // scrims and gets just the built-in batten group.
    if (has_scrims)
        load_config_named_list(session, kScrimsKey, scrim_group_keys(), &t_AddScrimGroupSettings::Name,
                               layout.AddScrimGroupSettingsArray);
    else
        layout.AddScrimGroupSettingsArray = {builtin_scrim_group()};
    if (has_battens)
        load_config_named_list(session, kBattensKey, batten_group_keys(), &t_AddBattenGroupSettings::Name,
                               layout.AddBattenGroupSettingsArray);
    else
        layout.AddBattenGroupSettingsArray = {builtin_batten_group()};
    // Restores the state found on entry, with the group key open, for whoever called this hook.
    session.Open(kGroupKey);
}

// Writes to the same places load_string_sail_2d_lists reads from, in the same order. Starting
// groups that were only made up on loading are saved here like any others, so they become stored
// entries.
void save_string_sail_2d_lists(ConfigSession& session) {
    const ConfigStringSail2DGroup& layout = session.GetRecord().StringSail2D;
    session.WriteTable(loop_table(true), layout.DefaultSettings);
    // The records are written as they stand. A changed mode or name would not last, because the
    // next load forces the fixed ones again.
    for (const auto& fixed : kFixedLoops)
        session.WriteTable(config_table_in_section(loop_table(false), fixed.section), layout.*fixed.record);
    // As on loading, the lists are addressed by full keys, so the group key is closed first and
    // reopened afterwards.
    session.Close();
    save_config_named_list(session, kLoopsKey, loop_table(false), &t_loopSettings::Name,
                           layout.LoopSettingsArray);
    save_config_named_list(session, kScrimsKey, scrim_group_keys(), &t_AddScrimGroupSettings::Name,
                           layout.AddScrimGroupSettingsArray);
    save_config_named_list(session, kBattensKey, batten_group_keys(), &t_AddBattenGroupSettings::Name,
                           layout.AddBattenGroupSettingsArray);
    session.Open(kGroupKey);
}

} // namespace

void add_string_sail_config_groups(std::vector<ConfigGroup>& groups) {
    groups.push_back(config_group("StringSails", "StringSails", string_sails_keys()));
    // The plain values go through the usual table, and the two hooks add the loops and named
    // groups to that pass instead of replacing it. They must be set before the group is moved into
    // the list, as layout is not to be used after that.
    ConfigGroup layout = config_group("StringSails2D", kGroupKey, string_sail_2d_keys());
    layout.after_load = load_string_sail_2d_lists;
    layout.after_save = save_string_sail_2d_lists;
    groups.push_back(std::move(layout));
}

} // namespace tv
