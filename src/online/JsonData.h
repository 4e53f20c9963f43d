#pragma once

#include <optional>
#include <string>
#include <vector>

// The content server's documents, mapped member by member. Parsing refuses anything that is
// not a JSON object, nests deeper than kMaxDepth, or lacks a top-level member the game reads
// (or has it with another type). An entry that lacks a member the game reads, or has it with
// another type, is skipped and the rest of the list kept; members the game does not read may
// be missing.
namespace JsonData {

inline constexpr int kMaxDepth = 64;

struct OurgameJson {
    std::string name;
    std::string imagePath;
    std::string description;
    std::string rewardCoin;
    std::string landingPageURL;
    std::string iosBundleID;
    std::string aosBundleID;
};

struct OurgameJsonArray {
    std::vector<OurgameJson> games;
    int skipped = 0; // entries of `games` left out as unusable
    bool lastSentSkipped = false; // the document's own last entry was one of those

    // Entries the server sent, skipped ones included: the list length remembered between
    // runs, so an unusable entry does not make the list look new at every start.
    int SentCount() const { return static_cast<int>(games.size()) + skipped; }
    // How many entries of `games`, from the front, come before the document's last entry,
    // which is never listed. That is the last entry as sent: when it was unusable, and so
    // skipped already, every entry of `games` comes before it.
    size_t BeforeLastSent() const { return games.empty() || lastSentSkipped ? games.size() : games.size() - 1; }
};

struct OurgameBannerJson {
    std::string name;
    bool isActive = false;
    std::string imagePath;
    std::string landingPageURL;
};

struct OurgameBannerJsonArray {
    std::vector<OurgameBannerJson> banners;
    bool isActive = false;
    int skipped = 0; // entries of `banners` left out as unusable
};

struct GameBannerJson {
    std::string name;
    bool isActive = false;
    std::string imagePath;
    std::string landingPageURL;
    std::string iosBundleID;
    std::string aosBundleID;
};

struct GameBannerJsonArray {
    std::vector<GameBannerJson> games;
    bool isActive = false;
    int skipped = 0; // entries of `games` left out as unusable
};

// Each gives nothing, with the reason in `problem`, for a document that cannot be used.
std::optional<OurgameJsonArray> ParseOurgames(const std::string& body, std::string* problem = nullptr);
std::optional<OurgameBannerJsonArray> ParseOurgameBanners(const std::string& body, std::string* problem = nullptr);
std::optional<GameBannerJsonArray> ParseGameBanners(const std::string& body, std::string* problem = nullptr);

} // namespace JsonData
