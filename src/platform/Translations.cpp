/*
 * Turns a text's id into words for the player. Resolve narrows the preferred locales to one tag
 * with a usable file, Load reads and keeps that file, and Format lets ICU fill the pattern found
 * in it; Text tries this language, then English, then gives the empty text. The const calls fill
 * shared caches with no lock around them, so they belong on one thread.
 */
#include "platform/Translations.h"

#include "platform/SystemLanguage.h"
#include "platform/TextResource.h"

#include <SDL.h>
#include <nlohmann/json.hpp>
#include <unicode/locid.h>
#include <unicode/messagepattern.h>
#include <unicode/msgfmt.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>

namespace platform {

namespace {

// "pt-BR" -> the ICU locale pt_BR, with Latin digits: the fonts we ship draw no others.
icu::Locale LocaleOf(const std::string& tag)
{
    std::string id = tag;
    std::replace(id.begin(), id.end(), '-', '_');
    icu::Locale locale(id.c_str());
    UErrorCode status = U_ZERO_ERROR;
    locale.setKeywordValue("numbers", "latn", status);
    return locale;
}

std::string Utf8(const icu::UnicodeString& text)
{
    std::string out;
    text.toUTF8String(out);
    return out;
}

// A script given outright wins over the region, so zh_Hans_HK is Hans. Empty means undecided: zh
// alone, or a region outside these five, and Candidates then offers no Chinese file.
std::string ChineseScript(const LocaleParts& locale)
{
    if (!locale.script.empty())
        return locale.script;
    if (locale.region == "TW" || locale.region == "HK" || locale.region == "MO")
        return "Hant";
    if (locale.region == "CN" || locale.region == "SG")
        return "Hans";
    return {};
}

} // namespace

Translations::Translations(const TextResource& resources, const SystemLanguage& language)
    : m_resources(resources)
    , m_language(language)
{
}

std::vector<std::string> Translations::Candidates(const LocaleParts& locale)
{
    std::vector<std::string> tags;
    auto add = [&tags](std::string tag) {
        if (std::find(tags.begin(), tags.end(), tag) == tags.end())
            tags.push_back(std::move(tag));
    };
    const std::string& language = locale.language;
    if (language.empty())
        return tags;
    if (language == "zh") {
        // Its two ways of writing are two languages to a reader; a guess would be wrong for
        // half of them.
        if (const std::string script = ChineseScript(locale); !script.empty())
            add("zh-" + script);
        // Leaves before the plain language tag is added, so a bare "zh" file is not looked for and
        // Resolve goes on to the next preferred locale.
        return tags;
    }
    if (!locale.script.empty())
        add(language + "-" + locale.script);
    if (!locale.region.empty())
        add(language + "-" + locale.region);
    add(language);
    // Asked of the language alone, without the locale's own region, so that it can name another
    // one: pt_PT gives pt-PT, pt, pt-BR.
    icu::Locale likely(language.c_str());
    UErrorCode status = U_ZERO_ERROR;
    likely.addLikelySubtags(status);
    if (U_SUCCESS(status) && *likely.getCountry())
        add(language + "-" + likely.getCountry());
    return tags;
}

// `problem` is written only on failure, unlike in Parse, which empties it on a full success.
std::optional<std::set<std::string>> Translations::Placeholders(const std::string& pattern, std::string* problem)
{
    UErrorCode status = U_ZERO_ERROR;
    UParseError where{};
    icu::MessagePattern parsed(icu::UnicodeString::fromUTF8(pattern), &where, status);
    if (U_FAILURE(status)) {
        if (problem)
            *problem = std::string(u_errorName(status)) + " at character " + std::to_string(where.offset);
        return std::nullopt;
    }
    const icu::UnicodeString& text = parsed.getPatternString();
    std::set<std::string> names;
    // ICU keeps the parsed pattern as one flat list of parts, nested messages included, so a name
    // used only inside a plural branch is found too. The set merges repeats.
    for (int32_t i = 0; i < parsed.countParts(); ++i) {
        const icu::MessagePattern::Part& part = parsed.getPart(i);
        const UMessagePatternPartType type = part.getType();
        if (type == UMSGPAT_PART_TYPE_ARG_NAME || type == UMSGPAT_PART_TYPE_ARG_NUMBER)
            names.insert(Utf8(text.tempSubString(part.getIndex(), part.getLength())));
    }
    return names;
}

std::optional<std::map<std::string, std::string, std::less<>>> Translations::Parse(
    const std::string& json, std::string* problem)
{
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(json);
    } catch (const nlohmann::json::exception& e) {
        if (problem)
            *problem = std::string("not valid JSON: ") + e.what();
        return std::nullopt;
    }
    if (!document.is_object()) {
        if (problem)
            *problem = "not a JSON object of texts";
        return std::nullopt;
    }
    std::map<std::string, std::string, std::less<>> texts;
    std::string skipped;
    // One bad member does not cost the rest: {"a":"x","b":3} keeps a, succeeds, and still leaves
    // `not a text: "b"` in `problem`. Callers must judge success by the returned value.
    for (const auto& [id, value] : document.items()) {
        if (value.is_string())
            texts.emplace(id, value.get<std::string>());
        else
            skipped += (skipped.empty() ? "" : ", ") + ("\"" + id + "\"");
    }
    if (problem)
        *problem = skipped.empty() ? "" : "not a text: " + skipped;
    return texts;
}

const Translations::File& Translations::Load(const std::string& tag) const
{
    if (auto it = m_files.find(tag); it != m_files.end())
        return it->second;
    // The entry is made before reading, so a missing or unreadable file is remembered too and not
    // tried again. References handed out stay valid as later tags are added, because std::map does
    // not move its elements.
    File& file = m_files[tag];
    const std::string path = std::string(FOLDER) + "/" + tag;
    const std::optional<std::string> json = m_resources.Load(path);
    // Resolve probes candidate tags that need not have a file, so absence is worth a warning only
    // for English, the last resort.
    if (!json) {
        if (tag == ENGLISH)
            TellOnce("file:" + tag,
                "the texts at " + m_resources.Locate(path) +
                    " are missing: texts show empty (reinstall the game's assets)");
        return file;
    }
    std::string problem;
    if (auto texts = Parse(*json, &problem)) {
        file.present = true;
        file.texts = std::move(*texts);
        if (!problem.empty())
            TellOnce("file:" + tag,
                "the texts at " + m_resources.Locate(path) + " are partly unusable (" + problem +
                    "): those show in English");
    } else {
        TellOnce("file:" + tag,
            "the texts at " + m_resources.Locate(path) + " cannot be read (" + problem +
                (tag == ENGLISH ? "): texts show empty" : "): they show in English"));
    }
    return file;
}

std::string Translations::Resolve() const
{
    const std::vector<std::string> preferred = m_language.Preferred();
    // The joined list is the cache key, such as "de_AT:en_US:". A change of the languages or of
    // their order gives another key, so no entry has to be dropped.
    std::string key;
    for (const std::string& locale : preferred)
        key += locale + ":";
    // The files never change while the game runs, so a list of languages always reads the same one.
    if (auto it = m_resolved.find(key); it != m_resolved.end())
        return it->second;
    auto choose = [&]() -> std::string {
        // All candidates of one locale are tried before the next locale: with pt_PT then fr_FR
        // preferred and only pt-BR and fr shipped, pt-BR wins. Probing loads the files, so the
        // chosen one is already cached for Text.
        for (const std::string& locale : preferred)
            for (const std::string& tag : Candidates(SystemLanguage::Parse(locale)))
                if (Load(tag).present)
                    return tag;
        return ENGLISH;
    };
    return m_resolved.emplace(key, choose()).first->second;
}

std::string Translations::Tag() const
{
    return Resolve();
}

// `out` is set only on success, so after a false answer Text can reuse it for the English pattern.
bool Translations::Format(const std::string& tag, const std::string& pattern, const Args& args, std::string& out) const
{
    // Nothing for ICU to do: no placeholder and no quoting.
    if (pattern.find_first_of("{}'") == std::string::npos) {
        out = pattern;
        return true;
    }
    UErrorCode status = U_ZERO_ERROR;
    UParseError where{};
    icu::MessageFormat format(icu::UnicodeString::fromUTF8(pattern), LocaleOf(tag), where, status);
    if (U_FAILURE(status))
        return false;
    std::vector<icu::UnicodeString> names;
    std::vector<icu::Formattable> values;
    for (const Arg& arg : args) {
        names.push_back(icu::UnicodeString::fromUTF8(arg.name));
        // The number is cast to int64_t because long long is a distinct type where int64_t is
        // long, which would leave the choice among Formattable's constructors ambiguous.
        if (const auto* text = std::get_if<std::string>(&arg.value))
            values.emplace_back(icu::UnicodeString::fromUTF8(*text));
        else
            values.emplace_back(static_cast<int64_t>(std::get<long long>(arg.value)));
    }
    icu::UnicodeString result;
    format.format(names.data(), values.data(), static_cast<int32_t>(args.size()), result, status);
    if (U_FAILURE(status))
        return false;
    out = Utf8(result);
    return true;
}

std::string Translations::Text(std::string_view id, const Args& args) const
{
    const std::string tag = Resolve();
    const std::string where = std::string(FOLDER) + "/" + tag;
    std::string out;
    if (tag != ENGLISH) {
        const File& file = Load(tag);
        if (auto it = file.texts.find(id); it != file.texts.end()) {
            if (Format(tag, it->second, args, out))
                return out;
            TellOnce(tag + ":" + std::string(id),
                "the text \"" + std::string(id) + "\" of " + m_resources.Locate(where) +
                    " is not a valid pattern: it shows in English");
        } else if (file.present) {
            TellOnce(tag + ":" + std::string(id),
                "the text \"" + std::string(id) + "\" is missing from " + m_resources.Locate(where) +
                    ": it shows in English");
        }
    }
    const File& english = Load(ENGLISH);
    const std::string englishPath = std::string(FOLDER) + "/" + ENGLISH;
    if (auto it = english.texts.find(id); it != english.texts.end()) {
        if (Format(ENGLISH, it->second, args, out))
            return out;
        TellOnce(std::string("en:") + std::string(id),
            "the text \"" + std::string(id) + "\" of " + m_resources.Locate(englishPath) +
                " is not a valid pattern: it shows empty");
    } else if (english.present) {
        // Load has already reported a missing English file as a whole, so single texts are named
        // only when the file was read.
        TellOnce(std::string("en:") + std::string(id),
            "the text \"" + std::string(id) + "\" is missing from " + m_resources.Locate(englishPath) +
                ": it shows empty");
    }
    return {};
}

// The rules follow the file being read, not the device: a Turkish file turns i into İ, while a
// player on the English fallback gets English rules. The result can be longer than the input, as ß
// becomes SS.
std::string Translations::Upper(std::string_view text) const
{
    icu::UnicodeString upper = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), int32_t(text.size())));
    upper.toUpper(LocaleOf(Resolve()));
    return Utf8(upper);
}

void Translations::TellOnce(const std::string& key, const std::string& message) const
{
    // The insert reports true only for a key not seen before. The message goes through "%s" so
    // that a percent sign in an id or path is not read as a format.
    if (m_told.insert(key).second)
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "%s", message.c_str());
}

} // namespace platform
