/*
 * Plays the server side of an SMTP session on a loopback port and records what the client sent.
 * Serve greets the client, then reads one command line at a time through ReadLine and answers by
 * its prefix, building up a message from MAIL, RCPT and DATA. Lines, finished messages and the
 * authentication flag are shared with the test under a mutex. The socket and read buffer belong to
 * the connection being served, so connections must be handled one after another.
 */
#include "support/fake_smtp_server.h"

#include "support/loopback_listener.h"

#include <poll.h>
#include <sys/socket.h>

#include <atomic>
#include <cctype>
#include <memory>
#include <mutex>

namespace tv::test {

namespace {

// p_prefix must be in upper case, as just the line's characters are converted. The unsigned char
// cast keeps toupper defined for bytes above 127.
bool starts_upper(const std::string& p_line, const std::string& p_prefix) {
    if (p_line.size() < p_prefix.size())
        return false;
    for (size_t i = 0; i < p_prefix.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(p_line[i])) != p_prefix[i])
            return false;
    return true;
}

std::string between_angles(const std::string& p_line) {
    const size_t open = p_line.find('<');
    const size_t close = p_line.find('>', open == std::string::npos ? 0 : open);
    if (open == std::string::npos || close == std::string::npos)
        return {};
    return p_line.substr(open + 1, close - open - 1);
}

} // namespace

std::string decode_base64(const std::string& text) {
    std::string out;
    uint32_t bits = 0;
    int count = 0;
    for (const char c : text) {
        int value = -1;
        if (c >= 'A' && c <= 'Z')
            value = c - 'A';
        else if (c >= 'a' && c <= 'z')
            value = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            value = c - '0' + 52;
        else if (c == '+')
            value = 62;
        else if (c == '/')
            value = 63;
        // Skips padding, line breaks and other characters outside the alphabet instead of failing.
        if (value < 0)
            continue;
        bits = (bits << 6) | static_cast<uint32_t>(value);
        count += 6;
        // Emits a byte once 8 bits are waiting. For "TWE=" the values are 19, 22 and 4: after two
        // of them 12 bits give 77 ("M") and leave 4; the third makes 10, gives 97 ("a") and leaves
        // 2 bits, which are dropped.
        if (count >= 8) {
            count -= 8;
            out += static_cast<char>((bits >> count) & 0xFF);
        }
    }
    return out;
}

struct FakeSmtpServer::Impl {
    std::string user;
    std::string password;
    std::string mechanisms;
    std::atomic<bool> stop{false};
    mutable std::mutex mutex;
    std::vector<std::string> received;
    std::vector<FakeSmtpMessage> messages;
    bool sawAuth = false;

    // One connection's reader.
    int client = -1;
    // Keeps bytes received beyond the current line, so several commands arriving in one read are
    // still answered one by one.
    std::string buffer;
    // Last: it goes first, before what its thread uses.
    std::unique_ptr<LoopbackListener> listener;

    bool ReadLine(std::string& pv_line) {
        for (;;) {
            const size_t end = buffer.find('\n');
            if (end != std::string::npos) {
                pv_line = buffer.substr(0, end);
                // Accepts a bare line feed as well as CR LF.
                if (!pv_line.empty() && pv_line.back() == '\r')
                    pv_line.pop_back();
                buffer.erase(0, end + 1);
                // Every complete line is logged here, including credentials as sent and the lines
                // of a message body.
                std::lock_guard<std::mutex> lock(mutex);
                received.push_back(pv_line);
                return true;
            }
            pollfd fd{client, POLLIN, 0};
            if (poll(&fd, 1, 200) <= 0) {
                // The stop flag is looked at when a poll brings nothing within 200 ms, not while
                // data keeps coming.
                if (stop)
                    return false;
                continue;
            }
            char chunk[4096];
            const ssize_t n = recv(client, chunk, sizeof chunk, 0);
            if (n <= 0)
                return false;
            buffer.append(chunk, static_cast<size_t>(n));
        }
    }

    void Send(const std::string& p_text) {
        const std::string line = p_text + "\r\n";
        (void)send(client, line.data(), line.size(), MSG_NOSIGNAL);
    }

    void Authenticated(const std::string& p_user, const std::string& p_password) {
        Send(p_user == user && p_password == password ? "235 2.7.0 Authentication successful"
                                                      : "535 5.7.8 Authentication credentials invalid");
    }

    void Serve() {
        // Discards what an earlier connection left unread.
        buffer.clear();
        Send("220 fake.test ESMTP");
        FakeSmtpMessage current;
        std::string line;
        while (ReadLine(line)) {
            if (starts_upper(line, "EHLO")) {
                // The hyphen after 250 announces another line; the space in the next reply marks
                // the last one.
                Send("250-fake.test");
                Send("250 AUTH " + mechanisms);
            } else if (starts_upper(line, "HELO") || starts_upper(line, "NOOP") ||
                       starts_upper(line, "RSET")) {
                Send("250 OK");
            } else if (starts_upper(line, "AUTH PLAIN")) {
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    sawAuth = true;
                }
                // "AUTH PLAIN " is 11 characters long, so anything after it is the initial
                // response. Without one, an empty 334 challenge asks for it on the next line.
                std::string answer = line.size() > 11 ? line.substr(11) : std::string();
                if (answer.empty()) {
                    Send("334 ");
                    if (!ReadLine(answer))
                        return;
                }
                const std::string decoded = decode_base64(answer);
                const size_t first = decoded.find('\0');
                // Passes npos on when the first zero byte is missing, since npos + 1 would wrap to
                // 0 and search from the start. In "\0bob\0pw" the zeros are at 0 and 4, giving
                // user "bob" and password "pw".
                const size_t second = first == std::string::npos ? first : decoded.find('\0', first + 1);
                if (second == std::string::npos)
                    Send("535 5.7.8 Authentication credentials invalid");
                else
                    Authenticated(decoded.substr(first + 1, second - first - 1), decoded.substr(second + 1));
            } else if (starts_upper(line, "AUTH LOGIN")) {
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    sawAuth = true;
                }
                // The name may come with the command or on its own line; the password is asked for
                // separately in both cases.
                std::string name = line.size() > 11 ? line.substr(11) : std::string();
                if (name.empty()) {
                    Send("334 VXNlcm5hbWU6");
                    if (!ReadLine(name))
                        return;
                }
                Send("334 UGFzc3dvcmQ6");
                std::string secret;
                if (!ReadLine(secret))
                    return;
                Authenticated(decode_base64(name), decode_base64(secret));
            } else if (starts_upper(line, "AUTH")) {
                // Must stay after the PLAIN and LOGIN branches, as this shorter prefix matches
                // them too. The attempt counts as authentication even though it is refused.
                std::lock_guard<std::mutex> lock(mutex);
                sawAuth = true;
                Send("504 5.5.4 Unrecognized authentication type");
            } else if (starts_upper(line, "MAIL FROM:")) {
                // Starts a fresh envelope, so recipients of an earlier message on this connection
                // do not carry over.
                current = {};
                current.from = between_angles(line);
                Send("250 OK");
            } else if (starts_upper(line, "RCPT TO:")) {
                current.recipients.push_back(between_angles(line));
                Send("250 OK");
            } else if (starts_upper(line, "DATA")) {
                Send("354 End data with <CR><LF>.<CR><LF>");
                std::string data;
                std::string dataLine;
                // Undoes SMTP dot stuffing: "..x" is stored as ".x", while a single "." ends the
                // message. A lost connection ends the loop too, and the lines read so far are
                // stored.
                while (ReadLine(dataLine) && dataLine != ".")
                    data += (dataLine.rfind("..", 0) == 0 ? dataLine.substr(1) : dataLine) + "\r\n";
                {
                    // Stored before the 250 reply, so a client that has seen the reply can rely on
                    // Messages holding the mail.
                    std::lock_guard<std::mutex> lock(mutex);
                    current.data = data;
                    messages.push_back(current);
                }
                Send("250 OK queued");
            } else if (starts_upper(line, "QUIT")) {
                Send("221 Bye");
                return;
            } else {
                Send("502 5.5.2 Command not implemented");
            }
        }
    }
};

FakeSmtpServer::FakeSmtpServer(std::string user, std::string password, std::string mechanisms)
    : f_impl(std::make_unique<Impl>()) {
    // The credentials and mechanisms are set before the listener exists, because a client may
    // connect at once.
    f_impl->mechanisms = std::move(mechanisms);
    f_impl->user = std::move(user);
    f_impl->password = std::move(password);
    f_impl->listener =
        std::make_unique<LoopbackListener>("the mail server", [impl = f_impl.get()](int p_client) {
            impl->client = p_client;
            impl->Serve();
            impl->client = -1;
        });
}

FakeSmtpServer::~FakeSmtpServer() {
    // Lets a ReadLine that is waiting for input give up before the listener is destroyed.
    f_impl->stop = true;
    f_impl->listener.reset();
}

int FakeSmtpServer::Port() const {
    return f_impl->listener->Port();
}

std::vector<std::string> FakeSmtpServer::Received() const {
    // Returns a copy made under the lock, so it may be called while a session is running.
    std::lock_guard<std::mutex> lock(f_impl->mutex);
    return f_impl->received;
}

std::vector<FakeSmtpMessage> FakeSmtpServer::Messages() const {
    std::lock_guard<std::mutex> lock(f_impl->mutex);
    return f_impl->messages;
}

bool FakeSmtpServer::SawAuth() const {
    std::lock_guard<std::mutex> lock(f_impl->mutex);
    return f_impl->sawAuth;
}

} // namespace tv::test
