// Lists of named entries stored one section per entry (see config_names.h for the names).
#pragma once

#include "settings/config_io.h"
#include "settings/config_names.h"

#include <string>
#include <vector>

namespace tv {

// The rows of an element table moved into a section (the rows' own sections become sub-keys of
// it, and the earlier values they name follow).
template <class T>
ConfigTable<T> config_table_in_section(const ConfigTable<T>& table, const std::string& section) {
    ConfigTable<T> moved = table;
    for (auto& row : moved) {
        std::string own = row.section;
        row.section = own.empty() ? section : section + '\\' + own;
        if (!row.default_earlier.empty())
            row.default_earlier = section + '\\' + row.default_earlier;
    }
    return moved;
}

// A list stored one section per element under root + key_path: loading opens that key and
// reads one element per sub-key in the store's order, its name being the sub-key's name;
// saving erases the key, opens it again and writes the elements whose names can be written.
template <class T>
void load_config_named_list(ConfigSession& session, const std::string& key_path, const ConfigTable<T>& table,
                            std::string T::*name, std::vector<T>& list) {
    session.Open(key_path);
    std::vector<std::string> names = session.KeyNames();
    list.assign(names.size(), T{});
    for (size_t i = 0; i < names.size(); ++i) {
        list[i].*name = names[i];
        session.ReadTable(config_table_in_section(table, names[i]), list[i]);
    }
    session.Close();
}

// Writes the elements whose names can be written into root + key_path, one section each.
template <class T>
void write_config_named_entries(ConfigSession& session, const std::string& key_path,
                                const ConfigTable<T>& table, std::string T::*name,
                                const std::vector<T>& list) {
    session.Open(key_path);
    std::vector<std::string> names;
    names.reserve(list.size());
    for (const auto& element : list)
        names.push_back(element.*name);
    for (size_t i : config_names_to_write(names, key_path, session.GetSkippedNames()))
        session.WriteTable(config_table_in_section(table, names[i]), list[i]);
    session.Close();
}

// Erases root + key_path with everything in it.
void erase_config_key(ConfigSession& session, const std::string& key_path);

template <class T>
void save_config_named_list(ConfigSession& session, const std::string& key_path, const ConfigTable<T>& table,
                            std::string T::*name, const std::vector<T>& list) {
    erase_config_key(session, key_path);
    write_config_named_entries(session, key_path, table, name, list);
}

} // namespace tv
