#pragma once

#include <string>

namespace platform {

// Keeps a second copy of the game off a data folder in use: an exclusive flock on
// `tilehaven.lock` in the folder, held for the life of the object. The kernel lets go when
// the process ends, however it ends, so a crashed or killed copy never leaves the folder
// shut. Two copies on one folder would each hold the save in memory and overwrite each
// other's coins and costumes at every write.
class DataDirLock {
public:
    static constexpr const char* FILE_NAME = "tilehaven.lock";

    // Tries once, without waiting. Where no lock can be taken at all (a read-only folder,
    // a file system without locks) the game goes on unlocked and Problem() says why: a
    // folder nothing can write to cannot be overwritten either.
    explicit DataDirLock(const std::string& dataDir);
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    bool Held() const { return m_fd >= 0; }
    // Another process holds the folder.
    bool HeldElsewhere() const { return m_heldElsewhere; }
    const std::string& Path() const { return m_path; }
    // Why no lock is held; empty when one is.
    const std::string& Problem() const { return m_problem; }

private:
    std::string m_path;
    std::string m_problem;
    int m_fd = -1;
    bool m_heldElsewhere = false;
};

} // namespace platform
