#pragma once

namespace engine {
class Scene;
}
namespace platform {
struct Services;
}

class BlockManager;
class LandPobbi;

namespace scenes {

// Builds Pobbi below the board with its skill button, the skill effect over the tiles, the
// UNDO confirmation popup and its sparkle burst, and wires them to the board and the scene's
// camera. Build it after the board and its selection banners, so the effect and the popup
// are drawn over them.
LandPobbi& BuildMascot(engine::Scene& scene, platform::Services& services, BlockManager& board);

} // namespace scenes
