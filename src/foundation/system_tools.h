// Thin, synchronous wrappers over the operating system: processes, environment variables,
// single registry values, file-type associations, the network connection test and the ODBC
// data sources. Programs are started with an argument vector, never through a shell, and only
// processes this program started are ever stopped.
#pragma once

#include "platform/exceptions.h"
#include "platform/notifier.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tv {

class TStringList;

class EODBCError : public Exception {
public:
    using Exception::Exception;
};

// How a started program should show its window. Programs on this system decide their own
// windows: the mode is accepted for the callers and has no effect.
enum class ShowMode { Hide, Normal, Minimized, Maximized };

// Clears names and adds the executable file name of every running process (at most 260
// characters), in increasing process number.
void list_process_names(TStringList& names);

// The listed name of the first running process whose name, lower-cased and trimmed, starts
// with the first 15 characters of name, lower-cased; empty when there is none.
std::string find_process_by_prefix(const std::string& name);
// The same test over a given list of names.
std::string find_name_by_prefix(const TStringList& names, const std::string& name);

// Stops every still running process that this program started whose program file name or
// program path equals name, ignoring case. Returns whether the last stop succeeded; false when
// none matched.
bool kill_process_by_name(const std::string& name);

// Starts program with the arguments of parameters (split_arguments: quotes group, nothing is
// expanded), in working_folder when it is not empty, and waits for it, polling every 200 ms and
// processing pending user-interface messages between polls when pump_messages is set. True when
// the process ended during the wait; false when it could not be started or, with use_timeout,
// did not end within timeout_ms, in which case it is stopped.
bool run_and_wait(const std::string& program, const std::string& parameters, ShowMode show_mode,
                  uint32_t timeout_ms, bool use_timeout, bool pump_messages,
                  const std::string& working_folder);

// Opens a file: an executable file is started with the arguments of parameters, anything else
// (a document, a folder, a URL) is handed to the desktop's "xdg-open". Returns 0 when nothing
// could be started, else the process number. With wait, waits until that process ends or
// application_terminating returns true, processing pending messages meanwhile.
int64_t shell_execute_and_wait(const std::string& file, const std::string& parameters, bool wait,
                               ShowMode show_mode, const CancelCheck& application_terminating = {});

// Starting a program with administrator rights is not available here: raises an Exception that
// says so, naming the program.
void run_elevated(void* owner_window, const std::string& program, const std::string& parameters);

// The value of an environment variable; empty when it is not set.
std::string environment_variable(const std::string& name);

// The registry roots a value may live under; only the current user's registry exists here.
enum class RegistryRoot { CurrentUser };

// Writes a text value, creating the key; on failure shows "error writing in the registry base".
void registry_write_string(RegistryRoot root, const std::string& key_path, const std::string& value_name,
                           const std::string& text);
// The text value; empty when the key or value is missing. On failure shows "error reading in
// the registry base" and returns empty.
std::string registry_read_string(RegistryRoot root, const std::string& key_path,
                                 const std::string& value_name);

// The text given for a command or an icon that belongs to another program.
inline constexpr const char* kTypeUsedByAnotherSoftware = "type used by another software";

// Looks the extension (without dot) up in the desktop's MIME types (the globs files of the XDG
// data folders): false when no type claims "*.<extension>". When one does, command and icon
// come from the Exec and Icon keys of the desktop entry "<extension>_<program_tag>.desktop" in
// the applications folders, each "type used by another software" when the entry or its key is
// missing.
bool lookup_file_type_command(const std::string& extension, const std::string& program_tag,
                              std::string& command, std::string& icon);

// True when the extension is known and the command of its entry, lower-cased, contains the
// executable path, lower-cased.
bool file_type_associated_with(const std::string& extension, const std::string& program_tag,
                               const std::string& executable_path);

// Connection flags of internet_connected.
constexpr uint32_t INTERNET_CONNECTION_LAN = 0x02;

// True when the system has a default route through a network interface other than loopback
// (flags INTERNET_CONNECTION_LAN); false, with flags 0, otherwise or when the routing tables
// cannot be read.
bool internet_connected(uint32_t& flags);
// The same test over the text of the IPv4 and IPv6 routing tables of the kernel.
bool has_default_route(std::string_view ipv4_routes, std::string_view ipv6_routes);

// Clears names and adds the name of every ODBC data source, user and system, in the order the
// driver manager gives them. Raises EODBCError "Cannot allocate ODBC handle" or "Cannot
// allocate ODBC connection"; an empty list is no error.
void list_odbc_data_sources(TStringList& names);

} // namespace tv
