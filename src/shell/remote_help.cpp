/*
 * Starts and stops an x11vnc server that connects out to a viewer. A request passes the host and
 * port check, then the search of the PATH, then the user's consent, and only after these is an
 * earlier server stopped and a new one spawned. The list of started processes, matched by program
 * name, is the state shared by starting and asking whether a server runs.
 */
#include "shell/remote_help.h"

#include "foundation/system_tools.h"
#include "platform/notifier.h"
#include "platform/process.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace tv {

namespace {

// A host name or address as x11vnc takes it: letters, digits, dots, hyphens, colons (IPv6) and
// brackets, not starting with a hyphen, so that it can never be read as an option.
bool valid_remote_host(const std::string& p_host) {
    if (p_host.empty() || p_host.front() == '-')
        return false;
    for (char c : p_host) {
        // Plain ranges do not depend on the locale, and the bytes of a non-ASCII letter are
        // refused.
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                             c == '.' || c == '-' || c == ':' || c == '[' || c == ']';
        if (!allowed)
            return false;
    }
    return true;
}

// An empty port is refused here; RunVNCAndConnect lets it pass before asking, as it means no port
// was given.
bool valid_remote_port(const std::string& p_port) {
    if (p_port.empty() || p_port.size() > 5)
        return false;
    for (char c : p_port)
        if (c < '0' || c > '9')
            return false;
    return true;
}

} // namespace

std::string find_program_in_path(const std::string& p_name) {
    const char* path = std::getenv("PATH");
    if (path == nullptr || p_name.empty() || p_name.find('/') != std::string::npos)
        return {};
    const std::string folders = path;
    size_t start = 0;
    // The last entry has no colon after it: for "/usr/bin:/bin" (13 characters) start goes 0, 9,
    // then 14, which ends the loop.
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        const std::string folder = folders.substr(start, end - start);
        if (!folder.empty()) {
            const std::string candidate = folder + "/" + p_name;
            struct stat info {};
            // Folders often carry the execute bit too, so access() alone would accept one of that
            // name.
            if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
                ::access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        start = end + 1;
    }
    return {};
}

// p_serverStarted is written only on success, so the caller sets it to false beforehand. A refusal
// returns before the stopping loop and leaves a running server alone.
void RunVNCAndConnect(const std::string& p_host, const std::string& p_port,
                      const std::string& /*p_subFolder*/, bool& p_serverStarted) {
    if (!valid_remote_host(p_host) || (!p_port.empty() && !valid_remote_port(p_port))) {
        ShowMessage("The remote-help host \"" + p_host + (p_port.empty() ? "" : ":" + p_port) +
                    "\" is not a valid host name.");
        return;
    }
    if (find_program_in_path(kRemoteHelpProgram).empty()) {
        ShowMessage("Remote help needs the program x11vnc, which is not installed.");
        return;
    }
    if (MessageDlg("The support team at " + p_host +
                       " will see and control your screen until you choose Close VNC. Start remote help?",
                   mtConfirmation, {mbYes, mbNo}, mbNo) != mrYes)
        return;
    // The server takes its connection request when it starts: one started before is stopped first.
    for (const StartedProcess& process : started_processes())
        if (process.name == kRemoteHelpProgram)
            stop_started_process(process.pid);
    const std::string target = p_port.empty() ? p_host : p_host + ":" + p_port;
    const SpawnResult started = spawn_process(kRemoteHelpProgram, {"-connect", target, "-once", "-quiet"});
    if (started.pid <= 0) {
        ShowMessage("Remote help could not start x11vnc.");
        return;
    }
    p_serverStarted = true;
}

bool IsVNCRunning() {
    for (const StartedProcess& process : started_processes())
        if (process.name == kRemoteHelpProgram)
            return true;
    return false;
}

void CloseVNC() {
    kill_process_by_name(kRemoteHelpProgram);
}

} // namespace tv
