#include "platform/GameRandom.h"

namespace platform {

GameRandom::GameRandom() : m_engine(std::random_device{}()) {}

GameRandom::GameRandom(uint64_t seed) : m_engine(seed) {}

void GameRandom::Seed(uint64_t seed)
{
    m_engine.seed(seed);
}

int32_t GameRandom::Range(int32_t min, int32_t maxExclusive)
{
    if (maxExclusive <= min)
        return min;
    const uint64_t span = uint64_t(int64_t(maxExclusive) - int64_t(min));
    // Draws above the last whole multiple of the span would favour small results.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t draw = m_engine();
    while (draw >= limit)
        draw = m_engine();
    return int32_t(int64_t(min) + int64_t(draw % span));
}

float GameRandom::Range(float min, float max)
{
    if (!(max > min))
        return min;
    // 24 random bits: every value is exact in a float and below 1.
    const float unit = float(m_engine() >> 40) / float(1u << 24);
    const float v = min + (max - min) * unit;
    return v < max ? v : min;
}

} // namespace platform
