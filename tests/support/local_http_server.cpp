/*
 * Runs an httplib server on a loopback port and answers from a script the test may replace at any
 * moment. Each request is copied into a RecordedRequest, stored, then given to the current script,
 * whose ScriptedAnswer fills the response. One mutex guards the script, the recorded requests and
 * the stop flag, which the test's thread shares with the server's handler threads. For HTTPS the
 * constructor first writes a new certificate and key, because the server loads both by file path.
 * The constructor returns once the server is running, and Stop has to join its thread before the
 * state goes away.
 */
#include "support/local_http_server.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <stdexcept>
#include <thread>

namespace tv::test {
namespace {

std::string lower_text(std::string text) {
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char above 127 may have.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

void add_certificate_extension(X509* certificate, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (extension == nullptr || X509_add_ext(certificate, extension, -1) != 1) {
        throw std::runtime_error("test certificate: extension refused");
    }
    X509_EXTENSION_free(extension);
}

// The writer returns 1 on success, as OpenSSL's PEM functions do. The file is closed before that
// result is looked at, so a failed write does not leave it open.
void write_pem(const std::string& path, const std::function<int(FILE*)>& writer) {
    FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr) {
        throw std::runtime_error("test certificate: cannot write " + path);
    }
    const int written = writer(file);
    std::fclose(file);
    if (written != 1) {
        throw std::runtime_error("test certificate: cannot write " + path);
    }
}

// A self-signed certificate for the address 127.0.0.1, valid for a day, with its key.
void write_self_signed_certificate(const std::string& certificate_path, const std::string& key_path) {
    EVP_PKEY* key = EVP_EC_gen("prime256v1");
    X509* certificate = X509_new();
    if (key == nullptr || certificate == nullptr) {
        throw std::runtime_error("test certificate: OpenSSL refused");
    }
    // Versions count from zero: 2 means X.509 v3, the version that allows extensions.
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    // Validity starts 3600 seconds in the past, so a small clock difference does not make the
    // certificate "not yet valid".
    X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 86400);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                               -1, -1, 0);
    X509_set_issuer_name(certificate, name);
    // Clients check an IP address against the subject alternative name, and CA:TRUE lets the same
    // file serve as the client's trusted root.
    add_certificate_extension(certificate, NID_subject_alt_name, "IP:127.0.0.1");
    add_certificate_extension(certificate, NID_basic_constraints, "critical,CA:TRUE");
    // Signing comes last because the signature covers every field and extension set above.
    // X509_sign returns the signature's size, so only 0 means failure.
    if (X509_sign(certificate, key, EVP_sha256()) == 0) {
        throw std::runtime_error("test certificate: signing failed");
    }
    write_pem(certificate_path, [certificate](FILE* file) { return PEM_write_X509(file, certificate); });
    write_pem(key_path, [key](FILE* file) {
        return PEM_write_PrivateKey(file, key, nullptr, nullptr, 0, nullptr, nullptr);
    });
    X509_free(certificate);
    EVP_PKEY_free(key);
}

} // namespace

std::string RecordedRequest::Header(const std::string& name) const {
    // Handle stores header names in lower case, so "Content-Type" is looked up as "content-type".
    // A missing header and an empty one both give an empty string.
    const auto found = headers.find(lower_text(name));
    return found == headers.end() ? std::string() : found->second;
}

std::string RecordedRequest::Query(const std::string& key) const {
    // Unlike header names, query keys are matched with their case as received.
    const auto found = query_values.find(key);
    return found == query_values.end() ? std::string() : found->second;
}

RecordedFormField RecordedRequest::Field(const std::string& name) const {
    for (const RecordedFormField& field : fields) {
        if (field.name == name) {
            return field;
        }
    }
    return {};
}

struct LocalHttpServer::Impl {
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = 0;
    bool secure = false;
    mutable std::mutex mutex;
    // A late answer waits on this, so that stopping the server ends the wait at once.
    std::condition_variable stopping;
    bool stopped = false;
    Script script;
    std::vector<RecordedRequest> requests;

    void Handle(const httplib::Request& request, httplib::Response& response) {
        RecordedRequest recorded;
        recorded.method = request.method;
        recorded.path = request.path;
        for (const auto& [name, value] : request.headers) {
            recorded.headers.emplace(lower_text(name), value);
        }
        for (const auto& [key, value] : request.params) {
            recorded.query_values.emplace(key, value);
        }
        if (request.files.empty()) {
            recorded.body = request.body;
        }
        for (const auto& [name, file] : request.files) {
            recorded.fields.push_back({file.name, file.content, file.filename, file.content_type});
        }
        Script current;
        {
            // The request is recorded before it is answered, so a client that has its answer will
            // find the request in Requests(). The script is copied and called after the lock is
            // released: it may then call SetScript or Requests itself without a deadlock.
            const std::lock_guard lock(mutex);
            requests.push_back(recorded);
            current = script;
        }
        const ScriptedAnswer answer = current ? current(recorded) : ScriptedAnswer{};
        if (answer.delay_ms > 0) {
            std::unique_lock lock(mutex);
            // The wait releases the mutex, so other requests go on meanwhile. With a delay of 5000
            // ms and a Stop after 100 ms, it ends at about 100 ms; if the flag is already set it
            // does not wait at all.
            stopping.wait_for(lock, std::chrono::milliseconds(answer.delay_ms), [this] { return stopped; });
        }
        response.status = answer.status;
        if (!answer.location.empty()) {
            response.set_header("Location", answer.location);
        }
        for (const auto& [name, value] : answer.headers) {
            response.set_header(name, value);
        }
        response.set_content(answer.body, answer.content_type);
    }
};

LocalHttpServer::LocalHttpServer(const std::string& cert_folder) : f_impl(std::make_unique<Impl>()) {
    if (cert_folder.empty()) {
        f_impl->server = std::make_unique<httplib::Server>();
    } else {
        f_caFile = cert_folder + "/server-cert.pem";
        const std::string key_file = cert_folder + "/server-key.pem";
        write_self_signed_certificate(f_caFile, key_file);
        f_impl->server = std::make_unique<httplib::SSLServer>(f_caFile.c_str(), key_file.c_str());
        f_impl->secure = true;
    }
    httplib::Server& server = *f_impl->server;
    // The handler keeps a plain pointer to Impl, which stays valid because the destructor joins
    // the server's thread before f_impl is released.
    const auto handler = [impl = f_impl.get()](const httplib::Request& request, httplib::Response& response) {
        impl->Handle(request, response);
    };
    server.Get(".*", handler);
    server.Post(".*", handler);
    // Binding happens here, ahead of the thread, so the port is known and a failure can still be
    // thrown to the test.
    f_impl->port = server.bind_to_any_port("127.0.0.1");
    if (f_impl->port <= 0) {
        throw std::runtime_error("local test server: no port");
    }
    f_impl->thread = std::thread([&server]() { server.listen_after_bind(); });
    // Without this wait, a Stop right after construction could reach a server that is not yet
    // running and then join a thread that goes on listening.
    while (!server.is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

LocalHttpServer::~LocalHttpServer() {
    Stop();
}

void LocalHttpServer::SetScript(Script script) {
    const std::lock_guard lock(f_impl->mutex);
    f_impl->script = std::move(script);
}

std::string LocalHttpServer::Site() const {
    return "127.0.0.1:" + std::to_string(f_impl->port) + "/";
}

std::string LocalHttpServer::Url() const {
    return (f_impl->secure ? "https://" : "http://") + Site();
}

std::vector<RecordedRequest> LocalHttpServer::Requests() const {
    // The caller gets a copy, which requests arriving later do not change.
    const std::lock_guard lock(f_impl->mutex);
    return f_impl->requests;
}

void LocalHttpServer::Stop() {
    {
        // The flag is set under the mutex so that a handler about to wait cannot miss the
        // notification. Delayed handlers are woken first, since the join would otherwise last as
        // long as their delays. A second call finds no joinable thread and leaves the server
        // alone.
        const std::lock_guard lock(f_impl->mutex);
        f_impl->stopped = true;
    }
    f_impl->stopping.notify_all();
    if (f_impl->thread.joinable()) {
        f_impl->server->stop();
        f_impl->thread.join();
    }
}

} // namespace tv::test
