#pragma once

namespace engine {
class Scene;
}
namespace platform {
struct Services;
}

class BlockManager;
class MenuUI;
class PlayScene;
class StatisticsUI;
class Wallet;

namespace scenes {

// What the statistics hear and where their screen opens from.
struct StatisticsSources {
    PlayScene& play;
    BlockManager& board;
    Wallet& wallet;
    MenuUI& menu;
};

// Builds the statistics screen, hidden, over everything built before it, and the recorder
// that files each finished game, connected to the play controller, the board and the
// wallet. The menu's STATS button opens the screen.
StatisticsUI& BuildStatistics(engine::Scene& scene, platform::Services& services, const StatisticsSources& from);

} // namespace scenes
