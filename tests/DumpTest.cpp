/*
 * Lets the save database run out of room and checks that the dump tells the value in memory from
 * the one on disk. A first store writes BEST_SCORE and closes; a second opens the same folder with
 * its size capped and backs a running game, whose later changes stay in memory.
 */
#include "CoreHarness.h"
#include "core/GameDataKey.h"

#include "app/Dump.h"
#include "core/EncryptPlayerPrefs.h"
#include "core/GameData.h"
#include "platform/SqlitePreferenceStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using CustomEnum::GameDataKey;
using platform::SqlitePreferenceStore;

namespace {

// Searches the rows in order. A key without a row gives a JSON null, so the comparison in the test
// fails with a readable message.
nlohmann::json DataRow(const nlohmann::json& dump, const std::string& key)
{
    for (const auto& row : dump["game_data"])
        if (row["key"] == key)
            return row;
    return nullptr;
}

} // namespace

TEST(DumpTest, OnAFullDiskStoredShowsWhatTheDiskHolds)
{
    coretest::Harness first;
    const std::string dir = (first.dataDir / "save").string();
    {
        // The inner scope closes this store before the capped one opens the same folder.
        SqlitePreferenceStore store(dir, {});
        EncryptPlayerPrefs prefs(store, first.settings.Get("DEFAULT_ENCRYPT_KEY"));
        GameData data(prefs);
        data.SetValue(GameDataKey::BEST_SCORE, "2048");
    }
    SqlitePreferenceStore::Options full;
    full.maxPageCount = 1; // clamps to the current size: no page can be added
    SqlitePreferenceStore store(dir, full);
    ASSERT_TRUE(store.IsOpen()) << store.FailureReason();
    coretest::Harness h(coretest::Harness::Scenes::EMPTY, &store);
    GameManager& gm = h.Start();
    h.Step(2);
    // Something else fills the disk; from then on no write gets through.
    store.Set("filler", std::string(200000, 'x'));
    // Both changes count in the game although neither reaches the disk: BEST_SCORE is 4096 over a
    // stored 2048, COIN 12 over a stored 0.
    gm.SetData(GameDataKey::BEST_SCORE, "4096");
    gm.SetData(GameDataKey::COIN, "12");

    const nlohmann::json dump = app::BuildDump(h.engine, h.services);
    EXPECT_EQ(DataRow(dump, "BEST_SCORE"), (nlohmann::json{{"key", "BEST_SCORE"}, {"memory", "4096"}, {"stored", "2048"}}));
    EXPECT_EQ(DataRow(dump, "COIN"), (nlohmann::json{{"key", "COIN"}, {"memory", "12"}, {"stored", "0"}}));
    EXPECT_NE(dump["save"]["problem"].get<std::string>().find("disk is full"), std::string::npos) << dump["save"];
}
