/*
 * Decides whether a raw name may be kept. Filter trims it, then walks it one code point at a time
 * with Next, refusing it at the first malformed sequence, hidden character or character too many.
 * Nothing is repaired or replaced: apart from the trimmed spaces, an accepted name keeps its
 * bytes.
 */
#include "scores/PlayerName.h"

#include <cstdint>

namespace scores {

namespace {

// The next code point of valid UTF-8 (shortest form, no surrogates, at most U+10FFFF).
bool Next(const std::string& s, std::size_t& i, char32_t& cp)
{
    // Unsigned, so that the mask and range tests work on bytes of 0x80 and above.
    const auto byte = [&s](std::size_t at) { return static_cast<uint8_t>(s[at]); };
    const uint8_t b0 = byte(i);
    int extra = 0;
    if (b0 < 0x80) {
        cp = b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        cp = b0 & 0x1F;
        extra = 1;
    } else if ((b0 & 0xF0) == 0xE0) {
        cp = b0 & 0x0F;
        extra = 2;
    } else if ((b0 & 0xF8) == 0xF0) {
        cp = b0 & 0x07;
        extra = 3;
    } else {
        return false;
    }
    // The whole sequence must lie inside the string before its continuation bytes are read.
    if (i + std::size_t(extra) >= s.size() && extra > 0)
        return false;
    for (int k = 1; k <= extra; ++k) {
        const uint8_t b = byte(i + std::size_t(k));
        if ((b & 0xC0) != 0x80)
            return false;
        // Each continuation byte adds six bits: C3 A9 gives 0x03, then (0x03 << 6) | 0x29 = 0xE9.
        cp = (cp << 6) | (b & 0x3F);
    }
    // Indexed by the number of extra bytes. C0 80 decodes to 0, below the 0x80 that two bytes must
    // reach, so the overlong form is refused.
    static constexpr char32_t SMALLEST[] = {0, 0x80, 0x800, 0x10000};
    if (cp < SMALLEST[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return false;
    // The index moves only on success, and by at least one byte, which is what ends the loop in
    // Filter.
    i += std::size_t(extra) + 1;
    return true;
}

bool IsHidden(char32_t cp)
{
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0xAD || (cp >= 0x200B && cp <= 0x200F) ||
        (cp >= 0x2028 && cp <= 0x202E) || (cp >= 0x2060 && cp <= 0x206F) || cp == 0xFEFF;
}

} // namespace

std::optional<std::string> PlayerName::Filter(const std::string& raw, std::string& why)
{
    std::size_t first = raw.find_first_not_of(' ');
    std::size_t last = raw.find_last_not_of(' ');
    if (first == std::string::npos) {
        why = "the name is empty";
        return std::nullopt;
    }
    const std::string name = raw.substr(first, last - first + 1);
    int length = 0;
    for (std::size_t i = 0; i < name.size();) {
        char32_t cp = 0;
        if (!Next(name, i, cp)) {
            why = "the name is not valid UTF-8";
            return std::nullopt;
        }
        if (IsHidden(cp)) {
            why = "the name holds a control character";
            return std::nullopt;
        }
        // Counts code points, not bytes: twenty four-byte characters pass although they fill 80
        // bytes.
        if (++length > MAX_LENGTH) {
            why = "the name is longer than " + std::to_string(MAX_LENGTH) + " characters";
            return std::nullopt;
        }
    }
    return name;
}

} // namespace scores
