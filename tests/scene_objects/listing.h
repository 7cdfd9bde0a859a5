// Structural listings written by hand in tests/scene_objects/data/, one line each, "#" lines
// being comments.
#pragma once

#include "platform/string_list.h"
#include "support/source_paths.h"
#include "support/text_files.h"

#include <string>
#include <vector>

namespace tv::test {

inline std::vector<std::string> listing(const std::string& p_fichier) {
    TStringList text;
    text.SetText(read_text(std::string(TV_SCENE_OBJECTS_TEST_DATA) + "/" + p_fichier));
    std::vector<std::string> lines;
    for (int32_t i = 0; i < text.GetCount(); ++i)
        if (!text[i].empty() && text[i][0] != '#')
            lines.push_back(text[i]);
    return lines;
}

} // namespace tv::test
