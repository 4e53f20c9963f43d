/*
 * Turns a clip name into parsed data, reading the disk at most once per completed name. Get looks
 * in the cache first; on a miss LoadFile reads the whole text and ClipData::Parse builds the
 * result, which is stored even when null, so a failed file is neither read nor logged again.
 */
#include "engine/ClipLibrary.h"

#include "engine/ClipData.h"

#include <SDL_log.h>

#include <fstream>
#include <sstream>

namespace engine {

ClipLibrary::ClipLibrary(std::string assetFolder)
{
    if (!assetFolder.empty() && assetFolder.back() != '/')
        assetFolder += '/';
    m_animFolder = assetFolder + "anim/";
}

std::shared_ptr<const ClipData> ClipLibrary::LoadFile(const std::string& path, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open the file";
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        error = "reading the file failed";
        return nullptr;
    }
    return ClipData::Parse(text.str(), error);
}

std::shared_ptr<const ClipData> ClipLibrary::Get(const std::string& file)
{
    std::string name = file;
    // The length test comes first because size() - 5 would wrap around for shorter names. Both
    // "pobbi" and "pobbi.json" end up as the key "pobbi.json".
    if (name.size() < 5 || name.compare(name.size() - 5, 5, ".json") != 0)
        name += ".json";
    auto it = m_cache.find(name);
    if (it != m_cache.end())
        return it->second;

    const std::string path = m_animFolder + name;
    std::string error;
    std::shared_ptr<const ClipData> data = LoadFile(path, error);
    if (!data)
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "animation %s is not used: %s", path.c_str(), error.c_str());
    m_cache[name] = data;
    return data;
}

} // namespace engine
