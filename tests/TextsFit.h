#pragma once

#include "engine/FontLibrary.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "engine/TextLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

// The smallest type any screen may draw in design pixels (the smallest captions are 16).
constexpr float MIN_READABLE_FONT = 12;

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
        // Fitting a text to a box of no width shrinks it to a speck that "fits".
        EXPECT_GE(t->fontSize, MIN_READABLE_FONT) << where << ": '" << t->text << "' is too small to read";
    }
    for (const auto& child : o.Children())
        ExpectTextsFit(*child, fonts, where, mayWrap);
}

// No two texts of a screen that stand on one line run into each other: each is laid out by
// its alignment in its box, and two whose middles are less than half a line apart must
// leave their widths apart.
inline void ExpectTextsApart(const engine::GameObject& root, engine::FontLibrary& fonts, const std::string& where)
{
    struct Drawn {
        std::string text;
        float left, right, middle, size;
    };
    std::vector<Drawn> drawn;
    std::function<void(const engine::GameObject&)> collect = [&](const engine::GameObject& o) {
        if (!o.ActiveSelf())
            return;
        if (const auto* t = o.Get<engine::Text>(); t && !t->text.empty()) {
            const auto style = t->style == engine::Text::Style::Bold ? engine::FontLibrary::Style::Bold
                                                                     : engine::FontLibrary::Style::Regular;
            const engine::Rect box = o.ScreenRect();
            int widest = 0;
            for (const std::string& line :
                engine::TextLayout::Lines(t->text, t->wrap, int(box.w), [&](const std::string& l) {
                    int w = 0, h = 0;
                    fonts.Measure(l, t->fontSize, style, w, h);
                    return w;
                })) {
                int w = 0, h = 0;
                fonts.Measure(line, t->fontSize, style, w, h);
                widest = std::max(widest, w);
            }
            const float w = float(widest) + 2 * t->outlineWidth;
            using A = engine::Text::Align;
            const bool left = t->align == A::TopLeft || t->align == A::Left || t->align == A::BottomLeft;
            const bool right = t->align == A::TopRight || t->align == A::Right || t->align == A::BottomRight;
            const float x = left ? box.x : right ? box.x + box.w - w : box.x + (box.w - w) / 2;
            drawn.push_back({t->text, x, x + w, box.y + box.h / 2, t->fontSize});
        }
        for (const auto& child : o.Children())
            collect(*child);
    };
    collect(root);
    for (size_t i = 0; i < drawn.size(); ++i)
        for (size_t j = i + 1; j < drawn.size(); ++j) {
            const Drawn& a = drawn[i];
            const Drawn& b = drawn[j];
            const bool sameLine = std::abs(a.middle - b.middle) < std::min(a.size, b.size) / 2;
            const float overlap = std::min(a.right, b.right) - std::max(a.left, b.left);
            EXPECT_FALSE(sameLine && overlap > 0) << where << ": '" << a.text << "' runs into '" << b.text << "'";
        }
}
