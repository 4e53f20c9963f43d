#pragma once

#include <string>

namespace engine {

// Walking UTF-8 text a code point at a time, for font fallback and line breaking.
class Utf8 {
public:
    // The code point starting at byte `i`, advancing `i` past it. A broken sequence gives
    // U+FFFD and skips one byte, so no input can stall or overrun.
    static char32_t Next(const std::string& text, size_t& i);
    // Scripts written without spaces between words (Han, kana, full-width forms):
    // a line may break before any of them.
    static bool BreaksAnywhere(char32_t c);
};

} // namespace engine
