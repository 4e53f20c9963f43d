#pragma once

#include <optional>
#include <string>
#include <vector>

// The content server's documents, mapped member by member. Parsing refuses anything that is
// not JSON, nests deeper than kMaxDepth, or lacks a member the game reads (an entry that
// lacks one is skipped, the rest of the list is kept).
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
};

// Each gives nothing, with the reason in `problem`, for a document that cannot be used.
std::optional<OurgameJsonArray> ParseOurgames(const std::string& body, std::string* problem = nullptr);
std::optional<OurgameBannerJsonArray> ParseOurgameBanners(const std::string& body, std::string* problem = nullptr);
std::optional<GameBannerJsonArray> ParseGameBanners(const std::string& body, std::string* problem = nullptr);

} // namespace JsonData
