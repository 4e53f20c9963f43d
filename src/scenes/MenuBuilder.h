#pragma once

namespace engine {
class Scene;
}
namespace platform {
struct Services;
}

class MenuUI;
class OurGamesUI;

namespace scenes {

// Builds the menu popup, hidden, over everything built before it: the music and sound
// switches, the other games, the leaderboard and the privacy page, and CONTINUE and
// RESTART. Its labels are in the system language as the scene is built. `ourGames` opens
// from the menu's OURGAMES button and may be null.
MenuUI& BuildMenu(engine::Scene& scene, platform::Services& services, OurGamesUI* ourGames);

} // namespace scenes
