#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace platform {

class SystemLanguage;

// The standard grouped number formats ("{0:N0}", "N1", "N2") in the device's current
// locale, through ICU: Latin digits in every locale, group separators always from 1,000
// up, the locale's decimal sign, ties rounded away from zero. The locale is read on every
// call. Safe from any thread.
class NumberFormat {
public:
    explicit NumberFormat(const SystemLanguage& language);
    ~NumberFormat();
    NumberFormat(const NumberFormat&) = delete;
    NumberFormat& operator=(const NumberFormat&) = delete;

    // "{0:N0}": 1234567 -> "1,234,567" (en_US), "1.234.567" (de_DE).
    std::string FormatN0(long long value) const;
    // "N<decimals>": exactly that many decimals (0 to 15); 1234.5 with 1 -> "1,234.5" (en_US),
    // "1.234,5" (de_DE).
    std::string FormatN(double value, int decimals) const;

    // The ICU locale id used for the current language: the language's own id, or the
    // root locale ("") when the system names no language.
    std::string LocaleId() const;

private:
    struct Formatter;
    const Formatter& FormatterFor(int decimals) const;

    const SystemLanguage& m_language;
    mutable std::mutex m_mutex;
    mutable std::map<std::pair<std::string, int>, std::unique_ptr<Formatter>> m_cache;
};

} // namespace platform
