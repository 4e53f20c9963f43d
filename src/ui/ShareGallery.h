#pragma once

#include <string>
#include <vector>

namespace platform {
struct CivilTime;
}

// The pictures of past game overs that players share, in the data folder's `shares/`: each
// game over adds one, named after its moment on the local clock
// (tilehaven-20261223-120000.png, then -2, -3 ... within one second), and only the newest
// KEEP stay. Files there that the game did not name are left alone.
class ShareGallery {
public:
    static constexpr const char* FOLDER = "shares";
    static constexpr int KEEP = 20;

    // Writes `png` as a new picture (aside first, then renamed, so a full disk leaves no
    // half file), then removes the oldest beyond KEEP. Its path relative to `dataDir`
    // ("shares/tilehaven-....png"), or empty when it could not be written.
    static std::string Add(const std::string& dataDir, const std::string& png, const platform::CivilTime& moment);
    // The game's pictures there, oldest first, as paths relative to `dataDir`.
    static std::vector<std::string> List(const std::string& dataDir);

    ShareGallery() = delete;
};
