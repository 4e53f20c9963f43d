#include "platform/AssetLocation.h"

#include <SDL_filesystem.h>
#include <SDL_stdinc.h>

#include <filesystem>

namespace platform {

bool AssetLocation::Holds(const std::string& folder)
{
    if (folder.empty())
        return false;
    std::error_code ec;
    for (const char* sub : {"svg", "anim", "audio", "lang"})
        if (!std::filesystem::is_directory(std::filesystem::path(folder) / sub, ec))
            return false;
    return true;
}

std::vector<std::string> AssetLocation::Candidates(const std::string& programFolder)
{
    if (programFolder.empty())
        return {};
    const std::filesystem::path bin(programFolder);
    // TILEHAVEN_ASSETS_FROM_BIN is the install's asset folder relative to its program folder
    // (../share/tilehaven; ../share/games/tilehaven in the Debian package), so a moved
    // install still finds its own.
    return {(bin / TILEHAVEN_ASSETS_FROM_BIN).lexically_normal().string(), (bin / "assets").string()};
}

std::string AssetLocation::Find(const std::string& programFolder)
{
    for (const std::string& folder : Candidates(programFolder))
        if (Holds(folder))
            return folder;
    return {};
}

std::string AssetLocation::ProgramFolder()
{
    char* base = SDL_GetBasePath(); // needs no SDL_Init
    if (!base)
        return {};
    std::string folder = base;
    SDL_free(base);
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

} // namespace platform
