/*
 * Holds the enumerations to fixed lists, so that a member renamed, moved or inserted fails a test.
 * ExpectMembers compares one enumeration with its list and converts each member from number to
 * name and back. The later tests cover stepping from one enumeration's member by another's number,
 * lookups that must find nothing, and the addresses built from the settings. Where a full list is
 * given the count is compared too, so even a member added at the end needs its list extended.
 */
#include "board/BoardEnum.h"
#include "core/AlertManager.h"
#include "core/Config.h"
#include "core/GameDataKey.h"
#include "core/GameEnum.h"
#include "core/SoundKey.h"
#include "core/TextKey.h"
#include "play/PlayEnum.h"
#include "online/AdMobManager.h"
#include "online/ServerConfig.h"
#include "platform/Settings.h"
#include "progression/CoinBalloon.h"
#include "progression/HomeUI.h"
#include "progression/ProgressionEnum.h"
#include "ui/ShareManager.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

using namespace CustomEnum;

namespace {

// Every enumeration numbers its members 0, 1, 2, ... in the order listed here; these names
// and numbers are persisted keys, animation names and table indexes, so they are pinned.
template <typename T>
void ExpectMembers(const std::vector<std::string>& names)
{
    // Ends this call before the loop can index Members<T>() beyond its end. An ASSERT returns from
    // this helper only, so the calling test goes on to its next enumeration.
    ASSERT_EQ(Count<T>(), names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        const T member = static_cast<T>(static_cast<int32_t>(i));
        EXPECT_EQ(Name(member), names[i]) << "member number " << i;
        // Has to be an ASSERT, as the next line dereferences the result.
        ASSERT_TRUE(FromName<T>(names[i]).has_value()) << names[i];
        EXPECT_EQ(Value(*FromName<T>(names[i])), static_cast<int32_t>(i)) << names[i];
        EXPECT_EQ(Value(Members<T>()[i].member), static_cast<int32_t>(i));
    }
}

} // namespace

// Order matters beyond the single numbers. The LAND_ITEM_ and LAND_TIME_ runs follow LandType and
// the POBBI_ITEM_ run follows PobbiType, because a key is found by adding the type's number to the
// first key of its run. SETTING_MOTION stands last, number 34, and so shifts no other key.
TEST(EnumTest, GameDataKeyNamesAreThePersistedKeysInOrder)
{
    ExpectMembers<GameDataKey>({
        "SETTING_BGM",
        "SETTING_SOUND",
        "BEST_SCORE",
        "OURGAMES_LENGTH",
        "OURGAMES_BANG",
        "COIN",
        "LAND_ITEM_0",
        "LAND_ITEM_8",
        "LAND_ITEM_16",
        "LAND_ITEM_32",
        "LAND_ITEM_64",
        "LAND_ITEM_128",
        "LAND_ITEM_256",
        "LAND_ITEM_512",
        "LAND_ITEM_1024",
        "LAND_ITEM_2048",
        "LAND_ITEM_4096",
        "LAND_ITEM_8192",
        "POBBI_ITEM_0",
        "POBBI_ITEM_1",
        "POBBI_ITEM_2",
        "POBBI_ITEM_3",
        "LAND_TIME_0",
        "LAND_TIME_8",
        "LAND_TIME_16",
        "LAND_TIME_32",
        "LAND_TIME_64",
        "LAND_TIME_128",
        "LAND_TIME_256",
        "LAND_TIME_512",
        "LAND_TIME_1024",
        "LAND_TIME_2048",
        "LAND_TIME_4096",
        "LAND_TIME_8192",
        "SETTING_MOTION",
    });
}

TEST(EnumTest, EveryOtherEnumerationHasItsMembersAndNumbers)
{
    ExpectMembers<OurGamesState>({"NONE", "NEW", "BANG"});
    ExpectMembers<GameState>({"NONE", "INIT", "LOGO", "TITLE", "PLAY"});
    ExpectMembers<PlayState>({"NONE", "READY", "RESTART", "PLAY", "GAMEOVER", "RESULT"});
    // The first text rows keep their numbers; every text goes by its name in the language files.
    const char* const firstTexts[] = {"COMM_MOREGAMES", "COMM_ERR", "COMM_ERR_ADS", "SHARE_RESULT", "EXIT_GAME",
        "SHOP_BUY_ASK", "PAGE_NOT_OPENED", "ADDRESS_COPIED"};
    // Only these eight rows are compared, without a count, so texts can be added after them
    // without a change here.
    for (int32_t i = 0; i < int32_t(std::size(firstTexts)); ++i)
        EXPECT_EQ(Name(static_cast<LanguageTextType>(i)), firstTexts[i]) << "text row " << i;
    ExpectMembers<Sound>({"BTN_COMMON", "RESULT_GAMEOVER", "RESULT_BEST_SCORE", "RESULT_BEST_SCORE_LOOP",
                          "BALLOON_REWARD", "BALLOON_GONE", "ITEM_APPEAR", "ITEM_TAP", "BLOCK_SELECT",
                          "ITEM_REMOVE", "ITEM_UNDO", "ITEM_DOUBLE", "BLOCK_MOVE", "SHOP_BUILD", "SHOP_TAP",
                          "COIN", "FANFARE", "SHOP_CHAR_BUY", "SHOP_CHAR_SELECT", "COIN_TAP", "AD_JINGLE"});
    ExpectMembers<BGM>({"MAIN", "OPENING", "GAMEOVER"});
    // MAX_COUNT is a member like the others here: it has number 5 and makes the count 6.
    ExpectMembers<BlockMoveDir>({"NONE", "UP", "DOWN", "LEFT", "RIGHT", "MAX_COUNT"});
    ExpectMembers<PobbiSkill>({"NONE", "REMOVE", "UNDO", "DOUBLE"});
    ExpectMembers<ShopLandState>({"LOCK", "ACCEPT", "COMPLETE"});
    ExpectMembers<ShopPobbiState>({"BUY", "CHECK_OFF", "CHECK_ON"});
    ExpectMembers<LandType>({"LAND_0", "LAND_8", "LAND_16", "LAND_32", "LAND_64", "LAND_128", "LAND_256",
                             "LAND_512", "LAND_1024", "LAND_2048", "LAND_4096", "LAND_8192"});
    ExpectMembers<PobbiType>({"POBBI_S01", "POBBI_S02", "POBBI_S03", "POBBI_S04"});
    ExpectMembers<LandCharType>({"c01", "c02", "b01", "b02", "b03", "b04"});
    ExpectMembers<CharAnimState>({"IDLE", "MOVE", "SAD", "FEVER"});
    ExpectMembers<PobbiAnimState>({"IDLE", "ACTIVE_0", "ACTIVE_1", "SAD", "FEVER"});
    ExpectMembers<CoinBalloonState>({"IDLE", "GET"});
    // Enumerations nested in classes go through the same lookups as those in CustomEnum.
    ExpectMembers<AdMobManager::AdType>({"BANNER", "INTERSTITIAL", "REWARD_BASED_VIDEO"});
    ExpectMembers<AlertManager::AlertType>({"OK", "YES_OR_NO"});
    ExpectMembers<ShareManager::SocialType>({"FACEBOOK", "TWITTER", "MIVO"});
    ExpectMembers<CoinBalloon::CoinBalloonDir>({"LEFT", "RIGHT"});
    ExpectMembers<HomeUI::MoveType>({"MOVE_UP", "MOVE_DOWN"});
}

TEST(EnumTest, KeyArithmeticAndNamesAsText)
{
    // The land of 2048 is land 9; its key is LAND_ITEM_0 + 9, number 15.
    const GameDataKey key = Offset(GameDataKey::LAND_ITEM_0, Value(LandType::LAND_2048));
    EXPECT_EQ(key, GameDataKey::LAND_ITEM_2048);
    EXPECT_EQ(Value(key), 15);
    EXPECT_EQ(Name(key), "LAND_ITEM_2048");
    // The same step in the other runs: LAND_TIME_0 is 22 and land 11 gives 33, POBBI_ITEM_0 is 18
    // and type 3 gives 21.
    EXPECT_EQ(Offset(GameDataKey::LAND_TIME_0, Value(LandType::LAND_8192)), GameDataKey::LAND_TIME_8192);
    EXPECT_EQ(Offset(GameDataKey::POBBI_ITEM_0, Value(PobbiType::POBBI_S04)), GameDataKey::POBBI_ITEM_3);

    // Land character names begin animation names: "{0}_03sad" for b03.
    std::string anim = "{0}_03sad";
    anim.replace(anim.find("{0}"), 3, Name(LandCharType::b03));
    EXPECT_EQ(anim, "b03_03sad");

    // Case matters and only members have names.
    EXPECT_FALSE(FromName<LandCharType>("B03").has_value());
    // The whole name has to match; the common beginning of twelve keys finds none of them.
    EXPECT_FALSE(FromName<GameDataKey>("LAND_ITEM_").has_value());
    // 35 is the first number past SETTING_MOTION. A number without a member gives an empty name.
    EXPECT_EQ(Name(static_cast<GameDataKey>(35)), "");
    // With MAX_COUNT itself a member, 5 is still found and 6 is the first number refused.
    EXPECT_FALSE(FromValue<BlockMoveDir>(6).has_value());
    EXPECT_EQ(FromValue<BlockMoveDir>(5), BlockMoveDir::MAX_COUNT);
}

TEST(EnumTest, ConfigAddressesFollowTheSettings)
{
    platform::Settings settings;
    // Set without a final slash. SERVER_ADDRESS supplies it, and the file names below are appended
    // straight after it.
    ASSERT_TRUE(settings.Set("SERVER_ADDRESS", "https://cdn.example.org/cdn/html5-common"));
    EXPECT_EQ(ServerConfig::SERVER_ADDRESS(settings), "https://cdn.example.org/cdn/html5-common/");
    EXPECT_EQ(ServerConfig::OURGAME_ADDRESS(settings), "https://cdn.example.org/cdn/html5-common/ourgames.json");
    EXPECT_EQ(ServerConfig::GAME_BANNER_ADDRESS(settings), "https://cdn.example.org/cdn/html5-common/GameBanner.json");
    EXPECT_EQ(ServerConfig::OURGAME_BANNER_ADDRESS(settings),
              "https://cdn.example.org/cdn/html5-common/ourgames_banner.json");
    // For the defaults only the scheme and the ending are pinned, so the host can change without
    // touching this test.
    platform::Settings defaults;
    const std::string server = ServerConfig::SERVER_ADDRESS(defaults);
    // rfind from position 0 can match only at the start, which makes this a test for a prefix.
    EXPECT_EQ(server.rfind("https://", 0), 0u);
    EXPECT_TRUE(server.ends_with("/cdn/html5-common/")) << server;
    EXPECT_TRUE(Config::PRIVACY_ADDRESS(defaults).ends_with("/TORVEX_policy/sp?lang=en"));
    // Keeps the code out of the range of coin amounts: no amount up to MAX_COIN can equal it.
    EXPECT_GT(Config::LAND_COMPLETE_CODE, Config::MAX_COIN);
}
