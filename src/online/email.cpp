/*
 * Sends mail in one of two ways: through the desktop's mail program, started as a separate
 * process, or directly over SMTP with libcurl. For the mail program the message becomes name=value
 * fields, then command-line arguments, and the exit status is mapped to a mail result code. For
 * SMTP the server's address is worked out first, then the envelope, headers and body are attached
 * to one curl handle and the transfer runs until it ends or is cancelled. The settings decide
 * which way is taken, and that entry point also shows failures to the user.
 */
#include "online/email.h"

#include "platform/notifier.h"
#include "platform/process.h"
#include "platform/string_list.h"
#include "settings/config_record.h"
#include "settings/tarvano_software.h"

#include <curl/curl.h>

#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string_view>

namespace tv {

namespace {

// Mail result codes of the desktop's mail program.
constexpr int32_t kMailSent = 0;
// MapiSendMail returns these values and MapiErrorText turns them into text, so the numbers must
// stay in step with its cases.
constexpr int32_t kMailNotStarted = 1;
constexpr int32_t kMailFailure = 2;
constexpr int32_t kMailAttachmentMissing = 11;
constexpr int32_t kMailAttachmentUnreadable = 12;

// A null list adds nothing, and empty entries are dropped so that no empty address reaches the
// envelope.
void add_all(std::vector<std::string>& pv_to, const TStringList* p_list) {
    if (p_list == nullptr)
        return;
    for (int i = 0; i < p_list->GetCount(); ++i)
        if (!(*p_list)[i].empty())
            pv_to.push_back((*p_list)[i]);
}

// Splits at semicolons and drops empty parts: "a;;b;" gives a and b. The loop also runs with start
// equal to the size, which happens after a trailing semicolon; substr accepts that position and
// returns an empty part.
std::vector<std::string> split_recipients(const std::string& p_joined) {
    std::vector<std::string> result;
    size_t start = 0;
    while (start <= p_joined.size()) {
        const size_t end = p_joined.find(';', start);
        const std::string part =
            p_joined.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!part.empty())
            result.push_back(part);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return result;
}

// A header value on one line: a CR or LF in it would start a header of its own.
std::string one_line(std::string_view p_text) {
    // CR and LF each become a space, so a CR LF pair leaves two and the length is unchanged.
    std::string result;
    for (const char c : p_text)
        result += (c == '\r' || c == '\n') ? ' ' : c;
    return result;
}

bool is_ascii(std::string_view p_text) {
    for (const char c : p_text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// Turns each group of three bytes into four digits of six bits and pads a shorter last group with
// '='. The two bytes C3 A9 give the values 48, 58 and 36 and one pad, "w6k=". Bytes go through
// unsigned char because a signed char above 0x7F would set the high bits of n.
std::string base64(std::string_view p_bytes) {
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    // Written as i + 2 < size because size() - 2 would wrap round for inputs shorter than two
    // bytes.
    while (i + 2 < p_bytes.size()) {
        const auto n = (static_cast<uint32_t>(static_cast<unsigned char>(p_bytes[i])) << 16) |
                       (static_cast<uint32_t>(static_cast<unsigned char>(p_bytes[i + 1])) << 8) |
                       static_cast<uint32_t>(static_cast<unsigned char>(p_bytes[i + 2]));
        out += kDigits[(n >> 18) & 63];
        out += kDigits[(n >> 12) & 63];
        out += kDigits[(n >> 6) & 63];
        out += kDigits[n & 63];
        i += 3;
    }
    if (i < p_bytes.size()) {
        uint32_t n = static_cast<uint32_t>(static_cast<unsigned char>(p_bytes[i])) << 16;
        if (i + 1 < p_bytes.size())
            n |= static_cast<uint32_t>(static_cast<unsigned char>(p_bytes[i + 1])) << 8;
        out += kDigits[(n >> 18) & 63];
        out += kDigits[(n >> 12) & 63];
        out += i + 1 < p_bytes.size() ? kDigits[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// A header text, encoded as UTF-8 words when it is not plain ASCII.
std::string header_text(std::string_view p_text) {
    // Line breaks go first, so both the plain and the encoded form are made from a single line. A
    // text of the two bytes C3 A9 becomes "=?UTF-8?B?w6k=?=".
    const std::string line = one_line(p_text);
    return is_ascii(line) ? line : "=?UTF-8?B?" + base64(line) + "?=";
}

std::string join_addresses(const std::vector<std::string>& p_addresses) {
    std::string result;
    for (const std::string& address : p_addresses) {
        if (!result.empty())
            result += ", ";
        result += one_line(address);
    }
    return result;
}

// These deleters tie the libcurl objects to unique_ptr, so that early returns and exceptions
// release them as well.
struct CurlEasyDeleter {
    void operator()(CURL* p) const { curl_easy_cleanup(p); }
};
struct CurlSlistDeleter {
    void operator()(curl_slist* p) const { curl_slist_free_all(p); }
};
struct CurlMimeDeleter {
    void operator()(curl_mime* p) const { curl_mime_free(p); }
};

// curl_slist_append returns the head of the grown list, which for a list already begun is the
// pointer pv_list holds. Ownership is therefore released before the reset, which would otherwise
// free the list just extended. On failure the old list is untouched and still owned, so the
// exception leaks nothing.
void append_slist(std::unique_ptr<curl_slist, CurlSlistDeleter>& pv_list, const std::string& p_text) {
    curl_slist* grown = curl_slist_append(pv_list.get(), p_text.c_str());
    if (grown == nullptr)
        throw std::bad_alloc();
    (void)pv_list.release();
    pv_list.reset(grown);
}

// Only p_text is converted to upper case, so p_prefix must be given in capitals.
bool starts_with_nocase(std::string_view p_text, std::string_view p_prefix) {
    if (p_text.size() < p_prefix.size())
        return false;
    for (size_t i = 0; i < p_prefix.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(p_text[i])) != p_prefix[i])
            return false;
    return true;
}

// The logs of one transfer: the connection's states and the traffic, the authentication exchange
// masked so that neither the account nor the password reaches a file.
class SmtpLogs {
public:
    // The traffic file is opened once for appending, in binary so that the CR LF pairs are kept as
    // sent. The status file is reopened for each entry.
    SmtpLogs(std::string p_statusLog, std::string p_trafficLog)
        : f_statusLog(std::move(p_statusLog)), f_traffic(p_trafficLog, std::ios::binary | std::ios::app) {}

    void Status(const char* p_state, const std::string& p_text) {
        // The file is read, the line added and the file written back.
        TStringList lines;
        std::error_code error;
        if (std::filesystem::is_regular_file(f_statusLog, error))
            lines.LoadFromFile(f_statusLog);
        lines.Add(std::string(p_state) + " // " + p_text);
        lines.SaveToFile(f_statusLog);
    }

    // Sorts what libcurl reports: its own remarks become status entries, the SMTP dialogue goes
    // through the masking in Traffic, and the message itself is written raw, without a direction
    // mark. The remaining types, among them the raw TLS bytes, are dropped.
    void Debug(curl_infotype p_type, std::string_view p_data) {
        switch (p_type) {
        case CURLINFO_TEXT: {
            std::string text(p_data);
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
                text.pop_back();
            // Only the first "Connected to" remark is reported as the connected state. Later ones
            // go in as ordinary status text.
            if (!f_connected && text.rfind("Connected to", 0) == 0) {
                f_connected = true;
                Status("hsConnected", text);
            } else {
                Status("hsStatusText", text);
            }
            break;
        }
        case CURLINFO_HEADER_OUT:
            Traffic(p_data, true);
            break;
        case CURLINFO_HEADER_IN:
            Traffic(p_data, false);
            break;
        case CURLINFO_DATA_OUT:
            f_traffic.write(p_data.data(), static_cast<std::streamsize>(p_data.size()));
            break;
        default:
            break;
        }
    }

private:
    // Splits a block into lines and masks from a sent AUTH command until the server answers with
    // something other than 334. A sent "AUTH PLAIN ..." is logged as "> AUTH ****", a "334 ..."
    // challenge as "< AUTH ****", and a "235 ..." reply is written in full and ends the masking.
    void Traffic(std::string_view p_data, bool p_sent) {
        size_t start = 0;
        while (start < p_data.size()) {
            size_t end = p_data.find('\n', start);
            // The line keeps its '\n'. A block that ends without one yields its remainder as the
            // last line.
            end = end == std::string_view::npos ? p_data.size() : end + 1;
            const std::string_view line = p_data.substr(start, end - start);
            start = end;
            if (p_sent && starts_with_nocase(line, "AUTH"))
                f_inAuth = true;
            // A reply of 334 asks the client for more, so the exchange goes on and the client's
            // next line has to be masked too.
            if (f_inAuth && !p_sent && line.rfind("334", 0) != 0) {
                // The server's verdict ends the exchange and is written as it is.
                f_inAuth = false;
                Write(p_sent, line);
            } else if (f_inAuth) {
                Write(p_sent, "AUTH ****\r\n");
            } else {
                Write(p_sent, line);
            }
        }
    }

    void Write(bool p_sent, std::string_view p_line) {
        f_traffic << (p_sent ? "> " : "< ");
        f_traffic.write(p_line.data(), static_cast<std::streamsize>(p_line.size()));
        // Supplies the line end where the line has none, so that each entry starts on a line of
        // its own.
        if (p_line.empty() || p_line.back() != '\n')
            f_traffic << "\r\n";
    }

    std::string f_statusLog;
    std::ofstream f_traffic;
    bool f_connected = false;
    // Kept between calls, because libcurl hands over the client's lines and the server's replies
    // in separate calls.
    bool f_inAuth = false;
};

// libcurl's data is not null-terminated, so the size has to go with it. libcurl requires this
// callback to return 0.
int smtp_debug(CURL*, curl_infotype p_type, char* p_data, size_t p_size, void* p_logs) {
    static_cast<SmtpLogs*>(p_logs)->Debug(p_type, std::string_view(p_data, p_size));
    return 0;
}

// A transfer whose caller cancelled ends at the next call.
int smtp_progress(void* p_cancelled, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A nonzero return makes libcurl abort the transfer with an error code, which SmtpSendMail
    // then reports like other failures.
    return (*static_cast<const CancelCheck*>(p_cancelled))() ? 1 : 0;
}

// With a list the text is only collected, which lets a transfer run where no dialog may be opened.
// Without one it is shown at once.
void report_smtp_failure(TStringList* p_messages, const std::string& p_text) {
    if (p_messages != nullptr)
        p_messages->Add(p_text);
    else
        MessageDlg(p_text, mtError, {mbOK});
}

std::string folder_file(const std::string& p_folder, const char* p_name) {
    return (std::filesystem::path(p_folder) / p_name).string();
}

} // namespace

// Joins the recipients with semicolons and numbers the attachments from 0. An empty further
// recipient leaves two semicolons in a row, which split_recipients drops later.
TStringList mail_program_fields(const std::string& p_firstRecipient, const TStringList* p_furtherRecipients,
                                const TStringList* p_attachments, const std::string& p_subject,
                                const std::string& p_body) {
    std::string to = p_firstRecipient;
    if (p_furtherRecipients != nullptr)
        for (int i = 0; i < p_furtherRecipients->GetCount(); ++i) {
            if (!to.empty())
                to += ";";
            to += (*p_furtherRecipients)[i];
        }
    TStringList fields;
    fields.Add("to=" + to);
    fields.Add("subject=" + p_subject);
    fields.Add("body=" + p_body);
    if (p_attachments != nullptr)
        for (int i = 0; i < p_attachments->GetCount(); ++i)
            fields.Add("attachment" + std::to_string(i) + "=" + (*p_attachments)[i]);
    return fields;
}

// Turns the fields back into command-line arguments: options first, then each recipient as a bare
// argument. An empty subject or body is left out altogether.
std::vector<std::string> mail_program_arguments(const TStringList& p_fields) {
    std::vector<std::string> arguments;
    const std::string subject = p_fields.GetValues("subject");
    const std::string body = p_fields.GetValues("body");
    if (!subject.empty()) {
        arguments.emplace_back("--subject");
        arguments.push_back(subject);
    }
    if (!body.empty()) {
        arguments.emplace_back("--body");
        arguments.push_back(body);
    }
    // Stops at the first missing number, so the attachment fields must be numbered without a gap,
    // as mail_program_fields does.
    for (int i = 0;; ++i) {
        const std::string name = "attachment" + std::to_string(i);
        if (p_fields.IndexOfName(name) < 0)
            break;
        arguments.emplace_back("--attach");
        arguments.push_back(p_fields.GetValues(name));
    }
    for (const std::string& recipient : split_recipients(p_fields.GetValues("to")))
        arguments.push_back(recipient);
    return arguments;
}

// The program's exit statuses and the mail codes are separate numberings: a status of 2 becomes 11
// and 5 becomes 12, while the mail code 2 stands for the remaining failures.
int32_t mail_program_result_code(int p_exitStatus) {
    switch (p_exitStatus) {
    case 0:
        return kMailSent;
    case 2:
        return kMailAttachmentMissing;
    case 5:
        return kMailAttachmentUnreadable;
    default:
        return kMailFailure;
    }
}

// Returns once the mail program has ended, and gives the wait a callback that processes the
// notifier's messages meanwhile. A result of 0 says that the program exited with status 0, not
// that the mail was delivered.
int32_t MapiSendMail(uintptr_t /*p_windowHandle*/, const std::string& p_firstRecipient,
                     const TStringList* p_furtherRecipients, const TStringList* p_attachments,
                     const std::string& p_subject, const std::string& p_body) {
    const TStringList fields =
        mail_program_fields(p_firstRecipient, p_furtherRecipients, p_attachments, p_subject, p_body);
    const SpawnResult started = spawn_process(kMailProgram, mail_program_arguments(fields));
    if (started.pid < 0)
        return kMailNotStarted;
    const WaitResult waited = wait_for_process(
        started.pid, std::nullopt, [] { current_notifier().ProcessMessages(); },
        std::chrono::milliseconds(50));
    // A program that did not end by exiting has no usable exit code, so this counts as a general
    // failure.
    if (waited.status != WaitStatus::Exited)
        return kMailFailure;
    return mail_program_result_code(waited.exit_code);
}

// Covers the result codes of MAPI's send call, although MapiSendMail here returns only 0, 1, 2, 11
// and 12.
std::string MapiErrorText(int32_t p_code) {
    switch (p_code) {
    case 0:
        return "MAPISendMail successfully sent the message.";
    case 1:
        return "The user canceled the process (it can be because your email client is not 32bit); no message "
               "was sent.";
    case 2:
        return "One or more unspecified errors occurred; no message was sent.";
    case 3:
        return "There was no default logon, and the user failed to log on successfully when the logon dialog "
               "box was displayed. No message was sent.";
    case 5:
        return "There was insufficient memory to proceed. No message was sent.";
    case 9:
        return "There were too many file attachments; no message was sent.";
    case 10:
        return "There were too many recipients; no message was sent.";
    case 11:
        return "The specified attachment was not found; no message was sent.";
    case 12:
        return "The specified attachment could not be open; no message was sent.";
    case 14:
        return "A recipient did not appear in the address list; no message was sent.";
    case 15:
        return "The type of a recipient was not MAPI_TO, MAPI_CC, or MAPI_BCC. No message was sent.";
    case 18:
        return "The text in the message was too large to sent; the message was not sent.";
    case 21:
        return "A recipient matched more than one of the recipient descriptor structures and MAPI_DIALOG was "
               "not set. No message was sent.";
    default:
        return "MAPISendMail failed with an unknown error code.";
    }
}

SmtpTarget smtp_target(const std::string& p_host, const std::string& p_portText, bool p_useTls) {
    SmtpTarget target;
    int port = 0;
    const char* first = p_portText.data();
    const char* last = first + p_portText.size();
    const auto [end, error] = std::from_chars(first, last, port);
    // The whole text must be a number from 1 to 65535; otherwise port 25 is used. So "587" is
    // taken, while an empty text, "25x" and "70000" give 25.
    target.port = (error == std::errc() && end == last && port > 0 && port < 65536) ? port : 25;
    // Port 465 speaks TLS from the first byte, so it gets the smtps scheme. With TLS wanted on
    // another port the connection starts in plain text and must be upgraded by STARTTLS. Without
    // p_useTls neither applies, not even on port 465.
    target.implicitTls = p_useTls && target.port == 465;
    target.requireStartTls = p_useTls && !target.implicitTls;
    target.url =
        std::string(target.implicitTls ? "smtps://" : "smtp://") + p_host + ":" + std::to_string(target.port);
    return target;
}

// One object for the whole program, created on the first call. SmtpSendMail reads it while
// preparing the handle, so a change takes effect only for transfers begun afterwards.
SmtpTransportOptions& smtp_transport_options() {
    static SmtpTransportOptions options;
    return options;
}

// Returns 0 when the mail was accepted and 1 when a failure has been reported to p_messages or in
// a dialog. A host that can't be resolved or reached is not reported but thrown as
// ESmtpConnectionError, so callers must handle both forms.
int32_t SmtpSendMail(const std::string& p_host, const std::string& p_port, const std::string& p_userName,
                     const std::string& p_password, const std::string& p_senderName,
                     const std::string& p_senderAddress, const std::string& p_recipient,
                     const TStringList* p_furtherRecipients, const TStringList* p_copyRecipients,
                     const TStringList* p_blindCopyRecipients, const TStringList* p_attachments,
                     const std::string& p_subject, const std::string& p_body, TStringList* p_messages,
                     bool p_logging, const std::string& p_trafficLog, const std::string& p_statusLog,
                     bool p_useTls, const CancelCheck& p_cancelled) {
    const SmtpTarget target = smtp_target(p_host, p_port, p_useTls);
    const SmtpTransportOptions& transport = smtp_transport_options();

    std::vector<std::string> to;
    if (!p_recipient.empty())
        to.push_back(p_recipient);
    add_all(to, p_furtherRecipients);
    std::vector<std::string> copies;
    add_all(copies, p_copyRecipients);
    std::vector<std::string> blindCopies;
    add_all(blindCopies, p_blindCopyRecipients);

    std::unique_ptr<CURL, CurlEasyDeleter> curl(curl_easy_init());
    if (!curl) {
        report_smtp_failure(p_messages, kSmtpErrorPrefix + std::string("out of memory"));
        return 1;
    }
    CURL* handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_URL, target.url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // Keeps libcurl from using signals for its timeouts, which matters when the transfer runs on a
    // thread other than the main one.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    // CURLUSESSL_ALL makes the transfer fail if the server does not offer STARTTLS, instead of
    // going on in plain text. With smtps the connection is already encrypted, so no upgrade is
    // asked for.
    curl_easy_setopt(handle, CURLOPT_USE_SSL,
                     target.requireStartTls ? static_cast<long>(CURLUSESSL_ALL)
                                            : static_cast<long>(CURLUSESSL_NONE));
    // The server's certificate must lead to a known authority, and with the value 2 its name must
    // match the host. A caFile in the transport options names the authorities to accept.
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!transport.caFile.empty())
        curl_easy_setopt(handle, CURLOPT_CAINFO, transport.caFile.c_str());
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, transport.connectTimeoutMs);
    // Ends a transfer that stays under one byte per second for the stall time. libcurl takes whole
    // seconds, so 30500 ms becomes 30, and the lower bound of 1 keeps 500 ms from becoming 0,
    // which would turn the check off.
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, std::max(1L, transport.stallTimeoutMs / 1000));
    // Without a user name no credentials are set, which suits servers that take mail without a
    // login.
    if (!p_userName.empty()) {
        curl_easy_setopt(handle, CURLOPT_USERNAME, p_userName.c_str());
        curl_easy_setopt(handle, CURLOPT_PASSWORD, p_password.c_str());
    }
    const std::string from = "<" + one_line(p_senderAddress) + ">";
    curl_easy_setopt(handle, CURLOPT_MAIL_FROM, from.c_str());
    // The envelope holds all recipients, blind copies included. The headers below name only the To
    // and Cc addresses, so the blind copies stay hidden from the others.
    std::unique_ptr<curl_slist, CurlSlistDeleter> recipients;
    for (const auto* list : {&to, &copies, &blindCopies})
        for (const std::string& address : *list)
            append_slist(recipients, "<" + one_line(address) + ">");
    // libcurl keeps the pointer and does not copy the list, so the recipients must stay alive
    // until the transfer is over. The same goes for the headers.
    curl_easy_setopt(handle, CURLOPT_MAIL_RCPT, recipients.get());

    std::unique_ptr<curl_slist, CurlSlistDeleter> headers;
    append_slist(
        headers,
        "From: " + (p_senderName.empty() ? std::string() : "\"" + header_text(p_senderName) + "\" ") + from);
    if (!to.empty())
        append_slist(headers, "To: " + join_addresses(to));
    if (!copies.empty())
        append_slist(headers, "Cc: " + join_addresses(copies));
    append_slist(headers, "Subject: " + header_text(p_subject));
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());

    std::unique_ptr<curl_mime, CurlMimeDeleter> mime(curl_mime_init(handle));
    curl_mimepart* text = curl_mime_addpart(mime.get());
    // The body's lines end in CR LF, as mail wants them.
    TStringList bodyLines;
    bodyLines.SetText(p_body);
    std::string body;
    for (int i = 0; i < bodyLines.GetCount(); ++i)
        body += bodyLines[i] + "\r\n";
    // libcurl copies this data, so the body string isn't needed afterwards. The text is the first
    // part, ahead of the attachments, and is added even when the body is empty.
    curl_mime_data(text, body.c_str(), body.size());
    curl_mime_type(text, "text/plain; charset=UTF-8");
    curl_mime_encoder(text, "quoted-printable");
    if (p_attachments != nullptr)
        for (int i = 0; i < p_attachments->GetCount(); ++i) {
            const std::string& path = (*p_attachments)[i];
            std::error_code error;
            // An empty path or one that names no regular file is passed over without a message,
            // and the mail goes out without it.
            if (path.empty() || !std::filesystem::is_regular_file(path, error))
                continue;
            curl_mimepart* part = curl_mime_addpart(mime.get());
            // Only the path is taken here. The content is read during the transfer, so the file
            // has to stay in place until then.
            curl_mime_filedata(part, path.c_str());
            curl_mime_type(part, "application/octet-stream");
            curl_mime_encoder(part, "base64");
        }
    curl_easy_setopt(handle, CURLOPT_MIMEPOST, mime.get());

    std::unique_ptr<SmtpLogs> logs;
    // The log paths count only when logging is on, and an empty one falls back to a file in the
    // temporary folder.
    if (p_logging) {
        const std::string& temp = tarvano_software().GetSettings().f_config.Paths.TempFolder;
        logs = std::make_unique<SmtpLogs>(
            p_statusLog.empty() ? folder_file(temp, "smtp_status.log") : p_statusLog,
            p_trafficLog.empty() ? folder_file(temp, "smtp_traffic.log") : p_trafficLog);
        curl_easy_setopt(handle, CURLOPT_DEBUGFUNCTION, smtp_debug);
        curl_easy_setopt(handle, CURLOPT_DEBUGDATA, logs.get());
        // libcurl calls the debug function only in verbose mode.
        curl_easy_setopt(handle, CURLOPT_VERBOSE, 1L);
        // These two states are written before the transfer starts, so they show in the log even if
        // the host is never reached. The connected state comes from SmtpLogs::Debug during the
        // transfer.
        logs->Status("hsResolving", "Resolving hostname " + p_host + ".");
        logs->Status("hsConnecting", "Connecting to " + target.url + ".");
    }

    // The progress callback calls the check without testing it, so it is installed only when there
    // is one. libcurl ignores the callback unless NOPROGRESS is set to 0.
    if (p_cancelled) {
        curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &smtp_progress);
        curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &p_cancelled);
        curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    }
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);
    const CURLcode code = curl_easy_perform(handle);
    // Written before the result is looked at, so the log gets its closing states even when an
    // exception follows.
    if (logs) {
        logs->Status("hsDisconnecting", "Disconnecting.");
        logs->Status("hsDisconnected", "Disconnected.");
    }
    if (code == CURLE_OK)
        return 0;
    // libcurl may leave the buffer empty for some errors, and then its general text for the code
    // is used.
    const std::string reason =
        errorText[0] != '\0' ? std::string(errorText) : std::string(curl_easy_strerror(code));
    if (code == CURLE_COULDNT_RESOLVE_HOST || code == CURLE_COULDNT_CONNECT)
        throw ESmtpConnectionError(reason);
    if (code == CURLE_LOGIN_DENIED)
        report_smtp_failure(p_messages, kSmtpErrorPrefix + std::string(kSmtpUnableToAuthenticate));
    else
        report_smtp_failure(p_messages, kSmtpErrorPrefix + reason);
    return 1;
}

// Mode 1 sends over SMTP with TLS and without logs; every other mode goes to the mail program.
// Failures are shown here, so the caller needs only the returned flag.
bool send_email_by_settings(const ConfigEmailSettingsGroup& p_settings, const std::string& p_recipient,
                            const std::string& p_subject, const std::string& p_body,
                            const TStringList& p_attachments, const SmtpTransferRunner& p_run) {
    if (p_settings.EmailSendingMode == 1) {
        // The failures are collected where the transfer runs and shown here.
        TStringList messages;
        // Captures by reference, the local messages included, so p_run must not return before the
        // transfer has finished.
        const auto transfer = [&](const CancelCheck& p_cancelled) {
            return SmtpSendMail(p_settings.SMTPHost, p_settings.SMTPPort, p_settings.SMTPUsername,
                                p_settings.SMTPPassword, p_settings.SenderName, p_settings.SenderEmail,
                                p_recipient, nullptr, nullptr, nullptr, &p_attachments, p_subject, p_body,
                                &messages, false, {}, {}, true, p_cancelled);
        };
        // Without a runner the transfer runs in place, with an empty check and so without a way to
        // cancel it.
        const int32_t result = p_run ? p_run(transfer) : transfer({});
        for (int i = 0; i < messages.GetCount(); ++i)
            report_smtp_failure(nullptr, messages[i]);
        // Comes after the collected messages: the user first sees the reason, then the general
        // text about the settings.
        if (result != 0) {
            ShowMessage(kSmtpSettingsError);
            return false;
        }
        return true;
    }
    const int32_t code = MapiSendMail(0, p_recipient, nullptr, &p_attachments, p_subject, p_body);
    if (code != 0) {
        ShowMessage("Error sending email (code:" + std::to_string(code) + ")\r\n" + MapiErrorText(code));
        return false;
    }
    return true;
}

} // namespace tv
