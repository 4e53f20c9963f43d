/*
 * Maps HTTP requests to ScoreService calls and writes the answers back as JSON. Route() installs
 * the handlers at construction; then Bind() must succeed before Run() serves on the calling thread
 * until Stop(). A request is first counted against its address in the pre-routing handler and
 * reaches its route only when that gives no refusal. The routes run inside Guarded(), which turns
 * exceptions into 503 or 500 answers.
 */
#include "scores/ScoreServer.h"

#include "scores/RedisReply.h"
#include "scores/ScoreService.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdio>
#include <cstdlib>

namespace scores {

namespace {

void Send(httplib::Response& res, const ScoreService::Answer& answer)
{
    res.status = answer.status;
    if (answer.retryAfterSeconds > 0)
        res.set_header("Retry-After", std::to_string(answer.retryAfterSeconds));
    // A cached answer could show a stale leaderboard or keep a new player's token lying in a
    // cache.
    res.set_header("Cache-Control", "no-store");
    res.set_content(answer.body.dump(), "application/json");
}

std::string Bearer(const httplib::Request& req)
{
    const std::string header = req.get_header_value("Authorization");
    static constexpr const char PREFIX[] = "Bearer ";
    // rfind() with position 0 can match only at the start, so this is a prefix test. sizeof counts
    // the closing NUL, hence the - 1: seven characters go and "Bearer ab.cd" gives "ab.cd". A
    // missing header or another scheme gives an empty string, which Authenticate() turns down for
    // want of a dot.
    return header.rfind(PREFIX, 0) == 0 ? header.substr(sizeof PREFIX - 1) : std::string();
}

void StoreDown(httplib::Response& res, const RedisUnavailable& e)
{
    std::fprintf(stderr, "tilehaven-scores: %s\n", e.what());
    Send(res, {503, {{"error", "the score store is unavailable; try again later"}, {"code", "store_unavailable"}}, 5});
}

// Redis down is the one failure a client should simply retry; anything else is our fault.
template <typename Handler> void Guarded(httplib::Response& res, Handler handler)
{
    try {
        // Send() stands inside the try as well: dump() throws on text that is not valid UTF-8, and
        // that too becomes a 500.
        Send(res, handler());
    } catch (const RedisUnavailable& e) {
        StoreDown(res, e);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tilehaven-scores: %s\n", e.what());
        Send(res, {500, {{"error", "internal error"}, {"code", "internal"}}, 0});
    }
}

// A hack: Debian's cpp-httplib is built with a listen backlog of 5, so two hundred clients
// connecting at once see refused and retried connections. Linux lets listen() be called
// again on a listening socket to raise its backlog; the socket is found as the one of
// this process that listens on `port`.
void RaiseBacklog(int port)
{
    // This directory has one entry for each open descriptor, named by its number.
    DIR* fds = opendir("/proc/self/fd");
    if (!fds)
        return;
    while (const dirent* entry = readdir(fds)) {
        const int fd = std::atoi(entry->d_name);
        int listening = 0;
        socklen_t size = sizeof listening;
        sockaddr_storage address{};
        socklen_t addressSize = sizeof address;
        // atoi() makes 0 of "." and "..", so the fd <= 2 test drops them along with the standard
        // streams. getsockopt() fails on files and pipes, and SO_ACCEPTCONN is 0 for client
        // connections, which leaves the listening sockets.
        if (fd <= 2 || getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &size) != 0 || !listening ||
            getsockname(fd, reinterpret_cast<sockaddr*>(&address), &addressSize) != 0)
            continue;
        // Ports are stored in network byte order. The -1 for other address families equals no
        // port.
        const int bound = address.ss_family == AF_INET ? ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port)
            : address.ss_family == AF_INET6            ? ntohs(reinterpret_cast<sockaddr_in6*>(&address)->sin6_port)
                                                       : -1;
        if (bound == port)
            listen(fd, SOMAXCONN);
    }
    closedir(fds);
}

} // namespace

ScoreServer::ScoreServer(ScoreService& service, Config config)
    : m_service(service)
    , m_config(config)
    , m_http(std::make_unique<httplib::Server>())
{
    Route();
}

ScoreServer::~ScoreServer()
{
    Stop();
}

void ScoreServer::Route()
{
    httplib::Server& http = *m_http;
    const std::size_t threads = m_config.threads == 0 ? 1 : m_config.threads;
    // The server calls this when it starts to listen and owns the queue it gets, so nothing here
    // deletes it.
    http.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    http.set_payload_max_length(m_config.maxBodyBytes);
    http.set_keep_alive_max_count(100'000);
    // A kept-alive connection occupies a pool thread; ten idle seconds give the thread back.
    http.set_keep_alive_timeout(10);
    http.set_read_timeout(10, 0);
    http.set_write_timeout(10, 0);
    http.set_tcp_nodelay(true);

    const bool forwarded = m_config.trustForwardedFor;
    // Gives the address that rate limits count by. Each proxy appends the peer it saw, so only the
    // last entry comes from the nearest proxy; earlier ones may be whatever the client sent. "a,
    // b, c" gives "c". The cut to 64 characters bounds the Redis key built from it. The flag is
    // captured by value because the handlers outlive Route().
    const auto address = [forwarded](const httplib::Request& req) {
        if (forwarded) {
            const std::string chain = req.get_header_value("X-Forwarded-For");
            if (!chain.empty()) {
                const std::size_t comma = chain.rfind(',');
                std::string last = comma == std::string::npos ? chain : chain.substr(comma + 1);
                last.erase(0, last.find_first_not_of(' '));
                return last.substr(0, 64);
            }
        }
        return req.remote_addr;
    };

    // Handled ends the request with the response set here; Unhandled lets routing go on. Health
    // checks and unknown paths are counted too.
    http.set_pre_routing_handler([this, address](const httplib::Request& req, httplib::Response& res) {
        try {
            if (const std::optional<ScoreService::Answer> refusal = m_service.CountAddress(address(req))) {
                Send(res, *refusal);
                return httplib::Server::HandlerResponse::Handled;
            }
        } catch (const RedisUnavailable& e) {
            StoreDown(res, e);
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });

    http.Post("/v1/players", [this, address](const httplib::Request& req, httplib::Response& res) {
        Guarded(res, [&] { return m_service.AddPlayer(req.body, address(req)); });
    });
    http.Post("/v1/games", [this](const httplib::Request& req, httplib::Response& res) {
        Guarded(res, [&] { return m_service.AddGame(Bearer(req), req.body); });
    });
    http.Post(R"(/v1/games/([^/]+)/result)", [this](const httplib::Request& req, httplib::Response& res) {
        Guarded(res, [&] { return m_service.AddResult(req.matches[1], Bearer(req), req.body); });
    });
    // An absent query parameter reads as an empty string: Top() then takes its default number of
    // rows, while Percent() refuses.
    http.Get(R"(/v1/boards/([^/]+)/top)", [this](const httplib::Request& req, httplib::Response& res) {
        Guarded(res, [&] { return m_service.Top(req.matches[1], req.get_param_value("n")); });
    });
    http.Get(R"(/v1/boards/([^/]+)/percent)", [this](const httplib::Request& req, httplib::Response& res) {
        Guarded(res, [&] { return m_service.Percent(req.matches[1], req.get_param_value("score")); });
    });
    http.Get("/v1/health",
        [this](const httplib::Request&, httplib::Response& res) { Guarded(res, [&] { return m_service.Health(); }); });

    // Unknown routes, wrong methods and bodies over the limit get JSON as well.
    http.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // The library calls this for error statuses in general, including refusals that Send() has
        // already given a body; those must stay as they are.
        if (!res.body.empty())
            return;
        const char* code = res.status == 413 ? "too_large" : res.status == 404 ? "not_found" : "bad_request";
        const char* error = res.status == 413 ? "the body is too large"
            : res.status == 404               ? "no such route"
                                              : "bad request";
        res.set_content(nlohmann::json{{"error", error}, {"code", code}}.dump(), "application/json");
    });
}

bool ScoreServer::Bind(const std::string& host, int port)
{
    // A failed bind leaves m_port at 0 or sets it negative, so one test below covers both
    // branches.
    if (port == 0) {
        m_port = m_http->bind_to_any_port(host);
    } else if (m_http->bind_to_port(host, port)) {
        m_port = port;
    }
    if (m_port <= 0)
        return false;
    // This has to follow the bind, since RaiseBacklog() finds the socket by its port and only once
    // it listens.
    RaiseBacklog(m_port);
    return true;
}

void ScoreServer::Run()
{
    m_http->listen_after_bind();
}

void ScoreServer::Stop()
{
    // Before Run() has started this does nothing, and it does not keep a later Run() from serving.
    if (m_http->is_running())
        m_http->stop();
}

bool ScoreServer::IsRunning() const
{
    return m_http->is_running();
}

} // namespace scores
