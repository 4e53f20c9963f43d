#pragma once

#include "engine/Color.h"
#include "engine/Vec2.h"

namespace engine {

// The scene's orthographic camera. `size` is half the visible height in world units; at
// the design height of 1136 pixels a size of 5.68 gives 100 pixels to the unit.
struct Camera {
    Vec2 position{0, 0};
    float size = 5.68f;
    Color background = Color::FromHex(0x2b2d42);
};

} // namespace engine
