#pragma once

#include <algorithm>

// How long the game's motions last. With reduced motion (the menu's switch, SETTING_MOTION
// "1") slides and pops take a few frames, sways and dances go slower, and what only
// decorates (the board's shake, confetti, sparkles) stays still; what happens in the game,
// and in what order, stays the same.
class Motion {
public:
    static constexpr float BRIEF = 3.0f / 60.0f; // a reduced slide or pop: three frames
    static constexpr float CALM = 0.5f; // the playing speed of reduced sways and dances

    static constexpr float Length(float full, bool reduced) { return reduced ? std::min(full, BRIEF) : full; }
    static constexpr float Pace(bool reduced) { return reduced ? CALM : 1.0f; }

    Motion() = delete;
};
