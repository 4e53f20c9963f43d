#pragma once

#include "platform/PreferenceStore.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// The preference store on disk: `prefs.sqlite3` in the data folder, one table
// prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL), WAL journal. Set and Delete collect
// in memory and Flush writes them in one transaction, so a killed process leaves either
// the old or the new entries, never a torn file. Another program may share the file (a
// backup, an sqlite3 shell; a second copy of the game is kept off the folder by DataDirLock):
// WAL lets readers run beside a writer and writers wait briefly for each other.
// A write that finds the file locked for longer is held in memory and tried again later,
// so no save stalls a frame. A file that is not ours (another program's database, a
// damaged one) is only ever opened read-only and stays byte for byte as it was (a store
// asked to set such a file aside moves it, whole, to a name of its own).
class SqlitePreferenceStore : public PreferenceStore {
public:
    enum class Sync {
        // WAL synced at checkpoints only: a commit survives a crash of the game, the last
        // few commits may roll back on a power cut; the file stays consistent either way.
        NORMAL,
        // The WAL is synced at every commit: a commit also survives a power cut or an OS
        // crash. The default: a flushed write is the player's progress, and the sync costs
        // a fraction of a frame (see bench_store).
        FULL,
    };

    using Clock = std::chrono::steady_clock;

    static constexpr const char* FILE_NAME = "prefs.sqlite3";

    struct Options {
        Sync sync = Sync::FULL;
        // How long one try waits for another copy of the game to finish its write (a
        // commit takes well under a millisecond); kept a fraction of a frame.
        int busyTimeoutMs = 4;
        // While the file stays locked, held writes are tried again this often; after
        // giveUpAfterMs saving is reported as off, and tries go on that far apart so the
        // writes still reach the file once the other program lets go.
        int retryIntervalMs = 250;
        int giveUpAfterMs = 5000;
        // Limits the file to this many pages (0: no limit); lets tests run out of room.
        int64_t maxPageCount = 0;
        // The time the retries are scheduled by; tests give a fake clock.
        std::function<Clock::time_point()> now;
        // The file in the data folder; copies kept of it are named after its stem.
        std::string fileName = FILE_NAME;
        // A damaged regular file (or another program's database) is moved aside, bytes as
        // they were, as <stem>-unreadable-<date>-<time>.sqlite3, and a fresh file made in its
        // place. For files whose content can start afresh; the save itself is never moved.
        bool setAsideDamaged = false;
    };

    // The store the game runs on: this one when the save file opens, otherwise a
    // MemoryPreferenceStore holding whatever could still be read, whose FailureReason says
    // why. Never fails, never throws.
    static std::unique_ptr<PreferenceStore> Open(const std::string& dataDir, Options options);
    static std::unique_ptr<PreferenceStore> Open(const std::string& dataDir) { return Open(dataDir, Options{}); }

    // Opens or creates the file; check IsOpen(). A store that did not open reads as empty
    // and keeps its writes in memory.
    SqlitePreferenceStore(const std::string& dataDir, Options options);
    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    bool IsOpen() const { return m_db != nullptr; }
    const std::string& Path() const { return m_path; }

    std::optional<std::string> Get(std::string_view key) override;
    void Set(std::string_view key, std::string_view value) override;
    bool Delete(std::string_view key) override;
    bool Flush() override;
    void RetryHeldWrites() override;
    std::optional<std::string> GetSaved(std::string_view key) override;
    std::vector<std::string> Keys() override;
    bool IsPersistent() const override { return IsOpen() && !m_leftAlone; }
    std::string FailureReason() const override { return m_reason; }
    std::string KeepCopy(std::string_view tag) override;
    void LeaveFileAlone(std::string reason) override;
    std::string SetAsidePath() const override { return m_setAside; }

    // How many tries found the file locked by another program; each waited at most
    // busyTimeoutMs.
    int LockWaits() const { return m_lockWaits; }

private:
    bool OpenDatabase(const std::string& dataDir);
    // Moves a damaged file (and its journal) aside; false when it could not be moved.
    bool SetAside();
    // A free name beside the file: <stem>-<tag>-<date>-<time>[-n].sqlite3.
    std::string CopyName(std::string_view tag) const;
    // Looks at an existing file read-only; false (with the reason set) when it is damaged,
    // locked, or some other program's database.
    bool IsOursOrNew();
    bool SchemaIsOurs();
    int UseWal();
    bool Exec(const char* sql);
    // The result code of writing every pending entry in one transaction.
    int Commit();
    enum class Failure { NONE, FOLDER, READ_ONLY, DAMAGED, BUSY, FULL, OTHER };
    // Sets m_reason and m_failure from an SQLite result code.
    void Fail(int rc);
    std::optional<std::string> ReadCommitted(std::string_view key);
    void Close();
    Clock::time_point Now() const { return m_options.now ? m_options.now() : Clock::now(); }

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_get = nullptr;
    sqlite3_stmt* m_put = nullptr;
    sqlite3_stmt* m_delete = nullptr;
    sqlite3_stmt* m_keys = nullptr;
    Options m_options;
    std::string m_path;
    std::string m_reason;
    std::string m_setAside;
    Failure m_failure = Failure::NONE;
    bool m_leftAlone = false;
    // No file yet, or one with nothing in it: ours to set up.
    bool m_fresh = false;
    bool m_walAsked = false;
    // Set while pending writes wait for another program's lock: since when, and when the
    // next try is due.
    std::optional<Clock::time_point> m_lockedSince;
    Clock::time_point m_nextTry{};
    int m_lockWaits = 0;
    // Written but not yet committed; an empty optional is a pending delete.
    std::map<std::string, std::optional<std::string>, std::less<>> m_pending;
};

} // namespace platform
