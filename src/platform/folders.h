// The folders of the user and of the program, after the XDG base-directory and user-directory
// conventions. Every folder can be pointed elsewhere, so that tests never touch the real home
// folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

// Folders given here replace what the environment says, for the whole process.
struct FolderOverrides {
    std::optional<std::string> home;
    std::optional<std::string> documents;
    std::optional<std::string> executable;
    std::optional<std::string> config_home;
    std::optional<std::string> data_home;
    std::optional<std::string> cache_home;
    std::optional<std::vector<std::string>> config_dirs;
    std::optional<std::vector<std::string>> data_dirs;
};

void set_folder_overrides(const FolderOverrides& overrides);
void clear_folder_overrides();

// Paths are returned without a trailing '/' (except the root folder itself).

// $HOME, else the home folder of the user's account.
std::string home_folder();
// XDG_DOCUMENTS_DIR from the environment or from "user-dirs.dirs" in the configuration home,
// else the home folder (which is where the XDG convention sends an unset user folder).
std::string documents_folder();
// The folder of the running executable.
std::string executable_folder();
// The folder of what the program ships (element libraries, templates, rule files):
// <prefix>/share/TarvanoViewer when the executable's folder is <prefix>/bin, else the
// executable's folder itself (a build tree).
std::string install_folder();
// The installed folder for an executable in executable_dir, by the rule above.
std::string install_folder_for(std::string_view executable_dir);

// The program a stored path names, as an absolute path: a relative path is taken against the
// install folder, never against the working directory. Empty unless it names an existing
// regular file that may be executed.
std::string resolve_program_path(std::string_view path);

// $XDG_CONFIG_HOME, else ~/.config.
std::string config_home_folder();
// $XDG_DATA_HOME, else ~/.local/share.
std::string data_home_folder();
// $XDG_CACHE_HOME, else ~/.cache.
std::string cache_home_folder();
// $XDG_CONFIG_DIRS, else /etc/xdg.
std::vector<std::string> config_dirs();
// $XDG_DATA_DIRS, else /usr/local/share and /usr/share.
std::vector<std::string> data_dirs();

// Joins a folder and a name with exactly one '/' between them.
std::string join_path(std::string_view folder, std::string_view name);
// Removes trailing '/' characters, keeping a lone "/".
std::string without_trailing_slash(std::string_view path);

} // namespace tv
