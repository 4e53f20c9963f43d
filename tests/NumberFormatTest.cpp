/*
 * Checks how whole and decimal numbers are written for a given language: grouping, decimal
 * separator, rounding and digits. Each test pairs a FixedLanguage with a NumberFormat built on it
 * and compares the text with the one expected for that locale. The formatter reads the language
 * anew after it changes, and an unusable language leads to the root locale, whose output here
 * looks like the English one.
 */
#include "platform/FixedLanguage.h"
#include "platform/NumberFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

namespace {

struct N0Case {
    long long value;
    const char* en;
    const char* de;
};

struct NCase {
    double value;
    int decimals;
    const char* en;
    const char* de;
};

TEST(NumberFormat, N0GroupsWholeNumbersInTheLocale)
{
    // 999 and 1000 sit on either side of the first separator. LLONG_MIN has no positive
    // counterpart in long long, so a formatter that negated the value before grouping would
    // overflow on it.
    const N0Case cases[] = {
        {0, "0", "0"},
        {7, "7", "7"},
        {999, "999", "999"},
        {1000, "1,000", "1.000"},
        {1234567, "1,234,567", "1.234.567"},
        {-1234, "-1,234", "-1.234"},
        {2147483647, "2,147,483,647", "2.147.483.647"},
        {LLONG_MAX, "9,223,372,036,854,775,807", "9.223.372.036.854.775.807"},
        {LLONG_MIN, "-9,223,372,036,854,775,808", "-9.223.372.036.854.775.808"},
    };
    // One name carries an encoding suffix and the other does not; the next test swaps them, so
    // both forms are tried for both languages.
    platform::FixedLanguage en("en_US.UTF-8");
    platform::FixedLanguage de("de_DE");
    platform::NumberFormat enFormat(en);
    platform::NumberFormat deFormat(de);
    for (const N0Case& c : cases) {
        EXPECT_EQ(enFormat.FormatN0(c.value), c.en) << c.value;
        EXPECT_EQ(deFormat.FormatN0(c.value), c.de) << c.value;
    }
}

TEST(NumberFormat, NKeepsExactlyTheDecimalsAndRoundsTiesAway)
{
    // 0.125, 0.25 and 2.5 are exact in binary and therefore true ties: they give 0.13, 0.3 and 3,
    // where rounding to even would give 0.12, 0.2 and 2. 99.96 carries into a new digit and
    // becomes 100.0, and with 0 decimals no decimal separator is written.
    const NCase cases[] = {
        {0, 1, "0.0", "0,0"},
        {0, 2, "0.00", "0,00"},
        {1234.5, 1, "1,234.5", "1.234,5"},
        {1234.5, 2, "1,234.50", "1.234,50"},
        {0.01, 2, "0.01", "0,01"},
        {0.125, 2, "0.13", "0,13"},
        {0.25, 1, "0.3", "0,3"},
        {99.96, 1, "100.0", "100,0"},
        {-1234.56, 1, "-1,234.6", "-1.234,6"},
        {1234567.891, 2, "1,234,567.89", "1.234.567,89"},
        {1e15, 1, "1,000,000,000,000,000.0", "1.000.000.000.000.000,0"},
        {2.5, 0, "3", "3"},
    };
    platform::FixedLanguage en("en_US");
    platform::FixedLanguage de("de_DE.UTF-8");
    platform::NumberFormat enFormat(en);
    platform::NumberFormat deFormat(de);
    for (const NCase& c : cases) {
        EXPECT_EQ(enFormat.FormatN(c.value, c.decimals), c.en) << c.value << " N" << c.decimals;
        EXPECT_EQ(deFormat.FormatN(c.value, c.decimals), c.de) << c.value << " N" << c.decimals;
    }
}

TEST(NumberFormat, FollowsALanguageChangeAndFallsBackToTheRootLocale)
{
    platform::FixedLanguage language("en_US");
    platform::NumberFormat format(language);
    EXPECT_EQ(format.FormatN0(1234567), "1,234,567");
    // The formatter is not rebuilt, so a locale cached at construction would still give commas
    // here.
    language.Set("de_DE");
    EXPECT_EQ(format.FormatN0(1234567), "1.234.567");
    // Four-digit numbers are grouped too, even where the locale would usually leave them.
    language.Set("es_ES");
    EXPECT_EQ(format.FormatN0(1000), "1.000");
    // No language (or the C locale) must not pick up the process's own locale.
    for (const char* none : {"", "C", "garbage!"}) {
        // The first of these follows es_ES, so a formatter that kept its last usable locale would
        // write points and fail.
        language.Set(none);
        EXPECT_EQ(format.LocaleId(), "") << none;
        EXPECT_EQ(format.FormatN0(1234567), "1,234,567") << none;
        EXPECT_EQ(format.FormatN(1234.5, 1), "1,234.5") << none;
    }
}

} // namespace

namespace {

bool AllAscii(const std::string& text)
{
    // Where char is signed, the bytes of a multi-byte UTF-8 character are negative and would pass
    // the comparison without the cast.
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

TEST(NumberFormat, DigitsAreLatinInEveryLocaleAndTheSeparatorsStayTheLocales)
{
    struct Case {
        const char* locale;
        const char* n0;  // 1234567
        const char* n1;  // 1234.5
    };
    // ICU's own digits here are Arabic-Indic (ar_EG), extended Arabic-Indic (fa_IR),
    // Devanagari (mr_IN) and Bengali (bn_BD). With Latin digits the locale keeps its
    // separators and its grouping (Indian lakhs for mr_IN).
    const Case cases[] = {
        {"ar_EG", "1,234,567", "1,234.5"},    {"fa_IR", "1,234,567", "1,234.5"},
        {"mr_IN", "12,34,567", "1,234.5"},    {"bn_BD", "12,34,567", "1,234.5"},
        {"de_DE", "1.234.567", "1.234,5"},    {"fr_FR", "1\u202f234\u202f567", "1\u202f234,5"},
    };
    for (const Case& c : cases) {
        platform::FixedLanguage language(c.locale);
        platform::NumberFormat format(language);
        EXPECT_EQ(format.FormatN0(1234567), c.n0) << c.locale;
        EXPECT_EQ(format.FormatN(1234.5, 1), c.n1) << c.locale;
    }
    for (const char* locale : {"ar_EG", "fa_IR", "mr_IN", "ne_NP", "my_MM", "ar_SA", "ps_AF"}) {
        platform::FixedLanguage language(locale);
        platform::NumberFormat format(language);
        // 9876543210 holds each of the ten digits once, so a single digit left in the locale's own
        // script is caught. The separators must be ASCII here too.
        EXPECT_TRUE(AllAscii(format.FormatN0(9876543210))) << locale << ": " << format.FormatN0(9876543210);
        EXPECT_TRUE(AllAscii(format.FormatN(0.25, 2))) << locale << ": " << format.FormatN(0.25, 2);
    }
}

} // namespace
