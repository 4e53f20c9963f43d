#include "platform/GameServicesStore.h"

#include "platform/Clock.h"
#include "platform/FileKind.h"

#include <SDL.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <thread>

namespace platform {

namespace {

// "THLB" in the file header marks a leaderboard file of ours; the schema version beside it.
constexpr int APPLICATION_ID = 0x54484C42;
constexpr int SCHEMA_VERSION = 1;

// IF NOT EXISTS: the schema is made inside an immediate transaction by whichever copy of the
// game gets there first, and the others find it made.
constexpr const char* SCHEMA =
    "CREATE TABLE IF NOT EXISTS scores(board TEXT NOT NULL, player TEXT NOT NULL, value INTEGER NOT NULL,"
    " seconds INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS scores_by_value ON scores(board, value DESC, seconds);"
    "CREATE TABLE IF NOT EXISTS achievements(player TEXT NOT NULL, id TEXT NOT NULL, percent REAL NOT NULL,"
    " steps INTEGER NOT NULL, seconds INTEGER NOT NULL, PRIMARY KEY(player, id));";

// What a row a game made holds, judged in SQL because only there is a text score told from
// an integer one. ?10 is MAX_SCORE, ?11 and ?12 the first and last possible date.
constexpr const char* POSSIBLE_ROW = "typeof(value) = 'integer' AND value BETWEEN 0 AND ?10"
                                     " AND typeof(seconds) = 'integer' AND seconds BETWEEN ?11 AND ?12";

// Copies of the game started together wait this long for each other while one makes the
// file; it happens once, before the first frame, so it may take longer than a write in play.
constexpr int SET_UP_WAIT_MS = 2000;

void BindText(sqlite3_stmt* stmt, int index, const std::string& text)
{
    sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string ColumnText(sqlite3_stmt* stmt, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    const int size = sqlite3_column_bytes(stmt, column);
    return text ? std::string(text, static_cast<size_t>(size)) : std::string();
}

int IntPragma(sqlite3* db, const char* sql, int& rc)
{
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(stmt);
    const int value = rc == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : 0;
    if (rc == SQLITE_ROW)
        rc = SQLITE_OK;
    sqlite3_finalize(stmt);
    return value;
}

} // namespace

GameServicesStore::GameServicesStore()
{
    OpenMemory();
}

GameServicesStore::GameServicesStore(const std::string& dataDir, int busyTimeoutMs)
    : m_path(dataDir + "/" + FILE_NAME)
{
    if (OpenFile(dataDir, busyTimeoutMs)) {
        m_persistent = true;
        return;
    }
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    SDL_LogWarn(
        SDL_LOG_CATEGORY_APPLICATION, "the leaderboard is kept for this run only because %s", m_problem.c_str());
    OpenMemory();
}

GameServicesStore::~GameServicesStore()
{
    sqlite3_close_v2(m_db);
}

void GameServicesStore::OpenMemory()
{
    if (sqlite3_open_v2(":memory:", &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK ||
        !CreateSchema()) {
        // Out of memory at start-up: every call below then fails quietly.
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "the leaderboard cannot be kept even in memory: %s",
            m_db ? sqlite3_errmsg(m_db) : "no memory");
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

bool GameServicesStore::OpenFile(const std::string& dataDir, int busyTimeoutMs)
{
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (!std::filesystem::is_directory(dataDir, ec)) {
        m_problem = "the folder " + dataDir + " cannot be created";
        return false;
    }
    // The WAL and its index are files beside it, so the folder itself must be writable.
    if (access(dataDir.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        m_problem = "the folder " + dataDir + " is read-only";
        return false;
    }
    if (!IsOursOrNew())
        return false;

    if (sqlite3_open_v2(m_path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        m_problem = m_path + " cannot be opened (" + (m_db ? sqlite3_errmsg(m_db) : "no memory") + ")";
        return false;
    }
    sqlite3_busy_timeout(m_db, SET_UP_WAIT_MS);
    if (sqlite3_db_readonly(m_db, "main") == 1) {
        m_problem = m_path + " is read-only";
        return false;
    }
    if (!Exec("PRAGMA synchronous=FULL"))
        return false;
    // The busy timeout covers a wait for a lock; a few paths in SQLite report busy without
    // waiting (a journal switch racing a reader), so those are tried again until the wait
    // is used up.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(SET_UP_WAIT_MS);
    int rc = SetUp();
    while ((rc & 0xFF) == SQLITE_BUSY && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        rc = SetUp();
    }
    if (rc != SQLITE_OK)
        return false;
    sqlite3_busy_timeout(m_db, busyTimeoutMs);
    return true;
}

int GameServicesStore::SetUp()
{
    auto failed = [this](int rc) {
        m_problem = m_path + " cannot be written (" + sqlite3_errmsg(m_db) + ")";
        if (!sqlite3_get_autocommit(m_db))
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        return rc;
    };
    // IMMEDIATE takes the write lock before looking, so of copies started together on a new
    // file exactly one finds it empty and makes the schema; the others wait, then find it made.
    int rc = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return failed(rc);
    const Contents contents = Inspect(m_db, rc);
    if (rc != SQLITE_OK)
        return failed(rc);
    if (contents != Contents::EMPTY && contents != Contents::OURS) {
        Refuse(contents);
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        return SQLITE_NOTADB;
    }
    if (contents == Contents::EMPTY) {
        const std::string schema = SchemaSql();
        if ((rc = sqlite3_exec(m_db, schema.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK)
            return failed(rc);
    }
    if ((rc = sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr)) != SQLITE_OK)
        return failed(rc);
    // After the schema: the switch needs the file to itself, which the others' waits allow.
    if ((rc = sqlite3_exec(m_db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr)) != SQLITE_OK)
        return failed(rc);
    return SQLITE_OK;
}

GameServicesStore::Contents GameServicesStore::Inspect(sqlite3* db, int& rc)
{
    const int tables = IntPragma(db, "SELECT count(*) FROM sqlite_schema", rc);
    const int id = rc == SQLITE_OK ? IntPragma(db, "PRAGMA application_id", rc) : 0;
    const int version = rc == SQLITE_OK ? IntPragma(db, "PRAGMA user_version", rc) : 0;
    if (tables == 0 && id == 0)
        return Contents::EMPTY;
    if (id != APPLICATION_ID)
        return Contents::FOREIGN;
    return version == SCHEMA_VERSION ? Contents::OURS : Contents::OTHER_VERSION;
}

void GameServicesStore::Refuse(Contents contents)
{
    if (contents == Contents::FOREIGN)
        m_problem = m_path + " is not a leaderboard file of this game (move it away to start afresh)";
    else if (contents == Contents::OTHER_VERSION)
        m_problem = m_path + " was written by another version of the game";
}

bool GameServicesStore::IsOursOrNew()
{
    // A FIFO would block the open for ever, and nothing but a regular file can be ours.
    if (const std::string kind = NonRegularFileKind(m_path); !kind.empty()) {
        m_problem = m_path + " is " + kind + ", not a leaderboard file (move it away to start afresh)";
        return false;
    }
    std::error_code ec;
    if (!std::filesystem::exists(m_path, ec))
        return true;
    // Read-only until the file is known to be ours: even choosing the journal rewrites the
    // header of someone else's database.
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(m_path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    bool ours = false;
    if (rc == SQLITE_OK) {
        // Another copy may be making the file right now; its commit is a moment's wait.
        sqlite3_busy_timeout(db, SET_UP_WAIT_MS);
        sqlite3_stmt* check = nullptr;
        rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_step(check);
        const bool intact = rc == SQLITE_ROW && ColumnText(check, 0) == "ok";
        sqlite3_finalize(check);
        const Contents contents = intact ? Inspect(db, rc) : Contents::FOREIGN;
        if ((rc & 0xFF) == SQLITE_BUSY)
            m_problem = "another program is using " + m_path;
        else if (!intact || rc != SQLITE_OK)
            m_problem = m_path + " is damaged or is not a leaderboard file (move it away to start afresh)";
        else if (contents == Contents::EMPTY || contents == Contents::OURS)
            ours = true; // an empty file is set up as a new one
        else
            Refuse(contents);
    } else if ((rc & 0xFF) == SQLITE_BUSY) {
        m_problem = "another program is using " + m_path;
    } else {
        m_problem = m_path + " cannot be read (" + sqlite3_errstr(rc) + ")";
    }
    sqlite3_close_v2(db);
    return ours;
}

std::string GameServicesStore::SchemaSql()
{
    return std::string(SCHEMA) + "PRAGMA application_id=" + std::to_string(APPLICATION_ID) +
        ";PRAGMA user_version=" + std::to_string(SCHEMA_VERSION) + ";";
}

bool GameServicesStore::CreateSchema()
{
    if (Exec(("BEGIN;" + SchemaSql() + "COMMIT;").c_str()))
        return true;
    if (!sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

bool GameServicesStore::Exec(const char* sql)
{
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    m_problem = m_path + " cannot be written (" + sqlite3_errmsg(m_db) + ")";
    return false;
}

void GameServicesStore::LogFailure(const char* what)
{
    SDL_LogWarn(
        SDL_LOG_CATEGORY_APPLICATION, "leaderboard: %s failed: %s", what, m_db ? sqlite3_errmsg(m_db) : "not open");
}

bool GameServicesStore::Run(const char* sql, const std::function<void(sqlite3_stmt*)>& bind)
{
    if (!m_db)
        return false;
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        bind(stmt);
        rc = sqlite3_step(stmt);
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
        LogFailure("saving");
        return false;
    }
    return true;
}

int64_t GameServicesStore::NowSeconds() const
{
    if (m_clock)
        return m_clock->NowSeconds();
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::vector<LeaderboardScore> GameServicesStore::Scores(
    const std::string& scope, int rows, const std::function<void(sqlite3_stmt*)>& bindScope)
{
    std::vector<LeaderboardScore> scores;
    if (!m_db)
        return scores;
    // Only a file can hold rows another program wrote; the memory store holds this run's
    // own reports.
    const std::string possible = m_persistent ? POSSIBLE_ROW : "1";
    const int64_t now = NowSeconds();
    auto bind = [&](sqlite3_stmt* s) {
        bindScope(s);
        sqlite3_bind_int(s, 9, std::max(rows, 0));
        sqlite3_bind_int64(s, 10, MAX_SCORE);
        sqlite3_bind_int64(s, 11, MIN_SECONDS);
        sqlite3_bind_int64(s, 12, now + MAX_SECONDS_AHEAD);
    };
    // Filtered before the LIMIT, so a crafted row never takes a real score's place.
    const std::string select = "SELECT value, seconds, player FROM scores WHERE " + scope + " AND " + possible +
        " ORDER BY value DESC, seconds LIMIT ?9";
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(m_db, select.c_str(), -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        bind(stmt);
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            scores.push_back({sqlite3_column_int64(stmt, 0), sqlite3_column_int64(stmt, 1), ColumnText(stmt, 2)});
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
        LogFailure("reading scores");
        return scores;
    }
    if (!m_persistent)
        return scores;

    const std::string count = "SELECT count(*) FROM scores WHERE " + scope + " AND NOT (" + possible + ")";
    long long skipped = 0;
    rc = sqlite3_prepare_v2(m_db, count.c_str(), -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        bind(stmt);
        if ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            skipped = sqlite3_column_int64(stmt, 0);
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW)
        LogFailure("counting unreadable scores");
    else if (skipped > 0)
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION,
            "skipped %lld leaderboard rows that no game can have made (they stay in %s; delete them there to "
            "silence this)",
            skipped, m_path.c_str());
    return scores;
}

bool GameServicesStore::AddScore(
    const std::string& boardId, const std::string& playerId, long long value, int64_t seconds)
{
    return Run("INSERT INTO scores(board, player, value, seconds) VALUES (?1, ?2, ?3, ?4)", [&](sqlite3_stmt* s) {
        BindText(s, 1, boardId);
        BindText(s, 2, playerId);
        sqlite3_bind_int64(s, 3, value);
        sqlite3_bind_int64(s, 4, seconds);
    });
}

std::vector<LeaderboardScore> GameServicesStore::TopScores(const std::string& boardId, int rows)
{
    return Scores("board = ?1", rows, [&](sqlite3_stmt* s) { BindText(s, 1, boardId); });
}

std::vector<LeaderboardScore> GameServicesStore::PlayerScores(
    const std::string& boardId, const std::string& playerId, int rows)
{
    return Scores("board = ?1 AND player = ?2", rows, [&](sqlite3_stmt* s) {
        BindText(s, 1, boardId);
        BindText(s, 2, playerId);
    });
}

bool GameServicesStore::SetProgress(
    const std::string& playerId, const std::string& achievementId, double percent, int64_t seconds)
{
    percent = std::clamp(percent, 0.0, 100.0);
    return Run("INSERT INTO achievements(player, id, percent, steps, seconds) VALUES (?1, ?2, ?3, 0, ?4)"
               " ON CONFLICT(player, id) DO UPDATE SET percent = excluded.percent, seconds = excluded.seconds"
               " WHERE excluded.percent > percent",
        [&](sqlite3_stmt* s) {
            BindText(s, 1, playerId);
            BindText(s, 2, achievementId);
            sqlite3_bind_double(s, 3, percent);
            sqlite3_bind_int64(s, 4, seconds);
        });
}

bool GameServicesStore::AddSteps(
    const std::string& playerId, const std::string& achievementId, long long steps, int64_t seconds)
{
    return Run("INSERT INTO achievements(player, id, percent, steps, seconds) VALUES (?1, ?2, 0, ?3, ?4)"
               " ON CONFLICT(player, id) DO UPDATE SET steps = steps + excluded.steps, seconds = excluded.seconds",
        [&](sqlite3_stmt* s) {
            BindText(s, 1, playerId);
            BindText(s, 2, achievementId);
            sqlite3_bind_int64(s, 3, std::max(steps, 0LL));
            sqlite3_bind_int64(s, 4, seconds);
        });
}

std::vector<AchievementProgress> GameServicesStore::Achievements(const std::string& playerId)
{
    std::vector<AchievementProgress> out;
    if (!m_db)
        return out;
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(
        m_db, "SELECT id, percent, steps, seconds FROM achievements WHERE player = ?1 ORDER BY id", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        BindText(stmt, 1, playerId);
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            out.push_back({ColumnText(stmt, 0), sqlite3_column_double(stmt, 1), sqlite3_column_int64(stmt, 2),
                sqlite3_column_int64(stmt, 3)});
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        LogFailure("reading achievements");
    return out;
}

} // namespace platform
