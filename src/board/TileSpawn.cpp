/*
 * Supplies the draws for new tiles from two streams started from one seed with different salts.
 * Board code calls the bound draw functions, which go through Range to Next, so each draw advances
 * only its own stream.
 */
#include "board/TileSpawn.h"

uint64_t TileSpawn::Stream::Next()
{
    m_state += 0x9E3779B97F4A7C15ull;
    uint64_t z = m_state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int32_t TileSpawn::Stream::Range(int32_t min, int32_t maxExclusive)
{
    if (maxExclusive <= min)
        return min;
    const uint64_t span = uint64_t(int64_t(maxExclusive) - int64_t(min));
    // Outputs above the last whole multiple of the span would favour small results.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t draw = Next();
    // With a span of 10, UINT64_MAX % 10 is 5, so the top six outputs are drawn again.
    while (draw >= limit)
        draw = Next();
    return int32_t(int64_t(min) + int64_t(draw % span));
}

TileSpawn::TileSpawn(uint64_t seed)
    : m_cells(seed ^ CELL_SALT)
    , m_values(seed ^ VALUE_SALT)
    , m_cellDraw([this](int32_t min, int32_t maxExclusive) { return m_cells.Range(min, maxExclusive); })
    , m_valueDraw([this](int32_t min, int32_t maxExclusive) { return m_values.Range(min, maxExclusive); })
{
}

TileSpawn::TileSpawn(const TileSpawn& other)
    : TileSpawn(0)
{
    *this = other;
}

TileSpawn& TileSpawn::operator=(const TileSpawn& other)
{
    // The draw functions stay bound to this object's own streams.
    m_cells = other.m_cells;
    m_values = other.m_values;
    return *this;
}

TileSpawn TileSpawn::FromState(State state)
{
    // The seed 0 is a placeholder: both streams are replaced by the saved states, which already
    // include the salts.
    TileSpawn spawn(0);
    spawn.m_cells = Stream(state.cells);
    spawn.m_values = Stream(state.values);
    return spawn;
}
