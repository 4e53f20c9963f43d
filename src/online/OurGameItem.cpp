#include "online/OurGameItem.h"

#include "engine/Image.h"
#include "engine/Text.h"
#include "online/OurGameItemBtn.h"

std::string OurGameItem::Shorten(std::string_view text, size_t maxChars)
{
    size_t chars = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            continue; // inside a character
        if (chars == maxChars)
            return std::string(text.substr(0, i)) + "\xE2\x80\xA6";
        ++chars;
    }
    return std::string(text);
}

void OurGameItem::SetItem(const JsonData::OurgameJson& itemData)
{
    if (m_nameText)
        m_nameText->text = Shorten(itemData.name, MAX_NAME_CHARS);
    if (m_descText)
        m_descText->text = Shorten(itemData.description, MAX_DESC_CHARS);
    if (m_btn)
        m_btn->SetBtn(itemData);
}

void OurGameItem::SetImage(const engine::Sprite& sprite)
{
    if (!m_gameImage)
        return;
    m_gameImage->sprite = sprite;
    m_gameImage->color = engine::Color::White();
}
