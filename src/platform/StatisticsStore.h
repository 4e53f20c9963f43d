#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class SqliteFile;

// Tiles made of each value, 2 (index 0) to 8192 (index 12).
using TileCounts = std::array<long long, 13>;

// One finished game, as the statistics keep it.
struct FinishedGame {
    int64_t finishedAt = 0; // seconds since 1970-01-01 00:00 UTC
    long long score = 0;
    int bestTile = 0;
    long long moves = 0;
    long long seconds = 0; // time in play, whole seconds
    long long coinsEarned = 0;
    TileCounts tiles{};

    bool operator==(const FinishedGame&) const = default;
};

// The game in progress, kept after every move so that a quit or a crash loses none of it.
struct GameTally {
    long long moves = 0;
    double seconds = 0;
    long long coinsEarned = 0;
    int bestTile = 0;
    TileCounts tiles{};

    bool operator==(const GameTally&) const = default;
};

// Coins credited and spent since the statistics began, in and out of games.
struct CoinTotals {
    long long earned = 0;
    long long spent = 0;

    bool operator==(const CoinTotals&) const = default;
};

// Where the statistics live: `statistics.sqlite3` in the data folder, beside the leaderboard
// and kept as safely (see SqliteFile: a file that is not ours is left as it was and the
// statistics last for the run only). Each write is one transaction: a finished game goes in
// whole with its tiles, and the game in progress is dropped in the same transaction.
class StatisticsStore {
public:
    static constexpr const char* FILE_NAME = "statistics.sqlite3";

    // In memory only: for tests.
    StatisticsStore();
    explicit StatisticsStore(const std::string& dataDir, int busyTimeoutMs = 20);
    ~StatisticsStore();
    StatisticsStore(const StatisticsStore&) = delete;
    StatisticsStore& operator=(const StatisticsStore&) = delete;

    bool IsPersistent() const;
    // Why the statistics are kept for this run only; empty when they are saved.
    const std::string& Problem() const;

    bool AddGame(const FinishedGame& game);
    // `toLastGame`: the earning also counts toward the last finished game (its result screen
    // paid it), in the same transaction.
    bool AddCoins(long long earned, long long spent, bool toLastGame);
    bool SaveTally(const GameTally& tally);
    bool ClearTally();

    // Oldest first.
    std::vector<FinishedGame> Games() const;
    long long GameCount() const;
    CoinTotals Coins() const;
    std::optional<GameTally> Tally() const;

    // The games as CSV: a header line, then one line a game, oldest first; dates in UTC,
    // ISO 8601.
    static std::string Csv(const std::vector<FinishedGame>& games);

private:
    std::unique_ptr<SqliteFile> m_file;
};

} // namespace platform
