/*
 * Exercises the window side of the engine: fitting the 640x1136 design screen into an output,
 * drawing to a real SDL window on the dummy driver, and turning SDL events into touches, key
 * presses, pad presses and pauses. Output and window coordinates count y downwards from the top,
 * logical ones upwards from the bottom, so most expected positions are flipped. The `Pump` tests
 * feed events to an `EventPump` and read the result from `Input`, where it can be seen only after
 * `BeginFrame`. Window tests step the engine twenty times after a resize, because the pixel scale
 * needs some frames to settle.
 */
#include "RenderFixture.h"

#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "app/WindowKeys.h"

#include "engine/EventPump.h"
#include "engine/Input.h"
#include "engine/SpriteRenderer.h"
#include "engine/SpriteTexture.h"
#include "engine/SvgSpriteLibrary.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace engine;
using namespace rendertest;

namespace {

TEST(ViewportTest, FitsTheDesignScreenWithBars)
{
    struct Case {
        int w, h;
        Viewport expected;
    };
    // The scale is the smaller of w / 640 and h / 1136, and the space left over is split between
    // two equal bars. For 320x1136 that is min(0.5, 1) = 0.5; the picture is 568 high, so y =
    // (1136 - 568) / 2 = 284.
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
        // There and back must give exactly the same point; the scales in the table are powers of
        // two, so no rounding gets in the way.
        EXPECT_EQ(v.ToLogical(v.ToOutput({10, 20})), Vec2(10, 20));
    }
    // The picture covers x 320 to 960 here, so those two corners map to the design screen's left
    // and right edges.
    const Viewport wide = Viewport::Fit(1280, 1136);
    EXPECT_EQ(wide.ToLogical({320, 0}), Vec2(0, 1136)) << "top-left corner of the picture";
    EXPECT_EQ(wide.ToLogical({960, 1136}), Vec2(640, 0));
    // Points on a bar are not clamped: they come out outside 0 to 640, which lets a caller tell
    // them from points on the picture.
    EXPECT_LT(wide.ToLogical({100, 500}).x, 0) << "on the left bar";
}

// A high-density display: the window is measured in points, its output in twice as many
// pixels. The picture is drawn at the output's size; input stays in design pixels.
TEST(ViewportTest, HighDensityOutputKeepsInputInDesignPixels)
{
    struct Case {
        int ww, wh, ow, oh;
        Vec2 point, logical;
    };
    // A point is first scaled to output pixels, then the bar is taken off and the rest divided by
    // the scale. For 800x1136 with a 1600x2272 output the scale is 2 and the bar (1600 - 1280) / 2
    // = 160 pixels; point x 80 becomes pixel 160, which is logical 0.
    const Case cases[] = {
        {640, 1136, 1280, 2272, {0, 0}, {0, 1136}}, // top-left corner
        {640, 1136, 1280, 2272, {320, 568}, {320, 568}}, // the middle
        {640, 1136, 1280, 2272, {640, 1136}, {640, 0}}, // bottom-right corner
        {800, 1136, 1600, 2272, {80, 0}, {0, 1136}}, // 80-point bars either side
        {800, 1136, 1600, 2272, {720, 1136}, {640, 0}},
        {1280, 1024, 2560, 2048, {640, 512}, {320, 568}}, // fullscreen on a landscape display
        {320, 568, 640, 1136, {160, 284}, {320, 568}}, // a small window, 2x: the design size in pixels
        {640, 1136, 960, 1704, {160, 1136}, {160, 0}}, // 1.5x alike
    };
    for (const Case& c : cases) {
        const Vec2 got = Viewport::WindowToLogical(c.point, c.ww, c.wh, c.ow, c.oh);
        // Within a tenth of a design pixel: the bars are whole output pixels.
        EXPECT_NEAR(got.x, c.logical.x, 0.1f) << c.ww << "x" << c.wh << " at " << c.point.x << "," << c.point.y;
        EXPECT_NEAR(got.y, c.logical.y, 0.1f) << c.ww << "x" << c.wh << " at " << c.point.x << "," << c.point.y;
    }
    EXPECT_FLOAT_EQ(Viewport::Fit(1280, 2272).scale, 2) << "drawn with two pixels to the design pixel";
    // The height decides here: 2048 / 1136 is about 1.8, less than 2560 / 640 = 4.
    EXPECT_FLOAT_EQ(Viewport::Fit(2560, 2048).scale, 2048 / 1136.0f);
}

// A window on SDL's dummy video driver: no display needed, but the real window code runs.
class DummyWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Override priority is needed because a video driver set in the environment would win over
        // a hint of normal priority.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
        std::string error;
        renderer = SdlRenderer::OpenWindow({}, error);
        ASSERT_TRUE(renderer) << error;
    }
    void TearDown() override
    {
        // The window is closed while its driver is still the chosen one; the hint is dropped
        // afterwards so that later tests choose their own.
        renderer.reset();
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
    std::unique_ptr<SdlRenderer> renderer;
};

TEST_F(DummyWindow, LetterboxesAndRasterisesAgainAfterAResize)
{
    SDL_SetWindowSize(renderer->Window(), 800, 1136);
    Engine engine;
    // The engine is handed a bare pointer. The fixture keeps ownership and releases the renderer
    // in `TearDown`, after the test's local engine is gone.
    engine.SetRenderer(renderer.get());
    for (int i = 0; i < 20; ++i) // long enough for the new pixel scale to settle
        engine.Step(0);
    // min(800 / 640, 1136 / 1136) = 1, which leaves 160 spare pixels in width, 80 on each side.
    EXPECT_FLOAT_EQ(renderer->PixelScale(), 1);
    EXPECT_EQ(renderer->WindowToLogical(80, 0), Vec2(0, 1136)) << "80-pixel bars on both sides";
    EXPECT_EQ(renderer->WindowToLogical(400, 568), Vec2(320, 568));
    // Normalized positions run from 0 to 1 over the whole window, bars included, with y counted
    // from the top; (0.5, 1) is therefore the middle of the bottom edge.
    EXPECT_EQ(renderer->NormalizedToLogical(0.5f, 1), Vec2(320, 0));
    SurfacePtr frame(renderer->CaptureFrame());
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->w, 640) << "the frame has no bars";

    const auto dir = std::filesystem::temp_directory_path() / ("tilehaven-window-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "svg");
    // The picture's own size is 10x10, so the widths checked below can come only from the size
    // asked for and the pixel scale.
    std::ofstream(dir / "svg" / "dot.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"/>)";
    Sprite dot;
    {
        // The library lives in an inner block, so it is gone before its directory is deleted.
        SvgSpriteLibrary sprites(*renderer, dir.string());
        dot = sprites.Load("dot.svg", {50, 50});
        ASSERT_TRUE(dot);
        // 50 design pixels at scale 1 give a texture 50 wide; at scale 2 the same request has to
        // give 100.
        EXPECT_EQ(dot.texture->width, 50);
        engine.RegisterScene("S", [&](Scene& s) {
            GameObject& o = s.CreateObject("dot");
            o.Add<SpriteRenderer>().sprite = dot;
        });
        engine.LoadScene("S");
        // Twice the design size on both axes, so the scale becomes 2 with no bars.
        SDL_SetWindowSize(renderer->Window(), 1280, 2272);
        for (int i = 0; i < 20; ++i)
            engine.Step(0);
        EXPECT_FLOAT_EQ(renderer->PixelScale(), 2);
        // `dot` was loaded before the resize and not assigned since. Its new width shows that
        // sprites already handed out are updated, not only those loaded later.
        EXPECT_EQ(dot.texture->width, 100) << "every copy of the sprite is sharp at the new scale";
        EXPECT_EQ(sprites.Load("dot.svg", {50, 50}).texture->width, 100);
        engine.LoadScene("S"); // drops the scene's copies before the library goes
    }
    std::filesystem::remove_all(dir);
}

// `Presented` tells whether the last step put a frame on the window. An unchanged frame is
// skipped, a hidden window gets none, and showing the window again forces one present even though
// nothing in the picture has changed. Without that last rule a static scene could stay blank after
// the window returns.
TEST_F(DummyWindow, AHiddenWindowDrawsNothingAndShowsItsFrameAgainWhenBack)
{
    EXPECT_FALSE(renderer->HasVsync() && renderer->IsHeadless());
    EXPECT_GT(renderer->RefreshRate(), 0) << "60 when the display does not say";
    Engine engine;
    engine.SetRenderer(renderer.get());
    engine.Step(0);
    EXPECT_TRUE(renderer->Presented());
    engine.Step(0);
    EXPECT_FALSE(renderer->Presented()) << "the same frame is not presented twice";

    // Hiding and showing send no resize, so the renderer has to notice the change of visibility by
    // itself.
    SDL_HideWindow(renderer->Window());
    EXPECT_TRUE(renderer->IsHidden());
    engine.Step(0);
    EXPECT_FALSE(renderer->Presented());

    SDL_ShowWindow(renderer->Window());
    EXPECT_FALSE(renderer->IsHidden());
    engine.Step(0);
    EXPECT_TRUE(renderer->Presented()) << "shown again: the unchanged frame is presented once";
    engine.Step(0);
    EXPECT_FALSE(renderer->Presented());
    SurfacePtr frame(renderer->CaptureFrame());
    EXPECT_TRUE(frame) << "the last drawn frame can still be saved";
    engine.SetRenderer(nullptr);
}

TEST_F(DummyWindow, TheWindowKeysSwitchFullscreenAndBackToTheSamePlace)
{
    SDL_SetWindowSize(renderer->Window(), 400, 710);
    SDL_SetWindowPosition(renderer->Window(), 30, 40);
    // Lets SDL deliver the resize and the move before the placement is read.
    SDL_PumpEvents();
    const WindowPlacement windowed{30, 40, 400, 710, false};
    EXPECT_EQ(renderer->Placement(), windowed);

    app::WindowKeys keys;
    Engine engine;
    engine.SetRenderer(renderer.get());
    // Runs a script's keys as one frame's input, lets `WindowKeys` act on them, then steps the
    // engine. A failed `ASSERT` in a lambda leaves only the lambda, so the checks after a call
    // still run.
    const auto play = [&](const char* line) {
        std::string error;
        auto script = app::ParseScript("s.txt", line, error);
        ASSERT_TRUE(script) << error;
        app::ScriptRunner runner(*script, engine, nullptr);
        ASSERT_TRUE(runner.BeforeFrame(error)) << error;
        // Has to come before the steps: it takes the window's keys out of the queue before the
        // engine's frames run.
        keys.Apply(*renderer);
        for (int i = 0; i < 20; ++i)
            engine.Step(0);
    };
    play("key f11\n");
    ASSERT_TRUE(renderer->IsFullscreen());
    int w = 0, h = 0;
    SDL_GetWindowSize(renderer->Window(), &w, &h);
    SDL_DisplayMode desktop{};
    SDL_GetDesktopDisplayMode(0, &desktop);
    EXPECT_EQ(w, desktop.w) << "desktop fullscreen: the display's own mode";
    EXPECT_FLOAT_EQ(renderer->PixelScale(), Viewport::Fit(w, h).scale) << "letterboxed as in a window";
    // In fullscreen the placement still reports the windowed position and size, with only the flag
    // changed. A place saved at that moment can then restore both the fullscreen state and the
    // window to return to.
    EXPECT_EQ(renderer->Placement(), (WindowPlacement{30, 40, 400, 710, true})) << "the windowed place is kept";
    // Empties the queue and looks for leftovers; a key event still in it would have reached the
    // game.
    for (SDL_Event e; SDL_PollEvent(&e);)
        EXPECT_FALSE(e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) << "the game never saw the key";

    play("key alt+enter\n");
    EXPECT_FALSE(renderer->IsFullscreen());
    SDL_GetWindowSize(renderer->Window(), &w, &h);
    EXPECT_EQ(w, 400);
    EXPECT_EQ(h, 710);
    EXPECT_EQ(renderer->Placement(), windowed);
    // Both presses are queued by the same `BeforeFrame`, so one `Apply` meets them together and
    // has to count each of them.
    play("key f11\nkey f11\n");
    EXPECT_FALSE(renderer->IsFullscreen()) << "two presses in one frame cancel out";
    engine.SetRenderer(nullptr);
}

TEST(WindowTest, NoDisplayIsAnErrorNotACrash)
{
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // Copied into strings at once, because the pointers from `getenv` need not stay valid when the
    // environment is changed below.
    const std::string savedDisplay = display ? display : "", savedWayland = wayland ? wayland : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    // Naming one driver keeps SDL from falling back to another that would open without a display.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
    std::string error;
    auto renderer = SdlRenderer::OpenWindow({}, error);
    EXPECT_FALSE(renderer);
    EXPECT_FALSE(error.empty());
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    // Restored only if it was set before; otherwise an unset variable would come back as an empty
    // one, which is not the same to programs that check for its presence.
    if (display)
        setenv("DISPLAY", savedDisplay.c_str(), 1);
    if (wayland)
        setenv("WAYLAND_DISPLAY", savedWayland.c_str(), 1);
}

// Feeds hand-made SDL events to an `EventPump` over a headless renderer at scale 1, where window
// pixels and design pixels have the same size. `pump` works on `renderer` and `input` and is
// declared after them, so it is destroyed first. Pause changes are collected in `pauses` in the
// order they are reported.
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
    // `which` names the mouse; SDL puts `SDL_TOUCH_MOUSEID` there when it has made the event up
    // from a touch.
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
    // x and y are fractions of the window with y from the top, so (0.5, 0.25) is logical (320,
    // 852), since 1136 * 0.75 = 852.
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
    // SDL can report one press both as a mouse and as a touch event. Taking both would make two
    // touches of it, so the made-up copy is dropped in either direction.
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 1036, SDL_TOUCH_MOUSEID); // made up from a touch: dropped
    Finger(SDL_FINGERDOWN, 0, 0.5f, 0.5f, SDL_MOUSE_TOUCHID); // made up from the mouse: dropped
    input.BeginFrame();
    EXPECT_EQ(input.TouchCount(), 0);

    Mouse(SDL_MOUSEBUTTONDOWN, 100, 1036);
    // SDL's finger ids are unique only within a device, so the pump gives out ids of its own. Id 0
    // is kept for the mouse, and these two fingers get 1 and 2.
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

    // A move and a release within one frame fold into a single touch, which ends at the last
    // position.
    Finger(SDL_FINGERMOTION, 0, 0.5f, 0.5f);
    Finger(SDL_FINGERUP, 0, 0.5f, 0.5f);
    input.BeginFrame();
    EXPECT_EQ(input.Touches()[1].phase, TouchPhase::Ended);
    EXPECT_EQ(input.Touches()[1].position, Vec2(320, 568));
    // An ended touch is still listed for one frame; this next `BeginFrame` drops it and frees id
    // 1.
    input.BeginFrame();
    // Ids 0 and 2 are still held, so the lowest free one is 1, whatever number SDL gave the
    // finger.
    Finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f);
    input.BeginFrame();
    EXPECT_EQ(input.Touches().back().fingerId, 1) << "a freed id is taken again";
}

TEST_F(Pump, KeysPausesAndQuit)
{
    KeyPress(SDLK_LEFT);
    // The flag alone does not decide: this repeat is dropped because the last press was the same
    // key.
    KeyPress(SDLK_LEFT, true); // auto-repeat
    KeyPress(SDLK_AC_BACK);
    KeyPress(SDLK_RETURN);
    KeyPress(SDLK_q); // not a key of the game
    input.BeginFrame();
    EXPECT_EQ(input.KeysPressed(), (std::vector<Key>{Key::Left, Key::Escape, Key::Enter}));

    // Quick alternating presses that SDL flags as repeats (their releases not yet seen) are
    // each a press; a held key's auto-repeat is not.
    for (SDL_Keycode k : {SDLK_LEFT, SDLK_RIGHT})
        KeyPress(k);
    // Flagged as repeats, yet each differs from the key pressed just before it, so all four count.
    // With the two presses above that makes six.
    for (int i = 0; i < 4; ++i)
        KeyPress(i % 2 ? SDLK_RIGHT : SDLK_LEFT, true);
    // Same key as the last counted press, so both are auto-repeat and add nothing.
    KeyPress(SDLK_RIGHT, true);
    KeyPress(SDLK_RIGHT, true);
    input.BeginFrame();
    const std::vector<Key> alternating{Key::Left, Key::Right, Key::Left, Key::Right, Key::Left, Key::Right};
    EXPECT_EQ(input.KeysPressed(), alternating);

    // Losing focus already pauses, so minimizing changes nothing; likewise only the first of the
    // two returning events resumes. Four events give two reports.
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

TEST_F(Pump, TabWithShiftIsShiftTab)
{
    KeyPress(SDLK_TAB);
    // `KeyPress` sets no modifier, so the shifted Tab is built here, with Shift carried in the
    // event itself.
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_TAB;
    e.key.keysym.mod = KMOD_LSHIFT;
    pump->Handle(e);
    input.BeginFrame();
    EXPECT_EQ(input.KeysPressed(), (std::vector<Key>{Key::Tab, Key::ShiftTab}));
}

// A pad plugged in while the game runs (SDL's virtual controller, which SDL's game
// controller layer maps like any known pad): its buttons are presses, its left stick one
// press per push out of the dead zone, and pulling it out closes it.
TEST_F(Pump, PadsComeAndGoAndTheirStickPressesOncePerPush)
{
    std::string problem;
    ASSERT_TRUE(pump->EnablePads("", &problem)) << problem;
    // The virtual pad exists from here on, but the pump opens it only when it polls the event that
    // announces it.
    const int device = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    pump->Poll();
    ASSERT_EQ(pump->OpenPads(), 1);
    // SDL returns a joystick by instance id only if it is open, so a non-null result also shows
    // that the pump opened the device.
    SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    ASSERT_NE(stick, nullptr);

    // `Poll` turns the pad's changes into presses and `BeginFrame` makes them visible, so the
    // order of the two calls matters.
    auto frame = [&] {
        pump->Poll();
        input.BeginFrame();
        return input.PadPressed();
    };
    using P = PadButton;
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_START, 1);
    EXPECT_EQ(frame(), (std::vector<P>{P::A, P::Start}));
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 0);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
    // Start is still held from the frame before and must not be reported again.
    EXPECT_EQ(frame(), (std::vector<P>{P::Left})) << "a release is no press";

    // The moves build on each other. A press needs a push beyond 12000 and at most 30000, and the
    // stick is ready again only after coming back to somewhere between 9000 and 2000. The gap
    // between the two limits stops a stick trembling at one value from pressing over and over;
    // swinging straight to the opposite side presses without a stop in the middle.
    const struct {
        Uint8 axis;
        Sint16 value;
        std::vector<P> presses;
    } stickMoves[] = {
        {SDL_CONTROLLER_AXIS_LEFTY, 12000, {}}, // inside the press line
        {SDL_CONTROLLER_AXIS_LEFTY, 30000, {P::Down}}, {SDL_CONTROLLER_AXIS_LEFTY, 20000, {}}, // still held out
        {SDL_CONTROLLER_AXIS_LEFTY, 9000, {}}, // not yet back in the dead zone
        {SDL_CONTROLLER_AXIS_LEFTY, 30000, {}}, {SDL_CONTROLLER_AXIS_LEFTY, 2000, {}}, // back in the middle
        {SDL_CONTROLLER_AXIS_LEFTY, -30000, {P::Up}},
        {SDL_CONTROLLER_AXIS_LEFTY, 30000, {P::Down}}, // flung across in one go
        {SDL_CONTROLLER_AXIS_LEFTX, 32767, {P::Right}},
        {SDL_CONTROLLER_AXIS_RIGHTX, -32768, {}}, // the other stick is not the D-pad
    };
    for (const auto& move : stickMoves) {
        SDL_JoystickSetVirtualAxis(stick, move.axis, move.value);
        EXPECT_EQ(frame(), move.presses) << "axis " << int(move.axis) << " at " << move.value;
    }

    // The pump learns of the removal at its next poll, which `frame` makes; its presses are of no
    // interest here.
    ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0) << SDL_GetError();
    frame();
    EXPECT_EQ(pump->OpenPads(), 0);
}

} // namespace
