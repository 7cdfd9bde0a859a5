// Plain HTTP(S) requests on libcurl: a GET, a POST of multipart form data and a POST of a raw body,
// each answering the HTTP status and the body. Every request gets a new handle and a cookie store
// of its own in memory, except those of an HttpSession, which keeps one handle (its connection and
// its cookies) for all its requests; HTTPS checks the server's certificate and host name; only http and https
// are spoken; no authentication is ever offered. A connect time-out, a whole-request time-out and a
// cap on the answer's size keep a dead or hostile server from hanging the caller, and the caller can
// end a request at any time from another thread through its cancel check.
//
// Redirects are followed only to the host the request was sent to, and never from https to http:
// once a request has gone over https, nothing of it is sent again in clear.
#pragma once

#include "platform/exceptions.h"
#include "platform/notifier.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tv {

// A request that did not come to an answer (no connection, refused certificate, time-out, answer
// too large, address or redirect refused). The message is libcurl's description of the failure or
// says what was refused.
class EHttpError : public Exception {
public:
    using Exception::Exception;
};

// A request ended because its cancel check asked for it.
class EHttpCancelled : public EHttpError {
public:
    EHttpCancelled() : EHttpError("The exchange with the server was cancelled.") {}
};

struct HttpOptions {
    // Request headers as (name, value), sent as given.
    std::vector<std::pair<std::string, std::string>> headers;
    long connect_timeout_ms = 15000;
    long timeout_ms = 120000;
    // An answer body longer than this ends the request as an error.
    std::size_t max_answer_bytes = std::size_t{1} << 20;
    // A file of certificate authorities to trust instead of the system's (tests).
    std::string ca_file;
    // When more than 0: a transfer that receives nothing for this many seconds ends as an error,
    // whatever timeout_ms says (long downloads that still progress go on).
    long stall_timeout_s = 0;
    // Told the bytes received so far and the expected total (0 while unknown) as the answer
    // arrives; called on the thread that runs the request.
    std::function<void(std::uint64_t p_received, std::uint64_t p_expected)> on_progress;
    // Told the bytes of the request's body sent so far and their total as they go; on the
    // thread that runs the request.
    std::function<void(std::uint64_t p_sent, std::uint64_t p_total)> on_send_progress;
    // Asked about ten times a second on the thread that runs the request: true ends it at once
    // with EHttpCancelled. Nothing is asked when it is empty.
    CancelCheck cancelled;
};

// One part of a multipart form: a text field, or a file part when file_path is set (its content
// read from that file and sent under file_name with the part type content_type), or a file part
// made in memory when file_path is empty and file_name is set (value is its content).
struct HttpFormPart {
    std::string name;
    std::string value;
    std::string file_path;
    std::string file_name;
    std::string content_type;
};

struct HttpAnswer {
    long status = 0;
    std::string body;
};

// True for a status of the 2xx family.
inline bool http_status_ok(long status) {
    return status >= 200 && status < 300;
}

HttpAnswer http_get(const std::string& url, const HttpOptions& options);
HttpAnswer http_post_form(const std::string& url, const std::vector<HttpFormPart>& parts,
                          const HttpOptions& options);
// A POST of the body as given, sent with the content type (the options' headers go with it).
HttpAnswer http_post_raw(const std::string& url, const std::string& body, const std::string& content_type,
                         const HttpOptions& options);

// A client that keeps one connection and its cookies between its requests, and sends its standing
// headers with each. Not for use by two threads at once.
class HttpSession {
public:
    explicit HttpSession(HttpOptions p_options = {});
    ~HttpSession();
    HttpSession(const HttpSession&) = delete;
    HttpSession& operator=(const HttpSession&) = delete;

    // The standing options: headers sent with every request, time-outs, size cap.
    HttpOptions& Options() { return f_options; }
    const HttpOptions& Options() const { return f_options; }

    HttpAnswer Get(const std::string& p_url);
    HttpAnswer PostRaw(const std::string& p_url, const std::string& p_body, const std::string& p_contentType);

private:
    struct Handle;
    std::unique_ptr<Handle> f_handle;
    HttpOptions f_options;
};

// The address made of the scheme ("https" when secure, else "http"), the site (a host with an
// optional port and path, such as "example.com/viewer/") and a path inside that site's folder
// (none: the site's own path is the address's), with query (key, value) pairs URL-encoded. Raises EHttpError
// when the site does not make a valid web address.
std::string http_make_url(bool secure, const std::string& site, const std::string& path,
                          const std::vector<std::pair<std::string, std::string>>& query = {});

} // namespace tv
