#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Sprite.h"

namespace engine {

// A screen-space picture filling its element's rectangle. Without a sprite it draws a
// plain rectangle of its colour (rounded when cornerRadius > 0).
class Image : public Component {
public:
    enum class Fill { None, Horizontal, Vertical, Radial };

    Sprite sprite;
    Color color = Color::White();
    Fill fill = Fill::None;
    float fillAmount = 1;      // 0..1 of the fill
    bool preserveAspect = false;
    float cornerRadius = 0;    // design pixels, for sprite-less rectangles
    bool takesHits = false;    // catches presses (panels of popups do)

    bool TakesHits() const override { return takesHits; }
};

} // namespace engine
