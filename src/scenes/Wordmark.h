#pragma once

#include "engine/Vec2.h"

namespace engine {
class GameObject;
class Scene;
class Text;
} // namespace engine

namespace scenes {

// The game's name as the start-up, logo and title screens show it: warm orange letters
// with an ink outline and a soft shadow. `centre` is relative to the parent's centre.
engine::Text& AddWordmark(engine::Scene& scene, engine::GameObject* parent, engine::Vec2 centre, float fontSize);

} // namespace scenes
