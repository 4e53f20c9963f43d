#pragma once

#include "platform/PreferenceStore.h"

#include <cstdint>
#include <map>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// The preference store on disk: `prefs.sqlite3` in the data folder, one table
// prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL), WAL journal. Set and Delete collect
// in memory and Flush writes them in one transaction, so a killed process leaves either
// the old or the new entries, never a torn file. Two copies of the game may share the
// folder: WAL lets readers run beside a writer and writers wait for each other.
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

    struct Options {
        Sync sync = Sync::FULL;
        // How long a write waits for another copy of the game to finish its own.
        int busyTimeoutMs = 2000;
        // Limits the file to this many pages (0: no limit); lets tests run out of room.
        int64_t maxPageCount = 0;
    };

    static constexpr const char* FILE_NAME = "prefs.sqlite3";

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
    std::vector<std::string> Keys() override;
    bool IsPersistent() const override { return IsOpen(); }
    std::string FailureReason() const override { return m_reason; }
    std::string KeepCopy(std::string_view tag) override;

private:
    bool OpenDatabase(const std::string& dataDir, const Options& options);
    bool Exec(const char* sql);
    enum class Failure { NONE, FOLDER, READ_ONLY, DAMAGED, BUSY, FULL, OTHER };
    // Sets m_reason and m_failure from an SQLite result code.
    void Fail(int rc);
    std::optional<std::string> ReadCommitted(std::string_view key);
    void Close();

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_get = nullptr;
    sqlite3_stmt* m_put = nullptr;
    sqlite3_stmt* m_delete = nullptr;
    sqlite3_stmt* m_keys = nullptr;
    std::string m_path;
    std::string m_reason;
    Failure m_failure = Failure::NONE;
    // Written but not yet committed; an empty optional is a pending delete.
    std::map<std::string, std::optional<std::string>, std::less<>> m_pending;
};

} // namespace platform
