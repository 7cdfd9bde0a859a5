// Named entries of the settings (viewpoints, production-sheet configurations, loop settings,
// scrim and batten groups, and the later named lists) are stored one section per entry, the
// section being named by the entry's name. A name that cannot name a section would lose data
// silently: an empty name names the list's key itself, a '\' makes nested keys, and two names
// that the registry copy takes as one (equal ignoring ASCII case) collapse into one section.
// So such entries are not written; the first of equal names is kept, the save goes on, and
// what was skipped is reported once at the end of the save. The editing windows ask the same
// rule for the reason to refuse a name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tv {

// Names compare as the registry copy compares them: ASCII letters ignoring case.
bool same_config_name(std::string_view a, std::string_view b);

// Why name cannot name a new entry of a list already holding others: empty when it can.
std::string config_name_refusal(std::string_view name, const std::vector<std::string>& others);

// The entries left out of one save, reported together once the save is over.
class ConfigSkippedNames {
public:
    // list says which list the entry belongs to ("View3D\ViewPoints").
    void Add(const std::string& list, const std::string& name, const std::string& reason);
    // The message of the report: one line per skipped entry.
    std::string GetMessage() const;
    // Tells the user through the notifier when something was skipped, then forgets it.
    void Report();

private:
    std::vector<std::string> f_lines;
};

// The indices of the entries a save writes, in list order; the others are added to skipped.
std::vector<size_t> config_names_to_write(const std::vector<std::string>& names, const std::string& list,
                                          ConfigSkippedNames& skipped);

} // namespace tv
