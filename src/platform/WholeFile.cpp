/*
 * Writes through raw descriptors and turns errno into text for the caller; the replacing variant
 * fills a second file first and renames it only after a clean close, so `aside` must share a file
 * system with `path`.
 */
#include "platform/WholeFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {

bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string* problem)
{
    auto fail = [problem](int err) {
        if (problem)
            *problem = std::strerror(err);
        return false;
    };
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return fail(errno);
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, so EIO stands in; the code is kept before
            // close can overwrite it.
            const int err = n < 0 ? errno : EIO;
            close(fd);
            return fail(err);
        }
        // A short write is no error: if 4 of 10 bytes went, the next pass offers the other 6.
        bytes.remove_prefix(size_t(n));
    }
    // Some file systems (NFS, a quota) report a lost write only here.
    if (close(fd) != 0)
        return fail(errno);
    return true;
}

bool ReplaceWholeFile(const std::string& path, const std::string& aside, std::string_view bytes, std::string* problem)
{
    if (WriteWholeFile(aside, bytes, problem)) {
        if (std::rename(aside.c_str(), path.c_str()) == 0)
            return true;
        if (problem)
            *problem = std::strerror(errno);
    }
    std::remove(aside.c_str());
    return false;
}

} // namespace platform
