// A web server on 127.0.0.1 at a port the system chooses, run in a thread of the test: it records
// every request and answers each by the test's script. With HTTPS it serves a self-signed
// certificate for 127.0.0.1 made in a temporary folder, whose file CaFile() names for the client.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace tv::test {

struct RecordedFormField {
    std::string name;
    std::string content;
    std::string file_name;
    std::string content_type;
};

struct RecordedRequest {
    std::string method;
    std::string path; // without the query
    std::multimap<std::string, std::string> headers;
    std::multimap<std::string, std::string> query_values;
    std::vector<RecordedFormField> fields;
    // The request's body as received (empty for a multipart form, whose parts are in fields).
    std::string body;

    std::string Header(const std::string& name) const;
    std::string Query(const std::string& key) const;
    // The first form field of that name; an empty one when there is none.
    RecordedFormField Field(const std::string& name) const;
};

struct ScriptedAnswer {
    ScriptedAnswer() = default;
    ScriptedAnswer(int status_, std::string body_, int delay_ms_ = 0)
        : status(status_), body(std::move(body_)), delay_ms(delay_ms_) {}

    int status = 200;
    std::string body = "ok";
    std::string content_type = "text/html";
    int delay_ms = 0;     // waits this long before answering (less when the server stops first)
    std::string location; // a Location header when not empty
    // Further answer headers as (name, value), such as "Set-Cookie".
    std::vector<std::pair<std::string, std::string>> headers;
};

class LocalHttpServer {
public:
    using Script = std::function<ScriptedAnswer(const RecordedRequest&)>;

    // cert_folder: where the HTTPS certificate and key are written; empty for plain HTTP.
    explicit LocalHttpServer(const std::string& cert_folder = {});
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // Answers every later request (any path, GET or POST). By default: 200 "ok".
    void SetScript(Script script);
    // "127.0.0.1:port/": the site part of an address.
    std::string Site() const;
    // "http://127.0.0.1:port/" or "https://...".
    std::string Url() const;
    std::string CaFile() const { return f_caFile; }
    std::vector<RecordedRequest> Requests() const;
    // Stops answering and frees the port; later requests are refused.
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> f_impl;
    std::string f_caFile;
};

} // namespace tv::test
