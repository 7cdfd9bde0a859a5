// A mail server on 127.0.0.1 at a port the system chooses, run in a thread of the test. It speaks
// plain SMTP only (it never offers STARTTLS), accepts AUTH PLAIN and AUTH LOGIN for one account, and
// records every line it receives and every message it accepts.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace tv::test {

struct FakeSmtpMessage {
    std::string from;
    std::vector<std::string> recipients;
    // The message as sent after DATA, dot-stuffing undone, lines ending in CR LF.
    std::string data;
};

class FakeSmtpServer {
public:
    // mechanisms: what the server offers after "AUTH" in its EHLO answer.
    FakeSmtpServer(std::string user, std::string password, std::string mechanisms = "PLAIN LOGIN");
    ~FakeSmtpServer();
    FakeSmtpServer(const FakeSmtpServer&) = delete;
    FakeSmtpServer& operator=(const FakeSmtpServer&) = delete;

    int Port() const;
    // Every line received, in order, without its line end (message lines included).
    std::vector<std::string> Received() const;
    std::vector<FakeSmtpMessage> Messages() const;
    // Whether a client ever sent an AUTH command.
    bool SawAuth() const;

private:
    struct Impl;
    std::unique_ptr<Impl> f_impl;
};

// Decodes base64 text (padding optional); what is not a base64 digit is skipped.
std::string decode_base64(const std::string& text);

} // namespace tv::test
