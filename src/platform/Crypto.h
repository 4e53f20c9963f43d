#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The ciphers of the saved data, on OpenSSL. Byte strings travel as std::string.
class Crypto {
public:
    using Digest = std::array<uint8_t, 16>;

    static Digest Md5(std::string_view bytes);

    // Two-key Triple DES (K1 = key[0..7], K2 = key[8..15], K3 = K1), ECB, PKCS#7 padding.
    // The key must be 16 bytes; parity bits are ignored. Encryption fails only on a wrong
    // key size or an OpenSSL fault.
    static std::optional<std::string> TripleDesEncrypt(std::string_view key, std::string_view plain);
    // Nothing for a ciphertext that is empty, not whole blocks, or not correctly padded.
    static std::optional<std::string> TripleDesDecrypt(std::string_view key, std::string_view cipher);

    // Standard alphabet with "=" padding, one unbroken line.
    static std::string Base64Encode(std::string_view bytes);
    // Strict: nothing for white space, a foreign character, a length that is not a multiple
    // of four, or "=" anywhere but the last one or two places.
    static std::optional<std::string> Base64Decode(std::string_view text);

    Crypto() = delete;
};

} // namespace platform
