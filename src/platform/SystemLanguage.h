#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A locale split into its parts, each normalised: language lower case ("zh"), script title
// case ("Hant"), region upper case ("TW" or a three-digit UN code). A part that was not
// given, or that could not be read, is empty; the "C" and "POSIX" locales have no language.
struct LocaleParts {
    std::string language;
    std::string script;
    std::string region;

    bool operator==(const LocaleParts&) const = default;

    // "zh_Hant_TW", "de_DE", "ko", or empty for no language: the form ICU takes.
    std::string Id() const;
};

// The device's language. Implementations answer anew on every call, so a change of the
// system language shows at the next lookup.
class SystemLanguage {
public:
    virtual ~SystemLanguage() = default;

    // The locale as the system reports it, such as "zh_TW", "zh-Hant", "en_US.UTF-8" or
    // "sr_RS@latin"; empty when nothing is known.
    virtual std::string Current() const = 0;
    // The languages the player reads, best first, for choosing among translations: by
    // default only the current one.
    virtual std::vector<std::string> Preferred() const { return {Current()}; }

    LocaleParts Parts() const { return Parse(Current()); }

    // Accepts POSIX locale names (language[_REGION][.codeset][@modifier]) and BCP 47 tags
    // (language[-Script][-REGION][-...]). Text that is not a locale gives empty parts.
    static LocaleParts Parse(std::string_view locale);
};

} // namespace platform
