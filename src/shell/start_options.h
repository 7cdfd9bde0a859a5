// What the program takes from the command line and from the two text files beside it: the batch
// state, the settings text file ("TarvanoViewerSettings.txt", else "settings.txt") and the hints
// file ("MorvelHints.txt").
#pragma once

#include "platform/string_list.h"

#include <optional>
#include <string>
#include <vector>

namespace tv {

// -1 a normal start, 0 batch mode (first parameter "batch"), 1 when the second parameter is
// "batch" (no file association, no batch mode; this wins). p_parameters exclude the program.
int batch_state_from_parameters(const std::vector<std::string>& p_parameters);

// The settings text file's values, each kept unset where its line is missing or does not apply.
struct ViewerSettingsText {
    std::optional<std::string> updateSetupAddress;  // line 1, when not empty
    std::optional<std::string> onlinePageName;      // line 2, when not empty
    std::optional<int> genoaTackRef;                // line 3, a valid integer
    std::optional<std::string> libraryFolderSuffix; // line 4, whenever it exists (may be empty)
    std::optional<std::string> versionDate;         // line 5, an integer above 20240506
    bool forAsianCountries = false;                 // line 6 is "1"
};

// The file's lines, each trimmed first.
ViewerSettingsText parse_viewer_settings_text(const TStringList& p_lines);
// The first of "TarvanoViewerSettings.txt" and "settings.txt" in p_folder that exists; nothing
// when neither does or the file cannot be read.
std::optional<ViewerSettingsText> read_viewer_settings_text(const std::string& p_folder);

// The sections of a hints file: a trimmed line beginning with "#" opens a section keyed by that
// whole line; the following non-empty trimmed lines make its text, joined by CR LF. A section is
// kept when its key is not "#" alone and its text is not empty; lines before the first key belong
// to none. Keys and texts are appended to the two lists in file order.
void parse_hints(const TStringList& p_lines, TStringList& pv_keys, TStringList& pv_texts);
// "MorvelHints.txt" in p_folder when it exists.
void read_hints_file(const std::string& p_folder, TStringList& pv_keys, TStringList& pv_texts);

} // namespace tv
