/*
 * Accepts loopback TCP connections on one thread and passes each socket to a callback, closing it
 * when the callback returns. The socket is already listening when the thread starts, so clients
 * may connect as soon as the constructor returns. The destructor sets a flag that the thread reads
 * between connections.
 */
#include "support/loopback_listener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <utility>

namespace tv::test {

namespace {

// How often the thread looks whether the listener goes while no connection comes.
constexpr int kListenerPollMs = 50;

} // namespace

LoopbackListener::LoopbackListener(const std::string& p_server, std::function<void(int)> p_serve)
    : f_serve(std::move(p_serve)) {
    f_socket = socket(AF_INET, SOCK_STREAM, 0);
    if (f_socket < 0)
        throw std::runtime_error("no socket for " + p_server);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    // Port 0 asks the system for a free port; getsockname then reads back which one was given.
    if (bind(f_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(f_socket, 4) != 0 ||
        getsockname(f_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        // The destructor does not run when a constructor throws, so the socket is closed here.
        close(f_socket);
        throw std::runtime_error(p_server + " cannot listen");
    }
    f_port = ntohs(address.sin_port);
    f_thread = std::thread([this] {
        while (!f_stop) {
            pollfd fd{f_socket, POLLIN, 0};
            // A timeout (0) or an error (below 0) leads back to the test of f_stop.
            if (poll(&fd, 1, kListenerPollMs) <= 0)
                continue;
            const int client = accept(f_socket, nullptr, nullptr);
            if (client < 0)
                continue;
            f_serve(client);
            close(client);
        }
    });
}

LoopbackListener::~LoopbackListener() {
    f_stop = true;
    f_thread.join();
    // Closed after the join, as the thread polls this socket until it ends.
    close(f_socket);
}

} // namespace tv::test
