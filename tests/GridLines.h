#pragma once

#include "board/Board.h"

#include <array>
#include <cstddef>

// A board holding one row or one column, the rest empty: the short way to write a lane.
inline Board::Grid Row(int y, std::array<int, 4> values)
{
    Board::Grid g{};
    g[size_t(y)] = values;
    return g;
}

inline Board::Grid Col(int x, std::array<int, 4> values)
{
    Board::Grid g{};
    for (size_t y = 0; y < 4; ++y)
        g[y][size_t(x)] = values[y];
    return g;
}
