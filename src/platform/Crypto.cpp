/*
 * Wraps OpenSSL's digest, Triple DES and Base64 encoding for byte strings, with a Base64 decoder
 * of its own. Both cipher directions share RunCipher, which returns nothing as soon as a step
 * fails, so no partial output reaches a caller.
 */
#include "platform/Crypto.h"

#include <openssl/evp.h>

#include <memory>

namespace platform {

namespace {

// Lets unique_ptr release the context on each early return in RunCipher.
struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

std::optional<std::string> RunCipher(std::string_view key, std::string_view input, bool encrypt)
{
    if (key.size() != 16)
        return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx)
        return std::nullopt;
    const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.data());
    // ECB takes no initialization vector, hence the null. Padding stays at OpenSSL's default,
    // which is on.
    if (EVP_CipherInit_ex(ctx.get(), EVP_des_ede_ecb(), nullptr, keyBytes, nullptr, encrypt ? 1 : 0) != 1)
        return std::nullopt;
    // Encryption always adds padding, a full block when the input is already whole blocks: 8 bytes
    // become 16. The spare 16 bytes leave room for that.
    std::string out(input.size() + 16, '\0');
    int written = 0;
    int tail = 0;
    auto* outBytes = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_CipherUpdate(ctx.get(), outBytes, &written, reinterpret_cast<const unsigned char*>(input.data()),
                         static_cast<int>(input.size())) != 1)
        return std::nullopt;
    // When decrypting, this is where the padding is checked; a wrong key or damaged data usually
    // fails here.
    if (EVP_CipherFinal_ex(ctx.get(), outBytes + written, &tail) != 1)
        return std::nullopt;
    out.resize(static_cast<size_t>(written + tail));
    return out;
}

// Gives -1 for '=' too, which is how Base64Decode refuses padding in the wrong place.
int Base64Digit(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

} // namespace

Crypto::Digest Crypto::Md5(std::string_view bytes)
{
    Digest digest{};
    unsigned int size = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, EVP_md5(), nullptr);
    return digest;
}

std::optional<std::string> Crypto::TripleDesEncrypt(std::string_view key, std::string_view plain)
{
    return RunCipher(key, plain, true);
}

std::optional<std::string> Crypto::TripleDesDecrypt(std::string_view key, std::string_view cipher)
{
    // An empty ciphertext would "decrypt" to nothing without a padding block to check.
    if (cipher.empty() || cipher.size() % 8 != 0)
        return std::nullopt;
    return RunCipher(key, cipher, false);
}

std::string Crypto::Base64Encode(std::string_view bytes)
{
    // EVP_EncodeBlock also writes a closing NUL that its result does not count, hence the extra
    // byte: 5 input bytes need 8 characters plus 1.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()),
                                  static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

// An empty text decodes to an empty string, not to nothing.
std::optional<std::string> Crypto::Base64Decode(std::string_view text)
{
    if (text.size() % 4 != 0)
        return std::nullopt;
    size_t padding = 0;
    if (!text.empty() && text.back() == '=')
        padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    uint32_t bits = 0;
    int bitCount = 0;
    for (size_t i = 0; i < text.size() - padding; ++i) {
        const int digit = Base64Digit(text[i]);
        if (digit < 0)
            return std::nullopt;
        // Older bits may run off the top of the word, as fewer than 8 are still waiting when a
        // digit arrives. "TQ==" has two digits, 12 bits: the upper 8 give 'M' and the 4 left over
        // are dropped.
        bits = (bits << 6) | static_cast<uint32_t>(digit);
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            out.push_back(static_cast<char>((bits >> bitCount) & 0xFF));
        }
    }
    return out;
}

} // namespace platform
