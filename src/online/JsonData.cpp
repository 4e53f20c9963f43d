#include "online/JsonData.h"

#include <nlohmann/json.hpp>

// Only the parser and the standard library: the fuzz targets build this file on its own.
namespace JsonData {

// The entries' mappers, found by the parser through the record types.
void from_json(const nlohmann::json& j, OurgameJson& record);
void from_json(const nlohmann::json& j, OurgameBannerJson& record);
void from_json(const nlohmann::json& j, GameBannerJson& record);

namespace {

using nlohmann::json;

// A member the game reads is missing or of the wrong type.
struct MissingMember {
    const char* name;
};

void ReadString(const json& j, const char* name, std::string& out)
{
    const auto it = j.find(name);
    if (it == j.end() || !it->is_string())
        throw MissingMember{name};
    out = it->get<std::string>();
}

void ReadBool(const json& j, const char* name, bool& out)
{
    const auto it = j.find(name);
    if (it == j.end() || !it->is_boolean())
        throw MissingMember{name};
    out = it->get<bool>();
}

// Members the game never reads are taken when they are texts and left empty otherwise, so a
// document without them (or with odd values there) still serves.
void CarryString(const json& j, const char* name, std::string& out)
{
    const auto it = j.find(name);
    if (it != j.end() && it->is_string())
        out = it->get<std::string>();
}

const json& ReadArray(const json& j, const char* name)
{
    const auto it = j.find(name);
    if (it == j.end() || !it->is_array())
        throw MissingMember{name};
    return *it;
}

// Deeper nesting than kMaxDepth is refused before parsing: the parser recurses once per
// level and a hostile document would run it off the stack. Brackets inside strings do not
// count.
bool NestsTooDeep(const std::string& body)
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : body) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            break;
        case '[':
        case '{':
            if (++depth > kMaxDepth)
                return true;
            break;
        case ']':
        case '}':
            --depth;
            break;
        default:
            break;
        }
    }
    return false;
}

void SetProblem(std::string* problem, std::string text)
{
    if (problem)
        *problem = std::move(text);
}

// The top-level object of a document, or nothing with the reason. The reason never quotes
// the document, so a hostile one is neither copied nor printed.
std::optional<json> ParseObject(const std::string& body, std::string* problem)
{
    if (NestsTooDeep(body)) {
        SetProblem(problem, "the document nests deeper than " + std::to_string(kMaxDepth) + " levels");
        return std::nullopt;
    }
    json doc = json::parse(body, nullptr, false);
    if (doc.is_discarded()) {
        SetProblem(problem, "the document is not JSON");
        return std::nullopt;
    }
    if (!doc.is_object()) {
        SetProblem(problem, "the document is not a JSON object");
        return std::nullopt;
    }
    return doc;
}

// Maps every usable entry of `array` onto records; entries that are not objects or lack a
// member the game reads are skipped, and their count goes to `skipped`. `lastSkipped` tells
// whether the array's last entry was one of them.
template <class Record> std::vector<Record> ReadEntries(const json& array, int& skipped, bool* lastSkipped = nullptr)
{
    std::vector<Record> records;
    bool skippedThis = false;
    for (const json& entry : array) {
        skippedThis = true;
        if (!entry.is_object()) {
            ++skipped;
            continue;
        }
        try {
            records.push_back(entry.get<Record>());
            skippedThis = false;
        } catch (const MissingMember&) {
            ++skipped;
        }
    }
    if (lastSkipped)
        *lastSkipped = skippedThis;
    return records;
}

// Runs `read` on the document's object; a missing or mistyped top-level member is a failed
// document.
template <class Result, class Read>
std::optional<Result> ParseDocument(const std::string& body, std::string* problem, Read read)
{
    const std::optional<json> doc = ParseObject(body, problem);
    if (!doc)
        return std::nullopt;
    try {
        return read(*doc);
    } catch (const MissingMember& missing) {
        SetProblem(problem, std::string("the document has no ") + missing.name + " member of the right type");
        return std::nullopt;
    }
}

} // namespace

void from_json(const json& j, OurgameJson& record)
{
    ReadString(j, "name", record.name);
    ReadString(j, "imagePath", record.imagePath);
    ReadString(j, "description", record.description);
    CarryString(j, "rewardCoin", record.rewardCoin);
    ReadString(j, "landingPageURL", record.landingPageURL);
    CarryString(j, "iosBundleID", record.iosBundleID);
    ReadString(j, "aosBundleID", record.aosBundleID);
}

void from_json(const json& j, OurgameBannerJson& record)
{
    CarryString(j, "name", record.name);
    ReadBool(j, "isActive", record.isActive);
    ReadString(j, "imagePath", record.imagePath);
    ReadString(j, "landingPageURL", record.landingPageURL);
}

void from_json(const json& j, GameBannerJson& record)
{
    CarryString(j, "name", record.name);
    ReadBool(j, "isActive", record.isActive);
    ReadString(j, "imagePath", record.imagePath);
    ReadString(j, "landingPageURL", record.landingPageURL);
    CarryString(j, "iosBundleID", record.iosBundleID);
    ReadString(j, "aosBundleID", record.aosBundleID);
}

void from_json(const json& j, OurgameJsonArray& record)
{
    record.games = ReadEntries<OurgameJson>(ReadArray(j, "games"), record.skipped, &record.lastSentSkipped);
}

void from_json(const json& j, OurgameBannerJsonArray& record)
{
    ReadBool(j, "isActive", record.isActive);
    record.banners = ReadEntries<OurgameBannerJson>(ReadArray(j, "banners"), record.skipped);
}

void from_json(const json& j, GameBannerJsonArray& record)
{
    ReadBool(j, "isActive", record.isActive);
    record.games = ReadEntries<GameBannerJson>(ReadArray(j, "games"), record.skipped);
}

std::optional<OurgameJsonArray> ParseOurgames(const std::string& body, std::string* problem)
{
    return ParseDocument<OurgameJsonArray>(body, problem, [](const json& doc) { return doc.get<OurgameJsonArray>(); });
}

std::optional<OurgameBannerJsonArray> ParseOurgameBanners(const std::string& body, std::string* problem)
{
    return ParseDocument<OurgameBannerJsonArray>(
        body, problem, [](const json& doc) { return doc.get<OurgameBannerJsonArray>(); });
}

std::optional<GameBannerJsonArray> ParseGameBanners(const std::string& body, std::string* problem)
{
    return ParseDocument<GameBannerJsonArray>(
        body, problem, [](const json& doc) { return doc.get<GameBannerJsonArray>(); });
}

} // namespace JsonData
