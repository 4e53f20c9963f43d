#pragma once

#include "engine/Color.h"
#include "engine/Component.h"

#include <string>

namespace engine {

// A screen-space text laid out in its element's rectangle. The renderer caches the
// rendered string and renders it again only when a field changes.
class Text : public Component {
public:
    enum class Align { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
    enum class Style { Regular, Bold };

    std::string text;          // UTF-8; "\n" breaks lines
    float fontSize = 32;       // design pixels
    Color color = Color::White();
    Align align = Align::Center;
    Style style = Style::Bold;
    bool wrap = false;         // wrap at the rectangle's width
    Color outline = Color::Clear();
    float outlineWidth = 0;    // design pixels; 0 for none
    Color shadow = Color::Clear(); // drawn 3 px below when not clear
};

} // namespace engine
