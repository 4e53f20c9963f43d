#include "engine/Engine.h"
#include "engine/EventPump.h"
#include "engine/Image.h"
#include "engine/SdlRenderer.h"
#include "engine/SpriteRenderer.h"
#include "engine/SpriteTexture.h"
#include "engine/SvgSpriteLibrary.h"
#include "engine/Text.h"
#include "engine/TextCache.h"
#include "engine/TextLayout.h"
#include "engine/TtfFontLibrary.h"
#include "engine/Viewport.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Rgba& c)
{
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

bool Near(Rgba a, Rgba b, int tolerance = 2)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

Rgba Of(Color c)
{
    return {c.R8(), c.G8(), c.B8(), 255};
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// A captured frame read in logical pixels (origin bottom-left).
struct Picture {
    SurfacePtr surface;
    float scale = 1;

    Rgba At(float x, float y) const
    {
        const int px = int(x * scale), py = int((Viewport::kHeight - y) * scale);
        const auto* p = static_cast<const Uint8*>(surface->pixels) + py * surface->pitch + px * 4;
        return {p[0], p[1], p[2], p[3]}; // RGBA32
    }
    // Pixels inside the logical rectangle that differ from `background`.
    int CountNot(Rgba background, Rect r) const
    {
        int n = 0;
        for (float y = r.y + 0.5f; y < r.y + r.h; y += 1 / scale)
            for (float x = r.x + 0.5f; x < r.x + r.w; x += 1 / scale)
                n += Near(At(x, y), background, 8) ? 0 : 1;
        return n;
    }
    // The bounding box of those pixels.
    Rect Extent(Rgba background, Rect r) const
    {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (float y = r.y + 0.5f; y < r.y + r.h; y += 1)
            for (float x = r.x + 0.5f; x < r.x + r.w; x += 1)
                if (!Near(At(x, y), background, 8)) {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x);
                    y1 = std::max(y1, y);
                }
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

GameObject& Box(Scene& s, const char* name, Rect r, Color color, GameObject* parent = nullptr)
{
    GameObject& o = s.CreateUI(name, parent);
    o.rect.anchorMin = o.rect.anchorMax = {0, 0};
    o.rect.pivot = {0, 0};
    o.rect.anchoredPosition = {r.x, r.y};
    o.rect.size = {r.w, r.h};
    o.Add<Image>().color = color;
    return o;
}

SurfacePtr Solid(int w, int h, Color c)
{
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, c.R8(), c.G8(), c.B8(), c.A8()));
    return s;
}

// Collects what the engine logs, so a test can look for a message.
class LogCapture {
public:
    LogCapture()
    {
        SDL_LogGetOutputFunction(&m_previous, &m_previousData);
        SDL_LogSetOutputFunction(&LogCapture::Write, this);
    }
    ~LogCapture() { SDL_LogSetOutputFunction(m_previous, m_previousData); }
    int Count(const std::string& part) const
    {
        int n = 0;
        for (const auto& line : lines)
            n += line.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
    std::vector<std::string> lines;

private:
    static void Write(void* self, int, SDL_LogPriority, const char* message)
    {
        static_cast<LogCapture*>(self)->lines.emplace_back(message);
    }
    SDL_LogOutputFunction m_previous = nullptr;
    void* m_previousData = nullptr;
};

constexpr Color kBackground = Color::FromRgb8(0x33, 0x66, 0x99);

class Render : public ::testing::Test {
protected:
    void SetUp() override { Start(1); }
    void Start(int scale)
    {
        engine.reset();
        renderer.reset();
        std::string error;
        renderer = SdlRenderer::CreateHeadless(scale, error);
        ASSERT_TRUE(renderer) << error;
        engine = std::make_unique<Engine>();
        engine->GetTime().SetFixedStep(1.0f / 60);
        engine->SetRenderer(renderer.get());
    }
    Scene& Build(const std::function<void(Scene&)>& build)
    {
        engine->RegisterScene("S", [&](Scene& s) {
            s.camera.background = kBackground;
            build(s);
        });
        return engine->LoadScene("S");
    }
    Picture Frame()
    {
        engine->Step(0);
        Picture p{SurfacePtr(renderer->CaptureFrame()), renderer->PixelScale()};
        EXPECT_TRUE(p.surface);
        return p;
    }
    // Declared first so it outlives the engine's sprites.
    std::unique_ptr<SdlRenderer> renderer;
    std::unique_ptr<Engine> engine;
};

TEST_F(Render, LayersAndElementsLandAtTheirPlaces)
{
    SvgSpriteLibrary sprites(*renderer, "/nonexistent");
    const Color red = Color::FromHex(0xff0000), green = Color::FromHex(0x00ff00), blue = Color::FromHex(0x0000ff);
    const Color yellow = Color::FromHex(0xffff00), white = Color::White();
    SurfacePtr pixel = Solid(8, 8, Color::White());
    GameObject* fading = nullptr;
    Build([&](Scene& s) {
        Box(s, "red", {40, 900, 100, 80}, red);
        Box(s, "hidden", {500, 900, 60, 60}, yellow).SetActive(false);
        // Scaled twice about its centre: 100 x 100 at (270, 550) is drawn over (220..420, 500..700).
        GameObject& scaled = Box(s, "scaled", {270, 550, 100, 100}, yellow);
        scaled.rect.pivot = {0.5f, 0.5f};
        scaled.rect.anchoredPosition = {320, 600};
        scaled.localScale = {2, 2, 1};
        // World sprites: 40 x 40 design pixels at (1, -2) units → centred at (420, 368).
        GameObject& top = s.CreateObject("top");
        top.localPosition = {1.2f, -2};
        auto& topSprite = top.Add<SpriteRenderer>();
        topSprite.sprite = sprites.FromSurface(pixel.get(), {40, 40}, "pixel");
        topSprite.color = blue;
        topSprite.sortingOrder = 5; // made first, drawn last
        GameObject& under = s.CreateObject("under");
        under.localPosition = {1, -2};
        auto& underSprite = under.Add<SpriteRenderer>();
        underSprite.sprite = sprites.FromSurface(pixel.get(), {40, 40}, "pixel");
        underSprite.color = green;
        // The fader darkens a strip over a red box; the dialog layer is above both.
        Box(s, "under fader", {40, 20, 100, 50}, red);
        fading = &Box(s, "fader", {0, 0, 640, 100}, {0, 0, 0, 0.5f}, &engine->FaderLayer());
        Box(s, "dialog", {60, 30, 20, 20}, white, &engine->DialogLayer());
    });
    Box(engine->PersistentScene(), "persistent", {100, 900, 20, 20}, green);

    const Picture p = Frame();
    EXPECT_EQ(p.At(600, 1100), Of(kBackground)) << "background";
    EXPECT_EQ(p.At(45, 905), Of(red)) << "inside the image, near its corner";
    EXPECT_EQ(p.At(135, 975), Of(red));
    EXPECT_EQ(p.At(145, 905), Of(kBackground)) << "just right of the image";
    EXPECT_EQ(p.At(45, 985), Of(kBackground)) << "just above the image";
    EXPECT_EQ(p.At(110, 910), Of(green)) << "the persistent canvas draws over the scene's";
    EXPECT_EQ(p.At(530, 930), Of(kBackground)) << "a hidden element is not drawn";
    EXPECT_EQ(p.At(225, 505), Of(yellow)) << "scaled about its pivot";
    EXPECT_EQ(p.At(415, 695), Of(yellow));
    EXPECT_EQ(p.At(215, 600), Of(kBackground));
    EXPECT_EQ(p.At(320, 705), Of(kBackground));
    EXPECT_EQ(p.At(405, 368), Of(green)) << "world sprite through the camera";
    EXPECT_EQ(p.At(430, 368), Of(blue)) << "the higher sorting order is drawn on top";
    EXPECT_EQ(p.At(455, 368), Of(blue));
    EXPECT_EQ(p.At(420, 392), Of(kBackground));
    EXPECT_TRUE(Near(p.At(100, 60), {128, 0, 0, 255})) << "half-black fader over red: " << p.At(100, 60);
    EXPECT_TRUE(Near(p.At(300, 50), {26, 51, 77, 255})) << "fader over the background: " << p.At(300, 50);
    EXPECT_EQ(p.At(70, 40), Of(white)) << "the dialog layer is over the fader";

    fading->SetActive(false);
    const Picture after = Frame();
    EXPECT_EQ(after.At(100, 60), Of(red));
}

TEST_F(Render, CameraMovesAndZoomsTheWorld)
{
    SvgSpriteLibrary sprites(*renderer, "/nonexistent");
    SurfacePtr pixel = Solid(4, 4, Color::White());
    Scene& scene = Build([&](Scene& s) {
        GameObject& o = s.CreateObject("dot");
        o.localPosition = {0, 0};
        o.Add<SpriteRenderer>().sprite = sprites.FromSurface(pixel.get(), {20, 20}, "dot");
    });
    scene.camera.position = {1, 0}; // the dot moves 100 px left
    scene.camera.size = 5.68f / 2;  // and everything doubles: 40 x 40
    const Picture p = Frame();
    EXPECT_EQ(p.At(320 - 200 + 18, 568), Of(Color::White()));
    EXPECT_EQ(p.At(320 - 200 - 18, 568), Of(Color::White()));
    EXPECT_EQ(p.At(320 - 200 + 22, 568), Of(kBackground));
    EXPECT_EQ(p.At(320, 568), Of(kBackground));
}

TEST_F(Render, FillsCutTheImage)
{
    const Color red = Color::FromHex(0xff0000);
    struct Case {
        Image::Fill fill;
        float amount;
        Vec2 inside;  // fractions of the 200 x 200 box
        Vec2 outside;
    };
    const Case cases[] = {
        {Image::Fill::Horizontal, 0.5f, {0.45f, 0.5f}, {0.55f, 0.5f}},
        {Image::Fill::Vertical, 0.25f, {0.5f, 0.2f}, {0.5f, 0.3f}},
        {Image::Fill::Radial, 0.25f, {0.75f, 0.75f}, {0.25f, 0.75f}}, // clockwise from the top
        {Image::Fill::Radial, 0.25f, {0.6f, 0.9f}, {0.75f, 0.25f}},
        {Image::Fill::Radial, 0.75f, {0.25f, 0.25f}, {0.25f, 0.75f}},
    };
    for (const Case& c : cases) {
        Image* image = nullptr;
        Build([&](Scene& s) { image = Box(s, "box", {100, 100, 200, 200}, red).Get<Image>(); });
        image->fill = c.fill;
        image->fillAmount = c.amount;
        const Picture p = Frame();
        const auto at = [&](Vec2 f) { return p.At(100 + 200 * f.x, 100 + 200 * f.y); };
        EXPECT_EQ(at(c.inside), Of(red)) << int(c.fill) << " " << c.amount;
        EXPECT_EQ(at(c.outside), Of(kBackground)) << int(c.fill) << " " << c.amount;
    }
}

TEST_F(Render, RoundedCornersAndTints)
{
    SvgSpriteLibrary sprites(*renderer, "/nonexistent");
    SurfacePtr white = Solid(4, 4, Color::White());
    Build([&](Scene& s) {
        Box(s, "rounded", {100, 100, 200, 100}, Color::White()).Get<Image>()->cornerRadius = 30;
        Image& tinted = *Box(s, "tinted", {400, 100, 100, 100}, {1, 0, 0, 0.5f}).Get<Image>();
        tinted.sprite = sprites.FromSurface(white.get(), {4, 4}, "white");
    });
    const Picture p = Frame();
    EXPECT_EQ(p.At(102, 102), Of(kBackground)) << "the corner is cut";
    EXPECT_EQ(p.At(298, 198), Of(kBackground));
    EXPECT_EQ(p.At(120, 120), Of(Color::White()));
    EXPECT_EQ(p.At(200, 102), Of(Color::White())) << "straight edges reach the rectangle (less a soft pixel)";
    EXPECT_EQ(p.At(200, 99), Of(kBackground));
    EXPECT_TRUE(Near(p.At(450, 150), {153, 51, 77, 255})) << "half-transparent red over the background: "
                                                          << p.At(450, 150);
}

TEST_F(Render, SvgSpritesAreRasterisedAtThePixelScaleAndShared)
{
    Start(2);
    const auto dir = std::filesystem::temp_directory_path() / ("tilehaven-render-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "svg" / "ui");
    std::ofstream(dir / "svg" / "ui" / "dot.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10">)"
           R"(<rect width="10" height="10" fill="#00ff00"/></svg>)";
    std::ofstream(dir / "svg" / "broken.svg") << "this is not a picture";
    SvgSpriteLibrary sprites(*renderer, dir.string());
    LogCapture log;

    Sprite natural = sprites.Load("ui/dot.svg");
    ASSERT_TRUE(natural);
    EXPECT_EQ(natural.size, Vec2(10, 10)) << "its own size in design pixels";
    EXPECT_EQ(natural.texture->width, 20) << "rasterised at pixel scale 2";
    Sprite big = sprites.Load("ui/dot.svg", {64, 64});
    EXPECT_EQ(big.texture->width, 128);
    EXPECT_EQ(sprites.Load("ui/dot.svg", {64, 64}).texture, big.texture) << "one picture per path and size";
    EXPECT_EQ(sprites.Rasterisations(), 2u);

    for (const char* bad : {"ui/missing.svg", "broken.svg"}) {
        Sprite s = sprites.Load(bad);
        EXPECT_FALSE(s) << bad;
        EXPECT_EQ(s.name, bad);
        sprites.Load(bad); // asked again: no second message
        EXPECT_EQ(log.Count((dir / "svg" / bad).string()), 1) << "the full path, once";
    }

    Build([&](Scene& s) {
        Box(s, "svg", {100, 100, 64, 64}, Color::White()).Get<Image>()->sprite = big;
        Box(s, "missing", {300, 100, 64, 64}, Color::White()).Get<Image>()->sprite = sprites.Load("ui/missing.svg");
    });
    const Picture p = Frame();
    EXPECT_EQ(p.At(132, 132), Of(Color::FromHex(0x00ff00)));
    EXPECT_EQ(p.At(332, 132), Of(kBackground)) << "a sprite that failed to load draws nothing";
    std::filesystem::remove_all(dir);
}

TEST_F(Render, SavesTheFrameAsPng)
{
    Build([&](Scene& s) { Box(s, "red", {0, 0, 320, 568}, Color::FromHex(0xff0000)); });
    const auto file = std::filesystem::temp_directory_path() / ("tilehaven-frame-" + std::to_string(getpid()) + ".png");
    EXPECT_FALSE(renderer->SavePng(file.string())) << "nothing drawn yet";
    engine->Step(0);
    ASSERT_TRUE(renderer->SavePng(file.string()));
    SurfacePtr loaded(IMG_Load(file.string().c_str()));
    ASSERT_TRUE(loaded) << IMG_GetError();
    EXPECT_EQ(loaded->w, 640);
    EXPECT_EQ(loaded->h, 1136);
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    const Picture p{std::move(rgba), 1};
    EXPECT_EQ(p.At(10, 10), Of(Color::FromHex(0xff0000)));
    EXPECT_EQ(p.At(630, 1130), Of(kBackground));
    std::filesystem::remove(file);
    EXPECT_FALSE(renderer->SavePng("/nonexistent-dir/frame.png"));
}

// ---- Text ----

class RenderText : public Render {
protected:
    void SetUp() override
    {
        Render::SetUp();
        fonts = std::make_unique<TtfFontLibrary>();
        if (!fonts->Problem().empty())
            GTEST_SKIP() << fonts->Problem();
        renderer->SetFonts(fonts.get());
    }
    void TearDown() override
    {
        if (renderer)
            renderer->SetFonts(nullptr);
    }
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
    SurfacePtr missing(fonts->RenderLine("\xEE\x80\x80", 32, FontLibrary::Style::Bold, Color::White())); // U+E000
    for (const char* word : {"\xEC\x95\x88", "\xE4\xBD\xA0", "\xE3\x81\x82"}) { // 안 你 あ
        SurfacePtr s(fonts->RenderLine(word, 32, FontLibrary::Style::Bold, Color::White()));
        ASSERT_TRUE(s) << word;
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
    for (float y = area.y + 0.5f; y < area.y + area.h; ++y)
        for (float x = area.x + 0.5f; x < area.x + area.w; ++x) {
            const Rgba c = red.At(x, y);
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

TEST(TextLayoutTest, BreaksAtSpacesAndAnywhereInCjk)
{
    // Every character is 10 pixels wide.
    const TextLayout::Measure measure = [](const std::string& s) {
        int n = 0;
        for (unsigned char c : s)
            n += (c & 0xC0) != 0x80 ? 1 : 0;
        return n * 10;
    };
    using Lines = std::vector<std::string>;
    EXPECT_EQ(TextLayout::Lines("aaa bbb ccc", true, 75, measure), (Lines{"aaa bbb", "ccc"}));
    EXPECT_EQ(TextLayout::Lines("aaa bbb ccc", false, 75, measure), (Lines{"aaa bbb ccc"}));
    EXPECT_EQ(TextLayout::Lines("one\ntwo\r\n\nthree", false, 0, measure), (Lines{"one", "two", "", "three"}));
    EXPECT_EQ(TextLayout::Lines("\xE4\xBD\xA0\xE5\xA5\xBD\xE4\xB8\x96\xE7\x95\x8C", true, 25, measure),
              (Lines{"\xE4\xBD\xA0\xE5\xA5\xBD", "\xE4\xB8\x96\xE7\x95\x8C"})); // 你好 / 世界
    EXPECT_EQ(TextLayout::Lines("abcdefgh", true, 30, measure), (Lines{"abc", "def", "gh"}))
        << "a word wider than the line breaks between characters";
    EXPECT_EQ(TextLayout::Lines("aa    bb", true, 30, measure), (Lines{"aa", "bb"})) << "spaces at a break vanish";
    EXPECT_EQ(TextLayout::Lines("", true, 30, measure), (Lines{""}));
}

TEST(FontLibraryTest, NoFontNamesThePackages)
{
    TtfFontLibrary none(std::vector<TtfFontLibrary::Family>{{"No Such Family tilehaven", "fonts-none"}});
    EXPECT_EQ(none.Problem(), "no usable font: install fonts-comfortaa and fonts-droid-fallback "
                              "(apt-get install fonts-comfortaa fonts-droid-fallback)");
    int w = 1, h = 1;
    EXPECT_FALSE(none.Measure("text", 20, FontLibrary::Style::Regular, w, h));
    EXPECT_EQ(none.RenderLine("text", 20, FontLibrary::Style::Regular, Color::White()), nullptr);
}

// ---- Windows, letterboxing and events ----

TEST(ViewportTest, FitsTheDesignScreenWithBars)
{
    struct Case {
        int w, h;
        Viewport expected;
    };
    const Case cases[] = {
        {640, 1136, {1, 0, 0}},
        {1280, 1136, {1, 320, 0}},   // bars left and right
        {640, 2272, {1, 0, 568}},    // bars above and below
        {1280, 2272, {2, 0, 0}},     // HiDPI
        {320, 1136, {0.5f, 0, 284}},
    };
    for (const Case& c : cases) {
        const Viewport v = Viewport::Fit(c.w, c.h);
        EXPECT_FLOAT_EQ(v.scale, c.expected.scale) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(v.x, c.expected.x) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(v.y, c.expected.y) << c.w << "x" << c.h;
        EXPECT_EQ(v.ToLogical(v.ToOutput({10, 20})), Vec2(10, 20));
    }
    const Viewport wide = Viewport::Fit(1280, 1136);
    EXPECT_EQ(wide.ToLogical({320, 0}), Vec2(0, 1136)) << "top-left corner of the picture";
    EXPECT_EQ(wide.ToLogical({960, 1136}), Vec2(640, 0));
    EXPECT_LT(wide.ToLogical({100, 500}).x, 0) << "on the left bar";
}

// A window on SDL's dummy video driver: no display needed, but the real window code runs.
class DummyWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
        std::string error;
        renderer = SdlRenderer::OpenWindow({}, error);
        ASSERT_TRUE(renderer) << error;
    }
    void TearDown() override
    {
        renderer.reset();
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
    std::unique_ptr<SdlRenderer> renderer;
};

TEST_F(DummyWindow, LetterboxesAndRasterisesAgainAfterAResize)
{
    SDL_SetWindowSize(renderer->Window(), 800, 1136);
    Engine engine;
    engine.SetRenderer(renderer.get());
    for (int i = 0; i < 20; ++i) // long enough for the new pixel scale to settle
        engine.Step(0);
    EXPECT_FLOAT_EQ(renderer->PixelScale(), 1);
    EXPECT_EQ(renderer->WindowToLogical(80, 0), Vec2(0, 1136)) << "80-pixel bars on both sides";
    EXPECT_EQ(renderer->WindowToLogical(400, 568), Vec2(320, 568));
    EXPECT_EQ(renderer->NormalizedToLogical(0.5f, 1), Vec2(320, 0));
    SurfacePtr frame(renderer->CaptureFrame());
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->w, 640) << "the frame has no bars";

    const auto dir = std::filesystem::temp_directory_path() / ("tilehaven-window-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "svg");
    std::ofstream(dir / "svg" / "dot.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"/>)";
    Sprite dot;
    {
        SvgSpriteLibrary sprites(*renderer, dir.string());
        dot = sprites.Load("dot.svg", {50, 50});
        ASSERT_TRUE(dot);
        EXPECT_EQ(dot.texture->width, 50);
        engine.RegisterScene("S", [&](Scene& s) {
            GameObject& o = s.CreateObject("dot");
            o.Add<SpriteRenderer>().sprite = dot;
        });
        engine.LoadScene("S");
        SDL_SetWindowSize(renderer->Window(), 1280, 2272);
        for (int i = 0; i < 20; ++i)
            engine.Step(0);
        EXPECT_FLOAT_EQ(renderer->PixelScale(), 2);
        EXPECT_EQ(dot.texture->width, 100) << "every copy of the sprite is sharp at the new scale";
        EXPECT_EQ(sprites.Load("dot.svg", {50, 50}).texture->width, 100);
        engine.LoadScene("S"); // drops the scene's copies before the library goes
    }
    std::filesystem::remove_all(dir);
}

TEST(WindowTest, NoDisplayIsAnErrorNotACrash)
{
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const std::string savedDisplay = display ? display : "", savedWayland = wayland ? wayland : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
    std::string error;
    auto renderer = SdlRenderer::OpenWindow({}, error);
    EXPECT_FALSE(renderer);
    EXPECT_FALSE(error.empty());
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (display)
        setenv("DISPLAY", savedDisplay.c_str(), 1);
    if (wayland)
        setenv("WAYLAND_DISPLAY", savedWayland.c_str(), 1);
}

class Pump : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        renderer = SdlRenderer::CreateHeadless(1, error);
        ASSERT_TRUE(renderer) << error;
        pump = std::make_unique<EventPump>(input, *renderer);
        pump->onPaused = [&](bool p) { pauses.push_back(p); };
    }
    void Mouse(Uint32 type, int x, int y, Uint32 which = 0)
    {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        pump->Handle(e);
    }
    void Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 7)
    {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        pump->Handle(e);
    }
    void KeyPress(SDL_Keycode key, bool repeat = false)
    {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        e.key.repeat = repeat ? 1 : 0;
        pump->Handle(e);
    }
    void Window(Uint8 event)
    {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        pump->Handle(e);
    }
    std::unique_ptr<SdlRenderer> renderer;
    Input input;
    std::unique_ptr<EventPump> pump;
    std::vector<bool> pauses;
};

TEST_F(Pump, MouseAndFingersBecomeTouchesInLogicalPixels)
{
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 1036, SDL_TOUCH_MOUSEID); // made up from a touch: dropped
    Finger(SDL_FINGERDOWN, 0, 0.5f, 0.5f, SDL_MOUSE_TOUCHID); // made up from the mouse: dropped
    input.BeginFrame();
    EXPECT_EQ(input.TouchCount(), 0);

    Mouse(SDL_MOUSEBUTTONDOWN, 100, 1036);
    Finger(SDL_FINGERDOWN, 0, 0.5f, 0.25f);
    Finger(SDL_FINGERDOWN, 1, 0.25f, 0.75f, 9);
    input.BeginFrame();
    ASSERT_EQ(input.TouchCount(), 3);
    EXPECT_TRUE(input.MouseDown());
    EXPECT_EQ(input.Touches()[0].fingerId, 0);
    EXPECT_EQ(input.Touches()[0].position, Vec2(100, 100)) << "origin bottom-left";
    EXPECT_EQ(input.Touches()[1].fingerId, 1) << "real fingers never take the mouse's touch 0";
    EXPECT_EQ(input.Touches()[1].position, Vec2(320, 852));
    EXPECT_EQ(input.Touches()[2].fingerId, 2) << "a finger of another device gets its own id";
    EXPECT_EQ(input.Touches()[2].position, Vec2(160, 284));

    Finger(SDL_FINGERMOTION, 0, 0.5f, 0.5f);
    Finger(SDL_FINGERUP, 0, 0.5f, 0.5f);
    input.BeginFrame();
    EXPECT_EQ(input.Touches()[1].phase, TouchPhase::Ended);
    EXPECT_EQ(input.Touches()[1].position, Vec2(320, 568));
    input.BeginFrame();
    Finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f);
    input.BeginFrame();
    EXPECT_EQ(input.Touches().back().fingerId, 1) << "a freed id is taken again";
}

TEST_F(Pump, KeysPausesAndQuit)
{
    KeyPress(SDLK_LEFT);
    KeyPress(SDLK_LEFT, true); // auto-repeat
    KeyPress(SDLK_AC_BACK);
    KeyPress(SDLK_RETURN);
    KeyPress(SDLK_q); // not a key of the game
    input.BeginFrame();
    EXPECT_EQ(input.KeysPressed(), (std::vector<Key>{Key::Left, Key::Escape, Key::Enter}));

    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Window(SDL_WINDOWEVENT_MINIMIZED);
    Window(SDL_WINDOWEVENT_RESTORED);
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_EQ(pauses, (std::vector<bool>{true, false})) << "each change reported once";

    EXPECT_FALSE(pump->QuitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    pump->Handle(quit);
    EXPECT_TRUE(pump->QuitRequested());
}

} // namespace
