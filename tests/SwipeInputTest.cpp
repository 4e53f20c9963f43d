/*
 * Feeds simulated touches and key presses to the play scene frame by frame and checks which board
 * moves come out. The engine writes its moves to a trace file, and Moves() reads their directions
 * back from there. StartPlay() gets a test past READY; after it, Drag() or key presses supply the
 * input. Reset() puts the single tile back and notes how many moves the trace already holds, so
 * that later checks see just the new ones.
 */
#include "EngineFixture.h"
#include "PlayStart.h"
#include "board/BoardEnum.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "platform/GameRandom.h"
#include "platform/Services.h"
#include "play/BlockManager.h"
#include "play/PlayEnum.h"
#include "play/PlayScene.h"
#include "scenes/SceneCatalog.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

using CustomEnum::PlayState;
using CustomEnum::PobbiSkill;
using engine::Key;
using engine::Vec2;

namespace {

// The play scene with one tile in the middle of the board, so every direction is a move;
// the moves are read back from the trace.
class Swipe : public ::testing::Test, protected testsupport::EngineFixture {
protected:
    void SetUp() override
    {
        m_tracePath = ::testing::TempDir() + "swipe_" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".jsonl";
        ASSERT_TRUE(engine.GetTrace().Open(m_tracePath));
        services.random = &random;
        engine.RegisterScene("PlayScene", [this](engine::Scene& s) { scenes::BuildPlayScene(s, services); });
        engine.LoadScene("PlayScene");
        board = engine.FindFirst<BlockManager>();
        play = engine.FindFirst<PlayScene>();
        ASSERT_TRUE(board && play);
    }
    void StartPlay()
    {
        Step(40);
        ASSERT_EQ(play->PlayState(), PlayState::PLAY);
        Reset();
    }
    // One tile at (1, 1), slides over, and the move count starts again.
    void Reset()
    {
        board->SetBoard({{{0, 0, 0, 0}, {0, 2, 0, 0}}});
        // These frames run before the mark is taken, so a move recorded during them counts as old.
        Step(10);
        m_mark = Moves(true).size();
    }
    // A touch of finger `id` from `from` through the offsets, a frame each, then lifted.
    void Drag(Vec2 from, std::vector<Vec2> offsets, long long id = 1)
    {
        // offsets must hold at least one entry, because the release uses offsets.back(). Each
        // offset counts from the press point, not from the one before it, and lifting at the last
        // one adds no movement.
        input().PointerDown(id, from);
        Step();
        for (Vec2 d : offsets) {
            input().PointerMove(id, from + d);
            Step();
        }
        input().PointerUp(id, from + offsets.back());
        Step();
    }
    // Directions of the moves made since the last Reset.
    std::vector<std::string> Moves(bool all = false) const
    {
        // Reads the whole file again on each call while the trace is still open, so a move shows
        // up only once its line has reached the file. A line that is not JSON throws from parse.
        std::vector<std::string> dirs;
        std::ifstream in(m_tracePath);
        for (std::string line; std::getline(in, line);) {
            auto j = nlohmann::json::parse(line);
            if (j["event"] == "move")
                dirs.push_back(j["dir"]);
        }
        // With a mark of 3 and five moves in the file, the last two remain. The min keeps the
        // erase inside the vector if the file holds fewer moves than the mark.
        if (!all)
            dirs.erase(dirs.begin(), dirs.begin() + long(std::min(m_mark, dirs.size())));
        return dirs;
    }
    engine::Input& input() { return engine.GetInput(); }
    Vec2 BoardCentre() const { return board->Object().ScreenRect().Center(); }

    engine::Engine& engine{Engine()};
    platform::GameRandom random{11};
    platform::Services services;
    BlockManager* board = nullptr;
    PlayScene* play = nullptr;

private:
    std::string m_tracePath;
    size_t m_mark = 0;
};

using Dirs = std::vector<std::string>;

// The distance must exceed 50 along the longer axis: 50 does nothing, 51 moves, and 80,80 has no
// longer axis. Y grows upwards, so a drag of 0,-51 is DOWN.
TEST_F(Swipe, MovesOnlyPastFiftyPixelsAlongTheDominantAxis)
{
    StartPlay();
    struct Case {
        Vec2 d;
        Dirs moves;
    };
    const Case cases[] = {
        {{60, 20}, {"RIGHT"}},  {{20, -60}, {"DOWN"}}, {{-60, 5}, {"LEFT"}},  {{5, 60}, {"UP"}},
        {{50, 0}, {}},          {{-50, 10}, {}},       {{0, 50}, {}},         {{0, -50}, {}},
        {{51, 0}, {"RIGHT"}},   {{0, -51}, {"DOWN"}},  {{80, 80}, {}},        {{-300, -300}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "swipe " << c.d.x << "," << c.d.y);
        Drag(BoardCentre(), {c.d});
        EXPECT_EQ(Moves(), c.moves);
        Reset();
    }

    // Held at exactly 50, nothing; carried on past it, the same touch moves.
    Drag(BoardCentre(), {{50, 0}, {50, 0}, {51, 2}});
    // The last offset lies about two pixels from the one before it and still moves, so the
    // distance is taken from the press point and not from frame to frame.
    EXPECT_EQ(Moves(), Dirs{"RIGHT"});
    Reset();
    // A diagonal never moves, however far it goes.
    Drag(BoardCentre(), {{40, 40}, {90, 90}, {200, 200}});
    EXPECT_TRUE(Moves().empty());
}

TEST_F(Swipe, OneMovePerTouchAndTwoFingersAreIgnored)
{
    StartPlay();
    // The first offset makes the move. The later two would read as DOWN (120 against 60) and LEFT
    // (200 against 120) if the touch could move again.
    Drag(BoardCentre(), {{60, 0}, {60, -120}, {-200, -120}});
    EXPECT_EQ(Moves(), Dirs{"RIGHT"}) << "further movement of the same finger makes no second move";
    Reset();

    // A second finger lands while the first is swiping: neither moves the board.
    const Vec2 other = BoardCentre() + Vec2{100, 100};
    input().PointerDown(1, BoardCentre());
    Step();
    input().PointerDown(2, other);
    Step();
    for (float dx : {-100.0f, -200.0f}) {
        input().PointerMove(1, BoardCentre() + Vec2{dx, 0});
        input().PointerMove(2, other + Vec2{dx, 0});
        Step();
    }
    EXPECT_TRUE(Moves().empty());
    input().PointerUp(1, BoardCentre());
    input().PointerUp(2, other);
    Step();
}

TEST_F(Swipe, NeverStartsOnAButtonOutsidePlayOrDuringTileSelection)
{
    // During the half second of READY the board is shown but cannot move.
    Step();
    ASSERT_EQ(play->PlayState(), PlayState::READY);
    Drag(BoardCentre(), {{100, 0}});
    EXPECT_TRUE(Moves().empty());

    StartPlay();
    engine::GameObject& button = engine.ActiveScene()->CreateUI("MENU");
    button.rect.anchoredPosition = BoardCentre() - Vec2{320, 568};
    button.rect.size = {80, 80};
    button.Add<engine::Button>();
    Drag(BoardCentre(), {{100, 0}});
    EXPECT_TRUE(Moves().empty()) << "a swipe that starts on a button";
    // The same drag with the button off does move, so it was the button that stopped the first
    // one, not the place or the distance.
    button.SetActive(false);
    Drag(BoardCentre(), {{100, 0}});
    EXPECT_EQ(Moves(), Dirs{"RIGHT"}) << "the board itself takes no hits";
    Reset();

    board->UseSkill(PobbiSkill::REMOVE);
    // After Reset the only tile is at (1, 1), so the press in this corner does not land on a tile.
    const Vec2 emptyCell = board->Object().ScreenRect().Min() + Vec2{85, 85}; // bottom-left cell
    Drag(emptyCell, {{100, 0}});
    board->OnTouchButton("SKILL_CLOSE");
    EXPECT_TRUE(Moves().empty());
}

// A press that was allowed is not enough: the conditions count again when the drag passes the
// threshold. Each case presses on the board in PLAY, changes the state at the press or soon after,
// then drags 100 to the left, which would otherwise give LEFT.
TEST_F(Swipe, ASwipeIsAdmittedAgainWhenItsMoveFires)
{
    StartPlay();
    struct Case {
        const char* name;
        std::function<void()> atPress;   // with the finger going down
        std::function<void()> meanwhile; // after the swipe began, before it moves
        std::function<void()> restore;
    };
    // Declared outside the table because one lambda creates the dialog and another destroys it,
    // both through this variable.
    engine::GameObject* dialog = nullptr;
    const Case cases[] = {
        {"the back key's dialog opens", [&] { input().KeyDown(Key::Escape); }, [] {},
         [&] { EXPECT_TRUE(engine.PressButton("no")); }},
        {"a dialog opens", [] {},
         [&] {
             dialog = &engine.PersistentScene().CreateUI("Dialog", &engine.DialogLayer());
             dialog->Add<engine::Image>().takesHits = true;
         },
         [&] { engine.Destroy(*dialog); }},
        {"the game ends", [] {}, [&] { play->SetPlayState(PlayState::GAMEOVER); },
         [&] {
             Step(GAME_OVER_BEAT_FRAMES);
             ASSERT_TRUE(engine.PressButton("RESTART")) << "the game over screen offers RESTART";
             Step(80); // the screen slides in and out, then 0.5 s to PLAY
         }},
        {"tile selection starts", [] {}, [&] { board->UseSkill(PobbiSkill::REMOVE); },
         [&] { board->OnTouchButton("SKILL_CLOSE"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        input().PointerDown(1, BoardCentre());
        c.atPress();
        Step();
        c.meanwhile();
        Step(2);
        input().PointerMove(1, BoardCentre() + Vec2{-100, 0});
        Step();
        input().PointerUp(1, BoardCentre() + Vec2{-100, 0});
        Step();
        EXPECT_TRUE(Moves().empty());
        c.restore();
        Step();
        // ASSERT ends the test here, since a leftover dialog or game over would block the next
        // swipe by itself and make its empty result meaningless.
        ASSERT_EQ(play->PlayState(), PlayState::PLAY);
        ASSERT_FALSE(engine.IsModalOpen());
        Reset();
    }
}

// The first LEFT turns the row 2 0 4 8 into 2 4 8 and frees its last cell for the new tile. The
// other rows are full and have no equal neighbours, so LEFT cannot change them; the two 128s match
// only up and down.
TEST_F(Swipe, RepeatedKeysThatChangeNothingMakeNoMoves)
{
    StartPlay();
    // After the first LEFT the only free cell is (3, 0), where LEFT cannot move the new tile.
    board->SetBoard({{{2, 0, 4, 8}, {4, 8, 16, 32}, {8, 16, 32, 128}, {16, 32, 64, 128}}});
    Step(10);
    const size_t before = Moves().size();
    for (int i = 0; i < 3; ++i)
        input().KeyDown(Key::Left);
    // All three presses are queued before a frame runs; five frames give each its own, with two to
    // spare.
    Step(5);
    EXPECT_EQ(Moves().size() - before, 1u) << "the tiles still slide, but nothing changes cell";
}

TEST_F(Swipe, KeysAreQueuedAndAppliedOnePerFrame)
{
    StartPlay();
    input().KeyDown(Key::Left);
    input().KeyDown(Key::D);
    input().KeyDown(Key::W);
    const Dirs expected{"LEFT", "RIGHT", "UP"};
    // One more frame than keys: the moves grow to 1, 2, 3 and stay at 3, so the fourth frame shows
    // that nothing is left in the queue.
    for (size_t frame = 1; frame <= 4; ++frame) {
        Step();
        EXPECT_EQ(Moves(), Dirs(expected.begin(), expected.begin() + long(std::min<size_t>(frame, 3))));
    }
    Reset();

    // A key in the frame of a swipe's move waits for the next frame.
    input().PointerDown(1, BoardCentre());
    Step();
    input().PointerMove(1, BoardCentre() + Vec2{0, -80});
    input().KeyDown(Key::Up);
    Step();
    EXPECT_EQ(Moves(), Dirs{"DOWN"});
    Step();
    EXPECT_EQ(Moves(), (Dirs{"DOWN", "UP"}));
    input().PointerUp(1, BoardCentre());
    Step();
}

TEST_F(Swipe, KeysAreIgnoredWhileADialogIsOpen)
{
    StartPlay();
    engine::GameObject& dialog = engine.PersistentScene().CreateUI("Dialog", &engine.DialogLayer());
    dialog.Add<engine::Image>().takesHits = true;
    ASSERT_TRUE(engine.IsModalOpen());
    input().KeyDown(Key::Left);
    input().KeyDown(Key::Right);
    // One frame for each queued key while the dialog is up, then three more once it closes, so a
    // press that was merely held back would show as a move.
    Step(2);
    dialog.SetActive(false);
    Step(3);
    EXPECT_TRUE(Moves().empty()) << "presses made under the dialog never come back as moves";

    input().KeyDown(Key::Left);
    Step();
    EXPECT_EQ(Moves(), Dirs{"LEFT"});
}

// Popups are no dialogs, but while one covers the board its keys and swipes do nothing.
TEST_F(Swipe, KeysAndSwipesAreIgnoredWhileAPopupCoversTheBoard)
{
    StartPlay();
    struct Case {
        const char* open;
        const char* close;
    };
    const Case cases[] = {{"MENU", "CLOSE"}, {"COUNT", "COUNT_CLOSE"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.open);
        Reset();
        ASSERT_TRUE(engine.PressButton(c.open));
        Step(30);
        EXPECT_FALSE(board->IsInputAdmitted());
        input().KeyDown(Key::Left);
        input().KeyDown(Key::S);
        Step(3);
        EXPECT_TRUE(Moves().empty()) << "the board moved under the popup";

        ASSERT_TRUE(engine.PressButton(c.close));
        Step(60); // the popup closes
        EXPECT_TRUE(board->IsInputAdmitted());
        // The result must be exactly one LEFT, so the two keys pressed under the popup were
        // dropped and not kept until it closed.
        input().KeyDown(Key::Left);
        Step();
        EXPECT_EQ(Moves(), Dirs{"LEFT"});
    }
}

} // namespace
