// Remote help: the user lets the support team see and control the screen. The VNC server program
// "x11vnc", taken from the PATH and never downloaded or installed by this program, connects out to
// the support team's listening viewer; it is started only after the user agreed, and only the
// servers this program started are ever stopped.
#pragma once

#include <string>

namespace tv {

inline constexpr const char* kRemoteHelpProgram = "x11vnc";

// The full path of an executable program of that name in the PATH; empty when there is none.
std::string find_program_in_path(const std::string& p_name);

// After the user agreed to the question, stops a server this program started and starts one that
// connects to p_host (on p_port when it is not empty) for one session; p_serverStarted tells
// whether one was started. Nothing starts for a missing program, a host that is no host name or a
// refusal; the user is told why, except for a refusal. p_subFolder is not needed here.
void RunVNCAndConnect(const std::string& p_host, const std::string& p_port, const std::string& p_subFolder,
                      bool& p_serverStarted);
// Whether a server this program started still runs.
bool IsVNCRunning();
// Stops the servers this program started; other programs' servers are left alone.
void CloseVNC();

} // namespace tv
