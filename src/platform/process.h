// Starting external programs and waiting for them. A program is always started with an argument
// vector, never through a shell, so nothing in a parameter text is expanded or interpreted.
// Every process started here is recorded, and only recorded processes are ever stopped.
#pragma once

#include "platform/notifier.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace tv {

// Called between the polls of a wait so that the user interface stays responsive.

// Splits a parameter text into arguments: blanks and tabs separate arguments; a double quote
// starts or ends a quoted part in which blanks are kept; two double quotes inside a quoted part
// stand for one double quote; "" alone is an empty argument. Nothing else is special: no
// variables, globs, backslash escapes or redirections.
std::vector<std::string> split_arguments(std::string_view text);

struct SpawnResult {
    pid_t pid = -1; // -1 when the program could not be started
    int error = 0;  // errno of the failure
};

// Starts program (searched on PATH when it holds no '/') with argv = {program, args...}, in the
// working folder when it is not empty, in a process group of its own (so that stopping it also
// stops what it started). The process is recorded under the file name of program.
SpawnResult spawn_process(const std::string& program, const std::vector<std::string>& args,
                          const std::string& working_folder = {});

struct ConnectedProcess {
    pid_t pid = -1;  // -1 when the program could not be started
    int error = 0;   // errno of the failure
    int socket = -1; // this process's end of the connection, close-on-exec; the caller closes it
};

// Starts program as spawn_process does, with one end of a connected stream socket as its standard
// input and output, and returns the other end: the caller writes what the program reads and reads
// what it writes (with send's MSG_NOSIGNAL, a program that ended cannot stop this one by SIGPIPE).
ConnectedProcess spawn_connected_process(const std::string& program, const std::vector<std::string>& args,
                                         const std::string& working_folder = {});

enum class WaitStatus { Exited, TimedOut, Failed };

struct WaitResult {
    WaitStatus status = WaitStatus::Failed;
    int exit_code = -1; // the exit status, or 128 + the signal that ended the process
};

// Waits for a started process to end, polling every poll_interval and calling pump (when given)
// after each poll. Without a time-out it waits however long the process runs; cancel, when
// given, ends the wait early (TimedOut) when it returns true. The process is reaped when it ended.
WaitResult wait_for_process(pid_t pid, std::optional<std::chrono::milliseconds> timeout,
                            const MessagePump& pump = {},
                            std::chrono::milliseconds poll_interval = std::chrono::milliseconds(200),
                            const CancelCheck& cancel = {});

// Stops a recorded process and what it started: SIGTERM to its process group, then SIGKILL
// when it has not ended after grace; reaps it. False when pid is not a recorded process.
bool stop_started_process(pid_t pid, std::chrono::milliseconds grace = std::chrono::milliseconds(1000));

// Sends SIGTERM to the process group of a recorded, still running process without waiting.
// False when pid is not recorded or the signal could not be sent.
bool terminate_started_process(pid_t pid);

struct StartedProcess {
    pid_t pid = -1;
    std::string name;    // file name of the program
    std::string program; // the program as it was given
};

// The recorded processes that are still running (finished ones are reaped and forgotten here).
std::vector<StartedProcess> started_processes();

// True while pid is a recorded process that has not ended.
bool process_is_running(pid_t pid);

} // namespace tv
