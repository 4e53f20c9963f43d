/*
 * Splits text at newlines first, then wraps each resulting line greedily when wrapping is on. A
 * line is cut into pieces that are added one by one to a current line, which is emitted once the
 * next piece would pass the width. Widths come only from the caller's callback, so nothing here
 * depends on a font. No state is kept between calls.
 */
#include "engine/TextLayout.h"

#include "engine/Utf8.h"

namespace engine {

namespace {

// Pieces a line may break between: runs of spaces, words, and single characters of the
// scripts that break anywhere.
std::vector<std::string> Pieces(const std::string& line)
{
    std::vector<std::string> pieces;
    enum Kind { None, Space, Word } last = None;
    size_t i = 0;
    while (i < line.size()) {
        const size_t start = i;
        const char32_t c = Utf8::Next(line, i);
        const std::string ch = line.substr(start, i - start);
        if (Utf8::BreaksAnywhere(c)) {
            pieces.push_back(ch);
            // Resetting the kind makes a following word start its own piece, so a break stays
            // possible after this character too.
            last = None;
            continue;
        }
        const Kind kind = c == ' ' ? Space : Word;
        if (kind == last)
            pieces.back() += ch;
        else
            pieces.push_back(ch);
        last = kind;
    }
    return pieces;
}

std::vector<std::string> Characters(const std::string& word)
{
    std::vector<std::string> out;
    size_t i = 0;
    while (i < word.size()) {
        const size_t start = i;
        Utf8::Next(word, i);
        out.push_back(word.substr(start, i - start));
    }
    return out;
}

void TrimTrailingSpaces(std::string& s)
{
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
}

} // namespace

std::vector<std::string> TextLayout::Lines(const std::string& text, bool wrap, int maxWidth, const Measure& measure)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        // A trailing newline yields a final empty line: "a\n" gives "a" and "".
        const size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (wrap && maxWidth > 0) {
            for (std::string& w : Wrap(line, maxWidth, measure))
                lines.push_back(std::move(w));
        } else {
            lines.push_back(std::move(line));
        }
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

std::vector<std::string> TextLayout::Wrap(const std::string& line, int maxWidth, const Measure& measure)
{
    std::vector<std::string> out;
    std::string current;
    const auto place = [&](const std::string& piece) {
        if (current.empty() && piece.front() == ' ')
            return; // a wrapped line does not start with the spaces it broke at
        std::string candidate = current + piece;
        std::string trimmed = candidate;
        TrimTrailingSpaces(trimmed);
        // Trailing spaces don't count towards the width. An empty line takes its piece unmeasured,
        // so a single character wider than the limit still gets placed.
        if (current.empty() || measure(trimmed) <= maxWidth) {
            current = std::move(candidate);
            return;
        }
        TrimTrailingSpaces(current);
        out.push_back(std::move(current));
        current = piece.front() == ' ' ? std::string() : piece;
    };
    for (const std::string& piece : Pieces(line)) {
        if (piece.front() != ' ' && measure(piece) > maxWidth) {
            // The word starts in the room left on the current line: at width 5, one unit per
            // character, "ab cdefghi" gives "ab cd" and "efghi".
            for (const std::string& ch : Characters(piece))
                place(ch);
        } else {
            place(piece);
        }
    }
    TrimTrailingSpaces(current);
    // A blank or all-space line still returns one empty string, which keeps its row in the layout.
    if (!current.empty() || out.empty())
        out.push_back(std::move(current));
    return out;
}

} // namespace engine
