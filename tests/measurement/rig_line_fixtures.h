// Reading back the rig lines the sail sheets write: a line by its start, the numbers of its
// "(...)" list and the position of a named anchor.
#pragma once

#include "platform/string_list.h"

#include <cctype>
#include <string>
#include <vector>

namespace tv::test {

// The p_occurrence-th line (from 0) that starts with p_prefix; empty when there is none.
inline std::string rig_line(const TStringList& p_lines, const std::string& p_prefix, int p_occurrence = 0) {
    for (int i = 0; i < p_lines.GetCount(); ++i)
        if (p_lines[i].rfind(p_prefix, 0) == 0 && p_occurrence-- == 0)
            return p_lines[i];
    return {};
}

// The numbers of the line's first "(...)" list; names, blanks and empty fields are skipped.
inline std::vector<double> rig_numbers(const std::string& p_line) {
    std::vector<double> numbers;
    const size_t open = p_line.find('(');
    if (open == std::string::npos)
        return numbers;
    const size_t close = p_line.find(')', open);
    std::string field;
    for (char c : p_line.substr(open + 1, close - open - 1) + ",") {
        if (c != ',') {
            if (c != ' ')
                field += c;
            continue;
        }
        if (!field.empty() && std::isdigit(static_cast<unsigned char>(field.back())) != 0)
            numbers.push_back(std::stod(field));
        field.clear();
    }
    return numbers;
}

// The position of the anchor named p_name (three zeros when there is none).
inline std::vector<double> rig_anchor(const TStringList& p_lines, const std::string& p_name) {
    const int i = p_lines.IndexOf("nom=" + p_name);
    if (i < 0 || i + 3 >= p_lines.GetCount())
        return {0, 0, 0};
    return rig_numbers(p_lines[i + 3]);
}

// The "nom=" lines, in order.
inline std::vector<std::string> rig_names(const TStringList& p_lines) {
    std::vector<std::string> names;
    for (int i = 0; i < p_lines.GetCount(); ++i)
        if (p_lines[i].rfind("nom=", 0) == 0)
            names.push_back(p_lines[i]);
    return names;
}

} // namespace tv::test
