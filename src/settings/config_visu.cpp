// The named 3D view presets: stored as flag strings, repaired when an older version wrote fewer
// switches, rebuilt from the backup copy when too short, and the built-in presets when none.
#include "settings/config_io.h"
#include "settings/config_named_lists.h"
#include "settings/ini_store.h"

#include <algorithm>
#include <string_view>

namespace tv {

namespace {

// Switches 0 to 38 are stored; 39 is never used.
constexpr size_t kStoredSwitches = 39;

constexpr const char* kPresetsKey = "VisuConfig";
constexpr const char* kBackupKey = "VisuConfigBackup1";
// The index is a value of the presets' key itself, while each preset is a section below it.
constexpr const char* kIndexName = "indexVisuConfEnCour";
constexpr const char* kFlagsName = "CheckBoxesFlags";

// Only the character '1' turns a switch on; anything else turns it off. Characters past the 39th
// are ignored, and switches beyond a short string keep what a new t_configVisu starts with. A
// string of 30 characters thus sets switches 0 to 29.
t_configVisu parse_preset(const std::string& name, std::string_view flags) {
    t_configVisu preset;
    preset.nom = name;
    size_t count = std::min(flags.size(), kStoredSwitches);
    for (size_t k = 0; k < count; ++k)
        preset.configFlags[k] = flags[k] == '1';
    return preset;
}

// Switches added after a preset was written take the values they have had since; a string too
// short to hold switch 28 asks for the backup copy.
bool repair_by_length(t_configVisu& preset, size_t length) {
    // With a string of 31 characters, switches 0 to 30 stay as stored, 31 to 35 become false, 36
    // true, and 37 and 38 false. With 29 characters, switch 29 also takes the value of switch 17.
    auto& f = preset.configFlags;
    bool need_backup = length < 29;
    if (length < 29)
        f[28] = true;
    if (length < 30)
        f[29] = f[17];
    for (size_t k = 30; k <= 35; ++k)
        if (length < k + 1)
            f[k] = false;
    if (length < 37)
        f[36] = true;
    if (length < 38)
        f[37] = false;
    if (length < 39)
        f[38] = false;
    return need_backup;
}

// Unlike repair_by_length, this does not look at the length: switches 28 to 38 get fixed values or
// a copy of 17, and only 0 to 27 come from the backup string.
void repair_from_backup(t_configVisu& preset) {
    auto& f = preset.configFlags;
    f[28] = true;
    f[29] = f[17];
    for (size_t k = 30; k <= 35; ++k)
        f[k] = false;
    f[36] = true;
    f[37] = false;
    f[38] = false;
}

std::vector<t_configVisu> default_presets(bool is_tarvano_viewer) {
    struct Preset {
        const char* name;
        const char* flags;
    };
    static constexpr Preset viewer[] = {
        {"Final", "110010000000011111000111101011"},
        {"Mould", "101010001100000000000111101010"},
        {"Skeleton", "101010001000000000000111101010"},
        {"Selected sail", "010010000000011111000110000011"},
    };
    static constexpr Preset designer[] = {
        {"Final", "110010000000010111000111101011"},    {"Mesh", "101100001000000100000001100010"},
        {"Mould", "101010001100000000000111101010"},    {"Panel check", "000010000000000000000001110010"},
        {"Skeleton", "101010001000000000000111101010"},
    };
    std::vector<t_configVisu> presets;
    if (is_tarvano_viewer)
        for (const auto& p : viewer)
            presets.push_back(parse_preset(p.name, p.flags));
    else
        for (const auto& p : designer)
            presets.push_back(parse_preset(p.name, p.flags));
    return presets;
}

// Inverse of parse_preset. The text has 39 characters whatever the preset, so repair_by_length
// leaves a preset written this way unchanged.
std::string flags_text(const t_configVisu& preset) {
    std::string text(kStoredSwitches, '0');
    for (size_t k = 0; k < kStoredSwitches; ++k)
        if (preset.configFlags[k])
            text[k] = '1';
    return text;
}

void load_presets(ConfigSession& session) {
    ConfVisuGroup& visu = session.GetRecord().confVisu;
    // Opened at the root with the presets' key as the section, this reaches the same value that
    // write_presets stores with that key open and an empty section.
    session.Open("");
    visu.visuConfigEnCour =
        std::get<int32_t>(session.Read(ConfigKind::Int, kPresetsKey, kIndexName, int32_t{-1}));
    session.Close();

    session.Open(kPresetsKey);
    std::vector<std::string> names = session.KeyNames();
    visu.configArray.clear();
    bool need_backup = false;
    for (const auto& name : names) {
        std::string flags =
            std::get<std::string>(session.Read(ConfigKind::Str, name, kFlagsName, std::string()));
        t_configVisu preset = parse_preset(name, flags);
        // One string that is too short is enough: the whole list read so far is then dropped and
        // taken from the backup, not just the preset concerned.
        if (repair_by_length(preset, flags.size()))
            need_backup = true;
        visu.configArray.push_back(std::move(preset));
    }
    session.Close();

    if (need_backup) {
        session.Open(kBackupKey);
        // Reusing names matters for the test at the end, which then asks whether the backup was
        // empty. The built-in presets thus step in when the last place read held none.
        names = session.KeyNames();
        visu.configArray.clear();
        for (const auto& name : names) {
            t_configVisu preset = parse_preset(
                name, std::get<std::string>(session.Read(ConfigKind::Str, name, kFlagsName, std::string())));
            repair_from_backup(preset);
            visu.configArray.push_back(std::move(preset));
        }
        session.Close();
    }
    if (names.empty())
        visu.configArray = default_presets(session.GetIsTarvanoViewer());
}

// Writes the index into whichever key it is given, though load_presets reads it back only from the
// main one. Index i fits both names and configArray because they are filled in the same order.
void write_presets(ConfigSession& session, const std::string& key) {
    const ConfVisuGroup& visu = session.GetRecord().confVisu;
    session.Open(key);
    session.Write(ConfigKind::Int, "", kIndexName, visu.visuConfigEnCour);
    std::vector<std::string> names;
    names.reserve(visu.configArray.size());
    for (const auto& preset : visu.configArray)
        names.push_back(preset.nom);
    for (size_t i : config_names_to_write(names, key, session.GetSkippedNames()))
        session.Write(ConfigKind::Str, names[i], kFlagsName, flags_text(visu.configArray[i]));
    session.Close();
}

// The presets' key is written afresh; the backup copy is written over without being erased
// first, so presets removed during a run survive there for a later repair.
void save_presets(ConfigSession& session) {
    erase_config_key(session, kPresetsKey);
    write_presets(session, kPresetsKey);
    // Both passes would refuse the same names. The real list is parked in the local variable
    // during the second pass and swapped back afterwards, so each refusal is reported once and the
    // duplicates vanish with the local.
    ConfigSkippedNames reported_once;
    std::swap(reported_once, session.GetSkippedNames());
    write_presets(session, kBackupKey);
    std::swap(reported_once, session.GetSkippedNames());
}

} // namespace

void t_configTarv2004::SetConfigVisu(const std::vector<t_configVisu>& p_visuConf,
                                     int32_t p_visuConfigEnCour) {
    // An empty list clears the presets but leaves the current index alone, ignoring the second
    // argument. If saved like that, the next load finds no presets and brings in the built-in
    // ones.
    if (p_visuConf.empty()) {
        f_config.confVisu.configArray.clear();
        return;
    }
    f_config.confVisu.configArray = p_visuConf;
    f_config.confVisu.visuConfigEnCour = p_visuConfigEnCour;
}

// The presets are a list, not fixed fields, so the group supplies its own load and save functions
// in place of a key table.
void add_visu_config_groups(std::vector<ConfigGroup>& groups) {
    ConfigGroup group;
    group.step = "VisuConfig";
    group.load = load_presets;
    group.save = save_presets;
    groups.push_back(std::move(group));
}

} // namespace tv
