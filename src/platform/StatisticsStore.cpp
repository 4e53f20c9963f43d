/*
 * Keeps finished games, coin totals and the game in progress in an SQLite database, and reads them
 * back as plain structs or CSV. Statements go through one SqliteFile: writes use its Exec and Run,
 * while the readers prepare their own queries on its handle. Writes that must succeed or fail
 * together are wrapped in an explicit transaction. The readers treat the stored numbers as
 * unreliable, raising negative ones to zero and skipping tile rows that fit no game or tile value.
 * A reader that cannot run its query returns an empty or zero result instead of an error.
 */
#include "platform/StatisticsStore.h"

#include "platform/SqliteFile.h"

#include <SDL.h>
#include <sqlite3.h>

#include <algorithm>
#include <ctime>
#include <sstream>

namespace platform {

namespace {

// "THST" in the file header marks a statistics file of ours.
constexpr int APPLICATION_ID = 0x54485354;
constexpr int SCHEMA_VERSION = 1;

// `tally` holds at most one row, the game in progress; its tiles are the 13 counts as a
// comma-separated list.
constexpr const char* SCHEMA =
    "CREATE TABLE IF NOT EXISTS games(id INTEGER PRIMARY KEY, finished INTEGER NOT NULL, score INTEGER NOT NULL,"
    " best_tile INTEGER NOT NULL, moves INTEGER NOT NULL, seconds INTEGER NOT NULL, coins INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS game_tiles(game INTEGER NOT NULL, value INTEGER NOT NULL, count INTEGER NOT NULL,"
    " PRIMARY KEY(game, value));"
    "CREATE TABLE IF NOT EXISTS coins(id INTEGER PRIMARY KEY CHECK(id = 1), earned INTEGER NOT NULL,"
    " spent INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS tally(id INTEGER PRIMARY KEY CHECK(id = 1), moves INTEGER NOT NULL,"
    " seconds REAL NOT NULL, coins INTEGER NOT NULL, best_tile INTEGER NOT NULL, tiles TEXT NOT NULL);";

// Both constructors pass this same description, so the in-memory store and the one on disk are set
// up with the same tables.
SqliteFile::Kind StatisticsKind()
{
    return {.applicationId = APPLICATION_ID, .version = SCHEMA_VERSION, .schema = SCHEMA, .what = "statistics file"};
}

// Walks the powers of two from 2 to 8192, counting steps: 8 is reached after 2 and 4, so it gives
// index 2. Anything else, such as 6 or 16384, gives -1, which callers must check before indexing a
// TileCounts.
int ValueIndex(long long value)
{
    int index = 0;
    for (long long v = 2; v <= 8192; v *= 2, ++index)
        if (v == value)
            return index;
    return -1;
}

// Nothing a game can make is negative; a hand-edited file may hold anything.
long long Whole(sqlite3_stmt* stmt, int column)
{
    return std::max<long long>(sqlite3_column_int64(stmt, column), 0);
}

// Writes every slot, zeros included, because ParseTiles tells the values apart by position alone.
// Counts 3, 0, 1 start the text as "3,0,1", and a negative count is written as 0.
std::string TilesText(const TileCounts& tiles)
{
    std::string out;
    for (size_t i = 0; i < tiles.size(); ++i)
        out += (i ? "," : "") + std::to_string(std::max(tiles[i], 0LL));
    return out;
}

// The inverse of TilesText, tolerant of damaged text: "3,x,5" gives 3, 0, 5 and zeros for the
// remaining slots. Parts after the thirteenth are ignored, and empty text gives all zeros.
TileCounts ParseTiles(const std::string& text)
{
    TileCounts tiles{};
    std::istringstream in(text);
    std::string part;
    for (size_t i = 0; i < tiles.size() && std::getline(in, part, ','); ++i) {
        // stoll throws both for text that is not a number and for one too large for long long;
        // either costs only this slot, not the whole tally.
        try {
            tiles[i] = std::max(std::stoll(part), 0LL);
        } catch (const std::exception&) {
            tiles[i] = 0;
        }
    }
    return tiles;
}

// Second 0 gives "1970-01-01T00:00:00Z". A time whose year gmtime_r cannot represent gives an
// empty string, which leaves the date field of the CSV line blank.
std::string UtcDate(int64_t seconds)
{
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    if (!gmtime_r(&t, &tm))
        return "";
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}

} // namespace

StatisticsStore::StatisticsStore()
    : m_file(std::make_unique<SqliteFile>(StatisticsKind()))
{
}

StatisticsStore::StatisticsStore(const std::string& dataDir, int busyTimeoutMs)
    : m_file(std::make_unique<SqliteFile>(dataDir, FILE_NAME, StatisticsKind(), busyTimeoutMs))
{
}

// Defined here, where SqliteFile is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
StatisticsStore::~StatisticsStore() = default;

bool StatisticsStore::IsPersistent() const
{
    return m_file->IsPersistent();
}

const std::string& StatisticsStore::Problem() const
{
    return m_file->Problem();
}

// Returns true only once the commit has succeeded. A failed insert or delete skips the remaining
// steps and rolls back, so no game is left with part of its tiles.
bool StatisticsStore::AddGame(const FinishedGame& game)
{
    // IMMEDIATE takes the write lock at the start, so a lock held elsewhere shows up here, before
    // anything has been inserted.
    if (!m_file->Exec("BEGIN IMMEDIATE"))
        return false;
    bool ok = m_file->Run(
        "INSERT INTO games(finished, score, best_tile, moves, seconds, coins) VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
        [&](sqlite3_stmt* s) {
            sqlite3_bind_int64(s, 1, game.finishedAt);
            sqlite3_bind_int64(s, 2, game.score);
            sqlite3_bind_int(s, 3, game.bestTile);
            sqlite3_bind_int64(s, 4, game.moves);
            sqlite3_bind_int64(s, 5, game.seconds);
            sqlite3_bind_int64(s, 6, game.coinsEarned);
        });
    // Must be read before the loop, since each insert into game_tiles changes the last rowid. If
    // the game's own insert failed, this id is unrelated to it, but the loop then never runs.
    const sqlite3_int64 id = sqlite3_last_insert_rowid(m_file->Db());
    for (size_t i = 0; ok && i < game.tiles.size(); ++i) {
        if (game.tiles[i] <= 0)
            continue;
        ok = m_file->Run("INSERT INTO game_tiles(game, value, count) VALUES (?1, ?2, ?3)", [&](sqlite3_stmt* s) {
            sqlite3_bind_int64(s, 1, id);
            // The inverse of ValueIndex: index 0 gives 2 and index 12 gives 8192. Slots without
            // tiles get no row and read back as zero.
            sqlite3_bind_int(s, 2, 2 << i);
            sqlite3_bind_int64(s, 3, game.tiles[i]);
        });
    }
    // Sharing the transaction means a crash leaves either the tally or the finished game, so the
    // same game is never counted in both places.
    ok = ok && m_file->Run("DELETE FROM tally", [](sqlite3_stmt*) {});
    if (ok)
        return m_file->Exec("COMMIT");
    m_file->Exec("ROLLBACK");
    return false;
}

bool StatisticsStore::AddCoins(long long earned, long long spent, bool toLastGame)
{
    // With nothing earned there is no game to change, so such a call takes the single statement
    // below, which needs no explicit transaction.
    if (toLastGame && earned > 0) {
        if (!m_file->Exec("BEGIN IMMEDIATE"))
            return false;
        // Passing false makes the inner call take the plain path; another BEGIN inside this
        // transaction would fail. With no finished games max(id) is NULL and the update matches no
        // row, which still succeeds, so the coins count toward the totals alone.
        const bool ok = AddCoins(earned, spent, false) &&
            m_file->Run("UPDATE games SET coins = coins + ?1 WHERE id = (SELECT max(id) FROM games)",
                [&](sqlite3_stmt* s) { sqlite3_bind_int64(s, 1, earned); });
        if (ok)
            return m_file->Exec("COMMIT");
        m_file->Exec("ROLLBACK");
        return false;
    }
    // The first call creates the single row and later ones add to it: with 10 earned and 4 spent
    // stored, AddCoins(5, 0, false) leaves 15 and 4. Negative amounts are bound as zero, so they
    // cannot lower a total.
    return m_file->Run(
        "INSERT INTO coins(id, earned, spent) VALUES (1, ?1, ?2)"
        " ON CONFLICT(id) DO UPDATE SET earned = earned + excluded.earned, spent = spent + excluded.spent",
        [&](sqlite3_stmt* s) {
            sqlite3_bind_int64(s, 1, std::max(earned, 0LL));
            sqlite3_bind_int64(s, 2, std::max(spent, 0LL));
        });
}

// The fixed id of 1 makes each save replace the one before it, so the table never grows past one
// row.
bool StatisticsStore::SaveTally(const GameTally& tally)
{
    const std::string tiles = TilesText(tally.tiles);
    return m_file->Run(
        "INSERT OR REPLACE INTO tally(id, moves, seconds, coins, best_tile, tiles) VALUES (1, ?1, ?2, ?3, ?4, ?5)",
        [&](sqlite3_stmt* s) {
            sqlite3_bind_int64(s, 1, tally.moves);
            sqlite3_bind_double(s, 2, tally.seconds);
            sqlite3_bind_int64(s, 3, tally.coinsEarned);
            sqlite3_bind_int(s, 4, tally.bestTile);
            sqlite3_bind_text(s, 5, tiles.c_str(), -1, SQLITE_TRANSIENT);
        });
}

bool StatisticsStore::ClearTally()
{
    return m_file->Run("DELETE FROM tally", [](sqlite3_stmt*) {});
}

// Reads games and tiles in two passes and joins them in memory. `ids` runs parallel to `games`, so
// a position found in one is valid in the other.
std::vector<FinishedGame> StatisticsStore::Games() const
{
    std::vector<FinishedGame> games;
    sqlite3* db = m_file->Db();
    if (!db)
        return games;
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db,
        "SELECT id, finished, score, best_tile, moves, seconds, coins FROM games ORDER BY id", -1, &stmt, nullptr);
    std::vector<long long> ids;
    while (rc == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
        ids.push_back(sqlite3_column_int64(stmt, 0));
        games.push_back({.finishedAt = sqlite3_column_int64(stmt, 1),
            .score = Whole(stmt, 2),
            .bestTile = static_cast<int>(std::clamp<long long>(sqlite3_column_int64(stmt, 3), 0, 8192)),
            .moves = Whole(stmt, 4),
            .seconds = Whole(stmt, 5),
            .coinsEarned = Whole(stmt, 6)});
    }
    // Finalizing comes before `stmt` is reused for the second query; after a failed prepare it is
    // null, which sqlite3_finalize accepts.
    sqlite3_finalize(stmt);
    if (games.empty())
        return games;
    // The games are in id order, so each tile row finds its game by a binary search.
    rc = sqlite3_prepare_v2(db, "SELECT game, value, count FROM game_tiles", -1, &stmt, nullptr);
    while (rc == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
        // lower_bound gives the first id not below the one sought, so equality is checked as well:
        // with ids 1, 2, 5, a row for game 5 lands on index 2, while one for game 3 also lands
        // there and is dropped.
        const auto at = std::lower_bound(ids.begin(), ids.end(), sqlite3_column_int64(stmt, 0));
        const int index = ValueIndex(sqlite3_column_int64(stmt, 1));
        if (at != ids.end() && *at == sqlite3_column_int64(stmt, 0) && index >= 0)
            games[size_t(at - ids.begin())].tiles[size_t(index)] = Whole(stmt, 2);
    }
    sqlite3_finalize(stmt);
    return games;
}

long long StatisticsStore::GameCount() const
{
    long long count = 0;
    sqlite3* db = m_file->Db();
    sqlite3_stmt* stmt = nullptr;
    if (db && sqlite3_prepare_v2(db, "SELECT count(*) FROM games", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        count = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return count;
}

// Both totals are zero until the first AddCoins has made the row.
CoinTotals StatisticsStore::Coins() const
{
    CoinTotals totals;
    sqlite3* db = m_file->Db();
    sqlite3_stmt* stmt = nullptr;
    if (db && sqlite3_prepare_v2(db, "SELECT earned, spent FROM coins WHERE id = 1", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        totals = {Whole(stmt, 0), Whole(stmt, 1)};
    sqlite3_finalize(stmt);
    return totals;
}

// Empty when no game is in progress, which differs from a saved tally that holds only zeros.
std::optional<GameTally> StatisticsStore::Tally() const
{
    std::optional<GameTally> tally;
    sqlite3* db = m_file->Db();
    sqlite3_stmt* stmt = nullptr;
    if (db &&
        sqlite3_prepare_v2(db, "SELECT moves, seconds, coins, best_tile, tiles FROM tally WHERE id = 1", -1, &stmt,
            nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        // SQLite owns this text and frees it at finalize, so it is parsed before then.
        const auto* tiles = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 4));
        tally = GameTally{.moves = Whole(stmt, 0),
            .seconds = std::max(sqlite3_column_double(stmt, 1), 0.0),
            .coinsEarned = Whole(stmt, 2),
            .bestTile = static_cast<int>(std::clamp<long long>(sqlite3_column_int64(stmt, 3), 0, 8192)),
            .tiles = ParseTiles(tiles ? tiles : "")};
    }
    sqlite3_finalize(stmt);
    return tally;
}

// The fields are numbers and a fixed date format, none containing a comma or quote, so nothing
// needs escaping.
std::string StatisticsStore::Csv(const std::vector<FinishedGame>& games)
{
    std::string out = "date,score,best_tile,moves,seconds,coins_earned\n";
    for (const FinishedGame& g : games)
        out += UtcDate(g.finishedAt) + "," + std::to_string(g.score) + "," + std::to_string(g.bestTile) + "," +
            std::to_string(g.moves) + "," + std::to_string(g.seconds) + "," + std::to_string(g.coinsEarned) + "\n";
    return out;
}

} // namespace platform
