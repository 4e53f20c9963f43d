/*
 * Draws random bytes from the kernel and writes bytes out as lowercase hex, the form shared by the
 * random ids and the SHA-256 digests. The two checks at the end compare and validate such texts.
 * No state is kept between calls.
 */
#include "scores/Secret.h"

#include <openssl/crypto.h>
#include <openssl/sha.h>
#include <sys/random.h>

#include <cerrno>
#include <stdexcept>

namespace scores::Secret {

namespace {

constexpr char HEX[] = "0123456789abcdef";

void Fill(unsigned char* out, std::size_t size)
{
    // getrandom may deliver fewer bytes than asked, so the loop moves on by what came. An
    // interrupted call is repeated; another error throws, so no caller goes on with a half-filled
    // buffer.
    while (size > 0) {
        const ssize_t got = getrandom(out, size, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw std::runtime_error("the kernel's random generator failed");
        }
        out += got;
        size -= std::size_t(got);
    }
}

std::string Hex(const unsigned char* data, std::size_t size)
{
    std::string out;
    out.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        // High half first: the byte 0xAF becomes "af".
        out += HEX[data[i] >> 4];
        out += HEX[data[i] & 15];
    }
    return out;
}

} // namespace

std::string RandomHex(std::size_t bytes)
{
    std::string raw(bytes, '\0');
    Fill(reinterpret_cast<unsigned char*>(raw.data()), bytes);
    return Hex(reinterpret_cast<const unsigned char*>(raw.data()), bytes);
}

uint64_t RandomBelowOrEqual(uint64_t limit)
{
    // limit + 1 a power of two (a bit mask) is all the service asks for; anything else is
    // drawn with rejection.
    uint64_t mask = limit;
    // Copies the highest set bit into all lower ones: limit 5 gives mask 7, and draws of 6 or 7
    // are repeated. Limit 0 gives mask 0 and answers 0.
    for (int shift = 1; shift < 64; shift <<= 1)
        mask |= mask >> shift;
    uint64_t value = 0;
    do {
        Fill(reinterpret_cast<unsigned char*>(&value), sizeof value);
        value &= mask;
    } while (value > limit);
    return value;
}

std::string Sha256Hex(std::string_view text)
{
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    return Hex(digest, sizeof digest);
}

bool SameSecret(std::string_view a, std::string_view b)
{
    // The sizes must match before CRYPTO_memcmp, which reads the same count from both texts.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

bool IsLowerHex(std::string_view text, std::size_t length)
{
    if (text.size() != length)
        return false;
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

} // namespace scores::Secret
