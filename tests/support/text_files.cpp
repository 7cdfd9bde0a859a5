/*
 * Moves whole files to and from strings in binary mode, so line ends stay unchanged.
 */
#include "support/text_files.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace tv::test {

void write_text(const std::string& path, const std::string& text) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare file name has no parent, and an empty path cannot be created.
    if (!parent.empty())
        std::filesystem::create_directories(parent);
    std::ofstream(path, std::ios::binary) << text;
}

std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace tv::test
