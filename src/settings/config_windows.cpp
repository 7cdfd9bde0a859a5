// Where each of the 88 named windows was last shown: the current set of placements, named sets,
// a set chosen to become current at the next start, and SetConfigWindow for closing windows.
#include "platform/notifier.h"
#include "platform/text_utils.h"
#include "settings/config_io.h"
#include "settings/config_named_lists.h"
#include "settings/ini_store.h"
#include "settings/screen_provider.h"

#include <atomic>

namespace tv {

namespace {

// Loads, saves and updates window placements by walking one table, kWindows, that pairs each
// member of a set with its stored name. Loading reads the current set, then the named ones, and
// finally lets a chosen named set replace the current one. Saving writes them back in the same
// order and may then store the current set under a new name. SetConfigWindow changes the current
// set in memory only, so a placement reaches the store at the next save. The screen provider held
// here is optional, and without it the main window's position is taken as stored.
std::atomic<IScreenProvider*> installed_provider{nullptr};

// The member pointer lets one loop reach a differently named field in any set, as in
// set.*window.member.
struct WindowName {
    t_configWindow t_confWindows::*member;
    const char* storage; // the section of its values, and the name SetConfigWindow accepts
};

// The member's name doubles as its stored section, so renaming a member loses its saved placement
// unless the old name is spelled out in the table, as for confFormTNBatchOnlineDesign. Its
// placement is stored under "confFormTNBatch2", and SetConfigWindow knows it by that name only.
#define WINDOW(Member)                                                                                       \
    { &t_confWindows::Member, #Member }

// In declaration order; four windows are stored under names of their own.
constexpr WindowName kWindows[] = {
    WINDOW(confFormMainTarv2004),
    WINDOW(confFormCoupe),
    WINDOW(confFormActionsTarv2004),
    WINDOW(confFormMouldEditor),
    WINDOW(confFormVisuSkeleton),
    WINDOW(confFormVisuSection),
    WINDOW(confFormOutlineEditor),
    WINDOW(confFormMouldProductor),
    WINDOW(confFormMouldNumbers),
    WINDOW(confFormVoileAPlat),
    WINDOW(confFormCoupeDialog),
    WINDOW(confFormFabricSheet),
    WINDOW(confFormMaterials),
    WINDOW(confFormBattensNumbers),
    WINDOW(confFormMainBateau),
    WINDOW(confFormMainTriangu),
    WINDOW(confFormTrianguCorrectionFromMRU),
    WINDOW(confFormAero),
    WINDOW(confFormShortcut),
    WINDOW(confFormRig),
    {&t_confWindows::ConfFormTNO, "confFormTNO"},
    {&t_confWindows::ConfFormSelectProject, "confFormSelectProject"},
    WINDOW(confFormProducteurLoi),
    WINDOW(confFormStringSailScriptEditor),
    WINDOW(confFormTNBatch),
    {&t_confWindows::confFormTNBatchOnlineDesign, "confFormTNBatch2"},
    {&t_confWindows::confFormTNWizard, "confFormTNBatch3"},
    WINDOW(confFormHullDesigner),
    WINDOW(confFormAnalyse),
    WINDOW(confFormQVBOFFileEdition),
    WINDOW(confFormQVInterface),
    WINDOW(confFormQVSituationPublish),
    WINDOW(confFormStringSailInfo),
    WINDOW(confFormSlidersScriptEditor),
    WINDOW(confFormCutAwayProperties),
    WINDOW(confFormSailOutlineDrawingProperties),
    WINDOW(confFormPresentation),
    WINDOW(confFormTNPicking),
    WINDOW(confFormMaterialLibrary),
    WINDOW(confFormEditNavadataProperties),
    WINDOW(confFormCamFourreau),
    WINDOW(confFormPreExport),
    WINDOW(confFormBroadseamsCheck),
    WINDOW(confFormDrawingImport),
    WINDOW(confFormSQLFileDialogSave),
    WINDOW(confFormSQLFileDialogOpen),
    WINDOW(confFormFibreMix),
    WINDOW(confFormCSTFileExportOptions),
    WINDOW(confFormIQPEditor),
    WINDOW(confFormFabricSheetPreview),
    WINDOW(confFormDefineSimpleGeometry),
    WINDOW(confFormSailVariables),
    WINDOW(confFormStringSail2DExport),
    WINDOW(confFormDhowSailShaper),
    WINDOW(confFormSunPosParams),
    WINDOW(confFormWorldPosition),
    WINDOW(confFormVerticalCurves),
    WINDOW(confFormBeamStructureCalculation),
    WINDOW(confFormWebPresentation),
    WINDOW(confFormFSIExtractedData),
    WINDOW(confFormShowHideStringScripts),
    WINDOW(confForm3DPointsSelector),
    WINDOW(confFormProductionDetailsTemplateEditor),
    WINDOW(confFormFSIBatch),
    WINDOW(confFormVoileAPlatV2),
    WINDOW(confFormSailEdgeLines),
    WINDOW(confFormMorvelForm),
    WINDOW(confFormEditCurveParams),
    WINDOW(confFormNestingPreview),
    WINDOW(confFormWolfsonUnitCFDCommands),
    WINDOW(confFormOutlineNumbers),
    WINDOW(confFormSailChart),
    WINDOW(confFormSelectLayers),
    WINDOW(confFormCADToSail),
    WINDOW(confFormEditBattenInternalPoints),
    WINDOW(confFormUMWVS),
    WINDOW(confFormTNViewerAssociatedInformationPanel),
    WINDOW(confFormImportPicture),
    WINDOW(confFormImportHTML),
    WINDOW(confFormAdditionalPanels),
    WINDOW(confFormSpreaderPatchesInfos),
    WINDOW(confFormFSIResultReportSettings),
    WINDOW(confFormEditReefEyelets),
    WINDOW(confFormEditColonnesFSISailData),
    WINDOW(confFormTextureCompo),
    WINDOW(confFormQuickFiberSwitch),
    WINDOW(confFormUnitConverter),
    WINDOW(confFormFSISailAeroParameters),
};

constexpr const char* kCurrentKey = "Windows";
constexpr const char* kSetsKey = "WindowsConfigs";

// These are the same values that read_set uses as defaults, so a window that was reset and one
// that was never stored end up alike.
t_configWindow reset_placement() {
    return {true, -1, -1, -1, -1, 0};
}

// Keeps the main window's (left, top) corner on the monitor nearest to it.
void keep_on_screen(t_configWindow& window) {
    // Without a provider, or when it knows no monitor, the placement is left untouched.
    IScreenProvider* provider = current_screen_provider();
    if (!provider)
        return;
    std::optional<ScreenRect> monitor = provider->NearestMonitor(window.left, window.top);
    if (!monitor)
        return;
    // The allowance of 1 lets an unset corner of -1, -1 pass unchanged on a monitor that starts at
    // 0, 0. A top of -200 there becomes -1.
    if (window.top < monitor->top - 1)
        window.top = monitor->top - 1;
    if (window.left < monitor->left - 1)
        window.left = monitor->left - 1;
    // A window below the monitor is moved up by its own height from the lower edge. With a monitor
    // from 0 to 1080, a window 600 high at top 1500 moves to 480, while one at 1080 exactly stays.
    if (window.top > monitor->top + monitor->height)
        window.top = monitor->top + monitor->height - window.height;
    if (window.left > monitor->left + monitor->width)
        window.left = monitor->left + monitor->width - window.width;
}

int32_t read_int(ConfigSession& session, const char* section, const char* name, int32_t default_value) {
    return std::get<int32_t>(session.Read(ConfigKind::Int, section, name, default_value));
}

// Reads from the key that is open, so the same code serves the current set and the named ones; the
// caller has to open the right key first.
void read_set(ConfigSession& session, t_confWindows& set) {
    set.reset = std::get<bool>(session.Read(ConfigKind::Bool, "Misc", "ResetPositions", false));
    // load_windows clears reset on the current set afterwards, while isreset keeps the information
    // that a reset took place in this run.
    set.isreset = set.reset;
    // Trimming makes a name of blanks count as no choice at all.
    set.loadConfigFrom = trim_text(
        std::get<std::string>(session.Read(ConfigKind::Str, "Misc", "loadConfigFrom", std::string())));
    for (const auto& window : kWindows) {
        t_configWindow& placement = set.*window.member;
        // On a reset the stored placements are not even read, and the loop goes on so that all
        // windows get the same neutral placement.
        if (set.reset) {
            placement = reset_placement();
            continue;
        }
        placement.visible = std::get<bool>(session.Read(ConfigKind::Bool, window.storage, "visible", true));
        placement.top = read_int(session, window.storage, "top", -1);
        placement.left = read_int(session, window.storage, "left", -1);
        placement.width = read_int(session, window.storage, "width", -1);
        placement.height = read_int(session, window.storage, "height", -1);
        placement.screen = read_int(session, window.storage, "screen", 0);
    }
    // Only the main window is corrected; the others keep their stored position. It has to come
    // after the loop, which fills in the corner.
    keep_on_screen(set.confFormMainTarv2004);
}

// Mirrors read_set and has to use the same names and kinds. It does not store saveConfigInto, so a
// request to save under a name lasts for the current run only.
void write_set(ConfigSession& session, const t_confWindows& set) {
    session.Write(ConfigKind::Bool, "Misc", "ResetPositions", set.reset);
    session.Write(ConfigKind::Str, "Misc", "loadConfigFrom", set.loadConfigFrom);
    for (const auto& window : kWindows) {
        const t_configWindow& placement = set.*window.member;
        session.Write(ConfigKind::Bool, window.storage, "visible", placement.visible);
        session.Write(ConfigKind::Int, window.storage, "top", placement.top);
        session.Write(ConfigKind::Int, window.storage, "left", placement.left);
        session.Write(ConfigKind::Int, window.storage, "width", placement.width);
        session.Write(ConfigKind::Int, window.storage, "height", placement.height);
        session.Write(ConfigKind::Int, window.storage, "screen", placement.screen);
    }
}

void load_windows(ConfigSession& session) {
    t_configRecord& record = session.GetRecord();
    session.Open(kCurrentKey);
    read_set(session, record.confWindows);
    record.confWindows.nom.clear();
    session.Close();

    session.Open(kSetsKey);
    std::vector<std::string> names = session.KeyNames();
    // The key is closed once the names are known, because each set is then opened by its full
    // path, such as WindowsConfigs\Name.
    session.Close();
    record.listConfWindows.assign(names.size(), t_confWindows{});
    for (size_t i = 0; i < names.size(); ++i) {
        session.Open(std::string(kSetsKey) + '\\' + names[i]);
        read_set(session, record.listConfWindows[i]);
        record.listConfWindows[i].nom = names[i];
        session.Close();
    }

    // A set chosen during the last run becomes current once.
    const std::string& chosen = record.confWindows.loadConfigFrom;
    // If no set bears the chosen name, the current set stays as loaded and the choice is dropped
    // below.
    if (!chosen.empty())
        for (size_t i = 0; i < names.size(); ++i)
            if (same_text_ascii(names[i], chosen)) {
                // This copies the whole set, including the string that chosen refers to, so chosen
                // no longer holds the name looked for. Leaving the loop at once keeps it from
                // being compared again.
                record.confWindows = record.listConfWindows[i];
                break;
            }
    // These have to be cleared after the copy, which brings along the flags of the named set.
    // Otherwise a reset or a choice would be saved again and repeated at each start.
    record.confWindows.reset = false;
    record.confWindows.saveConfigInto.clear();
    record.confWindows.loadConfigFrom.clear();
}

void save_windows(ConfigSession& session) {
    const t_configRecord& record = session.GetRecord();
    session.Open(kCurrentKey);
    write_set(session, record.confWindows);
    session.Close();

    // Named sets are written over what is stored, not erased first.
    std::vector<std::string> names;
    names.reserve(record.listConfWindows.size());
    for (const auto& set : record.listConfWindows)
        names.push_back(set.nom);
    for (size_t i : config_names_to_write(names, kSetsKey, session.GetSkippedNames())) {
        session.Open(std::string(kSetsKey) + '\\' + names[i]);
        write_set(session, record.listConfWindows[i]);
        session.Close();
    }

    // Handled after the named sets, so if the target is one of them, the current placements
    // replace what the loop above has just written.
    const std::string& target = record.confWindows.saveConfigInto;
    if (target.empty())
        return;
    // An empty refusal means the name can be used. Otherwise the reason is recorded for the user
    // and nothing is stored under that name.
    std::string refusal = config_name_refusal(target, {});
    if (!refusal.empty()) {
        session.GetSkippedNames().Add(kSetsKey, target, refusal);
        return;
    }
    session.Open(kSetsKey);
    // EraseSection takes a name relative to the open key, hence the opening of the parent first.
    // Erasing keeps values of an earlier set of that name from mixing with the new ones.
    if (session.GetStore().KeyExists(target))
        session.GetStore().EraseSection(target);
    session.Close();
    session.Open(std::string(kSetsKey) + '\\' + target);
    write_set(session, record.confWindows);
    session.Close();
}

} // namespace

IScreenProvider* current_screen_provider() {
    return installed_provider.load();
}

// Returns the provider that was installed before, so a caller can put it back later. The pointer
// is not owned here: it has to stay valid until it is replaced, and null removes it.
IScreenProvider* set_screen_provider(IScreenProvider* provider) {
    return installed_provider.exchange(provider);
}

// The name has to match the stored name exactly, including case. The screen is set to 0 whatever
// it was, and an unknown name changes nothing and shows a message.
void t_configTarv2004::SetConfigWindow(const std::string& p_window, int32_t p_width, int32_t p_height,
                                       int32_t p_top, int32_t p_left, bool p_visible) {
    for (const auto& window : kWindows)
        if (p_window == window.storage) {
            t_configWindow& placement = f_config.confWindows.*window.member;
            placement.width = p_width;
            placement.height = p_height;
            placement.top = p_top;
            placement.left = p_left;
            placement.visible = p_visible;
            placement.screen = 0;
            return;
        }
    ShowMessage("Error set config window : " + p_window + " doesn't exists");
}

// Both the current and the named sets go through this single group, so they are loaded and saved
// in one step.
void add_window_config_groups(std::vector<ConfigGroup>& groups) {
    ConfigGroup group;
    group.step = "Windows";
    group.load = load_windows;
    group.save = save_windows;
    groups.push_back(std::move(group));
}

} // namespace tv
