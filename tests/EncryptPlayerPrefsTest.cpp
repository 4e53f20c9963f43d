/*
 * Checks how EncryptPlayerPrefs puts names and values into a plain preference store and reads them
 * back. A name becomes a store key of its own, while a value is encrypted with two-key triple DES
 * in ECB mode under the MD5 of the key text and written as Base64. Reading goes the other way, and
 * an entry that fails on the way reads as nothing. The tests look past the class into the memory
 * store to compare exact texts, count flushes and plant damaged entries.
 */
#include "core/EncryptPlayerPrefs.h"
#include "core/GameDataKey.h"
#include "platform/Crypto.h"
#include "platform/MemoryPreferenceStore.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

const char* const KEY_TEXT = "k7w2pq9zr4tn8vb1";

// The 16 raw digest bytes, not their hex form, are the cipher key. With it a test can build
// entries without going through the class it checks.
std::string CipherKey(const std::string& text)
{
    const auto digest = platform::Crypto::Md5(text);
    return std::string(reinterpret_cast<const char*>(digest.data()), digest.size());
}

class EncryptPlayerPrefsTest : public ::testing::Test {
protected:
    // Declared before `prefs`, which works on it, so it is built first and destroyed last.
    platform::MemoryPreferenceStore store;
    EncryptPlayerPrefs prefs{store, KEY_TEXT};
};

} // namespace

TEST(StoreKeyTest, BestScoreComesOutCharacterForCharacter)
{
    const std::u16string expected = {0x002E, 0x000F, 0x0063, 0xFFFD, 0x005C, 0xFFFD, 0xFFFD, 0x0057,
                                     0xFFFD, 0xFFFD, 0xFFFD, 0x0046, 0xFFFD, 0xFFFD, 0xFFFD, 0x001F};
    EXPECT_EQ(EncryptPlayerPrefs::StoreKeyText("BEST_SCORE"), expected);
    // In the store the characters sit as UTF-8: U+FFFD as EF BF BD.
    const std::string rfc = "\xEF\xBF\xBD";
    // The literal is split before "c" because a \x escape takes in every hex digit that follows:
    // "\x0Fc" would be a single character.
    EXPECT_EQ(EncryptPlayerPrefs::StoreKey("BEST_SCORE"),
              ".\x0F" "c" + rfc + "\\" + rfc + rfc + "W" + rfc + rfc + rfc + "F" + rfc + rfc + rfc + "\x1F");
}

// Two names with the same key would overwrite each other's values, and replacing bytes by U+FFFD
// loses what set them apart, so the set has to end up as large as the enumeration.
TEST(StoreKeyTest, AllGameDataKeysAreDistinctAndFourteenToSixteenLong)
{
    std::set<std::u16string> seen;
    for (const auto& e : CustomEnum::Members<CustomEnum::GameDataKey>()) {
        const std::u16string key = EncryptPlayerPrefs::StoreKeyText(e.name);
        EXPECT_GE(key.size(), 14u) << e.name;
        EXPECT_LE(key.size(), 16u) << e.name;
        seen.insert(key);
    }
    EXPECT_EQ(seen.size(), CustomEnum::Members<CustomEnum::GameDataKey>().size());
}

// One U+FFFD stands for each rejected byte, not for each broken sequence. In E2 82 E2 82 AC the
// first two bytes lack a third, which gives two replacements; decoding then starts afresh at the
// second E2 and finds U+20AC.
TEST(StoreKeyTest, DecoderReplacesEveryByteOutsideAWellFormedSequence)
{
    const char32_t R = 0xFFFD;
    // The first row passes its length because a bare literal would end at the embedded NUL.
    const struct {
        const char* what;
        std::string bytes;
        std::u32string text;
    } cases[] = {
        {"ASCII, NUL and controls kept", std::string("a\0\x1F\x7F", 4), {U'a', 0, 0x1F, 0x7F}},
        {"two-byte", "\xC2\x80\xDF\xBF", {0x80, 0x7FF}},
        {"three-byte", "\xE0\xA0\x80\xEF\xBF\xBF", {0x800, 0xFFFF}},
        {"four-byte", "\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF", {0x1F600, 0x10FFFF}},
        {"stray continuation", "\x80\xBF", {R, R}},
        {"cut short, breaker read afresh", "\xEC\xB5\x1F", {R, R, 0x1F}},
        {"cut short by a lead byte", "\xE2\x82\xE2\x82\xAC", {R, R, 0x20AC}},
        {"cut short at the end", "\xF0\x9F\x98", {R, R, R}},
        {"overlong two-byte C0 C1", "\xC0\xAF\xC1\xBF", {R, R, R, R}},
        {"overlong three-byte", "\xE0\x80\xAF", {R, R, R}},
        {"overlong four-byte", "\xF0\x80\x80\xAF", {R, R, R, R}},
        {"encoded surrogate", "\xED\xA0\x80", {R, R, R}},
        {"above U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"F5 to FF", "\xF5\xF8\xFC\xFE\xFF", {R, R, R, R, R}},
        {"a real U+FFFD stays one character", "\xEF\xBF\xBD", {R}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EncryptPlayerPrefs::DecodeUtf8(c.bytes), c.text) << c.what;

    // Starts at -1 so that a 0 proves the decoder wrote it. The count is of replaced bytes, not of
    // U+FFFD in the result: a genuine EF BF BD counts 0, EC B5 1F counts 2.
    int invalid = -1;
    EncryptPlayerPrefs::DecodeUtf8("\xEF\xBF\xBD", &invalid);
    EXPECT_EQ(invalid, 0);
    EncryptPlayerPrefs::DecodeUtf8("\xEC\xB5\x1F", &invalid);
    EXPECT_EQ(invalid, 2);
}

// Fixed texts catch an encoder and a decoder that are wrong in matching ways, which a round trip
// alone would let through.
TEST_F(EncryptPlayerPrefsTest, ValuesMatchAnIndependentEncoder)
{
    // Reference texts from `openssl enc -des-ede-ecb -K <md5 of the key text> -base64`.
    const struct {
        std::string value;
        std::string stored;
    } cases[] = {
        {"", "pE4WWj0ZnMk="},
        {"0", "6/2QFYevCOc="},
        {"1234567", "SO2yDmDqIzI="},
        {"-2147483648", "6+8gjbwytBvvGXY7GTDDpg=="},
        {"h\xC3\xA9llo w\xC3\xB6rld \xE2\x9C\x93", "GPen4rD10rnZgMtP52U/mpMSht2jUi+a"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(prefs.SetString("BEST_SCORE", c.value));
        EXPECT_EQ(store.Get(EncryptPlayerPrefs::StoreKey("BEST_SCORE")), c.stored) << c.value;
        EXPECT_EQ(prefs.GetString("BEST_SCORE"), c.value);
    }
    // Writing one name again keeps one entry, holding the later value.
    EXPECT_EQ(store.Keys().size(), 1u);
}

// Padding adds at least one byte to reach whole 8-byte blocks, and Base64 turns 3 bytes into 4
// characters. Seven bytes fill one block and give 12 characters; eight need a second block, 16
// bytes, and give 24; sixteen need a third and give 32.
TEST_F(EncryptPlayerPrefsTest, LengthsOfStoredValues)
{
    const struct {
        std::string value;
        size_t length;
    } cases[] = {{"", 12}, {"7", 12}, {"1234567", 12}, {"12345678", 24}, {"-2147483648", 24}, {"123456789012345", 24},
                 {"1234567890123456", 32}};
    for (const auto& c : cases) {
        prefs.SetString("COIN", c.value);
        const std::string stored = *store.Get(EncryptPlayerPrefs::StoreKey("COIN"));
        EXPECT_EQ(stored.size(), c.length) << c.value;
    }
    prefs.SetString("COIN", "");
    const std::string empty = *store.Get(EncryptPlayerPrefs::StoreKey("COIN"));
    // The one block of an empty value is 8 bytes, two groups of three and one of two, so a single
    // '=' ends the 12 characters.
    EXPECT_EQ(empty.find('='), 11u);
    EXPECT_EQ(prefs.GetString("COIN"), std::optional<std::string>(""));
}

TEST_F(EncryptPlayerPrefsTest, MissingIsNothingAndEveryWriteFlushes)
{
    EXPECT_EQ(prefs.GetString("LAND_TIME_0"), std::nullopt);
    prefs.SetString("LAND_TIME_0", "");
    // An empty value is still stored as a block of padding, which is how it stays apart from a
    // missing entry.
    EXPECT_EQ(prefs.GetString("LAND_TIME_0"), std::optional<std::string>(""));
    EXPECT_EQ(store.FlushCount(), 1);
    prefs.SetString("LAND_TIME_0", "481234");
    EXPECT_EQ(store.FlushCount(), 2);
    prefs.DeleteKey("LAND_TIME_0");
    EXPECT_EQ(store.FlushCount(), 3);
    EXPECT_EQ(prefs.GetString("LAND_TIME_0"), std::nullopt);
    prefs.DeleteKey("LAND_TIME_0"); // nothing there: no flush
    EXPECT_EQ(store.FlushCount(), 3);
}

// The rows break different steps of reading. "AAAA" is valid Base64 but decodes to 3 bytes, less
// than a block; the last row decrypts under the right key, but FF FE is not UTF-8.
TEST_F(EncryptPlayerPrefsTest, DamagedEntriesReadAsNothing)
{
    const std::string key = EncryptPlayerPrefs::StoreKey("COIN");
    const std::string otherKey = CipherKey("another key text");
    const struct {
        const char* what;
        std::string stored;
    } cases[] = {
        {"not Base64", "not base64!"},
        {"Base64 with a line break", "6/2QFYev\nCOc="},
        {"empty text", ""},
        {"not whole blocks", "AAAA"},
        {"written under another key", platform::Crypto::Base64Encode(*platform::Crypto::TripleDesEncrypt(otherKey, "5"))},
        {"not UTF-8 inside",
         platform::Crypto::Base64Encode(*platform::Crypto::TripleDesEncrypt(CipherKey(KEY_TEXT), "\xFF\xFE"))},
    };
    for (const auto& c : cases) {
        store.Set(key, c.stored);
        bool unreadable = false;
        EXPECT_EQ(prefs.GetString("COIN", unreadable), std::nullopt) << c.what;
        EXPECT_TRUE(unreadable) << c.what;
    }
    // Starts true, so the call has to clear it and cannot pass by leaving it alone.
    bool unreadable = true;
    EXPECT_EQ(prefs.GetString("BEST_SCORE", unreadable), std::nullopt);
    EXPECT_FALSE(unreadable) << "a missing entry is not a damaged one";
}

TEST_F(EncryptPlayerPrefsTest, AnotherKeyTextCannotRead)
{
    prefs.SetString("COIN", "500");
    EncryptPlayerPrefs other(store, "some other text!");
    EXPECT_EQ(other.GetString("COIN"), std::nullopt);
    // The failed read leaves the entry in place for the owner of the right key.
    EXPECT_EQ(prefs.GetString("COIN"), std::optional<std::string>("500"));
}
