/*
 * Draws small scenes without a window and checks single pixels of the frames, covering draw order,
 * transforms, the camera, image fills, rounded corners, tints, SVG loading and PNG saving. The
 * tests build a scene through the fixture, set what they need on it, draw it and read points just
 * inside and just outside an expected edge. Plain colours are compared exactly, blended ones
 * through Near because blending rounds. A sprite library is tied to the renderer it is given, so a
 * change of scale has to come before the library is made.
 */
#include "RenderFixture.h"

#include "engine/SpriteRenderer.h"
#include "engine/SpriteTexture.h"
#include "engine/SvgSpriteLibrary.h"

#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace engine;
using namespace rendertest;

namespace {

TEST_F(Render, LayersAndElementsLandAtTheirPlaces)
{
    // The sprites of this test come from memory through FromSurface, so the library's folder need
    // not exist.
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
        // Moving the pivot from the corner to the centre needs the position moved by half the
        // size: 270 + 50 = 320 and 550 + 50 = 600. Otherwise the box would shift.
        scaled.rect.anchoredPosition = {320, 600};
        scaled.localScale = {2, 2, 1};
        // World sprites: 40 x 40 design pixels at (1, -2) units → centred at (420, 368).
        GameObject& top = s.CreateObject("top");
        // One unit is 100 design pixels from the screen centre (320, 568), so this sprite is
        // centred at (440, 368) and covers x 420 to 460. It overlaps `under`, which covers 400 to
        // 440.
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
        // The pointer is kept so that the test can hide the fader after the first frame.
        fading = &Box(s, "fader", {0, 0, 640, 100}, {0, 0, 0, 0.5f}, &engine->FaderLayer());
        Box(s, "dialog", {60, 30, 20, 20}, white, &engine->DialogLayer());
    });
    // Lies over the right part of the red box, which covers x 40 to 140, so the pixel at (110,
    // 910) tells which canvas is drawn last.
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
    // This point is 5 px left of the scaled edge at 220, and the next is 5 px above the one at
    // 700.
    EXPECT_EQ(p.At(215, 600), Of(kBackground));
    EXPECT_EQ(p.At(320, 705), Of(kBackground));
    EXPECT_EQ(p.At(405, 368), Of(green)) << "world sprite through the camera";
    // x = 430 is inside the overlap of the two world sprites, 420 to 440, so only the sorting
    // order decides its colour.
    EXPECT_EQ(p.At(430, 368), Of(blue)) << "the higher sorting order is drawn on top";
    EXPECT_EQ(p.At(455, 368), Of(blue));
    // The sprites end at y 368 + 20 = 388, just below this point.
    EXPECT_EQ(p.At(420, 392), Of(kBackground));
    // Half of red's 255 is 127.5, hence 128 within the tolerance. The background (51, 102, 153)
    // halves to (25.5, 51, 76.5) in the same way.
    EXPECT_TRUE(Near(p.At(100, 60), {128, 0, 0, 255})) << "half-black fader over red: " << p.At(100, 60);
    EXPECT_TRUE(Near(p.At(300, 50), {26, 51, 77, 255})) << "fader over the background: " << p.At(300, 50);
    EXPECT_EQ(p.At(70, 40), Of(white)) << "the dialog layer is over the fader";

    // The red must return unchanged in the next frame, so a fade leaves no trace in what it
    // covered.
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
    // Half the camera size makes one unit 200 px, so the dot is centred at x 320 - 200 = 120 and
    // its 20 px become 40, from 100 to 140. The points at 138 and 102 are inside and the one at
    // 142 is outside. The screen centre, where the dot would be with an unmoved camera, shows the
    // background.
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
    // A horizontal fill grows from the left and a vertical one from the bottom: at 0.25 the
    // vertical fill ends between the points at 0.2 and 0.3. A radial quarter fills the top-right
    // quadrant, and 0.75 leaves only the top-left one empty.
    const Case cases[] = {
        {Image::Fill::Horizontal, 0.5f, {0.45f, 0.5f}, {0.55f, 0.5f}},
        {Image::Fill::Vertical, 0.25f, {0.5f, 0.2f}, {0.5f, 0.3f}},
        {Image::Fill::Radial, 0.25f, {0.75f, 0.75f}, {0.25f, 0.75f}}, // clockwise from the top
        {Image::Fill::Radial, 0.25f, {0.6f, 0.9f}, {0.75f, 0.25f}},
        {Image::Fill::Radial, 0.75f, {0.25f, 0.25f}, {0.25f, 0.75f}},
    };
    for (const Case& c : cases) {
        Image* image = nullptr;
        // The scene is built anew for each case, so `image` has to be taken again each time; the
        // fill is set on it before the frame is drawn.
        Build([&](Scene& s) { image = Box(s, "box", {100, 100, 200, 200}, red).Get<Image>(); });
        image->fill = c.fill;
        image->fillAmount = c.amount;
        const Picture p = Frame();
        // Turns a fraction of the box into a logical position: 0.45 becomes 100 + 90 = 190.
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
    // The arc of radius 30 is centred at (130, 130). The point (102, 102) is about 39.6 away and
    // so cut off, while (120, 120) is about 14.1 away and stays white.
    EXPECT_EQ(p.At(102, 102), Of(kBackground)) << "the corner is cut";
    EXPECT_EQ(p.At(298, 198), Of(kBackground));
    EXPECT_EQ(p.At(120, 120), Of(Color::White()));
    EXPECT_EQ(p.At(200, 102), Of(Color::White())) << "straight edges reach the rectangle (less a soft pixel)";
    EXPECT_EQ(p.At(200, 99), Of(kBackground));
    // The white sprite takes the tint, so red is 127.5 + 25.5 = 153, green 102 / 2 = 51 and blue
    // 153 / 2 = 76.5, rounded to 77.
    EXPECT_TRUE(Near(p.At(450, 150), {153, 51, 77, 255})) << "half-transparent red over the background: "
                                                          << p.At(450, 150);
}

TEST_F(Render, SvgSpritesAreRasterisedAtThePixelScaleAndShared)
{
    // Start replaces the renderer, so it has to run before the library below takes a reference to
    // it.
    Start(2);
    // The process id keeps test runs at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("tilehaven-render-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "svg" / "ui");
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before it is loaded. Load takes its paths relative to the `svg` folder.
    std::ofstream(dir / "svg" / "ui" / "dot.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10">)"
           R"(<rect width="10" height="10" fill="#00ff00"/></svg>)";
    std::ofstream(dir / "svg" / "broken.svg") << "this is not a picture";
    SvgSpriteLibrary sprites(*renderer, dir.string());
    LogCapture log;

    // No size is asked for, so the picture has to be read to learn its own 10 x 10. This costs the
    // first rasterisation, at 10 * 2 = 20 pixels across.
    Sprite natural = sprites.Load("ui/dot.svg");
    ASSERT_TRUE(natural);
    EXPECT_EQ(natural.size, Vec2(10, 10)) << "its own size in design pixels";
    EXPECT_EQ(natural.texture->width, 20) << "rasterised at pixel scale 2";
    Sprite big = sprites.Load("ui/dot.svg", {64, 64});
    EXPECT_EQ(big.texture->width, 128);
    EXPECT_EQ(sprites.Load("ui/dot.svg", {64, 64}).texture, big.texture) << "one picture per path and size";
    // With the size given, the texture width is known as 32 * 2 = 64 without reading the picture.
    // This sprite is never put in the scene, so it must never be rasterised.
    Sprite unseen = sprites.Load("ui/dot.svg", {32, 32});
    EXPECT_EQ(unseen.texture->width, 64) << "sized before it is rasterised";
    EXPECT_EQ(sprites.Rasterisations(), 1u) << "only the picture of unknown size is read whole on loading";

    // One file does not exist and the other holds no picture. Both give a false Sprite that still
    // carries the asked name, and the failure is remembered, so the second Load logs nothing.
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
    // One for `natural` at loading and one for `big` when drawn. The size 32 sprite and the failed
    // one add nothing.
    EXPECT_EQ(sprites.Rasterisations(), 2u) << "the drawn picture at its first draw; the unseen one never";
    Frame();
    EXPECT_EQ(sprites.Rasterisations(), 2u) << "once";
    std::filesystem::remove_all(dir);
}

TEST_F(Render, SavesTheFrameAsPng)
{
    Build([&](Scene& s) { Box(s, "red", {0, 0, 320, 568}, Color::FromHex(0xff0000)); });
    const auto file = std::filesystem::temp_directory_path() / ("tilehaven-frame-" + std::to_string(getpid()) + ".png");
    // Build loads the scene but draws nothing, so there is no frame to save until a step has run.
    EXPECT_FALSE(renderer->SavePng(file.string())) << "nothing drawn yet";
    engine->Step(0);
    ASSERT_TRUE(renderer->SavePng(file.string()));
    SurfacePtr loaded(IMG_Load(file.string().c_str()));
    ASSERT_TRUE(loaded) << IMG_GetError();
    EXPECT_EQ(loaded->w, 640);
    EXPECT_EQ(loaded->h, 1136);
    // A loaded PNG may have another pixel layout, such as three bytes per pixel, while Picture::At
    // reads four bytes in RGBA order.
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    const Picture p{std::move(rgba), 1};
    // The red box fills only the bottom-left quarter, so a flipped or mirrored file would fail at
    // one of these two points.
    EXPECT_EQ(p.At(10, 10), Of(Color::FromHex(0xff0000)));
    EXPECT_EQ(p.At(630, 1130), Of(kBackground));
    std::filesystem::remove(file);
    EXPECT_FALSE(renderer->SavePng("/nonexistent-dir/frame.png"));
}

} // namespace
