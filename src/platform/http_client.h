// Plain HTTP(S) requests on libcurl: a GET and a POST of multipart form data, each answering the
// HTTP status and the body. Every request gets a new handle and a cookie store of its own in
// memory; HTTPS checks the server's certificate and host name; only http and https are spoken,
// also after a redirect; no authentication is ever offered. A connect time-out, a whole-request
// time-out and a cap on the answer's size keep a dead or hostile server from hanging the caller.
#pragma once

#include "platform/exceptions.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace tv {

// A request that did not come to an answer (no connection, refused certificate, time-out, answer
// too large, address refused). The message is libcurl's description of the failure.
class EHttpError : public Exception {
public:
    using Exception::Exception;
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
};

// One part of a multipart form: a text field, or a file part when file_path is set (its content
// read from that file and sent under file_name with the part type content_type).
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

// The address made of the scheme ("https" when secure, else "http"), the site (a host with an
// optional port and path, such as "example.com/viewer/") and a path inside that site's folder
// (none: the site's own path is the address's), with query (key, value) pairs URL-encoded. Raises EHttpError
// when the site does not make a valid web address.
std::string http_make_url(bool secure, const std::string& site, const std::string& path,
                          const std::vector<std::pair<std::string, std::string>>& query = {});

} // namespace tv
