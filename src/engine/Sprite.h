#pragma once

#include "engine/Vec2.h"

#include <memory>
#include <string>

namespace engine {

struct SpriteTexture;

// A picture ready to draw: a texture rasterised at the window's pixel scale, and the size
// it has on the design screen. Copies share the texture, so when the library rasterises it
// again for a new pixel scale every copy draws the sharper one.
struct Sprite {
    std::shared_ptr<SpriteTexture> texture;
    Vec2 size;                 // design pixels
    Vec2 pivot{0.5f, 0.5f};    // fraction of the size, (0, 0) bottom-left
    // The SVG path or the run-time picture's name. A sprite with a name but no texture is
    // one that failed to load: it draws as nothing.
    std::string name;

    explicit operator bool() const { return texture != nullptr; }
};

} // namespace engine
