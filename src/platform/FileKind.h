#pragma once

#include <string>

namespace platform {

// What lies at `path` when it is something other than a regular file: "a FIFO", "a folder",
// "a device", "a socket" or "not a regular file". Empty when it is a regular file (a link to
// one counts) or when nothing is there. Opening a FIFO or a device as a database can block
// for ever, so the stores ask this before they open anything.
std::string NonRegularFileKind(const std::string& path);

} // namespace platform
