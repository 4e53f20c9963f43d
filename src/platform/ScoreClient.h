#pragma once

#include "platform/ScoreOutbox.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class Clock;
class WebClient;
class WebRequest;

// The game's side of a shared score service (its protocol is in the README): registers the
// player once, keeps one issued game (its seed) at hand for the next new game, sends each
// finished game from the outbox until the service answers, and loads the shared top scores
// and ranks. Nothing waits: requests go out through the web client and are read from Poll,
// once a frame, on the main loop; answers to the callers run there too.
//
// The player's id and token live in `score_player.json` in the data folder, readable by the
// user alone (mode 0600), bound to the server's address; the token goes out only in the
// Authorization header and is in no log, dump or trace.
//
// Sending: one result at a time, oldest first. No answer, a 5xx or a 429 is tried again
// after a wait that doubles from RETRY_FIRST to RETRY_MOST (a restart tries at once); an
// answer the service stands by (verified, or refused with its reason) closes the row for
// good. The same result sent again after a lost answer is counted once by the service.
class ScoreClient {
public:
    static constexpr const char* PLAYER_FILE = "score_player.json";
    static constexpr std::chrono::milliseconds RETRY_FIRST{500};
    static constexpr std::chrono::milliseconds RETRY_MOST{60000};
    // An issued game is begun on the service when issued and expires there after 24 hours;
    // one kept at hand longer than this is let go for a fresh one.
    static constexpr std::chrono::hours ISSUED_KEPT{12};

    struct Options {
        std::string server; // base address, e.g. https://scores.example.org (no trailing /v1)
        std::string dataDir; // where the player's file is kept (empty: memory only)
        std::string board; // the leaderboard the games count on
        std::string name; // the name asked for at registration
    };
    struct IssuedGame {
        std::string id;
        uint64_t seed = 0;
    };
    struct TopScore {
        std::string player;
        long long score = 0;
        int64_t seconds = 0; // when it was reached
    };
    using TopAnswer = std::function<void(bool success, std::vector<TopScore> scores)>;
    using PercentAnswer = std::function<void(bool success, double topPercent)>;
    // Told of each exchange as it ends: what was asked, the status and the service's code
    // (for the trace).
    using Exchanged = std::function<void(const nlohmann::json& exchange)>;

    ScoreClient(WebClient& web, ScoreOutbox& outbox, const Clock& clock, Options options);
    ~ScoreClient();
    ScoreClient(const ScoreClient&) = delete;
    ScoreClient& operator=(const ScoreClient&) = delete;

    void Poll();

    // The game kept at hand, taken for a new game; the next is asked for at once. Nothing
    // while none has come (offline, slow, not registered yet): that game counts locally only.
    std::optional<IssuedGame> TakeGame();
    // A finished issued game into the outbox, sent from the next Poll.
    bool Submit(const std::string& game, long long score, const std::string& movesJson);

    void LoadTop(int rows, TopAnswer answer);
    void LoadPercent(long long score, PercentAnswer answer);

    const Options& GetOptions() const { return m_options; }
    ScoreOutbox& Outbox() { return m_outbox; }
    bool IsRegistered() const { return !m_player.empty(); }
    const std::string& PlayerId() const { return m_player; }
    const std::string& PlayerName() const { return m_name; }
    bool HasGameAtHand() const { return m_issued.has_value(); }
    void SetExchangedListener(Exchanged listener) { m_exchanged = std::move(listener); }
    // The server, the player (never the token), the game at hand, the outbox and the last
    // exchanges.
    nlohmann::json DumpState() const;

private:
    enum class Ask { REGISTER, GAME, RESULT, TOP, PERCENT };
    struct Pending {
        Ask ask;
        std::shared_ptr<WebRequest> request;
        std::string game; // RESULT: the game sent
        TopAnswer top;
        PercentAnswer percent;
    };
    // Waiting for the next try of one kind of request.
    struct Backoff {
        int failures = 0;
        std::chrono::steady_clock::time_point next{};
        bool Due() const { return std::chrono::steady_clock::now() >= next; }
        void Failed(std::optional<int> retryAfterSeconds = std::nullopt);
        void Succeeded()
        {
            failures = 0;
            next = {};
        }
    };

    void LoadPlayer();
    bool SavePlayer() const;
    bool InFlight(Ask ask) const;
    void Start(Ask ask);
    void Finish(Pending& pending);
    void OnRegistered(const WebRequest& request, const nlohmann::json& body);
    void OnIssued(const WebRequest& request, const nlohmann::json& body);
    void OnResult(const Pending& pending, const WebRequest& request, const nlohmann::json& body);
    void Tell(const char* ask, const WebRequest& request, const nlohmann::json& body, const std::string& game = {});
    std::string Address(const std::string& path) const;

    WebClient& m_web;
    ScoreOutbox& m_outbox;
    const Clock& m_clock;
    Options m_options;
    std::string m_player;
    std::string m_token;
    std::string m_name;
    std::optional<IssuedGame> m_issued;
    std::chrono::steady_clock::time_point m_issuedAt{};
    std::vector<Pending> m_pending;
    Backoff m_registerBackoff;
    Backoff m_gameBackoff;
    Backoff m_resultBackoff;
    // The outbox is read only when it may hold a row to send: at start, after a Submit and
    // after each answer, not every frame.
    bool m_mayHaveWaiting = true;
    Exchanged m_exchanged;
    std::deque<nlohmann::json> m_exchanges; // the last few, for the dump
};

} // namespace platform
