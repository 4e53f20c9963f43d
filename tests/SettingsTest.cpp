/*
 * Checks how settings are judged, stored and reported, how the data folder is found, and how the
 * text helpers parse numbers and quote input. Settings::Problem returns an empty string for a good
 * value and a sentence for a bad one, and Set must agree with it. A Settings object takes its
 * TILEHAVEN_ variables when it is constructed, so the tests put the environment in place first and
 * construct afterwards. DataDir then works out the folder and makes it. The scoped helpers keep
 * changes to the environment and the working folder within their blocks.
 */
#include "platform/InputText.h"
#include "platform/Settings.h"
#include "ScopedCwd.h"
#include "ScopedEnv.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

using platform::InputText;
using platform::Settings;


// The flag is the expected verdict of both Problem and Set, which have to agree.
struct ValueCase {
    const char* name;
    std::string value;
    bool accepted;
};

TEST(Settings, EveryValueIsCheckedAgainstItsSetting)
{
    const std::string assets = TILEHAVEN_SOURCE_DIR "/assets";
    // Some rows mark rules that are easy to break. An empty value is fine for LANGUAGE and
    // START_SCENE but not for SOUND or BANNER_ID. ASSET_DIR must exist already, while DATA_DIR may
    // be missing but may not be a file. The key's length counts characters, not bytes: the
    // accepted Cyrillic one has 16 characters in 27 bytes. The last row is 16 characters long as
    // well and is refused for its line break.
    const ValueCase cases[] = {
        {"SOUND", "0", true},
        {"SOUND", "Off", true},
        {"SOUND", "banana", false},
        {"SOUND", "", false},
        {"ANALYTICS", "maybe", false},
        {"AD_FILL", "yes", true},
        {"LANGUAGE", "", true},
        {"LANGUAGE", "ko_KR", true},
        {"LANGUAGE", "zh-Hant-TW", true},
        {"LANGUAGE", "en_US.UTF-8", true},
        {"LANGUAGE", "xx", false},
        {"LANGUAGE", "de_QQ", false},
        {"LANGUAGE", "en US", false},
        {"SERVER_ADDRESS", "https://cdn.example.org/cdn/html5-common/", true},
        {"SERVER_ADDRESS", "http://127.0.0.1:8080/cdn/html5-common", true},
        // Documents come only from the web: files are the picture cache's alone.
        {"SERVER_ADDRESS", "file:///srv/content/cdn/html5-common/", false},
        {"SERVER_ADDRESS", "javascript:alert(1)", false},
        {"SERVER_ADDRESS", "https://", false},
        {"SERVER_ADDRESS", "https://cdn.example.org/a b/", false},
        {"PRIVACY_ADDRESS", "file:///etc/passwd", false},
        {"SHARE_URL", "https://www.example.org/play?x=1", true},
        {"START_SCENE", "", true},
        {"START_SCENE", "PlayScene", true},
        {"START_SCENE", "Bogus", false},
        {"ASSET_DIR", assets, true},
        {"ASSET_DIR", "/nonexistent", false},
        {"ASSET_DIR", TILEHAVEN_SOURCE_DIR, false}, // a folder, but not the game's
        {"DATA_DIR", "/tmp/tilehaven-not-made-yet", true},
        {"DATA_DIR", TILEHAVEN_SOURCE_DIR "/README.md", false},
        {"CLOCK_OFFSET_SECONDS", "-172800", true},
        {"CLOCK_OFFSET_SECONDS", "315360001", false},
        {"CLOCK_OFFSET_SECONDS", "0x10", false},
        {"CLOCK_OFFSET_SECONDS", "1e3", false},
        {"APP_IDENTIFIER", "org.example.game", true},
        {"APP_IDENTIFIER", "game", false},
        {"APP_IDENTIFIER", "org..game", false},
        {"BANNER_ID", "ca-app-pub-3940256099942544/6300978111", true},
        {"BANNER_ID", "", false},
        {"LEADERBOARD_STRING", "best score", false},
        {"LOG_LEVEL", "debug", true},
        {"LOG_LEVEL", "verbose", false},
        {"DEFAULT_ENCRYPT_KEY", "0123456789abcdef", true},
        {"DEFAULT_ENCRYPT_KEY", "ключ-из-16-знаков", false}, // 17 characters
        {"DEFAULT_ENCRYPT_KEY", "ключ-из-16-знако", true},
        {"DEFAULT_ENCRYPT_KEY", "", false},
        {"DEFAULT_ENCRYPT_KEY", "short", false},
        {"DEFAULT_ENCRYPT_KEY", "0123456789abcde\n", false},
    };
    for (const ValueCase& c : cases) {
        const std::string why = Settings::Problem(c.name, c.value);
        EXPECT_EQ(why.empty(), c.accepted) << c.name << "=" << c.value << ": " << why;
        // A fresh object for each row keeps an accepted value from leaking into the next. The
        // earlier value is read from the object, not from the table, because the environment may
        // have replaced the default.
        Settings settings;
        const std::string before = settings.Get(c.name);
        EXPECT_EQ(settings.Set(c.name, c.value), c.accepted) << c.name << "=" << c.value;
        // An accepted value is kept as it was written: "Off" stays "Off" and is not turned into
        // "0".
        EXPECT_EQ(settings.Get(c.name), c.accepted ? c.value : before) << "a refused value changes nothing";
        if (!c.accepted) {
            // rfind with position 0 tries a match at the start alone, so this asks whether the
            // message begins with the setting's name.
            EXPECT_EQ(why.rfind(std::string(c.name) + " takes ", 0), 0u) << "names the setting: " << why;
        }
    }
}

TEST(Settings, EveryDefaultIsAValueOfItsSetting)
{
    // Walks the whole table, so a new setting whose default fails its own check is reported here
    // by name.
    for (const Settings::Entry& e : Settings::Table())
        EXPECT_EQ(Settings::Problem(e.name, e.defaultValue), "") << e.name;
}

TEST(Settings, RefusalsQuoteShortAndNeverShowTheKey)
{
    // A refused value can be of any size, so the message must cut it. The failure text is cut as
    // well, or a failing run would print ten million characters.
    const std::string huge(10'000'000, 'x');
    const std::string why = Settings::Problem("SOUND", huge + "\n");
    EXPECT_LT(why.size(), 200u) << why.substr(0, 300);
    EXPECT_NE(why.find("'xxxx"), std::string::npos) << why;

    // This has 14 characters, so it is refused for its length; the message must state the rule
    // without repeating the value.
    const std::string key = Settings::Problem("DEFAULT_ENCRYPT_KEY", "hunter2-secret");
    EXPECT_NE(key.find("exactly 16 characters"), std::string::npos) << key;
    EXPECT_EQ(key.find("hunter2"), std::string::npos) << key;

    EXPECT_EQ(Settings::Problem("NOPE", "1"), "no setting is named 'NOPE'");
    EXPECT_FALSE(Settings().Set("NOPE", "1"));
}

TEST(Settings, TheEnvironmentIsCheckedLikeTheCommandLine)
{
    // These must be set before the Settings below is constructed, which is when they are read. Two
    // are bad and one is good, to show that a refusal does not stop the others from being taken.
    ScopedEnv sound("TILEHAVEN_SOUND", "banana");
    ScopedEnv key("TILEHAVEN_DEFAULT_ENCRYPT_KEY", "tooshort");
    ScopedEnv language("TILEHAVEN_LANGUAGE", "ja_JP");
    Settings settings;
    EXPECT_EQ(settings.Get("SOUND"), "1") << "a refused variable leaves the default";
    EXPECT_EQ(settings.Get("LANGUAGE"), "ja_JP");
    // The count assumes that the test's own environment holds no other TILEHAVEN_ variable with a
    // refused value.
    ASSERT_EQ(settings.EnvironmentProblems().size(), 2u);
    // The key's problem comes first although SOUND was set first, so the list does not follow the
    // order in which the variables were set.
    EXPECT_EQ(settings.EnvironmentProblems()[0].rfind("the environment variable TILEHAVEN_DEFAULT_ENCRYPT_KEY: ", 0),
              0u)
        << settings.EnvironmentProblems()[0];
    EXPECT_EQ(settings.EnvironmentProblems()[0].find("tooshort"), std::string::npos);
    EXPECT_NE(settings.EnvironmentProblems()[1].find("SOUND takes 0 or 1"), std::string::npos);
    EXPECT_NE(settings.EnvironmentProblems()[1].find("'banana'"), std::string::npos);
}

// The XDG base directory rules: XDG_DATA_HOME counts only when it is an absolute path, else
// the home's .local/share; with neither there is no folder, never the working one.
TEST(Settings, TheDefaultDataFolderKeepsTheXdgRules)
{
    // The process id keeps test runs that share a temporary folder apart.
    const std::string root = ::testing::TempDir() + "settings-xdg-" + std::to_string(getpid());
    const std::string home = root + "/home";
    const struct {
        const char* what;
        std::optional<std::string> xdg, home;
        std::string folder; // "" for none
    } cases[] = {
        {"an absolute XDG_DATA_HOME", root + "/xdg", home, root + "/xdg/tilehaven"},
        {"a relative XDG_DATA_HOME", "relative/share", home, home + "/.local/share/tilehaven"},
        {"a dot XDG_DATA_HOME", ".", home, home + "/.local/share/tilehaven"},
        {"an empty XDG_DATA_HOME", "", home, home + "/.local/share/tilehaven"},
        {"no XDG_DATA_HOME", std::nullopt, home, home + "/.local/share/tilehaven"},
        {"a trailing slash", root + "/xdg/", home, root + "/xdg/tilehaven"},
        {"a relative one and no home", "relative/share", std::nullopt, ""},
        {"a relative home", std::nullopt, "home", ""},
        {"neither", std::nullopt, std::nullopt, ""},
    };
    // A TILEHAVEN_DATA_DIR from outside would win over both variables under test and hide what
    // they do, so it is unset for the whole test.
    ScopedEnv chosen("TILEHAVEN_DATA_DIR", std::nullopt);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv homeVariable("HOME", c.home);
        std::string problem;
        // The object is constructed inside the loop, once this row's variables are in place.
        EXPECT_EQ(Settings().DataDir(&problem), c.folder);
        if (c.folder.empty())
            EXPECT_EQ(problem, "neither XDG_DATA_HOME nor HOME is set to an absolute folder");
        else
            EXPECT_TRUE(std::filesystem::is_directory(c.folder)) << "made on first use";
    }
    // The rows with "relative/share" and "home" would leave these behind if a relative path were
    // ever used as it stands.
    EXPECT_FALSE(std::filesystem::exists("relative")) << "nothing is made in the working folder";
    EXPECT_FALSE(std::filesystem::exists("home"));
    // DATA_DIR wins over both.
    ScopedEnv xdg("XDG_DATA_HOME", root + "/xdg");
    Settings settings;
    ASSERT_TRUE(settings.Set("DATA_DIR", root + "/chosen/"));
    // DataDir drops the trailing slash that was given to Set.
    EXPECT_EQ(settings.DataDir(), root + "/chosen");
    std::filesystem::remove_all(root);
}

// A relative data folder is made absolute where it enters, from the command line and from the
// environment alike: the picture cache's file:// addresses of a relative folder name a host,
// and nothing cached could ever be read back.
TEST(Settings, ARelativeDataFolderBecomesAbsoluteWhereItEnters)
{
    const std::filesystem::path root =
        std::filesystem::path(::testing::TempDir()) / ("settings-relative-" + std::to_string(getpid()));
    {
        // The inner block ends this change of working folder before the tree that contains it is
        // removed.
        const ScopedCwd cwd(root / "work");
        // Read back from the system instead of built from root: if the temporary folder is reached
        // through a symbolic link, the current path is the resolved one, and the expected values
        // must match it.
        const std::string here = std::filesystem::current_path().string();
        // The kept paths are normalised as text, and none of the folders need to exist: "a/../d"
        // becomes "d" under the working folder though there is no "a". A trailing slash stays, and
        // "." turns into the working folder with a slash at its end.
        const struct {
            std::string given, kept;
        } cases[] = {
            {"d", here + "/d"},
            {"./saves/", here + "/saves/"},
            {"a/../d", here + "/d"},
            {"../beside", std::filesystem::path(here).parent_path().string() + "/beside"},
            {".", here + "/"},
            {root.string() + "/abs", root.string() + "/abs"},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.given);
            Settings set;
            ASSERT_TRUE(set.Set("DATA_DIR", c.given));
            EXPECT_EQ(set.Get("DATA_DIR"), c.kept);
            {
                // Set for this block alone, and before the constructor that reads it, so that the
                // same text goes in by both routes.
                ScopedEnv variable("TILEHAVEN_DATA_DIR", c.given);
                const Settings fromEnvironment;
                EXPECT_TRUE(fromEnvironment.EnvironmentProblems().empty());
                EXPECT_EQ(fromEnvironment.Get("DATA_DIR"), c.kept);
            }
            const std::string folder = set.DataDir();
            EXPECT_EQ(folder.front(), '/') << folder;
            EXPECT_TRUE(std::filesystem::is_directory(folder)) << folder;
        }
        Settings unset;
        // An empty path made absolute would become the working folder, so it has to be left as it
        // is. DataDir is not called here, which would make a folder outside the test's own tree.
        ASSERT_TRUE(unset.Set("DATA_DIR", ""));
        EXPECT_EQ(unset.Get("DATA_DIR"), "") << "empty still means the per-user folder";
    }
    std::filesystem::remove_all(root);
}

TEST(InputText, NumbersArePlainDecimalAndInRange)
{
    // Both limits belong to the range: 100 passes and 101 does not. A leading zero does not mean
    // octal, so "010" is 10 and not 8, and twenty nines overflow a long long and give no value
    // instead of the nearest limit.
    const std::pair<const char*, std::optional<long long>> wholes[] = {
        {"0", 0},        {"-5", -5},        {"100", 100},       {"101", std::nullopt}, {"0x10", std::nullopt},
        {"010", 10},     {"1e2", std::nullopt}, {"+1", std::nullopt}, {" 1", std::nullopt}, {"", std::nullopt},
        {"-", std::nullopt}, {"99999999999999999999", std::nullopt},
    };
    for (auto [text, expected] : wholes)
        EXPECT_EQ(InputText::Whole(text, -10, 100), expected) << text;
    EXPECT_EQ(InputText::WholeUnsigned("18446744073709551615", UINT64_MAX), UINT64_MAX);
    // One above the largest 64-bit value; unchecked arithmetic would wrap it to 0.
    EXPECT_EQ(InputText::WholeUnsigned("18446744073709551616", UINT64_MAX), std::nullopt);
    // The C function strtoull would accept this and wrap it to the largest value, so the sign has
    // to be refused.
    EXPECT_EQ(InputText::WholeUnsigned("-1", UINT64_MAX), std::nullopt);

    // strtod would take "nan", "inf", "1e2" and "0x10", so parsing with it alone is not enough. A
    // decimal point needs digits on both sides.
    const std::pair<const char*, std::optional<double>> decimals[] = {
        {"12", 12.0},   {"-0.5", -0.5},           {"640", 640.0},           {"640.5", std::nullopt},
        {"nan", std::nullopt}, {"inf", std::nullopt}, {"1e2", std::nullopt}, {"0x10", std::nullopt},
        {".5", std::nullopt},  {"5.", std::nullopt},  {"", std::nullopt},
    };
    for (auto [text, expected] : decimals)
        EXPECT_EQ(InputText::Decimal(text, -1, 640), expected) << text;
}

TEST(InputText, QuotesShortAndPrintable)
{
    EXPECT_EQ(InputText::Quote("abc"), "'abc'");
    // The line break becomes a backslash and an n, the escape byte becomes \x1b in plain text, and
    // the backslash and the quote mark each get a backslash in front, so the quoted text stays on
    // one line and its end is clear.
    EXPECT_EQ(InputText::Quote("a\nb\x1b[2J\\'"), "'a\\nb\\x1b[2J\\\\\\''");
    EXPECT_EQ(InputText::Quote("ключ"), "'ключ'") << "well-formed UTF-8 stays";
    // 0xff can never occur in UTF-8. The other two bytes form a valid character, U+009B, but it is
    // a control character, so it is escaped byte by byte.
    EXPECT_EQ(InputText::Quote("\xff\xc2\x9b"), "'\\xff\\xc2\\x9b'") << "stray bytes and C1 controls are escaped";
    // The default limit is 80 characters, and the dots stand outside the quotes so that they
    // cannot be taken for part of the value.
    EXPECT_EQ(InputText::Quote(std::string(100, 'y')), "'" + std::string(80, 'y') + "'...");
    // The limit counts characters: each of these letters takes two bytes, so a limit of 2 keeps
    // four of the six bytes.
    EXPECT_EQ(InputText::Quote("жжж", 2), "'жж'...") << "never cuts a character in half";
}

} // namespace
