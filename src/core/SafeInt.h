#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace CustomUtil {

// A 32-bit integer that never sits in memory in plain form: it is held XOR-ed with a mask
// drawn anew for every value made. Copy it like an int; replace it rather than edit it.
// The zero-filled default holds 0.
struct SafeInt {
    int32_t bitmask = 0;
    int32_t value = 0;

    SafeInt() = default;
    explicit SafeInt(int32_t number);
    // Lenient decimal text (see TryParse); text that does not parse holds 0.
    explicit SafeInt(std::string_view text);

    int32_t GetValue() const { return bitmask ^ value; }
    void Dispose();
    std::string ToString() const;

    // The one lenient reading of saved integer texts: optional surrounding white space
    // (space, tab, CR, LF, VT, FF), at most one leading sign, at least one ASCII digit, and
    // a number within the 32-bit signed range. Anything else is nothing.
    static std::optional<int32_t> TryParse(std::string_view text);
    // The same reading with no limit on magnitude: the number clamped into [min, max], so a
    // saved value past its range keeps its side of the range instead of becoming nothing.
    static std::optional<int32_t> TryParseClamped(std::string_view text, int32_t min, int32_t max);
};

// Two's-complement wrap-around; division truncates toward zero. Division by zero and
// the one overflowing quotient (-2147483648 / -1) give 0 and -2147483648.
SafeInt operator+(const SafeInt& a, const SafeInt& b);
SafeInt operator-(const SafeInt& a, const SafeInt& b);
SafeInt operator*(const SafeInt& a, const SafeInt& b);
SafeInt operator/(const SafeInt& a, const SafeInt& b);

} // namespace CustomUtil
