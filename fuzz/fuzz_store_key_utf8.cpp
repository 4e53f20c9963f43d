#include "core/EncryptPlayerPrefs.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

std::string Encode(const std::u32string& text)
{
    std::string out;
    for (const char32_t c : text) {
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

} // namespace

// Store keys are MD5 digests read as UTF-8, so the decoder sees arbitrary bytes: it must give
// only scalar values, one U+FFFD per byte it replaced, and well-formed text back unchanged.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    int invalid = -1;
    const std::u32string text = EncryptPlayerPrefs::DecodeUtf8(bytes, &invalid);
    if (invalid < 0 || size_t(invalid) > size || text.size() > size)
        __builtin_trap();
    size_t replaced = 0;
    for (const char32_t c : text) {
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            __builtin_trap();
        replaced += c == 0xFFFD;
    }
    if (replaced < size_t(invalid))
        __builtin_trap();
    if (invalid == 0 && Encode(text) != bytes)
        __builtin_trap();
    EncryptPlayerPrefs::StoreKey(bytes);
    return 0;
}
