#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class WebClient;
} // namespace platform

class PictureFetch;

// The pictures the content documents name, kept as PNG files in a folder of the data
// folder per use, fetched once and never refreshed (a changed picture gets a new address).
// Each address has a file of its own, named by a digest of the whole address and then its
// last segment reduced to a plain file name: nothing a server sends can write outside its
// folder or hide a file, and two pictures whose addresses end alike never share one.
class PictureCache {
public:
    static constexpr const char* OURGAMES_FOLDER = "/ourgames/";
    static constexpr const char* OURGAMES_BANNER_FOLDER = "/ourgamesbanner/";
    static constexpr const char* GAME_BANNER_FOLDER = "/gamebanner/";
    static constexpr size_t MAX_NAME_BYTES = 100;
    static constexpr size_t DIGEST_CHARS = 16;

    // `dataDir` absolute and without a trailing slash; an empty one caches nothing. Without a
    // web client every fetch fails at once.
    PictureCache(platform::WebClient* web, std::string dataDir)
        : m_web(web)
        , m_dataDir(std::move(dataDir))
    {
    }

    // The picture at `address` from `folder` of the cache when it is kept there, else
    // downloaded from `address` (then kept). With a box (both sides above 0) the picture is
    // shrunk into it as it is decoded, so a huge one never stays in memory at its own size;
    // the cached file is the shrunk picture too.
    std::shared_ptr<PictureFetch> Fetch(
        const std::string& folder, const std::string& address, int maxWidth = 0, int maxHeight = 0) const;
    // Where the picture of `address` is or would be kept; empty when its name cannot be cached.
    std::string LocalPath(const std::string& folder, std::string_view address) const;
    bool IsCached(const std::string& folder, std::string_view address) const;

    // The file name the picture of `address` is kept under: DIGEST_CHARS hex digits of the
    // MD5 of the whole address, "-", then SafeName(address). Empty when SafeName is.
    static std::string FileName(std::string_view address);
    // The last "/"-separated segment of `imagePath` made safe: the part after the last "/"
    // or "\\", every byte outside [A-Za-z0-9._-] turned into "_", no leading dots, at most
    // MAX_NAME_BYTES bytes. Empty when nothing is left.
    static std::string SafeName(std::string_view imagePath);
    // `server` (ending with "/") followed by `imagePath`; an `imagePath` that begins with
    // "/" is taken alone.
    static std::string JoinServer(const std::string& server, const std::string& imagePath);
    // A file:// address for an absolute path, escaped so that "#", "?", "%" and spaces in a
    // name stay part of the path.
    static std::string FileUrl(const std::string& path);
    struct File {
        std::string folder; // one of the *_FOLDER names
        std::string name;
        std::string path;
        std::uintmax_t bytes = 0;
    };
    // Every cached file, folders in a fixed order and names sorted within each.
    static std::vector<File> Files(const std::string& dataDir);
    // The same as JSON: folder, name and size in bytes.
    static nlohmann::json DumpFiles(const std::string& dataDir);

private:
    platform::WebClient* m_web;
    std::string m_dataDir;
};
