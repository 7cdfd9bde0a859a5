/*
 * Turns the start parameters and two small text files into values the program can use. For each
 * text file a parser works on lines alone, and a reader finds the file, loads it and hands its
 * lines to the parser. A file that is missing or cannot be loaded is no error: the settings reader
 * returns nothing and the hints reader adds nothing to the caller's lists.
 */
#include "shell/start_options.h"

#include "foundation/units.h"
#include "platform/folders.h"
#include "platform/text_utils.h"
#include "shell/installation.h"

#include <exception>
#include <filesystem>

namespace tv {

namespace {

std::optional<int> whole_number(const std::string& p_text) {
    int32_t value = 0;
    int32_t error = 0;
    text_to_int_checked(p_text, value, error);
    if (error != 0)
        return std::nullopt;
    return value;
}

} // namespace

int batch_state_from_parameters(const std::vector<std::string>& p_parameters) {
    int state = -1;
    if (!p_parameters.empty() && p_parameters[0] == "batch")
        state = 0;
    // Tested last so that it overrides the first test: "batch" "batch" gives 1, not 0.
    if (p_parameters.size() >= 2 && p_parameters[1] == "batch")
        state = 1;
    return state;
}

ViewerSettingsText parse_viewer_settings_text(const TStringList& p_lines) {
    ViewerSettingsText result;
    // Keeps a missing line (no value) apart from an empty one (empty text). The fourth line needs
    // this: a file of three lines leaves the suffix unset, while an empty fourth line sets it to
    // an empty text.
    auto line = [&](int p_index) -> std::optional<std::string> {
        if (p_index >= p_lines.GetCount())
            return std::nullopt;
        return trim_text(p_lines[p_index]);
    };
    if (auto text = line(0); text && !text->empty())
        result.updateSetupAddress = *text;
    if (auto text = line(1); text && !text->empty())
        result.onlinePageName = *text;
    if (auto text = line(2))
        result.genoaTackRef = whole_number(*text);
    result.libraryFolderSuffix = line(3);
    // The limit itself is refused: 20240506 leaves the date unset, 20240507 is taken.
    if (auto text = line(4))
        if (auto date = whole_number(*text); date && *date > kVersionDateNumber)
            result.versionDate = std::to_string(*date);
    if (auto text = line(5))
        result.forAsianCountries = *text == "1";
    return result;
}

std::optional<ViewerSettingsText> read_viewer_settings_text(const std::string& p_folder) {
    for (const char* name : {"TarvanoViewerSettings.txt", "settings.txt"}) {
        const std::string file = join_path(p_folder, name);
        std::error_code error;
        if (!std::filesystem::is_regular_file(file, error))
            continue;
        try {
            TStringList lines;
            lines.LoadFromFile(file);
            return parse_viewer_settings_text(lines);
        } catch (const std::exception&) {
            // A file that exists but cannot be loaded ends the search; the second name is tried
            // only when the first does not exist.
            return std::nullopt;
        }
    }
    return std::nullopt;
}

void parse_hints(const TStringList& p_lines, TStringList& pv_keys, TStringList& pv_texts) {
    std::string key;
    std::string text;
    auto close_section = [&] {
        if (!key.empty() && key != "#" && !text.empty()) {
            pv_keys.Add(key);
            pv_texts.Add(text);
        }
        key.clear();
        text.clear();
    };
    // The lines "#A", "one", an empty one and "two" give the key "#A" with the text "one", CR LF,
    // "two".
    for (int i = 0; i < p_lines.GetCount(); ++i) {
        const std::string line = trim_text(p_lines[i]);
        if (line.empty())
            continue;
        if (line[0] == '#') {
            close_section();
            key = line;
        } else if (!key.empty()) {
            if (!text.empty())
                text += "\r\n";
            text += line;
        }
    }
    // The last section has no following key line to close it.
    close_section();
}

void read_hints_file(const std::string& p_folder, TStringList& pv_keys, TStringList& pv_texts) {
    const std::string file = join_path(p_folder, "MorvelHints.txt");
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return;
    try {
        TStringList lines;
        lines.LoadFromFile(file);
        parse_hints(lines, pv_keys, pv_texts);
    } catch (const std::exception&) {
        // Without a readable hints file the forms show no hints.
    }
}

} // namespace tv
