#pragma once

namespace engine {
class Engine;
}

namespace scenes {

// Registers every scene of the game with the engine.
void RegisterAll(engine::Engine& engine);

} // namespace scenes
