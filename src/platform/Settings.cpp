#include "platform/Settings.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

namespace platform {

const std::vector<Settings::Entry>& Settings::Table()
{
    // Add a row here for every new setting; --help lists them in this order.
    static const std::vector<Entry> table = {
        {"DATA_DIR", "", "folder for saves and caches (default: the per-user application folder)"},
        {"ASSET_DIR", TILEHAVEN_ASSET_DIR, "folder holding the game's pictures, clips, sounds and texts"},
        {"APP_IDENTIFIER", "org.tilehaven.game", "application identifier, compared with the content documents"},
        {"SERVER_ADDRESS", "https://content.tilehaven.org/cdn/html5-common/", "content server base address"},
        {"PRIVACY_ADDRESS", "https://www.tilehaven.org/TORVEX_policy/sp?lang=en", "privacy policy page"},
        {"SHARE_URL", "https://www.tilehaven.org/play", "link placed in share posts"},
        {"FACEBOOK_ID", "tilehaven", "application id used by the Facebook share page"},
        {"LEADERBOARD_STRING", "tilehaven_best_score", "leaderboard identifier"},
        {"APP_ID", "tilehaven-house-ads", "advertising application id"},
        {"REWARDED_ID", "tilehaven-rewarded", "rewarded video ad unit id"},
        {"INTERSTITIAL_ID", "tilehaven-interstitial", "interstitial ad unit id"},
        {"BANNER_ID", "tilehaven-banner", "banner ad unit id"},
        {"DEFAULT_ENCRYPT_KEY", "k7w2pq9zr4tn8vb1", "key of the saved-data cipher; saves made under one key cannot be read under another"},
        {"LANGUAGE", "", "language override, for example ko_KR or zh_TW (default: the system language)"},
        {"CLOCK_OFFSET_SECONDS", "0", "seconds added to the wall clock (for testing the lands' timers)"},
        {"ANALYTICS", "1", "0 turns analytics off entirely"},
        {"AD_FILL", "1", "0 makes every advertisement fail to load"},
        {"SOUND", "1", "0 opens no audio device (the game runs silently)"},
        {"START_SCENE", "", "PlayScene starts straight on the board after start-up (same as --play)"},
    };
    return table;
}

Settings::Settings()
{
    for (const Entry& e : Table()) {
        std::string value = e.defaultValue;
        if (const char* env = std::getenv((std::string("TILEHAVEN_") + e.name).c_str()))
            value = env;
        m_values[e.name] = value;
    }
}

bool Settings::Set(const std::string& name, const std::string& value)
{
    auto it = m_values.find(name);
    if (it == m_values.end())
        return false;
    it->second = value;
    return true;
}

std::string Settings::Get(const std::string& name) const
{
    auto it = m_values.find(name);
    return it == m_values.end() ? std::string() : it->second;
}

int Settings::GetInt(const std::string& name, int fallback) const
{
    const std::string text = Get(name);
    try {
        size_t used = 0;
        int v = std::stoi(text, &used);
        return used == text.size() ? v : fallback;
    } catch (...) {
        return fallback;
    }
}

bool Settings::GetBool(const std::string& name) const
{
    std::string v = Get(name);
    std::transform(v.begin(), v.end(), v.begin(), [](unsigned char c) { return std::tolower(c); });
    return v == "1" || v == "true" || v == "yes" || v == "on";
}

bool Settings::IsKnown(const std::string& name) const
{
    return m_values.count(name) != 0;
}

std::string Settings::DataDir(std::string* problem) const
{
    std::string dir = Get("DATA_DIR");
    if (dir.empty()) {
        // No guess at a folder (the working one, say): saves would scatter wherever the
        // game happens to be started.
        char* pref = SDL_GetPrefPath("", "tilehaven");
        if (!pref) {
            if (problem)
                *problem = SDL_GetError();
            return {};
        }
        dir = pref;
        SDL_free(pref);
    }
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir;
}

std::string Settings::AssetDir() const
{
    return Get("ASSET_DIR");
}

} // namespace platform
