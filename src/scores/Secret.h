#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace scores {

// Random identifiers and secrets from the kernel's generator, and the hash a secret is kept
// as: the service stores SHA-256 of a bearer token's secret, never the secret.
namespace Secret {

// `bytes` random bytes as lowercase hex.
std::string RandomHex(std::size_t bytes);
// A uniform number in [0, limit].
uint64_t RandomBelowOrEqual(uint64_t limit);
std::string Sha256Hex(std::string_view text);
// Compares in time that does not depend on where the texts differ.
bool SameSecret(std::string_view a, std::string_view b);
bool IsLowerHex(std::string_view text, std::size_t length);

} // namespace Secret

} // namespace scores
