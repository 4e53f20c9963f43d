/*
 * Checks how locale names split into language, script and region, and which language the
 * environment and the LANGUAGE setting lead to. The environment test changes real process
 * variables, so its fixture clears four of them first and restores them afterwards.
 */
#include "platform/EnvironmentLanguage.h"
#include "platform/Settings.h"
#include "platform/SystemLanguage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using platform::LocaleParts;
using platform::SystemLanguage;

TEST(SystemLanguage, ParsesPosixNamesAndLanguageTags)
{
    // The parts are language, script, region. Letter case is normalised, so zh-hans-sg gives Hans
    // and SG. An encoding such as .UTF-8 is dropped, while @latin becomes the script Latn. The
    // latn in en-US-u-nu-latn belongs to an extension and is not read as a script.
    const std::pair<const char*, LocaleParts> cases[] = {
        {"en_US.UTF-8", {"en", "", "US"}},
        {"de_DE@euro", {"de", "", "DE"}},
        {"zh_TW.Big5", {"zh", "", "TW"}},
        {"zh-Hant", {"zh", "Hant", ""}},
        {"zh-hans-sg", {"zh", "Hans", "SG"}},
        {"zh_Hant_HK", {"zh", "Hant", "HK"}},
        {"es-419", {"es", "", "419"}},
        {"sr_RS@latin", {"sr", "Latn", "RS"}},
        {"FIL_ph", {"fil", "", "PH"}},
        {"en-US-u-nu-latn", {"en", "", "US"}},
        {"ko_KOREA", {"ko", "", ""}}, // a region that is no region is dropped, the language kept
        {"C", {}},
        {"POSIX", {}},
        {"C.UTF-8", {}},
        {"", {}},
        {"_US", {}},
        {"e1_US", {}},
        {"\xe4\xb8\xad\xe6\x96\x87", {}},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(SystemLanguage::Parse(text), expected) << "locale \"" << text << "\"";

    EXPECT_EQ((LocaleParts{"zh", "Hant", "TW"}).Id(), "zh_Hant_TW");
    EXPECT_EQ((LocaleParts{"de", "", "DE"}).Id(), "de_DE");
    EXPECT_EQ((LocaleParts{"", "", "US"}).Id(), "");
}

// The one test that has to touch the process environment; it puts every variable back.
class EnvironmentLanguageTest : public ::testing::Test {
protected:
    static constexpr const char* NAMES[] = {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"};

    void SetUp() override
    {
        for (const char* name : NAMES) {
            // Copied into a string, because the pointer from getenv may not survive the unsetenv
            // below.
            if (const char* v = std::getenv(name))
                m_saved[name] = v;
            unsetenv(name);
        }
    }
    void TearDown() override
    {
        for (const char* name : NAMES) {
            auto it = m_saved.find(name);
            // A variable missing from the map was unset before, which is not the same as set but
            // empty, so it is removed again.
            if (it == m_saved.end())
                unsetenv(name);
            else
                setenv(name, it->second.c_str(), 1);
        }
    }
    static void Put(const char* name, const char* value) { setenv(name, value, 1); }

    std::map<std::string, std::string> m_saved;
};

TEST_F(EnvironmentLanguageTest, FollowsGettextPrecedenceAndTheSetting)
{
    platform::Settings settings;
    settings.Set("LANGUAGE", "");
    // Built before any variable is put, so the checks also show that the environment and the
    // setting are read at the call.
    platform::EnvironmentLanguage language(settings);

    // The variables pile up: each one put here overrides those already set.
    Put("LANG", "ja_JP.UTF-8");
    EXPECT_EQ(language.Current(), "ja_JP.UTF-8");
    Put("LC_MESSAGES", "ko_KR.UTF-8");
    EXPECT_EQ(language.Current(), "ko_KR.UTF-8");
    Put("LC_ALL", "zh_TW.UTF-8");
    EXPECT_EQ(language.Current(), "zh_TW.UTF-8");
    Put("LANGUAGE", "zh_CN:en");
    EXPECT_EQ(language.Current(), "zh_CN");
    // The whole list, for choosing among translations, then the locale; empty entries skipped.
    Put("LANGUAGE", "eo::de_DE");
    // Just the winning locale follows the list; ko_KR and ja_JP, still set in weaker variables, do
    // not appear.
    EXPECT_EQ(language.Preferred(), (std::vector<std::string>{"eo", "de_DE", "zh_TW.UTF-8"}));
    // The C locale switches translations off, whatever LANGUAGE says.
    Put("LC_ALL", "C");
    EXPECT_EQ(language.Current(), "C");
    EXPECT_EQ(language.Preferred(), (std::vector<std::string>{"C"}));

    // The setting beats even the C locale, and nothing from the environment is added after it.
    settings.Set("LANGUAGE", "fr_FR");
    EXPECT_EQ(language.Current(), "fr_FR");
    EXPECT_EQ(language.Preferred(), (std::vector<std::string>{"fr_FR"}));
}

} // namespace
