#pragma once

// Another connection in the middle of a write transaction on a save, as a second program
// (or an sqlite3 shell with a transaction open) holds it.

#include <sqlite3.h>

#include <string>

namespace storetest {

class WriteLockHolder {
public:
    explicit WriteLockHolder(const std::string& file)
    {
        sqlite3_open(file.c_str(), &m_db);
        m_held = sqlite3_exec(m_db, "BEGIN IMMEDIATE; INSERT OR REPLACE INTO prefs VALUES ('held', 'x');", nullptr,
                              nullptr, nullptr) == SQLITE_OK;
    }
    ~WriteLockHolder() { Release(); }
    WriteLockHolder(const WriteLockHolder&) = delete;
    WriteLockHolder& operator=(const WriteLockHolder&) = delete;

    bool Held() const { return m_held; }
    // Rolls the transaction back: the save is as it was before the holder came.
    void Release()
    {
        if (m_db)
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(m_db);
        m_db = nullptr;
    }

private:
    sqlite3* m_db = nullptr;
    bool m_held = false;
};

} // namespace storetest
