#pragma once

#include "engine/Color.h"

#include <string>

struct SDL_Surface;

namespace engine {

// Renders text with the game's font (found through fontconfig), falling back to a
// CJK-capable font for characters the main font lacks.
class FontLibrary {
public:
    enum class Style { Regular, Bold };
    virtual ~FontLibrary() = default;
    // A new surface (the caller frees it) holding one line of text, `pixelSize` tall in
    // real pixels; nullptr for an empty text or when no font could be opened.
    virtual SDL_Surface* RenderLine(const std::string& utf8, float pixelSize, Style style, Color color) = 0;
    // Width and height in real pixels that RenderLine would give.
    virtual bool Measure(const std::string& utf8, float pixelSize, Style style, int& w, int& h) = 0;
    // Empty when fonts are usable; otherwise what to install, for the player.
    virtual std::string Problem() const = 0;
};

} // namespace engine
