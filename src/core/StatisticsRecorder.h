#pragma once

#include "engine/Component.h"
#include "platform/StatisticsStore.h"

#include <functional>

namespace platform {
class Clock;
}

// Keeps the tally of the game in progress (moves, time in play, coins earned, tiles made)
// and files each finished game with the statistics store. The tally is saved after every
// change that a frame made, so a quit or a crash loses none of it; a game that starts
// with a score goes on with the saved tally (a game picked up again), one that starts at
// zero begins a new one. The scene builder connects the play scene's news to the calls
// below.
class StatisticsRecorder : public engine::Component {
public:
    struct Parts {
        platform::StatisticsStore* store = nullptr; // nothing is recorded without one
        const platform::Clock* clock = nullptr;     // dates the games; without one, 0
        // Whether the game's clock runs now (the board is in play); without one, always.
        std::function<bool()> isPlaying;
    };
    void Bind(const Parts& parts) { m_parts = parts; }

    void GameStarted(long long score);
    void Moved();
    void TileMade(int value);
    // Every stored change of the coin balance: more is earned, less is spent. Coins earned
    // on a game's result screen count toward that game.
    void CoinsChanged(int difference);
    // Files the game, `boardBest` being the highest tile on its last board.
    void GameOver(long long score, int boardBest);

    const platform::GameTally& Tally() const { return m_tally; }
    bool InGame() const { return m_inGame; }

    void Update() override;
    void Hidden() override;
    void Paused(bool paused) override;
    void Quitting() override;

private:
    void Save();

    Parts m_parts;
    platform::GameTally m_tally;
    bool m_inGame = false;
    bool m_onResult = false; // the last game is filed and its result screen may still pay
    bool m_dirty = false;
};
