#include "platform/SqliteFile.h"

#include "platform/FileKind.h"

#include <SDL.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <system_error>
#include <thread>

namespace platform {

namespace {

// Copies of the game started together wait this long for each other while one makes the
// file; it happens once, before the first frame, so it may take longer than a write in play.
constexpr int SET_UP_WAIT_MS = 2000;

// Zero is also what a failed query returns, so rc must be checked before the value is used. A row
// turns rc into SQLITE_OK; a query that yields no row leaves SQLITE_DONE, which callers treat as a
// failure.
int IntQuery(sqlite3* db, const char* sql, int& rc)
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

SqliteFile::SqliteFile(Kind kind)
    : m_kind(std::move(kind))
{
    OpenMemory();
}

SqliteFile::SqliteFile(const std::string& dataDir, const std::string& fileName, Kind kind, int busyTimeoutMs)
    : m_kind(std::move(kind))
    , m_path(dataDir + "/" + fileName)
{
    if (OpenFile(dataDir, busyTimeoutMs)) {
        m_persistent = true;
        return;
    }
    // SQLite usually hands back a handle even when opening fails, so it is closed here before
    // OpenMemory overwrites the pointer. When the file was refused earlier, m_db is still null and
    // the close does nothing.
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    const std::string& held = m_kind.held.empty() ? m_kind.what : m_kind.held;
    SDL_LogWarn(
        SDL_LOG_CATEGORY_APPLICATION, "the %s is kept for this run only because %s", held.c_str(), m_problem.c_str());
    OpenMemory();
}

SqliteFile::~SqliteFile()
{
    // The v2 close waits for statements a caller has not finalized yet, instead of refusing to
    // close.
    sqlite3_close_v2(m_db);
}

void SqliteFile::OpenMemory()
{
    if (sqlite3_open_v2(":memory:", &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK &&
        Exec("BEGIN;" + SchemaSql() + "COMMIT;"))
        return;
    // Out of memory at start-up: every call on it then fails quietly.
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "the %s cannot be kept even in memory: %s",
        (m_kind.held.empty() ? m_kind.what : m_kind.held).c_str(), m_db ? sqlite3_errmsg(m_db) : "no memory");
    // Comes after the warning, because the error text belongs to the handle. Db() is null from
    // here on.
    sqlite3_close_v2(m_db);
    m_db = nullptr;
}

bool SqliteFile::Exec(const std::string& sql)
{
    if (!m_db)
        return false;
    if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "%s: writing failed: %s", m_kind.what.c_str(), sqlite3_errmsg(m_db));
    // Some errors make SQLite roll back by itself, so the rollback runs only while a transaction
    // is still open. That may be one begun by an earlier Exec call, whose work is then lost too.
    if (!sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

// Steps the statement once, so one that returns a row counts as failed. Only the first statement
// in `sql` is run, and unlike Exec a failure leaves an open transaction open.
bool SqliteFile::Run(const char* sql, const std::function<void(sqlite3_stmt*)>& bind)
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
    if (rc == SQLITE_DONE)
        return true;
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "%s: saving failed: %s",
        (m_kind.held.empty() ? m_kind.what : m_kind.held).c_str(), sqlite3_errmsg(m_db));
    return false;
}

void SqliteFile::BindText(sqlite3_stmt* stmt, int index, const std::string& text)
{
    // Parameters count from 1. SQLITE_TRANSIENT makes SQLite copy the bytes, so `text` may go away
    // before the statement runs; the explicit length keeps embedded NULs.
    sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string SqliteFile::ColumnText(sqlite3_stmt* stmt, int column)
{
    // The text is fetched before its size: fetching may convert the value to UTF-8, and the size
    // must count the converted bytes. Columns count from 0.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    const int size = sqlite3_column_bytes(stmt, column);
    return text ? std::string(text, static_cast<size_t>(size)) : std::string();
}

bool SqliteFile::OpenFile(const std::string& dataDir, int busyTimeoutMs)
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
    // The long wait covers set-up only; the caller's shorter one replaces it once everything has
    // succeeded.
    sqlite3_busy_timeout(m_db, SET_UP_WAIT_MS);
    // SQLite opens a write-protected file read-only and still reports success, so this has to be
    // asked separately.
    if (sqlite3_db_readonly(m_db, "main") == 1) {
        m_problem = m_path + " is read-only";
        return false;
    }
    // Belongs to the connection, not the file, and cannot be changed inside a transaction, so it
    // comes before SetUp.
    if (sqlite3_exec(m_db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK) {
        m_problem = m_path + " cannot be written (" + sqlite3_errmsg(m_db) + ")";
        return false;
    }
    // A few paths in SQLite report busy without waiting (a journal switch racing a reader),
    // so those are tried again until the wait is used up.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(SET_UP_WAIT_MS);
    int rc = SetUp();
    // The mask reduces an extended code to its primary one: 517 & 0xFF is 5, SQLITE_BUSY. The
    // deadline only decides whether another try starts; a try begun just before it can still wait
    // in SQLite.
    while ((rc & 0xFF) == SQLITE_BUSY && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        rc = SetUp();
    }
    if (rc != SQLITE_OK)
        return false;
    sqlite3_busy_timeout(m_db, busyTimeoutMs);
    return true;
}

// Can be run again after a busy result: if the schema was already committed, the next try finds
// OURS and goes straight to the journal switch.
int SqliteFile::SetUp()
{
    auto failed = [this](int rc) {
        // The message is taken before the rollback, which would replace it.
        m_problem = m_path + " cannot be written (" + sqlite3_errmsg(m_db) + ")";
        if (!sqlite3_get_autocommit(m_db))
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        return rc;
    };
    // IMMEDIATE takes the write lock before looking, so of copies started together on a new
    // file exactly one finds it empty and makes the schema.
    int rc = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return failed(rc);
    // Looked at again although IsOursOrNew did so, since another copy may have filled the file
    // before the lock was taken.
    const Contents contents = Inspect(m_db, rc);
    if (rc != SQLITE_OK)
        return failed(rc);
    if (contents != Contents::EMPTY && contents != Contents::OURS) {
        Refuse(contents);
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        // Any code but busy would do: it ends the retries in OpenFile, and m_problem already holds
        // the reason.
        return SQLITE_NOTADB;
    }
    // Tables, id and version are committed together, so an interrupted start leaves either an
    // empty file or a complete one.
    if (contents == Contents::EMPTY &&
        (rc = sqlite3_exec(m_db, SchemaSql().c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK)
        return failed(rc);
    if ((rc = sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr)) != SQLITE_OK)
        return failed(rc);
    // The journal cannot be switched to WAL inside a transaction, so this follows the commit. A
    // file system that refuses WAL keeps another journal without an error here.
    if ((rc = sqlite3_exec(m_db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr)) != SQLITE_OK)
        return failed(rc);
    return SQLITE_OK;
}

// The result means something only when rc is SQLITE_OK, as failed queries read as zeros and would
// look EMPTY. With applicationId 7 and version 2, a file with three schema entries and id 0 is
// FOREIGN; id 7 with version 1 is OTHER_VERSION.
SqliteFile::Contents SqliteFile::Inspect(sqlite3* db, int& rc) const
{
    const int tables = IntQuery(db, "SELECT count(*) FROM sqlite_schema", rc);
    const int id = rc == SQLITE_OK ? IntQuery(db, "PRAGMA application_id", rc) : 0;
    const int version = rc == SQLITE_OK ? IntQuery(db, "PRAGMA user_version", rc) : 0;
    if (tables == 0 && id == 0)
        return Contents::EMPTY;
    if (id != m_kind.applicationId)
        return Contents::FOREIGN;
    return version == m_kind.version ? Contents::OURS : Contents::OTHER_VERSION;
}

void SqliteFile::Refuse(Contents contents)
{
    if (contents == Contents::FOREIGN)
        m_problem = m_path + " is not a " + m_kind.what + " of this game (move it away to start afresh)";
    else if (contents == Contents::OTHER_VERSION)
        m_problem = m_path + " was written by another version of the game";
}

bool SqliteFile::IsOursOrNew()
{
    // A FIFO would block the open for ever, and nothing but a regular file can be ours.
    if (const std::string kind = NonRegularFileKind(m_path); !kind.empty()) {
        m_problem = m_path + " is " + kind + ", not a " + m_kind.what + " (move it away to start afresh)";
        return false;
    }
    // An error while looking also counts as "not there"; the open for writing then reports what is
    // wrong.
    std::error_code ec;
    if (!std::filesystem::exists(m_path, ec))
        return true;
    // Read-only until the file is known to be ours: even choosing the journal rewrites the
    // header of someone else's database.
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(m_path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    bool ours = false;
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, SET_UP_WAIT_MS);
        sqlite3_stmt* check = nullptr;
        rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_step(check);
        const auto* verdict = rc == SQLITE_ROW ? sqlite3_column_text(check, 0) : nullptr;
        // quick_check answers with the single row "ok" or with descriptions of damage. The text
        // belongs to the statement, so it is compared before the finalize.
        const bool intact = verdict && std::string(reinterpret_cast<const char*>(verdict)) == "ok";
        sqlite3_finalize(check);
        const Contents contents = intact ? Inspect(db, rc) : Contents::FOREIGN;
        // Busy is tested first because a locked file also fails the check, and must not be
        // reported as damaged.
        if ((rc & 0xFF) == SQLITE_BUSY)
            m_problem = "another program is using " + m_path;
        else if (!intact || rc != SQLITE_OK)
            m_problem = m_path + " is damaged or is not a " + m_kind.what + " (move it away to start afresh)";
        else if (contents == Contents::EMPTY || contents == Contents::OURS)
            ours = true;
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

std::string SqliteFile::SchemaSql() const
{
    return m_kind.schema + "PRAGMA application_id=" + std::to_string(m_kind.applicationId) +
        ";PRAGMA user_version=" + std::to_string(m_kind.version) + ";";
}

} // namespace platform
