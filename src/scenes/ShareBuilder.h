#pragma once

#include <memory>

struct SDL_Surface;

namespace engine {
class Scene;
}
namespace platform {
struct Services;
}

class ShareUI;

namespace scenes {

// Builds the share screen, shown so that its start writes the picture file: the preview
// picture in its frame, the message to be posted, the close button and the row of targets.
ShareUI& BuildShare(engine::Scene& scene, platform::Services& services);

// The fixed picture (screenShot.png): a board of bright tiles up to 2048 on the play
// screen's sky and hills, `side` pixels square. Null when the game's pictures cannot be read.
std::shared_ptr<SDL_Surface> MakeSharePicture(const platform::Services& services, int side);

} // namespace scenes
