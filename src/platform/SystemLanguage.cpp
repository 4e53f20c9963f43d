/*
 * Turns a locale name into language, script and region, and joins such parts back into one
 * identifier. Parsing strips the modifier and codeset, splits the rest at '_' or '-', then reads
 * the fields in order, each optional part taken only if its length and characters fit. Case is
 * normalised on the way, so differently written names of one locale compare equal.
 */
#include "platform/SystemLanguage.h"

#include <algorithm>
#include <vector>

namespace platform {

namespace {

bool IsAlpha(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// An empty string fails, though std::all_of alone would accept it.
bool AllOf(std::string_view s, bool (*pred)(char))
{
    return !s.empty() && std::all_of(s.begin(), s.end(), pred);
}

char Lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

char Upper(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

std::string Cased(std::string_view s, bool titleCase, bool upper)
{
    std::string out(s);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = (upper || (titleCase && i == 0)) ? Upper(out[i]) : Lower(out[i]);
    return out;
}

// Keeps empty fields and yields at least one, even for empty input, so the caller may take front()
// unchecked.
std::vector<std::string_view> Split(std::string_view s)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t i = 0; i <= s.size(); ++i) {
        if (i == s.size() || s[i] == '_' || s[i] == '-') {
            parts.push_back(s.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

} // namespace

std::string LocaleParts::Id() const
{
    if (language.empty())
        return {};
    std::string id = language;
    if (!script.empty())
        id += "_" + script;
    if (!region.empty())
        id += "_" + region;
    return id;
}

LocaleParts SystemLanguage::Parse(std::string_view locale)
{
    LocaleParts parts;

    // POSIX modifiers name a script in a few locales ("sr_RS@latin"); anything else after
    // '@' and the codeset after '.' say nothing about the language.
    std::string_view modifier;
    // The modifier is saved before the codeset is cut: in "sr_RS.UTF-8@latin", cutting at the dot
    // first would lose "latin".
    if (size_t at = locale.find('@'); at != std::string_view::npos) {
        modifier = locale.substr(at + 1);
        locale = locale.substr(0, at);
    }
    if (size_t dot = locale.find('.'); dot != std::string_view::npos)
        locale = locale.substr(0, dot);

    const std::vector<std::string_view> fields = Split(locale);
    const std::string_view lang = fields.front();
    if (lang.size() < 2 || lang.size() > 3 || !AllOf(lang, IsAlpha))
        return parts; // "", "C", "POSIX" and garbage: no language at all
    parts.language = Cased(lang, false, false);

    size_t i = 1;
    // The index moves on only when a script was found, so "zh_TW" and "zh_Hant_TW" both find their
    // region in the next field.
    if (i < fields.size() && fields[i].size() == 4 && AllOf(fields[i], IsAlpha))
        parts.script = Cased(fields[i++], true, false);
    // Only this one field can be the region: "es-419" gives "419", while "de-1996-DE" gives none,
    // as later fields are not searched.
    if (i < fields.size()) {
        std::string_view r = fields[i];
        if ((r.size() == 2 && AllOf(r, IsAlpha)) || (r.size() == 3 && AllOf(r, IsDigit)))
            parts.region = Cased(r, false, true);
    }

    // A script written as a field wins over the modifier; "sr_RS@latin" has none, so its Id()
    // becomes "sr_Latn_RS".
    if (parts.script.empty()) {
        if (modifier == "latin")
            parts.script = "Latn";
        else if (modifier == "cyrillic")
            parts.script = "Cyrl";
    }
    return parts;
}

} // namespace platform
