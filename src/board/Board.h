#pragma once

#include "board/BoardEnum.h"
#include "board/FixedList.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// The rules of the 4 x 4 board as plain values: what a move makes of a layout, where a new
// tile may go and what it is worth, when the game is lost, and what the mascot's skills do to
// the cells. Nothing here draws, waits or keeps score; the play scene shows the results, and a
// tool that replays a game gets the same numbers from the same calls.
//
// Cells are (x, y), x the column from the left and y the row from the top; a grid is indexed
// [y][x] and holds 0 for an empty cell. Tiles are positive; MAX_NUM is the largest tile a
// merge makes, so two MAX_NUM tiles stay side by side.
class Board {
public:
    static constexpr int WIDTH = 4;
    static constexpr int HEIGHT = 4;
    static constexpr int CELLS = WIDTH * HEIGHT;
    static constexpr int MAX_NUM = 8192;

    using Grid = std::array<std::array<int, WIDTH>, HEIGHT>;
    // Cells whose new tile is chosen but not yet placed: empty in the grid, yet taken.
    using Reserved = std::array<std::array<bool, WIDTH>, HEIGHT>;
    // A uniform integer in [min, maxExclusive); the game passes its seeded random source.
    using Draw = std::function<int32_t(int32_t min, int32_t maxExclusive)>;

    struct Cell {
        int x;
        int y;
        bool operator==(const Cell&) const = default;
    };
    struct Merge {
        Cell cell; // where the merged tile stays
        int value; // its new value
        bool operator==(const Merge&) const = default;
    };
    // Where one tile of the layout before the move went. An absorbed tile merged into the tile
    // at `to` and leaves the board.
    struct Motion {
        Cell from;
        Cell to;
        bool isAbsorbed;
        int lane; // see LaneCell
        bool operator==(const Motion&) const = default;
    };
    struct MoveResult {
        Grid grid{};
        // In the order the move makes them: lane by lane, each from its destination edge out.
        FixedList<Merge, CELLS / 2> merges;
        // Every tile once, lanes in the same order, each lane in the order its tiles are taken.
        FixedList<Motion, CELLS> motions;
        int score = 0; // the merged values added up
        // Some tile changed cell or merged. When false the grid is the layout as it was, and
        // the move counts for nothing: no new tile, no undo point.
        bool isChanged = false;
    };
    struct SkillResult {
        Grid grid{};
        int score = 0;
        bool isChanged = false; // false: the skill found nothing to act on in that cell
    };

    Board() = default;
    explicit Board(const Grid& values)
        : m_values(values)
    {
    }

    const Grid& Values() const { return m_values; }
    int At(Cell cell) const { return m_values[std::size_t(cell.y)][std::size_t(cell.x)]; }
    int TileCount() const;
    bool operator==(const Board&) const = default;

    static bool IsDirection(CustomEnum::BlockMoveDir dir);
    // The index-th cell of a lane, counted from the edge the tiles move to. Lanes are the
    // columns 0..3 for UP and DOWN and the rows 0..3 for LEFT and RIGHT.
    static constexpr Cell LaneCell(CustomEnum::BlockMoveDir dir, int lane, int index)
    {
        switch (dir) {
        case CustomEnum::BlockMoveDir::UP:
            return {lane, index};
        case CustomEnum::BlockMoveDir::DOWN:
            return {lane, HEIGHT - 1 - index};
        case CustomEnum::BlockMoveDir::LEFT:
            return {index, lane};
        default:
            return {WIDTH - 1 - index, lane}; // RIGHT
        }
    }

    // Each lane packs towards its edge; a tile meeting an equal one below MAX_NUM merges into
    // it, and a tile made by a merge takes no second one in the same move (2 2 2 2 gives 4 4).
    // NONE and MAX_COUNT change nothing.
    MoveResult Move(CustomEnum::BlockMoveDir dir) const;

    // The game-over test: true while a move can still change the board, that is while a cell
    // is empty or two orthogonal neighbours hold the same value below MAX_NUM.
    bool CanMove() const;
    // Whether an orthogonal neighbour of the tile in cell holds its value.
    bool HasEqualNeighbour(Cell cell) const;
    // The undo point taken before a move: none once the game is lost.
    std::optional<Grid> Backup() const;

    // Where a new tile goes: the free cells (empty and not reserved) in row-major order, one
    // picked with draw(0, count). None, without drawing, when no cell is free.
    std::optional<Cell> PickFreeCell(const Reserved& reserved, const Draw& draw) const;
    // The value of a new tile, drawn when it is placed: 2 with 95 %, else 4.
    static int NewTileValue(const Draw& draw);

    // REMOVE: the cell becomes empty.
    SkillResult Remove(Cell cell) const;
    // DOUBLE: a tile below MAX_NUM doubles, and its new value is the score.
    SkillResult Double(Cell cell) const;
    // UNDO: the layout to restore, none when the snapshot holds no tile to go back to.
    static std::optional<Grid> Undo(const std::optional<Grid>& snapshot);

private:
    Grid m_values{};
};
