#include "board/Board.h"

#include <cstddef>
#include <cstdint>

using CustomEnum::BlockMoveDir;

namespace {

// The low four bits of a byte give a cell: 0 empty, n the tile 2^n, so values past MAX_NUM
// (16384, 32768) come up too and must never merge.
Board::Grid GridFrom(const uint8_t* data, size_t size)
{
    Board::Grid grid{};
    for (size_t i = 0; i < size && i < size_t(Board::CELLS); ++i) {
        const int n = data[i] & 0x0f;
        grid[i / Board::WIDTH][i % Board::WIDTH] = n == 0 ? 0 : 1 << n;
    }
    return grid;
}

long long Sum(const Board::Grid& grid)
{
    long long sum = 0;
    for (const auto& row : grid)
        for (int v : row)
            sum += v;
    return sum;
}

void Check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

// Along its lane, the cell's distance from the edge the move packs to.
int Depth(BlockMoveDir dir, Board::Cell c)
{
    switch (dir) {
    case BlockMoveDir::UP:
        return c.y;
    case BlockMoveDir::DOWN:
        return Board::HEIGHT - 1 - c.y;
    case BlockMoveDir::LEFT:
        return c.x;
    default:
        return Board::WIDTH - 1 - c.x;
    }
}

void CheckMove(const Board& board, BlockMoveDir dir, const Board::MoveResult& r)
{
    const Board after(r.grid);
    Check(Sum(r.grid) == Sum(board.Values()));
    long long merged = 0;
    for (const Board::Merge& m : r.merges) {
        Check(m.value <= Board::MAX_NUM);
        Check(after.At(m.cell) == m.value);
        merged += m.value;
    }
    Check(r.score == merged);
    Check(after.TileCount() == board.TileCount() - int(r.merges.size()));
    Check(r.isChanged == (r.grid != board.Values()));
    if (!Board::IsDirection(dir)) {
        Check(!r.isChanged && r.motions.empty());
        return;
    }

    // Every tile moves once, towards the edge and along its lane; the ones that stay are
    // exactly the tiles after the move.
    Check(int(r.motions.size()) == board.TileCount());
    Board::Grid from{};
    Board::Grid landed{};
    int absorbed = 0;
    int lane = 0;
    for (const Board::Motion& m : r.motions) {
        Check(board.At(m.from) != 0 && from[size_t(m.from.y)][size_t(m.from.x)]++ == 0);
        Check(m.lane >= lane);
        lane = m.lane;
        Check(Board::LaneCell(dir, m.lane, Depth(dir, m.from)) == m.from);
        Check(Board::LaneCell(dir, m.lane, Depth(dir, m.to)) == m.to);
        Check(Depth(dir, m.to) <= Depth(dir, m.from));
        if (m.isAbsorbed) {
            ++absorbed;
            Check(after.At(m.to) == 2 * board.At(m.from));
        } else {
            Check(landed[size_t(m.to.y)][size_t(m.to.x)]++ == 0);
        }
    }
    Check(absorbed == int(r.merges.size()));
    for (int y = 0; y < Board::HEIGHT; ++y)
        for (int x = 0; x < Board::WIDTH; ++x)
            Check((landed[size_t(y)][size_t(x)] != 0) == (after.At({x, y}) != 0));

    // Each lane is packed: no gap between the edge and a tile.
    for (int l = 0; l < Board::WIDTH; ++l) {
        bool gap = false;
        for (int i = 0; i < Board::WIDTH; ++i) {
            const bool empty = after.At(Board::LaneCell(dir, l, i)) == 0;
            Check(!(gap && !empty));
            gap = gap || empty;
        }
    }
}

} // namespace

// Whatever the layout, a move keeps the board's sum, scores what it merged, packs every lane
// and reports each tile's way; and the game-over test agrees with the moves.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Board board(GridFrom(data, size));
    bool anyChange = false;
    for (int d = -1; d <= int(BlockMoveDir::MAX_COUNT) + 1; ++d) {
        const auto dir = static_cast<BlockMoveDir>(d);
        const Board::MoveResult r = board.Move(dir);
        CheckMove(board, dir, r);
        anyChange = anyChange || r.isChanged;
    }
    Check(board.CanMove() == (anyChange || board.TileCount() == 0));
    Check(board.Backup().has_value() == board.CanMove());
    return 0;
}
