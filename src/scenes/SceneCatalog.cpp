/*
 * Gives the engine one builder callback per scene name. The callbacks keep a pointer to the
 * services, not a copy, so the services must live as long as the engine may run them.
 */
#include "scenes/SceneCatalog.h"

#include "engine/Engine.h"
#include "platform/Services.h"

namespace scenes {

void RegisterAll(engine::Engine& engine, platform::Services& services)
{
    platform::Services* s = &services;
    engine.RegisterScene("Startup", [s](engine::Scene& scene) { BuildStartupScene(scene, *s); });
    engine.RegisterScene("LogoScene", [s](engine::Scene& scene) { BuildLogoScene(scene, *s); });
    engine.RegisterScene("TitleScene", [s](engine::Scene& scene) { BuildTitleScene(scene, *s); });
    engine.RegisterScene("PlayScene", [s](engine::Scene& scene) { BuildPlayScene(scene, *s); });
}

} // namespace scenes
