#include "shell/run_folder.h"

#include "platform/folders.h"
#include "platform/text_utils.h"
#include "settings/program_folders.h"
#include "settings/tarvano_software.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace tv {

namespace {

constexpr std::string_view kRunFolderPrefix = "tv-run-";

// This machine's name as it goes into a folder name: the folder of runs may be shared between
// machines (a home on the network), where only the machine that made a folder can tell whether its
// process still runs.
std::string run_folder_host() {
    char name[256] = {};
    if (::gethostname(name, sizeof(name) - 1) != 0 || name[0] == '\0')
        return "unknown-host";
    std::string host(name);
    for (char& c : host)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '_')
            c = '_';
    return host;
}

// "tv-run-<host>-": the names of this machine's run folders begin so.
std::string run_folder_prefix() {
    return std::string(kRunFolderPrefix) + run_folder_host() + "-";
}

// The process of a run folder this machine made, from its name; 0 for another name, the folder of
// another machine, or one whose name does not say which machine made it.
pid_t run_folder_process(std::string_view p_name, std::string_view p_prefix) {
    if (!p_name.starts_with(p_prefix))
        return 0;
    const std::string_view digits = p_name.substr(p_prefix.size());
    long process = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), process);
    if (error != std::errc() || end != digits.data() + digits.size() || process <= 0)
        return 0;
    return static_cast<pid_t>(process);
}

bool process_gone(pid_t p_process) {
    return ::kill(p_process, 0) == -1 && errno == ESRCH;
}

} // namespace

std::string run_folders_parent() {
    const std::string& setting = tarvano_software().GetSettings().f_config.Paths.TempFolder;
    if (!trim_text(setting).empty())
        return setting;
    return join_path(program_cache_folder(tarvano_software().GetIsTarvanoViewer()), "Temp");
}

RunFolder::RunFolder() {
    std::error_code error;
    const std::filesystem::path parent = run_folders_parent();
    if (!std::filesystem::is_directory(parent, error))
        return;
    const std::string prefix = run_folder_prefix();
    for (const auto& entry : std::filesystem::directory_iterator(parent, error)) {
        const pid_t process = run_folder_process(entry.path().filename().string(), prefix);
        if (process > 0 && process != ::getpid() && process_gone(process)) {
            std::error_code ignored;
            std::filesystem::remove_all(entry.path(), ignored);
        }
    }
}

RunFolder::~RunFolder() {
    if (f_path.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(f_path, ignored);
}

std::string RunFolder::Path() {
    if (!f_path.empty())
        return f_path;
    std::error_code error;
    const std::filesystem::path parent = run_folders_parent();
    std::filesystem::create_directories(parent, error);
    const std::string path = join_path(parent.string(), run_folder_prefix() + std::to_string(::getpid()));
    // Made here for this user alone, or there already from this process (another window of it).
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return {};
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::getuid())
        return {};
    ::chmod(path.c_str(), 0700);
    f_path = path;
    return f_path;
}

} // namespace tv
