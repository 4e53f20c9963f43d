/*
 * Checks how saved game values travel between memory and an encrypted preference store.
 * Constructing the game data object loads the keys, falls back to defaults where an entry can't be
 * used and writes back what it may, so a test plants entries first and constructs a second object
 * to play the next run. The first tests use an in-memory store; the file tests open a real one in
 * a temporary folder, with one scope per run so that each store closes before the next opens.
 * Memory and store are compared separately, since they may hold different text for the same key.
 */
#include "core/EncryptPlayerPrefs.h"
#include "core/GameData.h"
#include "core/GameDataKey.h"
#include "platform/Crypto.h"
#include "platform/MemoryPreferenceStore.h"
#include "platform/SqlitePreferenceStore.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;
using CustomEnum::GameDataKey;

namespace {

// Every value the game saves, one row each.
const int KEY_COUNT = int(CustomEnum::Members<CustomEnum::GameDataKey>().size());

const char* const KEY_TEXT = "k7w2pq9zr4tn8vb1";

class GameDataTest : public ::testing::Test {
protected:
    std::optional<std::string> Stored(GameDataKey key) { return prefs.GetString(std::string(CustomEnum::Name(key))); }
    // Gives the name the raw store files an entry under, for tests that plant text past the
    // encryption.
    std::string StoreKey(GameDataKey key) { return EncryptPlayerPrefs::StoreKey(CustomEnum::Name(key)); }

    platform::MemoryPreferenceStore store;
    EncryptPlayerPrefs prefs{store, KEY_TEXT};
};

} // namespace

TEST_F(GameDataTest, FirstRunWritesEveryDefault)
{
    // The store is empty, so construction alone has to produce an entry and a flush for every key.
    GameData data(prefs);
    EXPECT_EQ(store.Keys().size(), size_t(KEY_COUNT));
    for (const auto& e : CustomEnum::Members<GameDataKey>()) {
        const std::string expected = e.member == GameDataKey::POBBI_ITEM_0 ? "2" : "0";
        EXPECT_EQ(data.GetValue(e.member), expected) << e.name;
        EXPECT_EQ(Stored(e.member), expected) << e.name;
    }
    // One flush per key: every write goes through at once.
    EXPECT_EQ(store.FlushCount(), KEY_COUNT);
}

TEST_F(GameDataTest, ValuesAreStoredNormalisedAndKeptAsGivenInMemory)
{
    // SetValue keeps the given text in memory and stores the text of a 32-bit integer. Signs and
    // spaces are tidied ("+7" becomes "7"), text that is not wholly a number becomes "0", and
    // values past the range are held at its end: "2147483648" is stored as "2147483647".
    const struct {
        GameDataKey key;
        std::string value;
        std::string stored;
    } cases[] = {
        {GameDataKey::BEST_SCORE, "12abc", "0"},
        {GameDataKey::COIN, "+7", "7"},
        {GameDataKey::LAND_ITEM_8, " 42 ", "42"},
        {GameDataKey::LAND_TIME_64, "481516", "481516"},
        {GameDataKey::LAND_ITEM_0, "1000000000", "1000000000"},
        {GameDataKey::OURGAMES_LENGTH, "2147483648", "2147483647"},
        {GameDataKey::OURGAMES_BANG, "-99999999999", "-2147483648"},
        {GameDataKey::SETTING_BGM, "", "0"},
        {GameDataKey::LAND_TIME_0, "-15", "-15"},
    };
    {
        GameData data(prefs);
        for (const auto& c : cases) {
            data.SetValue(c.key, c.value);
            EXPECT_EQ(data.GetValue(c.key), c.value) << c.value;
            EXPECT_EQ(Stored(c.key), c.stored) << c.value;
        }
        const auto rows = data.Snapshot();
        ASSERT_EQ(rows.size(), size_t(KEY_COUNT));
        // A row is name, value in memory, value in the store. The indexes follow the order of the
        // keys, so a key added before LAND_TIME_8192 moves it off row 33.
        EXPECT_EQ(std::get<0>(rows[2]), "BEST_SCORE");
        EXPECT_EQ(std::get<1>(rows[2]), "12abc");
        EXPECT_EQ(std::get<2>(rows[2]), std::optional<std::string>("0"));
        EXPECT_EQ(std::get<0>(rows[33]), "LAND_TIME_8192");
    }
    // A second object on the same store sees what was saved, not what was given: BEST_SCORE was
    // set to "12abc" and now reads "0".
    GameData next(prefs);
    for (const auto& c : cases)
        EXPECT_EQ(next.GetValue(c.key), c.stored) << c.value;
}

TEST_F(GameDataTest, MissingEmptyOrDamagedEntriesComeBackAsTheirDefault)
{
    {
        GameData data(prefs);
        data.SetValue(GameDataKey::BEST_SCORE, "9000");
        data.SetValue(GameDataKey::COIN, "321");
        data.SetValue(GameDataKey::POBBI_ITEM_0, "1");
        data.SetValue(GameDataKey::POBBI_ITEM_1, "2");
        data.SetValue(GameDataKey::LAND_ITEM_16, "12");
    }
    // Three kinds of loss: no entry, an entry that can't be decoded, and a readable entry holding
    // empty text.
    prefs.DeleteKey("POBBI_ITEM_0");
    store.Set(StoreKey(GameDataKey::COIN), "%%% not base64 %%%");
    prefs.SetString("LAND_ITEM_16", "");
    GameData data(prefs);
    EXPECT_EQ(data.GetValue(GameDataKey::POBBI_ITEM_0), "2");
    EXPECT_EQ(data.GetValue(GameDataKey::COIN), "0");
    EXPECT_EQ(data.GetValue(GameDataKey::LAND_ITEM_16), "0");
    EXPECT_EQ(data.GetValue(GameDataKey::BEST_SCORE), "9000");
    EXPECT_EQ(data.GetValue(GameDataKey::POBBI_ITEM_1), "2");
    // The write-back repairs the damaged entries.
    EXPECT_EQ(Stored(GameDataKey::COIN), "0");
    EXPECT_EQ(Stored(GameDataKey::POBBI_ITEM_0), "2");
    EXPECT_EQ(data.GetData("LAND_ITEM_16"), std::optional<std::string>("0"));
}

TEST_F(GameDataTest, StoredTextThatIsNoNumberOrPastTheRangeIsLeftAsSavedUntilSet)
{
    // Loading is more careful than setting. Text that is no number gives the default in memory,
    // and a number past 32 bits is kept as text; in both cases the entry is left alone, where
    // SetValue would store "5000000000" as "2147483647". " 42 " is in range, so its entry is
    // rewritten as "42" while memory keeps the spaces.
    const struct {
        GameDataKey key;
        std::string stored; // readable, as a save from elsewhere might hold it
        std::string memory;
        std::string storedAfterLoad;
    } cases[] = {
        {GameDataKey::COIN, "lots", "0", "lots"},
        {GameDataKey::BEST_SCORE, "12abc", "0", "12abc"},
        {GameDataKey::POBBI_ITEM_0, "worn", "2", "worn"},
        {GameDataKey::LAND_ITEM_8, "5000000000", "5000000000", "5000000000"},
        {GameDataKey::LAND_TIME_0, "-99999999999", "-99999999999", "-99999999999"},
        // Numbers in range are only tidied, as before.
        {GameDataKey::LAND_ITEM_16, " 42 ", " 42 ", "42"},
        {GameDataKey::LAND_TIME_8, "-5", "-5", "-5"},
        {GameDataKey::OURGAMES_LENGTH, "2147483647", "2147483647", "2147483647"},
    };
    for (const auto& c : cases)
        ASSERT_TRUE(prefs.SetString(std::string(CustomEnum::Name(c.key)), c.stored));
    GameData data(prefs);
    for (const auto& c : cases) {
        EXPECT_EQ(data.GetValue(c.key), c.memory) << c.stored;
        EXPECT_EQ(Stored(c.key), c.storedAfterLoad) << c.stored;
    }
    // A later save of everything (the game paused) still leaves them; setting one stores it.
    data.AllSaveData();
    for (const auto& c : cases)
        EXPECT_EQ(Stored(c.key), c.storedAfterLoad) << c.stored;
    // Setting a key ends this protection for that key alone: COIN and LAND_ITEM_8 take new values,
    // while BEST_SCORE still holds "12abc" after another full save.
    data.SetValue(GameDataKey::COIN, "12");
    EXPECT_EQ(Stored(GameDataKey::COIN), "12");
    data.SetValue(GameDataKey::LAND_ITEM_8, "200");
    data.AllSaveData();
    EXPECT_EQ(Stored(GameDataKey::LAND_ITEM_8), "200");
    EXPECT_EQ(Stored(GameDataKey::BEST_SCORE), "12abc");
}

TEST_F(GameDataTest, GetDataAndSaveDataByName)
{
    GameData data(prefs);
    EXPECT_EQ(data.GetData("COIN"), std::optional<std::string>("0"));
    EXPECT_EQ(data.GetData("NOT_A_KEY"), std::nullopt);
    // Memory still holds "0" here, so the missing result shows that GetData reads the store and
    // treats empty text as no value.
    prefs.SetString("COIN", "");
    EXPECT_EQ(data.GetData("COIN"), std::nullopt);
    const int flushes = store.FlushCount();
    EXPECT_FALSE(data.SaveData("NOT_A_KEY"));
    EXPECT_EQ(store.FlushCount(), flushes);
    EXPECT_EQ(store.Keys().size(), size_t(KEY_COUNT));
    // Writes each key from memory with a flush of its own, which also puts back the COIN entry
    // emptied above.
    data.AllSaveData();
    EXPECT_EQ(store.FlushCount(), flushes + KEY_COUNT);
    EXPECT_EQ(data.GetData("COIN"), std::optional<std::string>("0"));
}

namespace {

std::string FileBytes(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Looks only at the folder's top level, so files in a subfolder are not counted.
std::vector<std::string> CopiesIn(const std::string& dir)
{
    std::vector<std::string> copies;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().starts_with("prefs-unreadable-"))
            copies.push_back(entry.path().string());
    return copies;
}

} // namespace

TEST(GameDataFileTest, LaterRunReadsBackAndAWrongKeyLeavesTheSaveAlone)
{
    std::string pattern = (fs::temp_directory_path() / "tilehaven-gamedata-XXXXXX").string();
    const std::string dir = mkdtemp(pattern.data());
    const std::string file = dir + "/" + platform::SqlitePreferenceStore::FILE_NAME;
    {
        platform::SqlitePreferenceStore store(dir, {});
        EncryptPlayerPrefs prefs(store, KEY_TEXT);
        GameData data(prefs);
        data.SetValue(GameDataKey::BEST_SCORE, "65536");
        data.SetValue(GameDataKey::LAND_TIME_2048, "482000");
    }
    {
        platform::SqlitePreferenceStore store(dir, {});
        EncryptPlayerPrefs prefs(store, KEY_TEXT);
        GameData data(prefs);
        EXPECT_EQ(data.GetValue(GameDataKey::BEST_SCORE), "65536");
        EXPECT_EQ(data.GetValue(GameDataKey::LAND_TIME_2048), "482000");
        EXPECT_EQ(data.GetValue(GameDataKey::POBBI_ITEM_0), "2");
    }
    // Started once with the wrong key text: not one entry reads, so the run plays on in
    // memory, says why, and the file stays exactly as it was.
    const std::string before = FileBytes(file);
    {
        platform::SqlitePreferenceStore store(dir, {});
        EncryptPlayerPrefs prefs(store, "a mistyped key!!");
        GameData data(prefs);
        EXPECT_EQ(data.GetValue(GameDataKey::BEST_SCORE), "0");
        data.SetValue(GameDataKey::COIN, "77");
        EXPECT_EQ(data.GetValue(GameDataKey::COIN), "77");
        EXPECT_FALSE(store.IsPersistent());
        EXPECT_NE(store.FailureReason().find("DEFAULT_ENCRYPT_KEY"), std::string::npos) << store.FailureReason();
    }
    // Compared inside EXPECT_TRUE so that a failure prints the message and not two binary files.
    EXPECT_TRUE(FileBytes(file) == before) << "the save was written under the wrong key";
    EXPECT_TRUE(CopiesIn(dir).empty()) << "nothing was overwritten, so no copy is needed";
    // Back on the right key, everything is there.
    {
        platform::SqlitePreferenceStore store(dir, {});
        EncryptPlayerPrefs prefs(store, KEY_TEXT);
        GameData data(prefs);
        EXPECT_EQ(store.FailureReason(), "");
        EXPECT_EQ(data.GetValue(GameDataKey::BEST_SCORE), "65536");
        EXPECT_EQ(data.GetValue(GameDataKey::LAND_TIME_2048), "482000");
        // The 77 set under the wrong key stayed in that run's memory.
        EXPECT_EQ(data.GetValue(GameDataKey::COIN), "0");
    }
    fs::remove_all(dir);
}

TEST(GameDataFileTest, ADamagedEntryStartsAfreshAndTheSaveAsItWasIsKept)
{
    std::string pattern = (fs::temp_directory_path() / "tilehaven-gamedata-XXXXXX").string();
    const std::string dir = mkdtemp(pattern.data());
    {
        platform::SqlitePreferenceStore store(dir, {});
        EncryptPlayerPrefs prefs(store, KEY_TEXT);
        GameData data(prefs);
        data.SetValue(GameDataKey::BEST_SCORE, "65536");
        data.SetValue(GameDataKey::COIN, "321");
        // Written straight to the store after the last SetValue, as a later save of COIN would
        // replace it; the flush puts it in the file.
        store.Set(EncryptPlayerPrefs::StoreKey("COIN"), "%%% not base64 %%%");
        ASSERT_TRUE(store.Flush());
    }
    {
        platform::SqlitePreferenceStore store(dir, {});
        EncryptPlayerPrefs prefs(store, KEY_TEXT);
        GameData data(prefs);
        EXPECT_EQ(data.GetValue(GameDataKey::COIN), "0");
        // Other entries still read, unlike under a wrong key, so the store stays persistent and
        // only COIN starts over.
        EXPECT_EQ(data.GetValue(GameDataKey::BEST_SCORE), "65536");
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_EQ(prefs.GetSavedString("COIN"), std::optional<std::string>("0")) << "the damaged entry is repaired";
    }
    const std::vector<std::string> copies = CopiesIn(dir);
    ASSERT_EQ(copies.size(), 1u) << "no copy of the save with the damaged entry was kept";
    // The copy is opened under the store's usual file name, in a folder of its own so that it does
    // not replace the repaired save.
    const std::string copyDir = dir + "/restored";
    fs::create_directory(copyDir);
    fs::copy_file(copies[0], copyDir + "/" + platform::SqlitePreferenceStore::FILE_NAME);
    {
        platform::SqlitePreferenceStore store(copyDir, {});
        // No GameData is made here: its constructor would repair the COIN entry before it could be
        // looked at.
        EncryptPlayerPrefs prefs(store, KEY_TEXT);
        EXPECT_EQ(prefs.GetString("BEST_SCORE"), std::optional<std::string>("65536"));
        EXPECT_EQ(store.Get(EncryptPlayerPrefs::StoreKey("COIN")), std::optional<std::string>("%%% not base64 %%%"));
    }
    fs::remove_all(dir);
}
