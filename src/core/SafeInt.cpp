/*
 * Reads decimal text into 32-bit numbers and does arithmetic on numbers kept XOR-ed with a random
 * mask. Both parsing functions share ParseSaturated and differ in how they treat a number out of
 * range: one rejects it, the other clamps it. The operators unmask both operands, compute in 64
 * bits, wrap to 32 and build a result with a mask of its own.
 */
#include "core/SafeInt.h"

#include <algorithm>
#include <limits>
#include <random>

namespace CustomUtil {

namespace {

// The mask only hides the number from memory scanners; it must not draw from the game's
// seeded random source, or masking would change the game's random sequence.
int32_t DrawMask()
{
    // One engine per thread, seeded on first use, so drawing needs no lock.
    thread_local std::mt19937 engine{std::random_device{}()};
    std::uniform_int_distribution<int32_t> draw(std::numeric_limits<int32_t>::min(),
                                                std::numeric_limits<int32_t>::max() - 1);
    return draw(engine);
}

bool IsBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// TryParse's syntax with the magnitude held just past the 32-bit range, however many digits
// follow, so that both readings can tell "too large" from "not a number".
std::optional<int64_t> ParseSaturated(std::string_view text)
{
    // One past the magnitude of the lowest int32_t, so it is out of range with either sign, while
    // -2147483648 still counts as valid.
    constexpr int64_t PAST_RANGE = 2147483649LL;
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    bool negative = false;
    if (begin < end && (text[begin] == '+' || text[begin] == '-')) {
        negative = text[begin] == '-';
        ++begin;
    }
    if (begin == end)
        return std::nullopt;
    int64_t magnitude = 0;
    for (size_t i = begin; i < end; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        // Capping at every digit keeps the sum within 64 bits: the largest step is 2147483649 * 10
        // + 9. Once at the cap the magnitude stays there, even when zeros follow.
        magnitude = std::min(magnitude * 10 + (c - '0'), PAST_RANGE);
    }
    return negative ? -magnitude : magnitude;
}

int32_t Wrap(int64_t n)
{
    // Keeps the low 32 bits: 2147483647 + 1 comes in as 2147483648 and leaves as -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(n)));
}

} // namespace

SafeInt::SafeInt(int32_t number)
    : bitmask(DrawMask())
{
    value = number ^ bitmask;
}

SafeInt::SafeInt(std::string_view text)
    : SafeInt(TryParse(text).value_or(0))
{
}

void SafeInt::Dispose()
{
    bitmask = 0;
    value = 0;
}

std::string SafeInt::ToString() const
{
    return std::to_string(GetValue());
}

std::optional<int32_t> SafeInt::TryParse(std::string_view text)
{
    const std::optional<int64_t> number = ParseSaturated(text);
    if (!number || *number < std::numeric_limits<int32_t>::min() || *number > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(*number);
}

std::optional<int32_t> SafeInt::TryParseClamped(std::string_view text, int32_t min, int32_t max)
{
    const std::optional<int64_t> number = ParseSaturated(text);
    if (!number)
        return std::nullopt;
    // Needs min <= max, as std::clamp is undefined otherwise.
    return static_cast<int32_t>(std::clamp<int64_t>(*number, min, max));
}

SafeInt operator+(const SafeInt& a, const SafeInt& b)
{
    return SafeInt(Wrap(int64_t{a.GetValue()} + b.GetValue()));
}

SafeInt operator-(const SafeInt& a, const SafeInt& b)
{
    return SafeInt(Wrap(int64_t{a.GetValue()} - b.GetValue()));
}

SafeInt operator*(const SafeInt& a, const SafeInt& b)
{
    return SafeInt(Wrap(int64_t{a.GetValue()} * b.GetValue()));
}

SafeInt operator/(const SafeInt& a, const SafeInt& b)
{
    const int32_t divisor = b.GetValue();
    if (divisor == 0)
        return SafeInt(0);
    // Dividing in 64 bits matters for -2147483648 / -1, which would overflow an int32_t; here it
    // gives 2147483648, and Wrap turns that into -2147483648.
    return SafeInt(Wrap(int64_t{a.GetValue()} / divisor));
}

} // namespace CustomUtil
