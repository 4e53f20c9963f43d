#pragma once

#include <string>

namespace platform {
class Settings;
}

// The content server's addresses, read from the settings each call so --set and
// TILEHAVEN_SERVER_ADDRESS reach them.
class ServerConfig {
public:
    // Always ends with a slash, so the document addresses below can be appended to it.
    static std::string SERVER_ADDRESS(const platform::Settings& settings);
    static std::string OURGAME_ADDRESS(const platform::Settings& settings);
    static std::string GAME_BANNER_ADDRESS(const platform::Settings& settings);
    static std::string OURGAME_BANNER_ADDRESS(const platform::Settings& settings);

    ServerConfig() = delete;
};
