#include "platform/SqlitePreferenceStore.h"

#include "platform/FileKind.h"
#include "platform/MemoryPreferenceStore.h"

#include <SDL.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>

namespace platform {

namespace {

// SQLITE_TRANSIENT makes SQLite copy the text during the call, so the view need not outlive it.
void BindText(sqlite3_stmt* stmt, int index, std::string_view text)
{
    // Explicit length: keys made from digests hold NUL and other control bytes.
    sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string ColumnText(sqlite3_stmt* stmt, int column)
{
    // The text is fetched before its size because that call may convert the value, and the byte
    // count has to describe the converted form. The count, not a terminator, sets the length, so
    // NUL bytes survive. A NULL column becomes an empty text.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    const int size = sqlite3_column_bytes(stmt, column);
    return text ? std::string(text, static_cast<size_t>(size)) : std::string();
}

// Reads every entry of a save file that cannot be opened for writing, so the fallback
// store starts with the player's progress. Tries an ordinary read-only open first, then
// ignores locks and the WAL: with no writer around (a read-only folder) the main file
// alone holds what was saved at the last clean exit.
std::map<std::string, std::string> ReadWhatRemains(const std::string& path)
{
    std::map<std::string, std::string> entries;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return entries;
    for (const char* query : {"?mode=ro", "?mode=ro&immutable=1"}) {
        sqlite3* db = nullptr;
        std::string uri = "file:";
        for (char c : path) {
            // Percent-encode what a URI would read as syntax.
            if (c == '?' || c == '#' || c == '%') {
                // Room for "%", two hex digits and the terminator: '?' becomes "%3F".
                char buf[4];
                std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
                uri += buf;
            } else {
                uri += c;
            }
        }
        uri += query;
        bool ok = false;
        if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &stmt, nullptr) == SQLITE_OK) {
                int rc;
                while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
                    entries[ColumnText(stmt, 0)] = ColumnText(stmt, 1);
                // Only SQLITE_DONE shows that every row was read. Any other end counts as a failed
                // try, and its partial rows are cleared before the next one so that the two never
                // mix.
                ok = rc == SQLITE_DONE;
            }
            sqlite3_finalize(stmt);
        }
        // Also runs after a failed open, since SQLite usually hands back a handle even then;
        // closing null does nothing.
        sqlite3_close_v2(db);
        if (ok)
            return entries;
        entries.clear();
    }
    return entries;
}

} // namespace

std::unique_ptr<PreferenceStore> SqlitePreferenceStore::Open(const std::string& dataDir, Options options)
{
    auto store = std::make_unique<SqlitePreferenceStore>(dataDir, options);
    if (store->IsOpen())
        return store;
    // Everything the fallback needs is copied out first, because reset() destroys the store.
    std::string reason = store->FailureReason();
    const std::string path = store->Path();
    const bool damaged = store->m_failure == Failure::DAMAGED;
    const bool busy = store->m_failure == Failure::BUSY;
    store.reset();
    SDL_Log("progress cannot be saved because %s", reason.c_str());
    // A damaged file is left alone; a locked one is being written by its owner right now.
    std::map<std::string, std::string> entries;
    if (!damaged && !busy)
        entries = ReadWhatRemains(path);
    return std::make_unique<MemoryPreferenceStore>(std::move(reason), std::move(entries));
}

SqlitePreferenceStore::SqlitePreferenceStore(const std::string& dataDir, Options options)
    : m_options(std::move(options))
    , m_path(dataDir + "/" + m_options.fileName)
{
    if (OpenDatabase(dataDir))
        return;
    Close();
    if (!m_options.setAsideDamaged || m_failure != Failure::DAMAGED || !SetAside())
        return;
    m_reason.clear();
    m_failure = Failure::NONE;
    if (!OpenDatabase(dataDir))
        Close();
}

bool SqlitePreferenceStore::SetAside()
{
    namespace fs = std::filesystem;
    std::error_code ec;
    // A FIFO or a folder in the file's place is no file to keep: it stays where it is.
    if (!fs::is_regular_file(fs::symlink_status(m_path, ec)))
        return false;
    const std::string aside = CopyName("unreadable");
    fs::rename(m_path, aside, ec);
    if (ec) {
        SDL_Log("%s cannot be moved aside (%s)", m_path.c_str(), ec.message().c_str());
        return false;
    }
    // Its journal goes with it: a fresh file must never be read through an old WAL.
    fs::rename(m_path + "-wal", aside + "-wal", ec);
    fs::remove(m_path + "-shm", ec);
    SDL_Log("%s could not be read (%s): it is kept as %s, and a fresh one is made", m_path.c_str(), m_reason.c_str(),
            aside.c_str());
    m_setAside = aside;
    return true;
}

std::string SqlitePreferenceStore::CopyName(std::string_view tag) const
{
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::filesystem::path file(m_path);
    const std::filesystem::path dir = file.parent_path();
    const std::string stem = file.stem().string();
    std::string copy;
    std::error_code ec;
    for (int n = 0; n < 100; ++n) {
        copy = (dir / (stem + "-" + std::string(tag) + "-" + stamp + (n ? "-" + std::to_string(n) : "") + ".sqlite3"))
                   .string();
        if (!std::filesystem::exists(std::filesystem::symlink_status(copy, ec)))
            break;
    }
    return copy;
}

SqlitePreferenceStore::~SqlitePreferenceStore()
{
    if (m_db && !m_pending.empty()) {
        // One last try at exit, whatever the retry schedule says.
        m_nextTry = {};
        // After LeaveFileAlone this returns at once without writing, so the file stays untouched
        // at exit too.
        Flush();
    }
    Close();
}

bool SqlitePreferenceStore::OpenDatabase(const std::string& dataDir)
{
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (!std::filesystem::is_directory(dataDir, ec)) {
        m_reason = "the save folder " + dataDir + " cannot be created" + (ec ? " (" + ec.message() + ")" : "");
        m_failure = Failure::FOLDER;
        return false;
    }

    // The WAL and its index are files beside the save, so the folder itself must be writable.
    if (access(dataDir.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        m_reason = "the save folder " + dataDir + " is read-only";
        m_failure = Failure::READ_ONLY;
        return false;
    }

    // Has to come before the writable open. It uses m_db for a read-only connection of its own,
    // closes that again, and sets m_fresh, which decides below whether the table is created.
    if (!IsOursOrNew())
        return false;

    int rc = sqlite3_open_v2(m_path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // Fail runs while the handle is still open, since it takes the system error and the
        // message from it; the constructor closes it afterwards.
        Fail(rc);
        return false;
    }
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, m_options.busyTimeoutMs);
    // SQLite quietly opens a write-protected file read-only; that is a failure to us.
    if (sqlite3_db_readonly(m_db, "main") == 1) {
        m_reason = m_path + " is read-only";
        m_failure = Failure::READ_ONLY;
        return false;
    }

    // With a WAL journal, FULL syncs at each commit, while NORMAL may lose the latest commits in a
    // power cut.
    if (!Exec(m_options.sync == Sync::FULL ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL"))
        return false;
    // Zero or less keeps SQLite's own limit. When the cap is reached a write fails with
    // SQLITE_FULL, which Fail reports as a full disk.
    if (m_options.maxPageCount > 0 &&
        !Exec(("PRAGMA max_page_count=" + std::to_string(m_options.maxPageCount)).c_str()))
        return false;
    // A save's journal is switched (when it is not WAL already) by its first write, so a
    // run that never writes (LeaveFileAlone) leaves the file as it found it.
    if (m_fresh) {
        if ((rc = UseWal()) != SQLITE_OK) {
            Fail(rc);
            return false;
        }
        if (!Exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL)"))
            return false;
    }

    const struct {
        sqlite3_stmt** stmt;
        const char* sql;
    } statements[] = {
        {&m_get, "SELECT value FROM prefs WHERE key = ?1"},
        {&m_put, "INSERT OR REPLACE INTO prefs(key, value) VALUES (?1, ?2)"},
        {&m_delete, "DELETE FROM prefs WHERE key = ?1"},
        {&m_keys, "SELECT key FROM prefs ORDER BY key"},
    };
    // Prepared last because SQLite compiles these against the existing schema and fails without
    // the prefs table. If one fails, Close finalizes those already made.
    for (const auto& s : statements) {
        rc = sqlite3_prepare_v3(m_db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
        if (rc != SQLITE_OK) {
            Fail(rc);
            return false;
        }
    }
    return true;
}

int SqlitePreferenceStore::UseWal()
{
    sqlite3_stmt* mode = nullptr;
    int rc = sqlite3_prepare_v2(m_db, "PRAGMA journal_mode=WAL", -1, &mode, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(mode);
    const std::string journal = rc == SQLITE_ROW ? ColumnText(mode, 0) : std::string();
    sqlite3_finalize(mode);
    if (rc != SQLITE_ROW)
        return rc;
    m_walAsked = true;
    if (journal != "wal")
        SDL_Log("%s: the file system refused the WAL journal, using \"%s\"", m_path.c_str(), journal.c_str());
    return SQLITE_OK;
}

bool SqlitePreferenceStore::IsOursOrNew()
{
    // A FIFO would block the open for ever, and nothing but a regular file can be a save.
    if (const std::string kind = NonRegularFileKind(m_path); !kind.empty()) {
        m_reason = m_path + " is " + kind + ", not a save file (move it away to start afresh)";
        m_failure = Failure::DAMAGED;
        return false;
    }
    std::error_code ec;
    m_fresh = !std::filesystem::exists(m_path, ec);
    if (m_fresh)
        return true;
    // Read-only until the file is known to be a save: even switching the journal mode
    // rewrites the header of someone else's database.
    int rc = sqlite3_open_v2(m_path.c_str(), &m_db, SQLITE_OPEN_READONLY, nullptr);
    bool ours = false;
    if (rc != SQLITE_OK) {
        Fail(rc);
    } else {
        sqlite3_extended_result_codes(m_db, 1);
        sqlite3_busy_timeout(m_db, m_options.busyTimeoutMs);
        ours = SchemaIsOurs();
    }
    Close();
    return ours;
}

bool SqlitePreferenceStore::SchemaIsOurs()
{
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(m_db, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(check);
    // An intact file gives the single row "ok"; otherwise the first row describes a fault.
    const bool intact = rc == SQLITE_ROW && ColumnText(check, 0) == "ok";
    sqlite3_finalize(check);
    if (!intact) {
        // A row other than "ok" means damage although SQLite returned no error code. Without a row
        // the real code is passed on, so a locked file is reported as busy and not as damaged.
        Fail(rc == SQLITE_ROW ? SQLITE_CORRUPT : rc);
        return false;
    }
    // Ours: nothing at all yet (an empty file), or the prefs table with our two columns
    // and nothing beside it but its index.
    sqlite3_stmt* schema = nullptr;
    rc = sqlite3_prepare_v2(m_db,
                            "SELECT (SELECT count(*) FROM sqlite_schema),"
                            " (SELECT count(*) FROM sqlite_schema WHERE tbl_name <> 'prefs'),"
                            " (SELECT group_concat(name, ',') FROM pragma_table_info('prefs'))",
                            -1, &schema, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(schema);
    bool ours = false;
    if (rc == SQLITE_ROW) {
        // An empty schema, as in a file of zero bytes, counts as new, and OpenDatabase then
        // creates the table.
        m_fresh = sqlite3_column_int(schema, 0) == 0;
        // The index carries tbl_name 'prefs' as well, so it is not counted as foreign. A third
        // column would make the list "key,value,other" and the file would be refused.
        ours = m_fresh || (sqlite3_column_int(schema, 1) == 0 && ColumnText(schema, 2) == "key,value");
    }
    sqlite3_finalize(schema);
    // A query that could not run keeps its own code; one that ran and found another schema is
    // reported as not a save file.
    if (rc != SQLITE_ROW)
        Fail(rc);
    else if (!ours)
        Fail(SQLITE_NOTADB);
    return ours;
}

bool SqlitePreferenceStore::Exec(const char* sql)
{
    const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        Fail(rc);
        return false;
    }
    return true;
}

void SqlitePreferenceStore::Fail(int rc)
{
    const int err = m_db ? sqlite3_system_errno(m_db) : 0;
    const std::string folder = std::filesystem::path(m_path).parent_path().string();
    // Extended codes keep the primary code in the low byte: SQLITE_IOERR_WRITE is 778, and 778 &
    // 0xFF is 10, SQLITE_IOERR.
    const int primary = rc & 0xFF;
    // A write that runs out of space can also surface as a plain I/O error, so the system's errno
    // tells a full disk or quota from other I/O faults. CANTOPEN is sorted by errno in the same
    // way further down.
    if (primary == SQLITE_FULL || (primary == SQLITE_IOERR && (err == ENOSPC || err == EDQUOT))) {
        m_failure = Failure::FULL;
        m_reason = "the disk is full (free some space and the game saves again)";
    } else if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) {
        m_failure = Failure::DAMAGED;
        m_reason = m_path + " is damaged or is not a save file (move it away to start afresh)";
    } else if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
        m_failure = Failure::BUSY;
        m_reason = "another program, perhaps a second copy of the game, is using " + m_path;
    } else if (primary == SQLITE_READONLY || primary == SQLITE_PERM ||
               (primary == SQLITE_CANTOPEN && (err == EACCES || err == EPERM || err == EROFS))) {
        m_failure = Failure::READ_ONLY;
        m_reason = "the save folder " + folder + " is read-only";
    } else {
        m_failure = Failure::OTHER;
        // Without a connection there is only SQLite's general text for the code.
        std::string detail = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
        if (err != 0)
            detail += std::string(", ") + std::strerror(err);
        m_reason = m_path + " cannot be written (" + detail + ")";
    }
}

// May run more than once, as it does when IsOursOrNew refuses a file and the constructor then
// closes too: finalizing or closing null does nothing, and the members are nulled here. Statements
// go before the connection, which SQLite would otherwise keep alive until the last of them is
// finalized.
void SqlitePreferenceStore::Close()
{
    for (sqlite3_stmt* stmt : {m_get, m_put, m_delete, m_keys})
        sqlite3_finalize(stmt);
    m_get = m_put = m_delete = m_keys = nullptr;
    sqlite3_close_v2(m_db);
    m_db = nullptr;
}

std::optional<std::string> SqlitePreferenceStore::ReadCommitted(std::string_view key)
{
    if (!m_db)
        return std::nullopt;
    sqlite3_reset(m_get);
    BindText(m_get, 1, key);
    const int rc = sqlite3_step(m_get);
    std::optional<std::string> value;
    // The value is copied out before the reset below, which ends the life of the column's memory.
    // A read error is logged and then looks like an absent entry to the caller.
    if (rc == SQLITE_ROW)
        value = ColumnText(m_get, 0);
    else if (rc != SQLITE_DONE)
        SDL_Log("%s: reading an entry failed: %s", m_path.c_str(), sqlite3_errmsg(m_db));
    // A SELECT left unreset would keep its read transaction open.
    sqlite3_reset(m_get);
    sqlite3_clear_bindings(m_get);
    return value;
}

std::optional<std::string> SqlitePreferenceStore::Get(std::string_view key)
{
    auto it = m_pending.find(key);
    if (it != m_pending.end())
        return it->second;
    return ReadCommitted(key);
}

void SqlitePreferenceStore::Set(std::string_view key, std::string_view value)
{
    // What the file already holds needs no commit: every start rewrites all the game's
    // entries unchanged, and a sync to disk each made start-up wait on dozens of them.
    if (const std::optional<std::string> committed = ReadCommitted(key); committed && *committed == value) {
        // The file already has the wanted value, so an older pending change must go, or it would
        // overwrite it. With "5" in the file, Set "7" and then Set "5" leave nothing to write.
        if (auto it = m_pending.find(key); it != m_pending.end())
            m_pending.erase(it);
        return;
    }
    m_pending.insert_or_assign(std::string(key), std::string(value));
}

bool SqlitePreferenceStore::Delete(std::string_view key)
{
    // Goes through Get, so pending changes count: a second Delete of the same key returns false
    // before any flush.
    if (!Get(key))
        return false;
    // The deletion is recorded even for a key that was never committed; its DELETE then matches no
    // row.
    m_pending.insert_or_assign(std::string(key), std::nullopt);
    return true;
}

bool SqlitePreferenceStore::Flush()
{
    if (!m_db || m_leftAlone)
        return false;
    if (m_pending.empty())
        return true;
    // While another program holds the file, writes wait in memory until the next try.
    if (m_lockedSince && Now() < m_nextTry)
        return false;
    const int rc = Commit();
    if (rc == SQLITE_OK) {
        // Reached only after the commit went through. This also lifts an earlier failure, so
        // saving counts as working again.
        m_pending.clear();
        m_reason.clear();
        m_failure = Failure::NONE;
        m_lockedSince.reset();
        return true;
    }
    const int primary = rc & 0xFF;
    const Clock::time_point now = Now();
    // Set after every failure for RetryHeldWrites. A direct Flush waits for it only while
    // m_lockedSince is set, so after other errors it tries again at once.
    m_nextTry = now + std::chrono::milliseconds(m_options.retryIntervalMs);
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
        ++m_lockWaits;
        if (!m_lockedSince)
            m_lockedSince = now;
        // A lock is passed over in silence until it has lasted giveUpAfterMs. With a retry
        // interval of 500 ms and a limit of 5000 ms, say, tries come about every half second, the
        // lock is reported after five seconds, and from then on tries are five seconds apart.
        const auto giveUp = std::chrono::milliseconds(m_options.giveUpAfterMs);
        if (now - *m_lockedSince < giveUp)
            return false;
        m_nextTry = now + giveUp;
        if (m_failure == Failure::BUSY)
            return false; // already reported
    } else {
        // A different failure ends the run of locks, so a later lock gets its full period of grace
        // again.
        m_lockedSince.reset();
    }
    const std::string before = m_reason;
    Fail(rc);
    // Retries go on every few frames; the log hears of each failure once.
    if (m_reason != before)
        SDL_Log("progress cannot be saved because %s", m_reason.c_str());
    return false;
}

// Writes all of m_pending in one transaction and returns SQLITE_OK or the code that stopped it;
// clearing m_pending is left to Flush. Needs at least one pending entry, which Flush ensures: the
// COMMIT hangs on the last statement's SQLITE_DONE, so an empty map would leave the transaction
// open.
int SqlitePreferenceStore::Commit()
{
    // Asked before BEGIN, because SQLite cannot switch to WAL inside a transaction.
    int rc = m_walAsked ? SQLITE_OK : UseWal();
    if (rc != SQLITE_OK)
        return rc;
    // IMMEDIATE takes the write lock up front, so another writer makes this wait (busy
    // timeout) instead of failing halfway through.
    rc = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    for (const auto& [key, value] : m_pending) {
        sqlite3_stmt* stmt = value ? m_put : m_delete;
        BindText(stmt, 1, key);
        if (value)
            BindText(stmt, 2, *value);
        rc = sqlite3_step(stmt);
        // Reset after success and failure alike, so that the statement can be bound again for the
        // next entry; rc keeps the result of the step.
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        if (rc != SQLITE_DONE)
            break;
    }
    if (rc == SQLITE_DONE)
        rc = sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
    else if (rc == SQLITE_ROW)
        rc = SQLITE_ERROR;
    // Autocommit is off while the transaction is still open, as after a COMMIT that met a lock.
    // Some errors make SQLite roll back by itself, and then there is nothing left to undo.
    if (rc != SQLITE_OK && !sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    return rc;
}

void SqlitePreferenceStore::RetryHeldWrites()
{
    // Writes that no Flush has tried yet go out here too, once m_nextTry has passed.
    if (m_db && !m_leftAlone && !m_pending.empty() && Now() >= m_nextTry)
        Flush();
}

std::optional<std::string> SqlitePreferenceStore::GetSaved(std::string_view key)
{
    return ReadCommitted(key);
}

void SqlitePreferenceStore::LeaveFileAlone(std::string reason)
{
    // Nothing here sets this back. Flush returns before it reaches the commit or the lines that
    // clear m_reason, so the reason given stays. The connection remains open and Get goes on
    // reading the file, with pending changes laid over it.
    m_leftAlone = true;
    m_reason = std::move(reason);
    m_failure = Failure::OTHER;
}

std::vector<std::string> SqlitePreferenceStore::Keys()
{
    // The flag tells whether the key exists once pending changes are applied. With a and b in the
    // file, a pending deletion of b and a new c, the result is a and c. The map keeps the keys in
    // byte order.
    std::map<std::string, bool, std::less<>> keys;
    if (m_db) {
        sqlite3_reset(m_keys);
        while (sqlite3_step(m_keys) == SQLITE_ROW)
            keys[ColumnText(m_keys, 0)] = true;
        sqlite3_reset(m_keys);
    }
    for (const auto& [key, value] : m_pending)
        keys[key] = value.has_value();
    std::vector<std::string> out;
    for (const auto& [key, present] : keys)
        if (present)
            out.push_back(key);
    return out;
}

std::string SqlitePreferenceStore::KeepCopy(std::string_view tag)
{
    if (!m_db)
        return {};
    const std::string copy = CopyName(tag);
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(m_db, "VACUUM INTO ?1", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        BindText(stmt, 1, copy);
        rc = sqlite3_step(stmt);
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
        SDL_Log("%s: keeping a copy in %s failed: %s", m_path.c_str(), copy.c_str(), sqlite3_errmsg(m_db));
        return {};
    }
    return copy;
}

} // namespace platform
