// The options of the fluid-structure tools and the windows around them: the solver settings,
// the solver service, the result report, the rig window with its column layouts, the material
// library window and the two imports of measured sail shapes.
#include "settings/config_io.h"
#include "settings/config_key_macros.h"
#include "settings/config_named_lists.h"
#include "settings/ini_store.h"

namespace tv {

namespace {

// Ties a stored section, whose value is named "Value", to a field of the FSI group. Kind is pasted
// into a macro name, so it must be a kind for which a TV_CONFIG_KEY_ macro exists, such as Int,
// Bool or Str.
#define FSI_KEY(Kind, Name, Field, Default)                                                                  \
    TV_CONFIG_KEY_##Kind(Name, "Value", Default, TV_CONFIG_FIELD(FSI.Field))

// A window position of the older solver window, read only as the default of the new one.
#define FSI_WINDOW(Which, OlderDefault)                                                                      \
    earlier_key<t_configRecord>("ZizuroduWindowPos" #Which, "Value", ConfigKind::Int,                        \
                                int32_t{OlderDefault}),                                                      \
        FSI_KEY(Int, "FSIWindowPos" #Which, FSIWindowPos##Which, OlderDefault)                               \
            .DefaultFromEarlier("ZizuroduWindowPos" #Which "\\Value")

// The stored name and the field name are separate things here. "GenoaLuffTrack" fills
// Sail1LuffTrack, so the field can be renamed freely, but a changed string no longer finds what
// users have saved. A TV_VALUE_KEY row is given no stored name of its own, so renaming its field
// also changes the name looked up. FSI_WINDOW yields two rows: for Width, the older
// "ZizuroduWindowPosWidth" with default 600, then "FSIWindowPosWidth", which falls back to that
// older value and so to 600 when neither is stored.
ConfigTable<t_configRecord> fsi_keys() {
    // Two rows point at FSIVersionEF: the SaveOnly one writes it under "FSIVersion", and
    // "FSIVersionE" both reads and writes it. With a store that holds only FSIVersion = 3,
    // FSIVersionZURU loads as 3 through its fallback, while FSIVersionEF and FSIVersionIQ load as
    // 1. The text "FSIVersion\\Value" is the section and value name of the earlier_key row joined
    // by a backslash, so both must be changed together. The last two rows differ in shape: they
    // share the section "DefaultParams" and have value names of their own.
    return {
        FSI_KEY(Str, "GenoaLuffTrack", Sail1LuffTrack, "CABLE_FORESTAY"),
        FSI_KEY(Str, "GenoaClewTrack", Sail1ClewTrack, ""),
        FSI_KEY(Str, "MainLuffTrack", Sail2LuffTrack, "MAST"),
        FSI_KEY(Str, "MainClewTrack", Sail2ClewTrack, "BOOM"),
        FSI_WINDOW(Left, 0),
        FSI_WINDOW(Top, 0),
        FSI_WINDOW(Width, 600),
        FSI_WINDOW(Height, 500),
        TV_VALUE_KEY(Int, FSI, BatchMaxCalculationTime, -1),
        TV_VALUE_KEY(Bool, FSI, SaveCalculationLogToClipboard, true),
        TV_VALUE_KEY(Bool, FSI, RequestRigTuningResultFilename, true),
        TV_VALUE_KEY(Bool, FSI, SaveOnlySailsSkeletonWithResult, false),
        FSI_KEY(Bool, "ProjectBattensOnPanelMesh", ProjectBattensOnPanelMeshForIQ, false),
        FSI_KEY(Bool, "AddNaturalLengths", AddNaturalLengthsForIQ, false),
        FSI_KEY(Bool, "IncludeLeechNodeForBattenBeams", IncludeLeechNodeForBattenBeamsForIQ, false),
        FSI_KEY(Bool, "DbSM", DoubleSkinMainForIQ, false),
        FSI_KEY(Bool, "ExpFibNotPass", ExportFibersInsteadOfFiberPassesForIQ, false),
        TV_VALUE_KEY(Bool, FSI, ProjectPanelsNodesOnMould, false),
        TV_VALUE_KEY(Bool, FSI, ConnectCloseLuffNodes, false),
        TV_VALUE_KEY(Bool, FSI, ConnectCloseLeechNodes, false),
        TV_VALUE_KEY(Bool, FSI, TakePanelsTakeupIntoAccount, false),
        TV_VALUE_KEY(Bool, FSI, RemoveBattenRotationConstraints, false),
        TV_VALUE_KEY(Bool, FSI, OptimizeBattensBeamDefinition, false),
        TV_VALUE_KEY(Bool, FSI, SlidesWithoutCompressionStiffness, false),
        TV_VALUE_KEY(Bool, FSI, AddFullBattensCarsTrimmingCables, false),
        TV_VALUE_KEY(Bool, FSI, UseAlternativeBattenModel, false),
        TV_VALUE_KEY(Bool, FSI, UseQuadElems, false),
        TV_VALUE_KEY(Bool, FSI, NonLinearFabric, true),
        TV_VALUE_KEY(Bool, FSI, SplitMeshOnPatchOutline, false),
        TV_VALUE_KEY(Bool, FSI, SameDensityForInternalNodesAndEdgeNodes, false),
        TV_VALUE_KEY(Str, FSI, ShapeStripesPos, "0.000 0.125 0.250 0.500 0.750"),
        // The older single version: read as the default of the first solver's version, and
        // still written from the second solver's version for older readers.
        earlier_key<t_configRecord>("FSIVersion", "Value", ConfigKind::Int, int32_t{1}),
        FSI_KEY(Int, "FSIVersion", FSIVersionEF, 1).SaveOnly(),
        FSI_KEY(Int, "FSIVersionK", FSIVersionZURU, 1).DefaultFromEarlier("FSIVersion\\Value"),
        FSI_KEY(Int, "FSIVersionE", FSIVersionEF, 1),
        FSI_KEY(Int, "FSIVersionI", FSIVersionIQ, 1),
        TV_VALUE_KEY(Int, FSI, FSIMethod, 0),
        TV_VALUE_KEY(Str, FSI, FSIRelease, ""),
        TV_VALUE_KEY(Bool, FSI, SetFocusOnNewFSIResultReady, true),
        TV_VALUE_KEY(Bool, FSI, SaveAndRestoreFSIWindowPos, true),
        FSI_KEY(Str, "FSIQMF", IQModelFolder, ""),
        FSI_KEY(Str, "FSIQPF", IQProjectFolder, ""),
        FSI_KEY(Str, "FSIQEF", IQExeFolder, ""),
        TV_VALUE_KEY(Bool, FSI, useSmallUnitForTrimmingLength, false),
        TV_VALUE_KEY(Bool, FSI, useSmallUnitForTrimmingDelta, false),
        FSI_KEY(Int, "QWindowPosLeft", IQWindowPosLeft, 0),
        FSI_KEY(Int, "QWindowPosTop", IQWindowPosTop, 0),
        FSI_KEY(Int, "QWindowPosWidth", IQWindowPosWidth, 600),
        FSI_KEY(Int, "QWindowPosHeight", IQWindowPosHeight, 150),
        real_key("DefaultParams", "AirDensity", 1.205, TV_CONFIG_FIELD(FSI.AirDensity)),
        int_key("DefaultParams", "StringSondeTailleMax", -1, TV_CONFIG_FIELD(FSI.StringSondeTailleMax)),
    };
}

// Each value is a text row, the port included, so TCPPort has to stay a string field; changing it
// to a number means changing the row kind as well.
ConfigTable<t_configRecord> wexa_keys() {
    return {
        TV_VALUE_KEY(Str, Wexa, DBODBC, "wexaserver"), TV_VALUE_KEY(Str, Wexa, DBUserID, "wexa"),
        TV_VALUE_KEY(Str, Wexa, DBCatalog, "wexadb"),  TV_VALUE_KEY(Str, Wexa, TCPHost, "127.0.0.1"),
        TV_VALUE_KEY(Str, Wexa, TCPPort, "61291"),
    };
}

// The names of the group and of its fields also serve as stored names, so renaming one in the
// record makes the saved report options fall back to these defaults.
ConfigTable<t_configRecord> result_report_keys() {
    return {
        TV_VALUE_KEY(Int, FSIResultReportSettings, Col0width, 300),
        TV_VALUE_KEY(Int, FSIResultReportSettings, CoordinateSystem, 0),
        TV_VALUE_KEY(Str, FSIResultReportSettings, BeamIDs, ""),
        TV_VALUE_KEY(Str, FSIResultReportSettings, BeamEstimatedYoungModulus, ""),
        TV_VALUE_KEY(Bool, FSIResultReportSettings, OpenFileAfterCreation, true),
    };
}

// Fixes the record group to FormRig, so that a row gives only its kind, field and default.
#define RIG(Kind, Field, Default) TV_VALUE_KEY(Kind, FormRig, Field, Default)

// Holds only the plain values of the rig window. The column layouts lie under the same stored key
// but fill another record type and a list of variable length, which rows for t_configRecord cannot
// describe; load_rig_columns and save_rig_columns deal with them.
ConfigTable<t_configRecord> form_rig_keys() {
    return {
        RIG(Int, RightPanelWidth, 460),
        RIG(Int, PanelSailCommentsHeight, 72),
        RIG(Str, DefaultSettingsGeometryGenoa3, ""),
        RIG(Str, DefaultSettingsGeometryGenoa4, ""),
        RIG(Str, DefaultSettingsGeometryGenoa5, ""),
        RIG(Str, DefaultSettingsGeometryGenoa6, ""),
        RIG(Str, DefaultSettingsGeometryMain3, ""),
        RIG(Str, DefaultSettingsGeometryMain4, ""),
        RIG(Str, DefaultSettingsGeometryAncrage, ""),
        RIG(Str, DefaultSettingsGeometryCorde, ""),
        RIG(Str, DefaultSettingsGeometryCordeAsy, ""),
        RIG(Str, DefaultSettingsGeometryAsy2, ""),
        RIG(Str, DefaultSettingsGeometryWindsurf, ""),
        RIG(Bool, ApplyModifToAllZizuroduResults, false),
        RIG(Bool, ApplyModifToAllIQResults, false),
        RIG(Bool, DisplayRawCurve, false),
        RIG(Bool, DisplaySmoothedCurve, true),
        RIG(Bool, GroupBoxGlobalForcesExpanded, false),
        RIG(Bool, GroupBoxAeroForcesExpanded, false),
        RIG(Bool, GroupBoxRigWindageForcesExpanded, false),
        RIG(Bool, GroupBoxAeroForcesAppPointExpanded, false),
        RIG(Bool, GroupBoxClCdHMExpanded, false),
        RIG(Int, AdjustProfilesFromMeshNbPtsPerProfile, 21),
        RIG(Int, CSVPressureExportNbSlices, 10),
        RIG(Int, CSVPressureExportNbPtsPerSlice, 25),
        RIG(Real, CSVPressureExportDXFVectorsScale, 1),
    };
}

// The column layout of the solver sail-data table: the default one and the named ones.
#define COLUMNS(Field)                                                                                       \
    str_key("", #Field, "", TV_CONFIG_ELEMENT_FIELD(t_configColonnesFSISailDataRecord, Field))

// One table describes the fields of a single layout, wherever that layout is stored. The rows have
// an empty section: config_table_in_section supplies one for the default layout, and the list
// functions use the rows as they are for the named layouts. All four values are texts with an
// empty default, so a layout that was never stored loads as four empty texts. Being static, the
// table is built once and the returned reference stays valid.
const ConfigTable<t_configColonnesFSISailDataRecord>& column_layout_keys() {
    static const ConfigTable<t_configColonnesFSISailDataRecord> table = {
        COLUMNS(listeColonnesId),
        COLUMNS(listeColonnesCouleur),
        COLUMNS(listeColonnes),
        COLUMNS(versionColonnes),
    };
    return table;
}

// The key opened by both passes over the rig settings, so the plain values and the column layouts
// end up side by side.
constexpr const char* kRigKey = "FormRig";
// This section holds the current index as a value of its own and is also the parent of the named
// layouts. It is written relative to the open FormRig key.
constexpr const char* kLayoutsSection = "FormRigConfigColonnesFSISailData";
// The same place as kLayoutsSection, but with the FormRig key in front, for use when that key is
// closed. It must stay equal to kRigKey, a backslash and kLayoutsSection, or the index and the
// layouts part company.
constexpr const char* kLayoutsKey = "FormRig\\FormRigConfigColonnesFSISailData";
// A neighbour of the layouts section, not a child of it, so the default layout does not appear
// among the named ones.
constexpr const char* kDefaultLayoutSection = "FormRigConfigColonnesFSISailDataDefault";
constexpr const char* kLayoutIndexName = "ConfigColonnesFSISailDataId";

// The second pass over FormRig: the default layout, the index of the current one and the
// named layouts.
void load_rig_columns(ConfigSession& session) {
    // A reference into the session's record: everything read below lands there directly.
    ConfigFormRigGroup& rig = session.GetRecord().FormRig;
    session.Open(kRigKey);
    // Gives the rows with an empty section the section of the default layout, so that
    // listeColonnes, for example, is read from there and not from the group key itself.
    session.ReadTable(config_table_in_section(column_layout_keys(), kDefaultLayoutSection),
                      rig.DefaultConfigColonnesFSISailData);
    // Without a stored index the result is -1. The default is spelled int32_t{-1} because std::get
    // asks for exactly that type; another integer type here would not match it. The index is not
    // compared with the length of the list, which is loaded only afterwards.
    rig.ConfigColonnesFSISailDataId =
        std::get<int32_t>(session.Read(ConfigKind::Int, kLayoutsSection, kLayoutIndexName, int32_t{-1}));
    // The list below is addressed by its path from FormRig downwards, so the FormRig key must no
    // longer be open when it is read.
    session.Close();
    load_config_named_list(session, kLayoutsKey, column_layout_keys(),
                           &t_configColonnesFSISailDataRecord::nom, rig.ListeConfigColonnesFSISailDataRecord);
}

// Mirrors load_rig_columns and opens the same key, but must also clear the old layouts at the
// right moment: default layout, erase, index, then named layouts.
void save_rig_columns(ConfigSession& session) {
    const ConfigFormRigGroup& rig = session.GetRecord().FormRig;
    session.Open(kRigKey);
    // The default layout has its own section, so the erase that follows is not aimed at it.
    session.WriteTable(config_table_in_section(column_layout_keys(), kDefaultLayoutSection),
                       rig.DefaultConfigColonnesFSISailData);
    // Must come before the index is written. The index lives in this very section, and erasing
    // afterwards would take it away, so the next load would give -1 whatever layout was chosen.
    session.GetStore().EraseSection(kLayoutsSection);
    session.Write(ConfigKind::Int, kLayoutsSection, kLayoutIndexName, rig.ConfigColonnesFSISailDataId);
    session.Close();
    // Only writes entries, since the section was already cleared above. The member nom supplies
    // the name of each layout, just as it receives the name on loading, so both calls must pass
    // the same member.
    write_config_named_entries(session, kLayoutsKey, column_layout_keys(),
                               &t_configColonnesFSISailDataRecord::nom,
                               rig.ListeConfigColonnesFSISailDataRecord);
}

// Each column has a row of its own, so a width that is missing from the store falls back to -10
// without disturbing the others. A new column needs a field in FormMaterialLibrary and a row here;
// without the row its width is neither loaded nor saved.
ConfigTable<t_configRecord> material_library_keys() {
    return {
        TV_VALUE_KEY(Int, FormMaterialLibrary, ColSize_Fullname, -10),
        TV_VALUE_KEY(Int, FormMaterialLibrary, ColSize_Company, -10),
        TV_VALUE_KEY(Int, FormMaterialLibrary, ColSize_Material, -10),
        TV_VALUE_KEY(Int, FormMaterialLibrary, ColSize_Category, -10),
        TV_VALUE_KEY(Int, FormMaterialLibrary, ColSize_Width, -10),
        TV_VALUE_KEY(Int, FormMaterialLibrary, ColSize_Color, -10),
        TV_VALUE_KEY(Int, FormMaterialLibrary, ColSize_Desc, -10),
        TV_VALUE_KEY(Int, FormMaterialLibrary, ColSize_SurfaceWeight, -10),
        TV_VALUE_KEY(Int, FormMaterialLibrary, ColSize_Thickness, -10),
        TV_VALUE_KEY(Int, FormMaterialLibrary, ColSize_Stiffness, -10),
        TV_VALUE_KEY(Int, FormMaterialLibrary, ColSize_Archive, -10),
    };
}

// Like RIG, but for the Ostravis group; the field's spelling is the only name given.
#define OSTRAVIS(Kind, Field, Default) TV_VALUE_KEY(Kind, Ostravis, Field, Default)

// The rows do not depend on one another. MainsailHeadTwistValue is loaded and saved even while
// MainsailAdjustHeadTwist is 0, so switching an adjustment off does not lose its number. Similar
// names do not mean similar kinds: MainsailAdjustHeadTwist is an Int choice, whereas
// MainsailAdjustHeadLength is a Bool.
ConfigTable<t_configRecord> ostravis_keys() {
    return {
        OSTRAVIS(Bool, ShowDialogForEachImportedOstravisSituation, true),
        OSTRAVIS(Bool, FlipStarboardToPort, true),
        OSTRAVIS(Int, HeelValueUse, 0),
        OSTRAVIS(Str, HullReferential, ""),
        OSTRAVIS(Bool, MainsailAdjustLuffShape, false),
        OSTRAVIS(Bool, MainsailAdjustLeechRoach, false),
        OSTRAVIS(Bool, MainsailAdjustProfilesNumbersAndHeight, true),
        OSTRAVIS(Bool, MainsailAdjustSheetingAngle, false),
        OSTRAVIS(Str, MainsailBoomReferential, ""),
        OSTRAVIS(Int, MainsailAdjustHeadTwist, 0),
        OSTRAVIS(Real, MainsailHeadTwistValue, 0.1),
        OSTRAVIS(Bool, MainsailAdjustHeadLength, false),
        OSTRAVIS(Real, MainsailHeadLengthValue, 1),
        OSTRAVIS(Bool, GenoaAdjustLuffShape, false),
        OSTRAVIS(Bool, GenoaAdjustLeechRoach, false),
        OSTRAVIS(Bool, GenoaAdjustProfilesNumbersAndHeight, true),
        OSTRAVIS(Int, GenoaSheetingAngleUse, 0),
        OSTRAVIS(Real, GenoaSheetingAngleDefinedValue, 13),
        OSTRAVIS(Str, GenoaClewElement, ""),
        OSTRAVIS(Str, GenoaClewInternalPoint, ""),
        OSTRAVIS(Int, GenoaId, 0),
        OSTRAVIS(Int, MainsailId, 1),
    };
}

// For rows whose stored name and field name agree; UMWVS_AS serves those where they differ.
#define UMWVS(Kind, Field, Default) TV_VALUE_KEY(Kind, UMWVS, Field, Default)
// Sections spelled as the stored keys have them, not as the fields.
#define UMWVS_AS(Section, Field) str_key(Section, "Value", "", TV_CONFIG_FIELD(UMWVS.Field))

// The Int rows, Sail1 to Sail3 and Tack, default to -1, and all other rows are texts that default
// to empty. Angles such as BoomLateralAngle are texts too, so an unset angle can be told from an
// angle of zero. The CB and DR rows need UMWVS_AS because the field HeadCb1 would otherwise give
// its own spelling in place of the stored "HeadCB1".
ConfigTable<t_configRecord> umwvs_keys() {
    return {
        UMWVS(Str, File1, ""),
        UMWVS(Str, File2, ""),
        UMWVS(Str, File3, ""),
        UMWVS(Str, FileJSON, ""),
        UMWVS(Int, Sail1, -1),
        UMWVS(Int, Sail2, -1),
        UMWVS(Int, Sail3, -1),
        UMWVS(Str, HeadT1, ""),
        UMWVS(Str, HeadT2, ""),
        UMWVS(Str, HeadT3, ""),
        UMWVS_AS("HeadCB1", HeadCb1),
        UMWVS_AS("HeadCB2", HeadCb2),
        UMWVS_AS("HeadCB3", HeadCb3),
        UMWVS_AS("HeadDR1", HeadDr1),
        UMWVS_AS("HeadDR2", HeadDr2),
        UMWVS_AS("HeadDR3", HeadDr3),
        UMWVS(Str, FootT1, ""),
        UMWVS(Str, FootT2, ""),
        UMWVS(Str, FootT3, ""),
        UMWVS_AS("FootCB1", FootCb1),
        UMWVS_AS("FootCB2", FootCb2),
        UMWVS_AS("FootCB3", FootCb3),
        UMWVS_AS("FootDR1", FootDr1),
        UMWVS_AS("FootDR2", FootDr2),
        UMWVS_AS("FootDR3", FootDr3),
        UMWVS(Int, Tack, -1),
        UMWVS(Str, BoatRefElem, ""),
        UMWVS(Str, JibTrackElem, ""),
        UMWVS(Str, JibTrackTravelerPos, ""),
        UMWVS(Str, MainTrackElem, ""),
        UMWVS(Str, MainTrackTravelerPos, ""),
        UMWVS(Str, BoomElem, ""),
        UMWVS(Str, BoomLateralAngle, ""),
        UMWVS(Str, BoomVerticalAngle, ""),
        UMWVS(Str, MastElem, ""),
        UMWVS(Str, TopControlArmElem, ""),
        UMWVS(Str, MastBallElem, ""),
        UMWVS(Str, MastRotationAngle, ""),
        UMWVS(Str, TopControlArmRotationAngle, ""),
        UMWVS(Str, MastTipFallOffElem, ""),
        UMWVS(Str, MastTipFallOffAngle, ""),
        UMWVS(Str, MastRakeElem, ""),
        UMWVS(Str, MastRakeAngle, ""),
    };
}

// Builds a group that works through its two functions alone, with no key or table filled in. The
// functions therefore have to open and close their keys themselves, as load_rig_columns and
// save_rig_columns do. The step is only a label for the group and need not match a stored key.
ConfigGroup irregular_group(std::string step, void (*load)(ConfigSession&), void (*save)(ConfigSession&)) {
    ConfigGroup group;
    group.step = std::move(step);
    group.load = load;
    group.save = save;
    return group;
}

} // namespace

// Appends to the caller's list and leaves earlier entries alone; a second call would add the same
// groups again. A table written above has no effect until it is listed here.
void add_solver_config_groups(std::vector<ConfigGroup>& groups) {
    groups.push_back(config_group("FSI", "FSI", fsi_keys()));
    groups.push_back(config_group("Wexa", "Wexa", wexa_keys()));
    groups.push_back(
        config_group("FSIResultReportSettings", "FSIResultReportSettings", result_report_keys()));
    groups.push_back(config_group("FormRig", kRigKey, form_rig_keys()));
    // Takes up the FormRig key again for what the table just before it leaves out. The two passes
    // touch different values, so neither overwrites the other's.
    groups.push_back(irregular_group("FormRigColumns", load_rig_columns, save_rig_columns));
    groups.push_back(config_group("FormMaterialLibrary", "FormMaterialLibrary", material_library_keys()));
    groups.push_back(config_group("Ostravis", "Ostravis", ostravis_keys()));
    groups.push_back(config_group("UMWVS", "UMWVS", umwvs_keys()));
}

} // namespace tv
