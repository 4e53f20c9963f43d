// bench_scores: N concurrent clients play real games through the board's rules from the
// seeds the score service issues (games of some 500 moves, cut at --moves), and send every
// result until it is answered, retrying through failures as the game's outbox will. Prints results per second, p50 and
// p99 of a result's round trip, and how many results were ranked against sent, read back from the board's own count in
// Redis. With --kill it kills the service, Redis or both (SIGKILL) halfway and starts them again: nothing acknowledged
// may be lost and nothing ranked twice.
//
// Without --server it starts its own redis-server (a scratch folder, append-only file on)
// and its own tilehaven-scores on free 127.0.0.1 ports, with the rate limits off.

#include "ChildProcess.h"
#include "LocalRedis.h"
#include "ReplayBot.h"

#include "scores/GameResult.h"
#include "scores/RedisAddress.h"
#include "scores/RedisClient.h"
#include "scores/ScoreKeys.h"

#include <CLI/CLI.hpp>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Shared by the client threads, the kill thread and main. The counters are atomic, so clients add
// to them without a lock. latencyMs needs latencyMutex while clients append to it, and main reads
// it unlocked only after joining them.
struct Totals {
    // Doubles as the ticket counter: a client claims a result here before it asks for the game, so
    // one that is later given up on still counts as sent.
    std::atomic<long long> sent{0}; // results sent at least once
    std::atomic<long long> acknowledged{0}; // answered 200 (verified)
    std::atomic<long long> refused{0}; // answered 422: a bug of the bot or the service
    std::atomic<long long> retries{0};
    std::atomic<long long> unanswered{0}; // given up on after GIVE_UP
    // Raised both when a client finishes and when it fails to register. Without it the kill thread
    // could wait forever for acknowledgements that no client is left to earn.
    std::atomic<int> clientsDone{0};
    std::atomic<long long> moves{0};
    std::mutex latencyMutex;
    std::vector<double> latencyMs;
};

// What the bench starts itself: Redis and the service, each killable and restartable.
class OwnServers {
public:
    OwnServers(const std::string& servicePath, const std::string& board)
        : m_dir(fs::temp_directory_path() / ("tilehaven-bench-scores-" + std::to_string(getpid())))
        , m_redis(m_dir.string())
        , m_servicePath(servicePath)
        , m_board(board)
    {
    }
    ~OwnServers()
    {
        // Both processes go before the folder, since the service's log and Redis's files live in
        // it. The error_code overload keeps a failed removal from throwing out of a destructor.
        m_service.Kill(SIGKILL);
        m_redis.Kill();
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    bool Start(std::string& error)
    {
        if (!m_redis.Start()) {
            error = m_redis.Error();
            return false;
        }
        // Chosen once and kept for the object's life: a restarted service must listen where the
        // clients already connect.
        m_port = testsupport::FreeLoopbackPort();
        return StartService(error);
    }
    // Used for the first start and again after KillService. Returns true only once the health
    // check answers 200, so the caller knows the service takes requests, not merely that the
    // process exists.
    bool StartService(std::string& error)
    {
        const std::vector<std::string> argv{m_servicePath, "--listen", "127.0.0.1:" + std::to_string(m_port), "--redis",
            m_redis.Address(), "--board", m_board, "--player-rate", "0", "--address-rate", "0", "--register-rate", "0"};
        if (!m_service.Start(argv, (m_dir / "service.log").string())) {
            error = "cannot start " + m_servicePath + " (build the tilehaven-scores target)";
            return false;
        }
        httplib::Client probe("127.0.0.1", m_port);
        // 100 tries 50 ms apart, so about 5 s of waiting besides the time the requests themselves
        // take. A refused connection gives an empty result and counts as not ready yet.
        for (int i = 0; i < 100; ++i) {
            if (auto r = probe.Get("/v1/health"); r && r->status == 200)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        error = "tilehaven-scores did not answer; see " + (m_dir / "service.log").string();
        return false;
    }
    void KillService() { m_service.Kill(SIGKILL); }
    void KillRedis() { m_redis.Kill(); }
    // Takes the old port again, because the service was given that address on its command line and
    // may still be running.
    bool RestartRedis() { return m_redis.Start(m_redis.Port()); }
    std::string ServiceAddress() const { return "127.0.0.1:" + std::to_string(m_port); }
    std::string RedisAddress() const { return m_redis.Address(); }

private:
    // Must stay declared before m_redis, which is built from it: members are initialised in
    // declaration order.
    fs::path m_dir;
    testsupport::LocalRedis m_redis;
    testsupport::ChildProcess m_service;
    std::string m_servicePath;
    std::string m_board;
    int m_port = 0;
};

// Answers once the service gives a final answer (200 or 422); failures and 503s wait a
// growing while and try again, as the outbox will, for at most GIVE_UP; then no answer.
constexpr auto GIVE_UP = std::chrono::seconds(60);

httplib::Result Persist(httplib::Client& http, const std::string& path, const httplib::Headers& headers,
    const std::string& body, Totals& totals, double* latencyMs = nullptr)
{
    int waitMs = 10;
    // Checked only before an attempt, so one begun just inside the limit may end after it, by as
    // much as the client's timeouts allow.
    const Clock::time_point deadline = Clock::now() + GIVE_UP;
    while (Clock::now() < deadline) {
        const Clock::time_point start = Clock::now();
        httplib::Result r = http.Post(path.c_str(), headers, body, "application/json");
        // 400 and 401 are final too, since the same request would only get the same answer. Any
        // other status, and a missing answer, is tried again.
        if (r && (r->status == 200 || r->status == 422 || r->status == 400 || r->status == 401)) {
            // Times the successful attempt alone: start is reset on every pass, so earlier
            // failures and the waits between them show up in retries, not in the percentiles.
            if (latencyMs)
                *latencyMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            return r;
        }
        totals.retries++;
        std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
        // The waits run 10, 20, 40, 80, 160, 320 and then 500 ms each, as doubling 320 to 640
        // meets the cap.
        waitMs = std::min(waitMs * 2, 500);
    }
    // An empty result, which tests false; callers take that to mean given up.
    return httplib::Result(nullptr, httplib::Error::Connection);
}

// `interval`: the pace of this client's games (zero: as fast as the service answers), the
// first one `phase` after the start so that paced clients do not all send at once.
void Client(int index, const scores::RedisAddress& server, const std::string& board, long long results,
    std::size_t moves, std::chrono::microseconds interval, std::chrono::microseconds phase, Totals& totals)
{
    httplib::Client http(server.host, server.port);
    http.set_keep_alive(true);
    http.set_tcp_nodelay(true);
    http.set_read_timeout(10, 0);
    http.set_connection_timeout(2, 0);
    // Client 3 sends {"name":"bench 3"}. No latency pointer is passed, so registering stays out of
    // the round-trip figures.
    const httplib::Result player =
        Persist(http, "/v1/players", {}, R"({"name":"bench )" + std::to_string(index) + R"("})", totals);
    if (!player) {
        // No ticket was claimed yet, so sent stays untouched and the other clients play the whole
        // number of results. The unanswered count still makes the run fail.
        totals.unanswered++;
        totals.clientsDone++;
        return;
    }
    const std::string token = nlohmann::json::parse(player->body, nullptr, false).value("token", "");
    const httplib::Headers auth{{"Authorization", "Bearer " + token}};
    const std::string newGame = nlohmann::json{{"board", board}}.dump();
    const CustomEnum::PobbiSkill kind = index % 2 ? CustomEnum::PobbiSkill::REMOVE : CustomEnum::PobbiSkill::DOUBLE;
    std::vector<double> latencies;
    Clock::time_point next = Clock::now() + phase;
    // fetch_add returns the value before the addition, so with 200 results exactly the tickets 0
    // to 199 are played, however many clients compete. Each client overshoots once on leaving: 8
    // clients bring the counter to 208, and their decrements return it to 200.
    while (totals.sent.fetch_add(1) < results) {
        if (interval.count() > 0) {
            std::this_thread::sleep_until(next);
            // Advances from the planned time, not from now, so a slow answer does not lower the
            // rate: a client that fell behind sends without sleeping until it has caught up.
            next += interval;
        }
        const httplib::Result game = Persist(http, "/v1/games", auth, newGame, totals);
        if (!game) {
            totals.unanswered++;
            continue;
        }
        const nlohmann::json issued = nlohmann::json::parse(game->body, nullptr, false);
        // The default's type decides what value() converts to, so it must be uint64_t for a large
        // seed to arrive whole. Playing happens before the result is timed.
        const testsupport::PlayedGame played = testsupport::PlayGame(issued.value("seed", uint64_t(0)), kind, moves);
        totals.moves += static_cast<long long>(played.actions.size());
        // Built once, outside the retry loop, so every attempt for this game carries the same
        // score and moves.
        const std::string body =
            nlohmann::json{{"score", played.score}, {"moves", scores::GameResult::MovesJson(played.actions)}}.dump();
        double ms = 0;
        const httplib::Result r =
            Persist(http, "/v1/games/" + issued.value("game", "") + "/result", auth, body, totals, &ms);
        if (!r) {
            totals.unanswered++;
            continue;
        }
        latencies.push_back(ms);
        if (r->status == 200)
            totals.acknowledged++;
        else {
            totals.refused++;
            std::fprintf(stderr, "bench_scores: refused: %s\n", r->body.c_str());
        }
    }
    totals.sent--; // the last fetch_add went past the end
    totals.clientsDone++;
    // Each client merges its own list once at the end, so the lock is never contended while
    // results are being timed.
    std::lock_guard lock(totals.latencyMutex);
    totals.latencyMs.insert(totals.latencyMs.end(), latencies.begin(), latencies.end());
}

// Takes a copy because it sorts. The index is p * n rounded down: of 4 values, p50 is the third
// smallest and p99 (3.96, so 3) the largest. The clamp covers p = 1, which would index one past
// the end.
double Percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(p * double(v.size())))];
}

} // namespace

int main(int argc, char** argv)
{
    int clients = 8;
    long long results = 200;
    std::size_t moves = 1000;
    double rate = 0;
    std::string serverText;
    std::string redisText;
    std::string kill = "none";
    std::string board = "bench";
    std::string servicePath = (fs::path(argv[0]).parent_path() / ".." / "tilehaven-scores").string();

    CLI::App app{"bench_scores: concurrent clients against the score service"};
    app.add_option("--clients", clients, "concurrent clients")->check(CLI::Range(1, 2000))->capture_default_str();
    app.add_option("--results", results, "results to send in all")
        ->check(CLI::Range(1LL, 10'000'000LL))
        ->capture_default_str();
    app.add_option("--moves", moves, "steps a game plays at most before its result is sent")
        ->check(CLI::Range(1, 100000))
        ->capture_default_str();
    app.add_option("--rate", rate, "results a second from all clients together (0: as fast as answered)")
        ->check(CLI::Range(0.0, 1e6))
        ->capture_default_str();
    app.add_option("--server", serverText, "HOST:PORT of a running service (default: start one)");
    app.add_option("--redis", redisText, "HOST:PORT of that service's Redis, to read the board's count");
    app.add_option("--board", board, "the leaderboard to play on")->capture_default_str();
    app.add_option("--service", servicePath, "the tilehaven-scores to start")->capture_default_str();
    app.add_option("--kill", kill, "kill and restart halfway: none, service, redis or both (own servers only)")
        ->check(CLI::IsMember({"none", "service", "redis", "both"}))
        ->capture_default_str();
    CLI11_PARSE(app, argc, argv);
    // Writing to a connection whose server was just killed would otherwise end the bench by
    // signal; ignored, the write fails and Persist retries.
    std::signal(SIGPIPE, SIG_IGN);

    // Stays null with --server. The kill thread relies on it, which holds because --kill is turned
    // away in that case.
    std::unique_ptr<OwnServers> own;
    if (serverText.empty()) {
        own = std::make_unique<OwnServers>(servicePath, board);
        std::string error;
        if (!own->Start(error)) {
            std::fprintf(stderr, "bench_scores: %s\n", error.c_str());
            return 2;
        }
        serverText = own->ServiceAddress();
        redisText = own->RedisAddress();
    } else if (kill != "none") {
        std::fprintf(stderr, "bench_scores: --kill needs the servers the bench starts itself\n");
        return 2;
    }
    const std::optional<scores::RedisAddress> server = scores::RedisAddress::Parse(serverText);
    if (!server) {
        std::fprintf(stderr, "bench_scores: --server wants HOST:PORT\n");
        return 2;
    }

    // The board's count before, so that a shared Redis's earlier runs do not count.
    const auto verifiedOnBoard = [&]() -> long long {
        const std::optional<scores::RedisAddress> redis = scores::RedisAddress::Parse(redisText);
        if (!redis)
            return -1;
        // Connects anew for each count, so a Redis killed and restarted in between does not leave
        // it with a dead connection.
        scores::RedisClient client(*redis, std::chrono::milliseconds(2000));
        const std::string key = scores::ScoreKeys::Stats(board);
        const scores::RedisReply r = client.Command(key, {"HGET", key, "verified"});
        // Nil means that nothing has been counted on this board yet.
        return r.IsNil() ? 0 : std::stoll(r.text);
    };
    const long long verifiedBefore = redisText.empty() ? -1 : verifiedOnBoard();

    Totals totals;
    const Clock::time_point start = Clock::now();
    std::vector<std::thread> threads;
    // 200 clients at 2000 results/s get 100,000 µs each. Their phases are 500 µs apart, which
    // spreads the sends evenly over that interval.
    const auto interval = std::chrono::microseconds(rate > 0 ? (long long)(1e6 * clients / rate) : 0);
    for (int i = 0; i < clients; ++i)
        threads.emplace_back(
            Client, i, *server, board, results, moves, interval, interval * i / clients, std::ref(totals));

    std::thread killer;
    if (kill != "none")
        killer = std::thread([&] {
            // Waits for n acknowledged results, or for all clients to be done if failures keep
            // that number out of reach.
            const auto waitFor = [&](long long n) {
                while (totals.acknowledged.load() < n && totals.clientsDone.load() < clients)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            };
            if (kill == "service" || kill == "both") {
                // With 200 results the service is killed at 66 acknowledged and Redis at 133. With
                // both, Redis goes only after the restarted service has answered or its start has
                // failed.
                waitFor(results / 3);
                own->KillService();
                std::printf("bench_scores: killed the service after %lld results\n", totals.acknowledged.load());
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                std::string error;
                if (!own->StartService(error))
                    std::fprintf(stderr, "bench_scores: %s\n", error.c_str());
            }
            if (kill == "redis" || kill == "both") {
                waitFor(2 * results / 3);
                own->KillRedis();
                std::printf("bench_scores: killed redis after %lld results\n", totals.acknowledged.load());
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                if (!own->RestartRedis())
                    std::fprintf(stderr, "bench_scores: redis did not come back\n");
            }
        });
    for (std::thread& t : threads)
        t.join();
    // Must come before the final count: the kill thread may still be bringing Redis back after the
    // last client ends.
    if (killer.joinable())
        killer.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();

    const long long sent = totals.sent.load();
    const long long acked = totals.acknowledged.load();
    const double perSecond = double(acked) / seconds;
    const double p50 = Percentile(totals.latencyMs, 0.50);
    const double p99 = Percentile(totals.latencyMs, 0.99);
    std::printf("bench_scores: %lld results from %d clients in %.2f s: %.0f verified results/s\n", sent, clients,
        seconds, perSecond);
    std::printf("  result round trip: p50 %.2f ms, p99 %.2f ms; %lld retries; %.0f moves a game\n", p50, p99,
        totals.retries.load(), sent ? double(totals.moves.load()) / double(sent) : 0.0);
    if (totals.unanswered.load() > 0)
        std::printf("  %lld requests went unanswered for %lld s and were given up\n", totals.unanswered.load(),
            static_cast<long long>(GIVE_UP.count()));
    // Exit code 0 needs every claimed result acknowledged, with nothing refused or given up on.
    bool exact = acked == sent && totals.refused.load() == 0 && totals.unanswered.load() == 0;
    if (verifiedBefore >= 0) {
        // A result ranked twice makes this exceed sent, and a lost one leaves it short. Results
        // that others add to the same board during the run would count as well.
        const long long ranked = verifiedOnBoard() - verifiedBefore;
        std::printf("  ranked %lld of %lld sent (%lld acknowledged, %lld refused): %s\n", ranked, sent, acked,
            totals.refused.load(), ranked == sent && exact ? "each exactly once" : "MISMATCH");
        exact = exact && ranked == sent;
    } else {
        std::printf("  %lld of %lld sent acknowledged (give --redis to count what was ranked)\n", acked, sent);
    }
    // The goals are only printed; they do not change the exit code.
    if (kill == "none" && rate == 0)
        std::printf("  goal: >= 2000 results/s %s (as fast as answered)\n", perSecond >= 2000 ? "met" : "not met");
    if (kill == "none" && clients >= 200 && rate >= 2000)
        std::printf("  goal: p99 < 50 ms at 200 clients sending 2000 results/s %s\n", p99 < 50 ? "met" : "not met");
    return exact ? 0 : 1;
}
