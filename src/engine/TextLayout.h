#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// Breaks a text into the lines it is drawn as: at every "\n", and with wrapping on, before
// a word that would pass the width. Han and kana may break before any character; Korean
// breaks between words like Latin text; a word wider than the whole width is broken
// between characters.
class TextLayout {
public:
    // Width in real pixels of a piece of one line.
    using Measure = std::function<int(const std::string&)>;

    static std::vector<std::string> Lines(const std::string& text, bool wrap, int maxWidth, const Measure& measure);
    static std::vector<std::string> Wrap(const std::string& line, int maxWidth, const Measure& measure);
};

} // namespace engine
