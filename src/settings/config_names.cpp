/*
 * Decides which entry names can name a section and collects the ones a save leaves out.
 * config_names_to_write runs a list's names through config_name_refusal and returns the indices to
 * write, while each refusal becomes a line in ConfigSkippedNames. Those lines pile up across lists
 * until Report shows them in one message and clears them. erase_config_key removes a list's key
 * before it is rewritten, so entries deleted or renamed since the last save do not linger.
 */
#include "settings/config_names.h"

#include "settings/config_named_lists.h"
#include "settings/ini_store.h"

#include "platform/notifier.h"
#include "platform/text_utils.h"

#include <unordered_map>

namespace tv {

bool same_config_name(std::string_view a, std::string_view b) {
    return same_text_ascii(a, b);
}

std::string config_name_refusal(std::string_view name, const std::vector<std::string>& others) {
    if (name.empty())
        return "the name is empty";
    if (name.find('\\') != std::string_view::npos)
        return "the name contains \"\\\"";
    for (const auto& other : others)
        if (same_config_name(name, other))
            return "the name \"" + other + "\" is already used (letter case does not count)";
    return {};
}

void ConfigSkippedNames::Add(const std::string& list, const std::string& name, const std::string& reason) {
    f_lines.push_back(list + ": \"" + name + "\" (" + reason + ")");
}

std::string ConfigSkippedNames::GetMessage() const {
    std::string message = "Some named settings were not saved because their names cannot be stored:";
    for (const auto& line : f_lines)
        message += "\n" + line;
    return message;
}

void ConfigSkippedNames::Report() {
    if (f_lines.empty())
        return;
    ShowMessage(GetMessage());
    f_lines.clear();
}

std::vector<size_t> config_names_to_write(const std::vector<std::string>& names, const std::string& list,
                                          ConfigSkippedNames& skipped) {
    std::vector<size_t> kept;
    kept.reserve(names.size());
    // Lower-cased names already written, each with its index, so long lists stay linear.
    std::unordered_map<std::string, size_t> written;
    for (size_t i = 0; i < names.size(); ++i) {
        // With no other names given, this checks only the name itself; duplicates are found
        // through the map below.
        std::string refusal = config_name_refusal(names[i], {});
        if (refusal.empty()) {
            // With {"A", "b", "a"}, the third name lowers to the key already held by index 0, so
            // it is refused and {0, 1} is returned.
            auto [at, inserted] = written.emplace(ascii_lower(names[i]), i);
            if (!inserted)
                refusal = config_name_refusal(names[i], {names[at->second]});
        }
        if (!refusal.empty()) {
            skipped.Add(list, names[i], refusal);
            continue;
        }
        kept.push_back(i);
    }
    return kept;
}

void erase_config_key(ConfigSession& session, const std::string& key_path) {
    // "PanelExport\configs" opens "PanelExport" and erases "configs"; a path without a backslash
    // is erased directly under the root.
    size_t split = key_path.rfind('\\');
    session.Open(split == std::string::npos ? std::string() : key_path.substr(0, split));
    session.GetStore().EraseSection(split == std::string::npos ? key_path : key_path.substr(split + 1));
    session.Close();
}

} // namespace tv
