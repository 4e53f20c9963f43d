#pragma once

#include "board/Board.h"

#include <cstdint>

// Where a game's new tiles come from when a score service issued its seed: two streams of
// draws made from the seed alone, one for the cell of each new tile and one for its value,
// so a game played anywhere and its replay on the service bring in the same tiles. The
// streams are apart because the game picks a cell at the move and the value a frame later;
// only the order within each stream counts.
//
// The generator is written here in full so that a client in any language can follow it:
// SplitMix64 (state += 0x9E3779B97F4A7C15; z = state; z = (z ^ z >> 30) * 0xBF58476D1CE4E5B9;
// z = (z ^ z >> 27) * 0x94D049BB133111EB; output z ^ z >> 31), the cell stream starting from
// state seed ^ CELL_SALT and the value stream from seed ^ VALUE_SALT. A draw in [min, max)
// with span = max - min takes outputs until one is below L = M - M % span, M = 2^64 - 1, and
// answers min + output % span; an empty range answers min without drawing.
class TileSpawn {
public:
    static constexpr uint64_t CELL_SALT = 0x63656C6C73706177ull; // "cellspaw"
    static constexpr uint64_t VALUE_SALT = 0x76616C7565737061ull; // "valuespa"
    // Seeds stay below 2^53 so that every JSON reader holds them exactly.
    static constexpr uint64_t MAX_SEED = (uint64_t(1) << 53) - 1;

    // One SplitMix64 stream with the exact range draw above.
    class Stream {
    public:
        explicit Stream(uint64_t state)
            : m_state(state)
        {
        }
        uint64_t Next();
        int32_t Range(int32_t min, int32_t maxExclusive);
        uint64_t State() const { return m_state; }

    private:
        uint64_t m_state;
    };

    // Where both streams stand: a game saved mid-way carries on with the very tiles to come.
    struct State {
        uint64_t cells = 0;
        uint64_t values = 0;
        bool operator==(const State&) const = default;
    };

    explicit TileSpawn(uint64_t seed);
    static TileSpawn FromState(State state);
    State GetState() const { return {m_cells.State(), m_values.State()}; }
    // A copy draws on from where the original stands (a player looking ahead).
    TileSpawn(const TileSpawn& other);
    TileSpawn& operator=(const TileSpawn& other);

    // For Board::PickFreeCell and Board::NewTileValue. They draw from this object, which
    // must outlive them.
    const Board::Draw& CellDraw() const { return m_cellDraw; }
    const Board::Draw& ValueDraw() const { return m_valueDraw; }

private:
    Stream m_cells;
    Stream m_values;
    Board::Draw m_cellDraw;
    Board::Draw m_valueDraw;
};
