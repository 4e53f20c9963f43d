/*
 * Keeps text entries in the preference store under hashed names, with their values encrypted and
 * then written as Base64. Writing encrypts a whole batch before the store is touched, then flushes
 * once. Reading undoes the steps in reverse and checks that the result is UTF-8, so an absent
 * entry can be told from one that cannot be read. The UTF-8 decoder serves two purposes: it makes
 * store names out of raw digest bytes and it validates decrypted text.
 */
#include "core/EncryptPlayerPrefs.h"

#include "platform/Crypto.h"
#include "platform/PreferenceStore.h"

#include <SDL.h>

#include <utility>

namespace {

// Length of the well-formed sequence starting at bytes[i], or 0 when there is none there.
size_t WellFormedLength(std::string_view bytes, size_t i, char32_t& cp)
{
    const auto at = [&](size_t k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char b0 = at(i);
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    size_t length;
    // Bounds for the second byte only; some lead bytes narrow them below, while later bytes always
    // use 0x80 to 0xBF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // C0 and C1 are left out because they could only begin overlong forms of ASCII characters.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        if (b0 == 0xE0)
            low = 0xA0; // overlong below U+0800
        if (b0 == 0xED)
            high = 0x9F; // surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        if (b0 == 0xF0)
            low = 0x90; // overlong below U+10000
        if (b0 == 0xF4)
            high = 0x8F; // beyond U+10FFFF
    } else {
        return 0;
    }
    if (i + length > bytes.size())
        return 0;
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. For E2 82
    // AC, the value goes from 0x2 to 0x82 to 0x20AC.
    char32_t value = b0 & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        const unsigned char b = at(i + k);
        const unsigned char lo = k == 1 ? low : 0x80;
        const unsigned char hi = k == 1 ? high : 0xBF;
        if (b < lo || b > hi)
            return 0;
        value = (value << 6) | (b & 0x3F);
    }
    cp = value;
    return length;
}

// Does not check its input: the decoder that supplies it yields no surrogates and nothing above
// U+10FFFF.
std::string EncodeUtf8(const std::u32string& text)
{
    std::string out;
    for (char32_t cp : text) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

// Gives the 16 raw digest bytes, not hexadecimal text, so the result may hold zero bytes and is
// rarely valid UTF-8.
std::string DigestBytes(std::string_view text)
{
    const platform::Crypto::Digest digest = platform::Crypto::Md5(text);
    return std::string(reinterpret_cast<const char*>(digest.data()), digest.size());
}

} // namespace

EncryptPlayerPrefs::EncryptPlayerPrefs(platform::PreferenceStore& store, std::string encryptKey)
    : m_store(store)
    , m_encryptKey(std::move(encryptKey))
{
}

std::u32string EncryptPlayerPrefs::DecodeUtf8(std::string_view bytes, int* invalidBytes)
{
    std::u32string out;
    int invalid = 0;
    for (size_t i = 0; i < bytes.size();) {
        char32_t cp = 0;
        const size_t length = WellFormedLength(bytes, i, cp);
        if (length == 0) {
            // A bad byte costs one replacement character and one step, so decoding resumes at the
            // very next byte. E2 82 41 gives two replacements and then "A", with a count of 2.
            out += U'\uFFFD';
            ++invalid;
            ++i;
        } else {
            out += cp;
            i += length;
        }
    }
    if (invalidBytes)
        *invalidBytes = invalid;
    return out;
}

// The same name as StoreKey builds, but in UTF-16, so the two must decode the digest alike.
std::u16string EncryptPlayerPrefs::StoreKeyText(std::string_view name)
{
    std::u16string out;
    for (char32_t cp : DecodeUtf8(DigestBytes(name))) {
        if (cp >= 0x10000) {
            // Code points past U+FFFF become a surrogate pair: U+1F600 leaves 0xF600, which gives
            // D83D and DE00.
            out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

// Invalid digest bytes become U+FFFD, written as EF BF BD, so the name is always valid UTF-8.
// Saved entries are found by this exact form; changing the hash or the replacement rule would
// orphan them.
std::string EncryptPlayerPrefs::StoreKey(std::string_view name)
{
    return EncodeUtf8(DecodeUtf8(DigestBytes(name)));
}

std::string EncryptPlayerPrefs::CipherKey() const
{
    return DigestBytes(m_encryptKey);
}

bool EncryptPlayerPrefs::SetString(const std::string& key, const std::string& value)
{
    return SetStrings({{key, value}});
}

bool EncryptPlayerPrefs::SetStrings(const std::vector<std::pair<std::string, std::string>>& entries)
{
    if (entries.empty())
        return true;
    // Every cipher first: one that fails must not leave the others half-written.
    std::vector<std::pair<std::string, std::string>> stored;
    stored.reserve(entries.size());
    for (const auto& [key, value] : entries) {
        const std::optional<std::string> cipher = platform::Crypto::TripleDesEncrypt(CipherKey(), value);
        if (!cipher) {
            SDL_Log("saving %s failed: the cipher is unavailable", key.c_str());
            return false;
        }
        stored.emplace_back(StoreKey(key), platform::Crypto::Base64Encode(*cipher));
    }
    // Reached only when every value was encrypted, so an earlier false return leaves the store
    // unchanged.
    for (const auto& [key, value] : stored)
        m_store.Set(key, value);
    // The store commits everything set since the last Flush in one transaction.
    return m_store.Flush();
}

std::optional<std::string> EncryptPlayerPrefs::GetString(const std::string& key)
{
    bool unreadable = false;
    return GetString(key, unreadable);
}

std::optional<std::string> EncryptPlayerPrefs::GetString(const std::string& key, bool& unreadable)
{
    return Decipher(key, m_store.Get(StoreKey(key)), unreadable);
}

std::optional<std::string> EncryptPlayerPrefs::GetSavedString(const std::string& key)
{
    bool unreadable = false;
    return Decipher(key, m_store.GetSaved(StoreKey(key)), unreadable);
}

std::optional<std::string> EncryptPlayerPrefs::Decipher(const std::string& key,
                                                        const std::optional<std::string>& stored, bool& unreadable)
{
    // Cleared first, so an empty result with the flag down means the entry is absent, and with it
    // up that it exists but could not be read.
    unreadable = false;
    if (!stored)
        return std::nullopt;
    const char* why = nullptr;
    std::optional<std::string> plain;
    // The checks run in the order of decoding, and the first to fail gives the reason. The plain
    // text is assigned inside the second condition.
    if (const std::optional<std::string> cipher = platform::Crypto::Base64Decode(*stored); !cipher) {
        why = "it is not Base64 text";
    } else if (plain = platform::Crypto::TripleDesDecrypt(CipherKey(), *cipher); !plain) {
        why = "it does not decrypt under the current DEFAULT_ENCRYPT_KEY";
    } else {
        int invalid = 0;
        // Only the count matters here; the decoded text is discarded. Decryption can succeed and
        // still give garbage, which this catches.
        DecodeUtf8(*plain, &invalid);
        if (invalid != 0)
            why = "it does not decrypt to UTF-8 text";
    }
    if (why) {
        unreadable = true;
        ReportOnce(key, why);
        return std::nullopt;
    }
    return plain;
}

void EncryptPlayerPrefs::DeleteKey(const std::string& key)
{
    // Flushes only when the store reports a deletion.
    if (m_store.Delete(StoreKey(key)))
        m_store.Flush();
}

void EncryptPlayerPrefs::ReportOnce(const std::string& key, const char* why)
{
    // The insertion succeeds only the first time a key is seen, so an entry read repeatedly is
    // logged once per object, under its plain name instead of the hashed one.
    if (m_reported.insert(key).second)
        SDL_Log("the saved entry %s cannot be read: %s", key.c_str(), why);
}
