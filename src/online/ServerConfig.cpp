#include "online/ServerConfig.h"

#include "platform/Settings.h"

std::string ServerConfig::SERVER_ADDRESS(const platform::Settings& settings)
{
    std::string address = settings.Get("SERVER_ADDRESS");
    // A base set without its final slash would otherwise glue the path and the file name.
    if (!address.empty() && address.back() != '/')
        address += '/';
    return address;
}

std::string ServerConfig::OURGAME_ADDRESS(const platform::Settings& settings)
{
    return SERVER_ADDRESS(settings) + "ourgames.json";
}

std::string ServerConfig::GAME_BANNER_ADDRESS(const platform::Settings& settings)
{
    return SERVER_ADDRESS(settings) + "GameBanner.json";
}

std::string ServerConfig::OURGAME_BANNER_ADDRESS(const platform::Settings& settings)
{
    return SERVER_ADDRESS(settings) + "ourgames_banner.json";
}
