// Settings stores for the key tests: a settings file or registry copy holding given values, and
// loads and saves of the whole record through either.
#pragma once

#include "settings/config_io.h"
#include "settings/config_test_folders.h"
#include "settings/ini_store.h"

#include <string>
#include <vector>

namespace tv::test {

struct StoredValue {
    std::string section; // under the root
    std::string name;
    std::string text;
};

// Where the settings live in a test: the XML file, or the registry copy.
enum class ConfigPlace { File, Registry };

inline std::string config_place_name(ConfigPlace place) {
    return place == ConfigPlace::File ? "File" : "Registry";
}

class ConfigStore {
public:
    ConfigStore(const ConfigFolders& folders, ConfigPlace place)
        : f_place(place), f_file(folders.temp.file("cnfViewer.xml")) {}

    // Writes the values with our own store (texts, as both stores keep them).
    void Write(const std::vector<StoredValue>& values) const {
        std::unique_ptr<t_LmvIniFile> store = Make();
        for (const auto& v : values)
            store->WriteString(kConfigRoot + v.section, v.name, v.text);
        store->SaveData();
    }
    // A key without values.
    void WriteKey(const std::string& section) const {
        std::unique_ptr<t_LmvIniFile> store = Make();
        store->LoadData();
        store->OpenKey(kConfigRoot + section, true);
        store->CloseKey();
        store->SaveData();
    }

    t_configRecord Load() const {
        t_configTarv2004 settings;
        Load(settings);
        return settings.f_config;
    }
    void Load(t_configTarv2004& settings) const {
        settings.LoadConfigTarv2004(kConfigRoot, f_place == ConfigPlace::File, f_file, true);
    }
    void Save(t_configTarv2004& settings) const {
        settings.SaveConfigTarv2004(kConfigRoot, f_place == ConfigPlace::File, f_file);
    }
    t_configRecord RoundTrip(const t_configRecord& record) const {
        t_configTarv2004 settings;
        settings.f_config = record;
        Save(settings);
        return Load();
    }

    // Whether the store holds the value (section under the root).
    bool Holds(const std::string& section, const std::string& name) const {
        std::unique_ptr<t_LmvIniFile> store = Make();
        store->LoadData();
        const std::string absent = "\x01"
                                   "absent";
        return store->ReadString(kConfigRoot + section, name, absent) != absent;
    }
    std::string Text(const std::string& section, const std::string& name) const {
        std::unique_ptr<t_LmvIniFile> store = Make();
        store->LoadData();
        return store->ReadString(kConfigRoot + section, name, "");
    }

    std::unique_ptr<t_LmvIniFile> Make() const {
        if (f_place == ConfigPlace::File)
            return std::make_unique<t_LmvXMLIniFile>(f_file);
        return std::make_unique<t_LmvRegistryIniFile>(std::string{});
    }
    const std::string& GetFile() const { return f_file; }

private:
    ConfigPlace f_place;
    std::string f_file;
};

// Gives every saved field of a table a value that differs from the loaded default: flags are
// flipped, numbers and texts are made from a counter, so that fields mixed up by a table show.
template <class T> void fill_from_table(const ConfigTable<T>& table, T& target, int& counter) {
    for (const auto& row : table) {
        if (row.use == ConfigUse::LoadOnly || std::holds_alternative<std::monostate>(row.field))
            continue;
        ++counter;
        ConfigValue value;
        switch (row.kind) {
        case ConfigKind::Bool:
            value = !std::get<bool>(
                config_value_as(config_detail::get_field(row.field, target), ConfigKind::Bool));
            break;
        case ConfigKind::Int:
            value = int32_t{100 + counter};
            break;
        case ConfigKind::Real:
            value = static_cast<double>(config_real_from_stored(-5000 + counter * 12347));
            break;
        case ConfigKind::Str:
            value = "text " + std::to_string(counter) + " \xC3\xA9\r\nline";
            break;
        }
        config_detail::set_field(row.field, target, value);
    }
}

// What one row of a table was given before a save: the row's place and the value its field held
// right after it was set (narrow fields keep what fits), as the row's load adjustment leaves it.
struct FilledRow {
    std::string step;
    std::string section;
    std::string name;
    ConfigField<t_configRecord> field;
    ConfigValue value;
    bool loaded; // false for rows that are only saved
};

// Gives every saved row of every registered group a value of its own, as fill_from_table does,
// and lists what each row was given. Two rows naming one field show: the first row's value is
// overwritten by the second's, and the first no longer reads back.
inline std::vector<FilledRow> fill_every_group(t_configRecord& record, int& counter) {
    std::vector<FilledRow> rows;
    for (const auto& group : config_groups()) {
        for (const auto& row : group.keys) {
            if (row.use == ConfigUse::LoadOnly || std::holds_alternative<std::monostate>(row.field))
                continue;
            fill_from_table(ConfigTable<t_configRecord>{row}, record, counter);
            // Texts end with the '/' that loading gives every folder text, so folder rows read
            // back as they were saved.
            if (row.kind == ConfigKind::Str)
                config_detail::set_field(row.field, record,
                                         std::get<std::string>(config_detail::get_field(row.field, record)) +
                                             "/");
            ConfigValue value = config_detail::get_field(row.field, record);
            if (row.on_load)
                row.on_load(value);
            rows.push_back(
                {group.step, row.section, row.name, row.field, value, row.use != ConfigUse::SaveOnly});
        }
    }
    return rows;
}

// The same for every group whose step is listed.
inline void fill_groups(const std::vector<std::string>& steps, t_configRecord& record, int& counter) {
    for (const auto& group : config_groups())
        for (const auto& step : steps)
            if (group.step == step)
                fill_from_table(group.keys, record, counter);
}

} // namespace tv::test
