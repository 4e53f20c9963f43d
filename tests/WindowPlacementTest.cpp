/*
 * Checks how a window's place is fitted to the current displays, how it is saved to and loaded
 * from `window.json`, and which key events belong to the window instead of the game. The fitting
 * cases are independent of each other. The key cases run through one `WindowKeys` object, whose
 * memory of a taken press decides what happens to later events, so their order matters.
 */
#include "engine/WindowPlacement.h"
#include "app/WindowKeys.h"
#include "platform/WindowPlacementFile.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

using engine::WindowPlacement;

namespace {

TEST(WindowPlacementFit, KeepsWhatFitsAndFallsBackWhereTheDisplaysChanged)
{
    using Area = WindowPlacement::Area;
    // The first area starts at y 30, so a window at y 0 has to move down although the display
    // itself reaches higher.
    const std::vector<Area> two{{0, 30, 1920, 1050}, {1920, 0, 1280, 1024}}; // a panel on the first
    struct Case {
        const char* what;
        WindowPlacement saved;
        std::vector<Area> displays;
        std::optional<WindowPlacement> expected;
    };
    // A window that overlaps a display is pushed inside it: x 1800 with width 500 has 120 pixels
    // on the first display and 380 on the second, so it moves to x 1920. One that overlaps none is
    // centred on the first: for 400x700, x = (1920 - 400) / 2 = 760 and y = 30 + (1050 - 700) / 2
    // = 205. The size is never changed; if it does not fit, the result is empty.
    const Case cases[] = {
        {"as it was", {100, 100, 540, 960, false}, two, WindowPlacement{100, 100, 540, 960, false}},
        {"on the second display", {2000, 10, 500, 900, true}, two, WindowPlacement{2000, 10, 500, 900, true}},
        {"mostly on the second: moved wholly onto it", {1800, -50, 500, 900, false}, two,
            WindowPlacement{1920, 0, 500, 900, false}},
        {"under the panel: moved below it", {10, 0, 540, 960, false}, two, WindowPlacement{10, 30, 540, 960, false}},
        {"its display gone: centred on the first", {2000, 10, 500, 700, true}, {{0, 0, 1366, 768}},
            WindowPlacement{433, 34, 500, 700, true}},
        {"far off every display", {-90000, 90000, 400, 700, false}, two, WindowPlacement{760, 205, 400, 700, false}},
        {"larger than its display now", {0, 0, 540, 960, false}, {{0, 0, 1366, 768}}, std::nullopt},
        {"larger than the display it would be centred on", {5000, 0, 1300, 1100, false}, two, std::nullopt},
        {"below the least size", {0, 100, 100, 200, false}, two, std::nullopt},
        {"no display known", {0, 0, 540, 960, false}, {}, std::nullopt},
    };
    // 160 and 284 are the least width and height accepted, which is why the 100x200 case gives
    // nothing.
    for (const Case& c : cases)
        EXPECT_EQ(WindowPlacement::Fit(c.saved, c.displays, 160, 284), c.expected) << c.what;
}

class WindowPlacementFileTest : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void Write(const std::string& text) { std::ofstream(dir + "/window.json", std::ios::binary) << text; }
    // The process id keeps two runs at the same time out of each other's directory.
    std::string dir =
        (std::filesystem::temp_directory_path() / ("tilehaven-place-" + std::to_string(getpid()))).string();
};

TEST_F(WindowPlacementFileTest, KeepsThePlaceAndRefusesWhatItCannotRead)
{
    const platform::WindowPlacementFile file(dir);
    std::string problem;
    // An absent file and an unreadable one both load as nothing; only the second fills in
    // `problem`, so a caller can stay silent on a first start.
    EXPECT_FALSE(file.Load(&problem));
    EXPECT_EQ(problem, "") << "no file yet is no problem";

    // A negative x is a valid place, since a display may lie to the left of the first one.
    const WindowPlacement kept{-1200, 35, 540, 959, true};
    ASSERT_TRUE(file.Save(kept, &problem)) << problem;
    EXPECT_EQ(file.Load(&problem), kept);
    EXPECT_FALSE(std::filesystem::exists(dir + "/window.json.new"));

    // Each text is paired with a part of the message it must cause. The 5000 blanks are no JSON
    // object either, so that row also shows that the length is the reason given for an oversized
    // file.
    const std::pair<std::string, const char*> bad[] = {
        {"", "not a JSON object"},
        {"[1, 2]", "not a JSON object"},
        {R"({"x": 1, "y": 2, "width": 3})", "\"height\" is not a whole number"},
        {R"({"x": 1.5, "y": 2, "width": 300, "height": 400})", "\"x\" is not a whole number"},
        {R"({"x": 1, "y": 2, "width": 0, "height": 400})", "\"width\" is out of range (0)"},
        {R"({"x": 1, "y": 2, "width": 300, "height": 99999999999})", "\"height\" is out of range"},
        {R"({"x": 1, "y": 2, "width": 300, "height": 400, "fullscreen": 1})", "\"fullscreen\" is not true or false"},
        {std::string(5000, ' '), "longer than 4096 bytes"},
    };
    for (const auto& [text, why] : bad) {
        Write(text);
        problem.clear();
        EXPECT_FALSE(file.Load(&problem)) << text;
        EXPECT_NE(problem.find(why), std::string::npos) << problem;
        // `rfind` with position 0 can match only at the start, so this asks whether the message
        // begins with the path.
        EXPECT_EQ(problem.rfind(file.Path(), 0), 0u) << "names the file: " << problem;
    }
    Write(R"({"x": 1, "y": 2, "width": 300, "height": 400})");
    EXPECT_EQ(file.Load(), (WindowPlacement{1, 2, 300, 400, false})) << "a hand-written file needs no fullscreen";
}

TEST(WindowKeys, F11AndAltEnterAreTheWindowsAndTheirReleasesToo)
{
    // Builds the event by hand, so modifiers and the repeat flag come from the arguments and not
    // from a keyboard.
    const auto key = [](Uint32 type, SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat;
        return e;
    };
    struct Case {
        SDL_Event event;
        bool toggles, taken;
    };
    // The same event can have different answers by its place in the list. A plain Enter release is
    // the game's in the fifth row, but the window's in the eighth, because the Alt+Enter press
    // before it was taken. That release ends the hold, so a later plain Enter goes to the game.
    const Case cases[] = {
        {key(SDL_KEYDOWN, SDLK_F11), true, true},
        {key(SDL_KEYDOWN, SDLK_F11, KMOD_NONE, 1), false, true}, // held: once
        {key(SDL_KEYUP, SDLK_F11), false, true},
        {key(SDL_KEYDOWN, SDLK_RETURN), false, false}, // the game's Enter
        {key(SDL_KEYUP, SDLK_RETURN), false, false},
        {key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT), true, true},
        {key(SDL_KEYDOWN, SDLK_RETURN, KMOD_NONE, 1), false, true}, // Alt let go first, Enter still held
        {key(SDL_KEYUP, SDLK_RETURN), false, true},
        {key(SDL_KEYDOWN, SDLK_KP_ENTER, KMOD_RALT), true, true},
        {key(SDL_KEYUP, SDLK_KP_ENTER, KMOD_RALT), false, true},
        {key(SDL_KEYDOWN, SDLK_RETURN), false, false}, // and the next plain Enter is the game's again
        {key(SDL_KEYDOWN, SDLK_ESCAPE, KMOD_LALT), false, false},
    };
    app::WindowKeys keys;
    int i = 0;
    for (const Case& c : cases) {
        // `Toggles` is static and judges the event alone, while `Takes` also remembers earlier
        // presses; a held F11 therefore gives false here and true below.
        EXPECT_EQ(app::WindowKeys::Toggles(c.event), c.toggles) << "case " << i;
        EXPECT_EQ(keys.Takes(c.event), c.taken) << "case " << i;
        ++i;
    }
}

} // namespace
