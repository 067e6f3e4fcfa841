// LocalHttpServer.h -- a real HTTP(S) server on 127.0.0.1 at a free port, for client tests.
#pragma once

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace ph::test {

// Runs a cpp-httplib server on its own thread. Routes are registered by the constructor's
// callback before listening starts. Handlers that must hang call Hang(), which returns when the
// server is torn down, so the destructor never waits for a stuck handler.
class LocalHttpServer {
public:
    using Routes = std::function<void(httplib::Server&, LocalHttpServer&)>;

    explicit LocalHttpServer(Routes routes, std::unique_ptr<httplib::Server> server = nullptr)
        : m_server(server ? std::move(server) : std::make_unique<httplib::Server>()) {
        // Without it the server's separate header and body writes meet the client's delayed
        // acknowledgement, and every response waits about 40 ms.
        m_server->set_tcp_nodelay(true);
        routes(*m_server, *this);
        m_port = m_server->bind_to_any_port("127.0.0.1");
        if (m_port <= 0) return;
        m_thread = std::thread([this] { m_server->listen_after_bind(); });
        for (int i = 0; i < 2000 && !m_server->is_running(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    ~LocalHttpServer() {
        {
            std::lock_guard lock(m_mutex);
            m_released = true;
        }
        m_cv.notify_all();
        m_server->stop();
        if (m_thread.joinable()) m_thread.join();
    }

    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    bool Running() const { return m_port > 0 && m_server->is_running(); }
    int Port() const { return m_port; }
    std::string Url(const std::string& path, const char* scheme = "http",
                    const char* host = "127.0.0.1") const {
        return std::string(scheme) + "://" + host + ":" + std::to_string(m_port) + path;
    }

    // Blocks the calling handler until the server is torn down (or a minute has passed).
    void Hang() {
        std::unique_lock lock(m_mutex);
        m_cv.wait_for(lock, std::chrono::seconds(60), [this] { return m_released; });
    }
    // Blocks like Hang() for at most the given time; returns false when torn down meanwhile.
    bool Pause(std::chrono::milliseconds duration) {
        std::unique_lock lock(m_mutex);
        return !m_cv.wait_for(lock, duration, [this] { return m_released; });
    }

private:
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = -1;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_released = false;
};

// A TCP port on 127.0.0.1 that nothing listens on (taken from the system, then released).
inline int ClosedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof(addr);
    int port = -1;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0) {
        port = ntohs(addr.sin_port);
    }
    if (fd >= 0) ::close(fd);
    return port;
}

}  // namespace ph::test
