#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

class SystemLanguage;
class TextResource;
struct LocaleParts;

// Every text the player sees, in the player's language, from one file per language: the
// text resource "lang/<tag>" (assets/lang/de.json, assets/lang/zh-Hant.json, ...), a flat
// JSON object from a text's id to its ICU MessageFormat pattern. The language is looked up
// anew on every call, so a change shows at the next lookup; each file is read once, the
// first time it is needed. A text a language lacks (or whose pattern does not parse) is
// the English one, and a text English lacks too is the empty text: each is logged once.
class Translations {
public:
    static constexpr const char* FOLDER = "lang";
    static constexpr const char* ENGLISH = "en";

    // A placeholder's value: a text as it is, or a number that ICU formats in the language
    // (and that a pattern may choose a plural form by).
    using Value = std::variant<std::string, long long>;
    struct Arg {
        std::string name; // "0", "1", ... or a name such as "URL"
        Value value;
    };
    using Args = std::vector<Arg>;

    Translations(const TextResource& resources, const SystemLanguage& language);
    Translations(const Translations&) = delete;
    Translations& operator=(const Translations&) = delete;

    // The tag of the file the player's language reads ("de", "pt-BR", "zh-Hant"), or "en".
    std::string Tag() const;
    // The text `id` with its placeholders filled; a placeholder without a value stays as
    // written ("{URL}").
    std::string Text(std::string_view id, const Args& args = {}) const;
    // `text` in capitals by the rules of the player's language.
    std::string Upper(std::string_view text) const;

    // The files a locale reads, best first: language-Script, language-REGION, language,
    // then the language's most used variety (pt -> pt-BR). Chinese goes by its script, or
    // by a region that names one (TW, HK, MO: Hant; CN, SG: Hans), and otherwise by none.
    static std::vector<std::string> Candidates(const LocaleParts& locale);
    // The names of a pattern's placeholders; nothing when it is not a valid pattern, with
    // the reason in `problem`.
    static std::optional<std::set<std::string>> Placeholders(
        const std::string& pattern, std::string* problem = nullptr);
    // A file's texts by id; nothing when it is missing or not a JSON object of texts, with
    // the reason in `problem`. A member that is not a text is left out and named there too.
    static std::optional<std::map<std::string, std::string, std::less<>>> Parse(
        const std::string& json, std::string* problem = nullptr);

private:
    struct File {
        bool present = false;
        std::map<std::string, std::string, std::less<>> texts;
    };
    const File& Load(const std::string& tag) const;
    std::string Resolve() const;
    bool Format(const std::string& tag, const std::string& pattern, const Args& args, std::string& out) const;
    void TellOnce(const std::string& key, const std::string& message) const;

    const TextResource& m_resources;
    const SystemLanguage& m_language;
    mutable std::map<std::string, File, std::less<>> m_files;
    mutable std::map<std::string, std::string> m_resolved; // the file each list of languages reads
    mutable std::set<std::string> m_told;
};

} // namespace platform
