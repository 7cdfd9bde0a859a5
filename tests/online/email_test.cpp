/*
 * Exercises two ways of sending a mail, directly over SMTP and through an external mail program,
 * and the function that picks one of them from the settings. The SMTP tests talk to a server on
 * the loopback interface and then check what it recorded; the others run a fake mail program and
 * check the arguments it was given or the code made from its exit status. Servers, programs and
 * notifiers are created before the call they observe. Both sending functions return 0 for success,
 * while failures show up as a code, a message, a dialog or an exception, depending on the case.
 */
#include "online/email.h"

#include "platform/string_list.h"
#include "settings/config_record.h"
#include "support/fake_mail_program.h"
#include "support/fake_smtp_server.h"
#include "support/recording_notifier.h"
#include "support/temp_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tv {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

TStringList email_list(std::initializer_list<std::string> p_items) {
    TStringList list;
    for (const std::string& item : p_items)
        list.Add(item);
    return list;
}

// Binary mode keeps each CR LF as it is. A file that cannot be opened gives an empty text, so a
// log that was not written fails the HasSubstr checks on it.
std::string read_all(const std::string& p_file) {
    std::ifstream in(p_file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void write_text(const std::string& p_file, const std::string& p_text) {
    // The stream is a temporary, so the file is written out and closed when the statement ends,
    // before the mail code opens it.
    std::ofstream(p_file, std::ios::binary) << p_text;
}

// A loopback port on which nothing listens.
int closed_port() {
    // The port stays 0 in the address, which lets the system choose a free one; getsockname then
    // tells which. listen is not called, and after the close a connection to that port is refused.
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    (void)bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    (void)getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    close(s);
    // The socket address holds the port in network byte order, while callers print it as a number.
    return ntohs(address.sin_port);
}

// With TLS, port 465 is encrypted from the start and the other ports must switch over by STARTTLS;
// without TLS, 465 is a port like any other. Port texts that are not plain numbers, here "x",
// "25x" and the empty text, give port 25.
TEST(SmtpTarget, PortAndTlsChooseTheConnection) {
    struct SmtpTargetCase {
        const char* port;
        bool tls;
        const char* url;
        bool implicitTls;
        bool startTls;
    };
    for (const SmtpTargetCase& c : {
             SmtpTargetCase{"465", true, "smtps://host:465", true, false},
             SmtpTargetCase{"587", true, "smtp://host:587", false, true},
             SmtpTargetCase{"x", true, "smtp://host:25", false, true},
             SmtpTargetCase{"", false, "smtp://host:25", false, false},
             SmtpTargetCase{"465", false, "smtp://host:465", false, false},
             SmtpTargetCase{"25x", false, "smtp://host:25", false, false},
         }) {
        const SmtpTarget target = smtp_target("host", c.port, c.tls);
        EXPECT_EQ(target.url, c.url) << c.port;
        EXPECT_EQ(target.implicitTls, c.implicitTls) << c.port;
        EXPECT_EQ(target.requireStartTls, c.startTls) << c.port;
    }
}

class SmtpSendMailTest : public test::TempDirTest {
protected:
    // Sends one fixed message and leaves to the test what matters to it: port, password, message
    // list, TLS, logging and attachments. Each kind of recipient has a different address, so a
    // test can tell where each one ends up. The log names are passed in every call, and p_logging
    // says whether logging is wanted.
    int32_t Send(int p_port, const std::string& p_password, TStringList* p_messages, bool p_tls,
                 bool p_logging = false, const TStringList* p_attachments = nullptr) {
        const TStringList further = email_list({"second@example.test"});
        const TStringList copies = email_list({"copy@example.test"});
        const TStringList blind = email_list({"hidden@example.test"});
        return SmtpSendMail("127.0.0.1", std::to_string(p_port), "alice", p_password, "Alice Sailor",
                            "alice@example.test", "designer@example.test", &further, &copies, &blind,
                            p_attachments, "Sail choice", "first line\r\nsecond line", p_messages, p_logging,
                            temp.file("traffic.log"), temp.file("status.log"), p_tls);
    }
};

TEST_F(SmtpSendMailTest, PlainConnectionDeliversTheWholeMessage) {
    test::FakeSmtpServer server("alice", "s3cret-pw");
    write_text(temp.file("mapping.xvm"), "XVM-BYTES");
    // The second file is not created. An attachment that does not exist must not stop the mail:
    // the call still returns 0 and adds no message.
    const TStringList attachments = email_list({temp.file("mapping.xvm"), temp.file("missing.xvm")});
    TStringList messages;
    ASSERT_EQ(Send(server.Port(), "s3cret-pw", &messages, false, false, &attachments), 0)
        << messages.GetText();
    EXPECT_EQ(messages.GetCount(), 0);

    const auto sent = server.Messages();
    // Stops the test when no message arrived, since sent[0] is read next.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].from, "alice@example.test");
    // The envelope names all four recipients, the blind one included, in the order main, further,
    // copy, blind. This is what gets the mail delivered to them.
    EXPECT_THAT(sent[0].recipients, ElementsAre("designer@example.test", "second@example.test",
                                                "copy@example.test", "hidden@example.test"));
    const std::string& data = sent[0].data;
    EXPECT_THAT(data, HasSubstr("From: \"Alice Sailor\" <alice@example.test>"));
    EXPECT_THAT(data, HasSubstr("To: designer@example.test, second@example.test"));
    EXPECT_THAT(data, HasSubstr("Cc: copy@example.test"));
    // The blind recipient stands in the envelope only; in the message text the others could read
    // the address.
    EXPECT_THAT(data, Not(HasSubstr("hidden@example.test")));
    EXPECT_THAT(data, HasSubstr("Subject: Sail choice"));
    EXPECT_THAT(data, HasSubstr("first line\r\nsecond line"));
    // One attachment part: the existing file, under its own name, its bytes in base64.
    EXPECT_THAT(data, HasSubstr("filename=\"mapping.xvm\""));
    // Nine bytes make three groups of three and so twelve characters without padding: XVM gives
    // WFZN, -BY gives LUJZ and TES gives VEVT.
    EXPECT_THAT(data, HasSubstr("WFZNLUJZVEVT"));
    EXPECT_THAT(data, Not(HasSubstr("missing.xvm")));
}

TEST_F(SmtpSendMailTest, TlsIsNeverDroppedForAPlainConnection) {
    test::FakeSmtpServer server("alice", "s3cret-pw");
    TStringList messages;
    // TLS is asked of a server that does not offer it. The call must give up with 1 and one
    // message instead of going on unencrypted.
    EXPECT_EQ(Send(server.Port(), "s3cret-pw", &messages, true), 1);
    ASSERT_EQ(messages.GetCount(), 1);
    EXPECT_THAT(messages[0], HasSubstr(kSmtpErrorPrefix));
    EXPECT_FALSE(server.SawAuth());
    EXPECT_TRUE(server.Messages().empty());
    // Each received line is searched as it came and again after decoding, because an SMTP login
    // carries the password in base64, where a plain search would miss it.
    for (const std::string& line : server.Received()) {
        EXPECT_THAT(line, Not(HasSubstr("s3cret-pw")));
        EXPECT_THAT(test::decode_base64(line), Not(HasSubstr("s3cret-pw")));
    }
}

TEST_F(SmtpSendMailTest, WrongCredentialsAreToldAndNothingIsSent) {
    // PLAIN sends name and password together and LOGIN sends them one after the other, so the
    // refusal comes at different points of the exchange. Both must end in the same message.
    for (const char* mechanism : {"PLAIN", "LOGIN"}) {
        test::FakeSmtpServer server("alice", "s3cret-pw", mechanism);
        TStringList messages;
        EXPECT_EQ(Send(server.Port(), "wrong", &messages, false), 1) << mechanism;
        ASSERT_EQ(messages.GetCount(), 1) << mechanism;
        EXPECT_EQ(messages[0], std::string(kSmtpErrorPrefix) + "Unable to authenticate.");
        EXPECT_TRUE(server.Messages().empty());
    }
}

TEST_F(SmtpSendMailTest, WithoutAMessageListTheFailureIsShown) {
    test::FakeSmtpServer server("alice", "s3cret-pw");
    // Has to exist before the call to record the dialog. Without a list to take the text,
    // SmtpSendMail shows the same message as an error dialog.
    test::RecordingNotifier notifier;
    EXPECT_EQ(Send(server.Port(), "wrong", nullptr, false), 1);
    ASSERT_EQ(notifier.dialogs.size(), 1u);
    EXPECT_EQ(notifier.dialogs[0].message, std::string(kSmtpErrorPrefix) + "Unable to authenticate.");
    EXPECT_EQ(notifier.dialogs[0].kind, mtError);
}

TEST_F(SmtpSendMailTest, LogsKeepTheStatesAndNeverTheAccount) {
    for (const char* mechanism : {"PLAIN", "LOGIN"}) {
        // Removed before each round, so that what is read below comes from this mechanism alone.
        // In the first round there is nothing to remove, which is no error for remove.
        std::filesystem::remove(temp.file("traffic.log"));
        std::filesystem::remove(temp.file("status.log"));
        test::FakeSmtpServer server("alice", "s3cret-pw", mechanism);
        TStringList messages;
        ASSERT_EQ(Send(server.Port(), "s3cret-pw", &messages, false, true), 0) << mechanism;
        const std::string traffic = read_all(temp.file("traffic.log"));
        EXPECT_THAT(traffic, HasSubstr("MAIL FROM:<alice@example.test>")) << mechanism;
        // The login shows in the log as a masked line, so a reader still sees that it took place.
        EXPECT_THAT(traffic, HasSubstr("AUTH ****")) << mechanism;
        EXPECT_THAT(traffic, Not(HasSubstr("s3cret-pw"))) << mechanism;
        std::istringstream lines(traffic);
        std::string line;
        while (std::getline(lines, line)) {
            // Drops the first two characters of the log line before decoding. Base64 is read in
            // groups of four, so a start at the wrong place would garble the text and hide a
            // match.
            const std::string payload = line.size() > 2 ? line.substr(2) : line;
            EXPECT_THAT(test::decode_base64(payload), Not(HasSubstr("s3cret-pw"))) << line;
            // The name is searched for in decoded text only, since it rightly appears in the clear
            // as part of the sender's address. As a LOGIN answer it would be YWxpY2U=.
            EXPECT_THAT(test::decode_base64(payload), Not(HasSubstr("alice"))) << line;
        }
        const std::string status = read_all(temp.file("status.log"));
        for (const char* state : {"hsResolving // ", "hsConnecting // ", "hsConnected // ",
                                  "hsStatusText // ", "hsDisconnecting // ", "hsDisconnected // "})
            EXPECT_THAT(status, HasSubstr(state)) << mechanism;
    }
}

TEST_F(SmtpSendMailTest, TheCancelCheckEndsATransferToASilentServer) {
    // A server that takes the connection and never greets.
    const int listening = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // The system completes the connection from the listen queue although accept is not called. The
    // client is therefore connected and waits for a greeting that does not come.
    ASSERT_EQ(listen(listening, 1), 0);
    ASSERT_EQ(getsockname(listening, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const auto started = std::chrono::steady_clock::now();
    // False for the first 200 milliseconds and true from then on, so the transfer is already under
    // way when it is told to stop.
    const CancelCheck cancelled = [started] {
        return std::chrono::steady_clock::now() - started > std::chrono::milliseconds(200);
    };
    TStringList messages;
    // Passes null for all four lists and empty log names, so this also covers a call with nothing
    // optional. A cancel gives the code 1 and one message, like other failures.
    EXPECT_EQ(SmtpSendMail("127.0.0.1", std::to_string(ntohs(address.sin_port)), "alice", "pw", "",
                           "a@example.test", "d@example.test", nullptr, nullptr, nullptr, nullptr, "s", "b",
                           &messages, false, {}, {}, false, cancelled),
              1);
    // Ended by the cancel, long before the stall time-out.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
    EXPECT_EQ(messages.GetCount(), 1);
    close(listening);
}

TEST_F(SmtpSendMailTest, AnUnreachableServerRaises) {
    TStringList messages;
    // No connection at all is reported by an exception, not by code 1, and the message list stays
    // empty. A caller has to handle both ways.
    EXPECT_THROW(Send(closed_port(), "s3cret-pw", &messages, false), ESmtpConnectionError);
    EXPECT_EQ(messages.GetCount(), 0);
}

class MailProgramTest : public test::TempDirTest {};

TEST_F(MailProgramTest, ArgumentsCarryEveryRecipientAndAttachment) {
    test::FakeMailProgram program(temp.path(), 0);
    const TStringList further = email_list({"b@example.test", "c@example.test"});
    const TStringList attachments = email_list({"/tmp/one.xvm", "/tmp/two file.xvm"});
    EXPECT_EQ(MapiSendMail(0, "a@example.test", &further, &attachments, "Subject line", "Body\r\ntext"), 0);
    // The attachment name with a blank stays one argument, and the recipients come last without an
    // option. The line break in the body makes two recorded entries, the first still ending in its
    // CR.
    EXPECT_THAT(program.Arguments(), ElementsAre("--subject", "Subject line", "--body", "Body\r", "text",
                                                 "--attach", "/tmp/one.xvm", "--attach", "/tmp/two file.xvm",
                                                 "a@example.test", "b@example.test", "c@example.test"));
    const TStringList fields = mail_program_fields("a@example.test", &further, &attachments, "S", "B");
    // The fields form joins the main and the further recipients with semicolons and numbers the
    // attachments from 0.
    EXPECT_EQ(fields.GetValues("to"), "a@example.test;b@example.test;c@example.test");
    EXPECT_EQ(fields.GetValues("attachment0"), "/tmp/one.xvm");
    EXPECT_EQ(fields.GetValues("attachment1"), "/tmp/two file.xvm");
}

TEST_F(MailProgramTest, AnEmptyRecipientOpensTheComposeWindowWithoutOne) {
    test::FakeMailProgram program(temp.path(), 0);
    EXPECT_EQ(MapiSendMail(0, "", nullptr, nullptr, "", ""), 0);
    EXPECT_TRUE(program.Ran());
    // Empty subject, body and recipient are left out altogether, not passed on as empty arguments.
    EXPECT_TRUE(program.Arguments().empty());
}

TEST_F(MailProgramTest, ExitStatusGivesTheResultCode) {
    // Pairs of exit status and expected code: 0 is success, 2 gives 11 and 5 gives 12, while 1, 3
    // and 4 share the general code 2.
    for (const std::pair<int, int32_t>& statusAndCode : {std::pair{0, 0}, std::pair{2, 11}, std::pair{5, 12},
                                                         std::pair{1, 2}, std::pair{3, 2}, std::pair{4, 2}}) {
        test::FakeMailProgram program(temp.path(), statusAndCode.first);
        EXPECT_EQ(MapiSendMail(0, "a@example.test", nullptr, nullptr, "s", "b"), statusAndCode.second)
            << statusAndCode.first;
    }
}

TEST_F(MailProgramTest, AMissingProgramGivesCodeOne) {
    // Keeps the mail program from being found for as long as path lives. The result is 1, the code
    // whose text speaks of a cancel by the user.
    test::EmptyPath path(temp.file("nothing"));
    const int32_t code = MapiSendMail(0, "a@example.test", nullptr, nullptr, "s", "b");
    EXPECT_EQ(code, 1);
    EXPECT_EQ(
        MapiErrorText(code),
        "The user canceled the process (it can be because your email client is not 32bit); no message was "
        "sent.");
    // Code 4 has no text of its own and gets the general one. For 21 only the first 42 characters
    // are compared.
    EXPECT_EQ(MapiErrorText(4), "MAPISendMail failed with an unknown error code.");
    EXPECT_EQ(MapiErrorText(21).substr(0, 42), "A recipient matched more than one of the r");
}

TEST_F(MailProgramTest, SendingBySettingsTellsTheFailureOfEachWay) {
    // Lives through both blocks below, so its lists keep growing: the message of the second block
    // is at index 1.
    test::RecordingNotifier notifier;
    const TStringList attachments = email_list({temp.file("gone.xvm")});
    {
        test::FakeMailProgram program(temp.path(), 2);
        // Settings left at their defaults go through the mail program. Its exit status 2 becomes
        // code 11, which the message shows together with the text for that code.
        ConfigEmailSettingsGroup settings;
        EXPECT_FALSE(send_email_by_settings(settings, "d@example.test", "s", "b", attachments));
        ASSERT_EQ(notifier.messages.size(), 1u);
        EXPECT_EQ(notifier.messages[0], "Error sending email (code:11)\r\n" + MapiErrorText(11));
    }
    {
        // Mode 1 asks for TLS, which this server does not offer: nothing is sent.
        test::FakeSmtpServer server("alice", "pw");
        ConfigEmailSettingsGroup settings;
        settings.EmailSendingMode = 1;
        settings.SMTPHost = "127.0.0.1";
        settings.SMTPPort = std::to_string(server.Port());
        settings.SMTPUsername = "alice";
        settings.SMTPPassword = "pw";
        settings.SenderEmail = "alice@example.test";
        EXPECT_FALSE(send_email_by_settings(settings, "d@example.test", "s", "b", attachments));
        // The SMTP way reports a failure twice: as a dialog with the error itself, since no
        // message list takes it, and as a message about the settings.
        ASSERT_EQ(notifier.dialogs.size(), 1u);
        EXPECT_THAT(notifier.dialogs[0].message, HasSubstr(kSmtpErrorPrefix));
        ASSERT_EQ(notifier.messages.size(), 2u);
        EXPECT_EQ(notifier.messages[1], kSmtpSettingsError);
        // The connection ended before the login, so the account was not sent unencrypted.
        EXPECT_FALSE(server.SawAuth());
    }
}

} // namespace
} // namespace tv
