/*
 * Reads the state of a Linux system from text files under /proc and in the XDG data folders, and
 * starts, awaits and stops programs through the platform's process calls. No state is kept here
 * between calls. The process listing feeds the prefix search, the MIME and desktop entry lookup
 * feeds the association test, and the route test works on plain text that internet_connected reads
 * for it. Return values report the usual failures; registry errors and an unreadable desktop entry
 * are also shown to the user, while failed ODBC allocations and run_elevated throw.
 */
#include "foundation/system_tools.h"

#include "platform/folders.h"
#include "platform/notifier.h"
#include "platform/number_text.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "platform/string_list.h"
#include "platform/text_utils.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <sql.h>
#include <sqlext.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tv {

namespace fs = std::filesystem;

namespace {

constexpr size_t kMaxProcessNameLength = 260;
// The kernel's short name of a program holds at most 15 bytes, so a longer requested name can
// still match a process known by its short name alone.
constexpr size_t kProcessPrefixLength = 15;

std::string base_name(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Reads to the end of the stream rather than asking for a length first, because files under /proc
// report a size of 0. An unreadable file and an empty one both give an empty text.
std::string read_small_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The executable's file name of a process: from its executable link when readable, else from
// the first word of its command line, else from the kernel's short name.
std::string process_name(const std::string& pid_folder) {
    // With an error code, an unreadable link, as for kernel threads or other users' processes,
    // leads on to the next source instead of throwing and ending the whole listing.
    std::error_code error;
    fs::path exe = fs::read_symlink(pid_folder + "/exe", error);
    if (!error) {
        std::string name = exe.filename().string();
        // Linux adds this suffix to the link once the executable has been removed or replaced
        // while running: "tool (deleted)" is listed as "tool".
        const std::string deleted = " (deleted)";
        if (name.size() > deleted.size() &&
            name.compare(name.size() - deleted.size(), deleted.size(), deleted) == 0)
            name.resize(name.size() - deleted.size());
        return name;
    }
    std::string command_line = read_small_file(pid_folder + "/cmdline");
    // The kernel separates the arguments by null characters. Without one, find gives npos and the
    // whole text is taken; kernel threads have an empty command line and fall through to comm.
    std::string first = command_line.substr(0, command_line.find('\0'));
    if (!first.empty())
        return base_name(first);
    std::string comm = read_small_file(pid_folder + "/comm");
    while (!comm.empty() && (comm.back() == '\n' || comm.back() == '\0'))
        comm.pop_back();
    return comm;
}

// Unequal lengths settle the answer before any lower-cased copy is built.
bool same_ignoring_case(const std::string& a, const std::string& b) {
    return a.size() == b.size() && ascii_lower(a) == ascii_lower(b);
}

// Registry failures are told to the user and the caller carries on.
template <typename Action> bool guarded_registry_call(const char* message, Action&& action) {
    // The action runs at once, so it may capture the caller's locals by reference. What it had
    // assigned before throwing stays assigned.
    try {
        action();
        return true;
    } catch (const std::exception&) {
        ShowMessage(message);
        return false;
    }
}

// The user's own folder comes first, which lets its desktop entries take precedence over the
// system's wherever a search stops at the first hit.
std::vector<std::string> xdg_data_folders() {
    std::vector<std::string> folders{data_home_folder()};
    for (const auto& folder : data_dirs())
        folders.push_back(folder);
    return folders;
}

// Whether a MIME type claims "*.<extension>" in one of the globs files.
bool extension_has_mime_type(const std::string& extension) {
    // Globs are compared as whole texts, not expanded: "*.tar.gz" answers to the extension
    // "tar.gz", not to "gz".
    const std::string wanted = "*." + extension;
    for (const auto& folder : xdg_data_folders()) {
        for (const char* file : {"/mime/globs2", "/mime/globs"}) {
            std::ifstream in(folder + file);
            if (!in)
                continue;
            bool weighted = std::string_view(file).ends_with("globs2");
            std::string line;
            while (std::getline(in, line)) {
                if (line.empty() || line[0] == '#')
                    continue;
                std::vector<std::string> fields;
                std::stringstream split(line);
                std::string field;
                while (std::getline(split, field, ':'))
                    fields.push_back(field);
                // A globs2 line reads weight:type:glob with optional flags, a globs line
                // type:glob. The glob of "50:text/plain:*.txt" is therefore field 2, that of
                // "text/plain:*.txt" field 1.
                size_t glob_index = weighted ? 2 : 1;
                if (fields.size() <= glob_index)
                    continue;
                const std::string& glob = fields[glob_index];
                // The "cs" flag makes a glob case-sensitive: "*.C" then claims the extension "C"
                // but not "c".
                bool case_sensitive =
                    weighted && fields.size() > 3 && fields[3].find("cs") != std::string::npos;
                if (case_sensitive ? glob == wanted : same_ignoring_case(glob, wanted))
                    return true;
            }
            break; // a folder with globs2 does not need its older globs file
        }
    }
    return false;
}

// Undoes the backslash escapes of desktop entries in one pass, so a character produced by an
// escape is not read as the start of another. The text a\sb becomes "a b", a doubled backslash
// becomes one, and a lone backslash at the end stays.
std::string unescape_desktop_value(const std::string& value) {
    std::string result;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            char next = value[++i];
            switch (next) {
            case 's':
                result += ' ';
                break;
            case 'n':
                result += '\n';
                break;
            case 't':
                result += '\t';
                break;
            case 'r':
                result += '\r';
                break;
            default:
                result += next;
                break;
            }
        } else {
            result += value[i];
        }
    }
    return result;
}

} // namespace

void list_process_names(TStringList& names) {
    names.Clear();
    // The numbers are gathered and sorted before any process is looked at, since readdir promises
    // no order. If /proc cannot be opened the list stays empty.
    std::vector<long> pids;
    if (DIR* proc = ::opendir("/proc")) {
        while (dirent* entry = ::readdir(proc)) {
            int64_t pid = 0;
            // /proc also holds entries that are not processes, such as "self" or "meminfo"; a name
            // that is no positive number is passed over.
            if (read_plain_integer(entry->d_name, pid) && pid > 0)
                pids.push_back(static_cast<long>(pid));
        }
        ::closedir(proc);
    }
    std::sort(pids.begin(), pids.end());
    for (long pid : pids) {
        std::string folder = "/proc/" + std::to_string(pid);
        // Gone meanwhile, or ended and only waiting to be reaped: not running either way.
        std::string stat = read_small_file(folder + "/stat");
        // The line reads "number (name) state ...", and the name may itself contain spaces and
        // parentheses. Searching from the end finds the true closing one: in "42 (a) b) S 1" the
        // state is the S two places after the last parenthesis.
        size_t close = stat.rfind(')');
        if (close == std::string::npos || close + 2 >= stat.size() || stat[close + 2] == 'Z')
            continue;
        std::string name = process_name(folder);
        if (name.size() > kMaxProcessNameLength)
            name.resize(kMaxProcessNameLength);
        names.Add(name);
    }
}

// A requested "verylongprocessname" is cut to "verylongprocess", and a requested "tool" also finds
// "toolbox". The match is returned as listed, neither trimmed nor lower-cased. An empty name gives
// an empty prefix, which the first listed name satisfies.
std::string find_name_by_prefix(const TStringList& names, const std::string& name) {
    std::string prefix = ascii_lower(name.substr(0, kProcessPrefixLength));
    for (int i = 0; i < names.GetCount(); ++i)
        if (ascii_lower(trim_text(names[i])).starts_with(prefix))
            return names[i];
    return {};
}

// Takes a fresh list at each call; as it is sorted, the lowest process number wins among several
// matches.
std::string find_process_by_prefix(const std::string& name) {
    TStringList names;
    list_process_names(names);
    return find_name_by_prefix(names, name);
}

// Goes through all matches without stopping at the first. Each stop overwrites last_success, so a
// success followed by a failure gives false.
bool kill_process_by_name(const std::string& name) {
    bool matched = false;
    bool last_success = false;
    for (const auto& process : started_processes()) {
        if (same_ignoring_case(process.name, name) || same_ignoring_case(process.program, name)) {
            matched = true;
            last_success = terminate_started_process(process.pid);
        }
    }
    return matched && last_success;
}

bool run_and_wait(const std::string& program, const std::string& parameters, ShowMode /*show_mode*/,
                  uint32_t timeout_ms, bool use_timeout, bool pump_messages,
                  const std::string& working_folder) {
    // A program path quoted for a command line is one name.
    std::string file = program;
    // No shell removes the quotes, so they would otherwise be taken as part of the file name. The
    // size test keeps a lone quote from counting as both the opening and the closing one.
    if (file.size() >= 2 && file.front() == '"' && file.back() == '"')
        file = file.substr(1, file.size() - 2);
    SpawnResult started = spawn_process(file, split_arguments(parameters), working_folder);
    if (started.pid <= 0)
        return false;
    // An empty optional means waiting without limit, which is why use_timeout is separate from the
    // number: a timeout_ms of 0 is still a limit.
    std::optional<std::chrono::milliseconds> timeout;
    if (use_timeout)
        timeout = std::chrono::milliseconds(timeout_ms);
    MessagePump pump;
    if (pump_messages)
        pump = [] { ProcessMessages(); };
    WaitResult waited = wait_for_process(started.pid, timeout, pump);
    // The process is stopped before returning, so a program that ran out of time is not left
    // running behind the caller's back.
    if (waited.status == WaitStatus::TimedOut) {
        stop_started_process(started.pid);
        return false;
    }
    // The exit code is not looked at: a program that ended with an error of its own still counts
    // as having run.
    return waited.status == WaitStatus::Exited;
}

int64_t shell_execute_and_wait(const std::string& file, const std::string& parameters, bool wait,
                               ShowMode /*show_mode*/, const CancelCheck& application_terminating) {
    if (file.empty())
        return 0;
    SpawnResult started;
    struct stat info {};
    // The regular-file test matters because folders usually carry the execute permission too; they
    // must go to xdg-open. stat follows symbolic links, so a link to a program counts as a
    // program.
    bool executable =
        ::stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(file.c_str(), X_OK) == 0;
    if (executable) {
        // A bare name would be searched on PATH: name the file itself.
        std::string path = file.find('/') == std::string::npos ? "./" + file : file;
        started = spawn_process(path, split_arguments(parameters));
    } else {
        // The file travels as a single argument, spaces included, and parameters are not used on
        // this path.
        started = spawn_process("xdg-open", {file});
    }
    if (started.pid <= 0)
        return 0;
    // The outcome of the wait is not examined: the process number is returned whether the process
    // ended or the wait was cut short. For a document the wait follows xdg-open itself, which may
    // end while the document is still open.
    if (wait)
        wait_for_process(
            started.pid, std::nullopt, [] { ProcessMessages(); }, std::chrono::milliseconds(200),
            application_terminating);
    return started.pid;
}

void run_elevated(void* /*owner_window*/, const std::string& program, const std::string& /*parameters*/) {
    throw Exception(format_message("Starting %s needs administrator rights, which this program cannot obtain "
                                   "on this system. The operation is not available.",
                                   {program}));
}

std::string environment_variable(const std::string& name) {
    // The environment stores "name=value" entries, so a name containing '=' cannot denote a
    // variable.
    if (name.empty() || name.find('=') != std::string::npos)
        return {};
    const char* value = std::getenv(name.c_str());
    // Copied at once, because a later change to the environment may invalidate the pointer getenv
    // returned.
    return value ? std::string(value) : std::string();
}

void registry_write_string(RegistryRoot /*root*/, const std::string& key_path, const std::string& value_name,
                           const std::string& text) {
    // The guard's result is dropped, so the caller is not told of a failed write; the message to
    // the user is the one sign of it.
    guarded_registry_call("error writing in the registry base", [&] {
        Registry registry(Registry::CurrentUserFile());
        registry.WriteString(key_path, value_name, text);
    });
}

std::string registry_read_string(RegistryRoot /*root*/, const std::string& key_path,
                                 const std::string& value_name) {
    std::string text;
    guarded_registry_call("error reading in the registry base", [&] {
        Registry registry(Registry::CurrentUserFile());
        std::optional<RegistryValue> value = registry.ReadValue(key_path, value_name);
        // A missing value is an ordinary case and ends the action quietly, whereas a value of
        // another type is raised as a failure. Both leave before text is assigned, so the result
        // is empty.
        if (!value)
            return;
        if (value->type != RegistryValueType::String)
            throw ERegistryException::InvalidDataType(value_name);
        text = value->text;
    });
    return text;
}

bool lookup_file_type_command(const std::string& extension, const std::string& program_tag,
                              std::string& command, std::string& icon) {
    // The extension becomes part of a file name below, hence no slash. On this return command and
    // icon keep whatever the caller had in them.
    if (extension.empty() || extension.find('/') != std::string::npos || !extension_has_mime_type(extension))
        return false;
    // Set before the search so that each later return, and an entry lacking one of the keys,
    // leaves a defined text in both.
    command = kTypeUsedByAnotherSoftware;
    icon = kTypeUsedByAnotherSoftware;
    const std::string entry_name = extension + "_" + program_tag + ".desktop";
    // A slash in the tag would make the entry name point into another folder; the type is known
    // all the same, so the answer stays true.
    if (program_tag.find('/') != std::string::npos)
        return true;
    for (const auto& folder : xdg_data_folders()) {
        std::string path = folder + "/applications/" + entry_name;
        std::error_code error;
        // The first folder that has the entry settles the lookup, even when its file cannot be
        // opened or lacks the keys.
        if (!fs::exists(path, error))
            continue;
        std::ifstream in(path);
        if (!in) {
            ShowMessage("error reading in the registry base");
            return true;
        }
        bool in_entry = false;
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (!line.empty() && line[0] == '[') {
                // A desktop file may hold further groups, such as actions with an Exec of their
                // own; keys outside this group must not overwrite the main command.
                in_entry = line == "[Desktop Entry]";
                continue;
            }
            // Splitting at the first '=' keeps later ones in the value: "Exec=tool --mode=x" gives
            // "tool --mode=x". A translated key such as "Icon[fr]" differs from "Icon" and is
            // ignored.
            size_t equals = line.find('=');
            if (!in_entry || equals == std::string::npos)
                continue;
            std::string key = trim_text(line.substr(0, equals));
            std::string value = unescape_desktop_value(trim_text(line.substr(equals + 1)));
            if (key == "Exec")
                command = value;
            else if (key == "Icon")
                icon = value;
        }
        return true;
    }
    return true;
}

bool file_type_associated_with(const std::string& extension, const std::string& program_tag,
                               const std::string& executable_path) {
    std::string command;
    std::string icon;
    if (!lookup_file_type_command(extension, program_tag, command, icon))
        return false;
    // A substring test, because the command usually carries quotes or arguments around the path.
    // The placeholder text has no slash, so an absolute path is not found in it.
    return ascii_lower(command).find(ascii_lower(executable_path)) != std::string::npos;
}

namespace {

// The hexadecimal flags field of the kernel's route tables ("0003"); 0 when it is not one.
unsigned long route_flags(const std::string& p_field) {
    IntegerText parsed;
    // The "$" prefix has the field read as hexadecimal. A field that cannot be read gives 0, which
    // lacks the up bit, so a damaged line cannot pass for a usable route.
    if (read_integer_text("$" + p_field, IntegerLimits::Of<uint32_t>(), parsed) != 0)
        return 0;
    return parsed.As<uint32_t>();
}

} // namespace

// Looks for a route to everywhere that is up and does not refuse traffic: flags "0003" pass,
// "0201" fail on the reject bit. Lines with too few fields are skipped.
bool has_default_route(std::string_view ipv4_routes, std::string_view ipv6_routes) {
    constexpr unsigned long route_up = 0x0001;
    constexpr unsigned long route_reject = 0x0200;
    std::istringstream ipv4{std::string(ipv4_routes)};
    std::string line;
    std::getline(ipv4, line); // column titles
    while (std::getline(ipv4, line)) {
        std::istringstream fields(line);
        std::string iface, destination, gateway, flags, refcnt, use, metric, mask;
        if (!(fields >> iface >> destination >> gateway >> flags >> refcnt >> use >> metric >> mask))
            continue;
        unsigned long flag_bits = route_flags(flags);
        // Both fields must be zero: a zero destination with a non-zero mask covers just part of
        // the address space.
        if (iface != "lo" && destination == "00000000" && mask == "00000000" && (flag_bits & route_up) &&
            !(flag_bits & route_reject))
            return true;
    }
    // This table has no title line, so its first line is already a route.
    std::istringstream ipv6{std::string(ipv6_routes)};
    while (std::getline(ipv6, line)) {
        std::istringstream fields(line);
        std::string destination, prefix, source, source_prefix, next_hop, metric, refcnt, use, flags, iface;
        if (!(fields >> destination >> prefix >> source >> source_prefix >> next_hop >> metric >> refcnt >>
              use >> flags >> iface))
            continue;
        unsigned long flag_bits = route_flags(flags);
        // The prefix length must be "00" as well, since an all-zero destination with a longer
        // prefix is a narrower route.
        bool all_zero = destination.find_first_not_of('0') == std::string::npos;
        if (iface != "lo" && all_zero && prefix == "00" && (flag_bits & route_up) &&
            !(flag_bits & route_reject))
            return true;
    }
    return false;
}

// Sends nothing over the network: a default route shows that the machine has a way out, not that a
// remote host answers.
bool internet_connected(uint32_t& flags) {
    flags = 0;
    std::ifstream ipv4_file("/proc/net/route");
    std::ifstream ipv6_file("/proc/net/ipv6_route");
    // One readable table is enough, as the IPv6 one is absent where the kernel runs without IPv6.
    if (!ipv4_file && !ipv6_file)
        return false;
    std::ostringstream ipv4;
    std::ostringstream ipv6;
    if (ipv4_file)
        ipv4 << ipv4_file.rdbuf();
    if (ipv6_file)
        ipv6 << ipv6_file.rdbuf();
    if (!has_default_route(ipv4.str(), ipv6.str()))
        return false;
    flags = INTERNET_CONNECTION_LAN;
    return true;
}

void list_odbc_data_sources(TStringList& names) {
    names.Clear();
    SQLHENV environment = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment)))
        throw EODBCError("Cannot allocate ODBC handle");
    // The version has to be declared before a connection handle is requested; the driver manager
    // refuses the allocation otherwise. The attribute is an integer passed in the pointer argument
    // itself.
    SQLSetEnvAttr(environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLHDBC connection = SQL_NULL_HDBC;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, environment, &connection))) {
        // The environment is released by hand before throwing, as nothing else owns it.
        SQLFreeHandle(SQL_HANDLE_ENV, environment);
        throw EODBCError("Cannot allocate ODBC connection");
    }
    SQLCHAR name[256];
    SQLCHAR description[256];
    SQLSMALLINT name_length = 0;
    SQLSMALLINT description_length = 0;
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    while (SQLDataSources(environment, direction, name, sizeof(name), &name_length, description,
                          sizeof(description), &description_length) == SQL_SUCCESS) {
        names.Add(std::string(reinterpret_cast<const char*>(name)));
        // Asking for the first source again would restart the enumeration and the loop would not
        // end.
        direction = SQL_FETCH_NEXT;
    }
    // The connection goes first: an environment cannot be freed while a connection handle is still
    // allocated in it.
    SQLFreeHandle(SQL_HANDLE_DBC, connection);
    SQLFreeHandle(SQL_HANDLE_ENV, environment);
}

} // namespace tv
