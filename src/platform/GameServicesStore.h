#pragma once

#include "platform/GameServices.h"

#include <functional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// Where the local game services keep their leaderboards and achievements:
// `leaderboard.sqlite3` in the data folder, beside the save and as durable (WAL journal,
// synced at every commit, a short wait for another copy of the game). A file that is not
// ours (another program's database, a damaged one, one from a newer game) is only looked at
// read-only and stays byte for byte as it was; the store then lives in memory for the run
// and Problem() says why. All values reach SQL as bound parameters.
class GameServicesStore {
public:
    static constexpr const char* FILE_NAME = "leaderboard.sqlite3";

    // A store in memory only, as the fallback is: for tests.
    GameServicesStore();
    // The file in `dataDir`, created when missing; in memory when it cannot be used.
    explicit GameServicesStore(const std::string& dataDir, int busyTimeoutMs = 20);
    ~GameServicesStore();
    GameServicesStore(const GameServicesStore&) = delete;
    GameServicesStore& operator=(const GameServicesStore&) = delete;

    bool IsPersistent() const { return m_persistent; }
    const std::string& Problem() const { return m_problem; }
    const std::string& Path() const { return m_path; }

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
    enum class Contents { EMPTY, OURS, FOREIGN, OTHER_VERSION };

    bool OpenFile(const std::string& dataDir, int busyTimeoutMs);
    // Looks at an existing file read-only; false, with the problem set, when it is not ours.
    bool IsOursOrNew();
    // Makes the schema of a new file and turns on the WAL journal; an SQLite result code.
    int SetUp();
    // What a database holds, judged by its header and table count; `rc` says whether it
    // could be read.
    static Contents Inspect(sqlite3* db, int& rc);
    // Sets the problem for a file that holds something else.
    void Refuse(Contents contents);
    static std::string SchemaSql();
    void OpenMemory();
    bool CreateSchema();
    bool Exec(const char* sql);
    bool Run(const char* sql, const std::function<void(sqlite3_stmt*)>& bind);
    std::vector<LeaderboardScore> Scores(const char* sql, const std::function<void(sqlite3_stmt*)>& bind);
    void LogFailure(const char* what);

    sqlite3* m_db = nullptr;
    std::string m_path;
    std::string m_problem;
    bool m_persistent = false;
};

} // namespace platform
