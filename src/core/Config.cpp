/*
 * Looks up the configured addresses and the leaderboard identifier by name in the settings passed
 * in, keeping no copy between calls.
 */
#include "core/Config.h"

#include "platform/Settings.h"

std::string Config::SHARE_URL(const platform::Settings& settings)
{
    return settings.Get("SHARE_URL");
}

std::string Config::PRIVACY_ADDRESS(const platform::Settings& settings)
{
    return settings.Get("PRIVACY_ADDRESS");
}

std::string Config::LEADERBOARD_STRING(const platform::Settings& settings)
{
    return settings.Get("LEADERBOARD_STRING");
}
