#pragma once

#include "engine/FontLibrary.h"

#include <map>
#include <string>
#include <tuple>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine {

// Fonts through SDL_ttf, found by fontconfig: the rounded main face, then fallbacks for
// every character it lacks (Han and kana, then Hangul). A line is cut into runs by which
// face has each glyph, and the runs share one baseline.
class TtfFontLibrary : public FontLibrary {
public:
    struct Family {
        std::string name;    // fontconfig family
        std::string package; // the Debian package that has it, for the message
    };
    static std::vector<Family> DefaultFamilies(); // main face first

    TtfFontLibrary();
    explicit TtfFontLibrary(std::vector<Family> families);
    TtfFontLibrary(const TtfFontLibrary&) = delete;
    TtfFontLibrary& operator=(const TtfFontLibrary&) = delete;
    ~TtfFontLibrary() override;

    SDL_Surface* RenderLine(const std::string& utf8, float pixelSize, Style style, Color color) override;
    bool Measure(const std::string& utf8, float pixelSize, Style style, int& w, int& h) override;
    std::string Problem() const override;

    // The files in use, main face first (families that were not found are left out).
    std::vector<std::string> Files(Style style) const;
    // The characters of `utf8` that no face in use has a glyph for, in order, each once;
    // line breaks are not drawn and are left out.
    std::u32string Undrawn(const std::string& utf8, Style style);

private:
    struct Face {
        std::string file[2];         // [regular, bold]
        bool synthesiseBold = false; // the family has no bold of its own
    };
    struct Run {
        TTF_Font* font;
        std::string text;
    };
    TTF_Font* Open(size_t face, Style style, int pixels);
    // The line cut into runs, each with the face that has its glyphs. `ascent` and
    // `descent` (downwards, positive) span the main face and every face the runs use.
    std::vector<Run> Runs(const std::string& utf8, Style style, int pixels, int& ascent, int& descent);

    std::vector<Face> m_faces;
    std::map<std::tuple<size_t, int, int>, TTF_Font*> m_open; // (face, style, pixels)
    bool m_ttfReady = false;
};

} // namespace engine
