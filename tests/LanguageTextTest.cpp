#include "core/LanguageText.h"
#include "core/TextKey.h"
#include "engine/TtfFontLibrary.h"
#include "platform/AssetTextResource.h"
#include "platform/FixedLanguage.h"
#include "platform/MemoryTextResource.h"
#include "platform/Translations.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

using CustomEnum::LanguageTextType;
using platform::Translations;

namespace {

const std::vector<std::string> SHIPPED_TAGS = {"en", "ko", "ja", "zh-Hant", "zh-Hans", "de", "fr", "es", "pt-BR", "ru"};

// One file per tag whose every text names its id and its file, so a lookup that picks the
// wrong text or the wrong language shows.
std::string TaggedFile(const std::string& tag)
{
    std::string json = "{";
    for (const auto& entry : CustomEnum::Members<LanguageTextType>()) {
        const std::string id = LanguageText::Id(entry.member);
        json += std::string(json.size() > 1 ? "," : "") + "\"" + id + "\":\"" + id + "/" + tag + "\"";
    }
    return json + "}";
}

platform::MemoryTextResource TaggedFiles(const std::vector<std::string>& tags = SHIPPED_TAGS)
{
    platform::MemoryTextResource resources;
    for (const std::string& tag : tags)
        resources.Put("lang/" + tag, TaggedFile(tag));
    return resources;
}

TEST(LanguageText, TheLanguageFollowsTheSystemLocaleAtEveryLookup)
{
    const std::pair<const char*, const char*> cases[] = {
        {"zh_TW", "zh-Hant"},
        {"zh_HK", "zh-Hant"},
        {"zh_MO.UTF-8", "zh-Hant"},
        {"zh_CN", "zh-Hans"},
        {"zh_SG", "zh-Hans"},
        {"zh", "en"},
        {"zh_US", "en"},
        {"zh-Hant", "zh-Hant"},
        {"zh-Hans", "zh-Hans"},
        {"zh_Hant_TW", "zh-Hant"},
        {"zh-Hans-HK", "zh-Hans"},
        {"zh-hant-cn", "zh-Hant"},
        {"ZH_tw", "zh-Hant"},
        {"ko_KR", "ko"},
        {"ko", "ko"},
        {"ja_JP.UTF-8", "ja"},
        {"de_DE", "de"},
        {"de_AT.UTF-8", "de"},
        {"fr_FR", "fr"},
        {"fr_CA", "fr"},
        {"es_ES", "es"},
        {"es_MX", "es"},
        {"pt_BR", "pt-BR"},
        // Portuguese with no file of its own reads the variety most people speak.
        {"pt_PT", "pt-BR"},
        {"pt", "pt-BR"},
        {"ru_RU.UTF-8", "ru"},
        {"en_US.UTF-8", "en"},
        {"en_GB", "en"},
        {"it_IT", "en"},
        {"", "en"},
        {"C", "en"},
        {"POSIX", "en"},
        {"C.UTF-8", "en"},
        {"%%garbage!!", "en"},
        {"k", "en"},
        {"12_34", "en"},
    };
    const platform::MemoryTextResource resources = TaggedFiles();
    platform::FixedLanguage language;
    const Translations translations(resources, language);
    const LanguageText texts(translations);
    for (const auto& [locale, tag] : cases) {
        language.Set(locale);
        EXPECT_EQ(texts.GetLanguage(), tag) << "locale \"" << locale << "\"";
        EXPECT_EQ(texts.GetText(LanguageTextType::COMM_ERR), std::string("comm_err/") + tag)
            << "locale \"" << locale << "\"";
    }
}

// A desktop that lists languages in order (LANGUAGE=eo:de) gets the first one the game has.
class ListedLanguages : public platform::SystemLanguage {
public:
    std::vector<std::string> list;
    std::string Current() const override { return list.empty() ? "" : list.front(); }
    std::vector<std::string> Preferred() const override { return list; }
};

TEST(LanguageText, ThePlayersListOfLanguagesIsTriedInOrder)
{
    const platform::MemoryTextResource resources = TaggedFiles();
    ListedLanguages language;
    const Translations translations(resources, language);
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"eo", "de_DE.UTF-8"}, "de"},
        {{"fr", "de"}, "fr"},
        {{"zh", "ja_JP"}, "ja"},
        {{"it", "C"}, "en"},
        {{}, "en"},
    };
    for (const auto& [list, tag] : cases) {
        language.list = list;
        EXPECT_EQ(translations.Tag(), tag) << ::testing::PrintToString(list);
    }
}

TEST(LanguageText, EveryTypeReadsItsOwnText)
{
    const platform::MemoryTextResource resources = TaggedFiles();
    platform::FixedLanguage language("ru_RU");
    const Translations translations(resources, language);
    const LanguageText texts(translations);
    for (const auto& entry : CustomEnum::Members<LanguageTextType>())
        EXPECT_EQ(texts.GetText(entry.member), LanguageText::Id(entry.member) + "/ru");
    EXPECT_EQ(LanguageText::Id(LanguageTextType::SHOP_BUY_ASK), "shop_buy_ask");
    EXPECT_EQ(texts.GetText(static_cast<LanguageTextType>(-1)), "") << "no member, no text";
    EXPECT_EQ(LanguageText::Get(nullptr, LanguageTextType::COMM_ERR), "") << "no texts service, no text";
}

TEST(LanguageText, WithoutAnyTextFileEveryTextIsEmptyAndThatIsToldOnce)
{
    LogCapture log;
    const platform::MemoryTextResource resources;
    platform::FixedLanguage language("ko_KR");
    const Translations translations(resources, language);
    const LanguageText texts(translations);
    for (const auto& entry : CustomEnum::Members<LanguageTextType>())
        EXPECT_EQ(texts.GetText(entry.member), "");
    EXPECT_EQ(texts.GetLanguage(), "en");
    EXPECT_EQ(log.Count("memory:lang/en are missing"), 1) << ::testing::PrintToString(log.lines);
}

// What a translator can get wrong in one file shows in English, and the log says once
// which text of which file to fix.
TEST(LanguageText, ATextALanguageGetsWrongIsTheEnglishOneToldOnce)
{
    struct Case {
        const char* what;
        std::string german; // the de file
        std::string expected; // comm_err in German
        const char* told;
    };
    std::string missing = TaggedFile("de");
    missing.replace(missing.find("\"comm_err\""), std::string("\"comm_err\":\"comm_err/de\",").size(), "");
    std::string broken = TaggedFile("de");
    broken.replace(broken.find("comm_err/de"), 11, "{0");
    std::string number = TaggedFile("de");
    number.replace(number.find("\"comm_err/de\""), 13, "7");
    const Case cases[] = {
        {"missing", missing, "comm_err/en", "\"comm_err\" is missing from memory:lang/de"},
        {"no pattern", broken, "comm_err/en", "\"comm_err\" of memory:lang/de is not a valid pattern"},
        {"no text", number, "comm_err/en", "not a text: \"comm_err\""},
        {"not JSON", "{\"comm_err\": ", "comm_err/en", "memory:lang/de cannot be read"},
        {"not an object", "[\"comm_err\"]", "comm_err/en", "memory:lang/de cannot be read"},
        {"not UTF-8", "{\"comm_err\":\"\xff\xfe\"}", "comm_err/en", "memory:lang/de cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        platform::MemoryTextResource resources = TaggedFiles({"en"});
        resources.Put("lang/de", c.german);
        platform::FixedLanguage language("de_DE");
        const Translations translations(resources, language);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(translations.Text("comm_err"), c.expected);
        EXPECT_EQ(log.Count(c.told), 1) << ::testing::PrintToString(log.lines);
        if (std::string(c.what) == "missing" || std::string(c.what) == "no pattern") {
            EXPECT_EQ(translations.Text("exit_game"), "exit_game/de") << "the rest of the file still counts";
        }
    }

    LogCapture log;
    const platform::MemoryTextResource resources = TaggedFiles({"en", "de"});
    platform::FixedLanguage language("de_DE");
    const Translations translations(resources, language);
    EXPECT_EQ(translations.Text("no_such_text"), "");
    EXPECT_EQ(translations.Text("no_such_text"), "");
    EXPECT_EQ(log.Count("\"no_such_text\" is missing from memory:lang/de"), 1);
    EXPECT_EQ(log.Count("\"no_such_text\" is missing from memory:lang/en: it shows empty"), 1);
}

TEST(LanguageText, PlaceholdersAreFilledByTheRulesOfTheLanguage)
{
    platform::MemoryTextResource resources;
    resources.Put("lang/en", R"({"ask":"Buy {NAME} for {PRICE} coins?","n":"{0}","quote":"It''s '{0}' and {0}",
        "coins":"{0, plural, one {# coin} other {# coins}}","upper":"straße"})");
    resources.Put("lang/de", R"({"n":"{0}","upper":"Größe"})");
    resources.Put("lang/ru", R"({"coins":"{0, plural, one {# монета} few {# монеты} other {# монет}}","upper":"да"})");
    resources.Put("lang/fr", R"({"quote":"J'ai {0} pièces"})");
    platform::FixedLanguage language("en_US");
    const Translations translations(resources, language);

    EXPECT_EQ(
        translations.Text("ask", {{"NAME", "Twin Pobbi"}, {"PRICE", "12,000"}}), "Buy Twin Pobbi for 12,000 coins?");
    EXPECT_EQ(translations.Text("ask", {{"NAME", "{PRICE}"}}), "Buy {PRICE} for {PRICE} coins?")
        << "a value is put in as it is, and a placeholder without one stays";
    EXPECT_EQ(translations.Text("ask"), "Buy {NAME} for {PRICE} coins?");
    EXPECT_EQ(translations.Text("quote", {{"0", (long long)5}}), "It's {0} and 5");
    EXPECT_EQ(translations.Text("n", {{"0", (long long)1234567}}), "1,234,567");
    EXPECT_EQ(translations.Text("coins", {{"0", (long long)1}}), "1 coin");
    EXPECT_EQ(translations.Text("coins", {{"0", (long long)20}}), "20 coins");
    EXPECT_EQ(translations.Upper(translations.Text("upper")), "STRASSE");

    language.Set("de_DE");
    EXPECT_EQ(translations.Text("n", {{"0", (long long)1234567}}), "1.234.567");
    EXPECT_EQ(translations.Upper(translations.Text("upper")), "GRÖSSE");
    language.Set("ru_RU");
    for (const auto& [count, text] : std::vector<std::pair<long long, std::string>>{
             {1, "1 монета"}, {3, "3 монеты"}, {5, "5 монет"}, {21, "21 монета"}, {40, "40 монет"}})
        EXPECT_EQ(translations.Text("coins", {{"0", count}}), text);
    EXPECT_EQ(translations.Upper(translations.Text("upper")), "ДА");
    language.Set("fr_FR");
    EXPECT_EQ(translations.Text("quote", {{"0", (long long)5}}), "J'ai 5 pièces")
        << "an apostrophe before a letter is one";
    language.Set("ar_EG");
    EXPECT_EQ(translations.Text("n", {{"0", (long long)1234567}}), "1,234,567") << "Latin digits in every language";
}

// ---- The shipped files ----

std::map<std::string, std::map<std::string, std::string, std::less<>>> ShippedFiles()
{
    std::map<std::string, std::map<std::string, std::string, std::less<>>> files;
    for (const auto& entry : std::filesystem::directory_iterator(TILEHAVEN_SOURCE_DIR "/assets/lang")) {
        const std::string tag = entry.path().stem().string();
        const platform::AssetTextResource resources(TILEHAVEN_SOURCE_DIR "/assets");
        const std::optional<std::string> json = resources.Load("lang/" + tag);
        std::string problem;
        auto texts = json ? Translations::Parse(*json, &problem) : std::nullopt;
        EXPECT_TRUE(texts && problem.empty()) << entry.path() << ": " << problem;
        if (texts)
            files[tag] = std::move(*texts);
    }
    return files;
}

// Each language has one file (the ten the game began with at least) with exactly the game's texts: none missing, none
// the game does not show; each a pattern with the placeholders English has, so no value is dropped.
TEST(LanguageFiles, EveryLanguageHasEveryTextOfTheGameAndNoOther)
{
    const auto files = ShippedFiles();
    for (const std::string& tag : SHIPPED_TAGS)
        EXPECT_TRUE(files.count(tag)) << "the " << tag << " file is gone";
    ASSERT_TRUE(files.count("en"));

    std::set<std::string> ids;
    for (const auto& entry : CustomEnum::Members<LanguageTextType>())
        ids.insert(LanguageText::Id(entry.member));
    for (const auto& [tag, texts] : files) {
        SCOPED_TRACE(tag);
        for (const std::string& id : ids)
            EXPECT_TRUE(texts.count(id)) << "missing: " << id;
        for (const auto& [id, text] : texts) {
            EXPECT_TRUE(ids.count(id)) << "not a text of the game: " << id;
            EXPECT_FALSE(text.empty()) << id;
            std::string problem;
            const auto placeholders = Translations::Placeholders(text, &problem);
            ASSERT_TRUE(placeholders) << id << ": " << problem;
            if (const auto english = files.at("en").find(id); english != files.at("en").end()) {
                EXPECT_EQ(*placeholders, *Translations::Placeholders(english->second)) << id << ": " << text;
            }
        }
    }
    // The two ways of writing Chinese are each their own, not one file copied.
    size_t same = 0;
    for (const auto& [id, text] : files.at("zh-Hant"))
        same +=
            text == files.at("zh-Hans").at(id) && text.find_first_of("abcdefghijklmnopqrstuvwxyz") == std::string::npos;
    EXPECT_LT(same, files.at("zh-Hant").size() / 2);
}

// The game's fixed English words are the English file's, unchanged.
TEST(LanguageFiles, EnglishKeepsTheGamesFixedWords)
{
    const platform::AssetTextResource resources(TILEHAVEN_SOURCE_DIR "/assets");
    platform::FixedLanguage language("en_US");
    const Translations translations(resources, language);
    const LanguageText texts(translations);
    const std::pair<LanguageTextType, const char*> fixed[] = {
        {LanguageTextType::EXIT_GAME, "Do you want to quit the game?"},
        {LanguageTextType::SHARE_RESULT, "I scored {N} points in tilehaven! Can you beat me? {URL}"},
        {LanguageTextType::SHOP_BUY_ASK, "Buy {NAME} for {PRICE} coins?"},
        {LanguageTextType::DIALOG_OK, "OK"},
        {LanguageTextType::DIALOG_YES, "Yes"},
        {LanguageTextType::DIALOG_NO, "no"},
        {LanguageTextType::SHOP_NOT_ENOUGH_COIN, "Not enough coin!"},
        {LanguageTextType::GAMEOVER_RANK, "TOP {0}%"},
        {LanguageTextType::GAMEOVER_NO_RANK, "TOP ??.??%"},
        {LanguageTextType::SHOP_GAUGE_FIRST, "First Play {0}/{1}"},
        {LanguageTextType::SHOP_GAUGE_COLLECT, "Collect {0}/{1}"},
        {LanguageTextType::COMMON_BEST, "BEST {0}"},
        {LanguageTextType::TITLE_START, "START"},
        {LanguageTextType::SHOP_TITLE, "SHOP"},
        {LanguageTextType::MENU_TITLE, "MENU"},
        {LanguageTextType::MENU_CONTINUE, "CONTINUE"},
        {LanguageTextType::COMMON_RESTART, "RESTART"},
        {LanguageTextType::COMMON_SHARE, "SHARE"},
        {LanguageTextType::COMMON_PRIVACY, "PRIVACY"},
        {LanguageTextType::AD_TAG, "AD"},
    };
    for (const auto& [type, text] : fixed)
        EXPECT_EQ(texts.GetText(type), text) << LanguageText::Id(type);
    EXPECT_EQ(texts.GetText(LanguageTextType::COMMON_BEST, {{"0", "4,104"}}), "BEST 4,104");
}

// Every character of every language is drawn by one of the fonts the game looks for: none
// shows as an empty box.
TEST(LanguageFiles, TheFontsDrawEveryCharacterOfEveryLanguage)
{
    engine::TtfFontLibrary fonts;
    if (!fonts.Problem().empty())
        GTEST_SKIP() << fonts.Problem();
    for (const auto& [tag, texts] : ShippedFiles())
        for (const auto& [id, text] : texts)
            for (const auto style : {engine::FontLibrary::Style::Regular, engine::FontLibrary::Style::Bold}) {
                const std::u32string missing = fonts.Undrawn(text, style);
                std::string shown;
                for (char32_t c : missing) {
                    char code[16];
                    std::snprintf(code, sizeof code, "U+%04X ", unsigned(c));
                    shown += code;
                }
                EXPECT_TRUE(missing.empty()) << tag << " " << id << ": no glyph for " << shown;
            }
}

} // namespace
