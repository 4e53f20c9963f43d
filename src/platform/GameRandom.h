#pragma once

#include <cstdint>
#include <random>

namespace platform {

// The game's one random source. Everything that draws for the game (new tiles, the
// mascot's fidgets, ...) takes this by reference, so a seed fixes a whole run. The draws
// are built only on the standard 64-bit Mersenne Twister, whose output is the same
// everywhere, and an exact rejection step instead of a library distribution (whose
// results differ between standard libraries).
//
// A source's whole state is its seed and the number of raw draws taken since: a saved
// game keeps that pair and comes back to exactly the same draws.
class GameRandom {
public:
    struct State {
        uint64_t seed = 0;
        uint64_t draws = 0;
        bool operator==(const State&) const = default;
    };
    // Coming back to a state replays its draws; a game makes two a move, so anything past
    // this was made by no game, and replaying it would stall the start for seconds.
    static constexpr uint64_t MAX_RESTORED_DRAWS = 100'000'000;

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
    // 64 raw bits: the seed of a source of its own, split off this one.
    uint64_t Draw64() { return Next(); }

    State GetState() const { return {m_seed, m_draws}; }
    // False, changing nothing, for a state past MAX_RESTORED_DRAWS.
    bool Restore(State state);

private:
    uint64_t Next();

    std::mt19937_64 m_engine;
    uint64_t m_seed = 0;
    uint64_t m_draws = 0;
};

} // namespace platform
