#pragma once

#include "engine/FontLibrary.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "engine/TextLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

// Every text shown on the screen, as laid out by the renderer's own rules, lies inside its
// box; `where` names the text that does not. With `mayWrap`, a text set to wrap may take more
// lines than it has breaks, as long as they fit the box's height.
inline void ExpectTextsFit(
    const engine::GameObject& o, engine::FontLibrary& fonts, const std::string& where, bool mayWrap = false)
{
    if (!o.ActiveSelf())
        return;
    if (const auto* t = o.Get<engine::Text>(); t && !t->text.empty()) {
        const auto style = t->style == engine::Text::Style::Bold ? engine::FontLibrary::Style::Bold
                                                                 : engine::FontLibrary::Style::Regular;
        const engine::Rect box = o.ScreenRect();
        int w = 0, lineHeight = 0;
        fonts.Measure(" ", t->fontSize, style, w, lineHeight);
        const auto lines = engine::TextLayout::Lines(t->text, t->wrap, int(box.w), [&](const std::string& line) {
            int lw = 0, lh = 0;
            fonts.Measure(line, t->fontSize, style, lw, lh);
            lineHeight = std::max(lineHeight, lh);
            return lw;
        });
        // Each text is broken where its words are; a break of the wrap's own splits a phrase.
        if (!(mayWrap && t->wrap)) {
            EXPECT_EQ(lines.size(), size_t(std::count(t->text.begin(), t->text.end(), '\n') + 1))
                << where << ": '" << t->text << "' wraps";
        }
        for (const std::string& line : lines) {
            int lw = 0, lh = 0;
            fonts.Measure(line, t->fontSize, style, lw, lh);
            EXPECT_LE(float(lw) + 2 * t->outlineWidth, box.w) << where << ": '" << line << "' is wider than its box";
        }
        EXPECT_LE(float(lineHeight * int(lines.size())), box.h + 4) << where << ": '" << t->text << "' is too tall";
    }
    for (const auto& child : o.Children())
        ExpectTextsFit(*child, fonts, where, mayWrap);
}
