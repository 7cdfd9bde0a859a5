// The lines of a string list as a vector, to compare with the lines a test expects.
#pragma once

#include "platform/string_list.h"

#include <string>
#include <vector>

namespace tv::test {

inline std::vector<std::string> lines_of(const TStringList& list) {
    std::vector<std::string> lines;
    for (int i = 0; i < list.GetCount(); ++i)
        lines.push_back(list[i]);
    return lines;
}

} // namespace tv::test
