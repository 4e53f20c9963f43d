#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace httplib {
class Server;
}

namespace scores {

class ScoreService;

// The protocol over HTTP (cpp-httplib): the routes of /v1/, bodies bounded, every answer
// JSON. Requests run on a pool of threads that mostly wait on Redis; the service hands
// their replays to its own pool. Plain HTTP: TLS belongs to a reverse proxy in front.
class ScoreServer {
public:
    struct Config {
        std::size_t threads = 256; // one per open connection; keep-alive holds them
        std::size_t maxBodyBytes = 1 << 20; // a result of 100000 moves fits
        bool trustForwardedFor = false; // behind a proxy: the client is X-Forwarded-For's last entry
    };

    ScoreServer(ScoreService& service, Config config);
    ~ScoreServer();
    ScoreServer(const ScoreServer&) = delete;
    ScoreServer& operator=(const ScoreServer&) = delete;

    // Binds the address (port 0: any free port); false when it cannot.
    bool Bind(const std::string& host, int port);
    int Port() const { return m_port; }
    // Answers until Stop(), on the calling thread and the pool.
    void Run();
    void Stop();
    bool IsRunning() const;

private:
    void Route();

    ScoreService& m_service;
    Config m_config;
    std::unique_ptr<httplib::Server> m_http;
    int m_port = 0;
};

} // namespace scores
