#pragma once

#include "engine/Color.h"
#include "engine/Sprite.h"

#include <array>
#include <string>

struct SDL_Surface;

namespace engine {
class FontLibrary;
class SpriteLibrary;
} // namespace engine

// The thirteen tile pictures, 2 to 8192, drawn at start-up at the window's pixel scale: a
// raised rounded square with a soft top light and a darker lip, and the value in the game's
// bold font. Lightness falls steadily from 2 to 8192, so neighbouring values differ in
// brightness and not only in hue (readable with any colour vision); the number is dark on
// the light half and white on the dark half.
class TileFaces {
public:
    static constexpr int COUNT = 13;
    static constexpr float TILE_SIZE = 140; // design pixels, the tile's rectangle
    static constexpr float FACE_SIZE = 126; // the square inside it, as large as a cell well
    static constexpr float CORNER_RADIUS = 22;

    struct Look {
        engine::Color face;
        engine::Color text;
        float fontSize; // design pixels
    };
    // index = tile-value index (2 → 0 ... 8192 → 12)
    static Look LookFor(int index);

    // A new surface (the caller frees it) of TILE_SIZE · pixelScale pixels square. Without a
    // usable font the face carries no number.
    static SDL_Surface* Render(int index, float pixelScale, engine::FontLibrary* fonts);

    // All thirteen as sprites; empty sprites when no sprite library is given (tests).
    static std::array<engine::Sprite, COUNT> Make(engine::SpriteLibrary* sprites, engine::FontLibrary* fonts);

    TileFaces() = delete;
};
