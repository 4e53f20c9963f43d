#include "platform/GameRandom.h"

namespace platform {

namespace {

uint64_t SeedFromDevice()
{
    std::random_device device;
    return uint64_t(device()) << 32 | uint64_t(device());
}

} // namespace

GameRandom::GameRandom() : GameRandom(SeedFromDevice()) {}

GameRandom::GameRandom(uint64_t seed) : m_engine(seed), m_seed(seed) {}

void GameRandom::Seed(uint64_t seed)
{
    m_engine.seed(seed);
    m_seed = seed;
    m_draws = 0;
}

bool GameRandom::Restore(State state)
{
    if (state.draws > MAX_RESTORED_DRAWS)
        return false;
    Seed(state.seed);
    m_engine.discard(state.draws);
    m_draws = state.draws;
    return true;
}

uint64_t GameRandom::Next()
{
    ++m_draws;
    return m_engine();
}

int32_t GameRandom::Range(int32_t min, int32_t maxExclusive)
{
    if (maxExclusive <= min)
        return min;
    const uint64_t span = uint64_t(int64_t(maxExclusive) - int64_t(min));
    // Draws above the last whole multiple of the span would favour small results.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t draw = Next();
    while (draw >= limit)
        draw = Next();
    return int32_t(int64_t(min) + int64_t(draw % span));
}

float GameRandom::Range(float min, float max)
{
    if (!(max > min))
        return min;
    // 24 random bits: every value is exact in a float and below 1.
    const float unit = float(Next() >> 40) / float(1u << 24);
    const float v = min + (max - min) * unit;
    return v < max ? v : min;
}

} // namespace platform
