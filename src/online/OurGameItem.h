#pragma once

#include "engine/Component.h"
#include "engine/Sprite.h"
#include "online/JsonData.h"

#include <string>
#include <string_view>

namespace engine {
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

    engine::Image* m_gameImage = nullptr;
    engine::Text* m_nameText = nullptr;
    engine::Text* m_descText = nullptr;
    OurGameItemBtn* m_btn = nullptr;

    void SetItem(const JsonData::OurgameJson& itemData);
    void SetImage(const engine::Sprite& sprite);

    // At most `maxChars` characters of `text`, with "…" in place of the rest.
    static std::string Shorten(std::string_view text, size_t maxChars);
};
