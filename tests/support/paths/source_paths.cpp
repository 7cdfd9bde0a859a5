/*
 * Turns relative paths into C strings under the source or build root. Both roots are found on
 * first use, by climbing from the running program's folder and reading CMake's cache, and are then
 * reused. The returned strings are kept until the program exits, so callers may hold the pointers
 * and must not free them.
 */
#include "support/source_paths.h"

#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <string>

namespace tv::test {
namespace {

namespace fs = std::filesystem;

struct Roots {
    fs::path build;
    fs::path source;
};

// The build folder is the nearest folder above the running program that holds CMakeCache.txt; the
// cache names the source root it was configured from.
Roots find_roots() {
    Roots roots;
    std::error_code error;
    fs::path folder = fs::read_symlink("/proc/self/exe", error).parent_path();
    if (error)
        throw std::runtime_error("the test program cannot find its own file: " + error.message());
    for (; !folder.empty(); folder = folder.parent_path()) {
        if (fs::exists(folder / "CMakeCache.txt")) {
            roots.build = folder;
            break;
        }
        // The parent of the root path is the root itself, so without this test the climb would
        // never end.
        if (folder == folder.root_path())
            break;
    }
    if (roots.build.empty())
        throw std::runtime_error("the test program does not run inside a build folder");
    std::ifstream cache(roots.build / "CMakeCache.txt");
    const std::string key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
    for (std::string line; std::getline(cache, line);) {
        // A line ending in "INTERNAL=/work/app" gives "/work/app".
        if (line.compare(0, key.size(), key) == 0) {
            roots.source = line.substr(key.size());
            break;
        }
    }
    if (roots.source.empty())
        throw std::runtime_error("the build folder's CMakeCache.txt names no source root");
    return roots;
}

const Roots& roots() {
    // Initialised once even with several threads; if find_roots throws, the next call tries again.
    static const Roots s_roots = find_roots();
    return s_roots;
}

const char* keep(const fs::path& p_path) {
    static std::mutex s_mutex;
    static std::deque<std::string> s_texts; // a deque never moves what it holds
    const std::lock_guard<std::mutex> lock(s_mutex);
    return s_texts.emplace_back(p_path.string()).c_str();
}

} // namespace

const char* SourcePath(const char* p_relative) {
    // An absolute p_relative replaces the root, as the path operator / does.
    return keep(roots().source / p_relative);
}

const char* BuildPath(const char* p_relative) {
    return keep(roots().build / p_relative);
}

} // namespace tv::test
