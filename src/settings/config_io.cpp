/*
 * Moves the settings record to and from a store, either an XML file or the registry, one named
 * step at a time. Each step is looked up among the registered groups; its key is opened, its table
 * rows are read or written, an optional hook runs, and the key is closed, unless the group
 * replaces the whole step. Loading and saving share a ConfigSession, which holds the store, the
 * root path and the record, and converts values between their field form and stored form. Every
 * store access of a pass falls between BeginUpdate and EndUpdate, apart from the LoadData that
 * precedes a load.
 */
#include "settings/config_io.h"

#include "foundation/numeric.h"
#include "platform/notifier.h"
#include "platform/string_list.h"
#include "settings/ini_store.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

namespace tv {

// ---- values ---------------------------------------------------------------------------------

ConfigValue config_value_as(const ConfigValue& value, ConfigKind kind) {
    // Each case tries the requested kind first, so a value that already has it is returned
    // unchanged. Callers may then use std::get with the matching type without risking an
    // exception.
    switch (kind) {
    case ConfigKind::Bool:
        if (auto b = std::get_if<bool>(&value))
            return *b;
        if (auto i = std::get_if<int32_t>(&value))
            return *i != 0;
        if (auto r = std::get_if<double>(&value))
            return *r != 0.0;
        return false;
    case ConfigKind::Int:
        if (auto i = std::get_if<int32_t>(&value))
            return *i;
        if (auto b = std::get_if<bool>(&value))
            return int32_t{*b ? 1 : 0};
        if (auto r = std::get_if<double>(&value)) {
            // The range test is negated so that NaN, for which both comparisons are false, gives 0
            // as well, just as 3e9 does. Casting either directly to an integer would be undefined.
            if (!(*r > -2147483649.0 && *r < 2147483648.0))
                return int32_t{0};
            return static_cast<int32_t>(Round(*r));
        }
        return int32_t{0};
    case ConfigKind::Real:
        if (auto r = std::get_if<double>(&value))
            return *r;
        if (auto i = std::get_if<int32_t>(&value))
            return static_cast<double>(*i);
        if (auto b = std::get_if<bool>(&value))
            return *b ? 1.0 : 0.0;
        return 0.0;
    // A number or flag gives an empty text and not its digits, so a Str row cannot be given a
    // numeric default.
    case ConfigKind::Str:
        if (auto s = std::get_if<std::string>(&value))
            return *s;
        return std::string{};
    }
    return value;
}

float config_real_from_stored(int32_t stored) {
    // The division is done in double and narrowed once at the end: 1250000 gives 1.25. Dividing by
    // an integer would drop the fraction.
    return static_cast<float>(stored / 1000000.0);
}

int32_t config_real_to_stored(double value, const std::string& what) {
    constexpr double lowest = std::numeric_limits<int32_t>::min();
    constexpr double highest = std::numeric_limits<int32_t>::max();
    double scaled = value * 1000000.0;
    // NaN has to be caught before the range test, because it compares false with both limits and
    // would reach Round.
    if (std::isnan(scaled)) {
        Log("Settings: " + (what.empty() ? std::string("a real value") : what) +
            " is not a number and is stored as 0");
        return 0;
    }
    // The half-unit margin lets a value that merely rounds to a limit pass without a log line. A
    // value of 3000 scales to 3000000000, is logged and is stored as 2147483647, that is
    // 2147.483647; infinities take the same path.
    if (scaled < lowest - 0.5 || scaled > highest + 0.5) {
        int32_t limit =
            scaled < 0 ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
        Log("Settings: " + (what.empty() ? std::string("a real value") : what) + " = " +
            float_to_text(value) + " is beyond what the settings can hold and is stored as " +
            float_to_text(limit / 1000000.0));
        return limit;
    }
    // The wider type is needed at the edge: 2147483647.5 passes the test above and rounds to the
    // even 2147483648, which the clamp below brings back to the limit.
    int64_t rounded = Round(scaled);
    if (rounded < std::numeric_limits<int32_t>::min())
        rounded = std::numeric_limits<int32_t>::min();
    if (rounded > std::numeric_limits<int32_t>::max())
        rounded = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(rounded);
}

void ConfigReadValues::Set(const std::string& section, const std::string& name, ConfigValue value) {
    // An empty section gives a key that starts with the backslash. Find joins its arguments the
    // same way, so both must change together; reading the same pair again replaces the earlier
    // value.
    f_values.insert_or_assign(section + '\\' + name, std::move(value));
}

const ConfigValue* ConfigReadValues::Find(const std::string& section, const std::string& name) const {
    const auto found = f_values.find(section + '\\' + name);
    return found == f_values.end() ? nullptr : &found->second;
}

// ---- session --------------------------------------------------------------------------------

ConfigSession::ConfigSession(t_LmvIniFile& store, std::string root, t_configRecord& record,
                             bool is_tarvano_viewer)
    : f_store(store), f_root(std::move(root)), f_record(record), f_IsTarvanoViewer(is_tarvano_viewer) {}

bool ConfigSession::Open(const std::string& path) {
    // The two parts are joined without a separator, so the root must bring its own trailing one
    // for a group key such as Units to land below it.
    return f_store.OpenKey(f_root + path, true);
}

void ConfigSession::Close() {
    f_store.CloseKey();
}

std::vector<std::string> ConfigSession::KeyNames() {
    TStringList names;
    f_store.GetKeyNames(names);
    std::vector<std::string> result;
    for (int i = 0; i < names.GetCount(); ++i)
        result.push_back(names[i]);
    return result;
}

// Returns a copy of the names, which lets a caller delete values while it walks the result, as
// save_config_string_list does.
std::vector<std::string> ConfigSession::ValueNames() {
    TStringList names;
    f_store.GetValueNames(names);
    std::vector<std::string> result;
    for (int i = 0; i < names.GetCount(); ++i)
        result.push_back(names[i]);
    return result;
}

ConfigValue ConfigSession::Read(ConfigKind kind, const std::string& section, const std::string& name,
                                const ConfigValue& default_value) {
    switch (kind) {
    case ConfigKind::Bool:
        return f_store.ReadBool(section, name, std::get<bool>(config_value_as(default_value, kind)));
    case ConfigKind::Int:
        return f_store.ReadInteger(section, name, std::get<int32_t>(config_value_as(default_value, kind)));
    case ConfigKind::Real: {
        double def = std::get<double>(config_value_as(default_value, kind));
        // The default is converted to millionths too, so a stored and a missing value take the
        // same way back and both come out at float precision.
        int32_t stored =
            f_store.ReadInteger(section, name, config_real_to_stored(def, section + '\\' + name));
        return static_cast<double>(config_real_from_stored(stored));
    }
    case ConfigKind::Str:
        return f_store.ReadString(section, name, std::get<std::string>(config_value_as(default_value, kind)));
    }
    return default_value;
}

void ConfigSession::Write(ConfigKind kind, const std::string& section, const std::string& name,
                          const ConfigValue& value) {
    // Converting first guarantees that the variant holds the type each std::get below asks for.
    ConfigValue v = config_value_as(value, kind);
    switch (kind) {
    case ConfigKind::Bool:
        f_store.WriteBool(section, name, std::get<bool>(v));
        break;
    case ConfigKind::Int:
        f_store.WriteInteger(section, name, std::get<int32_t>(v));
        break;
    case ConfigKind::Real:
        f_store.WriteInteger(section, name,
                             config_real_to_stored(std::get<double>(v), section + '\\' + name));
        break;
    case ConfigKind::Str:
        f_store.WriteString(section, name, std::get<std::string>(v));
        break;
    }
}

// ---- lists of texts -------------------------------------------------------------------------

void load_config_string_list(ConfigSession& session, std::vector<std::string>& list, int32_t max_count) {
    std::vector<std::string> names = session.ValueNames();
    // A negative limit must be caught before the cast, since as a size_t it would become huge and
    // keep everything.
    size_t keep = max_count > 0 ? static_cast<size_t>(max_count) : 0;
    if (names.size() > keep)
        names.resize(keep);
    list.clear();
    list.reserve(names.size());
    for (const auto& name : names)
        list.push_back(session.GetStore().ReadString("", name, ""));
}

void save_config_string_list(ConfigSession& session, const std::vector<std::string>& list,
                             const std::string& prefix) {
    // Old values go first because the new list may be shorter: shrinking from five entries to
    // three would otherwise leave the last two behind, and the next load would read them again.
    for (const auto& name : session.ValueNames())
        session.GetStore().DeleteValue(name);
    for (size_t i = 0; i < list.size(); ++i)
        session.GetStore().WriteString("", prefix + std::to_string(i), list[i]);
}

// ---- the groups and their sequences --------------------------------------------------------

ConfigGroup config_group(std::string step, std::string key, ConfigTable<t_configRecord> keys) {
    ConfigGroup group;
    group.step = std::move(step);
    group.key = std::move(key);
    group.keys = std::move(keys);
    return group;
}

const std::vector<ConfigGroup>& config_groups() {
    // Built once, on first use, and not changed afterwards, so the pointers find_group returns
    // into it stay valid.
    static const std::vector<ConfigGroup> groups = [] {
        std::vector<ConfigGroup> all;
        add_general_config_groups(all);
        add_design_config_groups(all);
        add_view_config_groups(all);
        add_string_sail_config_groups(all);
        add_path_config_groups(all);
        add_solver_config_groups(all);
        add_excel_config_groups(all);
        add_file_cipher_config_groups(all);
        add_panel_export_config_groups(all);
        add_window_config_groups(all);
        add_visu_config_groups(all);
        return all;
    }();
    return groups;
}

// Step names; a step reads or writes one group (with its sub-keys and lists).
//   "Path" also reads StarterTarv and computes the path defaults; "FormRigColumns" is the
//   second pass over FormRig (its default column layout and FormRigConfigColonnesFSISailData);
//   "Windows" covers the named window sets; "VisuConfig" reads its index with the root key open.
// The save order; loading follows it too, except that "Misc" is read first.
const std::vector<std::string>& config_save_steps() {
    // Each name must equal the step of a registered group letter for letter; a group whose step is
    // absent here is neither loaded nor saved.
    static const std::vector<std::string> steps = {
        "BroadseamsWindow",
        "PanelExport",
        "Units",
        "Misc",
        "View3D",
        "PresentationProperties",
        "ThumbNail",
        "Param3DScreenShotOptions",
        "FormCoupe",
        "EvolutionRulesCreator",
        "StringSails",
        "StringSails2D",
        "PanelLayout",
        "Admin",
        "Path",
        "FabrikSheet",
        "RecentTvkFiles",
        "RecentDesFiles",
        "RecentProjectFolders",
        "ExcelSettings",
        "Ostravis",
        "TarvanoRemoteDataBase",
        "EmailSettings",
        "TNBatch3",
        "FormRig",
        "FormMaterialLibrary",
        "FormRigColumns",
        "GPSScene",
        "FSI",
        "Wexa",
        "SunPosParams",
        "ImageMappingCalc",
        "PersonalInformation",
        "MorvelConnection",
        "MorvelDefaultValues",
        "MorvelMobile",
        "TNActions",
        "DQ",
        "UMWVS",
        "FSIResultReportSettings",
        "PositionnementCamAdvanced",
        "QS",
        "ThirdPartiesModules",
        "FileCiphers",
        "Windows",
        "VisuConfig",
    };
    return steps;
}

const std::vector<std::string>& config_load_steps() {
    // Gives Misc, BroadseamsWindow, PanelExport, Units and so on. Computed defaults can look at
    // the whole record, so with Misc in front every later group sees its loaded values.
    static const std::vector<std::string> steps = [] {
        std::vector<std::string> order{"Misc"};
        for (const auto& step : config_save_steps())
            if (step != "Misc")
                order.push_back(step);
        return order;
    }();
    return steps;
}

namespace {

const ConfigGroup* find_group(const std::string& step) {
    for (const auto& group : config_groups())
        if (group.step == step)
            return &group;
    return nullptr;
}

std::unique_ptr<t_LmvIniFile> make_store(bool from_file, const std::string& file_path) {
    // The file path matters for the XML store alone; the registry store ignores it.
    if (from_file)
        return std::make_unique<t_LmvXMLIniFile>(file_path);
    return std::make_unique<t_LmvRegistryIniFile>(std::string{});
}

} // namespace

// ---- loading and saving ---------------------------------------------------------------------

void t_configTarv2004::LoadConfigTarv2004(const std::string& p_registry_path, bool p_fromFile,
                                          const std::string& p_filePath, bool p_IsTarvanoViewer) {
    // Cleared at the start so that a load that throws does not leave the result of an earlier one.
    f_secretsFoundInClear = false;
    std::unique_ptr<t_LmvIniFile> store = make_store(p_fromFile, p_filePath);
    store->LoadData();
    // One update for the whole load: the registry copy is read once and written at most once
    // (for the keys the loader creates); an error drops what the update holds.
    store->BeginUpdate();
    ConfigSession session(*store, p_registry_path, f_config, p_IsTarvanoViewer);
    for (const auto& step : config_load_steps()) {
        const ConfigGroup* group = find_group(step);
        if (!group)
            continue;
        // A load hook opens and closes its own keys, and after_load is not called for such a
        // group.
        if (group->load) {
            group->load(session);
            continue;
        }
        session.Open(group->key);
        session.ReadTable(group->keys, f_config);
        if (group->after_load)
            group->after_load(session);
        session.Close();
    }
    // This second pass starts once the whole record is filled, so these hooks may depend on groups
    // from any step. No group key is open here, and groups with their own load hook take part too.
    for (const auto& step : config_load_steps())
        if (const ConfigGroup* group = find_group(step); group && group->load_finally)
            group->load_finally(session);
    store->EndUpdate();
    // The flag is gathered in the session, which ends with this call, so it is copied out last.
    f_secretsFoundInClear = session.GetSecretsFoundInClear();
}

void t_configTarv2004::SaveConfigTarv2004(const std::string& p_registry_path, bool p_fromFile,
                                          const std::string& p_filePath) {
    std::unique_ptr<t_LmvIniFile> store = make_store(p_fromFile, p_filePath);
    // One update for the whole save: the registry copy is written once, and a save failing
    // halfway leaves it as it was.
    store->BeginUpdate();
    ConfigSession session(*store, p_registry_path, f_config, false);
    for (const auto& step : config_save_steps()) {
        const ConfigGroup* group = find_group(step);
        if (!group)
            continue;
        if (group->save) {
            group->save(session);
            continue;
        }
        session.Open(group->key);
        session.WriteTable(group->keys, f_config);
        if (group->after_save)
            group->after_save(session);
        session.Close();
    }
    // SaveData comes before EndUpdate, inside the update, and only after every step has written
    // its values.
    store->SaveData();
    store->EndUpdate();
    // Reporting last means the skipped names are listed once, and only for a save that got this
    // far.
    session.GetSkippedNames().Report();
}

} // namespace tv
