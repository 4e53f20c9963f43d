#pragma once

#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

// A cpp-httplib server on 127.0.0.1 at a free port, answering on its own threads from
// Start() (which returns once it listens) until Stop() or the object goes. Add the routes to
// Http() before Start().
class LocalWebServer {
public:
    LocalWebServer() = default;
    ~LocalWebServer() { Stop(); }
    LocalWebServer(const LocalWebServer&) = delete;
    LocalWebServer& operator=(const LocalWebServer&) = delete;

    httplib::Server& Http() { return m_server; }

    // False when no port could be bound.
    bool Start()
    {
        m_port = m_server.bind_to_any_port("127.0.0.1");
        if (m_port <= 0)
            return false;
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // stop() does nothing to a server not yet listening, which would then never end.
        while (!m_server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return true;
    }
    void Stop()
    {
        if (m_thread.joinable()) {
            m_server.stop();
            m_thread.join();
        }
    }

    int Port() const { return m_port; }
    // "http://127.0.0.1:PORT" followed by `path`.
    std::string Url(const std::string& path) const
    {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }

private:
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
};
