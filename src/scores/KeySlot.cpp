/*
 * Maps a key to its cluster slot by narrowing it to its hash tag, if it has one, and taking the
 * checksum modulo the slot count.
 */
#include "scores/KeySlot.h"

namespace scores {

namespace {

uint16_t Crc16(std::string_view data)
{
    uint16_t crc = 0;
    for (const char ch : data) {
        // Through uint8_t first, so that a byte of 0x80 or more is not sign-extended.
        crc ^= uint16_t(uint8_t(ch)) << 8;
        for (int i = 0; i < 8; ++i)
            crc = (crc & 0x8000) ? uint16_t((crc << 1) ^ 0x1021) : uint16_t(crc << 1);
    }
    return crc;
}

} // namespace

uint16_t KeySlot(std::string_view key)
{
    if (const std::size_t open = key.find('{'); open != std::string_view::npos) {
        const std::size_t close = key.find('}', open + 1);
        // "{a}x" hashes only "a", while "{}x" and "{a" are hashed whole.
        if (close != std::string_view::npos && close > open + 1)
            key = key.substr(open + 1, close - open - 1);
    }
    return uint16_t(Crc16(key) % CLUSTER_SLOTS);
}

} // namespace scores
