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

struct HttpBodySink {
    std::string body;
    std::size_t cap = 0;
    bool too_large = false;
};

size_t http_write_body(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<HttpBodySink*>(user);
    const size_t length = size * count;
    if (sink->body.size() + length > sink->cap) {
        sink->too_large = true;
        return 0; // ends the transfer with a write error
    }
    sink->body.append(data, length);
    return length;
}

int http_progress(void* user, curl_off_t expected, curl_off_t received, curl_off_t /*ul_total*/,
                  curl_off_t /*ul_now*/) {
    const auto* options = static_cast<const HttpOptions*>(user);
    options->on_progress(static_cast<std::uint64_t>(received < 0 ? 0 : received),
                         static_cast<std::uint64_t>(expected < 0 ? 0 : expected));
    return 0;
}

using HttpEasyHandle = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;
using HttpHeaderList = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;
using HttpMime = std::unique_ptr<curl_mime, decltype(&curl_mime_free)>;
using HttpUrlHandle = std::unique_ptr<CURLU, decltype(&curl_url_cleanup)>;

HttpEasyHandle http_new_handle() {
    http_global_init();
    HttpEasyHandle handle(curl_easy_init(), &curl_easy_cleanup);
    if (!handle) {
        throw EHttpError("The HTTP client could not be initialised");
    }
    return handle;
}

void http_check_setup(CURLcode code) {
    if (code != CURLE_OK) {
        throw EHttpError(curl_easy_strerror(code));
    }
}

HttpAnswer http_perform(CURL* curl, const std::string& url, const HttpOptions& options) {
    // Every option of the exchange that matters for safety is set here, whatever the defaults of
    // the libcurl build are.
    http_check_setup(curl_easy_setopt(curl, CURLOPT_URL, url.c_str()));
    http_check_setup(curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https"));
    http_check_setup(curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"));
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
    if (options.on_progress) {
        http_check_setup(curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &http_progress));
        http_check_setup(curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &options));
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

    HttpBodySink sink;
    sink.cap = options.max_answer_bytes;
    http_check_setup(curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &http_write_body));
    http_check_setup(curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink));
    char error_text[CURL_ERROR_SIZE] = {};
    http_check_setup(curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error_text));

    const CURLcode code = curl_easy_perform(curl);
    // A kept handle must not point at this call's buffers, lists or options afterwards.
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, nullptr);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, nullptr);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 1L);
    if (sink.too_large || code == CURLE_FILESIZE_EXCEEDED) {
        throw EHttpError(format_message("The server's answer is larger than %d bytes",
                                        {std::to_string(options.max_answer_bytes)}));
    }
    if (code != CURLE_OK) {
        throw EHttpError(error_text[0] != '\0' ? std::string(error_text) : curl_easy_strerror(code));
    }
    HttpAnswer answer;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
    answer.body = std::move(sink.body);
    return answer;
}

std::string http_url_part(CURLU* url, CURLUPart part) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK || text == nullptr) {
        return {};
    }
    std::string result(text);
    curl_free(text);
    return result;
}

} // namespace

HttpAnswer http_get(const std::string& url, const HttpOptions& options) {
    HttpEasyHandle curl = http_new_handle();
    http_check_setup(curl_easy_setopt(curl.get(), CURLOPT_HTTPGET, 1L));
    return http_perform(curl.get(), url, options);
}

HttpAnswer http_post_form(const std::string& url, const std::vector<HttpFormPart>& parts,
                          const HttpOptions& options) {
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
            continue;
        }
        http_check_setup(curl_mime_filedata(field, part.file_path.c_str()));
        http_check_setup(curl_mime_filename(field, part.file_name.c_str()));
        if (!part.content_type.empty()) {
            http_check_setup(curl_mime_type(field, part.content_type.c_str()));
        }
    }
    http_check_setup(curl_easy_setopt(curl.get(), CURLOPT_MIMEPOST, mime.get()));
    return http_perform(curl.get(), url, options);
}

namespace {

HttpAnswer http_perform_post_raw(CURL* curl, const std::string& url, const std::string& body,
                                 const std::string& content_type, const HttpOptions& options) {
    http_check_setup(curl_easy_setopt(curl, CURLOPT_POST, 1L));
    http_check_setup(
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size())));
    http_check_setup(curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data()));
    HttpOptions withType = options;
    std::erase_if(withType.headers,
                  [](const auto& header) { return same_text_ascii(header.first, "Content-Type"); });
    withType.headers.emplace_back("Content-Type", content_type);
    HttpAnswer answer = http_perform(curl, url, withType);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, nullptr);
    return answer;
}

} // namespace

HttpAnswer http_post_raw(const std::string& url, const std::string& body, const std::string& content_type,
                         const HttpOptions& options) {
    HttpEasyHandle curl = http_new_handle();
    return http_perform_post_raw(curl.get(), url, body, content_type, options);
}

struct HttpSession::Handle {
    HttpEasyHandle curl = http_new_handle();
};

HttpSession::HttpSession(HttpOptions p_options)
    : f_handle(std::make_unique<Handle>()), f_options(std::move(p_options)) {}

HttpSession::~HttpSession() = default;

HttpAnswer HttpSession::Get(const std::string& p_url) {
    http_check_setup(curl_easy_setopt(f_handle->curl.get(), CURLOPT_HTTPGET, 1L));
    return http_perform(f_handle->curl.get(), p_url, f_options);
}

HttpAnswer HttpSession::PostRaw(const std::string& p_url, const std::string& p_body,
                                const std::string& p_contentType) {
    return http_perform_post_raw(f_handle->curl.get(), p_url, p_body, p_contentType, f_options);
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
