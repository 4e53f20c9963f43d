#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {
class PreferenceStore;
}

// Files text values in the preference store enciphered: the entry's name becomes the text
// of its MD5 digest read as UTF-8 (not a hex rendering), the value becomes the Base64 text
// of its two-key Triple DES encryption (ECB, PKCS#7). The cipher key is the MD5 digest of
// the key text (setting DEFAULT_ENCRYPT_KEY); entries written under one key text cannot
// be read under another. Store keys are kept as UTF-8 text in the store.
class EncryptPlayerPrefs {
public:
    EncryptPlayerPrefs(platform::PreferenceStore& store, std::string encryptKey);

    // Writes and flushes at once. True once the entry is on disk.
    bool SetString(const std::string& key, const std::string& value);
    // Writes every entry and flushes them as one transaction: the disk gets all or none.
    // When one cannot be enciphered, none is written.
    bool SetStrings(const std::vector<std::pair<std::string, std::string>>& entries);
    // Nothing when there is no entry, and also when the entry is not valid Base64, fails
    // its padding, or does not decrypt to UTF-8 (logged once per key and run).
    std::optional<std::string> GetString(const std::string& key);
    void DeleteKey(const std::string& key);

    // As GetString; `unreadable` tells a damaged entry from a missing one.
    std::optional<std::string> GetString(const std::string& key, bool& unreadable);
    // As GetString, but what the disk holds: a value not yet written through is not there.
    std::optional<std::string> GetSavedString(const std::string& key);

    platform::PreferenceStore& Store() { return m_store; }

    // The store key of a logical name as UTF-16 code units, as the characters are counted.
    static std::u16string StoreKeyText(std::string_view name);
    // The same characters as UTF-8, the form the store holds them in.
    static std::string StoreKey(std::string_view name);

    // Decodes UTF-8 taking well-formed sequences only. Every other byte becomes U+FFFD of its
    // own: stray continuation bytes, C0, C1, F5 to FF, each byte of an overlong form or an
    // encoded surrogate, each byte of a sequence cut short (the byte that cut it short is
    // read afresh). `invalidBytes`, when given, receives how many bytes were replaced.
    static std::u32string DecodeUtf8(std::string_view bytes, int* invalidBytes = nullptr);

private:
    std::string CipherKey() const;
    std::optional<std::string> Decipher(const std::string& key, const std::optional<std::string>& stored,
                                        bool& unreadable);
    void ReportOnce(const std::string& key, const char* why);

    platform::PreferenceStore& m_store;
    std::string m_encryptKey;
    std::set<std::string> m_reported;
};
