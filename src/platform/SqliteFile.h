#pragma once

#include <functional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// A database file of the game's own beside the save, kept as safely as the save: WAL
// journal, synced at every commit, a short wait for another copy of the game. A file that is
// not of this kind (another program's database, a damaged one, one from another version, a
// FIFO) is only looked at read-only and stays byte for byte as it was; the database then
// lives in memory for the run and Problem() says why.
class SqliteFile {
public:
    struct Kind {
        int applicationId = 0; // in the file's header: marks a file of this kind
        int version = 1;       // the schema's version, in the header's user_version
        std::string schema;    // CREATE statements; run once, on a new or empty file
        std::string what;      // names the file in messages: "statistics file"
        std::string held; // names what a run without the file loses: "leaderboard"; `what` when empty
    };

    // The file `fileName` in `dataDir`, created when missing; in memory when it cannot be used.
    SqliteFile(const std::string& dataDir, const std::string& fileName, Kind kind, int busyTimeoutMs = 20);
    // In memory only, as the fallback is: for tests.
    explicit SqliteFile(Kind kind);
    ~SqliteFile();
    SqliteFile(const SqliteFile&) = delete;
    SqliteFile& operator=(const SqliteFile&) = delete;

    // Null only when not even memory could be had.
    sqlite3* Db() const { return m_db; }
    bool IsPersistent() const { return m_persistent; }
    const std::string& Problem() const { return m_problem; }
    const std::string& Path() const { return m_path; }

    // Runs statements; on failure rolls back an open transaction and returns false.
    bool Exec(const std::string& sql);
    // Runs one statement with its values bound by `bind` (every outside value reaches SQL
    // this way); false, and logged, unless it ran to its end.
    bool Run(const char* sql, const std::function<void(sqlite3_stmt*)>& bind);

    static void BindText(sqlite3_stmt* stmt, int index, const std::string& text);
    // The column's text, empty for NULL.
    static std::string ColumnText(sqlite3_stmt* stmt, int column);

private:
    enum class Contents { EMPTY, OURS, FOREIGN, OTHER_VERSION };

    bool OpenFile(const std::string& dataDir, int busyTimeoutMs);
    bool IsOursOrNew();
    int SetUp();
    Contents Inspect(sqlite3* db, int& rc) const;
    void Refuse(Contents contents);
    std::string SchemaSql() const;
    void OpenMemory();

    Kind m_kind;
    sqlite3* m_db = nullptr;
    std::string m_path;
    std::string m_problem;
    bool m_persistent = false;
};

} // namespace platform
