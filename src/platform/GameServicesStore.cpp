/*
 * Keeps leaderboard scores and achievement progress in an SQLite database, which m_file holds in a
 * file or in memory. Writes are single statements given to m_file.Run, while reads prepare their
 * own statements on m_file.Db(). TopScores and PlayerScores differ only in the condition they hand
 * to Scores, which filters, ranks and counts. Each reported score adds a row, but an achievement
 * has one row per player and id, updated in place. A read that fails returns the rows it got so
 * far, so a caller cannot tell it from a short list.
 */
#include "platform/GameServicesStore.h"

#include "platform/Clock.h"

#include <SDL.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>

namespace platform {

namespace {

// "THLB" in the file header marks a leaderboard file of ours; the schema version beside it.
// IF NOT EXISTS: the schema is made inside an immediate transaction by whichever copy of the
// game gets there first, and the others find it made.
SqliteFile::Kind LeaderboardKind()
{
    // The index follows the order Scores asks for, so a board's best rows can be read without a
    // sort. The scores table has no key, so equal reports stay separate rows. The ON CONFLICT
    // clauses in SetProgress and AddSteps need the primary key of achievements; SQLite refuses
    // them without it.
    return {.applicationId = 0x54484C42,
        .version = 1,
        .schema = "CREATE TABLE IF NOT EXISTS scores(board TEXT NOT NULL, player TEXT NOT NULL,"
                  " value INTEGER NOT NULL, seconds INTEGER NOT NULL);"
                  "CREATE INDEX IF NOT EXISTS scores_by_value ON scores(board, value DESC, seconds);"
                  "CREATE TABLE IF NOT EXISTS achievements(player TEXT NOT NULL, id TEXT NOT NULL,"
                  " percent REAL NOT NULL, steps INTEGER NOT NULL, seconds INTEGER NOT NULL,"
                  " PRIMARY KEY(player, id));",
        .what = "leaderboard file",
        .held = "leaderboard"};
}

// What a row a game made holds, judged in SQL because only there is a text score told from
// an integer one. ?10 is MAX_SCORE, ?11 and ?12 the first and last possible date.
constexpr const char* POSSIBLE_ROW = "typeof(value) = 'integer' AND value BETWEEN 0 AND ?10"
                                     " AND typeof(seconds) = 'integer' AND seconds BETWEEN ?11 AND ?12";

} // namespace

GameServicesStore::GameServicesStore()
    : m_file(LeaderboardKind())
{
}

GameServicesStore::GameServicesStore(const std::string& dataDir, int busyTimeoutMs)
    : m_file(dataDir, FILE_NAME, LeaderboardKind(), busyTimeoutMs)
{
}

// SQLite's message describes the latest call on the connection, so log a failure before using the
// connection again.
void GameServicesStore::LogFailure(const char* what)
{
    sqlite3* db = m_file.Db();
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "leaderboard: %s failed: %s", what, db ? sqlite3_errmsg(db) : "not open");
}

int64_t GameServicesStore::NowSeconds() const
{
    if (m_clock)
        return m_clock->NowSeconds();
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// `scope` becomes part of the SQL text, so it must be fixed text with its values bound by
// `bindScope`. Numbers ?9 to ?12 are taken here.
std::vector<LeaderboardScore> GameServicesStore::Scores(
    const std::string& scope, int rows, const std::function<void(sqlite3_stmt*)>& bindScope)
{
    std::vector<LeaderboardScore> scores;
    sqlite3* db = m_file.Db();
    if (!db)
        return scores;
    // Only a file can hold rows another program wrote; the memory store holds this run's
    // own reports.
    const std::string possible = m_file.IsPersistent() ? POSSIBLE_ROW : "1";
    // Read once, so both statements below judge dates against the same limit.
    const int64_t now = NowSeconds();
    // Serves both statements, though neither uses every number. For the memory store the select
    // ends at ?9, and binding 10 to 12 just returns SQLITE_RANGE, which is ignored.
    auto bind = [&](sqlite3_stmt* s) {
        bindScope(s);
        // SQLite takes a negative LIMIT as no limit; with the max, -1 rows gives none.
        sqlite3_bind_int(s, 9, std::max(rows, 0));
        sqlite3_bind_int64(s, 10, MAX_SCORE);
        sqlite3_bind_int64(s, 11, MIN_SECONDS);
        sqlite3_bind_int64(s, 12, now + MAX_SECONDS_AHEAD);
    };
    // Filtered before the LIMIT, so a crafted row never takes a real score's place.
    const std::string select = "SELECT value, seconds, player FROM scores WHERE " + scope + " AND " + possible +
        " ORDER BY value DESC, seconds LIMIT ?9";
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, select.c_str(), -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        bind(stmt);
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            scores.push_back(
                {sqlite3_column_int64(stmt, 0), sqlite3_column_int64(stmt, 1), SqliteFile::ColumnText(stmt, 2)});
    }
    sqlite3_finalize(stmt);
    // A failed prepare and a failed step both leave rc at something other than SQLITE_DONE, so one
    // check covers them.
    if (rc != SQLITE_DONE) {
        LogFailure("reading scores");
        return scores;
    }
    if (!m_file.IsPersistent())
        return scores;

    // Counts exactly the rows the select filtered out. A text or NULL value makes its typeof test
    // false, and false AND unknown is still false, so NOT turns the row into a counted one.
    const std::string count = "SELECT count(*) FROM scores WHERE " + scope + " AND NOT (" + possible + ")";
    long long skipped = 0;
    rc = sqlite3_prepare_v2(db, count.c_str(), -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        bind(stmt);
        if ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            skipped = sqlite3_column_int64(stmt, 0);
    }
    sqlite3_finalize(stmt);
    // count(*) gives one row even when nothing matches, so SQLITE_ROW means success here. The
    // scores are returned whether or not the count worked.
    if (rc != SQLITE_ROW)
        LogFailure("counting unreadable scores");
    else if (skipped > 0)
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION,
            "skipped %lld leaderboard rows that no game can have made (they stay in %s; delete them there to "
            "silence this)",
            skipped, m_file.Path().c_str());
    return scores;
}

// Stores the value and date as given; the ranges are applied by Scores when it reads a file.
bool GameServicesStore::AddScore(
    const std::string& boardId, const std::string& playerId, long long value, int64_t seconds)
{
    return m_file.Run(
        "INSERT INTO scores(board, player, value, seconds) VALUES (?1, ?2, ?3, ?4)", [&](sqlite3_stmt* s) {
            SqliteFile::BindText(s, 1, boardId);
            SqliteFile::BindText(s, 2, playerId);
            sqlite3_bind_int64(s, 3, value);
            sqlite3_bind_int64(s, 4, seconds);
        });
}

std::vector<LeaderboardScore> GameServicesStore::TopScores(const std::string& boardId, int rows)
{
    return Scores("board = ?1", rows, [&](sqlite3_stmt* s) { SqliteFile::BindText(s, 1, boardId); });
}

std::vector<LeaderboardScore> GameServicesStore::PlayerScores(
    const std::string& boardId, const std::string& playerId, int rows)
{
    return Scores("board = ?1 AND player = ?2", rows, [&](sqlite3_stmt* s) {
        SqliteFile::BindText(s, 1, boardId);
        SqliteFile::BindText(s, 2, playerId);
    });
}

// The WHERE on the update keeps the best report. With 40 stored, a report of 30 leaves percent and
// date alone, while 60 replaces both. The steps of an existing row are kept.
bool GameServicesStore::SetProgress(
    const std::string& playerId, const std::string& achievementId, double percent, int64_t seconds)
{
    percent = std::clamp(percent, 0.0, 100.0);
    return m_file.Run("INSERT INTO achievements(player, id, percent, steps, seconds) VALUES (?1, ?2, ?3, 0, ?4)"
                      " ON CONFLICT(player, id) DO UPDATE SET percent = excluded.percent, seconds = excluded.seconds"
                      " WHERE excluded.percent > percent",
        [&](sqlite3_stmt* s) {
            SqliteFile::BindText(s, 1, playerId);
            SqliteFile::BindText(s, 2, achievementId);
            sqlite3_bind_double(s, 3, percent);
            sqlite3_bind_int64(s, 4, seconds);
        });
}

// Adds to the stored count: 3 steps and a report of 2 make 5. A negative count adds 0 but still
// renews the date, and percent is not touched.
bool GameServicesStore::AddSteps(
    const std::string& playerId, const std::string& achievementId, long long steps, int64_t seconds)
{
    return m_file.Run(
        "INSERT INTO achievements(player, id, percent, steps, seconds) VALUES (?1, ?2, 0, ?3, ?4)"
        " ON CONFLICT(player, id) DO UPDATE SET steps = steps + excluded.steps, seconds = excluded.seconds",
        [&](sqlite3_stmt* s) {
            SqliteFile::BindText(s, 1, playerId);
            SqliteFile::BindText(s, 2, achievementId);
            sqlite3_bind_int64(s, 3, std::max(steps, 0LL));
            sqlite3_bind_int64(s, 4, seconds);
        });
}

std::vector<AchievementProgress> GameServicesStore::Achievements(const std::string& playerId)
{
    std::vector<AchievementProgress> out;
    sqlite3* db = m_file.Db();
    if (!db)
        return out;
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(
        db, "SELECT id, percent, steps, seconds FROM achievements WHERE player = ?1 ORDER BY id", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        SqliteFile::BindText(stmt, 1, playerId);
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            out.push_back({SqliteFile::ColumnText(stmt, 0), sqlite3_column_double(stmt, 1),
                sqlite3_column_int64(stmt, 2), sqlite3_column_int64(stmt, 3)});
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        LogFailure("reading achievements");
    return out;
}

} // namespace platform
