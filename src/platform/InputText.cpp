/*
 * Makes text printable by escaping it, and reads numbers from text. Quote and Printable share one
 * escaping loop and differ in the quote character they pass to it. The number readers first check
 * the shape of the text digit by digit, then let std::from_chars compute the value, which does not
 * depend on the locale. A value out of range gives an empty result and is not clamped.
 */
#include "platform/InputText.h"

#include <charconv>
#include <cmath>

namespace platform {

namespace {

// Length of the UTF-8 sequence at text[i] when it is well formed and not a C1 control
// character; 0 otherwise.
size_t PrintableSequence(std::string_view text, size_t i)
{
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    size_t length = 0;
    // C0 and C1 are left out because they could only begin an overlong form of an ASCII character,
    // and bytes above F4 because they would lead past U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    // Checked before the following bytes are read, so a sequence cut off at the end of the text is
    // not read past it.
    if (length == 0 || i + length > text.size())
        return 0;
    for (size_t k = 1; k < length; ++k)
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
    if (lead == 0xC2 && byte(i + 1) < 0xA0)
        return 0; // U+0080..U+009F, which some terminals obey as commands
    return length;
}

void AppendEscaped(std::string& out, unsigned char c)
{
    static const char hex[] = "0123456789abcdef";
    switch (c) {
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    case '\\': out += "\\\\"; return;
    default:
        // Two hex digits, high half first: 0x1B gives 1 and 11, written as \x1b.
        out += "\\x";
        out += hex[c >> 4];
        out += hex[c & 15];
    }
}

bool AllDigits(std::string_view text)
{
    if (text.empty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// `text` escaped and cut after `limit` characters; `cut` tells whether anything was left off.
std::string Escaped(std::string_view text, size_t limit, char quote, bool& cut)
{
    std::string out;
    size_t shown = 0;
    size_t i = 0;
    // The limit counts source characters, not output bytes: a whole UTF-8 sequence or a byte that
    // becomes \x1b counts as one.
    while (i < text.size() && shown < limit) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // A backslash is not copied as it is but doubled further down, so that an escape in the
        // output cannot be mistaken for text that looked like one.
        if (c >= 0x20 && c < 0x7F && c != '\\' && c != quote) {
            out += char(c);
            ++i;
        } else if (const size_t n = c >= 0x80 ? PrintableSequence(text, i) : 0; n > 0) {
            out.append(text.substr(i, n));
            i += n;
        } else if (quote != '\0' && c == quote) {
            // A quote of '\0' means there is none; without that test a zero byte would match it
            // and be written raw instead of as \x00.
            out += '\\';
            out += char(c);
            ++i;
        } else {
            AppendEscaped(out, c);
            ++i;
        }
        ++shown;
    }
    cut = i < text.size();
    return out;
}

} // namespace

std::string InputText::Quote(std::string_view text, size_t limit)
{
    bool cut = false;
    const std::string out = Escaped(text, limit, '\'', cut);
    // The dots stand outside the closing quote, apart from the text itself: "abcdef" with a limit
    // of 3 gives 'abc'...
    return "'" + out + (cut ? "'..." : "'");
}

std::string InputText::Printable(std::string_view text, size_t limit)
{
    bool cut = false;
    const std::string out = Escaped(text, limit, '\0', cut);
    return cut ? out + "..." : out;
}

std::optional<long long> InputText::Whole(std::string_view text, long long min, long long max)
{
    const bool negative = !text.empty() && text[0] == '-';
    // Only one leading minus is taken off, so "-", "--5", "+5" and " 5" are all refused.
    if (!AllDigits(negative ? text.substr(1) : text))
        return std::nullopt;
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max)
        return std::nullopt;
    return value;
}

std::optional<unsigned long long> InputText::WholeUnsigned(std::string_view text, unsigned long long max)
{
    if (!AllDigits(text))
        return std::nullopt;
    unsigned long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value > max)
        return std::nullopt;
    return value;
}

std::optional<double> InputText::Decimal(std::string_view text, double min, double max)
{
    std::string_view body = !text.empty() && text[0] == '-' ? text.substr(1) : text;
    const auto dot = body.find('.');
    const std::string_view whole = body.substr(0, dot);
    // Without a dot a "0" takes the fraction's place so that "5" passes. "5." and ".5" fail on an
    // empty part, and "1.2.3" fails because its fraction would be "2.3".
    const std::string_view fraction = dot == std::string_view::npos ? std::string_view("0") : body.substr(dot + 1);
    if (!AllDigits(whole) || !AllDigits(fraction))
        return std::nullopt;
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value < min ||
        value > max)
        return std::nullopt;
    return value;
}

} // namespace platform
