#pragma once

#include <cstdint>
#include <string_view>

namespace scores {

// The Redis Cluster slot of a key: CRC16 (XMODEM) of the key, or of its hash tag (the text
// between the first '{' and the next '}', when not empty), modulo 16384. Keys that share a
// tag share a slot, so one script may touch them all.
uint16_t KeySlot(std::string_view key);

inline constexpr int CLUSTER_SLOTS = 16384;

} // namespace scores
