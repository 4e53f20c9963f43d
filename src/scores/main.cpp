// tilehaven-scores: the shared leaderboard. Builds its parts in order (Redis pool, store,
// replay pool, service, HTTP server) and ends them in reverse.

#include "scores/RedisAddress.h"
#include "scores/RedisClient.h"
#include "scores/RedisPool.h"
#include "scores/ReplayPool.h"
#include "scores/ScoreServer.h"
#include "scores/ScoreService.h"
#include "scores/ScoreStore.h"

#include <CLI/CLI.hpp>

#include <cctype>
#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <thread>

namespace {

std::string AddressCheck(const std::string& text)
{
    // CLI11 takes an empty string as a pass and any other text as the error to show.
    return scores::RedisAddress::Parse(text) ? std::string() : "expected HOST:PORT, got " + text;
}

bool IsBoardName(const std::string& name)
{
    if (name.empty() || name.size() > 64)
        return false;
    // The cast matters: isalnum is undefined for a negative char, which a byte above 127 can be.
    for (const char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.')
            return false;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    std::string listen = "127.0.0.1:8600";
    std::string redis = "127.0.0.1:6379";
    scores::ScoreService::Config service;
    scores::ScoreServer::Config server;
    std::vector<std::string> boards;
    // hardware_concurrency may answer 0 when the count is unknown; the maximum keeps at least one
    // replay thread.
    std::size_t replayThreads = std::max(1u, std::thread::hardware_concurrency());
    std::size_t redisConnections = 128;
    int redisTimeoutMs = 2000;

    CLI::App app{"tilehaven-scores: the shared leaderboard; replays every game before it ranks it"};
    app.add_option("--listen", listen, "HOST:PORT to answer on")->check(AddressCheck)->capture_default_str();
    app.add_option("--redis", redis, "HOST:PORT of Redis, or of any node of a Redis Cluster")
        ->check(AddressCheck)
        ->capture_default_str();
    app.add_option("--board", boards, "a leaderboard to keep (repeat for more; default tilehaven_best_score)")
        ->check([](const std::string& b) {
            return IsBoardName(b) ? std::string() : "a board name is 1 to 64 of A-Z a-z 0-9 _ - .";
        });
    app.add_option("--http-threads", server.threads, "request threads; each open connection holds one")
        ->check(CLI::Range(1, 4096))
        ->capture_default_str();
    app.add_option("--replay-threads", replayThreads, "threads that replay games (default: one per core)")
        ->check(CLI::Range(1, 1024));
    app.add_option("--redis-connections", redisConnections, "Redis clients shared by the request threads")
        ->check(CLI::Range(1, 4096))
        ->capture_default_str();
    app.add_option("--redis-timeout-ms", redisTimeoutMs, "how long a Redis command may take")
        ->check(CLI::Range(10, 60000))
        ->capture_default_str();
    app.add_option("--max-moves", service.maxMoves, "the most steps one result may hold")
        ->check(CLI::Range(1, 1000000))
        ->capture_default_str();
    app.add_option("--player-rate", service.playerPerMinute, "requests a minute per player (0: no limit)")
        ->check(CLI::Range(0, 1000000))
        ->capture_default_str();
    app.add_option("--address-rate", service.addressPerMinute, "requests a minute per address (0: no limit)")
        ->check(CLI::Range(0, 1000000))
        ->capture_default_str();
    app.add_option("--register-rate", service.registrationsPerHour, "new players an hour per address (0: no limit)")
        ->check(CLI::Range(0, 1000000))
        ->capture_default_str();
    app.add_flag("--forwarded-for", server.trustForwardedFor,
        "take the client's address from X-Forwarded-For (only behind a reverse proxy that sets it)");
    // On a bad option or --help this macro returns from main, before any thread or connection is
    // made.
    CLI11_PARSE(app, argc, argv);
    // The names are gathered in a list of their own, so the configured default boards stay when no
    // --board is given.
    if (!boards.empty())
        service.boards = boards;
    // Eight bytes a move plus 4096 for the rest, but at least 64 KiB. The floor holds up to 7680
    // moves (7680 * 8 + 4096 = 65536); 10000 moves allow 84096 bytes. It must follow parsing,
    // which sets maxMoves.
    server.maxBodyBytes = std::max<std::size_t>(64 * 1024, service.maxMoves * 8 + 4096);

    // SIGINT and SIGTERM end the server from a thread of their own; every thread made after
    // this inherits the blocked mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // sigwait in the stopper needs both signals blocked in every thread; in a thread that left
    // them open, the default action would end the process without a clean stop.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Writing to a connection the other side has closed then fails with an error instead of ending
    // the process.
    std::signal(SIGPIPE, SIG_IGN);

    // AddressCheck has already refused command-line text that Parse cannot read, so the results
    // are dereferenced without another test.
    const scores::RedisAddress listenAddress = *scores::RedisAddress::Parse(listen);
    const scores::RedisAddress redisAddress = *scores::RedisAddress::Parse(redis);
    // The store holds a reference to the pool, so the pool has to be declared before it and
    // outlive it.
    scores::RedisPool pool(redisAddress, redisConnections, std::chrono::milliseconds(redisTimeoutMs));
    scores::ScoreStore store(pool);
    scores::ReplayPool replays(replayThreads);
    scores::ScoreService scoreService(store, replays, service);
    scores::ScoreServer http(scoreService, server);

    std::string mode = "unreachable for now; requests get 503 until it answers";
    // This probe only words the start-up line. When Redis cannot be reached the error is printed,
    // `mode` keeps its first text and the server starts all the same.
    try {
        scores::RedisPool::Lease client = pool.Borrow();
        mode = client->Command({}, {"PING"}).text == "PONG" ? (client->IsCluster() ? "cluster" : "single server")
                                                            : "answers oddly";
    } catch (const scores::RedisUnavailable& e) {
        std::fprintf(stderr, "tilehaven-scores: %s\n", e.what());
    }
    // Binding comes before the stopper thread is made: returning from here with a joinable
    // std::thread would call std::terminate.
    if (!http.Bind(listenAddress.host, listenAddress.port)) {
        std::fprintf(
            stderr, "tilehaven-scores: cannot listen on %s: is another program on that port?\n", listen.c_str());
        return 1;
    }
    std::printf("tilehaven-scores: listening on http://%s, redis %s (%s), %zu replay threads\n",
        listenAddress.Text().c_str(), redisAddress.Text().c_str(), mode.c_str(), replays.Size());
    // Into a pipe or a log file stdout is buffered in blocks, and without the flush the line could
    // stay unseen while the server runs.
    std::fflush(stdout);

    std::thread stopper([&http, stopSignals] {
        int signal = 0;
        // Returns for either signal; one that arrived during start-up is still pending and is
        // taken at once.
        sigwait(&stopSignals, &signal);
        http.Stop();
    });
    http.Run();
    // Run() also ends when the listening socket fails; wake the stopper so it can be joined.
    if (stopper.joinable()) {
        // The stopper inherited the blocked mask, so this signal wakes sigwait rather than ending
        // the process. After an ordinary stop the thread is already past sigwait and the signal
        // changes nothing. The join must come before main returns, since the thread uses `http`.
        pthread_kill(stopper.native_handle(), SIGTERM);
        stopper.join();
    }
    std::printf("tilehaven-scores: stopped\n");
    return 0;
}
