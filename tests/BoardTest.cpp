/*
 * Checks the rules of Board on plain grids, with no scene or engine: moves and merges, game over,
 * spawning, skills and undo. A grid is indexed [y][x] with row 0 at the top, while a Cell is
 * written x first. The tests mostly run a table of cases, build a Board from a grid and compare
 * the returned value with the expected one. Random picks go through ScriptedDraw, which fixes the
 * answers and records the ranges asked for.
 */
#include "GridLines.h"
#include "board/Board.h"

#include <gtest/gtest.h>

#include <ostream>
#include <utility>
#include <vector>

using CustomEnum::BlockMoveDir;
using Cell = Board::Cell;
using Grid = Board::Grid;
using Merge = Board::Merge;
using Motion = Board::Motion;

// Found by argument-dependent lookup, so they live where the types do.
static void PrintTo(const Cell& c, std::ostream* os)
{
    *os << "(" << c.x << "," << c.y << ")";
}
static void PrintTo(const Merge& m, std::ostream* os)
{
    PrintTo(m.cell, os);
    *os << "=" << m.value;
}
// A tile absorbed on its way from x 1 to x 0 of row 0 prints as (1,0)->(0,0) absorbed lane 0.
static void PrintTo(const Motion& m, std::ostream* os)
{
    PrintTo(m.from, os);
    *os << "->";
    PrintTo(m.to, os);
    *os << (m.isAbsorbed ? " absorbed" : "") << " lane " << m.lane;
}

namespace {

constexpr BlockMoveDir DIRECTIONS[] = {BlockMoveDir::UP, BlockMoveDir::DOWN, BlockMoveDir::LEFT, BlockMoveDir::RIGHT};

// Answers the scripted numbers in turn and keeps every range it was asked for.
struct ScriptedDraw {
    // One answer for each draw expected. A draw too many makes at() throw, which fails the test.
    std::vector<int32_t> answers;
    std::vector<std::pair<int32_t, int32_t>> asked;

    // The returned function works on this object through its pointer, so the ScriptedDraw has to
    // outlive it and stay where it is.
    Board::Draw Fn()
    {
        return [this](int32_t min, int32_t maxExclusive) {
            // Noted before answering: after the first call asked holds one range, and 1 - 1 picks
            // answer 0.
            asked.emplace_back(min, maxExclusive);
            return answers.at(asked.size() - 1);
        };
    }
};

// A tile made by a merge takes no further part in the same move, so 2 2 2 2 becomes 4 4 and not 8.
TEST(BoardMove, LanesPackTowardTheEdgeAndEachTileMergesOnce)
{
    struct Case {
        const char* name;
        BlockMoveDir dir;
        Grid before;
        Grid after;
        std::vector<Merge> merges; // in the order the move makes them
    };
    const Grid mixed = {{{2, 2, 4, 8}, {0, 4, 4, 4}, {8, 0, 8, 2}, {2, 4, 2, 4}}};
    // Merges are listed from the wall the tiles move to: 4 4 8 8 to the right makes the 16 at x 3
    // before the 8 at x 2. Two 8192s slide but do not merge, as 8192 is the highest value. The
    // last three directions, one of them outside the enumerators, must leave the grid as it is.
    const Case cases[] = {
        {"2 2 2 2 left", BlockMoveDir::LEFT, Row(2, {2, 2, 2, 2}), Row(2, {4, 4, 0, 0}), {{{0, 2}, 4}, {{1, 2}, 4}}},
        {"2 2 2 2 right", BlockMoveDir::RIGHT, Row(2, {2, 2, 2, 2}), Row(2, {0, 0, 4, 4}), {{{3, 2}, 4}, {{2, 2}, 4}}},
        {"2 2 2 2 up", BlockMoveDir::UP, Col(1, {2, 2, 2, 2}), Col(1, {4, 4, 0, 0}), {{{1, 0}, 4}, {{1, 1}, 4}}},
        {"2 2 4 left", BlockMoveDir::LEFT, Row(1, {2, 2, 4, 0}), Row(1, {4, 4, 0, 0}), {{{0, 1}, 4}}},
        {"4 4 8 8 left", BlockMoveDir::LEFT, Row(0, {4, 4, 8, 8}), Row(0, {8, 16, 0, 0}), {{{0, 0}, 8}, {{1, 0}, 16}}},
        {"4 4 8 8 right", BlockMoveDir::RIGHT, Row(0, {4, 4, 8, 8}), Row(0, {0, 0, 8, 16}),
            {{{3, 0}, 16}, {{2, 0}, 8}}},
        {"4 4 8 8 down", BlockMoveDir::DOWN, Col(3, {4, 4, 8, 8}), Col(3, {0, 0, 8, 16}), {{{3, 3}, 16}, {{3, 2}, 8}}},
        {"2 _ _ 2 right", BlockMoveDir::RIGHT, Row(3, {2, 0, 0, 2}), Row(3, {0, 0, 0, 4}), {{{3, 3}, 4}}},
        {"8192 8192 left", BlockMoveDir::LEFT, Row(2, {8192, 8192, 0, 0}), Row(2, {8192, 8192, 0, 0}), {}},
        {"8192 8192 right", BlockMoveDir::RIGHT, Row(2, {8192, 8192, 0, 0}), Row(2, {0, 0, 8192, 8192}), {}},
        {"4096 4096 8192 left", BlockMoveDir::LEFT, Row(0, {4096, 4096, 8192, 0}), Row(0, {8192, 8192, 0, 0}),
            {{{0, 0}, 8192}}},
        {"packed, no pair", BlockMoveDir::DOWN, Col(0, {0, 2, 4, 2}), Col(0, {0, 2, 4, 2}), {}},
        {"mixed left", BlockMoveDir::LEFT, mixed, {{{4, 4, 8, 0}, {8, 4, 0, 0}, {16, 2, 0, 0}, {2, 4, 2, 4}}},
            {{{0, 0}, 4}, {{0, 1}, 8}, {{0, 2}, 16}}},
        {"mixed up", BlockMoveDir::UP, mixed, {{{2, 2, 8, 8}, {8, 8, 8, 4}, {2, 0, 2, 2}, {0, 0, 0, 4}}},
            {{{1, 1}, 8}, {{2, 0}, 8}}},
        {"none", BlockMoveDir::NONE, Row(0, {2, 2, 0, 0}), Row(0, {2, 2, 0, 0}), {}},
        {"max count", BlockMoveDir::MAX_COUNT, Row(0, {2, 2, 0, 0}), Row(0, {2, 2, 0, 0}), {}},
        {"no member", static_cast<BlockMoveDir>(-1), Row(0, {2, 2, 0, 0}), Row(0, {2, 2, 0, 0}), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Board::MoveResult r = Board(c.before).Move(c.dir);
        EXPECT_EQ(r.grid, c.after);
        EXPECT_EQ(r.merges, c.merges);
        int score = 0;
        for (const Merge& m : c.merges)
            score += m.value;
        // The expected score comes from the expected merges: mixed left makes 4, 8 and 16, so 28.
        EXPECT_EQ(r.score, score);
        EXPECT_EQ(r.isChanged, c.before != c.after);
    }
}

// A tile that stays put has a motion too, with the same cell as from and to. Lane is the row for a
// sideways move and the column for one up or down.
TEST(BoardMove, MotionsFollowEveryTileInTheOrderItIsTaken)
{
    struct Case {
        const char* name;
        BlockMoveDir dir;
        Grid before;
        std::vector<Motion> motions;
    };
    // In 4 _ 4 2 to the right the 2 at x 3 and the 4 at x 2 are taken first and stay; the 4 at x 0
    // then crosses the gap to x 2 and is absorbed. NONE gives no motions at all, unlike a real
    // direction in which nothing can move.
    const Case cases[] = {
        {"2 2 2 2 left", BlockMoveDir::LEFT, Row(0, {2, 2, 2, 2}),
            {{{0, 0}, {0, 0}, false, 0}, {{1, 0}, {0, 0}, true, 0}, {{2, 0}, {1, 0}, false, 0},
                {{3, 0}, {1, 0}, true, 0}}},
        {"4 _ 4 2 right: the far 4 passes the gap", BlockMoveDir::RIGHT, Row(1, {4, 0, 4, 2}),
            {{{3, 1}, {3, 1}, false, 1}, {{2, 1}, {2, 1}, false, 1}, {{0, 1}, {2, 1}, true, 1}}},
        {"two columns down, lane by lane", BlockMoveDir::DOWN,
            {{{2, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 8, 0}, {0, 0, 8, 0}}},
            {{{0, 0}, {0, 3}, false, 0}, {{2, 3}, {2, 3}, false, 2}, {{2, 2}, {2, 3}, true, 2}}},
        {"nothing moves up", BlockMoveDir::UP, Row(0, {2, 4, 0, 0}),
            {{{0, 0}, {0, 0}, false, 0}, {{1, 0}, {1, 0}, false, 1}}},
        {"none", BlockMoveDir::NONE, Row(0, {2, 2, 0, 0}), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Board(c.before).Move(c.dir).motions, c.motions);
    }
}

TEST(BoardGameOver, AMoveIsLeftWhileACellIsEmptyOrEqualNeighboursAreBelow8192)
{
    struct Case {
        const char* name;
        Grid grid;
        bool canMove;
    };
    // The reading-order case has a 16 at the end of row 0 and another at the start of row 1:
    // places 3 and 4 in a flat list, yet not neighbours on the board.
    const Case cases[] = {
        {"empty board", Grid{}, true},
        {"one cell free", {{{0, 4, 2, 4}, {4, 2, 4, 2}, {2, 4, 2, 4}, {4, 2, 4, 2}}}, true},
        {"full, no equal neighbours", {{{2, 4, 2, 4}, {4, 2, 4, 2}, {2, 4, 2, 4}, {4, 2, 4, 2}}}, false},
        {"full, only 8192s touch", {{{8192, 8192, 2, 4}, {4, 2, 4, 2}, {2, 4, 2, 4}, {4, 2, 4, 2}}}, false},
        {"full, two 4096s touch", {{{4096, 4096, 2, 4}, {4, 2, 4, 2}, {2, 4, 2, 4}, {4, 2, 4, 2}}}, true},
        {"full, one pair across rows", {{{2, 4, 2, 4}, {2, 8, 4, 2}, {4, 2, 8, 4}, {2, 4, 2, 8}}}, true},
        {"full, equal only in reading order", {{{2, 4, 2, 16}, {16, 2, 4, 2}, {2, 4, 2, 4}, {4, 2, 4, 2}}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Board board(c.grid);
        EXPECT_EQ(board.CanMove(), c.canMove);
        EXPECT_EQ(board.Backup(), c.canMove ? std::optional<Grid>(c.grid) : std::nullopt)
            << "a lost board leaves no undo point";
        // Only full boards are compared with the moves. The empty board can still be played, but
        // no move changes it, so the comparison would not hold there.
        if (board.TileCount() == Board::CELLS) {
            bool anyChange = false;
            for (BlockMoveDir dir : DIRECTIONS)
                anyChange = anyChange || board.Move(dir).isChanged;
            EXPECT_EQ(anyChange, c.canMove) << "the test and the moves disagree";
        }
    }
}

TEST(BoardGameOver, NeighboursAreTheFourCellsInsideTheBoard)
{
    // The two 32s share row 3 but sit at its ends, so a search that wraps round the edge would
    // wrongly match them. The empty cell at x 2, y 0 has an empty one below it, and two zeros must
    // not count as equal.
    const Board board({{{2, 2, 0, 8}, {4, 0, 0, 8}, {0, 16, 16, 0}, {32, 0, 0, 32}}});
    struct Case {
        Cell cell;
        bool equal;
    };
    const Case cases[] = {
        {{0, 0}, true},
        {{1, 0}, true},
        {{3, 0}, true},
        {{3, 1}, true},
        {{1, 2}, true},
        {{2, 2}, true},
        {{0, 1}, false},
        {{2, 0}, false}, // an empty cell has no tile to match
        {{0, 3}, false},
        {{3, 3}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cell " << c.cell.x << "," << c.cell.y);
        EXPECT_EQ(board.HasEqualNeighbour(c.cell), c.equal);
    }
}

TEST(BoardSpawn, PicksAmongTheFreeCellsInReadingOrder)
{
    const Board board({{{2, 0, 0, 4}, {0, 8, 0, 0}, {2, 2, 2, 2}, {0, 4, 4, 0}}});
    Board::Reserved reserved{};
    reserved[0][2] = true;
    reserved[3][3] = true;
    // Free: (1,0) (0,1) (2,1) (3,1) (0,3); (2,0) and (3,3) wait for their tiles.
    const std::vector<Cell> free = {{1, 0}, {0, 1}, {2, 1}, {3, 1}, {0, 3}};
    // Draw i must give the free cell at index i, so 2 gives x 2, y 1. The range asked for has to
    // be 0 to 5 with 5 left out, one number for each free cell.
    for (int32_t i = 0; i < int32_t(free.size()); ++i) {
        SCOPED_TRACE(i);
        ScriptedDraw draw{{i}, {}};
        EXPECT_EQ(board.PickFreeCell(reserved, draw.Fn()), free[size_t(i)]);
        EXPECT_EQ(draw.asked, (std::vector<std::pair<int32_t, int32_t>>{{0, 5}}));
    }

    Board::Reserved rest = reserved;
    for (const Cell& c : free)
        rest[size_t(c.y)][size_t(c.x)] = true;
    ScriptedDraw none{{}, {}};
    EXPECT_EQ(board.PickFreeCell(rest, none.Fn()), std::nullopt);
    EXPECT_TRUE(none.asked.empty()) << "no cell, no draw: the seeded sequence must not shift";
}

TEST(BoardSpawn, NewTileIsTwoUnlessTheDrawIsAbove94)
{
    // Both sides of the limit: of the numbers 0 to 99, the 95 up to 94 give a 2 and the last 5
    // give a 4.
    const std::pair<int32_t, int> cases[] = {{0, 2}, {94, 2}, {95, 4}, {99, 4}};
    for (const auto& [drawn, value] : cases) {
        SCOPED_TRACE(drawn);
        ScriptedDraw draw{{drawn}, {}};
        EXPECT_EQ(Board::NewTileValue(draw.Fn()), value);
        EXPECT_EQ(draw.asked, (std::vector<std::pair<int32_t, int32_t>>{{0, 100}}));
    }
}

TEST(BoardSkills, RemoveAndDoubleChangeOneCell)
{
    const Grid start = {{{4096, 8192, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 2}}};
    struct Case {
        const char* name;
        bool isDouble;
        Cell cell;
        int value; // left in the cell
        int score;
    };
    // A double scores the value it makes, so 4096 gives 8192 points, while an 8192 stays and
    // scores nothing. Removing scores nothing either, and an empty cell is left unchanged by both.
    const Case cases[] = {
        {"double a 4096", true, {0, 0}, 8192, 8192},
        {"double a 2", true, {3, 3}, 4, 4},
        {"double an 8192", true, {1, 0}, 8192, 0},
        {"double nothing", true, {2, 0}, 0, 0},
        {"remove a tile", false, {1, 0}, 0, 0},
        {"remove nothing", false, {2, 2}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Board board(start);
        const Board::SkillResult r = c.isDouble ? board.Double(c.cell) : board.Remove(c.cell);
        Grid expected = start;
        // Just this cell may differ; comparing whole grids shows that the rest stayed.
        expected[size_t(c.cell.y)][size_t(c.cell.x)] = c.value;
        EXPECT_EQ(r.grid, expected);
        EXPECT_EQ(r.score, c.score);
        EXPECT_EQ(r.isChanged, expected != start);
    }
}

TEST(BoardSkills, UndoRestoresASnapshotThatHoldsTiles)
{
    const Grid before = Row(0, {2, 2, 0, 0});
    EXPECT_EQ(Board::Undo(before), before);
    EXPECT_EQ(Board::Undo(std::nullopt), std::nullopt);
    EXPECT_EQ(Board::Undo(Grid{}), std::nullopt) << "an empty layout is nothing to go back to";
}

} // namespace
