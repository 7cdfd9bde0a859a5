// A relay on 127.0.0.1, at a port the system chooses, in front of a local web server: it passes
// each connection on to the server both ways, except one whose request is a POST to the given
// path. That connection is closed without an answer once the request's head and the start of its
// body have arrived, as a server that goes away in the middle of an upload.
#pragma once

#include "support/local_http_server.h"

#include <memory>
#include <string>

namespace tv::test {

class ClosingRelay {
public:
    // p_path: the path closed ("/upload.php"), compared with the request line's target.
    ClosingRelay(const LocalHttpServer& p_server, std::string p_path);
    ~ClosingRelay();
    ClosingRelay(const ClosingRelay&) = delete;
    ClosingRelay& operator=(const ClosingRelay&) = delete;

    // "http://127.0.0.1:port/".
    std::string Url() const;
    // The connections closed so far.
    int Closed() const;

private:
    struct Impl;
    std::unique_ptr<Impl> f_impl;
};

} // namespace tv::test
