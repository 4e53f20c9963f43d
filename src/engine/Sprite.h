#pragma once

#include "engine/Vec2.h"

#include <memory>
#include <string>

struct SDL_Texture;

namespace engine {

// A picture ready to draw: a texture rasterised at the window's pixel scale, and the size
// it has on the design screen. Copies share the texture.
struct Sprite {
    std::shared_ptr<SDL_Texture> texture;
    Vec2 size;                 // design pixels
    Vec2 pivot{0.5f, 0.5f};    // fraction of the size, (0, 0) bottom-left
    std::string name;

    explicit operator bool() const { return texture != nullptr; }
};

} // namespace engine
