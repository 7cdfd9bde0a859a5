// Loading and saving the settings record through a settings store.
//
// Every group of settings is described by a table: one row per stored value (section, value
// name, kind, default, field), plus hooks for what a table cannot say (lists stored as one value
// or one sub-key per element, computed defaults, values read only or written only). The loader
// and the saver walk the groups in two fixed orders, so a new group of keys is added by writing
// its table and listing its registration function in config_io.cpp; a step whose group is not
// registered is skipped.
//
// Addressing: a value lives at root + group key, in a section (a sub-key path of the group key,
// empty for the group key itself), under a value name. Real values are stored as 32-bit counts
// of millionths.
#pragma once

#include "foundation/units.h"
#include "settings/config_names.h"
#include "settings/config_record.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace tv {

class t_LmvIniFile;

enum class ConfigKind : uint8_t { Bool, Int, Real, Str };

// Which direction a row takes part in.
enum class ConfigUse : uint8_t { LoadAndSave, LoadOnly, SaveOnly };

// A value as the tables handle it: Bool, Int (also enumerations and bytes), Real, Str.
using ConfigValue = std::variant<bool, int32_t, double, std::string>;

// The value converted to a kind: numbers and flags convert into each other (true is 1, a non-zero
// number is true, a Real becomes an Int by rounding halves to even). Texts and numbers do not
// convert: asking a text for a number gives zero, asking a number for a text an empty text.
ConfigValue config_value_as(const ConfigValue& value, ConfigKind kind);

// A stored count of millionths as a real value, and back. Saving rounds halves to even and
// saturates at the limits of a 32-bit count (about +-2147.48), writing a line to the error
// output when it has to; a value that is not a number is stored as 0.
float config_real_from_stored(int32_t stored);
int32_t config_real_to_stored(double value, const std::string& what = {});

// The values read so far while reading one table, kept by "section\name"; later rows may use
// them as defaults (values read only to serve as the default of another).
class ConfigReadValues {
public:
    void Set(const std::string& section, const std::string& name, ConfigValue value);
    // The value read under that key, or nullptr.
    const ConfigValue* Find(const std::string& section, const std::string& name) const;

private:
    std::unordered_map<std::string, ConfigValue> f_values;
};

// Accessors of one field of a record or of a list element; built with the macros below.
template <class T>
using ConfigField = std::variant<std::monostate, bool& (*)(T&), int32_t& (*)(T&), uint8_t& (*)(T&),
                                 t_Unite& (*)(T&), float& (*)(T&), std::string& (*)(T&)>;

// TV_CONFIG_FIELD(Misc.Undo): the field Misc.Undo of a t_configRecord.
#define TV_CONFIG_FIELD(path) (+[](::tv::t_configRecord& r) -> decltype(auto) { return (r.path); })
// TV_CONFIG_ELEMENT_FIELD(t_configFabrikSheet, PenWidth): a field of a list element type.
#define TV_CONFIG_ELEMENT_FIELD(Type, path) (+[](Type& r) -> decltype(auto) { return (r.path); })

// What a computed default may look at: the element or record being read, the whole record (its
// earlier groups are loaded), and the values read before in the same table.
template <class T> struct ConfigRowContext {
    const T& target;
    const t_configRecord& record;
    const ConfigReadValues& read;
};

// One stored value of a group or of a list element.
template <class T> struct ConfigKeyRow {
    std::string section;
    std::string name;
    ConfigKind kind = ConfigKind::Int;
    // Empty for a value read only to serve as the default of a later row.
    ConfigField<T> field;
    ConfigValue default_value;
    ConfigUse use = ConfigUse::LoadAndSave;

    // Default taken from a field already read (optionally negated), from a value read earlier
    // in the same table, or computed; checked in this order, the fixed default_value last.
    ConfigField<T> default_field;
    bool default_negated = false;
    std::string default_earlier;
    ConfigValue (*default_computed)(const ConfigRowContext<T>&) = nullptr;
    // Adjusts the value read before it is stored into the field.
    void (*on_load)(ConfigValue&) = nullptr;
    // Computes the value written instead of the field.
    ConfigValue (*saved_value)(const T&, const t_configRecord&) = nullptr;

    ConfigKeyRow DefaultSameAs(ConfigField<T> other) && {
        default_field = other;
        return std::move(*this);
    }
    ConfigKeyRow DefaultNot(ConfigField<T> other) && {
        default_field = other;
        default_negated = true;
        return std::move(*this);
    }
    // "section\name" of a row read before in the same table.
    ConfigKeyRow DefaultFromEarlier(std::string key) && {
        default_earlier = std::move(key);
        return std::move(*this);
    }
    ConfigKeyRow DefaultComputed(ConfigValue (*fn)(const ConfigRowContext<T>&)) && {
        default_computed = fn;
        return std::move(*this);
    }
    ConfigKeyRow OnLoad(void (*fn)(ConfigValue&)) && {
        on_load = fn;
        return std::move(*this);
    }
    ConfigKeyRow LoadOnly() && {
        use = ConfigUse::LoadOnly;
        return std::move(*this);
    }
    ConfigKeyRow SaveOnly() && {
        use = ConfigUse::SaveOnly;
        return std::move(*this);
    }
    ConfigKeyRow SavedAs(ConfigValue (*fn)(const T&, const t_configRecord&)) && {
        saved_value = fn;
        return std::move(*this);
    }
};

template <class T> using ConfigTable = std::vector<ConfigKeyRow<T>>;

// Row builders: bool_key("Autosave", "Active", true, TV_CONFIG_FIELD(Misc.AutoSaveSails)).
template <class T>
ConfigKeyRow<T> config_key(std::string section, std::string name, ConfigKind kind, ConfigField<T> field,
                           ConfigValue default_value) {
    ConfigKeyRow<T> row;
    row.section = std::move(section);
    row.name = std::move(name);
    row.kind = kind;
    row.field = field;
    row.default_value = std::move(default_value);
    return row;
}
template <class T, class F>
ConfigKeyRow<T> bool_key(std::string section, std::string name, bool default_value, F& (*field)(T&)) {
    return config_key<T>(std::move(section), std::move(name), ConfigKind::Bool, field, default_value);
}
template <class T, class F>
ConfigKeyRow<T> int_key(std::string section, std::string name, int32_t default_value, F& (*field)(T&)) {
    return config_key<T>(std::move(section), std::move(name), ConfigKind::Int, field, default_value);
}
template <class T, class F>
ConfigKeyRow<T> real_key(std::string section, std::string name, double default_value, F& (*field)(T&)) {
    return config_key<T>(std::move(section), std::move(name), ConfigKind::Real, field, default_value);
}
template <class T, class F>
ConfigKeyRow<T> str_key(std::string section, std::string name, std::string default_value, F& (*field)(T&)) {
    return config_key<T>(std::move(section), std::move(name), ConfigKind::Str, field,
                         std::move(default_value));
}
// A value without a field, read only to serve as the default of a later row.
// The key builders by the word of their kind, for tables whose macros take the kind as Bool, Int,
// Real or Str: TV_CONFIG_KEY_##Kind(...).
#define TV_CONFIG_KEY_Bool ::tv::bool_key
#define TV_CONFIG_KEY_Int ::tv::int_key
#define TV_CONFIG_KEY_Real ::tv::real_key
#define TV_CONFIG_KEY_Str ::tv::str_key

template <class T>
ConfigKeyRow<T> earlier_key(std::string section, std::string name, ConfigKind kind,
                            ConfigValue default_value) {
    ConfigKeyRow<T> row =
        config_key<T>(std::move(section), std::move(name), kind, {}, std::move(default_value));
    row.use = ConfigUse::LoadOnly;
    return row;
}

// One load or one save: the store, the root key path and the record.
class ConfigSession {
public:
    ConfigSession(t_LmvIniFile& store, std::string root, t_configRecord& record, bool is_tarvano_viewer);

    t_LmvIniFile& GetStore() { return f_store; }
    const std::string& GetRoot() const { return f_root; }
    t_configRecord& GetRecord() { return f_record; }
    bool GetIsTarvanoViewer() const { return f_IsTarvanoViewer; }
    // Named entries a save left out; reported once when the save is over.
    ConfigSkippedNames& GetSkippedNames() { return f_skippedNames; }
    // Set by a load that found a password stored in clear.
    bool GetSecretsFoundInClear() const { return f_secretsFoundInClear; }
    void SetSecretsFoundInClear() { f_secretsFoundInClear = true; }

    // Opens (creating it when missing) root + path as the current key; an empty path opens the
    // root itself.
    bool Open(const std::string& path);
    void Close();

    // The sub-keys and the values of the current key, in the store's order.
    std::vector<std::string> KeyNames();
    std::vector<std::string> ValueNames();

    // One value of the current key, converted by kind; the default of a Real is a real value.
    ConfigValue Read(ConfigKind kind, const std::string& section, const std::string& name,
                     const ConfigValue& default_value);
    void Write(ConfigKind kind, const std::string& section, const std::string& name,
               const ConfigValue& value);

    // Reads or writes every row of a table for one record or element, in table order, from or
    // into the current key.
    template <class T> void ReadTable(const ConfigTable<T>& table, T& target);
    template <class T> void WriteTable(const ConfigTable<T>& table, const T& target);

private:
    t_LmvIniFile& f_store;
    std::string f_root;
    t_configRecord& f_record;
    bool f_IsTarvanoViewer;
    ConfigSkippedNames f_skippedNames;
    bool f_secretsFoundInClear = false;
};

// One group of settings and its place in the load and save sequences.
struct ConfigGroup {
    // The name of its place in the sequences (see config_io.cpp).
    std::string step;
    // The group key under the root; empty for the root key itself.
    std::string key;
    ConfigTable<t_configRecord> keys;
    // Called with the group key still open, after the table.
    void (*after_load)(ConfigSession&) = nullptr;
    void (*after_save)(ConfigSession&) = nullptr;
    // Replace the whole step (opening and closing keys included) for irregular groups.
    void (*load)(ConfigSession&) = nullptr;
    void (*save)(ConfigSession&) = nullptr;
    // Called after every group has been read, in load order.
    void (*load_finally)(ConfigSession&) = nullptr;
};

// A group read and written by its table alone.
ConfigGroup config_group(std::string step, std::string key, ConfigTable<t_configRecord> keys);

// The registered groups; every step name appears once.
const std::vector<ConfigGroup>& config_groups();
// The steps in the order the loader reads and the saver writes them.
const std::vector<std::string>& config_load_steps();
const std::vector<std::string>& config_save_steps();

// Registration functions of the group tables, one per file of keys.
void add_general_config_groups(std::vector<ConfigGroup>& groups);
void add_design_config_groups(std::vector<ConfigGroup>& groups);
void add_view_config_groups(std::vector<ConfigGroup>& groups);
void add_string_sail_config_groups(std::vector<ConfigGroup>& groups);
void add_path_config_groups(std::vector<ConfigGroup>& groups);
void add_solver_config_groups(std::vector<ConfigGroup>& groups);
void add_excel_config_groups(std::vector<ConfigGroup>& groups);
void add_file_cipher_config_groups(std::vector<ConfigGroup>& groups);
void add_panel_export_config_groups(std::vector<ConfigGroup>& groups);
void add_window_config_groups(std::vector<ConfigGroup>& groups);
void add_visu_config_groups(std::vector<ConfigGroup>& groups);

// A list of texts stored as one string value per element, named prefix + index, in the current
// key. Loading keeps at most max_count of the stored values, in the store's order, whatever
// their names; saving deletes every value of the key first.
void load_config_string_list(ConfigSession& session, std::vector<std::string>& list, int32_t max_count);
void save_config_string_list(ConfigSession& session, const std::vector<std::string>& list,
                             const std::string& prefix);

// ---- implementation of the table templates --------------------------------------------------

namespace config_detail {

template <class T> ConfigValue get_field(const ConfigField<T>& field, T& target) {
    return std::visit(
        [&target](auto accessor) -> ConfigValue {
            using A = decltype(accessor);
            if constexpr (std::is_same_v<A, std::monostate>) {
                return int32_t{0};
            } else {
                auto& value = accessor(target);
                using V = std::remove_reference_t<decltype(value)>;
                if constexpr (std::is_same_v<V, bool>)
                    return value;
                else if constexpr (std::is_same_v<V, float>)
                    return static_cast<double>(value);
                else if constexpr (std::is_same_v<V, std::string>)
                    return value;
                else
                    return static_cast<int32_t>(value);
            }
        },
        field);
}

template <class T> void set_field(const ConfigField<T>& field, T& target, const ConfigValue& value) {
    std::visit(
        [&target, &value](auto accessor) {
            using A = decltype(accessor);
            if constexpr (!std::is_same_v<A, std::monostate>) {
                auto& slot = accessor(target);
                using V = std::remove_reference_t<decltype(slot)>;
                if constexpr (std::is_same_v<V, bool>)
                    slot = std::get<bool>(config_value_as(value, ConfigKind::Bool));
                else if constexpr (std::is_same_v<V, float>)
                    slot = static_cast<float>(std::get<double>(config_value_as(value, ConfigKind::Real)));
                else if constexpr (std::is_same_v<V, std::string>)
                    slot = std::get<std::string>(config_value_as(value, ConfigKind::Str));
                else if constexpr (std::is_same_v<V, int32_t>)
                    slot = std::get<int32_t>(config_value_as(value, ConfigKind::Int));
                else // one-byte fields keep the low byte
                    slot = static_cast<V>(
                        static_cast<uint32_t>(std::get<int32_t>(config_value_as(value, ConfigKind::Int))) &
                        0xFFu);
            }
        },
        field);
}

} // namespace config_detail

template <class T> void ConfigSession::ReadTable(const ConfigTable<T>& table, T& target) {
    ConfigReadValues read;
    for (const auto& row : table) {
        if (row.use == ConfigUse::SaveOnly)
            continue;
        ConfigValue default_value = row.default_value;
        if (!std::holds_alternative<std::monostate>(row.default_field)) {
            default_value = config_detail::get_field(row.default_field, target);
            if (row.default_negated)
                default_value = !std::get<bool>(config_value_as(default_value, ConfigKind::Bool));
        } else if (!row.default_earlier.empty()) {
            auto split = row.default_earlier.rfind('\\');
            const ConfigValue* earlier =
                split == std::string::npos
                    ? read.Find({}, row.default_earlier)
                    : read.Find(row.default_earlier.substr(0, split), row.default_earlier.substr(split + 1));
            if (earlier)
                default_value = *earlier;
        } else if (row.default_computed) {
            default_value = row.default_computed(ConfigRowContext<T>{target, f_record, read});
        }
        ConfigValue value = Read(row.kind, row.section, row.name, config_value_as(default_value, row.kind));
        if (row.on_load)
            row.on_load(value);
        read.Set(row.section, row.name, value);
        config_detail::set_field(row.field, target, value);
    }
}

template <class T> void ConfigSession::WriteTable(const ConfigTable<T>& table, const T& target) {
    for (const auto& row : table) {
        if (row.use == ConfigUse::LoadOnly)
            continue;
        // The accessors take a modifiable object but only read it here.
        ConfigValue value = row.saved_value ? row.saved_value(target, f_record)
                                            : config_detail::get_field(row.field, const_cast<T&>(target));
        Write(row.kind, row.section, row.name, config_value_as(value, row.kind));
    }
}

} // namespace tv
