/*
 * Checks the main window's remote-help commands with a shell script standing in for x11vnc, which
 * writes its arguments to a file and then sleeps. PATH decides which program is found, so the
 * first test changes it between steps and restores it at the end. Its steps build on each other:
 * message and dialog counts and the argument file carry over from one to the next. The server is a
 * separate process, so its effects are polled while Qt events run. The second test calls
 * RunVNCAndConnect directly with malformed hosts and a malformed port.
 */
#include "shell_fixtures.h"

#include "shell/installation.h"
#include "shell/remote_help.h"
#include "support/text_files.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace tv::test {
namespace {

using testing::HasSubstr;

// The PATH and the support host set for one test and put back afterwards.
struct RemoteHelpEnvironment {
    RemoteHelpEnvironment() {
        // The value is copied into a string because a later setenv may invalidate the pointer from
        // getenv.
        const char* path = std::getenv("PATH");
        savedPath = path != nullptr ? path : "";
    }
    // Runs also when a failed ASSERT leaves the test early, so the next test does not inherit the
    // fake PATH or the host.
    ~RemoteHelpEnvironment() {
        ::setenv("PATH", savedPath.c_str(), 1);
        set_support_host("");
    }
    RemoteHelpEnvironment(const RemoteHelpEnvironment&) = delete;
    RemoteHelpEnvironment& operator=(const RemoteHelpEnvironment&) = delete;
    std::string savedPath;
};

// A fake server in p_folder that appends its arguments to p_record, then waits.
std::string write_fake_server(const std::string& p_folder, const std::string& p_record) {
    std::filesystem::create_directories(p_folder);
    const std::string program = p_folder + "/x11vnc";
    // The unnamed stream closes at the end of this statement, so the script is complete before it
    // is run. It appends, so each start adds a line; it sets its own PATH to find sleep, and exec
    // makes sleep take over the process that was started.
    std::ofstream(program) << "#!/bin/sh\necho \"$@\" >> '" << p_record
                           << "'\nPATH=/usr/bin:/bin\nexec sleep 30\n";
    // A file made by a stream is not executable, and without this the script could not be started.
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    return program;
}

// Lets the events run until p_done holds (false after 5 s).
template <class Condition> bool remote_help_eventually(Condition p_done) {
    QElapsedTimer clock;
    clock.start();
    while (!p_done() && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked once more, so a condition that came true during the last round of events still counts.
    return p_done();
}

TEST_F(MainWindowTest, RemoteHelpAsksThenStartsAndStopsOnlyItsOwnServer) {
    RemoteHelpEnvironment environment;
    auto window = make_window();
    const std::string record = temp.file("arguments.txt");
    const std::string program = write_fake_server(temp.file("fakebin"), record);
    // The file appears only once a server has run, so an empty text means that none has started
    // yet.
    auto lines = [&] { return std::filesystem::exists(record) ? read_text(record) : std::string(); };

    // No host configured, then no program installed.
    window->GetCommands().runVNC->trigger();
    ASSERT_EQ(notifier.messages.size(), 1u);
    EXPECT_EQ(notifier.messages[0], "No remote-help host is configured.");
    set_support_host("support.tarvano.example");
    // An empty folder as the whole PATH hides an x11vnc that may really be installed on the
    // machine.
    std::filesystem::create_directories(temp.file("nobin"));
    ::setenv("PATH", temp.file("nobin").c_str(), 1);
    window->GetCommands().runVNC->trigger();
    ASSERT_EQ(notifier.messages.size(), 2u);
    EXPECT_EQ(notifier.messages[1], "Remote help needs the program x11vnc, which is not installed.");
    EXPECT_TRUE(notifier.dialogs.empty());

    // A refusal starts nothing.
    ::setenv("PATH", (temp.file("fakebin") + ":" + environment.savedPath).c_str(), 1);
    // The answer must be ready before the trigger, because the question is asked while trigger()
    // runs.
    notifier.Answer(mrNo);
    window->GetCommands().runVNC->trigger();
    ASSERT_EQ(notifier.dialogs.size(), 1u);
    EXPECT_EQ(notifier.dialogs[0].message,
              "The support team at support.tarvano.example will see and control your "
              "screen until you choose Close VNC. Start remote help?");
    EXPECT_FALSE(IsVNCRunning());
    EXPECT_FALSE(window->GetVNCServerStarted());

    // Consent starts the server towards the host, the secondary form on port 5501 in its place.
    notifier.Answer(mrYes);
    window->GetCommands().runVNC->trigger();
    ASSERT_TRUE(remote_help_eventually([&] { return !lines().empty(); }));
    EXPECT_EQ(lines(), "-connect support.tarvano.example -once -quiet\n");
    EXPECT_TRUE(IsVNCRunning());
    EXPECT_TRUE(window->GetVNCServerStarted());
    notifier.Answer(mrYes);
    window->GetCommands().runVNCSecondary->trigger();
    // Waiting for any text would end at once, as the first server's line is already in the file;
    // "5501" occurs only in the second.
    ASSERT_TRUE(remote_help_eventually([&] { return lines().find("5501") != std::string::npos; }));
    EXPECT_EQ(lines(), "-connect support.tarvano.example -once -quiet\n"
                       "-connect support.tarvano.example:5501 -once -quiet\n");

    // "Close VNC" stops the server it started and leaves one it did not start.
    QProcess own;
    // This server runs the same script but is started by the test itself, so stopping servers by
    // program name would end it too and fail the check below.
    own.start(QString::fromStdString(program), {"own"});
    ASSERT_TRUE(own.waitForStarted());
    window->GetCommands().closeVNC->trigger();
    EXPECT_TRUE(remote_help_eventually([] { return !IsVNCRunning(); }));
    EXPECT_EQ(own.state(), QProcess::Running);
    // Ends the test's own server now rather than leaving it to sleep out its 30 seconds.
    own.kill();
    own.waitForFinished();
}

TEST(RemoteHelp, HostsThatCouldBeOptionsAreRefused) {
    RecordingNotifier notifier;
    ScopedNotifier use(notifier);
    bool started = false;
    // One host starts like an option, one holds a space and one a shell separator.
    for (const char* host : {"-exec=sh", "host name", "host;rm"}) {
        RunVNCAndConnect(host, "", "", started);
        EXPECT_THAT(notifier.messages.back(), HasSubstr("is not a valid host name")) << host;
    }
    // The host is well formed here and only the port is not a number, yet the same message is
    // expected.
    RunVNCAndConnect("support.tarvano.example", "55x1", "", started);
    EXPECT_THAT(notifier.messages.back(), HasSubstr("is not a valid host name"));
    // The refusal comes before the consent question, so no dialog is recorded.
    EXPECT_TRUE(notifier.dialogs.empty());
    EXPECT_FALSE(started);
}

} // namespace
} // namespace tv::test
