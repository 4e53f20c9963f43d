/*
 * Looks up the game's addresses and identifiers by name in the settings passed in, keeping no copy
 * between calls. The three document addresses are built by appending a file name to the server
 * base, so they follow a change of that one setting.
 */
#include "play/Config.h"

#include "platform/Settings.h"

std::string Config::SHARE_URL(const platform::Settings& settings)
{
    return settings.Get("SHARE_URL");
}

std::string Config::SERVER_ADDRESS(const platform::Settings& settings)
{
    // A base of "root" becomes "root/"; an empty one stays empty, which leaves the document
    // addresses as bare file names.
    std::string address = settings.Get("SERVER_ADDRESS");
    // A base set without its final slash would otherwise glue the path and the file name.
    if (!address.empty() && address.back() != '/')
        address += '/';
    return address;
}

std::string Config::OURGAME_ADDRESS(const platform::Settings& settings)
{
    return SERVER_ADDRESS(settings) + "ourgames.json";
}

std::string Config::GAME_BANNER_ADDRESS(const platform::Settings& settings)
{
    return SERVER_ADDRESS(settings) + "GameBanner.json";
}

std::string Config::OURGAME_BANNER_ADDRESS(const platform::Settings& settings)
{
    return SERVER_ADDRESS(settings) + "ourgames_banner.json";
}

std::string Config::PRIVACY_ADDRESS(const platform::Settings& settings)
{
    return settings.Get("PRIVACY_ADDRESS");
}

std::string Config::LEADERBOARD_STRING(const platform::Settings& settings)
{
    return settings.Get("LEADERBOARD_STRING");
}
