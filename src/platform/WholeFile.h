#pragma once

#include <string>
#include <string_view>

namespace platform {

// Writes `bytes` to `path`, replacing what it held, and says whether every byte got there:
// a full disk or a device that takes no data (/dev/full) is a failure here, where a stream
// closed without a look would report success. False with `problem` set to why.
bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string* problem);

} // namespace platform
