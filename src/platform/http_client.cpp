#include "platform/http_client.h"

#include "platform/text_utils.h"

#include <curl/curl.h>

#include <memory>
#include <string_view>

namespace tv {
namespace {

// libcurl's process-wide set-up, done once before the first handle.
void http_global_init() {
    struct CurlGlobal {
        CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    };
    static const CurlGlobal global;
}

using HttpUrlHandle = std::unique_ptr<CURLU, decltype(&curl_url_cleanup)>;

std::string http_url_part(CURLU* url, CURLUPart part) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK || text == nullptr) {
        return {};
    }
    std::string result(text);
    curl_free(text);
    return result;
}

// What the transfer's callbacks share: the answer's body with its cap, the progress callbacks, and
// the redirect rules with the reason of a refusal.
struct HttpTransfer {
    CURL* curl = nullptr;
    const HttpOptions* options = nullptr;
    std::string body;
    std::size_t cap = 0;
    bool too_large = false;
    // The host the request was sent to, and whether one of its addresses so far was https.
    std::string host;
    bool secure = false;
    long status = 0;
    std::string refused;
    // The current answer's header lines have all come (its empty line was seen).
    bool headers_done = false;
};

size_t http_write_body(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<HttpTransfer*>(user);
    const size_t length = size * count;
    if (transfer->body.size() + length > transfer->cap) {
        transfer->too_large = true;
        return 0; // ends the transfer with a write error
    }
    transfer->body.append(data, length);
    return length;
}

int http_progress(void* user, curl_off_t expected, curl_off_t received, curl_off_t to_send, curl_off_t sent) {
    const auto* transfer = static_cast<const HttpTransfer*>(user);
    const auto count = [](curl_off_t value) { return static_cast<std::uint64_t>(value < 0 ? 0 : value); };
    if (transfer->options->on_progress) {
        transfer->options->on_progress(count(received), count(expected));
    }
    if (transfer->options->on_send_progress && to_send > 0) {
        transfer->options->on_send_progress(count(sent), count(to_send));
    }
    return 0;
}

// Where a redirect leads, as its scheme and host; empty parts when it does not read as an address.
struct HttpRedirectTarget {
    std::string scheme;
    std::string host;
};

HttpRedirectTarget http_redirect_target(const std::string& from, std::string_view location) {
    HttpUrlHandle url(curl_url(), &curl_url_cleanup);
    if (!url || curl_url_set(url.get(), CURLUPART_URL, from.c_str(), 0) != CURLUE_OK) {
        return {};
    }
    // Set over the current address, a relative location resolves against it.
    if (curl_url_set(url.get(), CURLUPART_URL, std::string(location).c_str(), CURLU_NON_SUPPORT_SCHEME) !=
        CURLUE_OK) {
        return {};
    }
    return {ascii_lower(http_url_part(url.get(), CURLUPART_SCHEME)),
            ascii_lower(http_url_part(url.get(), CURLUPART_HOST))};
}

// The reason a redirect from the current address to the location is refused; empty when it may be
// followed.
std::string http_redirect_refusal(HttpTransfer& transfer, std::string_view location) {
    char* current = nullptr;
    curl_easy_getinfo(transfer.curl, CURLINFO_EFFECTIVE_URL, &current);
    const HttpRedirectTarget target = http_redirect_target(current != nullptr ? current : "", location);
    if (target.scheme != "http" && target.scheme != "https") {
        return format_message("The server redirected the request to an address of the scheme \"%s\", which "
                              "is refused.",
                              {target.scheme.empty() ? std::string("unknown") : target.scheme});
    }
    if (transfer.secure && target.scheme != "https") {
        return format_message(
            "The server redirected the request to a plain \"%s\" address, which is refused: "
            "a request made over https is never sent again in clear.",
            {target.scheme});
    }
    if (target.host != transfer.host) {
        return format_message("The server redirected the request to another host (%s), which is refused.",
                              {target.host});
    }
    transfer.secure = transfer.secure || target.scheme == "https";
    return {};
}

// Whether the code is the one libcurl ends a transfer with when a header line of the answer is
// longer than it takes (CURL_MAX_HTTP_HEADER): reported as running out of memory before libcurl
// 8.6, as too large since.
bool http_header_too_large(CURLcode code) {
#if LIBCURL_VERSION_NUM >= 0x080600
    if (code == CURLE_TOO_LARGE) {
        return true;
    }
#endif
    return code == CURLE_OUT_OF_MEMORY;
}

// Each answer's headers: the Location of a redirect is checked before libcurl may follow it.
size_t http_header(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<HttpTransfer*>(user);
    const size_t length = size * count;
    const std::string_view line(data, length);
    if (line.starts_with("HTTP/")) {
        curl_easy_getinfo(transfer->curl, CURLINFO_RESPONSE_CODE, &transfer->status);
        transfer->headers_done = false;
        return length;
    }
    if (line == "\r\n" || line == "\n") {
        transfer->headers_done = true;
        return length;
    }
    constexpr std::string_view kLocation = "location:";
    if (transfer->status < 300 || transfer->status >= 400 || line.size() < kLocation.size() ||
        !same_text_ascii(line.substr(0, kLocation.size()), kLocation)) {
        return length;
    }
    std::string_view location = line.substr(kLocation.size());
    while (!location.empty() && (location.front() == ' ' || location.front() == '\t')) {
        location.remove_prefix(1);
    }
    while (!location.empty() && (location.back() == '\r' || location.back() == '\n' ||
                                 location.back() == ' ' || location.back() == '\t')) {
        location.remove_suffix(1);
    }
    transfer->refused = http_redirect_refusal(*transfer, location);
    return transfer->refused.empty() ? length : 0; // a refusal ends the transfer before it is followed
}

using HttpEasyHandle = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;
using HttpMultiHandle = std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)>;
using HttpHeaderList = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;
using HttpMime = std::unique_ptr<curl_mime, decltype(&curl_mime_free)>;

HttpEasyHandle http_new_handle() {
    http_global_init();
    HttpEasyHandle handle(curl_easy_init(), &curl_easy_cleanup);
    if (!handle) {
        throw EHttpError("The HTTP client could not be initialised");
    }
    return handle;
}

HttpMultiHandle http_new_multi() {
    http_global_init();
    HttpMultiHandle multi(curl_multi_init(), &curl_multi_cleanup);
    if (!multi) {
        throw EHttpError("The HTTP client could not be initialised");
    }
    return multi;
}

void http_check_setup(CURLcode code) {
    if (code != CURLE_OK) {
        throw EHttpError(curl_easy_strerror(code));
    }
}

// How long the transfer loop waits for the sockets before it asks the cancel check again.
constexpr int kHttpCancelPollMs = 100;

// Runs the transfer on the multi handle (which keeps the connections between the requests of a
// session) and answers its result; a cancel check that says so ends it with EHttpCancelled.
CURLcode http_run(CURLM* multi, CURL* curl, const CancelCheck& cancelled) {
    if (cancelled && cancelled()) {
        throw EHttpCancelled();
    }
    if (curl_multi_add_handle(multi, curl) != CURLM_OK) {
        throw EHttpError("The HTTP client could not be initialised");
    }
    struct Detach {
        CURLM* multi;
        CURL* curl;
        ~Detach() { curl_multi_remove_handle(multi, curl); }
    } detach{multi, curl};
    int running = 1;
    while (true) {
        const CURLMcode performed = curl_multi_perform(multi, &running);
        if (performed != CURLM_OK) {
            throw EHttpError(curl_multi_strerror(performed));
        }
        if (running == 0) {
            break;
        }
        if (cancelled && cancelled()) {
            throw EHttpCancelled();
        }
        const CURLMcode polled = curl_multi_poll(multi, nullptr, 0, kHttpCancelPollMs, nullptr);
        if (polled != CURLM_OK) {
            throw EHttpError(curl_multi_strerror(polled));
        }
    }
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == curl) {
            return message->data.result;
        }
    }
    return CURLE_OK;
}

HttpAnswer http_perform(CURLM* multi, CURL* curl, const std::string& url, const HttpOptions& options) {
    // Every option of the exchange that matters for safety is set here, whatever the defaults of
    // the libcurl build are.
    HttpTransfer transfer;
    transfer.curl = curl;
    transfer.options = &options;
    transfer.cap = options.max_answer_bytes;
    {
        HttpUrlHandle parsed(curl_url(), &curl_url_cleanup);
        if (parsed &&
            curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK) {
            transfer.secure = ascii_lower(http_url_part(parsed.get(), CURLUPART_SCHEME)) == "https";
            transfer.host = ascii_lower(http_url_part(parsed.get(), CURLUPART_HOST));
        }
    }
    http_check_setup(curl_easy_setopt(curl, CURLOPT_URL, url.c_str()));
    http_check_setup(curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https"));
    http_check_setup(
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, transfer.secure ? "https" : "http,https"));
    http_check_setup(curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L));
    http_check_setup(curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L));
    http_check_setup(curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L));
    http_check_setup(curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L));
    if (!options.ca_file.empty()) {
        http_check_setup(curl_easy_setopt(curl, CURLOPT_CAINFO, options.ca_file.c_str()));
    }
    http_check_setup(curl_easy_setopt(curl, CURLOPT_NETRC, static_cast<long>(CURL_NETRC_IGNORED)));
    http_check_setup(curl_easy_setopt(curl, CURLOPT_COOKIEFILE, "")); // cookies kept in memory only
    http_check_setup(curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L));
    http_check_setup(curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, options.connect_timeout_ms));
    http_check_setup(curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, options.timeout_ms));
    http_check_setup(
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.max_answer_bytes)));
    http_check_setup(curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, options.stall_timeout_s > 0 ? 1L : 0L));
    http_check_setup(curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, options.stall_timeout_s));
    if (options.on_progress || options.on_send_progress) {
        http_check_setup(curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &http_progress));
        http_check_setup(curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer));
        http_check_setup(curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L));
    } else {
        http_check_setup(curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 1L));
    }

    HttpHeaderList headers(nullptr, &curl_slist_free_all);
    const auto add_header = [&headers](const std::string& line) {
        curl_slist* grown = curl_slist_append(headers.get(), line.c_str());
        if (grown == nullptr) {
            throw EHttpError("The HTTP client could not be initialised");
        }
        if (!headers) {
            headers.reset(grown); // the first entry starts the list; later ones extend it in place
        }
    };
    for (const auto& [name, value] : options.headers) {
        add_header(name + ": " + value);
    }
    // No "Expect: 100-continue" round trip before a large upload: the body goes at once.
    add_header("Expect:");
    http_check_setup(curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get()));

    http_check_setup(curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &http_write_body));
    http_check_setup(curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer));
    http_check_setup(curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &http_header));
    http_check_setup(curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer));
    char error_text[CURL_ERROR_SIZE] = {};
    http_check_setup(curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error_text));

    // A kept handle must not point at this call's buffers, lists or options afterwards, however
    // the call ends.
    struct Release {
        CURL* curl;
        ~Release() {
            curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
            curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
            curl_easy_setopt(curl, CURLOPT_WRITEDATA, nullptr);
            curl_easy_setopt(curl, CURLOPT_HEADERDATA, nullptr);
            curl_easy_setopt(curl, CURLOPT_XFERINFODATA, nullptr);
            curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 1L);
        }
    } release{curl};
    const CURLcode code = http_run(multi, curl, options.cancelled);
    if (!transfer.refused.empty()) {
        throw EHttpError(transfer.refused);
    }
    if (transfer.too_large || code == CURLE_FILESIZE_EXCEEDED) {
        throw EHttpError(format_message("The server's answer is larger than %d bytes",
                                        {std::to_string(options.max_answer_bytes)}));
    }
    if (!transfer.headers_done && http_header_too_large(code)) {
        throw EHttpError(format_message("The server's answer has a header too large for the client (more "
                                        "than %d bytes).",
                                        {std::to_string(CURL_MAX_HTTP_HEADER)}));
    }
    if (code != CURLE_OK) {
        throw EHttpError(error_text[0] != '\0' ? std::string(error_text) : curl_easy_strerror(code));
    }
    HttpAnswer answer;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
    answer.body = std::move(transfer.body);
    return answer;
}

} // namespace

HttpAnswer http_get(const std::string& url, const HttpOptions& options) {
    HttpMultiHandle multi = http_new_multi();
    HttpEasyHandle curl = http_new_handle();
    http_check_setup(curl_easy_setopt(curl.get(), CURLOPT_HTTPGET, 1L));
    return http_perform(multi.get(), curl.get(), url, options);
}

HttpAnswer http_post_form(const std::string& url, const std::vector<HttpFormPart>& parts,
                          const HttpOptions& options) {
    HttpMultiHandle multi = http_new_multi();
    HttpEasyHandle curl = http_new_handle();
    HttpMime mime(curl_mime_init(curl.get()), &curl_mime_free);
    if (!mime) {
        throw EHttpError("The HTTP client could not be initialised");
    }
    for (const HttpFormPart& part : parts) {
        curl_mimepart* field = curl_mime_addpart(mime.get());
        if (field == nullptr) {
            throw EHttpError("The HTTP client could not be initialised");
        }
        http_check_setup(curl_mime_name(field, part.name.c_str()));
        if (part.file_path.empty()) {
            http_check_setup(curl_mime_data(field, part.value.data(), part.value.size()));
            if (part.file_name.empty()) {
                continue;
            }
        } else {
            http_check_setup(curl_mime_filedata(field, part.file_path.c_str()));
        }
        http_check_setup(curl_mime_filename(field, part.file_name.c_str()));
        if (!part.content_type.empty()) {
            http_check_setup(curl_mime_type(field, part.content_type.c_str()));
        }
    }
    http_check_setup(curl_easy_setopt(curl.get(), CURLOPT_MIMEPOST, mime.get()));
    return http_perform(multi.get(), curl.get(), url, options);
}

namespace {

HttpAnswer http_perform_post_raw(CURLM* multi, CURL* curl, const std::string& url, const std::string& body,
                                 const std::string& content_type, const HttpOptions& options) {
    http_check_setup(curl_easy_setopt(curl, CURLOPT_POST, 1L));
    http_check_setup(
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size())));
    http_check_setup(curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data()));
    // A kept handle must not point at the caller's body afterwards.
    struct Release {
        CURL* curl;
        ~Release() { curl_easy_setopt(curl, CURLOPT_POSTFIELDS, nullptr); }
    } release{curl};
    HttpOptions withType = options;
    std::erase_if(withType.headers,
                  [](const auto& header) { return same_text_ascii(header.first, "Content-Type"); });
    withType.headers.emplace_back("Content-Type", content_type);
    return http_perform(multi, curl, url, withType);
}

} // namespace

HttpAnswer http_post_raw(const std::string& url, const std::string& body, const std::string& content_type,
                         const HttpOptions& options) {
    HttpMultiHandle multi = http_new_multi();
    HttpEasyHandle curl = http_new_handle();
    return http_perform_post_raw(multi.get(), curl.get(), url, body, content_type, options);
}

// The multi handle keeps the session's connections between its requests, the easy handle its
// cookies.
struct HttpSession::Handle {
    HttpMultiHandle multi = http_new_multi();
    HttpEasyHandle curl = http_new_handle();
};

HttpSession::HttpSession(HttpOptions p_options)
    : f_handle(std::make_unique<Handle>()), f_options(std::move(p_options)) {}

HttpSession::~HttpSession() = default;

HttpAnswer HttpSession::Get(const std::string& p_url) {
    http_check_setup(curl_easy_setopt(f_handle->curl.get(), CURLOPT_HTTPGET, 1L));
    return http_perform(f_handle->multi.get(), f_handle->curl.get(), p_url, f_options);
}

HttpAnswer HttpSession::PostRaw(const std::string& p_url, const std::string& p_body,
                                const std::string& p_contentType) {
    return http_perform_post_raw(f_handle->multi.get(), f_handle->curl.get(), p_url, p_body, p_contentType,
                                 f_options);
}

std::string http_make_url(bool secure, const std::string& site, const std::string& path,
                          const std::vector<std::pair<std::string, std::string>>& query) {
    const std::string scheme = secure ? "https" : "http";
    const auto refuse = [&site]() {
        return EHttpError(format_message("\"%s\" is not a valid web site address", {site}));
    };
    // The site is a host with an optional port and folder: a scheme, a login, a query or a
    // fragment of its own would change where or how the request goes.
    if (site.empty() || site.find("://") != std::string::npos ||
        site.find_first_of("@?#\\ \t\r\n") != std::string::npos) {
        throw refuse();
    }
    http_global_init();
    HttpUrlHandle url(curl_url(), &curl_url_cleanup);
    if (!url) {
        throw EHttpError("The HTTP client could not be initialised");
    }
    if (curl_url_set(url.get(), CURLUPART_URL, (scheme + "://" + site).c_str(), 0) != CURLUE_OK ||
        http_url_part(url.get(), CURLUPART_HOST).empty()) {
        throw refuse();
    }
    if (!path.empty()) {
        std::string folder = http_url_part(url.get(), CURLUPART_PATH);
        if (folder.empty() || folder.back() != '/') {
            folder += '/';
        }
        const std::string_view relative = std::string_view(path).substr(path.starts_with('/') ? 1 : 0);
        if (curl_url_set(url.get(), CURLUPART_PATH, (folder + std::string(relative)).c_str(),
                         CURLU_URLENCODE) != CURLUE_OK) {
            throw refuse();
        }
    }
    for (const auto& [key, value] : query) {
        if (curl_url_set(url.get(), CURLUPART_QUERY, (key + "=" + value).c_str(),
                         CURLU_APPENDQUERY | CURLU_URLENCODE) != CURLUE_OK) {
            throw refuse();
        }
    }
    return http_url_part(url.get(), CURLUPART_URL);
}

} // namespace tv
