#pragma once

#include "board/BoardEnum.h"
#include "engine/Vec2.h"

#include <cstddef>
#include <deque>

namespace engine {
class Engine;
class Input;
} // namespace engine

// Turns a finger, the mouse, the arrow keys (and WASD) or a pad's directions into board moves. The board owns
// one and asks it each frame for a direction; the reader never moves the board itself.
//
// Admission: `admitted` says whether the board takes a move now (play state, no tile
// selection, no dialog or popup over the board). A swipe starts only when admitted and not on an element that takes
// hits, and is tested again when its move fires, so a swipe begun before a dialog opened or
// the game ended never moves the board under it. Key presses made while not admitted are
// dropped, never replayed later.
class SwipeReader {
public:
    static constexpr float SWIPE_THRESHOLD = 50.0f;
    // Keys beyond this many waiting presses are dropped; no player gets near it.
    static constexpr std::size_t MAX_QUEUED_KEYS = 32;

    // Touch 0, while exactly one touch is down: a move once it has gone more than
    // SWIPE_THRESHOLD pixels along its dominant axis, at most one per touch.
    CustomEnum::BlockMoveDir ReadTouch(engine::Engine& engine, bool admitted);
    // The mouse, decided on release without a threshold.
    CustomEnum::BlockMoveDir ReadMouse(engine::Engine& engine, bool admitted);
    // Queues this frame's presses in order (a pad's directions too, unless they move a focus
    // elsewhere) and hands out the oldest when mayMove.
    CustomEnum::BlockMoveDir ReadKey(
        const engine::Input& input, bool admitted, bool mayMove, bool padDirections = true);

    bool IsClickStart() const { return m_isClickStart; }
    std::size_t QueuedKeys() const { return m_keyQueue.size(); }

private:
    // Starts a swipe at pos when it may start there; answers whether it did.
    bool Begin(engine::Engine& engine, engine::Vec2 pos, bool admitted);

    engine::Vec2 m_beganPos{0, 0};
    bool m_isClickStart = false;
    std::deque<CustomEnum::BlockMoveDir> m_keyQueue;
};
