#include "scenes/SceneCatalog.h"

#include "engine/Scene.h"
#include "platform/Services.h"

namespace scenes {

// Filled in with the scene's content.
void BuildTitleScene(engine::Scene& scene, platform::Services& services)
{
    (void)scene;
    (void)services;
}

} // namespace scenes
