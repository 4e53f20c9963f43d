#pragma once

namespace engine {
class Scene;
}
namespace platform {
struct Services;
}

class SocialManager;

namespace scenes {

// The social manager on a screen-wide element that survives scene loads, with the
// leaderboard screen under it, so the screen opens over any scene. A manager that already
// exists (a test's) is only given the services.
SocialManager& BuildSocial(engine::Scene& scene, platform::Services& services);

} // namespace scenes
