/*
 * Checks the small command language that drives the game: its text is parsed into commands, read
 * from a file under a size cap, and played against a live engine. Parsing returns an empty result
 * on a mistake and fills the caller's error string with the file, the line and the reason, so the
 * tests compare messages as well as outcomes. The runner tests feed parsed commands to a runner
 * whose BeforeFrame goes ahead of the engine's Step. A false return from it stops the run and
 * leaves its reason in the same kind of string.
 */
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "core/AlertManager.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Image.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

using app::ParseScript;
using app::ScriptCommand;

TEST(ScriptParser, ReadsEveryCommand)
{
    std::string error;
    auto s = ParseScript("s.txt",
        "# a comment\n"
        "wait 3\n"
        "tap 320 900   # trailing comment\n"
        "swipe left\n"
        "swipe 10 20 30 40 2\n"
        "key escape\n"
        "key f11\n"
        "key alt+enter\n"
        "press START\n"
        "answer Yes\n"
        "screenshot shots/a b.png\n"
        "\n"
        "quit\n",
        error);
    ASSERT_TRUE(s) << error;
    // This must stop the test on a mismatch, since the checks below index into the list.
    ASSERT_EQ(s->commands.size(), 11u);
    EXPECT_EQ(s->commands[0].frames, 3);
    EXPECT_EQ(s->commands[1].from, (engine::Vec2{320, 900}));
    EXPECT_EQ(s->commands[1].line, 3);
    // A swipe given by direction fills in its own end points; left ends 160 design pixels to the
    // left of its start, wherever that start is.
    EXPECT_EQ(s->commands[2].to.x, s->commands[2].from.x - 160);
    // The fifth number of the long form is the swipe's length in frames.
    EXPECT_EQ(s->commands[3].frames, 2);
    EXPECT_EQ(s->commands[4].key, engine::Key::Escape);
    for (size_t i : {5u, 6u}) // the window's keys, which the game's input never sees
        EXPECT_EQ(s->commands[i].kind, ScriptCommand::Kind::WindowKey);
    EXPECT_EQ(s->commands[6].text, "alt+enter");
    EXPECT_EQ(s->commands[7].text, "START");
    EXPECT_EQ(s->commands[8].kind, ScriptCommand::Kind::Answer);
    // The path runs to the end of the line, so a space inside it does not split it into two
    // arguments.
    EXPECT_EQ(s->commands[9].text, "shots/a b.png");
    EXPECT_EQ(s->commands[10].kind, ScriptCommand::Kind::Quit);
}

// Tab goes both ways, and a pad's buttons go by the names SDL gives them.
TEST(ScriptParser, ReadsTabsAndPadButtons)
{
    std::string error;
    auto s = ParseScript("s.txt", "key tab\nkey shift+tab\npad a\npad b\npad start\npad up\npad left\n", error);
    ASSERT_TRUE(s) << error;
    ASSERT_EQ(s->commands.size(), 7u);
    EXPECT_EQ(s->commands[0].key, engine::Key::Tab);
    EXPECT_EQ(s->commands[1].key, engine::Key::ShiftTab);
    const engine::PadButton pads[] = {engine::PadButton::A, engine::PadButton::B, engine::PadButton::Start,
        engine::PadButton::Up, engine::PadButton::Left};
    // The pad commands follow the two key commands, hence the offset of 2: pads[0], which is A, is
    // compared with commands[2], from "pad a".
    for (size_t i = 0; i < std::size(pads); ++i) {
        EXPECT_EQ(s->commands[i + 2].kind, ScriptCommand::Kind::Pad);
        EXPECT_EQ(s->commands[i + 2].pad, pads[i]);
    }
}

TEST(ScriptParser, NamesTheLineOfTheFirstMistake)
{
    // Pairs of a script and the start of the message it must give; a shortened message leaves the
    // rest unchecked. Several values are ones a looser number reader would let through: 0x10 and
    // 1e2 are numbers in C notation, 2147483647 fits a 32-bit int yet exceeds the frame limit, and
    // nan compares false with both ends of a range, so a test for "below 0 or above 640" would
    // miss it. Control characters must come back escaped, as \t or \x1b, so that a message cannot
    // change the terminal it is printed on.
    const std::pair<const char*, const char*> cases[] = {
        {"wait 1\ntapp 1 2\n", "s.txt:2: unknown command 'tapp'"},
        {"wait\n", "s.txt:1: wait wants"},
        {"wait -2\n", "s.txt:1: wait wants"},
        {"wait 1.5\n", "s.txt:1: wait wants"},
        {"wait 2147483647\n",
            "s.txt:1: wait wants a whole number of frames from 0 to 216000, as in 'wait 30'; got "
            "'2147483647'"},
        {"wait 216001\n", "s.txt:1: wait wants a whole number of frames from 0 to 216000"},
        {"wait 0x10\n", "s.txt:1: wait wants a whole number of frames from 0 to 216000, as in 'wait 30'; got '0x10'"},
        {"wait 1e2\n", "s.txt:1: wait wants"},
        {"tap 1\n", "s.txt:1: tap wants X from 0 to 640 and Y from 0 to 1136"},
        {"tap nan nan\n",
            "s.txt:1: tap wants X from 0 to 640 and Y from 0 to 1136 in design pixels from the top-left, "
            "as in 'tap 320 900'; got 'nan'"},
        {"tap 10 inf\n", "s.txt:1: tap wants X from 0 to 640 and Y from 0 to 1136"},
        {"tap 641 10\n", "s.txt:1: tap wants X from 0 to 640"},
        {"swipe sideways\n", "s.txt:1: swipe wants"},
        {"swipe 1 2 inf 4\n",
            "s.txt:1: swipe wants left, right, up, down or X1 Y1 X2 Y2 [FRAMES], with X from 0 to 640 "
            "and Y from 0 to 1136; got 'inf'"},
        {"swipe 1 2 3 -0.5\n", "s.txt:1: swipe wants left"},
        {"swipe 1 2 3 4 0\n", "s.txt:1: swipe's FRAMES must be a whole number from 1 to 600; got '0'"},
        {"swipe 1 2 3 4 0x10\n", "s.txt:1: swipe's FRAMES must be a whole number from 1 to 600; got '0x10'"},
        {"key f5\n", "s.txt:1: unknown key 'f5'"},
        {"key shift\n", "s.txt:1: unknown key 'shift'"},
        {"pad x\n", "s.txt:1: unknown pad button 'x' (pad buttons: a b start up down left right)"},
        {"pad\n", "s.txt:1: unknown pad button ''"},
        {"press\n", "s.txt:1: press wants"},
        {"press a\tb\n",
            "s.txt:1: press wants a button name of at most 80 characters, as in 'press START'; got "
            "'a\\tb'"},
        {"quit now\n", "s.txt:1: unexpected 'now'"},
        {"fly\x1b[31m\n", "s.txt:1: unknown command 'fly\\x1b[31m'"},
        // board: exactly sixteen tiles, each empty or a power of two the board can draw
        {"board 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2\n",
            "s.txt:1: board wants 16 tiles row by row from the top-left, "
            "each 0 (empty) or a power of two from 2 to 8192, as in "
            "'board 2 0 0 0 ...'; tile 16; it is missing"},
        {"board 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2\n", "s.txt:1: unexpected '2'"},
        {"board 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n", "s.txt:1: board wants 16 tiles; tile 1; got '1'"},
        {"board 0 3 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n", "s.txt:1: board wants 16 tiles; tile 2; got '3'"},
        {"board 0 0 16384 0 0 0 0 0 0 0 0 0 0 0 0 0\n", "s.txt:1: board wants 16 tiles; tile 3; got '16384'"},
        {"board 0 0 0 -2 0 0 0 0 0 0 0 0 0 0 0 0\n", "s.txt:1: board wants 16 tiles; tile 4; got '-2'"},
        {"board 0x10 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n", "s.txt:1: board wants 16 tiles; tile 1; got '0x10'"},
        {"board 2.0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n", "s.txt:1: board wants 16 tiles; tile 1; got '2.0'"},
        {"board 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1e3\n", "s.txt:1: board wants 16 tiles; tile 16; got '1e3'"},
        {"board 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 8190\n", "s.txt:1: board wants 16 tiles; tile 16; got '8190'"},
    };
    // The board cases name only the start and the end of their (long) message.
    const std::string boardHead = "s.txt:1: board wants 16 tiles";
    for (auto [text, expected] : cases) {
        std::string error;
        EXPECT_FALSE(ParseScript("s.txt", text, error)) << text;
        const std::string want = expected;
        // The semicolon tells the shortened board cases from the one that spells out its message.
        // That one continues with "row by row", so it goes to the plain prefix check below, as
        // does the case of seventeen tiles, whose message is about an unexpected '2'.
        if (want.rfind(boardHead + ";", 0) == 0) {
            // Skips the head and its semicolon: for the tile 2 case the tail is " tile 2; got
            // '3'". The real message has its long explanation between head and tail, so the two
            // are matched separately.
            const std::string tail = want.substr(boardHead.size() + 1);
            EXPECT_EQ(error.rfind(boardHead, 0), 0u) << error;
            EXPECT_TRUE(error.ends_with(tail)) << "script: " << text << "\nerror: " << error;
        } else {
            // Searching backwards from position 0 can match only at the very start, so this asks
            // whether the message begins with the expected text.
            EXPECT_EQ(error.rfind(want, 0), 0u) << "script: " << text << "\nerror: " << error;
        }
    }
}

TEST(ScriptParser, AcceptsTheEdgesOfEveryRange)
{
    std::string error;
    // Both ends of a range are allowed: 216000 frames pass here while 216001 is refused above, and
    // a tap may land exactly on 640 1136.
    auto s = ParseScript("s.txt", "wait 0\nwait 216000\ntap 0 0\ntap 640 1136\ntap 12.5 0.25\nswipe 0 0 640 1136 600\n",
                         error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->commands[1].frames, 216000);
    // Both fractions are exact in binary, so comparing floats for equality is sound here.
    EXPECT_EQ(s->commands[4].from, (engine::Vec2{12.5f, 0.25f}));
    EXPECT_EQ(s->commands[5].frames, 600);

    // The doubled spaces set off the rows of four and must read as one separator. The values cover
    // the empty tile and the powers of two from 2 to 8192.
    s = ParseScript("s.txt", "board 0 2 4 8  16 32 64 128  256 512 1024 2048  4096 8192 0 0\n", error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->commands[0].kind, ScriptCommand::Kind::Board);
    EXPECT_EQ(s->commands[0].cells,
              (std::array<int, 16>{0, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048, 4096, 8192, 0, 0}));
}

TEST(ScriptParser, QuotesAtMostEightyCharactersOfAHugeLine)
{
    // Up to the line limit a bad value is quoted short; past it the line is refused unread.
    const std::string near(4000, 'z');
    const std::string huge(10'000'000, 'z');
    // The cut falls inside the quotation: eighty characters, the closing quote, then the dots that
    // show something was left out.
    const std::string quoted = std::string(80, 'z') + "'...";
    const struct {
        std::string line;
        std::string says;
    } cases[] = {
        {near, quoted},
        {"wait " + near, quoted},
        {"quit " + near, quoted},
        {"press " + near, quoted},
        {"tap 1 " + near, quoted},
        {huge, "the line is 10000000 bytes long; a script line holds at most 4096"},
        {"wait " + huge, "bytes long"},
        {"quit " + huge, "bytes long"},
        {"press " + huge, "bytes long"},
        {"screenshot " + huge, "bytes long"},
        {"tap 1 " + huge, "bytes long"},
    };
    for (const auto& c : cases) {
        std::string error;
        // The label is cut to twelve characters, or a failure would print up to ten million.
        EXPECT_FALSE(ParseScript("s.txt", c.line + "\n", error)) << c.line.substr(0, 12);
        // The bound covers the whole message, so a value that slipped in unshortened would be
        // caught even if the expected words were there too.
        EXPECT_LT(error.size(), 300u) << error.substr(0, 400);
        EXPECT_EQ(error.rfind("s.txt:1: ", 0), 0u) << error.substr(0, 400);
        EXPECT_NE(error.find(c.says), std::string::npos) << error.substr(0, 400);
    }
    std::string error;
    EXPECT_FALSE(ParseScript("s.txt", "wait 1\n" + std::string(4097, '#') + "\n", error)) << "a comment counts too";
    // The newline is not part of the count: 4097 signs are reported as 4097 bytes, and 4096 signs
    // pass below.
    EXPECT_EQ(error, "s.txt:2: the line is 4097 bytes long; a script line holds at most 4096");
    EXPECT_TRUE(ParseScript("s.txt", "wait 1\n" + std::string(4096, '#') + "\n", error)) << error;
}

// A script file is read in pieces up to its limit, never whole: /dev/zero is refused at once.
TEST(ScriptFile, IsReadUpToItsLimitAndNoFurther)
{
    const std::string dir = ::testing::TempDir();
    const std::string comments = "# " + std::string(4000, 'c') + "\n"; // 4003 bytes a line
    // Writes a file of exactly the given size holding one command. Comment lines fill it, then a
    // line of spaces takes up the remainder: for 4194304 bytes, 7 for the command and 1047 comment
    // lines of 4003 leave 3156, which is 3155 spaces and a newline.
    auto write = [&](const std::string& name, size_t bytes) {
        // The process id keeps test runs that share a temporary directory from writing over each
        // other's files.
        const std::string path = dir + "/script-test-" + std::to_string(getpid()) + "-" + name;
        std::ofstream out(path, std::ios::binary);
        std::string text = "wait 2\n";
        // Strictly less, so at least one byte is left for the last newline; with none left, the
        // unsigned subtraction below would wrap round. The remainder is at most 4003 bytes, which
        // keeps the line of spaces under the 4096 a script line may hold.
        while (text.size() + comments.size() < bytes)
            text += comments;
        text += std::string(bytes - text.size() - 1, ' ') + "\n";
        out << text;
        // The stream is closed as the function returns, so the file is complete before it is
        // loaded.
        return path;
    };
    const struct {
        std::string file;
        bool read;
    } cases[] = {
        {write("at-limit.txt", app::MAX_SCRIPT_BYTES), true},
        {write("past-limit.txt", app::MAX_SCRIPT_BYTES + 1), false},
        {"/dev/zero", false},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto script = app::LoadScript(c.file, error);
        EXPECT_EQ(script.has_value(), c.read) << c.file << ": " << error;
        if (c.read) {
            ASSERT_TRUE(script);
            EXPECT_EQ(script->commands.size(), 1u);
            EXPECT_EQ(script->commands[0].frames, 2);
        } else {
            EXPECT_EQ(error, c.file + ": a script holds at most 4 MiB (4194304 bytes); this one is longer");
        }
        // Removes what this test wrote and leaves /dev/zero alone.
        if (c.file.rfind(dir, 0) == 0)
            std::remove(c.file.c_str());
    }
    std::string error;
    EXPECT_FALSE(app::LoadScript(dir + "/no-such-script.txt", error));
    EXPECT_EQ(error, dir + "/no-such-script.txt: cannot be read");
}

TEST(ScriptRunner, PressesButtonsAndStopsOnAnUnknownName)
{
    engine::Engine engine;
    int presses = 0;
    engine.RegisterScene("S", [&](engine::Scene& s) {
        auto& b = s.CreateUI("START").Add<engine::Button>();
        b.onClick = [&](const std::string&) { ++presses; };
    });
    engine.LoadScene("S");
    std::string error;
    auto script = ParseScript("s.txt", "press START\nwait 1\npress STRAT\n", error);
    ASSERT_TRUE(script);
    app::ScriptRunner runner(*script, engine, nullptr);
    EXPECT_TRUE(runner.BeforeFrame(error));
    EXPECT_EQ(presses, 1);
    engine.Step(0.016f);
    EXPECT_FALSE(runner.BeforeFrame(error));
    EXPECT_EQ(error, "s.txt:3: no shown button named 'STRAT' (shown: START)");
}

TEST(ScriptRunner, NamesTheElementThatCoversAButton)
{
    engine::Engine engine;
    int presses = 0;
    engine.RegisterScene("S", [&](engine::Scene& s) {
        s.CreateUI("START").Add<engine::Button>().onClick = [&](const std::string&) { ++presses; };
        // Created after the button and set to take hits, the image lies over it.
        s.CreateUI("Popup").Add<engine::Image>().takesHits = true;
    });
    engine.LoadScene("S");
    std::string error;
    auto script = ParseScript("s.txt", "press START\n", error);
    ASSERT_TRUE(script);
    app::ScriptRunner runner(*script, engine, nullptr);
    EXPECT_FALSE(runner.BeforeFrame(error));
    EXPECT_EQ(presses, 0);
    // START is still listed as shown: being shown and being within reach are separate conditions,
    // and the message tells which one failed.
    EXPECT_EQ(error, "s.txt:1: no shown button named 'START' can be pressed: 'Popup' covers it (shown: START)");
}

// The dialog draws "YES" and "NO" on buttons named "Yes" and "no": a script may answer with
// what it reads or with the name, and an answer that is neither still stops the run.
TEST(ScriptRunner, AnswersADialogInEitherCase)
{
    engine::Engine engine;
    engine.RegisterScene("S", [](engine::Scene&) {});
    engine.LoadScene("S");
    AlertManager* alerts = AlertManager::Instance();
    ASSERT_NE(alerts, nullptr);
    struct Case {
        const char* answer;
        const char* heard; // nullptr when the run stops
    };
    for (const Case& c : {Case{"YES", "yes"}, Case{"Yes", "yes"}, Case{"yes", "yes"}, Case{"NO", "no"},
             Case{"no", "no"}, Case{"maybe", nullptr}}) {
        SCOPED_TRACE(c.answer);
        // Both handlers write to this round's string by reference, so the dialog has to be
        // answered before the round ends.
        std::string heard;
        alerts->ShowDialog(
            "", "Quit?", AlertManager::AlertType::YES_OR_NO, [&] { heard = "yes"; }, [&] { heard = "no"; });
        engine.Step(0.016f);
        std::string error;
        auto script = ParseScript("s.txt", std::string("answer ") + c.answer + "\n", error);
        ASSERT_TRUE(script) << error;
        app::ScriptRunner runner(*script, engine, nullptr);
        EXPECT_EQ(runner.BeforeFrame(error), c.heard != nullptr);
        if (c.heard) {
            EXPECT_EQ(heard, c.heard);
        } else {
            // The list gives the buttons' names, not the words drawn on them, which is why its two
            // entries differ in case.
            EXPECT_EQ(error, "s.txt:1: no shown button named 'maybe' (shown: Yes, no)");
            // The refused answer left the dialog open; it is answered here by the button's name.
            ASSERT_TRUE(engine.PressButton("no"));
        }
        engine.Step(0.016f);
    }
}

TEST(ScriptRunner, TapIsAPressThenAReleaseOnTouchZero)
{
    engine::Engine engine;
    std::string error;
    // A script measures Y from the top and the engine from the bottom of a design 1136 tall, so
    // 136 becomes 1136 - 136 = 1000.
    auto script = ParseScript("s.txt", "tap 100 136\n", error);
    app::ScriptRunner runner(*script, engine, nullptr);
    runner.BeforeFrame(error);
    engine.Step(0.016f);
    ASSERT_EQ(engine.GetInput().TouchCount(), 1);
    EXPECT_EQ(engine.GetInput().Touches()[0].phase, engine::TouchPhase::Began);
    EXPECT_EQ(engine.GetInput().Touches()[0].position, (engine::Vec2{100, 1000})) << "origin moves to bottom-left";
    // One tap spans two frames: the first call gives the press, this one the release, and after
    // that the script has finished.
    runner.BeforeFrame(error);
    engine.Step(0.016f);
    EXPECT_EQ(engine.GetInput().Touches()[0].phase, engine::TouchPhase::Ended);
    EXPECT_TRUE(engine.GetInput().MouseUp());
    EXPECT_TRUE(runner.Finished());
}
