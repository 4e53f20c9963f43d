#include "platform/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

DataDirLock::DataDirLock(const std::string& dataDir)
    : m_path(dataDir + "/" + FILE_NAME)
{
    // CLOEXEC: a browser started from the game must not inherit the lock and outlive it.
    // NONBLOCK and NOFOLLOW: a FIFO or a link put in its place must not hang or redirect us.
    constexpr int flags = O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW;
    int fd = open(m_path.c_str(), O_RDWR | O_CREAT | flags, 0644);
    // flock needs no write access: a lock file left by another user still does its job.
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
        fd = open(m_path.c_str(), O_RDONLY | flags);
    if (fd < 0) {
        m_problem = m_path + " cannot be opened (" + std::strerror(errno) + ")";
        return;
    }
    int rc;
    while ((rc = flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (rc != 0) {
        m_heldElsewhere = errno == EWOULDBLOCK;
        m_problem = m_heldElsewhere ? "another copy of the game is using " + dataDir
                                    : m_path + " cannot be locked (" + std::strerror(errno) + ")";
        close(fd);
        return;
    }
    m_fd = fd;
}

DataDirLock::~DataDirLock()
{
    if (m_fd >= 0)
        close(m_fd);
}

} // namespace platform
