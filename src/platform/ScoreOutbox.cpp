/*
 * Keeps finished games as rows of one SQLite table, each inserted as waiting and later turned
 * verified or refused by the service's answer. All reads go through one function that prepares,
 * binds and steps a SELECT over a fixed column list; each write is a single statement handed to
 * SqliteFile's Run. The rows live in the database and not in this object, so a read sees what
 * earlier writes left. The state numbers 0, 1 and 2 are spelled out in the SQL as well as in the
 * reading code and must change together.
 */
#include "platform/ScoreOutbox.h"

#include "platform/SqliteFile.h"

#include <SDL.h>
#include <sqlite3.h>

namespace platform {

namespace {

// "THSO" in the file header marks an outbox of ours.
constexpr int APPLICATION_ID = 0x5448534F;
constexpr int SCHEMA_VERSION = 1;

// UNIQUE on game is what lets Add ignore a repeat. IF NOT EXISTS leaves a table already in the
// file as it is, so editing this text alone gives an old file no new column.
constexpr const char* SCHEMA =
    "CREATE TABLE IF NOT EXISTS results(id INTEGER PRIMARY KEY, game TEXT NOT NULL UNIQUE, board TEXT NOT NULL,"
    " score INTEGER NOT NULL, moves TEXT NOT NULL, seconds INTEGER NOT NULL, state INTEGER NOT NULL,"
    " reason TEXT NOT NULL DEFAULT '', tries INTEGER NOT NULL DEFAULT 0, top_percent REAL);";

// The order here is the column index 0 to 8 that Read uses; callers append their own WHERE and
// ORDER BY.
constexpr const char* COLUMNS =
    "SELECT game, board, score, moves, seconds, state, reason, tries, top_percent FROM results";

SqliteFile::Kind OutboxKind()
{
    return {.applicationId = APPLICATION_ID, .version = SCHEMA_VERSION, .schema = SCHEMA, .what = "score outbox"};
}

} // namespace

ScoreOutbox::ScoreOutbox()
    : m_file(std::make_unique<SqliteFile>(OutboxKind()))
{
}

ScoreOutbox::ScoreOutbox(const std::string& dataDir, int busyTimeoutMs)
    : m_file(std::make_unique<SqliteFile>(dataDir, FILE_NAME, OutboxKind(), busyTimeoutMs))
{
}

// Defined here because the header only declares SqliteFile, and unique_ptr needs the complete type
// to delete it.
ScoreOutbox::~ScoreOutbox() = default;

bool ScoreOutbox::IsPersistent() const
{
    return m_file->IsPersistent();
}

const std::string& ScoreOutbox::Problem() const
{
    return m_file->Problem();
}

const char* ScoreOutbox::StateName(State state)
{
    switch (state) {
    case State::WAITING:
        return "waiting";
    case State::VERIFIED:
        return "verified";
    case State::REFUSED:
        return "refused";
    }
    // Reached only by a value outside the enum; Read likewise takes an unknown number as waiting.
    return "waiting";
}

// The SQL must select COLUMNS. An empty list stands for no rows, no database or a statement that
// could not be prepared; the last is also logged.
std::vector<ScoreOutbox::Entry> ScoreOutbox::Read(const char* sql, const std::function<void(sqlite3_stmt*)>& bind) const
{
    std::vector<Entry> out;
    sqlite3* db = m_file->Db();
    if (!db)
        return out;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) {
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "score outbox: cannot read: %s", sqlite3_errmsg(db));
        return out;
    }
    bind(s);
    while (sqlite3_step(s) == SQLITE_ROW) {
        Entry e;
        e.game = SqliteFile::ColumnText(s, 0);
        e.board = SqliteFile::ColumnText(s, 1);
        e.score = sqlite3_column_int64(s, 2);
        e.moves = SqliteFile::ColumnText(s, 3);
        e.seconds = sqlite3_column_int64(s, 4);
        const int state = sqlite3_column_int(s, 5);
        e.state = state == 1 ? State::VERIFIED : state == 2 ? State::REFUSED : State::WAITING;
        e.reason = SqliteFile::ColumnText(s, 6);
        e.tries = sqlite3_column_int(s, 7);
        // A NULL read as a double would come back as 0.0 and pass for a real rank, so the type is
        // asked first.
        if (sqlite3_column_type(s, 8) != SQLITE_NULL)
            e.topPercent = sqlite3_column_double(s, 8);
        out.push_back(std::move(e));
    }
    sqlite3_finalize(s);
    return out;
}

// Takes only five fields of the entry: the state is written as 0, and reason, tries and rank start
// from the table's defaults whatever the entry holds.
bool ScoreOutbox::Add(const Entry& entry)
{
    return m_file->Run(
        "INSERT OR IGNORE INTO results(game, board, score, moves, seconds, state) VALUES (?1, ?2, ?3, ?4, ?5, 0)",
        [&](sqlite3_stmt* s) {
            SqliteFile::BindText(s, 1, entry.game);
            SqliteFile::BindText(s, 2, entry.board);
            sqlite3_bind_int64(s, 3, entry.score);
            SqliteFile::BindText(s, 4, entry.moves);
            sqlite3_bind_int64(s, 5, entry.seconds);
        });
}

std::vector<ScoreOutbox::Entry> ScoreOutbox::Waiting() const
{
    return Read((std::string(COLUMNS) + " WHERE state = 0 ORDER BY id").c_str(), [](sqlite3_stmt*) {});
}

// The test state = 2 sorts as 0 or 1, so with 900 refused and 500 waiting the answer is 500. Equal
// scores go to the lower id, the earlier row.
std::optional<ScoreOutbox::Entry> ScoreOutbox::OwnBest(const std::string& board) const
{
    // Refused rows last, then best score first.
    std::vector<Entry> best =
        Read((std::string(COLUMNS) + " WHERE board = ?1 ORDER BY state = 2, score DESC, id LIMIT 1").c_str(),
            [&](sqlite3_stmt* s) { SqliteFile::BindText(s, 1, board); });
    if (best.empty())
        return std::nullopt;
    return best.front();
}

std::vector<ScoreOutbox::Entry> ScoreOutbox::All() const
{
    return Read((std::string(COLUMNS) + " ORDER BY id").c_str(), [](sqlite3_stmt*) {});
}

// The score given here replaces the one stored by Add, and an earlier refusal's reason is cleared.
bool ScoreOutbox::MarkVerified(const std::string& game, long long score, double topPercent)
{
    return m_file->Run("UPDATE results SET state = 1, score = ?2, top_percent = ?3, reason = '' WHERE game = ?1",
        [&](sqlite3_stmt* s) {
            SqliteFile::BindText(s, 1, game);
            sqlite3_bind_int64(s, 2, score);
            sqlite3_bind_double(s, 3, topPercent);
        });
}

bool ScoreOutbox::MarkRefused(const std::string& game, const std::string& reason)
{
    return m_file->Run("UPDATE results SET state = 2, reason = ?2 WHERE game = ?1", [&](sqlite3_stmt* s) {
        SqliteFile::BindText(s, 1, game);
        SqliteFile::BindText(s, 2, reason);
    });
}

// Adds within SQL, so no read is needed first; the state is untouched and a waiting row stays in
// Waiting.
bool ScoreOutbox::CountTry(const std::string& game)
{
    return m_file->Run("UPDATE results SET tries = tries + 1 WHERE game = ?1",
        [&](sqlite3_stmt* s) { SqliteFile::BindText(s, 1, game); });
}

} // namespace platform
