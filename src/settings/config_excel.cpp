// The spreadsheet export settings: pairs of a variable name and the spreadsheet field that gets
// its value, stored as values named by the variable, in a default list and in named settings.
#include "platform/text_utils.h"
#include "settings/config_io.h"
#include "settings/config_named_lists.h"
#include "settings/ini_store.h"

#include <optional>

namespace tv {

namespace {

// Loads, saves and tidies the spreadsheet export settings, whose entry names are chosen by the
// user and so cannot be listed in a fixed table. Each list of pairs is two parallel vectors,
// filled by read_pairs and written by write_pairs on whichever key the session has open, so
// callers open the key first and close it afterwards. Saving clears what was stored before
// writing, and a cleaning pass after loading replaces an outdated variable name.
constexpr const char* kGroupKey = "ExcelSettings";
constexpr const char* kSettingsKey = "ExcelSettings\\Settings";

// The pairs held as the open key's own values, in the store's order.
void read_pairs(ConfigSession& session, std::vector<std::string>& variables,
                std::vector<std::string>& fields) {
    // The value names are the variables themselves, and one field is read for each, so both lists
    // end up with the same length and order.
    variables = session.ValueNames();
    fields.clear();
    fields.reserve(variables.size());
    for (const auto& name : variables)
        fields.push_back(session.GetStore().ReadString("", name, ""));
}

// Replaces the open key's own values by the pairs whose variable names can name a value.
void write_pairs(ConfigSession& session, const std::string& list, const std::vector<std::string>& variables,
                 const std::vector<std::string>& fields) {
    // Old values go first, or a pair removed from the list would come back at the next load.
    for (const auto& name : session.ValueNames())
        session.GetStore().DeleteValue(name);
    // Working with indices keeps each field with its variable when some names are left out. A
    // field list that is too short counts as blank: with three variables and two fields, the third
    // is written with an empty text.
    for (size_t i : config_names_to_write(variables, list, session.GetSkippedNames()))
        session.GetStore().WriteString("", variables[i], i < fields.size() ? fields[i] : std::string());
}

void load_excel_settings(ConfigSession& session) {
    ConfigExcelSettingsGroup& excel = session.GetRecord().ExcelSettings;
    session.Open(kGroupKey);
    // The file name sits in a section of its own and not among the key's own values, so read_pairs
    // does not take it for a pair.
    excel.DefaultExcelFile =
        std::get<std::string>(session.Read(ConfigKind::Str, "DefaultExcelFile", "Filename", std::string()));
    read_pairs(session, excel.VariableNames, excel.ExcelFields);
    session.Close();

    session.Open(kSettingsKey);
    // The names are collected and the key closed before each setting is opened by its full path.
    std::vector<std::string> names = session.KeyNames();
    session.Close();
    excel.Settings.assign(names.size(), t_ExcelSetting{});
    for (size_t i = 0; i < names.size(); ++i) {
        t_ExcelSetting& setting = excel.Settings[i];
        setting.nom = names[i];
        session.Open(std::string(kSettingsKey) + '\\' + names[i]);
        setting.TemplateFile =
            std::get<std::string>(session.Read(ConfigKind::Str, "ExcelFile", "Filename", std::string()));
        // std::get needs the exact type, hence the default written as an int32_t.
        setting.Software = std::get<int32_t>(session.Read(ConfigKind::Int, "Software", "val", int32_t{-1}));
        read_pairs(session, setting.VariableNames, setting.ExcelFields);
        session.Close();
    }
}

void save_excel_settings(ConfigSession& session) {
    const ConfigExcelSettingsGroup& excel = session.GetRecord().ExcelSettings;
    session.Open(kGroupKey);
    session.Write(ConfigKind::Str, "DefaultExcelFile", "Filename", excel.DefaultExcelFile);
    write_pairs(session, kGroupKey, excel.VariableNames, excel.ExcelFields);
    session.Close();

    session.Open(kSettingsKey);
    // Every stored setting is deleted before the current ones are written, so renamed and removed
    // settings leave nothing behind.
    for (const auto& name : session.KeyNames())
        session.GetStore().DeleteKey("", name);
    session.Close();

    std::vector<std::string> names;
    names.reserve(excel.Settings.size());
    for (const auto& setting : excel.Settings)
        names.push_back(setting.nom);
    for (size_t i : config_names_to_write(names, kSettingsKey, session.GetSkippedNames())) {
        const t_ExcelSetting& setting = excel.Settings[i];
        std::string key = std::string(kSettingsKey) + '\\' + setting.nom;
        session.Open(key);
        session.Write(ConfigKind::Str, "ExcelFile", "Filename", setting.TemplateFile);
        session.Write(ConfigKind::Int, "Software", "val", setting.Software);
        write_pairs(session, key, setting.VariableNames, setting.ExcelFields);
        session.Close();
    }
}

// The older variable name gives way to the newer one: renamed when alone, merged into the
// newer pair (which keeps its own field unless that is blank) when both exist.
void clean_pairs(std::vector<std::string>& variables, std::vector<std::string>& fields) {
    static const std::string older = "IntermediateSlidersNumber";
    static const std::string newer = "IntermediateSlidesNumber";
    // Makes the lists equally long, so that the indexing and erasing below stay in range.
    fields.resize(variables.size());
    std::optional<size_t> old_pair;
    std::optional<size_t> new_pair;
    for (size_t i = 0; i < variables.size(); ++i) {
        if (variables[i] == older)
            old_pair = i;
        else if (variables[i] == newer)
            new_pair = i;
    }
    if (!old_pair)
        return;
    if (!new_pair) {
        variables[*old_pair] = newer;
        return;
    }
    // For example, an older pair with "B4" and a newer one with a blank field leave a single newer
    // pair with "B4"; had the newer one held "C2", "C2" would stay.
    std::string old_field = trim_text(fields[*old_pair]);
    if (trim_text(fields[*new_pair]).empty() && !old_field.empty())
        fields[*new_pair] = old_field;
    // The same position is erased from both lists to keep them parallel, and only after the older
    // field has been copied.
    variables.erase(variables.begin() + static_cast<std::ptrdiff_t>(*old_pair));
    fields.erase(fields.begin() + static_cast<std::ptrdiff_t>(*old_pair));
}

void clean_excel_settings(ConfigExcelSettingsGroup& excel) {
    clean_pairs(excel.VariableNames, excel.ExcelFields);
    for (auto& setting : excel.Settings)
        clean_pairs(setting.VariableNames, setting.ExcelFields);
}

void clean_after_load(ConfigSession& session) {
    clean_excel_settings(session.GetRecord().ExcelSettings);
}

} // namespace

void t_configTarv2004::CleanExcelSettings() {
    clean_excel_settings(f_config.ExcelSettings);
}

// Returns the first setting whose name matches, ignoring the case of ASCII letters, or -1. An
// empty name gives -1 even if a setting has an empty name.
int32_t FindExcelSettingIndex(const std::string& name, const t_configRecord& record) {
    if (name.empty())
        return -1;
    const auto& settings = record.ExcelSettings.Settings;
    for (size_t i = 0; i < settings.size(); ++i)
        if (same_text_ascii(settings[i].nom, name))
            return static_cast<int32_t>(i);
    return -1;
}

// Sets its own load and save functions in place of a table; the cleaning is attached as
// load_finally.
void add_excel_config_groups(std::vector<ConfigGroup>& groups) {
    ConfigGroup group;
    group.step = "ExcelSettings";
    group.load = load_excel_settings;
    group.save = save_excel_settings;
    group.load_finally = clean_after_load;
    groups.push_back(std::move(group));
}

} // namespace tv
