/*
 * Holds the rules of the sliding tile board: moves, merges, the game-over test, new tiles, and the
 * remove, double and undo skills. The methods leave the board as it is and return a new grid or a
 * result with the score and whether anything changed, which the caller may then adopt. Chance
 * comes in only through the `draw` function passed in.
 */
#include "board/Board.h"

using CustomEnum::BlockMoveDir;

namespace {

// Grids are indexed row first, so y comes before x. The cell must lie on the board; nothing is
// checked here.
int& CellOf(Board::Grid& grid, Board::Cell cell)
{
    return grid[std::size_t(cell.y)][std::size_t(cell.x)];
}

} // namespace

int Board::TileCount() const
{
    int count = 0;
    for (const auto& row : m_values)
        for (int v : row)
            count += v != 0;
    return count;
}

bool Board::IsDirection(BlockMoveDir dir)
{
    return dir == BlockMoveDir::UP || dir == BlockMoveDir::DOWN || dir == BlockMoveDir::LEFT ||
        dir == BlockMoveDir::RIGHT;
}

namespace {

// Every lane's cells from its destination edge, for each direction, worked out once.
using LaneTable = std::array<std::array<std::array<Board::Cell, Board::WIDTH>, Board::WIDTH>, 5>;

// The directions' enum values 1 to 4 serve as the index; entry 0 stays unused. Move therefore
// tests IsDirection before it looks up a lane.
constexpr LaneTable MakeLanes()
{
    LaneTable lanes{};
    for (int d = 1; d <= 4; ++d)
        for (int lane = 0; lane < Board::WIDTH; ++lane)
            for (int i = 0; i < Board::WIDTH; ++i)
                lanes[std::size_t(d)][std::size_t(lane)][std::size_t(i)] =
                    Board::LaneCell(static_cast<BlockMoveDir>(d), lane, i);
    return lanes;
}

constexpr LaneTable LANES = MakeLanes();

} // namespace

// Slides and merges each lane on its own. From the edge, 2 2 4 0 becomes 4 4 0 0 with a score of
// 4: the new 4 does not merge with the old one.
Board::MoveResult Board::Move(BlockMoveDir dir) const
{
    MoveResult result;
    result.grid = m_values;
    if (!IsDirection(dir))
        return result;

    // The lanes of a move are 4 long whichever way it goes.
    static_assert(WIDTH == HEIGHT);
    Grid& grid = result.grid;
    struct Taken {
        Cell from;
        int value;
    };
    for (int lane = 0; lane < WIDTH; ++lane) {
        const std::array<Cell, WIDTH>& cells = LANES[std::size_t(dir)][std::size_t(lane)];
        // The lane's tiles leave their cells first and come back one by one from the edge,
        // so a tile only ever lands in an empty cell or on the tile just before it.
        std::array<Taken, WIDTH> queue;
        std::size_t queued = 0;
        for (const Cell c : cells) {
            if (int& v = CellOf(grid, c); v != 0) {
                queue[queued++] = {c, v};
                v = 0;
            }
        }
        // k is the cell the next tile lands in or merges with; it moves past a merge, which is
        // what keeps a merged tile from taking a second one.
        std::size_t k = 0;
        for (std::size_t q = 0; q < queued; ++q) {
            const Taken t = queue[q];
            Cell c = cells[k];
            int& at = CellOf(grid, c);
            // k stays put after a landing, so the next tile is compared with this one.
            if (at == 0) {
                at = t.value;
            } else if (at == t.value && at < MAX_NUM) {
                at *= 2;
                result.merges.push_back({c, at});
                result.score += at;
                result.motions.push_back({t.from, c, true, lane});
                result.isChanged = true;
                ++k;
                continue;
            } else {
                // k cannot leave the lane: the first tile never advances it and each later one
                // does so at most once, which makes 3 for four tiles.
                c = cells[++k];
                CellOf(grid, c) = t.value;
            }
            // Tiles that stay put get a motion too, but only a real change of cell counts as a
            // change.
            result.motions.push_back({t.from, c, false, lane});
            result.isChanged = result.isChanged || !(t.from == c);
        }
    }
    return result;
}

bool Board::HasEqualNeighbour(Cell cell) const
{
    const int value = At(cell);
    // Otherwise two empty cells side by side would count as a pair.
    if (value == 0)
        return false;
    const Cell neighbours[] = {{cell.x, cell.y - 1}, {cell.x, cell.y + 1}, {cell.x - 1, cell.y}, {cell.x + 1, cell.y}};
    for (const Cell n : neighbours)
        if (n.x >= 0 && n.x < WIDTH && n.y >= 0 && n.y < HEIGHT && At(n) == value)
            return true;
    return false;
}

bool Board::CanMove() const
{
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x)
            if (At({x, y}) == 0)
                return true;
    // Reached only on a full board. Pairs at MAX_NUM are left out because Move does not merge
    // them.
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x)
            if (At({x, y}) < MAX_NUM && HasEqualNeighbour({x, y}))
                return true;
    return false;
}

// Gives no snapshot of a board that has no move left.
std::optional<Board::Grid> Board::Backup() const
{
    if (!CanMove())
        return std::nullopt;
    return m_values;
}

std::optional<Board::Cell> Board::PickFreeCell(const Reserved& reserved, const Draw& draw) const
{
    std::array<Cell, CELLS> free{};
    int count = 0;
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x)
            if (At({x, y}) == 0 && !reserved[std::size_t(y)][std::size_t(x)])
                free[std::size_t(count++)] = {x, y};
    if (count == 0)
        return std::nullopt;
    // `draw` must exclude its upper bound, as the result is used as an index: 3 free cells take 0,
    // 1 or 2.
    return free[std::size_t(draw(0, count))];
}

int Board::NewTileValue(const Draw& draw)
{
    // Of the values 0 to 99, the 95 up to 94 give a 2 and the other five a 4.
    return draw(0, 100) <= 94 ? 2 : 4;
}

Board::SkillResult Board::Remove(Cell cell) const
{
    SkillResult result{m_values, 0, At(cell) != 0};
    CellOf(result.grid, cell) = 0;
    return result;
}

Board::SkillResult Board::Double(Cell cell) const
{
    SkillResult result{m_values, 0, false};
    int& v = CellOf(result.grid, cell);
    // An empty cell or a tile at MAX_NUM stays as it is, unchanged and without score. Doubling an
    // 8 scores 16.
    if (v != 0 && v < MAX_NUM) {
        v *= 2;
        result.score = v;
        result.isChanged = true;
    }
    return result;
}

std::optional<Board::Grid> Board::Undo(const std::optional<Grid>& snapshot)
{
    // A snapshot without tiles is refused like a missing one.
    if (!snapshot || Board(*snapshot).TileCount() == 0)
        return std::nullopt;
    return snapshot;
}
