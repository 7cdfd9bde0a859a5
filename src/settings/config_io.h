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
#include <utility>
#include <variant>
#include <vector>

namespace tv {

class t_LmvIniFile;

enum class t_configKind : uint8_t { Bool, Int, Real, Str };

// Which direction a row takes part in.
enum class t_configUse : uint8_t { LoadAndSave, LoadOnly, SaveOnly };

// A value as the tables handle it: Bool, Int (also enumerations and bytes), Real, Str.
using t_configValue = std::variant<bool, int32_t, double, std::string>;

// The value converted to a kind: numbers and flags convert into each other (true is 1, a non-zero
// number is true, a Real becomes an Int by rounding halves to even). Texts and numbers do not
// convert: asking a text for a number gives zero, asking a number for a text an empty text.
t_configValue config_value_as(const t_configValue& value, t_configKind kind);

// A stored count of millionths as a real value, and back. Saving rounds halves to even and
// saturates at the limits of a 32-bit count (about +-2147.48), writing a line to the error
// output when it has to; a value that is not a number is stored as 0.
float config_real_from_stored(int32_t stored);
int32_t config_real_to_stored(double value, const std::string& what = {});

// The values read so far while reading one table, kept by "section\name"; later rows may use
// them as defaults (values read only to serve as the default of another).
class t_configReadValues {
public:
    void Set(const std::string& section, const std::string& name, t_configValue value);
    // The value read under that key, or nullptr.
    const t_configValue* Find(const std::string& section, const std::string& name) const;

private:
    std::vector<std::pair<std::string, t_configValue>> values_;
};

// Accessors of one field of a record or of a list element; built with the macros below.
template <class T>
using t_configField = std::variant<std::monostate, bool& (*)(T&), int32_t& (*)(T&), uint8_t& (*)(T&),
                                   t_Unite& (*)(T&), float& (*)(T&), std::string& (*)(T&)>;

// TV_CONFIG_FIELD(Misc.Undo): the field Misc.Undo of a t_configRecord.
#define TV_CONFIG_FIELD(path) (+[](::tv::t_configRecord& r) -> decltype(auto) { return (r.path); })
// TV_CONFIG_ELEMENT_FIELD(t_configFabrikSheet, PenWidth): a field of a list element type.
#define TV_CONFIG_ELEMENT_FIELD(Type, path) (+[](Type& r) -> decltype(auto) { return (r.path); })

// What a computed default may look at: the element or record being read, the whole record (its
// earlier groups are loaded), and the values read before in the same table.
template <class T> struct t_configRowContext {
    const T& target;
    const t_configRecord& record;
    const t_configReadValues& read;
};

// One stored value of a group or of a list element.
template <class T> struct t_configKeyRow {
    std::string section;
    std::string name;
    t_configKind kind = t_configKind::Int;
    // Empty for a value read only to serve as the default of a later row.
    t_configField<T> field;
    t_configValue default_value;
    t_configUse use = t_configUse::LoadAndSave;

    // Default taken from a field already read (optionally negated), from a value read earlier
    // in the same table, or computed; checked in this order, the fixed default_value last.
    t_configField<T> default_field;
    bool default_negated = false;
    std::string default_earlier;
    t_configValue (*default_computed)(const t_configRowContext<T>&) = nullptr;
    // Adjusts the value read before it is stored into the field.
    void (*on_load)(t_configValue&) = nullptr;
    // Computes the value written instead of the field.
    t_configValue (*saved_value)(const T&, const t_configRecord&) = nullptr;

    t_configKeyRow DefaultSameAs(t_configField<T> other) && {
        default_field = other;
        return std::move(*this);
    }
    t_configKeyRow DefaultNot(t_configField<T> other) && {
        default_field = other;
        default_negated = true;
        return std::move(*this);
    }
    // "section\name" of a row read before in the same table.
    t_configKeyRow DefaultFromEarlier(std::string key) && {
        default_earlier = std::move(key);
        return std::move(*this);
    }
    t_configKeyRow DefaultComputed(t_configValue (*fn)(const t_configRowContext<T>&)) && {
        default_computed = fn;
        return std::move(*this);
    }
    t_configKeyRow OnLoad(void (*fn)(t_configValue&)) && {
        on_load = fn;
        return std::move(*this);
    }
    t_configKeyRow LoadOnly() && {
        use = t_configUse::LoadOnly;
        return std::move(*this);
    }
    t_configKeyRow SaveOnly() && {
        use = t_configUse::SaveOnly;
        return std::move(*this);
    }
    t_configKeyRow SavedAs(t_configValue (*fn)(const T&, const t_configRecord&)) && {
        saved_value = fn;
        return std::move(*this);
    }
};

template <class T> using t_configTable = std::vector<t_configKeyRow<T>>;

// Row builders: BoolKey("Autosave", "Active", true, TV_CONFIG_FIELD(Misc.AutoSaveSails)).
template <class T>
t_configKeyRow<T> ConfigKey(std::string section, std::string name, t_configKind kind, t_configField<T> field,
                            t_configValue default_value) {
    t_configKeyRow<T> row;
    row.section = std::move(section);
    row.name = std::move(name);
    row.kind = kind;
    row.field = field;
    row.default_value = std::move(default_value);
    return row;
}
template <class T, class F>
t_configKeyRow<T> BoolKey(std::string section, std::string name, bool default_value, F& (*field)(T&)) {
    return ConfigKey<T>(std::move(section), std::move(name), t_configKind::Bool, field, default_value);
}
template <class T, class F>
t_configKeyRow<T> IntKey(std::string section, std::string name, int32_t default_value, F& (*field)(T&)) {
    return ConfigKey<T>(std::move(section), std::move(name), t_configKind::Int, field, default_value);
}
template <class T, class F>
t_configKeyRow<T> RealKey(std::string section, std::string name, double default_value, F& (*field)(T&)) {
    return ConfigKey<T>(std::move(section), std::move(name), t_configKind::Real, field, default_value);
}
template <class T, class F>
t_configKeyRow<T> StrKey(std::string section, std::string name, std::string default_value, F& (*field)(T&)) {
    return ConfigKey<T>(std::move(section), std::move(name), t_configKind::Str, field,
                        std::move(default_value));
}
// A value without a field, read only to serve as the default of a later row.
template <class T>
t_configKeyRow<T> EarlierKey(std::string section, std::string name, t_configKind kind,
                             t_configValue default_value) {
    t_configKeyRow<T> row =
        ConfigKey<T>(std::move(section), std::move(name), kind, {}, std::move(default_value));
    row.use = t_configUse::LoadOnly;
    return row;
}

// One load or one save: the store, the root key path and the record.
class t_configSession {
public:
    t_configSession(t_LmvIniFile& store, std::string root, t_configRecord& record, bool is_tarvano_viewer);

    t_LmvIniFile& Store() { return store_; }
    const std::string& Root() const { return root_; }
    t_configRecord& Record() { return record_; }
    bool IsTarvanoViewer() const { return is_tarvano_viewer_; }
    // Named entries a save left out; reported once when the save is over.
    t_configSkippedNames& GetSkippedNames() { return f_skippedNames; }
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
    t_configValue Read(t_configKind kind, const std::string& section, const std::string& name,
                       const t_configValue& default_value);
    void Write(t_configKind kind, const std::string& section, const std::string& name,
               const t_configValue& value);

    // Reads or writes every row of a table for one record or element, in table order, from or
    // into the current key.
    template <class T> void ReadTable(const t_configTable<T>& table, T& target);
    template <class T> void WriteTable(const t_configTable<T>& table, const T& target);

private:
    t_LmvIniFile& store_;
    std::string root_;
    t_configRecord& record_;
    bool is_tarvano_viewer_;
    t_configSkippedNames f_skippedNames;
    bool f_secretsFoundInClear = false;
};

// One group of settings and its place in the load and save sequences.
struct t_configGroup {
    // The name of its place in the sequences (see config_io.cpp).
    std::string step;
    // The group key under the root; empty for the root key itself.
    std::string key;
    t_configTable<t_configRecord> keys;
    // Called with the group key still open, after the table.
    void (*after_load)(t_configSession&) = nullptr;
    void (*after_save)(t_configSession&) = nullptr;
    // Replace the whole step (opening and closing keys included) for irregular groups.
    void (*load)(t_configSession&) = nullptr;
    void (*save)(t_configSession&) = nullptr;
    // Called after every group has been read, in load order.
    void (*load_finally)(t_configSession&) = nullptr;
};

// A group read and written by its table alone.
t_configGroup config_group(std::string step, std::string key, t_configTable<t_configRecord> keys);

// The registered groups; every step name appears once.
const std::vector<t_configGroup>& config_groups();
// The steps in the order the loader reads and the saver writes them.
const std::vector<std::string>& config_load_steps();
const std::vector<std::string>& config_save_steps();

// Registration functions of the group tables, one per file of keys.
void AddGeneralConfigGroups(std::vector<t_configGroup>& groups);
void AddDesignConfigGroups(std::vector<t_configGroup>& groups);
void AddViewConfigGroups(std::vector<t_configGroup>& groups);
void AddStringSailConfigGroups(std::vector<t_configGroup>& groups);
void AddPathConfigGroups(std::vector<t_configGroup>& groups);
void AddSolverConfigGroups(std::vector<t_configGroup>& groups);
void AddExcelConfigGroups(std::vector<t_configGroup>& groups);
void AddPanelExportConfigGroups(std::vector<t_configGroup>& groups);
void AddWindowConfigGroups(std::vector<t_configGroup>& groups);
void AddVisuConfigGroups(std::vector<t_configGroup>& groups);

// A list of texts stored as one string value per element, named prefix + index, in the current
// key. Loading keeps at most max_count of the stored values, in the store's order, whatever
// their names; saving deletes every value of the key first.
void load_config_string_list(t_configSession& session, std::vector<std::string>& list, int32_t max_count);
void save_config_string_list(t_configSession& session, const std::vector<std::string>& list,
                             const std::string& prefix);

// ---- implementation of the table templates --------------------------------------------------

namespace config_detail {

template <class T> t_configValue get_field(const t_configField<T>& field, T& target) {
    return std::visit(
        [&target](auto accessor) -> t_configValue {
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

template <class T> void set_field(const t_configField<T>& field, T& target, const t_configValue& value) {
    std::visit(
        [&target, &value](auto accessor) {
            using A = decltype(accessor);
            if constexpr (!std::is_same_v<A, std::monostate>) {
                auto& slot = accessor(target);
                using V = std::remove_reference_t<decltype(slot)>;
                if constexpr (std::is_same_v<V, bool>)
                    slot = std::get<bool>(config_value_as(value, t_configKind::Bool));
                else if constexpr (std::is_same_v<V, float>)
                    slot = static_cast<float>(std::get<double>(config_value_as(value, t_configKind::Real)));
                else if constexpr (std::is_same_v<V, std::string>)
                    slot = std::get<std::string>(config_value_as(value, t_configKind::Str));
                else if constexpr (std::is_same_v<V, int32_t>)
                    slot = std::get<int32_t>(config_value_as(value, t_configKind::Int));
                else // one-byte fields keep the low byte
                    slot = static_cast<V>(
                        static_cast<uint32_t>(std::get<int32_t>(config_value_as(value, t_configKind::Int))) &
                        0xFFu);
            }
        },
        field);
}

} // namespace config_detail

template <class T> void t_configSession::ReadTable(const t_configTable<T>& table, T& target) {
    t_configReadValues read;
    for (const auto& row : table) {
        if (row.use == t_configUse::SaveOnly)
            continue;
        t_configValue default_value = row.default_value;
        if (!std::holds_alternative<std::monostate>(row.default_field)) {
            default_value = config_detail::get_field(row.default_field, target);
            if (row.default_negated)
                default_value = !std::get<bool>(config_value_as(default_value, t_configKind::Bool));
        } else if (!row.default_earlier.empty()) {
            auto split = row.default_earlier.rfind('\\');
            const t_configValue* earlier =
                split == std::string::npos
                    ? read.Find({}, row.default_earlier)
                    : read.Find(row.default_earlier.substr(0, split), row.default_earlier.substr(split + 1));
            if (earlier)
                default_value = *earlier;
        } else if (row.default_computed) {
            default_value = row.default_computed(t_configRowContext<T>{target, record_, read});
        }
        t_configValue value = Read(row.kind, row.section, row.name, config_value_as(default_value, row.kind));
        if (row.on_load)
            row.on_load(value);
        read.Set(row.section, row.name, value);
        config_detail::set_field(row.field, target, value);
    }
}

template <class T> void t_configSession::WriteTable(const t_configTable<T>& table, const T& target) {
    for (const auto& row : table) {
        if (row.use == t_configUse::LoadOnly)
            continue;
        // The accessors take a modifiable object but only read it here.
        t_configValue value = row.saved_value ? row.saved_value(target, record_)
                                              : config_detail::get_field(row.field, const_cast<T&>(target));
        Write(row.kind, row.section, row.name, config_value_as(value, row.kind));
    }
}

} // namespace tv
