/*
 * Builds one ordered list of locale names from the settings, the process environment or SDL,
 * stopping at the first of these that names one. Current takes the front of the list Preferred
 * builds, so both follow the same order. Nothing is cached between calls.
 */
#include "platform/EnvironmentLanguage.h"

#include "platform/Settings.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

namespace platform {

namespace {

std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::vector<std::string> FromSdl()
{
    std::vector<std::string> list;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales)
        return list;
    // The array ends at an entry whose language is null; country may be null too, so de with AT
    // gives de_AT and de alone stays de.
    for (const SDL_Locale* l = locales; l->language; ++l)
        list.push_back(std::string(l->language) + (l->country ? std::string("_") + l->country : std::string()));
    SDL_free(locales);
    return list;
}

} // namespace

EnvironmentLanguage::EnvironmentLanguage(const Settings& settings) : m_settings(settings) {}

std::string EnvironmentLanguage::Current() const
{
    const std::vector<std::string> preferred = Preferred();
    return preferred.empty() ? std::string() : preferred.front();
}

std::vector<std::string> EnvironmentLanguage::Preferred() const
{
    if (std::string forced = m_settings.Get("LANGUAGE"); !forced.empty())
        return {forced};

    std::string locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = Env(name);
        if (!locale.empty())
            break;
    }
    if (locale.empty())
        return FromSdl();

    std::vector<std::string> list;
    const bool plain = locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0;
    if (!plain) {
        const std::string priority = Env("LANGUAGE");
        size_t start = 0;
        while (start <= priority.size()) {
            // Without another colon, find returns npos and min cuts it to the size: "de:fr" gives
            // 0 to 2, then 3 to 5, then start is 6 and the loop ends.
            const size_t end = std::min(priority.find(':', start), priority.size());
            if (end > start)
                list.push_back(priority.substr(start, end - start));
            start = end + 1;
        }
    }
    // Goes last so that any priority entry stays in front.
    list.push_back(locale);
    return list;
}

} // namespace platform
