#pragma once

#include "engine/Sprite.h"
#include "engine/Vec2.h"

#include <string>

struct SDL_Surface;

namespace engine {

// Makes sprites: from the game's SVG pictures (rasterised once per size at the window's
// pixel scale, so they stay crisp) and from pictures made at run time.
class SpriteLibrary {
public:
    virtual ~SpriteLibrary() = default;
    // `path` is relative to the asset folder's svg/ ("ui/coin.svg"). A size of (0, 0) uses
    // the picture's own width and height. A missing or broken file logs its path once and
    // gives an empty sprite (drawn as nothing).
    virtual Sprite Load(const std::string& path, Vec2 size = {0, 0}) = 0;
    // Takes a picture made at run time (tile faces, downloaded pictures); `size` is its size
    // on the design screen. The surface is not consumed.
    virtual Sprite FromSurface(SDL_Surface* surface, Vec2 size, const std::string& name) = 0;
    // Window pixels per design pixel.
    virtual float PixelScale() const = 0;
};

} // namespace engine
