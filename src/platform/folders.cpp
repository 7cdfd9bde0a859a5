/*
 * Works out where the user's and the program's folders are. A lookup asks the process-wide
 * overrides first, then, for the user and XDG folders, the environment, and last a built-in
 * default; several defaults are built on home_folder(), so moving the home moves them too. Nothing
 * is cached, so a changed override or variable shows at the next call. The mutex guards the
 * overrides only, not the environment.
 */
#include "platform/folders.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <pwd.h>
#include <unistd.h>

namespace tv {

namespace {

std::mutex overrides_mutex;
FolderOverrides current_overrides;

// Returns a copy of one override field, so the lock is released before the caller goes on. That
// matters because the lookups nest (documents_folder calls config_home_folder, which calls
// home_folder) and std::mutex must not be locked twice by one thread.
template <typename T> std::optional<T> overridden(std::optional<T> FolderOverrides::*field) {
    std::lock_guard lock(overrides_mutex);
    return current_overrides.*field;
}

std::string env_text(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// The XDG convention ignores relative paths in its variables.
std::optional<std::string> absolute_env_folder(const char* name) {
    std::string value = env_text(name);
    if (value.empty() || value[0] != '/')
        return std::nullopt;
    return without_trailing_slash(value);
}

// Splits a colon-separated variable, keeping the order and dropping empty or relative entries:
// "/a:rel:/b/" gives "/a" and "/b". The fallback applies only when no entry survives.
std::vector<std::string> env_folder_list(const char* name, const std::vector<std::string>& fallback) {
    std::string value = env_text(name);
    std::vector<std::string> folders;
    size_t start = 0;
    while (start <= value.size()) {
        size_t end = value.find(':', start);
        if (end == std::string::npos)
            end = value.size();
        std::string entry = value.substr(start, end - start);
        if (!entry.empty() && entry[0] == '/')
            folders.push_back(without_trailing_slash(entry));
        start = end + 1;
    }
    return folders.empty() ? fallback : folders;
}

// Reads the value of one "XDG_..._DIR=" line of user-dirs.dirs: a quoted text that is either
// absolute or starts with "$HOME".
std::optional<std::string> user_dir_from_file(const std::string& file, const std::string& key) {
    std::ifstream in(file);
    if (!in)
        return std::nullopt;
    std::string line;
    while (std::getline(in, line)) {
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#')
            continue;
        // The key must be followed directly by '=', so a longer name that merely begins with it
        // does not match. The size test comes before the character is read.
        if (line.compare(first, key.size(), key) != 0 || line.size() <= first + key.size() ||
            line[first + key.size()] != '=')
            continue;
        std::string value = line.substr(first + key.size() + 1);
        while (!value.empty() && (value.back() == '\r' || value.back() == ' ' || value.back() == '\t'))
            value.pop_back();
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        if (value.rfind("$HOME", 0) == 0)
            value = home_folder() + value.substr(5);
        // The first line with the key decides: an unusable value ends the search, and later lines
        // are not tried.
        if (value.empty() || value[0] != '/')
            return std::nullopt;
        return without_trailing_slash(value);
    }
    return std::nullopt;
}

} // namespace

// Replaces the whole set, so a field left empty here drops an earlier override and falls back to
// the normal lookup.
void set_folder_overrides(const FolderOverrides& overrides) {
    std::lock_guard lock(overrides_mutex);
    current_overrides = overrides;
}

void clear_folder_overrides() {
    std::lock_guard lock(overrides_mutex);
    current_overrides = FolderOverrides{};
}

std::string without_trailing_slash(std::string_view path) {
    std::string result(path);
    // Stopping at one character keeps the root: "///" becomes "/", and an empty path stays empty.
    while (result.size() > 1 && result.back() == '/')
        result.pop_back();
    return result;
}

std::string join_path(std::string_view folder, std::string_view name) {
    std::string result(folder);
    size_t skip = 0;
    while (skip < name.size() && name[skip] == '/')
        ++skip;
    // An empty folder counts as the root here: "" and "a" give "/a".
    if (result.empty() || result.back() != '/')
        result += '/';
    result.append(name.substr(skip));
    return result;
}

std::string home_folder() {
    if (auto value = overridden(&FolderOverrides::home))
        return without_trailing_slash(*value);
    if (auto value = absolute_env_folder("HOME"))
        return *value;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // A return of 0 with a null found means the user has no account entry. The strings of entry
    // point into buffer, so pw_dir is copied before the buffer goes away.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return without_trailing_slash(found->pw_dir);
    return "/";
}

std::string documents_folder() {
    if (auto value = overridden(&FolderOverrides::documents))
        return without_trailing_slash(*value);
    if (auto value = absolute_env_folder("XDG_DOCUMENTS_DIR"))
        return *value;
    // The environment variable has already been tried, so it wins over this file even when
    // config_home is overridden.
    if (auto value =
            user_dir_from_file(join_path(config_home_folder(), "user-dirs.dirs"), "XDG_DOCUMENTS_DIR"))
        return *value;
    return home_folder();
}

std::string executable_folder() {
    if (auto value = overridden(&FolderOverrides::executable))
        return without_trailing_slash(*value);
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    // Without a readable link the working directory stands in for the executable's folder.
    if (error)
        return std::filesystem::current_path(error).string();
    return without_trailing_slash(exe.parent_path().string());
}

std::string install_folder_for(std::string_view executable_dir) {
    // The slash must go first, since the filename of "/usr/bin/" would be empty and not "bin".
    // "/usr/bin" leads to a folder under "/usr/share", while "/work/build" is returned as it is.
    std::filesystem::path folder(without_trailing_slash(executable_dir));
    if (folder.filename() == "bin" && folder.has_parent_path() && folder.parent_path() != folder)
        return (folder.parent_path() / "share" / "TarvanoViewer").string();
    return folder.string();
}

std::string install_folder() {
    return install_folder_for(executable_folder());
}

std::string resolve_program_path(std::string_view path) {
    if (path.empty())
        return {};
    std::filesystem::path program(path);
    if (program.is_relative())
        program = std::filesystem::path(install_folder()) / program;
    std::error_code error;
    // Both tests are needed: a directory can pass the X_OK test too. The error_code overload
    // reports a failed lookup as false instead of throwing.
    if (!std::filesystem::is_regular_file(program, error) || ::access(program.c_str(), X_OK) != 0)
        return {};
    return program.lexically_normal().string();
}

std::string config_home_folder() {
    if (auto value = overridden(&FolderOverrides::config_home))
        return without_trailing_slash(*value);
    if (auto value = absolute_env_folder("XDG_CONFIG_HOME"))
        return *value;
    return join_path(home_folder(), ".config");
}

std::string data_home_folder() {
    if (auto value = overridden(&FolderOverrides::data_home))
        return without_trailing_slash(*value);
    if (auto value = absolute_env_folder("XDG_DATA_HOME"))
        return *value;
    return join_path(home_folder(), ".local/share");
}

std::string cache_home_folder() {
    if (auto value = overridden(&FolderOverrides::cache_home))
        return without_trailing_slash(*value);
    if (auto value = absolute_env_folder("XDG_CACHE_HOME"))
        return *value;
    return join_path(home_folder(), ".cache");
}

std::vector<std::string> config_dirs() {
    // An override is taken as given, even an empty list, which leaves no system folders instead of
    // bringing back the default.
    if (auto value = overridden(&FolderOverrides::config_dirs))
        return *value;
    return env_folder_list("XDG_CONFIG_DIRS", {"/etc/xdg"});
}

std::vector<std::string> data_dirs() {
    if (auto value = overridden(&FolderOverrides::data_dirs))
        return *value;
    return env_folder_list("XDG_DATA_DIRS", {"/usr/local/share", "/usr/share"});
}

} // namespace tv
