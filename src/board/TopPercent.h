#pragma once

#include <algorithm>

// How far a score lies below the best one on a leaderboard, in percent, as the game over
// screen shows it ("TOP 75.0%"): 100 * (1 - score / top) in single precision, at least
// 0.01, with an empty board (top 0) counted as a top of 1. The game and the score service
// both rank with it.
inline float TopPercent(long long score, long long topScore)
{
    const float top = topScore != 0 ? static_cast<float>(topScore) : 1.0f;
    const float r = static_cast<float>(score) / top;
    return std::max((1.0f - r) * 100.0f, 0.01f);
}
