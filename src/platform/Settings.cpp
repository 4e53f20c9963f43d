/*
 * Holds the game's settings as strings by name, driven by one table that gives each its default,
 * its help texts and the check a new value must pass. The constructor stores the defaults and then
 * lets environment variables replace them; Set puts later values through the same checks. Typed
 * getters parse the stored string on each call. A relative data folder is made absolute on its way
 * in, while empty folder settings are resolved only when DataDir or AssetDir is asked.
 */
#include "platform/Settings.h"

#include "platform/AssetLocation.h"
#include "platform/InputText.h"
#include "platform/SystemLanguage.h"

#include <CLI/Error.hpp>
#include <CLI/Validators.hpp>
#include <unicode/uloc.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <optional>

namespace platform {

namespace {

using Check = std::function<bool(const std::string&)>;

// Turns a CLI11 validator, which returns an empty string for success and an error text otherwise,
// into a yes or no. The lambda holds its own copy, so the check can outlive the argument.
Check Accepts(CLI::Validator validator)
{
    return [validator](const std::string& value) {
        std::string text = value; // a validator may rewrite what it is given
        try {
            return validator(text).empty();
        } catch (const CLI::Error&) {
            // A validator may also report a bad value by throwing; that counts as a refusal and
            // does not reach the caller.
            return false;
        }
    };
}

// True for an empty text as well, so callers that need at least one character test for that
// themselves.
bool OnlyOf(std::string_view text, std::string_view allowed)
{
    return text.find_first_not_of(allowed) == std::string_view::npos;
}

constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kDigits = "0123456789";

bool IsId(const std::string& value)
{
    return !value.empty() && value.size() <= 128 &&
           OnlyOf(value, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._:/~-");
}

// Dotted words, each starting with a letter: org.tilehaven.game.
bool IsAppIdentifier(const std::string& value)
{
    // Walks from dot to dot: org.tilehaven.game gives words starting at 0, 4 and 14, then start
    // becomes 19, past the size of 18, and the loop ends with three words. Because the loop also
    // runs when start equals the size, an empty value or a trailing dot yields an empty word and
    // is refused.
    size_t words = 0;
    for (size_t start = 0; start <= value.size();) {
        // The last word has no dot after it; min turns the npos of that search into the end of the
        // text.
        const size_t dot = std::min(value.find('.', start), value.size());
        const std::string_view word = std::string_view(value).substr(start, dot - start);
        if (word.empty() || kLetters.find(word[0]) == std::string_view::npos ||
            !OnlyOf(word, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_"))
            return false;
        ++words;
        start = dot + 1;
    }
    return words >= 2 && value.size() <= 255;
}

// Printable ASCII without spaces, which is what an address may hold unescaped.
bool IsAddressTail(std::string_view tail)
{
    // Bytes of 0x80 and up are refused whether char is signed or not: as negative values they fall
    // under the first test, as positive ones under the second.
    for (char c : tail)
        if (c <= 0x20 || c >= 0x7F)
            return false;
    return tail.size() <= 2000;
}

// http:// or https://, a host name or address, an optional port, then a path, query or
// fragment.
bool IsWebAddress(const std::string& value)
{
    std::string_view rest = value;
    if (rest.starts_with("https://"))
        rest.remove_prefix(8);
    else if (rest.starts_with("http://"))
        rest.remove_prefix(7);
    else
        return false;
    // An address may end right after its host, in which case the host is all that remains. A user
    // name with @ or a bracketed IPv6 address does not get through the tests below.
    const size_t hostEnd = std::min(rest.find_first_of(":/?#"), rest.size());
    const std::string_view host = rest.substr(0, hostEnd);
    if (host.empty() || !OnlyOf(host, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.-"))
        return false;
    rest.remove_prefix(hostEnd);
    if (rest.starts_with(":")) {
        const size_t portEnd = std::min(rest.find_first_of("/?#"), rest.size());
        // Skips the colon: in :8080/x portEnd is 5, so four characters from index 1 give 8080.
        const std::string_view port = rest.substr(1, portEnd - 1);
        if (port.empty() || port.size() > 5 || !OnlyOf(port, kDigits))
            return false;
        rest.remove_prefix(portEnd);
    }
    return IsAddressTail(rest);
}

// The list must end with a null pointer, as ICU's code lists do. A null list holds nothing, and
// the comparison minds upper and lower case.
bool Listed(const char* const* list, const std::string& code)
{
    for (; list && *list; ++list)
        if (code == *list)
            return true;
    return false;
}

bool IsLocale(const std::string& value)
{
    // Empty means the system language, and C and POSIX, with forms such as C.UTF-8, are the
    // standard locales that name no language; none of them would be found in ICU's list.
    if (value.empty() || value == "C" || value == "POSIX" || value.rfind("C.", 0) == 0)
        return true;
    if (value.size() > 64 || !OnlyOf(value, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-.@"))
        return false;
    const LocaleParts parts = SystemLanguage::Parse(value);
    if (parts.language.empty() || !Listed(uloc_getISOLanguages(), parts.language))
        return false;
    // A region is optional. One starting with a digit is not looked up, since numeric area codes
    // such as 419 are not among ICU's two-letter countries.
    return parts.region.empty() || std::isdigit(static_cast<unsigned char>(parts.region[0])) ||
           Listed(uloc_getISOCountries(), parts.region);
}

// Empty for the game's own folder (AssetLocation).
bool IsAssetFolder(const std::string& value)
{
    // The validator gets a copy it may rewrite; Holds is asked about the value as given, and only
    // once the folder is known to exist.
    std::string dir = value;
    return value.empty() || (CLI::ExistingDirectory(dir).empty() && AssetLocation::Holds(value));
}

// Exactly 16 characters (UTF-8), none of them a control character.
bool IsCipherKey(const std::string& value)
{
    size_t characters = 0;
    for (unsigned char c : value) {
        if (c < 0x20 || c == 0x7F)
            return false;
        // Counts every byte except UTF-8 continuation bytes, whose top bits are 10. An é is C3 A9:
        // C3 is counted and A9 is not, so it makes one character.
        if ((c & 0xC0) != 0x80)
            ++characters;
    }
    return characters == 16;
}

// GetBool knows the four of these that mean true and reads the rest as false; a word for true
// added here must be added there too.
const char* const kBooleans[] = {"0", "1", "true", "false", "yes", "no", "on", "off"};
constexpr const char* kBooleanTakes = "0 or 1 (or true/false, yes/no, on/off)";
constexpr const char* kIdTakes = "1 to 128 letters, digits or . _ - : / ~";

// Case is ignored to match GetBool, which lowers the stored text before comparing: TRUE is
// accepted here and read as true there.
Check Boolean()
{
    return Accepts(CLI::IsMember(std::vector<std::string>(std::begin(kBooleans), std::end(kBooleans)),
                                 CLI::ignore_case));
}

} // namespace

// Built on the first call and kept until the program ends, so pointers into it from Find stay
// good. Each row gives name, default, help text, what it takes, whether it is secret, and the
// check.
const std::vector<Settings::Entry>& Settings::Table()
{
    // Add a row here for every new setting; --help lists them in this order.
    static const std::vector<Entry> table = {
        {"DATA_DIR", "", "folder for saves and caches (default: the per-user application folder)",
            "a folder, created when missing", false, Accepts(CLI::ExistingDirectory | CLI::NonexistentPath)},
        {"ASSET_DIR", "",
            "folder holding the game's pictures, clips, sounds and texts (default: " TILEHAVEN_ASSETS_FROM_BIN
            " from the program's folder, or assets/ beside a program in its build tree)",
            "an existing folder holding svg/, anim/, audio/ and lang/, or nothing for the game's own", false,
            IsAssetFolder},
        {"APP_IDENTIFIER", "org.tilehaven.game", "application identifier, compared with the content documents",
            "a dotted identifier such as org.example.game", false, IsAppIdentifier},
        {"SERVER_ADDRESS", "https://content.tilehaven.org/cdn/html5-common/", "content server base address",
            "an http:// or https:// address", false, IsWebAddress},
        {"PRIVACY_ADDRESS", "https://www.tilehaven.org/TORVEX_policy/sp?lang=en", "privacy policy page",
            "an http:// or https:// address", false, IsWebAddress},
        {"SHARE_URL", "https://www.tilehaven.org/play", "link placed in share posts", "an http:// or https:// address",
            false, IsWebAddress},
        {"ALLOW_HTTP", "0", "1 lets web requests use plain http to hosts other than this machine", kBooleanTakes, false,
            Boolean()},
        {"SCORE_SERVER", "",
            "shared leaderboard service (tilehaven-scores); empty keeps the leaderboard on this machine",
            "an https:// address (http:// only to this machine unless ALLOW_HTTP=1) without a query, or nothing", false,
            [](const std::string& v) {
                // IsWebAddress lets a query or fragment through, so both are ruled out separately
                // here.
                return v.empty() || (IsWebAddress(v) && v.find_first_of("?#") == std::string::npos);
            }},
        {"SCORE_NAME", "", "the player's name on the shared leaderboard (default: Player and four digits)",
            "1 to 20 characters, no control characters, or nothing", false,
            [](const std::string& v) {
                // Without the cast, a byte of a UTF-8 letter could be negative where char is
                // signed and be taken for a control character.
                return v.size() <= 80 &&
                    std::none_of(v.begin(), v.end(), [](char c) { return (unsigned char)c < 0x20 || c == 0x7F; });
            }},
        {"FACEBOOK_ID", "tilehaven", "application id used by the Facebook share page", kIdTakes, false, IsId},
        {"LEADERBOARD_STRING", "tilehaven_best_score", "leaderboard identifier", kIdTakes, false, IsId},
        {"APP_ID", "tilehaven-house-ads", "advertising application id", kIdTakes, false, IsId},
        {"REWARDED_ID", "tilehaven-rewarded", "rewarded video ad unit id", kIdTakes, false, IsId},
        {"INTERSTITIAL_ID", "tilehaven-interstitial", "interstitial ad unit id", kIdTakes, false, IsId},
        {"BANNER_ID", "tilehaven-banner", "banner ad unit id", kIdTakes, false, IsId},
        {"DEFAULT_ENCRYPT_KEY", "k7b0ef3vo0xv2eq0",
            "key of the saved-data cipher; saves made under one key cannot be read under another",
            "exactly 16 characters, none of them a control character", true, IsCipherKey},
        {"LANGUAGE", "", "language override, for example ko_KR or zh_TW (default: the system language)",
            "a locale such as ko_KR, de_DE or zh-Hant-TW, or nothing for the system language", false, IsLocale},
        {"CLOCK_OFFSET_SECONDS", "0", "seconds added to the wall clock (for testing the lands' timers)",
            "a whole number of seconds from -315360000 to 315360000 (ten years)", false,
            [](const std::string& v) { return InputText::Whole(v, -315360000, 315360000).has_value(); }},
        {"ANALYTICS", "1", "0 turns analytics off entirely", kBooleanTakes, false, Boolean()},
        {"AD_FILL", "1", "0 makes every advertisement fail to load", kBooleanTakes, false, Boolean()},
        {"HEADLESS_BROWSER", "0",
            "1 lets a --headless run hand web pages to the desktop's opener (xdg-open) as a windowed run does",
            kBooleanTakes, false, Boolean()},
        {"SIGNED_IN", "1",
            "0 starts signed out of the game services: the start-up sign-in is declined, the leaderboard button's "
            "succeeds",
            kBooleanTakes, false, Boolean()},
        {"SOUND", "1", "0 opens no audio device (the game runs silently)", kBooleanTakes, false, Boolean()},
        {"REDUCED_MOTION", "",
            "1 turns the menu's REDUCE MOTION switch on at start (short slides and pops, no shake, confetti or "
            "sparkles), 0 off; nothing keeps the player's choice",
            "0 or 1 (or true/false, yes/no, on/off), or nothing", false,
            [](const std::string& v) { return v.empty() || Boolean()(v); }},
        {"START_SCENE", "", "PlayScene starts straight on the board after start-up (same as --play)",
            "PlayScene, or nothing for the logo and title", false, Accepts(CLI::IsMember({"", "PlayScene"}))},
        {"LOG_LEVEL", "warn", "how much goes to the log: error, warn, info or debug (same as --verbose)",
            "one of error, warn, info, debug", false, Accepts(CLI::IsMember({"error", "warn", "info", "debug"}))},
    };
    return table;
}

// Null for an unknown name. Names are compared exactly, in upper case as the table has them.
const Settings::Entry* Settings::Find(const std::string& name)
{
    for (const Entry& e : Table())
        if (name == e.name)
            return &e;
    return nullptr;
}

// An empty answer means the value is accepted; otherwise it is a message for the user, worded from
// the row's takes text.
std::string Settings::Problem(const std::string& name, const std::string& value)
{
    const Entry* e = Find(name);
    if (!e)
        return "no setting is named " + InputText::Quote(name);
    if (e->accepts(value))
        return {};
    const std::string wants = std::string(e->name) + " takes " + e->takes;
    // A secret's rejected value is left out of the message, because that text may end up on a
    // screen or in a log.
    return e->secret ? wants + "; the value given is not one (not shown: it is a secret)"
                     : wants + ", not " + InputText::Quote(value);
}

Settings::Settings()
{
    for (const Entry& e : Table()) {
        // The default goes in first, so a refused environment value leaves the setting at its
        // default and every table row has an entry in m_values.
        m_values[e.name] = e.defaultValue;
        const std::string variable = std::string("TILEHAVEN_") + e.name;
        const char* env = std::getenv(variable.c_str());
        // Only an unset variable is skipped. One set to nothing is checked like any value: an
        // empty TILEHAVEN_LANGUAGE is accepted, an empty TILEHAVEN_SOUND is reported.
        if (!env)
            continue;
        // Problems are gathered and the loop goes on, so one bad variable does not keep the others
        // from being read.
        if (const std::string why = Problem(e.name, env); !why.empty())
            m_environmentProblems.push_back("the environment variable " + variable + ": " + why);
        else
            m_values[e.name] = Stored(e.name, env);
    }
}

// A refused value leaves the old one in place. The order of the test matters: keys of m_values
// come from the table, so once the name is found there, Find cannot return null.
bool Settings::Set(const std::string& name, const std::string& value)
{
    auto it = m_values.find(name);
    if (it == m_values.end() || !Find(name)->accepts(value))
        return false;
    it->second = Stored(name, value);
    return true;
}

// An unknown name gives the same empty string as a setting left empty; IsKnown tells the two
// apart.
std::string Settings::Get(const std::string& name) const
{
    auto it = m_values.find(name);
    return it == m_values.end() ? std::string() : it->second;
}

// The fallback is used when the text, an empty one included, is not a whole number within int's
// range; that range also makes the cast lossless.
int Settings::GetInt(const std::string& name, int fallback) const
{
    return int(InputText::Whole(Get(name), INT_MIN, INT_MAX).value_or(fallback));
}

// Whatever is not one of the four words for true is false, including an empty or unknown setting.
bool Settings::GetBool(const std::string& name) const
{
    std::string v = Get(name);
    // The parameter is unsigned char because tolower is undefined for negative values other than
    // EOF.
    std::transform(v.begin(), v.end(), v.begin(), [](unsigned char c) { return std::tolower(c); });
    return v == "1" || v == "true" || v == "yes" || v == "on";
}

// With /home/me/game as the working folder, ../saves becomes /home/me/saves. The normalising works
// on the text alone, so the folder need not exist yet. An empty folder stays empty, which DataDir
// reads as not set.
std::string Settings::AbsoluteFolder(const std::string& folder)
{
    if (folder.empty() || folder.front() == '/')
        return folder;
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(folder, ec);
    // Without a working folder there is nothing to resolve against; the folder then stays
    // as given.
    return ec ? folder : absolute.lexically_normal().string();
}

// Both the constructor and Set store through here, so a relative DATA_DIR is tied to the working
// folder of that moment and a later change of folder does not move the saves.
std::string Settings::Stored(const std::string& name, const std::string& value)
{
    return name == "DATA_DIR" ? AbsoluteFolder(value) : value;
}

bool Settings::IsKnown(const std::string& name)
{
    return Find(name) != nullptr;
}

// Returns the folder without a trailing slash, creating it if needed. An empty return means no
// place could be worked out; problem, which may be null, is written only then.
std::string Settings::DataDir(std::string* problem) const
{
    std::string dir = Get("DATA_DIR");
    if (dir.empty()) {
        // The XDG base directory rules, which SDL_GetPrefPath does not keep: an empty or a
        // relative XDG_DATA_HOME is ignored. No guess at a folder (the working one, say):
        // saves would scatter wherever the game happens to be started.
        auto absolute = [](const char* name) -> std::optional<std::string> {
            const char* value = std::getenv(name);
            // An empty variable fails this test too, as its first character is the terminating
            // zero.
            if (!value || value[0] != '/')
                return std::nullopt;
            std::string folder = value;
            // Stripping the slashes keeps the joined path free of doubled ones: / becomes empty,
            // and adding /tilehaven gives /tilehaven.
            while (!folder.empty() && folder.back() == '/')
                folder.pop_back();
            return folder; // empty for the root itself
        };
        const std::optional<std::string> xdg = absolute("XDG_DATA_HOME");
        const std::optional<std::string> home = absolute("HOME");
        if (!xdg && !home) {
            if (problem)
                *problem = "neither XDG_DATA_HOME nor HOME is set to an absolute folder";
            return {};
        }
        // XDG_DATA_HOME wins when both are usable; .local/share under HOME is the place the XDG
        // rules name as its default.
        dir = xdg ? *xdg + "/tilehaven" : *home + "/.local/share/tilehaven";
    }
    // The size test keeps a lone / from being stripped to nothing.
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    std::error_code ec;
    // This form reports through ec and does not throw; a folder that already exists is no error.
    std::filesystem::create_directories(dir, ec);
    return dir;
}

// A folder that was set is returned as stored, relative or not; an empty one is looked for from
// the program's own folder on each call.
std::string Settings::AssetDir() const
{
    const std::string dir = Get("ASSET_DIR");
    return dir.empty() ? AssetLocation::Find(AssetLocation::ProgramFolder()) : dir;
}

} // namespace platform
