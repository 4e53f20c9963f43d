/*
 * Works out a locale name by asking the settings, then the environment, then SDL, and stops at the
 * first that answers. The text is returned as found, so "de_DE.UTF-8" keeps its suffix.
 */
#include "platform/EnvironmentLanguage.h"

#include "platform/Settings.h"

#include <SDL.h>

#include <cstdlib>

namespace platform {

namespace {

std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    // An unset variable gives null, which std::string must not be built from; unset and empty look
    // alike to Current.
    return value ? std::string(value) : std::string();
}

std::string FromSdl()
{
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales)
        return {};
    std::string result;
    if (locales[0].language) {
        result = locales[0].language;
        if (locales[0].country)
            result += std::string("_") + locales[0].country;
    }
    // The strings belong to the list being freed, so they are copied into result first.
    SDL_free(locales);
    return result;
}

} // namespace

EnvironmentLanguage::EnvironmentLanguage(const Settings& settings) : m_settings(settings) {}

std::string EnvironmentLanguage::Current() const
{
    if (std::string forced = m_settings.Get("LANGUAGE"); !forced.empty())
        return forced;

    std::string locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = Env(name);
        if (!locale.empty())
            break;
    }
    if (locale.empty())
        return FromSdl();

    const bool plain = locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0;
    if (!plain) {
        const std::string list = Env("LANGUAGE");
        // "de:en" gives "de"; without a colon find returns npos and the whole text is kept.
        const std::string first = list.substr(0, list.find(':'));
        if (!first.empty())
            return first;
    }
    return locale;
}

} // namespace platform
