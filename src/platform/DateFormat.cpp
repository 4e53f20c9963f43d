#include "platform/DateFormat.h"

#include "platform/Clock.h"
#include "platform/SystemLanguage.h"

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <memory>

namespace platform {

std::string DateFormat::FormatDate(int64_t seconds) const
{
    const std::string id = m_language.Parts().Id();
    // No language (the C and POSIX locales, an unset or unreadable one) reads in English: ICU's
    // root locale would write "2026 M12 31". And an empty id must not reach icu::Locale(""),
    // which means the process environment.
    icu::Locale locale = id.empty() ? icu::Locale::getEnglish() : icu::Locale(id.c_str());
    UErrorCode status = U_ZERO_ERROR;
    // The fonts we ship draw no Arabic-Indic or Devanagari digits.
    locale.setKeywordValue("numbers", "latn", status);
    std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createDateInstance(icu::DateFormat::kMedium, locale));
    if (!format) {
        const CivilTime t = Clock::ToCivil(seconds);
        return std::to_string(t.year) + "-" + (t.month < 10 ? "0" : "") + std::to_string(t.month) + "-" +
            (t.day < 10 ? "0" : "") + std::to_string(t.day);
    }
    icu::UnicodeString out;
    format->format(static_cast<UDate>(seconds) * 1000.0, out);
    std::string text;
    out.toUTF8String(text);
    return text;
}

} // namespace platform
