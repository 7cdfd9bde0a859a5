// The named adjustment configurations of the sail adjustment window and the file that keeps them
// between runs. Qt-free: the window reads the file at creation and writes it at destruction.
#pragma once

#include "measurement/mrules_ajustement.h"
#include "platform/string_list.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tv {

inline constexpr const char* kConfigAjustementFileName = "MRulesAdjustments.mra";

// The configurations file inside the measurement-rules folder.
std::string config_ajustement_file_path(const std::string& p_mrulesPath);

// An owning list of configurations, each with its name and loop count.
class t_configAjustementList {
public:
    static std::unique_ptr<t_configAjustementList> create() {
        return std::make_unique<t_configAjustementList>();
    }

    t_configAjustementList() = default;
    t_configAjustementList(const t_configAjustementList&) = delete;
    t_configAjustementList& operator=(const t_configAjustementList&) = delete;

    int32_t GetCount() const { return static_cast<int32_t>(f_items.size()); }
    // Nil outside the list.
    t_MRulesAjustementList* get_element(int32_t p_indice) const;
    // Appends and takes the configuration over; returns its index.
    int32_t ajouter(std::unique_ptr<t_MRulesAjustementList> p_config);
    // Frees and removes the configuration; an index outside the list does nothing.
    void supprimer(int32_t p_indice);
    void vider();
    // By name, ignoring case without regard to the locale; equal names keep their order.
    void Trier();

    // "#Version", "1", "#ConfigNb", the count, "#Configs", then each configuration's lines.
    void SaveToStringList(TStringList& p_lines) const;
    // Appends the configurations of the text from pv_position on (the first header line) and
    // advances past what it read. A text that ends early ends the reading without error; a
    // count larger than the configurations present reads those present. A version or count line
    // that is no integer raises EConvertError.
    void LoadFromStringList(const TStringList& p_lines, int32_t& pv_position);

    // Replaces the list with the file's configurations, in the encoding its byte-order mark
    // gives (Windows-1252 without one). A missing file leaves the list empty. A file that cannot
    // be read leaves the list empty, is remembered (LoadFailed) and its error raised.
    void LoadFromFile(const std::string& p_fileName);
    // UTF-8 with a byte-order mark, through a temporary file renamed over the old one.
    void SaveToFile(const std::string& p_fileName) const;

    // True when the last LoadFromFile could not read its file: writing the empty list back over
    // it would delete every configuration it holds.
    bool LoadFailed() const { return f_loadFailed; }
    // The write at the window's destruction: only when the file's folder exists and the file was
    // not left unread; any error is swallowed. True when the file was written.
    bool SaveToFileAtExit(const std::string& p_fileName) const;

private:
    std::vector<std::unique_ptr<t_MRulesAjustementList>> f_items;
    bool f_loadFailed = false;
};

} // namespace tv
