/*
 * Turns a window placement into one line of JSON and back. Load checks size, syntax and then each
 * field, and the first check to fail ends it with a message that starts with the path. Save fills
 * a neighbouring file and renames it over the real one, so Load finds the old text or the new.
 */
#include "platform/WindowPlacementFile.h"

#include "platform/WholeFile.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace platform {

namespace {

// A hand-written file may be larger than the game's own, but never this large.
constexpr std::streamsize kMaxBytes = 4096;
// Window coordinates, generously: far beyond any desktop, well within an int.
constexpr long long kMaxCoordinate = 1 << 20;

// Sets `out` only on success and `why` only on failure. A fraction such as 1.5 or a quoted number
// is refused, not converted.
bool ReadInt(const nlohmann::json& doc, const char* name, long long low, int& out, std::string& why)
{
    const auto it = doc.find(name);
    if (it == doc.end() || !it->is_number_integer()) {
        why = std::string("\"") + name + "\" is not a whole number";
        return false;
    }
    const long long v = it->get<long long>();
    if (v < low || v > kMaxCoordinate) {
        why = std::string("\"") + name + "\" is out of range (" + std::to_string(v) + ")";
        return false;
    }
    out = int(v);
    return true;
}

} // namespace

WindowPlacementFile::WindowPlacementFile(const std::string& dataDir)
    : m_path(dataDir + "/" + FILE_NAME)
{
}

std::optional<engine::WindowPlacement> WindowPlacementFile::Load(std::string* problem) const
{
    const auto fail = [&](const std::string& why) -> std::optional<engine::WindowPlacement> {
        if (problem)
            *problem = m_path + ": " + why;
        return std::nullopt;
    };
    std::ifstream in(m_path, std::ios::binary);
    if (!in) {
        if (errno == ENOENT)
            return std::nullopt;
        return fail(std::strerror(errno));
    }
    std::string text(size_t(kMaxBytes) + 1, '\0');
    // Asks for one byte past the limit, so 4096 bytes pass while a 4097th proves the file too long
    // without reading the rest. A shorter file ends the read early, and gcount tells how much
    // came.
    in.read(text.data(), kMaxBytes + 1);
    text.resize(size_t(in.gcount()));
    if (text.size() > size_t(kMaxBytes))
        return fail("longer than " + std::to_string(kMaxBytes) + " bytes");
    // With exceptions off, broken or empty text yields a discarded value, which the object check
    // below turns away too.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object())
        return fail("not a JSON object");
    engine::WindowPlacement p;
    std::string why;
    // Stops at the first bad field, so `why` names that one and the half-filled placement is
    // dropped.
    if (!ReadInt(doc, "x", -kMaxCoordinate, p.x, why) || !ReadInt(doc, "y", -kMaxCoordinate, p.y, why) ||
        !ReadInt(doc, "width", 1, p.width, why) || !ReadInt(doc, "height", 1, p.height, why))
        return fail(why);
    const auto fullscreen = doc.find("fullscreen");
    if (fullscreen != doc.end() && !fullscreen->is_boolean())
        return fail("\"fullscreen\" is not true or false");
    p.fullscreen = fullscreen != doc.end() && fullscreen->get<bool>();
    return p;
}

bool WindowPlacementFile::Save(const engine::WindowPlacement& placement, std::string* problem) const
{
    // The ordered type keeps the keys as listed here; the plain one would sort them.
    const nlohmann::ordered_json doc = {{"x", placement.x}, {"y", placement.y}, {"width", placement.width},
        {"height", placement.height}, {"fullscreen", placement.fullscreen}};
    const std::string fresh = m_path + ".new";
    if (!WriteWholeFile(fresh, doc.dump() + "\n", problem))
        return false;
    if (std::rename(fresh.c_str(), m_path.c_str()) != 0) {
        if (problem)
            *problem = std::strerror(errno);
        std::remove(fresh.c_str());
        return false;
    }
    return true;
}

} // namespace platform
