// The listening side of the tests' own servers: a socket on 127.0.0.1 at a port the system
// chooses, whose connections a thread serves one after the other until the listener goes.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace tv::test {

class LoopbackListener {
public:
    // p_server names the server in the error raised when it cannot listen; p_serve is given each
    // connection's socket, on the listener's thread, and the socket is closed after it.
    LoopbackListener(const std::string& p_server, std::function<void(int)> p_serve);
    // Stops taking connections and waits for the thread: the connection being served must end
    // on its own (the server tells it first).
    ~LoopbackListener();
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    int Port() const { return f_port; }

private:
    int f_socket = -1;
    int f_port = 0;
    std::atomic<bool> f_stop{false};
    std::function<void(int)> f_serve;
    std::thread f_thread;
};

} // namespace tv::test
