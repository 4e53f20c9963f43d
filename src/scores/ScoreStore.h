#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace scores {

class RedisPool;

// What the service keeps, as Redis commands with bound arguments (see ScoreKeys for the
// layout). Each change that must be whole is one Lua script over keys of one slot: a game
// made with its expiry, a result checked against its game and ranked on the board in the
// same step, so a result is ranked once whatever breaks around it. Throws RedisUnavailable.
class ScoreStore {
public:
    struct Game {
        std::string player;
        uint64_t seed = 0;
        int64_t createdMs = 0;
        std::string state; // "open", "verified" or "refused"
        std::string digest;
        long long score = 0;
        std::string reason;
    };
    struct Standing {
        long long best = 0; // the player's best on the board; 0 when none
        long long top = 0; // the board's best; 0 when empty
    };
    struct Close {
        enum class Kind {
            RANKED, // verified now and counted on the board
            REFUSED, // refused now
            AGAIN, // this very result had already been settled (see `state`)
            FINISHED, // another result settled the game before
            EXPIRED,
            UNKNOWN,
            OTHER_PLAYER,
        };
        Kind kind = Kind::UNKNOWN;
        std::string state; // for AGAIN: "verified" or "refused"
        long long score = 0;
        std::string reason;
        Standing standing;
    };
    struct Entry {
        std::string player;
        std::string name;
        long long score = 0;
        std::string date;
    };
    struct Stats {
        long long verified = 0;
        long long refused = 0;
    };

    explicit ScoreStore(RedisPool& pool)
        : m_pool(pool)
    {
    }

    // False when the id is taken (never in practice: ids are 128 random bits).
    bool AddPlayer(const std::string& player, const std::string& name, const std::string& tokenHash, int64_t nowMs);
    // The stored token hash and name; none for an unknown player.
    std::optional<std::pair<std::string, std::string>> PlayerToken(const std::string& player);

    bool AddGame(const std::string& board, const std::string& game, const std::string& player, uint64_t seed,
        int64_t nowMs, int64_t keepMs);
    std::optional<Game> FindGame(const std::string& board, const std::string& game);

    // Settles a game with one result: verified with `score`, or refused for `reason` when
    // the reason is not empty. `digest` names the result, so that the same one sent again is
    // answered as before and any other is FINISHED. `entryJson` is the board entry the
    // score makes when it is the player's best. A game older than `openMs` is EXPIRED; a
    // settled one is kept `keepMs` from now.
    struct Settle {
        std::string board;
        std::string game;
        std::string player;
        std::string digest;
        long long score = 0;
        std::string reason;
        std::string entryJson;
        int64_t nowMs = 0;
        int64_t openMs = 0;
        int64_t keepMs = 0;
    };
    Close SettleGame(const Settle& settle);

    // Best first; equal scores in the order they were reached, to the hour.
    std::vector<Entry> Top(const std::string& board, int rows);
    long long TopScore(const std::string& board);
    Stats BoardStats(const std::string& board);

    // Counts one hit on a counter that lives `windowMs`; answers the count so far.
    long long Hit(const std::string& key, int64_t windowMs);
    bool Ping();

    // The sorted-set score a best is kept under: value * 2^20 plus the hours before
    // 2143-08 at which it was reached (counted from 2024-01-01), so that of two equal values
    // the earlier comes first. Exact in a double up to values of 2^33.
    static long long RankScore(long long value, int64_t nowMs);
    static long long RankValue(long long rankScore) { return rankScore >> RANK_BITS; }

private:
    static constexpr int RANK_BITS = 20;

    RedisPool& m_pool;
};

} // namespace scores
