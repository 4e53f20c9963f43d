/*
 * Measures and draws single lines of text whose characters may need several fonts. The constructor
 * resolves each family to a regular and a bold file, and the order of the faces found is the order
 * of preference. Measure and RenderLine both pass through Runs, which gives each stretch of text
 * to the first face with its glyphs, so the measured size and the drawn line rest on the same
 * split. Fonts are opened by Open when a size is first asked for and shared between calls through
 * m_open.
 */
#include "engine/TtfFontLibrary.h"

#include "engine/Utf8.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <strings.h>

namespace engine {

namespace {

// Each face takes one entry per style and size, so with three faces this holds sixteen style and
// size pairs.
constexpr size_t kMaxOpenFonts = 48;

// The file fontconfig picks for `family`, only when it really is that family (fontconfig
// always answers with something, often an unrelated face).
std::string FindFile(FcConfig* config, const std::string& family, bool bold)
{
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return {};
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    // The substitutions fill in what the match needs and may add other families to the pattern,
    // which is why the result's name is checked below.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    std::string file;
    if (match) {
        bool sameFamily = false;
        FcChar8* name = nullptr;
        // A font can carry several family names, so a match on any one of them counts, whatever
        // its case.
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
            sameFamily = sameFamily || strcasecmp(reinterpret_cast<const char*>(name), family.c_str()) == 0;
        FcChar8* path = nullptr;
        // The path belongs to the match, so it is copied into the string before the match is
        // destroyed.
        if (sameFamily && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
            file = reinterpret_cast<const char*>(path);
        FcPatternDestroy(match);
    }
    return file;
}

SDL_Color ToSdl(Color c)
{
    return {c.R8(), c.G8(), c.B8(), c.A8()};
}

} // namespace

std::vector<TtfFontLibrary::Family> TtfFontLibrary::DefaultFamilies()
{
    return {{"Comfortaa", "fonts-comfortaa"},
            {"Droid Sans Fallback", "fonts-droid-fallback"},
            {"NanumSquareRound", "fonts-nanum"}};
}

TtfFontLibrary::TtfFontLibrary() : TtfFontLibrary(DefaultFamilies()) {}

TtfFontLibrary::TtfFontLibrary(std::vector<Family> families)
{
    if (TTF_Init() != 0) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "SDL_ttf: %s", TTF_GetError());
        return;
    }
    m_ttfReady = true;
    // A configuration of our own, freed at once: the shared one is never freed, and
    // fontconfig 2.14 loses a block of it that LeakSanitizer reports.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "fontconfig could not load its configuration");
        return;
    }
    // Families that are not found are skipped, so the first one found becomes the main face,
    // whatever its place in the list.
    for (const Family& family : families) {
        Face face;
        face.file[0] = FindFile(config, family.name, false);
        face.file[1] = FindFile(config, family.name, true);
        if (face.file[0].empty())
            face.file[0] = face.file[1];
        if (face.file[0].empty()) {
            SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "font '%s' not found: install %s (apt-get install %s)",
                        family.name.c_str(), family.package.c_str(), family.package.c_str());
            continue;
        }
        // Asked for a bold the family lacks, fontconfig can answer with the regular file again; an
        // equal path is therefore treated as having no bold.
        if (face.file[1].empty() || face.file[1] == face.file[0]) {
            face.file[1] = face.file[0];
            face.synthesiseBold = true;
        }
        m_faces.push_back(face);
    }
    FcConfigDestroy(config);
}

TtfFontLibrary::~TtfFontLibrary()
{
    // Fonts have to be closed while SDL_ttf is still running, hence before TTF_Quit.
    for (auto& [key, font] : m_open)
        TTF_CloseFont(font);
    if (m_ttfReady)
        TTF_Quit();
}

std::string TtfFontLibrary::Problem() const
{
    if (m_ttfReady && !m_faces.empty())
        return {};
    // Named from the family table, so the advice never drifts from what is looked for.
    std::vector<std::string> packages;
    for (const Family& f : DefaultFamilies())
        if (std::find(packages.begin(), packages.end(), f.package) == packages.end())
            packages.push_back(f.package);
    std::string list, args;
    for (size_t i = 0; i < packages.size(); ++i) {
        // Three packages join as "fonts-comfortaa, fonts-droid-fallback and fonts-nanum"; two
        // would join with "and" alone.
        list += (i == 0 ? "" : i + 1 == packages.size() ? " and " : ", ") + packages[i];
        args += " " + packages[i];
    }
    return "no usable font: install " + list + " (apt-get install" + args + ")";
}

std::vector<std::string> TtfFontLibrary::Files(Style style) const
{
    std::vector<std::string> files;
    for (const Face& f : m_faces)
        files.push_back(f.file[style == Style::Bold ? 1 : 0]);
    return files;
}

std::u32string TtfFontLibrary::Undrawn(const std::string& utf8, Style style)
{
    constexpr int pixels = 32; // glyph coverage does not depend on the size
    std::vector<TTF_Font*> fonts;
    for (size_t i = 0; i < m_faces.size(); ++i)
        if (TTF_Font* f = Open(i, style, pixels))
            fonts.push_back(f);
    std::u32string missing;
    size_t i = 0;
    while (i < utf8.size()) {
        const char32_t c = Utf8::Next(utf8, i);
        if (c == '\n' || missing.find(c) != std::u32string::npos)
            continue;
        // With no font open, none_of holds for every character, so the whole text is reported as
        // missing.
        if (std::none_of(fonts.begin(), fonts.end(), [c](TTF_Font* f) { return TTF_GlyphIsProvided32(f, c) != 0; }))
            missing.push_back(c);
    }
    return missing;
}

// Returns the font for a face, style and size, opening it on first use. The library keeps
// ownership, so callers must not close it. A failure is not remembered: the next call tries the
// file again.
TTF_Font* TtfFontLibrary::Open(size_t face, Style style, int pixels)
{
    const int s = style == Style::Bold ? 1 : 0;
    const auto key = std::make_tuple(face, s, pixels);
    if (auto it = m_open.find(key); it != m_open.end())
        return it->second;
    if (m_open.size() >= kMaxOpenFonts) {
        // Sizes that animate would otherwise open a face per frame; start over instead.
        for (auto& [k, f] : m_open)
            TTF_CloseFont(f);
        m_open.clear();
    }
    const Face& f = m_faces[face];
    TTF_Font* font = TTF_OpenFont(f.file[s].c_str(), pixels);
    if (!font) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "cannot open font %s: %s", f.file[s].c_str(), TTF_GetError());
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    // Regular and synthesised bold may share one file, but the style is part of the key, so
    // setting it here never touches the regular font.
    if (s == 1 && f.synthesiseBold)
        TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    m_open[key] = font;
    return font;
}

std::vector<TtfFontLibrary::Run> TtfFontLibrary::Runs(const std::string& utf8, Style style, int pixels,
                                                      int& ascent, int& descent)
{
    std::vector<TTF_Font*> fonts;
    for (size_t i = 0; i < m_faces.size(); ++i)
        if (TTF_Font* f = Open(i, style, pixels))
            fonts.push_back(f);
    std::vector<Run> runs;
    ascent = descent = 0;
    // Both heights are still zero here, which is how Measure recognises that no font could be
    // used.
    if (fonts.empty())
        return runs;
    size_t i = 0;
    while (i < utf8.size()) {
        const size_t start = i;
        const char32_t c = Utf8::Next(utf8, i);
        // A character that no face has stays with the main face, which draws its missing-glyph
        // shape.
        TTF_Font* font = fonts[0];
        if (c == ' ' && !runs.empty()) {
            font = runs.back().font; // spaces never split a run
        } else {
            // Faces are tried in order, so a fallback is used only for what the earlier ones lack.
            // If the main face has no Han, "Hi 漢字 ok" gives three runs: "Hi ", "漢字 " and "ok".
            for (TTF_Font* f : fonts)
                if (TTF_GlyphIsProvided32(f, c)) {
                    font = f;
                    break;
                }
        }
        if (runs.empty() || runs.back().font != font)
            runs.push_back({font, {}});
        // The original bytes are copied, not the decoded character, so the runs joined together
        // equal the input.
        runs.back().text.append(utf8, start, i - start);
    }
    // The main face sets the height of a line; a fallback face only makes its lines taller.
    ascent = TTF_FontAscent(fonts[0]);
    // SDL_ttf gives the descent as a negative number below the baseline; it is negated so that
    // ascent plus descent is the line height.
    descent = -TTF_FontDescent(fonts[0]);
    for (const Run& r : runs) {
        ascent = std::max(ascent, TTF_FontAscent(r.font));
        descent = std::max(descent, -TTF_FontDescent(r.font));
    }
    return runs;
}

// Sums the run widths. Empty text succeeds with width 0 and the main face's height; false means
// that no font was available.
bool TtfFontLibrary::Measure(const std::string& utf8, float pixelSize, Style style, int& w, int& h)
{
    w = h = 0;
    // Sizes are rounded to whole pixels and kept at 1 or more: 15.6 opens 16, and 0.2 opens 1.
    // RenderLine rounds the same way, so both use the same fonts.
    const int pixels = std::max(1, int(std::lround(pixelSize)));
    int ascent = 0, descent = 0;
    const std::vector<Run> runs = Runs(utf8, style, pixels, ascent, descent);
    if (ascent + descent == 0)
        return false;
    for (const Run& r : runs) {
        int rw = 0, rh = 0;
        if (TTF_SizeUTF8(r.font, r.text.c_str(), &rw, &rh) == 0)
            w += rw;
    }
    h = ascent + descent;
    return true;
}

// Draws each run to its own surface, then copies them side by side into one. The caller owns the
// result, which is null for empty text or when nothing could be drawn.
SDL_Surface* TtfFontLibrary::RenderLine(const std::string& utf8, float pixelSize, Style style, Color color)
{
    if (utf8.empty())
        return nullptr;
    const int pixels = std::max(1, int(std::lround(pixelSize)));
    int ascent = 0, descent = 0;
    const std::vector<Run> runs = Runs(utf8, style, pixels, ascent, descent);
    std::vector<std::pair<SDL_Surface*, int>> pieces; // surface, baseline offset
    int width = 0;
    for (const Run& r : runs) {
        SDL_Surface* s = TTF_RenderUTF8_Blended(r.font, r.text.c_str(), ToSdl(color));
        if (!s)
            continue;
        // Moves a run down until its baseline meets the line's: with a line ascent of 30 and a
        // face ascent of 24, the piece starts at y = 6.
        pieces.push_back({s, ascent - TTF_FontAscent(r.font)});
        width += s->w;
    }
    SDL_Surface* line = nullptr;
    if (width > 0)
        line = SDL_CreateRGBSurfaceWithFormat(0, width, ascent + descent, 32, SDL_PIXELFORMAT_ARGB8888);
    int x = 0;
    // Runs even when the line surface could not be created, because the pieces must still be
    // freed.
    for (auto& [s, y] : pieces) {
        if (line) {
            // Copies colour and alpha unchanged into the transparent line; blending here would
            // alter the smoothed edges before the line is drawn to the screen.
            SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
            SDL_Rect dst{x, y, s->w, s->h};
            SDL_BlitSurface(s, nullptr, line, &dst);
        }
        x += s->w;
        SDL_FreeSurface(s);
    }
    return line;
}

} // namespace engine
