/*
 * Checks that a frame in which just the changed boxes are drawn ends up the same as one drawn from
 * nothing. Each test builds a scene, keeps pointers to the elements it will change, alters them
 * between engine steps, and then either has the renderer's result compared with a full redraw or
 * reads colours at chosen points. Drawing statistics are checked as well, since a renderer that
 * redrew everything would pass the comparison with no partial drawing at all. Points are in design
 * units with y growing upwards.
 */
#include "FrameCheck.h"
#include "RenderFixture.h"

#include "engine/RoundedRectCache.h"
#include "engine/SpriteRenderer.h"
#include "engine/SvgSpriteLibrary.h"
#include "engine/Text.h"
#include "engine/TtfFontLibrary.h"

#include <random>
#include <tuple>
#include <vector>

using namespace engine;
using namespace rendertest;
using framecheck::DrawnAsWhole;

namespace {

// Red grows along x, green along y and alpha runs within 80 to 255, so a picture shifted, turned
// or mirrored wrongly shows in the pixels. At 48 by 32 the largest x + y is 78, which keeps alpha
// at 158 or less: blending the picture twice over the same place would also show.
SurfacePtr Gradient(int w, int h)
{
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Rows are stepped by pitch, in bytes, because SDL may pad them beyond w * 4. RGBA32
            // names a byte order, so p[0] is red on either endianness.
            auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
            p[0] = Uint8(x * 255 / w), p[1] = Uint8(y * 255 / h), p[2] = 0x90, p[3] = Uint8(80 + (x + y) % 176);
        }
    return s;
}

// Everything an element can be drawn as, moved about at random: plain, rounded and cut
// rectangles, pictures at their own size, scaled, turned and mirrored, texts, world
// sprites, some of it static. Each frame drawn in parts must be the frame drawn whole.
TEST_F(Render, FramesDrawnInPartsMatchFullRedrawsToTheBit)
{
    TtfFontLibrary fonts;
    renderer->SetFonts(fonts.Problem().empty() ? &fonts : nullptr);
    SvgSpriteLibrary sprites(*renderer, "/nonexistent");
    const SurfacePtr picture = Gradient(48, 32);
    // The fixed seed repeats the same scene and changes on each run of a build, so a frame number
    // from a failure can be reached again.
    std::mt19937 random(11);
    // A thousand even steps from lo up to just short of hi: between(0, 1) gives 0 to 0.999.
    const auto between = [&](float lo, float hi) { return lo + (hi - lo) * float(random() % 1000) / 1000.0f; };
    std::vector<GameObject*> moving;
    std::vector<Text*> texts;
    Build([&](Scene& s) {
        GameObject& plate = Box(s, "plate", {20, 200, 600, 700}, Color::FromHex(0xf2be80));
        plate.drawsStatic = true;
        plate.Get<Image>()->cornerRadius = 40;
        for (int i = 0; i < 40; ++i) {
            const float w = between(10, 160), h = between(10, 160);
            GameObject& o = Box(s, "thing", {between(-40, 600), between(-40, 1100), w, h},
                                {between(0, 1), between(0, 1), between(0, 1), between(0.3f, 1)});
            Image& image = *o.Get<Image>();
            // The remainder picks the kind of element. Remainder 5 falls to the default and stays
            // a plain rectangle.
            switch (i % 6) {
            case 0: image.cornerRadius = between(2, 40); break;
            case 1:
                image.cornerRadius = between(2, 20);
                // With i % 6 at 1, i is odd, so i % 4 is 1 or 3 and both directions occur: 1, 13,
                // 25 and 37 fill horizontally, 7, 19 and 31 vertically.
                image.fill = i % 4 == 1 ? Image::Fill::Horizontal : Image::Fill::Vertical;
                image.fillAmount = between(0, 1);
                break;
            case 2: image.sprite = sprites.FromSurface(picture.get(), {48, 32}, "picture"); break;
            case 3:
                image.sprite = sprites.FromSurface(picture.get(), {w, h}, "scaled");
                // The same split gives radial fills to 3, 15, 27 and 39, and whole pictures to 9,
                // 21 and 33.
                image.fill = i % 4 == 3 ? Image::Fill::Radial : Image::Fill::None;
                image.fillAmount = between(0.2f, 0.9f);
                break;
            case 4: {
                auto& text = o.Add<Text>();
                text.text = "tile " + std::to_string(i);
                text.fontSize = 24;
                text.outline = Color::Black();
                text.outlineWidth = 2;
                texts.push_back(&text);
                break;
            }
            default: break;
            }
            o.rect.pivot = {0.5f, 0.5f};
            // Elements 0, 7, 14, 21, 28 and 35 are static, yet they go into moving too. A change
            // to something drawn as static must therefore also reach the screen.
            o.drawsStatic = i % 7 == 0;
            moving.push_back(&o);
        }
        for (int i = 0; i < 6; ++i) {
            GameObject& o = s.CreateObject("sprite");
            o.localPosition = {between(-2.5f, 2.5f), between(-5, 5), 0};
            o.Add<SpriteRenderer>().sprite = sprites.FromSurface(picture.get(), {48, 32}, "picture");
            moving.push_back(&o);
        }
    });
    int inParts = 0;
    for (int frame = 0; frame < 120; ++frame) {
        // One to four changes a frame; the same element may be picked twice.
        for (int n = int(random() % 4) + 1; n > 0; --n) {
            GameObject& o = *moving[random() % moving.size()];
            switch (random() % 6) {
            case 0:
            case 1:
                if (o.IsRect())
                    o.rect.anchoredPosition += {between(-4, 4), between(-4, 4)};
                else
                    o.localPosition += {between(-0.04f, 0.04f), between(-0.04f, 0.04f), 0};
                break;
            // Two times in three the element goes back upright, so turned and unturned drawing
            // keep alternating.
            case 2: o.localRotation = random() % 3 ? 0 : between(-30, 30); break;
            // A negative x scale mirrors the element, and one near zero makes it almost vanish.
            case 3: o.localScale = random() % 3 ? Vec3::One() : Vec3{between(-1.2f, 1.2f), between(0.5f, 1.2f), 1}; break;
            case 4:
                if (Image* image = o.Get<Image>())
                    image->fillAmount = between(0, 1);
                break;
            // An inactive element is switched on again; an active one is switched off one time in
            // four. This keeps most of the scene visible through the run.
            default: o.SetActive(!o.ActiveSelf() || random() % 4 != 0); break;
            }
        }
        if (frame % 10 == 0 && !texts.empty())
            texts[random() % texts.size()]->text = std::to_string(frame);
        engine->Step(0);
        ASSERT_TRUE(DrawnAsWhole(*renderer)) << "frame " << frame;
        // Frames with nothing to draw count for neither side: drawn must be set and whole clear.
        inParts += renderer->LastFrame().drawn && !renderer->LastFrame().whole ? 1 : 0;
    }
    EXPECT_GT(inParts, 60) << "most frames changed only in part, and were drawn so";
    renderer->SetFonts(nullptr);
}

// Measures one small move: the wells and the plate must cost nothing when just the tile changes,
// and the pixels on both sides of the move must be right.
TEST_F(Render, ASmallMoveCostsAFewPixelsAndRoundedWellsStayRound)
{
    GameObject* tile = nullptr;
    Build([&](Scene& s) {
        Box(s, "plate", {0, 0, 640, 1136}, Color::FromHex(0x203040)).drawsStatic = true;
        for (int i = 0; i < 16; ++i) // wells of one size: one rounded picture, copied
            Box(s, "well", {float(40 + (i % 4) * 140), float(300 + (i / 4) * 140), 120, 120},
                Color::FromHex(0x80a0c0))
                .Get<Image>()
                ->cornerRadius = 16;
        tile = &Box(s, "tile", {300, 100, 12, 12}, Color::FromHex(0xffd000));
    });
    // These steps get the first drawing out of the way, so that the frame measured below has the
    // tile's move as its sole change.
    engine->Step(0);
    engine->Step(0);
    tile->rect.anchoredPosition.x += 2;
    engine->Step(0);
    const SdlRenderer::FrameCost& cost = renderer->LastFrame();
    EXPECT_TRUE(cost.drawn && !cost.whole);
    EXPECT_EQ(cost.boxes, 1);
    // The old and new places together span 300 to 314 by 100 to 112, which is 168 pixels. The
    // limit of 576 leaves about 5 pixels of margin at the sides and 6 above and below.
    EXPECT_LE(cost.pixels, 24 * 24) << "a 12-pixel square moved by 2, with the margin round it";
    EXPECT_TRUE(DrawnAsWhole(*renderer));
    const Picture frame = Frame();
    EXPECT_EQ(frame.At(308, 106), Of(Color::FromHex(0xffd000)));
    EXPECT_EQ(frame.At(301, 106), Of(Color::FromHex(0x203040))) << "where the tile was";
    EXPECT_EQ(frame.At(100, 360), Of(Color::FromHex(0x80a0c0))) << "a well's middle";
    // The point is inside the well's box but about 21.9 from the corner's centre at (56, 316),
    // beyond the radius of 16, so the plate shows through.
    EXPECT_EQ(frame.At(40.5f, 300.5f), Of(Color::FromHex(0x203040))) << "a well's rounded corner";
}

// Turned and mirrored pictures come from the cache of turned copies: they still land where
// they are turned to, about the element's pivot or the sprite's.
TEST_F(Render, TurnedAndMirroredPicturesLandWhereTheyAreTurned)
{
    SvgSpriteLibrary sprites(*renderer, "/nonexistent");
    SurfacePtr halves = Solid(40, 20, Color::FromHex(0x0000ff));
    const SDL_Rect left{0, 0, 20, 20};
    SDL_FillRect(halves.get(), &left, SDL_MapRGBA(halves->format, 255, 0, 0, 255));
    Build([&](Scene& s) {
        for (const auto& [x, turn, mirror] : {std::tuple{100.0f, 90.0f, 1.0f}, {300.0f, 0.0f, -1.0f}}) {
            GameObject& o = Box(s, "picture", {x, 300, 40, 20}, Color::White());
            o.Get<Image>()->sprite = sprites.FromSurface(halves.get(), {40, 20}, "halves");
            o.rect.pivot = {0.5f, 0.5f};
            // Once the pivot is the middle, the position names the middle, so it moves by half of
            // 40 by 20 to keep the box in place. The first picture then turns about (120, 310).
            o.rect.anchoredPosition += {20, 10};
            o.localRotation = turn;
            o.localScale = {mirror, 1, 1};
        }
        GameObject& world = s.CreateObject("sprite");
        world.localRotation = 90;
        auto& sprite = world.Add<SpriteRenderer>();
        sprite.sprite = sprites.FromSurface(halves.get(), {40, 20}, "halves");
        sprite.sprite.pivot = {0, 0};
    });
    const Picture frame = Frame();
    const Rgba red = Of(Color::FromHex(0xff0000)), blue = Of(Color::FromHex(0x0000ff));
    EXPECT_EQ(frame.At(120, 302), red) << "a quarter turn anticlockwise takes the left half down";
    EXPECT_EQ(frame.At(120, 318), blue);
    EXPECT_EQ(frame.At(335, 310), red) << "mirrored, the left half is on the right";
    EXPECT_EQ(frame.At(305, 310), blue);
    // With its pivot at the lower left, the quarter turn lays the sprite to the left of the centre
    // (320, 568) and upwards from it. The red half stays nearer the pivot.
    EXPECT_EQ(frame.At(310, 578), red) << "a world sprite turns about its pivot, at the camera's centre";
    EXPECT_EQ(frame.At(310, 598), blue);
}

// An overlay comes after the rest of its top-level element, but under the elements that
// follow that one (a popup).
TEST_F(Render, AnOverlayIsDrawnOverItsOwnTopLevelElementOnly)
{
    Build([&](Scene& s) {
        GameObject& world = Box(s, "world", {0, 0, 640, 1136}, Color::Clear());
        Box(s, "coin", {100, 100, 100, 100}, Color::FromHex(0xffd000), &world).drawsOverlay = true;
        Box(s, "island", {150, 150, 100, 100}, Color::FromHex(0x40a040), &world);
        Box(s, "popup", {180, 180, 100, 100}, Color::FromHex(0x8040c0));
    });
    const Picture frame = Frame();
    // Coin and island overlap here, while the popup starts at 180.
    EXPECT_EQ(frame.At(170, 170), Of(Color::FromHex(0xffd000))) << "the coin over the island after it";
    EXPECT_EQ(frame.At(190, 190), Of(Color::FromHex(0x8040c0))) << "the popup over both";
    EXPECT_EQ(frame.At(230, 230), Of(Color::FromHex(0x8040c0)));
    // Above the coin, which ends at 200, and left of the popup: the island alone.
    EXPECT_EQ(frame.At(160, 210), Of(Color::FromHex(0x40a040)));
}

// Idle motion alone is shown on the ambient ticks; anything else changing is shown at once.
TEST_F(Render, IdleMotionAloneIsShownAtTheAmbientRate)
{
    GameObject *idle = nullptr, *other = nullptr;
    Build([&](Scene& s) {
        idle = &Box(s, "idle", {100, 100, 50, 50}, Color::FromHex(0xff0000));
        idle->movesAmbient = true;
        other = &Box(s, "other", {300, 100, 50, 50}, Color::FromHex(0x00ff00));
    });
    engine->GetTime().SetAmbientRate(20); // every third frame of 1/60 s
    engine->Step(0);
    int presented = 0;
    for (int i = 0; i < 30; ++i) {
        idle->rect.anchoredPosition.y += 1;
        engine->Step(0);
        presented += renderer->Presented() ? 1 : 0;
        // Checked on the steps that are not presented too, so motion held back must not upset the
        // comparison.
        ASSERT_TRUE(DrawnAsWhole(*renderer));
    }
    // 30 steps at one tick in three give 10, wherever in the cycle the ticks begin.
    EXPECT_EQ(presented, 10);
    // Six steps span two ambient periods, so four of them would be held back if the other
    // element's motion did not count.
    for (int i = 0; i < 6; ++i) {
        idle->rect.anchoredPosition.y += 1;
        other->rect.anchoredPosition.y += 1;
        engine->Step(0);
        EXPECT_TRUE(renderer->Presented()) << "frame " << i;
    }
    // After 30 + 6 moves the box spans 136 to 186, and 185 is just inside its far edge.
    EXPECT_EQ(Frame().At(120, 100 + 36 + 49), Of(Color::FromHex(0xff0000))) << "shown where it is by now";
}

// In a window drawn by the software renderer (SDL's dummy display stands in), only the
// changed boxes are drawn into the window surface, which keeps the rest, bars included.
TEST(PartialRedrawWindow, TheWindowSurfaceHoldsEveryFrameWholeBesideItsBars)
{
    std::string error;
    std::unique_ptr<SdlRenderer> renderer = SdlRenderer::OpenWindow({}, error);
    if (!renderer)
        GTEST_SKIP() << "no window: " << error;
    ASSERT_TRUE(renderer->KeepsPicture()) << "the dummy display is drawn in software";
    // The height limits the scale: 560 / 1136 is about 0.493, so the picture is some 315 pixels
    // wide and leaves about 52 on each side.
    SDL_SetWindowSize(renderer->Window(), 420, 560); // wider than the design's shape: bars at the sides
    Engine engine;
    engine.GetTime().SetFixedStep(1.0f / 60);
    engine.SetRenderer(renderer.get());
    GameObject *tile = nullptr, *spinner = nullptr;
    SvgSpriteLibrary sprites(*renderer, "/nonexistent");
    const SurfacePtr picture = Gradient(48, 32);
    engine.RegisterScene("S", [&](Scene& s) {
        s.camera.background = kBackground;
        Box(s, "plate", {20, 200, 600, 700}, Color::FromHex(0xf2be80)).Get<Image>()->cornerRadius = 30;
        tile = &Box(s, "tile", {40, 300, 100, 100}, Color::FromHex(0x7bd957));
        tile->Get<Image>()->cornerRadius = 12;
        // Turned anew now and then: its turn is made in the middle of drawing the window.
        spinner = &Box(s, "spinner", {400, 700, 96, 64}, Color::White());
        spinner->Get<Image>()->sprite = sprites.FromSurface(picture.get(), {96, 64}, "picture");
        spinner->rect.pivot = {0.5f, 0.5f};
    });
    engine.LoadScene("S");
    int inParts = 0;
    for (int frame = 0; frame < 40; ++frame) {
        tile->rect.anchoredPosition += {9, 5};
        // Angles run from 0 to 77 degrees in steps of 11 and repeat after eight frames, so later
        // frames meet turns already used.
        spinner->localRotation = float(frame % 8) * 11;
        engine.Step(0);
        inParts += renderer->LastFrame().drawn && !renderer->LastFrame().whole ? 1 : 0;
        SDL_Surface* window = SDL_GetWindowSurface(renderer->Window());
        ASSERT_TRUE(window);
        // The window surface belongs to SDL and is not freed here. The converted copy is taken
        // before the full redraw, so it holds what the partial drawing left there.
        SurfacePtr shown(SDL_ConvertSurfaceFormat(window, SDL_PIXELFORMAT_RGBA32, 0));
        SurfacePtr whole(renderer->DrawAgainInFull());
        ASSERT_TRUE(shown && whole);
        const Viewport v = Viewport::Fit(shown->w, shown->h);
        ASSERT_GT(int(v.x), 0) << "bars at the sides";
        ASSERT_TRUE(framecheck::SameFrame(shown.get(), whole.get(), int(v.x), int(v.y))) << "frame " << frame;
        // The first pixel of the middle row lies in the left bar. Its bytes are unsigned, so a sum
        // of 0 means all three colours are 0.
        const auto* bar = static_cast<const Uint8*>(shown->pixels) + shown->pitch * (shown->h / 2);
        EXPECT_EQ(bar[0] + bar[1] + bar[2], 0) << "the bar is black, frame " << frame;
    }
    EXPECT_GT(inParts, 30);
    engine.SetRenderer(nullptr);
}

} // namespace
