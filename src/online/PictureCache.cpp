#include "online/PictureCache.h"

#include "online/PictureFetch.h"
#include "platform/Crypto.h"
#include "platform/WebClient.h"
#include "platform/WebRequest.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

std::string PictureCache::SafeName(std::string_view imagePath)
{
    const size_t cut = imagePath.find_last_of("/\\");
    const std::string_view name = cut == std::string_view::npos ? imagePath : imagePath.substr(cut + 1);
    std::string out;
    for (const char c : name) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
            c == '_' || c == '-';
        // Dots are dropped only while nothing has been kept, so "..a.png" becomes "a.png". Files
        // relies on this when it skips names that begin with a dot.
        if (out.empty() && c == '.')
            continue;
        out.push_back(plain ? c : '_');
        if (out.size() == MAX_NAME_BYTES)
            break;
    }
    return out;
}

std::string PictureCache::FileName(std::string_view address)
{
    std::string name = SafeName(address);
    if (name.empty())
        return name;
    static constexpr char HEX[] = "0123456789abcdef";
    const platform::Crypto::Digest digest = platform::Crypto::Md5(address);
    std::string out;
    // Each digest byte gives two digits, so 16 characters use the first 8 bytes. With the dash and
    // the longest safe name, a file name reaches 117 bytes at most.
    for (size_t i = 0; i < DIGEST_CHARS / 2; ++i) {
        out.push_back(HEX[digest[i] >> 4]);
        out.push_back(HEX[digest[i] & 0xF]);
    }
    return out + "-" + name;
}

std::string PictureCache::JoinServer(const std::string& server, const std::string& imagePath)
{
    if (!imagePath.empty() && imagePath.front() == '/')
        return imagePath;
    return server + imagePath;
}

std::string PictureCache::FileUrl(const std::string& path)
{
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (const char c : path) {
        // Where char is signed, a byte above 0x7F would be negative and index outside HEX;
        // unsigned, 0xC3 becomes "%C3".
        const auto u = static_cast<unsigned char>(c);
        const bool plain = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || c == '/' ||
            c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            url.push_back(c);
        } else {
            url.push_back('%');
            url.push_back(HEX[u >> 4]);
            url.push_back(HEX[u & 0xF]);
        }
    }
    return url;
}

std::string PictureCache::LocalPath(const std::string& folder, std::string_view address) const
{
    const std::string name = FileName(address);
    if (name.empty() || m_dataDir.empty())
        return {};
    return m_dataDir + folder + name;
}

bool PictureCache::IsCached(const std::string& folder, std::string_view address) const
{
    const std::string path = LocalPath(folder, address);
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

std::shared_ptr<PictureFetch> PictureCache::Fetch(
    const std::string& folder, const std::string& address, int maxWidth, int maxHeight) const
{
    auto fetch = std::make_shared<PictureFetch>();
    fetch->m_maxWidth = maxWidth;
    fetch->m_maxHeight = maxHeight;
    fetch->m_web = m_web;
    fetch->m_localPath = LocalPath(folder, address);
    fetch->m_remoteUrl = address;
    // Request calls through m_web, so a null client must end here; Fail marks the fetch done, and
    // IsDone is true at once.
    if (!m_web) {
        fetch->Fail("no web requests");
        return fetch;
    }
    if (IsCached(folder, address)) {
        fetch->Request(FileUrl(fetch->m_localPath));
    } else {
        // Must be set for IsDone to store the picture; while false, an unreadable file makes it
        // download from m_remoteUrl instead.
        fetch->m_fromNetwork = true;
        fetch->Request(address);
    }
    return fetch;
}

std::vector<PictureCache::File> PictureCache::Files(const std::string& dataDir)
{
    std::vector<File> files;
    if (dataDir.empty())
        return files;
    for (const char* folder : {OURGAMES_FOLDER, OURGAMES_BANNER_FOLDER, GAME_BANNER_FOLDER}) {
        std::vector<File> found;
        std::error_code ec;
        // A folder not yet created sets ec instead of throwing, and simply adds no files.
        for (fs::directory_iterator it(dataDir + folder, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            std::error_code sizeError;
            // Names with a leading dot are the temporary files PictureFetch::Store writes before
            // renaming them.
            if (name.empty() || name.front() == '.' || !it->is_regular_file(sizeError))
                continue;
            const std::uintmax_t bytes = it->file_size(sizeError);
            found.push_back({folder, name, it->path().string(), sizeError ? 0 : bytes});
        }
        // Directory order is unspecified; sorting each folder separately keeps the folders' own
        // order.
        std::sort(found.begin(), found.end(), [](const File& a, const File& b) { return a.name < b.name; });
        files.insert(files.end(), found.begin(), found.end());
    }
    return files;
}

nlohmann::json PictureCache::DumpFiles(const std::string& dataDir)
{
    nlohmann::json files = nlohmann::json::array();
    for (const File& file : Files(dataDir))
        files.push_back({{"folder", file.folder}, {"name", file.name}, {"bytes", file.bytes}});
    return files;
}
