#pragma once

namespace engine {
class Engine;
class Scene;
} // namespace engine

namespace platform {
struct Services;
}

namespace scenes {

// The game's scenes by name: "Startup" (holds the application controller), "LogoScene",
// "TitleScene" and "PlayScene".
void RegisterAll(engine::Engine& engine, platform::Services& services);

// One builder per scene, each in its own file.
void BuildStartupScene(engine::Scene& scene, platform::Services& services);
void BuildLogoScene(engine::Scene& scene, platform::Services& services);
void BuildTitleScene(engine::Scene& scene, platform::Services& services);
void BuildPlayScene(engine::Scene& scene, platform::Services& services);

} // namespace scenes
