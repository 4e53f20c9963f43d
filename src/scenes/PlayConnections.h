#pragma once

#include <functional>

namespace engine {
class Engine;
}
namespace platform {
struct Services;
}

class CoinBalloon;
class GameOverUI;
class LandManager;
class LandPobbi;
class PlayScene;

namespace scenes {

// Who hears the play controller's news.
struct PlayListeners {
    LandPobbi& pobbi;
    LandManager& lands;
    CoinBalloon& balloon;
    GameOverUI& gameOver;
};

// Connects the play controller's signals to the mascot, the world, the balloon, the game
// over screen, the advertisements and the leaderboard, each reaction in the game's order.
void ConnectPlay(PlayScene& play, const platform::Services& services, const PlayListeners& to);

// Whether an advertisement covers the screen now, asked of the engine's advertisement
// manager each time: the play controller's isAdShowing.
std::function<bool()> AdShowing(engine::Engine& engine);

} // namespace scenes
