#include "platform/FileKind.h"

#include <filesystem>
#include <system_error>

namespace platform {

std::string NonRegularFileKind(const std::string& path)
{
    std::error_code ec;
    switch (std::filesystem::status(path, ec).type()) {
    case std::filesystem::file_type::regular:
    case std::filesystem::file_type::not_found:
        return {};
    case std::filesystem::file_type::fifo:
        return "a FIFO";
    case std::filesystem::file_type::directory:
        return "a folder";
    case std::filesystem::file_type::block:
    case std::filesystem::file_type::character:
        return "a device";
    case std::filesystem::file_type::socket:
        return "a socket";
    default:
        // A loop of links, or a name that cannot even be looked at.
        return "not a regular file";
    }
}

} // namespace platform
