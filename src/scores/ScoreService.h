#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace scores {

class ReplayPool;
class ScoreStore;
struct GameResult;

// The protocol's answers, apart from HTTP: each call takes what a request carries and gives
// the status and JSON body to send. Every refusal is {"error": TEXT, "code": CODE}. Nothing
// here keeps state between calls; Redis holds it all, so any number of instances can
// answer the same players.
class ScoreService {
public:
    struct Config {
        std::vector<std::string> boards{"tilehaven_best_score"};
        std::size_t maxMoves = 100'000;
        int64_t openMs = 24LL * 3600 * 1000; // a result counts this long after its game began
        int64_t keepMs = 48LL * 3600 * 1000; // a game, and then its result, is kept this long
        // Requests a minute per player and per address, and registrations an hour per
        // address; 0 turns a limit off.
        int playerPerMinute = 120;
        int addressPerMinute = 600;
        int registrationsPerHour = 20;
    };
    struct Answer {
        int status = 200;
        nlohmann::json body;
        int retryAfterSeconds = 0; // for 429
    };
    using Clock = std::function<int64_t()>; // milliseconds since 1970

    ScoreService(ScoreStore& store, ReplayPool& replays, Config config, Clock clock = {});

    // None when the address may go on; else the 429 to send. Counts the request.
    std::optional<Answer> CountAddress(const std::string& address);

    Answer AddPlayer(const std::string& body, const std::string& address);
    Answer AddGame(const std::string& bearer, const std::string& body);
    Answer AddResult(const std::string& game, const std::string& bearer, const std::string& body);
    Answer Top(const std::string& board, const std::string& rows);
    Answer Percent(const std::string& board, const std::string& score);
    Answer Health();

    // "BOARD~GAME" ids name their board, so a result finds its board's slot without a lookup.
    static std::string GameId(const std::string& board, const std::string& game);

    const Config& GetConfig() const { return m_config; }

private:
    struct Verdict {
        long long score = 0;
        std::string code; // empty: the replay accepts every step
        std::string reason;
    };

    static Answer Refuse(int status, const std::string& code, const std::string& error);
    struct Player {
        std::string id;
        std::string name;
    };
    // The player a bearer token belongs to; none for a token that is not one of ours.
    std::optional<Player> Authenticate(const std::string& bearer);
    std::optional<Answer> CountPlayer(const std::string& player);
    // Counts one request of `who` in this minute's window of `scope`; the 429 past `limit`
    // (none when `limit` is 0).
    std::optional<Answer> CountMinute(const char* scope, const std::string& who, int limit, const char* what);
    bool IsBoard(const std::string& board) const;
    Verdict Replay(uint64_t seed, const GameResult& result) const;
    int64_t Now() const;

    ScoreStore& m_store;
    ReplayPool& m_replays;
    Config m_config;
    Clock m_clock;
};

} // namespace scores
