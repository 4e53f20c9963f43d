#pragma once

namespace engine {
class Scene;
}
namespace platform {
struct Services;
}

class GameOverUI;
class CoinUI;
class Wallet;

namespace scenes {

// Builds the game over screen, hidden, and the share screen it opens, over everything built
// before them. Built after the coin counter (BuildCoins): the bonus coin flies to it.
GameOverUI& BuildGameOver(engine::Scene& scene, platform::Services& services, CoinUI& coins, Wallet& wallet);

} // namespace scenes
