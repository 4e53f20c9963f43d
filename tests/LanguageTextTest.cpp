/*
 * Checks how a text is chosen from a JSON resource: the text type picks the row and the system
 * locale picks one of five language slots. Most tests feed a generated resource whose texts spell
 * out their own row and slot, together with a language that can be switched while the same
 * LanguageText object lives on. Others hand over missing or damaged resources, which must give
 * empty texts. The last one reads the real asset and checks that each language is filled in.
 */
#include "core/LanguageText.h"
#include "core/TextKey.h"
#include "platform/AssetTextResource.h"
#include "platform/FixedLanguage.h"
#include "platform/MemoryTextResource.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

using CustomEnum::LanguageTextType;

namespace {

// Each text names its type and slot, so a lookup that picks the wrong row or column shows.
std::string TaggedResource()
{
    // Builds the JSON by hand, with a comma before each entry but the first. One row comes out as
    // "exit_game":["exit_game/0", up to "exit_game/4"], and the broken variants further down rely
    // on this exact spacing when they search and replace.
    std::string json = "{";
    const char* members[] = {"comm_moregames", "comm_err", "comm_err_ads", "share_result", "exit_game",
                             "shop_buy_ask", "page_not_opened", "address_copied", "undo_none", "stats_menu", "stats_title",
                             "stats_games", "stats_best_score", "stats_best_tile", "stats_average", "stats_median",
                             "stats_longest", "stats_coins_earned", "stats_coins_spent", "stats_time_played",
                             "stats_last_scores", "stats_best_tiles", "stats_tiles_made", "stats_empty",
                             "stats_not_kept", "stats_hours", "stats_minutes", "stats_seconds", "game_unreadable",
                             "scores_shared", "score_verified", "score_waiting", "score_refused"};
    for (size_t m = 0; m < std::size(members); ++m) {
        json += std::string(m ? "," : "") + "\"" + members[m] + "\":[";
        for (int slot = 0; slot < 5; ++slot)
            json += std::string(slot ? "," : "") + "\"" + members[m] + "/" + std::to_string(slot) + "\"";
        json += "]";
    }
    return json + "}";
}

// Lists the types in the same order as the rows above. Its length also serves as the first value
// past the last type, so a new type must be added here and to the generated rows together.
const LanguageTextType ALL_TYPES[] = {LanguageTextType::COMM_MOREGAMES, LanguageTextType::COMM_ERR,
    LanguageTextType::COMM_ERR_ADS, LanguageTextType::SHARE_RESULT, LanguageTextType::EXIT_GAME,
    LanguageTextType::SHOP_BUY_ASK, LanguageTextType::PAGE_NOT_OPENED, LanguageTextType::ADDRESS_COPIED,
    LanguageTextType::UNDO_NONE, LanguageTextType::STATS_MENU, LanguageTextType::STATS_TITLE, LanguageTextType::STATS_GAMES,
    LanguageTextType::STATS_BEST_SCORE, LanguageTextType::STATS_BEST_TILE, LanguageTextType::STATS_AVERAGE,
    LanguageTextType::STATS_MEDIAN, LanguageTextType::STATS_LONGEST, LanguageTextType::STATS_COINS_EARNED,
    LanguageTextType::STATS_COINS_SPENT, LanguageTextType::STATS_TIME_PLAYED, LanguageTextType::STATS_LAST_SCORES,
    LanguageTextType::STATS_BEST_TILES, LanguageTextType::STATS_TILES_MADE, LanguageTextType::STATS_EMPTY,
    LanguageTextType::STATS_NOT_KEPT, LanguageTextType::STATS_HOURS, LanguageTextType::STATS_MINUTES,
    LanguageTextType::STATS_SECONDS, LanguageTextType::GAME_UNREADABLE, LanguageTextType::SCORES_SHARED,
    LanguageTextType::SCORE_VERIFIED, LanguageTextType::SCORE_WAITING, LanguageTextType::SCORE_REFUSED};

// The slot is the position in each row: 0 is English and the fallback, 1 Korean, 2 Japanese, 3
// traditional Chinese and 4 simplified Chinese.
struct LocaleCase {
    const char* locale;
    int slot;
};

TEST(LanguageText, SlotFollowsTheSystemLocale)
{
    // For Chinese a script tag outranks the region, so "zh-Hans-HK" gives 4 although "zh_HK" gives
    // 3. Upper and lower case, hyphen or underscore, and a suffix such as ".UTF-8" make no
    // difference. Chinese with no script and no known region falls back to 0, as do unsupported,
    // empty and malformed locales.
    const LocaleCase cases[] = {
        {"zh_TW", 3},       {"zh_HK", 3},        {"zh_MO.UTF-8", 3}, {"zh_CN", 4},     {"zh_SG", 4},
        {"zh", 0},          {"zh_US", 0},        {"zh-Hant", 3},     {"zh-Hans", 4},   {"zh_Hant_TW", 3},
        {"zh-Hans-HK", 4},  {"zh-hant-cn", 3},   {"ZH_tw", 3},       {"ko_KR", 1},     {"ko", 1},
        {"ja_JP.UTF-8", 2}, {"fr_FR", 0},        {"de_DE", 0},       {"en_US.UTF-8", 0},
        {"", 0},            {"C", 0},            {"POSIX", 0},       {"C.UTF-8", 0},   {"%%garbage!!", 0},
        {"k", 0},           {"12_34", 0},
    };
    platform::MemoryTextResource resources;
    resources.Put("JsonData/LanguageText", TaggedResource());
    platform::FixedLanguage language;
    LanguageText texts(resources, language);
    for (const LocaleCase& c : cases) {
        language.Set(c.locale);
        EXPECT_EQ(texts.GetLanguage(), c.slot) << "locale \"" << c.locale << "\"";
        EXPECT_EQ(texts.GetText(LanguageTextType::COMM_ERR), "comm_err/" + std::to_string(c.slot))
            << "locale \"" << c.locale << "\"";
    }
}

// One LanguageText object serves the whole test while the locale changes under it. If the slot
// were remembered from the first lookup, "exit_game" would keep its old number after the switch to
// "zh_CN".
TEST(LanguageText, EveryTypeReadsItsOwnRowAndTheLanguageIsReadAtEachLookup)
{
    platform::MemoryTextResource resources;
    resources.Put("JsonData/LanguageText", TaggedResource());
    platform::FixedLanguage language("en_US");
    LanguageText texts(resources, language);

    EXPECT_EQ(texts.GetText(LanguageTextType::COMM_MOREGAMES), "comm_moregames/0");
    EXPECT_EQ(texts.GetText(LanguageTextType::COMM_ERR_ADS), "comm_err_ads/0");
    EXPECT_EQ(texts.GetText(LanguageTextType::SHARE_RESULT), "share_result/0");
    language.Set("ko_KR");
    EXPECT_EQ(texts.GetText(LanguageTextType::EXIT_GAME), "exit_game/1");
    language.Set("zh_CN");
    EXPECT_EQ(texts.GetText(LanguageTextType::EXIT_GAME), "exit_game/4");
    EXPECT_EQ(texts.GetText(LanguageTextType::SHOP_BUY_ASK), "shop_buy_ask/4");
    EXPECT_EQ(texts.GetText(LanguageTextType::ADDRESS_COPIED), "address_copied/4");
    EXPECT_EQ(texts.GetText(LanguageTextType::UNDO_NONE), "undo_none/4");
    EXPECT_EQ(texts.GetText(LanguageTextType::GAME_UNREADABLE), "game_unreadable/4");
    // One past the last type and one below the first: a value outside the table must give an empty
    // text and not read beyond it.
    EXPECT_EQ(texts.GetText(static_cast<LanguageTextType>(std::size(ALL_TYPES))), "");
    EXPECT_EQ(texts.GetText(static_cast<LanguageTextType>(-1)), "");
}

TEST(LanguageText, MissingResourceGivesEmptyTexts)
{
    platform::MemoryTextResource resources;
    platform::FixedLanguage language("ko_KR");
    LanguageText texts(resources, language);
    for (LanguageTextType type : ALL_TYPES)
        EXPECT_EQ(texts.GetText(type), "");
    // The slot depends on the locale alone, so it is still found when there are no texts to look
    // up.
    EXPECT_EQ(texts.GetLanguage(), 1);
}

TEST(LanguageText, MalformedOrIncompleteResourceGivesEmptyTexts)
{
    // Each edit makes one small defect in an otherwise good resource: a row with four texts, a
    // misspelt row name and a number in place of a text. The search for "comm_err_ads" with both
    // quotes matches the row name only, because the texts continue with a slash.
    std::string fourTexts = TaggedResource();
    fourTexts.replace(fourTexts.find(",\"exit_game/4\""), 14, "");
    std::string missingMember = TaggedResource();
    missingMember.replace(missingMember.find("\"comm_err_ads\""), 14, "\"comm_err_adz\"");
    std::string numberText = TaggedResource();
    numberText.replace(numberText.find("\"share_result/2\""), 16, "7");

    const std::vector<std::string> broken = {
        "",
        "not json at all",
        TaggedResource().substr(0, 100), // cut off
        "[]",
        "\"comm_err\"",
        "{}",
        fourTexts,
        missingMember,
        numberText,
        R"({"comm_moregames":"a","comm_err":[],"comm_err_ads":[],"share_result":[],"exit_game":[]})",
        "{\"comm_err\":[\"\xff\xfe\"]}", // not UTF-8
    };
    platform::FixedLanguage language("en_US");
    for (const std::string& text : broken) {
        platform::MemoryTextResource resources;
        resources.Put("JsonData/LanguageText", text);
        LanguageText texts(resources, language);
        // Every type is tried, not just the damaged row: a single defect must empty the whole
        // table, so a half-loaded resource never shows.
        for (LanguageTextType type : ALL_TYPES)
            EXPECT_EQ(texts.GetText(type), "") << "resource: " << text;
    }
}

TEST(LanguageText, ShippedResourceIsCompleteInEveryLanguage)
{
    // The source directory is a string literal supplied by the build and joined to "/assets" at
    // compile time, so the test does not depend on the directory it is run from.
    platform::AssetTextResource resources(TILEHAVEN_SOURCE_DIR "/assets");
    platform::FixedLanguage language;
    LanguageText texts(resources, language);
    for (const char* locale : {"en_US", "ko_KR", "ja_JP", "zh_TW", "zh_CN"}) {
        language.Set(locale);
        for (LanguageTextType type : ALL_TYPES)
            EXPECT_FALSE(texts.GetText(type).empty()) << locale << " type " << CustomEnum::Value(type);
        const std::string share = texts.GetText(LanguageTextType::SHARE_RESULT);
        // The names in braces are filled in when the text is used, so a translation that drops one
        // would lose the number, address, name or price it should carry.
        EXPECT_NE(share.find("{N}"), std::string::npos) << locale;
        EXPECT_NE(share.find("{URL}"), std::string::npos) << locale;
        const std::string buy = texts.GetText(LanguageTextType::SHOP_BUY_ASK);
        EXPECT_NE(buy.find("{NAME}"), std::string::npos) << locale;
        EXPECT_NE(buy.find("{PRICE}"), std::string::npos) << locale;
        EXPECT_NE(texts.GetText(LanguageTextType::PAGE_NOT_OPENED).find("{URL}"), std::string::npos) << locale;
    }
    language.Set("en_US");
    EXPECT_EQ(texts.GetText(LanguageTextType::EXIT_GAME), "Do you want to quit the game?");
    // Traditional and simplified must really differ, not be one text copied.
    language.Set("zh_TW");
    const std::string traditional = texts.GetText(LanguageTextType::COMM_ERR);
    language.Set("zh_CN");
    EXPECT_NE(traditional, texts.GetText(LanguageTextType::COMM_ERR));
}

} // namespace
