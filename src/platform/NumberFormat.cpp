#include "platform/NumberFormat.h"

#include "platform/SystemLanguage.h"

#include <SDL.h>
#include <unicode/locid.h>
#include <unicode/numberformatter.h>

#include <algorithm>

namespace platform {

namespace nf = icu::number;

struct NumberFormat::Formatter {
    nf::LocalizedNumberFormatter icu;
};

NumberFormat::NumberFormat(const SystemLanguage& language) : m_language(language) {}

NumberFormat::~NumberFormat() = default;

std::string NumberFormat::LocaleId() const
{
    return m_language.Parts().Id();
}

const NumberFormat::Formatter& NumberFormat::FormatterFor(int decimals) const
{
    const std::string id = LocaleId();
    if (m_cache.size() >= 32 && m_cache.find({id, decimals}) == m_cache.end())
        m_cache.clear(); // the language changed many times; keep only what is in use
    auto& slot = m_cache[{id, decimals}];
    if (!slot) {
        // An empty id must not reach icu::Locale(""), which means ICU's default locale (the
        // process environment) rather than no locale.
        icu::Locale locale = id.empty() ? icu::Locale::getRoot() : icu::Locale(id.c_str());
        // Latin digits always: the fonts we ship draw no Arabic-Indic or Devanagari digits.
        // The locale's Latin-digit symbols (separators, signs) and grouping still apply.
        UErrorCode status = U_ZERO_ERROR;
        locale.setKeywordValue("numbers", "latn", status);
        slot = std::make_unique<Formatter>(Formatter{
            nf::NumberFormatter::withLocale(locale)
                .grouping(UNUM_GROUPING_ON_ALIGNED)
                .roundingMode(UNUM_ROUND_HALFUP)
                .precision(nf::Precision::fixedFraction(decimals))});
    }
    return *slot;
}

namespace {

// The text of a formatted number, or `plain` when ICU could not make one.
std::string TextOf(const nf::FormattedNumber& out, UErrorCode& status, const std::string& plain)
{
    std::string text;
    out.toString(status).toUTF8String(text);
    if (U_FAILURE(status)) {
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "number format failed (%s); showing plain digits",
                    u_errorName(status));
        return plain;
    }
    return text;
}

} // namespace

std::string NumberFormat::FormatN0(long long value) const
{
    std::lock_guard lock(m_mutex);
    UErrorCode status = U_ZERO_ERROR;
    const nf::FormattedNumber out = FormatterFor(0).icu.formatInt(static_cast<int64_t>(value), status);
    return TextOf(out, status, std::to_string(value));
}

std::string NumberFormat::FormatN(double value, int decimals) const
{
    decimals = std::clamp(decimals, 0, 15);
    std::lock_guard lock(m_mutex);
    UErrorCode status = U_ZERO_ERROR;
    const nf::FormattedNumber out = FormatterFor(decimals).icu.formatDouble(value, status);
    return TextOf(out, status, std::to_string(value));
}

} // namespace platform
