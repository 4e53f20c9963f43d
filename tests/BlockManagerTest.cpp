/*
 * Tests the board's rules together with its tile objects, score, sounds and trace, in a running
 * play scene. A typical test lays out a grid, calls Mark to forget what came before, makes a move
 * or uses a skill, steps, and compares the results. Values change at once, but a new tile is only
 * reserved by the move and placed at the end of the frame, so until the next Step MapBlockCount
 * can be higher than the number of tiles in Values. Slides and pops take several frames more.
 * Grids are indexed by row and then column, while cells are written (x, y).
 */
#include "play/BlockManager.h"
#include "EngineFixture.h"
#include "GridLines.h"
#include "PlayStart.h"
#include "board/BoardEnum.h"
#include "board/GameReplay.h"
#include "core/GameManager.h"
#include "core/SavedGame.h"
#include "core/SoundKey.h"
#include "core/SoundPlayer.h"
#include "engine/AudioChannel.h"
#include "engine/AudioClip.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "platform/GameRandom.h"
#include "platform/Services.h"
#include "play/Block.h"
#include "play/CountUI.h"
#include "play/PlayEnum.h"
#include "play/PlayScene.h"
#include "progression/LandPobbi.h"
#include "progression/UseSkillAnim.h"
#include "scenes/SceneCatalog.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using CustomEnum::BlockMoveDir;
using CustomEnum::PlayState;
using CustomEnum::PobbiSkill;
using Grid = BlockManager::ValueGrid;

namespace {

int TileCount(const Grid& g)
{
    int n = 0;
    for (const auto& row : g)
        for (int v : row)
            n += v != 0;
    return n;
}

// Prints the rows for failure messages: a top row of 2 2 0 0 gives "2 2 0 0 / ".
std::string Show(const Grid& g)
{
    std::string s;
    for (const auto& row : g) {
        for (int v : row)
            s += std::to_string(v) + " ";
        s += "/ ";
    }
    return s;
}

// The real play scene, headless, in PLAY, with an effects channel so sounds reach the trace.
class PlayBoard : public ::testing::Test, protected testsupport::EngineFixture {
protected:
    void SetUp() override
    {
        // Named after the running test, so tests do not read each other's lines.
        m_tracePath = ::testing::TempDir() + "board_" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".jsonl";
        ASSERT_TRUE(engine.GetTrace().Open(m_tracePath));

        engine::GameObject& app = engine.PersistentScene().CreateObject("GameManager");
        auto& sounds = app.Add<SoundPlayer>();
        SoundPlayer::Parts soundParts{.channel = &m_channel};
        // Gives every sound a short silent clip that carries the enum member's name, which is what
        // lets Sounds look effects up by name.
        for (const auto& sound : CustomEnum::Members<CustomEnum::Sound>())
            soundParts.clips.push_back(
                std::make_shared<engine::AudioClip>(std::string(sound.name), std::vector<int16_t>(64)));
        sounds.Bind(soundParts);
        app.Add<GameManager>().Bind({.soundPlayer = &sounds});

        // Has to be set before LoadScene, because the builder passes services on to the scene
        // while loading.
        services.random = &random;
        engine.RegisterScene("PlayScene", [this](engine::Scene& s) { scenes::BuildPlayScene(s, services); });
        engine.LoadScene("PlayScene");
        board = engine.FindFirst<BlockManager>();
        play = engine.FindFirst<PlayScene>();
        ASSERT_TRUE(board && play);
        // Changes a copy of the existing parts and binds it again, so the scene keeps everything
        // else it was built with.
        PlayScene::Parts parts = play->GetParts();
        parts.onScore = [this](int score) {
            // The callback gets the running total, and the difference to the last one is the
            // increment: totals of 4 and then 12 record 4 and 8. A total of 0 is a reset and
            // records nothing.
            if (score != 0)
                added.push_back(score - m_lastScore);
            m_lastScore = score;
        };
        play->Bind(parts);
        // Waits for the opening to finish, for at most 60 frames; the check below then fails the
        // test instead of looping for ever.
        for (int i = 0; i < 60 && play->PlayState() != PlayState::PLAY; ++i)
            Step();
        ASSERT_EQ(play->PlayState(), PlayState::PLAY);
    }

    // Starts counting trace events from here.
    void Mark()
    {
        m_mark = Lines().size();
        // The last total is kept on purpose: clearing it too would make the next increment come
        // out as the whole score.
        added.clear();
        m_played.clear();
    }
    // Reads the file again on each call, from the marked line on, so the result covers what has
    // been written up to now.
    std::vector<nlohmann::json> Events(const std::string& type) const
    {
        std::vector<nlohmann::json> out;
        const auto lines = Lines();
        for (size_t i = m_mark; i < lines.size(); ++i) {
            auto j = nlohmann::json::parse(lines[i]);
            if (j["event"] == type)
                out.push_back(j);
        }
        return out;
    }
    int Sounds(const std::string& name) const { return int(std::count(m_played.begin(), m_played.end(), name)); }
    // Takes (x, y) and turns it round for the row-first map. The result is null for an empty cell.
    Block* At(int x, int y) const { return board->BlockMap()[size_t(y)][size_t(x)]; }
    // Clicks the tile's select button directly, without pointer input. The tile must exist, so the
    // cell has to be a filled one.
    void Press(Block* tile) { tile->GetParts().selectBtnObj->Get<engine::Button>()->Click(); }

    engine::Engine& engine{Engine()};
    // A fixed seed, so the tiles drawn are the same on each run.
    platform::GameRandom random{7};
    platform::Services services;
    BlockManager* board = nullptr;
    PlayScene* play = nullptr;
    std::vector<int> added; // score increments, in order

private:
    std::vector<std::string> Lines() const
    {
        std::ifstream in(m_tracePath);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    std::vector<std::string> m_played; // effects started since the mark
    // Declared before the channel, which takes it in its constructor: members are initialised in
    // the order of declaration.
    engine::AudioChannel::PlayListener m_listener = [this](const engine::AudioPlayEvent& e) {
        m_played.push_back(e.clip);
    };
    engine::AudioChannel m_channel{"effects", nullptr, m_listener};
    std::string m_tracePath;
    size_t m_mark = 0;
    int m_lastScore = 0;
};

TEST_F(PlayBoard, LanesPackTowardTheEdgeAndEachTileMergesOnce)
{
    struct Case {
        const char* name;
        BlockMoveDir dir;
        Grid before;
        Grid after;
        // The increments in the order the merges happen, beginning at the edge the tiles move to:
        // 4 4 8 8 gives 8 then 16 to the left, but 16 then 8 to the right.
        std::vector<int> scores;
    };
    // Moved left, the rows become 4 4 8, then 8 4, then 16 2, and the last stays as it is. In the
    // second row only the first two of three 4s merge.
    const Grid mixed = {{{2, 2, 4, 8}, {0, 4, 4, 4}, {8, 0, 8, 2}, {2, 4, 2, 4}}};
    // A merged tile is done for this move: 2 2 4 to the left gives 4 4 and not 8. Two 8192s do not
    // merge, so to the left nothing changes, while to the right they only slide. NONE and
    // MAX_COUNT are no directions and must leave the board alone.
    const Case cases[] = {
        {"2 2 2 2 left", BlockMoveDir::LEFT, Row(2, {2, 2, 2, 2}), Row(2, {4, 4, 0, 0}), {4, 4}},
        {"2 2 2 2 right", BlockMoveDir::RIGHT, Row(2, {2, 2, 2, 2}), Row(2, {0, 0, 4, 4}), {4, 4}},
        {"2 2 2 2 up", BlockMoveDir::UP, Col(1, {2, 2, 2, 2}), Col(1, {4, 4, 0, 0}), {4, 4}},
        {"2 2 4 left", BlockMoveDir::LEFT, Row(1, {2, 2, 4, 0}), Row(1, {4, 4, 0, 0}), {4}},
        {"4 4 8 8 left", BlockMoveDir::LEFT, Row(0, {4, 4, 8, 8}), Row(0, {8, 16, 0, 0}), {8, 16}},
        {"4 4 8 8 right", BlockMoveDir::RIGHT, Row(0, {4, 4, 8, 8}), Row(0, {0, 0, 8, 16}), {16, 8}},
        {"4 4 8 8 down", BlockMoveDir::DOWN, Col(3, {4, 4, 8, 8}), Col(3, {0, 0, 8, 16}), {16, 8}},
        {"2 _ _ 2 right", BlockMoveDir::RIGHT, Row(3, {2, 0, 0, 2}), Row(3, {0, 0, 0, 4}), {4}},
        {"8192 8192 left", BlockMoveDir::LEFT, Row(2, {8192, 8192, 0, 0}), Row(2, {8192, 8192, 0, 0}), {}},
        {"8192 8192 right", BlockMoveDir::RIGHT, Row(2, {8192, 8192, 0, 0}), Row(2, {0, 0, 8192, 8192}), {}},
        {"mixed left", BlockMoveDir::LEFT, mixed, {{{4, 4, 8, 0}, {8, 4, 0, 0}, {16, 2, 0, 0}, {2, 4, 2, 4}}}, {4, 8, 16}},
        {"mixed up", BlockMoveDir::UP, mixed, {{{2, 2, 8, 8}, {8, 8, 8, 4}, {2, 0, 2, 2}, {0, 0, 0, 4}}}, {8, 8}},
        {"none", BlockMoveDir::NONE, Row(0, {2, 2, 0, 0}), Row(0, {2, 2, 0, 0}), {}},
        {"max count", BlockMoveDir::MAX_COUNT, Row(0, {2, 2, 0, 0}), Row(0, {2, 2, 0, 0}), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        board->SetBoard(c.before);
        Mark();
        const bool effective = board->CompareBlock(c.dir);
        EXPECT_EQ(board->Values(), c.after) << "got " << Show(board->Values());
        EXPECT_EQ(added, c.scores);
        // A move counts when any cell changed, so a plain slide without a merge is effective too.
        EXPECT_EQ(effective, c.before != c.after);
        // An effective move has already reserved a cell for its new tile, which the values do not
        // show until the Step.
        EXPECT_EQ(board->MapBlockCount(), TileCount(c.after) + (effective ? 1 : 0));

        Step();
        const auto tiles = Events("tile");
        ASSERT_EQ(tiles.size(), effective ? 1u : 0u);
        if (effective) {
            const int x = tiles[0]["cell"][0], y = tiles[0]["cell"][1], v = tiles[0]["value"];
            EXPECT_EQ(c.after[size_t(y)][size_t(x)], 0) << "the new tile went into a taken cell";
            EXPECT_TRUE(v == 2 || v == 4);
            EXPECT_EQ(board->MapBlockCount(), TileCount(board->Values()));
            const auto moves = Events("move");
            ASSERT_EQ(moves.size(), 1u);
            // The trace lists one merge for each score increment, so a move that only slides has
            // an empty list.
            EXPECT_EQ(moves[0]["merges"].size(), c.scores.size());
        }
        Step(10); // let the slides end before the next case
    }
}

TEST_F(PlayBoard, TileObjectsFollowTheMoveAndAMergeShowsWhenItsTileArrives)
{
    // 2 _ 2 4 left: the first 2 stays and takes the second, the 4 slides up to it.
    board->SetBoard(Row(0, {2, 0, 2, 4}));
    // The three objects are remembered by pointer before the move, since afterwards they can no
    // longer all be found by their old cells.
    Block* kept = At(0, 0);
    Block* absorbed = At(2, 0);
    Block* slid = At(3, 0);
    Mark();
    ASSERT_TRUE(board->CompareBlock(BlockMoveDir::LEFT));

    // The rules, the score and the trace have the move at once...
    EXPECT_EQ(board->Values(), Row(0, {4, 4, 0, 0}));
    EXPECT_EQ(added, std::vector<int>{4});
    EXPECT_EQ(Events("move").size(), 1u);
    EXPECT_EQ(At(0, 0), kept);
    EXPECT_EQ(kept->BlockNum(), 4);
    EXPECT_EQ(At(1, 0), slid);
    EXPECT_TRUE(slid->IsSliding());
    EXPECT_EQ(slid->MapPos(), (engine::Vec2{1, 0}));
    EXPECT_EQ(At(2, 0), nullptr);
    EXPECT_EQ(At(3, 0), nullptr);
    // ...the picture follows over one slide: the absorbed tile, off the board, slides into
    // its partner, which still shows 2 and has not popped.
    EXPECT_TRUE(absorbed->Object().ActiveSelf());
    EXPECT_TRUE(absorbed->IsSliding());
    EXPECT_EQ(kept->ShownNum(), 2);
    EXPECT_FALSE(kept->IsPopping());

    Step(); // the new tile is placed at the end of this frame, from the pool
    const auto tiles = Events("tile");
    ASSERT_EQ(tiles.size(), 1u);
    EXPECT_NE(At(tiles[0]["cell"][0].get<int>(), tiles[0]["cell"][1].get<int>()), absorbed)
        << "a tile on its way is not in the pool";
    Step();
    const float x = absorbed->AnchoredPosition().x;
    EXPECT_LT(x, absorbed->CellPosition(2, 0).x);
    EXPECT_GT(x, absorbed->CellPosition(0, 0).x) << "between where it was and its partner";

    // 0.075 s is five frames: it arrives, and goes, in the fifth, when the partner shows 4.
    Step(2);
    // Four frames have passed since the move, so the slide is still one frame short of its end.
    EXPECT_TRUE(absorbed->Object().ActiveSelf());
    EXPECT_EQ(kept->ShownNum(), 2);
    Step();
    EXPECT_FALSE(absorbed->Object().ActiveSelf());
    EXPECT_EQ(kept->ShownNum(), 4);
    EXPECT_TRUE(kept->IsPopping());

    // Pooled once there: the next new tile is that object, placed without a slide.
    Mark();
    board->AddBlock();
    Step();
    const auto next = Events("tile");
    ASSERT_EQ(next.size(), 1u);
    const int nx = next[0]["cell"][0], ny = next[0]["cell"][1];
    ASSERT_EQ(At(nx, ny), absorbed) << "the pool hands back the last tile put in";
    EXPECT_FALSE(absorbed->IsSliding());
    EXPECT_EQ(absorbed->AnchoredPosition(), absorbed->CellPosition(nx, ny));
    EXPECT_EQ(absorbed->ShownNum(), absorbed->BlockNum());

    // A board laid out while a merged tile is still on its way takes that tile back too.
    board->SetBoard(Row(0, {8, 8, 0, 0}));
    // After the move this tile is in no cell of the map, so clearing the cells alone would leave
    // it on screen.
    Block* going = At(1, 0);
    ASSERT_TRUE(board->CompareBlock(BlockMoveDir::LEFT));
    board->SetBoard(Grid{});
    EXPECT_FALSE(going->Object().ActiveSelf());
    EXPECT_EQ(board->MapBlockCount(), 0);
}

TEST_F(PlayBoard, MoveThatChangesNoCellIsIgnoredEvenWhileTilesSlide)
{
    struct Case {
        const char* name;
        Grid board;
        bool sliding; // the move is repeated while the last one's slides still run
    };
    const Case cases[] = {
        // The first move's new tile can only land in (3, 0), where LEFT cannot move it.
        {"repeated while sliding", {{{2, 0, 4, 8}, {4, 8, 16, 32}, {8, 16, 32, 128}, {16, 32, 64, 128}}}, true},
        {"packed and settled", Row(0, {2, 4, 8, 16}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        board->SetBoard(c.board);
        if (c.sliding) {
            ASSERT_TRUE(board->CompareBlock(BlockMoveDir::LEFT));
            Step();
            // The 4 has gone from (2, 0) to (1, 0) and is still on its way after one frame.
            ASSERT_TRUE(At(1, 0)->IsSliding());
        }
        const Grid before = board->Values();
        // The layout that undo would bring back. An ignored move must not overwrite it, or undo
        // would return to the wrong board.
        const auto kept = board->PrevBlockMap();
        const int count = board->MapBlockCount();
        Mark();
        EXPECT_FALSE(board->CompareBlock(BlockMoveDir::LEFT));
        Step();
        EXPECT_EQ(board->Values(), before);
        EXPECT_EQ(board->MapBlockCount(), count);
        EXPECT_EQ(Sounds("BLOCK_MOVE"), 0);
        EXPECT_TRUE(Events("tile").empty());
        EXPECT_TRUE(Events("move").empty());
        EXPECT_EQ(board->PrevBlockMap(), kept);
        if (c.sliding) {
            // Twice the five frames a slide takes, so it has surely ended.
            Step(10);
            EXPECT_FALSE(At(1, 0)->IsSliding());
            EXPECT_EQ(At(1, 0)->AnchoredPosition(), At(1, 0)->CellPosition(1, 0))
                << "the slide ends where it was going";
        }
    }
}

TEST_F(PlayBoard, FullBoardWithoutMergesBelow8192IsGameOver)
{
    // The free corner's neighbours are 8 and 16, so the last tile (2 or 4) merges with nothing.
    struct Case {
        const char* name;
        std::array<int, 2> pair; // cells (2, 0) and (3, 0)
        bool over;
    };
    const Case cases[] = {
        {"no equal neighbours", {2, 4}, true},
        {"only 8192s touch", {8192, 8192}, true},
        {"two 4096s touch", {4096, 4096}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before may have ended the game, and the rules are checked in PLAY, so a new
        // game is started first.
        if (play->PlayState() != PlayState::PLAY) {
            Step(GAME_OVER_BEAT_FRAMES);
            ASSERT_TRUE(engine.PressButton("RESTART")) << "the game over screen offers RESTART";
            Step(80); // the screen slides in and out, then 0.5 s to PLAY
        }
        ASSERT_EQ(play->PlayState(), PlayState::PLAY);
        // Fifteen tiles with (0, 0) free. Apart from the pair under test no two neighbours are
        // equal, so the pair alone decides: two 8192s touch but cannot merge, while two 4096s can.
        board->SetBoard({{{0, 8, c.pair[0], c.pair[1]}, {16, 2, 4, 2}, {2, 4, 2, 4}, {4, 2, 4, 2}}});
        Mark();
        board->AddBlock();
        EXPECT_TRUE(board->CheckMoveBlocks()) << "a waiting tile keeps the game alive";
        Step();
        EXPECT_EQ(board->MapBlockCount(), 16);
        // The last tile is now placed and the board is full, so only a possible merge keeps the
        // game going.
        EXPECT_EQ(board->CheckMoveBlocks(), !c.over);
        EXPECT_EQ(play->PlayState(), c.over ? PlayState::GAMEOVER : PlayState::PLAY);
        EXPECT_EQ(Events("state").size(), c.over ? 1u : 0u);
    }
}

TEST_F(PlayBoard, ReservedCellsAreNeverOfferedTwice)
{
    // Two tiles drawn blindly from 16 cells would clash about once in 16 games, so one seed could
    // miss it where forty hardly would.
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        random.Seed(seed);
        board->ResetMap();
        EXPECT_EQ(board->MapBlockCount(), 2);
        // Before the Step both opening tiles are only reservations: they are counted, but not yet
        // on the grid.
        EXPECT_EQ(board->DumpState()["reserved"].size(), 2u);
        Step();
        const Grid g = board->Values();
        EXPECT_EQ(TileCount(g), 2) << Show(g);
        for (const auto& row : g)
            for (int v : row)
                EXPECT_TRUE(v == 0 || v == 2 || v == 4);
    }

    // One free cell, two requests in one frame: the second finds nothing.
    board->SetBoard({{{0, 8, 2, 4}, {16, 2, 4, 2}, {2, 4, 2, 4}, {4, 2, 4, 2}}});
    Mark();
    board->AddBlock();
    board->AddBlock();
    // The second request is dropped and not counted; otherwise this would read 17.
    EXPECT_EQ(board->MapBlockCount(), 16);
    Step();
    EXPECT_EQ(Events("tile").size(), 1u);
}

TEST_F(PlayBoard, UndoBringsBackTheLayoutBeforeTheMergeAndKeepsTheScore)
{
    const Grid start = {{{2, 2, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 4}}};
    board->SetBoard(start);
    ASSERT_TRUE(board->CompareBlock(BlockMoveDir::LEFT));
    Step(10);
    ASSERT_EQ(play->Score(), 4);

    // Done twice to show that undo does not use up its snapshot: the second time brings back the
    // same three tiles.
    for (int undo = 0; undo < 2; ++undo) {
        SCOPED_TRACE(undo);
        Mark();
        board->UseSkill(PobbiSkill::UNDO);
        EXPECT_EQ(TileCount(board->Values()), 0) << "cleared at once, restored at the end of the frame";
        // The three tiles to come back are reserved already, so the count is right while the grid
        // is still empty.
        EXPECT_EQ(board->MapBlockCount(), 3);
        Step();
        EXPECT_EQ(board->Values(), start) << Show(board->Values());
        EXPECT_EQ(Events("tile").size(), 3u);
        // Only the tiles go back; the 4 points from the merge stay.
        EXPECT_EQ(play->Score(), 4);
        EXPECT_TRUE(board->IsEnableTouch());
    }
}

TEST_F(PlayBoard, UndoInANewGameBeforeItsFirstMoveDoesNothing)
{
    board->SetBoard(Row(0, {2, 2, 0, 0}));
    ASSERT_TRUE(board->CompareBlock(BlockMoveDir::LEFT));
    Step(10);
    play->SetPlayState(PlayState::GAMEOVER);
    Step(GAME_OVER_BEAT_FRAMES);
    ASSERT_TRUE(engine.PressButton("RESTART")) << "the game over screen offers RESTART";
    Step(80);
    ASSERT_EQ(play->PlayState(), PlayState::PLAY);
    EXPECT_TRUE(board->DumpState()["undo"].is_null()) << "the last game's snapshot is gone";

    const Grid fresh = board->Values();
    ASSERT_EQ(TileCount(fresh), 2);
    Mark();
    board->UseSkill(PobbiSkill::UNDO);
    Step();
    // With no snapshot the skill must not even clear the board, as it does when there is one to
    // restore.
    EXPECT_EQ(board->Values(), fresh) << Show(board->Values());
    EXPECT_TRUE(Events("tile").empty());
    EXPECT_EQ(board->MapBlockCount(), 2);
}

TEST_F(PlayBoard, DoubleMakes8192FromA4096AndNeverOffersAn8192)
{
    // One tile that can just be doubled, one already at the top value and a small one, to see
    // which of them are offered.
    board->SetBoard({{{4096, 8192, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 2}}});
    auto& pobbi = *engine.FindFirst<LandPobbi>();
    auto& effect = *engine.FindFirst<UseSkillAnim>();
    auto& counts = *engine.FindFirst<CountUI>();
    engine::GameObject& playUI = *engine.ActiveScene()->Canvas().FindChild("PlayUI");
    engine::GameObject& banner = *engine.ActiveScene()->Canvas().FindChild("UseSkillDouble");
    Mark();

    board->UseSkill(PobbiSkill::DOUBLE);
    EXPECT_EQ(Sounds("BLOCK_SELECT"), 1);
    // Touch is off and the play UI gives way to the banner until a tile is picked; the checks
    // after the press expect both to be back.
    EXPECT_FALSE(board->IsEnableTouch());
    EXPECT_TRUE(banner.ActiveSelf());
    EXPECT_FALSE(playUI.ActiveSelf());
    EXPECT_EQ(pobbi.SkillBtnIdleCalls(), 1);
    EXPECT_TRUE(At(0, 0)->GetParts().selectBtnObj->ActiveSelf());
    EXPECT_FALSE(At(1, 0)->GetParts().selectBtnObj->ActiveSelf()) << "an 8192 cannot be doubled";
    EXPECT_TRUE(At(3, 3)->GetParts().selectBtnObj->ActiveSelf());

    Press(At(0, 0));
    EXPECT_EQ(At(0, 0)->BlockNum(), 8192);
    EXPECT_TRUE(At(0, 0)->IsPopping());
    // Doubling scores the value of the tile it makes, like a merge.
    EXPECT_EQ(added, std::vector<int>{8192});
    // 8192 is 2 to the 13th and is counted at index 12. The count is 1 although two are on the
    // board, since the one laid out by SetBoard was not made in play.
    EXPECT_EQ(counts.NumCount()[12], 1) << "the 8192 is counted";
    EXPECT_EQ(effect.PlayAnimCalls(), 1);
    EXPECT_EQ(effect.LastSkill(), PobbiSkill::DOUBLE);
    EXPECT_EQ(pobbi.DisableSkillBtnCalls(), 1);
    EXPECT_TRUE(board->IsEnableTouch());
    EXPECT_FALSE(banner.ActiveSelf());
    EXPECT_TRUE(playUI.ActiveSelf());
    for (Block* b : {At(0, 0), At(1, 0), At(3, 3)})
        EXPECT_FALSE(b->GetParts().selectBtnObj->ActiveSelf());
    Step();
    EXPECT_TRUE(Events("tile").empty()) << "a skill adds no tile";
    EXPECT_EQ(board->MapBlockCount(), 3);
}

TEST_F(PlayBoard, RemoveFreesTheCellAndTheNextMoveAddsATile)
{
    board->SetBoard({{{2, 0, 0, 0}, {0, 0, 0, 0}, {0, 4, 0, 0}, {0, 0, 0, 0}}});
    Mark();
    board->UseSkill(PobbiSkill::REMOVE);
    // The 4 is in the third row and second column of the grid, which is (1, 2) as a cell.
    Press(At(1, 2));
    EXPECT_EQ(At(1, 2), nullptr);
    // The count has to drop with the tile. If it did not, it would read 3 and not 2 after the next
    // move.
    EXPECT_EQ(board->MapBlockCount(), 1);
    Step();
    EXPECT_TRUE(Events("tile").empty());

    ASSERT_TRUE(board->CompareBlock(BlockMoveDir::RIGHT));
    Step();
    EXPECT_EQ(Events("tile").size(), 1u);
    EXPECT_EQ(board->MapBlockCount(), 2);
    EXPECT_EQ(TileCount(board->Values()), 2);
}

TEST_F(PlayBoard, MoveOnALostBoardKeepsTheLastUndoSnapshot)
{
    // Packing row 0 left leaves (3, 0) free between a 16 and an 8: the new 2 or 4 ends it.
    const Grid start = {{{0, 8, 2, 16}, {16, 4, 2, 8}, {2, 8, 4, 2}, {4, 2, 8, 4}}};
    board->SetBoard(start);
    ASSERT_TRUE(board->CompareBlock(BlockMoveDir::LEFT));
    Step();
    ASSERT_EQ(play->PlayState(), PlayState::GAMEOVER);
    ASSERT_FALSE(board->CheckMoveBlocks());
    EXPECT_FALSE(board->BackUpBlockData().has_value());

    // No move changes a lost board, even while row 0 still slides; the snapshot stays.
    Mark();
    EXPECT_FALSE(board->CompareBlock(BlockMoveDir::LEFT));
    Step();
    EXPECT_TRUE(Events("tile").empty());
    EXPECT_EQ(board->MapBlockCount(), 16);
    // Still the layout from before the move that ended the game. Had the refused move saved a
    // snapshot, this would be the full, lost board.
    EXPECT_EQ(board->PrevBlockMap(), start);
}

TEST_F(PlayBoard, AnIssuedGameDrawsItsTilesFromItsSeedAndResumesWithItsStreamsAndSteps)
{
    constexpr uint64_t SEED = 4242;
    BlockManager::Parts parts = board->GetParts();
    // The issued game starts with no steps, and its tile stream is at the state that belongs to
    // the seed.
    parts.issueGame = [] { return SeededGame{"g1", "board", SEED, TileSpawn(SEED).GetState(), {}}; };
    board->Bind(parts);
    // The new parts take effect with the next game, so the board is reset to be issued one.
    board->ResetMap();
    Step(2);
    GameReplay replay(SEED);
    ASSERT_EQ(board->Values(), replay.GetBoard().Values()) << Show(board->Values());

    // Each effective move brings in the tile the service's replay brings in.
    const auto move = [&](GameReplay& r) {
        // Takes the first direction that changes the replay's board, trying LEFT, DOWN, RIGHT and
        // UP in turn. Move is used here only to find out whether the direction does anything;
        // Apply then makes the step in the replay, new tile included, after the real board has
        // made it.
        for (const BlockMoveDir dir : {BlockMoveDir::LEFT, BlockMoveDir::DOWN, BlockMoveDir::RIGHT, BlockMoveDir::UP})
            if (r.GetBoard().Move(dir).isChanged) {
                EXPECT_TRUE(board->CompareBlock(dir));
                Step(2);
                EXPECT_EQ(r.Apply(GameAction::Move(dir)), GameReplay::Refusal::NONE);
                EXPECT_EQ(board->Values(), r.GetBoard().Values()) << Show(board->Values());
                return;
            }
    };
    for (int i = 0; i < 12; ++i)
        move(replay);

    // Saved and read back mid-way, played on, then resumed from the save: the same tiles come
    // again, and the steps sent at the end are the whole game.
    SavedGame game;
    game.board = board->Values();
    game.undo = board->PrevBlockMap();
    game.random = board->RandomState();
    game.seeded = board->Seeded();
    // Goes through the text form, so whatever the save format lost would show up after the resume.
    const std::optional<SavedGame> saved = SavedGame::FromText(game.ToText());
    ASSERT_TRUE(saved && saved->seeded);
    EXPECT_EQ(*saved->seeded, *board->Seeded());
    // A copy that stays at the moment of the save, while the first replay goes on with the board.
    GameReplay atSave = replay;
    for (int i = 0; i < 5; ++i)
        move(replay);
    // Besides the tiles this puts back the state of the random stream. Without it the five moves
    // below would draw other tiles than the first time.
    ASSERT_TRUE(board->Resume(saved->board, saved->undo, saved->random, saved->seeded));
    for (int i = 0; i < 5; ++i)
        move(atSave);
    EXPECT_EQ(board->Values(), replay.GetBoard().Values()) << "the resumed game drew other tiles";

    const std::optional<SeededGame> steps = board->Seeded();
    ASSERT_TRUE(steps);
    // 12 moves before the save and 5 after the resume. The 5 made in between are gone with the
    // board they led to, or this would be 22.
    EXPECT_EQ(steps->actions.size(), 17u);
    // Starts again from the seed alone: the recorded steps have to be enough to rebuild the final
    // board.
    GameReplay whole(SEED);
    for (const GameAction& a : steps->actions)
        ASSERT_EQ(whole.Apply(a), GameReplay::Refusal::NONE);
    EXPECT_EQ(whole.GetBoard().Values(), board->Values());
}

TEST_F(PlayBoard, AnIssuedGameKeepsEachSkillWithItsCellAndEachCostumeChangeInPlay)
{
    BlockManager::Parts parts = board->GetParts();
    parts.issueGame = [] { return SeededGame{"g1", "board", 7, TileSpawn(7).GetState(), {}}; };
    board->Bind(parts);
    board->ResetMap();
    Step(2);
    board->SetBoard({{{2, 0, 0, 0}, {0, 0, 0, 0}, {0, 4, 0, 0}, {0, 0, 0, 0}}});
    // Moves the 2 to (3, 0) and the 4 to (3, 2), the cells that the two skills below pick.
    ASSERT_TRUE(board->CompareBlock(BlockMoveDir::RIGHT));
    Step(2);
    board->UseSkill(PobbiSkill::REMOVE);
    Press(At(3, 2));
    Step();
    board->UseSkill(PobbiSkill::DOUBLE);
    Press(At(3, 0));
    Step();
    board->UseSkill(PobbiSkill::UNDO);
    Step(3);
    auto& pobbi = *engine.FindFirst<LandPobbi>();
    // Chooses a costume other than the one worn, so that there is a real change to record.
    const CustomEnum::PobbiType other = pobbi.GetPobbiType() == CustomEnum::PobbiType::POBBI_S02
        ? CustomEnum::PobbiType::POBBI_S03
        : CustomEnum::PobbiType::POBBI_S02;
    pobbi.SetPobbiType(other);

    // The steps in the order played, with cells as (x, y). REMOVE and DOUBLE carry the cell that
    // was pressed, UNDO has none, and a costume is kept as the skill it gives. Neither SetBoard
    // nor the tiles that came in are steps.
    const std::vector<GameAction> expected = {GameAction::Move(BlockMoveDir::RIGHT),
        GameAction::Skill(PobbiSkill::REMOVE, {3, 2}), GameAction::Skill(PobbiSkill::DOUBLE, {3, 0}),
        GameAction::Skill(PobbiSkill::UNDO), GameAction::Wear(LandPobbi::SkillOf(other))};
    ASSERT_TRUE(board->Seeded());
    EXPECT_EQ(board->Seeded()->actions, expected);
}

} // namespace
