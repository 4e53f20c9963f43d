/*
 * Checks that drawing static content through a separate layer and skipping unchanged frames leave
 * the picture the same. The first tests work on DrawList alone: Split divides recorded steps into
 * a layer and the rest, and equality tells whether two lists would draw alike. The later tests go
 * through an Engine with a headless renderer, changing objects between steps and comparing
 * captured pixels or asking Presented().
 */
#include "RenderFixture.h"

#include "engine/DrawList.h"
#include "engine/SpriteRenderer.h"
#include "engine/SvgSpriteLibrary.h"
#include "engine/Text.h"
#include "engine/TtfFontLibrary.h"

#include <cstring>

using namespace engine;
using namespace rendertest;

namespace {

DrawList::Op Copy(float x, float y, float w, float h, bool isStatic)
{
    DrawList::Op op;
    op.x = x, op.y = y, op.w = w, op.h = h;
    op.isStatic = isStatic;
    return op;
}

TEST(DrawListTest, StaticStepsJoinTheLayerOnlyWhereNothingEarlierIsUnderThem)
{
    DrawList list, layer, rest;
    list.Reset(Color::White());
    list.Add(Copy(0, 0, 640, 1136, true));   // background: first of all
    list.Add(Copy(100, 100, 50, 50, false)); // a moving tile
    list.Add(Copy(120, 120, 50, 50, true));  // over the tile: must stay above it
    list.Add(Copy(400, 400, 50, 50, true));  // clear of it: may go below
    list.Add(Copy(110, 110, 10, 10, false));
    // The tile covers 100 to 150 on both axes. The static step at 120 overlaps it and stays in the
    // rest; the one at 400 overlaps nothing kept back, so it can be drawn earlier, in the layer,
    // without changing the picture.
    list.Split(layer, rest);
    ASSERT_EQ(layer.Size(), 2u);
    ASSERT_EQ(rest.Size(), 3u);
    EXPECT_EQ(layer.Background(), Color::White());

    DrawList expectedLayer, expectedRest;
    expectedLayer.Reset(Color::White());
    expectedLayer.Add(Copy(0, 0, 640, 1136, true));
    expectedLayer.Add(Copy(400, 400, 50, 50, true));
    expectedRest.Reset(Color::White());
    expectedRest.Add(Copy(100, 100, 50, 50, false));
    expectedRest.Add(Copy(120, 120, 50, 50, true));
    expectedRest.Add(Copy(110, 110, 10, 10, false));
    EXPECT_TRUE(layer == expectedLayer) << "in order";
    EXPECT_TRUE(rest == expectedRest);

    // A turned step reaches beyond its rectangle.
    DrawList turned;
    turned.Reset(Color::White());
    // A bar from (200, 200) to (300, 210) turned 90 degrees about its centre (250, 205) covers x
    // 245 to 255 and y 155 to 255, which takes in the static step at y 160 to 170.
    DrawList::Op spinning = Copy(200, 200, 100, 10, false);
    spinning.turned = true;
    spinning.angle = 90;
    spinning.centreX = 50;
    spinning.centreY = 5;
    turned.Add(spinning);
    turned.Add(Copy(245, 160, 10, 10, true)); // above the bar's rectangle, inside its sweep
    // Reuses lists that already hold steps: a rest of 2, after 3 above, shows that Split replaces
    // their contents.
    turned.Split(layer, rest);
    EXPECT_EQ(rest.Size(), 2u);
}

TEST(DrawListTest, ListsAreEqualOnlyWithTheSamePicturesDrawnTheSameWay)
{
    // Makes a texture pointer meant for comparing, not drawing; the empty deleter keeps the
    // made-up address from being freed.
    const auto fake = [](uintptr_t address) {
        return std::shared_ptr<SDL_Texture>(reinterpret_cast<SDL_Texture*>(address), [](SDL_Texture*) {});
    };
    const auto one = fake(0x1000), other = fake(0x2000);
    const auto list = [](Color background, std::shared_ptr<SDL_Texture> texture, unsigned char alpha) {
        DrawList l;
        l.Reset(background);
        DrawList::Op op = Copy(10, 10, 20, 20, false);
        op.texture = std::move(texture);
        op.tint[3] = alpha;
        l.Add(op);
        return l;
    };
    EXPECT_TRUE(list(Color::White(), one, 255) == list(Color::White(), one, 255));
    EXPECT_FALSE(list(Color::White(), one, 255) == list(Color::White(), other, 255));
    EXPECT_FALSE(list(Color::White(), one, 255) == list(Color::White(), one, 254));
    EXPECT_FALSE(list(Color::White(), one, 255) == list(Color::Black(), one, 255));
}

// The same scene drawn with its plates marked static and without: every frame must match
// to the bit while tiles move over and under the plates.
TEST(StaticLayerTest, DrawsEveryFrameExactlyAsWithoutIt)
{
    // Members are destroyed in reverse order, so the sprites and then the engine go before the
    // renderer they use. The raw pointers refer to objects that belong to the scene.
    struct Run {
        std::unique_ptr<SdlRenderer> renderer;
        std::unique_ptr<Engine> engine;
        std::unique_ptr<SvgSpriteLibrary> sprites;
        GameObject* tile = nullptr;
        GameObject* spinner = nullptr;
        Image* plate = nullptr;
        Text* score = nullptr;
    };
    TtfFontLibrary fonts;
    SurfacePtr picture = Solid(16, 16, Color::FromHex(0x80c0ff));
    const auto start = [&](bool marked) {
        Run run;
        std::string error;
        run.renderer = SdlRenderer::CreateHeadless(1, error);
        EXPECT_TRUE(run.renderer) << error;
        // Both runs get the same fonts or both get none, so the comparison also works where no
        // font can be loaded.
        run.renderer->SetFonts(fonts.Problem().empty() ? &fonts : nullptr);
        run.engine = std::make_unique<Engine>();
        run.engine->GetTime().SetFixedStep(1.0f / 60);
        run.engine->SetRenderer(run.renderer.get());
        // The one sprite is made from a surface in memory, so the folder need not exist.
        run.sprites = std::make_unique<SvgSpriteLibrary>(*run.renderer, "/nonexistent");
        // The builder fills in the local run by reference, so LoadScene has to run before start
        // returns it.
        run.engine->RegisterScene("S", [&](Scene& s) {
            s.camera.background = kBackground;
            GameObject& world = s.CreateObject("world");
            auto& sprite = world.Add<SpriteRenderer>();
            sprite.sprite = run.sprites->FromSurface(picture.get(), {60, 60}, "picture");
            world.drawsStatic = marked;
            GameObject& plate = Box(s, "plate", {20, 300, 600, 600}, Color::FromHex(0xf2be80));
            plate.Get<Image>()->cornerRadius = 38;
            run.plate = plate.Get<Image>();
            plate.drawsStatic = marked;
            run.tile = &Box(s, "tile", {40, 320, 120, 120}, {1, 1, 1, 0.7f});
            run.tile->Get<Image>()->cornerRadius = 20;
            GameObject& over = Box(s, "over", {100, 360, 200, 40}, {0.2f, 0.1f, 0.3f, 0.5f});
            over.drawsStatic = marked; // above the moving tile at times
            GameObject& label = Box(s, "label", {200, 950, 240, 80}, {1, 1, 1, 0.9f});
            label.drawsStatic = marked;
            auto& text = label.Add<Text>();
            text.text = "SCORE";
            text.color = Color::FromHex(0x4a2f5e);
            GameObject& value = Box(s, "value", {200, 1040, 240, 80}, Color::Clear());
            run.score = &value.Add<Text>();
            run.score->text = "0";
            run.score->outline = Color::Black();
            run.score->outlineWidth = 3;
            run.spinner = &Box(s, "spinner", {400, 100, 100, 30}, Color::FromHex(0x7bd957));
            run.spinner->rect.pivot = {0.5f, 0.5f};
            Box(s, "fade", {0, 0, 640, 1136}, {0, 0, 0, 0.1f}, &run.engine->FaderLayer());
        });
        run.engine->LoadScene("S");
        return run;
    };
    Run plain = start(false), marked = start(true);
    for (int frame = 0; frame < 24; ++frame) {
        for (Run* run : {&plain, &marked}) {
            // The tile moves from x 40 to 442.5 and sits on a half pixel in odd frames. It
            // overlaps the static strip at x 100 to 300 up to frame 14 (x 285) and is clear of it
            // from frame 15 (x 302.5), so whether the strip may join the layer changes during the
            // run.
            run->tile->rect.anchoredPosition = {40.0f + float(frame) * 17.5f, 320.0f + float(frame % 5) * 9};
            run->spinner->localRotation = float(frame) * 15;
            run->score->text = std::to_string(frame / 4 * 8);
            if (frame == 12) // a plate changes: the layer is drawn again
                run->plate->color = Color::FromHex(0xebc591);
            run->engine->Step(0);
        }
        SurfacePtr a(plain.renderer->CaptureFrame()), b(marked.renderer->CaptureFrame());
        ASSERT_TRUE(a && b);
        // The compare below runs over whole rows with their padding, so the row lengths must match
        // first.
        ASSERT_EQ(a->pitch, b->pitch);
        EXPECT_EQ(std::memcmp(a->pixels, b->pixels, size_t(a->pitch) * size_t(a->h)), 0) << "frame " << frame;
    }
    for (Run* run : {&plain, &marked}) {
        run->engine->SetRenderer(nullptr);
        run->renderer->SetFonts(nullptr);
    }
}

TEST_F(Render, AFrameThatDrawsNothingNewIsNotDrawnOrPresentedAgain)
{
    GameObject* box = nullptr;
    Build([&](Scene& s) { box = &Box(s, "box", {100, 100, 200, 200}, Color::FromHex(0xff0000)); });
    engine->Step(0);
    EXPECT_TRUE(renderer->Presented());
    engine->Step(0);
    EXPECT_FALSE(renderer->Presented()) << "nothing changed";
    EXPECT_EQ(Frame().At(150, 150), Of(Color::FromHex(0xff0000))) << "the frame is still there to capture";

    box->Get<Image>()->color = Color::FromHex(0x00ff00);
    engine->Step(0);
    EXPECT_TRUE(renderer->Presented());
    EXPECT_EQ(Frame().At(150, 150), Of(Color::FromHex(0x00ff00)));
    box->rect.anchoredPosition = {300, 100};
    // No Step follows the move, so Frame() has to draw it itself. The box now starts at x 300 and
    // leaves (150, 150) to the background.
    const Picture moved = Frame();
    EXPECT_TRUE(renderer->Presented());
    EXPECT_EQ(moved.At(150, 150), Of(kBackground));
}

} // namespace
