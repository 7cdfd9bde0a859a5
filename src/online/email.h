// Sending files by e-mail, in the two ways the settings offer: through the desktop's own mail
// program (its compose window, reached through "xdg-email") or directly to an SMTP server with the
// sender's account from the settings.
#pragma once

#include "platform/exceptions.h"
#include "platform/notifier.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tv {

class TStringList;
struct ConfigEmailSettingsGroup;

// A connection to the SMTP server that could not be made (unknown host, refused, time-out). It
// leaves the sender and reaches the application's error handler, which shows its text.
class ESmtpConnectionError : public Exception {
public:
    using Exception::Exception;
};

inline constexpr const char* kSmtpSettingsError =
    "Error sending email! Please check the SMTP parameters in the Tarvano settings.";
inline constexpr const char* kSmtpErrorPrefix =
    "An error occurred attempting to send your e-mail. The error was : ";
inline constexpr const char* kSmtpUnableToAuthenticate = "Unable to authenticate.";
// The program that hands a message to the desktop's mail program.
inline constexpr const char* kMailProgram = "xdg-email";

// ---- the desktop's mail program ----

// The name=value list handed to the mail program: "to" (the recipients joined by ";"), "subject",
// "body", then "attachment0", "attachment1"... one per attachment path.
TStringList mail_program_fields(const std::string& p_firstRecipient, const TStringList* p_furtherRecipients,
                                const TStringList* p_attachments, const std::string& p_subject,
                                const std::string& p_body);
// The mail program's argument vector for such a list: "--subject" S and "--body" B when not empty,
// "--attach" F per attachment, then every recipient of "to" as an argument of its own (none when
// "to" is empty: the compose window then asks for one).
std::vector<std::string> mail_program_arguments(const TStringList& p_fields);
// The mail program's exit status as a mail result code: 0 sent to the compose window, 11 an
// attachment missing, 12 an attachment unreadable, 2 any other failure.
int32_t mail_program_result_code(int p_exitStatus);

// Hands a message to the desktop's mail program and returns its result code (MapiErrorText gives
// its text); 1 when the mail program cannot be started. The window handle has no counterpart here.
int32_t MapiSendMail(uintptr_t p_windowHandle, const std::string& p_firstRecipient,
                     const TStringList* p_furtherRecipients, const TStringList* p_attachments,
                     const std::string& p_subject, const std::string& p_body);
// The text of a mail result code.
std::string MapiErrorText(int32_t p_code);

// ---- SMTP ----

// Where the SMTP transfer goes: the port is the text as an integer, 25 when it is not one. With
// TLS, port 465 speaks TLS from the start ("smtps://") and any other port must switch to TLS with
// STARTTLS before anything else is sent; there is no fallback to a plain connection.
struct SmtpTarget {
    std::string url;
    int port = 25;
    bool implicitTls = false;
    bool requireStartTls = false;
};
SmtpTarget smtp_target(const std::string& p_host, const std::string& p_portText, bool p_useTls);

// Options that tests change: the certificate authorities to trust and the time-outs.
struct SmtpTransportOptions {
    std::string caFile;
    long connectTimeoutMs = 30000;
    // A transfer slower than 1 byte/s for this long ends.
    long stallTimeoutMs = 60000;
};
SmtpTransportOptions& smtp_transport_options();

// Sends a message to the SMTP server and returns 0 when it was sent, 1 when it was not. A failure's
// text is added to p_messages when given, else shown as an error. Attachment paths that name no file
// are left out. With logging, the connection's states go to the status log and the traffic (the
// authentication exchange masked) to the traffic log; empty names give "smtp_status.log" and
// "smtp_traffic.log" in the temporary folder of the settings. Raises ESmtpConnectionError when the
// server cannot be reached. The cancel check, asked about once a second, ends the transfer (a
// failure, 1). With p_messages given, nothing is shown: it may run on a worker thread.
int32_t SmtpSendMail(const std::string& p_host, const std::string& p_port, const std::string& p_userName,
                     const std::string& p_password, const std::string& p_senderName,
                     const std::string& p_senderAddress, const std::string& p_recipient,
                     const TStringList* p_furtherRecipients, const TStringList* p_copyRecipients,
                     const TStringList* p_blindCopyRecipients, const TStringList* p_attachments,
                     const std::string& p_subject, const std::string& p_body, TStringList* p_messages,
                     bool p_logging, const std::string& p_trafficLog, const std::string& p_statusLog,
                     bool p_useTls, const CancelCheck& p_cancelled = {});

// Runs an SMTP transfer (given its cancel check) and answers its result: a window runs it on a
// worker thread while it keeps painting; what the transfer raises, or a cancel, is raised from it.
using SmtpTransferRunner =
    std::function<int32_t(const std::function<int32_t(const CancelCheck&)>& p_transfer)>;

// Sends one message the way the settings choose: SMTP with the account of the settings (TLS
// requested, no logging) in mode 1, through p_run when given, else the desktop's mail program. A
// failure is shown; true when the message was sent (or handed to the mail program).
bool send_email_by_settings(const ConfigEmailSettingsGroup& p_settings, const std::string& p_recipient,
                            const std::string& p_subject, const std::string& p_body,
                            const TStringList& p_attachments, const SmtpTransferRunner& p_run = {});

} // namespace tv
