#pragma once

#include "engine/Vec2.h"

namespace engine {

// Placement of a screen-space element inside its parent's rectangle. Units are logical
// screen pixels, origin bottom-left, y up. Anchors and pivot are fractions of the parent's
// and the element's own rectangle. With equal anchors the element's size is `size`; with
// stretched anchors `size` is added to the stretched span.
struct RectTransform {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 size{100, 100};
};

} // namespace engine
