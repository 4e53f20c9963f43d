#pragma once

#include <cstdint>
#include <random>

namespace platform {

// The game's one random source. Everything that draws for the game (new tiles, the
// mascot's fidgets, ...) takes this by reference, so a seed fixes a whole run. The draws
// are built only on the standard 64-bit Mersenne Twister, whose output is the same
// everywhere, and an exact rejection step instead of a library distribution (whose
// results differ between standard libraries).
class GameRandom {
public:
    // Seeded from the system's entropy source.
    GameRandom();
    explicit GameRandom(uint64_t seed);
    GameRandom(const GameRandom&) = delete;
    GameRandom& operator=(const GameRandom&) = delete;

    void Seed(uint64_t seed);

    // A uniform integer in [min, maxExclusive); min when the range is empty.
    int32_t Range(int32_t min, int32_t maxExclusive);
    // A uniform float in [min, max).
    float Range(float min, float max);

private:
    std::mt19937_64 m_engine;
};

} // namespace platform
