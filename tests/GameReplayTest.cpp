#include "board/GameReplay.h"
#include "GridLines.h"
#include "ReplayBot.h"
#include "board/TileSpawn.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using CustomEnum::BlockMoveDir;
using CustomEnum::PobbiSkill;
using Refusal = GameReplay::Refusal;

namespace {

constexpr Board::Grid FULL_NO_MOVE = {{{2, 4, 2, 4}, {4, 2, 4, 2}, {2, 4, 2, 4}, {4, 2, 4, 2}}};

// A board with two 512s side by side in the bottom row: LEFT makes the 1024 that offers a use.
Board::Grid OfferNext()
{
    return Row(3, {512, 512, 0, 0});
}

} // namespace

// The generator is documented for other clients to write again: its first outputs and its
// range draws are pinned, so a change that would make old seeds replay differently fails.
TEST(TileSpawn, FollowsTheDocumentedGenerator)
{
    TileSpawn::Stream zero(0);
    EXPECT_EQ(zero.Next(), 0xE220A8397B1DCDAFull); // SplitMix64's published first output for 0
    EXPECT_EQ(zero.Next(), 0x6E789E6AA1B965F4ull);

    TileSpawn::Stream a(12345);
    TileSpawn::Stream b(12345);
    for (int i = 0; i < 1000; ++i) {
        const int32_t n = 1 + i % 16;
        const int32_t v = a.Range(0, n);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, n);
        ASSERT_EQ(v, int32_t(b.Next() % uint64_t(n))) << "draw " << i << ": no rejection is due for spans this small";
    }
    EXPECT_EQ(a.Range(5, 5), 5) << "an empty range draws nothing";
}

TEST(TileSpawn, CellAndValueStreamsDoNotShiftEachOther)
{
    // The game draws a cell at the move and the value a frame later; a replay draws them
    // in another interleaving and must get the same tiles.
    TileSpawn together(99);
    TileSpawn apart(99);
    std::vector<int32_t> cells;
    std::vector<int32_t> values;
    for (int i = 0; i < 50; ++i) {
        cells.push_back(together.CellDraw()(0, 16));
        values.push_back(together.ValueDraw()(0, 100));
    }
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(apart.CellDraw()(0, 16), cells[size_t(i)]);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(apart.ValueDraw()(0, 100), values[size_t(i)]);
}

TEST(GameReplay, ANewBoardAndEachMoveBringTheSeedsTiles)
{
    GameReplay first(7);
    GameReplay second(7);
    EXPECT_EQ(first.GetBoard(), second.GetBoard());
    EXPECT_EQ(first.GetBoard().TileCount(), 2);

    const testsupport::PlayedGame game = testsupport::PlayGame(7);
    ASSERT_GT(game.actions.size(), 50u);
    for (const GameAction& a : game.actions)
        ASSERT_EQ(second.Apply(a), Refusal::NONE);
    EXPECT_EQ(second.Score(), game.score);
    EXPECT_TRUE(second.IsOver());
    EXPECT_NE(GameReplay(8).GetBoard(), first.GetBoard()) << "another seed, another start (for these two seeds)";
}

TEST(GameReplay, RefusesWhatTheGameWouldNotAllow)
{
    struct Case {
        const char* name;
        Board::Grid start;
        std::vector<GameAction> before; // accepted
        GameAction step;
        Refusal expected;
    };
    const Case cases[] = {
        {"a move that changes nothing", Row(3, {2, 4, 0, 0}), {}, GameAction::Move(BlockMoveDir::LEFT),
            Refusal::CHANGES_NOTHING},
        {"no direction", Row(3, {2, 0, 0, 0}), {}, GameAction::Move(BlockMoveDir::NONE), Refusal::NOT_A_MOVE},
        {"a skill before any 1024", Row(3, {2, 0, 0, 0}), {}, GameAction::Skill(PobbiSkill::REMOVE, {0, 3}),
            Refusal::SKILL_NOT_OFFERED},
        {"two uses for one 1024", OfferNext(),
            {GameAction::Move(BlockMoveDir::LEFT), GameAction::Skill(PobbiSkill::DOUBLE, {0, 3})},
            GameAction::Skill(PobbiSkill::DOUBLE, {0, 3}), Refusal::SKILL_NOT_OFFERED},
        {"a second kind of skill", OfferNext(),
            {GameAction::Wear(PobbiSkill::REMOVE), GameAction::Move(BlockMoveDir::LEFT)},
            GameAction::Skill(PobbiSkill::DOUBLE, {0, 3}), Refusal::SKILL_OF_OTHER_KIND},
        {"the first costume carries no skill", OfferNext(),
            {GameAction::Wear(PobbiSkill::NONE), GameAction::Move(BlockMoveDir::LEFT)},
            GameAction::Skill(PobbiSkill::UNDO), Refusal::SKILL_NOT_OFFERED},
        {"a costume change takes the offer away", OfferNext(),
            {GameAction::Move(BlockMoveDir::LEFT), GameAction::Wear(PobbiSkill::UNDO)},
            GameAction::Skill(PobbiSkill::UNDO), Refusal::SKILL_NOT_OFFERED},
        {"REMOVE on an empty cell", OfferNext(), {GameAction::Move(BlockMoveDir::LEFT)},
            GameAction::Skill(PobbiSkill::REMOVE, {3, 0}), Refusal::NO_TILE},
        {"DOUBLE off the board", OfferNext(), {GameAction::Move(BlockMoveDir::LEFT)},
            GameAction::Skill(PobbiSkill::DOUBLE, {4, 0}), Refusal::CELL_OUTSIDE},
        {"DOUBLE on an 8192", Row(3, {512, 512, 8192, 0}), {GameAction::Move(BlockMoveDir::LEFT)},
            GameAction::Skill(PobbiSkill::DOUBLE, {1, 3}), Refusal::NO_TILE},
        {"a step after the game was lost", FULL_NO_MOVE, {}, GameAction::Move(BlockMoveDir::LEFT), Refusal::GAME_OVER},
    };
    for (const Case& c : cases) {
        GameReplay replay(1, c.start);
        for (const GameAction& a : c.before)
            ASSERT_EQ(replay.Apply(a), Refusal::NONE) << c.name;
        const Board before = replay.GetBoard();
        const long long score = replay.Score();
        EXPECT_EQ(replay.Apply(c.step), c.expected) << c.name << ": " << GameReplay::Describe(replay.Apply(c.step));
        EXPECT_EQ(replay.GetBoard(), before) << c.name << ": a refused step changes nothing";
        EXPECT_EQ(replay.Score(), score) << c.name;
    }
}

TEST(GameReplay, SkillsActAsInTheGame)
{
    // DOUBLE on a 512 makes a 1024 that offers nothing: the skill is spent right after.
    GameReplay doubled(1, Row(3, {512, 512, 256, 256}));
    ASSERT_EQ(doubled.Apply(GameAction::Move(BlockMoveDir::LEFT)), Refusal::NONE); // 1024 512
    EXPECT_EQ(doubled.Score(), 1024 + 512);
    ASSERT_EQ(doubled.Apply(GameAction::Skill(PobbiSkill::DOUBLE, {1, 3})), Refusal::NONE);
    EXPECT_EQ(doubled.GetBoard().At({1, 3}), 1024);
    EXPECT_EQ(doubled.Score(), 1024 + 512 + 1024) << "a doubled tile's value counts";
    EXPECT_FALSE(doubled.Skill().IsOffered());

    // UNDO brings back the layout before the last move, keeps the score and can be used
    // again on the next offer to restore the same layout.
    GameReplay undone(1, OfferNext());
    const Board start = undone.GetBoard();
    ASSERT_EQ(undone.Apply(GameAction::Move(BlockMoveDir::LEFT)), Refusal::NONE);
    ASSERT_EQ(undone.Apply(GameAction::Skill(PobbiSkill::UNDO)), Refusal::NONE);
    EXPECT_EQ(undone.GetBoard(), start);
    EXPECT_EQ(undone.Score(), 1024);
    EXPECT_EQ(undone.Skill().Kind(), PobbiSkill::UNDO) << "the first use tells the costume's kind";

    // A bot that spends every offer plays a game the replay accepts step by step (UNDO's
    // game is cut short: undoing the move that made a 1024 makes it again, and again).
    for (const PobbiSkill kind : {PobbiSkill::REMOVE, PobbiSkill::DOUBLE, PobbiSkill::UNDO}) {
        const testsupport::PlayedGame game = testsupport::PlayGame(11, kind, 2000); // a seed that forms a 1024
        GameReplay replay(11);
        for (std::size_t i = 0; i < game.actions.size(); ++i)
            ASSERT_EQ(replay.Apply(game.actions[i]), Refusal::NONE) << "step " << i;
        EXPECT_EQ(replay.Score(), game.score);
        EXPECT_GT(game.skillUses, 0) << CustomEnum::Name(kind) << ": the game formed no 1024 to test with";
    }
}
