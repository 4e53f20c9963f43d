#include "scenes/SceneCatalog.h"

#include "engine/Engine.h"

namespace scenes {

void RegisterAll(engine::Engine& engine)
{
    (void)engine;
}

} // namespace scenes
