/*
 * Starts programs with posix_spawnp and follows them until they are reaped. Each start goes
 * through spawn_with, which adds a Record; waiting, listing and stopping look the pid up there and
 * share the non-blocking reaper poll_exit_locked. records_mutex guards the list and is not
 * recursive: find_record and the functions ending in _locked expect the caller to hold it, while
 * poll_exit and wait_for_process take it themselves and must be called without it. An exit code
 * seen by one call stays in the record for a later wait.
 */
#include "platform/process.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <mutex>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace tv {

namespace {

// exit_code has a meaning only once finished is set. The pid has then been given up, and the
// system may hand its number to another process.
struct Record {
    StartedProcess info;
    bool finished = false;
    int exit_code = -1;
};

std::mutex records_mutex;
std::vector<Record> records;

// Finished processes nobody waits for are kept for a while so that a late wait still gets
// their exit code; beyond this many the oldest are forgotten.
constexpr size_t kMaxFinishedRecords = 64;

// Exit statuses run from 0 to 255 and a signal gives 128 plus its number, so SIGTERM (15) becomes
// 143; -1 stays free to mean that no usable status was obtained.
int decode_status(int status) {
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

// The pointer aims into the vector, so it holds only until records gains or loses an entry.
Record* find_record(pid_t pid) {
    for (auto& record : records)
        if (record.info.pid == pid)
            return &record;
    return nullptr;
}

// Reaps pid when it has ended. Returns its exit code then; nullopt while it runs.
// Caller holds records_mutex.
std::optional<int> poll_exit_locked(pid_t pid) {
    Record* record = find_record(pid);
    // Answered from the record, because a second waitpid on a reaped pid would fail and lose the
    // code.
    if (record && record->finished)
        return record->exit_code;
    int status = 0;
    pid_t done;
    do {
        done = ::waitpid(pid, &status, WNOHANG);
    } while (done < 0 && errno == EINTR);
    if (done == 0)
        return std::nullopt;
    int code = done == pid ? decode_status(status) : -1; // ECHILD: not ours, or reaped elsewhere
    if (record) {
        record->finished = true;
        record->exit_code = code;
    }
    return code;
}

void forget_locked(pid_t pid) {
    records.erase(std::remove_if(records.begin(), records.end(),
                                 [pid](const Record& record) { return record.info.pid == pid; }),
                  records.end());
}

// New records go to the end, so walking from the front drops the oldest: with 66 finished, the
// first two finished ones go and running ones are stepped over.
void prune_finished_locked() {
    size_t finished =
        std::count_if(records.begin(), records.end(), [](const Record& r) { return r.finished; });
    for (auto it = records.begin(); finished > kMaxFinishedRecords && it != records.end();) {
        if (it->finished) {
            it = records.erase(it);
            --finished;
        } else {
            ++it;
        }
    }
}

std::optional<int> poll_exit(pid_t pid) {
    std::lock_guard lock(records_mutex);
    return poll_exit_locked(pid);
}

// Blocks up to the given time or until pid ends, whichever comes first.
void sleep_until_exit_or(pid_t pid, std::chrono::milliseconds duration) {
    if (duration.count() <= 0)
        return;
    // The descriptor turns readable when the process ends, and polling it does not reap, so
    // poll_exit still gets the status. For a pid already reaped the call fails, and the loop below
    // then finds the finished record.
    int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (pidfd >= 0) {
        pollfd entry{pidfd, POLLIN, 0};
        int rc;
        do {
            rc = ::poll(&entry, 1, static_cast<int>(duration.count()));
        } while (rc < 0 && errno == EINTR);
        ::close(pidfd);
        return;
    }
    // Kernels without process file descriptors: sleep in short steps.
    auto end = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < end) {
        {
            std::lock_guard lock(records_mutex);
            Record* record = find_record(pid);
            if (record && record->finished)
                return;
            siginfo_t info{};
            // WNOWAIT leaves the ended child for poll_exit_locked to reap. With WNOHANG the call
            // also returns 0 when nothing has ended, with si_pid 0, hence the comparison.
            if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
                info.si_pid == pid)
                return;
        }
        std::this_thread::sleep_for(std::min<std::chrono::milliseconds>(
            std::chrono::milliseconds(10),
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now())));
    }
}

std::string file_name_of(const std::string& program) {
    size_t slash = program.find_last_of('/');
    return slash == std::string::npos ? program : program.substr(slash + 1);
}

// The pid doubles as the group number because spawn_with gives the process its own group; the
// process alone is signalled when the group cannot be.
void signal_group(pid_t pid, int signal) {
    if (::kill(-pid, signal) != 0)
        ::kill(pid, signal);
}

} // namespace

// Quotes may open and close in the middle of an argument: a"b c"d gives the single argument ab cd,
// and "x""y" gives x"y. Line breaks separate as well, and a quote left open runs to the end of the
// text.
std::vector<std::string> split_arguments(std::string_view text) {
    std::vector<std::string> args;
    std::string current;
    // Set by an opening quote too, so "" yields an empty argument while a run of blanks yields
    // none.
    bool in_argument = false;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (quoted) {
            if (c == '"') {
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    current += '"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                current += c;
            }
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (in_argument) {
                args.push_back(std::move(current));
                current.clear();
                in_argument = false;
            }
        } else if (c == '"') {
            quoted = true;
            in_argument = true;
        } else {
            current += c;
            in_argument = true;
        }
    }
    if (in_argument)
        args.push_back(std::move(current));
    return args;
}

namespace {

// Starts program with child_io, when not negative, as its standard input and output.
SpawnResult spawn_with(const std::string& program, const std::vector<std::string>& args,
                       const std::string& working_folder, int child_io) {
    SpawnResult result;
    if (program.empty()) {
        result.error = ENOENT;
        return result;
    }
    // The pointers borrow the text of program and args, which must stay unchanged until
    // posix_spawnp returns; the null entry marks the end.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    if (!working_folder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, working_folder.c_str());
    if (child_io >= 0) {
        // The duplicates do not inherit close-on-exec, so they survive into the program. Standard
        // error stays that of this process.
        posix_spawn_file_actions_adddup2(&actions, child_io, STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, child_io, STDOUT_FILENO);
    }
    // A process group of its own, default signal handling and no blocked signals, whatever
    // this process has set up for itself.
    sigset_t all_signals;
    sigset_t no_signals;
    sigfillset(&all_signals);
    sigemptyset(&no_signals);
    posix_spawnattr_setsigdefault(&attributes, &all_signals);
    posix_spawnattr_setsigmask(&attributes, &no_signals);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    // Held from the start until the record is added, so no other thread here can look for the new
    // pid in between.
    std::lock_guard lock(records_mutex);
    pid_t pid = -1;
    int error = ::posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) {
        result.error = error;
        return result;
    }
    forget_locked(pid); // a reused number of a process long gone
    for (auto& record : records)
        poll_exit_locked(record.info.pid); // reap what ended, so that no zombie lingers
    records.push_back(Record{StartedProcess{pid, file_name_of(program), program}});
    prune_finished_locked();
    result.pid = pid;
    return result;
}

} // namespace

SpawnResult spawn_process(const std::string& program, const std::vector<std::string>& args,
                          const std::string& working_folder) {
    return spawn_with(program, args, working_folder, -1);
}

ConnectedProcess spawn_connected_process(const std::string& program, const std::vector<std::string>& args,
                                         const std::string& working_folder) {
    ConnectedProcess result;
    int ends[2] = {-1, -1};
    // Both ends close on exec: no other program started meanwhile holds the connection open.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        result.error = errno;
        return result;
    }
    // This process closes its copy of the child's end right afterwards, started or not. Left open,
    // it would keep the caller from reading end-of-file once the program has ended.
    const SpawnResult started = spawn_with(program, args, working_folder, ends[1]);
    ::close(ends[1]);
    if (started.pid < 0) {
        ::close(ends[0]);
        result.error = started.error;
        return result;
    }
    result.pid = started.pid;
    result.socket = ends[0];
    return result;
}

WaitResult wait_for_process(pid_t pid, std::optional<std::chrono::milliseconds> timeout,
                            const MessagePump& pump, std::chrono::milliseconds poll_interval,
                            const CancelCheck& cancel) {
    WaitResult result;
    // To waitpid, zero and negative numbers mean a group or any child, so they end here as Failed.
    if (pid <= 0)
        return result;
    auto start = std::chrono::steady_clock::now();
    for (;;) {
        std::chrono::milliseconds slice = poll_interval;
        if (timeout) {
            auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - start);
            // The extra millisecond carries the last slice past the deadline: with a time-out of
            // 500 and 450 elapsed the slice is 51, not 200, and the check at the end of the loop
            // then succeeds.
            slice = std::max(std::chrono::milliseconds(0),
                             std::min(slice, *timeout - elapsed + std::chrono::milliseconds(1)));
        }
        sleep_until_exit_or(pid, slice);
        if (pump)
            pump();
        // Asked before cancel and the time-out, so a process that ended during the last slice
        // still reports its exit code. The record goes with the result; after TimedOut it stays
        // and the process keeps running.
        if (auto code = poll_exit(pid)) {
            std::lock_guard lock(records_mutex);
            forget_locked(pid);
            result.status = *code < 0 ? WaitStatus::Failed : WaitStatus::Exited;
            result.exit_code = *code;
            return result;
        }
        if (cancel && cancel()) {
            result.status = WaitStatus::TimedOut;
            return result;
        }
        if (timeout && std::chrono::steady_clock::now() - start > *timeout) {
            result.status = WaitStatus::TimedOut;
            return result;
        }
    }
}

bool terminate_started_process(pid_t pid) {
    std::lock_guard lock(records_mutex);
    Record* record = find_record(pid);
    // An exit code of 0 also counts as ended, since the optional is tested and not its number. The
    // lock keeps other threads here from reaping the pid before the signal is sent.
    if (!record || poll_exit_locked(pid))
        return false;
    if (::kill(-pid, SIGTERM) == 0)
        return true;
    return ::kill(pid, SIGTERM) == 0;
}

bool stop_started_process(pid_t pid, std::chrono::milliseconds grace) {
    {
        // The lock ends with this block because wait_for_process takes it again.
        std::lock_guard lock(records_mutex);
        if (!find_record(pid))
            return false;
        if (poll_exit_locked(pid)) {
            forget_locked(pid);
            return true;
        }
        signal_group(pid, SIGTERM);
    }
    WaitResult waited = wait_for_process(pid, grace, {}, std::chrono::milliseconds(20));
    // Exited and Failed both mean there is nothing left to wait for, and the record is already
    // gone.
    if (waited.status != WaitStatus::TimedOut)
        return true;
    std::lock_guard lock(records_mutex);
    signal_group(pid, SIGKILL);
    int status = 0;
    // Repeats only when a signal interrupts it; another failure, such as the child being reaped
    // elsewhere, ends the loop. The exit status is not passed on.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    forget_locked(pid);
    return true;
}

// Finished processes are reaped and left out of the result, but their records stay up to
// kMaxFinishedRecords, so wait_for_process can still deliver the code.
std::vector<StartedProcess> started_processes() {
    std::lock_guard lock(records_mutex);
    std::vector<StartedProcess> running;
    for (auto& record : records) {
        if (!poll_exit_locked(record.info.pid))
            running.push_back(record.info);
    }
    prune_finished_locked();
    return running;
}

// May reap the process as a side effect; the code stays in the record.
bool process_is_running(pid_t pid) {
    std::lock_guard lock(records_mutex);
    return find_record(pid) && !poll_exit_locked(pid);
}

} // namespace tv
