#pragma once

#include "engine/Vec2.h"

#include <memory>
#include <string>

struct SDL_Texture;

namespace engine {

// The picture behind a sprite, shared by all copies of the sprite. The library that made
// it may swap `texture` for a sharper one when the window's pixel scale changes; every copy
// then draws the new one.
struct SpriteTexture {
    std::shared_ptr<SDL_Texture> texture;
    int width = 0;  // real pixels of `texture`
    int height = 0;
    // The pixel scale `texture` was rasterised for; 0 for run-time pictures, which are
    // never rasterised again.
    float pixelScale = 0;
    std::string path; // the SVG it comes from, relative to svg/; empty for run-time pictures
    Vec2 designSize;  // the size it was rasterised for, in design pixels
    // Not rasterised yet: that waits for its first draw, so pictures never drawn cost
    // nothing. `width` and `height` already give the size it will have.
    bool pending = false;
};

} // namespace engine
