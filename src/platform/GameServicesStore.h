#pragma once

#include "platform/GameServices.h"
#include "platform/SqliteFile.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct sqlite3_stmt;

namespace platform {

class Clock;

// Where the local game services keep their leaderboards and achievements:
// `leaderboard.sqlite3` in the data folder, beside the save and as durable (WAL journal,
// synced at every commit, a short wait for another copy of the game). A file that is not
// ours (another program's database, a damaged one, one from a newer game) is only looked at
// read-only and stays byte for byte as it was; the store then lives in memory for the run
// and Problem() says why. All values reach SQL as bound parameters. Rows of the file that
// no game can have made (a score or date that is not an integer or is out of the ranges
// below) are left out of every read and counted in the log; they stay in the file.
class GameServicesStore {
public:
    static constexpr const char* FILE_NAME = "leaderboard.sqlite3";
    // The game counts its score in an int; a full 4x4 board of 8192s is worth a few million,
    // far below, so a higher score was not made by a game (and could not be ranked against).
    static constexpr long long MAX_SCORE = INT32_MAX;
    // A score may be dated this far past now: the clocks of two copies of the game differ.
    static constexpr int64_t MAX_SECONDS_AHEAD = 24 * 3600;
    // No score of this game is dated before 2000-01-01 00:00 UTC.
    static constexpr int64_t MIN_SECONDS = 946684800;

    // A store in memory only, as the fallback is: for tests.
    GameServicesStore();
    // The file in `dataDir`, created when missing; in memory when it cannot be used.
    explicit GameServicesStore(const std::string& dataDir, int busyTimeoutMs = 20);

    bool IsPersistent() const { return m_file.IsPersistent(); }
    const std::string& Problem() const { return m_file.Problem(); }
    const std::string& Path() const { return m_file.Path(); }
    // Dates the file's rows are judged against; without one, the machine's own clock.
    // The clock must outlive the store.
    void SetClock(const Clock& clock) { m_clock = &clock; }

    // False when the write failed (the log says why).
    bool AddScore(const std::string& boardId, const std::string& playerId, long long value, int64_t seconds);
    // Best first; among equal values the earlier score first.
    std::vector<LeaderboardScore> TopScores(const std::string& boardId, int rows);
    std::vector<LeaderboardScore> PlayerScores(const std::string& boardId, const std::string& playerId, int rows);

    // Raises the progress to `percent` (clamped to 0..100); never lowers it.
    bool SetProgress(const std::string& playerId, const std::string& achievementId, double percent, int64_t seconds);
    bool AddSteps(const std::string& playerId, const std::string& achievementId, long long steps, int64_t seconds);
    std::vector<AchievementProgress> Achievements(const std::string& playerId);

private:
    // Reads the rows of `scope` (a WHERE condition on ?1, ?2), best first; rows no game
    // can have made are skipped and, when the store is a file, counted in the log.
    std::vector<LeaderboardScore> Scores(
        const std::string& scope, int rows, const std::function<void(sqlite3_stmt*)>& bindScope);
    int64_t NowSeconds() const;
    void LogFailure(const char* what);

    SqliteFile m_file;
    const Clock* m_clock = nullptr;
};

} // namespace platform
