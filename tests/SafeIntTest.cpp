/*
 * Pins down the behaviour of an integer that is kept masked in memory: how it is read from text,
 * how its arithmetic behaves at the edges of 32 bits, and how it is stored. The parsing tests are
 * tables of text and expected result, with an empty optional for text that is no number. The
 * storage tests look at the raw mask and value beside the number they stand for.
 */
#include "core/SafeInt.h"

#include <gtest/gtest.h>

#include <limits>

using CustomUtil::SafeInt;

// Blanks around the number, a single sign and leading zeros are accepted; anything else in the
// text, or a value outside 32 bits, gives nothing.
TEST(SafeIntTest, ParsesTextLeniently)
{
    const std::optional<int32_t> none;
    const struct {
        const char* text;
        std::optional<int32_t> parsed;
    } cases[] = {
        {"abc", none},
        {"", none},
        {"   ", none},
        {" 42 ", 42},
        {"\t42\r\n", 42},
        {"-5", -5},
        {"+7", 7},
        {"007", 7},
        {"-0", 0},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<int32_t>::min()},
        {"2147483648", none},
        {"-2147483649", none},
        {"99999999999999999999", none},
        {"12abc", none},
        {"1 2", none},
        {"+-3", none},
        {"--3", none},
        {"- 3", none},
        {"+", none},
        {"1.5", none},
        {"1,000", none},
        {"0x10", none},
        {"\xD9\xA3", none}, // ARABIC-INDIC DIGIT THREE is not a decimal digit here
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SafeInt::TryParse(c.text), c.parsed) << '"' << c.text << '"';
        // The constructor has no way to report failure and falls back to 0, so "abc" and "0" look
        // alike through it. Only TryParse tells them apart.
        EXPECT_EQ(SafeInt(std::string_view(c.text)).GetValue(), c.parsed.value_or(0)) << '"' << c.text << '"';
    }
}

// A number too large for 32 bits still clamps to the end on its own side: twenty nines with a
// minus sign, into 0 to max, give 0. The text must still be a number throughout, so a trailing "x"
// gives nothing however long the digits are.
TEST(SafeIntTest, ClampedParsingKeepsTheSideOfTheRange)
{
    const std::optional<int32_t> none;
    const int32_t max = std::numeric_limits<int32_t>::max();
    const int32_t min = std::numeric_limits<int32_t>::min();
    const struct {
        const char* text;
        int32_t low;
        int32_t high;
        std::optional<int32_t> parsed;
    } cases[] = {
        {"2147483648", 0, 999999999, 999999999},
        {"1000000000000", 0, 999999999, 999999999},
        {"99999999999999999999999999999999", 0, max, max},
        {"-5", 0, 999999999, 0},
        {"-99999999999999999999", 0, max, 0},
        {"-99999999999999999999", min, max, min},
        {"2147483648", min, max, max},
        {"-2147483649", min, max, min},
        {" 42 ", 0, 100, 42},
        {"100", 0, 100, 100},
        {"101", 0, 100, 100},
        {"+0", 0, 100, 0},
        {"abc", 0, 100, none},
        {"", 0, 100, none},
        {"12abc", 0, 100, none},
        {"99999999999999999999x", 0, 100, none},
        {"-", 0, 100, none},
        {"1e12", 0, max, none},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SafeInt::TryParseClamped(c.text, c.low, c.high), c.parsed)
            << '"' << c.text << "\" into [" << c.low << ", " << c.high << "]";
}

TEST(SafeIntTest, ZeroFilledAndDisposedHoldZero)
{
    SafeInt blank;
    EXPECT_EQ(blank.GetValue(), 0);
    SafeInt n(123456);
    n.Dispose();
    // Both raw fields are cleared, and the pair of zeros still reads as 0.
    EXPECT_EQ(n.bitmask, 0);
    EXPECT_EQ(n.value, 0);
    EXPECT_EQ(n.GetValue(), 0);
}

TEST(SafeIntTest, ArithmeticWrapsAndTruncates)
{
    const int32_t max = std::numeric_limits<int32_t>::max();
    const int32_t min = std::numeric_limits<int32_t>::min();
    EXPECT_EQ((SafeInt(max) + SafeInt(1)).GetValue(), min);
    EXPECT_EQ((SafeInt(min) - SafeInt(1)).GetValue(), max);
    // The product is 2^32, whose low 32 bits are all zero.
    EXPECT_EQ((SafeInt(65536) * SafeInt(65536)).GetValue(), 0);
    // Division truncates toward zero, so -3.5 becomes -3, not -4.
    EXPECT_EQ((SafeInt(-7) / SafeInt(2)).GetValue(), -3);
    EXPECT_EQ((SafeInt(7) / SafeInt(-2)).GetValue(), -3);
    // The true quotient, 2^31, does not fit and wraps back to the minimum. Division by zero, next,
    // yields 0 instead of trapping.
    EXPECT_EQ((SafeInt(min) / SafeInt(-1)).GetValue(), min);
    EXPECT_EQ((SafeInt(5) / SafeInt(0)).GetValue(), 0);
    EXPECT_EQ((SafeInt(1200) - SafeInt(5000)).GetValue(), -3800);
}

TEST(SafeIntTest, MasksAreFreshAndTheNumberNeverSitsPlain)
{
    int equalMasks = 0;
    int plain = 0;
    for (int i = 0; i < 200; ++i) {
        SafeInt a(1234567);
        SafeInt b(1234567);
        EXPECT_EQ(a.GetValue(), b.GetValue());
        equalMasks += a.bitmask == b.bitmask;
        plain += a.value == 1234567;
        SafeInt sum = a + b;
        EXPECT_EQ(sum.GetValue(), 2469134);
    }
    // One chance match in 200 rounds is tolerated, while a constant mask would match every time.
    EXPECT_LE(equalMasks, 1);
    EXPECT_LE(plain, 1);
}

TEST(SafeIntTest, ToStringIsPlainDecimal)
{
    EXPECT_EQ(SafeInt(1234567).ToString(), "1234567");
    EXPECT_EQ(SafeInt(-42).ToString(), "-42");
    EXPECT_EQ(SafeInt(0).ToString(), "0");
    // The magnitude 2147483648 has no positive 32-bit counterpart, so this would expose a
    // conversion that negates first.
    EXPECT_EQ(SafeInt(std::numeric_limits<int32_t>::min()).ToString(), "-2147483648");
}
