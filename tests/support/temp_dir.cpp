/*
 * Ties a uniquely named folder to an object's lifetime.
 */
#include "support/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace tv::test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tv_test_XXXXXX").string();
    // mkdtemp fills in the X's in place, so pattern becomes the real path.
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary folder from " + pattern);
    f_path = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // ec keeps a failed removal from throwing here.
    std::filesystem::remove_all(f_path, ec);
}

std::string TempDir::file(const std::string& name) const {
    return f_path + "/" + name;
}

} // namespace tv::test
