/*
 * Hashes a script's source once, at construction, and spells the 20-byte digest as 40 hex digits,
 * high half first: 0xA7 becomes "a7".
 */
#include "scores/RedisScript.h"

#include <openssl/sha.h>

namespace scores {

RedisScript::RedisScript(std::string source)
    : m_source(std::move(source))
{
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(m_source.data()), m_source.size(), digest);
    static constexpr char HEX[] = "0123456789abcdef";
    for (const unsigned char b : digest) {
        m_sha1 += HEX[b >> 4];
        m_sha1 += HEX[b & 15];
    }
}

} // namespace scores
