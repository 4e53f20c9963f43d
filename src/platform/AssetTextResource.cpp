/*
 * Turns a resource path into the name of a JSON file under the asset folder and reads that file
 * whole. Load checks the text of the path first, builds the name with Locate, resolves symbolic
 * links, compares the result with the folder and only then opens the file. Locate does no checking
 * of its own.
 */
#include "platform/AssetTextResource.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace platform {

namespace fs = std::filesystem;

AssetTextResource::AssetTextResource(std::string assetDir) : m_assetDir(std::move(assetDir))
{
    // Locate adds its own slash, so "data//" is kept as "data"; a lone "/" stays as it is.
    while (m_assetDir.size() > 1 && m_assetDir.back() == '/')
        m_assetDir.pop_back();
}

bool AssetTextResource::IsSafePath(std::string_view path)
{
    if (path.empty() || path.front() == '/')
        return false;
    size_t start = 0;
    // The bound includes path.size() so that the text after a final slash is examined too: "a/"
    // yields an empty last part and is refused.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        for (char c : part)
            if (c == '\0' || c == '\\' || c == ':')
                return false;
        start = end + 1;
    }
    return true;
}

std::string AssetTextResource::Locate(std::string_view path) const
{
    return m_assetDir + "/" + std::string(path) + ".json";
}

std::optional<std::string> AssetTextResource::Load(std::string_view path) const
{
    if (!IsSafePath(path)) {
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "text resource refused: \"%.*s\" is not a path inside the asset folder",
                    static_cast<int>(std::min<size_t>(path.size(), 200)), path.data());
        return std::nullopt;
    }
    const std::string file = Locate(path);

    std::error_code ec;
    const fs::path root = fs::weakly_canonical(m_assetDir, ec);
    const fs::path real = ec ? fs::path() : fs::weakly_canonical(file, ec);
    if (ec)
        return std::nullopt;
    // Compared part by part, not as text, so /data2/x does not count as lying inside /data.
    const auto [rootEnd, unused] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
    (void)unused;
    if (rootEnd != root.end()) {
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "text resource refused: %s leads outside %s", file.c_str(),
                    root.c_str());
        return std::nullopt;
    }

    if (!fs::is_regular_file(real, ec))
        return std::nullopt;
    std::ifstream in(real, std::ios::binary);
    if (!in)
        return std::nullopt;
    // An empty file gives an empty string, while a missing one has already given nothing, without
    // a log line.
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return text.str();
}

} // namespace platform
