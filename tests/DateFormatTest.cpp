#include "ScopedEnv.h"

#include "platform/DateFormat.h"
#include "platform/EnvironmentLanguage.h"
#include "platform/FixedLanguage.h"
#include "platform/Settings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// 2026-12-23 07:06 UTC: mid-month, so the month is December in every time zone.
constexpr int64_t MOMENT = 1798009600;

// The C and POSIX locales name no language; their dates read as English ones do, not in ICU's
// root pattern ("2026 M12 23"), whether the game is told the locale or finds it in the
// environment.
TEST(DateFormat, ALocaleWithoutALanguageReadsInEnglish)
{
    const platform::FixedLanguage english("en_US");
    const std::string expected = platform::DateFormat(english).FormatDate(MOMENT);
    EXPECT_NE(expected.find("Dec"), std::string::npos) << expected;
    EXPECT_NE(expected.find("2026"), std::string::npos) << expected;
    EXPECT_NE(platform::DateFormat(platform::FixedLanguage("de_DE")).FormatDate(MOMENT), expected)
        << "a locale with a language keeps its own format";

    for (const char* locale : {"C", "POSIX", "C.UTF-8", ""}) {
        const platform::FixedLanguage told(locale);
        EXPECT_EQ(platform::DateFormat(told).FormatDate(MOMENT), expected) << "told '" << locale << "'";
    }

    const struct {
        const char* what;
        std::optional<std::string> lcAll, lang;
    } environments[] = {
        {"LC_ALL=C", "C", "de_DE.UTF-8"},
        {"LANG=POSIX", std::nullopt, "POSIX"},
        {"LANG=C.UTF-8", std::nullopt, "C.UTF-8"},
        {"nothing set", std::nullopt, std::nullopt},
    };
    const ScopedEnv forced("TILEHAVEN_LANGUAGE", std::nullopt);
    const ScopedEnv messages("LC_MESSAGES", std::nullopt);
    const ScopedEnv list("LANGUAGE", std::nullopt);
    const platform::Settings settings;
    const platform::EnvironmentLanguage language(settings);
    const platform::DateFormat dates(language);
    for (const auto& e : environments) {
        const ScopedEnv lcAll("LC_ALL", e.lcAll);
        const ScopedEnv lang("LANG", e.lang);
        EXPECT_EQ(dates.FormatDate(MOMENT), expected) << e.what;
    }
}

} // namespace
