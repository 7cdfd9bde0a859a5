/*
 * Accepts connections through a loopback listener and relays bytes between each client and the web
 * server behind it. Serve collects the request head first, because the request line decides the
 * route: a POST to the chosen path is counted and dropped, while other requests go to a new
 * backend socket and on to Pass. Waiting is done with short polls, so the shared stop flag set by
 * the destructor is noticed even when neither side sends.
 */
#include "support/closing_relay.h"

#include "support/loopback_listener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tv::test {

namespace {

// Bounds how long a waiting Receive or Pass can overlook the stop flag.
constexpr int kRelayPollMs = 50;

// Loops because send may take just part of the bytes. MSG_NOSIGNAL turns a closed peer into an
// error return instead of a SIGPIPE that would end the test process.
bool send_all(int p_socket, std::string_view p_bytes) {
    while (!p_bytes.empty()) {
        const ssize_t sent = send(p_socket, p_bytes.data(), p_bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        p_bytes.remove_prefix(static_cast<size_t>(sent));
    }
    return true;
}

} // namespace

struct ClosingRelay::Impl {
    int backendPort = 0;
    std::string path;
    std::atomic<bool> stop{false};
    std::atomic<int> closed{0};
    // Last: it goes first, before what its thread uses.
    std::unique_ptr<LoopbackListener> listener;

    // Waits for bytes on the socket; false when it closed, failed or the relay stops.
    bool Receive(int p_socket, std::string& pv_bytes) const {
        for (;;) {
            pollfd fd{p_socket, POLLIN, 0};
            const int ready = poll(&fd, 1, kRelayPollMs);
            if (stop)
                return false;
            // A timeout and an interrupted poll both land here and simply wait again.
            if (ready <= 0)
                continue;
            char chunk[16384];
            const ssize_t n = recv(p_socket, chunk, sizeof chunk, 0);
            if (n <= 0)
                return false;
            pv_bytes.append(chunk, static_cast<size_t>(n));
            return true;
        }
    }

    // Both ways until either side closes.
    void Pass(int p_client, int p_backend) const {
        while (!stop) {
            pollfd fds[2] = {{p_client, POLLIN, 0}, {p_backend, POLLIN, 0}};
            if (poll(fds, 2, kRelayPollMs) <= 0)
                continue;
            for (int i = 0; i < 2; ++i) {
                // A hang-up or error also leads to recv, which hands over what is still queued or
                // reports the end.
                if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0)
                    continue;
                char chunk[16384];
                const ssize_t n = recv(fds[i].fd, chunk, sizeof chunk, 0);
                // The other side is index 1 - i: bytes from 0 go to 1 and the reverse. The n <= 0
                // test comes first, so a negative count is not converted to a size.
                if (n <= 0 || !send_all(fds[1 - i].fd, std::string_view(chunk, static_cast<size_t>(n))))
                    return;
            }
        }
    }

    void Serve(int p_client) {
        std::string head;
        size_t headEnd = std::string::npos;
        while (headEnd == std::string::npos) {
            if (!Receive(p_client, head))
                return;
            // Searches the whole head again after each read, since the blank line can be split
            // across two reads.
            headEnd = head.find("\r\n\r\n");
        }
        const std::string line = head.substr(0, head.find("\r\n"));
        // The space or "?" after the path demands a full match: with "/upload.php", "POST
        // /upload.php?a=1" matches and "POST /upload.php5" does not.
        const bool closing =
            line.rfind("POST " + path + " ", 0) == 0 || line.rfind("POST " + path + "?", 0) == 0;
        if (closing) {
            // The body starts at headEnd + 4. With headEnd at 120 the loop runs until 125 bytes
            // are in, which is one byte of body. If the client ends first, the connection still
            // counts as closed.
            while (head.size() <= headEnd + 4)
                if (!Receive(p_client, head))
                    break;
            ++closed;
            return;
        }
        const int backend = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(backendPort));
        // The head goes out before Pass, as it was already taken off the client socket and may
        // hold body bytes too.
        if (backend >= 0 &&
            connect(backend, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
            send_all(backend, head))
            Pass(p_client, backend);
        if (backend >= 0)
            close(backend);
    }
};

ClosingRelay::ClosingRelay(const LocalHttpServer& p_server, std::string p_path)
    : f_impl(std::make_unique<Impl>()) {
    const std::string site = p_server.Site(); // "127.0.0.1:port/"
    f_impl->backendPort = std::stoi(site.substr(site.find(':') + 1));
    f_impl->path = std::move(p_path);
    // Created after the port and path are set, since a connection may reach Serve as soon as the
    // listener exists.
    f_impl->listener = std::make_unique<LoopbackListener>(
        "the relay", [impl = f_impl.get()](int p_client) { impl->Serve(p_client); });
}

ClosingRelay::~ClosingRelay() {
    // Raised before the listener goes, so that a connection waiting in poll leaves its loop.
    f_impl->stop = true;
    f_impl->listener.reset();
}

std::string ClosingRelay::Url() const {
    return "http://127.0.0.1:" + std::to_string(f_impl->listener->Port()) + "/";
}

int ClosingRelay::Closed() const {
    return f_impl->closed;
}

} // namespace tv::test
