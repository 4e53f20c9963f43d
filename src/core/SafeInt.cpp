/*
 * Makes, parses and calculates with masked 32-bit integers. The operators unmask both operands,
 * work in 64 bits and build a new value, which draws its own mask.
 */
#include "core/SafeInt.h"

#include <limits>
#include <random>

namespace CustomUtil {

namespace {

// The mask only hides the number from memory scanners; it must not draw from the game's
// seeded random source, or masking would change the game's random sequence.
int32_t DrawMask()
{
    // One generator per thread, seeded at that thread's first draw, so threads share no state and
    // need no lock.
    thread_local std::mt19937 engine{std::random_device{}()};
    std::uniform_int_distribution<int32_t> draw(std::numeric_limits<int32_t>::min(),
                                                std::numeric_limits<int32_t>::max() - 1);
    return draw(engine);
}

bool IsBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Keeps the low 32 bits: 2147483647 + 1 becomes -2147483648. The unsigned steps make the cut well
// defined.
int32_t Wrap(int64_t n)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(n)));
}

} // namespace

SafeInt::SafeInt(int32_t number)
    : bitmask(DrawMask())
{
    // XOR undoes itself: 5 under mask 3 is stored as 6, and 3 ^ 6 gives 5 again.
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
    // Blank text and a lone sign end here.
    if (begin == end)
        return std::nullopt;
    int64_t magnitude = 0;
    for (size_t i = begin; i < end; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        // The limit is one above the largest positive value, so that "-2147483648" passes; the
        // same digits without the minus are refused below. Testing at each digit keeps long texts
        // from overflowing the 64-bit sum.
        if (magnitude > 2147483648LL)
            return std::nullopt;
    }
    const int64_t number = negative ? -magnitude : magnitude;
    if (number > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(number);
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
    // In 64 bits -2147483648 / -1 is a plain 2147483648, which Wrap then folds; a 32-bit division
    // would overflow.
    return SafeInt(Wrap(int64_t{a.GetValue()} / divisor));
}

} // namespace CustomUtil
