/*
 * Keeps a capped folder of PNG files whose names and write times are the only record, so nothing
 * is loaded or saved between runs. Add sweeps up leftovers, picks a free name, writes the picture,
 * then asks List for the order in which to prune. One name test decides in both methods what may
 * be deleted or returned. Nothing is locked here, so two Adds on one folder must not overlap;
 * ShareUI waits for its previous write before starting the next.
 */
#include "ui/ShareGallery.h"

#include "platform/Clock.h"
#include "platform/WholeFile.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <tuple>

namespace fs = std::filesystem;

namespace {

constexpr const char* PREFIX = "tilehaven-";
constexpr const char* SUFFIX = ".png";

// At least one character must stand between prefix and suffix, so "tilehaven-.png" is refused. The
// 4 in the comparison is the length of SUFFIX and has to change with it.
bool IsOurs(const std::string& name)
{
    return name.size() > std::string(PREFIX).size() + std::string(SUFFIX).size() && name.rfind(PREFIX, 0) == 0 &&
        name.compare(name.size() - 4, 4, SUFFIX) == 0;
}

std::string Stamp(const platform::CivilTime& t)
{
    char text[48];
    std::snprintf(text, sizeof text, "%04lld%02d%02d-%02d%02d%02d", static_cast<long long>(t.year), t.month, t.day,
                  t.hour, t.minute, t.second);
    return text;
}

} // namespace

std::string ShareGallery::Add(const std::string& dataDir, const std::string& png, const platform::CivilTime& moment)
{
    if (dataDir.empty() || png.empty())
        return {};
    std::error_code error;
    const fs::path folder = fs::path(dataDir) / FOLDER;
    fs::create_directories(folder, error);
    // What a write cut short by a kill left: one is written at a time, and none is now.
    std::vector<fs::path> leftovers;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > 5 && name.compare(name.size() - 5, 5, ".part") == 0 && IsOurs(name.substr(0, name.size() - 5)))
            leftovers.push_back(entry.path());
    }
    // Removed only after the walk, as deleting entries during one leaves open what the iterator
    // still reports.
    for (const fs::path& leftover : leftovers)
        fs::remove(leftover, error);
    std::string name;
    // The first try carries no number, then come "-2" up to "-999"; with all of them taken,
    // nothing is written.
    for (int n = 1; n < 1000; ++n) {
        const std::string candidate = PREFIX + Stamp(moment) + (n > 1 ? "-" + std::to_string(n) : "") + SUFFIX;
        if (!fs::exists(fs::symlink_status(folder / candidate, error))) {
            name = candidate;
            break;
        }
    }
    if (name.empty())
        return {};
    const fs::path file = folder / name;
    std::string problem;
    if (!platform::ReplaceWholeFile(file.string(), file.string() + ".part", png, &problem)) {
        SDL_Log("the share picture %s cannot be written: %s", file.string().c_str(), problem.c_str());
        return {};
    }
    const std::vector<std::string> pictures = List(dataDir);
    // With 22 pictures, indexes 0 and 1 go. Adding KEEP to i, rather than subtracting it from the
    // size, keeps a shorter list from wrapping around to a huge unsigned count.
    for (size_t i = 0; i + KEEP < pictures.size(); ++i)
        fs::remove(fs::path(dataDir) / pictures[i], error);
    return (fs::path(FOLDER) / name).string();
}

std::vector<std::string> ShareGallery::List(const std::string& dataDir)
{
    std::error_code error;
    // By the time they were written (a clock set back must not make a new one look old),
    // and by name for any written within the same tick.
    std::vector<std::tuple<fs::file_time_type, std::string>> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(dataDir) / FOLDER, error)) {
        const std::string name = entry.path().filename().string();
        if (!IsOurs(name) || !entry.is_regular_file(error))
            continue;
        found.emplace_back(entry.last_write_time(error), name);
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> out;
    for (const auto& [time, name] : found)
        out.push_back((fs::path(FOLDER) / name).string());
    return out;
}
