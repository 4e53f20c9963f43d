#pragma once

namespace engine {
class GameObject;
class Scene;
} // namespace engine
namespace platform {
struct Services;
}

class LandManager;
class CoinBalloon;
class CoinUI;
class Wallet;

namespace scenes {

// The play screen's world below the board: the twelve lands (hidden until built), their
// gold coin buttons and the six characters. Built right after the background, so the
// board, the mascot and the HUD draw over it.
LandManager& BuildLands(engine::Scene& scene, platform::Services& services);

// The coin counter (under `coinGroup`, which tile selection hides), the coin balloon (under
// `sky`, which the scene puts over the HUD's plates and under its buttons, so the buttons
// always take their presses first), and the coins' flights from the lands and the balloon
// to the counter, all paid from `wallet`. Built after the board and the HUD, so the flying
// coins pass over them.
struct Coins {
    CoinUI& counter;
    CoinBalloon& balloon;
};
Coins BuildCoins(engine::Scene& scene, platform::Services& services, engine::GameObject& coinGroup,
    engine::GameObject& sky, LandManager& lands, Wallet& wallet);

} // namespace scenes
