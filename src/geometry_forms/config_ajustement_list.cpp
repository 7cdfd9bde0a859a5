/*
 * Keeps an ordered list that owns its configurations and converts it to and from text lines: a
 * short header with a count, then the lines each configuration writes for itself. Reading hands
 * one position through the header and every configuration, each advancing it past what it
 * consumed. A failed load is remembered in f_loadFailed, which later stops the save at exit from
 * overwriting the file that could not be read.
 */
#include "geometry_forms/config_ajustement_list.h"

#include "platform/codecs.h"
#include "platform/exceptions.h"
#include "platform/folders.h"
#include "platform/number_text.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

namespace tv {

namespace {

// A header line as a whole integer, else the conversion error.
int32_t config_file_integer(const std::string& p_text) {
    // The value must fit 32 bits. Unlike the date stamps, a hexadecimal form is not refused here.
    IntegerText parsed;
    if (read_integer_text(p_text, IntegerLimits::Of<int32_t>(), parsed) != 0)
        throw EConvertError::InvalidInteger(p_text);
    return parsed.As<int32_t>();
}

} // namespace

std::string config_ajustement_file_path(const std::string& p_mrulesPath) {
    return join_path(p_mrulesPath, kConfigAjustementFileName);
}

// The list keeps ownership: the pointer holds until that element is removed or the list is cleared
// or reloaded. Sorting moves only the owners, so it stays good across Trier.
t_MRulesAjustementList* t_configAjustementList::get_element(int32_t p_indice) const {
    if (p_indice < 0 || p_indice >= GetCount())
        return nullptr;
    return f_items[static_cast<size_t>(p_indice)].get();
}

// The configuration must not be null, since sorting and saving dereference every element. The
// returned index holds only until a sort or an earlier removal.
int32_t t_configAjustementList::ajouter(std::unique_ptr<t_MRulesAjustementList> p_config) {
    f_items.push_back(std::move(p_config));
    return GetCount() - 1;
}

void t_configAjustementList::supprimer(int32_t p_indice) {
    if (p_indice < 0 || p_indice >= GetCount())
        return;
    f_items.erase(f_items.begin() + p_indice);
}

void t_configAjustementList::vider() {
    while (!f_items.empty())
        f_items.pop_back();
}

// The sort is stable, so names that differ only in case keep their relative order.
void t_configAjustementList::Trier() {
    std::stable_sort(f_items.begin(), f_items.end(), [](const auto& p_a, const auto& p_b) {
        return compare_text_ignore_case(p_a->f_nom, p_b->f_nom) < 0;
    });
}

// The reader finds the header by position, so the number and order of these lines must match
// LoadFromStringList.
void t_configAjustementList::SaveToStringList(TStringList& p_lines) const {
    p_lines.Add("#Version");
    p_lines.Add("1");
    p_lines.Add("#ConfigNb");
    p_lines.Add(std::to_string(GetCount()));
    p_lines.Add("#Configs");
    for (const auto& config : f_items)
        config->SaveToStringList(p_lines);
}

// Appends to what the list already holds; LoadFromFile empties it first. A header cut short ends
// the reading quietly, while a value that is not an integer throws.
void t_configAjustementList::LoadFromStringList(const TStringList& p_lines, int32_t& pv_position) {
    const auto present = [&](int32_t p_n) {
        return pv_position >= 0 && pv_position + p_n <= p_lines.GetCount();
    };
    // The header lines are taken by position; their texts are not compared.
    if (!present(2))
        return;
    // Converted only to reject text that is not an integer; the number itself selects nothing.
    config_file_integer(p_lines[pv_position + 1]);
    pv_position += 2;
    if (!present(2))
        return;
    const int32_t n = config_file_integer(p_lines[pv_position + 1]);
    pv_position += 2;
    // Asks for the label and at least one line after it. A saved empty list has five lines, so
    // reading from 0 stops here at position 4.
    if (!present(2))
        return;
    ++pv_position;
    for (int32_t i = 0; i < n && present(1); ++i) {
        const int32_t debut = pv_position;
        auto config = std::make_unique<t_MRulesAjustementList>();
        config->LoadFromStringList(p_lines, pv_position);
        // A tail too short for a configuration is not one: the count may promise more than the
        // file holds.
        if (pv_position == debut)
            break;
        f_items.push_back(std::move(config));
    }
}

void t_configAjustementList::LoadFromFile(const std::string& p_fileName) {
    // Cleared before the file is looked for, so a missing file gives an empty list with no failure
    // recorded, and the exit save may create it.
    vider();
    f_loadFailed = false;
    std::error_code erreur;
    if (!std::filesystem::exists(p_fileName, erreur))
        return;
    try {
        TStringList lignes;
        lignes.LoadFromFile(p_fileName);
        int32_t position = 0;
        LoadFromStringList(lignes, position);
    } catch (...) {
        // Drops the configurations read before the error, so callers see an empty list and not a
        // partial one.
        vider();
        f_loadFailed = true;
        throw;
    }
}

void t_configAjustementList::SaveToFile(const std::string& p_fileName) const {
    TStringList lignes;
    SaveToStringList(lignes);
    lignes.SetEncoding(TextEncoding::UTF8);
    lignes.SaveToFile(p_fileName);
}

bool t_configAjustementList::SaveToFileAtExit(const std::string& p_fileName) const {
    if (f_loadFailed)
        return false;
    std::error_code erreur;
    // A missing folder is not created; the save is given up and false returned.
    const std::filesystem::path dossier = std::filesystem::path(p_fileName).parent_path();
    if (!std::filesystem::is_directory(dossier, erreur))
        return false;
    try {
        SaveToFile(p_fileName);
        return true;
    } catch (const std::exception&) {
        // Writing at exit has nobody left to tell; the old file stays whole.
        return false;
    }
}

} // namespace tv
