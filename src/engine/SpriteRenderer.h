#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Sprite.h"

namespace engine {

// Draws a sprite at its world object's position through the scene's camera.
class SpriteRenderer : public Component {
public:
    Sprite sprite;
    Color color = Color::White();
    int sortingOrder = 0; // higher draws later; ties keep scene order
    bool flipX = false;
};

} // namespace engine
