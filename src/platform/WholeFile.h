#pragma once

#include <string>
#include <string_view>

namespace platform {

// Writes `bytes` to `path`, replacing what it held, and says whether every byte got there:
// a full disk or a device that takes no data (/dev/full) is a failure here, where a stream
// closed without a look would report success. False with `problem` set to why.
bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string* problem);

// Writes `bytes` to `aside` and renames it over `path`, so a full disk or a kill leaves
// either the whole new file or what was there before, never a torn one. On failure `aside`
// is removed and `problem` (when given) says why.
bool ReplaceWholeFile(const std::string& path, const std::string& aside, std::string_view bytes, std::string* problem);

} // namespace platform
