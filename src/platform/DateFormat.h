#pragma once

#include <cstdint>
#include <string>

namespace platform {

class SystemLanguage;

// Calendar dates in the device's current locale through ICU ("Dec 23, 2026" in en_US,
// "23.12.2026" in de_DE, "2026. 12. 23." in ko_KR), in the local time zone, with Latin
// digits; English where the locale names no language (C, POSIX, C.UTF-8, unset). The locale
// is read on every call.
class DateFormat {
public:
    explicit DateFormat(const SystemLanguage& language)
        : m_language(language)
    {
    }

    // The date of a moment given in seconds since 1970-01-01 00:00 UTC.
    std::string FormatDate(int64_t seconds) const;

private:
    const SystemLanguage& m_language;
};

} // namespace platform
