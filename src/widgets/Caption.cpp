/*
 * Fetches texts in the player's language and shrinks labels until they fit a width. Add makes a
 * label, sets its outline and passes it to Fit, which measures the text line by line and lowers
 * the font size. FitEach runs Fit over a set of texts and keeps the smallest size that results.
 */
#include "widgets/Caption.h"

#include "engine/FontLibrary.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "platform/Services.h"
#include "platform/Translations.h"
#include "widgets/UiParts.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <string>

std::string Caption::Text(
    const platform::Translations* translations, CustomEnum::LanguageTextType type, const LanguageText::Args& args)
{
    return LanguageText::Get(translations, type, args);
}

std::string Caption::Upper(
    const platform::Translations* translations, CustomEnum::LanguageTextType type, const LanguageText::Args& args)
{
    return translations ? translations->Upper(Text(translations, type, args)) : std::string();
}

void Caption::Fit(engine::Text& text, engine::FontLibrary* fonts, float width)
{
    if (!fonts || text.text.empty())
        return;
    const auto style = text.style == engine::Text::Style::Bold ? engine::FontLibrary::Style::Bold
                                                               : engine::FontLibrary::Style::Regular;
    auto drawnWidth = [&] {
        int widest = 0;
        size_t start = 0;
        // For "AB\nCDE" the lines are 0 to 2 and 3 to 6; start then becomes 7, past the size of 6,
        // and the loop ends. Empty lines are not measured.
        while (start <= text.text.size()) {
            size_t end = text.text.find('\n', start);
            if (end == std::string::npos)
                end = text.text.size();
            int w = 0, h = 0;
            if (end > start && fonts->Measure(text.text.substr(start, end - start), text.fontSize, style, w, h))
                widest = std::max(widest, w);
            start = end + 1;
        }
        return static_cast<float>(widest) + 2 * text.outlineWidth;
    };
    // Glyphs are hinted to whole pixels, so a size scaled down in proportion can still be a
    // pixel too wide: the next size down is tried then.
    for (float drawn = drawnWidth(); drawn > width && drawn > 0 && text.fontSize > 1; drawn = drawnWidth()) {
        const float scaled = std::floor(text.fontSize * width / drawn);
        // The outline does not shrink with the font, so one pass may not do. With width 100,
        // outline 5 and glyphs 150 wide at size 40, the drawn 160 gives size 25; the glyphs then
        // take about 94, 104 in all, and the next pass gives 24. Going down by at least 1 each
        // time makes the loop end.
        text.fontSize = std::max(1.0f, std::min(scaled, text.fontSize - 1));
    }
}

void Caption::FitEach(
    engine::Text& text, engine::FontLibrary* fonts, float width, const std::vector<std::string>& texts)
{
    const std::string shown = text.text;
    const float largest = text.fontSize;
    float size = largest;
    for (const std::string& each : texts) {
        text.text = each;
        // Each text starts from the full size, so the result does not depend on their order. An
        // empty list leaves the size as it was.
        text.fontSize = largest;
        Fit(text, fonts, width);
        size = std::min(size, text.fontSize);
    }
    text.text = shown;
    text.fontSize = size;
}

engine::Text& Caption::Add(engine::Scene& scene, const platform::Services& services, engine::GameObject& parent,
    CustomEnum::LanguageTextType type, float fontSize, engine::Color color, engine::Vec2 offset, float outline)
{
    engine::Text& text = UiParts::Label(scene, parent, Text(services.translations, type), fontSize, color, offset);
    if (outline > 0) {
        text.outline = UiParts::INK;
        text.outlineWidth = outline;
    }
    // Comes after the outline is set, because Fit counts it. The width is the parent's own rect
    // size, so that must be set before this call.
    Fit(text, services.fonts, parent.rect.size.x);
    return text;
}
