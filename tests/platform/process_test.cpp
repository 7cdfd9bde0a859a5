/*
 * Checks how a command line is split into arguments and how child processes are started, waited
 * for and stopped, using ordinary Unix programs such as touch, sh and sleep. A test spawns a
 * child, checks its pid and hands that pid to the waiting and stopping functions. A wait that runs
 * out leaves the child alive, so the tests with endless or long-running children stop them
 * explicitly at the end.
 */
#include "platform/process.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <unistd.h>

namespace tv {
namespace {

using namespace std::chrono_literals;
using Args = std::vector<std::string>;

TEST(SplitArguments, KeepsQuotedBlanksAndExpandsNothing) {
    struct Case {
        std::string text;
        Args expected;
    };
    // Quotes group text without ending an argument, so a quoted part joins what touches it. Inside
    // quotes a doubled quote stands for one quote, a lone pair gives an empty argument, and a
    // missing closing quote takes the rest of the text. Backslashes and shell characters are
    // ordinary text.
    const Case cases[] = {
        {"", {}},
        {"   \t ", {}},
        {"-pq30 file.poly", {"-pq30", "file.poly"}},
        {"  a   b  ", {"a", "b"}},
        {"\"C:\\Program Files\\x.dll\"", {"C:\\Program Files\\x.dll"}},
        {"pre\"fix mid\"post next", {"prefix midpost", "next"}},
        {"\"\" x", {"", "x"}},
        {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
        {"\"unterminated quote", {"unterminated quote"}},
        {"$HOME *.txt `id` a;b |c >d", {"$HOME", "*.txt", "`id`", "a;b", "|c", ">d"}},
        {"back\\slash C:\\dir\\", {"back\\slash", "C:\\dir\\"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(split_arguments(c.text), c.expected) << c.text;
}

class SpawnTest : public test::TempDirTest {};

TEST_F(SpawnTest, PassesArgumentsVerbatimInTheWorkingFolder) {
    // touch creates one file per argument, so the file names show what the child received. A shell
    // in between would have replaced $HOME and * and ended the command at the semicolon.
    SpawnResult started = spawn_process("touch", split_arguments("\"a b\" $HOME * ;x"), temp.path());
    ASSERT_GT(started.pid, 0) << started.error;
    WaitResult waited = wait_for_process(started.pid, 10s);
    ASSERT_EQ(waited.status, WaitStatus::Exited);
    EXPECT_EQ(waited.exit_code, 0);
    for (const char* name : {"a b", "$HOME", "*", ";x"})
        EXPECT_TRUE(std::filesystem::exists(temp.file(name))) << name;
}

TEST_F(SpawnTest, ReportsExitCodeAndStartFailures) {
    SpawnResult failing = spawn_process("sh", {"-c", "exit 3"});
    ASSERT_GT(failing.pid, 0);
    WaitResult waited = wait_for_process(failing.pid, std::nullopt, {}, 10ms);
    EXPECT_EQ(waited.status, WaitStatus::Exited);
    EXPECT_EQ(waited.exit_code, 3);

    // A program that cannot be started is reported by spawn_process itself, with pid -1 and the
    // errno value, not as the exit code of a child.
    SpawnResult missing = spawn_process(temp.file("no-such-program"), {});
    EXPECT_EQ(missing.pid, -1);
    EXPECT_EQ(missing.error, ENOENT);

    SpawnResult bad_folder = spawn_process("true", {}, temp.file("no-such-folder"));
    EXPECT_EQ(bad_folder.pid, -1);
    EXPECT_NE(bad_folder.error, 0);
}

TEST(ProcessWait, TimesOutPumpsAndStopsOnlyRecordedProcesses) {
    SpawnResult started = spawn_process("sleep", {"30"});
    ASSERT_GT(started.pid, 0);
    int pumped = 0;
    // The child sleeps far longer than the 100 ms limit, so the wait must time out, calling the
    // pump in the meantime.
    WaitResult waited = wait_for_process(
        started.pid, 100ms, [&] { ++pumped; }, 20ms);
    EXPECT_EQ(waited.status, WaitStatus::TimedOut);
    EXPECT_GT(pumped, 0);
    EXPECT_TRUE(process_is_running(started.pid));

    bool listed = false;
    for (const auto& process : started_processes())
        listed = listed || (process.pid == started.pid && process.name == "sleep");
    EXPECT_TRUE(listed);

    // Both pids belong to running processes that spawn_process did not start, so they must be
    // refused; otherwise the test would end itself or its parent.
    EXPECT_FALSE(stop_started_process(getppid()));
    EXPECT_FALSE(terminate_started_process(getpid()));

    EXPECT_TRUE(stop_started_process(started.pid));
    EXPECT_FALSE(process_is_running(started.pid));
    // Signal 0 only asks whether the pid exists. An ended child that nobody has reaped still
    // exists, so the failure shows that stopping also reaped it.
    EXPECT_NE(::kill(started.pid, 0), 0);
    for (const auto& process : started_processes())
        EXPECT_NE(process.pid, started.pid);
}

TEST(ProcessWait, StopWaitingEndsTheWaitEarly) {
    SpawnResult started = spawn_process("sleep", {"30"});
    ASSERT_GT(started.pid, 0);
    int polls = 0;
    // With no time limit, the predicate is what ends this wait: it is false twice and true on the
    // third poll. The status is TimedOut here as well.
    WaitResult waited = wait_for_process(started.pid, std::nullopt, {}, 10ms, [&] { return ++polls >= 3; });
    EXPECT_EQ(waited.status, WaitStatus::TimedOut);
    EXPECT_EQ(polls, 3);
    EXPECT_TRUE(stop_started_process(started.pid));
}

TEST(ProcessWait, StopEndsAChildThatIgnoresTerm) {
    SpawnResult started = spawn_process("sh", {"-c", "trap '' TERM; while :; do sleep 1; done"});
    ASSERT_GT(started.pid, 0);
    // Let the shell install its trap before it is asked to stop.
    wait_for_process(started.pid, 200ms, {}, 50ms);
    // The shell ignores TERM and loops for ever, so stopping it takes more than that signal.
    EXPECT_TRUE(stop_started_process(started.pid, 100ms));
    EXPECT_FALSE(process_is_running(started.pid));
    EXPECT_NE(::kill(started.pid, 0), 0);
}

} // namespace
} // namespace tv
