/*
 * Draws text through the renderer and inspects the resulting pixels, then checks line breaking and
 * missing fonts without a renderer. The fixture attaches a font library to the renderer, and each
 * picture test changes a label between frames and compares what was drawn. Line breaking uses a
 * made-up measure of 10 pixels a character, so its expected lines can be worked out by hand and do
 * not depend on installed fonts.
 */
#include "RenderFixture.h"

#include "engine/Text.h"
#include "engine/TextCache.h"
#include "engine/TextLayout.h"
#include "engine/TtfFontLibrary.h"

#include <cstring>

using namespace engine;
using namespace rendertest;

namespace {

class RenderText : public Render {
protected:
    void SetUp() override
    {
        Render::SetUp();
        fonts = std::make_unique<TtfFontLibrary>();
        // Machines without the needed fonts skip these tests instead of failing them.
        if (!fonts->Problem().empty())
            GTEST_SKIP() << fonts->Problem();
        renderer->SetFonts(fonts.get());
    }
    void TearDown() override
    {
        // The renderer has to let go of the fonts before this fixture's members are destroyed, or
        // it would keep a dangling pointer. It may be null when setup ended early.
        if (renderer)
            renderer->SetFonts(nullptr);
    }
    // Anchors and pivot all sit at the origin corner, so r can be given directly in the scene's
    // coordinates. The scene owns the object behind the returned reference.
    Text& Label(Scene& s, Rect r, const std::string& string)
    {
        GameObject& o = s.CreateUI("label");
        o.rect.anchorMin = o.rect.anchorMax = o.rect.pivot = {0, 0};
        o.rect.anchoredPosition = {r.x, r.y};
        o.rect.size = {r.w, r.h};
        Text& t = o.Add<Text>();
        t.text = string;
        return t;
    }
    std::unique_ptr<TtfFontLibrary> fonts;
};

TEST_F(RenderText, CjkAndHangulComeFromTheFallbackFaces)
{
    // A private-use character stands in for a glyph the fonts lack, giving a picture to compare
    // real letters with.
    SurfacePtr missing(fonts->RenderLine("\xEE\x80\x80", 32, FontLibrary::Style::Bold, Color::White())); // U+E000
    for (const char* word : {"\xEC\x95\x88", "\xE4\xBD\xA0", "\xE3\x81\x82"}) { // 안 你 あ
        SurfacePtr s(fonts->RenderLine(word, 32, FontLibrary::Style::Bold, Color::White()));
        ASSERT_TRUE(s) << word;
        // Sizes are compared before the pixels so that memcmp reads equal amounts from both
        // surfaces.
        const bool sameAsMissing = missing && s->w == missing->w && s->h == missing->h &&
                                   memcmp(s->pixels, missing->pixels, size_t(s->pitch) * size_t(s->h)) == 0;
        EXPECT_FALSE(sameAsMissing) << word << " drawn as a missing glyph";
    }
    int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    ASSERT_TRUE(fonts->Measure("Hello", 32, FontLibrary::Style::Bold, w1, h1));
    ASSERT_TRUE(fonts->Measure("Hello \xEC\x95\x88\xEB\x85\x95", 32, FontLibrary::Style::Bold, w2, h2));
    EXPECT_GT(w2, w1);
    EXPECT_GE(h2, h1) << "a fallback face may make a line taller, never shorter";
}

TEST_F(RenderText, AlignsInItsRectangleAndRendersOnlyWhenChanged)
{
    const Rect area{100, 300, 440, 300};
    Text* text = nullptr;
    Build([&](Scene& s) { text = &Label(s, area, "Hi"); });
    struct Case {
        Text::Align align;
        // The y axis points up, so the bottom half has the smaller y. The bottom value is not used
        // for Left, which is checked against the middle row instead.
        bool left, bottom; // which half of the rectangle the letters fall in
    };
    const Case cases[] = {{Text::Align::TopLeft, true, false},
                          {Text::Align::BottomRight, false, true},
                          {Text::Align::Left, true, false}};
    for (const Case& c : cases) {
        text->align = c.align;
        const Picture p = Frame();
        const Rect e = p.Extent(Of(kBackground), area);
        ASSERT_GT(e.w, 5) << int(c.align);
        EXPECT_EQ(e.x + e.w / 2 < area.Center().x, c.left) << int(c.align);
        if (c.align != Text::Align::Left)
            EXPECT_EQ(e.y + e.h / 2 < area.Center().y, c.bottom) << int(c.align);
        else
            EXPECT_NEAR(e.y + e.h / 2, area.Center().y, 12) << "middle row";
    }

    // Taken after the alignment changes have been drawn, so later differences come from the steps
    // below: none for idle frames or a new alpha, exactly one for a new string.
    const unsigned long long renders = renderer->Texts().Renders();
    Frame();
    Frame();
    EXPECT_EQ(renderer->Texts().Renders(), renders) << "an unchanged text is not rendered again";
    text->color.a = 0.5f;
    Frame();
    EXPECT_EQ(renderer->Texts().Renders(), renders) << "alpha is applied when drawing";
    text->text = "Hi!";
    Frame();
    EXPECT_EQ(renderer->Texts().Renders(), renders + 1);
}

TEST_F(RenderText, WrapsOutlinesAndShadows)
{
    const Rect area{100, 300, 200, 400};
    Text* text = nullptr;
    Build([&](Scene& s) {
        text = &Label(s, area, "tiles merge into bigger tiles");
        text->fontSize = 28;
    });
    const Picture one = Frame();
    // Measured over the whole picture, since an unwrapped line runs outside its own rectangle.
    const Rect line = one.Extent(Of(kBackground), {0, 0, 640, 1136});
    EXPECT_GT(line.w, area.w) << "without wrapping the line runs past the rectangle";
    text->wrap = true;
    const Picture wrapped = Frame();
    const Rect block = wrapped.Extent(Of(kBackground), {0, 0, 640, 1136});
    EXPECT_LE(block.w, area.w);
    EXPECT_GT(block.h, 2.5f * line.h) << "three lines or more";

    // Plain red letters over the blue background: every pixel is a mix of the two.
    text->color = Color::FromHex(0xff0000);
    const Picture red = Frame();
    int stray = 0;
    // The half-pixel offset samples pixel centres.
    for (float y = area.y + 0.5f; y < area.y + area.h; ++y)
        for (float x = area.x + 0.5f; x < area.x + area.w; ++x) {
            const Rgba c = red.At(x, y);
            // Blending red into the background cannot raise green or blue, so an increase would
            // mean another colour was drawn. The margin of 2 absorbs rounding.
            stray += c.g > Of(kBackground).g + 2 || c.b > Of(kBackground).b + 2 ? 1 : 0;
        }
    EXPECT_EQ(stray, 0) << "no outline or shadow unless asked for";

    const int plain = red.CountNot(Of(kBackground), area);
    text->outline = Color::Black();
    text->outlineWidth = 3;
    text->shadow = Color::Black();
    const Picture styled = Frame();
    EXPECT_GT(styled.CountNot(Of(kBackground), area), plain * 3 / 2) << "outline and shadow add pixels";
}

TEST(TextLayoutTest, BreaksAtSpacesAndAnywhereInHanAndKana)
{
    // Every character is 10 pixels wide.
    const TextLayout::Measure measure = [](const std::string& s) {
        int n = 0;
        // Counts the bytes that do not continue a UTF-8 sequence, so a three-byte character still
        // measures 10.
        for (unsigned char c : s)
            n += (c & 0xC0) != 0x80 ? 1 : 0;
        return n * 10;
    };
    using Lines = std::vector<std::string>;
    // "aaa bbb" is 70 wide and fits in 75, while adding " ccc" would make 110.
    EXPECT_EQ(TextLayout::Lines("aaa bbb ccc", true, 75, measure), (Lines{"aaa bbb", "ccc"}));
    EXPECT_EQ(TextLayout::Lines("aaa bbb ccc", false, 75, measure), (Lines{"aaa bbb ccc"}));
    // With wrapping off the width of 0 is ignored, "\r\n" counts as one break and the blank line
    // is kept.
    EXPECT_EQ(TextLayout::Lines("one\ntwo\r\n\nthree", false, 0, measure), (Lines{"one", "two", "", "three"}));
    EXPECT_EQ(TextLayout::Lines("\xE4\xBD\xA0\xE5\xA5\xBD\xE4\xB8\x96\xE7\x95\x8C", true, 25, measure),
              (Lines{"\xE4\xBD\xA0\xE5\xA5\xBD", "\xE4\xB8\x96\xE7\x95\x8C"})); // 你好 / 世界
    EXPECT_EQ(TextLayout::Lines("연결 상태를 확인해 주세요", true, 75, measure), (Lines{"연결 상태를", "확인해 주세요"}))
        << "Korean breaks between words, never inside one";
    // Four characters are exactly 40 wide, so a line may fill the limit completely.
    EXPECT_EQ(TextLayout::Lines("연결상태를확인", true, 40, measure), (Lines{"연결상태", "를확인"}))
        << "a Korean word wider than the line breaks between characters";
    EXPECT_EQ(TextLayout::Lines("abcdefgh", true, 30, measure), (Lines{"abc", "def", "gh"}))
        << "a word wider than the line breaks between characters";
    EXPECT_EQ(TextLayout::Lines("aa    bb", true, 30, measure), (Lines{"aa", "bb"})) << "spaces at a break vanish";
    EXPECT_EQ(TextLayout::Lines("", true, 30, measure), (Lines{""}));
}

TEST(FontLibraryTest, NoFontNamesThePackages)
{
    // The message names the standard packages whatever families were asked for. Measuring and
    // rendering then report failure through their return values.
    TtfFontLibrary none(std::vector<TtfFontLibrary::Family>{{"No Such Family tilehaven", "fonts-none"}});
    EXPECT_EQ(none.Problem(), "no usable font: install fonts-comfortaa, fonts-droid-fallback and fonts-nanum "
                              "(apt-get install fonts-comfortaa fonts-droid-fallback fonts-nanum)");
    int w = 1, h = 1;
    EXPECT_FALSE(none.Measure("text", 20, FontLibrary::Style::Regular, w, h));
    EXPECT_EQ(none.RenderLine("text", 20, FontLibrary::Style::Regular, Color::White()), nullptr);
}

} // namespace
