#pragma once

#include <map>
#include <memory>
#include <string>

namespace engine {

class ClipData;

// Reads clip files from the asset folder's anim/ and keeps each parsed file for the rest
// of the run, so every skeleton of a kind shares one copy.
class ClipLibrary {
public:
    // `assetFolder` is the folder that holds anim/ (the game's assets, or a test's).
    explicit ClipLibrary(std::string assetFolder);
    ClipLibrary(const ClipLibrary&) = delete;
    ClipLibrary& operator=(const ClipLibrary&) = delete;

    // The parsed anim/<file> ("pobbi.json"; the ".json" may be left off). A missing or
    // malformed file logs its path and what is wrong once, and gives nullptr every time.
    std::shared_ptr<const ClipData> Get(const std::string& file);

    // Reads and parses one file by its full path, uncached. nullptr and `error` on failure.
    static std::shared_ptr<const ClipData> LoadFile(const std::string& path, std::string& error);

    const std::string& AnimFolder() const { return m_animFolder; }

private:
    std::string m_animFolder;
    std::map<std::string, std::shared_ptr<const ClipData>> m_cache; // nullptr: failed before
};

} // namespace engine
