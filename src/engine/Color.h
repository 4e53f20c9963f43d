/*
 * A colour value that is built from bytes or a hex number, multiplied channel by channel, and
 * turned back into bytes. Channels are clamped only in that last conversion, so values outside
 * 0..1 survive in between.
 */
#pragma once

#include <cstdint>

namespace engine {

// Linear 0..1 channels, straight (not premultiplied) alpha.
struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    constexpr bool operator==(const Color&) const = default;
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color FromRgb8(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255)
    {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    // 0xRRGGBB, opaque.
    static constexpr Color FromHex(uint32_t rgb)
    {
        // Each cast keeps the low eight bits of its shift: 0xFF8040 gives 255, 128, 64.
        return FromRgb8(uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb));
    }
    constexpr uint8_t R8() const { return Byte(r); }
    constexpr uint8_t G8() const { return Byte(g); }
    constexpr uint8_t B8() const { return Byte(b); }
    constexpr uint8_t A8() const { return Byte(a); }

private:
    // Clamped first, since converting an out-of-range float to uint8_t is undefined. Adding 0.5
    // rounds to nearest: 0.5 becomes 128.
    static constexpr uint8_t Byte(float v) { return uint8_t((v < 0 ? 0 : v > 1 ? 1 : v) * 255.0f + 0.5f); }
};

} // namespace engine
