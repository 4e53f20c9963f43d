/*
 * Fills one card of the list and cuts its texts to size. SetItem sends name and description
 * through Show, which first limits the characters with Shorten and then, when fonts are bound, the
 * measured space with Fit. The picture comes separately through SetImage, since it may arrive
 * later.
 */
#include "online/OurGameItem.h"

#include "engine/FontLibrary.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/TextLayout.h"
#include "online/OurGameItemBtn.h"

std::string OurGameItem::Shorten(std::string_view text, size_t maxChars)
{
    size_t chars = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // UTF-8 continuation bytes have 10 as their top bits, so only first bytes count: "é" is C3
        // A9, where C3 counts and A9 is skipped.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            continue; // inside a character
        // Tested only when a further character begins, so a text of exactly maxChars stays whole.
        // With a limit of 3, "abcd" becomes "abc…", the ellipsis coming on top of the limit.
        if (chars == maxChars)
            return std::string(text.substr(0, i)) + "\xE2\x80\xA6";
        ++chars;
    }
    return std::string(text);
}

std::string OurGameItem::Fit(
    const std::string& text, size_t maxLines, int width, const std::function<int(const std::string&)>& measure)
{
    static const std::string ELLIPSIS = "\xE2\x80\xA6";
    const auto fits = [&](const std::string& candidate) {
        if (maxLines <= 1)
            return measure(candidate) <= width;
        return engine::TextLayout::Lines(candidate, true, width, measure).size() <= maxLines;
    };
    if (fits(text))
        return text;
    std::string kept = text;
    while (!kept.empty()) {
        // Steps back to the first byte of the last character, so a cut never leaves half a
        // character. Each round removes at least one, which ends the loop.
        size_t cut = kept.size() - 1;
        while (cut > 0 && (static_cast<unsigned char>(kept[cut]) & 0xC0) == 0x80)
            --cut;
        kept.resize(cut);
        // Spaces before the cut go too: "one two" shrinks through "one t…" to "one…", not "one …".
        while (!kept.empty() && kept.back() == ' ')
            kept.pop_back();
        if (fits(kept + ELLIPSIS))
            return kept + ELLIPSIS;
    }
    return ELLIPSIS;
}

void OurGameItem::Show(engine::Text* text, const std::string& value, size_t maxChars, size_t maxLines)
{
    if (!text)
        return;
    std::string shown = Shorten(value, maxChars);
    if (m_parts.fonts) {
        const auto style = text->style == engine::Text::Style::Bold ? engine::FontLibrary::Style::Bold
                                                                    : engine::FontLibrary::Style::Regular;
        const float size = text->fontSize;
        engine::FontLibrary* fonts = m_parts.fonts;
        // A label stretched over its element has no width of its own.
        const engine::GameObject& o = text->Object();
        // With stretched anchors size.x is the difference from the parent's width: a parent of 300
        // and a size.x of -20 give 280.
        const float width =
            o.rect.size.x + (o.rect.anchorMin.x != o.rect.anchorMax.x && o.Parent() ? o.Parent()->rect.size.x : 0);
        shown = Fit(shown, maxLines, static_cast<int>(width), [fonts, size, style](const std::string& s) {
            int w = 0, h = 0;
            fonts->Measure(s, size, style, w, h);
            return w;
        });
    }
    text->text = shown;
}

void OurGameItem::SetItem(const JsonData::OurgameJson& itemData)
{
    Show(m_parts.nameText, itemData.name, MAX_NAME_CHARS, MAX_NAME_LINES);
    Show(m_parts.descText, itemData.description, MAX_DESC_CHARS, MAX_DESC_LINES);
    if (m_parts.btn)
        m_parts.btn->SetBtn(itemData);
}

void OurGameItem::SetImage(const engine::Sprite& sprite)
{
    if (!m_parts.gameImage)
        return;
    m_parts.gameImage->sprite = sprite;
    m_parts.gameImage->color = engine::Color::White();
}
