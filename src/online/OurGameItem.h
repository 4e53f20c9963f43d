#pragma once

#include "engine/Component.h"
#include "engine/Sprite.h"
#include "online/JsonData.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine {
class FontLibrary;
class Image;
class Text;
} // namespace engine

class OurGameItemBtn;

// One entry of the cross-promotion list: the game's picture, name and description on a
// card, and the button that opens its page.
class OurGameItem : public engine::Component {
public:
    // The texts come from the server; longer ones are cut so a card never overflows.
    static constexpr size_t MAX_NAME_CHARS = 28;
    static constexpr size_t MAX_DESC_CHARS = 90;

    struct Parts {
        engine::Image* gameImage = nullptr;
        engine::Text* nameText = nullptr;
        engine::Text* descText = nullptr;
        OurGameItemBtn* btn = nullptr;
        // Measures the texts so they fit their rectangles; without it they are cut by length
        // only.
        engine::FontLibrary* fonts = nullptr;
    };
    void Bind(const Parts& parts) { m_parts = parts; }
    const Parts& GetParts() const { return m_parts; }

    static constexpr size_t MAX_NAME_LINES = 1, MAX_DESC_LINES = 3;

    void SetItem(const JsonData::OurgameJson& itemData);
    void SetImage(const engine::Sprite& sprite);

    // At most `maxChars` characters of `text`, with "…" in place of the rest.
    static std::string Shorten(std::string_view text, size_t maxChars);
    // `text` cut with "…" until it takes at most `maxLines` lines of `width` pixels (one line
    // is not wrapped), as `measure` sizes a piece of a line.
    static std::string Fit(
        const std::string& text, size_t maxLines, int width, const std::function<int(const std::string&)>& measure);

private:
    void Show(engine::Text* text, const std::string& value, size_t maxChars, size_t maxLines);

    Parts m_parts;
};
