#include "widgets/Caption.h"

#include "engine/FontLibrary.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "platform/Services.h"
#include "platform/SystemLanguage.h"
#include "widgets/UiParts.h"

#include <algorithm>
#include <cmath>
#include <string>

int Caption::Slot(const platform::SystemLanguage* language)
{
    const int slot = language ? LanguageText::SlotOf(language->Parts()) : 0;
    return std::clamp(slot, 0, LanguageText::LANGUAGE_COUNT - 1);
}

const char* Caption::Pick(const Label& label, int slot)
{
    return label[static_cast<size_t>(std::clamp(slot, 0, LanguageText::LANGUAGE_COUNT - 1))];
}

const char* Caption::Pick(const Label& label, const platform::SystemLanguage* language)
{
    return Pick(label, Slot(language));
}

void Caption::Fit(engine::Text& text, engine::FontLibrary* fonts, float width)
{
    if (!fonts || text.text.empty())
        return;
    const auto style =
        text.style == engine::Text::Style::Bold ? engine::FontLibrary::Style::Bold : engine::FontLibrary::Style::Regular;
    int widest = 0;
    size_t start = 0;
    while (start <= text.text.size()) {
        size_t end = text.text.find('\n', start);
        if (end == std::string::npos)
            end = text.text.size();
        int w = 0, h = 0;
        if (end > start && fonts->Measure(text.text.substr(start, end - start), text.fontSize, style, w, h))
            widest = std::max(widest, w);
        start = end + 1;
    }
    const float drawn = static_cast<float>(widest) + 2 * text.outlineWidth;
    if (drawn > width && drawn > 0)
        text.fontSize = std::floor(text.fontSize * width / drawn);
}

engine::Text& Caption::Add(engine::Scene& scene, const platform::Services& services, engine::GameObject& parent,
                           const Label& label, float fontSize, engine::Color color, engine::Vec2 offset, float outline)
{
    engine::Text& text = UiParts::Label(scene, parent, Pick(label, services.language), fontSize, color, offset);
    if (outline > 0) {
        text.outline = UiParts::INK;
        text.outlineWidth = outline;
    }
    Fit(text, services.fonts, parent.rect.size.x);
    return text;
}
